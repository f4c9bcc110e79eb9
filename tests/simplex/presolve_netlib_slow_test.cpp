// The low-memory presolve on the shared netlib models through the simplex
// entry: presolve on and off reach the reference optimum, and the point,
// duals and basis of the presolved run form an optimality certificate of the
// full LP computed here from the model data (primal and dual feasibility,
// complementary slackness, no duality gap, statuses that match the values).
// Degenerate models have other optimal duals and bases than the plain run,
// so those are compared for the record only. The run times of both are
// printed with their geometric means. PEMLO_NETLIB_ONLY picks one model.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "model/record/model.h"
#include "model/record/results.h"
#include "mps_lp.h"
#include "pemlo.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/record/splex_pam.h"
#include "netlib_models.h"

namespace {

struct Solved {
  int rc = -1;
  int status = 0;
  double obj = 0.0, secs = 0.0;
  std::vector<double> x, y;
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
    s.x.assign(static_cast<size_t>(n), 0.0);
    s.y.assign(static_cast<size_t>(m), 0.0);
    PMgetPrimalSolution(model, s.x.data());
    s.cstat.assign(static_cast<size_t>(n), 0);
    s.rstat.assign(static_cast<size_t>(m), 0);
    PMgetDualSolution(model, s.y.data());
    PMgetBasis(model, s.cstat.data(), s.rstat.data());
  }
  PMdeleteModel(&model);
  return s;
}

// Largest relative violations of the optimality conditions of the LP at
// (x, y) with the statuses, in minimization form (c' = sense c, y' = sense y,
// d' = c' - A'y'): rows 'L' need y' <= 0 and 'G' y' >= 0; d' > 0 needs x at
// its lower bound and d' < 0 at its upper; a nonbasic status names the bound
// x sits on and there are m basic variables.
struct Kkt {
  double primal = 0.0, dual = 0.0, slackness = 0.0, gap = 0.0;
  int status_faults = 0;
  bool holds(double tol) const {
    return primal <= tol && dual <= tol && slackness <= tol && gap <= tol && status_faults == 0;
  }
};

constexpr double kKktTol = 1e-6;

Kkt check_kkt(const dualtest::Lp& lp, const Solved& s) {
  Kkt k;
  const int m = lp.m(), n = lp.n();
  const double sense = lp.sense;
  std::vector<double> act(static_cast<size_t>(m), 0.0), d(static_cast<size_t>(n));
  double cmax = 1.0;
  for (int j = 0; j < n; ++j) {
    const double cj = sense * lp.cost[static_cast<size_t>(j)];
    cmax = std::max(cmax, std::fabs(cj));
    double dj = cj;
    for (const auto& e : lp.cols[static_cast<size_t>(j)]) {
      act[static_cast<size_t>(e.first)] += e.second * s.x[static_cast<size_t>(j)];
      dj -= e.second * sense * s.y[static_cast<size_t>(e.first)];
    }
    d[static_cast<size_t>(j)] = dj;
  }
  double pobj = 0.0, dobj = 0.0;
  for (int i = 0; i < m; ++i) {
    const double b = lp.rhs[static_cast<size_t>(i)], yi = sense * s.y[static_cast<size_t>(i)];
    const double r = act[static_cast<size_t>(i)] - b, scale = 1.0 + std::fabs(b);
    const char t = lp.rtype[static_cast<size_t>(i)];
    double pv = 0.0, dv = 0.0;
    if (t == 'L') pv = std::max(r, 0.0), dv = std::max(yi, 0.0);
    if (t == 'G') pv = std::max(-r, 0.0), dv = std::max(-yi, 0.0);
    if (t == 'E') pv = std::fabs(r);
    if (t == 'N') dv = std::fabs(yi);
    k.primal = std::max(k.primal, pv / scale);
    k.dual = std::max(k.dual, dv / cmax);
    if (t != 'E' && t != 'N') k.slackness = std::max(k.slackness, std::fabs(yi) / cmax * std::fabs(r) / scale);
    if (t != 'N') dobj += b * yi;
  }
  int basic = 0;
  for (int j = 0; j < n; ++j) {
    const double x = s.x[static_cast<size_t>(j)], dj = d[static_cast<size_t>(j)];
    const double l = lp.lb[static_cast<size_t>(j)], u = lp.ub[static_cast<size_t>(j)];
    const double scale = 1.0 + std::fabs(x);
    pobj += sense * lp.cost[static_cast<size_t>(j)] * x;
    if (l > -1e30) k.primal = std::max(k.primal, (l - x) / scale);
    if (u < 1e30) k.primal = std::max(k.primal, (x - u) / scale);
    // d' > 0 wants x at l (a finite l), d' < 0 at u.
    const double bound = dj > 0 ? l : u;
    if (std::fabs(bound) >= 1e30) {
      k.dual = std::max(k.dual, std::fabs(dj) / cmax);
    } else {
      k.slackness = std::max(k.slackness, std::fabs(dj) / cmax * std::fabs(x - bound) / scale);
      dobj += dj * bound;
    }
    const int st = s.cstat[static_cast<size_t>(j)];
    const double tol = 1e-6 * scale;
    if (st >= 0) ++basic;
    if (st == -1 && !(std::fabs(x - l) <= tol)) ++k.status_faults;
    if (st == -2 && !(std::fabs(x - u) <= tol)) ++k.status_faults;
    if (st == -3 && !(l <= -1e30 && u >= 1e30 && std::fabs(x) <= tol)) ++k.status_faults;
  }
  for (int st : s.rstat) basic += st >= 0;
  if (basic != m) ++k.status_faults;
  k.gap = std::fabs(pobj - dobj) / (1.0 + std::fabs(pobj));
  return k;
}

