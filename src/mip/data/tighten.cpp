// Implied-bound tightening (see tighten.h): one search per column over the
// objective (under its limits) and the column's rows, the recheck of what
// it found, and the continuous and integer sweeps that write the results,
// each write followed at once by the row activity update so that later
// columns of the same sweep already see it.
#include "mip/data/tighten.h"

#include <algorithm>
#include <cmath>

#include "mip/data/ipdata.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {

namespace {

constexpr double kCandidateCap = 1e8;       // first bounds never start at or beyond this
constexpr double kRelaxBeyond = 1e16;       // relax mode: bounds beyond this become infinite
constexpr double kRoundingEpsFloor = 1e-4;  // integer rounding tolerance floor
constexpr int kNoRow = -2;                  // no deriving row (the objective is -1)
// The integer sweep drops a rounded lower bound below kTightenIntLbInfinite
// and a rounded upper bound at or above this.
constexpr double kSweepUpperTooLarge = 2147483646.0;

// What the search found for one column.
struct Found {
  double new_lb = -kInfBound;
  double new_ub = kInfBound;
  int has_lb = 0, has_ub = 0;
  int row_lb = kNoRow, row_ub = kNoRow;
};

// The search's inputs shared by all columns of a sweep.
struct Search {
  lpdata* lp;
  const double* lb;
  const double* ub;
  const double* rhs;
  const int* intmap;
  const int* int_lb;
  const int* int_ub;
  const int* colstatus;
  int use_obj;
  double objbound, cutoff;
  bool integer;    // integer variant: no comparison with the current bound
  double obj_tol;  // |c_j| above this lets the objective act as a row
};

bool objective_usable(const lpdata* lp) {
  return lp->obj_nnonlin == 0 || (lp->nl_param != 0 && lp->n_qc_terms != 0);
}

// Offers the candidates of one source (coefficient a, view with j's share
// removed) to the running best bounds.
void offer(const Search& s, double lbj, double ubj, int row, double a, int nterms, int nfin_min,
           int nfin_max, double minres, double maxres, Found& f) {
  const int k = nterms - 1;
  double up = 0, lo = 0;
  bool up_ok, lo_ok;
  if (a > 0) {
    up_ok = nfin_min == k;
    lo_ok = nfin_max == k;
    if (up_ok) up = minres / a;
    if (lo_ok) lo = maxres / a;
  } else {
    up_ok = nfin_max == k;
    lo_ok = nfin_min == k;
    if (up_ok) up = maxres / a;
    if (lo_ok) lo = minres / a;
  }
  auto sized = [&](double v) {
    if (row >= 0 && !(std::fabs(s.rhs[row]) < 1e8 * std::max(1.0, std::fabs(v)))) return false;
    return v == 0 || std::fabs(a) >= 1e-6 || std::fabs(a * v) >= 1e-6;
  };
  if (up_ok && (s.integer || up < ubj) &&
      (f.has_ub ? up < f.new_ub : up < kCandidateCap) && sized(up)) {
    f.new_ub = up;
    f.has_ub = 1;
    f.row_ub = row;
  }
  if (lo_ok && (s.integer || lo > lbj) &&
      (f.has_lb ? lo > f.new_lb : lo > -kCandidateCap) && sized(lo)) {
    f.new_lb = lo;
    f.has_lb = 1;
    f.row_lb = row;
  }
}

// Removes j's own contribution (bounds lbj, ubj, finite as the activity
// bounds counted them) from a view.
void take_out(double a, double lbj, bool lfin, double ubj, bool ufin, int* nfin_min,
              int* nfin_max, double* minres, double* maxres) {
  if (lfin) {
    if (a > 0) {
      *minres += a * lbj;
      --*nfin_min;
    } else {
      *maxres += a * lbj;
      --*nfin_max;
    }
  }
  if (ufin) {
    if (a > 0) {
      *maxres += a * ubj;
      --*nfin_max;
    } else {
      *minres += a * ubj;
      --*nfin_min;
    }
  }
}

// The implied-bound search for column j with current bounds [lbj, ubj],
// followed by the recheck.
Found search_column(const Search& s, int j, double lbj, double ubj) {
  lpdata* lp = s.lp;
  Found f;
  f.new_lb = lbj;
  f.new_ub = ubj;
  // Finiteness as the activity bounds counted j's bounds.
  bool lfin = lbj > -kFiniteBound, ufin = ubj < kFiniteBound;
  if (const int p = s.intmap ? s.intmap[j] : -1; p >= 0) {
    lfin = s.int_lb[p] >= kRowBoundsIntLbFinite;
    ufin = s.int_ub[p] <= kRowBoundsIntUbFinite;
  }
  const double c = lpdata_cost(lp, j);
  auto objective_source = [&] {
    if (lp->obj_status & kRowStale)
      lpdata_setup_rowbounds_obj(lp, s.lb, s.ub, s.intmap, s.int_lb, s.int_ub, nullptr);
    const double k = lp->obj_const;
    int nmin = lp->obj_nfin_min, nmax = lp->obj_nfin_max;
    double minres = lp->obj_minres, maxres = lp->obj_maxres;
    if (lp->obj_sign >= 0) {
      nmin += s.cutoff < kInfBound;
      nmax += s.objbound > -kInfBound;
      minres += s.cutoff - k;
      maxres += s.objbound - k;
    } else {
      nmin += s.objbound < kInfBound;
      nmax += s.cutoff > -kInfBound;
      minres += s.objbound - k;
      maxres += s.cutoff - k;
    }
    take_out(c, lbj, lfin, ubj, ufin, &nmin, &nmax, &minres, &maxres);
    offer(s, lbj, ubj, -1, c, lp->obj_nterms + 1, nmin, nmax, minres, maxres, f);
  };
  const bool use_objective = s.use_obj && std::fabs(c) > s.obj_tol && objective_usable(lp);
  if (use_objective) objective_source();
  const int* rows;
  const double* vals;
  int len;
  lpdata_column(lp, j, &rows, &vals, &len);
  for (int q = 0; q < len; ++q) {
    const int r = rows[q] < 0 ? ~rows[q] : rows[q];
    const double a = vals[q];
    if (r == -1) {  // an objective entry stored in the column
      if (use_objective) objective_source();
      continue;
    }
    if (r < 0 || r >= lp->nrows) continue;
    if ((lp->row_status[r] & (kRowDeleted | kRowNonlinear)) || lp->row_sign[r] < -1) continue;
    double t = 1e-8;
    if (!s.integer && lp->row_amax && lp->row_amax[r] > 1) t = 1e-8 * std::sqrt(lp->row_amax[r]);
    if (std::fabs(a) <= t) continue;
    if (lp->row_status[r] & kRowStale)
      lpdata_setup_rowbounds_irow(lp, s.rhs, s.lb, s.ub, s.intmap, s.int_lb, s.int_ub, r,
                                  s.colstatus);
    int nmin = lp->row_nfin_min[r], nmax = lp->row_nfin_max[r];
    double minres = lp->row_minres[r], maxres = lp->row_maxres[r];
    take_out(a, lbj, lfin, ubj, ufin, &nmin, &nmax, &minres, &maxres);
    offer(s, lbj, ubj, r, a, lp->row_nterms[r], nmin, nmax, minres, maxres, f);
  }
  if (!f.has_lb) f.new_lb = lbj;
  if (!f.has_ub) f.new_ub = ubj;
  recal_new_bounds(lp, s.lb, s.ub, s.rhs, s.intmap, s.int_lb, s.int_ub, s.colstatus, lbj, ubj,
                   s.objbound, s.cutoff, &f.has_lb, &f.has_ub, &f.new_lb, &f.new_ub, j, f.row_lb,
                   f.row_ub, 1, 1);
  return f;
}

// Caps found bounds at the current finite ones (a capped side counts as
// not found).
void cap(Found& f, double lbj, double ubj) {
  if (!f.has_ub) f.new_ub = ubj;
  if (!f.has_lb) f.new_lb = lbj;
  if (f.has_ub && ubj < kFiniteBound && f.new_ub > ubj) {
    f.new_ub = ubj;
    f.has_ub = 0;
  }
  if (f.has_lb && lbj > -kFiniteBound && f.new_lb < lbj) {
    f.new_lb = lbj;
    f.has_lb = 0;
  }
}

int column_length(const lpdata* lp, int j) {
  const int* rows;
  const double* vals;
  int len;
  lpdata_column(lp, j, &rows, &vals, &len);
  return len;
}

// Integer bounds as doubles (+-1e30 when infinite).
double int_lower(int v) { return v < kTightenIntLbInfinite ? -kInfBound : v; }
double int_upper(int v) { return v > kTightenIntUbInfinite ? kInfBound : v; }

// Rounds the found bounds of an integer column inward with tolerance eps.
void round_inward(Found& f, double cur_lb, double cur_ub, double eps) {
  if (f.has_lb) {
    double v = f.new_lb;
    if (cur_lb > -kInfBound) v = std::max(v, cur_lb);
    const double fl = std::floor(v);
    f.new_lb = v - eps > fl ? fl + 1 : fl;
  }
  if (f.has_ub) {
    double v = f.new_ub;
    if (cur_ub < kInfBound) v = std::min(v, cur_ub);
    const double fl = std::floor(v);
    f.new_ub = v + eps > fl + 1 ? fl + 1 : fl;
  }
}

// Applies rounded integer bounds to position p of column j: -1 crossing,
// else the number of bound changes; *fixed counts changes that fixed it.
int apply_integer(lpdata* lp, ModelRecord* model, int j, int p, int* int_lb, int* int_ub,
                  const Found& f, double cur_lb, double cur_ub, double* lb, double* ub,
                  int writeback, bool push, int* fixed) {
  const double lo = f.has_lb ? f.new_lb : cur_lb;
  const double hi = f.has_ub ? f.new_ub : cur_ub;
  if (lo > -kInfBound && hi < kInfBound && hi < lo) return -1;
  int changes = 0;
  if (f.has_lb && (cur_lb <= -kInfBound || cur_lb < f.new_lb)) {
    const int v = static_cast<int>(f.new_lb);
    lpdata_update_row_lbound(lp, j, int_lb[p], v);
    int_lb[p] = v;
    if (writeback && lb) lb[j] = v;
    if (push && model) {
      const double d = v;
      PMmodifyLowerBounds(model, 1, &j, &d);
    }
    if (v == int_ub[p]) ++*fixed;
    ++changes;
  }
  if (f.has_ub && (cur_ub >= kInfBound || cur_ub > f.new_ub)) {
    const int v = static_cast<int>(f.new_ub);
    lpdata_update_row_ubound(lp, j, int_ub[p], v);
    int_ub[p] = v;
    if (writeback && ub) ub[j] = v;
    if (push && model) {
      const double d = v;
      PMmodifyUpperBounds(model, 1, &j, &d);
    }
    if (v == int_lb[p]) ++*fixed;
    ++changes;
  }
  return changes;
}

}  // namespace

