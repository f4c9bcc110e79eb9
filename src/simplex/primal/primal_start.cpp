// Primal start: reset of the run state, the primal work arrays, the devex
// price levels, the row-wise copy and the start basis (the given one, or the
// slack basis improved by the crash: bound flips, singleton columns and a
// triangular crash over the equality rows).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "core/alloc.h"
#include "model/record/model.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/diag/path_helpers.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/diag/splex_log.h"
#include "simplex/record/splex_pam.h"
#include "simplex/record/tolerances.h"
#include "simplex/record/work_arrays.h"

namespace pm {

namespace {

constexpr int kCrashMaxLength = 9;

// Makes structural j basic in the position of row i, whose fixed basic
// variable becomes nonbasic fixed.
void crash_in(GLP* glp, int j, int i) {
  const int s = glp->rbas[i];
  glp->cbas[j] = i;
  glp->cbas[s] = -4;
  glp->rbas[i] = j;
  if (glp->lb[j] <= -glp->inf) glp->rstat[i] = 'F';
}

bool fixed_basic(const GLP* glp, int i) {
  const int s = glp->rbas[i];
  return glp->lb[s] == glp->ub[s];
}

// Infeasibility of the basic variable of row i at residual v.
double row_infeasibility(const GLP* glp, int i, double v) {
  const int s = glp->rbas[i];
  const spcol& c = glp->col[s];
  const double a = c.len > 0 ? c.val[0] : 1.0;
  const double x = v / a;
  if (x < glp->lb[s]) return glp->lb[s] - x;
  if (x > glp->ub[s]) return x - glp->ub[s];
  return 0.0;
}

// Singleton pass of the crash; `sign_test` applies the sign rule of pass 1.
void crash_singletons(GLP* glp, const double* r, bool sign_test) {
  for (int j = 0; j < glp->n; ++j) {
    const spcol& c = glp->col[j];
    if (c.len != 1 || glp->ub[j] < glp->inf || glp->cbas[j] >= 0) continue;
    const int i = c.ind[0];
    const double a = c.val[0];
    if (!fixed_basic(glp, i)) continue;
    bool take = !sign_test;
    if (sign_test)
      take = glp->lb[j] <= -glp->inf || (a > 0.0 && r[i] >= 0.0) || (a < 0.0 && r[i] <= 0.0);
    if (!take) continue;
    glp->slackbas = 0;
    crash_in(glp, j, i);
  }
}

}  // namespace

int pcrashbas(GLP* glp) {
  const int n = glp->n, m = glp->m;
  const double inf = glp->inf;
  if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\nCrashing an initial primal basis..");
  std::vector<double> sortval;
  std::vector<int> order;
  try {
    sortval.resize(static_cast<size_t>(n));
    order.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    glp->slackbas = 1;
    if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\nRan out of memory. Reverting to identity matrix.");
    return 2;
  }
  double* r = glp->xb;
  for (int i = 0; i < m; ++i) r[i] = glp->rhs[i];
  int nempty = 0;
  double djmx = 1e30;
  for (int j = 0; j < n; ++j) {
    const spcol& c = glp->col[j];
    if (c.len == 0) {
      nempty += 1;
      djmx = std::min(djmx, glp->cost[j]);
      continue;
    }
    const int s = glp->cbas[j];
    if (s == -1 || s == -4)
      for (int k = 0; k < c.len; ++k) r[c.ind[k]] -= glp->lb[j] * c.val[k];
  }
  // Bound flips.
  int ncand = 0;
  for (int j = 0; j < n; ++j) {
    if (glp->ub[j] >= inf || glp->lb[j] <= -inf || glp->cbas[j] == -4 || glp->cbas[j] >= 0)
      continue;
    order[static_cast<size_t>(ncand++)] = j;
    sortval[static_cast<size_t>(j)] = (glp->ub[j] - glp->lb[j]) * glp->cost[j];
  }
  std::stable_sort(order.begin(), order.begin() + ncand, [&](int a, int b) {
    return sortval[static_cast<size_t>(a)] < sortval[static_cast<size_t>(b)];
  });
  for (int q = 0; q < ncand; ++q) {
    const int j = order[static_cast<size_t>(q)];
    const spcol& c = glp->col[j];
    const double range = glp->ub[j] - glp->lb[j];
    bool flip;
    if (c.len == 0) {
      flip = glp->cost[j] < 0.0;
    } else {
      double gain = 0.0;
      for (int k = 0; k < c.len; ++k) {
        const int i = c.ind[k];
        gain += row_infeasibility(glp, i, r[i]) - row_infeasibility(glp, i, r[i] - range * c.val[k]);
      }
      flip = gain > 0.0 || (gain == 0.0 && glp->cost[j] < 0.0);
    }
    if (!flip) continue;
    glp->cbas[j] = -2;
    for (int k = 0; k < c.len; ++k) r[c.ind[k]] -= range * c.val[k];
  }
  // Singletons.
  crash_singletons(glp, r, true);
  crash_singletons(glp, r, false);
  // Triangular crash over the rows that still hold a fixed basic variable.
  std::vector<int> count(static_cast<size_t>(n));
  std::vector<char> open(static_cast<size_t>(m));
  const int out = 2 * (m + 5);
  for (int j = 0; j < n; ++j) {
    const int s = glp->cbas[j];
    const bool eligible = (s == -1 || s == -2 || s == -3) && glp->col[j].len <= kCrashMaxLength;
    count[static_cast<size_t>(j)] = eligible ? -1 : out;
  }
  auto movable_structural = [&](int v) {
    return v < n && (glp->cbas[v] == -1 || glp->cbas[v] == -2 || glp->cbas[v] == -3);
  };
  for (int i = 0; i < m; ++i) {
    open[static_cast<size_t>(i)] = fixed_basic(glp, i) ? 1 : 0;
    if (!open[static_cast<size_t>(i)] || !glp->rowmat) continue;
    const spcol& row = glp->rowmat[i];
    for (int p = 0; p < row.len; ++p)
      if (movable_structural(row.ind[p])) count[static_cast<size_t>(row.ind[p])] += 1;
  }
  auto in_range = [](int v) { return static_cast<unsigned>(v) <= kCrashMaxLength; };
  std::vector<int> bucket[kCrashMaxLength + 1];
  for (int j = n - 1; j >= 0; --j) {
    const int len = glp->col[j].len;
    if (in_range(count[static_cast<size_t>(j)]) && len >= 1 && len <= kCrashMaxLength)
      bucket[len].push_back(j);
  }
  for (int len = 1; len <= kCrashMaxLength; ++len) {
    for (int t = 0; t < len; ++t) {
      for (int j : bucket[len]) {
        if (static_cast<unsigned>(count[static_cast<size_t>(j)]) > static_cast<unsigned>(t))
          continue;
        const spcol& c = glp->col[j];
        int pick = -1;
        double big = 0.0;
        for (int k = 0; k < c.len; ++k) {
          if (!open[static_cast<size_t>(c.ind[k])]) continue;
          if (std::fabs(c.val[k]) > big) {
            big = std::fabs(c.val[k]);
            pick = c.ind[k];
          }
        }
        if (pick < 0) {
          if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\nWARNING: pcrashbas encountered an exception.");
        } else {
          glp->slackbas = 0;
          crash_in(glp, j, pick);
        }
        for (int k = 0; k < c.len; ++k) {
          const int i = c.ind[k];
          if (!open[static_cast<size_t>(i)]) continue;
          open[static_cast<size_t>(i)] = 0;
          if (!glp->rowmat) continue;
          const spcol& row = glp->rowmat[i];
          for (int p = 0; p < row.len; ++p) {
            const int v = row.ind[p];
            if (v < n && in_range(count[static_cast<size_t>(v)])) count[static_cast<size_t>(v)] -= 1;
          }
        }
      }
    }
  }
  if (glp->prtfg) {
    pmi_spx_log(glp, glp->prtfg, " ok.");
    if (nempty > 0)
      pmi_spx_log(glp, glp->prtfg, "\nWARNING: %d columns are empty (djmx:%g) %s.", nempty, djmx,
                  djmx < 0.0 ? "*an xray may exist*" : "");
  }
  return 0;
}

int plpini(GLP* glp, const int* inibas) {
  const int n = glp->n, m = glp->m, N = n + m;
  // 1. Run state.
  glp->badnum = 0;
  glp->wfact = WFACT_INIT;
  glp->refndinf = N;
  glp->jstat0 = -1;
  glp->nworse = glp->nnoimp = 0;
  glp->fiter = 0;
  glp->pphase = 1;
  glp->npcand = 10;
  glp->candbeg = 0;
  glp->bestobj = glp->refobj = glp->refinf = glp->refdinf = glp->bestinf = glp->bestdinf = 1e30;
  glp->bestnpinf = N;
  if (glp->hist) glp->hist->top = -1;
  if (glp->hist2) glp->hist2->top = -1;
  glp->maxdinf = glp->maxpinf = 0.0;
  glp->ndegen = glp->ndegen0 = 0;
  glp->reps2 = glp->reps;
  if (glp->nreject > 0) pmi_unreject_allcol(glp);
  glp->mchar = 'P';
  glp->dual = 0;
  glp->pert = 0;
  glp->npert = 0;
  glp->normcnt = 5000;
  glp->nnormreset = 0;
  glp->nphasechg = 0;
  glp->kcycle = 5;
  glp->expcycmax = 2;
  glp->expcyclen = 10000;
  glp->rejcount = 0;
  glp->pgflags = 0;
  glp->xraycol = -1;
  glp->dualstat = 0;
  glp->rdcupdwork = 0.0;
  for (int j = 0; j < N; ++j) glp->rdc[j] = glp->cost[j];
  // 2-3. Pricing.
  if (glp->ppartial == 0) glp->ppartial = 2;
  if (glp->ppricing == -1)
    glp->stpedg = glp->dpswitch > 1 ? 2 : 0;
  else if (glp->ppricing == 0)
    glp->stpedg = 0;
  else
    glp->stpedg = glp->nsuperbas == 0 ? 2 : 0;
  // 4. Work arrays.
  if (ensure_work_array(&glp->duals, m + 1) != 0 || ensure_work_array(&glp->candlist, N) != 0 ||
      ensure_work_array(&glp->rhsshift, m + 1) != 0 ||
      ensure_work_array(&glp->rhsshiftsave, m + 1) != 0 ||
      ensure_work_array(&glp->pweight, N) != 0 || ensure_work_array(&glp->pweightsave, N) != 0 ||
      ensure_work_array(&glp->dxlevels, 60) != 0 ||
      ensure_work_array(&glp->pclass, 2 * N + 2) != 0 ||
      ensure_work_array(&glp->bhead, 101) != 0 || ensure_work_array(&glp->btail, 101) != 0)
    return 1;
  for (int c = 0; c < 101; ++c) glp->bhead[c] = glp->btail[c] = -1;
  pmi_reset_djlist(glp);
  // 5.
  if (glp->model && glp->model->splex_pam && glp->model->splex_pam->mipmode) glp->mipmode = 1;
  // 6-7.
  if (m > 0) {
    std::memset(glp->rhsshift, 0, sizeof(double) * static_cast<size_t>(m));
    std::memset(glp->rhsshiftsave, 0, sizeof(double) * static_cast<size_t>(m));
  }
  glp->rhsshiftsq = 0.0;
  pmi_set_dxlevels(glp);
  // 8.
  if (pmi_build_rows(glp) != 0) return 1;
  // 9. Start basis.
  for (int i = 0; i < m; ++i) glp->rstat[i] = 'N';
  if (inibas) {
    glp->slackbas = 0;
    const int k = pmi_copy_inibas(glp, inibas, 1);
    if (k != m) {
      pmi_spx_log(glp, glp->prtfg,
                  "\nWARNING: psetbas purging invalid initial basis, k2=%d, m=%d, #ncalls=%d", k,
                  m, -1);
      pmi_spx_log(glp, glp->prtfg, "\nWARNING: and reverting back to identity matrix");
      PMI_spx_set_biden(glp, glp->cbas, glp->rbas);
    } else {
      pmi_spx_log(glp, glp->prtfg, "\n(P) Setting specified basis (B) as initial basis (bhash=%llx).",
                  0ULL);
      int fell = 0;
      if (pmi_check_condest(glp, &fell) == 2) return 1;
      if (fell) {
        glp->slackbas = 1;
        if (pcrashbas(glp) == 2) return 1;
        if (pmi_check_condest(glp, &fell) == 2) return 1;
      }
    }
  } else {
    glp->slackbas = 1;
    PMI_spx_set_biden(glp, glp->cbas, glp->rbas);
    if (pcrashbas(glp) == 2) return 1;
    int fell = 0;
    if (pmi_check_condest(glp, &fell) == 2) return 1;
  }
  // 10-11.
  if (glp->list0.stat) PMI_spx_set_biden(glp, glp->list0.stat, nullptr);
  if (glp->slackbas != 1 && countbas(glp, "psetbas") != 0) PMI_spx_set_biden(glp, glp->cbas, glp->rbas);
  glp->wfact = WFACT_INIT;
  // 12.
  if (glp->stpedg == 2) {
    pmi_reset_norms(glp, 0);
    std::memcpy(glp->pweightsave, glp->pweight, sizeof(double) * static_cast<size_t>(N));
  }
  // 13.
  pmi_init_expcyc(glp);
  pmi_backup_bnds(glp);
  pmi_do_eps2cond(glp);
  if (glp->prtfg) pmi_init_msg(glp);
  return 0;
}

void pmi_primal_free(GLP* glp) {
  if (!glp) return;
  pm_free(&glp->duals);
  pm_free(&glp->candlist);
  pm_free(&glp->rhsshift);
  pm_free(&glp->rhsshiftsave);
  pm_free(&glp->pweight);
  pm_free(&glp->pweightsave);
  pm_free(&glp->dxlevels);
  pm_free(&glp->pclass);
  pm_free(&glp->bhead);
  pm_free(&glp->btail);
  pm_free(&glp->objbak);
}

}  // namespace pm
