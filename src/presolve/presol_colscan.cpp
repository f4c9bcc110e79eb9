// The column scan of the general presolve: crossed bounds, empty columns
// (fixed where the cost wants them, or proof of an unbounded model), fixed
// columns, and column singletons that are free or whose bounds their row
// implies: those are substituted out through their row, which goes with
// them.
#include <algorithm>
#include <cmath>

#include "presolve/driver/genpre.h"

namespace pm {

namespace {

// Value of an empty column by the sign of its cost; false when the cost
// drives it to an infinite bound.
bool empty_column_value(const genpre& g, int j, double* x) {
  const size_t sj = static_cast<size_t>(j);
  const double c = g.cost[sj], lo = g.lb[sj], up = g.ub[sj];
  const double dir = c * g.objsign;
  if (dir > 0) {
    if (lo > -kPreInf) *x = lo;
    else if (std::fabs(c) >= g.ztol) return false;
    else *x = up < kPreInf ? up : 0.0;
  } else if (dir < 0) {
    if (up < kPreInf) *x = up;
    else if (std::fabs(c) >= g.ztol) return false;
    else *x = lo > -kPreInf ? lo : 0.0;
  } else if (lo <= -kPreInf && up >= kPreInf) {
    *x = 0.0;
  } else {
    *x = std::fabs(lo) < std::fabs(up) ? lo : up;
  }
  return true;
}

// True when both bounds of column j are implied by row i (coefficient a)
// and the bounds of the row's other columns.
bool implied_free(const genpre& g, int i, int j, double a) {
  const RowActivity act = row_activity(g, i, j);
  const double b = g.rhs[static_cast<size_t>(i)];
  const double lo = g.lb[static_cast<size_t>(j)], up = g.ub[static_cast<size_t>(j)];
  const bool min_ok = act.inf_min == 0, max_ok = act.inf_max == 0;
  bool has_l, has_u;
  double L, U;
  if (a > 0) {
    has_l = max_ok, L = (b - act.max) / a;
    has_u = min_ok, U = (b - act.min) / a;
  } else {
    has_l = min_ok, L = (b - act.min) / a;
    has_u = max_ok, U = (b - act.max) / a;
  }
  const bool lo_implied =
      lo <= -kPreInfLimit || (has_l && L >= lo && (L >= -1e8 || lo * 1e-8 <= L));
  const bool up_implied =
      up >= kPreInfLimit || (has_u && U <= up && (U <= 1e8 || U <= up * 1e-8));
  return lo_implied && up_implied;
}

// Substitutes column j (entry a in row i) out through row i.
int substitute_singleton(genpre& g, int i, int j, double a) {
  if (!genpre_store_elimination_row(g, i, j, -1)) return kPassMemory;
  const double ratio = g.cost[static_cast<size_t>(j)] / a;
  for (int p = g.rbeg[static_cast<size_t>(i)]; p < g.rbeg[static_cast<size_t>(i) + 1]; ++p) {
    const int k = g.rcol[static_cast<size_t>(p)];
    if (k == j || g.removed(k)) continue;
    g.cost[static_cast<size_t>(k)] -= g.rval[static_cast<size_t>(p)] * ratio;
  }
  g.objconst += g.rhs[static_cast<size_t>(i)] * ratio;
  if (!genpre_delete_row(i, g)) return kPassMemory;
  g.colcnt[static_cast<size_t>(j)] = -1;
  --g.size->cols;
  return kPassChanged;
}

}  // namespace

int column_scan(genpre& g, bool singletons) {
  int result = kPassNothing;
  for (int j = 0; j < g.n; ++j) {
    if (g.removed(j)) continue;
    const size_t sj = static_cast<size_t>(j);
    double lo = g.lb[sj], up = g.ub[sj];
    if (lo - g.feastol > up) return kPassInfeasible;
    if (lo > up) {
      g.lb[sj] = g.ub[sj] = lo = up = 0.5 * (lo + up);
    }
    if (g.colcnt[sj] == 0) {
      double x = 0.0;
      if (!empty_column_value(g, j, &x)) return kPassUnbounded;
      g.lb[sj] = g.ub[sj] = x;
      if (!genpre_remove_fixe(g, j, -1, -1, -1, lo, up)) return kPassMemory;
      result = std::max(result, kPassChanged);
      continue;
    }
    if (std::fabs(up - lo) < g.ztol) {
      g.ub[sj] = lo;
      if (!genpre_remove_fixe(g, j, -1, -1, -1, lo, up)) return kPassMemory;
      result = 2;
      continue;
    }
    if (!singletons || g.colcnt[sj] != 1) continue;
    int row = -1;
    double a = 0.0;
    for (int p = g.cbeg[sj]; p < g.cbeg[sj + 1]; ++p) {
      const int r = g.crow[static_cast<size_t>(p)];
      if (g.deleted(r) || g.cval[static_cast<size_t>(p)] == 0.0) continue;
      row = r;
      a = g.cval[static_cast<size_t>(p)];
      break;
    }
    if (row < 0 || std::fabs(a) <= g.ztol) continue;
    // A small pivot against the rest of its row would magnify the row's
    // residual in the column's value.
    double big = 0.0;
    for (int p = g.rbeg[static_cast<size_t>(row)]; p < g.rbeg[static_cast<size_t>(row) + 1]; ++p)
      if (!g.removed(g.rcol[static_cast<size_t>(p)]))
        big = std::max(big, std::fabs(g.rval[static_cast<size_t>(p)]));
    if (std::fabs(a) < 1e-3 * big) continue;
    if (!implied_free(g, row, j, a)) continue;
    const int rc = substitute_singleton(g, row, j, a);
    if (rc == kPassMemory) return rc;
    result = 2;
  }
  return result;
}

}  // namespace pm
