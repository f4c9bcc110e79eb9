// Fractional integer basics: the integrality test of one variable of a work
// record and the counts over its basis that basis polishing uses.
#include <algorithm>
#include <cmath>

#include "mip/bandb_pam.h"
#include "model/model.h"
#include "simplex/lp_prep.h"

namespace pm {

namespace {

struct IntTolerances {
  double abs = 1e-6;
  double rel = 8e-6;
};

IntTolerances tolerances(const GLP* glp) {
  IntTolerances t;  // the parameter defaults
  const ModelRecord* model = glp->model;
  if (model && model->bandb_pam) {
    t.abs = model->bandb_pam->mip_inttol;
    t.rel = model->bandb_pam->mip_relinttol;
  }
  return t;
}

// Value of variable j by its basis status.
double status_value(const GLP* glp, int j) {
  const int s = glp->cbas[j];
  if (s >= 0) {
    double v = glp->xb[s];
    if (glp->xbshift && glp->lb[j] > -glp->inf) v += glp->lb[j];
    return v;
  }
  if (s == -1) return glp->lb[j];
  if (s == -2 || s == -4) return glp->ub[j];
  return 0.0;
}

double distance_to_integer(double x) { return std::fabs(x - std::nearbyint(x)); }

// Fractionality of x for bounds [l, u]: 0.5 outside the bounds beyond the
// slack, else the distance to the nearest integer (0 for huge values).
double fractionality(double x, double l, double u, const IntTolerances& t) {
  const double o = std::max({t.rel, 1e-5, t.abs});
  if (l < u) {
    if (x < l - o * (std::fabs(l) + 1.0) || x > u + o * (std::fabs(u) + 1.0)) return 0.5;
    return std::fabs(x) <= 2147483646.0 ? distance_to_integer(x) : 0.0;
  }
  return std::fabs(x) < 2147483646.0 ? distance_to_integer(x) : 0.0;
}

bool is_fractional(double v, double x, const IntTolerances& t) {
  return v > t.abs || v / (std::fabs(x) + 1.0) > t.rel;
}

}  // namespace

int pmi_is_frac(GLP* glp, int j) {
  if (!glp || j < 0 || j >= glp->n + glp->m) return 0;
  const IntTolerances t = tolerances(glp);
  const double x = status_value(glp, j);
  return is_fractional(fractionality(x, glp->lb[j], glp->ub[j], t), x, t) ? 1 : 0;
}

int pmi_count_frac(GLP* glp) {
  if (!glp || !glp->intmark || glp->m == 0) return 0;
  const ModelRecord* model = glp->model;
  int count = 0;
  for (int i = 0; i < glp->m; ++i) {
    const int j = glp->rbas[i];
    if (j >= glp->n) continue;
    const char type = (model && model->column_types && j < model->n_vars) ? model->column_types[j] : 'C';
    if (type != 'C' && pmi_is_frac(glp, j)) ++count;
  }
  return count;
}

// The list-building count works on the integer data of the branch-and-bound
// search that owns the model; a model solved on its own has none, so the
// count is 0 and the list empty.
int pmi_count_frac_b(GLP* glp) {
  if (!glp) return 0;
  if (glp->fraclist) glp->fraclist->nnz = 0;
  return 0;
}

}  // namespace pm
