// Low-memory LP presolve: the driver `PMprep`, the node lists and the
// primal reductions (empty columns, row activities, bound tightening, fixed
// columns, empty and redundant rows), and the output of the reduced LP with
// the postsolve records.
#include "simplex/lp_presolve.h"

#include <algorithm>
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
  lb0 = lb;
  ub0 = ub;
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
  row_dirty_.assign(m, 0);
  col_dirty_.assign(n, 0);
  recbeg.reserve(static_cast<size_t>(nnz_in / 5 + 10));
  recidx.reserve(static_cast<size_t>(nnz_in / 5 + 10));
  recval.reserve(static_cast<size_t>(nnz_in / 5 + 10));
  recbeg.push_back(0);
}

void PrepWork::builda() {
  // Nodes in column order; rows linked in column order, columns in row order.
  std::vector<int> rtail(m, -1);
  int k = 0;
  for (int j = 0; j < n; ++j) {
    for (int p = in_.colbeg[j]; p < in_.colbeg[j + 1]; ++p) {
      if (in_.val[p] == 0.0) continue;
      const int i = in_.rowind[p];
      PrepNode& nd = node[static_cast<size_t>(k)];
      nd = PrepNode{in_.val[p], i, j, -1, -1};
      if (rtail[i] < 0)
        rhead[i] = k;
      else
        node[static_cast<size_t>(rtail[i])].nextr = k;
      rtail[i] = k;
      rcnt[i] += 1;
      ccnt[j] += 1;
      ++k;
    }
  }
  std::vector<int> ctail(n, -1);
  for (int i = 0; i < m; ++i) {
    for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr) {
      const int j = node[static_cast<size_t>(q)].col;
      if (ctail[j] < 0)
        chead[j] = q;
      else
        node[static_cast<size_t>(ctail[j])].nextc = q;
      ctail[j] = q;
    }
  }
  // The spare nodes, in index order, are free.
  freehead = -1;
  unused = k;
  nfree = ncap - k;
  // 'G' rows become 'L' rows.
  for (int i = 0; i < m; ++i) {
    if (rtype[i] != kRowG) continue;
    rtype[i] = kRowL;
    rhs[i] = -rhs[i];
    for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr)
      node[static_cast<size_t>(q)].val = -node[static_cast<size_t>(q)].val;
  }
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
  nd.col = -1;
  ++ndeleted;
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
  for (int i = 0; i < m; ++i) {
    maxr[i] = minr[i] = -rhs[i];
    ninfmax[i] = ninfmin[i] = 0;
    if (rcnt[i] < 0) continue;
    for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      const double a = nd.val, l = lb[nd.col], u = ub[nd.col];
      const double big = a > 0 ? u : l, small = a > 0 ? l : u;
      if (is_inf_up(big) || is_inf_lo(big))
        ninfmax[i] += 1;
      else
        maxr[i] += a * big;
      if (is_inf_up(small) || is_inf_lo(small))
        ninfmin[i] += 1;
      else
        minr[i] += a * small;
    }
  }
}

void PrepWork::tighten_lower(int j, double lo, std::vector<int>& queue, std::vector<char>& queued,
                             int& tail, int& count) {
  const bool was_inf = is_inf_lo(lb[j]);
  for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
    const PrepNode& nd = node[static_cast<size_t>(q)];
    if (nd.col < 0) continue;
    const int k = nd.row;
    const double a = nd.val;
    if (was_inf) {
      if (a > 0) {
        minr[k] += a * lo;
        ninfmin[k] -= 1;
      } else {
        maxr[k] += a * lo;
        ninfmax[k] -= 1;
      }
    } else {
      if (a > 0)
        minr[k] += (lo - lb[j]) * a;
      else
        maxr[k] += (lo - lb[j]) * a;
    }
    if (!queued[k] && rcnt[k] >= 0 && (was_inf || rtype[k] != kRowN)) {
      queued[k] = 1;
      queue[static_cast<size_t>(tail)] = k;
      tail = (tail + 1) % m;
      ++count;
    }
  }
  lb[j] = lo;
}

void PrepWork::tighten_upper(int j, double hi, std::vector<int>& queue, std::vector<char>& queued,
                             int& tail, int& count) {
  const bool was_inf = is_inf_up(ub[j]);
  for (int q = chead[j]; q >= 0; q = node[static_cast<size_t>(q)].nextc) {
    const PrepNode& nd = node[static_cast<size_t>(q)];
    if (nd.col < 0) continue;
    const int k = nd.row;
    const double a = nd.val;
    if (was_inf) {
      if (a > 0) {
        maxr[k] += a * hi;
        ninfmax[k] -= 1;
      } else {
        minr[k] += a * hi;
        ninfmin[k] -= 1;
      }
    } else {
      if (a > 0)
        maxr[k] -= (ub[j] - hi) * a;
      else
        minr[k] -= (ub[j] - hi) * a;
    }
    if (!queued[k] && rcnt[k] >= 0 && (was_inf || rtype[k] != kRowN)) {
      queued[k] = 1;
      queue[static_cast<size_t>(tail)] = k;
      tail = (tail + 1) % m;
      ++count;
    }
  }
  ub[j] = hi;
}

