// Sorted and merged lists of primal-infeasible basis positions (the leaving
// row candidates of the dual simplex). Priorities live in `dwork`, the merge
// scratch in `iwork`; both are zero between uses.
#include <cstring>

#include "simplex/dual/dual_internal.h"

namespace pm {

namespace {

// Infeasibility test and priority of position i; false when feasible.
// Phase 1 lists only the positions that can leave (see phase1_candidate):
// a row whose phase-1 value points away from every finite bound can never
// be chosen, and listing it would keep the list from ever running empty.
bool infeasible_phase1(const GLP* glp, int i, bool strict, double* prio) {
  if (!phase1_candidate(glp, i, strict)) return false;
  const double r = glp->xb1->val[i];
  *prio = r * r / glp->dnorm[i];
  return true;
}

bool infeasible_phase2(const GLP* glp, int i, double* prio) {
  const int v = glp->rbas[i];
  const double x = glp->xb[i];
  const double lo = x - glp->lb[v];
  if (lo <= -glp->reps) {
    *prio = lo * lo / glp->dnorm[i];
    return true;
  }
  const double up = x - glp->ub[v];
  if (up >= glp->reps) {
    *prio = up * up / glp->dnorm[i];
    return true;
  }
  return false;
}

bool infeasible(const GLP* glp, int phase1, int i, bool strict, double* prio) {
  return phase1 ? infeasible_phase1(glp, i, strict, prio) : infeasible_phase2(glp, i, prio);
}

void sift_down_min(int* index, const double* prio, int size, int k) {
  const int item = index[k];
  const double key = prio[item];
  for (;;) {
    int child = 2 * k + 1;
    if (child >= size) break;
    if (child + 1 < size && prio[index[child + 1]] < prio[index[child]]) ++child;
    if (!(prio[index[child]] < key)) break;
    index[k] = index[child];
    k = child;
  }
  index[k] = item;
}

void full_build(GLP* glp, int phase1) {
  const int m = glp->m;
  double* prio = glp->dwork;
  int count = 0;
  for (int i = 0; i < m; ++i) {
    double p = 0.0;
    if (infeasible(glp, phase1, i, true, &p)) {
      glp->rstat[i] = '0';
      prio[i] = p;
      glp->cndlist[count++] = i;
    } else {
      glp->rstat[i] = '1';
    }
  }
  glp->ncinf = count;
  if (count > 0) {
    bisort(count, glp->cndlist, prio);
    for (int k = 0; k < count; ++k) prio[glp->cndlist[k]] = 0.0;
  }
}

void merge(GLP* glp, int phase1) {
  const int m = glp->m;
  double* prio = glp->dwork;
  int* scratch = glp->iwork;
  char* mark = glp->rstat;
  int old_count = 0;
  int new_count = 0;
  for (int i = 0; i < m; ++i) {
    if (mark[i] == '3') continue;
    double p = 0.0;
    if (infeasible(glp, phase1, i, false, &p)) {
      prio[i] = p;
      if (mark[i] == '0') {
        ++old_count;
      } else {
        mark[i] = '2';
        ++new_count;
      }
    } else {
      mark[i] = '1';
    }
  }
  // Old entries still listed: a non-increasing kept run at the front, the
  // others into a re-sort region filled from the back of the old part.
  int kept = 0;
  int back = old_count - 1;
  int found = 0;
  for (int k = 0; k < glp->ncinf; ++k) {
    const int i = glp->cndlist[k];
    if (i < 0 || i >= m || mark[i] != '0') continue;
    if (found == old_count) break;  // a row listed twice: ignore the repeat
    ++found;
    if (kept == 0 || prio[i] <= prio[scratch[kept - 1]]) {
      scratch[kept++] = i;
    } else {
      scratch[back--] = i;
    }
  }
  if (found != old_count) {
    // Rows marked listed that the list does not hold: rebuild from scratch.
    std::memset(scratch, 0, sizeof(int) * static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) prio[i] = 0.0;
    full_build(glp, phase1);
    rhspar_reset(glp, 0);
    return;
  }
  int total = old_count;
  for (int i = 0; i < m && new_count > 0; ++i) {
    if (mark[i] == '2') {
      scratch[total++] = i;
      mark[i] = '0';
    }
  }
  std::memcpy(glp->cndlist, scratch, sizeof(int) * static_cast<size_t>(total));
  glp->ncinf = total;
  if (total > kept) {
    bisort(total - kept, glp->cndlist + kept, prio);
    // Merge the runs [0, kept) and [kept, total) into scratch, then back.
    int a = 0, b = kept, out = 0;
    while (a < kept && b < total) {
      if (prio[glp->cndlist[a]] > prio[glp->cndlist[b]]) {
        scratch[out++] = glp->cndlist[a++];
      } else {
        scratch[out++] = glp->cndlist[b++];
      }
    }
    while (a < kept) scratch[out++] = glp->cndlist[a++];
    while (b < total) scratch[out++] = glp->cndlist[b++];
    std::memcpy(glp->cndlist, scratch, sizeof(int) * static_cast<size_t>(total));
  }
  std::memset(scratch, 0, sizeof(int) * static_cast<size_t>(m));
  for (int i = 0; i < m; ++i) prio[i] = 0.0;
  rhspar_reset(glp, 0);
}

void count_only(GLP* glp, int phase1) {
  int count = 0;
  for (int i = 0; i < glp->m; ++i) {
    if (phase1) {
      if (phase1_candidate(glp, i, true)) ++count;
    } else {
      const int v = glp->rbas[i];
      const double x = glp->xb[i];
      if (x < glp->lb[v] - glp->reps || x > glp->ub[v] + glp->reps) ++count;
    }
  }
  glp->ncinf = count;
}

}  // namespace

bool phase1_candidate(const GLP* glp, int i, bool strict) {
  const int v = glp->rbas[i];
  const double h = glp->xb1->val[i];
  const double e = glp->ceps;
  const bool below = strict ? h < -e : h <= -e;
  const bool above = strict ? h > e : h >= e;
  if (glp->lb[v] == glp->ub[v]) return below || above;
  return (below && glp->ub[v] < 1e30) || (above && glp->lb[v] > -1e30);
}

void bisort(int n, int* index, const double* prio) {
  if (n < 2) return;
  // Min-heap by insertion with sift-up.
  for (int k = 1; k < n; ++k) {
    const int item = index[k];
    int c = k;
    while (c > 0) {
      const int parent = (c - 1) / 2;
      if (!(prio[index[parent]] > prio[item])) break;
      index[c] = index[parent];
      c = parent;
    }
    index[c] = item;
  }
  // Move the minimum behind the heap, down to a heap of two.
  for (int size = n; size >= 3; --size) {
    const int root = index[0];
    index[0] = index[size - 1];
    index[size - 1] = root;
    sift_down_min(index, prio, size - 1, 0);
  }
  const int t = index[0];
  index[0] = index[1];
  index[1] = t;
}

void rhssort_phase1(GLP* glp) { full_build(glp, 1); }
void rhssort_phase2(GLP* glp) { full_build(glp, 0); }
void rhsmerg_phase1(GLP* glp) { merge(glp, 1); }
void rhsmerg_phase2(GLP* glp) { merge(glp, 0); }
void rhsfull_phase1(GLP* glp) { count_only(glp, 1); }
void rhsfull_phase2(GLP* glp) { count_only(glp, 0); }

void rhspar_reset(GLP* glp, int all) {
  glp->cndleft = glp->rhscndmax;
  if (all) glp->mergeleft = glp->maxmerge;
  glp->cndpos = 0;
}

}  // namespace pm
