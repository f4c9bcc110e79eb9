// Dual start: reset of the run state, dual work arrays, saved bounds, the
// row-wise copy and the start basis (the given one or a crash basis).
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "model/record/model.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/pivot_history.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/diag/splex_log.h"
#include "simplex/record/splex_pam.h"
#include "simplex/record/tolerances.h"
#include "simplex/record/work_arrays.h"

namespace pm {

namespace {

// Status of a nonbasic variable by its bounds: fixed, free, at lower or upper.
int rest_status(const GLP* glp, int j) {
  const double l = glp->lb[j], u = glp->ub[j];
  if (l == u) return -4;
  if (l <= -glp->inf && u >= glp->inf) return -3;
  if (l <= -glp->inf) return -2;
  return -1;
}

}  // namespace

int dlpini(GLP* glp, const int* inibas) {
  const int m = glp->m;
  const int N = glp->n + glp->m;
  glp->badnum = glp->nworse = glp->nnoimp = glp->dpickrow = glp->fiter = glp->pert = 0;
  glp->cndleft = glp->rhscndmax;
  glp->mergeleft = glp->maxmerge;
  glp->refndinf = glp->refnpinf = N;
  glp->wfact = WFACT_INIT;
  glp->mchar = 'D';
  if (glp->hist) glp->hist->top = -1;
  if (glp->hist2) glp->hist2->top = -1;
  if (glp->model && glp->model->splex_pam) {
    glp->usecutoff = glp->model->splex_pam->solver_usecutoffval;
    glp->cutoff = glp->model->splex_pam->solver_cutoffval;
  }
  glp->refobj = glp->bestobj = -1e50;
  glp->refinf = glp->refdinf = glp->bestinf = glp->bestdinf = 1e30;
  glp->bestnpinf = glp->bestndinf = N;
  glp->nloop = glp->rejcount = glp->dj_pos = 0;
  glp->pivi_retry = -1;
  glp->pivrow_nlist = -1;
  glp->expcycmax = 2;
  glp->expcyclen = 10000;
  glp->normcnt = 5000;
  pmi_reset_djlist(glp);

  // Weight rule.
  if (glp->dpricing == 0) {
    glp->stpedg = 0;
  } else if (glp->dpricing == 3 || glp->dpricing == 4) {
    glp->stpedg = glp->dpricing;
  } else {
    glp->stpedg = 1;
  }
  if (glp->mipmode || (glp->model && glp->model->splex_pam && glp->model->splex_pam->mipmode))
    glp->stpedg = 3;
  if (glp->stpedg != 0 && ensure_work_array(&glp->dnormsave, m) != 0) return 1;
  if (ensure_work_array(&glp->dnorm, m) != 0 || ensure_work_array(&glp->cndlist, m) != 0 ||
      ensure_work_array(&glp->cshift, N) != 0 || ensure_work_array(&glp->dpertsave, N) != 0)
    return 1;
  if (!glp->ratq) {
    char* raw = nullptr;
    if (CharCalloc(&raw, sizeof(RatioEntry) * static_cast<alloc_count>(N + 1), PM_HERE) != 0)
      return 1;
    glp->ratq = reinterpret_cast<RatioEntry*>(raw);
  }
  if (m > 0) {
    std::memset(glp->dnorm, 0, sizeof(double) * static_cast<size_t>(m));
    if (glp->dnormsave) std::memset(glp->dnormsave, 0, sizeof(double) * static_cast<size_t>(m));
  }
  std::memset(glp->cshift, 0, sizeof(double) * static_cast<size_t>(N));

  pmi_backup_bnds(glp);
  if (glp->dphase == 3) pmi_truncate_bnds(glp);
  if (pmi_build_rows(glp) != 0) return 1;
  int slackbas = glp->slackbas;
  if (dsetbas(glp, inibas, &slackbas) == 2) return 1;
  glp->slackbas = slackbas;
  pmi_init_expcyc(glp);
  if (glp->rowmat) reset_nnb(glp);
  pmi_do_eps2cond(glp);
  if (glp->prtfg) pmi_init_msg(glp);
  return 0;
}

int dsetbas(GLP* glp, const int* inibas, int* slackbas) {
  int result = 0;
  if (!inibas) {
    *slackbas = 1;
    dcrashbas(glp, slackbas);
    result = pmi_check_condest(glp, slackbas);
    if (result == 2) return 2;
  } else {
    *slackbas = 0;
    const int k2 = pmi_copy_inibas(glp, inibas, 2);
    if (k2 == glp->m) {
      pmi_spx_log(glp, glp->prtfg,
                  "\n(D) Setting specified basis (B) as initial basis (bhash=%llx).", 0ULL);
      result = pmi_check_condest(glp, slackbas);
      if (result == 2) return 2;
      if (*slackbas == 1) {
        dcrashbas(glp, slackbas);
        result = pmi_check_condest(glp, slackbas);
        if (result == 2) return 2;
      }
    } else {
      pmi_spx_log(glp, glp->prtfg,
                  "\nWARNING: dsetbas purging invalid initial basis, k2=%d, m=%d, #calls=%d", k2,
                  glp->m, -1);
      pmi_spx_log(glp, glp->prtfg, "\nWARNING: and reverting back to identity matrix");
      PMI_spx_set_biden(glp, glp->cbas, glp->rbas);
      *slackbas = 1;
      result = 0;
    }
  }
  if (glp->list0.stat) PMI_spx_set_biden(glp, glp->list0.stat, nullptr);
  if (*slackbas != 1) {
    if (countbas(glp, "dsetbas") != 0) {
      PMI_spx_set_biden(glp, glp->cbas, glp->rbas);
      *slackbas = 1;
    }
  }
  return result;
}

int dcrashbas(GLP* glp, int* slackbas) {
  const int n = glp->n;
  const int m = glp->m;
  const double inf = glp->inf;
  if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, "\nCrashing an initial dual basis..");
  std::vector<int> free_singletons;
  for (int j = 0; j < n; ++j) {
    if (glp->lb[j] == glp->ub[j]) {
      glp->cbas[j] = -4;
    } else if (glp->dphase != 3 && glp->lb[j] <= -inf && glp->ub[j] >= inf) {
      glp->cbas[j] = -3;
      if (glp->col[j].len == 1) free_singletons.push_back(j);
    } else {
      glp->cbas[j] = -1;
    }
  }
  for (int i = 0; i < m; ++i) {
    glp->cbas[n + i] = i;
    glp->rbas[i] = n + i;
  }
  double* dj = glp->rdc;
  for (int j = 0; j < n + m; ++j) dj[j] = j < n ? glp->cost[j] : 0.0;

