// Pool queries: getters, violations, slack bounds and the searches for
// violated inactive cuts and slack active cuts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "mip/cuts/cutpool.h"
#include "model/record/results.h"

namespace pm {

namespace {

constexpr int kClassNoSlackBound = 16;
constexpr int kClassExemptLength = 23;
constexpr double kLongCutScore = 0.0055625;

bool in_range(const cutpool* pool, int k) { return pool && k >= 0 && k < pool->ncuts; }

int entry_count(const cutpool* pool, int k) {
  return pool->cut_rows->adjlist[k + 1] - pool->cut_rows->adjlist[k];
}

// The pool of a model when it holds cuts with coefficients.
cutpool* usable_pool(ModelRecord* model) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || pool->ncuts <= 0 || !pool->cut_rows) return nullptr;
  return pool;
}

// The last LP's basis: known when the model has a solution record whose
// basis status is not 13.
struct BasisView {
  const SolutionRecord* sol = nullptr;
  int rows = 0;
  bool known() const { return sol != nullptr; }
  // Row m + k is basic (its slack basic); rows outside the record count as
  // basic.
  bool basic(int k) const {
    const int r = rows + k;
    if (!sol->row_basis_status || r >= sol->row_capacity) return true;
    return sol->row_basis_status[r] >= 0;
  }
};

BasisView basis_of(const ModelRecord* model) {
  BasisView v;
  if (model->sol && model->sol->basis_status != 13) v.sol = model->sol;
  v.rows = model->n_cons;
  return v;
}

// Folds the fixed columns of cut k into its right-hand side (cuts without
// the not-to-touch flag).
void fold_fixed(ModelRecord* model, cutpool* pool, int k, const double* lower,
                const double* upper) {
  const std::size_t s = static_cast<std::size_t>(k);
  if ((pool->cut_flags[s] & kCutFlagNoTouch) || !lower || !upper) return;
  lmat* rows = pool->cut_rows;
  for (int p = rows->adjlist[k]; p < rows->adjlist[k + 1]; ++p) {
    const int j = rows->subs[p];
    const double a = rows->vals[p];
    if (a == 0.0 || j < 0 || j >= model->n_vars || lower[j] != upper[j]) continue;
    pool->cut_rhs[s] -= a * lower[j];
    rows->vals[p] = 0.0;
    cuts_inserted(model) = 0;
  }
}

// d (positive: violated) and the largest counted |a_j| (from g0) of cut k at x.
void measure(const cutpool* pool, int k, const double* x, double g0, double* d, double* g) {
  const lmat* rows = pool->cut_rows;
  double r = 0.0, big = g0;
  for (int p = rows->adjlist[k]; p < rows->adjlist[k + 1]; ++p) {
    const double a = rows->vals[p];
    if (a == 0.0) continue;
    r += a * x[rows->subs[p]];
    big = std::max(big, std::fabs(a));
  }
  const std::size_t s = static_cast<std::size_t>(k);
  *d = pool->sense[s] == 'L' ? r - pool->cut_rhs[s] : pool->cut_rhs[s] - r;
  *g = big;
}

double violation_score(const cutpool* pool, int k, const double* x) {
  double d = 0.0, g = 0.0;
  measure(pool, k, x, 0.0, &d, &g);
  return d / std::max(g, 1.0);
}

double slack_score(const cutpool* pool, int k, const double* x) {
  double d = 0.0, g = 0.0;
  measure(pool, k, x, 1e-16, &d, &g);
  const double s = std::max(std::fabs(pool->cut_rhs[static_cast<std::size_t>(k)]), g);
  return s > 1.0 ? d / s : d;
}

bool skipped_by_searches(const cutpool* pool, int k) {
  const std::size_t s = static_cast<std::size_t>(k);
  return (pool->cut_flags[s] & (kCutFlagNoBasisTest | kCutFlagNoTouch)) != 0 ||
         pool->sense[s] == 'E';
}

