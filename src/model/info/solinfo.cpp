// Solution summaries: the LP/NLP result and the MIP result in one call
// each, and the distance of a point from satisfying bounds, rows and
// integrality. Every out-parameter of the summaries may be NULL.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

namespace {

template <typename T>
void put(T* out, T value) {
  if (out) *out = value;
}

int truncated(double v) {
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// Distance of x to the nearest integer as the MIP checks measure it.
double integrality_gap(double x) {
  const double k = std::trunc(x);
  const double f = x - k;
  if (f >= 0.5) return std::fabs(x - (k + 1));
  if (f < -0.5) return std::fabs(x - (k - 1));
  return std::fabs(f);
}

}  // namespace

int get_solution_info(ModelRecord* model, int* method, int* elapsed, int* sim_iter,
                      int* bar_iter, int* nlp_iter, int* primal_status, int* dual_status,
                      int* basis_status, double* pobj, double* dobj, double* pinf,
                      double* dinf) {
  if (!model) return PMERR_NULL_POINTER;
  const SolutionRecord* s = model->sol;
  if (!s) return PMERR_INFO_NOT_AVAILABLE;
  const int seconds = lt_get_sec(s->elapsed_time);
  if (s->primal_status == 13 || s->primal_status == 14) {
    if (s->method != -1) return PMERR_INFO_NOT_AVAILABLE;
    put(method, -1);
    put(elapsed, seconds);
    put(sim_iter, 0);
    put(bar_iter, 0);
    put(nlp_iter, 0);
    put(primal_status, 13);
    put(dual_status, 13);
    put(basis_status, 13);
    put(pobj, 0.0);
    put(dobj, 0.0);
    put(pinf, 0.0);
    put(dinf, 0.0);
    return 0;
  }
  if (s->primal_status == 12 && s->method == 0) return PMERR_INFO_NOT_AVAILABLE;
  put(method, s->method < 0 ? -1 : s->method - 1);
  put(elapsed, seconds);
  put(sim_iter, truncated(s->sim_iter));
  put(bar_iter, truncated(s->bar_iter));
  put(nlp_iter, truncated(s->nlp_iter));
  put(primal_status, s->primal_status);
  put(dual_status, s->dual_status);
  put(basis_status, s->basis_status);
  put(pobj, s->pobj);
  put(dobj, s->dobj);
  put(pinf, s->pinfeas);
  put(dinf, s->dinfeas);
  return 0;
}

int get_current_mip_solution_info(ModelRecord* model, int* status, double* objective,
                                  double* best_bound, double* sim_iter, double* bar_iter,
                                  double* nlp_iter, int* lp_count, int* branch_count,
                                  int* active_nodes, int* const further[4],
                                  int* const cuts[12]) {
  if (!model) return PMERR_NULL_POINTER;
  const MIPSolutionRecord* r = model->mipsol;
  if (model->status == 13 || !r) return PMERR_INFO_NOT_AVAILABLE;
  if (r->override_flag) {
    put(status, r->override_status);
    put(objective, r->offered_objective);
  } else {
    put(status, r->MIPstatus != 5 && r->solution_count >= 2 ? 5 : r->MIPstatus);
    put(objective, r->objective);
  }
  put(best_bound, r->best_bound);
  put(sim_iter, r->sim_iter);
  put(bar_iter, r->bar_iter);
  put(nlp_iter, r->nlp_iter);
  put(lp_count, r->lp_count);
  put(branch_count, r->branch_count);
  put(active_nodes, r->active_nodes);
  for (int k = 0; k < 4; ++k) put(further[k], r->further_counters[k]);
  for (int k = 0; k < 12; ++k) put(cuts[k], r->cut_counts[k]);
  return 0;
}

int calinfeas_mip_solution(ModelRecord* model, double* int_infeas, double* primal_infeas,
                           const double* point) {
  if (!int_infeas || !primal_infeas) return PMERR_NULL_POINTER;
  *int_infeas = 0.0;
  *primal_infeas = 0.0;
  if (!model || model->status == 13 || model->callback_in_progress < 0)
    return PMERR_INFO_NOT_AVAILABLE;
  const int n = model->n_vars, m = model->n_cons;
  const double* x = point;
  if (!x) {
    const MIPSolutionRecord* r = model->mipsol;
    if (!r || !r->primal || !(r->MIPstatus == 1 || r->MIPstatus == 2 || r->MIPstatus == 5))
      return PMERR_INFO_NOT_AVAILABLE;
    x = r->primal;
  }
  std::vector<double> slacks(static_cast<std::size_t>(m) + 1, 0.0);
  std::vector<double> xs(x, x + n);
  int error = 0;
  PMcalObjective(model, xs.data(), &error);

  double bound = 0.0, integrality = 0.0;
  for (int j = 0; j < n; ++j) {
    const double l = model->lower_bounds[j], u = model->upper_bounds[j];
    if (x[j] < l) bound = std::max(bound, l - x[j]);
    if (x[j] > u) bound = std::max(bound, x[j] - u);
    const char t = model->column_types ? model->column_types[j] : 'C';
    if ((t == 'B' || t == 'I') && std::fabs(x[j]) < 1e8)
      integrality = std::max(integrality, integrality_gap(x[j]));
  }
  *int_infeas = integrality;
  if (error) {
    *primal_infeas = 1e30;
    return 0;
  }
  // Slacks: right-hand side minus row activity.
  for (int j = 0; j < n; ++j) {
    const int start = model->column_starts[j];
    const int end = model->column_lengths ? start + model->column_lengths[j]
                                          : model->column_starts[j + 1];
    for (int p = start; p < end; ++p)
      slacks[static_cast<std::size_t>(model->row_indices[p])] += model->values[p] * x[j];
  }
  double rows = 0.0;
  for (int i = 0; i < m; ++i) {
    const double s = model->rhs[i] - slacks[static_cast<std::size_t>(i)];
    switch (model->row_senses[i]) {
      case 'E': rows = std::max(rows, std::fabs(s)); break;
      case 'L': rows = std::max(rows, -s); break;
      case 'G': rows = std::max(rows, s); break;
      default: break;
    }
  }
  *primal_infeas = std::max(bound, rows);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMgetSolutionInfo(pPMmodel pModel, int* pnMethod, int* pnElapsed,
                                        int* pnSimIter, int* pnBarIter, int* pnNlpIter,
                                        int* pnPrimStatus, int* pnDualStatus, int* pnBasStatus,
                                        double* pdPobj, double* pdDobj, double* pdPinf,
                                        double* pdDinf) {
  return pm::api_guard([&] {
    return pm::get_solution_info(pModel, pnMethod, pnElapsed, pnSimIter, pnBarIter, pnNlpIter,
                                 pnPrimStatus, pnDualStatus, pnBasStatus, pdPobj, pdDobj, pdPinf,
                                 pdDinf);
  });
}

extern "C" PM_API int PMgetCurrentMIPSolutionInfo(
    pPMmodel pModel, int* pnMIPstatus, double* pdMIPobj, double* pdBestBound, double* pdSpxIter,
    double* pdBarIter, double* pdNlpIter, int* pnLPcnt, int* pnBrnCnt, int* pnNumActive,
    int* pnCounter1, int* pnCounter2, int* pnCounter3, int* pnCounter4, int* pnContraCuts,
    int* pnObjCuts, int* pnGubCuts, int* pnLiftCuts, int* pnFlowCuts, int* pnGomoryCuts,
    int* pnGcdCuts, int* pnCliqueCuts, int* pnDisaggCuts, int* pnPlanLocCuts,
    int* pnLatticeCuts, int* pnCoefCuts) {
  int* const further[4] = {pnCounter1, pnCounter2, pnCounter3, pnCounter4};
  int* const cuts[12] = {pnContraCuts, pnObjCuts,    pnGubCuts,    pnLiftCuts,
                         pnFlowCuts,   pnGomoryCuts, pnGcdCuts,    pnCliqueCuts,
                         pnDisaggCuts, pnPlanLocCuts, pnLatticeCuts, pnCoefCuts};
  return pm::api_guard([&] {
    return pm::get_current_mip_solution_info(pModel, pnMIPstatus, pdMIPobj, pdBestBound,
                                             pdSpxIter, pdBarIter, pdNlpIter, pnLPcnt, pnBrnCnt,
                                             pnNumActive, further, cuts);
  });
}

extern "C" PM_API int PMcalinfeasMIPsolution(pPMmodel pModel, double* pdIntPfeas,
                                             double* pbConsPfeas, double* pdPrimalMipsol) {
  return pm::api_guard([&] {
    return pm::calinfeas_mip_solution(pModel, pdIntPfeas, pbConsPfeas, pdPrimalMipsol);
  });
}
