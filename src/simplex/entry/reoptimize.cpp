// Warm start: solve again on the work record a model still holds, from its
// basis, after bound or cost changes or a run stopped by the iteration limit.
#include <atomic>
#include <cstdio>

#include "core/param/param_blocks.h"
#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "model/info/profiler.h"
#include "model/record/results.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/splex_alloc.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr int kCallsReoptimize = 12;

// Reoptimizations in the process; it only feeds the log line, but parallel
// solves advance it from several threads.
std::atomic<int> g_reopt_calls{0};

void report(GLP* glp, ModelRecord* model) {
  const SplexPam* sp = model->splex_pam;
  if (sp->lp_prtfg != 0) {
    const double it = glp->iter, nf = glp->nfact;
    const int m = glp->m, n = glp->n, lev = glp->prtfg;
    const double mm1 = static_cast<double>(m) * (m - 1);
    PMlogmod(model, lev, "\niters/fact          = %8g", it / nf);
    PMlogmod(model, lev, "\npivrow (s/d)        = %8d/%-8d", glp->pivrow->nsparse, glp->pivrow->ndense);
    PMlogmod(model, lev, "\npivcol (s/d)        = %8d/%-8d", glp->colvec->nsparse, glp->colvec->ndense);
    PMlogmod(model, lev, "\nbinvi  (s/d)        = %8d/%-8d", glp->binvi->nsparse, glp->binvi->ndense);
    PMlogmod(model, lev, "\nblist  (s/d)        = %8d/%-8d", glp->btrout->nsparse, glp->btrout->ndense);
    PMlogmod(model, lev, "\ncalls to nrdcdiff   = %8d (%.1f per factor)", glp->nrdcdiff, glp->nrdcdiff / nf);
    PMlogmod(model, lev, "\ncalls to full-pricer= %8d (%.1f iters per full-price)", glp->nfullprice,
                it / (glp->nfullprice + 1));
    PMlogmod(model, lev, "\npivcol.len (avr)    = %8.1f/%-8d", glp->nzcolsum / (it + 0.001), m);
    PMlogmod(model, lev, "\npcolal (last fact.) = %8.1f/%-8d (%4.2f)", glp->nzcolavg, m,
                glp->nzcolavg * 100.0 / m);
    PMlogmod(model, lev, "\npivrow.len (avr)    = %8.1f/%-8d", glp->nzrowsum / (it + 0.001), n + m);
    PMlogmod(model, lev, "\nprowal (last fact.) = %8.1f/%-8d (%4.2f)", glp->nzrowavg, n + m,
                glp->nzrowavg * 100.0 / (n + m));
    PMlogmod(model, lev, "\nbinvi (avr)         = %8.1f/%-8d", glp->binvisum / it, m);
    PMlogmod(model, lev, "\nbinvi-f (avr)       = %8.1f/%-8d", glp->binvifsum / it, m);
    const int ln = PMI_lu_num_lnonz(glp), un = PMI_lu_num_unonz(glp), pn = PMI_lu_num_pnonz(glp);
    PMlogmod(model, lev, "\nlnonz               = %8d (%4.2f)", ln, ln / mm1);
    PMlogmod(model, lev, "\nunonz               = %8d (%4.2f)", un, un / mm1);
    PMlogmod(model, lev, "\npnonz               = %8d (%4.2f)", pn, static_cast<double>(pn) / m);
    PMlogmod(model, lev, "\ncutoff flag1 count  = %8d (%4.2f)", glp->ncutoff1, glp->ncutoff1 / it);
    PMlogmod(model, lev, "\ncutoff flag2 count  = %8d (%4.2f)", glp->ncutoff2, glp->ncutoff2 / it);
    PMlogmod(model, lev, "\nReopt exit status=%d, (#pivots=%g), bhash:%llx", glp->xstat, it,
                static_cast<unsigned long long>(glp->bhash));
    std::fflush(stdout);
  } else if (sp->lp_printlevel > 0 && model->sol) {
    const SolutionRecord* s = model->sol;
    PMlogmod(model, 1,
                "\nFinished solving, status:%d, Objval:%g, Iter:%g, Feas:(%e,%e) Time:%.2f (r)\n",
                s->primal_status, s->pobj, glp->iter + glp->iterbase, s->pinfeas, s->dinfeas,
                static_cast<double>(lt_get_sec(s->elapsed_time)));
  }
}

}  // namespace

int PMsplexReoptimize(ModelRecord* model, int method) {
  if (!model) return PMERR_NULL_POINTER;
  GLP* glp = model->glp;
  SplexPam* sp = model->splex_pam;
  if (!glp || !sp) return PMERR_INTERNAL_ERROR;
  model->last_optim_error = 0;
  int cnt = 0;
  if ((sp->profiler_level & 0x800) && model->counter_table)
    cnt = ++model->counter_table[kCallsReoptimize].counter;
  int calls = g_reopt_calls.load(std::memory_order_relaxed);
  if (glp->prtfg != 3) calls = g_reopt_calls.fetch_add(1, std::memory_order_relaxed) + 1;
  glp->ppartial = sp->lp_ppartial;
  if (glp->crcflag == 1) {
    glp->wfact = WFACT_REFACT;
    glp->nfact = 0;
  }
  const bool talk = sp->lp_prtfg != 0 || sp->lp_printlevel > 0;
  if (talk) {
    long long nnz = 0;
    for (int j = 0, N = glp->n + glp->m; j < N; ++j) nnz += glp->col[j].len;
    PMlogmod(glp->model, 1,
                "\nReoptimizing model (rows:%d, cols:%d, nnz:%d, cnt:%d(%d), bh:%llx, itrlim:%g, "
                "timlim:%g) ... ",
                glp->m, glp->n, static_cast<int>(nnz), cnt, calls,
                static_cast<unsigned long long>(glp->bhash), glp->ilim,
                glp->prtfg == 3 ? -99.0 : glp->tlim);
  }
  if (glp->xstat != XSTAT_SWITCH) glp->spxflags &= ~0x10;
  if (glp->cbas)
    for (int j = 0; j < glp->n; ++j)
      if (glp->cbas[j] == -4) glp->cbas[j] = -1;
  for (int& c : glp->wfactcnt) c = 0;
  if (glp->xstat == XSTAT_ITERLIM) {
    glp->xstat = XSTAT_CONT;
  } else {
    glp->iter = 0.0;
    glp->xstat = XSTAT_CONT;
    glp->dual = method == 1 ? 0 : 1;
  }
  glp->dpswitch = 0;
  if (glp->ppricing == -1) glp->ppricing = 0;
  if (glp->dpricing == -1) glp->dpricing = 0;
  // The methods start from the record's basis, not from a crash basis.
  int basics = 0;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) basics += glp->cbas[j] >= 0;
  if (basics == glp->m) glp->slackbas = 0;
  if (talk) PMlogmod(model, 1, "\nSolving...");
  glp->spxflags |= 0x2;
  const int rc = pmi_spx_solve(glp, model, -1);
  glp->spxflags &= ~0x2;
  if (glp->xstat == XSTAT_CONT) {
    if (model->sol) model->sol->primal_status = 14;
    sp->solmark = 1;
  }
  report(glp, model);
  if (rc == PMERR_OUT_OF_MEMORY) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
  return rc;
}

}  // namespace pm
