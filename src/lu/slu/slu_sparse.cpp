// SLU solves with sparse right-hand sides (hypersparse FTRAN and BTRAN).
//
// A sparse vector is a value array of m doubles with an index list and a
// count: every nonzero position is listed once and every unlisted position
// holds exactly 0. A listed entry that cancels to exactly 0 is stored as 1e-100
// so that it keeps its single place in the list; the drop passes remove it.
// The U stages and the transposed L stage take their pivots from heaps built
// in place in the index list of their input, so they visit only steps that
// carry a nonzero. Every driver consumes its right-hand side: its value array
// is returned all zero.
#include <cmath>
#include <cstring>

#include "lu/slu/slu.h"

namespace pm {

namespace {

constexpr double kTiny = 1e-100;

// a[i] -= e*h where a[i] is listed; fill-in always created and listed.
inline void update_fill_always(double* a, int* list, int* n, int i, double e, double h) {
  if (a[i] != 0.0) {
    double v = a[i] - e * h;
    a[i] = (v == 0.0) ? kTiny : v;
  } else {
    double v = -e * h;
    a[i] = (v == 0.0) ? kTiny : v;
    list[(*n)++] = i;
  }
}

int slu_sftranl_ss(slu_inv* inv, double* a, int* list, int n, double t) {
  const int* eta_beg = inv->eta_beg.data();
  const int* eta_piv = inv->eta_piv.data();
  const int* l_ind = inv->l_ind.data();
  const double* l_val = inv->l_val.data();
  for (int j = 0; j < inv->mark; ++j) {
    double h = a[eta_piv[j]];
    if (std::fabs(h) <= t) continue;
    for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) update_fill_always(a, list, &n, l_ind[k], l_val[k], h);
  }
  if (inv->update_type == 1) {
    for (int j = inv->mark; j < inv->top; ++j) {
      double s = 0.0;
      for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) s += l_val[k] * a[l_ind[k]];
      int p = eta_piv[j];
      if (a[p] == 0.0) list[n++] = p;
      double v = a[p] - s;
      a[p] = (v == 0.0) ? kTiny : v;
    }
  }
  return n;
}

void slu_sftranl_ssss(slu_inv* inv, double* a1, int* list1, int* n1, double* a2, int* list2, int* n2,
                  double t) {
  const int* eta_beg = inv->eta_beg.data();
  const int* eta_piv = inv->eta_piv.data();
  const int* l_ind = inv->l_ind.data();
  const double* l_val = inv->l_val.data();
  for (int j = 0; j < inv->mark; ++j) {
    double h1 = a1[eta_piv[j]];
    double h2 = a2[eta_piv[j]];
    bool use1 = std::fabs(h1) > t, use2 = std::fabs(h2) > t;
    if (!use1 && !use2) continue;
    for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) {
      if (use1) update_fill_always(a1, list1, n1, l_ind[k], l_val[k], h1);
      if (use2) update_fill_always(a2, list2, n2, l_ind[k], l_val[k], h2);
    }
  }
  if (inv->update_type == 1) {
    for (int j = inv->mark; j < inv->top; ++j) {
      double s1 = 0.0, s2 = 0.0;
      for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) {
        s1 += l_val[k] * a1[l_ind[k]];
        s2 += l_val[k] * a2[l_ind[k]];
      }
      int p = eta_piv[j];
      if (a1[p] == 0.0) list1[(*n1)++] = p;
      double v1 = a1[p] - s1;
      a1[p] = (v1 == 0.0) ? kTiny : v1;
      if (a2[p] == 0.0) list2[(*n2)++] = p;
      double v2 = a2[p] - s2;
      a2[p] = (v2 == 0.0) ? kTiny : v2;
    }
  }
}

// Drop pass after the L stage: keeps entries above t (saving them when asked)
// and turns the list into a max-heap of their pivot steps. Returns the heap size.
int drop_and_heap(slu_inv* inv, double* a, int* list, int n, double* save, int* save_count,
                  int* save_list, double t) {
  const int* rpos = inv->rpos.data();
  int h = 0;
  int sc = 0;
  for (int idx = 0; idx < n; ++idx) {
    int i = list[idx];
    double v = a[i];
    if (std::fabs(v) > t) {
      if (save) {
        save_list[sc++] = i;
        save[i] = v;
      }
      slu_push_maxh(list, &h, rpos[i]);
    } else {
      a[i] = 0.0;
    }
  }
  if (save && save_count) *save_count = h;
  return h;
}

