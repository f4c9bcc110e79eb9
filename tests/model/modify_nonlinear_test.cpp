// Nonlinear objective columns and penalty artificial columns of a loaded
// model.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/modify/modify_artificial.h"
#include "model/record/model.h"
#include "model_fixture.h"
#include "modify_test_support.h"

namespace {

using modify_test::LpImage;

std::vector<int> ObjectiveList(pPMmodel model) {
  int count = -1;
  std::vector<int> cols(static_cast<size_t>(model->n_vars) + 1);
  std::vector<double> values(cols.size());
  EXPECT_EQ(PMgetNLPObjectiveData(model, &count, cols.data(), values.data()), 0);
  cols.resize(static_cast<size_t>(count < 0 ? 0 : count));
  return cols;
}

class ModifyNonlinear : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(SmallLp{}.load(model_), 0);  // 3 columns
  }
};

struct ObjectiveEdit {
  const char* name;
  std::vector<int> columns;
  bool add;
  int code;
  std::vector<int> expected;  // the list afterwards, starting from {0, 2}
};

TEST_F(ModifyNonlinear, ObjectiveColumnEdits) {
  const std::vector<ObjectiveEdit> table = {
      {"add one between", {1}, true, 0, {0, 1, 2}},
      {"add known and new", {1, 2}, true, 0, {0, 1, 2}},
      {"equal neighbours", {1, 1}, true, 2032, {0, 2}},
      {"descending", {2, 1}, true, 2063, {0, 2}},
      {"index n", {1, 3}, true, 2012, {0, 2}},
      {"remove one, ignore one not listed", {2, 1}, false, 0, {0}},
      {"remove with index n", {0, 3}, false, 2012, {0, 2}},
      {"remove all", {0, 2}, false, 0, {}},
  };
  for (const ObjectiveEdit& row : table) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    int start[] = {0, 2};
    ASSERT_EQ(PMaddNLPobj(model_, 2, start, nullptr), 0);
    ASSERT_EQ(model_->nlp_var_count, 2);
    std::vector<int> given = row.columns;
    const int rc = row.add ? PMaddNLPobj(model_, static_cast<int>(given.size()), given.data(), nullptr)
                           : PMdeleteNLPobj(model_, static_cast<int>(given.size()), given.data());
    EXPECT_EQ(rc, row.code);
    EXPECT_EQ(given, row.columns);  // the caller's list comes back as given
    EXPECT_EQ(ObjectiveList(model_), row.expected);
    EXPECT_EQ(model_->nlp_var_count, static_cast<int>(row.expected.size()));
    for (int j = 0; j < 3; ++j) {
      const auto it = std::find(row.expected.begin(), row.expected.end(), j);
      const int place = it == row.expected.end() ? 0 : static_cast<int>(it - row.expected.begin()) + 1;
      EXPECT_EQ(model_->nlp_col_marks[j], place) << "column " << j;
    }
  }
}

TEST_F(ModifyNonlinear, ObjectiveValuesBecomeCostsAndSolverMemoryGoes) {
  int status = 0;
  // The work record under test is the model's own: a direct solve (a
  // presolved solve keeps it on the presolved copy).
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, 0), 0);
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  ASSERT_NE(model_->glp, nullptr);
  int cols[] = {1, 2};
  const double values[] = {7.5, -3};
  ASSERT_EQ(PMaddNLPobj(model_, 2, cols, values), 0);
  EXPECT_EQ(model_->glp, nullptr);
  double c[3] = {};
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, c, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr),
            0);
  EXPECT_EQ(c[0], 1.0);
  EXPECT_EQ(c[1], 7.5);
  EXPECT_EQ(c[2], -3.0);
  // Quadratic terms exclude a nonlinear objective; removal is then a no-op.
  int r[] = {-1}, a[] = {0}, b[] = {0};
  double q[] = {1};
  ASSERT_EQ(PMdeleteNLPobj(model_, 2, cols), 0);
  ASSERT_EQ(PMloadQCData(model_, 1, r, a, b, q), 0);
  EXPECT_EQ(PMaddNLPobj(model_, 2, cols, nullptr), 2030);
}

void Collect(pPMmodel, const char* line, void* data) { *static_cast<std::string*>(data) += line; }

