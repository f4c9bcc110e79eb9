// Seeded random LPs for the presolve property tests: every row kind and
// column kind, with planted singleton rows and columns, empty rows and
// columns, duplicate columns, forcing rows and free columns, in degenerate,
// infeasible and unbounded variants.
#pragma once

#include <random>

#include "presolve_lp.h"

namespace pretest {

inline Lp random_lp(unsigned seed) {
  std::mt19937 rng(seed);
  auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto coin = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  Lp lp;
  const int m = uni(1, 40), n = uni(1, 40);
  lp.sense = coin(0.3) ? -1 : 1;
  lp.objconst = uni(-2, 2);
  lp.cols.assign(static_cast<size_t>(n), {});
  lp.cost.assign(static_cast<size_t>(n), 0.0);
  lp.lb.assign(static_cast<size_t>(n), 0.0);
  lp.ub.assign(static_cast<size_t>(n), 1e30);
  // A known point fixes the right-hand sides so that most models are
  // feasible; some rows are then pushed away from it.
  std::vector<double> x0(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const size_t sj = static_cast<size_t>(j);
    const int kind = std::min(uni(0, 9), 5);
    x0[sj] = uni(-3, 6);
    switch (kind) {
      case 0: lp.lb[sj] = -1e30; lp.ub[sj] = 1e30; break;             // free
      case 1: lp.lb[sj] = uni(-4, 0); lp.ub[sj] = 1e30; break;         // lower only
      case 2: lp.lb[sj] = -1e30; lp.ub[sj] = uni(0, 6); break;         // upper only
      case 3:
        lp.lb[sj] = uni(-3, 0); lp.ub[sj] = lp.lb[sj] + uni(1, 8); break;
      case 4: lp.lb[sj] = lp.ub[sj] = uni(-2, 3); break;               // fixed
      default: lp.lb[sj] = 0; lp.ub[sj] = uni(1, 4); break;
    }
    x0[sj] = std::max(lp.lb[sj], std::min(lp.ub[sj], x0[sj]));
    lp.cost[sj] = coin(0.2) ? 0.0 : uni(-5, 5);
    // Mostly a cost that pushes a one-sided column towards its bound, so
    // that not every model is unbounded.
    if (!coin(0.1)) {
      if (kind == 0) lp.cost[sj] = 0.0;
      if (kind == 1) lp.cost[sj] = lp.sense * std::fabs(lp.cost[sj]);
      if (kind == 2) lp.cost[sj] = -lp.sense * std::fabs(lp.cost[sj]);
    }
  }
  std::vector<std::vector<std::pair<int, double>>> rows(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) {
    const int shape = uni(0, 9);
    int len = shape == 0 ? 0 : shape == 1 ? 1 : shape == 2 ? 2 : uni(1, std::min(n, 8));
    for (int t = 0; t < len; ++t) {
      const int j = uni(0, n - 1);
      bool seen = false;
      for (auto& e : rows[static_cast<size_t>(i)]) seen = seen || e.first == j;
      if (seen) continue;
      int a = uni(-4, 4);
      if (a == 0) a = 1;
      rows[static_cast<size_t>(i)].emplace_back(j, a);
    }
  }
  // Duplicate columns: a copy of an earlier column scaled by f, cost too.
  for (int j = 1; j < n; ++j) {
    if (!coin(0.1)) continue;
    const int k = uni(0, j - 1);
    const double f = coin(0.5) ? 2.0 : -1.0;
    for (auto& row : rows) {
      for (auto& e : row) if (e.first == j) e.second = 0.0;
      double ak = 0.0;
      for (auto& e : row) if (e.first == k) ak = e.second;
      if (ak != 0.0) row.emplace_back(j, f * ak);
    }
    lp.cost[static_cast<size_t>(j)] = f * lp.cost[static_cast<size_t>(k)];
  }
  lp.rtype.assign(static_cast<size_t>(m), 'E');
  lp.rhs.assign(static_cast<size_t>(m), 0.0);
  for (int i = 0; i < m; ++i) {
    double act = 0.0, amin = 0.0;
    bool finite_min = true;
    for (auto& e : rows[static_cast<size_t>(i)]) {
      if (e.second == 0.0) continue;
      const size_t j = static_cast<size_t>(e.first);
      act += e.second * x0[j];
      const double end = e.second > 0 ? lp.lb[j] : lp.ub[j];
      if (std::fabs(end) >= 1e30) finite_min = false; else amin += e.second * end;
      lp.cols[j].emplace_back(i, e.second);
    }
    const int kind = uni(0, 9);
    const size_t si = static_cast<size_t>(i);
    if (kind < 4) lp.rtype[si] = 'L', lp.rhs[si] = act + uni(0, 3);
    else if (kind < 7) lp.rtype[si] = 'G', lp.rhs[si] = act - uni(0, 3);
    else if (kind < 9) lp.rtype[si] = 'E', lp.rhs[si] = act;
    else if (finite_min) lp.rtype[si] = 'L', lp.rhs[si] = amin;   // forcing row
    else lp.rtype[si] = 'L', lp.rhs[si] = act;
  }
  // One model in eight gets a row pushed far away from the known point.
  if (m > 0 && seed % 8 == 3) {
    const size_t si = static_cast<size_t>(uni(0, m - 1));
    lp.rhs[si] += lp.rtype[si] == 'G' ? 50 : -50;
  }
  return lp;
}

// Solves the LP of `seed` without presolve, then with each level bit alone
// and at the default level by both simplex methods: same status, same
// objective, and the certificate of an optimal basis.
inline void check_seed(pPMenv env, unsigned seed) {
  const Lp lp = random_lp(seed);
  const Solved off = solve(env, lp, 0, 0);
  ASSERT_EQ(off.rc, 0) << "seed " << seed;
  for (int level : {0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x12, 254}) {
    for (int method : {1, 2}) {
      const std::string what = "seed " + std::to_string(seed) + " level " +
                               std::to_string(level) + " method " + std::to_string(method);
      const Solved on = solve(env, lp, level, method);
      EXPECT_EQ(on.rc, 0) << what;
      const bool off_decided = off.status == 2 || off.status == 3 || off.status == 4;
      if (off_decided) {
        if (off.status == 2) EXPECT_EQ(on.status, 2) << what;
        else EXPECT_TRUE(on.status == off.status || on.status == 6) << what << " status " << on.status;
      }
      if (off.status != 2 || on.status != 2) continue;
      EXPECT_NEAR(on.obj, off.obj, 1e-9 * std::max(1.0, std::fabs(off.obj))) << what;
      expect_optimal_basis(lp, on, what);
    }
  }
}

}  // namespace pretest
