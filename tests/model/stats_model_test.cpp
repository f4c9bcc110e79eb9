// Model statistics: counts, densities and geometric means against a direct
// computation, recomputation after a data change, integer and set counts,
// the bad-scale measure and the print-level rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/info/stats.h"
#include "model_fixture.h"
#include "pemlo.h"
#include "test_scale.h"

namespace {

struct RandomLp {
  int m = 0, n = 0;
  std::vector<double> c, b, lower, upper, values;
  std::vector<char> senses;
  std::vector<int> starts, rows;
};

RandomLp make_random_lp(int m, int n, unsigned seed) {
  std::mt19937 rng(seed);
  RandomLp lp;
  lp.m = m;
  lp.n = n;
  const char kinds[] = {'L', 'E', 'G', 'N'};
  for (int i = 0; i < m; ++i) {
    lp.senses.push_back(kinds[rng() % 4]);
    lp.b.push_back(static_cast<double>(rng() % 7));
  }
  const double bound_choices[][2] = {{0, PM_INFINITY}, {-PM_INFINITY, 3}, {-2, 4},
                                     {5, 5},           {-PM_INFINITY, PM_INFINITY}};
  lp.starts.push_back(0);
  for (int j = 0; j < n; ++j) {
    lp.c.push_back(rng() % 3 == 0 ? 0.0 : static_cast<double>(rng() % 9) - 4.0);
    const auto& bounds = bound_choices[rng() % 5];
    lp.lower.push_back(bounds[0]);
    lp.upper.push_back(bounds[1]);
    const int length = static_cast<int>(rng() % 4);  // 0..3 entries
    std::vector<int> picked;
    while (static_cast<int>(picked.size()) < std::min(length, m)) {
      const int row = static_cast<int>(rng() % m);
      if (std::find(picked.begin(), picked.end(), row) == picked.end()) picked.push_back(row);
    }
    for (int row : picked) {
      lp.rows.push_back(row);
      lp.values.push_back(1.0 + static_cast<double>(rng() % 5));
    }
    lp.starts.push_back(static_cast<int>(lp.rows.size()));
  }
  return lp;
}

int load(pPMmodel model, const RandomLp& lp) {
  return PMloadLPData(model, lp.m, lp.n, 1, 0.0, lp.c.data(), lp.b.data(), lp.senses.data(),
                      static_cast<int>(lp.values.size()), lp.starts.data(), nullptr,
                      lp.values.data(), lp.rows.data(), lp.lower.data(), lp.upper.data());
}

// Counts computed straight from the arrays handed to the loader.
struct Expected {
  int lb = 0, ub = 0, bx = 0, fx = 0, fr = 0;
  int rows[4] = {0, 0, 0, 0};  // L, E, G, N
  int densest_row = 0, densest_col = 0;
  double mean_row = 0, mean_col = 0;
  int singleton_rows = 0, eq_doubleton_rows = 0, singleton_cols = 0, free_doubleton_cols = 0;
};

Expected expected_counts(const RandomLp& lp) {
  Expected e;
  std::vector<int> row_count(lp.m, 0);
  double col_log = 0.0;
  for (int j = 0; j < lp.n; ++j) {
    const double l = lp.lower[j], u = lp.upper[j];
    const bool lfin = l > -PM_INFINITY, ufin = u < PM_INFINITY;
    if (l == u) ++e.fx;
    else if (lfin && ufin) ++e.bx;
    else if (lfin) ++e.lb;
    else if (ufin) ++e.ub;
    else ++e.fr;
    const int len = lp.starts[j + 1] - lp.starts[j];
    for (int p = lp.starts[j]; p < lp.starts[j + 1]; ++p) ++row_count[lp.rows[p]];
    e.densest_col = std::max(e.densest_col, len);
    if (len > 0) col_log += std::log(len);
    if (len == 1 && lp.c[j] != 0.0) ++e.singleton_cols;
    if (len == 2 && !lfin && !ufin) ++e.free_doubleton_cols;
  }
  double row_log = 0.0;
  for (int i = 0; i < lp.m; ++i) {
    const std::string kinds = "LEGN";
    ++e.rows[kinds.find(lp.senses[i])];
    e.densest_row = std::max(e.densest_row, row_count[i]);
    if (row_count[i] > 0) row_log += std::log(row_count[i]);
    if (row_count[i] == 1) ++e.singleton_rows;
    if (row_count[i] == 2 && lp.senses[i] == 'E') ++e.eq_doubleton_rows;
  }
  e.mean_col = std::exp(col_log / lp.n);
  e.mean_row = std::exp(row_log / lp.m);
  return e;
}

int int_info(pPMmodel model, int key) {
  int value = -12345;
  EXPECT_EQ(PMgetInfo(model, key, &value), 0) << key;
  return value;
}

double double_info(pPMmodel model, int key) {
  double value = -12345.0;
  EXPECT_EQ(PMgetInfo(model, key, &value), 0) << key;
  return value;
}

void expect_counts(pPMmodel model, const Expected& e) {
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_VARS_LB), e.lb);
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_VARS_UB), e.ub);
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_VARS_LUB), e.bx);
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_VARS_FX), e.fx);
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_VARS_FR), e.fr);
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_CONS_L), e.rows[0]);
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_CONS_E), e.rows[1]);
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_CONS_G), e.rows[2]);
  EXPECT_EQ(int_info(model, PM_IINFO_NUM_CONS_N), e.rows[3]);
  EXPECT_EQ(int_info(model, 11067), e.densest_row);
  EXPECT_EQ(int_info(model, 11068), e.densest_col);
  EXPECT_NEAR(double_info(model, 11069), e.mean_row, 1e-12);
  EXPECT_NEAR(double_info(model, 11070), e.mean_col, 1e-12);
  const ModelStatsRecord* s = model->stats;
  EXPECT_EQ(s->singleton_rows, e.singleton_rows);
  EXPECT_EQ(s->eq_doubleton_rows, e.eq_doubleton_rows);
  EXPECT_EQ(s->singleton_cols, e.singleton_cols);
  EXPECT_EQ(s->free_doubleton_cols, e.free_doubleton_cols);
}

