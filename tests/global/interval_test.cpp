// Interval routines and real kernels at their stated points: outward
// rounding, the quotient's case table, the elementary enclosures against
// sampled values, powers, sign and integer parts, and the kernels' special
// points (power, floor, rounding to digits, log-gamma against Boost.Math).
#include <gtest/gtest.h>

#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "global/calc_kernels.h"
#include "global/interval.h"
#include "nlp/store/instr_store.h"

namespace {

using namespace pm;

struct Box {
  double lo, hi;
};

Box one(void (*f)(double*, double*, double, double), double a, double b) {
  Box r;
  f(&r.lo, &r.hi, a, b);
  return r;
}

Box two(void (*f)(double*, double*, double, double, double, double), Box x, Box y) {
  Box r;
  f(&r.lo, &r.hi, x.lo, x.hi, y.lo, y.hi);
  return r;
}

TEST(IntervalCore, OutwardRoundingSnapsClampsAndNeverCrossesZero) {
  EXPECT_EQ(OutwardLow(3 + 1e-14), 3);
  EXPECT_EQ(OutwardHigh(3 + 1e-14), 3);
  EXPECT_EQ(OutwardHigh(1e-20), 0);
  EXPECT_EQ(OutwardLow(2e300), 1e300);
  EXPECT_EQ(OutwardHigh(-2e300), -1e300);
  EXPECT_EQ(OutwardLow(1.1), std::fma(1.1, 0.9999999999999996, -2.2250738585072014e-308));
  EXPECT_EQ(OutwardHigh(2.2), std::fma(2.2, 1.0000000000000004, 2.2250738585072014e-308));
  EXPECT_LT(OutwardLow(0.3), 0.3);
  EXPECT_GT(OutwardHigh(-0.3), -0.3);
  EXPECT_LE(OutwardHigh(-1e-300), 0);
  Box s = two(IntervalPlus, {1, 2}, {3, 4});
  EXPECT_EQ(s.lo, 4);
  EXPECT_EQ(s.hi, 6);
  s = two(IntervalMultiply, {1e200, 1e200}, {1e200, 1e200});
  EXPECT_EQ(s.lo, 1e300);
  EXPECT_EQ(s.hi, 1e300);
}

TEST(IntervalCore, QuotientFollowsItsCaseTable) {
  struct Case {
    Box x, y, want;
  };
  const double inf = 1e300;
  const Case cases[] = {
      {{-2, -1}, {0, 4}, {-inf, OutwardHigh(-0.25)}},
      {{-2, -1}, {0, 1e30}, {-inf, 0}},
      {{-2, -1}, {-4, 0}, {OutwardLow(0.25), inf}},
      {{1, 2}, {0, 4}, {-inf, inf}},
      {{1, 2}, {-1, 1}, {-inf, inf}},
      {{0, 0}, {0, 0}, {-inf, inf}},
      {{1, 2}, {4, 8}, {OutwardLow(0.125), OutwardHigh(0.5)}},
      {{-3, 6}, {-2, -1}, {-6, 3}},
  };
  for (const Case& c : cases) {
    const Box r = two(IntervalDivide, c.x, c.y);
    EXPECT_EQ(r.lo, c.want.lo);
    EXPECT_EQ(r.hi, c.want.hi);
  }
  double lo = 7, hi = 7;
  EXPECT_EQ(IntervalIntersect(&lo, &hi, 0, 1, 1.001, 2), 3);
  EXPECT_EQ(lo, 7);
  EXPECT_EQ(IntervalIntersect(&lo, &hi, 0, 1, 1 + 5e-11, 2), 0);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 1);
  Box sum;
  IntervalSum(nullptr, nullptr, 0, &sum.lo, &sum.hi);
  EXPECT_EQ(sum.lo, 0);
  EXPECT_EQ(sum.hi, 0);
}

