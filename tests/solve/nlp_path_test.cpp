// The quadratic evaluation callbacks against hand-computed values and
// central differences, the NLP path's choice of solver by model kind and
// code (with a scripted CONOPT that checks the installed callbacks), and the
// conic and convexity entries.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/record/splex_pam.h"
#include "solve/nlp_path.h"
#include "solve/optimize.h"
#include "solve_fixture.h"

namespace scripted {
// What the scripted CONOPT saw of the installed callbacks.
int calls = 0;
double worst_value_error = 0.0, worst_grad_error = 0.0;
}  // namespace scripted

namespace scripted {
int conopt_status = 8;      // primal status the scripted CONOPT leaves
int mosek_result = PMERR_XSOLVER_NOT_INSTALLED;
int mosek_calls = 0, presolve_calls = 0, presolve_level = -1, ipopt_calls = 0;

// The test's CONOPT: evaluates the installed callbacks at random points
// against 1/2 x'Qx + c'x of the test QP (Q = [[2, 1], [1, 4]], c = (1, -1)).
int Conopt(ModelRecord* model, int, void*, int*, int*, int*) {
  ++calls;
  if (model->qc_term_count > 0) {
    if (!model->funcalc || !model->gradcalc_full_partial) return PMERR_INTERNAL_ERROR;
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int t = 0; t < 20; ++t) {
      double x[2] = {u(gen), u(gen)}, lo[2] = {-10, -10}, hi[2] = {10, 10}, g[2] = {0, 0};
      int cols[2] = {0, 1};
      double value = 0.0;
      model->funcalc(model, model->funcalc_data, -1, x, 0, 0.0, &value, nullptr);
      model->gradcalc_full_partial(model, model->gradcalc_data, -1, x, lo, hi, 1, 2, cols, g);
      const double f = 0.5 * (2 * x[0] * x[0] + 2 * x[0] * x[1] + 4 * x[1] * x[1]) + x[0] - x[1];
      worst_value_error = std::max(worst_value_error, std::fabs(value - f));
      worst_grad_error = std::max({worst_grad_error, std::fabs(g[0] - (2 * x[0] + x[1] + 1)),
                                   std::fabs(g[1] - (x[0] + 4 * x[1] - 1))});
    }
  }
  if (model->sol) model->sol->primal_status = model->sol->model_status = conopt_status;
  return 0;
}
int Mosek(ModelRecord* model, int, int) {
  ++mosek_calls;
  if (mosek_result == 0 && model->sol) model->sol->primal_status = 1;
  return mosek_result;
}
int Presolve(ModelRecord*, ModelRecord** reduced, post_stack*, int level, int, int, int* outcome,
             int, double, int, int, int, int) {
  ++presolve_calls;
  presolve_level = level;
  *reduced = nullptr;
  *outcome = 0;
  return 0;
}
int ToInstructions(ModelRecord* copy) {
  copy->instruct_loaded = 1;
  return 0;
}
int Ipopt(ModelRecord* model, int*, void*) {
  ++ipopt_calls;
  if (model->sol) {
    model->sol->primal_status = model->sol->model_status = 8;
    model->sol->primal[0] = 0.25;
  }
  return 0;
}

// Swaps the scripted services in for one test.
struct Swap {
  pm::NlpServices kept = pm::nlp_services();
  Swap() {
    calls = mosek_calls = presolve_calls = ipopt_calls = 0;
    presolve_level = -1;
    conopt_status = 8;
    mosek_result = PMERR_XSOLVER_NOT_INSTALLED;
    pm::nlp_services().conopt = Conopt;
    pm::nlp_services().mosek = Mosek;
    pm::nlp_services().presolve = Presolve;
    pm::nlp_services().to_instructions = ToInstructions;
    pm::nlp_services().ipopt = Ipopt;
  }
  ~Swap() { pm::nlp_services() = kept; }
};
}  // namespace scripted