// One hypersparse triangular solve, serving U by column (FTRAN), U by row
// (BTRAN) and L by row (BTRAN). Pivot steps come off a heap held in the
// front of `heap`, in the order the stage eliminates; each pivot's value is
// taken from `a` (`Stage::take`, false when it drops at t), recorded, and
// scattered along its line of the factor; fill-in above t joins the heap.
// The walk ends with an empty heap or when `Stage::stop` asks for a dense
// sweep instead (then *h keeps what is left). Returns the recorded count.
template <class Stage>
inline int hypersparse_solve(Stage& stage, double* a, int* heap, int* heap_count, double t) {
  int recorded = 0;
  int count = *heap_count;
  int* h = &count;
  while (*h > 0) {
    const int k = stage.pop(heap, h);
    double g;
    if (!stage.take(a, k, t, &g)) continue;
    const int line = stage.record(k, g, recorded++);
    const int* ind = stage.ind;
    const double* val = stage.val;
    for (int e = stage.first(line), end = stage.last(line); e < end; ++e) {
      int i = ind[e];
      if (a[i] != 0.0) {
        double v = a[i] - val[e] * g;
        a[i] = (v == 0.0) ? kTiny : v;
      } else {
        double v = val[e] * g;
        if (std::fabs(v) > t) {
          a[i] = -v;
          stage.push(heap, h, i);
        }
      }
    }
    if (stage.stop(*h, k)) break;
  }
  *heap_count = count;
  return recorded;
}

// What both U stages read: the pivot order, the diagonal, one line file of
// U, and the output y (listed in ylist when it is not NULL).
struct UStage {
  const int* prow;
  const int* pcol;
  const double* diag;
  const int* beg;
  const int* cnt;
  const int* ind;
  const double* val;
  double* y;
  int* ylist;

  UStage(slu_inv* inv, const slu_linefile& lines, double* y_out, int* ylist_out)
      : prow(inv->prow.data()), pcol(inv->pcol.data()), diag(inv->diag.data()),
        beg(lines.beg.data()), cnt(lines.cnt.data()), ind(lines.ind.data()),
        val(lines.val.data()), y(y_out), ylist(ylist_out) {}
  int first(int line) const { return beg[line]; }
  int last(int line) const { return beg[line] + cnt[line]; }
};

// U by column, last pivot step first: a by row in, y by column out (listed
// in ylist). Asks for the dense sweep once the heap outgrows the part of the
// steps still to come.
struct UByColumn : UStage {
  const int* rpos;
  double switch_fraction;
  bool stopped = false;

  UByColumn(slu_inv* inv, double* y_out, int* ylist_out)
      : UStage(inv, inv->ucol, y_out, ylist_out), rpos(inv->rpos.data()),
        switch_fraction(inv->spvtol_ftran) {}
  int pop(int* heap, int* h) const { return slu_pop_maxh(heap, h); }
  void push(int* heap, int* h, int i) const { slu_push_maxh(heap, h, rpos[i]); }
  bool take(double* a, int k, double t, double* g) const {
    int r = prow[k];
    *g = diag[r] * a[r];
    a[r] = 0.0;
    return !(std::fabs(*g) <= t);
  }
  int record(int k, double g, int slot) const {
    int c = pcol[k];
    ylist[slot] = c;
    y[c] = g;
    return c;
  }
  bool stop(int h, int k) {
    stopped = static_cast<double>(h) > static_cast<double>(k) * switch_fraction;
    return stopped;
  }
};

// U by row, first pivot step first: a by column in, y by row out (listed in
// ylist when it is not NULL).
struct UByRow : UStage {
  const int* cpos;

  UByRow(slu_inv* inv, double* y_out, int* ylist_out)
      : UStage(inv, inv->urow, y_out, ylist_out), cpos(inv->cpos.data()) {}
  int pop(int* heap, int* h) const { return slu_pop_minh(heap, h); }
  void push(int* heap, int* h, int j) const { slu_push_minh(heap, h, cpos[j]); }
  bool take(double* a, int k, double t, double* g) const {
    int c = pcol[k];
    double x = a[c];
    a[c] = 0.0;
    if (std::fabs(x) <= t) return false;
    *g = x * diag[prow[k]];
    return true;
  }
  int record(int k, double g, int slot) const {
    int r = prow[k];
    y[r] = g;
    if (ylist) ylist[slot] = r;
    return r;
  }
  bool stop(int, int) const { return false; }
};

// L by row, last L step first, in place (unit diagonal): the entries kept
// are listed from the back of `list`, the heap's own array.
struct LByRow {
  const int* lpos;
  const int* lperm;
  const int* beg;
  const int* ind;
  const double* val;
  int* list;
  int m;

