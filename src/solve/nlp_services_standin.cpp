// Stand-ins for the solver services the barrier and NLP paths call and that
// later work builds: the MOSEK barrier and the CONOPT, Ipopt and NLopt
// drivers answer "outside library not installed" (2084); SLP, least squares,
// the QP solver, the instruction-list conversion, the full aggregation and
// the general postsolve answer "not supported" (2029). Each is weak: the
// real definition replaces it at link time.
#include "solve/nlp_path.h"
#include "solve/optimize.h"

#define PM_SERVICE_STANDIN __attribute__((weak))

namespace pm {

PM_SERVICE_STANDIN int MOSEKoptimize(ModelRecord*, int, int) {
  return PMERR_XSOLVER_NOT_INSTALLED;
}
PM_SERVICE_STANDIN int MOSEKoptimize_pre(ModelRecord*, int, int) {
  return PMERR_XSOLVER_NOT_INSTALLED;
}
PM_SERVICE_STANDIN int conopt_slp2con3(ModelRecord*, int, void*, int*, int*, int*) {
  return PMERR_XSOLVER_NOT_INSTALLED;
}
PM_SERVICE_STANDIN int conopt_mswopt(ModelRecord*) { return PMERR_XSOLVER_NOT_INSTALLED; }
PM_SERVICE_STANDIN int PMoptimizeSLP(ModelRecord*, void*) { return PMERR_NOT_SUPPORTED; }
PM_SERVICE_STANDIN int PMsolveLSQ(ModelRecord*, void*) { return PMERR_NOT_SUPPORTED; }
PM_SERVICE_STANDIN int PMoptimizeQP(ModelRecord*, void*) { return PMERR_NOT_SUPPORTED; }
PM_SERVICE_STANDIN int PMloadData2Inst(ModelRecord*) { return PMERR_NOT_SUPPORTED; }
PM_SERVICE_STANDIN int PMmodelAggregationFull(ModelRecord** copy, ModelRecord*, int* status) {
  if (copy) *copy = nullptr;
  if (status) *status = -1;
  return PMERR_NOT_SUPPORTED;
}
PM_SERVICE_STANDIN int PMrestoreSolution(ModelRecord*, ModelRecord*) {
  return PMERR_NOT_SUPPORTED;
}
PM_SERVICE_STANDIN int genpre_postsolv_prob(ModelRecord*, ModelRecord*, post_stack*, int) {
  return PMERR_NOT_SUPPORTED;
}

}  // namespace pm

namespace pm {

PM_SERVICE_STANDIN int pmi_ipopt_solve(ModelRecord*, int*, void*) {
  return PMERR_XSOLVER_NOT_INSTALLED;
}
PM_SERVICE_STANDIN int pmi_nlopt_solve(ModelRecord*, int*, void*) {
  return PMERR_XSOLVER_NOT_INSTALLED;
}

}  // namespace pm

#include "model/prep/prep_model.h"

namespace pm {

NlpServices& nlp_services() {
  static NlpServices services = [] {
    NlpServices s;
    s.ipopt = pmi_ipopt_solve;
    s.nlopt = pmi_nlopt_solve;
    s.presolve = gen_pre;
    return s;
  }();
  return services;
}

}  // namespace pm