namespace {

class QpCallbackTest : public solve_test::SolveTest {};

// Objective terms (0,0,2), (0,1,3), c = (1, 0); row 0: 4 x1 + term (1,1,2)
// with right-hand side 5.
TEST_F(QpCallbackTest, ValuesAndPartialsOfTheWorkedCases) {
  solve_test::DenseLp lp{"q", 1, {{0, 4}}, {'L'}, {5}, {1, 0}, {-10, -10}, {10, 10}, 2, 0.0};
  ASSERT_EQ(lp.load(model_), 0);
  const int rows[] = {-1, -1, 0}, c1[] = {0, 0, 1}, c2[] = {0, 1, 1};
  const double q[] = {2, 3, 2};
  ASSERT_EQ(PMloadQCData(model_, 3, rows, c1, c2, q), 0);
  ASSERT_EQ(pm::build_qp_structure(model_), 0);
  double x[2] = {1, 2}, lo[2] = {-10, -10}, hi[2] = {10, 10}, g[2] = {-1, -1}, v = 0;
  int cols[2] = {0, 1};
  pm::QP_Funcalc(model_, nullptr, -1, x, 0, 0, &v, nullptr);
  EXPECT_DOUBLE_EQ(v, 8.0);
  pm::QP_Gradcalc(model_, nullptr, -1, x, lo, hi, 1, 2, cols, g);
  EXPECT_DOUBLE_EQ(g[0], 9.0);
  EXPECT_DOUBLE_EQ(g[1], 3.0);
  x[1] = 3;
  pm::QP_Funcalc(model_, nullptr, 0, x, 0, 0, &v, nullptr);
  EXPECT_DOUBLE_EQ(v, 16.0);
  int one[1] = {1};
  pm::QP_Gradcalc(model_, nullptr, 0, x, lo, hi, 1, 1, one, g);
  EXPECT_DOUBLE_EQ(g[1], 10.0);
  // A fixed variable gets 0.
  lo[1] = hi[1] = 3;
  pm::QP_Gradcalc(model_, nullptr, 0, x, lo, hi, 1, 1, one, g);
  EXPECT_EQ(g[1], 0.0);
  // The objective alone has no linear-part matrix.
  pPMmodel obj_only = Extra();
  ASSERT_EQ(lp.load(obj_only), 0);
  ASSERT_EQ(PMloadQCData(obj_only, 2, rows, c1, c2, q), 0);
  ASSERT_EQ(pm::build_qp_structure(obj_only), 0);
  EXPECT_EQ(obj_only->quad_matrices[2], nullptr);
}

// Random QPs: values against a dense evaluation, partials against central
// differences; long variable lists (ordered by a pass over the marks) and
// short ones (sorted) alike.
TEST_F(QpCallbackTest, RandomQuadraticsAgainstCentralDifferences) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-2, 2);
  for (int n : {3, 12, 1000, 1200}) {
    SCOPED_TRACE(n);
    const int m = 2;
    pPMmodel model = Extra();
    solve_test::DenseLp lp{"r", 1, {}, {'L', 'G'}, {1, -1}, {}, {}, {}, 2, 0.0};
    lp.a.assign(m, std::vector<double>(n, 0.0));
    for (int j = 0; j < n; ++j) {
      lp.c.push_back(u(gen));
      lp.lower.push_back(-10);
      lp.upper.push_back(10);
      lp.a[j % m][j] = u(gen);
    }
    ASSERT_EQ(lp.load(model), 0);
    std::vector<int> rows, c1, c2;
    std::vector<double> coef;
    std::vector<std::vector<std::vector<double>>> Q(3, std::vector<std::vector<double>>(
                                                            n, std::vector<double>(n, 0.0)));
    for (int r = -1; r < m; ++r) {
      for (int k = 0; k < std::min(n, 40) + n / 2; ++k) {
        int i = static_cast<int>(gen() % n), j = static_cast<int>(gen() % n);
        if (i > j) std::swap(i, j);
        if (Q[r + 1][i][j] != 0.0) continue;
        const double v = u(gen);
        rows.push_back(r);
        c1.push_back(i);
        c2.push_back(j);
        coef.push_back(v);
        Q[r + 1][i][j] = Q[r + 1][j][i] = v;
      }
    }
    ASSERT_EQ(PMloadQCData(model, static_cast<int>(rows.size()), rows.data(), c1.data(), c2.data(),
                           coef.data()),
              0);
    ASSERT_EQ(pm::build_qp_structure(model), 0);
    std::vector<double> x(n), lo(n, -10), hi(n, 10), g(n);
    for (double& v : x) v = u(gen);
    std::vector<int> all(n);
    for (int j = 0; j < n; ++j) all[j] = j;
    for (int r = -1; r < m; ++r) {
      // Dense value: linear part (minus b for rows) + 1/2 x'Qx.
      double f = 0.0;
      for (int j = 0; j < n; ++j) f += (r < 0 ? lp.c[j] : lp.a[r][j]) * x[j];
      if (r >= 0) f -= lp.b[r];
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) f += 0.5 * Q[r + 1][i][j] * x[i] * x[j];
      double v = 0.0;
      pm::QP_Funcalc(model, nullptr, r, x.data(), 0, 0, &v, nullptr);
      EXPECT_NEAR(v, f, 1e-9 * std::max(1.0, std::fabs(f)));
      pm::QP_Gradcalc(model, nullptr, r, x.data(), lo.data(), hi.data(), 1, n, all.data(),
                      g.data());
      for (int j = 0; j < n; j += std::max(1, n / 25)) {
        const double h = 1e-5, keep = x[j];
        double fp = 0, fm = 0;
        x[j] = keep + h;
        pm::QP_Funcalc(model, nullptr, r, x.data(), 0, 0, &fp, nullptr);
        x[j] = keep - h;
        pm::QP_Funcalc(model, nullptr, r, x.data(), 0, 0, &fm, nullptr);
        x[j] = keep;
        EXPECT_NEAR(g[j], (fp - fm) / (2 * h), 1e-5 * std::max(1.0, std::fabs(g[j]))) << j;
      }
    }
  }
}