  explicit LByRow(slu_inv* inv, int* list_out)
      : lpos(inv->lpos.data()), lperm(inv->lperm.data()), beg(inv->lrow_beg.data()),
        ind(inv->lrow_ind.data()), val(inv->lrow_val.data()), list(list_out), m(inv->m) {}
  int pop(int* heap, int* h) const { return slu_pop_maxh(heap, h); }
  void push(int* heap, int* h, int p) const { slu_push_maxh(heap, h, lpos[p]); }
  bool take(double* y, int q, double t, double* g) const {
    int r = lperm[q];
    *g = y[r];
    if (!(std::fabs(*g) <= t)) return true;
    y[r] = 0.0;
    return false;
  }
  int record(int q, double, int slot) const {
    int r = lperm[q];
    list[m - 1 - slot] = r;
    return r;
  }
  int first(int r) const { return beg[r]; }
  int last(int r) const { return beg[r + 1]; }
  bool stop(int, int) const { return false; }
};

// Dense sweep of U by column from pivot step `start` down to 0: a by row in,
// y by column out (listed in ylist after its first yc entries when ylist is
// not NULL). Returns the new count of listed entries.
int sweep_u_columns(slu_inv* inv, double* a, int start, double* y, int* ylist, int yc, double t) {
  const int* prow = inv->prow.data();
  const int* pcol = inv->pcol.data();
  const double* diag = inv->diag.data();
  const slu_linefile& C = inv->ucol;
  const int* cbeg = C.beg.data();
  const int* ccnt = C.cnt.data();
  const int* cind = C.ind.data();
  const double* cval = C.val.data();
  for (int k = start; k >= 0; --k) {
    int r = prow[k];
    double ar = a[r];
    if (ar == 0.0) continue;
    double g = diag[r] * ar;
    a[r] = 0.0;
    if (std::fabs(g) <= t) continue;
    int c = pcol[k];
    if (ylist) ylist[yc++] = c;
    y[c] = g;
    for (int e = cbeg[c], end = cbeg[c] + ccnt[c]; e < end; ++e) a[cind[e]] -= cval[e] * g;
  }
  return yc;
}

int slu_sftranu_ss(slu_inv* inv, double* a, int* heap, int h, double* y, int* ylist, double t) {
  UByColumn stage(inv, y, ylist);
  int yc = hypersparse_solve(stage, a, heap, &h, t);
  if (stage.stopped && h > 0) yc = sweep_u_columns(inv, a, heap[0], y, ylist, yc, t);
  return yc;
}

void slu_sftranu_sd(slu_inv* inv, double* a, int start, int count, double* y, double t) {
  if (count <= 0 || start < 0) return;
  sweep_u_columns(inv, a, start, y, nullptr, 0, t);
}

int slu_sftrane_ss(slu_inv* inv, double* y, int* ylist, int n, double t) {
  const int* eta_beg = inv->eta_beg.data();
  const int* eta_piv = inv->eta_piv.data();
  const int* l_ind = inv->l_ind.data();
  const double* l_val = inv->l_val.data();
  for (int j = inv->mark; j < inv->top; ++j) {
    double h = y[eta_piv[j]];
    if (std::fabs(h) <= t) continue;
    for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) update_fill_always(y, ylist, &n, l_ind[k], l_val[k], h);
  }
  return n;
}

int slu_sbtrane_ss(slu_inv* inv, double* a, int* list, int n, double t) {
  const int* eta_beg = inv->eta_beg.data();
  const int* eta_piv = inv->eta_piv.data();
  const int* l_ind = inv->l_ind.data();
  const double* l_val = inv->l_val.data();
  for (int j = inv->top - 1; j >= inv->mark; --j) {
    int p = eta_piv[j];
    double s = 0.0;
    for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) s += l_val[k] * a[l_ind[k]];
    if (a[p] != 0.0) {
      double v = a[p] - s;
      a[p] = (v == 0.0) ? kTiny : v;
    } else if (std::fabs(s) > t) {
      a[p] = -s;
      list[n++] = p;
    }
  }
  return n;
}

// U stage transposed; y by row. With ylist NULL the result is left dense.
int slu_sbtranu_any(slu_inv* inv, double* a, int* list, int n, double* y, int* ylist, double t) {
  const int* cpos = inv->cpos.data();
  int h = 0;
  for (int idx = 0; idx < n; ++idx) slu_push_minh(list, &h, cpos[list[idx]]);
  UByRow stage(inv, y, ylist);
  return hypersparse_solve(stage, a, list, &h, t);
}

int slu_sbtranu_ss(slu_inv* inv, double* a, int* list, int n, double* y, int* ylist, double t) {
  return slu_sbtranu_any(inv, a, list, n, y, ylist, t);
}

void slu_sbtranu_sd(slu_inv* inv, double* a, int* list, int n, double* y, double t) {
  slu_sbtranu_any(inv, a, list, n, y, nullptr, t);
}

