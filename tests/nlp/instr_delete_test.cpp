// Deleting rows and columns of an instruction-list model: the code of the
// remaining rows must read back as if the smaller model had been loaded
// directly, and variables inside nonlinear terms must survive a deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "../model/model_fixture.h"
#include "instr_fixture.h"
#include "global/gop_pam.h"
#include "model/record/model.h"
#include "nlp/store/instr_store.h"
#include "pemlo.h"

namespace {


using Words = std::vector<int>;

// An instruction-list model as the host writes it: one objective, rows in
// order, each row's code right after the previous one.
struct InstrModel {
  int n = 0;
  int sense = 1;
  std::string con_types;
  std::string var_types;
  Words obj;
  std::vector<Words> rows;
  std::vector<double> numbers, start, lower, upper;

  Words code() const {
    Words all = obj;
    for (const Words& r : rows) all.insert(all.end(), r.begin(), r.end());
    return all;
  }
  int load(pPMmodel model) const {
    const Words all = code();
    const int obj_begin = 0, obj_length = static_cast<int>(obj.size());
    Words begin, length;
    int at = obj_length;
    for (const Words& r : rows) {
      begin.push_back(at);
      length.push_back(static_cast<int>(r.size()));
      at += static_cast<int>(r.size());
    }
    return PMloadInstruct(model, static_cast<int>(rows.size()), 1, n,
                          static_cast<int>(numbers.size()), &sense, con_types.c_str(),
                          var_types.c_str(), all.data(), static_cast<int>(all.size()), nullptr,
                          numbers.data(), start.data(), &obj_begin, &obj_length, begin.data(),
                          length.data(), lower.data(), upper.data());
  }
};

// x0, x2 occur nonlinearly (exp); x1, x3 only linearly.
//   min  exp(x0) + 2 x3
//   r0:  x0 + x1 - 3         <= 0
//   r1:  x1 + exp(x2) - 5    >= 0
//   r2:  x3 + 2 x1           =  0
InstrModel base_model() {
  InstrModel m;
  m.n = 4;
  m.var_types = "CICC";
  m.numbers = {2.0, 3.0, 5.0};
  m.obj = {EP_PUSH_VAR, 0, EP_EXP, EP_PUSH_NUM, 0, EP_PUSH_VAR, 3, EP_MULTIPLY, EP_PLUS};
  m.con_types = "LGE";
  m.rows = {
      {EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_PLUS, EP_PUSH_NUM, 1, EP_MINUS},
      {EP_PUSH_VAR, 1, EP_PUSH_VAR, 2, EP_EXP, EP_PLUS, EP_PUSH_NUM, 2, EP_MINUS},
      {EP_PUSH_VAR, 3, EP_PUSH_NUM, 0, EP_PUSH_VAR, 1, EP_MULTIPLY, EP_PLUS},
  };
  m.start = {0.5, 1.0, 1.5, 2.0};
  m.lower = {-1, 0, -3, -4};
  m.upper = {1, 2, 3, 4};
  return m;
}

using instrtest::ReadBack;

ReadBack read_back(pPMmodel model) {
  ReadBack r;
  EXPECT_EQ(instrtest::read_back(model, r), 0);
  return r;
}

// The model must read back exactly as `expected` would after its own load.
void expect_reads_back_as(pPMmodel model, const InstrModel& expected) {
  const ReadBack r = read_back(model);
  EXPECT_EQ(model->n_cons, static_cast<int>(expected.rows.size()));
  EXPECT_EQ(model->n_vars, expected.n);
  EXPECT_EQ(r.sense, expected.sense);
  EXPECT_EQ(r.con_types, expected.con_types);
  EXPECT_EQ(r.var_types, expected.var_types);
  EXPECT_EQ(r.code, expected.code());
  EXPECT_EQ(r.numbers, expected.numbers);
  EXPECT_EQ(r.values, expected.start);
  EXPECT_EQ(r.lower, expected.lower);
  EXPECT_EQ(r.upper, expected.upper);
  EXPECT_EQ(r.obj_begin, 0);
  EXPECT_EQ(r.obj_length, static_cast<int>(expected.obj.size()));
  Words begin, length;
  int at = static_cast<int>(expected.obj.size());
  for (const Words& row : expected.rows) {
    begin.push_back(at);
    length.push_back(static_cast<int>(row.size()));
    at += static_cast<int>(row.size());
  }
  EXPECT_EQ(r.con_begin, begin);
  EXPECT_EQ(r.con_length, length);
}

class InstrDeleteTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(base_model().load(model_), 0);
  }
};

