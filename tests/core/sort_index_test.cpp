// Index sorts through comparison callbacks, ranks, percentiles and best
// rational approximations, checked against std::sort / std::stable_sort and
// brute-force references.
#include <gtest/gtest.h>

#include "test_scale.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <strings.h>
#include <vector>

#include "core/sort/sort.h"
#include "pemlo.h"

namespace {

std::vector<int> random_ints(int n, int range, std::mt19937& rng) {
  std::uniform_int_distribution<int> d(0, range - 1);
  std::vector<int> v(n);
  for (int& x : v) x = d(rng);
  return v;
}

// A comparison that answers 0 for equal keys (case-insensitive names), in the
// callback form: two index entries and the name table.
int compare_names(const void* a, const void* b, void* data) {
  auto* names = static_cast<std::vector<std::string>*>(data);
  return strcasecmp((*names)[*static_cast<const int*>(a)].c_str(),
                    (*names)[*static_cast<const int*>(b)].c_str());
}

// The index is a permutation of base..base+n-1 that lists keys non-decreasing.
template <typename Key>
void expect_index_sorts(const std::vector<int>& index, const std::vector<Key>& keys, int base,
                        const std::string& what) {
  const int n = static_cast<int>(keys.size());
  std::vector<int> sorted = index;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[i], base + i) << what << ": not a permutation";
  std::vector<Key> want = keys;
  std::sort(want.begin(), want.end());
  for (int i = 0; i < n; ++i) ASSERT_EQ(keys[index[i] - base], want[i]) << what << " at " << i;
}

enum class Shape { kRandomTies, kRandomWide, kSorted, kReverse, kAllEqual, kTwoValues };

std::vector<int> make(Shape s, int n, std::mt19937& rng) {
  std::vector<int> v(n);
  switch (s) {
    case Shape::kRandomTies: return random_ints(n, 10, rng);
    case Shape::kRandomWide: return random_ints(n, 1 << 30, rng);
    case Shape::kSorted: for (int i = 0; i < n; ++i) v[i] = i / 2; return v;
    case Shape::kReverse: for (int i = 0; i < n; ++i) v[i] = n - i; return v;
    case Shape::kAllEqual: return std::vector<int>(n, 3);
    case Shape::kTwoValues: return random_ints(n, 2, rng);
  }
  return v;
}

constexpr Shape kShapes[] = {Shape::kRandomTies, Shape::kRandomWide, Shape::kSorted,
                             Shape::kReverse,    Shape::kAllEqual,   Shape::kTwoValues};

TEST(IndexSorts, AllFormsAgreeWithStdSort) {
  std::mt19937 rng(17);
  for (int n : {0, 1, 2, 7, 8, 9, 300, pm_test::scaled(1 << 18)}) {
    for (Shape s : kShapes) {
      const std::vector<int> keys = make(s, n, rng);
      const std::string what = "shape " + std::to_string(static_cast<int>(s)) + " n=" + std::to_string(n);
      std::vector<double> dkeys(keys.begin(), keys.end());
      std::vector<int> index(n, -99);

      pm::XSP_nqindex(index.data(), n, pm::PMI_CompAscend_I, const_cast<int*>(keys.data()));
      expect_index_sorts(index, keys, 0, "nqindex/I " + what);
      pm::XSP_nqindex(index.data(), n, pm::PMI_CompAscend_D, dkeys.data());
      expect_index_sorts(index, dkeys, 0, "nqindex/D " + what);

      std::iota(index.begin(), index.end(), 0);
      std::reverse(index.begin(), index.end());
      pm::XSP_qindex(index.data(), 0, n - 1, pm::PMI_CompAscend_I, const_cast<int*>(keys.data()));
      expect_index_sorts(index, keys, 0, "qindex " + what);

      ASSERT_EQ(pm::XSP_nqindex2(index.data(), n, pm::PMI_CompAscend_I1, const_cast<int*>(keys.data())), 0);
      expect_index_sorts(index, keys, 0, "nqindex2 " + what);
    }
  }
}

// The textbook loops over an index array with PMI_CompAscend_I: the
// recursive one moves an entry left when its key is at most the pivot's, the
// non-recursive one scans from the right over keys above the pivot and from
// the left over keys at most the pivot.
void textbook_qindex(std::vector<int>& v, int first, int last, const std::vector<int>& key) {
  while (first < last) {
    std::swap(v[(first + last) / 2], v[first]);
    int p = first;
    for (int i = first + 1; i <= last; ++i)
      if (key[v[i]] <= key[v[first]]) std::swap(v[++p], v[i]);
    std::swap(v[first], v[p]);
    textbook_qindex(v, first, p - 1, key);
    first = p + 1;
  }
}

