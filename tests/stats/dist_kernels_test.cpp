// Special functions and the root finder under the distribution functions,
// checked against Boost.Math and textbook values.
#include <gtest/gtest.h>

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>

#include "pemlo.h"
#include "stats/dist_kernels.h"
#include "stats/dist_rooter.h"

namespace {

double lnbeta(double a, double b) { return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b); }

TEST(DistKernels, IncompleteBetaMatchesBoost) {
  struct Case { double x, p, q; };
  const Case cases[] = {{0.5, 1, 1},     {0.5, 2.5, 3.7}, {0.01, 0.5, 0.5}, {0.99, 0.5, 0.5},
                        {0.3, 20, 40},   {0.7, 200, 90},  {1e-6, 0.1, 5},   {0.999, 3, 0.2},
                        {0.25, 1e-3, 2}, {0.6, 50, 50}};
  for (const Case& c : cases) {
    double beta = lnbeta(c.p, c.q);
    int fault = -1;
    const double got = pm::betain_(&c.x, &c.p, &c.q, &beta, &fault);
    const double want = boost::math::ibeta(c.p, c.q, c.x);
    EXPECT_EQ(fault, 0);
    EXPECT_NEAR(got, want, 1e-12 * want + 1e-15) << c.x << " " << c.p << " " << c.q;
  }
}

TEST(DistKernels, IncompleteBetaFaultsReturnX) {
  double x = 1.2, p = 1, q = 1, beta = 0;
  int fault = 0;
  EXPECT_EQ(pm::betain_(&x, &p, &q, &beta, &fault), 1.2);
  EXPECT_EQ(fault, 2);
  x = 0.5;
  p = 0;
  EXPECT_EQ(pm::betain_(&x, &p, &q, &beta, &fault), 0.5);
  EXPECT_EQ(fault, 1);
}

TEST(DistKernels, InverseIncompleteBetaInvertsBoost) {
  struct Case { double alpha, p, q; };
  const Case cases[] = {{0.5, 2, 2},   {0.05, 2.5, 3.7}, {0.95, 2.5, 3.7}, {1e-6, 0.5, 0.5},
                        {0.3, 0.2, 7}, {0.999, 30, 4},   {0.7, 1, 1},      {0.01, 100, 300}};
  for (const Case& c : cases) {
    double beta = lnbeta(c.p, c.q);
    int fault = -1;
    const double got = pm::xinbta_(&c.p, &c.q, &beta, &c.alpha, &fault);
    const double want = boost::math::ibeta_inv(c.p, c.q, c.alpha);
    EXPECT_EQ(fault, 0);
    EXPECT_NEAR(got, want, 1e-9 * want) << c.alpha << " " << c.p << " " << c.q;
  }
  double p = 2, q = 2, beta = lnbeta(2, 2), alpha = 0;
  int fault = -1;
  EXPECT_EQ(pm::xinbta_(&p, &q, &beta, &alpha, &fault), 0.0);
  EXPECT_EQ(fault, 0);
  alpha = 1.5;
  pm::xinbta_(&p, &q, &beta, &alpha, &fault);
  EXPECT_EQ(fault, 2);
}

TEST(DistKernels, IncompleteGammaMatchesBoost) {
  struct Case { double x, p; };
  const Case cases[] = {{0.5, 1},    {3, 3},     {0.01, 0.1}, {50, 30},  {30, 50},
                        {200, 150},  {1e-5, 2},  {12, 0.5},   {1e4, 1e4}, {7, 6.5}};
  for (const Case& c : cases) {
    double g = std::lgamma(c.p);
    int fault = -1;
    const double got = pm::gamain_(&c.x, &c.p, &g, &fault);
    const double want = boost::math::gamma_p(c.p, c.x);
    EXPECT_EQ(fault, 0);
    // ln Gamma(p) itself carries a rounding of |g| * 2^-53 into the result.
    EXPECT_NEAR(got, want, (1e-12 + std::fabs(g) * 2.3e-16) * want + 1e-15) << c.x << " " << c.p;
  }
  double x = 0, p = 2, g = 0;
  int fault = -1;
  EXPECT_EQ(pm::gamain_(&x, &p, &g, &fault), 0.0);
  EXPECT_EQ(fault, 0);
  x = 1;
  p = 0;
  pm::gamain_(&x, &p, &g, &fault);
  EXPECT_EQ(fault, 1);
  x = -1;
  p = -1;
  pm::gamain_(&x, &p, &g, &fault);
  EXPECT_EQ(fault, 2);
}

TEST(DistKernels, NormalQuantileWithinPublishedAccuracy) {
  EXPECT_EQ(pm::PMnormsinv(0.5), 0.0);
  EXPECT_NEAR(pm::PMnormsinv(0.975), 1.959963984540054, 1e-8);
  for (double p : {1e-300, 1e-20, 1e-8, 0.001, 0.02, 0.02425, 0.1, 0.3, 0.6, 0.9, 0.97575, 0.99,
                   0.999999}) {
    const double want = -boost::math::erfc_inv(2.0 * p) * std::sqrt(2.0);
    EXPECT_NEAR(pm::PMnormsinv(p), want, 1.2e-9 * std::fabs(want)) << p;
  }
}