// ---- rows -------------------------------------------------------------

struct RowCase {
  const char* name;
  Words rows;             // given to PMdeleteConstraints
  std::vector<int> keep;  // rows of the base model that remain, in order
};

const RowCase kRowCases[] = {
    {"Middle", {1}, {0, 2}},
    {"First", {0}, {1, 2}},
    {"Last", {2}, {0, 1}},
    {"TwoUnsorted", {2, 0}, {1}},
    {"All", {1, 2, 0}, {}},
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class InstrDeleteRowsTest : public InstrDeleteTest,
                            public ::testing::WithParamInterface<RowCase> {};

TEST_P(InstrDeleteRowsTest, RemainingRowsReadBackAsIfLoadedAlone) {
  const RowCase& c = GetParam();
  Words rows = c.rows;
  ASSERT_EQ(PMdeleteConstraints(model_, static_cast<int>(rows.size()), rows.data()), 0);
  EXPECT_EQ(rows, c.rows);  // the host's list comes back unchanged

  const InstrModel base = base_model();
  InstrModel expected = base;
  expected.rows.clear();
  expected.con_types.clear();
  for (int i : c.keep) {
    expected.rows.push_back(base.rows[static_cast<std::size_t>(i)]);
    expected.con_types.push_back(base.con_types[static_cast<std::size_t>(i)]);
  }
  expect_reads_back_as(model_, expected);
  // the model's own rows went with the code: the right-hand sides left are
  // those of the kept rows (r1 is nonlinear and keeps its constant in the
  // code, so its right-hand side is 0)
  const double base_rhs[3] = {3, 0, 0};
  std::vector<double> rhs(c.keep.size() + 1, -1);
  std::string senses(c.keep.size() + 1, '\0');
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, rhs.data(), senses.data(), nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
  for (std::size_t k = 0; k < c.keep.size(); ++k) {
    EXPECT_DOUBLE_EQ(rhs[k], base_rhs[c.keep[k]]);
    EXPECT_EQ(senses[k], base.con_types[static_cast<std::size_t>(c.keep[k])]);
  }
}

INSTANTIATE_TEST_SUITE_P(Deleted, InstrDeleteRowsTest, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstrDeleteTest, RejectedRowListLeavesTheCodeAsLoaded) {
  const struct {
    Words rows;
    int rc;
  } cases[] = {{{1, 1}, PMERR_INDEX_DUPLICATE}, {{0, 3}, PMERR_INDEX_OUT_OF_RANGE},
               {{-1}, PMERR_INDEX_OUT_OF_RANGE}};
  for (const auto& c : cases) {
    Words rows = c.rows;
    EXPECT_EQ(PMdeleteConstraints(model_, static_cast<int>(rows.size()), rows.data()), c.rc);
    expect_reads_back_as(model_, base_model());
  }
}

// ---- columns ----------------------------------------------------------

struct ColumnCase {
  const char* name;
  Words columns;
  bool global_submodel;
  InstrModel (*expected)();
};

// The nonlinear variables x0 and x2 are kept: nothing changes.
InstrModel unchanged() { return base_model(); }

// x3 goes: its trailing "+ 2 * x3" leaves the objective; in r2 it stands
// at the front and becomes the constant 0 (number operand -8).
InstrModel without_x3() {
  InstrModel m = base_model();
  m.n = 3;
  m.var_types = "CIC";
  m.obj = {EP_PUSH_VAR, 0, EP_EXP};
  m.rows[2] = {EP_PUSH_NUM, -8, EP_PUSH_NUM, 0, EP_PUSH_VAR, 1, EP_MULTIPLY, EP_PLUS};
  m.start = {0.5, 1.0, 1.5};
  m.lower = {-1, 0, -3};
  m.upper = {1, 2, 3};
  return m;
}

// x2 is asked for too but stays (it is inside exp); x1 goes, x2 and x3
// become 1 and 2. In r2 "+ 2 * x1" trails the row and disappears.
InstrModel without_x1() {
  InstrModel m = base_model();
  m.n = 3;
  m.var_types = "CCC";
  m.obj = {EP_PUSH_VAR, 0, EP_EXP, EP_PUSH_NUM, 0, EP_PUSH_VAR, 2, EP_MULTIPLY, EP_PLUS};
  m.rows = {
      {EP_PUSH_VAR, 0, EP_PUSH_NUM, -8, EP_PLUS, EP_PUSH_NUM, 1, EP_MINUS},
      {EP_PUSH_NUM, -8, EP_PUSH_VAR, 1, EP_EXP, EP_PLUS, EP_PUSH_NUM, 2, EP_MINUS},
      {EP_PUSH_VAR, 2},
  };
  m.start = {0.5, 1.5, 2.0};
  m.lower = {-1, -3, -4};
  m.upper = {1, 3, 4};
  return m;
}

// Inside the global solver's own sub-models nothing is protected: x0 goes
// even though it sits inside exp.
InstrModel without_x0() {
  InstrModel m = base_model();
  m.n = 3;
  m.var_types = "ICC";
  m.obj = {EP_PUSH_NUM, -8, EP_EXP, EP_PUSH_NUM, 0, EP_PUSH_VAR, 2, EP_MULTIPLY, EP_PLUS};
  m.rows = {
      {EP_PUSH_NUM, -8, EP_PUSH_VAR, 0, EP_PLUS, EP_PUSH_NUM, 1, EP_MINUS},
      {EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_EXP, EP_PLUS, EP_PUSH_NUM, 2, EP_MINUS},
      {EP_PUSH_VAR, 2, EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_MULTIPLY, EP_PLUS},
  };
  m.start = {1.0, 1.5, 2.0};
  m.lower = {0, -3, -4};
  m.upper = {2, 3, 4};
  return m;
}

const ColumnCase kColumnCases[] = {
    {"NonlinearInObjective", {0}, false, unchanged},
    {"NonlinearInRow", {2}, false, unchanged},
    {"LinearTrailingTerm", {3}, false, without_x3},
    {"NonlinearKeptLinearGone", {2, 1, 2, -1, 4}, false, without_x1},
    {"NonlinearInGlobalSubmodel", {0}, true, without_x0},
};

void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

class InstrDeleteColumnsTest : public InstrDeleteTest,
                               public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(InstrDeleteColumnsTest, CodeFollowsTheKeptColumns) {
  const ColumnCase& c = GetParam();
  if (c.global_submodel) {
    ASSERT_NE(model_->gop_pam, nullptr);
    model_->gop_pam->in_sub_solve = 1;
  }
  Words columns = c.columns;
  ASSERT_EQ(PMdeleteVariables(model_, static_cast<int>(columns.size()), columns.data()), 0);
  EXPECT_EQ(columns, c.columns);
  if (c.global_submodel) model_->gop_pam->in_sub_solve = 0;
  const InstrModel expected = c.expected();
  expect_reads_back_as(model_, expected);
  const auto integers = std::count(expected.var_types.begin(), expected.var_types.end(), 'I');
  EXPECT_EQ(model_->instructions->variables.integer_count, static_cast<int>(integers));
  // the model's bounds agree with the store's
  std::vector<double> lower(static_cast<std::size_t>(expected.n)),
      upper(static_cast<std::size_t>(expected.n));
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, lower.data(), upper.data()),
            0);
  EXPECT_EQ(lower, expected.lower);
  EXPECT_EQ(upper, expected.upper);
}

INSTANTIATE_TEST_SUITE_P(Deleted, InstrDeleteColumnsTest, ::testing::ValuesIn(kColumnCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstrDeleteTest, RowThenColumnDeletionMatchesTheSmallModel) {
  // r1 holds the only nonlinear occurrence of x2: once it is gone, x2 is
  // free to go with x3
  int row = 1;
  ASSERT_EQ(PMdeleteConstraints(model_, 1, &row), 0);
  int columns[2] = {3, 2};
  ASSERT_EQ(PMdeleteVariables(model_, 2, columns), 0);
  InstrModel expected;
  expected.n = 2;
  expected.var_types = "CI";
  expected.numbers = base_model().numbers;
  expected.obj = {EP_PUSH_VAR, 0, EP_EXP};
  expected.con_types = "LE";
  expected.rows = {
      {EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_PLUS, EP_PUSH_NUM, 1, EP_MINUS},
      {EP_PUSH_NUM, -8, EP_PUSH_NUM, 0, EP_PUSH_VAR, 1, EP_MULTIPLY, EP_PLUS},
  };
  expected.start = {0.5, 1.0};
  expected.lower = {-1, 0};
  expected.upper = {1, 2};
  expect_reads_back_as(model_, expected);
}

}  // namespace
