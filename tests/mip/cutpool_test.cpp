// The model's cut pool: storage and growth, cuts as rows of the model's LP
// (insertion, use and unuse, solves with cuts in use against the same LP
// with the rows added by hand), states and the change list, edits, and the
// pool's queries and searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "env_model_fixture.h"
#include "mip/cuts/cutpool.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/record/splex_pam.h"

namespace {

constexpr double kInf = PM_INFINITY;

// One cut as a test writes it down.
struct Cut {
  std::vector<std::pair<int, double>> entries;  // (column, coefficient)
  char sense;
  double rhs;
  signed char state = 1;
};

// Appends cuts through PMaddCuts (keep-all on unless a tolerance is given).
int AddCuts(pPMmodel model, const std::vector<Cut>& cuts, double drop_tol = -1.0, int hint = 100) {
  std::vector<int> starts{0}, cols;
  std::vector<double> coefs, rhs;
  std::vector<char> senses;
  std::vector<signed char> states;
  for (const Cut& c : cuts) {
    for (auto [j, a] : c.entries) {
      cols.push_back(j);
      coefs.push_back(a);
    }
    starts.push_back(static_cast<int>(cols.size()));
    senses.push_back(c.sense);
    rhs.push_back(c.rhs);
    states.push_back(c.state);
  }
  return pm::PMaddCuts(model, static_cast<int>(cuts.size()), states.data(), senses.data(),
                       starts.data(), coefs.data(), cols.data(), rhs.data(),
                       drop_tol < 0 ? 0.0 : drop_tol, drop_tol < 0 ? 1 : 0, hint);
}

// The entries of pool cut k as stored.
std::vector<std::pair<int, double>> Entries(const cutpool* pool, int k) {
  std::vector<std::pair<int, double>> out;
  for (int p = pool->cut_rows->adjlist[k]; p < pool->cut_rows->adjlist[k + 1]; ++p)
    out.emplace_back(pool->cut_rows->subs[p], pool->cut_rows->vals[p]);
  return out;
}

// min -x - y, x + 2y <= 4, 3x + y <= 6, 0 <= x, y <= 10; a third column z
// without cost, 0 <= z <= 10, appears in no row.
// Optimum (1.6, 1.2), objective -2.8.
class CutPoolTest : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    ASSERT_EQ(Load(model_, {}), 0);
  }
  // Loads the LP, with extra rows appended when given.
  static int Load(pPMmodel model, const std::vector<Cut>& extra_rows) {
    std::vector<std::vector<double>> a = {{1, 2, 0}, {3, 1, 0}};
    std::vector<char> types = {'L', 'L'};
    std::vector<double> b = {4, 6};
    for (const Cut& r : extra_rows) {
      std::vector<double> row(3, 0.0);
      for (auto [j, v] : r.entries) row[static_cast<size_t>(j)] = v;
      a.push_back(row);
      types.push_back(r.sense);
      b.push_back(r.rhs);
    }
    std::vector<int> starts{0}, index;
    std::vector<double> values;
    for (int j = 0; j < 3; ++j) {
      for (size_t i = 0; i < a.size(); ++i)
        if (a[i][static_cast<size_t>(j)] != 0.0) {
          index.push_back(static_cast<int>(i));
          values.push_back(a[i][static_cast<size_t>(j)]);
        }
      starts.push_back(static_cast<int>(values.size()));
    }
    std::vector<double> c = {-1, -1, 0}, lo = {0, 0, 0}, up = {10, 10, 10};
    return PMloadLPData(model, static_cast<int>(b.size()), 3, 1, 0.0, c.data(), b.data(),
                        types.data(), static_cast<int>(values.size()), starts.data(), nullptr,
                        values.data(), index.data(), lo.data(), up.data());
  }
  cutpool* pool() { return model_->cut_pool; }
};

// ---------------------------------------------------------------------------
// Storage

TEST_F(CutPoolTest, ModelOwnsAnEmptyPoolFromCreationAndZeroCutsCreateNothing) {
  ASSERT_NE(pool(), nullptr);
  EXPECT_EQ(pm::PMaddCuts(model_, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0.0,
                          1, 100),
            0);
  EXPECT_EQ(pool()->ncuts, 0);
  EXPECT_EQ(pool()->cut_cap, 0);
  EXPECT_EQ(pool()->cut_rows, nullptr);
}

TEST_F(CutPoolTest, FirstBatchSizesThePoolAndStoresEveryField) {
  model_->cut_valid = 1;
  const std::vector<Cut> cuts = {{{{0, 1.0}, {1, -2.0}, {2, 0.5}}, 'L', 3.0, -1},
                                 {{{1, 4.0}, {2, 1.0}}, 'G', 1.0, 0}};
  ASSERT_EQ(AddCuts(model_, cuts), 0);
  // n + 1100 cut slots and 10 nnz + 5001 nonzeros for n = 2, nnz = 5.
  EXPECT_EQ(pool()->cut_cap, 1102);
  EXPECT_EQ(pool()->cut_rows->maxnnz, 5051);
  ASSERT_EQ(pool()->ncuts, 2);
  EXPECT_EQ(model_->cut_valid, 0);
  const signed char states[2] = {1, 0};  // -1 makes the cut active
  const double coef_max[2] = {2.0, 4.0};
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(Entries(pool(), k), cuts[static_cast<size_t>(k)].entries);
    EXPECT_EQ(pool()->state[static_cast<size_t>(k)], states[k]);
    EXPECT_EQ(pool()->sense[static_cast<size_t>(k)], cuts[static_cast<size_t>(k)].sense);
    EXPECT_EQ(pool()->cut_rhs[static_cast<size_t>(k)], cuts[static_cast<size_t>(k)].rhs);
    EXPECT_EQ(pool()->coef_max[static_cast<size_t>(k)], coef_max[k]);
    EXPECT_EQ(pool()->slack_bound[static_cast<size_t>(k)], 1e30);
    EXPECT_EQ(pool()->cut_flags[static_cast<size_t>(k)], 0);
    EXPECT_EQ(pool()->cut_class[static_cast<size_t>(k)], 0);
    EXPECT_EQ(pool()->age[static_cast<size_t>(k)], 0);
  }
  EXPECT_EQ(pm::model_cut_count(model_), 2);
  // 5046 nonzeros are free: 5044 more fit, 5045 more raise the capacity
  // by 10 (5045 - 5046 + 100).
  pm::PMcheckFreeSpaceCutpool(model_, 5044);
  EXPECT_EQ(pool()->cut_rows->maxnnz, 5051);
  pm::PMcheckFreeSpaceCutpool(model_, 5045);
  EXPECT_EQ(pool()->cut_rows->maxnnz, 5051 + 990);
  EXPECT_EQ(Entries(pool(), 1), cuts[1].entries);
}