class NlpPathTest : public solve_test::SolveTest {
 protected:
  scripted::Swap swap_;
  // Minimize 1/2 x'Qx + c'x over x0 + x1 >= 1 (Q = [[2, 1], [1, 4]]).
  void LoadQp(pPMmodel model) {
    solve_test::DenseLp lp{"qp", 1, {{1, 1}}, {'G'}, {1}, {1, -1}, {-10, -10}, {10, 10}, 2, 0.0};
    ASSERT_EQ(lp.load(model), 0);
    const int rows[] = {-1, -1, -1}, c1[] = {0, 0, 1}, c2[] = {0, 1, 1};
    const double q[] = {2, 1, 4};
    ASSERT_EQ(PMloadQCData(model, 3, rows, c1, c2, q), 0);
  }
  void LoadCone(pPMmodel model, char type) {
    solve_test::DenseLp lp{"cone", 1, {{1, 0, 0}}, {'E'}, {1}, {0, 1, 1}, {0, -10, -10},
                           {10, 10, 10}, 2, 0.0};
    ASSERT_EQ(lp.load(model), 0);
    const char types[] = {type, '\0'};
    const double alpha[] = {0.5};
    const int beg[] = {0, 3}, cols[] = {0, 1, 2};
    ASSERT_EQ(PMloadConeData(model, 1, types, alpha, beg, cols), 0);
  }
};

// Result and method used by model kind and code: the barrier (2084 without
// an outside barrier here), CONOPT through the quadratic callbacks and Ipopt
// (both scripted), multistart with the default local-search count and NLopt
// (not installed), and the refusals.
TEST_F(NlpPathTest, SolverByModelKindAndCode) {
  struct Case {
    bool qp;
    int code, result, method;  // method as PM_IINFO_METHOD reports it
  } cases[] = {
      {true, 0, PMERR_XSOLVER_NOT_INSTALLED, 3},  {true, 3, PMERR_XSOLVER_NOT_INSTALLED, 3},
      {true, 4, 0, 7},                            {true, 7, 0, 7},
      {true, 9, PMERR_XSOLVER_NOT_INSTALLED, 9},  {true, 10, 0, -1},
      {true, 11, PMERR_XSOLVER_NOT_INSTALLED, -1}, {true, 1, PMERR_UNKNOWN_SOLVER_TYPE, -1},
      {true, 2, PMERR_UNKNOWN_SOLVER_TYPE, -1},   {true, 5, PMERR_UNKNOWN_SOLVER_TYPE, -1},
      {true, 6, PMERR_UNKNOWN_SOLVER_TYPE, -1},   {true, 8, PMERR_UNKNOWN_SOLVER_TYPE, -1},
      {true, 12, PMERR_UNKNOWN_SOLVER_TYPE, -1},  {false, 0, PMERR_XSOLVER_NOT_INSTALLED, 3},
      {false, 3, PMERR_XSOLVER_NOT_INSTALLED, 3}, {false, 4, PMERR_UNKNOWN_SOLVER_TYPE, -1},
      {false, 7, PMERR_UNKNOWN_SOLVER_TYPE, -1},  {false, 9, PMERR_UNKNOWN_SOLVER_TYPE, -1},
      {false, 10, 0, -1}, {false, 11, PMERR_XSOLVER_NOT_INSTALLED, -1},
      {false, 6, PMERR_UNKNOWN_SOLVER_TYPE, -1},  {false, 12, PMERR_UNKNOWN_SOLVER_TYPE, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.qp ? "QP" : "cone") + " code " + std::to_string(c.code));
    pPMmodel model = Extra();
    if (c.qp) LoadQp(model);
    else LoadCone(model, 'Q');
    ASSERT_EQ(pm::PMallocateSolution(model), 0);
    EXPECT_EQ(pm::do_the_nlp_opt(model, c.code, 0), c.result);
    EXPECT_EQ(model->sol->method - 1, c.method);
    EXPECT_EQ(model->funcalc, nullptr);
    EXPECT_EQ(model->gradcalc_full_partial, nullptr);
  }
}

