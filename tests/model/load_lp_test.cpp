// Loading an LP: the error table, duplicate merging, bounds, the failed
// load that leaves a usable model, and the ordering of column entries.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "model/record/model.h"
#include "model_fixture.h"

namespace {

struct LoadCase {
  const char* name;
  std::function<void(SmallLp&)> change;
  int expected;
  // Which arrays to pass as NULL.
  bool null_obj = false, null_rhs = false, null_senses = false, null_starts = false,
       null_rows = false;
  bool lengths = false;
  std::vector<int> lens{};
};

int load_case(pPMmodel model, SmallLp& lp, const LoadCase& c) {
  return PMloadLPData(model, lp.m, lp.n, 1, 0.0, c.null_obj ? nullptr : lp.c.data(),
                      c.null_rhs ? nullptr : lp.b.data(),
                      c.null_senses ? nullptr : lp.senses.data(),
                      static_cast<int>(lp.values.size()),
                      c.null_starts ? nullptr : lp.starts.data(),
                      c.lengths ? c.lens.data() : nullptr, lp.values.data(),
                      c.null_rows ? nullptr : lp.rows.data(), lp.lower.data(), lp.upper.data());
}

TEST_F(ModelTest, LoadLPDataTableOfCases) {
  const LoadCase cases[] = {
      {"valid 2x3", [](SmallLp&) {}, 0},
      {"bad row type", [](SmallLp& lp) { lp.senses[1] = 'X'; }, PMERR_INVALID_CONSTRAINT_TYPE},
      {"lower-case row type", [](SmallLp& lp) { lp.senses[0] = 'e'; },
       PMERR_INVALID_CONSTRAINT_TYPE},
      {"starts not ascending", [](SmallLp& lp) { lp.starts = {0, 3, 1, 4}; },
       PMERR_BAD_COLUMN_STARTS},
      {"length beyond span", [](SmallLp&) {}, PMERR_BAD_COLUMN_LENGTHS, false, false, false,
       false, false, true, {1, 3, 0}},
      {"negative length", [](SmallLp&) {}, PMERR_BAD_COLUMN_LENGTHS, false, false, false, false,
       false, true, {1, -1, 1}},
      {"lengths do not add up", [](SmallLp&) {}, PMERR_BAD_TOTAL_NONZEROS, false, false, false,
       false, false, true, {1, 1, 1}},
      {"start[n] below nnz", [](SmallLp& lp) { lp.starts[3] = 3; }, PMERR_BAD_TOTAL_NONZEROS},
      {"row index out of range", [](SmallLp& lp) { lp.rows[2] = 2; }, PMERR_INDEX_OUT_OF_RANGE},
      {"negative row index", [](SmallLp& lp) { lp.rows[0] = -1; }, PMERR_INDEX_OUT_OF_RANGE},
      {"negative rows", [](SmallLp& lp) { lp.m = -2; }, PMERR_BAD_INPUT_VALUES},
      {"negative columns", [](SmallLp& lp) { lp.n = -1; }, PMERR_BAD_INPUT_VALUES},
      {"negative start", [](SmallLp& lp) { lp.starts[0] = -2; }, PMERR_BAD_COLUMN_STARTS},
      {"objective NULL", [](SmallLp&) {}, PMERR_NULL_POINTER, true},
      {"rhs NULL", [](SmallLp&) {}, PMERR_NULL_POINTER, false, true},
      {"senses NULL", [](SmallLp&) {}, PMERR_NULL_POINTER, false, false, true},
      {"starts NULL", [](SmallLp&) {}, PMERR_NULL_POINTER, false, false, false, true},
      {"row indices NULL", [](SmallLp&) {}, PMERR_NULL_POINTER, false, false, false, false, true},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    int error = 0;
    pPMmodel m = PMcreateModel(env_, &error);
    ASSERT_NE(m, nullptr);
    SmallLp lp;
    c.change(lp);
    EXPECT_EQ(load_case(m, lp, c), c.expected);
    EXPECT_EQ(m->status, c.expected == 0 ? 14 : 13);
    if (c.expected != 0) {
      EXPECT_EQ(m->n_vars, 0);
      EXPECT_EQ(m->values, nullptr);
    }
    EXPECT_EQ(PMdeleteModel(&m), 0);
  }
  // Objective sense other than +-1.
  SmallLp lp;
  EXPECT_EQ(PMloadLPData(model_, lp.m, lp.n, 2, 0.0, lp.c.data(), lp.b.data(), lp.senses.data(),
                         4, lp.starts.data(), nullptr, lp.values.data(), lp.rows.data(),
                         nullptr, nullptr),
            PMERR_INVALID_OBJSENSE);
  EXPECT_EQ(PMloadLPData(nullptr, 0, 0, 1, 0.0, nullptr, nullptr, nullptr, 0, lp.starts.data(),
                         nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
}

TEST_F(ModelTest, SecondLoadIsRefusedAndFirstStaysIntact) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  EXPECT_EQ(model_->status, 14);
  SmallLp other;
  other.c = {9, 9, 9};
  EXPECT_EQ(other.load(model_), PMERR_ALREADY_LOADED);
  EXPECT_EQ(model_->status, 14);
  EXPECT_EQ(model_->objective[0], 1.0);
  EXPECT_EQ(model_->n_cons, 2);
  EXPECT_EQ(model_->nonzero_count, 4);
}

TEST_F(ModelTest, FailedLoadKeepsParametersAndAllowsACorrectedLoad) {
  int level = 0;
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 2), 0);
  auto log = [](pPMmodel, const char*, void*) {};
  ASSERT_EQ(PMsetModelLogfunc(model_, log, nullptr), 0);
  SmallLp bad;
  bad.rows[3] = 7;
  EXPECT_EQ(bad.load(model_), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(model_->status, 13);
  EXPECT_NE(model_->pam_items, nullptr);
  EXPECT_NE(model_->splex_pam, nullptr);
  EXPECT_NE(model_->iteration_tally, nullptr);
  EXPECT_NE(model_->log_relay, nullptr);
  EXPECT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, &level), 0);
  EXPECT_EQ(level, 2);
  SmallLp good;
  EXPECT_EQ(good.load(model_), 0);
  EXPECT_EQ(model_->status, 14);
}

