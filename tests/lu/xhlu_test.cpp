// LU engine 7 (XHLU over the BASICLU kernel) through the LU engine interface:
// solves against a dense reference across column replacements, singular and
// identity bases, parameter and information ids, status translation.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "lu/xhlu/xhlu.h"
#include "lu_scenario.h"
#include "pemlo.h"

namespace {

using lutest::Column;
using lutest::Record;
using lutest::Scenario;
using lutest::Vec;

constexpr int kXhlu = 7;

class XhluRandomBasis : public ::testing::TestWithParam<Scenario> {};

TEST_P(XhluRandomBasis, SolvesMatchDenseReferenceAcrossUpdates) {
  lutest::run_scenario(GetParam());
}

const Scenario kScenarios[] = {
    {1, 0, 0.0, 1, 200, 11, kXhlu},   {2, 1, 0.5, 1, 200, 13, kXhlu},
    {5, 2, 0.3, 1, 200, 14, kXhlu},   {30, 3, 0.3, 1, 200, 16, kXhlu},
    {200, 3, 0.5, 1, 200, 18, kXhlu}, {200, 20, 0.2, 1, 200, 20, kXhlu},
    {500, 4, 0.5, 1, 200, 22, kXhlu}, {300, 45, 0.1, 1, 200, 24, kXhlu},
};

INSTANTIATE_TEST_SUITE_P(Table, XhluRandomBasis, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return lutest::scenario_name(info.param);
                         });

std::vector<double> ftran(Record& rec, const std::vector<double>& b) {
  Vec in(rec.m()), out(rec.m());
  in.set_packed(b);
  pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
  return out.to_dense(rec.m());
}

TEST(XhluEngine, IdentityBasisSolvesAreTheRightHandSide) {
  Record rec(4, {}, kXhlu);
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_NE(rec.glp.xhlu, nullptr);
  EXPECT_EQ(pm::PMI_lu_stat(&rec.glp), 5);  // not factored yet
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_stat(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_get_rank(&rec.glp), 4);
  EXPECT_EQ(pm::PMI_lu_num_lnonz(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_num_unonz(&rec.glp), 0);
  std::vector<double> b{0.0, 3.0, 0.0, -1.5};
  EXPECT_EQ(ftran(rec, b), b);
  int k = -7;
  EXPECT_EQ(pm::PMI_lu_sing_num(&rec.glp, &k), 0);
  EXPECT_EQ(k, 0);
  // The dump lists the m unit diagonal entries of L and U.
  const std::string path = ::testing::TempDir() + "xhlu_identity.xlu";
  ASSERT_EQ(pm::PMI_lu_dump(&rec.glp, path.c_str()), 0);
  std::ifstream f(path);
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_EQ(text.str().rfind("BASICLU Factors (Dimension: 4, lu_int=32-bit)\nL Factor (Nonzeros: 0)\n"
                             "Lp: 0 1 2 3 4 \nLi: ",
                             0),
            0u)
      << text.str();
  std::remove(path.c_str());
}

// Singular bases: the factorization answers 1, the positions left without a
// pivot are listed (basis position, row) and replacing each by the slack of
// its row gives a nonsingular basis.
struct SingularCase {
  const char* name;
  std::vector<Column> structurals;
  std::vector<int> head;  // -1 - r: slack of row r
  int deficiency;
};

class XhluSingular : public ::testing::TestWithParam<SingularCase> {};

TEST_P(XhluSingular, ReportsPositionsThatRepairTheBasis) {
  const SingularCase& c = GetParam();
  const int m = static_cast<int>(c.head.size());
  Record rec(m, c.structurals, kXhlu);
  for (int p = 0; p < m; ++p) {
    int h = c.head[static_cast<size_t>(p)];
    rec.head[static_cast<size_t>(p)] = h < 0 ? rec.glp.n + (-1 - h) : h;
  }
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_fact(&rec.glp), 1);
  EXPECT_EQ(pm::PMI_lu_get_rank(&rec.glp), m - c.deficiency);
  int k = 0;
  ASSERT_EQ(pm::PMI_lu_sing_num(&rec.glp, &k), 0);
  ASSERT_EQ(k, c.deficiency);
  std::vector<int> positions;
  for (int i = 0; i < k; ++i) {
    int pos = -1, row = -1;
    ASSERT_EQ(pm::PMI_lu_sing_idx(&rec.glp, &pos, &row, i), 0);
    ASSERT_GE(pos, 0);
    ASSERT_LT(pos, m);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, m);
    positions.push_back(pos);
    rec.head[static_cast<size_t>(pos)] = rec.glp.n + row;
  }
  int pos = 0, row = 0;
  EXPECT_NE(pm::PMI_lu_sing_idx(&rec.glp, &pos, &row, k), 0);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(row, -1);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_get_rank(&rec.glp), m);
  lutest::DenseLU ref(lutest::dense_basis(rec), m);
  std::vector<double> b(static_cast<size_t>(m), 1.0);
  EXPECT_LT(lutest::rel_diff(ftran(rec, b), ref.solve(b)), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XhluSingular,
    ::testing::Values(
        SingularCase{"empty_column", {Column{}}, {-1, 0, -3}, 1},
        SingularCase{"identical_singletons", {Column{{1}, {2.0}}, Column{{1}, {2.0}}}, {-1, 0, 1}, 1},
        SingularCase{"dependent_kernel",
                     {Column{{0, 1, 2}, {1.0, 2.0, 1.0}}, Column{{0, 1, 2}, {2.0, 4.0, 2.0}},
                      Column{{0, 2}, {1.0, -1.0}}},
                     {0, 1, 2},
                     1},
        SingularCase{"two_zero_rows",
                     {Column{{0, 1}, {1.0, 1.0}}, Column{{0, 1}, {2.0, 2.0}},
                      Column{{0, 1}, {-1.0, -1.0}}},
                     {0, 1, 2, -4},
                     2}),
    [](const ::testing::TestParamInfo<SingularCase>& info) { return std::string(info.param.name); });

