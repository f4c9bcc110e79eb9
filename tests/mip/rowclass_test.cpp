// Row classification: one table over the documented rows (including rows
// that a later rule would also match), the side outputs of the full pass,
// and an oracle on random binary rows that enumerates the box.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "mip/data/ipdata.h"
#include "mip/data/lpdata.h"
#include "mip/data/rowclass.h"
#include "mip_test_models.h"
#include "pemlo.h"

namespace {

using pm::lpdata;
using pm_test::DenseModel;

// A model with its lpdata, ipdata and activity bounds, classified once.
struct Classified {
  pPMmodel model = nullptr;
  lpdata lp{};
  ipdata ipd{};
  std::vector<double> lb, ub, rhs;
  std::vector<int> gubmap, colmark;
  std::vector<char> rowmark;
  int ngub = -1, maxgub = -1, infeasible = -1;

  int run(pPMenv env, const DenseModel& d, int enable14 = 0) {
    int err = 0;
    model = PMcreateModel(env, &err);
    if (int rc = pm_test::load_dense(model, d)) return rc;
    if (int rc = pm::lpdata_allocate(model, 1, 1, &lp, 0, 0, 0, 0, 1e-9, 0)) return rc;
    int nonint = 0;
    if (int rc = pm::ipdata_allocate(model, &lp, 0, 0, 0, &ipd, 1, &nonint, 1e-6, 1e-6)) return rc;
    lb.assign(lp.col_lb, lp.col_lb + lp.ncols);
    ub.assign(lp.col_ub, lp.col_ub + lp.ncols);
    rhs.assign(lp.row_rhs, lp.row_rhs + lp.nrows);
    std::vector<double> work(lp.nrows + 1);
    pm::lpdata_setup_rowbounds2(&lp, model, work.data(), 0, lb.data(), ub.data(), ipd.col2int,
                                ipd.int_lb, ipd.int_ub);
    gubmap.assign(lp.ncols, -7);
    colmark.assign(lp.ncols, -7);
    rowmark.assign(lp.nrows + 1, 0);
    return pm::lpdata_rowcla(&lp, model, lp.row_class, rowmark.data(), &ngub, &maxgub, enable14,
                             ipd.col2int, 1e-6, 1e-6, ipd.int_lb, ipd.int_ub, ipd.nint,
                             colmark.data(), &infeasible, lb.data(), ub.data(), rhs.data(), 0,
                             nullptr, gubmap.data());
  }
  ~Classified() {
    pm::ipdata_delete(&ipd);
    pm::lpdata_delete(&lp);
    if (model) PMdeleteModel(&model);
  }
};

DenseModel rows_over(const std::vector<std::vector<double>>& a, const std::string& types,
                     const std::vector<double>& rhs, const std::string& vtypes,
                     std::vector<double> lb = {}, std::vector<double> ub = {}) {
  DenseModel d;
  d.a = a;
  d.types = types;
  d.rhs = rhs;
  d.cost.assign(vtypes.size(), 0.0);
  d.vtypes = vtypes;
  d.lb = lb.empty() ? std::vector<double>(vtypes.size(), 0.0) : lb;
  if (ub.empty())
    for (char t : vtypes) ub.push_back(t == 'C' ? 100.0 : 1.0);
  d.ub = ub;
  return d;
}

class RowClassTest : public pm_test::EnvModelTest<> {};

TEST_F(RowClassTest, DocumentedRows) {
  struct Case {
    const char* what;
    DenseModel d;
    int cls;
  };
  const Case cases[] = {
      {"GUB <= 1", rows_over({{1, 1, 1}}, "L", {1}, "BBB"), 3},
      {"GUB >= 2 complemented", rows_over({{1, 1, 1}}, "G", {2}, "BBB"), 15},
      {"GUB equality", rows_over({{1, 1, 1}}, "E", {1}, "BBB"), 3},
      {"GLB >= 1", rows_over({{1, 1, 1}}, "G", {1}, "BBB"), 4},
      {"GLB <= 2 complemented", rows_over({{1, 1, 1}}, "L", {2}, "BBB"), 22},
      {"+-1 knapsack", rows_over({{1, 1, 1, 1}}, "L", {2}, "BBBB"), 1},
      {"plant location", rows_over({{1, 1, 1, -3}}, "L", {0}, "BBBB"), 6},
      {"weighted binary too heavy", rows_over({{1, 1, 1, -4}}, "L", {0}, "BBBB"), 23},
      {"knapsack", rows_over({{2, 3, 4}}, "L", {6}, "BBB"), 2},
      {"fractional rhs", rows_over({{1, 1, 1}}, "L", {1.5}, "BBB"), 2},
      {"redundant before GUB", rows_over({{1, 1, 1}}, "L", {5}, "BBB"), 10},
      {"single binary pair", rows_over({{10, -1}}, "G", {0}, "BC"), 12},
      {"uniform continuous", rows_over({{1, 1}}, "L", {10}, "CC"), 24},
      {"continuous, infinite binding bound", rows_over({{1, 1}}, "L", {10}, "CC", {-1e30, 0}), 16},
      {"continuous, mixed magnitudes", rows_over({{1, 2}}, "L", {10}, "CC"), 16},
      {"singleton", rows_over({{1, 1}}, "L", {10}, "CC", {0, 3}, {100, 3}), 11},
      {"fixed and satisfied", rows_over({{1, 1}}, "L", {10}, "CC", {2, 3}, {2, 3}), 10},
      {"free row", rows_over({{1, 1}}, "N", {0}, "BB"), 10},
      {"one integer, one continuous", rows_over({{2, 1}}, "L", {10}, "IC", {}, {5, 100}), 17},
      {"integer +-1 row", rows_over({{1, -1, 1}}, "L", {3}, "IIB", {}, {5, 5, 1}), 28},
      {"integer row", rows_over({{2, -3, 1}}, "L", {3}, "IIB", {}, {5, 5, 1}), 25},
      {"integer bounds binaries", rows_over({{1, 1, -2}}, "L", {0}, "BBI", {}, {1, 1, 5}), 36},
      {"mixed", rows_over({{1, 2, 3}}, "L", {3}, "ICC", {}, {5, 10, 10}), 33},
      {"disaggregation", rows_over({{1, 1, -5}}, "L", {0}, "CCB", {}, {2, 3, 1}), 19},
      {"disaggregation, capacity below", rows_over({{1, 1, -4}}, "L", {0}, "CCB", {}, {2, 3, 1}), 27},
  };
  for (const Case& c : cases) {
    Classified k;
    ASSERT_EQ(k.run(env_, c.d), 0) << c.what;
    EXPECT_EQ(k.infeasible, 0) << c.what;
    EXPECT_EQ(k.lp.row_class[0], c.cls) << c.what;
  }
}

TEST_F(RowClassTest, GubMapKnapsackMarkAndPlantLocationMark) {
  Classified k;
  ASSERT_EQ(k.run(env_, rows_over({{1, 1, 1, 0}, {2, 3, 4, 0}, {0, 2, 3, 4}, {1, 1, 1, -3}},
                                  "LLLL", {1, 6, 4, 0}, "BBBB")),
            0);
  EXPECT_EQ(k.lp.row_class[0], 3);
  EXPECT_EQ(k.gubmap[0], 1);
  EXPECT_EQ(k.gubmap[1], 1);
  EXPECT_EQ(k.gubmap[2], 1);
  EXPECT_EQ(k.gubmap[3], 0);
  EXPECT_EQ(k.ngub, 1);
  EXPECT_EQ(k.maxgub, 3);
  EXPECT_EQ(k.lp.row_class[1], 2);
  EXPECT_EQ(k.lp.row_flags[1] & pm::kRowFlagKnapsackConflict, 0);
  EXPECT_EQ(k.lp.row_class[2], 2);  // 4 + 2 exceeds the capacity 4
  EXPECT_NE(k.lp.row_flags[2] & pm::kRowFlagKnapsackConflict, 0);
  EXPECT_EQ(k.lp.row_class[3], 6);
  EXPECT_EQ(k.colmark[3], 1);
  for (int i = 0; i < 4; ++i) EXPECT_NE(k.lp.row_status[i] & pm::kRowIntegralCoefs, 0);
}

TEST_F(RowClassTest, SingleBinaryPairRule) {
  // rows 10y - x >= 0, x - 2y >= 0, x - 10y <= 0 over y (binary) and x.
  Classified k;
  ASSERT_EQ(k.run(env_, rows_over({{10, -1}, {-2, 1}, {-10, 1}}, "GGL", {0, 0, 0}, "BC", {0, 0},
                                  {1, 100})),
            0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(k.lp.row_class[i], 12) << i;
  EXPECT_EQ(k.gubmap[1], 3 + 1 + 0);  // x tied to y by the first row
  EXPECT_EQ(k.colmark[0], -1);         // the second row ties them again
}

TEST_F(RowClassTest, InfeasibleRowStopsThePass) {
  Classified k;
  ASSERT_EQ(k.run(env_, rows_over({{1, 1}, {1, 1}, {1, 0}}, "LLL", {10, 4, 10}, "CC", {2, 3},
                                  {2, 3})),
            0);
  EXPECT_EQ(k.infeasible, -(1 + 1));
  EXPECT_EQ(k.lp.row_class[0], 10);
  EXPECT_EQ(k.lp.row_class[1], 0);
}

TEST_F(RowClassTest, NonlinearRowAndSingleRowForms) {
  DenseModel d = rows_over({{1, 1, 0}, {1, 1, 1}}, "LL", {1.5, 1}, "BBB");
  Classified k;
  int err = 0;
  k.model = PMcreateModel(env_, &err);
  ASSERT_EQ(pm_test::load_dense(k.model, d), 0);
  const int qr[] = {1}, q1[] = {0}, q2[] = {0};
  const double qv[] = {1};
  ASSERT_EQ(PMloadQCData(k.model, 1, qr, q1, q2, qv), 0);
  ASSERT_EQ(pm::lpdata_allocate(k.model, 1, 1, &k.lp, 0, 0, 0, 0, 0.0, 0), 0);
  int nonint = 0;
  ASSERT_EQ(pm::ipdata_allocate(k.model, &k.lp, 0, 0, 0, &k.ipd, 0, &nonint, 1e-6, 1e-6), 0);
  std::vector<double> lb(3, 0.0), ub(3, 1.0), rhs{1.5, 1}, work(3);
  pm::lpdata_setup_rowbounds2(&k.lp, k.model, work.data(), 0, lb.data(), ub.data(), k.ipd.col2int,
                              k.ipd.int_lb, k.ipd.int_ub);
  int integral = -1;
  EXPECT_EQ(pm::lpdata_rowcla_irow_no_rowbounds(&k.lp, 0, k.ipd.col2int, nullptr, nullptr,
                                                lb.data(), ub.data(), rhs.data(), 1e-6, 1e-6,
                                                nullptr, &integral),
            2);
  EXPECT_EQ(integral, 1);
  int infeas = 1;
  EXPECT_EQ(pm::lpdata_rowcla_irow(&k.lp, 1, 0, k.ipd.col2int, k.ipd.int_lb, k.ipd.int_ub, 0,
                                   &infeas, 1e-6, 1e-6, lb.data(), ub.data(), rhs.data(), nullptr,
                                   &integral),
            18);
  // Without the model's bounds and a model that refuses: 2015, nothing classified.
  std::vector<int> gub(3);
  int ng = 0, mg = 0, inf = 0;
  pPMmodel empty = PMcreateModel(env_, &err);
  const signed char before = k.lp.row_class[0];
  EXPECT_EQ(pm::lpdata_rowcla(&k.lp, empty, k.lp.row_class, nullptr, &ng, &mg, 0, k.ipd.col2int,
                              1e-6, 1e-6, k.ipd.int_lb, k.ipd.int_ub, 0, nullptr, &inf, nullptr,
                              nullptr, nullptr, 0, work.data(), gub.data()),
            PMERR_INTERNAL_ERROR);
  EXPECT_EQ(k.lp.row_class[0], before);
  PMdeleteModel(&empty);
}

// Oracle: random rows over up to 8 binaries (some fixed), every point of
// the box enumerated.
TEST_F(RowClassTest, RandomBinaryRowsAgreeWithTheBox) {
  std::mt19937 rng(777);
  int seen[40] = {};
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 2 + rng() % 7;
    std::vector<double> a(n), lb(n, 0.0), ub(n, 1.0);
    for (int j = 0; j < n; ++j) {
      const int r = rng() % 10;
      a[j] = r < 4 ? 1 : r < 8 ? -1 : (r == 8 ? 2 : -3);
      if (rng() % 8 == 0) lb[j] = ub[j] = rng() % 2;
    }
    const char type = "LGE"[rng() % 3];
    const double b = static_cast<int>(rng() % 7) - 3;
    Classified k;
    ASSERT_EQ(k.run(env_, rows_over({a}, std::string(1, type), {b}, std::string(n, 'B'), lb, ub)),
              0);
    const int cls = k.infeasible ? -1 : k.lp.row_class[0];
    if (cls >= 0 && cls < 40) ++seen[cls];
    bool any = false, all = true;
    for (int mask = 0; mask < (1 << n); ++mask) {
      std::vector<int> x(n);
      bool in_box = true;
      for (int j = 0; j < n; ++j) {
        x[j] = (mask >> j) & 1;
        in_box &= x[j] >= lb[j] && x[j] <= ub[j];
      }
      if (!in_box) continue;
      double act = 0;
      for (int j = 0; j < n; ++j) act += a[j] * x[j];
      const bool ok = type == 'L' ? act <= b + 1e-9 : type == 'G' ? act >= b - 1e-9
                                                                  : std::abs(act - b) <= 1e-9;
      any |= ok;
      all &= ok;
      if (!ok) continue;
      // Literals over the free columns in the GUB orientation (x for +1,
      // 1 - x for -1) and in the complemented one.
      int lit = 0, comp = 0;
      for (int j = 0; j < n; ++j) {
        if (lb[j] == ub[j]) continue;
        lit += a[j] > 0 ? x[j] : 1 - x[j];
        comp += a[j] > 0 ? 1 - x[j] : x[j];
      }
      SCOPED_TRACE(trial);
      if (cls == 3) EXPECT_LE(lit, 1);
      if (cls == 15) EXPECT_LE(comp, 1);
      if (cls == 4) EXPECT_GE(lit, 1);
      if (cls == 22) EXPECT_GE(comp, 1);
    }
    if (cls == 10) EXPECT_TRUE(all) << "trial " << trial;
    if (cls == -1) EXPECT_FALSE(any) << "trial " << trial;
  }
  EXPECT_GT(seen[3] + seen[15], 5);
  EXPECT_GT(seen[4] + seen[22], 5);
  EXPECT_GT(seen[10], 5);
}

}  // namespace
