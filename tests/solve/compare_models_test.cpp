// Model comparison: a copy read back from the library's own text prints
// nothing; each kind of difference prints its message for the first place
// it occurs; no tolerance.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

#include "env_model_fixture.h"
#include "model/record/model.h"
#include "solve/compare_models.h"

namespace {

void collect(pPMmodel, const char* line, void* out) { static_cast<std::string*>(out)->append(line); }

class CompareModelsTest : public pm_test::EnvModelTest<> {
 protected:
  pPMmodel make(int columns = 2) {
    int error = 0;
    pPMmodel m = PMcreateModel(env_, &error);
    const double c[] = {1, 2, 3};
    const double b[] = {4, 5};
    const int starts[] = {0, 2, 3, 4};
    const double values[] = {1, 1, 2, 3};
    const int rows[] = {0, 1, 1, 0};
    const double lower[] = {0, -1, 0};
    const double upper[] = {10, 1e30, 5};
    EXPECT_EQ(PMloadLPData(m, 2, columns, 1, 0.0, c, b, "LG", starts[columns], starts, nullptr,
                           values, rows, lower, upper),
              0);
    return m;
  }
  // The messages of PMcompareModels(first, second): the log text and the
  // standard-output text.
  std::pair<std::string, std::string> compare(pPMmodel first, pPMmodel second) {
    std::string log;
    EXPECT_EQ(PMsetModelLogfunc(first, collect, &log), 0);
    EXPECT_EQ(PMsetModelIntParameter(first, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(pm::PMcompareModels(first, second), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    return {log, out};
  }
};

TEST_F(CompareModelsTest, DifferencesTable) {
  struct Case {
    const char* what;
    std::function<void(ModelRecord*)> change;
    const char* message;
  };
  const Case cases[] = {
      {"none", [](ModelRecord*) {}, ""},
      {"value", [](ModelRecord* m) { m->values[0] = 1.0000000000000002; },
       "\nError: Coefficients in column 0 do not match\n"},
      {"row index", [](ModelRecord* m) { m->row_indices[2] = 0; },
       "\nError: Row indices in column 1 do not match\n"},
      {"rhs", [](ModelRecord* m) { m->rhs[1] = -5; },
       "\nError: RHS coefficients do not match for constraint 1\n"},
      {"sense", [](ModelRecord* m) { m->row_senses[0] = 'E'; },
       "\nError: Constaint types do not match for constraint 0\n"},
      {"bound sign", [](ModelRecord* m) { m->lower_bounds[1] = 1; },
       "\nError: Lower bounds differ for column 1\n"},
      {"cost", [](ModelRecord* m) { m->objective[1] = 2.5; },
       "\nError: Objective coefficients differ for column 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pPMmodel a = make(), b = make();
    c.change(b);
    const auto [log, out] = compare(a, b);
    EXPECT_EQ(log, c.message);
    EXPECT_EQ(out, "");
    PMdeleteModel(&a);
    PMdeleteModel(&b);
  }
}

TEST_F(CompareModelsTest, ColumnCountsOnStandardOutputAtAnyLevel) {
  pPMmodel a = make(2), b = make(3);
  std::string log;
  ASSERT_EQ(PMsetModelLogfunc(a, collect, &log), 0);
  ASSERT_EQ(PMsetModelIntParameter(a, PM_IPARAM_LP_PRINTLEVEL, 0), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(pm::PMcompareModels(a, b), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Number of variables do not match\n");
  EXPECT_EQ(log, "");
  PMdeleteModel(&a);
  PMdeleteModel(&b);
}

TEST_F(CompareModelsTest, CopyReadBackFromPemloTextPrintsNothing) {
  pPMmodel a = make(3);
  char path[] = "/tmp/pemlo_cmp_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(PMwritePEMLOFile(a, path), 0);
  int error = 0;
  pPMmodel b = PMcreateModel(env_, &error);
  ASSERT_EQ(PMreadPEMLOFile(b, path), 0);
  unlink(path);
  const auto [log, out] = compare(a, b);
  EXPECT_EQ(log, "");
  EXPECT_EQ(out, "");
  PMdeleteModel(&a);
  PMdeleteModel(&b);
}

}  // namespace
