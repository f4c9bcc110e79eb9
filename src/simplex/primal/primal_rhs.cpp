// Primal values of the basic variables and their classes against the bounds:
// a full computation with one FTRAN right after a factorization, otherwise
// an update along the pivot column. The update counts the primal
// infeasibilities, absorbs tiny negative steps by shifting the leaving bound,
// lists the rows whose phase-1 cost changed in `btrin` for the dual update,
// and tracks the change between phase 1 and phase 2.
#include <cmath>
#include <cstring>

#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

constexpr double kTinyStep = 1e-12;

void mark_shift(GLP* glp, int var, double move, int mark) {
  if (glp->pshift) glp->pshift[var] += move;
  if (glp->pshiftflag) {
    if (glp->pshiftflag[var] == 0) glp->npshift += 1;
    glp->pshiftflag[var] = mark;
  } else {
    glp->npshift += 1;
  }
}

// Classification of row i; with `allow_shift` an infeasible value moves its
// bound instead. Returns the row's phase-1 cost change and counts an
// infeasibility in *npinf.
double classify(GLP* glp, int i, bool allow_shift, int* npinf) {
  const int var = glp->rbas[i];
  const double x = glp->xb[i];
  const double reps = glp->reps;
  double& lo = glp->lb[var];
  double& up = glp->ub[var];
  if (lo <= -glp->inf) {
    glp->rstat[i] = 'F';
    return 0.0;
  }
  if (lo - x > reps) {
    if (allow_shift) {
      const double target = x + reps;
      mark_shift(glp, var, target - lo, -1);
      lo = target;
      glp->rstat[i] = 'L';
      return 0.0;
    }
    glp->rstat[i] = 'B';
    *npinf += 1;
    return -glp->bigM;
  }
  if (x - lo < reps) {
    glp->rstat[i] = lo == up ? 'X' : 'L';
    return 0.0;
  }
  if (x - up < -reps) {
    glp->rstat[i] = 'N';
    return 0.0;
  }
  if (x - up < reps) {
    glp->rstat[i] = 'U';
    return 0.0;
  }
  if (allow_shift) {
    const double target = x - reps;
    mark_shift(glp, var, target - up, -2);
    up = target;
    glp->rstat[i] = 'U';
    return 0.0;
  }
  glp->rstat[i] = 'A';
  *npinf += 1;
  return glp->bigM;
}

// Value of a nonbasic variable with status s at its bound (0 when free).
double bound_value(const GLP* glp, int j, int s) {
  if (s == -1 || s == -4) return glp->lb[j];
  if (s == -2) return glp->ub[j];
  return 0.0;
}

void append_change(sparsv* list, int row, double value) {
  list->ind[list->nnz] = row;
  list->val[list->nnz] = value;
  list->nnz += 1;
}

void track_phase(GLP* glp) {
  if (glp->pphase == 1 && glp->npinf == 0) {
    glp->pphase = 2;
    glp->nphasechg += 1;
  } else if (glp->npinf > 0) {
    if (glp->pphase == 2) glp->nphasechg += 1;
    glp->pphase = 1;
  }
}

void full_computation(GLP* glp) {
  const int m = glp->m;
  if (!(glp->spxflags & 0x80)) pmi_set_dynreps(glp);
  sparsv* in = glp->btrout;
  sparsv* out = glp->btrin;
  double* r = in->val;
  if (glp->pert && glp->rhsshift) {
    for (int i = 0; i < m; ++i) r[i] = glp->rhs[i] + glp->rhsshift[i];
  } else {
    std::memcpy(r, glp->rhs, sizeof(double) * static_cast<size_t>(m));
    if (glp->rhsshift && !(glp->oprfree & 0x80))
      std::memset(glp->rhsshift, 0, sizeof(double) * static_cast<size_t>(m));
  }
  auto subtract = [&](int j, double value) {
    if (value == 0.0) return;
    const spcol& c = glp->col[j];
    for (int k = 0; k < c.len; ++k) r[c.ind[k]] -= value * c.val[k];
  };
  for (int s = 0; s < glp->nsuperbas; ++s) subtract(glp->sbcol[s], glp->sbval[s]);
  const int N = glp->n + m;
  for (int j = 0; j < N; ++j) {
    const int s = glp->cbas[j];
    if (s < 0) subtract(j, bound_value(glp, j, s));
  }
  in->nnz = -1;
  out->nnz = 0;
  PMI_lu_ftran(glp, in, out, 0);
  if (out->nnz < 0) {
    std::memcpy(glp->xb, out->val, sizeof(double) * static_cast<size_t>(m));
  } else {
    std::memset(glp->xb, 0, sizeof(double) * static_cast<size_t>(m));
    for (int k = 0; k < out->nnz; ++k) glp->xb[out->ind[k]] += out->val[k];
  }
  out->nnz = 0;
  glp->xbshift = 0;

  if (glp->pivj >= 0 && glp->pivi >= 0 && glp->pivi < m) {
    if (glp->lb[glp->pivj] <= -glp->inf)
      glp->rstat[glp->pivi] = 'F';
    else if (glp->rstat[glp->pivi] == 'F')
      glp->rstat[glp->pivi] = 'N';
  }
  int npinf = 0;
  for (int i = 0; i < m; ++i) {
    if (glp->rstat[i] == 'F' && glp->lb[glp->rbas[i]] <= -glp->inf) continue;
    classify(glp, i, false, &npinf);
  }
  glp->npinf = npinf;
  if (npinf == 0 && !glp->pert) glp->spxflags |= 0x10;
  if (npinf > 0 && (glp->spxflags & 0x10) && glp->scanfull && glp->ndinf == 0 &&
      pmi_num_dinfs(glp) == 0)
    pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
  glp->wfact = WFACT_NO;
  glp->wfactcnt[WFACT_NO] += 1;
}

