// Progress check of long-running loops: time limit and interruption.
#include "simplex/timelapsed.h"

#include <atomic>

#include "model/model.h"
#include "simplex/splex_pam.h"

namespace pm {

namespace {

std::atomic<int> g_ctrlc{0};

}  // namespace

int PMcheckctrlc() { return g_ctrlc.load(std::memory_order_relaxed); }
void pmi_set_ctrlc() { g_ctrlc.store(1, std::memory_order_relaxed); }
void pmi_clear_ctrlc() { g_ctrlc.store(0, std::memory_order_relaxed); }

int timelapsed(ModelRecord* model, lt_time start, int location, int force, double time_limit) {
  (void)location;
  (void)force;
  if (time_limit >= 0.0) {
    lt_time now = lt_get_cputime();
    lt_time elapsed = lt_diff_time(&now, &start);
    if (time_limit <= lt_get_dsec(elapsed)) return 1;
  }
  const bool allow = model && model->splex_pam && model->splex_pam->allow_cntrlbreak;
  if (allow) {
    int flag = g_ctrlc.exchange(0, std::memory_order_relaxed);
    if (flag) return -flag;
  }
  return 0;
}

}  // namespace pm
