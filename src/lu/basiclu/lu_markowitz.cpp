// Pivot search of the bump elimination: Markowitz costs with threshold
// pivoting over the column and row count lists, examining a few candidates.
#include <cmath>
#include <cstdint>

#include "lu/basiclu/lu_internal.h"

namespace pm {

lu_int lu_markowitz(lu_record* r) {
  const lu_int m = r->m;
  const lu_int* Wbegin = r->Wbegin;
  const lu_int* Wend = r->Wend;
  const lu_int* Windex = r->Windex;
  const double* Wvalue = r->Wvalue;
  const lu_int* colflink = r->col_count_flink;
  lu_int* rowflink = r->row_count_flink;
  lu_int* rowblink = r->row_count_blink;
  const double* col_pivot = r->col_pivot;
  const double abstol = r->abs_pivot_tol;
  const double reltol = r->rel_pivot_tol;
  const lu_int search_limit = r->search_limit;
  const lu_int search_rows = r->search_rows;
  double tic[2];
  lu_tic(tic);

  lu_int nz_start = r->min_col_count;
  if (search_rows && r->min_row_count < nz_start) nz_start = r->min_row_count;
  if (nz_start < 1) nz_start = 1;

  lu_int rbest = -1, cbest = -1;
  lu_int nsearch = 0;
  lu_int new_min_col = -1, new_min_row = -1;
  lu_int weak_col = -1;  // first listed column met without an acceptable entry

  if (colflink[m] != m) {
    // An empty column: answered without a search.
    cbest = colflink[m];
    rbest = -1;
  } else {
    std::int64_t MC = static_cast<std::int64_t>(m) * m;
    for (lu_int nz = nz_start; nz <= m; nz++) {
      // Columns of count nz.
      for (lu_int j = colflink[m + nz]; j < m; j = colflink[j]) {
        if (new_min_col < 0) new_min_col = nz;
        const double cmx = col_pivot[j];
        if (cmx == 0.0 || cmx < abstol) {
          if (weak_col < 0) weak_col = j;
          continue;
        }
        const double tol = abstol > reltol * cmx ? abstol : reltol * cmx;
        for (lu_int pos = Wbegin[j]; pos < Wend[j]; pos++) {
          const double x = Wvalue[pos];
          if (x == 0.0 || std::fabs(x) < tol) continue;
          const lu_int i = Windex[pos];
          const std::int64_t cost =
              static_cast<std::int64_t>(nz - 1) * (Wend[m + i] - Wbegin[m + i] - 1);
          if (cost < MC) {
            MC = cost;
            rbest = i;
            cbest = j;
            if (search_rows && cost <= static_cast<std::int64_t>(nz - 1) * (nz - 1)) goto done;
          }
        }
        if (++nsearch >= search_limit) goto done;
      }
      if (!search_rows) continue;

      // Rows of count nz.
      for (lu_int i = rowflink[m + nz], inext; i < m; i = inext) {
        inext = rowflink[i];
        if (new_min_row < 0) new_min_row = nz;
        bool cheap = false, stable = false;
        for (lu_int pos = Wbegin[m + i]; pos < Wend[m + i]; pos++) {
          const lu_int j = Windex[pos];
          const std::int64_t cost =
              static_cast<std::int64_t>(nz - 1) * (Wend[j] - Wbegin[j] - 1);
          if (cost >= MC) continue;
          cheap = true;
          const double cmx = col_pivot[j];
          if (cmx == 0.0 || cmx < abstol) continue;
          lu_int where = Wbegin[j];
          while (Windex[where] != i) where++;
          const double x = std::fabs(Wvalue[where]);
          if (x != 0.0 && x >= abstol && x >= reltol * cmx) {
            MC = cost;
            rbest = i;
            cbest = j;
            stable = true;
            if (cost <= static_cast<std::int64_t>(nz) * (nz - 1)) goto done;
          }
        }
        if (cheap && !stable) {
          // Park the row where the row search does not look.
          lu_list_move(i, m + 1, rowflink, rowblink, m, nullptr);
        } else if (++nsearch >= search_limit) {
          goto done;
        }
      }
    }
    if (cbest < 0 && weak_col >= 0) {
      // Only columns without an acceptable entry are left: take one out of
      // the bump as a dependent column.
      lu_remove_col(r, weak_col);
      cbest = weak_col;
      rbest = -1;
    }
  done:
    r->search_count += nsearch;
    if (new_min_col >= 0) r->min_col_count = new_min_col;
    if (new_min_row >= 0) r->min_row_count = new_min_row;
  }

  r->pivot_row = rbest;
  r->pivot_col = cbest;
  r->time_search += lu_toc(tic);
  return BASICLU_OK;
}

}  // namespace pm
