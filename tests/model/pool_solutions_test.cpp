// Solution pools: distances, repeats, multistart bookkeeping, growth,
// reset and loading a stored solution back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/record/model.h"
#include "model/pool/pools.h"
#include "model/record/results.h"
#include "simplex/record/splex_pam.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

TEST(KKTDist, NormsOfADifference) {
  const double a[2] = {0, 0}, b[2] = {1, -2};
  struct Case { int p; double expect; } cases[] = {
      {1, 3.0}, {2, std::sqrt(5.0)}, {-1, 2.0}, {0, 2.0}, {3, std::cbrt(9.0)}};
  for (const Case& c : cases) EXPECT_NEAR(pm::KKT_dist(c.p, a, b, 2), c.expect, 1e-12) << c.p;
  EXPECT_NEAR(pm::KKT_dist(2, b, nullptr, 2), std::sqrt(5.0), 1e-12);  // the norm of b
  EXPECT_EQ(pm::KKT_dist(2, nullptr, nullptr, 2), -1.0);
  EXPECT_EQ(pm::KKT_dist(2, a, b, 0), 0.0);
}

class PoolTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(lp_.load(model_), 0);
    ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  }
  void TearDown() override {
    pm::KKT_delete(pool_, -1);
    ModelTest::TearDown();
  }
  // Puts x, objective and status into the model's result record.
  const SolutionRecord* solution(std::vector<double> x, double objective, int status = 1) {
    SolutionRecord* s = model_->sol;
    for (int j = 0; j < 3; ++j) s->primal[j] = x[j];
    s->pobj = objective;
    s->model_status = status;
    s->primal_status = status;
    return s;
  }
  SmallLp lp_;
  KKT_pool* pool_ = nullptr;
};

TEST_F(PoolTest, LpPoolAppendsRepeatsButRepairsStatus) {
  int error = -1;
  pool_ = pm::KKT_create_pool(model_, pm::kPoolLP, &error);
  ASSERT_NE(pool_, nullptr);
  EXPECT_EQ(error, 0);
  int position = 7;
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({1, 2, 3}, 5.0, 5), pool_, 1, 0, &position, nullptr), 0);
  EXPECT_EQ(position, 0);
  // the same point again as locally optimal: appended (no search running),
  // and the stored feasible solution is upgraded
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({1, 2, 3}, 5.0, 8), pool_, 1, 0, &position, nullptr), 0);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(pool_->slots[0]->record.model_status, 8);
  EXPECT_EQ(pool_->slots[0]->record.primal_status, 8);
  EXPECT_EQ(pm::KKT_getSize(pool_), 2);
  // a status that is not a solution is refused
  EXPECT_EQ(pm::KKT_load_sol2kkt(model_, solution({0, 0, 0}, 1.0, 3), pool_, 1, 0, &position, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(pm::KKT_load_sol2kkt(model_, nullptr, pool_, 1, 0, &position, nullptr), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::KKT_load_sol2kkt(nullptr, model_->sol, pool_, 1, 0, &position, nullptr), PMERR_NULL_POINTER);
}

// While the simplex enumerates alternative optima (the mode bit of its
// parameters), a repeat is reported at its stored position and not appended,
// and a point of any status is taken.
TEST_F(PoolTest, AlternativeSearchFindsRepeatsInPlace) {
  pool_ = pm::KKT_create_pool(model_, pm::kPoolLP, nullptr);
  ASSERT_NE(pool_, nullptr);
  ASSERT_NE(model_->splex_pam, nullptr);
  model_->splex_pam->nextsolmode |= 0x8000000;
  int position = -1;
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({1, 2, 3}, 5.0, 2), pool_, 1, 0, &position, nullptr), 0);
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({4, 5, 6}, 5.0, 14), pool_, 1, 0, &position, nullptr), 0);
  EXPECT_EQ(position, 1);
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({1, 2, 3}, 5.0, 2), pool_, 1, 0, &position, nullptr), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(pm::KKT_getSize(pool_), 2);
  model_->splex_pam->nextsolmode &= ~0x8000000;
}

