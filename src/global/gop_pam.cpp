// Creation of the global-solver parameter block with its initial values.
#include "global/gop_pam.h"

#include "core/block_alloc.h"

namespace pm {

int PMinitGOPPam(GOPPam** block) {
  if (!block) return PMERR_NULL_POINTER;
  *block = nullptr;
  GOPPam* p = nullptr;
  if (block_calloc(&p) != 0) return PMERR_OUT_OF_MEMORY;
  p->rel_opt_tol = 1e-5;
  p->abs_opt_tol = 1e-6;
  p->spare_tol = 1e-5;
  p->flt_tol = 1e-10;
  p->spare_ratio = 0.05;
  p->box_tol = 1e-6;
  p->wid_tol = 1e-4;
  p->delta_tol = 1e-7;
  p->spare_value = 0.0;
  p->box_ratio = 0.6;
  p->reduce_ratio = 0.9999;
  p->bnd_lim = 1e10;
  p->obj_threshold = -1e30;
  p->bnd_lim_mode = 2;
  p->obj_upper_lim = 1e30;
  p->obj_lower_lim = -1e30;
  p->print_level = 1;
  p->opt_model_mode = 1;
  p->opt_chk_mode = 2;
  p->branch_mode = 5;
  p->max_wid_mode = 0;
  p->pre_level = 1022;
  p->core_level = 30;
  p->post_level = 14;
  p->bb_search_mode = 1;
  p->decomp_pt_mode = 1;
  p->alg_reform_mode = 18;
  p->rel_rnd_mode = 0;
  p->lp_sub_opt = 0;
  p->local_method = 4;
  p->in_sub_solve = 0;
  p->sub_solve_depth = 0;
  p->heu_mode = 0;
  p->subout_mode = 1;
  p->use_nlp_solve = 1;
  p->last_sol_branch_lim = -1;
  p->quad_mode = 0;
  p->quad_method = -1;
  p->multilinear = 1;
  p->lim_mode = 4;
  p->linearz = -1;
  p->conic_reform = 1;
  p->cminlp = 0;
  p->time_lim = -1.0;
  p->pseudo_time_lim = -1.0;
  p->spare_limit = -1.0;
  p->branch_lim = -1.0;
  p->itr_lim = -1.0;
  p->itr_lim_sim = -1.0;
  p->itr_lim_ipm = -1.0;
  p->itr_lim_nlp = -1.0;
  p->sol_lim = -1;
  p->num_threads = 1;
  *block = p;
  return 0;
}

}  // namespace pm
