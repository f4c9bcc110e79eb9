// `SplexPam`: the LP parameter block (simplex, LU engines, barrier, LP
// presolve, a few common model settings) and the run-time marks that other
// parts of the library set while they use a model internally.
#pragma once

struct SplexPam {
  int lp_prelevel;                  // PM_IPARAM_LP_PRELEVEL
  int solver_pre_elim_fill;         // PM_IPARAM_SOLVER_PRE_ELIM_FILL
  double lp_itrlmt;                 // PM_DPARAM_LP_ITRLMT / PM_IPARAM_LP_ITRLMT
  int lp_oprfree;                   // PM_IPARAM_LP_OPRFREE
  int lp_palloc;                    // PM_IPARAM_LP_PALLOC
  int splex_refacfrq;               // PM_IPARAM_SPLEX_REFACFRQ
  int prepmode;                     // 2 while the low-memory LP presolve runs
  int prepfill;                     // fill limit of the free-column substitution
  int prepsubst;                    // substitution on
  int prepdual;                     // dual reductions on
  int prepbkbnd;                    // bound-relaxation mode
  int lp_scale;                     // PM_IPARAM_LP_SCALE
  int splex_ppricing;               // PM_IPARAM_SPLEX_PPRICING
  int splex_dpricing;               // PM_IPARAM_SPLEX_DPRICING
  int lp_ppartial;                  // PM_IPARAM_LP_PPARTIAL
  int lp_dpswitch;                  // PM_IPARAM_LP_DPSWITCH
  int mip_branch_mark;              // read by the MIP branching
  double lpinf;                     // PM_DPARAM_LP_INFINITY (read-only)
  double lp_bndinf;                 // PM_DPARAM_LP_BNDINF
  double solver_pert_feastol;       // PM_DPARAM_SOLVER_PERT_FEASTOL
  double solver_feastol;            // PM_DPARAM_SOLVER_FEASTOL
  double solver_opttol;             // PM_DPARAM_SOLVER_OPTTOL
  double lp_min_feastol;            // PM_DPARAM_LP_MIN_FEASTOL
  double lp_min_opttol;             // PM_DPARAM_LP_MIN_OPTTOL
  double lp_max_feastol;            // PM_DPARAM_LP_MAX_FEASTOL
  double lp_max_opttol;             // PM_DPARAM_LP_MAX_OPTTOL
  double lp_min_pivtol;             // PM_DPARAM_LP_MIN_PIVTOL
  double lp_max_pivtol;             // PM_DPARAM_LP_MAX_PIVTOL
  double lp_piv_zerotol;            // PM_DPARAM_LP_PIV_ZEROTOL
  double lp_piv_bigtol;             // PM_DPARAM_LP_PIV_BIGTOL
  double lp_aij_zerotol;            // PM_DPARAM_LP_AIJ_ZEROTOL
  int lp_ratrange;                  // PM_IPARAM_LP_RATRANGE
  double lp_bigm;                   // PM_DPARAM_LP_BIGM
  int lp_prtfg;                     // PM_IPARAM_LP_PRTFG
  int solver_iusol;                 // PM_IPARAM_SOLVER_IUSOL
  int solver_restart;               // PM_IPARAM_SOLVER_RESTART
  int solver_usecutoffval;          // PM_IPARAM_SOLVER_USECUTOFFVAL
  double solver_cutoffval;          // PM_DPARAM_SOLVER_CUTOFFVAL
  int lp_printlevel;                // PM_IPARAM_LP_PRINTLEVEL
  double callbackfreq;              // PM_DPARAM_CALLBACKFREQ
  // run-time marks, set while another part of the library runs the model
  int scalemark;
  int nextsolmode;
  int xsolvertype;
  int mipmode;
  int bnpmode;
  int nlpsubmode;
  int dualmode;
  int relaxmode;
  int sbdmode;
  int stocmode;
  int gamode;
  int premipmode;
  int ccmode;
  int dualmipmode;
  int sdpmode;
  int rangemode;
  int allow_cntrlbreak;             // PM_IPARAM_ALLOW_CNTRLBREAK
  int solver_ipmsol;                // PM_IPARAM_SOLVER_IPMSOL
  int check_for_errors;             // PM_IPARAM_CHECK_FOR_ERRORS
  int barrier_solver;               // PM_IPARAM_BARRIER_SOLVER
  int prob_to_solve;                // PM_IPARAM_PROB_TO_SOLVE
  int solmark;                      // set by the solution installation and the warm start
  int lp_dratio;                    // PM_IPARAM_LP_DRATIO
  int mps_obj_writestyle;           // PM_IPARAM_MPS_OBJ_WRITESTYLE
  int splex_dual_phase;             // PM_IPARAM_SPLEX_DUAL_PHASE
  int pphase;                       // initial primal phase marker of the work record
  int histsw;                       // pivot history on
  int lp_sprint_sub;                // PM_IPARAM_LP_SPRINT_SUB
  int solver_concurrent_optmode;    // PM_IPARAM_SOLVER_CONCURRENT_OPTMODE
  int reserved;                     // no part of the library reads it
  double ipm_tol_infeas;            // PM_DPARAM_IPM_TOL_INFEAS
  double ipm_co_tol_infeas;         // PM_DPARAM_IPM_CO_TOL_INFEAS
  double ipm_tol_path;              // PM_DPARAM_IPM_TOL_PATH
  double ipm_co_tol_pfeas;          // PM_DPARAM_IPM_CO_TOL_PFEAS
  double ipm_tol_pfeas;             // PM_DPARAM_IPM_TOL_PFEAS
  double ipm_tol_rel_step;          // PM_DPARAM_IPM_TOL_REL_STEP
  double ipm_tol_psafe;             // PM_DPARAM_IPM_TOL_PSAFE
  double ipm_tol_dfeas;             // PM_DPARAM_IPM_TOL_DFEAS
  double ipm_co_tol_dfeas;          // PM_DPARAM_IPM_CO_TOL_DFEAS
  double ipm_tol_dsafe;             // PM_DPARAM_IPM_TOL_DSAFE
  double ipm_tol_mu_red;            // PM_DPARAM_IPM_TOL_MU_RED
  double ipm_co_tol_mu_red;         // PM_DPARAM_IPM_CO_TOL_MU_RED
  double ipm_basis_rel_tol_s;       // PM_DPARAM_IPM_BASIS_REL_TOL_S
  double ipm_basis_tol_s;           // PM_DPARAM_IPM_BASIS_TOL_S
  double ipm_basis_tol_x;           // PM_DPARAM_IPM_BASIS_TOL_X
  double ipm_bi_lu_tol_rel_piv;     // PM_DPARAM_IPM_BI_LU_TOL_REL_PIV
  int ipm_num_threads;              // PM_IPARAM_IPM_NUM_THREADS
  int ipm_max_iterations;           // PM_IPARAM_IPM_MAX_ITERATIONS
  int ipm_off_col_trh;              // PM_IPARAM_IPM_OFF_COL_TRH
  int ipm_check_convexity;          // PM_IPARAM_IPM_CHECK_CONVEXITY
  int lu_num_candits;               // PM_IPARAM_LU_NUM_CANDITS
  int lu_max_updates;               // PM_IPARAM_LU_MAX_UPDATES
  int lu_print_level;               // PM_IPARAM_LU_PRINT_LEVEL
  int lu_update_type;               // PM_IPARAM_LU_UPDATE_TYPE
  int lu_mode;                      // PM_IPARAM_LU_MODE
  int lu_pivmod;                    // PM_IPARAM_LU_PIVMOD
  double lu_eps_diag;               // PM_DPARAM_LU_EPS_DIAG
  double lu_eps_nonz;               // PM_DPARAM_LU_EPS_NONZ
  double lu_eps_pivabs;             // PM_DPARAM_LU_EPS_PIVABS
  double lu_eps_pivrel;             // PM_DPARAM_LU_EPS_PIVREL
  double lu_ini_rcond;              // PM_DPARAM_LU_INI_RCOND
  double lu_spvtol_update;          // PM_DPARAM_LU_SPVTOL_UPDATE
  double lu_spvtol_ftran;           // PM_DPARAM_LU_SPVTOL_FTRAN
  double lu_spvtol_btran;           // PM_DPARAM_LU_SPVTOL_BTRAN
  int splex_use_external;           // PM_IPARAM_SPLEX_USE_EXTERNAL
  int decomposition_type;           // PM_IPARAM_DECOMPOSITION_TYPE
  int find_block;                   // PM_IPARAM_FIND_BLOCK
  int fmt_issql;                    // PM_IPARAM_FMT_ISSQL
  int copy_mode;                    // PM_IPARAM_COPY_MODE
  int sbd_num_threads;              // PM_IPARAM_SBD_NUM_THREADS
  int num_threads;                  // PM_IPARAM_NUM_THREADS
  int multithread_mode;             // PM_IPARAM_MULTITHREAD_MODE
  int profiler_level;               // PM_IPARAM_PROFILER_LEVEL
  int instruct_readmode;            // PM_IPARAM_INSTRUCT_READMODE
  int instruct_subout;              // PM_IPARAM_INSTRUCT_SUBOUT
  int lp_xmode;                     // PM_IPARAM_LP_XMODE
  int lp_pcolal_factor;             // PM_IPARAM_LP_PCOLAL_FACTOR
  int lp_maxmerge;                  // PM_IPARAM_LP_MAXMERGE
  double lp_pertfact;               // PM_DPARAM_LP_PERTFACT
  double lp_dynobjfact;             // PM_DPARAM_LP_DYNOBJFACT
  int solpool_lim;                  // PM_IPARAM_SOLPOOL_LIM
  int solver_mode;                  // PM_IPARAM_SOLVER_MODE
  int lp_dynobjmode;                // PM_IPARAM_LP_DYNOBJMODE
  double lp_mergefact;              // PM_DPARAM_LP_MERGEFACT
  int lu_core;                      // PM_IPARAM_LU_CORE
  int lp_umode;                     // PM_IPARAM_LP_UMODE
  int lp_sprint_maxpass;            // PM_IPARAM_LP_SPRINT_MAXPASS
  int lp_sprint_colfact;            // PM_IPARAM_LP_SPRINT_COLFACT
  int lp_basrecov_method;           // PM_IPARAM_LP_BASRECOV_METHOD
  int lp_baspolish_itrlmt;          // PM_IPARAM_LP_BASPOLISH_ITRLMT
  int lp_baspolish_depth;           // PM_IPARAM_LP_BASPOLISH_DEPTH
  int lp_baspolish_mode;            // PM_IPARAM_LP_BASPOLISH_MODE
};

struct EnvRecord;

namespace pm {

// Allocates the LP block with its initial values (the barrier fields are
// written later by PMloadIPMPam). 0, or PMERR_OUT_OF_MEMORY with NULL stored.
int PMloadSplexPam(EnvRecord* env, SplexPam** block);

}  // namespace pm
