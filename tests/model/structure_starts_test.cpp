// Start points: whole and partial points, MIP candidates, the loader that
// picks one by model type, and the start-point file reader.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"

namespace {

class StartTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(PMsetModelLogfunc(model_, &StartTest::collect, &lines_), 0);
  }
  static void collect(pPMmodel, const char* line, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(line);
  }
  // The log relay may put a thread tag between the leading newline and
  // the text.
  bool logged(const std::string& line) const {
    const std::string text = line.substr(1);
    for (const std::string& l : lines_)
      if (!l.empty() && l[0] == '\n' && l.size() >= text.size() &&
          l.compare(l.size() - text.size(), text.size(), text) == 0)
        return true;
    return false;
  }
  std::string write_file(const char* name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path) << text;
    files_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
    ModelTest::TearDown();
  }
  std::vector<std::string> lines_;
  std::vector<std::string> files_;
};

// n columns, one row.
int load_columns(pPMmodel model, int n) {
  std::vector<double> c(n, 1.0), values(n, 1.0), lower(n, 0.0), upper(n, 10.0);
  std::vector<int> starts(n + 1), rows(n, 0);
  for (int j = 0; j <= n; ++j) starts[j] = j;
  const double b = 5.0;
  return PMloadLPData(model, 1, n, 1, 0.0, c.data(), &b, "L", n, starts.data(), nullptr,
                      values.data(), rows.data(), lower.data(), upper.data());
}

TEST_F(StartTest, WholePointsRoundTripAndAreRemovedByNull) {
  ASSERT_EQ(load_columns(model_, 3), 0);
  double out[3];
  EXPECT_EQ(PMgetVarStartPoint(model_, out), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetMIPVarStartPoint(model_, out), PMERR_INFO_NOT_AVAILABLE);
  const double x[] = {1.5, -2.25, 1e-300};
  ASSERT_EQ(PMloadVarStartPoint(model_, x), 0);
  ASSERT_EQ(PMloadMIPVarStartPoint(model_, x), 0);
  ASSERT_EQ(PMgetVarStartPoint(model_, out), 0);
  EXPECT_EQ(std::vector<double>(out, out + 3), std::vector<double>(x, x + 3));
  ASSERT_EQ(PMgetMIPVarStartPoint(model_, out), 0);
  EXPECT_EQ(std::vector<double>(out, out + 3), std::vector<double>(x, x + 3));
  ASSERT_EQ(PMloadVarStartPoint(model_, nullptr), 0);
  EXPECT_EQ(PMgetVarStartPoint(model_, out), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetVarStartPoint(nullptr, out), PMERR_NULL_POINTER);
}