void textbook_nqindex(std::vector<int>& v, int n, const std::vector<int>& key) {
  std::iota(v.begin(), v.end(), 0);
  std::vector<int> b(300), e(300);
  b[0] = 0;
  e[0] = n;
  int t = 0;
  while (t >= 0) {
    int L = b[t], R = e[t] - 1;
    if (L < R) {
      const int piv = v[L];
      while (L < R) {
        while (key[v[R]] > key[piv] && L < R) R--;
        if (L < R) v[L++] = v[R];
        while (key[v[L]] <= key[piv] && L < R) L++;
        if (L < R) v[R--] = v[L];
      }
      v[L] = piv;
      b[t + 1] = L + 1;
      e[t + 1] = e[t];
      e[t++] = L;
      if (e[t] - b[t] > e[t - 1] - b[t - 1]) {
        std::swap(b[t], b[t - 1]);
        std::swap(e[t], e[t - 1]);
      }
    } else {
      t--;
    }
  }
}

TEST(IndexSorts, TieOrderMatchesTheTextbookLoops) {
  std::mt19937 rng(61);
  for (int n : {2, 10, 400, 3000}) {
    for (int range : {n / 2 + 1, 1 << 30}) {
      const std::vector<int> keys = random_ints(n, range, rng);
      std::vector<int> want(n), got(n);
      textbook_nqindex(want, n, keys);
      pm::XSP_nqindex(got.data(), n, pm::PMI_CompAscend_I, const_cast<int*>(keys.data()));
      EXPECT_EQ(got, want) << "nqindex n=" << n;

      std::iota(want.begin(), want.end(), 0);
      std::iota(got.begin(), got.end(), 0);
      textbook_qindex(want, 0, n - 1, keys);
      pm::XSP_qindex(got.data(), 0, n - 1, pm::PMI_CompAscend_I, const_cast<int*>(keys.data()));
      EXPECT_EQ(got, want) << "qindex n=" << n;
    }
  }
}

TEST(IndexSorts, ComparisonsThatAnswerZero) {
  std::vector<std::string> names = {"beta", "Alpha", "gamma", "ALPHA", "Beta", "delta", "alpha"};
  std::vector<std::string> folded = names;
  for (auto& s : folded)
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const int n = static_cast<int>(names.size());
  std::vector<int> index(n);
  pm::XSP_nqindex(index.data(), n, compare_names, &names);
  expect_index_sorts(index, folded, 0, "nqindex names");
  std::iota(index.begin(), index.end(), 0);
  pm::XSP_qindex(index.data(), 0, n - 1, compare_names, &names);
  expect_index_sorts(index, folded, 0, "qindex names");
}

TEST(IndexSorts, NqindexIgnoresOldContentQindexSortsWhatItIsGiven) {
  const std::vector<int> keys = {50, 40, 30, 20, 10};
  std::vector<int> index = {4, 4, 4, 4, 4};
  pm::XSP_nqindex(index.data(), 5, pm::PMI_CompAscend_I, const_cast<int*>(keys.data()));
  EXPECT_EQ(index, (std::vector<int>{4, 3, 2, 1, 0}));

  // qindex orders the entries it finds, in the given range only.
  index = {0, 1, 2, 3, 4};
  pm::XSP_qindex(index.data(), 1, 3, pm::PMI_CompAscend_I, const_cast<int*>(keys.data()));
  EXPECT_EQ(index, (std::vector<int>{0, 3, 2, 1, 4}));
  index = {2, 0, 2};  // repeated entries are sorted as they are
  pm::XSP_qindex(index.data(), 0, 2, pm::PMI_CompAscend_I, const_cast<int*>(keys.data()));
  EXPECT_EQ(index, (std::vector<int>{2, 2, 0}));
}

// --- Ranks -------------------------------------------------------------------

std::vector<int> stable_order(const std::vector<int>& values) {
  std::vector<int> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
  return order;
}

