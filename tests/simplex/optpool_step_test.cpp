// One step of the alternative-optima enumeration on a hand-made work
// record: the repeat and pivot budgets, the pool limit, out of memory, the
// unique-optimum verdict, and the zero-reduced-cost list with the pricing
// rule that serves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework_model.h"
#include "model/pool/pools.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/primal/primal_internal.h"

namespace {

using dualtest::kInf;

// What the pool callback answers: a new solution or a repeat, and the
// code it returns.
struct Answer {
  bool stored = false;
  int code = 0;
  int calls = 0;
};
Answer g_answer;

int scripted_callback(pPMmodel model, int, int, int* added) {
  g_answer.calls += 1;
  *added = g_answer.stored ? 1 : 0;
  if (g_answer.stored) model->obj_pool->count += 1;
  return g_answer.code;
}

// A model with an LP pool and a work record of m rows at an optimal basis
// after a completed pivot, with `dof` listed zero-reduced-cost columns.
struct Step {
  fwtest::ModelRun run;
  GLP glp;
  int nrepeat = 0, npivot = 0;

  Step(int m, int dof, int limit) : run(dualtest::Lp{}) {
    g_answer = Answer{};
    int rc = 0;
    run.model()->obj_pool = pm::KKT_create_pool(run.model(), pm::kPoolLP, &rc);
    run.model()->obj_pool->solution_callback = scripted_callback;
    run.pam()->solpool_lim = limit;
    glp.model = run.model();
    glp.m = m;
    glp.altopt = 1;
    glp.djlist_on = 1;
    for (int k = 0; k < dof; ++k) glp.djlist.push_back(k);
    glp.npinf = glp.ndinf = 0;
    glp.pivj = 0;
    glp.pivi = 0;
    glp.xstat = XSTAT_CONT;
  }
  int step() { return pm::pmi_check_optpool(&glp, &nrepeat, &npivot); }
};

struct RepeatCase {
  const char* name;
  int dof, m, limit, repeats;  // repeats in a row that end the run with 11
};

TEST(OptPoolStep, RepeatBudgetIsSmallestOfCombinationsRowsAndLimit) {
  const RepeatCase cases[] = {
      {"combinations", 1, 5, 20, 2},  // 2^1
      {"rows", 3, 5, 20, 5},          // 2^3 = 8 > m
      {"limit", 2, 10, 3, 3},         // 2^2 = 4 > L
      {"capped power", 40, 4, 20, 4}, // 2^40 held at 2^30
  };
  for (const RepeatCase& c : cases) {
    Step s(c.m, c.dof, c.limit);
    int calls = 0, r = 0;
    while (r == 0 && calls < 1000) {
      r = s.step();
      ++calls;
    }
    EXPECT_EQ(r, 11) << c.name;
    EXPECT_EQ(calls, c.repeats) << c.name;
    // The run ends at this (optimal) basis.
    EXPECT_EQ(s.glp.xstat, XSTAT_OPT) << c.name;
  }
}

TEST(OptPoolStep, NewSolutionResetsRepeatsButNotThePivotBudget) {
  // m = 3: three repeats in a row would end the run; two repeats and a new
  // solution, again and again, reach the 10 m = 30 repeats in all first.
  Step s(3, 5, 1000);
  int r = 0, repeats = 0;
  for (int cycle = 0; r == 0 && cycle < 100; ++cycle) {
    for (int k = 0; k < 2 && r == 0; ++k) {
      g_answer.stored = false;
      r = s.step();
      ++repeats;
    }
    if (r != 0) break;
    g_answer.stored = true;
    r = s.step();
  }
  EXPECT_EQ(r, 12);
  EXPECT_EQ(repeats, 30);
  EXPECT_EQ(s.glp.xstat, XSTAT_OPT);
}

TEST(OptPoolStep, PoolLimitAndOutOfMemory) {
  Step s(4, 2, 3);
  g_answer.stored = true;
  EXPECT_EQ(s.step(), 0);
  EXPECT_EQ(s.step(), 0);
  EXPECT_EQ(s.step(), 10);  // the third solution fills a pool of 3
  Step t(4, 2, 3);
  g_answer.code = PMERR_OUT_OF_MEMORY;
  EXPECT_EQ(t.step(), 2);
}

TEST(OptPoolStep, NothingIsStoredAwayFromAnOptimalBasisOrWithoutAPivot) {
  struct Setup {
    const char* name;
    void (*apply)(GLP&);
  };
  const Setup setups[] = {
      {"primal infeasible", [](GLP& g) { g.npinf = 1; }},
      {"dual infeasible", [](GLP& g) { g.ndinf = 2; }},
      {"perturbed", [](GLP& g) { g.pert = 1; }},
      {"dual phase 3", [](GLP& g) { g.dual = 1; g.dphase = 3; }},
      {"no pivot", [](GLP& g) { g.pivj = -1; }},
      {"no leaving row", [](GLP& g) { g.pivi = -2; }},
  };
  for (const Setup& c : setups) {
    Step s(3, 1, 20);
    c.apply(s.glp);
    EXPECT_EQ(s.step(), 0) << c.name;
    EXPECT_EQ(g_answer.calls, 0) << c.name;
    EXPECT_EQ(s.glp.xstat, XSTAT_CONT) << c.name;
  }
}

// Two structurals and one row (logical basic); reduced costs as given.
struct Columns {
  std::vector<int> ind, cbas;
  std::vector<double> val, rdc;
  std::vector<spcol> col;
  Columns(std::vector<int> status, std::vector<double> d) : cbas(std::move(status)), rdc(std::move(d)) {
    const size_t N = cbas.size();
    ind.assign(N, 0);
    val.assign(N, 1.0);
    col.resize(N);
    for (size_t j = 0; j < N; ++j) col[j] = spcol{1, &ind[j], nullptr, &val[j]};
  }
  void attach(GLP& g) {
    g.n = static_cast<int>(cbas.size()) - g.m;
    g.cbas = cbas.data();
    g.rdc = rdc.data();
    g.col = col.data();
    g.ceps = 1e-7;
  }
};

TEST(OptPoolStep, ListIsFilledOnceAndAnEmptyOneMeansAUniqueOptimum) {
  {
    // Column 0 at upper with d = 5e-8 is listed, the fixed column 1 with
    // d = 0 is not, column 2 at lower with d = 3 is not.
    Step s(1, 0, 20);
    Columns c({-2, -4, -1, 0}, {5e-8, 0.0, 3.0, 0.0});
    c.attach(s.glp);
    g_answer.stored = true;
    EXPECT_EQ(s.step(), 0);
    ASSERT_EQ(s.glp.djlist.size(), 1u);
    EXPECT_EQ(s.glp.djlist.front(), 0);
    EXPECT_EQ(s.glp.xstat, XSTAT_CONT);
    // A later basis does not refill a list that still holds columns.
    c.rdc[2] = 0.0;
    s.step();
    EXPECT_EQ(s.glp.djlist.size(), 1u);
  }
  {
    Step s(1, 0, 20);
    Columns c({-1, -4, -2, 0}, {2.0, 0.0, -1.0, 0.0});
    c.attach(s.glp);
    EXPECT_EQ(s.step(), 0);
    EXPECT_EQ(s.glp.xstat, XSTAT_OPT);
    EXPECT_EQ(g_answer.calls, 0);
  }
}

TEST(OptPoolStep, ListRuleServesColumnsInTurn) {
  GLP g;
  std::vector<int> cbas = {-1, -2, 0, -3, -6};
  g.n = 4;
  g.m = 1;
  g.cbas = cbas.data();
  g.ndinf = 7;
  g.scanfull = 1;
  // Empty list: no column, nothing else touched.
  pm::pgetpLj(&g);
  EXPECT_EQ(g.pivj, -1);
  EXPECT_EQ(g.ndinf, 0);
  EXPECT_EQ(g.scanfull, 0);

  g.djlist = {0, 2, 1, 3};
  std::vector<int> served;
  for (int k = 0; k < 6; ++k) {
    pm::pgetpLj(&g);
    served.push_back(g.pivj);
  }
  // The basic column 2 is passed over but stays listed.
  EXPECT_EQ(served, (std::vector<int>{0, 1, 3, 0, 1, 3}));
  EXPECT_EQ(g.djlist.size(), 4u);

  // A column set aside for this iteration leaves the list and ends the choice.
  g.djlist = {4, 0};
  pm::pgetpLj(&g);
  EXPECT_EQ(g.pivj, -1);
  EXPECT_EQ(g.djlist.size(), 1u);
  pm::pgetpLj(&g);
  EXPECT_EQ(g.pivj, 0);
}

}  // namespace
