// Step 1 of the factorization: check the input matrix, build its row-wise
// copy and pivot the column and row singletons reachable by cascading.
//
// Each active column (row) keeps the XOR of its active row (column) indices
// and a counter -1 - (number of active entries) in qinv (pinv); when the
// counter says one entry is left, the XOR is that entry's index.
#include <cmath>
#include <cstdint>

#include "lu/basiclu/lu_internal.h"

namespace pm {

namespace {

lu_int singleton_cols(lu_record* r, const lu_int* Bbegin, const lu_int* Bend, const lu_int* Bi,
                      lu_int rank) {
  const lu_int m = r->m;
  const lu_int* Wbegin = r->Wbegin;
  const lu_int* Windex = r->Windex;
  const double* Wvalue = r->Wvalue;
  lu_int* Uindex = r->Uindex;
  double* Uvalue = r->Uvalue;
  lu_int* Ubegin = r->Ubegin;
  lu_int* Lindex = r->Lindex;
  lu_int* Lbegin_p = r->Lbegin_p;
  lu_int* pinv = r->pinv;
  lu_int* qinv = r->qinv;
  double* col_pivot = r->col_pivot;
  lu_int* iset = r->iwork1;
  lu_int* queue = r->iwork1 + m;
  const double abstol = r->abs_pivot_tol;

  lu_int qtail = 0;
  for (lu_int j = 0; j < m; j++) {
    if (qinv[j] >= 0) continue;
    lu_int x = 0;
    for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) x ^= Bi[pos];
    iset[j] = x;
    const lu_int count = Bend[j] - Bbegin[j];
    qinv[j] = -1 - count;
    if (count == 1) queue[qtail++] = j;
  }

  const lu_int r0 = rank;
  lu_int put = Ubegin[r0];
  for (lu_int qhead = 0; qhead < qtail; qhead++) {
    const lu_int j = queue[qhead];
    assert(qinv[j] == -2 || qinv[j] == -1);
    if (qinv[j] == -1) continue;
    const lu_int i = iset[j];
    assert(i >= 0 && i < m && pinv[i] < 0);
    lu_int where = Wbegin[i];
    while (Windex[where] != j) where++;
    const double piv = Wvalue[where];
    if (piv == 0 || std::fabs(piv) < abstol) continue;
    qinv[j] = rank;
    pinv[i] = rank;
    for (lu_int pos = Wbegin[i]; pos < Wbegin[i + 1]; pos++) {
      const lu_int j2 = Windex[pos];
      if (qinv[j2] < 0) {
        Uindex[put] = j2;
        Uvalue[put++] = Wvalue[pos];
        iset[j2] ^= i;
        qinv[j2]++;
        if (qinv[j2] == -2) queue[qtail++] = j2;
      }
    }
    Ubegin[rank + 1] = put;
    col_pivot[j] = piv;
    rank++;
  }
  for (lu_int k = r0; k < rank; k++) {
    Lindex[Lbegin_p[k]] = -1;
    Lbegin_p[k + 1] = Lbegin_p[k] + 1;
  }
  return rank;
}

lu_int singleton_rows(lu_record* r, const lu_int* Bbegin, const lu_int* Bend, const lu_int* Bi,
                      const double* Bx, lu_int rank) {
  const lu_int m = r->m;
  const lu_int* Wbegin = r->Wbegin;
  const lu_int* Windex = r->Windex;
  lu_int* Ubegin = r->Ubegin;
  lu_int* Lindex = r->Lindex;
  double* Lvalue = r->Lvalue;
  lu_int* Lbegin_p = r->Lbegin_p;
  lu_int* pinv = r->pinv;
  lu_int* qinv = r->qinv;
  double* col_pivot = r->col_pivot;
  lu_int* iset = r->iwork1;
  lu_int* queue = r->iwork1 + m;
  const double abstol = r->abs_pivot_tol;

  lu_int qtail = 0;
  for (lu_int i = 0; i < m; i++) {
    if (pinv[i] >= 0) continue;
    lu_int x = 0;
    for (lu_int pos = Wbegin[i]; pos < Wbegin[i + 1]; pos++) x ^= Windex[pos];
    iset[i] = x;
    const lu_int count = Wbegin[i + 1] - Wbegin[i];
    pinv[i] = -1 - count;
    if (count == 1) queue[qtail++] = i;
  }

  const lu_int r0 = rank;
  lu_int put = Lbegin_p[r0];
  for (lu_int qhead = 0; qhead < qtail; qhead++) {
    const lu_int i = queue[qhead];
    assert(pinv[i] == -2 || pinv[i] == -1);
    if (pinv[i] == -1) continue;
    const lu_int j = iset[i];
    assert(j >= 0 && j < m && qinv[j] < 0);
    lu_int where = Bbegin[j];
    while (Bi[where] != i) where++;
    const double piv = Bx[where];
    if (piv == 0 || std::fabs(piv) < abstol) continue;
    qinv[j] = rank;
    pinv[i] = rank;
    for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) {
      const lu_int i2 = Bi[pos];
      if (pinv[i2] < 0) {
        Lindex[put] = i2;
        Lvalue[put++] = Bx[pos] / piv;
        iset[i2] ^= j;
        pinv[i2]++;
        if (pinv[i2] == -2) queue[qtail++] = i2;
      }
    }
    Lindex[put++] = -1;
    Lbegin_p[rank + 1] = put;
    col_pivot[j] = piv;
    rank++;
  }
  for (lu_int k = r0; k < rank; k++) Ubegin[k + 1] = Ubegin[r0];
  return rank;
}

}  // namespace

