// The SLU engine through the LU interface: special bases, singularity
// reports, engine numbers, parameters and information ids, update types.
#include <gtest/gtest.h>

#include <ostream>

#include "lu_test_support.h"
#include "pemlo.h"

namespace {

using lutest::Column;
using lutest::Record;
using lutest::Vec;

std::vector<double> unit(int m, int i) {
  std::vector<double> v(static_cast<size_t>(m), 0.0);
  v[static_cast<size_t>(i)] = 1.0;
  return v;
}

TEST(SluFactor, IdentityBasisIsFactoredByTheLoadPhase) {
  const int m = 7;
  Record rec(m, {});
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_stat(&rec.glp), 5);
  EXPECT_EQ(pm::PMI_lu_num_lnonz(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_num_unonz(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_eta_size(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_get_rank(&rec.glp), m);
  EXPECT_EQ(pm::PMI_lu_num_lnonz(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_num_unonz(&rec.glp), m);
  EXPECT_EQ(pm::PMI_lu_get_rcond(&rec.glp), 1.0);
  EXPECT_EQ(rec.glp.rcond, 1.0);
  // A unit right-hand side through the dense-result BTRAN gives the unit vector.
  Vec in(m), out(m);
  in.set_packed(unit(m, 3));
  EXPECT_EQ(pm::slu_do_btran_sd(rec.glp.slu, &in.v, &out.v), 0);
  EXPECT_EQ(out.v.nnz, -1);
  EXPECT_EQ(out.to_dense(m), unit(m, 3));
}

struct SingularCase {
  const char* name;
  std::vector<Column> structurals;
  std::vector<int> head;  // structural j, or -1 - i for the slack of row i
  int rank;
  std::vector<int> positions;  // basis positions reported singular
};

void PrintTo(const SingularCase& c, std::ostream* os) { *os << c.name; }

class SluSingular : public ::testing::TestWithParam<SingularCase> {};

TEST_P(SluSingular, ReportsTheColumnsAndRowsWithoutPivot) {
  const SingularCase& c = GetParam();
  const int m = static_cast<int>(c.head.size());
  Record rec(m, c.structurals);
  for (int p = 0; p < m; ++p) {
    int h = c.head[static_cast<size_t>(p)];
    rec.head[static_cast<size_t>(p)] = h >= 0 ? h : rec.glp.n + (-1 - h);
  }
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  rec.glp.rcond = 0.25;
  EXPECT_EQ(pm::PMI_lu_fact(&rec.glp), 1);
  EXPECT_EQ(pm::PMI_lu_stat(&rec.glp), 1);
  EXPECT_EQ(rec.glp.rcond, 0.25);  // figures of a failed factorization stay
  EXPECT_EQ(pm::PMI_lu_get_rank(&rec.glp), c.rank);
  int k = -1;
  EXPECT_EQ(pm::PMI_lu_sing_num(&rec.glp, &k), 0);
  ASSERT_EQ(k, static_cast<int>(c.positions.size()));
  for (int i = 0; i < k; ++i) {
    int pos = -7, row = -7;
    EXPECT_EQ(pm::PMI_lu_sing_idx(&rec.glp, &pos, &row, i), 0);
    EXPECT_EQ(pos, c.positions[static_cast<size_t>(i)]);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, m);
    EXPECT_LT(rec.glp.slu->inv->rpos[static_cast<size_t>(row)], 0) << "row " << row;
  }
  int pos = 0, row = 0;
  EXPECT_NE(pm::PMI_lu_sing_idx(&rec.glp, &pos, &row, k), 0);
  // No solve runs on singular factors.
  Vec in(m), out(m);
  in.set_packed(unit(m, 0));
  out.v.nnz = 5;
  EXPECT_EQ(pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 1), 0);
  EXPECT_EQ(out.v.nnz, 0);
  in.set_dense(unit(m, 0));
  EXPECT_EQ(pm::PMI_lu_btran(&rec.glp, &in.v, &out.v), 0);
  EXPECT_EQ(out.v.nnz, 0);
  // The interface reports the engine's singular positions once per pass.
  int loops = 0;
  EXPECT_EQ(pm::slu_get_iinfo(rec.glp.slu, SLU_IINFO_NLOOP, &loops), 0);
  EXPECT_EQ(loops, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SluSingular,
    ::testing::Values(
        SingularCase{"empty_column", {Column{}}, {-1, 0, -3}, 2, {1}},
        SingularCase{"identical_singletons",
                     {Column{{1}, {2.0}}, Column{{1}, {2.0}}},
                     {-1, 0, 1},
                     2,
                     {2}},
        SingularCase{"dependent_kernel",
                     {Column{{0, 1, 2}, {1.0, 2.0, 1.0}}, Column{{0, 1, 2}, {2.0, 4.0, 2.0}},
                      Column{{0, 2}, {1.0, -1.0}}},
                     {0, 1, 2},
                     2,
                     {0}}),
    [](const ::testing::TestParamInfo<SingularCase>& info) { return std::string(info.param.name); });

TEST(SluInterface, EngineNumbersWithoutAnEngineAnswer2029AndXhluIsCreated) {
  for (int engine : {5, 6, 8, -1, 0}) {
    Record rec(3, {}, engine);
    EXPECT_EQ(pm::PMI_lu_create(&rec.glp), PMERR_NOT_SUPPORTED) << engine;
    EXPECT_EQ(rec.glp.slu, nullptr);
    EXPECT_EQ(pm::PMI_lu_stat(&rec.glp), 5);
    EXPECT_EQ(pm::PMI_lu_fact(&rec.glp), 5);
    EXPECT_EQ(pm::PMI_lu_profiles(&rec.glp), nullptr);
    EXPECT_EQ(pm::PMI_lu_num_profiled(&rec.glp), 19);
  }
  Record rec(3, {});
  rec.glp.model = nullptr;
  EXPECT_EQ(pm::PMI_lu_create(&rec.glp), PMERR_NULL_POINTER);
  EXPECT_EQ(rec.glp.slu, nullptr);
  // Engine 7 (XHLU) is provided: its creation succeeds and no SLU is made.
  Record xhlu(3, {}, 7);
  EXPECT_EQ(pm::PMI_lu_create(&xhlu.glp), 0);
  EXPECT_NE(xhlu.glp.xhlu, nullptr);
  EXPECT_EQ(xhlu.glp.slu, nullptr);
  EXPECT_EQ(pm::PMI_lu_stat(&xhlu.glp), 5);
  EXPECT_EQ(pm::PMI_lu_profiles(&xhlu.glp), nullptr);
}

TEST(SluInterface, RedimShrinksOnly) {
  Record rec(4, {});
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_redim(&rec.glp, 5), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(pm::PMI_lu_redim(&rec.glp, 3), 0);
  EXPECT_EQ(pm::PMI_lu_redim(nullptr, 3), 0);
  rec.glp.lucore = 3;
  EXPECT_EQ(pm::PMI_lu_redim(&rec.glp, 2), PMERR_NOT_SUPPORTED);
  rec.glp.lucore = 7;
  EXPECT_EQ(pm::PMI_lu_redim(&rec.glp, 2), 3);
  rec.glp.lucore = 4;
}

TEST(SluParameters, IdsRangesAndDefaults) {
  Record rec(3, {});
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  slu* s = rec.glp.slu;
  int iv = 0;
  double dv = 0.0;
  EXPECT_EQ(pm::slu_set_ipar(s, 1006, 1), PMERR_CANNOT_SET_PARAMETER);
  EXPECT_EQ(pm::slu_get_ipar(s, 1006, &iv), PMERR_CANNOT_SET_PARAMETER);
  EXPECT_EQ(pm::slu_set_dpar(s, 1108, 1.0), PMERR_CANNOT_SET_PARAMETER);
  EXPECT_EQ(pm::slu_set_ipar(s, SLU_IPAR_NUM_CANDITS, 7), 0);
  EXPECT_EQ(pm::slu_set_ipar(s, SLU_IPAR_NUM_CANDITS, 0), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(pm::slu_get_ipar(s, SLU_IPAR_NUM_CANDITS, &iv), 0);
  EXPECT_EQ(iv, 7);
  EXPECT_EQ(pm::slu_set_ipar(s, SLU_IPAR_NUM_CANDITS, -3), 0);
  EXPECT_EQ(pm::slu_get_ipar(s, SLU_IPAR_NUM_CANDITS, &iv), 0);
  EXPECT_EQ(iv, 4);
  EXPECT_EQ(pm::slu_set_ipar(s, SLU_IPAR_MEM_EXP, 1), 0);
  EXPECT_EQ(pm::slu_get_ipar(s, SLU_IPAR_MEM_EXP, &iv), 0);
  EXPECT_EQ(iv, 5);
  EXPECT_EQ(pm::slu_set_dpar(s, SLU_DPAR_SPVTOL_FTRAN, 0.4), 0);
  EXPECT_EQ(pm::slu_set_dpar(s, SLU_DPAR_SPVTOL_FTRAN, -1.0), 0);
  EXPECT_EQ(pm::slu_get_dpar(s, SLU_DPAR_SPVTOL_FTRAN, &dv), 0);
  EXPECT_EQ(dv, 0.2);
  // The relative pivot tolerance raises the tolerance in force, never lowers it.
  EXPECT_EQ(pm::PMI_lu_set_dpar(&rec.glp, SLU_DPAR_EPS_PIVREL, 0.7), 0);
  EXPECT_EQ(s->eps_pivcur, 0.7);
  EXPECT_EQ(rec.glp.mkweps, 0.7);
  EXPECT_EQ(pm::PMI_lu_set_dpar(&rec.glp, SLU_DPAR_EPS_PIVREL, 0.5), 0);
  EXPECT_EQ(s->eps_pivcur, 0.7);
  // Information items.
  EXPECT_EQ(pm::slu_set_iinfo(s, SLU_IINFO_CUR_ITER, 12), 0);
  EXPECT_EQ(pm::slu_get_iinfo(s, SLU_IINFO_CUR_ITER, &iv), 0);
  EXPECT_EQ(iv, 12);
  EXPECT_EQ(pm::slu_get_iinfo(s, SLU_IINFO_PIV_SIGN, &iv), PMERR_CANNOT_SET_PARAMETER);
  EXPECT_EQ(pm::slu_set_dinfo(s, 3102, 1.0), PMERR_CANNOT_SET_PARAMETER);
  EXPECT_EQ(pm::slu_set_vinfo(s, 3203, nullptr), PMERR_CANNOT_SET_PARAMETER);
  EXPECT_EQ(pm::slu_set_ipar(nullptr, SLU_IPAR_MODE, 1), PMERR_NULL_POINTER);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  iv = -1;
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21504, &iv), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21499, &iv), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(iv, -1);
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21500, &iv), 0);
  EXPECT_EQ(iv, 1);  // one pass ended with status 0
  EXPECT_EQ(pm::PMI_lu_get_iinfo(&rec.glp, 21502, &iv), 0);
  EXPECT_EQ(iv, 1);
}

