// The interpreter's frame and the operators' particular points: argument
// checks and their codes, deep stacks, domain flags and the outputs a
// failed evaluation still writes, tolerances of the comparisons, the
// surrogate derivatives, and the callbacks of USER.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "eval_fixture.h"
#include "global/calc_kernels.h"

namespace {

using evaltest::cat;
using evaltest::num;
using evaltest::Row;
using evaltest::var;

Row op(int code) { return {code}; }

class Frame : public evaltest::EvalModel {};

TEST_F(Frame, ArgumentChecksAnswerTheirCodes) {
  double x[2] = {1, 2}, v = 0, d = 0, lo[2] = {0, 0}, hi[2] = {1, 1}, l = 0, u = 0;
  // no instruction list: 2033 before anything else
  EXPECT_EQ(PMexecuteInstruct(model_, 1, 7, -5, 0, 0, 0, x, nullptr, nullptr, &v, nullptr,
                              nullptr, nullptr),
            PMERR_INSTRUCT_NOT_LOADED);
  ASSERT_EQ(load(2, {}, {cat({var(0), var(1), op(EP_PLUS)})}), 0);
  struct Call {
    const char* name;
    int mode, set, row, level, begin, end;
    bool x, bounds, value, deriv, lower;
    int rc;
  };
  const Call calls[] = {
      {"SetTwo", 1, 2, 0, 0, 0, 0, true, false, true, false, false, PMERR_ERROR_IN_INPUT},
      {"SetMinusOne", 1, -1, 0, 0, 0, 0, true, false, true, false, false, PMERR_ERROR_IN_INPUT},
      {"RowPastTheEnd", 1, 1, 1, 0, 0, 0, true, false, true, false, false, PMERR_ERROR_IN_INPUT},
      {"RowBelowMinusOne", 1, 1, -2, 0, 0, 0, true, false, true, false, false, PMERR_ERROR_IN_INPUT},
      {"RangeReversed", 1, 1, -1, 0, 4, 2, true, false, true, false, false, PMERR_ERROR_IN_INPUT},
      {"RangePastTheCode", 1, 1, -1, 0, 0, 99, true, false, true, false, false, PMERR_ERROR_IN_INPUT},
      {"EmptyRange", 1, 1, -1, 0, 2, 2, true, false, true, false, false, PMERR_INSTRUCT_SYNTAX_ERROR},
      {"IntervalOnlyWithoutBounds", 1, 1, 0, 0, 0, 0, false, false, false, false, true, PMERR_NULL_POINTER},
      {"LevelNotAVariable", 2, 1, 0, 2, 0, 0, true, false, true, true, false, PMERR_ERROR_IN_INPUT},
      {"NegativeLevel", 2, 1, 0, -1, 0, 0, true, false, true, true, false, PMERR_ERROR_IN_INPUT},
      {"SecondDerivativeLevelFour", 4, 1, 0, 4, 0, 0, true, false, true, false, false, PMERR_ERROR_IN_INPUT},
      {"CodeRangeOfTheRow", 1, 1, -1, 0, 0, 5, true, false, true, false, false, 0},
      {"IntervalOnly", 3, 1, 0, 0, 0, 0, false, true, false, false, true, 0},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PMexecuteInstruct(model_, c.mode, c.set, c.row, c.level, c.begin, c.end,
                                c.x ? x : nullptr, c.bounds ? lo : nullptr, c.bounds ? hi : nullptr,
                                c.value ? &v : nullptr, c.deriv ? &d : nullptr,
                                c.lower ? &l : nullptr, c.lower ? &u : nullptr),
              c.rc);
  }
}

TEST_F(Frame, ALinearModelWithoutItsCodeHasNothingToRun) {
  ASSERT_EQ(load(2, {}, {cat({var(0), var(1), op(EP_PLUS)})}, 1, 0), 0);
  EXPECT_EQ(value(0, {1, 2}).rc, PMERR_INSTRUCT_NOT_LOADED);
}

