// The dual simplex on hand-built work records: known optima, the KKT
// conditions of the final basis, infeasibility and unboundedness verdicts,
// the pricing and ratio variants and repeatability.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "dual_fixture.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using dualtest::Options;
using dualtest::Record;

struct Case {
  Lp lp;
  int xstat;
  double optimum;  // checked when xstat is XSTAT_OPT
};

std::vector<Case> textbook_cases() {
  std::vector<Case> cases;
  // max 3x + 5y, x <= 4, 2y <= 12, 3x + 2y <= 18: 36 at (2, 6).
  cases.push_back({dualtest::make_lp("max_L", -1, {3, 5}, {{1, 0}, {0, 2}, {3, 2}}, "LLL", {4, 12, 18},
                        {0, 0}, {kInf, kInf}),
                   XSTAT_OPT, 36.0});
  // min 2x + 3y, x + y >= 4, x + 3y >= 6: 9 at (3, 1).
  cases.push_back({dualtest::make_lp("min_G", 1, {2, 3}, {{1, 1}, {1, 3}}, "GG", {4, 6}, {0, 0}, {kInf, kInf}),
                   XSTAT_OPT, 9.0});
  // min x + 2y + 3z, x + y + z = 6, y - z >= 1, x <= 2 (box): x = 2, y = 4 → 10.
  cases.push_back({dualtest::make_lp("min_E_box", 1, {1, 2, 3}, {{1, 1, 1}, {0, 1, -1}}, "EG", {6, 1},
                        {0, 0, 0}, {2, kInf, kInf}),
                   XSTAT_OPT, 10.0});
  // max x + 2y, x + y <= 4, x <= 3 and y <= 2 as [-inf, u] columns: 6 at (2, 2).
  cases.push_back({dualtest::make_lp("minus_inf_upper", -1, {1, 2}, {{1, 1}}, "L", {4}, {-kInf, -kInf},
                        {3, 2}),
                   XSTAT_OPT, 6.0});
  // A free column and a free ('N') row: min x + y, x - y >= -2 (x free),
  // x + y >= 1, free row x + 5y (ignored): optimum 1.
  cases.push_back({dualtest::make_lp("free_col_N_row", 1, {1, 1}, {{1, -1}, {1, 1}, {1, 5}}, "GGN",
                        {-2, 1, 0}, {-kInf, 0}, {kInf, kInf}),
                   XSTAT_OPT, 1.0});
  // Fractional knapsack: max 10a + 13b + 7c + 8d, 4a + 6b + 5c + 3d <= 10,
  // all in [0, 1]: d, a (ratios 2.67, 2.5), then b: 3/6 → 8 + 10 + 6.5 = 24.5.
  cases.push_back({dualtest::make_lp("knapsack_flips", -1, {10, 13, 7, 8}, {{4, 6, 5, 3}}, "L", {10},
                        {0, 0, 0, 0}, {1, 1, 1, 1}),
                   XSTAT_OPT, 24.5});
  // Degenerate vertex: min -x - y, x <= 1, y <= 1, x + y <= 2, 2x + 2y <= 4,
  // x - y <= 0 and y - x <= 0 through (1, 1): -2.
  cases.push_back({dualtest::make_lp("degenerate", 1, {-1, -1},
                        {{1, 0}, {0, 1}, {1, 1}, {2, 2}, {1, -1}, {-1, 1}}, "LLLLLL",
                        {1, 1, 2, 4, 0, 0}, {0, 0}, {kInf, kInf}),
                   XSTAT_OPT, -2.0});
  // Empty row and empty column: min x + 0 z, x >= 2, empty row 0 <= 5.
  cases.push_back({dualtest::make_lp("empty_row_col", 1, {1, 0}, {{1, 0}, {0, 0}}, "GL", {2, 5}, {0, 0},
                        {kInf, 7}),
                   XSTAT_OPT, 2.0});
  // Fixed column: min x + y, x + y >= 3, y fixed at 1: 3.
  cases.push_back({dualtest::make_lp("fixed_col", 1, {1, 1}, {{1, 1}}, "G", {3}, {0, 1}, {kInf, 1}),
                   XSTAT_OPT, 3.0});
  // Beale's cycling example: min -3/4 a + 150 b - 1/50 c + 6 d with
  // 1/4 a - 60 b - 1/25 c + 9 d <= 0, 1/2 a - 90 b - 1/50 c + 3 d <= 0, c <= 1:
  // -1/20 at a = 1/25, c = 1.
  cases.push_back({dualtest::make_lp("beale_cycling", 1, {-0.75, 150, -0.02, 6},
                        {{0.25, -60, -0.04, 9}, {0.5, -90, -0.02, 3}, {0, 0, 1, 0}}, "LLL",
                        {0, 0, 1}, {0, 0, 0, 0}, {kInf, kInf, kInf, kInf}),
                   XSTAT_OPT, -0.05});
  // No rows: every column at its best bound, min 2x - y, x in [1, 3], y in [0, 4].
  cases.push_back({dualtest::make_lp("no_rows", 1, {2, -1}, {}, "", {}, {1, 0}, {3, 4}), XSTAT_OPT, -2.0});
  // No columns: rows of logicals only, 0 <= 5 and 0 >= -1.
  cases.push_back({dualtest::make_lp("no_columns", 1, {}, {{}, {}}, "LG", {5, -1}, {}, {}), XSTAT_OPT, 0.0});
  // Infeasible: x + y <= 1 and x + y >= 3.
  cases.push_back({dualtest::make_lp("infeasible", 1, {1, 1}, {{1, 1}, {1, 1}}, "LG", {1, 3}, {0, 0},
                        {kInf, kInf}),
                   XSTAT_INF, 0.0});
  // Unbounded: min -x, x - y <= 1.
  cases.push_back({dualtest::make_lp("unbounded", 1, {-1, 0}, {{1, -1}}, "L", {1}, {0, 0}, {kInf, kInf}),
                   XSTAT_INFORUNB, 0.0});
  return cases;
}

