// Alternative optimal bases: LPs with hand-enumerated optimal vertices are
// solved, then solved again with the enumeration on; the points the run
// hands to the pool's solution callback must be distinct optimal vertices
// (checked by dense evaluation against the hand-made list), and the pool
// limit and the unique-optimum case must end the run as documented.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "framework_model.h"
#include "model/pool/pools.h"
#include "simplex/record/glp.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/primal/primal_internal.h"

namespace {

using dualtest::kInf;
using dualtest::Lp;
using fwtest::make_lp;

constexpr int kAltOptBit = 0x8000000;

// The solution callback of the tests: records the structural part of the
// current basic point unless it repeats a recorded one, and keeps the
// pool's count in step so that the pool limit applies.
struct Recorder {
  std::vector<std::vector<double>> points;
  int calls = 0;
};
Recorder* g_recorder = nullptr;

int record_point(pPMmodel model, int, int, int* added) {
  *added = 0;
  GLP* glp = model->glp;
  if (!glp || !g_recorder) return 0;
  g_recorder->calls += 1;
  std::vector<double> x(static_cast<size_t>(glp->n + glp->m), 0.0);
  int violated = 0;
  pm::pmi_calc_primal(glp, x.data(), 0, &violated);
  x.resize(static_cast<size_t>(model->n_vars));
  for (const auto& p : g_recorder->points) {
    double d = 0.0;
    for (size_t j = 0; j < p.size(); ++j) d = std::max(d, std::fabs(p[j] - x[j]));
    if (d <= 1e-9) return 0;
  }
  g_recorder->points.push_back(x);
  model->obj_pool->count = static_cast<int>(g_recorder->points.size());
  *added = 1;
  return 0;
}

struct Case {
  std::string name;
  Lp lp;
  std::vector<std::vector<double>> vertices;  // every optimal vertex
};

std::vector<Case> cases() {
  return {
      {"Segment", make_lp(-1, {1, 1}, {{1, 1}}, "L", {1}, {0, 0}, {kInf, kInf}), {{1, 0}, {0, 1}}},
      {"Triangle", make_lp(-1, {1, 1, 1}, {{1, 1, 1}}, "L", {1}, {0, 0, 0}, {kInf, kInf, kInf}),
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"CoveringRowMin", make_lp(1, {1, 1, 1}, {{1, 1, 1}}, "G", {1}, {0, 0, 0}, {kInf, kInf, kInf}),
       {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
      // Bounded columns: the optimal edge of x + y <= 2 inside [0, 1.5]^2.
      {"BoxedEdge", make_lp(-1, {1, 1}, {{1, 1}}, "L", {2}, {0, 0}, {1.5, 1.5}),
       {{1.5, 0.5}, {0.5, 1.5}}},
      // z = 1 with x, y free to sit at either bound: a square of optima
      // reached by bound swings.
      {"SquareFace", make_lp(-1, {0, 0, 1}, {{0, 0, 1}, {1, 1, 0}}, "LL", {1, 5}, {0, 0, 0}, {1, 1, kInf}),
       {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}},
      {"UniqueOptimum", make_lp(-1, {2, 1}, {{1, 1}}, "L", {1}, {0, 0}, {kInf, kInf}), {{1, 0}}},
  };
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AltOptima : public ::testing::TestWithParam<Case> {};

double row_activity(const Lp& lp, int i, const std::vector<double>& x) {
  double r = 0.0;
  for (int j = 0; j < lp.n(); ++j) r += lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)] * x[static_cast<size_t>(j)];
  return r;
}

bool feasible(const Lp& lp, const std::vector<double>& x) {
  const double tol = 1e-9;
  for (int j = 0; j < lp.n(); ++j) {
    const double v = x[static_cast<size_t>(j)];
    if (v < lp.lb[static_cast<size_t>(j)] - tol || v > lp.ub[static_cast<size_t>(j)] + tol) return false;
  }
  for (int i = 0; i < lp.m(); ++i) {
    const double r = row_activity(lp, i, x), b = lp.rhs[static_cast<size_t>(i)];
    const char t = lp.rtype[static_cast<size_t>(i)];
    if ((t == 'L' || t == 'E') && r > b + tol) return false;
    if ((t == 'G' || t == 'E') && r < b - tol) return false;
  }
  return true;
}

double objective(const Lp& lp, const std::vector<double>& x) {
  double z = lp.objconst;
  for (int j = 0; j < lp.n(); ++j) z += lp.cost[static_cast<size_t>(j)] * x[static_cast<size_t>(j)];
  return z;
}

int index_of(const std::vector<std::vector<double>>& set, const std::vector<double>& x) {
  for (size_t k = 0; k < set.size(); ++k) {
    double d = 0.0;
    for (size_t j = 0; j < x.size(); ++j) d = std::max(d, std::fabs(set[k][j] - x[j]));
    if (d <= 1e-9) return static_cast<int>(k);
  }
  return -1;
}

// A model set up for the enumeration: presolve and scaling off (the
// callback reads the simplex's own point), an LP pool with the recording
// callback.
struct Enumeration {
  fwtest::ModelRun run;
  Recorder recorder;
  explicit Enumeration(const Lp& lp) : run(lp) {
    g_recorder = &recorder;
    PMsetModelIntParameter(run.model(), PM_IPARAM_LP_SCALE, 0);
    PMsetModelIntParameter(run.model(), PM_IPARAM_LP_PRELEVEL, 0);
    int rc = 0;
    run.model()->obj_pool = pm::KKT_create_pool(run.model(), pm::kPoolLP, &rc);
    run.model()->obj_pool->solution_callback = record_point;
  }
  ~Enumeration() {
    run.pam()->nextsolmode &= ~kAltOptBit;
    g_recorder = nullptr;
  }
  void enumeration_on() { run.pam()->nextsolmode |= kAltOptBit; }

};

void expect_optimal_vertices(const Case& c, const Recorder& r, double zstar) {
  std::vector<int> seen;
  for (const auto& x : r.points) {
    EXPECT_TRUE(feasible(c.lp, x)) << c.name;
    EXPECT_NEAR(objective(c.lp, x), zstar, 1e-9) << c.name;
    const int k = index_of(c.vertices, x);
    EXPECT_GE(k, 0) << c.name << ": not an optimal vertex";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), k), 0) << c.name << ": vertex stored twice";
    seen.push_back(k);
  }
}