// Bounds [2, 9], [-7, -3], [-1, 4] start at x = (2, -3, 0):
//   r0: x0 + x1 <= -5   activity -1: slack -4, column -1
//   r1: x0 - x2 >=  5   activity  2: slack  3, column +1
//   r2: x1      =  -3   activity -3: satisfied
//   r3: x0 + x2  =  0   activity  2: slack -2, column -1
struct PenaltyLp {
  int sense;
  int load(pPMmodel model) const {
    double c[] = {1, 1, 1}, b[] = {-5, 5, -3, 0}, l[] = {2, -7, -1}, u[] = {9, -3, 4};
    char senses[] = {'L', 'G', 'E', 'E'};
    int starts[] = {0, 3, 5, 7};
    int rows[] = {0, 1, 3, 0, 2, 1, 3};
    double values[] = {1, 1, 1, 1, 1, -1, 1};
    return PMloadLPData(model, 4, 3, sense, 0, c, b, senses, 7, starts, nullptr, values, rows, l, u);
  }
};

TEST_F(ModifyNonlinear, ArtificialColumnsCoverTheViolatedRows) {
  for (int sense : {1, -1}) {
    SCOPED_TRACE(sense);
    TearDown();
    ModelTest::SetUp();
    ASSERT_EQ(PenaltyLp{sense}.load(model_), 0);
    std::string log;
    ASSERT_EQ(PMsetModelLogfunc(model_, Collect, &log), 0);
    const LpImage before = LpImage::read(model_);
    ASSERT_EQ(pm::PMaddArtColumns(model_, 0, 0.0), 0);
    EXPECT_EQ(log, "\nAdded 3 artificial cols with penalty '0'");
    EXPECT_EQ(model_->artificial_columns, 3);
    const LpImage with = LpImage::read(model_);
    ASSERT_EQ(with.n, 6);
    LpImage expected = before;
    expected.n = 6;
    const double cost = sense * 1e8;
    expected.c.insert(expected.c.end(), {cost, cost, cost});
    expected.l.insert(expected.l.end(), {0, 0, 0});
    expected.u.insert(expected.u.end(), {PM_INFINITY, PM_INFINITY, PM_INFINITY});
    const std::vector<std::vector<double>> art = {{-1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, -1}};
    for (int i = 0; i < 4; ++i)
      expected.dense[i].insert(expected.dense[i].end(), art[i].begin(), art[i].end());
    EXPECT_TRUE(with == expected) << modify_test::describe(with);
    EXPECT_EQ(pm::PMaddArtColumns(model_, 0, 5.0), 2062);
    log.clear();
    ASSERT_EQ(pm::PMdelArtColumns(model_, 0), 0);
    EXPECT_EQ(log, "\nRemoved artificial 3 cols");
    EXPECT_TRUE(LpImage::read(model_) == before);
    EXPECT_EQ(pm::PMdelArtColumns(model_, 0), 2009);
  }
}

// At x = 0 only r1 (2 x1 + x2 >= 1) is violated; a positive penalty is the
// column's cost as given.
TEST_F(ModifyNonlinear, PositivePenaltyIsTheCost) {
  ASSERT_EQ(pm::PMaddArtColumns(model_, 0, 10.0), 0);
  EXPECT_EQ(model_->artificial_columns, 1);
  EXPECT_EQ(model_->objective[3], 10.0);
  ASSERT_EQ(pm::PMdelArtColumns(model_, 0), 0);
  EXPECT_EQ(model_->n_vars, 3);
}

}  // namespace

