// Sample correlation matrices and correlation induction, checked against
// textbook formulas computed independently here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "core/env.h"
#include "core/containers/lmat.h"
#include "core/sort/sort.h"
#include "sparse/sparse_factor.h"
#include "stats/correlation.h"
#include "stats/sampler.h"
#include "pemlo.h"

namespace {

using Vec = std::vector<double>;

double pearson_ref(const Vec& x, const Vec& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (std::size_t i = 0; i < x.size(); ++i) mx += x[i] / n, my += y[i] / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return sxy / std::sqrt(sxx * syy);
}

// Mid-ranks from 0: the values below, plus half the other equal values.
Vec midranks(const Vec& x) {
  Vec r(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    double below = 0, equal = 0;
    for (double v : x) below += v < x[i], equal += v == x[i];
    r[i] = below + (equal - 1) / 2;
  }
  return r;
}

// Kendall's tau-b from concordant and discordant pairs and tie groups.
double kendall_ref(const Vec& x, const Vec& y) {
  const std::size_t n = x.size();
  double concordant = 0, discordant = 0;
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = 0; b < a; ++b) {
      const double s = (x[a] - x[b]) * (y[a] - y[b]);
      concordant += s > 0;
      discordant += s < 0;
    }
  auto tied_pairs = [](const Vec& v) {
    std::map<double, double> groups;
    for (double e : v) groups[e] += 1;
    double t = 0;
    for (auto& [value, count] : groups) t += count * (count - 1) / 2;
    return t;
  };
  const double n0 = n * (n - 1) / 2.0;
  return (concordant - discordant) / std::sqrt((n0 - tied_pairs(x)) * (n0 - tied_pairs(y)));
}

class CorrelationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = -1;
    env_ = PMcreateEnv(&err, nullptr);
    ASSERT_NE(env_, nullptr);
    rg_ = PMcreateRG(env_, 6);
    PMsetRGSeed(rg_, 20261217);
  }
  void TearDown() override {
    for (pPMsample& s : samplers_) PMsampDelete(&s);
    EXPECT_EQ(env_->sampler_list, nullptr);
    PMdisposeRG(&rg_);
    PMdeleteEnv(&env_);
  }
  pPMsample loaded(const Vec& x) {
    int err = 0;
    pPMsample s = PMsampCreate(env_, 811, &err);
    PMsampSetDistrParam(s, 0, 0.0);
    PMsampSetDistrParam(s, 1, 1.0);
    PMsampSetRG(s, rg_);
    if (!x.empty()) EXPECT_EQ(PMsampLoadPoints(s, static_cast<int>(x.size()), x.data()), 0);
    samplers_.push_back(s);
    return s;
  }
  pPMsample generated(int type, Vec params, int n, int method = 1) {
    int err = 0;
    pPMsample s = PMsampCreate(env_, type, &err);
    for (std::size_t i = 0; i < params.size(); ++i) PMsampSetDistrParam(s, static_cast<int>(i), params[i]);
    PMsampSetRG(s, rg_);
    EXPECT_EQ(PMsampGenerate(s, method, n), 0);
    samplers_.push_back(s);
    return s;
  }
  static Vec pts(pPMsample s, bool induced = false) {
    return induced ? s->ci_points : Vec(s->points.begin(), s->points.begin() + s->point_count);
  }
  // Full matrix from the triplets of PMsampGetCorrelationMatrix.
  static std::vector<Vec> matrix(pPMsample* set, int k, int flag, int type, int* count = nullptr) {
    int nnz = 0;
    EXPECT_EQ(PMsampGetCorrelationMatrix(set, k, flag, type, &nnz, nullptr, nullptr, nullptr), 0);
    std::vector<int> r(static_cast<std::size_t>(nnz)), c(r.size());
    Vec v(r.size());
    EXPECT_EQ(PMsampGetCorrelationMatrix(set, k, flag, type, nullptr, r.data(), c.data(), v.data()), 0);
    std::vector<Vec> m(static_cast<std::size_t>(k), Vec(static_cast<std::size_t>(k), 0.0));
    for (int t = 0; t < nnz; ++t) {
      EXPECT_GE(r[static_cast<std::size_t>(t)], c[static_cast<std::size_t>(t)]);
      m[static_cast<std::size_t>(r[static_cast<std::size_t>(t)])][static_cast<std::size_t>(c[static_cast<std::size_t>(t)])] = v[static_cast<std::size_t>(t)];
      m[static_cast<std::size_t>(c[static_cast<std::size_t>(t)])][static_cast<std::size_t>(r[static_cast<std::size_t>(t)])] = v[static_cast<std::size_t>(t)];
    }
    if (count) *count = nnz;
    return m;
  }

  pPMenv env_ = nullptr;
  pPMrg rg_ = nullptr;
  std::vector<pPMsample> samplers_;
};

