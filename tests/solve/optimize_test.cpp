// PMoptimize on small LPs: methods, statuses, the explicit dual, trivial
// models, refusals, parameter restores, and the optimality verifier.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/optimize.h"
#include "solve_fixture.h"

namespace {

using solve_test::DenseLp;
using solve_test::SolveTest;

constexpr double kInf = PM_INFINITY;

// Optima worked out by hand (vertex enumeration of two-variable LPs).
const std::vector<DenseLp>& Fixtures() {
  static const std::vector<DenseLp> lps = {
      // x1 + 2 x2 <= 4, 3 x1 + x2 <= 6: vertex (8/5, 6/5).
      {"min_two_rows", 1, {{1, 2}, {3, 1}}, {'L', 'L'}, {4, 6}, {-1, -1}, {0, 0}, {kInf, kInf},
       2, -2.8},
      {"max_two_rows", -1, {{1, 2}, {3, 1}}, {'L', 'L'}, {4, 6}, {1, 1}, {0, 0}, {kInf, kInf},
       2, 2.8},
      // x + y >= 4, x - y = 1: x = 2.5, y = 1.5.
      {"ge_and_eq", 1, {{1, 1}, {1, -1}}, {'G', 'E'}, {4, 1}, {2, 3}, {0, 0}, {kInf, kInf}, 2,
       9.5},
      // x + y >= -2, z - x = 0, x >= -5 free above, y in [0, 3], z free:
      // x = -5, y = 3, objective -8 plus the constant 1.5.
      {"bounds_and_free",
       1,
       {{1, 1, 0}, {-1, 0, 1}},
       {'G', 'E'},
       {-2, 0},
       {1, -1, 0},
       {-5, 0, -kInf},
       {kInf, 3, kInf},
       2,
       -6.5,
       1.5},
      // x + y <= 4, x + 3 y <= 6, x <= 3: x = 3, y = 1.
      {"max_upper_bound", -1, {{1, 1}, {1, 3}}, {'L', 'L'}, {4, 6}, {3, 2}, {0, 0}, {3, kInf},
       2, 11.0},
      {"infeasible", 1, {{1, 1}, {1, 1}}, {'L', 'G'}, {1, 2}, {1, 1}, {0, 0}, {kInf, kInf}, 3,
       0.0},
      {"unbounded", 1, {{1, -1}}, {'L'}, {1}, {-1, 0}, {0, 0}, {kInf, kInf}, 4, 0.0},
  };
  return lps;
}

bool StatusMatches(int expected, int got) {
  // Infeasible and unbounded answers may come as "infeasible or unbounded".
  if (expected == 3 || expected == 4) return got == expected || got == 6;
  return got == expected;
}

struct SolveCase {
  int fixture;
  int method;
  bool explicit_dual;
};

void PrintTo(const SolveCase& c, std::ostream* os) {
  *os << Fixtures()[c.fixture].name << " method " << c.method
      << (c.explicit_dual ? " through the explicit dual" : "");
}

std::string CaseName(const testing::TestParamInfo<SolveCase>& info) {
  return std::string(Fixtures()[info.param.fixture].name) + "_method" +
         std::to_string(info.param.method) + (info.param.explicit_dual ? "_dual" : "");
}

std::vector<SolveCase> AllCases() {
  std::vector<SolveCase> cases;
  for (int f = 0; f < static_cast<int>(Fixtures().size()); ++f)
    for (int method : {0, 1, 2})
      for (bool dual : {false, true}) cases.push_back({f, method, dual});
  return cases;
}

class OptimizeLp : public SolveTest, public testing::WithParamInterface<SolveCase> {};

TEST_P(OptimizeLp, ReachesTheKnownResult) {
  const DenseLp& lp = Fixtures()[GetParam().fixture];
  ASSERT_EQ(lp.load(model_), 0);
  if (GetParam().explicit_dual) {
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_PROB_TO_SOLVE, 2), 0);
    // Without IUSOL an infeasible or unbounded verdict of the dual is final
    // (no primal re-solve); see WarmDualOnUnboundedLpEnds below.
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SOLVER_IUSOL,
                                     lp.expected_status == 2 ? 1 : 0),
              0);
  }
  // A bound on the time turns a solve that does not end into a failure.
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_SOLVER_TIMLMT, 20.0), 0);
  int status = -7;
  const int rc = PMoptimize(model_, GetParam().method, &status);
  ASSERT_EQ(rc, 0);
  EXPECT_TRUE(StatusMatches(lp.expected_status, status)) << "status " << status;
  if (lp.expected_status != 2) return;
  double objective = 0;
  ASSERT_EQ(PMgetObjective(model_, &objective), 0);
  EXPECT_NEAR(objective, lp.expected_objective, 1e-9 * (1 + std::fabs(lp.expected_objective)));
  std::vector<double> x(lp.cols());
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  double direct = lp.constant;
  for (int j = 0; j < lp.cols(); ++j) {
    EXPECT_GE(x[j], lp.lower[j] - 1e-9);
    EXPECT_LE(x[j], lp.upper[j] + 1e-9);
    direct += lp.c[j] * x[j];
  }
  EXPECT_NEAR(direct, lp.expected_objective, 1e-9 * (1 + std::fabs(lp.expected_objective)));
  // The parameters the explicit dual changes are back.
  int prob = -1;
  PMgetModelIntParameter(model_, PM_IPARAM_PROB_TO_SOLVE, &prob);
  EXPECT_EQ(prob, GetParam().explicit_dual ? 2 : 0);
  // The verifier finds nothing to report on a minimization's solution.
  if (lp.sense == 1) {
    PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 1);
    log_.clear();
    CaptureLog(model_);
    EXPECT_EQ(pm::PMverifyOptimality(model_), 0);
    EXPECT_EQ(log_.find("Perror"), std::string::npos) << log_;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OptimizeLp, testing::ValuesIn(AllCases()), CaseName);

