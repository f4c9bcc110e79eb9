// Row activity bounds of an `lpdata` record: per row and for the objective,
// the term count, the counts of finite contributions to the minimum and the
// maximum activity, and the right-hand side minus the finite parts
// (residuals). Full and single-row setups compute them afresh; the update
// routines follow one bound change in time proportional to the column's
// length and mark a row stale (to be recomputed by its next reader) or
// ill-conditioned when the incremental value can no longer be trusted.
// n_stale_rows always equals the number of rows carrying the stale bit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "mip/data/lpdata.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {

namespace {

// A product a*beta with |beta| above this is rounded away from the residual
// by one unit in the last place in the row setups.
constexpr double kHugeBound = 1e15;
constexpr double kOneUlpUp = 1.0 + 0x1p-52;
// Objective updates since its last setup before it is marked stale.
constexpr int kObjUpdateLimit = 10000;
constexpr int kObjUpdateLimitDenseFrom = 40000;  // from this length the limit is obj_nnz / 4
// Integer-bound updates: classes whose rows only go stale on huge steps
// (1, 2, 3, 4, 6, 15, 22, 23, 26, 28), as a bit set over the class codes.
constexpr std::uint64_t kCombinatorialClasses =
    (1ull << 1) | (1ull << 2) | (1ull << 3) | (1ull << 4) | (1ull << 6) | (1ull << 15) |
    (1ull << 22) | (1ull << 23) | (1ull << 26) | (1ull << 28);

inline bool combinatorial_class(signed char cls) {
  return cls >= 0 && cls < 64 && ((kCombinatorialClasses >> cls) & 1u) != 0;
}

// Column bounds as the caller gives them: an integer map selects the 32-bit
// integer bounds of integer columns, the doubles serve the others.
struct Bounds {
  const double* lb;
  const double* ub;
  const int* intmap;
  const int* int_lb;
  const int* int_ub;

  // Lower and upper bound of column j with their finiteness.
  void get(int j, double* l, bool* lfin, double* u, bool* ufin) const {
    const int p = intmap ? intmap[j] : -1;
    if (p >= 0) {
      *lfin = int_lb[p] >= kRowBoundsIntLbFinite;
      *ufin = int_ub[p] <= kRowBoundsIntUbFinite;
      *l = int_lb[p];
      *u = int_ub[p];
    } else {
      *l = lb ? lb[j] : 0.0;
      *u = ub ? ub[j] : kInfBound;
      *lfin = *l > -kFiniteBound;
      *ufin = *u < kFiniteBound;
    }
  }
};

// Counters and residuals of one row being computed.
struct Tally {
  int nterms = 0;
  int nfin_min = 0;
  int nfin_max = 0;
  double minres = 0.0;
  double maxres = 0.0;
};

inline int decode(int s) { return s < 0 ? ~s : s; }

inline void subtract(double& residual, double a, double beta, bool huge_rule) {
  const double p = a * beta;
  if (huge_rule && std::fabs(beta) > kHugeBound)
    residual = std::fma(-p, kOneUlpUp, residual);
  else
    residual -= p;
}

// One term a*x_j: counts it and adds its finite contributions (lower bound,
// then upper bound).
inline void add_term(Tally& t, double a, double l, bool lfin, double u, bool ufin,
                     bool huge_rule) {
  ++t.nterms;
  if (lfin) {
    if (a > 0) {
      ++t.nfin_min;
      subtract(t.minres, a, l, huge_rule);
    } else {
      ++t.nfin_max;
      subtract(t.maxres, a, l, huge_rule);
    }
  }
  if (ufin) {
    if (a > 0) {
      ++t.nfin_max;
      subtract(t.maxres, a, u, huge_rule);
    } else {
      ++t.nfin_min;
      subtract(t.minres, a, u, huge_rule);
    }
  }
}

// The slack of an inequality: finite on one side only.
inline void add_slack(Tally& t, int sign) {
  if (sign == kRowSignL) {
    ++t.nterms;
    ++t.nfin_min;
  } else if (sign == kRowSignG) {
    ++t.nterms;
    ++t.nfin_max;
  }
}

// Row i from arow, without column `skip` (-1: none) and masked columns.
// Returns a_i,skip (0 when absent).
double tally_row(const lpdata* lp, int i, double b, const Bounds& bounds, const int* mask,
                 int skip, Tally& t) {
  t = Tally{};
  t.minres = t.maxres = b;
  add_slack(t, lp->row_sign[i]);
  double skipped = 0.0;
  const lmat* ar = lp->arow;
  if (!ar || i >= ar->nvec) return 0.0;
  for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
    const int j = decode(ar->subs[q]);
    const double a = ar->vals[q];
    if (j == skip) {
      if (skipped == 0.0) skipped = a;
      continue;
    }
    if (a == 0.0 || (mask && mask[j] < 0)) continue;
    double l, u;
    bool lfin, ufin;
    bounds.get(j, &l, &lfin, &u, &ufin);
    add_term(t, a, l, lfin, u, ufin, true);
  }
  return skipped;
}