// Enclosures of the elementary routines hold the function at points of the box.
TEST(IntervalElementary, EnclosuresHoldSampledValues) {
  struct Case {
    std::string name;
    void (*interval)(double*, double*, double, double);
    std::function<double(double)> f;
    Box x;
  };
  auto sqrt_box = [](double* l, double* h, double a, double b) { IntervalSqrt(l, h, a, b); };
  auto ln_box = [](double* l, double* h, double a, double b) { IntervalLn(l, h, a, b); };
  auto lnx_box = [](double* l, double* h, double a, double b) { IntervalLnx(l, h, a, b); };
  auto lgm_box = [](double* l, double* h, double a, double b) { IntervalLgm(l, h, a, b); };
  const std::vector<Case> cases = {
      {"SinAcrossAMaximum", IntervalSin, [](double v) { return std::sin(v); }, {1, 2}},
      {"SinAcrossAMinimum", IntervalSin, [](double v) { return std::sin(v); }, {4, 5}},
      {"SinNegative", IntervalSin, [](double v) { return std::sin(v); }, {-7, -5}},
      {"Cos", IntervalCos, [](double v) { return std::cos(v); }, {-4, 1}},
      {"Tan", IntervalTan, [](double v) { return std::tan(v); }, {-1, 1}},
      {"Cosh", IntervalCosh, [](double v) { return std::cosh(v); }, {-2, 1}},
      {"Acos", IntervalACos, [](double v) { return std::acos(v); }, {-0.5, 0.9}},
      {"Sqrt", sqrt_box, [](double v) { return std::sqrt(v); }, {0, 5}},
      {"Ln", ln_box, [](double v) { return std::log(v); }, {0.1, 7}},
      {"Lnx", lnx_box, [](double v) { return v * std::log(v); }, {0.05, 2}},
      {"Sqr", IntervalSqr, [](double v) { return v * v; }, {-3, 2}},
      {"Abs", IntervalAbs, [](double v) { return std::fabs(v); }, {-3, 2}},
      {"Lgm", lgm_box, [](double v) { return boost::math::lgamma(v); }, {0.5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box r;
    c.interval(&r.lo, &r.hi, c.x.lo, c.x.hi);
    for (int k = 0; k <= 200; ++k) {
      const double v = c.f(c.x.lo + (c.x.hi - c.x.lo) * k / 200.0);
      EXPECT_GE(v, r.lo);
      EXPECT_LE(v, r.hi);
    }
  }
  EXPECT_EQ(one(IntervalSin, 0, 7).lo, -1);
  EXPECT_EQ(one(IntervalTan, 1, 2).lo, -1e30);
  Box l;
  IntervalLn(&l.lo, &l.hi, -2, -1);
  EXPECT_EQ(l.lo, -1e300);
  EXPECT_EQ(l.hi, 1e300);
}

TEST(IntervalElementary, PowersSignsAndIntegerParts) {
  struct Case {
    Box x, y, want;
  };
  const Case powers[] = {
      {{-2, 3}, {2, 2}, {0, 9}},
      {{2, 2}, {3, 3}, {8, 8}},
      {{-4, -1}, {0.5, 0.5}, {1e300, -1e300}},
  };
  for (const Case& c : powers) {
    Box r;
    IntervalPower(&r.lo, &r.hi, c.x.lo, c.x.hi, c.y.lo, c.y.hi);
    EXPECT_EQ(r.lo, c.want.lo);
    EXPECT_EQ(r.hi, c.want.hi);
  }
  // [0, 4]^-1: 0.25 rounded down (twice: the reciprocal, then the product), 1e300
  Box reciprocal;
  IntervalPower(&reciprocal.lo, &reciprocal.hi, 0, 4, -1, -1);
  EXPECT_LT(reciprocal.lo, 0.25);
  EXPECT_GT(reciprocal.lo, 0.25 - 1e-15);
  EXPECT_EQ(reciprocal.hi, 1e300);
  Box cube_root;
  IntervalPower(&cube_root.lo, &cube_root.hi, -8, -1, 1.0 / 3, 1.0 / 3);
  EXPECT_NEAR(cube_root.lo, -2, 1e-12);
  EXPECT_NEAR(cube_root.hi, -1, 1e-12);
  EXPECT_EQ(RPowerXN(1, 2, 3), 8);
  const Box sign_cases[][2] = {{{0, 0}, {0, 0}}, {{-1e-17, 1e-17}, {-1, 1}}, {{-2, 0}, {-1, 0}}, {{0.5, 3}, {1, 1}}};
  for (const auto& c : sign_cases) {
    const Box r = one(IntervalSign, c[0].lo, c[0].hi);
    EXPECT_EQ(r.lo, c[1].lo);
    EXPECT_EQ(r.hi, c[1].hi);
  }
  Box r = one(IntervalInt, -2.5, 2.5);
  EXPECT_EQ(r.lo, -3);
  EXPECT_EQ(r.hi, 2);
  r = one(IntervalInt, -2, -2);  // a negative integer stays itself
  EXPECT_EQ(r.lo, -2);
  r = one(IntervalFloor, -2.5, 2.5);
  EXPECT_EQ(r.lo, -2);
  EXPECT_EQ(r.hi, 2);
  r = two(IntervalMod, {5, 5}, {3, 3});
  EXPECT_EQ(r.lo, 2);
  EXPECT_EQ(r.hi, 2);
}

TEST(RealKernels, SpecialPoints) {
  SpecialConstants sp;
  double v = 0, total = 0, db = 0, de = 0;
  EXPECT_EQ(CalcPower(1, sp, &v, nullptr, nullptr, nullptr, 0, 0, 0, 0), kKernelDomainError);
  EXPECT_EQ(CalcPower(1, sp, &v, nullptr, nullptr, nullptr, 0, 0.5, 0, 0), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(CalcPower(1, sp, &v, nullptr, nullptr, nullptr, -8, 1.0 / 3, 0, 0), kKernelDomainError);
  EXPECT_EQ(CalcPower(2, sp, &v, &total, &db, &de, -2, 3, 1, 0), 0);
  EXPECT_EQ(v, -8);
  EXPECT_EQ(de, 0);
  EXPECT_EQ(CalcPower(1, sp, &v, nullptr, nullptr, nullptr, 0.5, -2000, 0, 0), kKernelDomainError);
  EXPECT_EQ(v, 1.7976931348623157e308);
  EXPECT_EQ(CalcPower(1, sp, &v, nullptr, nullptr, nullptr, 0.5, 2000, 0, 0), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(CalcPower(0, sp, &v, nullptr, nullptr, nullptr, 2, 2000, 0, 0), kKernelDomainError);
  const double floors[][2] = {{2.99999999999999, 3}, {-2.5, -2}, {-2.99999999999999, -3}};
  for (const auto& c : floors) {
    CalcFloor(&c[0], &v, nullptr);
    EXPECT_EQ(v, c[1]);
  }
  struct Round {
    int (*kernel)(double*, double, double);
    double x, digits, want;
  };
  for (const Round& c : {Round{CalcRound, 2.5, 0, 3}, Round{CalcRound, -2.5, 0, -3},
                         Round{CalcRound, 1234.5, -2, 1200}, Round{CalcRound, 0.125, 2, 0.13},
                         Round{CalcRoundUp, 1.0000001, 0, 2}, Round{CalcRoundDown, -1.99, 1, -1.9}}) {
    c.kernel(&v, c.x, c.digits);
    EXPECT_DOUBLE_EQ(v, c.want);
  }
  double seed = 0;
  CalcRand(1, &seed, &v);
  EXPECT_EQ(v, 21309.0 * 34865.0 * 4.656612873077393e-10);
  for (double x : {1.0, 2.0}) {
    CalcLogGama(1, x, 1, &v, nullptr);
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(CalcLogGama(1, 1e-9, 1, &v, nullptr), kKernelDomainError);
  EXPECT_EQ(v, 16.63555);
  for (double x : {0.3, 1.7, 5.5, 20.0, 1e5}) {
    double d = 0;
    CalcLogGama(2, x, 1, &v, &d);
    EXPECT_NEAR(v, boost::math::lgamma(x), 1e-9 * std::max(1.0, std::fabs(v)));
    EXPECT_NEAR(d, boost::math::digamma(x), 1e-9 * std::max(1.0, std::fabs(d)));
  }
  double inv = 0;
  CalcNormInv(1, 0.975, 0, 1, 0, 0, 0, &inv, nullptr);
  EXPECT_NEAR(inv, 1.95996399862641, 1e-12);
  EXPECT_EQ(CalcCensor(5, 3, 1), 1);
  EXPECT_EQ(CalcCensor(0, 3, 1), 3);
  EXPECT_EQ(CalcLMTD(0, 5), 0);
  EXPECT_EQ(CalcRLMTD(0, 5), 1e30);
}

}  // namespace
