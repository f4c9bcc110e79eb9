// 1-norm condition estimate of the basis matrix (Hager's method as used by
// LAPACK's estimator) and the basis check run at the start of a simplex.
#include <cmath>
#include <vector>

#include "lu/basis_repair.h"
#include "pemlo.h"
#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"

namespace pm {

namespace {

// Dense copy of a transformation result (dense or packed).
void to_dense(const sparsv* v, int m, std::vector<double>& dst) {
  if (v->nnz < 0) {
    for (int i = 0; i < m; ++i) dst[i] = v->val[i];
  } else {
    std::fill(dst.begin(), dst.end(), 0.0);
    for (int k = 0; k < v->nnz; ++k) dst[v->ind[k]] += v->val[k];
  }
}

struct WorkVectors {
  sparsv* in = nullptr;
  sparsv* out = nullptr;
  ~WorkVectors() {
    freesparsv(&in);
    freesparsv(&out);
  }
};

// y := B^-1 x (or B^-T x), both dense, through the engine.
void solve(GLP* glp, WorkVectors& w, const std::vector<double>& x, std::vector<double>& y,
           bool transposed) {
  const int m = glp->m;
  for (int i = 0; i < m; ++i) w.in->val[i] = x[i];
  w.in->nnz = -1;
  w.out->nnz = -1;
  if (transposed)
    PMI_lu_btran(glp, w.in, w.out);
  else
    PMI_lu_ftran(glp, w.in, w.out, 0);
  to_dense(w.out, m, y);
}

double sum_abs(const std::vector<double>& y) {
  double s = 0.0;
  for (double v : y) s += std::fabs(v);
  return s;
}

void signs(std::vector<double>& y) {
  for (double& v : y) v = v >= 0.0 ? 1.0 : -1.0;
}

}  // namespace

void pmi_get_basis_cond1est(GLP* glp) {
  if (!glp) return;
  const int stat = PMI_lu_stat(glp);
  if (stat == 1 || stat == 3) {
    glp->cond1est = 1e29;
    return;
  }
  // The same factors of the same basis give the same estimate.
  const unsigned long long key = PMI_lu_basis_key(glp);
  if (glp->cond1est_serial == glp->fact_serial && glp->cond1est_key == key &&
      PMI_lu_eta_size(glp) == 0)
    return;
  const int m = glp->m;
  double bnorm = 0.0;
  for (int p = 0; p < m; ++p) {
    const spcol& c = glp->col[glp->rbas[p]];
    double s = 0.0;
    for (int k = 0; k < c.len; ++k) s += std::fabs(c.val[k]);
    if (s > bnorm) bnorm = s;
  }
  if (m == 0) {
    glp->bnorm1 = 0.0;
    glp->cond1est = 1.0;
    return;
  }
  WorkVectors w;
  w.in = newsparsv(m + 1, true);
  w.out = newsparsv(m + 1, true);
  if (!w.in || !w.out) return;  // estimate left unchanged
  std::vector<double> x(m, 1.0 / m), y(m), z(m);
  solve(glp, w, x, y, false);
  double est = sum_abs(y);
  signs(y);
  solve(glp, w, y, z, true);
  int previous = -1;
  for (int sweep = 2; sweep <= 5; ++sweep) {
    int j = 0;
    for (int i = 1; i < m; ++i)
      if (std::fabs(z[i]) > std::fabs(z[j])) j = i;
    if (j == previous) break;
    previous = j;
    std::fill(x.begin(), x.end(), 0.0);
    x[j] = 1.0;
    solve(glp, w, x, y, false);
    const double next = sum_abs(y);
    if (next <= est) {
      est = next;
      break;
    }
    est = next;
    signs(y);
    solve(glp, w, y, z, true);
  }
  glp->bnorm1 = bnorm;
  glp->cond1est = bnorm * est;
  glp->cond1est_serial = glp->fact_serial;
  glp->cond1est_key = key;
}

namespace {

// Ill-conditioned or unrecoverable basis with code `code`.
int condest_fallback(GLP* glp, int* fellback, int code) {
  pmi_spx_log(glp, glp->prtfg, " (*unstable*)");
  if (!fellback) return code;
  pmi_spx_log(glp, glp->prtfg,
              "\nWARNING: current basis is ill-conditioned, falling back to identity matrix (I)");
  PMI_spx_set_biden(glp, glp->cbas, glp->rbas);
  glp->cond1est = 1.0;
  glp->reps = glp->reps0;
  glp->ceps = glp->ceps0;
  *fellback = 1;
  return 0;
}

}  // namespace

int pmi_check_condest(GLP* glp, int* fellback) {
  if (!glp) return PMERR_NULL_POINTER;
  if (!glp->slu && PMI_lu_create(glp) != 0) return 2;
  int status = PMI_lu_stat(glp);
  const int eta = PMI_lu_eta_size(glp);
  pmi_spx_log(glp, glp->prtfg, "\nChecking condest of B (psize=%d, stat=%d) ...", eta, status);
  bool factored = false;
  if (eta != 0 || status == 5) {
    pmi_spx_log(glp, glp->prtfg, "\nFactoring B ...");
    status = PMI_lu_fact(glp);
    factored = status == 0;
  }
  if (status == 0) {
    pmi_spx_log(glp, glp->prtfg, "\nComputing condest of B ...");
    pmi_get_basis_cond1est(glp);
    if (glp->prtfg) {
      pmi_spx_log(glp, glp->prtfg, " cond1est(B): %g", glp->cond1est);
      pmi_spx_log(glp, glp->prtfg, " cond2est(B): %g", glp->condest2);
      pmi_spx_log(glp, glp->prtfg, " cond4est(B): %g", glp->condest4);
    }
    const double c = glp->cond1est;
    if (c > 1e20 || (c > 1e15 && glp->condest2 > 1e15)) return condest_fallback(glp, fellback, 3);
    double t;
    if (c > 1e10 && c < 1e15)
      t = std::max(glp->mkweps, 0.375);
    else if (c > 1e7 && c < 1e10)
      t = std::max(glp->mkweps, 0.1825);
    else {
      // The run's first refactorization may take this factorization over.
      if (factored) PMI_lu_mark_fresh(glp);
      return 0;
    }
    if (t >= 0.001 && t <= 0.9) {
      const int r = PMI_lu_set_dpar(glp, 1103, t);
      glp->mkweps = t;  // the engine may not mirror the tolerance; keep the record in step
      if ((r == 0 || r == 2010) && glp->prtfg)
        pmi_spx_log(glp, glp->prtfg,
                    "\n%c%6d %8.0f : new mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                    glp->mchar, glp->nfact, glp->iter, t, glp->fiter, glp->rcond,
                    glp->condest2, PM_SPX_HERE);
    }
    return 0;
  }
  if (glp->prtfg) {
    pmi_spx_log(glp, glp->prtfg, "\nWARNING: Factorization failed. ");
    pmi_spx_log(glp, glp->prtfg, " rcond(B)   : %g", glp->rcond);
    pmi_spx_log(glp, glp->prtfg, " cond2est(B): %g", glp->condest2);
    pmi_spx_log(glp, glp->prtfg, " cond4est(B): %g", glp->condest4);
    pmi_spx_log(glp, glp->prtfg, " rank       : %d (%d)", PMI_lu_get_rank(glp), glp->m);
  }
  if (glp->basrecov != 2 && PMI_lu_stat(glp) == 1) {
    int nfact = 0, nslack = 0;
    const int r = recover_basis2(glp, &nfact, &nslack);
    if (r == 2 || r == 4) return r;
    if (r == 0) return 0;
    return condest_fallback(glp, fellback, r);
  }
  if (status == 2 || status == 4) return status;
  return condest_fallback(glp, fellback, status);
}

}  // namespace pm
