// Sensitivity ranges of an LP on its final optimal basis: right-hand sides,
// objective coefficients and active bounds. Each function fills the allowed
// decrease and the allowed increase; 1e30 stands for an unlimited move.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "mip/driver/bandb_pam.h"
#include "model/getters/basis_access.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/record/glp.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr double kInf = 1e30;
constexpr double kTiny = 1e-6;

enum class RangeKind { Constraint, Objective, Bound };

const char* opening_line(RangeKind kind) {
  switch (kind) {
    case RangeKind::Constraint: return "\nPerforming constraint range analysis\n";
    case RangeKind::Objective: return "\nPerforming objective range analysis\n";
    default: return "\nPerforming bound range analysis\n";
  }
}

const char* closing_format(RangeKind kind) {
  switch (kind) {
    case RangeKind::Constraint: return "Constraint range analysis %s (%d)\n";
    case RangeKind::Objective: return "Objective range analysis %s (%d)\n";
    default: return "Bound range analysis %s (%d)\n";
  }
}

double clean(double v) { return std::fabs(v) < kTiny ? 0.0 : v; }

// Everything one ranging call reads, in the model's terms.
struct RangeWork {
  ModelRecord* model = nullptr;
  int m = 0, n = 0;
  double tol = 1e-7;
  std::vector<int> head;  // variable at each basis position (n + i: slack of row i), or -1
  std::vector<double> w;  // m values
  const double* x = nullptr;
  const double* slack = nullptr;
  const double* dual = nullptr;
  const int* cstat = nullptr;
  const int* rstat = nullptr;

  double lower(int j) const { return model->lower_bounds ? model->lower_bounds[j] : 0.0; }
  double upper(int j) const { return model->upper_bounds ? model->upper_bounds[j] : kInf; }
  char sense(int i) const { return model->row_senses[i]; }

  // Dense column j of the matrix.
  void column(int j, std::vector<double>& v) const {
    std::fill(v.begin(), v.end(), 0.0);
    const int begin = model->column_starts[j];
    const int end = model->column_lengths ? begin + model->column_lengths[j]
                                          : model->column_starts[j + 1];
    for (int k = begin; k < end; ++k) v[static_cast<size_t>(model->row_indices[k])] += model->values[k];
  }
  double dot_column(int j, const std::vector<double>& rho) const {
    const int begin = model->column_starts[j];
    const int end = model->column_lengths ? begin + model->column_lengths[j]
                                          : model->column_starts[j + 1];
    double s = 0.0;
    for (int k = begin; k < end; ++k) s += rho[static_cast<size_t>(model->row_indices[k])] * model->values[k];
    return s;
  }
};

// Ratio test over the basic variables for the direction w = B^-1 v:
// lowering the item moves the basic values by +w, raising it by -w.
void ratio_scan(const RangeWork& rw, double* decrease, double* increase) {
  double D = *decrease, U = *increase;
  for (int k = 0; k < rw.m; ++k) {
    const double wk = rw.w[static_cast<size_t>(k)];
    if (std::fabs(wk) <= rw.tol) continue;
    const int v = rw.head[static_cast<size_t>(k)];
    if (v < 0) continue;
    double lo, up, value;
    if (v < rw.n) {
      lo = rw.lower(v);
      up = rw.upper(v);
      value = rw.x[v];
    } else {
      const int r = v - rw.n;
      const char t = rw.sense(r);
      if (t == 'E') {
        D = U = 0.0;
        continue;
      }
      lo = t == 'L' ? 0.0 : -kInf;
      up = t == 'G' ? 0.0 : kInf;
      value = rw.slack[r];
    }
    if (lo <= -kInf && up >= kInf) continue;
    const double a = std::fabs(wk);
    const double to_up = up >= kInf ? kInf : std::max(0.0, up - value) / a;
    const double to_lo = lo <= -kInf ? kInf : std::max(0.0, value - lo) / a;
    if (wk > 0) {
      D = std::min(D, to_up);
      U = std::min(U, to_lo);
    } else {
      D = std::min(D, to_lo);
      U = std::min(U, to_up);
    }
  }
  *decrease = D;
  *increase = U;
}

