// Step 2 of the factorization: lay the active submatrix (the bump) out in the
// W file as 2m lines (columns with values, rows with column indices only) and
// file every active column and row into the count lists.
#include <cmath>
#include <cstdint>

#include "lu/basiclu/lu_internal.h"

namespace pm {

namespace {

void move_line_to_end(lu_int line, lu_int head, lu_int* next, lu_int* prev) {
  next[prev[line]] = next[line];
  prev[next[line]] = prev[line];
  const lu_int last = prev[head];
  next[last] = line;
  prev[line] = last;
  next[line] = head;
  prev[head] = line;
}

}  // namespace

lu_int lu_setup_bump(lu_record* r, const lu_int* Bbegin, const lu_int* Bend, const lu_int* Bi,
                     const double* Bx) {
  const lu_int m = r->m;
  const lu_int rank = r->rank;
  const double abstol = r->abs_pivot_tol;
  const lu_int pad = r->pad;
  const double stretch = r->stretch;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Wflink = r->Wflink;
  lu_int* Wblink = r->Wblink;
  lu_int* Windex = r->Windex;
  double* Wvalue = r->Wvalue;
  lu_int* colflink = r->col_count_flink;
  lu_int* colblink = r->col_count_blink;
  lu_int* rowflink = r->row_count_flink;
  lu_int* rowblink = r->row_count_blink;
  const lu_int* pinv = r->pinv;
  const lu_int* qinv = r->qinv;
  lu_int* iwork0 = r->iwork0;
  double* col_pivot = r->col_pivot;

  const lu_int Lnz = r->Lbegin_p[rank] - rank;
  const lu_int Unz = r->Ubegin[rank];
  lu_int bump_nz = r->matrix_nnz - Lnz - Unz - rank;

  const double need_half =
      static_cast<double>(pad) * (m - rank) + bump_nz + stretch * bump_nz;
  const std::int64_t need = 2 * static_cast<std::int64_t>(need_half);
  if (r->Wmem < need) {
    const std::int64_t extra = need - r->Wmem;
    r->extra_W = extra > INT32_MAX ? INT32_MAX : static_cast<lu_int>(extra);
    return BASICLU_MORE_MEMORY;
  }

  lu_file_empty(2 * m, Wbegin, Wend, Wflink, Wblink, r->Wmem);
  for (lu_int i = 0; i < 2 * m + 2; i++) colflink[i] = colblink[i] = i;

  // Columns.
  lu_int min_colnz = m + 2;
  lu_int put = 0;
  for (lu_int j = 0; j < m; j++) {
    if (qinv[j] >= 0) continue;
    lu_int cnz = 0;
    double cmx = 0.0;
    for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) {
      if (pinv[Bi[pos]] >= 0) continue;
      cnz++;
      const double a = std::fabs(Bx[pos]);
      if (a > cmx) cmx = a;
    }
    if (cmx != 0.0 && cmx >= abstol) {
      col_pivot[j] = cmx;
      lu_list_add(j, cnz, colflink, colblink, m, &min_colnz);
      Wbegin[j] = put;
      for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) {
        const lu_int i = Bi[pos];
        if (pinv[i] >= 0) continue;
        Windex[put] = i;
        Wvalue[put++] = Bx[pos];
        iwork0[i]++;
      }
      Wend[j] = put;
      move_line_to_end(j, 2 * m, Wflink, Wblink);
      put = static_cast<lu_int>(put + stretch * cnz + pad);
    } else {
      col_pivot[j] = 0.0;
      lu_list_add(j, 0, colflink, colblink, m, &min_colnz);
      bump_nz -= cnz;
    }
  }

  // Rows: each line gets room for its entries plus the slack.
  for (lu_int i = 0; i < 2 * m + 2; i++) rowflink[i] = rowblink[i] = i;
  lu_int min_rownz = m + 2;
  for (lu_int i = 0; i < m; i++) {
    if (pinv[i] >= 0) continue;
    const lu_int rnz = iwork0[i];
    iwork0[i] = 0;
    lu_list_add(i, rnz, rowflink, rowblink, m, &min_rownz);
    Wbegin[m + i] = Wend[m + i] = put;
    move_line_to_end(m + i, 2 * m, Wflink, Wblink);
    put = static_cast<lu_int>(put + rnz + stretch * rnz + pad);
  }

  // Row patterns, the transpose of the column lines.
  for (lu_int j = 0; j < m; j++) {
    for (lu_int pos = Wbegin[j]; pos < Wend[j]; pos++) {
      const lu_int i = Windex[pos];
      Windex[Wend[m + i]++] = j;
    }
  }
  assert(put <= Wend[2 * m]);
  Wbegin[2 * m] = put;

  r->bump_nz = bump_nz;
  r->bump_dim = m - rank;
  r->min_col_count = min_colnz;
  r->min_row_count = min_rownz;
  return BASICLU_OK;
}

}  // namespace pm