int lpdata_lp_tighing(lpdata* lp, double* lb, double* ub, const double* rhs, int use_obj,
                      const int* intmap, const int* int_lb, const int* int_ub, double objbound,
                      double cutoff, double tol, double fixtol, int, int relax,
                      const int* colstatus, const int* colskip, int maxlen, int* count) {
  const Search s{lp, lb, ub, rhs, intmap, int_lb, int_ub, colstatus, use_obj, objbound, cutoff,
                 false, 1e-6};
  const double gap = std::max(10 * tol, 1e-6);
  int changed = 0;
  for (int j = 0; j < lp->ncols; ++j) {
    if (ub[j] - lb[j] < gap) continue;
    if ((colstatus && colstatus[j] < 0) || (colskip && colskip[j] < 0)) continue;
    if (intmap && intmap[j] >= 0) continue;
    if (maxlen >= 1 && column_length(lp, j) > maxlen) continue;
    const double lbj = lb[j], ubj = ub[j];
    Found f = search_column(s, j, lbj, ubj);
    cap(f, lbj, ubj);
    const bool upper_bounded = ubj < kFiniteBound || f.has_ub;
    const bool lower_bounded = lbj > -kFiniteBound || f.has_lb;
    bool col_changed = false;
    if (upper_bounded && lower_bounded) {
      if (f.new_ub + tol * (std::fabs(f.new_ub) + 1) < f.new_lb) {
        if (std::fabs(f.new_ub - f.new_lb) > gap) {
          if (count) *count = changed;
          return -1;
        }
        if (f.has_ub && !f.has_lb) {
          f.new_ub = std::max(f.new_ub, f.new_lb);
        } else if (f.has_lb && !f.has_ub) {
          f.new_lb = std::min(f.new_lb, f.new_ub);
        } else if (f.new_lb == 0) {
          f.new_ub = 0;
        } else if (f.new_lb < ubj) {
          f.new_ub = ubj;
          f.has_ub = 0;
        } else if (f.new_ub <= lbj) {
          f.new_lb = lbj;
          f.new_ub = ubj;
          f.has_lb = f.has_ub = 0;
        } else {
          f.new_lb = lbj;
          f.has_lb = 0;
        }
      }
      // Fixing.
      bool fix = f.new_ub == f.new_lb;
      if (!fix && std::fabs(f.new_ub - f.new_lb) < fixtol * (std::fabs(f.new_ub) + 1)) {
        fix = true;
        const int* rows;
        const double* vals;
        int len;
        lpdata_column(lp, j, &rows, &vals, &len);
        const bool nonlinear_col = lp->col_flags && (lp->col_flags[j] & kColFlagNonlinear);
        const double width = f.new_ub - f.new_lb;
        for (int q = 0; q < len && fix; ++q) {
          const int r = rows[q] < 0 ? ~rows[q] : rows[q];
          if (r < 0 || r >= lp->nrows || (lp->row_status[r] & kRowDeleted)) continue;
          if (nonlinear_col && (lp->row_status[r] & kRowNonlinear)) fix = false;
          if (std::fabs(width * vals[q]) > std::min(tol / 10, 1e-6)) fix = false;
        }
      }
      if (fix) {
        const double mid = (f.new_ub + f.new_lb) / 2;
        double v = (mid == 0 || f.new_lb == 0) ? 0.0 : mid;
        if (lbj >= std::min(ubj, v)) v = lbj;
        else v = std::min(v, ubj);
        if (ubj != v) lpdata_update_row_lp_ubound(lp, j, ubj, v);
        if (lbj != v) lpdata_update_row_lp_lbound(lp, j, lbj, v);
        lb[j] = ub[j] = v;
        ++changed;
        continue;
      }
    }
    if (f.new_ub < f.new_lb) continue;
    if (f.has_ub) {
      if (ubj >= kFiniteBound) {
        if (f.new_ub < kCandidateCap && !relax) {
          lpdata_update_row_lp_ubound(lp, j, ubj, f.new_ub);
          ub[j] = f.new_ub;
          col_changed = true;
        }
      } else if (f.new_ub < ubj - tol * std::max(1.0, std::fabs(ubj))) {
        if (!relax && f.new_ub < kCandidateCap) {
          lpdata_update_row_lp_ubound(lp, j, ubj, f.new_ub);
          ub[j] = f.new_ub;
          col_changed = true;
        } else if (relax && ubj > kRelaxBeyond) {
          lpdata_update_row_lp_ubound(lp, j, ubj, kInfBound);
          ub[j] = kInfBound;
          col_changed = true;
        }
      }
    }
    if (f.has_lb && lbj < kCandidateCap) {
      if (lbj <= -kFiniteBound) {
        if (f.new_lb > -kCandidateCap && !relax) {
          lpdata_update_row_lp_lbound(lp, j, lbj, f.new_lb);
          lb[j] = f.new_lb;
          col_changed = true;
        }
      } else if (f.new_lb > lbj + tol * std::max(1.0, std::fabs(lbj))) {
        if (!relax && f.new_lb > -kCandidateCap) {
          lpdata_update_row_lp_lbound(lp, j, lbj, f.new_lb);
          lb[j] = f.new_lb;
          col_changed = true;
        } else if (relax && lbj < -kRelaxBeyond) {
          lpdata_update_row_lp_lbound(lp, j, lbj, -kInfBound);
          lb[j] = -kInfBound;
          col_changed = true;
        }
      }
    }
    if (col_changed) ++changed;
  }
  if (count) *count = changed;
  return changed > 0 ? 1 : 0;
}

