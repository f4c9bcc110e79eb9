// Per-iteration computations around the primal pivot choice: the basis
// update, the automatic choice between partial and devex pricing, the
// multipliers and reduced costs, the dual-infeasibility scans and the
// statistics of the current point.
#include <cmath>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

bool verdict_reason(int w) {
  return w == WFACT_CHKOPT || w == WFACT_CHKFSB || w == WFACT_NUMERR || w == WFACT_CHKUNB;
}

double value_of(const GLP* glp, int j) {
  const int s = glp->cbas[j];
  if (s >= 0) return glp->xb[s];
  if (s == -1 || s == -4) return glp->lb[j];
  if (s == -2) return glp->ub[j];
  return 0.0;
}

// Dual infeasibility of variable j without tolerance.
double dual_violation(int s, double d) {
  if (s == -3) return std::fabs(d);
  if (s == -2 && d > 0.0) return d;
  if (s == -1 && d < 0.0) return -d;
  return 0.0;
}

}  // namespace

int pbasupd(GLP* glp) {
  if ((glp->oprfree & 0x8000) && glp->wfact == WFACT_NO) {
    const int reason = PMI_lu_get_wfact(glp);
    if (reason != 0) pmi_raise_wfact(glp, reason, PM_SPX_HERE);
  }
  int rc;
  do {
    rc = PMI_spx_bupdate(glp);
  } while (rc == 4 || rc == 1);
  if (rc == 2) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :**Out of memory (rtnval:%d).", glp->mchar,
                glp->nfact, glp->iter, rc);
  } else if (rc == 3) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :**Numeric difficulty (rtnval:%d).", glp->mchar,
                glp->nfact, glp->iter, rc);
  } else if (glp->dualstat == 1) {
    glp->dualstat = 2;
  }
  return rc;
}

void pckstp(GLP* glp) {
  const double L = PMI_lu_num_lnonz(glp);
  const double U = PMI_lu_num_unonz(glp);
  if (glp->wfact == WFACT_NO || verdict_reason(glp->wfact) || glp->iter == 0.0 ||
      glp->nsuperbas > 0 || glp->iter == glp->iter0)
    return;
  const double m = glp->m;
  const double excess = L + U - 1.5 * m;
  const double fill = glp->nzcap > 0 && m > 0 ? excess * excess / (glp->nzcap * m) : 0.0;
  const double deg = (glp->ndegen - glp->ndegen0) / (glp->iter - glp->iter0);
  const double size = m + glp->n;
  if (glp->stpedg == 0 && !glp->itercb) {
    if (fill + deg > 1.2 || glp->iter > size) {
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : switch to devex", glp->mchar, glp->nfact,
                    glp->iter);
      glp->stpedg = 2;
      pmi_reset_norms(glp, 0);
    }
  } else if (glp->pphase == 1 && glp->npinf == 0) {
    glp->pphase = 2;
    if (fill + deg < 1.0 && glp->iter < size) {
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : switch to partial", glp->mchar, glp->nfact,
                    glp->iter);
      glp->stpedg = 0;
    }
  }
}

void pcalcrdc(GLP* glp) {
  glp->dualstat = 0;
  if (glp->stpedg != 0)
    pddual(glp);
  else
    ppdual(glp);
  pmi_set_dynceps(glp);
  if (glp->stpedg != 0) {
    pdrdc(glp);
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    const int variant = glp->altopt ? 1 : glp->ppartial;
    if (variant == 2) {
      const bool full = pprdc2(glp);
      if (glp->ndinf > 0) glp->candbeg = 0;
      // A second pass after a full one that found dual infeasibilities is
      // again a full pass over the same multipliers: the same result.
      if (pass == 0 && full && glp->ndinf > 0) break;
    } else if (variant == 3) {
      pprdc3(glp);
      if (glp->ndinf > 0) {
        glp->candbeg = 0;
        glp->candend = glp->ndinf;
      }
    } else {
      pprdc1(glp);
      glp->candbeg = 0;
    }
    if (pass == 1) break;
    if (glp->ndinf == 0 && glp->npinf > 0) {
      double dinfmax = 0.0;
      if (pscanfirstrdc(glp, &dinfmax) == glp->n + glp->m) {
        if (glp->prtfg)
          pmi_spx_log(glp, glp->prtfg,
                      "\n%c%6d %8.0f : WARNING: fullscan indicates dual feasibility at ceps=%e, "
                      "dinfmax=%e, **npinf=%d",
                      glp->mchar, glp->nfact, glp->iter, glp->ceps, dinfmax, glp->npinf);
        break;
      }
    }
  }
}