int constraint_range(RangeWork& rw, int i, double* decrease, double* increase) {
  std::vector<double> v(static_cast<size_t>(rw.m), 0.0);
  v[static_cast<size_t>(i)] = -1.0;
  const int rc = PMdoDenseFTRAN(rw.model, v.data(), rw.w.data());
  if (rc) return rc;
  *decrease = *increase = kInf;
  ratio_scan(rw, decrease, increase);
  return 0;
}

int bound_range(RangeWork& rw, int j, double* decrease, double* increase) {
  const double lo = rw.lower(j), up = rw.upper(j);
  const int s = rw.cstat[j];
  if (s >= 0 || s == -3) {
    *decrease = up >= kInf ? kInf : up - rw.x[j];
    *increase = lo <= -kInf ? kInf : rw.x[j] - lo;
    return 0;
  }
  if (s == -1) {
    *decrease = kInf;
    *increase = up >= kInf ? kInf : up - lo;
  } else if (s == -2 && lo > -kInf) {
    *decrease = up - lo;
    *increase = kInf;
  } else {
    *decrease = *increase = kInf;
  }
  std::vector<double> v(static_cast<size_t>(rw.m), 0.0);
  rw.column(j, v);
  const int rc = PMdoDenseFTRAN(rw.model, v.data(), rw.w.data());
  if (rc) return rc;
  ratio_scan(rw, decrease, increase);
  return 0;
}

int objective_range(RangeWork& rw, int j, int sign, const std::vector<double>& d,
                    double* decrease, double* increase) {
  const int s = rw.cstat[j];
  const bool maximise = sign < 0;
  if (s == -4) {
    *decrease = *increase = 0.0;
    return 0;
  }
  if (s < 0) {
    double g = s == -1 ? sign * d[static_cast<size_t>(j)] : -sign * d[static_cast<size_t>(j)];
    if (rw.lower(j) == rw.upper(j)) g = std::fabs(g);
    if ((maximise && s == -1) || (!maximise && s != -1)) {
      *increase = g;
      *decrease = kInf;
    } else {
      *decrease = g;
      *increase = kInf;
    }
    return 0;
  }
  // Row p of B^-1.
  const int p = s;
  std::vector<double> unit(static_cast<size_t>(rw.m), 0.0);
  unit[static_cast<size_t>(p)] = 1.0;
  std::vector<double> rho(static_cast<size_t>(rw.m), 0.0);
  const int rc = PMdoDenseBTRAN(rw.model, unit.data(), rho.data());
  if (rc) return rc;
  double up = kInf, lo = -kInf;
  bool any_nonbasic = false, zero = false;
  auto consider = [&](double e, double a) {
    if (a > rw.tol) up = std::min(up, e / a);
    else if (a < -rw.tol) lo = std::max(lo, e / a);
  };
  for (int k = 0; k < rw.n && !zero; ++k) {
    const int sk = rw.cstat[k];
    if (sk >= 0) continue;
    any_nonbasic = true;
    const double a0 = rw.dot_column(k, rho);
    if (sk == -4) {
      if (std::fabs(a0) >= rw.tol) zero = true;
      continue;
    }
    double e = sign * d[static_cast<size_t>(k)], a = a0;
    if (sk == -2 || (rw.lower(k) == rw.upper(k) && e < 0)) e = -e, a = -a;
    consider(e, a);
    if (lo > -kTiny && up < kTiny) break;
  }
  for (int r = 0; r < rw.m && !zero && !(lo > -kTiny && up < kTiny); ++r) {
    const int sr = rw.rstat[r];
    if (sr >= 0) continue;
    any_nonbasic = true;
    const double a0 = rho[static_cast<size_t>(r)];
    if (sr == -4) {
      if (std::fabs(a0) >= rw.tol) zero = true;
      continue;
    }
    if (rw.sense(r) == 'E') continue;
    double e = -sign * rw.dual[r], a = a0;
    if (rw.sense(r) == 'G' && sr == -1) e = -e, a = -a;
    consider(e, a);
  }
  if (zero) {
    *decrease = *increase = 0.0;
    return 0;
  }
  if (!any_nonbasic) up = kInf, lo = -kInf;
  if (up >= -1e-4 && up < 0.0) up = 0.0;
  double L = lo <= -kInf ? kInf : -lo;
  if (lo > 0.0 && lo <= 1e-4) L = 0.0;
  if (!maximise) {
    *increase = up;
    *decrease = L;
  } else {
    *increase = L;
    *decrease = up;
  }
  return 0;
}

