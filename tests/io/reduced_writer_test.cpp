// Export of the presolved model: the MPS file read back solves to the
// original optimum; log lines; paths at and beyond the name limit; refused
// inputs write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/env.h"
#include "io_fixture.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "env_model_fixture.h"

namespace {

constexpr int kLowMemoryPresolve = 0x2000;

// min -x0 - x1 + 2 x2 - x3 + x4 + x5 + 0.5 with a fixed column (x2 = 3), a
// singleton row (x3 <= 5) and a doubleton equality (x4 - x5 = 1) around the
// core x0 + 2 x1 + x2 <= 7, 3 x0 + x1 <= 6. By hand: x0 = 1.6, x1 = 1.2,
// x3 = 5, x4 = 1, x5 = 0, objective -0.3.
constexpr double kOptimum = -0.3;
int load_reducible_lp(pPMmodel model) {
  const double c[6] = {-1, -1, 2, -1, 1, 1}, b[4] = {7, 6, 5, 1};
  const char senses[4] = {'L', 'L', 'L', 'E'};
  const int starts[7] = {0, 2, 4, 5, 6, 7, 8};
  const int rows[8] = {0, 1, 0, 1, 0, 2, 3, 3};
  const double values[8] = {1, 3, 2, 1, 1, 1, 1, -1};
  const double lower[6] = {0, 0, 3, 0, 0, 0};
  const double upper[6] = {PM_INFINITY, PM_INFINITY, 3, PM_INFINITY, PM_INFINITY, PM_INFINITY};
  return PMloadLPData(model, 4, 6, 1, 0.5, c, b, senses, 8, starts, nullptr, values, rows, lower,
                      upper);
}

using pm_test::model_count;

void collect(pPMmodel, const char* line, void* data) {
  static_cast<std::string*>(data)->append(line);
}

class ReducedWriterTest : public iotest::IoTest {
 protected:
  void SetUp() override {
    iotest::IoTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(load_reducible_lp(model_), 0);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, kLowMemoryPresolve), 0);
  }
  bool exists(const std::string& p) const { return std::filesystem::exists(p); }
  bool folder_empty() const { return std::filesystem::is_empty(dir_); }
};

TEST_F(ReducedWriterTest, MpsFileReadsBackToTheSameOptimum) {
  for (int format : {0, 1}) {
    SCOPED_TRACE(format);
    std::string log;
    ASSERT_EQ(PMsetModelLogfunc(model_, collect, &log), 0);
    const int models_before = model_count(env_);
    const std::string base = path(format ? "fixed.lp" : "free");
    ASSERT_EQ(PMwriteReducedMPSFile(model_, base.c_str(), format, 0), 0);
    const std::string stem = path(format ? "fixed" : "free");
    EXPECT_EQ(model_count(env_), models_before);  // the reduced model is gone again
    EXPECT_EQ(model_->presolved_model, nullptr);
    EXPECT_TRUE(exists(stem + ".rur"));
    EXPECT_NE(log.find("\nExporting reduced model as " + stem + ".mps"), std::string::npos) << log;
    EXPECT_NE(log.find("\nExporting reduced model as " + stem + ".rur"), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed"), std::string::npos) << log;

    int error = 0;
    pPMmodel back = PMcreateModel(env_, &error);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(PMreadMPSFile(back, (stem + ".mps").c_str(), format), 0)
        << iotest::read_file(stem + ".mps");
    const iotest::LpData reduced = iotest::get_lp(back);
    EXPECT_LT(reduced.n, 6);
    EXPECT_LT(reduced.m, 4);
    int status = 0;
    ASSERT_EQ(PMoptimize(back, PM_METHOD_DSIMPLEX, &status), 0);
    EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
    double objective = 0;
    ASSERT_EQ(PMgetInfo(back, PM_DINFO_POBJ, &objective), 0);
    EXPECT_NEAR(objective, kOptimum, 1e-9);
    PMdeleteModel(&back);
  }
}

TEST_F(ReducedWriterTest, NamesUpToTheLimitAreWrittenLongerOnesNotAtAll) {
  // New names of 254 bytes fit the name buffer, 255 do not.
  const std::size_t prefix = dir_.size() + 1;
  const std::size_t fits = 254 - prefix - 4;  // "<dir>/" + stem + ".mps"
  const std::string stem_ok(fits, 'a');
  ASSERT_EQ(PMwriteReducedMPSFile(model_, path(stem_ok + ".x").c_str(), 0, 0), 0);
  EXPECT_TRUE(exists(path(stem_ok + ".mps")));
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directory(dir_);

  const std::string stem_long(fits + 1, 'b');
  EXPECT_EQ(PMwriteReducedMPSFile(model_, path(stem_long + ".x").c_str(), 0, 0),
            PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMwriteReducedMPSFile(model_, path(std::string(400, 'c')).c_str(), 0, 0),
            PMERR_CANNOT_OPEN_FILE);
  EXPECT_TRUE(folder_empty());
}

TEST_F(ReducedWriterTest, RefusedInputsWriteNothing) {
  const std::string p = path("m.mps");
  EXPECT_EQ(PMwriteReducedMPSFile(nullptr, p.c_str(), 0, 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteReducedMPSFile(model_, nullptr, 0, 0), PMERR_NULL_POINTER);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, 0), 0);
  EXPECT_EQ(PMwriteReducedMPSFile(model_, p.c_str(), 0, 0), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_TRUE(folder_empty());
}

}  // namespace
