// Creation of the NLP parameter block with its initial values.
#include "nlp/nlp_pam.h"

#include "core/block_alloc.h"

namespace pm {

int PMloadNLPPam(EnvRecord* /*env*/, NLPPam** block) {
  if (!block) return PMERR_NULL_POINTER;
  *block = nullptr;
  NLPPam* p = nullptr;
  if (block_calloc(&p) != 0) return PMERR_OUT_OF_MEMORY;
  p->nlp_itrlmt = 2147483647.0;
  p->evalErrorsPerRow = 5;
  p->nlp_solver = 7;
  p->nlp_printlevel = 1;
  p->nlp_solve_as_lp = 0;
  p->nlp_prelevel = 0;
  p->crashPenaltyWeight = 256.0;
  p->nlp_inf = 1e30;
  p->nlp_pstep_finitediff = 5e-7;
  p->derivZeroTol = 1e-10;
  p->nlp_deriv_difftype = 0;
  p->retryLimit = 6.0;
  p->nlp_subsolver = 0;
  p->nlp_use_pemlo_crash = 0;
  p->nlp_iters_per_logline = 50;
  p->optionCountdown = 27;
  p->optionCount = 27;
  p->nlp_feastol = 1e-6;
  p->nlp_redgtol = 1e-7;
  p->objRelTol = 1e-8;
  p->nlp_stall_itrlmt = 100;
  p->nlp_use_crash = 0;
  p->nlp_use_steepedge = 0;
  p->nlp_use_slp = 1;
  p->nlp_use_selconeval = 0;
  p->nlp_xsmode = 197152;
  p->boundTol = 1e-7;
  p->nlp_ipm2grg = 1;
  p->nlp_use_sdp = 1;
  p->nlp_linearz = 0;
  p->nlp_linearz_qx_consistent = 0;
  p->nlp_linearity = 0;
  p->nlp_autoderiv = 2;
  p->nlp_autohess = 0;
  p->nlp_quadchk = 1;
  p->nlp_conic_reform = 1;
  p->nlp_qp_reform_level = 31;
  p->nlp_startpoint = 1;
  p->nlp_convexrelax = 0;
  p->modelConvex = 0;
  p->nlp_cr_alg_reform = 0;
  p->nlp_maxlocalsearch = 5;
  p->nlp_feaschk = 0;
  p->nlp_conopt_ver = 3;
  p->nlp_maxsup = -1;
  p->nlp_msw_solidx = 0;
  p->nlp_msw_norm = 2;
  p->nlp_msw_maxpop = -1;
  p->nlp_msw_popsize = -1;
  p->nlp_msw_maxnoimp = -1;
  p->nlp_msw_filtmode = -1;
  p->nlp_msw_poxdist_thres = 0.01;
  p->nlp_msw_eucdist_thres = 0.001;
  p->nlp_msw_xnulrad_factor = 0.5;
  p->nlp_msw_xkktrad_factor = 0.85;
  p->solver_partialsol_level = 0;
  p->nlp_maxlocalsearch_tree = 1;
  p->nlp_msw_num_threads = 1;
  p->nlp_msw_rg_seed = 1019;
  p->nlp_msw_prepmode = -1;
  p->nlp_msw_rmapmode = -1;
  p->nlp_msw_overlap_ratio = 0.1;
  p->nlp_cutoffobj = -1e30;
  p->nlp_usecutoffobj = 0;
  p->nlp_nlopt_algo = kNloptDefaultAlgorithm;
  *block = p;
  return 0;
}

}  // namespace pm
