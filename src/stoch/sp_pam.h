// `SPPam`: the stochastic-programming parameter block (ids 6600 to 6649),
// held by the environment, by every model and by every SPData.
#pragma once

constexpr int PM_SP_NAME_FMT_SIZE = 255;

struct SPPam {
  int unnamed1;
  int stoc_topopt;            // PM_IPARAM_STOC_TOPOPT
  int stoc_reopt;             // PM_IPARAM_STOC_REOPT
  int stoc_method;            // PM_IPARAM_STOC_METHOD
  int stoc_deqopt;            // PM_IPARAM_STOC_DEQOPT
  int stoc_deteq_type;        // PM_IPARAM_STOC_DETEQ_TYPE
  int stoc_print_level;       // PM_IPARAM_STOC_PRINT_LEVEL
  int corePrintLP;            // copied from the model's LP print level at each run
  int corePrintMIP;           // copied from the model's MIP print level at each run
  int stoc_iter_lim;          // PM_IPARAM_STOC_ITER_LIM
  int stoc_bucket_size;       // PM_IPARAM_STOC_BUCKET_SIZE
  int stoc_max_numscens;      // PM_IPARAM_STOC_MAX_NUMSCENS
  int unnamed13;
  int stoc_share_begstage;    // PM_IPARAM_STOC_SHARE_BEGSTAGE
  int stoc_nodelp_prelevel;   // PM_IPARAM_STOC_NODELP_PRELEVEL
  int stoc_nsample_stage;     // PM_IPARAM_STOC_NSAMPLE_STAGE
  int stoc_nsample_spar;      // PM_IPARAM_STOC_NSAMPLE_SPAR
  int stoc_rg_seed;           // PM_IPARAM_STOC_RG_SEED
  int stoc_calc_evpi;         // PM_IPARAM_STOC_CALC_EVPI
  int stoc_debug_mask;        // PM_IPARAM_STOC_DEBUG_MASK
  int stoc_samp_cont_only;    // PM_IPARAM_STOC_SAMP_CONT_ONLY
  int stoc_varcontrol_method; // PM_IPARAM_STOC_VARCONTROL_METHOD
  int stoc_correlation_type;  // PM_IPARAM_STOC_CORRELATION_TYPE
  int stoc_wsbas;             // PM_IPARAM_STOC_WSBAS
  int stoc_ald_inner_iter_lim;  // PM_IPARAM_STOC_ALD_INNER_ITER_LIM
  int stoc_ald_outer_iter_lim;  // PM_IPARAM_STOC_ALD_OUTER_ITER_LIM
  int core_order_by_stage;    // PM_IPARAM_CORE_ORDER_BY_STAGE
  int stoc_namedata_level;    // PM_IPARAM_STOC_NAMEDATA_LEVEL
  int stoc_map_mpi2lp;        // PM_IPARAM_STOC_MAP_MPI2LP
  int unnamed30;
  int stoc_autoaggr;          // PM_IPARAM_STOC_AUTOAGGR
  int stoc_benchmark_scen;    // PM_IPARAM_STOC_BENCHMARK_SCEN
  int stoc_add_mpi;           // PM_IPARAM_STOC_ADD_MPI
  int stoc_elim_fxvar;        // PM_IPARAM_STOC_ELIM_FXVAR
  int stoc_sbd_numcandid;     // PM_IPARAM_STOC_SBD_NUMCANDID
  int stoc_sbd_objcutflag;    // PM_IPARAM_STOC_SBD_OBJCUTFLAG
  int stoc_sbd_maxcuts;       // PM_IPARAM_STOC_SBD_MAXCUTS
  int stoc_ds_subform;        // PM_IPARAM_STOC_DS_SUBFORM
  int stoc_num_threads;       // PM_IPARAM_STOC_NUM_THREADS
  int stoc_deteq_nblocks;     // PM_IPARAM_STOC_DETEQ_NBLOCKS
  int unnamed41;
  int integerSlaves;          // node and slave models with integers solved as MIPs
  double stoc_relopttol;      // PM_DPARAM_STOC_RELOPTTOL
  double stoc_absopttol;      // PM_DPARAM_STOC_ABSOPTTOL
  double stoc_time_lim;       // PM_DPARAM_STOC_TIME_LIM
  double feastol;             // copy of the model's PM_DPARAM_SOLVER_FEASTOL
  double stoc_rel_psteptol;   // PM_DPARAM_STOC_REL_PSTEPTOL
  double stoc_rel_dsteptol;   // PM_DPARAM_STOC_REL_DSTEPTOL
  double stoc_infbnd;         // PM_DPARAM_STOC_INFBND
  double stoc_bigm;           // PM_DPARAM_STOC_BIGM
  double stoc_ald_dual_steplen;    // PM_DPARAM_STOC_ALD_DUAL_STEPLEN
  double stoc_ald_primal_steplen;  // PM_DPARAM_STOC_ALD_PRIMAL_STEPLEN
  double stoc_ald_primal_feastol;  // PM_DPARAM_STOC_ALD_PRIMAL_FEASTOL
  double stoc_ald_dual_feastol;    // PM_DPARAM_STOC_ALD_DUAL_FEASTOL
  double stoc_sbd_objcutval;       // PM_DPARAM_STOC_SBD_OBJCUTVAL
  char fmt_node_name[PM_SP_NAME_FMT_SIZE];      // PM_SPARAM_STOC_FMT_NODE_NAME
  char fmt_scenario_name[PM_SP_NAME_FMT_SIZE];  // PM_SPARAM_STOC_FMT_SCENARIO_NAME
};

namespace pm {

// Allocates the block with its defaults. 0, or PMERR_OUT_OF_MEMORY with NULL.
int PMinitSPPam(SPPam** block);

// Sets one parameter by id (an int, a double or a NUL-terminated text by the
// id's kind): 0; 2010 for a NULL block or value; 2024 for an unknown id or a
// value outside the accepted set (nothing changes then).
int PMI_setStocParameter(SPPam* block, int id, const void* value);
// Reads one parameter by id: 0; 2009 for a NULL block or an unknown id.
// Texts are copied with their terminator (at most 255 bytes).
int PMI_getStocParameter(const SPPam* block, int id, void* value);

int int_sp_par_ok(int id);
int dou_sp_par_ok(int id);
int string_sp_par_ok(int id);

// Processor seconds used so far.
double sp_get_cputime();

}  // namespace pm
