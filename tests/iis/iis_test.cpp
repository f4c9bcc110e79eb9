// IIS and IUS analysis on small models whose answer is known by hand, the
// augmented model, the budget and interrupt paths, the restore of the model
// and its parameters after every exit, the reports, and a representative
// subset of the infeasible models checked with Clp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/param/param_catalogue.h"
#include "env_model_fixture.h"
#include "iis/iis_work.h"
#include "iis_oracle.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"

namespace {

constexpr int kIusNecessaryAndSufficient = 2 | 8;

using iis_test::IisSet;
using iis_test::LpData;

// A small LP given row by row.
struct DenseLp {
  std::vector<std::vector<double>> a;
  std::string types;
  std::vector<double> b, c, l, u;
  int sense = 1;
  std::vector<std::string> row_names, col_names;

  int load(pPMmodel model) const {
    const int m = static_cast<int>(b.size()), n = static_cast<int>(c.size());
    std::vector<int> starts{0}, rows;
    std::vector<double> vals;
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < m; ++i)
        if (a[static_cast<size_t>(i)][static_cast<size_t>(j)] != 0.0) {
          rows.push_back(i);
          vals.push_back(a[static_cast<size_t>(i)][static_cast<size_t>(j)]);
        }
      starts.push_back(static_cast<int>(rows.size()));
    }
    std::string t = types;
    std::vector<double> bb = b, cc = c, ll = l, uu = u;
    int rc = PMloadLPData(model, m, n, sense, 0.0, cc.data(), bb.data(), t.data(), static_cast<int>(rows.size()),
                          starts.data(), nullptr, vals.data(), rows.data(), ll.data(), uu.data());
    if (rc || row_names.empty()) return rc;
    std::vector<char*> rn, cn;
    std::vector<std::string> r = row_names, c2 = col_names;
    for (auto& s : r) rn.push_back(s.data());
    for (auto& s : c2) cn.push_back(s.data());
    return PMloadNameData(model, nullptr, nullptr, nullptr, nullptr, nullptr, rn.data(), cn.data(), nullptr);
  }
};

// x + y >= 4 with 0 <= x, y <= 1, beside two rows that have nothing to do
// with it: the IIS is row 0 with the upper bounds of x and y.
DenseLp two_box_model() {
  DenseLp lp;
  lp.a = {{1, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, -1}};
  lp.types = "GLE";
  lp.b = {4, 10, 1};
  lp.c = {1, 1, 1, 1};
  lp.l = {0, 0, 0, 0};
  lp.u = {1, 1, 20, 20};
  lp.row_names = {"need", "cap", "diff"};
  lp.col_names = {"x", "y", "z", "w"};
  return lp;
}

class IisTest : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    PMsetModelIntParameter(model_, PM_IPARAM_IIS_PRINT_LEVEL, 0);
    PMsetModelLogfunc(model_, [](pPMmodel, const char* line, void* data) { *static_cast<std::string*>(data) += line; },
                      &log_);
  }
  void load_and_solve(const DenseLp& lp, int expected_status = PM_STATUS_INFEASIBLE) {
    ASSERT_EQ(lp.load(model_), 0);
    int status = 0;
    // The primal simplex tells an unbounded model from an infeasible one.
    const int method = expected_status == PM_STATUS_UNBOUNDED ? PM_METHOD_PSIMPLEX : PM_METHOD_FREE;
    ASSERT_EQ(PMoptimize(model_, method, &status), 0);
    ASSERT_EQ(status, expected_status);
  }
  int find(int method, int norm, int level) {
    PMsetModelIntParameter(model_, PM_IPARAM_IIS_METHOD, method);
    PMsetModelIntParameter(model_, PM_IPARAM_IIS_INFEAS_NORM, norm);
    return PMfindIIS(model_, level);
  }
  double feastol() {
    double t = 1e-7;
    PMgetModelDouParameter(model_, PM_DPARAM_SOLVER_FEASTOL, &t);
    return t;
  }
  std::string log_;
};

// The (method, norm) pairs an LP search accepts.
std::vector<std::pair<int, int>> accepted_pairs() {
  std::vector<std::pair<int, int>> pairs;
  for (int method : {1, 2, 5})
    for (int norm = 0; norm <= 4; ++norm) pairs.emplace_back(method, norm);
  for (int norm : {0, 1, 4}) pairs.emplace_back(3, norm);
  for (int norm : {0, 1, 3, 4}) pairs.emplace_back(4, norm);
  for (int norm : {0, 1}) pairs.emplace_back(6, norm);
  return pairs;
}

