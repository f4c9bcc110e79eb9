// The LP at a MIP incumbent: duals, reduced costs and basis of the re-solve
// with the integer columns fixed, its cache in the MIP solution record, the
// undo of every change, the set and semicontinuous fixing, and the errors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "mip/reform/mip_dual.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace {

constexpr double kInf = PM_INFINITY;

// min -3 x - 2 y - w
//   r0: x + y + w <= 4.5
//   r1: x + 3 y   <= 6
// x integer in [0, 10], y and w continuous >= 0.
//
// With x fixed at 3 the LP is min -2y - w, y + w <= 1.5, 3y <= 3: y = 1,
// w = 0.5, both rows binding, y and w basic. B' pi = c_B gives
// pi0 = -1 (from w) and pi0 + 3 pi1 = -2 (from y), so pi1 = -1/3; the
// reduced cost of x is -3 - (pi0 + pi1) = -5/3, those of y and w are 0.
struct SmallMilp {
  std::vector<double> c{-3, -2, -1};
  std::vector<double> b{4.5, 6};
  std::vector<char> senses{'L', 'L'};
  std::vector<int> starts{0, 2, 4, 5};
  std::vector<int> rows{0, 1, 0, 1, 0};
  std::vector<double> values{1, 1, 1, 3, 1};
  std::vector<double> lower{0, 0, 0};
  std::vector<double> upper{10, kInf, kInf};
  std::vector<char> types{'I', 'C', 'C', '\0'};
};

class MipDualTest : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    ASSERT_EQ(Load(milp_), 0);
  }

  int Load(const SmallMilp& p) {
    if (int rc = PMloadLPData(model_, 2, 3, 1, 0.0, p.c.data(), p.b.data(), p.senses.data(), 5,
                              p.starts.data(), nullptr, p.values.data(), p.rows.data(),
                              p.lower.data(), p.upper.data()))
      return rc;
    return PMloadVarType(model_, p.types.data());
  }

  // Gives the model an incumbent the way a finished MIP solve leaves it.
  void Incumbent(std::vector<double> x, int status) {
    if (!model_->mipsol) ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
    ASSERT_EQ(PMloadMIPSolutionInfo(model_, x.data(), &status, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
  }

  void CaptureLog() {
    PMsetModelLogfunc(
        model_,
        [](pPMmodel, const char* line, void* data) { *static_cast<std::string*>(data) += line; },
        &log_);
  }

  static int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + 1))
      ++count;
    return count;
  }

  SmallMilp milp_;
  std::string log_;
};

TEST_F(MipDualTest, DualsReducedCostsAndBasisMatchTheHandSolvedFixedLp) {
  Incumbent({3, 1, 0.5}, PM_STATUS_OPTIMAL);
  std::vector<double> x(3), y(2), d(3);
  std::vector<int> cstat(3), rstat(2);
  ASSERT_EQ(PMgetDualMIPsolution(model_, x.data(), y.data(), d.data(), cstat.data(), rstat.data()),
            0);
  const double want_x[] = {3, 1, 0.5}, want_y[] = {-1, -1.0 / 3}, want_d[] = {-5.0 / 3, 0, 0};
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(x[j], want_x[j], 1e-9) << "x" << j;
    EXPECT_NEAR(d[j], want_d[j], 1e-9) << "d" << j;
  }
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(y[i], want_y[i], 1e-9) << "y" << i;
  // x sat on its temporary bounds: strictly inside [0, 10] it is superbasic
  EXPECT_EQ(cstat[0], PM_BASTYPE_SBAS);
  EXPECT_GE(cstat[1], 0);
  EXPECT_GE(cstat[2], 0);
  EXPECT_LT(rstat[0], 0);
  EXPECT_LT(rstat[1], 0);
}