// The slack bound of cut k over the box [l, u], without the 1e8 limit.
double box_slack(const cutpool* pool, int k, const double* lower, const double* upper) {
  const std::size_t s = static_cast<std::size_t>(k);
  const char sense = pool->sense[s];
  if (sense == 'E') return 0.0;
  if (sense != 'L' && sense != 'G') return 1e30;
  const double sigma = sense == 'L' ? 1.0 : -1.0;
  const lmat* rows = pool->cut_rows;
  double slack = sigma * pool->cut_rhs[s];
  for (int p = rows->adjlist[k]; p < rows->adjlist[k + 1]; ++p) {
    const double sa = sigma * rows->vals[p];
    const int j = rows->subs[p];
    if (sa > 0.0) {
      if (lower[j] <= -1e28) return 1e30;
      slack -= sa * lower[j];
    } else if (sa < 0.0) {
      if (upper[j] >= 1e28) return 1e30;
      slack -= sa * upper[j];
    }
  }
  return std::max(slack, 0.0);
}

}  // namespace

int PMgetCutsInfo(ModelRecord* model, int* count, signed char* states) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (count) *count = pool ? pool->ncuts : 0;
  if (pool && states && pool->ncuts > 0) std::memcpy(states, pool->state.data(), pool->ncuts);
  return 0;
}

int PMgetCut(ModelRecord* model, int k, signed char* state, unsigned char* flags,
             signed char* cut_class, char* sense, int* count, int* cols, double* coefs,
             double* rhs) {
  if (count) *count = 0;
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!in_range(pool, k)) return 0;
  const std::size_t s = static_cast<std::size_t>(k);
  if (rhs) *rhs = pool->cut_rhs[s];
  if (pool->cut_rows) {
    const lmat* rows = pool->cut_rows;
    const int p0 = rows->adjlist[k], n = rows->adjlist[k + 1] - p0;
    if (count) *count = n;
    if (cols && n > 0) std::memcpy(cols, rows->subs + p0, sizeof(int) * n);
    if (coefs && n > 0) std::memcpy(coefs, rows->vals + p0, sizeof(double) * n);
  }
  if (state) *state = pool->state[s];
  if (flags) *flags = pool->cut_flags[s];
  if (cut_class) *cut_class = pool->cut_class[s];
  if (sense) *sense = pool->sense[s];
  return 0;
}

int PMgetCutPrt(ModelRecord* model, int k, signed char* state, char* sense,
                signed char* cut_class, int* count, int** cols, double** coefs, double* rhs) {
  if (count) *count = 0;
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!in_range(pool, k) || !pool->cut_rows) return 0;
  const std::size_t s = static_cast<std::size_t>(k);
  lmat* rows = pool->cut_rows;
  const int p0 = rows->adjlist[k];
  if (count) *count = rows->adjlist[k + 1] - p0;
  if (cols) *cols = rows->subs + p0;
  if (coefs) *coefs = rows->vals + p0;
  if (rhs) *rhs = pool->cut_rhs[s];
  if (state) *state = pool->state[s];
  if (sense) *sense = pool->sense[s];
  if (cut_class) *cut_class = pool->cut_class[s];
  return 0;
}

void cp_get_cut(cutpool* pool, int k, int* count, int* cols, double* coefs, double* rhs,
                int* sign) {
  if (count) *count = 0;
  if (rhs) *rhs = 0.0;
  if (sign) *sign = 0;
  if (!in_range(pool, k) || !pool->cut_rows) return;
  const lmat* rows = pool->cut_rows;
  int n = 0;
  for (int p = rows->adjlist[k]; p < rows->adjlist[k + 1]; ++p) {
    if (rows->vals[p] == 0.0) continue;
    if (cols) cols[n] = rows->subs[p];
    if (coefs) coefs[n] = rows->vals[p];
    ++n;
  }
  if (count) *count = n;
  const std::size_t s = static_cast<std::size_t>(k);
  if (rhs) *rhs = pool->cut_rhs[s];
  if (sign) *sign = pool->sense[s] == 'G' ? -1 : (pool->sense[s] == 'L' ? 1 : 0);
}

int PMgetCutsConsType(ModelRecord* model, int n, const int* cuts, char* out) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !out) return 0;
  for (int i = 0; i < n; ++i)
    if (in_range(pool, cuts[i])) out[i] = pool->sense[static_cast<std::size_t>(cuts[i])];
  return 0;
}

