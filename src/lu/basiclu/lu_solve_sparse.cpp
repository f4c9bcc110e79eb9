// Sparse solves: right-hand side and result held as nonzero patterns. The
// work costs time in proportion to the nonzeros touched; once an intermediate
// result has more than m * sparse_threshold nonzeros, U (or L') is applied by
// a sequential sweep instead.
#include <cmath>

#include "lu/basiclu/lu_internal.h"

namespace pm {

namespace {

// Row etas, oldest first, on the 'N' work vector; new nonzero rows join the
// pattern (marked with M).
lu_int apply_row_etas_forward(lu_record* r, double* work, lu_int* pattern, lu_int nz, lu_int M) {
  const lu_int* Lindex = r->Lindex;
  const double* Lvalue = r->Lvalue;
  lu_int* marked = r->marked;
  std::int64_t ops = 0;
  for (lu_int k = 0; k < r->nforrest; k++) {
    const lu_int ipivot = r->Rrow[k];
    double x = 0.0;
    for (lu_int pos = r->Rbegin[k]; pos < r->Rbegin[k + 1]; pos++) {
      x += work[Lindex[pos]] * Lvalue[pos];
      ops++;
    }
    work[ipivot] -= x;
    if (x != 0.0 && marked[ipivot] != M) {
      marked[ipivot] = M;
      pattern[nz++] = ipivot;
    }
  }
  r->R_flops += ops;
  r->update_cost_num += static_cast<double>(ops);
  return nz;
}

}  // namespace

// Steps L and row etas of the 'N' solve; returns the nonzero count of the
// partially transformed vector, whose pattern is iwork1[m..].
lu_int lu_solve_sparse_lower(lu_record* r, lu_int nrhs, const lu_int* irhs, const double* xrhs) {
  const lu_int m = r->m;
  double* work = r->dwork0;
  lu_int* pattern_symb = r->iwork1;
  lu_int* pattern = r->iwork1 + m;
  lu_int* pstack = lu_int_scratch(r->dwork1);
  lu_int* marked = r->marked;

  const lu_int M = ++r->marker;
  const lu_int top = lu_solve_symbolic(m, r->Lbegin, nullptr, r->Lindex, nrhs, irhs, pattern_symb,
                                       pstack, marked, M);
  for (lu_int n = 0; n < nrhs; n++) work[irhs[n]] = xrhs[n];
  lu_int nz = lu_solve_triangular(m - top, pattern_symb + top, r->Lbegin, nullptr, r->Lindex,
                                  r->Lvalue, nullptr, r->drop_tol, work, pattern, &r->L_flops);
  if (nz < m - top) {
    for (lu_int t = top; t < m; t++) {
      const lu_int i = pattern_symb[t];
      if (work[i] == 0.0) marked[i]--;
    }
  }
  return apply_row_etas_forward(r, work, pattern, nz, M);
}

// Step U of the 'N' solve from the pattern iwork1[m..m+nz); clears the work
// vector and writes the result into lhs/ilhs.
void lu_solve_sparse_upper(lu_record* r, lu_int nz, lu_int* p_nlhs, lu_int* ilhs, double* lhs) {
  const lu_int m = r->m;
  double* work = r->dwork0;
  const lu_int* Uindex = r->Uindex;
  const double* Uvalue = r->Uvalue;
  const double droptol = r->drop_tol;
  const lu_int nz_sparse = static_cast<lu_int>(m * r->sparse_threshold);
  lu_int nlhs = 0;

  if (nz > nz_sparse) {
    std::int64_t ops = 0;
    for (lu_int k = r->pivotlen - 1; k >= 0; k--) {
      const lu_int i = r->pivotrow[k];
      if (work[i] == 0.0) continue;
      const double x = work[i] / r->row_pivot[i];
      work[i] = 0.0;
      ops++;
      for (lu_int pos = r->Ubegin[i]; Uindex[pos] >= 0; pos++) {
        work[Uindex[pos]] -= x * Uvalue[pos];
        ops++;
      }
      if (std::fabs(x) > droptol) {
        const lu_int j = r->pivotcol[k];
        ilhs[nlhs++] = j;
        lhs[j] = x;
      }
    }
    r->U_flops += ops;
  } else {
    lu_int* pattern_symb = r->iwork1;
    lu_int* pattern = r->iwork1 + m;
    lu_int* pstack = lu_int_scratch(r->dwork1);
    const lu_int M = ++r->marker;
    const lu_int top = lu_solve_symbolic(m, r->Ubegin, nullptr, Uindex, nz, pattern, pattern_symb,
                                         pstack, r->marked, M);
    nlhs = lu_solve_triangular(m - top, pattern_symb + top, r->Ubegin, nullptr, Uindex, Uvalue,
                               r->row_pivot, droptol, work, ilhs, &r->U_flops);
    for (lu_int n = 0; n < nlhs; n++) {
      const lu_int i = ilhs[n];
      const lu_int j = r->qmap[i];
      ilhs[n] = j;
      lhs[j] = work[i];
      work[i] = 0.0;
    }
  }
  *p_nlhs = nlhs;
}

// Row etas (newest first) and L' of the 'T' solve, starting from the result
// of U' scattered into lhs with pattern iwork1[m..m+nz) marked with M.
void lu_solve_sparse_trans_lower(lu_record* r, lu_int nz, lu_int M, lu_int* p_nlhs,
                                 lu_int* ilhs, double* lhs, bool count_etas) {
  const lu_int m = r->m;
  const lu_int* Lindex = r->Lindex;
  const double* Lvalue = r->Lvalue;
  lu_int* marked = r->marked;
  lu_int* pattern = r->iwork1 + m;
  const double droptol = r->drop_tol;

  std::int64_t ops = 0;
  for (lu_int k = r->nforrest - 1; k >= 0; k--) {
    const double x = lhs[r->Rrow[k]];
    if (x == 0.0) continue;
    for (lu_int pos = r->Rbegin[k]; pos < r->Rbegin[k + 1]; pos++) {
      const lu_int i = Lindex[pos];
      lhs[i] -= x * Lvalue[pos];
      ops++;
      if (marked[i] != M) {
        marked[i] = M;
        pattern[nz++] = i;
      }
    }
  }
  r->R_flops += ops;
  if (count_etas) r->update_cost_num += static_cast<double>(ops);

  const lu_int nz_sparse = static_cast<lu_int>(m * r->sparse_threshold);
  lu_int nlhs = 0;
  if (nz > nz_sparse) {
    std::int64_t lops = 0;
    for (lu_int k = m - 1; k >= 0; k--) {
      const lu_int i = r->p[k];
      const double x = lhs[i];
      if (x == 0.0) continue;
      for (lu_int pos = r->Ltbegin_p[k]; Lindex[pos] >= 0; pos++) {
        lhs[Lindex[pos]] -= x * Lvalue[pos];
        lops++;
      }
      if (std::fabs(x) > droptol)
        ilhs[nlhs++] = i;
      else
        lhs[i] = 0.0;
    }
    r->L_flops += lops;
  } else {
    lu_int* pattern_symb = r->iwork1;
    lu_int* pstack = lu_int_scratch(r->dwork1);
    const lu_int M2 = ++r->marker;
    const lu_int top = lu_solve_symbolic(m, r->Ltbegin, nullptr, Lindex, nz, pattern,
                                         pattern_symb, pstack, marked, M2);
    nlhs = lu_solve_triangular(m - top, pattern_symb + top, r->Ltbegin, nullptr, Lindex, Lvalue,
                               nullptr, droptol, lhs, ilhs, &r->L_flops);
  }
  *p_nlhs = nlhs;
}

void lu_solve_sparse(lu_record* r, lu_int nrhs, const lu_int* irhs, const double* xrhs,
                     lu_int* p_nlhs, lu_int* ilhs, double* lhs, char trans) {
  const lu_int m = r->m;
  double tic[2];
  lu_tic(tic);

  if (!lu_is_trans(trans)) {
    const lu_int nz = lu_solve_sparse_lower(r, nrhs, irhs, xrhs);
    lu_solve_sparse_upper(r, nz, p_nlhs, ilhs, lhs);
  } else {
    double* work = r->dwork0;
    lu_int* pattern_symb = r->iwork1;
    lu_int* pattern = r->iwork1 + m;
    lu_int* pstack = lu_int_scratch(r->dwork1);
    lu_int M = ++r->marker;
    const lu_int top = lu_solve_symbolic(m, r->Wbegin, r->Wend, r->Windex, nrhs, irhs,
                                         pattern_symb, pstack, r->marked, M);
    for (lu_int n = 0; n < nrhs; n++) work[irhs[n]] = xrhs[n];
    const lu_int nz =
        lu_solve_triangular(m - top, pattern_symb + top, r->Wbegin, r->Wend, r->Windex,
                            r->Wvalue, r->col_pivot, r->drop_tol, work, pattern, &r->U_flops);
    M = ++r->marker;
    for (lu_int n = 0; n < nz; n++) {
      const lu_int j = pattern[n];
      const lu_int i = r->pmap[j];
      pattern[n] = i;
      lhs[i] = work[j];
      work[j] = 0.0;
      r->marked[i] = M;
    }
    lu_solve_sparse_trans_lower(r, nz, M, p_nlhs, ilhs, lhs, true);
  }

  const double elapsed = lu_toc(tic);
  r->time_solve += elapsed;
  r->time_solve_total += elapsed;
}

}  // namespace pm