TEST_F(ModelTest, EmptyLpLoads) {
  const int starts[] = {0};
  EXPECT_EQ(PMloadLPData(model_, 0, 0, 1, 0.0, nullptr, nullptr, nullptr, 0, starts, nullptr,
                         nullptr, nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(model_->status, 14);
  EXPECT_EQ(model_->col_capacity, 1);
}

TEST_F(ModelTest, DuplicatesAreSummedAndGapsKept) {
  // Column 0: rows 0, 0, 1 with 2, 3, 4; column 1: rows 1, 1 with 1, -1.
  const double c[] = {0, 0};
  const double b[] = {0, 0};
  const char s[] = {'E', 'E'};
  const int starts[] = {0, 3, 5};
  const double v[] = {2, 3, 4, 1, -1};
  const int r[] = {0, 0, 1, 1, 1};
  ASSERT_EQ(PMloadLPData(model_, 2, 2, 1, 0.0, c, b, s, 5, starts, nullptr, v, r, nullptr,
                         nullptr),
            0);
  EXPECT_EQ(model_->nonzero_count, 5);  // as passed
  EXPECT_EQ(model_->column_lengths[0], 2);
  EXPECT_EQ(model_->column_lengths[1], 1);
  EXPECT_EQ(model_->column_starts[1], 3);
  EXPECT_EQ(model_->row_indices[0], 0);
  EXPECT_EQ(model_->values[0], 5.0);
  EXPECT_EQ(model_->values[1], 4.0);
  EXPECT_EQ(model_->values[3], 0.0);  // explicit zero entry
  // Lengths {2, 1} with starts {0, 2, 4} and nnz 3: position 3 is a gap.
  int error = 0;
  pPMmodel m = PMcreateModel(env_, &error);
  const int starts2[] = {0, 2, 4};
  const int lens[] = {2, 1};
  const double v2[] = {1, 2, 3, 99};
  const int r2[] = {0, 1, 0, 1};
  EXPECT_EQ(PMloadLPData(m, 2, 2, -1, 0.0, c, b, s, 3, starts2, lens, v2, r2, nullptr, nullptr),
            0);
  EXPECT_EQ(m->pars.objsense, -1);
  EXPECT_EQ(m->nonzero_capacity, 4);
  PMdeleteModel(&m);
}

TEST_F(ModelTest, BoundsAreClampedAndDefaulted) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double c[] = {0, 0, 0, 0};
  const int starts[] = {0, 0, 0, 0, 0};
  const double lower[] = {-1e40, nan, -5, 1};
  const double upper[] = {1e35, nan, 7, 1e30};
  ASSERT_EQ(PMloadLPData(model_, 0, 4, 1, 0.0, c, nullptr, nullptr, 0, starts, nullptr, nullptr,
                         nullptr, lower, upper),
            0);
  EXPECT_EQ(model_->lower_bounds[0], -1e30);
  EXPECT_EQ(model_->lower_bounds[1], -1e30);
  EXPECT_EQ(model_->lower_bounds[2], -5.0);
  EXPECT_EQ(model_->upper_bounds[0], 1e30);
  EXPECT_EQ(model_->upper_bounds[1], 1e30);
  EXPECT_EQ(model_->upper_bounds[2], 7.0);
  int error = 0;
  pPMmodel m = PMcreateModel(env_, &error);
  ASSERT_EQ(PMloadLPData(m, 0, 4, 1, 0.0, c, nullptr, nullptr, 0, starts, nullptr, nullptr,
                         nullptr, nullptr, nullptr),
            0);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(m->lower_bounds[j], 0.0);
    EXPECT_EQ(m->upper_bounds[j], 1e30);
  }
  PMdeleteModel(&m);
}

