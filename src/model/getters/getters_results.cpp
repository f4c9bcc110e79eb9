// Getters of results and side structures: block structure, IIS and IUS,
// iteration counters, solution vectors by kind, cones, all-different sets,
// semidefinite blocks, the environment of a model and its models, the
// calling thread's number, and two text helpers.
//
// The IIS record keeps the IIS bound columns in `cols` with their bound
// types in `cols2`, and the integer-variable IIS as `count2` sufficient and
// `count3` IIS variables in `cols3`.
#include <omp.h>

#include <cstring>
#include <mutex>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/env.h"
#include "model/info/info.h"
#include "model/record/results.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

void copy_ints(int* target, const int* source, int count) {
  if (target && source && count > 0) std::memcpy(target, source, sizeof(int) * count);
}

void copy_doubles(double* target, const double* source, int count) {
  if (target && source && count > 0) std::memcpy(target, source, sizeof(double) * count);
}

int iis_ints(ModelRecord* model, int* suf, int* iis, int* ints) {
  if (int rc = model_query_guard(model)) return rc;
  const IISInfoRecord* r = model->iis_info;
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  if (suf) *suf = r->count2;
  if (iis) *iis = r->count3;
  copy_ints(ints, r->cols3, r->count3);
  return 0;
}

// The summary of the LP/NLP result: method, elapsed seconds, iterations,
// statuses, objectives and infeasibilities (each output optional).
struct SolutionSummary {
  int method, seconds, sim, bar, nlp, primal_status, dual_status, basis_status;
  double pobj, dobj, pinf, dinf;
};

int solution_summary(const ModelRecord* model, SolutionSummary* out) {
  const SolutionRecord* s = model->sol;
  if (!s) return PMERR_INFO_NOT_AVAILABLE;
  const int stored_method = s->method;
  if (s->primal_status == 13 || s->primal_status == 14) {
    if (stored_method != -1) return PMERR_INFO_NOT_AVAILABLE;
    *out = {-1, static_cast<int>(lt_get_sec(s->elapsed_time)), 0, 0, 0, 13, 13, 13,
            0.0, 0.0, 0.0, 0.0};
    return 0;
  }
  if (s->primal_status == 12 && stored_method == 0) return PMERR_INFO_NOT_AVAILABLE;
  *out = {stored_method < 0 ? -1 : stored_method - 1,
          static_cast<int>(lt_get_sec(s->elapsed_time)),
          static_cast<int>(s->sim_iter),
          static_cast<int>(s->bar_iter),
          static_cast<int>(s->nlp_iter),
          s->primal_status,
          s->dual_status,
          s->basis_status,
          s->pobj,
          s->dobj,
          s->pinfeas,
          s->dinfeas};
  return 0;
}

int solution_vector(ModelRecord* model, int kind, double* values) {
  if (!model || !values) return PMERR_NULL_POINTER;
  const SolutionRecord* s = model->sol;
  if (!s || s->model_status == 6 || model->status == 13 || s->primal_status == 13 ||
      model->callback_in_progress < 0)
    return PMERR_INFO_NOT_AVAILABLE;
  if (kind < 11 || kind > 18) return 0;
  const bool quadratic = model->qc_term_count > 0;
  const bool ipm_setting = model->splex_pam && model->splex_pam->solver_ipmsol;
  const bool final_kind = kind <= 14;
  if (final_kind && (ipm_setting || s->basis_status == 13)) return PMERR_INFO_NOT_AVAILABLE;
  const bool kept = !final_kind && !quadratic && !ipm_setting;
  if (kept && s->ipm_status == 13) return PMERR_INFO_NOT_AVAILABLE;
  const int base = final_kind ? kind : kind - 4;
  const bool mip_mode = model->splex_pam && model->splex_pam->mipmode;
  const int rows = mip_mode ? result_row_count(model) : model->n_cons;
  const double* source = nullptr;
  int length = 0;
  switch (base) {
    case 11:
      source = kept ? s->ipm_col_values : s->primal;
      length = model->n_vars;
      break;
    case 12:
      source = kept ? s->ipm_row_values : s->dual;
      length = rows;
      break;
    case 13:
      source = kept ? s->ipm_row_block : s->slacks;
      length = rows;
      break;
    default:
      source = kept ? s->ipm_col_block : s->reduced_costs;
      length = model->n_vars;
      break;
  }
  if (!source && length > 0) return PMERR_INFO_NOT_AVAILABLE;
  copy_doubles(values, source, length);
  return 0;
}

}  // namespace

char* pmi_strdup(const char* text) {
  if (!text) return nullptr;
  const std::size_t n = std::strlen(text) + 1;
  char* copy = nullptr;
  if (CharMalloc(&copy, n, PM_HERE)) return nullptr;
  std::memcpy(copy, text, n);
  return copy;
}

