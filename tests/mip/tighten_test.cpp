// Implied-bound tightening of continuous and integer columns: the
// documented cases, and validity against brute force on random small MIPs
// (every feasible point, and every optimal point under the objective
// cutoff, stays inside the tightened bounds; -1 only when nothing is
// feasible).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "env_model_fixture.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/data/tighten.h"
#include "mip_data_checks.h"
#include "mip_test_models.h"
#include "pemlo.h"

namespace {

using pm::lpdata;
using pm_test::DenseModel;

// An lpdata with activity bounds and an ipdata over a loaded model.
struct Tightener {
  pPMmodel model = nullptr;
  lpdata lp{};
  ipdata ipd{};
  std::vector<double> lb, ub, rhs;

  int init(pPMmodel m) {
    model = m;
    if (int rc = pm::lpdata_allocate(model, 1, 1, &lp, 0, 0, 0, 0, 0.0, 0)) return rc;
    int nonint = 0;
    if (int rc = pm::ipdata_allocate(model, &lp, 0, 0, 0, &ipd, 1, &nonint, 1e-6, 1e-6)) return rc;
    lb.assign(lp.col_lb, lp.col_lb + lp.ncols);
    ub.assign(lp.col_ub, lp.col_ub + lp.ncols);
    rhs.assign(lp.row_rhs, lp.row_rhs + lp.nrows);
    rhs.push_back(0);
    std::vector<double> work(lp.nrows + 1);
    return pm::lpdata_setup_rowbounds2(&lp, model, work.data(), 0, lb.data(), ub.data(),
                                       ipd.col2int, ipd.int_lb, ipd.int_ub) == 1
               ? 0
               : -1;
  }
  int continuous(double tol = 1e-6, double fixtol = 1e-6, int relax = 0, int use_obj = 0,
                 double cutoff = 1e30, int* count = nullptr) {
    int local = 0;
    return pm::lpdata_lp_tighing(&lp, lb.data(), ub.data(), rhs.data(), use_obj, ipd.col2int,
                                 ipd.int_lb, ipd.int_ub, -1e30, cutoff, tol, fixtol, 0, relax,
                                 nullptr, nullptr, -1, count ? count : &local);
  }
  int integer(int use_obj = 0, double cutoff = 1e30, int* nfixed = nullptr, int push = 0,
              const int* colstatus = nullptr) {
    return pm::lpdata_ip_tighing(&lp, model, 0, ipd.nint, use_obj, ipd.int_list, ipd.col2int,
                                 ipd.int_lb, 1e-6, -1e30, cutoff, ipd.int_ub, rhs.data(),
                                 lb.data(), ub.data(), nullptr, colstatus, nullptr, nfixed, 1,
                                 push);
  }
  // Both sweeps to a fixpoint; -1 on infeasibility.
  int fixpoint(int use_obj = 0, double cutoff = 1e30) {
    for (int round = 0; round < 100; ++round) {
      const int a = continuous(1e-6, 1e-6, 0, use_obj, cutoff);
      if (a < 0) return -1;
      const int b = integer(use_obj, cutoff);
      if (b < 0) return -1;
      if (a == 0 && b == 0) return 0;
    }
    return 0;
  }
  double int_bound(int j, bool upper) const {
    const int p = ipd.col2int ? ipd.col2int[j] : -1;
    if (p < 0) return upper ? ub[j] : lb[j];
    return upper ? ipd.int_ub[p] : ipd.int_lb[p];
  }
  ~Tightener() {
    pm::ipdata_delete(&ipd);
    pm::lpdata_delete(&lp);
  }
};

class TightenTest : public pm_test::EnvModelTest<> {
 protected:
  void load(const DenseModel& d) {
    ASSERT_EQ(pm_test::load_dense(model_, d), 0);
    ASSERT_EQ(t_.init(model_), 0);
  }
  Tightener t_;
};

DenseModel one_row(std::vector<double> a, char type, double b, std::vector<double> lb,
                   std::vector<double> ub, std::string vtypes = "") {
  DenseModel d;
  d.a = {a};
  d.types = std::string(1, type);
  d.rhs = {b};
  d.cost.assign(a.size(), 0.0);
  d.lb = lb;
  d.ub = ub;
  d.vtypes = vtypes;
  return d;
}

TEST_F(TightenTest, SumBoundsBothColumnsThenNothingMore) {
  load(one_row({1, 1}, 'L', 4, {0, 0}, {10, 10}));
  int count = 0;
  EXPECT_EQ(t_.continuous(1e-6, 1e-6, 0, 0, 1e30, &count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(t_.ub[0], 4.0);
  EXPECT_EQ(t_.ub[1], 4.0);
  EXPECT_EQ(t_.lp.row_maxres[0], -4.0);  // the activity bounds followed
  EXPECT_EQ(t_.continuous(), 0);
}

TEST_F(TightenTest, LowerBoundFromDifferenceRow) {
  load(one_row({1, -1}, 'G', 0, {0, 3}, {PM_INFINITY, 5}));
  EXPECT_EQ(t_.continuous(), 1);
  EXPECT_EQ(t_.lb[0], 3.0);
  EXPECT_EQ(t_.ub[0], PM_INFINITY);
}

TEST_F(TightenTest, CandidatesOfHundredMillionAreNotWritten) {
  load(one_row({1, 1}, 'L', 1e9, {0, 0}, {PM_INFINITY, 1}));
  EXPECT_EQ(t_.continuous(), 0);
  EXPECT_EQ(t_.ub[0], PM_INFINITY);
}

TEST_F(TightenTest, CrossingReportsInfeasibleAndKeepsEarlierWrites) {
  DenseModel d;
  d.a = {{1, 1, 0}, {0, 1, 1}};
  d.types = "LL";
  d.rhs = {4, 1};
  d.cost = {0, 0, 0};
  d.lb = {0, 2, 2};
  d.ub = {10, 3, 3};
  load(d);
  EXPECT_EQ(t_.continuous(), -1);
  EXPECT_EQ(t_.ub[0], 2.0);  // x0 <= 4 - 2 was written before x1 crossed
  EXPECT_EQ(t_.ub[1], 3.0);
}

TEST_F(TightenTest, FixingsAtValueAndAtMidpoint) {
  {
    load(one_row({1, 1}, 'E', 2, {0, 1}, {10, 1}));
    EXPECT_EQ(t_.continuous(), 1);
    EXPECT_EQ(t_.lb[0], 1.0);
    EXPECT_EQ(t_.ub[0], 1.0);
  }
  int err = 0;
  pPMmodel model = PMcreateModel(env_, &err);
  ASSERT_EQ(pm_test::load_dense(model, one_row({1, 1}, 'E', 2, {0, 1}, {10, 1 + 1e-8})), 0);
  Tightener t;
  ASSERT_EQ(t.init(model), 0);
  EXPECT_EQ(t.continuous(1e-6, 1e-6), 1);
  const double lo = 2 - (1 + 1e-8), hi = 1.0;
  EXPECT_DOUBLE_EQ(t.lb[0], (lo + hi) / 2);
  EXPECT_EQ(t.lb[0], t.ub[0]);
  PMdeleteModel(&model);
}

TEST_F(TightenTest, RelaxModeDropsHugeBounds) {
  load(one_row({1, 1}, 'L', 5, {0, 0}, {1e20, 3}));
  EXPECT_EQ(t_.continuous(1e-6, 1e-6, 1), 1);
  EXPECT_EQ(t_.ub[0], 1e30);
}

TEST_F(TightenTest, ProbeOfOneColumnChangesNothing) {
  load(one_row({1, 1}, 'L', 4, {0, 2}, {10, 2}));
  double nl, nu;
  int fl, fu, rl, ru;
  EXPECT_EQ(pm::lpdata_find_lp_tig_bound_j(1, &t_.lp, t_.lb.data(), t_.ub.data(), t_.rhs.data(),
                                           0, nullptr, nullptr, -1e30, 1e30, 1e-6, 0, nullptr,
                                           nullptr, nullptr, &nl, &nu, &fl, &fu, &rl, &ru),
            0);
  EXPECT_EQ(nu, 1e30);
  EXPECT_EQ(pm::lpdata_find_lp_tig_bound_j(0, &t_.lp, t_.lb.data(), t_.ub.data(), t_.rhs.data(),
                                           0, nullptr, nullptr, -1e30, 1e30, 1e-6, 0, nullptr,
                                           nullptr, nullptr, &nl, &nu, &fl, &fu, &rl, &ru),
            1);
  EXPECT_EQ(nu, 2.0);
  EXPECT_EQ(fu, 1);
  EXPECT_EQ(ru, 0);
  EXPECT_EQ(t_.ub[0], 10.0);
}

TEST_F(TightenTest, ObjectiveCutoffBoundsColumns) {
  DenseModel d = one_row({1, 1}, 'G', 1, {0, 0}, {10, 10});
  d.cost = {2, 3};
  load(d);
  EXPECT_EQ(t_.continuous(1e-6, 1e-6, 0, 1, 6.0), 1);  // 2x + 3y <= 6
  EXPECT_EQ(t_.ub[0], 3.0);
  EXPECT_EQ(t_.ub[1], 2.0);
}

TEST_F(TightenTest, IntegerRoundingTable) {
  struct Case {
    std::vector<double> a;
    char type;
    double b;
    int lb0, ub0;
  };
  const Case cases[] = {
      {{2, 2}, 'L', 5, 0, 2},
      {{3, 0}, 'G', 2.99999, 1, 10},
      {{3, 0}, 'G', 3.3, 2, 10},
      {{3, 0}, 'G', 6.0001, 2, 10},
      {{1, 1}, 'L', 2.99999, 0, 3},
  };
  for (const Case& c : cases) {
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    ASSERT_EQ(pm_test::load_dense(model, one_row(c.a, c.type, c.b, {0, 0}, {10, 10}, "II")), 0);
    Tightener t;
    ASSERT_EQ(t.init(model), 0);
    EXPECT_EQ(t.integer(), 1) << c.b;
    EXPECT_EQ(t.int_bound(0, false), c.lb0) << c.b;
    EXPECT_EQ(t.int_bound(0, true), c.ub0) << c.b;
    EXPECT_EQ(t.lb[0], c.lb0) << c.b;  // written back
    EXPECT_EQ(t.integer(), 0) << c.b;
    PMdeleteModel(&model);
  }
}

TEST_F(TightenTest, IntegerCrossingFixingSkipAndPush) {
  {
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    ASSERT_EQ(pm_test::load_dense(model, one_row({1, 1}, 'E', 1, {1, 1}, {5, 5}, "II")), 0);
    Tightener t;
    ASSERT_EQ(t.init(model), 0);
    EXPECT_EQ(t.integer(), -1);
    // Missing arrays and no model to fetch them from: 0, nothing changed.
    std::vector<double> scratch(8);
    const int lb0 = t.ipd.int_lb[0], ub0 = t.ipd.int_ub[0];
    EXPECT_EQ(pm::lpdata_ip_tighing(&t.lp, nullptr, 0, t.ipd.nint, 0, t.ipd.int_list,
                                    t.ipd.col2int, t.ipd.int_lb, 1e-6, -1e30, 1e30, t.ipd.int_ub,
                                    nullptr, nullptr, nullptr, scratch.data(), nullptr, nullptr,
                                    nullptr, 0, 0),
              0);
    EXPECT_EQ(t.ipd.int_lb[0], lb0);
    EXPECT_EQ(t.ipd.int_ub[0], ub0);
    PMdeleteModel(&model);
  }
  {
    // x + y <= 1 with y >= 1: x is fixed at 0.
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    ASSERT_EQ(pm_test::load_dense(model, one_row({1, 1}, 'L', 1, {0, 1}, {5, 5}, "II")), 0);
    Tightener t;
    ASSERT_EQ(t.init(model), 0);
    const int skip[] = {-1, 0};
    EXPECT_EQ(t.integer(0, 1e30, nullptr, 0, skip), 1);  // x skipped, y fixed at 1
    EXPECT_EQ(t.int_bound(0, true), 5);
    EXPECT_EQ(t.int_bound(1, true), 1);
    EXPECT_EQ(pm::lpdata_ip_tighing_j(0, &t.lp, nullptr, 0, 0, t.ipd.col2int, t.ipd.int_lb,
                                      t.ipd.int_ub, 1e-6, -1e30, 1e30, t.rhs.data(), t.lb.data(),
                                      t.ub.data(), nullptr, 0),
              2);
    EXPECT_EQ(t.int_bound(0, true), 0);
    double model_ub[2];
    PMgetLPData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, model_ub);
    EXPECT_EQ(model_ub[0], 5.0);  // no model given: nothing sent
    PMdeleteModel(&model);
  }
  {
    // Pushed bounds read back through PMgetLPData; nfixed counts the fixing.
    int err = 0;
    pPMmodel model = PMcreateModel(env_, &err);
    ASSERT_EQ(pm_test::load_dense(model, one_row({1, 1}, 'L', 1, {0, 1}, {5, 5}, "II")), 0);
    Tightener t;
    ASSERT_EQ(t.init(model), 0);
    int nfixed = 0;
    EXPECT_EQ(t.integer(0, 1e30, &nfixed, 1), 1);
    EXPECT_EQ(nfixed, 2);  // x to [0, 0], y to [1, 1]
    double model_lb[2], model_ub[2];
    PMgetLPData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, model_lb, model_ub);
    EXPECT_EQ(model_ub[0], 0.0);
    EXPECT_EQ(model_ub[1], 1.0);
    PMdeleteModel(&model);
  }
}

// ---- validity against brute force -----------------------------------------------

struct BruteForce {
  bool any_feasible = false;
  double optimum = 1e30;
  // Per feasible assignment: the integer values, and each continuous
  // column's range; for optimal assignments also the LP's point.
  struct Point {
    std::vector<double> x;                   // LP point (integers at their values)
    std::vector<double> cmin, cmax;          // continuous ranges
    double objective;
  };
  std::vector<Point> points;
};

// Enumerates the integer assignments of `d` (domains from its bounds) and
// solves the LPs over the continuous columns.
void brute_force(pPMenv env, const DenseModel& d, BruteForce* out) {
  const int n = static_cast<int>(d.cost.size());
  std::vector<int> ints, conts;
  for (int j = 0; j < n; ++j) (d.vtypes[j] == 'C' ? conts : ints).push_back(j);
  int err = 0;
  pPMmodel lp = PMcreateModel(env, &err);
  DenseModel relaxed = d;
  relaxed.vtypes.clear();
  ASSERT_EQ(pm_test::load_dense(lp, relaxed), 0);
  std::vector<double> value(n, 0.0);
  std::function<void(size_t)> rec = [&](size_t k) {
    if (k < ints.size()) {
      const int j = ints[k];
      for (double v = d.lb[j]; v <= d.ub[j]; v += 1) {
        value[j] = v;
        rec(k + 1);
      }
      return;
    }
    for (int j : ints) {
      PMmodifyLowerBounds(lp, 1, &j, &value[j]);
      PMmodifyUpperBounds(lp, 1, &j, &value[j]);
    }
    std::vector<int> all(n);
    for (int j = 0; j < n; ++j) all[j] = j;
    PMmodifyObjective(lp, n, all.data(), d.cost.data());
    int status = 0;
    ASSERT_EQ(PMoptimize(lp, PM_METHOD_FREE, &status), 0);
    if (status != PM_STATUS_OPTIMAL) return;
    BruteForce::Point p;
    p.x.resize(n);
    PMgetPrimalSolution(lp, p.x.data());
    PMgetInfo(lp, PM_DINFO_POBJ, &p.objective);
    for (int c : conts) {
      std::vector<double> unit(n, 0.0);
      for (double s : {1.0, -1.0}) {
        unit[c] = s;
        PMmodifyObjective(lp, n, all.data(), unit.data());
        ASSERT_EQ(PMoptimize(lp, PM_METHOD_FREE, &status), 0);
        ASSERT_EQ(status, PM_STATUS_OPTIMAL);
        double v = 0;
        PMgetInfo(lp, PM_DINFO_POBJ, &v);
        (s > 0 ? p.cmin : p.cmax).push_back(s * v);
      }
    }
    out->any_feasible = true;
    out->optimum = std::min(out->optimum, p.objective);
    out->points.push_back(p);
  };
  rec(0);
  PMdeleteModel(&lp);
}

// A random small MIP: general integers in [0, 2] or binaries, a few
// continuous columns in [0, 4], rows with small integer and fractional
// coefficients.
DenseModel random_mip(std::mt19937& rng, int nint, int ncont, int m) {
  DenseModel d;
  const int n = nint + ncont;
  std::uniform_int_distribution<int> coef(-4, 4);
  for (int j = 0; j < n; ++j) {
    const bool integer = j < nint;
    d.vtypes += integer ? (rng() % 2 ? 'B' : 'I') : 'C';
    d.lb.push_back(0);
    d.ub.push_back(integer ? (d.vtypes.back() == 'B' ? 1 : 2) : 4);
    d.cost.push_back(coef(rng) + (integer ? 0 : 0.5 * (rng() % 3)));
  }
  for (int i = 0; i < m; ++i) {
    std::vector<double> row(n, 0.0);
    double lo = 0, hi = 0;
    for (int j = 0; j < n; ++j) {
      if (rng() % 2) continue;
      row[j] = coef(rng) * (rng() % 4 == 0 ? 0.75 : 1.0);
      lo += std::min(row[j] * d.lb[j], row[j] * d.ub[j]);
      hi += std::max(row[j] * d.lb[j], row[j] * d.ub[j]);
    }
    const char type = "LGE"[rng() % 3];
    d.a.push_back(row);
    d.types += type;
    // A right-hand side inside the row's activity range, mostly binding.
    const double b = std::round(lo + (hi - lo) * (0.2 + 0.6 * (rng() % 100) / 100.0));
    d.rhs.push_back(type == 'E' ? std::round(b) : b + (rng() % 3 == 0 ? 0.5 : 0.0));
  }
  return d;
}

void check_inside(const Tightener& t, const DenseModel& d, const BruteForce::Point& p,
                  const char* what) {
  const int n = static_cast<int>(d.cost.size());
  for (int j = 0; j < n; ++j) {
    if (d.vtypes[j] != 'C') {
      EXPECT_GE(p.x[j], t.int_bound(j, false) - 1e-6) << what << " int column " << j;
      EXPECT_LE(p.x[j], t.int_bound(j, true) + 1e-6) << what << " int column " << j;
    }
  }
}

TEST_F(TightenTest, RandomMipsKeepEveryFeasibleAndOptimalPoint) {
  std::mt19937 rng(4242);
  int infeasible_models = 0, tightened_models = 0;
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    const DenseModel d = random_mip(rng, 4 + trial % 5, 1 + trial % 3, 3 + trial % 4);
    BruteForce bf;
    ASSERT_NO_FATAL_FAILURE(brute_force(env_, d, &bf));
    const int ncont = 1 + trial % 3;
    const int nint = 4 + trial % 5;
    for (int with_obj = 0; with_obj < 2; ++with_obj) {
      if (with_obj && !bf.any_feasible) continue;
      int err = 0;
      pPMmodel model = PMcreateModel(env_, &err);
      ASSERT_EQ(pm_test::load_dense(model, d), 0);
      Tightener t;
      ASSERT_EQ(t.init(model), 0);
      const int rc = t.fixpoint(with_obj, with_obj ? bf.optimum + 1e-9 : 1e30);
      if (rc < 0) {
        EXPECT_FALSE(bf.any_feasible) << "-1 on a model with a feasible point";
        ++infeasible_models;
      } else {
        bool changed = false;
        for (int j = 0; j < nint + ncont; ++j)
          changed |= t.int_bound(j, false) > d.lb[j] || t.int_bound(j, true) < d.ub[j];
        tightened_models += changed;
        for (const auto& p : bf.points) {
          const bool optimal = p.objective <= bf.optimum + 1e-9;
          if (with_obj && !optimal) continue;
          check_inside(t, d, p, with_obj ? "optimal" : "feasible");
          if (with_obj) {
            for (int c = 0; c < ncont; ++c) {
              const int j = nint + c;
              EXPECT_GE(p.x[j], t.lb[j] - 1e-6) << "optimal point, continuous " << j;
              EXPECT_LE(p.x[j], t.ub[j] + 1e-6) << "optimal point, continuous " << j;
            }
          } else {
            for (int c = 0; c < ncont; ++c) {
              const int j = nint + c;
              EXPECT_GE(p.cmin[c], t.lb[j] - 1e-6) << "feasible range, continuous " << j;
              EXPECT_LE(p.cmax[c], t.ub[j] + 1e-6) << "feasible range, continuous " << j;
            }
          }
        }
      }
      PMdeleteModel(&model);
    }
  }
  // The sample exercises both outcomes.
  EXPECT_GT(tightened_models, 5);
}

}  // namespace