  for (int i = 0; i < m && glp->rowmat; ++i) {
    const int s = glp->rbas[i];
    if (glp->lb[s] != 0.0 || glp->ub[s] != 0.0) continue;
    const spcol& row = glp->rowmat[i];
    if (row.len == 0) continue;
    int best = -1;
    double best_gain = -0.001;
    double best_y = 0.0;
    for (int k = 0; k < row.len; ++k) {
      const int x = row.ind[k];
      if (x >= n || glp->ub[x] < inf || glp->col[x].len != 1 || glp->cbas[x] >= 0) continue;
      const double y = dj[x] / row.val[k];
      double t = 0.0;
      for (int q = 0; q < row.len; ++q) {
        if (q == k) continue;
        const int v = row.ind[q];
        if (glp->ub[v] < inf) continue;
        const double d = dj[v];
        const double e = d - y * row.val[q];
        if (d < 0.0 && e >= 0.0) {
          t += -d;
        } else if (d < 0.0 && e < 0.0) {
          t += -y * row.val[q];
        } else if (d >= 0.0 && e < 0.0) {
          t += e;
        }
      }
      if (t > best_gain) {
        best_gain = t;
        best = k;
        best_y = y;
      }
    }
    if (best < 0) continue;
    const int x = row.ind[best];
    glp->cbas[x] = i;
    glp->cbas[s] = -4;
    glp->rbas[i] = x;
    *slackbas = 0;
    for (int q = 0; q < row.len; ++q)
      if (q != best) dj[row.ind[q]] -= best_y * row.val[q];
  }

  if (!free_singletons.empty()) {
    pmi_spx_log(glp, glp->prtfg, "\nPivoting in %d superbasic columns.",
                static_cast<int>(free_singletons.size()));
    for (int x : free_singletons) {
      const int r = glp->col[x].ind[0];
      const int s = glp->rbas[r];
      if (s < n || glp->cbas[x] != -3) continue;
      glp->cbas[x] = r;
      glp->rbas[r] = x;
      // The logical leaves at the bound its row type gives it (a free row's
      // logical stays free, an equality row's logical is fixed).
      glp->cbas[s] = rest_status(glp, s);
      *slackbas = 0;
    }
  }
  return 0;
}

}  // namespace pm
