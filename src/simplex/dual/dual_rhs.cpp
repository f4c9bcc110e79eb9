// Primal side of the dual simplex: basic values (phases 2 and 3) or phase-1
// values, the row marks and the candidate list, primal infeasibility counts
// and the objective, and the release of rejected leaving rows.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

// Copies the m values of an FTRAN result (dense or list form) into `dst`.
void read_dense(const sparsv* v, int m, double* dst) {
  if (v->nnz < 0) {
    std::memcpy(dst, v->val, sizeof(double) * static_cast<size_t>(m));
  } else {
    std::memset(dst, 0, sizeof(double) * static_cast<size_t>(m));
    for (int k = 0; k < v->nnz; ++k) dst[v->ind[k]] += v->val[k];
  }
}

// Adds multiple `f` of column j into the dense vector `dst`.
void add_column(const GLP* glp, int j, double f, double* dst) {
  const spcol& c = glp->col[j];
  for (int k = 0; k < c.len; ++k) dst[c.ind[k]] += f * c.val[k];
}

bool feasible_row2(const GLP* glp, int i) {
  const int v = glp->rbas[i];
  return glp->lb[v] - glp->reps < glp->xb[i] && glp->xb[i] < glp->ub[v] + glp->reps;
}

void mark_row(GLP* glp, int i, bool feasible) {
  if (feasible) {
    glp->rstat[i] = '1';
  } else {
    glp->rstat[i] = '2';
    glp->cndleft -= 1;
  }
}

double nonbasic_value(const GLP* glp, int j) {
  switch (glp->cbas[j]) {
    case -1:
    case -4: return glp->lb[j];
    case -2: return glp->ub[j];
    default: return 0.0;
  }
}

void reset_weights(GLP* glp) {
  const int m = glp->m;
  if (glp->slackbas) {
    for (int i = 0; i < m; ++i) glp->dnorm[i] = 1.0;
    return;
  }
  switch (glp->stpedg) {
    case 1:
      if (glp->wfact == WFACT_INIT) {
        init_dual_norm(glp);
      } else if (glp->pivj >= 0 && glp->pivi >= 0) {
        updnorm(glp->pivi, glp->colvec, glp->binvi, glp->dnorm, glp->dwork, m, glp->pivcoe,
                glp->rhonorm2, glp->aijeps);
      }
      break;
    case 4:
      for (int i = 0; i < m; ++i) {
        const int len = glp->rowmat ? glp->rowmat[i].len : 1;
        glp->dnorm[i] = len > 0 ? len : 1.0;
      }
      break;
    default:
      for (int i = 0; i < m; ++i) glp->dnorm[i] = 1.0;
      break;
  }
}

// Counts, sums and objective of the current point (phases 2 and 3).
void pinfeas(GLP* glp, int phase) {
  const int N = glp->n + glp->m;
  glp->npinf = 0;
  glp->sumpinf = 0.0;
  glp->pobj = 0.0;
  glp->pobjp = 0.0;
  glp->ndinfu = 0;
  glp->nshiftd = 0;
  const double ceps = glp->ceps;
  const double* d = glp->rdc;
  const double* s = glp->cshift;
  const bool count_dual = glp->ndinf == 0 && (phase == 2 || glp->pert);
  for (int j = 0; j < N; ++j) {
    const int st = glp->cbas[j];
    double x;
    if (st >= 0) {
      x = glp->xb[st];
      if (x < glp->lb[j] - glp->reps) {
        glp->npinf += 1;
        glp->sumpinf += glp->lb[j] - x;
      } else if (x > glp->ub[j] + glp->reps) {
        glp->npinf += 1;
        glp->sumpinf += x - glp->ub[j];
      }
    } else {
      x = nonbasic_value(glp, j);
    }
    glp->pobj += glp->cost[j] * x;
    if (glp->pert) glp->pobjp += (glp->cost[j] + s[j]) * x;
    if (!count_dual) continue;
    if (st >= 0) {
      if (std::fabs(d[j]) > ceps || std::fabs(s[j]) > 0.01 * ceps) glp->ndinfu += 1;
      if (std::fabs(s[j]) > 0.01 * ceps) glp->nshiftd += 1;
    } else if (phase == 2) {
      const double u = d[j] - s[j];
      if ((st == -1 && u < -ceps) || (st == -2 && u > ceps) || (st == -3 && std::fabs(u) > ceps))
        glp->ndinfu += 1;
    } else {
      if ((st == -1 && d[j] - s[j] < -ceps) || (st == -2 && d[j] + s[j] < -ceps) ||
          (st == -3 && std::fabs(d[j]) > ceps))
        glp->ndinfu += 1;
    }
  }
  glp->pobj = glp->pobj / glp->oscal + glp->objconst;
  glp->pobjp = glp->pert ? glp->pobjp / glp->oscal + glp->objconst : glp->pobj;
  glp->pobjs = glp->sense * glp->pobj;
}

