// Norms and extrema of plain arrays and work vectors, and the sparse
// accumulation of a column into a work vector.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "simplex/record/glp.h"
#include "simplex/record/vecnorms.h"

namespace {

TEST(VecNorms, PlainArrays) {
  const double d[] = {3.0, -4.0, 0.0};
  const int ints[] = {3, -7, 5};
  EXPECT_DOUBLE_EQ(pm::vec_normp(d, 2, "double", 2.0), 5.0);
  EXPECT_DOUBLE_EQ(pm::vec_normp(d, 3, "double", 1.0), -1.0);  // signs kept
  EXPECT_EQ(pm::vecmax(ints, 3, "int"), 5.0);
  EXPECT_EQ(pm::vecmin(ints, 3, "int"), -7.0);
  EXPECT_EQ(pm::vecmax(ints, 0, "int"), -1e50);
  EXPECT_EQ(pm::vecmax(ints, 3, "Int"), -1e50);  // unknown type name: empty
  EXPECT_EQ(pm::vecmin(d, 3, "float"), 1e50);
  const double z[] = {0.0, -2.0, 4.0};
  EXPECT_EQ(pm::vec_absmin(z, 3, "double", 0), 0.0);
  EXPECT_EQ(pm::vec_absmin(z, 3, "double", 1), 2.0);
  EXPECT_EQ(pm::vec_absmax(z, 3, "double", 1), 4.0);
  const double zeros[] = {0.0, 0.0};
  EXPECT_EQ(pm::vec_absmax(zeros, 2, "double", 0), 0.0);
  EXPECT_EQ(pm::vec_absmax(zeros, 2, "double", 1), -1e50);
  const double with_nan[] = {1.0, std::nan(""), 2.0};
  EXPECT_EQ(pm::vecmax(with_nan, 3, "double"), 2.0);
  EXPECT_EQ(pm::vecmin(with_nan, 3, "double"), 1.0);
}

TEST(VecNorms, WorkVectors) {
  double dense_value[] = {-3.0};
  sparsv dense;
  dense.nnz = -1;
  dense.val = dense_value;
  EXPECT_EQ(pm::pmi_spvec_norm2(&dense, 1), 3.0);
  EXPECT_EQ(pm::pmi_spvec_norminf(&dense, 1), 3.0);
  EXPECT_EQ(pm::dbg_svec_norm(&dense, 1, nullptr, nullptr), 9.0);
  EXPECT_EQ(pm::pmi_spvec_norm2(&dense, 0), 0.0);

  int idx[] = {4, 1};
  double val[] = {1.0, -2.0, 99.0};
  sparsv packed;
  packed.nnz = 2;
  packed.ind = idx;
  packed.val = val;
  EXPECT_DOUBLE_EQ(pm::pmi_spvec_norm2(&packed, 10), std::sqrt(5.0));
  EXPECT_EQ(pm::pmi_spvec_norminf(&packed, 10), 2.0);
  packed.nnz = 0;
  EXPECT_EQ(pm::pmi_spvec_norminf(&packed, 10), 0.0);

  packed.nnz = 2;
  char path[] = "/tmp/pemlo_vecnorm_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const double sum = pm::dbg_svec_norm(&packed, 10, path, nullptr);
  EXPECT_EQ(sum, 5.0);
  std::FILE* f = std::fopen(path, "r");
  ASSERT_NE(f, nullptr);
  double written = 0.0;
  EXPECT_EQ(std::fscanf(f, "norm=%lf", &written), 1);
  std::fclose(f);
  std::remove(path);
  EXPECT_NEAR(written, std::sqrt(sum), 1e-11);
}

TEST(VecNorms, SparseAccumulation) {
  GLP glp;
  std::vector<double> scratch(10, 0.0);
  glp.dwork = scratch.data();
  int b_rows[] = {5, 7};
  double b_vals[] = {2.0, 4.0};
  spcol b;
  b.len = 2;
  b.ind = b_rows;
  b.val = b_vals;

  std::vector<int> a_rows{2, 5, 0, 0};
  std::vector<double> a_vals{1.0, 1.0, 0.0, 0.0};
  sparsv a;
  a.nnz = 2;
  a.ind = a_rows.data();
  a.val = a_vals.data();
  pm::dbg_addsp(&glp, &a, &b, 0.5);
  ASSERT_EQ(a.nnz, 3);
  EXPECT_EQ(a_rows[0], 2);
  EXPECT_EQ(a_rows[1], 5);
  EXPECT_EQ(a_rows[2], 7);
  EXPECT_EQ(a_vals[0], 1.0);
  EXPECT_EQ(a_vals[1], 2.0);
  EXPECT_EQ(a_vals[2], 2.0);
  for (double s : scratch) EXPECT_EQ(s, 0.0);

  sparsv empty;
  std::vector<int> e_rows(2, -1);
  std::vector<double> e_vals(2, 0.0);
  empty.nnz = 0;
  empty.ind = e_rows.data();
  empty.val = e_vals.data();
  pm::dbg_addsp(&glp, &empty, &b, 0.5);
  ASSERT_EQ(empty.nnz, 2);
  EXPECT_EQ(e_rows[0], 5);
  EXPECT_EQ(e_rows[1], 7);
  EXPECT_EQ(e_vals[0], 1.0);
  EXPECT_EQ(e_vals[1], 2.0);
  glp.dwork = nullptr;
}

}  // namespace
