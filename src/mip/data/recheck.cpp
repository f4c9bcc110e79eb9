// Recheck of column bounds derived from incrementally kept activity bounds:
// decides whether a derivation can be trusted (rows of combinatorial class,
// long rows with moderate data) and otherwise recomputes the deriving row
// (or the objective under its limits) without the column, replaces the
// derived bound by the recomputed one or withdraws it, and marks the row
// stale or clears its ill-conditioned mark by how far the two were apart.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "mip/data/tighten.h"

namespace pm {

namespace {

// Classes whose rows are trusted as they are; the second list only when
// the row's coefficients are integral.
constexpr int kTrustedClasses[] = {1, 3, 4, 6, 15, 22, 26, 28};
constexpr int kTrustedIfIntegral[] = {2, 25, 36};
constexpr double kModerate = 1e8;
constexpr int kRecomputeNearFixedBelow = 1000;  // terms: recompute near-fixings of shorter rows
constexpr int kRecomputeUnsafeBelow = 100;      // terms: recompute unsafe derivations of shorter rows
constexpr int kTrustLongRowsFrom = 50;          // entries: long moderate rows are trusted

bool in(const int* first, const int* last, int v) { return std::find(first, last, v) != last; }

struct Ctx {
  lpdata* lp;
  const double* lb;
  const double* ub;
  const double* rhs;
  const int* intmap;
  const int* int_lb;
  const int* int_ub;
  const int* mask;
  double objbound, cutoff;
  int j;
  double lbj, ubj;  // current bounds of j (+-1e30 when infinite)
  double tol;
};

// Current bounds of j, through the integer map when it has a position.
void column_bounds(const Ctx& c, double* l, double* u) {
  const int p = c.intmap ? c.intmap[c.j] : -1;
  if (p >= 0) {
    *l = c.int_lb[p] < kTightenIntLbInfinite ? -kInfBound : c.int_lb[p];
    *u = c.int_ub[p] > kTightenIntUbInfinite ? kInfBound : c.int_ub[p];
  } else {
    *l = c.lb ? c.lb[c.j] : 0.0;
    *u = c.ub ? c.ub[c.j] : kInfBound;
  }
}

// Coefficient of j in row r (first nonzero stored entry); false when none.
bool row_coefficient(const lpdata* lp, int r, int j, double* a) {
  const int* rows;
  const double* vals;
  int len;
  lpdata_column(lp, j, &rows, &vals, &len);
  for (int q = 0; q < len; ++q) {
    const int i = rows[q] < 0 ? ~rows[q] : rows[q];
    if (i == r && vals[q] != 0.0) {
      *a = vals[q];
      return true;
    }
  }
  return false;
}

// The recomputed view of a deriving row without column j.
struct View {
  int nterms = 0, nfin_min = 0, nfin_max = 0;
  double minres = 0, maxres = 0;
};

bool minimizing(const lpdata* lp) { return lp->obj_sign >= 0; }

// Steps 1-4 for row r: true when the derivation must be recomputed; a
// receives the coefficient.
bool needs_recompute(const Ctx& c, int r, double new_lb, double new_ub, bool lower_side,
                     int chk_lb, int chk_ub, double* a) {
  lpdata* lp = c.lp;
  bool ill;
  int K;
  double R_max, R_min;
  bool max_side, min_side;
  if (r == -1) {
    if (lp->obj_aux != 0) return false;
    ill = (lp->obj_status & kRowIllConditioned) != 0;
    const bool ordered = lower_side ? new_lb <= new_ub : new_ub >= new_lb;
    if (!ill && ordered) return false;
    *a = lpdata_cost(lp, c.j);
    K = lp->ncols;
    max_side = !minimizing(lp);
    min_side = minimizing(lp);
    R_max = lp->obj_maxres;
    R_min = lp->obj_minres;
  } else {
    ill = (lp->row_status[r] & kRowIllConditioned) != 0;
    const int len = lp->arow && r < lp->arow->nvec ? lp->arow->adjlist[r + 1] - lp->arow->adjlist[r] : 0;
    const bool moderate = (c.ubj <= kModerate || c.ubj >= kInfBound) &&
                          (c.lbj >= -kModerate || c.lbj <= -kInfBound) &&
                          std::fabs(c.rhs[r]) <= kModerate;
    if (!ill && len >= kTrustLongRowsFrom && new_lb <= new_ub && moderate) return false;
    const int cls = lp->row_class ? lp->row_class[r] : 0;
    if (in(std::begin(kTrustedClasses), std::end(kTrustedClasses), cls)) return false;
    if (in(std::begin(kTrustedIfIntegral), std::end(kTrustedIfIntegral), cls) &&
        (lp->row_status[r] & kRowIntegralCoefs))
      return false;
    if (!row_coefficient(lp, r, c.j, a)) return false;
    K = lp->row_nterms ? lp->row_nterms[r] : 0;
    const int sign = lp->row_sign[r];
    max_side = sign == kRowSignG || sign == kRowSignE;
    min_side = sign == kRowSignL || sign == kRowSignE;
    R_max = lp->row_maxres ? lp->row_maxres[r] : 0.0;
    R_min = lp->row_minres ? lp->row_minres[r] : 0.0;
  }
  // Safety: a huge term of j that cancels the residual it sits in.
  auto unsafe_side = [&](bool is_max, double R) {
    const bool uses_ub = is_max ? *a > 0 : *a < 0;
    if (uses_ub ? !chk_ub : !chk_lb) return false;
    const double t = *a * (uses_ub ? c.ubj : c.lbj);
    return std::fabs(t) > 1e8 && c.tol * t > std::fabs(R + t);
  };
  const bool unsafe = (max_side && unsafe_side(true, R_max)) || (min_side && unsafe_side(false, R_min));
  if (new_lb > new_ub + c.tol) return true;
  if (std::fabs(new_lb - new_ub) <= c.tol && K < kRecomputeNearFixedBelow) return true;
  return (unsafe || ill) && K < kRecomputeUnsafeBelow;
}

View recompute(const Ctx& c, int r) {
  lpdata* lp = c.lp;
  View v;
  if (r >= 0) {
    lpdata_setup_rowbounds_irow2(lp, c.rhs, c.lb, c.ub, c.intmap, c.int_lb, c.int_ub, r, c.mask,
                                 c.j, &v.nterms, &v.nfin_max, &v.nfin_min, &v.maxres, &v.minres);
    return v;
  }
  if (lp->obj_dense && lp->obj_nnz == 0)
    lpdata_setup_rowbounds_obj3(lp, c.lb, c.ub, lp->obj_dense, c.intmap, c.int_lb, c.int_ub,
                                c.mask, c.j, &v.nterms, &v.nfin_max, &v.nfin_min, &v.maxres,
                                &v.minres);
  else
    lpdata_setup_rowbounds_obj2(lp, c.lb, c.ub, c.intmap, c.int_lb, c.int_ub, c.mask, c.j,
                                &v.nterms, &v.nfin_max, &v.nfin_min, &v.maxres, &v.minres);
  // The objective's limits act as the right-hand sides of its two sides.
  const double k = lp->obj_const;
  if (minimizing(lp)) {
    if (c.cutoff < kInfBound) v.minres += c.cutoff - k; else --v.nfin_min;
    if (c.objbound > -kInfBound) v.maxres += c.objbound - k; else --v.nfin_max;
  } else {
    if (c.cutoff > -kInfBound) v.maxres += c.cutoff - k; else --v.nfin_max;
    if (c.objbound < kInfBound) v.minres += c.objbound - k; else --v.nfin_min;
  }
  return v;
}

// Candidates of the recomputed view: upper and lower, with validity.
void candidates(const View& v, double a, double* up, bool* up_ok, double* lo, bool* lo_ok) {
  if (a > 0) {
    *up = v.minres / a;
    *up_ok = v.nfin_min == v.nterms;
    *lo = v.maxres / a;
    *lo_ok = v.nfin_max == v.nterms;
  } else {
    *up = v.maxres / a;
    *up_ok = v.nfin_max == v.nterms;
    *lo = v.minres / a;
    *lo_ok = v.nfin_min == v.nterms;
  }
}

// Marks of the deriving row by how far the recomputed value moved.
void mark_row(lpdata* lp, int r, double moved) {
  if (moved < 1e-14) {
    if (r == -1) lp->obj_status &= ~kRowIllConditioned;
    else lp->row_status[r] &= ~kRowIllConditioned;
  }
  if (moved > 1e-9) {
    if (r == -1) lp->obj_status |= kRowStale;
    else lpdata_mark_stale(lp, r);
  }
}

}  // namespace

void recal_new_bounds(lpdata* lp, const double* lb, const double* ub, const double* rhs,
                      const int* intmap, const int* int_lb, const int* int_ub, const int* mask,
                      double L0, double U0, double objbound, double cutoff, int* has_lb,
                      int* has_ub, double* new_lb, double* new_ub, int j, int row_lb, int row_ub,
                      int chk_lb, int chk_ub) {
  Ctx c{lp, lb, ub, rhs, intmap, int_lb, int_ub, mask, objbound, cutoff, j, 0, 0,
        std::max(lp->zero_tol, 1e-10)};
  column_bounds(c, &c.lbj, &c.ubj);
  bool upper_settled = false;

  auto take_upper = [&](double v, int r) {
    if (!*has_ub) {
      *new_ub = U0;
    } else {
      mark_row(lp, r, std::fabs(v - *new_ub));
      if (v <= *new_ub || v < U0) {
        *new_ub = v;
      } else {
        *has_ub = 0;
        *new_ub = U0;
      }
    }
    upper_settled = true;
  };

  // Lower side.
  double a = 0.0;
  if (*has_lb && *new_lb > L0 && row_lb >= -1 &&
      needs_recompute(c, row_lb, *new_lb, *new_ub, true, chk_lb, chk_ub, &a)) {
    const View v = recompute(c, row_lb);
    double up, lo;
    bool up_ok, lo_ok;
    candidates(v, a, &up, &up_ok, &lo, &lo_ok);
    if (row_ub == row_lb) {
      if (up_ok) {
        take_upper(up, row_lb);
      } else {
        *has_ub = 0;
        *new_ub = U0;
        upper_settled = true;
      }
    } else if (up_ok && up < *new_ub) {
      take_upper(up, row_lb);
    }
    if (!lo_ok || !*has_lb) {
      *has_lb = 0;
      *new_lb = L0;
    } else {
      mark_row(lp, row_lb, std::fabs(lo - *new_lb));
      if (lo >= *new_lb || lo > L0) {
        *new_lb = lo;
      } else {
        *has_lb = 0;
        *new_lb = L0;
      }
    }
    if (row_ub == row_lb) return;
  }

  // Upper side.
  if (*has_ub && *new_ub < U0 && !upper_settled && row_ub >= -1 &&
      needs_recompute(c, row_ub, *new_lb, *new_ub, false, chk_lb, chk_ub, &a)) {
    const View v = recompute(c, row_ub);
    double up, lo;
    bool up_ok, lo_ok;
    candidates(v, a, &up, &up_ok, &lo, &lo_ok);
    if (up_ok) {
      take_upper(up, row_ub);
    } else {
      *has_ub = 0;
      *new_ub = U0;
    }
    if (lo_ok && *has_lb && lo > *new_lb) *new_lb = lo;
  }
}

}  // namespace pm
