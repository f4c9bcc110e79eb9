// Pieces of the dual simplex checked against independent computations: the
// candidate-list sort and merge, the ratio heap, the steepest-edge update,
// the cost perturbation, the reduced costs and the phase choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "dual_fixture.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using dualtest::Options;
using dualtest::Record;

TEST(DualLists, BisortOrdersByNonIncreasingPriority) {
  std::mt19937_64 rng(1);
  std::uniform_int_distribution<int> small(0, 9);
  for (int n : {0, 1, 2, 3, 7, 64, 301}) {
    std::vector<double> prio(static_cast<size_t>(n));
    for (double& p : prio) p = small(rng);  // many ties
    std::vector<int> index(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) index[static_cast<size_t>(k)] = k;
    pm::bisort(n, index.data(), prio.data());
    std::vector<int> sorted = index;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < n; ++k) ASSERT_EQ(sorted[static_cast<size_t>(k)], k);  // a permutation
    std::vector<double> got, want = prio;
    for (int i : index) got.push_back(prio[static_cast<size_t>(i)]);
    std::sort(want.begin(), want.end(), std::greater<double>());
    EXPECT_EQ(got, want) << "n=" << n;
  }
}

// A record whose basic values are set by hand (logical basis, L rows with
// bounds [0, inf] on the logicals, unit weights).
struct ListRecord {
  Lp lp;
  std::unique_ptr<Record> rec;
  explicit ListRecord(int m) {
    lp.cost = {1.0};
    lp.lb = {0.0};
    lp.ub = {kInf};
    lp.a.assign(static_cast<size_t>(m), std::vector<double>{1.0});
    lp.rtype.assign(static_cast<size_t>(m), 'L');
    lp.rhs.assign(static_cast<size_t>(m), 0.0);
    rec = std::make_unique<Record>(lp, Options{});
    GLP& g = rec->glp;
    EXPECT_EQ(pm::dlpini(&g, nullptr), 0);
    for (int i = 0; i < m; ++i) g.dnorm[i] = 1.0 + 0.25 * (i % 3);
  }
  GLP& glp() { return rec->glp; }
};

// Independent expectation: the infeasible positions ordered by score.
std::vector<int> expected_order(GLP& g) {
  std::vector<std::pair<double, int>> v;
  for (int i = 0; i < g.m; ++i) {
    if (g.rstat[i] == '3') continue;
    const double x = g.xb[i];
    const int b = g.rbas[i];
    double f = 0.0;
    if (x - g.lb[b] <= -g.reps) f = g.lb[b] - x;
    else if (x - g.ub[b] >= g.reps) f = x - g.ub[b];
    if (f > 0.0) v.push_back({f * f / g.dnorm[i], i});
  }
  std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::vector<int> out;
  for (auto& p : v) out.push_back(p.second);
  return out;
}

void expect_list(GLP& g, const std::vector<int>& want) {
  ASSERT_EQ(g.ncinf, static_cast<int>(want.size()));
  for (int k = 0; k < g.ncinf; ++k) {
    const int i = g.cndlist[k];
    const int w = want[static_cast<size_t>(k)];
    // Equal scores may come in either order: compare scores.
    const double si = std::pow(g.xb[i], 2) / g.dnorm[i];
    const double sw = std::pow(g.xb[w], 2) / g.dnorm[w];
    EXPECT_DOUBLE_EQ(si, sw) << "position " << k;
    EXPECT_EQ(g.rstat[i], '0');
  }
  for (int i = 0; i < g.m; ++i) {
    EXPECT_EQ(g.dwork[i], 0.0);
    EXPECT_EQ(g.iwork[i], 0);
  }
}

