// PMoptimize on every shared netlib model: methods 0, 1 and 2 under the
// CLU, SLU and XHLU factorizations, and with the presolve on; the heaviest
// models with the default method. Every solve must end optimal at the
// reference objective with a solution that passes the outside optimality
// check. PEMLO_NETLIB_ONLY picks one model; skipped without the data.
#include "env_model_fixture.h"
#include "netlib_kkt.h"

namespace {

using NetlibOptimize = pm_test::EnvModelTest<testing::TestWithParam<pm_test::KktCase>>;

TEST_P(NetlibOptimize, OptimalAndVerifiedOnTheModelsData) { pm_test::RunKktCase(model_, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Netlib, NetlibOptimize, testing::ValuesIn(pm_test::KktCases({})),
                         pm_test::KktCaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NetlibOptimize);

}  // namespace
