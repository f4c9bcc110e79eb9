#include "simplex/diag/audit.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/diag/dump.h"
#include "simplex/primal/primal_internal.h"

namespace pm {

double dual_infeasibility(int status, double d, double tol) {
  switch (status) {
    case -1: return d < -tol ? -d : 0.0;
    case -2: return d > tol ? d : 0.0;
    case -3: return std::fabs(d) > tol ? std::fabs(d) : 0.0;
    default: return 0.0;  // basic or fixed
  }
}

int beqlu(GLP* glp) {
  if (!glp || !glp->btrin || !glp->btrout || !glp->rbas || !glp->col) return 0;
  constexpr double kTol = 1e-4;
  const int m = glp->m;
  sparsv* in = glp->btrin;
  sparsv* out = glp->btrout;
  for (int i = 0; i < m; ++i) {
    const spcol& c = glp->col[glp->rbas[i]];
    std::memcpy(in->ind, c.ind, sizeof(int) * static_cast<std::size_t>(c.len));
    std::memcpy(in->val, c.val, sizeof(double) * static_cast<std::size_t>(c.len));
    in->nnz = c.len;
    out->nnz = 0;
    PMI_lu_ftran(glp, in, out, 0);
    int bad = -1;
    if (out->nnz < 0) {
      out->val[i] -= 1.0;
      for (int k = 0; k < m; ++k)
        if (std::fabs(out->val[k]) > kTol) bad = k;
    } else {
      for (int t = 0; t < out->nnz; ++t) {
        const int k = out->ind[t];
        const double x = k == i ? out->val[t] - 1.0 : out->val[t];
        if (std::fabs(x) > kTol) bad = k;
      }
      // A sparse result without an entry in row i misses the unit.
      bool has_unit = false;
      for (int t = 0; t < out->nnz; ++t) has_unit |= out->ind[t] == i;
      if (!has_unit && bad < 0) bad = i;
    }
    if (bad >= 0) {
      if (glp->model) PMlogmod(glp->model, glp->prtfg, "i=%d, j=%d\n", i, bad);
      return 1;
    }
  }
  return 0;
}

int cksol(GLP* glp) {
  if (!glp) return 0;
  const int n = glp->n;
  const int m = glp->m;
  const int N = n + m;
  if (!glp->dwork2) {
    DoubleCalloc(&glp->dwork2, N + 1, PM_HERE);
    return 0;
  }
  double* x = glp->dwork2;
  for (int j = 0; j < N; ++j) x[j] = glp_value_of(glp, j);
  if (glp->btrin && glp->btrin->val) {
    double* r = glp->btrin->val;
    for (int i = 0; i < m; ++i) r[i] = -glp->rhs[i];
    for (int j = 0; j < N; ++j) {
      if (x[j] == 0.0) continue;
      const spcol& c = glp->col[j];
      for (int t = 0; t < c.len; ++t) r[c.ind[t]] += x[j] * c.val[t];
    }
  }
  double objval = 0.0, suminf = 0.0, sumpinf = 0.0, sumdinf = 0.0, maxpinf = 0.0, maxdinf = 0.0;
  pcalcstat(glp, glp->cost, &objval, &suminf, &sumpinf, &sumdinf, &maxpinf, &maxdinf,
            glp->objconst, 0);
  // "#Tries" as the iteration log shows it: factorizations per hundred
  // first-factor counts of the LU engine.
  int first = 0;
  if (PMI_lu_get_iinfo(glp, 21502, &first) != 0) first = 0;
  const int tries = first != 0 ? static_cast<int>(100.0 * glp->nfact / first) : 0;
  if (glp->model)
    PMlogmod(glp->model, glp->prtfg,
             "\nA%6d %8.0f %8d %6d %6d %6d %6d %18.10e %18.10e %14.6e %14.6e (%14.6e %14.6e), "
             "pivj=%6d, pivi=%6d",
             glp->nfact, glp->iter, glp->vleave, tries, glp->ndinfu, glp->npinf,
             glp->ndinf, objval, objval, suminf, maxdinf, maxpinf, sumdinf, glp->pivj, glp->pivi);
  return 0;
}

void dbg_iter_count(GLP* glp, int kind) {
  if (!glp) return;
  if (kind != 0 && kind != 1 && kind != 2) {
    cksol(glp);
    return;
  }
  ModelRecord* top = glp->model;
  if (!top) return;
  // The owner chain is short; the bound guards against a cycle.
  for (int hops = 0; top->owner_model && hops < 1000; ++hops) top = top->owner_model;
  IterationTally* tally = top->iteration_tally;
  if (!tally) return;
  if (kind == 1) tally->simplex_iterations += 1.0;
  if (kind == 0) tally->barrier_iterations += 1.0;
  if (kind == 2) tally->nlp_iterations += 1.0;
}

void dbg_feas(GLP* glp, double dual_tol, double primal_tol) {
  if (!glp) return;
  const int N = glp->n + glp->m;
  int numerr = 0, numpinf = 0, numdinf = 0;
  double sumdinf = 0.0, truobj = 0.0, curobj = 0.0;
  for (int j = 0; j < N; ++j) {
    const int s = glp->cbas[j];
    const double c = glp->cost[j];
    const double shift = glp->cshift ? glp->cshift[j] : 0.0;
    const double d = glp->rdc[j];
    double w;
    if (s >= 0) {
      w = glp_basic_value(glp, s);
      if (std::fabs(d) > dual_tol) {
        ++numerr;
      } else if (w - glp->ub[j] > primal_tol || w - glp->lb[j] < -primal_tol) {
        ++numpinf;
      }
    } else {
      const double amount = dual_infeasibility(s, d, dual_tol);
      if (amount > 0.0) {
        ++numdinf;
        sumdinf += amount;
      }
      if (s == -3) continue;
      w = s == -2 ? glp->ub[j] : glp->lb[j];
    }
    truobj += c * w;
    curobj += w * (c + shift);
  }
  if (glp->model)
    PMlogmod(glp->model, glp->prtfg,
             "@it=%g,    numerr=%d, numpinf=%d, numdinf=%d,sumdinf=%20.11e,truobj=%e,curobj=%e,\n",
             glp->iter, numerr, numpinf, numdinf, sumdinf, truobj, curobj);
}

double dbg_cursumdinf(GLP* glp, double dual_tol) {
  if (!glp || !glp->cbas || !glp->rdc) return 0.0;
  double sum = 0.0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j)
    sum += dual_infeasibility(glp->cbas[j], glp->rdc[j], dual_tol);
  return sum;
}