void expect_solved(Record& rec, const Case& c, const char* variant) {
  ASSERT_EQ(rec.lu_status(), 0) << c.lp.name;
  const int result = pm::dsimplex(&rec.glp);
  ASSERT_EQ(result, 0) << c.lp.name << " " << variant << rec.log();
  ASSERT_EQ(rec.glp.xstat, c.xstat) << c.lp.name << " " << variant << rec.log();
  if (c.xstat == XSTAT_OPT || c.xstat == XSTAT_INF) {
    // Verdicts on fresh factors with the perturbation removed.
    EXPECT_EQ(pm::PMI_lu_eta_size(&rec.glp), 0) << c.lp.name << " " << variant;
    EXPECT_EQ(rec.glp.pert, 0) << c.lp.name << " " << variant;
  }
  if (c.xstat != XSTAT_OPT) return;
  EXPECT_NEAR(rec.objective(), c.optimum, 1e-7 * (1.0 + std::fabs(c.optimum)))
      << c.lp.name << " " << variant;
  EXPECT_NEAR(rec.glp.objuser, c.optimum, 1e-7 * (1.0 + std::fabs(c.optimum))) << c.lp.name;
  std::string what;
  EXPECT_LE(rec.kkt_residual(&what), 1e-7) << c.lp.name << " " << variant << ": " << what;
}

TEST(DualSimplex, TextbookLpsReachTheirOptima) {
  for (const Case& c : textbook_cases()) {
    Record rec(c.lp, Options{});
    expect_solved(rec, c, "default");
  }
}

TEST(DualSimplex, PricingAndRatioVariantsAgree) {
  struct Variant {
    const char* name;
    int dpricing, dratio;
  };
  const Variant variants[] = {{"dantzig", 0, 1}, {"steepest", 1, 1}, {"devex", 3, 1},
                              {"approx-devex", 4, 1}, {"two-pass", 1, 0}, {"two-pass-devex", 3, 0}};
  for (const Case& c : textbook_cases()) {
    for (const Variant& v : variants) {
      Options opt;
      opt.dpricing = v.dpricing;
      opt.dratio = v.dratio;
      Record rec(c.lp, opt);
      expect_solved(rec, c, v.name);
    }
  }
}

