// Getters of a model's results: objective, primal and dual values, slacks,
// reduced costs, semidefinite values, basis, statuses and the MIP result.
#include <cstring>

#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

// Row count of duals and row statuses: m, plus the cuts of the pool while
// the model runs in MIP mode.
int dual_row_count(const ModelRecord* model) {
  int rows = model->n_cons;
  if (model->cut_pool && model->splex_pam && model->splex_pam->mipmode)
    rows += model_cut_count(model);
  return rows;
}

// The result guard; `array` is the array the call copies.
int result_guard(const ModelRecord* model, const void* output, const void* array, int count) {
  if (!model || !output) return PMERR_NULL_POINTER;
  const SolutionRecord* s = model->sol;
  if (!s || s->model_status == 6) return PMERR_INFO_NOT_AVAILABLE;
  if (!array && count > 0) return PMERR_INFO_NOT_AVAILABLE;
  if (model->status == 13 || s->primal_status == 13 || model->callback_in_progress < 0)
    return PMERR_INFO_NOT_AVAILABLE;
  return 0;
}

int copy_result(const ModelRecord* model, double* output, const double* array, int count) {
  if (int rc = result_guard(model, output, array, count)) return rc;
  if (count > 0) std::memcpy(output, array, sizeof(double) * count);
  return 0;
}

bool mip_has_solution(int status) {
  return status == 1 || status == 2 || status == 5 || status == 8;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMgetObjective(pPMmodel pModel, double* pdObjval) {
  if (!pModel || !pdObjval) return PMERR_NULL_POINTER;
  if (pModel->status == 13 || pModel->callback_in_progress < 0 || !pModel->sol ||
      pModel->sol->model_status == 6)
    return PMERR_INFO_NOT_AVAILABLE;
  *pdObjval = pModel->sol->pobj;
  return 0;
}

extern "C" PM_API int PMgetPrimalSolution(pPMmodel pModel, double* padX) {
  const SolutionRecord* s = pModel ? pModel->sol : nullptr;
  return pm::copy_result(pModel, padX, s ? s->primal : nullptr, pModel ? pModel->n_vars : 0);
}

extern "C" PM_API int PMgetDualSolution(pPMmodel pModel, double* padY) {
  const SolutionRecord* s = pModel ? pModel->sol : nullptr;
  return pm::copy_result(pModel, padY, s ? s->dual : nullptr,
                         pModel ? pm::dual_row_count(pModel) : 0);
}

extern "C" PM_API int PMgetSlacks(pPMmodel pModel, double* padS) {
  const SolutionRecord* s = pModel ? pModel->sol : nullptr;
  return pm::copy_result(pModel, padS, s ? s->slacks : nullptr, pModel ? pModel->n_cons : 0);
}

extern "C" PM_API int PMgetReducedCosts(pPMmodel pModel, double* padD) {
  const SolutionRecord* s = pModel ? pModel->sol : nullptr;
  return pm::copy_result(pModel, padD, s ? s->reduced_costs : nullptr,
                         pModel ? pModel->n_vars : 0);
}

extern "C" PM_API int PMgetReducedCostsCone(pPMmodel pModel, double* padD) {
  const SolutionRecord* s = pModel ? pModel->sol : nullptr;
  const int n = pModel ? pModel->n_vars : 0;
  if (int rc = pm::result_guard(pModel, padD, s ? s->reduced_costs : nullptr, n)) return rc;
  if (pModel->n_cones > 0) {
    if (!s->cone_values) return PMERR_INFO_NOT_AVAILABLE;
    if (n > 0) std::memcpy(padD, s->cone_values, sizeof(double) * n);
  } else if (n > 0) {
    std::memset(padD, 0, sizeof(double) * n);
  }
  return 0;
}

extern "C" PM_API int PMgetSDPSolution(pPMmodel pModel, double* padPrimal, double* padDual) {
  if (!pModel || !padPrimal || !padDual) return PMERR_NULL_POINTER;
  const SolutionRecord* s = pModel->sol;
  if (int rc = pm::result_guard(pModel, padPrimal, s ? s->dual : nullptr,
                                pm::dual_row_count(pModel)))
    return rc;
  if (pModel->n_sdp_blocks <= 0 || !s->sdp_primal || !s->sdp_dual)
    return PMERR_INFO_NOT_AVAILABLE;
  std::memcpy(padPrimal, s->sdp_primal, sizeof(double) * s->sdp_size);
  std::memcpy(padDual, s->sdp_dual, sizeof(double) * s->sdp_size);
  return 0;
}

extern "C" PM_API int PMgetBasis(pPMmodel pModel, int* panCstatus, int* panRstatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  const SolutionRecord* s = pModel->sol;
  if (pModel->status == 13 || !s || s->basis_status == 13 || pModel->callback_in_progress < 0)
    return PMERR_INFO_NOT_AVAILABLE;
  const int n = pModel->n_vars;
  const int rows = pm::dual_row_count(pModel);
  if ((panCstatus && n > 0 && !s->col_basis_status) ||
      (panRstatus && rows > 0 && !s->row_basis_status))
    return PMERR_INFO_NOT_AVAILABLE;
  if (panCstatus && n > 0) std::memcpy(panCstatus, s->col_basis_status, sizeof(int) * n);
  if (panRstatus && rows > 0) std::memcpy(panRstatus, s->row_basis_status, sizeof(int) * rows);
  return 0;
}

extern "C" PM_API int PMgetSolutionStatus(pPMmodel pModel, int* pnStatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->callback_in_progress < 0 || !pModel->sol) return PMERR_INFO_NOT_AVAILABLE;
  if (pnStatus) *pnStatus = pModel->sol->primal_status;
  return 0;
}

