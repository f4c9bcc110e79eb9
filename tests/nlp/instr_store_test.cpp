// The instruction store and its code: the row check, instruction sizes,
// quadratic term sorting, the deep copy and the packing of code.
#include "nlp/store/instr_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "../model/model_fixture.h"
#include "model/record/model.h"
#include "nlp/store/instr_load.h"
#include "pemlo.h"

namespace {

using namespace pm;

struct RowCase {
  const char* name;
  std::vector<int> code;
  int expected_rc;
  int expected_class;
};

// Two variables, three numbers.
const RowCase kRows[] = {
    {"LinearSum", {EP_PUSH_VAR, 0, EP_PUSH_NUM, 2, EP_PLUS}, 0, 0},
    {"SquareIsNonlinear", {EP_PUSH_VAR, 0, EP_PUSH_VAR, 0, EP_MULTIPLY}, 0, 1},
    {"DivisionByConstantIsLinear", {EP_PUSH_VAR, 1, EP_PUSH_NUM, -6, 1004}, 0, 0},
    {"DivisionByVariable", {EP_PUSH_NUM, 0, EP_PUSH_VAR, 1, 1004}, 0, 1},
    {"FunctionOfConstants", {EP_PUSH_NUM, 1, EP_EXP}, 0, 0},
    {"FunctionOfVariable", {EP_PUSH_VAR, 1, EP_EXP}, 0, 1},
    {"IfOnConstantCondition", {EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_IF}, 0, 0},
    {"IfOnVariableCondition", {EP_PUSH_VAR, 0, EP_PUSH_NUM, 0, EP_PUSH_NUM, 1, EP_IF}, 0, 1},
    {"UserCallPopsItsCount", {EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_PUSH_NUM, 0, EP_USER, 3}, 0, 1},
    {"SumProductPopsLengthTimesCount",
     {EP_PUSH_NUM, 0, EP_PUSH_NUM, 1, EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_PUSH_NUM, 1, EP_PUSH_NUM,
      2, EP_SUMPROD, 2, 3},
     0,
     0},
    {"SumProductOfConstantAndVariable", {EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_SUMPROD, 1, 2}, 0, 0},
    {"SumProductOfTwoVariables", {EP_PUSH_VAR, 1, EP_PUSH_VAR, 0, EP_SUMPROD, 1, 2}, 0, 1},
    {"SumProductShortOfEntries", {EP_PUSH_VAR, 1, EP_PUSH_VAR, 0, EP_SUMPROD, 2, 2}, 2067, 0},
    {"VectorPushAndSum", {EP_VPUSH_VAR, 2, 0, 1, EP_SUM, 2}, 0, 0},
    {"StochasticParameter", {EP_PUSH_SPAR, 0, EP_PUSH_VAR, 0, EP_PLUS}, 0, 2},
    {"AllDifferentList", {EP_ALLDIFF, 2, 1, 3, 0, 1}, 0, 3},
    {"RelocationMarkerIsNoWork", {EP_USRCOD, kNumberRelocationMarker, EP_PUSH_NUM, 0}, 0, 0},
    {"VlookupRangeFlagTwo",
     {EP_PUSH_NUM, 0, EP_PUSH_NUM, 1, EP_PUSH_NUM, 2, EP_VLOOKUP, 1, 2},
     2067,
     0},
    {"SumOfNothing", {EP_PUSH_NUM, 0, EP_SUM, 0}, 2067, 0},
    {"TwoEntriesLeft", {EP_PUSH_NUM, 0, EP_PUSH_NUM, 1}, 2067, 0},
    {"OperandMissing", {EP_PUSH_NUM, 0, EP_PUSH_VAR}, 2067, 0},
    {"VectorRunsPastTheRow", {EP_VPUSH_NUM, 3, 0, 1}, 2067, 0},
    {"CodeBelowOperators", {EP_PUSH_NUM, 0, 1000}, 2067, 0},
    {"CodeAboveOperators", {EP_PUSH_NUM, 0, 1193}, 2067, 0},
    {"AllDifferentMemberOutOfRange", {EP_ALLDIFF, 2, 1, 3, 0, 2}, 2067, 0},
    {"EmptyRow", {}, 2067, 0},
};

class RowCheckTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowCheckTest, ClassOrSyntaxError) {
  const RowCase& c = GetParam();
  std::vector<int> degrees;
  std::vector<int> code = c.code;
  const std::vector<int> before = code;
  int row_class = -1;
  EXPECT_EQ(CheckNonlinearRow(code.data(), 0, static_cast<int>(code.size()), 2, degrees, 0, 3,
                              &row_class),
            c.expected_rc);
  if (c.expected_rc == 0) EXPECT_EQ(row_class, c.expected_class);
  EXPECT_EQ(code, before);  // the check never writes the caller's code
}

