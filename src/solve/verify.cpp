// Optimality verification of a stored LP solution: primal and dual residuals,
// the objective gap and complementary slackness, reported through the log.
#include <algorithm>
#include <cmath>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/optimize.h"

namespace pm {

int PMverifyOptimality(ModelRecord* model) {
  if (!model || !model->sol) return PMERR_NULL_POINTER;
  const SolutionRecord* s = model->sol;
  int flag = 0;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &flag);
  const int ps = s->primal_status;
  if (ps != kStatusOptimal && ps != kStatusBasicOptimal && ps != kStatusFeasible) {
    PMlogmod(model, flag, "\nsolution status=%d\n", ps);
    return PMERR_INFO_NOT_AVAILABLE;
  }
  if (s->model_status != kStatusBasicOptimal) return PMERR_INFO_NOT_AVAILABLE;

  const int m = model->n_cons, n = model->n_vars;
  const double inf = 1e30;
  const double* x = s->primal;
  const double* y = s->dual;
  const double* slack = s->slacks;
  const double* d = s->reduced_costs;
  std::vector<double> work;
  try {
    work.assign(static_cast<size_t>(std::max(m, n)) + 1, 0.0);
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }

  auto column = [&](int j, int* b, int* e) {
    *b = model->column_starts[j];
    *e = *b + (model->column_lengths ? model->column_lengths[j]
                                     : model->column_starts[j + 1] - model->column_starts[j]);
  };

  // Primal error.
  double primal = 0.0;
  std::fill(work.begin(), work.end(), 0.0);
  for (int j = 0; j < n; ++j) {
    int b, e;
    column(j, &b, &e);
    for (int k = b; k < e; ++k) work[static_cast<size_t>(model->row_indices[k])] += model->values[k] * x[j];
    const double l = model->lower_bounds[j], u = model->upper_bounds[j];
    if (x[j] < l) primal += (l - x[j]) * (l - x[j]);
    if (x[j] > u) primal += (u - x[j]) * (u - x[j]);
  }
  for (int i = 0; i < m; ++i) {
    double& r = work[static_cast<size_t>(i)];
    const char t = model->row_senses[i];
    if (t != 'E') {
      if ((t == 'L' && slack[i] < 0) || (t == 'G' && slack[i] > 0)) primal += slack[i] * slack[i];
      r += slack[i];
    }
    const double diff = model->rhs[i] - r;
    if (std::fabs(diff) > 1e-12) primal += diff * diff;
  }

  // Dual error.
  double dual = 0.0;
  for (int j = 0; j < n; ++j) {
    int b, e;
    column(j, &b, &e);
    double aty = 0.0;
    for (int k = b; k < e; ++k) aty += model->values[k] * y[model->row_indices[k]];
    const double res = model->objective[j] - (aty + d[j]);
    work[static_cast<size_t>(j)] = res;
    dual += res * res;
  }
  for (int i = 0; i < m; ++i) {
    const char t = model->row_senses[i];
    if ((t == 'L' && y[i] > 0) || (t == 'G' && y[i] < 0)) dual += y[i] * y[i];
  }

  // Objectives.
  double pobj = 0.0, dobj = 0.0;
  for (int j = 0; j < n; ++j) pobj += model->objective[j] * x[j];
  for (int i = 0; i < m; ++i) dobj += model->rhs[i] * y[i];
  for (int j = 0; j < n; ++j) {
    const double l = model->lower_bounds[j], u = model->upper_bounds[j];
    if (l != 0.0 && l > -inf && d[j] > 0) dobj += l * d[j];
    if (u != 0.0 && u < inf && d[j] < 0) dobj += u * d[j];
  }
  const double gap = std::fabs(pobj - dobj) / (std::max(std::fabs(pobj), std::fabs(dobj)) + 1.0);
  const double perr = std::sqrt(primal), derr = std::sqrt(dual);
  if (perr > 1e-8 || derr > 1e-8 || gap > 1e-8) {
    PMlogmod(model, flag, "\nPerror=%e  Derror=%e  OPTerror=%e\n", perr, derr, gap);
    PMlogmod(model, flag, "\nWARNING: Dobj=%e  Pobj=%e\n", dobj, pobj);
  }

  // Complementarity.
  double pc = 0.0, dc = 0.0;
  for (int j = 0; j < n; ++j) {
    const double l = model->lower_bounds[j], u = model->upper_bounds[j];
    if (std::fabs(x[j] - l) > 1e-13 && std::fabs(x[j] - u) > 1e-13) {
      const double term = std::fabs(d[j]) * std::fabs(x[j]);
      if (term > 1e-14) pc += term;
    }
  }
  for (int i = 0; i < m; ++i) dc += std::fabs(y[i]) * std::fabs(slack[i]);
  if (dc > 1e-8 || pc > 1e-8) PMlogmod(model, flag, "\nDC=%e  PC=%e\n", dc, pc);
  return 0;
}

}  // namespace pm
