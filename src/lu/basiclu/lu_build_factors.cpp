// Step 4 of the factorization: assemble the factors in the layout that the
// solves and updates use (pivot sequence and maps, L by columns and by rows,
// U by columns and by rows in the W file, dependent columns replaced by unit
// columns).
#include <cmath>
#include <cstdint>

#include "lu/basiclu/lu_internal.h"

namespace pm {

lu_int lu_build_factors(lu_record* r) {
  const lu_int m = r->m;
  const lu_int rank = r->rank;
  const lu_int pad = r->pad;
  const double stretch = r->stretch;
  lu_int* Lindex = r->Lindex;
  double* Lvalue = r->Lvalue;
  lu_int* Uindex = r->Uindex;
  double* Uvalue = r->Uvalue;
  lu_int* Windex = r->Windex;
  double* Wvalue = r->Wvalue;
  lu_int* Lbegin_p = r->Lbegin_p;
  lu_int* Ubegin = r->Ubegin;
  lu_int* pinv = r->pinv;
  lu_int* qinv = r->qinv;
  lu_int* pivotcol = r->pivotcol;
  lu_int* pivotrow = r->pivotrow;
  lu_int* iwork1 = r->iwork1;
  double* col_pivot = r->col_pivot;

  const lu_int Lnz = Lbegin_p[rank] - rank;
  const lu_int Unz = Ubegin[rank];

  // 1. Memory.
  const std::int64_t need_L = 2 * (static_cast<std::int64_t>(Lnz) + m);
  const std::int64_t need_U = static_cast<std::int64_t>(Unz) + m + 1;
  const std::int64_t need_W =
      static_cast<std::int64_t>(static_cast<double>(static_cast<std::int64_t>(m) * pad) + Unz +
                                stretch * Unz);
  auto clamp = [](std::int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<lu_int>(v); };
  if (r->Lmem < need_L) r->extra_L = clamp(need_L - r->Lmem);
  if (r->Umem < need_U) r->extra_U = clamp(need_U - r->Umem);
  if (r->Wmem < need_W) r->extra_W = clamp(need_W - r->Wmem);
  if (r->extra_L > 0 || r->extra_U > 0 || r->extra_W > 0) return BASICLU_MORE_MEMORY;

  // 2. Pivot sequence; rows and columns without a pivot follow in index order.
  for (lu_int k = 0; k < m; k++) pivotrow[k] = pivotcol[k] = -1;
  lu_int next = rank;
  for (lu_int i = 0; i < m; i++) {
    if (pinv[i] >= 0) {
      pivotrow[pinv[i]] = i;
    } else {
      pinv[i] = next;
      pivotrow[next++] = i;
    }
  }
  assert(next == m);
  next = rank;
  for (lu_int j = 0; j < m; j++) {
    if (qinv[j] >= 0) {
      pivotcol[qinv[j]] = j;
    } else {
      qinv[j] = next;
      pivotcol[next++] = j;
    }
  }
  assert(next == m);

  // 3. Dependent columns become unit columns.
  for (lu_int k = rank; k < m; k++) col_pivot[pivotcol[k]] = 1.0;

  // 4. Empty L columns for the positions without a pivot.
  lu_int put = Lbegin_p[rank];
  for (lu_int k = rank; k < m; k++) {
    Lindex[put++] = -1;
    Lbegin_p[k + 1] = put;
  }
  assert(Lbegin_p[m] == Lnz + m);

  // 5. L columns by pivot row.
  for (lu_int i = 0; i < m; i++) r->Lbegin[i] = Lbegin_p[pinv[i]];

  // 6. Row-wise L.
  for (lu_int i = 0; i < m; i++) iwork1[i] = 0;
  for (lu_int pos = 0; pos < Lbegin_p[m]; pos++)
    if (Lindex[pos] >= 0) iwork1[Lindex[pos]]++;
  put = Lnz + m;
  for (lu_int k = 0; k < m; k++) {
    const lu_int i = pivotrow[k];
    r->Ltbegin_p[k] = r->Ltbegin[i] = put;
    put += iwork1[i];
    Lindex[put++] = -1;
    iwork1[i] = r->Ltbegin_p[k];
  }
  assert(put == 2 * (Lnz + m));
  for (lu_int k = 0; k < m; k++) {
    for (lu_int pos = Lbegin_p[k]; Lindex[pos] >= 0; pos++) {
      const lu_int at = iwork1[Lindex[pos]]++;
      Lindex[at] = pivotrow[k];
      Lvalue[at] = Lvalue[pos];
    }
  }

  // 7. Empty row-eta file.
  r->Rbegin[0] = 2 * (Lnz + m);

  // 8. U row-wise in the W file (m lines in pivot order).
  lu_int* Wbegin = r->Wbegin;
  lu_int* Wend = r->Wend;
  lu_int* Wflink = r->Wflink;
  lu_int* Wblink = r->Wblink;
  lu_file_empty(m, Wbegin, Wend, Wflink, Wblink, r->Wmem);
  for (lu_int j = 0; j < m; j++) iwork1[j] = 0;
  auto move_to_end = [&](lu_int line) {
    Wflink[Wblink[line]] = Wflink[line];
    Wblink[Wflink[line]] = Wblink[line];
    const lu_int last = Wblink[m];
    Wflink[last] = line;
    Wblink[line] = last;
    Wflink[line] = m;
    Wblink[m] = line;
  };
  put = 0;
  lu_int Unz_kept = 0;
  for (lu_int k = 0; k < rank; k++) {
    const lu_int j = pivotcol[k];
    Wbegin[j] = put;
    lu_int kept = 0;
    for (lu_int pos = Ubegin[k]; pos < Ubegin[k + 1]; pos++) {
      const lu_int jj = Uindex[pos];
      if (rank < m && qinv[jj] >= rank) continue;
      Windex[put] = jj;
      Wvalue[put++] = Uvalue[pos];
      iwork1[jj]++;
      kept++;
    }
    Wend[j] = put;
    move_to_end(j);
    put = static_cast<lu_int>(put + pad + stretch * kept);
    Unz_kept += kept;
  }
  for (lu_int k = rank; k < m; k++) {
    const lu_int j = pivotcol[k];
    Wbegin[j] = Wend[j] = put;
    move_to_end(j);
    put += pad;
  }
  assert(put <= Wend[m]);
  Wbegin[m] = put;

  // 9. U column-wise, columns addressed by pivot row.
  Uindex[0] = -1;
  put = 1;
  for (lu_int k = 0; k < m; k++) {
    const lu_int i = pivotrow[k];
    const lu_int j = pivotcol[k];
    if (iwork1[j] == 0) {
      Ubegin[i] = 0;
    } else {
      Ubegin[i] = put;
      put += iwork1[j];
      Uindex[put++] = -1;
      iwork1[j] = Ubegin[i];
    }
  }
  Ubegin[m] = put;
  for (lu_int k = 0; k < m; k++) {
    const lu_int i = pivotrow[k];
    const lu_int j = pivotcol[k];
    for (lu_int pos = Wbegin[j]; pos < Wend[j]; pos++) {
      const lu_int at = iwork1[Windex[pos]]++;
      Uindex[at] = i;
      Uvalue[at] = Wvalue[pos];
    }
  }

  // 10. Pivot maps and pivots.
  for (lu_int k = 0; k < m; k++) {
    r->pmap[pivotcol[k]] = pivotrow[k];
    r->qmap[pivotrow[k]] = pivotcol[k];
  }
  double pmin = INFINITY, pmax = 0.0;
  for (lu_int i = 0; i < m; i++) {
    r->row_pivot[i] = col_pivot[r->qmap[i]];
    const double a = std::fabs(r->row_pivot[i]);
    if (a < pmin) pmin = a;
    if (a > pmax) pmax = a;
  }
  r->pivot_min = pmin;
  r->pivot_max = pmax;

  // 11. Pivot sequence copy and counts.
  for (lu_int k = 0; k < m; k++) r->p[k] = pivotrow[k];
  r->pivotlen = m;
  r->Lnz = Lnz;
  r->Unz = Unz_kept;
  r->Rnz = 0;
  return BASICLU_OK;
}

}  // namespace pm