int pscanfirstrdc(GLP* glp, double* dinfmax) {
  const double tol = pprice_tol(glp);
  const int N = glp->n + glp->m;
  double worst = 0.0;
  int found = N;
  for (int j = 0; j < N; ++j) {
    const int s = glp->cbas[j];
    const double d = glp->rdc[j];
    if (pattractive(s, d, tol)) {
      found = j;
      glp->candbeg = 0;
      break;
    }
    const double v = dual_violation(s, d);
    if ((s == -1 || s == -2 || s == -3) && v > worst) worst = v;
  }
  if (glp->npinf > 0) worst /= glp->bigM;
  *dinfmax = worst;
  return found;
}

int pmi_num_dinfs(GLP* glp) {
  const double tol = pprice_tol(glp);
  int count = 0;
  for (int j = 0; j < glp->n + glp->m; ++j) count += pattractive(glp->cbas[j], glp->rdc[j], tol);
  return count;
}

void pcalcstat(GLP* glp, const double* cost, double* objval, double* suminf, double* sumpinf,
               double* sumdinf, double* maxpinf, double* maxdinf, double objconst, int store) {
  const int n = glp->n, m = glp->m;
  double h = 0.0, g = 0.0, e = 0.0;
  for (int j = 0; j < n; ++j) {
    const int s = glp->cbas[j];
    if (s != -3) h += cost[j] * value_of(glp, j);
    const double v = dual_violation(s, glp->rdc[j]);
    g += v;
    if (v > e) e = v;
  }
  double beyond = 0.0, total = 0.0, largest = 0.0, ysq = 0.0, cbsq = 0.0;
  for (int i = 0; i < m; ++i) {
    const int b = glp->rbas[i];
    const double x = glp->xb[i];
    if (glp->rstat[i] != 'F') {
      double viol = 0.0;
      if (x < glp->lb[b]) viol = glp->lb[b] - x;
      if (x > glp->ub[b]) viol = x - glp->ub[b];
      total += viol;
      if (viol > largest) largest = viol;
      if (x - glp->lb[b] < -glp->reps) beyond += glp->lb[b] - x;
      if (x - glp->ub[b] > glp->reps) beyond += x - glp->ub[b];
    }
    if (glp->duals) ysq += glp->duals[i] * glp->duals[i];
    cbsq += cost[b] * cost[b];
    const int logical = n + i;
    const double v = dual_violation(glp->cbas[logical], glp->rdc[logical]);
    g += v;
    if (v > e) e = v;
  }
  if (glp->npinf > 0) {
    e /= glp->bigM;
    g /= glp->bigM;
  }
  e *= 1.0 / glp->oscal;
  g *= 1.0 / glp->oscal;
  for (int k = 0; k < glp->nsuperbas; ++k) h += cost[glp->sbcol[k]] * glp->sbval[k];
  *objval = h / glp->oscal + objconst;
  *suminf = beyond;
  *sumpinf = total;
  *sumdinf = g;
  *maxpinf = largest;
  *maxdinf = e;
  if (!store) return;
  glp->cbnorm = std::sqrt(cbsq);
  glp->ynorm = std::sqrt(ysq);
  glp->objuser = glp->sense * *objval;
  glp->pobj = glp->objuser + glp->bigM * *suminf;
  if (glp->npinf == 0 && glp->wfactcnt[WFACT_CHKOPT] > 10 && ysq > 1e16 &&
      *maxdinf < glp->ceps * std::sqrt(std::sqrt(ysq)))
    glp->ndinf = 0;
}

int double_comp(const void* a, const void* b) {
  const double x = **static_cast<const double* const*>(a);
  const double y = **static_cast<const double* const*>(b);
  if (x == y) return 0;
  return x > y ? 1 : -1;
}

int pmi_dbgchk_inf(GLP* glp, int where) {
  (void)glp;
  (void)where;
  return 0;
}

}  // namespace pm
