// Dual reductions of the LP presolve: implied-free detection, dual bound
// tightening over the column constraints d_j = c_j - a_j y, fixing columns by
// the sign of their reduced cost, dominated zero-cost columns, and rows whose
// dual is strictly signed turned into equalities.
#include <algorithm>
#include <cmath>

#include "simplex/lp_presolve.h"

namespace pm {

namespace {

constexpr int kMaxSweeps = 10;
constexpr double kBoundCap = 1e8;

// Dual constraint of a column.
enum { kNoDual = 0, kDualGE = 1, kDualLE = 2, kDualEQ = 3 };

}  // namespace

bool PrepWork::upper_implied(int j, bool lower_inf) const {
  const double l = lb[j], u = ub[j], tol = prm.feastol;
  for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
    const PrepNode& nd = node[static_cast<size_t>(q)];
    if (nd.col < 0 || rcnt[nd.row] < 0) continue;
    const int i = nd.row;
    const double a = nd.val;
    if (a > 0 && rtype[i] != kRowN) {
      if (!lower_inf && ninfmin[i] == 0 && l - minr[i] / a < u + tol) return true;
      if (lower_inf && ninfmin[i] == 1 && -minr[i] / a < u + tol) return true;
    } else if (a < 0 && rtype[i] == kRowE) {
      if (!lower_inf && ninfmax[i] == 0 && l - maxr[i] / a < u + tol) return true;
      if (lower_inf && ninfmax[i] == 1 && -maxr[i] / a < u + tol) return true;
    }
  }
  return false;
}

bool PrepWork::lower_implied(int j, bool upper_inf) const {
  const double l = lb[j], u = ub[j], tol = prm.feastol;
  for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
    const PrepNode& nd = node[static_cast<size_t>(q)];
    if (nd.col < 0 || rcnt[nd.row] < 0) continue;
    const int i = nd.row;
    const double a = nd.val;
    if (a >= 0 && rtype[i] == kRowE) {
      if (!upper_inf && ninfmax[i] == 0 && l - tol < u - maxr[i] / a) return true;
      if (upper_inf && ninfmax[i] == 1 && l - tol < -maxr[i] / a) return true;
    } else if (a < 0 && rtype[i] != kRowN) {
      if (!upper_inf && ninfmin[i] == 0 && l - tol < u - minr[i] / a) return true;
      if (upper_inf && ninfmin[i] == 1 && l - tol < -minr[i] / a) return true;
    }
  }
  return false;
}

void PrepWork::relax_upper_counts(int j) {
  for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
    const PrepNode& nd = node[static_cast<size_t>(q)];
    if (nd.col < 0) continue;
    if (nd.val < 0)
      ninfmin[nd.row] += 1;
    else
      ninfmax[nd.row] += 1;
  }
}

void PrepWork::relax_lower_counts(int j) {
  for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
    const PrepNode& nd = node[static_cast<size_t>(q)];
    if (nd.col < 0) continue;
    if (nd.val < 0)
      ninfmax[nd.row] += 1;
    else
      ninfmin[nd.row] += 1;
  }
}

std::vector<int> PrepWork::order_by_count(const std::vector<int>& key,
                                          const std::vector<int>& cols) const {
  int kmax = 0;
  for (int j : cols) kmax = std::max(kmax, key[j]);
  std::vector<int> start(static_cast<size_t>(kmax) + 2, 0);
  for (int j : cols) start[static_cast<size_t>(key[j]) + 1] += 1;
  for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<int> order(cols.size());
  for (int j : cols) order[static_cast<size_t>(start[static_cast<size_t>(key[j])]++)] = j;
  return order;
}