TEST_F(CorrelationTest, MatricesAgreeWithTextbookFormulas) {
  // Columns with ties, a nonlinear increasing relation and noise.
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> small(0, 6);
  Vec a(60), b(60), c(60);
  for (int i = 0; i < 60; ++i) {
    a[static_cast<std::size_t>(i)] = small(gen);
    b[static_cast<std::size_t>(i)] = std::exp(a[static_cast<std::size_t>(i)] / 2.0) + small(gen);
    c[static_cast<std::size_t>(i)] = small(gen) - 0.5 * a[static_cast<std::size_t>(i)];
  }
  pPMsample set[] = {loaded(a), loaded(b), loaded(c)};
  const std::vector<Vec> cols = {a, b, c};
  const std::vector<Vec> ranks = {midranks(a), midranks(b), midranks(c)};
  const auto pearson = matrix(set, 3, 0, PM_CORR_PEARSON);
  const auto kendall = matrix(set, 3, 0, PM_CORR_KENDALL);
  const auto spearman = matrix(set, 3, 0, PM_CORR_SPEARMAN);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pearson[i][i], 1.0);
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NEAR(pearson[i][j], pearson_ref(cols[i], cols[j]), 1e-13);
      EXPECT_NEAR(kendall[i][j], kendall_ref(cols[i], cols[j]), 1e-13);
      EXPECT_NEAR(spearman[i][j], pearson_ref(ranks[i], ranks[j]), 1e-13);
    }
  }
  // The mid-ranks of the library's ranking.
  EXPECT_EQ(midranks({5, 1, 5, 3}), (Vec{2.5, 0, 2.5, 1}));
  double r[4];
  const double v[] = {5, 1, 5, 3};
  ASSERT_EQ(pm::XSP_getRank_DD(v, 4, r), 0);
  EXPECT_EQ(Vec(r, r + 4), (Vec{2.5, 0, 2.5, 1}));
}

