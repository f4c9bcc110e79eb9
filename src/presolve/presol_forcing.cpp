// Forcing rows: a row whose activity range touches its right-hand side at
// one end can only hold with every column at the bound that gives that end;
// the columns are fixed there and the row goes. A range that misses the
// right-hand side proves the model infeasible.
#include <cmath>

#include "presolve/driver/genpre.h"

namespace pm {

int do_bound_tigh(genpre& g) {
  if (!(g.level & kPreBoundTight)) return kPassNothing;
  int result = kPassNothing;
  for (int i = 0; i < g.m; ++i) {
    if (g.deleted(i) || g.rowlen[static_cast<size_t>(i)] < 2) continue;
    const RowActivity act = row_activity(g, i, -1);
    const double b = g.rhs[static_cast<size_t>(i)];
    const double tol = g.feastol * (1.0 + std::fabs(b));
    if (act.inf_min == 0 && act.min > b + tol) return kPassInfeasible;
    if (act.inf_max == 0 && act.max < b - tol) return kPassInfeasible;
    const double snap = 1e-9 * (1.0 + std::fabs(b));
    int side = 0;  // +1 the minimum is forced, -1 the maximum
    if (act.inf_min == 0 && std::fabs(act.min - b) <= snap) side = 1;
    else if (act.inf_max == 0 && std::fabs(act.max - b) <= snap) side = -1;
    if (side == 0) continue;
    if (!genpre_store_force_row(g, i)) return kPassMemory;
    for (int p = g.rbeg[static_cast<size_t>(i)]; p < g.rbeg[static_cast<size_t>(i) + 1]; ++p) {
      const int k = g.rcol[static_cast<size_t>(p)];
      const double a = g.rval[static_cast<size_t>(p)];
      if (g.removed(k) || a == 0.0) continue;
      const size_t sk = static_cast<size_t>(k);
      const double old_lb = g.lb[sk], old_ub = g.ub[sk];
      const double v = (a > 0) == (side > 0) ? old_lb : old_ub;
      g.lb[sk] = g.ub[sk] = v;
      if (!genpre_remove_fixe(g, k, -1, -1, i, old_lb, old_ub)) return kPassMemory;
    }
    if (!genpre_delete_row(i, g)) return kPassMemory;
    result = kPassChanged;
  }
  return result;
}

}  // namespace pm
