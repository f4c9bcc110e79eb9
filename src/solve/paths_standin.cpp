// Stand-ins for the solve paths that later work builds: the concurrent run,
// the NLP path, the barrier (MOSEK or an outside solver), Ipopt and NLopt,
// the outside-solver task and the block decomposition. Each answers what its
// caller expects when the facility is not available: 2029 for a method this
// build does not support, 2084 for an outside library that is not
// installed; the decomposition reports the model as not decomposable, which
// leaves it to the normal path.
#include "model/record/model.h"
#include "solve/optimize.h"

namespace pm {

int PMI_optimizeGenericCC(ModelRecord* model, int method, int* status) {
  (void)model;
  (void)method;
  (void)status;
  return PMERR_NOT_SUPPORTED;
}

int PMoptimizeNLP(ModelRecord* model, int method) {
  (void)model;
  (void)method;
  return PMERR_NOT_SUPPORTED;
}

int BarrierOptimizer(ModelRecord* model, int print_level, int presolve_level) {
  (void)model;
  (void)print_level;
  (void)presolve_level;
  return PMERR_XSOLVER_NOT_INSTALLED;
}

int pmi_ipopt_solve(ModelRecord* model, int* status, void* reserved) {
  (void)model;
  (void)status;
  (void)reserved;
  return PMERR_XSOLVER_NOT_INSTALLED;
}

int pmi_nlopt_solve(ModelRecord* model, int* status, void* reserved) {
  (void)model;
  (void)status;
  (void)reserved;
  return PMERR_XSOLVER_NOT_INSTALLED;
}

}  // namespace pm