TEST_F(NlpPathTest, QuadraticSolveSeesTheCallbacks) {
  LoadQp(model_);
  scripted::worst_value_error = scripted::worst_grad_error = 0.0;
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_PRELEVEL, 0), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, 0), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_SOLVER, 7), 0);
  int status = 0;
  EXPECT_EQ(PMoptimize(model_, 4, &status), 0);
  EXPECT_EQ(scripted::calls, 1);
  EXPECT_LT(scripted::worst_value_error, 1e-9);
  EXPECT_LT(scripted::worst_grad_error, 1e-9);
  EXPECT_EQ(model_->funcalc, nullptr);
  EXPECT_EQ(model_->gradcalc_full_partial, nullptr);
  int method = 0;
  PMgetInfo(model_, PM_IINFO_METHOD, &method);
  EXPECT_EQ(method, 7);
}

TEST_F(NlpPathTest, ConicAndConvexityEntries) {
  // An integer column makes a conic model no pure conic model: 2006, and
  // the solution record is not touched.
  LoadCone(model_, 'Q');
  const char types[] = {'I', 'C', 'C', '\0'};
  ASSERT_EQ(PMloadVarType(model_, types), 0);
  EXPECT_EQ(PMoptimizeConic(model_, nullptr), PMERR_UNKNOWN_SOLVER_TYPE);
  EXPECT_EQ(model_->sol, nullptr);
  EXPECT_EQ(PMoptimizeConic(nullptr, nullptr), PMERR_NULL_POINTER);

  // Convexity: an LP needs no check; a QP goes to the barrier check with
  // the check parameter set for the call only.
  pPMmodel lp = Extra();
  solve_test::DenseLp d{"lp", 1, {{1, 1}}, {'G'}, {1}, {1, 1}, {0, 0}, {10, 10}, 2, 1.0};
  ASSERT_EQ(d.load(lp), 0);
  EXPECT_EQ(PMcheckConvexity(lp), 0);
  pPMmodel qp = Extra();
  LoadQp(qp);
  ASSERT_EQ(PMsetModelIntParameter(qp, PM_IPARAM_IPM_CHECK_CONVEXITY, 0), 0);
  EXPECT_EQ(PMcheckConvexity(qp), PMERR_XSOLVER_NOT_INSTALLED);
  int check = 5;
  PMgetModelIntParameter(qp, PM_IPARAM_IPM_CHECK_CONVEXITY, &check);
  EXPECT_EQ(check, 0);
  pPMmodel empty = Extra();
  EXPECT_EQ(PMcheckConvexity(empty), PMERR_NOT_LOADED);
}

}  // namespace

