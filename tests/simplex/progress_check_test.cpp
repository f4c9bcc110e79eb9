// The progress check: time limit, host progress callback, the internal hook
// of working copies and the MIP insertion callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "env_model_fixture.h"
#include "pemlo.h"
#include "simplex/record/splex_pam.h"
#include "simplex/entry/timelapsed.h"

namespace {

// What the host's callbacks saw and what they answer.
struct Host {
  int answer = 0;
  int calls = 0;
  int last_location = -1;
  int marker_seen = 0;
  void* data_seen = nullptr;
  pPMmodel model_seen = nullptr;
  // MIP insertion callbacks
  int obj_answer = 0;
  double obj_value = 0.0;
  int obj_calls = 0;
  int sol_answer = 0;
  std::vector<double> solution;
  double threshold_seen = 0.0;
  int sol_calls = 0;
};

int progress(pPMmodel model, int location, void* data) {
  auto* host = static_cast<Host*>(data);
  host->calls += 1;
  host->last_location = location;
  host->marker_seen = model->callback_in_progress;
  host->data_seen = data;
  host->model_seen = model;
  return host->answer;
}

int offer_objective(pPMmodel, void* data, double* value, double* extra) {
  auto* host = static_cast<Host*>(data);
  host->obj_calls += 1;
  *value = host->obj_value;
  *extra = 0.25;
  return host->obj_answer;
}

int offer_solution(pPMmodel, void* data, double* buffer, double threshold) {
  auto* host = static_cast<Host*>(data);
  host->sol_calls += 1;
  host->threshold_seen = threshold;
  std::memcpy(buffer, host->solution.data(), host->solution.size() * sizeof(double));
  return host->sol_answer;
}

class ProgressCheck : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(model_->splex_pam, nullptr);
    start_ = pm::lt_get_cputime();
    pm::pmi_clear_ctrlc();
  }
  // min 2 x0 + 3 x1 + 1, x0 integer, x1 continuous; one row x0 + x1 >= 1.
  void load_mip() {
    const double c[2] = {2, 3}, b[1] = {1}, lo[2] = {-10, 0}, up[2] = {10, 10};
    const char senses[1] = {'G'};
    const int starts[3] = {0, 1, 2}, rows[2] = {0, 0};
    const double values[2] = {1, 1};
    ASSERT_EQ(PMloadLPData(model_, 1, 2, 1, 1.0, c, b, senses, 2, starts, nullptr, values, rows,
                           lo, up),
              0);
    ASSERT_EQ(PMloadVarType(model_, "IC"), 0);
    ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
    model_->splex_pam->mipmode = 1;
    model_->bandb_pam->mip_inttol = 1e-6;
  }
  int check(int location, int force, double limit = -1.0) {
    return pm::timelapsed(model_, start_, location, force, limit);
  }

  pm::lt_time start_{};
  Host host_;
};

TEST_F(ProgressCheck, TimeLimitIsReachedAtZeroAndNeverWhenNegative) {
  model_->splex_pam->callbackfreq = -1.0;
  EXPECT_EQ(check(1, 0, 0.0), 1);
  EXPECT_EQ(check(1, 0, -1.0), 0);
  EXPECT_EQ(check(1, 0, 1e9), 0);
  EXPECT_EQ(pm::timelapsed(nullptr, start_, 1, 1, 0.0), 1);
  EXPECT_EQ(pm::timelapsed(nullptr, start_, 1, 1, -1.0), 0);
}

TEST_F(ProgressCheck, HostAnswerBecomesStopCodeAndOutranksTimeLimit) {
  struct Case {
    int answer;
    double limit;
    int expected;
  };
  const Case cases[] = {{0, -1.0, 0}, {3, -1.0, -3}, {-7, -1.0, -7}, {3, 0.0, -3}, {0, 0.0, 1}};
  PMsetCallback(model_, progress, &host_);
  for (const Case& c : cases) {
    host_.answer = c.answer;
    EXPECT_EQ(check(0, 1, c.limit), c.expected) << "answer " << c.answer << " limit " << c.limit;
  }
}