TEST_F(ModelTest, StatisticsMatchADirectCount) {
  const RandomLp lp = make_random_lp(pm_test::scaled(400), pm_test::scaled(900), 7u);
  ASSERT_EQ(load(model_, lp), 0);
  const Expected e = expected_counts(lp);
  ASSERT_GT(e.fr, 0);
  ASSERT_GT(e.rows[3], 0);
  expect_counts(model_, e);
  EXPECT_EQ(model_->stats->complete, 1);
  EXPECT_EQ(int_info(model_, PM_IINFO_NUM_CONT), lp.n);
  EXPECT_EQ(int_info(model_, PM_IINFO_NUM_BIN), 0);
}

TEST_F(ModelTest, StatisticsRecomputedAfterAChange) {
  RandomLp lp = make_random_lp(30, 60, 11u);
  ASSERT_EQ(load(model_, lp), 0);
  expect_counts(model_, expected_counts(lp));
  // Change the data in place as a modification call does, then mark it.
  for (int j = 0; j < lp.n; j += 2) {
    lp.lower[j] = lp.upper[j] = 1.0;
    model_->lower_bounds[j] = model_->upper_bounds[j] = 1.0;
  }
  lp.senses[0] = lp.senses[1] = 'E';
  model_->row_senses[0] = model_->row_senses[1] = 'E';
  pm::stats_mark_changed(model_);
  EXPECT_EQ(model_->stats->complete, 0);
  expect_counts(model_, expected_counts(lp));
}

TEST_F(ModelTest, EmptyModelHasNoDivisionByZero) {
  ASSERT_EQ(PMloadLPData(model_, 0, 0, 1, 0.0, nullptr, nullptr, nullptr, 0,
                         std::vector<int>{0}.data(), nullptr, nullptr, nullptr, nullptr,
                         nullptr),
            0);
  EXPECT_EQ(double_info(model_, 11069), 0.0);
  EXPECT_EQ(double_info(model_, 11070), 0.0);
  EXPECT_EQ(int_info(model_, 11067), 0);
}

TEST_F(ModelTest, BadRowTypeFailsTheBaseStatistics) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  model_->row_senses[1] = 'R';
  EXPECT_EQ(pm::PMI_LoadBaseStats(model_), PMERR_INVALID_CONSTRAINT_TYPE);
  model_->row_senses[1] = 'G';
}

