// Block structures: per-block counts and lists, the log lines, errors that
// leave the model without a structure, and stages turned into blocks.
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"

namespace {

class BlockTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(PMsetModelLogfunc(model_, &BlockTest::collect, &lines_), 0);
  }
  static void collect(pPMmodel, const char* line, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(line);
  }
  std::vector<std::string> lines_;
};

std::vector<int> list(const int* a, int n) { return std::vector<int>(a, a + n); }

// The log relay may put a thread tag between the leading newline and the text.
::testing::AssertionResult LineIs(const std::string& got, const std::string& want) {
  const std::string text = want.substr(1);
  if (!got.empty() && got[0] == '\n' && got.size() >= text.size() &&
      got.compare(got.size() - text.size(), text.size(), text) == 0)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "line \"" << got << "\" is not \"" << want << "\"";
}

TEST_F(BlockTest, TwoBlocksCountedAndListed) {
  ASSERT_EQ(SmallLp().load(model_), 0);  // column lengths 1, 2, 1
  const int rows[] = {0, 1};
  const int cols[] = {1, 0, 0};
  ASSERT_EQ(PMloadBlockStructure(model_, 2, rows, cols, 3), 0);
  const BlockInfoRecord* b = model_->block_info;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->block_count, 2);
  EXPECT_EQ(b->structure_type, 3);
  EXPECT_EQ(list(b->rows_per_block, 2), (std::vector<int>{1, 1}));
  EXPECT_EQ(list(b->cols_per_block, 2), (std::vector<int>{2, 1}));
  EXPECT_EQ(list(b->per_block[2], 2), (std::vector<int>{3, 1}));  // nonzeros
  EXPECT_EQ(list(b->per_block_lists[0][0], 2), (std::vector<int>{1, 2}));
  EXPECT_EQ(list(b->per_block_lists[0][1], 1), (std::vector<int>{0}));
  EXPECT_EQ(list(b->per_block_lists[1][1], 1), (std::vector<int>{1}));
  EXPECT_EQ(list(b->col_blocks_copy, 3), list(cols, 3));
  EXPECT_EQ(list(b->row_blocks_copy, 2), list(rows, 2));
  ASSERT_FALSE(lines_.empty());
  EXPECT_TRUE(LineIs(lines_.back(), "\nLoaded block stage structure..."));
}

struct BlockErrorCase {
  const char* name;
  int count;
  std::vector<int> rows, cols;
  int type;
  int rc;
};

void PrintTo(const BlockErrorCase& c, std::ostream* os) { *os << c.name; }

const BlockErrorCase kBlockErrors[] = {
    {"ColumnBlockPastCount", 2, {0, 1}, {0, 2, 1}, 0, PMERR_INDEX_OUT_OF_RANGE},
    {"NegativeRowBlock", 2, {-1, 1}, {0, 1, 1}, 0, PMERR_INDEX_OUT_OF_RANGE},
    {"TypeSeven", 2, {0, 1}, {0, 1, 1}, 7, PMERR_ERROR_IN_INPUT},
    {"NegativeType", 2, {0, 1}, {0, 1, 1}, -1, PMERR_ERROR_IN_INPUT},
    {"NoBlocks", 0, {0, 0}, {0, 0, 0}, 0, PMERR_ERROR_IN_INPUT},
};

class BlockErrors : public BlockTest, public ::testing::WithParamInterface<BlockErrorCase> {};

TEST_P(BlockErrors, LogAndRemoveAnyEarlierStructure) {
  const BlockErrorCase& tc = GetParam();
  ASSERT_EQ(SmallLp().load(model_), 0);
  const int rows[] = {0, 0};
  const int cols[] = {0, 0, 0};
  ASSERT_EQ(PMloadBlockStructure(model_, 1, rows, cols, 0), 0);
  EXPECT_EQ(PMloadBlockStructure(model_, tc.count, tc.rows.data(), tc.cols.data(), tc.type), tc.rc);
  EXPECT_EQ(model_->block_info, nullptr);
  EXPECT_TRUE(LineIs(lines_.back(), "\nFailed to load block stage structure (error: " +
                                        std::to_string(tc.rc) + ")..."));
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockErrors, ::testing::ValuesIn(kBlockErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockTest, StagesBecomeConsecutiveBlocks) {
  ASSERT_EQ(SmallLp().load(model_), 0);
  const int row_starts[] = {0, 1};
  const int col_starts[] = {0, 2};
  ASSERT_EQ(PMloadTemporalBlockStructure(model_, 2, row_starts, col_starts, 1), 0);
  const BlockInfoRecord* b = model_->block_info;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(list(b->row_blocks, 2), (std::vector<int>{0, 1}));
  EXPECT_EQ(list(b->col_blocks, 3), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(list(b->order_a, 2), list(row_starts, 2));
  EXPECT_EQ(list(b->order_b, 2), list(col_starts, 2));
  EXPECT_EQ(PMloadTemporalBlockStructure(model_, 0, row_starts, col_starts, 1),
            PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(model_->block_info, nullptr);
  EXPECT_EQ(PMloadTemporalBlockStructure(model_, -1, row_starts, col_starts, 1),
            PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(PMloadTemporalBlockStructure(model_, 2, nullptr, col_starts, 1), PMERR_NULL_POINTER);
  // Columns before the first stage start belong to no stage: refused.
  const int late_cols[] = {1, 2};
  EXPECT_EQ(PMloadTemporalBlockStructure(model_, 2, row_starts, late_cols, 1),
            PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(model_->block_info, nullptr);
}

}  // namespace
