// Who owns the presolved model after each presolve outcome, and what the
// model records for a verdict of the presolve.
//
// The general presolve is replaced in this binary by a scripted one that
// reports the outcome a case asks for (a reduced model is a plain copy, the
// postsolve stack gets arrays of its own), so that every outcome can be
// reached on a small LP. It is a weak definition in a test binary of its
// own: the library's real presolve, once it is in, takes precedence, and the
// cases then skip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/alloc.h"
#include "core/env.h"
#include "env_model_fixture.h"
#include "model/record/model.h"
#include "model/prep/prep_model.h"
#include "model/record/results.h"
#include "pemlo.h"

namespace {

struct Script {
  int outcome = 0;
  bool build_reduced = false;
  int error = 0;
  int calls = 0;
};
Script script;

}  // namespace

namespace pm {

__attribute__((weak)) int gen_pre(ModelRecord* model, ModelRecord** reduced, post_stack* stack,
                                  int, int, int, int* outcome, int, double, int, int, int, int) {
  ++script.calls;
  *reduced = nullptr;
  *outcome = script.outcome;
  if (script.build_reduced) {
    int error = 0;
    *reduced = PMcopyModel(model, &error);
    if (!*reduced) return error;
  }
  if (IntMalloc(&stack->istack, 8, PM_HERE) || DoubleMalloc(&stack->rstack, 8, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  stack->icap = stack->rcap = 8;
  return script.error;
}

}  // namespace pm

namespace {

// min -x - y  s.t.  x + 2y <= 4,  3x + y <= 6 (optimum -2.8 at x = 1.6, y = 1.2).
int load_lp(pPMmodel model) {
  const double c[2] = {-1, -1}, b[2] = {4, 6};
  const char senses[2] = {'L', 'L'};
  const int starts[3] = {0, 2, 4}, rows[4] = {0, 1, 0, 1};
  const double values[4] = {1, 3, 2, 1};
  return PMloadLPData(model, 2, 2, 1, 0, c, b, senses, 4, starts, nullptr, values, rows, nullptr,
                      nullptr);
}

using pm_test::model_count;

class PrepOutcomeTest : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(load_lp(model_), 0);
    ASSERT_EQ(pm::PMallocateSolution(model_), 0);
    script = Script{};
  }
  // Runs the presolve; false (and the case skips) when the library's own
  // presolve ran instead of the scripted one.
  bool run(pPMmodel* result, int* error) {
    *result = PMcreatePrepModel(model_, error);
    return script.calls == 1;
  }
};

TEST_F(PrepOutcomeTest, PositiveOutcomeLeavesTheReducedModelWithTheModel) {
  script.outcome = 1;
  script.build_reduced = true;
  const int before = model_count(env_);
  pPMmodel prep = nullptr;
  int error = -1;
  if (!run(&prep, &error)) GTEST_SKIP() << "the library's own presolve is in";
  ASSERT_EQ(error, 0);
  ASSERT_NE(prep, nullptr);
  EXPECT_EQ(model_->presolved_model, prep);
  EXPECT_NE(model_->postsolve_stack, nullptr);
  EXPECT_NE(prep->sol, nullptr);
  EXPECT_EQ(model_count(env_), before + 1);
  // A second presolve releases the first result before it builds the next.
  script.calls = 0;
  pPMmodel again = nullptr;
  ASSERT_TRUE(run(&again, &error));
  EXPECT_EQ(model_->presolved_model, again);
  EXPECT_EQ(model_count(env_), before + 1);
  // Releasing the model's presolve memory deletes it with its stack.
  pm::PMfreePresolvMemory(model_);
  EXPECT_EQ(model_->presolved_model, nullptr);
  EXPECT_EQ(model_->postsolve_stack, nullptr);
  EXPECT_EQ(model_count(env_), before);
}

TEST_F(PrepOutcomeTest, OtherOutcomesHandTheModelToTheCaller) {
  struct Case {
    const char* what;
    int outcome;
    int iusol;
    int status;  // model status afterwards; 0: not set by the presolve
    int method;  // method information afterwards when a status is set
  } cases[] = {
      {"nothing reduced", 0, 0, 0, 0},
      {"infeasible", -1, 0, PM_STATUS_INFEASIBLE, -1},
      {"unbounded", -2, 0, PM_STATUS_UNBOUNDED, -1},
      {"infeasible, original to be solved", -1, 1, 0, 0},
      {"objective evaluation failed", -3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = Script{};
    script.outcome = c.outcome;
    script.build_reduced = true;
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SOLVER_IUSOL, c.iusol), 0);
    model_->sol->model_status = PM_STATUS_LOADED;
    const int before = model_count(env_);
    pPMmodel prep = nullptr;
    int error = -1;
    if (!run(&prep, &error)) GTEST_SKIP() << "the library's own presolve is in";
    EXPECT_EQ(error, 0);
    ASSERT_NE(prep, nullptr);
    EXPECT_EQ(model_->presolved_model, nullptr);
    EXPECT_EQ(model_->postsolve_stack, nullptr);
    int status = 0;
    ASSERT_EQ(PMgetInfo(model_, PM_IINFO_MODEL_STATUS, &status), 0);
    if (c.status) {
      EXPECT_EQ(status, c.status);
      int method = 0;
      ASSERT_EQ(PMgetInfo(model_, PM_IINFO_METHOD, &method), 0);
      EXPECT_EQ(method, c.method);
    } else {
      EXPECT_EQ(status, PM_STATUS_LOADED);
      EXPECT_NE(prep->sol, nullptr);
    }
    EXPECT_EQ(PMdeleteModel(&prep), 0);
    EXPECT_EQ(model_count(env_), before);
  }
}