TEST(DualLists, FullBuildAndMergeKeepTheScoreOrder) {
  ListRecord lr(60);
  GLP& g = lr.glp();
  std::mt19937_64 rng(2);
  std::uniform_real_distribution<double> val(-3.0, 1.0);
  for (int i = 0; i < g.m; ++i) g.xb[i] = val(rng);
  g.rstat[5] = '3';
  pm::rhssort_phase2(&g);
  EXPECT_NE(g.rstat[5], '3');  // a full build re-marks rejected rows
  expect_list(g, expected_order(g));
  // Change values as pivots would: mark changed rows '2' (infeasible) or
  // '1', reject one listed row, then merge.
  for (int round = 0; round < 5; ++round) {
    for (int t = 0; t < 15; ++t) {
      const int i = static_cast<int>(rng() % static_cast<unsigned>(g.m));
      g.xb[i] = val(rng);
      g.rstat[i] = g.xb[i] < -g.reps ? '2' : '1';
    }
    const int rejected = g.cndlist[0];
    g.rstat[rejected] = '3';
    g.cndpos = 3;
    pm::rhsmerg_phase2(&g);
    EXPECT_EQ(g.rstat[rejected], '3');
    EXPECT_EQ(g.cndpos, 0);
    EXPECT_EQ(g.cndleft, g.rhscndmax);
    expect_list(g, expected_order(g));
  }
  pm::rhsfull_phase2(&g);
  int count = 0;
  for (int i = 0; i < g.m; ++i) count += g.xb[i] < -g.reps;
  EXPECT_EQ(g.ncinf, count);
}

TEST(DualLists, EmptyBuildMarksEveryRowFeasible) {
  ListRecord lr(10);
  GLP& g = lr.glp();
  for (int i = 0; i < g.m; ++i) g.xb[i] = 1.0;
  pm::rhssort_phase2(&g);
  EXPECT_EQ(g.ncinf, 0);
  for (int i = 0; i < g.m; ++i) EXPECT_EQ(g.rstat[i], '1');
}

TEST(DualLists, MergeBudgetIsAPowerOfM) {
  ListRecord lr(100);
  EXPECT_EQ(pm::pmi_init_rhscndmax(&lr.glp()), 25);  // 100^0.7 = 25.1
  ListRecord lr50(50);
  EXPECT_EQ(pm::pmi_init_rhscndmax(&lr50.glp()), 20);  // 15.5, raised to 20
}

TEST(DualRatioQueue, RemovesInKeyOrderAndKeepsRemovedBehindTheHeap) {
  std::mt19937_64 rng(4);
  std::uniform_real_distribution<double> key(-5.0, 5.0);
  std::vector<RatioEntry> heap(200);
  std::vector<double> keys;
  int count = 0;
  for (int k = 0; k < 200; ++k) {
    const double v = k % 7 == 0 ? 1.0 : key(rng);
    keys.push_back(v);
    pm::queue_put_min(heap.data(), &count, k, v);
  }
  std::sort(keys.begin(), keys.end());
  for (int k = 0; k < 200; ++k) {
    const RatioEntry e = pm::queue_get_min(heap.data(), &count);
    EXPECT_EQ(e.key, keys[static_cast<size_t>(k)]);
    EXPECT_EQ(heap[static_cast<size_t>(count)].key, e.key);  // stored behind the heap
  }
  // The max-heap mirrors it.
  count = 0;
  for (int k = 0; k < 50; ++k) pm::queue_put_max(heap.data(), &count, k, keys[static_cast<size_t>(k)]);
  for (int k = 49; k >= 0; --k) EXPECT_EQ(pm::queue_get_max(heap.data(), &count).key, keys[static_cast<size_t>(k)]);
}

