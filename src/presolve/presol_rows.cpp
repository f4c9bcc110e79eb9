// Row checks of the general presolve: empty rows are deleted (or prove the
// model infeasible) and a row left with one entry fixes its column at the
// value the row leaves it, after which the row goes. Every working row is an
// equation here (inequalities carry an explicit slack column).
#include <algorithm>
#include <cmath>

#include "presolve/driver/genpre.h"

namespace pm {

int check_rows(genpre& g) {
  int result = kPassNothing;
  for (int i = 0; i < g.m; ++i) {
    if (g.deleted(i)) continue;
    int count = 0, col = -1;
    double a = 0.0;
    for (int p = g.rbeg[static_cast<size_t>(i)]; p < g.rbeg[static_cast<size_t>(i) + 1]; ++p) {
      const int k = g.rcol[static_cast<size_t>(p)];
      if (g.removed(k) || g.rval[static_cast<size_t>(p)] == 0.0) continue;
      ++count;
      col = k;
      a = g.rval[static_cast<size_t>(p)];
    }
    const double b = g.rhs[static_cast<size_t>(i)];
    if (count == 0) {
      if (std::fabs(b) > g.feastol) return kPassInfeasible;
      if (!genpre_delete_row(i, g)) return kPassMemory;
      result = std::max(result, kPassChanged);
      continue;
    }
    if (count != 1) continue;
    const size_t j = static_cast<size_t>(col);
    const double v = b / a;
    if (v < g.lb[j] - g.feastol || v > g.ub[j] + g.feastol) return kPassInfeasible;
    const double old_lb = g.lb[j], old_ub = g.ub[j];
    g.lb[j] = g.ub[j] = std::max(old_lb, std::min(old_ub, v));
    if (!genpre_remove_fixe(g, col, i, i, -1, old_lb, old_ub)) return kPassMemory;
    if (!genpre_delete_row(i, g)) return kPassMemory;
    result = 2;
  }
  return result;
}

}  // namespace pm
