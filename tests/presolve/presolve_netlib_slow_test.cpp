// Every shared netlib model through the LP presolve at level 254 and
// without it, by each simplex method, checked on the original data
// (presolve_netlib.h).
#include <gtest/gtest.h>

#include "presolve_netlib.h"

namespace {

class PresolveNetlibAll : public ::testing::TestWithParam<int> {};

TEST_P(PresolveNetlibAll, EveryModelReachesItsReference) {
  std::vector<pm_test::NetlibEntry> models;
  if (!pm_test::netlib_selection(pretest::netlib_dir(), &models)) GTEST_SKIP() << "no netlib data";
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  for (const auto& e : models) {
    const double reference = std::strtod(e.value.c_str(), nullptr);
    for (int level : {254, 0}) pretest::check_netlib_model(env, e.name, reference, level, GetParam());
  }
  PMdeleteEnv(&env);
}

INSTANTIATE_TEST_SUITE_P(Methods, PresolveNetlibAll, ::testing::Values(0, 1, 2));

}  // namespace
