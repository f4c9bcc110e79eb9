// Every shared netlib model through the algebraic text readers: GLPK's LP
// text read by the LP-format reader, and the Pemlo writer's text read back
// by both Pemlo readers, each solved to the reference objective.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_models.h"

namespace {

class TextNetlib : public texttest::TextReaderTest {};

TEST_F(TextNetlib, GlpkLpTextsSolveToReference) {
  if (!texttest::have_netlib()) GTEST_SKIP() << "no shared netlib data";
  ASSERT_TRUE(texttest::have_glpsol());
  std::vector<pm_test::NetlibEntry> models;
  ASSERT_TRUE(pm_test::netlib_selection(texttest::data_dir() + "/netlib", &models));
  for (const auto& e : models) lp_from_glpk(e.name, std::stod(e.value));
}

TEST_F(TextNetlib, PemloRoundTripsSolveToReference) {
  if (!texttest::have_netlib()) GTEST_SKIP() << "no shared netlib data";
  std::vector<pm_test::NetlibEntry> models;
  ASSERT_TRUE(pm_test::netlib_selection(texttest::data_dir() + "/netlib", &models));
  for (const auto& e : models) pemlo_round_trip(e.name, std::stod(e.value));
}

}  // namespace