TEST_F(ModelTest, TransposeOrdersEachColumnAndKeepsGaps) {
  // Column 0 rows {5, 1, 3}, column 1 rows {4, 0} inside a span of 3.
  const double c[] = {0, 0};
  std::vector<double> b(6, 0.0);
  std::vector<char> s(6, 'L');
  const int starts[] = {0, 3, 6};
  const int lens[] = {3, 2};
  const double v[] = {50, 10, 30, 40, 0.5, -1};
  const int r[] = {5, 1, 3, 4, 0, 0};
  ASSERT_EQ(PMloadLPData(model_, 6, 2, 1, 0.0, c, b.data(), s.data(), 5, starts, lens, v, r,
                         nullptr, nullptr),
            0);
  ASSERT_EQ(pm::PMtransposeA(model_), 0);
  EXPECT_EQ(model_->transposed_flag, 1);
  EXPECT_EQ(std::vector<int>(model_->row_indices, model_->row_indices + 3),
            (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(std::vector<double>(model_->values, model_->values + 3),
            (std::vector<double>{10, 30, 50}));
  EXPECT_EQ(model_->column_lengths[1], 2);
  EXPECT_EQ(model_->row_indices[3], 0);
  EXPECT_EQ(model_->values[3], 0.5);
  EXPECT_EQ(model_->row_indices[4], 4);
  // The row-wise copy skips the gap.
  ASSERT_EQ(pm::PMsetupRowLPData(model_), 0);
  EXPECT_EQ(model_->row_wise_starts[0], 0);
  EXPECT_EQ(model_->row_wise_starts[6], 5);
  EXPECT_EQ(model_->row_wise_columns[0], 1);  // row 0: column 1
  EXPECT_EQ(model_->row_wise_values[0], 0.5);
}

}  // namespace
