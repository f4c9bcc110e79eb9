// Extreme ray of an LP whose simplex solve ended on a basis: the entering
// variable of the checked unbounded verdict (else the first nonbasic
// variable the final basis still finds attractive), and the change of every
// variable per unit move of it (one FTRAN with the final basis; the slacks'
// changes b - a x from the rows themselves).
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "model/getters/basis_access.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/entry/verdict.h"
#include "simplex/record/glp.h"

namespace pm {

namespace {

int get_extreme_ray(ModelRecord* model, int* entering, double* col_ray, double* row_ray) {
  SolutionRecord* sol = model->sol;
  if (!sol || sol->model_status == 6 || sol->basis_status == 13 || sol->primal_status == 13 ||
      model->status == 13)
    return PMERR_INFO_NOT_AVAILABLE;
  const int n = model->n_vars, m = model->n_cons;
  if (n > 0 && !sol->primal) return PMERR_INFO_NOT_AVAILABLE;
  if (!sol->col_basis_status || (m > 0 && !sol->row_basis_status))
    return PMERR_INFO_NOT_AVAILABLE;
  if (col_ray)
    for (int j = 0; j < n; ++j) col_ray[j] = 0.0;
  if (row_ray)
    for (int i = 0; i < m; ++i) row_ray[i] = 0.0;
  double tol = 1e-7;
  if (int rc = PMgetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, &tol)) return rc;
  int sense = 1;
  if (int rc = PMgetModelIntParameter(model, PM_IPARAM_OBJSENSE, &sense)) return rc;
  const bool maximise = sense == -1;
  const int* cstat = sol->col_basis_status;
  const int* rstat = sol->row_basis_status;
  const double* d = sol->reduced_costs;
  const double* y = sol->dual;

  // The first attractive nonbasic variable: columns, then row slacks.
  int enter = -1, enter_row = -1;
  double delta = 1.0;
  for (int j = 0; j < n && enter < 0 && d; ++j) {
    const double dj = maximise ? -d[j] : d[j];
    if (cstat[j] == -1 && dj < -tol) enter = j, delta = 1.0;
    else if (cstat[j] == -2 && dj > tol) enter = j, delta = -1.0;
  }
  // A row's slack b - a x has reduced cost -y_r: an 'L' slack sits at its
  // lower bound 0 and pays to rise when y_r > 0, a 'G' slack sits at its
  // upper bound 0 and pays to fall when y_r < 0.
  for (int r = 0; r < m && enter < 0 && enter_row < 0 && y; ++r) {
    if (rstat[r] != -1) continue;
    const double yr = maximise ? -y[r] : y[r];
    const char t = model->row_senses[r];
    if (t == 'G' && yr < -tol) enter_row = r, delta = -1.0;
    else if (t != 'G' && t != 'E' && yr > tol) enter_row = r, delta = 1.0;
  }
  GLP* g = model->glp;
  // After an unbounded verdict the ray is the one the simplex checked: its
  // entering variable keeps every row and bound for all step lengths. The
  // first attractive variable of the rule above may be blocked.
  if (sol->model_status == 4 && g && g->raycol >= 0 && is_tran_ok(model)) {
    if (g->raycol < n) enter = g->raycol, enter_row = -1;
    else enter = -1, enter_row = g->raycol - n;
    delta = g->raydir;
  }
  if (enter < 0 && enter_row < 0) return PMERR_INTERNAL_ERROR;
  if (!is_tran_ok(model)) return PMERR_INFO_NOT_AVAILABLE;
  std::vector<double> cols, rows;
  if (!pmi_spx_ray_direction(g, model, enter >= 0 ? enter : n + enter_row, delta > 0 ? 1 : -1,
                             cols, rows))
    return PMERR_INFO_NOT_AVAILABLE;
  if (col_ray)
    for (int j = 0; j < n; ++j) col_ray[j] = cols[static_cast<size_t>(j)];
  if (row_ray)
    for (int i = 0; i < m; ++i) row_ray[i] = rows[static_cast<size_t>(i)];
  if (entering) *entering = enter >= 0 ? enter : -enter_row - 1;
  return 0;
}

}  // namespace

}  // namespace pm

extern "C" PM_API int PMgetExtremeRay(pPMmodel model, int* entering, double* col_ray,
                                      double* row_ray) {
  if (!model) return PMERR_NULL_POINTER;
  if (!entering && !col_ray && !row_ray) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_extreme_ray(model, entering, col_ray, row_ray); });
}
