// Final verdicts checked on the model as loaded. The work record's basis is
// refactorized when its factors carry updates; the point, the multipliers
// and the rays are recomputed with those factors in the model's own units
// (no scaling, no bound shift, no cost perturbation) and measured against
// the model's matrix, bounds, right-hand sides and costs:
// - optimal: primal violations (rows and bounds, relative to 1 + |bound|)
//   within the feasibility tolerance and dual violations (reduced costs and
//   row duals against the nonbasic statuses, relative to 1 + |cost|) within
//   the optimality tolerance;
// - infeasible: a Farkas combination y of the rows (the phase-1 multipliers
//   of the basic violations, else those of one violated basic row) whose
//   value y'b lies outside the range of y'(Ax + s) over the bound box by
//   more than the feasibility tolerance could explain;
// - unbounded: a direction from the entering variable of the verdict that
//   keeps every row and bound for all step lengths and lowers the cost.
// A verdict that fails is solved again from the same basis: unscaled first,
// then with tighter tolerances; when that fails too the solve ends as
// numerical trouble.
#include "simplex/entry/verdict.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "lu/lu_interface.h"
#include "model/getters/basis_access.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/exit_states.h"

namespace pm {

namespace {

constexpr double kInf = 1e30;
// Re-solves after a failed check: unscaled, then twice with tighter tolerances.
constexpr int kRetries = 3;
// Infeasible: single violated rows tried as certificates after the phase-1 combination.
constexpr int kRowCertificates = 20;
// Unbounded: attractive nonbasic variables tried when the verdict's own fails.
constexpr int kRayCandidates = 20;
// Ray components below this share of the largest one count as rounding.
constexpr double kRayNoise = 1e-9;

// The model's LP data as the checks read them.
struct Lp {
  int n = 0, m = 0, sense = 1;
  const ModelRecord* model = nullptr;
  double feastol = 1e-7, opttol = 1e-7;

  int begin(int j) const { return model->column_starts[j]; }
  int end(int j) const {
    return model->column_starts[j] + (model->column_lengths
                                          ? model->column_lengths[j]
                                          : model->column_starts[j + 1] - model->column_starts[j]);
  }
  double cost(int j) const { return model->objective ? sense * model->objective[j] : 0.0; }
  double lower(int j) const { return model->lower_bounds ? model->lower_bounds[j] : 0.0; }
  double upper(int j) const { return model->upper_bounds ? model->upper_bounds[j] : kInf; }
  double rhs(int i) const { return model->rhs ? model->rhs[i] : 0.0; }
  char type(int i) const { return model->row_senses ? model->row_senses[i] : 'L'; }
  // Bounds of the slack b - a x of row i.
  double slack_lower(int i) const {
    const char t = type(i);
    return t == 'L' || t == 'E' ? 0.0 : -kInf;
  }
  double slack_upper(int i) const {
    const char t = type(i);
    return t == 'G' || t == 'E' ? 0.0 : kInf;
  }
  double lower_of(int v) const { return v < n ? lower(v) : slack_lower(v - n); }
  double upper_of(int v) const { return v < n ? upper(v) : slack_upper(v - n); }
};

// Nonbasic status of variable v in the model's terms: -1 lower, -2 upper,
// -3 free, -4 fixed; the basis position when basic.
int model_status(const GLP* g, const Lp& lp, int v) {
  int s = g->cbas[v];
  if (s >= 0) return s;
  if (v < lp.n && g->flipped && g->flipped[v] && (s == -1 || s == -2)) s = s == -1 ? -2 : -1;
  if (v >= lp.n) {
    // Slack statuses follow the slack b - a x: an 'L' slack rests at 0 from
    // above, a 'G' slack at 0 from below.
    const char t = lp.type(v - lp.n);
    if (t == 'E') return -4;
    if (t == 'N') return -3;
    return t == 'G' ? -2 : -1;
  }
  return s;
}

// Value of nonbasic variable v in the model's units; false when it rests on
// an infinite bound.
bool nonbasic_value(const GLP* g, const Lp& lp, int v, double* value) {
  if (v >= lp.n) {
    *value = 0.0;
    return true;
  }
  const int s = model_status(g, lp, v);
  const double l = lp.lower(v), u = lp.upper(v);
  double x = 0.0;
  if (s == -1) x = l;
  else if (s == -2) x = u;
  else if (s == -4) x = l > -kInf ? l : u;
  *value = x;
  return std::fabs(x) < kInf;
}

bool setup(GLP* g, ModelRecord* model, Lp* lp) {
  if (!g || !model || !is_tran_ok(model)) return false;
  if (model->n_vars > 0 && !model->column_starts) return false;
  lp->model = model;
  lp->n = model->n_vars;
  lp->m = model->n_cons;
  lp->sense = g->sense < 0 ? -1 : 1;
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &lp->feastol);
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, &lp->opttol);
  return true;
}

