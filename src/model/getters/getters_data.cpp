// Getters of a model's data: dimensions, names, the linear data whole, by
// row and by column, the nonlinear structure, variable types and look-ups
// by name. They copy into caller buffers sized from PMgetDimensions and
// build four caches in the model on first use (row-position index, row
// order, row-wise nonlinear pattern, name tables).
#include <cstring>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/containers/lmat.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {
namespace {

// The common guard of the data getters.
int guard(const ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->status == 13) return PMERR_INFO_NOT_AVAILABLE;
  if (model->callback_in_progress < 0) return PMERR_INFO_NOT_AVAILABLE;
  return 0;
}

// Names of one kind: count, offsets and text (either may be absent).
struct NameKind {
  int count;
  const int* offsets;
  const char* text;
  bool present() const { return offsets && text; }
  const char* name(int k) const { return text + offsets[k]; }
  // Bytes of the text up to and including the NUL of the last name.
  int text_length() const {
    if (!present() || count <= 0) return 0;
    return offsets[count - 1] + static_cast<int>(std::strlen(name(count - 1))) + 1;
  }
};

NameKind col_names(const ModelRecord* m) { return {m->n_vars, m->col_name_offsets, m->col_name_text}; }
NameKind row_names(const ModelRecord* m) { return {m->n_cons, m->row_name_offsets, m->row_name_text}; }
NameKind cone_names(const ModelRecord* m) {
  return {m->n_cones, m->cone_name_offsets, m->cone_name_text};
}

void copy_name(char* to, const char* from) {
  if (!to) return;
  if (from) {
    std::strcpy(to, from);
  } else {
    to[0] = '\0';
  }
}

// The cursor search of one column for row `row` (columns sorted by row):
// the position of the entry, or -1. Moves the column's cursor.
int find_in_column(ModelRecord* model, int col, int row) {
  int* cursor = model->column_positions + col;
  const int start = model->column_starts[col];
  const int len = model->column_lengths[col];
  const int* rows = model->row_indices + start;
  int p = *cursor;
  if (p >= len || (p >= 0 && p < len && rows[p] > row) || p < 0) p = 0;
  while (p < len && rows[p] < row) ++p;
  if (p < len && rows[p] == row) {
    *cursor = p;
    return start + p;
  }
  *cursor = p > 0 ? p - 1 : 0;
  return -1;
}

// Makes the row order and the row-position index current.
int prepare_row_access(ModelRecord* model) {
  if (!model->transposed_flag) {
    if (int rc = PMtransposeA(model)) return rc;
  }
  return setup_Acolpos(model);
}

int build_nlp_row_pattern(ModelRecord* model) {
  if (model->nlp_row_pattern) return 0;
  const int m = model->n_cons;
  const int n = model->n_vars;
  const int nnz = model->nlp_nonzeros > 0 ? model->nlp_nonzeros : 0;
  lmat* pattern = lmat_make_novals(m, m, nnz);
  if (!pattern) return PMERR_OUT_OF_MEMORY;
  if (model->nlp_col_starts && model->nlp_col_lengths && model->nlp_positions) {
    auto for_each_entry = [&](auto&& visit) {
      for (int j = 0; j < n; ++j) {
        for (int k = 0; k < model->nlp_col_lengths[j]; ++k) {
          const int pos = model->nlp_positions[model->nlp_col_starts[j] + k];
          if (pos < 0 || pos >= model->column_lengths[j]) continue;
          visit(j, model->row_indices[model->column_starts[j] + pos]);
        }
      }
    };
    int* start = pattern->adjlist;
    int total = 0;
    for_each_entry([&](int, int row) {
      if (row >= 0 && row < m && total < nnz) {
        ++start[row + 1];
        ++total;
      }
    });
    for (int i = 0; i < m; ++i) start[i + 1] += start[i];
    int placed = 0;
    for_each_entry([&](int col, int row) {
      if (row >= 0 && row < m && placed < total) {
        pattern->subs[start[row]++] = col;
        ++placed;
      }
    });
    for (int i = m; i > 0; --i) start[i] = start[i - 1];
    start[0] = 0;
  }
  model->nlp_row_pattern = pattern;
  return 0;
}