// The objective without column `skip`, from the sparse row or dense costs.
void tally_objective(const lpdata* lp, const double* dense, const Bounds& bounds,
                     const int* mask, int skip, Tally& t) {
  t = Tally{};
  const double thr = lpdata_obj_threshold(lp);
  auto term = [&](int j, double c) {
    if (j == skip || std::fabs(c) <= thr || (mask && mask[j] < 0)) return;
    double l, u;
    bool lfin, ufin;
    bounds.get(j, &l, &lfin, &u, &ufin);
    add_term(t, c, l, lfin, u, ufin, false);
  };
  if (dense) {
    for (int j = 0; j < lp->ncols; ++j) term(j, dense[j]);
  } else {
    for (int q = 0; q < lp->obj_nnz; ++q) term(lp->obj_ind[q], lp->obj_val[q]);
  }
}

void store_row(lpdata* lp, int i, const Tally& t) {
  lp->row_nterms[i] = t.nterms;
  lp->row_nfin_min[i] = t.nfin_min;
  lp->row_nfin_max[i] = t.nfin_max;
  lp->row_minres[i] = t.minres;
  lp->row_maxres[i] = t.maxres;
}

void single_row_setup(lpdata* lp, int i, double b, const Bounds& bounds, const int* mask) {
  lp->row_nupdates[i] = 0;
  if (lp->row_status[i] & kRowStale) --lp->n_stale_rows;
  lp->row_status[i] &= ~(kRowStale | kRowIllConditioned);
  if (lp->row_flags && (lp->row_flags[i] & kRowFlagNonlinear)) lp->row_status[i] |= kRowNonlinear;
  Tally t;
  tally_row(lp, i, b, bounds, mask, -1, t);
  store_row(lp, i, t);
}

// Calls f(row, value) for every stored entry of column j (acol, else the
// model's column arrays).
template <class F>
inline void for_each_column_entry(const lpdata* lp, int j, F&& f) {
  const int* rows;
  const double* vals;
  int len;
  lpdata_column(lp, j, &rows, &vals, &len);
  for (int q = 0; q < len; ++q) f(decode(rows[q]), vals[q]);
}

// |p| integral within 1e-6 after truncation to 32 bits.
inline bool is_integral(double p) {
  const double shifted = p + 1e-6;
  if (!(shifted < 2147483648.0 && shifted > -2147483649.0)) return false;
  const double t = static_cast<double>(static_cast<std::int32_t>(shifted));
  return std::fabs(p - t) <= 1e-6;
}

inline int objective_update_limit(const lpdata* lp) {
  return lp->obj_nnz < kObjUpdateLimitDenseFrom ? kObjUpdateLimit : lp->obj_nnz / 4;
}

