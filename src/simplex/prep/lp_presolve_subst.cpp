// Free-column substitution of the LP presolve (a free or implied-free column
// is eliminated through an equality row, with fill-in drawn from the spare
// nodes) and the final relaxation of bounds that rows imply.
#include <algorithm>
#include <cmath>
#include <limits>

#include "simplex/prep/lp_presolve.h"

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
    bump_row(l);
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
  // (Bound types are needed for the candidates only; the types of the other
  // columns are set anew before they are read again.)
  const int fill = prm.prepfill;
  const PrepNode* nd = node.get();
  const int* cc = ccnt.data();
  const int* rc = rcnt.data();
  const int* rt = rtype.data();
  int* ct = ctype.data();
  // Candidates: columns with an equality row, within the fill limit.
  int* rmin = gninfmax_.get(n);  // read for the candidates only
  int* cands = gninfmin_.get(n);
  // The count of each active equality row (others: no count).
  constexpr int kNone = std::numeric_limits<int>::max();
  int* eqcnt = iwork2_.get(m);
  for (int i = 0; i < m; ++i) eqcnt[i] = rt[i] == kRowE && rc[i] >= 0 ? rc[i] : kNone;
  int ncand = 0, rmax = 0;
  for (int j = 0; j < n; ++j) {
    const int c = cc[j];
    if (c <= 0) continue;
    int r = kNone;
    for (int q = chead[j]; q >= 0; q = nd[q].nextc) {
      const PrepNode& e = nd[q];
      if (e.col < 0) continue;
      r = std::min(r, eqcnt[e.row]);
    }
    if (r == kNone) continue;
    if (static_cast<long long>(r - 2) * (c - 2) <= fill + 2) {
      rmin[j] = r;
      rmax = std::max(rmax, r);
      cands[ncand++] = j;
      ct[j] = bound_type(j);
    }
  }
  int* order = iwork_.get(n);
  order_by_count(rmin, cands, ncand, rmax, order);

  // Free or implied free.
  int* freecols = dcon_.get(n);
  int nfreecols = 0;
  for (int p = 0; p < ncand; ++p) {
    const int j = order[p];
    bool is_free = false;
    switch (ct[j]) {
      case kFreeColumn: is_free = true; break;
      case kUpperOnly: is_free = upper_implied(j, true); break;
      case kLowerOnly: is_free = lower_implied(j, true); break;
      default: {
        if (single_entries_) {
          // Both bounds implied, the lower one read with the upper one
          // taken as relaxed; the counts are raised only when both go.
          if (both_bounds_implied(j)) {
            shift_bound_counts(j, true, 1);
            shift_bound_counts(j, false, 1);
            ct[j] = kFreeColumn;
            freecols[nfreecols++] = j;
          }
          continue;
        }
        if (!upper_implied(j, false)) continue;
        shift_bound_counts(j, true, 1);
        if (lower_implied(j, true)) {
          shift_bound_counts(j, false, 1);
          ct[j] = kFreeColumn;
          freecols[nfreecols++] = j;
        } else {
          // Undo: the column keeps its upper bound.
          shift_bound_counts(j, true, -1);
        }
        continue;
      }
    }
    if (!is_free) continue;
    ct[j] = kFreeColumn;
    for (int q = chead[j]; q >= 0; q = nd[q].nextc) {
      const PrepNode& e = nd[q];
      if (e.col < 0) continue;
      fig_dirty_[static_cast<size_t>(e.row)] = 1;
      ninfmin[e.row] += 1;
      ninfmax[e.row] += 1;
    }
    freecols[nfreecols++] = j;
  }

  for (int p = 0; p < nfreecols; ++p) {
    const int j = freecols[p];
    if (ccnt[j] <= 0) continue;
    double amax = 0.0;
    int pivot_row = -1, r = 0;
    double apiv = 0.0;
    for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
      const PrepNode& e = node[static_cast<size_t>(q)];
      if (e.col < 0) continue;
      amax = std::max(amax, std::fabs(e.val));
      if (rtype[e.row] != kRowE || rcnt[e.row] < 0) continue;
      if (pivot_row < 0 || rcnt[e.row] < r) {
        pivot_row = e.row;
        r = rcnt[e.row];
        apiv = e.val;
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
  set_bound_types();
  const double tol = prm.feastol;
  const double* lb0 = in_.lb;
  const double* ub0 = in_.ub;
  for (int j = 0; j < n; ++j) {
    if (ccnt[j] <= 0) continue;
    if (ub[j] < ub0[j] - tol && (ctype[j] == kBothFinite || ctype[j] == kUpperOnly) &&
        upper_implied(j, ctype[j] == kUpperOnly)) {
      ctype[j] = ctype[j] == kBothFinite ? kLowerOnly : kFreeColumn;
      shift_bound_counts(j, true, 1);
    }
    if (mode != 1 && lb[j] > lb0[j] + tol &&
        (ctype[j] == kBothFinite || ctype[j] == kLowerOnly) &&
        lower_implied(j, ctype[j] == kLowerOnly)) {
      ctype[j] = ctype[j] == kBothFinite ? kUpperOnly : kFreeColumn;
      shift_bound_counts(j, false, 1);
    }
  }
}

}  // namespace pm
