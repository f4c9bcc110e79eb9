// Shared pieces of the LP presolve tests: an LP in sparse column form, one
// solve through PMoptimize at a presolve level, and the optimality
// certificate of a returned solution computed here from the LP's own data
// (primal and dual feasibility, complementary slackness and a basis of one
// basic entry per row whose statuses match the values).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../simplex/dual_fixture.h"
#include "pemlo.h"

namespace pretest {

using Lp = dualtest::Lp;

struct Solved {
  int rc = -1;
  bool repaired = false;  // the postsolved solution needed a reoptimization
  int status = 0, basis_status = 0;
  double obj = 0.0;
  int iterations = -1;
  int reduced_rows = -1, reduced_cols = -1;
  std::vector<double> x, y, dj;
  std::vector<int> cstat, rstat;
};

// The log of the model being solved: the presolve's lines and warnings.
inline std::string& captured_log() {
  static thread_local std::string text;
  return text;
}
inline void capture_line(pPMmodel, const char* line, void*) { captured_log() += line; }

// Loads `lp` into a fresh model of `env`.
inline pPMmodel load(pPMenv env, const Lp& lp) {
  int rc = 0;
  pPMmodel model = PMcreateModel(env, &rc);
  if (!model) return nullptr;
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
  if (val.empty()) {
    rows.push_back(0);
    val.push_back(0.0);
  }
  rc = PMloadLPData(model, m, n, lp.sense, lp.objconst, lp.cost.data(), lp.rhs.data(),
                    lp.rtype.c_str(), beg.back(), beg.data(), len.data(), val.data(),
                    rows.data(), lp.lb.data(), lp.ub.data());
  if (rc) {
    PMdeleteModel(&model);
    return nullptr;
  }
  PMsetModelLogfunc(model, capture_line, nullptr);
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, 1);
  return model;
}

// Reads the result of the model's last solve.
inline Solved read_result(pPMmodel model, int rc, const Lp& lp) {
  Solved s;
  s.rc = rc;
  s.repaired = captured_log().find("Performing postsolve reoptimization") != std::string::npos;
  captured_log().clear();
  PMgetInfo(model, PM_IINFO_MODEL_STATUS, &s.status);
  PMgetInfo(model, PM_IINFO_BASIC_STATUS, &s.basis_status);
  PMgetInfo(model, PM_DINFO_POBJ, &s.obj);
  PMgetInfo(model, PM_IINFO_SIM_ITER, &s.iterations);
  PMgetInfo(model, PM_IINFO_NUM_RDCONS, &s.reduced_rows);
  PMgetInfo(model, PM_IINFO_NUM_RDVARS, &s.reduced_cols);
  s.x.assign(static_cast<size_t>(lp.n()), 0.0);
  s.dj.assign(static_cast<size_t>(lp.n()), 0.0);
  s.y.assign(static_cast<size_t>(lp.m()), 0.0);
  s.cstat.assign(static_cast<size_t>(lp.n()), -9);
  s.rstat.assign(static_cast<size_t>(lp.m()), -9);
  PMgetPrimalSolution(model, s.x.data());
  PMgetDualSolution(model, s.y.data());
  PMgetReducedCosts(model, s.dj.data());
  PMgetBasis(model, s.cstat.data(), s.rstat.data());
  return s;
}

// One solve of `lp` at presolve `level` by `method` in a fresh model.
inline Solved solve(pPMenv env, const Lp& lp, int level, int method) {
  pPMmodel model = load(env, lp);
  if (!model) return {};
  PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, level);
  captured_log().clear();
  int status = 0;
  const int rc = PMoptimize(model, method, &status);
  Solved s = read_result(model, rc, lp);
  PMdeleteModel(&model);
  return s;
}

// Largest relative violations of the optimality conditions at a solution.
struct Kkt {
  double primal = 0.0, dual = 0.0, slackness = 0.0;
  int basics = 0;
  int status_faults = 0;
};

