// The primal simplex on the shared netlib models, read by a test-only MPS
// reader into hand-built work records (no presolve, no scaling): the
// objective against reference.tsv within 1e-6 relative. PEMLO_NETLIB_ONLY
// picks one model; PEMLO_NETLIB_PPRICING and _PPARTIAL set variants, and
// PEMLO_NETLIB_PRTFG a trace word whose log tail is printed on a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "mps_lp.h"
#include "simplex/primal/primal_internal.h"
#include "netlib_models.h"

namespace {

// The dual fixture's work record with the primal's own arrays released too.
class PrimalRecord : public dualtest::Record {
 public:
  PrimalRecord(const dualtest::Lp& lp, int ppricing, int ppartial)
      : Record(lp, dualtest::Options{}) {
    glp.ppricing = ppricing;
    glp.ppartial = ppartial;
    for (int j = 0; j < glp.n + glp.m; ++j) glp.maxoc = std::max(glp.maxoc, std::fabs(glp.cost[j]));
  }
  ~PrimalRecord() { pm::pmi_primal_free(&glp); }
};

TEST(NetlibPrimal, ObjectivesMatchTheReference) {
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib";
  std::vector<pm_test::NetlibEntry> models;
  if (!pm_test::netlib_selection(dir, &models)) GTEST_SKIP() << "no netlib data";
  int solved = 0, total = 0;
  const char* skip = std::getenv("PEMLO_NETLIB_SKIP");  // comma-separated models to leave out
  int ppricing = -1, ppartial = 0;
  if (const char* v = std::getenv("PEMLO_NETLIB_PPRICING")) ppricing = std::atoi(v);
  if (const char* v = std::getenv("PEMLO_NETLIB_PPARTIAL")) ppartial = std::atoi(v);
  for (const auto& [name, value] : models) {
    if (skip && ("," + std::string(skip) + ",").find("," + name + ",") != std::string::npos) continue;
    dualtest::Lp lp;
    if (!dualtest::read_mps(dir + "/" + name + ".mps.gz", &lp)) {
      ADD_FAILURE() << name << ": the model cannot be read";
      continue;
    }
    ++total;
    PrimalRecord rec(lp, ppricing, ppartial);
    if (const char* v = std::getenv("PEMLO_NETLIB_PRTFG")) rec.glp.prtfg = std::atoi(v);
    const auto t0 = std::chrono::steady_clock::now();
    const int r = pm::psimplex(&rec.glp);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double want = std::strtod(value.c_str(), nullptr);
    const double got = rec.objective();
    const bool ok = r == 0 && rec.glp.xstat == XSTAT_OPT &&
                    std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
    solved += ok;
    EXPECT_TRUE(ok) << name << ": r " << r << " xstat " << rec.glp.xstat << " objective " << got
                    << " reference " << want;
    printf("%-10s m=%5d n=%5d r=%d xstat=%d iter=%7.0f nfact=%4d obj=%.10e ref=%.10e %s %.2fs\n",
           name.c_str(), lp.m(), lp.n(), r, rec.glp.xstat, rec.glp.iter, rec.glp.nfact, got, want,
           ok ? "ok" : "FAIL", secs);
    if (!ok && rec.glp.prtfg) {
      const std::string& log = rec.log();
      printf("%s\n", log.substr(log.size() > 20000 ? log.size() - 20000 : 0).c_str());
    }
    fflush(stdout);
  }
  printf("solved %d of %d\n", solved, total);
}

// The hand-over from the dual simplex: where the dual run ends with a switch,
// the primal simplex continues on the same record (and the two alternate as
// the solve framework's switch loop does) to the reference objective.
TEST(NetlibPrimal, DualHandOverFinishes) {
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib";
  std::vector<pm_test::NetlibEntry> models;
  if (!pm_test::netlib_selection(dir, &models)) GTEST_SKIP() << "no netlib data";
  int handed = 0;
  for (const auto& [name, value] : models) {
    dualtest::Lp lp;
    if (!dualtest::read_mps(dir + "/" + name + ".mps.gz", &lp)) {
      ADD_FAILURE() << name << ": the model cannot be read";
      continue;
    }
    PrimalRecord rec(lp, -1, 0);
    int r = pm::dsimplex(&rec.glp);
    if (r != 0 || rec.glp.xstat != XSTAT_SWITCH) continue;
    ++handed;
    for (int turn = 0; turn < 8 && r == 0 && rec.glp.xstat == XSTAT_SWITCH; ++turn) {
      rec.glp.xstat = XSTAT_CONT;
      r = turn % 2 == 0 ? pm::psimplex(&rec.glp) : pm::dsimplex(&rec.glp);
    }
    const double want = std::strtod(value.c_str(), nullptr);
    const double got = rec.objective();
    EXPECT_TRUE(r == 0 && rec.glp.xstat == XSTAT_OPT &&
                std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want)))
        << name << ": r " << r << " xstat " << rec.glp.xstat << " objective " << got
        << " reference " << want;
    printf("%-10s handed over: r=%d xstat=%d obj=%.10e ref=%.10e\n", name.c_str(), r,
           rec.glp.xstat, got, want);
    fflush(stdout);
  }
  printf("%d hand-overs\n", handed);
}

}  // namespace