TEST_F(CorrelationTest, SpecialSetsAndStorageKinds) {
  // One sampler: the single triplet (0, 0, 1).
  pPMsample one[] = {loaded({1, 2, 3})};
  int nnz = 0, row = -1, col = -1;
  double value = 0;
  ASSERT_EQ(PMsampGetCorrelationMatrix(one, 1, 0, 0, &nnz, &row, &col, &value), 0);
  EXPECT_EQ(nnz, 1);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  EXPECT_EQ(value, 1.0);

  // A constant sampler: Kendall and Spearman leave its entries out,
  // Pearson gives zero (its deviations divided by 1).
  pPMsample with_constant[] = {loaded({1, 2, 3, 4}), loaded({7, 7, 7, 7}), loaded({2, 4, 6, 9})};
  for (int type : {PM_CORR_KENDALL, PM_CORR_SPEARMAN}) {
    int count = 0;
    auto m = matrix(with_constant, 3, 0, type, &count);
    EXPECT_EQ(count, 4) << type;  // three diagonal entries and the (2, 0) pair
    EXPECT_NEAR(m[2][0], 1.0, 1e-14);
  }
  auto p = matrix(with_constant, 3, 0, PM_CORR_PEARSON);
  EXPECT_NEAR(p[1][0], 0.0, 1e-15);

  // One point per sample: every off-diagonal value is undefined or zero.
  pPMsample single[] = {loaded({1}), loaded({2})};
  for (int type : {0, 1, 2}) {
    int count = 0;
    matrix(single, 2, 0, type, &count);
    EXPECT_EQ(count, 2) << type;
  }

  // The dense and packed kinds hold the same values as the sparse one.
  pPMsample three[] = {loaded({1, 5, 2, 8}), loaded({3, 1, 4, 1}), loaded({2, 7, 1, 8})};
  lmat* sparse = nullptr;
  lmat* full = nullptr;
  lmat* packed = nullptr;
  ASSERT_EQ(pm::PMI_loadSampleCorr2Mat(three, 3, 0, &sparse, 0), 0);
  ASSERT_EQ(pm::PMI_loadSampleCorr2Mat(three, 3, 0, &full, -1), 0);
  ASSERT_EQ(pm::PMI_loadSampleCorr2Mat(three, 3, 0, &packed, -2), 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(pm::corr_matrix_entry(full, i, j), pm::corr_matrix_entry(sparse, i, j));
      EXPECT_EQ(pm::corr_matrix_entry(packed, i, j), pm::corr_matrix_entry(sparse, i, j));
    }
  EXPECT_NEAR(pm::corr_matrix_entry(full, 2, 0), pearson_ref({1, 5, 2, 8}, {2, 7, 1, 8}), 1e-14);
  pm::lmat_destroy(&sparse);
  pm::lmat_destroy(&full);
  pm::lmat_destroy(&packed);

  // Target triplets: sparse storage stops at a triplet out of column order.
  const int rows[] = {0, 2, 1, 2, 1};
  const int cols[] = {0, 0, 1, 2, 0};
  const double vals[] = {1, 0.3, 1, 1, 0.5};
  lmat* t = nullptr;
  ASSERT_EQ(pm::PMI_loadTargetCorr2Mat(3, vals, rows, cols, 5, &t, 0), 0);
  EXPECT_EQ(t->adjlist[3], 4);
  EXPECT_EQ(pm::corr_matrix_entry(t, 1, 0), 0.0);
  EXPECT_EQ(pm::corr_matrix_entry(t, 0, 2), 0.3);
  pm::lmat_destroy(&t);
  ASSERT_EQ(pm::PMI_loadTargetCorr2Mat(3, vals, rows, cols, 5, &t, -1), 0);
  EXPECT_EQ(pm::corr_matrix_entry(t, 0, 1), 0.5);
  EXPECT_EQ(pm::corr_matrix_entry(t, 2, 2), 1.0);
  pm::lmat_destroy(&t);

  // Difference norms over full symmetric matrices.
  lmat* a = pm::lmat_make(2, 2, -1);
  lmat* b = pm::lmat_make(2, 2, -2);
  a->vals[0] = 1, a->vals[1] = 0.5, a->vals[2] = 0.5, a->vals[3] = 1;
  b->vals[0] = 1, b->vals[1] = -0.25, b->vals[2] = 0.5;
  double colsum = 0, rootsum = 0, maxabs = 0;
  pm::corr_diff_norms(a, b, 2, &colsum, &rootsum, &maxabs);
  EXPECT_DOUBLE_EQ(colsum, 1.25);
  EXPECT_DOUBLE_EQ(rootsum, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(maxabs, 0.75);
  pm::lmat_destroy(&a);
  pm::lmat_destroy(&b);
}

TEST_F(CorrelationTest, ErrorCodes) {
  pPMsample a = loaded({1, 2, 3});
  pPMsample b = loaded({1, 2});
  pPMsample none = loaded({});
  pPMsample ab[] = {a, b};
  pPMsample a_none[] = {a, none};
  pPMsample aa[] = {a, a};
  int nnz = 0;
  struct Row {
    const char* what;
    int code, got;
  };
  const Row rows[] = {
      {"NULL set", 2010, PMsampGetCorrelationMatrix(nullptr, 2, 0, 0, &nnz, nullptr, nullptr, nullptr)},
      {"count 0", 2024, PMsampGetCorrelationMatrix(aa, 0, 0, 0, &nnz, nullptr, nullptr, nullptr)},
      {"flag 2", 2024, PMsampGetCorrelationMatrix(aa, 2, 2, 0, &nnz, nullptr, nullptr, nullptr)},
      {"type -1", 2024, PMsampGetCorrelationMatrix(aa, 2, 0, -1, &nnz, nullptr, nullptr, nullptr)},
      {"type 3", 2024, PMsampGetCorrelationMatrix(aa, 2, 0, 3, &nnz, nullptr, nullptr, nullptr)},
      {"different sizes", 2358, PMsampGetCorrelationMatrix(ab, 2, 0, 1, &nnz, nullptr, nullptr, nullptr)},
      {"no points", 2369, PMsampGetCorrelationMatrix(a_none, 2, 0, 2, &nnz, nullptr, nullptr, nullptr)},
      {"not induced", 2379, PMsampGetCorrelationMatrix(aa, 2, 1, 0, &nnz, nullptr, nullptr, nullptr)},
  };
  for (const Row& row : rows) EXPECT_EQ(row.got, row.code) << row.what;
  EXPECT_EQ(PMsampGetCorrDiff(nullptr, ab, 2, 13306, nullptr, nullptr, nullptr), PMERR_NULL_POINTER);
}

TEST_F(CorrelationTest, PearsonInductionReachesTargetKeepingValues) {
  pPMsample x = generated(811, {0.0, 1.0}, 1000);
  pPMsample y = generated(811, {0.0, 1.0}, 1000);
  pPMsample set[] = {x, y};
  const Vec before_x = pts(x), before_y = pts(y);
  const int rows[] = {0, 1, 1};
  const int cols[] = {0, 1, 0};
  const double vals[] = {1.0, 1.0, 0.9};
  ASSERT_EQ(PMsampInduceCorrelation(set, 2, PM_CORR_PEARSON, 3, rows, cols, vals), 0);
  EXPECT_NEAR(pearson_ref(pts(x, true), pts(y, true)), 0.9, 0.02);
  // Each sampler keeps its values: the induced points are a permutation.
  for (auto [s, before] : {std::pair{x, before_x}, std::pair{y, before_y}}) {
    Vec induced = pts(s, true), sorted = before;
    EXPECT_EQ(pts(s), before);
    std::sort(induced.begin(), induced.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(induced, sorted);
  }
  auto m = matrix(set, 2, 1, PM_CORR_PEARSON);
  EXPECT_NEAR(m[1][0], 0.9, 0.02);
  int n = 0;
  Vec copy(1000);
  ASSERT_EQ(PMsampGetCIPoints(x, &n, copy.data()), 0);
  EXPECT_EQ(copy, pts(x, true));

  // The identity target leaves independent samples near uncorrelated.
  const double identity[] = {1.0, 1.0, 0.0};
  ASSERT_EQ(PMsampInduceCorrelation(set, 2, PM_CORR_PEARSON, 3, rows, cols, identity), 0);
  EXPECT_NEAR(pearson_ref(pts(x, true), pts(y, true)), 0.0, 0.05);

  // A single sampler with target 1: the induced points are the points.
  pPMsample alone[] = {x};
  const int zero[] = {0};
  const double unit[] = {1.0};
  ASSERT_EQ(PMsampInduceCorrelation(alone, 1, PM_CORR_PEARSON, 1, zero, zero, unit), 0);
  EXPECT_EQ(pts(x, true), before_x);
}

TEST_F(CorrelationTest, ScalingDecidesTheMixingOfUnequalRanges) {
  pPMsample narrow = generated(816, {0.0, 1.0}, 500);
  pPMsample wide = generated(816, {0.0, 100.0}, 500);
  pPMsample set[] = {narrow, wide};
  const int rows[] = {0, 1, 1};
  const int cols[] = {0, 1, 0};
  const double vals[] = {1.0, 1.0, 0.9};
  ASSERT_EQ(PMsampInduceCorrelation(set, 2, PM_CORR_PEARSON, 3, rows, cols, vals), 0);
  EXPECT_LT(pearson_ref(pts(narrow, true), pts(wide, true)), 0.1);
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_SCALE, 1), 0);
  // Scaled by 1 + the largest value (2 and 101), the two columns mix on
  // comparable terms.
  ASSERT_EQ(PMsampInduceCorrelation(set, 2, PM_CORR_PEARSON, 3, rows, cols, vals), 0);
  EXPECT_GT(pearson_ref(pts(narrow, true), pts(wide, true)), 0.6);
}