int lpdata_find_lp_tig_bound_j(int j, lpdata* lp, const double* lb, const double* ub,
                               const double* rhs, int use_obj, const int* intmap,
                               const int* int_lb, double objbound, double cutoff, double tol,
                               double, const int* int_ub, const int* colstatus,
                               const int* colskip, double* new_lb, double* new_ub, int* found_lb,
                               int* found_ub, int* lb_row, int* ub_row) {
  *new_lb = -kInfBound;
  *new_ub = kInfBound;
  *found_lb = *found_ub = 0;
  *lb_row = *ub_row = kNoRow;
  if (lb[j] == ub[j] || (colstatus && colstatus[j] < 0) || (colskip && colskip[j] < 0) ||
      (intmap && intmap[j] >= 0))
    return 0;
  const Search s{lp, lb, ub, rhs, intmap, int_lb, int_ub, colstatus, use_obj, objbound, cutoff,
                 false, 1e-6};
  Found f = search_column(s, j, lb[j], ub[j]);
  cap(f, lb[j], ub[j]);
  *new_lb = f.new_lb;
  *new_ub = f.new_ub;
  *found_lb = f.has_lb;
  *found_ub = f.has_ub;
  *lb_row = f.row_lb;
  *ub_row = f.row_ub;
  return (f.has_ub && f.new_ub < ub[j] - tol) || (f.has_lb && f.new_lb > lb[j] + tol) ? 1 : 0;
}

