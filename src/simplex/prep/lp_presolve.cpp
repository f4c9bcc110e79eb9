// Low-memory LP presolve: the driver `PMprep`, the node lists and the
// primal reductions (empty columns, row activities, bound tightening, fixed
// columns, empty and redundant rows), and the output of the reduced LP with
// the postsolve records.
#include "simplex/prep/lp_presolve.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <new>

#include "core/alloc.h"
#include "pemlo.h"

namespace pm {

namespace {

// Sweeps of the bound-tightening queues before they give up.
constexpr int kMaxSweeps = 10;
constexpr double kBoundCap = 1e8;

}  // namespace

PrepWork::PrepWork(const blp& in, const prepprm& p)
    : m(in.m), n(in.n), nnz_in(in.n > 0 ? in.colbeg[in.n] : 0), prm(p), objconst(in.objconst),
      in_(in) {
  cost.assign(in.cost, in.cost + n);
  rhs.assign(in.rhs, in.rhs + m);
  lb.assign(in.lb, in.lb + n);
  ub.assign(in.ub, in.ub + n);
  rtype.assign(in.rtype, in.rtype + m);
  ncap = static_cast<int>(nnz_in) + 10000;
  node = std::make_unique_for_overwrite<PrepNode[]>(static_cast<size_t>(ncap));
  rhead.assign(m, -1);
  chead.assign(n, -1);
  rcnt.assign(m, 0);
  ccnt.assign(n, 0);
  maxr.assign(m, 0.0);
  minr.assign(m, 0.0);
  ninfmax.assign(m, 0);
  ninfmin.assign(m, 0);
  ctype.assign(n, 0);
  rstamp_.assign(m, 1);
  sstamp_.assign(m, 1);
  cstamp_.assign(m, 0);
  tstamp_.assign(m, 0);
  fig_dirty_.assign(m, 0);
  comp_kmin_ = std::make_unique_for_overwrite<int[]>(static_cast<size_t>(m));
  comp_kmax_ = std::make_unique_for_overwrite<int[]>(static_cast<size_t>(m));
  snap_min_ = std::make_unique_for_overwrite<double[]>(static_cast<size_t>(m));
  snap_max_ = std::make_unique_for_overwrite<double[]>(static_cast<size_t>(m));
  snap_kmin_ = std::make_unique_for_overwrite<int[]>(static_cast<size_t>(m));
  snap_kmax_ = std::make_unique_for_overwrite<int[]>(static_cast<size_t>(m));
  row_dirty_.assign(m, 0);
  col_dirty_.assign(n, 0);
  recbeg.reserve(static_cast<size_t>(nnz_in / 5 + 10));
  recidx.reserve(static_cast<size_t>(nnz_in / 5 + 10));
  recval.reserve(static_cast<size_t>(nnz_in / 5 + 10));
  recbeg.push_back(0);
}

void PrepWork::builda() {
  // Nodes in column order; rows linked in column order, columns in row order.
  const int* cb = in_.colbeg;
  const int* ri = in_.rowind;
  const double* v = in_.val;
  PrepNode* nd = node.get();
  int* rh = rhead.data();
  int* ch = chead.data();
  int* rc = rcnt.data();
  int* cc = ccnt.data();
  std::vector<int> tail(static_cast<size_t>(std::max(m, n)), -1);
  int* rt = tail.data();
  int k = 0;
  for (int j = 0; j < n; ++j) {
    const int k0 = k;
    for (int p = cb[j], e = cb[j + 1]; p < e; ++p) {
      const double a = v[p];
      if (a == 0.0) continue;
      const int i = ri[p];
      nd[k] = PrepNode{a, i, j, -1, -1};
      if (rt[i] < 0)
        rh[i] = k;
      else
        nd[rt[i]].nextr = k;
      rt[i] = k;
      rc[i] += 1;
      ++k;
    }
    cc[j] = k - k0;
  }
  // Column lists in row order; 'G' rows become 'L' rows; the activity
  // figures of every row, as `comprmax` computes them.
  int* ct = tail.data();
  std::fill(tail.begin(), tail.begin() + n, -1);
  const double* L = lb.data();
  const double* U = ub.data();
  const double inf = prm.lpinf;
  int* ckmin = comp_kmin_.get();
  int* ckmax = comp_kmax_.get();
  for (int i = 0; i < m; ++i) {
    const bool flip = rtype[i] == kRowG;
    if (flip) {
      rtype[i] = kRowL;
      rhs[i] = -rhs[i];
    }
    double smax = -rhs[i], smin = smax;
    int kmax = 0, kmin = 0;
    for (int q = rh[i]; q >= 0; q = nd[q].nextr) {
      PrepNode& e = nd[q];
      const int j = e.col;
      const int t = ct[j];
      if (t < 0) {
        ch[j] = q;
      } else {
        // Two entries of one column in a row come out side by side here.
        if (nd[t].row == i) single_entries_ = false;
        nd[t].nextc = q;
      }
      ct[j] = q;
      if (flip) e.val = -e.val;
      const double a = e.val, l = L[j], u = U[j];
      const double big = a > 0 ? u : l, small = a > 0 ? l : u;
      if (big >= inf || big <= -inf)
        ++kmax;
      else
        smax += a * big;
      if (small >= inf || small <= -inf)
        ++kmin;
      else
        smin += a * small;
    }
    maxr[i] = smax;
    minr[i] = smin;
    ninfmax[i] = ckmax[i] = kmax;
    ninfmin[i] = ckmin[i] = kmin;
    cstamp_[static_cast<size_t>(i)] = rstamp_[static_cast<size_t>(i)];
  }
  // The spare nodes, in index order, are free.
  freehead = -1;
  unused = k;
  nfree = ncap - k;
}

void PrepWork::begin_record() {}

void PrepWork::end_record() { recbeg.push_back(static_cast<int>(recidx.size())); }

void PrepWork::write_record_entry(int j, double v) {
  if (recidx.size() == recidx.capacity()) {
    const size_t grow = static_cast<size_t>(nnz_in / 10 + 1);
    recidx.reserve(recidx.size() + grow);
    recval.reserve(recval.size() + grow);
  }
  recidx.push_back(j);
  recval.push_back(v);
}

int PrepWork::take_node() {
  int q = -1;
  if (freehead >= 0) {
    q = freehead;
    freehead = node[static_cast<size_t>(q)].nextc;
  } else if (unused < ncap) {
    q = unused++;
  } else {
    return -1;
  }
  --nfree;
  return q;
}

void PrepWork::delete_node(int k) {
  PrepNode& nd = node[static_cast<size_t>(k)];
  if (nd.col < 0) return;
  if (!row_dirty_[static_cast<size_t>(nd.row)]) {
    row_dirty_[static_cast<size_t>(nd.row)] = 1;
    dirty_rows_.push_back(nd.row);
  }
  if (!col_dirty_[static_cast<size_t>(nd.col)]) {
    col_dirty_[static_cast<size_t>(nd.col)] = 1;
    dirty_cols_.push_back(nd.col);
  }
  rcnt[nd.row] -= 1;
  ccnt[nd.col] -= 1;
  bump_row(nd.row);
  nd.col = -1;
  ++ndeleted;
}

void PrepWork::touch_column_rows(int j) {
  const PrepNode* nd = node.get();
  for (int q = chead[j]; q >= 0; q = nd[q].nextc)
    if (nd[q].col >= 0) bump_row(nd[q].row);
}

void PrepWork::fix_column(int j, double v, int code) {
  objconst += cost[j] * v;
  for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
    PrepNode& nd = node[static_cast<size_t>(q)];
    if (nd.col < 0) continue;
    rhs[nd.row] -= nd.val * v;
    delete_node(q);
  }
  lb[j] = ub[j] = v;
  ccnt[j] = code;
  write_record_entry(j, v);
  end_record();
}

