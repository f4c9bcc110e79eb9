// Partial pricing rules of the primal simplex: the budgeted recomputation of
// method 2, the class-list recomputation of method 3, the three scan rules
// that choose an entering column from the ordered candidate structure, and
// the list rule of the alternative-optima enumeration.
#include <cmath>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"

namespace pm {

namespace {

constexpr int kClasses = 101;

bool skipped(const GLP* glp, int j) { return glp->vflag && (glp->vflag[j] & 0x5) != 0; }

bool priceable(int s) { return s < 0 && s != -4 && s >= -5; }

void release_rejection(GLP* glp, int j, int line) {
  if (!glp->vflag || !(glp->vflag[j] & 0x1)) return;
  glp->vflag[j] &= ~0x1;
  glp->nreject -= 1;
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : unrejected col %d, total: %d, %s(%d)",
                glp->mchar, glp->nfact, glp->iter, j, glp->nreject, "ppartial", line);
}

double signed_value(int s, double d) { return s == -2 ? -d : d; }

int exponent_of(double a) {
  int e = 0;
  std::frexp(a, &e);
  return e;
}

// Class A with the fixed bounds 2^25 / 2^-25 (budgeted pass of method 2).
int class_a(int s, double d, double t) {
  if (s >= 0 || s == -4 || s < -5) return 0;
  if (s == -3) return std::fabs(d) > t ? 100 : 99;
  const double v = signed_value(s, d);
  const double a = std::fabs(v);
  const int e = a >= 33554432.0 ? 25 : (a <= 2.98023223876953125e-08 ? -25 : exponent_of(a));
  return v < 0.0 ? e + 75 : 25 - e;
}

// Class A of the full pass of method 2: tiny values below min(t, 2^-25)
// take -25, others their true exponent (raised to -25 only when attractive).
int class_a_full(int s, double d, double t) {
  if (s >= 0 || s == -4 || s < -5) return 0;
  if (s == -3) return std::fabs(d) > t ? 100 : 99;
  const double v = signed_value(s, d);
  const double a = std::fabs(v);
  int e;
  if (a < std::fmin(t, 2.98023223876953125e-08)) {
    e = -25;
  } else if (a >= 33554432.0) {
    e = 25;
  } else {
    e = a == 0.0 ? -25 : exponent_of(a);
    if (v < -t && e < -25) e = -25;
  }
  // Keep every class inside 0..100.
  if (e < -75) e = -75;
  if (e > 25) e = 25;
  const int cls = v < 0.0 ? e + 75 : 25 - e;
  return cls < 0 ? 0 : (cls > 100 ? 100 : cls);
}

// Class B (method 3).
int class_b(int s, double d) {
  if (s >= 0 || s == -4 || s < -5) return 0;
  if (s == -3) return std::fabs(d) >= 3.051758e-06 ? 100 : 99;
  const double v = signed_value(s, d);
  const double a = std::fabs(v);
  int e;
  if (a >= 1.71795e10)
    e = 34;
  else if (a < 3.051758e-06)
    e = -15;
  else
    e = exponent_of(a);
  const int cls = v < 0.0 ? e + 65 : 35 - e;
  return cls < 1 ? 1 : (cls > 100 ? 100 : cls);
}

// Stable counting sort of `count` list entries by descending class, ties
// by descending position; `scratch` holds count ints.
void sort_by_class(int* list, const int* cls_of, int count, int* scratch) {
  int tally[kClasses] = {};
  for (int p = 0; p < count; ++p) tally[cls_of[list[p]]] += 1;
  int end[kClasses];
  int pos = 0;
  for (int c = kClasses - 1; c >= 0; --c) {
    pos += tally[c];
    end[c] = pos;
  }
  for (int p = 0; p < count; ++p) scratch[p] = list[p];
  for (int p = 0; p < count; ++p) list[--end[cls_of[scratch[p]]]] = scratch[p];
}

struct FreePick {
  int column = -1;
  double magnitude = 0.0;
  bool offer(GLP* glp, int j, double d, double t) {
    if (std::fabs(d) > t && std::fabs(d) > magnitude) {
      column = j;
      magnitude = std::fabs(d);
      glp->rdc[j] = d;
      return true;
    }
    return false;
  }
};

void prefer_free(const GLP* glp, const FreePick& g, double best, double t, int* pivj) {
  if (g.column < 0) return;
  if (*pivj < 0 || (glp->npinf > 0 && g.magnitude > std::sqrt(t)) ||
      g.magnitude >= 0.01 * std::fabs(best))
    *pivj = g.column;
}

int ask_xray(GLP* glp, double best) {
  double d = best;
  return pmi_get_xray(glp, &d);
}

// Candidate-list upkeep of methods 1 and 2 after a scan that stopped at
// position `last` with `marks` complemented entries from `begin` on.
void gather_marks(GLP* glp, int begin, int last, int marks, bool ran_to_end, int list_end) {
  int* list = glp->candlist;
  if (ran_to_end) {
    for (int p = begin; p < list_end; ++p)
      if (list[p] < 0) list[p] = ~list[p];
    glp->candbeg = glp->n + glp->m;
    return;
  }
  const int first = last - marks + 1;
  int q = begin;
  for (int p = first; p <= last; ++p) {
    if (list[p] < 0) {
      list[p] = ~list[p];
      continue;
    }
    while (q < first && list[q] >= 0) ++q;
    if (q >= first) break;
    const int marked = ~list[q];
    list[q] = list[p];
    list[p] = marked;
    ++q;
  }
  glp->candbeg = first;
}

}  // namespace

