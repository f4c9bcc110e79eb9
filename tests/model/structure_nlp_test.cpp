// Nonlinear structure: offsets of nonlinear entries, entries inserted where
// the linear data lacks them, the objective list and map, errors that
// clear the model, and reading the structure back.
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/structure.h"
#include "model_fixture.h"

namespace {

// A model of m 'L' rows whose column j holds the rows cols[j] with values
// 10 * row + j.
int load_columns(pPMmodel model, int m, const std::vector<std::vector<int>>& cols) {
  const int n = static_cast<int>(cols.size());
  std::vector<double> c(n, 1.0), b(m, 1.0), lower(n, 0.0), upper(n, 10.0), values;
  std::vector<int> starts{0}, rows;
  for (int j = 0; j < n; ++j) {
    for (int r : cols[j]) {
      rows.push_back(r);
      values.push_back(10.0 * r + j);
    }
    starts.push_back(static_cast<int>(rows.size()));
  }
  const std::string senses(m, 'L');
  return PMloadLPData(model, m, n, 1, 0.0, c.data(), b.data(), senses.data(),
                      static_cast<int>(values.size()), starts.data(), nullptr, values.data(),
                      rows.data(), lower.data(), upper.data());
}

// The nonlinear rows of every column, in the host's order.
struct NlpInput {
  std::vector<std::vector<int>> rows;
  std::vector<int> obj;
  std::vector<double> obj_values;
  int load(pPMmodel model, const double* values = nullptr) const {
    std::vector<int> starts, counts, flat;
    for (const auto& col : rows) {
      starts.push_back(static_cast<int>(flat.size()));
      counts.push_back(static_cast<int>(col.size()));
      flat.insert(flat.end(), col.begin(), col.end());
    }
    flat.push_back(-1);  // keeps data() valid for an empty list
    return PMloadNLPData(model, starts.data(), counts.data(), values, flat.data(),
                         static_cast<int>(obj.size()), obj.empty() ? nullptr : obj.data(),
                         obj_values.empty() ? nullptr : obj_values.data());
  }
};

std::vector<int> offsets(pPMmodel model, int j) {
  const int* p = model->nlp_positions + model->nlp_col_starts[j];
  return std::vector<int>(p, p + model->nlp_col_lengths[j]);
}

TEST_F(ModelTest, NonlinearEntriesPresentInTheMatrixAddNothing) {
  ASSERT_EQ(load_columns(model_, 4, {{1, 3}, {0}, {2}}), 0);
  ASSERT_EQ((NlpInput{{{3, 1}, {}, {2}}, {}, {}}).load(model_), 0);
  EXPECT_EQ(offsets(model_, 0), (std::vector<int>{0, 1}));
  EXPECT_EQ(offsets(model_, 2), (std::vector<int>{0}));
  EXPECT_EQ(model_->nonzero_count, 4);
  EXPECT_EQ(model_->nlp_nonzeros, 3);
  EXPECT_EQ(model_->nlp_var_count, 2);
  EXPECT_EQ(model_->nlp_row_count, 3);
}

TEST_F(ModelTest, MissingNonlinearEntriesAreInsertedInRowOrder) {
  ASSERT_EQ(load_columns(model_, 4, {{3}, {0, 1}, {2}}), 0);
  // Values run parallel to the host's rows: row 3 gets 7.5, row 2 gets -1.
  const double values[] = {7.5, -1.0, 4.0};
  ASSERT_EQ((NlpInput{{{3, 2}, {}, {0}}, {}, {}}).load(model_, values), 0);
  EXPECT_EQ(model_->column_lengths[0], 2);
  EXPECT_EQ(model_->column_lengths[2], 2);
  EXPECT_EQ(model_->nonzero_count, 6);
  EXPECT_EQ(offsets(model_, 0), (std::vector<int>{0, 1}));
  EXPECT_EQ(offsets(model_, 2), (std::vector<int>{0}));
  // The whole matrix reads back with the inserted entries in place.
  int starts[4], lengths[3], rows[6];
  double coefs[6];
  ASSERT_EQ(PMgetLPData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, starts, lengths, coefs,
                        rows, nullptr, nullptr),
            0);
  EXPECT_EQ(std::vector<int>(starts, starts + 4), (std::vector<int>{0, 2, 4, 6}));
  EXPECT_EQ(std::vector<int>(rows, rows + 6), (std::vector<int>{2, 3, 0, 1, 0, 2}));
  EXPECT_EQ(std::vector<double>(coefs, coefs + 6),
            (std::vector<double>{-1.0, 7.5, 1.0, 11.0, 4.0, 22.0}));
  // And the nonlinear structure reads back in row order.
  int nstarts[4], ncounts[3], nrows[3], nobj = -1;
  double nvalues[3];
  char nonlinear_row[4];
  ASSERT_EQ(PMgetNLPData(model_, nstarts, ncounts, nvalues, nrows, &nobj, nullptr, nullptr,
                         nonlinear_row),
            0);
  EXPECT_EQ(std::vector<int>(nstarts, nstarts + 4), (std::vector<int>{0, 2, 2, 3}));
  EXPECT_EQ(std::vector<int>(nrows, nrows + 3), (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(std::vector<double>(nvalues, nvalues + 3), (std::vector<double>{-1.0, 7.5, 4.0}));
  EXPECT_EQ(std::string(nonlinear_row, 4), std::string("\1\0\1\1", 4));
  EXPECT_EQ(nobj, 0);
}

TEST_F(ModelTest, NonlinearObjectiveListMapAndCosts) {
  ASSERT_EQ(load_columns(model_, 2, {{0}, {1}, {0}, {1}, {0}}), 0);
  ASSERT_EQ((NlpInput{{{0}, {}, {}, {}, {1}}, {4, 1}, {2.5, 7.0}}).load(model_), 0);
  ASSERT_EQ(model_->nlp_obj_count, 2);
  EXPECT_EQ(std::vector<int>(model_->nlp_obj_columns, model_->nlp_obj_columns + 2),
            (std::vector<int>{1, 4}));
  EXPECT_EQ(model_->nlp_col_marks[1], 1);
  EXPECT_EQ(model_->nlp_col_marks[4], 2);
  EXPECT_EQ(model_->nlp_col_marks[0], 0);
  EXPECT_EQ(model_->objective[4], 2.5);
  EXPECT_EQ(model_->objective[1], 7.0);
  EXPECT_EQ(model_->nlp_var_count, 3);  // columns 0 and 4, and 1 from the objective
  EXPECT_EQ(model_->nlp_row_count, 3);  // rows 0 and 1 and the objective
  int nobj = 0, objcols[2];
  double objcoef[2];
  ASSERT_EQ(
      PMgetNLPData(model_, nullptr, nullptr, nullptr, nullptr, &nobj, objcols, objcoef, nullptr),
      0);
  EXPECT_EQ(nobj, 2);
  EXPECT_EQ(std::vector<double>(objcoef, objcoef + 2), (std::vector<double>{7.0, 2.5}));
  // Without the index list no costs are written.
  double untouched[2] = {-1, -1};
  ASSERT_EQ(
      PMgetNLPData(model_, nullptr, nullptr, nullptr, nullptr, &nobj, nullptr, untouched, nullptr),
      0);
  EXPECT_EQ(untouched[0], -1.0);
}

TEST_F(ModelTest, RowCountsAndReloadReplaceTheStructure) {
  ASSERT_EQ(load_columns(model_, 2, {{0, 1}, {0}, {1}}), 0);
  ASSERT_EQ((NlpInput{{{0, 1}, {0}, {}}, {}, {}}).load(model_), 0);
  EXPECT_EQ(model_->nlp_row_counts[0], 2);
  EXPECT_EQ(model_->nlp_row_counts[1], 1);
  ASSERT_EQ((NlpInput{{{}, {}, {1}}, {}, {}}).load(model_), 0);
  EXPECT_EQ(model_->nlp_row_counts[0], 0);
  EXPECT_EQ(model_->nlp_nonzeros, 1);
  EXPECT_EQ(model_->nlp_var_count, 1);
}

struct NlpErrorCase {
  const char* name;
  NlpInput input;
  int rc;
};

void PrintTo(const NlpErrorCase& c, std::ostream* os) { *os << c.name; }

const NlpErrorCase kNlpErrors[] = {
    {"RowTwiceInOneColumn", {{{1, 1}, {}}, {}, {}}, PMERR_INDEX_DUPLICATE},
    {"MissingRowTwice", {{{0, 0}, {}}, {}, {}}, PMERR_INDEX_DUPLICATE},
    {"RowPastLast", {{{2}, {}}, {}, {}}, PMERR_INDEX_OUT_OF_RANGE},
    {"ObjectiveColumnPastLast", {{{}, {}}, {2}, {}}, PMERR_INDEX_OUT_OF_RANGE},
    {"ObjectiveColumnTwice", {{{}, {}}, {1, 1}, {}}, PMERR_INDEX_DUPLICATE},
};

class NlpErrors : public ModelTest, public ::testing::WithParamInterface<NlpErrorCase> {};

TEST_P(NlpErrors, ClearTheModel) {
  ASSERT_EQ(load_columns(model_, 2, {{1}, {0}}), 0);
  EXPECT_EQ(GetParam().input.load(model_), GetParam().rc);
  int n = -1;
  EXPECT_EQ(PMgetDimensions(model_, &n, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  // The model takes a corrected load.
  ASSERT_EQ(load_columns(model_, 2, {{1}, {0}}), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NlpErrors, ::testing::ValuesIn(kNlpErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, NonlinearDataAndConesExcludeEachOther) {
  ASSERT_EQ(load_columns(model_, 2, {{1}, {0}, {0}}), 0);
  const int starts[] = {0, 2};
  const int members[] = {1, 2};
  ASSERT_EQ((NlpInput{{{1}, {}, {}}, {}, {}}).load(model_), 0);
  EXPECT_EQ(PMloadConeData(model_, 1, "Q", nullptr, starts, members), PMERR_ALREADY_LOADED);
  const int zero = 0;
  EXPECT_EQ(PMloadNLPData(model_, &zero, nullptr, nullptr, &zero, 0, nullptr, nullptr),
            PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadNLPData(nullptr, &zero, &zero, nullptr, &zero, 0, nullptr, nullptr),
            PMERR_NULL_POINTER);
}

TEST_F(ModelTest, NonlinearObjectiveAlone) {
  ASSERT_EQ(load_columns(model_, 1, {{0}, {0}, {0}}), 0);
  const int cols[] = {2, 0};
  const double values[] = {4, 5};
  ASSERT_EQ(pm::PMloadNLPObjectiveData(model_, 2, cols, values), 0);
  EXPECT_EQ(std::vector<int>(model_->nlp_obj_columns, model_->nlp_obj_columns + 2),
            (std::vector<int>{0, 2}));
  EXPECT_EQ(model_->objective[2], 4.0);
  const int outside[] = {3};
  EXPECT_EQ(pm::PMloadNLPObjectiveData(model_, 1, outside, nullptr), PMERR_INDEX_OUT_OF_RANGE);
  ASSERT_EQ(pm::PMloadNLPObjectiveData(model_, 0, nullptr, nullptr), 0);
  EXPECT_EQ(model_->nlp_obj_count, 0);
  EXPECT_EQ(model_->nlp_obj_columns, nullptr);
}

}  // namespace