TEST_F(Frame, UnevaluatedWordsAreSyntaxErrors) {
  ASSERT_EQ(load(1, {}, {cat({var(0), op(EP_SIN)})}), 0);
  std::vector<int>& code = model_->instructions->constraints->code;
  const int at = model_->instructions->constraints->begin[0] + 2;
  for (int word : {1193, 1099, static_cast<int>(EP_LSQ), static_cast<int>(EP_POSD), 500, -4}) {
    SCOPED_TRACE(word);
    code[static_cast<std::size_t>(at)] = word;
    EXPECT_EQ(value(0, {1}).rc, PMERR_INSTRUCT_SYNTAX_ERROR);
  }
  code[static_cast<std::size_t>(at)] = 0;  // a no-op word leaves x0 alone
  EXPECT_EQ(value(0, {1.5}).value, 1.5);
}

TEST_F(Frame, DeepStacksGrowAndEvaluate) {
  Row row;
  for (int k = 0; k < 200; ++k) row = cat({row, var(k % 3)});
  for (int k = 1; k < 200; ++k) row = cat({row, op(EP_PLUS)});
  ASSERT_EQ(load(3, {}, {row}), 0);
  // 67 of each of x0, x1 and 66 of x2
  const evaltest::Eval e = partial(0, {1, 2, 4}, 2);
  ASSERT_EQ(e.rc, 0);
  EXPECT_EQ(e.value, 67 * 1 + 67 * 2 + 66 * 4);
  EXPECT_EQ(e.deriv, 66);
}

TEST_F(Frame, TooFewEntriesOrLeftoversAreSyntaxErrors) {
  ASSERT_EQ(load(2, {}, {cat({var(0), var(1), op(EP_PLUS)})}), 0);
  const int begin = model_->instructions->constraints->begin[0];
  double x[2] = {1, 2}, v = 0;
  // the range of the two pushes leaves two entries; the range of the plus alone has none
  EXPECT_EQ(PMexecuteInstruct(model_, 1, 1, -1, 0, begin, begin + 4, x, nullptr, nullptr, &v,
                              nullptr, nullptr, nullptr),
            PMERR_INSTRUCT_SYNTAX_ERROR);
  EXPECT_EQ(PMexecuteInstruct(model_, 1, 1, -1, 0, begin + 4, begin + 5, x, nullptr, nullptr, &v,
                              nullptr, nullptr, nullptr),
            PMERR_INSTRUCT_SYNTAX_ERROR);
}