namespace {

// The nonlinear pattern per column (rows and coefficients), read back.
struct NlpImage {
  std::vector<std::vector<std::pair<int, double>>> cols;
  bool operator==(const NlpImage& o) const { return cols == o.cols; }
  static NlpImage read(pPMmodel model) {
    const int n = model->n_vars;
    std::vector<int> starts(static_cast<size_t>(n) + 1), counts(static_cast<size_t>(n) + 1);
    std::vector<int> rows(static_cast<size_t>(model->nonzero_count) + 1);
    std::vector<double> coef(rows.size());
    int nobj = 0;
    EXPECT_EQ(PMgetNLPData(model, starts.data(), counts.data(), coef.data(), rows.data(), &nobj, nullptr,
                           nullptr, nullptr),
              0);
    NlpImage img;
    img.cols.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
      for (int k = starts[j]; k < starts[j] + counts[j]; ++k) img.cols[j].push_back({rows[k], coef[k]});
    return img;
  }
};

// The linear model and nonlinear pattern loaded into a fresh model.
NlpImage Reference(pPMenv env, const LpImage& lp, const NlpImage& nlp) {
  int error = 0;
  pPMmodel fresh = PMcreateModel(env, &error);
  EXPECT_EQ(lp.load(fresh), 0);
  std::vector<int> starts{0}, counts, rows;
  std::vector<double> coef;
  for (const auto& col : nlp.cols) {
    for (const auto& [row, value] : col) {
      rows.push_back(row);
      coef.push_back(value);
    }
    counts.push_back(static_cast<int>(col.size()));
    starts.push_back(static_cast<int>(rows.size()));
  }
  EXPECT_EQ(PMloadNLPData(fresh, starts.data(), counts.data(), coef.data(), rows.data(), 0, nullptr, nullptr),
            0);
  NlpImage read = NlpImage::read(fresh);
  PMdeleteModel(&fresh);
  return read;
}

TEST_F(ModifyNonlinear, NonlinearEntriesFollowTheirRows) {
  // Column 1 holds rows 0 and 1; both become nonlinear with new values.
  int rows01[] = {0, 1};
  double values01[] = {5, 6};
  ASSERT_EQ(PMaddNLPAj(model_, 1, 2, rows01, values01), 0);
  EXPECT_EQ(rows01[0], 0);
  EXPECT_EQ(rows01[1], 1);
  // Column 0 gets row 1 inserted as a nonlinear entry behind its row 0.
  int rows1[] = {1};
  double value1[] = {-2};
  ASSERT_EQ(PMaddNLPAj(model_, 0, 1, rows1, value1), 0);
  // Column 2 holds row 1 (nonlinear); a linear entry inserted in front of it
  // must not move the mark off row 1.
  ASSERT_EQ(PMaddNLPAj(model_, 2, 1, rows1, nullptr), 0);
  ASSERT_EQ(PMmodifyAij(model_, 0, 2, 4.0), 0);
  // Declaring an entry nonlinear twice keeps one mark.
  ASSERT_EQ(PMaddNLPAj(model_, 1, 1, rows1, value1), 0);
  const NlpImage expected{{{{1, -2.0}}, {{0, 5.0}, {1, -2.0}}, {{1, 0.0}}}};
  const NlpImage got = NlpImage::read(model_);
  EXPECT_TRUE(got == expected);
  LpImage lp = LpImage::read(model_);
  EXPECT_EQ(lp.dense[0][2], 4.0);
  EXPECT_EQ(lp.dense[1][0], -2.0);
  EXPECT_TRUE(Reference(env_, lp, expected) == got);
  EXPECT_EQ(model_->nlp_nonzeros, 4);
  EXPECT_EQ(model_->nlp_var_count, 3);
  EXPECT_EQ(model_->nlp_row_count, 2);
  // Removing the last nonlinear entry of column 0 makes it linear again.
  ASSERT_EQ(PMdeleteAj(model_, 0, 1, rows1), 0);
  EXPECT_EQ(model_->nlp_var_count, 2);
}

TEST_F(ModifyNonlinear, NonlinearEntryRefusalsChangeNothing) {
  const LpImage before = LpImage::read(model_);
  struct Case {
    int column;
    std::vector<int> rows;
    int code;
  };
  for (const Case& c : std::vector<Case>{{1, {1, 1}, 2032}, {1, {1, 0}, 2063}, {1, {0, 2}, 2012}, {3, {0}, 2012}}) {
    std::vector<int> rows = c.rows;
    std::vector<double> values(rows.size(), 9.0);
    EXPECT_EQ(PMaddNLPAj(model_, c.column, static_cast<int>(rows.size()), rows.data(), values.data()), c.code);
    EXPECT_EQ(rows, c.rows);
  }
  EXPECT_TRUE(LpImage::read(model_) == before);
  EXPECT_EQ(model_->nlp_col_starts, nullptr);
  int r[] = {-1}, a[] = {0}, b[] = {0};
  double q[] = {1};
  ASSERT_EQ(PMloadQCData(model_, 1, r, a, b, q), 0);
  int row0[] = {0};
  EXPECT_EQ(PMaddNLPAj(model_, 0, 1, row0, nullptr), 2030);
}

TEST_F(ModifyNonlinear, AllocationSizesForQuadraticAndNonlinearSections) {
  EXPECT_EQ(PMsetProbAllocSizes(model_, -1, -1, -1, -1, -1, -1), 0);
  EXPECT_EQ(PMsetProbAllocSizes(model_, -1, -1, -1, -1, 100, -1), 0);
  EXPECT_EQ(model_->qc_term_capacity, 0);  // no quadratic block yet
  int r[] = {-1, 0, 0}, a[] = {0, 1, 2}, b[] = {0, 2, 2};
  double q[] = {1, 2, 3};
  ASSERT_EQ(PMloadQCData(model_, 3, r, a, b, q), 0);
  auto terms = [&] {
    std::vector<int> rr(3), aa(3), bb(3);
    std::vector<double> cc(3);
    EXPECT_EQ(PMgetQCData(model_, rr.data(), aa.data(), bb.data(), cc.data()), 0);
    int count = 0;
    EXPECT_EQ(PMgetQCDatai(model_, 0, &count, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(count, 2);
    return std::make_tuple(rr, aa, bb, cc);
  };
  const auto loaded = terms();
  ASSERT_EQ(PMsetProbAllocSizes(model_, -1, -1, 10, -1, 50, -1), 0);
  EXPECT_EQ(model_->qc_row_capacity, 10);
  EXPECT_EQ(model_->qc_term_capacity, 50);
  EXPECT_EQ(terms(), loaded);
  ASSERT_EQ(PMsetProbAllocSizes(model_, -1, -1, 0, -1, 0, -1), 0);
  EXPECT_EQ(model_->qc_row_capacity, 2);  // the matrices in use
  EXPECT_EQ(model_->qc_term_capacity, 3);
  EXPECT_EQ(terms(), loaded);
  int all[] = {-1, 0};
  ASSERT_EQ(PMdeleteQCterms(model_, 2, all), 0);
  pm::compressQC(model_);
  ASSERT_EQ(PMsetProbAllocSizes(model_, -1, -1, 0, -1, -1, -1), 0);
  EXPECT_EQ(model_->qc_term_counts, nullptr);
  EXPECT_EQ(model_->qc_term_rows, nullptr);

  // Nonlinear room: created on request, then spread behind the columns at
  // the prefix sums of the requests.
  ASSERT_EQ(PMsetProbAllocSizes(model_, -1, -1, -1, -1, -1, 20), 0);
  ASSERT_NE(model_->nlp_col_starts, nullptr);
  EXPECT_EQ(model_->nlp_nonzero_capacity, 20);
  int extra[] = {2, 0, 3};
  ASSERT_EQ(PMaddEmptySpacesNLPAcolumns(model_, extra), 0);
  EXPECT_EQ(std::vector<int>(model_->nlp_col_starts, model_->nlp_col_starts + 4), (std::vector<int>{0, 2, 2, 5}));
  int rows1[] = {1};
  ASSERT_EQ(PMaddNLPAj(model_, 0, 1, rows1, nullptr), 0);  // uses column 0's room
  EXPECT_EQ(model_->nlp_col_starts[1], 2);
  EXPECT_EQ(NlpImage::read(model_).cols[0], (std::vector<std::pair<int, double>>{{1, 0.0}}));
  // Without nonlinear entries a request of 0 frees the structure, but a
  // nonlinear objective list has no entries there and stays.
  int obj[] = {1};
  ASSERT_EQ(PMaddNLPobj(model_, 1, obj, nullptr), 0);
  ASSERT_EQ(PMdeleteAj(model_, 0, 1, rows1), 0);
  ASSERT_EQ(PMsetProbAllocSizes(model_, -1, -1, -1, -1, -1, 0), 0);
  EXPECT_EQ(model_->nlp_positions, nullptr);
  EXPECT_EQ(ObjectiveList(model_), std::vector<int>{1});
}

}  // namespace
