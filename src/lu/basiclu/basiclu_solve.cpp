// Public solve entries: argument and state checks around the solves.
#include "lu/basiclu/lu_internal.h"

namespace pm {

namespace {

bool have_factor_arrays(const lu_int* Li, const double* Lx, const lu_int* Ui, const double* Ux,
                        const lu_int* Wi, const double* Wx) {
  return Li && Lx && Ui && Ux && Wi && Wx;
}

bool valid_rhs(lu_int m, lu_int nrhs, const lu_int* irhs) {
  if (nrhs < 0 || nrhs > m) return false;
  for (lu_int n = 0; n < nrhs; n++)
    if (irhs[n] < 0 || irhs[n] >= m) return false;
  return true;
}

}  // namespace

lu_int basiclu_solve_dense(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                           double* Ux, lu_int* Wi, double* Wx, const double* rhs, double* lhs,
                           char trans) {
  lu_record rec;
  if (lu_load(&rec, istore, xstore, Li, Lx, Ui, Ux, Wi, Wx) != BASICLU_OK)
    return BASICLU_BAD_STORE;
  if (!have_factor_arrays(Li, Lx, Ui, Ux, Wi, Wx) || !rhs || !lhs)
    return lu_save(&rec, istore, xstore, BASICLU_MISSING_ARGUMENT);
  if (rec.nupdate < 0) return lu_save(&rec, istore, xstore, BASICLU_BAD_CALL);
  lu_solve_dense(&rec, rhs, lhs, trans);
  return lu_save(&rec, istore, xstore, BASICLU_OK);
}

lu_int basiclu_solve_sparse(lu_int* istore, double* xstore, lu_int* Li, double* Lx, lu_int* Ui,
                            double* Ux, lu_int* Wi, double* Wx, lu_int nrhs, const lu_int* irhs,
                            const double* xrhs, lu_int* p_nlhs, lu_int* ilhs, double* lhs,
                            char trans) {
  lu_record rec;
  if (lu_load(&rec, istore, xstore, Li, Lx, Ui, Ux, Wi, Wx) != BASICLU_OK)
    return BASICLU_BAD_STORE;
  if (!have_factor_arrays(Li, Lx, Ui, Ux, Wi, Wx) || !irhs || !xrhs || !p_nlhs || !ilhs || !lhs)
    return lu_save(&rec, istore, xstore, BASICLU_MISSING_ARGUMENT);
  if (rec.nupdate < 0) return lu_save(&rec, istore, xstore, BASICLU_BAD_CALL);
  if (!valid_rhs(rec.m, nrhs, irhs)) return lu_save(&rec, istore, xstore, BASICLU_BAD_ARGUMENT);
  lu_solve_sparse(&rec, nrhs, irhs, xrhs, p_nlhs, ilhs, lhs, trans);
  return lu_save(&rec, istore, xstore, BASICLU_OK);
}

lu_int basiclu_solve_for_update(lu_int* istore, double* xstore, lu_int* Li, double* Lx,
                                lu_int* Ui, double* Ux, lu_int* Wi, double* Wx, lu_int nrhs,
                                const lu_int* irhs, const double* xrhs, lu_int* p_nlhs,
                                lu_int* ilhs, double* lhs, char trans) {
  lu_record rec;
  if (lu_load(&rec, istore, xstore, Li, Lx, Ui, Ux, Wi, Wx) != BASICLU_OK)
    return BASICLU_BAD_STORE;
  const bool trans_solve = lu_is_trans(trans);
  if (!have_factor_arrays(Li, Lx, Ui, Ux, Wi, Wx) || !irhs || (!trans_solve && !xrhs))
    return lu_save(&rec, istore, xstore, BASICLU_MISSING_ARGUMENT);
  if (rec.nupdate < 0) return lu_save(&rec, istore, xstore, BASICLU_BAD_CALL);
  if (rec.nforrest == rec.m) return lu_save(&rec, istore, xstore, BASICLU_UPDATE_LIMIT);
  if (trans_solve) {
    if (irhs[0] < 0 || irhs[0] >= rec.m)
      return lu_save(&rec, istore, xstore, BASICLU_BAD_ARGUMENT);
  } else if (!valid_rhs(rec.m, nrhs, irhs)) {
    return lu_save(&rec, istore, xstore, BASICLU_BAD_ARGUMENT);
  }
  const lu_int status = lu_solve_for_update(&rec, nrhs, irhs, xrhs, p_nlhs, ilhs, lhs, trans);
  return lu_save(&rec, istore, xstore, status);
}

}  // namespace pm
