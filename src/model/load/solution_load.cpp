// Loading results from outside: statuses, primal and dual solutions and the
// solution summary a host (or another model) computed elsewhere. Every item
// stored here is the one the result getters and PMgetInfo read back.
#include <cmath>
#include <cstring>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

bool accepted_model_status(int s) { return (s >= 1 && s <= 7) || (s >= 10 && s <= 12) || s == 14; }
bool accepted_primal_status(int s) { return (s >= 1 && s <= 8) || (s >= 10 && s <= 13); }
bool accepted_dual_status(int s) { return (s >= 1 && s <= 6) || (s >= 10 && s <= 13); }

// Row activities at x through the column-wise matrix.
void row_activities(const ModelRecord* model, const double* x, double* activity) {
  for (int i = 0; i < model->n_cons; ++i) activity[i] = 0.0;
  for (int j = 0; j < model->n_vars; ++j) {
    const int start = model->column_starts[j];
    for (int p = start; p < start + model->column_lengths[j]; ++p)
      activity[model->row_indices[p]] += model->values[p] * x[j];
  }
}

}  // namespace

int load_model_status(ModelRecord* model, const int* status, const int* error_code) {
  if (!model || !status || !error_code) return PMERR_NULL_POINTER;
  if (*error_code != 0 && (*error_code < 2001 || *error_code > 2750)) return 2025;
  model->last_optim_error = *error_code;
  if (!accepted_model_status(*status)) return 2025;
  // A model without a result record gets one, so the status has a home.
  if (!model->sol)
    if (int rc = PMallocateSolution(model)) return rc;
  model->sol->model_status = *status;
  return 0;
}

int load_primal_solution(ModelRecord* model, const int* status, const double* objective,
                         const double* primal, const double* slacks, const double* infeasibility) {
  if (!model || !status || !primal) return PMERR_NULL_POINTER;
  PMdeleteSolution(&model->sol);
  if (int rc = PMallocateSolution(model)) return rc;
  SolutionRecord* sol = model->sol;
  if (!accepted_primal_status(*status)) return 2025;
  sol->primal_status = *status;
  if (*status == 13) return 0;
  const int n = model->n_vars, m = model->n_cons;
  if (n > 0) std::memcpy(sol->primal, primal, sizeof(double) * n);
  if (m > 0) {
    if (slacks) {
      std::memcpy(sol->slacks, slacks, sizeof(double) * m);
    } else {
      row_activities(model, primal, sol->slacks);
      for (int i = 0; i < m; ++i) sol->slacks[i] = model->rhs[i] - sol->slacks[i];
    }
  }
  if (objective) {
    sol->pobj = *objective;
  } else {
    double value = model->objective_constant;
    for (int j = 0; j < n; ++j) value += model->objective[j] * primal[j];
    sol->pobj = value;
  }
  if (infeasibility) {
    sol->pinfeas = *infeasibility;
  } else {
    double t = 0.0;
    if (int rc = PMgetModelDouParameter(model, PM_DPARAM_NLP_FEASTOL, &t)) return rc;
    double sum = 0.0;
    for (int i = 0; i < m; ++i) {
      const double s = sol->slacks[i];
      switch (model->row_senses[i]) {
        case 'G': if (s > t) sum += s; break;
        case 'L': if (s < -t) sum -= s; break;
        case 'E': if (std::fabs(s) > t) sum += std::fabs(s); break;
        default: break;
      }
    }
    sol->pinfeas = sum;
  }
  return 0;
}

int load_dual_solution(ModelRecord* model, const int* status, const double* objective,
                       const double* dual, const double* reduced_costs,
                       const double* infeasibility) {
  if (!model || !status || !dual) return PMERR_NULL_POINTER;
  if (!model->sol)
    if (int rc = PMallocateSolution(model)) return rc;
  if (model->callback_in_progress != 0) return PMERR_INTERNAL_ERROR;
  if (!accepted_dual_status(*status)) return 2025;
  SolutionRecord* sol = model->sol;
  sol->dual_status = *status;
  if (*status == 13) return 0;
  if (model->n_cons > 0) std::memcpy(sol->dual, dual, sizeof(double) * model->n_cons);
  if (reduced_costs && model->n_vars > 0)
    std::memcpy(sol->reduced_costs, reduced_costs, sizeof(double) * model->n_vars);
  if (infeasibility) sol->dinfeas = *infeasibility;
  if (objective) sol->dobj = *objective;
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMloadModelStatus(pPMmodel pModel, int* pnModelStatus, int* pnErrorCode) {
  return pm::api_guard([&] { return pm::load_model_status(pModel, pnModelStatus, pnErrorCode); });
}

extern "C" PM_API int PMloadPrimalSolution(pPMmodel pModel, int* pnPrimalStatus, double* pdPobj,
                                           const double* padPrimal, const double* padSlacks,
                                           double* pdPinf) {
  return pm::api_guard([&] {
    return pm::load_primal_solution(pModel, pnPrimalStatus, pdPobj, padPrimal, padSlacks, pdPinf);
  });
}

extern "C" PM_API int PMloadDualSolution(pPMmodel pModel, int* pnDualStatus, double* pdDobj,
                                         const double* padDual, const double* padRedCosts,
                                         double* pdDinf) {
  return pm::api_guard([&] {
    return pm::load_dual_solution(pModel, pnDualStatus, pdDobj, padDual, padRedCosts, pdDinf);
  });
}

extern "C" PM_API int PMloadSolutionInfo(pPMmodel pModel, int* pnMethod, int* pnElapsed,
                                         int* pnSimIter, int* pnBarIter, int* pnNlpIter,
                                         int* pnPrimStatus, int* pnDualStatus, int* pnBasStatus,
                                         double* pdPobj, double* pdDobj, double* pdPinf,
                                         double* pdDinf) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    if (!pModel->sol)
      if (int rc = pm::PMallocateSolution(pModel)) return rc;
    if (pModel->callback_in_progress != 0) return PMERR_INTERNAL_ERROR;
    SolutionRecord* s = pModel->sol;
    if (pnMethod) s->method = *pnMethod + 1;  // the record keeps one more
    if (pnElapsed) s->elapsed_time.sec = *pnElapsed;
    if (pnSimIter) s->sim_iter = *pnSimIter;
    if (pnBarIter) s->bar_iter = *pnBarIter;
    if (pnNlpIter) s->nlp_iter = *pnNlpIter;
    if (pnPrimStatus) {
      s->primal_status = *pnPrimStatus;
      s->model_status = *pnPrimStatus;
    }
    if (pnDualStatus) s->dual_status = *pnDualStatus;
    if (pnBasStatus) s->basis_status = *pnBasStatus;
    if (pdPobj) s->pobj = *pdPobj;
    if (pdDobj) s->dobj = *pdDobj;
    if (pdPinf) s->pinfeas = *pdPinf;
    if (pdDinf) s->dinfeas = *pdDinf;
    return 0;
  });
}
