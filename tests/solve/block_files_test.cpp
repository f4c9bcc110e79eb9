// Block-structure files: the implicit form of a stochastic sample's TIME
// file, a write/read round trip of the explicit form with stage names, and
// the format errors, which leave the earlier structure in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "block_models.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "solve/blocks.h"
#include "solve_fixture.h"

namespace {

class BlockFilesTest : public solve_test::SolveTest {
 protected:
  void SetUp() override {
    SolveTest::SetUp();
    char pattern[] = "/tmp/pemlo-blocks-testXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!std::getenv("KEEP_BLOCK_FILES")) std::system(("rm -rf '" + dir_ + "'").c_str());
    SolveTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  void Structure(pPMmodel model, int* B, std::vector<int>* rows, std::vector<int>* cols) {
    rows->assign(model->n_cons, -1);
    cols->assign(model->n_vars, -1);
    int type = 0;
    ASSERT_EQ(PMgetBlockStructure(model, B, rows->data(), cols->data(), &type), 0);
  }
  // Names r0.., c0.. for a pattern model.
  static void Name(pPMmodel model, int m, int n) {
    std::vector<std::string> rn, cn;
    std::vector<char*> rp, cp;
    for (int i = 0; i < m; ++i) rn.push_back("r" + std::to_string(i));
    for (int j = 0; j < n; ++j) cn.push_back("c" + std::to_string(j));
    for (auto& s : rn) rp.push_back(s.data());
    for (auto& s : cn) cp.push_back(s.data());
    ASSERT_EQ(PMloadNameData(model, nullptr, nullptr, nullptr, nullptr, nullptr, rp.data(),
                             cp.data(), nullptr),
              0);
  }
  std::string dir_;
};

TEST_F(BlockFilesTest, ImplicitPeriodsOfTheSampleTimeFile) {
  if (!solve_test::HaveSharedData()) GTEST_SKIP() << "no shared data";
  const std::string base = solve_test::SharedData() + "/sample/app0110";
  ASSERT_EQ(PMreadMPSFile(model_, (base + ".cor").c_str(), 0), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_DECOMPOSITION_TYPE, 2), 0);
  ASSERT_EQ(PMreadBlockStructure(model_, (base + ".time").c_str()), 0);
  int B = 0;
  std::vector<int> rows, cols;
  Structure(model_, &B, &rows, &cols);
  ASSERT_EQ(B, 3);
  const char* first[3][2] = {{"X00101", "K01"}, {"I00102", "D00102"}, {"I00103", "D00103"}};
  const char* stage[3] = {"ROOT", "STAGE-2", "STAGE-3"};
  char name[256];
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    int col = -1, row = -1;
    ASSERT_EQ(PMgetVariableIndex(model_, first[k][0], &col), 0);
    ASSERT_EQ(PMgetConstraintIndex(model_, first[k][1], &row), 0);
    EXPECT_EQ(cols[col], k);
    EXPECT_EQ(rows[row], k);
    // The period starts there: the column and row before belong to the
    // period before.
    if (k > 0) {
      EXPECT_EQ(cols[col - 1], k - 1);
      EXPECT_EQ(rows[row - 1], k - 1);
    }
    ASSERT_EQ(PMgetStageName(model_, k, name), 0);
    EXPECT_STREQ(name, stage[k]);
  }
  // Periods are contiguous ranges in model order.
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i], rows[i - 1]);
  for (size_t j = 1; j < cols.size(); ++j) EXPECT_GE(cols[j], cols[j - 1]);
}

