// Parameter look-ups by id, name and keyword, the rename list of old
// parameter names, and the AsciiDoc table of all parameters.
#include <strings.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "core/api_guard.h"
#include "core/env.h"
#include "core/param/param_catalogue.h"
#include "core/param/param_table.h"
#include "core/param/paramfile.h"

namespace pm {
namespace {

// Old names that PMgetParamMacroID accepts in place of the current name.
struct Rename {
  const char* old_name;
  const char* new_name;
};

constexpr Rename kRenames[] = {
    {"PM_IPARAM_NLP_MSW_MAXREF", "PM_IPARAM_NLP_MSW_POPSIZE"},
    {"PM_IPARAM_STOC_DEBUG_LEVEL", "PM_IPARAM_STOC_DEBUG_MASK"},
    {"PM_SPRINT_OUTPUT_FILE_DEFAULT", "PM_SPRINT_OUTPUT_FILE_FREE"},
    {"PM_IPARAM_SPLEX_SCALE", "PM_IPARAM_LP_SCALE"},
    {"PM_IPARAM_SPLEX_ITRLMT", "PM_IPARAM_LP_ITRLMT"},
    {"PM_IPARAM_MIP_USE_ENUM_HEU", "PM_IPARAM_MIP_ENUM_HEUMODE"},
    {"PM_IPARAM_SOLVER_USE_CONCURRENT_OPT", "PM_IPARAM_SOLVER_CONCURRENT_OPTMODE"},
    {"PM_IPARAM_GOP_USEBNDLIM", "PM_IPARAM_GOP_BNDLIM_MODE"},
    {"PMLOC_BANDB", "PMLOC_MIP"},
    {"PM_IPARAM_ITRLMT", "PM_IPARAM_SPLEX_ITRLMT"},
    {"PM_IPARAM_PRICING", "PM_IPARAM_SPLEX_PPRICING"},
    {"PM_IPARAM_SCALE", "PM_IPARAM_SPLEX_SCALE"},
    {"PM_IPARAM_TIMLMT", "PM_IPARAM_SOLVER_TIMLMT"},
    {"PM_DPARAM_CUTOFFVAL", "PM_DPARAM_SOLVER_CUTOFFVAL"},
    {"PM_IPARAM_RESTART", "PM_IPARAM_SOLVER_RESTART"},
    {"PM_DPARAM_FEASTOL", "PM_DPARAM_SOLVER_FEASTOL"},
    {"PM_IPARAM_IUSOL", "PM_IPARAM_SOLVER_IUSOL"},
    {"PM_IPARAM_MIPTIMLIM", "PM_IPARAM_MIP_TIMLIM"},
    {"PM_IPARAM_MIPAOPTTIMLIM", "PM_IPARAM_MIP_AOPTTIMLIM"},
    {"PM_IPARAM_MIPPRELEVEL", "PM_IPARAM_MIP_PRELEVEL"},
    {"PM_IPARAM_MIPNODESELRULE", "PM_IPARAM_MIP_NODESELRULE"},
    {"PM_DPARAM_MIPINTTOL", "PM_DPARAM_MIP_INTTOL"},
    {"PM_DPARAM_MIPRELINTTOL", "PM_DPARAM_MIP_RELINTTOL"},
    {"PM_DPARAM_MIP_OPTTOL", "PM_DPARAM_MIP_RELOPTTOL"},
    {"PM_DPARAM_MIPOPTTOL", "PM_DPARAM_MIP_OPTTOL"},
    {"PM_DPARAM_MIPPEROPTTOL", "PM_DPARAM_MIP_PEROPTTOL"},
    {"PM_IPARAM_MIPMAXCUTPASS", "PM_IPARAM_MIP_MAXCUTPASS_TOP"},
    {"PM_DPARAM_MIPADDCUTPER", "PM_DPARAM_MIP_ADDCUTPER"},
    {"PM_IPARAM_MIPCUTLEVEL", "PM_IPARAM_MIP_CUTLEVEL_TOP"},
    {"PM_IPARAM_MIPHEULEVEL", "PM_IPARAM_MIP_HEULEVEL"},
    {"PM_IPARAM_MIPPRINTLEVEL", "PM_IPARAM_MIP_PRINTLEVEL"},
    {"PM_IPARAM_MIPPREPRINTLEVEL", "PM_IPARAM_MIP_PREPRINTLEVEL"},
    {"PM_DPARAM_MIPCUTOFFOBJ", "PM_DPARAM_MIP_CUTOFFOBJ"},
    {"PM_IPARAM_MIPSTRONGBRANCHLEVEL", "PM_IPARAM_MIP_STRONGBRANCHLEVEL"},
    {"PM_IPARAM_MIPBRANCHDIR", "PM_IPARAM_MIP_BRANCHDIR"},
    {"PM_IPARAM_MIPTOPOPT", "PM_IPARAM_MIP_TOPOPT"},
    {"PM_IPARAM_MIPREOPT", "PM_IPARAM_MIP_REOPT"},
    {"PM_IPARAM_MIPSOLVERTYPE", "PM_IPARAM_MIP_SOLVERTYPE"},
    {"PM_IPARAM_MIPKEEPINMEM", "PM_IPARAM_MIP_KEEPINMEM"},
    {"PM_DPARAM_MIP_REDCOSTFIXING_CUTOFF", "PM_DPARAM_MIP_REDCOSTFIX_CUTOFF"},
    {"PM_IPARAM_NLPPRINTLEVEL", "PM_IPARAM_NLP_PRINTLEVEL"},
    {"PM_IPARAM_LPPRINTLEVEL", "PM_IPARAM_LP_PRINTLEVEL"},
    {"PM_IPARAM_NLPSOLVER", "PM_IPARAM_NLP_SOLVER"},
    {"PM_IPARAM_MODEL_CONVEX_FLAG", "PM_IPARAM_NLP_CONVEX"},
    {"PM_IPARAM_NLP_SOLVEASLP", "PM_IPARAM_NLP_SOLVE_AS_LP"},
    {"PM_DINFO_MIPBESTBOUND", "PM_DINFO_MIP_BESTBOUND"},
    {"PM_IINFO_MIPBRANCHCOUNT", "PM_IINFO_MIP_BRANCHCOUNT"},
    {"PM_IINFO_MIPSTATUS", "PM_IINFO_MIP_STATUS"},
    {"PM_IINFO_MIPNEWIPSOL", "PM_IINFO_MIP_NEWIPSOL"},
    {"PM_IINFO_MIPLPCOUNT", "PM_IINFO_MIP_LPCOUNT"},
    {"PM_IINFO_MIPACTIVENODES", "PM_IINFO_MIP_ACTIVENODES"},
    {"PM_IINFO_MIPLTYPE", "PM_IINFO_MIP_LTYPE"},
    {"PM_IINFO_MIPAOPTTIMETOSTOP", "PM_IINFO_MIP_AOPTTIMETOSTOP"},
    {"PM_DINFO_MIPOBJ", "PM_DINFO_MIP_OBJ"},
    {"PM_IPARAM_BARRIER_PROB_TO_SOLVE", "PM_IPARAM_PROB_TO_SOLVE"},
    {"PM_IINFO_STATUS", "PM_IINFO_PRIMAL_STATUS"},
    {"PM_GOPSOLSTAT_GLOBAL_OPTIMAL", "PM_STATUS_OPTIMAL"},
    {"PM_GOPSOLSTAT_LOCAL_OPTIMAL", "PM_STATUS_LOCAL_OPTIMAL"},
    {"PM_GOPSOLSTAT_INFEASIBLE", "PM_STATUS_INFEASIBLE"},
    {"PM_GOPSOLSTAT_TOPUNBOUNDED", "PM_STATUS_UNBOUNDED"},
    {"PM_GOPSOLSTAT_FEASIBLE", "PM_STATUS_FEASIBLE"},
    {"PM_GOPSOLSTAT_UNKNOWN", "PM_STATUS_UNKNOWN"},
    {"PM_GOPSOLSTAT_NUMERICAL_ERROR", "PM_STATUS_NUMERICAL_ERROR"},
    {"PM_IIS_NORM_NONE", "PM_IIS_NORM_FREE"},
    {"PM_IPARAM_STOC_SAMPLING_METHOD", "PM_IPARAM_STOC_VARCONTROL_METHOD"},
    {"PM_DPARAM_GOP_OPTTOL", "PM_DPARAM_GOP_RELOPTTOL"},
};

// Copies a text into a caller's buffer of PM_MAX_PARAM_TEXT_LENGTH bytes.
void copy_text(char* buffer, const char* text) {
  std::snprintf(buffer, PM_MAX_PARAM_TEXT_LENGTH, "%s", text);
}

// Where a parameter can be set, for the documentation table.
const char* availability(unsigned int cls) {
  const bool env = (cls & PM_PARCLASS_ENV) != 0;
  const bool model = (cls & PMI_PARCLASS_MODEL) != 0;
  if (env && model) return "Environment,Model";
  if (env) return "Environment";
  if (model) return "Model";
  return "";
}

int write_asciidoc(EnvRecord* env, const char* path) {
  parlist_prepare();
  std::FILE* f = std::fopen(path, "w");
  if (!f) return PMERR_CANNOT_OPEN_FILE;
  std::fputs("[cols=\"3*\",options=\"header\"] \n|===\n|Name |Available for| Description \n", f);
  for (int i = 0; parlist[i].xxx_szid; ++i) {
    const PamItem& row = parlist[i];
    const char* help = row.xxx_help;
    if (!help || !*help) {
      std::fclose(f);
      return PMERR_INVALID_PARAMETER_ID;
    }
    std::fprintf(f, "|%s\n|%s\n|\n%s\n\n", row.xxx_szid, availability(row.xxx_class), help);
  }
  std::fputs("|===\n", f);
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) return PMERR_CANNOT_OPEN_FILE;
  PMlogenv(env, 1, "\nWritten parameters to %s in asciidoc format", path);
  return 0;
}

// The keyword as a whole decimal number, or 0.
long keyword_number(const char* keyword) {
  const char* first = keyword;
  while (*first == ' ') ++first;
  if (*first == '+') ++first;
  const char* last = first + std::strlen(first);
  long value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last) return 0;
  return value;
}

}  // namespace