INSTANTIATE_TEST_SUITE_P(Rows, RowCheckTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstructionCode, RelocatedNumbersAreCheckedAfterTheOffset) {
  // number 0 of a row added after five numbers is number 5
  const std::vector<int> code{EP_USRCOD, kNumberRelocationMarker, EP_PUSH_NUM, 0};
  std::vector<int> degrees;
  int row_class = -1;
  EXPECT_EQ(CheckNonlinearRow(code.data(), 0, 4, 1, degrees, 5, 6, &row_class), 0);
  EXPECT_EQ(CheckNonlinearRow(code.data(), 0, 4, 1, degrees, 5, 5, &row_class), 2067);
}

TEST(InstructionCode, InstructionSizes) {
  struct Case {
    std::vector<int> words;
    int size;
  };
  const Case cases[] = {
      {{EP_PLUS}, 1},
      {{EP_PUSH_NUM, -6}, 2},
      {{EP_USER, 3}, 2},
      {{EP_SUMPROD, 2, 3}, 3},
      {{EP_VPUSH_VAR, 4, 0, 1, 2, 3}, 6},
      {{EP_LSQ, 2, 3}, 2 + 3 * 3 + 3},
      {{EP_POSD, 2, 3}, 3 * 3 + 3},
      {{EP_SETS, 1, 4}, 4 + 3},
      {{EP_ALLDIFF, 3, 1, 3}, 3 + 4},
  };
  for (const Case& c : cases) EXPECT_EQ(argument_count(c.words.data(), 0), c.size) << c.words[0];
  EXPECT_EQ(operator_argument(EP_PUSH_VAR), -4);
  EXPECT_EQ(operator_argument(EP_PI), -3);
  EXPECT_EQ(operator_argument(1110), -1);
  EXPECT_EQ(operator_argument(EP_IF), 3);
  EXPECT_EQ(single_word_pops(1110), 2);
  EXPECT_EQ(single_word_pops(1130), 4);
}

TEST(InstructionCode, BuiltInNumberOperands) {
  NumberVector numbers;
  numbers.count = numbers.capacity = 1;
  numbers.values = {42.0};
  SpecialConstants specials{{7.0, 8.0, 1e30, 1e15, 5e-15}};
  EXPECT_EQ(nums_numval(numbers, specials, 0), 42.0);
  EXPECT_EQ(nums_numval(numbers, specials, -6), 1.0);
  EXPECT_EQ(nums_numval(numbers, specials, -7), -1.0);
  EXPECT_EQ(nums_numval(numbers, specials, -8), 0.0);
  EXPECT_EQ(nums_numval(numbers, specials, -1), 7.0);
  EXPECT_EQ(nums_numval(numbers, specials, -2), 8.0);
  EXPECT_EQ(nums_numval(numbers, specials, -5), 5e-15);
}

