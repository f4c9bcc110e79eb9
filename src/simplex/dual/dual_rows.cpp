// Row-wise copy of the matrix for the dual simplex: built once with
// back-pointers to the column entries, partitioned so that each row lists
// the entries of movable nonbasic variables first (`rownnb` of them), and
// kept partitioned after every pivot.
#include <utility>

#include "core/alloc.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"

namespace pm {

namespace {

bool movable(int status) { return status == -1 || status == -2 || status == -3; }

// Swaps entries p and c of row i and fixes both columns' back-pointers.
void swap_row_entries(GLP* glp, int i, int p, int c) {
  spcol& row = glp->rowmat[i];
  const int a = row.ind[p];
  const int b = row.ind[c];
  const int ka = row.xref[p];
  const int kb = row.xref[c];
  std::swap(row.ind[p], row.ind[c]);
  std::swap(row.val[p], row.val[c]);
  std::swap(row.xref[p], row.xref[c]);
  glp->col[a].xref[ka] = c;
  glp->col[b].xref[kb] = p;
}

}  // namespace

int pmi_build_rows(GLP* glp) {
  if (!glp) return 1;
  if (glp->rowmat && glp->rownnb) return 0;
  const int m = glp->m;
  const int N = glp->n + glp->m;
  long long nnz = 0;
  for (int j = 0; j < N; ++j) nnz += glp->col[j].len;
  char* raw = nullptr;
  if (CharCalloc(&raw, sizeof(spcol) * static_cast<alloc_count>(m > 0 ? m : 1), PM_HERE) != 0)
    return 1;
  glp->rowmat = reinterpret_cast<spcol*>(raw);
  const alloc_count cap = static_cast<alloc_count>(nnz > 0 ? nnz : 1);
  if (IntCalloc(&glp->rownnb, static_cast<alloc_count>(m > 0 ? m : 1), PM_HERE) != 0 ||
      IntCalloc(&glp->rowind_pool, cap, PM_HERE) != 0 ||
      IntCalloc(&glp->rowxref_pool, cap, PM_HERE) != 0 ||
      IntCalloc(&glp->colxref_pool, cap, PM_HERE) != 0 ||
      DoubleCalloc(&glp->rowval_pool, cap, PM_HERE) != 0)
    return 1;
  // Row lengths, then starts.
  for (int j = 0; j < N; ++j)
    for (int k = 0; k < glp->col[j].len; ++k) glp->rowmat[glp->col[j].ind[k]].len += 1;
  long long start = 0;
  for (int i = 0; i < m; ++i) {
    spcol& row = glp->rowmat[i];
    row.ind = glp->rowind_pool + start;
    row.xref = glp->rowxref_pool + start;
    row.val = glp->rowval_pool + start;
    start += row.len;
    row.len = 0;
  }
  long long cstart = 0;
  for (int j = 0; j < N; ++j) {
    spcol& c = glp->col[j];
    c.xref = glp->colxref_pool + cstart;
    cstart += c.len;
    for (int k = 0; k < c.len; ++k) {
      spcol& row = glp->rowmat[c.ind[k]];
      const int q = row.len++;
      row.ind[q] = j;
      row.val[q] = c.val[k];
      row.xref[q] = k;
      c.xref[k] = q;
    }
  }
  return 0;
}

int reset_nnb(GLP* glp) {
  if (!glp || !glp->rowmat || !glp->rownnb) return 0;
  for (int i = 0; i < glp->m; ++i) {
    spcol& row = glp->rowmat[i];
    int lo = 0;
    int hi = row.len - 1;
    while (lo <= hi) {
      if (movable(glp->cbas[row.ind[lo]])) {
        ++lo;
      } else {
        if (movable(glp->cbas[row.ind[hi]])) swap_row_entries(glp, i, lo, hi);
        --hi;
      }
    }
    glp->rownnb[i] = hi + 1;
  }
  return 0;
}

int row_update(GLP* glp) {
  if (!glp->rowmat || !glp->rownnb) return 0;
  const int leave = glp->vleave;
  if (leave >= 0 && glp->cbas[leave] != -4) {
    const spcol& c = glp->col[leave];
    for (int k = 0; k < c.len; ++k) {
      const int i = c.ind[k];
      const int p = c.xref[k];
      const int nnb = glp->rownnb[i];
      if (p < 0 || nnb < 0) {
        pmi_spx_log(glp, glp->prtfg, "\nERROR: row update failed due to numerical issues");
        return 1;
      }
      if (p != nnb) swap_row_entries(glp, i, p, nnb);
      glp->rownnb[i] = nnb + 1;
    }
  }
  const int enter = glp->pivj;
  if (enter >= 0 && glp->jstat0 != -4) {
    const spcol& c = glp->col[enter];
    for (int k = 0; k < c.len; ++k) {
      const int i = c.ind[k];
      const int p = c.xref[k];
      const int last = glp->rownnb[i] - 1;
      if (last < 0 || p < 0) {
        pmi_spx_log(glp, glp->prtfg, "\nERROR: row update failed due to numerical issues");
        return 1;
      }
      if (p != last) swap_row_entries(glp, i, p, last);
      glp->rownnb[i] = last;
    }
  }
  return 0;
}

}  // namespace pm
