// Matrix scaling and unscaling of the work record, and the range measures
// and report fields they print.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "dual_fixture.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/tolerances.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using dualtest::Options;
using dualtest::Record;

// min c x, A x <= b, 0 <= x <= 10 with A = diag(r) A0 diag(s): the same LP as
// A0 in the variables x0 = s x, so its coefficients span 1e-5 .. 1e5.
Lp badly_scaled_lp() {
  const std::vector<std::vector<double>> a0 = {{1.0, 2.0, 1.5, 1.0, 1.2},
                                               {2.0, 1.0, 1.1, 1.7, 1.0},
                                               {1.3, 1.6, 2.0, 1.0, 1.4},
                                               {1.0, 1.1, 1.0, 2.0, 1.9}};
  const std::vector<double> b0 = {10.0, 12.0, 11.0, 9.0};
  const std::vector<double> c0 = {-3.0, -2.0, -4.0, -2.5, -3.5};
  const std::vector<double> r = {1e-3, 1e2, 1.0, 1e-2};
  const std::vector<double> s = {1e3, 1e-2, 1.0, 1e1, 1e-2};
  Lp lp;
  lp.name = "badly scaled";
  lp.rtype = "LLLL";
  for (size_t i = 0; i < a0.size(); ++i) {
    std::vector<double> row;
    for (size_t j = 0; j < s.size(); ++j) row.push_back(r[i] * a0[i][j] * s[j]);
    lp.a.push_back(row);
    lp.rhs.push_back(r[i] * b0[i]);
  }
  for (size_t j = 0; j < s.size(); ++j) {
    lp.cost.push_back(c0[j] * s[j]);
    lp.lb.push_back(0.0);
    lp.ub.push_back(10.0 / s[j]);
  }
  return lp;
}

// Values and duals of the record's current basis, recomputed densely from
// its (unscaled) data: x_B = B^-1 (b - N x_N), y = B^-T c_B.
struct BasisPoint {
  std::vector<double> x, y;
  bool ok = false;
};

BasisPoint dense_point(const GLP& glp) {
  const int m = glp.m, n = glp.n, N = n + m;
  BasisPoint p;
  p.x.assign(static_cast<size_t>(N), 0.0);
  std::vector<double> q(glp.rhs, glp.rhs + m);
  for (int j = 0; j < N; ++j) {
    const int s = glp.cbas[j];
    if (s >= 0) continue;
    const double v = (s == -1 || s == -4) ? glp.lb[j] : (s == -2 ? glp.ub[j] : 0.0);
    p.x[static_cast<size_t>(j)] = v;
    for (int k = 0; k < glp.col[j].len; ++k) q[static_cast<size_t>(glp.col[j].ind[k])] -= v * glp.col[j].val[k];
  }
  std::vector<double> B(static_cast<size_t>(m) * m, 0.0), Bt(B), cb(static_cast<size_t>(m));
  for (int pos = 0; pos < m; ++pos) {
    const int v = glp.rbas[pos];
    cb[static_cast<size_t>(pos)] = glp.cost[v];
    for (int k = 0; k < glp.col[v].len; ++k) {
      B[static_cast<size_t>(glp.col[v].ind[k] * m + pos)] += glp.col[v].val[k];
      Bt[static_cast<size_t>(pos * m + glp.col[v].ind[k])] += glp.col[v].val[k];
    }
  }
  std::vector<double> xb;
  if (!dualtest::dense_solve(B, q, m, &xb) || !dualtest::dense_solve(Bt, cb, m, &p.y)) return p;
  for (int pos = 0; pos < m; ++pos) p.x[static_cast<size_t>(glp.rbas[pos])] = xb[static_cast<size_t>(pos)];
  p.ok = true;
  return p;
}

struct ScaleCase {
  const char* name;
  int scale;
  bool geometric;
};

class ScalingSolve : public ::testing::TestWithParam<ScaleCase> {};