int PrepWork::rcempty() {
  for (int j = 0; j < n; ++j) {
    if (ccnt[j] != 0) continue;
    double v;
    if (cost[j] > prm.opttol) {
      if (is_inf_lo(lb[j])) return ~j;
      v = lb[j];
    } else if (cost[j] < -prm.opttol) {
      if (is_inf_up(ub[j])) return ~j;
      v = ub[j];
    } else if (!is_inf_lo(lb[j])) {
      v = lb[j];
    } else {
      // A value inside the bounds: 0 when it is, else the finite upper bound.
      v = is_inf_up(ub[j]) || ub[j] >= 0.0 ? 0.0 : ub[j];
    }
    fix_column(j, v, -1);
  }
  return 0;
}

void PrepWork::comprmax() {
  const PrepNode* nd = node.get();
  const double* L = lb.data();
  const double* U = ub.data();
  const double inf = prm.lpinf;
  const unsigned* rs = rstamp_.data();
  unsigned* cs = cstamp_.data();
  char* fd = fig_dirty_.data();
  int* ckmin = comp_kmin_.get();
  int* ckmax = comp_kmax_.get();
  for (int i = 0; i < m; ++i) {
    // Same inputs, same figures: nothing to compute but the counts to set
    // back.
    if (cs[i] == rs[i]) {
      if (fd[i]) {
        fd[i] = 0;
        ninfmax[i] = ckmax[i];
        ninfmin[i] = ckmin[i];
      }
      continue;
    }
    cs[i] = rs[i];
    fd[i] = 0;
    double smax = -rhs[i], smin = smax;
    int kmax = 0, kmin = 0;
    if (rcnt[i] >= 0) {
      for (int q = rhead[i]; q >= 0; q = nd[q].nextr) {
        const PrepNode& e = nd[q];
        const int j = e.col;
        if (j < 0) continue;
        const double a = e.val, l = L[j], u = U[j];
        const double big = a > 0 ? u : l, small = a > 0 ? l : u;
        if (big >= inf || big <= -inf)
          ++kmax;
        else
          smax += a * big;
        if (small >= inf || small <= -inf)
          ++kmin;
        else
          smin += a * small;
      }
    }
    maxr[i] = smax;
    minr[i] = smin;
    ninfmax[i] = ckmax[i] = kmax;
    ninfmin[i] = ckmin[i] = kmin;
  }
}