TEST(SluParameters, PivotCandidatesAndRefactorizationProposal) {
  Record rec(100, {});
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  slu* s = rec.glp.slu;
  EXPECT_EQ(pm::slu_get_npcand(s), 10);
  s->npnonz = 1000;
  s->nupdates = 4;
  EXPECT_EQ(pm::slu_get_npcand(s), 125);
  s->npnonz = 10;
  EXPECT_EQ(pm::slu_get_npcand(s), 10);
  s->nupdates = 3;
  EXPECT_EQ(pm::slu_get_wfact(s, 100, 50), 0);
  EXPECT_EQ(pm::slu_get_wfact(s, 3, 50), 2);
}

// Replaces basis position p by structural j through the interface.
int replace(Record& rec, int p, int j, int ftran_upd_path = 0) {
  const int m = rec.m();
  Vec a(m), alpha(m);
  std::vector<double> dense(static_cast<size_t>(m), 0.0);
  const Column& c = rec.cols[static_cast<size_t>(j)];
  for (size_t k = 0; k < c.ind.size(); ++k) dense[static_cast<size_t>(c.ind[k])] = c.val[k];
  a.set_packed(dense);
  rec.glp.nzcolavg = ftran_upd_path ? 1e9 : 0.0;
  pm::PMI_lu_ftran(&rec.glp, &a.v, &alpha.v, 1);
  rec.glp.nzcolavg = 0.0;
  rec.glp.pivi = p;
  rec.glp.alpha_piv = alpha.to_dense(m)[static_cast<size_t>(p)];
  int st = pm::PMI_lu_update(&rec.glp);
  if (st == 0) rec.head[static_cast<size_t>(p)] = j;
  return st;
}