inline bool skipped_row(const lpdata* lp, int i) {
  return (lp->row_status[i] & (kRowStale | kRowDeleted)) || lp->row_sign[i] == kRowSignFree;
}

// Change of a contribution when a bound moves from `from` to `to`
// (finiteness given): counter change k and residual factor h.
inline void bound_change(bool from_fin, bool to_fin, double from, double to, int* k, double* h) {
  if (!from_fin && !to_fin) {
    *k = 0;
    *h = 0.0;
  } else if (!from_fin) {
    *k = 1;
    *h = -to;
  } else if (!to_fin) {
    *k = -1;
    *h = from;
  } else {
    *k = 0;
    *h = from - to;
  }
}

// Bulk staleness of a real bound change.
inline bool bulk_stale(bool from_fin, bool to_fin, double from, double to) {
  if (from_fin && !to_fin) return std::fabs(from) > 1e13;
  if (from_fin && to_fin) {
    const double x = std::fabs(from), y = std::fabs(to);
    if (x > 1e-10 && y > 1e-10) {
      const double big = std::max(x, y), small = std::min(x, y);
      return big > 1e13 * small || (big > 1e8 && big > 1e5 * small);
    }
  }
  return false;
}

// Shared body of the two real-bound updates. `upper` selects which side a
// positive coefficient feeds; `to_present` is the 1e30 test of the new bound
// and `to_usable` its 1e28 test (for the ill-conditioning and staleness
// checks); `from_usable` the 1e28 test of the old bound.
void update_real(lpdata* lp, int j, bool upper, double from, double to) {
  const bool from_fin = upper ? from < kFiniteBound : from > -kFiniteBound;
  const bool to_fin = upper ? to < kFiniteBound : to > -kFiniteBound;
  const bool to_present = upper ? to < kInfBound : to > -kInfBound;
  int k;
  double h;
  bound_change(from_fin, to_fin, from, to, &k, &h);
  const bool S = bulk_stale(from_fin, to_fin, from, to);
  for_each_column_entry(lp, j, [&](int i, double a) {
    if (a != 0.0 && S) {
      lpdata_mark_stale(lp, i);
      return;
    }
    if (a == 0.0 || skipped_row(lp, i)) return;
    const double d = a * h;
    if (to_present && ((h > 1000 && !is_integral(std::fabs(d))) || std::fabs(a) > 1e8))
      lp->row_status[i] |= kRowIllConditioned;
    // The side this entry feeds: for an upper bound a > 0 the maximum, for a
    // lower bound a > 0 the minimum.
    const bool to_max = upper ? a > 0 : a < 0;
    double& res = to_max ? lp->row_maxres[i] : lp->row_minres[i];
    int& fin = to_max ? lp->row_nfin_max[i] : lp->row_nfin_min[i];
    if (to_fin) {
      // The residual whose cancellation is watched: the minimum side for
      // a < 0 (upper) / a > 0 (lower), the maximum side otherwise.
      const bool watch_min = upper ? a < 0 : a > 0;
      const double watched = watch_min ? lp->row_minres[i] : lp->row_maxres[i];
      if ((from_fin && std::fabs(from - to) > 1e8 && std::fabs(a) > 0.001) ||
          (std::fabs(d) > 1e8 && std::fabs(h) <= 1e5 && std::fabs(watched) < 100 * std::fabs(d)))
        lpdata_mark_stale(lp, i);
    }
    ++lp->row_nupdates[i];
    const double r0 = std::fabs(res);
    fin += k;
    res += d;
    if (!(lp->row_status[i] & kRowStale)) {
      const double r1 = std::fabs(res);
      const double limit = 2e8 * std::max(1.0, std::min(r0, r1));
      if (std::fabs(d) > limit) lpdata_mark_stale(lp, i);
    }
  });

  // The objective.
  const double c = lpdata_cost(lp, j);
  if (std::fabs(c) <= lpdata_obj_threshold(lp)) return;
  const double dc = c * h;
  auto ill_test = [&] {
    if (to_present && ((h > 1000 && !is_integral(std::fabs(dc))) || std::fabs(c) > 1e8))
      lp->obj_status |= kRowIllConditioned;
  };
  if (upper) {
    if (S) lp->obj_status |= kRowStale;
    ill_test();
    ++lp->obj_nupdates;
    if (lp->obj_status & kRowStale) return;
    if (lp->obj_nupdates > objective_update_limit(lp)) {
      lp->obj_status |= kRowStale;
      return;
    }
  } else {
    ++lp->obj_nupdates;
    if (lp->obj_status & kRowStale) return;
    if (lp->obj_nupdates > objective_update_limit(lp) || S) {
      lp->obj_status |= kRowStale;
      ill_test();
      return;
    }
    ill_test();
  }
  const bool to_max = upper ? c > 0 : c < 0;
  double& res = to_max ? lp->obj_maxres : lp->obj_minres;
  int& fin = to_max ? lp->obj_nfin_max : lp->obj_nfin_min;
  if (to_fin && std::fabs(dc) > 1e6 && std::fabs(dc + res) < 1e-5 * std::fabs(dc))
    lp->obj_status |= kRowStale;
  fin += k;
  res += dc;
}

