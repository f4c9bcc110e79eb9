// Dual fixing: a column whose cost pushes it one way and whose entries,
// moved that way, only use up the slack of inequality rows cannot be better
// off away from that bound: it is fixed there. A row's dual sign is known
// while its slack column is untouched (no cost, bounds [0, inf)); equations
// without a slack say nothing about the sign and stop the test.
#include <cmath>

#include "presolve/driver/genpre.h"

namespace pm {

namespace {

// The sign of a row's slack coefficient while the slack is untouched (+1
// for a <= row, -1 for a >= row), else 0.
int slack_sign(const genpre& g, int i) {
  const int s = g.row_slack[static_cast<size_t>(i)] - 1;
  if (s < 0 || g.removed(s)) return 0;
  const size_t ss = static_cast<size_t>(s);
  if (g.cost[ss] != 0.0 || g.lb[ss] != 0.0 || g.ub[ss] < kPreInf) return 0;
  return g.cval[static_cast<size_t>(g.cbeg[ss])] > 0 ? 1 : -1;
}

}  // namespace

int genpre_dual_fixing(genpre& g) {
  if (!(g.level & kPreDualFixing)) return kPassNothing;
  int result = kPassNothing;
  for (int j = 0; j < g.n; ++j) {
    const size_t sj = static_cast<size_t>(j);
    if (g.removed(j) || g.colcnt[sj] < 1 || g.slack_row[sj] != 0) continue;
    if (g.lb[sj] == g.ub[sj]) continue;
    const double dir = g.objsign * g.cost[sj];
    // down: lowering x_j never hurts; up: raising it never hurts.
    bool down = dir >= 0, up = dir <= 0;
    for (int p = g.cbeg[sj]; p < g.cbeg[sj + 1] && (down || up); ++p) {
      const int r = g.crow[static_cast<size_t>(p)];
      const double a = g.cval[static_cast<size_t>(p)];
      if (g.deleted(r) || a == 0.0) continue;
      const int e = slack_sign(g, r);
      if (e == 0) {
        down = up = false;
      } else {
        // Raising x_j uses up the slack when a has the slack's sign.
        if ((a > 0) != (e > 0)) down = false;
        if ((a > 0) == (e > 0)) up = false;
      }
    }
    double v;
    if (down && g.lb[sj] > -kPreInf) v = g.lb[sj];
    else if (up && g.ub[sj] < kPreInf) v = g.ub[sj];
    else continue;
    const double old_lb = g.lb[sj], old_ub = g.ub[sj];
    g.lb[sj] = g.ub[sj] = v;
    if (!genpre_remove_fixe(g, j, -1, -1, -1, old_lb, old_ub)) return kPassMemory;
    result = kPassChanged;
  }
  return result;
}

}  // namespace pm
