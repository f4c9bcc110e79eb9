// Dense solves with the factors and the row etas: B x = b and B' y = c.
#include "lu/basiclu/lu_internal.h"

namespace pm {

void lu_solve_dense(lu_record* r, const double* rhs, double* lhs, char trans) {
  const lu_int m = r->m;
  const lu_int nforrest = r->nforrest;
  const lu_int* Lindex = r->Lindex;
  const double* Lvalue = r->Lvalue;
  const lu_int* Uindex = r->Uindex;
  const double* Uvalue = r->Uvalue;
  const lu_int* Windex = r->Windex;
  const double* Wvalue = r->Wvalue;
  const lu_int* p = r->p;
  const lu_int* Rbegin = r->Rbegin;
  const lu_int* Rrow = r->Rrow;
  double* work = r->dwork1;

  lu_garbage_perm(r);
  assert(r->pivotlen == m);
  const lu_int* pivotcol = r->pivotcol;
  const lu_int* pivotrow = r->pivotrow;

  for (lu_int i = 0; i < m; i++) work[i] = rhs[i];

  if (!lu_is_trans(trans)) {
    for (lu_int k = 0; k < m; k++) {
      double x = 0.0;
      for (lu_int pos = r->Ltbegin_p[k]; Lindex[pos] >= 0; pos++)
        x += work[Lindex[pos]] * Lvalue[pos];
      work[p[k]] -= x;
    }
    for (lu_int k = 0; k < nforrest; k++) {
      double x = 0.0;
      for (lu_int pos = Rbegin[k]; pos < Rbegin[k + 1]; pos++) x += work[Lindex[pos]] * Lvalue[pos];
      work[Rrow[k]] -= x;
    }
    for (lu_int k = m - 1; k >= 0; k--) {
      const lu_int j = pivotcol[k];
      const lu_int i = pivotrow[k];
      const double x = work[i] / r->row_pivot[i];
      for (lu_int pos = r->Ubegin[i]; Uindex[pos] >= 0; pos++) work[Uindex[pos]] -= x * Uvalue[pos];
      lhs[j] = x;
    }
  } else {
    for (lu_int k = 0; k < m; k++) {
      const lu_int j = pivotcol[k];
      const lu_int i = pivotrow[k];
      const double x = work[j] / r->col_pivot[j];
      for (lu_int pos = r->Wbegin[j]; pos < r->Wend[j]; pos++) work[Windex[pos]] -= x * Wvalue[pos];
      lhs[i] = x;
    }
    for (lu_int k = nforrest - 1; k >= 0; k--) {
      const double x = lhs[Rrow[k]];
      for (lu_int pos = Rbegin[k]; pos < Rbegin[k + 1]; pos++) lhs[Lindex[pos]] -= x * Lvalue[pos];
    }
    for (lu_int k = m - 1; k >= 0; k--) {
      double x = 0.0;
      for (lu_int pos = r->Lbegin_p[k]; Lindex[pos] >= 0; pos++) x += lhs[Lindex[pos]] * Lvalue[pos];
      lhs[p[k]] -= x;
    }
  }
}

}  // namespace pm