extern "C" PM_API int PMgetErrorRowIndex(pPMmodel pModel, int* piRow) {
  if (!pModel || !piRow) return PMERR_NULL_POINTER;
  if (!pModel->sol || pModel->sol->model_status != 11) return PMERR_INFO_NOT_AVAILABLE;
  *piRow = pModel->sol->error_row;
  return 0;
}

extern "C" PM_API int PMgetMIPSolution(pPMmodel pModel, double* pdObjval, double* padX) {
  if (!pModel) return PMERR_NULL_POINTER;
  const MIPSolutionRecord* r = pModel->mipsol;
  if (!r || !r->primal || pModel->callback_in_progress < 0 || !pm::mip_has_solution(r->MIPstatus))
    return PMERR_INFO_NOT_AVAILABLE;
  if (pdObjval) *pdObjval = r->objective;
  if (padX && pModel->n_vars > 0) std::memcpy(padX, r->primal, sizeof(double) * pModel->n_vars);
  return 0;
}

extern "C" PM_API int PMgetMIPObjective(pPMmodel pModel, double* pdObjval) {
  return PMgetMIPSolution(pModel, pdObjval, nullptr);
}

extern "C" PM_API int PMgetMIPPrimalSolution(pPMmodel pModel, double* padX) {
  return PMgetMIPSolution(pModel, nullptr, padX);
}

extern "C" PM_API int PMgetMIPSolutionStatus(pPMmodel pModel, int* pnStatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  const MIPSolutionRecord* r = pModel->mipsol;
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  if (!pnStatus) return 0;
  if (r->override_flag)
    *pnStatus = r->override_status;
  else
    *pnStatus = (r->MIPstatus != 5 && r->solution_count >= 2) ? 5 : r->MIPstatus;
  return 0;
}

extern "C" PM_API int PMgetObjBestBound(pPMmodel pModel, double* pdBound) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->status == 13 || !pModel->mipsol) return PMERR_INFO_NOT_AVAILABLE;
  if (pdBound) *pdBound = pModel->mipsol->best_bound;
  return 0;
}