// A new bound v of column j, its upper bound for kUpper, else its lower
// one. The bound feeds the maximum activity of a row where a > 0 (upper) or
// a <= 0 (lower), the minimum elsewhere: that figure moves by a v when the
// bound was infinite (one infinite contribution less), by (v - old) a
// otherwise, and the row goes back on the queue. The entries of a column lie
// in active rows only (a row leaves with its entries deleted), so the rows
// met here need no activity test; nor do the rows taken from the queue,
// which holds active rows only.
template <bool kUpper>
void PrepWork::tighten(int j, double v, int* queue, char* queued, int& tail, int& count) {
  const PrepNode* nd = node.get();
  double* rmax = maxr.data();
  double* rmin = minr.data();
  int* kmax = ninfmax.data();
  int* kmin = ninfmin.data();
  unsigned* rs = rstamp_.data();
  unsigned* ss = sstamp_.data();
  const int* rt = rtype.data();
  double& bound = kUpper ? ub[j] : lb[j];
  const bool was_inf = kUpper ? is_inf_up(bound) : is_inf_lo(bound);
  const double d = was_inf ? v : v - bound;
  for (int q = chead[j]; q >= 0; q = nd[q].nextc) {
    const PrepNode& e = nd[q];
    if (e.col < 0) continue;
    const int k = e.row;
    const double a = e.val;
    const bool to_max = (a > 0) == kUpper;
    ++rs[k];
    // A row of type 'L' reads only its minimum activity.
    if (!to_max || rt[k] != kRowL) ++ss[k];
    if (to_max) {
      rmax[k] += d * a;
      if (was_inf) kmax[k] -= 1;
    } else {
      rmin[k] += d * a;
      if (was_inf) kmin[k] -= 1;
    }
    if (!queued[k] && (was_inf || rt[k] != kRowN)) {
      queued[k] = 1;
      queue[tail] = k;
      if (++tail == m) tail = 0;
      ++count;
    }
  }
  bound = v;
}