const PamItem* param_row_by_id(int id) {
  parlist_prepare();
  int lo = 0, hi = parlist_count() - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (parlist[mid].xxx_id == id) return &parlist[mid];
    if (parlist[mid].xxx_id < id)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

const PamItem* param_row_by_name(const char* name, bool ignore_case) {
  if (!name) return nullptr;
  parlist_prepare();
  for (int i = 0; parlist[i].xxx_szid; ++i) {
    const char* szid = parlist[i].xxx_szid;
    if (ignore_case ? strcasecmp(szid, name) == 0 : std::strcmp(szid, name) == 0) return &parlist[i];
  }
  return nullptr;
}

const PamItem* param_row_by_any_name(const char* name) {
  if (const PamItem* row = param_row_by_name(name, true)) return row;
  if (!name) return nullptr;
  for (const Rename& r : kRenames)
    if (strcasecmp(r.old_name, name) == 0) return param_row_by_name(r.new_name, false);
  return nullptr;
}

}  // namespace pm

using pm::param_row_by_id;

extern "C" PM_API int PMwriteParameterAsciiDoc(pPMenv pEnv, const char* szFile) {
  if (!pEnv || !szFile) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::write_asciidoc(pEnv, szFile); });
}

extern "C" PM_API int PMgetParamCount(pPMenv pEnv, int nFlag) {
  if (!pEnv) return 0;
  return nFlag ? pEnv->catalogue_size : pEnv->param_count;
}