// Rows whose value lies outside an operator's domain, or at a special point.
TEST_F(Frame, DomainPointsAndTheOutputsOfAFailedEvaluation) {
  // numbers: 0: 3 + 1e-14, 1: 3, 2: 710, 3: 709, 4: 5, 5: 1.0000001
  const std::vector<double> numbers = {3 + 1e-14, 3, 710, 709, 5, 1.0000001};
  struct Case {
    const char* name;
    Row row;
    double x0;
    int rc;
    double value;
  };
  const Case cases[] = {
      {"LnOfZero", cat({var(0), op(EP_LN)}), 0, 0, -1e30},
      {"LnOfMinusOne", cat({var(0), op(EP_LN)}), -1, PMERR_NUMERIC_INSTABILITY, 1e30},
      {"LogOfZero", cat({var(0), op(EP_LOG)}), 0, 0, -1e30},
      {"SqrtOfNegative", cat({var(0), op(EP_SQRT)}), -4, PMERR_NUMERIC_INSTABILITY, 1e30},
      {"AsinOfOne", cat({var(0), op(EP_ASIN)}), 1, 0, std::asin(1.0)},
      {"AsinJustAboveOne", cat({num(5), op(EP_ASIN)}), 0, PMERR_NUMERIC_INSTABILITY, 1e30},
      {"ExpOf710", cat({num(2), op(EP_EXP)}), 0, PMERR_NUMERIC_INSTABILITY, 1.7976931348623157e308},
      {"ExpOf709", cat({num(3), op(EP_EXP)}), 0, 0, std::exp(709.0)},
      {"Atan2OfOrigin", cat({var(0), var(0), op(EP_ATAN2)}), 0, PMERR_NUMERIC_INSTABILITY, 1e30},
      {"Atan2OnTheAbscissa", cat({var(0), num(-8), op(EP_ATAN2)}), 1, 0, 0},
      {"Atan2OnTheOrdinate", cat({num(-8), var(0), op(EP_ATAN2)}), 1, 0, std::acos(0.0)},
      {"ModFiveThree", cat({num(4), num(1), op(EP_MOD)}), 0, 0, 2},
      {"ModMinusOneThree", cat({num(-7), num(1), op(EP_MOD)}), 0, 0, 2},
      {"ModByZero", cat({num(4), num(-8), op(EP_MOD)}), 0, PMERR_NUMERIC_INSTABILITY, 1e30},
      {"EqualWithinTheFirstTolerance", cat({num(0), num(1), op(EP_EQUAL)}), 0, 0, 1},
      {"EqualOutsideTheHalfTolerance", cat({num(1), num(0), op(EP_EQUAL)}), 0, 0, 0},
      {"GreaterOrEqualOutsideTheHalfTolerance", cat({num(1), num(0), op(EP_GTOREQ)}), 0, 0, 0},
      {"LessOrEqualWithinTheTolerance", cat({num(1), num(0), op(EP_LTOREQ)}), 0, 0, 1},
      {"AndOfTwoAndHalf", cat({num(-6), num(-6), op(EP_PLUS), var(0), op(EP_AND)}), 0.5, 0, 1},
      {"OrOfMinusOneAndZero", cat({num(-7), var(0), op(EP_OR)}), 0, 0, 0},
      {"NotOfTiny", cat({var(0), op(EP_NOT)}), 1e-300, 0, 0},
      {"DivideZeroByZero", cat({var(0), var(0), op(EP_DIVIDE)}), 0, 0, 0},
      {"HugeNumberInValueMode", num(-3), 0, PMERR_NUMERIC_INSTABILITY, 1e30},
      {"IfKeepsTheDroppedBranchsFlagOut", cat({num(-6), num(-6), num(-7), op(EP_LN), op(EP_IF)}), 0, 0, 1},
      {"IfTakesTheChosenBranchsFlag", cat({num(-8), num(-6), num(-7), op(EP_LN), op(EP_IF)}), 0, PMERR_NUMERIC_INSTABILITY, 1e30},
      {"ZeroTimesAFlaggedValue", cat({num(-8), num(-7), op(EP_LN), op(EP_MULTIPLY)}), 0, 0, 0},
  };
  std::vector<Row> rows;
  for (const Case& c : cases) rows.push_back(c.row);
  ASSERT_EQ(load(1, numbers, rows), 0);
  for (int r = 0; r < static_cast<int>(std::size(cases)); ++r) {
    const Case& c = cases[r];
    SCOPED_TRACE(c.name);
    const evaltest::Eval e = value(r, {c.x0});
    EXPECT_EQ(e.rc, c.rc);
    EXPECT_DOUBLE_EQ(e.value, c.value);
  }
  // only the enclosure wanted: a flagged value does not fail the call
  const evaltest::Eval box = enclosure(1, {-2}, {-1});
  EXPECT_EQ(box.rc, 0);
  // tangent mode does not flag the huge special
  EXPECT_EQ(partial(22, {0}, 0).rc, 0);
}

