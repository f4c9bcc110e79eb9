// Pivot row of the dual simplex and its ratio tests: the phase-1 queue test,
// the phase-2 queue test with its bound-flipping walk, the phase-3 long-step
// test and the two-pass (Harris) test.
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"

namespace pm {

namespace {

double entry_value(const GLP* glp, int rowform, int k) {
  return glp->pivrow->val[k];
}

double queue_tol(const GLP* glp) {
  return (glp->oprfree & 0x10) ? glp->ceps * glp->oscal : glp->ceps;
}

bool leaving_is_fixed_structural(const GLP* glp) {
  const int leave = glp->rbas[glp->pivi];
  return leave < glp->n && glp->lb[leave] == glp->ub[leave];
}

// Fixed-logical fallback shared by the queue tests: key (|d| + t)/|alpha|.
int push_fixed_logicals(GLP* glp, int rowform, double t, int* count, bool maxheap) {
  int pushed = 0;
  for_each_pivrow_entry(glp, rowform, [&](int k) {
    const int j = pivrow_var(glp, rowform, k);
    if (j < glp->n || glp->cbas[j] != -4) return;
    const double a = entry_value(glp, rowform, k);
    if (!(std::fabs(a) > glp->pvteps)) return;
    const double key = (std::fabs(glp->rdc[j]) + t) / std::fabs(a);
    if (maxheap) {
      queue_put_max(glp->ratq, count, k, -key);
    } else {
      queue_put_min(glp->ratq, count, k, key);
    }
    ++pushed;
  });
  return pushed;
}

// Records the entry at queue position `pos` as the choice (phases 1 and 2).
void choose(GLP* glp, int rowform, int pos) {
  const RatioEntry& e = glp->ratq[pos];
  glp->pivj = pivrow_var(glp, rowform, e.index);
  glp->pivcoe_d = entry_value(glp, rowform, e.index);
  glp->mrat = glp->dirup == 1 ? e.key : -e.key;
  glp->nbrk = glp->nqueue - pos;
}

// A larger pivot among the breakpoints passed before the choice.
void larger_pivot(GLP* glp, int rowform, int pos) {
  for (int p = pos + 1; p < glp->nqueue && std::fabs(glp->pivcoe_d) <= 0.1 * glp->pvtbig; ++p) {
    const double a = entry_value(glp, rowform, glp->ratq[p].index);
    if (std::fabs(a) > std::fabs(glp->pivcoe_d)) {
      const double old_pivot = glp->pivcoe_d;
      const double old_mrat = std::fabs(glp->mrat);
      choose(glp, rowform, p);
      if (glp->prtfg & 0x400)
        pmi_spx_trace(glp, "dual ratio found new pivj=%d, pivcoe_d=%e (%e), mrat=%e (%e)",
                      glp->pivj, glp->pivcoe_d, old_pivot, glp->ratq[p].key, old_mrat);
    }
  }
}

// Sum rho_i * (row i of [A I]) over the nonzeros of rho, over the entries of
// nonbasic, non-fixed columns of each row (and, when the leaving variable is
// a fixed structural, the fixed nonbasic logical of the row). List form:
// first touches are listed in `ind` and marked in `seen`; dense form: marked
// in the bit set `touched`.
struct RowSum {
  const GLP* glp;
  bool fixedleave;
  double* acc;
  int* seen;
  unsigned* touched;
  int* ind;
  int count = 0;
  int nfixed = 0;
  double rhonorm2 = 0.0;
};

template <bool kDense>
inline void add_row_entry(RowSum& s, int j, double v) {
  if constexpr (kDense) {
    s.touched[j >> 5] |= 1u << (j & 31);
  } else if (!s.seen[j]) {
    s.seen[j] = 1;
    s.ind[s.count++] = j;
  }
  s.acc[j] += v;
}

template <bool kDense>
void accumulate_row(RowSum& s, int i, double r) {
  const GLP* glp = s.glp;
  s.rhonorm2 += r * r;
  const spcol& rr = glp->rowmat[i];
  const int* ind = rr.ind;
  const double* val = rr.val;
  for (int k = 0, K = glp->rownnb[i]; k < K; ++k) add_row_entry<kDense>(s, ind[k], r * val[k]);
  if (s.fixedleave) {
    const int slack = glp->n + i;
    if (glp->lb[slack] == glp->ub[slack] && glp->cbas[slack] < 0) {
      add_row_entry<kDense>(s, slack, r * glp->col[slack].val[0]);
      s.nfixed += 1;
    }
  }
}

template <bool kDense>
void accumulate_rows(RowSum& s, const sparsv* rho) {
  if (rho->nnz >= 0) {
    for (int k = 0; k < rho->nnz; ++k) accumulate_row<kDense>(s, rho->ind[k], rho->val[k]);
  } else {
    const double eps = s.glp->aijeps;
    for (int i = 0, m = s.glp->m; i < m; ++i)
      if (std::fabs(rho->val[i]) > eps) accumulate_row<kDense>(s, i, rho->val[i]);
  }
}

}  // namespace

int dual_calc_pivrow(GLP* glp, int* nfixed, int* rowform) {
  const int n = glp->n;
  const int m = glp->m;
  const int N = n + m;
  sparsv* in = glp->btrin;
  sparsv* rho = glp->binvi;
  in->nnz = 1;
  in->ind[0] = glp->pivi;
  in->val[0] = 1.0;
  rho->nnz = 0;
  PMI_lu_btran(glp, in, rho);
  const int c = rho->nnz < 0 ? m : rho->nnz;
  glp->binvisum += c;
  glp->avg_btran_nnz = (glp->avg_btran_nnz * glp->fiter + c) / (glp->fiter + 1);
  *rowform = (rho->nnz > 0 &&
              3.0 * static_cast<double>(glp->nzcap) * rho->nnz < static_cast<double>(n) * m)
                 ? 0
                 : 1;
  glp->rhonorm2 = 0.0;
  *nfixed = 0;
  const int leave = glp->rbas[glp->pivi];
  const bool fixedleave = leave < n && glp->lb[leave] == glp->ub[leave];
  sparsv* row = glp->pivrow;
  double* acc = *rowform == 0 ? glp->dwork : row->val;
  int* seen = glp->iwork;
  // Dense form: the touched positions as a bit set over the same scratch,
  // turned into the increasing position list `pivrow_nlist` below.
  unsigned* touched = reinterpret_cast<unsigned*>(glp->iwork);
  int count = 0;
  if (*rowform == 1) std::memset(row->val, 0, sizeof(double) * static_cast<size_t>(N));
  RowSum sum{glp, fixedleave, acc, seen, touched, row->ind};
  if (*rowform == 0) {
    accumulate_rows<false>(sum, rho);
  } else {
    accumulate_rows<true>(sum, rho);
  }
  count = sum.count;
  glp->rhonorm2 = sum.rhonorm2;
  *nfixed = sum.nfixed;
  if (*rowform == 0) {
    if (!seen[leave]) {
      seen[leave] = 1;
      row->ind[count++] = leave;
    }
    acc[leave] = 1.0;
    int kept = 0;
    for (int k = 0; k < count; ++k) {
      const int j = row->ind[k];
      const double v = acc[j];
      acc[j] = 0.0;
      seen[j] = 0;
      if (std::fabs(v) > glp->aijeps) {
        row->ind[kept] = j;
        row->val[kept] = v;
        ++kept;
      }
    }
    row->nnz = kept;
    glp->pivrow_nlist = -1;
  } else {
    row->val[leave] = 1.0;
    touched[leave >> 5] |= 1u << (leave & 31);
    row->nnz = -1;
    int listed = 0;
    for (int w = 0, W = (N + 31) >> 5; w < W; ++w) {
      unsigned bits = touched[w];
      if (bits == 0) continue;
      touched[w] = 0;
      while (bits != 0) {
        const int j = (w << 5) + std::countr_zero(bits);
        if (j < N) row->ind[listed++] = j;
        bits &= bits - 1;
      }
    }
    glp->pivrow_nlist = listed;
  }
  if (glp->dphase == 3) {
    const int flip_status = glp->dirup == 0 ? -2 : -1;
    for_each_pivrow_entry(glp, *rowform, [&](int k) {
      const int j = pivrow_var(glp, *rowform, k);
      double& a = row->val[k];
      if (glp->cbas[j] == flip_status) a = -a;
      if (*rowform == 1) {
        if (glp->cbas[j] == -3) a = -std::fabs(a);
        if (std::fabs(a) <= glp->aijeps) a = 0.0;
      }
    });
  }
  const int entries = *rowform == 0 ? row->nnz : N;
  glp->nzrowsum += entries;
  glp->nzrowavg = (entries + glp->nzrowavg * glp->fiter) / (glp->fiter + 1);
  if (*rowform == 0) {
    row->nsparse += 1;
  } else {
    row->ndense += 1;
  }
  return 0;
}

void dual_ratio_none(GLP* glp, int phase) {
  const int eta = PMI_lu_eta_size(glp);
  if (eta > 0) {
    pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
  } else if (!glp->pert || phase == 3) {
    pmi_set_xstat_unless(glp, XSTAT_INF, PM_SPX_HERE);
  } else {
    pmi_raise_wfact(glp, WFACT_CHKFSB, PM_SPX_HERE);
    if (glp->prtfg) {
      if (phase == 2) {
        pmi_spx_log(glp, glp->prtfg, "\nEnding perturbation. psize_=%d, wfact=%d, stat=%d, npinf=%d",
                    0, 5, glp->xstat, glp->npinf);
      } else {
        pmi_spx_log(glp, glp->prtfg,
                    "\nEnding perturbation. psize_=%d, wfact=%d, stat=%d, npinf=%d, ncinf=%d", 0, 5,
                    glp->xstat, glp->npinf, glp->ncinf);
      }
    }
    glp->pert = 0;
    glp->dphase = 0;
  }
  glp->pivj = -1;
}

int queue_dual_ratios_phase2(GLP* glp, RatioEntry* ratq, int rowform, int nfixed, int* count,
                             int* fixedflag) {
  const double tol = queue_tol(glp);
  const double t = 0.995 * tol;
  const double pv = glp->pvteps;
  *count = 0;
  *fixedflag = 0;
  // The bound-flipping walk stops at the first breakpoint j whose range
  // exceeds |delta/alpha_j|; delta only shrinks along the walk, so a
  // breakpoint with ub_j - lb_j > |delta0/alpha_j| always stops it, and the
  // breakpoints with a larger key are never reached: they stay out of the
  // queue.
  const int leave = glp->rbas[glp->pivi];
  const double delta0 = glp->dirup == 0 ? glp->lb[leave] - glp->xb[glp->pivi]
                                         : glp->xb[glp->pivi] - glp->ub[leave];
  const bool bounded_walk = delta0 > glp->reps;
  double reach = std::numeric_limits<double>::infinity();
  double amax = 0.0;
  for_each_pivrow_entry(glp, rowform, [&](int k) {
    const int j = pivrow_var(glp, rowform, k);
    const int st = glp->cbas[j];
    if (st >= 0) return;
    const double alpha = entry_value(glp, rowform, k);
    if (alpha == 0.0) return;
    const double a = glp->dirup == 1 ? alpha : -alpha;
    if (std::fabs(a) > amax) amax = std::fabs(a);
    const double d = glp->rdc[j];
    double key;
    if (a > pv) {
      if (st == -1) {
        key = d >= -tol ? (d + t) / a : 0.0;
      } else if (st == -2) {
        if (!(d > tol)) return;
        key = 0.0;
      } else if (st == -3) {
        key = std::fabs(d) <= tol ? (d + t) / a : 0.0;
      } else {
        return;
      }
    } else if (a < -pv) {
      if (st == -1) {
        if (!(d < -tol)) return;
        key = 0.0;
      } else if (st == -2) {
        key = d <= tol ? (d - t) / a : 0.0;
      } else if (st == -3) {
        key = std::fabs(d) <= tol ? (d - t) / a : 0.0;
      } else {
        return;
      }
    } else {
      return;
    }
    if (key > reach) return;
    if (bounded_walk && std::fabs(delta0 / std::fabs(a)) < glp->ub[j] - glp->lb[j]) reach = key;
    queue_put_min(ratq, count, k, key);
  });
  if (*count == 0 && amax > 1e-10 && leaving_is_fixed_structural(glp) && nfixed > 0) {
    if (push_fixed_logicals(glp, rowform, t, count, false) > 0) *fixedflag = 1;
  }
  glp->nqueue = *count;
  return 0;
}

int dual_bfrt_walk_phase2(GLP* glp, int rowform) {
  glp->nbrk = 0;
  glp->mrat = -glp->inf;
  const int leave = glp->rbas[glp->pivi];
  double delta = glp->dirup == 0 ? glp->lb[leave] - glp->xb[glp->pivi]
                                 : glp->xb[glp->pivi] - glp->ub[leave];
  int count = glp->nqueue;
  if (count == 0) return 2;
  // A row no longer infeasible beyond the tolerance proves nothing: give it
  // up for this call instead of reading the empty step as infeasibility.
  if (delta <= glp->reps) return 3;
  int pos = -1;
  while (count > 0) {
    queue_get_min(glp->ratq, &count);
    pos = count;
    const RatioEntry& e = glp->ratq[pos];
    const int j = pivrow_var(glp, rowform, e.index);
    const double a = std::fabs(entry_value(glp, rowform, e.index));
    const double range = glp->ub[j] - glp->lb[j];
    const double s = std::fabs(delta / a);
    if (count == 0 || s < range) break;
    delta -= range * a;
    if (delta <= glp->reps) break;
  }
  choose(glp, rowform, pos);
  larger_pivot(glp, rowform, pos);
  return 0;
}

int queue_dual_ratios_phase1(GLP* glp, int rowform, int nfixed) {
  const double tol = queue_tol(glp);
  const double t = 0.995 * tol;
  const double pv = glp->pvteps;
  int count = 0;
  double amax = 0.0;
  for_each_pivrow_entry(glp, rowform, [&](int k) {
    const int j = pivrow_var(glp, rowform, k);
    const int st = glp->cbas[j];
    if (st >= 0) return;
    const double alpha = entry_value(glp, rowform, k);
    if (alpha == 0.0) return;
    const double a = glp->dirup == 1 ? alpha : -alpha;
    if (std::fabs(a) > amax) amax = std::fabs(a);
    const double d = glp->rdc[j];
    double key;
    if (a > pv) {
      if (st == -1) {
        if (!(d >= -tol)) return;
        key = (d + t) / a;
      } else if (st == -3) {
        if (d > tol) {
          key = (d - t) / a;
        } else if (d >= -tol) {
          key = (d + t) / a;
        } else {
          return;
        }
      } else {
        return;
      }
    } else if (a < -pv) {
      if (st == -1) {
        if (!(d < -tol)) return;
        key = (d + t) / a;
      } else if (st == -2) {
        if (!(d <= tol)) return;
        key = (d - t) / a;
      } else if (st == -3) {
        if (d < -tol) {
          key = (d + t) / a;
        } else if (d <= tol) {
          key = (d - t) / a;
        } else {
          return;
        }
      } else {
        return;
      }
    } else {
      return;
    }
    queue_put_min(glp->ratq, &count, k, key);
  });
  if (count == 0 && amax > 1e-10 && leaving_is_fixed_structural(glp) && nfixed > 0)
    push_fixed_logicals(glp, rowform, t, &count, false);
  glp->nqueue = count;
  glp->nbrk = 0;
  glp->mrat = -glp->inf;
  if (count == 0) return 2;
  double slope = -std::fabs(glp->xb1->val[glp->pivi]);
  const double ceps = glp->ceps;
  int free_pos = -1;
  bool free_passed = false;
  int last = -1;
  int chosen = -1;
  while (slope < -ceps && count > 0) {
    queue_get_min(glp->ratq, &count);
    const int pos = count;
    const RatioEntry& e = glp->ratq[pos];
    if (free_pos >= 0 && std::fabs(e.key) > std::fabs(glp->ratq[free_pos].key)) {
      const double af = std::fabs(entry_value(glp, rowform, glp->ratq[free_pos].index));
      if (slope + af >= -ceps) {
        chosen = free_pos;
        break;
      }
      free_passed = true;
      slope += af;
    }
    last = pos;
    const int j = pivrow_var(glp, rowform, e.index);
    const double a = std::fabs(entry_value(glp, rowform, e.index));
    const int st = glp->cbas[j];
    if (st == -2) {
      // boxed: no phase-1 range
    } else if (st == -1) {
      if (glp->ub[j] >= 1e30) slope += a;
    } else {
      slope += a;
    }
    if (st == -3) {
      free_pos = pos;
      free_passed = false;
      if (slope >= -ceps) {
        chosen = pos;
        break;
      }
    }
  }
  if (chosen < 0) chosen = (free_pos >= 0 && free_passed) ? free_pos : last;
  if (chosen < 0) return 2;
  choose(glp, rowform, chosen);
  larger_pivot(glp, rowform, chosen);
  return 0;
}

int dual_ratios_long_phase3(GLP* glp, RatioEntry* ratq, int nfixed, int rowform) {
  const double tol = glp->ceps > 1e-8 ? glp->ceps : 1e-8;
  int count = 0;
  double amax = 0.0;
  for_each_pivrow_entry(glp, rowform, [&](int k) {
    const int j = pivrow_var(glp, rowform, k);
    const int st = glp->cbas[j];
    if (st >= 0) return;
    const double a = entry_value(glp, rowform, k);
    if (std::fabs(a) > amax) amax = std::fabs(a);
    if (!(a < -glp->pvteps) || st == -4) return;
    const double d = glp->rdc[j];
    const double key = st == -3 ? (tol - std::fabs(d)) / a : (tol + d) / a;
    queue_put_max(ratq, &count, k, key);
  });
  // Fixed logicals enter with the sign of the other phase-3 keys.
  if (count == 0 && amax > 1e-10 && leaving_is_fixed_structural(glp) && nfixed > 0)
    push_fixed_logicals(glp, rowform, tol, &count, true);
  glp->nqueue = count;
  glp->nbrk = 0;
  glp->mrat = -glp->inf;
  if (count == 0) return 2;
  const int leave = glp->rbas[glp->pivi];
  double x = glp->xb[glp->pivi];
  const double l = glp->lb[leave];
  const double u = glp->ub[leave];
  int pos = -1;
  while (count > 0) {
    queue_get_max(ratq, &count);
    pos = count;
    if (count == 0) break;
    const int j = pivrow_var(glp, rowform, ratq[pos].index);
    const double a = entry_value(glp, rowform, ratq[pos].index);
    const double range = glp->ub[j] - glp->lb[j];
    const double delta = glp->dirup == 0 ? x - l : u - x;
    const double s = std::fabs(delta / a);
    if (s != range && (s < range || s >= 0.01 * glp->bndinf)) break;
    x = glp->dirup == 0 ? x - a * range : x + a * range;
  }
  const RatioEntry& e = ratq[pos];
  glp->pivj = pivrow_var(glp, rowform, e.index);
  glp->pivcoe_d = entry_value(glp, rowform, e.index);
  glp->mrat = e.key;
  glp->nbrk = glp->nqueue - pos;
  return 0;
}

int dual_ratios_twopass(GLP* glp, int rowform, int nfixed) {
  (void)nfixed;
  const double tol = glp->ceps;
  const double pv = glp->pvteps;
  // Pass 1: the Harris bound over the eligible signed entries.
  double bound = glp->inf;
  int collected = 0;
  int* list = glp->iwork;
  for_each_pivrow_entry(glp, rowform, [&](int k) {
    const int j = pivrow_var(glp, rowform, k);
    const int st = glp->cbas[j];
    if (st >= 0 || st == -4) return;
    const double alpha = entry_value(glp, rowform, k);
    const double a = glp->dirup == 1 ? alpha : -alpha;
    const double d = glp->rdc[j];
    double limit;
    if (st == -1 && a > pv) {
      limit = (std::max(d, 0.0) + tol) / a;
    } else if (st == -2 && a < -pv) {
      limit = (std::min(d, 0.0) - tol) / a;
    } else if (st == -3 && std::fabs(a) > pv) {
      limit = a > 0 ? (d + tol) / a : (d - tol) / a;
    } else {
      return;
    }
    list[collected++] = k;
    if (limit < bound) bound = limit;
  });
  if (collected == 0) {
    dual_ratio_none(glp, glp->dphase);
    return 2;
  }
  // Pass 2: among the entries whose own ratio lies within the bound, the
  // largest pivot.
  int best = -1;
  double best_abs = 0.0;
  double best_ratio = 0.0;
  for (int c = 0; c < collected; ++c) {
    const int k = list[c];
    const int j = pivrow_var(glp, rowform, k);
    const double alpha = entry_value(glp, rowform, k);
    const double a = glp->dirup == 1 ? alpha : -alpha;
    const int st = glp->cbas[j];
    const double d = glp->rdc[j];
    double ratio = d / a;
    if (st == -1) ratio = std::max(d, 0.0) / a;
    if (st == -2) ratio = std::min(d, 0.0) / a;
    if (ratio < 0.0) ratio = 0.0;
    if (ratio <= bound && std::fabs(a) > best_abs) {
      best = k;
      best_abs = std::fabs(a);
      best_ratio = ratio;
    }
    list[c] = 0;
  }
  if (best < 0) {
    if (glp->prtfg > 0) {
      pmi_spx_log(glp, glp->prtfg, "\nDual min-ratio2 failed (ifixed=%d,l=%d)", 0, collected);
      pmi_spx_log(glp, glp->prtfg, "\nReturning numeric error. Try rejecting pivi=%d", glp->pivi);
    }
    return 1;
  }
  glp->pivj = pivrow_var(glp, rowform, best);
  glp->pivcoe_d = entry_value(glp, rowform, best);
  glp->mrat = glp->dirup == 1 ? best_ratio : -best_ratio;
  glp->nbrk = 1;
  glp->nqueue = 0;
  return 0;
}

}  // namespace pm
