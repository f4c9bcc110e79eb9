// Partial pricing of the primal simplex: the simplex multipliers, the full
// reduced-cost recomputation that orders all columns by a pricing class
// (counting sort over 101 classes), the full scan and the smallest-index
// rule. Higher classes are better: attractive columns land in 50..100.
#include <cmath>
#include <cstring>

#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"

namespace pm {

namespace {

constexpr int kClasses = 101;

bool skipped(const GLP* glp, int j) {
  return glp->vflag && (glp->vflag[j] & 0x5) != 0;
}

void release_rejection(GLP* glp, int j, int line) {
  if (!glp->vflag || !(glp->vflag[j] & 0x1)) return;
  glp->vflag[j] &= ~0x1;
  glp->nreject -= 1;
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : unrejected col %d, total: %d, %s(%d)",
                glp->mchar, glp->nfact, glp->iter, j, glp->nreject, "ppartial", line);
}

// Class A of a column with status s and reduced cost d.
int class_a(int s, double d, double t) {
  if (s >= 0 || s == -4) return 0;
  if (s == -3) return std::fabs(d) > t ? 100 : 99;
  const double v = s == -2 ? -d : d;
  const double a = std::fabs(v);
  int e;
  if (a >= 33554432.0)
    e = 25;
  else if (a <= 2.98023223876953125e-08)  // 2^-25
    e = -25;
  else
    std::frexp(a, &e);
  return v < 0.0 ? e + 75 : 25 - e;
}

// Best free candidate of a scan and the rule that prefers it.
struct FreePick {
  int column = -1;
  double magnitude = 0.0;  // |d_g|
  void offer(int j, double d, double t) {
    if (std::fabs(d) > t && std::fabs(d) > magnitude) {
      column = j;
      magnitude = std::fabs(d);
    }
  }
};

void prefer_free(const GLP* glp, const FreePick& g, double best, double t, int* pivj) {
  if (g.column < 0) return;
  if (*pivj < 0 || (glp->npinf > 0 && g.magnitude > std::sqrt(t)) ||
      g.magnitude >= 0.01 * std::fabs(best))
    *pivj = g.column;
}

// Offers the ray column of the last unbounded step; true when it is taken.
bool take_xray(GLP* glp) {
  double d = 0.0;
  const int j = pmi_get_xray(glp, &d);
  if (j < 0) return false;
  glp->pivj = j;
  return true;
}

}  // namespace

double pprice_tol(const GLP* glp) {
  double t = glp->ceps;
  if (glp->oprfree & 0x10) t *= glp->oscal;
  if (glp->npinf > 0) t *= glp->bigM;
  return t;
}

namespace {

// d - sum val[k] * y[ind[k]] with one rounding per term. Without the FMA
// instruction set in the build flags std::fma is a library call per term;
// the first variant has it inlined and runs where the processor has it.
// Both give the same bits.
__attribute__((target("fma"))) double dj_fused(double d, const double* val, const int* ind,
                                                 int len, const double* y) {
  for (int k = 0; k < len; ++k) d = std::fma(-val[k], y[ind[k]], d);
  return d;
}

double dj_plain(double d, const double* val, const int* ind, int len, const double* y) {
  for (int k = 0; k < len; ++k) d = std::fma(-val[k], y[ind[k]], d);
  return d;
}

bool processor_has_fma() {
  __builtin_cpu_init();  // may run before the runtime's own set-up
  return __builtin_cpu_supports("fma");
}

const bool kHaveFma = processor_has_fma();

}  // namespace

double pcalc_dj(const GLP* glp, int j) {
  const spcol& c = glp->col[j];
  if (kHaveFma) return dj_fused(glp->cost[j], c.val, c.ind, c.len, glp->duals);
  return dj_plain(glp->cost[j], c.val, c.ind, c.len, glp->duals);
}

bool pattractive(int s, double d, double t) {
  return (s == -1 && d < -t) || (s == -2 && d > t) || (s == -3 && std::fabs(d) > t);
}