// Shared body of the two integer-bound updates.
void update_int(lpdata* lp, int j, bool upper, int from, int to) {
  auto finite = [upper](int v) {
    return upper ? v <= kRowBoundsIntUbFinite : v >= kRowBoundsIntLbFinite;
  };
  const bool from_fin = finite(from), to_fin = finite(to);
  if (!from_fin && !to_fin) return;
  int k;
  double h;
  bound_change(from_fin, to_fin, from, to, &k, &h);
  for_each_column_entry(lp, j, [&](int i, double a) {
    if (a == 0.0 || skipped_row(lp, i)) return;
    const double d = h * a;
    ++lp->row_nupdates[i];
    const bool combinatorial = lp->row_class && combinatorial_class(lp->row_class[i]);
    if (to_fin) {
      if (!combinatorial &&
          ((h > 1000 && !is_integral(std::fabs(d))) || std::fabs(a) > 1e8))
        lp->row_status[i] |= kRowIllConditioned;
      if (std::fabs(d) > 1e8) lpdata_mark_stale(lp, i);
    }
    const bool to_max = upper ? a > 0 : a < 0;
    if (to_max) {
      lp->row_nfin_max[i] += k;
      lp->row_maxres[i] += d;
    } else {
      lp->row_nfin_min[i] += k;
      lp->row_minres[i] += d;
    }
  });

  const double c = lpdata_cost(lp, j);
  if (std::fabs(c) <= lpdata_obj_threshold(lp) || (lp->obj_status & kRowStale)) return;
  const double dc = c * h;
  auto ill_test = [&] {
    if ((h > 1000 && !is_integral(std::fabs(dc))) || std::fabs(c) > 1e8)
      lp->obj_status |= kRowIllConditioned;
  };
  ++lp->obj_nupdates;
  if (lp->obj_nupdates > objective_update_limit(lp) && (!upper || lp->obj_nnz > 10)) {
    lp->obj_status |= kRowStale;
    if (to_fin) ill_test();
    return;
  }
  const bool to_max = upper ? c > 0 : c < 0;
  double& res = to_max ? lp->obj_maxres : lp->obj_minres;
  int& fin = to_max ? lp->obj_nfin_max : lp->obj_nfin_min;
  if (to_fin) {
    ill_test();
    if (std::fabs(dc) > 1e8 && std::fabs(dc + res) < 1e-5 * std::fabs(dc))
      lp->obj_status |= kRowStale;
  }
  fin += k;
  res += dc;
}