TEST_F(CorrelationTest, InfeasibleTargetIsRepairedOrRefused) {
  // Pairwise 0.9, 0.9 and -0.9 is not positive semidefinite.
  pPMsample set[] = {generated(811, {0, 1}, 300), generated(811, {0, 1}, 300),
                     generated(811, {0, 1}, 300)};
  const int rows[] = {0, 1, 2, 1, 2, 2};
  const int cols[] = {0, 1, 2, 0, 0, 1};
  const double vals[] = {1, 1, 1, 0.9, 0.9, -0.9};
  ASSERT_EQ(PMsampInduceCorrelation(set, 3, PM_CORR_PEARSON, 6, rows, cols, vals), 0);
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_NCM_METHOD, 0), 0);
  EXPECT_EQ(PMsampInduceCorrelation(set, 3, PM_CORR_PEARSON, 6, rows, cols, vals), PMERR_NOT_CONVEX);
  // Sparse storage takes the same path.
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_NCM_METHOD, 5), 0);
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_NCM_DSTORAGE, 0), 0);
  EXPECT_EQ(PMsampInduceCorrelation(set, 3, PM_CORR_PEARSON, 6, rows, cols, vals), 0);

  // The repaired matrix: off-diagonal near 0.5 in magnitude, diagonal
  // 1 + 2 delta, positive semidefinite.
  lmat* target = nullptr;
  ASSERT_EQ(pm::PMI_loadTargetCorr2Mat(3, vals, rows, cols, 6, &target, -1), 0);
  SparseFactor f;
  lmat* repaired = nullptr;
  ASSERT_EQ(pm::PMI_solve_ncm_altp(env_, &f, target, &repaired), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(pm::corr_matrix_entry(repaired, i, i), 1 + 2e-6, 1e-12);
    for (int j = 0; j < i; ++j) EXPECT_NEAR(std::fabs(pm::corr_matrix_entry(repaired, i, j)), 0.5, 0.02);
  }
  // With no iterations only delta joins the diagonal, and the factorization
  // of the still indefinite matrix fails.
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_NCM_ITERLIM, 0), 0);
  lmat* shifted = nullptr;
  EXPECT_EQ(pm::PMI_solve_ncm_altp(env_, &f, target, &shifted), PMERR_NOT_CONVEX);
  pm::lmat_destroy(&target);
  pm::lmat_destroy(&repaired);
  pm::SparseFactor_Delete(&f);
}