// ---- refusals and restores ----

TEST_F(SolveTest, UnloadedModelAnswers2031AndRestoresParameters) {
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, 8192 | 4), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SOLVER_IUSOL, 1), 0);
  int status = 77;
  EXPECT_EQ(PMoptimize(model_, 0, &status), PMERR_NOT_LOADED);
  EXPECT_EQ(status, 77);
  int prelevel = 0, iusol = 0, threads = 0;
  PMgetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, &prelevel);
  PMgetModelIntParameter(model_, PM_IPARAM_SOLVER_IUSOL, &iusol);
  PMgetModelIntParameter(model_, PM_IPARAM_IPM_NUM_THREADS, &threads);
  EXPECT_EQ(prelevel, 8192 | 4);
  EXPECT_EQ(iusol, 1);
  EXPECT_EQ(model_->last_optim_error, PMERR_NOT_LOADED);
  EXPECT_EQ(PMoptimize(nullptr, 0, &status), PMERR_NULL_POINTER);
  EXPECT_EQ(PMoptimize(model_, 0, nullptr), PMERR_NOT_LOADED);
}

TEST_F(SolveTest, ThreadingRulesAndRestores) {
  ASSERT_EQ(Fixtures()[0].load(model_), 0);
  int ipm_threads = 0;
  PMgetModelIntParameter(model_, PM_IPARAM_IPM_NUM_THREADS, &ipm_threads);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NUM_THREADS, 4), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MULTITHREAD_MODE, 2), 0);
  int status = 0;
  // Parallel-only mode with several threads takes the barrier alone.
  EXPECT_EQ(PMoptimize(model_, 1, &status), PMERR_NOT_SUPPORTED);
  // The barrier runs (not installed here) and the thread count comes back.
  EXPECT_EQ(PMoptimize(model_, 3, &status), PMERR_XSOLVER_NOT_INSTALLED);
  int after = -1;
  PMgetModelIntParameter(model_, PM_IPARAM_IPM_NUM_THREADS, &after);
  EXPECT_EQ(after, ipm_threads);
  // Concurrent-only mode refuses the barrier.
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MULTITHREAD_MODE, 4), 0);
  EXPECT_EQ(PMoptimize(model_, 3, &status), PMERR_NOT_SUPPORTED);
}