// Every scaling level solves to the same optimum with the same duals: the
// solution, read back in model units after unscaling, satisfies the
// optimality conditions of the unscaled LP.
TEST_P(ScalingSolve, SameOptimumAndDualsInModelUnits) {
  const ScaleCase c = GetParam();
  const Lp lp = badly_scaled_lp();

  Record ref(lp, Options{});
  ASSERT_EQ(pm::dsimplex(&ref.glp), 0);
  ASSERT_EQ(ref.glp.xstat, XSTAT_OPT);
  const BasisPoint expect = dense_point(ref.glp);
  ASSERT_TRUE(expect.ok);

  Record rec(lp, Options{});
  rec.glp.scale = c.scale;
  rec.glp.xmode = c.geometric ? 0x800 : 0;
  ASSERT_EQ(pm::PMI_spx_mscale(&rec.glp), 0);
  if (c.scale > 0) EXPECT_TRUE(rec.glp.spxflags & 0x80000);
  ASSERT_EQ(pm::dsimplex(&rec.glp), 0);
  ASSERT_EQ(rec.glp.xstat, XSTAT_OPT);
  ASSERT_EQ(pm::pmi_unscale_opt(&rec.glp, 0, 0), 0);
  EXPECT_EQ(rec.glp.scale, 0);
  EXPECT_FALSE(rec.glp.spxflags & 0x80000);
  const BasisPoint got = dense_point(rec.glp);
  ASSERT_TRUE(got.ok);

  double zref = 0.0, zgot = 0.0;
  for (int j = 0; j < lp.n(); ++j) {
    zref += lp.cost[static_cast<size_t>(j)] * expect.x[static_cast<size_t>(j)];
    zgot += lp.cost[static_cast<size_t>(j)] * got.x[static_cast<size_t>(j)];
    EXPECT_NEAR(got.x[static_cast<size_t>(j)], expect.x[static_cast<size_t>(j)],
                1e-7 * (1.0 + std::fabs(expect.x[static_cast<size_t>(j)])))
        << "x" << j;
  }
  EXPECT_NEAR(zgot, zref, 1e-8 * (1.0 + std::fabs(zref)));
  for (int i = 0; i < lp.m(); ++i) {
    const double ye = expect.y[static_cast<size_t>(i)], yg = got.y[static_cast<size_t>(i)];
    EXPECT_NEAR(yg, ye, 1e-7 * (1.0 + std::fabs(ye))) << "y" << i;
    EXPECT_TRUE(ye == 0.0 || yg == 0.0 || (ye > 0) == (yg > 0)) << "dual sign " << i;
  }
  // Optimality of the unscaled LP, independently of the runs: bounds, rows,
  // dual signs (min form, 'L' rows: y <= 0; reduced costs by status).
  for (int j = 0; j < lp.n() + lp.m(); ++j) {
    EXPECT_GE(got.x[static_cast<size_t>(j)], rec.glp.lb[j] - 1e-7);
    EXPECT_LE(got.x[static_cast<size_t>(j)], rec.glp.ub[j] + 1e-7);
  }
  for (int i = 0; i < lp.m(); ++i) EXPECT_LE(got.y[static_cast<size_t>(i)], 1e-9);
  pm::pm_free(&rec.glp.rscale);
  pm::pm_free(&rec.glp.cscale);
}

INSTANTIATE_TEST_SUITE_P(Levels, ScalingSolve,
                         ::testing::Values(ScaleCase{"off", 0, false}, ScaleCase{"both", 1, false},
                                           ScaleCase{"rows", 2, false},
                                           ScaleCase{"columns", 3, false},
                                           ScaleCase{"geometric", 1, true}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                           return std::string(info.param.name);
                         });