TEST(SluUpdate, UpdateTypeWithoutEtasAsksForRefactorization) {
  const int m = 4;
  Record rec(m, {Column{{0, 1}, {2.0, 1.0}}});
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_UPDATE_TYPE, 2), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  EXPECT_EQ(replace(rec, 0, 0), 4);
  EXPECT_EQ(pm::PMI_lu_stat(&rec.glp), 4);
  // The refactorization of the new basis solves correctly.
  rec.head[0] = 0;
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  Vec in(m), out(m);
  in.set_packed({2.0, 1.0, 0.0, 0.0});
  pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
  EXPECT_EQ(out.to_dense(m), unit(m, 0));
}

TEST(SluUpdate, UpdateTypeChangedSinceTheFactorizationAsksForRefactorization) {
  const int m = 3;
  Record rec(m, {Column{{0, 2}, {1.0, 1.0}}});
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_UPDATE_TYPE, 0), 0);
  EXPECT_EQ(replace(rec, 0, 0), 4);
}

TEST(SluUpdate, SingularReplacementIsRefused) {
  // Replacing the slack of row 0 by a copy of the slack of row 1 is singular.
  const int m = 2;
  for (int type : {1, 0}) {
    Record rec(m, {Column{{1}, {3.0}}});
    ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
    ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_UPDATE_TYPE, type), 0);
    ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
    EXPECT_EQ(replace(rec, 0, 0), 3) << type;
    EXPECT_EQ(pm::PMI_lu_stat(&rec.glp), 3);
    // The spike and the work arrays are left clean for the next factorization.
    EXPECT_EQ(rec.glp.slu->own_vec->nnz, 0);
    for (int i = 0; i < m; ++i) EXPECT_EQ(rec.glp.slu->inv->work[static_cast<size_t>(i)], 0.0);
  }
}

