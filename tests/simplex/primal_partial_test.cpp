// Partial pricing: multipliers and reduced costs against a dense solve,
// the class ordering of the full recomputation, the full scan with its
// free-column preference, and the smallest-index rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "dual_fixture.h"
#include "lu/lu_interface.h"
#include "one_row_record.h"
#include "simplex/primal/primal_internal.h"

namespace {

constexpr double kInf = 1e30;

// Columns with one entry each (column j has coefficient 1 in row 0), duals
// y0 = 0, so d_j = cost_j; logicals are basic.
struct Pricing : OneRowRecord {
  Pricing(const std::vector<double>& costs, const std::vector<int>& status)
      : OneRowRecord(costs, status) {
    glp.bigM = 1e6;
  }
};

TEST(PrimalPartial, FullRecomputationOrdersByClassThenDescendingIndex) {
  // j0 at lower d=-5e-8 (not attractive, class 51); j1 free |d| just above t
  // (100); j2 at lower d=-2^26 (100); j3 at upper d=+3 (attractive); j4 at
  // lower d=+1 (not attractive); j5 fixed; j6 at lower d=-5e-8 (51).
  Pricing p({-5e-8, 2e-7, -67108864.0, 3.0, 1.0, -9.0, -5e-8}, {-1, -3, -1, -2, -1, -4, -1});
  p.vflag[4] = 0x1;  // an expired rejection is released
  p.glp.nreject = 1;
  pm::pprdc1(&p.glp);
  EXPECT_EQ(p.glp.ndinf, 3);
  EXPECT_EQ(p.vflag[4], 0);
  EXPECT_EQ(p.glp.nreject, 0);
  EXPECT_EQ(p.pclass[0], 51);
  EXPECT_EQ(p.pclass[1], 100);
  EXPECT_EQ(p.pclass[2], 100);
  EXPECT_EQ(p.pclass[5], 0);
  EXPECT_EQ(p.rdc[5], 0.0);
  // Reference order: std::sort by (class descending, index descending).
  std::vector<int> ref(8);
  std::iota(ref.begin(), ref.end(), 0);
  std::sort(ref.begin(), ref.end(), [&](int a, int b) {
    return p.pclass[a] != p.pclass[b] ? p.pclass[a] > p.pclass[b] : a > b;
  });
  EXPECT_EQ(p.candlist, ref);
  EXPECT_EQ(p.candlist[0], 2);  // ties in class 100 by descending index
  EXPECT_EQ(p.candlist[1], 1);
  // Columns whose reduced cost points the improving way (even within t, j0
  // and j6) rank above the column whose reduced cost points the other way.
  for (int j : {0, 1, 2, 3, 6}) EXPECT_GT(p.pclass[j], 50) << j;
  EXPECT_LE(p.pclass[4], 50);
}

TEST(PrimalPartial, FullScanPrefersStrongFreeColumn) {
  struct Case {
    const char* name;
    double free_d;
    int npinf;
    int expected;
  };
  // Bounded best: j0 at lower with d = -1. The free column j2 is taken once
  // |d| reaches 1% of that, or in phase 1 above sqrt(t).
  const Case cases[] = {
      {"weak free column", 0.005, 0, 0},
      {"free column at 1%", 0.01, 0, 2},
      {"free below t", 5e-8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pricing p({-1.0, -0.5, c.free_d, 2.0}, {-1, -1, -3, -1});
    p.glp.npinf = c.npinf;
    pm::ppscanfull(&p.glp);
    EXPECT_EQ(p.glp.pivj, c.expected);
    EXPECT_EQ(p.glp.scanfull, 1);
    const int nattr = c.free_d > 1e-7 ? 3 : 2;
    EXPECT_EQ(p.glp.ndinf, nattr);
    // Attractive columns first, the basic logical last.
    std::vector<int> front(p.candlist.begin(), p.candlist.begin() + nattr);
    std::sort(front.begin(), front.end());
    EXPECT_EQ(front, nattr == 3 ? std::vector<int>({0, 1, 2}) : std::vector<int>({0, 1}));
    EXPECT_EQ(p.candlist.back(), 4);
    EXPECT_EQ(p.glp.candend, 4);
  }
  // No bounded choice: the free column is taken whatever its size.
  Pricing p({1.0, 2e-7}, {-1, -3});
  pm::ppscanfull(&p.glp);
  EXPECT_EQ(p.glp.pivj, 1);
}

TEST(PrimalPartial, SmallestIndexRuleTakesFirstAttractiveColumn) {
  Pricing p({1.0, -3.0, -0.5, -9.0}, {-1, -2, -1, -1});
  p.vflag[2] = 0x4;  // excluded: passed over
  pm::pgetp0j(&p.glp);
  EXPECT_EQ(p.glp.pivj, 3);
  EXPECT_EQ(p.glp.ndinf, 1);
  EXPECT_EQ(p.glp.scanfull, 1);
  Pricing none({1.0}, {-1});
  pm::pgetp0j(&none.glp);
  EXPECT_EQ(none.glp.pivj, -1);
  EXPECT_EQ(none.glp.ndinf, 0);
}

// Dense Gaussian elimination with partial pivoting: solves M z = r.
std::vector<double> dense_solve(std::vector<std::vector<double>> M, std::vector<double> r) {
  const int n = static_cast<int>(r.size());
  for (int k = 0; k < n; ++k) {
    int p = k;
    for (int i = k + 1; i < n; ++i)
      if (std::fabs(M[i][k]) > std::fabs(M[p][k])) p = i;
    std::swap(M[k], M[p]);
    std::swap(r[k], r[p]);
    for (int i = k + 1; i < n; ++i) {
      const double f = M[i][k] / M[k][k];
      for (int j = k; j < n; ++j) M[i][j] -= f * M[k][j];
      r[i] -= f * r[k];
    }
  }
  std::vector<double> z(n);
  for (int i = n - 1; i >= 0; --i) {
    double s = r[i];
    for (int j = i + 1; j < n; ++j) s -= M[i][j] * z[j];
    z[i] = s / M[i][i];
  }
  return z;
}

// A reduced cost rounds once per term: with a = 1 + 2^-30 and y = 1 - 2^-30
// the exact d = 1 - a*y = 2^-60, which a separately rounded product (1.0)
// would cancel to zero. Same value whichever instruction set runs it.
TEST(PrimalPartial, ReducedCostRoundsOncePerTerm) {
  const double e = std::ldexp(1.0, -30);
  Pricing p({1.0, 1.0}, {-1, -1});
  p.val[0] = 1.0 + e;
  p.val[1] = 1.0 - e;
  p.duals[0] = 1.0 - e;
  EXPECT_EQ(pm::pcalc_dj(&p.glp, 0), std::ldexp(1.0, -60));
  EXPECT_EQ(pm::pcalc_dj(&p.glp, 1), 2.0 * e - std::ldexp(1.0, -60));
  p.duals[0] = 0.0;
  EXPECT_EQ(pm::pcalc_dj(&p.glp, 0), 1.0);
}

TEST(PrimalPartial, MultipliersAndReducedCostsMatchDenseSolve) {
  dualtest::Lp lp;
  lp.name = "duals";
  lp.cost = {1.0, 2.0, -1.0, 0.5};
  lp.a = {{1.0, 2.0, 1.0, 0.0}, {3.0, -1.0, 2.0, 1.0}, {0.0, 1.0, 4.0, -2.0}};
  lp.rtype = "LGE";
  lp.rhs = {10.0, 2.0, 8.0};
  lp.lb = {0.0, 0.0, 0.0, 0.0};
  lp.ub = {kInf, 5.0, 3.0, kInf};
  dualtest::Record rec(lp, dualtest::Options{});
  ASSERT_EQ(rec.lu_status(), 0);
  GLP& g = rec.glp;
  const int n = g.n, m = g.m, N = n + m;
  // Basis: structurals 0, 2, 1 in rows 0, 2, 1; row 1 marked below its bound.
  const int head[3] = {0, 1, 2};
  for (int i = 0; i < m; ++i) {
    g.cbas[n + i] = -1;
    g.rbas[i] = head[i];
    g.cbas[head[i]] = i;
  }
  ASSERT_EQ(pm::PMI_lu_fact(&g), 0);
  std::vector<double> duals(m);
  std::vector<int> candlist(N), pcl(2 * N + 2);
  g.duals = duals.data();
  g.candlist = candlist.data();
  g.pclass = pcl.data();
  g.rstat[0] = 'N';
  g.rstat[1] = 'B';
  g.rstat[2] = 'N';
  g.npinf = 1;
  g.dualstat = 0;
  pm::ppdual(&g);
  EXPECT_EQ(g.dualstat, 1);
  // Dense truth: B' y = c_B with the phase-1 weight on the 'B' row.
  std::vector<std::vector<double>> Bt(m, std::vector<double>(m, 0.0));
  std::vector<double> cb(m);
  for (int i = 0; i < m; ++i) {
    const spcol& c = g.col[g.rbas[i]];
    for (int k = 0; k < c.len; ++k) Bt[i][c.ind[k]] = c.val[k];
    cb[i] = g.cost[g.rbas[i]] - (i == 1 ? g.bigM : 0.0);
  }
  const std::vector<double> y = dense_solve(Bt, cb);
  for (int i = 0; i < m; ++i) EXPECT_NEAR(duals[i], y[i], 1e-9 * (1.0 + std::fabs(y[i]))) << i;
  pm::pprdc1(&g);
  for (int j = 0; j < N; ++j) {
    if (g.cbas[j] >= 0) continue;
    double d = g.cost[j];
    const spcol& c = g.col[j];
    for (int k = 0; k < c.len; ++k) d -= c.val[k] * y[c.ind[k]];
    EXPECT_NEAR(g.rdc[j], d, 1e-9 * (1.0 + std::fabs(d))) << "column " << j;
  }
  // Basic columns have zero reduced cost (B' y = c_B).
  for (int i = 0; i < m; ++i) EXPECT_EQ(g.rdc[g.rbas[i]], 0.0);
}

}  // namespace
