// Free-column substitution of the LP presolve (a free or implied-free column
// is eliminated through an equality row, with fill-in drawn from the spare
// nodes) and the final relaxation of bounds that rows imply.
#include <algorithm>
#include <cmath>

#include "simplex/lp_presolve.h"

namespace pm {

void PrepWork::substitute(int j, int i) {
  int pivot = -1;
  for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr)
    if (node[static_cast<size_t>(q)].col == j) pivot = q;
  const double aij = node[static_cast<size_t>(pivot)].val;
  delete_node(pivot);
  ++nsubst;

  // Record: x_j = b_i/a_ij + sum_k (-a_ik/a_ij) x_k.
  const double x0 = rhs[i] / aij;
  write_record_entry(j, x0);
  objconst += cost[j] * x0;
  for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr) {
    const PrepNode& nd = node[static_cast<size_t>(q)];
    if (nd.col < 0) continue;
    const double f = -nd.val / aij;
    write_record_entry(nd.col, f);
    cost[nd.col] += cost[j] * f;
  }
  end_record();

  // Other rows l of column j: row_l -= (a_lj/a_ij) row_i.
  std::vector<int>& where = where_;
  if (where.size() != static_cast<size_t>(n)) where.assign(static_cast<size_t>(n), -1);
  for (int ql = chead[j]; ql >= 0; ql = node[static_cast<size_t>(ql)].nextc) {
    const PrepNode& lj = node[static_cast<size_t>(ql)];
    if (lj.col < 0 || lj.row == i) continue;
    const int l = lj.row;
    const double f = lj.val / aij;
    rhs[l] -= f * rhs[i];
    std::vector<int>& touched = touched_;
    touched.clear();
    for (int q = rhead[l]; q >= 0; q = node[static_cast<size_t>(q)].nextr)
      if (node[static_cast<size_t>(q)].col >= 0) {
        where[static_cast<size_t>(node[static_cast<size_t>(q)].col)] = q;
        touched.push_back(node[static_cast<size_t>(q)].col);
      }
    for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr) {
      const PrepNode& ik = node[static_cast<size_t>(q)];
      if (ik.col < 0) continue;
      const int k = ik.col;
      const double delta = -f * ik.val;
      const int at = where[static_cast<size_t>(k)];
      if (at >= 0) {
        PrepNode& lk = node[static_cast<size_t>(at)];
        lk.val += delta;
        if (std::fabs(lk.val) < prm.aijtol) delete_node(at);
      } else if (std::fabs(delta) >= prm.aijtol && nfree > 0) {
        const int fresh = take_node();
        node[static_cast<size_t>(fresh)] = PrepNode{delta, l, k, rhead[l], chead[k]};
        rhead[l] = fresh;
        chead[k] = fresh;
        rcnt[l] += 1;
        ccnt[k] += 1;
      }
    }
    // Reset by column: a node cancelled above no longer knows its column.
    for (int k : touched) where[static_cast<size_t>(k)] = -1;
  }

  // Drop the pivot row and the column.
  for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr)
    if (node[static_cast<size_t>(q)].col >= 0) delete_node(q);
  for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc)
    if (node[static_cast<size_t>(q)].col >= 0) delete_node(q);
  rcnt[i] = -3;
  ccnt[j] = -3 - i;
}

int PrepWork::subfree() {
  set_bound_types();
  const int fill = prm.prepfill;
  // Candidates: columns with an equality row, within the fill limit.
  std::vector<int> rmin(n, 0), cands;
  for (int j = 0; j < n; ++j) {
    if (ccnt[j] <= 0) continue;
    int r = -1;
    for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0 || rtype[nd.row] != kRowE || rcnt[nd.row] < 0) continue;
      if (r < 0 || rcnt[nd.row] < r) r = rcnt[nd.row];
    }
    if (r < 0) continue;
    if (static_cast<long long>(r - 2) * (ccnt[j] - 2) <= fill + 2) {
      rmin[j] = r;
      cands.push_back(j);
    }
  }
  const std::vector<int> order = order_by_count(rmin, cands);

  // Free or implied free.
  std::vector<int> freecols;
  for (int j : order) {
    bool is_free = false;
    switch (ctype[j]) {
      case kFreeColumn: is_free = true; break;
      case kUpperOnly: is_free = upper_implied(j, true); break;
      case kLowerOnly: is_free = lower_implied(j, true); break;
      default: {
        if (upper_implied(j, false)) {
          relax_upper_counts(j);
          if (lower_implied(j, true)) {
            relax_lower_counts(j);
            ctype[j] = kFreeColumn;
            freecols.push_back(j);
          } else {
            // Undo: the column keeps its upper bound.
            for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
              const PrepNode& nd = node[static_cast<size_t>(q)];
              if (nd.col < 0) continue;
              if (nd.val < 0)
                ninfmin[nd.row] -= 1;
              else
                ninfmax[nd.row] -= 1;
            }
          }
        }
        continue;
      }
    }
    if (!is_free) continue;
    if (ctype[j] != kFreeColumn) {
      ctype[j] = kFreeColumn;
    }
    for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      ninfmin[nd.row] += 1;
      ninfmax[nd.row] += 1;
    }
    freecols.push_back(j);
  }

  for (int j : freecols) {
    if (ccnt[j] <= 0) continue;
    double amax = 0.0;
    int pivot_row = -1, r = 0;
    double apiv = 0.0;
    for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      amax = std::max(amax, std::fabs(nd.val));
      if (rtype[nd.row] != kRowE || rcnt[nd.row] < 0) continue;
      if (pivot_row < 0 || rcnt[nd.row] < r) {
        pivot_row = nd.row;
        r = rcnt[nd.row];
        apiv = nd.val;
      }
    }
    if (pivot_row < 0) continue;
    const int c = ccnt[j];
    if (std::fabs(apiv) < 0.1 * amax) continue;
    if (static_cast<long long>(r - 2) * (c - 2) > fill + 2) continue;
    if (c + r + fill >= nfree) continue;
    substitute(j, pivot_row);
  }
  raempty();
  return 0;
}

void PrepWork::bkbounds(int mode) {
  // Bound types from the final bounds.
  for (int j = 0; j < n; ++j)
    if (ccnt[j] >= 0) ctype[j] = bound_type(j);
  const double tol = prm.feastol;
  for (int j = 0; j < n; ++j) {
    if (ccnt[j] <= 0) continue;
    if (ub[j] < ub0[j] - tol && (ctype[j] == kBothFinite || ctype[j] == kUpperOnly) &&
        upper_implied(j, ctype[j] == kUpperOnly)) {
      ctype[j] = ctype[j] == kBothFinite ? kLowerOnly : kFreeColumn;
      relax_upper_counts(j);
    }
    if (mode != 1 && lb[j] > lb0[j] + tol &&
        (ctype[j] == kBothFinite || ctype[j] == kLowerOnly) &&
        lower_implied(j, ctype[j] == kLowerOnly)) {
      ctype[j] = ctype[j] == kBothFinite ? kUpperOnly : kFreeColumn;
      relax_lower_counts(j);
    }
  }
}

}  // namespace pm
