// A solved basis written to a file and read into a fresh model of the same
// LP warm-starts the re-solve: (almost) no iterations, the same objective.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io_fixture.h"
#include "pemlo.h"

namespace {

struct Solved {
  int rc = -1, status = 0, iterations = -1;
  double objective = 0;
};

class BasisWarmStart : public iotest::IoTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string model_path() const {
    return std::string(PEMLO_SHARED_DATA_DIR) + "/netlib/" + GetParam() + ".mps.gz";
  }
  static Solved solve(pPMmodel model) {
    Solved s;
    s.rc = PMoptimize(model, 0, &s.status);
    PMgetInfo(model, PM_IINFO_SIM_ITER, &s.iterations);
    PMgetInfo(model, PM_DINFO_POBJ, &s.objective);
    return s;
  }
};

TEST_P(BasisWarmStart, WrittenBasisRestartsTheSolve) {
  const std::string mps = model_path();
  if (!std::filesystem::exists(mps)) GTEST_SKIP() << "no shared model " << mps;
  ASSERT_EQ(PMreadMPSFile(model_, mps.c_str(), 1), 0);
  const Solved cold = solve(model_);
  ASSERT_EQ(cold.rc, 0);
  ASSERT_EQ(cold.status, 2);
  ASSERT_GT(cold.iterations, 10) << "too small a model to show a warm start";
  const std::string basis = path("optimal.bas");
  ASSERT_EQ(PMwriteBasis(model_, basis.c_str(), 1), 0);

  int error = 0;
  pPMmodel fresh = PMcreateModel(env_, &error);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(PMreadMPSFile(fresh, mps.c_str(), 1), 0);
  ASSERT_EQ(PMreadBasis(fresh, basis.c_str(), 1), 0);
  // Presolve would rebuild the model and drop the basis.
  ASSERT_EQ(PMsetModelIntParameter(fresh, PM_IPARAM_LP_PRELEVEL, 0), 0);
  const Solved warm = solve(fresh);
  EXPECT_EQ(warm.rc, 0);
  EXPECT_EQ(warm.status, 2);
  EXPECT_LE(warm.iterations, 3) << "cold start took " << cold.iterations;
  EXPECT_NEAR(warm.objective, cold.objective, 1e-7 * std::max(1.0, std::fabs(cold.objective)));
  PMdeleteModel(&fresh);
}

INSTANTIATE_TEST_SUITE_P(Netlib, BasisWarmStart,
                         ::testing::Values("afiro", "adlittle", "blend", "sc105", "share2b",
                                           "israel"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
