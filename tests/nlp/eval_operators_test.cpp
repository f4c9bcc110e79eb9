// Operators of the interpreter, one table row per member: the value against
// a closed form or Boost.Math, every operand's partial against central
// differences (or the operator's stated surrogate), and the enclosure over a
// box against the values at 200 points sampled in it.
#include <gtest/gtest.h>

#include <boost/math/distributions.hpp>
#include <boost/math/special_functions/erf.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "eval_fixture.h"

namespace {

using evaltest::cat;
using evaltest::num;
using evaltest::Row;
using evaltest::var;
using X = std::vector<double>;
namespace bm = boost::math;

Row op(int code) { return {code}; }
Row counted(int code, int n) { return {code, n}; }

// Numbers of the model by index.
const std::vector<double> kNumbers = {2, 3, 0.5, 10, 0.1, 110, 121, 1, 4, 5, 6, 7, 9, 30, 50, 51, 70};

enum Check { kSmooth = 1, kNoPartial = 0 };

struct Case {
  std::string name;
  Row row;
  X x;                                     // the point
  std::function<double(const X&)> truth;   // the value there
  int partials;                            // kSmooth: partials against differences
  X lo, hi;                                // the box of the enclosure check (empty: none)
  double tol = 1e-12;                      // relative tolerance of the value
  double partial_tol = 1e-6;               // of the partials (forward differences: looser)
};

double rel_err(double a, double b) { return std::fabs(a - b) / std::max(1.0, std::fabs(b)); }

std::vector<Case> cases() {
  using std::numbers::pi;
  const Row x0 = var(0), x1 = var(1), x2 = var(2);
  auto un = [&](int code) { return cat({x0, op(code)}); };
  auto bin = [&](int code) { return cat({x0, x1, op(code)}); };
  return {
      // arithmetic
      {"Plus", bin(EP_PLUS), {1.5, -2.25}, [](const X& x) { return x[0] + x[1]; }, kSmooth, {-1, 2}, {3, 5}},
      {"Minus", bin(EP_MINUS), {1.5, -2.25}, [](const X& x) { return x[0] - x[1]; }, kSmooth, {-1, 2}, {3, 5}},
      {"Multiply", bin(EP_MULTIPLY), {1.5, -2.25}, [](const X& x) { return x[0] * x[1]; }, kSmooth, {-1, -2}, {3, 5}},
      {"Divide", bin(EP_DIVIDE), {1.5, -2.25}, [](const X& x) { return x[0] / x[1]; }, kSmooth, {-1, 2}, {3, 5}},
      {"DivideByZeroFloors", bin(EP_DIVIDE), {1, 0}, [](const X&) { return 1e10; }, kNoPartial},
      {"Power", bin(EP_POWER), {1.7, 2.3}, [](const X& x) { return std::pow(x[0], x[1]); }, kSmooth, {0.5, 1}, {3, 2.5}},
      {"PowerNegativeInteger", bin(EP_POWER), {-2, 3}, [](const X&) { return -8.0; }, kNoPartial, {-3, 3}, {-1, 3}},
      {"PowerOfTwoRanges", cat({x0, num(0), op(EP_POWER)}), {-1.5}, [](const X& x) { return x[0] * x[0]; }, kSmooth, {-2}, {3}},
      // elementary
      {"Sqrt", un(EP_SQRT), {2.5}, [](const X& x) { return std::sqrt(x[0]); }, kSmooth, {0.25}, {9}},
      {"Log", un(EP_LOG), {2.5}, [](const X& x) { return std::log10(x[0]); }, kSmooth, {0.5}, {100}},
      {"Ln", un(EP_LN), {2.5}, [](const X& x) { return std::log(x[0]); }, kSmooth, {0.5}, {100}},
      {"Sin", un(EP_SIN), {0.7}, [](const X& x) { return std::sin(x[0]); }, kSmooth, {-1, 0}, {5, 0}},
      {"Cos", un(EP_COS), {0.7}, [](const X& x) { return std::cos(x[0]); }, kSmooth, {-4}, {2}},
      {"Tan", un(EP_TAN), {0.7}, [](const X& x) { return std::tan(x[0]); }, kSmooth, {-1.2}, {1.3}},
      {"Atan", un(EP_ATAN), {0.7}, [](const X& x) { return std::atan(x[0]); }, kSmooth, {-3}, {8}},
      {"Asin", un(EP_ASIN), {0.3}, [](const X& x) { return std::asin(x[0]); }, kSmooth, {-0.9}, {0.95}},
      {"Acos", un(EP_ACOS), {0.3}, [](const X& x) { return std::acos(x[0]); }, kSmooth, {-0.9}, {0.95}},
      {"Exp", un(EP_EXP), {0.7}, [](const X& x) { return std::exp(x[0]); }, kSmooth, {-3}, {4}},
      {"Abs", un(EP_ABS), {-0.7}, [](const X& x) { return std::fabs(x[0]); }, kSmooth, {-3}, {2}},
      {"Percent", un(EP_PERCENT), {70}, [](const X& x) { return x[0] / 100; }, kSmooth, {-3}, {2}},
      {"Negate", un(EP_NEGATE), {0.7}, [](const X& x) { return -x[0]; }, kSmooth, {-3}, {2}},
      {"Lgm", un(EP_LGM), {3.7}, [](const X& x) { return boost::math::lgamma(x[0]); }, kSmooth, {0.5}, {6}, 1e-9},
      {"LgmNearOne", un(EP_LGM), {1.0005}, [](const X& x) { return boost::math::lgamma(x[0]); }, kSmooth, {}, {}, 1e-9},
      {"Atan2", bin(EP_ATAN2), {-1.5, 0.5}, [](const X& x) { return std::atan2(x[1], x[0]); }, kSmooth, {1, -1}, {2, 3}},
      {"Floor", un(EP_FLOOR), {-2.7}, [](const X&) { return -2.0; }, kNoPartial, {-3}, {4}},
      {"Sign", un(EP_SIGN), {-2.7}, [](const X&) { return -1.0; }, kNoPartial, {-3}, {4}},
      // further elementary
      {"Sqr", un(EP_SQR), {-1.3}, [](const X& x) { return x[0] * x[0]; }, kSmooth, {-2}, {1}},
      {"Sinh", un(EP_SINH), {0.8}, [](const X& x) { return std::sinh(x[0]); }, kSmooth, {-2}, {3}},
      {"Cosh", un(EP_COSH), {0.8}, [](const X& x) { return std::cosh(x[0]); }, kSmooth, {-2}, {3}},
      {"Tanh", un(EP_TANH), {0.8}, [](const X& x) { return std::tanh(x[0]); }, kSmooth, {-2}, {3}},
      {"Asinh", un(EP_ASINH), {0.8}, [](const X& x) { return std::asinh(x[0]); }, kSmooth, {-2}, {3}},
      {"Acosh", un(EP_ACOSH), {1.8}, [](const X& x) { return std::acosh(x[0]); }, kSmooth, {1.5}, {3}},
      {"Atanh", un(EP_ATANH), {0.3}, [](const X& x) { return std::atanh(x[0]); }, kSmooth, {-0.5}, {0.9}},
      {"Logb", bin(EP_LOGB), {8, 2}, [](const X& x) { return std::log(x[0]) / std::log(x[1]); }, kSmooth, {2, 3}, {9, 5}},
      {"Lnx", un(EP_LNX), {0.2}, [](const X& x) { return x[0] * std::log(x[0]); }, kSmooth, {0.1}, {2}},
      {"Logx", un(EP_LOGX), {0.2}, [](const X& x) { return x[0] * std::log10(x[0]); }, kSmooth, {0.1}, {2}},
      {"Int", un(EP_INT), {-2.5}, [](const X&) { return -3.0; }, kNoPartial, {-3.5}, {2.5}},
      {"IntOfNegativeInteger", un(EP_INT), {-2}, [](const X&) { return -2.0; }, kNoPartial},
      {"Erf", un(EP_ERF), {0.6}, [](const X& x) { return boost::math::erf(x[0]); }, kSmooth, {-1}, {2}, 1e-15},
      {"Logit", un(EP_LOGIT), {0.3}, [](const X& x) { return std::log(x[0] / (1 - x[0])); }, kSmooth, {0.1}, {0.9}},
      {"Radians", un(EP_RADIANS), {180}, [](const X&) { return pi; }, kSmooth, {0}, {90}},
      {"Degrees", un(EP_DEGREES), {pi}, [](const X&) { return 180.0; }, kSmooth, {0}, {1}},
      {"Round", cat({x0, num(0), op(EP_ROUND)}), {2.345}, [](const X&) { return 2.35; }, kNoPartial, {2.3}, {2.4}},
      {"RoundUp", cat({x0, num(0), op(EP_ROUNDUP)}), {2.341}, [](const X&) { return 2.35; }, kNoPartial, {2.3}, {2.4}},
      {"RoundDown", cat({x0, num(0), op(EP_ROUNDDOWN)}), {-1.99}, [](const X&) { return -1.99; }, kNoPartial},
      {"Trunc", cat({x0, num(0), op(EP_TRUNC)}), {2.349}, [](const X&) { return 2.34; }, kNoPartial},
      {"Lmtd", bin(EP_LMTD), {30, 10}, [](const X& x) { return (x[0] - x[1]) / std::log(x[0] / x[1]); }, kSmooth},
      {"Rlmtd", bin(EP_RLMTD), {30, 10}, [](const X& x) { return std::log(x[0] / x[1]) / (x[0] - x[1]); }, kSmooth},
      {"SignPower", bin(EP_SIGNPOWER), {-1.7, 2.5}, [](const X& x) { return -std::pow(1.7, x[1]); }, kSmooth, {-2, 2}, {1, 3}},
      // conditional
      {"IfTrue", cat({x2, x0, x1, op(EP_IF)}), {5, 7, 1}, [](const X&) { return 5.0; }, kNoPartial, {1, 2, 1}, {3, 4, 1}},
      {"IfFalse", cat({x2, x0, x1, op(EP_IF)}), {5, 7, 0}, [](const X&) { return 7.0; }, kNoPartial, {1, 2, -1}, {3, 4, 1}},
      {"IfNegativeCondition", cat({x2, x0, x1, op(EP_IF)}), {5, 7, -0.5}, [](const X&) { return 5.0; }, kNoPartial},
      // aggregates
      {"Sum", cat({x0, x1, x2, counted(EP_SUM, 3)}), {1, -2, 4.5}, [](const X& x) { return x[0] + x[1] + x[2]; }, kSmooth, {-1, 0, 1}, {1, 2, 3}},
      {"Avg", cat({x0, x1, x2, counted(EP_AVG, 3)}), {1, -2, 4.5}, [](const X& x) { return (x[0] + x[1] + x[2]) / 3; }, kSmooth, {-1, 0, 1}, {1, 2, 3}},
      {"Min", cat({x0, x1, x2, counted(EP_MIN, 3)}), {1, -2, 4.5}, [](const X&) { return -2.0; }, kSmooth, {-1, 0, 1}, {1, 2, 3}},
      {"Max", cat({x0, x1, x2, counted(EP_MAX, 3)}), {1, -2, 4.5}, [](const X&) { return 4.5; }, kSmooth, {-1, 0, 1}, {1, 2, 3}},
      {"Npv", cat({x0, x1, x2, counted(EP_NPV, 3)}), {0.1, 110, 121}, [](const X&) { return 200.0; }, kSmooth},
      {"Stdev", cat({x0, x1, x2, counted(EP_STDEV, 3)}), {1, -2, 4.5},
       [](const X& x) {
         const double m = (x[0] + x[1] + x[2]) / 3;
         return std::sqrt(((x[0] - m) * (x[0] - m) + (x[1] - m) * (x[1] - m) + (x[2] - m) * (x[2] - m)) / 2);
       },
       kSmooth, {-1, 0, 1}, {1, 2, 3}},
      {"StdevOfOne", cat({x0, counted(EP_STDEV, 1)}), {3}, [](const X&) { return 0.0; }, kNoPartial},
      {"LogSumExp", cat({x0, x1, counted(EP_LOGSUMEXP, 2)}), {1, -2}, [](const X& x) { return std::log(std::exp(x[0]) + std::exp(x[1])); }, kSmooth, {-1, 0}, {1, 2}},
      {"LogSumAExp", cat({x0, x1, x2, var(3), counted(EP_LOGSUMAEXP, 2)}), {2, 3, 0.5, -1},
       [](const X& x) { return std::log(x[0] * std::exp(x[2]) + x[1] * std::exp(x[3])); }, kSmooth, {1, 1, -1, -1}, {2, 3, 1, 1}},
      // vector operators
      {"SumProd", cat({x0, x1, x2, {EP_VPUSH_NUM, 3, 8, 9, 10}, {EP_SUMPROD, 3, 2}}), {1, 2, 3}, [](const X&) { return 32.0; }, kSmooth, {-1, 0, 1}, {1, 2, 3}},
      {"SumIf", cat({x0, {EP_VPUSH_NUM, 3, 7, 0, 0}, {EP_VPUSH_VAR, 3, 1, 2, 3}, {EP_SUMIF, 3}}), {2, 10, 20, 30}, [](const X&) { return 50.0; }, kNoPartial},
      {"VlookupExact", cat({x0, {EP_VPUSH_NUM, 6, 1, 9, 9, 13, 14, 15}, {EP_VLOOKUP, 3, 0}}), {5}, [](const X&) { return 50.0; }, kNoPartial},
      {"VlookupBelowRange", cat({x0, {EP_VPUSH_NUM, 6, 1, 9, 11, 13, 14, 16}, {EP_VLOOKUP, 3, 1}}), {4}, [](const X&) { return 30.0; }, kNoPartial},
      {"VlookupAboveRange", cat({x0, {EP_VPUSH_NUM, 6, 1, 9, 11, 13, 14, 16}, {EP_VLOOKUP, 3, 1}}), {9}, [](const X&) { return 70.0; }, kNoPartial},
      {"VlookupSelectsAVariable", cat({x0, {EP_VPUSH_NUM, 2, 1, 9}, x1, x2, {EP_VLOOKUP, 2, 1}}), {4, 2.5, -1}, [](const X& x) { return x[1]; }, kSmooth},
      {"Vmult", cat({x0, x1, x2, {EP_VMULT, 3}}), {1.5, -2, 0.5}, [](const X& x) { return x[0] * x[1] * x[2]; }, kSmooth, {-1, 0, 1}, {1, 2, 3}},
      {"Vand", cat({{EP_VPUSH_NUM, 3, 7, 7, -8}, {EP_VAND, 3}}), {}, [](const X&) { return 0.0; }, kNoPartial},
      {"Vor", cat({{EP_VPUSH_NUM, 3, -8, 7, -8}, {EP_VOR, 3}}), {}, [](const X&) { return 1.0; }, kNoPartial},
      // special functions
      {"Polynomial", cat({x0, {EP_VPUSH_NUM, 3, 7, -8, 1}, {EP_POLYNOMIAL, 2}}), {2}, [](const X&) { return 13.0; }, kSmooth, {-1}, {2}},
      {"XExpNAX", bin(EP_XEXPNAX), {1.5, 0.7}, [](const X& x) { return x[1] * std::exp(-x[0] / x[1]); }, kSmooth},
      {"LmtdBySpecialRules", bin(EP_LMTD), {3, 7}, [](const X& x) { return (x[0] - x[1]) / std::log(x[0] / x[1]); }, kSmooth},
      {"PowerUtility", bin(EP_POWERUTILITY), {1.5, 0.3}, [](const X& x) { return (std::pow(x[0], 1 - x[1]) - 1) / (1 - x[1]); }, kSmooth},
      {"XPowDivAB", cat({x0, x1, x2, op(EP_XPOWDIVAB)}), {1.2, 0.6, 3}, [](const X& x) { return std::pow(x[0], x[1]) / (x[2] - x[0]); }, kSmooth},
      {"LogABExpX", cat({x0, x1, x2, op(EP_LOGABEXPX)}), {0.4, 2, 3}, [](const X& x) { return std::log(x[1] + x[2] * std::exp(x[0])); }, kSmooth, {-1, 1, 1}, {1, 2, 3}},
      {"Censor", cat({x0, x1, x2, op(EP_CENSOR)}), {2, 0, 3}, [](const X&) { return 2.0; }, kSmooth, {-1, 0, 1}, {4, 2, 3}},
      {"CensorAbove", cat({x0, x1, x2, op(EP_CENSOR)}), {5, 0, 3}, [](const X&) { return 3.0; }, kSmooth},
      {"ExpModDiv", un(EP_EXPMODIV), {0.7}, [](const X& x) { return std::expm1(x[0]) / x[0]; }, kSmooth, {-2}, {3}, 1e-14},
      {"ExpModDivAtZero", un(EP_EXPMODIV), {0}, [](const X&) { return 1.0; }, kNoPartial},
      // distributions, financial factors
      {"Psn", un(EP_PSN), {0.3}, [](const X& x) { return bm::cdf(bm::normal(), x[0]); }, kSmooth, {}, {}, 1e-14},
      {"Psl", un(EP_PSL), {0.3}, [](const X& x) { return bm::pdf(bm::normal(), x[0]) - x[0] * bm::cdf(bm::complement(bm::normal(), x[0])); }, kSmooth, {}, {}, 1e-14},
      {"NormDens", un(EP_NORMDENS), {0.3}, [](const X& x) { return bm::pdf(bm::normal(), x[0]); }, kSmooth, {}, {}, 1e-14},
      {"NormSInv", un(EP_NORMSINV), {0.975}, [](const X&) { return 1.95996399862641; }, kSmooth, {}, {}, 1e-13},
      {"LogPhi", un(1096), {0.3}, [](const X& x) { return std::log(bm::cdf(bm::normal(), x[0])); }, kSmooth, {}, {}, 1e-14},
      {"LogOneMinusPhi", un(1097), {0.3}, [](const X& x) { return std::log(bm::cdf(bm::complement(bm::normal(), x[0]))); }, kSmooth, {}, {}, 1e-14},
      {"Fpa", bin(EP_FPA), {0.1, 2}, [](const X&) { return (1 - std::pow(1.1, -2)) / 0.1; }, kSmooth},
      {"FpaAtZeroRate", cat({num(-8), num(9), op(EP_FPA)}), {}, [](const X&) { return 5.0; }, kNoPartial},
      {"Fpl", bin(EP_FPL), {0.1, 3}, [](const X& x) { return std::pow(1 + x[0], -x[1]); }, kSmooth},
      {"Nrm", cat({x0, x1, x2, op(EP_NRM)}), {0, 1, 0}, [](const X&) { return 0.5; }, kSmooth, {}, {}, 1e-14},
      {"NrmOffCentre", cat({x0, x1, x2, op(EP_NRM)}), {1.5, 2, 0.7}, [](const X& x) { return bm::cdf(bm::normal(x[0], x[1]), x[2]); }, kSmooth, {}, {}, 1e-13, 1e-3},
      {"Pbn", cat({num(2), num(3), x0, op(EP_PBN)}), {3}, [](const X&) { return 0.171875; }, kNoPartial, {}, {}, 1e-13},
      {"Pbno", cat({num(3), num(2), x0, op(EP_PBNO)}), {3}, [](const X&) { return 0.171875; }, kNoPartial, {}, {}, 1e-13},
      {"TrianInv", cat({num(-8), num(0), num(7), num(2), op(EP_TRIANINV)}), {}, [](const X&) { return 1.0; }, kNoPartial, {}, {}, 1e-13},
      {"TriaInv", cat({num(2), num(-8), num(7), num(0), op(EP_TRIAINV)}), {}, [](const X&) { return 1.0; }, kNoPartial, {}, {}, 1e-13},
      {"ExpoInv", cat({x0, x1, op(EP_EXPOINV)}), {0.5, 3}, [](const X& x) { return -x[1] * std::log(1 - x[0]); }, kSmooth, {}, {}, 1e-13},
      {"StudentsT", cat({x0, x1, op(EP_PTD)}), {5, 0.8}, [](const X& x) { return bm::cdf(bm::students_t(x[0]), x[1]); }, kSmooth, {}, {}, 1e-10, 1e-3},
      {"ChiSquareDensity", cat({x0, x1, op(EP_CXDENS)}), {4, 2.5}, [](const X& x) { return bm::pdf(bm::chi_squared(x[0]), x[1]); }, kSmooth, {}, {}, 1e-10, 1e-3},
      {"GammaInverse", cat({x0, x1, x2, op(EP_PGAINV)}), {2, 3, 0.4}, [](const X& x) { return bm::quantile(bm::gamma_distribution<>(x[1], x[0]), x[2]); }, kSmooth, {}, {}, 1e-9, 1e-3},
      {"Weibull", cat({x0, x1, x2, op(EP_PWB)}), {2, 1.5, 1.2}, [](const X& x) { return bm::cdf(bm::weibull(x[1], x[0]), x[2]); }, kSmooth, {}, {}, 1e-12, 1e-3},
  };
}

class Operators : public evaltest::EvalModel {
 protected:
  void SetUp() override {
    EvalModel::SetUp();
    all_ = cases();
    std::vector<Row> rows;
    for (const Case& c : all_) rows.push_back(c.row);
    ASSERT_EQ(load(4, kNumbers, rows), 0);
  }
  std::vector<Case> all_;
};

TEST_F(Operators, ValuesMatchClosedFormsAndBoostMath) {
  for (int r = 0; r < static_cast<int>(all_.size()); ++r) {
    const Case& c = all_[static_cast<std::size_t>(r)];
    SCOPED_TRACE(c.name);
    const evaltest::Eval e = value(r, c.x);
    EXPECT_EQ(e.rc, 0);
    EXPECT_LE(rel_err(e.value, c.truth(c.x)), c.tol) << e.value << " vs " << c.truth(c.x);
  }
}

TEST_F(Operators, PartialsMatchCentralDifferences) {
  for (int r = 0; r < static_cast<int>(all_.size()); ++r) {
    const Case& c = all_[static_cast<std::size_t>(r)];
    if (c.partials != kSmooth) continue;
    SCOPED_TRACE(c.name);
    for (int j = 0; j < static_cast<int>(c.x.size()); ++j) {
      const evaltest::Eval e = partial(r, c.x, j);
      ASSERT_EQ(e.rc, 0);
      EXPECT_NEAR(e.deriv, difference(r, c.x, j), c.partial_tol * std::max(1.0, std::fabs(e.deriv)))
          << "variable " << j;
    }
  }
}

TEST_F(Operators, EnclosuresHoldSampledValues) {
  unsigned long long state = 12345;
  auto uniform = [&]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * 0x1.0p-53;
  };
  for (int r = 0; r < static_cast<int>(all_.size()); ++r) {
    const Case& c = all_[static_cast<std::size_t>(r)];
    if (c.lo.empty()) continue;
    SCOPED_TRACE(c.name);
    const evaltest::Eval box = enclosure(r, c.lo, c.hi);
    ASSERT_EQ(box.rc, 0);
    ASSERT_LE(box.lower, box.upper);
    for (int k = 0; k < 200; ++k) {
      X x(c.lo.size());
      for (std::size_t j = 0; j < x.size(); ++j) x[j] = c.lo[j] + (c.hi[j] - c.lo[j]) * uniform();
      const evaltest::Eval e = value(r, x);
      if (e.rc) continue;
      EXPECT_GE(e.value, box.lower) << "at sample " << k;
      EXPECT_LE(e.value, box.upper) << "at sample " << k;
    }
  }
}