TEST_F(IisTest, TwoBoxModelGivesItsRowAndBothUpperBoundsUnderEveryMethod) {
  const DenseLp lp = two_box_model();
  for (auto [method, norm] : accepted_pairs()) {
    SCOPED_TRACE("method " + std::to_string(method) + " norm " + std::to_string(norm));
    pm_test::EnvModelTest<>::TearDown();
    SetUp();
    load_and_solve(lp);
    ASSERT_EQ(find(method, norm, PM_NECESSARY_ROWS | PM_NECESSARY_COLS), 0) << log_;
    const IisSet s = iis_test::read_iis(model_);
    EXPECT_EQ(s.rows, std::vector<int>{0});
    std::map<int, int> bounds;
    for (size_t k = 0; k < s.bound_cols.size(); ++k) bounds[s.bound_cols[k]] = s.bound_sides[k];
    EXPECT_EQ(bounds, (std::map<int, int>{{0, +1}, {1, +1}}));
  }
}

TEST_F(IisTest, UnsupportedNormsAnswer2029AndLeaveTheModelAlone) {
  const DenseLp lp = two_box_model();
  const std::pair<int, int> refused[] = {{3, 2}, {3, 3}, {4, 2}, {6, 2}, {6, 3}, {6, 4}};
  for (auto [method, norm] : refused) {
    SCOPED_TRACE("method " + std::to_string(method) + " norm " + std::to_string(norm));
    pm_test::EnvModelTest<>::TearDown();
    SetUp();
    load_and_solve(lp);
    const LpData before = iis_test::read_lp(model_);
    EXPECT_EQ(find(method, norm, 1), PMERR_NOT_SUPPORTED);
    const LpData after = iis_test::read_lp(model_);
    EXPECT_EQ(after.n, before.n);
    EXPECT_EQ(after.m, before.m);
    EXPECT_EQ(after.c, before.c);
    EXPECT_EQ(after.u, before.u);
  }
}

// Artificial columns of one <=, one >= and one equality row.
TEST_F(IisTest, AugmentedModelHasOneArtificialPerRowAndTwoPerEquality) {
  DenseLp lp;
  lp.a = {{1, 1}, {1, -1}, {2, 1}};
  lp.types = "LGE";
  lp.b = {1, 3, 2};
  lp.c = {1, 1};
  lp.l = {0, 0};
  lp.u = {1e30, 1e30};
  for (int norm : {pm::IIS_NORM_ONE_OBJ, pm::IIS_NORM_INF_OBJ}) {
    SCOPED_TRACE(norm);
    pm_test::EnvModelTest<>::TearDown();
    SetUp();
    ASSERT_EQ(lp.load(model_), 0);
    IISWorkRecord w;
    ASSERT_EQ(pm::iis_com_init_uinfo(model_, &w), 0);
    ASSERT_EQ(pm::iis_com_alloc_vec(&w), 0);
    ASSERT_EQ(pm::iis_com_read_lpdata(model_, &w), 0);
    w.norm = norm;
    w.elastic_weight = 1.0;
    ASSERT_EQ(pm::iis_com_set_augmod(model_, &w), 0);
    const LpData d = iis_test::read_lp(model_);
    const int n = 2;
    ASSERT_EQ(d.n, norm == pm::IIS_NORM_INF_OBJ ? n + 5 : n + 4);
    const int expected_rows[] = {0, 1, 2, 2};
    const double expected_coef[] = {-1, +1, -1, +1};
    for (int k = 0; k < 4; ++k) {
      const int j = n + k;
      // The artificial's own row; under the maximum norm its linking row follows.
      ASSERT_GE(d.starts[static_cast<size_t>(j) + 1] - d.starts[static_cast<size_t>(j)], 1);
      const int p = d.starts[static_cast<size_t>(j)];
      EXPECT_EQ(d.rows[static_cast<size_t>(p)], expected_rows[k]);
      EXPECT_EQ(d.values[static_cast<size_t>(p)], expected_coef[k]);
      EXPECT_EQ(d.c[static_cast<size_t>(j)], norm == pm::IIS_NORM_INF_OBJ ? 0.0 : 1.0);
      EXPECT_EQ(d.l[static_cast<size_t>(j)], 0.0);
    }
    EXPECT_EQ(d.c[0], 0.0);  // the model's own objective is zeroed
    if (norm == pm::IIS_NORM_INF_OBJ) {
      EXPECT_EQ(d.m, 3 + 4);
      EXPECT_EQ(d.c[static_cast<size_t>(n + 4)], 1.0);  // the maximum column
      for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(d.types[static_cast<size_t>(3 + k)], 'L');
        EXPECT_EQ(d.b[static_cast<size_t>(3 + k)], 0.0);
      }
    }
    EXPECT_EQ(pm::iis_com_undo_augmod(model_, &w), 0);
    const LpData back = iis_test::read_lp(model_);
    EXPECT_EQ(back.n, 2);
    EXPECT_EQ(back.m, 3);
    EXPECT_EQ(back.c, lp.c);
    pm::iis_com_dealloc_vec(&w);
  }
}

