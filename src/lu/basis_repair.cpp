// Saved bases, rollback of logged pivots and the repair of singular bases.
#include "lu/basis_repair.h"

#include <cstring>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp_flags.h"
#include "simplex/record/pivot_history.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

int total(const GLP* glp) { return glp->n + glp->m; }

// Bound move of a nonbasic variable: lower <-> upper, other statuses stay.
bool flip_bound(GLP* glp, int j) {
  int& s = glp->cbas[j];
  if (s == -1) {
    s = -2;
    return true;
  }
  if (s == -2) {
    s = -1;
    return true;
  }
  return false;
}

// Puts `leave` back into basis position `pos` and `enter` out with `status`.
void swap_back(GLP* glp, int pos, int leave, int enter, int status) {
  glp->cbas[leave] = pos;
  glp->rbas[pos] = leave;
  glp->cbas[enter] = status < 0 ? status : -1;
}

// Entry before `index` in the ring, -1 when there is none.
int previous_entry(const SimHist* h, int index) {
  if (index == h->oldest) return -1;
  if (index > 0) return index - 1;
  return h->wraps > 0 ? h->capacity - 1 : -1;
}

// Common start of the repairs: the slack basis needs no factorization.
// The flag alone is not trusted: every basic variable must be a logical.
bool slack_basis_shortcut(GLP* glp) {
  if (!glp->slackbas) return false;
  for (int p = 0; p < glp->m; ++p)
    if (glp->rbas[p] < glp->n) return false;
  if (glp->stpedg == 1 && glp->dnorm)
    for (int i = 0; i < glp->m; ++i) glp->dnorm[i] = 1.0;
  if (glp->stpedg == 2 && glp->pweight)
    for (int j = 0; j < total(glp); ++j) glp->pweight[j] = j < glp->n ? 1.0 : 0.0;
  return true;
}

}  // namespace

int PMI_spx_save_curbas(GLP* glp, SavedBasis* slot) {
  if (!glp || !slot || !slot->stat) return 0;
  const int N = total(glp);
  slot->hist_idx = simhist_top(glp->hist);
  slot->cond2est = glp->condest2;
  slot->rcond = glp->rcond;
  slot->iter = glp->iter;
  int changes = 0;
  for (int j = 0; j < N; ++j) {
    if (slot->nused != 0 && glp->cbas[j] < 0 && slot->stat[j] != glp->cbas[j]) ++changes;
    slot->stat[j] = glp->cbas[j];
  }
  if (glp->cshift && glp->dpertsave)
    std::memcpy(glp->dpertsave, glp->cshift, sizeof(double) * static_cast<size_t>(N));
  if (glp->stpedg == 2 && glp->pweight && glp->pweightsave)
    std::memcpy(glp->pweightsave, glp->pweight, sizeof(double) * static_cast<size_t>(N));
  if (glp->stpedg == 1 && glp->dnorm && glp->dnormsave)
    std::memcpy(glp->dnormsave, glp->dnorm, sizeof(double) * static_cast<size_t>(glp->m));
  if (changes > 0 || slot->nused == 0) {
    slot->nused = 0;
    if (glp->prtfg & 0x100)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f :Saved current basis as the %s basis, top:%d, cond2est:%g, "
                  "rcond:%g, bhash=%llx",
                  glp->mchar, glp->nfact, glp->iter, slot->is_best ? "best" : "fallback",
                  slot->hist_idx, glp->condest2, glp->rcond,
                  static_cast<unsigned long long>(glp->bhash));
  } else if (glp->prtfg & 0x100) {
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :WARNING: current basis already the fallback basis, top:%d, "
                "bhash=%llx",
                glp->mchar, glp->nfact, glp->iter, slot->hist_idx,
                static_cast<unsigned long long>(glp->bhash));
  }
  return 0;
}

