// Every MIPLIB 3 model: the LP copy against PMgetLPData, and the proven
// optimal points (where known) against row classes and tightening.
#include <gtest/gtest.h>

#include "env_model_fixture.h"
#include "mip_data_checks.h"

namespace {

TEST(MipDataMiplibSweep, EveryModelCopiesExactly) {
  const auto names = pm_test::miplib_models();
  if (names.empty()) GTEST_SKIP() << "no MIPLIB 3 data";
  pm_test::ScopedEnv env;
  for (const auto& name : names) pm_test::check_model_copy(env.get(), name);
}

TEST(MipDataMiplibSweep, EveryKnownOptimumSurvivesTightening) {
  const auto names = pm_test::miplib_models();
  if (names.empty()) GTEST_SKIP() << "no MIPLIB 3 data";
  pm_test::ScopedEnv env;
  for (const auto& name : names) pm_test::check_known_optimum_survives(env.get(), name);
}

}  // namespace
