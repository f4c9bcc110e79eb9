// BASICLU kernel on large random sparse matrices: solves against a dense
// reference LU, and long update sequences against refactorizations.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "basiclu_test_support.h"
#include "lu/basiclu/basiclu.h"

using namespace pm;
using namespace basiclu_test;

namespace {

// Random matrices of these densities fill in heavily. The default relative
// pivot tolerance 0.1 then lets U grow by 1e4 or more (backward errors up to
// about 1e-11 at m = 2000); the heavy cases use 0.5, as an LP solve does
// after repeated numerical trouble.
struct LargeCase {
  lu_int m;
  double density;
  unsigned seed;
  double rel_pivot_tol;
};

class BasicluLarge : public ::testing::TestWithParam<LargeCase> {};

TEST_P(BasicluLarge, SolvesMatchDenseReference) {
  const LargeCase c = GetParam();
  const SparseMatrix B = random_matrix(c.m, c.density, c.seed);
  Object o(c.m);
  o.obj.xstore[BASICLU_REL_PIVOT_TOLERANCE] = c.rel_pivot_tol;
  ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                  B.value.data()),
            BASICLU_OK);
  EXPECT_LT(o.stat(BASICLU_RESIDUAL), 1e-12);
  const DenseLU ref(B);
  ASSERT_FALSE(ref.singular);
  std::mt19937 rng(c.seed + 7);
  for (int rep = 0; rep < 3; rep++) {
    const std::vector<double> b =
        rep == 0 ? random_vector(c.m, rng) : sparse_rhs(c.m, rep == 1 ? c.m / 20 : 1, rng);
    for (char trans : {'N', 'T'}) {
      SCOPED_TRACE(std::string("trans ") + trans + " rep " + std::to_string(rep));
      const std::vector<double> want = trans == 'N' ? ref.solve(b) : ref.solve_trans(b);
      const auto xd = o.solve_dense(b, trans);
      const auto xs = o.solve_sparse(b, trans);
      EXPECT_LT(residual(B, xd, b, trans == 'T'), 1e-12);
      EXPECT_LT(residual(B, xs, b, trans == 'T'), 1e-12);
      EXPECT_LT(max_rel_diff(xd, want), 1e-8);
      EXPECT_LT(max_rel_diff(xs, want), 1e-8);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BasicluLarge,
                         ::testing::Values(LargeCase{800, 0.004, 101, 0.1},
                                           LargeCase{800, 0.02, 102, 0.5},
                                           LargeCase{2000, 0.0015, 103, 0.1},
                                           LargeCase{2000, 0.004, 104, 0.5},
                                           LargeCase{2000, 0.01, 105, 0.5}));

// 200 column replacements on a large basis without refactorization.
TEST(BasicluLargeUpdate, LongUpdateSequence) {
  const lu_int m = 2000;
  std::vector<lu_int> perm;
  SparseMatrix B = random_matrix(m, 0.002, 111, &perm);
  std::mt19937 rng(112);
  Object o(m);
  ASSERT_EQ(basiclu_obj_factorize(&o.obj, B.begin.data(), B.end.data(), B.index.data(),
                                  B.value.data()),
            BASICLU_OK);
  for (int done = 0; done < 200; done++) {
    const lu_int pos = static_cast<lu_int>(rng() % m);
    ASSERT_EQ(replace_column(o, B, pos, dominant_column(m, 0.002, perm[pos], rng)), BASICLU_OK);
    if ((done + 1) % 50 == 0) expect_agrees_with_refactorization(o, B, rng, 1e-10);
  }
  EXPECT_EQ(o.stat(BASICLU_NUPDATE), 200);
}

}  // namespace