TEST_F(CorrelationTest, InductionErrors) {
  std::vector<pPMsample> thirty;
  for (int i = 0; i < 30; ++i) thirty.push_back(generated(811, {0, 1}, 20));
  const int rows[] = {0, 1, 1};
  const int cols[] = {0, 1, 0};
  const double vals[] = {1.0, 1.0, 0.5};
  EXPECT_EQ(PMsampInduceCorrelation(thirty.data(), 30, 0, 3, rows, cols, vals), PMERR_SAMPLE_TOO_SMALL);
  pPMsample uneven[] = {generated(811, {0, 1}, 100), generated(811, {0, 1}, 101)};
  EXPECT_EQ(PMsampInduceCorrelation(uneven, 2, 0, 3, rows, cols, vals), PMERR_ERROR_IN_INPUT);
  pPMsample pair[] = {generated(811, {0, 1}, 50), generated(811, {0, 1}, 50)};
  EXPECT_EQ(PMsampInduceCorrelation(pair, 2, 3, 3, rows, cols, vals), PMERR_BAD_CORRELATION_TYPE);
  EXPECT_EQ(PMsampInduceCorrelation(nullptr, 2, 0, 3, rows, cols, vals), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsampInduceCorrelation(pair, 0, 0, 3, rows, cols, vals), PMERR_ERROR_IN_INPUT);
  const int outside[] = {0, 1, 2};
  EXPECT_EQ(PMsampInduceCorrelation(pair, 2, 0, 3, outside, cols, vals), PMERR_INDEX_OUT_OF_RANGE);
  // Kendall with no triplets: 2010, and the points are as they were.
  const Vec before = pts(pair[0]);
  EXPECT_EQ(PMsampInduceCorrelation(pair, 2, PM_CORR_KENDALL, 0, rows, cols, vals), PMERR_NULL_POINTER);
  EXPECT_EQ(pts(pair[0]), before);
  EXPECT_EQ(env_->sampler_list->sampler, thirty[0]);
}