void clear_wfact(GLP* glp) {
  glp->wfact = WFACT_NO;
  glp->wfactcnt[WFACT_NO] += 1;
}

}  // namespace

int pmi_init_rhscndmax(const GLP* glp) {
  const int v = static_cast<int>(std::pow(static_cast<double>(glp->m), glp->mergefact));
  return std::max(20, v);
}

void calc_rhs1_phase2(GLP* glp) {
  const int m = glp->m;
  if (m == 0) return;
  sparsv* in = glp->btrout;
  sparsv* out = glp->btrin;
  double* v = in->val;
  std::memcpy(v, glp->rhs, sizeof(double) * static_cast<size_t>(m));
  for (int j = 0, N = glp->n + m; j < N; ++j) {
    const int st = glp->cbas[j];
    double x;
    if (st == -1 || st == -4) {
      x = glp->lb[j];
    } else if (st == -2) {
      x = glp->ub[j];
    } else {
      continue;
    }
    if (x != 0.0) add_column(glp, j, -x, v);
  }
  in->nnz = -1;
  out->nnz = 0;
  PMI_lu_ftran(glp, in, out, 0);
  read_dense(out, m, glp->xb);
}

void calc_rhs1_phase1(GLP* glp) {
  const int m = glp->m;
  if (m == 0) return;
  sparsv* in = glp->btrout;
  std::memset(in->val, 0, sizeof(double) * static_cast<size_t>(m));
  for (int k = 0; k < glp->p1plus->nnz; ++k) {
    const int j = glp->p1plus->ind[k];
    if (j >= 0) add_column(glp, j, 1.0, in->val);
  }
  for (int k = 0; k < glp->p1minus->nnz; ++k) {
    const int j = glp->p1minus->ind[k];
    if (j >= 0) add_column(glp, j, -1.0, in->val);
  }
  in->nnz = -1;
  sparsv* out = glp->btrin;
  out->nnz = 0;
  PMI_lu_ftran(glp, in, out, 0);
  read_dense(out, m, glp->xb1->val);
  glp->xb1->nnz = -1;
}

void compute_rhs(GLP* glp) {
  const int m = glp->m;
  if (!(glp->spxflags & 0x80)) pmi_set_dynreps(glp);
  const double threshold = m * glp->pcolal;
  bool fresh = false;
  if (glp->dpickrow != 0) {
    if (glp->nzcolavg <= threshold) {
      glp->dpickrow = 0;
      if (glp->prtfg > 0)
        pmi_spx_log(glp, glp->prtfg, "\nSwitch to SPARSE selection of row (pcolal = %f, m=%d)",
                    glp->nzcolavg, m);
      fresh = true;
    }
  } else if (glp->nzcolavg > threshold) {
    glp->dpickrow = 1;
    if (glp->prtfg > 0) {
      if (glp->dphase == 3) {
        pmi_spx_log(glp, glp->prtfg, "\nSwitch to DENSE selection of row psize_=%u",
                    static_cast<unsigned>(PMI_lu_eta_size(glp)));
      } else {
        pmi_spx_log(glp, glp->prtfg, "\nSwitch to DENSE selection of row (pcolal = %f, m=%d)",
                    glp->nzcolavg, m);
      }
    }
  }
  const bool phase1 = glp->dphase != 2 && glp->dphase != 3;
  if (phase1) {
    calc_rhs1_phase1(glp);
  } else {
    calc_rhs1_phase2(glp);
  }
  const bool reset =
      glp->wfact == WFACT_INIT || (glp->dphase == 2 && glp->wfact == WFACT_PHASECHG);
  if (reset) reset_weights(glp);
  if (glp->dpickrow != 0) {
    phase1 ? rhsfull_phase1(glp) : rhsfull_phase2(glp);
  } else if (reset || fresh) {
    phase1 ? rhssort_phase1(glp) : rhssort_phase2(glp);
  } else {
    phase1 ? rhsmerg_phase1(glp) : rhsmerg_phase2(glp);
  }
  if (phase1 && glp->ncinf == 0 && glp->prtfg > 0)
    pmi_spx_log(glp, glp->prtfg, "\nWarning: pivot row candidate list is empty (%d)", glp->dphase);
  rhspar_reset(glp, 1);
}