TEST_F(CutPoolTest, DropToleranceIsStrictAndAnEmptiedCutIsStillAdded) {
  const std::vector<Cut> cuts = {{{{0, 0.5}, {1, 0.25}, {2, -0.5}}, 'L', 1.0},
                                 {{{0, 0.25}, {1, -0.25}}, 'E', 0.0}};
  ASSERT_EQ(AddCuts(model_, cuts, 0.25), 0);
  ASSERT_EQ(pool()->ncuts, 2);
  EXPECT_EQ(Entries(pool(), 0), (std::vector<std::pair<int, double>>{{0, 0.5}, {2, -0.5}}));
  EXPECT_TRUE(Entries(pool(), 1).empty());
  EXPECT_EQ(pool()->coef_max[1], 0.0);
}

TEST_F(CutPoolTest, BadInputIsRefusedBeforeThePoolChanges) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}}, 'L', 1.0}}), 0);
  const std::vector<std::pair<std::vector<Cut>, int>> cases = {
      {{{{{3, 1.0}}, 'L', 1.0}}, PMERR_INDEX_OUT_OF_RANGE},
      {{{{{-1, 1.0}}, 'L', 1.0}}, PMERR_INDEX_OUT_OF_RANGE},
      {{{{{0, 1.0}}, 'L', 1.0}, {{{1, 1.0}}, 'R', 1.0}}, PMERR_PARAMETER_OUT_OF_RANGE},
  };
  for (const auto& [cuts, code] : cases) {
    EXPECT_EQ(AddCuts(model_, cuts), code);
    EXPECT_EQ(pool()->ncuts, 1);
    EXPECT_EQ(pm::cp_entries_in_use(pool()), 1);
  }
}

TEST_F(CutPoolTest, ManyBatchesKeepEveryCutAndGrowGeometrically) {
  // A fixed pseudo-random stream of cuts, checked against a plain copy.
  std::vector<Cut> all;
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xffff;
  };
  for (int batch = 0; batch < 60; ++batch) {
    std::vector<Cut> cuts(static_cast<size_t>(1 + next() % 70));
    for (Cut& c : cuts) {
      for (int j = 0; j < 3; ++j)
        if (next() % 3) c.entries.emplace_back(j, 1.0 + next() % 7);
      c.sense = "LGE"[next() % 3];
      c.rhs = next() % 11;
    }
    ASSERT_EQ(AddCuts(model_, cuts, -1.0, (batch % 3) ? 100 : -1), 0);
    all.insert(all.end(), cuts.begin(), cuts.end());
    ASSERT_GE(pool()->cut_cap, pool()->ncuts);
    ASSERT_LE(pm::cp_entries_in_use(pool()), pool()->cut_rows->maxnnz);
  }
  ASSERT_EQ(pool()->ncuts, static_cast<int>(all.size()));
  for (size_t k = 0; k < all.size(); ++k) {
    ASSERT_EQ(Entries(pool(), static_cast<int>(k)), all[k].entries) << k;
    ASSERT_EQ(pool()->sense[k], all[k].sense);
    ASSERT_EQ(pool()->cut_rhs[k], all[k].rhs);
  }
  // Trimming leaves at most 100 spare cuts and 1000 spare nonzeros.
  const int cap_before = pool()->cut_cap;
  ASSERT_EQ(pm::PMfixCutpoolSpace(model_), 0);
  EXPECT_EQ(pool()->cut_cap, std::min(cap_before, pool()->ncuts + 100));
  EXPECT_EQ(pool()->cut_rows->maxnnz, pm::cp_entries_in_use(pool()) + 1000);
  EXPECT_EQ(Entries(pool(), pool()->ncuts - 1), all.back().entries);
}

TEST_F(CutPoolTest, SlotGrowthFollowsTheCapacityHint) {
  // The capacity each further single cut leaves, from a first batch of two
  // (capacity 1102) filled up to 1102 cuts.
  std::vector<Cut> fill(1100, Cut{{{0, 1.0}}, 'L', 1.0});
  ASSERT_EQ(AddCuts(model_, {Cut{{{0, 1.0}}, 'L', 1.0}, Cut{{{1, 1.0}}, 'L', 1.0}}), 0);
  ASSERT_EQ(AddCuts(model_, fill), 0);
  ASSERT_EQ(pool()->cut_cap, 1102);
  // hint < 0: 1 + 1102 / 2 + 100 = 652 more.
  ASSERT_EQ(AddCuts(model_, {Cut{{{0, 1.0}}, 'L', 1.0}}, -1.0, -1), 0);
  EXPECT_EQ(pool()->cut_cap, 1102 + 652);
  std::vector<Cut> fill2(static_cast<size_t>(pool()->cut_cap - pool()->ncuts),
                         Cut{{{0, 1.0}}, 'L', 1.0});
  ASSERT_EQ(AddCuts(model_, fill2), 0);
  // hint 5000 with capacity 1754: 5000 - 1754 < 2*1754 - 1 - 99, so
  // 1 + 100 + (5000 - 1754) more.
  ASSERT_EQ(AddCuts(model_, {Cut{{{0, 1.0}}, 'L', 1.0}}, -1.0, 5000), 0);
  EXPECT_EQ(pool()->cut_cap, 1754 + 3347);
}

