// Appending rows (PMaddConstraints) and columns (PMaddVariables) to a
// loaded model. All input is checked before the model changes; the stored
// basis stays usable as a warm start (new slacks basic, new columns at a
// bound).
#include <algorithm>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/modify/modify_common.h"
#include "model/record/results.h"

namespace pm {
namespace {

using SlotAddConstraints = int (*)(void*, void*, int, char*, char**, int*, double*, int*, double*);
using SlotAddVariables = int (*)(void*, void*, int, char*, char**, int*, int*, double*, int*,
                                 double*, double*, double*);

bool valid_row_type(char c) { return c == 'E' || c == 'G' || c == 'L' || c == 'N'; }
bool valid_column_type(char c) { return c == 'C' || c == 'B' || c == 'I'; }

int check_new_rows(const ModelRecord* model, int count, const char* types, const int* starts,
                   const int* columns) {
  for (int k = 0; k < count; ++k)
    if (!valid_row_type(types[k])) return PMERR_INVALID_CONSTRAINT_TYPE;
  if (!starts) return 0;
  std::vector<int> seen(static_cast<size_t>(model->n_vars), -1);
  for (int k = 0; k < count; ++k) {
    if (starts[k + 1] < starts[k]) return PMERR_BAD_INPUT_VALUES;
    for (int l = starts[k]; l < starts[k + 1]; ++l) {
      const int j = columns[l];
      if (j < 0 || j >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
      if (seen[static_cast<size_t>(j)] == k) return PMERR_INDEX_DUPLICATE;
      seen[static_cast<size_t>(j)] = k;
    }
  }
  return 0;
}

int add_constraints(ModelRecord* model, int count, char* types, char** names, int* starts,
                    double* values, int* columns, double* rhs) {
  if (int rc = check_new_rows(model, count, types, starts, columns)) return rc;
  const int m = model->n_cons;
  if (model->row_capacity < m + count || !model->rhs)
    if (int rc = grow_row_section(model, m + count + 100)) return rc;
  if (names || model->row_name_text) {
    if (int rc = append_names(&model->row_name_text, &model->row_name_offsets, &model->row_name_length,
                              m, count, names, model->row_capacity + 1))
      return rc;
    PMfreeconHashMemory(model);
  }
  if (starts && count > 0) {
    std::vector<int> extra(static_cast<size_t>(model->n_vars) + 1, 0);
    for (int l = starts[0]; l < starts[count]; ++l) ++extra[static_cast<size_t>(columns[l])];
    if (int rc = add_column_room(model, extra.data())) return rc;
  }
  // Nothing can fail from here on.
  for (int k = 0; k < count; ++k) {
    const int i = m + k;
    model->rhs[i] = rhs ? rhs[k] : 0.0;
    if (model->ranges) model->ranges[i] = 0.0;
    model->row_senses[i] = types[k];
    if (model->nlp_row_counts) model->nlp_row_counts[i] = 0;
    if (model->qc_row_map && i + 1 < model->qc_row_map_length) model->qc_row_map[i + 1] = 0;
    if (model->row_iis_priorities) model->row_iis_priorities[i] = 0;
  }
  if (starts) {
    for (int k = 0; k < count; ++k) {
      for (int l = starts[k]; l < starts[k + 1]; ++l) {
        const int j = columns[l];
        const int p = model->column_starts[j] + model->column_lengths[j]++;
        model->row_indices[p] = m + k;
        model->values[p] = values[l];
        ++model->nonzero_count;
      }
    }
  }
  model->status = 14;
  model->n_cons = m + count;
  post_row_copy(model);
  PMfreeRowMemory(model);
  post_jacobian(model);
  if (model->sol)
    if (int rc = PMreallocateSolution(model)) return rc;
  post_nlp_solver_memory(model);
  if (SolutionRecord* s = model->sol) {
    s->model_status = 14;
    if (s->basis_status == 14 || s->basis_status == 2) {
      s->basis_status = 14;
      for (int i = m; i < m + count; ++i) s->row_basis_status[i] = i;
    }
    if (s->primal_status != 13) s->primal_status = 12;
    s->method = 0;
  }
  post_mip_and_binary_copy(model, 1);
  post_presolve_data(model);
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::addConstraints);
  const int rc = post_forward_and_keep(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotAddConstraints>(slot)(model, task, count, types, nullptr, starts, values,
                                             columns, rhs);
  });
  post_derived_analyses(model, false);
  post_cut_pool(model);
  post_statistics(model);
  return rc;
}

int check_new_columns(const ModelRecord* model, int count, const char* types, const int* starts,
                      const int* lengths, const int* rows) {
  if (types)
    for (int k = 0; k < count; ++k)
      if (!valid_column_type(types[k])) return PMERR_PARAMETER_OUT_OF_RANGE;
  if (!starts) return 0;
  std::vector<int> seen(static_cast<size_t>(model->n_cons), -1);
  for (int k = 0; k < count; ++k) {
    const int end = lengths ? starts[k] + lengths[k] : starts[k + 1];
    if (end < starts[k]) return PMERR_BAD_INPUT_VALUES;
    for (int l = starts[k]; l < end; ++l) {
      const int i = rows[l];
      if (i < 0 || i >= model->n_cons) return PMERR_INDEX_OUT_OF_RANGE;
      if (seen[static_cast<size_t>(i)] == k) return PMERR_INDEX_DUPLICATE;
      seen[static_cast<size_t>(i)] = k;
    }
  }
  return 0;
}

void discard_partial_starts(ModelRecord* model) {
  pm_free(&model->mip_start);
  pm_free(&model->partial_mip_start_index);
  pm_free(&model->partial_mip_start_values);
  model->partial_mip_start_count = 0;
  pm_free(&model->partial_start_index);
  pm_free(&model->partial_start_values);
  model->partial_start_count = 0;
}

int add_variables(ModelRecord* model, int count, char* types, char** names, int* starts,
                  int* lengths, double* values, int* rows, double* costs, double* lower,
                  double* upper) {
  if (int rc = check_new_columns(model, count, types, starts, lengths, rows)) return rc;
  const int n = model->n_vars;
  long long entries = 0;
  if (starts)
    for (int k = 0; k < count; ++k)
      entries += lengths ? lengths[k] : starts[k + 1] - starts[k];
  if (model->col_capacity < n + count || !model->objective)
    if (int rc = grow_column_section(model, n + count + 100)) return rc;
  if (types && !model->column_types) {
    if (CharMalloc(&model->column_types, static_cast<alloc_count>(model->col_capacity) + 1, PM_HERE))
      return PMERR_OUT_OF_MEMORY;
    std::fill(model->column_types, model->column_types + model->col_capacity, 'C');
    model->column_types[model->col_capacity] = '\0';
  }
  if (n == 0) model->column_starts[0] = 0;
  const long long used = n > 0 ? model->column_starts[n] : 0;
  if (used + entries >= 0x7fffffff - 2000) return PMERR_OUT_OF_MEMORY;
  if (model->nonzero_capacity == 0 || model->nonzero_capacity < used + entries || !model->values) {
    const long long cap = std::max<long long>(entries, 1000) +
                          std::max<long long>(used + entries, model->nonzero_capacity) + 100;
    if (cap >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
    if (int rc = grow_nonzero_section(model, static_cast<int>(cap))) return rc;
  }
  if (names || model->col_name_text) {
    if (int rc = append_names(&model->col_name_text, &model->col_name_offsets, &model->col_name_length,
                              n, count, names, model->col_capacity))
      return rc;
    PMfreevarHashMemory(model);
  }
  for (int k = 0; k < count; ++k) {
    const int j = n + k;
    if (model->nlp_col_marks) model->nlp_col_marks[j] = 0;
    if (model->nlp_col_lengths) model->nlp_col_lengths[j] = 0;
    if (model->nlp_col_starts) model->nlp_col_starts[j + 1] = model->nlp_col_starts[j];
    if (model->cone_marks) model->cone_marks[j] = 0;
    if (model->qc_col_counts) model->qc_col_counts[j] = 0;
    if (model->col_iis_priorities) model->col_iis_priorities[j] = 0;
    if (model->semicont_positions) model->semicont_positions[j] = 0;
    model->objective[j] = costs ? costs[k] : 0.0;
    model->lower_bounds[j] = lower ? std::max(lower[k], -PM_INFINITY) : 0.0;
    model->upper_bounds[j] = upper ? std::min(upper[k], PM_INFINITY) : PM_INFINITY;
    if (model->column_types) model->column_types[j] = types ? types[k] : 'C';
    if (model->branch_priorities) model->branch_priorities[j] = 0;
    if (model->primal_start) model->primal_start[j] = 0.0;
    if (model->mip_start) model->mip_start[j] = 0.0;
    int p = model->column_starts[j];
    if (starts) {
      const int end = lengths ? starts[k] + lengths[k] : starts[k + 1];
      for (int l = starts[k]; l < end; ++l, ++p) {
        model->row_indices[p] = rows[l];
        model->values[p] = values[l];
      }
    }
    model->column_starts[j + 1] = p;
    model->column_lengths[j] = p - model->column_starts[j];
    model->nonzero_count += model->column_lengths[j];
  }
  model->n_vars = n + count;
  model->transposed_flag = 0;
  model->row_copy_flag = 0;
  if (model->sol) {
    model->sol->model_status = 14;
    if (int rc = PMreallocateSolution(model)) return rc;
  }
  if (!model_in_mip_mode(model)) {
    if (model->mipsol)
      if (int rc = PMmipreallocateSolution(model)) return rc;
    discard_partial_starts(model);
  }
  if (model->gopsol)
    if (int rc = PMgopreallocateSolution(model)) return rc;
  pm_free(&model->primal_start);
  post_nlp_solver_memory(model);
  if (SolutionRecord* s = model->sol) {
    if (s->basis_status == 14 || s->basis_status == 2) {
      s->basis_status = 14;
      for (int j = n; j < n + count; ++j) {
        const double l = model->lower_bounds[j], u = model->upper_bounds[j];
        int status = -3;
        if (l > -PM_INFINITY && std::abs(l) <= std::abs(u)) {
          status = -1;
        } else if (u < PM_INFINITY) {
          status = -2;
        }
        s->col_basis_status[j] = status;
      }
    }
    if (s->primal_status != 13) s->primal_status = 12;
    if (s->model_status != 13) s->model_status = 12;
  }
  model->qc_conic_count = 0;
  PMfreevarHashMemory(model);
  PMfreeRowMemory(model);
  post_jacobian(model);
  post_mip_and_binary_copy(model, 1);
  post_presolve_data(model);
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::addVariables);
  const int rc = post_forward_and_keep(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotAddVariables>(slot)(model, task, count, types, nullptr, starts, lengths,
                                           values, rows, costs, lower, upper);
  });
  PMdeleteBlockInfo(&model->block_info);
  post_cut_pool(model);
  post_statistics(model);
  return rc;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMaddConstraints(pPMmodel pModel, int nNumaddcons, char* pszConTypes,
                                       char** paszConNames, int* paiArows, double* padAvals,
                                       int* paiAcols, double* padB) {
  if (!pModel || (!pszConTypes && nNumaddcons > 0) || (paiArows && (!padAvals || !paiAcols)))
    return PMERR_NULL_POINTER;
  if (nNumaddcons < 0) return PMERR_BAD_INPUT_VALUES;
  return pm::api_guard([&] {
    return pm::add_constraints(pModel, nNumaddcons, pszConTypes, paszConNames, paiArows, padAvals,
                               paiAcols, padB);
  });
}

extern "C" PM_API int PMaddVariables(pPMmodel pModel, int nNumaddvars, char* pszVarTypes,
                                     char** paszVarNames, int* paiAcols, int* pacAcols,
                                     double* padAcoef, int* paiArows, double* padC, double* padL,
                                     double* padU) {
  if (nNumaddvars <= 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (paiAcols && (!padAcoef || !paiArows)) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::add_variables(pModel, nNumaddvars, pszVarTypes, paszVarNames, paiAcols, pacAcols,
                             padAcoef, paiArows, padC, padL, padU);
  });
}
