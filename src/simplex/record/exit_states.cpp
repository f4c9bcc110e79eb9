// Exit states, refactorization reasons and the shared trace lines.
#include "simplex/record/exit_states.h"

#include <cstdio>

#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "simplex/record/pivot_history.h"

namespace pm {

const char* const kWfactNames[15] = {
    "WFACT_NO",      "WFACT_INIT",     "WFACT_REFACT",  "WFACT_MAXDMERGE", "WFACT_CHKOPT",
    "WFACT_CHKFSB",  "WFACT_NUMERR",   "WFACT_CHKUNB",  "WFACT_PHASECHG",  "WFACT_ENDPERT",
    "WFACT_DENSETA", "WFACT_LUSPACE",  "WFACT_BUPERR",  "WFACT_CYCLING",   ""};

namespace {

const char* const kXstatNames[11] = {"",           "XSTAT_CONT",   "XSTAT_OPT",
                                     "XSTAT_INF",  "XSTAT_INFORUNB", "XSTAT_UNB",
                                     "XSTAT_ITERLIM", "XSTAT_SWITCH", "XSTAT_TIMELIM",
                                     "",           "XSTAT_CUTOFF"};

}  // namespace

const char* xstat_name(int state) {
  return (state >= 0 && state <= 10) ? kXstatNames[state] : "";
}

void pmi_spx_vlog(const GLP* glp, int level, const char* format, std::va_list args) {
  if (level == 0 || !glp || !glp->model) return;
  ModelRecord* model = glp->model;
  if (!model->host_log_function) return;
  char line[512];
  std::vsnprintf(line, sizeof(line), format, args);
  model->host_log_function(model, line, model->log_user_data);
}

void pmi_spx_log(const GLP* glp, int level, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  pmi_spx_vlog(glp, level, format, args);
  va_end(args);
}

void pmi_spx_trace(const GLP* glp, const char* format, ...) {
  if (!glp || glp->prtfg == 0) return;
  char text[480];
  std::va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : %s", glp->mchar, glp->nfact, glp->iter, text);
}

void pmi_raise_wfact(GLP* glp, int reason, const char* file, int line) {
  if (!glp || reason < 0 || reason >= 20) return;
  glp->wfactcnt[reason] += 1;
  if (glp->prtfg > 0) {
    const int cbas = glp->pivj >= 0 && glp->cbas ? glp->cbas[glp->pivj] : -99;
    const int vleave = glp->pivi >= 0 ? glp->vleave : -1;
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : new wfact(%d):%s (#cnt:%d), fiter=%d, npinf=%d, ndinf=%d, "
                "cbas=%d, pivj=%d, pivi=%d, vleave=%d, rdc=%g, top=%d, ceps=%g, reps=%g, "
                "mkweps=%g, pvteps=%g, file=%s(%d) %s%s %s",
                glp->mchar, glp->nfact, glp->iter, reason, reason < 14 ? kWfactNames[reason] : "",
                glp->wfactcnt[reason], glp->fiter, glp->npinf, glp->ndinf, cbas, glp->pivj,
                glp->pivi, vleave, glp->rdcj, simhist_top(glp->hist), glp->ceps, glp->reps,
                glp->mkweps, glp->pvteps, file ? file : "", line, glp->npinf == 0 ? "(PF)" : "",
                glp->ndinf == 0 ? "(DF)" : "", reason == WFACT_BUPERR ? "(*BERR)" : "");
  }
  glp->wfact = reason;
}

void pmi_set_xstat(GLP* glp, int state, const char* file, int line) {
  if (!glp) return;
  if (glp->prtfg > 0) {
    pmi_spx_log(glp, glp->prtfg,
                "\n%c%6d %8.0f : new xstat(%d):%s (cur:%d), lustat=%d, fiter=%d, npinf=%d, "
                "ndinf=%d(%d), pivj=%d, pivi=%d, vleave=%d, pvteps=%g, file=%s(%d) %s%s",
                glp->mchar, glp->nfact, glp->iter, state, xstat_name(state), glp->xstat,
                PMI_lu_stat(glp), glp->fiter, glp->npinf, glp->ndinf, glp->ndinfu, glp->pivj,
                glp->pivi, glp->pivi >= 0 ? glp->vleave : -1, glp->pvteps, file ? file : "", line,
                glp->npinf == 0 ? "(PF)" : "", glp->ndinf == 0 ? "(DF)" : "");
  }
  if (state == XSTAT_UNB && !glp->dual) glp->unbcol = glp->xraycol >= 0 ? glp->xraycol : glp->pivj;
  glp->xstat = state;
}

void pmi_set_xstat_unless(GLP* glp, int state, const char* file, int line) {
  if (glp && glp->xstat != state) pmi_set_xstat(glp, state, file, line);
}

}  // namespace pm