int PrepWork::bndtitan() {
  settled = true;
  if (m <= 0) return 0;
  int* queue = iwork_.get(m);
  char* queued = mark_.get(m);
  const int* rc = rcnt.data();
  int count = 0;
  for (int i = 0; i < m; ++i) {
    const bool active = rc[i] >= 0;
    queued[i] = active ? 1 : 0;
    if (active) queue[count++] = i;
  }
  if (count < 2) return 0;
  const PrepNode* nd = node.get();
  const double* L = lb.data();
  const double* U = ub.data();
  const double* rmax = maxr.data();
  const double* rmin = minr.data();
  const int* kmaxp = ninfmax.data();
  const int* kminp = ninfmin.data();
  const int* rt = rtype.data();
  const int* rh = rhead.data();
  const unsigned* ss = sstamp_.data();
  unsigned* ts = tstamp_.data();
  int* snap_kmin = snap_kmin_.get();
  int* snap_kmax = snap_kmax_.get();
  double* snap_min = snap_min_.get();
  double* snap_max = snap_max_.get();
  const double tol = prm.feastol, tol1000 = 1000.0 * prm.feastol, inf = prm.lpinf;
  int head = 0, tail = count % m, sweeps = 0;
  // Entries of a row from node q on, for a row taken as a x <= b with
  // kMin infinite contributions to its minimum activity (2: more than one)
  // and, for an equality, also as -a x <= -b with kMax to its maximum.
  // Stops after the first entry whose column gets a new bound (`moved`,
  // q at the next entry); returns 0 or the result of the presolve.
  auto scan = [&]<bool kEq, int kMin, int kMax>(int& q, double smin, double smax,
                                                 bool& moved) -> int {
    // Copies of the captured values: they stay in registers across the
    // calls below.
    const PrepNode* const nd_ = nd;
    const double* const L_ = L;
    const double* const U_ = U;
    const double inf_ = inf, tol_ = tol, tol1000_ = tol1000;
    int p = q;
    while (p >= 0) {
      const PrepNode& e = nd_[p];
      const int j = e.col;
      p = e.nextr;
      if (j < 0) continue;
      const double a = e.val, l = L_[j], u = U_[j];
      double lo = l, hi = u;
      if (a > 0) {
        if constexpr (kMin == 0) {
          hi = std::min(hi, l - smin / a);
        } else if constexpr (kMin == 1) {
          if (l <= -inf_) hi = std::min(hi, -smin / a);
        }
      } else {
        if constexpr (kMin == 0) {
          lo = std::max(lo, u - smin / a);
        } else if constexpr (kMin == 1) {
          if (u >= inf_) lo = std::max(lo, -smin / a);
        }
      }
      if constexpr (kEq) {
        if (-a > 0) {
          if constexpr (kMax == 0) {
            hi = std::min(hi, l - smax / a);
          } else if constexpr (kMax == 1) {
            if (l <= -inf_) hi = std::min(hi, -smax / a);
          }
        } else {
          if constexpr (kMax == 0) {
            lo = std::max(lo, u - smax / a);
          } else if constexpr (kMax == 1) {
            if (u >= inf_) lo = std::max(lo, -smax / a);
          }
        }
      }
      // A candidate that did not beat the bound cannot pass the tests.
      bool hit = false;
      if (lo > l && lo > -kBoundCap && lo > l + tol1000_) {
        if (u + tol_ < lo) return ~j;
        tighten<false>(j, lo, queue, queued, tail, count);
        hit = true;
      }
      if (hi < u && hi < kBoundCap && hi < u - tol1000_) {
        if (hi < L_[j] - tol_) return ~j;
        tighten<true>(j, hi, queue, queued, tail, count);
        hit = true;
      }
      if (hit) {
        moved = true;
        q = p;
        return 0;
      }
    }
    q = p;
    return 0;
  };
  while (count > 0 && sweeps < kMaxSweeps) {
    const int i = queue[head];
    queued[i] = 0;
    --count;
    if (++head == m) {
      head = 0;
      ++sweeps;
    }
    const int t = rt[i];
    if (t == kRowN) continue;
    const bool eq = t == kRowE;
    int kmin = kminp[i], kmax = kmaxp[i];
    double smin = rmin[i], smax = rmax[i];
    // The row went through without a result before and nothing it reads
    // has changed since: it would go through the same way.
    // (A row of type 'L' reads only its minimum activity.)
    if (ts[i] == ss[i] && kmin == snap_kmin[i] &&
        std::bit_cast<uint64_t>(smin) == std::bit_cast<uint64_t>(snap_min[i]) &&
        (!eq || (kmax == snap_kmax[i] &&
                 std::bit_cast<uint64_t>(smax) == std::bit_cast<uint64_t>(snap_max[i]))))
      continue;
    if ((kmin == 0 && smin > tol) || (eq && kmax == 0 && smax < -tol)) return i + 1;
    // Every rule below needs at most one infinite contribution to the
    // activity it reads. The entries are scanned with the row's counts as
    // compile-time cases; a new bound changes them, so the scan stops after
    // it and goes on with the case of the new counts.
    bool row_moved = false;
    const unsigned ss_start = ss[i];
    for (int q = rh[i]; q >= 0;) {
      const int cmin = kmin > 1 ? 2 : kmin, cmax = !eq || kmax > 1 ? 2 : kmax;
      bool moved = false;
      int r = 0;
      if (!eq) {
        if (cmin == 0)
          r = scan.template operator()<false, 0, 2>(q, smin, smax, moved);
        else if (cmin == 1)
          r = scan.template operator()<false, 1, 2>(q, smin, smax, moved);
      } else {
        switch (cmin * 3 + cmax) {
          case 0: r = scan.template operator()<true, 0, 0>(q, smin, smax, moved); break;
          case 1: r = scan.template operator()<true, 0, 1>(q, smin, smax, moved); break;
          case 2: r = scan.template operator()<true, 0, 2>(q, smin, smax, moved); break;
          case 3: r = scan.template operator()<true, 1, 0>(q, smin, smax, moved); break;
          case 4: r = scan.template operator()<true, 1, 1>(q, smin, smax, moved); break;
          case 5: r = scan.template operator()<true, 1, 2>(q, smin, smax, moved); break;
          case 6: r = scan.template operator()<true, 2, 0>(q, smin, smax, moved); break;
          case 7: r = scan.template operator()<true, 2, 1>(q, smin, smax, moved); break;
          default: break;
        }
      }
      if (r != 0) return r;
      if (!moved) break;
      // The column lies in this row too: its figures changed.
      row_moved = true;
      kmin = kminp[i];
      kmax = kmaxp[i];
      smin = rmin[i];
      smax = rmax[i];
    }
    // A row of type 'L' moves, by its own rule, only bounds that feed its
    // maximum activity, which it does not read: unless something it reads
    // changed on the way, going through it again finds the bounds it set
    // already there (the same values from the same figures) and nothing
    // else.
    if (!row_moved || (!eq && ss[i] == ss_start)) {
      ts[i] = ss[i];
      snap_kmin[i] = kmin;
      snap_kmax[i] = kmax;
      snap_min[i] = smin;
      snap_max[i] = smax;
    }
  }
  settled = count == 0;
  return 0;
}

