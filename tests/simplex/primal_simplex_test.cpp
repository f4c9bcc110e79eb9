// The primal simplex on hand-built work records: known optima and the
// duals of the dual simplex, the optimality conditions of the final basis
// from a dense computation, the infeasibility verdict, the unbounded ray,
// Beale's cycling example, every pricing variant, random LPs against the
// dual simplex, the iteration limit and the big-M phase-one mode.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "dual_fixture.h"
#include "simplex/primal/primal_internal.h"
#include "test_scale.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;

// The dual fixture's record with the primal's arrays released as well.
class PrimalRecord : public dualtest::Record {
 public:
  explicit PrimalRecord(const Lp& lp, int ppricing = -1, int ppartial = 0)
      : Record(lp, dualtest::Options{}) {
    glp.ppricing = ppricing;
    glp.ppartial = ppartial;
    for (int j = 0; j < glp.n + glp.m; ++j) glp.maxoc = std::max(glp.maxoc, std::fabs(glp.cost[j]));
  }
  ~PrimalRecord() { pm::pmi_primal_free(&glp); }
};

struct Case {
  Lp lp;
  int xstat;
  double optimum;     // checked when xstat is XSTAT_OPT
  bool unique_duals;  // nondegenerate optimum: the duals of both methods agree
};

std::vector<Case> textbook_cases() {
  std::vector<Case> cases;
  // max 3x + 5y, x <= 4, 2y <= 12, 3x + 2y <= 18: 36 at (2, 6), y = (0, 1.5, 1).
  cases.push_back({dualtest::make_lp("max_L", -1, {3, 5}, {{1, 0}, {0, 2}, {3, 2}}, "LLL", {4, 12, 18},
                        {0, 0}, {kInf, kInf}),
                   XSTAT_OPT, 36.0, true});
  // min 2x + 3y, x + y >= 4, x + 3y >= 6: 9 at (3, 1).
  cases.push_back({dualtest::make_lp("min_G", 1, {2, 3}, {{1, 1}, {1, 3}}, "GG", {4, 6}, {0, 0}, {kInf, kInf}),
                   XSTAT_OPT, 9.0, true});
  // min x + 2y + 3z, x + y + z = 6, y - z >= 1, x <= 2 (box): x = 2, y = 4 -> 10.
  cases.push_back({dualtest::make_lp("min_E_box", 1, {1, 2, 3}, {{1, 1, 1}, {0, 1, -1}}, "EG", {6, 1},
                        {0, 0, 0}, {2, kInf, kInf}),
                   XSTAT_OPT, 10.0, true});
  // max x + 2y, x + y <= 4, x <= 3 and y <= 2 as [-inf, u] columns: 6 at (2, 2).
  cases.push_back({dualtest::make_lp("minus_inf_upper", -1, {1, 2}, {{1, 1}}, "L", {4}, {-kInf, -kInf},
                        {3, 2}),
                   XSTAT_OPT, 6.0, true});
  // A free column and a free row: min x + y, x - y >= -2 (x free), x + y >= 1.
  cases.push_back({dualtest::make_lp("free_col_N_row", 1, {1, 1}, {{1, -1}, {1, 1}, {1, 5}}, "GGN",
                        {-2, 1, 0}, {-kInf, 0}, {kInf, kInf}),
                   XSTAT_OPT, 1.0, false});
  // Fractional knapsack: 24.5 with b at 1/2.
  cases.push_back({dualtest::make_lp("knapsack_flips", -1, {10, 13, 7, 8}, {{4, 6, 5, 3}}, "L", {10},
                        {0, 0, 0, 0}, {1, 1, 1, 1}),
                   XSTAT_OPT, 24.5, true});
  // Degenerate vertex (1, 1) met by six rows: -2.
  cases.push_back({dualtest::make_lp("degenerate", 1, {-1, -1},
                        {{1, 0}, {0, 1}, {1, 1}, {2, 2}, {1, -1}, {-1, 1}}, "LLLLLL",
                        {1, 1, 2, 4, 0, 0}, {0, 0}, {kInf, kInf}),
                   XSTAT_OPT, -2.0, false});
  // Empty row and empty column.
  cases.push_back({dualtest::make_lp("empty_row_col", 1, {1, 0}, {{1, 0}, {0, 0}}, "GL", {2, 5}, {0, 0},
                        {kInf, 7}),
                   XSTAT_OPT, 2.0, true});
  // Fixed column: min x + y, x + y >= 3, y fixed at 1: 3.
  cases.push_back({dualtest::make_lp("fixed_col", 1, {1, 1}, {{1, 1}}, "G", {3}, {0, 1}, {kInf, 1}),
                   XSTAT_OPT, 3.0, true});
  // Beale's cycling example: -1/20 at a = 1/25, c = 1.
  cases.push_back({dualtest::make_lp("beale_cycling", 1, {-0.75, 150, -0.02, 6},
                        {{0.25, -60, -0.04, 9}, {0.5, -90, -0.02, 3}, {0, 0, 1, 0}}, "LLL",
                        {0, 0, 1}, {0, 0, 0, 0}, {kInf, kInf, kInf, kInf}),
                   XSTAT_OPT, -0.05, false});
  // Equality rows with singleton columns (crash material): min x + 2y + z,
  // x + y = 4 (y singleton), x - z = 1 (z singleton), x <= 3: x = 3 -> 3 + 2 + 2 = 7.
  cases.push_back({dualtest::make_lp("equality_singletons", 1, {1, 2, 1}, {{1, 1, 0}, {1, 0, -1}}, "EE",
                        {4, 1}, {0, 0, 0}, {3, kInf, kInf}),
                   XSTAT_OPT, 7.0, true});
  // No rows and no columns.
  cases.push_back({dualtest::make_lp("no_rows", 1, {2, -1}, {}, "", {}, {1, 0}, {3, 4}), XSTAT_OPT, -2.0, true});
  cases.push_back({dualtest::make_lp("no_columns", 1, {}, {{}, {}}, "LG", {5, -1}, {}, {}), XSTAT_OPT, 0.0, true});
  // Infeasible: x + y <= 1 and x + y >= 3.
  cases.push_back({dualtest::make_lp("infeasible", 1, {1, 1}, {{1, 1}, {1, 1}}, "LG", {1, 3}, {0, 0},
                        {kInf, kInf}),
                   XSTAT_INF, 0.0, false});
  // Unbounded: min -x, x - y <= 1.
  cases.push_back({dualtest::make_lp("unbounded", 1, {-1, 0}, {{1, -1}}, "L", {1}, {0, 0}, {kInf, kInf}),
                   XSTAT_UNB, 0.0, false});
  return cases;
}

