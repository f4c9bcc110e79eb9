// Product-form updates that take the entering column from the caller (LU
// mode bit 0): the caller's FTRAN result without its pivot entry, with the
// pivot and its sign given as information items.
#include <gtest/gtest.h>

#include "lu_test_support.h"

namespace {

using lutest::Column;
using lutest::Record;
using lutest::Vec;

TEST(SluEtaUpdate, CallerColumnWithPivotAndSign) {
  const int m = 40;
  const int updates = 60;
  std::mt19937_64 rng(77);
  std::vector<int> dom_row(m);
  for (int i = 0; i < m; ++i) dom_row[static_cast<size_t>(i)] = i;
  std::shuffle(dom_row.begin(), dom_row.end(), rng);
  std::vector<Column> structurals;
  for (int p = 0; p < m; ++p)
    structurals.push_back(lutest::dominant_column(rng, m, dom_row[static_cast<size_t>(p)], 4));
  for (int u = 0; u < updates; ++u) structurals.push_back(Column{});
  Record rec(m, structurals);
  for (int p = 0; p < m; ++p) rec.head[static_cast<size_t>(p)] = p;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_UPDATE_TYPE, 0), 0);
  ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_USE_PIVCOL, 1), 0);
  Vec alpha(m);
  ASSERT_EQ(pm::PMI_lu_set_vinfo(&rec.glp, SLU_VINFO_CALLER_VEC, &alpha.v), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  std::uniform_int_distribution<int> pick(0, m - 1);
  for (int u = 0; u < updates; ++u) {
    int p = pick(rng);
    int j = m + u;
    rec.set_column(j, lutest::dominant_column(rng, m, dom_row[static_cast<size_t>(p)], 4));
    std::vector<double> a(static_cast<size_t>(m), 0.0);
    const Column& c = rec.cols[static_cast<size_t>(j)];
    for (size_t k = 0; k < c.ind.size(); ++k) a[static_cast<size_t>(c.ind[k])] = c.val[k];
    Vec in(m);
    in.set_packed(a);
    pm::PMI_lu_ftran(&rec.glp, &in.v, &alpha.v, 1);
    ASSERT_GE(alpha.v.nnz, 0);
    // The caller orients the column (negated when dj_pos is set), takes the
    // pivot entry out of it and passes the pivot as computed.
    const int sign = u % 2;
    double piv = 0.0;
    int n = 0;
    for (int k = 0; k < alpha.v.nnz; ++k) {
      int i = alpha.v.ind[k];
      double v = sign ? -alpha.v.val[k] : alpha.v.val[k];
      if (i == p) {
        piv = alpha.v.val[k];
        continue;
      }
      alpha.v.ind[n] = i;
      alpha.v.val[n] = v;
      ++n;
    }
    alpha.v.nnz = n;
    rec.glp.pivi = p;
    rec.glp.alpha_piv = piv;
    rec.glp.dj_pos = sign;
    ASSERT_EQ(pm::PMI_lu_update(&rec.glp), 0) << u;
    rec.head[static_cast<size_t>(p)] = j;
  }
  lutest::DenseLU ref(lutest::dense_basis(rec), m);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  std::vector<double> b(static_cast<size_t>(m));
  for (auto& x : b) x = value(rng);
  Vec in(m), out(m);
  in.set_packed(b);
  pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
  EXPECT_LT(lutest::rel_diff(out.to_dense(m), ref.solve(b)), 1e-12);
  in.set_packed(b);
  pm::PMI_lu_btran(&rec.glp, &in.v, &out.v);
  EXPECT_LT(lutest::rel_diff(out.to_dense(m), ref.solve_transposed(b)), 1e-12);
}

}  // namespace
