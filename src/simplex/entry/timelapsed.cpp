// The progress check of every long-running loop.
#include "simplex/entry/timelapsed.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/alloc.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr double kNoIncumbent = 1e30;

int stop_code(int answer) { return answer == INT_MIN ? INT_MIN : -std::abs(answer); }

double seconds_since(const lt_time& then, lt_time now) {
  return lt_get_dsec(lt_diff_time(&now, &then));
}

// Callback frequencies from this value on may use the cached processor
// clock below; smaller ones read the clock at every check.
constexpr double kCachedClockFrequency = 0.05;

// The processor clock for the callback-frequency test. Reading it is a
// system call, and the simplex loops check progress at every iteration, so
// each thread keeps its last reading and takes a new one only after the
// coarse monotonic clock (read without a system call) has ticked: the
// reading lags the true processor time by about one coarse tick (a few
// milliseconds) of run time, small against the frequencies that use it.
lt_time processor_clock_for_check() {
#ifdef CLOCK_MONOTONIC_COARSE
  thread_local long long last_tick = -1;
  thread_local lt_time last_reading{};
  timespec coarse{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &coarse) != 0) return lt_get_cputime2();
  const long long tick = static_cast<long long>(coarse.tv_sec) * 1000000000LL + coarse.tv_nsec;
  if (tick != last_tick) {
    last_tick = tick;
    last_reading = lt_get_cputime2();
  }
  return last_reading;
#else
  return lt_get_cputime2();
#endif
}

// Host progress callback and the internal progress hook (the owner's, on a
// working copy). Returns the stop code (0: go on).
int run_progress_callbacks(ModelRecord* model, int location, double frequency) {
  int stop = 0;
  model->callback_in_progress = model->callback_location;
  if (model->cbfunc) {
    const int answer = model->cbfunc(model, location, model->cbdata);
    if (answer != 0) stop = stop_code(answer);
  }
  if (ModelRecord* owner = model->owner_model) {
    if (owner->internal_cbfunc) (void)owner->internal_cbfunc(owner, location, owner->cbdata);
  } else if (model->internal_cbfunc) {
    (void)model->internal_cbfunc(model, location, model->cbdata);
  }
  model->callback_in_progress = 0;
  // The time of the last callback, on the clock the frequency test reads.
  model->created_time2 =
      frequency >= kCachedClockFrequency ? processor_clock_for_check() : lt_get_cputime2();
  return stop;
}

bool all_integral(const ModelRecord* model, const double* x, int n) {
  if (!model->column_types) return true;
  const double tol = model->bandb_pam ? model->bandb_pam->mip_inttol : 1e-6;
  for (int j = 0; j < n; ++j) {
    const char type = model->column_types[j];
    if (type != 'B' && type != 'I') continue;
    if (!(std::fabs(x[j] - std::nearbyint(x[j])) <= tol)) return false;
  }
  return true;
}

// Offers the host a chance to hand in an incumbent objective or solution.
// Comparisons are in minimization form.
void poll_mip_callbacks(ModelRecord* model) {
  MIPSolutionRecord* record = model->mipsol;
  const double sense = model->pars.objsense < 0 ? -1.0 : 1.0;
  const double threshold =
      (record && record->MIPstatus == 5) ? record->objective * sense : kNoIncumbent;

  if (model->mip_insobj_callback) {
    double value = 0.0;
    double extra = 0.0;
    model->callback_in_progress = model->callback_location;
    const int answer = model->mip_insobj_callback(model, model->mip_insobj_data, &value, &extra);
    model->callback_in_progress = 0;
    if (answer != 0 && record && value * sense < threshold) {
      record->override_status = 5;
      record->offered_objective = value;
      record->offered_extra = extra;
    }
  }

  if (model->mip_inssol_callback) {
    const int n = model->n_vars;
    if (n <= 0) return;
    if (!model->mip_insertion_buffer || model->mip_insertion_capacity < n) {
      pm_free(&model->mip_insertion_buffer);
      model->mip_insertion_capacity = 0;
      if (DoubleCalloc(&model->mip_insertion_buffer, static_cast<alloc_count>(n), PM_HERE) != 0)
        return;
      model->mip_insertion_capacity = n;
    }
    double* buffer = model->mip_insertion_buffer;
    model->callback_in_progress = model->callback_location;
    const int answer =
        model->mip_inssol_callback(model, model->mip_inssol_data, buffer, threshold);
    model->callback_in_progress = 0;
    if (answer == 0 || !record) return;
    int error = 0;
    const double objective = PMcalObjective(model, buffer, &error);
    if (!all_integral(model, buffer, n) || !(objective * sense < threshold)) return;
    if (!record->primal &&
        DoubleCalloc(&record->primal, static_cast<alloc_count>(n), PM_HERE) != 0)
      return;
    std::memcpy(record->primal, buffer, sizeof(double) * static_cast<std::size_t>(n));
    record->objective = objective;
    record->MIPstatus = 5;
  }
}

}  // namespace

int timelapsed(ModelRecord* model, lt_time start, int location, int force, double time_limit) {
  bool time_up = false;
  if (time_limit >= 0.0) time_up = time_limit <= seconds_since(start, lt_get_cputime());
  if (!model) return time_up ? 1 : 0;

  const SplexPam* pam = model->splex_pam;
  const double frequency = pam ? pam->callbackfreq : 0.5;
  const bool mip_mode = pam && pam->mipmode;
  int stop = 0;
  bool poll_mip = false;

  bool due = force != 0;
  if (frequency >= 0.0) {
    if (!due) {
      const lt_time now =
          frequency >= kCachedClockFrequency ? processor_clock_for_check() : lt_get_cputime2();
      due = frequency <= seconds_since(model->created_time2, now);
    }
    if (!due) poll_mip = mip_mode;
  }
  if (due) {
    if (!(location == PMI_LOC_FINAL && mip_mode)) {
      stop = run_progress_callbacks(model, location, frequency);
      if (stop != 0) time_up = false;
    }
    poll_mip = mip_mode;
  }
  if (poll_mip) poll_mip_callbacks(model);

  if (time_up) return 1;
  if (stop != 0) return stop;
  if (pam && pam->allow_cntrlbreak) {
    const int flag = pmi_take_ctrlc();
    if (flag) {
      PMresetctrlc();
      return -flag;
    }
  }
  return 0;
}

}  // namespace pm
