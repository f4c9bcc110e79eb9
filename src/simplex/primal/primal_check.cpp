// Termination test of the primal simplex and the end of its perturbation.
// Verdicts are given only on fresh factors with the perturbation off; with
// updated factors the check asks for a refactorization and decides again.
#include "lu/lu_interface.h"
#include "simplex/record/exit_states.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/tolerances.h"

namespace pm {

void pend_perturbation(GLP* glp, const char* file, int line) {
  if (glp->prtfg)
    pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : removing perturbation(%d), file=%s(%d)",
                glp->mchar, glp->nfact, glp->iter, glp->npert, file, line);
  pmi_raise_wfact(glp, WFACT_ENDPERT, file, line);
  glp->pert = 0;
}

int pcheckterm(GLP* glp) {
  const int psize = PMI_lu_eta_size(glp);
  int answer = 0;
  if (glp->ndinf > 0) {
    if (glp->nsuperbas > 0 && glp->pivi == -2 && glp->npinf > 0) {
      if (glp->pert) pend_perturbation(glp, PM_SPX_HERE);
      pmi_set_xstat(glp, XSTAT_SWITCH, PM_SPX_HERE);
      answer = 2;
    }
  } else if (glp->nsuperbas > 0) {
    answer = 0;
  } else if (glp->pert) {
    pend_perturbation(glp, PM_SPX_HERE);
  } else if (psize > 0) {
    pmi_raise_wfact(glp, glp->npinf > 0 ? WFACT_CHKFSB : WFACT_CHKOPT, PM_SPX_HERE);
  } else if (glp->npinf > 0) {
    pmi_set_xstat(glp, XSTAT_INF, PM_SPX_HERE);
    answer = 1;
  } else if (!glp->altopt) {
    pmi_set_xstat(glp, XSTAT_OPT, PM_SPX_HERE);
    answer = 1;
  }
  if (!glp->altopt && (glp->spxflags & 0x80)) pmi_undo_eps2cond(glp);
  return answer;
}

}  // namespace pm
