// Matrix views of a model (column copy, row copy, nonlinear pattern) and
// model compression, checked against dense reference matrices.
#include <gtest/gtest.h>

#include <vector>

#include "core/alloc.h"
#include "core/containers/lmat.h"
#include "model/getters/matrix_views.h"
#include "model/record/model.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

using Dense = std::vector<std::vector<double>>;  // [row][column]

// The dense matrix an lmat describes; `by_rows` says what its vectors are.
Dense densify(const lmat* a, int rows, int cols, bool by_rows) {
  Dense d(rows, std::vector<double>(cols, 0.0));
  for (int v = 0; v < a->nvec; ++v)
    for (int p = a->adjlist[v]; p < a->adjlist[v + 1]; ++p) {
      const double value = a->vals ? a->vals[p] : 1.0;
      if (by_rows) d[v][a->subs[p]] = value; else d[a->subs[p]][v] = value;
    }
  return d;
}

class MatrixViewTest : public ModelTest {
 protected:
  // 3 rows x 3 columns with two tiny coefficients (1e-12 at (0,1), 0 at (2,2)).
  void load() {
    const int starts[4] = {0, 2, 4, 6};
    const int rows[6] = {2, 0, 1, 0, 2, 1};  // column 0 lists its rows descending
    const double values[6] = {5, 1, 2, 1e-12, 0.0, 3};
    const double c[3] = {0, 0, 0}, b[3] = {1, 1, 1};
    ASSERT_EQ(PMloadLPData(model_, 3, 3, 1, 0, c, b, "LLL", 6, starts, nullptr, values, rows,
                           nullptr, nullptr),
              0);
  }
  const Dense full_{{1, 1e-12, 0}, {0, 2, 3}, {5, 0, 0}};
};

TEST_F(MatrixViewTest, ColumnCopyDropsTinyEntriesAndCountsThem) {
  load();
  struct Case { double tol; int keep; int dropped; Dense expect; } cases[] = {
      {1e-9, 1, 2, {{1, 0, 0}, {0, 2, 3}, {5, 0, 0}}},
      {0.0, 0, 0, full_},
      {0.0, 1, 1, full_},  // the stored zero goes; dense view is the same
  };
  for (const Case& c : cases) {
    int dropped = -1;
    lmat* a = pm::lmat_get_acol_model(model_, 2, 5, 0, c.keep, &dropped, c.tol);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(dropped, c.dropped);
    EXPECT_EQ(a->nvec, 3);
    EXPECT_EQ(a->maxnvec, 5);
    EXPECT_EQ(a->maxnnz, 11);
    EXPECT_EQ(a->adjlist[3], 6 - c.dropped);
    EXPECT_EQ(densify(a, 3, 3, false), c.expect);
    pm::lmat_destroy(&a);
  }
}

TEST_F(MatrixViewTest, RowCopyHasAscendingColumnsAndFilters) {
  load();
  lmat* a = pm::lmat_get_arow_model(model_, 1, 0, 1, 0, 0.0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->nvec, 3);
  EXPECT_EQ(a->maxnvec, 4);
  EXPECT_EQ(densify(a, 3, 3, true), full_);
  EXPECT_EQ(a->adjlist[3], 6);
  for (int r = 0; r < 3; ++r)
    for (int p = a->adjlist[r] + 1; p < a->adjlist[r + 1]; ++p) EXPECT_LT(a->subs[p - 1], a->subs[p]);
  pm::lmat_destroy(&a);
  // the filter with tolerance 0 drops the stored zero and compacts the rows
  a = pm::lmat_get_arow_model(model_, 0, 0, 1, 1, 0.0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->adjlist[3], 5);
  EXPECT_EQ(densify(a, 3, 3, true), full_);
  pm::lmat_destroy(&a);
  // pattern only
  a = pm::lmat_get_arow_model(model_, 0, 0, 0, 1, 1e-9);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->vals, nullptr);
  EXPECT_EQ(densify(a, 3, 3, true), (Dense{{1, 0, 0}, {0, 1, 1}, {1, 0, 0}}));
  pm::lmat_destroy(&a);
}