TEST_F(ModelTest, IntegerAndSetCounts) {
  // Five columns: C, B, I in [0, 1] (a binary), I in [0, 5], C; one row
  // holds columns 0 and 1, the other 2 and 3.
  const std::vector<double> c(5, 1.0), b{1, 1}, lower(5, 0.0);
  const std::vector<double> upper{10, 1, 1, 5, 10};
  const std::vector<int> starts{0, 1, 2, 3, 4, 4}, rows{0, 0, 1, 1};
  const std::vector<double> values{1, 1, 1, 1};
  ASSERT_EQ(PMloadLPData(model_, 2, 5, 1, 0.0, c.data(), b.data(), "LL", 4, starts.data(),
                         nullptr, values.data(), rows.data(), lower.data(), upper.data()),
            0);
  ASSERT_EQ(PMloadVarType(model_, "CBIIC"), 0);
  EXPECT_EQ(int_info(model_, PM_IINFO_NUM_BIN), 2);
  EXPECT_EQ(int_info(model_, PM_IINFO_NUM_INT), 1);
  EXPECT_EQ(int_info(model_, PM_IINFO_NUM_CONT), 2);
  EXPECT_EQ(int_info(model_, 11008), 2);  // rows with binaries
  EXPECT_EQ(int_info(model_, 11007), 1);  // rows with general integers
  EXPECT_EQ(int_info(model_, 11006), 1);  // rows with continuous columns
  char label[64] = {};
  ASSERT_EQ(PMgetInfo(model_, 11242, label), 0);
  EXPECT_STREQ(label, "MILP");
  int type = 0;
  ASSERT_EQ(PMgetInfo(model_, 12952, &type), 0);
  EXPECT_EQ(type, 15);
}

TEST_F(ModelTest, SosMembersCountAsBinaries) {
  const std::vector<double> c(6, 1.0), lower(6, 0.0), upper(6, 10.0);
  const std::vector<int> starts(7, 0);
  ASSERT_EQ(PMloadLPData(model_, 0, 6, 1, 0.0, c.data(), nullptr, nullptr, 0, starts.data(),
                         nullptr, nullptr, nullptr, lower.data(), upper.data()),
            0);
  const char types[] = {2, 2};
  const std::vector<int> begins{0, 3, 6}, members{0, 1, 2, 3, 4, 5};
  ASSERT_EQ(PMloadSETSData(model_, 2, types, nullptr, begins.data(), members.data()), 0);
  EXPECT_EQ(int_info(model_, PM_IINFO_NUM_VARS_SOS2), 6);
  EXPECT_EQ(int_info(model_, 11003), 2);
  EXPECT_EQ(int_info(model_, 11004), 6);
  int bin = -1;
  ASSERT_EQ(PMgetVarTypeCount(model_, nullptr, &bin, nullptr), 0);
  EXPECT_EQ(bin, 6);
}

// Collects the lines a model logs.
void collect(pPMmodel, const char* line, void* data) {
  static_cast<std::string*>(data)->append(line);
}