TEST_F(Frame, PolesAndSurrogateDerivatives) {
  ASSERT_EQ(load(3, {},
                 {cat({var(0), op(EP_SQRT)}), cat({var(0), var(1), op(EP_LTOREQ)}),
                  cat({var(2), var(0), var(1), op(EP_IF)}), cat({var(0), op(EP_SIGN)}),
                  cat({var(0), op(EP_FLOOR)}), cat({var(0), var(1), op(EP_EQUAL)})}),
            0);
  EXPECT_EQ(partial(0, {0}, 0).deriv, 1e15);
  // LTOREQ: partial g = -(s / 0.05^2) exp(-s^2 / (2 0.05^2)) with s = |a - b| + 0.05
  const double a = 0.3, b = 0.32, s = std::fabs(a - b) + 0.05;
  const double g = -(s / 0.0025) * std::exp(-s * s / 0.005);
  EXPECT_NEAR(partial(1, {a, b}, 0).deriv, g, 1e-12 * std::fabs(g));
  EXPECT_NEAR(partial(1, {a, b}, 1).deriv, -g, 1e-12 * std::fabs(g));
  const double d = a - b, q = (d / 0.0025) * std::exp(-d * d / 0.005);
  EXPECT_NEAR(partial(5, {a, b}, 0).deriv, -q, 1e-12 * std::fabs(q));
  // IF(c, x, y) at c = 1: by x 1, by y 0, by c (x - y) 0.55 / 0.0025 exp(-0.55^2 / 0.005)
  const std::vector<double> p = {5, 2, 1};
  EXPECT_EQ(partial(2, p, 0).deriv, 1);
  EXPECT_EQ(partial(2, p, 1).deriv, 0);
  const double pc = (5 - 2) * 0.55 / 0.0025 * std::exp(-0.55 * 0.55 / 0.005);
  EXPECT_NEAR(partial(2, p, 2).deriv, pc, 1e-12 * std::max(1e-300, std::fabs(pc)));
  // SIGN and FLOOR pass the operand's tangent on
  EXPECT_EQ(partial(3, {-2.5}, 0).deriv, 1);
  EXPECT_EQ(partial(4, {-2.5}, 0).deriv, 1);
}

TEST_F(Frame, ConstantsAndPushes) {
  ASSERT_EQ(load(2, {4.5},
                 {op(EP_PI), cat({op(EP_TRUE), op(EP_FALSE), op(EP_PLUS)}), num(-6), num(-7),
                  num(-8), num(0), {EP_VPUSH_VAR, 3, 1, -8, 0, EP_SUM, 3},
                  {EP_VPUSH_NUM, 2, 0, -7, EP_MULTIPLY}, {EP_USRCOD, 7, EP_PUSH_VAR, 1}}),
            0);
  const double expected[] = {3.141592653589793, 1, 1, -1, 0, 4.5, 3 + 2, -4.5, 3};
  for (int r = 0; r < 9; ++r) {
    SCOPED_TRACE(r);
    const evaltest::Eval e = value(r, {2, 3});
    EXPECT_EQ(e.rc, 0);
    EXPECT_EQ(e.value, expected[r]);
  }
  const evaltest::Eval pi = enclosure(0, {0, 0}, {1, 1});
  EXPECT_EQ(pi.lower, 3.141592653589793);
  EXPECT_EQ(pi.upper, 3.141592653589793);
  EXPECT_EQ(partial(0, {2, 3}, 1).deriv, 0);
  EXPECT_EQ(partial(6, {2, 3}, 1).deriv, 1);
}

// RAND against an independent 64-bit run of its two congruential steps.
TEST_F(Frame, RandMatchesItsTwoCongruentialSteps) {
  ASSERT_EQ(load(1, {}, {cat({var(0), op(EP_RAND)})}), 0);
  for (double seed : {0.0, 0.25, 0.7310585786, -12.375, 5.0}) {
    SCOPED_TRACE(seed);
    double s = std::fabs(seed);
    s -= std::floor(s);
    long long w = static_cast<long long>(s * 2147483648.0);
    if (w <= 0 || w > 2147483646) w = 1;
    w = (21309LL * w) % 2147483647LL;
    w = (34865LL * w) % 2147483647LL;
    const double expected = static_cast<double>(w) / 2147483648.0;
    const evaltest::Eval e = partial(0, {seed}, 0);
    EXPECT_EQ(e.value, expected);
    EXPECT_EQ(e.deriv, 0);
  }
  // seed 0 uses the state 1
  EXPECT_EQ(value(0, {0}).value, 21309.0 * 34865.0 / 2147483648.0);
}

