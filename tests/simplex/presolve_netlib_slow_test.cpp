// The low-memory presolve on the shared netlib models through the simplex
// entry: presolve on and off reach the reference optimum; the duals and the
// basis statuses of both runs are compared and the differences listed, and
// the run times of both are printed with their geometric means.
// PEMLO_NETLIB_ONLY picks one model.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>

#include "model/model.h"
#include "model/results.h"
#include "mps_lp.h"
#include "pemlo.h"
#include "simplex/splex_entry.h"
#include "simplex/splex_pam.h"
#include "netlib_models.h"

namespace {

struct Solved {
  int rc = -1;
  int status = 0;
  double obj = 0.0, secs = 0.0;
  std::vector<double> y;
  std::vector<int> cstat, rstat;
  int rdcons = 0;
};

Solved solve(pPMenv env, const dualtest::Lp& lp, int prepmode) {
  Solved s;
  int rc = 0;
  pPMmodel model = PMcreateModel(env, &rc);
  if (!model) return s;
  const int m = lp.m(), n = lp.n();
  std::vector<int> beg, len, rows;
  std::vector<double> val;
  for (int j = 0; j < n; ++j) {
    beg.push_back(static_cast<int>(val.size()));
    for (const auto& e : lp.cols[static_cast<size_t>(j)]) {
      rows.push_back(e.first);
      val.push_back(e.second);
    }
    len.push_back(static_cast<int>(val.size()) - beg.back());
  }
  beg.push_back(static_cast<int>(val.size()));
  rc = PMloadLPData(model, m, n, lp.sense, lp.objconst, lp.cost.data(), lp.rhs.data(),
                    lp.rtype.c_str(), static_cast<int>(val.size()), beg.data(), len.data(),
                    val.data(), rows.data(), lp.lb.data(), lp.ub.data());
  if (rc == 0) {
    model->splex_pam->prepmode = prepmode;
    const auto t0 = std::chrono::steady_clock::now();
    s.rc = pm::PMsplexOptimize(model, 2);
    s.secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (model->sol) {
      s.status = model->sol->model_status;
      s.obj = model->sol->pobj;
      s.rdcons = model->sol->reduced_rows;
    }
    s.y.assign(static_cast<size_t>(m), 0.0);
    s.cstat.assign(static_cast<size_t>(n), 0);
    s.rstat.assign(static_cast<size_t>(m), 0);
    PMgetDualSolution(model, s.y.data());
    PMgetBasis(model, s.cstat.data(), s.rstat.data());
  }
  PMdeleteModel(&model);
  return s;
}

int status_differences(const std::vector<int>& a, const std::vector<int>& b) {
  int d = 0;
  for (size_t k = 0; k < a.size(); ++k) d += (a[k] >= 0 ? 1 : a[k]) != (b[k] >= 0 ? 1 : b[k]);
  return d;
}

TEST(PresolveNetlib, SameOptimumWithAndWithoutPresolve) {
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib";
  std::ifstream ref(dir + "/reference.tsv");
  if (!ref) GTEST_SKIP() << "no netlib data";
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  std::string name, value;
  std::getline(ref, name);
  const char* only = std::getenv("PEMLO_NETLIB_ONLY");
  int total = 0, both = 0, same_basis = 0, same_duals = 0;
  double logoff = 0.0, logon = 0.0;
  while (ref >> name >> value) {
    if (only && name != only) continue;
    if (!only && pm_test::netlib_heavy(name)) continue;  // PEMLO_NETLIB_FULL=1 runs them
    dualtest::Lp lp;
    if (!dualtest::read_mps(dir + "/" + name + ".mps.gz", &lp)) continue;
    if (lp.cols.empty()) continue;
    ++total;
    const double want = std::strtod(value.c_str(), nullptr);
    const Solved off = solve(env, lp, 0);
    const Solved on = solve(env, lp, 2);
    const double tol = 1e-6 * std::max(1.0, std::fabs(want));
    const bool off_ok = off.rc == 0 && std::fabs(off.obj - want) <= tol;
    const bool on_ok = on.rc == 0 && std::fabs(on.obj - want) <= tol;
    // Presolve never turns a solved model into a wrong or failed one.
    if (off_ok) EXPECT_TRUE(on_ok) << name << ": presolved objective " << on.obj << " rc " << on.rc
                                   << ", reference " << want;
    double dual_gap = 0.0;
    for (size_t i = 0; i < off.y.size(); ++i)
      dual_gap = std::max(dual_gap, std::fabs(std::fabs(on.y[i]) - std::fabs(off.y[i])) /
                                        (1.0 + std::fabs(off.y[i])));
    const int dc = status_differences(on.cstat, off.cstat) + status_differences(on.rstat, off.rstat);
    if (off_ok && on_ok) {
      ++both;
      same_basis += dc == 0;
      same_duals += dual_gap < 1e-6;
      logoff += std::log(std::max(off.secs, 1e-4));
      logon += std::log(std::max(on.secs, 1e-4));
    }
    printf("%-10s off %s %.3fs  on %s %.3fs rows %d->%d  |y| gap %.1e  status diffs %d\n",
           name.c_str(), off_ok ? "ok" : "FAIL", off.secs, on_ok ? "ok" : "FAIL", on.secs, lp.m(),
           on.rdcons, dual_gap, dc);
    fflush(stdout);
  }
  if (both > 0)
    printf("models %d, both solved %d, same basis %d, same |duals| %d; geometric mean time off "
           "%.4fs on %.4fs\n",
           total, both, same_basis, same_duals, std::exp(logoff / both), std::exp(logon / both));
  PMdeleteEnv(&env);
}

}  // namespace