int PMgetCutsRHS(ModelRecord* model, int n, const int* cuts, double* out) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !out) return 0;
  for (int i = 0; i < n; ++i)
    if (in_range(pool, cuts[i])) out[i] = pool->cut_rhs[static_cast<std::size_t>(cuts[i])];
  return 0;
}

int PMgetCutsViolation(ModelRecord* model, int n, const int* cuts, const double* x, double* out,
                       int scaled) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!cuts || !out) return 0;
  for (int i = 0; i < n; ++i) {
    out[i] = 0.0;
    if (!in_range(pool, cuts[i]) || !pool->cut_rows || !x) continue;
    double d = 0.0, g = 0.0;
    measure(pool, cuts[i], x, 0.0, &d, &g);
    const double v = std::max(d, 0.0);
    out[i] = scaled ? v / std::max(1e-8, g) : v;
  }
  return 0;
}

double cp_get_slack_bound(ModelRecord* model, int k) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  return in_range(pool, k) ? pool->slack_bound[static_cast<std::size_t>(k)] : 1e30;
}

void cp_set_slack_bound(ModelRecord* model, int k, double value) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!in_range(pool, k)) return;
  double& b = pool->slack_bound[static_cast<std::size_t>(k)];
  b = std::min(b, value);
}

double cp_get_cut_coef_max(ModelRecord* model, int k) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  return in_range(pool, k) ? pool->coef_max[static_cast<std::size_t>(k)] : 1.0;
}

void cp_cal_slack_bounds(ModelRecord* model, int first, const double* lower, const double* upper) {
  cutpool* pool = usable_pool(model);
  if (!pool || !lower || !upper) return;
  for (int k = std::max(first, 0); k < pool->ncuts; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    if (pool->cut_class[s] == kClassNoSlackBound) {
      pool->slack_bound[s] = 1e30;
      continue;
    }
    const char sense = pool->sense[s];
    if (sense == 'E') {
      pool->slack_bound[s] = 0.0;
    } else if (sense == 'L' || sense == 'G') {
      const double b = box_slack(pool, k, lower, upper);
      pool->slack_bound[s] = b >= 1e8 ? 1e30 : b;
    }
  }
}

double cp_cal_slack_bound(ModelRecord* model, int k, const double* lower, const double* upper) {
  cutpool* pool = usable_pool(model);
  if (!in_range(pool, k) || !lower || !upper) return 1e30;
  if (pool->cut_class[static_cast<std::size_t>(k)] == kClassNoSlackBound) return 1e30;
  return box_slack(pool, k, lower, upper);
}

int cp_check_for_vio_cuts(ModelRecord* model, const double* x, const double* lower,
                          const double* upper, int* list, int* count, int max_count,
                          int length_limit, double tol) {
  if (count) *count = 0;
  cutpool* pool = usable_pool(model);
  if (!pool || !x || !list || !count) return 0;
  for (int k = 0; k < pool->ncuts && *count < max_count; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    if (pool->state[s] != 0 || (pool->cut_flags[s] & kCutFlagNoBasisTest)) continue;
    fold_fixed(model, pool, k, lower, upper);
    const double v = violation_score(pool, k, x);
    const bool short_enough = length_limit < 0 || entry_count(pool, k) < length_limit;
    if ((v > tol && short_enough) || v > std::max(tol, kLongCutScore)) list[(*count)++] = k;
  }
  return *count > 0 ? 1 : 0;
}

int cp_check_for_inactive_cut(ModelRecord* model, const double* x, const double*,
                              const double*, int k, int force, double t1, double t2) {
  cutpool* pool = usable_pool(model);
  if (!in_range(pool, k) || !x) return 0;
  const std::size_t s = static_cast<std::size_t>(k);
  if (pool->state[s] <= 0 && force == 0) return 0;
  if (skipped_by_searches(pool, k)) return 0;
  const BasisView basis = basis_of(model);
  if (basis.known() && !basis.basic(k)) return 0;
  const double v = slack_score(pool, k, x);
  if (v < -std::min(t1, 1e-4)) return 1;
  return basis.known() && v <= -t2 ? 1 : 0;
}

