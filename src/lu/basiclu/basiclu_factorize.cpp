// The factorization driver with its resumable pipeline (singletons, bump
// set-up, bump elimination, assembly), and the export of the factors.
#include "lu/basiclu/lu_internal.h"

namespace pm {

lu_int basiclu_factorize(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                         double* Ux, lu_int* Wi, double* Wx, const lu_int* Bbegin,
                         const lu_int* Bend, const lu_int* Bi, const double* Bx, lu_int resume) {
  double tic[2];
  lu_tic(tic);
  lu_record rec;
  lu_record* r = &rec;
  if (lu_load(r, istore, xstore, Li, Lx, Ui, Ux, Wi, Wx) != BASICLU_OK) return BASICLU_BAD_STORE;
  if (!Li || !Lx || !Ui || !Ux || !Wi || !Wx || !Bbegin || !Bend || !Bi || !Bx)
    return lu_save(r, istore, xstore, BASICLU_MISSING_ARGUMENT);

  if (!resume) {
    lu_reset(r);
    r->resume_step = 1;
  } else if (r->resume_step < 1 || r->resume_step > 4) {
    return lu_save(r, istore, xstore, BASICLU_BAD_CALL);
  }

  lu_int status = BASICLU_OK;
  if (r->resume_step == 1) {
    status = lu_singletons(r, Bbegin, Bend, Bi, Bx);
    if (status == BASICLU_OK) r->resume_step = 2;
  }
  if (status == BASICLU_OK && r->resume_step == 2) {
    status = lu_setup_bump(r, Bbegin, Bend, Bi, Bx);
    if (status == BASICLU_OK) r->resume_step = 3;
  }
  if (status == BASICLU_OK && r->resume_step == 3) {
    status = lu_factorize_bump(r);
    if (status == BASICLU_OK) r->resume_step = 4;
  }
  if (status == BASICLU_OK && r->resume_step == 4) {
    status = lu_build_factors(r);
    if (status == BASICLU_OK) {
      const lu_int m = r->m;
      r->btran_row = r->ftran_col = -1;
      r->nupdate = 0;
      r->factor_count++;
      r->resume_step = 0;
      r->L_condest = lu_condest(m, r->Lbegin, r->Lindex, r->Lvalue, nullptr, r->p, 0, r->dwork1,
                                &r->L_norm, &r->Linv_normest);
      r->U_condest = lu_condest(m, r->Ubegin, r->Uindex, r->Uvalue, r->row_pivot, r->p, 1,
                                r->dwork1, &r->U_norm, &r->Uinv_normest);
      lu_residual_test(r, Bbegin, Bend, Bi, Bx);
      r->update_cost_den = 250.0 * (0.07 * r->matrix_nnz + 0.04 * m + 0.2 * r->bump_nz +
                                    0.2 * r->search_count + 0.008 * static_cast<double>(r->factor_ops));
      status = r->rank < m ? BASICLU_SINGULAR_WARNING : BASICLU_OK;
    }
  }

  const double elapsed = lu_toc(tic);
  r->time_factor += elapsed;
  r->time_factor_total += elapsed;
  return lu_save(r, istore, xstore, status);
}

lu_int basiclu_get_factors(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                           double* Ux, lu_int* Wi, double* Wx, lu_int* rowperm, lu_int* colperm,
                           lu_int* Lcolptr, lu_int* Lrowidx, double* Lvalue_, lu_int* Ucolptr,
                           lu_int* Urowidx, double* Uvalue_) {
  lu_record rec;
  lu_record* r = &rec;
  if (lu_load(r, istore, xstore, Li, Lx, Ui, Ux, Wi, Wx) != BASICLU_OK) return BASICLU_BAD_STORE;
  if (r->nupdate != 0) return lu_save(r, istore, xstore, BASICLU_BAD_CALL);
  const lu_int m = r->m;

  if (rowperm)
    for (lu_int k = 0; k < m; k++) rowperm[k] = r->pivotrow[k];
  if (colperm)
    for (lu_int k = 0; k < m; k++) colperm[k] = r->pivotcol[k];

  if (Lcolptr && Lrowidx && Lvalue_) {
    if (!Li || !Lx) return lu_save(r, istore, xstore, BASICLU_MISSING_ARGUMENT);
    lu_int* iwork1 = r->iwork1;
    lu_int put = 0;
    for (lu_int k = 0; k < m; k++) {
      Lcolptr[k] = put;
      Lrowidx[put] = k;
      Lvalue_[put] = 1.0;
      iwork1[r->p[k]] = put + 1;
      put += r->Lbegin_p[k + 1] - r->Lbegin_p[k];
    }
    Lcolptr[m] = put;
    assert(put == r->Lnz + m);
    for (lu_int k = 0; k < m; k++) {
      for (lu_int pos = r->Ltbegin_p[k]; r->Lindex[pos] >= 0; pos++) {
        const lu_int at = iwork1[r->Lindex[pos]]++;
        Lrowidx[at] = k;
        Lvalue_[at] = r->Lvalue[pos];
      }
    }
  }

  if (Ucolptr && Urowidx && Uvalue_) {
    if (!Wi || !Wx) return lu_save(r, istore, xstore, BASICLU_MISSING_ARGUMENT);
    lu_int* iwork1 = r->iwork1;
    for (lu_int j = 0; j < m; j++) iwork1[j] = 0;
    for (lu_int k = 0; k < m; k++) {
      const lu_int j = r->pivotcol[k];
      for (lu_int pos = r->Wbegin[j]; pos < r->Wend[j]; pos++) iwork1[r->Windex[pos]]++;
    }
    lu_int put = 0;
    for (lu_int k = 0; k < m; k++) {
      const lu_int j = r->pivotcol[k];
      Ucolptr[k] = put;
      const lu_int count = iwork1[j];
      iwork1[j] = put;
      put += count;
      Urowidx[put] = k;
      Uvalue_[put++] = r->col_pivot[j];
    }
    Ucolptr[m] = put;
    assert(put == r->Unz + m);
    for (lu_int k = 0; k < m; k++) {
      const lu_int j = r->pivotcol[k];
      for (lu_int pos = r->Wbegin[j]; pos < r->Wend[j]; pos++) {
        const lu_int at = iwork1[r->Windex[pos]]++;
        Urowidx[at] = k;
        Uvalue_[at] = r->Wvalue[pos];
      }
    }
  }
  return BASICLU_OK;
}

}  // namespace pm