TEST(QuadraticTermSort, MatchesAReferenceGrouping) {
  // reference: stable by row (row -1 first), repeated unordered pairs summed
  // into their first occurrence
  std::mt19937 rng(17);
  for (int trial = 0; trial < 20; ++trial) {
    const int q = 1 + static_cast<int>(rng() % 40);
    std::vector<int> rows(q), first(q), second(q);
    std::vector<double> coefs(q);
    for (int k = 0; k < q; ++k) {
      rows[k] = static_cast<int>(rng() % 4) - 1;
      first[k] = static_cast<int>(rng() % 3);
      second[k] = static_cast<int>(rng() % 3);
      coefs[k] = static_cast<int>(rng() % 9) - 4;
    }
    std::vector<std::tuple<int, int, int, double>> expected;
    for (int row = -1; row < 3; ++row) {
      std::vector<std::tuple<int, int, int, double>> group;
      for (int k = 0; k < q; ++k) {
        if (rows[k] != row) continue;
        auto same = [&](const auto& t) {
          return std::min(std::get<1>(t), std::get<2>(t)) == std::min(first[k], second[k]) &&
                 std::max(std::get<1>(t), std::get<2>(t)) == std::max(first[k], second[k]);
        };
        auto hit = std::find_if(group.begin(), group.end(), same);
        if (hit != group.end())
          std::get<3>(*hit) += coefs[k];
        else
          group.emplace_back(row, first[k], second[k], coefs[k]);
      }
      expected.insert(expected.end(), group.begin(), group.end());
    }
    int count = q;
    ASSERT_EQ(sort_qc_maxtrix(&count, rows.data(), first.data(), second.data(), coefs.data()), 0);
    ASSERT_EQ(count, static_cast<int>(expected.size()));
    for (int k = 0; k < count; ++k)
      EXPECT_EQ(std::make_tuple(rows[k], first[k], second[k], coefs[k]), expected[k]);
  }
  // the named case: (3, x1, x2) and (3, x2, x1) merge where the first stood
  std::vector<int> rows{3, 0, 3}, first{1, 0, 2}, second{2, 0, 1};
  std::vector<double> coefs{1.5, 4, 2};
  int count = 3;
  ASSERT_EQ(sort_qc_maxtrix(&count, rows.data(), first.data(), second.data(), coefs.data()), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(rows[1], 3);
  EXPECT_EQ(first[1], 1);
  EXPECT_EQ(second[1], 2);
  EXPECT_EQ(coefs[1], 3.5);
}

TEST(StochasticTable, CapacitiesDoubleBeforeTheEntryIsWritten) {
  StoLPData table;
  ASSERT_EQ(setjust_stv_space(table, 0, -1), 0);
  EXPECT_EQ(table.capacity, 10);
  table.count = 9;  // room for the tenth entry
  ASSERT_EQ(setjust_stv_space(table, 0, -1), 0);
  EXPECT_EQ(table.capacity, 20);
  EXPECT_EQ(table.entries[19].parameter, -1);
  EXPECT_EQ(table.entries[0].objective_capacity, 2);
  table.entries[0].objective_count = 1;  // the second position
  ASSERT_EQ(setjust_stv_space(table, 0, 0), 0);
  EXPECT_EQ(table.entries[0].objective_capacity, 4);
  EXPECT_EQ(table.entries[0].objective_positions.size(), 4u);
  EXPECT_EQ(table.entries[0].constraint_capacity, 2);
}

TEST(Equations, ZeroRowsGiveNoArrays) {
  std::unique_ptr<EquationRecord> eq;
  ASSERT_EQ(PMallocateEquation(eq, 0), 0);
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(eq->row_capacity, 0);
  EXPECT_EQ(eq->code_capacity, 0);
  EXPECT_TRUE(eq->code.empty());
  ASSERT_EQ(PMallocateEquation(eq, 3), 0);
  EXPECT_EQ(eq->code_capacity, 30);
  EXPECT_EQ(eq->begin.size(), 3u);
  PMdeleteEquation(eq);
  EXPECT_EQ(eq, nullptr);
}

class StoreTest : public ModelTest {
 protected:
  // min x0 * x1;  r0: x0 + x1 - 1 >= 0, code kept
  void load() {
    const int sense = 1, ob = 0, ol = 5, cb = 5, cl = 8;
    const std::vector<int> code{EP_PUSH_VAR, 0,  EP_PUSH_VAR, 1, EP_MULTIPLY,
                                EP_PUSH_VAR, 0,  EP_PUSH_VAR, 1, EP_PLUS,
                                EP_PUSH_NUM, -6, EP_MINUS};
    ASSERT_EQ(PMloadInstruct(model_, 1, 1, 2, 0, &sense, "G", nullptr, code.data(),
                             static_cast<int>(code.size()), nullptr, nullptr, nullptr, &ob, &ol,
                             &cb, &cl, nullptr, nullptr),
              0);
    ASSERT_TRUE(instructions_loaded(model_));
  }
};

TEST_F(StoreTest, DeepCopyCarriesTheWorkAreasAndIsIndependent) {
  load();
  InstructionRecord& s = *model_->instructions;
  dvec_push(s.valueStack, 3.25);
  ivec_push(s.domainFlags, 1);
  s.hessianStack.count = 2;
  s.hessianStack.length = 3;
  s.hessianStack.arrays = {{1, 2, 3}, {4, 5, 6}};
  s.sdp_cuts->generator = PMcreateRG(env_, -1);
  ASSERT_NE(s.sdp_cuts->generator, nullptr);
  InstructionRecord* copy = nullptr;
  ASSERT_EQ(PMgetInstruction(model_, &copy), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->valueStack.count, s.valueStack.count);
  EXPECT_EQ(copy->valueStack.data, s.valueStack.data);
  EXPECT_EQ(copy->domainFlags.data, s.domainFlags.data);
  EXPECT_EQ(copy->hessianStack.arrays, s.hessianStack.arrays);
  EXPECT_EQ(copy->constraints->code, s.constraints->code);
  EXPECT_EQ(copy->objectives->types, s.objectives->types);
  EXPECT_NE(copy->sdp_cuts->generator, nullptr);
  EXPECT_NE(copy->sdp_cuts->generator, s.sdp_cuts->generator);
  copy->constraints->code[0] = EP_PUSH_NUM;
  EXPECT_EQ(s.constraints->code[0], EP_PUSH_VAR);
  PMdeleteInstruction(&copy);
  EXPECT_EQ(copy, nullptr);
  PMdeleteInstruction(&copy);  // a second delete through the cleared pointer

  // nothing to copy once the lists are gone
  model_->instruct_loaded = 0;
  EXPECT_EQ(PMgetInstruction(model_, &copy), PMERR_INSTRUCT_NOT_LOADED);
  EXPECT_EQ(PMpackInstruct(model_, 0), PMERR_INSTRUCT_NOT_LOADED);
  model_->instruct_loaded = 1;
}

TEST_F(StoreTest, PackingDropsErasedWordsAndOptionallyEmptyRowsAndMarkers) {
  load();
  EquationRecord& cons = *model_->instructions->constraints;
  // erase "x1 +" of the row: x0 - 1 >= 0 remains
  const std::vector<int> before_objective = model_->instructions->objectives->code;
  cons.code[2] = cons.code[3] = cons.code[4] = 0;
  ASSERT_EQ(PMpackInstruct(model_, 0), 0);
  EXPECT_EQ(cons.code, (std::vector<int>{EP_PUSH_VAR, 0, EP_PUSH_NUM, -6, EP_MINUS}));
  EXPECT_EQ(cons.code_capacity, cons.code_length);
  EXPECT_EQ(cons.length[0], 5);
  EXPECT_EQ(cons.begin[1], 5);
  EXPECT_EQ(cons.types[0], 'G');
  EXPECT_EQ(model_->instructions->objectives->code, before_objective);

  // flag 2 drops marker instructions; flag 1 drops rows left empty and puts
  // the constant 0 into a set that would be empty
  cons.code = {EP_USRCOD, 7, EP_PUSH_VAR, 0};
  cons.code_length = cons.code_capacity = 4;
  cons.begin[0] = 0;
  cons.end[0] = cons.length[0] = 4;
  ASSERT_EQ(PMpackInstruct(model_, 2), 0);
  EXPECT_EQ(cons.code, (std::vector<int>{EP_PUSH_VAR, 0}));
  std::fill(cons.code.begin(), cons.code.end(), 0);
  ASSERT_EQ(PMpackInstruct(model_, 1), 0);
  EXPECT_EQ(cons.row_count, 1);
  EXPECT_EQ(cons.code, (std::vector<int>{EP_PUSH_NUM, -8}));
  EXPECT_EQ(cons.types[0], 'E');
}

}  // namespace