// Both full setups: rows start..m-1 from a column pass, then (when asked)
// the objective. `keep_other_bits` selects the second variant's handling of
// row_status.
void full_setup(lpdata* lp, int start, const double* rhs, const Bounds& bounds,
                bool keep_other_bits, bool with_objective) {
  const int m = lp->nrows;
  if (start < 0) start = 0;
  for (int i = start; i < m; ++i) {
    if (lp->row_status[i] & kRowStale) --lp->n_stale_rows;
    lp->row_nupdates[i] = 0;
    const bool nonlinear = lp->row_flags && (lp->row_flags[i] & kRowFlagNonlinear);
    if (keep_other_bits)
      lp->row_status[i] &= ~(kRowStale | kRowDeleted | kRowStatusBit8 | kRowNonlinear |
                             kRowIllConditioned);
    else
      lp->row_status[i] = 0;
    if (nonlinear) lp->row_status[i] |= kRowNonlinear;
    Tally t;
    t.minres = t.maxres = rhs[i];
    add_slack(t, lp->row_sign[i]);
    store_row(lp, i, t);
    lp->row_amax[i] = 0.0;
  }
  for (int j = 0; j < lp->ncols; ++j) {
    double l, u;
    bool lfin, ufin;
    bounds.get(j, &l, &lfin, &u, &ufin);
    for_each_column_entry(lp, j, [&](int i, double a) {
      if (i < start || i >= m || lp->row_sign[i] == kRowSignFree || a == 0.0) return;
      lp->row_amax[i] = std::max(lp->row_amax[i], std::fabs(a));
      ++lp->row_nterms[i];
      if (lfin) {
        if (a > 0) {
          ++lp->row_nfin_min[i];
          subtract(lp->row_minres[i], a, l, true);
        } else {
          ++lp->row_nfin_max[i];
          subtract(lp->row_maxres[i], a, l, true);
        }
      }
      if (ufin) {
        if (a > 0) {
          ++lp->row_nfin_max[i];
          subtract(lp->row_maxres[i], a, u, true);
        } else {
          ++lp->row_nfin_min[i];
          subtract(lp->row_minres[i], a, u, true);
        }
      }
    });
  }
  if (with_objective)
    lpdata_setup_rowbounds_obj(lp, bounds.lb, bounds.ub, bounds.intmap, bounds.int_lb,
                               bounds.int_ub, nullptr);
}

}  // namespace

void lpdata_mark_stale(lpdata* lp, int i) {
  if (!(lp->row_status[i] & kRowStale)) {
    lp->row_status[i] |= kRowStale;
    ++lp->n_stale_rows;
  }
}

int lpdata_setup_rowbounds(lpdata* lp, ModelRecord* model, double* work, int start,
                           const int* intmap, const int* int_lb, const int* int_ub) {
  const int n = lp->ncols, m = lp->nrows;
  double* lb = work;
  double* ub = work + n;
  double* rhs = work + 2 * n;
  if (PMgetLPData(model, nullptr, nullptr, nullptr, rhs, nullptr, nullptr, nullptr, nullptr,
                  nullptr, lb, ub) != 0) {
    for (int i = std::max(start, 0); i < m; ++i) store_row(lp, i, Tally{});
    return 0;
  }
  full_setup(lp, start, rhs, Bounds{lb, ub, intmap, int_lb, int_ub}, false, true);
  return 1;
}

int lpdata_setup_rowbounds2(lpdata* lp, ModelRecord* model, double* work, int start,
                            const double* lb, const double* ub, const int* intmap,
                            const int* int_lb, const int* int_ub) {
  if (PMgetLPData(model, nullptr, nullptr, nullptr, work, nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr) != 0) {
    for (int i = std::max(start, 0); i < lp->nrows; ++i) store_row(lp, i, Tally{});
    return 0;
  }
  full_setup(lp, start, work, Bounds{lb, ub, intmap, int_lb, int_ub}, true, start == 0);
  return 1;
}

