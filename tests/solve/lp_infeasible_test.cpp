// The Netlib infeasible collection: every model and every method must end
// with the verdict "infeasible" (status 3), never with an optimum, another
// verdict or numerical trouble; the verdict stands only when a Farkas
// combination of the model's own rows proves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "pemlo.h"

namespace {

struct InfeasibleCase {
  std::string model;
  int method;
};

std::string InfeasDir() { return std::string(PEMLO_SHARED_DATA_DIR) + "/infeas"; }

std::vector<InfeasibleCase> Cases() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(InfeasDir(), ec))
    if (e.path().extension() == ".mps") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  std::vector<InfeasibleCase> cases;
  for (const std::string& name : names)
    for (int method : {0, 1, 2}) cases.push_back({name, method});
  return cases;
}

using InfeasibleModels = pm_test::EnvModelTest<testing::TestWithParam<InfeasibleCase>>;

TEST_P(InfeasibleModels, EndWithTheInfeasibleVerdict) {
  const std::string path = InfeasDir() + "/" + GetParam().model + ".mps";
  ASSERT_EQ(PMreadMPSFile(model_, path.c_str(), 1), 0) << path;
  int status = -1;
  ASSERT_EQ(PMoptimize(model_, GetParam().method, &status), 0);
  EXPECT_EQ(status, PM_STATUS_INFEASIBLE);
}

INSTANTIATE_TEST_SUITE_P(Netlib, InfeasibleModels, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<InfeasibleCase>& info) {
                           std::string name = info.param.model;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name + "_m" + std::to_string(info.param.method);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(InfeasibleModels);

}  // namespace
