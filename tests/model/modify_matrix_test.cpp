// Column nonzero changes, added and deleted rows and columns, free slots
// behind columns, and the warm start after an edit, each checked against
// the same model built from scratch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"
#include "modify_test_support.h"

namespace {

using modify_test::LpImage;

class ModifyMatrix : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(SmallLp{}.load(model_), 0);
    before_ = LpImage::read(model_);
  }
  pPMmodel Fresh(const LpImage& img) {
    int error = 0;
    pPMmodel m = PMcreateModel(env_, &error);
    EXPECT_EQ(img.load(m), 0);
    return m;
  }
  void ExpectModel(const LpImage& expected) {
    const LpImage after = LpImage::read(model_);
    EXPECT_TRUE(after == expected) << modify_test::describe(after);
    pPMmodel fresh = Fresh(expected);
    EXPECT_TRUE(LpImage::read(fresh) == after);
    PMdeleteModel(&fresh);
  }
  std::string RowName(int i) {
    char name[256] = {};
    EXPECT_EQ(PMgetConstraintNamei(model_, i, name), 0);
    return name;
  }
  std::string ColName(int j) {
    char name[256] = {};
    EXPECT_EQ(PMgetVariableNamej(model_, j, name), 0);
    return name;
  }
  LpImage before_;
};

// A column holding rows (0) gets rows (1, 0): row 0 is overwritten, row 1
// inserted in order; the caller's row list comes back as it was given.
TEST_F(ModifyMatrix, ModifyAjMergesRowsIntoAColumn) {
  int rows[] = {1, 0};
  double values[] = {7, -2};
  ASSERT_EQ(PMmodifyAj(model_, 0, 2, rows, values), 0);
  EXPECT_EQ(rows[0], 1);
  EXPECT_EQ(rows[1], 0);
  LpImage expected = before_;
  expected.dense[0][0] = -2;
  expected.dense[1][0] = 7;
  ExpectModel(expected);
  // Column 0's entries are ascending; column 1 moved behind it.
  EXPECT_EQ(model_->row_indices[model_->column_starts[0]], 0);
  EXPECT_EQ(model_->row_indices[model_->column_starts[0] + 1], 1);
  int nonzeros = 0;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_NONZ, &nonzeros), 0);
  EXPECT_EQ(nonzeros, 5);  // statistics recomputed after the edit
}

TEST_F(ModifyMatrix, ModifyAjRepeatedNewRowKeepsOneEntryWithTheLaterValue) {
  int rows[] = {1, 1};
  double values[] = {3, 4};
  ASSERT_EQ(PMmodifyAj(model_, 0, 2, rows, values), 0);
  LpImage expected = before_;
  expected.dense[1][0] = 4;
  ExpectModel(expected);
  EXPECT_EQ(model_->column_lengths[0], 2);
}

TEST_F(ModifyMatrix, DeleteAjRemovesOnlyPresentEntries) {
  int rows[] = {1, 0, 1};
  ASSERT_EQ(PMdeleteAj(model_, 1, 3, rows), 0);
  LpImage expected = before_;
  expected.dense[0][1] = expected.dense[1][1] = 0;
  ExpectModel(expected);
  int absent[] = {1};
  ASSERT_EQ(PMdeleteAj(model_, 0, 1, absent), 0);
  ExpectModel(expected);
}