// Steepest-edge update after one pivot against the exact norms of the rows
// of the new basis inverse (dense reference).
TEST(DualPricing, SteepestEdgeUpdateMatchesExactNormsAfterAPivot) {
  const int m = 4;
  // Old basis B (columns), entering column a, pivot position r = 1.
  const double B[4][4] = {{2, 0, 1, 0}, {1, 3, 0, 0}, {0, 1, 4, 1}, {0, 0, 1, 2}};
  const double a[4] = {1, 2, -1, 1};
  const int r = 1;
  auto inverse_rows = [&](double M[4][4], std::vector<std::vector<double>>* rows) {
    // rows[i] = e_i' M^-1, by solving M' z = e_i.
    rows->assign(m, std::vector<double>(m));
    for (int i = 0; i < m; ++i) {
      std::vector<double> Mt(m * m), e(m, 0.0), z;
      for (int p = 0; p < m; ++p)
        for (int q = 0; q < m; ++q) Mt[static_cast<size_t>(p * m + q)] = M[q][p];
      e[static_cast<size_t>(i)] = 1.0;
      ASSERT_TRUE(dualtest::dense_solve(Mt, e, m, &z));
      (*rows)[static_cast<size_t>(i)] = z;
    }
  };
  double Bold[4][4], Bnew[4][4];
  for (int p = 0; p < m; ++p)
    for (int q = 0; q < m; ++q) Bold[p][q] = Bnew[p][q] = B[p][q];
  for (int p = 0; p < m; ++p) Bnew[p][r] = a[p];
  std::vector<std::vector<double>> rho_old, rho_new;
  inverse_rows(Bold, &rho_old);
  inverse_rows(Bnew, &rho_new);
  // alpha = B^-1 a, tau = B^-1 rho_r, omega = |rho_r|^2, old weights exact.
  std::vector<double> alpha(m, 0.0), tau(m, 0.0), w(m, 0.0);
  for (int i = 0; i < m; ++i)
    for (int p = 0; p < m; ++p) {
      alpha[static_cast<size_t>(i)] += rho_old[static_cast<size_t>(i)][static_cast<size_t>(p)] * a[p];
      tau[static_cast<size_t>(i)] += rho_old[static_cast<size_t>(i)][static_cast<size_t>(p)] * rho_old[static_cast<size_t>(r)][static_cast<size_t>(p)];
      w[static_cast<size_t>(i)] += std::pow(rho_old[static_cast<size_t>(i)][static_cast<size_t>(p)], 2);
    }
  const double omega = w[static_cast<size_t>(r)];
  const double alpha_r = alpha[static_cast<size_t>(r)];
  std::vector<double> col_val(m + 1, 0.0), tau_val(m + 1, 0.0), dwork(m, 0.0);
  std::vector<int> col_ind(m + 1, 0), tau_ind(m + 1, 0);
  sparsv col, tv;
  col.ind = col_ind.data();
  col.val = col_val.data();
  tv.ind = tau_ind.data();
  tv.val = tau_val.data();
  for (int i = 0; i < m; ++i) {
    col.val[i] = i == r ? 0.0 : alpha[static_cast<size_t>(i)];
    tv.val[i] = tau[static_cast<size_t>(i)];
  }
  col.nnz = -1;
  tv.nnz = -1;
  pm::updnorm(r, &col, &tv, w.data(), dwork.data(), m, alpha_r, omega, 1e-15);
  for (int i = 0; i < m; ++i) {
    double exact = 0.0;
    for (int p = 0; p < m; ++p) exact += std::pow(rho_new[static_cast<size_t>(i)][static_cast<size_t>(p)], 2);
    EXPECT_LT(exact, 1.0) << i;  // rows whose weight a floor of 1 + mu^2 would inflate
    EXPECT_NEAR(w[static_cast<size_t>(i)], exact, 1e-12) << i;
  }
  EXPECT_NEAR(w[static_cast<size_t>(r)], omega / (alpha_r * alpha_r), 1e-15);
}

