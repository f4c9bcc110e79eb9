// The netlib check of the LP presolve: a model solved at level 254 reaches
// its reference objective with a basic optimal solution whose certificate
// holds on the original data, and a re-solve without presolve from the
// returned basis makes no iteration.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../simplex/mps_lp.h"
#include "netlib_models.h"
#include "presolve_lp.h"

namespace pretest {

inline std::string netlib_dir() { return std::string(PEMLO_SHARED_DATA_DIR) + "/netlib"; }

// Solves one netlib model at `level` by `method` and checks it against
// `reference` with the certificate of its basis; after a presolved solve,
// also the 0-iteration re-solve.
inline void check_netlib_model(pPMenv env, const std::string& name, double reference,
                               int level, int method) {
  Lp lp;
  ASSERT_TRUE(dualtest::read_mps(netlib_dir() + "/" + name + ".mps.gz", &lp)) << name;
  const std::string what = name + " level " + std::to_string(level) + " method " +
                           std::to_string(method);
  pPMmodel model = load(env, lp);
  ASSERT_NE(model, nullptr) << what;
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, level);
  int status = 0;
  captured_log().clear();
  const int rc = PMoptimize(model, method, &status);
  const Solved s = read_result(model, rc, lp);
  EXPECT_EQ(s.rc, 0) << what;
  EXPECT_NEAR(s.obj, reference, 1e-6 * std::max(1.0, std::fabs(reference))) << what;
  EXPECT_EQ(s.status, 2) << what;
  EXPECT_EQ(s.basis_status, 2) << what;
  expect_optimal_basis(lp, s, what);
  if (std::getenv("PEMLO_PRESOLVE_SIZES"))
    std::printf("%-10s %d x %d -> %d x %d, %d iterations\n", what.c_str(), lp.m(), lp.n(),
                s.reduced_rows, s.reduced_cols, s.iterations);
  // The basis the postsolve hands back is optimal for the original model
  // as it stands.
  if (level == 0) {
    PMdeleteModel(&model);
    return;
  }
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
  const int rc2 = PMoptimize(model, method, &status);
  const Solved again = read_result(model, rc2, lp);
  EXPECT_EQ(again.rc, 0) << what << " re-solve";
  EXPECT_EQ(again.iterations, 0) << what << " re-solve from the postsolved basis";
  EXPECT_NEAR(again.obj, reference, 1e-6 * std::max(1.0, std::fabs(reference))) << what;
  PMdeleteModel(&model);
}

}  // namespace pretest
