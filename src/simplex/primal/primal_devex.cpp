// Devex pricing of the primal simplex: reference weights per column, a
// pricer list of the attractive columns whose price d_j^2/w_j lies above a
// power-of-two level, reduced costs updated from the pivot row after each
// pivot, and the three weight-update variants.
#include <cmath>
#include <cstring>
#include <vector>

#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

constexpr int kFreeLevel = 58;
constexpr int kLevels = 60;

bool skipped(const GLP* glp, int j) { return glp->vflag && (glp->vflag[j] & 0x5) != 0; }

bool bounded_attractive(int s, double d, double t) {
  return (s == -1 && d < -t) || (s == -2 && d > t);
}

double weight_of(const GLP* glp, int j) {
  const double w = glp->pweight[j];
  return w > 0.0 ? w : 1.0;
}

double price_of(const GLP* glp, int j) {
  const double d = glp->rdc[j];
  return d * d / weight_of(glp, j);
}

// Highest level k with dxlevels[k] below the price.
int level_for(const GLP* glp, double price) {
  int k = kLevels - 2;
  while (k > 0 && !(glp->dxlevels[k] < price)) --k;
  return k;
}

void release_rejection(GLP* glp, int j) {
  if (!glp->vflag || !(glp->vflag[j] & 0x1)) return;
  glp->vflag[j] &= ~0x1;
  glp->nreject -= 1;
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : unrejected col %d, total: %d, %s(%d)",
                glp->mchar, glp->nfact, glp->iter, j, glp->nreject, "pdevex", 127);
}

// BTRAN of the unit vector at row `pivi` into `binvi`, with the nonzero
// statistics the BTRAN kernel choice reads.
void btran_unit_row(GLP* glp) {
  sparsv* in = glp->btrin;
  in->nnz = 1;
  in->ind[0] = glp->pivi;
  in->val[0] = 1.0;
  glp->binvi->nnz = 0;
  PMI_lu_btran(glp, in, glp->binvi);
  in->nnz = 0;
  const double c = glp->binvi->nnz < 0 ? glp->m : glp->binvi->nnz;
  glp->binvisum += c;
  glp->nzbinviavg = (glp->nzbinviavg * glp->fiter + c) / (glp->fiter + 1.0);
  // The LU interface chooses its BTRAN kernel by `avg_btran_nnz`.
  glp->avg_btran_nnz = glp->nzbinviavg;
}

// Weight of the entering column over the reference framework.
double entering_weight(const GLP* glp) {
  double gamma = 1.0;
  if (glp->vleave >= 0 && glp->pweight[glp->vleave] > 0.0) gamma += glp->pivcoe * glp->pivcoe;
  const sparsv* a = glp->colvec;
  if (a->nnz < 0) {
    for (int i = 0; i < glp->m; ++i) {
      const double v = a->val[i];
      if (i == glp->pivi || std::fabs(v) <= glp->aijeps) continue;
      if (glp->pweight[glp->rbas[i]] > 0.0) gamma += v * v;
    }
  } else {
    for (int k = 0; k < a->nnz; ++k) {
      const int i = a->ind[k];
      if (i == glp->pivi) continue;
      if (glp->pweight[glp->rbas[i]] > 0.0) gamma += a->val[k] * a->val[k];
    }
  }
  return gamma;
}

// Calls f(j, alpha_rj) for the entries of the pivot row worth an update.
template <class F>
void for_row_entries(const GLP* glp, F f) {
  const sparsv* row = glp->pivrow;
  if (row->nnz < 0) {
    for (int j = 0, N = glp->n + glp->m; j < N; ++j)
      if (std::fabs(row->val[j]) > glp->aijeps) f(j, row->val[j]);
  } else {
    for (int k = 0; k < row->nnz; ++k) f(row->ind[k], row->val[k]);
  }
}

// Shared start of the three weight updates: rho, the pivot row, gamma.
double weight_update_start(GLP* glp) {
  btran_unit_row(glp);
  pgetrow(glp, 1);
  return entering_weight(glp);
}

// Candidate test of pdscanfull/pdupdrdc at the current level: 0 nothing,
// 1 append, 2 restart at a higher level (already set).
int offer_level(GLP* glp, int j, double t) {
  const int s = glp->cbas[j];
  const double d = glp->rdc[j];
  if (s == -3) return std::fabs(d) > t ? 1 : 0;
  if (!bounded_attractive(s, d, t)) return 0;
  const double e = price_of(glp, j);
  if (e <= glp->dxlevels[glp->dxlevel]) return 0;
  if (glp->dxlevel + 1 < kLevels && e > glp->dxlevels[glp->dxlevel + 1]) {
    glp->dxlevel = level_for(glp, e);
    return 2;
  }
  return 1;
}