// Through whole dual iterations (pivot row, entering column with its second
// solve, basis swap, refactorizations): after k steepest-edge pivots every
// weight is the exact squared norm of its row of the basis inverse, computed
// densely from the basis head. The matrix has entries up to 9, so most exact
// weights lie well under 1.
TEST(DualPricing, SteepestEdgeWeightsStayExactOverManyPivots) {
  std::mt19937 gen(20261217);
  std::uniform_real_distribution<double> coef(1.0, 9.0), unit(0.0, 1.0);
  Lp lp;
  const int m = 15, n = 25;
  lp.cost.resize(n);
  lp.lb.assign(n, 0.0);
  lp.ub.assign(n, kInf);
  lp.a.assign(m, std::vector<double>(n, 0.0));
  for (int j = 0; j < n; ++j) {
    lp.cost[static_cast<size_t>(j)] = 1.0 + 4.0 * unit(gen);  // the slack basis is dual feasible
    if (j % 3 == 0) lp.ub[static_cast<size_t>(j)] = 2.0 + unit(gen);  // some boxed: bound flips
  }
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j)
      if (unit(gen) < 0.4 || i == j) lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)] = (unit(gen) < 0.3 ? -1.0 : 1.0) * coef(gen);
  lp.rtype.assign(m, 'G');
  lp.rhs.assign(m, 0.0);
  for (int i = 0; i < m; ++i) lp.rhs[static_cast<size_t>(i)] = 1.0 + 10.0 * unit(gen);
  int checked = 0;
  for (double limit : {2.0, 5.0, 9.0, 14.0}) {
    Options opt;
    opt.dpricing = 1;
    opt.ilim = limit;
    Record rec(lp, opt);
    ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
    const GLP& g = rec.glp;
    if (g.iter < limit) continue;  // finished earlier: nothing mid-run to look at
    ASSERT_EQ(g.stpedg, 1);
    std::vector<double> Bt(static_cast<size_t>(m * m), 0.0);  // row p of Bt = column p of B
    for (int p = 0; p < m; ++p) {
      const spcol& c = g.col[g.rbas[p]];
      for (int t = 0; t < c.len; ++t) Bt[static_cast<size_t>(p * m + c.ind[t])] = c.val[t];
    }
    for (int i = 0; i < m; ++i) {
      std::vector<double> e(static_cast<size_t>(m), 0.0), z;
      e[static_cast<size_t>(i)] = 1.0;
      ASSERT_TRUE(dualtest::dense_solve(Bt, e, m, &z));
      double exact = 0.0;
      for (double v : z) exact += v * v;
      EXPECT_NEAR(g.dnorm[i], exact, 1e-8 * std::max(1.0, exact)) << "after " << g.iter << " pivots, row " << i;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(DualPricing, DevexWeightsNeverFallAtThePivotPosition) {
  std::vector<double> w = {2.0, 5.0, 1.0};
  std::vector<double> v = {0.5, 0.0, -2.0};
  std::vector<int> ind(4, 0);
  sparsv col;
  col.ind = ind.data();
  col.val = v.data();
  col.nnz = -1;
  pm::updnorm4(1, &col, w.data(), 3, 4.0, 1.0, 1e-15);  // omega/alpha^2 = 1/16 < 5
  EXPECT_EQ(w[1], 5.0);
  EXPECT_EQ(w[0], 2.0);                                  // max(1*(1/8)^2 - 0.5, 2)
  std::vector<double> w3 = {2.0, 5.0, 1.0};
  pm::updnorm3(1, &col, w3.data(), 3, 4.0, 1.0, 1e-15);
  EXPECT_EQ(w3[1], 1.0);  // max(1/16, 1)
}

Lp small_lp() {
  Lp lp;
  lp.sense = 1;
  lp.cost = {1, -2, 0.5, 3};
  lp.a = {{1, 1, 0, 2}, {0, 1, -1, 1}, {1, 0, 1, 0}};
  lp.rtype = "LGE";
  lp.rhs = {4, 1, 2};
  lp.lb = {0, 0, -kInf, 0};
  lp.ub = {5, kInf, kInf, 1};
  return lp;
}

TEST(DualPerturb, SameGeneratorStateGivesTheSameShifts) {
  std::vector<double> shifts[2];
  for (auto& s : shifts) {
    Record rec(small_lp(), Options{});
    GLP& g = rec.glp;
    ASSERT_EQ(pm::dlpini(&g, nullptr), 0);
    for (int j = 0; j < g.n + g.m; ++j) g.rdc[j] = 0.0;  // all degenerate
    g.dphase = 2;
    double base = 1000.0;
    pm::dperturb(&g, &base, 1);
    EXPECT_EQ(g.pert, 1);
    EXPECT_EQ(base, 500.0);
    s.assign(g.cshift, g.cshift + g.n + g.m);
    for (int j = 0; j < g.n + g.m; ++j) {
      if (g.cbas[j] >= 0 || g.cbas[j] == -4) {
        EXPECT_EQ(g.cshift[j], 0.0);
      } else if (g.cbas[j] == -1) {
        // s - eps between (|c|+1) delta^2 and twice that, delta = 0.05 (no dmin).
        const double f = 0.05 * 0.05;
        EXPECT_GE(g.rdc[j] - g.ceps, (std::fabs(g.cost[j]) + 1.0) * f - 1e-15);
        EXPECT_LT(g.rdc[j] - g.ceps, 2.0 * (std::fabs(g.cost[j]) + 1.0) * f);
      } else if (g.cbas[j] == -3) {
        EXPECT_GT(g.rdc[j], -g.ceps);
        EXPECT_LE(g.rdc[j], g.ceps);
      }
      EXPECT_DOUBLE_EQ(g.rdc[j], g.cshift[j]);  // reduced cost 0 plus the shift
    }
  }
  EXPECT_EQ(shifts[0], shifts[1]);
}

TEST(DualPerturb, NothingNearZeroMeansNoShiftButPerturbationOn) {
  Record rec(small_lp(), Options{});
  GLP& g = rec.glp;
  ASSERT_EQ(pm::dlpini(&g, nullptr), 0);
  for (int j = 0; j < g.n + g.m; ++j) g.rdc[j] = 1.0;
  double base = 1000.0;
  pm::dperturb(&g, &base, 2);
  EXPECT_EQ(g.pert, 1);
  for (int j = 0; j < g.n + g.m; ++j) EXPECT_EQ(g.cshift[j], 0.0);
}

// Reduced costs after a factorization against c - A'y computed densely, and
// the phase chosen from the count of dual infeasibilities.
TEST(DualRedcost, RecomputationMatchesDenseDualsAndPicksThePhase) {
  Record rec(small_lp(), Options{});
  GLP& g = rec.glp;
  ASSERT_EQ(pm::dlpini(&g, nullptr), 0);
  ASSERT_EQ(pm::PMI_spx_bupdate(&g), 0);
  double base = 1000.0;
  pm::compute_redcost(&g, &base);
  // Slack basis: y solves B'y = c_B = 0, so d = c.
  for (int j = 0; j < g.n + g.m; ++j) EXPECT_DOUBLE_EQ(g.rdc[j], g.cost[j]);
  pm::compute_dinfeas(&g, &base);
  // Column 1 (cost -2, at lower, no upper bound) is the only dual
  // infeasibility; column 2 is free with cost 0.5 > tol: infeasible too.
  EXPECT_EQ(g.ndinf, 2);
  EXPECT_DOUBLE_EQ(g.sumdinf, 2.5);
  pm::choose_dual_phase(&g);
  EXPECT_EQ(g.dphase, 1);
  g.ndinf = 0;
  pm::choose_dual_phase(&g);
  EXPECT_EQ(g.dphase, 2);
  g.dphase = 3;
  g.ndinf = 5;
  pm::choose_dual_phase(&g);
  EXPECT_EQ(g.dphase, 3);
}

TEST(DualChecks, FeasibilityForAToleranceIgnoresFixedColumns) {
  Record rec(small_lp(), Options{});
  GLP& g = rec.glp;
  for (int j = 0; j < g.n + g.m; ++j) g.rdc[j] = 0.0;
  g.cbas[3] = -2;
  g.rdc[3] = 10.0;  // at upper with a positive reduced cost: infeasible
  EXPECT_EQ(pm::check_if_feas_ceps(&g, 1e-7), 0);
  g.lb[3] = g.ub[3] = 1.0;  // fixed: ignored
  EXPECT_EQ(pm::check_if_feas_ceps(&g, 1e-7), 1);
}

}  // namespace
