// Row property codes and the special-row list, global-solver priorities,
// the swappable objective of an instruction-list model, and the dummy
// variable a host appends to its own instruction arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "instr_fixture.h"
#include "model/record/model.h"
#include "nlp/store/instr_store.h"
#include "pemlo.h"

namespace {


// min 2 x0 + 3 x1 + 1
//   r0: x0 + x1 - 4 <= 0
//   r1: x1 + x2 - 4 <= 0
//   r2: x0 + x2 - 4 >= 0
// numbers: 0 -> 2, 1 -> 3, 2 -> 1, 3 -> 4, 4 -> 5; x in [0, 10]
struct LinearInstr {
  std::vector<int> code;
  std::vector<int> obj_begin, obj_length, con_begin, con_length;
  std::string con_types;
  std::vector<double> numbers{2, 3, 1, 4, 5};
  std::vector<double> lower{0, 0, 0}, upper{10, 10, 10};

  void row(std::vector<int>& begins, std::vector<int>& lengths, std::vector<int> words) {
    begins.push_back(static_cast<int>(code.size()));
    lengths.push_back(static_cast<int>(words.size()));
    code.insert(code.end(), words.begin(), words.end());
  }
  LinearInstr() {
    row(obj_begin, obj_length,
        {EP_PUSH_NUM, 0, EP_PUSH_VAR, 0, EP_MULTIPLY, EP_PUSH_NUM, 1, EP_PUSH_VAR, 1, EP_MULTIPLY,
         EP_PLUS, EP_PUSH_NUM, 2, EP_PLUS});
    const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (const auto& p : pairs)
      row(con_begin, con_length,
          {EP_PUSH_VAR, p[0], EP_PUSH_VAR, p[1], EP_PLUS, EP_PUSH_NUM, 3, EP_MINUS});
    con_types = "LLG";
  }
  int load(pPMmodel model) const {
    const int sense = 1;
    return PMloadInstruct(model, 3, 1, 3, static_cast<int>(numbers.size()), &sense,
                          con_types.c_str(), nullptr, code.data(), static_cast<int>(code.size()),
                          nullptr, numbers.data(), nullptr, obj_begin.data(), obj_length.data(),
                          con_begin.data(), con_length.data(), lower.data(), upper.data());
  }
};

class InstrServicesTest : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    // keep the code of a linear model so that it can be edited
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_INSTRUCT_LOADTYPE, 1), 0);
    ASSERT_EQ(instr_.load(model_), 0);
    ASSERT_NE(model_->instructions, nullptr);
    ASSERT_EQ(model_->instruct_loaded, 1);
  }
  const SpecialRowList& List() const { return *model_->instructions->special_rows; }

  void Objective(std::vector<double>& costs, double& constant) {
    costs.assign(3, -99);
    ASSERT_EQ(PMgetLPData(model_, nullptr, &constant, costs.data(), nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
  }
  std::vector<int> ObjectiveCode() {
    instrtest::ReadBack r;
    EXPECT_EQ(instrtest::read_back(model_, r), 0);
    return std::vector<int>(r.code.begin() + r.obj_begin,
                            r.code.begin() + r.obj_begin + r.obj_length);
  }

  LinearInstr instr_;
};

TEST_F(InstrServicesTest, PropertyCodesAndTheSpecialRowList) {
  struct Step {
    int row, code;
    int entries;                  // list entries afterwards
    std::vector<int> list_codes;  // code of each entry
  };
  const Step steps[] = {
      {2, 4, 1, {4}},
      {2, 4, 2, {4, 4}},      // the same code again appends a second entry
      {2, 5, 2, {5, 4}},      // a new code updates the first entry found
      {0, 1, 2, {5, 4}},      // codes below 3 stay off the list
      {1, 3, 3, {5, 4, 3}},
      {1, 1, 3, {5, 4, 3}},   // 3 -> 1: the entry stays as it was
      {-1, 6, 4, {5, 4, 3, 6}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("row " + std::to_string(s.row) + " code " + std::to_string(s.code));
    ASSERT_EQ(PMsetConstraintProperty(model_, s.row, s.code), 0);
    int got = -1;
    ASSERT_EQ(PMgetConstraintProperty(model_, s.row, &got), 0);
    EXPECT_EQ(got, s.code);
    EXPECT_EQ(List().count, s.entries);
    EXPECT_EQ(std::vector<int>(List().codes.begin(), List().codes.begin() + List().count),
              s.list_codes);
  }
  EXPECT_GE(List().capacity, 20);
  // each entry holds the variables of its row; the objective is x0 and x1
  const std::vector<int> rows{2, 2, 1, -1};
  const std::vector<std::vector<int>> vars{{0, 2}, {0, 2}, {1, 2}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(List().rows[k], rows[k]) << "entry " << k;
    EXPECT_EQ(List().lists[k], vars[k]) << "entry " << k;
  }
}

TEST_F(InstrServicesTest, SpecialRowListGrowsPastItsFirstCapacity) {
  // the same code on the same row appends every time: 20 -> 40 -> 80
  for (int k = 0; k < 45; ++k) ASSERT_EQ(PMsetConstraintProperty(model_, 0, 4), 0);
  EXPECT_EQ(List().count, 45);
  EXPECT_EQ(List().capacity, 80);
  for (int k = 0; k < 45; ++k) {
    EXPECT_EQ(List().rows[k], 0);
    EXPECT_EQ(List().lists[k], (std::vector<int>{0, 1}));
  }
}

TEST_F(InstrServicesTest, PropertyErrorsChangeNothing) {
  int plain_error = 0;
  pPMmodel plain = PMcreateModel(env_, &plain_error);
  ASSERT_NE(plain, nullptr);
  struct Case {
    const char* name;
    pPMmodel model;
    int row, code;
    int set_expected;  // PMsetConstraintProperty
    int get_expected;  // PMgetConstraintProperty of the same row
  };
  const Case cases[] = {
      {"null model", nullptr, 0, 3, PMERR_NULL_POINTER, PMERR_NULL_POINTER},
      {"model without instruction lists", plain, 0, 3, PMERR_NULL_POINTER, PMERR_NULL_POINTER},
      {"row below the objective", model_, -2, 3, PMERR_INDEX_OUT_OF_RANGE,
       PMERR_INDEX_OUT_OF_RANGE},
      {"row past the last", model_, 3, 3, PMERR_INDEX_OUT_OF_RANGE, PMERR_INDEX_OUT_OF_RANGE},
      {"code above 6", model_, 0, 7, PMERR_PARAMETER_OUT_OF_RANGE, 0},
      {"negative code", model_, -1, -1, PMERR_PARAMETER_OUT_OF_RANGE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PMsetConstraintProperty(c.model, c.row, c.code), c.set_expected);
    int got = -1;
    EXPECT_EQ(PMgetConstraintProperty(c.model, c.row, &got), c.get_expected);
    if (c.get_expected == 0) EXPECT_EQ(got, 0);  // the failed set stored nothing
  }
  EXPECT_EQ(List().count, 0);
  EXPECT_EQ(PMgetConstraintProperty(model_, 0, nullptr), PMERR_NULL_POINTER);
  PMdeleteModel(&plain);
}

TEST_F(InstrServicesTest, PrioritiesAreClampedAndDefaultToZero) {
  struct Case {
    int column, priority;
    int expected_rc, stored;
  };
  const Case cases[] = {
      {0, 250, 0, 100}, {1, -250, 0, -100}, {2, 7, 0, 7}, {2, -100, 0, -100},
      {3, 1, PMERR_INDEX_OUT_OF_RANGE, 0}, {-1, 1, PMERR_INDEX_OUT_OF_RANGE, 0},
  };
  int value = -1;
  ASSERT_EQ(PMgetGOPVariablePriority(model_, 1, &value), 0);
  EXPECT_EQ(value, 0);  // nothing stored yet
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(PMsetGOPVariablePriority(model_, c.column, c.priority), c.expected_rc);
    EXPECT_EQ(PMgetGOPVariablePriority(model_, c.column, &value), c.expected_rc);
    if (c.expected_rc == 0) EXPECT_EQ(value, c.stored);
  }
  int plain_error = 0;
  pPMmodel plain = PMcreateModel(env_, &plain_error);
  EXPECT_EQ(PMsetGOPVariablePriority(plain, 0, 1), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetGOPVariablePriority(plain, 0, &value), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetGOPVariablePriority(nullptr, 0, 1), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetGOPVariablePriority(model_, 0, nullptr), PMERR_NULL_POINTER);
  PMdeleteModel(&plain);
}

TEST_F(InstrServicesTest, ZeroOutAndRestoreGiveBackTheFirstObjective) {
  const std::vector<int> first = ObjectiveCode();
  std::vector<double> costs;
  double constant = 0;
  ASSERT_EQ(PMrestoreInstructionObjective(model_), 0);  // never replaced: no change
  EXPECT_EQ(ObjectiveCode(), first);
  ASSERT_EQ(PMzeroOutInstructionObjective(model_, 1), 0);
  Objective(costs, constant);
  EXPECT_EQ(costs, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(constant, 0.0);
  EXPECT_EQ(ObjectiveCode(), (std::vector<int>{EP_PUSH_NUM, -8}));
  ASSERT_EQ(PMrestoreInstructionObjective(model_), 0);
  EXPECT_EQ(model_->instructions->objectives->begin[0], 0);
  EXPECT_EQ(ObjectiveCode(), first);
  Objective(costs, constant);
  EXPECT_EQ(costs, (std::vector<double>{2, 3, 0}));
  EXPECT_EQ(constant, 1.0);
}

TEST_F(InstrServicesTest, ReplacedObjectiveDrivesTheSolve) {
  // min 5 x2 - x0 (number 4 is 5) over the rows above: r0 caps x0 at 4 and
  // r2 asks x2 >= 4 - x0, so the objective is at least 20 - 6 x0 >= -4,
  // reached at x0 = 4, x1 = x2 = 0
  const int code[] = {EP_PUSH_NUM, 4, EP_PUSH_VAR, 2, EP_MULTIPLY, EP_PUSH_VAR, 0, EP_MINUS};
  ASSERT_EQ(PMmodifyInstructionObjective(model_, 1, 8, code), 0);
  std::vector<double> costs;
  double constant = 0;
  Objective(costs, constant);
  EXPECT_EQ(costs, (std::vector<double>{-1, 0, 5}));
  EXPECT_EQ(constant, 0.0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, PM_METHOD_FREE, &status), 0);
  double objective = 0;
  ASSERT_EQ(PMgetObjective(model_, &objective), 0);
  EXPECT_NEAR(objective, -4.0, 1e-9);
  // the kept objective comes back
  ASSERT_EQ(PMrestoreInstructionObjective(model_), 0);
  Objective(costs, constant);
  EXPECT_EQ(costs, (std::vector<double>{2, 3, 0}));
  EXPECT_EQ(constant, 1.0);
}

TEST_F(InstrServicesTest, NonlinearObjectiveListsItsColumnsAndRestoreClearsThem) {
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_QUADCHK, 0), 0);
  const int product[] = {EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_MULTIPLY};
  ASSERT_EQ(PMmodifyInstructionObjective(model_, 1, 5, product), 0);
  EXPECT_EQ(model_->nlp_obj_count, 2);
  ASSERT_EQ(PMrestoreInstructionObjective(model_), 0);
  EXPECT_EQ(model_->nlp_obj_count, 0);
}

