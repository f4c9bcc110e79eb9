// Extreme rays of unbounded LPs: A d_x + d_s = 0 (the slack b - a x moves
// against the row activity), the direction keeps every active bound, and it
// improves the objective without limit.
#include <gtest/gtest.h>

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
    // min -x0 - x1: x0 - x1 <= 1, 2 x0 + x1 + x2 >= 2, x2 <= 4.
    {"MinLessRows", 1, {-1, -1, 0}, {1, 2}, {'L', 'G'}, {0, 2, 4, 5}, {1, 2, -1, 1, 1},
     {0, 1, 0, 1, 1}, {0, 0, 0}, {kInf, kInf, 4}},
    // max x0 + 2 x1: -x0 + x1 >= -3, x0 <= 5 (bound).
    {"MaxGreaterRow", -1, {1, 2}, {-3}, {'G'}, {0, 1, 2}, {-1, 1}, {0, 0}, {0, 0}, {5, kInf}},
};

void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RaysTest : public ModelTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaysTest, UnboundedLpGivesImprovingRay) {
  const RayCase& lp = GetParam();
  const int m = static_cast<int>(lp.b.size()), n = static_cast<int>(lp.c.size());
  ASSERT_EQ(PMloadLPData(model_, m, n, lp.sense, 0.0, lp.c.data(), lp.b.data(), lp.senses.data(),
                         static_cast<int>(lp.values.size()), lp.starts.data(), nullptr,
                         lp.values.data(), lp.rows.data(), lp.lower.data(), lp.upper.data()),
            0);
  int status = 0;
  // Primal simplex: it ends on the basis that shows the ray.
  ASSERT_EQ(PMoptimize(model_, 1, &status), 0);
  ASSERT_TRUE(status >= 3 && status <= 5) << status;
  int entering = -99;
  std::vector<double> dx(n, 7.0), ds(m, 7.0);
  ASSERT_EQ(PMgetExtremeRay(model_, &entering, dx.data(), ds.data()), 0);
  EXPECT_GE(entering, -m);
  EXPECT_LT(entering, n);
  std::vector<double> x(n);
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  for (int i = 0; i < m; ++i) {
    double ad = ds[i], ax = 0;
    for (int j = 0; j < n; ++j)
      for (int k = lp.starts[j]; k < lp.starts[j + 1]; ++k)
        if (lp.rows[k] == i) ad += lp.values[k] * dx[j], ax += lp.values[k] * x[j];
    EXPECT_NEAR(ad, 0.0, 1e-9) << "row " << i;
    // An active row's slack b - a x may not leave its sign.
    if (std::fabs(lp.b[i] - ax) < 1e-9) {
      if (lp.senses[i] == 'L') EXPECT_GE(ds[i], -1e-9);
      if (lp.senses[i] == 'G') EXPECT_LE(ds[i], 1e-9);
    }
  }
  double cd = 0;
  for (int j = 0; j < n; ++j) {
    cd += lp.c[j] * dx[j];
    // An unbounded direction stays within the finite bounds it touches.
    if (lp.upper[j] < kInf && x[j] >= lp.upper[j] - 1e-9) EXPECT_LE(dx[j], 1e-9) << j;
    if (lp.lower[j] > -kInf && x[j] <= lp.lower[j] + 1e-9) EXPECT_GE(dx[j], -1e-9) << j;
  }
  EXPECT_LT(lp.sense * cd, -1e-9);
}

INSTANTIATE_TEST_SUITE_P(Unbounded, RaysTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RayCase>& info) {
                           return std::string(info.param.name);
                         });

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