// Everything a search may touch, for the restore checks.
struct Snapshot {
  std::map<int, double> params;
  LpData lp;
  std::vector<std::string> names;
  int sense = 0;

  static Snapshot take(pPMmodel model) {
    Snapshot s;
    for (int i = 0; pm::parlist[i].xxx_szid; ++i) {
      const int id = pm::parlist[i].xxx_id;
      if (id == PM_IPARAM_IIS_ANALYZE_LEVEL) continue;
      double v = 0.0;
      int iv = 0;
      if (pm::parlist[i].xxx_type == PM_INT_PARAMETER_TYPE) {
        if (PMgetModelIntParameter(model, id, &iv) == 0) s.params[id] = iv;
      } else if (PMgetModelDouParameter(model, id, &v) == 0) {
        s.params[id] = v;
      }
    }
    s.lp = iis_test::read_lp(model);
    char buf[256];
    for (int i = 0; i < s.lp.m; ++i)
      if (PMgetConstraintNamei(model, i, buf) == 0) s.names.push_back(buf);
    for (int j = 0; j < s.lp.n; ++j)
      if (PMgetVariableNamej(model, j, buf) == 0) s.names.push_back(buf);
    PMgetModelIntParameter(model, PM_IPARAM_OBJSENSE, &s.sense);
    return s;
  }
  void expect_same(const Snapshot& o) const {
    for (const auto& [id, v] : params) {
      auto it = o.params.find(id);
      ASSERT_NE(it, o.params.end()) << id;
      EXPECT_EQ(it->second, v) << "parameter " << id;
    }
    EXPECT_EQ(o.lp.m, lp.m);
    EXPECT_EQ(o.lp.n, lp.n);
    EXPECT_EQ(o.lp.c, lp.c);
    EXPECT_EQ(o.lp.b, lp.b);
    EXPECT_EQ(o.lp.l, lp.l);
    EXPECT_EQ(o.lp.u, lp.u);
    EXPECT_EQ(o.lp.types, lp.types);
    EXPECT_EQ(o.lp.starts, lp.starts);
    EXPECT_EQ(o.lp.rows, lp.rows);
    EXPECT_EQ(o.lp.values, lp.values);
    EXPECT_EQ(o.lp.constant, lp.constant);
    EXPECT_EQ(o.names, names);
    EXPECT_EQ(o.sense, sense);
  }
};

int stop_after_three(pPMmodel, int, void* data) {
  int* calls = static_cast<int*>(data);
  return ++*calls > 3 ? 1 : 0;
}

