// Model copies: a copy holds everything its source holds (read back through
// the public getters), outlives its source, and a permuted copy maps every
// row and column index.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/env.h"
#include "model/record/model.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

// Everything the getters hand out, with row and column indices kept as
// stored so that two models can be compared directly.
struct Dump {
  int n = 0, m = 0, sense = 0;
  double objconst = 0;
  std::vector<double> c, b, l, u;
  std::string senses, types;
  // per column: (row, value) entries in stored order
  std::vector<std::vector<std::pair<int, double>>> columns;
  std::vector<std::tuple<int, int, int, double>> qc;  // row, min col, max col, coef
  std::vector<std::string> row_names, col_names;
  std::string title, obj_name;
  std::string set_types;
  std::vector<std::vector<int>> sets;
  std::vector<std::pair<int, std::pair<double, double>>> semicont;
  std::vector<double> start;
  std::vector<std::pair<int, double>> partial;
  std::vector<std::pair<int, int>> mip_partial;
  std::vector<std::tuple<int, int, int>> indicators;
  std::vector<int> priorities;
  std::vector<std::pair<char, std::vector<int>>> cones;
};

Dump dump(pPMmodel model) {
  Dump d;
  int cones = 0, nnz = 0, qnnz = 0;
  EXPECT_EQ(PMgetDimensions(model, &d.n, &d.m, &cones, &nnz, &qnnz, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr),
            0);
  d.c.resize(d.n);
  d.b.resize(d.m);
  d.l.resize(d.n);
  d.u.resize(d.n);
  d.senses.assign(d.m, ' ');
  std::vector<int> starts(d.n + 1), lengths(d.n), rows(nnz);
  std::vector<double> values(nnz);
  EXPECT_EQ(PMgetLPData(model, &d.sense, &d.objconst, d.c.data(), d.b.data(), d.senses.data(),
                        starts.data(), lengths.data(), values.data(), rows.data(), d.l.data(),
                        d.u.data()),
            0);
  for (int j = 0; j < d.n; ++j) {
    d.columns.emplace_back();
    for (int p = starts[j]; p < starts[j] + lengths[j]; ++p)
      d.columns.back().emplace_back(rows[p], values[p]);
  }
  d.types.assign(d.n, ' ');
  PMgetVarType(model, d.types.data());
  std::vector<int> qr(qnnz), q1(qnnz), q2(qnnz);
  std::vector<double> qv(qnnz);
  if (qnnz) {
    EXPECT_EQ(PMgetQCData(model, qr.data(), q1.data(), q2.data(), qv.data()), 0);
  }
  for (int k = 0; k < qnnz; ++k)
    d.qc.emplace_back(qr[k], std::min(q1[k], q2[k]), std::max(q1[k], q2[k]), qv[k]);
  std::sort(d.qc.begin(), d.qc.end());
  char buffer[256];
  for (int i = 0; i < d.m; ++i)
    if (PMgetConstraintNamei(model, i, buffer) == 0) d.row_names.emplace_back(buffer);
  for (int j = 0; j < d.n; ++j)
    if (PMgetVariableNamej(model, j, buffer) == 0) d.col_names.emplace_back(buffer);
  char title[256] = "", obj[256] = "";
  PMgetNameData(model, title, obj, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  d.title = title;
  d.obj_name = obj;
  int nsets = 0, setnnz = 0;
  PMgetSETSData(model, &nsets, &setnnz, nullptr, nullptr, nullptr, nullptr, nullptr);
  std::vector<int> sbeg(nsets + 1), scols(setnnz + 1), card(nsets + 1);
  d.set_types.assign(nsets, ' ');
  PMgetSETSData(model, &nsets, &setnnz, d.set_types.data(), card.data(), nullptr, sbeg.data(),
                scols.data());
  for (int s = 0; s < nsets; ++s) d.sets.emplace_back(scols.begin() + sbeg[s], scols.begin() + sbeg[s + 1]);
  int nsc = 0;
  PMgetSemiContData(model, &nsc, nullptr, nullptr, nullptr);
  std::vector<int> sc(nsc);
  std::vector<double> scl(nsc), scu(nsc);
  PMgetSemiContData(model, &nsc, sc.data(), scl.data(), scu.data());
  for (int k = 0; k < nsc; ++k) d.semicont.push_back({sc[k], {scl[k], scu[k]}});
  std::sort(d.semicont.begin(), d.semicont.end());
  d.start.resize(d.n);
  if (PMgetVarStartPoint(model, d.start.data()) != 0) d.start.clear();
  int np = 0;
  std::vector<int> pi(d.n + 1);
  std::vector<double> pv(d.n + 1);
  std::vector<int> pmv(d.n + 1);
  if (PMgetVarStartPointPartial(model, &np, pi.data(), pv.data()) == 0)
    for (int k = 0; k < np; ++k) d.partial.emplace_back(pi[k], pv[k]);
  std::sort(d.partial.begin(), d.partial.end());
  np = 0;
  if (PMgetMIPVarStartPointPartial(model, &np, pi.data(), pmv.data()) == 0)
    for (int k = 0; k < np; ++k) d.mip_partial.emplace_back(pi[k], pmv[k]);
  std::sort(d.mip_partial.begin(), d.mip_partial.end());
  for (int k = 0; k < model->ind_count; ++k)
    d.indicators.emplace_back(model->ind_rows[k], model->ind_columns[k], model->ind_values[k]);
  std::sort(d.indicators.begin(), d.indicators.end());
  if (model->branch_priorities)
    d.priorities.assign(model->branch_priorities, model->branch_priorities + d.n);
  for (int k = 0; k < cones; ++k) {
    char type = 0;
    double alpha = 0;
    int count = 0;
    std::vector<int> members(d.n);
    EXPECT_EQ(PMgetConeDatai(model, k, &type, &alpha, &count, members.data()), 0);
    members.resize(count);
    d.cones.emplace_back(type, members);
  }
  return d;
}

// Rewrites a dump of the source into the order of a permuted copy
// (independently of the library: plain index arithmetic).
Dump permute(const Dump& s, const std::vector<int>& row_order, const std::vector<int>& col_order) {
  std::vector<int> new_row(s.m), new_col(s.n);
  for (int i = 0; i < s.m; ++i) new_row[row_order[i]] = i;
  for (int j = 0; j < s.n; ++j) new_col[col_order[j]] = j;
  Dump d = s;
  for (int i = 0; i < s.m; ++i) {
    d.b[i] = s.b[row_order[i]];
    d.senses[i] = s.senses[row_order[i]];
    if (!s.row_names.empty()) d.row_names[i] = s.row_names[row_order[i]];
  }
  for (int j = 0; j < s.n; ++j) {
    const int c = col_order[j];
    d.c[j] = s.c[c];
    d.l[j] = s.l[c];
    d.u[j] = s.u[c];
    d.types[j] = s.types[c];
    if (!s.col_names.empty()) d.col_names[j] = s.col_names[c];
    if (!s.start.empty()) d.start[j] = s.start[c];
    if (!s.priorities.empty()) d.priorities[j] = s.priorities[c];
    d.columns[j].clear();
    for (auto [r, v] : s.columns[c]) d.columns[j].emplace_back(new_row[r], v);
    std::sort(d.columns[j].begin(), d.columns[j].end());
  }
  d.qc.clear();
  for (auto [r, a, b, v] : s.qc) {
    const int x = new_col[a], y = new_col[b];
    d.qc.emplace_back(r < 0 ? r : new_row[r], std::min(x, y), std::max(x, y), v);
  }
  std::sort(d.qc.begin(), d.qc.end());
  for (auto& set : d.sets)
    for (int& k : set) k = new_col[k];
  for (auto& [col, lu] : d.semicont) col = new_col[col];
  std::sort(d.semicont.begin(), d.semicont.end());
  for (auto& [k, v] : d.partial) k = new_col[k];
  std::sort(d.partial.begin(), d.partial.end());
  for (auto& [k, v] : d.mip_partial) k = new_col[k];
  std::sort(d.mip_partial.begin(), d.mip_partial.end());
  for (auto& [r, c, v] : d.indicators) {
    r = new_row[r];
    c = new_col[c];
  }
  std::sort(d.indicators.begin(), d.indicators.end());
  for (auto& cone : d.cones)
    for (int& k : cone.second) k = new_col[k];
  return d;
}

void expect_equal(const Dump& a, const Dump& b) {
  EXPECT_EQ(a.n, b.n);
  EXPECT_EQ(a.m, b.m);
  EXPECT_EQ(a.sense, b.sense);
  EXPECT_EQ(a.objconst, b.objconst);
  EXPECT_EQ(a.c, b.c);
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.l, b.l);
  EXPECT_EQ(a.u, b.u);
  EXPECT_EQ(a.senses, b.senses);
  EXPECT_EQ(a.types, b.types);
  EXPECT_EQ(a.columns, b.columns);
  EXPECT_EQ(a.qc, b.qc);
  EXPECT_EQ(a.row_names, b.row_names);
  EXPECT_EQ(a.col_names, b.col_names);
  EXPECT_EQ(a.title, b.title);
  EXPECT_EQ(a.obj_name, b.obj_name);
  EXPECT_EQ(a.set_types, b.set_types);
  EXPECT_EQ(a.sets, b.sets);
  EXPECT_EQ(a.semicont, b.semicont);
  EXPECT_EQ(a.start, b.start);
  EXPECT_EQ(a.partial, b.partial);
  EXPECT_EQ(a.mip_partial, b.mip_partial);
  EXPECT_EQ(a.indicators, b.indicators);
  EXPECT_EQ(a.priorities, b.priorities);
  EXPECT_EQ(a.cones, b.cones);
}

