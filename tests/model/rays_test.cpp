// Extreme rays of unbounded LPs: A d_x + d_s = 0 (the slack b - a x moves
// against the row activity), the direction keeps every one-sided row and
// every finite bound for all step lengths, and it improves the objective.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "pemlo.h"

namespace {

constexpr double kInf = PM_INFINITY;

struct RayCase {
  const char* name;
  int sense;
  std::vector<double> c, b;
  std::vector<char> senses;
  std::vector<int> starts;
  std::vector<double> values;
  std::vector<int> rows;
  std::vector<double> lower, upper;
};

const RayCase kCases[] = {
    // min -x - y: x - y <= 1, x, y >= 0. The first attractive column (x) is
    // blocked by the row; the ray needs y.
    {"BlockedFirstColumn", 1, {-1, -1}, {1}, {'L'}, {0, 1, 2}, {1, -1}, {0, 0}, {0, 0},
     {kInf, kInf}},
    // min -x0 - x1: x0 - x1 <= 1, 2 x0 + x1 + x2 >= 2, x2 <= 4.
    {"MinLessRows", 1, {-1, -1, 0}, {1, 2}, {'L', 'G'}, {0, 2, 4, 5}, {1, 2, -1, 1, 1},
     {0, 1, 0, 1, 1}, {0, 0, 0}, {kInf, kInf, 4}},
    // max x0 + 2 x1: -x0 + x1 >= -3, x0 <= 5 (bound).
    {"MaxGreaterRow", -1, {1, 2}, {-3}, {'G'}, {0, 1, 2}, {-1, 1}, {0, 0}, {0, 0}, {5, kInf}},
    // min x0 + x1 over free columns: x0 - x1 = 3.
    {"FreeColumnsEqualityRow", 1, {1, 1}, {3}, {'E'}, {0, 1, 2}, {1, -1}, {0, 0}, {-kInf, -kInf},
     {kInf, kInf}},
    // max -3 x0 + x2: x0 + x1 - x2 = 1, -x0 + x2 <= 7, x0 <= 4 free below,
    // 0 <= x1 <= 5, x2 free.
    {"MaxEqualityFreeBelow", -1, {-3, 0, 1}, {1, 7}, {'E', 'L'}, {0, 2, 3, 5}, {1, -1, 1, -1, 1},
     {0, 1, 0, 0, 1}, {-kInf, 0, -kInf}, {4, 5, kInf}},
    // min -x0 - x1 - x2: x0 + x1 >= 1, x1 - x2 = 0, x0 - x2 <= 0, x0 <= 2;
    // the cost falls along x1 = x2 rising.
    {"GreaterAndEqualityRows", 1, {-1, -1, -1}, {1, 0, 0}, {'G', 'E', 'L'}, {0, 2, 4, 6},
     {1, 1, 1, 1, -1, -1}, {0, 2, 0, 1, 1, 2}, {0, 0, 0}, {2, kInf, kInf}},
    // max x0 + x1: -x0 + x1 <= 1, x0 - 2 x1 <= 2.
    {"MaxTwoLessRows", -1, {1, 1}, {1, 2}, {'L', 'L'}, {0, 2, 4}, {-1, 1, 1, -2}, {0, 1, 0, 1},
     {0, 0}, {kInf, kInf}},
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

struct RayRun {
  RayCase lp;
  int method;
};

class RaysTest : public ModelTest, public ::testing::WithParamInterface<RayRun> {};

// Every one-sided row and every finite bound must hold along x + t d for
// all t >= 0, and the objective must improve: so d must keep the right
// sign on each of them, active at x or not.
TEST_P(RaysTest, UnboundedLpGivesARay) {
  const RayCase& lp = GetParam().lp;
  const int m = static_cast<int>(lp.b.size()), n = static_cast<int>(lp.c.size());
  ASSERT_EQ(PMloadLPData(model_, m, n, lp.sense, 0.0, lp.c.data(), lp.b.data(), lp.senses.data(),
                         static_cast<int>(lp.values.size()), lp.starts.data(), nullptr,
                         lp.values.data(), lp.rows.data(), lp.lower.data(), lp.upper.data()),
            0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, GetParam().method, &status), 0);
  ASSERT_EQ(status, 4);
  int entering = -99;
  std::vector<double> dx(n, 7.0), ds(m, 7.0);
  ASSERT_EQ(PMgetExtremeRay(model_, &entering, dx.data(), ds.data()), 0);
  EXPECT_GE(entering, -m);
  EXPECT_LT(entering, n);
  double scale = 0;
  for (double v : dx) scale = std::max(scale, std::fabs(v));
  ASSERT_GT(scale, 0.0);
  const double tol = 1e-9 * scale;
  for (int i = 0; i < m; ++i) {
    double ad = 0;
    for (int j = 0; j < n; ++j)
      for (int k = lp.starts[j]; k < lp.starts[j + 1]; ++k)
        if (lp.rows[k] == i) ad += lp.values[k] * dx[j];
    // The slack b - a x moves by -a d.
    EXPECT_NEAR(ds[i], -ad, tol) << "row " << i;
    if (lp.senses[i] == 'L') EXPECT_LE(ad, tol) << "row " << i;
    if (lp.senses[i] == 'G') EXPECT_GE(ad, -tol) << "row " << i;
    if (lp.senses[i] == 'E') EXPECT_NEAR(ad, 0.0, tol) << "row " << i;
  }
  double cd = 0;
  for (int j = 0; j < n; ++j) {
    cd += lp.c[j] * dx[j];
    if (lp.upper[j] < kInf) EXPECT_LE(dx[j], tol) << "column " << j;
    if (lp.lower[j] > -kInf) EXPECT_GE(dx[j], -tol) << "column " << j;
  }
  EXPECT_LT(lp.sense * cd, -1e-9 * scale);
  // The entering variable moves by one unit.
  if (entering >= 0) EXPECT_EQ(std::fabs(dx[entering]), 1.0);
  else EXPECT_EQ(std::fabs(ds[-entering - 1]), 1.0);
}

std::vector<RayRun> Runs() {
  std::vector<RayRun> runs;
  for (const RayCase& c : kCases)
    for (int method : {0, 1, 2}) runs.push_back({c, method});
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Unbounded, RaysTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<RayRun>& info) {
                           return std::string(info.param.lp.name) + "_m" +
                                  std::to_string(info.param.method);
                         });

