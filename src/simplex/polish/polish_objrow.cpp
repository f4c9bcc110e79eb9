// The objective row of a work record (the objective held as its last row,
// with the objective variable z as the last structural column), the
// objective cut on that row, and the backup, replacement and restoration of
// the objective vector.
#include <cstring>

#include "lu/lu_interface.h"
#include "pemlo.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp_flags.h"
#include "simplex/diag/splex_log.h"
#include "simplex/prep/lp_prep.h"

namespace pm {

namespace {

// Structural columns of the objective (z left out when the row is built).
int objective_columns(const GLP* glp) { return glp->objrow ? glp->n - 1 : glp->n; }

}  // namespace

int pmi_objv_backup(GLP* glp, const double* source, int flag, double constant) {
  if (!glp) return PMERR_NULL_POINTER;
  if ((glp->spxflags & kModelObjBackedUp) && flag == 1) return 0;
  if (!glp->objcoef) return PMERR_INTERNAL_ERROR;
  const int n = objective_columns(glp);
  if (source && source != glp->objcoef)
    std::memmove(glp->objcoef, source, sizeof(double) * static_cast<size_t>(n));
  glp->objconst0 = constant;
  if (flag)
    glp->spxflags |= kModelObjBackedUp;
  else
    glp->spxflags &= ~kModelObjBackedUp;
  return 0;
}

int pmi_objv_install(GLP* glp, const double* source, int flag, double constant) {
  if (!glp) return PMERR_NULL_POINTER;
  if ((glp->spxflags & kModelObjInstalled) && flag == 1) return 0;
  const int n = objective_columns(glp);
  if (source) {
    if (source != glp->cost) std::memmove(glp->cost, source, sizeof(double) * static_cast<size_t>(n));
  } else {
    std::memset(glp->cost, 0, sizeof(double) * static_cast<size_t>(n));
  }
  glp->objconst = constant;
  if (flag)
    glp->spxflags |= kModelObjInstalled;
  else
    glp->spxflags &= ~kModelObjInstalled;
  return 0;
}

int pmi_objv_restore_orig(GLP* glp) {
  if (!glp) return PMERR_NULL_POINTER;
  if (glp->spxflags & kModelObjInstalled) return 0;
  if (glp->spxflags & kModelObjBackedUp) {
    pmi_objv_install(glp, glp->objcoef, 1, glp->objconst0);
    glp->itercb = nullptr;
    pmi_spx_log(glp, glp->prtfg, "\nRestored original model function");
    return 0;
  }
  pmi_spx_log(glp, glp->prtfg, "\nError: Cannot restore original model function");
  return PMERR_INTERNAL_ERROR;
}

int pmi_objv_zeroout(GLP* glp) {
  if (!glp || !(glp->spxflags & kModelObjBackedUp)) return -1;
  std::memset(glp->cost, 0, sizeof(double) * static_cast<size_t>(glp->n + glp->m));
  glp->objconst = 0.0;
  return 0;
}

int pmi_pivout_objvar(GLP* glp) {
  if (!glp) return -1;
  pmi_spx_log(glp, glp->prtfg, "\nPivoting out objvar 'z' from the basis");
  if (!glp->objrowkeep) return -1;
  const int m = glp->m, n = glp->n;
  const int z = n - 1, slack = n + m - 1;
  // Whatever sat at the row's position gives it up to the slack.
  const int old = glp->rbas[m - 1];
  if (old != slack && old != z && old >= 0) glp->cbas[old] = -3;
  if (glp->cbas[z] >= 0 && glp->cbas[z] != m - 1) {
    // z basic elsewhere: that position goes to the variable displaced above.
    const int p = glp->cbas[z];
    if (old != slack && old != z && old >= 0) {
      glp->rbas[p] = old;
      glp->cbas[old] = p;
    }
  }
  glp->rbas[m - 1] = slack;
  glp->cbas[slack] = m - 1;
  glp->cbas[z] = -3;
  pmi_spx_log(glp, glp->prtfg, "\npmi_pivout_objvar: pi_m=%g, cbas[%d]=%d, rbas[%d]=%d",
              glp->rdc ? glp->rdc[slack] : 0.0, z, glp->cbas[z], m - 1, glp->rbas[m - 1]);
  return 0;
}

int pmi_objcut_actv(GLP* glp, int on) {
  if (!glp) return PMERR_NULL_POINTER;
  if (!glp->objrowkeep) return 2009;
  const int m = glp->m, z = glp->n - 1;
  const bool active = (glp->spxflags & kObjCutActive) != 0;
  if (on == 1 && !active) {
    const double c = (glp->spxflags & kModelObjBackedUp) ? glp->objconst0 : glp->objconst;
    if (pmi_pivout_objvar(glp) != 0) return 2009;
    glp->lb[z] = glp->ub[z] = 0.0;
    glp->cost[z] = 0.0;
    glp->cbas[z] = -4;
    glp->rhs[m - 1] = glp->objuser - c;
    glp->rtype[m - 1] = 'N';
    glp->xb[m - 1] = glp->rhs[m - 1];
    pmi_set_xstat(glp, XSTAT_CONT, PM_SPX_HERE);
    pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
    glp->spxflags |= kObjCutActive;
    if (glp->dumpglp) fwrite_glp(glp, "objcut-on", 0, 0x1);
    pmi_spx_log(glp, glp->prtfg, "\nActivated objective cut, rhs[%d]=%g, obj=%g, objconst=%g", m - 1,
                glp->rhs[m - 1], glp->objuser, glp->objconst);
  } else if (on == 0 && active) {
    glp->lb[z] = -1e30;
    glp->ub[z] = 1e30;
    glp->cbas[z] = -3;
    glp->rhs[m - 1] = 0.0;
    glp->xb[m - 1] = 0.0;
    glp->rtype[m - 1] = 'N';
    pmi_set_xstat(glp, XSTAT_CONT, PM_SPX_HERE);
    pmi_raise_wfact(glp, WFACT_INIT, PM_SPX_HERE);
    if (glp->dumpglp) fwrite_glp(glp, "objcut-off", 0, 0x1);
    glp->spxflags &= ~kObjCutActive;
    pmi_spx_log(glp, glp->prtfg, "\nDeactivated objective cut, rhs[%d]=%g, obj=%g, objconst=%g",
                m - 1, glp->rhs[m - 1], glp->objuser, glp->objconst);
  }
  return 0;
}

int pmi_remove_objrow(GLP* glp, int remmode) {
  if (!glp || !glp->objrow) return 0;
  const bool present = (glp->spxflags & kObjRowPresent) != 0;
  if (remmode == 2) {
    PMI_lu_delete(glp);
    if (!present) return PMI_lu_create(glp);
  } else if (remmode == 1 && present) {
    PMI_lu_redim(glp, glp->m - 1);
  }
  if (!present) return 0;
  const int m = glp->m, n = glp->n;
  const int z = n - 1;
  for (int j = 0; j < n; ++j) {
    spcol& c = glp->col[j];
    const bool has_entry = j == z || (glp->vflag && (glp->vflag[j] & 0x100));
    if (has_entry && c.len > 0 && c.ind[c.len - 1] == m - 1) c.len -= 1;
  }
  // The row's slack leaves with the row; z stays as an empty free column.
  glp->cbas[z] = -3;
  glp->m = m - 1;
  glp->nzcap -= n + 1;
  pmi_spx_log(glp, glp->prtfg,
              "\nRemoved objective row (remmode:%d) by adjusting sparse cols, m:%d, n:%d, nonz:%d",
              remmode, glp->m, glp->n, glp->nzcap);
  glp->spxflags &= ~kObjRowPresent;
  if (remmode == 2) return PMI_lu_create(glp);
  return 0;
}

}  // namespace pm
