// Hypersparse bases: the packed kernels are used and touch only what the
// result needs, also across Forrest-Tomlin updates.
#include <gtest/gtest.h>

#include "lu_test_support.h"

namespace {

using lutest::Column;
using lutest::Record;
using lutest::Vec;

// Residual max|B x - b| for x by basis position.
double residual(const Record& rec, const std::vector<double>& x, const std::vector<double>& b) {
  std::vector<double> r(b);
  for (int p = 0; p < rec.m(); ++p) {
    double xp = x[static_cast<size_t>(p)];
    if (xp == 0.0) continue;
    const Column& c = rec.cols[static_cast<size_t>(rec.head[static_cast<size_t>(p)])];
    for (size_t k = 0; k < c.ind.size(); ++k) r[static_cast<size_t>(c.ind[k])] -= c.val[k] * xp;
  }
  return lutest::max_abs(r);
}

TEST(SluHypersparse, SolvesOfUnitVectorsStayPackedAndSmall) {
  const int m = 100000;
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> pick(0, m - 1);
  std::uniform_real_distribution<double> off(-0.3, 0.3);
  // Every fifth position holds a structural: its own row plus two others.
  std::vector<Column> structurals;
  for (int i = 0; i < m; i += 5) {
    Column c{{i}, {1.0}};
    for (int k = 0; k < 2; ++k) {
      int r = pick(rng);
      if (r == i) continue;
      c.ind.push_back(r);
      c.val.push_back(off(rng));
    }
    structurals.push_back(c);
  }
  const int entering = static_cast<int>(structurals.size());
  for (int u = 0; u < 50; ++u) structurals.push_back(Column{});
  Record rec(m, structurals);
  for (int i = 0, j = 0; i < m; i += 5, ++j) rec.head[static_cast<size_t>(i)] = j;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_get_rank(&rec.glp), m);
  Vec in(m), out(m);
  auto check_unit_solves = [&](const char* when) {
    long total = 0;
    for (int trial = 0; trial < 20; ++trial) {
      int i = pick(rng);
      std::vector<double> b(static_cast<size_t>(m), 0.0);
      b[static_cast<size_t>(i)] = 1.0;
      in.set_packed(b);
      int before = out.v.nsparse;
      pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
      ASSERT_EQ(out.v.nsparse, before + 1) << when;
      ASSERT_GE(out.v.nnz, 1) << when;
      total += out.v.nnz;
      EXPECT_LT(residual(rec, out.to_dense(m), b), 1e-12) << when;
      in.set_packed(b);
      pm::PMI_lu_btran(&rec.glp, &in.v, &out.v);
      ASSERT_GE(out.v.nnz, 1) << when;
      total += out.v.nnz;
    }
    // The results hold a handful of entries, not a fraction of m.
    EXPECT_LT(total / 40, 200) << when;
  };
  check_unit_solves("after factor");
  // Forrest-Tomlin updates with short entering columns keep it hypersparse.
  for (int u = 0; u < 50; ++u) {
    int p = pick(rng);
    int row = -1;
    const Column& old = rec.cols[static_cast<size_t>(rec.head[static_cast<size_t>(p)])];
    row = old.ind[0];
    Column c{{row}, {2.0}};
    int r2 = pick(rng);
    if (r2 != row) {
      c.ind.push_back(r2);
      c.val.push_back(0.25);
    }
    rec.set_column(entering + u, c);
    std::vector<double> a(static_cast<size_t>(m), 0.0);
    for (size_t k = 0; k < c.ind.size(); ++k) a[static_cast<size_t>(c.ind[k])] = c.val[k];
    in.set_packed(a);
    Vec alpha(m);
    pm::PMI_lu_ftran(&rec.glp, &in.v, &alpha.v, 1);
    ASSERT_GE(alpha.v.nnz, 0);
    rec.glp.pivi = p;
    rec.glp.alpha_piv = alpha.to_dense(m)[static_cast<size_t>(p)];
    if (rec.glp.alpha_piv == 0.0) continue;  // would be singular: skip this pivot
    ASSERT_EQ(pm::PMI_lu_update(&rec.glp), 0) << "update " << u;
    rec.head[static_cast<size_t>(p)] = entering + u;
  }
  check_unit_solves("after updates");
}

}  // namespace
