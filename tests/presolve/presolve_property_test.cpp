// Property test of the LP presolve: seeded random LPs (random_lp) solved
// with each level bit alone and at the default level agree with the solve
// without presolve on the status and the objective, and every optimal
// answer carries a certificate of an optimal basis of the original model.
// A few seeds here; many in the slow label.
#include <gtest/gtest.h>

#include "presolve_random.h"


namespace {

TEST(PresolveProperty, RandomLpsAgreeWithThePlainSolve) {
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  for (unsigned seed = 1; seed <= 40; ++seed) pretest::check_seed(env, seed);
  PMdeleteEnv(&env);
}

}  // namespace
