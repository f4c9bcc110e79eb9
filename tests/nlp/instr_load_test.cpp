// Instruction-list models: loading, reading back, the derived LP/QP/NLP
// data, the load errors, copies, and the store's upkeep when the model's
// other loaders and the column deletion change the variables.
#include "nlp/store/instr_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../model/model_fixture.h"
#include "instr_fixture.h"
#include "model/record/model.h"
#include "nlp/store/instr_store.h"
#include "pemlo.h"

namespace {


// A model in the host's instruction-list form.
struct InstrModel {
  int n = 0;
  std::vector<int> senses;  // one per objective
  std::string con_types;    // one per constraint
  std::string var_types;    // empty: NULL
  std::vector<int> code;
  std::vector<double> numbers;
  std::vector<double> start;  // empty: NULL
  std::vector<int> obj_begin, obj_length, con_begin, con_length;
  std::vector<double> lower, upper;  // empty: NULL

  // Appends a row's words and returns where they start.
  void objective(std::vector<int> words) {
    obj_begin.push_back(static_cast<int>(code.size()));
    obj_length.push_back(static_cast<int>(words.size()));
    code.insert(code.end(), words.begin(), words.end());
  }
  void constraint(char type, std::vector<int> words) {
    con_types.push_back(type);
    con_begin.push_back(static_cast<int>(code.size()));
    con_length.push_back(static_cast<int>(words.size()));
    code.insert(code.end(), words.begin(), words.end());
  }
  template <class T>
  static const T* ptr(const std::vector<T>& v) {
    return v.empty() ? nullptr : v.data();
  }
  int load(pPMmodel model, int words = -1) const {
    return PMloadInstruct(model, static_cast<int>(con_begin.size()),
                          static_cast<int>(obj_begin.size()), n, static_cast<int>(numbers.size()),
                          ptr(senses), con_types.empty() ? nullptr : con_types.c_str(),
                          var_types.empty() ? nullptr : var_types.c_str(), code.data(),
                          words < 0 ? static_cast<int>(code.size()) : words, nullptr, ptr(numbers),
                          ptr(start), ptr(obj_begin), ptr(obj_length), ptr(con_begin),
                          ptr(con_length), ptr(lower), ptr(upper));
  }
};

// min x*y + 2  s.t.  x + y - 3 <= 0,  x, y in [0, 10]
InstrModel product_model() {
  InstrModel m;
  m.n = 2;
  m.senses = {1};
  m.numbers = {2.0, 3.0};
  m.objective({EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_MULTIPLY, EP_PUSH_NUM, 0, EP_PLUS});
  m.constraint('L', {EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_PLUS, EP_PUSH_NUM, 1, EP_MINUS});
  m.start = {1.5, 2.5};
  m.lower = {0, 0};
  m.upper = {10, 10};
  return m;
}

using instrtest::read_back;
using instrtest::ReadBack;

void expect_same_as_loaded(const ReadBack& r, const InstrModel& m) {
  EXPECT_EQ(r.sense, m.senses[0]);
  EXPECT_EQ(r.con_types, m.con_types);
  EXPECT_EQ(r.code, m.code);  // the model was written objective first, rows in order
  EXPECT_EQ(r.numbers, m.numbers);
  EXPECT_EQ(r.values, m.start);
  EXPECT_EQ(r.lower, m.lower);
  EXPECT_EQ(r.upper, m.upper);
  EXPECT_EQ(r.obj_begin, 0);
  EXPECT_EQ(r.obj_length, m.obj_length[0]);
  EXPECT_EQ(r.con_begin, m.con_begin);
  EXPECT_EQ(r.con_length, m.con_length);
}

class InstrLoadTest : public ModelTest {};

TEST_F(InstrLoadTest, ProductModelReadsBackExactlyAndDerivesItsLinearAndQuadraticParts) {
  const InstrModel im = product_model();
  ASSERT_EQ(im.load(model_), 0);
  EXPECT_EQ(model_->status, 14);
  ReadBack r;
  ASSERT_EQ(read_back(model_, r), 0);
  expect_same_as_loaded(r, im);
  EXPECT_EQ(r.var_types, "CC");

  // the linear part: one row x + y <= 3; objective constant 2
  int sense = 0;
  double objconst = 0;
  std::vector<double> c(2), b(1), l(2), u(2), values(2);
  std::vector<int> starts(3), lengths(2), rows(2);
  char senses[2] = {0, 0};
  ASSERT_EQ(PMgetLPData(model_, &sense, &objconst, c.data(), b.data(), senses, starts.data(),
                        lengths.data(), values.data(), rows.data(), l.data(), u.data()),
            0);
  EXPECT_EQ(sense, 1);
  EXPECT_DOUBLE_EQ(objconst, 2.0);
  EXPECT_EQ(c, (std::vector<double>{0, 0}));
  EXPECT_DOUBLE_EQ(b[0], 3.0);
  EXPECT_EQ(senses[0], 'L');
  EXPECT_EQ(values, (std::vector<double>{1, 1}));
  EXPECT_EQ(rows, (std::vector<int>{0, 0}));
  EXPECT_EQ(l, im.lower);
  EXPECT_EQ(u, im.upper);

  // x*y = 0.5 x'Qx with Q01 = Q10 = 1: one objective term of coefficient 1
  int qrow = 7, q1 = -1, q2 = -1;
  double qc = 0;
  ASSERT_EQ(PMgetQCData(model_, &qrow, &q1, &q2, &qc), 0);
  EXPECT_EQ(qrow, -1);
  EXPECT_EQ(std::min(q1, q2), 0);
  EXPECT_EQ(std::max(q1, q2), 1);
  EXPECT_DOUBLE_EQ(qc, 1.0);

  // the start point went to the model as well
  std::vector<double> x0(2);
  ASSERT_EQ(PMgetVarStartPoint(model_, x0.data()), 0);
  EXPECT_EQ(x0, im.start);
}

TEST_F(InstrLoadTest, QuadraticTermsFollowTheHalfFormConvention) {
  // min 3 x^2 + x*y - 4 y  s.t.  x*x + 2 x*y - 5 >= 0 (quadratic row)
  InstrModel im;
  im.n = 2;
  im.senses = {1};
  im.numbers = {3.0, 4.0, 2.0, 5.0};
  im.objective({EP_PUSH_NUM, 0,           EP_PUSH_VAR, 0,           EP_PUSH_VAR,
                0,           EP_MULTIPLY, EP_MULTIPLY, EP_PUSH_VAR, 0,
                EP_PUSH_VAR, 1,           EP_MULTIPLY, EP_PLUS,     EP_PUSH_NUM,
                1,           EP_PUSH_VAR, 1,           EP_MULTIPLY, EP_MINUS});
  im.constraint('G', {EP_PUSH_VAR, 0, EP_SQR, EP_PUSH_NUM, 2, EP_PUSH_VAR, 0, EP_PUSH_VAR, 1,
                      EP_MULTIPLY, EP_MULTIPLY, EP_PLUS, EP_PUSH_NUM, 3, EP_MINUS});
  ASSERT_EQ(im.load(model_), 0);
  // 0.5 x'Qx reproduces the expressions: objective Q00 = 6, Q01 = 1;
  // row Q00 = 2, Q01 = 2
  std::vector<int> rows(4), first(4), second(4);
  std::vector<double> coefs(4);
  ASSERT_EQ(model_->qc_term_count, 4);
  ASSERT_EQ(PMgetQCData(model_, rows.data(), first.data(), second.data(), coefs.data()), 0);
  std::map<std::tuple<int, int, int>, double> terms;
  for (int k = 0; k < 4; ++k)
    terms[{rows[k], std::min(first[k], second[k]), std::max(first[k], second[k])}] = coefs[k];
  const std::map<std::tuple<int, int, int>, double> expected{
      {{-1, 0, 0}, 6.0}, {{-1, 0, 1}, 1.0}, {{0, 0, 0}, 2.0}, {{0, 0, 1}, 2.0}};
  EXPECT_EQ(terms, expected);
  double b = 0;
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, &b, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr),
            0);
  EXPECT_DOUBLE_EQ(b, 5.0);
}