TEST_F(CutPoolTest, DirectInsertionAndFreeingThePool) {
  cutpool* p = pm::cp_create();
  ASSERT_NE(p, nullptr);
  const int cols[2] = {0, 2};
  const double coefs[2] = {2.0, -3.0};
  EXPECT_EQ(pm::cp_insert_one_cut_cutpool(p, 0, cols, coefs, 0, 1, 5.0), 0);
  EXPECT_EQ(p->ncuts, 0);
  ASSERT_EQ(pm::cp_insert_one_cut_cutpool(p, 2, cols, coefs, 0, -1, 5.0), 0);
  EXPECT_EQ(p->cut_cap, 100);
  EXPECT_EQ(p->cut_rows->maxnnz, 2 + 1001);
  EXPECT_EQ(p->sense[0], 'G');
  EXPECT_EQ(p->state[0], 0);
  EXPECT_EQ(p->coef_max[0], 3.0);
  for (int k = 1; k < 150; ++k) ASSERT_EQ(pm::cp_insert_one_cut_cutpool(p, 2, cols, coefs, 0, 0, 1.0), 0);
  EXPECT_EQ(p->ncuts, 150);
  EXPECT_EQ(p->cut_cap, 200);
  EXPECT_EQ(p->sense[149], 'E');
  pm::cp_destroy(&p);
  EXPECT_EQ(p, nullptr);
  pm::cp_destroy(&p);

  // PMfreeCutpool drops the pool and the free slots the rows occupied.
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}, {1, 1.0}}, 'L', 2.0}}), 0);
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  pm::PMunuseCuts(model_);
  EXPECT_EQ(PMfreeCutpool(model_), 0);
  EXPECT_EQ(model_->cut_pool, nullptr);
  EXPECT_EQ(model_->nonzero_capacity, model_->nonzero_count);
  EXPECT_EQ(PMfreeCutpool(model_), 0);
  EXPECT_EQ(PMfreeCutpool(nullptr), 0);
  // The next addition builds a new pool.
  EXPECT_EQ(AddCuts(model_, {{{{2, 1.0}}, 'L', 2.0}}), 0);
  EXPECT_EQ(pm::model_cut_count(model_), 1);
}

// ---------------------------------------------------------------------------
// Cuts as rows of the LP

// The model's rows as a dense (rows x 3) table read from the column storage.
std::vector<std::vector<double>> DenseRows(const ModelRecord* m) {
  std::vector<std::vector<double>> a(static_cast<size_t>(m->n_cons), std::vector<double>(3, 0.0));
  for (int j = 0; j < m->n_vars; ++j)
    for (int p = m->column_starts[j]; p < m->column_starts[j] + m->column_lengths[j]; ++p)
      a[static_cast<size_t>(m->row_indices[p])][static_cast<size_t>(j)] += m->values[p];
  return a;
}