char* pmi_strdup_prefix(const char* text, const char* prefix) {
  const std::size_t a = prefix ? std::strlen(prefix) : 0;
  const std::size_t b = text ? std::strlen(text) : 0;
  char* copy = nullptr;
  if (CharMalloc(&copy, a + b + 2, PM_HERE)) return nullptr;
  if (a) std::memcpy(copy, prefix, a);
  if (b) std::memcpy(copy + a, text, b);
  copy[a + b] = '\0';
  return copy;
}

}  // namespace pm

using pm::model_query_guard;

extern "C" PM_API int PMgetBlockStructure(pPMmodel pModel, int* pnBlock, int* panRblock,
                                          int* panCblock, int* pnType) {
  if (int rc = model_query_guard(pModel)) return rc;
  const BlockInfoRecord* r = pModel->block_info;
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  pm::copy_ints(panCblock, r->col_blocks, pModel->n_vars);
  pm::copy_ints(panRblock, r->row_blocks, pModel->n_cons);
  if (pnBlock) *pnBlock = r->block_count;
  if (pnType) *pnType = r->structure_type;
  return 0;
}

extern "C" PM_API int PMgetIIS(pPMmodel pModel, int* pnSuf_r, int* pnIIS_r, int* paiCons,
                               int* pnSuf_c, int* pnIIS_c, int* paiVars, int* panBnds) {
  if (int rc = model_query_guard(pModel)) return rc;
  const IISInfoRecord* r = pModel->iis_info;
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  if (pnSuf_r) *pnSuf_r = r->num_suf_rows;
  if (pnIIS_r) *pnIIS_r = r->num_iis_rows;
  pm::copy_ints(paiCons, r->rows, r->num_iis_rows);
  int getmode = 0;
  PMgetModelIntParameter(pModel, PM_IPARAM_IIS_GETMODE, &getmode);
  if (getmode != 0) return pm::iis_ints(pModel, pnSuf_c, pnIIS_c, paiVars);
  if (pnSuf_c) *pnSuf_c = r->num_suf_bounds;
  if (pnIIS_c) *pnIIS_c = r->num_iis_bounds;
  pm::copy_ints(paiVars, r->cols, r->num_iis_bounds);
  pm::copy_ints(panBnds, r->cols2, r->num_iis_bounds);
  return 0;
}

extern "C" PM_API int PMgetIISInts(pPMmodel pModel, int* pnSuf_xnt, int* pnIIS_xnt,
                                   int* paiVars) {
  return pm::iis_ints(pModel, pnSuf_xnt, pnIIS_xnt, paiVars);
}

extern "C" PM_API int PMgetIISSETs(pPMmodel pModel, int* pnSuf_sets, int* pnIIS_sets,
                                   int* paiSets) {
  if (int rc = model_query_guard(pModel)) return rc;
  const IISInfoRecord* r = pModel->iis_info;
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  if (pnSuf_sets) *pnSuf_sets = r->num_suf_sets;
  if (pnIIS_sets) *pnIIS_sets = r->num_iis_sets;
  pm::copy_ints(paiSets, r->sets, r->num_iis_sets);
  return 0;
}

extern "C" PM_API int PMgetIUS(pPMmodel pModel, int* pnSuf, int* pnIUS, int* paiVars) {
  if (int rc = model_query_guard(pModel)) return rc;
  const IUSInfoRecord* r = pModel->ius_info;
  if (!r) return PMERR_INFO_NOT_AVAILABLE;
  if (pnSuf) *pnSuf = r->num_suf_cols;
  if (pnIUS) *pnIUS = r->num_ius_cols;
  pm::copy_ints(paiVars, r->cols, r->num_ius_cols);
  return 0;
}

extern "C" PM_API int PMgetIterCount(pPMmodel pModel, int* pnSimIter, int* pnBarIter,
                                     int* pnNlpIter) {
  if (!pModel) return PMERR_NULL_POINTER;
  pm::SolutionSummary s{};
  if (int rc = pm::solution_summary(pModel, &s)) return rc;
  if (pnSimIter) *pnSimIter = s.sim;
  if (pnBarIter) *pnBarIter = s.bar;
  if (pnNlpIter) *pnNlpIter = s.nlp;
  return 0;
}

extern "C" PM_API int PMgetMIPIterCount(pPMmodel pModel, double* pdSimIter, double* pdBarIter,
                                        double* pdNlpIter) {
  if (!pModel) return PMERR_NULL_POINTER;
  const MIPSolutionRecord* r = pModel->mipsol;
  if (pModel->status == 13 || !r) return PMERR_INFO_NOT_AVAILABLE;
  if (pdSimIter) *pdSimIter = r->sim_iter;
  if (pdBarIter) *pdBarIter = r->bar_iter;
  if (pdNlpIter) *pdNlpIter = r->nlp_iter;
  return 0;
}

