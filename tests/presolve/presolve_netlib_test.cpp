// A representative handful of netlib models through the LP presolve at the
// default level, each checked on the original data (presolve_netlib.h); the
// whole set runs in the slow label.
#include <gtest/gtest.h>

#include "presolve_netlib.h"

namespace {

TEST(PresolveNetlib, RepresentativeModelsAtDefaultLevel) {
  std::vector<pm_test::NetlibEntry> models;
  if (!pm_test::netlib_selection(pretest::netlib_dir(), &models)) GTEST_SKIP() << "no netlib data";
  const char* const picked[] = {"afiro", "adlittle", "blend", "sc105", "share2b", "kb2",
                                "scagr7", "stocfor1", "israel", "boeing2"};
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  for (const auto& e : models) {
    if (std::find(std::begin(picked), std::end(picked), e.name) == std::end(picked)) continue;
    pretest::check_netlib_model(env, e.name, std::strtod(e.value.c_str(), nullptr), 254, 0);
  }
  PMdeleteEnv(&env);
}

}  // namespace