TEST_F(InstrServicesTest, ObjectiveErrorsChangeNothing) {
  const std::vector<int> first = ObjectiveCode();
  int plain_error = 0;
  pPMmodel plain = PMcreateModel(env_, &plain_error);
  const int bad[] = {EP_PUSH_VAR, 0, EP_PLUS};        // one operand short
  const int unknown_var[] = {EP_PUSH_VAR, 3};         // the model has 3 variables
  const int good[] = {EP_PUSH_VAR, 0};
  struct Case {
    const char* name;
    pPMmodel model;
    const int* code;
    int words;
    int expected;
  };
  const Case cases[] = {
      {"null model", nullptr, good, 2, PMERR_NULL_POINTER},
      {"model without instruction lists", plain, good, 2, PMERR_NULL_POINTER},
      {"null code", model_, nullptr, 2, PMERR_NULL_POINTER},
      {"malformed code", model_, bad, 3, PMERR_INSTRUCT_SYNTAX_ERROR},
      {"variable out of range", model_, unknown_var, 2, PMERR_INSTRUCT_SYNTAX_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PMmodifyInstructionObjective(c.model, 1, c.words, c.code), c.expected);
    EXPECT_EQ(ObjectiveCode(), first);
  }
  EXPECT_EQ(PMzeroOutInstructionObjective(plain, 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMrestoreInstructionObjective(plain), PMERR_NULL_POINTER);
  EXPECT_EQ(PMrestoreInstructionObjective(nullptr), PMERR_NULL_POINTER);
  PMdeleteModel(&plain);
}

class QuadraticInstrTest : public pm_test::EnvModelTest<> {};

TEST_F(QuadraticInstrTest, QuadraticDataUnderTheQuadraticCheckIsRefused) {
  // min x0 * x0 + x1, x0 + x1 >= 1: the load keeps a quadratic term
  const int code[] = {EP_PUSH_VAR, 0, EP_PUSH_VAR, 0, EP_MULTIPLY, EP_PUSH_VAR, 1, EP_PLUS,
                      EP_PUSH_VAR, 0, EP_PUSH_VAR, 1, EP_PLUS};
  const int sense = 1, obj_begin = 0, obj_length = 8, con_begin = 8, con_length = 5;
  const double numbers[] = {0}, lower[] = {0, 0}, upper[] = {10, 10};
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_INSTRUCT_LOADTYPE, 1), 0);
  ASSERT_EQ(PMloadInstruct(model_, 1, 1, 2, 0, &sense, "G", nullptr, code, 13, nullptr, numbers,
                           nullptr, &obj_begin, &obj_length, &con_begin, &con_length, lower, upper),
            0);
  ASSERT_GT(model_->qc_term_count, 0);
  EXPECT_EQ(PMzeroOutInstructionObjective(model_, 1), PMERR_INTERNAL_ERROR);
}