struct UserCalls {
  int calls = 0;
  double fail_above = 1e300;  // arguments above this make the call fail
};

int user_function(pPMmodel, int n, double* args, void* data, double* result) {
  auto* u = static_cast<UserCalls*>(data);
  ++u->calls;
  if (args[n - 1] > u->fail_above) return 1;
  *result = args[0] * args[0] + 3 * args[n - 1];
  return 0;
}

TEST_F(Frame, UserFunctionsAreCalledAndDifferenced) {
  ASSERT_EQ(load(2, {}, {cat({var(0), var(1), {EP_USER, 2}})}), 0);
  EXPECT_EQ(value(0, {1, 2}).rc, PMERR_USER_FUNCTION_NOT_SET);
  UserCalls u;
  ASSERT_EQ(PMsetUsercalc(model_, user_function, &u), 0);
  evaltest::Eval e = value(0, {1.5, 2});
  EXPECT_EQ(e.value, 1.5 * 1.5 + 6);
  EXPECT_EQ(u.calls, 1);
  // by x1: only the second argument has a tangent, 1 + 2 calls
  u.calls = 0;
  e = partial(0, {1.5, 2}, 1);
  EXPECT_EQ(u.calls, 3);
  EXPECT_NEAR(e.deriv, 3, 1e-6);
  // the call above x1 fails: the backward difference stands
  u.calls = 0;
  u.fail_above = 2;
  e = partial(0, {1.5, 2}, 1);
  EXPECT_EQ(e.rc, 0);
  EXPECT_NEAR(e.deriv, 3, 1e-6);
  // the point itself fails: 1e30 and a domain flag
  e = value(0, {1.5, 2.5});
  EXPECT_EQ(e.rc, PMERR_NUMERIC_INSTABILITY);
  EXPECT_EQ(e.value, 1e30);
}

TEST_F(Frame, WrapAndDiscreteInverse) {
  // numbers: 0: 4, 1: 0.2, 2: 0.3, 3: 0.5, 4: 10, 5: 20, 6: 30
  ASSERT_EQ(load(2, {4, 0.2, 0.3, 0.5, 10, 20, 30},
                 {cat({var(0), var(1), op(EP_WRAP)}),
                  cat({var(0), {EP_VPUSH_NUM, 6, 1, 2, 3, 4, 5, 6}, {EP_MULTINV, 7}}),
                  cat({{EP_VPUSH_NUM, 6, 1, 2, 3, 4, 5, 6}, var(0), {EP_MLTNMINV, 7}})}),
            0);
  struct Wrap {
    double a, b, value;
  };
  for (const Wrap& w : {Wrap{5, 4, 1}, Wrap{4, 4, 4}, Wrap{8, 4, 4}, Wrap{1, 4, 1}, Wrap{0, 4, 4},
                        Wrap{-3, 4, 1}}) {
    SCOPED_TRACE(w.a);
    EXPECT_EQ(value(0, {w.a, w.b}).value, w.value);
  }
  const evaltest::Eval by_zero = value(0, {7, 0});
  EXPECT_EQ(by_zero.rc, PMERR_NUMERIC_INSTABILITY);
  EXPECT_EQ(by_zero.value, 1e30);
  EXPECT_EQ(partial(0, {9, 4}, 0).deriv, 1);
  EXPECT_EQ(partial(0, {9, 4}, 1).deriv, -2);
  const double slope = (20.0 - 10.0) / 0.3;
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    struct Point {
      double p, value, slope;
    };
    for (const Point& q : {Point{0.5, 20, slope}, Point{0.1, 10, slope}, Point{0, 10, slope},
                           Point{1, 30, (30.0 - 20.0) / 0.5}}) {
      const evaltest::Eval e = partial(row, {q.p}, 0);
      EXPECT_EQ(e.rc, 0);
      EXPECT_EQ(e.value, q.value);
      EXPECT_NEAR(e.deriv, q.slope, 1e-12);
    }
    const evaltest::Eval out = value(row, {1.2});
    EXPECT_EQ(out.rc, PMERR_NUMERIC_INSTABILITY);
    EXPECT_EQ(out.value, 1e30);
  }
}

