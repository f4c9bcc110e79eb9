// Groups of vectors of equal structure: pattern groups, value groups and the
// chain encoding of the output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/containers/lmat.h"
#include "core/containers/vec_struct.h"

namespace {

struct Vec {
  std::vector<int> idx;
  std::vector<double> val;
};

// Builds an lmat of the vectors; the caller destroys it.
lmat* make(const std::vector<Vec>& vs) {
  int nnz = 0;
  for (const Vec& v : vs) nnz += static_cast<int>(v.idx.size());
  lmat* a = pm::lmat_make(static_cast<int>(vs.size()), static_cast<int>(vs.size()), nnz);
  int p = 0;
  for (std::size_t j = 0; j < vs.size(); ++j) {
    a->adjlist[j] = p;
    for (std::size_t k = 0; k < vs[j].idx.size(); ++k, ++p) {
      a->subs[p] = vs[j].idx[k];
      a->vals[p] = vs[j].val.empty() ? 1.0 : vs[j].val[k];
    }
  }
  a->adjlist[vs.size()] = p;
  return a;
}

// Reads the chains back into sets of members (independent of head order).
std::set<std::set<int>> groups(const std::vector<int>& out) {
  std::set<std::set<int>> result;
  const int n = static_cast<int>(out.size());
  for (int h = 0; h < n; ++h) {
    if (out[h] == -h - 1) {
      result.insert({h});
    } else if (out[h] < 0) {
      std::set<int> g{h};
      for (int next = -out[h] - 1; g.size() <= out.size(); next = out[next] - 1) {
        g.insert(next);
        if (out[next] == 0) break;
      }
      result.insert(g);
    }
  }
  return result;
}

int run(const std::vector<Vec>& vs, std::vector<int>& out, int by_value, double tol,
        const int* trailing = nullptr) {
  lmat* a = make(vs);
  out.assign(vs.size(), 12345);
  std::vector<int> work(64 + 5 * vs.size());
  const int rc = pm::lmat_same_col_struc(a, 16, work.data(), out.data(), trailing, by_value, tol);
  pm::lmat_destroy(&a);
  return rc;
}

TEST(VecStruct, PatternGroupsAndEncoding) {
  std::vector<int> out;
  EXPECT_EQ(run({{{0, 2}, {}}, {{0, 2}, {}}, {{1, 2}, {}}}, out, 0, 0.0), 2);
  EXPECT_EQ(out, (std::vector<int>{-2, 0, -3}));
  EXPECT_EQ(run({{{0, 2}, {}}, {{2, 0}, {}}}, out, 0, 0.0), 2);  // order matters
  // empty vectors 3 and 5 chain with 5 as head
  EXPECT_EQ(run({{{0}, {}}, {{1}, {}}, {{2}, {}}, {{}, {}}, {{4}, {}}, {{}, {}}}, out, 0, 0.0), 4);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[5], -4);
  EXPECT_EQ(run({{{}, {}}}, out, 0, 0.0), 1);
  // trailing slots take no part
  const int trailing[3] = {1, 1, 0};
  run({{{0, 1, 5}, {}}, {{0, 1, 6}, {}}, {{0, 2}, {}}}, out, 0, 0.0, trailing);
  EXPECT_EQ(groups(out), (std::set<std::set<int>>{{0, 1}, {2}}));
}

TEST(VecStruct, ValueGroups) {
  std::vector<int> out;
  struct Case {
    std::vector<Vec> vs;
    double tol;
    std::set<std::set<int>> expect;
  } cases[] = {
      {{{{0, 2}, {1, 2}}, {{0, 2}, {3, 6}}, {{0, 2}, {1, 2}}}, 1e-10, {{0, 1, 2}}},
      {{{{0, 1, 2}, {1, 2, 3}}, {{0, 1, 2}, {2, 4, 6.5}}}, 1e-10, {{0}, {1}}},
      {{{{0, 1, 2}, {1, 2, 0.5}}, {{0, 1, 2}, {1, 2, 0.507}}}, 1e-3, {{0, 1}}},
      {{{{0, 1, 2}, {1, 2, 0.5}}, {{0, 1, 2}, {1, 2, 0.52}}}, 1e-3, {{0}, {1}}},
      {{{{0, 1, 2}, {1, 2, 5}}, {{0, 1, 2}, {1, 2, 5.04}}}, 1e-3, {{0, 1}}},
      {{{{0, 1, 2}, {1, 2, 5}}, {{0, 1, 2}, {1, 2, 5.07}}}, 1e-3, {{0}, {1}}},
      {{{{0, 1, 2}, {1, 2, 0.5}}, {{0, 1, 2}, {-2, -4, -1}}}, 1e-3, {{0, 1}}},
      {{{{3}, {1}}, {{3}, {5}}}, 0.0, {{0}, {1}}},
      {{{{3}, {1}}, {{3}, {5}}}, 1e-6, {{0, 1}}},
      {{{{}, {}}, {{}, {}}}, 1e-6, {{0}, {1}}},
  };
  for (const Case& c : cases) {
    EXPECT_GT(run(c.vs, out, 1, c.tol), 0);
    EXPECT_EQ(groups(out), c.expect);
  }
}

TEST(VecStruct, LargeRunsOfLongVectorsAreNotCompared) {
  std::vector<int> out;
  for (int count : {999, 1000}) {
    std::vector<Vec> vs(count, Vec{{0, 1, 2}, {1, 2, 3}});
    const int rc = run(vs, out, 1, 1e-9);
    EXPECT_EQ(rc, count == 999 ? 999 : 1);
    EXPECT_EQ(groups(out).size(), count == 999 ? 1u : 1000u);
  }
  std::vector<Vec> pairs(1200, Vec{{0, 1}, {1, 2}});
  run(pairs, out, 1, 1e-9);
  EXPECT_EQ(groups(out).size(), 1u);
}

TEST(VecStruct, CompareRkeySortsDescending) {
  pm::rkey a{2.0, 0}, b{1.0, 1}, nan{std::nan(""), 2};
  EXPECT_EQ(pm::compare_rkey(&a, &b), -1);
  EXPECT_EQ(pm::compare_rkey(&b, &a), 1);
  EXPECT_EQ(pm::compare_rkey(&a, &a), 0);
  EXPECT_EQ(pm::compare_rkey(&nan, &a), 0);
}

}  // namespace
