// The presolved model: the simplex LP presolve run on its own hands back a
// smaller LP with the same optimum; the inputs it refuses; who owns the
// result; the presolved copy of an owner model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/env.h"
#include "model/record/model.h"
#include "model_fixture.h"
#include "pemlo.h"
#include "simplex/record/splex_pam.h"
#include "env_model_fixture.h"

namespace {

constexpr int kLowMemoryPresolve = 0x2000;

// 4 rows x 6 columns with a fixed column (x2 = 3), a singleton row (x3 <= 5)
// and a doubleton equality (x4 - x5 = 1) around a 2 x 2 core:
//   min  -x0 - x1 + 2 x2 - x3 + x4 + x5 + 0.5
//   r0:   x0 + 2 x1 + x2 <= 7        r2:  x3 <= 5
//   r1: 3 x0 +   x1      <= 6        r3:  x4 - x5 = 1
// By hand: the core optimum is x0 = 1.6, x1 = 1.2 (both rows tight, -2.8);
// x3 = 5 (-5), x2 = 3 (+6), x4 = 1, x5 = 0 (+1): objective -0.3. The
// maximization of the negated objective has the optimum +0.3.
struct ReducibleLp {
  int sense = 1;
  int load(pPMmodel model) const {
    std::vector<double> c{-1, -1, 2, -1, 1, 1};
    double constant = 0.5;
    if (sense < 0) {
      for (double& v : c) v = -v;
      constant = -constant;
    }
    const double b[4] = {7, 6, 5, 1};
    const char senses[4] = {'L', 'L', 'L', 'E'};
    const int starts[7] = {0, 2, 4, 5, 6, 7, 8};
    const int rows[8] = {0, 1, 0, 1, 0, 2, 3, 3};
    const double values[8] = {1, 3, 2, 1, 1, 1, 1, -1};
    const double lower[6] = {0, 0, 3, 0, 0, 0};
    const double upper[6] = {PM_INFINITY, PM_INFINITY, 3, PM_INFINITY, PM_INFINITY,
                             PM_INFINITY};
    return PMloadLPData(model, 4, 6, sense, constant, c.data(), b, senses, 8, starts, nullptr,
                        values, rows, lower, upper);
  }
  double optimum() const { return sense < 0 ? 0.3 : -0.3; }
};

using pm_test::model_count;

// Solves with the dual simplex and returns the objective (NaN on failure).
double solve(pPMmodel model) {
  int status = 0;
  if (PMoptimize(model, PM_METHOD_DSIMPLEX, &status) != 0 ||
      (status != PM_STATUS_BASIC_OPTIMAL && status != PM_STATUS_OPTIMAL))
    return std::nan("");
  double objective = 0;
  if (PMgetInfo(model, PM_DINFO_POBJ, &objective) != 0) return std::nan("");
  return objective;
}

void dimensions(pPMmodel model, int* n, int* m) {
  ASSERT_EQ(PMgetDimensions(model, n, m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr),
            0);
}

class PrepModelTest : public pm_test::EnvModelTest<::testing::TestWithParam<int>> {};

TEST_P(PrepModelTest, LowMemoryPresolveShrinksTheLpAndKeepsItsOptimum) {
  ReducibleLp lp;
  lp.sense = GetParam();
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, kLowMemoryPresolve), 0);
  const int models_before = model_count(env_);
  int error = -1;
  pPMmodel prep = PMcreatePrepModel(model_, &error);
  ASSERT_EQ(error, 0);
  ASSERT_NE(prep, nullptr);
  // The reduced LP is the caller's: the model keeps no presolve state, and
  // the presolve-mode field is back as it was.
  EXPECT_EQ(model_->presolved_model, nullptr);
  EXPECT_EQ(model_->postsolve_stack, nullptr);
  EXPECT_EQ(model_->splex_pam->prepmode, 0);
  EXPECT_EQ(model_count(env_), models_before + 1);

  int n = 0, m = 0;
  dimensions(prep, &n, &m);
  EXPECT_LT(n, 6);
  EXPECT_LT(m, 4);
  EXPECT_GT(n, 0);
  EXPECT_NEAR(solve(prep), lp.optimum(), 1e-9);
  // The source is untouched and solves to the same optimum.
  int n0 = 0, m0 = 0;
  dimensions(model_, &n0, &m0);
  EXPECT_EQ(n0, 6);
  EXPECT_EQ(m0, 4);
  EXPECT_NEAR(solve(model_), lp.optimum(), 1e-9);
  EXPECT_EQ(PMdeleteModel(&prep), 0);
  EXPECT_EQ(model_count(env_), models_before);
}