bool pprdc2(GLP* glp) {
  const int N = glp->n + glp->m;
  const double t = pprice_tol(glp);
  const double budget =
      glp->candbeg == 0 ? 0.0
                        : 3.0 * (glp->nppass + 1.0) * (glp->candbeg > glp->m ? glp->candbeg : glp->m);
  glp->ndinf = 0;
  int* cls = glp->pclass;
  int* scratch = glp->pclass + N;
  int sorted = N;
  const bool budgeted = budget > 0.0 && N >= budget;
  if (budgeted) {
    glp->nppass += 1;
    int p = 0;
    for (; p < N; ++p) {
      const int j = glp->candlist[p];
      const int s = glp->cbas[j];
      if (s >= 0 || s == -4 || s < -5) {
        cls[j] = 0;
        continue;
      }
      const double d = pcalc_dj(glp, j);
      glp->rdc[j] = d;
      if (pattractive(s, d, t)) glp->ndinf += 1;
      cls[j] = class_a(s, d, t);
      if (glp->ndinf >= budget) {
        ++p;
        break;
      }
    }
    sorted = p;
    sort_by_class(glp->candlist, cls, sorted, scratch);
  } else {
    glp->nppass = 1;
    for (int j = 0; j < N; ++j) {
      release_rejection(glp, j, 177);
      int s = glp->cbas[j];
      if (s < -5) s += 5;
      const double d = s < 0 && s != -4 ? pcalc_dj(glp, j) : 0.0;
      glp->rdc[j] = d;
      if (pattractive(s, d, t)) glp->ndinf += 1;
      cls[j] = class_a_full(s, d, t);
      glp->candlist[j] = j;
    }
    sort_by_class(glp->candlist, cls, N, scratch);
  }
  if (glp->ndinf > 0 && sorted > 0) {
    const int top = cls[glp->candlist[0]];
    int count = 0;
    while (count < sorted && cls[glp->candlist[count]] >= top - 6) ++count;
    if (count < glp->m) count = glp->m < N ? glp->m : N;
    glp->candend = count;
  }
  return !budgeted;
}

void pprdc3(GLP* glp) {
  const int N = glp->n + glp->m;
  const double t = pprice_tol(glp);
  glp->ndinf = 0;
  for (int c = 0; c < kClasses; ++c) glp->bhead[c] = glp->btail[c] = -1;
  for (int j = 0; j < N; ++j) {
    release_rejection(glp, j, 380);
    int s = glp->cbas[j];
    if (s < -5) s += 5;
    const double d = s < 0 && s != -4 ? pcalc_dj(glp, j) : 0.0;
    glp->rdc[j] = d;
    if (pattractive(s, d, t)) glp->ndinf += 1;
    const int c = class_b(s, d);
    glp->pclass[j] = c;
    glp->candlist[j] = -1;
    if (glp->btail[c] < 0)
      glp->bhead[c] = j;
    else
      glp->candlist[glp->btail[c]] = j;
    glp->btail[c] = j;
  }
  glp->bhead[0] = glp->btail[0] = -1;
}