// Single-phase method on truncated bounds: the same optima. It hands an LP
// to the primal method (switch) when the LP is dual infeasible, and also
// when its start had to move columns to their bounds (counted as dual
// infeasibilities of that factorization) or onto artificial bounds (1e15)
// and no pivot row is left; the primal simplex then finishes.
TEST(DualSimplex, DualPhaseThreeReachesTheSameOptima) {
  int optimal = 0, switched = 0;
  for (const Case& c : textbook_cases()) {
    for (int dp : {-1, 0, 3}) {
      Case expected = c;
      if (c.xstat == XSTAT_INFORUNB) expected.xstat = XSTAT_SWITCH;
      Options opt;
      opt.dphase = 3;
      opt.dpricing = dp;
      Record rec(c.lp, opt);
      if (c.xstat == XSTAT_OPT) {
        Record probe(c.lp, opt);
        ASSERT_EQ(pm::dsimplex(&probe.glp), 0);
        if (probe.glp.xstat == XSTAT_SWITCH) {
          ++switched;
          continue;
        }
        ++optimal;
      }
      expect_solved(rec, expected, "phase 3");
    }
  }
  EXPECT_GT(optimal, switched);
}

TEST(DualSimplex, RandomLpsSatisfyKktInEveryVariant) {
  std::mt19937_64 rng(20261217);
  const struct {
    int m, n;
    double density;
  } sizes[] = {{5, 8, 0.6}, {20, 30, 0.3}, {40, 60, 0.15}, {60, 40, 0.1}, {80, 120, 0.05}};
  const int pricing[] = {-1, 0, 3, 4};
  const int ratio[] = {1, 0};
  const int phase[] = {0, 3};
  for (const auto& s : sizes) {
    for (int rep = 0; rep < 3; ++rep) {
      const Lp lp = dualtest::random_lp(rng, s.m, s.n, s.density);
      double reference = 0.0;
      bool have = false;
      for (int dp : pricing) {
        for (int dr : ratio) {
         for (int ph : phase) {
          Options opt;
          opt.dpricing = dp;
          opt.dratio = dr;
          opt.dphase = ph;
          opt.refactfrq = 25;
          Record rec(lp, opt);
          ASSERT_EQ(rec.lu_status(), 0);
          const int result = pm::dsimplex(&rec.glp);
          ASSERT_EQ(result, 0);
          ASSERT_EQ(rec.glp.xstat, XSTAT_OPT)
              << "m=" << s.m << " n=" << s.n << " rep=" << rep << " dp=" << dp << " dr=" << dr
              << " ph=" << ph;
          std::string what;
          EXPECT_LE(rec.kkt_residual(&what), 1e-7)
              << "m=" << s.m << " rep=" << rep << " dp=" << dp << " dr=" << dr << ": " << what;
          const double z = rec.objective();
          if (!have) {
            reference = z;
            have = true;
          }
          EXPECT_NEAR(z, reference, 1e-6 * (1.0 + std::fabs(reference)));
         }
        }
      }
    }
  }
}

TEST(DualSimplex, RerunRepeatsTheIterationCount) {
  std::mt19937_64 rng(7);
  const Lp lp = dualtest::random_lp(rng, 50, 70, 0.12);
  double iters[2];
  for (double& it : iters) {
    Options opt;
    opt.refactfrq = 20;
    Record rec(lp, opt);
    ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
    ASSERT_EQ(rec.glp.xstat, XSTAT_OPT);
    it = rec.glp.iter;
  }
  EXPECT_GT(iters[0], 0.0);
  EXPECT_EQ(iters[0], iters[1]);
}