INSTANTIATE_TEST_SUITE_P(Senses, PrepModelTest, ::testing::Values(1, -1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param > 0 ? "Minimize" : "Maximize");
                         });

using PrepModelErrors = pm_test::EnvModelTest<>;

TEST_F(PrepModelErrors, RefusedInputsLeaveTheModelAsItWas) {
  int error = 0;
  EXPECT_EQ(PMcreatePrepModel(nullptr, &error), nullptr);
  EXPECT_EQ(error, PMERR_NULL_POINTER);
  EXPECT_EQ(PMcreatePrepModel(nullptr, nullptr), nullptr);  // no error address: no crash

  // An empty model: an error, never a model.
  error = 0;
  EXPECT_EQ(PMcreatePrepModel(model_, &error), nullptr);
  EXPECT_NE(error, 0);

  ReducibleLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  struct Case {
    const char* what;
    int level;
    int mip_mark;
    int code;
  } cases[] = {
      {"presolve level 0", 0, 0, PMERR_INFO_NOT_AVAILABLE},
      {"model in use by the MIP solver", kLowMemoryPresolve, 1, PMERR_INFO_NOT_AVAILABLE},
  };
  const int models_before = model_count(env_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, c.level), 0);
    model_->splex_pam->mipmode = c.mip_mark;
    error = 0;
    EXPECT_EQ(PMcreatePrepModel(model_, &error), nullptr);
    EXPECT_EQ(error, c.code);
    EXPECT_EQ(model_count(env_), models_before);
    EXPECT_EQ(model_->splex_pam->prepmode, 0);
    model_->splex_pam->mipmode = 0;
  }
  // Still whole and solvable.
  EXPECT_NEAR(solve(model_), lp.optimum(), 1e-9);
}

TEST_F(PrepModelErrors, InfeasibilityFoundByThePresolveGivesNoModel) {
  // x0 >= 5 and x0 <= 3 as two singleton rows beside a small core.
  const double c[3] = {1, 1, 1}, b[4] = {5, 3, 4, 6};
  const char senses[4] = {'G', 'L', 'L', 'L'};
  const int starts[4] = {0, 2, 4, 6};
  const int rows[6] = {0, 1, 2, 3, 2, 3};
  const double values[6] = {1, 1, 1, 3, 2, 1};
  ASSERT_EQ(PMloadLPData(model_, 4, 3, 1, 0, c, b, senses, 6, starts, nullptr, values, rows,
                         nullptr, nullptr),
            0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, kLowMemoryPresolve), 0);
  const int models_before = model_count(env_);
  int error = -1;
  EXPECT_EQ(PMcreatePrepModel(model_, &error), nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(model_count(env_), models_before);
  int status = 0;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_MODEL_STATUS, &status), 0);
  EXPECT_TRUE(status == PM_STATUS_INFEASIBLE || status == PM_STATUS_INFORUNB) << status;
}

TEST_F(PrepModelErrors, PresolvedCopyOfTheOwnerLeavesNoIntermediateModel) {
  ReducibleLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, kLowMemoryPresolve), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 3), 0);
  int error = 0;
  pPMmodel worker = PMcreateModel(env_, &error);
  ASSERT_NE(worker, nullptr);
  worker->owner_model = model_;
  const int models_before = model_count(env_);

  pPMmodel prep = PMcopyPrepModel(worker, &error);
  ASSERT_EQ(error, 0);
  ASSERT_NE(prep, nullptr);
  EXPECT_EQ(model_count(env_), models_before + 1);  // the presolved model only
  int print_level = 0;
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, &print_level), 0);
  EXPECT_EQ(print_level, 3);
  int n = 0, m = 0;
  dimensions(prep, &n, &m);
  EXPECT_LT(n, 6);
  EXPECT_LT(m, 4);
  EXPECT_NEAR(solve(prep), lp.optimum(), 1e-9);
  // The presolved model is the caller's and outlives its owner.
  worker->owner_model = nullptr;
  EXPECT_EQ(PMdeleteModel(&worker), 0);
  EXPECT_EQ(PMdeleteModel(&model_), 0);
  EXPECT_NEAR(solve(prep), lp.optimum(), 1e-9);
  EXPECT_EQ(PMdeleteModel(&prep), 0);
}

}  // namespace
