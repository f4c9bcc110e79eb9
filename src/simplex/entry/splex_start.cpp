// Starting basis of a work record: identity basis, caller and model
// statuses, basis with a start point, repair, count check, objective
// variable placement and the basis exchange.
#include "simplex/entry/splex_start.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "pemlo.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/pivot_history.h"

namespace pm {

namespace {

char method_char(const GLP* glp) { return glp->mchar ? static_cast<char>(glp->mchar) : '*'; }

int basic_count(const GLP* glp) {
  int count = 0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) count += glp->cbas[j] >= 0;
  return count;
}

// Status of a nonbasic variable from its bounds (the rule of a late basic
// variable in pmi_copy_inibas).
int status_by_bounds(const GLP* glp, int j) {
  const double l = glp->lb[j], u = glp->ub[j], inf = glp->inf;
  if (l <= -inf) {
    if (u >= inf) return -3;
    return l == u ? -4 : -2;
  }
  return l != u ? -1 : -4;
}

void identity_statuses(GLP* glp, int* status, int* head, int fixed_status) {
  const double inf = glp->inf;
  for (int j = 0; j < glp->n; ++j) {
    const double l = glp->lb[j], u = glp->ub[j];
    status[j] = (l <= -inf && u >= inf) ? -3 : (l == u ? fixed_status : -1);
  }
  for (int i = 0; i < glp->m; ++i) {
    status[glp->n + i] = head ? i : 0;
    if (head) head[i] = glp->n + i;
  }
}

}  // namespace

void PMI_spx_set_biden(GLP* glp, int* status, int* head) {
  if (!glp || !status) return;
  identity_statuses(glp, status, head, -4);
  const bool own = status == glp->cbas;
  if (own && head && glp->objrowkeep && !(glp->spxflags & 0x10000) && glp->n > 0 && glp->m > 0) {
    const int z = glp->n - 1;
    if (glp->cbas[z] < 0) pmi_spx_baschg(glp, z, glp->n + glp->m - 1, -1, nullptr);
  }
  if (own) {
    glp->slackbas = 1;
    if (!glp->wfact) pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
    if (glp->rowmat && glp->rownnb) reset_nnb(glp);
  }
  pmi_spx_log(glp, glp->prtfg,
              own ? "\nSetting identity matrix (I) as initial basis (bhash=%llx)."
                  : "\nSetting identity matrix (I) as fallback basis (bhash=%llx).",
              0ULL);
}

void PMI_spx_set_biden2(GLP* glp, int* status, int* head) {
  if (!glp || !status) return;
  identity_statuses(glp, status, head, -2);
}

int pmi_copy_inibas(GLP* glp, const int* status, int mode) {
  if (!glp || !status) return 0;
  const int m = glp->m;
  const double inf = glp->inf;
  int placed = 0;
  for (int j = 0, N = glp->n + m; j < N; ++j) {
    const int c = status[j];
    if (c < 0) {
      if (glp->lb[j] == glp->ub[j]) {
        glp->cbas[j] = -4;
      } else if (glp->lb[j] <= -inf && glp->ub[j] >= inf) {
        glp->cbas[j] = -3;
      } else {
        glp->cbas[j] = c;
      }
    } else if (placed < m) {
      glp->cbas[j] = placed;
      glp->rbas[placed] = j;
      if (mode == 1) glp->rstat[placed] = 'N';
      placed += 1;
    } else {
      pmi_spx_log(glp, glp->prtfg,
                  "\nWARNING: pmi_copy_inibas detected invalid initial basis, nbas(+)=%d < m=%d ??, "
                  "cbas[%d]=%d, changing as",
                  placed, m, j, c);
      glp->cbas[j] = status_by_bounds(glp, j);
      pmi_spx_log(glp, glp->prtfg, " cbas[%d]=%d, ok.", j, glp->cbas[j]);
    }
  }
  return placed;
}