TEST(DualSimplex, IterationLimitStopsTheRun) {
  std::mt19937_64 rng(11);
  const Lp lp = dualtest::random_lp(rng, 30, 40, 0.2);
  Options opt;
  opt.ilim = 2;
  Record rec(lp, opt);
  ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
  EXPECT_EQ(rec.glp.xstat, XSTAT_ITERLIM);
  EXPECT_LE(rec.glp.iter, 3.0);
}

TEST(DualSimplex, TraceLogsTheBannerAndTheVerdict) {
  const Case c = textbook_cases()[0];
  Options opt;
  opt.prtfg = 1;
  Record rec(c.lp, opt);
  ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
  EXPECT_NE(rec.log().find("Entering dual simplex.  (LP="), std::string::npos);
  EXPECT_NE(rec.log().find("new xstat(2):XSTAT_OPT (cur:1)"), std::string::npos) << rec.log();
  EXPECT_NE(rec.log().find("*optimal value = 36"), std::string::npos) << rec.log();
}

TEST(DualSimplex, DrecoverFlipsLogicalsAtLowerAndFixedOnly) {
  const Case c = textbook_cases()[0];
  Record rec(c.lp, Options{});
  GLP& g = rec.glp;
  const int n = g.n;
  g.cbas[n + 0] = -1;
  g.cbas[n + 1] = -2;
  g.cbas[n + 2] = -4;
  std::vector<double> d = {1, 2, 3, 4, 5};
  pm::drecover(&g, d.data());
  EXPECT_EQ(d, (std::vector<double>{1, 2, -3, 4, -5}));
}


// Assignment problems (totally unimodular, highly degenerate): the LP optimum
// is the best permutation, found by enumeration.
TEST(DualSimplex, AssignmentProblemsMatchEnumeration) {
  std::mt19937_64 rng(3);
  std::uniform_int_distribution<int> cost(1, 40);
  for (int k = 3; k <= 7; ++k) {
    for (int sense : {1, -1}) {
      std::vector<std::vector<double>> w(static_cast<size_t>(k), std::vector<double>(static_cast<size_t>(k)));
      for (auto& row : w)
        for (double& v : row) v = cost(rng);
      std::vector<int> perm(static_cast<size_t>(k));
      for (int i = 0; i < k; ++i) perm[static_cast<size_t>(i)] = i;
      double best = sense > 0 ? 1e300 : -1e300;
      do {
        double z = 0.0;
        for (int i = 0; i < k; ++i) z += w[static_cast<size_t>(i)][static_cast<size_t>(perm[static_cast<size_t>(i)])];
        best = sense > 0 ? std::min(best, z) : std::max(best, z);
      } while (std::next_permutation(perm.begin(), perm.end()));
      Lp lp;
      lp.name = "assignment";
      lp.sense = sense;
      const int n = k * k;
      lp.a.assign(static_cast<size_t>(2 * k), std::vector<double>(static_cast<size_t>(n), 0.0));
      for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j) {
          const int v = i * k + j;
          lp.cost.push_back(w[static_cast<size_t>(i)][static_cast<size_t>(j)]);
          lp.lb.push_back(0.0);
          lp.ub.push_back(sense > 0 ? kInf : 1.0);
          lp.a[static_cast<size_t>(i)][static_cast<size_t>(v)] = 1.0;
          lp.a[static_cast<size_t>(k + j)][static_cast<size_t>(v)] = 1.0;
        }
      }
      lp.rtype.assign(static_cast<size_t>(2 * k), 'E');
      lp.rhs.assign(static_cast<size_t>(2 * k), 1.0);
      for (int ph : {0, 3}) {
        Options opt;
        opt.dphase = ph;
        Record rec(lp, opt);
        expect_solved(rec, Case{lp, XSTAT_OPT, best}, ph ? "phase 3" : "phase 0");
      }
    }
  }
}

}  // namespace