// Dense view of a final basis: duals y from B'y = c_B and the columns.
struct DenseBasis {
  std::vector<double> y;
  bool ok = false;
};

DenseBasis dense_duals(const GLP& glp) {
  const int m = glp.m;
  DenseBasis d;
  std::vector<double> Bt(static_cast<size_t>(m) * m, 0.0), cb(static_cast<size_t>(m), 0.0);
  for (int p = 0; p < m; ++p) {
    const int v = glp.rbas[p];
    cb[static_cast<size_t>(p)] = glp.cost[v];
    const spcol& c = glp.col[v];
    for (int k = 0; k < c.len; ++k) Bt[static_cast<size_t>(p * m + c.ind[k])] += c.val[k];
  }
  d.ok = m == 0 || dualtest::dense_solve(Bt, cb, m, &d.y);
  return d;
}

double dense_dj(const GLP& glp, const std::vector<double>& y, int j) {
  double d = glp.cost[j];
  const spcol& c = glp.col[j];
  for (int k = 0; k < c.len; ++k) d -= y[static_cast<size_t>(c.ind[k])] * c.val[k];
  return d;
}

// Largest violation of the optimality conditions at the primal's final
// basis: a proper basis, primal rows and bounds, the run's multipliers
// against the dense duals, and the signs of the dense reduced costs.
double primal_kkt(const PrimalRecord& rec, std::string* what) {
  const GLP& glp = rec.glp;
  const int m = glp.m, N = glp.n + glp.m;
  double worst = 0.0;
  auto note = [&](double v, const std::string& label) {
    if (v > worst) {
      worst = v;
      *what = label;
    }
  };
  int basics = 0;
  for (int j = 0; j < N; ++j) basics += glp.cbas[j] >= 0;
  if (basics != m) note(1.0, "basis size");
  std::vector<double> act(static_cast<size_t>(m), 0.0);
  for (int j = 0; j < N; ++j) {
    const double v = rec.value(j);
    for (int k = 0; k < glp.col[j].len; ++k) act[static_cast<size_t>(glp.col[j].ind[k])] += glp.col[j].val[k] * v;
    note(glp.lb[j] - v, "lower bound " + std::to_string(j));
    note(v - glp.ub[j], "upper bound " + std::to_string(j));
  }
  for (int i = 0; i < m; ++i)
    note(std::fabs(act[static_cast<size_t>(i)] - glp.rhs[i]) / (1.0 + std::fabs(glp.rhs[i])), "row " + std::to_string(i));
  const DenseBasis d = dense_duals(glp);
  if (!d.ok) {
    note(1.0, "singular basis");
    return worst;
  }
  for (int i = 0; i < m; ++i)
    note(std::fabs(glp.duals[i] - d.y[static_cast<size_t>(i)]) / (1.0 + std::fabs(d.y[static_cast<size_t>(i)])),
         "dual " + std::to_string(i));
  for (int j = 0; j < N; ++j) {
    const double dj = dense_dj(glp, d.y, j);
    const int s = glp.cbas[j];
    if (s >= 0) note(std::fabs(dj), "basic dj " + std::to_string(j));
    if (s == -1 && glp.ub[j] > glp.lb[j]) note(-dj, "dj at lower " + std::to_string(j));
    if (s == -2) note(dj, "dj at upper " + std::to_string(j));
    if (s == -3) note(std::fabs(dj), "free dj " + std::to_string(j));
  }
  return worst;
}

