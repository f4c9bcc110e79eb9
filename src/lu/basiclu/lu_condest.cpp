// Checks after a factorization: condition estimates of the triangular
// factors, norms of the factorized matrix and the residual test.
#include <cmath>

#include "lu/basiclu/lu_internal.h"

namespace pm {

double lu_normest(lu_int m, const lu_int* begin, const lu_int* index, const double* value,
                  const double* pivot, const lu_int* perm, int upper, double* work) {
  if (m <= 0) return 0.0;
  const lu_int kbeg = upper ? 0 : m - 1;
  const lu_int kend = upper ? m : -1;
  const lu_int kinc = upper ? 1 : -1;

  double sum1 = 0.0, max1 = 0.0;
  for (lu_int kk = kbeg; kk != kend; kk += kinc) {
    const lu_int k = perm ? perm[kk] : kk;
    double s = 0.0;
    bool empty = true;
    for (lu_int pos = begin[k]; index[pos] >= 0; pos++) {
      s -= value[pos] * work[index[pos]];
      empty = false;
    }
    double x = empty ? 1.0 : (s >= 0 ? s + 1.0 : s - 1.0);
    if (pivot) x /= pivot[k];
    work[k] = x;
    sum1 += std::fabs(x);
    if (std::fabs(x) > max1) max1 = std::fabs(x);
  }

  double sum2 = 0.0;
  for (lu_int kk = kend - kinc; kk != kbeg - kinc; kk -= kinc) {
    const lu_int k = perm ? perm[kk] : kk;
    double y = work[k];
    if (pivot) {
      y /= pivot[k];
      work[k] = y;
    }
    for (lu_int pos = begin[k]; index[pos] >= 0; pos++) work[index[pos]] -= y * value[pos];
    sum2 += std::fabs(y);
  }
  const double ratio = sum2 / sum1;
  return ratio > max1 ? ratio : max1;
}

double lu_condest(lu_int m, const lu_int* begin, const lu_int* index, const double* value,
                  const double* pivot, const lu_int* perm, int upper, double* work,
                  double* norm_out, double* normest_out) {
  double norm = 0.0;
  for (lu_int i = 0; i < m; i++) {
    double colsum = pivot ? std::fabs(pivot[i]) : 1.0;
    for (lu_int pos = begin[i]; index[pos] >= 0; pos++) colsum += std::fabs(value[pos]);
    if (colsum > norm) norm = colsum;
  }
  const double normest = lu_normest(m, begin, index, value, pivot, perm, upper, work);
  if (norm_out) *norm_out = norm;
  if (normest_out) *normest_out = normest;
  return norm * normest;
}

void lu_matrix_norm(lu_record* r, const lu_int* Bbegin, const lu_int* Bend, const lu_int* Bi,
                    const double* Bx) {
  const lu_int m = r->m;
  const lu_int rank = r->rank;
  double* rowsum = r->dwork1;
  assert(r->nupdate == 0);
  for (lu_int i = 0; i < m; i++) rowsum[i] = 0.0;
  double onenorm = 0.0;
  for (lu_int k = 0; k < rank; k++) {
    const lu_int j = r->pivotcol[k];
    double colsum = 0.0;
    for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) {
      colsum += std::fabs(Bx[pos]);
      rowsum[Bi[pos]] += std::fabs(Bx[pos]);
    }
    if (colsum > onenorm) onenorm = colsum;
  }
  for (lu_int k = rank; k < m; k++) {
    rowsum[r->pivotrow[k]] += 1.0;
    if (1.0 > onenorm) onenorm = 1.0;
  }
  double infnorm = 0.0;
  for (lu_int i = 0; i < m; i++)
    if (rowsum[i] > infnorm) infnorm = rowsum[i];
  r->onenorm = onenorm;
  r->infnorm = infnorm;
}

