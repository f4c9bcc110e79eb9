// Basis update, refactorization policy, saved bases, rollback, repair of
// singular bases and the 1-norm condition estimate, on a small work record.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../simplex/dual_fixture.h"
#include "lu/basis_repair.h"

namespace {

using dualtest::Lp;
using dualtest::Options;
using dualtest::Record;

// 4 rows, 6 columns: column 0 empty, columns 1 and 2 the same singleton in
// row 0, columns 3..5 a well-conditioned dense block.
Lp repair_lp() {
  Lp lp;
  lp.cost = {1, 1, 1, 1, 1, 1};
  lp.a = {{0, 1, 1, 4, 1, 0},
          {0, 0, 0, 1, 5, 1},
          {0, 0, 0, 0, 1, 6},
          {0, 0, 0, 2, 0, 1}};
  lp.rtype = "LLLL";
  lp.rhs = {1, 1, 1, 1};
  lp.lb = {0, 0, 0, 0, 0, 0};
  lp.ub = {10, 10, 10, 10, 10, 10};
  return lp;
}

// Makes `basics` (one per position) the basis; everything else at lower bound.
void set_basis(GLP& g, const std::vector<int>& basics) {
  for (int j = 0; j < g.n + g.m; ++j) g.cbas[j] = -1;
  for (int p = 0; p < g.m; ++p) {
    g.rbas[p] = basics[static_cast<size_t>(p)];
    g.cbas[basics[static_cast<size_t>(p)]] = p;
  }
  g.slackbas = 0;
}

bool basis_consistent(const GLP& g) {
  int basics = 0;
  for (int j = 0; j < g.n + g.m; ++j)
    if (g.cbas[j] >= 0) {
      ++basics;
      if (g.rbas[g.cbas[j]] != j) return false;
    }
  return basics == g.m;
}

// Pivots column j into position p as the simplex does: FTRAN with the update
// flag, basis arrays changed, history logged, then (when `update`) the basis
// update.
int pivot(GLP& g, int j, int p, bool update = true) {
  const int m = g.m;
  sparsv* in = pm::newsparsv(m + 1, true);
  sparsv* out = pm::newsparsv(m + 1, true);
  for (int i = 0; i < m; ++i) in->val[i] = 0.0;
  const spcol& c = g.col[j];
  for (int k = 0; k < c.len; ++k) in->val[c.ind[k]] = c.val[k];
  in->nnz = -1;
  out->nnz = 0;
  pm::PMI_lu_ftran(&g, in, out, 1);
  double alpha = 0.0;
  if (out->nnz < 0) {
    alpha = out->val[p];
  } else {
    for (int k = 0; k < out->nnz; ++k)
      if (out->ind[k] == p) alpha += out->val[k];
  }
  pm::freesparsv(&in);
  pm::freesparsv(&out);
  g.alpha_piv = alpha;
  g.pivi = p;
  g.pivj = j;
  g.vleave = g.rbas[p];
  g.jstat0 = g.cbas[j];
  g.cbas[g.vleave] = -1;
  g.cbas[j] = p;
  g.rbas[p] = j;
  g.fiter += 1;
  g.iter += 1;
  pm::simhist_update(&g, g.hist);
  return update ? pm::PMI_spx_bupdate(&g) : 0;
}

std::vector<int> positions_of_singular(GLP& g) {
  int k = 0;
  pm::PMI_lu_sing_num(&g, &k);
  std::vector<int> columns;
  for (int i = 0; i < k; ++i) {
    int p = -1, r = -1;
    EXPECT_EQ(pm::PMI_lu_sing_idx(&g, &p, &r, i), 0);
    columns.push_back(g.rbas[p]);
  }
  return columns;
}

struct SingularCase {
  const char* name;
  std::vector<int> basis;
  std::vector<int> singular_columns;  // one of these must be reported
};

class SingularBasis : public ::testing::TestWithParam<SingularCase> {};

// The factorization flags the dependent column; repair method 2 swaps it for
// a slack, and the repaired basis factors and is consistent.
TEST_P(SingularBasis, ReportedAndRepairedBySlacks) {
  Record rec(repair_lp(), Options{});
  GLP& g = rec.glp;
  ASSERT_EQ(rec.lu_status(), 0);
  set_basis(g, GetParam().basis);
  ASSERT_EQ(pm::PMI_lu_fact(&g), 1);
  EXPECT_EQ(pm::PMI_lu_stat(&g), 1);
  const std::vector<int> reported = positions_of_singular(g);
  ASSERT_EQ(reported.size(), 1u);
  const auto& allowed = GetParam().singular_columns;
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), reported[0]), allowed.end());
  int nfact = 0, nslack = 0;
  EXPECT_EQ(pm::recover_basis2(&g, &nfact, &nslack), 0);
  EXPECT_EQ(nslack, 1);
  EXPECT_EQ(nfact, 1);
  EXPECT_TRUE(basis_consistent(g));
  EXPECT_LT(g.cbas[reported[0]], 0);
  EXPECT_EQ(pm::PMI_lu_stat(&g), 0);
  EXPECT_EQ(pm::PMI_lu_get_rank(&g), g.m);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingularBasis,
    ::testing::Values(SingularCase{"EmptyColumn", {0, 7, 8, 9}, {0}},
                      SingularCase{"IdenticalSingletons", {1, 2, 8, 9}, {1, 2}}),
    [](const ::testing::TestParamInfo<SingularCase>& info) { return info.param.name; });