TEST(DistKernels, LogGammaAndFactorials) {
  for (double x : {1.0, 2.0, 0.1, 0.5, 3.3, 6.99, 7.0, 10.5, 171.0, 1e5}) {
    double got = -1;
    EXPECT_EQ(pm::PMI_calcLogGama(&got, x), 0);
    EXPECT_NEAR(got, std::lgamma(x), 5e-11 * std::max(1.0, std::fabs(std::lgamma(x)))) << x;
  }
  double lb = 0;
  pm::PMI_calcLogBetaFunction(&lb, 2.5, 3.5);
  EXPECT_NEAR(lb, std::log(boost::math::beta(2.5, 3.5)), 1e-10);
  EXPECT_EQ(pm::PMI_getFactorial(0), 1);
  EXPECT_EQ(pm::PMI_getFactorial(-3), 1);
  EXPECT_EQ(pm::PMI_getFactorial(11), 39916800);
  EXPECT_EQ(pm::PMI_getFactorial(20), 2432902008176640000LL);
  EXPECT_NEAR(pm::PMI_getLogOfFactorial(30), std::lgamma(31.0), 1e-12);
  EXPECT_EQ(pm::PMI_getLogOfFactorial(0), 0.0);
}

TEST(DistKernels, IsNumberInteger) {
  EXPECT_EQ(pm::PMI_isNumberInteger(3.0), 1);
  EXPECT_EQ(pm::PMI_isNumberInteger(2.9999999999999), 1);
  EXPECT_EQ(pm::PMI_isNumberInteger(2.5), 0);
  EXPECT_EQ(pm::PMI_isNumberInteger(-2.9999999999999), 0);
  EXPECT_EQ(pm::PMI_isNumberInteger(-4.0), 1);
}

TEST(DistKernels, RegularizedIncompleteBetaChecksArguments) {
  double r = -7;
  EXPECT_EQ(pm::PMI_calcRegIncompleteBetaFunction(&r, 0.5, 0, 1), PMERR_DIST_INVALID_PARAMS);
  EXPECT_EQ(pm::PMI_calcRegIncompleteBetaFunction(&r, 1.5, 1, 1), PMERR_DIST_INVALID_X);
  EXPECT_EQ(r, -7);
  EXPECT_EQ(pm::PMI_calcRegIncompleteBetaFunction(&r, 0.25, 1, 1), 0);
  EXPECT_NEAR(r, 0.25, 1e-11);  // ln B from the log-gamma series (about 1e-11)
}

// Drives rooter_ by hand for g over [lo, hi]; returns the number of calls.
template <typename G>
int drive(G g, double lo, double hi, double a, double b, double* root, int* first_state = nullptr) {
  double x[4] = {a, b, 0, 0}, f[4] = {}, d[4] = {};
  int s[4] = {};
  auto eval = [&](int k) {
    if (x[k] < lo || x[k] > hi) {
      s[k] = 0;
      d[k] = x[k] < lo ? x[k] - lo : x[k] - hi;
      return;
    }
    f[k] = g(x[k]);
    s[k] = f[k] > 0 ? 1 : -1;
    d[k] = f[k] > 0 ? x[k] - lo : x[k] - hi;
  };
  eval(0);
  eval(1);
  for (int calls = 1; calls <= 20000; ++calls) {
    pm::rooter_(x, f, d, s);
    if (calls == 1 && first_state) *first_state = s[3];
    if (s[3] == 0) {
      *root = x[0];
      return calls;
    }
    eval(0);
  }
  return -1;
}

TEST(DistRooter, FindsRootsFromEveryKindOfStart) {
  auto cubic = [](double x) { return x * x * x - 2.0; };  // root 2^(1/3)
  const double want = std::cbrt(2.0);
  struct Case { double lo, hi, a, b; const char* what; };
  const Case cases[] = {
      {0, 10, 0.5, 3.0, "bracketing starts"},
      {0, 10, 3.0, 4.0, "both starts above the root"},
      {0, 10, 0.1, 0.2, "both starts below the root"},
      {0, 10, 20.0, 30.0, "both starts outside the bounds"},
      {0, 10, 5.0, 30.0, "second start outside"},
      {0, 10, -4.0, 5.0, "first start outside"},
  };
  for (const Case& c : cases) {
    double root = 0;
    const int calls = drive(cubic, c.lo, c.hi, c.a, c.b, &root);
    ASSERT_GT(calls, 0) << c.what;
    EXPECT_NEAR(root, want, 1e-12) << c.what;
  }
}

TEST(DistRooter, OppositeStartsFormBracketWithRegulaFalsi) {
  double x[4] = {0.0, 2.0, 0, 0}, f[4] = {-1.0, 3.0, 0, 0}, d[4] = {0 - 10.0, 2.0, 0, 0};
  int s[4] = {-1, 1, 0, 0};
  pm::rooter_(x, f, d, s);
  EXPECT_EQ(s[3], 4);
  EXPECT_DOUBLE_EQ(x[0], 0.5);  // the line through (0, -1) and (2, 3)
}

TEST(DistRooter, SearchReportsIterationLimit) {
  // A function without a sign change never converges.
  auto never = [](double, double* g) {
    *g = 1.0;
    return 0;
  };
  double root = 0;
  EXPECT_EQ(pm::rooter_search(never, 0.0, 1.0, 0.2, 0.4, &root), PMERR_DIST_ROOTER_ITERLIM);
  auto line = [](double x, double* g) {
    *g = x - 0.3;
    return 0;
  };
  EXPECT_EQ(pm::rooter_search(line, 0.0, 1.0, 0.9, 0.95, &root), 0);
  EXPECT_NEAR(root, 0.3, 1e-14);
}

}  // namespace