TEST_F(PrepOutcomeTest, PresolveErrorDeletesWhatItBuilt) {
  script.outcome = 1;
  script.build_reduced = true;
  script.error = PMERR_TIME_LIMIT;
  const int before = model_count(env_);
  pPMmodel prep = nullptr;
  int error = 0;
  if (!run(&prep, &error)) GTEST_SKIP() << "the library's own presolve is in";
  EXPECT_EQ(error, PMERR_TIME_LIMIT);
  EXPECT_EQ(prep, nullptr);
  EXPECT_EQ(model_->presolved_model, nullptr);
  EXPECT_EQ(model_->postsolve_stack, nullptr);
  EXPECT_EQ(model_count(env_), before);
}

TEST_F(PrepOutcomeTest, PresolvedCopyIsDetachedFromItsDeletedIntermediate) {
  script.outcome = 1;
  script.build_reduced = true;
  int error = 0;
  pPMmodel worker = PMcreateModel(env_, &error);
  ASSERT_NE(worker, nullptr);
  worker->owner_model = model_;
  const int before = model_count(env_);
  pPMmodel prep = PMcopyPrepModel(worker, &error);
  if (script.calls != 1) GTEST_SKIP() << "the library's own presolve is in";
  ASSERT_EQ(error, 0);
  ASSERT_NE(prep, nullptr);
  EXPECT_EQ(model_count(env_), before + 1);  // the copy is gone, its stack too
  EXPECT_EQ(model_->presolved_model, nullptr);
  int status = 0;
  ASSERT_EQ(PMoptimize(prep, PM_METHOD_DSIMPLEX, &status), 0);
  double objective = 0;
  ASSERT_EQ(PMgetInfo(prep, PM_DINFO_POBJ, &objective), 0);
  EXPECT_NEAR(objective, -2.8, 1e-9);
  worker->owner_model = nullptr;
  EXPECT_EQ(PMdeleteModel(&worker), 0);
  EXPECT_EQ(PMdeleteModel(&prep), 0);
}

TEST_F(PrepOutcomeTest, ReducedExportReleasesTheModelsPresolvedModel) {
  script.outcome = 1;
  script.build_reduced = true;
  char pattern[] = "/tmp/pemlo_prep_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const int before = model_count(env_);
  const int rc = PMwriteReducedMPSFile(model_, (dir + "/reduced").c_str(), 0, 0);
  const bool scripted = script.calls == 1;
  std::remove((dir + "/reduced.mps").c_str());
  std::remove((dir + "/reduced.rur").c_str());
  rmdir(dir.c_str());
  if (!scripted) GTEST_SKIP() << "the library's own presolve is in";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(model_->presolved_model, nullptr);
  EXPECT_EQ(model_->postsolve_stack, nullptr);
  EXPECT_EQ(model_count(env_), before);
}

}  // namespace