int pmi_load_basis(GLP* glp, const int* rowstat, int m, const int* colstat, int ncol,
                   int* nbasic) {
  if (!glp) return PMERR_NULL_POINTER;
  const double inf = glp->inf;
  int placed = 0, seen = 0;
  auto make_basic = [&](int j) {
    seen += 1;
    if (placed < glp->m) {
      glp->cbas[j] = placed;
      glp->rbas[placed] = j;
      placed += 1;
    }
  };
  for (int i = 0; i < ncol && i < glp->n; ++i) {
    const int s = colstat ? colstat[i] : -1;
    const bool flip = glp->flipped && glp->flipped[i];
    if (s == -3) {
      glp->cbas[i] = -3;
    } else if (s == -2) {
      glp->cbas[i] = flip ? -1 : -2;
    } else if (s == -1) {
      glp->cbas[i] = flip ? -2 : -1;
    } else if (s >= 0) {
      make_basic(i);
    } else {
      const double l = glp->lb[i], u = glp->ub[i];
      if (l <= -inf && u >= inf) {
        glp->cbas[i] = -3;
      } else if (u >= inf) {
        glp->cbas[i] = -1;
      } else if (l <= -inf) {
        glp->cbas[i] = -2;
      } else {
        glp->cbas[i] = std::fabs(u) < std::fabs(l) ? -2 : -1;
      }
    }
  }
  const bool objrow = glp->objrow && glp->n > ncol;
  if (objrow) {
    const int z = ncol;
    if (glp->objrowkeep) {
      glp->cbas[z] = -1;  // placed below, in position m-1
      seen += 1;
    } else {
      glp->cbas[z] = -3;
    }
  }
  int rc = 0;
  if (m > 0) {
    for (int k = 0; k < m; ++k) {
      const int j = glp->n + k;
      const int s = rowstat ? rowstat[k] : -1;
      if (s == -4 || s == -1) {
        glp->cbas[j] = -1;
      } else if (s == -3) {
        glp->cbas[j] = -3;
      } else if (s >= 0) {
        make_basic(j);
      } else {
        rc = PMERR_BASIS_ROW_STATUS;
        break;
      }
    }
    if (!rc && objrow && glp->objrowkeep) glp->cbas[glp->n + glp->m - 1] = -1;
  }
  if (!rc && objrow && glp->objrowkeep) {
    // The objective variable takes the last position.
    const int z = ncol;
    if (placed < glp->m) {
      glp->cbas[z] = placed;
      glp->rbas[placed] = z;
      placed += 1;
    }
    pmi_verify_objrow_bas(glp);
  }
  if (nbasic) *nbasic = seen;
  if (rc) return rc;
  if (basic_count(glp) != glp->m) pmi_minifix_bas(glp, "pmi_load_basis");
  glp->slackbas = 0;
  return 0;
}

int pmi_minifix_bas(GLP* glp, const char* caller) {
  if (!glp) return 0;
  const int m = glp->m, n = glp->n;
  if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\n%s is fixing resident basis... ", caller);
  int count = basic_count(glp);
  if (count > m) {
    int excess = count - m;
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :WARNING: dropping %d basic columns (m=%d,#basics=%d)",
                method_char(glp), glp->nfact, glp->iter, excess, m, count);
    for (int i = 0; i < m && excess > 0; ++i)
      if (glp->cbas[n + i] >= 0) {
        glp->cbas[n + i] = -1;
        excess -= 1;
      }
    for (int j = 0; j < n && excess > 0; ++j)
      if (glp->cbas[j] >= 0) {
        glp->cbas[j] = (glp->lb[j] <= -1e30 && glp->ub[j] >= 1e30) ? -3 : -1;
        excess -= 1;
      }
  } else if (count < m) {
    int deficit = m - count;
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :WARNING: adding %d slack columns (m=%d,#basics=%d)",
                method_char(glp), glp->nfact, glp->iter, deficit, m, count);
    int pos = m - deficit;
    for (int i = 0; i < m && deficit > 0; ++i)
      if (glp->cbas[n + i] < 0) {
        glp->cbas[n + i] = pos;
        glp->rbas[pos] = n + i;
        pos += 1;
        deficit -= 1;
      }
  }
  // Positions may have gaps after a drop: the head is re-derived in order,
  // so that the statuses and the head agree again.
  int p = 0;
  for (int j = 0, N = n + m; j < N; ++j)
    if (glp->cbas[j] >= 0) {
      glp->cbas[j] = p;
      glp->rbas[p] = j;
      p += 1;
    }
  return p;
}

