// Bases with a few long rows and columns (arrowheads, linking rows): the
// factorization keeps offset maps for such lines; solves and updates must
// match the dense reference all the same.
#include "lu_scenario.h"

namespace {

using lutest::Column;
using lutest::Record;

TEST(SluDenseLines, ArrowheadsWithLinkingRowsAndColumns) {
  const int m = 400;
  std::mt19937_64 rng(91);
  std::uniform_real_distribution<double> small(0.05, 0.2);
  std::vector<int> perm(m);
  for (int i = 0; i < m; ++i) perm[static_cast<size_t>(i)] = i;
  std::shuffle(perm.begin(), perm.end(), rng);
  // Rows perm[0], perm[1] and columns 0, 1 are dense; the rest is a dominant
  // diagonal with a few scattered entries.
  const std::vector<int> dense_rows{perm[0], perm[1]};
  std::vector<Column> structurals(static_cast<size_t>(m));
  std::uniform_int_distribution<int> pick(0, m - 1);
  for (int j = 0; j < m; ++j) {
    Column& c = structurals[static_cast<size_t>(j)];
    const int diag = perm[static_cast<size_t>(j)];
    c.ind.push_back(diag);
    c.val.push_back(j < 2 ? 3.0 * m : 4.0);
    for (int r : dense_rows)
      if (r != diag) {
        c.ind.push_back(r);
        c.val.push_back(small(rng));
      }
    if (j < 2) {
      for (int i = 0; i < m; ++i)
        if (std::find(c.ind.begin(), c.ind.end(), i) == c.ind.end()) {
          c.ind.push_back(i);
          c.val.push_back(small(rng));
        }
    } else {
      int r = pick(rng);
      if (std::find(c.ind.begin(), c.ind.end(), r) == c.ind.end()) {
        c.ind.push_back(r);
        c.val.push_back(small(rng));
      }
    }
  }
  const int updates = 40;
  for (int u = 0; u < updates; ++u) structurals.push_back(Column{});
  Record rec(m, structurals);
  for (int p = 0; p < m; ++p) rec.head[static_cast<size_t>(p)] = p;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  for (int pass = 0; pass < 2; ++pass) ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_get_rank(&rec.glp), m);
  {
    lutest::DenseLU ref(lutest::dense_basis(rec), m);
    lutest::check_solves(rec, ref, rng, 1e-12, "arrowhead factor");
  }
  for (int u = 0; u < updates; ++u) {
    int p = 2 + pick(rng) % (m - 2);
    rec.set_column(m + u, lutest::dominant_column(rng, m, perm[static_cast<size_t>(p)], 3));
    lutest::Vec a(m), alpha(m);
    std::vector<double> dense(static_cast<size_t>(m), 0.0);
    const Column& c = rec.cols[static_cast<size_t>(m + u)];
    for (size_t k = 0; k < c.ind.size(); ++k) dense[static_cast<size_t>(c.ind[k])] = c.val[k];
    a.set_packed(dense);
    pm::PMI_lu_ftran(&rec.glp, &a.v, &alpha.v, 1);
    rec.glp.pivi = p;
    rec.glp.alpha_piv = alpha.to_dense(m)[static_cast<size_t>(p)];
    ASSERT_EQ(pm::PMI_lu_update(&rec.glp), 0) << u;
    rec.head[static_cast<size_t>(p)] = m + u;
  }
  lutest::DenseLU ref(lutest::dense_basis(rec), m);
  lutest::check_solves(rec, ref, rng, 1e-12, "arrowhead updates");
  // The offset maps are all released after each factorization.
  for (int i = 0; i < m; ++i) {
    EXPECT_EQ(rec.glp.slu->inv->dense_slot[static_cast<size_t>(i)], -1);
    EXPECT_EQ(rec.glp.slu->inv->dense_cslot[static_cast<size_t>(i)], -1);
  }
}

}  // namespace