TEST(XhluEngine, UpdateLimitAsksForRefactorization) {
  // m = 2: the kernel holds at most 2 Forrest-Tomlin row etas; once they are
  // used up, the update must fail with "refactor" (4), not report success
  // with stale factors.
  const int m = 2;
  const int tries = 12;
  std::vector<Column> s;
  for (int u = 0; u < tries; ++u) s.push_back(Column{{0, 1}, {2.0 + u, 1.0 + 0.25 * u}});
  Record rec(m, s, kXhlu);
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  int status = 0;
  int u = 0;
  for (; u < tries; ++u) {
    const int p = u % 2;
    const Column& c = s[static_cast<size_t>(u)];
    std::vector<double> dense_a{c.val[0], c.val[1]};
    // The column kept for the update is right even when the update file is
    // full: the primal takes its ratio test from it before the update is
    // refused (an empty column here stalled the primal on fit1d).
    const std::vector<double> expected =
        lutest::DenseLU(lutest::dense_basis(rec), m).solve(dense_a);
    Vec a_dense(m), alpha_dense(m);
    a_dense.set_dense(dense_a);
    EXPECT_EQ(pm::PMI_lu_ftran(&rec.glp, &a_dense.v, &alpha_dense.v, 1), 0) << u;
    EXPECT_LT(lutest::rel_diff(alpha_dense.to_dense(m), expected), 1e-12) << u;
    Vec a(m), alpha(m);
    a.set_packed(dense_a);
    EXPECT_EQ(pm::PMI_lu_ftran(&rec.glp, &a.v, &alpha.v, 1), 0) << u;
    EXPECT_LT(lutest::rel_diff(alpha.to_dense(m), expected), 1e-12) << u;
    rec.glp.pivi = p;
    rec.glp.alpha_piv = alpha.to_dense(m)[static_cast<size_t>(p)];
    status = pm::PMI_lu_update(&rec.glp);
    if (status != 0) break;
    rec.head[static_cast<size_t>(p)] = u;
    lutest::DenseLU ref(lutest::dense_basis(rec), m);
    std::vector<double> b{1.0, -2.0};
    EXPECT_LT(lutest::rel_diff(ftran(rec, b), ref.solve(b)), 1e-12) << u;
  }
  ASSERT_LT(u, tries);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(pm::PMI_lu_get_wfact(&rec.glp), 10);
  // The factors still describe the basis before the refused update.
  lutest::DenseLU ref(lutest::dense_basis(rec), m);
  std::vector<double> b{0.5, 3.0};
  EXPECT_LT(lutest::rel_diff(ftran(rec, b), ref.solve(b)), 1e-12);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_get_wfact(&rec.glp), 0);
}