TEST_F(SolveTest, UnknownMethodOnAnLpAnswers2006) {
  ASSERT_EQ(Fixtures()[0].load(model_), 0);
  int status = 0;
  EXPECT_EQ(PMoptimize(model_, 7, &status), PMERR_UNKNOWN_SOLVER_TYPE);
  EXPECT_EQ(status, pm::kStatusUnknown);
  EXPECT_EQ(model_->last_optim_error, PMERR_UNKNOWN_SOLVER_TYPE);
}

TEST_F(SolveTest, IntegerTypesAreNotLookedAt) {
  // The integer optimum of this LP is -2; PMoptimize solves the relaxation.
  ASSERT_EQ(Fixtures()[0].load(model_), 0);
  ASSERT_EQ(PMloadVarType(model_, "II"), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  EXPECT_EQ(status, 2);
  double objective = 0;
  PMgetObjective(model_, &objective);
  EXPECT_NEAR(objective, -2.8, 1e-9);
}

// The dual simplex started from a loaded basis on an unbounded LP does not
// end (its phase 1 refactors without pivoting); the explicit dual's primal
// re-solve with IUSOL meets this. Enable when the simplex handles it.
TEST_F(SolveTest, WarmDualOnUnboundedLpEnds) {
  ASSERT_EQ(Fixtures()[6].load(model_), 0);  // "unbounded"
  const int cstat[] = {-1, 0}, rstat[] = {-1};
  ASSERT_EQ(PMloadBasis(model_, cstat, rstat), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_SOLVER_TIMLMT, 20.0), 0);
  int status = 0;
  EXPECT_EQ(PMoptimize(model_, 2, &status), 0);
  EXPECT_TRUE(StatusMatches(4, status)) << status;
}

// ---- trivial models ----

TEST_F(SolveTest, RowsWithoutColumns) {
  struct Case {
    std::vector<char> types;
    std::vector<double> b;
    int status;
    double pinfeas;
  };
  const Case cases[] = {
      {{'L', 'G', 'E'}, {1, -1, 0}, 2, 0.0},
      {{'L', 'G'}, {0, 1}, 3, 1.0},
      {{'E', 'L'}, {-2.5, -4}, 3, 4.0},
  };
  for (const Case& c : cases) {
    pPMmodel model = Extra();
    const int start = 0;
    ASSERT_EQ(PMloadLPData(model, static_cast<int>(c.b.size()), 0, 1, 0.0, nullptr, c.b.data(),
                           c.types.data(), 0, &start, nullptr, nullptr, nullptr, nullptr,
                           nullptr),
              0);
    int status = 0;
    EXPECT_EQ(PMoptimize(model, 0, &status), 0);
    EXPECT_EQ(status, c.status);
    EXPECT_DOUBLE_EQ(model->sol->pinfeas, c.pinfeas);
    std::vector<double> slack(c.b.size());
    ASSERT_EQ(PMgetSlacks(model, slack.data()), 0);
    EXPECT_EQ(slack, c.b);
  }
}