bool qualifies(const GLP* glp, int j, double t) {
  const int s = glp->cbas[j];
  const double d = glp->rdc[j];
  if (s == -3) return std::fabs(d) > t;
  return bounded_attractive(s, d, t) && price_of(glp, j) > glp->dxlevels[glp->dxlevel];
}

}  // namespace

void pmi_set_dxlevels(GLP* glp) {
  int e = 0;
  std::frexp(glp->ceps > 0.0 ? glp->ceps : 1e-7, &e);
  const double g = std::ldexp(1.0, e);
  glp->dxlevels[0] = 0.0;
  for (int k = 1; k <= kFreeLevel; ++k) glp->dxlevels[k] = std::ldexp(g, k - 1);
  glp->dxlevels[kLevels - 1] = HUGE_VAL;
  glp->dxlevel = 0;
}

void pddual(GLP* glp) { ppdual(glp); }

void pdrdc(GLP* glp) {
  const double t = pprice_tol(glp);
  glp->ndinf = 0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    release_rejection(glp, j);
    int s = glp->cbas[j];
    if (s < -5) s += 5;
    glp->rdc[j] = s < 0 && s != -4 ? pcalc_dj(glp, j) : 0.0;
    if (pattractive(s, glp->rdc[j], t)) glp->ndinf += 1;
  }
}

void pgetrow(GLP* glp, int unscaled) {
  const int n = glp->n, m = glp->m, N = n + m;
  double b = glp->aijeps;
  if (glp->npinf > 0 && !unscaled) b *= glp->bigM;
  const sparsv* rho = glp->binvi;
  sparsv* row = glp->pivrow;
  const int k = rho->nnz;
  glp->pivcoe_d = 0.0;
  if (k > 0 && static_cast<double>(n) * m > 3.0 * glp->nzcap * k) {
    row->nsparse += 1;
    double* acc = glp->dwork;
    int* mark = glp->iwork;
    int count = 0;
    int* listed = row->ind;
    for (int q = 0; q < k; ++q) {
      const int i = rho->ind[q];
      const double r = rho->val[q];
      const spcol& rr = glp->rowmat[i];
      for (int p = 0; p < rr.len; ++p) {
        const int j = rr.ind[p];
        if (!mark[j]) {
          mark[j] = 1;
          listed[count++] = j;
        }
        acc[j] += r * rr.val[p];
      }
    }
    int kept = 0;
    for (int q = 0; q < count; ++q) {
      const int j = listed[q];
      const double v = acc[j];
      if (j == glp->pivj) glp->pivcoe_d = v;
      acc[j] = 0.0;
      mark[j] = 0;
      if (std::fabs(v) > b) {
        row->ind[kept] = j;
        row->val[kept] = v;
        ++kept;
      }
    }
    row->nnz = kept;
    return;
  }
  row->ndense += 1;
  std::memset(row->val, 0, sizeof(double) * static_cast<size_t>(N));
  auto add_row = [&](int i, double r) {
    const spcol& rr = glp->rowmat[i];
    for (int p = 0; p < rr.len; ++p) row->val[rr.ind[p]] += r * rr.val[p];
  };
  if (k < 0) {
    for (int i = 0; i < m; ++i)
      if (std::fabs(rho->val[i]) > b) add_row(i, rho->val[i]);
  } else {
    for (int q = 0; q < k; ++q) add_row(rho->ind[q], rho->val[q]);
  }
  if (glp->pivj >= 0) glp->pivcoe_d = row->val[glp->pivj];
  row->nnz = -1;
}