TEST(XhluEngine, NegativePivotKeepsThePivotErrorSmall) {
  std::vector<Column> s{Column{{0, 1}, {-3.0, 1.0}}};
  Record rec(2, s, kXhlu);
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  Vec a(2), alpha(2);
  a.set_packed({-3.0, 1.0});
  pm::PMI_lu_ftran(&rec.glp, &a.v, &alpha.v, 1);
  rec.glp.pivi = 0;
  rec.glp.alpha_piv = alpha.to_dense(2)[0];
  ASSERT_DOUBLE_EQ(rec.glp.alpha_piv, -3.0);
  ASSERT_EQ(pm::PMI_lu_update(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_get_wfact(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_eta_size(&rec.glp), 1);
}

TEST(XhluEngine, ParameterIds) {
  Record rec(3, {}, kXhlu);
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  pm::xhlu_engine* e = rec.glp.xhlu;
  for (int id : {1003, 1004, 1005, 1006, 1104, 999, 1108, 2000})
    EXPECT_EQ(pm::xhlu_set_dpar(e, id, 1.0), 3) << id;
  for (int id : {1002, 1007, 1008}) EXPECT_EQ(pm::xhlu_set_dpar(e, id, 1.0), 3) << id;
  EXPECT_EQ(pm::PMI_lu_set_dpar(&rec.glp, 1100, 1e-14), 0);
  EXPECT_EQ(pm::PMI_lu_set_dpar(&rec.glp, 1101, 1e-12), 0);
  double v = 0.0;
  EXPECT_EQ(pm::PMI_lu_get_dpar(&rec.glp, 1100, &v), 0);
  EXPECT_EQ(v, 1e-12);
  EXPECT_EQ(pm::PMI_lu_set_dpar(&rec.glp, 1103, 0.25), 0);
  EXPECT_EQ(rec.glp.mkweps, 0.25);
  EXPECT_EQ(pm::PMI_lu_get_dpar(&rec.glp, 1104, &v), 3);
  EXPECT_EQ(pm::PMI_lu_get_dpar(&rec.glp, 1103, nullptr), 3);
  EXPECT_EQ(pm::PMI_lu_set_ipar(&rec.glp, 1000, 6), 0);
  EXPECT_EQ(pm::PMI_lu_get_dpar(&rec.glp, 1000, &v), 0);
  EXPECT_EQ(v, 6.0);
  EXPECT_EQ(pm::PMI_lu_set_vinfo(&rec.glp, 3202, nullptr), 3);
  EXPECT_EQ(pm::PMI_lu_redim(&rec.glp, 2), 3);
  // The maximum update count does not touch the kernel's update counter.
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_set_ipar(&rec.glp, 1001, 77), 0);
  EXPECT_EQ(pm::PMI_lu_eta_size(&rec.glp), 0);
}

TEST(XhluEngine, InformationKeys) {
  Record rec(3, {}, kXhlu);
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  int v = -1;
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21500, &v), 0);
  EXPECT_EQ(v, 2);
  v = -1;
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21502, &v), 0);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21501, &v), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21503, &v), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21504, &v), PMERR_INFO_NOT_AVAILABLE);
  pm::xhlu_engine* e = rec.glp.xhlu;
  EXPECT_EQ(pm::xhlu_get_iinfo(e, 3003, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::xhlu_set_iinfo(e, 3003, -1), 0);
  EXPECT_EQ(pm::xhlu_get_iinfo(e, 3003, &v), 0);
  EXPECT_EQ(v, -1);
  double d = 0.0;
  EXPECT_EQ(pm::xhlu_get_dinfo(e, 3003, &d), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::xhlu_set_dinfo(e, 3101, -2.5), 0);
  EXPECT_EQ(pm::xhlu_get_dinfo(e, 3101, &d), 0);
  EXPECT_EQ(d, -2.5);
  EXPECT_EQ(pm::xhlu_get_iinfo(e, 3101, &v), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::xhlu_num_spsize(e), pm::xhlu_num_pnonz(e));
}