TEST_F(Frame, ListOperatorsAtTheirStatedPoints) {
  // numbers: 0: 1, 1: 2, 2: 3, 3: 5, 4: 7, 5: 30, 6: 50, 7: 51, 8: 70, 9: 0.1
  ASSERT_EQ(load(4, {1, 2, 3, 5, 7, 30, 50, 51, 70, 0.1},
                 {cat({var(0), {EP_VPUSH_NUM, 6, 2, 3, 3, 5, 6, 7}, {EP_VLOOKUP, 3, 0}}),
                  cat({var(0), {EP_VPUSH_NUM, 6, 2, 3, 4, 5, 6, 8}, {EP_VLOOKUP, 3, 1}}),
                  cat({num(9), var(0), var(1), {EP_NPV, 3}}),
                  cat({var(0), {EP_VPUSH_NUM, 3, 0, -8, 2}, {EP_POLYNOMIAL, 2}}),
                  cat({var(0), {EP_VPUSH_NUM, 3, 0, 1, 1}, {EP_VPUSH_VAR, 3, 1, 2, 3}, {EP_SUMIF, 3}})}),
            0);
  // exact lookup: 5 finds the first 5; 4 misses
  EXPECT_EQ(value(0, {5}).value, 50);
  const evaltest::Eval miss = value(0, {4});
  EXPECT_EQ(miss.rc, PMERR_NUMERIC_INSTABILITY);
  EXPECT_EQ(miss.value, 1e30);
  // approximate lookup over (3, 5, 7)
  EXPECT_EQ(value(1, {4}).value, 30);
  EXPECT_EQ(value(1, {9}).value, 70);
  EXPECT_EQ(value(1, {2}).rc, PMERR_NUMERIC_INSTABILITY);
  // NPV(0.1; 110, 121) = 200 with the partial 1/1.1 by the first cash flow
  const evaltest::Eval npv = partial(2, {110, 121}, 0);
  EXPECT_NEAR(npv.value, 200, 1e-12);
  EXPECT_NEAR(npv.deriv, 1 / 1.1, 1e-15);
  // POLYNOMIAL(2; 1, 0, 3) at 2: 13, slope 12
  const evaltest::Eval poly = partial(3, {2}, 0);
  EXPECT_EQ(poly.value, 13);
  EXPECT_EQ(poly.deriv, 12);
  // SUMIF: criterion 1 over (1, 2, 2) picks the first summand only
  const evaltest::Eval sumif = partial(4, {1, 10, 20, 30}, 1);
  EXPECT_EQ(sumif.value, 10);
  EXPECT_NEAR(sumif.deriv, 1, 1e-12);
  EXPECT_NEAR(partial(4, {1, 10, 20, 30}, 2).deriv, 0, 1e-12);
}