// Basic point on the current factors: column values `x` (n) and slacks (m).
bool basic_point(GLP* g, const Lp& lp, std::vector<double>& x, std::vector<double>& slack) {
  const int n = lp.n, m = lp.m;
  x.assign(static_cast<size_t>(n), 0.0);
  slack.assign(static_cast<size_t>(m), 0.0);
  std::vector<double> v(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) v[static_cast<size_t>(i)] = lp.rhs(i);
  for (int j = 0; j < n; ++j) {
    if (g->cbas[j] >= 0) continue;
    double xj = 0.0;
    if (!nonbasic_value(g, lp, j, &xj)) return false;
    x[static_cast<size_t>(j)] = xj;
    if (xj == 0.0) continue;
    for (int k = lp.begin(j); k < lp.end(j); ++k)
      v[static_cast<size_t>(lp.model->row_indices[k])] -= lp.model->values[k] * xj;
  }
  if (!pmi_model_basis_solve(const_cast<ModelRecord*>(lp.model), v, false)) return false;
  for (int p = 0; p < m; ++p) {
    const int var = g->rbas[p];
    if (var < n) x[static_cast<size_t>(var)] = v[static_cast<size_t>(p)];
  }
  // Slacks from the rows themselves, so that the point's row violations are
  // the ones a user measures.
  std::vector<double> act(static_cast<size_t>(m), 0.0);
  for (int j = 0; j < n; ++j) {
    const double xj = x[static_cast<size_t>(j)];
    if (xj == 0.0) continue;
    for (int k = lp.begin(j); k < lp.end(j); ++k)
      act[static_cast<size_t>(lp.model->row_indices[k])] += lp.model->values[k] * xj;
  }
  for (int i = 0; i < m; ++i) slack[static_cast<size_t>(i)] = lp.rhs(i) - act[static_cast<size_t>(i)];
  return true;
}

// Violation of a value against its bounds, relative to 1 + |bound|; the
// sign tells the side (negative below the lower bound).
double bound_violation(double value, double l, double u) {
  if (l > -kInf && value < l) return -(l - value) / (1.0 + std::fabs(l));
  if (u < kInf && value > u) return (value - u) / (1.0 + std::fabs(u));
  return 0.0;
}

double primal_violation(const Lp& lp, const std::vector<double>& x, const std::vector<double>& slack) {
  double worst = 0.0;
  for (int j = 0; j < lp.n; ++j)
    worst = std::max(worst, std::fabs(bound_violation(x[static_cast<size_t>(j)], lp.lower(j), lp.upper(j))));
  for (int i = 0; i < lp.m; ++i) {
    // The slack's violation relative to 1 + |b|.
    const double s = slack[static_cast<size_t>(i)];
    double viol = 0.0;
    if (s < lp.slack_lower(i)) viol = lp.slack_lower(i) - s;
    if (s > lp.slack_upper(i)) viol = s - lp.slack_upper(i);
    worst = std::max(worst, viol / (1.0 + std::fabs(lp.rhs(i))));
  }
  return worst;
}

// Multipliers y (by row, minimization form) of the current basis.
bool multipliers(GLP* g, const Lp& lp, std::vector<double>& y) {
  y.assign(static_cast<size_t>(lp.m), 0.0);
  for (int p = 0; p < lp.m; ++p) {
    const int var = g->rbas[p];
    y[static_cast<size_t>(p)] = var < lp.n ? lp.cost(var) : 0.0;
  }
  return pmi_model_basis_solve(const_cast<ModelRecord*>(lp.model), y, true);
}

// Reduced cost of variable v (minimization form) against the multipliers y.
double reduced_cost(const Lp& lp, const std::vector<double>& y, int v) {
  if (v >= lp.n) return -y[static_cast<size_t>(v - lp.n)];
  double d = lp.cost(v);
  for (int k = lp.begin(v); k < lp.end(v); ++k)
    d -= lp.model->values[k] * y[static_cast<size_t>(lp.model->row_indices[k])];
  return d;
}