int status_differences(const std::vector<int>& a, const std::vector<int>& b) {
  int d = 0;
  for (size_t k = 0; k < a.size(); ++k) d += (a[k] >= 0 ? 1 : a[k]) != (b[k] >= 0 ? 1 : b[k]);
  return d;
}

TEST(PresolveNetlib, SameOptimumWithAndWithoutPresolve) {
  const std::string dir = std::string(PEMLO_SHARED_DATA_DIR) + "/netlib";
  std::vector<pm_test::NetlibEntry> models;
  if (!pm_test::netlib_selection(dir, &models)) GTEST_SKIP() << "no netlib data";
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_NE(env, nullptr);
  int total = 0, both = 0, same_basis = 0, same_duals = 0;
  double logoff = 0.0, logon = 0.0;
  for (const auto& [name, value] : models) {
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
      dual_gap = std::max(dual_gap, std::fabs(on.y[i] - off.y[i]) / (1.0 + std::fabs(off.y[i])));
    const int dc = status_differences(on.cstat, off.cstat) + status_differences(on.rstat, off.rstat);
    const Kkt kon = on_ok ? check_kkt(lp, on) : Kkt{}, koff = off_ok ? check_kkt(lp, off) : Kkt{};
    if (off_ok && on_ok) {
      ++both;
      same_basis += dc == 0;
      same_duals += dual_gap < 1e-6;
      logoff += std::log(std::max(off.secs, 1e-4));
      logon += std::log(std::max(on.secs, 1e-4));
      // The presolved run certifies its optimum as well as the plain run.
      if (koff.holds(kKktTol))
        EXPECT_TRUE(kon.holds(kKktTol))
            << name << ": primal " << kon.primal << " dual " << kon.dual << " slackness "
            << kon.slackness << " gap " << kon.gap << " status faults " << kon.status_faults;
    }
    printf("%-10s off %s %.3fs  on %s %.3fs rows %d->%d  kkt on %.1e/%.1e/%.1e/%.1e/%d off "
           "%.1e/%.1e/%.1e/%.1e/%d  y diff %.1e  status diffs %d\n",
           name.c_str(), off_ok ? "ok" : "FAIL", off.secs, on_ok ? "ok" : "FAIL", on.secs, lp.m(),
           on.rdcons, kon.primal, kon.dual, kon.slackness, kon.gap, kon.status_faults, koff.primal,
           koff.dual, koff.slackness, koff.gap, koff.status_faults, dual_gap, dc);
    fflush(stdout);
  }
  if (both > 0)
    printf("models %d, both solved %d, same basis %d, same duals %d; geometric mean time off "
           "%.4fs on %.4fs\n",
           total, both, same_basis, same_duals, std::exp(logoff / both), std::exp(logon / both));
  PMdeleteEnv(&env);
}

}  // namespace