TEST_F(CorrelationTest, TableSamplersKeepTheirIndices) {
  int err = 0;
  pPMsample table = PMsampCreate(env_, 702, &err);
  samplers_.push_back(table);
  const double probs[] = {0.1, 0.2, 0.3, 0.4};
  const double values[] = {40.0, 10.0, 30.0, 20.0};
  ASSERT_EQ(PMsampLoadDiscretePdfTable(table, 4, probs, values), 0);
  PMsampSetRG(table, rg_);
  ASSERT_EQ(PMsampGenerate(table, 1, 400), 0);
  pPMsample normal = generated(811, {0, 1}, 400);
  pPMsample set[] = {table, normal};
  const int rows[] = {0, 1, 1};
  const int cols[] = {0, 1, 0};
  const double vals[] = {1.0, 1.0, 0.8};
  ASSERT_EQ(PMsampInduceCorrelation(set, 2, PM_CORR_PEARSON, 3, rows, cols, vals), 0);
  // The induced points are table indices, a permutation of the drawn ones,
  // and the table values follow the normal sampler upward.
  Vec induced = pts(table, true), drawn = pts(table);
  std::sort(induced.begin(), induced.end());
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(induced, drawn);
  Vec mapped;
  for (double p : pts(table, true)) mapped.push_back(values[static_cast<int>(p)]);
  EXPECT_GT(pearson_ref(mapped, pts(normal, true)), 0.6);
  // Kendall and Spearman targets do not take table samplers.
  EXPECT_EQ(PMsampInduceCorrelation(set, 2, PM_CORR_SPEARMAN, 3, rows, cols, vals),
            PMERR_NOT_SUPPORTED);
}

TEST_F(CorrelationTest, RankTargetsConvertThroughNormalScores) {
  pPMsample x = generated(804, {1.0}, 2000);
  pPMsample y = generated(816, {-3.0, 3.0}, 2000);
  pPMsample set[] = {x, y};
  const Vec before_x = pts(x), before_y = pts(y);
  const int rows[] = {0, 1, 1};
  const int cols[] = {0, 1, 0};
  // Kendall 0.5 becomes the normal Pearson sin(pi/4); Spearman 0.6 becomes
  // 2 sin(pi/10).
  const double kendall[] = {1.0, 1.0, 0.5};
  ASSERT_EQ(PMsampInduceCorrelation(set, 2, PM_CORR_KENDALL, 3, rows, cols, kendall), 0);
  EXPECT_NEAR(kendall_ref(pts(x, true), pts(y, true)), 0.5, 0.03);
  EXPECT_EQ(pts(x), before_x);
  EXPECT_EQ(pts(y), before_y);
  Vec sorted_induced = pts(y, true), sorted_before = before_y;
  std::sort(sorted_induced.begin(), sorted_induced.end());
  std::sort(sorted_before.begin(), sorted_before.end());
  EXPECT_EQ(sorted_induced, sorted_before);

  const double spearman[] = {1.0, 1.0, 0.6};
  ASSERT_EQ(PMsampInduceCorrelation(set, 2, PM_CORR_SPEARMAN, 3, rows, cols, spearman), 0);
  EXPECT_NEAR(pearson_ref(midranks(pts(x, true)), midranks(pts(y, true))), 0.6, 0.03);
  EXPECT_EQ(pts(x), before_x);
  // The temporary normal sampler is gone from the environment's list.
  int listed = 0;
  for (SamplerListNode* node = env_->sampler_list; node; node = node->next) ++listed;
  EXPECT_EQ(listed, 2);
}

}  // namespace