int cp_check_for_inactive_cuts(ModelRecord* model, const double* x, const double* lower,
                               const double* upper, CutSlackRecord* records, int* count,
                               int max_count, int min_length, double tol) {
  if (count) *count = 0;
  cutpool* pool = usable_pool(model);
  if (!pool || !x || !records || !count) return 0;
  const BasisView basis = basis_of(model);
  for (int k = 0; k < pool->ncuts && *count < max_count; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    if (pool->state[s] <= 0) continue;
    const bool report_slack = (pool->cut_flags[s] & kCutFlagReportSlack) != 0;
    if (entry_count(pool, k) < min_length && !report_slack &&
        pool->cut_class[s] != kClassExemptLength)
      continue;
    if (skipped_by_searches(pool, k)) continue;
    if (basis.known() && !basis.basic(k)) continue;
    fold_fixed(model, pool, k, lower, upper);
    const double v = slack_score(pool, k, x);
    if (v < -std::min(tol, 1e-4) || (basis.known() && (v < -tol || report_slack)))
      records[(*count)++] = {k, std::fabs(v)};
  }
  return *count > 0 ? 1 : 0;
}

int cp_get_inactive_basis_cuts(ModelRecord* model, int* list, int* count, int max_count,
                               int min_length, int, const double* x, double tol) {
  if (count) *count = 0;
  cutpool* pool = usable_pool(model);
  if (!pool || !x || !list || !count) return 0;
  for (int k = 0; k < pool->ncuts && *count < max_count; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    if (pool->state[s] != 0 || entry_count(pool, k) < min_length) continue;
    if (!(pool->cut_flags[s] & kCutFlagBasisCandidate) || skipped_by_searches(pool, k)) continue;
    if (slack_score(pool, k, x) < -tol) list[(*count)++] = k;
  }
  return *count > 0 ? 1 : 0;
}

int cp_get_inactive_cuts(ModelRecord* model, int older, int* list, int* count, int max_count,
                         int min_length, int long_length, int, double tol, int min_age,
                         const double* x) {
  if (count) *count = 0;
  cutpool* pool = usable_pool(model);
  if (!pool || !x || !list || !count || pool->ncuts < older) return 0;
  const BasisView basis = basis_of(model);
  // Inactive cuts always count; active ones only with their row basic.
  auto considered = [&](int k) {
    if (skipped_by_searches(pool, k)) return false;
    if (pool->state[static_cast<std::size_t>(k)] == 0) return true;
    return basis.known() && basis.basic(k);
  };
  if (min_age >= 1 && older >= 1) {
    for (int k = 0; k < older && *count < max_count; ++k) {
      const std::size_t s = static_cast<std::size_t>(k);
      if (!considered(k)) continue;
      if (entry_count(pool, k) < min_length && pool->cut_class[s] != kClassExemptLength) continue;
      if (pool->age[s] <= min_age) continue;
      if (pool->state[s] != 0 || slack_score(pool, k, x) <= -tol) list[(*count)++] = k;
    }
  }
  for (int k = std::max(older, 0); k < pool->ncuts && *count < max_count; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    if (!considered(k)) continue;
    const int length = entry_count(pool, k);
    if (length < min_length) continue;
    if (pool->state[s] != 0 && (length > long_length || pool->cut_class[s] == kClassExemptLength)) {
      list[(*count)++] = k;
      continue;
    }
    if (slack_score(pool, k, x) < -tol) list[(*count)++] = k;
  }
  return *count > 0 ? 1 : 0;
}

int cp_get_inactive_cuts_cut_class(ModelRecord* model, int* list, int* count, int max_count,
                                   int mode, const double* x, int cut_class, double tol) {
  if (count) *count = 0;
  cutpool* pool = usable_pool(model);
  if (!pool || !x || !list || !count) return 0;
  const BasisView basis = basis_of(model);
  for (int k = 0; k < pool->ncuts && *count < max_count; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    if (pool->cut_class[s] != cut_class || skipped_by_searches(pool, k)) continue;
    const bool active = pool->state[s] != 0;
    const bool row_basic = basis.known() && basis.basic(k);
    if (active && !(mode > 1 || row_basic)) continue;
    if (!active && mode != 0) {
      list[(*count)++] = k;
      continue;
    }
    const double v = slack_score(pool, k, x);
    if (v <= -tol || (active && row_basic && v <= 1e-7)) list[(*count)++] = k;
  }
  return *count > 0 ? 1 : 0;
}

}  // namespace pm
