// The shared netlib models through the whole LP entry: test-only MPS reader
// -> PMloadLPData -> PMsplexOptimize with the dual and with the primal
// simplex (scaling on, as a host gets it). The objective against
// reference.tsv within 1e-6 relative, and the installed solution passes an
// independent KKT check (1e-5). PEMLO_NETLIB_ONLY picks one model.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/param/param_blocks.h"
#include "framework_model.h"
#include "mps_lp.h"
#include "netlib_models.h"

namespace {

void run_all(int method) {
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
    fwtest::ModelRun run(lp);
    ASSERT_EQ(run.load_rc(), 0) << name;
    // A time budget per model keeps the suite bounded; a model that runs
    // out of it (2017) counts as not solved.
    run.model()->solver_pam->timlmt = 120.0;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = run.solve(method);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double want = std::strtod(value.c_str(), nullptr);
    const SolutionRecord* s = run.sol();
    const double got = s ? s->pobj : 0.0;
    const bool ok = rc == 0 && s && s->model_status == 2 &&
                    std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
    solved += ok;
    // Every model must be solved: a wrong optimum, a wrong verdict and a
    // run that gives up are all faults.
    EXPECT_EQ(rc, 0) << name;
    if (s) EXPECT_EQ(s->model_status, 2) << name;
    if (rc == 0 && s && s->model_status == 2)
      EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want))) << name;
    if (ok) {
      std::string what;
      const double kkt = run.kkt(&what);
      EXPECT_LE(kkt, 1e-5) << name << ": " << what;
    }
    std::printf("%-10s m=%5d n=%5d rc=%d status=%d iter=%7.0f obj=%.10e ref=%.10e %s %.2fs\n",
                name.c_str(), lp.m(), lp.n(), rc, s ? s->model_status : -1,
                run.glp() ? run.glp()->iter : -1.0, got, want, ok ? "ok" : "FAIL", secs);
    std::fflush(stdout);
  }
  std::printf("solved %d of %d\n", solved, total);
}

TEST(NetlibFramework, DualSimplexThroughTheEntry) { run_all(2); }

TEST(NetlibFramework, PrimalSimplexThroughTheEntry) { run_all(1); }

}  // namespace