namespace {

// Larger and very sparse: the leaving rows come from the sorted candidate
// list with merges rather than from full scans.
TEST(DualSimplex, SparseLpUsesTheCandidateList) {
  std::mt19937_64 rng(5);
  const Lp lp = dualtest::random_lp(rng, 600, 800, 0.004);
  for (int ph : {0, 3}) {
    Options opt;
    opt.dphase = ph;
    Record rec(lp, opt);
    ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
    ASSERT_EQ(rec.glp.xstat, XSTAT_OPT);
    std::string what;
    EXPECT_LE(rec.kkt_residual(&what), 1e-7) << what;
    EXPECT_EQ(rec.glp.dpickrow, 0);
  }
}

}  // namespace

namespace {

// Boxed columns and a row that asks for less than the lower bounds allow.
TEST(DualSimplex, RandomInfeasibleLpsAreReportedInfeasible) {
  std::mt19937_64 rng(13);
  for (int rep = 0; rep < 6; ++rep) {
    Lp lp = dualtest::random_lp(rng, 20 + 10 * rep, 30, 0.2);
    double lower_sum = 0.0;
    std::vector<double> row(lp.cost.size(), 0.0);
    for (size_t j = 0; j < lp.cost.size(); ++j) {
      if (lp.lb[j] <= -kInf) lp.lb[j] = lp.ub[j] - 3.0;
      row[j] = 1.0;
      lower_sum += lp.lb[j];
    }
    lp.a.push_back(row);
    lp.rtype.push_back('L');
    lp.rhs.push_back(lower_sum - 1.0);
    for (int ph : {0, 3}) {
      Options opt;
      opt.dphase = ph;
      Record rec(lp, opt);
      expect_solved(rec, Case{lp, XSTAT_INF, 0.0}, ph ? "phase 3" : "phase 0");
    }
  }
}

}  // namespace


namespace {

TEST(DualSimplex, CutoffAndTimeLimitEndTheRun) {
  const Case c = textbook_cases()[1];  // min_G, optimum 9
  {
    // The objective is evaluated on fresh factors: refactorize every pivot.
    Options every;
    every.refactfrq = 1;
    Record rec(c.lp, every);
    rec.glp.usecutoff = 1;
    rec.glp.cutoff = 5.0;
    ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
    EXPECT_EQ(rec.glp.xstat, XSTAT_CUTOFF);
    EXPECT_GT(rec.glp.objuser, 5.0);
    EXPECT_LE(rec.glp.objuser, 9.0 + 1e-9);  // a dual bound never passes the optimum
  }
  {
    Record rec(c.lp, Options{});
    rec.glp.usecutoff = 1;
    rec.glp.cutoff = 20.0;  // not reached
    ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
    EXPECT_EQ(rec.glp.xstat, XSTAT_OPT);
  }
  {
    Record rec(c.lp, Options{});
    rec.glp.tlim = 0.0;
    ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
    EXPECT_EQ(rec.glp.xstat, XSTAT_TIMELIM);
  }
}

// A second run on the same record starts from the basis the first one left
// (warm start) after the data changed, and reaches the new optimum.
TEST(DualSimplex, ReentryAfterARightHandSideChange) {
  Case c = textbook_cases()[5];  // knapsack: max, capacity 10 → 24.5
  Record rec(c.lp, Options{});
  ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
  ASSERT_EQ(rec.glp.xstat, XSTAT_OPT);
  const double first_iters = rec.glp.iter;
  // Capacity 7: d (3) then a (4) exactly → 8 + 10 = 18.
  rec.glp.rhs[0] = 7.0;
  rec.glp.xstat = XSTAT_CONT;
  rec.glp.wfact = WFACT_INIT;
  rec.glp.slackbas = 0;
  ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
  ASSERT_EQ(rec.glp.xstat, XSTAT_OPT);
  EXPECT_NEAR(rec.objective(), 18.0, 1e-9);
  std::string what;
  EXPECT_LE(rec.kkt_residual(&what), 1e-7) << what;
  EXPECT_LE(rec.glp.iter - first_iters, 3.0);  // a few dual pivots from the old basis
}

}  // namespace