TEST_F(IisTest, ModelAndParametersComeBackAfterEveryExit) {
  DenseLp lp = two_box_model();
  lp.sense = -1;  // a maximization, turned around during the search
  struct Case {
    const char* name;
    int expected;
    void (*prepare)(pPMmodel, int*);
  };
  const Case cases[] = {
      {"success", 0, [](pPMmodel, int*) {}},
      {"iteration budget", PMERR_ITERATION_LIMIT,
       [](pPMmodel m, int*) { PMsetModelDouParameter(m, PM_DPARAM_IIS_ITER_LIMIT, 0.0); }},
      {"host interrupt", PMERR_USER_INTERRUPT,
       [](pPMmodel m, int* calls) { PMsetCallback(m, stop_after_three, calls); }},
      {"unsupported norm", PMERR_NOT_SUPPORTED,
       [](pPMmodel m, int*) {
         PMsetModelIntParameter(m, PM_IPARAM_IIS_METHOD, 6);
         PMsetModelIntParameter(m, PM_IPARAM_IIS_INFEAS_NORM, 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm_test::EnvModelTest<>::TearDown();
    SetUp();
    load_and_solve(lp);
    int calls = 0;
    c.prepare(model_, &calls);
    const Snapshot before = Snapshot::take(model_);
    EXPECT_EQ(PMfindIIS(model_, PM_NECESSARY_ROWS | PM_NECESSARY_COLS | PM_SUFFICIENT_ROWS), c.expected);
    PMsetCallback(model_, nullptr, nullptr);
    Snapshot::take(model_).expect_same(before);
    int level = 0;
    PMgetModelIntParameter(model_, PM_IPARAM_IIS_ANALYZE_LEVEL, &level);
    EXPECT_EQ(level, PM_NECESSARY_ROWS | PM_NECESSARY_COLS | PM_SUFFICIENT_ROWS);
  }
  // A feasible model is refused before anything changes.
  pm_test::EnvModelTest<>::TearDown();
  SetUp();
  DenseLp easy = two_box_model();
  easy.b[0] = 1;
  load_and_solve(easy, PM_STATUS_BASIC_OPTIMAL);
  const Snapshot before = Snapshot::take(model_);
  EXPECT_EQ(PMfindIIS(model_, 0), PMERR_INFO_NOT_AVAILABLE);
  Snapshot::take(model_).expect_same(before);
}

TEST_F(IisTest, InterruptedSearchKeepsItsPartialResultsAndTitle) {
  load_and_solve(two_box_model());
  PMsetModelIntParameter(model_, PM_IPARAM_IIS_PRINT_LEVEL, 1);
  int calls = 0;
  PMsetCallback(model_, stop_after_three, &calls);
  EXPECT_EQ(PMfindIIS(model_, 1), PMERR_USER_INTERRUPT);
  EXPECT_NE(log_.find("*** IIS (partial) results ***"), std::string::npos) << log_;
  int rows = -1;
  EXPECT_EQ(PMgetInfo(model_, PM_IINFO_NUM_IIS_ROWS, &rows), 0);
  EXPECT_GE(rows, 0);
}

TEST_F(IisTest, IterationBudgetOfZeroStopsOrCountsAsInfeasible) {
  load_and_solve(two_box_model());
  PMsetModelDouParameter(model_, PM_DPARAM_IIS_ITER_LIMIT, 0.0);
  EXPECT_EQ(PMfindIIS(model_, 1), PMERR_ITERATION_LIMIT);
  // With the limit bit a spent budget counts as infeasible: every row test
  // answers "still infeasible", so no row is kept.
  EXPECT_EQ(PMfindIIS(model_, 1 | PM_IISLIMIT_MIS), 0);
  int rows = -1;
  PMgetInfo(model_, PM_IINFO_NUM_IIS_ROWS, &rows);
  EXPECT_EQ(rows, 0);
}

TEST_F(IisTest, SummaryAndListsUseTheLibraryLayout) {
  load_and_solve(two_box_model());
  PMsetModelIntParameter(model_, PM_IPARAM_IIS_PRINT_LEVEL, 2);
  PMsetModelIntParameter(model_, PM_IPARAM_IIS_METHOD, 1);
  ASSERT_EQ(PMfindIIS(model_, 15), 0);
  const char* expected_head =
      "\n***  IIS final results    ***\n\nNumber of necessary  rows   =        0 \nNumber of sufficient rows   =  "
      "      1 \nNumber of necessary  bounds =        0 \nNumber of sufficient bounds =        2 \n";
  EXPECT_NE(log_.find(expected_head), std::string::npos) << log_;
  EXPECT_NE(log_.find("\nIIS Rows: 1\nIIS row index:000: row[  0]: need (S)"), std::string::npos) << log_;
  EXPECT_NE(log_.find("\nIIS col index:000: col[  0].U: x "), std::string::npos) << log_;
  EXPECT_NE(log_.find("\n\nSearching for necessary constraints.\n"), std::string::npos);
  EXPECT_NE(log_.find("\n\nIsolated 1 sufficient constraints in the IIS.\n"), std::string::npos);
}

TEST_F(IisTest, BannerAndProgressHeaderUseTheLibraryLayout) {
  load_and_solve(two_box_model());
  PMsetModelIntParameter(model_, PM_IPARAM_IIS_PRINT_LEVEL, 1);
  ASSERT_EQ(PMfindIIS(model_, 1), 0);
  EXPECT_NE(log_.find("\n\n\nIIS finder version ..........: 9.0.16\nSensitivity filter ..........: 1\nAnalysis "
                      "level ..............: 1\nPrint level .................: 1\nInfeasibility norm ..........: "
                      "L-one (obj)\nAnalysis method .............: Deletion Filter\n"
                      "\nOri. size (m, n, nz, nint ):      3,      4,        6,      0"
                      "\nAug. size (m, n, nz, nint ):      3,      8,       10,      0 \n"),
            std::string::npos)
      << log_;
  EXPECT_NE(log_.find("\n\n    ITER    #LP  IIS_R  IIS_B  IIS_I SUFF_R SUFF_B SUFF_I ACTV_R ACTV_B ACTV_I\n"),
            std::string::npos)
      << log_;
  EXPECT_NE(log_.find("\n\nIsolated 1 IIS constraints.\n"), std::string::npos) << log_;
}

// ---- IUS ----

// min -x - y with x - y <= 1, x <= 3 (y free to grow with x unbounded).
TEST_F(IisTest, IusRayModeMatchesTheExtremeRay) {
  DenseLp lp;
  lp.a = {{1, -1, 0}, {0, 0, 1}};
  lp.types = "LL";
  lp.b = {1, 5};
  lp.c = {-1, -1, -1};
  lp.l = {0, 0, 0};
  lp.u = {1e30, 1e30, 1e30};
  load_and_solve(lp, PM_STATUS_UNBOUNDED);
  int entering = -1;
  std::vector<double> ray(3), row_ray(2);
  ASSERT_EQ(PMgetExtremeRay(model_, &entering, ray.data(), row_ray.data()), 0);
  // The ray is a ray: row directions respect the row types, bounds hold, c.d < 0.
  const LpData d = iis_test::read_lp(model_);
  double cd = 0.0;
  for (int j = 0; j < 3; ++j) {
    cd += d.c[static_cast<size_t>(j)] * ray[static_cast<size_t>(j)];
    if (d.l[static_cast<size_t>(j)] > -1e30) EXPECT_GE(ray[static_cast<size_t>(j)], -1e-9);
  }
  EXPECT_LT(cd, 0.0);
  for (int i = 0; i < 2; ++i) {
    double ad = 0.0;
    for (int j = 0; j < 3; ++j)
      for (int k = d.starts[static_cast<size_t>(j)]; k < d.starts[static_cast<size_t>(j) + 1]; ++k)
        if (d.rows[static_cast<size_t>(k)] == i) ad += d.values[static_cast<size_t>(k)] * ray[static_cast<size_t>(j)];
    EXPECT_LE(ad, 1e-9);
  }
  std::vector<int> cstat(3), rstat(2);
  ASSERT_EQ(PMgetBasis(model_, cstat.data(), rstat.data()), 0);
  std::vector<int> expected;
  if (entering >= 0 && entering < 3) expected.push_back(entering);
  for (int j = 0; j < 3; ++j)
    if (j != entering && cstat[static_cast<size_t>(j)] >= 0 && ray[static_cast<size_t>(j)] != 0.0) expected.push_back(j);
  ASSERT_EQ(PMfindIUS(model_, 0), 0);
  int suf = -1, count = -1;
  std::vector<int> cols(3, -1);
  ASSERT_EQ(PMgetIUS(model_, &suf, &count, cols.data()), 0);
  cols.resize(static_cast<size_t>(count));
  EXPECT_EQ(cols, expected);
  int level = 0;
  PMgetModelIntParameter(model_, PM_IPARAM_IUS_ANALYZE_LEVEL, &level);
  EXPECT_EQ(level, 2);
}

// Column mode: outside the list fixed at 0 the model stays unbounded, and
// fixing any listed column too makes it bounded.
TEST_F(IisTest, IusColumnModeKeepsExactlyTheColumnsTheRayNeeds) {
  DenseLp lp;
  // min -x0 - x1 + x2: x0 - x1 <= 2, x1 - x3 <= 4, x2 <= 3; x1 grows with
  // x3, so the ray needs x1 and x3, and x0, x2 are not needed.
  lp.a = {{1, -1, 0, 0}, {0, 1, 0, -1}, {0, 0, 1, 0}};
  lp.types = "LLL";
  lp.b = {2, 4, 3};
  lp.c = {-1, -1, 1, 0};
  lp.l = {0, 0, 0, 0};
  lp.u = {1e30, 1e30, 1e30, 1e30};
  load_and_solve(lp, PM_STATUS_UNBOUNDED);
  const LpData before = iis_test::read_lp(model_);
  PMsetModelIntParameter(model_, PM_IPARAM_IIS_METHOD, 1);
  ASSERT_EQ(PMfindIUS(model_, 2), 0);
  int suf = -1, count = -1;
  std::vector<int> cols(4, -1);
  ASSERT_EQ(PMgetIUS(model_, &suf, &count, cols.data()), 0);
  cols.resize(static_cast<size_t>(count));
  std::vector<int> sorted = cols;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 3}));
  const LpData after = iis_test::read_lp(model_);
  EXPECT_EQ(after.l, before.l);
  EXPECT_EQ(after.u, before.u);
  // Clp on the objective: unbounded with only the listed columns free.
  auto unbounded = [&](const std::vector<int>& free_cols) {
    std::vector<double> l(4, 0.0), u(4, 0.0);
    for (int j : free_cols) l[static_cast<size_t>(j)] = before.l[static_cast<size_t>(j)], u[static_cast<size_t>(j)] = before.u[static_cast<size_t>(j)];
    for (double& x : u)
      if (x >= 1e30) x = COIN_DBL_MAX;
    std::vector<double> rl(3, -COIN_DBL_MAX), ru(before.b);
    ClpSimplex s;
    s.setLogLevel(0);
    s.loadProblem(4, 3, before.starts.data(), before.rows.data(), before.values.data(), l.data(), u.data(),
                  before.c.data(), rl.data(), ru.data());
    s.initialSolve();
    return s.isProvenDualInfeasible();
  };
  EXPECT_TRUE(unbounded(cols));
  for (size_t k = 0; k < cols.size(); ++k) {
    std::vector<int> fewer = cols;
    fewer.erase(fewer.begin() + static_cast<long>(k));
    EXPECT_FALSE(unbounded(fewer)) << "column " << cols[k];
  }
}

