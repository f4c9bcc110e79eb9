// The block finder: independent blocks of a stacked netlib model, the choice
// of form and block count, a planted dual-angular structure recovered from
// shuffled rows, the refusals; and the ellipsoid radii of a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>

#include "block_models.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/blocks.h"
#include "solve_fixture.h"

namespace {

using solve_test::LoadPattern;
using solve_test::Piece;

class BlockFinderTest : public solve_test::SolveTest {
 protected:
  struct Found {
    int B = -1, type = -1;
    std::vector<int> rows, cols;
  };
  Found Get(pPMmodel model) {
    Found f;
    int m = 0, n = 0;
    PMgetDimensions(model, &n, &m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr);
    f.rows.resize(m);
    f.cols.resize(n);
    EXPECT_EQ(PMgetBlockStructure(model, &f.B, f.rows.data(), f.cols.data(), &f.type), 0);
    return f;
  }
};

// A connected band pattern: row i touches columns i .. i + width - 1 (mod n).
std::vector<std::pair<int, int>> Band(int m, int n, int width) {
  std::vector<std::pair<int, int>> nz;
  for (int i = 0; i < m; ++i)
    for (int k = 0; k < width; ++k) nz.push_back({i, (i * n / m + k) % n});
  for (int j = 0; j < n; ++j) nz.push_back({j % m, j});
  return nz;
}

TEST_F(BlockFinderTest, TotalDecompositionOfStackedNetlibModels) {
  if (!solve_test::HaveSharedData()) GTEST_SKIP() << "no shared data";
  std::vector<Piece> pieces;
  ASSERT_EQ(solve_test::LoadNetlibStack(env_, model_, {"afiro", "adlittle", "kb2"}, &pieces), 0);
  ASSERT_EQ(PMfindBlockStructure(model_, 0, pm::kBlockTotal), 0);
  const Found f = Get(model_);
  EXPECT_EQ(f.B, 4);
  EXPECT_EQ(f.type, pm::kBlockTotal);
  // Every source lies in one block of its own; only empty rows or columns
  // may sit in block 0.
  std::set<int> used;
  for (const Piece& p : pieces) {
    std::set<int> blocks;
    for (int j = p.col_begin; j < p.col_begin + p.cols; ++j)
      if (f.cols[j]) blocks.insert(f.cols[j]);
    for (int i = p.row_begin; i < p.row_begin + p.rows; ++i)
      if (f.rows[i]) blocks.insert(f.rows[i]);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_TRUE(used.insert(*blocks.begin()).second);
  }
  // Block 0 holds only empty columns: none here.
  EXPECT_EQ(std::count(f.cols.begin(), f.cols.end(), 0), 0);
}

TEST_F(BlockFinderTest, ConnectedModelIsOneBlock) {
  ASSERT_EQ(LoadPattern(model_, 6, 8, Band(6, 8, 2)), 0);
  ASSERT_EQ(PMfindBlockStructure(model_, 0, pm::kBlockTotal), 0);
  const Found f = Get(model_);
  EXPECT_EQ(f.B, 1);
  EXPECT_TRUE(std::all_of(f.rows.begin(), f.rows.end(), [](int b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(f.cols.begin(), f.cols.end(), [](int b) { return b == 0; }));
}

// Type 0 on a connected model picks K from ln min(m, n) and the form from
// the shape: rows are the cells when m <= n.
TEST_F(BlockFinderTest, ChosenFormAndBlockCount) {
  struct Case {
    int m, n, blocks;
  } cases[] = {{20, 50, 2}, {1100, 1200, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m);
    pPMmodel model = Extra();
    ASSERT_EQ(LoadPattern(model, c.m, c.n, Band(c.m, c.n, 3)), 0);
    ASSERT_EQ(PMfindBlockStructure(model, 2, pm::kBlockChoose), 0);
    const Found f = Get(model);
    EXPECT_EQ(f.B, c.blocks + 1);
    // Rows are the cells: every row in a found block, and a column is in
    // block 0 exactly when its rows span two blocks.
    for (int b : f.rows) EXPECT_TRUE(b >= 1 && b <= c.blocks);
    std::vector<std::set<int>> col_rows(c.n);
    const auto nz = Band(c.m, c.n, 3);
    for (auto [i, j] : nz) col_rows[j].insert(f.rows[i]);
    for (int j = 0; j < c.n; ++j)
      EXPECT_EQ(f.cols[j], col_rows[j].size() == 1 ? *col_rows[j].begin() : 0) << j;
  }
}

// Two 60-row blocks tied by 4 linking columns, rows shuffled: the
// dual-angular partition finds the plant (components alone cannot: the
// model is connected).
TEST_F(BlockFinderTest, PlantedDualAngularStructure) {
  const int rows_per = 60, cols_per = 80, linking = 4;
  const int m = 2 * rows_per, n = 2 * cols_per + linking;
  std::mt19937 gen(7);
  std::vector<int> perm(m);
  std::iota(perm.begin(), perm.end(), 0);
  std::shuffle(perm.begin(), perm.end(), gen);
  std::vector<std::pair<int, int>> nz;
  for (int blk = 0; blk < 2; ++blk) {
    std::uniform_int_distribution<int> row(0, rows_per - 1);
    for (int j = 0; j < cols_per; ++j) {
      const int col = blk * cols_per + j;
      // a chain through the block's rows plus two random rows
      nz.push_back({perm[blk * rows_per + j % rows_per], col});
      nz.push_back({perm[blk * rows_per + (j + 1) % rows_per], col});
      nz.push_back({perm[blk * rows_per + row(gen)], col});
    }
  }
  for (int k = 0; k < linking; ++k) {
    nz.push_back({perm[k * 7], 2 * cols_per + k});
    nz.push_back({perm[rows_per + k * 5], 2 * cols_per + k});
  }
  ASSERT_EQ(LoadPattern(model_, m, n, nz), 0);
  ASSERT_EQ(PMfindBlockStructure(model_, 2, pm::kBlockTotal), 0);
  EXPECT_EQ(Get(model_).B, 1) << "the plant must be connected";

  ASSERT_EQ(PMfindBlockStructure(model_, 2, pm::kBlockDualAngular), 0);
  const Found first = Get(model_);
  EXPECT_EQ(first.B, 3);
  EXPECT_LE(std::count(first.cols.begin(), first.cols.end(), 0), linking);
  // Each planted block's rows share one found block.
  for (int blk = 0; blk < 2; ++blk) {
    std::set<int> found;
    for (int r = 0; r < rows_per; ++r) found.insert(first.rows[perm[blk * rows_per + r]]);
    EXPECT_EQ(found.size(), 1u);
  }
  // The fixed seed gives the same partition on every call.
  ASSERT_EQ(PMfindBlockStructure(model_, 2, pm::kBlockDualAngular), 0);
  const Found again = Get(model_);
  EXPECT_EQ(again.rows, first.rows);
  EXPECT_EQ(again.cols, first.cols);

  // Type 6 numbers the same blocks from 0.
  ASSERT_EQ(PMfindBlockStructure(model_, 2, pm::kBlockDualAngularShifted), 0);
  const Found shifted = Get(model_);
  for (int i = 0; i < m; ++i) EXPECT_EQ(shifted.rows[i], first.rows[i] - 1);
}

TEST_F(BlockFinderTest, RefusalsAndTrivialTypes) {
  ASSERT_EQ(LoadPattern(model_, 3, 2, {{0, 0}, {1, 1}, {2, 0}}), 0);
  struct Case {
    int nblock, type, expected;
  } cases[] = {
      {2, 7, PMERR_INVALID_DECOMPOSITION_TYPE}, {0, 7, PMERR_INVALID_DECOMPOSITION_TYPE},
      {1, pm::kBlockDualAngular, PMERR_ERROR_IN_INPUT},
      {2, pm::kBlockNotAvailable, PMERR_INFO_NOT_AVAILABLE},
      {3, pm::kBlockAngular, PMERR_INTERNAL_ERROR},  // 2 columns, 3 blocks
      {0, pm::kBlockTotal, 0},
      {2, pm::kBlockNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(PMfindBlockStructure(model_, c.nblock, c.type), c.expected);
  }
  // Type 1 leaves an empty structure behind.
  ASSERT_NE(model_->block_info, nullptr);
  EXPECT_EQ(model_->block_info->block_count, 0);

  pPMmodel empty = Extra();
  EXPECT_EQ(PMfindBlockStructure(empty, 2, pm::kBlockTotal), PMERR_NOT_LOADED);
  EXPECT_EQ(PMfindBlockStructure(nullptr, 2, pm::kBlockTotal), PMERR_NULL_POINTER);
  model_->submodel_mark = 1;
  EXPECT_EQ(PMfindBlockStructure(model_, 2, pm::kBlockTotal), PMERR_BLOCK_OF_BLOCK);
  model_->submodel_mark = 0;
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_FIND_BLOCK, 1), 0);
  EXPECT_EQ(PMfindBlockStructure(model_, 2, pm::kBlockTotal), PMERR_NOT_SUPPORTED);
}

TEST(EllipsoidRadiiTest, NewtonFixedPointOfTheBox) {
  struct Case {
    std::vector<double> lower, upper, radii;
  } cases[] = {
      {{0.0}, {8.0}, {2.0}},                       // r^2 = 8 / 2
      {{-1.0, 3.0}, {1.0, 5.0}, {1.0, 1.0}},       // width 2: radius 1 at once
      {{0.0}, {0.0}, {std::sqrt(1e-6 / 2)}},       // width below eps counts as eps
      {{-1e30}, {1e30}, {std::sqrt(1e15)}},        // clipped to 2M with M = 1e15
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.lower.size());
    std::vector<double> r(n, -1.0);
    ASSERT_EQ(pm::PMImaxVolumeEllipsoidRadius(c.lower.data(), c.upper.data(), n, r.data(), 1e30,
                                              0.0),
              0);
    for (int j = 0; j < n; ++j) EXPECT_NEAR(r[j], c.radii[j], 1e-6 * std::max(1.0, c.radii[j]));
  }
  const double radii[] = {2.0, 3.0, 0.5};
  EXPECT_DOUBLE_EQ(pm::PMIellipsoidVolume(radii, 3), 3.0);
  EXPECT_DOUBLE_EQ(pm::PMIellipsoidVolume(radii, 0), 1.0);
}

}  // namespace