int PrepWork::dbndtitan(std::vector<double>& ylo, std::vector<double>& yhi,
                        const std::vector<int>& dcon) {
  const double inf = prm.lpinf, tol = prm.feastol;
  auto ylo_inf = [&](int i) { return ylo[i] <= -inf; };
  auto yhi_inf = [&](int i) { return yhi[i] >= inf; };
  // Figures of g_j(y) = a_j y - c_j over the dual bounds (dcomprmax).
  std::vector<double> gmax(n, 0.0), gmin(n, 0.0);
  std::vector<int> gninfmax(n, 0), gninfmin(n, 0);
  for (int j = 0; j < n; ++j) {
    if (ccnt[j] < 0) continue;
    gmax[j] = gmin[j] = -cost[j];
    for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      const int i = nd.row;
      const double a = nd.val;
      const bool big_inf = a > 0 ? yhi_inf(i) : ylo_inf(i);
      const bool small_inf = a > 0 ? ylo_inf(i) : yhi_inf(i);
      if (big_inf)
        gninfmax[j] += 1;
      else
        gmax[j] += a * (a > 0 ? yhi[i] : ylo[i]);
      if (small_inf)
        gninfmin[j] += 1;
      else
        gmin[j] += a * (a > 0 ? ylo[i] : yhi[i]);
    }
  }

  std::vector<int> queue(n > 0 ? n : 1);
  std::vector<char> queued(n, 0);
  int count = 0;
  for (int j = 0; j < n; ++j)
    if (ccnt[j] >= 0 && dcon[j] != kNoDual) {
      queue[static_cast<size_t>(count++)] = j;
      queued[j] = 1;
    }
  auto push = [&](int k, int& tail) {
    if (queued[k] || ccnt[k] < 0 || dcon[k] == kNoDual) return;
    queued[k] = 1;
    queue[static_cast<size_t>(tail)] = k;
    tail = (tail + 1) % n;
    ++count;
  };
  // New dual bound of row i; updates the figures of the row's columns.
  auto set_lower = [&](int i, double v, int& tail) {
    const bool was_inf = ylo_inf(i);
    for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      const int k = nd.col;
      const double a = nd.val;
      if (a > 0) {
        if (was_inf) {
          gmin[k] += a * v;
          gninfmin[k] -= 1;
        } else {
          gmin[k] += a * (v - ylo[i]);
        }
      } else {
        if (was_inf) {
          gmax[k] += a * v;
          gninfmax[k] -= 1;
        } else {
          gmax[k] += a * (v - ylo[i]);
        }
      }
      push(k, tail);
    }
    ylo[i] = v;
  };
  auto set_upper = [&](int i, double v, int& tail) {
    const bool was_inf = yhi_inf(i);
    for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      const int k = nd.col;
      const double a = nd.val;
      if (a > 0) {
        if (was_inf) {
          gmax[k] += a * v;
          gninfmax[k] -= 1;
        } else {
          gmax[k] += a * (v - yhi[i]);
        }
      } else {
        if (was_inf) {
          gmin[k] += a * v;
          gninfmin[k] -= 1;
        } else {
          gmin[k] += a * (v - yhi[i]);
        }
      }
      push(k, tail);
    }
    yhi[i] = v;
  };
  auto improves_lower = [&](int i, double v) {
    if (!(v > -kBoundCap)) return false;
    if (ylo_inf(i)) return true;
    return v > ylo[i] + 100.0 * tol * (std::fabs(ylo[i]) + 1.0);
  };
  auto improves_upper = [&](int i, double v) {
    if (!(v < kBoundCap)) return false;
    if (yhi_inf(i)) return true;
    return v < yhi[i] - 100.0 * tol * (std::fabs(yhi[i]) + 1.0);
  };

  if (n == 0) return 0;
  int head = 0, tail = count % n, sweeps = 0;
  while (count > 0 && sweeps < kMaxSweeps) {
    const int j = queue[static_cast<size_t>(head)];
    queued[j] = 0;
    --count;
    if (++head == n) {
      head = 0;
      ++sweeps;
    }
    if (ccnt[j] < 0 || dcon[j] == kNoDual) continue;
    const bool need_le = dcon[j] == kDualGE || dcon[j] == kDualEQ;  // g <= 0
    const bool need_ge = dcon[j] == kDualLE || dcon[j] == kDualEQ;  // g >= 0
    if (need_le && gninfmin[j] == 0 && gmin[j] > tol) return j + 1;
    if (need_ge && gninfmax[j] == 0 && gmax[j] < -tol) return j + 1;
    if ((!need_le || gninfmin[j] > 1) && (!need_ge || gninfmax[j] > 1)) continue;
    for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      const int i = nd.row;
      const double a = nd.val;
      double lo = -prm.lpinf, hi = prm.lpinf;
      if (need_le) {
        if (a > 0) {
          if (gninfmin[j] == 0)
            hi = std::min(hi, ylo[i] - gmin[j] / a);
          else if (gninfmin[j] == 1 && ylo_inf(i))
            hi = std::min(hi, -gmin[j] / a);
        } else {
          if (gninfmin[j] == 0)
            lo = std::max(lo, yhi[i] - gmin[j] / a);
          else if (gninfmin[j] == 1 && yhi_inf(i))
            lo = std::max(lo, -gmin[j] / a);
        }
      }
      if (need_ge) {
        if (a > 0) {
          if (gninfmax[j] == 0)
            lo = std::max(lo, yhi[i] - gmax[j] / a);
          else if (gninfmax[j] == 1 && yhi_inf(i))
            lo = std::max(lo, -gmax[j] / a);
        } else {
          if (gninfmax[j] == 0)
            hi = std::min(hi, ylo[i] - gmax[j] / a);
          else if (gninfmax[j] == 1 && ylo_inf(i))
            hi = std::min(hi, -gmax[j] / a);
        }
      }
      if (improves_lower(i, lo)) {
        if (lo > yhi[i] + tol) return ~i;
        set_lower(i, lo, tail);
      }
      if (improves_upper(i, hi)) {
        if (hi < ylo[i] - tol) return ~i;
        set_upper(i, hi, tail);
      }
    }
  }

  // Columns whose reduced cost has a strict sign go to their bound.
  for (int j = 0; j < n; ++j) {
    if (ccnt[j] < 0) continue;
    if (gninfmax[j] == 0 && gmax[j] < -prm.opttol && !is_inf_lo(lb[j])) {
      ub[j] = lb[j];  // d_j > 0: at the lower bound
      ++nchanged;
    } else if (gninfmin[j] == 0 && gmin[j] > prm.opttol && !is_inf_up(ub[j])) {
      lb[j] = ub[j];  // d_j < 0: at the upper bound
      ++nchanged;
    }
  }
  // Rows whose dual is strictly signed hold with equality.
  for (int i = 0; i < m; ++i) {
    if (rcnt[i] < 0 || rtype[i] == kRowN) continue;
    if (rtype[i] != kRowE && (ylo[i] > tol || yhi[i] < -tol)) {
      rtype[i] = kRowE;
      ++nchanged;
    }
  }
  return 0;
}