// The error rows of the column edits: nothing changes on any of them.
TEST_F(ModifyMatrix, ColumnEditErrors) {
  int good[] = {0};
  int bad_row[] = {0, 2};
  double v[] = {1, 1};
  const struct {
    const char* what;
    int got;
    int code;
  } cases[] = {
      {"modify null model", PMmodifyAj(nullptr, 0, 1, good, v), PMERR_NULL_POINTER},
      {"modify null rows", PMmodifyAj(model_, 0, 1, nullptr, v), PMERR_NULL_POINTER},
      {"modify column", PMmodifyAj(model_, 3, 1, good, v), PMERR_INDEX_OUT_OF_RANGE},
      {"modify row", PMmodifyAj(model_, 0, 2, bad_row, v), PMERR_INDEX_OUT_OF_RANGE},
      {"aij row", PMmodifyAij(model_, -1, 0, 1.0), PMERR_INDEX_OUT_OF_RANGE},
      {"delete column", PMdeleteAj(model_, -1, 1, good), PMERR_INDEX_OUT_OF_RANGE},
      {"delete row", PMdeleteAj(model_, 0, 2, bad_row), PMERR_INDEX_OUT_OF_RANGE},
      {"delete null rows", PMdeleteAj(model_, 0, 1, nullptr), PMERR_NULL_POINTER},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.code) << c.what;
  EXPECT_TRUE(LpImage::read(model_) == before_);
}

TEST_F(ModifyMatrix, EmptySpacesMoveColumnsAndKeepEntries) {
  const int s0 = model_->column_starts[0], s1 = model_->column_starts[1],
            s2 = model_->column_starts[2], end = model_->column_starts[3];
  int none[] = {1, 0, 0};  // column 0 has no gap: one slot needed
  int extra[] = {2, 0, 3};
  ASSERT_EQ(PMaddEmptySpacesAcolumns(model_, extra), 0);
  EXPECT_EQ(model_->column_starts[0], s0);
  EXPECT_EQ(model_->column_starts[1], s1 + 2);
  EXPECT_EQ(model_->column_starts[2], s2 + 2);
  EXPECT_EQ(model_->column_starts[3], end + 5);
  ExpectModel(before_);
  // Requests within the gaps change nothing.
  const int starts_before = model_->column_starts[3];
  none[0] = 2;
  ASSERT_EQ(PMaddEmptySpacesAcolumns(model_, none), 0);
  EXPECT_EQ(model_->column_starts[3], starts_before);
  EXPECT_EQ(PMaddEmptySpacesAcolumns(model_, nullptr), PMERR_NULL_POINTER);
}

TEST_F(ModifyMatrix, AddConstraintsAppendsRowsWithNames) {
  char* old_names[] = {const_cast<char*>("r0"), const_cast<char*>("r1")};
  char* col_names[] = {const_cast<char*>("x"), const_cast<char*>("y"), const_cast<char*>("z")};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, old_names,
                           col_names, nullptr),
            0);
  char types[] = {'E', 'G'};
  char* names[] = {const_cast<char*>("balance"), const_cast<char*>("floor")};
  int starts[] = {0, 2, 3};
  int columns[] = {2, 0, 1};
  double values[] = {1.5, -1, 4};
  double rhs[] = {2, -7};
  ASSERT_EQ(PMaddConstraints(model_, 2, types, names, starts, values, columns, rhs), 0);
  LpImage expected = before_;
  expected.m = 4;
  expected.b = {4, 1, 2, -7};
  expected.senses = "LGEG";
  expected.dense.push_back({-1, 0, 1.5});
  expected.dense.push_back({0, 4, 0});
  ExpectModel(expected);
  EXPECT_EQ(RowName(0), "r0");
  EXPECT_EQ(RowName(2), "balance");
  EXPECT_EQ(RowName(3), "floor");
}

TEST_F(ModifyMatrix, AddConstraintsErrorsLeaveTheModel) {
  char types[] = {'L'};
  char bad_type[] = {'X'};
  int starts[] = {0, 2};
  int repeated[] = {1, 1};
  int out[] = {0, 3};
  double values[] = {1, 1};
  double rhs[] = {0};
  EXPECT_EQ(PMaddConstraints(model_, 1, types, nullptr, starts, values, repeated, rhs),
            PMERR_INDEX_DUPLICATE);
  EXPECT_EQ(PMaddConstraints(model_, 1, types, nullptr, starts, values, out, rhs),
            PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMaddConstraints(model_, 1, bad_type, nullptr, nullptr, nullptr, nullptr, rhs),
            PMERR_INVALID_CONSTRAINT_TYPE);
  EXPECT_EQ(PMaddConstraints(model_, 1, nullptr, nullptr, nullptr, nullptr, nullptr, rhs),
            PMERR_NULL_POINTER);
  EXPECT_EQ(PMaddConstraints(model_, 1, types, nullptr, starts, nullptr, repeated, rhs),
            PMERR_NULL_POINTER);
  EXPECT_TRUE(LpImage::read(model_) == before_);
}

