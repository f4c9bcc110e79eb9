// Branching priorities from arrays and files, the priority file writer and
// IIS priorities.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model_fixture.h"

namespace {

class PriorityTest : public ModelTest {
 protected:
  std::string path(const char* name) {
    const std::string p = ::testing::TempDir() + name;
    files_.push_back(p);
    return p;
  }
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
    ModelTest::TearDown();
  }
  std::vector<std::string> files_;
};

int load_named(pPMmodel model, std::vector<std::string> names) {
  const int n = static_cast<int>(names.size());
  std::vector<double> c(n, 1.0), values(n, 1.0), lower(n, 0.0), upper(n, 10.0);
  std::vector<int> starts(n + 1), rows(n, 0);
  for (int j = 0; j <= n; ++j) starts[j] = j;
  const double b = 5.0;
  if (int rc = PMloadLPData(model, 1, n, 1, 0.0, c.data(), &b, "L", n, starts.data(), nullptr,
                            values.data(), rows.data(), lower.data(), upper.data()))
    return rc;
  if (names.empty() || names[0].empty()) return 0;
  std::vector<char*> ptrs;
  for (std::string& s : names) ptrs.push_back(s.data());
  return PMloadNameData(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ptrs.data(),
                        nullptr);
}

std::vector<std::string> read_lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST_F(PriorityTest, NegativePrioritiesAreSkippedAndReported) {
  ASSERT_EQ(load_named(model_, {"a", "b", "c"}), 0);
  const int first[] = {1, 2, 3};
  ASSERT_EQ(PMloadVarPriorities(model_, first), 0);
  const int second[] = {3, -1, 5};
  EXPECT_EQ(PMloadVarPriorities(model_, second), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(std::vector<int>(model_->branch_priorities, model_->branch_priorities + 3),
            (std::vector<int>{3, 2, 5}));
  ASSERT_EQ(PMloadVarPriorities(model_, nullptr), 0);
  EXPECT_EQ(model_->branch_priorities, nullptr);
}

TEST_F(PriorityTest, FileReadKeepsPositiveKnownEntries) {
  ASSERT_EQ(load_named(model_, {"x1", "x2", "x3", "x4"}), 0);
  const int old[] = {9, 9, 9, 9};
  ASSERT_EQ(PMloadVarPriorities(model_, old), 0);
  const std::string file = path("read.pri");
  std::ofstream(file) << "x2 7\n  x1 0\nx3 -4\nx4\n\tx4   12  \n";
  ASSERT_EQ(PMreadVarPriorities(model_, file.c_str()), 0);
  EXPECT_EQ(std::vector<int>(model_->branch_priorities, model_->branch_priorities + 4),
            (std::vector<int>{0, 7, 0, 12}));
  std::ofstream(file) << "x2 7\nnosuch 3\n";
  EXPECT_NE(PMreadVarPriorities(model_, file.c_str()), 0);
  EXPECT_EQ(PMreadVarPriorities(model_, "/nonexistent/p.pri"), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMreadVarPriorities(model_, nullptr), PMERR_NULL_POINTER);
}

TEST_F(PriorityTest, WrittenLinesAlignNamesAndReadBack) {
  ASSERT_EQ(load_named(model_, {"x1", "longname12345"}), 0);
  const int prio[] = {4, 123456};
  ASSERT_EQ(PMloadVarPriorities(model_, prio), 0);
  const std::string file = path("write.pri");
  ASSERT_EQ(PMwriteVarPriorities(model_, file.c_str(), 1), 0);
  const std::vector<std::string> lines = read_lines(file);
  ASSERT_EQ(lines.size(), 2u);
  // Field of 18 = longest name (13) + 5, then four blanks and %12d.
  EXPECT_EQ(lines[0], "  x1" + std::string(16, ' ') + "    " + "           4");
  EXPECT_EQ(lines[1], "  longname12345" + std::string(5, ' ') + "    " + "      123456");
  ASSERT_EQ(PMloadVarPriorities(model_, nullptr), 0);
  ASSERT_EQ(PMreadVarPriorities(model_, file.c_str()), 0);
  EXPECT_EQ(std::vector<int>(model_->branch_priorities, model_->branch_priorities + 2),
            (std::vector<int>{4, 123456}));
}

TEST_F(PriorityTest, GeneratedPrioritiesWithoutLoadedOnes) {
  ASSERT_EQ(load_named(model_, {"a", "b", "c", "d"}), 0);
  const std::string file = path("gen.pri");
  EXPECT_EQ(PMwriteVarPriorities(model_, file.c_str(), 1), PMERR_INFO_NOT_AVAILABLE);
  auto values = [&] {
    std::vector<int> v;
    for (const std::string& l : read_lines(file)) {
      std::istringstream s(l);
      std::string name;
      int p;
      s >> name >> p;
      v.push_back(p);
    }
    return v;
  };
  ASSERT_EQ(PMwriteVarPriorities(model_, file.c_str(), 0), 0);
  std::vector<int> perm = values();
  std::sort(perm.begin(), perm.end());
  EXPECT_EQ(perm, (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(PMwriteVarPriorities(model_, file.c_str(), -10), 0);
  const std::vector<int> draws = values();
  ASSERT_EQ(draws.size(), 4u);
  for (int p : draws) {
    EXPECT_GE(p, 0);
    EXPECT_LE(p, 10);
  }
}

TEST_F(PriorityTest, UnnamedColumnsAndDefaultFileName) {
  EXPECT_EQ(PMwriteVarPriorities(model_, path("unloaded.pri").c_str(), 0), PMERR_INTERNAL_ERROR);
  ASSERT_EQ(load_named(model_, {"", ""}), 0);
  const int prio[] = {1, 2};
  ASSERT_EQ(PMloadVarPriorities(model_, prio), 0);
  char cwd_file[] = "pemlo.pri";
  files_.push_back(cwd_file);
  ASSERT_EQ(PMwriteVarPriorities(model_, nullptr, 1), 0);
  const std::vector<std::string> lines = read_lines(cwd_file);
  ASSERT_EQ(lines.size(), 2u);
  // The name "  C2" padded by "%-7d" and then to the field of 13.
  EXPECT_EQ(lines[1], "    C2" + std::string(9, ' ') + "    " + "           2");
}

TEST_F(PriorityTest, IisPriorities) {
  ASSERT_EQ(load_named(model_, {"a", "b"}), 0);
  const int rows[] = {5};
  const int cols[] = {1, 2};
  ASSERT_EQ(PMloadIISPriorities(model_, rows, cols), 0);
  EXPECT_EQ(model_->row_iis_priorities[0], 5);
  EXPECT_EQ(model_->col_iis_priorities[1], 2);
  ASSERT_EQ(PMloadIISPriorities(model_, nullptr, cols), 0);
  EXPECT_EQ(model_->row_iis_priorities, nullptr);
  EXPECT_EQ(model_->col_iis_priorities[0], 1);
  ASSERT_EQ(PMloadIISPriorities(model_, rows, nullptr), 0);
  EXPECT_EQ(model_->col_iis_priorities, nullptr);
  EXPECT_EQ(PMloadIISPriorities(nullptr, rows, cols), PMERR_NULL_POINTER);
}

}  // namespace