TEST_F(CutPoolTest, UseBuildsTheRowsOnceAndUnuseRestoresTheModel) {
  const std::vector<Cut> cuts = {{{{0, 2.0}, {1, 0.0}, {2, 1.0}}, 'G', 1.5, 1},
                                 {{{1, -1.0}}, 'L', 7.0, 0},
                                 {{{0, 1.0}, {1, 1.0}}, 'E', 2.0, 2}};
  ASSERT_EQ(AddCuts(model_, cuts), 0);
  const int m = model_->n_cons, nnz = model_->nonzero_count;
  const std::vector<int> lengths(model_->column_lengths, model_->column_lengths + 3);
  const auto base_rows = DenseRows(model_);

  pm::PMunuseCuts(model_);  // not in use: nothing happens
  EXPECT_EQ(model_->n_cons, m);

  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(pm::PMuseCuts(model_), 0);
    ASSERT_EQ(pm::PMuseCuts(model_), 0);  // a second use changes nothing
    ASSERT_EQ(model_->n_cons, m + 3);
    EXPECT_EQ(model_->nonzero_count, nnz + 5);  // the explicit zero is not placed
    const auto rows = DenseRows(model_);
    for (int i = 0; i < m; ++i) EXPECT_EQ(rows[static_cast<size_t>(i)], base_rows[static_cast<size_t>(i)]);
    const std::vector<std::vector<double>> want = {{2, 0, 1}, {0, -1, 0}, {1, 1, 0}};
    const char types[3] = {'G', 'N', 'E'};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(rows[static_cast<size_t>(m + k)], want[static_cast<size_t>(k)]);
      EXPECT_EQ(model_->row_senses[m + k], types[k]);
      EXPECT_EQ(model_->rhs[m + k], cuts[static_cast<size_t>(k)].rhs);
    }
    pm::PMunuseCuts(model_);
    EXPECT_EQ(model_->n_cons, m);
    EXPECT_EQ(model_->nonzero_count, nnz);
    EXPECT_EQ(std::vector<int>(model_->column_lengths, model_->column_lengths + 3), lengths);
    EXPECT_EQ(DenseRows(model_), base_rows);
    EXPECT_EQ(model_->cut_valid, 1);  // still inserted: the next use is cheap
  }

  // The second way rebuilds the rows on every state change and puts an
  // inactive cut in as an empty row 0 = 0.
  model_->splex_pam->lp_oprfree |= 0x10000;
  const int first[1] = {0};
  ASSERT_EQ(pm::PMunsetCutsActive(model_, 1, first), 0);
  EXPECT_EQ(model_->cut_valid, 0);
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  const auto rows_b = DenseRows(model_);
  EXPECT_EQ(rows_b[static_cast<size_t>(m)], (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(model_->row_senses[m], 'E');
  EXPECT_EQ(model_->rhs[m], 0.0);
  EXPECT_EQ(rows_b[static_cast<size_t>(m + 1)], (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(model_->row_senses[m + 1], 'E');
  EXPECT_EQ(rows_b[static_cast<size_t>(m + 2)], (std::vector<double>{1, 1, 0}));
  EXPECT_EQ(model_->rhs[m + 2], 2.0);
  EXPECT_EQ(model_->nonzero_count, nnz + 2);
  pm::PMunuseCuts(model_);
  EXPECT_EQ(model_->nonzero_count, nnz);
}

// A solve with cuts in use against the same LP with the rows added by hand.
struct SolveCase {
  const char* name;
  std::vector<Cut> cuts;        // the pool
  std::vector<Cut> by_hand;     // the rows a direct model gets
  double objective;             // by hand
  std::vector<double> x;        // by hand
};

class CutSolveTest : public CutPoolTest, public ::testing::WithParamInterface<SolveCase> {};

TEST_P(CutSolveTest, MatchesTheLpWithTheRowsAddedByHand) {
  const SolveCase& c = GetParam();
  ASSERT_EQ(AddCuts(model_, c.cuts), 0);
  int error = 0;
  pPMmodel direct = PMcreateModel(env_, &error);
  ASSERT_EQ(Load(direct, c.by_hand), 0);
  int status_direct = 0, status_cuts = 0;
  ASSERT_EQ(PMoptimize(direct, 0, &status_direct), 0);
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  ASSERT_EQ(PMoptimize(model_, 0, &status_cuts), 0);
  ASSERT_EQ(status_direct, 2);
  ASSERT_EQ(status_cuts, 2);
  double obj_direct = 0, obj_cuts = 0;
  ASSERT_EQ(PMgetInfo(direct, PM_DINFO_POBJ, &obj_direct), 0);
  ASSERT_EQ(PMgetInfo(model_, PM_DINFO_POBJ, &obj_cuts), 0);
  EXPECT_NEAR(obj_direct, c.objective, 1e-9);
  EXPECT_NEAR(obj_cuts, c.objective, 1e-9);
  std::vector<double> x(3), y_direct(2 + c.by_hand.size()), y_cuts(2 + c.cuts.size());
  ASSERT_EQ(PMgetPrimalSolution(model_, x.data()), 0);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[static_cast<size_t>(j)], c.x[static_cast<size_t>(j)], 1e-9);
  ASSERT_EQ(PMgetDualSolution(direct, y_direct.data()), 0);
  ASSERT_EQ(PMgetDualSolution(model_, y_cuts.data()), 0);
  // The direct model's rows are the pool's active cuts in pool order.
  size_t h = 2;
  for (size_t i = 0; i < y_cuts.size(); ++i) {
    if (i < 2) {
      EXPECT_NEAR(y_cuts[i], y_direct[i], 1e-9) << i;
    } else if (c.cuts[i - 2].state != 0) {
      EXPECT_NEAR(y_cuts[i], y_direct[h++], 1e-9) << i;
    } else {
      EXPECT_NEAR(y_cuts[i], 0.0, 1e-12) << i;  // a free row has no price
    }
  }
  pm::PMunuseCuts(model_);
  EXPECT_EQ(model_->n_cons, 2);
  PMdeleteModel(&direct);
}

// With 2x + y <= 3.5 the optimum moves to x + 2y = 4, 2x + y = 3.5:
// (1, 1.5), objective -2.5, duals -1/3 on both binding rows.
INSTANTIATE_TEST_SUITE_P(
    HandLps, CutSolveTest,
    ::testing::Values(
        SolveCase{"ActiveCut", {{{{0, 2.0}, {1, 1.0}}, 'L', 3.5}},
                  {{{{0, 2.0}, {1, 1.0}}, 'L', 3.5}}, -2.5, {1.0, 1.5, 0.0}},
        SolveCase{"InactiveCutIsFree",
                  {{{{0, 2.0}, {1, 1.0}}, 'L', 3.5}, {{{0, 1.0}, {1, 1.0}}, 'L', 0.5, 0}},
                  {{{{0, 2.0}, {1, 1.0}}, 'L', 3.5}}, -2.5, {1.0, 1.5, 0.0}},
        // x - y >= 0.5 given in reverse column order: 3x + y = 6 and
        // x - y = 0.5 meet at (1.625, 1.125), objective -2.75.
        SolveCase{"GreaterCutGivenBackwards",
                  {{{{1, -1.0}, {0, 1.0}}, 'G', 0.5}},
                  {{{{0, 1.0}, {1, -1.0}}, 'G', 0.5}}, -2.75, {1.625, 1.125, 0.0}}),
    [](const ::testing::TestParamInfo<SolveCase>& info) { return std::string(info.param.name); });

TEST_F(CutPoolTest, HandDualsOfTheCutSolve) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 2.0}, {1, 1.0}}, 'L', 3.5}}), 0);
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  std::vector<double> y(3);
  ASSERT_EQ(PMgetDualSolution(model_, y.data()), 0);
  // B' y = c_B for x and y basic: y0 + 2 y2 = -1, 2 y0 + y2 = -1.
  EXPECT_NEAR(y[0], -1.0 / 3.0, 1e-9);
  EXPECT_NEAR(y[1], 0.0, 1e-9);
  EXPECT_NEAR(y[2], -1.0 / 3.0, 1e-9);
  pm::PMunuseCuts(model_);
}

TEST_F(CutPoolTest, NodeSolveUsesAndReleasesTheCuts) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 2.0}, {1, 1.0}}, 'L', 3.5}}), 0);
  model_->splex_pam->mipmode = 1;
  int status = 0;
  const int rc = PMoptimize(model_, 0, &status);
  model_->splex_pam->mipmode = 0;
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(model_->n_cons, 2);
  EXPECT_EQ(model_->cut_mark, 0);
  ASSERT_NE(model_->cut_pool, nullptr);
  EXPECT_NEAR(model_->sol->pobj, -2.5, 1e-9);
}

// ---------------------------------------------------------------------------
// States, flags and the change list

TEST_F(CutPoolTest, StateTransitionsWithoutInsertedRowsOnlyChangeThePool) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}}, 'L', 1.0, 0},
                             {{{0, 1.0}}, 'L', 1.0, 1},
                             {{{0, 1.0}}, 'G', 1.0, 2}}),
            0);
  for (int k = 0; k < 3; ++k) pool()->age[static_cast<size_t>(k)] = 5;
  const int all[4] = {0, 1, 2, 7};
  ASSERT_EQ(pm::PMsetCutsActive(model_, 4, all), 0);
  EXPECT_EQ(pool()->state[0], 1);
  EXPECT_EQ(pool()->age[0], 0);  // leaving state 0 resets the age
  EXPECT_EQ(pool()->state[1], 1);
  EXPECT_EQ(pool()->age[1], 5);
  EXPECT_EQ(pool()->state[2], 1);  // 2 -> 1
  pool()->state[2] = 2;
  ASSERT_EQ(pm::PMunsetCutsActive(model_, 4, all), 0);
  EXPECT_EQ(pool()->state[0], 0);
  EXPECT_EQ(pool()->state[1], 0);
  EXPECT_EQ(pool()->state[2], 2);  // permanently active stays
  ASSERT_EQ(pm::PMsetCutsPermActive(model_, 2, all), 0);
  EXPECT_EQ(pool()->state[0], 2);
  EXPECT_TRUE(pool()->cut_flags[0] & 0x80);
  EXPECT_TRUE(pool()->cut_flags[1] & 0x80);
  EXPECT_EQ(pool()->notouch_count, 0);
  pm::cp_mark_cut_as_notouch(model_, 2);
  pm::cp_mark_cut_as_notouch(model_, 2);
  EXPECT_EQ(pool()->notouch_count, 1);
  EXPECT_EQ(model_->cut_valid, 0);
}

