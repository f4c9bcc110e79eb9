// Weak stand-ins for the presolve services that the presolved copy calls and
// that other subsystems provide: the MIP presolve, the set reformulation of
// the branch-and-bound and the conflict graph release. Each answers what its
// caller expects for "not available"; the real definitions replace them at
// link time, and this file loses the corresponding entry when they land.
#include "core/alloc.h"
#include "model/prep/prep_model.h"

#define PM_WEAK __attribute__((weak))

namespace pm {

PM_WEAK int mip_pre(ModelRecord* model, ModelRecord** reduced, post_stack* stack, int level,
                    int max_fill, int print_level, int* outcome, int use_cutoff,
                    double time_limit, double cutoff, cgraph* conflicts_in,
                    cgraph** conflicts_out, int ontop, int mip_print_level, lt_time* start_ref,
                    int try_round) {
  (void)model, (void)stack, (void)level, (void)max_fill, (void)print_level, (void)use_cutoff;
  (void)time_limit, (void)cutoff, (void)conflicts_in, (void)ontop, (void)mip_print_level;
  (void)start_ref, (void)try_round;
  if (reduced) *reduced = nullptr;
  if (outcome) *outcome = 0;
  if (conflicts_out) *conflicts_out = nullptr;
  return PMERR_NOT_SUPPORTED;
}

// Nothing to represent: 0. A model that would need rows for its sets,
// semicontinuous columns, all-different constraints or indicators cannot be
// reformulated yet.
PM_WEAK int bnb_add_sets_prob(ModelRecord* model, double** point) {
  (void)point;
  if (!model) return PMERR_NULL_POINTER;
  const bool indicators = model->ind_count > 0 && !model->ind_applied;
  if (model->set_count == 0 && model->semicont_count == 0 && model->alldiff_count == 0 &&
      !indicators)
    return 0;
  return PMERR_NOT_SUPPORTED;
}

// The stand-in above never appends anything.
PM_WEAK int bnb_del_sets_prob(ModelRecord* model) {
  (void)model;
  return 0;
}

// The stand-in MIP presolve never builds a graph.
PM_WEAK void cgraph_destroy(cgraph** graph) {
  if (graph) *graph = nullptr;
}

}  // namespace pm