TEST(SluUpdate, SpikeEndingAtItsOwnPivotNeedsNoEta) {
  const int m = 3;
  Record rec(m, {Column{{0, 1}, {1.0, 2.0}}, Column{{2}, {4.0}}});
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  // Position 2 (slack of row 2) replaced by a column on row 2 only.
  EXPECT_EQ(replace(rec, 2, 1), 0);
  EXPECT_EQ(pm::PMI_lu_num_pnonz(&rec.glp), 1);  // no eta entries, one update
  Vec in(m), out(m);
  in.set_packed({0.0, 0.0, 8.0});
  pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
  EXPECT_EQ(out.to_dense(m), (std::vector<double>{0.0, 0.0, 2.0}));
}

TEST(SluInterface, KernelChoiceAndResultCounters) {
  const int m = 100;
  Record rec(m, {});
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  Vec in(m), out(m);
  auto ftran = [&]() {
    in.set_packed(unit(m, 5));
    pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
    return out.v.nnz;
  };
  rec.glp.nzcolavg = 19.999;
  EXPECT_GE(ftran(), 0);
  rec.glp.nzcolavg = 20.0;  // at least m * 0.2: dense result
  EXPECT_EQ(ftran(), -1);
  EXPECT_EQ(out.v.nsparse, 1);
  EXPECT_EQ(out.v.ndense, 1);
  rec.glp.luupdtype = 0;  // update type 0 forbids the dense kernels
  EXPECT_GE(ftran(), 0);
  rec.glp.luupdtype = 1;
  // Keep-sparse BTRAN outputs stay packed above the threshold.
  rec.glp.avg_btran_nnz = 1e9;
  Vec bin(m), bout(m);
  bout.v.aux2 = 1;
  bin.set_packed(unit(m, 7));
  pm::PMI_lu_btran(&rec.glp, &bin.v, &bout.v);
  EXPECT_EQ(bout.v.nnz, 1);
  ASSERT_NE(bout.v.aux1, nullptr);
  EXPECT_EQ(bout.v.aux1[7], 1.0);
  EXPECT_EQ(bout.v.nsparse, 1);
  // The two-column FTRAN always takes the packed kernels.
  Vec a1(m), y1(m), a2(m), y2(m);
  a1.set_packed(unit(m, 1));
  a2.set_packed(unit(m, 2));
  rec.glp.nzcolavg = 1e9;
  pm::PMI_lu_ftran2(&rec.glp, &a1.v, &y1.v, &a2.v, &y2.v, 0);
  EXPECT_EQ(y1.v.nnz, 1);
  EXPECT_EQ(y2.v.nnz, 1);
  EXPECT_EQ(y1.v.nsparse + y2.v.nsparse, 2);
  // The result of the keep-sparse BTRAN was cleared by the next solve.
  EXPECT_EQ(rec.glp.slu->wvec2->val[7], 0.0);
}