TEST_F(MatrixViewTest, NonlinearPositionsStay) {
  load();
  // column 1 occurs nonlinearly in row 0 (where its coefficient is 1e-12)
  const int nlp_starts[4] = {0, 0, 1, 1}, nlp_lengths[3] = {0, 1, 0}, nlp_rows[1] = {0};
  ASSERT_EQ(PMloadNLPData(model_, nlp_starts, nlp_lengths, nullptr, nlp_rows, 0, nullptr, nullptr),
            0);
  int dropped = -1;
  lmat* a = pm::lmat_get_acol_model(model_, 0, 0, 1, 1, &dropped, 1e-9);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(dropped, 1);  // only the zero at (2,2)
  EXPECT_EQ(densify(a, 3, 3, false), (Dense{{1, 1.0, 0}, {0, 2, 3}, {5, 0, 0}}));
  pm::lmat_destroy(&a);
  lmat* p = pm::lmat_get_arow_model_nlp(model_, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nvec, 3);
  EXPECT_EQ(p->adjlist[3], 1);
  EXPECT_EQ(p->subs[0], 1);
  EXPECT_EQ(p->adjlist[1], 1);
  pm::lmat_destroy(&p);
}

TEST_F(MatrixViewTest, EmptyModels) {
  int dropped = 0;
  EXPECT_EQ(pm::lmat_get_acol_model(model_, 0, 0, 0, 0, &dropped, 0.0), nullptr);  // not loaded
  const int starts[3] = {0, 0, 0};
  const double c[2] = {1, 1};
  ASSERT_EQ(PMloadLPData(model_, 0, 2, 1, 0, c, nullptr, nullptr, 0, starts, nullptr, nullptr,
                         nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(pm::lmat_get_arow_model_nlp(model_, 0), nullptr);  // no rows
}

TEST_F(ModelTest, CompressClosesColumnGaps) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  // Rebuild the matrix with holes: starts 0, 10, 20, lengths 1, 0, 2.
  ASSERT_GE(model_->col_capacity, 3);
  ASSERT_EQ(pm::DoubleRealloc(&model_->values, 31, PM_HERE), 0);
  ASSERT_EQ(pm::IntRealloc(&model_->row_indices, 31, PM_HERE), 0);
  model_->nonzero_capacity = 30;
  const int starts[4] = {0, 10, 20, 30}, lengths[3] = {1, 0, 2};
  for (int j = 0; j < 3; ++j) {
    model_->column_starts[j] = starts[j];
    model_->column_lengths[j] = lengths[j];
  }
  model_->column_starts[3] = 30;
  model_->values[0] = 7;
  model_->row_indices[0] = 0;
  model_->values[20] = 8;
  model_->row_indices[20] = 0;
  model_->values[21] = 9;
  model_->row_indices[21] = 1;
  model_->nonzero_count = 3;
  ASSERT_EQ(PMcompressModel(model_), 0);
  EXPECT_EQ(model_->column_starts[0], 0);
  EXPECT_EQ(model_->column_starts[1], 1);
  EXPECT_EQ(model_->column_starts[2], 1);
  EXPECT_EQ(model_->column_starts[3], 3);
  EXPECT_EQ(model_->nonzero_capacity, 3);
  EXPECT_EQ(model_->values[1], 8);
  EXPECT_EQ(model_->values[2], 9);
  EXPECT_EQ(model_->row_indices[2], 1);
  // the getters see the same matrix; a second call changes nothing
  std::vector<double> v(3);
  std::vector<int> r(3), s(4);
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, s.data(), nullptr,
                        v.data(), r.data(), nullptr, nullptr),
            0);
  EXPECT_EQ(v, (std::vector<double>{7, 8, 9}));
  ASSERT_EQ(PMcompressModel(model_), 0);
  EXPECT_EQ(model_->column_starts[3], 3);
  EXPECT_EQ(model_->values[2], 9);
  EXPECT_EQ(PMcompressModel(nullptr), 0);
}

}  // namespace