int countbas(GLP* glp, const char* caller) {
  if (!glp) return 2;
  if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\n%s is verifying resident basis... ", caller);
  const int count = basic_count(glp);
  if (count > glp->m) {
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :WARNING: countbas found too many basic columns (m=%d,#basics=%d)",
                method_char(glp), glp->nfact, glp->iter, glp->m, count);
    return 1;
  }
  if (count < glp->m) {
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :WARNING: countbas found too few basic columns (m=%d,#basics=%d)",
                method_char(glp), glp->nfact, glp->iter, glp->m, count);
    return 2;
  }
  if (glp->prtfg) {
    pmi_spx_log(glp, glp->prtfg, "ok (top:%d, bhash:%llx)", simhist_top(glp->hist), 0ULL);
    if (glp->objrowkeep && glp->n > 0 && glp->m > 0)
      pmi_spx_log(glp, glp->prtfg, "\nchksolution: pi_m=%g, cbas[%d]=%d, rbas[%d]=%d",
                  glp->rdc[glp->n + glp->m - 1], glp->n - 1, glp->cbas[glp->n - 1], glp->m - 1,
                  glp->rbas[glp->m - 1]);
  }
  return 0;
}

void pmi_verify_objrow_bas(GLP* glp) {
  if (!glp || !glp->objrowkeep || (glp->spxflags & 0x20000) || glp->m < 1) return;
  const int z = (glp->spxflags & 0x10000) ? glp->n + glp->m - 1 : glp->n - 1;
  if (z < 0) return;
  if (glp->cbas[z] == glp->m - 1 && glp->rbas[glp->m - 1] == z) return;
  pmi_assign_basic2row(glp, z, glp->m - 1);
}

void pmi_assign_basic2row(GLP* glp, int var, int pos) {
  if (!glp || var < 0 || var >= glp->n + glp->m || pos < 0 || pos >= glp->m) return;
  const int p = glp->cbas[var];
  if (p < 0) return;
  const int q = glp->rbas[pos];
  glp->cbas[var] = pos;
  glp->rbas[pos] = var;
  glp->rbas[p] = q;
  glp->cbas[q] = p;
}

int pmi_spx_baschg(GLP* glp, int enter, int leave, int status, int* pos) {
  if (!glp) return PMERR_NULL_POINTER;
  const int N = glp->n + glp->m;
  if (enter < 0 || enter >= N || leave < 0 || leave >= N) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
  if (glp->cbas[leave] < 0) return PMERR_BASIS_COL_STATUS;
  if (glp->cbas[enter] >= 0 && glp->cbas[enter] < glp->m) return PMERR_BASIS_COL_STATUS;
  if (status > -1 || status < -4) return PMERR_ERROR_IN_INPUT;
  const int p = glp->cbas[leave];
  if (glp->rbas[p] != leave) return PMERR_BASIS_INVALID;
  glp->rbas[p] = enter;
  glp->cbas[enter] = p;
  int s = status;
  if (leave < glp->n) {
    const double l = glp->lb[leave], u = glp->ub[leave];
    if (l <= -1e30 && u >= 1e30) {
      s = -3;
    } else if (l > -1e30 && u >= 1e30 && status == -2) {
      s = -1;
    }
  } else {
    s = -1;
  }
  glp->cbas[leave] = s;
  glp->leavestat = s;
  if (pos) *pos = p;
  if (glp->dual) {
    if (glp->rowmat && glp->rownnb) reset_nnb(glp);
  } else if (glp->rstat) {
    glp->rstat[p] = 'N';
  }
  glp->xstat = XSTAT_CONT;
  return 0;
}