// Makes sure the work record holds a factored optimal basis of the model,
// solving again by the primal simplex when it does not.
int ensure_basis(ModelRecord* model, RangeKind kind) {
  if (is_tran_ok(model)) return 0;
  int prelevel = 0, printlevel = 0;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &prelevel);
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &printlevel);
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, 0);
  int status = 0;
  const int rc = PMoptimize(model, 1, &status);
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, prelevel);
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, printlevel);
  const bool optimal = model->sol && model->sol->model_status == 2;
  const bool ok = optimal && (rc == 0 || (kind == RangeKind::Constraint && rc == 2019)) &&
                  is_tran_ok(model);
  if (!ok) {
    model->last_optim_error = PMERR_NUMERIC_INSTABILITY;
    return PMERR_NUMERIC_INSTABILITY;
  }
  if (kind == RangeKind::Constraint) model->last_optim_error = 0;
  return 0;
}

int linear_ranges(ModelRecord* model, RangeKind kind, int sign, double* decrease,
                  double* increase) {
  SolutionRecord* sol = model->sol;
  if (!sol || sol->model_status != 2 || sol->basis_status != 2) return PMERR_INFO_NOT_AVAILABLE;
  const int m = model->n_cons, n = model->n_vars;
  if (kind == RangeKind::Constraint && m == 0) return 0;
  if (int rc = ensure_basis(model, kind)) return rc;
  sol = model->sol;
  RangeWork rw;
  rw.model = model;
  rw.m = m;
  rw.n = n;
  if (model->bandb_pam && model->bandb_pam->feas_tol > 0.0) rw.tol = model->bandb_pam->feas_tol;
  rw.head.assign(static_cast<size_t>(m), -1);
  for (int p = 0; p < m; ++p) rw.head[static_cast<size_t>(p)] = model->glp->rbas[p];
  rw.w.assign(static_cast<size_t>(m), 0.0);
  rw.x = sol->primal;
  rw.slack = sol->slacks;
  rw.dual = sol->dual;
  rw.cstat = sol->col_basis_status;
  rw.rstat = sol->row_basis_status;
  if (!rw.x || !rw.cstat || (m > 0 && (!rw.slack || !rw.dual || !rw.rstat)))
    return PMERR_INFO_NOT_AVAILABLE;
  // The statuses of the record name the work record's positions.
  for (int j = 0; j < n; ++j)
    if (rw.cstat[j] >= 0 && (rw.cstat[j] >= m || rw.head[static_cast<size_t>(rw.cstat[j])] != j))
      return PMERR_INFO_NOT_AVAILABLE;

  std::vector<double> d;
  if (kind == RangeKind::Objective) {
    d.assign(static_cast<size_t>(n), 0.0);
    std::vector<double> y(rw.dual, rw.dual + m);
    for (int j = 0; j < n; ++j) d[static_cast<size_t>(j)] = model->objective[j] - rw.dot_column(j, y);
  }
  const int count = kind == RangeKind::Constraint ? m : n;
  for (int k = 0; k < count; ++k) {
    decrease[k] = increase[k] = 0.0;
    int rc = 0;
    switch (kind) {
      case RangeKind::Constraint: rc = constraint_range(rw, k, &decrease[k], &increase[k]); break;
      case RangeKind::Bound: rc = bound_range(rw, k, &decrease[k], &increase[k]); break;
      case RangeKind::Objective: rc = objective_range(rw, k, sign, d, &decrease[k], &increase[k]); break;
    }
    if (rc) return rc;
    decrease[k] = clean(decrease[k]);
    increase[k] = clean(increase[k]);
  }
  return 0;
}

