// Nonlinear structure getters over a pattern installed the way the
// nonlinear loader stores it, the reduced dimensions, and rows of a model
// without columns.
#include "core/alloc.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"
#include "simplex/record/splex_pam.h"

namespace {

TEST_F(ModelTest, NonlinearStructureGetters) {
  SmallLp lp;  // column 0: row 0; column 1: rows 0, 1; column 2: row 1
  ASSERT_EQ(lp.load(model_), 0);
  // Nonlinear entries: column 1 at both its positions, column 2 at its one.
  ASSERT_EQ(pm::IntCalloc(&model_->nlp_col_starts, 4, PM_HERE), 0);
  ASSERT_EQ(pm::IntCalloc(&model_->nlp_col_lengths, 3, PM_HERE), 0);
  ASSERT_EQ(pm::IntCalloc(&model_->nlp_positions, 3, PM_HERE), 0);
  ASSERT_EQ(pm::IntCalloc(&model_->nlp_row_counts, 3, PM_HERE), 0);
  ASSERT_EQ(pm::IntCalloc(&model_->nlp_obj_columns, 1, PM_HERE), 0);
  const int starts[] = {0, 0, 2, 3}, lens[] = {0, 2, 1}, pos[] = {0, 1, 0};
  for (int j = 0; j < 4; ++j) model_->nlp_col_starts[j] = starts[j];
  for (int j = 0; j < 3; ++j) {
    model_->nlp_col_lengths[j] = lens[j];
    model_->nlp_positions[j] = pos[j];
  }
  model_->nlp_row_counts[0] = 1;
  model_->nlp_row_counts[1] = 2;
  model_->nlp_nonzeros = 3;
  model_->nlp_obj_columns[0] = 2;
  model_->nlp_obj_count = 1;

  int count = -1, cols[3];
  double vals[3];
  ASSERT_EQ(PMgetNLPConstraintDatai(model_, 1, &count, cols, vals), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(cols[0], 1);
  EXPECT_EQ(cols[1], 2);
  EXPECT_EQ(vals[0], 2.0);
  EXPECT_EQ(vals[1], 1.0);
  ASSERT_EQ(PMgetNLPConstraintDatai(model_, 0, &count, cols, vals), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(cols[0], 1);
  EXPECT_EQ(vals[0], 3.0);
  int rows[3];
  ASSERT_EQ(PMgetNLPVariableDataj(model_, 1, &count, rows, vals), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(rows[0], 0);
  EXPECT_EQ(rows[1], 1);
  EXPECT_EQ(vals[1], 2.0);
  EXPECT_EQ(PMgetNLPVariableDataj(model_, 1, nullptr, rows, vals), PMERR_NULL_POINTER);
  ASSERT_EQ(PMgetNLPObjectiveData(model_, &count, cols, vals), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(cols[0], 2);
  EXPECT_EQ(vals[0], -1.0);
  char type = 0, nlp = 0;
  double rhs = 0;
  ASSERT_EQ(PMgetConstraintDatai(model_, 1, &type, &nlp, &rhs), 0);
  EXPECT_EQ(nlp, 1);
  int nlpnnz = 0, objnnz = 0;
  ASSERT_EQ(PMgetDimensions(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nlpnnz,
                            &objnnz, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(nlpnnz, 3);
  EXPECT_EQ(objnnz, 1);
}

TEST_F(ModelTest, ReducedDimensionsAndEmptyColumns) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  int v = -1, c = -1, z = -1, i = -1;
  EXPECT_EQ(PMgetReducedDim(model_, &v, &c, &z, &i), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  model_->sol->reduced_cols = 2;
  model_->sol->reduced_rows = 1;
  model_->sol->reduced_nonzeros = 2;
  ASSERT_EQ(PMgetReducedDim(model_, &v, &c, &z, &i), 0);
  EXPECT_EQ(v, 2);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(z, 2);
  EXPECT_EQ(i, 0);

  // Rows of a model without columns have no entries.
  int error = 0;
  pPMmodel m = PMcreateModel(env_, &error);
  const double b[] = {1, 2};
  const char s[] = {'E', 'N'};
  const int starts[] = {0};
  ASSERT_EQ(PMloadLPData(m, 2, 0, 1, 0, nullptr, b, s, 0, starts, nullptr, nullptr, nullptr,
                         nullptr, nullptr),
            0);
  int count = -1, cols[1];
  double vals[1];
  EXPECT_EQ(PMgetLPConstraintDatai(m, 1, nullptr, nullptr, &count, cols, vals), 0);
  EXPECT_EQ(count, 0);
  PMdeleteModel(&m);
}

TEST_F(ModelTest, DataChangeResetMarksResultsStale) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  model_->sol->model_status = 1;
  model_->sol->primal_status = 1;
  model_->sol->method = 3;
  pm::pmi_data_change_reset(model_);
  EXPECT_EQ(model_->sol->model_status, 14);
  EXPECT_EQ(model_->sol->primal_status, 12);
  EXPECT_EQ(model_->sol->method, 0);
  EXPECT_EQ(model_->mipsol, nullptr);
  // The node-model mark keeps the MIP result.
  ASSERT_EQ(pm::PMmipallocateSolution(model_), 0);
  model_->splex_pam->mipmode = 1;
  pm::pmi_data_change_reset(model_);
  EXPECT_NE(model_->mipsol, nullptr);
  model_->splex_pam->mipmode = 0;
}

}  // namespace