TEST(AddInstructDummyVariable, OnEmptyArraysAddsOneRowAndOneVariable) {
  int vars = 0, cons = 0, words = 0;
  int begins[2] = {0, -1}, lengths[1] = {-1}, code[2] = {-1, -1};
  char var_types[1] = {'?'}, con_types[1] = {'?'};
  double lower[1] = {-1}, upper[1] = {-1};
  int var_ints[1] = {-1}, con_ints[1] = {-1};
  ASSERT_EQ(PMaddInstructDummyVariable(&vars, &cons, &words, begins, lengths, code, var_types,
                                       con_types, lower, upper, var_ints, con_ints),
            0);
  EXPECT_EQ(vars, 1);
  EXPECT_EQ(cons, 1);
  EXPECT_EQ(words, 2);
  EXPECT_EQ(begins[1], 2);
  EXPECT_EQ(lengths[0], 2);
  EXPECT_EQ(code[0], EP_PUSH_VAR);
  EXPECT_EQ(code[1], 0);
  EXPECT_EQ(con_types[0], 'G');
  EXPECT_EQ(var_types[0], 'C');
  EXPECT_EQ(lower[0], 0.0);
  EXPECT_EQ(upper[0], PM_INFINITY);
  EXPECT_EQ(var_ints[0], 0);
  EXPECT_EQ(con_ints[0], 0);
}