void lpdata_setup_rowbounds_irow(lpdata* lp, const double* rhs, const double* lb,
                                 const double* ub, const int* intmap, const int* int_lb,
                                 const int* int_ub, int i, const int* mask) {
  single_row_setup(lp, i, rhs[i], Bounds{lb, ub, intmap, int_lb, int_ub}, mask);
}

void lpdata_setup_rowbounds_irow_prob(ModelRecord* model, lpdata* lp, const double* lb,
                                      const double* ub, const double* rhs, const int* intmap,
                                      const int* int_lb, const int* int_ub, int i) {
  const double b = rhs ? rhs[i] : (model && model->rhs ? model->rhs[i] : 0.0);
  single_row_setup(lp, i, b, Bounds{lb, ub, intmap, int_lb, int_ub}, nullptr);
}

void lpdata_setup_rowbounds_obj(lpdata* lp, const double* lb, const double* ub,
                                const int* intmap, const int* int_lb, const int* int_ub,
                                const int* mask) {
  lp->obj_status = lp->obj_nnonlin != 0 ? kRowNonlinear : 0;
  lp->obj_nupdates = 0;
  Tally t;
  tally_objective(lp, mask && lp->obj_dense ? lp->obj_dense : nullptr,
                  Bounds{lb, ub, intmap, int_lb, int_ub}, mask, -1, t);
  lp->obj_nterms = t.nterms;
  lp->obj_nfin_min = t.nfin_min;
  lp->obj_nfin_max = t.nfin_max;
  lp->obj_minres = t.minres;
  lp->obj_maxres = t.maxres;
}

double lpdata_setup_rowbounds_irow2(const lpdata* lp, const double* rhs, const double* lb,
                                    const double* ub, const int* intmap, const int* int_lb,
                                    const int* int_ub, int i, const int* mask, int k,
                                    int* nterms, int* nfin_max, int* nfin_min, double* maxres,
                                    double* minres) {
  Tally t;
  const double a = tally_row(lp, i, rhs[i], Bounds{lb, ub, intmap, int_lb, int_ub}, mask, k, t);
  *nterms = t.nterms;
  *nfin_max = t.nfin_max;
  *nfin_min = t.nfin_min;
  *maxres = t.maxres;
  *minres = t.minres;
  return a;
}

void lpdata_setup_rowbounds_obj2(const lpdata* lp, const double* lb, const double* ub,
                                 const int* intmap, const int* int_lb, const int* int_ub,
                                 const int* mask, int k, int* nterms, int* nfin_max,
                                 int* nfin_min, double* maxres, double* minres) {
  Tally t;
  tally_objective(lp, nullptr, Bounds{lb, ub, intmap, int_lb, int_ub}, mask, k, t);
  *nterms = t.nterms;
  *nfin_max = t.nfin_max;
  *nfin_min = t.nfin_min;
  *maxres = t.maxres;
  *minres = t.minres;
}

void lpdata_setup_rowbounds_obj3(const lpdata* lp, const double* lb, const double* ub,
                                 const double* costs, const int* intmap, const int* int_lb,
                                 const int* int_ub, const int* mask, int k, int* nterms,
                                 int* nfin_max, int* nfin_min, double* maxres, double* minres) {
  Tally t;
  tally_objective(lp, costs, Bounds{lb, ub, intmap, int_lb, int_ub}, mask, k, t);
  *nterms = t.nterms;
  *nfin_max = t.nfin_max;
  *nfin_min = t.nfin_min;
  *maxres = t.maxres;
  *minres = t.minres;
}

void lpdata_cal_rowbounds_row(const lpdata*, int sign, int len, const int* cols,
                              const double* vals, int* nterms, int* nfin_min, int* nfin_max,
                              double rhs, double* maxres, double* minres, const double* lb,
                              const double* ub, const int* intmap, const int* int_lb,
                              const int* int_ub) {
  const Bounds bounds{lb, ub, intmap, int_lb, int_ub};
  Tally t;
  t.minres = t.maxres = rhs;
  add_slack(t, sign);
  for (int q = 0; q < len; ++q) {
    const double a = vals[q];
    if (a == 0.0) continue;
    const int j = decode(cols[q]);
    double l, u;
    bool lfin, ufin;
    bounds.get(j, &l, &lfin, &u, &ufin);
    add_term(t, a, l, lfin, u, ufin, false);
  }
  *nterms = t.nterms;
  *nfin_min = t.nfin_min;
  *nfin_max = t.nfin_max;
  *maxres = t.maxres;
  *minres = t.minres;
}

