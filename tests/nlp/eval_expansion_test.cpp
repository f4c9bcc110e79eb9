// Expansion mode: rows classified as linear, quadratic or nonlinear, their
// constant, linear and quadratic parts checked against value mode at random
// points, folded constants, marked variables and the list of nonlinear
// operators; and the form algebra on a bare pool.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "eval_fixture.h"
#include "nlp/eval/forms.h"

namespace {

using evaltest::cat;
using evaltest::num;
using evaltest::Row;
using evaltest::var;

Row op(int code) { return {code}; }

class Expansion : public evaltest::EvalModel {};

// numbers: 0: 2, 1: 3, 2: 0.5, 3: 100
const std::vector<double> kNumbers = {2, 3, 0.5, 100};

struct KindCase {
  const char* name;
  Row row;
  int kind_on, kind_off;  // the row's class with quadratic recognition on / off
};

std::vector<KindCase> kind_cases() {
  const Row x = var(0), y = var(1), z = var(2);
  return {
      {"Product", cat({x, y, op(EP_MULTIPLY)}), 2, 1},
      {"Affine", cat({num(0), x, op(EP_MULTIPLY), num(1), op(EP_PLUS)}), 0, 0},
      {"Cube", cat({x, num(1), op(EP_POWER)}), 1, 1},
      {"ZeroTimesExp", cat({num(-8), x, op(EP_EXP), op(EP_MULTIPLY)}), 0, 0},
      {"ShiftedSquare", cat({x, num(-6), op(EP_PLUS), num(0), op(EP_POWER)}), 2, 1},
      {"SqrOfSum", cat({x, num(0), op(EP_PLUS), op(EP_SQR)}), 2, 1},
      {"QuadraticMix",
       cat({num(1), x, y, op(EP_MULTIPLY), op(EP_MULTIPLY), z, z, op(EP_MULTIPLY), op(EP_MINUS),
            x, num(0), op(EP_DIVIDE), op(EP_PLUS), num(1), op(EP_PLUS)}),
       2, 1},
      {"ScaledSquareOfDifference",
       cat({x, y, op(EP_MINUS), num(0), op(EP_POWER), num(2), op(EP_MULTIPLY), op(EP_NEGATE)}), 2, 1},
      {"PercentAndAverage", cat({x, op(EP_PERCENT), y, z, {EP_AVG, 2}, op(EP_PLUS)}), 0, 0},
      {"QuadraticThenExp", cat({x, y, op(EP_MULTIPLY), z, op(EP_EXP), op(EP_PLUS)}), 1, 1},
      {"IfOnAConstant", cat({num(-6), x, y, op(EP_IF)}), 0, 0},
      {"IfOnAVariable", cat({z, x, y, op(EP_IF)}), 1, 1},
      {"LnOfAConstantFolds", cat({num(0), op(EP_LN), x, op(EP_MULTIPLY)}), 0, 0},
      {"NpvOverCashFlows", cat({num(2), x, y, {EP_NPV, 3}}), 0, 0},
      {"StdevOverAVariable", cat({x, y, {EP_STDEV, 2}}), 1, 1},
      {"LogSumExpOverAVariable", cat({x, y, {EP_LOGSUMEXP, 2}}), 1, 1},
  };
}

TEST_F(Expansion, RowsAreClassifiedWithAndWithoutQuadraticRecognition) {
  for (int quadcheck : {1, 0}) {
    SCOPED_TRACE(quadcheck);
    if (quadcheck == 0) {
      TearDown();
      SetUp();
    }
    const std::vector<KindCase> cases = kind_cases();
    std::vector<Row> rows;
    for (const KindCase& c : cases) rows.push_back(c.row);
    ASSERT_EQ(load(3, kNumbers, rows, quadcheck), 0);
    for (int r = 0; r < static_cast<int>(cases.size()); ++r) {
      SCOPED_TRACE(cases[static_cast<std::size_t>(r)].name);
      const evaltest::Expansion e = expand(r);
      ASSERT_EQ(e.rc, 0);
      EXPECT_EQ(e.kind, quadcheck ? cases[static_cast<std::size_t>(r)].kind_on
                                  : cases[static_cast<std::size_t>(r)].kind_off);
    }
  }
}

// constant + linear + x'Qx/2 (as kept: coefficient of x_i x_j) equals the value.
TEST_F(Expansion, QuadraticAndLinearPartsReproduceTheValue) {
  const std::vector<KindCase> cases = kind_cases();
  std::vector<Row> rows;
  for (const KindCase& c : cases) rows.push_back(c.row);
  ASSERT_EQ(load(3, kNumbers, rows, 1), 0);
  unsigned long long state = 99;
  auto uniform = [&]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) * 0x1.0p-53 * 6 - 3;
  };
  int checked = 0;
  for (int r = 0; r < static_cast<int>(cases.size()); ++r) {
    const KindCase& c = cases[static_cast<std::size_t>(r)];
    if (c.kind_on == 1) continue;
    SCOPED_TRACE(c.name);
    const evaltest::Expansion e = expand(r);
    ASSERT_EQ(e.rc, 0);
    EXPECT_EQ(e.has_quadratic, c.kind_on == 2);
    for (int k = 0; k < 100; ++k) {
      const std::vector<double> x = {uniform(), uniform(), uniform()};
      const double v = value(r, x).value;
      EXPECT_NEAR(expansion_value(e, x), v, 1e-12 * std::max(1.0, std::fabs(v)));
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(Expansion, FoldsConstantsMarksVariablesAndCountsOperators) {
  ASSERT_EQ(load(3, kNumbers,
                 {cat({num(0), var(0), op(EP_MULTIPLY), num(1), op(EP_PLUS)}),
                  cat({var(1), op(EP_SIN), var(0), op(EP_PLUS), var(2), op(EP_SIN), op(EP_MULTIPLY)}),
                  cat({var(0), num(3), op(EP_DIVIDE), num(0), op(EP_LN), op(EP_PLUS)})}),
            0);
  evaltest::Expansion e = expand(0);
  EXPECT_EQ(e.constant, 3);
  EXPECT_EQ(e.linear, (std::map<int, double>{{0, 2}}));
  EXPECT_TRUE(e.marks.empty());
  e = expand(2);
  EXPECT_EQ(e.kind, 0);
  EXPECT_DOUBLE_EQ(e.constant, std::log(2.0));
  EXPECT_DOUBLE_EQ(e.linear[0], 0.01);
  // sin(x1) + x0 times sin(x2): every variable nonlinear, SIN counted twice, * once
  InstructionRecord& s = *model_->instructions;
  s.nonlinear_operators.clear();
  s.nonlinear_operator_uses.clear();
  s.nonlinear_operator_total = 0;
  e = expand(1);
  EXPECT_EQ(e.kind, 1);
  EXPECT_EQ(e.marks, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
  ASSERT_EQ(s.nonlinear_operators, (std::vector<int>{EP_SIN, EP_MULTIPLY}));
  EXPECT_EQ(s.nonlinear_operator_uses, (std::vector<int>{2, 1}));
  EXPECT_EQ(s.nonlinear_operator_total, 3);
}

// The two sum schemes (pairwise below 1000 operands, a dense map from 1000 on)
// give one form.
TEST_F(Expansion, LongSumsGiveOneForm) {
  std::vector<Row> rows;
  for (int n : {999, 1000}) {
    Row row;
    for (int k = 0; k < n; ++k) row = cat({row, var(k % 7), num(k % 4), op(EP_MULTIPLY)});
    row = cat({row, {EP_SUM, n}});
    rows.push_back(row);
  }
  ASSERT_EQ(load(7, kNumbers, rows), 0);
  const evaltest::Expansion a = expand(0), b = expand(1);
  ASSERT_EQ(a.rc, 0);
  ASSERT_EQ(b.rc, 0);
  // coefficient of x_j: the sum of kNumbers[k % 4] over k = j mod 7
  for (int j = 0; j < 7; ++j) {
    double ca = 0, cb = 0;
    for (int k = j; k < 1000; k += 7) {
      if (k < 999) ca += kNumbers[static_cast<std::size_t>(k % 4)];
      cb += kNumbers[static_cast<std::size_t>(k % 4)];
    }
    EXPECT_DOUBLE_EQ(a.linear.at(j), ca);
    EXPECT_DOUBLE_EQ(b.linear.at(j), cb);
  }
  EXPECT_EQ(a.kind, 0);
  EXPECT_EQ(b.kind, 0);
}

// Form algebra on a bare pool of a store with 10 variables.
class Forms : public ::testing::Test {
 protected:
  void SetUp() override {
    s.variables.count = 10;
    ASSERT_EQ(pm::InitLF(s), 0);
    s.freeHead = 0;
  }
  // A linear form from (variable, coefficient, mark) triples in descending order.
  int form(std::vector<std::tuple<int, double, int>> nodes) {
    int head = -1, tail = -1;
    for (auto [v, c, m] : nodes) {
      int n;
      EXPECT_EQ(pm::GetSpace(s, &n), 0);
      s.var.data[n] = v;
      s.coef.data[n] = c;
      s.mark.data[n] = m;
      if (tail < 0)
        head = n;
      else
        s.next.data[tail] = n;
      tail = n;
    }
    return head;
  }
  std::vector<std::tuple<int, double, int>> read(int head) {
    std::vector<std::tuple<int, double, int>> out;
    for (int n = head; n >= 0; n = s.next.data[n]) out.emplace_back(s.var.data[n], s.coef.data[n], s.mark.data[n]);
    return out;
  }
  int free_count() {
    int k = 0;
    for (int n = s.freeHead; n >= 0; n = s.next.data[n]) ++k;
    return k;
  }
  InstructionRecord s;
};

TEST_F(Forms, MergesCancelMarkAndLinkLikeTheirContract) {
  using T = std::vector<std::tuple<int, double, int>>;
  int out = -2;
  const int a = form({{4, 1.0, 0}});
  EXPECT_EQ(pm::MergExp(s, 0, -1, a, &out), 0);
  EXPECT_EQ(out, a);
  const int before = free_count();
  EXPECT_EQ(pm::MergExp(s, 0, form({{2, 2.0, 0}}), form({{2, -2.0, 0}}), &out), 0);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(free_count(), before);
  pm::MergExp(s, 0, form({{5, 1.0, 1}}), form({{5, 3.0, 0}}), &out);
  EXPECT_EQ(read(out), (T{{5, 1.0, 1}}));
  pm::MergExp(s, 1, form({{3, 2.0, 0}}), form({{1, 4.0, 0}}), &out);
  EXPECT_EQ(read(out), (T{{3, 2.0, 1}, {1, 4.0, 1}}));
  pm::MergExp(s, 1, form({{1, 2.0, 0}}), form({{1, 4.0, 0}}), &out);
  EXPECT_EQ(read(out), (T{{1, 1.0, 1}}));
  EXPECT_EQ(pm::MergExp(s, 0, -3, a, &out), 1);
}

TEST_F(Forms, ProductsOfLinearFormsAndGrowth) {
  using T = std::vector<std::tuple<int, double, int>>;
  int q = -1;
  // (1 + x0)(2 + x1): outer 0 {x1: 1}; outer -1 {x1: 1, x0: 2, constant 2}
  ASSERT_EQ(pm::LLQMult(s, form({{0, 1.0, 0}}), form({{1, 1.0, 0}}), &q, 1.0, 2.0), 0);
  ASSERT_GE(q, 0);
  EXPECT_EQ(s.var.data[q], 0);
  EXPECT_EQ(read(s.mark.data[q]), (T{{1, 1.0, 0}}));
  const int second = s.next.data[q];
  ASSERT_GE(second, 0);
  EXPECT_EQ(s.var.data[second], -1);
  EXPECT_EQ(read(s.mark.data[second]), (T{{1, 1.0, 0}, {0, 2.0, 0}, {-1, 2.0, 0}}));
  EXPECT_EQ(s.next.data[second], -1);
  // x2 times x2
  const int x2 = form({{2, 1.0, 0}});
  ASSERT_EQ(pm::LLQMult(s, x2, x2, &q, 0.0, 0.0), 0);
  EXPECT_EQ(s.var.data[q], 2);
  EXPECT_EQ(read(s.mark.data[q]), (T{{2, 1.0, 0}}));
  EXPECT_EQ(s.next.data[q], -1);
  // a quadratic form plus the constant 0 gains the outer node -1 with (−1, 0)
  int zero_q = -1;
  ASSERT_EQ(pm::QuadAdd(s, 0, 1, &q, &zero_q, x2, -1, 0.0, 0.0), 0);
  EXPECT_EQ(zero_q, -1);
  const int last = s.next.data[q];
  ASSERT_GE(last, 0);
  EXPECT_EQ(s.var.data[last], -1);
  EXPECT_EQ(read(s.mark.data[last]), (T{{-1, 0.0, 0}}));
  // the pool of 1024 nodes doubles when the next node is taken
  EXPECT_EQ(s.next.capacity, 1024);
  pm::InitLF(s);
  s.freeHead = 0;
  int node = -1;
  for (int k = 0; k < 1025; ++k) ASSERT_EQ(pm::GetSpace(s, &node), 0);
  EXPECT_EQ(node, 1024);
  EXPECT_EQ(s.next.capacity, 2048);
}

TEST_F(Forms, NonlinearOperatorListGrowsPastAHundredCodes) {
  pm::PMaddNLFncList(s, EP_MULTIPLY);
  pm::PMaddNLFncList(s, EP_MULTIPLY);
  pm::PMaddNLFncList(s, EP_DIVIDE);
  EXPECT_EQ(s.nonlinear_operators, (std::vector<int>{EP_MULTIPLY, EP_DIVIDE}));
  EXPECT_EQ(s.nonlinear_operator_uses, (std::vector<int>{2, 1}));
  EXPECT_EQ(s.nonlinear_operator_total, 3);
  for (int c = 1001; c <= 1192; ++c) pm::PMaddNLFncList(s, c);
  EXPECT_EQ(s.nonlinear_operators.size(), 192u);
  EXPECT_EQ(s.nonlinear_operator_total, 3 + 192);
}

}  // namespace