// An unbounded ray from the final basis: column xraycol improves and moving
// it meets no finite bound of a basic variable.
void expect_ray(const PrimalRecord& rec, const std::string& label) {
  const GLP& glp = rec.glp;
  const int j = glp.xraycol;
  ASSERT_GE(j, 0) << label;
  const DenseBasis d = dense_duals(glp);
  ASSERT_TRUE(d.ok) << label;
  const double dj = dense_dj(glp, d.y, j);
  const int s = glp.cbas[j];
  const double dir = s == -2 || (s == -3 && dj > 0.0) ? -1.0 : 1.0;
  EXPECT_LT(dir * dj, -1e-9) << label;
  EXPECT_GE(glp.ub[j], kInf) << label;
  // alpha = B^-1 a_j densely; the basic values move by -dir * alpha.
  const int m = glp.m;
  std::vector<double> B(static_cast<size_t>(m) * m, 0.0), a(static_cast<size_t>(m), 0.0), alpha;
  for (int p = 0; p < m; ++p) {
    const spcol& c = glp.col[glp.rbas[p]];
    for (int k = 0; k < c.len; ++k) B[static_cast<size_t>(c.ind[k] * m + p)] += c.val[k];
  }
  for (int k = 0; k < glp.col[j].len; ++k) a[static_cast<size_t>(glp.col[j].ind[k])] = glp.col[j].val[k];
  ASSERT_TRUE(dualtest::dense_solve(B, a, m, &alpha)) << label;
  for (int p = 0; p < m; ++p) {
    const double move = -dir * alpha[static_cast<size_t>(p)];
    const int v = glp.rbas[p];
    if (move < -1e-12) EXPECT_LE(glp.lb[v], -kInf) << label << " row " << p;
    if (move > 1e-12) EXPECT_GE(glp.ub[v], kInf) << label << " row " << p;
  }
}

void expect_solved(PrimalRecord& rec, const Case& c, const std::string& variant) {
  ASSERT_EQ(rec.lu_status(), 0) << c.lp.name;
  const int result = pm::psimplex(&rec.glp);
  const std::string label = c.lp.name + " " + variant;
  ASSERT_EQ(result, 0) << label << rec.log();
  ASSERT_EQ(rec.glp.xstat, c.xstat) << label << rec.log();
  if (c.xstat == XSTAT_UNB) {
    expect_ray(rec, label);
    return;
  }
  EXPECT_EQ(rec.glp.pert, 0) << label;
  if (c.xstat != XSTAT_OPT) return;
  EXPECT_EQ(pm::PMI_lu_eta_size(&rec.glp), 0) << label;
  EXPECT_NEAR(rec.objective(), c.optimum, 1e-7 * (1.0 + std::fabs(c.optimum))) << label;
  EXPECT_NEAR(rec.glp.objuser, c.optimum, 1e-7 * (1.0 + std::fabs(c.optimum))) << label;
  std::string what;
  EXPECT_LE(primal_kkt(rec, &what), 1e-7) << label << ": " << what;
}

TEST(PrimalSimplex, TextbookLpsReachTheirOptima) {
  for (const Case& c : textbook_cases()) {
    PrimalRecord rec(c.lp);
    expect_solved(rec, c, "default");
  }
}

