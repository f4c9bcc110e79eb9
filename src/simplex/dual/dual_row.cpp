// Leaving row of the dual simplex and the pivot of one iteration: row
// choice per phase, pivot row, ratio test, entering column, basis swap with
// the bound flips of a long step, and the updates that follow.
#include <cmath>
#include <cstring>

#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/pivot_history.h"
#include "simplex/record/splex_pam.h"
#include "simplex/record/tolerances.h"

namespace pm {

// ---- ratio queues ----

void queue_put_min(RatioEntry* heap, int* count, int index, double key) {
  int c = (*count)++;
  while (c > 0) {
    const int parent = (c - 1) / 2;
    if (!(key < heap[parent].key)) break;
    heap[c] = heap[parent];
    c = parent;
  }
  heap[c] = RatioEntry{index, key};
}

RatioEntry queue_get_min(RatioEntry* heap, int* count) {
  const RatioEntry top = heap[0];
  const int size = --(*count);
  const RatioEntry item = heap[size];
  int k = 0;
  for (;;) {
    int child = 2 * k + 1;
    if (child >= size) break;
    if (child + 1 < size && !(heap[child].key < heap[child + 1].key)) ++child;
    if (!(heap[child].key < item.key)) break;
    heap[k] = heap[child];
    k = child;
  }
  if (size > 0) heap[k] = item;
  heap[size] = top;
  return top;
}

void queue_put_max(RatioEntry* heap, int* count, int index, double key) {
  int c = (*count)++;
  while (c > 0) {
    const int parent = (c - 1) / 2;
    if (!(key > heap[parent].key)) break;
    heap[c] = heap[parent];
    c = parent;
  }
  heap[c] = RatioEntry{index, key};
}

RatioEntry queue_get_max(RatioEntry* heap, int* count) {
  const RatioEntry top = heap[0];
  const int size = --(*count);
  const RatioEntry item = heap[size];
  int k = 0;
  for (;;) {
    int child = 2 * k + 1;
    if (child >= size) break;
    if (child + 1 < size && !(heap[child].key > heap[child + 1].key)) ++child;
    if (!(heap[child].key > item.key)) break;
    heap[k] = heap[child];
    k = child;
  }
  if (size > 0) heap[k] = item;
  heap[size] = top;
  return top;
}

// ---- leaving row ----

namespace {

// Infeasibility of position i in phases 2 and 3 (0 when within tolerance).
double infeas2(const GLP* glp, int i) {
  const int v = glp->rbas[i];
  const double below = glp->xb[i] - glp->lb[v];
  if (below < -glp->reps) return -below;
  const double above = glp->xb[i] - glp->ub[v];
  if (above > glp->reps) return above;
  return 0.0;
}

bool candidate1(const GLP* glp, int i) { return phase1_candidate(glp, i, true); }

double score(const GLP* glp, int i, bool phase1) {
  if (phase1) {
    if (!candidate1(glp, i)) return 0.0;
    const double h = glp->xb1->val[i];
    return h * h / glp->dnorm[i];
  }
  const double f = infeas2(glp, i);
  return f * f / glp->dnorm[i];
}

// Full scan over the rows not rejected; -1 when no row is infeasible.
int scan_rows(GLP* glp, bool phase1) {
  int best = -1;
  double best_score = -glp->inf;
  for (int i = 0; i < glp->m; ++i) {
    if (glp->rstat[i] == '3') continue;
    double s = score(glp, i, phase1);
    if (s <= 0.0) continue;
    if (glp->dpickrow >= 2) s *= 1.0 + 0.5 * glp->dpickrow * spx_draw_double(glp);
    if (s > best_score) {
      best_score = s;
      best = i;
    }
  }
  return best;
}

// Walk of the sorted list from the cursor, with merges; -1 when none.
int walk_list(GLP* glp, bool phase1, int phase) {
  for (;;) {
    while (glp->cndpos < glp->ncinf) {
      const int i = glp->cndlist[glp->cndpos++];
      if (glp->rstat[i] != '0') continue;
      if (phase1 && !candidate1(glp, i)) continue;
      return i;
    }
    glp->mergeleft -= 1;
    if (glp->mergeleft < 0) return -1;
    phase1 ? rhsmerg_phase1(glp) : rhsmerg_phase2(glp);
    if (glp->ncinf == 0) return phase == 3 ? -2 : -1;
  }
}

// Outcomes when no leaving row was found; always 3.
int no_row(GLP* glp, int phase, bool* retry) {
  const int eta = PMI_lu_eta_size(glp);
  *retry = false;
  if (glp->rejrows && glp->rejrows->nnz > 0) {
    pmi_unreject_allrow(glp);
    if (phase == 2) {
      if (glp->prtfg)
        pmi_spx_trace(glp,
                      " no leaving vars (pivi=%d) yet rejected pivots. psize_=%d, wfact=%d, "
                      "stat=%d, dpickrow=%d",
                      glp->pivi, eta, glp->wfact, glp->xstat, glp->dpickrow);
      *retry = true;
      return 3;
    }
    pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
    return 3;
  }
  if (phase != 3 && glp->mergeleft < 0) {
    pmi_raise_wfact(glp, WFACT_MAXDMERGE, PM_SPX_HERE);
    return 3;
  }
  // Phase 1 without candidates: on updated factors (or with the dual
  // infeasibilities gone) a refactorization decides the phase; on fresh
  // factors with dual infeasibilities left the phase-1 problem is solved
  // (the cases below), and another refactorization would change nothing.
  if (phase == 1 && glp->ncinf == 0 && (eta > 0 || glp->ndinf == 0)) {
    pmi_raise_wfact(glp, WFACT_PHASECHG, PM_SPX_HERE);
    if (glp->pert && glp->prtfg)
      pmi_spx_log(glp, glp->prtfg,
                  "\nEnding perturbation. psize_=%d, wfact=%d, stat=%d, npinf=%d, ncinf=%d", eta,
                  8, glp->xstat, glp->npinf, glp->ncinf);
    glp->pert = 0;
    return 3;
  }
  if (eta > 0) {
    pmi_raise_wfact(glp, phase == 3 ? WFACT_CHKOPT : WFACT_CHKFSB, PM_SPX_HERE);
    return 3;
  }
  if (glp->pert) {
    if (phase == 3) {
      pmi_set_xstat_unless(glp, glp->dpickrow != 0 ? XSTAT_SWITCH : XSTAT_UNB, PM_SPX_HERE);
      return 3;
    }
    pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg,
                  "\nEnding perturbation. psize_=%d, wfact=%d, stat=%d, npinf=%d, ncinf=%d", 0, 5,
                  glp->xstat, glp->npinf, glp->ncinf);
    glp->pert = 0;
    glp->dphase = 0;
    return 3;
  }
  if (phase == 2) {
    pmi_set_xstat_unless(glp, glp->npinf == 0 ? XSTAT_OPT : XSTAT_INF, PM_SPX_HERE);
  } else if (phase == 3) {
    pmi_set_xstat_unless(glp, XSTAT_OPT, PM_SPX_HERE);
  } else {
    glp->xstat = XSTAT_INFORUNB;
  }
  return 3;
}

int set_direction(GLP* glp, int i, bool phase1) {
  glp->pivi = i;
  const int v = glp->rbas[i];
  if (phase1) {
    const double h = glp->xb1->val[i];
    const double e = glp->ceps;
    if (glp->lb[v] != glp->ub[v]) {
      if (glp->ub[v] < 1e30 && h < -e) {
        glp->dirup = 1;
      } else if (glp->lb[v] > -1e30 && h > e) {
        glp->dirup = 0;
      }
    } else if (h >= e) {
      glp->dirup = 0;
    } else if (h <= -e) {
      glp->dirup = 1;
    }
  } else {
    if (glp->xb[i] - glp->ub[v] >= glp->reps) {
      glp->dirup = 1;
    } else if (glp->xb[i] - glp->lb[v] <= -glp->reps) {
      glp->dirup = 0;
    }
  }
  return glp->dirup == -1 ? 2 : 0;
}

int find_pivi(GLP* glp, int phase) {
  const bool phase1 = phase != 2 && phase != 3;
  for (int attempt = 0; attempt < 2; ++attempt) {
    glp->pivi = -1;
    glp->dirup = -1;
    if (phase == 2 && glp->pivi_retry >= 0) {
      const int i = glp->pivi_retry;
      if (infeas2(glp, i) > 0.0) return set_direction(glp, i, false);
      if (glp->fiter > 0) return 2;
      glp->pivi_retry = -1;
    }
    int i;
    if (glp->dpickrow == 0) {
      i = walk_list(glp, phase1, phase);
      if (i == -2) {
        pmi_raise_wfact(glp, WFACT_CHKOPT, PM_SPX_HERE);
        return 3;
      }
      if (i == -1 && phase == 3 && glp->mergeleft < 0) {
        pmi_raise_wfact(glp, WFACT_MAXDMERGE, PM_SPX_HERE);
        return 3;
      }
    } else {
      i = scan_rows(glp, phase1);
    }
    if (i >= 0) return set_direction(glp, i, phase1);
    bool retry = false;
    no_row(glp, phase, &retry);
    if (!retry) return 3;
  }
  return 3;
}

}  // namespace