// How far nonbasic v pays to move (minimization form), relative to 1 + |cost|;
// 0 when its status keeps it from moving the paying way.
double dual_violation(const GLP* g, const Lp& lp, int v, double d) {
  double viol = 0.0;
  switch (model_status(g, lp, v)) {
    case -1: viol = lp.lower_of(v) > -kInf ? std::max(0.0, -d) : std::fabs(d); break;
    case -2: viol = lp.upper_of(v) < kInf ? std::max(0.0, d) : std::fabs(d); break;
    case -3: viol = std::fabs(d); break;
    default: break;
  }
  return viol / (1.0 + std::fabs(v < lp.n ? lp.cost(v) : 0.0));
}

bool check_optimal(GLP* g, const Lp& lp, VerdictCheck* out) {
  std::vector<double> x, slack, y;
  if (!basic_point(g, lp, x, slack) || !multipliers(g, lp, y)) return false;
  out->pinf = primal_violation(lp, x, slack);
  double worst = 0.0;
  for (int v = 0; v < lp.n + lp.m; ++v) {
    if (g->cbas[v] >= 0) continue;
    worst = std::max(worst, dual_violation(g, lp, v, reduced_cost(lp, y, v)));
  }
  out->dinf = worst;
  out->holds = out->pinf <= lp.feastol && out->dinf <= lp.opttol;
  return true;
}

// Gap of a Farkas combination y over what the tolerances allow: above 1
// proves that no point within the feasibility tolerance meets the rows.
double farkas_margin(const Lp& lp, const std::vector<double>& y) {
  double ymax = 0.0;
  for (double v : y) ymax = std::max(ymax, std::fabs(v));
  if (ymax == 0.0) return 0.0;
  const double ztol = lp.opttol * ymax;
  // y'b = sum_j z_j x_j + sum_i y_i s_i with z = A'y; hi and lo bound the
  // right side over the bound box.
  double yb = 0.0, hi = 0.0, lo = 0.0, allow = 0.0;
  bool hi_inf = false, lo_inf = false;
  auto range = [&](double coef, double l, double u) {
    if (coef == 0.0) return;
    const double top = coef > 0.0 ? u : l, bottom = coef > 0.0 ? l : u;
    const bool tiny = std::fabs(coef) <= ztol;
    if (std::fabs(top) >= kInf) {
      if (!tiny) hi_inf = true;
    } else {
      hi += coef * top;
      allow += std::fabs(coef) * (1.0 + std::fabs(top));
    }
    if (std::fabs(bottom) >= kInf) {
      if (!tiny) lo_inf = true;
    } else {
      lo += coef * bottom;
      allow += std::fabs(coef) * (1.0 + std::fabs(bottom));
    }
  };
  for (int i = 0; i < lp.m; ++i) {
    const double yi = y[static_cast<size_t>(i)];
    yb += yi * lp.rhs(i);
    allow += std::fabs(yi) * (1.0 + std::fabs(lp.rhs(i)));
    range(yi, lp.slack_lower(i), lp.slack_upper(i));
  }
  for (int j = 0; j < lp.n; ++j) {
    double z = 0.0;
    for (int k = lp.begin(j); k < lp.end(j); ++k)
      z += lp.model->values[k] * y[static_cast<size_t>(lp.model->row_indices[k])];
    range(z, lp.lower(j), lp.upper(j));
  }
  allow *= lp.feastol;
  double gap = 0.0;
  if (!hi_inf) gap = std::max(gap, yb - hi);
  if (!lo_inf) gap = std::max(gap, lo - yb);
  return allow > 0.0 ? gap / allow : (gap > 0.0 ? 2.0 : 0.0);
}

bool check_infeasible(GLP* g, const Lp& lp, VerdictCheck* out) {
  std::vector<double> x, slack;
  if (!basic_point(g, lp, x, slack)) return false;
  out->pinf = primal_violation(lp, x, slack);
  // Basic violations by position, with their side.
  std::vector<std::pair<double, int>> violated;
  std::vector<double> y(static_cast<size_t>(lp.m), 0.0);
  for (int p = 0; p < lp.m; ++p) {
    const int var = g->rbas[p];
    const double value = var < lp.n ? x[static_cast<size_t>(var)] : slack[static_cast<size_t>(var - lp.n)];
    const double viol = bound_violation(value, lp.lower_of(var), lp.upper_of(var));
    if (std::fabs(viol) <= lp.feastol) continue;
    y[static_cast<size_t>(p)] = viol < 0.0 ? -1.0 : 1.0;
    violated.emplace_back(-std::fabs(viol), p);
  }
  if (violated.empty()) return true;  // the point is feasible: the verdict fails
  ModelRecord* model = const_cast<ModelRecord*>(lp.model);
  if (!pmi_model_basis_solve(model, y, true)) return false;
  out->margin = farkas_margin(lp, y);
  std::sort(violated.begin(), violated.end());
  for (size_t k = 0; k < violated.size() && k < static_cast<size_t>(kRowCertificates) && out->margin <= 1.0; ++k) {
    std::fill(y.begin(), y.end(), 0.0);
    y[static_cast<size_t>(violated[k].second)] = 1.0;
    if (!pmi_model_basis_solve(model, y, true)) return false;
    out->margin = std::max(out->margin, farkas_margin(lp, y));
  }
  out->holds = out->margin > 1.0;
  return true;
}

