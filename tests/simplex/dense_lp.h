// A small dense reference LP solver for tests: two-phase tableau simplex
// with Bland's rule (terminates on every input), over variables with any
// bounds. Meant for LPs of a few dozen rows and columns.
#pragma once

#include <cmath>
#include <vector>

namespace densetest {

enum class LpResult { kOptimal, kInfeasible, kUnbounded };

// min c x  s.t.  rows i: a_i x (type[i]: 'L' <=, 'G' >=, 'E' =) rhs[i],
// lb <= x <= ub (+-1e30 for none). a is m rows of n.
inline LpResult solve_dense(const std::vector<std::vector<double>>& a, const std::vector<char>& type,
                            const std::vector<double>& rhs, const std::vector<double>& c,
                            const std::vector<double>& lb, const std::vector<double>& ub,
                            double* z, std::vector<double>* x) {
  const double kInf = 1e30, eps = 1e-9;
  const int m = static_cast<int>(rhs.size()), n = static_cast<int>(c.size());
  // x_j = shift_j + sign_j * y_j (y >= 0), free columns split in two.
  struct Map { int y1, y2; double shift, sign; };
  std::vector<Map> map(static_cast<size_t>(n));
  int ny = 0;
  std::vector<std::vector<double>> rows;  // over y, then rhs
  std::vector<char> rtype;
  std::vector<double> cy;
  double c0 = 0.0;
  for (int j = 0; j < n; ++j) {
    Map& mp = map[static_cast<size_t>(j)];
    const bool lo = lb[static_cast<size_t>(j)] > -kInf, up = ub[static_cast<size_t>(j)] < kInf;
    mp.y2 = -1;
    if (lo) { mp.shift = lb[static_cast<size_t>(j)]; mp.sign = 1.0; }
    else if (up) { mp.shift = ub[static_cast<size_t>(j)]; mp.sign = -1.0; }
    else { mp.shift = 0.0; mp.sign = 1.0; mp.y2 = ny + 1; }
    mp.y1 = ny;
    ny += mp.y2 >= 0 ? 2 : 1;
  }
  auto row_over_y = [&](const std::vector<double>& coef, double b, char t) {
    std::vector<double> r(static_cast<size_t>(ny) + 1, 0.0);
    double bb = b;
    for (int j = 0; j < n; ++j) {
      const Map& mp = map[static_cast<size_t>(j)];
      const double v = coef[static_cast<size_t>(j)];
      if (v == 0.0) continue;
      bb -= v * mp.shift;
      r[static_cast<size_t>(mp.y1)] += v * mp.sign;
      if (mp.y2 >= 0) r[static_cast<size_t>(mp.y2)] -= v;
    }
    r[static_cast<size_t>(ny)] = bb;
    rows.push_back(r);
    rtype.push_back(t);
  };
  for (int i = 0; i < m; ++i) row_over_y(a[static_cast<size_t>(i)], rhs[static_cast<size_t>(i)], type[static_cast<size_t>(i)]);
  for (int j = 0; j < n; ++j)
    if (lb[static_cast<size_t>(j)] > -kInf && ub[static_cast<size_t>(j)] < kInf) {
      std::vector<double> e(static_cast<size_t>(n), 0.0);
      e[static_cast<size_t>(j)] = 1.0;
      row_over_y(e, ub[static_cast<size_t>(j)], 'L');
    }
  cy.assign(static_cast<size_t>(ny), 0.0);
  for (int j = 0; j < n; ++j) {
    const Map& mp = map[static_cast<size_t>(j)];
    c0 += c[static_cast<size_t>(j)] * mp.shift;
    cy[static_cast<size_t>(mp.y1)] += c[static_cast<size_t>(j)] * mp.sign;
    if (mp.y2 >= 0) cy[static_cast<size_t>(mp.y2)] -= c[static_cast<size_t>(j)];
  }
  // Tableau: y, slacks (one per inequality), artificials (one per row).
  const int R = static_cast<int>(rows.size());
  int ns = 0;
  for (char t : rtype) ns += t != 'E';
  const int N = ny + ns + R;
  std::vector<std::vector<double>> T(static_cast<size_t>(R), std::vector<double>(static_cast<size_t>(N) + 1, 0.0));
  std::vector<int> basis(static_cast<size_t>(R));
  int s = ny;
  for (int i = 0; i < R; ++i) {
    std::vector<double>& t = T[static_cast<size_t>(i)];
    for (int k = 0; k < ny; ++k) t[static_cast<size_t>(k)] = rows[static_cast<size_t>(i)][static_cast<size_t>(k)];
    t[static_cast<size_t>(N)] = rows[static_cast<size_t>(i)][static_cast<size_t>(ny)];
    if (rtype[static_cast<size_t>(i)] == 'L') t[static_cast<size_t>(s++)] = 1.0;
    else if (rtype[static_cast<size_t>(i)] == 'G') t[static_cast<size_t>(s++)] = -1.0;
    if (t[static_cast<size_t>(N)] < 0)
      for (double& v : t) v = -v;
    t[static_cast<size_t>(ny + ns + i)] = 1.0;
    basis[static_cast<size_t>(i)] = ny + ns + i;
  }
  auto run = [&](const std::vector<double>& cost, int ncols) -> bool {
    for (;;) {
      int enter = -1;
      for (int k = 0; k < ncols && enter < 0; ++k) {
        double d = cost[static_cast<size_t>(k)];
        for (int i = 0; i < R; ++i) d -= cost[static_cast<size_t>(basis[static_cast<size_t>(i)])] * T[static_cast<size_t>(i)][static_cast<size_t>(k)];
        if (d < -eps) enter = k;
      }
      if (enter < 0) return true;
      int leave = -1;
      double best = 0.0;
      for (int i = 0; i < R; ++i) {
        const double v = T[static_cast<size_t>(i)][static_cast<size_t>(enter)];
        if (v <= eps) continue;
        const double r = T[static_cast<size_t>(i)][static_cast<size_t>(N)] / v;
        if (leave < 0 || r < best - 1e-12 ||
            (r < best + 1e-12 && basis[static_cast<size_t>(i)] < basis[static_cast<size_t>(leave)])) {
          leave = i;
          best = r;
        }
      }
      if (leave < 0) return false;
      std::vector<double>& p = T[static_cast<size_t>(leave)];
      const double pv = p[static_cast<size_t>(enter)];
      for (double& v : p) v /= pv;
      for (int i = 0; i < R; ++i) {
        if (i == leave) continue;
        const double f = T[static_cast<size_t>(i)][static_cast<size_t>(enter)];
        if (f == 0.0) continue;
        for (int k = 0; k <= N; ++k) T[static_cast<size_t>(i)][static_cast<size_t>(k)] -= f * p[static_cast<size_t>(k)];
      }
      basis[static_cast<size_t>(leave)] = enter;
    }
  };
  std::vector<double> c1(static_cast<size_t>(N), 0.0);
  for (int i = 0; i < R; ++i) c1[static_cast<size_t>(ny + ns + i)] = 1.0;
  run(c1, N);
  double infeas = 0.0;
  for (int i = 0; i < R; ++i)
    if (basis[static_cast<size_t>(i)] >= ny + ns) infeas += T[static_cast<size_t>(i)][static_cast<size_t>(N)];
  if (infeas > 1e-7) return LpResult::kInfeasible;
  // Drive zero artificials out where possible; the rest stay at 0.
  for (int i = 0; i < R; ++i) {
    if (basis[static_cast<size_t>(i)] < ny + ns) continue;
    for (int k = 0; k < ny + ns; ++k) {
      if (std::fabs(T[static_cast<size_t>(i)][static_cast<size_t>(k)]) <= 1e-9) continue;
      std::vector<double>& p = T[static_cast<size_t>(i)];
      const double pv = p[static_cast<size_t>(k)];
      for (double& v : p) v /= pv;
      for (int r = 0; r < R; ++r) {
        if (r == i) continue;
        const double f = T[static_cast<size_t>(r)][static_cast<size_t>(k)];
        if (f == 0.0) continue;
        for (int q = 0; q <= N; ++q) T[static_cast<size_t>(r)][static_cast<size_t>(q)] -= f * p[static_cast<size_t>(q)];
      }
      basis[static_cast<size_t>(i)] = k;
      break;
    }
  }
  std::vector<double> c2(static_cast<size_t>(N), 0.0);
  for (int k = 0; k < ny; ++k) c2[static_cast<size_t>(k)] = cy[static_cast<size_t>(k)];
  if (!run(c2, ny + ns)) return LpResult::kUnbounded;
  std::vector<double> y(static_cast<size_t>(N), 0.0);
  for (int i = 0; i < R; ++i) y[static_cast<size_t>(basis[static_cast<size_t>(i)])] = T[static_cast<size_t>(i)][static_cast<size_t>(N)];
  x->assign(static_cast<size_t>(n), 0.0);
  *z = 0.0;
  for (int j = 0; j < n; ++j) {
    const Map& mp = map[static_cast<size_t>(j)];
    double v = mp.shift + mp.sign * y[static_cast<size_t>(mp.y1)];
    if (mp.y2 >= 0) v -= y[static_cast<size_t>(mp.y2)];
    (*x)[static_cast<size_t>(j)] = v;
    *z += c[static_cast<size_t>(j)] * v;
  }
  return LpResult::kOptimal;
}

}  // namespace densetest