TEST(Ranks, IntRanksAreStable) {
  std::mt19937 rng(23);
  for (int n : {1, 2, 50, 5000}) {
    for (int range : {1, 3, 1000}) {
      const std::vector<int> values = random_ints(n, range, rng);
      const std::vector<int> want = stable_order(values);
      for (int largest : {range - 1, INT_MIN, range + 5}) {
        std::vector<int> order(n, -1), rank(n, -1);
        ASSERT_EQ(pm::XSP_getRank_II(values.data(), n, order.data(), rank.data(), largest), 0);
        EXPECT_EQ(order, want) << "n=" << n << " range=" << range << " largest=" << largest;
        for (int k = 0; k < n; ++k) ASSERT_EQ(rank[want[k]], k);
      }
      std::vector<int> order(n), rank(n);
      ASSERT_EQ(pm::XSP_getRank_IIa(values.data(), n, order.data(), rank.data()), 0);
      for (int k = 0; k < n; ++k) {
        ASSERT_EQ(values[order[k]], values[want[k]]);
        ASSERT_EQ(rank[order[k]], k);
      }
    }
  }
  const std::vector<int> v = {2, 0, 2, 1};
  std::vector<int> order(4), rank(4);
  ASSERT_EQ(pm::XSP_getRank_II(v.data(), 4, order.data(), rank.data(), 2), 0);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
  EXPECT_EQ(rank, (std::vector<int>{2, 0, 3, 1}));
  ASSERT_EQ(pm::XSP_getRank_II(v.data(), 4, order.data(), nullptr, INT_MIN), 0);
  EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
}

