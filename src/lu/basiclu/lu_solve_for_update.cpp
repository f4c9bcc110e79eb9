// Solves that prepare an update: the FTRAN of the entering column stores the
// spike after the U column file; the BTRAN of the leaving position stores the
// row eta after the row-eta file.
#include <cmath>

#include "lu/basiclu/lu_internal.h"

namespace pm {

lu_int lu_solve_for_update(lu_record* r, lu_int nrhs, const lu_int* irhs, const double* xrhs,
                           lu_int* p_nlhs, lu_int* ilhs, double* lhs, char trans) {
  const lu_int m = r->m;
  const bool want_solution = p_nlhs && ilhs && lhs;
  double* work = r->dwork0;
  lu_int* pattern_symb = r->iwork1;
  lu_int* pattern = r->iwork1 + m;
  lu_int* pstack = lu_int_scratch(r->dwork1);
  lu_int status = BASICLU_OK;
  double tic[2];
  lu_tic(tic);

  if (!lu_is_trans(trans)) {
    const lu_int nz = lu_solve_sparse_lower(r, nrhs, irhs, xrhs);
    const lu_int room = r->Umem - r->Ubegin[m];
    if (room < nz + 1) {
      r->extra_U = nz + 1 - room;
      for (lu_int n = 0; n < nz; n++) work[pattern[n]] = 0.0;
      status = BASICLU_MORE_MEMORY;
    } else {
      lu_int put = r->Ubegin[m];
      for (lu_int n = 0; n < nz; n++) {
        const lu_int i = pattern[n];
        r->Uindex[put] = i;
        r->Uvalue[put++] = work[i];
      }
      r->Uindex[put] = -1;
      r->ftran_col = 0;
      if (want_solution) {
        lu_solve_sparse_upper(r, nz, p_nlhs, ilhs, lhs);
      } else {
        for (lu_int n = 0; n < nz; n++) work[pattern[n]] = 0.0;
      }
    }
  } else {
    const lu_int j = irhs[0];
    const lu_int i = r->pmap[j];
    const lu_int* Wbegin = r->Wbegin;
    const lu_int* Wend = r->Wend;
    const lu_int* Windex = r->Windex;
    const double* Wvalue = r->Wvalue;
    lu_int M = ++r->marker;
    const lu_int top = lu_solve_symbolic(m, Wbegin, Wend, Windex, Wend[j] - Wbegin[j],
                                         Windex + Wbegin[j], pattern_symb, pstack, r->marked, M);
    const lu_int eta_begin = r->Rbegin[r->nforrest];
    if (r->Lmem - eta_begin < m - top) {
      r->extra_L = (m - top) - (r->Lmem - eta_begin);
      status = BASICLU_MORE_MEMORY;
    } else {
      for (lu_int pos = Wbegin[j]; pos < Wend[j]; pos++) work[Windex[pos]] = Wvalue[pos];
      lu_solve_triangular(m - top, pattern_symb + top, Wbegin, Wend, Windex, Wvalue,
                          r->col_pivot, 0.0, work, pattern, &r->U_flops);
      lu_int put = eta_begin;
      for (lu_int t = top; t < m; t++) {
        const lu_int jj = pattern_symb[t];
        r->Lindex[put] = r->pmap[jj];
        r->Lvalue[put++] = work[jj];
        work[jj] = 0.0;
      }
      r->Rbegin[r->nforrest + 1] = put;
      r->Rrow[r->nforrest] = i;
      r->btran_row = j;

      if (want_solution) {
        M = ++r->marker;
        const double piv = r->col_pivot[j];
        lu_int nz = 0;
        pattern[nz++] = i;
        lhs[i] = 1.0 / piv;
        r->marked[i] = M;
        const double tol = std::fabs(piv) * r->drop_tol;
        for (lu_int pos = eta_begin; pos < put; pos++) {
          if (std::fabs(r->Lvalue[pos]) > tol) {
            const lu_int row = r->Lindex[pos];
            pattern[nz++] = row;
            lhs[row] = -r->Lvalue[pos] / piv;
            r->marked[row] = M;
          }
        }
        lu_solve_sparse_trans_lower(r, nz, M, p_nlhs, ilhs, lhs, true);
      }
    }
  }

  const double elapsed = lu_toc(tic);
  r->time_solve += elapsed;
  r->time_solve_total += elapsed;
  return status;
}

}  // namespace pm