void lu_residual_test(lu_record* r, const lu_int* Bbegin, const lu_int* Bend, const lu_int* Bi,
                      const double* Bx) {
  const lu_int m = r->m;
  const lu_int rank = r->rank;
  const lu_int* Lindex = r->Lindex;
  const double* Lvalue = r->Lvalue;
  const lu_int* Uindex = r->Uindex;
  const double* Uvalue = r->Uvalue;
  const lu_int* pivotrow = r->pivotrow;
  const lu_int* pivotcol = r->pivotcol;
  const lu_int* p = r->p;
  const double* row_pivot = r->row_pivot;
  double* rhs = r->dwork0;
  double* lhs = r->dwork1;
  assert(r->nupdate == 0);

  // B' x = r.
  for (lu_int k = 0; k < m; k++) {
    const lu_int i = p[k];
    double s = 0.0;
    for (lu_int pos = r->Ltbegin_p[k]; Lindex[pos] >= 0; pos++) s += Lvalue[pos] * lhs[Lindex[pos]];
    const double rk = s <= 0 ? 1.0 : -1.0;
    rhs[i] = rk;
    lhs[i] = rk - s;
  }
  for (lu_int k = m - 1; k >= 0; k--) {
    const lu_int i = pivotrow[k];
    const double x = lhs[i] / row_pivot[i];
    lhs[i] = x;
    for (lu_int pos = r->Ubegin[i]; Uindex[pos] >= 0; pos++) lhs[Uindex[pos]] -= Uvalue[pos] * x;
  }
  for (lu_int k = 0; k < m; k++) {
    const lu_int i = pivotrow[k];
    if (k < rank) {
      const lu_int j = pivotcol[k];
      const double xj = lhs[i];
      for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) rhs[Bi[pos]] -= Bx[pos] * xj;
    } else {
      rhs[i] -= lhs[i];
    }
  }
  double err1 = 0.0, norm1 = 0.0;
  for (lu_int i = 0; i < m; i++) {
    err1 += std::fabs(rhs[i]);
    norm1 += std::fabs(lhs[i]);
  }

  // B'^T y = r.
  for (lu_int k = 0; k < m; k++) {
    const lu_int i = pivotrow[k];
    double s = 0.0;
    for (lu_int pos = r->Ubegin[i]; Uindex[pos] >= 0; pos++) s += Uvalue[pos] * lhs[Uindex[pos]];
    const double rk = s <= 0 ? 1.0 : -1.0;
    rhs[i] = rk;
    lhs[i] = (rk - s) / row_pivot[i];
  }
  for (lu_int k = m - 1; k >= 0; k--) {
    double s = 0.0;
    for (lu_int pos = r->Lbegin_p[k]; Lindex[pos] >= 0; pos++) s += Lvalue[pos] * lhs[Lindex[pos]];
    lhs[p[k]] -= s;
  }
  for (lu_int k = 0; k < m; k++) {
    const lu_int i = pivotrow[k];
    if (k < rank) {
      const lu_int j = pivotcol[k];
      double s = 0.0;
      for (lu_int pos = Bbegin[j]; pos < Bend[j]; pos++) s += Bx[pos] * lhs[Bi[pos]];
      rhs[i] -= s;
    } else {
      rhs[i] -= lhs[i];
    }
  }
  double err2 = 0.0, norm2 = 0.0;
  for (lu_int i = 0; i < m; i++) {
    err2 += std::fabs(rhs[i]);
    norm2 += std::fabs(lhs[i]);
  }

  lu_matrix_norm(r, Bbegin, Bend, Bi, Bx);
  assert(r->onenorm > 0 && r->infnorm > 0);
  const double res1 = err1 / (m + r->onenorm * norm1);
  const double res2 = err2 / (m + r->infnorm * norm2);
  r->residual = res1 > res2 ? res1 : res2;
  for (lu_int i = 0; i < m; i++) rhs[i] = 0.0;
}

}  // namespace pm