lu_int lu_singletons(lu_record* r, const lu_int* Bbegin, const lu_int* Bend, const lu_int* Bi,
                     const double* Bx) {
  const lu_int m = r->m;
  lu_int* Wbegin = r->Wbegin;
  lu_int* Windex = r->Windex;
  double* Wvalue = r->Wvalue;
  lu_int* iwork1 = r->iwork1;
  double tic[2];
  lu_tic(tic);

  std::int64_t Bnz64 = 0;
  for (lu_int j = 0; j < m; j++) {
    if (Bend[j] < Bbegin[j]) return BASICLU_BAD_ARGUMENT;
    Bnz64 += Bend[j] - Bbegin[j];
  }
  // Every count and position of the kernel is an lu_int.
  if (Bnz64 > INT32_MAX / 2) return BASICLU_BAD_ARGUMENT;
  const lu_int Bnz = static_cast<lu_int>(Bnz64);

  if (r->Lmem < Bnz) r->extra_L = Bnz - r->Lmem;
  if (r->Umem < Bnz) r->extra_U = Bnz - r->Umem;
  if (r->Wmem < Bnz) r->extra_W = Bnz - r->Wmem;
  if (r->extra_L > 0 || r->extra_U > 0 || r->extra_W > 0) return BASICLU_MORE_MEMORY;

  // Row-wise copy of B in W, columns increasing within each row.
  for (lu_int i = 0; i < m; i++) iwork1[i] = 0;
  for (lu_int j = 0; j < m; j++) {
    for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) {
      const lu_int i = Bi[pos];
      if (i < 0 || i >= m) return BASICLU_BAD_ARGUMENT;
      iwork1[i]++;
    }
  }
  lu_int put = 0;
  for (lu_int i = 0; i < m; i++) {
    Wbegin[i] = put;
    put += iwork1[i];
    iwork1[i] = Wbegin[i];
  }
  Wbegin[m] = put;
  bool duplicate = false;
  for (lu_int j = 0; j < m; j++) {
    for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) {
      const lu_int i = Bi[pos];
      const lu_int at = iwork1[i]++;
      Windex[at] = j;
      Wvalue[at] = Bx[pos];
      if (at > Wbegin[i] && Windex[at - 1] == j) duplicate = true;
    }
  }
  if (duplicate) return BASICLU_BAD_ARGUMENT;

  for (lu_int i = 0; i < m; i++) r->pinv[i] = -1;
  for (lu_int j = 0; j < m; j++) r->qinv[j] = -1;
  r->Ubegin[0] = 0;
  r->Lbegin_p[0] = 0;
  r->matrix_nnz = Bnz;

  lu_int rank = 0;
  if (r->nz_bias >= 0) {
    rank = singleton_cols(r, Bbegin, Bend, Bi, rank);
    rank = singleton_rows(r, Bbegin, Bend, Bi, Bx, rank);
  } else {
    rank = singleton_rows(r, Bbegin, Bend, Bi, Bx, rank);
    rank = singleton_cols(r, Bbegin, Bend, Bi, rank);
  }
  for (lu_int i = 0; i < m; i++)
    if (r->pinv[i] < 0) r->pinv[i] = -1;
  for (lu_int j = 0; j < m; j++)
    if (r->qinv[j] < 0) r->qinv[j] = -1;
  r->rank = rank;
  r->time_singletons = lu_toc(tic);
  return BASICLU_OK;
}

}  // namespace pm