int dual_find_pivi_phase1(GLP* glp) { return find_pivi(glp, 1); }
int dual_find_pivi_phase2(GLP* glp) { return find_pivi(glp, 2); }
int dual_find_pivi_phase3(GLP* glp) { return find_pivi(glp, 3); }

// ---- basis status updates ----

namespace {

void drop_fixed(GLP* glp, int* fixlist, int v) {
  if (v >= glp->n || !fixlist) return;
  for (int k = 0; k < glp->nfixbas; ++k) {
    if (fixlist[k] == v) {
      fixlist[k] = fixlist[glp->nfixbas - 1];
      glp->nfixbas -= 1;
      return;
    }
  }
}

}  // namespace

int update_basis_status_phase(GLP* glp, int* fixlist, int fixedflag) {
  if (std::fabs(glp->mrat) <= glp->ceps || fixedflag) {
    glp->ndegen += 1;
    glp->ndegrun = 1;
  } else {
    glp->ndegrun = 0;
  }
  const int r = glp->pivi;
  const int leave = glp->rbas[r];
  glp->vleave = leave;
  glp->rbas[r] = glp->pivj;
  if (glp->lb[leave] != glp->ub[leave]) {
    glp->cbas[leave] = glp->dirup == 1 ? -2 : -1;
  } else {
    glp->cbas[leave] = -4;
    if (glp->ndegrun == 1) glp->ndegen -= 1;
    drop_fixed(glp, fixlist, leave);
  }
  glp->jstat0 = glp->cbas[glp->pivj];
  glp->cbas[glp->pivj] = r;
  glp->fiter += 1;
  return 0;
}