TEST(XhluEngine, StatusTranslation) {
  const int expected[] = {2, 5, 3, 1, 4, 3, 3, 3, 5};  // kernel -9 .. -1
  for (int s = -9; s <= -1; ++s) EXPECT_EQ(pm::xhlu_translate(s), expected[s + 9]) << s;
  EXPECT_EQ(pm::xhlu_translate(0), 0);
  EXPECT_EQ(pm::xhlu_translate(1), 4);
  EXPECT_EQ(pm::xhlu_translate(2), 1);
  EXPECT_EQ(pm::xhlu_translate(3), 3);
  EXPECT_EQ(pm::xhlu_translate(-10), 3);
}

TEST(XhluEngine, SolvesBeforeFactorAndBadArguments) {
  pm::xhlu_engine* none = nullptr;
  Vec a(2), b(2);
  EXPECT_EQ(pm::xhlu_do_ftran_ss(none, &a.v, &b.v, 0), 5);
  EXPECT_EQ(pm::xhlu_update(none, 0), 5);
  int st = -1;
  pm::xhlu_engine* e = pm::xhlu_create(2, nullptr, nullptr, 0, &st);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(pm::xhlu_do_ftran_ss(e, &a.v, &b.v, 0), 5);
  EXPECT_EQ(pm::xhlu_do_btran_ss(e, &a.v, &b.v), 5);
  EXPECT_EQ(pm::xhlu_get_lu_stat(e), 5);
  int head[2] = {0, 1};
  EXPECT_EQ(pm::xhlu_do_factor(e, head), 3);  // no column supplier
  int count = 0;
  EXPECT_EQ(pm::xhlu_get_singular_cnt(e, nullptr), -3);
  EXPECT_EQ(pm::xhlu_get_singular_cnt(e, &count), 5);  // nothing factored yet
  pm::xhlu_delete(&e);
  EXPECT_EQ(e, nullptr);
  pm::xhlu_delete(&e);
}

TEST(XhluEngine, DenseInputsKeepTheirForm) {
  std::vector<Column> s{Column{{0, 1, 2}, {4.0, 1.0, -1.0}}, Column{{1, 2}, {3.0, 1.0}}};
  Record rec(3, s, kXhlu);
  rec.head = {0, 1, rec.glp.n + 2};
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  lutest::DenseLU ref(lutest::dense_basis(rec), 3);
  std::vector<double> b{1.0, 0.0, 2.0};
  Vec in(3), out(3);
  in.set_dense(b);
  pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
  EXPECT_EQ(out.v.nnz, -1);
  EXPECT_LT(lutest::rel_diff(out.to_dense(3), ref.solve(b)), 1e-14);
  Vec in2(3), out2(3);
  in2.set_dense(b);
  pm::PMI_lu_ftran(&rec.glp, &in2.v, &out2.v, 1);
  EXPECT_GE(out2.v.nnz, 0);
  EXPECT_LT(lutest::rel_diff(out2.to_dense(3), ref.solve(b)), 1e-14);
  Vec in3(3), out3(3);
  in3.set_dense(b);
  pm::PMI_lu_btran(&rec.glp, &in3.v, &out3.v);
  EXPECT_EQ(out3.v.nnz, -1);
  EXPECT_LT(lutest::rel_diff(out3.to_dense(3), ref.solve_transposed(b)), 1e-14);
}

}  // namespace