int lpdata_ip_tighing(lpdata* lp, ModelRecord* model, int, int nint, int use_obj,
                      const int* int_list, const int* col2int, int* int_lb, double tol,
                      double objbound, double cutoff, int* int_ub, const double* rhs, double* lb,
                      double* ub, double* scratch, const int* colstatus, const int* colskip,
                      int* nfixed, int writeback, int push) {
  const int m = lp->nrows;
  if (!(rhs && lb && ub)) {
    if (!scratch) return 0;
    double* srhs = scratch;
    if (lb && ub) {
      if (PMgetLPData(model, nullptr, nullptr, nullptr, srhs, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr) != 0)
        return 0;
    } else {
      lb = scratch + m;
      ub = scratch + m + lp->ncols;
      if (PMgetLPData(model, nullptr, nullptr, nullptr, srhs, nullptr, nullptr, nullptr, nullptr,
                      nullptr, lb, ub) != 0)
        return 0;
    }
    rhs = srhs;
  }
  const Search s{lp, lb, ub, rhs, col2int, int_lb, int_ub, colstatus, use_obj, objbound, cutoff,
                 true, tol};
  const double eps = std::max(10 * tol, kRoundingEpsFloor);
  int changes = 0, fixed = 0;
  for (int k = 0; k < nint; ++k) {
    const int j = int_list[k];
    if (int_lb[k] == int_ub[k]) continue;
    if ((colstatus && colstatus[j] < 0) || (colskip && colskip[j] < 0)) continue;
    const double cur_lb = int_lower(int_lb[k]), cur_ub = int_upper(int_ub[k]);
    Found f = search_column(s, j, cur_lb, cur_ub);
    round_inward(f, cur_lb, cur_ub, eps);
    if (f.has_lb && f.new_lb < kTightenIntLbInfinite) f.has_lb = 0;
    if (f.has_ub && f.new_ub >= kSweepUpperTooLarge) f.has_ub = 0;
    if (!f.has_lb && !f.has_ub) continue;
    const int r = apply_integer(lp, push ? model : nullptr, j, k, int_lb, int_ub, f, cur_lb,
                                cur_ub, lb, ub, writeback, push != 0, &fixed);
    if (r < 0) return -1;
    changes += r;
  }
  if (nfixed) *nfixed = fixed;
  return changes > 0 ? 1 : 0;
}

