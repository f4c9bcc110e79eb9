// Samplers: settings, tables, generation by every method, statistics and
// information items, evaluation dispatch, and the error rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/env.h"
#include "stats/sampler.h"
#include "pemlo.h"

namespace {

constexpr double kTwoPowMinus32 = 1.0 / 4294967296.0;

class SamplerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = -1;
    env_ = PMcreateEnv(&err, nullptr);
    ASSERT_NE(env_, nullptr);
    rg_ = PMcreateRG(env_, 6);
    ASSERT_NE(rg_, nullptr);
    PMsetRGSeed(rg_, 1031);
  }
  void TearDown() override {
    for (pPMsample& s : samplers_) PMsampDelete(&s);
    EXPECT_EQ(env_->sampler_list, nullptr);
    PMdisposeRG(&rg_);
    PMdeleteEnv(&env_);
  }

  pPMsample make(int type, std::vector<double> params = {}, bool with_rg = true) {
    int err = -1;
    pPMsample s = PMsampCreate(env_, type, &err);
    EXPECT_EQ(err, 0);
    for (std::size_t i = 0; i < params.size(); ++i)
      EXPECT_EQ(PMsampSetDistrParam(s, static_cast<int>(i), params[i]), 0);
    if (with_rg) EXPECT_EQ(PMsampSetRG(s, rg_), 0);
    samplers_.push_back(s);
    return s;
  }

  std::vector<double> points(pPMsample s) {
    int n = 0;
    double* p = nullptr;
    EXPECT_EQ(PMsampGetPointsPtr(s, &n, &p), 0);
    return std::vector<double>(p, p + n);
  }

  pPMenv env_ = nullptr;
  pPMrg rg_ = nullptr;
  std::vector<pPMsample> samplers_;
};

TEST_F(SamplerTest, LatinHypercubePutsOnePointInEachStratum) {
  pPMsample u = make(816, {0.0, 1.0});
  for (int method : {1, 7}) {
    ASSERT_EQ(PMsampGenerate(u, method, 4), 0);
    std::vector<double> x = points(u);
    ASSERT_EQ(x.size(), 4u);
    std::vector<int> quarter(4, 0);
    for (double v : x) ++quarter[static_cast<std::size_t>(std::floor(v * 4))];
    EXPECT_EQ(quarter, std::vector<int>(4, 1)) << method;
  }
  // 1000 strata: one point in each thousandth.
  ASSERT_EQ(PMsampGenerate(u, 1, 1000), 0);
  std::vector<double> x = points(u);
  std::vector<int> cells(1000, 0);
  for (double v : x) ++cells[static_cast<std::size_t>(std::floor(v * 1000))];
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 1), 1000);
}