TEST_F(CutPoolTest, InsertedRowsFollowStateAndSenseChangesInPlace) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}}, 'L', 1.0, 1}, {{{1, 1.0}}, 'G', 0.5, 0}}), 0);
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  pm::PMunuseCuts(model_);
  const int m = model_->n_cons;
  const int c0[1] = {0}, c1[1] = {1};
  ASSERT_EQ(pm::PMunsetCutsActive(model_, 1, c0), 0);
  ASSERT_EQ(pm::PMsetCutsActive(model_, 1, c1), 0);
  EXPECT_EQ(model_->cut_valid, 1);
  EXPECT_EQ(model_->row_senses[m], 'N');
  EXPECT_EQ(model_->row_senses[m + 1], 'G');
  const char to_e[1] = {'E'};
  ASSERT_EQ(pm::PMmodifyCutsType(model_, 1, c1, to_e), 0);
  EXPECT_EQ(model_->row_senses[m + 1], 'E');
  EXPECT_EQ(pool()->sense[1], 'E');
  // An inactive cut's new sense waits for its activation.
  const char to_g[1] = {'G'};
  ASSERT_EQ(pm::PMmodifyCutsType(model_, 1, c0, to_g), 0);
  EXPECT_EQ(model_->row_senses[m], 'N');
  // A solve after the in-place changes sees cut 1 as x1 = 0.5 only.
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  pm::PMunuseCuts(model_);
  // min -x - y, y = 0.5: x = min(4 - 1, (6 - 0.5) / 3) = 11/6.
  EXPECT_NEAR(model_->sol->pobj, -(11.0 / 6.0 + 0.5), 1e-9);

  // Row-type changes: rows outside the LP and bad types.
  const int rows[3] = {m, m + 1, m + 2};
  const char bad_type[2] = {'L', 'X'};
  EXPECT_EQ(pm::PMmodifyCutsType_prob(model_, 2, 2, rows, bad_type), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(model_->row_senses[m], 'L');  // applied before the bad one
  const char types[3] = {'G', 'G', 'G'};
  EXPECT_EQ(pm::PMmodifyCutsType_prob(model_, 2, 3, rows, types), PMERR_INDEX_OUT_OF_RANGE);
  const int negative[1] = {-1};
  EXPECT_EQ(pm::PMmodifyCutsType_prob(model_, 2, 1, negative, types), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(model_->status, 14);
}

TEST_F(CutPoolTest, AgingAndTheBasisTest) {
  // Cut 0: active, 2 entries. Cut 1: active, 1 entry. Cut 2: inactive.
  // Cut 3: inactive with flag 0x08. Cut 4: active with flag 0x08.
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}, {1, 1.0}}, 'L', 9.0, 1},
                             {{{0, 1.0}}, 'L', 9.0, 1},
                             {{{1, 1.0}}, 'L', 9.0, 0},
                             {{{1, 1.0}}, 'L', 9.0, 0},
                             {{{0, 1.0}, {1, 1.0}}, 'L', 9.0, 1}}),
            0);
  const int c34[2] = {3, 4};
  const unsigned char f08[2] = {0x08, 0x08};
  pm::PMsetCutsFlag(model_, 2, c34, f08);
  const int m = model_->n_cons;
  std::vector<int> status(static_cast<size_t>(m + 5), 0);
  status[static_cast<size_t>(m + 1)] = -1;
  pm::PMupdateSlackCounter(model_, status.data());
  pm::PMupdateSlackCounter(model_, status.data());
  EXPECT_EQ(pool()->age[0], 2);
  EXPECT_EQ(pool()->age[1], 0);  // binding
  EXPECT_EQ(pool()->age[2], 0);  // inactive cuts keep their age
  status[static_cast<size_t>(m + 2)] = -1;
  status[static_cast<size_t>(m + 3)] = -1;
  status[static_cast<size_t>(m + 1)] = 0;
  pool()->age[1] = 9;
  // The keep flag stops every deactivation but not the activation.
  EXPECT_EQ(pm::PMcheckBasisSlackCounter(model_, status.data(), 2, 1, 2), 1);
  EXPECT_EQ(pool()->state[0], 1);
  EXPECT_EQ(pool()->state[2], 1);
  EXPECT_EQ(pool()->state[3], 0);
  pool()->state[2] = 0;
  // Minimum age 2, minimum length 2: cut 0 goes, cut 1 is too short.
  EXPECT_EQ(pm::PMcheckBasisSlackCounter(model_, status.data(), 2, 0, 2), 1);
  EXPECT_EQ(pool()->state[0], 0);
  EXPECT_EQ(pool()->age[0], 2);  // the basis test keeps the age
  EXPECT_EQ(pool()->state[1], 1);
  EXPECT_EQ(pool()->state[4], 1);
  pm::PMresetSlackCounter(model_);
  EXPECT_EQ(pool()->age[0], 0);
}

// ---------------------------------------------------------------------------
// Edits

