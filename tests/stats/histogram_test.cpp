// Histograms: bin-count rules, filling, weights, limits and the bar output.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "stats/histogram.h"
#include "pemlo.h"

namespace {

using Vec = std::vector<double>;

struct Result {
  int code = -1;
  int bins = 0;
  std::vector<int> counts;
  Vec freq, min, max, low, high;
};

Result histogram(const Vec& data, int bins, double lo = 0, double hi = 0, const Vec* weights = nullptr) {
  Result r;
  r.bins = bins;
  if (bins == 0) {
    // First call chooses the count only.
    r.code = PMgetHistogram(nullptr, static_cast<int>(data.size()), data.data(),
                            weights ? weights->data() : nullptr, lo, hi, &r.bins, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
    if (r.code != 0) return r;
  }
  const auto k = static_cast<std::size_t>(r.bins > 0 ? r.bins : 100);
  r.counts.assign(k, -7);
  r.freq.assign(k, -7);
  r.min.assign(k, -7);
  r.max.assign(k, -7);
  r.low.assign(k, -7);
  r.high.assign(k, -7);
  r.code = PMgetHistogram(nullptr, static_cast<int>(data.size()), data.data(),
                          weights ? weights->data() : nullptr, lo, hi, &r.bins, r.counts.data(),
                          r.freq.data(), r.min.data(), r.max.data(), r.low.data(), r.high.data());
  if (r.code == 0) {
    const auto used = static_cast<std::size_t>(r.bins);
    for (auto* v : {&r.freq, &r.min, &r.max, &r.low, &r.high}) v->resize(used);
    r.counts.resize(used);
  }
  return r;
}

TEST(Histogram, AutomaticBinCounts) {
  // Few distinct values: one bin per value.
  Result r = histogram({1, 2, 2, 3}, 0);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.counts, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(r.freq, (Vec{0.25, 0.5, 0.25}));

  r = histogram({5, 5, 5}, 0);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.counts, (std::vector<int>{3}));
  EXPECT_EQ(r.min[0], 5.0);
  EXPECT_EQ(r.max[0], 5.0);
  EXPECT_DOUBLE_EQ(r.low[0], 5 - 1e-13);

  Vec eleven(11);
  std::iota(eleven.begin(), eleven.end(), 0.0);
  r = histogram(eleven, 0);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.counts, std::vector<int>(11, 1));
  EXPECT_NEAR(r.high[0] - r.low[0], (10 + 2e-13) / 11, 1e-15);

  // 1000 distinct reals: the cube-root rule, floor(1.5 * 10 + 0.5) bins.
  Vec reals(1000);
  for (int i = 0; i < 1000; ++i) reals[static_cast<std::size_t>(i)] = std::sqrt(2.0) * i + 0.1 * std::sin(i);
  r = histogram(reals, 0);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.bins, 15);
  EXPECT_EQ(std::accumulate(r.counts.begin(), r.counts.end(), 0), 1000);

  // 100000 integers over 0..999: 70 bins of integer width 15, cut to 67.
  // (Only the automatic choice has the integer width: a second call with
  // the count 67 spreads the bins over the data's own range.)
  Vec many(100000);
  for (int i = 0; i < 100000; ++i) many[static_cast<std::size_t>(i)] = (i * 7919) % 1000;
  int bins = 0;
  std::vector<int> counts(100);
  Vec low(100), high(100);
  ASSERT_EQ(pm::pmi_whist(100000, many.data(), 8, pm::kWhistNoKey, nullptr, &bins, counts.data(),
                          nullptr, nullptr, nullptr, low.data(), high.data(), 0, 0),
            0);
  EXPECT_EQ(bins, 67);
  EXPECT_NEAR(high[0] - low[0], 15.0, 1e-12);
  EXPECT_NEAR(high[66], 1005 - 1e-13, 1e-9);
  EXPECT_EQ(counts[0], 1500);   // values 0..14, 100 each
  EXPECT_EQ(counts[66], 1000);  // values 990..999
}