// Clp on the objective: is the model unbounded with only these columns
// free to move (every other column fixed at 0)?
bool clp_unbounded(const LpData& d, const std::vector<int>& free_cols) {
  std::vector<double> l(static_cast<size_t>(d.n), 0.0), u(static_cast<size_t>(d.n), 0.0);
  for (int j : free_cols) {
    l[static_cast<size_t>(j)] = d.l[static_cast<size_t>(j)] <= -1e30 ? -COIN_DBL_MAX : d.l[static_cast<size_t>(j)];
    u[static_cast<size_t>(j)] = d.u[static_cast<size_t>(j)] >= 1e30 ? COIN_DBL_MAX : d.u[static_cast<size_t>(j)];
  }
  std::vector<double> rl(static_cast<size_t>(d.m)), ru(static_cast<size_t>(d.m));
  for (int i = 0; i < d.m; ++i) {
    const char t = d.types[static_cast<size_t>(i)];
    rl[static_cast<size_t>(i)] = (t == 'G' || t == 'E') ? d.b[static_cast<size_t>(i)] : -COIN_DBL_MAX;
    ru[static_cast<size_t>(i)] = (t == 'L' || t == 'E') ? d.b[static_cast<size_t>(i)] : COIN_DBL_MAX;
  }
  ClpSimplex s;
  s.setLogLevel(0);
  s.loadProblem(d.n, d.m, d.starts.data(), d.rows.data(), d.values.data(), l.data(), u.data(), d.c.data(),
                rl.data(), ru.data());
  s.primal();
  return s.isProvenDualInfeasible();
}