class BothInfeasibleTest : public ModelTest, public ::testing::WithParamInterface<int> {};

// min -x0 - x2 s.t. x1 <= -1, x0 - x2 <= 1, x >= 0: no x1 >= 0 meets the first
// row, and the objective falls without end along x0 = x2; the dual finds
// neither side feasible, yet the model is infeasible and every method must
// say so rather than "infeasible or unbounded".
TEST_P(BothInfeasibleTest, IsReportedInfeasible) {
  const double c[] = {-1, 0, -1}, b[] = {-1, 1}, vals[] = {1, 1, -1};
  const double lo[] = {0, 0, 0}, up[] = {kInf, kInf, kInf};
  const char sense[] = {'L', 'L'};
  const int starts[] = {0, 1, 2, 3}, rows[] = {1, 0, 1};
  ASSERT_EQ(PMloadLPData(model_, 2, 3, 1, 0.0, c, b, sense, 3, starts, nullptr, vals, rows, lo, up),
            0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, GetParam(), &status), 0);
  EXPECT_EQ(status, 3);
}

INSTANTIATE_TEST_SUITE_P(Methods, BothInfeasibleTest, ::testing::Values(0, 1, 2));

class RaysRefusalTest : public ModelTest {};

TEST_F(RaysRefusalTest, RefusesWithoutOutputOrSolutionOrWhenOptimal) {
  // min -x0 - x1: x0 + x1 <= 4, x >= 0 (bounded).
  const double c[] = {-1, -1}, b[] = {4}, a[] = {1, 1}, lo[] = {0, 0}, up[] = {kInf, kInf};
  const char sense[] = {'L'};
  const int starts[] = {0, 1, 2}, rows[] = {0, 0};
  int entering = 0;
  EXPECT_EQ(PMgetExtremeRay(model_, nullptr, nullptr, nullptr), PMERR_NULL_POINTER);
  ASSERT_EQ(PMloadLPData(model_, 1, 2, 1, 0.0, c, b, sense, 2, starts, nullptr, a, rows, lo, up),
            0);
  EXPECT_EQ(PMgetExtremeRay(model_, &entering, nullptr, nullptr), PMERR_INFO_NOT_AVAILABLE);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 2, &status), 0);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(PMgetExtremeRay(model_, &entering, nullptr, nullptr), PMERR_INTERNAL_ERROR);
}

}  // namespace