TEST_F(MipDualTest, ModelParametersAndRecordsAreAsBeforeOnSuccessAndFailure) {
  // non-default values of every parameter the re-solve overrides
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_DECOMPOSITION_TYPE, 0), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_SOLVER, 9), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, 6), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_SCALE, 2), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_SOLVER_FEASTOL, 3e-8), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_NLP_FEASTOL, 4e-7), 0);
  ASSERT_EQ(PMoptimize(model_, PM_METHOD_FREE, nullptr), 0);
  SolutionRecord* const sol = model_->sol;
  struct Case {
    const char* name;
    std::vector<double> x;
    int expected;
  };
  // x = 5 with x + y + w <= 4.5 leaves the fixed LP infeasible
  const Case cases[] = {{"feasible incumbent", {3, 1, 0.5}, 0},
                        {"infeasible fixing", {5, 0, 0}, PMERR_NUMERIC_INSTABILITY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Incumbent(c.x, PM_STATUS_FEASIBLE);
    MIPSolutionRecord* const mip = model_->mipsol;
    std::vector<double> y(2);
    EXPECT_EQ(PMgetDualMIPsolution(model_, nullptr, y.data(), nullptr, nullptr, nullptr),
              c.expected);
    std::vector<double> lower(3), upper(3);
    ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, lower.data(), upper.data()),
              0);
    EXPECT_EQ(lower, milp_.lower);
    EXPECT_EQ(upper, milp_.upper);
    char types[3] = {};
    ASSERT_EQ(PMgetVarType(model_, types), 0);
    EXPECT_EQ(std::string(types, 3), "ICC");
    EXPECT_EQ(model_->sol, sol);
    EXPECT_EQ(model_->mipsol, mip);
    EXPECT_EQ(mip->MIPstatus, PM_STATUS_FEASIBLE);
    EXPECT_EQ(std::vector<double>(mip->primal, mip->primal + 3), c.x);
    int value = -1;
    double real = 0.0;
    EXPECT_EQ(PMgetInfo(model_, PM_IINFO_ERR_OPTIM, &value), 0);
    EXPECT_EQ(value, 0);
    const std::pair<int, int> ints[] = {{PM_IPARAM_DECOMPOSITION_TYPE, 0},
                                        {PM_IPARAM_NLP_SOLVER, 9},
                                        {PM_IPARAM_LP_PRELEVEL, 6},
                                        {PM_IPARAM_LP_SCALE, 2}};
    for (const auto& [id, want] : ints) {
      ASSERT_EQ(PMgetModelIntParameter(model_, id, &value), 0);
      EXPECT_EQ(value, want) << "parameter " << id;
    }
    ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_SOLVER_FEASTOL, &real), 0);
    EXPECT_EQ(real, 3e-8);
    ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_NLP_FEASTOL, &real), 0);
    EXPECT_EQ(real, 4e-7);
    EXPECT_EQ(model_->glp, nullptr);  // solver memory is freed: the next solve starts cold
  }
}

TEST_F(MipDualTest, QuadraticModelFallsBackToTheNonlinearResolveAndPutsTheStartBack) {
  // a quadratic objective term sends the re-solve to the barrier and then
  // to the nonlinear path; whatever they answer, the start point, bounds
  // and the NLP solver choice are as before
  int rows[] = {-1}, first[] = {1}, second[] = {1};
  double coef[] = {1.0};
  ASSERT_EQ(PMloadQCData(model_, 1, rows, first, second, coef), 0);
  const std::vector<double> start{1, 2, 3};
  ASSERT_EQ(PMloadVarStartPoint(model_, start.data()), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_SOLVER, 9), 0);
  Incumbent({3, 1, 0.5}, PM_STATUS_LOCAL_OPTIMAL);
  double y[2];
  const int rc = PMgetDualMIPsolution(model_, nullptr, y, nullptr, nullptr, nullptr);
  if (rc != 0) EXPECT_EQ(model_->mipsol->dual_values, nullptr);
  std::vector<double> now(3), lower(3), upper(3);
  ASSERT_EQ(PMgetVarStartPoint(model_, now.data()), 0);
  EXPECT_EQ(now, start);
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, lower.data(), upper.data()),
            0);
  EXPECT_EQ(lower, milp_.lower);
  EXPECT_EQ(upper, milp_.upper);
  int solver = 0, err = -1;
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_NLP_SOLVER, &solver), 0);
  EXPECT_EQ(solver, 9);
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_ERR_OPTIM, &err), 0);
  EXPECT_EQ(err, 0);
}