// Scaling then unscaling gives the data back: exactly with the hybrid
// scaler's powers of two, to rounding with the geometric scaler's exact
// factors. The scaled data are balanced as promised.
TEST(Scaling, RoundTripAndBalance) {
  for (const bool geometric : {false, true}) {
    SCOPED_TRACE(geometric ? "geometric" : "hybrid");
    const Lp lp = badly_scaled_lp();
    Record rec(lp, Options{});
    GLP& g = rec.glp;
    const int n = g.n, m = g.m;
    std::vector<std::vector<double>> vals;
    for (int j = 0; j < n; ++j) vals.emplace_back(g.col[j].val, g.col[j].val + g.col[j].len);
    const std::vector<double> cost(g.cost, g.cost + n), lb(g.lb, g.lb + n), ub(g.ub, g.ub + n),
        rhs(g.rhs, g.rhs + m);
    g.scale = 1;
    g.xmode = geometric ? 0x800 : 0;
    ASSERT_EQ(pm::PMI_spx_mscale(&g), 0);
    ASSERT_NE(g.rscale, nullptr);
    ASSERT_NE(g.cscale, nullptr);
    EXPECT_GT(g.acond0, 1e8);
    pm::pmi_backup_bnds(&g);  // as the methods do before they iterate

    // Scaled entries follow a'ij = Ri aij Cj.
    double logsum = 0.0, amax = 0.0, amin = 1e300;
    int count = 0;
    for (int j = 0; j < n; ++j) {
      double colmax = 0.0;
      for (int k = 0; k < g.col[j].len; ++k) {
        const double a = g.col[j].val[k];
        const double expect = g.rscale[g.col[j].ind[k]] * vals[static_cast<size_t>(j)][static_cast<size_t>(k)] * g.cscale[j];
        EXPECT_NEAR(a, expect, 1e-12 * std::fabs(expect));
        logsum += std::log(std::fabs(a));
        amax = std::max(amax, std::fabs(a));
        amin = std::min(amin, std::fabs(a));
        colmax = std::max(colmax, std::fabs(a));
        ++count;
      }
      if (!geometric) {
        EXPECT_GE(colmax, 1.0) << "column " << j;
        EXPECT_LE(colmax, 2.0) << "column " << j;
      }
    }
    EXPECT_LT(std::fabs(logsum / count), std::log(4.0)) << "geometric mean of |a'ij|";
    EXPECT_LT(amax / amin, 16.0);
    for (int j = 0; j < n; ++j) {
      EXPECT_DOUBLE_EQ(g.ub[j], ub[static_cast<size_t>(j)] / g.cscale[j]);
      EXPECT_DOUBLE_EQ(g.cost[j], g.oscal * cost[static_cast<size_t>(j)] * g.cscale[j]);
    }

    ASSERT_EQ(pm::pmi_unscale_opt(&g, 0, 0), 0);
    EXPECT_EQ(g.oscal, 1.0);
    for (int j = 0; j < n; ++j) {
      for (int k = 0; k < g.col[j].len; ++k) {
        const double want = vals[static_cast<size_t>(j)][static_cast<size_t>(k)];
        if (geometric)
          EXPECT_NEAR(g.col[j].val[k], want, 1e-14 * std::fabs(want));
        else
          EXPECT_EQ(g.col[j].val[k], want);
      }
      const double tol = geometric ? 1e-14 : 0.0;
      EXPECT_NEAR(g.cost[j], cost[static_cast<size_t>(j)], tol * std::fabs(cost[static_cast<size_t>(j)]));
      EXPECT_NEAR(g.lb[j], lb[static_cast<size_t>(j)], tol * std::fabs(lb[static_cast<size_t>(j)]));
      EXPECT_NEAR(g.ub[j], ub[static_cast<size_t>(j)], tol * std::fabs(ub[static_cast<size_t>(j)]));
      EXPECT_EQ(g.cscale[j], 1.0);
    }
    for (int i = 0; i < m; ++i)
      EXPECT_NEAR(g.rhs[i], rhs[static_cast<size_t>(i)], (geometric ? 1e-14 : 0.0) * std::fabs(rhs[static_cast<size_t>(i)]));
    // A second unscale finds nothing to do.
    EXPECT_EQ(pm::pmi_unscale_opt(&g, 1, 1), 0);
    pm::pm_free(&g.rscale);
    pm::pm_free(&g.cscale);
  }
}

Lp small_lp(std::vector<std::vector<double>> a, std::vector<double> cost) {
  Lp lp;
  lp.a = std::move(a);
  lp.cost = std::move(cost);
  lp.rtype.assign(lp.a.size(), 'L');
  lp.rhs.assign(lp.a.size(), 1.0);
  lp.lb.assign(lp.cost.size(), 0.0);
  lp.ub.assign(lp.cost.size(), kInf);
  return lp;
}