// Random LPs with a planted ray on a few columns: the column-mode IUS is
// unbounded on its own and irreducible, per Clp.
TEST_F(IisTest, IusColumnModeOnGeneratedLpsWithAPlantedRay) {
  std::mt19937 rng(20261218);
  std::uniform_real_distribution<double> coef(-1.0, 1.0), rhs(1.0, 5.0);
  for (int seed = 0; seed < 6; ++seed) {
    SCOPED_TRACE(seed);
    const int m = 6, n = 8;
    DenseLp lp;
    lp.a.assign(m, std::vector<double>(n, 0.0));
    lp.types = std::string(m, 'L');
    const std::vector<int> ray = {seed % n, (seed + 3) % n};
    for (int i = 0; i < m; ++i) {
      lp.b.push_back(rhs(rng));
      for (int j = 0; j < n; ++j) {
        double v = coef(rng);
        if (j == ray[0] || j == ray[1]) v = -std::fabs(v);  // A d <= 0 along the ray
        lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)] = v;
      }
    }
    for (int j = 0; j < n; ++j) {
      const bool on_ray = j == ray[0] || j == ray[1];
      lp.c.push_back(on_ray ? -1.0 : coef(rng));
      lp.l.push_back(0.0);
      lp.u.push_back(on_ray ? 1e30 : 10.0);
    }
    pm_test::EnvModelTest<>::TearDown();
    SetUp();
    load_and_solve(lp, PM_STATUS_UNBOUNDED);
    const LpData d = iis_test::read_lp(model_);
    PMsetModelIntParameter(model_, PM_IPARAM_IIS_METHOD, 1);
    ASSERT_EQ(PMfindIUS(model_, 2), 0);
    int suf = -1, count = -1;
    std::vector<int> cols(static_cast<size_t>(n), -1);
    ASSERT_EQ(PMgetIUS(model_, &suf, &count, cols.data()), 0);
    cols.resize(static_cast<size_t>(count));
    EXPECT_TRUE(clp_unbounded(d, cols));
    for (size_t k = 0; k < cols.size(); ++k) {
      std::vector<int> fewer = cols;
      fewer.erase(fewer.begin() + static_cast<long>(k));
      EXPECT_FALSE(clp_unbounded(d, fewer)) << "column " << cols[k];
    }
    EXPECT_EQ(iis_test::read_lp(model_).u, d.u);  // every column has its bounds back
  }
}

