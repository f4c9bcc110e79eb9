// Integer data of a MIP (positions, int32 bounds, map growth, failures) and
// the integrality tests and violation lists over it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "env_model_fixture.h"
#include "mip/data/intcheck.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip_test_models.h"
#include "pemlo.h"

namespace {

using pm::lpdata;
using pm_test::DenseModel;

class IpdataTest : public pm_test::EnvModelTest<> {
 protected:
  // One row over n columns with the given types and bounds.
  int build(const std::string& vtypes, const std::vector<double>& lb,
            const std::vector<double>& ub, int extended = 0, int force = 0, int extra = 0) {
    DenseModel d;
    d.a = {std::vector<double>(vtypes.size(), 1.0)};
    d.types = "L";
    d.rhs = {100};
    d.cost.assign(vtypes.size(), 1.0);
    d.lb = lb;
    d.ub = ub;
    d.vtypes = vtypes;
    EXPECT_EQ(pm_test::load_dense(model_, d), 0);
    EXPECT_EQ(pm::lpdata_allocate(model_, 0, 0, &lp_, 0, 0, 0, 0, 0.0, 0), 0);
    return pm::ipdata_allocate(model_, &lp_, extended, 2, extra, &ipd_, force, &nonint_, 1e-6,
                               1e-6);
  }
  void TearDown() override {
    pm::ipdata_delete(&ipd_);
    pm::lpdata_delete(&lp_);
    pm_test::EnvModelTest<>::TearDown();
  }
  lpdata lp_{};
  ipdata ipd_{};
  int nonint_ = -1;
};

TEST_F(IpdataTest, BinariesComeFirstThenGeneralIntegers) {
  //          0    1    2    3    4    5    6    7
  ASSERT_EQ(build("CCBCCICI", {0, 0, 0, 0, 0, 0, 0, 0}, {9, 9, 1, 9, 9, 10, 9, 1}, 1), 0);
  EXPECT_EQ(ipd_.nint, 3);
  EXPECT_EQ(ipd_.nbin, 2);
  EXPECT_EQ(std::vector<int>(ipd_.int_list, ipd_.int_list + 3), (std::vector<int>{2, 7, 5}));
  EXPECT_EQ(ipd_.col2int[5], 2);
  EXPECT_EQ(ipd_.col2int[0], -1);
  EXPECT_EQ(ipd_.map_cap, 8 + 0 + 1 + 2);
  for (int k = 8; k < ipd_.map_cap; ++k) EXPECT_EQ(ipd_.col2int[k], -1);
  EXPECT_EQ(ipd_.iblock_size, 13 * 3 + 1);
  EXPECT_EQ(ipd_.iobj_a[2], 1.0f);
  EXPECT_EQ(ipd_.cont_obj_zero, 0);
  EXPECT_EQ(ipd_.n_int_obj, 3);
  EXPECT_EQ(nonint_, 0);
}

TEST_F(IpdataTest, BoundsRoundToInt32) {
  struct Case {
    double lb, ub;
    int ilb, iub, nonint;
  };
  const Case cases[] = {
      {2.3, 7.9, 3, 7, 1},
      {2.0000001, 6.9999999, 2, 7, 0},
      {-1e30, 3e9, INT_MIN, INT_MAX, 0},
      {-2.5, -0.0000005, -2, 0, 1},
      {-2147483647.0, 2147483646.0, INT_MIN, INT_MAX, 0},
      {-2147483646.0, 2147483645.0, -2147483646, 2147483645, 0},
  };
  for (const Case& c : cases) {
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    DenseModel d;
    d.a = {{1.0}};
    d.types = "L";
    d.rhs = {1};
    d.cost = {1};
    d.lb = {c.lb};
    d.ub = {c.ub};
    d.vtypes = "I";
    ASSERT_EQ(pm_test::load_dense(model, d), 0);
    lpdata lp;
    ASSERT_EQ(pm::lpdata_allocate(model, 0, 0, &lp, 0, 0, 0, 0, 0.0, 0), 0);
    ipdata ipd;
    int nonint = -1;
    ASSERT_EQ(pm::ipdata_allocate(model, &lp, 0, 0, 0, &ipd, 0, &nonint, 1e-6, 1e-6), 0);
    EXPECT_EQ(ipd.int_lb[0], c.ilb) << c.lb;
    EXPECT_EQ(ipd.int_ub[0], c.iub) << c.ub;
    EXPECT_EQ(nonint, c.nonint) << c.lb << " " << c.ub;
    pm::ipdata_delete(&ipd);
    pm::lpdata_delete(&lp);
    PMdeleteModel(&model);
  }
}

TEST_F(IpdataTest, FiniteBoundWithoutInt32ValueIsRefused) {
  EXPECT_EQ(build("I", {3e9}, {PM_INFINITY}), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(ipd_.int_list, nullptr);
  EXPECT_EQ(ipd_.nint, 0);
}

TEST_F(IpdataTest, NoIntegersWithAndWithoutForce) {
  ASSERT_EQ(build("CC", {0, 0}, {1, 1}, 0, 0, 3), 0);
  EXPECT_EQ(ipd_.nint, 0);
  EXPECT_EQ(ipd_.int_list, nullptr);
  EXPECT_EQ(ipd_.col2int, nullptr);
  pm::ipdata_delete(&ipd_);
  ASSERT_EQ(pm::ipdata_allocate(model_, &lp_, 0, 0, 3, &ipd_, 1, &nonint_, 1e-6, 1e-6), 0);
  EXPECT_EQ(ipd_.list_cap, 3);
  EXPECT_NE(ipd_.int_list, nullptr);
  EXPECT_EQ(ipd_.col2int[0], -1);
  EXPECT_EQ(pm::ipdata_count_ints(model_), 0);
}

TEST_F(IpdataTest, MapGrowthKeepsOldMapWhenMemoryRunsOut) {
  ASSERT_EQ(build("CIB", {0, 0, 0}, {1, 5, 1}), 0);
  const int cap = ipd_.map_cap;
  int* before = ipd_.col2int;
  EXPECT_EQ(pm::ipdate_reallocate_var_num(&ipd_, cap - 1), 1);
  EXPECT_EQ(ipd_.col2int, before);
  pm::alloc_probe().fail_after = 0;
  EXPECT_EQ(pm::ipdate_reallocate_var_num(&ipd_, cap + 5), 0);
  pm::alloc_probe().fail_after = -1;
  EXPECT_EQ(ipd_.map_cap, cap);
  EXPECT_EQ(ipd_.col2int[1], 1);
  EXPECT_EQ(ipd_.col2int[2], 0);
  EXPECT_EQ(pm::ipdate_reallocate_var_num(&ipd_, cap + 5), 1);
  EXPECT_EQ(ipd_.map_cap, cap + 1005);
  EXPECT_EQ(ipd_.col2int[1], 1);
  EXPECT_EQ(ipd_.col2int[cap + 1004], -1);
}

TEST_F(IpdataTest, AllocationFailuresLeaveEmptyRecord) {
  ASSERT_EQ(build("CIB", {0, 0, 0}, {1, 5, 1}), 0);
  for (int k = 0; k < 4; ++k) {
    pm::ipdata_delete(&ipd_);
    pm::alloc_probe().fail_after = k;
    const int rc = pm::ipdata_allocate(model_, &lp_, 1, 1, 1, &ipd_, 0, &nonint_, 1e-6, 1e-6);
    pm::alloc_probe().fail_after = -1;
    EXPECT_EQ(rc, PMERR_OUT_OF_MEMORY) << k;
    EXPECT_EQ(ipd_.int_list, nullptr);
    EXPECT_EQ(ipd_.col2int, nullptr);
  }
}

// ---- integrality tests -------------------------------------------------------

// An ipdata over columns 0..n-1, all integer in [0, 10], built by hand.
struct HandIpdata {
  std::vector<int> list, lb, ub, map, flags;
  ipdata ipd;
  explicit HandIpdata(int n, bool with_flags = false) {
    for (int j = 0; j < n; ++j) {
      list.push_back(j);
      lb.push_back(0);
      ub.push_back(10);
      map.push_back(j);
    }
    flags.assign(n, 0);
    ipd.nint = n;
    ipd.int_list = list.data();
    ipd.int_lb = lb.data();
    ipd.int_ub = ub.data();
    ipd.col2int = map.data();
    if (with_flags) ipd.col_flags = flags.data();
  }
};

TEST(IntegralityTest, SinglePointTable) {
  struct Case {
    double x;
    int flags;
    double tau;
    int integral;
  };
  const Case cases[] = {
      {2.9999995, 0, 1e-6, 1},
      {3.4, 0, 1e-6, 0},
      {3 + 1e-8, pm::kColTightIntegrality, 1e-6, 0},  // tight test
      {3 + 1e-8, 0, 1e-6, 1},
      {3.0, pm::kColTightIntegrality, 1e-6, 1},
      {3e9 + 0.5, 0, 1e-6, 1},    // beyond int32: integral
      {10.5, 0, 0.6, 0},          // int_ub + 0.5: never integral, even with tau >= 0.5
      {-0.5, 0, 0.6, 0},          // int_lb - 0.5
      {5.0000095, 0, 1e-4, 0},    // relative test: 9.5e-6 / 6 > 1e-6
  };
  for (const Case& c : cases) {
    HandIpdata h(1, true);
    h.flags[0] = c.flags;
    if (c.x > 100) h.ub[0] = INT_MAX;
    const double x[] = {c.x};
    double sum = -1;
    EXPECT_EQ(pm::ipdata_is_x_int(&h.ipd, x, nullptr, 0, c.tau, 1e-6), c.integral) << c.x;
    EXPECT_EQ(pm::ipdata_is_x_int(&h.ipd, x, &sum, 0, c.tau, 1e-6), c.integral) << c.x;
    int count = -1;
    EXPECT_EQ(pm::ipdata_is_x_int3(&h.ipd, x, &count, c.tau, 1e-6), c.integral) << c.x;
    const bool outside = (c.x > 10.1 && c.x < 100) || c.x < -0.1;
    if (!outside) {
      EXPECT_EQ(pm::ipdata_numfrac_x(&h.ipd, x, c.tau, 1e-6), 1 - c.integral) << c.x;
      EXPECT_EQ(pm::ipdata_is_x_int2(&h.ipd, x, c.tau, 1e-6), 1 - c.integral) << c.x;
    }
  }
}

TEST(IntegralityTest, SumOfViolationsCountsOutOfBoundsAsHalf) {
  HandIpdata h(3);
  const double x[] = {2.25, 11.0, 4.0};
  double sum = 0;
  EXPECT_EQ(pm::ipdata_is_x_int(&h.ipd, x, &sum, 0, 1e-6, 1e-6), 0);
  EXPECT_DOUBLE_EQ(sum, 0.25 + 0.5);
  int count = 0;
  EXPECT_EQ(pm::ipdata_is_x_int3(&h.ipd, x, &count, 1e-6, 1e-6), 0);
  EXPECT_EQ(count, 2);
}

TEST(IntegralityTest, ViolationListOrdersClearThenSlightReversed) {
  HandIpdata h(5, true);
  h.lb[4] = h.ub[4] = 3;                                   // fixed
  h.flags[3] = pm::kColTightIntegrality;
  const double x[] = {2.3, 4.000002, 5.000005, 6 + 1e-8, 3.5};
  std::vector<int> list(5, -1);
  int nslight = -1, nfixfrac = -1;
  const int listed = pm::ipdata_x_vio_list(&h.ipd, x, list.data(), &nslight, &nfixfrac, 0, 1e-6, 1e-6);
  EXPECT_EQ(listed, 4);
  EXPECT_EQ(nslight, 2);
  EXPECT_EQ(nfixfrac, 1);
  EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 4), (std::vector<int>{0, 3, 2, 1}));
}

