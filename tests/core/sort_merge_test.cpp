// Merges without duplicates, stable bucket sorts, order tests and the
// fixed-width number format, checked against the standard library.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/sort/sort.h"
#include "pemlo.h"

namespace {

std::vector<int> sorted_random(int n, int range, std::mt19937& rng) {
  std::uniform_int_distribution<int> d(0, range - 1);
  std::vector<int> v(n);
  for (int& x : v) x = d(rng);
  std::sort(v.begin(), v.end());
  return v;
}

// --- Merges ------------------------------------------------------------------

TEST(Merge, SingleKeyListsAgainstStdSetUnion) {
  struct Case {
    std::vector<int> a, b, want;
  };
  const Case cases[] = {
      {{1, 2, 2}, {2}, {1, 2}},
      {{3, 3}, {1}, {1, 3}},
      {{}, {}, {}},
      {{}, {4, 4, 5}, {4, 5}},
      {{-3, 0, 0, 8}, {}, {-3, 0, 8}},
  };
  for (const Case& c : cases) {
    std::vector<int> out(c.a.size() + c.b.size() + 1, -77);
    int count = -1;
    const int r = pm::XSP_mergeI1I1_no_dups(c.a.data(), static_cast<int>(c.a.size()), c.b.data(),
                                            static_cast<int>(c.b.size()), out.data(), &count);
    EXPECT_EQ(r, static_cast<int>(c.want.size()));
    EXPECT_EQ(count, r);
    out.resize(std::max(r, 0));
    EXPECT_EQ(out, c.want);
  }
  std::mt19937 rng(41);
  for (int trial = 0; trial < 200; ++trial) {
    const int na = static_cast<int>(rng() % 60), nb = static_cast<int>(rng() % 60);
    const int range = 1 + static_cast<int>(rng() % 50);
    const auto a = sorted_random(na, range, rng), b = sorted_random(nb, range, rng);
    std::set<int> want(a.begin(), a.end());
    want.insert(b.begin(), b.end());
    std::vector<int> out(na + nb);
    const int r = pm::XSP_mergeI1I1_no_dups(a.data(), na, b.data(), nb, out.data(), nullptr);
    out.resize(r);
    ASSERT_EQ(out, std::vector<int>(want.begin(), want.end()));
  }
}

TEST(Merge, PairListsAgainstStdSet) {
  {
    const int a1[] = {1, 2}, a2[] = {5, 1}, b1[] = {1, 1}, b2[] = {3, 5};
    int c1[4], c2[4], count = -1;
    ASSERT_EQ(pm::XSP_mergeI2I2_no_dups(a1, a2, 2, b1, b2, 2, c1, c2, &count), 3);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::vector<int>(c1, c1 + 3), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(std::vector<int>(c2, c2 + 3), (std::vector<int>{3, 5, 1}));
  }
  std::mt19937 rng(43);
  for (int trial = 0; trial < 200; ++trial) {
    auto make = [&](int n) {
      std::vector<std::pair<int, int>> v(n);
      for (auto& p : v) p = {static_cast<int>(rng() % 6), static_cast<int>(rng() % 6)};
      std::sort(v.begin(), v.end());
      return v;
    };
    const auto a = make(static_cast<int>(rng() % 40)), b = make(static_cast<int>(rng() % 40));
    auto split = [](const std::vector<std::pair<int, int>>& v, std::vector<int>& f, std::vector<int>& s) {
      for (auto [x, y] : v) {
        f.push_back(x);
        s.push_back(y);
      }
    };
    std::vector<int> a1, a2, b1, b2;
    split(a, a1, a2);
    split(b, b1, b2);
    const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
    std::vector<int> c1(na + nb), c2(na + nb);
    const int r = pm::XSP_mergeI2I2_no_dups(a1.data(), a2.data(), na, b1.data(), b2.data(), nb,
                                            c1.data(), c2.data(), nullptr);
    std::set<std::pair<int, int>> want(a.begin(), a.end());
    want.insert(b.begin(), b.end());
    ASSERT_EQ(r, static_cast<int>(want.size()));
    int k = 0;
    for (auto [x, y] : want) {
      ASSERT_EQ(c1[k], x);
      ASSERT_EQ(c2[k], y);
      ++k;
    }
  }
}

// --- Bucket sorts --------------------------------------------------------------

TEST(Bucket, StableAgainstStdStableSort) {
  std::mt19937 rng(47);
  for (int n : {1, 2, 10, 1000, 100000}) {
    for (int largest : {0, 3, 500}) {
      std::vector<int> keys(n);
      for (int& k : keys) k = static_cast<int>(rng() % (largest + 1));
      std::vector<int> order(n);
      std::iota(order.begin(), order.end(), 0);
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });

      // bucketindex reorders a permutation that need not be the identity.
      std::vector<int> positions(n);
      std::iota(positions.begin(), positions.end(), 0);
      std::reverse(positions.begin(), positions.end());
      std::vector<int> want_positions = positions;
      std::stable_sort(want_positions.begin(), want_positions.end(),
                       [&](int a, int b) { return keys[a] < keys[b]; });
      ASSERT_EQ(pm::XSP_bucketindex(largest, n, keys.data(), positions.data()), 0);
      EXPECT_EQ(positions, want_positions);

      std::vector<int> values = keys;
      ASSERT_EQ(pm::XSP_bucketsort(largest, n, values.data()), 0);
      std::vector<int> want = keys;
      std::sort(want.begin(), want.end());
      EXPECT_EQ(values, want);

      std::vector<int> a(n), k2 = keys;
      for (int i = 0; i < n; ++i) a[i] = 10 * i;
      ASSERT_EQ(pm::XSP_bucketsort_II(a.data(), k2.data(), n, largest), 0);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(a[i], 10 * order[i]);
        ASSERT_EQ(k2[i], keys[order[i]]);
      }
    }
  }
  std::vector<int> keys = {1, 0, 1, 0}, comp = {10, 20, 30, 40};
  ASSERT_EQ(pm::XSP_bucketsort_II(comp.data(), keys.data(), 4, 1), 0);
  EXPECT_EQ(keys, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(comp, (std::vector<int>{20, 40, 10, 30}));
}