// Ray mode with level 10: each column listed as sufficient makes the model
// bounded when it alone is fixed at 0, and those columns come first.
TEST_F(IisTest, IusRayModeListsSufficientColumnsFirst) {
  DenseLp lp;
  lp.a = {{1, -1, 0}, {0, 0, 1}};
  lp.types = "LL";
  lp.b = {1, 5};
  lp.c = {-1, -1, -1};
  lp.l = {0, 0, 0};
  lp.u = {1e30, 1e30, 1e30};
  load_and_solve(lp, PM_STATUS_UNBOUNDED);
  const LpData d = iis_test::read_lp(model_);
  ASSERT_EQ(PMfindIUS(model_, kIusNecessaryAndSufficient), 0);
  int suf = -1, count = -1;
  std::vector<int> cols(3, -1);
  ASSERT_EQ(PMgetIUS(model_, &suf, &count, cols.data()), 0);
  ASSERT_GE(count, 1);
  for (int k = 0; k < count; ++k) {
    std::vector<int> others;
    for (int j = 0; j < 3; ++j)
      if (j != cols[static_cast<size_t>(k)]) others.push_back(j);
    EXPECT_EQ(clp_unbounded(d, others), k >= suf) << "column " << cols[static_cast<size_t>(k)];
  }
  EXPECT_EQ(iis_test::read_lp(model_).u, d.u);
}