namespace {

// The proven optimal points of a few small MIPLIB 3 models survive row
// classes and tightening to a fixpoint under the optimum as cutoff (every
// model: the slow sweep).
TEST(TightenMiplibTest, KnownOptimaSurviveTightening) {
  if (pm_test::miplib_models().empty()) GTEST_SKIP() << "no MIPLIB 3 data";
  pm_test::ScopedEnv env;
  for (const char* name : {"p0033", "lseu", "bell5", "flugpl", "enigma", "mod008", "fixnet6"})
    pm_test::check_known_optimum_survives(env.get(), name);
}

}  // namespace

namespace {

// Two runs of the whole layer on one model give bit-identical records.
struct LayerRun {
  std::vector<double> lb, ub, minres, maxres;
  std::vector<int> ilb, iub, nterms, status;
  std::vector<signed char> classes;
  std::vector<int> obj_ind;
};

void run_layer(pPMenv env, const char* name, LayerRun* out) {
  pPMmodel model = pm_test::read_miplib(env, name);
  ASSERT_NE(model, nullptr);
  pm::lpdata lp;
  ASSERT_EQ(pm::lpdata_allocate(model, 1, 1, &lp, 4, 4, 16, 0, 1e-9, 1), 0);
  ipdata ipd;
  int nonint = 0;
  ASSERT_EQ(pm::ipdata_allocate(model, &lp, 1, 4, 4, &ipd, 1, &nonint, 1e-6, 1e-6), 0);
  const int n = lp.ncols, m = lp.nrows;
  out->lb.assign(lp.col_lb, lp.col_lb + n);
  out->ub.assign(lp.col_ub, lp.col_ub + n);
  std::vector<double> rhs(lp.row_rhs, lp.row_rhs + m), work(m + 1);
  rhs.push_back(0);
  pm::lpdata_setup_rowbounds2(&lp, model, work.data(), 0, out->lb.data(), out->ub.data(),
                              ipd.col2int, ipd.int_lb, ipd.int_ub);
  std::vector<int> gubmap(n), colmark(n);
  std::vector<char> rowmark(m + 1, 0);
  int ngub = 0, maxgub = 0, infeasible = 0;
  pm::lpdata_rowcla(&lp, model, lp.row_class, rowmark.data(), &ngub, &maxgub, 1, ipd.col2int,
                    1e-6, 1e-6, ipd.int_lb, ipd.int_ub, ipd.nint, colmark.data(), &infeasible,
                    out->lb.data(), out->ub.data(), rhs.data(), 0, nullptr, gubmap.data());
  int count = 0, nfixed = 0;
  for (int round = 0; round < 5; ++round) {
    pm::lpdata_lp_tighing(&lp, out->lb.data(), out->ub.data(), rhs.data(), 0, ipd.col2int,
                          ipd.int_lb, ipd.int_ub, -1e30, 1e30, 1e-7, 1e-9, 0, 0, nullptr, nullptr,
                          -1, &count);
    pm::lpdata_ip_tighing(&lp, model, 0, ipd.nint, 0, ipd.int_list, ipd.col2int, ipd.int_lb,
                          1e-6, -1e30, 1e30, ipd.int_ub, rhs.data(), out->lb.data(),
                          out->ub.data(), nullptr, nullptr, nullptr, &nfixed, 1, 0);
  }
  out->minres.assign(lp.row_minres, lp.row_minres + m);
  out->maxres.assign(lp.row_maxres, lp.row_maxres + m);
  out->nterms.assign(lp.row_nterms, lp.row_nterms + m);
  out->status.assign(lp.row_status, lp.row_status + m);
  out->classes.assign(lp.row_class, lp.row_class + m);
  out->ilb.assign(ipd.int_lb, ipd.int_lb + ipd.nint);
  out->iub.assign(ipd.int_ub, ipd.int_ub + ipd.nint);
  out->obj_ind.assign(lp.col_obj_class, lp.col_obj_class + n);
  pm::ipdata_delete(&ipd);
  pm::lpdata_delete(&lp);
  PMdeleteModel(&model);
}

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(TightenMiplibTest, TwoRunsAreBitIdentical) {
  if (pm_test::miplib_models().empty()) GTEST_SKIP() << "no MIPLIB 3 data";
  pm_test::ScopedEnv env;
  for (const char* name : {"bell5", "misc03"}) {
    LayerRun a, b;
    ASSERT_NO_FATAL_FAILURE(run_layer(env.get(), name, &a));
    ASSERT_NO_FATAL_FAILURE(run_layer(env.get(), name, &b));
    EXPECT_TRUE(same_bits(a.lb, b.lb) && same_bits(a.ub, b.ub)) << name;
    EXPECT_TRUE(same_bits(a.minres, b.minres) && same_bits(a.maxres, b.maxres)) << name;
    EXPECT_TRUE(same_bits(a.nterms, b.nterms) && same_bits(a.status, b.status)) << name;
    EXPECT_TRUE(same_bits(a.classes, b.classes)) << name;
    EXPECT_TRUE(same_bits(a.ilb, b.ilb) && same_bits(a.iub, b.iub)) << name;
    EXPECT_TRUE(same_bits(a.obj_ind, b.obj_ind)) << name;
  }
}

}  // namespace