TEST_F(PoolTest, GrowsInStepsOfTenAndResets) {
  pool_ = pm::KKT_create_pool(model_, pm::kPoolLP, nullptr);
  for (int k = 0; k < 23; ++k)
    ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({double(k), 0, 0}, k, 1), pool_, 1, 0, nullptr, nullptr), 0);
  EXPECT_EQ(pool_->capacity, 30);
  EXPECT_EQ(pm::KKT_getSize(pool_), 23);
  EXPECT_EQ(pm::KKT_getObjAt(pool_, 22), 22.0);
  pm::KKT_delete(pool_, -2);
  EXPECT_EQ(pm::KKT_getSize(pool_), 0);
  int position = -1;
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({9, 9, 9}, 4.0), pool_, 1, 0, &position, nullptr), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(pm::KKT_getObjAt(pool_, 0), 4.0);
}

TEST_F(PoolTest, ObjectiveAtNegativePositionIsSenseInfinity) {
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_OBJSENSE, -1), 0);
  pool_ = pm::KKT_create_pool(model_, pm::kPoolLP, nullptr);
  EXPECT_EQ(pm::KKT_getObjAt(pool_, -1), -1e30);
  EXPECT_EQ(pm::KKT_getSize(nullptr), 0);
  int error = 0;
  EXPECT_EQ(pm::KKT_create_pool(nullptr, 1, &error), nullptr);
  EXPECT_EQ(error, PMERR_NULL_POINTER);
}

TEST_F(PoolTest, MultistartCountsHitsAndRadii) {
  pool_ = pm::KKT_create_pool(model_, pm::kPoolMultistart, nullptr);
  ASSERT_NE(pool_, nullptr);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_MSW_NORM, 2), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_NLP_MSW_EUCDIST_THRES, 0.01), 0);
  int position = -1;
  // empty pool, no start point: radius is the norm of x
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({3, 4, 0}, 10.0), pool_, 1, 0, &position, nullptr), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(pool_->msw->best, 0);
  EXPECT_EQ(pool_->msw->hits[0], 1);
  EXPECT_NEAR(pool_->msw->radius[0], 5.0, 1e-12);
  // a second, better optimum from a start point
  const double start[3] = {1, 1, 1};
  ASSERT_EQ(PMloadVarStartPoint(model_, start), 0);
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({1, 1, 3}, 2.0), pool_, 4, 0, &position, nullptr), 0);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(pool_->msw->best, 1);
  EXPECT_EQ(pool_->msw->best_pass, 3);
  EXPECT_NEAR(pool_->msw->radius[1], 2.0, 1e-12);
  // a re-hit of solution 0 with an out address: reported, not appended
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({3, 4, 0.001}, 10.0), pool_, 5, 0, &position, nullptr), 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(pool_->msw->hits[0], 2);
  EXPECT_NEAR(pool_->msw->radius[0], 5.0, 1e-12);  // nearer start (3.74): the radius stays
  EXPECT_EQ(pm::KKT_getSize(pool_), 2);
  EXPECT_EQ(pool_->msw->max_hits, 2);
  // without an out address the re-hit is still appended
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({3, 4, 0}, 10.0), pool_, 5, 0, nullptr, nullptr), 0);
  EXPECT_EQ(pm::KKT_getSize(pool_), 3);
  EXPECT_EQ(pool_->msw->hits[0], 3);
  EXPECT_EQ(pool_->msw->hits[2], 1);
}

TEST_F(PoolTest, MultistartCutoffStoresAndStops) {
  pool_ = pm::KKT_create_pool(model_, pm::kPoolMultistart, nullptr);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_USECUTOFFOBJ, 1), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_NLP_CUTOFFOBJ, 5.0), 0);
  EXPECT_EQ(pm::KKT_load_sol2kkt(model_, solution({1, 0, 0}, 7.0), pool_, 1, 0, nullptr, nullptr), 0);
  EXPECT_EQ(pm::KKT_load_sol2kkt(model_, solution({2, 0, 0}, 4.0), pool_, 1, 0, nullptr, nullptr), 2023);
  EXPECT_EQ(pm::KKT_getSize(pool_), 2);
}

