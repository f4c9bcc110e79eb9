// Basis update: replace the column at one basis position by the entering
// column, whose spike the FTRAN for update prepared, and restore triangular
// form by a symmetric permutation, a cycle permutation or a Forrest-Tomlin
// row eta (prepared by the BTRAN for update).
#include <cmath>
#include <cstdint>
#include <utility>

#include "lu/basiclu/lu_internal.h"

namespace pm {

namespace {

// Exchanges the places of lines a and b of the W file (contents and list
// positions), so that line a holds what line b held and vice versa.
void swap_lines(lu_int a, lu_int b, lu_int* begin, lu_int* end, lu_int* next, lu_int* prev) {
  if (a == b) return;
  std::swap(begin[a], begin[b]);
  std::swap(end[a], end[b]);
  const lu_int an = next[a], ap = prev[a], bn = next[b], bp = prev[b];
  if (an == b) {  // ap, a, b, bn
    next[ap] = b;
    prev[b] = ap;
    next[b] = a;
    prev[a] = b;
    next[a] = bn;
    prev[bn] = a;
  } else if (bn == a) {  // bp, b, a, an
    next[bp] = a;
    prev[a] = bp;
    next[a] = b;
    prev[b] = a;
    next[b] = an;
    prev[an] = b;
  } else {
    next[ap] = b;
    prev[b] = ap;
    next[b] = an;
    prev[an] = b;
    next[bp] = a;
    prev[a] = bp;
    next[a] = bn;
    prev[bn] = a;
  }
}

void note_pivot(lu_record* r, double piv) {
  const double a = std::fabs(piv);
  if (a < r->pivot_min) r->pivot_min = a;
  if (a > r->pivot_max) r->pivot_max = a;
}

// Position of `key` in W line j.
lu_int find_in_line(const lu_record* r, lu_int j, lu_int key) {
  lu_int pos = r->Wbegin[j];
  while (pos < r->Wend[j] && r->Windex[pos] != key) pos++;
  assert(pos < r->Wend[j]);
  return pos;
}

// Position of row `key` in the U column starting at `begin`.
lu_int find_in_column(const lu_record* r, lu_int begin, lu_int key) {
  lu_int pos = begin;
  while (r->Uindex[pos] >= 0 && r->Uindex[pos] != key) pos++;
  assert(r->Uindex[pos] == key);
  return pos;
}

// Tries the cycle permutation. On success the factors are exchanged, the
// reach list (columns in new pivot order) is in iwork1[top..m) and top is
// returned; -1 means the checks failed and nothing was changed.
lu_int try_cycle_permutation(lu_record* r, lu_int jpivot, lu_int ipivot) {
  const lu_int m = r->m;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Windex = r->Windex;
  double* Wvalue = r->Wvalue;
  lu_int* Uindex = r->Uindex;
  double* Uvalue = r->Uvalue;
  lu_int* Ubegin = r->Ubegin;
  lu_int* marked = r->marked;
  lu_int* queue = r->iwork1;
  lu_int* path = r->iwork1 + m;
  lu_int* xi = r->iwork1;
  lu_int* pstack = lu_int_scratch(r->dwork1);

  // Breadth-first search from jpivot for a line containing jpivot; parents
  // are stored complemented in marked.
  lu_int qtail = 0, found = -1;
  queue[qtail++] = jpivot;
  marked[jpivot] = ~jpivot;
  for (lu_int qhead = 0; qhead < qtail && found < 0; qhead++) {
    const lu_int j = queue[qhead];
    for (lu_int pos = Wbegin[j]; pos < Wend[j]; pos++) {
      const lu_int jj = Windex[pos];
      if (jj == jpivot) {
        found = j;
        break;
      }
      if (marked[jj] >= 0) {
        marked[jj] = ~j;
        queue[qtail++] = jj;
      }
    }
  }
  lu_int n = -1;
  if (found >= 0 && found != jpivot) {
    lu_int len = 0;
    for (lu_int j = found; j != jpivot; j = ~marked[j]) path[len++] = j;
    path[len++] = jpivot;
    for (lu_int a = 0, b = len - 1; a < b; a++, b--) std::swap(path[a], path[b]);
    n = len - 1;
  }
  for (lu_int q = 0; q < qtail; q++) marked[queue[q]] = 0;
  if (n < 1) return -1;

  // Checks.
  const lu_int M = ++r->marker;
  lu_int top = m;
  for (lu_int t = 0; t < n; t++) {
    const lu_int j = path[t], jn = path[t + 1];
    const lu_int where = find_in_line(r, j, jn);
    Windex[where] = j;
    top = lu_dfs(j, Wbegin, Wend, Windex, top, xi, pstack, marked, M);
    Windex[where] = jn;
    assert(xi[top] == j);
    xi[top] = jn;
    if (marked[jn] == M) return -1;
  }
  top = lu_dfs(path[n], Wbegin, Wend, Windex, top, xi, pstack, marked, M);
  assert(xi[top] == path[n]);
  xi[top] = jpivot;
  const lu_int row_n = r->pmap[path[n]];
  for (lu_int pos = Ubegin[ipivot]; Uindex[pos] >= 0; pos++) {
    const lu_int i = Uindex[pos];
    if (i == row_n) continue;
    if (marked[r->qmap[i]] == M) return -1;
  }

  // Exchange. With j_t = path[t], jn_t = path[t+1] (jn_n = jpivot) and the
  // old pivot rows R_t = pmap[j_t] (R_0 = ipivot), row R_t takes column jn_t
  // as its pivot: its entry there leaves both files and becomes the pivot;
  // the old pivots of R_1..R_n become ordinary entries of their columns (in
  // place of the removed entries), and the zero pivot of ipivot disappears.
  for (lu_int t = n; t >= 0; t--) {
    const lu_int j = path[t];
    const lu_int jn = t < n ? path[t + 1] : jpivot;
    const lu_int row = r->pmap[j];
    const lu_int wpos = find_in_line(r, j, jn);
    const double newpiv = Wvalue[wpos];
    if (t > 0) {
      Windex[wpos] = j;
      Wvalue[wpos] = r->col_pivot[j];
    } else {
      --Wend[j];
      Windex[wpos] = Windex[Wend[j]];
      Wvalue[wpos] = Wvalue[Wend[j]];
    }
    const lu_int upos = find_in_column(r, Ubegin[r->pmap[jn]], row);
    if (t < n) {
      Uindex[upos] = r->pmap[jn];
      Uvalue[upos] = r->col_pivot[jn];
    } else {
      lu_int last = upos;
      while (Uindex[last + 1] >= 0) last++;
      Uindex[upos] = Uindex[last];
      Uvalue[upos] = Uvalue[last];
      Uindex[last] = -1;
    }
    r->col_pivot[jn] = newpiv;
  }
  r->Unz--;

  // Maps: pmap[jn_t] = R_t.
  for (lu_int t = n; t >= 1; t--) r->pmap[path[t]] = r->pmap[path[t - 1]];
  r->pmap[jpivot] = row_n;
  for (lu_int t = 0; t <= n; t++) {
    const lu_int j = path[t];
    const lu_int row = r->pmap[j];
    r->qmap[row] = j;
    r->row_pivot[row] = r->col_pivot[j];
    note_pivot(r, r->col_pivot[j]);
  }

  // W lines follow their rows: line jn_t takes the old line j_t.
  for (lu_int t = n; t >= 1; t--)
    swap_lines(path[t], path[t - 1], Wbegin, Wend, r->Wflink, r->Wblink);

  // U columns follow their columns: the column of j_t moves from address
  // R_t to R_{t-1} (t >= 1), the column of jpivot from R_0 to R_n.
  for (lu_int t = 1; t <= n; t++) {
    const lu_int a = r->pmap[path[t]];                      // R_{t-1}
    const lu_int b = t < n ? r->pmap[path[t + 1]] : row_n;  // R_t
    std::swap(Ubegin[a], Ubegin[b]);
  }
  return top;
}

}  // namespace

lu_int lu_update(lu_record* r, double xtbl) {
  const lu_int m = r->m;
  lu_int* Lindex = r->Lindex;
  double* Lvalue = r->Lvalue;
  lu_int* Uindex = r->Uindex;
  double* Uvalue = r->Uvalue;
  lu_int* Ubegin = r->Ubegin;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Wflink = r->Wflink;
  lu_int* Windex = r->Windex;
  double* Wvalue = r->Wvalue;
  lu_int* marked = r->marked;
  const lu_int nforrest = r->nforrest;
  const lu_int eta_begin = r->Rbegin[nforrest];
  const lu_int eta_end = r->Rbegin[nforrest + 1];
  const double stretch = r->stretch;
  const lu_int pad = r->pad;
  double tic[2];
  lu_tic(tic);

  const lu_int jpivot = r->btran_row;
  const lu_int ipivot = r->pmap[jpivot];
  const double oldpiv = r->col_pivot[jpivot];
  assert(nforrest < m);

  // 1. Spike diagonal: park it after the other entries.
  const lu_int spike = Ubegin[m];
  bool have_diag = false;
  double spike_diag = 0.0;
  lu_int put = spike;
  for (lu_int pos = spike; Uindex[pos] >= 0; pos++) {
    if (Uindex[pos] == ipivot) {
      have_diag = true;
      spike_diag = Uvalue[pos];
    } else {
      Uindex[put] = Uindex[pos];
      Uvalue[put++] = Uvalue[pos];
    }
  }
  const lu_int nz_spike = put - spike;
  if (have_diag) {
    Uindex[put] = ipivot;
    Uvalue[put] = spike_diag;
  }

  // 2. New pivot.
  lu_int M = ++r->marker;
  double* eta_value = r->dwork1;
  for (lu_int pos = eta_begin; pos < eta_end; pos++) {
    marked[Lindex[pos]] = M;
    eta_value[Lindex[pos]] = Lvalue[pos];
  }
  double newpiv = spike_diag;
  lu_int intersect = 0;
  for (lu_int pos = spike; pos < spike + nz_spike; pos++) {
    const lu_int i = Uindex[pos];
    if (marked[i] == M) {
      newpiv -= Uvalue[pos] * eta_value[i];
      intersect++;
    }
  }

  // 3. Singularity test.
  if (newpiv == 0.0 || std::fabs(newpiv) < r->abs_pivot_tol) return BASICLU_SINGULAR_UPDATE;

  // 4. Room in the W file for lines that must move.
  {
    double grow = 0.0;
    for (lu_int pos = spike; pos < spike + nz_spike; pos++) {
      const lu_int j = r->qmap[Uindex[pos]];
      if (Wend[j] == Wbegin[Wflink[j]]) {
        const lu_int n = Wend[j] - Wbegin[j] + 1;
        grow = std::floor(n * stretch + pad + n + grow);
      }
    }
    const double room = Wend[m] - Wbegin[m];
    if (room < grow) {
      const double extra = grow - room;
      r->extra_W = extra > INT32_MAX ? INT32_MAX : static_cast<lu_int>(extra);
      return BASICLU_MORE_MEMORY;
    }
  }

  // 5. Remove the old column of ipivot from both files.
  for (lu_int pos = Ubegin[ipivot]; Uindex[pos] >= 0; pos++) {
    const lu_int j = r->qmap[Uindex[pos]];
    const lu_int where = find_in_line(r, j, jpivot);
    --Wend[j];
    Windex[where] = Windex[Wend[j]];
    Wvalue[where] = Wvalue[Wend[j]];
    r->Unz--;
  }
  for (lu_int pos = Ubegin[ipivot]; Uindex[pos] >= 0; pos++) Uindex[pos] = -1;

  // 6. Insert the spike as the new column of ipivot.
  Ubegin[ipivot] = spike;
  Uindex[spike + nz_spike] = -1;
  Ubegin[m] = spike + nz_spike + 1;
  for (lu_int pos = spike; pos < spike + nz_spike; pos++) {
    const lu_int j = r->qmap[Uindex[pos]];
    if (Wend[j] == Wbegin[Wflink[j]]) {
      const lu_int extra_space =
          static_cast<lu_int>(stretch * (Wend[j] - Wbegin[j] + 1) + 1 + pad);
      lu_file_reappend(j, m, Wbegin, Wend, Wflink, r->Wblink, Windex, Wvalue, extra_space);
    }
    Windex[Wend[j]] = jpivot;
    Wvalue[Wend[j]++] = Uvalue[pos];
  }
  r->Unz += nz_spike;
  r->col_pivot[jpivot] = r->row_pivot[ipivot] = spike_diag;

  // 7. Restore triangular form.
  lu_int* append_col = nullptr;  // pivots to append: columns ...
  lu_int nappend = 0;
  lu_int kind = 0;  // 0 Forrest-Tomlin, 1 symmetric permutation, 2 cycle
  lu_int reach_top = m;
  if (have_diag && intersect == 0) {
    kind = 1;
    note_pivot(r, newpiv);
    r->npermute_total++;
  } else if (!have_diag) {
    reach_top = try_cycle_permutation(r, jpivot, ipivot);
    if (reach_top >= 0) kind = 2;
  }
  if (kind == 0) {
    // Forrest-Tomlin: eliminate row ipivot of U by the prepared row eta.
    for (lu_int pos = Wbegin[jpivot]; pos < Wend[jpivot]; pos++) {
      const lu_int j = Windex[pos];
      const lu_int begin = Ubegin[r->pmap[j]];
      const lu_int where = find_in_column(r, begin, ipivot);
      lu_int last = where;
      while (Uindex[last + 1] >= 0) last++;
      Uindex[where] = Uindex[last];
      Uvalue[where] = Uvalue[last];
      Uindex[last] = -1;
      r->Unz--;
    }
    Wend[jpivot] = Wbegin[jpivot];
    r->col_pivot[jpivot] = r->row_pivot[ipivot] = newpiv;
    note_pivot(r, newpiv);
    lu_int eput = eta_begin;
    double eta_max = r->eta_max;
    for (lu_int pos = eta_begin; pos < eta_end; pos++) {
      if (Lvalue[pos] != 0.0) {
        Lindex[eput] = Lindex[pos];
        Lvalue[eput++] = Lvalue[pos];
        if (std::fabs(Lvalue[pos]) > eta_max) eta_max = std::fabs(Lvalue[pos]);
      }
    }
    r->Rbegin[nforrest + 1] = eput;
    r->eta_max = eta_max;
    r->Rnz += eput - eta_begin;
    r->nforrest++;
    r->nforrest_total++;
  }

  // 8. Append the new pivots.
  if (kind == 1)
    nappend = 1 + (eta_end - eta_begin);
  else if (kind == 2)
    nappend = m - reach_top;
  else
    nappend = 1;
  if (r->pivotlen + nappend > 2 * m) lu_garbage_perm(r);
  {
    lu_int* pivotcol = r->pivotcol;
    lu_int* pivotrow = r->pivotrow;
    lu_int at = r->pivotlen;
    if (kind == 2) {
      append_col = r->iwork1 + reach_top;
      for (lu_int k = 0; k < nappend; k++) {
        pivotcol[at] = append_col[k];
        pivotrow[at++] = r->pmap[append_col[k]];
      }
    } else {
      pivotcol[at] = jpivot;
      pivotrow[at++] = ipivot;
      if (kind == 1) {
        for (lu_int pos = eta_begin; pos < eta_end; pos++) {
          const lu_int i = Lindex[pos];
          pivotrow[at] = i;
          pivotcol[at++] = r->qmap[i];
        }
      }
    }
    r->pivotlen = at;
  }

  // 9. Compress the U column file when it has too many gaps.
  if (Ubegin[m] - r->Unz - m > Ubegin[m] * r->compress_threshold) {
    lu_int* first = r->iwork1;
    for (lu_int i = 0; i < m; i++) {
      const lu_int b = Ubegin[i];
      if (b <= 0) continue;
      if (Uindex[b] < 0) {
        Ubegin[i] = 0;
      } else {
        first[i] = Uindex[b];
        Uindex[b] = -2 - i;
      }
    }
    lu_int uput = 1;
    [[maybe_unused]] lu_int nz = 0;
    const lu_int uend = Ubegin[m];
    for (lu_int pos = 1; pos < uend; pos++) {
      if (Uindex[pos] > -2) continue;
      const lu_int i = -2 - Uindex[pos];
      Ubegin[i] = uput;
      Uindex[uput] = first[i];
      Uvalue[uput++] = Uvalue[pos];
      nz++;
      for (pos++; Uindex[pos] >= 0; pos++) {
        Uindex[uput] = Uindex[pos];
        Uvalue[uput++] = Uvalue[pos];
        nz++;
      }
      Uindex[uput++] = -1;
    }
    Ubegin[m] = uput;
    assert(nz == r->Unz);
  }

  // 10. Compress the W file likewise.
  {
    const double used = std::floor(static_cast<double>(m) * pad + r->Unz + stretch * r->Unz);
    if (Wbegin[m] - used > Wbegin[m] * r->compress_threshold) {
      [[maybe_unused]] const lu_int nz =
          lu_file_compress(m, Wbegin, Wend, Wflink, Windex, Wvalue, stretch, pad);
      assert(nz == r->Unz);
    }
  }

  // 11. Statistics.
  const double elapsed = lu_toc(tic);
  r->time_update += elapsed;
  r->time_update_total += elapsed;
  r->update_pivot_error = std::fabs(newpiv - xtbl * oldpiv) / (std::fabs(newpiv) + 1.0);
  r->ftran_col = r->btran_row = -1;
  r->nupdate++;
  r->nupdate_total++;
  r->update_cost_num += eta_end - eta_begin;
  (void)M;
  return BASICLU_OK;
}

lu_int basiclu_update(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                      double* Ux, lu_int* Wi, double* Wx, double xtbl) {
  lu_record rec;
  if (lu_load(&rec, istore, xstore, Li, Lx, Ui, Ux, Wi, Wx) != BASICLU_OK)
    return BASICLU_BAD_STORE;
  if (!Li || !Lx || !Ui || !Ux || !Wi || !Wx)
    return lu_save(&rec, istore, xstore, BASICLU_MISSING_ARGUMENT);
  if (rec.nupdate < 0 || rec.ftran_col < 0 || rec.btran_row < 0)
    return lu_save(&rec, istore, xstore, BASICLU_BAD_CALL);
  const lu_int status = lu_update(&rec, xtbl);
  return lu_save(&rec, istore, xstore, status);
}

}  // namespace pm