TEST_F(MipDualTest, SecondRequestCopiesTheCacheWithoutResolving) {
  Incumbent({3, 1, 0.5}, PM_STATUS_OPTIMAL);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MIP_PRINTLEVEL, 1), 0);
  CaptureLog();
  const std::string opening = "Computing a dual MIP solution";
  std::vector<double> y(2), d(3);
  std::vector<int> cstat(3), rstat(2);
  ASSERT_EQ(PMgetMIPDualSolution(model_, y.data()), 0);
  EXPECT_EQ(Count(log_, opening), 1);
  EXPECT_EQ(Count(log_, "Computation of dual MIP solution SUCCEEDED (0)"), 1);
  ASSERT_EQ(PMgetMIPReducedCosts(model_, d.data()), 0);
  ASSERT_EQ(PMgetMIPBasis(model_, cstat.data(), nullptr), 0);
  ASSERT_EQ(PMgetMIPBasis(model_, nullptr, rstat.data()), 0);
  EXPECT_EQ(Count(log_, opening), 1) << "a cached request re-solved";
  EXPECT_NEAR(y[0], -1, 1e-9);
  EXPECT_NEAR(y[1], -1.0 / 3, 1e-9);
  EXPECT_NEAR(d[0], -5.0 / 3, 1e-9);
  EXPECT_EQ(cstat[0], PM_BASTYPE_SBAS);
  EXPECT_LT(rstat[1], 0);
  // a new incumbent makes the cache stale: the next request re-solves
  Incumbent({2, 4.0 / 3, 0}, PM_STATUS_OPTIMAL);
  ASSERT_EQ(PMgetMIPDualSolution(model_, y.data()), 0);
  EXPECT_EQ(Count(log_, opening), 2);
  // so does a deleted row (the incumbent stays, as a feasible point): with
  // r1 gone and x = 2, min -2y - w over y + w <= 2.5 takes y = 2.5 and the
  // one row's dual is -2
  int row1[] = {1};
  ASSERT_EQ(PMdeleteConstraints(model_, 1, row1), 0);
  ASSERT_NE(model_->mipsol, nullptr);
  y.assign(2, 7.0);
  ASSERT_EQ(PMgetMIPDualSolution(model_, y.data()), 0);
  EXPECT_EQ(Count(log_, opening), 3);
  EXPECT_NEAR(y[0], -2, 1e-9);
  EXPECT_EQ(y[1], 7.0);  // one row only
}

TEST_F(MipDualTest, FailedComputationLeavesNoCache) {
  Incumbent({5, 0, 0}, PM_STATUS_FEASIBLE);
  double y[2];
  EXPECT_EQ(PMgetMIPDualSolution(model_, y), PMERR_NUMERIC_INSTABILITY);
  EXPECT_EQ(model_->mipsol->dual_values, nullptr);
  EXPECT_EQ(model_->mipsol->dual_col_basis, nullptr);
  Incumbent({3, 1, 0.5}, PM_STATUS_FEASIBLE);
  EXPECT_EQ(PMgetMIPDualSolution(model_, y), 0);
  EXPECT_NEAR(y[0], -1, 1e-9);
}

// The interval of an integer column: its value in the re-solve shows which
// end the LP picked.
struct FixCase {
  const char* name;
  double value;     // incumbent value of x
  double cost;      // objective coefficient of x in the re-solve
  double expected;  // x in the re-solve
  int status;       // its basis status against [lower, 10]
  double lower;     // lower bound of x
};