TEST(IntegralityTest, BasisListAddsIntegralColumnsAfterFractionalOnes) {
  HandIpdata h(5);
  const int status[] = {0, 1, -1, 2, 3};
  const double x[] = {2.3, 4.000002, 7.7, 6.0, 12.0};  // column 4 beyond its bound
  std::vector<int> list(5, -1);
  int nslight = -1, nint = -1, nfixfrac = -1;
  const int listed = pm::ipdata_x_vio_list_basis(&h.ipd, status, x, list.data(), &nslight, &nint,
                                                 &nfixfrac, 1e-6, 1e-6);
  EXPECT_EQ(listed, 3);
  EXPECT_EQ(nslight, 1);
  EXPECT_EQ(nint, 1);
  EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 4), (std::vector<int>{0, 4, 1, 3}));
}

TEST(IntegralityTest, RoundedValuesAndBranchingFractions) {
  HandIpdata h(4);
  const double x[] = {2.25, 11.5, -0.75, 3.0};
  int n = 0, cols[4], vals[4], count = -1;
  double fracs[4];
  pm::ipdata_vio_ints(&h.ipd, x, &n, cols, vals, fracs, &count, 1e-6, 1e-6);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(vals[0], 2);
  EXPECT_EQ(fracs[0], 0.25);
  EXPECT_EQ(vals[1], 9);     // above int_ub 10: int_ub - 1
  EXPECT_EQ(fracs[1], 0.5);
  EXPECT_EQ(vals[2], 0);     // below int_lb 0: int_lb
  EXPECT_EQ(fracs[2], 0.75);

  const double y[] = {10.0, 0.0, 4.5, 11.25};
  int m = 4, c2[] = {0, 1, 2, 3}, v2[4];
  double f2[4];
  pm::ipdata_compute_fracs(&h.ipd, y, &m, c2, v2, f2, 0);
  ASSERT_EQ(m, 4);
  EXPECT_EQ(v2[0], 9);
  EXPECT_EQ(f2[0], 0.001);
  EXPECT_EQ(v2[1], 0);
  EXPECT_EQ(f2[1], 0.999);
  EXPECT_EQ(v2[2], 4);
  EXPECT_EQ(f2[2], 0.5);
  EXPECT_EQ(v2[3], 9);
  EXPECT_EQ(f2[3], 0.25);
  int k = 4, c3[] = {0, 1, 2, 3}, v3[4];
  double f3[4];
  pm::ipdata_compute_fracs(&h.ipd, y, &k, c3, v3, f3, 1);
  EXPECT_EQ(k, 2);
  EXPECT_EQ(c3[1], 1);
}

}  // namespace