TEST(SluDrivers, ZeroAndEmptyRightHandSides) {
  const int m = 5;
  Record rec(m, {Column{{0, 1, 4}, {1.0, 1.0, 1.0}}});
  rec.head[0] = 0;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  slu* s = rec.glp.slu;
  Vec a(m), y(m);
  a.v.nnz = 0;
  EXPECT_EQ(pm::slu_do_ftran_ss(s, &a.v, &y.v, 1), 0);
  EXPECT_EQ(y.v.nnz, 0);
  EXPECT_EQ(pm::slu_do_ftran_sd(s, &a.v, &y.v, 0), 0);
  EXPECT_EQ(y.v.nnz, 0);
  EXPECT_EQ(pm::slu_do_btran_ss(s, &a.v, &y.v), 0);
  EXPECT_EQ(y.v.nnz, 0);
  EXPECT_EQ(pm::slu_do_btran_sd(s, &a.v, &y.v), 0);
  EXPECT_EQ(y.v.nnz, 0);
  // Two-column FTRAN with an empty first column solves the second alone.
  Vec a2(m), y2(m);
  a2.set_packed({0.0, 0.0, 0.0, 0.0, 3.0});
  EXPECT_EQ(pm::slu_do_ftran_ssss(s, &a.v, &y.v, &a2.v, &y2.v, 0), 0);
  EXPECT_EQ(y.v.nnz, 0);
  EXPECT_EQ(y2.to_dense(m), (std::vector<double>{0.0, 0.0, 0.0, 0.0, 3.0}));
  // The engine's work arrays are all zero after the solves.
  for (sparsv* w : {s->wvec1, s->wvec2, s->wvec3, s->wvec4})
    for (int i = 0; i < m; ++i) EXPECT_EQ(w->val[i], 0.0);
}

}  // namespace
