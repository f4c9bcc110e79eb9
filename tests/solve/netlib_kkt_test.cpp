// The netlib optimality sweep on a few representative models (tiny,
// degenerate, badly scaled, dense-ish, and one whose scaled solve ends at
// a basis the model's own data show not optimal) over every method, engine and the
// presolve; the slow label runs every model.
#include "env_model_fixture.h"
#include "netlib_kkt.h"

namespace {

using NetlibKkt = pm_test::EnvModelTest<testing::TestWithParam<pm_test::KktCase>>;

TEST_P(NetlibKkt, OptimalAndVerifiedOnTheModelsData) { pm_test::RunKktCase(model_, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Netlib, NetlibKkt,
    testing::ValuesIn(pm_test::KktCases({"afiro", "adlittle", "kb2", "bore3d", "israel", "pilot4", "etamacro"})),
    pm_test::KktCaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(NetlibKkt);

}  // namespace