// Method 1 (through the refactorization path): the fallback basis saved after
// a good factorization comes back exactly.
TEST(BasisRepair, MethodOneRestoresTheFallbackBasis) {
  Record rec(repair_lp(), Options{});
  GLP& g = rec.glp;
  set_basis(g, {3, 4, 5, 9});
  g.wfact = WFACT_INIT;
  ASSERT_EQ(pm::PMI_spx_bupdate(&g), 0);
  const std::vector<int> saved_cbas(g.cbas, g.cbas + g.n + g.m);
  const std::vector<int> saved_rbas(g.rbas, g.rbas + g.m);
  EXPECT_EQ(std::vector<int>(g.list0.stat, g.list0.stat + g.n + g.m), saved_cbas);
  g.iter = 5;
  g.basrecov = 1;
  set_basis(g, {0, 4, 5, 9});  // empty column
  g.wfact = WFACT_REFACT;
  EXPECT_EQ(pm::PMI_spx_bupdate(&g), 0);
  EXPECT_EQ(std::vector<int>(g.cbas, g.cbas + g.n + g.m), saved_cbas);
  EXPECT_EQ(std::vector<int>(g.rbas, g.rbas + g.m), saved_rbas);
  EXPECT_EQ(g.list0.nused, 1);
  EXPECT_EQ(pm::PMI_lu_stat(&g), 0);
  // The repair narrowed the pivot choice and raised the pivot tolerance.
  EXPECT_EQ(g.ratrange, 3);
  EXPECT_GT(g.mkweps, 0.5);
}

// A singular pivot (column 2 duplicates the basic column 1) after two good
// ones, starting from the slack basis.
struct RollbackCase {
  const char* name;
  int reason;  // 12: the update failed; 2: a plain refactorization finds it
};
void PrintTo(const RollbackCase& c, std::ostream* os) { *os << c.name; }

class SingularPivot : public ::testing::TestWithParam<RollbackCase> {};