TEST(Histogram, GivenCountsLimitsAndWeights) {
  // Counts checked against the bin formula computed here.
  const Vec data = {0.5, 1.5, 2.5, 2.6, 9.9, 10.0, 4.0, 7.25};
  Result r = histogram(data, 5, 0.0, 10.0);
  ASSERT_EQ(r.code, 0);
  std::vector<int> expected(5, 0);
  for (double x : data) ++expected[static_cast<std::size_t>(std::min(4.0, std::floor(5 * x / 10)))];
  EXPECT_EQ(r.counts, expected);
  EXPECT_EQ(r.counts[4], 2);  // 10.0 sits on the upper limit: the last bin
  for (int k = 0; k < 5; ++k) {
    EXPECT_DOUBLE_EQ(r.low[static_cast<std::size_t>(k)], 2.0 * k);
    EXPECT_DOUBLE_EQ(r.high[static_cast<std::size_t>(k)], 2.0 * k + 2.0);
  }
  // An empty bin keeps its start values.
  r = histogram({0.5, 9.5}, 4, 0.0, 10.0);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.counts[1], 0);
  EXPECT_EQ(r.min[1], 1e30);
  EXPECT_EQ(r.max[1], -1e30);

  // Weights become shares of their total.
  const Vec weights = {1, 1, 2, 4};
  r = histogram({1, 2, 3, 4}, 2, 1.0, 4.0, &weights);
  ASSERT_EQ(r.code, 0);
  // Bins [1, 2.5) and [2.5, 4]: weights 1 + 1 and 2 + 4 of 8.
  EXPECT_EQ(r.counts, (std::vector<int>{2, 2}));
  EXPECT_DOUBLE_EQ(r.freq[0], 0.25);
  EXPECT_DOUBLE_EQ(r.freq[1], 0.75);

  // -m: bins about m wide (m = 1 counts as 2).
  r = histogram({0.0, 3.0, 7.3}, -1);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.bins, 4);
  r = histogram({0.0, 3.0, 7.3}, -4);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.bins, 2);
}

TEST(Histogram, Errors) {
  const Vec weights = {1, -0.1};
  EXPECT_EQ(histogram({10.5, 1}, 3, 0.0, 10.0).code, PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(histogram({1, 2}, 3, 0.0, 10.0, &weights).code, PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(histogram({1, 2}, 3, 5.0, 1.0).code, PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(histogram({-1, 2}, 3, 0.0, 10.0).code, PMERR_ERROR_IN_INPUT);
  // A -m count wider than the data gives no bin: 2015.
  EXPECT_EQ(histogram({0.0, 0.2}, -5).code, PMERR_INTERNAL_ERROR);
  int bins = 0;
  const double one = 1;
  EXPECT_EQ(PMgetHistogram(nullptr, 1, nullptr, nullptr, 0, 0, &bins, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetHistogram(nullptr, 1, &one, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetHistogram(nullptr, 0, &one, nullptr, 0, 0, &bins, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
            PMERR_ERROR_IN_INPUT);

  // A first call with count 0 fills no array.
  int counts[3] = {-5, -5, -5};
  const double data[] = {1, 2, 2, 3};
  bins = 0;
  ASSERT_EQ(PMgetHistogram(nullptr, 4, data, nullptr, 0, 0, &bins, counts, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(bins, 3);
  EXPECT_EQ(counts[0], -5);
}

TEST(Histogram, IntegerDataThroughTheCore) {
  // Values 0, 1, 3: gap 1 over a width of 3 + 2e-13 gives K0 = 4 cells of
  // about 0.75, within one of the three distinct values: 4 bins.
  const int keys[] = {3, 0, 3, 1, 3};
  int bins = 0;
  int counts[4];
  ASSERT_EQ(pm::pmi_whist(5, keys, 4, 3, nullptr, &bins, counts, nullptr, nullptr, nullptr, nullptr,
                          nullptr, 0, 0),
            0);
  ASSERT_EQ(bins, 4);
  EXPECT_EQ(std::vector<int>(counts, counts + 4), (std::vector<int>{1, 1, 0, 3}));
}

TEST(Histogram, BarOutput) {
  std::string out;
  auto sink = [&](const char* line) { out += line; out += '|'; };
  const int counts[] = {1, 0, 3};
  const double freq[] = {0.25, 0.0, 0.75};
  const double mins[] = {1, 1e30, 3};
  const double maxs[] = {1, -1e30, 3};
  pm::histogram_print(sink, 4, 3, counts, freq, mins, maxs);
  EXPECT_EQ(out,
            "\nHistogram of scenario objectives\n\n|"
            "   Bin [          Low,         High]\n|"
            "000000 [            1,            1] : * (0.25)\n|"
            "000001 [            -,            -] :  (0)\n|"
            "000002 [            3,            3] : *** (0.75)\n|"
            "\n|");
  out.clear();
  pm::histogram_print(sink, 4, 1, counts, nullptr, nullptr, nullptr);
  EXPECT_EQ(out,
            "\nHistogram of scenario objectives\n\n|   Bin\n|"
            "000000 [           NA,           NA] * (0.25)\n|\n|");

  // Large values are scaled to at most 50 characters; a tiny share shows ".".
  out.clear();
  const int big[] = {200, 1};
  pm::histogram_display(sink, "Column nonzeros", nullptr, big, nullptr, nullptr, 2.0);
  EXPECT_EQ(out, "");
  const int two = 2;
  pm::histogram_display(sink, "Column nonzeros", &two, big, nullptr, nullptr, 2.5);
  const std::string stars(49, '*');
  EXPECT_EQ(out, "Column nonzeros (geomean:2.5)\n|000000 [           NA,           NA] " + stars +
                     " (200)|\n|000001 [           NA,           NA] . (1)|\n|");
}

}  // namespace
