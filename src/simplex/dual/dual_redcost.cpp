// Reduced costs of the dual simplex: full recomputation after a
// factorization, update after each pivot, and the choice of the dual phase.
//
// Phase-1 change lists: `p1plus` holds the variables of phase-1 weight +1
// (reduced cost below -tol), `p1minus` those of weight -1 (above +tol); an
// entry ~j records that j left the list during the iteration.
#include <cmath>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"

namespace pm {

double dual_tol(const GLP* glp) {
  return (glp->oprfree & 0x10) ? glp->ceps * glp->oscal : glp->ceps;
}

void compute_redcost(GLP* glp, double* pertbase) {
  (void)pertbase;
  const int n = glp->n;
  const int m = glp->m;
  const int N = n + m;
  glp->cbnorm = 0.0;
  glp->ynorm = 0.0;
  if (glp->wfact == WFACT_CHKOPT || glp->wfact == WFACT_CHKFSB) {
    if (glp->prtfg && glp->pert) pmi_spx_trace(glp, "Ending perturbation");
    glp->pert = 0;
  }
  sparsv* cb = glp->btrin;
  sparsv* y = glp->btrout;
  for (int i = 0; i < m; ++i) {
    const int v = glp->rbas[i];
    const double c = glp->cost[v] + (glp->pert ? glp->cshift[v] : 0.0);
    cb->val[i] = c;
    glp->cbnorm += c * c;
  }
  cb->nnz = -1;
  y->nnz = 0;
  if (m > 0) PMI_lu_btran(glp, cb, y);
  double* dj = glp->rdc;
  for (int j = 0; j < N; ++j) {
    if (glp->pert) {
      dj[j] = glp->cost[j] + glp->cshift[j];
    } else {
      dj[j] = glp->cost[j];
      glp->cshift[j] = 0.0;
    }
  }
  auto subtract_row = [&](int i, double yi) {
    const spcol& row = glp->rowmat[i];
    for (int k = 0; k < row.len; ++k) dj[row.ind[k]] -= yi * row.val[k];
  };
  if (y->nnz > 0) {
    for (int k = 0; k < y->nnz; ++k) {
      const double yi = y->val[k];
      subtract_row(y->ind[k], yi);
      glp->ynorm += yi * yi;
    }
  } else if (y->nnz < 0) {
    for (int i = 0; i < m; ++i) {
      const double yi = y->val[i];
      if (std::fabs(yi) > glp->aijeps) subtract_row(i, yi);
      glp->ynorm += yi * yi;
    }
  }
  glp->cbnorm = std::sqrt(glp->cbnorm);
  glp->ynorm = std::sqrt(glp->ynorm);
}

namespace {

void push(sparsv* list, int entry) { list->ind[list->nnz++] = entry; }

template <typename Fn>
void walk_pivrow(GLP* glp, Fn&& fn) {
  const sparsv* row = glp->pivrow;
  const bool drop_tiny = (glp->dualopts & 0x2) != 0;
  if (row->nnz > 0) {
    for (int k = 0; k < row->nnz; ++k) {
      const double a = row->val[k];
      if (drop_tiny && !(std::fabs(a) > glp->aijeps)) continue;
      fn(row->ind[k], a);
    }
  } else if (row->nnz < 0) {
    for_each_pivrow_entry(glp, 1, [&](int j) {
      const double a = row->val[j];
      if (a == 0.0) return;
      if (drop_tiny && !(std::fabs(a) > glp->aijeps)) return;
      fn(j, a);
    });
  }
}

void update_phase1(GLP* glp) {
  const double tol = dual_tol(glp);
  sparsv* neg = glp->p1plus;
  sparsv* pos = glp->p1minus;
  neg->nnz = 0;
  pos->nnz = 0;
  if (glp->pivj < 0) return;
  if (glp->mrat == 0.0) {
    glp->zero_step = 1;
    return;
  }
  double* dj = glp->rdc;
  int c = 0;
  double s = 0.0;
  const double step = glp->mrat;
  walk_pivrow(glp, [&](int j, double a) {
    const double old = dj[j];
    const double now = old - step * a;
    dj[j] = now;
    const int st = glp->cbas[j];
    if (st == -3) {
      if (now >= -tol && now <= tol) {
        if (old > tol) {
          push(pos, ~j);
          c -= 1;
          s -= old;
        } else if (old < -tol) {
          push(neg, ~j);
          c -= 1;
          s += old;
        }
      } else if (now < -tol) {
        if (old >= -tol && old <= tol) {
          push(neg, j);
          c += 1;
          s -= now;
        } else if (old < -tol) {
          s += old - now;
        } else {
          push(neg, j);
          push(pos, ~j);
          s += -now - old;
        }
      } else {
        if (old > tol) {
          s += now - old;
        } else if (old >= -tol) {
          push(pos, j);
          c += 1;
          s += now;
        } else {
          push(neg, ~j);
          push(pos, j);
          s += old + now;
        }
      }
    } else if (st == -2) {
      if (now > tol) glp->cbas[j] = -1;
    } else if (st == -1) {
      if (now < -tol) {
        if (glp->ub[j] >= 1e30) {
          if (old < -tol) {
            s += old - now;
          } else {
            push(neg, j);
            c += 1;
            s -= now;
          }
        } else {
          glp->cbas[j] = -2;
        }
      } else if (old < -tol) {
        push(neg, ~j);
        c -= 1;
        s += old;
      }
    } else if (st >= 0) {
      if (old < -tol && (glp->jstat0 == -1 || glp->jstat0 == -3)) {
        push(neg, ~j);
        c -= 1;
        s += old;
      } else if (old > tol && glp->jstat0 == -3) {
        push(pos, ~j);
        c -= 1;
        s -= old;
      }
    }
  });
  glp->ndinf += c;
  glp->sumdinf += s;
}

}  // namespace

void update_redcost(GLP* glp) {
  double* dj = glp->rdc;
  if (glp->dphase == 3) {
    if (glp->zero_step || glp->pivj < 0) return;
    // The pivot row is signed in phase 3; its own entry of the entering
    // variable makes that variable's reduced cost zero.
    const double t = -dj[glp->pivj] / glp->pivcoe_d;
    if (t != 0.0) walk_pivrow(glp, [&](int j, double a) { dj[j] += t * a; });
    if (glp->vleave >= 0) dj[glp->vleave] = std::fabs(dj[glp->vleave]);
    const sparsv* row = glp->pivrow;
    for (int k = glp->nqueue - 1; k >= glp->nqueue - glp->nbrk + 1; --k) {
      const int e = glp->ratq[k].index;
      const int j = row->nnz >= 0 ? row->ind[e] : e;
      dj[j] = std::fabs(dj[j]);
    }
    return;
  }
  if (glp->dphase == 2) {
    if (glp->pivj < 0 || glp->mrat == 0.0) return;
    const double step = glp->mrat;
    walk_pivrow(glp, [&](int j, double a) { dj[j] -= step * a; });
    dj[glp->pivj] = 0.0;
    return;
  }
  update_phase1(glp);
}

void choose_dual_phase(GLP* glp) {
  const int phase = glp->dphase;
  if (phase == 3) return;
  if (phase == 2) {
    if (glp->p1plus->nnz + glp->p1minus->nnz != 0) glp->pert = 1;
    if (glp->ndinf > 0) {
      glp->dphase = 1;
      if (glp->prtfg > 0) pmi_spx_log(glp, glp->prtfg, "\nSwitched to phase 1:");
    }
    return;
  }
  if (glp->ndinf > 0) {
    if (phase == 0) {
      glp->dphase = 1;
      if (glp->prtfg > 0) pmi_spx_log(glp, glp->prtfg, "\nPhase 1 started:");
    }
  } else if (glp->ndinf == 0) {
    glp->dphase = 2;
    if (glp->prtfg > 0) pmi_spx_log(glp, glp->prtfg, "\nPhase 2 started:");
  }
}

}  // namespace pm
