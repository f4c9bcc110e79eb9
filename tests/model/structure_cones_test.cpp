// Cones, semidefinite blocks and all-different sets: loading, error codes,
// the stored records, the semidefinite source fragment and the task file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/structure.h"
#include "model_fixture.h"

namespace {

// One row over n columns with bounds [0, 10].
int load_columns(pPMmodel model, int n) {
  std::vector<double> c(n, 1.0), values(n, 1.0), lower(n, 0.0), upper(n, 10.0);
  std::vector<int> starts(n + 1), rows(n, 0);
  for (int j = 0; j <= n; ++j) starts[j] = j;
  const double b = 5.0;
  const char sense = 'L';
  return PMloadLPData(model, 1, n, 1, 0.0, c.data(), &b, &sense, n, starts.data(), nullptr,
                      values.data(), rows.data(), lower.data(), upper.data());
}

struct ConeCase {
  const char* name;
  std::string types;
  std::vector<int> starts, members;
  bool with_params;
  int rc;
};

void PrintTo(const ConeCase& c, std::ostream* os) { *os << c.name; }

const ConeCase kConeCases[] = {
    {"QuadraticAndRotated", "QR", {0, 3, 5}, {0, 1, 2, 3, 4}, false, 0},
    {"ExponentialAndPower", "EP", {0, 3, 6}, {0, 1, 2, 3, 4, 5}, true, 0},
    {"StartsNeedNotBeginAtZero", "Q", {2, 4}, {9, 9, 0, 1}, false, 0},
    {"EmptyQuadraticCone", "Q", {0, 0}, {7}, false, PMERR_BAD_COLUMN_LENGTHS},
    {"RotatedWithOneMember", "R", {0, 1}, {0}, false, PMERR_BAD_COLUMN_LENGTHS},
    {"ExponentialWithFour", "E", {0, 4}, {0, 1, 2, 3}, false, PMERR_BAD_COLUMN_LENGTHS},
    {"PowerWithTwo", "P", {0, 2}, {0, 1}, true, PMERR_BAD_COLUMN_LENGTHS},
    {"DecreasingStarts", "Q", {3, 1}, {0, 1, 2}, false, PMERR_BAD_COLUMN_LENGTHS},
    {"PowerWithoutParameters", "P", {0, 3}, {0, 1, 2}, false, PMERR_INVALID_CONSTRAINT_TYPE},
    {"UnknownLetter", "X", {0, 1}, {0}, false, PMERR_INVALID_CONSTRAINT_TYPE},
    {"ColumnInTwoCones", "QQ", {0, 2, 4}, {0, 2, 2, 3}, false, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"ColumnTwiceInOneCone", "Q", {0, 2}, {1, 1}, false, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
    {"ColumnPastLast", "Q", {0, 1}, {6}, false, PMERR_COLUMN_INDEX_OUT_OF_RANGE},
};

class ConeTable : public ModelTest, public ::testing::WithParamInterface<ConeCase> {};

TEST_P(ConeTable, LoadsOrLeavesNoCones) {
  const ConeCase& tc = GetParam();
  ASSERT_EQ(load_columns(model_, 6), 0);
  const int count = static_cast<int>(tc.types.size());
  std::vector<double> params(count, 0.0);
  for (int c = 0; c < count; ++c) params[c] = 0.25 * (c + 1);
  EXPECT_EQ(
      PMloadConeData(model_, count, tc.types.c_str(), tc.with_params ? params.data() : nullptr,
                     tc.starts.data(), tc.members.data()),
      tc.rc);
  int cones = -1, members = -1;
  ASSERT_EQ(PMgetDimensions(model_, nullptr, nullptr, &cones, nullptr, nullptr, &members, nullptr,
                            nullptr, nullptr, nullptr, nullptr),
            0);
  if (tc.rc) {
    EXPECT_EQ(cones, 0);
    EXPECT_EQ(members, 0);
    EXPECT_EQ(model_->cone_members, nullptr);
    return;
  }
  ASSERT_EQ(cones, count);
  const int total = tc.starts[count] - tc.starts[0];
  ASSERT_EQ(members, total);
  for (int c = 0; c < count; ++c) {
    EXPECT_EQ(model_->cone_types[c], tc.types[c]);
    EXPECT_EQ(model_->cone_params[c], tc.with_params ? params[c] : 0.0);
    EXPECT_EQ(model_->cone_lengths[c], tc.starts[c + 1] - tc.starts[c]);
    EXPECT_EQ(model_->cone_starts[c], tc.starts[c] - tc.starts[0]);
  }
  EXPECT_EQ(model_->cone_starts[count], total);
  const std::vector<int> want(tc.members.begin() + tc.starts[0],
                              tc.members.begin() + tc.starts[count]);
  EXPECT_EQ(std::vector<int>(model_->cone_members, model_->cone_members + total), want);
  for (int col : want) EXPECT_EQ(model_->cone_marks[col], 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConeTable, ::testing::ValuesIn(kConeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, ConesRefusedOnNonlinearModelsAndReplacedOnReload) {
  ASSERT_EQ(load_columns(model_, 4), 0);
  const int starts[] = {0, 2};
  const int members[] = {0, 1};
  const int other[] = {2, 3};
  EXPECT_EQ(PMloadConeData(model_, 1, "Q", nullptr, starts, nullptr), PMERR_NULL_POINTER);
  ASSERT_EQ(PMloadConeData(model_, 1, "Q", nullptr, starts, members), 0);
  ASSERT_EQ(PMloadConeData(model_, 1, "R", nullptr, starts, other), 0);
  EXPECT_EQ(model_->cone_types[0], 'R');
  EXPECT_EQ(model_->cone_marks[0], 0);  // the earlier cone's columns are free again
  EXPECT_EQ(model_->cone_members[0], 2);
  model_->nlp_nonzeros = 1;
  EXPECT_EQ(PMloadConeData(model_, 1, "Q", nullptr, starts, members), PMERR_ALREADY_LOADED);
  model_->nlp_nonzeros = 0;
}

// Entries of a POSD block (block, row, column, model column).
struct PosdInput {
  std::vector<int> dims, starts, rows, cols, vars;
  int load(pPMmodel model) const {
    return PMloadPOSDData(model, static_cast<int>(dims.size()), dims.data(), starts.data(),
                          rows.data(), cols.data(), vars.data());
  }
};

TEST_F(ModelTest, PosdBlocksPackTheLowerTriangle) {
  ASSERT_EQ(load_columns(model_, 10), 0);
  const PosdInput input{{2, 3}, {0, 3, 5}, {0, 1, 1, 2, 1}, {0, 0, 1, 0, 1}, {5, 6, 7, 0, 9}};
  ASSERT_EQ(input.load(model_), 0);
  ASSERT_EQ(model_->n_sdp_blocks, 2);
  const PosdBlockRecord& b0 = model_->posd_blocks[0];
  EXPECT_EQ(b0.slot, -1);
  EXPECT_EQ(b0.dimension, 2);
  EXPECT_EQ(b0.packed_size, 3);
  EXPECT_EQ(b0.entry_count, 3);
  EXPECT_EQ(std::vector<int>(b0.packed, b0.packed + 3), (std::vector<int>{5, 6, 7}));
  const PosdBlockRecord& b1 = model_->posd_blocks[1];
  EXPECT_EQ(b1.packed_size, 6);
  // (2,0) at 0 + 3 = 3, (1,1) at 1 + 1 = 2.
  EXPECT_EQ(std::vector<int>(b1.packed, b1.packed + 6), (std::vector<int>{-1, -1, 9, 0, -1, -1}));
}

struct PosdErrorCase {
  const char* name;
  PosdInput input;
  int rc;
};

void PrintTo(const PosdErrorCase& c, std::ostream* os) { *os << c.name; }

const PosdErrorCase kPosdErrors[] = {
    {"ColumnAboveRow", {{2}, {0, 1}, {0}, {1}, {5}}, PMERR_INDEX_OUT_OF_RANGE},
    {"RowPastDimension", {{2}, {0, 1}, {2}, {0}, {5}}, PMERR_INDEX_OUT_OF_RANGE},
    {"NegativePosition", {{2}, {0, 1}, {1}, {-1}, {5}}, PMERR_INDEX_OUT_OF_RANGE},
    {"ModelColumnPastLast", {{2}, {0, 1}, {0}, {0}, {10}}, PMERR_INDEX_OUT_OF_RANGE},
    {"NegativeDimension", {{-2}, {0, 0}, {0}, {0}, {0}}, PMERR_INDEX_OUT_OF_RANGE},
    {"ColumnReusedByAnotherBlock",
     {{1, 1}, {0, 1, 2}, {0, 0}, {0, 0}, {4, 4}},
     PMERR_INDEX_DUPLICATE},
};

class PosdErrors : public ModelTest, public ::testing::WithParamInterface<PosdErrorCase> {};

TEST_P(PosdErrors, RefuseAndLeaveNoBlocks) {
  ASSERT_EQ(load_columns(model_, 10), 0);
  ASSERT_EQ((PosdInput{{1}, {0, 1}, {0}, {0}, {3}}).load(model_), 0);
  EXPECT_EQ(GetParam().input.load(model_), GetParam().rc);
  EXPECT_EQ(model_->n_sdp_blocks, 0);
  EXPECT_EQ(model_->posd_blocks, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, PosdErrors, ::testing::ValuesIn(kPosdErrors),
                         [](const auto& info) { return std::string(info.param.name); });

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ModelTest, PosdSourceFragmentListsPresentEntries) {
  ASSERT_EQ(load_columns(model_, 10), 0);
  EXPECT_EQ(pm::PMI_writePOSDDataSrc(model_, "/tmp/unused.c", nullptr), PMERR_NULL_POINTER);
  ASSERT_EQ((PosdInput{{2, 2}, {0, 3, 4}, {0, 1, 1, 1}, {0, 0, 1, 0}, {5, 6, 7, 8}}).load(model_),
            0);
  const std::string path = ::testing::TempDir() + "posd_src.c";
  ASSERT_EQ(pm::PMI_writePOSDDataSrc(model_, path.c_str(), nullptr), 0);
  // The begin, row, column and variable lists share one line counter.
  const std::string want =
      "\n\n{ // begin POSD data\n"
      "\nint nPOSD = 2;"
      "\nint paiPOSDdim[] = {\n 2, 2,\n -1};"
      "\nint paiPOSDbeg[] = {\n 0, 3,\n 4 };"
      "\nint paiPOSDrowndx[] = {\n 0, 1, 1, 1,\n -1 };"
      "\nint paiPOSDcolndx[] = {\n 0, 0, 1, 0,\n -1 };"
      "\nint paiPOSDvarndx[] = {\n 5, 6, 7, 8,\n -1 };"
      "\n} // end POSD data\n\n\n";
  EXPECT_EQ(read_file(path), want);
  std::remove(path.c_str());
}

TEST_F(ModelTest, PosdSourceBreaksLinesAfterTwentyOneThenTwenty) {
  const int d = 6;  // 21 entries per block
  ASSERT_EQ(load_columns(model_, 2 * 21), 0);
  PosdInput input{{d, d}, {0, 21, 42}, {}, {}, {}};
  for (int b = 0; b < 2; ++b)
    for (int i = 0; i < d; ++i)
      for (int j = 0; j <= i; ++j) {
        input.rows.push_back(i);
        input.cols.push_back(j);
        input.vars.push_back(static_cast<int>(input.vars.size()));
      }
  ASSERT_EQ(input.load(model_), 0);
  const std::string path = ::testing::TempDir() + "posd_lines.c";
  ASSERT_EQ(pm::PMI_writePOSDDataSrc(model_, path.c_str(), "w"), 0);
  const std::string text = read_file(path);
  const std::size_t from = text.find("paiPOSDvarndx[] = {\n") + 20;
  std::string expect_line;
  // After the 2 begin items and 84 row and column items the shared counter
  // leaves room for 15 items on the first line of the variable list.
  for (int k = 0; k < 15; ++k) expect_line += " " + std::to_string(k) + ",";
  EXPECT_EQ(text.substr(from, expect_line.size() + 1), expect_line + "\n");
  std::remove(path.c_str());
}

TEST_F(ModelTest, AllDifferentSetsMakeIntegersAndTightenBounds) {
  ASSERT_EQ(load_columns(model_, 6), 0);
  const int sizes[] = {2, 2};
  const int lower[] = {1, -5};
  const int upper[] = {5, 20};
  const int starts[] = {0, 2};
  const int members[] = {3, 4, 4, 0};
  ASSERT_EQ(PMloadALLDIFFData(model_, 2, sizes, lower, upper, starts, members), 0);
  ASSERT_EQ(model_->alldiff_count, 2);
  const AllDiffRecord& s0 = model_->alldiff_sets[0];
  EXPECT_EQ(s0.slot, -1);
  EXPECT_EQ(s0.member_count, 2);
  EXPECT_EQ(s0.lower_value, 1);
  EXPECT_EQ(s0.upper_value, 5);
  EXPECT_EQ(std::vector<int>(s0.members, s0.members + 2), (std::vector<int>{3, 4}));
  char types[7] = {};
  ASSERT_EQ(PMgetVarType(model_, types), 0);
  EXPECT_STREQ(types, "ICCIIC");
  EXPECT_EQ(model_->lower_bounds[3], 1.0);
  EXPECT_EQ(model_->upper_bounds[3], 5.0);
  EXPECT_EQ(model_->lower_bounds[0], 0.0);  // -5 does not lower a bound
  EXPECT_EQ(model_->upper_bounds[0], 10.0);
}

TEST_F(ModelTest, AllDifferentErrorsRemoveTheSets) {
  ASSERT_EQ(load_columns(model_, 6), 0);
  const int sizes[] = {2};
  const int lower[] = {0};
  const int upper[] = {9};
  const int starts[] = {0};
  const int twice[] = {3, 3};
  const int outside[] = {1, 6};
  EXPECT_EQ(PMloadALLDIFFData(model_, 1, sizes, lower, upper, starts, twice),
            PMERR_INDEX_DUPLICATE);
  EXPECT_EQ(model_->alldiff_count, 0);
  EXPECT_EQ(PMloadALLDIFFData(model_, 1, sizes, lower, upper, starts, outside),
            PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(model_->alldiff_sets, nullptr);
  EXPECT_EQ(PMloadALLDIFFData(model_, 1, sizes, lower, nullptr, starts, outside),
            PMERR_NULL_POINTER);
  EXPECT_EQ(PMloadALLDIFFData(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
}

TEST_F(ModelTest, TaskFileNameSetReplacedAndRemoved) {
  EXPECT_EQ(PMsetTaskFile(nullptr, "a"), PMERR_NULL_POINTER);
  ASSERT_EQ(PMsetTaskFile(model_, "first.task"), 0);
  EXPECT_STREQ(model_->task_file, "first.task");
  ASSERT_EQ(PMsetTaskFile(model_, nullptr), 0);
  EXPECT_EQ(model_->task_file, nullptr);
  ASSERT_EQ(PMsetTaskFile(model_, "second.task"), 0);
  EXPECT_STREQ(model_->task_file, "second.task");
  const std::string longest(1023, 'x');
  ASSERT_EQ(PMsetTaskFile(model_, longest.c_str()), 0);
  EXPECT_EQ(std::string(model_->task_file), longest);
  // A name that does not fit is refused and the earlier one stays.
  EXPECT_EQ(PMsetTaskFile(model_, std::string(1024, 'y').c_str()), PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(std::string(model_->task_file), longest);
}

}  // namespace