void lpdata_update_row_lp_ubound(lpdata* lp, int j, double old_ub, double new_ub) {
  update_real(lp, j, true, old_ub, new_ub);
}

void lpdata_update_row_lp_lbound(lpdata* lp, int j, double old_lb, double new_lb) {
  update_real(lp, j, false, old_lb, new_lb);
}

void lpdata_update_row_ubound(lpdata* lp, int j, int old_ub, int new_ub) {
  update_int(lp, j, true, old_ub, new_ub);
}

void lpdata_update_row_lbound(lpdata* lp, int j, int old_lb, int new_lb) {
  update_int(lp, j, false, old_lb, new_lb);
}

int lpdata_test_infeas_rows(lpdata* lp, int* marks, double tol) {
  for (int i = 0; i < lp->nrows; ++i) {
    if (marks) marks[i] = 0;
    int& status = lp->row_status[i];
    const int sign = lp->row_sign[i];
    if (sign == kRowSignFree || (status & kRowDeleted)) {
      status |= kRowDeleted;
      if (marks) marks[i] = 1;
      continue;
    }
    if (status & (kRowStale | kRowDeleted | kRowNonlinear)) continue;
    const int N = lp->row_nterms[i], Nmin = lp->row_nfin_min[i], Nmax = lp->row_nfin_max[i];
    const double g = lp->row_minres[i], l = lp->row_maxres[i];
    bool infeasible = false;
    if (sign == kRowSignE) {
      infeasible = Nmin == N && Nmax == N && (g < l - tol || g < -tol || l > tol);
    } else if (sign == kRowSignL) {
      if (g >= l - tol) {
        infeasible = Nmin == N && g < -tol;
      } else if (Nmin == N) {
        if (Nmin - 1 == Nmax || g < -tol) infeasible = true;
        else continue;
      }
      if (!infeasible && marks && N - 1 == Nmax && l > tol) marks[i] = 1;
    } else if (sign == kRowSignG) {
      if (g >= l - tol) {
        if (Nmax == N && l > tol) infeasible = true;
        else if (N - 1 == Nmin && marks && g < -tol) marks[i] = 1;
      } else if (N - 1 == Nmin) {
        if (Nmax == N) infeasible = true;
        else if (marks && g < -tol) marks[i] = 1;
      } else {
        infeasible = Nmax == N && l > tol;
      }
    }
    if (infeasible) return ~i;
  }
  return 0;
}

void lpdata_set_rmax(lpdata* lp, double* out, const int* intmap) {
  lp->rmax_val = 1.0;
  lp->rmax_row = -1;
  const lmat* ar = lp->arow;
  if (!ar) return;
  for (int i = 0; i < ar->nvec; ++i) {
    double big_int = 0.0, amax = 0.0, amin = 1e30;
    for (int q = ar->adjlist[i]; q < ar->adjlist[i + 1]; ++q) {
      const double a = std::fabs(ar->vals[q]);
      const int j = decode(ar->subs[q]);
      if (a != 0.0 && (!intmap || intmap[j] >= 0)) big_int = std::max(big_int, a);
      amax = std::max(amax, a);
      amin = std::min(amin, a);
    }
    if (out) out[i] = big_int;
    if (amin != 0.0) {
      const double range = amax / amin;
      if (range > lp->rmax_val) {
        lp->rmax_val = range;
        lp->rmax_row = i;
      }
    }
  }
}

}  // namespace pm
