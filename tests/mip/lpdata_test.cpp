// The MIP side's copy of a model: objective classes, cone and nonlinear
// marks, dropped zeros, failure paths (with injected allocation failures),
// and on MIPLIB 3 models the matrix copies against PMgetLPData.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "core/alloc.h"
#include "env_model_fixture.h"
#include "mip/data/lpdata.h"
#include "mip_data_checks.h"
#include "mip_test_models.h"
#include "pemlo.h"

namespace {

using pm::lpdata;
using pm_test::DenseModel;

class LpdataTest : public pm_test::EnvModelTest<> {};

bool all_zero(const lpdata& lp) {
  lpdata zero;
  std::memset(&zero, 0, sizeof zero);
  return std::memcmp(&zero, &lp, sizeof lp) == 0;
}

// One row x0 + ... >= 0 over the columns with the given costs.
DenseModel costs_model(const std::vector<double>& costs) {
  DenseModel d;
  d.a = {std::vector<double>(costs.size(), 1.0)};
  d.types = "G";
  d.rhs = {0.0};
  d.cost = costs;
  return d;
}

TEST_F(LpdataTest, ObjectiveClassesGroupEqualCostsInSinglePrecision) {
  struct Case {
    std::vector<double> costs;
    std::vector<int> classes;
    int nclasses;
  };
  const Case cases[] = {
      {{0, 2, 2, 2.5, 7.25}, {0, 1, 1, 2, 3}, 4},
      {{2, 2, 2.5, 7.25}, {0, 0, 1, 2}, 3},               // no zero cost: classes start at 2
      {{3, 3.0000001, 5}, {0, 0, 1}, 2},                  // equal as 32-bit floats
      {{-4, 0, 4, 1e9, 1e9 + 1}, {1, 0, 1, 2, 2}, 3},     // signs ignored; 1e9 beyond integer counting
      {{1e-12, 0}, {0, 0}, 1},                             // at or below the threshold: no entry
  };
  for (const Case& c : cases) {
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    ASSERT_EQ(pm_test::load_dense(model, costs_model(c.costs)), 0);
    lpdata lp;
    ASSERT_EQ(pm::lpdata_allocate(model, 0, 1, &lp, 0, 0, 0, 0, 0.0, 1), 0);
    EXPECT_EQ(lp.n_obj_classes, c.nclasses) << c.costs[0];
    std::vector<int> got(lp.col_obj_class, lp.col_obj_class + lp.ncols);
    EXPECT_EQ(got, c.classes) << c.costs[0];
    // The order lists columns by class, ascending within a class.
    std::vector<std::pair<int, int>> expect;
    for (int j = 0; j < lp.ncols; ++j) expect.push_back({c.classes[j], j});
    std::sort(expect.begin(), expect.end());
    for (int k = 0; k < lp.ncols; ++k) EXPECT_EQ(lp.obj_class_order[k], expect[k].second);
    pm::lpdata_delete(&lp);
    EXPECT_TRUE(all_zero(lp));
    PMdeleteModel(&model);
  }
}

TEST_F(LpdataTest, ObjectiveRowMagnitudesAndSense) {
  DenseModel d = costs_model({0, -3, 1e-11, 2.5, -0.5});
  d.sense = -1;
  ASSERT_EQ(pm_test::load_dense(model_, d), 0);
  lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model_, 1, 0, &lp, 2, 3, 0, 0, 0.0, 0), 0);
  EXPECT_EQ(lp.obj_sense, -1);
  EXPECT_EQ(lp.obj_sign, -1.0);
  ASSERT_EQ(lp.obj_nnz, 3);
  EXPECT_EQ(std::vector<int>(lp.obj_ind, lp.obj_ind + 3), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(std::vector<double>(lp.obj_val, lp.obj_val + 3), (std::vector<double>{-3, 2.5, -0.5}));
  EXPECT_EQ(lp.obj_cmax, 3.0);
  EXPECT_EQ(lp.obj_clast, 0.5);
  EXPECT_EQ(lp.row_cap, 3);
  EXPECT_EQ(lp.iblock_size, 3 + 1 + 3);
  EXPECT_EQ(lp.col_ub[0], PM_INFINITY);
  EXPECT_EQ(lp.row_rhs[0], 0.0);
  EXPECT_EQ(lp.bnd_row_type[0], 'G');
  EXPECT_EQ(lp.row_sign[0], pm::kRowSignG);
  pm::lpdata_delete(&lp);
}