TEST_F(SamplerTest, DrawsFollowTheGeneratorStream) {
  // A twin stream of the generator: the reference MT19937.
  pPMsample u = make(816, {0.0, 1.0});

  // Monte Carlo: point i is the inverse at the i-th draw.
  PMsetRGSeed(rg_, 77);
  std::mt19937 ref(77);
  ASSERT_EQ(PMsampGenerate(u, PM_MONTECARLO, 6), 0);
  for (double v : points(u)) EXPECT_NEAR(v, ref() * kTwoPowMinus32, 1e-15);

  // Antithetic with an odd count: pairs (u, 1 - u), then one fresh draw;
  // three draws in all.
  PMsetRGSeed(rg_, 77);
  ref.seed(77);
  ASSERT_EQ(PMsampGenerate(u, PM_ANTITHETIC, 5), 0);
  std::vector<double> x = points(u);
  for (int pair = 0; pair < 2; ++pair) {
    const double draw = ref() * kTwoPowMinus32;
    EXPECT_NEAR(x[static_cast<std::size_t>(2 * pair)], draw, 1e-15);
    EXPECT_NEAR(x[static_cast<std::size_t>(2 * pair + 1)], 1.0 - draw, 1e-15);
  }
  EXPECT_NEAR(x[4], ref() * kTwoPowMinus32, 1e-15);
  EXPECT_NEAR(PMgetDoubleRV(rg_), ref() * kTwoPowMinus32, 1e-15);

  // Latin hypercube with antithetic pairs, count 4: integer draws for the
  // permutation (the last swap has a one-value range and draws nothing),
  // then two uniform draws.
  PMsetRGSeed(rg_, 78);
  ref.seed(78);
  ASSERT_EQ(PMsampGenerate(u, PM_LATINSQUARE + PM_ANTITHETIC, 4), 0);
  int perm[4] = {1, 2, 3, 4};
  for (int i = 1; i < 4; ++i) {
    const double d = ref() * kTwoPowMinus32;
    const int j = i + static_cast<int>(std::trunc((4 - i + 1) * d));
    std::swap(perm[i - 1], perm[std::min(j, 4) - 1]);
  }
  x = points(u);
  for (int pair = 0; pair < 2; ++pair) {
    const double draw = ref() * kTwoPowMinus32;
    EXPECT_NEAR(x[static_cast<std::size_t>(2 * pair)], (perm[2 * pair] - 1 + draw) / 4.0, 1e-15);
    EXPECT_NEAR(x[static_cast<std::size_t>(2 * pair + 1)], (perm[2 * pair + 1] - 1 + 1.0 - draw) / 4.0, 1e-15);
  }

  // A fixed seed reproduces the sample, for every method.
  for (int method : {0, 1, 2, 3}) {
    PMsetRGSeed(rg_, 4242);
    ASSERT_EQ(PMsampGenerate(u, method, 50), 0);
    std::vector<double> first = points(u);
    PMsetRGSeed(rg_, 4242);
    ASSERT_EQ(PMsampGenerate(u, method, 50), 0);
    EXPECT_EQ(points(u), first) << method;
    int last = -9;
    ASSERT_EQ(PMsampGetInfo(u, PM_IINFO_SAMP_VARCONTROL_METHOD, &last), 0);
    EXPECT_EQ(last, method);
  }

  // count 0 generates nothing and sets the point count to 0.
  ASSERT_EQ(PMsampGenerate(u, 1, 0), 0);
  int n = -1;
  ASSERT_EQ(PMsampGetInfo(u, PM_IINFO_SAMP_SIZE, &n), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(SamplerTest, LoadedPointsAndStatistics) {
  pPMsample s = make(811, {0.0, 1.0});
  const double three[] = {1.0, 2.0, 6.0};
  ASSERT_EQ(PMsampLoadPoints(s, 3, three), 0);
  double mean = 0, sd = 0, median = 0, skew = 0, kurt = 0;
  int method = 0;
  ASSERT_EQ(PMsampGetInfo(s, PM_DINFO_SAMP_MEAN, &mean), 0);
  ASSERT_EQ(PMsampGetInfo(s, PM_DINFO_SAMP_STD, &sd), 0);
  ASSERT_EQ(PMsampGetInfo(s, PM_DINFO_SAMP_MEDIAN, &median), 0);
  ASSERT_EQ(PMsampGetInfo(s, PM_IINFO_SAMP_VARCONTROL_METHOD, &method), 0);
  EXPECT_DOUBLE_EQ(mean, 3.0);
  EXPECT_DOUBLE_EQ(sd, std::sqrt(7.0));
  EXPECT_DOUBLE_EQ(median, 2.0);
  EXPECT_EQ(method, -1);
  // Moment ratios with the n - 1 standard deviation: deviations -2, -1, 3.
  ASSERT_EQ(PMsampGetInfo(s, PM_DINFO_SAMP_SKEWNESS, &skew), 0);
  ASSERT_EQ(PMsampGetInfo(s, PM_DINFO_SAMP_KURTOSIS, &kurt), 0);
  EXPECT_NEAR(skew, (18.0 / 3.0) / std::pow(7.0, 1.5), 1e-14);
  EXPECT_NEAR(kurt, (98.0 / 3.0) / 49.0 - 3.0, 1e-14);

  // New points empty the cache; an even count takes the mean of the middle.
  const double four[] = {4.0, -1.0, 10.0, 2.0};
  ASSERT_EQ(PMsampLoadPoints(s, 4, four), 0);
  ASSERT_EQ(PMsampGetInfo(s, PM_DINFO_SAMP_MEDIAN, &median), 0);
  ASSERT_EQ(PMsampGetInfo(s, PM_DINFO_SAMP_MEAN, &mean), 0);
  EXPECT_DOUBLE_EQ(median, 3.0);
  EXPECT_DOUBLE_EQ(mean, 3.75);
  std::vector<double> copy(4);
  int n = 0;
  ASSERT_EQ(PMsampGetPoints(s, &n, copy.data()), 0);
  EXPECT_EQ(copy, std::vector<double>(four, four + 4));

  // One point: standard deviation 0.
  ASSERT_EQ(PMsampLoadPoints(s, 1, four), 0);
  ASSERT_EQ(PMsampGetInfo(s, PM_DINFO_SAMP_STD, &sd), 0);
  EXPECT_EQ(sd, 0.0);

  // Distribution median: the inverse at 0.5, also for a moved normal.
  pPMsample moved = make(811, {5.0, 2.0});
  double dist_median = 0;
  ASSERT_EQ(PMsampGetInfo(moved, PM_DINFO_DIST_MEDIAN, &dist_median), 0);
  EXPECT_NEAR(dist_median, 5.0, 1e-9);
  pPMsample table = make(703);
  EXPECT_EQ(PMsampGetInfo(table, PM_DINFO_DIST_MEDIAN, &dist_median), PMERR_INFO_NOT_AVAILABLE);
  // The values of a 702 table, each counted once.
  pPMsample valued = make(702);
  const double probs[] = {0.7, 0.1, 0.1, 0.1};
  const double vals[] = {9.0, 1.0, 4.0, 3.0};
  ASSERT_EQ(PMsampLoadDiscretePdfTable(valued, 4, probs, vals), 0);
  ASSERT_EQ(PMsampGetInfo(valued, PM_DINFO_DIST_MEDIAN, &dist_median), 0);
  EXPECT_DOUBLE_EQ(dist_median, 3.5);
}

TEST_F(SamplerTest, ErrorRows) {
  pPMsample no_rg = make(816, {0.0, 1.0}, false);
  pPMsample unseeded_host = make(816, {0.0, 1.0}, false);
  pPMrg unseeded = PMcreateRG(env_, 6);
  PMsampSetRG(unseeded_host, unseeded);
  pPMsample half_normal = make(811, {0.0});
  pPMsample composite = make(712);
  pPMsample arg = make(816, {0.0, 1.0});
  ASSERT_EQ(PMsampAddUserFuncArg(composite, arg), 0);
  PMsampSetRG(composite, rg_);
  pPMsample empty = make(811, {0.0, 1.0});
  pPMsample b1 = make(811, {0.0, 1.0});
  ASSERT_EQ(PMsampGenerate(b1, 0, 3), 0);
  pPMsample with_empty[] = {b1, empty};
  pPMsample c1 = make(811, {0.0, 1.0});
  pPMsample c2 = make(811, {0.0, 1.0});
  ASSERT_EQ(PMsampGenerate(c1, 0, 1), 0);
  ASSERT_EQ(PMsampGenerate(c2, 0, 1), 0);
  pPMsample one_point[] = {c1, c2};
  const int rows[] = {0, 1, 1};
  const int cols[] = {0, 0, 1};
  const double vals[] = {1.0, 0.5, 1.0};
  double value = 0;

  struct Row {
    const char* what;
    int code;
    int got;
  };
  const Row table[] = {
      {"parameter index 5", 2012, PMsampSetDistrParam(arg, 5, 1.0)},
      {"parameter index -1", 2012, PMsampGetDistrParam(arg, -1, &value)},
      {"no generator", 2352, PMsampGenerate(no_rg, 0, 10)},
      {"generator never seeded", 2366, PMsampGenerate(unseeded_host, 0, 10)},
      {"correlation without points", 2369,
       PMsampInduceCorrelation(with_empty, 2, PM_CORR_PEARSON, 3, rows, cols, vals)},
      {"fewer points than samplers", 2371,
       PMsampInduceCorrelation(one_point, 2, PM_CORR_PEARSON, 3, rows, cols, vals)},
      {"composite without user function", 2388, PMsampGenerate(composite, 0, 10)},
      {"required parameter not set", 2393, PMsampGenerate(half_normal, 0, 10)},
  };
  for (const Row& row : table) EXPECT_EQ(row.got, row.code) << row.what;

  // The failing generation has already recorded the requested count.
  int count = 0;
  ASSERT_EQ(PMsampGetInfo(no_rg, PM_IINFO_SAMP_SIZE, &count), 0);
  EXPECT_EQ(count, 0);  // stopped before anything changed
  ASSERT_EQ(PMsampGetInfo(half_normal, PM_IINFO_SAMP_SIZE, &count), 0);
  EXPECT_EQ(count, 10);
  EXPECT_EQ(PMsampGetInfo(empty, PM_DINFO_SAMP_MEAN, &value), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMsampGetInfo(empty, 13299, &value), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMsampGetPoints(empty, &count, nullptr), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMsampGetCIPoints(b1, &count, nullptr), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMsampGenerate(nullptr, 0, 1), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsampEvalDistr(arg, 4, &value, 0.5), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMsampEvalDistr(make(818), 1, &value, 0.5), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMsampEvalDistr(make(999), 1, &value, 0.5), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMsampEvalDistr(make(709), 1, &value, 0.5), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMsampEvalDistr(make(813, {1.5}), 1, &value, 0.5), PMERR_NOT_SUPPORTED);
  EXPECT_EQ(PMsampEvalDistr(make(712), 1, &value, 0.5), PMERR_USER_FUNCTION_NOT_SET);
  EXPECT_EQ(PMsampEvalDistr(make(703), 2, &value, 1.0), PMERR_NO_DISCRETE_PDF);
  EXPECT_EQ(PMsampLoadPoints(composite, 2, vals), PMERR_NOT_SUPPORTED);
  PMdisposeRG(&unseeded);
}

TEST_F(SamplerTest, PointersCreationAndDeletion) {
  pPMsample fresh = make(811);
  int n = -1;
  EXPECT_EQ(PMsampGetPointsPtr(fresh, &n, nullptr), 0);
  EXPECT_EQ(n, 0);
  double* p = nullptr;
  EXPECT_EQ(PMsampGetPointsPtr(fresh, &n, &p), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMsampGetCIPointsPtr(fresh, &n, &p), PMERR_INFO_NOT_AVAILABLE);

  // Parameters: index 3 of a fresh sampler raises the count to 4 only.
  ASSERT_EQ(PMsampSetDistrParam(fresh, 3, 2.5), 0);
  int set = 0;
  ASSERT_EQ(PMsampGetInfo(fresh, PM_IINFO_DIST_NARG, &set), 0);
  EXPECT_EQ(set, 4);
  for (int i = 0; i < 3; ++i) {
    double v = 0;
    ASSERT_EQ(PMsampGetDistrParam(fresh, i, &v), 0);
    EXPECT_EQ(v, 1e30);
  }

  // Deletion NULLs the caller's pointer; a second delete is a no-op; the
  // list keeps the other samplers in order.
  int err = 0;
  pPMsample a = PMsampCreate(env_, 816, &err);
  pPMsample b = PMsampCreate(env_, 816, &err);
  pPMsample c = PMsampCreate(env_, 816, &err);
  ASSERT_EQ(PMsampDelete(&b), 0);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(PMsampDelete(&b), 0);
  std::vector<pPMsample> listed;
  for (SamplerListNode* node = env_->sampler_list; node; node = node->next) listed.push_back(node->sampler);
  EXPECT_EQ(listed, (std::vector<pPMsample>{fresh, a, c}));
  ASSERT_EQ(PMsampDelete(&a), 0);
  ASSERT_EQ(PMsampDelete(&c), 0);
  EXPECT_EQ(PMsampDelete(nullptr), 0);

  // A sampler without an environment belongs to no list.
  pPMsample loose = PMsampCreate(nullptr, 816, &err);
  ASSERT_NE(loose, nullptr);
  ASSERT_EQ(PMsampDelete(&loose), 0);
  EXPECT_EQ(loose, nullptr);

  // Environment deletion helper: deletes what is left, head first.
  PMsampCreate(env_, 811, &err);
  PMsampCreate(env_, 812, &err);
  samplers_.clear();
  EXPECT_EQ(pm::pmi_delete_env_samplers(env_), 0);
  EXPECT_EQ(env_->sampler_list, nullptr);
}

TEST_F(SamplerTest, DiscreteTables) {
  pPMsample table = make(703);
  // Size 0 takes the default 5000 entries, read from the given arrays.
  std::vector<double> uniform(5000, 1.0 / 5000);
  ASSERT_EQ(PMsampLoadDiscretePdfTable(table, 0, uniform.data(), nullptr), 0);
  int n = 0;
  ASSERT_EQ(PMsampGetDiscretePdfTable(table, &n, nullptr, nullptr), 0);
  EXPECT_EQ(n, 5000);
  double dummy[1];
  EXPECT_EQ(PMsampGetDiscretePdfTable(table, nullptr, nullptr, dummy), PMERR_INFO_NOT_AVAILABLE);

  const double near_one[] = {0.2, 0.3, 0.4995};
  const double over[] = {0.2, 0.3, 0.502};
  const double vals[] = {10.0, 20.0, 30.0};
  EXPECT_EQ(PMsampLoadDiscretePdfTable(table, 3, near_one, nullptr), 0);
  EXPECT_EQ(PMsampLoadDiscretePdfTable(table, 3, over, vals), PMERR_BAD_STOC_CDF);
  std::vector<double> p(3), v(3);
  ASSERT_EQ(PMsampGetDiscretePdfTable(table, &n, p.data(), v.data()), 0);
  EXPECT_EQ(p, std::vector<double>(over, over + 3));
  EXPECT_EQ(v, std::vector<double>(vals, vals + 3));
  // A larger table without values: the three old values are not handed
  // out as a table of four.
  const double quarter[] = {0.25, 0.25, 0.25, 0.25};
  ASSERT_EQ(PMsampLoadDiscretePdfTable(table, 4, quarter, nullptr), 0);
  std::vector<double> v4(4);
  EXPECT_EQ(PMsampGetDiscretePdfTable(table, &n, nullptr, v4.data()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMsampLoadDiscretePdfTable(make(811), 3, near_one, nullptr), PMERR_BAD_DISTRIBUTION_TYPE);
  EXPECT_EQ(PMsampGetDiscretePdfTable(make(811), &n, nullptr, nullptr), PMERR_BAD_DISTRIBUTION_TYPE);

  // A 702 sampler draws table positions whose values are the table's.
  pPMsample valued = make(702);
  const double probs[] = {0.25, 0.5, 0.25};
  ASSERT_EQ(PMsampLoadDiscretePdfTable(valued, 3, probs, vals), 0);
  double r = 0;
  ASSERT_EQ(PMsampEvalDistr(valued, 3, &r, 0.3), 0);
  EXPECT_EQ(r, 1.0);
  ASSERT_EQ(PMsampEvalDistr(valued, 2, &r, 1.7), 0);
  EXPECT_DOUBLE_EQ(r, 0.75);
  ASSERT_EQ(PMsampEvalDistr(valued, 1, &r, 2.0), 0);
  EXPECT_DOUBLE_EQ(r, 0.25);
  ASSERT_EQ(PMsampGenerate(valued, 1, 400), 0);
  std::vector<double> x = points(valued);
  EXPECT_EQ(std::count(x.begin(), x.end(), 0.0), 100);
  EXPECT_EQ(std::count(x.begin(), x.end(), 1.0), 200);
  EXPECT_EQ(std::count(x.begin(), x.end(), 2.0), 100);
  EXPECT_EQ(valued->point_scale, 30.0);

  // A table loaded into a binomial sampler leaves its evaluation alone.
  pPMsample binomial = make(701, {10.0, 0.3});
  ASSERT_EQ(PMsampLoadDiscretePdfTable(binomial, 3, probs, nullptr), 0);
  ASSERT_EQ(PMsampEvalDistr(binomial, 1, &r, 2.0), 0);
  EXPECT_NEAR(r, 45.0 * 0.09 * std::pow(0.7, 8), 1e-12);
}

TEST_F(SamplerTest, EvaluationDispatch) {
  pPMsample binomial = make(701, {10.0, 0.3});
  auto pmf = [](int k) {
    double c = 1;
    for (int i = 0; i < k; ++i) c = c * (10 - i) / (i + 1);
    return c * std::pow(0.3, k) * std::pow(0.7, 10 - k);
  };
  double plain = 0, li = 0;
  ASSERT_EQ(PMsampEvalDistr(binomial, 1, &plain, 2.5), 0);
  EXPECT_NEAR(plain, pmf(2), 1e-12);
  ASSERT_EQ(PMsampEvalDistrLI(binomial, 1, &li, 2.5), 0);
  EXPECT_GT(li, std::min(pmf(2), pmf(3)));
  EXPECT_LT(li, std::max(pmf(2), pmf(3)));
  EXPECT_EQ(PMsampEvalDistr(binomial, 4, &plain, 2.0), PMERR_NOT_SUPPORTED);

  // Continuous: the normal's three functions and the Weibull's derivative.
  pPMsample normal = make(811, {1.0, 2.0});
  double v = 0;
  ASSERT_EQ(PMsampEvalDistr(normal, 1, &v, 1.0), 0);
  EXPECT_NEAR(v, 1.0 / (2.0 * std::sqrt(2.0 * M_PI)), 1e-12);
  ASSERT_EQ(PMsampEvalDistr(normal, 2, &v, 3.0), 0);
  EXPECT_NEAR(v, 0.5 * std::erfc(-1.0 / std::sqrt(2.0)), 1e-12);
  EXPECT_EQ(PMsampEvalDistr(normal, 4, &v, 3.0), PMERR_NOT_SUPPORTED);
  pPMsample laplace = make(808, {0.0, 1.0});
  ASSERT_EQ(PMsampEvalDistr(laplace, 4, &v, 1.0), 0);
  EXPECT_NEAR(v, -0.5 * std::exp(-1.0), 1e-12);
  // Interpolating evaluation of the stable Paretian law (alpha 2 is the
  // normal with variance 2).
  pPMsample stable = make(813, {2.0});
  ASSERT_EQ(PMsampEvalDistrLI(stable, 2, &v, 0.0), 0);
  EXPECT_NEAR(v, 0.5, 1e-9);

  // User-defined: the function gets the kind and the single argument.
  pPMsample user = make(712);
  auto fn = [](pPMsample, int kind, const double* args, int nargs, double* result, void* data) {
    *static_cast<int*>(data) += 1;
    *result = kind * 100 + args[0] + nargs;
    return 0;
  };
  int calls = 0;
  ASSERT_EQ(PMsampSetUserDistr(user, fn, &calls), 0);
  ASSERT_EQ(PMsampEvalDistr(user, 3, &v, 0.25), 0);
  EXPECT_EQ(v, 301.25);
  EXPECT_EQ(PMsampSetUserDistr(user, nullptr, nullptr), PMERR_NULL_POINTER);
  const double args[] = {4.0, 5.0};
  ASSERT_EQ(PMsampEvalUserDistr(user, 0, args, 2, &v), 0);
  EXPECT_EQ(v, 6.0);
  EXPECT_EQ(calls, 2);
}

TEST_F(SamplerTest, DebugDump) {
  pPMsample a = make(811, {0, 1});
  pPMsample b = make(811, {0, 1});
  const double pa[] = {1, 2};
  const double pb[] = {3, 4.5};
  ASSERT_EQ(PMsampLoadPoints(a, 2, pa), 0);
  ASSERT_EQ(PMsampLoadPoints(b, 2, pb), 0);
  pPMsample set[] = {a, b};
  testing::internal::CaptureStdout();
  pm::PMI_dump_samp(set, 2, "points");
  pm::PMI_dump_samp(nullptr, 2, "nothing");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "points\nx[]:\n       1.000000        3.000000 \n       2.000000        4.500000 \n"
            "xc[]:\n\n");
}

TEST_F(SamplerTest, CompositeSamplerCombinesItsArguments) {
  pPMsample a = make(816, {0.0, 1.0}, false);
  pPMsample b = make(816, {10.0, 20.0}, false);
  pPMsample sum = make(712);
  auto add = [](pPMsample, int kind, const double* args, int nargs, double* result, void*) {
    if (kind != 0) return 2029;
    *result = 0;
    for (int i = 0; i < nargs; ++i) *result += args[i];
    return 0;
  };
  ASSERT_EQ(PMsampSetUserDistr(sum, add, nullptr), 0);
  ASSERT_EQ(PMsampAddUserFuncArg(sum, a), 0);
  ASSERT_EQ(PMsampAddUserFuncArg(sum, b), 0);
  EXPECT_EQ(PMsampAddUserFuncArg(sum, a), PMERR_SAMPLE_ALREADY_SOURCE);
  EXPECT_EQ(sum->arg_count, 2);
  ASSERT_EQ(PMsampGenerate(sum, 1, 25), 0);
  std::vector<double> xa = points(a), xb = points(b), xs = points(sum);
  ASSERT_EQ(xs.size(), 25u);
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_DOUBLE_EQ(xs[i], xa[i] + xb[i]);
  EXPECT_EQ(a->rg, rg_);
  double v = 0;
  EXPECT_EQ(PMsampEvalDistr(sum, 1, &v, 1.0), PMERR_SAMPLE_BAD_CALL);
}

}  // namespace