class CopyModelTest : public ModelTest {
 protected:
  // 3 rows x 5 columns with names, types, quadratic terms, a cone, a set,
  // a semicontinuous column, start points, an indicator and priorities.
  void load_rich(pPMmodel model) {
    const double c[5] = {1, -2, 3, 0.5, 4};
    const double b[3] = {10, 2, 7};
    const char senses[3] = {'L', 'G', 'E'};
    const int starts[6] = {0, 2, 4, 5, 7, 8};
    const int rows[8] = {0, 2, 0, 1, 1, 0, 2, 2};
    const double values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const double lower[5] = {0, -1, 0, 0, 0};
    const double upper[5] = {9, 8, 1, 20, 50};
    ASSERT_EQ(PMloadLPData(model, 3, 5, -1, 1.25, c, b, senses, 8, starts, nullptr, values, rows,
                           lower, upper),
              0);
    ASSERT_EQ(PMloadVarType(model, "ICBCC"), 0);
    const int qrows[4] = {-1, -1, 1, 1};
    const int q1[4] = {0, 1, 3, 4};
    const int q2[4] = {0, 0, 3, 3};
    const double qv[4] = {2, 1, 4, 0.5};
    ASSERT_EQ(PMloadQCData(model, 4, qrows, q1, q2, qv), 0);
    const int cone_starts[2] = {0, 3};
    const int cone_cols[3] = {4, 1, 3};
    ASSERT_EQ(PMloadConeData(model, 1, "Q", nullptr, cone_starts, cone_cols), 0);
    const int set_starts[2] = {0, 2};
    const int set_cols[2] = {0, 4};
    const int card[1] = {1};
    ASSERT_EQ(PMloadSETSData(model, 1, "\1", card, set_starts, set_cols), 0);
    const int sc_col[1] = {3};
    const double sc_l[1] = {2}, sc_u[1] = {15};
    ASSERT_EQ(PMloadSemiContData(model, 1, sc_col, sc_l, sc_u), 0);
    const double start[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(PMloadVarStartPoint(model, start), 0);
    const int pcols[2] = {4, 1};
    const double pvals[2] = {0.5, -0.5};
    ASSERT_EQ(PMloadVarStartPointPartial(model, 2, pcols, pvals), 0);
    const int mcols[1] = {0};
    const int mvals[1] = {3};
    ASSERT_EQ(PMloadMIPVarStartPointPartial(model, 1, mcols, mvals), 0);
    const int irow[1] = {1}, icol[1] = {2}, ival[1] = {1};
    ASSERT_EQ(PMloadIndData(model, 1, irow, icol, ival), 0);
    const int prio[5] = {5, 0, 3, 0, 1};
    ASSERT_EQ(PMloadVarPriorities(model, prio), 0);
    char r0[] = "cap", r1[] = "demand", r2[] = "balance";
    char c0[] = "x0", c1[] = "y1", c2[] = "z2", c3[] = "w3", c4[] = "v4";
    char* row_names[3] = {r0, r1, r2};
    char* col_names[5] = {c0, c1, c2, c3, c4};
    ASSERT_EQ(PMloadNameData(model, "rich", "cost", nullptr, nullptr, nullptr, row_names,
                             col_names, nullptr),
              0);
  }
};

TEST_F(CopyModelTest, CopyEqualsSourceAndOutlivesIt) {
  load_rich(model_);
  const Dump before = dump(model_);
  ASSERT_EQ(before.qc.size(), 4u);  // the fixture really holds every kind of data
  int error = -1;
  pPMmodel copy = PMcopyModel(model_, &error);
  ASSERT_EQ(error, 0);
  ASSERT_NE(copy, nullptr);
  expect_equal(dump(copy), before);
  ASSERT_EQ(PMdeleteModel(&model_), 0);
  expect_equal(dump(copy), before);  // nothing shared with the deleted source
  EXPECT_EQ(PMdeleteModel(&copy), 0);
}

TEST_F(CopyModelTest, CopyTakesParametersAndCallbacks) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 7), 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_SOLVER_FEASTOL, 1e-5), 0);
  auto callback = [](pPMmodel, int, void*) { return 0; };
  int user = 0;
  ASSERT_EQ(PMsetCallback(model_, callback, &user), 0);
  int error = -1;
  pPMmodel copy = PMcopyModel(model_, &error);
  ASSERT_NE(copy, nullptr);
  int level = 0;
  double tol = 0;
  EXPECT_EQ(PMgetModelIntParameter(copy, PM_IPARAM_LP_PRINTLEVEL, &level), 0);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(PMgetModelDouParameter(copy, PM_DPARAM_SOLVER_FEASTOL, &tol), 0);
  EXPECT_EQ(tol, 1e-5);
  // the source's print level is back after the copy
  EXPECT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, &level), 0);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(copy->cbdata, &user);
  // changing the copy leaves the source alone
  ASSERT_EQ(PMsetModelIntParameter(copy, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
  EXPECT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, &level), 0);
  EXPECT_EQ(level, 7);
  PMdeleteModel(&copy);
}