TEST_F(ModelTest, BadScaleMeasureAndRangeReport) {
  std::string log;
  ASSERT_EQ(PMsetModelLogfunc(model_, collect, &log), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
  const std::vector<double> c{1, 1}, b{1}, lower{0, 0}, upper{PM_INFINITY, PM_INFINITY};
  const std::vector<int> starts{0, 1, 2}, rows{0, 0};
  const std::vector<double> values{1.0, 2e9};
  ASSERT_EQ(PMloadLPData(model_, 1, 2, 1, 0.0, c.data(), b.data(), "L", 2, starts.data(),
                         nullptr, values.data(), rows.data(), lower.data(), upper.data()),
            0);
  EXPECT_EQ(model_->stats->bad_scale & 1, 1);
  EXPECT_EQ(model_->stats->bad_scale, model_->stats->bad_scale_copy);
  EXPECT_NE(log.find("\nMatrix Coef. (A):"), std::string::npos);
  const auto line = log.find("\nMatrix Coef. (A):");
  EXPECT_NE(log.find("(badly scaled)", line), std::string::npos);
  EXPECT_NE(log.find("\nNumber of constraints:       1"), std::string::npos);
  // No finite nonzero upper bound: 1e30 both ways, ratio 1.
  EXPECT_EQ(model_->stats->upper_range[0], 1e30);
  EXPECT_EQ(model_->stats->upper_range[1], 1e30);
  EXPECT_NE(log.find("BadScale Pre-Measure: 1"), std::string::npos);
}

TEST_F(ModelTest, ChildModelLogsOnlyAboveLevelFive) {
  int error = 0;
  pPMmodel child = PMcreateModel(env_, &error);
  ASSERT_NE(child, nullptr);
  child->owner_model = model_;
  struct Case {
    int lp_level, pre_level, expected;
  };
  for (const Case& k : {Case{5, 1, 0}, Case{6, 1, 6}, Case{5, 2, 5}}) {
    ASSERT_EQ(PMsetModelIntParameter(child, PM_IPARAM_LP_PRINTLEVEL, k.lp_level), 0);
    ASSERT_EQ(PMsetModelIntParameter(child, PM_IPARAM_MIP_PREPRINTLEVEL, k.pre_level), 0);
    int level = 0;
    pm::PMI_get_base_printlevel(child, &level);
    EXPECT_EQ(level, k.expected) << k.lp_level << "/" << k.pre_level;
  }
  child->owner_model = nullptr;
  PMdeleteModel(&child);
}

TEST_F(ModelTest, PrintLevelSaveRestoreAndMaximum) {
  pm::PMI_sav_printlevel(model_, 0);  // all nine levels 0
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_IIS_PRINT_LEVEL, 3), 0);
  EXPECT_EQ(pm::PMI_max_printlevel(model_), 0);  // the IIS level is not consulted
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_PRINTLEVEL, 2), 0);
  EXPECT_EQ(pm::PMI_max_printlevel(model_), 1);
  pm::PMI_sav_printlevel(model_, INT_MIN);  // save only
  int value = 0;
  PMgetModelIntParameter(model_, PM_IPARAM_NLP_PRINTLEVEL, &value);
  EXPECT_EQ(value, 2);
  pm::PMI_sav_printlevel(model_, 0);
  PMgetModelIntParameter(model_, PM_IPARAM_NLP_PRINTLEVEL, &value);
  EXPECT_EQ(value, 0);
  pm::PMI_restore_printlevel(model_);
  PMgetModelIntParameter(model_, PM_IPARAM_NLP_PRINTLEVEL, &value);
  EXPECT_EQ(value, 2);
  PMgetModelIntParameter(model_, PM_IPARAM_IIS_PRINT_LEVEL, &value);
  EXPECT_EQ(value, 3);
}

TEST_F(ModelTest, TopRowsAndColumnsByKey) {
  const RandomLp lp = make_random_lp(20, 40, 3u);
  ASSERT_EQ(load(model_, lp), 0);
  std::vector<int> row_keys(20), col_keys(40);
  for (int i = 0; i < 20; ++i) row_keys[i] = (i * 7) % 20;  // a permutation of 0..19
  for (int j = 0; j < 40; ++j) col_keys[j] = (j * 11) % 40;
  std::vector<int> top_rows(3, -1), top_cols(3, -1);
  double total = 0, rows = 0, cols = 0;
  ASSERT_EQ(pm::PMI_GetRankData(model_, row_keys.data(), col_keys.data(), &total, &rows, &cols,
                                3, top_rows.data(), top_cols.data(), nullptr, 0),
            0);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(row_keys[top_rows[t]], 19 - t);
    EXPECT_EQ(col_keys[top_cols[t]], 39 - t);
  }
  std::vector<int> untouched(1, -7);
  ASSERT_EQ(pm::PMI_GetRankData(model_, row_keys.data(), col_keys.data(), &total, &rows, &cols,
                                0, untouched.data(), untouched.data(), "x", 0),
            0);
  EXPECT_EQ(untouched[0], -7);
}

}  // namespace

namespace {

TEST_F(ModelTest, InternalModelWriterNamesTheFileAfterTheModel) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(PMloadNameData(model_, "plant.v2", nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
            0);
  char dir_template[] = "/tmp/pemlo_stats_XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::filesystem::path dir = dir_template;
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const int rc = pm::PMI_WriteInternalModel(
      model_, lp.m, lp.n, 0.0, lp.c.data(), lp.b.data(), lp.senses.data(), 4, lp.starts.data(),
      nullptr, lp.values.data(), lp.rows.data(), lp.lower.data(), lp.upper.data());
  std::filesystem::current_path(here);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "plant_p.mps"));
  std::filesystem::remove_all(dir);
  int count = 0;
  ASSERT_EQ(PMgetEnvModelCount(env_, &count), 0);
  EXPECT_EQ(count, 1);  // the temporary model is gone
}

}  // namespace