void pupdnorm1(GLP* glp) {
  const int m = glp->m;
  if (glp->pivi < 0 || glp->pivcoe == 0.0) return;
  // tau = B^-T alpha_q over the true (unoriented) entering column.
  const double sign = glp->pivdir == 1 ? -1.0 : 1.0;
  const sparsv* a = glp->colvec;
  sparsv* in = glp->btrin;
  if (a->nnz < 0) {
    for (int i = 0; i < m; ++i) in->val[i] = sign * a->val[i];
    in->val[glp->pivi] = glp->pivcoe;
    in->nnz = -1;
  } else {
    for (int q = 0; q < a->nnz; ++q) {
      in->ind[q] = a->ind[q];
      in->val[q] = sign * a->val[q];
    }
    in->ind[a->nnz] = glp->pivi;
    in->val[a->nnz] = glp->pivcoe;
    in->nnz = a->nnz + 1;
  }
  sparsv* tau = glp->tauvec;
  tau->nnz = 0;
  PMI_lu_btran(glp, in, tau);
  std::vector<double> dense(static_cast<size_t>(m), 0.0);
  if (tau->nnz < 0) {
    std::memcpy(dense.data(), tau->val, sizeof(double) * static_cast<size_t>(m));
  } else {
    for (int q = 0; q < tau->nnz; ++q) dense[static_cast<size_t>(tau->ind[q])] += tau->val[q];
  }
  in->nnz = 0;
  const double gamma = weight_update_start(glp);
  const double piv = glp->pivcoe;
  glp->pweight[glp->vleave] = gamma / (piv * piv);
  for_row_entries(glp, [&](int j, double arj) {
    if (j == glp->vleave) return;
    const double r = arj / piv;
    const spcol& c = glp->col[j];
    double nj = 0.0;
    for (int p = 0; p < c.len; ++p) {
      const double ti = dense[static_cast<size_t>(c.ind[p])];
      if (std::fabs(ti) > glp->aijeps) nj += c.val[p] * ti;
    }
    const double floor = 1.0 + r * r * gamma;
    const double w = glp->pweight[j] + r * r * gamma - 2.0 * r * nj;
    glp->pweight[j] = w > floor ? w : floor;
  });
  glp->pweight[glp->pivj] = 1.0;
}

void pupdnorm2(GLP* glp) {
  if (glp->pivi < 0 || glp->pivcoe == 0.0) return;
  const double gamma = weight_update_start(glp);
  const double h = gamma / (glp->pivcoe * glp->pivcoe);
  for_row_entries(glp, [&](int j, double arj) {
    const double w = 1.0 + arj * arj * h;
    if (w > glp->pweight[j]) glp->pweight[j] = w;
  });
  glp->pweight[glp->pivj] = 1.0;
}

void pupdnorm3(GLP* glp) {
  if (glp->pivi < 0 || glp->pivcoe == 0.0) return;
  const double gamma = weight_update_start(glp);
  glp->pweight[glp->vleave] = gamma / (glp->pivcoe * glp->pivcoe);
  for_row_entries(glp, [&](int j, double arj) {
    if (j == glp->vleave) return;
    const double a2 = arj * arj;
    const double base = 1.0 + a2 > glp->pweight[j] ? 1.0 + a2 : glp->pweight[j];
    glp->pweight[j] = base + a2 * gamma - 2.0 * a2;
  });
  glp->pweight[glp->pivj] = glp->col[glp->pivj].len + 1.0;
}

void pupdual(GLP* glp) {
  sparsv* in = glp->btrin;
  if (glp->stpedg == 2) {
    const bool pivot_first = glp->pivi >= 0 && in->nnz > 0 && in->ind[0] == glp->pivi;
    if (in->nnz == 1 && pivot_first) {
      const double e = in->val[0];
      if (e != glp->rdcj) glp->rdc[glp->pivj] += e - glp->rdcj;
      const double f = glp->pivcoe != 0.0 ? e / glp->pivcoe : 0.0;
      sparsv* row = glp->pivrow;
      if (row->nnz < 0) {
        for (int j = 0, N = glp->n + glp->m; j < N; ++j)
          if (std::fabs(row->val[j]) > glp->aijeps) row->val[j] *= f;
      } else {
        for (int k = 0; k < row->nnz; ++k) row->val[k] *= f;
      }
      in->nnz = 0;
      return;
    }
    if (in->nnz <= 0) {
      // No cost change: after a pivot the stale pivot row must not be applied.
      if (glp->pivi >= 0) glp->pivrow->nnz = 0;
      return;
    }
    for (int k = 0; k < in->nnz; ++k) {
      if (k == 0 && pivot_first) {
        if (in->val[0] != glp->rdcj) glp->rdc[glp->pivj] += in->val[0] - glp->rdcj;
      } else {
        glp->rdc[glp->rbas[in->ind[k]]] += in->val[k];
      }
    }
    glp->binvi->nnz = 0;
    PMI_lu_btran(glp, in, glp->binvi);
    in->nnz = 0;
    pgetrow(glp, 0);
    if (glp->dualstat == 1) glp->dualstat = 2;
    return;
  }
  glp->binvi->nnz = 0;  // no cost change: no correction
  if (in->nnz == 0) return;
  PMI_lu_btran(glp, in, glp->binvi);
  in->nnz = 0;
  if (glp->dualstat == 1) glp->dualstat = 2;
}

