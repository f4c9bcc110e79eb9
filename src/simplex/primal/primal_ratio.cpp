// Primal ratio tests: Harris-type two-pass choice of the leaving basis
// position. The first pass records every blocking basic variable whose ratio
// lies within the running relaxed bound; the second pass picks, among the
// recorded candidates within the final bound, the largest pivot (or, in the
// smallest-index mode, the smallest basic index among the successive largest
// pivots). When the fallback basis keeps being restored, a random candidate
// within the bound is taken instead, to break stalling.
#include <algorithm>
#include <cmath>

#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"

namespace pm {

namespace {

// Value of storage position k of the column.
inline double entry_value(const sparsv* colvec, int k) { return colvec->val[k]; }

inline int entry_count(const sparsv* colvec, int m) { return colvec->nnz >= 0 ? colvec->nnz : m; }

// Entries of the pivot column above this magnitude limit the step even
// when they are too small to pivot on: a long step would otherwise carry
// their basic variables far past their bounds.
constexpr double kBlockingEntry = 1e-9;

// Records a blocking candidate (when `eligible` as a pivot) and tightens the
// Harris bound.
inline void record(int k, double ratio, double relaxed, int* iwork, double* dwork, int* count,
                   double* bound, bool eligible = true) {
  if (eligible && ratio <= *bound) {
    dwork[*count] = ratio;
    iwork[*count] = k;
    *count += 1;
  }
  if (relaxed < *bound) *bound = relaxed;
}

void clear_store(int count, int* iwork, double* dwork) {
  for (int c = 0; c < count; ++c) {
    iwork[c] = 0;
    dwork[c] = 0.0;
  }
}

// Randomized choice among the recorded candidates: up to 2*count draws.
// Returns the accepted candidate's slot or -1.
int random_pick(GLP* glp, const sparsv* colvec, const int* iwork, const double* dwork, int count,
                double bound, double p, int* lastdraw, int* failed) {
  *lastdraw = -1;
  *failed = 0;
  for (int t = 0; t < 2 * count; ++t) {
    const int k = spx_draw_int(glp, 0, count - 1);
    *lastdraw = k;
    if (k >= 0 && k < count && dwork[k] <= bound &&
        std::fabs(entry_value(colvec, iwork[k])) > p)
      return k;
    *failed += 1;
  }
  return -1;
}

// Largest-pivot second pass: the earliest of equal magnitudes wins.
int largest_pivot(GLP* glp, const sparsv* colvec, const int* iwork, const double* dwork, int count,
                  double bound, double* theta, double* pivmag) {
  int choice = -2;
  glp->nties = 0;
  *pivmag = 0.0;
  for (int c = 0; c < count; ++c) {
    if (!(dwork[c] <= bound)) continue;
    glp->nties += 1;
    const double a = std::fabs(entry_value(colvec, iwork[c]));
    if (a > *pivmag) {
      choice = iwork[c];
      *theta = dwork[c];
      *pivmag = a;
    }
  }
  return choice;
}

void warn_small(GLP* glp, const sparsv* colvec, const double* xb, const char* rstat, double bound,
                double theta, double pivmag, double p, int count, int randix, int position) {
  if (!(glp->prtfg & 0x400) || position < 0) return;
  if (!(100.0 * glp->reps > pivmag || theta < -p)) return;
  const int row = colvec_row(colvec, position);
  const double x = xb[row];
  pmi_spx_log(glp, glp->prtfg,
              "\n%c%6d %8.0f : WARNING: rat1=%e, mrat1=%e, pivcoe=%e, rhsi=%e, rhsi-u=%e, "
              "rhsf=%c, npcand=%d, randix=%d, ix=%d",
              glp->mchar, glp->nfact, glp->iter, bound, theta, pivmag, x,
              x - glp->ub[glp->rbas[row]], rstat[row], count, randix, position);
}

// Common tail of both tests after the first pass.
int finish(GLP* glp, const sparsv* colvec, const double* xb, const char* rstat, int* iwork,
           double* dwork, int count, double bound, double p, double inf, double* theta,
           bool randomize, bool smallest_index, const char* random_format) {
  if (count == 0 || bound >= inf) {
    clear_store(count, iwork, dwork);
    return -2;
  }
  int randix = -2;
  double pivmag = 0.0;
  int position = -2;
  if (randomize) {
    int lastdraw = -1, failed = 0;
    const int slot = random_pick(glp, colvec, iwork, dwork, count, bound, p, &lastdraw, &failed);
    if (slot >= 0) {
      randix = iwork[slot];
      position = randix;
      *theta = dwork[slot];
      pivmag = std::fabs(entry_value(colvec, randix));
      glp->nties = 0;
    }
    if (glp->prtfg & 0x400)
      pmi_spx_log(glp, glp->prtfg, random_format, glp->mchar, glp->nfact, glp->iter, lastdraw,
                  count, static_cast<unsigned>(failed));
  }
  if (randix < 0) {
    if (smallest_index) {
      int lastbas = -1;
      pmi_get_pmrat_ixmin(glp, count, randix, theta, &pivmag, colvec, iwork, dwork, bound,
                          &position, &lastbas);
    } else {
      position = largest_pivot(glp, colvec, iwork, dwork, count, bound, theta, &pivmag);
    }
  }
  warn_small(glp, colvec, xb, rstat, bound, *theta, pivmag, p, count, randix, position);
  clear_store(count, iwork, dwork);
  return position;
}

}  // namespace

int pmi_get_pmrat_ixmin(GLP* glp, int ncand, int randix, double* theta, double* pivmag,
                        const sparsv* colvec, const int* iwork, const double* dwork, double bound,
                        int* position, int* lastbas) {
  (void)randix;
  glp->nties = 0;
  *pivmag = 0.0;
  *position = -2;
  *lastbas = -1;
  for (int c = 0; c < ncand; ++c) {
    if (!(dwork[c] <= bound)) continue;
    glp->nties += 1;
    const double a = std::fabs(entry_value(colvec, iwork[c]));
    if (!(a > *pivmag)) continue;
    *pivmag = a;
    const int basic = glp->rbas[colvec_row(colvec, iwork[c])];
    if (*position < 0 || basic < *lastbas) {
      *position = iwork[c];
      *lastbas = basic;
      *theta = dwork[c];
    }
  }
  return *position;
}

int ratio1(GLP* glp, int m, const sparsv* colvec, const double* xb, const char* rstat, int* iwork,
           double* dwork, double reps2, double p, double inf, double* theta) {
  *theta = inf;
  const int len = entry_count(colvec, m);
  double bound = inf;
  int count = 0;
  const double z = std::min(p, kBlockingEntry);
  for (int k = 0; k < len; ++k) {
    const double a = colvec->val[k];
    if (!(std::fabs(a) > z)) continue;
    const bool eligible = std::fabs(a) > p;
    const int row = colvec_row(colvec, k);
    const int b = glp->rbas[row];
    const double x = xb[row];
    const char c = rstat[row];
    if (a > 0.0) {
      if (c == 'A') {
        record(k, (x - glp->ub[b]) / a, (x - glp->ub[b] + reps2) / a, iwork, dwork, &count, &bound,
               eligible);
      } else if (c == 'N' || c == 'L' || c == 'U' || c == 'X') {
        record(k, (x - glp->lb[b]) / a, (x - glp->lb[b] + reps2) / a, iwork, dwork, &count, &bound,
               eligible);
      }
    } else {
      if (c == 'B') {
        record(k, (x - glp->lb[b]) / a, (x - glp->lb[b] - reps2) / a, iwork, dwork, &count, &bound,
               eligible);
      } else if (((c == 'L' || c == 'N') && glp->ub[b] < inf) || c == 'U' || c == 'X') {
        record(k, (x - glp->ub[b]) / a, (x - glp->ub[b] - reps2) / a, iwork, dwork, &count, &bound,
               eligible);
      }
    }
  }
  const bool randomize = glp->list0.nused > 5;
  return finish(glp, colvec, xb, rstat, iwork, dwork, count, bound, p, inf, theta, randomize, false,
                "\n%c%6d %8.0f : WARNING: randomized pivot ratio-1 due to stalling: %d of %d, "
                "(tries=%u)");
}

int ratio2(GLP* glp, int m, const sparsv* colvec, const double* xb, const char* rstat, int* iwork,
           double* dwork, double reps2, double p, double inf, double* theta) {
  *theta = inf;
  const int len = entry_count(colvec, m);
  double bound = inf;
  int count = 0;
  const double z = std::min(p, kBlockingEntry);
  for (int k = 0; k < len; ++k) {
    const double a = colvec->val[k];
    if (!(std::fabs(a) > z)) continue;
    const bool eligible = std::fabs(a) > p;
    const int row = colvec_row(colvec, k);
    const int b = glp->rbas[row];
    const double x = xb[row];
    if (a > 0.0) {
      if (rstat[row] != 'F')
        record(k, (x - glp->lb[b]) / a, (x - glp->lb[b] + reps2) / a, iwork, dwork, &count, &bound,
               eligible);
    } else if (glp->ub[b] < inf) {
      record(k, (x - glp->ub[b]) / a, (x - glp->ub[b] - reps2) / a, iwork, dwork, &count, &bound,
             eligible);
    }
  }
  const bool smallest_index = glp->ppartial < 0 || glp->altopt != 0;
  const bool randomize = glp->list0.nused > 5 && !smallest_index;
  return finish(glp, colvec, xb, rstat, iwork, dwork, count, bound, p, inf, theta, randomize,
                smallest_index,
                "\n%c%6d %8.0f : WARNING: randomized pivot ratio-2 due to stalling : %d of %d, "
                "(tries=%u)");
}

}  // namespace pm