TEST(PrimalSimplex, ObjectivesAndDualsAgreeWithTheDualSimplex) {
  for (const Case& c : textbook_cases()) {
    if (c.xstat != XSTAT_OPT) continue;
    PrimalRecord primal(c.lp);
    dualtest::Record dual(c.lp, dualtest::Options{});
    ASSERT_EQ(pm::psimplex(&primal.glp), 0) << c.lp.name;
    ASSERT_EQ(pm::dsimplex(&dual.glp), 0) << c.lp.name;
    ASSERT_EQ(primal.glp.xstat, XSTAT_OPT) << c.lp.name;
    ASSERT_EQ(dual.glp.xstat, XSTAT_OPT) << c.lp.name;
    EXPECT_NEAR(primal.objective(), dual.objective(), 1e-7 * (1.0 + std::fabs(c.optimum))) << c.lp.name;
    if (!c.unique_duals) continue;
    const DenseBasis yp = dense_duals(primal.glp), yd = dense_duals(dual.glp);
    ASSERT_TRUE(yp.ok && yd.ok) << c.lp.name;
    for (int i = 0; i < c.lp.m(); ++i)
      EXPECT_NEAR(yp.y[static_cast<size_t>(i)], yd.y[static_cast<size_t>(i)], 1e-7) << c.lp.name << " row " << i;
  }
}

// Every pricing rule (PPRICING -1 automatic, 0 partial, 1..3 devex
// variants) with every partial-pricing method (PPARTIAL -1 smallest index,
// 0 default, 1..3) reaches the same verdicts and optima.
TEST(PrimalSimplex, EveryPricingVariantReachesTheOptimum) {
  for (int ppricing = -1; ppricing <= 3; ++ppricing) {
    for (int ppartial = -1; ppartial <= 3; ++ppartial) {
      for (const Case& c : textbook_cases()) {
        PrimalRecord rec(c.lp, ppricing, ppartial);
        expect_solved(rec, c,
                      "ppricing " + std::to_string(ppricing) + " ppartial " + std::to_string(ppartial));
      }
    }
  }
}

// Random feasible and bounded LPs (x0 inside the bounds makes every row
// feasible; columns unbounded in their improving direction are avoided)
// against the dual simplex on the same data.
TEST(PrimalSimplex, RandomLpsMatchTheDualSimplex) {
  std::mt19937_64 rng(20261217);
  const int count = pm_test::scaled(40);
  for (int t = 0; t < count; ++t) {
    const int m = 5 + static_cast<int>(rng() % 30), n = 5 + static_cast<int>(rng() % 40);
    const Lp lp = dualtest::random_lp(rng, m, n, 0.3, false);
    dualtest::Record dual(lp, dualtest::Options{});
    ASSERT_EQ(pm::dsimplex(&dual.glp), 0);
    if (dual.glp.xstat != XSTAT_OPT) continue;  // the box of a [-inf, u] column may make it unbounded
    for (int ppricing : {-1, 0, 1, 2, 3}) {
      PrimalRecord rec(lp, ppricing, 0);
      ASSERT_EQ(pm::psimplex(&rec.glp), 0) << t;
      ASSERT_EQ(rec.glp.xstat, XSTAT_OPT) << "lp " << t << " ppricing " << ppricing << rec.log();
      EXPECT_NEAR(rec.objective(), dual.objective(), 1e-7 * (1.0 + std::fabs(dual.objective())))
          << "lp " << t << " ppricing " << ppricing;
      std::string what;
      EXPECT_LE(primal_kkt(rec, &what), 1e-7) << "lp " << t << ": " << what;
    }
  }
}

TEST(PrimalSimplex, IterationLimitStopsTheRun) {
  const Case c = textbook_cases()[0];
  PrimalRecord zero(c.lp);
  zero.glp.ilim = 0.0;
  ASSERT_EQ(pm::psimplex(&zero.glp), 0);
  EXPECT_EQ(zero.glp.xstat, XSTAT_ITERLIM);
  EXPECT_LE(zero.glp.iter, 1.0);
  PrimalRecord offset(c.lp);
  offset.glp.ilim = 5.0;
  offset.glp.iterbase = 5.0;  // iterations counted before this record existed
  ASSERT_EQ(pm::psimplex(&offset.glp), 0);
  EXPECT_EQ(offset.glp.xstat, XSTAT_ITERLIM);
}