TEST_F(SolveTest, ColumnsWithoutRows) {
  // min 2x - 3y + 0z + 1: x at 1, y at 5, z at its smaller bound -3.
  const std::vector<double> c{2, -3, 0}, l{1, -2, -3}, u{4, 5, 7};
  const std::vector<int> starts{0, 0, 0, 0};
  ASSERT_EQ(PMloadLPData(model_, 0, 3, 1, 1.0, c.data(), nullptr, nullptr, 0, starts.data(),
                         nullptr, nullptr, nullptr, l.data(), u.data()),
            0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  EXPECT_EQ(status, 2);
  std::vector<double> x(3);
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  EXPECT_EQ(x, (std::vector<double>{1, 5, -3}));
  double objective = 0;
  PMgetObjective(model_, &objective);
  EXPECT_DOUBLE_EQ(objective, 2 - 15 + 1);

  // A negative cost on a column without an upper bound is unbounded.
  pPMmodel unbounded = Extra();
  const std::vector<double> c2{1, -1}, l2{0, 0}, u2{3, kInf};
  const std::vector<int> s2{0, 0, 0};
  ASSERT_EQ(PMloadLPData(unbounded, 0, 2, 1, 0.0, c2.data(), nullptr, nullptr, 0, s2.data(),
                         nullptr, nullptr, nullptr, l2.data(), u2.data()),
            0);
  ASSERT_EQ(PMoptimize(unbounded, 0, &status), 0);
  EXPECT_EQ(status, 4);
  PMgetObjective(unbounded, &objective);
  EXPECT_DOUBLE_EQ(objective, -1e30);
}

// ---- explicit dual model ----

struct DualData {
  int sense = 0;
  double constant = 1;
  std::vector<double> c, b, l, u;
  std::vector<char> types;
  std::vector<int> starts;
  std::vector<double> values;
  std::vector<int> rows;
  int m = 0, n = 0, nnz = 0;
};

DualData ReadBack(pPMmodel model) {
  DualData d;
  int cones, qc, cone_nnz, nlp, nlp_obj, vlen, clen, conelen;
  EXPECT_EQ(PMgetDimensions(model, &d.n, &d.m, &cones, &d.nnz, &qc, &cone_nnz, &nlp, &nlp_obj,
                            &vlen, &clen, &conelen),
            0);
  d.c.resize(d.n);
  d.l.resize(d.n);
  d.u.resize(d.n);
  d.b.resize(d.m);
  d.types.resize(d.m + 1);
  d.starts.resize(d.n + 1);
  d.values.resize(d.nnz);
  d.rows.resize(d.nnz);
  EXPECT_EQ(PMgetLPData(model, &d.sense, &d.constant, d.c.data(), d.b.data(), d.types.data(),
                        d.starts.data(), nullptr, d.values.data(), d.rows.data(), d.l.data(),
                        d.u.data()),
            0);
  d.types.resize(d.m);
  return d;
}

TEST_F(SolveTest, DualOfNonnegativeColumnsAndGreaterRows) {
  // min x0 + 2 x1 + 3 x2 + 4;  x0 + x1 >= 1;  x1 + 2 x2 >= 2; x >= 0.
  const DenseLp lp{"g", 1, {{1, 1, 0}, {0, 1, 2}}, {'G', 'G'}, {1, 2}, {1, 2, 3}, {0, 0, 0},
                   {kInf, kInf, kInf}, 2, 0.0, 4.0};
  ASSERT_EQ(lp.load(model_), 0);
  pPMmodel dual = Extra();
  ASSERT_EQ(PMgetDualModel(model_, dual), 0);
  const DualData d = ReadBack(dual);
  EXPECT_EQ(d.m, 3);
  EXPECT_EQ(d.n, 2);
  EXPECT_EQ(d.sense, -1);
  EXPECT_EQ(d.constant, 0.0);
  EXPECT_EQ(d.types, (std::vector<char>{'L', 'L', 'L'}));
  EXPECT_EQ(d.b, lp.c);
  EXPECT_EQ(d.c, lp.b);
  EXPECT_EQ(d.l, (std::vector<double>{0, 0}));
  EXPECT_EQ(d.u, (std::vector<double>{kInf, kInf}));
  // Column i of the dual is row i of A.
  EXPECT_EQ(d.starts, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(d.rows, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(d.values, (std::vector<double>{1, 1, 1, 2}));
  // A model that holds data already is refused.
  EXPECT_EQ(PMgetDualModel(model_, dual), PMERR_ALREADY_LOADED);
  EXPECT_EQ(PMgetDualModel(Extra(), Extra()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetDualModel(nullptr, dual), PMERR_NULL_POINTER);
}

TEST_F(SolveTest, DualOfAMaximizationMirrorsBoundsAndSenses) {
  // max x0 + x1; x0 + x1 <= 4 (L); x0 - x1 >= -1 (G); x0 = ... (E) row.
  const DenseLp lp{"max", -1, {{1, 1}, {1, -1}, {1, 0}}, {'L', 'G', 'E'}, {4, -1, 1}, {1, 1},
                   {0, 0}, {kInf, kInf}, 2, 0.0};
  ASSERT_EQ(lp.load(model_), 0);
  pPMmodel dual = Extra();
  ASSERT_EQ(PMgetDualModel(model_, dual), 0);
  const DualData d = ReadBack(dual);
  EXPECT_EQ(d.sense, 1);
  EXPECT_EQ(d.types, (std::vector<char>{'G', 'G'}));
  // L row: [-inf, 0] mirrored to [0, inf]; G row: [0, inf] to [-inf, 0];
  // E row stays free.
  EXPECT_EQ(d.l, (std::vector<double>{0, -kInf, -kInf}));
  EXPECT_EQ(d.u, (std::vector<double>{kInf, 0, kInf}));
}

TEST_F(SolveTest, DualBoundColumnsAndTheirNames) {
  // Columns: [2, 5], [0, 0], (-inf, 3], free; rows named, columns named.
  const DenseLp lp{"bounds", 1, {{1, 1, 1, 1}}, {'L'}, {10}, {1, -1, 2, 0},
                   {2, 0, -kInf, -kInf}, {5, 0, 3, kInf}, 2, 0.0};
  ASSERT_EQ(lp.load(model_), 0);
  char r0[] = "cap", c0[] = "x", c1[] = "fixed", c2[] = "upper", c3[] = "free";
  char* row_names[] = {r0};
  char* col_names[] = {c0, c1, c2, c3};
  ASSERT_EQ(PMloadNameData(model_, "T", nullptr, nullptr, nullptr, nullptr, row_names, col_names,
                           nullptr),
            0);
  pPMmodel dual = Extra();
  ASSERT_EQ(PMgetDualModel(model_, dual), 0);
  const DualData d = ReadBack(dual);
  ASSERT_EQ(d.n, 1 + 2 + 2 + 1);
  EXPECT_EQ(d.types, (std::vector<char>{'E', 'E', 'E', 'E'}));
  // Bound duals in column order: YL then YU of x, YL and YU of fixed, YU of upper.
  EXPECT_EQ(d.c, (std::vector<double>{10, 2, 5, 0, 0, 3}));
  EXPECT_EQ(d.l, (std::vector<double>{-kInf, 0, -kInf, 0, -kInf, -kInf}));
  EXPECT_EQ(d.u, (std::vector<double>{0, kInf, 0, kInf, 0, 0}));
  EXPECT_EQ(d.rows, (std::vector<int>{0, 1, 2, 3, 0, 0, 1, 1, 2}));
  const char* expected[] = {"cap", "YL_x", "YU_x", "YL_fixed", "YU_fixed", "YU_upper"};
  for (int j = 0; j < d.n; ++j) {
    char name[256] = {};
    ASSERT_EQ(PMgetVariableNamej(dual, j, name), 0);
    EXPECT_STREQ(name, expected[j]);
  }
  char row[256] = {};
  ASSERT_EQ(PMgetConstraintNamei(dual, 2, row), 0);
  EXPECT_STREQ(row, "upper");
}

TEST_F(SolveTest, DualNamesColumnsByIndexWithoutColumnNames) {
  const DenseLp lp{"idx", 1, {{1, 1, 1, 1}}, {'L'}, {10}, {1, 1, 1, 1}, {0, 0, 0, 1},
                   {kInf, kInf, kInf, kInf}, 2, 0.0};
  ASSERT_EQ(lp.load(model_), 0);
  char r0[] = "cap";
  char* row_names[] = {r0};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, row_names,
                           nullptr, nullptr),
            0);
  pPMmodel dual = Extra();
  ASSERT_EQ(PMgetDualModel(model_, dual), 0);
  char name[256] = {};
  ASSERT_EQ(PMgetVariableNamej(dual, 1, name), 0);
  EXPECT_STREQ(name, "YL_X0000003");
}

// The dual of a solved LP, built with its dual basis, solves to the primal's
// optimum without the objective constant, which the dual leaves out.
TEST_F(SolveTest, DualOfASolvedLpHasTheSameOptimum) {
  for (const DenseLp& lp : Fixtures()) {
    if (lp.expected_status != 2) continue;
    pPMmodel primal = Extra();
    ASSERT_EQ(lp.load(primal), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(primal, 2, &status), 0) << lp.name;
    pPMmodel dual = Extra();
    ASSERT_EQ(PMgetDualModel(primal, dual), 0) << lp.name;
    EXPECT_EQ(dual->sol ? dual->sol->basis_status : -1, PM_STATUS_LOADED) << lp.name;
    ASSERT_EQ(PMsetModelDouParameter(dual, PM_DPARAM_SOLVER_TIMLMT, 20.0), 0);
    ASSERT_EQ(PMoptimize(dual, 0, &status), 0) << lp.name;
    EXPECT_EQ(status, 2) << lp.name;
    double objective = 0;
    PMgetObjective(dual, &objective);
    EXPECT_NEAR(objective, lp.expected_objective - lp.constant, 1e-9) << lp.name;
  }
}

TEST(MakeAt, MatchesADenseTranspose) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> value(-5, 5);
  const int m = 9, n = 13;
  std::vector<std::vector<double>> dense(m, std::vector<double>(n, 0.0));
  // Columns with spare room after their entries (lengths given).
  std::vector<int> starts, lengths, rows;
  std::vector<double> values;
  for (int j = 0; j < n; ++j) {
    starts.push_back(static_cast<int>(rows.size()));
    int len = 0;
    for (int i = 0; i < m; ++i) {
      if (rng() % 3 == 0) {
        dense[i][j] = value(rng);
        rows.push_back(i);
        values.push_back(dense[i][j]);
        ++len;
      }
    }
    lengths.push_back(len);
    rows.push_back(0);  // spare slot
    values.push_back(99);
  }
  starts.push_back(static_cast<int>(rows.size()));
  std::vector<int> rowbeg(m + 1), colind(rows.size());
  std::vector<double> rowval(rows.size());
  ASSERT_EQ(pm::makeAt(m, n, static_cast<int>(rows.size()), starts.data(), lengths.data(),
                       rows.data(), values.data(), rowbeg.data(), colind.data(), rowval.data()),
            0);
  for (int i = 0; i < m; ++i) {
    std::vector<double> row(n, 0.0);
    int last = -1;
    for (int k = rowbeg[i]; k < rowbeg[i + 1]; ++k) {
      EXPECT_GT(colind[k], last);
      last = colind[k];
      row[colind[k]] = rowval[k];
    }
    EXPECT_EQ(row, dense[i]) << "row " << i;
  }
}

TEST_F(SolveTest, ChooseOrientFollowsTheParameterAndTheShape) {
  ASSERT_EQ(Fixtures()[0].load(model_), 0);
  EXPECT_EQ(pm::PMI_choose_orient(model_, 0), 0);
  PMsetModelIntParameter(model_, PM_IPARAM_PROB_TO_SOLVE, 2);
  EXPECT_EQ(pm::PMI_choose_orient(model_, 0), 1);
  EXPECT_EQ(pm::PMI_choose_orient(model_, 3), 0);

  // 3000 rows over 10 columns: many more rows than columns favour the dual.
  auto tall = [&](int m, int n) {
    pPMmodel model = Extra();
    std::vector<int> starts(n + 1), rows;
    std::vector<double> values, c(n, 1.0), b(m, 1.0);
    std::vector<char> types(m, 'G');
    for (int j = 0; j < n; ++j) {
      starts[j] = static_cast<int>(rows.size());
      for (int i = j; i < m; i += n) {
        rows.push_back(i);
        values.push_back(1.0);
      }
    }
    starts[n] = static_cast<int>(rows.size());
    EXPECT_EQ(PMloadLPData(model, m, n, 1, 0.0, c.data(), b.data(), types.data(),
                           static_cast<int>(rows.size()), starts.data(), nullptr, values.data(),
                           rows.data(), nullptr, nullptr),
              0);
    return model;
  };
  EXPECT_EQ(pm::PMI_choose_orient(tall(3000, 10), 0), 1);
  EXPECT_EQ(pm::PMI_choose_orient(tall(3000, 3000), 0), 0);
}

// ---- optimality verifier ----

class Verifier : public SolveTest {
 protected:
  // min -x0 - x1; x0 + 2 x1 <= 4; 3 x0 + x1 <= 6: optimum (1.6, 1.2) with
  // duals (-0.4, -0.2), solved by hand.
  void LoadSolved() {
    ASSERT_EQ(Fixtures()[0].load(model_), 0);
    ASSERT_EQ(pm::PMallocateSolution(model_), 0);
    SolutionRecord* s = model_->sol;
    s->primal[0] = 1.6;
    s->primal[1] = 1.2;
    s->slacks[0] = s->slacks[1] = 0.0;
    s->dual[0] = -0.4;
    s->dual[1] = -0.2;
    s->reduced_costs[0] = s->reduced_costs[1] = 0.0;
    s->model_status = s->primal_status = 2;
    PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 1);
    CaptureLog(model_);
  }
};

