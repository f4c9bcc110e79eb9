// Pivot history ring and the column reject / exclude marks.
#include "simplex/record/pivot_history.h"

#include <new>

#include "core/alloc.h"
#include "simplex/record/exit_states.h"

namespace pm {

SimHist* simhist_create(int capacity, int kind) {
  if (capacity < 1) return nullptr;
  char* raw = nullptr;
  if (CharCalloc(&raw, sizeof(SimHist), PM_HERE) != 0) return nullptr;
  SimHist* hist = new (raw) SimHist();
  char* block = nullptr;
  if (CharCalloc(&block, sizeof(SimHistEntry) * static_cast<alloc_count>(capacity), PM_HERE) != 0) {
    pm_free(&raw);
    return nullptr;
  }
  // The entries are plain aggregates whose initial values are all zero:
  // the zeroed block already holds them.
  hist->entries = reinterpret_cast<SimHistEntry*>(block);
  hist->capacity = capacity;
  hist->kind = kind;
  return hist;
}

void simhist_free(SimHist** hist) {
  if (!hist || !*hist) return;
  char* block = reinterpret_cast<char*>((*hist)->entries);
  pm_free(&block);
  char* raw = reinterpret_cast<char*>(*hist);
  pm_free(&raw);
  *hist = nullptr;
}

int simhist_top(const SimHist* hist) { return hist ? hist->top : -1; }

void simhist_update(GLP* glp, SimHist* hist) {
  if (!glp || !hist || hist->capacity < 1) return;
  if (hist->kind == 1 && (glp->pivj < 0 || glp->pivi < -1)) return;
  if (glp->prtfg & 0x800) pmi_spx_trace(glp, "histop=%d (%d)", hist->top, hist->capacity);
  hist->top += 1;
  if (hist->top >= hist->capacity) {
    hist->top = 0;
    hist->wraps += 1;
    if (hist->oldest == 0) hist->oldest = 1;
  } else if (hist->wraps > 0) {
    hist->oldest = hist->top + 1;
    if (hist->oldest >= hist->capacity) hist->oldest = 0;
  }
  SimHistEntry& e = hist->entries[hist->top];
  e.it = glp->iter;
  e.pivj = glp->pivj;
  e.pivi = glp->pivi;
  e.pivbas = glp->jstat0;
  e.vleave = glp->pivi == -1 ? glp->pivj : glp->vleave;
  e.nrat = glp->nqueue;
  e.npinf = glp->npinf;
  e.ndinf = glp->ndinf;
  e.mrat = glp->mrat;
  e.pivcn = 0.0;
  e.pivrdc = glp->rdcj;
  e.pobj = glp->pobj;
  e.dobj = glp->pobjp;
  e.sumpinf = glp->sumpinf;
  e.sumdinf = glp->sumdinf;
  e.maxpinf = 0.0;
  e.maxdinf = 0.0;
  e.suminf = 0.0;
  e.per = glp->pert;
  e.fiter = glp->fiter;
  e.pivcoe = glp->pivcoe;
  e.deg = static_cast<double>(glp->ndegen);
  e.nloop = glp->nloop;
  e.nfracb = 0;
  e.pobj2 = glp->pobj;
}

int simhist_chkcyc(GLP* glp, SimHist* hist, int start, int depth, int limit, int which) {
  if (!glp || !hist || hist->top == -1) return -1;
  const int cap = hist->capacity;
  if (glp->iter < cap) return -1;
  if (start < 0 || start >= cap) start = hist->top;
  if (depth < 0) depth = cap - 1;
  if (limit < 0) limit = 20;
  const SimHistEntry& s = hist->entries[start];
  const int v = which == 2 ? s.vleave : s.pivj;
  int entered = 0, left = 0;
  int k = start;
  for (int step = 0; step <= depth; ++step) {
    k = k == 0 ? cap - 1 : k - 1;
    const SimHistEntry& e = hist->entries[k];
    if (e.pivj == v) ++entered;
    if (e.vleave == v) ++left;
    if (entered >= limit || left >= limit) {
      pmi_spx_trace(glp, "WARNING: cycling of pivot %d detected, pvteps=%e, kcycle=%d, fiter=%d..",
                    v, glp->pvteps, glp->kcycle, glp->fiter);
      return v;
    }
  }
  return -1;
}

int simhist_search_pivj(GLP* glp, int depth, int j) {
  if (!glp || !glp->hist || glp->hist->top < 0) return 0;
  SimHist* hist = glp->hist;
  int n = hist->capacity <= depth ? hist->capacity - 10 : depth;
  if (n < 0) return 0;
  int count = 0;
  int k = hist->top;
  for (int step = 0; step <= n; ++step) {
    if (hist->entries[k].pivj == j) ++count;
    k = k == 0 ? hist->capacity - 1 : k - 1;
  }
  return count;
}

namespace {

int mark_col(GLP* glp, int j, int bit, int* counter, const char* what, const char* file,
             int line, int own_line) {
  if (!glp || !glp->vflag || j < 0 || j >= glp->n + glp->m) return 0;
  if (glp->vflag[j] & bit) return 0;
  glp->vflag[j] |= bit;
  *counter += 1;
  if (glp->prtfg)
    pmi_spx_trace(glp, "new %s col %d, total: %d, %s(%d)", what, j, *counter,
                  file ? file : pm_spx_basename(__FILE__), line > 0 ? line : own_line);
  return 0;
}

int clear_marks(GLP* glp, int bit, int* counter, const char* what) {
  if (!glp) return 0;
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :WARNING: removing %s flags from %d cols, nloop:%d",
                glp->mchar, glp->nfact, glp->iter, what, *counter, glp->nloop);
  int cleared = 0;
  if (glp->vflag) {
    for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
      if (glp->vflag[j] & bit) {
        glp->vflag[j] &= ~bit;
        *counter -= 1;
        ++cleared;
      }
    }
  }
  return cleared;
}

}  // namespace

int pmi_reject_col(GLP* glp, int j, const char* file, int line) {
  return glp ? mark_col(glp, j, VFLAG_REJECTED, &glp->nreject, "rejected", file, line, __LINE__)
             : 0;
}

int pmi_exclude_col(GLP* glp, int j, const char* file, int line) {
  return glp ? mark_col(glp, j, VFLAG_EXCLUDED, &glp->nexclude, "excluded", file, line, __LINE__)
             : 0;
}

int pmi_unreject_allcol(GLP* glp) {
  return glp ? clear_marks(glp, VFLAG_REJECTED, &glp->nreject, "rejection") : 0;
}

int pmi_unexclude_allcol(GLP* glp) {
  return glp ? clear_marks(glp, VFLAG_EXCLUDED, &glp->nexclude, "exclude") : 0;
}

}  // namespace pm
