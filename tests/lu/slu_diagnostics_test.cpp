// SLU diagnostics: the factor dump with its default file name, and the log
// lines of a factorization.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>

#include "lu_test_support.h"

namespace {

using lutest::Column;
using lutest::Record;

TEST(SluDiagnostics, DumpGoesToTheDefaultNameWithOneLinePerItem) {
  char dir[] = "/tmp/slu_dump_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string lu_dir = std::string(dir) + "/lu";
  ASSERT_EQ(mkdir(lu_dir.c_str(), 0700), 0);
  char old_cwd[4096];
  ASSERT_NE(getcwd(old_cwd, sizeof(old_cwd)), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  {
    const int m = 27;
    std::vector<Column> structurals(32, Column{{0}, {1.0}});
    structurals[0] = Column{{0, 1}, {2.0, 1.0}};
    Record rec(m, structurals);
    rec.head[1] = 0;  // position 1 holds structural 0 (rows 0 and 1)
    rec.glp.nfact = 3;
    ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
    ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
    EXPECT_EQ(pm::PMI_lu_dump(&rec.glp, nullptr), 0);
    std::ifstream in("lu/temp.lu.27x32.3");
    ASSERT_TRUE(in.good());
    std::map<char, int> kinds;
    std::string line;
    while (std::getline(in, line)) kinds[line[0]] += 1;
    EXPECT_EQ(kinds['A'], m + 1);  // the basis entries
    EXPECT_EQ(kinds['P'], m);
    EXPECT_EQ(kinds['Q'], m);
    EXPECT_EQ(kinds['D'], m);
    EXPECT_EQ(kinds['L'], m + pm::PMI_lu_num_lnonz(&rec.glp));
    EXPECT_EQ(kinds['U'], pm::PMI_lu_num_unonz(&rec.glp) - m);
    // Mode 1 suppresses the dump.
    ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_MODE, 1), 0);
    rec.glp.nfact = 4;
    EXPECT_EQ(pm::PMI_lu_dump(&rec.glp, nullptr), 0);
    EXPECT_FALSE(std::ifstream("lu/temp.lu.27x32.4").good());
    EXPECT_EQ(pm::PMI_lu_dump(nullptr, "x"), -1);
    std::remove("lu/temp.lu.27x32.3");
    // A model read from data/afiro.mps dumps beside its file.
    ASSERT_EQ(mkdir("data", 0700), 0);
    ASSERT_EQ(mkdir("data/lu", 0700), 0);
    auto model = std::make_unique<ModelRecord>();
    *model = ModelRecord{};
    std::snprintf(model->model_dir_name, sizeof(model->model_dir_name), "data");
    std::snprintf(model->model_file_name, sizeof(model->model_file_name), "afiro.mps");
    rec.glp.model = model.get();
    rec.glp.nfact = 3;
    ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_MODE, 0), 0);
    EXPECT_EQ(pm::PMI_lu_dump(&rec.glp, nullptr), 0);
    EXPECT_TRUE(std::ifstream("data/lu/afiro.slu.27x32.3").good());
    std::remove("data/lu/afiro.slu.27x32.3");
    rmdir("data/lu");
    rmdir("data");
    rec.glp.model = lutest::fake_model();
  }
  ASSERT_EQ(chdir(old_cwd), 0);
  rmdir(lu_dir.c_str());
  rmdir(dir);
}

std::vector<std::string>* captured = nullptr;
void capture(slu*, const char* text, void*) { captured->push_back(text); }

TEST(SluDiagnostics, FactorizationLogLines) {
  const int m = 3;
  Record rec(m, {Column{{0, 1}, {1.0, 1.0}}});
  rec.head[0] = 0;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  std::vector<std::string> lines;
  captured = &lines;
  ASSERT_EQ(pm::slu_set_logback(rec.glp.slu, capture, &rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_PRINT_LEVEL, 1), 0);
  ASSERT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  captured = nullptr;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("\nLI: i:000000, min_rcond:1.000000e-02", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("\nL0: i:000000", 0), 0u);
  EXPECT_EQ(lines[2].rfind("\nL1: i:000000", 0), 0u);
  EXPECT_NE(lines[2].find("rank:3, stat:0"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("stat:0 (OK)"), std::string::npos);
  EXPECT_NE(lines[4].find("stat:0 (END)"), std::string::npos);
}

}  // namespace

namespace {

struct LadderCase {
  int mode;
  double eps_pivrel;
  int passes;
  double final_tolerance;
};

void PrintTo(const LadderCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " eps_pivrel " << c.eps_pivrel;
}

class SluToleranceLadder : public ::testing::TestWithParam<LadderCase> {};

// A minimum condition estimate above 1 can never be met: every pass retries
// with the next tolerance until the ladder's top ends the call.
TEST_P(SluToleranceLadder, RetriesClimbTheLadderToItsTop) {
  const LadderCase& c = GetParam();
  const int m = 4;
  Record rec(m, {Column{{0, 1, 2}, {1.0, 0.5, 0.25}}});
  rec.head[0] = 0;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  ASSERT_EQ(pm::PMI_lu_set_ipar(&rec.glp, SLU_IPAR_MODE, c.mode), 0);
  ASSERT_EQ(pm::PMI_lu_set_dpar(&rec.glp, SLU_DPAR_INI_RCOND, 2.0), 0);
  ASSERT_EQ(pm::PMI_lu_set_dpar(&rec.glp, SLU_DPAR_EPS_PIVREL, c.eps_pivrel), 0);
  EXPECT_EQ(pm::PMI_lu_fact(&rec.glp), 0);
  int passes = 0;
  EXPECT_EQ(pm::slu_get_iinfo(rec.glp.slu, SLU_IINFO_NLOOP, &passes), 0);
  EXPECT_EQ(passes, c.passes);
  EXPECT_DOUBLE_EQ(rec.glp.slu->eps_pivcur, c.final_tolerance);
  EXPECT_DOUBLE_EQ(rec.glp.mkweps, c.final_tolerance);  // read back after the factorization
  int stable = -1;
  EXPECT_EQ(pm::slu_get_iinfo(rec.glp.slu, SLU_IINFO_NSTAB, &stable), 0);
  EXPECT_EQ(stable, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SluToleranceLadder,
                         ::testing::Values(LadderCase{0, 0.5, 3, 0.85},  // 0.5, 0.7, 0.85
                                           LadderCase{0, 0.9, 2, 0.85},  // 0.9 is brought down
                                           LadderCase{4, 0.5, 5, 0.99999}));

}  // namespace