TEST(Bucket, BadInputLeavesArraysUnchanged) {
  std::vector<int> keys = {2, 0, 5, 1}, comp = {1, 2, 3, 4}, pos = {0, 1, 2, 3};
  const auto keys0 = keys, comp0 = comp;
  EXPECT_EQ(pm::XSP_bucketsort(4, 4, keys.data()), PMERR_INTERNAL_ERROR);  // 5 > 4
  EXPECT_EQ(pm::XSP_bucketsort_II(comp.data(), keys.data(), 4, 4), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::XSP_bucketindex(4, 4, keys.data(), pos.data()), PMERR_INTERNAL_ERROR);
  keys[2] = -1;
  EXPECT_EQ(pm::XSP_bucketsort(9, 4, keys.data()), PMERR_INTERNAL_ERROR);
  keys[2] = 5;
  EXPECT_EQ(pm::XSP_bucketsort(-1, 4, keys.data()), PMERR_INTERNAL_ERROR);
  pos = {0, 1, 1, 3};  // a repeated position would tie two lists together
  EXPECT_EQ(pm::XSP_bucketindex(9, 4, keys.data(), pos.data()), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pos, (std::vector<int>{0, 1, 1, 3}));
  pos = {0, 1, 4, 3};
  EXPECT_EQ(pm::XSP_bucketindex(9, 4, keys.data(), pos.data()), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(keys, keys0);
  EXPECT_EQ(comp, comp0);
  EXPECT_EQ(pm::XSP_bucketsort(4, 0, nullptr), 0);
  EXPECT_EQ(pm::XSP_bucketindex(4, 0, nullptr, nullptr), 0);
  EXPECT_EQ(pm::XSP_bucketsort_II(nullptr, nullptr, 0, 4), 0);
}

// --- Order tests ------------------------------------------------------------------

TEST(OrderTests, IsSortedAndVectorComparisons) {
  struct Case {
    std::vector<int> a;
    int ascending, want;
  };
  const Case cases[] = {
      {{1, 1, 2}, 1, 1}, {{1, 1, 2}, 0, 0}, {{5}, 1, 1},     {{5}, 0, 1},   {{}, 0, 1},
      {{3, 2, 2}, 0, 1}, {{3, 2, 2}, 7, 0}, {{1, 3, 2}, 1, 0}, {{2, 1, 3}, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pm::XSP_isSorted(c.a.data(), static_cast<int>(c.a.size()), c.ascending), c.want);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double a[] = {1, 2, 3}, b[] = {1, 1, 4}, c[] = {0, nan, 3};
  EXPECT_EQ(pm::XSP_vector_GE(a, b, 2), 1);
  EXPECT_EQ(pm::XSP_vector_GE(a, b, 3), 0);
  EXPECT_EQ(pm::XSP_vector_LE(b, a, 2), 1);
  EXPECT_EQ(pm::XSP_vector_LE(b, a, 3), 0);
  EXPECT_EQ(pm::XSP_vector_GE(a, c, 3), 1);  // NaN never fails
  EXPECT_EQ(pm::XSP_vector_LE(c, a, 3), 1);
  EXPECT_EQ(pm::XSP_vector_GE(b, a, 0), 1);
  EXPECT_EQ(pm::XSP_vector_LE(a, b, -1), 1);
}

// --- Fixed-width numbers -----------------------------------------------------------

std::string formatted(double x) {
  char buf[pm::XSP_FORMATTED_DOUBLE_BUFSIZE];
  const int n = pm::XSP_sprintFormatDou(buf, x);
  EXPECT_EQ(n, static_cast<int>(std::string(buf).size()));
  return buf;
}

std::string printed(double x) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  const int n = pm::XSP_printFormattedDouble(f, x);
  std::rewind(f);
  char buf[64] = {};
  const std::size_t got = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(n, static_cast<int>(got));
  return std::string(buf, got);
}

std::string c_printf(const char* format, double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, x);
  return buf;
}