void incremental_update(GLP* glp) {
  const int m = glp->m;
  if (!(glp->spxflags & 0x80)) pmi_set_dynreps(glp);
  sparsv* changes = glp->btrin;
  changes->nnz = 0;
  int delta = 0;  // net change of the infeasibility count
  double t = 0.0;
  bool allow_shift = false;
  const int j = glp->pivj;

  if (glp->pivi == -1) {
    if (glp->jstat0 >= 0) {
      const double v = glp->sbval[glp->jstat0];
      t = glp->pivdir == 1 ? v - glp->lb[j] : glp->ub[j] - v;
    } else {
      t = glp->ub[j] - glp->lb[j];
    }
  } else {
    const int p = glp->pivi;
    const char leaving_class = glp->rstat[p];
    double change = glp->rdcj;
    if (leaving_class == 'B') {
      glp->rdc[glp->vleave] += glp->bigM;
      delta -= 1;
    } else if (leaving_class == 'A') {
      glp->rdc[glp->vleave] -= glp->bigM;
      delta -= 1;
    }
    const double v = glp->xb[p];
    const double left_at = bound_value(glp, glp->vleave, glp->leavestat);
    const double theta = (v - left_at) / glp->pivcoe;
    glp->xb[p] = theta;
    t = glp->pivdir == 1 ? -theta : theta;
    if (t < 0.0 && (leaving_class == 'L' || leaving_class == 'U') && (glp->oprfree & 0x4)) {
      glp->xb[p] = glp->jstat0 == -1 ? kTinyStep : glp->jstat0 == -2 ? -kTinyStep : 0.0;
      const int leaving = glp->vleave;
      const double target = v - glp->pivcoe * kTinyStep;
      if (glp->leavestat == -1 || glp->leavestat == -4) {
        mark_shift(glp, leaving, target - glp->lb[leaving], -1);
        glp->lb[leaving] = target;
      } else {
        mark_shift(glp, leaving, target - glp->ub[leaving], -2);
        glp->ub[leaving] = target;
      }
      t = kTinyStep;
      allow_shift = true;
    }
    if (glp->jstat0 >= 0)
      glp->xb[p] += glp->sbval[glp->jstat0];
    else if (glp->jstat0 != -3)
      glp->xb[p] += bound_value(glp, j, glp->jstat0);
    int added = 0;
    change += classify(glp, p, allow_shift && (glp->oprfree & 0x8) && (glp->spxflags & 0x10), &added);
    delta += added;
    if (change != 0.0) append_change(changes, p, change);
  }

  const bool shifting = allow_shift && (glp->oprfree & 0x8) && (glp->spxflags & 0x10);
  const sparsv* col = glp->colvec;
  const int len = col->nnz >= 0 ? col->nnz : m;
  const bool skip_tiny = (glp->umode & 0x1) != 0;
  for (int k = 0; k < len; ++k) {
    const int row = col->nnz >= 0 ? col->ind[k] : k;
    if (row == glp->pivi) continue;
    const double a = col->val[k];
    if (a == 0.0 || (skip_tiny && std::fabs(a) <= glp->aijeps)) continue;
    glp->xb[row] -= t * a;
    const char old = glp->rstat[row];
    if (old == 'F') continue;
    double change = 0.0;
    if (old == 'B') {
      change += glp->bigM;
      delta -= 1;
    } else if (old == 'A') {
      change -= glp->bigM;
      delta -= 1;
    }
    int added = 0;
    change += classify(glp, row, shifting, &added);
    delta += added;
    if (change != 0.0) append_change(changes, row, change);
  }
  glp->npinf += delta;
  if (changes->nnz > 0 && glp->pivi == -1 && glp->stpedg == 0) glp->dualstat = 2;
  if (!glp->itercb) pupdual(glp);
}

}  // namespace

double pclassify_row(GLP* glp, int i, int* npinf) { return classify(glp, i, false, npinf); }

void pdrhs(GLP* glp) {
  if (glp->fiter == 0)
    full_computation(glp);
  else
    incremental_update(glp);
  track_phase(glp);
}

}  // namespace pm
