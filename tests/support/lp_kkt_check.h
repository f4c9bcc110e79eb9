// An LP optimum checked from the outside: the model's data are read back
// with PMgetLPData alone, and the reported primal point, duals and reduced
// costs must satisfy the optimality conditions on those data: row
// activities recomputed from the columns within the row types, columns
// within their bounds, reduced costs equal to c - A'y with signs that fit
// the bounds, row duals with signs that fit the row types, and every
// reduced cost or dual away from zero only where its variable or row sits
// at the bound. Violations are relative to 1 + |bound| (primal) and
// 1 + |cost| (dual).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "pemlo.h"

namespace pm_test {

struct KktFigures {
  double pinf = 0.0;     // worst row or bound violation
  double dinf = 0.0;     // worst reduced-cost or dual sign violation
  double dres = 0.0;     // worst |d - (c - A'y)|
  double compl_ = 0.0;   // worst complementarity: min(|d|, distance to the bound)
  double objective = 0.0;  // c'x + constant from the data
  std::string worst;     // where the worst figure was found
};

// Measures the model's reported solution; false with a message when the
// data or the solution cannot be read.
inline ::testing::AssertionResult MeasureLpKkt(pPMmodel model, KktFigures* f) {
  int n = 0, m = 0, nz = 0;
  if (PMgetInfo(model, PM_IINFO_NUM_VARS, &n) || PMgetInfo(model, PM_IINFO_NUM_CONS, &m) ||
      PMgetInfo(model, PM_IINFO_NUM_NONZ, &nz))
    return ::testing::AssertionFailure() << "dimensions not readable";
  int sense = 1;
  double constant = 0.0;
  std::vector<double> c(n), b(m), a(nz + 1), l(n), u(n), x(n), d(n), y(m);
  std::vector<char> types(m + 1);
  std::vector<int> begin(n + 1), len(n), rows(nz + 1);
  if (int rc = PMgetLPData(model, &sense, &constant, c.data(), b.data(), types.data(), begin.data(),
                           len.data(), a.data(), rows.data(), l.data(), u.data()))
    return ::testing::AssertionFailure() << "PMgetLPData: " << rc;
  if (int rc = PMgetPrimalSolution(model, x.data()))
    return ::testing::AssertionFailure() << "PMgetPrimalSolution: " << rc;
  if (int rc = PMgetDualSolution(model, y.data()))
    return ::testing::AssertionFailure() << "PMgetDualSolution: " << rc;
  if (int rc = PMgetReducedCosts(model, d.data()))
    return ::testing::AssertionFailure() << "PMgetReducedCosts: " << rc;
  const double inf = PM_INFINITY;
  char where[96];
  auto note = [&](double* figure, double value, const char* what, int k) {
    if (value > *figure) {
      *figure = value;
      std::snprintf(where, sizeof where, "%s %d (%.3e)", what, k, value);
      f->worst = where;
    }
  };
  std::vector<double> act(m, 0.0);
  f->objective = constant;
  for (int j = 0; j < n; ++j) {
    f->objective += c[j] * x[j];
    for (int k = begin[j]; k < begin[j] + len[j]; ++k) act[rows[k]] += a[k] * x[j];
  }
  // Distance of a value to a bound relative to 1 + |bound| (infinite: far).
  auto gap = [&](double v, double bound) {
    return std::fabs(bound) >= inf ? inf : std::fabs(v - bound) / (1.0 + std::fabs(bound));
  };
  for (int j = 0; j < n; ++j) {
    if (l[j] > -inf && x[j] < l[j]) note(&f->pinf, (l[j] - x[j]) / (1.0 + std::fabs(l[j])), "lower bound of column", j);
    if (u[j] < inf && x[j] > u[j]) note(&f->pinf, (x[j] - u[j]) / (1.0 + std::fabs(u[j])), "upper bound of column", j);
    // Reduced costs in minimization form.
    double r = c[j];
    for (int k = begin[j]; k < begin[j] + len[j]; ++k) r -= a[k] * y[rows[k]];
    const double scale = 1.0 + std::fabs(c[j]);
    note(&f->dres, std::fabs(r - d[j]) / scale, "reduced cost of column", j);
    const double dm = sense * d[j];
    if (dm > 0.0 && l[j] <= -inf) note(&f->dinf, dm / scale, "reduced cost (no lower bound) of column", j);
    if (dm < 0.0 && u[j] >= inf) note(&f->dinf, -dm / scale, "reduced cost (no upper bound) of column", j);
    if (l[j] < u[j]) {
      const double dist = dm > 0.0 ? gap(x[j], l[j]) : gap(x[j], u[j]);
      note(&f->compl_, std::min(std::fabs(dm) / scale, dist), "complementarity of column", j);
    }
  }
  for (int i = 0; i < m; ++i) {
    const double viol = types[i] == 'L' ? act[i] - b[i]
                        : types[i] == 'G' ? b[i] - act[i]
                        : types[i] == 'E' ? std::fabs(act[i] - b[i])
                                          : 0.0;
    note(&f->pinf, std::max(0.0, viol) / (1.0 + std::fabs(b[i])), "row", i);
    // A minimization's 'L' row has a dual <= 0 and a 'G' row one >= 0.
    const double ym = sense * y[i];
    if (types[i] == 'L' && ym > 0.0) note(&f->dinf, ym, "dual of 'L' row", i);
    if (types[i] == 'G' && ym < 0.0) note(&f->dinf, -ym, "dual of 'G' row", i);
    if (types[i] == 'N') note(&f->dinf, std::fabs(ym), "dual of free row", i);
    if (types[i] == 'L' || types[i] == 'G')
      note(&f->compl_, std::min(std::fabs(ym), gap(act[i], b[i])), "complementarity of row", i);
  }
  return ::testing::AssertionSuccess();
}

// The reported solution is an optimum within the tolerances.
inline ::testing::AssertionResult LpKktHolds(pPMmodel model, double ptol, double dtol,
                                             KktFigures* out = nullptr) {
  KktFigures f;
  ::testing::AssertionResult read = MeasureLpKkt(model, &f);
  if (out) *out = f;
  if (!read) return read;
  if (f.pinf <= ptol && f.dinf <= dtol && f.dres <= dtol && f.compl_ <= std::max(ptol, dtol))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pinf " << f.pinf << " dinf " << f.dinf << " dres "
                                       << f.dres << " compl " << f.compl_ << ", worst at "
                                       << f.worst;
}

}  // namespace pm_test