// Builds a kind's name table (PMclearHashTable, HashTable_Initialize, one
// insertion per non-empty name in index order).
int build_name_index(ModelNameIndex* index, const NameKind& kind) {
  PMclearHashTable(&index->table);
  if (int rc = HashTable_Initialize(&index->table, &index->names, &index->name_buffer,
                                    static_cast<std::uint32_t>(kind.count)))
    return rc;
  index->built = 1;
  for (int k = 0; k < kind.count; ++k) {
    const char* name = kind.name(k);
    if (name[0] == '\0') continue;
    int slot = 0;
    const int rc = HashTable_TryInsert(&index->table, name, k, &index->names,
                                       &index->name_buffer, &slot);
    if (rc == PMERR_OUT_OF_MEMORY) return rc;
  }
  return 0;
}

int lookup_name(ModelRecord* model, ModelNameIndex* index, const NameKind& kind,
                const char* name, int* result, int not_found) {
  if (!result) return PMERR_NULL_POINTER;
  *result = -1;
  if (!model) return PMERR_NULL_POINTER;
  if (!kind.present() || model->callback_in_progress < 0) return PMERR_INFO_NOT_AVAILABLE;
  if (!index->built) {
    if (int rc = build_name_index(index, kind)) return rc;
  }
  int value = -1;
  if (!name || HashTable_Lookup(&index->table, name, &value) < 0) return not_found;
  *result = value;
  return 0;
}

int get_one_name(const ModelRecord* model, NameKind (*kind_of)(const ModelRecord*), int k,
                 char* buffer) {
  if (!buffer) return PMERR_NULL_POINTER;
  buffer[0] = '\0';
  if (!model || model->callback_in_progress < 0) return PMERR_INFO_NOT_AVAILABLE;
  const NameKind kind = kind_of(model);
  if (!kind.present()) return PMERR_INFO_NOT_AVAILABLE;
  if (k < 0 || k >= kind.count) return PMERR_INDEX_OUT_OF_RANGE;
  std::strcpy(buffer, kind.name(k));
  return 0;
}

int get_column_value(const ModelRecord* model, int j, const double* array, double* value) {
  if (int rc = guard(model)) return rc;
  if (!value) return PMERR_NULL_POINTER;
  if (j < 0 || j >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
  *value = array[j];
  return 0;
}

}  // namespace