void ppdual(GLP* glp) {
  const int m = glp->m;
  if (glp->dualstat == 2 && glp->binvi) {
    const sparsv* corr = glp->binvi;
    if (corr->nnz < 0) {
      const double e = glp->aijeps * (glp->npinf > 0 ? glp->bigM : 1.0);
      for (int i = 0; i < m; ++i)
        if (std::fabs(corr->val[i]) > e) glp->duals[i] += corr->val[i];
    } else {
      for (int k = 0; k < corr->nnz; ++k) glp->duals[corr->ind[k]] += corr->val[k];
    }
  } else if (m > 0) {
    sparsv* in = glp->btrin;
    sparsv* out = glp->btrout;
    for (int i = 0; i < m; ++i) {
      double c = glp->cost[glp->rbas[i]];
      if (glp->rstat[i] == 'B') c -= glp->bigM;
      if (glp->rstat[i] == 'A') c += glp->bigM;
      in->val[i] = c;
    }
    in->nnz = -1;
    out->nnz = 0;
    PMI_lu_btran(glp, in, out);
    if (out->nnz < 0) {
      std::memcpy(glp->duals, out->val, sizeof(double) * static_cast<size_t>(m));
    } else {
      std::memset(glp->duals, 0, sizeof(double) * static_cast<size_t>(m));
      for (int k = 0; k < out->nnz; ++k) glp->duals[out->ind[k]] += out->val[k];
    }
  }
  glp->dualstat = 1;
}

void pprdc1(GLP* glp) {
  const int N = glp->n + glp->m;
  const double t = pprice_tol(glp);
  int count[kClasses] = {};
  glp->ndinf = 0;
  for (int j = 0; j < N; ++j) {
    release_rejection(glp, j, 62);
    int s = glp->cbas[j];
    if (s < -5) s += 5;
    double d = 0.0;
    if (s < 0 && s != -4) d = pcalc_dj(glp, j);
    glp->rdc[j] = d;
    if (pattractive(s, d, t)) glp->ndinf += 1;
    const int cls = class_a(s, d, t);
    glp->pclass[j] = cls;
    count[cls] += 1;
  }
  int end[kClasses];
  int pos = 0;
  for (int c = kClasses - 1; c >= 0; --c) {
    pos += count[c];
    end[c] = pos;
  }
  for (int j = 0; j < N; ++j) glp->candlist[--end[glp->pclass[j]]] = j;
}

void ppscanfull(GLP* glp) {
  const int N = glp->n + glp->m;
  const double t = pprice_tol(glp);
  glp->candbeg = 0;
  glp->candend = N;
  glp->ndinf = 0;
  int front = 0;
  int nonbasic_end = N;  // basic and fixed columns fill the list from the back
  glp->pivj = -1;
  double best = 0.0;
  FreePick g;
  // Two passes keep the front/back layout: attractive first, then the rest,
  // with basic and fixed columns at the very back.
  for (int j = 0; j < N; ++j) {
    if (skipped(glp, j)) continue;
    const int s = glp->cbas[j];
    if (s >= 0 || s == -4 || s < -5) {
      glp->candlist[--nonbasic_end] = j;
      glp->candend = nonbasic_end;
    }
  }
  int rest = nonbasic_end;
  for (int j = 0; j < N; ++j) {
    if (skipped(glp, j)) continue;
    const int s = glp->cbas[j];
    if (s >= 0 || s == -4 || s < -5) continue;
    const double d = pcalc_dj(glp, j);
    glp->rdc[j] = d;
    if (pattractive(s, d, t)) {
      glp->candlist[front++] = j;
      glp->ndinf += 1;
      if (s == -3) {
        g.offer(j, d, t);
      } else {
        const double v = s == -2 ? -d : d;
        if (v < best) {
          best = v;
          glp->pivj = j;
        }
      }
    } else {
      glp->candlist[--rest] = j;
    }
  }
  // Rejected and excluded columns fill the gap, so the list stays a
  // permutation of the columns; every scan passes them over.
  for (int j = 0; j < N && front < rest; ++j)
    if (skipped(glp, j)) glp->candlist[front++] = j;
  glp->candbeg = 0;
  if (!take_xray(glp)) prefer_free(glp, g, best, t, &glp->pivj);
  glp->scanfull = 1;
}

void pgetp0j(GLP* glp) {
  const int N = glp->n + glp->m;
  const double t = pprice_tol(glp);
  glp->candbeg = 0;
  glp->candend = N;
  glp->pivj = -1;
  glp->ndinf = 0;
  for (int j = 0; j < N; ++j) {
    if (skipped(glp, j)) continue;
    const int s = glp->cbas[j];
    if (s >= 0 || s == -4 || s < -5) continue;
    const double d = pcalc_dj(glp, j);
    glp->rdc[j] = d;
    if (pattractive(s, d, t)) {
      glp->pivj = j;
      glp->ndinf = 1;
      break;
    }
  }
  take_xray(glp);
  glp->scanfull = 1;
}

}  // namespace pm
