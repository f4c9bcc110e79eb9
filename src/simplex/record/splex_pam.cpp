// Creation of the LP parameter block with its initial values.
#include "simplex/record/splex_pam.h"

#include <cfloat>

#include "core/block_alloc.h"

namespace pm {

int PMloadSplexPam(EnvRecord* /*env*/, SplexPam** block) {
  if (!block) return PMERR_NULL_POINTER;
  *block = nullptr;
  SplexPam* p = nullptr;
  if (block_calloc(&p) != 0) return PMERR_OUT_OF_MEMORY;
  p->lp_prelevel = 254;
  p->solver_pre_elim_fill = 1000;
  p->lp_itrlmt = -1.0;
  p->lp_oprfree = 16468;
  p->lp_palloc = 5;
  p->splex_refacfrq = 200;
  p->prepmode = 0;
  p->prepfill = 10;
  p->prepsubst = 1;
  p->prepdual = 1;
  p->prepbkbnd = 2;
  p->lp_scale = -1;
  p->splex_ppricing = -1;
  p->splex_dpricing = -1;
  p->lp_ppartial = 0;
  p->lp_dpswitch = 1;
  p->lpinf = 1e30;
  p->lp_bndinf = 1e15;
  p->solver_pert_feastol = 1e-12;
  p->solver_feastol = 1e-7;
  p->solver_opttol = 1e-7;
  p->lp_min_feastol = 1e-9;
  p->lp_min_opttol = 1e-9;
  p->lp_max_feastol = 1e-5;
  p->lp_max_opttol = 1e-5;
  p->lp_min_pivtol = 1e-10;
  p->lp_max_pivtol = 1e-5;
  p->lp_piv_zerotol = 1e-8;
  p->lp_piv_bigtol = 1e-5;
  p->lp_aij_zerotol = DBL_EPSILON;
  p->lp_ratrange = 4;
  p->lp_bigm = 1e6;
  p->lp_prtfg = 0;
  p->solver_iusol = 0;
  p->solver_restart = 0;
  p->solver_usecutoffval = 0;
  p->solver_cutoffval = -1e30;
  p->lp_printlevel = 2;
  p->callbackfreq = 0.5;
  p->allow_cntrlbreak = 1;
  p->solver_ipmsol = 0;
  p->check_for_errors = 0;
  p->barrier_solver = 4;
  p->prob_to_solve = 0;
  p->solmark = 0;
  p->lp_dratio = 1;
  p->mps_obj_writestyle = 2;
  p->splex_dual_phase = 0;
  p->pphase = 1;
  p->histsw = 1;
  p->lp_sprint_sub = 0;
  p->solver_concurrent_optmode = 0;
  p->ipm_num_threads = 1;
  p->lu_num_candits = 4;
  p->lu_max_updates = 500;
  p->lu_print_level = 0;
  p->lu_update_type = 1;
  p->lu_mode = 0;
  p->lu_pivmod = 0;
  p->lu_eps_diag = DBL_EPSILON;
  p->lu_eps_nonz = DBL_EPSILON;
  p->lu_eps_pivabs = 1e-8;
  p->lu_eps_pivrel = 0.5;
  p->lu_ini_rcond = 0.01;
  p->lu_spvtol_update = 0.001;
  p->lu_spvtol_ftran = 0.2;
  p->lu_spvtol_btran = 0.1;
  p->splex_use_external = 0;
  p->decomposition_type = 1;
  p->find_block = 0;
  p->fmt_issql = 0;
  p->copy_mode = 0;
  p->sbd_num_threads = 1;
  p->num_threads = 1;
  p->multithread_mode = -1;
  p->profiler_level = 0;
  p->instruct_readmode = 1;
  p->instruct_subout = -1;
  p->lp_xmode = 192;
  p->lp_pcolal_factor = 0;
  p->lp_maxmerge = 0;
  p->lp_pertfact = 0.0;
  p->lp_dynobjfact = 0.75;
  p->solpool_lim = 20;
  p->solver_mode = 0;
  p->lp_dynobjmode = 0;
  p->lp_mergefact = 0.7;
  p->lu_core = 0;
  p->lp_umode = 30;
  p->lp_sprint_maxpass = 100;
  p->lp_sprint_colfact = 10;
  p->lp_basrecov_method = 0;
  p->lp_baspolish_itrlmt = 0;
  p->lp_baspolish_depth = 0;
  p->lp_baspolish_mode = 0;
  *block = p;
  return 0;
}

}  // namespace pm
