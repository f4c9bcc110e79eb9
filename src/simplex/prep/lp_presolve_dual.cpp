// Dual reductions of the LP presolve: implied-free detection, dual bound
// tightening over the column constraints d_j = c_j - a_j y, fixing columns by
// the sign of their reduced cost, dominated zero-cost columns, and rows whose
// dual is strictly signed turned into equalities.
#include <algorithm>
#include <cmath>

#include "simplex/prep/lp_presolve.h"

namespace pm {

namespace {

constexpr int kMaxSweeps = 10;
constexpr double kBoundCap = 1e8;

// Dual constraint of a column.
enum { kNoDual = 0, kDualGE = 1, kDualLE = 2, kDualEQ = 3 };

}  // namespace

// The implied-bound tests walk the live entries of a column; a live entry
// always lies in an active row (a row leaves with its entries deleted and
// gains new ones only while active), and after the first `rrempty` never in
// a free row (those are all removed then, and no row becomes free later):
// the tests run only after it, so neither the row's count nor a free type
// is looked at.
//
// With the other bound infinite, a row implies the bound only when the
// column is its one infinite contribution (count 1), and the bound is then
// -activity / a instead of bound - activity / a (0 - x and -x compare alike).
bool PrepWork::upper_implied(int j, bool lower_inf) const {
  const PrepNode* nd = node.get();
  const int* rt = rtype.data();
  const int* kmin = ninfmin.data();
  const int* kmax = ninfmax.data();
  const int want = lower_inf ? 1 : 0;
  const double base = lower_inf ? 0.0 : lb[j], utol = ub[j] + prm.feastol;
  for (int q = chead[j]; q >= 0; q = nd[q].nextc) {
    const PrepNode& e = nd[q];
    if (e.col < 0) continue;
    const int i = e.row;
    const double a = e.val;
    if (a > 0) {
      if (kmin[i] == want && base - minr[i] / a < utol) return true;
    } else if (a < 0 && rt[i] == kRowE) {
      if (kmax[i] == want && base - maxr[i] / a < utol) return true;
    }
  }
  return false;
}

bool PrepWork::lower_implied(int j, bool upper_inf) const {
  const PrepNode* nd = node.get();
  const int* rt = rtype.data();
  const int* kmin = ninfmin.data();
  const int* kmax = ninfmax.data();
  const int want = upper_inf ? 1 : 0;
  const double base = upper_inf ? 0.0 : ub[j], ltol = lb[j] - prm.feastol;
  for (int q = chead[j]; q >= 0; q = nd[q].nextc) {
    const PrepNode& e = nd[q];
    if (e.col < 0) continue;
    const int i = e.row;
    const double a = e.val;
    if (a >= 0) {
      if (rt[i] == kRowE && kmax[i] == want && ltol < base - maxr[i] / a) return true;
    } else if (a < 0) {
      if (kmin[i] == want && ltol < base - minr[i] / a) return true;
    }
  }
  return false;
}

// upper_implied(j, false), then lower_implied(j, true) as it reads once
// `shift_bound_counts(j, true, 1)` has raised the counts of the column's
// rows, in one walk and without raising them: each entry of the column
// sits in a row of its own (`single_entries_`), so the count the second
// test reads for an entry is its row's count plus one exactly where the
// raise went (ninfmax for a >= 0, ninfmin for a < 0): the tests ask for a
// count of 0 now.
bool PrepWork::both_bounds_implied(int j) const {
  const PrepNode* nd = node.get();
  const int* rt = rtype.data();
  const int* kmin = ninfmin.data();
  const int* kmax = ninfmax.data();
  const double l = lb[j], utol = ub[j] + prm.feastol, ltol = lb[j] - prm.feastol;
  bool up = false, lo = false;
  for (int q = chead[j]; q >= 0; q = nd[q].nextc) {
    const PrepNode& e = nd[q];
    if (e.col < 0) continue;
    const int i = e.row;
    const double a = e.val;
    if (!up) {
      if (a > 0) {
        up = kmin[i] == 0 && l - minr[i] / a < utol;
      } else if (a < 0 && rt[i] == kRowE) {
        up = kmax[i] == 0 && l - maxr[i] / a < utol;
      }
    }
    if (!lo) {
      if (a >= 0) {
        lo = rt[i] == kRowE && kmax[i] == 0 && ltol < -maxr[i] / a;
      } else if (a < 0) {
        lo = kmin[i] == 0 && ltol < -minr[i] / a;
      }
    }
    if (up && lo) return true;
  }
  return false;
}

// Taking a bound of column j as relaxed (upper: its upper bound, else its
// lower one) adds delta to the infinite counts of its rows: the upper
// bound feeds the minimum activity of a row where the entry is negative and
// the maximum activity where it is positive, the lower bound the other way.
void PrepWork::shift_bound_counts(int j, bool upper, int delta) {
  const PrepNode* nd = node.get();
  int* kmin = ninfmin.data();
  int* kmax = ninfmax.data();
  char* fd = fig_dirty_.data();
  for (int q = chead[j]; q >= 0; q = nd[q].nextc) {
    const PrepNode& e = nd[q];
    if (e.col < 0) continue;
    fd[e.row] = 1;
    if ((e.val < 0) == upper)
      kmin[e.row] += delta;
    else
      kmax[e.row] += delta;
  }
}

// Counting sort of `cols` by key (0 to kmax; ties in the given order) into
// `order`.
int PrepWork::order_by_count(const int* key, const int* cols, int ncols, int kmax, int* order) {
  int* start = iwork2_.get(kmax + 2);
  std::fill(start, start + kmax + 2, 0);
  for (int p = 0; p < ncols; ++p) start[key[cols[p]] + 1] += 1;
  for (int k = 1; k < kmax + 2; ++k) start[k] += start[k - 1];
  for (int p = 0; p < ncols; ++p) {
    const int j = cols[p];
    order[start[key[j]]++] = j;
  }
  return ncols;
}

int PrepWork::dbndtitan() {
  const double inf = prm.lpinf, tol = prm.feastol;
  const PrepNode* nd = node.get();
  const int* cc = ccnt.data();
  const int* ch = chead.data();
  const int* rh = rhead.data();
  const int* dcon = dcon_.get(n);
  double* ylo = ylo_.get(m);
  double* yhi = yhi_.get(m);
  double* gmax = gmax_.get(n);
  double* gmin = gmin_.get(n);
  int* gninfmax = gninfmax_.get(n);
  int* gninfmin = gninfmin_.get(n);
  // Figures of g_j(y) = a_j y - c_j over the dual bounds (dcomprmax). They
  // are the starting bounds: every live entry lies in an active row, whose
  // dual lower bound is -lpinf (its upper one 0 or lpinf); so for a > 0 the
  // largest value reads the upper bound and the smallest one is infinite,
  // otherwise (a <= 0) the largest is infinite and the smallest reads the
  // upper bound.
  for (int j = 0; j < n; ++j) {
    double smax = 0.0, smin = 0.0;
    int kmax = 0, kmin = 0;
    if (cc[j] >= 0) {
      smax = smin = -cost[j];
      for (int q = ch[j]; q >= 0; q = nd[q].nextc) {
        const PrepNode& e = nd[q];
        if (e.col < 0) continue;
        const double a = e.val, up = yhi[e.row];
        if (a > 0) {
          ++kmin;
          if (up >= inf)
            ++kmax;
          else
            smax += a * up;
        } else {
          ++kmax;
          if (up >= inf)
            ++kmin;
          else
            smin += a * up;
        }
      }
    }
    gmax[j] = smax;
    gmin[j] = smin;
    gninfmax[j] = kmax;
    gninfmin[j] = kmin;
  }
  if (n == 0) return 0;

  // Queue states: 0 waiting, 1 queued, 2 never queued (no dual constraint).
  int* queue = iwork_.get(n);
  char* state = mark_.get(n);
  int count = 0;
  for (int j = 0; j < n; ++j) {
    const bool live = cc[j] >= 0 && dcon[j] != kNoDual;
    state[j] = live ? 1 : 2;
    if (live) queue[count++] = j;
  }
  int head = 0, tail = count % n, sweeps = 0;
  auto push = [&](int k) {
    if (state[k] != 0) return;
    state[k] = 1;
    queue[tail] = k;
    if (++tail == n) tail = 0;
    ++count;
  };
  // New dual bound of row i; updates the figures of the row's columns.
  auto set_lower = [&](int i, double v) {
    const bool was_inf = ylo[i] <= -inf;
    const double old = ylo[i];
    for (int q = rh[i]; q >= 0; q = nd[q].nextr) {
      const PrepNode& e = nd[q];
      if (e.col < 0) continue;
      const int k = e.col;
      const double a = e.val;
      if (a > 0) {
        if (was_inf) {
          gmin[k] += a * v;
          gninfmin[k] -= 1;
        } else {
          gmin[k] += a * (v - old);
        }
      } else {
        if (was_inf) {
          gmax[k] += a * v;
          gninfmax[k] -= 1;
        } else {
          gmax[k] += a * (v - old);
        }
      }
      push(k);
    }
    ylo[i] = v;
  };
  auto set_upper = [&](int i, double v) {
    const bool was_inf = yhi[i] >= inf;
    const double old = yhi[i];
    for (int q = rh[i]; q >= 0; q = nd[q].nextr) {
      const PrepNode& e = nd[q];
      if (e.col < 0) continue;
      const int k = e.col;
      const double a = e.val;
      if (a > 0) {
        if (was_inf) {
          gmax[k] += a * v;
          gninfmax[k] -= 1;
        } else {
          gmax[k] += a * (v - old);
        }
      } else {
        if (was_inf) {
          gmin[k] += a * v;
          gninfmin[k] -= 1;
        } else {
          gmin[k] += a * (v - old);
        }
      }
      push(k);
    }
    yhi[i] = v;
  };
  while (count > 0 && sweeps < kMaxSweeps) {
    const int j = queue[head];
    state[j] = 0;
    --count;
    if (++head == n) {
      head = 0;
      ++sweeps;
    }
    // (The queue holds active columns with a dual constraint only: the rows
    // of an entry hold active columns only.)
    const int dc = dcon[j];
    const bool need_le = dc == kDualGE || dc == kDualEQ;  // g <= 0
    const bool need_ge = dc == kDualLE || dc == kDualEQ;  // g >= 0
    int kmin = gninfmin[j], kmax = gninfmax[j];
    double smin = gmin[j], smax = gmax[j];
    if (need_le && kmin == 0 && smin > tol) return j + 1;
    if (need_ge && kmax == 0 && smax < -tol) return j + 1;
    if ((!need_le || kmin > 1) && (!need_ge || kmax > 1)) continue;
    for (int q = ch[j]; q >= 0; q = nd[q].nextc) {
      const PrepNode& e = nd[q];
      if (e.col < 0) continue;
      const int i = e.row;
      const double a = e.val;
      double lo = -inf, hi = inf;
      if (need_le) {
        if (a > 0) {
          if (kmin == 0)
            hi = std::min(hi, ylo[i] - smin / a);
          else if (kmin == 1 && ylo[i] <= -inf)
            hi = std::min(hi, -smin / a);
        } else {
          if (kmin == 0)
            lo = std::max(lo, yhi[i] - smin / a);
          else if (kmin == 1 && yhi[i] >= inf)
            lo = std::max(lo, -smin / a);
        }
      }
      if (need_ge) {
        if (a > 0) {
          if (kmax == 0)
            lo = std::max(lo, yhi[i] - smax / a);
          else if (kmax == 1 && yhi[i] >= inf)
            lo = std::max(lo, -smax / a);
        } else {
          if (kmax == 0)
            hi = std::min(hi, ylo[i] - smax / a);
          else if (kmax == 1 && ylo[i] <= -inf)
            hi = std::min(hi, -smax / a);
        }
      }
      bool moved = false;
      if (lo > -kBoundCap &&
          (ylo[i] <= -inf || lo > ylo[i] + 100.0 * tol * (std::fabs(ylo[i]) + 1.0))) {
        if (lo > yhi[i] + tol) return ~i;
        set_lower(i, lo);
        moved = true;
      }
      if (hi < kBoundCap &&
          (yhi[i] >= inf || hi < yhi[i] - 100.0 * tol * (std::fabs(yhi[i]) + 1.0))) {
        if (hi < ylo[i] - tol) return ~i;
        set_upper(i, hi);
        moved = true;
      }
      if (moved) {
        // The row holds this column: its figures changed.
        kmin = gninfmin[j];
        kmax = gninfmax[j];
        smin = gmin[j];
        smax = gmax[j];
      }
    }
  }

  // Columns whose reduced cost has a strict sign go to their bound.
  const double otol = prm.opttol;
  for (int j = 0; j < n; ++j) {
    if (cc[j] < 0) continue;
    if (gninfmax[j] == 0 && gmax[j] < -otol && !is_inf_lo(lb[j])) {
      ub[j] = lb[j];  // d_j > 0: at the lower bound
      touch_column_rows(j);
      ++nchanged;
    } else if (gninfmin[j] == 0 && gmin[j] > otol && !is_inf_up(ub[j])) {
      lb[j] = ub[j];  // d_j < 0: at the upper bound
      touch_column_rows(j);
      ++nchanged;
    }
  }
  // Rows whose dual is strictly signed hold with equality.
  for (int i = 0; i < m; ++i) {
    if (rcnt[i] < 0 || rtype[i] == kRowN) continue;
    if (rtype[i] != kRowE && (ylo[i] > tol || yhi[i] < -tol)) {
      rtype[i] = kRowE;
      bump_row(i);
      ++nchanged;
    }
  }
  return 0;
}

int PrepWork::dprep() {
  set_bound_types();
  const int* cc = ccnt.data();
  int* ct = ctype.data();
  int* active = iwork_.get(n);
  int nact = 0, kmax = 0;
  for (int j = 0; j < n; ++j) {
    if (cc[j] < 0) continue;
    active[nact++] = j;
    kmax = std::max(kmax, cc[j]);
  }
  int* order = dcon_.get(n);  // the dual constraints are set after the order is used
  order_by_count(cc, active, nact, kmax, order);
  for (int p = 0; p < nact; ++p) {
    const int j = order[p];
    if ((ct[j] == kBothFinite || ct[j] == kUpperOnly) && upper_implied(j, ct[j] == kUpperOnly)) {
      ct[j] = ct[j] == kBothFinite ? kLowerOnly : kFreeColumn;
      shift_bound_counts(j, true, 1);
    }
  }
  for (int p = 0; p < nact; ++p) {
    const int j = order[p];
    if ((ct[j] == kBothFinite || ct[j] == kLowerOnly) && lower_implied(j, ct[j] == kLowerOnly)) {
      ct[j] = ct[j] == kBothFinite ? kUpperOnly : kFreeColumn;
      shift_bound_counts(j, false, 1);
    }
  }
  int* dcon = dcon_.get(n);
  for (int j = 0; j < n; ++j) {
    int d = kNoDual;
    if (cc[j] >= 0) {
      switch (ct[j]) {
        case kFreeColumn: d = kDualEQ; break;
        case kLowerOnly: d = kDualGE; break;
        case kUpperOnly: d = kDualLE; break;
        default: break;
      }
    }
    dcon[j] = d;
  }
  double* ylo = ylo_.get(m);
  double* yhi = yhi_.get(m);
  for (int i = 0; i < m; ++i) {
    if (rcnt[i] < 0) {
      ylo[i] = yhi[i] = 0.0;
    } else {
      ylo[i] = -prm.lpinf;
      yhi[i] = rtype[i] == kRowL ? 0.0 : prm.lpinf;
    }
  }
  const int rc = dbndtitan();
  if (rc != 0) return rc;

  // Dominated columns of cost 0 (the active columns of the start).
  const PrepNode* nd = node.get();
  const int* rt = rtype.data();
  for (int j = 0; j < n; ++j) {
    if (cc[j] <= 0 || cost[j] != 0.0) continue;
    bool all_pos = true, all_neg = true;
    for (int q = chead[j]; q >= 0 && (all_pos || all_neg); q = nd[q].nextc) {
      const PrepNode& e = nd[q];
      if (e.col < 0) continue;
      const bool ineq = rt[e.row] == kRowL;
      all_pos = all_pos && ineq && e.val > 0;
      all_neg = all_neg && ineq && e.val < 0;
    }
    if (all_pos && !is_inf_lo(lb[j])) {
      ub[j] = lb[j];
      touch_column_rows(j);
      ++nchanged;
    } else if (all_neg && !is_inf_up(ub[j])) {
      lb[j] = ub[j];
      touch_column_rows(j);
      ++nchanged;
    }
  }
  return 0;
}

}  // namespace pm