int PrepWork::ckbound() {
  const int* cc = ccnt.data();
  const double* L = lb.data();
  const double* U = ub.data();
  const double tol = prm.feastol;
  for (int j = 0; j < n; ++j) {
    if (cc[j] < 0) continue;
    const double l = L[j], u = U[j];
    if (l > u + tol) return ~j;
    if (l > u - tol) {
      fix_column(j, 0.5 * (l + u), -2);
      ++nchanged;
    }
  }
  return 0;
}

int PrepWork::rrempty() {
  for (int i = 0; i < m; ++i) {
    if (rcnt[i] < 0) continue;
    if (rcnt[i] == 0) {
      // An empty row must still hold: 0 <= b, or 0 = b.
      if (rtype[i] == kRowL && rhs[i] < -prm.feastol) return i + 1;
      if (rtype[i] == kRowE && std::fabs(rhs[i]) > prm.feastol) return i + 1;
      rcnt[i] = -1;
      bump_row(i);
      continue;
    }
    if (rtype[i] == kRowE) continue;
    if (rtype[i] == kRowN || (ninfmax[i] == 0 && maxr[i] < prm.feastol)) {
      for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr)
        if (node[static_cast<size_t>(q)].col >= 0) delete_node(q);
      rcnt[i] = -2;
      bump_row(i);
    }
  }
  return 0;
}