int pmi_restore_bas(GLP* glp, SavedBasis* slot) {
  if (!glp || !slot || !slot->stat) return 3;
  slot->nused += 1;
  slot->ncalls += 1;
  glp->spxflags |= kBasisRestored;
  const int N = total(glp);
  const bool phase3 = glp->dual && glp->dphase == 3;
  for (int j = 0; j < N; ++j) {
    int s = slot->stat[j];
    if (s >= 0) {
      if (s < glp->m) glp->rbas[s] = j;
    } else if (phase3) {
      const double l = glp->lb[j], u = glp->ub[j];
      if (l <= -glp->inf || (glp->bndinf > 0.0 && l <= -glp->bndinf))
        s = -3;
      else if (u >= glp->inf || (glp->bndinf > 0.0 && u >= glp->bndinf))
        s = -1;
    }
    glp->cbas[j] = s;
  }
  glp->slackbas = 0;
  if (glp->dual && glp->rowmat) reset_nnb(glp);
  pmi_spx_log(glp, glp->prtfg,
              "\n%c%6d %8.0f : restored fallback basis (#nused:%d, #ncalls:%d, iter-saved:%g, "
              "hist_idx:%d, cond2est:%g, rcond:%g, bhash:%llx)",
              glp->mchar, glp->nfact, glp->iter, slot->nused, slot->ncalls, slot->iter,
              slot->hist_idx, slot->cond2est, slot->rcond, 0ULL);
  const int r = pmi_reset_norms(glp, 1);
  if (glp->npshift != 0) pmi_remove_pshifts(glp);
  return r;
}

int pmi_restore_oldbas(GLP* glp) { return pmi_restore_bas(glp, fallback_basis(glp)); }

void pmi_undo_curpivot(GLP* glp) {
  if (glp->pivi == -2 || glp->pivj < 0) return;
  if (glp->pivi < 0) {
    flip_bound(glp, glp->pivj);
  } else {
    if (glp->pivi >= glp->m || glp->vleave < 0 || glp->vleave >= total(glp)) return;
    swap_back(glp, glp->pivi, glp->vleave, glp->pivj, glp->jstat0);
  }
  if (glp->prtfg & 0x100)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :Previous basis is restored, pivi:%d, in:%d, out:%d (rej:%d)",
                glp->mchar, glp->nfact, glp->iter, glp->pivi, glp->vleave, glp->pivj, 1);
  pmi_reject_col(glp, glp->pivj, PM_SPX_HERE);
}

int pmi_restore_prevbas(GLP* glp, int rej) {
  SimHist* h = glp->hist;
  const bool trace = (glp->prtfg & 0x100) != 0;
  if (!h || h->top < 0) {
    if (trace)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : WARNING: cannot rollback, no iterations were logged (top:%d)",
                  glp->mchar, glp->nfact, glp->iter, h ? h->top : -1);
    return -1;
  }
  if (h->top == h->oldest) {
    if (trace)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : WARNING: cannot rollback, reached to tail:%d (top:%d)",
                  glp->mchar, glp->nfact, glp->iter, h->oldest, h->top);
    return -1;
  }
  const SimHistEntry e = h->entries[h->top];
  if (e.pivi < 0) {
    if (e.pivj >= 0 && e.pivj < total(glp) && !flip_bound(glp, e.pivj))
      pmi_spx_log(glp, glp->prtfg, "\nWARNING: swing bound cbas[%d]=%d, lb=%g, ub=%g", e.pivj,
                  glp->cbas[e.pivj], glp->lb[e.pivj], glp->ub[e.pivj]);
  } else if (e.pivi < glp->m && e.vleave >= 0 && e.vleave < total(glp) && e.pivj >= 0 &&
             e.pivj < total(glp)) {
    swap_back(glp, e.pivi, e.vleave, e.pivj, e.pivbas);
  }
  glp->pert = e.per;
  h->top -= 1;
  if (h->top < 0) h->top = h->capacity - 1;
  if (trace)
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : Basis is rolled back to iter %g (top:%d), pivi:%d, in:%d, "
                "out:%d, pivbas=%d (rej:%d)",
                glp->mchar, glp->nfact, glp->iter, h->entries[h->top].it, h->top, e.pivi,
                e.vleave, e.pivj, e.pivbas, rej);
  if (rej != 0 && e.pivj >= 0) pmi_reject_col(glp, e.pivj, PM_SPX_HERE);
  return h->top;
}

