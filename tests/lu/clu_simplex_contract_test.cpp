// CLU inside the simplex: the refactorization path re-asks for an engine
// before every factorization, and an eta count left unset by the caller must
// not lose the update.
#include <gtest/gtest.h>

#include <vector>

#include "lu/clu/clu.h"
#include "lu_test_support.h"

namespace {

using lutest::Column;
using lutest::Record;
using lutest::Vec;

TEST(CluSimplexContract, CreateKeepsTheLiveEngineAndUnsetEtaCountIsRaised) {
  const int m = 4;
  std::vector<Column> cols(1, Column{{0, 1, 2, 3}, {1.0, 1.0, 1.0, 1.0}});
  Record rec(m, cols, 3);
  rec.head = {1, 2, 3, 4};  // the slack basis
  rec.glp.rbas = rec.head.data();
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ::clu* first = rec.glp.clu;
  ASSERT_NE(first, nullptr);
  // A second request (as before each refactorization) keeps the same object.
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  EXPECT_EQ(rec.glp.clu, first);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  const int capacity = first->lusp.capacity;

  // Sparse alpha = (2, 0.5, 0, 0.25) with the pivot entry already taken out,
  // eta count left at 0: the update still stores all three entries.
  Vec alpha(m);
  alpha.set_packed({0.0, 0.5, 0.0, 0.25});
  rec.glp.alpha_col = &alpha.v;
  rec.glp.pivi = 0;
  rec.glp.alpha_piv = 2.0;
  rec.glp.dj_pos = 0;
  rec.glp.eta_nnz = 0;
  ASSERT_EQ(pm::PMI_lu_update(&rec.glp), 0);
  EXPECT_EQ(pm::PMI_lu_eta_size(&rec.glp), 1);
  EXPECT_EQ(first->lusp.capacity, capacity);
  // B = I with column 0 replaced by a = (2, 0.5, 0, 0.25): B^-1 a = e_0 and
  // B^-1 e_1 = e_1 (checked by hand).
  Vec in(m), out(m);
  in.set_packed({2.0, 0.5, 0.0, 0.25});
  pm::PMI_lu_ftran(&rec.glp, &in.v, &out.v, 0);
  std::vector<double> x = out.to_dense(m);
  const std::vector<double> e0 = {1.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < m; ++i) EXPECT_NEAR(x[i], e0[i], 1e-15) << i;

  // A zero pivot is refused, not stored.
  rec.glp.alpha_piv = 0.0;
  EXPECT_EQ(pm::PMI_lu_update(&rec.glp), pm::CLU_ERROR);
  EXPECT_EQ(pm::PMI_lu_eta_size(&rec.glp), 1);
  pm::PMI_lu_delete(&rec.glp);
}

}  // namespace