// Counts below 1, a negative degree and a bad lookup kind are syntax errors,
// checked by the interpreter on code the load check would have refused.
TEST_F(Frame, BadCountsAreSyntaxErrors) {
  ASSERT_EQ(load(1, {}, {cat({var(0), var(0), var(0), {EP_SUM, 3}})}), 0);
  std::vector<int>& code = model_->instructions->constraints->code;
  const int count_at = model_->instructions->constraints->begin[0] + 7;
  for (int code_word : {static_cast<int>(EP_SUM), static_cast<int>(EP_AVG), static_cast<int>(EP_MAX),
                        static_cast<int>(EP_VMULT), static_cast<int>(EP_POLYNOMIAL)}) {
    SCOPED_TRACE(code_word);
    code[static_cast<std::size_t>(count_at - 1)] = code_word;
    code[static_cast<std::size_t>(count_at)] = code_word == EP_POLYNOMIAL ? -1 : 0;
    EXPECT_EQ(value(0, {1}).rc, PMERR_INSTRUCT_SYNTAX_ERROR);
  }
}

}  // namespace

namespace {

class Strings : public evaltest::EvalModel {};

TEST_F(Strings, ValuesRankTheTextsAndCompareAsNumbers) {
  double v = 0;
  EXPECT_EQ(PMgetStringValue(model_, 0, &v), PMERR_STRING_NOT_LOADED);
  char b[] = "b", a[] = "a";
  char* texts[] = {b, a, b};
  ASSERT_EQ(PMloadStringData(model_, 3, texts), 0);
  EXPECT_EQ(PMloadString(model_, a), PMERR_STRING_ALREADY_LOADED);
  const double expected[] = {2, 1, 2};
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(PMgetStringValue(model_, k, &v), 0);
    EXPECT_EQ(v, expected[k]);
  }
  EXPECT_EQ(PMgetStringValue(model_, 3, &v), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(load(1, {},
                 {{EP_PUSH_STR, 0, EP_PUSH_STR, 1, EP_GTHAN}, {EP_PUSH_STR, 1},
                  {EP_PUSH_STR, 0, EP_PUSH_NUM, -6, EP_PLUS}, {EP_PUSH_STR, 0, EP_PUSH_STR, 2, EP_EQUAL}}),
            0);
  evaltest::Eval e = value(0, {0});
  EXPECT_EQ(e.rc, 0);
  EXPECT_EQ(e.value, 1);
  e = value(1, {0});
  EXPECT_EQ(e.rc, PMERR_STRING_OPERATION);
  EXPECT_EQ(e.value, 1);
  EXPECT_EQ(value(2, {0}).rc, PMERR_STRING_OPERATION);
  EXPECT_EQ(value(3, {0}).value, 1);
}

TEST_F(Strings, OneAtATimeThenBuiltAndTheirErrors) {
  char longest[21] = "abcdefghijklmnopqrst", too_long[22] = "abcdefghijklmnopqrstu", empty[] = "";
  char c[] = "c", a[] = "a";
  EXPECT_EQ(PMloadString(model_, too_long), PMERR_STRING_TOO_LONG);
  EXPECT_EQ(PMloadString(model_, empty), PMERR_STRING_TOO_LONG);
  EXPECT_EQ(PMloadString(model_, nullptr), PMERR_NULL_POINTER);
  ASSERT_EQ(PMloadString(model_, c), 0);
  ASSERT_EQ(PMloadString(model_, longest), 0);
  ASSERT_EQ(PMloadString(model_, a), 0);
  double v = 0;
  EXPECT_EQ(PMgetStringValue(model_, 0, &v), PMERR_STRING_NOT_LOADED);
  ASSERT_EQ(PMbuildStringData(model_), 0);
  const double expected[] = {3, 2, 1};
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(PMgetStringValue(model_, k, &v), 0);
    EXPECT_EQ(v, expected[k]);
  }
  EXPECT_EQ(PMdeleteStringData(model_), 0);
  EXPECT_EQ(PMgetStringValue(model_, 2, &v), 0);  // values stay
  EXPECT_EQ(PMdeleteString(model_), 0);
  EXPECT_EQ(PMgetStringValue(model_, 2, &v), PMERR_STRING_NOT_LOADED);
  EXPECT_EQ(PMdeleteString(model_), PMERR_STRING_NOT_LOADED);
}

}  // namespace
