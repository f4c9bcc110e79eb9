// Weak stand-in for the objective evaluation that the progress check uses
// on a solution handed in by the host. The model evaluation module provides
// the real PMcalObjective (with the quadratic and nonlinear parts), which
// replaces this one at link time.
#include "model/record/model.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

__attribute__((weak)) double PMcalObjective(ModelRecord* model, double* x, int* error) {
  if (error) *error = 0;
  if (!model || !x) {
    if (error) *error = 1;
    return 0.0;
  }
  double value = model->objective_constant;
  if (model->objective)
    for (int j = 0; j < model->n_vars; ++j) value += model->objective[j] * x[j];
  return value;
}

}  // namespace pm
