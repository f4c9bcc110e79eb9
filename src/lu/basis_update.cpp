// One basis update or refactorization per call of the simplex, with the
// condition checks of fresh factors and the repair of singular bases.
#include <cfloat>
#include <cstdio>

#include "lu/basis_repair.h"
#include "lu/lu_interface.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/pivot_history.h"
#include "simplex/record/tolerances.h"

namespace pm {

namespace {

constexpr double kRcondCheck = 1.4901161193847656e-08;  // 2^-26
constexpr double kCondSingular = 4503599627370496.0;   // 2^52

bool trace_on(const GLP* glp) { return (glp->prtfg & 0x100) != 0; }

int update_path(GLP* glp) {
  if (glp->pivi < 0) return 0;
  const int s = PMI_lu_update(glp);
  glp->rcond = PMI_lu_get_rcond(glp);
  const int k = PMI_lu_eta_size(glp);
  if (s == 2) return 2;
  if (s == 4) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :WARNING: LU update returned CLU_OUT_OF_SPACE, pivj=%d",
                glp->mchar, glp->nfact, glp->iter, glp->pivj);
    pmi_raise_wfact(glp, WFACT_LUSPACE, PM_SPX_HERE);
    return 4;
  }
  if (s == 1) {
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f :WARNING: LU update returned CLU_SINGULAR, pivj=%d, rcond:%g, m=%d, "
                "rank=%d, ratrange=%d",
                glp->mchar, glp->nfact, glp->iter, glp->pivj, PMI_lu_get_rcond(glp), glp->m,
                PMI_lu_get_rank(glp), glp->ratrange);
    pmi_raise_wfact(glp, WFACT_BUPERR, PM_SPX_HERE);
    return 1;
  }
  if (k >= glp->refactfrq) {
    glp->wfact = WFACT_LUSPACE;
    return 4;
  }
  if (s != 0) return s;
  glp->nupd += 1;
  if (glp->rcond >= DBL_EPSILON) return 0;
  if (trace_on(glp)) {
    glp->condest2 = PMI_lu_get_condest(glp, 2);
    glp->condest4 = PMI_lu_get_condest(glp, 4);
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : WARNING: too small rcond:%g, cond2est:%g, fiter=%d, pivi=%d, "
                "pivj=%d, vleave:%d, %s(%d)",
                glp->mchar, glp->nfact, glp->iter, glp->rcond, glp->condest2, glp->fiter,
                glp->pivi, glp->pivj, glp->vleave, PM_SPX_HERE);
  }
  pmi_raise_wfact(glp, WFACT_BUPERR, PM_SPX_HERE);
  return 1;
}

// Multiplies pvteps by `factor` when the product lies strictly inside its bounds.
void raise_pvteps(GLP* glp, double factor) {
  const double next = glp->pvteps * factor;
  if (next > glp->pvteps_min && next < glp->pvteps_max) {
    glp->pvteps = next;
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : new pvteps:%e (factor:%e), fiter=%d, file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, next, factor, glp->fiter, PM_SPX_HERE);
  }
}

// Repairs a singular basis; `marker` 1 when only the estimates said so.
int repair(GLP* glp, int fact_status, int marker) {
  pmi_spx_log(glp, glp->prtfg,
              "\n%c%6d %8.0f :WARNING: LU factorz returned CLU_SINGULAR(%d), recovering (pivj=%d, "
              "rcond:%g, m=%d, rank=%d, top:%d, ratrange:%d), bhash:%llx",
              glp->mchar, glp->nfact, glp->iter, marker, glp->pivj, PMI_lu_get_rcond(glp), glp->m,
              PMI_lu_get_rank(glp), simhist_top(glp->hist), glp->ratrange,
              static_cast<unsigned long long>(glp->bhash));
  int method = glp->basrecov == 0 ? 1 : glp->basrecov;
  const SavedBasis* old = fallback_basis(glp);
  if (method == 1 && fact_status == 1 &&
      (old->nused > 7 || (old->nused > 1 && glp->cond1est > kCondSingular))) {
    method = 2;
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : Switched to basis recovery method %d",
                glp->mchar, glp->nfact, glp->iter, 2);
  }
  // Only the estimates called the basis singular: the engine lists no
  // dependent column for the slack exchange, so go back to the fallback basis.
  if (method == 2 && marker == 1 && fact_status != 1) method = 1;
  if (glp->ratrange > 2 && glp->ratrange_max >= glp->ratrange - 1 &&
      PMI_lu_set_ipar(glp, 1000, glp->ratrange - 1) == 0) {
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : new ratrange:%d (old:%d), ierr=%d, file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, glp->ratrange - 1, glp->ratrange, 0,
                PM_SPX_HERE);
    glp->ratrange -= 1;
  }
  double e = 0.0;
  if (PMI_lu_get_dpar(glp, 1103, &e) == 0 && e <= 0.88 && e + 0.02 >= glp->mkweps) {
    PMI_lu_set_dpar(glp, 1103, e + 0.02);
    glp->mkweps = e + 0.02;
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : new _mkweps:%g, fiter:%d, rcond:%g, cond2est:%g, file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, e + 0.02, glp->fiter, glp->rcond, glp->condest2,
                PM_SPX_HERE);
  }
  int nfact = 0, extra = 0, r;
  if (method == 1) {
    if (glp->dual) {
      glp->dpickrow = glp->dpickrow == 0 ? 2 : glp->dpickrow + 1;
      if (trace_on(glp))
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :Warning: increased dpickrow = %d",
                    glp->mchar, glp->nfact, glp->iter, glp->dpickrow);
    }
    r = recover_basis1(glp, &nfact);
  } else if (method == 3) {
    r = recover_basis3(glp, &nfact, &extra);
  } else {
    r = recover_basis2(glp, &nfact, &extra);
  }
  const bool trace = trace_on(glp);
  switch (r) {
    case 0: {
      if (trace)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : Stable basis is constructed, #nrolls:%d, top:%d",
                    glp->mchar, glp->nfact, glp->iter, method == 3 ? extra : 0,
                    simhist_top(glp->hist));
      char label[64];
      std::snprintf(label, sizeof(label), "%s (%d) ", " basis recovery", method);
      if (countbas(glp, label) != 0)
        r = 3;
      else
        PMI_spx_save_curbas(glp, fallback_basis(glp));
      pmi_adjust_param(glp);
      break;
    }
    case 1:
      if (trace)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : Singularity persists during basis recovery. ",
                    glp->mchar, glp->nfact, glp->iter);
      break;
    case 2:
      if (trace)
        pmi_spx_log(glp, glp->prtfg,
                    "\n%c%6d %8.0f : Ran out of memory during basis recovery, quiting...",
                    glp->mchar, glp->nfact, glp->iter);
      break;
    case 3:
      if (trace)
        pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : Numeric error during basis recovery. ",
                    glp->mchar, glp->nfact, glp->iter);
      break;
    case 4:
      if (trace)
        pmi_spx_log(glp, glp->prtfg,
                    "\n%c%6d %8.0f : Ran out of space during basis recovery, quiting...",
                    glp->mchar, glp->nfact, glp->iter);
      break;
    default:
      break;
  }
  return r;
}

