// Primal ratio tests and pivot bookkeeping on small hand-made bases, checked
// against hand-computed ratios and a brute-force minimum-ratio reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/rng/rng.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/primal/primal_internal.h"

namespace {

constexpr double kInf = 1e30;

// A basis of m rows: basic variable of row i is `basic[i]`, with its bounds,
// value and row state; the entering column is given per row (dense) or as
// (row, value) entries (packed).
struct Basis {
  int n = 0;  // structural count; the record has n + m variables
  std::vector<int> basic;
  std::vector<double> lo, up, x;
  std::string state;
};

struct Record {
  GLP glp;
  std::vector<int> rbas, cbas, iwork, ind;
  std::vector<double> lb, ub, xb, dwork, val, rdc;
  std::vector<char> rstat;
  std::vector<spcol> cols;
  sparsv column;

  Record(const Basis& b, int nvars) {
    const int m = static_cast<int>(b.basic.size());
    glp.m = m;
    glp.n = nvars - m;
    glp.inf = kInf;
    glp.reps = 1e-7;
    glp.pvteps = 1e-7;
    glp.ceps = 1e-7;
    rbas = b.basic;
    cbas.assign(nvars, -1);
    lb.assign(2 * nvars, 0.0);
    ub.assign(2 * nvars, kInf);
    for (int i = 0; i < m; ++i) {
      cbas[b.basic[i]] = i;
      lb[b.basic[i]] = b.lo[i];
      ub[b.basic[i]] = b.up[i];
    }
    xb = b.x;
    rstat.assign(b.state.begin(), b.state.end());
    iwork.assign(nvars, 0);
    dwork.assign(nvars, 0.0);
    rdc.assign(nvars, 0.0);
    cols.assign(nvars, spcol{});
    for (auto& c : cols) c.len = 1;
    glp.rbas = rbas.data();
    glp.cbas = cbas.data();
    glp.lb = lb.data();
    glp.ub = ub.data();
    glp.xb = xb.data();
    glp.rstat = rstat.data();
    glp.iwork = iwork.data();
    glp.dwork = dwork.data();
    glp.rdc = rdc.data();
    glp.col = cols.data();
    glp.colvec = &column;
  }
  void dense(const std::vector<double>& alpha) {
    val = alpha;
    column.nnz = -1;
    column.val = val.data();
    column.ind = nullptr;
  }
  void packed(const std::vector<std::pair<int, double>>& entries) {
    ind.clear();
    val.clear();
    for (auto [r, a] : entries) {
      ind.push_back(r);
      val.push_back(a);
    }
    column.nnz = static_cast<int>(entries.size());
    column.ind = ind.data();
    column.val = val.data();
  }
  int phase1(double reps2, double p, double* theta) {
    return pm::ratio1(&glp, glp.m, &column, glp.xb, glp.rstat, glp.iwork, glp.dwork, reps2, p,
                      kInf, theta);
  }
  int phase2(double reps2, double p, double* theta) {
    return pm::ratio2(&glp, glp.m, &column, glp.xb, glp.rstat, glp.iwork, glp.dwork, reps2, p,
                      kInf, theta);
  }
  bool store_clear() const {
    return std::all_of(iwork.begin(), iwork.end(), [](int v) { return v == 0; }) &&
           std::all_of(dwork.begin(), dwork.end(), [](double v) { return v == 0.0; });
  }
};

// Three rows at their lower bound 0 with room up to 10 (basic variables 3, 4, 5).
Basis three_rows(std::vector<double> x, std::string state = "NNN") {
  return Basis{3, {3, 4, 5}, {0, 0, 0}, {10, 10, 10}, std::move(x), std::move(state)};
}

TEST(PrimalRatio, EmptyColumnHasNoBlockingRow) {
  Record rec(three_rows({1, 2, 3}), 6);
  rec.packed({});
  double theta = 0.0;
  EXPECT_EQ(rec.phase2(1e-7, 1e-7, &theta), -2);
  EXPECT_EQ(theta, kInf);
  EXPECT_EQ(rec.phase1(1e-7, 1e-7, &theta), -2);
  EXPECT_EQ(theta, kInf);
}

TEST(PrimalRatio, HarrisPrefersLargerPivotWithinRelaxedBound) {
  const double reps2 = 1e-6;
  // row 0: alpha 1, ratio 1.0; row 1: alpha 2, ratio 1 + 0.5 reps2; row 2 blocks later.
  Record rec(three_rows({1.0, 2.0 * (1.0 + 0.5 * reps2), 5.0}), 6);
  rec.dense({1.0, 2.0, 1.0});
  double theta = 0.0;
  const int pos = rec.phase2(reps2, 1e-9, &theta);
  EXPECT_EQ(pos, 1);
  EXPECT_DOUBLE_EQ(theta, 1.0 + 0.5 * reps2);
  EXPECT_EQ(rec.glp.nties, 2);
  EXPECT_TRUE(rec.store_clear());
}

TEST(PrimalRatio, EqualPivotsKeepEarliestCandidate) {
  Record rec(three_rows({1.0, 1.0, 1.0}), 6);
  rec.dense({-0.5, 0.5, 0.5});  // row 0 increases towards 10: ratio 18
  double theta = 0.0;
  EXPECT_EQ(rec.phase2(1e-7, 1e-9, &theta), 1);
  EXPECT_DOUBLE_EQ(theta, 2.0);
  EXPECT_EQ(rec.glp.nties, 2);
}

TEST(PrimalRatio, PhaseTwoBlockingRules) {
  // row 0 free below ('F'): never blocks a decrease; row 1 has no upper bound:
  // never blocks an increase; row 2 within the pivot tolerance is ignored.
  Basis b = three_rows({1.0, 1.0, 1.0}, "FNN");
  b.lo[0] = -kInf;
  b.up[1] = kInf;
  Record rec(b, 6);
  rec.dense({1.0, -1.0, 1e-9});
  double theta = 0.0;
  EXPECT_EQ(rec.phase2(1e-7, 1e-7, &theta), -2);
  EXPECT_EQ(theta, kInf);
  // With pivot tolerance 0 the tiny entry blocks: ratio 1 / 1e-9.
  EXPECT_EQ(rec.phase2(1e-7, 0.0, &theta), 2);
  EXPECT_DOUBLE_EQ(theta, 1e9);
}

TEST(PrimalRatio, PhaseOneBlocksWhereInfeasibleRowsBecomeFeasible) {
  // row 0 above its upper bound 3 ('A', decreasing): blocks at 3, ratio 2;
  // row 1 below its lower bound ('B', increasing): blocks at 0, ratio 4;
  // row 2 below its lower bound but decreasing: does not block.
  Basis b = three_rows({5.0, -2.0, -1.0}, "ABB");
  b.up[0] = 3.0;
  Record rec(b, 6);
  rec.packed({{2, 1.0}, {1, -0.5}, {0, 1.0}});
  double theta = 0.0;
  const int pos = rec.phase1(1e-9, 1e-7, &theta);
  ASSERT_EQ(pos, 2);  // storage position of row 0
  EXPECT_EQ(pm::colvec_row(&rec.column, pos), 0);
  EXPECT_DOUBLE_EQ(theta, 2.0);
  // Without row 0 the 'B' row blocks where it reaches its lower bound.
  rec.packed({{2, 1.0}, {1, -0.5}});
  EXPECT_EQ(rec.phase1(1e-9, 1e-7, &theta), 1);
  EXPECT_DOUBLE_EQ(theta, 4.0);
  EXPECT_TRUE(rec.store_clear());
}

TEST(PrimalRatio, SmallestIndexRuleAmongSuccessiveLargestPivots) {
  struct Case {
    const char* name;
    std::vector<int> basic;
    std::vector<double> alpha;
    int expected;
  };
  const Case cases[] = {
      // equal pivots: the second does not raise the pivot, so the first stays
      {"equal pivots", {12, 7, 20}, {1.0, 1.0, 0.1}, 0},
      // the second raises the pivot and has the smaller basic index
      {"larger pivot smaller index", {12, 7, 20}, {1.0, 2.0, 0.1}, 1},
      // the second raises the pivot, but the first has the smaller index
      {"larger pivot larger index", {7, 12, 20}, {1.0, 2.0, 0.1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Basis b{10, c.basic, {0, 0, 0}, {10, 10, 10}, {}, "NNN"};
    for (double a : c.alpha) b.x.push_back(a * 1.0);  // every ratio is 1
    b.x[2] = 5.0;                                     // third row: ratio 50
    Record rec(b, 23);
    rec.glp.ppartial = -1;
    rec.dense(c.alpha);
    double theta = 0.0;
    EXPECT_EQ(rec.phase2(1e-7, 1e-9, &theta), c.expected);
    EXPECT_DOUBLE_EQ(theta, 1.0);
    EXPECT_EQ(rec.glp.nties, 2);
  }
}

// Scripted generator: answers the listed integers in turn.
std::vector<int> g_draws;
size_t g_next = 0;
int scripted_int(RGRecord*, int lo, int hi) {
  const int v = g_draws[g_next++ % g_draws.size()];
  EXPECT_GE(v, lo);
  EXPECT_LE(v, hi);
  return v;
}

TEST(PrimalRatio, RandomizedChoiceAfterRepeatedRestores) {
  // Candidates in recording order: row 0 (ratio 1.5, largest pivot, outside
  // the final bound 1 + reps2), row 1 (ratio 1); row 2 (ratio 3) is not
  // recorded.
  Record rec(three_rows({4.5, 1.0, 6.0}), 6);
  rec.dense({3.0, 1.0, 2.0});
  RGRecord rg;
  rg.int_draw_routine = scripted_int;
  rec.glp.rg = &rg;
  rec.glp.list0.nused = 6;
  double theta = 0.0;
  // Draw 0 (outside the bound): rejected; draw 1 accepted.
  g_draws = {0, 1};
  g_next = 0;
  EXPECT_EQ(rec.phase2(1e-7, 1e-9, &theta), 1);
  EXPECT_DOUBLE_EQ(theta, 1.0);
  EXPECT_EQ(rec.glp.nties, 0);
  EXPECT_EQ(g_next, 2u);
  EXPECT_TRUE(rec.store_clear());
  // Five restores: no draw, the largest pivot within the bound.
  rec.glp.list0.nused = 5;
  g_next = 0;
  EXPECT_EQ(rec.phase2(1e-7, 1e-9, &theta), 1);
  EXPECT_EQ(g_next, 0u);
  EXPECT_EQ(rec.glp.nties, 1);
  // Smallest-index mode never randomizes.
  rec.glp.list0.nused = 6;
  rec.glp.ppartial = -1;
  EXPECT_EQ(rec.phase2(1e-7, 1e-9, &theta), 1);
  EXPECT_EQ(g_next, 0u);
}

// Without relaxation the step is the minimum ratio of a brute-force scan, and
// among tied rows the largest pivot is taken.
TEST(PrimalRatio, MatchesBruteForceMinimumRatio) {
  std::mt19937 gen(20261217);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 300; ++trial) {
    const int m = 1 + static_cast<int>(gen() % 12);
    Basis b;
    b.n = m;
    for (int i = 0; i < m; ++i) {
      b.basic.push_back(m + i);
      b.lo.push_back(0.0);
      b.up.push_back(gen() % 3 == 0 ? kInf : 4.0);
      b.x.push_back(std::round(4.0 * unit(gen)));  // on a bound or in between
      b.state += 'N';
    }
    std::vector<double> alpha(m);
    for (double& a : alpha) a = gen() % 4 == 0 ? 0.0 : std::round(8.0 * unit(gen) - 4.0) / 2.0;
    Record rec(b, 2 * m);
    rec.dense(alpha);
    double best = kInf, bestpiv = 0.0;
    for (int i = 0; i < m; ++i) {
      double r = kInf;
      if (alpha[i] > 0) r = (b.x[i] - b.lo[i]) / alpha[i];
      if (alpha[i] < 0 && b.up[i] < kInf) r = (b.x[i] - b.up[i]) / alpha[i];
      if (r < best || (r == best && r < kInf && std::fabs(alpha[i]) > bestpiv)) {
        best = r;
        bestpiv = std::fabs(alpha[i]);
      }
    }
    double theta = 0.0;
    const int pos = rec.phase2(0.0, 1e-12, &theta);
    if (best >= kInf) {
      EXPECT_EQ(pos, -2) << "trial " << trial;
      continue;
    }
    ASSERT_GE(pos, 0) << "trial " << trial;
    EXPECT_EQ(theta, best) << "trial " << trial;
    EXPECT_EQ(std::fabs(alpha[pos]), bestpiv) << "trial " << trial;
  }
}

// ---- pivot bookkeeping ----

TEST(PrimalPivot, LeavingStatusByRowState) {
  struct Case {
    char state;
    double alpha;
    double mrat;
    int expected;
  };
  // Basic variable with bounds [0, 10]; "long" means |mrat * alpha| >= reps.
  const Case cases[] = {
      {'L', -1.0, 0.0, -1},  // degenerate increase from the lower bound stays at it
      {'L', -1.0, 2.0, -2},  // long increase reaches the upper bound
      {'U', 1.0, 0.0, -2},   // degenerate decrease from the upper bound stays at it
      {'U', 1.0, 2.0, -1},
      {'N', 1.0, 1.0, -1},
      {'N', -1.0, 1.0, -2},
      {'A', 1.0, 1.0, -2},  // from above, decreasing: stops at the upper bound
      {'B', -1.0, 1.0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.state) + " alpha " + std::to_string(c.alpha));
    Record rec(Basis{1, {1}, {0}, {10}, {5}, std::string(1, c.state)}, 2);
    rec.dense({c.alpha});
    rec.glp.pivi = 0;
    rec.glp.pivj = 0;
    rec.glp.mrat = c.mrat;
    pm::pmi_spx_ppivot_bassta(&rec.glp);
    EXPECT_EQ(rec.glp.vleave, 1);
    EXPECT_EQ(rec.glp.leavestat, c.expected);
    EXPECT_EQ(rec.glp.pivi, 0);
  }
}

TEST(PrimalPivot, LeavingToInfiniteBoundIsARay) {
  // An increasing basic variable without upper bound cannot leave there.
  Record rec(Basis{1, {1}, {0}, {kInf}, {5}, "N"}, 2);
  rec.dense({-1.0});
  rec.glp.pivi = 0;
  rec.glp.pivj = 0;
  rec.glp.mrat = 1.0;
  rec.glp.xstat = XSTAT_CONT;
  pm::pmi_spx_ppivot_bassta(&rec.glp);
  EXPECT_EQ(rec.glp.pivi, -2);
  EXPECT_EQ(rec.glp.pivj, -1);
  EXPECT_EQ(rec.glp.xstat, XSTAT_UNB);
}

TEST(PrimalPivot, StepSwapsBasisAndTakesPivotOutOfPackedColumn) {
  Record rec(three_rows({1.0, 2.0, 3.0}), 6);
  rec.packed({{2, 0.5}, {0, -4.0}, {1, 3.0}});
  auto& g = rec.glp;
  g.pivj = 0;  // structural 0 enters, decreasing (column already negated)
  g.pivdir = 1;
  g.pivi = 1;  // storage position of row 0
  g.vleave = 3;
  g.leavestat = -2;
  g.mrat = 0.25;
  g.pivcl = 3;
  g.fiter = 1;
  g.nzcolavg = 5.0;
  g.iter = 10.0;
  g.spxflags = 0x1000;
  pm::pmi_spx_ppivot_step(&g);
  EXPECT_EQ(g.pivi, 0);
  EXPECT_DOUBLE_EQ(g.pivcoe, 4.0);  // direction negation undone
  EXPECT_EQ(rec.column.nnz, 2);
  EXPECT_EQ(rec.ind[1], 1);  // the last entry moved into the freed slot
  EXPECT_DOUBLE_EQ(rec.val[1], 3.0);
  EXPECT_EQ(g.cbas[0], 0);
  EXPECT_EQ(g.rbas[0], 0);
  EXPECT_EQ(g.cbas[3], -2);
  EXPECT_EQ(g.jstat0, -1);
  EXPECT_EQ(g.fiter, 2);
  EXPECT_DOUBLE_EQ(g.iter, 11.0);
  EXPECT_DOUBLE_EQ(g.nzcolavg, 4.0);
  EXPECT_EQ(g.spxflags & 0x1000, 0);
  EXPECT_EQ(g.ndegen, 0);
}

TEST(PrimalPivot, DegenerateStepsCountUnlessEnteringIsFree) {
  for (int status : {-1, -3}) {
    Record rec(three_rows({0.0, 2.0, 3.0}), 6);
    rec.dense({1.0, 0.0, 0.0});
    auto& g = rec.glp;
    g.cbas[0] = status;
    g.pivj = 0;
    g.pivi = 0;
    g.vleave = 3;
    g.leavestat = -1;
    g.mrat = 0.0;
    pm::pmi_spx_ppivot_step(&g);
    EXPECT_EQ(g.ndegen, status == -3 ? 0 : 1) << "status " << status;
    EXPECT_EQ(g.jstat0, status);
    EXPECT_EQ(rec.val[0], 0.0);
  }
}

TEST(PrimalPivot, VariantThreeClassOfLeavingColumn) {
  EXPECT_EQ(pm::ppivot_class(1.0), 19);  // 1 = 0.5 * 2^1
  EXPECT_EQ(pm::ppivot_class(1e-7), 45);
  EXPECT_EQ(pm::ppivot_class(1e11), 1);
  EXPECT_EQ(pm::ppivot_class(std::ldexp(1.0, 25)), 1);
  EXPECT_EQ(pm::ppivot_class(0.75), 20);  // 0.75 * 2^0

  Record rec(three_rows({1.0, 2.0, 3.0}), 6);
  rec.dense({2.0, 0.0, 0.0});
  std::vector<int> head(101, -1), tail(101, -1), links(6, -7);
  auto& g = rec.glp;
  g.bhead = head.data();
  g.btail = tail.data();
  g.candlist = links.data();
  g.ppartial = 3;
  g.stpedg = 0;
  head[19] = tail[19] = 5;
  g.rdc[0] = -2.0;  // |d / pivot| = 1: class 19, appended after column 5
  g.pivj = 0;
  g.pivi = 0;
  g.vleave = 3;
  g.leavestat = -1;
  g.mrat = 0.5;
  pm::pmi_spx_ppivot_step(&g);
  EXPECT_EQ(head[19], 5);
  EXPECT_EQ(links[5], 3);
  EXPECT_EQ(tail[19], 3);
  EXPECT_EQ(links[3], -1);
}

TEST(PrimalPivot, SwingUndoesShiftOfTheBoundItLeaves) {
  Record rec(three_rows({1.0, 2.0, 3.0}), 6);
  auto& g = rec.glp;
  const int N = 6;
  std::vector<double> shift(N, 0.0);
  std::vector<int> flags(N, 0);
  g.pshift = shift.data();
  g.pshiftflag = flags.data();
  g.oprfree = 0x4;
  // Column 0: [0, 2] with its upper bound shifted to 2.5, at the upper bound.
  g.lb[0] = 0.0;
  g.ub[0] = 2.5;
  g.lb[N + 0] = 0.0;
  g.ub[N + 0] = 2.0;
  shift[0] = 0.5;
  flags[0] = 1;
  g.npshift = 1;
  g.cbas[0] = -2;
  g.pivj = 0;
  g.pivdir = 1;  // decreasing: swings to the lower bound
  pm::pmi_spx_ppivot_swing(&g);
  EXPECT_EQ(g.pivj, 0);
  EXPECT_EQ(g.cbas[0], -1);
  EXPECT_DOUBLE_EQ(g.ub[0], 2.0);
  EXPECT_EQ(g.npshift, 0);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(g.fiter, 1);
  // Swinging up from the upper bound is void.
  g.cbas[1] = -2;
  g.ub[1] = 4.0;
  g.pivj = 1;
  g.pivdir = 0;
  pm::pmi_spx_ppivot_swing(&g);
  EXPECT_EQ(g.pivj, -1);
  EXPECT_EQ(g.cbas[1], -2);
  // Free column: becomes nonbasic free.
  g.lb[2] = -kInf;
  g.ub[2] = kInf;
  g.cbas[2] = -1;
  g.pivj = 2;
  pm::pmi_spx_ppivot_swing(&g);
  EXPECT_EQ(g.cbas[2], -3);
}

}  // namespace
