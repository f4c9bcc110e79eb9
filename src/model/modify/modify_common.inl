// Template bodies of the forwarding steps (included by modify_common.h).
#pragma once

#include "pemlo.h"

namespace pm {

template <class Forward>
int post_forward_and_keep(ModelRecord* model, bool has_slot, Forward forward) {
  if (model->xsolver_task && has_slot) {
    const int rc = forward(model->xsolver_task);
    free_solver_memory_keep_task(model);
    return rc;
  }
  PMfreeSolverMemory(model);
  return 0;
}

template <class Forward>
int post_forward_or_drop(ModelRecord* model, bool has_slot, Forward forward) {
  if (!model->xsolver_task) return 0;
  if (has_slot) return forward(model->xsolver_task);
  drop_outside_task(model);
  return 0;
}

}  // namespace pm
