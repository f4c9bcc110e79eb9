// The dual simplex on the shared netlib models, read by a test-only MPS
// reader into hand-built work records (no presolve, no scaling): the
// objective against reference.tsv within 1e-6 relative. PEMLO_NETLIB_ONLY
// picks one model; PEMLO_NETLIB_DPRICING, _DRATIO and _DPHASE set variants.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>

#include "mps_lp.h"
#include "netlib_models.h"

namespace {

TEST(NetlibDual, ObjectivesMatchTheReference) {
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib";
  std::vector<pm_test::NetlibEntry> models;
  if (!pm_test::netlib_selection(dir, &models)) GTEST_SKIP() << "no netlib data";
  int solved = 0, total = 0;
  for (const auto& [name, value] : models) {
    dualtest::Lp lp;
    if (!dualtest::read_mps(dir + "/" + name + ".mps.gz", &lp)) {
      ADD_FAILURE() << name << ": the model cannot be read";
      continue;
    }
    ++total;
    dualtest::Options opt;
    if (const char* v = std::getenv("PEMLO_NETLIB_DPRICING")) opt.dpricing = std::atoi(v);
    if (const char* v = std::getenv("PEMLO_NETLIB_DRATIO")) opt.dratio = std::atoi(v);
    if (const char* v = std::getenv("PEMLO_NETLIB_DPHASE")) opt.dphase = std::atoi(v);
    dualtest::Record rec(lp, opt);
    const auto t0 = std::chrono::steady_clock::now();
    const int r = pm::dsimplex(&rec.glp);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double want = std::strtod(value.c_str(), nullptr);
    const double got = rec.objective();
    const bool ok = r == 0 && rec.glp.xstat == XSTAT_OPT &&
                    std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
    solved += ok;
    // Without the primal method here, a hand-over (switch) is the other
    // acceptable end; a wrong optimum or verdict is not.
    EXPECT_TRUE(ok || (r == 0 && rec.glp.xstat == XSTAT_SWITCH))
        << name << ": xstat " << rec.glp.xstat << " objective " << got << " reference " << want;
    printf("%-10s m=%5d n=%5d r=%d xstat=%d iter=%7.0f nfact=%4d obj=%.10e ref=%.10e %s %.2fs\n",
           name.c_str(), lp.m(), lp.n(), r, rec.glp.xstat, rec.glp.iter, rec.glp.nfact, got, want,
           ok ? "ok" : "FAIL", secs);
    fflush(stdout);
  }
  printf("solved %d of %d\n", solved, total);
}

}  // namespace