void PrintTo(const FixCase& c, std::ostream* os) { *os << c.name; }

class MipDualFixTest : public pm_test::EnvModelTest<::testing::TestWithParam<FixCase>> {};

TEST_P(MipDualFixTest, IntegerColumnIntervalAndStatus) {
  const FixCase& c = GetParam();
  // min cost * x + y, row x - y <= 20 (never binding), x integer in
  // [lower, 10], y continuous in [0, 1]
  const double obj[] = {c.cost, 1}, rhs[] = {20}, lo[] = {c.lower, 0}, up[] = {10, 1};
  const char senses[] = {'L'};
  const int starts[] = {0, 1, 2}, rows[] = {0, 0};
  const double values[] = {1, -1};
  ASSERT_EQ(PMloadLPData(model_, 1, 2, 1, 0.0, obj, rhs, senses, 2, starts, nullptr, values, rows,
                         lo, up),
            0);
  ASSERT_EQ(PMloadVarType(model_, "IC"), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_INTTOL, 1e-6), 0);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  model_->mipsol->primal[0] = c.value;
  model_->mipsol->primal[1] = 0;
  model_->mipsol->MIPstatus = PM_STATUS_OPTIMAL;
  double x[2];
  int cstat[2];
  ASSERT_EQ(PMgetDualMIPsolution(model_, x, nullptr, nullptr, cstat, nullptr), 0);
  EXPECT_NEAR(x[0], c.expected, 1e-12);
  EXPECT_EQ(cstat[0], c.status);
}

// inttol 1e-6, feasibility tolerance 1e-7: 2.9999995 is 5e-7 from 3, not
// within 1e-7, so x may range over [2.9999995, 3]; 3.00000001 is fixed at 3.
const FixCase kFixCases[] = {
    {"near_three_pushed_up", 2.9999995, -1, 3, PM_BASTYPE_SBAS, -10},
    {"near_three_pushed_down", 2.9999995, 1, 2.9999995, PM_BASTYPE_SBAS, -10},
    {"just_above_three_is_fixed", 3.00000001, 1, 3, PM_BASTYPE_SBAS, -10},
    {"negative_value", -3, 1, -3, PM_BASTYPE_SBAS, -10},
    {"at_own_lower_bound", 0, -1, 0, PM_BASTYPE_ATLO, 0},
    {"at_own_upper_bound", 10, 1, 10, PM_BASTYPE_ATUP, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MipDualFixTest, ::testing::ValuesIn(kFixCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets and semicontinuous columns, fixed at the MIP point and released.
class SetsFixTest : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    std::vector<double> obj(kCols, 1.0), lo(kCols, 0.0), up(kCols, 7.0);
    const double rhs[] = {100};
    const char senses[] = {'L'};
    std::vector<int> starts(kCols + 1), rows(kCols, 0);
    std::vector<double> values(kCols, 1.0);
    for (int j = 0; j <= kCols; ++j) starts[j] = j;
    ASSERT_EQ(PMloadLPData(model_, 1, kCols, 1, 0.0, obj.data(), rhs, senses, kCols,
                           starts.data(), nullptr, values.data(), rows.data(), lo.data(),
                           up.data()),
              0);
  }
  void Bounds(std::vector<double>& lower, std::vector<double>& upper) {
    lower.assign(kCols, 0.0);
    upper.assign(kCols, 0.0);
    ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, lower.data(), upper.data()),
              0);
  }
  static constexpr int kCols = 9;
};