int PrepWork::bndtitan() {
  std::vector<int> queue(m > 0 ? m : 1);
  std::vector<char> queued(m, 0);
  int count = 0;
  for (int i = 0; i < m; ++i)
    if (rcnt[i] >= 0) {
      queue[static_cast<size_t>(count++)] = i;
      queued[i] = 1;
    }
  settled = true;
  if (count < 2) return 0;
  int head = 0, tail = count % m, sweeps = 0;
  while (count > 0 && sweeps < kMaxSweeps) {
    const int i = queue[static_cast<size_t>(head)];
    queued[i] = 0;
    --count;
    head += 1;
    if (head == m) {
      head = 0;
      ++sweeps;
    }
    if (rtype[i] == kRowN || rcnt[i] < 0) continue;
    const bool eq = rtype[i] == kRowE;
    if ((ninfmin[i] == 0 && minr[i] > prm.feastol) ||
        (eq && ninfmax[i] == 0 && maxr[i] < -prm.feastol))
      return i + 1;
    // Every rule below needs at most one infinite contribution to the
    // activity it reads.
    if (ninfmin[i] > 1 && (!eq || ninfmax[i] > 1)) continue;
    for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr) {
      const PrepNode& nd = node[static_cast<size_t>(q)];
      if (nd.col < 0) continue;
      const int j = nd.col;
      const double a = nd.val;
      double lo = lb[j], hi = ub[j];
      // Row as a x <= b (minimum activity).
      if (a > 0) {
        if (ninfmin[i] == 0)
          hi = std::min(hi, lb[j] - minr[i] / a);
        else if (ninfmin[i] == 1 && is_inf_lo(lb[j]))
          hi = std::min(hi, -minr[i] / a);
      } else {
        if (ninfmin[i] == 0)
          lo = std::max(lo, ub[j] - minr[i] / a);
        else if (ninfmin[i] == 1 && is_inf_up(ub[j]))
          lo = std::max(lo, -minr[i] / a);
      }
      // An equality also as -a x <= -b (maximum activity).
      if (eq) {
        const double a2 = -a;
        if (a2 > 0) {
          if (ninfmax[i] == 0)
            hi = std::min(hi, lb[j] - maxr[i] / a);
          else if (ninfmax[i] == 1 && is_inf_lo(lb[j]))
            hi = std::min(hi, -maxr[i] / a);
        } else {
          if (ninfmax[i] == 0)
            lo = std::max(lo, ub[j] - maxr[i] / a);
          else if (ninfmax[i] == 1 && is_inf_up(ub[j]))
            lo = std::max(lo, -maxr[i] / a);
        }
      }
      if (lo > -kBoundCap && lo > lb[j] + 1000.0 * prm.feastol) {
        if (ub[j] + prm.feastol < lo) return ~j;
        tighten_lower(j, lo, queue, queued, tail, count);
      }
      if (hi < kBoundCap && hi < ub[j] - 1000.0 * prm.feastol) {
        if (hi < lb[j] - prm.feastol) return ~j;
        tighten_upper(j, hi, queue, queued, tail, count);
      }
    }
  }
  settled = count == 0;
  return 0;
}

int PrepWork::ckbound() {
  for (int j = 0; j < n; ++j) {
    if (ccnt[j] < 0) continue;
    if (lb[j] > ub[j] + prm.feastol) return ~j;
    if (lb[j] > ub[j] - prm.feastol) {
      fix_column(j, 0.5 * (lb[j] + ub[j]), -2);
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
      continue;
    }
    if (rtype[i] == kRowE) continue;
    if (rtype[i] == kRowN || (ninfmax[i] == 0 && maxr[i] < prm.feastol)) {
      for (int q = rhead[i]; q >= 0; q = node[static_cast<size_t>(q)].nextr)
        if (node[static_cast<size_t>(q)].col >= 0) delete_node(q);
      rcnt[i] = -2;
    }
  }
  return 0;
}

void PrepWork::raempty() {
  // Every node sits in one column list and one row list: the deleted ones
  // are collected while they leave their column lists, and go to the free
  // list once the row lists no longer reach them (without a sweep over the
  // whole pool, spare nodes included). Only the lists that lost a node are
  // walked, the columns in index order.
  if (ndeleted == 0) return;
  ndeleted = 0;
  std::sort(dirty_cols_.begin(), dirty_cols_.end());
  std::vector<int> freed;
  for (int j : dirty_cols_) {
    col_dirty_[static_cast<size_t>(j)] = 0;
    int prev = -1;
    for (int q = chead[j]; q >= 0;) {
      const int next = node[static_cast<size_t>(q)].nextc;
      if (node[static_cast<size_t>(q)].col < 0) {
        if (prev < 0)
          chead[j] = next;
        else
          node[static_cast<size_t>(prev)].nextc = next;
        freed.push_back(q);
      } else {
        prev = q;
      }
      q = next;
    }
  }
  dirty_cols_.clear();
  for (int i : dirty_rows_) {
    row_dirty_[static_cast<size_t>(i)] = 0;
    int prev = -1;
    for (int q = rhead[i]; q >= 0;) {
      const int next = node[static_cast<size_t>(q)].nextr;
      if (node[static_cast<size_t>(q)].col < 0) {
        if (prev < 0)
          rhead[i] = next;
        else
          node[static_cast<size_t>(prev)].nextr = next;
      } else {
        prev = q;
      }
      q = next;
    }
  }
  dirty_rows_.clear();
  for (int q : freed) {
    node[static_cast<size_t>(q)] = PrepNode{0.0, -1, -1, -1, freehead};
    freehead = q;
    ++nfree;
  }
}

int PrepWork::bound_type(int j) const {
  const bool lo = !is_inf_lo(lb[j]), up = !is_inf_up(ub[j]);
  if (lo && up) return kBothFinite;
  if (up) return kUpperOnly;
  if (lo) return kLowerOnly;
  return kFreeColumn;
}

void PrepWork::set_bound_types() {
  for (int j = 0; j < n; ++j)
    if (ccnt[j] >= 0) ctype[j] = bound_type(j);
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
