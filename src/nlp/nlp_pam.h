// `NLPPam`: the parameter block of the nonlinear side (CONOPT drivers,
// crash, multistart, finite differences, automatic differentiation,
// linearization) plus a few working values the drivers keep in it.
#pragma once

struct NLPPam {
  double nlp_itrlmt;              // PM_DPARAM_NLP_ITRLMT / PM_IPARAM_NLP_ITRLMT
  int evalErrorsPerRow;           // evaluation-error allowance per row
  int nlp_solver;                 // PM_IPARAM_NLP_SOLVER
  int nlp_printlevel;             // PM_IPARAM_NLP_PRINTLEVEL
  int nlp_solve_as_lp;            // PM_IPARAM_NLP_SOLVE_AS_LP
  int nlp_prelevel;               // PM_IPARAM_NLP_PRELEVEL
  double crashPenaltyWeight;      // penalty weight of the advanced crash
  double nlp_inf;                 // PM_DPARAM_NLP_INF
  double nlp_pstep_finitediff;    // PM_DPARAM_NLP_PSTEP_FINITEDIFF
  double derivZeroTol;            // derivative entries at most this count as zero
  int nlp_deriv_difftype;         // PM_IPARAM_NLP_DERIV_DIFFTYPE
  double retryLimit;              // PM_IPARAM_NLP_MAX_RETRY (integer view)
  int nlp_subsolver;              // PM_IPARAM_NLP_SUBSOLVER
  int nlp_use_pemlo_crash;        // PM_IPARAM_NLP_USE_PEMLO_CRASH
  int nlp_iters_per_logline;      // PM_IPARAM_NLP_ITERS_PER_LOGLINE
  int optionCountdown;            // counter of the CONOPT option callback
  int optionCount;                // number of options handed to CONOPT
  double nlp_feastol;             // PM_DPARAM_NLP_FEASTOL
  double nlp_redgtol;             // PM_DPARAM_NLP_REDGTOL
  double objRelTol;               // relative objective tolerance handed to CONOPT
  int nlp_stall_itrlmt;           // PM_IPARAM_NLP_STALL_ITRLMT
  int nlp_use_crash;              // PM_IPARAM_NLP_USE_CRASH
  int nlp_use_steepedge;          // PM_IPARAM_NLP_USE_STEEPEDGE
  int nlp_use_slp;                // PM_IPARAM_NLP_USE_SLP
  int nlp_use_selconeval;         // PM_IPARAM_NLP_USE_SELCONEVAL
  int nlp_xsmode;                 // PM_IPARAM_NLP_XSMODE
  double boundTol;                // bound tolerance handed to CONOPT
  int nlp_ipm2grg;                // PM_IPARAM_NLP_IPM2GRG
  int nlp_use_sdp;                // PM_IPARAM_NLP_USE_SDP
  int nlp_linearz;                // PM_IPARAM_NLP_LINEARZ
  int nlp_linearz_qx_consistent;  // PM_IPARAM_NLP_LINEARZ_QX_CONSISTENT
  int nlp_linearity;              // PM_IPARAM_NLP_LINEARITY
  int nlp_autoderiv;              // PM_IPARAM_NLP_AUTODERIV
  int nlp_autohess;               // PM_IPARAM_NLP_AUTOHESS
  int nlp_quadchk;                // PM_IPARAM_NLP_QUADCHK
  int nlp_conic_reform;           // PM_IPARAM_NLP_CONIC_REFORM
  int nlp_qp_reform_level;        // PM_IPARAM_NLP_QP_REFORM_LEVEL
  int nlp_startpoint;             // PM_IPARAM_NLP_STARTPOINT
  int nlp_convexrelax;            // PM_IPARAM_NLP_CONVEXRELAX
  int modelConvex;                // 1 once the convexity check found the model convex
  int nlp_cr_alg_reform;          // PM_IPARAM_NLP_CR_ALG_REFORM
  int nlp_maxlocalsearch;         // PM_IPARAM_NLP_MAXLOCALSEARCH
  int nlp_feaschk;                // PM_IPARAM_NLP_FEASCHK
  int nlp_conopt_ver;             // PM_IPARAM_NLP_CONOPT_VER
  int nlp_maxsup;                 // PM_IPARAM_NLP_MAXSUP
  int nlp_msw_solidx;             // PM_IPARAM_NLP_MSW_SOLIDX
  int nlp_msw_norm;               // PM_IPARAM_NLP_MSW_NORM
  int nlp_msw_maxpop;             // PM_IPARAM_NLP_MSW_MAXPOP
  int nlp_msw_popsize;            // PM_IPARAM_NLP_MSW_POPSIZE
  int nlp_msw_maxnoimp;           // PM_IPARAM_NLP_MSW_MAXNOIMP
  int nlp_msw_filtmode;           // PM_IPARAM_NLP_MSW_FILTMODE
  double nlp_msw_poxdist_thres;   // PM_DPARAM_NLP_MSW_POXDIST_THRES
  double nlp_msw_eucdist_thres;   // PM_DPARAM_NLP_MSW_EUCDIST_THRES
  double nlp_msw_xnulrad_factor;  // PM_DPARAM_NLP_MSW_XNULRAD_FACTOR
  double nlp_msw_xkktrad_factor;  // PM_DPARAM_NLP_MSW_XKKTRAD_FACTOR
  int solver_partialsol_level;    // PM_IPARAM_SOLVER_PARTIALSOL_LEVEL
  int nlp_maxlocalsearch_tree;    // PM_IPARAM_NLP_MAXLOCALSEARCH_TREE
  int nlp_msw_num_threads;        // PM_IPARAM_NLP_MSW_NUM_THREADS
  int nlp_msw_rg_seed;            // PM_IPARAM_NLP_MSW_RG_SEED
  int nlp_msw_prepmode;           // PM_IPARAM_NLP_MSW_PREPMODE
  int nlp_msw_rmapmode;           // PM_IPARAM_NLP_MSW_RMAPMODE
  double nlp_msw_overlap_ratio;   // PM_DPARAM_NLP_MSW_OVERLAP_RATIO
  double nlp_cutoffobj;           // PM_DPARAM_NLP_CUTOFFOBJ
  int nlp_usecutoffobj;           // PM_IPARAM_NLP_USECUTOFFOBJ
  int nlp_nlopt_algo;             // PM_IPARAM_NLP_NLOPT_ALGO
};

struct EnvRecord;

namespace pm {

// The NLopt driver's default algorithm, reported to a new block.
constexpr int kNloptDefaultAlgorithm = 25;

// Allocates the NLP block with its initial values.
// 0, or PMERR_OUT_OF_MEMORY with NULL stored.
int PMloadNLPPam(EnvRecord* env, NLPPam** block);

}  // namespace pm