TEST_F(CutPoolTest, DeletionCompactsAndRenumbers) {
  std::vector<Cut> cuts;
  for (int k = 0; k < 5; ++k)
    cuts.push_back({{{0, 1.0 + k}, {1, 0.0}, {2, -1.0}}, "LGE"[k % 3], 10.0 + k, static_cast<signed char>(k % 2)});
  ASSERT_EQ(AddCuts(model_, cuts), 0);
  for (int k = 0; k < 5; ++k) {
    pool()->age[static_cast<size_t>(k)] = 10 * k;
    pool()->cut_class[static_cast<size_t>(k)] = static_cast<signed char>(k);
    pool()->slack_bound[static_cast<size_t>(k)] = 100.0 + k;
  }
  pool()->sense[0] = 'N';  // marked earlier: goes with the others
  const int gone[3] = {2, 9, -1};
  ASSERT_EQ(pm::PMdeleteCuts(model_, 3, gone), 0);
  ASSERT_EQ(pool()->ncuts, 3);
  const int kept[3] = {1, 3, 4};
  for (int i = 0; i < 3; ++i) {
    const int k = kept[i];
    const size_t s = static_cast<size_t>(i);
    EXPECT_EQ(Entries(pool(), i), (std::vector<std::pair<int, double>>{{0, 1.0 + k}, {2, -1.0}}));
    EXPECT_EQ(pool()->cut_rhs[s], 10.0 + k);
    EXPECT_EQ(pool()->age[s], 10 * k);
    EXPECT_EQ(pool()->cut_class[s], k);
    EXPECT_EQ(pool()->slack_bound[s], 100.0 + k);
    EXPECT_EQ(pool()->state[s], k % 2);
  }
  const int none[2] = {3, -2};
  ASSERT_EQ(pm::PMdeleteCuts(model_, 2, none), 0);
  EXPECT_EQ(pool()->ncuts, 3);
}

TEST_F(CutPoolTest, CoefficientEdits) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 3.0}, {2, 1.0}}, 'L', 5.0}, {{{0, 2.0}, {1, -4.0}}, 'L', 5.0}}), 0);
  // Zero on an earlier cut keeps the entry; on the last cut it goes.
  ASSERT_EQ(pm::PMmodifyCutsAij(model_, 0, 0, 0.0), 0);
  EXPECT_EQ(Entries(pool(), 0), (std::vector<std::pair<int, double>>{{0, 0.0}, {2, 1.0}}));
  ASSERT_EQ(pm::PMmodifyCutsAij(model_, 1, 1, 0.0), 0);
  EXPECT_EQ(Entries(pool(), 1), (std::vector<std::pair<int, double>>{{0, 2.0}}));
  EXPECT_EQ(pool()->coef_max[1], 2.0);
  EXPECT_EQ(pm::PMmodifyCutsAij(model_, 1, 2, 1.0), PMERR_PARAMETER_OUT_OF_RANGE);
  // Insertion keeps column order; a zero value inserts nothing.
  ASSERT_EQ(pm::PMinsertCutsAij(model_, 0, 1, -7.0), 0);
  EXPECT_EQ(Entries(pool(), 0), (std::vector<std::pair<int, double>>{{0, 0.0}, {1, -7.0}, {2, 1.0}}));
  EXPECT_EQ(pool()->coef_max[0], 7.0);
  ASSERT_EQ(pm::PMinsertCutsAij(model_, 1, 2, 0.0), 0);
  EXPECT_EQ(Entries(pool(), 1), (std::vector<std::pair<int, double>>{{0, 2.0}}));
  EXPECT_EQ(model_->cut_valid, 0);
  // Replacement only into a cut that is long enough.
  const int cols[2] = {2, 1};
  const double coefs[2] = {0.5, 1.5};
  EXPECT_EQ(pm::PMreplaceCut(model_, 1, 2, cols, coefs, 'G', 7, 1.0), 0);
  EXPECT_EQ(pm::PMreplaceCut(model_, 0, 2, cols, coefs, 'G', 7, 1.0), 1);
  EXPECT_EQ(Entries(pool(), 0), (std::vector<std::pair<int, double>>{{2, 0.5}, {1, 1.5}, {2, 0.0}}));
  EXPECT_EQ(pool()->coef_max[0], 1.5);
  EXPECT_EQ(pool()->sense[0], 'G');
  EXPECT_EQ(pool()->cut_class[0], 7);
  // Empty slots behind each cut.
  const int counts[2] = {2, -3};
  ASSERT_EQ(pm::PMinsertEmptySpacesCuts(model_, counts), 0);
  EXPECT_EQ(Entries(pool(), 0).size(), 5u);
  EXPECT_EQ(Entries(pool(), 1), (std::vector<std::pair<int, double>>{{0, 2.0}}));
  const int zeros[2] = {0, -1};
  const int used = pm::cp_entries_in_use(pool());
  ASSERT_EQ(pm::PMinsertEmptySpacesCuts(model_, zeros), 0);
  EXPECT_EQ(pm::cp_entries_in_use(pool()), used);
}

TEST_F(CutPoolTest, FixedColumnsFoldIntoTheRightHandSide) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 2.0}, {1, 1.0}, {2, 0.0}}, 'L', 5.0, 1},
                             {{{0, 3.0}, {1, 1.0}}, 'L', 6.0, 0},
                             {{{0, 1.0}, {1, 4.0}}, 'G', 1.0, 1}}),
            0);
  const double lo[3] = {1.5, 0.0, 0.0}, up[3] = {1.5, 2.0, 0.0};
  // Column 0 is fixed at 1.5; it is basic (status 0).
  const int basis[3] = {0, -1, -1};
  // The last two cuts; cut 2 is kept whole; cut 1 is inactive, so column 0 goes.
  EXPECT_EQ(pm::cp_reduce_nnz_last_ncuts(model_, 2, lo, up, basis, 2), 1);
  EXPECT_EQ(Entries(pool(), 0).size(), 3u);
  EXPECT_EQ(Entries(pool(), 1), (std::vector<std::pair<int, double>>{{1, 1.0}}));
  EXPECT_EQ(pool()->cut_rhs[1], 6.0 - 4.5);
  EXPECT_EQ(Entries(pool(), 2).size(), 2u);
  // Everything fixed folds, and zeros go too.
  pm::PMdeleteFixed(model_, lo, up);
  EXPECT_EQ(Entries(pool(), 0), (std::vector<std::pair<int, double>>{{1, 1.0}}));
  EXPECT_EQ(pool()->cut_rhs[0], 5.0 - 3.0);
  EXPECT_EQ(Entries(pool(), 2), (std::vector<std::pair<int, double>>{{1, 4.0}}));
  EXPECT_EQ(pool()->cut_rhs[2], 1.0 - 1.5);
}