TEST_F(ProgressCheck, CallbackSeesModelLocationUserDataAndMarker) {
  model_->callback_location = -1;  // as in an internal sub-model
  PMsetCallback(model_, progress, &host_);
  for (int location : {0, 1, 5, 11, 28}) {
    EXPECT_EQ(check(location, 1), 0);
    EXPECT_EQ(host_.last_location, location);
  }
  EXPECT_EQ(host_.model_seen, model_);
  EXPECT_EQ(host_.data_seen, &host_);
  EXPECT_EQ(host_.marker_seen, -1);
  EXPECT_EQ(model_->callback_in_progress, 0);
}

TEST_F(ProgressCheck, FrequencyGovernsWhenTheCallbackRuns) {
  PMsetCallback(model_, progress, &host_);
  model_->splex_pam->callbackfreq = 1e30;  // never due by time
  EXPECT_EQ(check(1, 0), 0);
  EXPECT_EQ(host_.calls, 0);
  EXPECT_EQ(check(1, 1), 0);
  EXPECT_EQ(host_.calls, 1);

  model_->splex_pam->callbackfreq = 0.0;  // due at every check
  for (int k = 0; k < 3; ++k) check(1, 0);
  EXPECT_EQ(host_.calls, 4);

  model_->splex_pam->callbackfreq = -1.0;  // only when forced
  host_.answer = 9;
  EXPECT_EQ(check(1, 0), 0);
  EXPECT_EQ(host_.calls, 4);
  EXPECT_EQ(check(1, 1), -9);
  EXPECT_EQ(host_.calls, 5);
}

// A frequency of a good fraction of a second: the check is due once that
// much processor time has passed since the last callback, not before, and
// the callback moves the last-callback time up to the present.
TEST_F(ProgressCheck, HalfSecondFrequencyFollowsTheProcessorClock) {
  PMsetCallback(model_, progress, &host_);
  model_->splex_pam->callbackfreq = 0.5;
  for (int k = 0; k < 3; ++k) {
    pm::lt_time before = pm::lt_get_cputime2();
    before.sec -= 2;  // the last callback two processor seconds ago
    model_->created_time2 = before;
    const int calls = host_.calls;
    EXPECT_EQ(check(1, 0), 0);
    EXPECT_EQ(host_.calls, calls + 1);
    // Just called back: several checks in a row are not due.
    for (int q = 0; q < 5; ++q) EXPECT_EQ(check(1, 0), 0);
    EXPECT_EQ(host_.calls, calls + 1);
  }
}

TEST_F(ProgressCheck, LastCallbackTimeMovesWithoutAHostCallback) {
  model_->created_time2 = pm::lt_time{};
  model_->splex_pam->callbackfreq = 0.0;
  EXPECT_EQ(check(1, 0), 0);
  const pm::lt_time zero{};
  EXPECT_NE(std::memcmp(&model_->created_time2, &zero, sizeof zero), 0);
}

TEST_F(ProgressCheck, InternalHookOfTheOwnerRunsForAWorkingCopy) {
  int error = 0;
  pPMmodel copy = PMcreateModel(env_, &error);
  ASSERT_NE(copy, nullptr);
  Host owner_host, copy_host;
  model_->internal_cbfunc = progress;
  model_->cbdata = &owner_host;
  copy->owner_model = model_;
  copy->internal_cbfunc = progress;  // not called while an owner is set
  copy->cbdata = &copy_host;
  EXPECT_EQ(pm::timelapsed(copy, start_, 15, 1, -1.0), 0);
  EXPECT_EQ(owner_host.calls, 1);
  EXPECT_EQ(owner_host.model_seen, model_);
  EXPECT_EQ(owner_host.last_location, 15);
  EXPECT_EQ(copy_host.calls, 0);

  owner_host.answer = 4;  // the hook's answer is ignored
  EXPECT_EQ(pm::timelapsed(copy, start_, 15, 1, -1.0), 0);
  copy->owner_model = nullptr;
  EXPECT_EQ(pm::timelapsed(copy, start_, 15, 1, -1.0), 0);
  EXPECT_EQ(copy_host.calls, 1);
  PMdeleteModel(&copy);
}