TEST_F(LpdataTest, NoRowsGivesEmptyRowCopy) {
  DenseModel d;
  d.cost = {1, 0};
  ASSERT_EQ(pm_test::load_dense(model_, d), 0);
  lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model_, 0, 0, &lp, 0, 0, 0, 0, 1e-9, 0), 0);
  EXPECT_EQ(lp.arow->nvec, 0);
  EXPECT_EQ(lp.n_nl_rows, 0);
  EXPECT_EQ(lp.iblock_size, lp.obj_nnz + 1);
  pm::lpdata_delete(&lp);
}

TEST_F(LpdataTest, ConeMembersAreFlaggedByLeadingPosition) {
  DenseModel d;
  d.a = {{1, 1, 1, 1, 1, 1}};
  d.types = "L";
  d.rhs = {10};
  d.cost = {1, 1, 1, 1, 1, 1};
  ASSERT_EQ(pm_test::load_dense(model_, d), 0);
  const int begin[] = {0, 3, 6};
  const int cols[] = {0, 1, 2, 3, 4, 5};
  ASSERT_EQ(PMloadConeData(model_, 2, "RQ", nullptr, begin, cols), 0);
  lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model_, 0, 0, &lp, 0, 0, 0, 0, 0.0, 0), 0);
  const int expect[] = {0x210, 0x210, 0x410, 0x210, 0x410, 0x410};
  for (int j = 0; j < 6; ++j) EXPECT_EQ(lp.col_flags[j] & 0x610, expect[j]) << j;
  EXPECT_EQ(lp.n_cone_members, 6);
  EXPECT_EQ(lp.has_nonlin, 1);
  pm::lpdata_delete(&lp);
}

TEST_F(LpdataTest, QuadraticTermsFlagRowsColumnsAndObjective) {
  DenseModel d;
  d.a = {{1, 1, 0}, {0, 1, 1}};
  d.types = "LL";
  d.rhs = {4, 4};
  d.cost = {1, 1, 1};
  ASSERT_EQ(pm_test::load_dense(model_, d), 0);
  const int rows[] = {-1, 1};
  const int c1[] = {0, 2};
  const int c2[] = {0, 2};
  const double q[] = {1, 1};
  ASSERT_EQ(PMloadQCData(model_, 2, rows, c1, c2, q), 0);
  lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model_, 0, 0, &lp, 0, 0, 0, 0, 0.0, 0), 0);
  EXPECT_EQ(lp.obj_nnonlin, 1);
  EXPECT_EQ(lp.n_qc_terms, 2);
  EXPECT_EQ(lp.row_flags[0] & pm::kRowFlagNonlinear, 0);
  EXPECT_NE(lp.row_flags[1] & pm::kRowFlagNonlinear, 0);
  EXPECT_EQ(lp.n_nl_rows, 1);
  EXPECT_NE(lp.col_flags[0] & pm::kColFlagNonlinear, 0);
  EXPECT_EQ(lp.col_flags[1] & pm::kColFlagNonlinear, 0);
  pm::lpdata_delete(&lp);
}

TEST_F(LpdataTest, ExactZeroIsDroppedAndCounted) {
  const int starts[] = {0, 2, 3};
  const int lens[] = {2, 1};
  const int rows[] = {0, 1, 0};
  const double vals[] = {1.0, 0.0, 2.0};
  const double c[] = {1, 1}, b[] = {1, 1};
  ASSERT_EQ(PMloadLPData(model_, 2, 2, 1, 0, c, b, "LL", 3, starts, lens, vals, rows, nullptr,
                         nullptr),
            0);
  lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model_, 0, 0, &lp, 0, 0, 0, 0, 0.0, 0), 0);
  EXPECT_EQ(lp.n_dropped_coefs, 1);
  EXPECT_EQ(lp.nnz, 2);
  EXPECT_EQ(lp.arow->adjlist[2] - lp.arow->adjlist[1], 0);
  pm::lpdata_delete(&lp);
}