TEST_F(CutPoolTest, RightHandSideChangesReachInsertedRows) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 2.0}, {1, 1.0}}, 'L', 3.5}}), 0);
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  pm::PMunuseCuts(model_);
  int k[1] = {0};
  const double rhs[1] = {4.0};
  pool()->age[0] = 3;
  ASSERT_EQ(pm::PMmodifyCutsRHS(model_, 1, k, rhs), 0);
  EXPECT_EQ(k[0], 0);
  EXPECT_EQ(model_->cut_valid, 1);
  EXPECT_EQ(model_->rhs[model_->n_cons], 4.0);
  EXPECT_EQ(pool()->age[0], 0);
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  pm::PMunuseCuts(model_);
  // x + 2y = 4, 2x + y = 4: x = y = 4/3.
  EXPECT_NEAR(model_->sol->pobj, -8.0 / 3.0, 1e-9);
}

// ---------------------------------------------------------------------------
// Queries

TEST_F(CutPoolTest, ViolationSearchLengthLimitAndFolding) {
  // At x = (1, 1, 0): cut 0 (2 entries) is violated by 0.005, cut 1 (3
  // entries) by 0.006, cut 2 has the not-to-touch flag, cut 3 is active.
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}, {1, 1.0}}, 'L', 1.995, 0},
                             {{{0, 1.0}, {1, 1.0}, {2, 1.0}}, 'L', 1.994, 0},
                             {{{0, 1.0}, {2, 1.0}}, 'G', 2.0, 0},
                             {{{0, 1.0}}, 'G', 5.0, 1}}),
            0);
  const int c2[1] = {2};
  const unsigned char f80[1] = {0x80};
  pm::PMsetCutsFlag(model_, 1, c2, f80);
  const double x[3] = {1.0, 1.0, 0.0};
  const double lo[3] = {0.0, 0.0, 0.0}, up[3] = {10.0, 10.0, 0.0};
  struct Case {
    int limit;
    std::vector<int> want;
  };
  model_->cut_valid = 1;
  for (const Case& c : {Case{-1, {0, 1, 2}}, Case{3, {0, 1, 2}}, Case{2, {1, 2}}}) {
    int list[4] = {}, count = -1;
    const int found = pm::cp_check_for_vio_cuts(model_, x, lo, up, list, &count, 4, c.limit, 0.001);
    EXPECT_EQ(std::vector<int>(list, list + count), c.want) << c.limit;
    EXPECT_EQ(found, count > 0 ? 1 : 0);
  }
  // Column 2 is fixed at 0: folded (coefficient 0) in cut 1, kept in cut 2.
  EXPECT_EQ(Entries(pool(), 1)[2], (std::pair<int, double>{2, 0.0}));
  EXPECT_EQ(Entries(pool(), 2)[1], (std::pair<int, double>{2, 1.0}));
  EXPECT_EQ(model_->cut_valid, 0);
  // The getters.
  int count = -1;
  signed char states[4];
  pm::PMgetCutsInfo(model_, &count, states);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(states[3], 1);
  const int which[3] = {0, 3, 99};
  double viol[3] = {-1, -1, -1};
  pm::PMgetCutsViolation(model_, 3, which, x, viol, 0);
  EXPECT_NEAR(viol[0], 0.005, 1e-12);
  EXPECT_EQ(viol[1], 4.0);
  EXPECT_EQ(viol[2], 0.0);
  int cols[4], n = 0, sign = 9;
  double coefs[4], rhs = 0;
  pm::cp_get_cut(pool(), 1, &n, cols, coefs, &rhs, &sign);
  EXPECT_EQ(n, 2);  // the folded zero is left out
  EXPECT_EQ(sign, 1);
  EXPECT_EQ(pm::cp_get_slack_bound(model_, 17), 1e30);
  EXPECT_EQ(pm::cp_get_cut_coef_max(model_, -1), 1.0);
}

TEST_F(CutPoolTest, InactiveCutThresholds) {
  // Slack scores at x = 0: cut k is x0 <= r_k with r small, score -r.
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}}, 'L', 0.0002, 1},
                             {{{0, 1.0}}, 'L', 0.00005, 1},
                             {{{0, 1.0}}, 'E', 0.5, 1}}),
            0);
  const double x[3] = {0, 0, 0};
  struct Case {
    int k;
    double t1, t2;
    int want;
  };
  // No solution record: the basis is unknown.
  for (const Case& c : {Case{0, 0.0001, 1.0, 1}, Case{0, 1.0, 1.0, 1}, Case{1, 1.0, 1e-6, 0},
                        Case{1, 0.00004, 1.0, 1}, Case{2, 0.0, 0.0, 0}})
    EXPECT_EQ(pm::cp_check_for_inactive_cut(model_, x, nullptr, nullptr, c.k, 0, c.t1, c.t2), c.want)
        << c.k << " " << c.t1;
  // With a basis where the cut rows are basic, -t2 decides too.
  ASSERT_EQ(PMoptimize(model_, 0, nullptr), 0);
  const int m = model_->n_cons;
  for (int k = 0; k < 3; ++k) model_->sol->row_basis_status[m + k] = m + k;
  EXPECT_EQ(pm::cp_check_for_inactive_cut(model_, x, nullptr, nullptr, 1, 0, 1.0, 1e-6), 1);
  model_->sol->row_basis_status[m + 1] = -1;
  EXPECT_EQ(pm::cp_check_for_inactive_cut(model_, x, nullptr, nullptr, 1, 0, 0.0, 0.0), 0);
}

TEST_F(CutPoolTest, SlackBoundsOverTheBox) {
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}, {1, 1.0}}, 'L', 4.0},
                             {{{0, 1.0}, {1, -1.0}}, 'G', -3.0},
                             {{{0, 1.0}}, 'E', 1.0},
                             {{{0, 1.0}}, 'L', 1.0}}),
            0);
  const signed char c16[1] = {16};
  const int k3[1] = {3};
  pm::PMsetCutsClass(model_, 1, k3, c16);
  struct Case {
    std::vector<double> lo, up;
    std::vector<double> want;
  };
  // Largest slack over the box: x0 + x1 <= 4 gives 4 - l0 - l1; the
  // G cut x0 - x1 >= -3 gives 3 + u0 - l1.
  for (const Case& c :
       {Case{{0, 0, 0}, {1, 1, 1}, {4, 4, 0, 1e30}},
        Case{{0, 0, 0}, {1e30, 1e30, 1}, {4, 1e30, 0, 1e30}},
        Case{{-1e30, 0, 0}, {1, 1, 1}, {1e30, 4, 0, 1e30}},
        Case{{0, 0, 0}, {2e8, 1, 1}, {4, 1e30, 0, 1e30}}}) {
    pm::cp_cal_slack_bounds(model_, 0, c.lo.data(), c.up.data());
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(pm::cp_get_slack_bound(model_, k), c.want[static_cast<size_t>(k)]) << k;
  }
  // The single-cut form has no 1e8 limit.
  const double lo[3] = {0, 0, 0}, up[3] = {2e8, 1, 1};
  EXPECT_EQ(pm::cp_cal_slack_bound(model_, 1, lo, up), 3.0 + 2e8);
  EXPECT_EQ(pm::cp_cal_slack_bound(model_, 3, lo, up), 1e30);
  pm::cp_cal_slack_bounds(model_, 0, lo, lo);
  pm::cp_set_slack_bound(model_, 0, 7.0);  // only ever lowers
  EXPECT_EQ(pm::cp_get_slack_bound(model_, 0), 4.0);
  pm::cp_set_slack_bound(model_, 0, 3.0);
  EXPECT_EQ(pm::cp_get_slack_bound(model_, 0), 3.0);
}