void PrepWork::raempty() {
  // Every node sits in one column list and one row list: the deleted ones
  // leave the row lists first, then the column lists, and go to the free
  // list then (without a sweep over the whole pool, spare nodes included).
  // Only the lists that lost a node are walked, the columns in index order.
  if (ndeleted == 0) return;
  ndeleted = 0;
  PrepNode* nd = node.get();
  for (int i : dirty_rows_) {
    row_dirty_[static_cast<size_t>(i)] = 0;
    int prev = -1;
    for (int q = rhead[i]; q >= 0;) {
      const int next = nd[q].nextr;
      if (nd[q].col < 0) {
        if (prev < 0)
          rhead[i] = next;
        else
          nd[prev].nextr = next;
      } else {
        prev = q;
      }
      q = next;
    }
  }
  dirty_rows_.clear();
  auto sweep_column = [&](int j) {
    col_dirty_[static_cast<size_t>(j)] = 0;
    int prev = -1;
    for (int q = chead[j]; q >= 0;) {
      const int next = nd[q].nextc;
      if (nd[q].col < 0) {
        if (prev < 0)
          chead[j] = next;
        else
          nd[prev].nextc = next;
        nd[q] = PrepNode{0.0, -1, -1, -1, freehead};
        freehead = q;
        ++nfree;
      } else {
        prev = q;
      }
      q = next;
    }
  };
  if (dirty_cols_.size() * 16 >= static_cast<size_t>(n)) {
    // Many columns: their marks in index order beat sorting the list.
    const char* mark = col_dirty_.data();
    for (int j = 0; j < n; ++j)
      if (mark[j]) sweep_column(j);
  } else {
    std::sort(dirty_cols_.begin(), dirty_cols_.end());
    for (int j : dirty_cols_) sweep_column(j);
  }
  dirty_cols_.clear();
}

void PrepWork::set_bound_types() {
  const int* cc = ccnt.data();
  const double* L = lb.data();
  const double* U = ub.data();
  int* ct = ctype.data();
  const double inf = prm.lpinf;
  for (int j = 0; j < n; ++j) {
    if (cc[j] < 0) continue;
    const bool lo = !(L[j] <= -inf), up = !(U[j] >= inf);
    ct[j] = lo ? (up ? kBothFinite : kLowerOnly) : (up ? kUpperOnly : kFreeColumn);
  }
}

