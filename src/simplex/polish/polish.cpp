// Basis polishing: within the optimal face (held by an objective cut on the
// objective row) the primal simplex follows an auxiliary objective towards a
// basis with fewer fractional integer columns; then the model objective is
// restored, the LP reoptimized and the result installed.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "core/alloc.h"
#include "lu/basis_repair.h"
#include "pemlo.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp_flags.h"
#include "simplex/diag/splex_log.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/entry/splex_install.h"
#include "simplex/entry/splex_start.h"

namespace pm {

namespace {

constexpr int kSwitchInPolish = 0x20000;
constexpr int kPolishing = 0x40000;

int objective_columns(const GLP* glp) { return glp->objrow ? glp->n - 1 : glp->n; }

double value_of(const GLP* glp, int j) {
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

int count_fractional(GLP* glp) {
  return glp->dynobjmode == 1 ? pmi_count_frac(glp) : pmi_count_frac_b(glp);
}

double basic_norm(const GLP* glp) {
  double s = 0.0;
  for (int i = 0; i + 1 < glp->m; ++i) s += glp->xb[i] * glp->xb[i];
  return std::sqrt(s);
}

void no_fractionals_warning(GLP* glp) {
  pmi_spx_log(glp, glp->prtfg,
              "\nWarning: no fractional integer variables were found in the basic solution");
}

// Runs the current method once and follows a switch request.
int run_method(GLP* glp, bool in_polish) {
  const int code = glp->dual ? dsimplex(glp) : psimplex(glp);
  int err = pmi_spx_ret2err(glp, code);
  if (err != 0) return err;
  if (glp->xstat == XSTAT_SWITCH) {
    if (in_polish) glp->spxflags |= kSwitchInPolish;
    err = pmi_spx_switch_loop(glp);
    glp->spxflags &= ~kSwitchInPolish;
  }
  return err;
}

// Exchanges the basic variable at position p for the nonbasic variable j,
// the leaving one taking status `leave_status`; the factors are rebuilt.
void exchange(GLP* glp, int p, int j, int leave_status) {
  const int v = glp->rbas[p];
  glp->cbas[v] = leave_status;
  glp->rbas[p] = j;
  glp->cbas[j] = p;
  pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
}

}  // namespace

double pmi_calc_dfdx(double a, double x) {
  const double e = x <= a ? a : 1.0 - a;
  return 2.0 * (x - a) / (e * e);
}

int pmi_fxobj_rand(GLP* glp) {
  glp->nfracb = pmi_count_frac(glp);
  if (glp->nfracb < glp->fracbest) {
    glp->fracbest = glp->nfracb;
    PMI_spx_save_curbas(glp, &glp->list2);
  }
  if (glp->nfracb == 0) no_fractionals_warning(glp);
  return 0;
}

int pmi_dynobj_fracmin(GLP* glp) {
  glp->nfracb = pmi_count_frac_b(glp);
  if (glp->nfracb == 0) {
    no_fractionals_warning(glp);
    return 0;
  }
  const int rc = pmi_objv_zeroout(glp);
  if (rc != 0) {
    pmi_spx_log(glp, glp->prtfg, "\nWarning: cannot zero-out obj vector, original was not backed up");
    return rc;
  }
  for (int k = 0; k < glp->nfracb && glp->fraclist; ++k) {
    const int j = glp->fraclist->ind[k];
    glp->cost[j] = pmi_calc_dfdx(glp->dynobjfact, value_of(glp, j));
  }
  return 0;
}

int pmi_dynobj_normx(GLP* glp) {
  if (!(glp->spxflags & kModelObjBackedUp)) {
    if (!(glp->spxflags & kModelObjInstalled)) return -3;
    pmi_objv_backup(glp, glp->cost, 1, glp->objconst);
  }
  glp->nfracb = pmi_count_frac_b(glp);
  const double scale = glp->maxoc != 0.0 ? glp->maxoc : 1.0;
  for (int j = 0; j < objective_columns(glp); ++j) glp->cost[j] = value_of(glp, j) / scale;
  glp->objconst = 0.0;
  glp->spxflags &= ~kModelObjInstalled;
  if (glp->dumpglp) fwrite_glp(glp, "objx", 0, 0x1);
  glp->dualstat = 0;
  return 0;
}

int pmi_objv_driver(GLP* glp) {
  if (!(glp->spxflags & kModelObjBackedUp)) {
    if (!(glp->spxflags & kModelObjInstalled)) return PMERR_INTERNAL_ERROR;
    pmi_objv_backup(glp, glp->cost, 1, glp->objconst);
  }
  const int n = objective_columns(glp);
  switch (glp->dynobjmode) {
    case 1:
      for (int j = 0; j < n; ++j)
        glp->cost[j] = static_cast<double>(j) / n + spx_draw_double(glp);
      glp->itercb = [](GLP* g, int) { return pmi_fxobj_rand(g); };
      pmi_spx_log(glp, glp->prtfg, "\nInstalled a fixed random objective");
      break;
    case 2:
      for (int j = 0; j < n; ++j) glp->cost[j] = 0.0;
      glp->itercb = [](GLP* g, int) { return pmi_dynobj_fracmin(g); };
      pmi_spx_log(glp, glp->prtfg, "\nInstalled a frac-minimizing dynamic objective");
      break;
    case 3:
      for (int j = 0; j < n; ++j) glp->cost[j] = 0.0;
      glp->itercb = [](GLP* g, int) { return pmi_dynobj_normx(g); };
      pmi_spx_log(glp, glp->prtfg, "\nInstalled a norm-minimizing dynamic objective");
      break;
    default:
      return -2;
  }
  glp->objconst = 0.0;
  glp->spxflags &= ~kModelObjInstalled;
  if (glp->dumpglp) {
    static const char* const kDumpNames[3] = {"fxobj_rand", "dynobj_fracmin", "dynobj_norm"};
    fwrite_glp(glp, kDumpNames[glp->dynobjmode - 1], 0, 0x1);
  }
  return 0;
}

int pmi_spx_ppivotin(GLP* glp, int j) {
  if (!glp) return PMERR_NULL_POINTER;
  const int N = glp->n + glp->m;
  auto fail = [&](int code) {
    const int s = j >= 0 && j < N ? glp->cbas[j] : 0;
    pmi_spx_log(glp, glp->prtfg,
                "\nWarning: failed to pivot-in %d, basis remains unchanged! cbas[%d]=%d", j, j, s);
    return code;
  };
  if (j < 0 || j >= N) return fail(2049);
  if (glp->cbas[j] >= 0) return fail(2043);
  // The entering column in the current basis, oriented by its direction of
  // motion (a free variable by the sign of its reduced cost).
  glp->pivj = j;
  glp->dj_pos = 0;
  if (pgetcol(glp, j) != 0) return fail(2019);
  glp->pivi = pchuzr2(glp);
  if (glp->pivi == -3) return fail(2019);
  if (glp->pivi == -2)
    pmi_spx_log(glp, glp->prtfg, "\nWarning: no leaving variable for pivj=%d", j);
  if (glp->prtfg) {
    if (j < glp->n)
      pmi_spx_log(glp, glp->prtfg, "\nPivoting in structural col x[%d], minrat=%g", j, glp->mrat);
    else
      pmi_spx_log(glp, glp->prtfg, "\nPivoting in slack of row %d, minrat=%g", j - glp->n,
                  glp->mrat);
  }
  if (glp->pivi < 0 || !(glp->mrat < glp->inf)) return fail(2019);
  // The leaving variable must be able to take a bound status.
  const int xstat = glp->xstat;
  pmi_spx_ppivot_bassta(glp);
  if (glp->pivi < 0) {
    glp->xstat = xstat;
    glp->pivj = j;
    return fail(2019);
  }
  // The pivot bookkeeping draws the entering status from the superbasic list
  // when there is one; a forced pivot has none to give.
  const int superbasics = glp->nsuperbas;
  glp->nsuperbas = 0;
  pmi_spx_ppivot_step(glp);
  glp->nsuperbas = superbasics;
  if (glp->prtfg) pmi_spx_log(glp, glp->prtfg, " vleave=%d, pivi=%d", glp->vleave, glp->pivi);
  // The factors do not know the new basis yet.
  pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
  pmi_set_xstat(glp, XSTAT_CONT, PM_SPX_HERE);
  return 0;
}

int pmi_objcut_remove(GLP* glp, int remmode, double tolerance) {
  if (!glp) return PMERR_NULL_POINTER;
  if (!(glp->spxflags & kModelObjBackedUp)) return PMERR_INTERNAL_ERROR;
  const int m = glp->m, z = glp->n - 1, slack = glp->n + m - 1;
  const int v = glp->rbas[m - 1];
  const double xv = glp->xb[m - 1];
  const double lv = glp->lb[v], uv = glp->ub[v];
  int rc = pmi_objcut_actv(glp, 0);
  if (rc == 0 && v != z) {
    if (v == slack) {
      exchange(glp, m - 1, z, -3);
    } else if (glp->cbas[z] < 0 && glp->cbas[slack] < 0) {
      const bool degen = std::fabs(xv - lv) <= tolerance || std::fabs(xv - uv) <= tolerance;
      pmi_spx_log(glp, glp->prtfg, "\nWarning: objrow is covered by x[%d]=%g, lb,ub = (%g,%g) degen=%d %s",
                  v, xv, lv, uv, degen ? 1 : 0, v >= glp->n ? "(*slk*)" : "");
      if (pmi_spx_ppivotin(glp, z) == 0) {
        pmi_assign_basic2row(glp, z, m - 1);
      } else {
        if (!degen) {
          pmi_spx_log(glp, glp->prtfg, "\nWarning: x[%d]=%g is *NOT* degenerate. lb,ub = (%g,%g)", v, xv,
                      lv, uv);
          rc = PMERR_INTERNAL_ERROR;
        } else {
          pmi_spx_log(glp, glp->prtfg,
                      "\nChanging the basis by replacing degenerate basic col %d with objvar ('z') col %d",
                      v, z);
          exchange(glp, m - 1, z, std::fabs(xv - lv) <= tolerance ? -1 : -2);
        }
      }
    } else {
      // z or the slack is basic elsewhere: it moves to the row's position.
      const int w = glp->cbas[z] >= 0 ? z : slack;
      const int p = glp->cbas[w];
      glp->rbas[p] = v;
      glp->cbas[v] = p;
      glp->rbas[m - 1] = w;
      glp->cbas[w] = m - 1;
      pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
    }
  }
  if (rc == 0 && remmode) rc = pmi_remove_objrow(glp, remmode);
  if (rc != 0) pmi_spx_log(glp, glp->prtfg, "\nCritical: failed to pivot-in objvar %d ('z')", v);
  return rc;
}

int pmi_polish_basis(GLP* glp, ModelRecord* model) {
  if (!glp) return PMERR_NULL_POINTER;
  if (glp->xstat != XSTAT_OPT || !glp->objrow) {
    pmi_objv_restore_orig(glp);
    return 2009;
  }
  int rc = pmi_unscale_opt(glp, 1, 1);
  if (rc != 0) return rc;
  const int N = glp->n + glp->m;
  std::vector<int> saved_stat;
  try {
    saved_stat.assign(static_cast<size_t>(N), 0);
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  SavedBasis saved;
  saved.stat = saved_stat.data();
  PMI_spx_save_curbas(glp, &saved);
  if (!glp->list2.stat && IntCalloc(&glp->list2.stat, static_cast<alloc_count>(N), PM_HERE) != 0)
    return PMERR_OUT_OF_MEMORY;
  PMI_spx_save_curbas(glp, &glp->list2);

  const int initial = count_fractional(glp);
  glp->fracbest = INT_MAX;
  glp->spxflags |= kPolishing;
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg,
                "\nStarting to polish optimal basis (solve=%-5d, objval=%16.7f, objc=%12g, #vio=%d) |rhs1|=%16.7f",
                0, glp->objval, glp->objconst, initial, basic_norm(glp));
  if (glp->spxflags & kModelObjInstalled) pmi_objv_backup(glp, glp->cost, 1, glp->objconst);
  const double ilim = glp->ilim, reps = glp->reps, ceps = glp->ceps, pvteps = glp->pvteps;
  const int ppricing = glp->ppricing, stpedg = glp->stpedg;

  // The objective the record was solved with (with a kept objective row,
  // the unit cost of z) comes back exactly, z included.
  const std::vector<double> cost_keep(glp->cost, glp->cost + N);
  const double objconst_keep = glp->objconst;
  auto put_back_objective = [&]() {
    pmi_objv_restore_orig(glp);
    std::copy(cost_keep.begin(), cost_keep.end(), glp->cost);
    glp->objconst = objconst_keep;
    glp->itercb = nullptr;
  };

  int last = 0;
  auto finish = [&](int result) {
    const int final_count = count_fractional(glp);
    if (glp->prtfg) {
      pmi_spx_log(glp, glp->prtfg,
                  "\nFinished polishing optimal basis (solve=%-5d, objval=%16.7f, objc=%12g, #vio=%d) |rhs1|=%16.7f",
                  0, glp->objval, glp->objconst, final_count, basic_norm(glp));
      if (final_count >= initial)
        pmi_spx_log(glp, glp->prtfg, "\nWarning: no improvements in the fractional count, initial:%d, final:%d",
                    initial, final_count);
    }
    put_back_objective();
    glp->ppricing = ppricing;
    glp->stpedg = stpedg;
    glp->ilim = ilim;
    glp->spxflags &= ~kPolishing;
    return result;
  };

  rc = pmi_objv_driver(glp);
  if (rc == 0) rc = pmi_objcut_actv(glp, 1);
  if (rc != 0) return finish(rc);

  // Polishing solve inside the optimal face.
  pmi_set_xstat(glp, XSTAT_CONT, PM_SPX_HERE);
  glp->dual = 0;
  pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
  glp->ppricing = 0;
  glp->stpedg = 0;
  glp->ilim = glp->m + glp->iter;
  rc = run_method(glp, true);
  if (rc != 0) return finish(rc);

  if (pmi_objcut_remove(glp, 0, reps) != 0)
    pmi_spx_log(glp, glp->prtfg, "\nCritical: failed to remove objcut");
  rc = pmi_objv_restore_orig(glp);
  if (rc != 0) return finish(rc);
  put_back_objective();
  if (glp->fracbest != INT_MAX) {
    pmi_restore_bas(glp, &glp->list2);
    pmi_spx_log(glp, glp->prtfg, "\nLoading a new basis with %d fractionals (initial: %d)", glp->fracbest,
                initial);
  }

  // Reoptimization with the model objective.
  pmi_set_xstat(glp, XSTAT_CONT, PM_SPX_HERE);
  glp->reps = reps;
  glp->ceps = ceps;
  glp->pvteps = pvteps;
  pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
  pmi_spx_log(glp, glp->prtfg, "\nReoptimizing w.r.t original model function");
  if (glp->ilim > 0) glp->ilim = ilim;
  last = run_method(glp, false);
  if (last != 0) return finish(last);
  if (glp->xstat == XSTAT_OPT) {
    rc = pmi_spx_install_sol(glp, model);
    if (rc != 0) return finish(rc);
  } else {
    pmi_spx_log(glp, glp->prtfg, "\nWarning: Lost optimality while polishing (stat:%d).", glp->xstat);
    pmi_spx_log(glp, glp->prtfg, "\nWarning: Reverting to last known optimal basis");
    pmi_restore_bas(glp, &saved);
    if (glp->ilim > 0) glp->ilim += std::min(std::max(glp->iter, glp->iterbase), static_cast<double>(glp->m));
    pmi_set_xstat(glp, XSTAT_CONT, PM_SPX_HERE);
    pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
    last = run_method(glp, false);
    if (last == 0 && glp->xstat == XSTAT_OPT)
      pmi_spx_install_sol(glp, model);
    else
      pmi_spx_log(glp, glp->prtfg, "\nCritical: Cannot restore optimality while polishing (stat:%d).",
                  glp->xstat);
  }
  return finish(last == 0 ? 0 : 2009);
}

}  // namespace pm