int setup_Acolpos(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  const int n = model->n_vars;
  const int m = model->n_cons;
  if (model->column_positions &&
      (model->column_positions_nvars != n || model->column_positions_ncons != m))
    PMfreeRowMemory(model);
  if (model->column_positions || n == 0) return 0;
  if (IntCalloc(&model->column_positions, static_cast<alloc_count>(n) + m, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  model->column_positions_nvars = n;
  model->column_positions_ncons = m;
  model->row_nonzero_counts = model->column_positions + n;
  for (int j = 0; j < n; ++j) {
    const int start = model->column_starts[j];
    for (int p = start; p < start + model->column_lengths[j]; ++p)
      ++model->row_nonzero_counts[model->row_indices[p]];
  }
  return 0;
}

}  // namespace pm

using pm::guard;

extern "C" PM_API int PMgetDimensions(pPMmodel pModel, int* pnVars, int* pnCons, int* pnCones,
                                      int* pnAnnz, int* pnQCnnz, int* pnConennz, int* pnNLPnnz,
                                      int* pnNLPobjnnz, int* pnVarNamelen, int* pnConNamelen,
                                      int* pnConeNamelen) {
  if (int rc = guard(pModel)) return rc;
  if (pnVars) *pnVars = pModel->n_vars;
  if (pnCons) *pnCons = pModel->n_cons;
  if (pnCones) *pnCones = pModel->n_cones;
  if (pnAnnz) *pnAnnz = pModel->nonzero_count;
  if (pnQCnnz) *pnQCnnz = pModel->qc_term_count;
  if (pnConennz) *pnConennz = pModel->cone_member_count;
  if (pnNLPnnz) *pnNLPnnz = pModel->nlp_nonzeros;
  if (pnNLPobjnnz) *pnNLPobjnnz = pModel->nlp_obj_count;
  if (pnVarNamelen) *pnVarNamelen = pm::col_names(pModel).text_length();
  if (pnConNamelen) *pnConNamelen = pm::row_names(pModel).text_length();
  if (pnConeNamelen) *pnConeNamelen = pm::cone_names(pModel).text_length();
  return 0;
}

extern "C" PM_API int PMgetReducedDim(pPMmodel pModel, int* pnVars, int* pnCons, int* pnAnnz,
                                      int* pnIntVars) {
  if (int rc = guard(pModel)) return rc;
  int vars = 0, cons = 0, nnz = 0, ints = 0;
  if (const MIPSolutionRecord* r = pModel->mipsol) {
    vars = r->reduced_vars;
    cons = r->reduced_cons;
    nnz = r->reduced_nonzeros;
    ints = r->reduced_int_vars;
  } else if (const SolutionRecord* s = pModel->sol) {
    vars = s->reduced_cols;
    cons = s->reduced_rows;
    nnz = s->reduced_nonzeros;
  } else {
    return PMERR_INFO_NOT_AVAILABLE;
  }
  if (pnVars) *pnVars = vars;
  if (pnCons) *pnCons = cons;
  if (pnAnnz) *pnAnnz = nnz;
  if (pnIntVars) *pnIntVars = ints;
  return 0;
}

extern "C" PM_API int PMgetNameData(pPMmodel pModel, char* pszTitle, char* pszObjName,
                                    char* pszRhsName, char* pszRngName, char* pszBndname,
                                    char** paszConNames, char* pachConNames,
                                    char** paszVarNames, char* pachVarNames) {
  if (int rc = guard(pModel)) return rc;
  const pm::NameKind rows = pm::row_names(pModel);
  const pm::NameKind cols = pm::col_names(pModel);
  if ((pachConNames && !rows.present()) || (pachVarNames && !cols.present()))
    return PMERR_INFO_NOT_AVAILABLE;
  pm::copy_name(pszTitle, pModel->title);
  pm::copy_name(pszObjName, pModel->objective_name);
  pm::copy_name(pszRhsName, pModel->rhs_name);
  pm::copy_name(pszRngName, pModel->range_name);
  pm::copy_name(pszBndname, pModel->bound_name);
  auto copy_kind = [](const pm::NameKind& kind, char** pointers, char* text) {
    if (!text) return;
    const int length = kind.text_length();
    if (length > 0) std::memcpy(text, kind.text, length);
    if (pointers)
      for (int k = 0; k < kind.count; ++k) pointers[k] = text + kind.offsets[k];
  };
  copy_kind(rows, paszConNames, pachConNames);
  copy_kind(cols, paszVarNames, pachVarNames);
  return 0;
}

extern "C" PM_API int PMgetLPData(pPMmodel pModel, int* pnObjSense, double* pdObjConst,
                                  double* padC, double* padB, char* pachConTypes, int* paiAcols,
                                  int* pacAcols, double* padAcoef, int* paiArows, double* padL,
                                  double* padU) {
  if (int rc = guard(pModel)) return rc;
  const int n = pModel->n_vars;
  const int m = pModel->n_cons;
  if (pnObjSense) *pnObjSense = pModel->pars.objsense;
  if (pdObjConst) *pdObjConst = pModel->objective_constant;
  if (padC && n) std::memcpy(padC, pModel->objective, sizeof(double) * n);
  if (padB && m) std::memcpy(padB, pModel->rhs, sizeof(double) * m);
  if (pachConTypes && m) std::memcpy(pachConTypes, pModel->row_senses, m);
  if (padL && n) std::memcpy(padL, pModel->lower_bounds, sizeof(double) * n);
  if (padU && n) std::memcpy(padU, pModel->upper_bounds, sizeof(double) * n);
  int c = 0;
  for (int j = 0; j < n; ++j) {
    const int start = pModel->column_starts[j];
    const int len = pModel->column_lengths[j];
    if (paiAcols) paiAcols[j] = c;
    if (pacAcols) pacAcols[j] = len;
    if (padAcoef && len) std::memcpy(padAcoef + c, pModel->values + start, sizeof(double) * len);
    if (paiArows && len) std::memcpy(paiArows + c, pModel->row_indices + start, sizeof(int) * len);
    c += len;
  }
  if (paiAcols) paiAcols[n] = c;
  return 0;
}

extern "C" PM_API int PMgetLowerBoundj(pPMmodel pModel, int j, double* pdValue) {
  return pm::get_column_value(pModel, j, pModel ? pModel->lower_bounds : nullptr, pdValue);
}

extern "C" PM_API int PMgetUpperBoundj(pPMmodel pModel, int j, double* pdValue) {
  return pm::get_column_value(pModel, j, pModel ? pModel->upper_bounds : nullptr, pdValue);
}

extern "C" PM_API int PMgetObjectivej(pPMmodel pModel, int j, double* pdValue) {
  return pm::get_column_value(pModel, j, pModel ? pModel->objective : nullptr, pdValue);
}

extern "C" PM_API int PMgetConstraintDatai(pPMmodel pModel, int i, char* pchConType,
                                           char* pchIsNlp, double* pdB) {
  if (int rc = guard(pModel)) return rc;
  if (i < 0 || i >= pModel->n_cons) return PMERR_INDEX_OUT_OF_RANGE;
  if (pchConType) *pchConType = pModel->row_senses[i];
  if (pchIsNlp) *pchIsNlp = pModel->nlp_row_counts && pModel->nlp_row_counts[i] > 0 ? 1 : 0;
  if (pdB) *pdB = pModel->rhs[i];
  return 0;
}

extern "C" PM_API int PMgetLPVariableDataj(pPMmodel pModel, int j, char* pchVarType, double* pdC,
                                           double* pdL, double* pdU, int* pnAnnz, int* paiArows,
                                           double* padAcoef) {
  if (int rc = guard(pModel)) return rc;
  if (j < 0 || j >= pModel->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
  if (pchVarType) *pchVarType = pModel->column_types ? pModel->column_types[j] : 'C';
  if (pdC) *pdC = pModel->objective[j];
  if (pdL) *pdL = pModel->lower_bounds[j];
  if (pdU) *pdU = pModel->upper_bounds[j];
  const int start = pModel->column_starts[j];
  const int len = pModel->column_lengths[j];
  if (pnAnnz) *pnAnnz = len;
  if (paiArows && len) std::memcpy(paiArows, pModel->row_indices + start, sizeof(int) * len);
  if (padAcoef && len) std::memcpy(padAcoef, pModel->values + start, sizeof(double) * len);
  return 0;
}

extern "C" PM_API int PMgetLPConstraintDatai(pPMmodel pModel, int i, char* pchConType,
                                             double* pdB, int* pnNnz, int* paiVar,
                                             double* padAcoef) {
  if (int rc = guard(pModel)) return rc;
  if (i < 0 || i >= pModel->n_cons) return PMERR_INDEX_OUT_OF_RANGE;
  return pm::api_guard([&] {
    if (pchConType) *pchConType = pModel->row_senses[i];
    if (pdB) *pdB = pModel->rhs[i];
    if (pnNnz) {
      if (int rc = pm::setup_Acolpos(pModel)) return rc;
      *pnNnz = pModel->n_vars > 0 ? pModel->row_nonzero_counts[i] : 0;
    }
    if (!paiVar && !padAcoef) return 0;
    if (int rc = pm::prepare_row_access(pModel)) return rc;
    if (pModel->n_vars == 0) return 0;
    const int wanted = pModel->row_nonzero_counts[i];
    int found = 0;
    for (int k = 0; k < pModel->n_vars && found < wanted; ++k) {
      const int p = pm::find_in_column(pModel, k, i);
      if (p < 0) continue;
      if (paiVar) paiVar[found] = k;
      if (padAcoef) padAcoef[found] = pModel->values[p];
      ++found;
    }
    return 0;
  });
}

extern "C" PM_API int PMgetNLPConstraintDatai(pPMmodel pModel, int i, int* pnNnz, int* paiVar,
                                              double* padAcoef) {
  if (int rc = guard(pModel)) return rc;
  if (i < 0 || i >= pModel->n_cons) return PMERR_INDEX_OUT_OF_RANGE;
  return pm::api_guard([&] {
    const int count = pModel->nlp_row_counts ? pModel->nlp_row_counts[i] : 0;
    if (pnNnz) {
      if (int rc = pm::setup_Acolpos(pModel)) return rc;
      *pnNnz = count > 0 ? count : 0;
    }
    if ((!paiVar && !padAcoef) || !pModel->nlp_row_counts || count <= 0) return 0;
    if (int rc = pm::prepare_row_access(pModel)) return rc;
    if (int rc = pm::build_nlp_row_pattern(pModel)) return rc;
    const lmat* pattern = pModel->nlp_row_pattern;
    int out = 0;
    for (int q = pattern->adjlist[i]; q < pattern->adjlist[i + 1]; ++q, ++out) {
      const int col = pattern->subs[q];
      if (paiVar) paiVar[out] = col;
      if (padAcoef) {
        const int p = pm::find_in_column(pModel, col, i);
        padAcoef[out] = p >= 0 ? pModel->values[p] : 0.0;
      }
    }
    return 0;
  });
}

extern "C" PM_API int PMgetNLPVariableDataj(pPMmodel pModel, int j, int* pnNnz, int* paiRows,
                                            double* padAcoef) {
  if (int rc = guard(pModel)) return rc;
  if (!pnNnz) return PMERR_NULL_POINTER;
  if (j < 0 || j >= pModel->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
  if (!pModel->nlp_col_lengths || !pModel->nlp_col_starts || !pModel->nlp_positions ||
      pModel->nlp_nonzeros <= 0) {
    *pnNnz = 0;
    return 0;
  }
  const int count = pModel->nlp_col_lengths[j];
  *pnNnz = count;
  const int start = pModel->column_starts[j];
  for (int k = 0; k < count; ++k) {
    const int p = start + pModel->nlp_positions[pModel->nlp_col_starts[j] + k];
    if (paiRows) paiRows[k] = pModel->row_indices[p];
    if (padAcoef) padAcoef[k] = pModel->values[p];
  }
  return 0;
}

extern "C" PM_API int PMgetNLPObjectiveData(pPMmodel pModel, int* pnObjnnz, int* paiObjvar,
                                            double* padObjcoef) {
  if (int rc = guard(pModel)) return rc;
  if (!pnObjnnz) return PMERR_NULL_POINTER;
  const int count = pModel->nlp_obj_columns ? pModel->nlp_obj_count : 0;
  *pnObjnnz = count;
  for (int k = 0; k < count; ++k) {
    const int col = pModel->nlp_obj_columns[k];
    if (paiObjvar) paiObjvar[k] = col;
    if (padObjcoef) padObjcoef[k] = pModel->objective[col];
  }
  return 0;
}

extern "C" PM_API int PMgetVarType(pPMmodel pModel, char* pachVarTypes) {
  if (int rc = guard(pModel)) return rc;
  if (!pachVarTypes || pModel->n_vars <= 0) return 0;
  if (pModel->column_types)
    std::memcpy(pachVarTypes, pModel->column_types, pModel->n_vars);
  else
    std::memset(pachVarTypes, 'C', pModel->n_vars);
  return 0;
}

extern "C" PM_API int PMgetVariableNamej(pPMmodel pModel, int j, char* pachName) {
  return pm::get_one_name(pModel, pm::col_names, j, pachName);
}

extern "C" PM_API int PMgetConstraintNamei(pPMmodel pModel, int i, char* pachName) {
  return pm::get_one_name(pModel, pm::row_names, i, pachName);
}

extern "C" PM_API int PMgetConeNamei(pPMmodel pModel, int k, char* pachName) {
  return pm::get_one_name(pModel, pm::cone_names, k, pachName);
}

extern "C" PM_API int PMgetVariableIndex(pPMmodel pModel, const char* pszName, int* pnIndex) {
  if (!pModel) return pnIndex ? (*pnIndex = -1, PMERR_NULL_POINTER) : PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::lookup_name(pModel, &pModel->col_name_index, pm::col_names(pModel), pszName,
                           pnIndex, PMERR_COL_TOKEN_NOT_FOUND);
  });
}

extern "C" PM_API int PMgetConstraintIndex(pPMmodel pModel, const char* pszName, int* pnIndex) {
  if (!pModel) return pnIndex ? (*pnIndex = -1, PMERR_NULL_POINTER) : PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::lookup_name(pModel, &pModel->row_name_index, pm::row_names(pModel), pszName,
                           pnIndex, PMERR_ROW_TOKEN_NOT_FOUND);
  });
}

extern "C" PM_API int PMgetConeIndex(pPMmodel pModel, const char* pszName, int* pnIndex) {
  if (!pModel) return pnIndex ? (*pnIndex = -1, PMERR_NULL_POINTER) : PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::lookup_name(pModel, &pModel->cone_name_index, pm::cone_names(pModel), pszName,
                           pnIndex, PMERR_INDEX_OUT_OF_RANGE);
  });
}
