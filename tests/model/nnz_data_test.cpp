// PMgetNnzData against counts, orders and ranks computed here with
// std::stable_sort on a random sparse LP.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "model/record/model.h"
#include "model_fixture.h"

namespace {

struct RandomLp {
  int m = 0, n = 0;
  std::vector<int> starts{0}, rows;
  std::vector<double> values, c, b, lower, upper;
  std::vector<char> senses;
  std::vector<int> row_counts, col_counts;
  RandomLp(int rows_count, int cols_count, unsigned seed) : m(rows_count), n(cols_count) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(0, 4);
    row_counts.assign(static_cast<size_t>(m), 0);
    for (int j = 0; j < n; ++j) {
      std::vector<int> pick(static_cast<size_t>(m));
      std::iota(pick.begin(), pick.end(), 0);
      std::shuffle(pick.begin(), pick.end(), rng);
      const int len = std::min(length(rng), m);
      std::sort(pick.begin(), pick.begin() + len);
      for (int k = 0; k < len; ++k) {
        rows.push_back(pick[static_cast<size_t>(k)]);
        values.push_back(1.0 + k);
        ++row_counts[static_cast<size_t>(pick[static_cast<size_t>(k)])];
      }
      starts.push_back(static_cast<int>(rows.size()));
      col_counts.push_back(len);
    }
    c.assign(static_cast<size_t>(n), 1.0);
    lower.assign(static_cast<size_t>(n), 0.0);
    upper.assign(static_cast<size_t>(n), 10.0);
    b.assign(static_cast<size_t>(m), 1.0);
    senses.assign(static_cast<size_t>(m), 'L');
  }
  int load(pPMmodel model) {
    return PMloadLPData(model, m, n, 1, 0.0, c.data(), b.data(), senses.data(),
                        static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                        rows.data(), lower.data(), upper.data());
  }
};

std::vector<int> stable_order(const std::vector<int>& counts) {
  std::vector<int> order(counts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return counts[static_cast<size_t>(a)] < counts[static_cast<size_t>(b)];
  });
  return order;
}

std::vector<int> ranks_of(const std::vector<int>& order) {
  std::vector<int> rank(order.size());
  for (size_t k = 0; k < order.size(); ++k)
    rank[static_cast<size_t>(order[k])] = static_cast<int>(k);
  return rank;
}

std::vector<int> query(pPMmodel model, int key, int size, int* rc) {
  std::vector<int> out(static_cast<size_t>(size) + 1, -7);
  *rc = PMgetNnzData(model, key, out.data());
  EXPECT_EQ(out.back(), -7) << "key " << key << " wrote past its " << size << " values";
  out.pop_back();
  return out;
}

TEST_F(ModelTest, NnzDataMatchesStableSortedCounts) {
  RandomLp lp(40, 60, 5);
  ASSERT_EQ(lp.load(model_), 0);
  int rc = -1;
  // Ranks exist only once an order has been asked for.
  query(model_, 12959, lp.n, &rc);
  EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
  const auto col_order = query(model_, 12957, lp.n, &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(col_order, stable_order(lp.col_counts));
  const auto row_order = query(model_, 12958, lp.m, &rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(row_order, stable_order(lp.row_counts));
  EXPECT_EQ(query(model_, 12959, lp.n, &rc), ranks_of(stable_order(lp.col_counts)));
  EXPECT_EQ(query(model_, 12960, lp.m, &rc), ranks_of(stable_order(lp.row_counts)));
  EXPECT_EQ(query(model_, 12961, lp.n, &rc), lp.col_counts);
  EXPECT_EQ(query(model_, 12962, lp.m, &rc), lp.row_counts);
  EXPECT_EQ(rc, 0);
}

TEST_F(ModelTest, NnzDataKeysAndErrors) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  std::vector<int> untouched(4, 5);
  EXPECT_EQ(PMgetNnzData(model_, 12000, untouched.data()), 0);
  EXPECT_EQ(untouched, std::vector<int>(4, 5));
  EXPECT_EQ(PMgetNnzData(nullptr, 12957, untouched.data()), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetNnzData(model_, 12957, nullptr), PMERR_NULL_POINTER);
  // Columns 0 and 2 both have one nonzero: index order among equals.
  int rc = -1;
  EXPECT_EQ(query(model_, 12957, 3, &rc), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(rc, 0);
}

// Orders computed for one shape are not served for another: after a column
// is added, the order covers the new column.
TEST_F(ModelTest, NnzDataFollowsANewColumn) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  int rc = -1;
  query(model_, 12957, 3, &rc);
  ASSERT_EQ(rc, 0);
  int begin[] = {0, 0};
  int row[] = {0};
  double coef[] = {0.0}, cost[] = {0.0}, lo[] = {0.0}, up[] = {1.0};
  char type[] = "C";
  ASSERT_EQ(PMaddVariables(model_, 1, type, nullptr, begin, nullptr, coef, row, cost, lo, up), 0);
  // The new column is empty: it comes first.
  EXPECT_EQ(query(model_, 12957, 4, &rc), (std::vector<int>{3, 0, 2, 1}));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(query(model_, 12959, 4, &rc), (std::vector<int>{1, 3, 2, 0}));
}

}  // namespace