TEST_F(CopyModelTest, EmptyAndNullSources) {
  int error = 0;
  EXPECT_EQ(PMcopyModel(nullptr, &error), nullptr);
  EXPECT_EQ(error, PMERR_NULL_POINTER);
  pPMmodel copy = PMcopyModel(model_, &error);  // nothing loaded: an empty copy
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(copy->status, 13);
  PMdeleteModel(&copy);
}

struct PermCase {
  const char* name;
  std::vector<int> rows, cols;
};

class CopyPermutedTest : public CopyModelTest, public ::testing::WithParamInterface<PermCase> {};

TEST_P(CopyPermutedTest, MapsEverything) {
  load_rich(model_);
  const PermCase& pc = GetParam();
  const Dump expected = permute(dump(model_), pc.rows, pc.cols);
  int error = -1;
  pPMmodel copy = PMcopyPermutedModel(model_, 0, pc.rows.data(), pc.cols.data(), &error, nullptr);
  ASSERT_EQ(error, 0);
  ASSERT_NE(copy, nullptr);
  PMdeleteModel(&model_);
  Dump got = dump(copy);
  for (auto& col : got.columns) std::sort(col.begin(), col.end());
  expect_equal(got, expected);
  PMdeleteModel(&copy);
}

INSTANTIATE_TEST_SUITE_P(Orders, CopyPermutedTest,
                         ::testing::Values(PermCase{"identity", {0, 1, 2}, {0, 1, 2, 3, 4}},
                                           PermCase{"reversed", {2, 1, 0}, {4, 3, 2, 1, 0}},
                                           PermCase{"mixed", {1, 2, 0}, {3, 0, 4, 2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyModelTest, PermutedRejectsBadOrders) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  const int good_rows[2] = {1, 0}, good_cols[3] = {2, 1, 0};
  const int bad_rows[2] = {0, 2}, repeated_rows[2] = {1, 1}, bad_cols[3] = {0, 1, -1};
  struct Case {
    const int* rows;
    const int* cols;
    int code;
  } cases[] = {{bad_rows, good_cols, 2052},
               {repeated_rows, good_cols, 2052},
               {good_rows, bad_cols, 2049},
               {nullptr, good_cols, PMERR_NULL_POINTER}};
  for (const Case& c : cases) {
    int error = 0;
    EXPECT_EQ(PMcopyPermutedModel(model_, 0, c.rows, c.cols, &error, nullptr), nullptr);
    EXPECT_EQ(error, c.code);
  }
}

TEST_F(CopyModelTest, PrepCopyNeedsAnOwner) {
  int error = 0;
  EXPECT_EQ(PMcopyPrepModel(nullptr, &error), nullptr);
  EXPECT_EQ(error, PMERR_NULL_POINTER);
  EXPECT_EQ(PMcopyPrepModel(model_, &error), nullptr);
  EXPECT_EQ(error, PMERR_INFO_NOT_AVAILABLE);
}

TEST_F(CopyModelTest, PrepCopyLeavesNoIntermediateModel) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  int error = 0;
  pPMmodel worker = PMcreateModel(env_, &error);
  ASSERT_NE(worker, nullptr);
  worker->owner_model = model_;
  auto count_models = [&] { return pm_test::model_count(env_); };
  const int before = count_models();
  pPMmodel prep = PMcopyPrepModel(worker, &error);
  const int after = count_models() - (prep ? 1 : 0);
  EXPECT_EQ(after, before);  // the intermediate copy is gone
  if (prep) PMdeleteModel(&prep);
  PMdeleteModel(&worker);
}

TEST_F(CopyModelTest, MasterModelLookup) {
  EXPECT_EQ(PMgetMasterModel(nullptr), nullptr);
  EXPECT_EQ(PMgetMasterModel(model_), nullptr);
  int error = 0;
  pPMmodel other = PMcreateModel(env_, &error);
  pPMmodel master = PMcreateModel(env_, &error);
  other->owner_model = model_;
  model_->master_model = master;
  EXPECT_EQ(PMgetMasterModel(other), master);
  EXPECT_EQ(PMgetMasterModel(model_), master);
  model_->master_model = nullptr;
  other->owner_model = nullptr;
  PMdeleteModel(&other);
  PMdeleteModel(&master);
}

}  // namespace