TEST_F(IisTest, IusRefusesABoundedModel) {
  DenseLp lp = two_box_model();
  lp.b[0] = 1;
  load_and_solve(lp, PM_STATUS_BASIC_OPTIMAL);
  EXPECT_EQ(PMfindIUS(model_, 0), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMfindIUS(nullptr, 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMfindIIS(nullptr, 0), PMERR_NULL_POINTER);
}

// ---- reports ----

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(IisTest, IisTextReportHoldsTheRowsBoundsAndSmallValuesExactly) {
  DenseLp lp = two_box_model();
  lp.a[0][0] = 3e-7;  // six decimals would write 0
  lp.b[0] = 1.000001;
  lp.col_names[1] = "2y";
  lp.row_names[0] = "need.1";
  load_and_solve(lp);
  ASSERT_EQ(PMfindIIS(model_, PM_NECESSARY_ROWS | PM_NECESSARY_COLS), 0);
  const std::string path = ::testing::TempDir() + "iis_report.txt";
  const LpData before = iis_test::read_lp(model_);
  ASSERT_EQ(PMwriteIIS(model_, path.c_str()), 0);
  const std::string text = slurp(path);
  EXPECT_NE(text.find("MINIMIZE  DUMMY\n\nSUBJECT TO\n! The necessary rows in the IIS:\nneed_1)   "), std::string::npos)
      << text;
  EXPECT_NE(text.find("! Necessary rows       : 1\n! Necessary cols       : 2\n"), std::string::npos) << text;
  // The row's numbers read back bit for bit.
  std::istringstream row(text.substr(text.find("need_1)") + 7));
  double ax = 0, ay = 0, rhs = 0;
  std::string x, y, rel;
  row >> ax >> x >> ay >> y >> rel >> rhs;
  EXPECT_EQ(x, "x");
  EXPECT_EQ(y, "C2y");
  EXPECT_EQ(rel, ">");
  EXPECT_EQ(ax, 3e-7);
  EXPECT_EQ(ay, 1.0);
  EXPECT_EQ(rhs, 1.000001);
  EXPECT_NE(text.find("\nEND\n"), std::string::npos);
  EXPECT_NE(text.find("SUB         x 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("SLB       C2y -1e+30\n"), std::string::npos) << text;
  EXPECT_NE(text.find("!FREE        z\n"), std::string::npos) << text;
  const LpData after = iis_test::read_lp(model_);
  EXPECT_EQ(after.c, before.c);
  EXPECT_EQ(after.u, before.u);
  EXPECT_EQ(after.types, before.types);
}

TEST_F(IisTest, WritersRefuseBadInputWithTheirCodes) {
  EXPECT_EQ(PMwriteIIS(nullptr, "x"), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteIUS(nullptr, "x"), PMERR_NULL_POINTER);
  load_and_solve(two_box_model());
  EXPECT_EQ(PMwriteIIS(model_, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteIIS(model_, "/tmp/never.iis"), PMERR_INFO_NOT_AVAILABLE);  // no record yet
  EXPECT_EQ(PMwriteIUS(model_, "/tmp/never.ius"), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(PMfindIIS(model_, 1), 0);
  EXPECT_EQ(PMwriteIIS(model_, "/nonexistent-folder/x.iis"), PMERR_CANNOT_OPEN_FILE);
}

TEST_F(IisTest, IusReportMarksItsColumns) {
  DenseLp lp;
  lp.a = {{1, -1, 0, 0}};
  lp.types = "L";
  lp.b = {2};
  lp.c = {-1, 0, 0, -1};
  lp.l = {0, 0, 0, 0};
  lp.u = {1e30, 1e30, 1, 1e30};
  lp.sense = 1;
  load_and_solve(lp, PM_STATUS_UNBOUNDED);
  PMsetModelIntParameter(model_, PM_IPARAM_IIS_METHOD, 1);
  ASSERT_EQ(PMfindIUS(model_, 2), 0);
  const std::string path = ::testing::TempDir() + "ius_report.txt";
  ASSERT_EQ(PMwriteIUS(model_, path.c_str()), 0);
  const std::string text = slurp(path);
  EXPECT_EQ(text.rfind("MINIMIZE\n", 0), 0u) << text;
  // x3 alone is not needed once x0 and x1 can grow; columns go by nonzero count.
  EXPECT_NE(text.find("MINIMIZE\n   -1 C0000000   ! necessary column.\n   +0 C0000001   ! necessary column.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("R0000000)\n   +1 C0000000   ! necessary column.\n   -1 C0000001   ! necessary column.\n   < 2\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("C0000003"), std::string::npos) << text;
}

// ---- the infeasible models, a representative subset ----

std::string infeas_path(const char* name) {
  return std::string(PEMLO_SHARED_DATA_DIR) + "/infeas/" + name;
}

TEST_F(IisTest, SmallInfeasibleModelsGiveIrreducibleSetsPerClp) {
  if (!std::ifstream(infeas_path("itest2.mps")).good()) GTEST_SKIP() << "no shared data";
  for (const char* name : {"itest2.mps", "itest6.mps", "galenet.mps", "bgprtr.mps", "woodinfe.mps"}) {
    for (auto [method, norm] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}) {
      const std::string what = std::string(name) + " method " + std::to_string(method);
      SCOPED_TRACE(what);
      pm_test::EnvModelTest<>::TearDown();
      SetUp();
      ASSERT_EQ(PMreadMPSFile(model_, infeas_path(name).c_str(), 1), 0);
      int status = 0;
      ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
      ASSERT_EQ(status, PM_STATUS_INFEASIBLE);
      const LpData d = iis_test::read_lp(model_);
      ASSERT_EQ(find(method, norm, 15), 0) << log_;
      const IisSet s = iis_test::read_iis(model_);
      iis_test::expect_iis(d, s, true, true, feastol(), what);
      iis_test::expect_sufficiency(d, s, feastol(), what);
    }
  }
}

}  // namespace