namespace {

class NlpRetryTest : public solve_test::SolveTest {
 protected:
  scripted::Swap swap_;
};

// A numerical error without NLP presolve: one re-solve with the presolve
// at 126, the parameter back at 0 afterwards; none when already positive.
TEST_F(NlpRetryTest, NumericalErrorSolvesOnceMoreWithPresolve) {
  for (int entry : {0, 5}) {
    SCOPED_TRACE(entry);
    pPMmodel model = Extra();
    solve_test::DenseLp lp{"qp", 1, {{1, 1}}, {'G'}, {1}, {1, -1}, {-10, -10}, {10, 10}, 2, 0.0};
    ASSERT_EQ(lp.load(model), 0);
    const int rows[] = {-1}, c1[] = {0}, c2[] = {0};
    const double q[] = {2};
    ASSERT_EQ(PMloadQCData(model, 1, rows, c1, c2, q), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, entry), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0), 0);
    ASSERT_EQ(pm::PMallocateSolution(model), 0);
    scripted::calls = scripted::presolve_calls = 0;
    scripted::conopt_status = 11;
    // Quadratic models take the LP presolve level; the retry is driven by
    // the NLP level only.
    EXPECT_EQ(pm::PMoptimizeNLP(model, 7), 0);
    EXPECT_EQ(scripted::calls, entry == 0 ? 2 : 1);
    int level = -1;
    PMgetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, &level);
    EXPECT_EQ(level, entry);
  }
}

// The barrier finds a QP not convex: NLP_CONVEX drops to 0 and method 0
// restarts at CONOPT; under the branch-and-bound marker it is an error.
TEST_F(NlpRetryTest, NotConvexRestartsAtConopt) {
  for (bool bnb : {false, true}) {
    SCOPED_TRACE(bnb);
    pPMmodel model = Extra();
    solve_test::DenseLp lp{"qp", 1, {{1, 1}}, {'G'}, {1}, {1, -1}, {-10, -10}, {10, 10}, 2, 0.0};
    ASSERT_EQ(lp.load(model), 0);
    const int rows[] = {-1, -1}, c1[] = {0, 1}, c2[] = {0, 1};
    const double q[] = {2, -1};
    ASSERT_EQ(PMloadQCData(model, 2, rows, c1, c2, q), 0);
    ASSERT_EQ(pm::PMallocateSolution(model), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_NLP_CONVEX, 1), 0);
    if (bnb) model->splex_pam->mipmode = 1;
    scripted::calls = 0;
    scripted::mosek_result = PMERR_NOT_CONVEX;
    const int rc = pm::do_the_nlp_opt(model, 0, 0);
    int convex = -1;
    PMgetModelIntParameter(model, PM_IPARAM_NLP_CONVEX, &convex);
    EXPECT_EQ(convex, 0);
    if (bnb) {
      EXPECT_EQ(rc, PMERR_NOT_CONVEX);
      EXPECT_EQ(model->sol->model_status, PM_STATUS_NUMERICAL_ERROR);
      EXPECT_EQ(scripted::calls, 0);
    } else {
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(scripted::calls, 1);
      EXPECT_EQ(model->sol->method - 1, 7);  // CONOPT
    }
    model->splex_pam->mipmode = 0;
  }
}

// Power and exponential cones: after the barrier the model is refined
// through a copy by the NLP path; the copy's local optimum reads as optimal.
TEST_F(NlpRetryTest, ConvexConeModelsAreRefinedThroughACopy) {
  for (char type : {'P', 'E', 'Q'}) {
    SCOPED_TRACE(type);
    pPMmodel model = Extra();
    solve_test::DenseLp lp{"cone", 1, {{1, 0, 0}}, {'E'}, {1}, {0, 1, 1}, {0, -10, -10},
                           {10, 10, 10}, 2, 0.0};
    ASSERT_EQ(lp.load(model), 0);
    const char types[] = {type, '\0'};
    const double alpha[] = {0.5};
    const int beg[] = {0, 3}, cols[] = {0, 1, 2};
    ASSERT_EQ(PMloadConeData(model, 1, types, alpha, beg, cols), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_NLP_SOLVER, 10), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, 0), 0);
    ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0), 0);
    scripted::mosek_result = 0;
    scripted::ipopt_calls = 0;
    int status = 0;
    EXPECT_EQ(PMoptimizeConic(model, &status), 0);
    if (type == 'Q') {
      EXPECT_EQ(scripted::ipopt_calls, 0);
      continue;
    }
    // Refined twice: by the barrier entry and once more by the conic entry.
    EXPECT_EQ(scripted::ipopt_calls, 2);
    EXPECT_EQ(status, PM_STATUS_OPTIMAL);
    EXPECT_EQ(model->sol->primal[0], 0.25);
    EXPECT_FALSE(model->instruct_loaded) << "only the copy was converted";
  }
}

}  // namespace