// A failed update undoes the pivot; method 3 rolls back to the first pivot
// after the last factorization.
TEST_P(SingularPivot, RollsBackToTheFirstPivotAfterTheFactorization) {
  Record rec(repair_lp(), Options{});
  GLP& g = rec.glp;
  g.wfact = WFACT_INIT;
  ASSERT_EQ(pm::PMI_spx_bupdate(&g), 0);  // slack basis
  g.wfact = 0;
  g.fiter = 0;
  g.basrecov = 3;
  ASSERT_EQ(pivot(g, 1, 0), 0);
  const std::vector<int> after_first(g.cbas, g.cbas + g.n + g.m);
  ASSERT_EQ(pivot(g, 3, 3), 0);
  const std::vector<int> after_second(g.cbas, g.cbas + g.n + g.m);
  const int nfact = g.nfact;
  ASSERT_EQ(pivot(g, 2, 1, false), 0);
  g.wfact = GetParam().reason;
  EXPECT_EQ(pm::PMI_spx_bupdate(&g), 0);
  // The failing pivot is already logged when the update runs, so the extra
  // rollback of a failed update meets that same pivot again.
  EXPECT_EQ(std::vector<int>(g.cbas, g.cbas + g.n + g.m),
            GetParam().reason == WFACT_BUPERR ? after_second : after_first);
  EXPECT_TRUE(basis_consistent(g));
  EXPECT_EQ(pm::PMI_lu_stat(&g), 0);
  EXPECT_TRUE(g.vflag[2] & VFLAG_REJECTED);
  EXPECT_EQ(g.pivj, -1);
  EXPECT_GT(g.nfact, nfact);
  if (GetParam().reason == WFACT_REFACT) EXPECT_EQ(g.ratrange, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingularPivot,
    ::testing::Values(RollbackCase{"FailedUpdate", WFACT_BUPERR},
                      RollbackCase{"MethodThree", WFACT_REFACT}),
    [](const ::testing::TestParamInfo<RollbackCase>& info) { return info.param.name; });

// Saving, changing and restoring gives back the saved statuses and head.
TEST(SavedBasis, RestoreReproducesTheSavedBasisAndCountsUses) {
  Record rec(repair_lp(), Options{});
  GLP& g = rec.glp;
  set_basis(g, {3, 4, 5, 9});
  g.cbas[0] = -2;
  const std::vector<int> cbas(g.cbas, g.cbas + g.n + g.m);
  const std::vector<int> rbas(g.rbas, g.rbas + g.m);
  pm::PMI_spx_save_curbas(&g, &g.list0);
  set_basis(g, {6, 7, 8, 9});
  EXPECT_EQ(pm::pmi_restore_oldbas(&g), 0);
  EXPECT_EQ(std::vector<int>(g.cbas, g.cbas + g.n + g.m), cbas);
  EXPECT_EQ(std::vector<int>(g.rbas, g.rbas + g.m), rbas);
  EXPECT_EQ(g.list0.nused, 1);
  EXPECT_EQ(g.list0.ncalls, 1);
  EXPECT_TRUE(g.spxflags & 0x1000);
  // Saving the same basis again keeps the use count; a changed one clears it.
  pm::PMI_spx_save_curbas(&g, &g.list0);
  EXPECT_EQ(g.list0.nused, 1);
  g.cbas[1] = -2;
  pm::PMI_spx_save_curbas(&g, &g.list0);
  EXPECT_EQ(g.list0.nused, 0);
}

// Rolling back logged pivots one by one restores each earlier basis exactly.
TEST(SavedBasis, RollbackUndoesPivotsInReverseOrder) {
  Record rec(repair_lp(), Options{});
  GLP& g = rec.glp;
  g.wfact = WFACT_INIT;
  ASSERT_EQ(pm::PMI_spx_bupdate(&g), 0);
  g.wfact = 0;
  std::vector<std::vector<int>> states;
  states.emplace_back(g.cbas, g.cbas + g.n + g.m);
  ASSERT_EQ(pivot(g, 3, 3), 0);
  states.emplace_back(g.cbas, g.cbas + g.n + g.m);
  ASSERT_EQ(pivot(g, 4, 1), 0);
  states.emplace_back(g.cbas, g.cbas + g.n + g.m);
  ASSERT_EQ(pivot(g, 5, 2), 0);
  EXPECT_GE(pm::pmi_restore_prevbas(&g, 0), 0);
  EXPECT_EQ(std::vector<int>(g.cbas, g.cbas + g.n + g.m), states[2]);
  EXPECT_GE(pm::pmi_restore_prevbas(&g, 1), 0);
  EXPECT_EQ(std::vector<int>(g.cbas, g.cbas + g.n + g.m), states[1]);
  EXPECT_TRUE(g.vflag[4] & VFLAG_REJECTED);
  // The oldest entry is the tail: no further rollback.
  EXPECT_EQ(pm::pmi_restore_prevbas(&g, 0), -1);
  EXPECT_TRUE(basis_consistent(g));
}

// Refactorization policy over a sequence of updates: bound moves cost
// nothing, each update counts, a full update file asks for reason 11 without
// counting it, and a refactorization clears the counters.
TEST(BasisUpdate, UpdateFileLimitAndCounters) {
  Options opt;
  opt.refactfrq = 3;
  Record rec(repair_lp(), opt);
  GLP& g = rec.glp;
  g.wfact = WFACT_INIT;
  ASSERT_EQ(pm::PMI_spx_bupdate(&g), 0);
  EXPECT_EQ(g.nfact, 1);
  g.wfact = 0;
  g.pivi = -1;
  EXPECT_EQ(pm::PMI_spx_bupdate(&g), 0);
  EXPECT_EQ(g.nupd, 0);
  EXPECT_EQ(pivot(g, 3, 3), 0);
  EXPECT_EQ(pivot(g, 4, 1), 0);
  EXPECT_EQ(g.nupd, 2);
  const int count11 = g.wfactcnt[WFACT_LUSPACE];
  EXPECT_EQ(pivot(g, 5, 2), 4);
  EXPECT_EQ(g.wfact, WFACT_LUSPACE);
  EXPECT_EQ(g.wfactcnt[WFACT_LUSPACE], count11);
  EXPECT_EQ(pm::PMI_spx_bupdate(&g), 0);
  EXPECT_EQ(g.nfact, 2);
  EXPECT_EQ(g.nupd, 0);
  EXPECT_EQ(g.fiter, 0);
  EXPECT_EQ(pm::PMI_lu_eta_size(&g), 0);
}

// m = 0: a refactorization has nothing to factor and succeeds.
TEST(BasisUpdate, EmptyBasis) {
  Lp lp;
  lp.cost = {1};
  lp.lb = {0};
  lp.ub = {1};
  Record rec(lp, Options{});
  GLP& g = rec.glp;
  g.wfact = WFACT_INIT;
  EXPECT_EQ(pm::PMI_spx_bupdate(&g), 0);
  EXPECT_EQ(g.nfact, 1);
}

// Dense reference of ||B||_1 ||B^-1||_1 for a 2x2 basis.
TEST(ConditionEstimate, MatchesDenseOneNormCondition) {
  Lp lp;
  lp.cost = {1, 1};
  lp.a = {{2, 1}, {1, 3}};
  lp.rtype = "LL";
  lp.rhs = {1, 1};
  lp.lb = {0, 0};
  lp.ub = {1, 1};
  Record rec(lp, Options{});
  GLP& g = rec.glp;
  g.wfact = WFACT_INIT;
  ASSERT_EQ(pm::PMI_spx_bupdate(&g), 0);
  pm::pmi_get_basis_cond1est(&g);
  EXPECT_DOUBLE_EQ(g.bnorm1, 1.0);
  EXPECT_DOUBLE_EQ(g.cond1est, 1.0);
  set_basis(g, {0, 1});
  ASSERT_EQ(pm::PMI_lu_fact(&g), 0);
  pm::pmi_get_basis_cond1est(&g);
  // B = [2 1; 1 3], B^-1 = [3 -1; -1 2] / 5: norms 4 and 4/5.
  EXPECT_DOUBLE_EQ(g.bnorm1, 4.0);
  EXPECT_NEAR(g.cond1est, 3.2, 1e-12);
}

struct CondCase {
  const char* name;
  double small;         // second diagonal entry of the basis
  double mkweps_in;
  double mkweps_out;
};

class CondestCheck : public ::testing::TestWithParam<CondCase> {};

// Diagonal basis diag(1, small): cond1 = 1/small. Moderately ill-conditioned
// bases raise the relative pivot tolerance, others leave it alone.
TEST_P(CondestCheck, RaisesTheMarkowitzToleranceByCondition) {
  const CondCase& c = GetParam();
  Lp lp;
  lp.cost = {1, 1};
  lp.a = {{1, 0}, {0, c.small}};
  lp.rtype = "LL";
  lp.rhs = {1, 1};
  lp.lb = {0, 0};
  lp.ub = {1, 1};
  Record rec(lp, Options{});
  GLP& g = rec.glp;
  set_basis(g, {0, 1});
  pm::PMI_lu_set_dpar(&g, 1103, c.mkweps_in);
  g.mkweps = c.mkweps_in;
  int fellback = 0;
  EXPECT_EQ(pm::pmi_check_condest(&g, &fellback), 0);
  EXPECT_EQ(fellback, 0);
  EXPECT_NEAR(g.cond1est, 1.0 / c.small, 1e-6 / c.small);
  EXPECT_DOUBLE_EQ(g.mkweps, c.mkweps_out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CondestCheck,
    ::testing::Values(CondCase{"Cond5e12", 2e-13, 0.1, 0.375},
                      CondCase{"Cond5e8", 2e-9, 0.1, 0.1825},
                      CondCase{"Cond1e6", 1e-6, 0.1, 0.1},
                      CondCase{"AboveNinetyStays", 2e-13, 0.95, 0.95}),
    [](const ::testing::TestParamInfo<CondCase>& info) { return info.param.name; });

// cond1 = 1e21: with the fallback allowed the identity basis replaces it and
// the tolerances go back to their initial values; without, the check fails.
TEST(ConditionEstimate, IllConditionedBasisFallsBackToIdentity) {
  Lp lp;
  lp.cost = {1, 1};
  lp.a = {{1, 0}, {0, 1e-21}};
  lp.rtype = "LL";
  lp.rhs = {1, 1};
  lp.lb = {0, 0};
  lp.ub = {1, 1};
  Record rec(lp, Options{});
  GLP& g = rec.glp;
  set_basis(g, {0, 1});
  EXPECT_EQ(pm::pmi_check_condest(&g, nullptr), 3);
  EXPECT_EQ(g.rbas[1], 1);
  g.reps = 1e-6;
  int fellback = 0;
  EXPECT_EQ(pm::pmi_check_condest(&g, &fellback), 0);
  EXPECT_EQ(fellback, 1);
  EXPECT_EQ(g.rbas[0], g.n + 0);
  EXPECT_EQ(g.rbas[1], g.n + 1);
  EXPECT_DOUBLE_EQ(g.cond1est, 1.0);
  EXPECT_DOUBLE_EQ(g.reps, g.reps0);
}

}  // namespace
