// The netlib optimality sweep shared by the fast subset and the full slow
// sweep: every case reads a shared netlib model with the MPS reader, solves
// it through PMoptimize with a method, a factorization engine and the
// presolve on or off, and must end optimal at the objective of
// reference.tsv (1e-6 relative) with a solution that passes the outside
// optimality check on the model's own data.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "lp_kkt_check.h"
#include "netlib_models.h"
#include "pemlo.h"

namespace pm_test {

struct KktCase {
  std::string model;
  double reference;
  int method;     // PMoptimize method
  int lu_core;    // PM_IPARAM_LU_CORE (0: the default engine)
  bool presolve;  // general presolve plus the simplex LP presolve
};

inline std::string NetlibDir() { return std::string(PEMLO_SHARED_DATA_DIR) + "/netlib"; }

// Every model of reference.tsv (or PEMLO_NETLIB_ONLY) when `subset` is
// empty, else those of them named there. Each model runs methods 0, 1, 2
// under engines 3, 4 and 7 without presolve and the three methods with it;
// the heaviest models run the default method only.
inline std::vector<KktCase> KktCases(const std::vector<std::string>& subset) {
  std::vector<KktCase> cases;
  std::vector<NetlibEntry> models;
  if (!netlib_selection(NetlibDir(), &models, true)) return cases;
  for (const NetlibEntry& e : models) {
    const std::string& name = e.name;
    if (!subset.empty() && std::find(subset.begin(), subset.end(), name) == subset.end()) continue;
    const double reference = std::strtod(e.value.c_str(), nullptr);
    if (netlib_largest(name)) {
      cases.push_back({name, reference, 0, 0, false});
      continue;
    }
    for (int method : {0, 1, 2}) {
      for (int lu_core : {3, 4, 7}) cases.push_back({name, reference, method, lu_core, false});
      cases.push_back({name, reference, method, 0, true});
    }
  }
  return cases;
}

inline std::string KktCaseName(const ::testing::TestParamInfo<KktCase>& info) {
  std::string name = info.param.model;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name + "_m" + std::to_string(info.param.method) + "_lu" +
         std::to_string(info.param.lu_core) + (info.param.presolve ? "_presolve" : "");
}

// Solves one case in `model` and checks it.
inline void RunKktCase(pPMmodel model, const KktCase& c) {
  const std::string path = NetlibDir() + "/" + c.model + ".mps.gz";
  ASSERT_EQ(PMreadMPSFile(model, path.c_str(), 1), 0) << path;
  int level = 0;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &level);
  // Presolve on: the general presolve level plus the simplex's LP presolve (bit 8192).
  ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, c.presolve ? (level | 8192) : 0), 0);
  if (c.lu_core) ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_LU_CORE, c.lu_core), 0);
  int status = -1;
  ASSERT_EQ(PMoptimize(model, c.method, &status), 0) << c.model;
  ASSERT_EQ(status, 2) << c.model;
  double objective = 0.0, feastol = 1e-7, opttol = 1e-7;
  ASSERT_EQ(PMgetObjective(model, &objective), 0);
  const double tol = 1e-6 * std::max(1.0, std::fabs(c.reference));
  EXPECT_NEAR(objective, c.reference, tol) << c.model;
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &feastol);
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, &opttol);
  KktFigures f;
  EXPECT_TRUE(LpKktHolds(model, feastol, opttol, &f)) << c.model;
  EXPECT_NEAR(f.objective, c.reference, tol) << c.model << ": c'x of the reported point";
}

}  // namespace pm_test