// The big-M phase-one mode: a feasible LP ends at the optimum of the true
// costs with them restored; an infeasible one, asked for a solution anyway,
// raises bigM from the costs.
TEST(PrimalSimplex, PhaseOneModeRestoresTheCosts) {
  const Case feasible = textbook_cases()[1];
  PrimalRecord rec(feasible.lp);
  const std::vector<double> costs(rec.glp.cost, rec.glp.cost + rec.glp.n + rec.glp.m);
  ASSERT_EQ(pm::psimplex_phase1_mode(&rec.glp), 0);
  EXPECT_EQ(rec.glp.xstat, XSTAT_OPT);
  EXPECT_NEAR(rec.objective(), feasible.optimum, 1e-7);
  EXPECT_EQ(std::vector<double>(rec.glp.cost, rec.glp.cost + rec.glp.n + rec.glp.m), costs);
  EXPECT_EQ(rec.glp.bigM, 1e6);

  Lp lp = dualtest::make_lp("infeasible_costly", 1, {1000, 1}, {{1, 1}, {1, 1}}, "LG", {1, 3}, {0, 0}, {kInf, kInf});
  PrimalRecord inf(lp);
  inf.glp.iusol = 1;
  inf.glp.bigM = 1e5;
  inf.glp.maxoc = 1000.0;
  ASSERT_EQ(pm::psimplex_phase1_mode(&inf.glp), 0);
  EXPECT_EQ(inf.glp.xstat, XSTAT_INF);
  EXPECT_EQ(inf.glp.bigM, 1e10);  // min(100 * 1000 / 1e-7, 1e10)
}

// ---- crash basis ----

struct CrashRun {
  PrimalRecord rec;
  explicit CrashRun(const Lp& lp) : rec(lp) {
    rec.glp.prtfg = 1;
    EXPECT_EQ(pm::pmi_build_rows(&rec.glp), 0);
    EXPECT_EQ(pm::pcrashbas(&rec.glp), 0);
  }
};

TEST(PrimalCrash, FlipsSingletonsAndTriangularColumns) {
  // Boxed column with a negative cost and no nonzeros goes to its upper bound.
  {
    CrashRun run(dualtest::make_lp("empty_boxed", 1, {-1, 1}, {{0, 1}}, "L", {4}, {0, 0}, {2, kInf}));
    EXPECT_EQ(run.rec.glp.cbas[0], -2);
    EXPECT_NE(run.rec.log().find("*an xray may exist*"), std::string::npos) << run.rec.log();
  }
  // x + y = 2 with singletons x (coefficient -1: would be -2) and y (2):
  // the second one becomes basic.
  {
    CrashRun run(dualtest::make_lp("two_singletons", 1, {1, 1}, {{-1, 1}}, "E", {2}, {0, 0}, {kInf, kInf}));
    EXPECT_EQ(run.rec.glp.cbas[1], 0);
    EXPECT_LT(run.rec.glp.cbas[0], 0);
    EXPECT_EQ(run.rec.glp.cbas[2], -4);
  }
  // The only singleton would take a negative value: the second pass takes it.
  {
    CrashRun run(dualtest::make_lp("negative_singleton", 1, {1}, {{1}}, "E", {-3}, {0}, {kInf}));
    EXPECT_EQ(run.rec.glp.cbas[0], 0);
    EXPECT_EQ(run.rec.glp.rbas[0], 0);
  }
  // A free singleton becomes basic and its position is marked free.
  {
    Lp lp = dualtest::make_lp("free_singleton", 1, {1, 0}, {{1, 1}}, "E", {5}, {-kInf, 0}, {kInf, kInf});
    lp.cols = {{{0, 1.0}}, {{0, 1.0}}};
    CrashRun run(lp);
    EXPECT_EQ(run.rec.glp.cbas[0], 0);
    EXPECT_EQ(run.rec.glp.rstat[0], 'F');
  }
  // Triangular crash over two equality rows (min x + y + z, x + 2y + z = 4,
  // 3x + y + z = 5, all in [0, 5]): the crashed basis is a proper basis.
  {
    Lp lp = dualtest::make_lp("triangular", 1, {1, 1, 1}, {{1, 2, 1}, {3, 1, 1}, {0, 0, 1}}, "EEL",
                 {4, 5, 9}, {0, 0, 0}, {5, 5, 5});
    CrashRun run(lp);
    int structural_basics = 0;
    for (int j = 0; j < 3; ++j) structural_basics += run.rec.glp.cbas[j] >= 0;
    EXPECT_GE(structural_basics, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.rec.glp.cbas[run.rec.glp.rbas[i]], i);
    // The crashed basis still solves to the optimum (x, y from the rows).
    PrimalRecord solve(lp);
    ASSERT_EQ(pm::psimplex(&solve.glp), 0);
    EXPECT_EQ(solve.glp.xstat, XSTAT_OPT);
    EXPECT_NEAR(solve.objective(), 2.6, 1e-9);  // y = 2x - 1, z = 6 - 5x: x = 1.2, y = 1.4, z = 0
  }
}

}  // namespace