void pgetpj1(GLP* glp) {
  const int N = glp->n + glp->m;
  const double t = pprice_tol(glp);
  int* list = glp->candlist;
  const int begin = glp->candbeg < 0 ? 0 : glp->candbeg;
  glp->pivj = -1;
  double best = 0.0;
  FreePick g;
  int marks = 0;
  int last = begin - 1;
  bool ran_to_end = true;
  for (int p = begin; p < N; ++p) {
    const int j = list[p];
    if (skipped(glp, j)) continue;
    last = p;
    const int s = glp->cbas[j];
    if (priceable(s)) {
      const double d = pcalc_dj(glp, j);
      if (s == -3) {
        g.offer(glp, j, d, t);
      } else {
        const double v = signed_value(s, d);
        if (v < -t) {
          const double old = signed_value(s, glp->rdc[j]);
          glp->rdc[j] = d;
          if (2.0 * v < old) {
            list[p] = ~j;
            marks += 1;
            if (v < best) {
              best = v;
              glp->pivj = j;
            }
          }
        }
      }
    }
    if (p - begin > glp->npcand && marks > 0) {
      ran_to_end = false;
      break;
    }
  }
  const int x = ask_xray(glp, best);
  if (x >= 0) {
    glp->pivj = x;
  } else if (g.column < 0 && glp->pivj < 0 && !glp->scanfull) {
    ppscanfull(glp);
    return;
  } else {
    prefer_free(glp, g, best, t, &glp->pivj);
  }
  if (last >= begin) gather_marks(glp, begin, last, marks, ran_to_end, N);
}

void pgetpj2(GLP* glp) {
  const int N = glp->n + glp->m;
  const double t = pprice_tol(glp);
  int* list = glp->candlist;
  const int begin = glp->candbeg < 0 ? 0 : glp->candbeg;
  const int end = glp->candend > N ? N : glp->candend;
  glp->pivj = -1;
  if (end <= begin) {
    if (!glp->scanfull)
      ppscanfull(glp);
    else if (glp->candbeg < N)
      glp->candbeg += 1;
    return;
  }
  double best = 0.0;
  FreePick g;
  int marks = 0;
  int last = begin - 1;
  bool ran_to_end = true;
  bool from_xray = false;
  for (int p = begin; p < end; ++p) {
    const int j = list[p];
    if (skipped(glp, j)) continue;
    last = p;
    const int s = glp->cbas[j];
    if (priceable(s)) {
      const double d = pcalc_dj(glp, j);
      if (s == -3) {
        if (g.offer(glp, j, d, t)) {
          list[p] = ~j;
          marks += 1;
        }
      } else {
        const double v = signed_value(s, d);
        if (v < -t) {
          const double old = signed_value(s, glp->rdc[j]);
          glp->rdc[j] = d;
          if (2.0 * v < old) {
            list[p] = ~j;
            marks += 1;
            if (v < best) {
              best = v;
              glp->pivj = j;
            }
          }
        }
      }
    }
    const int x = ask_xray(glp, best);
    if (x >= 0) {
      glp->pivj = x;
      from_xray = true;
      ran_to_end = false;
      break;
    }
    if (g.column >= 0 &&
        (g.magnitude > std::sqrt(t) || g.magnitude >= 0.01 * std::fabs(best))) {
      glp->pivj = g.column;
      ran_to_end = false;
      break;
    }
    if (p - begin > glp->npcand && marks > 0) {
      ran_to_end = false;
      break;
    }
  }
  if (!from_xray && g.column < 0 && glp->pivj < 0 && !glp->scanfull) {
    for (int p = begin; p < end; ++p)
      if (list[p] < 0) list[p] = ~list[p];
    ppscanfull(glp);
    return;
  }
  if (g.column >= 0 && glp->pivj != g.column) {
    if (glp->pivj < 0 || (glp->npinf > 0 && g.magnitude > std::fmax(t, 1e-6)) ||
        g.magnitude >= 0.01 * std::fabs(best))
      glp->pivj = g.column;
  }
  if (last >= begin) gather_marks(glp, begin, last, marks, ran_to_end, end);
}

