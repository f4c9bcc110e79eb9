// Dual cost perturbation: nearly-zero reduced costs of nonbasic variables
// are pushed away from zero on their feasible side by random shifts that are
// recorded in `cshift`, so that the reduced costs remain those of the
// shifted costs.
#include <algorithm>
#include <cmath>

#include "core/rng/rng.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"

namespace pm {

double spx_draw_double(GLP* glp) {
  RGRecord* rg = glp->rg;
  if (rg && rg->draw_routine) return rg->draw_routine(rg);
  return 0.5;
}

int spx_draw_int(GLP* glp, int lo, int hi) {
  RGRecord* rg = glp->rg;
  if (rg && rg->int_draw_routine) return rg->int_draw_routine(rg, lo, hi);
  if (rg && rg->draw_routine) {
    if (lo >= hi) return lo;
    const double u = rg->draw_routine(rg);
    const double span = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
    const double v = static_cast<double>(lo) + std::trunc(span * u);
    return v > hi ? hi : static_cast<int>(v);
  }
  return lo;
}

namespace {

// Step factor f and delta of the cycling and phase-3 rules.
double step_factor(GLP* glp, double eps, bool signed_dj) {
  const int N = glp->n + glp->m;
  double dmin = 1e50;
  for (int j = 0; j < N; ++j) {
    const int st = glp->cbas[j];
    if (st != -1 && st != -2 && st != -3) continue;
    const double d = signed_dj ? glp->rdc[j] : std::fabs(glp->rdc[j]);
    if (d > eps) dmin = std::min(dmin, std::fabs(glp->rdc[j]));
  }
  const double delta = std::max(std::min(dmin, 0.05), 0.0005);
  return delta * delta / N;
}

double shift_size(GLP* glp, int j, int k, double f, double eps) {
  const int N = glp->n + glp->m;
  return eps + (static_cast<double>(N) + k) * (std::fabs(glp->cost[j]) + 1.0) * f;
}

void phase3_rule(GLP* glp, double eps) {
  const int N = glp->n + glp->m;
  if (N == 0) return;
  const double f = step_factor(glp, eps, true);
  for (int j = 0; j < N; ++j) {
    const int st = glp->cbas[j];
    if (st >= 0 || !(glp->rdc[j] < eps)) continue;
    const int r = spx_draw_int(glp, 0, 2147483647);
    const double s = shift_size(glp, j, r % N, f, eps);
    if (st == -1) {
      glp->cshift[j] += s;
      glp->rdc[j] += s;
    } else if (st == -2) {
      glp->cshift[j] -= s;
      glp->rdc[j] += s;
    }
  }
}

}  // namespace

void cycpert2(GLP* glp, double eps) {
  const int N = glp->n + glp->m;
  if (N == 0) return;
  const double f = step_factor(glp, eps, false);
  for (int j = 0; j < N; ++j) {
    const int st = glp->cbas[j];
    if (st >= 0 || !(std::fabs(glp->rdc[j]) < eps)) continue;
    const int k = spx_draw_int(glp, 0, N - 1);
    const double s = shift_size(glp, j, k, f, eps);
    if (st == -1) {
      glp->cshift[j] += s;
      glp->rdc[j] += s;
    } else if (st == -2) {
      glp->cshift[j] -= s;
      glp->rdc[j] -= s;
    } else if (st == -3) {
      const double u = spx_draw_double(glp);
      const double t = eps - 2.0 * eps * u;
      glp->cshift[j] += t - glp->rdc[j];
      glp->rdc[j] = t;
    }
  }
}

void pmi_prepert_obj(GLP* glp, double eps) {
  const double b = 10.0 * eps + 1e-7 * glp->maxoc;
  for (int j = 0; j < glp->n; ++j) {
    const double u = spx_draw_double(glp);
    const double r = u * (b + 1e-5 * std::fabs(glp->cost[j]));
    if (glp->lb[j] > -1e30) {
      glp->cshift[j] += r;
      glp->rdc[j] += r;
    }
  }
}

void dperturb(GLP* glp, double* pertbase, int mode) {
  if (glp->prtfg > 1) {
    const char* what = glp->pert ? "Restarting" : "Starting";
    if (mode == 1) {
      pmi_spx_log(glp, glp->prtfg,
                  "\n%s dual perturbation due to stalling... (nnoimp=%d,nworse=%d,badnum=%d)",
                  what, glp->nnoimp, glp->nworse, glp->badnum);
    } else if (mode == 0 || mode == 2) {
      pmi_spx_log(glp, glp->prtfg,
                  "\n%s dual perturbation due to degeneracy... (toldeg-olddeg=%d, "
                  "iter-olditer=%g)",
                  what, glp->ndegen - glp->ndegen0, glp->iter - glp->iter0);
    } else if (mode == -1 && !glp->pert) {
      pmi_spx_log(glp, glp->prtfg, "\nDual pre-perturbation...");
    }
  }
  if (!glp->pert && pertbase) *pertbase *= 0.5;
  glp->pert = 1;
  const double eps = glp->ceps;
  if (glp->dphase == 3) {
    phase3_rule(glp, eps);
  } else if (mode < 0 && (glp->dualopts & 0x100)) {
    pmi_prepert_obj(glp, eps);
  } else {
    cycpert2(glp, eps);
  }
}

}  // namespace pm
