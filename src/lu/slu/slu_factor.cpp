// SLU factorization: loading the basis, column and row singletons, the
// Markowitz kernel with a relative pivot threshold, and the build of L and U.
//
// While factoring, a row line of the row file holds the row's active entries
// (columns without a pivot); once the row is pivoted its line is frozen and
// holds its U entries. A column line of the column file holds row indices
// only: first the rows already pivoted that have an entry in the column (its
// U pattern), then its active rows (the last ucol_act[c] entries).
#include <algorithm>
#include <cmath>
#include <climits>
#include <memory>
#include <new>

#include "lu/slu/slu.h"

namespace pm {

namespace {

// ---- count lists ----

void rlist_remove(slu_inv* inv, int r) {
  if (inv->rlist[r] == -1) return;
  int p = inv->rprev[r], n = inv->rnext[r];
  inv->rnext[p] = n;
  inv->rprev[n] = p;
  inv->rlist[r] = -1;
}

void rlist_front(slu_inv* inv, int r, int count) {
  int h = inv->m + count;
  int n = inv->rnext[h];
  inv->rnext[h] = r;
  inv->rprev[r] = h;
  inv->rnext[r] = n;
  inv->rprev[n] = r;
  inv->rlist[r] = count;
}

void clist_remove(slu_inv* inv, int c) {
  if (inv->clist[c] == -1) return;
  int p = inv->cprev[c], n = inv->cnext[c];
  inv->cnext[p] = n;
  inv->cprev[n] = p;
  inv->clist[c] = -1;
}

void clist_back(slu_inv* inv, int c, int count) {
  int h = inv->m + count;
  int p = inv->cprev[h];
  inv->cnext[p] = c;
  inv->cprev[c] = p;
  inv->cnext[c] = h;
  inv->cprev[h] = c;
  inv->clist[c] = count;
}

// Drops a candidate whose row changed: its column returns to the count lists.
void drop_candidate(slu_inv* inv, int r) {
  int c = inv->cand_col[r];
  if (c >= 0 && inv->col_taken[c]) {
    inv->col_taken[c] = 0;
    if (inv->clist[c] == -1 && inv->cpos[c] == SLU_FREE) clist_back(inv, c, inv->ucol_act[c]);
  }
  inv->cand_col[r] = -1;
}

void row_to_list(slu_inv* inv, int t) {
  if (inv->rlist[t] == -2) {
    rlist_remove(inv, t);
    drop_candidate(inv, t);
  } else {
    rlist_remove(inv, t);
  }
  rlist_front(inv, t, inv->urow.cnt[t]);
  inv->rowmax[t] = -1.0;
}

// ---- line helpers ----

// Removes entry `k` of row t's line (the last entry takes its place).
inline void row_remove_at(slu_inv* inv, int t, int k) {
  slu_linefile& f = inv->urow;
  int b = f.beg[t];
  int last = b + --f.cnt[t];
  int slot = inv->dense_slot[t];
  if (slot >= 0) {
    int* map = inv->dense_map.data() + static_cast<size_t>(slot) * inv->m;
    map[f.ind[b + k]] = -1;
    if (last != b + k) map[f.ind[last]] = k;
  }
  f.ind[b + k] = f.ind[last];
  f.val[b + k] = f.val[last];
}

// Ends the offset map of row r (pivoted, or the factorization is over).
void drop_dense_row(slu_inv* inv, int r) {
  int slot = inv->dense_slot[r];
  if (slot < 0) return;
  int* map = inv->dense_map.data() + static_cast<size_t>(slot) * inv->m;
  std::fill(map, map + inv->m, -1);
  inv->dense_slot[r] = -1;
}

// Gives the longest active rows (far above the average length) offset maps.
void pick_dense_rows(slu_inv* inv) {
  const int m = inv->m;
  inv->ndense_rows = 0;
  long total = 0;
  int rows = 0;
  for (int r = 0; r < m; ++r)
    if (inv->rpos[r] == SLU_FREE) {
      total += inv->urow.cnt[r];
      ++rows;
    }
  if (rows == 0) return;
  const double threshold = std::max(64.0, 8.0 * static_cast<double>(total) / rows);
  for (int r = 0; r < m && inv->ndense_rows < SLU_DENSE_ROWS; ++r) {
    if (inv->rpos[r] != SLU_FREE || inv->urow.cnt[r] < threshold) continue;
    if (inv->dense_map.empty()) {
      try {
        inv->dense_map.assign(static_cast<size_t>(SLU_DENSE_ROWS) * m, -1);
      } catch (const std::bad_alloc&) {
        return;  // the maps only save time
      }
    }
    int slot = inv->ndense_rows++;
    inv->dense_slot[r] = slot;
    int* map = inv->dense_map.data() + static_cast<size_t>(slot) * m;
    const int* ind = inv->urow.ind.data() + inv->urow.beg[r];
    for (int e = 0, n = inv->urow.cnt[r]; e < n; ++e) map[ind[e]] = e;
  }
}

// Offset of column c in row t's line, -1 when absent.
inline int row_find(const slu_inv* inv, int t, int c) {
  const slu_linefile& f = inv->urow;
  const int* ind = f.ind.data() + f.beg[t];
  for (int k = 0, n = f.cnt[t]; k < n; ++k)
    if (ind[k] == c) return k;
  return -1;
}

inline int* cmap_of(slu_inv* inv, int c) {
  int slot = inv->dense_cslot[c];
  return slot < 0 ? nullptr : inv->dense_cmap.data() + static_cast<size_t>(slot) * inv->m;
}

// Moves row r from column c's active rows into its pivoted prefix.
bool col_retire_row(slu_inv* inv, int c, int r) {
  slu_linefile& f = inv->ucol;
  int* ind = f.ind.data() + f.beg[c];
  int first = f.cnt[c] - inv->ucol_act[c];
  if (int* map = cmap_of(inv, c)) {
    int k = map[r];
    if (k < first || k >= f.cnt[c] || ind[k] != r) return false;
    ind[k] = ind[first];
    map[ind[k]] = k;
    ind[first] = r;
    map[r] = first;
    inv->ucol_act[c] -= 1;
    return true;
  }
  // Rows joined the active tail in load or fill order; recent ones are met
  // first from the back.
  for (int k = f.cnt[c] - 1; k >= first; --k) {
    if (ind[k] == r) {
      ind[k] = ind[first];
      ind[first] = r;
      inv->ucol_act[c] -= 1;
      return true;
    }
  }
  return false;
}

// Removes row r from column c's active rows entirely.
bool col_drop_row(slu_inv* inv, int c, int r) {
  slu_linefile& f = inv->ucol;
  int* ind = f.ind.data() + f.beg[c];
  int first = f.cnt[c] - inv->ucol_act[c];
  int* map = cmap_of(inv, c);
  int k = -1;
  if (map) {
    k = map[r];
    if (k < first || k >= f.cnt[c] || ind[k] != r) return false;
  } else {
    for (int q = first; q < f.cnt[c]; ++q)
      if (ind[q] == r) {
        k = q;
        break;
      }
    if (k < 0) return false;
  }
  int last = f.cnt[c] - 1;
  ind[k] = ind[last];
  if (map) {
    map[ind[k]] = k;
    map[r] = -1;
  }
  f.cnt[c] -= 1;
  inv->ucol_act[c] -= 1;
  return true;
}

// Appends row r to column c's active rows.
bool col_append_row(slu_inv* inv, int c, int r) {
  slu_linefile& f = inv->ucol;
  if (f.cnt[c] >= f.space[c]) {
    slu_resize_uu(inv, c, f.cnt[c] + 1);
    if (inv->stat == SLU_NO_MEMORY) return false;
  }
  if (int* map = cmap_of(inv, c)) map[r] = f.cnt[c];
  f.ind[f.beg[c] + f.cnt[c]] = r;
  f.cnt[c] += 1;
  inv->ucol_act[c] += 1;
  return true;
}

// Ends the offset map of column c.
void drop_dense_col(slu_inv* inv, int c) {
  int* map = cmap_of(inv, c);
  if (!map) return;
  std::fill(map, map + inv->m, -1);
  inv->dense_cslot[c] = -1;
}

// Gives the longest active columns (far above the average count) offset maps.
void pick_dense_cols(slu_inv* inv) {
  const int m = inv->m;
  inv->ndense_cols = 0;
  long total = 0;
  int cols = 0;
  for (int c = 0; c < m; ++c)
    if (inv->cpos[c] == SLU_FREE) {
      total += inv->ucol_act[c];
      ++cols;
    }
  if (cols == 0) return;
  const double threshold = std::max(64.0, 8.0 * static_cast<double>(total) / cols);
  for (int c = 0; c < m && inv->ndense_cols < SLU_DENSE_ROWS; ++c) {
    if (inv->cpos[c] != SLU_FREE || inv->ucol_act[c] < threshold) continue;
    if (inv->dense_cmap.empty()) {
      try {
        inv->dense_cmap.assign(static_cast<size_t>(SLU_DENSE_ROWS) * m, -1);
      } catch (const std::bad_alloc&) {
        return;  // the maps only save time
      }
    }
    int slot = inv->ndense_cols++;
    inv->dense_cslot[c] = slot;
    int* map = inv->dense_cmap.data() + static_cast<size_t>(slot) * m;
    const int* ind = inv->ucol.ind.data() + inv->ucol.beg[c];
    for (int e = 0, n = inv->ucol.cnt[c]; e < n; ++e) map[ind[e]] = e;
  }
}

void set_pivot(slu_inv* inv, int r, int c, double v) {
  if (inv->dense_slot[r] >= 0) drop_dense_row(inv, r);
  if (inv->dense_cslot[c] >= 0) drop_dense_col(inv, c);
  int k = inv->rank++;
  inv->prow[k] = r;
  inv->pcol[k] = c;
  inv->rpos[r] = k;
  inv->cpos[c] = k;
  inv->diag[r] = 1.0 / v;
  double a = std::fabs(v);
  inv->dmax = std::max(inv->dmax, a);
  inv->dmin = std::min(inv->dmin, a);
}

double row_max(slu_inv* inv, int r) {
  if (inv->rowmax[r] < 0.0) {
    const slu_linefile& f = inv->urow;
    const double* val = f.val.data() + f.beg[r];
    double mx = 0.0;
    for (int k = 0, n = f.cnt[r]; k < n; ++k) mx = std::max(mx, std::fabs(val[k]));
    inv->rowmax[r] = mx;
  }
  return inv->rowmax[r];
}

struct Phase {
  slu_inv* inv;
  int row;
  Phase(slu_inv* i, int k) : inv(i), row(k) {
    if (inv->profile > 0 && inv->object) slu_tic(inv->object, row);
  }
  ~Phase() {
    if (inv->profile > 0 && inv->object) slu_toc(inv->object, row);
  }
};

// ---- column singletons of the load phase ----
void remove_singleton_cols(slu_inv* inv) {
  Phase timer(inv, SLU_PROF_REM_SINGLETON_COLS);
  for (int p = 0; p < inv->rank; ++p) {
    int r = inv->prow[p];
    int nr = inv->urow.cnt[r];
    for (int e = 0; e < nr; ++e) {
      int c = inv->urow.ind[inv->urow.beg[r] + e];
      if (inv->cpos[c] != SLU_FREE) continue;
      int before = inv->ucol_act[c];
      if (!col_retire_row(inv, c, r)) continue;
      if (before == 2) {
        slu_linefile& f = inv->ucol;
        int s = f.ind[f.beg[c] + f.cnt[c] - 1];
        f.cnt[c] -= 1;
        inv->ucol_act[c] = 0;
        if (inv->rpos[s] == SLU_FREE) {
          int k = row_find(inv, s, c);
          if (k < 0) {
            inv->stat = SLU_SINGULAR;
            inv->rpos[s] = SLU_EMPTY;
            continue;
          }
          double v = inv->urow.val[inv->urow.beg[s] + k];
          row_remove_at(inv, s, k);
          set_pivot(inv, s, c, v);
        } else {
          inv->stat = SLU_SINGULAR;
          inv->cpos[c] = SLU_DEPENDENT;
        }
      } else if (before <= 1) {
        inv->stat = SLU_SINGULAR;
        inv->cpos[c] = SLU_EMPTY;
      }
    }
  }
}

// Opens an L column for the other active rows of column c (pivot row w, pivot
// value V): each loses its entry in c and receives the multiplier. Rows are
// passed to `after` once their entry is gone.
template <typename After>
void eliminate_column_rows(slu_inv* inv, int w, int c, double V, After after) {
  int nact = inv->ucol_act[c];
  int start = 0, written = 0;
  bool opened = false;
  if (nact > 1) {
    slu_resize_ll(inv, nact - 1, w, &start);
    if (inv->stat == SLU_NO_MEMORY) return;
    opened = true;
  }
  slu_linefile& f = inv->ucol;
  int first = f.cnt[c] - nact;
  for (int k = first; k < f.cnt[c]; ++k) {
    int u = f.ind[f.beg[c] + k];
    if (u == w) continue;
    int off = row_find(inv, u, c);
    if (off < 0) {
      inv->stat = SLU_SINGULAR;
      inv->rpos[u] = SLU_EMPTY;
      continue;
    }
    double a = inv->urow.val[inv->urow.beg[u] + off];
    row_remove_at(inv, u, off);
    inv->l_ind[start + written] = u;
    inv->l_val[start + written] = a / V;
    ++written;
    after(u);
  }
  f.cnt[c] -= nact;
  inv->ucol_act[c] = 0;
  if (opened) {
    if (written == 0) {
      inv->top -= 1;
      inv->l_used = start;
    } else {
      slu_close_ll(inv, start, written);
    }
  }
}

// ---- row singletons of the load phase ----
void remove_singleton_rows(slu_inv* inv) {
  Phase timer(inv, SLU_PROF_REM_SINGLETON_ROWS);
  const int m = inv->m;
  int* queue = inv->queue.data();
  int qend = inv->rank;
  for (int r = 0; r < m; ++r)
    if (inv->rpos[r] == SLU_FREE && inv->urow.cnt[r] == 1) queue[qend++] = r;
  int p = inv->rank;
  while (p < qend) {
    int o = queue[p];
    if (inv->rpos[o] != SLU_FREE || inv->urow.cnt[o] != 1) {
      queue[p] = queue[--qend];
      continue;
    }
    int c = inv->urow.ind[inv->urow.beg[o]];
    double V = inv->urow.val[inv->urow.beg[o]];
    inv->urow.cnt[o] = 0;
    if (inv->cpos[c] != SLU_FREE) {
      queue[p] = queue[--qend];
      continue;
    }
    set_pivot(inv, o, c, V);
    eliminate_column_rows(inv, o, c, V, [&](int u) {
      if (inv->urow.cnt[u] == 1) {
        queue[qend++] = u;
      } else if (inv->urow.cnt[u] == 0) {
        inv->rpos[u] = SLU_SET_ASIDE;
        inv->stat = SLU_SINGULAR;
      }
    });
    if (inv->stat == SLU_NO_MEMORY) return;
    p = inv->rank;
  }
}

// One kernel step: eliminates the pivot column c from row t. Row t is read
// once: the positions of its entry in c and of its entries in marked columns
// (the pivot row's columns) are recorded, then updated, and the entries to
// remove are removed from the highest position down so that the swaps with
// the last entry never disturb a position still to visit.
void slu_update_row(slu_inv* inv, int t, int w, int c, double V, int lslot) {
  Phase timer(inv, SLU_PROF_UPDATE_ROW);
  slu_linefile& R = inv->urow;
  int* mark = inv->queue.data();
  const double* work = inv->work.data();
  int* rec = inv->heap.data();
  int nrec = 0;
  int at_c = -1;
  const int slot = inv->dense_slot[t];
  if (slot >= 0) {
    const int* map = inv->dense_map.data() + static_cast<size_t>(slot) * inv->m;
    at_c = map[c];
    const int* wind = R.ind.data() + R.beg[w];
    for (int e = 0, n = R.cnt[w]; e < n; ++e) {
      int pos = map[wind[e]];
      if (pos >= 0) rec[nrec++] = pos;
    }
    std::sort(rec, rec + nrec);
  } else {
    const int b = R.beg[t];
    const int* ind = R.ind.data() + b;
    for (int i = 0, n = R.cnt[t]; i < n; ++i) {
      int k = ind[i];
      if (k == c) {
        at_c = i;
      } else if (mark[k] == 1) {
        rec[nrec++] = i;
      }
    }
  }
  if (at_c < 0) {
    inv->stat = SLU_ERROR;
    return;
  }
  const int b = R.beg[t];
  int* ind = R.ind.data() + b;
  double* val = R.val.data() + b;
  const double l = val[at_c] / V;
  inv->l_ind[lslot] = t;
  inv->l_val[lslot] = l;
  const double eps = inv->eps_nonz;
  for (int j = 0; j < nrec; ++j) {
    int i = rec[j];
    int k = ind[i];
    val[i] -= work[k] * l;
    mark[k] = 2;
  }
  const int consumed = nrec;
  {
    int j = nrec - 1;
    bool c_done = false;
    while (j >= 0 || !c_done) {
      int pos;
      if (!c_done && (j < 0 || at_c > rec[j])) {
        pos = at_c;
        c_done = true;
        row_remove_at(inv, t, pos);
        continue;
      }
      pos = rec[j--];
      if (std::fabs(val[pos]) <= eps) {
        col_drop_row(inv, ind[pos], t);
        row_remove_at(inv, t, pos);
      }
    }
  }
  const int wlen = R.cnt[w];
  const int needed = R.cnt[t] + (wlen - consumed);
  if (R.space[t] < needed) {
    slu_resize_ut(inv, t, needed);
    if (inv->stat == SLU_NO_MEMORY) return;
  }
  for (int e = 0; e < wlen; ++e) {
    int k = R.ind[R.beg[w] + e];
    if (mark[k] == 1) {
      double fill = work[k] * l;
      if (std::fabs(fill) > eps) {
        int pos = R.beg[t] + R.cnt[t];
        R.ind[pos] = k;
        R.val[pos] = -fill;
        if (slot >= 0) inv->dense_map[static_cast<size_t>(slot) * inv->m + k] = R.cnt[t];
        R.cnt[t] += 1;
        if (!col_append_row(inv, k, t)) return;
      }
    } else {
      mark[k] = 1;
    }
  }
  row_to_list(inv, t);
}

// Eliminates with pivot (w, entry at offset off, column c).
void eliminate(slu_inv* inv, int w, int off, int c) {
  Phase timer(inv, SLU_PROF_DO_KERN_ROW);
  slu_linefile& R = inv->urow;
  if (off < 0 || off >= R.cnt[w] || R.ind[R.beg[w] + off] != c) {
    off = row_find(inv, w, c);
    if (off < 0) {
      inv->stat = SLU_ERROR;
      return;
    }
  }
  const double V = R.val[R.beg[w] + off];
  row_remove_at(inv, w, off);
  rlist_remove(inv, w);
  inv->cand_col[w] = -1;
  clist_remove(inv, c);
  inv->col_taken[c] = 0;
  set_pivot(inv, w, c, V);
  int* mark = inv->queue.data();
  double* work = inv->work.data();
  const int wlen = R.cnt[w];
  for (int e = 0; e < wlen; ++e) {
    int k = R.ind[R.beg[w] + e];
    work[k] = R.val[R.beg[w] + e];
    mark[k] = 1;
    clist_remove(inv, k);
    if (!col_retire_row(inv, k, w)) {
      inv->stat = SLU_ERROR;
    }
  }
  if (inv->stat == SLU_ERROR) {
    for (int e = 0; e < wlen; ++e) {
      int k = R.ind[R.beg[w] + e];
      mark[k] = 0;
      work[k] = 0.0;
    }
    return;
  }
  int nact = inv->ucol_act[c];
  int start = 0, written = 0;
  bool opened = false;
  if (nact > 1) {
    slu_resize_ll(inv, nact - 1, w, &start);
    if (inv->stat == SLU_NO_MEMORY) return;
    opened = true;
  }
  bool found_w = false;
  {
    slu_linefile& C = inv->ucol;
    int first = C.cnt[c] - nact;
    for (int k = first; k < first + nact; ++k) {
      int t = C.ind[C.beg[c] + k];
      if (t == w) {
        found_w = true;
        continue;
      }
      slu_update_row(inv, t, w, c, V, start + written);
      ++written;
      if (inv->stat == SLU_NO_MEMORY || inv->stat == SLU_ERROR) break;
    }
    C.cnt[c] -= nact;
    inv->ucol_act[c] = 0;
  }
  if (opened) slu_close_ll(inv, start, written);
  if (!found_w && inv->stat != SLU_NO_MEMORY) inv->stat = SLU_ERROR;
  for (int e = 0; e < wlen; ++e) {
    int k = R.ind[R.beg[w] + e];
    mark[k] = 0;
    work[k] = 0.0;
    if (inv->cpos[k] == SLU_FREE) {
      clist_remove(inv, k);
      clist_back(inv, k, inv->ucol_act[k]);
    }
  }
}

// Pivot search at row count k: the newest row with k entries.
bool slu_pickz_pivotsbyrows(slu_inv* inv, int k, int* row, int* col, int* count, int* offset) {
  const int m = inv->m;
  int r = inv->rnext[m + k];
  if (r == m + k || r >= m) return false;
  if (inv->rpos[r] != SLU_FREE) return false;
  double thr = row_max(inv, r) * inv->eps_piv;
  const slu_linefile& R = inv->urow;
  int best = INT_MAX;
  for (int e = R.cnt[r] - 1; e >= 0; --e) {
    int c = R.ind[R.beg[r] + e];
    double a = std::fabs(R.val[R.beg[r] + e]);
    if (a >= thr && inv->cpos[c] == SLU_FREE && !inv->col_taken[c] && inv->ucol_act[c] < best) {
      best = inv->ucol_act[c];
      *row = r;
      *col = c;
      *count = best;
      *offset = e;
      if (best <= k) break;
    }
  }
  return best != INT_MAX;
}

// Pivot search at column count k: the newest column with k active rows.
bool slu_pickz_pivotsbycols(slu_inv* inv, int k, int* row, int* col, int* count, int* offset) {
  const int m = inv->m;
  int c = inv->cprev[m + k];
  if (c == m + k || c >= m) return false;
  if (inv->cpos[c] != SLU_FREE || inv->col_taken[c]) return false;
  const slu_linefile& C = inv->ucol;
  int best = INT_MAX;
  int first = C.cnt[c] - inv->ucol_act[c];
  for (int e = C.cnt[c] - 1; e >= first; --e) {
    int r = C.ind[C.beg[c] + e];
    if (inv->rpos[r] != SLU_FREE || inv->rlist[r] == -2) continue;
    int n = inv->urow.cnt[r];
    if (n >= best) continue;
    int off = row_find(inv, r, c);
    if (off < 0) continue;
    double a = std::fabs(inv->urow.val[inv->urow.beg[r] + off]);
    if (a >= row_max(inv, r) * inv->eps_piv) {
      best = n;
      *row = r;
      *col = c;
      *count = n;
      *offset = off;
      if (best <= k + 1) break;
    }
  }
  return best != INT_MAX;
}

void kernel_row_singletons(slu_inv* inv) {
  Phase timer(inv, SLU_PROF_PIV_SINGLETON_ROWS);
  const int m = inv->m;
  const int h = m + 1;
  while (inv->rprev[h] != h) {
    int w = inv->rprev[h];
    rlist_remove(inv, w);
    slu_linefile& R = inv->urow;
    int c = R.ind[R.beg[w]];
    double V = R.val[R.beg[w]];
    R.cnt[w] = 0;
    if (inv->cpos[c] != SLU_FREE) {
      inv->stat = SLU_SINGULAR;
      rlist_front(inv, w, 0);
      continue;
    }
    clist_remove(inv, c);
    set_pivot(inv, w, c, V);
    eliminate_column_rows(inv, w, c, V, [&](int u) { row_to_list(inv, u); });
    if (inv->stat == SLU_NO_MEMORY) return;
  }
}

void kernel_col_singletons(slu_inv* inv) {
  Phase timer(inv, SLU_PROF_PIV_SINGLETON_COLS);
  const int m = inv->m;
  const int h = m + 1;
  while (inv->cnext[h] != h) {
    int c = inv->cnext[h];
    clist_remove(inv, c);
    slu_linefile& C = inv->ucol;
    int s = C.ind[C.beg[c] + C.cnt[c] - 1];
    C.cnt[c] -= 1;
    inv->ucol_act[c] = 0;
    rlist_remove(inv, s);
    int off = row_find(inv, s, c);
    if (off < 0) {
      inv->stat = SLU_SINGULAR;
      continue;
    }
    double V = inv->urow.val[inv->urow.beg[s] + off];
    row_remove_at(inv, s, off);
    set_pivot(inv, s, c, V);
    slu_linefile& R = inv->urow;
    for (int e = 0; e < R.cnt[s]; ++e) {
      int k = R.ind[R.beg[s] + e];
      if (inv->cpos[k] != SLU_FREE) continue;
      col_retire_row(inv, k, s);
      clist_remove(inv, k);
      clist_back(inv, k, inv->ucol_act[k]);
    }
  }
}

void kernel(slu_inv* inv) {
  Phase timer(inv, SLU_PROF_DO_KERN);
  const int m = inv->m;
  for (int c = 0; c <= m; ++c) {
    inv->rnext[m + c] = inv->rprev[m + c] = m + c;
    inv->cnext[m + c] = inv->cprev[m + c] = m + c;
  }
  inv->rnext[2 * m + 1] = inv->rprev[2 * m + 1] = 2 * m + 1;
  for (int r = 0; r < m; ++r) {
    inv->rlist[r] = -1;
    inv->cand_col[r] = -1;
    if (inv->rpos[r] >= 0) continue;
    if (inv->rpos[r] == SLU_FREE && inv->urow.cnt[r] >= 1) {
      rlist_front(inv, r, inv->urow.cnt[r]);
      inv->rowmax[r] = -1.0;
    } else {
      inv->rpos[r] = SLU_SET_ASIDE;
      inv->stat = SLU_SINGULAR;
      inv->nset_r += 1;
    }
  }
  for (int c = 0; c < m; ++c) {
    inv->clist[c] = -1;
    inv->col_taken[c] = 0;
    inv->queue[c] = 0;
    if (inv->cpos[c] >= 0) continue;
    if (inv->cpos[c] == SLU_FREE && inv->ucol_act[c] >= 1) {
      clist_back(inv, c, inv->ucol_act[c]);
    } else {
      inv->cpos[c] = SLU_SET_ASIDE;
      inv->stat = SLU_SINGULAR;
      inv->nset_c += 1;
    }
  }
  pick_dense_rows(inv);
  pick_dense_cols(inv);
  const int cand = 2 * m + 1;
  while (inv->rank < m) {
    if (inv->rnext[m + 1] != m + 1) {
      kernel_row_singletons(inv);
    } else if (inv->cnext[m + 1] != m + 1) {
      kernel_col_singletons(inv);
    } else {
      slu_pickz_pivots(inv);
      if (inv->rnext[cand] == cand) {
        inv->stat = SLU_SINGULAR;
        break;
      }
      while (inv->rnext[cand] != cand) {
        int w = inv->rnext[cand];
        rlist_remove(inv, w);
        eliminate(inv, w, inv->cand_off[w], inv->cand_col[w]);
        if (inv->stat == SLU_NO_MEMORY || inv->stat == SLU_ERROR) break;
      }
      // Candidates left after a failure keep their columns out of the lists;
      // nothing uses them any more.
    }
    if (inv->stat == SLU_NO_MEMORY || inv->stat == SLU_ERROR) return;
  }
}

}  // namespace

void slu_pickz_pivots(slu_inv* inv) {
  Phase timer(inv, SLU_PROF_PICKZ_PIVOTS);
  const int m = inv->m;
  int left = m - inv->rank;
  int limit = std::min(inv->num_candits, left - 1);
  if (limit < 1) limit = 1;
  int found = 0;
  int k = 2;
  const int cand = 2 * m + 1;
  while (k <= left) {
    int r = -1, c = -1, n = -1, off = -1;
    bool ok = slu_pickz_pivotsbyrows(inv, k, &r, &c, &n, &off);
    if (!ok) ok = slu_pickz_pivotsbycols(inv, k, &r, &c, &n, &off);
    if (!ok) {
      ++k;
      continue;
    }
    clist_remove(inv, c);
    inv->col_taken[c] = 1;
    std::int64_t cost = static_cast<std::int64_t>(k - 1) * (n - 1);
    rlist_remove(inv, r);
    inv->cand_off[r] = off;
    inv->cand_col[r] = c;
    inv->cand_cost[r] = cost;
    int before = inv->rnext[cand];
    while (before != cand && inv->cand_cost[before] < cost) before = inv->rnext[before];
    int p = inv->rprev[before];
    inv->rnext[p] = r;
    inv->rprev[r] = p;
    inv->rnext[r] = before;
    inv->rprev[before] = r;
    inv->rlist[r] = -2;
    if (++found >= limit) break;
  }
}

int slu_refactor(slu_inv* inv) {
  const int m = inv->m;
  slu* object = inv->object;
  inv->profile = object ? object->profile : 0;
  std::int64_t total = 0;
  {
    Phase timer(inv, SLU_PROF_INIT_FACTOR);
    inv->dmax = 0.0;
    inv->dmin = 1e30;
    inv->stat = SLU_OK;
    inv->rank = 0;
    inv->nsing_c = inv->nsing_r = inv->nset_c = inv->nset_r = 0;
    inv->eta_beg[0] = 0;
    inv->mark = inv->top = 0;
    inv->l_used = 0;
    for (int i = 0; i < m; ++i) {
      inv->rpos[i] = inv->cpos[i] = inv->prow[i] = inv->pcol[i] = SLU_FREE;
      inv->urow.cnt[i] = 0;
    }
    inv->urow.beg[0] = 0;
  }
  {
    Phase timer(inv, SLU_PROF_CALC_UT_SIZE);
    for (int j = 0; j < m; ++j) {
      int* ind = nullptr;
      double* val = nullptr;
      int len = inv->getcol(inv->owner, inv->head[j], &ind, &val);
      if (len <= 0) {
        inv->stat = SLU_SINGULAR;
        continue;
      }
      if (len == 1) continue;
      for (int k = 0; k < len; ++k) inv->urow.cnt[ind[k]] += 1;
      total += len;
    }
  }
  slu_resize_lu(inv, total);
  if (inv->stat == SLU_NO_MEMORY) return SLU_NO_MEMORY;
  {
    Phase timer(inv, SLU_PROF_INIT_DUFF);
    slu_linefile& R = inv->urow;
    int sum = 0;
    for (int i = 0; i < m; ++i) {
      R.beg[i] = sum;
      R.space[i] = R.cnt[i];
      sum += R.cnt[i];
      R.cnt[i] = 0;
    }
    R.beg[m] = 0;
    R.used = sum;
    slu_linefile_index_order(R, m);
    slu_linefile_index_order(inv->ucol, m);
    inv->amax = 0.0;
    inv->rank = 0;
  }
  {
    Phase timer(inv, SLU_PROF_INIT_UT);
    slu_linefile& R = inv->urow;
    slu_linefile& C = inv->ucol;
    int pos = 0;
    for (int j = 0; j < m; ++j) {
      int* ind = nullptr;
      double* val = nullptr;
      int len = inv->getcol(inv->owner, inv->head[j], &ind, &val);
      C.beg[j] = pos;
      if (len == 1 && val[0] != 0.0) {
        C.space[j] = C.cnt[j] = inv->ucol_act[j] = 0;
        int r = ind[0];
        if (inv->rpos[r] == SLU_FREE) {
          inv->amax = std::max(inv->amax, std::fabs(val[0]));
          inv->queue[inv->rank] = j;
          set_pivot(inv, r, j, val[0]);
        } else {
          inv->stat = SLU_SINGULAR;
          inv->cpos[j] = SLU_DEPENDENT;
        }
      } else if (len <= 1) {
        C.space[j] = C.cnt[j] = inv->ucol_act[j] = 0;
        inv->stat = SLU_SINGULAR;
        inv->cpos[j] = SLU_EMPTY;
      } else {
        for (int k = 0; k < len; ++k) {
          int r = ind[k];
          C.ind[pos + k] = r;
          int at = R.beg[r] + R.cnt[r]++;
          R.ind[at] = j;
          R.val[at] = val[k];
          inv->amax = std::max(inv->amax, std::fabs(val[k]));
        }
        pos += len;
        C.space[j] = C.cnt[j] = inv->ucol_act[j] = len;
      }
    }
    C.beg[m] = 0;
    C.used = pos;
  }
  remove_singleton_cols(inv);
  remove_singleton_rows(inv);
  if (inv->stat == SLU_NO_MEMORY) return SLU_NO_MEMORY;
  if (inv->rank < m) {
    kernel(inv);
    if (inv->ndense_rows > 0) {
      for (int r = 0; r < m; ++r)
        if (inv->dense_slot[r] >= 0) drop_dense_row(inv, r);
      inv->ndense_rows = 0;
    }
    if (inv->ndense_cols > 0) {
      for (int c = 0; c < m; ++c)
        if (inv->dense_cslot[c] >= 0) drop_dense_col(inv, c);
      inv->ndense_cols = 0;
    }
    if (inv->stat == SLU_NO_MEMORY || inv->stat == SLU_ERROR) return inv->stat;
  }
  inv->nsing_r = inv->nsing_c = 0;
  for (int i = 0; i < m; ++i)
    if (inv->rpos[i] < 0) inv->sing_row[inv->nsing_r++] = i;
  for (int j = 0; j < m; ++j)
    if (inv->cpos[j] < 0) inv->sing_col[inv->nsing_c++] = j;
  if (inv->nsing_r == 0 && inv->nsing_c == 0) {
    inv->stat = SLU_OK;
  } else {
    inv->stat = SLU_SINGULAR;
    return SLU_SINGULAR;
  }
  {
    Phase timer(inv, SLU_PROF_BUILD_LT);
    inv->mark = inv->top;
    const int nl = inv->eta_beg[inv->mark];
    if (slu_resize_lt(inv, nl) != 0) return SLU_NO_MEMORY;
    for (int i = 0; i < m; ++i) {
      inv->lpos[i] = inv->rpos[i];
      inv->lperm[i] = inv->prow[i];
      inv->lrow_beg[i] = 0;
    }
    inv->lrow_beg[m] = 0;
    for (int k = 0; k < nl; ++k) inv->lrow_beg[inv->l_ind[k]] += 1;
    int sum = 0;
    for (int i = 0; i < m; ++i) {
      int c = inv->lrow_beg[i];
      inv->lrow_beg[i] = sum;
      sum += c;
    }
    inv->lrow_beg[m] = sum;
    // Fill with a moving cursor per row, then restore the starts.
    int placed = 0;
    for (int j = 0; j < inv->mark; ++j) {
      int piv = inv->eta_piv[j];
      for (int k = inv->eta_beg[j]; k < inv->eta_beg[j + 1]; ++k) {
        int r = inv->l_ind[k];
        int at = inv->lrow_beg[r]++;
        inv->lrow_ind[at] = piv;
        inv->lrow_val[at] = inv->l_val[k];
        ++placed;
      }
    }
    for (int i = m; i > 0; --i) inv->lrow_beg[i] = inv->lrow_beg[i - 1];
    inv->lrow_beg[0] = 0;
    if (placed != nl || inv->lrow_beg[m] != nl) {
      inv->stat = SLU_ERROR;
      return SLU_ERROR;
    }
    inv->lnonz = nl;
  }
  {
    Phase timer(inv, SLU_PROF_BUILD_UU);
    slu_resize_uv(inv);
    if (inv->stat == SLU_NO_MEMORY) return SLU_NO_MEMORY;
    slu_linefile& R = inv->urow;
    slu_linefile& C = inv->ucol;
    double umax = 0.0;
    int count = 0;
    for (int i = m - 1; i >= 0; --i) {
      for (int e = 0; e < R.cnt[i]; ++e) {
        int k = R.ind[R.beg[i] + e];
        double u = R.val[R.beg[i] + e];
        if (C.cnt[k] >= C.space[k]) {
          slu_ft_resize_uu(inv, k, C.cnt[k] + 1);
          if (inv->stat == SLU_NO_MEMORY) return SLU_NO_MEMORY;
        }
        int at = C.beg[k] + C.cnt[k]++;
        C.ind[at] = i;
        C.val[at] = u;
        umax = std::max(umax, std::fabs(u));
        ++count;
      }
    }
    inv->umax = umax;
    inv->unonz = m + count;
  }
  return inv->stat;
}

namespace {

double coarse_next(double t) {
  if (t < 0.01) return 0.01;
  if (t < 0.1) return 0.1;
  if (t < 0.25) return 0.25;
  if (t < 0.35) return 0.35;
  if (t < 0.5) return 0.5;
  if (t < 0.7) return 0.7;
  return 0.85;
}

double fine_next(double t) {
  if (t < 0.1) return 10.0 * t;
  if (t < 0.9) return (t + 1.0) / 2.0;
  if (t < 0.999) return 0.99999;
  return t;
}

}  // namespace

int slu_do_factor(slu* object, const int* head) {
  if (!object) return SLU_NOT_FACTORED;
  slu_inv* inv = object->inv;
  if (!inv) {
    try {
      inv = std::make_unique<slu_inv>().release();  // released by slu_dealloc_inv
    } catch (const std::bad_alloc&) {
      return SLU_NO_MEMORY;
    }
    inv->object = object;
    inv->m = object->m;
    inv->mark = inv->top = 0;
    inv->stat = SLU_NOT_FACTORED;
    inv->owner = object->owner;
    inv->getcol = object->getcol;
    inv->amax = inv->umax = 1.0;
    inv->dmax = 0.0;
    inv->dmin = 1e30;
    inv->urow.cap = 500;
    inv->ucol.cap = 500;
    inv->l_cap = 500;
    inv->eta_cap = object->m + std::max(object->max_updates, 0);
    inv->urow.grow = 5;
    inv->ucol.grow = 5;
    inv->l_grow = 1;
    if (slu_alloc_inv(inv) != 0) {
      slu_dealloc_inv(&inv);
      return SLU_NO_MEMORY;
    }
    object->inv = inv;
  } else if (inv->m <= 0) {
    inv->stat = SLU_NOT_FACTORED;
    return SLU_NOT_FACTORED;
  }
  inv->owner = object->owner;
  inv->getcol = object->getcol;
  const int m = inv->m;
  for (int j = 0; j < m; ++j) inv->head[j] = head[j];
  inv->npnonz = object->npnonz;
  inv->nupdates = object->nupdates;
  inv->cur_iter = object->cur_iter;
  inv->cur_lp_count = object->cur_lp_count;
  inv->num_candits = object->num_candits;
  inv->print_level = object->print_level;
  inv->mem_exp = object->mem_exp;
  inv->eps_nonz = object->eps_nonz;
  inv->eps_diag = object->eps_diag;
  inv->eps_piv = object->eps_pivrel;
  inv->eps_pivabs = object->eps_pivabs;
  inv->spvtol_update = object->spvtol_update;
  inv->spvtol_ftran = object->spvtol_ftran;
  inv->spvtol_btran = object->spvtol_btran;
  inv->update_type = object->update_type;
  object->min_rcond = object->ini_rcond;
  const double rcond_prev = slu_get_rcond(object);
  inv->mark = inv->top = 0;
  const bool logging = object->logback && object->print_level > 0;
  if (logging)
    slu_log(object, "\nLI: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e",
            object->cur_iter, object->min_rcond, rcond_prev, object->eps_pivcur,
            object->eps_pivrel);
  if ((object->mode & 4) && rcond_prev > 2.0 * object->min_rcond) {
    double t = object->eps_pivrel;
    while (t < object->eps_pivcur) {
      double next = fine_next(t);
      if (next == t) break;
      t = next;
    }
    object->eps_pivcur = t;
    object->min_rcond = 2.0 * object->ini_rcond;
  }
  if (logging)
    slu_log(object,
            "\nL0: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, tot:%d, "
            "ok:%d, stab:%d",
            object->cur_iter, object->min_rcond, rcond_prev, object->eps_pivcur,
            object->eps_pivrel, object->ntot, object->nok, object->nstab);
  object->nloop = 0;
  int status = 0;
  double rcond = 0.0;
  for (;;) {
    status = 0;
    inv->eps_piv = object->eps_pivcur;
    status = slu_refactor(inv);
    inv->stat = status;
    rcond = slu_get_rcond(object);
    double c1 = slu_get_condest1(object);
    double c4 = slu_get_condest4(object);
    object->ntot += 1;
    object->nloop += 1;
    if (status == SLU_NO_MEMORY) return SLU_NO_MEMORY;
    if (status == SLU_OK) object->nok += 1;
    if (logging)
      slu_log(object,
              "\nL%d: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, "
              "umax:%e, rank:%d, stat:%d, cond{4,1}=%g,%e",
              object->nloop, object->cur_iter, object->min_rcond, rcond, object->eps_pivcur,
              object->eps_pivrel, inv->umax, inv->rank, status, c4, c1);
    if (inv->nset_r > 0 || inv->nset_c > 0 || inv->nsing_r > 0 || inv->nsing_c > 0) break;
    if (rcond >= object->min_rcond) {
      object->nstab += 1;
      if (logging)
        slu_log(object,
                "\nL%d: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, "
                "umax:%e, stat:%d (OK)",
                object->nloop, object->cur_iter, object->min_rcond, rcond, object->eps_pivcur,
                object->eps_pivrel, inv->umax, status);
      break;
    }
    double t = (object->mode & 4) ? fine_next(object->eps_pivcur) : coarse_next(object->eps_pivcur);
    double previous = object->eps_pivcur;
    object->eps_pivcur = t;
    if (t == previous) break;
    object->eps_pivrel = t;
    if ((object->mode & 4) && object->min_rcond > object->ini_rcond) object->min_rcond /= 2.0;
    if (logging) {
      slu_log(object,
              "\nL%d: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, "
              "umax:%e, stat:%d (LOOP)",
              object->nloop, object->cur_iter, object->min_rcond, rcond, t, t, inv->umax, status);
      if (object->min_rcond < 1e-8) {
        slu_log(object, " WARNING: min_rcond too small");
        object->min_rcond = 1e-8;
      }
    }
  }
  if (logging)
    slu_log(object,
            "\nL%d: i:%06d, min_rcond:%e, rcond_est:%e, eps_pivcur:%e, eps_pivrel:%e, umax:%e, "
            "stat:%d (END)",
            object->nloop, object->cur_iter, object->min_rcond, rcond, object->eps_pivcur,
            object->eps_pivrel, inv->umax, status);
  if (status == SLU_OK) object->nupdates = 0;
  return status;
}

}  // namespace pm
