// Bump elimination: the loop of pivot search and elimination steps, and the
// five elimination kernels chosen by the shape of the pivot column and row.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "lu/basiclu/lu_internal.h"

namespace pm {

namespace {

// The small kernel keeps one 64-bit drop mask per column in row_pivot.
std::uint64_t get_mask(const double* store, lu_int j) {
  std::uint64_t v;
  std::memcpy(&v, store + j, sizeof v);
  return v;
}
void set_mask(double* store, lu_int j, std::uint64_t v) { std::memcpy(store + j, &v, sizeof v); }

// Free slots after line `line` of the 2m-line bump file.
inline lu_int room_after(const lu_record* r, lu_int line) {
  return r->Wbegin[r->Wflink[line]] - r->Wend[line];
}

// Ensures `room` free slots at the end of the W file, compressing it once.
lu_int ensure_room(lu_record* r, std::int64_t room) {
  const lu_int m = r->m;
  std::int64_t space = r->Wend[2 * m] - r->Wbegin[2 * m];
  if (space < room) {
    lu_file_compress(2 * m, r->Wbegin, r->Wend, r->Wflink, r->Windex, r->Wvalue, r->stretch,
                     r->pad);
    r->garbage_count++;
    space = r->Wend[2 * m] - r->Wbegin[2 * m];
    if (space < room) {
      const std::int64_t extra = room - space;
      r->extra_W = extra > INT32_MAX ? INT32_MAX : static_cast<lu_int>(extra);
      return BASICLU_MORE_MEMORY;
    }
  }
  return BASICLU_OK;
}

// Lines c and m+r become empty; c and r leave their count lists.
void finish_pivot(lu_record* r, lu_int pivot_row, lu_int pivot_col, double pivot,
                  lu_int uend) {
  const lu_int m = r->m;
  r->Ubegin[r->rank + 1] = uend;
  r->col_pivot[pivot_col] = pivot;
  r->Wend[pivot_col] = r->Wbegin[pivot_col];
  r->Wend[m + pivot_row] = r->Wbegin[m + pivot_row];
  lu_list_remove(pivot_col, r->col_count_flink, r->col_count_blink);
  lu_list_remove(pivot_row, r->row_count_flink, r->row_count_blink);
}

double column_max(const double* Wvalue, lu_int begin, lu_int end) {
  double cmx = 0.0;
  for (lu_int pos = begin; pos < end; pos++) {
    const double a = std::fabs(Wvalue[pos]);
    if (a > cmx) cmx = a;
  }
  return cmx;
}

lu_int lu_pivot_singleton_row(lu_record* r) {
  const lu_int m = r->m;
  const lu_int prow = r->pivot_row, pcol = r->pivot_col;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Windex = r->Windex;
  const double* Wvalue = r->Wvalue;
  const double droptol = r->drop_tol;

  lu_int where = Wbegin[pcol];
  while (Windex[where] != prow) where++;
  const double pivot = Wvalue[where];
  assert(pivot != 0.0);

  lu_int lput = r->Lbegin_p[r->rank];
  for (lu_int pos = Wbegin[pcol]; pos < Wend[pcol]; pos++) {
    const lu_int i = Windex[pos];
    if (i == prow) continue;
    const double l = Wvalue[pos] / pivot;
    if (std::fabs(l) > droptol) {
      r->Lindex[lput] = i;
      r->Lvalue[lput++] = l;
    }
    lu_int at = Wbegin[m + i];
    while (Windex[at] != pcol) at++;
    Windex[at] = Windex[--Wend[m + i]];
    lu_list_move(i, Wend[m + i] - Wbegin[m + i], r->row_count_flink, r->row_count_blink, m,
                 &r->min_row_count);
  }
  r->Lindex[lput++] = -1;
  r->Lbegin_p[r->rank + 1] = lput;
  finish_pivot(r, prow, pcol, pivot, r->Ubegin[r->rank]);
  return BASICLU_OK;
}

lu_int lu_pivot_singleton_col(lu_record* r) {
  const lu_int m = r->m;
  const lu_int prow = r->pivot_row, pcol = r->pivot_col;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Windex = r->Windex;
  double* Wvalue = r->Wvalue;
  const double droptol = r->drop_tol;

  assert(Windex[Wbegin[pcol]] == prow);
  const double pivot = Wvalue[Wbegin[pcol]];
  assert(pivot != 0.0);

  lu_int uput = r->Ubegin[r->rank];
  [[maybe_unused]] bool found = false;
  for (lu_int pos = Wbegin[m + prow]; pos < Wend[m + prow]; pos++) {
    const lu_int j = Windex[pos];
    if (j == pcol) {
      found = true;
      continue;
    }
    lu_int at = Wbegin[j];
    while (Windex[at] != prow) at++;
    const double x = Wvalue[at];
    --Wend[j];
    Windex[at] = Windex[Wend[j]];
    Wvalue[at] = Wvalue[Wend[j]];
    r->col_pivot[j] = column_max(Wvalue, Wbegin[j], Wend[j]);
    if (std::fabs(x) > droptol) {
      r->Uindex[uput] = j;
      r->Uvalue[uput++] = x;
    }
    lu_list_move(j, Wend[j] - Wbegin[j], r->col_count_flink, r->col_count_blink, m,
                 &r->min_col_count);
  }
  assert(found);
  const lu_int lput = r->Lbegin_p[r->rank];
  r->Lindex[lput] = -1;
  r->Lbegin_p[r->rank + 1] = lput + 1;
  finish_pivot(r, prow, pcol, pivot, uput);
  return BASICLU_OK;
}

lu_int lu_pivot_doubleton_col(lu_record* r) {
  const lu_int m = r->m;
  const lu_int prow = r->pivot_row, pcol = r->pivot_col;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Windex = r->Windex;
  double* Wvalue = r->Wvalue;
  lu_int* marked = r->marked;
  const double droptol = r->drop_tol;
  const double stretch = r->stretch;
  const lu_int pad = r->pad;
  const lu_int rnz1 = Wend[m + prow] - Wbegin[m + prow] - 1;

  // Pivot entry to the front of column c.
  lu_int p0 = Wbegin[pcol];
  if (Windex[p0] != prow) {
    std::swap(Windex[p0], Windex[p0 + 1]);
    std::swap(Wvalue[p0], Wvalue[p0 + 1]);
  }
  assert(Windex[p0] == prow);
  const double pivot = Wvalue[p0];
  assert(pivot != 0.0);
  const lu_int orow = Windex[p0 + 1];
  const double l = Wvalue[p0 + 1] / pivot;

  const lu_int nz_o = Wend[m + orow] - Wbegin[m + orow];
  const std::int64_t room = static_cast<std::int64_t>((1 + stretch) * (nz_o + rnz1) + pad);
  if (ensure_room(r, room) != BASICLU_OK) return BASICLU_MORE_MEMORY;

  // c to the front of row r.
  {
    lu_int at = Wbegin[m + prow];
    while (Windex[at] != pcol) at++;
    std::swap(Windex[at], Windex[Wbegin[m + prow]]);
  }

  lu_int uput = r->Ubegin[r->rank];
  lu_int nfill = 0, ncancel = 0;
  const lu_int fill_base = Wbegin[m + prow] + 1;
  for (lu_int pos = Wbegin[m + prow] + 1; pos < Wend[m + prow]; pos++) {
    const lu_int j = Windex[pos];
    lu_int where_r = -1, where_o = -1;
    for (lu_int at = Wbegin[j]; at < Wend[j]; at++) {
      if (Windex[at] == prow)
        where_r = at;
      else if (Windex[at] == orow)
        where_o = at;
    }
    assert(where_r >= 0);
    const double x = Wvalue[where_r];
    if (std::fabs(x) > droptol) {
      r->Uindex[uput] = j;
      r->Uvalue[uput++] = x;
    }
    const lu_int len_before = Wend[j] - Wbegin[j];
    if (where_o < 0) {
      const double fill = -x * l;
      if (std::fabs(fill) > droptol) {
        Windex[where_r] = orow;
        Wvalue[where_r] = fill;
        Windex[fill_base + nfill++] = j;
      } else {
        --Wend[j];
        Windex[where_r] = Windex[Wend[j]];
        Wvalue[where_r] = Wvalue[Wend[j]];
      }
    } else {
      const double v = Wvalue[where_o] - x * l;
      if (std::fabs(v) > droptol) {
        Wvalue[where_o] = v;
        --Wend[j];
        if (where_o == Wend[j]) where_o = where_r;
        Windex[where_r] = Windex[Wend[j]];
        Wvalue[where_r] = Wvalue[Wend[j]];
      } else {
        const lu_int a = where_r < where_o ? where_r : where_o;
        const lu_int b = where_r < where_o ? where_o : where_r;
        --Wend[j];
        Windex[b] = Windex[Wend[j]];
        Wvalue[b] = Wvalue[Wend[j]];
        --Wend[j];
        Windex[a] = Windex[Wend[j]];
        Wvalue[a] = Wvalue[Wend[j]];
        marked[j] = 1;
        ncancel++;
      }
    }
    r->col_pivot[j] = column_max(Wvalue, Wbegin[j], Wend[j]);
    const lu_int len = Wend[j] - Wbegin[j];
    if (len != len_before)
      lu_list_move(j, len, r->col_count_flink, r->col_count_blink, m, &r->min_col_count);
  }

  // Row o loses c and the cancelled columns, and gains the fill columns.
  {
    const lu_int len_before = Wend[m + orow] - Wbegin[m + orow];
    lu_int put = Wbegin[m + orow];
    for (lu_int pos = Wbegin[m + orow]; pos < Wend[m + orow]; pos++) {
      const lu_int j = Windex[pos];
      if (j == pcol) continue;
      if (marked[j]) {
        marked[j] = 0;
        continue;
      }
      Windex[put++] = j;
    }
    Wend[m + orow] = put;
    assert(len_before - (put - Wbegin[m + orow]) == ncancel + 1);
    (void)len_before;
    (void)ncancel;
    if (room_after(r, m + orow) < nfill) {
      const lu_int len = Wend[m + orow] - Wbegin[m + orow];
      lu_file_reappend(m + orow, 2 * m, Wbegin, Wend, r->Wflink, r->Wblink, Windex, Wvalue,
                       static_cast<lu_int>(stretch * (len + nfill) + nfill + pad));
      r->expand_count++;
    }
    for (lu_int k = 0; k < nfill; k++) Windex[Wend[m + orow]++] = Windex[fill_base + k];
    lu_list_move(orow, Wend[m + orow] - Wbegin[m + orow], r->row_count_flink,
                 r->row_count_blink, m, &r->min_row_count);
  }

  lu_int lput = r->Lbegin_p[r->rank];
  if (std::fabs(l) > droptol) {
    r->Lindex[lput] = orow;
    r->Lvalue[lput++] = l;
  }
  r->Lindex[lput++] = -1;
  r->Lbegin_p[r->rank + 1] = lput;
  finish_pivot(r, prow, pcol, pivot, uput);
  return BASICLU_OK;
}

// The general kernel (small = false) keeps every updated value; the small
// kernel (cnz1 <= 64) drops updated values at or below the drop tolerance and
// records the drops in one 64-bit mask per column.
lu_int pivot_dense_accumulator(lu_record* r, bool small) {
  const lu_int m = r->m;
  const lu_int prow = r->pivot_row, pcol = r->pivot_col;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Wflink = r->Wflink;
  lu_int* Wblink = r->Wblink;
  lu_int* Windex = r->Windex;
  double* Wvalue = r->Wvalue;
  lu_int* marked = r->marked;
  double* work = r->dwork0;
  double* masks = r->row_pivot;
  const double droptol = r->drop_tol;
  const double stretch = r->stretch;
  const lu_int pad = r->pad;
  const lu_int cnz1 = Wend[pcol] - Wbegin[pcol] - 1;
  const lu_int rnz1 = Wend[m + prow] - Wbegin[m + prow] - 1;

  // 1. Room for all fill of this step; pivot entries to the front.
  double room = 0.0;
  {
    lu_int where = -1;
    for (lu_int pos = Wbegin[pcol]; pos < Wend[pcol]; pos++) {
      const lu_int i = Windex[pos];
      if (i == prow) {
        where = pos;
        continue;
      }
      const lu_int nz_i = Wend[m + i] - Wbegin[m + i];
      room = std::floor(room + (1 + stretch) * (nz_i + rnz1) + pad);
    }
    assert(where >= 0);
    std::swap(Windex[where], Windex[Wbegin[pcol]]);
    std::swap(Wvalue[where], Wvalue[Wbegin[pcol]]);
    where = -1;
    for (lu_int pos = Wbegin[m + prow]; pos < Wend[m + prow]; pos++) {
      const lu_int j = Windex[pos];
      if (j == pcol) {
        where = pos;
        continue;
      }
      const lu_int nz_j = Wend[j] - Wbegin[j];
      room = std::floor(room + (1 + stretch) * (nz_j + cnz1) + pad);
    }
    assert(where >= 0);
    std::swap(Windex[where], Windex[Wbegin[m + prow]]);
  }
  const double pivot = Wvalue[Wbegin[pcol]];
  assert(pivot != 0.0);

  // 2. Compress once, or ask for memory.
  if (ensure_room(r, static_cast<std::int64_t>(room)) != BASICLU_OK) return BASICLU_MORE_MEMORY;

  // Positions after the compression.
  const lu_int cbeg = Wbegin[pcol];  // pivot entry; rows of column c follow
  const lu_int rbeg = Wbegin[m + prow];
  const lu_int rend = Wend[m + prow];

  // 4. Mark the rows of column c by their position.
  for (lu_int k = 1; k <= cnz1; k++) marked[Windex[cbeg + k]] = k;

  // 5. Column file update.
  lu_int uput = r->Ubegin[r->rank];
  for (lu_int rpos = rbeg + 1; rpos < rend; rpos++) {
    const lu_int j = Windex[rpos];
    double cmx = 0.0;
    lu_int put = Wbegin[j], where_r = -1;
    for (lu_int pos = Wbegin[j]; pos < Wend[j]; pos++) {
      const lu_int i = Windex[pos];
      const double v = Wvalue[pos];
      if (marked[i] > 0) {
        work[marked[i]] = v;
        continue;
      }
      if (i == prow) {
        where_r = put;
      } else if (std::fabs(v) > cmx) {
        cmx = std::fabs(v);
      }
      Windex[put] = i;
      Wvalue[put++] = v;
    }
    Wend[j] = put;
    assert(where_r >= 0);
    std::swap(Windex[where_r], Windex[Wbegin[j]]);
    std::swap(Wvalue[where_r], Wvalue[Wbegin[j]]);
    const double x = Wvalue[Wbegin[j]];

    if (room_after(r, j) < cnz1) {
      const lu_int len = Wend[j] - Wbegin[j];
      lu_file_reappend(j, 2 * m, Wbegin, Wend, Wflink, Wblink, Windex, Wvalue,
                       static_cast<lu_int>(stretch * (len + cnz1) + cnz1 + pad));
      r->expand_count++;
    }

    const double xp = x / pivot;
    std::uint64_t mask = 0;
    for (lu_int k = 1; k <= cnz1; k++) {
      const double v = work[k] - xp * Wvalue[cbeg + k];
      work[k] = 0.0;
      if (small && !(std::fabs(v) > droptol)) {
        mask |= std::uint64_t{1} << (k - 1);
        continue;
      }
      Windex[Wend[j]] = Windex[cbeg + k];
      Wvalue[Wend[j]++] = v;
      if (std::fabs(v) > cmx) cmx = std::fabs(v);
    }
    if (small) set_mask(masks, j, mask);

    if (std::fabs(x) > droptol) {
      r->Uindex[uput] = j;
      r->Uvalue[uput++] = x;
    }
    Wbegin[j]++;  // drop row r's entry from the front
    lu_list_move(j, Wend[j] - Wbegin[j], r->col_count_flink, r->col_count_blink, m,
                 &r->min_col_count);
    r->col_pivot[j] = cmx;
  }

  // 6. Unmark the rows of column c.
  for (lu_int k = 1; k <= cnz1; k++) marked[Windex[cbeg + k]] = 0;

  // 7. Row file update.
  for (lu_int rpos = rbeg; rpos < rend; rpos++) marked[Windex[rpos]] = 1;
  for (lu_int k = 1; k <= cnz1; k++) {
    const lu_int i = Windex[cbeg + k];
    lu_int put = Wbegin[m + i];
    [[maybe_unused]] bool had_c = false;
    for (lu_int pos = Wbegin[m + i]; pos < Wend[m + i]; pos++) {
      const lu_int j = Windex[pos];
      if (marked[j]) {
        if (j == pcol) had_c = true;
        continue;
      }
      Windex[put++] = j;
    }
    Wend[m + i] = put;
    assert(had_c);
    if (room_after(r, m + i) < rnz1) {
      const lu_int len = Wend[m + i] - Wbegin[m + i];
      lu_file_reappend(m + i, 2 * m, Wbegin, Wend, Wflink, Wblink, Windex, Wvalue,
                       static_cast<lu_int>(stretch * (len + rnz1) + rnz1 + pad));
      r->expand_count++;
    }
    for (lu_int rpos = rbeg + 1; rpos < rend; rpos++) {
      const lu_int j = Windex[rpos];
      if (small && (get_mask(masks, j) >> (k - 1)) & 1u) continue;
      Windex[Wend[m + i]++] = j;
    }
    lu_list_move(i, Wend[m + i] - Wbegin[m + i], r->row_count_flink, r->row_count_blink, m,
                 &r->min_row_count);
  }
  for (lu_int rpos = rbeg; rpos < rend; rpos++) marked[Windex[rpos]] = 0;

  // 8. L column.
  lu_int lput = r->Lbegin_p[r->rank];
  for (lu_int k = 1; k <= cnz1; k++) {
    const double l = Wvalue[cbeg + k] / pivot;
    if (std::fabs(l) > droptol) {
      r->Lindex[lput] = Windex[cbeg + k];
      r->Lvalue[lput++] = l;
    }
  }
  r->Lindex[lput++] = -1;
  r->Lbegin_p[r->rank + 1] = lput;

  finish_pivot(r, prow, pcol, pivot, uput);
  return BASICLU_OK;
}

lu_int lu_pivot_small(lu_record* r) { return pivot_dense_accumulator(r, true); }
lu_int lu_pivot_any(lu_record* r) { return pivot_dense_accumulator(r, false); }

}  // namespace

void lu_remove_col(lu_record* r, lu_int j) {
  const lu_int m = r->m;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Windex = r->Windex;
  for (lu_int pos = Wbegin[j]; pos < Wend[j]; pos++) {
    const lu_int i = Windex[pos];
    lu_int at = Wbegin[m + i];
    while (Windex[at] != j) at++;
    Windex[at] = Windex[--Wend[m + i]];
    lu_list_move(i, Wend[m + i] - Wbegin[m + i], r->row_count_flink, r->row_count_blink, m,
                 &r->min_row_count);
  }
  r->col_pivot[j] = 0.0;
  Wend[j] = Wbegin[j];
  lu_list_move(j, 0, r->col_count_flink, r->col_count_blink, m, nullptr);
}

lu_int lu_pivot(lu_record* r) {
  const lu_int m = r->m;
  const lu_int prow = r->pivot_row, pcol = r->pivot_col;
  const lu_int rank = r->rank;
  double tic[2];
  lu_tic(tic);

  const lu_int nz_col = r->Wend[pcol] - r->Wbegin[pcol];
  const lu_int nz_row = r->Wend[m + prow] - r->Wbegin[m + prow];
  assert(nz_col >= 1 && nz_row >= 1);
  const lu_int cnz1 = nz_col - 1, rnz1 = nz_row - 1;

  if (r->Lmem - r->Lbegin_p[rank] < nz_col) r->extra_L = nz_col - (r->Lmem - r->Lbegin_p[rank]);
  if (r->Umem - r->Ubegin[rank] < rnz1) r->extra_U = rnz1 - (r->Umem - r->Ubegin[rank]);
  if (r->extra_L > 0 || r->extra_U > 0) return BASICLU_MORE_MEMORY;

  lu_int status;
  if (nz_row == 1)
    status = lu_pivot_singleton_row(r);
  else if (nz_col == 1)
    status = lu_pivot_singleton_col(r);
  else if (nz_col == 2)
    status = lu_pivot_doubleton_col(r);
  else if (cnz1 <= 64)
    status = lu_pivot_small(r);
  else
    status = lu_pivot_any(r);

  if (status == BASICLU_OK) {
    const double abstol = r->abs_pivot_tol;
    for (lu_int pos = r->Ubegin[rank]; pos < r->Ubegin[rank + 1]; pos++) {
      const lu_int j = r->Uindex[pos];
      assert(j != pcol);
      if (r->col_pivot[j] == 0.0 || r->col_pivot[j] < abstol) lu_remove_col(r, j);
    }
  }
  r->factor_ops += static_cast<std::int64_t>(cnz1) * rnz1;
  r->time_elimination += lu_toc(tic);
  return status;
}

lu_int lu_factorize_bump(lu_record* r) {
  const lu_int m = r->m;
  while (r->rank + r->rank_deficit < m) {
    if (r->pivot_col < 0) lu_markowitz(r);
    if (r->pivot_col < 0) {
      // No active column is left although the counts say otherwise.
      assert(false);
      return BASICLU_BAD_ARGUMENT;
    }
    if (r->pivot_row < 0) {
      lu_list_remove(r->pivot_col, r->col_count_flink, r->col_count_blink);
      r->pivot_col = -1;
      r->rank_deficit++;
    } else {
      assert(r->pinv[r->pivot_row] < 0 && r->qinv[r->pivot_col] < 0);
      const lu_int status = lu_pivot(r);
      if (status != BASICLU_OK) return status;
      r->pinv[r->pivot_row] = r->rank;
      r->qinv[r->pivot_col] = r->rank;
      r->pivot_row = r->pivot_col = -1;
      r->rank++;
    }
  }
  return BASICLU_OK;
}

}  // namespace pm