TEST_F(InstrLoadTest, WithoutTheQuadraticCheckTheProductIsANonlinearObjective) {
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_QUADCHK, 0), 0);
  ASSERT_EQ(product_model().load(model_), 0);
  EXPECT_EQ(model_->qc_term_count, 0);
  std::vector<int> starts(3), counts(2), rows(1), objvars(2);
  int nobj = 0;
  std::vector<char> nonlinear_rows(1, 9);
  ASSERT_EQ(PMgetNLPData(model_, starts.data(), counts.data(), nullptr, rows.data(), &nobj,
                         objvars.data(), nullptr, nonlinear_rows.data()),
            0);
  EXPECT_EQ(nobj, 2);
  EXPECT_EQ(objvars, (std::vector<int>{0, 1}));
  EXPECT_EQ(counts, (std::vector<int>{0, 0}));  // the row x + y is linear
  EXPECT_EQ(nonlinear_rows[0], 0);
}

TEST_F(InstrLoadTest, LinearModelDropsItsCodeUnlessAskedToKeepIt) {
  InstrModel im;
  im.n = 2;
  im.senses = {-1};
  im.numbers = {4.0};
  im.objective({EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_PLUS});
  im.constraint('E', {EP_PUSH_VAR, 0, EP_PUSH_NUM, 0, EP_MINUS});
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep);
    int error = -1;
    pPMmodel m = PMcreateModel(env_, &error);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(PMsetModelIntParameter(m, PM_IPARAM_INSTRUCT_LOADTYPE, keep), 0);
    ASSERT_EQ(im.load(m), 0);
    double b = 0;
    int sense = 0;
    ASSERT_EQ(PMgetLPData(m, &sense, nullptr, nullptr, &b, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(sense, -1);
    EXPECT_DOUBLE_EQ(b, 4.0);
    int words = 0;
    EXPECT_EQ(PMgetInstruct(m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr, nullptr),
              keep ? 0 : PMERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(PMgetInfo(m, 11057, &words), keep ? 0 : PMERR_INFO_NOT_AVAILABLE);
    if (keep) EXPECT_EQ(words, static_cast<int>(im.code.size()));
    PMdeleteModel(&m);
  }
}

TEST_F(InstrLoadTest, GetInstructOnALinearDataModelIsNotAvailable) {
  ASSERT_EQ(SmallLp().load(model_), 0);
  int sense = 0;
  EXPECT_EQ(PMgetInstruct(model_, &sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetInstruct(nullptr, &sense, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
}

TEST_F(InstrLoadTest, VariableTypesBinaryBoundsAndSemicontinuousColumns) {
  InstrModel im = product_model();
  im.n = 3;
  im.var_types = "BSI";
  im.lower = {-5, 2, 0};
  im.upper = {5, 10, 8};
  im.start = {0, 0, 0};
  ASSERT_EQ(im.load(model_), 0);
  ReadBack r;
  ASSERT_EQ(read_back(model_, r), 0);
  EXPECT_EQ(r.var_types, "BCI");
  EXPECT_EQ(r.lower, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(r.upper, (std::vector<double>{1, 10, 8}));
  int count = 0, column = -1;
  double sl = 0, su = 0;
  ASSERT_EQ(PMgetSemiContData(model_, &count, &column, &sl, &su), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(column, 1);
  EXPECT_DOUBLE_EQ(sl, 2.0);
  EXPECT_DOUBLE_EQ(su, 10.0);
}

struct LoadErrorCase {
  const char* name;
  void (*edit)(InstrModel&);
  int words_short;  // load with this many words fewer
  int expected;
};

const LoadErrorCase kLoadErrors[] = {
    {"UnknownOperator", [](InstrModel& m) { m.code[m.con_begin[0] + 4] = 1099; }, 0, 2067},
    {"VariableOutOfRange", [](InstrModel& m) { m.code[m.con_begin[0] + 1] = 2; }, 0, 2067},
    {"NumberOutOfRange", [](InstrModel& m) { m.code[m.con_begin[0] + 6] = 2; }, 0, 2067},
    {"NumberBelowBuiltIns", [](InstrModel& m) { m.code[m.con_begin[0] + 6] = -9; }, 0, 2067},
    {"TwoEntriesLeft", [](InstrModel& m) { m.con_length[0] = 5 + 2; }, 0, 2067},
    {"TooFewOperands", [](InstrModel& m) { m.code[m.obj_begin[0]] = EP_SQR; }, 0, 2067},
    {"OneWordShort", [](InstrModel&) {}, 1, 2065},
    {"RowPastTheEnd", [](InstrModel& m) { m.con_begin[0] = 100; }, 0, 2065},
    {"NegativeLength", [](InstrModel& m) { m.con_length[0] = -1; }, 0, 2064},
    {"NoVariables", [](InstrModel& m) { m.n = 0; }, 0, 2064},
    {"BoundConflict", [](InstrModel& m) { m.lower[1] = 11; }, 0, 2066},
    {"BinaryOutsideZeroOne",
     [](InstrModel& m) {
       m.var_types = "BC";
       m.lower[0] = 2;
       m.upper[0] = 3;
     },
     0, 2047},
    {"ObjectiveSense", [](InstrModel& m) { m.senses[0] = 0; }, 0, 2007},
    {"UnknownVariableType", [](InstrModel& m) { m.var_types = "CX"; }, 0, 2041},
};

class InstrLoadErrorTest : public ModelTest, public ::testing::WithParamInterface<LoadErrorCase> {};

TEST_P(InstrLoadErrorTest, FailsWithItsCodeAndLeavesTheModelEmpty) {
  InstrModel im = product_model();
  GetParam().edit(im);
  EXPECT_EQ(im.load(model_, static_cast<int>(im.code.size()) - GetParam().words_short),
            GetParam().expected);
  EXPECT_EQ(model_->status, 13);
  EXPECT_EQ(model_->n_vars, 0);
  EXPECT_EQ(model_->instructions, nullptr);
  EXPECT_EQ(PMgetInstruct(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  // the model takes a good load afterwards
  EXPECT_EQ(product_model().load(model_), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, InstrLoadErrorTest, ::testing::ValuesIn(kLoadErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstrLoadTest, TheRowAtFaultCanBeReadAfterASyntaxError) {
  struct Case {
    int word;  // replaced by an unknown operator
    int row;
  };
  InstrModel im = product_model();
  im.constraint('E', {EP_PUSH_VAR, 1, EP_PUSH_NUM, 0, EP_MINUS});
  for (const Case& c : {Case{im.obj_begin[0] + 4, -1}, Case{im.con_begin[1] + 4, 1}}) {
    InstrModel bad = im;
    bad.code[c.word] = 1099;
    int error = -1;
    pPMmodel m = PMcreateModel(env_, &error);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(bad.load(m), PMERR_INSTRUCT_SYNTAX_ERROR);
    int row = -99;
    EXPECT_EQ(PMgetErrorRowIndex(m, &row), 0);
    EXPECT_EQ(row, c.row);
    PMdeleteModel(&m);
  }
}

TEST_F(InstrLoadTest, ArgumentChecksBeforeAnyChange) {
  const InstrModel im = product_model();
  ASSERT_EQ(SmallLp().load(model_), 0);
  EXPECT_EQ(im.load(model_), PMERR_ALREADY_LOADED);
  EXPECT_EQ(model_->n_vars, 3);  // the loaded LP stays
  EXPECT_EQ(
      PMloadInstruct(nullptr, 1, 1, 2, 0, nullptr, nullptr, nullptr, im.code.data(), 1, nullptr,
                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
      PMERR_NULL_POINTER);
  int error = -1;
  pPMmodel m = PMcreateModel(env_, &error);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(PMloadInstruct(m, 1, 1, 2, 2, im.senses.data(), "L", nullptr, nullptr, 18, nullptr,
                           im.numbers.data(), nullptr, im.obj_begin.data(), im.obj_length.data(),
                           im.con_begin.data(), im.con_length.data(), nullptr, nullptr),
            PMERR_NULL_POINTER);
  PMdeleteModel(&m);
}

struct ProgressLog {
  std::vector<int> locations;
  int answer = 0;
};

int record_progress(pPMmodel, int location, void* data) {
  auto* log = static_cast<ProgressLog*>(data);
  log->locations.push_back(location);
  return log->answer;
}

TEST_F(InstrLoadTest, ProgressCallbackSeesTheLoadAndMayStopIt) {
  ProgressLog log;
  ASSERT_EQ(PMsetCallback(model_, record_progress, &log), 0);
  ASSERT_EQ(product_model().load(model_), 0);
  EXPECT_EQ(log.locations, (std::vector<int>{7, 9}));

  int error = -1;
  pPMmodel m = PMcreateModel(env_, &error);
  ASSERT_NE(m, nullptr);
  ProgressLog stop;
  stop.answer = 1;
  ASSERT_EQ(PMsetCallback(m, record_progress, &stop), 0);
  EXPECT_EQ(product_model().load(m), PMERR_USER_INTERRUPT);
  EXPECT_EQ(m->status, 13);
  EXPECT_EQ(m->instructions, nullptr);
  EXPECT_EQ(m->n_vars, 0);
  PMdeleteModel(&m);
}

TEST_F(InstrLoadTest, CopiesHoldTheSameListsAndOutliveTheirSource) {
  const InstrModel im = product_model();
  ASSERT_EQ(im.load(model_), 0);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_COPY_MODE, mode), 0);
    int error = -1;
    pPMmodel copy = PMcopyModel(model_, &error);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(error, 0);
    ASSERT_NE(copy->instructions, model_->instructions);
    ReadBack r;
    ASSERT_EQ(read_back(copy, r), 0);
    expect_same_as_loaded(r, im);
    PMdeleteModel(&copy);
  }
  // a copy that outlives its source
  int error = -1;
  pPMmodel copy = PMcopyModel(model_, &error);
  ASSERT_NE(copy, nullptr);
  PMdeleteModel(&model_);
  ReadBack r;
  ASSERT_EQ(read_back(copy, r), 0);
  expect_same_as_loaded(r, im);
  PMdeleteModel(&copy);
}

TEST_F(InstrLoadTest, PermutedCopyRenumbersVariablesAndReordersRows) {
  // min x0 * x1 + 2;  r0: x0 + x1 - 3 <= 0;  r1: x1 - x0 >= 0 (as x1 x0 -)
  InstrModel im = product_model();
  im.constraint('G', {EP_PUSH_VAR, 1, EP_PUSH_VAR, 0, EP_MINUS});
  ASSERT_EQ(im.load(model_), 0);
  const int row_order[2] = {1, 0};
  const int col_order[2] = {1, 0};
  int error = -1;
  pPMmodel copy = PMcopyPermutedModel(model_, 0, row_order, col_order, &error, nullptr);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(error, 0);
  ReadBack r;
  ASSERT_EQ(read_back(copy, r), 0);
  // in the copy column 0 is the old x1: every push is renumbered, the rows
  // come in the new order
  const std::vector<int> expected{
      EP_PUSH_VAR, 1,           EP_PUSH_VAR, 0,           EP_MULTIPLY, EP_PUSH_NUM, 0,
      EP_PLUS,     EP_PUSH_VAR, 0,           EP_PUSH_VAR, 1,           EP_MINUS,    EP_PUSH_VAR,
      1,           EP_PUSH_VAR, 0,           EP_PLUS,     EP_PUSH_NUM, 1,           EP_MINUS};
  EXPECT_EQ(r.code, expected);
  EXPECT_EQ(r.con_types, "GL");
  EXPECT_EQ(r.con_begin, (std::vector<int>{8, 13}));
  EXPECT_EQ(r.values, (std::vector<double>{2.5, 1.5}));
  PMdeleteModel(&copy);
}

TEST_F(InstrLoadTest, AllDifferentSetsAndStartPointsReachTheStore) {
  ASSERT_EQ(product_model().load(model_), 0);
  const int dim = 2, lo = 1, hi = 4, beg[2] = {0, 2}, vars[2] = {0, 1};
  ASSERT_EQ(PMloadALLDIFFData(model_, 1, &dim, &lo, &hi, beg, vars), 0);
  const double x0[2] = {3, 4};
  ASSERT_EQ(PMloadVarStartPoint(model_, x0), 0);
  ReadBack r;
  ASSERT_EQ(read_back(model_, r), 0);
  EXPECT_EQ(r.var_types, "II");
  EXPECT_EQ(r.lower, (std::vector<double>{1, 1}));
  EXPECT_EQ(r.upper, (std::vector<double>{4, 4}));
  EXPECT_EQ(r.values, (std::vector<double>{3, 4}));
  EXPECT_EQ(model_->instructions->variables.integer_count, 2);
}

TEST_F(InstrLoadTest, DeletingALinearVariableRenumbersTheCodeAndDropsItsTerm) {
  // min x0 * x1 + 3 * x2;  r0: x0 + x2 - x1 >= 0
  InstrModel im;
  im.n = 3;
  im.senses = {1};
  im.numbers = {3.0};
  im.objective({EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_MULTIPLY, EP_PUSH_NUM, 0, EP_PUSH_VAR, 2,
                EP_MULTIPLY, EP_PLUS});
  im.constraint('G', {EP_PUSH_VAR, 0, EP_PUSH_VAR, 2, EP_PLUS, EP_PUSH_VAR, 1, EP_MINUS});
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_QUADCHK, 0), 0);
  ASSERT_EQ(im.load(model_), 0);
  int gone = 2;
  ASSERT_EQ(PMdeleteVariables(model_, 1, &gone), 0);
  ReadBack r;
  ASSERT_EQ(read_back(model_, r), 0);
  const std::vector<int> expected{EP_PUSH_VAR, 0, EP_PUSH_VAR, 1,  EP_MULTIPLY,
                                  EP_PUSH_VAR, 0, EP_PUSH_NUM, -8, EP_PLUS,
                                  EP_PUSH_VAR, 1, EP_MINUS};
  EXPECT_EQ(r.code, expected);
  EXPECT_EQ(r.obj_length, 5);
  EXPECT_EQ(r.con_begin, (std::vector<int>{5}));
  EXPECT_EQ(r.var_types.size(), 2u);
  EXPECT_EQ(model_->instructions->variables.count, 2);
}

TEST_F(InstrLoadTest, DenseUserFunctionModel) {
  const double lower[3] = {0, 0, 0}, upper[3] = {1, 2, 3}, x0[3] = {0.5, 1, 1.5};
  ASSERT_EQ(PMloadNLPDense(model_, 2, 3, -1, "LG", nullptr, x0, lower, upper), 0);
  ReadBack r;
  ASSERT_EQ(read_back(model_, r), 0);
  // three pieces of ten words: the row's number, every column, the call
  auto piece = [](int k) {
    return std::vector<int>{EP_PUSH_NUM, k,           EP_PUSH_VAR, 0,           EP_PUSH_VAR,
                            1,           EP_PUSH_VAR, 2,           EP_USER, 4};
  };
  std::vector<int> expected;
  for (int k = 0; k < 3; ++k) {
    const std::vector<int> p = piece(k);
    expected.insert(expected.end(), p.begin(), p.end());
  }
  EXPECT_EQ(r.code, expected);
  EXPECT_EQ(r.numbers, (std::vector<double>{-1, 0, 1}));
  EXPECT_EQ(r.sense, -1);
  EXPECT_EQ(r.con_types, "LG");
  EXPECT_EQ(r.obj_length, 10);
  EXPECT_EQ(r.con_begin, (std::vector<int>{10, 20}));
  EXPECT_EQ(r.con_length, (std::vector<int>{10, 10}));
  // every column is nonlinear in the objective and in both rows
  std::vector<int> starts(4), counts(3), rows(6);
  int nobj = 0;
  ASSERT_EQ(PMgetNLPData(model_, starts.data(), counts.data(), nullptr, rows.data(), &nobj, nullptr,
                         nullptr, nullptr),
            0);
  EXPECT_EQ(nobj, 3);
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 2}));
}

}  // namespace