TEST_F(BlockFilesTest, ExplicitRoundTripAndErrors) {
  // Two blocks of a 4 x 5 pattern, found by the finder and written out.
  ASSERT_EQ(solve_test::LoadPattern(model_, 4, 5, {{0, 0}, {1, 1}, {0, 1}, {2, 2}, {3, 3}, {2, 4}, {3, 2}}),
            0);
  Name(model_, 4, 5);
  ASSERT_EQ(PMfindBlockStructure(model_, 0, pm::kBlockTotal), 0);
  int B = 0;
  std::vector<int> rows, cols;
  Structure(model_, &B, &rows, &cols);
  ASSERT_EQ(B, 3);
  const std::string path = dir_ + "/blocks.tim";
  ASSERT_EQ(PMwriteBlockStructure(model_, path.c_str()), 0);

  // Read back into a fresh copy of the model: same blocks; the periods get
  // the written stand-in names.
  pPMmodel again = Extra();
  ASSERT_EQ(solve_test::LoadPattern(again, 4, 5, {{0, 0}, {1, 1}, {0, 1}, {2, 2}, {3, 3}, {2, 4}, {3, 2}}),
            0);
  Name(again, 4, 5);
  ASSERT_EQ(PMreadBlockStructure(again, path.c_str()), 0);
  int B2 = 0;
  std::vector<int> rows2, cols2;
  Structure(again, &B2, &rows2, &cols2);
  EXPECT_EQ(B2, B);
  EXPECT_EQ(rows2, rows);
  EXPECT_EQ(cols2, cols);
  char name[256];
  ASSERT_EQ(PMgetStageName(again, 1, name), 0);
  EXPECT_STREQ(name, "TIME0001");
  // A second round trip keeps the read names.
  const std::string path2 = dir_ + "/blocks2.tim";
  ASSERT_EQ(PMwriteBlockStructure(again, path2.c_str()), 0);
  std::ifstream a(path), b(path2);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
            std::string(std::istreambuf_iterator<char>(b), {}));

  // Bad files leave the structure and the stage names as they were.
  struct Case {
    const char* name;
    std::string text;
    int expected;
  } cases[] = {
      {"rows then end", "TIME X\nPERIODS EXPLICIT\n A\n B\nROWS\nENDATA\n", PMERR_TIME_SPEC},
      {"no period", "TIME X\nPERIODS LP\nENDATA\n", PMERR_BAD_TIME_STAGE_COUNT},
      {"rows without explicit", "TIME X\nPERIODS LP\n c0 r0 A\nROWS\nENDATA\n",
       PMERR_TIME_SPEC},
      {"unknown column", "TIME X\nPERIODS LP\n NOPE r0 A\nENDATA\n", PMERR_TIME_SPEC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PMreadBlockStructure(again, Write("bad.tim", c.text).c_str()), c.expected);
    int B3 = 0;
    std::vector<int> rows3, cols3;
    Structure(again, &B3, &rows3, &cols3);
    EXPECT_EQ(rows3, rows);
    ASSERT_EQ(PMgetStageName(again, 1, name), 0);
    EXPECT_STREQ(name, "TIME0001");
  }
  EXPECT_EQ(PMreadBlockStructure(again, (dir_ + "/missing.tim").c_str()), PMERR_TIME_FILE_OPEN);
  const std::string long_path = dir_ + "/" + std::string(300, 'x');
  EXPECT_EQ(PMreadBlockStructure(again, long_path.c_str()), PMERR_TIME_FILE_OPEN);
  EXPECT_EQ(PMwriteBlockStructure(again, long_path.c_str()), PMERR_CANNOT_OPEN_FILE);
  pPMmodel none = Extra();
  ASSERT_EQ(solve_test::LoadPattern(none, 1, 1, {{0, 0}}), 0);
  EXPECT_EQ(PMwriteBlockStructure(none, path.c_str()), PMERR_INFO_NOT_AVAILABLE);
  // Without names the written file uses index names.
  const int one_row[] = {0}, one_col[] = {0};
  ASSERT_EQ(PMloadBlockStructure(none, 1, one_row, one_col, 2), 0);
  const std::string unnamed = dir_ + "/unnamed.tim";
  ASSERT_EQ(PMwriteBlockStructure(none, unnamed.c_str()), 0);
  std::ifstream in(unnamed);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("    R0000000  TIME0000"), std::string::npos);
  EXPECT_NE(text.find("    C0000000  TIME0000"), std::string::npos);
  EXPECT_EQ(PMgetStageName(none, 0, name), PMERR_INFO_NOT_AVAILABLE);
}

}  // namespace