void dbg_comprdc(GLP* glp, double* rdc, double* sumdinf) {
  if (!glp || !rdc) return;
  const int m = glp->m;
  const int N = glp->n + m;
  const bool perturbed = glp->pert && glp->cshift;
  auto cost = [&](int j) { return glp->cost[j] + (perturbed ? glp->cshift[j] : 0.0); };
  sparsv* in = newsparsv(m > 0 ? m : 1, true);
  sparsv* out = newsparsv(m > 0 ? m : 1, true);
  if (!in || !out) {
    freesparsv(&in);
    freesparsv(&out);
    if (sumdinf) *sumdinf = -1.0;
    return;
  }
  for (int i = 0; i < m; ++i) in->val[i] = cost(glp->rbas[i]);
  in->nnz = -1;
  out->nnz = -1;
  PMI_lu_btran(glp, in, out);
  std::vector<double> y(static_cast<std::size_t>(m), 0.0);
  if (out->nnz < 0) {
    for (int i = 0; i < m; ++i) y[static_cast<std::size_t>(i)] = out->val[i];
  } else {
    for (int t = 0; t < out->nnz; ++t) y[static_cast<std::size_t>(out->ind[t])] += out->val[t];
  }
  freesparsv(&in);
  freesparsv(&out);
  for (int j = 0; j < N; ++j) rdc[j] = cost(j);
  // Without the row-wise copy the columns give the same products.
  const double drop = glp->aijeps;
  if (glp->rowmat) {
    for (int i = 0; i < m; ++i) {
      const double yi = y[static_cast<std::size_t>(i)];
      if (!(std::fabs(yi) > drop)) continue;
      const spcol& row = glp->rowmat[i];
      for (int t = 0; t < row.len; ++t) rdc[row.ind[t]] -= row.val[t] * yi;
    }
  } else {
    for (int j = 0; j < N; ++j) {
      const spcol& c = glp->col[j];
      for (int t = 0; t < c.len; ++t) {
        const double yi = y[static_cast<std::size_t>(c.ind[t])];
        if (std::fabs(yi) > drop) rdc[j] -= c.val[t] * yi;
      }
    }
  }
  if (sumdinf) {
    double sum = 0.0;
    for (int j = 0; j < N; ++j) sum += dual_infeasibility(glp->cbas[j], rdc[j], glp->ceps);
    *sumdinf = sum;
  }
}

void dbg_dinflist(GLP* glp, int count, const int* list, const char* label_pos,
                  const char* label_neg) {
  if (!glp || !glp->model) return;
  ModelRecord* model = glp->model;
  const int flag = glp->prtfg;
  PMlogmod(model, flag, "\n%s= ", label_pos ? label_pos : "");
  for (int k = 0; k < count && list; ++k)
    if (list[k] >= 0) PMlogmod(model, flag, "%d ", list[k]);
  PMlogmod(model, flag, "\n%s= ", label_neg ? label_neg : "");
  for (int k = 0; k < count && list; ++k)
    if (list[k] < 0) PMlogmod(model, flag, "%d ", ~list[k]);
  PMlogmod(model, flag, "\n");
}

}  // namespace pm