int PrepWork::dprep() {
  set_bound_types();
  std::vector<int> active;
  for (int j = 0; j < n; ++j)
    if (ccnt[j] >= 0) active.push_back(j);
  const std::vector<int> order = order_by_count(ccnt, active);
  for (int j : order) {
    if ((ctype[j] == kBothFinite || ctype[j] == kUpperOnly) &&
        upper_implied(j, ctype[j] == kUpperOnly)) {
      ctype[j] = ctype[j] == kBothFinite ? kLowerOnly : kFreeColumn;
      relax_upper_counts(j);
    }
  }
  for (int j : order) {
    if ((ctype[j] == kBothFinite || ctype[j] == kLowerOnly) &&
        lower_implied(j, ctype[j] == kLowerOnly)) {
      ctype[j] = ctype[j] == kBothFinite ? kUpperOnly : kFreeColumn;
      relax_lower_counts(j);
    }
  }
  std::vector<int> dcon(n, kNoDual);
  for (int j : active) {
    switch (ctype[j]) {
      case kFreeColumn: dcon[j] = kDualEQ; break;
      case kLowerOnly: dcon[j] = kDualGE; break;
      case kUpperOnly: dcon[j] = kDualLE; break;
      default: break;
    }
  }
  std::vector<double> ylo(m, 0.0), yhi(m, 0.0);
  for (int i = 0; i < m; ++i) {
    if (rcnt[i] < 0) continue;
    ylo[i] = -prm.lpinf;
    yhi[i] = rtype[i] == kRowL ? 0.0 : prm.lpinf;
  }
  const int rc = dbndtitan(ylo, yhi, dcon);
  if (rc != 0) return rc;

  // Dominated columns of cost 0.
  for (int j : active) {
    if (ccnt[j] <= 0 || cost[j] != 0.0) continue;
    bool all_pos = true, all_neg = true;
    for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      const bool ineq = rtype[nd.row] == kRowL;
      all_pos = all_pos && ineq && nd.val > 0;
      all_neg = all_neg && ineq && nd.val < 0;
    }
    if (all_pos && !is_inf_lo(lb[j])) {
      ub[j] = lb[j];
      ++nchanged;
    } else if (all_neg && !is_inf_up(ub[j])) {
      lb[j] = ub[j];
      ++nchanged;
    }
  }
  return 0;
}

}  // namespace pm