TEST(AddInstructDummyVariable, ResultLoadsAsAModelWhoseRowBoundsTheNewVariable) {
  // a host's arrays: min x0, no rows yet; the dummy adds x1 >= 0
  int vars = 1, cons = 0, words = 2;
  int begins[2] = {2, 0}, lengths[1] = {0}, code[4] = {EP_PUSH_VAR, 0, 0, 0};
  char var_types[3] = {'C', '?', '\0'}, con_types[2] = {'?', '\0'};
  double lower[2] = {1, -1}, upper[2] = {5, -1};
  ASSERT_EQ(PMaddInstructDummyVariable(&vars, &cons, &words, begins, lengths, code, var_types,
                                       con_types, lower, upper, nullptr, nullptr),
            0);
  pPMenv env = nullptr;
  int error = 0;
  env = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
  ASSERT_NE(env, nullptr);
  pPMmodel model = PMcreateModel(env, &error);
  const int sense = 1, obj_begin = 0, obj_length = 2;
  const double numbers[] = {0};
  ASSERT_EQ(PMloadInstruct(model, cons, 1, vars, 0, &sense, con_types, var_types, code, words,
                           nullptr, numbers, nullptr, &obj_begin, &obj_length, begins, lengths,
                           lower, upper),
            0);
  int n = 0, m = 0;
  ASSERT_EQ(PMgetInfo(model, PM_IINFO_NUM_VARS, &n), 0);
  ASSERT_EQ(PMgetInfo(model, PM_IINFO_NUM_CONS, &m), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(m, 1);
  int status = 0;
  ASSERT_EQ(PMoptimize(model, PM_METHOD_FREE, &status), 0);
  double x[2] = {-1, -1};
  ASSERT_EQ(PMgetPrimalSolution(model, x), 0);
  EXPECT_NEAR(x[0], 1.0, 1e-12);
  EXPECT_GE(x[1], 0.0);
  PMdeleteModel(&model);
  PMdeleteEnv(&env);
}

TEST(AddInstructDummyVariable, NullArgumentsAreRefused) {
  int vars = 0, cons = 0, words = 0, begins[2] = {0}, lengths[1], code[2];
  char var_types[1], con_types[1];
  double lower[1], upper[1];
  int* ints[] = {&vars, &cons, &words, begins, lengths, code};
  for (int k = 0; k < 10; ++k) {
    int* p[6];
    for (int i = 0; i < 6; ++i) p[i] = k == i ? nullptr : ints[i];
    EXPECT_EQ(PMaddInstructDummyVariable(p[0], p[1], p[2], p[3], p[4], p[5],
                                         k == 6 ? nullptr : var_types,
                                         k == 7 ? nullptr : con_types, k == 8 ? nullptr : lower,
                                         k == 9 ? nullptr : upper, nullptr, nullptr),
              PMERR_NULL_POINTER)
        << "argument " << k;
  }
  EXPECT_EQ(vars, 0);
  EXPECT_EQ(cons, 0);
  EXPECT_EQ(words, 0);
}

}  // namespace