int compare_sp(const void* a, const void* b) {
  const double x = std::fabs(static_cast<const SpPair*>(a)->value);
  const double y = std::fabs(static_cast<const SpPair*>(b)->value);
  return x < y ? -1 : (x > y ? 1 : 0);
}

int PMI_spx_loadbas(GLP* glp, const int* status, double* x) {
  if (!glp || !status) return 0;
  const int n = glp->n, N = n + glp->m;
  if (status != glp->cbas) std::memcpy(glp->cbas, status, sizeof(int) * static_cast<size_t>(N));
  if (x) {
    if (glp->scale != 0 && glp->cscale)
      for (int j = 0; j < n; ++j) x[j] /= glp->cscale[j];
    for (int k = 0; k < glp->nflip; ++k) x[glp->fliplist[k]] = -x[glp->fliplist[k]];
  }
  const double inf = glp->inf, tol = 10.0 * glp->reps;
  int ncand = 0;
  for (int i = 0; i < N; ++i) {
    if (glp->cbas[i] >= 0) continue;
    const double v = x ? x[i] : 0.0;
    const double l = glp->lb[i], u = glp->ub[i];
    bool super = false;
    if (l == u) {
      glp->cbas[i] = -4;
    } else if (l > -inf) {
      if (std::fabs(v - l) < tol) {
        glp->cbas[i] = -1;
      } else if (u < inf && std::fabs(v - u) < tol) {
        glp->cbas[i] = -2;
      } else {
        glp->cbas[i] = -3;
        super = true;
      }
    } else if (u < inf) {
      if (std::fabs(v - u) < tol) {
        glp->cbas[i] = -2;
      } else {
        glp->cbas[i] = -3;
        super = true;
      }
    } else {
      glp->cbas[i] = -3;
      super = std::fabs(v) > glp->reps;
    }
    if (super) {
      glp->iwork[ncand] = i;
      glp->dwork[ncand] = v;
      ncand += 1;
    }
  }
  if (ncand > 0) {
    char* raw = nullptr;
    if (CharCalloc(&raw, sizeof(SpPair) * static_cast<alloc_count>(ncand), PM_HERE) != 0) {
      for (int k = 0; k < ncand; ++k) glp->iwork[k] = 0, glp->dwork[k] = 0.0;
      return 1;
    }
    SpPair* list = reinterpret_cast<SpPair*>(raw);
    for (int k = 0; k < ncand; ++k) {
      list[k] = {glp->iwork[k], glp->dwork[k]};
      glp->iwork[k] = 0;
      glp->dwork[k] = 0.0;
    }
    std::qsort(list, static_cast<size_t>(ncand), sizeof(SpPair), compare_sp);
    pm_free(&glp->sbcol);
    pm_free(&glp->sbval);
    if (IntCalloc(&glp->sbcol, static_cast<alloc_count>(ncand), PM_HERE) != 0 ||
        DoubleCalloc(&glp->sbval, static_cast<alloc_count>(ncand), PM_HERE) != 0) {
      pm_free(&glp->sbcol);
      pm_free(&glp->sbval);
      pm_free(&raw);
      return 1;
    }
    for (int k = 0; k < ncand; ++k) {
      glp->sbcol[k] = list[k].index;
      glp->sbval[k] = list[k].value;
    }
    glp->nsuperbas = ncand;
    pm_free(&raw);
  } else {
    glp->nsuperbas = 0;
  }
  glp->slackbas = 0;
  if (x) std::memcpy(glp->x, x, sizeof(double) * static_cast<size_t>(N));
  return 0;
}

}  // namespace pm