TEST_F(ProgressCheck, FinalLocationInMipModeSkipsHostButPollsMipCallbacks) {
  load_mip();
  PMsetCallback(model_, progress, &host_);
  PMsetMIPCallbackInsMIPObj(model_, offer_objective, &host_);
  EXPECT_EQ(check(11, 1), 0);
  EXPECT_EQ(host_.calls, 0);
  EXPECT_EQ(host_.obj_calls, 1);

  model_->splex_pam->callbackfreq = 1e30;  // not due: MIP callbacks still polled
  EXPECT_EQ(check(5, 0), 0);
  EXPECT_EQ(host_.calls, 0);
  EXPECT_EQ(host_.obj_calls, 2);

  model_->splex_pam->callbackfreq = -1.0;  // negative frequency: nothing at all
  EXPECT_EQ(check(5, 0), 0);
  EXPECT_EQ(host_.obj_calls, 2);
  EXPECT_EQ(check(5, 0, 0.0), 1);
}

TEST_F(ProgressCheck, OfferedObjectiveGoesToTheHostSlotWhenBetter) {
  load_mip();
  PMsetMIPCallbackInsMIPObj(model_, offer_objective, &host_);
  MIPSolutionRecord* record = model_->mipsol;
  record->MIPstatus = 5;
  record->objective = 10.0;
  struct Case {
    int sense;
    int answer;
    double value;
    bool taken;
  };
  const Case cases[] = {
      {1, 1, 9.0, true},    {1, 1, 10.0, false}, {1, 0, 1.0, false},
      {-1, 1, 11.0, true},  {-1, 1, 9.0, false},
  };
  for (const Case& c : cases) {
    model_->pars.objsense = c.sense;
    record->override_status = 0;
    host_.obj_answer = c.answer;
    host_.obj_value = c.value;
    check(5, 1);
    EXPECT_EQ(record->override_status == 5, c.taken) << c.sense << " " << c.value;
    if (c.taken) {
      EXPECT_EQ(record->offered_objective, c.value);
      EXPECT_EQ(record->offered_extra, 0.25);
    }
  }
}

TEST_F(ProgressCheck, OfferedSolutionIsTakenWhenIntegralAndBetter) {
  load_mip();
  PMsetMIPCallbackInsMIPSol(model_, offer_solution, &host_);
  MIPSolutionRecord* record = model_->mipsol;
  struct Case {
    const char* name;
    bool incumbent;  // incumbent objective 5.0
    std::vector<double> x;
    bool taken;
    double objective;  // 2 x0 + 3 x1 + 1
  };
  const Case cases[] = {
      {"negative integer", false, {-2.0, 3.5}, true, 7.5},
      {"fractional integer column", false, {2.4, 0.0}, false, 0.0},
      {"within tolerance", false, {3.0000001, 0.0}, true, 7.0000002},
      {"better than incumbent", true, {1.0, 0.5}, true, 4.5},
      {"equal to incumbent", true, {2.0, 0.0}, false, 0.0},
  };
  for (const Case& c : cases) {
    record->MIPstatus = c.incumbent ? 5 : 12;
    record->objective = c.incumbent ? 5.0 : 0.0;
    host_.solution = c.x;
    host_.sol_answer = 1;
    check(5, 1);
    EXPECT_EQ(host_.threshold_seen, c.incumbent ? 5.0 : 1e30) << c.name;
    EXPECT_EQ(record->MIPstatus == 5 && record->objective != (c.incumbent ? 5.0 : 0.0), c.taken)
        << c.name;
    if (c.taken) {
      EXPECT_NEAR(record->objective, c.objective, 1e-12) << c.name;
      ASSERT_NE(record->primal, nullptr);
      EXPECT_EQ(record->primal[0], c.x[0]) << c.name;
      EXPECT_EQ(record->primal[1], c.x[1]) << c.name;
    }
  }
  // A declined offer changes nothing.
  record->MIPstatus = 12;
  host_.solution = {4.0, 0.0};
  host_.sol_answer = 0;
  check(5, 1);
  EXPECT_EQ(record->MIPstatus, 12);
}

}  // namespace