int update_basis_swap(GLP* glp) {
  if (glp->nbrk <= 1) return 0;
  const int m = glp->m;
  sparsv* in = glp->btrin;
  std::memset(in->val, 0, sizeof(double) * static_cast<size_t>(m));
  in->nnz = -1;
  const sparsv* row = glp->pivrow;
  bool any = false;
  for (int p = glp->nqueue - 1; p >= glp->nqueue - glp->nbrk + 1; --p) {
    const int e = glp->ratq[p].index;
    const int j = row->nnz >= 0 ? row->ind[e] : e;
    double delta = 0.0;
    if (glp->cbas[j] == -1) {
      glp->cbas[j] = -2;
      delta = glp->lb[j] - glp->ub[j];
    } else if (glp->cbas[j] == -2) {
      glp->cbas[j] = -1;
      delta = glp->ub[j] - glp->lb[j];
    }
    if (delta != 0.0) {
      const spcol& c = glp->col[j];
      for (int k = 0; k < c.len; ++k) in->val[c.ind[k]] += delta * c.val[k];
      any = true;
    }
  }
  if (!any) return 0;
  sparsv* out = glp->btrout;
  out->nnz = 0;
  PMI_lu_ftran(glp, in, out, 0);
  auto apply = [&](int i, double v) {
    if (v == 0.0) return;
    glp->xb[i] += v;
    const int b = glp->rbas[i];
    if (glp->lb[b] - glp->reps < glp->xb[i] && glp->xb[i] < glp->ub[b] + glp->reps) {
      glp->rstat[i] = '1';
    } else {
      glp->rstat[i] = '2';
      glp->cndleft -= 1;
    }
  };
  if (out->nnz < 0) {
    for (int i = 0; i < m; ++i) apply(i, out->val[i]);
  } else {
    for (int k = 0; k < out->nnz; ++k) apply(out->ind[k], out->val[k]);
  }
  return 0;
}

// ---- one iteration ----