void pgetpj3(GLP* glp) {
  const double t = pprice_tol(glp);
  const int psize = PMI_lu_eta_size(glp);
  int* next = glp->candlist;
  int* head = glp->bhead;
  int* tail = glp->btail;
  glp->pivj = -1;
  int top = kClasses - 1;
  while (top >= 1 && head[top] < 0) --top;
  if (top < 1) return;
  // 1. Walk the class lists from the top class down.
  double best = 0.0;
  FreePick g;
  int met = 0, found = 0;
  int stop = -1, stop_class = 0;
  int first = -1, first_class = 0;  // first member examined
  for (int c = top; c >= 1 && stop < 0; --c) {
    for (int j = head[c]; j >= 0; j = next[j]) {
      met += 1;
      if (skipped(glp, j)) continue;
      if (first < 0) {
        first = j;
        first_class = c;
      }
      const int s = glp->cbas[j];
      if (priceable(s)) {
        const double d = pcalc_dj(glp, j);
        if (s == -3) {
          g.offer(glp, j, d, t);
        } else if (signed_value(s, d) < -t) {
          glp->rdc[j] = d;
          found += 1;
          if (signed_value(s, d) < best) {
            best = signed_value(s, d);
            glp->pivj = j;
          }
        }
      }
      const int x = ask_xray(glp, best);
      if (x >= 0)
        glp->pivj = x;
      else
        prefer_free(glp, g, best, t, &glp->pivj);
      if (met > glp->npcand && found > 0) {
        stop = j;
        stop_class = c;
        break;
      }
    }
  }
  // The chain of examined members: from the first one along its list, up
  // to the stopping member when the scan stopped in that list, else to the
  // end of it, plus a stopping member that heads the next non-empty list.
  std::vector<int> chain;
  if (first >= 0) {
    for (int j = first; j >= 0; j = next[j]) {
      chain.push_back(j);
      if (j == stop) break;
    }
    if (stop >= 0 && stop_class < first_class) {
      int c = first_class - 1;
      while (c >= 1 && head[c] < 0) --c;
      if (c == stop_class && head[c] == stop) chain.push_back(stop);
    }
  }
  // 2. List upkeep. Without a stop the walk went below class 1 and every
  // list it passed is emptied.
  auto empty_class = [&](int c) { head[c] = tail[c] = -1; };
  auto move_head_past_stop = [&](int c) {
    head[c] = next[stop];
    if (head[c] < 0) tail[c] = -1;
  };
  const int c = stop >= 0 ? stop_class : 0;
  for (int k = c + 2; k <= top; ++k) empty_class(k);
  if (stop < 0) {
    empty_class(1);
  } else if (c == kClasses - 1) {
    move_head_past_stop(c);
  } else if (glp->npcand > 0 && psize % glp->npcand == glp->npcand - 1) {
    // Shift: the rest of class c behind the stopping member becomes class
    // c+1 and every lower class moves up by one.
    const int rest_head = next[stop];
    const int rest_tail = rest_head >= 0 ? tail[c] : -1;
    for (int k = c; k >= 2; --k) {
      head[k] = head[k - 1];
      tail[k] = tail[k - 1];
    }
    empty_class(1);
    head[c + 1] = rest_head;
    tail[c + 1] = rest_tail;
  } else {
    empty_class(c + 1);
    move_head_past_stop(c);
  }
  // 3. Re-file the chain: a member nonbasic at a bound and not chosen goes
  // two classes below the class of its stored reduced cost (class 1 at
  // least); the others leave the lists until the next recomputation.
  for (int j : chain) next[j] = -1;
  for (int j : chain) {
    const int s = glp->cbas[j];
    if ((s != -1 && s != -2) || j == glp->pivj) continue;
    int k = class_b(s, glp->rdc[j]) - 2;
    if (k < 1) k = 1;
    glp->pclass[j] = k;
    if (tail[k] < 0)
      head[k] = j;
    else
      next[tail[k]] = j;
    tail[k] = j;
  }
}

void pgetpLj(GLP* glp) {
  // The listed columns are served in turn: the one served goes back to the
  // tail. A column set aside for this iteration (status below -5) leaves
  // the list and ends the choice. A listed column that is basic, fixed or
  // marked now has no direction to move in: it stays listed for a later
  // basis and the next one is looked at.
  glp->pivj = -1;
  glp->ndinf = 0;
  glp->scanfull = 0;
  std::deque<int>& list = glp->djlist;
  for (std::size_t left = list.size(); left > 0 && !list.empty(); --left) {
    const int j = list.front();
    list.pop_front();
    const int s = glp->cbas[j];
    if (s < -5) return;
    list.push_back(j);
    if (s >= 0 || s == -4 || skipped(glp, j)) continue;
    glp->pivj = j;
    return;
  }
}

}  // namespace pm