TEST(Scaling, LevelZeroOnlyMeasuresCostsAndBigM) {
  Record rec(small_lp({{1.0, 3.0}}, {1e-4, 20.0}), Options{});
  GLP& g = rec.glp;
  g.scale = 0;
  g.bigM = 1.0;
  ASSERT_EQ(pm::PMI_spx_mscale(&g), 0);
  EXPECT_EQ(g.rscale, nullptr);
  EXPECT_EQ(g.cscale, nullptr);
  EXPECT_EQ(g.oscal, 1.0);
  EXPECT_FALSE(g.spxflags & 0x80000);
  EXPECT_DOUBLE_EQ(g.smaxoc, 20.0);
  EXPECT_DOUBLE_EQ(g.sminoc, 1e-4);
  EXPECT_NEAR(g.savgoc, std::sqrt(20.0 * 1e-4), 1e-15);
  // cmax 20 > 1e5 cmin and cmin < 100: big-M times cmax times 1000.
  EXPECT_DOUBLE_EQ(g.bigM, 20.0 * 1000.0);
}

TEST(Scaling, BalancedMatrixKeepsUnitFactors) {
  Record rec(small_lp({{1.0, 2.0}, {1.5, 1.0}}, {1.0, 1.5}), Options{});
  GLP& g = rec.glp;
  g.scale = 1;
  ASSERT_EQ(pm::PMI_spx_mscale(&g), 0);
  for (int i = 0; i < g.m; ++i) EXPECT_EQ(g.rscale[i], 1.0);
  for (int j = 0; j < g.n; ++j) EXPECT_EQ(g.cscale[j], 1.0);
  EXPECT_EQ(g.oscal, 1.0);  // largest cost in [1, 2]
  pm::pm_free(&g.rscale);
  pm::pm_free(&g.cscale);
}

TEST(Scaling, RowsOnlyEquilibratesRows) {
  Record rec(small_lp({{1e3, 2e4}, {1e-3, 5e-2}}, {1.0, 1.0}), Options{});
  GLP& g = rec.glp;
  g.scale = 2;
  ASSERT_EQ(pm::PMI_spx_mscale(&g), 0);
  std::vector<double> rmax(static_cast<size_t>(g.m), 0.0);
  for (int j = 0; j < g.n; ++j)
    for (int k = 0; k < g.col[j].len; ++k)
      rmax[static_cast<size_t>(g.col[j].ind[k])] = std::max(rmax[static_cast<size_t>(g.col[j].ind[k])], std::fabs(g.col[j].val[k]));
  for (double r : rmax) {
    EXPECT_GE(r, 1.0);
    EXPECT_LE(r, 2.0);
  }
  for (int j = 0; j < g.n; ++j) EXPECT_EQ(g.cscale[j], 1.0);
  pm::pm_free(&g.rscale);
  pm::pm_free(&g.cscale);
}

TEST(Scaling, ObjectiveFactors) {
  // Costs spanning more than 1e8: rescaled by 1 / their geometric mean.
  {
    Record rec(small_lp({{1.0, 1.0}}, {1e-5, 1e5}), Options{});
    GLP& g = rec.glp;
    g.scale = 3;
    ASSERT_EQ(pm::PMI_spx_mscale(&g), 0);
    const double c0 = 1e-5 * g.cscale[0], c1 = 1e5 * g.cscale[1];
    const double geo = std::sqrt(c0 * c1);
    EXPECT_NEAR(g.oscal, 1.0 / geo, 1e-12 / geo);
    EXPECT_NEAR(g.cost[1], c1 / geo, 1e-9 * c1 / geo);
    pm::pm_free(&g.rscale);
    pm::pm_free(&g.cscale);
  }
  // Costs around 100: power-of-two factor 1/64, below 0.1, so the optimality
  // tolerance no longer follows oscal.
  {
    Record rec(small_lp({{1.0, 1.0}}, {100.0, 90.0}), Options{});
    GLP& g = rec.glp;
    g.scale = 2;
    ASSERT_EQ(pm::PMI_spx_mscale(&g), 0);
    EXPECT_EQ(g.oscal, 1.0 / 64.0);
    EXPECT_EQ(g.cost[0], 100.0 / 64.0);
    EXPECT_EQ(g.oscalceps, 0);
    EXPECT_EQ(g.oprfree & 0x10, 0);
    pm::pm_free(&g.rscale);
    pm::pm_free(&g.cscale);
  }
  // No nonzero cost: the measures fall back to 1.
  {
    Record rec(small_lp({{1.0, 1.0}}, {0.0, 0.0}), Options{});
    GLP& g = rec.glp;
    g.scale = 1;
    g.bigM = 5.0;
    ASSERT_EQ(pm::PMI_spx_mscale(&g), 0);
    EXPECT_EQ(g.oscal, 1.0);
    EXPECT_EQ(g.smaxoc, 1.0);
    EXPECT_EQ(g.sminoc, 1.0);
    EXPECT_EQ(g.savgoc, 1.0);
    EXPECT_EQ(g.bigM, 5.0);
    pm::pm_free(&g.rscale);
    pm::pm_free(&g.cscale);
  }
}

