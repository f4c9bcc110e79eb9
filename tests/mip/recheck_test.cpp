// Recheck of derived bounds: when a deriving row is recomputed, what
// replaces or withdraws the derived bounds, and how the row is marked.
#include <gtest/gtest.h>

#include <vector>

#include "env_model_fixture.h"
#include "mip/data/lpdata.h"
#include "mip/data/tighten.h"
#include "mip_test_models.h"
#include "pemlo.h"

namespace {

using pm::lpdata;
using pm_test::DenseModel;

class RecheckTest : public pm_test::EnvModelTest<> {
 protected:
  // One row of 20 unit terms (type, rhs), x0 in [0, ub0], the others in
  // [0, ub_rest]; costs on x0 only.
  void build(char type, double rhs, double ub0, double ub_rest, double cost0 = 0.0) {
    DenseModel d;
    d.a = {std::vector<double>(20, 1.0)};
    d.types = std::string(1, type);
    d.rhs = {rhs};
    d.cost.assign(20, 0.0);
    d.cost[0] = cost0;
    d.lb.assign(20, 0.0);
    d.ub.assign(20, ub_rest);
    d.ub[0] = ub0;
    ASSERT_EQ(pm_test::load_dense(model_, d), 0);
    ASSERT_EQ(pm::lpdata_allocate(model_, 1, 1, &lp_, 0, 0, 0, 0, 0.0, 0), 0);
    lb_ = d.lb;
    ub_ = d.ub;
    rhs_ = d.rhs;
    std::vector<double> work(2);
    ASSERT_EQ(pm::lpdata_setup_rowbounds2(&lp_, model_, work.data(), 0, lb_.data(), ub_.data(),
                                          nullptr, nullptr, nullptr),
              1);
  }
  void recal(double L0, double U0, double cutoff, int* has_lb, int* has_ub, double* nl,
             double* nu, int row_lb, int row_ub) {
    pm::recal_new_bounds(&lp_, lb_.data(), ub_.data(), rhs_.data(), nullptr, nullptr, nullptr,
                         nullptr, L0, U0, -1e30, cutoff, has_lb, has_ub, nl, nu, 0, row_lb,
                         row_ub, 1, 1);
  }
  void TearDown() override {
    pm::lpdata_delete(&lp_);
    pm_test::EnvModelTest<>::TearDown();
  }
  lpdata lp_{};
  std::vector<double> lb_, ub_, rhs_;
};

TEST_F(RecheckTest, LowerBoundNotAboveOldIsLeftAlone) {
  build('E', 5, 10, 0.25);
  int has_lb = 1, has_ub = 0;
  double nl = 0.0, nu = 10.0;
  recal(0.0, 10.0, 1e30, &has_lb, &has_ub, &nl, &nu, 0, -2);
  EXPECT_EQ(has_lb, 1);
  EXPECT_EQ(nl, 0.0);
  EXPECT_EQ(lp_.n_stale_rows, 0);
}

TEST_F(RecheckTest, CrossingBoundsAreReplacedByTheRecomputedRow) {
  // x0 = 5 - (x1 + ... + x19), the others in [0, 0.25]: x0 in [0.25, 5].
  build('E', 5, 10, 0.25);
  int has_lb = 1, has_ub = 1;
  double nl = 5.0000001, nu = 5.0;
  recal(0.0, 10.0, 1e30, &has_lb, &has_ub, &nl, &nu, 0, 0);
  EXPECT_EQ(has_ub, 1);
  EXPECT_EQ(nu, 5.0);
  EXPECT_EQ(has_lb, 1);
  EXPECT_EQ(nl, 0.25);
  EXPECT_NE(lp_.row_status[0] & pm::kRowStale, 0);  // the lower bound moved by more than 1e-9
  EXPECT_EQ(lp_.n_stale_rows, 1);
}

TEST_F(RecheckTest, MarksFollowTheDistanceToTheRecomputedValue) {
  struct Case {
    double delta;
    bool stale, ill_after;
  };
  const Case cases[] = {{5e-10, false, true}, {1e-8, true, true}, {0.0, false, false}};
  for (const Case& c : cases) {
    pm::lpdata_delete(&lp_);
    PMdeleteModel(&model_);
    int err = 0;
    model_ = PMcreateModel(env_, &err);
    build('L', 3, 20, 1);  // x0 <= 3
    lp_.row_status[0] |= pm::kRowIllConditioned;
    int has_lb = 0, has_ub = 1;
    double nl = 0.0, nu = 3.0 + c.delta;
    recal(0.0, 20.0, 1e30, &has_lb, &has_ub, &nl, &nu, -2, 0);
    EXPECT_EQ(has_ub, 1) << c.delta;
    EXPECT_EQ(nu, 3.0) << c.delta;
    EXPECT_EQ((lp_.row_status[0] & pm::kRowStale) != 0, c.stale) << c.delta;
    EXPECT_EQ((lp_.row_status[0] & pm::kRowIllConditioned) != 0, c.ill_after) << c.delta;
    EXPECT_EQ(lp_.n_stale_rows, c.stale ? 1 : 0) << c.delta;
  }
}

TEST_F(RecheckTest, ObjectiveWithoutCutoffGivesNoUpperBound) {
  build('L', 100, 5, 1, 2.0);
  lp_.obj_status |= pm::kRowIllConditioned;
  int has_lb = 0, has_ub = 1;
  double nl = 0.0, nu = 2.0;
  recal(0.0, 5.0, 1e30, &has_lb, &has_ub, &nl, &nu, -2, -1);
  EXPECT_EQ(has_ub, 0);
  EXPECT_EQ(nu, 5.0);
  // With a cutoff of 6 the recomputed objective gives x0 <= 3.
  has_ub = 1;
  nu = 2.0;
  recal(0.0, 5.0, 6.0, &has_lb, &has_ub, &nl, &nu, -2, -1);
  EXPECT_EQ(has_ub, 1);
  EXPECT_EQ(nu, 3.0);
}

}  // namespace