int slu_sbtranf_ss(slu_inv* inv, double* y, int* ylist, int n, double t) {
  const int* eta_beg = inv->eta_beg.data();
  const int* eta_piv = inv->eta_piv.data();
  const int* l_ind = inv->l_ind.data();
  const double* l_val = inv->l_val.data();
  for (int j = inv->top - 1; j >= inv->mark; --j) {
    double h = y[eta_piv[j]];
    if (h == 0.0) continue;
    for (int k = eta_beg[j]; k < eta_beg[j + 1]; ++k) {
      int i = l_ind[k];
      if (y[i] != 0.0) {
        double v = y[i] - l_val[k] * h;
        y[i] = (v == 0.0) ? kTiny : v;
      } else {
        double v = l_val[k] * h;
        if (std::fabs(v) > t) {
          y[i] = -v;
          ylist[n++] = i;
        }
      }
    }
  }
  return n;
}

int slu_sbtranl_ss(slu_inv* inv, double* y, int* ylist, int n, double t) {
  const int m = inv->m;
  const int* lpos = inv->lpos.data();
  int h = 0;
  for (int idx = 0; idx < n; ++idx) slu_push_maxh(ylist, &h, lpos[ylist[idx]]);
  LByRow stage(inv, ylist);
  const int nrec = hypersparse_solve(stage, y, ylist, &h, t);
  std::memmove(ylist, ylist + (m - nrec), sizeof(int) * static_cast<size_t>(nrec));
  return nrec;
}

}  // namespace

int slu_sftran_ss_save(slu_inv* inv, double* y, int* ylist, double* a, int* alist, int acount,
                       double* save, int* save_count, int* save_list, double t) {
  int n = slu_sftranl_ss(inv, a, alist, acount, t);
  int h = drop_and_heap(inv, a, alist, n, save, save_count, save_list, t);
  int yc = slu_sftranu_ss(inv, a, alist, h, y, ylist, t);
  if (inv->update_type != 1) yc = slu_sftrane_ss(inv, y, ylist, yc, t);
  return yc;
}

int slu_sftran_sd_save(slu_inv* inv, double* y, double* a, int* alist, int acount, double* save,
                       int* save_count, int* save_list, double t) {
  int n = slu_sftranl_ss(inv, a, alist, acount, t);
  int h = drop_and_heap(inv, a, alist, n, save, save_count, save_list, t);
  slu_sftranu_sd(inv, a, inv->m - 1, h, y, t);
  if (inv->update_type == 0) slu_eta_scatter_dd(inv, y, inv->mark, inv->top);
  return -1;
}

void slu_sftran_ssss_save(slu_inv* inv, double* y1, int* y1list, int* y1count, double* y2,
                          int* y2list, int* y2count, double* a1, int* a1list, int a1count,
                          double* a2, int* a2list, int a2count, double* save, int* save_count,
                          int* save_list, double t) {
  int n1 = a1count, n2 = a2count;
  slu_sftranl_ssss(inv, a1, a1list, &n1, a2, a2list, &n2, t);
  int h1 = drop_and_heap(inv, a1, a1list, n1, save, save_count, save_list, t);
  int h2 = drop_and_heap(inv, a2, a2list, n2, nullptr, nullptr, nullptr, t);
  int c1 = slu_sftranu_ss(inv, a1, a1list, h1, y1, y1list, t);
  int c2 = slu_sftranu_ss(inv, a2, a2list, h2, y2, y2list, t);
  if (inv->update_type == 0) {
    c1 = slu_sftrane_ss(inv, y1, y1list, c1, t);
    c2 = slu_sftrane_ss(inv, y2, y2list, c2, t);
  }
  *y1count = c1;
  *y2count = c2;
}

int slu_sbtran_ss(slu_inv* inv, double* y, int* ylist, double* a, int* alist, int acount,
                  double t) {
  int yc;
  if (inv->update_type == 0) {
    int n = slu_sbtrane_ss(inv, a, alist, acount, t);
    yc = slu_sbtranu_ss(inv, a, alist, n, y, ylist, t);
  } else {
    yc = slu_sbtranu_ss(inv, a, alist, acount, y, ylist, t);
    if (inv->update_type == 1) yc = slu_sbtranf_ss(inv, y, ylist, yc, t);
  }
  return slu_sbtranl_ss(inv, y, ylist, yc, t);
}

void slu_sbtran_sd(slu_inv* inv, double* y, double* a, int* alist, int acount, double t) {
  if (inv->update_type == 0) {
    int n = slu_sbtrane_ss(inv, a, alist, acount, t);
    slu_sbtranu_sd(inv, a, alist, n, y, t);
  } else {
    slu_sbtranu_sd(inv, a, alist, acount, y, t);
    if (inv->update_type == 1) slu_btranf_dd(inv, y);
  }
  slu_btranl_dd(inv, y);
}

}  // namespace pm
