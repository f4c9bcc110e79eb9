// Doubleton equations with a column singleton: in a_j x_j + a_k x_k = b with
// x_j in no other row, x_j = (b - a_k x_k) / a_j; its bounds become bounds
// of x_k, its cost moves onto x_k and the objective constant, and the row
// goes. Inequality rows reach this pass as equations with their slack, so
// a singleton inequality row is the common case (x_j the slack).
#include <algorithm>
#include <cmath>

#include "presolve/driver/genpre.h"

namespace pm {

namespace {

// x_k = (b - a_j x_j) / a_k at x_j = v; infinite when v is.
double through_row(double b, double a_j, double a_k, double v, bool* finite) {
  *finite = std::fabs(v) < kPreInfLimit;
  return *finite ? (b - a_j * v) / a_k : 0.0;
}

}  // namespace

int genpre_doubleton(genpre& g) {
  if (!(g.level & kPreEliminate)) return kPassNothing;
  int result = kPassNothing;
  for (int i = 0; i < g.m; ++i) {
    if (g.deleted(i) || g.rowlen[static_cast<size_t>(i)] != 2) continue;
    int cols[2] = {-1, -1};
    double vals[2] = {0.0, 0.0};
    int found = 0;
    for (int p = g.rbeg[static_cast<size_t>(i)]; p < g.rbeg[static_cast<size_t>(i) + 1]; ++p) {
      const int c = g.rcol[static_cast<size_t>(p)];
      if (g.removed(c) || g.rval[static_cast<size_t>(p)] == 0.0) continue;
      if (found < 2) cols[found] = c, vals[found] = g.rval[static_cast<size_t>(p)];
      ++found;
    }
    if (found != 2) continue;
    // The singleton goes; with two singletons the one with the larger
    // coefficient, for the smaller error in its value.
    int pick = -1;
    for (int t = 0; t < 2; ++t) {
      if (g.colcnt[static_cast<size_t>(cols[t])] != 1) continue;
      if (pick < 0 || std::fabs(vals[t]) > std::fabs(vals[pick])) pick = t;
    }
    if (pick < 0) continue;
    const int j = cols[pick], k = cols[1 - pick];
    const double a_j = vals[pick], a_k = vals[1 - pick];
    if (std::fabs(a_j) < 1e-3 * std::fabs(a_k) || std::fabs(a_k) < 1e-3 * std::fabs(a_j)) continue;
    const size_t sj = static_cast<size_t>(j), sk = static_cast<size_t>(k);
    const double b = g.rhs[static_cast<size_t>(i)];
    bool f1, f2;
    const double v1 = through_row(b, a_j, a_k, g.lb[sj], &f1);
    const double v2 = through_row(b, a_j, a_k, g.ub[sj], &f2);
    // x_j at its lower bound gives v1; x_k grows with x_j when a_j / a_k < 0.
    const bool rising = a_j / a_k < 0;
    double lo = -kPreInf, up = kPreInf;
    if (rising) {
      if (f1) lo = v1;
      if (f2) up = v2;
    } else {
      if (f2) lo = v2;
      if (f1) up = v1;
    }
    const double new_lb = std::max(g.lb[sk], lo), new_ub = std::min(g.ub[sk], up);
    if (new_lb > new_ub + g.feastol * (1.0 + std::fabs(new_ub))) return kPassInfeasible;
    if (!genpre_store_elimination_row(g, i, j, k)) return kPassMemory;
    g.lb[sk] = new_lb <= -kPreInfLimit ? -kPreInf : std::min(new_lb, new_ub);
    g.ub[sk] = new_ub >= kPreInfLimit ? kPreInf : std::max(new_ub, g.lb[sk]);
    const double ratio = g.cost[sj] / a_j;
    g.cost[sk] -= a_k * ratio;
    g.objconst += b * ratio;
    if (!genpre_delete_row(i, g)) return kPassMemory;
    g.colcnt[sj] = -1;
    --g.size->cols;
    result = kPassChanged;
  }
  return result;
}

}  // namespace pm
