// Least-squares regression against textbook fits and the NIST StRD
// certified values of the Norris and Longley data sets.
#include <gtest/gtest.h>

#include <boost/math/distributions/fisher_f.hpp>
#include <cmath>
#include <vector>

#include "pemlo.h"
#include "stats/dense.h"

namespace {

using M = std::vector<double>;

// Digits that agree between two numbers (the StRD's log relative error).
double agreeing_digits(double got, double want) {
  if (got == want) return 16;
  return -std::log10(std::fabs(got - want) / std::fabs(want));
}

TEST(Regression, LineWithAndWithoutIntercept) {
  const M y = {1, 3, 5, 7}, x = {0, 1, 2, 3};
  M b(1), r(4), s(4);
  double b0 = 0;
  ASSERT_EQ(PMregress(4, 1, y.data(), x.data(), b.data(), &b0, r.data(), s.data()), 0);
  EXPECT_NEAR(b[0], 2.0, 1e-14);
  EXPECT_NEAR(b0, 1.0, 1e-14);
  for (double v : r) EXPECT_NEAR(v, 0.0, 1e-14);
  EXPECT_NEAR(s[0], 1.0, 1e-14);
  // Through the origin: b = sum(xy) / sum(x^2) = 34 / 14.
  ASSERT_EQ(PMregress(4, 1, y.data(), x.data(), b.data(), nullptr, r.data(), nullptr), 0);
  EXPECT_NEAR(b[0], 34.0 / 14.0, 1e-14);
  EXPECT_NEAR(r[0], 1.0, 1e-14);
}

TEST(Regression, StatisticsWithoutResidualArray) {
  const M y = {1.1, 2.9, 5.2, 6.8, 9.1}, x = {0, 1, 2, 3, 4};
  M b(1), s(4), r(5), s_with(4);
  double b0 = 0;
  ASSERT_EQ(PMregress(5, 1, y.data(), x.data(), b.data(), &b0, nullptr, s.data()), 0);
  ASSERT_EQ(PMregress(5, 1, y.data(), x.data(), b.data(), &b0, r.data(), s_with.data()), 0);
  EXPECT_EQ(s, s_with);
  // F with 1 and 3 degrees of freedom; p-value by the reference law.
  double sse = 0;
  for (double v : r) sse += v * v;
  EXPECT_NEAR(s[3], sse / 3, 1e-14);
  EXPECT_NEAR(s[2], boost::math::cdf(boost::math::complement(boost::math::fisher_f(1, 3), s[1])),
              1e-9 * s[2] + 1e-15);
}

TEST(Regression, RefusesBadShapesAndCollinearRegressors) {
  M b(3), r(2);
  double b0 = 0;
  EXPECT_EQ(PMregress(2, 2, M{1, 2}.data(), M{1, 2, 3, 5}.data(), b.data(), &b0, r.data(), nullptr),
            PMERR_ERROR_IN_INPUT);  // 3 unknowns, 2 observations
  // The second regressor is twice the first: no unique solution.
  const M y = {1, 2, 4, 3, 5}, x = {1, 2, 2, 4, 3, 6, 4, 8, 5, 10};
  b.assign(3, 7.0);
  EXPECT_EQ(PMregress(5, 2, y.data(), x.data(), b.data(), &b0, nullptr, nullptr), pm::kErrSingularMatrix);
  EXPECT_EQ(b, M(3, 7.0));
  // A regressor equal to the intercept column.
  const M ones = {1, 1, 1, 1, 1};
  EXPECT_EQ(PMregress(5, 1, y.data(), ones.data(), b.data(), &b0, nullptr, nullptr), pm::kErrSingularMatrix);
  // Without the intercept the same data fit.
  EXPECT_EQ(PMregress(5, 1, y.data(), ones.data(), b.data(), nullptr, nullptr, nullptr), 0);
  EXPECT_NEAR(b[0], 3.0, 1e-14);
}

// NIST StRD "Norris" (lower difficulty): y on x, 36 observations.
TEST(Regression, NistNorris) {
  const double data[36][2] = {
      {0.1, 0.2},     {338.8, 337.4}, {118.1, 118.2}, {888.0, 884.6}, {9.2, 10.1},
      {228.1, 226.5}, {668.5, 666.3}, {998.5, 996.3}, {449.1, 448.6}, {778.9, 777.0},
      {559.2, 558.2}, {0.3, 0.4},     {0.1, 0.6},     {778.1, 775.5}, {668.8, 666.9},
      {339.3, 338.0}, {448.9, 447.5}, {10.8, 11.6},   {557.7, 556.0}, {228.3, 228.1},
      {998.0, 995.8}, {888.8, 887.6}, {119.6, 120.2}, {0.3, 0.3},     {0.6, 0.3},
      {557.6, 556.8}, {339.3, 339.1}, {888.0, 887.2}, {998.5, 999.0}, {778.9, 779.0},
      {10.2, 11.1},   {117.6, 118.3}, {228.9, 229.2}, {668.4, 669.1}, {449.2, 448.9},
      {0.2, 0.5}};
  M y, x;
  for (const auto& row : data) {
    y.push_back(row[0]);
    x.push_back(row[1]);
  }
  M b(1), s(4);
  double b0 = 0;
  ASSERT_EQ(PMregress(36, 1, y.data(), x.data(), b.data(), &b0, nullptr, s.data()), 0);
  EXPECT_GE(agreeing_digits(b0, -0.262323073774029), 12);
  EXPECT_GE(agreeing_digits(b[0], 1.00211681802045), 14);
  EXPECT_GE(agreeing_digits(s[0], 0.999993745883712), 14);
  EXPECT_GE(agreeing_digits(std::sqrt(s[3]), 0.884796396144373), 12);
  EXPECT_GE(agreeing_digits(s[1], 5436385.54079785), 10);
}

// NIST StRD "Longley" (higher difficulty): employment on six regressors.
TEST(Regression, NistLongley) {
  const double data[16][7] = {
      {60323, 83.0, 234289, 2356, 1590, 107608, 1947},  {61122, 88.5, 259426, 2325, 1456, 108632, 1948},
      {60171, 88.2, 258054, 3682, 1616, 109773, 1949},  {61187, 89.5, 284599, 3351, 1650, 110929, 1950},
      {63221, 96.2, 328975, 2099, 3099, 112075, 1951},  {63639, 98.1, 346999, 1932, 3594, 113270, 1952},
      {64989, 99.0, 365385, 1870, 3547, 115094, 1953},  {63761, 100.0, 363112, 3578, 3350, 116219, 1954},
      {66019, 101.2, 397469, 2904, 3048, 117388, 1955}, {67857, 104.6, 419180, 2822, 2857, 118734, 1956},
      {68169, 108.4, 442769, 2936, 2798, 120445, 1957}, {66513, 110.8, 444546, 4681, 2637, 121950, 1958},
      {68655, 112.6, 482704, 3813, 2552, 123366, 1959}, {69564, 114.2, 502601, 3931, 2514, 125368, 1960},
      {69331, 115.7, 518173, 4806, 2572, 127852, 1961}, {70551, 116.9, 554894, 4007, 2827, 130081, 1962}};
  M y, x;
  for (const auto& row : data) {
    y.push_back(row[0]);
    x.insert(x.end(), row + 1, row + 7);
  }
  M b(6), s(4);
  double b0 = 0;
  ASSERT_EQ(PMregress(16, 6, y.data(), x.data(), b.data(), &b0, nullptr, s.data()), 0);
  const double certified[6] = {15.0618722713733, -0.358191792925910E-01, -2.02022980381683,
                               -1.03322686717359, -0.511041056535807E-01, 1829.15146461355};
  EXPECT_GE(agreeing_digits(b0, -3482258.63459582), 10) << b0;
  for (int j = 0; j < 6; ++j) EXPECT_GE(agreeing_digits(b[j], certified[j]), 10) << j << " " << b[j];
  EXPECT_GE(agreeing_digits(s[0], 0.995479004577296), 13);
  EXPECT_GE(agreeing_digits(std::sqrt(s[3]), 304.854073561965), 11);
}

}  // namespace
