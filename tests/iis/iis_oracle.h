// Outside truth for the infeasibility-analysis tests: the LP data of a model,
// sub-models of chosen rows and bounds, and their feasibility as Clp sees
// it (Clp is linked into the tests only).
#pragma once

#include <ClpSimplex.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pemlo.h"

namespace iis_test {

// The LP data of a model, column-wise.
struct LpData {
  int m = 0, n = 0;
  std::vector<int> starts, rows;
  std::vector<double> values, c, l, u, b;
  std::vector<char> types;
  int sense = 1;
  double constant = 0.0;
};

inline LpData read_lp(pPMmodel model) {
  LpData d;
  PMgetInfo(model, PM_IINFO_NUM_CONS, &d.m);
  PMgetInfo(model, PM_IINFO_NUM_VARS, &d.n);
  int nnz = 0;
  PMgetInfo(model, PM_IINFO_NUM_NONZ, &nnz);
  d.starts.assign(static_cast<size_t>(d.n) + 1, 0);
  std::vector<int> lengths(static_cast<size_t>(d.n), 0);
  d.rows.assign(static_cast<size_t>(nnz) + 1, 0);
  d.values.assign(static_cast<size_t>(nnz) + 1, 0.0);
  d.c.assign(static_cast<size_t>(d.n), 0.0);
  d.l = d.u = d.c;
  d.b.assign(static_cast<size_t>(d.m) + 1, 0.0);
  d.types.assign(static_cast<size_t>(d.m) + 1, '\0');
  EXPECT_EQ(PMgetLPData(model, &d.sense, &d.constant, d.c.data(), d.b.data(), d.types.data(), d.starts.data(),
                        lengths.data(), d.values.data(), d.rows.data(), d.l.data(), d.u.data()),
            0);
  // Compact in case the model's columns carry spare room.
  std::vector<int> s{0}, r;
  std::vector<double> v;
  for (int j = 0; j < d.n; ++j) {
    for (int k = d.starts[static_cast<size_t>(j)]; k < d.starts[static_cast<size_t>(j)] + lengths[static_cast<size_t>(j)]; ++k) {
      r.push_back(d.rows[static_cast<size_t>(k)]);
      v.push_back(d.values[static_cast<size_t>(k)]);
    }
    s.push_back(static_cast<int>(r.size()));
  }
  d.starts = s, d.rows = r, d.values = v;
  d.types.resize(static_cast<size_t>(d.m));
  d.b.resize(static_cast<size_t>(d.m));
  return d;
}

enum class Verdict { kFeasible, kInfeasible, kOther };

inline const char* verdict_name(Verdict v) {
  return v == Verdict::kFeasible ? "feasible" : v == Verdict::kInfeasible ? "infeasible" : "undecided";
}

// Feasibility of the rows switched on with the given column bounds.
inline Verdict clp_feasibility(const LpData& d, const std::vector<char>& row_on, const std::vector<double>& l,
                               const std::vector<double>& u, double tol) {
  std::vector<double> rl(static_cast<size_t>(d.m)), ru(static_cast<size_t>(d.m)), zero(static_cast<size_t>(d.n), 0.0);
  for (int i = 0; i < d.m; ++i) {
    const double b = d.b[static_cast<size_t>(i)];
    const char t = row_on[static_cast<size_t>(i)] ? d.types[static_cast<size_t>(i)] : 'N';
    rl[static_cast<size_t>(i)] = (t == 'G' || t == 'E') ? b : -COIN_DBL_MAX;
    ru[static_cast<size_t>(i)] = (t == 'L' || t == 'E') ? b : COIN_DBL_MAX;
  }
  std::vector<double> cl(l), cu(u);
  for (double& x : cl)
    if (x <= -1e30) x = -COIN_DBL_MAX;
  for (double& x : cu)
    if (x >= 1e30) x = COIN_DBL_MAX;
  // Clp's dual simplex can claim infeasibility of a feasible system with
  // free columns and no objective, so a verdict takes two methods: a point
  // that satisfies every row and bound (checked here) proves feasibility,
  // and infeasibility needs the primal and the dual simplex to agree.
  auto point_ok = [&](const ClpSimplex& s) {
    const double* x = s.getColSolution();
    std::vector<double> act(static_cast<size_t>(d.m), 0.0);
    for (int j = 0; j < d.n; ++j) {
      if (x[j] < cl[static_cast<size_t>(j)] - 1e-6 * (1 + std::fabs(cl[static_cast<size_t>(j)])) ||
          x[j] > cu[static_cast<size_t>(j)] + 1e-6 * (1 + std::fabs(cu[static_cast<size_t>(j)])))
        return false;
      for (int k = d.starts[static_cast<size_t>(j)]; k < d.starts[static_cast<size_t>(j) + 1]; ++k)
        act[static_cast<size_t>(d.rows[static_cast<size_t>(k)])] += d.values[static_cast<size_t>(k)] * x[j];
    }
    for (int i = 0; i < d.m; ++i) {
      const double a = act[static_cast<size_t>(i)], slack = 1e-6 * (1 + std::fabs(d.b[static_cast<size_t>(i)]));
      if (a < rl[static_cast<size_t>(i)] - slack || a > ru[static_cast<size_t>(i)] + slack) return false;
    }
    return true;
  };
  int infeasible_votes = 0;
  for (int method = 0; method < 2; ++method) {
    ClpSimplex s;
    s.setLogLevel(0);
    s.loadProblem(d.n, d.m, d.starts.data(), d.rows.data(), d.values.data(), cl.data(), cu.data(), zero.data(),
                  rl.data(), ru.data());
    s.setPrimalTolerance(tol);
    if (method == 0) s.primal();
    else s.initialSolve();
    if (s.isProvenOptimal() && point_ok(s)) return Verdict::kFeasible;
    if (s.isProvenPrimalInfeasible()) ++infeasible_votes;
  }
  return infeasible_votes == 2 ? Verdict::kInfeasible : Verdict::kOther;
}

// An IIS as found: rows and the bound sides (-1 lower, +1 upper).
struct IisSet {
  std::vector<int> rows;
  int suf_rows = 0;
  std::vector<int> bound_cols, bound_sides;
  int suf_bounds = 0;
};

inline IisSet read_iis(pPMmodel model) {
  IisSet s;
  int n = 0, m = 0, nsr = 0, nr = 0, nsb = 0, nb = 0;
  PMgetInfo(model, PM_IINFO_NUM_CONS, &m);
  PMgetInfo(model, PM_IINFO_NUM_VARS, &n);
  s.rows.assign(static_cast<size_t>(m) + 1, -1);
  s.bound_cols.assign(static_cast<size_t>(n) + 1, -1);
  s.bound_sides.assign(static_cast<size_t>(n) + 1, 0);
  EXPECT_EQ(PMgetIIS(model, &nsr, &nr, s.rows.data(), &nsb, &nb, s.bound_cols.data(), s.bound_sides.data()), 0);
  s.rows.resize(static_cast<size_t>(nr));
  s.bound_cols.resize(static_cast<size_t>(nb));
  s.bound_sides.resize(static_cast<size_t>(nb));
  s.suf_rows = nsr;
  s.suf_bounds = nb ? nsb : 0;
  return s;
}

// The sub-model of an IIS: its rows, and either the model's bounds (bounds
// not analysed) or only its bound sides (every other side free).
struct SubModel {
  std::vector<char> row_on;
  std::vector<double> l, u;
};

inline SubModel sub_model(const LpData& d, const IisSet& s, bool bounds_analysed) {
  SubModel sm;
  sm.row_on.assign(static_cast<size_t>(d.m), 0);
  for (int r : s.rows) sm.row_on[static_cast<size_t>(r)] = 1;
  if (!bounds_analysed) {
    sm.l = d.l, sm.u = d.u;
  } else {
    sm.l.assign(static_cast<size_t>(d.n), -1e30);
    sm.u.assign(static_cast<size_t>(d.n), 1e30);
    for (size_t k = 0; k < s.bound_cols.size(); ++k) {
      const int j = s.bound_cols[k];
      if (s.bound_sides[k] < 0) sm.l[static_cast<size_t>(j)] = d.l[static_cast<size_t>(j)];
      else sm.u[static_cast<size_t>(j)] = d.u[static_cast<size_t>(j)];
    }
  }
  return sm;
}

// Checks that the set is infeasible and, when asked, that dropping any one
// row or bound member makes it feasible. Failures are reported with `what`.
inline void expect_iis(const LpData& d, const IisSet& s, bool bounds_analysed, bool irreducible, double tol,
                       const std::string& what) {
  SubModel sm = sub_model(d, s, bounds_analysed);
  ASSERT_EQ(clp_feasibility(d, sm.row_on, sm.l, sm.u, tol), Verdict::kInfeasible) << what << ": set not infeasible";
  if (!irreducible) return;
  for (int r : s.rows) {
    sm.row_on[static_cast<size_t>(r)] = 0;
    const Verdict v = clp_feasibility(d, sm.row_on, sm.l, sm.u, tol);
    EXPECT_EQ(v, Verdict::kFeasible) << what << ": dropping row " << r << " leaves it " << verdict_name(v);
    sm.row_on[static_cast<size_t>(r)] = 1;
  }
  if (!bounds_analysed) return;
  for (size_t k = 0; k < s.bound_cols.size(); ++k) {
    const int j = s.bound_cols[k];
    double& side = s.bound_sides[k] < 0 ? sm.l[static_cast<size_t>(j)] : sm.u[static_cast<size_t>(j)];
    const double kept = side;
    side = s.bound_sides[k] < 0 ? -1e30 : 1e30;
    const Verdict v = clp_feasibility(d, sm.row_on, sm.l, sm.u, tol);
    EXPECT_EQ(v, Verdict::kFeasible) << what << ": dropping bound " << j << (s.bound_sides[k] < 0 ? "L" : "U")
                                     << " leaves it " << verdict_name(v);
    side = kept;
  }
}

// Sufficient rows: the whole model without one is feasible; without a
// necessary-only row it stays infeasible.
inline void expect_sufficiency(const LpData& d, const IisSet& s, double tol, const std::string& what) {
  std::vector<char> all(static_cast<size_t>(d.m), 1);
  for (size_t k = 0; k < s.rows.size(); ++k) {
    const int r = s.rows[k];
    all[static_cast<size_t>(r)] = 0;
    const Verdict v = clp_feasibility(d, all, d.l, d.u, tol);
    if (static_cast<int>(k) < s.suf_rows)
      EXPECT_EQ(v, Verdict::kFeasible) << what << ": sufficient row " << r;
    else
      EXPECT_EQ(v, Verdict::kInfeasible) << what << ": necessary row " << r;
    all[static_cast<size_t>(r)] = 1;
  }
}

}  // namespace iis_test