int pmi_restore_prevfac(GLP* glp, int* steps) {
  SimHist* h = glp->hist;
  int count = 0;
  if (steps) *steps = 0;
  if (!h || h->top < 0) return -1;
  int prev = previous_entry(h, h->top);
  if (prev < 0) return -1;
  int result = h->top;
  while (prev >= 0 && h->entries[h->top].fiter > h->entries[prev].fiter) {
    result = pmi_restore_prevbas(glp, h->entries[h->top].fiter <= 2 ? 1 : 0);
    if (result < 0) break;
    ++count;
    prev = previous_entry(h, h->top);
  }
  pmi_reset_norms(glp, 1);
  if (steps) *steps = count;
  pmi_spx_log(glp, glp->prtfg,
              "\n%c%6d %8.0f : rolled back to previous fact in %d steps, top:%d, size:%d",
              glp->mchar, glp->nfact, glp->iter, count, result, h->capacity);
  if (glp->dual && glp->rowmat) reset_nnb(glp);
  return result;
}

void pmi_reset_prgstats(GLP* glp) {
  glp->pivi = 0;
  glp->pivj = -1;
  if (glp->pert != 0 && (glp->prtfg & 0x100))
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : removing perturbation(%d), file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, glp->npert, PM_SPX_HERE);
  glp->pert = 0;
  glp->refdinf = 1e30;
  glp->bestdinf = 1e30;
  glp->refinf = 1e30;
  glp->bestinf = 1e30;
  glp->refndinf = 0;
}

int recover_basis1(GLP* glp, int* nfact) {
  if (nfact) *nfact = 0;
  if (slack_basis_shortcut(glp)) return 0;
  int r = pmi_restore_oldbas(glp);
  if (r != 0) return r;
  if (glp->refactfrq <= glp->refactmin || glp->iter == 0) return 3;
  r = PMI_lu_fact(glp);
  if (nfact) *nfact += 1;
  if (r == 0) {
    pmi_reset_prgstats(glp);
    return 0;
  }
  return (r == 2 || r == 4) ? r : 3;
}

