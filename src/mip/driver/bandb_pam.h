// `BandBPam`: the parameter block of the mixed-integer solver, with a few
// working values of the solver that no parameter sets.
#pragma once

struct BandBPam {
  double mip_timlim;                 // PM_DPARAM_MIP_TIMLIM / PM_IPARAM_MIP_TIMLIM
  int mip_prelevel;                  // PM_IPARAM_MIP_PRELEVEL
  int mip_pre_elim_fill;             // PM_IPARAM_MIP_PRE_ELIM_FILL
  int mip_prelevel_tree;             // PM_IPARAM_MIP_PRELEVEL_TREE
  int mip_general_mode;              // PM_IPARAM_MIP_GENERAL_MODE
  int mip_nodeselrule;               // PM_IPARAM_MIP_NODESELRULE
  double mip_inttol;                 // PM_DPARAM_MIP_INTTOL
  double mip_relinttol;              // PM_DPARAM_MIP_RELINTTOL
  double mip_relopttol;              // PM_DPARAM_MIP_RELOPTTOL
  double mip_absopttol;              // PM_DPARAM_MIP_ABSOPTTOL
  double mip_obj_threshold;          // PM_DPARAM_MIP_OBJ_THRESHOLD
  double mip_minabsobjstep;          // PM_DPARAM_MIP_MINABSOBJSTEP
  double mip_peropttol;              // PM_DPARAM_MIP_PEROPTTOL
  double zero_tol;                   // copied into the search record and its LP copy
  double feas_tol;                   // MIP feasibility tolerance
  double round_tol;                  // rounding threshold
  double mip_pseudocost_weigt;       // PM_DPARAM_MIP_PSEUDOCOST_WEIGT
  double bigval_inttol;              // integrality tolerance for large values
  double mip_redcostfix_cutoff;      // PM_DPARAM_MIP_REDCOSTFIX_CUTOFF
  double mip_redcostfix_cutoff_tree; // PM_DPARAM_MIP_REDCOSTFIX_CUTOFF_TREE
  double mip_bigm_for_inttol;        // PM_DPARAM_MIP_BIGM_FOR_INTTOL
  int mip_pseudocost_rule;           // PM_IPARAM_MIP_PSEUDOCOST_RULE
  double mip_aopttimlim;             // PM_DPARAM_MIP_AOPTTIMLIM / PM_IPARAM_MIP_AOPTTIMLIM
  double mip_lsoltimlim;             // PM_DPARAM_MIP_LSOLTIMLIM / PM_IPARAM_MIP_LSOLTIMLIM
  int node_capacity;                 // initial capacity of the node pool
  int mip_maxcutpass_top;            // PM_IPARAM_MIP_MAXCUTPASS_TOP
  int mip_maxcutpass_tree;           // PM_IPARAM_MIP_MAXCUTPASS_TREE
  int mip_makecut_inactive_count;    // PM_IPARAM_MIP_MAKECUT_INACTIVE_COUNT
  double mip_addcutper;              // PM_DPARAM_MIP_ADDCUTPER
  double mip_addcutper_tree;         // PM_DPARAM_MIP_ADDCUTPER_TREE
  double mip_addcutobjtol;           // PM_DPARAM_MIP_ADDCUTOBJTOL
  int mip_topopt;                    // PM_IPARAM_MIP_TOPOPT
  int root_lp_variant;               // root LP variant
  int mip_concurrent_topoptmode;     // PM_IPARAM_MIP_CONCURRENT_TOPOPTMODE
  int mip_reopt;                     // PM_IPARAM_MIP_REOPT
  int tree_lp_variant;               // tree LP variant
  int mip_concurrent_reoptmode;      // PM_IPARAM_MIP_CONCURRENT_REOPTMODE
  double mip_abscuttol;              // PM_DPARAM_MIP_ABSCUTTOL
  int mip_cutlevel_top;              // PM_IPARAM_MIP_CUTLEVEL_TOP
  int mip_cutlevel_tree;             // PM_IPARAM_MIP_CUTLEVEL_TREE
  int mip_cutdepth;                  // PM_IPARAM_MIP_CUTDEPTH
  int mip_cutfreq;                   // PM_IPARAM_MIP_CUTFREQ
  int mip_bascuts_donum;             // PM_IPARAM_MIP_BASCUTS_DONUM
  int mip_aggcutlim_top;             // PM_IPARAM_MIP_AGGCUTLIM_TOP
  int mip_aggcutlim_tree;            // PM_IPARAM_MIP_AGGCUTLIM_TREE
  double mip_cutoffobj;              // cutoff objective value (PM_DPARAM_MIP_CUTOFFOBJ)
  int mip_usecutoffobj;              // cutoff use mode (PM_IPARAM_MIP_USECUTOFFOBJ)
  int mip_branchdir;                 // PM_IPARAM_MIP_BRANCHDIR
  int mip_strongbranchlevel;         // PM_IPARAM_MIP_STRONGBRANCHLEVEL
  int mip_strongbranchdonum;         // PM_IPARAM_MIP_STRONGBRANCHDONUM
  int mip_treereorderlevel;          // PM_IPARAM_MIP_TREEREORDERLEVEL
  int mip_treereordermode;           // PM_IPARAM_MIP_TREEREORDERMODE
  int mip_localbranchnum;            // PM_IPARAM_MIP_LOCALBRANCHNUM
  int mip_heulevel;                  // PM_IPARAM_MIP_HEULEVEL
  int mip_heu_mode;                  // PM_IPARAM_MIP_HEU_MODE
  int mip_enum_heumode;              // PM_IPARAM_MIP_ENUM_HEUMODE
  int mip_heu_drop_obj;              // PM_IPARAM_MIP_HEU_DROP_OBJ
  double mip_branch_top_val_diff_weight;  // PM_DPARAM_MIP_BRANCH_TOP_VAL_DIFF_WEIGHT
  int mip_use_cuts_heu;              // PM_IPARAM_MIP_USE_CUTS_HEU
  int mip_fp_mode;                   // PM_IPARAM_MIP_FP_MODE
  int mip_fp_heu_mode;               // PM_IPARAM_MIP_FP_HEU_MODE
  double mip_fp_weight;              // PM_DPARAM_MIP_FP_WEIGHT
  int mip_fp_opt_method;             // PM_IPARAM_MIP_FP_OPT_METHOD
  int mip_fp_projection;             // PM_IPARAM_MIP_FP_PROJECTION
  double mip_fp_timlim;              // PM_DPARAM_MIP_FP_TIMLIM
  int mip_fp_itrlim;                 // PM_IPARAM_MIP_FP_ITRLIM
  int mip_use_partialsol_level;      // PM_IPARAM_MIP_USE_PARTIALSOL_LEVEL
  int mip_maxnum_mip_sol_storage;    // PM_IPARAM_MIP_MAXNUM_MIP_SOL_STORAGE
  int mip_polish_num_branch_next;    // PM_IPARAM_MIP_POLISH_NUM_BRANCH_NEXT
  int mip_polish_max_branch_count;   // PM_IPARAM_MIP_POLISH_MAX_BRANCH_COUNT
  double mip_polish_alpha_target;    // PM_DPARAM_MIP_POLISH_ALPHA_TARGET
  int mip_branchrule;                // PM_IPARAM_MIP_BRANCHRULE
  int mip_printlevel;                // PM_IPARAM_MIP_PRINTLEVEL
  int mip_preprintlevel;             // PM_IPARAM_MIP_PREPRINTLEVEL
  int mip_solvertype;                // PM_IPARAM_MIP_SOLVERTYPE
  double mip_heumintimlim;           // PM_DPARAM_MIP_HEUMINTIMLIM / PM_IPARAM_MIP_HEUMINTIMLIM
  int mip_maxnonimp_cutpass;         // PM_IPARAM_MIP_MAXNONIMP_CUTPASS
  double mip_cuttimlim;              // PM_DPARAM_MIP_CUTTIMLIM / PM_IPARAM_MIP_CUTTIMLIM
  int mip_branch_prio;               // PM_IPARAM_MIP_BRANCH_PRIO
  int mip_branch_limit;              // PM_IPARAM_MIP_BRANCH_LIMIT
  double mip_itrlim;                 // PM_DPARAM_MIP_ITRLIM
  double mip_itrlim_sim;             // PM_DPARAM_MIP_ITRLIM_SIM
  double mip_itrlim_ipm;             // PM_DPARAM_MIP_ITRLIM_IPM
  double mip_itrlim_nlp;             // PM_DPARAM_MIP_ITRLIM_NLP
  int mip_scaling_bound;             // PM_IPARAM_MIP_SCALING_BOUND
  int mip_keepinmem;                 // PM_IPARAM_MIP_KEEPINMEM
  int nlp_convex;                    // PM_IPARAM_NLP_CONVEX
  double mip_lbigm;                  // PM_DPARAM_MIP_LBIGM
  double mip_delta;                  // PM_DPARAM_MIP_DELTA
  int mip_dual_solution;             // PM_IPARAM_MIP_DUAL_SOLUTION
  double mip_switchfac_sim_ipm_iter; // PM_DPARAM_MIP_SWITCHFAC_SIM_IPM_ITER
  double mip_switchfac_sim_ipm_time; // PM_DPARAM_MIP_SWITCHFAC_SIM_IPM_TIME
  int mip_anodes_switch_df;          // PM_IPARAM_MIP_ANODES_SWITCH_DF
  int mip_use_int_zero_tol;          // PM_IPARAM_MIP_USE_INT_ZERO_TOL
  int mip_preheu_level;              // PM_IPARAM_MIP_PREHEU_LEVEL
  int mip_preheu_pre_level;          // PM_IPARAM_MIP_PREHEU_PRE_LEVEL
  int mip_preheu_print_level;        // PM_IPARAM_MIP_PREHEU_PRINT_LEVEL
  int mip_preheu_tc_iterlim;         // PM_IPARAM_MIP_PREHEU_TC_ITERLIM
  int mip_preheu_dfe_vstlim;         // PM_IPARAM_MIP_PREHEU_DFE_VSTLIM
  int mip_preheu_var_seq;            // PM_IPARAM_MIP_PREHEU_VAR_SEQ
  int mip_num_threads;               // PM_IPARAM_MIP_NUM_THREADS
  int mip_concurrent_strategy;       // PM_IPARAM_MIP_CONCURRENT_STRATEGY
  double bnp_infbnd;                 // PM_DPARAM_BNP_INFBND
  int bnp_level;                     // PM_IPARAM_BNP_LEVEL
  int bnp_print_level;               // PM_IPARAM_BNP_PRINT_LEVEL
  double bnp_box_size;               // PM_DPARAM_BNP_BOX_SIZE
  double bnp_col_lmt;                // PM_DPARAM_BNP_COL_LMT
  double bnp_timlim;                 // PM_DPARAM_BNP_TIMLIM
  double bnp_itrlim_sim;             // PM_DPARAM_BNP_ITRLIM_SIM
  double bnp_itrlim_ipm;             // PM_DPARAM_BNP_ITRLIM_IPM
  double bnp_itrlim;                 // PM_DPARAM_BNP_ITRLIM
  int bnp_branch_limit;              // PM_IPARAM_BNP_BRANCH_LIMIT
  int bnp_num_threads;               // PM_IPARAM_BNP_NUM_THREADS
  double bnp_sub_itrlmt;             // PM_DPARAM_BNP_SUB_ITRLMT
  int bnp_find_blk;                  // PM_IPARAM_BNP_FIND_BLK
  int bnp_prelevel;                  // PM_IPARAM_BNP_PRELEVEL
  int bnp_block_index;               // block number + 1 on block models, 0 on the master
  int mip_para_sub;                  // PM_IPARAM_MIP_PARA_SUB
  int mip_para_itr_mode;             // PM_IPARAM_MIP_PARA_ITR_MODE
  double mip_para_rnd_itrlmt;        // PM_DPARAM_MIP_PARA_RND_ITRLMT
  double mip_para_init_node;         // PM_DPARAM_MIP_PARA_INIT_NODE
  int mip_para_fp;                   // PM_IPARAM_MIP_PARA_FP
  int mip_para_fp_mode;              // PM_IPARAM_MIP_PARA_FP_MODE
  int mip_perspective_reform;        // PM_IPARAM_MIP_PERSPECTIVE_REFORM
  int mip_xsolver;                   // PM_IPARAM_MIP_XSOLVER
  int mip_bnb_try_bnp;               // PM_IPARAM_MIP_BNB_TRY_BNP
  double node_effort_factor;         // chosen at the first load of a search when negative
  double heuristic_share;            // chosen at the first load of a search when negative
  int find_symmetry_level;           // PM_IPARAM_FIND_SYMMETRY_LEVEL
  int find_symmetry_print_level;     // PM_IPARAM_FIND_SYMMETRY_PRINT_LEVEL
  int mip_symmetry_mode;             // PM_IPARAM_MIP_SYMMETRY_MODE
  int mip_symmetry_nonz;             // PM_IPARAM_MIP_SYMMETRY_NONZ
  int mip_fixinit_itrlim;            // PM_IPARAM_MIP_FIXINIT_ITRLIM
  int mip_kbest_use_gop;             // PM_IPARAM_MIP_KBEST_USE_GOP
  int mip_alldiff_method;            // PM_IPARAM_MIP_ALLDIFF_METHOD
  int mip_sollim;                    // PM_IPARAM_MIP_SOLLIM
};

namespace pm {

// Allocates the MIP block with its initial values.
// 0, or PMERR_OUT_OF_MEMORY with NULL stored.
int PMinitBandBPam(BandBPam** block);

}  // namespace pm
