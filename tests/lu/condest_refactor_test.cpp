// The condition checks of the refactorization policy: a fresh factorization
// whose estimates say the basis is ill-conditioned tightens the tolerances
// or, when the basis is numerically singular, has it repaired; an update
// that makes the factors unstable is refused and undone. The bases are 2x2
// with a known dense condition number.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "../simplex/dual_fixture.h"
#include "lu/basis_repair.h"

namespace {

using dualtest::Lp;
using dualtest::Options;
using dualtest::Record;

// B = s [[2, 1], [1, 1/2 + d]]: det = 2 s^2 d, so B is as close to singular
// as d is small. s = 2^26 keeps the eliminated pivot s d far above absolute
// pivot tolerances while every entry stays exact in double precision.
constexpr double kScale = 67108864.0;  // 2^26

Lp near_singular_lp(double d) {
  Lp lp;
  lp.cost = {1, 1};
  lp.a = {{2 * kScale, kScale}, {kScale, (0.5 + d) * kScale}};
  lp.rtype = "EE";
  lp.rhs = {1, 1};
  lp.lb = {0, 0};
  lp.ub = {10, 10};
  return lp;
}

// Dense 1-norm condition number of the 2x2 basis in the record's head.
double dense_cond1(const GLP& g) {
  double b[2][2] = {{0, 0}, {0, 0}};
  for (int p = 0; p < 2; ++p) {
    const spcol& c = g.col[g.rbas[p]];
    for (int k = 0; k < c.len; ++k) b[c.ind[k]][p] += c.val[k];
  }
  const double det = b[0][0] * b[1][1] - b[0][1] * b[1][0];
  if (det == 0.0) return INFINITY;
  const double inv[2][2] = {{b[1][1] / det, -b[0][1] / det}, {-b[1][0] / det, b[0][0] / det}};
  auto norm1 = [](const double(&x)[2][2]) {
    return std::max(std::fabs(x[0][0]) + std::fabs(x[1][0]),
                    std::fabs(x[0][1]) + std::fabs(x[1][1]));
  };
  return norm1(b) * norm1(inv);
}

void use_engine(Record& rec, int engine) {
  pm::PMI_lu_delete(&rec.glp);
  rec.glp.lucore = engine;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
}

void set_structural_basis(GLP& g) {
  for (int j = 0; j < g.n + g.m; ++j) g.cbas[j] = -1;
  for (int p = 0; p < g.m; ++p) {
    g.rbas[p] = p;
    g.cbas[p] = p;
  }
  g.slackbas = 0;
}

int slacks_in_basis(const GLP& g) {
  int k = 0;
  for (int p = 0; p < g.m; ++p) k += g.rbas[p] >= g.n ? 1 : 0;
  return k;
}

// The XHLU engine with the slack basis factored (the fallback basis of the
// default repair), then the structural basis put in, not yet factored.
void structural_basis_over_factored_slacks(Record& rec) {
  GLP& g = rec.glp;
  use_engine(rec, 7);
  g.wfact = WFACT_INIT;
  ASSERT_EQ(pm::PMI_spx_bupdate(&g), 0);
  g.iter = 5;
  set_structural_basis(g);
}

struct PolicyCase {
  const char* name;
  double d;         // see near_singular_lp
  double cond_low;  // the dense condition number lies in [cond_low, cond_high)
  double cond_high;
  double pvteps_factor;  // expected pivot tolerance after the refactorization / before
  bool repaired;         // numerically singular: the basis must change
};

class RefactorConditionPolicy : public ::testing::TestWithParam<PolicyCase> {};

// The XHLU engine reports a condition estimate of U as its reciprocal
// condition, so the estimates of a fresh factorization follow the true
// conditioning of B.
TEST_P(RefactorConditionPolicy, ActsOnTheConditionOfTheFreshFactors) {
  const PolicyCase& c = GetParam();
  Record rec(near_singular_lp(c.d), Options{});
  GLP& g = rec.glp;
  ASSERT_NO_FATAL_FAILURE(structural_basis_over_factored_slacks(rec));
  const double cond = dense_cond1(g);
  ASSERT_GE(cond, c.cond_low);
  ASSERT_LT(cond, c.cond_high);
  g.basrecov = 0;
  g.wfact = WFACT_REFACT;
  const double pvteps = g.pvteps;
  const int nfact = g.nfact;
  EXPECT_EQ(pm::PMI_spx_bupdate(&g), 0);
  EXPECT_GT(g.nfact, nfact);
  EXPECT_EQ(pm::PMI_lu_stat(&g), 0);
  EXPECT_EQ(pm::PMI_lu_get_rank(&g), 2);
  if (c.repaired) {
    // The fallback (slack) basis is back, factored: the simplex continues
    // from a well-conditioned basis.
    EXPECT_EQ(slacks_in_basis(g), 2);
    EXPECT_LT(g.cbas[0], 0);
    EXPECT_LT(g.cbas[1], 0);
    EXPECT_LT(dense_cond1(g), 1e3);
  } else {
    EXPECT_EQ(g.rbas[0], 0);
    EXPECT_EQ(g.rbas[1], 1);
    EXPECT_DOUBLE_EQ(g.pvteps, pvteps * c.pvteps_factor);
  }
}

// Thresholds of the policy: reciprocal condition below 2^-26 opens the
// checks; a U estimate above 1e11 doubles the pivot tolerance, above 1e12
// runs the 1-norm estimate of B (and multiplies it by 5), and an estimate
// above 2^52 means numerically singular.
INSTANTIATE_TEST_SUITE_P(Cases, RefactorConditionPolicy,
                         ::testing::Values(PolicyCase{"WellEnough", 1e-9, 1e9, 1e10, 1.0, false},
                                           PolicyCase{"Cond1e11", 1e-11, 1e11, 1e12, 2.0, false},
                                           PolicyCase{"Cond1e14", 1e-14, 1e14, 1e15, 5.0, false},
                                           PolicyCase{"BOneNormAboveTwoPow52", std::ldexp(1.0, -50),
                                                      4e15, 1e16, 0.0, true},
                                           PolicyCase{"UEstimateAboveTwoPow52",
                                                      std::ldexp(1.0, -52), 1e16, 1e17, 0.0, true}),
                         [](const ::testing::TestParamInfo<PolicyCase>& info) {
                           return info.param.name;
                         });

// Repair by slacks (method 2) when only the estimates call the basis
// singular: the engine factored it without flagging a column, so there is
// no dependent column to swap and the numerically singular basis must still
// not be kept: the repair falls back as method 1 does.
TEST(RefactorConditionPolicy, SlackRepairOfAnEstimatedSingularBasis) {
  Record rec(near_singular_lp(std::ldexp(1.0, -52)), Options{});
  GLP& g = rec.glp;
  ASSERT_NO_FATAL_FAILURE(structural_basis_over_factored_slacks(rec));
  ASSERT_GT(dense_cond1(g), 1e16);
  g.basrecov = 2;
  g.wfact = WFACT_REFACT;
  const int result = pm::PMI_spx_bupdate(&g);
  EXPECT_EQ(result, 0);
  EXPECT_GE(slacks_in_basis(g), 1);
  EXPECT_LT(dense_cond1(g), 1e3);
}

// The 1-norm estimate of B used by the policy against the dense value, and
// the tolerance it sets for a moderately ill-conditioned basis.
TEST(ConditionCheck, EstimateMatchesDenseConditionOnEveryEngine) {
  for (int engine : {4, 3, 7}) {
    SCOPED_TRACE(engine);
    Record rec(near_singular_lp(1e-12), Options{});
    GLP& g = rec.glp;
    use_engine(rec, engine);
    set_structural_basis(g);
    g.mkweps = 0.1;
    ASSERT_EQ(pm::PMI_lu_set_dpar(&g, 1103, 0.1), 0);
    int fellback = 0;
    EXPECT_EQ(pm::pmi_check_condest(&g, &fellback), 0);
    EXPECT_EQ(fellback, 0);
    const double cond = dense_cond1(g);
    EXPECT_NEAR(g.cond1est / cond, 1.0, 1e-3);
    // 1e10 < cond < 1e15: relative pivot tolerance raised to 0.375.
    EXPECT_DOUBLE_EQ(g.mkweps, 0.375);
  }
}

// A basis update whose new U entry dwarfs the basis entries (B = [[1, 1e17],
// [0, 1]], cond_1 about 1e34) is refused: the update reports failure and
// asks for a refactorization, which undoes the pivot and factors the
// previous basis again.
TEST(UpdateCondition, UnstableUpdateIsRefusedAndUndone) {
  Lp lp;
  lp.cost = {1};
  lp.cols = {{{0, 1e17}, {1, 1.0}}};
  lp.rtype = "LL";
  lp.rhs = {1, 1};
  lp.lb = {0};
  lp.ub = {10};
  Record rec(lp, Options{});
  GLP& g = rec.glp;
  g.wfact = WFACT_INIT;
  ASSERT_EQ(pm::PMI_spx_bupdate(&g), 0);  // slack basis
  ASSERT_EQ(g.rbas[0], 1);
  ASSERT_EQ(g.rbas[1], 2);
  g.wfact = 0;
  // Column 0 enters at position 1 (replacing the slack of row 1).
  const int m = g.m;
  sparsv* in = pm::newsparsv(m + 1, true);
  sparsv* out = pm::newsparsv(m + 1, true);
  in->val[0] = 1e17;
  in->val[1] = 1.0;
  in->nnz = -1;
  out->nnz = 0;
  pm::PMI_lu_ftran(&g, in, out, 1);
  pm::freesparsv(&in);
  pm::freesparsv(&out);
  g.alpha_piv = 1.0;
  g.pivi = 1;
  g.pivj = 0;
  g.vleave = 2;
  g.jstat0 = g.cbas[0];
  g.cbas[2] = -1;
  g.cbas[0] = 1;
  g.rbas[1] = 0;
  g.fiter += 1;
  g.iter += 1;
  pm::simhist_update(&g, g.hist);
  EXPECT_EQ(pm::PMI_spx_bupdate(&g), 1);
  EXPECT_EQ(g.wfact, WFACT_BUPERR);
  EXPECT_EQ(pm::PMI_spx_bupdate(&g), 0);
  EXPECT_EQ(g.rbas[0], 1);
  EXPECT_EQ(g.rbas[1], 2);
  EXPECT_LT(g.cbas[0], 0);
  EXPECT_EQ(pm::PMI_lu_stat(&g), 0);
  EXPECT_EQ(pm::PMI_lu_eta_size(&g), 0);
}

}  // namespace
