// Loading a MIP result from outside (the items PMgetCurrentMIPSolutionInfo
// reads back) and restoring a member of a genetic-algorithm population.
#include <algorithm>

#include "core/api_guard.h"
#include "mip/reform/mip_dual.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

template <typename T>
void take(T& field, const T* value) {
  if (value) field = *value;
}

}  // namespace

int load_mip_solution_info(ModelRecord* model, const double* primal, const int* status,
                           const double* objective, const double* best_bound,
                           const double* sim_iter, const double* bar_iter,
                           const double* nlp_iter, const int* lp_count, const int* branch_count,
                           const int* active_nodes, const int* const further[4],
                           const int* const cuts[12]) {
  if (!model) return PMERR_NULL_POINTER;
  MIPSolutionRecord* r = model->mipsol;
  if (model->status == 13 || !r) return PMERR_INFO_NOT_AVAILABLE;
  int n = 0;
  if (int rc = PMgetInfo(model, PM_IINFO_NUM_VARS, &n)) return rc;
  if (primal && r->primal && n > 0) {
    std::copy(primal, primal + n, r->primal);
    mip_dual_cache_drop(r);  // the LP at the old incumbent no longer applies
  }
  take(r->MIPstatus, status);
  take(r->objective, objective);
  take(r->best_bound, best_bound);
  take(r->sim_iter, sim_iter);
  take(r->bar_iter, bar_iter);
  take(r->nlp_iter, nlp_iter);
  take(r->lp_count, lp_count);
  take(r->branch_count, branch_count);
  take(r->active_nodes, active_nodes);
  for (int k = 0; k < 4; ++k) take(r->further_counters[k], further[k]);
  for (int k = 0; k < 12; ++k) take(r->cut_counts[k], cuts[k]);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMloadMIPSolutionInfo(
    pPMmodel pModel, const double* padPrimal, int* pnMIPstatus, double* pdMIPobj,
    double* pdBestBound, double* pdSpxIter, double* pdBarIter, double* pdNlpIter, int* pnLPcnt,
    int* pnBrnCnt, int* pnNumActive, int* pnCounter1, int* pnCounter2, int* pnCounter3,
    int* pnCounter4, int* pnContraCuts, int* pnObjCuts, int* pnGubCuts, int* pnLiftCuts,
    int* pnFlowCuts, int* pnGomoryCuts, int* pnGcdCuts, int* pnCliqueCuts, int* pnDisaggCuts,
    int* pnPlanLocCuts, int* pnLatticeCuts, int* pnCoefCuts) {
  const int* const further[4] = {pnCounter1, pnCounter2, pnCounter3, pnCounter4};
  const int* const cuts[12] = {pnContraCuts, pnObjCuts,    pnGubCuts,    pnLiftCuts,
                               pnFlowCuts,   pnGomoryCuts, pnGcdCuts,    pnCliqueCuts,
                               pnDisaggCuts, pnPlanLocCuts, pnLatticeCuts, pnCoefCuts};
  return pm::api_guard([&] {
    return pm::load_mip_solution_info(pModel, padPrimal, pnMIPstatus, pdMIPobj, pdBestBound,
                                      pdSpxIter, pdBarIter, pdNlpIter, pnLPcnt, pnBrnCnt,
                                      pnNumActive, further, cuts);
  });
}

// The genetic-algorithm solver is not part of this library yet, so no
// model carries a population to restore a member of.
extern "C" PM_API int PMloadGASolution(pPMmodel pModel, int nIndex) {
  (void)nIndex;
  if (!pModel) return PMERR_NULL_POINTER;
  return PMERR_INFO_NOT_AVAILABLE;
}
