// The task route over the test-only Clp driver on every shared netlib model
// (but the heavy ones), by the dual simplex and by the barrier: each within
// 1e-6 relative of reference.tsv with an optimal basis.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "block_models.h"
#include "clp_task_driver.h"
#include "netlib_models.h"
#include "solve_fixture.h"

namespace {

class ClpTaskNetlibTest : public solve_test::SolveTest {};

TEST_F(ClpTaskNetlibTest, EveryModelByDualAndBarrier) {
  std::vector<pm_test::NetlibEntry> models;
  if (!pm_test::netlib_selection(solve_test::SharedData() + "/netlib", &models))
    GTEST_SKIP() << "no shared data";
  ASSERT_EQ(clp_driver::Install(env_, 8), 0);
  for (const auto& e : models) {
    for (int method : {0, 3}) {
      SCOPED_TRACE(e.name + " method " + std::to_string(method));
      int error = 0;
      pPMmodel model = PMcreateModel(env_, &error);
      const std::string file = solve_test::SharedData() + "/netlib/" + e.name + ".mps.gz";
      ASSERT_EQ(PMreadMPSFile(model, file.c_str(), 1), 0);
      ASSERT_EQ(PMsetModelIntParameter(model, PM_IPARAM_SPLEX_USE_EXTERNAL, 8), 0);
      int status = 0;
      EXPECT_EQ(PMoptimize(model, method, &status), 0);
      double obj = 0.0;
      int basic = 0;
      PMgetInfo(model, PM_DINFO_POBJ, &obj);
      PMgetInfo(model, PM_IINFO_BASIC_STATUS, &basic);
      const double ref = std::stod(e.value);
      EXPECT_NEAR(obj, ref, 1e-6 * std::max(1.0, std::fabs(ref)));
      EXPECT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
      EXPECT_EQ(basic, PM_STATUS_BASIC_OPTIMAL);
      PMdeleteModel(&model);
    }
  }
}

}  // namespace