extern "C" PM_API int PMgetBranchCount(pPMmodel pModel, int* pnBranches) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->status == 13 || !pModel->mipsol) return PMERR_INFO_NOT_AVAILABLE;
  if (pnBranches) *pnBranches = pModel->mipsol->branch_count;
  return 0;
}

extern "C" PM_API int PMgetLPCount(pPMmodel pModel, int* pnLPs) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->status == 13 || !pModel->mipsol) return PMERR_INFO_NOT_AVAILABLE;
  if (pnLPs) *pnLPs = pModel->mipsol->lp_count;
  return 0;
}

extern "C" PM_API int PMgetModelEnv(pPMmodel pModel, pPMenv* ppEnv) {
  if (!pModel) return PMERR_INFO_NOT_AVAILABLE;
  if (ppEnv) *ppEnv = pModel->env;
  return 0;
}

extern "C" PM_API int PMgetEnvModelList(pPMenv pEnv, pPMmodel* paModels) {
  if (!pEnv) return PMERR_INFO_NOT_AVAILABLE;
  if (!paModels) return PMERR_NULL_POINTER;
  std::unique_lock<std::mutex> lock;
  if (pEnv->mutex_flag && pEnv->mutex) lock = std::unique_lock<std::mutex>(*pEnv->mutex);
  int k = 0;
  for (const ModelListNode* node = pEnv->model_list; node; node = node->next)
    paModels[k++] = node->model;
  return 0;
}

extern "C" PM_API int PMgetEnvModelCount(pPMenv pEnv, int* pnModels) {
  if (!pEnv) return PMERR_INFO_NOT_AVAILABLE;
  if (!pnModels) return PMERR_NULL_POINTER;
  std::unique_lock<std::mutex> lock;
  if (pEnv->mutex_flag && pEnv->mutex) lock = std::unique_lock<std::mutex>(*pEnv->mutex);
  int count = 0;
  for (const ModelListNode* node = pEnv->model_list; node; node = node->next) ++count;
  *pnModels = count;
  return 0;
}

extern "C" PM_API int PMgetSolution(pPMmodel pModel, int nWhich, double* padValues) {
  return pm::api_guard([&] { return pm::solution_vector(pModel, nWhich, padValues); });
}

extern "C" PM_API int PMgetSolution2(pPMmodel pModel, int nWhich, int* pnModStatus,
                                     int* pnPrimStatus, int* pnDualStatus, int* pnBasStatus,
                                     int* panCstatus, int* panRstatus, double* padPrimal,
                                     double* padSlacks, double* padDuals, double* padRedCosts,
                                     double* pdPobj, double* pdDobj, double* pdPinf,
                                     double* pdDinf) {
  if (!pModel) return PMERR_NULL_POINTER;
  pm::SolutionSummary s{};
  if (int rc = pm::solution_summary(pModel, &s)) return rc;
  if (pnPrimStatus) *pnPrimStatus = s.primal_status;
  if (pnDualStatus) *pnDualStatus = s.dual_status;
  if (pnBasStatus) *pnBasStatus = s.basis_status;
  if (pdPobj) *pdPobj = s.pobj;
  if (pdDobj) *pdDobj = s.dobj;
  if (pdPinf) *pdPinf = s.pinf;
  if (pdDinf) *pdDinf = s.dinf;
  if (pnModStatus) {
    if (int rc = PMgetInfo(pModel, PM_IINFO_MODEL_STATUS, pnModStatus)) return rc;
  }
  if (panCstatus || panRstatus) {
    if (int rc = PMgetBasis(pModel, panCstatus, panRstatus)) return rc;
  }
  const int first = nWhich == -1 ? 15 : 11;
  double* outputs[4] = {padPrimal, padDuals, padSlacks, padRedCosts};
  for (int k = 0; k < 4; ++k) {
    if (!outputs[k]) continue;
    if (int rc = PMgetSolution(pModel, first + k, outputs[k])) return rc;
  }
  return 0;
}

extern "C" PM_API int PMgetConeDatai(pPMmodel pModel, int iCone, char* pchConeType,
                                     double* pdConeAlpha, int* piNnz, int* piCols) {
  if (int rc = model_query_guard(pModel)) return rc;
  if (iCone < 0 || iCone >= pModel->n_cones) return PMERR_INDEX_OUT_OF_RANGE;
  const char type = pModel->cone_types ? pModel->cone_types[iCone] : 'Q';
  if (pchConeType) *pchConeType = type;
  if (pdConeAlpha)
    *pdConeAlpha = type == 'P' && pModel->cone_params ? pModel->cone_params[iCone] : 0.0;
  const int length = pModel->cone_lengths ? pModel->cone_lengths[iCone] : 0;
  if (piNnz) *piNnz = length;
  if (piCols && pModel->cone_members && pModel->cone_starts)
    pm::copy_ints(piCols, pModel->cone_members + pModel->cone_starts[iCone], length);
  return 0;
}