// Cost decrease per unit of the ray (minimization form) when it is a ray of
// the model, else 0.
double ray_gain(const Lp& lp, const std::vector<double>& cols, const std::vector<double>& rows) {
  double scale = 0.0;
  for (double v : cols) scale = std::max(scale, std::fabs(v));
  for (double v : rows) scale = std::max(scale, std::fabs(v));
  if (scale == 0.0) return 0.0;
  const double tol = kRayNoise * scale;
  for (int j = 0; j < lp.n; ++j) {
    const double d = cols[static_cast<size_t>(j)];
    if ((lp.lower(j) > -kInf && d < -tol) || (lp.upper(j) < kInf && d > tol)) return 0.0;
  }
  for (int i = 0; i < lp.m; ++i) {
    const double d = rows[static_cast<size_t>(i)];
    if ((lp.slack_lower(i) > -kInf && d < -tol) || (lp.slack_upper(i) < kInf && d > tol)) return 0.0;
  }
  double cd = 0.0;
  for (int j = 0; j < lp.n; ++j) cd += lp.cost(j) * cols[static_cast<size_t>(j)];
  return -cd / scale;
}

// Directions in which nonbasic v may move (model terms), the paying one first.
int directions(const GLP* g, const Lp& lp, int v, double d, int dirs[2]) {
  switch (model_status(g, lp, v)) {
    case -1: dirs[0] = 1; return 1;
    case -2: dirs[0] = -1; return 1;
    case -3: dirs[0] = d <= 0.0 ? 1 : -1; dirs[1] = -dirs[0]; return 2;
    default: return 0;
  }
}

bool check_unbounded(GLP* g, ModelRecord* model, const Lp& lp, VerdictCheck* out) {
  std::vector<double> y, cols, rows;
  if (!multipliers(g, lp, y)) return false;
  // The verdict's own entering variable first, then the most attractive others.
  std::vector<std::pair<double, int>> cand;
  const int N = lp.n + lp.m;
  if (g->unbcol >= 0 && g->unbcol < N && g->cbas[g->unbcol] < 0) cand.emplace_back(-kInf, g->unbcol);
  std::vector<std::pair<double, int>> others;
  for (int v = 0; v < N; ++v) {
    if (g->cbas[v] >= 0 || v == g->unbcol) continue;
    const double viol = dual_violation(g, lp, v, reduced_cost(lp, y, v));
    if (viol > lp.opttol) others.emplace_back(-viol, v);
  }
  std::sort(others.begin(), others.end());
  for (size_t k = 0; k < others.size() && k < static_cast<size_t>(kRayCandidates); ++k) cand.push_back(others[k]);
  double best = 0.0;
  for (const auto& c : cand) {
    const int v = c.second;
    int dirs[2];
    const int nd = directions(g, lp, v, reduced_cost(lp, y, v), dirs);
    for (int k = 0; k < nd; ++k) {
      if (!pmi_spx_ray_direction(g, model, v, dirs[k], cols, rows)) return false;
      const double gain = ray_gain(lp, cols, rows);
      if (gain > best) {
        best = gain;
        out->raycol = v;
        out->raydir = dirs[k];
      }
    }
    if (best > lp.opttol) break;
  }
  out->margin = best;
  out->holds = best > lp.opttol;
  return true;
}

// Retry `attempt` after a failed check.
int solve_again(GLP* glp, int attempt) {
  if (attempt == 0 && glp->scale) return pmi_unscale_opt(glp, 1, 0);
  // Tighter working tolerances and a stricter pivot tolerance, then the
  // primal from the same basis.
  glp->reps0 = std::max(0.1 * glp->reps0, 1e-12);
  glp->reps = glp->reps0;
  glp->ceps0 = std::max(0.1 * glp->ceps0, 1e-12);
  glp->ceps = glp->ceps0;
  glp->ceps_min = std::min(glp->ceps_min, glp->ceps0);
  glp->pvteps0 = std::min(10.0 * glp->pvteps0, 1e-5);
  glp->pvteps = glp->pvteps0;
  glp->dual = 0;
  glp->xstat = XSTAT_CONT;
  pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
  const int rc = pmi_spx_ret2err(glp, psimplex(glp));
  if (rc) return rc;
  if (glp->xstat == XSTAT_SWITCH) return pmi_spx_switch_loop(glp);
  return 0;
}

}  // namespace