inline Kkt check_kkt(const Lp& lp, const Solved& s) {
  Kkt k;
  const int m = lp.m(), n = lp.n();
  const double sigma = lp.sense;
  std::vector<double> act(static_cast<size_t>(m), 0.0), scale(static_cast<size_t>(m), 1.0);
  for (int j = 0; j < n; ++j) {
    const double xj = s.x[static_cast<size_t>(j)];
    const double l = lp.lb[static_cast<size_t>(j)], u = lp.ub[static_cast<size_t>(j)];
    double d = lp.cost[static_cast<size_t>(j)], dscale = 1.0 + std::fabs(d);
    for (const auto& [r, a] : lp.cols[static_cast<size_t>(j)]) {
      act[static_cast<size_t>(r)] += a * xj;
      scale[static_cast<size_t>(r)] = std::max(scale[static_cast<size_t>(r)], std::fabs(a * xj));
      d -= a * s.y[static_cast<size_t>(r)];
      dscale = std::max(dscale, std::fabs(a * s.y[static_cast<size_t>(r)]));
    }
    const double xs = 1.0 + std::fabs(xj);
    if (l > -1e30) k.primal = std::max(k.primal, (l - xj) / xs);
    if (u < 1e30) k.primal = std::max(k.primal, (xj - u) / xs);
    // sigma d > 0 wants x at its lower bound, sigma d < 0 at its upper.
    const double sd = sigma * d / dscale;
    const bool at_l = l > -1e30 && std::fabs(xj - l) <= 1e-7 * xs;
    const bool at_u = u < 1e30 && std::fabs(xj - u) <= 1e-7 * xs;
    if (sd > 0 && !at_l) k.dual = std::max(k.dual, sd);
    if (sd < 0 && !at_u) k.dual = std::max(k.dual, -sd);
    const int st = s.cstat[static_cast<size_t>(j)];
    if (st >= 0) {
      ++k.basics;
      k.slackness = std::max(k.slackness, std::fabs(sd));
    }
    if (st == -1 && !at_l) ++k.status_faults;
    if (st == -2 && !at_u) ++k.status_faults;
    if (st < -4) ++k.status_faults;
  }
  for (int i = 0; i < m; ++i) {
    const double b = lp.rhs[static_cast<size_t>(i)], r = act[static_cast<size_t>(i)] - b;
    const double rs = std::max(scale[static_cast<size_t>(i)], 1.0 + std::fabs(b));
    const double yi = sigma * s.y[static_cast<size_t>(i)];
    const char t = lp.rtype[static_cast<size_t>(i)];
    const double ys = yi / (1.0 + std::fabs(yi));
    if (t == 'L') k.primal = std::max(k.primal, r / rs), k.dual = std::max(k.dual, ys);
    if (t == 'G') k.primal = std::max(k.primal, -r / rs), k.dual = std::max(k.dual, -ys);
    if (t == 'E') k.primal = std::max(k.primal, std::fabs(r) / rs);
    if (t == 'N') k.dual = std::max(k.dual, std::fabs(ys));
    if ((t == 'L' || t == 'G') && std::fabs(r) / rs > 1e-7)
      k.slackness = std::max(k.slackness, std::fabs(ys));
    const int st = s.rstat[static_cast<size_t>(i)];
    if (st >= 0) {
      ++k.basics;
      k.slackness = std::max(k.slackness, std::fabs(ys));
    } else if (t != 'N' && std::fabs(r) / rs > 1e-7 && st != -4) {
      ++k.status_faults;
    }
  }
  return k;
}

// Asserts the certificate of an optimal basic solution of `lp`.
inline void expect_optimal_basis(const Lp& lp, const Solved& s, const std::string& what,
                                 double tol = 1e-7) {
  const Kkt k = check_kkt(lp, s);
  EXPECT_LE(k.primal, tol) << what << ": primal residual";
  EXPECT_LE(k.dual, tol) << what << ": dual residual";
  EXPECT_LE(k.slackness, tol) << what << ": complementary slackness";
  EXPECT_EQ(k.basics, lp.m()) << what << ": basic entries";
  EXPECT_EQ(k.status_faults, 0) << what << ": statuses that do not match the values";
  EXPECT_FALSE(s.repaired) << what << ": the postsolved solution needed a reoptimization";
}

}  // namespace pretest