TEST(Ranks, IntRanksRejectBadInput) {
  std::vector<int> order(3, 7), rank(3, 7);
  const std::vector<int> v = {1, -1, 2};
  EXPECT_EQ(pm::XSP_getRank_II(nullptr, 3, order.data(), rank.data(), 5), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::XSP_getRank_II(v.data(), 3, nullptr, rank.data(), 5), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::XSP_getRank_II(v.data(), 0, order.data(), rank.data(), 5), 0);
  EXPECT_EQ(pm::XSP_getRank_II(v.data(), 3, order.data(), rank.data(), 5), PMERR_INTERNAL_ERROR);
  const std::vector<int> w = {1, 9, 2};  // 9 above the largest key given
  EXPECT_EQ(pm::XSP_getRank_II(w.data(), 3, order.data(), rank.data(), 5), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(rank, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(pm::XSP_getRank_IIa(nullptr, 3, order.data(), rank.data()), PMERR_NULL_POINTER);
}

TEST(Ranks, DoubleRanksOrderTheValues) {
  std::mt19937 rng(29);
  for (int n : {1, 2, 100, 20000}) {
    const std::vector<int> iv = random_ints(n, 50, rng);
    std::vector<double> values(n);
    for (int i = 0; i < n; ++i) values[i] = iv[i] * 0.125 - 3.0;
    std::vector<double> want = values;
    std::sort(want.begin(), want.end());

    std::vector<int> order(n, -1), rank(n, -1);
    ASSERT_EQ(pm::XSP_getRank_DI(values.data(), n, order.data(), rank.data()), 0);
    std::vector<bool> seen(n, false);
    for (int k = 0; k < n; ++k) {
      ASSERT_EQ(values[order[k]], want[k]);
      ASSERT_FALSE(seen[order[k]]);
      seen[order[k]] = true;
      ASSERT_EQ(rank[order[k]], k);
    }
    // Without an order array the ranks alone still come out.
    std::vector<int> rank_only(n, -1);
    ASSERT_EQ(pm::XSP_getRank_DI(values.data(), n, nullptr, rank_only.data()), 0);
    for (int i = 0; i < n; ++i) ASSERT_EQ(want[rank_only[i]], values[i]);
    // Without a rank array only the order is filled.
    std::vector<int> order_only(n, -1);
    ASSERT_EQ(pm::XSP_getRank_DI(values.data(), n, order_only.data(), nullptr), 0);
    for (int k = 0; k < n; ++k) ASSERT_EQ(values[order_only[k]], want[k]);
  }
  EXPECT_EQ(pm::XSP_getRank_DI(nullptr, 3, nullptr, nullptr), PMERR_NULL_POINTER);
  const double one = 1.0;
  EXPECT_EQ(pm::XSP_getRank_DI(&one, 0, nullptr, nullptr), 0);
}

TEST(Ranks, TiedDoublesShareTheirMeanRank) {
  // Brute force: positions below the value plus half the other equal ones.
  auto reference = [](const std::vector<double>& v) {
    std::vector<double> r(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      int below = 0, equal = 0;
      for (double x : v) {
        below += x < v[i];
        equal += x == v[i];
      }
      r[i] = below + (equal - 1) * 0.5;
    }
    return r;
  };
  struct Case {
    std::vector<double> values;
    std::vector<double> want;
  };
  const Case cases[] = {
      {{3, 1, 3}, {1.5, 0, 1.5}},
      {{4, 4, 4, 4}, {1.5, 1.5, 1.5, 1.5}},
      {{5}, {0}},
      {{2, -1, 7, 2, 2, -1}, {3, 0.5, 5, 3, 3, 0.5}},
  };
  for (const Case& c : cases) {
    std::vector<double> rank(c.values.size(), -9);
    ASSERT_EQ(pm::XSP_getRank_DD(c.values.data(), static_cast<int>(c.values.size()), rank.data()), 0);
    EXPECT_EQ(rank, c.want);
  }
  std::mt19937 rng(31);
  for (int n : {2, 77, 3000}) {
    const std::vector<int> iv = random_ints(n, 40, rng);
    std::vector<double> values(iv.begin(), iv.end());
    std::vector<double> rank(n);
    ASSERT_EQ(pm::XSP_getRank_DD(values.data(), n, rank.data()), 0);
    EXPECT_EQ(rank, reference(values)) << "n=" << n;
  }
  std::vector<double> rank(1);
  EXPECT_EQ(pm::XSP_getRank_DD(nullptr, 1, rank.data()), PMERR_NULL_POINTER);
  const double one = 1.0;
  EXPECT_EQ(pm::XSP_getRank_DD(&one, 1, nullptr), PMERR_NULL_POINTER);
}

// --- Percentiles ----------------------------------------------------------------

TEST(Percentiles, PlottingPositionsByAscendingValue) {
  const std::vector<int> v = {7, 1, 9, 3};  // ascending: 1, 3, 7, 9
  std::vector<double> p(4);
  std::vector<int> pc(4);
  ASSERT_EQ(pm::XSP_getPercentile_ID(v.data(), 4, p.data(), INT_MIN), 0);
  EXPECT_EQ(p, (std::vector<double>{0.625, 0.125, 0.875, 0.375}));
  ASSERT_EQ(pm::XSP_getPercentile_II(v.data(), 4, pc.data(), 9), 0);
  EXPECT_EQ(pc, (std::vector<int>{62, 12, 87, 37}));

  // Ties keep input order: 5, 5, 1 -> positions 1, 2 for the fives.
  const std::vector<int> t = {5, 5, 1};
  std::vector<double> tp(3);
  std::vector<int> tpc(3);
  ASSERT_EQ(pm::XSP_getPercentile_ID(t.data(), 3, tp.data(), 5), 0);
  EXPECT_NEAR(tp[2], 1.0 / 6, 1e-7);
  EXPECT_NEAR(tp[0], 0.5, 1e-7);
  EXPECT_NEAR(tp[1], 5.0 / 6, 1e-7);
  ASSERT_EQ(pm::XSP_getPercentile_II(t.data(), 3, tpc.data(), 5), 0);
  EXPECT_EQ(tpc, (std::vector<int>{50, 83, 16}));

  EXPECT_EQ(pm::XSP_getPercentile_ID(nullptr, 3, tp.data(), 5), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::XSP_getPercentile_II(t.data(), 0, tpc.data(), 5), 0);
  EXPECT_EQ(pm::XSP_getPercentile_II(t.data(), 3, tpc.data(), 4), PMERR_INTERNAL_ERROR);
}

// --- Rational approximations ---------------------------------------------------

TEST(Frap, BestRationalApproximations) {
  constexpr double kPi = std::numbers::pi;
  long num[2], den[2];
  double err[2];
  pm::XSP_frap(10, num, den, err, 0.5);
  EXPECT_EQ(num[0], 1);
  EXPECT_EQ(den[0], 2);
  EXPECT_EQ(err[0], 0.0);

  // pi = [3; 7, 15, 1, 292, ...]: with denominators up to 100 the last
  // convergent is 22/7 and the best semiconvergent 311/99.
  pm::XSP_frap(100, num, den, err, kPi);
  EXPECT_EQ(num[0], 22);
  EXPECT_EQ(den[0], 7);
  EXPECT_DOUBLE_EQ(err[0], kPi - 22.0 / 7);
  EXPECT_EQ(num[1], 311);
  EXPECT_EQ(den[1], 99);
  EXPECT_DOUBLE_EQ(err[1], kPi - 311.0 / 99);

  pm::XSP_frap(10, num, den, err, 0.75);
  EXPECT_EQ(num[0], 3);
  EXPECT_EQ(den[0], 4);

  // No step possible: no division by zero, no crash.
  pm::XSP_frap(0, num, den, err, 0.7);
  EXPECT_EQ(den[1], 1);
  pm::XSP_frap(10, num, den, err, std::nan(""));
  pm::XSP_frap(10, num, den, err, -1e300);
}

}  // namespace