TEST_F(CutPoolTest, InactiveCutSearches) {
  // Every cut is read at x = 0; no basis is known (no solution record).
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}}, 'L', 1.0},
                             {{{0, 1.0}}, 'L', 1.0},
                             {{{0, 1.0}}, 'L', 1.0},
                             {{{0, 1.0}, {1, 1.0}}, 'L', 0.0},
                             {{{0, 1.0}, {1, 1.0}}, 'L', 4.0},
                             {{{0, 1.0}, {1, 1.0}}, 'E', 4.0}}),
            0);
  const signed char c23[1] = {23};
  const int k1[1] = {1}, k2[1] = {2};
  const unsigned char f20[1] = {0x20};
  pm::PMsetCutsClass(model_, 1, k1, c23);
  pm::PMsetCutsFlag(model_, 1, k2, f20);
  const double x[3] = {0, 0, 0};
  // Cut 0 is too short; cuts 1 and 2 are exempt by class and flag; cut 3
  // binds; cut 4 has slack score -4 / 4; the equality is never reported.
  struct Case {
    int max_count;
    std::vector<int> want;
  };
  for (const Case& c : {Case{6, {1, 2, 4}}, Case{2, {1, 2}}}) {
    pm::CutSlackRecord records[6];
    int count = -1;
    const int found =
        pm::cp_check_for_inactive_cuts(model_, x, nullptr, nullptr, records, &count, c.max_count, 2, 0.001);
    std::vector<int> got;
    for (int i = 0; i < count; ++i) {
      got.push_back(records[i].cut);
      EXPECT_EQ(records[i].score, 1.0);
    }
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(found, 1);
  }
}

TEST_F(CutPoolTest, SearchAfterAnLpChangeHonoursTheAge) {
  // Inactive cuts read at x = 0: cut 0 and cut 3 have slack score -1,
  // cut 2 binds; cut 4 is active (without a basis it is not considered).
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}}, 'L', 1.0, 0},
                             {{{0, 1.0}}, 'L', 1.0, 0},
                             {{{0, 1.0}}, 'L', 0.0, 0},
                             {{{0, 1.0}}, 'L', 1.0, 0},
                             {{{0, 1.0}}, 'L', 1.0, 1}}),
            0);
  const int ages[5] = {3, 2, 5, 0, 9};
  for (int k = 0; k < 5; ++k) pool()->age[static_cast<size_t>(k)] = ages[k];
  const double x[3] = {0, 0, 0};
  struct Case {
    int min_age;
    std::vector<int> want;
  };
  // An older cut whose age equals the minimum is not reported; with a
  // minimum age of 0 only the newer cuts are searched.
  for (const Case& c : {Case{2, {0, 3}}, Case{0, {3}}}) {
    int list[5], count = -1;
    pm::cp_get_inactive_cuts(model_, 3, list, &count, 5, 1, 5, 0, 0.001, c.min_age, x);
    EXPECT_EQ(std::vector<int>(list, list + count), c.want) << c.min_age;
  }
  int list[5], count = -1;
  EXPECT_EQ(pm::cp_get_inactive_cuts(model_, 6, list, &count, 5, 1, 5, 0, 0.001, 2, x), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(CutPoolTest, ColumnEntriesAndActiveCutsThroughAColumn) {
  // At the optimum (1.6, 1.2): cut 0 is slack by 97.2, cut 1 is inactive,
  // cut 2 binds.
  ASSERT_EQ(AddCuts(model_, {{{{0, 1.0}, {1, 1.0}}, 'L', 100.0, 1},
                             {{{0, 1.0}, {1, 3.0}}, 'L', 50.0, 0},
                             {{{0, 1.0}}, 'L', 1.6, 1}}),
            0);
  int count = -1;
  int* rows = nullptr;
  double* coefs = nullptr;
  ASSERT_EQ(pm::PMgetCutColPrt(model_, 1, &count, &rows, &coefs), 0);
  const int m = model_->n_cons;
  ASSERT_EQ(count, 2);
  EXPECT_EQ(rows, model_->row_indices + model_->column_starts[1] + model_->column_lengths[1]);
  EXPECT_EQ(std::vector<int>(rows, rows + 2), (std::vector<int>{m, m + 1}));
  EXPECT_EQ(std::vector<double>(coefs, coefs + 2), (std::vector<double>{1.0, 3.0}));
  ASSERT_EQ(pm::PMgetCutColPrt(model_, 2, &count, &rows, &coefs), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pm::PMgetCutColPrt(model_, 3, &count, &rows, &coefs), PMERR_INDEX_OUT_OF_RANGE);

  int cuts[3] = {-1, -1, -1};
  pm::cp_get_active_on_j(model_, 0, &count, cuts);  // no solution yet
  EXPECT_EQ(count, 0);
  ASSERT_EQ(pm::PMuseCuts(model_), 0);
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  pm::PMunuseCuts(model_);
  pm::cp_get_active_on_j(model_, 0, &count, cuts);
  EXPECT_EQ(std::vector<int>(cuts, cuts + count), std::vector<int>{0});
  EXPECT_EQ(model_->n_cons, m);
  model_->sol->basis_status = 13;
  pm::cp_get_active_on_j(model_, 0, &count, cuts);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(model_->n_cons, m);
}

}  // namespace