TEST_F(StartTest, PartialPointsRoundTripOrAreRemovedOnBadIndex) {
  ASSERT_EQ(load_columns(model_, 5), 0);
  int count = -1, idx[4];
  double val[4];
  int ival[4];
  EXPECT_EQ(PMgetVarStartPointPartial(model_, &count, idx, val), PMERR_INFO_NOT_AVAILABLE);
  const int cols[] = {4, 0, 2};
  const double values[] = {0.5, 7, -3};
  ASSERT_EQ(PMloadVarStartPointPartial(model_, 3, cols, values), 0);
  ASSERT_EQ(PMgetVarStartPointPartial(model_, &count, idx, val), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::vector<int>(idx, idx + 3), std::vector<int>(cols, cols + 3));
  EXPECT_EQ(std::vector<double>(val, val + 3), std::vector<double>(values, values + 3));
  const int ints[] = {1, -4};
  const int bad[] = {2, 9};
  EXPECT_EQ(PMloadMIPVarStartPointPartial(model_, 2, bad, ints), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMgetMIPVarStartPointPartial(model_, &count, idx, ival), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(PMloadMIPVarStartPointPartial(model_, 2, cols, ints), 0);
  ASSERT_EQ(PMgetMIPVarStartPointPartial(model_, &count, idx, ival), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(std::vector<int>(ival, ival + 2), std::vector<int>(ints, ints + 2));
  ASSERT_EQ(PMloadVarStartPointPartial(model_, 0, nullptr, nullptr), 0);
  EXPECT_EQ(PMgetVarStartPointPartial(model_, &count, idx, val), PMERR_INFO_NOT_AVAILABLE);
}

TEST_F(StartTest, PrimalStartPointPicksTheLoaderByModelType) {
  ASSERT_EQ(load_columns(model_, 5), 0);
  const int cols[] = {4, 0};
  const double values[] = {1.9, -0.7};
  ASSERT_EQ(PMloadPrimalStartPoint(model_, 2, cols, values), 0);
  EXPECT_TRUE(logged("\nLoaded primal starting point through 'PMloadVarStartPointPartial'"));
  ASSERT_EQ(PMloadVarType(model_, "CCICB"), 0);
  ASSERT_EQ(PMloadPrimalStartPoint(model_, 2, cols, values), 0);
  EXPECT_TRUE(logged("\nLoaded primal starting point through 'PMloadMIPVarStartPointPartial'"));
  int count = 0, idx[2], ival[2];
  ASSERT_EQ(PMgetMIPVarStartPointPartial(model_, &count, idx, ival), 0);
  EXPECT_EQ(std::vector<int>(idx, idx + 2), (std::vector<int>{4, 0}));
  EXPECT_EQ(std::vector<int>(ival, ival + 2), (std::vector<int>{1, 0}));  // truncated
  const double full[] = {1, 2, 3, 4, 5};
  ASSERT_EQ(PMloadPrimalStartPoint(model_, 5, nullptr, full), 0);
  EXPECT_TRUE(logged("\nLoaded primal starting point through 'PMloadMIPVarStartPoint'"));
  double out[5];
  ASSERT_EQ(PMgetVarStartPoint(model_, out), 0);
  EXPECT_EQ(out[4], 5.0);
  EXPECT_EQ(PMloadPrimalStartPoint(model_, 6, nullptr, full), PMERR_ERROR_IN_INPUT);
  EXPECT_EQ(PMloadPrimalStartPoint(model_, 1, nullptr, nullptr), PMERR_NULL_POINTER);
}

TEST_F(StartTest, FileWithNamesGivesValuesAndBasis) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  char* rows[] = {const_cast<char*>("r1"), const_cast<char*>("r2")};
  char* cols[] = {const_cast<char*>("x"), const_cast<char*>("y"), const_cast<char*>("z")};
  ASSERT_EQ(
      PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, rows, cols, nullptr), 0);
  const std::string path = write_file("start_named.sol",
                                      "* a comment\n"
                                      "  ! another comment\n"
                                      "y 2.5 0 PM_BASTYPE_BAS\n"
                                      "w 9 0\n"
                                      "x 1e1 0 PM_BASTYPE_ATLO\n"
                                      "z junk 0 SOMETHING\n"
                                      "r2 100 0 PM_BASTYPE_ATLO\n"
                                      "r1 100 0\n");
  ASSERT_EQ(PMreadVarStartPoint(model_, path.c_str()), 0);
  double x[3];
  ASSERT_EQ(PMgetVarStartPoint(model_, x), 0);
  EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{10.0, 2.5, 0.0}));
  EXPECT_TRUE(logged("\nReading initial solution from file " + path));
  EXPECT_TRUE(logged("\nSkipping unknown token w"));
  EXPECT_TRUE(logged("\nUnknown column basis status SOMETHING at line 6"));
  int cstat[3], rstat[2];
  ASSERT_EQ(PMgetBasis(model_, cstat, rstat), 0);
  EXPECT_EQ(std::vector<int>(cstat, cstat + 3), (std::vector<int>{-1, 0, -1}));
  EXPECT_EQ(rstat[1], -1);
}

TEST_F(StartTest, FileWithoutNamesIsTakenInOrder) {
  ASSERT_EQ(load_columns(model_, 2), 0);
  const std::string path = write_file("start_plain.sol",
                                      "a 3 0\n"
                                      "\t* 4 0\n"  // a tab does not start a comment
                                      "onlyname\n"
                                      "row 0 0 PM_BASTYPE_ATUP\n"
                                      "row 0 0 PM_BASTYPE_BAS\n");
  // The values are stored; the row status -2 is refused by the basis loader.
  EXPECT_EQ(PMreadVarStartPoint(model_, path.c_str()), PMERR_INTERNAL_ERROR);
  EXPECT_TRUE(logged("\nFailed loading the given basis in file."));
  double x[2];
  ASSERT_EQ(PMgetVarStartPoint(model_, x), 0);
  EXPECT_EQ(std::vector<double>(x, x + 2), (std::vector<double>{3.0, 4.0}));
  EXPECT_TRUE(logged("\nConstraint index 1 out of range PM_BASTYPE_BAS at line 5 in .sol"));
}

TEST_F(StartTest, FileErrors) {
  ASSERT_EQ(load_columns(model_, 2), 0);
  EXPECT_EQ(PMreadVarStartPoint(model_, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMreadVarStartPoint(nullptr, "x"), PMERR_NULL_POINTER);
  const std::string long_path(255, 'p');
  EXPECT_EQ(PMreadVarStartPoint(model_, long_path.c_str()), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMreadVarStartPoint(model_, "/nonexistent/start.sol"), PMERR_CANNOT_OPEN_FILE);
  EXPECT_TRUE(logged("\nFailed to open /nonexistent/start.sol"));
}

}  // namespace