TEST_F(SetsFixTest, MembersFixedByTypeAndReleased) {
  // set 0: type 3 over columns 0, 1 (0.4999 -> 0, 0.5 -> 1)
  // set 1: type 2 over columns 2, 3 (two members: untouched)
  // set 2: type 2 over columns 4, 5, 6 (a member at 0 keeps upper bound 0)
  // set 3: type 4, cardinality 0, one member, column 7 (at 0: upper 0)
  // column 8 is an integer member of set 2: left to the integer fixing
  const char types[] = {3, 2, 2, 4};
  const int card[] = {0, 0, 0, 0};
  const int begins[] = {0, 2, 4, 8, 9};
  const int members[] = {0, 1, 2, 3, 4, 5, 6, 8, 7};
  ASSERT_EQ(PMloadVarType(model_, "CCCCCCCCI"), 0);
  ASSERT_EQ(PMloadSETSData(model_, 4, types, card, begins, members), 0);
  const double x[kCols] = {0.4999, 0.5, 0, 0, 0, 2, 1e-9, 0, 0};
  std::vector<double> lower0, upper0;
  Bounds(lower0, upper0);
  int counter = -1;
  pm::set_vars_for_sets(model_, x, lower0.data(), upper0.data(), &counter, 0);
  std::vector<double> lower, upper;
  Bounds(lower, upper);
  const double want_lower[kCols] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
  const double want_upper[kCols] = {0, 1, 7, 7, 0, 7, 0, 0, 7};
  for (int j = 0; j < kCols; ++j) {
    EXPECT_EQ(lower[j], want_lower[j]) << "column " << j;
    EXPECT_EQ(upper[j], want_upper[j]) << "column " << j;
  }
  // two type-3 members, columns 4 and 6 of set 2, column 7 of set 3
  EXPECT_EQ(counter, 5);
  int unused = 0;
  pm::set_vars_for_sets(model_, x, lower0.data(), upper0.data(), &unused, 1);
  Bounds(lower, upper);
  EXPECT_EQ(lower, lower0);
  EXPECT_EQ(upper, upper0);
}

TEST_F(SetsFixTest, SemicontinuousColumnsAreCountedButKeepTheirBounds) {
  // semicontinuous columns refuse bound edits while they are not
  // reformulated, so the fixing has no effect on them
  const int columns[] = {0, 1};
  const double levels[] = {5, 5}, uppers[] = {7, 7};
  ASSERT_EQ(PMloadSemiContData(model_, 2, columns, levels, uppers), 0);
  std::vector<double> lower0, upper0, lower, upper;
  Bounds(lower0, upper0);
  const double x[kCols] = {4.9, 4.99999995};
  int counter = 0;
  pm::set_vars_for_sets(model_, x, lower0.data(), upper0.data(), &counter, 0);
  EXPECT_EQ(counter, 2);
  Bounds(lower, upper);
  EXPECT_EQ(lower, lower0);
  EXPECT_EQ(upper, upper0);
}

TEST(SortAssignVar, OrdersPairsLikeLexicographicCompareAndNeverAnswersZero) {
  const int pairs[][2] = {{1, 2}, {2, 1}, {1, 1}, {-3, 9}, {2, 2}, {1, 2}};
  for (const auto& a : pairs) {
    for (const auto& b : pairs) {
      const bool after = a[0] > b[0] || (a[0] == b[0] && a[1] > b[1]);
      EXPECT_EQ(pm::sort_assign_var(a, b), after ? 1 : -1)
          << a[0] << "," << a[1] << " vs " << b[0] << "," << b[1];
    }
  }
  std::vector<std::array<int, 2>> list = {{2, 1}, {1, 2}, {-3, 9}, {1, 1}, {2, 2}};
  std::qsort(list.data(), list.size(), sizeof(list[0]), pm::sort_assign_var);
  const std::vector<std::array<int, 2>> sorted = {{-3, 9}, {1, 1}, {1, 2}, {2, 1}, {2, 2}};
  EXPECT_EQ(list, sorted);
}

TEST_F(MipDualTest, SlacksAtTheIncumbent) {
  Incumbent({3, 1, 0.25}, PM_STATUS_FEASIBLE);
  double s[2] = {};
  ASSERT_EQ(PMgetMIPSlacks(model_, s), 0);
  EXPECT_NEAR(s[0], 4.5 - (3 + 1 + 0.25), 1e-12);
  EXPECT_NEAR(s[1], 6 - (3 + 3), 1e-12);
}