// Monotone functions: the enclosure of [a, b] lies within 4 ulp of [f(a), f(b)].
TEST_F(Operators, MonotoneEnclosuresAreTight) {
  for (int r = 0; r < static_cast<int>(all_.size()); ++r) {
    const Case& c = all_[static_cast<std::size_t>(r)];
    const std::vector<std::string> monotone = {"Sqrt", "Ln", "Log", "Exp", "Atan", "Sinh", "Tanh", "Asinh"};
    if (std::find(monotone.begin(), monotone.end(), c.name) == monotone.end()) continue;
    SCOPED_TRACE(c.name);
    const evaltest::Eval box = enclosure(r, c.lo, c.hi);
    const double fa = c.truth(c.lo), fb = c.truth(c.hi);
    auto ulps_below = [](double v, int k) {
      for (int i = 0; i < k; ++i) v = std::nextafter(v, -INFINITY);
      return v;
    };
    auto ulps_above = [](double v, int k) {
      for (int i = 0; i < k; ++i) v = std::nextafter(v, INFINITY);
      return v;
    };
    EXPECT_LE(box.lower, fa);
    EXPECT_GE(box.lower, ulps_below(fa, 4));
    EXPECT_GE(box.upper, fb);
    EXPECT_LE(box.upper, ulps_above(fb, 4));
  }
}

}  // namespace