TEST_F(Verifier, AcceptsAnOptimalSolutionSilently) {
  LoadSolved();
  EXPECT_EQ(pm::PMverifyOptimality(model_), 0);
  EXPECT_EQ(log_, "");
}

TEST_F(Verifier, FlagsABrokenRow) {
  LoadSolved();
  model_->sol->slacks[0] = 1e-3;  // row 0 now misses its right-hand side by 1e-3
  EXPECT_EQ(pm::PMverifyOptimality(model_), 0);
  EXPECT_NE(log_.find("\nPerror=1.000000e-03  Derror=0.000000e+00"), std::string::npos) << log_;
  EXPECT_NE(log_.find("\nWARNING: Dobj="), std::string::npos);
  EXPECT_NE(log_.find("\nDC=4.000000e-04  PC=0.000000e+00\n"), std::string::npos) << log_;
}

TEST_F(Verifier, FlagsAWrongDual) {
  LoadSolved();
  model_->sol->dual[1] = 0.5;  // wrong sign on an 'L' row and a dual residual
  EXPECT_EQ(pm::PMverifyOptimality(model_), 0);
  EXPECT_NE(log_.find("\nPerror=0.000000e+00  Derror="), std::string::npos) << log_;
}

TEST_F(Verifier, RefusesWhatItCannotCheck) {
  LoadSolved();
  model_->sol->primal_status = 3;
  EXPECT_EQ(pm::PMverifyOptimality(model_), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(log_, "\nsolution status=3\n");
  log_.clear();
  model_->sol->primal_status = 2;
  model_->sol->model_status = 1;
  EXPECT_EQ(pm::PMverifyOptimality(model_), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(log_, "");
  EXPECT_EQ(pm::PMverifyOptimality(nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::PMverifyOptimality(Extra()), PMERR_NULL_POINTER);
}

}  // namespace
