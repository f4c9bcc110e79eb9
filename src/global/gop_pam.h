// `GOPPam`: every setting of the global solver, plus run-time fields that
// travel with a model into the sub-models the global solver builds.
#pragma once

struct GOPPam {
  double rel_opt_tol;          // PM_DPARAM_GOP_RELOPTTOL
  double abs_opt_tol;          // PM_DPARAM_GOP_ABSOPTTOL
  double spare_tol;            // reserved
  double flt_tol;              // PM_DPARAM_GOP_FLTTOL
  double spare_ratio;          // reserved
  double box_tol;              // PM_DPARAM_GOP_BOXTOL
  double wid_tol;              // PM_DPARAM_GOP_WIDTOL
  double delta_tol;            // PM_DPARAM_GOP_DELTATOL
  double spare_value;          // reserved
  double box_ratio;            // ratio of box processing
  double reduce_ratio;         // bound-reduction ratio
  double bnd_lim;              // PM_DPARAM_GOP_BNDLIM
  double obj_threshold;        // PM_DPARAM_GOP_OBJ_THRESHOLD
  int bnd_lim_mode;            // PM_IPARAM_GOP_BNDLIM_MODE
  double obj_upper_lim;        // upper limit on the objective
  double obj_lower_lim;        // lower limit on the objective
  int print_level;             // PM_IPARAM_GOP_PRINTLEVEL
  int opt_model_mode;          // PM_IPARAM_GOP_OPT_MODE
  int opt_chk_mode;            // PM_IPARAM_GOP_OPTCHKMD
  int branch_mode;             // PM_IPARAM_GOP_BRANCHMD
  int max_wid_mode;            // PM_IPARAM_GOP_MAXWIDMD
  int pre_level;               // PM_IPARAM_GOP_PRELEVEL
  int core_level;              // PM_IPARAM_GOP_CORELEVEL
  int post_level;              // PM_IPARAM_GOP_POSTLEVEL
  int bb_search_mode;          // PM_IPARAM_GOP_BBSRCHMD
  int decomp_pt_mode;          // PM_IPARAM_GOP_DECOMPPTMD
  int alg_reform_mode;         // PM_IPARAM_GOP_ALGREFORMMD
  int rel_rnd_mode;            // PM_IPARAM_GOP_RELBRNDMD
  int lp_sub_opt;              // PM_IPARAM_GOP_LPSOPT
  int local_method;            // method code of local solves
  int in_sub_solve;            // 1 while the model serves an inner step
  int sub_solve_depth;         // depth of inner global solves
  int heu_mode;                // PM_IPARAM_GOP_HEU_MODE
  int subout_mode;             // PM_IPARAM_GOP_SUBOUT_MODE
  int use_nlp_solve;           // PM_IPARAM_GOP_USE_NLPSOLVE
  int last_sol_branch_lim;     // PM_IPARAM_GOP_LSOLBRANLIM
  int quad_mode;               // PM_IPARAM_GOP_QUADMD
  int quad_method;             // PM_IPARAM_GOP_QUAD_METHOD
  int multilinear;             // PM_IPARAM_GOP_MULTILINEAR
  int lim_mode;                // PM_IPARAM_GOP_LIM_MODE
  int linearz;                 // PM_IPARAM_GOP_LINEARZ
  int conic_reform;            // PM_IPARAM_GOP_CONIC_REFORM
  int cminlp;                  // PM_IPARAM_GOP_CMINLP
  double time_lim;             // PM_DPARAM_GOP_TIMLIM / PM_IPARAM_GOP_TIMLIM
  double pseudo_time_lim;      // pseudo-time limit of the search
  double spare_limit;          // reserved
  double branch_lim;           // PM_DPARAM_GOP_BRANCH_LIMIT / PM_IPARAM_GOP_BRANCH_LIMIT
  double itr_lim;              // PM_DPARAM_GOP_ITRLIM
  double itr_lim_sim;          // PM_DPARAM_GOP_ITRLIM_SIM
  double itr_lim_ipm;          // PM_DPARAM_GOP_ITRLIM_IPM
  double itr_lim_nlp;          // PM_DPARAM_GOP_ITRLIM_NLP
  int sol_lim;                 // PM_IPARAM_GOP_SOLLIM
  int num_threads;             // PM_IPARAM_GOP_NUM_THREADS
};

namespace pm {

// Allocates the global-solver block with its initial values.
// 0, or PMERR_OUT_OF_MEMORY with NULL stored.
int PMinitGOPPam(GOPPam** block);

}  // namespace pm