TEST_F(PoolTest, LoadBackIntoTheModel) {
  pool_ = pm::KKT_create_pool(model_, pm::kPoolLP, nullptr);
  model_->sol->slacks[0] = 0.5;
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({1, 2, 3}, 6.0, 2), pool_, 1, 0, nullptr, nullptr), 0);
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({7, 8, 9}, 9.0, 1), pool_, 1, 0, nullptr, nullptr), 0);
  ASSERT_EQ(pm::KKT_load_kkt2sol(model_, pool_, 0), 0);
  double x[3], obj = 0;
  ASSERT_EQ(PMgetPrimalSolution(model_, x), 0);
  EXPECT_EQ(x[1], 2.0);
  ASSERT_EQ(PMgetObjective(model_, &obj), 0);
  EXPECT_EQ(obj, 6.0);
  EXPECT_EQ(model_->sol->model_status, 2);
  EXPECT_EQ(model_->sol->slacks[0], 0.5);
  EXPECT_EQ(pm::KKT_load_kkt2sol(model_, pool_, 2), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(pm::KKT_load_kkt2sol(model_, pool_, -1), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(pm::KKT_load_kkt2sol(model_, nullptr, 0), PMERR_NULL_POINTER);
}

TEST_F(PoolTest, LoadMultiStartSolution) {
  EXPECT_EQ(PMloadMultiStartSolution(nullptr, 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadMultiStartSolution(model_, 0), PMERR_INFO_NOT_AVAILABLE);
  model_->msw_pool = pm::KKT_create_pool(model_, pm::kPoolMultistart, nullptr);
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({1, 2, 3}, 6.0, 8), model_->msw_pool, 1, 0,
                                 nullptr, nullptr),
            0);
  ASSERT_EQ(pm::KKT_load_sol2kkt(model_, solution({5, 5, 5}, 2.0, 8), model_->msw_pool, 1, 0,
                                 nullptr, nullptr),
            0);
  EXPECT_EQ(PMloadMultiStartSolution(model_, 2), PMERR_INDEX_OUT_OF_RANGE);  // k == count
  ASSERT_EQ(PMloadMultiStartSolution(model_, 0), 0);
  double x[3];
  ASSERT_EQ(PMgetPrimalSolution(model_, x), 0);
  EXPECT_EQ(x[2], 3.0);
  pm::free_solution_pools(model_);
  EXPECT_EQ(model_->msw_pool, nullptr);
}

TEST_F(PoolTest, MipPoolAppendsEverySolutionByDefault) {
  pool_ = pm::KKT_create_pool(model_, pm::kPoolMIP, nullptr);
  MIPSolutionRecord s{};
  double x[3] = {1, 0, 1};
  s.primal = x;
  s.objective = 3;
  s.MIPstatus = 5;
  int position = -1;
  ASSERT_EQ(pm::KKT_load_mipsol2kkt(model_, &s, pool_, 0, &position), 0);
  ASSERT_EQ(pm::KKT_load_mipsol2kkt(model_, &s, pool_, 0, &position), 0);
  EXPECT_EQ(position, 1);  // default threshold -1: never a repeat
  s.MIPstatus = 3;
  EXPECT_EQ(pm::KKT_load_mipsol2kkt(model_, &s, pool_, 0, &position), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(pm::KKT_load_kkt2mipsol(model_, pool_, 0), 0);
  double got = 0;
  ASSERT_EQ(PMgetMIPObjective(model_, &got), 0);
  EXPECT_EQ(got, 3.0);
  pm::KKT_delete(pool_, -2);
  EXPECT_EQ(pm::KKT_getSize(pool_), 0);
}

}  // namespace