TEST_P(AltOptima, PoolHoldsEveryOptimalVertexOnce) {
  const Case& c = GetParam();
  const double zstar = objective(c.lp, c.vertices.front());
  Enumeration e(c.lp);
  ASSERT_EQ(e.run.load_rc(), 0);
  ASSERT_EQ(e.run.solve(1), 0);
  ASSERT_EQ(e.run.sol()->model_status, PM_STATUS_BASIC_OPTIMAL) << c.name;
  // The resident optimum goes in first, and the search runs the primal
  // simplex from its basis, as the enumeration's caller does.
  int added = 0;
  ASSERT_EQ(record_point(e.run.model(), 0, 0, &added), 0);
  ASSERT_EQ(added, 1);
  GLP* glp = e.run.glp();
  ASSERT_NE(glp, nullptr);
  e.enumeration_on();
  glp->altopt = 1;
  glp->xstat = XSTAT_CONT;
  const int rc = pm::psimplex(glp);
  EXPECT_TRUE(rc == 0 || rc == 11 || rc == 12) << c.name << " rc " << rc;
  EXPECT_EQ(glp->xstat, XSTAT_OPT) << c.name;
  expect_optimal_vertices(c, e.recorder, zstar);
  EXPECT_EQ(e.recorder.points.size(), c.vertices.size()) << c.name;
}

// With the enumeration on from the start (slack basis), neither method may
// hand a non-optimal point to the pool or stop before the optimum.
TEST_P(AltOptima, EnumerationFromColdStartOnlyRecordsOptima) {
  const Case& c = GetParam();
  const double zstar = objective(c.lp, c.vertices.front());
  for (int method : {1, 2}) {
    Enumeration e(c.lp);
    ASSERT_EQ(e.run.load_rc(), 0);
    e.enumeration_on();
    const int rc = e.run.solve(method);
    EXPECT_EQ(rc, 0) << c.name << " method " << method;
    expect_optimal_vertices(c, e.recorder, zstar);
    EXPECT_EQ(e.run.sol()->model_status, PM_STATUS_BASIC_OPTIMAL) << c.name << " method " << method;
    EXPECT_NEAR(e.run.sol()->pobj, zstar, 1e-9) << c.name << " method " << method;
  }
}

INSTANTIATE_TEST_SUITE_P(SmallLps, AltOptima, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(AltOptimaLimit, FullPoolEndsTheRunWithPoolFull) {
  const Case c = cases()[1];  // three optimal vertices
  Enumeration e(c.lp);
  ASSERT_EQ(e.run.solve(1), 0);
  int added = 0;
  record_point(e.run.model(), 0, 0, &added);
  e.run.pam()->solpool_lim = 2;
  e.enumeration_on();
  GLP* glp = e.run.glp();
  glp->altopt = 1;
  glp->xstat = XSTAT_CONT;
  EXPECT_EQ(pm::psimplex(glp), 10);
  EXPECT_EQ(pm::pmi_spx_ret2err(glp, 10), PMERR_SOLPOOL_FULL);
  EXPECT_EQ(e.recorder.points.size(), 2u);
  expect_optimal_vertices(c, e.recorder, objective(c.lp, c.vertices.front()));
}

}  // namespace