int recover_basis2(GLP* glp, int* nfact, int* nslack) {
  if (nfact) *nfact = 0;
  if (nslack) *nslack = 0;
  if (slack_basis_shortcut(glp)) return 0;
  const bool trace = (glp->prtfg & 0x100) != 0;
  int r = PMI_lu_stat(glp);
  // Each round pivots at least one slack in, so m + 1 rounds always suffice.
  for (int round = 0; r == 1 && round <= glp->m; ++round) {
    if (trace)
      pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : %s: Pivoting in artificials...", glp->mchar,
                  glp->nfact, glp->iter, "pmi_restore_artbas");
    int k = 0;
    PMI_lu_sing_num(glp, &k);
    if (k <= 0) {
      if (trace) {
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : %s: Warning -- no dependent rows/cols were found.",
                    glp->mchar, glp->nfact, glp->iter, "pmi_restore_artbas");
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : %s: Terminating with numerical error.",
                    glp->mchar, glp->nfact, glp->iter, "pmi_restore_artbas");
      }
      r = 3;
      break;
    }
    for (int i = 0; i < k && r == 1; ++i) {
      int p = -1, row = -1;
      if (PMI_lu_sing_idx(glp, &p, &row, i) != 0 || p < 0 || p >= glp->m || row < 0 ||
          row >= glp->m) {
        r = 3;
        break;
      }
      const int slack = glp->n + row;
      if (glp->cbas[slack] >= 0) {  // the slack is basic already: no exchange possible
        glp->pivi = -2;
        glp->pivj = -1;
        r = 3;
        break;
      }
      glp->pivi = p;
      glp->pivj = slack;
      glp->vleave = glp->rbas[p];
      glp->jstat0 = glp->cbas[slack];
      const int old = glp->vleave;
      const double l = glp->lb[old], u = glp->ub[old];
      glp->cbas[old] = (l <= -glp->inf && u >= glp->inf) ? -3 : (l <= -glp->inf ? -2 : -1);
      glp->rbas[p] = slack;
      glp->cbas[slack] = p;
      if (trace)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : %s: pivout=%6d, pivin=%6d at row=%6d",
                    glp->mchar, glp->nfact, glp->iter, "pmi_restore_artbas", glp->vleave,
                    glp->pivj, glp->pivi);
      glp->iter += 1;
      simhist_update(glp, glp->hist);
    }
    if (r != 1) break;
    if (nslack) *nslack += k;
    r = PMI_lu_fact(glp);
    if (nfact) *nfact += 1;
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : pivoted-in %d artificial vars, rank:%d (%d)",
                glp->mchar, glp->nfact, glp->iter, k, PMI_lu_get_rank(glp), glp->m);
    if (r == 1 && trace)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f :%s: Repaired basis is still singular... Adding more artificial vars...",
                  glp->mchar, glp->nfact, glp->iter, "recover_basis2");
    if (r == 0) {
      pmi_reset_prgstats(glp);
      r = pmi_reset_norms(glp, 0);
    }
  }
  if (glp->dual && glp->rowmat) reset_nnb(glp);
  pmi_spx_log(glp, glp->prtfg, "\n Basis recovery (2) terminated (retval=%d). ", r);
  pmi_spx_log(glp, glp->prtfg, " rcond(B)   : %g", glp->rcond);
  pmi_spx_log(glp, glp->prtfg, " cond2est(B): %g", glp->condest2);
  pmi_spx_log(glp, glp->prtfg, " cond4est(B): %g", glp->condest4);
  return r;
}

int recover_basis3(GLP* glp, int* nfact, int* nrolls) {
  if (nfact) *nfact = 0;
  if (nrolls) *nrolls = 0;
  if (slack_basis_shortcut(glp)) return 0;
  pmi_undo_curpivot(glp);
  int steps = 0;
  if (pmi_restore_prevfac(glp, &steps) < 0) return recover_basis1(glp, nfact);
  if (nrolls) *nrolls += 1;
  if (glp->ratrange != 2 && glp->ratrange_max > 1 && PMI_lu_set_ipar(glp, 1000, 2) == 0) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : set ratrange:%d (old:%d), ierr=%d, file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, 2, glp->ratrange, 0, PM_SPX_HERE);
    glp->ratrange = 2;
  }
  int r = PMI_lu_fact(glp);
  if (nfact) *nfact += 1;
  const bool trace = (glp->prtfg & 0x100) != 0;
  if (r == 1 && trace)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : Repaired basis is still singular... ", glp->mchar,
                glp->nfact, glp->iter);
  if (r == 3 && trace)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : Numeric error during basis recovery. ",
                glp->mchar, glp->nfact, glp->iter);
  if (r == 2 && trace)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : Out-of-memory during basis recovery. ",
                glp->mchar, glp->nfact, glp->iter);
  if (r == 0) {
    glp->pivi = 0;
    glp->pivj = -1;
    r = pmi_reset_norms(glp, 0);
  }
  if (glp->dual && glp->rowmat) reset_nnb(glp);
  return r;
}

void pmi_adjust_param(GLP* glp) {
  if (glp->refactfrq - 9 > glp->refactmin) {
    glp->refactfrq -= 10;
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : new refactfrq:%d (change:%d), fiter=%d, file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, glp->refactfrq, -10, glp->fiter, PM_SPX_HERE);
  }
}

}  // namespace pm