bool pmi_spx_ray_direction(GLP* glp, ModelRecord* model, int var, int dir,
                           std::vector<double>& cols, std::vector<double>& rows) {
  Lp lp;
  if (!setup(glp, model, &lp) || var < 0 || var >= lp.n + lp.m) return false;
  std::vector<double> w(static_cast<size_t>(lp.m), 0.0);
  if (var < lp.n) {
    for (int k = lp.begin(var); k < lp.end(var); ++k)
      w[static_cast<size_t>(model->row_indices[k])] += model->values[k];
  } else {
    w[static_cast<size_t>(var - lp.n)] = 1.0;
  }
  if (!pmi_model_basis_solve(model, w, false)) return false;
  cols.assign(static_cast<size_t>(lp.n), 0.0);
  for (int p = 0; p < lp.m; ++p) {
    const int b = glp->rbas[p];
    if (b < lp.n) cols[static_cast<size_t>(b)] = -dir * w[static_cast<size_t>(p)];
  }
  if (var < lp.n) cols[static_cast<size_t>(var)] = dir;
  // Slack changes from the rows themselves: every row keeps a x + s = b.
  rows.assign(static_cast<size_t>(lp.m), 0.0);
  for (int j = 0; j < lp.n; ++j) {
    const double d = cols[static_cast<size_t>(j)];
    if (d == 0.0) continue;
    for (int k = lp.begin(j); k < lp.end(j); ++k)
      rows[static_cast<size_t>(model->row_indices[k])] -= model->values[k] * d;
  }
  return true;
}

int pmi_spx_check_verdict(GLP* glp, ModelRecord* model, VerdictCheck* out) {
  *out = VerdictCheck{};
  if (!glp || !model) return 0;
  const int st = glp->xstat;
  if (st != XSTAT_OPT && st != XSTAT_INF && st != XSTAT_UNB) return 0;
  if (!model->glp || model->glp != glp) return 0;
  if (glp->m != model->n_cons || glp->n != model->n_vars || glp->presolved || glp->objrow) return 0;
  // Fresh factors of the final basis.
  if (glp->wfact != WFACT_NO || PMI_lu_eta_size(glp) > 0) {
    const int rc = PMI_lu_fact(glp);
    if (rc == 2) return PMERR_OUT_OF_MEMORY;
    if (rc != 0) {
      out->checked = 1;  // a singular final basis proves nothing
      return 0;
    }
    glp->wfact = WFACT_NO;
  }
  Lp lp;
  if (!setup(glp, model, &lp)) return 0;
  bool done = false;
  if (st == XSTAT_OPT) done = check_optimal(glp, lp, out);
  else if (st == XSTAT_INF) done = check_infeasible(glp, lp, out);
  else done = check_unbounded(glp, model, lp, out);
  out->checked = 1;
  if (!done) out->holds = 0;
  return 0;
}

int pmi_spx_settle_verdict(GLP* glp, ModelRecord* model) {
  if (!glp || !model) return 0;
  glp->raycol = -1;
  glp->raydir = 0;
  for (int attempt = 0;; ++attempt) {
    VerdictCheck check;
    if (int rc = pmi_spx_check_verdict(glp, model, &check)) return rc;
    if (glp->prtfg && check.checked)
      pmi_spx_log(glp, glp->prtfg,
                  "\nVerdict check: xstat=%d, pinf=%.3e, dinf=%.3e, margin=%.3e, %s", glp->xstat,
                  check.pinf, check.dinf, check.margin, check.holds ? "holds" : "fails");
    if (!check.checked || check.holds) {
      if (check.checked && glp->xstat == XSTAT_UNB) {
        glp->raycol = check.raycol;
        glp->raydir = check.raydir;
      }
      return 0;
    }
    if (attempt >= kRetries) break;
    if (int rc = solve_again(glp, attempt)) return rc;
  }
  const bool reopt = (glp->spxflags & 0x2) != 0;
  if (model->sol) model->sol->model_status = reopt ? 12 : 14;
  model->last_optim_error = PMERR_NUMERIC_INSTABILITY;
  if (glp->prtfg)
    pmi_spx_log(glp, 1, "\nWARNING: Simplex could not confirm its verdict (stat=%d); it will return numerical instability",
                glp->xstat);
  return PMERR_NUMERIC_INSTABILITY;
}

}  // namespace pm
