// The property test of the LP presolve (presolve_random.h) over many seeds.
#include <gtest/gtest.h>

#include "presolve_random.h"

namespace {

TEST(PresolvePropertySlow, ManySeeds) {
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  for (unsigned seed = 41; seed <= 3000; ++seed) pretest::check_seed(env, seed);
  PMdeleteEnv(&env);
}

}  // namespace