void update_rhs(GLP* glp) {
  const int m = glp->m;
  const int eta = PMI_lu_eta_size(glp);
  const int phase = glp->dphase;
  const int r = glp->pivi;
  auto weights = [&]() {
    switch (glp->stpedg) {
      case 1:
        updnorm(r, glp->colvec, glp->binvi, glp->dnorm, glp->dwork, m, glp->pivcoe,
                glp->rhonorm2, glp->aijeps);
        break;
      case 3: updnorm3(r, glp->colvec, glp->dnorm, m, glp->pivcoe, glp->rhonorm2, glp->aijeps); break;
      case 4: updnorm4(r, glp->colvec, glp->dnorm, m, glp->pivcoe, glp->rhonorm2, glp->aijeps); break;
      default: break;
    }
  };
  if (phase != 3) weights();
  double theta = 0.0;
  double* values = phase == 2 || phase == 3 ? glp->xb : glp->xb1->val;
  if (phase == 2 || phase == 3) {
    const int q = glp->pivj;
    double xq;
    const int s0 = glp->jstat0;
    if (phase == 2) {
      xq = (s0 == -1 || s0 == -4) ? glp->lb[q] : (s0 == -2 ? glp->ub[q] : 0.0);
    } else {
      xq = s0 == -1 ? glp->lb[q] : glp->ub[q];
    }
    const int leave = glp->vleave;
    const int ls = glp->cbas[leave];
    double bound;
    if (phase == 2) {
      bound = (ls == -1 || ls == -4) ? glp->lb[leave] : (ls == -2 ? glp->ub[leave] : 0.0);
    } else {
      bound = (ls == -1 || ls == -4) ? glp->lb[leave] : glp->ub[leave];
    }
    glp->xb[r] -= bound;
    theta = glp->xb[r] / glp->pivcoe;
    glp->xb[r] = theta + xq;
    mark_row(glp, r, !(glp->xb[r] <= glp->lb[q] - glp->reps || glp->xb[r] >= glp->ub[q] + glp->reps));
  } else {
    sparsv* plus = glp->p1plus;
    sparsv* minus = glp->p1minus;
    if (plus->nnz + minus->nnz > 0) {
      double* acc = glp->dwork;
      int* seen = glp->iwork;
      sparsv* in = glp->btrout;
      int count = 0;
      auto add = [&](int j, double f) {
        const spcol& c = glp->col[j];
        for (int k = 0; k < c.len; ++k) {
          const int i = c.ind[k];
          if (!seen[i]) {
            seen[i] = 1;
            in->ind[count++] = i;
          }
          acc[i] += f * c.val[k];
        }
      };
      for (int k = 0; k < plus->nnz; ++k) {
        const int e = plus->ind[k];
        e >= 0 ? add(e, 1.0) : add(~e, -1.0);
      }
      for (int k = 0; k < minus->nnz; ++k) {
        const int e = minus->ind[k];
        e >= 0 ? add(e, -1.0) : add(~e, 1.0);
      }
      int kept = 0;
      for (int k = 0; k < count; ++k) {
        const int i = in->ind[k];
        const double v = acc[i];
        acc[i] = 0.0;
        seen[i] = 0;
        if (std::fabs(v) > glp->ceps) {
          in->ind[kept] = i;
          in->val[kept] = v;
          ++kept;
        }
      }
      in->nnz = kept;
      if (kept > 0) {
        sparsv* out = glp->btrin;
        out->nnz = 0;
        if (glp->lucore == 3) PMI_lu_eta_roll(glp, 0);
        PMI_lu_ftran(glp, in, out, 0);
        if (glp->lucore == 3) PMI_lu_eta_roll(glp, 0);
        auto touch = [&](int i, double v) {
          values[i] += v;
          mark_row(glp, i, !phase1_candidate(glp, i, false));
        };
        if (out->nnz < 0) {
          for (int i = 0; i < m; ++i)
            if (out->val[i] != 0.0) touch(i, out->val[i]);
        } else {
          for (int k = 0; k < out->nnz; ++k) touch(out->ind[k], out->val[k]);
        }
      }
    }
    values[r] /= glp->pivcoe;
    mark_row(glp, r, !phase1_candidate(glp, r, false));
    theta = values[r];
  }
  glp->nzcolsum += glp->pivcl;
  glp->nzcolavg = (glp->pivcl + glp->nzcolavg * eta) / (eta + 1);
  const sparsv* col = glp->colvec;
  auto apply = [&](int i, double a) {
    values[i] -= theta * a;
    if (phase == 2 || phase == 3) {
      mark_row(glp, i, feasible_row2(glp, i));
    } else {
      mark_row(glp, i, !phase1_candidate(glp, i, false));
    }
  };
  if (theta != 0.0) {
    if (col->nnz >= 0) {
      for (int k = 0; k < col->nnz; ++k) apply(col->ind[k], col->val[k]);
    } else {
      const bool skip_small = (glp->umode & 0x1) != 0;
      for (int i = 0; i < m; ++i) {
        const double a = col->val[i];
        if (i == r || a == 0.0) continue;
        if (skip_small && !(std::fabs(a) > glp->aijeps)) continue;
        apply(i, a);
      }
    }
  }
  if (phase == 3) weights();
  if (glp->dpickrow == 0 && glp->cndleft < 0) {
    glp->mergeleft -= 1;
    if (glp->mergeleft >= 0) {
      phase == 2 || phase == 3 ? rhsmerg_phase2(glp) : rhsmerg_phase1(glp);
    } else {
      pmi_raise_wfact(glp, WFACT_MAXDMERGE, PM_SPX_HERE);
    }
  }
}

