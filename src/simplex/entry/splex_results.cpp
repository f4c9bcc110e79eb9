// Results out of a work record: accessors in the record's own terms, the
// objective from the basis, and the basis solves of the model layer.
#include "simplex/entry/splex_results.h"

#include <cstring>
#include <limits>
#include <vector>

#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/entry/splex_install.h"

namespace pm {

namespace {

bool result_state(const GLP* glp) {
  return glp && (glp->xstat == XSTAT_OPT || glp->xstat == XSTAT_INF || glp->xstat == XSTAT_UNB);
}

bool solve_state(const GLP* glp) {
  return glp && glp->xstat >= XSTAT_OPT && glp->xstat <= XSTAT_UNB;
}

std::vector<double> point(GLP* glp) {
  std::vector<double> x(static_cast<size_t>(glp->n + glp->m) + 1, 0.0);
  compsol(glp, glp->xb, x.data());
  return x;
}

// The duals y_i = r_i d_(n+i) / oscal.
double dual_of_row(const GLP* glp, int i) {
  const double r = glp->rscale ? glp->rscale[i] : 1.0;
  return r * glp->rdc[glp->n + i] / glp->oscal;
}

}  // namespace

int getObjective(GLP* glp, double* objective) {
  if (!glp || !objective) return 1;
  switch (glp->xstat) {
    case XSTAT_OPT: *objective = glp->objuser; return 0;
    case XSTAT_INF: *objective = glp->sumpinf; return 0;
    case XSTAT_UNB: *objective = -std::numeric_limits<double>::infinity(); return 0;
    default: return 1;
  }
}

int getSolution(GLP* glp, double* x) {
  if (!result_state(glp) || !x) return 1;
  const std::vector<double> v = point(glp);
  if (glp->n > 0) std::memcpy(x, v.data(), sizeof(double) * static_cast<size_t>(glp->n));
  return 0;
}

int getSlack(GLP* glp, double* s) {
  if (!result_state(glp) || !s) return 1;
  const std::vector<double> v = point(glp);
  if (glp->m > 0) std::memcpy(s, v.data() + glp->n, sizeof(double) * static_cast<size_t>(glp->m));
  return 0;
}

int getDual(GLP* glp, double* y) {
  if (!result_state(glp) || !y) return 1;
  for (int i = 0; i < glp->m; ++i) y[i] = dual_of_row(glp, i);
  return 0;
}

int getReducedCost(GLP* glp, double* d) {
  if (!result_state(glp) || !d) return 1;
  for (int j = 0; j < glp->n; ++j) {
    const spcol& c = glp->col[j];
    double g = glp->cost[j];
    for (int k = 0; k < c.len; ++k) g -= c.val[k] * glp->rdc[glp->n + c.ind[k]];
    g /= glp->oscal * (glp->cscale ? glp->cscale[j] : 1.0);
    d[j] = glp->flipped && glp->flipped[j] ? -g : g;
  }
  return 0;
}

int getNumberIteration(GLP* glp, double* count) {
  if (!glp || !count) return 1;
  *count = glp->iter;
  return 0;
}

int getBasis(GLP* glp, int* status) {
  if (!result_state(glp) || !status) return 1;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    int s = glp->cbas[j];
    if (glp->flipped && glp->flipped[j] && (s == -1 || s == -2)) s = s == -1 ? -2 : -1;
    status[j] = s;
  }
  return 0;
}

int computeFtran(GLP* glp, sparsv* in, sparsv* out) {
  if (!solve_state(glp) || !in || !out) return 1;
  return PMI_lu_ftran(glp, in, out, 0);
}

int computeBtran(GLP* glp, sparsv* in, sparsv* out) {
  if (!solve_state(glp) || !in || !out) return 1;
  return PMI_lu_btran(glp, in, out);
}

int init_info(GLP* glp) {
  if (!glp) return 1;
  double sum = 0.0;
  const double inf = glp->inf;
  for (int j = 0; j < glp->n; ++j) {
    const int s = glp->cbas[j];
    double x = 0.0;
    if (s == -2) {
      x = glp->ub[j];
    } else if (s == -1 || s == -4) {
      x = glp->lb[j];
    } else if (s >= 0) {
      x = glp->xb[s] + (glp->lb[j] > -inf ? glp->lb[j] : 0.0);
    }
    sum += glp->cost[j] * x;
  }
  for (int k = 0; k < glp->nsuperbas; ++k) sum += glp->cost[glp->sbcol[k]] * glp->sbval[k];
  glp->pobj = sum / glp->oscal + glp->objconst;
  glp->objuser = glp->sense * glp->pobj;
  return 0;
}

}  // namespace pm
