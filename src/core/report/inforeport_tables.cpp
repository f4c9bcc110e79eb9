// The built-in report tables of PMgetFormattedInfo and the parameter list
// of table 10.
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

#include "core/report/inforeport.h"

namespace pm {
namespace {

struct BuiltinRow {
  const char* key;
  const char* label;
  const char* format;
  const char* sql_format = " ? ";
};

// table 0
constexpr BuiltinRow k_lp_fmt[] = {
    {"PM_IINFO_NUM_CONS", "n_cons", "%8d,"},
    {"PM_IINFO_NUM_VARS", "n_vars", "%8d,"},
    {"PM_IINFO_NUM_NONZ", "nonz", "%8d,"},
    {"PM_DINFO_POBJ", "pobj", "%22.12g,"},
    {"PM_IINFO_SIM_ITER", "sim_iter", "%11d,"},
    {"PM_IINFO_BAR_ITER", "bar_iter", "%11d,"},
    {"PM_IINFO_NLP_ITER", "nlp_iter", "%11d,"},
    {"PM_IINFO_ELAPSED_TIME", "etime", "%11d,"},
    {"PM_IINFO_METHOD", "method", "%5d,"},
    {"PM_IINFO_MODEL_STATUS", "status", "%5d,"},
    {"PM_IINFO_ERR_OPTIM", "nerr", "%5d,"},
    {"PM_IINFO_ARCH_ID", "narch", "%5d,"},
    {"PM_IINFO_LPTOOL", "nLPtool", "%5d "},
};
// table 1
constexpr BuiltinRow k_nlp_fmt[] = {
    {"PM_IINFO_NUM_CONS", "n_cons", "%8d,"},
    {"PM_IINFO_NUM_VARS", "n_vars", "%8d,"},
    {"PM_IINFO_NUM_NONZ", "nonz", "%8d,"},
    {"PM_DINFO_POBJ", "pobj", "%22.12g,"},
    {"PM_DINFO_PINFEAS", "pinf", "%22.12g,"},
    {"PM_IINFO_SIM_ITER", "sim_iter", "%11d,"},
    {"PM_IINFO_BAR_ITER", "bar_iter", "%11d,"},
    {"PM_IINFO_NLP_ITER", "nlp_iter", "%11d,"},
    {"PM_IINFO_NLP_CALL_FUN", "ncalfun", "%11d,"},
    {"PM_IINFO_NLP_CALL_DEV", "ncaldev", "%11d,"},
    {"PM_IINFO_NLP_CALL_HES", "ncalhes", "%11d,"},
    {"PM_IINFO_ELAPSED_TIME", "etime", "%11d,"},
    {"PM_IINFO_METHOD", "method", "%5d,"},
    {"PM_IINFO_MODEL_STATUS", "status", "%5d,"},
    {"PM_IINFO_ERR_OPTIM", "nerr", "%5d,"},
    {"PM_IINFO_NLP_THREADS", "nTHREADS", "%5d,"},
    {"PM_SINFO_NLP_THREAD_LOAD", "sTHRLOAD", " %s,", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", "%5d "},
};
// table 2
constexpr BuiltinRow k_gop_fmt[] = {
    {"PM_IINFO_GOP_STATUS", "status", " %u,"},
    {"PM_IINFO_GOP_TOT_TIME", "goptime", " %u,"},
    {"PM_DINFO_GOP_FIRST_TIME", "firsttime", " %22.3f,"},
    {"PM_DINFO_GOP_BEST_TIME", "besttime", " %22.3f,"},
    {"PM_IINFO_ERR_OPTIM", "err", " %u,"},
    {"PM_IINFO_GOP_BBITER", "niter", " %u,"},
    {"PM_DINFO_GOP_OBJ", "gopobj", " %22.12g,"},
    {"PM_DINFO_GOP_BESTBOUND", "bestbnd", " %22.12g,"},
    {"PM_IINFO_NUM_NLP_VARS", "nl_vars", " %u,"},
    {"PM_IINFO_NUM_NLP_CONS", "nl_cons", " %u,"},
    {"PM_IINFO_NUM_INT", "int_vars", " %u,"},
    {"PM_IINFO_NUM_VARS", "n_vars", " %u,"},
    {"PM_IINFO_NUM_CONS", "n_cons", " %u,"},
    {"PM_IINFO_NUM_NONZ", "Annz", " %u,"},
    {"PM_IINFO_GOP_BOX", "nbox", " %u,"},
    {"PM_IINFO_GOP_MAXDEPTH", "maxdepth", " %u,"},
    {"PM_IINFO_GOP_ACTIVEBOXES", "act_box", " %u,"},
    {"PM_IINFO_GOP_NEWSOL", "it_newsol", " %u,"},
    {"PM_IINFO_GOP_SUBITER", "subiter", " %u,"},
    {"PM_IINFO_GOP_THREADS", "nTHREADS", " %d,"},
    {"PM_SINFO_GOP_THREAD_LOAD", "sTHRLOAD", " %s,", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", "%5d "},
};
// table 3
constexpr BuiltinRow k_mip_fmt[] = {
    {"PM_IINFO_NUM_VARS", "n_vars", " %u,"},
    {"PM_IINFO_NUM_CONS", "n_cons", " %u,"},
    {"PM_IINFO_NUM_NONZ", "nonz", " %u,"},
    {"PM_IINFO_NUM_INT", "int_vars", " %u,"},
    {"PM_IINFO_NUM_RDVARS", "n_vars_red", " %u,"},
    {"PM_IINFO_NUM_RDCONS", "n_cons_red", " %u,"},
    {"PM_IINFO_NUM_RDNONZ", "nonzeros_red", " %u,"},
    {"PM_IINFO_NUM_RDINT", "n_int_red", " %u,"},
    {"PM_IINFO_MIP_STATUS", "MIPstatus", " %u,"},
    {"PM_DINFO_MIP_BESTBOUND", "bestbound", " %22.12g,"},
    {"PM_DINFO_MIP_OBJ", "MIPobjval", " %22.12g,"},
    {"PM_IINFO_MIP_LPCOUNT", "LP_count", " %u,"},
    {"PM_IINFO_MIP_BRANCHCOUNT", "Branch_count", " %u,"},
    {"PM_IINFO_MIP_SIM_ITER", "sim_iter", " %u,"},
    {"PM_IINFO_MIP_BAR_ITER", "bar_iter", " %u,"},
    {"PM_IINFO_MIP_NLP_ITER", "nlp_iter", " %u,"},
    {"PM_IINFO_MIP_NUM_TOTAL_CUTS", "totcuts", " %u,"},
    {"PM_DINFO_MIP_TOT_TIME", "tottime", " %.2f,"},
    {"PM_DINFO_MIP_OPT_TIME", "opttime", " %.2f,"},
    {"PM_DINFO_MIP_HEU_TIME", "heutime", " %.2f,"},
    {"PM_DINFO_MIP_ROOT_PRE_TIME", "pretime", " %.2f,"},
    {"PM_DINFO_MIP_TIME_TO_BESTSOL", "time2best", " %.2f,"},
    {"PM_IINFO_ERR_OPTIM", "nerr", " %u,"},
    {"PM_IINFO_MIP_THREADS", "nTHREADS", " %d,"},
    {"PM_SINFO_MIP_THREAD_LOAD", "sTHRLOAD", " %s,", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", " %d "},
};
// table 4
constexpr BuiltinRow k_miprun_fmt[] = {
    {"PM_IINFO_MIP_STATUS", "MIPstatus", " %u,"},
    {"PM_DINFO_MIP_BESTBOUND", "bestbound", " %22.12g,"},
    {"PM_DINFO_MIP_OBJ", "MIPobjval", " %22.12g,"},
    {"PM_DINFO_MIP_PFEAS", "PFEAS", " %.2e,"},
    {"PM_DINFO_MIP_INTPFEAS", "INTFEAS", " %.2e,"},
    {"PM_IINFO_MIP_LPCOUNT", "LP_count", " %u,"},
    {"PM_IINFO_MIP_BRANCHCOUNT", "Branch_count", " %u,"},
    {"PM_IINFO_MIP_SIM_ITER", "sim_iter", " %u,"},
    {"PM_IINFO_MIP_BAR_ITER", "bar_iter", " %u,"},
    {"PM_IINFO_MIP_NLP_ITER", "nlp_iter", " %u,"},
    {"PM_IINFO_MIP_NUM_TOTAL_CUTS", "totcuts", " %u,"},
    {"PM_DINFO_MIP_TOT_TIME", "tottime", " %.2f,"},
    {"PM_DINFO_MIP_OPT_TIME", "opttime", " %.2f,"},
    {"PM_DINFO_MIP_HEU_TIME", "heutime", " %.2f,"},
    {"PM_IINFO_ERR_OPTIM", "nerr", " %u,"},
    {"PM_IINFO_MIP_THREADS", "nTHREADS", " %d,"},
    {"PM_SINFO_MIP_THREAD_LOAD", "sTHRLOAD", " %s,", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", " %d,"},
    {"PM_IINFO_MIP_STRATEGY_MASK", "strategy", " %d "},
};
// table 5
constexpr BuiltinRow k_db_lp_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %-16s ,", " '%s',"},
    {"PM_IPARAM_VER_MAJOR", "nMAJ", "%5d,"},
    {"PM_IPARAM_VER_MINOR", "nMIN", "%5d,"},
    {"PM_IPARAM_VER_BUILD", "nBLD", "%5d,"},
    {"PM_IPARAM_VER_REVISION", "nREV", "%5d,"},
    {"PM_IINFO_METHOD", "nMETH", "%5d,"},
    {"PM_DINFO_POBJ", "dBEST_OBJ", "%22.12g,"},
    {"PM_DINFO_PINFEAS", "dPFEAS", "%12g,"},
    {"PM_DINFO_DINFEAS", "dDFEAS", "%12g,"},
    {"PM_IINFO_ELAPSED_TIME", "fTIME_TOT", "%9d,"},
    {"PM_IINFO_SIM_ITER", "nSIM_ITER", "%9d,"},
    {"PM_IINFO_BAR_ITER", "nBAR_ITER", "%9d,"},
    {"PM_IINFO_MODEL_STATUS", "nSTAT", "%5d,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%5d,"},
    {"PM_IINFO_SIM_THREADS", "nTHREADSim", "%5d,"},
    {"PM_IINFO_BAR_THREADS", "nTHREADBar", "%5d,"},
    {"PM_IINFO_ARCH_ID", "narch", "%5d,"},
    {"PM_IINFO_LPTOOL", "nLPtool", "%5d "},
};
// table 6
constexpr BuiltinRow k_db_nlp_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %-16s ,", " '%s', "},
    {"PM_IPARAM_VER_MAJOR", "nMAJ", "%5d,"},
    {"PM_IPARAM_VER_MINOR", "nMIN", "%5d,"},
    {"PM_IPARAM_VER_BUILD", "nBLD", "%5d,"},
    {"PM_IPARAM_VER_REVISION", "nREV", "%5d,"},
    {"PM_IINFO_METHOD", "nMETH", "%5d,"},
    {"PM_DINFO_POBJ", "dBEST_OBJ", "%22.12g,"},
    {"PM_DINFO_PINFEAS", "dPFEAS", "%12g,"},
    {"PM_DINFO_DINFEAS", "dDFEAS", "%12g,"},
    {"PM_IINFO_ELAPSED_TIME", "fTOT_TIME", "%9d,"},
    {"PM_IINFO_SIM_ITER", "nSIM_ITER", "%9d,"},
    {"PM_IINFO_BAR_ITER", "nBAR_ITER", "%9d,"},
    {"PM_IINFO_NLP_ITER", "nNLP_ITER", "%9d,"},
    {"PM_IINFO_MODEL_STATUS", "nSTAT", "%5d,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%5d,"},
    {"PM_IINFO_NLP_THREADS", "nTHREADS", "%5d,"},
    {"PM_SINFO_NLP_THREAD_LOAD", "sTHRLOAD", "%s, ", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", "%5d "},
};
// table 7
constexpr BuiltinRow k_db_gop_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %-16s ,", " '%s', "},
    {"PM_IPARAM_VER_MAJOR", "nMAJ", "%5d,"},
    {"PM_IPARAM_VER_MINOR", "nMIN", "%5d,"},
    {"PM_IPARAM_VER_BUILD", "nBLD", "%5d,"},
    {"PM_IPARAM_VER_REVISION", "nREV", "%5d,"},
    {"PM_DINFO_GOP_OBJ", "dBEST_OBJ", "%22.12g,"},
    {"PM_DINFO_GOP_BESTBOUND", "dBEST_BND", "%22.12g,"},
    {"PM_IINFO_GOP_TOT_TIME", "fTIME_TOT", "%9u,"},
    {"PM_DINFO_GOP_FIRST_TIME", "fTIME_FIRST", "%9.3f,"},
    {"PM_IINFO_GOP_SIM_ITER", "nSIM_ITER", "%9d,"},
    {"PM_IINFO_GOP_BAR_ITER", "nBAR_ITER", "%9d,"},
    {"PM_IINFO_GOP_NLP_ITER", "nNLP_ITER", "%9d,"},
    {"PM_IINFO_GOP_LPCOUNT", "nLP_TOT", "%9d,"},
    {"PM_IINFO_GOP_NLPCOUNT", "nNLP_TOT", "%9d,"},
    {"PM_IINFO_GOP_MIPCOUNT", "nMIP_TOT", "%9d,"},
    {"PM_IINFO_GOP_MIPBRANCH", "nBRAN_TOT", "%9u,"},
    {"PM_IINFO_GOP_BOX", "nBOX_TOT", "%9u,"},
    {"PM_IINFO_GOP_ACTIVEBOXES", "nACT_BOX", "%9u,"},
    {"PM_IINFO_GOP_MAXDEPTH", "nDEP_MAX", "%9u,"},
    {"PM_IINFO_GOP_BBITER", "nBB_ITER", "%9u,"},
    {"PM_IINFO_GOP_SUBITER", "nSUB_ITER", "%9u,"},
    {"PM_IINFO_GOP_NEWSOL", "nNEW_SOL", "%9u,"},
    {"PM_IINFO_GOP_STATUS", "nSTAT", "%5u,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%5d,"},
    {"PM_IINFO_GOP_THREADS", "nTHREADS", "%5d,"},
    {"PM_SINFO_GOP_THREAD_LOAD", "sTHRLOAD", "%s, ", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", "%5d "},
};
// table 8
constexpr BuiltinRow k_db_milp_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %-16s ,", " '%s', "},
    {"PM_IPARAM_VER_MAJOR", "nMAJ", "%5d,"},
    {"PM_IPARAM_VER_MINOR", "nMIN", "%5d,"},
    {"PM_IPARAM_VER_BUILD", "nBLD", "%5d,"},
    {"PM_IPARAM_VER_REVISION", "nREV", "%5d,"},
    {"PM_DINFO_MIP_OBJ", "dBEST_OBJ", "%22.12g,"},
    {"PM_DINFO_MIP_BESTBOUND", "dBEST_BND", "%22.12g,"},
    {"PM_DINFO_MIP_PFEAS", "dPFEAS", "%12g,"},
    {"PM_DINFO_MIP_INTPFEAS", "dINT_PFEAS", "%12g,"},
    {"PM_DINFO_MIP_TOT_TIME", "fTIME_TOT", "%9g,"},
    {"PM_DINFO_MIP_HEU_TIME", "fTIME_HEU", "%9g,"},
    {"PM_DINFO_MIP_OPT_TIME", "fTIME_OPT", "%9g,"},
    {"PM_IINFO_MIP_SIM_ITER", "nSIM_ITER", "%9d,"},
    {"PM_IINFO_MIP_BAR_ITER", "nBAR_ITER", "%9d,"},
    {"PM_IINFO_MIP_LPCOUNT", "nLP_TOT", "%9u,"},
    {"PM_IINFO_MIP_BRANCHCOUNT", "nBRAN_TOT", "%9u,"},
    {"PM_IINFO_MIP_NUM_TOTAL_CUTS", "nCUTS_TOT", "%9u,"},
    {"PM_DINFO_MIP_TIME_TO_BESTSOL", "fTIME2BEST", " %.2f,"},
    {"PM_IINFO_MIP_STATUS", "nSTAT", "%5d,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%5d,"},
    {"PM_IINFO_MIP_THREADS", "nTHREADS", "%5d,"},
    {"PM_SINFO_MIP_THREAD_LOAD", "sTHRLOAD", "%s, ", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", "%5d "},
};
// table 9
constexpr BuiltinRow k_db_minlp_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %-16s ,", " '%s', "},
    {"PM_IPARAM_VER_MAJOR", "nMAJ", "%5d,"},
    {"PM_IPARAM_VER_MINOR", "nMIN", "%5d,"},
    {"PM_IPARAM_VER_BUILD", "nBLD", "%5d,"},
    {"PM_IPARAM_VER_REVISION", "nREV", "%5d,"},
    {"PM_IINFO_MIP_STATUS", "nSTAT", "%5d,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%5d,"},
    {"PM_DINFO_MIP_OBJ", "dBEST_OBJ", "%22.12g,"},
    {"PM_DINFO_MIP_BESTBOUND", "dBEST_BND", "%22.12g,"},
    {"PM_DINFO_MIP_PFEAS", "dPFEAS", "%12g,"},
    {"PM_DINFO_MIP_INTPFEAS", "dINT_PFEAS", "%12g,"},
    {"PM_DINFO_MIP_TOT_TIME", "fTIME_TOT", "%9g,"},
    {"PM_DINFO_MIP_HEU_TIME", "fTIME_HEU", "%9g,"},
    {"PM_DINFO_MIP_OPT_TIME", "fTIME_OPT", "%9g,"},
    {"PM_IINFO_MIP_SIM_ITER", "nSIM_ITER", "%9d,"},
    {"PM_IINFO_MIP_BAR_ITER", "nBAR_ITER", "%9d,"},
    {"PM_IINFO_MIP_NLP_ITER", "nNLP_ITER", "%9d,"},
    {"PM_IINFO_MIP_LPCOUNT", "nNLP_TOT", "%9u,"},
    {"PM_IINFO_MIP_BRANCHCOUNT", "nBRAN_TOT", "%9u,"},
    {"PM_IINFO_MIP_NUM_TOTAL_CUTS", "nCUTS_TOT", "%9u,"},
    {"PM_DINFO_MIP_TIME_TO_BESTSOL", "fTIME2BEST", " %.2f,"},
    {"PM_IINFO_MIP_THREADS", "nTHREADS", "%5d,"},
    {"PM_SINFO_MIP_THREAD_LOAD", "sTHRLOAD", "%s, ", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", "%5d "},
};
// tables 11 and 12
constexpr BuiltinRow k_model_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %s ,", " '%s', "},
    {"PM_SINFO_MODEL_SOURCE", "sSOURCE", " %s ,", " '%s', "},
    {"PM_IINFO_OBJSENSE", "nOBJDIR", "%d,"},
    {"PM_IINFO_NUM_CONS", "nCONS", "%d,"},
    {"PM_IINFO_NUM_CONS_N", "nCONS_N", "%d,"},
    {"PM_IINFO_NUM_CONS_L", "nCONS_L", "%d,"},
    {"PM_IINFO_NUM_CONS_G", "nCONS_G", "%d,"},
    {"PM_IINFO_NUM_CONS_E", "nCONS_E", "%d,"},
    {"PM_IINFO_NUM_CONS_R", "nCONS_R", "%d,"},
    {"PM_IINFO_NUM_NLP_CONS", "nCONS_NL", "%d,"},
    {"PM_IINFO_NUM_VARS", "nVARS", "%d,"},
    {"PM_IINFO_NUM_VARS_LB", "nVARS_L", "%d,"},
    {"PM_IINFO_NUM_VARS_UB", "nVARS_U", "%d,"},
    {"PM_IINFO_NUM_VARS_LUB", "nVARS_LU", "%d,"},
    {"PM_IINFO_NUM_VARS_FR", "nVARS_FR", "%d,"},
    {"PM_IINFO_NUM_VARS_FX", "nVARS_FX", "%d,"},
    {"PM_IINFO_NUM_INT", "nVARS_GI", "%d,"},
    {"PM_IINFO_NUM_BIN", "nVARS_BI", "%d,"},
    {"PM_IINFO_NUM_VARS_CARD", "nVARS_CR", "%d,"},
    {"PM_IINFO_NUM_VARS_SOS1", "nVARS_S1", "%d,"},
    {"PM_IINFO_NUM_VARS_SOS2", "nVARS_S2", "%d,"},
    {"PM_IINFO_NUM_VARS_SOS3", "nVARS_S3", "%d,"},
    {"PM_IINFO_NUM_VARS_SCONT", "nVARS_SC", "%d,"},
    {"PM_IINFO_NUM_NLP_VARS", "nVARS_NL", "%d,"},
    {"PM_IINFO_NUM_CONES", "nCONES", "%d,"},
    {"PM_IINFO_NUM_NONZ", "nNNZ_LP", "%d,"},
    {"PM_IINFO_NUM_NLP_NONZ", "nNNZ_NL", "%d,"},
    {"PM_IINFO_NUM_NLPOBJ_NONZ", "nNNZ_NLO", "%d,"},
    {"PM_IINFO_NUM_QC_NONZ", "nNNZ_QC", "%d,"},
    {"PM_IINFO_NUM_CONE_NONZ", "nNNZ_CONE", "%d,"},
    {"PM_IINFO_STOC_NUM_STAGES", "nSTAGES", "%d,"},
    {"PM_IINFO_NUM_SPARS", "nSPARS", "%d,"},
    {"PM_DINFO_STOC_NUM_SCENARIOS", "nSCENS", "%g,"},
    {"PM_DINFO_STOC_NUM_ROWS_DETEQI", "nCONSDEQ", "%g,"},
    {"PM_DINFO_STOC_NUM_COLS_DETEQI", "nVARSDEQ", "%g,"},
    {"PM_IINFO_NUM_NLP_COUNT", "nNOPS_NLP", "%d "},
};
// table 13
constexpr BuiltinRow k_db_iis_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %s ,", " '%s', "},
    {"PM_IPARAM_VER_MAJOR", "nMAJ", "%d,"},
    {"PM_IPARAM_VER_MINOR", "nMIN", "%d,"},
    {"PM_IPARAM_VER_BUILD", "nBLD", "%d,"},
    {"PM_IPARAM_VER_REVISION", "nREV", "%d,"},
    {"PM_IPARAM_IIS_INFEAS_NORM", "nNORM", "%d,"},
    {"PM_IPARAM_IIS_METHOD", "nMETH", "%d,"},
    {"PM_IINFO_IIS_TOT_TIME", "fTIME_TOT", "%d,"},
    {"PM_IINFO_NUM_SUF_ROWS", "nROWS_SUF", "%d,"},
    {"PM_IINFO_NUM_IIS_ROWS", "nROWS_IIS", "%d,"},
    {"PM_IINFO_NUM_SUF_BNDS", "nBNDS_SUF", "%d,"},
    {"PM_IINFO_NUM_IIS_BNDS", "nBNDS_IIS", "%d,"},
    {"PM_IINFO_IIS_SIM_ITER", "nSIM_ITER", "%d,"},
    {"PM_IINFO_IIS_BAR_ITER", "nBAR_ITER", "%d,"},
    {"PM_IINFO_IIS_NLP_ITER", "nNLP_ITER", "%d,"},
    {"PM_IINFO_IIS_LPCOUNT", "nLP_TOT", "%d,"},
    {"PM_IINFO_IIS_MIPCOUNT", "nMIP_TOT", "%d,"},
    {"PM_IINFO_IIS_NLPCOUNT", "nNLP_TOT", "%d,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%d,"},
    {"PM_IINFO_IIS_THREADS", "nTHREADS", "%d,"},
    {"PM_IINFO_ARCH_ID", "narch", "%d "},
    {"PM_IINFO_NUM_SUF_INTS", "nINTS_SUF", "%d,"},
    {"PM_IINFO_NUM_IIS_INTS", "nINTS_IIS", "%d,"},
};
// table 14
constexpr BuiltinRow k_db_ius_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %s ,", " '%s', "},
    {"PM_IPARAM_VER_MAJOR", "nMAJ", "%d,"},
    {"PM_IPARAM_VER_MINOR", "nMIN", "%d,"},
    {"PM_IPARAM_VER_BUILD", "nBLD", "%d,"},
    {"PM_IPARAM_VER_REVISION", "nREV", "%d,"},
    {"PM_IINFO_IUS_TOT_TIME", "fTIME_TOT", "%d,"},
    {"PM_IINFO_NUM_SUF_COLS", "nCOLS_SUF", "%d,"},
    {"PM_IINFO_NUM_IUS_COLS", "nCOLS_IUS", "%d,"},
    {"PM_IINFO_IUS_SIM_ITER", "nSIM_ITER", "%d,"},
    {"PM_IINFO_IUS_BAR_ITER", "nBAR_ITER", "%d,"},
    {"PM_IINFO_IUS_NLP_ITER", "nNLP_ITER", "%d,"},
    {"PM_IINFO_IUS_LPCOUNT", "nLP_TOT", "%d,"},
    {"PM_IINFO_IUS_MIPCOUNT", "nMIP_TOT", "%d,"},
    {"PM_IINFO_IUS_NLPCOUNT", "nNLP_TOT", "%d,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%d,"},
    {"PM_IINFO_IUS_THREADS", "nTHREADS", "%d,"},
    {"PM_IINFO_ARCH_ID", "narch", "%d "},
};
// table 15
constexpr BuiltinRow k_sp_fmt[] = {
    {"PM_SINFO_STOC_FILENAME", "sNAME", " %-18s ,", " '%s', "},
    {"PM_IPARAM_STOC_METHOD", "nMETHOD", "%8d,"},
    {"PM_DINFO_STOC_EVOBJ", "dEVOBJ", "%22g,"},
    {"PM_DINFO_STOC_EVPI", "dEVPI", "%13g,"},
    {"PM_DINFO_STOC_EVMU", "dEVMU", "%13g,"},
    {"PM_DINFO_STOC_PINFEAS", "dPFEAS", "%13g,"},
    {"PM_DINFO_STOC_DINFEAS", "dDFEAS", "%13g,"},
    {"PM_IINFO_STOC_SIM_ITER", "nSIM_ITER", "%9d,"},
    {"PM_IINFO_STOC_BAR_ITER", "nBAR_ITER", "%9d,"},
    {"PM_IINFO_STOC_NLP_ITER", "nNLP_ITER", "%9d,"},
    {"PM_IINFO_STOC_NUM_NBF_CUTS", "nNBF_CUTS", "%9d,"},
    {"PM_IINFO_STOC_NUM_NBO_CUTS", "nNBO_CUTS", "%9d,"},
    {"PM_DINFO_STOC_TOTAL_TIME", "fTIME_TOT", "%9.2f,"},
    {"PM_IINFO_STOC_STATUS", "nSTAT", "%5d,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%6d,"},
    {"PM_IINFO_STOC_NUM_SCENARIOS", "nSCENS", "%6d,"},
    {"PM_IINFO_STOC_NUM_BUCKETS", "nBUCKETS", "%8d,"},
    {"PM_IINFO_STOC_THREADS", "nTHREADS", "%8d,"},
    {"PM_SINFO_STOC_THREAD_LOAD", "sTHRLOAD", " %s, ", " '%s' "},
    {"PM_IINFO_ARCH_ID", "narch", "%5d "},
};
// table 16
constexpr BuiltinRow k_db_cur_fmt[] = {
    {"PM_SINFO_MODEL_FILENAME", "sNAME", " %-16s ,", " '%s', "},
    {"PM_IPARAM_VER_MAJOR", "nMAJ", "%5d,"},
    {"PM_IPARAM_VER_MINOR", "nMIN", "%5d,"},
    {"PM_IPARAM_VER_REVISION", "nREV", "%5d,"},
    {"PM_IPARAM_SOLVER_METHOD", "nSOLVER", "%7d,"},
    {"PM_DINFO_CUR_OBJ", "dBEST_OBJ", "%22.12g,"},
    {"PM_DINFO_CUR_BEST_BOUND", "dBEST_BND", "%22.12g,"},
    {"PM_DINFO_SUB_PINF", "dPFEAS", "%12g,"},
    {"PM_DINFO_CUR_TIME", "fTIME_TOT", "%9g,"},
    {"PM_DINFO_CUR_ITER", "fITER_TOT", "%9g,"},
    {"PM_IINFO_CUR_LP_COUNT", "nLP_TOT", "%9d,"},
    {"PM_IINFO_CUR_NLP_COUNT", "nNLP_TOT", "%9d,"},
    {"PM_IINFO_CUR_MIP_COUNT", "nMIP_TOT", "%9d,"},
    {"PM_IINFO_CUR_BRANCH_COUNT", "nBRAN_TOT", "%9d,"},
    {"PM_IINFO_CUR_ACTIVE_COUNT", "nACTV_TOT", "%9d,"},
    {"PM_IINFO_CUR_CUT_COUNT", "nCUT_TOT", "%9d,"},
    {"PM_IINFO_CUR_STATUS", "nSTAT", "%5d,"},
    {"PM_IINFO_ERR_OPTIM", "nERR", "%5d,"},
    {"PM_IINFO_ARCH_ID", "narch", "%5d "},
};

struct BuiltinTable {
  const BuiltinRow* rows;
  std::size_t count;
};

template <std::size_t N>
constexpr BuiltinTable table_of(const BuiltinRow (&rows)[N]) {
  return {rows, N};
}

// Indexed by table number; table 10 is the parameter list.
constexpr BuiltinTable kTables[] = {
    table_of(k_lp_fmt),      table_of(k_nlp_fmt),    table_of(k_gop_fmt),    table_of(k_mip_fmt),
    table_of(k_miprun_fmt),  table_of(k_db_lp_fmt),  table_of(k_db_nlp_fmt), table_of(k_db_gop_fmt),
    table_of(k_db_milp_fmt), table_of(k_db_minlp_fmt), {nullptr, 0},         table_of(k_model_fmt),
    table_of(k_model_fmt),   table_of(k_db_iis_fmt), table_of(k_db_ius_fmt), table_of(k_sp_fmt),
    table_of(k_db_cur_fmt),
};
constexpr int kTableCount = static_cast<int>(std::size(kTables));

void copy_field(char* field, std::size_t size, const char* text) {
  std::strncpy(field, text, size - 1);
  field[size - 1] = '\0';
}

std::vector<InfoFmtRow> build_rows(const BuiltinTable& t) {
  std::vector<InfoFmtRow> rows(t.count + 1);
  std::memset(rows.data(), 0, rows.size() * sizeof(InfoFmtRow));
  for (std::size_t i = 0; i < t.count; ++i) {
    InfoFmtRow& r = rows[i];
    copy_field(r.key, sizeof r.key, t.rows[i].key);
    copy_field(r.label, sizeof r.label, t.rows[i].label);
    copy_field(r.format, sizeof r.format, t.rows[i].format);
    copy_field(r.sql_format, sizeof r.sql_format, t.rows[i].sql_format);
  }
  return rows;
}

}  // namespace

const InfoFmtRow* info_builtin_table(int table) {
  static std::once_flag once;
  static std::vector<InfoFmtRow> built[kTableCount];
  std::call_once(once, [] {
    for (int i = 0; i < kTableCount; ++i)
      if (kTables[i].rows) built[i] = build_rows(kTables[i]);
  });
  if (table < 0 || table >= kTableCount || !kTables[table].rows) return nullptr;
  return built[table].data();
}

const std::vector<int>& info_param_list() {
  static const std::vector<int> ids = {
    PM_IPARAM_DECOMPOSITION_TYPE,
    PM_IPARAM_LP_SCALE,
    PM_IPARAM_SPLEX_PPRICING,
    PM_IPARAM_SPLEX_REFACFRQ,
    PM_IPARAM_BARRIER_SOLVER,
    PM_IPARAM_PROB_TO_SOLVE,
    PM_IPARAM_SPLEX_DPRICING,
    PM_IPARAM_SPLEX_DUAL_PHASE,
    PM_IPARAM_LP_PRELEVEL,
    PM_IPARAM_SOLVER_PRE_ELIM_FILL,
    PM_IPARAM_MIP_PRE_ELIM_FILL,
    PM_IPARAM_SOLVER_IUSOL,
    PM_DPARAM_SOLVER_CUTOFFVAL,
    PM_DPARAM_SOLVER_FEASTOL,
    PM_IPARAM_SOLVER_RESTART,
    PM_IPARAM_SOLVER_IPMSOL,
    PM_DPARAM_SOLVER_OPTTOL,
    PM_IPARAM_SOLVER_USECUTOFFVAL,
    PM_IPARAM_NLP_SOLVE_AS_LP,
    PM_IPARAM_NLP_SOLVER,
    PM_IPARAM_NLP_SUBSOLVER,
    PM_DPARAM_NLP_PSTEP_FINITEDIFF,
    PM_IPARAM_NLP_DERIV_DIFFTYPE,
    PM_DPARAM_NLP_FEASTOL,
    PM_DPARAM_NLP_REDGTOL,
    PM_DPARAM_NLP_INF,
    PM_IPARAM_NLP_USE_CRASH,
    PM_IPARAM_NLP_USE_STEEPEDGE,
    PM_IPARAM_NLP_USE_SLP,
    PM_IPARAM_NLP_USE_SELCONEVAL,
    PM_IPARAM_NLP_LINEARZ,
    PM_IPARAM_NLP_STARTPOINT,
    PM_IPARAM_NLP_CONVEXRELAX,
    PM_IPARAM_NLP_CR_ALG_REFORM,
    PM_IPARAM_NLP_QUADCHK,
    PM_IPARAM_NLP_AUTODERIV,
    PM_IPARAM_NLP_AUTOHESS,
    PM_IPARAM_NLP_MAXLOCALSEARCH,
    PM_IPARAM_NLP_CONOPT_VER,
    PM_IPARAM_NLP_USE_PEMLO_CRASH,
    PM_IPARAM_MIP_PRELEVEL,
    PM_IPARAM_MIP_NODESELRULE,
    PM_DPARAM_MIP_BIGM_FOR_INTTOL,
    PM_DPARAM_MIP_INTTOL,
    PM_DPARAM_MIP_RELINTTOL,
    PM_DPARAM_MIP_RELOPTTOL,
    PM_DPARAM_MIP_PEROPTTOL,
    PM_IPARAM_MIP_MAXCUTPASS_TOP,
    PM_IPARAM_MIP_MAXCUTPASS_TREE,
    PM_DPARAM_MIP_ADDCUTPER,
    PM_DPARAM_MIP_ADDCUTPER_TREE,
    PM_IPARAM_MIP_MAXNONIMP_CUTPASS,
    PM_IPARAM_MIP_CUTLEVEL_TOP,
    PM_IPARAM_MIP_CUTLEVEL_TREE,
    PM_IPARAM_MIP_CUTDEPTH,
    PM_IPARAM_MIP_CUTFREQ,
    PM_IPARAM_MIP_HEULEVEL,
    PM_IPARAM_MIP_STRONGBRANCHLEVEL,
    PM_IPARAM_MIP_STRONGBRANCHDONUM,
    PM_IPARAM_MIP_MAKECUT_INACTIVE_COUNT,
    PM_IPARAM_MIP_TREEREORDERLEVEL,
    PM_IPARAM_MIP_BRANCHDIR,
    PM_IPARAM_MIP_TOPOPT,
    PM_IPARAM_MIP_REOPT,
    PM_IPARAM_MIP_SOLVERTYPE,
    PM_IPARAM_MIP_BRANCHRULE,
    PM_DPARAM_MIP_REDCOSTFIX_CUTOFF,
    PM_DPARAM_MIP_ADDCUTOBJTOL,
    PM_IPARAM_MIP_BRANCH_PRIO,
    PM_IPARAM_MIP_SCALING_BOUND,
    PM_DPARAM_MIP_PSEUDOCOST_WEIGT,
    PM_DPARAM_MIP_LBIGM,
    PM_DPARAM_MIP_DELTA,
    PM_IPARAM_MIP_DUAL_SOLUTION,
    PM_IPARAM_MIP_AGGCUTLIM_TOP,
    PM_IPARAM_MIP_AGGCUTLIM_TREE,
    PM_DPARAM_MIP_SWITCHFAC_SIM_IPM_ITER,
    PM_DPARAM_MIP_SWITCHFAC_SIM_IPM_TIME,
    PM_IPARAM_MIP_ANODES_SWITCH_DF,
    PM_IPARAM_MIP_USE_INT_ZERO_TOL,
    PM_DPARAM_MIP_ABSOPTTOL,
    PM_DPARAM_MIP_MINABSOBJSTEP,
    PM_IPARAM_MIP_PSEUDOCOST_RULE,
    PM_IPARAM_MIP_ENUM_HEUMODE,
    PM_IPARAM_MIP_PRELEVEL_TREE,
    PM_IPARAM_MIP_USE_CUTS_HEU,
    PM_DPARAM_MIP_REDCOSTFIX_CUTOFF_TREE,
    PM_DPARAM_GOP_RELOPTTOL,
    PM_DPARAM_GOP_ABSOPTTOL,
    PM_DPARAM_GOP_PEROPTTOL,
    PM_DPARAM_GOP_FLTTOL,
    PM_DPARAM_GOP_BOXTOL,
    PM_DPARAM_GOP_WIDTOL,
    PM_DPARAM_GOP_DELTATOL,
    PM_DPARAM_GOP_BNDLIM,
    PM_DPARAM_GOP_OBJ_THRESHOLD,
    PM_IPARAM_GOP_OPTCHKMD,
    PM_IPARAM_GOP_BRANCHMD,
    PM_IPARAM_GOP_MAXWIDMD,
    PM_IPARAM_GOP_PRELEVEL,
    PM_IPARAM_GOP_POSTLEVEL,
    PM_IPARAM_GOP_BBSRCHMD,
    PM_IPARAM_GOP_DECOMPPTMD,
    PM_IPARAM_GOP_ALGREFORMMD,
    PM_IPARAM_GOP_RELBRNDMD,
    PM_IPARAM_GOP_BNDLIM_MODE,
    PM_IPARAM_GOP_CORELEVEL,
    PM_IPARAM_GOP_OPT_MODE,
    PM_IPARAM_GOP_HEU_MODE,
    PM_IPARAM_GOP_SUBOUT_MODE,
    PM_IPARAM_GOP_USE_NLPSOLVE,
    PM_IPARAM_GOP_LSOLBRANLIM,
    PM_IPARAM_GOP_LPSOPT,
    PM_IPARAM_GOP_QUADMD,
    PM_IPARAM_GOP_QUAD_METHOD,
    PM_IPARAM_GOP_MULTILINEAR,
    PM_IPARAM_IIS_ANALYZE_LEVEL,
    PM_IPARAM_IUS_ANALYZE_LEVEL,
    PM_IPARAM_IIS_TOPOPT,
    PM_IPARAM_IIS_REOPT,
    PM_IPARAM_IIS_USE_SFILTER,
    PM_IPARAM_IIS_USE_EFILTER,
    PM_IPARAM_IIS_USE_GOP,
    PM_IPARAM_IIS_GETMODE,
    PM_IPARAM_IIS_INFEAS_NORM,
    PM_IPARAM_IIS_METHOD,
    PM_DPARAM_LP_AIJ_ZEROTOL,
    PM_DPARAM_LP_PIV_ZEROTOL,
  };
  return ids;
}

}  // namespace pm