extern "C" PM_API const char* PMgetParamMacroNamePtr(pPMenv pEnv, int nParameter) {
  if (!pEnv) return nullptr;
  const PamItem* row = param_row_by_id(nParameter);
  return (row && row->xxx_szid && *row->xxx_szid) ? row->xxx_szid : nullptr;
}

extern "C" PM_API int PMgetParamMacroName(pPMenv pEnv, int nParameter, char* szBuffer) {
  if (!pEnv || !szBuffer) return PMERR_NULL_POINTER;
  const char* text = PMgetParamMacroNamePtr(pEnv, nParameter);
  if (!text) return PMERR_INVALID_PARAMETER_ID;
  pm::copy_text(szBuffer, text);
  return 0;
}

extern "C" PM_API const char* PMgetParamShortDescPtr(pPMenv pEnv, int nParameter) {
  if (!pEnv || !pEnv->AllPamItems) return nullptr;
  return pm::PMI_GetNamePar(pEnv->AllPamItems, pEnv->num_pam_items, nParameter);
}

extern "C" PM_API int PMgetParamShortDesc(pPMenv pEnv, int nParameter, char* szBuffer) {
  if (!pEnv || !szBuffer) return PMERR_NULL_POINTER;
  const char* text = PMgetParamShortDescPtr(pEnv, nParameter);
  if (!text) return PMERR_INVALID_PARAMETER_ID;
  pm::copy_text(szBuffer, text);
  return 0;
}

