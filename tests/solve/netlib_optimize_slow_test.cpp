// PMoptimize on every shared netlib model, read with the MPS reader: methods
// 0, 1 and 2, with the presolve off and on, and the primal and the dual over
// the CLU and XHLU factorizations; each objective within 1e-6 relative of
// reference.tsv.
// PEMLO_NETLIB_ONLY picks one model; skipped without the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "env_model_fixture.h"
#include "pemlo.h"
#include "netlib_models.h"

namespace {

struct NetlibCase {
  std::string model;
  double reference;
  int method;
  bool presolve;
  int lu_core;  // factorization engine (PM_IPARAM_LU_CORE)
};

std::string DataDir() { return std::string(PEMLO_SHARED_DATA_DIR) + "/netlib"; }

std::vector<NetlibCase> Cases() {
  std::vector<NetlibCase> cases;
  std::ifstream ref(DataDir() + "/reference.tsv");
  std::string name, value;
  if (!ref || !std::getline(ref, name)) return cases;
  const char* only = std::getenv("PEMLO_NETLIB_ONLY");
  while (ref >> name >> value) {
    if (only && name != only) continue;
    if (!only && pm_test::netlib_heavy(name)) continue;  // PEMLO_NETLIB_FULL=1 runs them
    const double reference = std::strtod(value.c_str(), nullptr);
    for (int method : {0, 1, 2})
      for (bool presolve : {false, true}) cases.push_back({name, reference, method, presolve, 4});
    // The other factorization engines under the primal and the dual simplex.
    for (int method : {1, 2})
      for (int lu_core : {3, 7}) cases.push_back({name, reference, method, false, lu_core});
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<NetlibCase>& info) {
  std::string name = info.param.model;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name + "_m" + std::to_string(info.param.method) +
         (info.param.presolve ? "_presolve" : "_plain") +
         (info.param.lu_core != 4 ? "_lu" + std::to_string(info.param.lu_core) : "");
}

using NetlibOptimize = pm_test::EnvModelTest<testing::TestWithParam<NetlibCase>>;

TEST_P(NetlibOptimize, ObjectiveMatchesTheReference) {
  const NetlibCase& c = GetParam();
  const std::string path = DataDir() + "/" + c.model + ".mps.gz";
  ASSERT_EQ(PMreadMPSFile(model_, path.c_str(), 1), 0) << path;
  // Presolve on: the general presolve level plus the simplex's low-memory
  // LP presolve (bit 8192).
  int level = 0;
  PMgetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, &level);
  const int wanted = c.presolve ? (level | 8192) : 0;
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, wanted), 0);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LU_CORE, c.lu_core), 0);
  int status = -1;
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = PMoptimize(model_, c.method, &status);
  const double secs =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_EQ(rc, 0) << c.model;
  EXPECT_EQ(status, 2) << c.model;
  double objective = 0;
  ASSERT_EQ(PMgetObjective(model_, &objective), 0);
  EXPECT_NEAR(objective, c.reference, 1e-6 * std::max(1.0, std::fabs(c.reference))) << c.model;
  int after = -1;
  PMgetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, &after);
  EXPECT_EQ(after, wanted);
  std::printf("%-10s method %d %-8s obj=%.10e ref=%.10e %.2fs\n", c.model.c_str(), c.method,
              c.presolve ? "presolve" : "plain", objective, c.reference, secs);
}

INSTANTIATE_TEST_SUITE_P(Netlib, NetlibOptimize, testing::ValuesIn(Cases()), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NetlibOptimize);

}  // namespace