int get_ranges(ModelRecord* model, RangeKind kind, double* decrease, double* increase) {
  int lp_level = 0, nlp_level = 0;
  if (!decrease || !increase) {
    PMlogmod(model, 1, closing_format(kind), "FAILED", PMERR_NULL_POINTER);
    return PMERR_NULL_POINTER;
  }
  if (int rc = PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &lp_level)) return rc;
  if (int rc = PMgetModelIntParameter(model, PM_IPARAM_NLP_PRINTLEVEL, &nlp_level)) return rc;
  const int level = std::max(lp_level, nlp_level);
  PMlogmod(model, level, "%s", opening_line(kind));
  int sign = 1;
  if (kind == RangeKind::Objective) {
    int sense = 1;
    if (int rc = PMgetModelIntParameter(model, PM_IPARAM_OBJSENSE, &sense)) return rc;
    sign = sense == -1 ? -1 : 1;
  }
  int rc;
  // Quadratic, cone and nonlinear models are ranged on a local linear
  // model (PMgetNLPRanges). That function ranges its temporary model through
  // these functions with the ranging mark at 2: they then take the linear
  // path, so the two never call each other again.
  const bool nested = model->splex_pam && model->splex_pam->rangemode == 2;
  int as_lp = 0;
  PMgetModelIntParameter(model, PM_IPARAM_NLP_SOLVE_AS_LP, &as_lp);
  const bool quadratic = model->qc_term_count > 0;
  const bool nonlinear = model->nlp_nonzeros > 0 || model->nlp_obj_count > 0;
  bool nlp_path = false;
  rc = 0;
  if (!nested && quadratic) {
    nlp_path = true;
  } else if (!nested && model->cone_member_count > 0) {
    if (nonlinear) nlp_path = true;
    else rc = PMERR_INFO_NOT_AVAILABLE;
  } else if (!nested && nonlinear && as_lp == 0) {
    nlp_path = true;
  }
  if (nlp_path && kind == RangeKind::Bound && model->presolved_model && model->splex_pam &&
      model->splex_pam->solver_iusol == 0) {
    nlp_path = false;
    rc = PMERR_INFO_NOT_AVAILABLE;
  }
  if (nlp_path) {
    double* pairs[6] = {};
    const int first = kind == RangeKind::Constraint ? 0 : kind == RangeKind::Objective ? 2 : 4;
    pairs[first] = decrease;
    pairs[first + 1] = increase;
    rc = PMgetNLPRanges(model, nullptr, pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5]);
  } else if (rc == 0) {
    // The ranging mark is up for the length of the call.
    const int kept_mark = model->splex_pam ? model->splex_pam->rangemode : 0;
    if (model->splex_pam && kept_mark == 0) model->splex_pam->rangemode = 1;
    rc = linear_ranges(model, kind, sign, decrease, increase);
    if (model->splex_pam) model->splex_pam->rangemode = kept_mark;
  }
  PMlogmod(model, level, closing_format(kind), rc ? "FAILED" : "SUCCEEDED", rc);
  return rc;
}

}  // namespace

}  // namespace pm

extern "C" PM_API int PMgetConstraintRanges(pPMmodel model, double* decrease, double* increase) {
  if (!model) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::get_ranges(model, pm::RangeKind::Constraint, decrease, increase);
  });
}

extern "C" PM_API int PMgetObjectiveRanges(pPMmodel model, double* decrease, double* increase) {
  if (!model) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::get_ranges(model, pm::RangeKind::Objective, decrease, increase);
  });
}

extern "C" PM_API int PMgetBoundRanges(pPMmodel model, double* decrease, double* increase) {
  if (!model) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::get_ranges(model, pm::RangeKind::Bound, decrease, increase);
  });
}