int lpdata_ip_tighing_j(int j, lpdata* lp, ModelRecord* model, int, int use_obj,
                        const int* col2int, int* int_lb, int* int_ub, double tol,
                        double objbound, double cutoff, const double* rhs, double* lb,
                        double* ub, const int* colstatus, int writeback) {
  const int p = col2int ? col2int[j] : -1;
  if (p < 0 || int_lb[p] == int_ub[p] || (colstatus && colstatus[j] < 0)) return 0;
  const Search s{lp, lb, ub, rhs, col2int, int_lb, int_ub, colstatus, use_obj, objbound, cutoff,
                 true, tol};
  const double cur_lb = int_lower(int_lb[p]), cur_ub = int_upper(int_ub[p]);
  Found f = search_column(s, j, cur_lb, cur_ub);
  round_inward(f, cur_lb, cur_ub, std::max(10 * tol, kRoundingEpsFloor));
  if (!f.has_lb && !f.has_ub) return 0;
  int fixed = 0;
  const int r = apply_integer(lp, model, j, p, int_lb, int_ub, f, cur_lb, cur_ub, lb, ub,
                              writeback, true, &fixed);
  if (r < 0) return -1;
  if (r == 0) return 0;
  return fixed > 0 ? 2 : 1;
}

}  // namespace pm
