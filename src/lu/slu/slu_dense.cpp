// SLU solves with dense right-hand sides: FTRAN (B y = a) and BTRAN
// (B' y = a) from a full array into a full array. Only exact zeros are
// skipped; no drop tolerance applies.
#include "lu/slu/slu.h"

namespace pm {

void slu_ftranl_dd(slu_inv* inv, double* a) {
  slu_eta_scatter_dd(inv, a, 0, inv->mark);
  if (inv->update_type == 1) slu_eta_dot_dd(inv, a, inv->mark, inv->top);
}

void slu_ftran_dd(slu_inv* inv, double* y, double* a) {
  if (inv->m <= 0) return;
  slu_ftranl_dd(inv, a);
  slu_ftranu_dd(inv, y, a);
}

void slu_ftranu_dd(slu_inv* inv, double* y, double* a) {
  const int m = inv->m;
  const int* prow = inv->prow.data();
  const int* pcol = inv->pcol.data();
  const double* diag = inv->diag.data();
  const slu_linefile& C = inv->ucol;
  const int* cbeg = C.beg.data();
  const int* ccnt = C.cnt.data();
  const int* cind = C.ind.data();
  const double* cval = C.val.data();
  for (int k = m - 1; k >= 0; --k) {
    int r = prow[k];
    int c = pcol[k];
    double g = diag[r] * a[r];
    y[c] = g;
    a[r] = 0.0;
    if (g != 0.0) {
      for (int e = cbeg[c], end = cbeg[c] + ccnt[c]; e < end; ++e) a[cind[e]] -= cval[e] * g;
    }
  }
  if (inv->update_type == 0) slu_eta_scatter_dd(inv, y, inv->mark, inv->top);
}

void slu_btranu_dd(slu_inv* inv, double* y, double* a) {
  const int m = inv->m;
  const int* prow = inv->prow.data();
  const int* pcol = inv->pcol.data();
  const double* diag = inv->diag.data();
  const slu_linefile& R = inv->urow;
  const int* rbeg = R.beg.data();
  const int* rcnt = R.cnt.data();
  const int* rind = R.ind.data();
  const double* rval = R.val.data();
  for (int k = 0; k < m; ++k) {
    int c = pcol[k];
    int r = prow[k];
    double x = a[c];
    a[c] = 0.0;
    if (x == 0.0) continue;
    x *= diag[r];
    y[r] = x;
    for (int e = rbeg[r], end = rbeg[r] + rcnt[r]; e < end; ++e) a[rind[e]] -= rval[e] * x;
  }
}

namespace {

void btran_l_dense(slu_inv* inv, double* y) {
  const int m = inv->m;
  const int* lperm = inv->lperm.data();
  const int* lbeg = inv->lrow_beg.data();
  const int* lind = inv->lrow_ind.data();
  const double* lval = inv->lrow_val.data();
  for (int q = m - 1; q >= 0; --q) {
    int r = lperm[q];
    double v = y[r];
    if (v == 0.0) continue;
    for (int e = lbeg[r]; e < lbeg[r + 1]; ++e) y[lind[e]] -= lval[e] * v;
  }
}

}  // namespace

// Row etas transposed on y (by row), newest first.
void slu_btranf_dd(slu_inv* inv, double* y) {
  slu_eta_scatter_dd<true>(inv, y, inv->mark, inv->top);
}

void slu_btran_dd(slu_inv* inv, double* y, double* a) {
  if (inv->m <= 0) return;
  if (inv->update_type == 0) {
    slu_eta_dot_dd<true>(inv, a, inv->mark, inv->top);
    slu_btranu_dd(inv, y, a);
  } else {
    slu_btranu_dd(inv, y, a);
    if (inv->update_type == 1) slu_btranf_dd(inv, y);
  }
  btran_l_dense(inv, y);
}

void slu_btranl_dd(slu_inv* inv, double* y) { btran_l_dense(inv, y); }

}  // namespace pm