int refactor_path(GLP* glp) {
  glp->fiter = 0;
  if (glp->wfact >= WFACT_CHKOPT && glp->wfact <= WFACT_CHKUNB) {
    if (glp->nexclude != 0) pmi_unexclude_allcol(glp);
    if (glp->npshift != 0) pmi_remove_pshifts(glp);
  }
  if (glp->nreject != 0) pmi_unreject_allcol(glp);
  if (glp->rejcount > 0) {
    glp->rejcount -= 1;
    if (glp->rejcount == 0) {
      pmi_unreject_allrow(glp);
      if (glp->nreject != 0) pmi_unreject_allcol(glp);
    }
  }
  if (glp->wfact == WFACT_BUPERR) {
    pmi_undo_curpivot(glp);
    pmi_restore_prevbas(glp, 1);
    glp->pivi = 0;
    glp->pivj = -1;
    if (glp->dual && glp->rowmat) reset_nnb(glp);
  }
  if (!glp->slu && PMI_lu_create(glp) != 0) return 2;
  glp->npcand = PMI_lu_npcand(glp);
  // The start basis was factored for its condition check a moment ago and
  // nothing has changed it since: that factorization stands.
  const bool fresh = glp->wfact == WFACT_INIT && PMI_lu_take_fresh(glp);
  int s = fresh ? 0 : PMI_lu_fact(glp);
  int marker = 0;
  const int fact_status = s;
  bool singular = false;
  if (glp->rcond < kRcondCheck && glp->m > 0) {
    if (glp->condest2 > kCondSingular) {
      if (trace_on(glp))
        pmi_spx_log(glp, glp->prtfg,
                    "\n%c%6d %8.0f : WARNING: too high cond2est:%g, fiter=%d, pivi=%d, pivj=%d, "
                    "vleave:%d, %s(%d)",
                    glp->mchar, glp->nfact, glp->iter, glp->condest2, glp->fiter, glp->pivi,
                    glp->pivj, glp->vleave, PM_SPX_HERE);
      marker = 1;
      singular = true;
    } else if (glp->condest2 > 1e12) {
      s = pmi_check_condest(glp, nullptr);
      if (glp->cond1est > kCondSingular) {
        s = 1;
        marker = 1;
      }
      raise_pvteps(glp, 5.0);
    } else if (glp->condest2 > 1e11) {
      raise_pvteps(glp, 2.0);
    } else if (glp->pvteps0 != glp->pvteps && glp->pvteps0 >= glp->pvteps_min &&
               glp->pvteps0 <= glp->pvteps_max) {
      pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : set pvteps:%e (%e), fiter=%d, file=%s(%d)",
                  glp->mchar, glp->nfact, glp->iter, glp->pvteps0, glp->pvteps, glp->fiter,
                  PM_SPX_HERE);
      glp->pvteps = glp->pvteps0;
    }
  }
  glp->nfact += 1;
  glp->nupd = 0;
  int result = s;
  if (!singular) {
    if (glp->rcond < DBL_EPSILON && glp->m > 0) {
      singular = true;
    } else if (s == 0) {
      glp->slackbas = 0;
      if (glp->dual && glp->dpickrow != 0) {
        if (glp->dpickrow > 1 && trace_on(glp))
          pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f :Warning: reset dpickrow = 1", glp->mchar,
                      glp->nfact, glp->iter);
        glp->dpickrow = 1;
      }
      PMI_spx_save_curbas(glp, fallback_basis(glp));
    } else if (s == 1) {
      singular = true;
    }
  }
  if (singular) result = repair(glp, fact_status, marker);
  return result;
}

}  // namespace

int PMI_spx_bupdate(GLP* glp) {
  if (!glp) return 3;
  if (glp->wfact == 0) return update_path(glp);
  if (glp->m == 0) {  // nothing to factor
    glp->fiter = 0;
    glp->nupd = 0;
    glp->nfact += 1;
    return 0;
  }
  return refactor_path(glp);
}

}  // namespace pm