extern "C" PM_API const char* PMgetParamLongDescPtr(pPMenv pEnv, int nParameter) {
  if (!pEnv) return nullptr;
  const PamItem* row = param_row_by_id(nParameter);
  return (row && row->xxx_help && *row->xxx_help) ? row->xxx_help : nullptr;
}

extern "C" PM_API int PMgetParamLongDesc(pPMenv pEnv, int nParameter, char* szBuffer) {
  if (!pEnv || !szBuffer) return PMERR_NULL_POINTER;
  const char* text = PMgetParamLongDescPtr(pEnv, nParameter);
  if (!text) return PMERR_INVALID_PARAMETER_ID;
  pm::copy_text(szBuffer, text);
  return 0;
}

extern "C" PM_API int PMgetParamMacroID(pPMenv pEnv, const char* szName, int* pnType, int* pnParameter) {
  if (!pEnv || !szName || !pnType || !pnParameter) return PMERR_NULL_POINTER;
  const PamItem* row = pm::param_row_by_any_name(szName);
  if (!row) return PMERR_INVALID_PARAMETER_ID;
  *pnType = row->xxx_type;
  *pnParameter = row->xxx_id;
  return 0;
}

extern "C" PM_API int PMsearchParamHasKeyword(pPMenv pEnv, const char* szKeyword, int* pnPosition,
                                              int* pnParameter) {
  if (!pEnv || !szKeyword) return PMERR_NULL_POINTER;
  pm::parlist_prepare();
  const int size = pm::parlist_count();
  int start = pnPosition && *pnPosition >= 0 ? *pnPosition : 0;
  if (pnParameter) *pnParameter = -1;
  const long number = pm::keyword_number(szKeyword);
  if (number > 0 && start >= size) return PMERR_INDEX_OUT_OF_RANGE;
  for (int i = start; i < size; ++i) {
    const PamItem& row = pm::parlist[i];
    const bool hit = number > 0 ? row.xxx_id == number : std::strstr(row.xxx_szid, szKeyword) != nullptr;
    if (hit) {
      if (pnParameter) *pnParameter = row.xxx_id;
      if (pnPosition) *pnPosition = i;
      return 0;
    }
  }
  if (pnPosition) *pnPosition = size;
  return 0;
}
