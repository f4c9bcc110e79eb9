// The sample model shipped with the pemlo program (tools/pemlo/samples/
// diet.mps): read and solved by every simplex method to the optimum that two
// outside solvers agree on (Clp and GLPK: 4.006933909).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solve_fixture.h"

namespace {

using solve_test::SolveTest;

std::string SamplePath() {
  return std::string(PEMLO_SOURCE_DIR) + "/tools/pemlo/samples/diet.mps";
}

class DietSample : public SolveTest, public testing::WithParamInterface<int> {};

TEST_P(DietSample, SolvesToTheOutsideOptimum) {
  ASSERT_EQ(PMreadMPSFile(model_, SamplePath().c_str(), 1), 0) << SamplePath();
  int status = 0;
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_SOLVER_TIMLMT, 20.0), 0);
  ASSERT_EQ(PMoptimize(model_, GetParam(), &status), 0);
  EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
  double objective = 0;
  ASSERT_EQ(PMgetObjective(model_, &objective), 0);
  EXPECT_NEAR(objective, 4.006933909, 1e-8);
  // The menu Clp reports (its values carry eight digits).
  const struct {
    const char* food;
    double servings;
  } menu[] = {{"BREAD", 1},     {"MILK", 4},    {"CHEESE", 2.073044}, {"POTATO", 2.0076716},
              {"FISH", 0},      {"YOGURT", 0},  {"BEANS", 3.3849256}, {"RICE", 0.56102405},
              {"ORANGE", 0}};
  int n = 0, m = 0, k = 0;
  ASSERT_EQ(PMgetDimensions(model_, &n, &m, &k, &k, &k, &k, &k, &k, &k, &k, &k), 0);
  std::vector<double> x(n);
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  // Fixed-form names may come back padded with blanks to eight characters.
  auto column = [&](const std::string& food) {
    for (int j = 0; j < n; ++j) {
      char name[256] = {};
      if (PMgetVariableNamej(model_, j, name) != 0) continue;
      std::string text = name;
      text.erase(text.find_last_not_of(' ') + 1);
      if (text == food) return j;
    }
    return -1;
  };
  for (const auto& item : menu) {
    const int j = column(item.food);
    ASSERT_GE(j, 0) << item.food;
    EXPECT_NEAR(x[j], item.servings, 1e-6) << item.food;
  }
}

// A second solve starts from the kept work record, and after the solver
// memory is released, from the stored basis: no further pivots either way.
TEST_F(SolveTest, ResolveStartsWarm) {
  ASSERT_EQ(PMreadMPSFile(model_, SamplePath().c_str(), 1), 0);
  int status = 0, iterations = -1;
  ASSERT_EQ(PMoptimize(model_, 2, &status), 0);
  ASSERT_EQ(PMgetIntInfo(model_, PM_IINFO_SIM_ITER, &iterations), 0);
  EXPECT_GT(iterations, 0);
  for (bool release : {false, true}) {
    if (release) ASSERT_EQ(PMfreeSolverMemory(model_), 0);
    ASSERT_EQ(PMoptimize(model_, 0, &status), 0) << (release ? "after release" : "kept");
    EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
    ASSERT_EQ(PMgetIntInfo(model_, PM_IINFO_SIM_ITER, &iterations), 0);
    EXPECT_EQ(iterations, 0) << (release ? "after release" : "kept");
    double objective = 0;
    PMgetObjective(model_, &objective);
    EXPECT_NEAR(objective, 4.006933909, 1e-8);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, DietSample, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return "method" + std::to_string(info.param);
                         });

}  // namespace