TEST_F(MipDualTest, ErrorRows) {
  const int kNoRecord = -1;
  struct Case {
    const char* name;
    int mip_status;  // kNoRecord: no MIP solution record
    bool null_model;
    int which;       // 0 dual MIP solution, 1 slacks, 2 SDP, 3 duals, 4 reduced costs, 5 basis
    bool null_output;
    int expected;
  };
  const Case cases[] = {
      {"dual solution, null model", 1, true, 0, false, PMERR_NULL_POINTER},
      {"dual solution, no record", kNoRecord, false, 0, false, PMERR_INFO_NOT_AVAILABLE},
      {"dual solution, infeasible MIP", 3, false, 0, false, PMERR_INFO_NOT_AVAILABLE},
      {"dual solution, unknown status", 12, false, 0, false, PMERR_INFO_NOT_AVAILABLE},
      {"dual solution, basic optimal status", 2, false, 0, false, PMERR_INFO_NOT_AVAILABLE},
      {"slacks, null model", 1, true, 1, false, PMERR_NULL_POINTER},
      {"slacks, infeasible MIP", 3, false, 1, false, PMERR_INFO_NOT_AVAILABLE},
      {"slacks, no record", kNoRecord, false, 1, false, PMERR_INFO_NOT_AVAILABLE},
      {"slacks, null array", 1, false, 1, true, PMERR_NULL_POINTER},
      {"SDP, null model", 1, true, 2, false, PMERR_NULL_POINTER},
      {"SDP, null arrays", 1, false, 2, true, PMERR_NULL_POINTER},
      {"SDP, no SDP data", 1, false, 2, false, PMERR_INFO_NOT_AVAILABLE},
      {"duals, null output", 1, false, 3, true, PMERR_NULL_POINTER},
      {"duals, null model", 1, true, 3, false, PMERR_NULL_POINTER},
      {"duals, no record", kNoRecord, false, 3, false, PMERR_INFO_NOT_AVAILABLE},
      {"duals, infeasible MIP", 3, false, 3, false, PMERR_INFO_NOT_AVAILABLE},
      // status 2 passes the getter, but the computation needs 1, 5 or 8
      {"duals, basic optimal status", 2, false, 3, false, PMERR_INFO_NOT_AVAILABLE},
      {"reduced costs, null output", 1, false, 4, true, PMERR_NULL_POINTER},
      {"reduced costs, unknown status", 12, false, 4, false, PMERR_INFO_NOT_AVAILABLE},
      {"basis, both outputs null", 1, false, 5, true, PMERR_NULL_POINTER},
      {"basis, local optimal status", 8, false, 5, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PMfreeMIPSolutionMemory(model_);
    if (c.mip_status != kNoRecord) Incumbent({3, 1, 0.5}, c.mip_status);
    pPMmodel m = c.null_model ? nullptr : model_;
    double values[3] = {7, 7, 7};
    int cstat[3], rstat[2];
    int rc = -1;
    switch (c.which) {
      case 0: rc = PMgetDualMIPsolution(m, values, nullptr, nullptr, nullptr, nullptr); break;
      case 1: rc = PMgetMIPSlacks(m, c.null_output ? nullptr : values); break;
      case 2: rc = PMgetMIPSDPSolution(m, c.null_output ? nullptr : values, values); break;
      case 3: rc = PMgetMIPDualSolution(m, c.null_output ? nullptr : values); break;
      case 4: rc = PMgetMIPReducedCosts(m, c.null_output ? nullptr : values); break;
      default:
        rc = c.null_output ? PMgetMIPBasis(m, nullptr, nullptr) : PMgetMIPBasis(m, cstat, rstat);
        break;
    }
    EXPECT_EQ(rc, c.expected);
    if (rc != 0 && c.which == 1) {
      EXPECT_EQ(values[0], 7.0);  // the array stays as it was
    }
  }
}

}  // namespace