extern "C" PM_API int PMgetThreadNum(void) { return omp_get_thread_num(); }

extern "C" PM_API int PMgetALLDIFFData(pPMmodel pModel, int* pnALLDIFF, int* paiAlldiffDim,
                                       int* paiAlldiffL, int* paiAlldiffU,
                                       int* paiAlldiffBeg, int* paiAlldiffVar) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int count = pModel->alldiff_sets ? pModel->alldiff_count : 0;
  if (pnALLDIFF) *pnALLDIFF = count;
  int total = 0;
  for (int k = 0; k < count; ++k) {
    const AllDiffRecord& a = pModel->alldiff_sets[k];
    if (paiAlldiffDim) paiAlldiffDim[k] = a.member_count;
    if (paiAlldiffL) paiAlldiffL[k] = a.lower_value;
    if (paiAlldiffU) paiAlldiffU[k] = a.upper_value;
    if (paiAlldiffBeg) paiAlldiffBeg[k] = total;
    if (paiAlldiffVar) pm::copy_ints(paiAlldiffVar + total, a.members, a.member_count);
    total += a.member_count;
  }
  return 0;
}

extern "C" PM_API int PMgetALLDIFFDatai(pPMmodel pModel, int iALLDIFF, int* pnAlldiffDim,
                                        int* pnAlldiffL, int* pnAlldiffU, int* paiAlldiffVar) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int count = pModel->alldiff_sets ? pModel->alldiff_count : 0;
  if (iALLDIFF < 0 || iALLDIFF >= count) return PMERR_INDEX_OUT_OF_RANGE;
  const AllDiffRecord& a = pModel->alldiff_sets[iALLDIFF];
  if (pnAlldiffDim) *pnAlldiffDim = a.member_count;
  if (pnAlldiffL) *pnAlldiffL = a.lower_value;
  if (pnAlldiffU) *pnAlldiffU = a.upper_value;
  pm::copy_ints(paiAlldiffVar, a.members, a.member_count);
  return 0;
}

namespace {

// Present entries of a semidefinite block in row-major triangle order;
// returns their number.
int posd_entries(const PosdBlockRecord& b, int* rows, int* cols, int* vars) {
  int count = 0;
  for (int j = 0; b.packed && j < b.dimension; ++j) {
    for (int k = 0; k <= j; ++k) {
      const int var = b.packed[j * (j + 1) / 2 + k];
      if (var < 0) continue;
      if (rows) rows[count] = j;
      if (cols) cols[count] = k;
      if (vars) vars[count] = var;
      ++count;
    }
  }
  return count;
}

}  // namespace

extern "C" PM_API int PMgetPOSDData(pPMmodel pModel, int* pnPOSD, int* paiPOSDdim,
                                    int* paiPOSDnnz, int* paiPOSDbeg, int* paiPOSDrowndx,
                                    int* paiPOSDcolndx, int* paiPOSDvarndx) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int count = pModel->posd_blocks ? pModel->n_sdp_blocks : 0;
  if (pnPOSD) *pnPOSD = count;
  if (paiPOSDbeg) paiPOSDbeg[0] = 0;
  int total = 0;
  for (int b = 0; b < count; ++b) {
    const PosdBlockRecord& block = pModel->posd_blocks[b];
    if (paiPOSDdim) paiPOSDdim[b] = block.dimension;
    const int nnz = posd_entries(block, paiPOSDrowndx ? paiPOSDrowndx + total : nullptr,
                                 paiPOSDcolndx ? paiPOSDcolndx + total : nullptr,
                                 paiPOSDvarndx ? paiPOSDvarndx + total : nullptr);
    if (paiPOSDnnz) paiPOSDnnz[b] = nnz;
    total += nnz;
    if (paiPOSDbeg) paiPOSDbeg[b + 1] = total;
  }
  return 0;
}

extern "C" PM_API int PMgetPOSDDatai(pPMmodel pModel, int iPOSD, int* pnPOSDdim,
                                     int* pnPOSDnnz, int* paiPOSDrowndx, int* paiPOSDcolndx,
                                     int* paiPOSDvarndx) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int count = pModel->posd_blocks ? pModel->n_sdp_blocks : 0;
  if (iPOSD < 0 || iPOSD >= count) return PMERR_INDEX_OUT_OF_RANGE;
  const PosdBlockRecord& block = pModel->posd_blocks[iPOSD];
  if (pnPOSDdim) *pnPOSDdim = block.dimension;
  const int nnz = posd_entries(block, paiPOSDrowndx, paiPOSDcolndx, paiPOSDvarndx);
  if (pnPOSDnnz) *pnPOSDnnz = nnz;
  return 0;
}