namespace {

int commit(GLP* glp, int* fixlist) {
  const int phase = glp->dphase;
  if (phase == 3) {
    update_basis_swap(glp);
    double d = glp->rdc[glp->pivj];
    if (d > glp->ceps && !glp->fixflag) {
      glp->ndegrun = 0;
    } else {
      glp->ndegrun += 1;
      if (glp->pert) {
        if (glp->cbas[glp->pivj] == -1) {
          glp->cshift[glp->pivj] -= d;
        } else {
          glp->cshift[glp->pivj] += d;
        }
        glp->rdc[glp->pivj] = 0.0;
        d = 0.0;
      }
    }
    if (d < glp->ceps) glp->ndegen += 1;
    const int r = glp->pivi;
    const int leave = glp->rbas[r];
    glp->vleave = leave;
    glp->rbas[r] = glp->pivj;
    if (glp->lb[leave] == glp->ub[leave]) {
      glp->cbas[leave] = -4;
      drop_fixed(glp, fixlist, leave);
    } else {
      glp->cbas[leave] = glp->dirup == 1 ? -2 : -1;
    }
    glp->jstat0 = glp->cbas[glp->pivj];
    glp->cbas[glp->pivj] = r;
    glp->fiter += 1;
  } else if (phase == 2) {
    update_basis_swap(glp);
    update_basis_status_phase(glp, fixlist, glp->fixflag);
  } else if (phase == 1) {
    update_basis_status_phase(glp, fixlist, glp->fixflag);
  }
  if (phase >= 1 && phase <= 3) {
    if (row_update(glp) != 0) return 1;
    simhist_update(glp, glp->hist);
  }
  glp->rdcj = glp->rdc[glp->pivj];
  update_redcost(glp);
  update_rhs(glp);
  glp->nflips += glp->nbrk - 1;
  glp->iter += 1;
  return 0;
}

int ratio_test(GLP* glp, int rowform, int nfixed) {
  const int phase = glp->dphase;
  glp->fixflag = 0;
  const int dratio = glp->model && glp->model->splex_pam ? glp->model->splex_pam->lp_dratio
                                                         : glp->dratio;
  if (dratio == 1 || dratio == 2) {
    if (phase == 3) {
      if (dual_ratios_long_phase3(glp, glp->ratq, nfixed, rowform) != 0) {
        dual_ratio_none(glp, 3);
        return 2;
      }
      return 0;
    }
    if (phase == 2) {
      int count = 0;
      queue_dual_ratios_phase2(glp, glp->ratq, rowform, nfixed, &count, &glp->fixflag);
      const int walk = dual_bfrt_walk_phase2(glp, rowform);
      if (walk == 2) {
        dual_ratio_none(glp, 2);
        return 2;
      }
      return walk;
    }
    if (queue_dual_ratios_phase1(glp, rowform, nfixed) != 0) {
      dual_ratio_none(glp, 1);
      return 2;
    }
    return 0;
  }
  // The two-pass test judges dual feasibility by the bound signs of phase 2;
  // phase 1 (dual infeasible entries are breakpoints, not bounds) and phase 3
  // (signed row) keep their own tests.
  if (phase == 2) return dual_ratios_twopass(glp, rowform, nfixed);
  if (phase == 3) {
    if (dual_ratios_long_phase3(glp, glp->ratq, nfixed, rowform) != 0) {
      dual_ratio_none(glp, 3);
      return 2;
    }
    return 0;
  }
  if (queue_dual_ratios_phase1(glp, rowform, nfixed) != 0) {
    dual_ratio_none(glp, 1);
    return 2;
  }
  return 0;
}

}  // namespace

int getrow(GLP* glp, int* fixlist) {
  if (glp->oprfree & 0x4000) pmi_set_dynpvteps(glp);
  for (;;) {
    const int eta = PMI_lu_eta_size(glp);
    glp->pivi = -1;
    glp->pivj = -1;
    int found;
    if (glp->dphase == 3) {
      found = dual_find_pivi_phase3(glp);
    } else if (glp->dphase == 2) {
      found = dual_find_pivi_phase2(glp);
    } else {
      found = dual_find_pivi_phase1(glp);
    }
    glp->pivi_retry = -1;
    if (found == 3) {
      glp->pivi = -1;
      return 0;
    }
    if (found == 2) {
      pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
      glp->pivi = -1;
      return 2;
    }
    int nfixed = 0;
    int rowform = 1;
    dual_calc_pivrow(glp, &nfixed, &rowform);
    const sparsv* rho = glp->binvi;
    bool empty = rho->nnz == 0;
    if (rho->nnz < 0) {
      empty = true;
      for (int i = 0; i < glp->m && empty; ++i) empty = rho->val[i] == 0.0;
    }
    if (empty) {
      if (eta == 0) return 1;
      pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
      glp->pivi = -1;
      return 2;
    }
    const int ratio = ratio_test(glp, rowform, nfixed);
    if (ratio == 1) return 1;
    if (ratio == 2) {
      if (glp->pivi >= 0) glp->pivi_retry = glp->pivi;
      glp->pivj = -1;
      return 2;
    }
    if (ratio == 3) {
      glp->pivi = -1;
      return 0;
    }
    const int col = getcol(glp, nullptr);
    if (col == 2) return 2;
    if (col == 0) {
      if (glp->pivi < 0 || glp->pivj < 0) return 0;
      return commit(glp, fixlist);
    }
    // The entering column is unusable on fresh factors: reject the row.
    glp->rstat[glp->pivi] = '3';
    sparsv* rej = glp->rejrows;
    const int limit = glp->n - 1 < glp->m ? glp->n - 1 : glp->m;
    if (!rej || rej->nnz >= limit) {
      if (glp->prtfg)
        pmi_spx_log(glp, glp->prtfg, "\n too many rject=%u n=%u ",
                    static_cast<unsigned>(rej ? rej->nnz : 0), static_cast<unsigned>(glp->n));
      return 1;
    }
    rej->ind[rej->nnz++] = glp->pivi;
    if (glp->rejcount == 0) glp->rejcount = 5;
  }
}

}  // namespace pm