void pdscancandy(GLP* glp) {
  glp->devexbest = -1;
  if (glp->npcand <= 0) return;
  const double t = pprice_tol(glp);
  int g = -1;
  double gmag = 0.0, best = 0.0;
  for (int k = 0; k < glp->npcand; ++k) {
    const int j = glp->candlist[k];
    const int s = glp->cbas[j];
    const double d = glp->rdc[j];
    if (s == -3) {
      if (std::fabs(d) > t && std::fabs(d) > gmag) {
        gmag = std::fabs(d);
        g = j;
      }
    } else if (bounded_attractive(s, d, t)) {
      const double e = price_of(glp, j);
      if (e > best) {
        best = e;
        glp->devexbest = j;
      }
    }
  }
  double d = best;
  const int x = pmi_get_xray(glp, &d);
  if (x >= 0) {
    glp->devexbest = x;
    return;
  }
  if (g >= 0 && (glp->devexbest < 0 || 0.01 * best < gmag || (glp->npinf > 0 && std::sqrt(t) < gmag)))
    glp->devexbest = g;
}

void pdscanfull(GLP* glp) {
  glp->nfullprice += 1;
  if (glp->prtfg & 0x400)
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : pricer-list #%d isempty (%d), performing full-pricing.",
                glp->mchar, glp->nfact, glp->iter, glp->dxlevel, glp->npcand);
  const double t = pprice_tol(glp);
  glp->npcand = 0;
  glp->dxlevel = 0;
  int count = 0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    if (skipped(glp, j)) continue;
    const int s = glp->cbas[j];
    const double d = glp->rdc[j];
    if (s == -3) {
      if (std::fabs(d) <= t) continue;
      count += 1;
      if (glp->dxlevel != kFreeLevel) {
        glp->dxlevel = kFreeLevel;
        glp->npcand = 0;
      }
      glp->candlist[glp->npcand++] = j;
      continue;
    }
    if (!bounded_attractive(s, d, t)) continue;
    count += 1;
    const int r = offer_level(glp, j, t);
    if (r == 2) glp->npcand = 0;
    if (r != 0) glp->candlist[glp->npcand++] = j;
  }
  glp->ndinf = count;
  glp->scanfull = 1;
  pdscancandy(glp);
}

void pdupdrdc(GLP* glp) {
  const int n = glp->n, m = glp->m, N = n + m;
  const double t = pprice_tol(glp);
  glp->rdcupdwork += 40.0;
  int* buffer = glp->pclass;
  int nnew = 0;
  int updates = 0;
  auto apply = [&](int j, double u) {
    if (skipped(glp, j)) return;
    glp->rdc[j] -= u;
    if (std::fabs(u) <= glp->aijeps) return;
    const int r = offer_level(glp, j, t);
    if (r == 2) {
      glp->npcand = 0;
      nnew = 0;
    }
    if (r != 0) buffer[nnew++] = j;
  };
  const sparsv* row = glp->pivrow;
  if (row->nnz < 0) {
    for (int j = 0; j < N; ++j) {
      if (std::fabs(row->val[j]) > glp->aijeps) {
        ++updates;
        apply(j, row->val[j]);
      }
    }
  } else {
    updates = row->nnz;
    for (int k = 0; k < row->nnz; ++k) apply(row->ind[k], row->val[k]);
  }
  glp->rdcupdwork += updates;
  glp->nzrowsum += updates;
  glp->nrdcupd += 1;
  glp->nzrowavg = (glp->fiter * glp->nzrowavg + updates) / (glp->fiter + 1.0);
  if (glp->rdcupdwork > 10.0 * n + 40.0 * m) {
    if (glp->prtfg & 0x400)
      pmi_spx_log(glp, glp->prtfg,
                  "\n%c%6d %8.0f : too many rdc[] updates. steepest-edge scalers will reset, "
                  "pricer-list has %d cands",
                  glp->mchar, glp->nfact, glp->iter, glp->npcand);
    pmi_reset_norms(glp, 0);
    glp->rdcupdwork = 0.0;
    glp->nrdcdiff += 1;
    pdscanfull(glp);
  } else {
    int* mark = glp->iwork;
    for (int q = 0; q < nnew; ++q) mark[buffer[q]] = 1;
    int kept = 0;
    for (int k = 0; k < glp->npcand; ++k) {
      const int j = glp->candlist[k];
      if (mark[j] || skipped(glp, j) || !qualifies(glp, j, t)) continue;
      glp->candlist[kept++] = j;
    }
    for (int q = 0; q < nnew; ++q) {
      const int j = buffer[q];
      if (mark[j]) {
        glp->candlist[kept++] = j;
        mark[j] = 0;
      }
    }
    glp->npcand = kept;
    if (kept == 0)
      pdscanfull(glp);
    else
      pdscancandy(glp);
  }
  glp->dualstat = 1;
}

}  // namespace pm