void compute_pinfeas_phase2(GLP* glp) {
  pinfeas(glp, 2);
  if (glp->ncinf == 0 && glp->npinf > 0 && glp->prtfg > 0)
    pmi_spx_log(glp, glp->prtfg, "\nWarning: pivot row candidate list is empty (%d)", glp->dphase);
  clear_wfact(glp);
}

void compute_pinfeas(GLP* glp) {
  if (glp->dphase == 2) {
    compute_pinfeas_phase2(glp);
    return;
  }
  if (glp->dphase == 3) {
    pinfeas(glp, 3);
    if (glp->wfact == WFACT_CHKOPT && glp->npinf != 0) glp->xstat = XSTAT_SWITCH;
  }
  clear_wfact(glp);
}

void pmi_unreject_allrow(GLP* glp) {
  sparsv* rej = glp->rejrows;
  if (!rej || rej->nnz <= 0) return;
  if (glp->prtfg)
    pmi_spx_trace(glp, "reseting %d rejected pivot row(s). pivi=%d, fiter=%d, condest2:%g, rcond:%g",
                  rej->nnz, glp->pivi, glp->fiter, glp->condest2, glp->rcond);
  for (int k = 0; k < rej->nnz; ++k) {
    const int i = rej->ind[k];
    if (glp->dpickrow != 0) {
      glp->rstat[i] = '0';
    } else if (glp->dphase == 2 || glp->dphase == 3) {
      mark_row(glp, i, feasible_row2(glp, i));
    } else {
      mark_row(glp, i, !phase1_candidate(glp, i, false));
    }
  }
  rej->nnz = 0;
  glp->rejcount = 0;
}

}  // namespace pm