TEST(RangeReport, MeasuresAndConventionalValues) {
  // Column 0: 2, stored 0, -5; column 1: 1e-3.
  const int beg[] = {0, 3, 4};
  const int len[] = {3, 1};
  const double val[] = {2.0, 0.0, -5.0, 1e-3};
  const double cost[] = {0.0, -7.0};
  double amax, amin, cmax, cmin;
  pm::coemax2(2, 3, beg, val, cost, &amax, &amin, &cmax, &cmin);
  EXPECT_EQ(amax, 5.0);
  EXPECT_EQ(amin, 1e-3);
  EXPECT_EQ(cmax, 7.0);
  EXPECT_EQ(cmin, 7.0);
  pm::coemax1(2, 3, beg, len, val, cost, &amax, &amin, &cmax, &cmin);
  EXPECT_EQ(amax, 5.0);
  EXPECT_EQ(amin, 1e-3);
  const double zeros[] = {0.0, 0.0};
  pm::coemax2(2, 3, beg, val, zeros, &amax, &amin, &cmax, &cmin);
  EXPECT_EQ(cmax, 1e-100);
  EXPECT_EQ(cmin, 1e-100);
  pm::coemax2(0, 0, beg, val, zeros, &amax, &amin, &cmax, &cmin);
  EXPECT_EQ(amax, 0.0);
  EXPECT_EQ(amin, 1e30);

  const double rhs[] = {0.0, 3.0};
  const double lb[] = {0.0, -1e30};
  const double ub[] = {1e30, 1e30};
  double bmax, bmin, lmax, lmin, umax, umin;
  pm::coemaxv(2, 2, rhs, lb, ub, &bmax, &bmin, &lmax, 1e30, &lmin, &umax, &umin);
  EXPECT_EQ(bmax, 3.0);
  EXPECT_EQ(bmin, 3.0);
  EXPECT_EQ(lmax, 1e-100);
  EXPECT_EQ(lmin, 1e-100);
  EXPECT_EQ(umax, 1e30);
  EXPECT_EQ(umin, 1e30);
  const double ub2[] = {1e30 * (1 - 1e-15), 4.0};
  pm::coemaxv(2, 2, rhs, lb, ub2, &bmax, &bmin, &lmax, 1e30, &lmin, &umax, &umin);
  EXPECT_EQ(umin, 4.0);
  EXPECT_EQ(umax, ub2[0]);
}

TEST(RangeReport, NumberFieldsAndMarks) {
  struct Case {
    double x;
    const char* text;
  } const cases[] = {
      {0.0, "     0.00000"},       {12345.6, " 12345.60000"}, {100000.0, "100000.00000"},
      {0.00002, "     0.00002"},   {123456.0, "  1.2346e+05"}, {0.000001, "  1.0000e-06"},
      {1.5, "     1.50000"},       {-2.25, "    -2.25000"},
  };
  for (const Case& c : cases) EXPECT_STREQ(pm::PMS_FormatDou(nullptr, 0, 12, 5, c.x), c.text) << c.x;
  // Slots are independent.
  const char* a = pm::PMS_FormatDou(nullptr, 0, 12, 5, 1.0);
  const char* b = pm::PMS_FormatDou(nullptr, 1, 12, 5, 2.0);
  EXPECT_STREQ(a, "     1.00000");
  EXPECT_STREQ(b, "     2.00000");
  EXPECT_STREQ(pm::PMS_BadScaleMessage(nullptr, 3, 1e9, 1e-9), "");
  EXPECT_STREQ(pm::PMS_BadScaleMessage(nullptr, 3, 1.0000001e9, 1e-9), "(badly scaled)");
  EXPECT_STREQ(pm::PMS_BadScaleMessage(nullptr, 3, 1e12, 1e-12), "");
}

}  // namespace