TEST(FormattedDouble, BandsMatchTheCLibraryFormats) {
  EXPECT_EQ(formatted(0.0), "0.0000000000");
  EXPECT_EQ(formatted(12.5), "12.500000000");
  EXPECT_EQ(formatted(-12.5), "-12.50000000");
  EXPECT_EQ(formatted(1e-5), " 1.00000e-05");
  EXPECT_EQ(formatted(-1e-5), " -1.0000e-05");
  EXPECT_EQ(printed(-12.5), "-12.50000000");
  EXPECT_EQ(printed(1e-5), " 1.00000e-05");

  // Each band at its end nearer to zero, inside, and just beyond its far end.
  struct Case {
    double x;
    const char* format;
  };
  const Case cases[] = {
      {5e-5, "%12.5e"},      {1e-4, "%12.10f"},   {9.75, "%12.10f"},    {10, "%12.9f"},
      {99.5, "%12.9f"},      {100, "%12.8f"},     {999.25, "%12.8f"},   {1000, "%12.7f"},
      {1e4, "%12.6f"},       {1e5, "%12.5f"},     {1e6, "%12.4f"},      {1e7, "%12.3f"},
      {1e8, "%12.2f"},       {123456789.5, "%12.2f"}, {1e9, "%12.1f"}, {9999999999.0, "%12.1f"},
      {1e10, "%12.5e"},      {3.5e200, "%12.5e"}, {-5e-5, "%12.4e"},   {-1e-4, "%12.9f"},
      {-9.5, "%12.9f"},      {-10, "%12.8f"},     {-100, "%12.7f"},     {-1000, "%12.6f"},
      {-1e4, "%12.5f"},      {-1e5, "%12.4f"},    {-1e6, "%12.3f"},     {-1e7, "%12.2f"},
      {-1e8, "%12.1f"},      {-999999999.0, "%12.1f"}, {-1e9, "%12.4e"}, {-2.5e-300, "%12.4e"},
      {std::numeric_limits<double>::infinity(), "%12.5e"},
      {-std::numeric_limits<double>::infinity(), "%12.4e"},
      {std::numeric_limits<double>::quiet_NaN(), "%12.4e"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatted(c.x), c_printf(c.format, c.x)) << c.x;
    EXPECT_EQ(printed(c.x), c_printf(c.format, c.x)) << c.x;
  }
  std::mt19937 rng(53);
  std::uniform_real_distribution<double> exponent(-12, 12);
  for (int i = 0; i < 2000; ++i) {
    const double x = (rng() % 2 ? 1 : -1) * std::pow(10.0, exponent(rng));
    const std::string s = formatted(x);
    EXPECT_GE(s.size(), 12u) << x;
    EXPECT_LE(s.size(), 13u) << x;
    EXPECT_NEAR(std::stod(s), x, std::fabs(x) * 1e-4) << x;
  }
}

TEST(FormattedDouble, RoundingUpNeedsTheThirteenthColumn) {
  EXPECT_EQ(formatted(9.99999999999), "10.0000000000");
  EXPECT_EQ(formatted(-9.9999999999), "-10.000000000");
  EXPECT_EQ(formatted(9999999999.96), "10000000000.0");
  EXPECT_EQ(pm::XSP_sprintFormatDou(nullptr, 1.0), -1);
  EXPECT_EQ(pm::XSP_printFormattedDouble(nullptr, 1.0), -1);
}

}  // namespace
