// Next-best solutions: an LP with three optimal vertices hands them out in
// turn (checked against the vertices of the face, found by hand), a unique
// optimum and an unsolved model answer 2009.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "solve_fixture.h"

namespace {

class NextBestTest : public solve_test::SolveTest {
 protected:
  std::vector<double> Point(pPMmodel model, int n) {
    std::vector<double> x(n);
    EXPECT_EQ(PMgetPrimalSolution(model, x.data()), 0);
    return x;
  }
};

TEST_F(NextBestTest, ThreeOptimalVerticesInTurn) {
  // min -(x + y + z) s.t. x + y + z <= 1, x, y, z >= 0: every unit vector is
  // an optimal vertex.
  solve_test::DenseLp lp{"face", 1, {{1, 1, 1}}, {'L'}, {1}, {-1, -1, -1},
                         {0, 0, 0}, {1e30, 1e30, 1e30}, 2, -1.0};
  ASSERT_EQ(lp.load(model_), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 1, &status), 0);
  const std::vector<double> resident = Point(model_, 3);
  std::set<std::vector<double>> seen{resident};
  auto is_vertex = [](const std::vector<double>& x) {
    int ones = 0;
    for (double v : x) {
      if (std::fabs(v - 1.0) < 1e-9) ++ones;
      else if (std::fabs(v) > 1e-9) return false;
    }
    return ones == 1;
  };
  ASSERT_TRUE(is_vertex(resident));
  std::vector<std::vector<double>> handed;
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    ASSERT_EQ(PMgetNextBestSol(model_, &status), 0);
    const std::vector<double> x = Point(model_, 3);
    EXPECT_TRUE(is_vertex(x));
    double obj = 0.0;
    PMgetInfo(model_, PM_DINFO_POBJ, &obj);
    EXPECT_NEAR(obj, -1.0, 1e-9);
    EXPECT_TRUE(seen.insert(x).second) << "a repeated vertex";
    handed.push_back(x);
  }
  EXPECT_EQ(PMgetNextBestSol(model_, &status), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(PMgetNextBestSol(model_, &status), 0);
  EXPECT_EQ(Point(model_, 3), handed[0]);
  // Parameters read back.
  int ext = -1, iusol = -1;
  PMgetModelIntParameter(model_, PM_IPARAM_SPLEX_USE_EXTERNAL, &ext);
  PMgetModelIntParameter(model_, PM_IPARAM_SOLVER_IUSOL, &iusol);
  EXPECT_EQ(ext, 0);
  EXPECT_EQ(iusol, 0);
}

TEST_F(NextBestTest, UniqueOptimumAndUnsolvedModel) {
  solve_test::DenseLp lp{"unique", 1, {{1, 1}, {1, -1}}, {'G', 'L'}, {2, 1}, {1, 2},
                         {0, 0}, {10, 10}, 2, 2.5};
  ASSERT_EQ(lp.load(model_), 0);
  int status = 0;
  EXPECT_EQ(PMgetNextBestSol(model_, &status), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(status, PM_STATUS_UNKNOWN);
  ASSERT_EQ(PMoptimize(model_, 1, &status), 0);
  CaptureLog(model_);
  PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 1);
  EXPECT_EQ(PMgetNextBestSol(model_, &status), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_NE(log_.find("No alternative optimal solutions were found"), std::string::npos);
  const std::vector<double> x = Point(model_, 2);
  EXPECT_NEAR(x[0], 1.5, 1e-9);
  EXPECT_NEAR(x[1], 0.5, 1e-9);
  EXPECT_EQ(PMgetNextBestSol(nullptr, &status), PMERR_NULL_POINTER);
}

// Edge mode, minimizing and maximizing: every handed-out point is optimal
// (feasible, objective at the optimum) and new until the list wraps.
TEST_F(NextBestTest, EdgeModeStaysOnTheOptimalFace) {
  for (int sense : {1, -1}) {
    SCOPED_TRACE(sense);
    pPMmodel model = Extra();
    const double c = sense == 1 ? -1.0 : 1.0;
    solve_test::DenseLp lp{"face", sense, {{1, 1, 1}}, {'L'}, {1}, {c, c, c},
                           {0, 0, 0}, {1e30, 1e30, 1e30}, 2, sense * -1.0};
    ASSERT_EQ(lp.load(model), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(model, 1, &status), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_SOLVER_MODE, 2), 0);
    std::set<std::vector<double>> seen{Point(model, 3)};
    int rc = 0, calls = 0;
    while ((rc = PMgetNextBestSol(model, &status)) == 0 && calls < 10) {
      ++calls;
      const std::vector<double> x = Point(model, 3);
      double sum = 0.0;
      for (double v : x) {
        EXPECT_GE(v, -1e-9);
        sum += v;
      }
      EXPECT_NEAR(sum, 1.0, 1e-6) << "off the optimal face";
      double obj = 0.0;
      PMgetInfo(model, PM_DINFO_POBJ, &obj);
      EXPECT_NEAR(obj, sense * -1.0, 1e-6);
      EXPECT_TRUE(seen.insert(x).second) << "a repeated point";
    }
    EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
    EXPECT_GE(calls, 1);
    // The objective and sense are the model's own again.
    double cj = 0.0;
    PMgetObjectivej(model, 0, &cj);
    EXPECT_EQ(cj, c);
  }
}

// A pool the host made is not edge mode's to continue.
TEST_F(NextBestTest, EdgeModeRefusesAHostPool) {
  solve_test::DenseLp lp{"face", 1, {{1, 1, 1}}, {'L'}, {1}, {-1, -1, -1},
                         {0, 0, 0}, {1e30, 1e30, 1e30}, 2, -1.0};
  ASSERT_EQ(lp.load(model_), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 1, &status), 0);
  const double other[] = {1, 0, 0};
  ASSERT_EQ(PMaddObjPool(model_, other, 1, 1, -1.0), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SOLVER_MODE, 2), 0);
  EXPECT_EQ(PMgetNextBestSol(model_, &status), PMERR_NOT_SUPPORTED);
}

}  // namespace