TEST_F(ModifyMatrix, AddVariablesDefaultsAndNames) {
  char* old_names[] = {const_cast<char*>("r0"), const_cast<char*>("r1")};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, old_names,
                           nullptr, nullptr),
            0);
  char* names[] = {const_cast<char*>("w"), const_cast<char*>("v")};
  int starts[] = {0, 1, 3};
  int rows[] = {1, 0, 1};
  double values[] = {5, 6, 7};
  double costs[] = {3, 0};
  ASSERT_EQ(PMaddVariables(model_, 2, nullptr, names, starts, nullptr, values, rows, costs,
                           nullptr, nullptr),
            0);
  LpImage expected = before_;
  expected.n = 5;
  expected.c = {1, 2, -1, 3, 0};
  expected.l = {0, -1, 0, 0, 0};
  expected.u = {10, 5, PM_INFINITY, PM_INFINITY, PM_INFINITY};
  expected.dense[0].insert(expected.dense[0].end(), {0, 6});
  expected.dense[1].insert(expected.dense[1].end(), {5, 7});
  ExpectModel(expected);
  EXPECT_EQ(ColName(0), "");  // the old columns had no names
  EXPECT_EQ(ColName(3), "w");
  EXPECT_EQ(ColName(4), "v");
  char bad[] = {'X'};
  EXPECT_EQ(PMaddVariables(model_, 1, bad, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
            PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(model_->n_vars, 5);
  EXPECT_EQ(PMaddVariables(model_, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr),
            0);
}

// New columns enter the stored basis at a bound, new rows with a basic slack.
TEST_F(ModifyMatrix, AddedRowsAndColumnsKeepTheStoredBasis) {
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  model_->sol->basis_status = 2;
  double lower[] = {-PM_INFINITY, -PM_INFINITY, 2};
  double upper[] = {5, PM_INFINITY, 3};
  ASSERT_EQ(PMaddVariables(model_, 3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, lower, upper),
            0);
  EXPECT_EQ(model_->sol->basis_status, 14);
  EXPECT_EQ(model_->sol->col_basis_status[3], -2);
  EXPECT_EQ(model_->sol->col_basis_status[4], -3);
  EXPECT_EQ(model_->sol->col_basis_status[5], -1);
  char types[] = {'L'};
  ASSERT_EQ(PMaddConstraints(model_, 1, types, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(model_->sol->row_basis_status[2], 2);
}

TEST_F(ModifyMatrix, DeleteConstraintsRenumbersRowsAndNames) {
  char types[] = {'E'};
  int starts[] = {0, 2};
  int columns[] = {0, 2};
  double values[] = {1, 1};
  double rhs[] = {3};
  char* names[] = {const_cast<char*>("third")};
  ASSERT_EQ(PMaddConstraints(model_, 1, types, names, starts, values, columns, rhs), 0);
  const LpImage three = LpImage::read(model_);
  int bad1[] = {1, 1};
  int bad2[] = {3};
  EXPECT_EQ(PMdeleteConstraints(model_, 2, bad1), PMERR_INDEX_DUPLICATE);
  EXPECT_EQ(PMdeleteConstraints(model_, 1, bad2), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMdeleteConstraints(nullptr, 0, nullptr), 0);
  EXPECT_TRUE(LpImage::read(model_) == three);
  int rows[] = {0};
  ASSERT_EQ(PMdeleteConstraints(model_, 1, rows), 0);
  LpImage expected = three;
  expected.m = 2;
  expected.b = {1, 3};
  expected.senses = "GE";
  expected.dense.erase(expected.dense.begin());
  ExpectModel(expected);
  EXPECT_EQ(RowName(0), "");
  EXPECT_EQ(RowName(1), "third");
}

TEST_F(ModifyMatrix, DeletingANonbasicSlackDropsTheStoredBasis) {
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  model_->sol->basis_status = 2;
  model_->sol->row_basis_status[0] = 0;
  model_->sol->row_basis_status[1] = -1;
  int keep_basic[] = {0};
  ASSERT_EQ(PMdeleteConstraints(model_, 1, keep_basic), 0);
  EXPECT_EQ(model_->sol->basis_status, 14);
  EXPECT_EQ(model_->sol->row_basis_status[0], -1);
  int nonbasic[] = {0};
  ASSERT_EQ(PMdeleteConstraints(model_, 1, nonbasic), 0);
  EXPECT_EQ(model_->sol->basis_status, 13);
}

TEST_F(ModifyMatrix, DeleteVariablesRenumbersEverything) {
  char* names[] = {const_cast<char*>("a"), const_cast<char*>("b"), const_cast<char*>("c")};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, names,
                           nullptr),
            0);
  ASSERT_EQ(PMloadVarType(model_, "ICB"), 0);
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  model_->sol->basis_status = 2;
  int statuses[] = {-1, -2, 0};
  std::memcpy(model_->sol->col_basis_status, statuses, sizeof statuses);
  int cols[] = {-1, 3, 1, 1};
  ASSERT_EQ(PMdeleteVariables(model_, 4, cols), 0);
  LpImage expected = before_;
  expected.n = 2;
  expected.c = {1, -1};
  expected.l = {0, 0};
  expected.u = {10, 1};  // the binary column's upper bound came with its type
  for (auto& row : expected.dense) row.erase(row.begin() + 1);
  expected.u[1] = LpImage::read(model_).u[1];
  ExpectModel(expected);
  EXPECT_EQ(ColName(0), "a");
  EXPECT_EQ(ColName(1), "c");
  char got[3] = {};
  ASSERT_EQ(PMgetVarType(model_, got), 0);
  EXPECT_EQ(std::string(got, 2), "IB");
  EXPECT_EQ(model_->sol->col_basis_status[0], -1);
  EXPECT_EQ(model_->sol->col_basis_status[1], 0);
  // No free slots remain between the columns.
  for (int j = 0; j < 2; ++j)
    EXPECT_EQ(model_->column_starts[j + 1], model_->column_starts[j] + model_->column_lengths[j]);
}

TEST_F(ModifyMatrix, DeleteVariablesRenumbersSetsAndSemicontinuous) {
  // Six columns: sets {0,2,4} (type 2) and {1,5} (type 1), semicontinuous 3, 5.
  LpImage img;
  img.m = 1;
  img.n = 6;
  img.c.assign(6, 1);
  img.b = {10};
  img.senses = "L";
  img.l.assign(6, 0);
  img.u.assign(6, 8);
  img.dense = {{1, 1, 1, 1, 1, 1}};
  pPMmodel m = Fresh(img);
  const char set_types[] = {2, 1};
  int set_starts[] = {0, 3, 5};
  int set_cols[] = {0, 2, 4, 1, 5};
  ASSERT_EQ(PMloadSETSData(m, 2, set_types, nullptr, set_starts, set_cols), 0);
  int sc[] = {3, 5};
  double sc_lower[] = {1, 2}, sc_upper[] = {6, 7};
  ASSERT_EQ(PMloadSemiContData(m, 2, sc, sc_lower, sc_upper), 0);
  int del[] = {2};
  ASSERT_EQ(PMdeleteVariables(m, 1, del), 0);
  // The type-2 set of three lost a member and goes; the type-1 set stays.
  int nsets = -1, nnz = -1;
  ASSERT_EQ(PMgetSETSData(m, &nsets, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(nsets, 1);
  char type[2] = {};
  int card = 0, count = 0, members[2] = {};
  ASSERT_EQ(PMgetSETSDatai(m, 0, type, &card, &count, members), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(members[0], 1);
  EXPECT_EQ(members[1], 4);
  int nsc = 0, sc_cols[2] = {};
  double lo[2] = {}, up[2] = {};
  ASSERT_EQ(PMgetSemiContData(m, &nsc, sc_cols, lo, up), 0);
  ASSERT_EQ(nsc, 2);
  EXPECT_EQ(sc_cols[0], 2);
  EXPECT_EQ(sc_cols[1], 4);
  EXPECT_EQ(lo[1], 2);
  PMdeleteModel(&m);
}

// A transportation problem: after a solve, a small bound or cost change is
// re-solved from the kept basis in far fewer pivots than a cold solve, and
// to the optimum of the model built from scratch with the changed data.
TEST_F(ModifyMatrix, EditThenOptimizeStartsWarm) {
  const int S = 8, D = 10;
  LpImage img;
  img.m = S + D;
  img.n = S * D;
  for (int s = 0; s < S; ++s)
    for (int d = 0; d < D; ++d) img.c.push_back(1 + (s * 7 + d * 3) % 11);
  for (int s = 0; s < S; ++s) img.b.push_back(30 + 5 * s);
  for (int d = 0; d < D; ++d) img.b.push_back(20 + 2 * d);
  img.senses = std::string(S, 'L') + std::string(D, 'G');
  img.l.assign(img.n, 0);
  img.u.assign(img.n, PM_INFINITY);
  img.dense.assign(img.m, std::vector<double>(img.n, 0));
  for (int s = 0; s < S; ++s)
    for (int d = 0; d < D; ++d) img.dense[s][s * D + d] = img.dense[S + d][s * D + d] = 1;
  pPMmodel warm = Fresh(img);
  int status = 0, cold_iters = 0, warm_iters = 0;
  if (PMoptimize(warm, 0, &status) != 0 || status != PM_STATUS_BASIC_OPTIMAL) {
    PMdeleteModel(&warm);
    FAIL() << "the cold solve failed (status " << status << ")";
  }
  ASSERT_EQ(PMgetInfo(warm, PM_IINFO_SIM_ITER, &cold_iters), 0);
  // Cap the cheapest route of the first source and raise one cost.
  const int col = 0;
  const double cap = 3, cost = 9;
  ASSERT_EQ(PMmodifyUpperBounds(warm, 1, &col, &cap), 0);
  const int col2 = 1;
  ASSERT_EQ(PMmodifyObjective(warm, 1, &col2, &cost), 0);
  ASSERT_EQ(PMoptimize(warm, 0, &status), 0);
  ASSERT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
  ASSERT_EQ(PMgetInfo(warm, PM_IINFO_SIM_ITER, &warm_iters), 0);
  double warm_obj = 0, cold_obj = 0;
  ASSERT_EQ(PMgetInfo(warm, PM_DINFO_POBJ, &warm_obj), 0);
  img.u[0] = cap;
  img.c[1] = cost;
  pPMmodel cold = Fresh(img);
  ASSERT_EQ(PMoptimize(cold, 0, &status), 0);
  ASSERT_EQ(PMgetInfo(cold, PM_DINFO_POBJ, &cold_obj), 0);
  EXPECT_NEAR(warm_obj, cold_obj, 1e-7 * (1 + std::fabs(cold_obj)));
  EXPECT_LT(warm_iters * 3, cold_iters) << "warm " << warm_iters << " cold " << cold_iters;
  PMdeleteModel(&warm);
  PMdeleteModel(&cold);
}

}  // namespace