TEST_F(LpdataTest, RefusesUnloadedModelAndLeavesRecordEmpty) {
  lpdata lp;
  std::memset(&lp, 0x5a, sizeof lp);
  const int rc = pm::lpdata_allocate(model_, 1, 1, &lp, 0, 0, 0, 0, 0.0, 1);
  EXPECT_NE(rc, 0);
  EXPECT_TRUE(all_zero(lp));
  pm::lpdata_delete(&lp);
  EXPECT_EQ(pm::lpdata_allocate(nullptr, 0, 0, &lp, 0, 0, 0, 0, 0.0, 0), PMERR_NULL_POINTER);
  EXPECT_TRUE(all_zero(lp));
}

TEST_F(LpdataTest, EveryInjectedAllocationFailureLeavesDeletableRecord) {
  DenseModel d;
  d.a = {{1, 2, 0}, {0, 1, 1}, {3, 0, 1}};
  d.types = "LGE";
  d.rhs = {4, 1, 2};
  d.cost = {1, 0, 3};
  ASSERT_EQ(pm_test::load_dense(model_, d), 0);
  const int dummy_cone_begin[] = {0, 3};
  const int dummy_cone_cols[] = {0, 1, 2};
  ASSERT_EQ(PMloadConeData(model_, 1, "Q", nullptr, dummy_cone_begin, dummy_cone_cols), 0);
  bool succeeded = false;
  for (int k = 0; k < 200 && !succeeded; ++k) {
    lpdata lp;
    pm::alloc_probe().fail_after = k;
    const int rc = pm::lpdata_allocate(model_, 1, 1, &lp, 2, 2, 5, 0, 0.0, 1);
    const bool armed = pm::alloc_probe().fail_after >= 0;
    pm::alloc_probe().fail_after = -1;
    if (rc == 0) {
      succeeded = armed;  // no failure was injected any more
      EXPECT_EQ(lp.ncols, 3);
    } else {
      EXPECT_TRUE(rc == PMERR_OUT_OF_MEMORY || rc == PMERR_INTERNAL_ERROR) << k << " " << rc;
      EXPECT_TRUE(all_zero(lp)) << k;
    }
    pm::lpdata_delete(&lp);
    EXPECT_TRUE(all_zero(lp));
  }
  EXPECT_TRUE(succeeded);
}

TEST_F(LpdataTest, ColumnCopyRebuildsFromRowCopy) {
  DenseModel d;
  d.a = {{1, 0, 2}, {0, 3, 4}};
  d.types = "LL";
  d.rhs = {1, 1};
  d.cost = {1, 1, 1};
  ASSERT_EQ(pm_test::load_dense(model_, d), 0);
  lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model_, 0, 0, &lp, 0, 0, 0, 0, 0.0, 0), 0);
  pm::lpdata_delete_acol(&lp);
  EXPECT_EQ(lp.acol, nullptr);
  EXPECT_EQ(pm::lpdata_create_acol(&lp), 1);
  EXPECT_EQ(lp.acol->adjlist[3], 4);
  EXPECT_EQ(lp.acol->subs[lp.acol->adjlist[2] + 1], 1);
  EXPECT_EQ(lp.acol->vals[lp.acol->adjlist[2] + 1], 4.0);
  pm::lpdata_delete_a(&lp);
  EXPECT_EQ(lp.has_arow, 1);
  EXPECT_EQ(pm::lpdata_create_arow(&lp), 1);
  EXPECT_EQ(lp.arow->adjlist[2], 4);
  pm::lpdata_delete(&lp);
}

TEST_F(LpdataTest, MiplibModelsCopyExactly) {
  const auto names = pm_test::miplib_models();
  if (names.empty()) GTEST_SKIP() << "no MIPLIB 3 data";
  const char* quick[] = {"p0033", "lseu", "bell5", "misc03", "fixnet6"};
  for (const char* name : quick) pm_test::check_model_copy(env_, name);
}

}  // namespace