int PrepWork::run(blp* out, rinfo* info) {
  builda();
  int rc = rcempty();
  if (rc != 0) return rc;
  for (int pass = 1;; ++pass) {
    nchanged = 0;
    comprmax();
    if ((rc = bndtitan()) != 0) return rc;
    if ((rc = ckbound()) != 0) return rc;
    if ((rc = rrempty()) != 0) return rc;
    raempty();
    if (prm.prepdual) {
      if ((rc = dprep()) != 0) return rc;
      // The second round of the primal reductions can only find something
      // when a column was fixed or the dual reductions changed a bound or a
      // row, or when the bound tightening stopped at its sweep limit.
      // (The activity figures are renewed either way: `dprep` raised the
      // infinite counts of the bounds it found implied.)
      raempty();
      comprmax();
      if (nchanged != 0 || !settled) {
        if ((rc = bndtitan()) != 0) return rc;
        if ((rc = ckbound()) != 0) return rc;
        if ((rc = rrempty()) != 0) return rc;
        raempty();
      }
    }
    if (prm.prepsubst == 0) break;
    nsubst = 0;
    if ((rc = subfree()) != 0) return rc;
    if ((rc = rcempty()) != 0) return rc;
    if (m == 0 || nsubst == 0 || (pass > 10 && 50 * nsubst < m)) break;
  }
  // Columns emptied by the last row removals get their value too: a column
  // left out of the reduced LP without a record would come back as 0, which
  // may lie outside its bounds or cost more than its best bound.
  if ((rc = rcempty()) != 0) return rc;
  if (prm.prepbkbnd != 0) {
    comprmax();
    bkbounds(prm.prepbkbnd);
  }

  // Renumbering.
  std::vector<int> colmap(n), rowmap(m);
  int nn = 0, mm = 0;
  long long nz = 0;
  for (int j = 0; j < n; ++j) {
    colmap[j] = ccnt[j] > 0 ? nn++ : (ccnt[j] == 0 ? -1 : ccnt[j]);
    if (ccnt[j] > 0) nz += ccnt[j];
  }
  for (int i = 0; i < m; ++i) rowmap[i] = rcnt[i] > 0 ? mm++ : (rcnt[i] == 0 ? -1 : rcnt[i]);
  if (mm == 0 || nn == 0 || nz == 0) return 0;

  // Postsolve information.
  const int nrec = static_cast<int>(recbeg.size()) - 1;
  const size_t nent = recidx.size();
  if (IntMalloc(&info->recbeg, static_cast<alloc_count>(nrec) + 1, PM_HERE) != 0 ||
      (nent > 0 && (IntMalloc(&info->recidx, nent, PM_HERE) != 0 ||
                    DoubleMalloc(&info->recval, nent, PM_HERE) != 0)) ||
      (m > 0 && IntMalloc(&info->rowmap, static_cast<alloc_count>(m), PM_HERE) != 0) ||
      (n > 0 && IntMalloc(&info->colmap, static_cast<alloc_count>(n), PM_HERE) != 0))
    throw PrepOutOfMemory{};
  info->spare = 0;
  info->nrec = nrec;
  std::copy(recbeg.begin(), recbeg.end(), info->recbeg);
  std::copy(recidx.begin(), recidx.end(), info->recidx);
  std::copy(recval.begin(), recval.end(), info->recval);
  std::copy(rowmap.begin(), rowmap.end(), info->rowmap);
  std::copy(colmap.begin(), colmap.end(), info->colmap);

  // Reduced LP.
  out->m = mm;
  out->n = nn;
  out->objconst = objconst;
  if (DoubleMalloc(&out->cost, nn, PM_HERE) != 0 || DoubleMalloc(&out->lb, nn, PM_HERE) != 0 ||
      DoubleMalloc(&out->ub, nn, PM_HERE) != 0 || IntMalloc(&out->coltype, nn, PM_HERE) != 0 ||
      IntMalloc(&out->colbeg, static_cast<alloc_count>(nn) + 1, PM_HERE) != 0 ||
      IntMalloc(&out->rowind, static_cast<alloc_count>(nz), PM_HERE) != 0 ||
      DoubleMalloc(&out->val, static_cast<alloc_count>(nz), PM_HERE) != 0 ||
      DoubleMalloc(&out->rhs, mm, PM_HERE) != 0 || IntMalloc(&out->rtype, mm, PM_HERE) != 0) {
    freeblp(out);
    throw PrepOutOfMemory{};
  }
  int p = 0;
  for (int j = 0; j < n; ++j) {
    const int jj = colmap[j];
    if (jj < 0) continue;
    out->cost[jj] = cost[j];
    double l = lb[j], u = ub[j];
    const int t = prm.prepbkbnd != 0 ? ctype[j] : bound_type(j);
    if (prm.prepbkbnd != 0) {
      if (t == kUpperOnly || t == kFreeColumn) l = -prm.lpinf;
      if (t == kLowerOnly || t == kFreeColumn) u = prm.lpinf;
    }
    out->lb[jj] = l;
    out->ub[jj] = u;
    out->coltype[jj] = t;
    out->colbeg[jj] = p;
    for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      out->rowind[p] = rowmap[nd.row];
      out->val[p] = nd.val;
      ++p;
    }
  }
  out->colbeg[nn] = p;
  for (int i = 0; i < m; ++i) {
    if (rowmap[i] < 0) continue;
    out->rhs[rowmap[i]] = rhs[i];
    out->rtype[rowmap[i]] = rtype[i] == kRowE ? kRowE : kRowL;
  }
  return 0;
}

int PMprep(ModelRecord* model, const blp* in, const prepprm* prm, blp* out, rinfo* info) {
  (void)model;
  if (!in || !prm || !out || !info) return PMERR_NULL_POINTER;
  const int oom = 2 * (in->m + in->n);
  try {
    PrepWork work(*in, *prm);
    const int rc = work.run(out, info);
    if (rc != 0) {
      freeblp(out);
      freerinfo(info);
    }
    return rc;
  } catch (const std::bad_alloc&) {
  } catch (const PrepOutOfMemory&) {
  }
  freeblp(out);
  freerinfo(info);
  return oom;
}

void freeblp(blp* b) {
  if (!b) return;
  pm_free(&b->cost);
  pm_free(&b->colbeg);
  pm_free(&b->rowind);
  pm_free(&b->val);
  pm_free(&b->rhs);
  pm_free(&b->lb);
  pm_free(&b->ub);
  pm_free(&b->coltype);
  pm_free(&b->rtype);
  b->m = b->n = 0;
  b->objconst = 0.0;
}

void freerinfo(rinfo* r) {
  if (!r) return;
  pm_free(&r->recbeg);
  pm_free(&r->recval);
  pm_free(&r->recidx);
  pm_free(&r->rowmap);
  pm_free(&r->colmap);
  r->nrec = 0;
}

}  // namespace pm
