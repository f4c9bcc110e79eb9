// Section growth, free slots behind matrix columns and the common steps
// that end every in-place model edit.
#include "model/modify/modify_common.h"

#include <algorithm>
#include <cstring>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "iis/iis_pam.h"
#include "mip/reform/mip_dual.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "model/record/xsolver_table.h"
#include "simplex/record/splex_pam.h"

namespace pm {

bool model_in_mip_mode(const ModelRecord* model) {
  return model->splex_pam && model->splex_pam->mipmode;
}

ExternalSolverRecord* model_outside_solver(const ModelRecord* model) {
  return model->env ? env_external_solver(model->env) : nullptr;
}

namespace {

template <class T>
int grow_array(T** array, alloc_count count);
template <>
int grow_array(int** array, alloc_count count) { return IntRealloc(array, count, PM_HERE); }
template <>
int grow_array(double** array, alloc_count count) { return DoubleRealloc(array, count, PM_HERE); }
template <>
int grow_array(char** array, alloc_count count) { return CharRealloc(array, count, PM_HERE); }

// Grows an optional array (left alone when absent), zero-filling the new
// tail past `used` entries.
template <class T>
int grow_optional(T** array, alloc_count used, alloc_count count) {
  if (!*array) return 0;
  if (grow_array(array, count)) return PMERR_OUT_OF_MEMORY;
  if (count > used) std::memset(*array + used, 0, sizeof(T) * static_cast<std::size_t>(count - used));
  return 0;
}

}  // namespace

int grow_column_section(ModelRecord* m, int capacity) {
  if (capacity <= m->col_capacity && m->objective) return 0;
  const alloc_count cap = capacity;
  const alloc_count n = m->n_vars;
  if (!m->objective) {
    if (DoubleCalloc(&m->objective, cap, PM_HERE) || IntCalloc(&m->column_starts, cap + 1, PM_HERE) ||
        DoubleCalloc(&m->lower_bounds, cap, PM_HERE) ||
        DoubleCalloc(&m->upper_bounds, cap, PM_HERE) ||
        IntCalloc(&m->column_lengths, cap, PM_HERE))
      return PMERR_OUT_OF_MEMORY;
    m->col_capacity = capacity;
    return 0;
  }
  // The mandatory arrays, then every optional per-column array.
  if (grow_optional(&m->objective, n, cap) || grow_optional(&m->column_starts, n + 1, cap + 1) ||
      grow_optional(&m->lower_bounds, n, cap) || grow_optional(&m->upper_bounds, n, cap) ||
      grow_optional(&m->column_lengths, n, cap) || grow_optional(&m->column_types, n, cap) ||
      grow_optional(&m->branch_priorities, n, cap) || grow_optional(&m->primal_start, n, cap) ||
      grow_optional(&m->mip_start, n, cap) || grow_optional(&m->nlp_col_starts, n + 1, cap + 1) ||
      grow_optional(&m->nlp_col_lengths, n, cap) || grow_optional(&m->nlp_obj_columns, n, cap) ||
      grow_optional(&m->nlp_col_marks, n, cap) || grow_optional(&m->col_name_offsets, n, cap) ||
      grow_optional(&m->cone_marks, n, cap) || grow_optional(&m->col_iis_priorities, n, cap) ||
      grow_optional(&m->qc_col_counts, n, cap) || grow_optional(&m->semicont_positions, n, cap) ||
      grow_optional(&m->qc_scratch, 2 * n, 2 * cap))
    return PMERR_OUT_OF_MEMORY;
  m->col_capacity = capacity;
  return 0;
}

int grow_row_section(ModelRecord* m, int capacity) {
  if (capacity <= m->row_capacity && m->rhs) return 0;
  const alloc_count cap = capacity;
  const alloc_count r = m->n_cons;
  if (!m->rhs) {
    if (DoubleCalloc(&m->rhs, cap + 1, PM_HERE) || CharCalloc(&m->row_senses, cap + 1, PM_HERE))
      return PMERR_OUT_OF_MEMORY;
    m->row_capacity = capacity;
    return 0;
  }
  if (grow_optional(&m->rhs, r, cap + 1) || grow_optional(&m->ranges, r, cap + 1) ||
      grow_optional(&m->row_senses, r, cap + 1) || grow_optional(&m->nlp_row_counts, r + 1, cap + 1) ||
      grow_optional(&m->row_name_offsets, r, cap + 1) ||
      grow_optional(&m->row_iis_priorities, r, cap) ||
      grow_optional(&m->gradient_row_mask, r + 1, cap + 1))
    return PMERR_OUT_OF_MEMORY;
  if (m->gradient_row_mask) m->gradient_mask_length = capacity + 1;
  if (m->qc_row_map) {
    if (grow_optional(&m->qc_row_map, m->qc_row_map_length, cap + 1)) return PMERR_OUT_OF_MEMORY;
    m->qc_row_map_length = capacity + 1;
  }
  m->row_capacity = capacity;
  return 0;
}

int grow_nonzero_section(ModelRecord* m, int capacity) {
  if (capacity <= m->nonzero_capacity && m->values && m->row_indices) return 0;
  const alloc_count cap = static_cast<alloc_count>(capacity) + 1;
  if (IntRealloc(&m->row_indices, cap, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  if (DoubleRealloc(&m->values, cap, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  m->nonzero_capacity = capacity;
  return 0;
}

void drop_outside_task(ModelRecord* model) {
  ExternalSolverRecord* record = model_outside_solver(model);
  if (record && record->deleteModel && model->xsolver_task) record->deleteModel(&model->xsolver_task);
  model->xsolver_task = nullptr;
}

void free_solver_memory_keep_task(ModelRecord* model) {
  void* task = model->xsolver_task;
  model->xsolver_task = nullptr;
  PMfreeSolverMemory(model);
  model->xsolver_task = task;
}

void post_loaded_mark(ModelRecord* model) {
  model->status = 14;
  if (SolutionRecord* s = model->sol) {
    s->model_status = 14;
    if (s->basis_status != 13) s->basis_status = 14;
    if (s->primal_status != 13) s->primal_status = 12;
    s->method = 0;
  }
}

void post_status_mark(ModelRecord* model) {
  model->status = 14;
  if (SolutionRecord* s = model->sol) {
    s->model_status = 14;
    if (s->primal_status != 13) s->primal_status = 12;
    s->method = 0;
  }
}

int resize_ints(int** array, long long count) {
  if (count >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  return IntRealloc(array, static_cast<alloc_count>(std::max(count, 1LL)), PM_HERE) ? PMERR_OUT_OF_MEMORY : 0;
}

int resize_doubles(double** array, long long count) {
  if (count >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  return DoubleRealloc(array, static_cast<alloc_count>(std::max(count, 1LL)), PM_HERE) ? PMERR_OUT_OF_MEMORY
                                                                                       : 0;
}

int resize_chars(char** array, long long count) {
  if (count >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  return CharRealloc(array, static_cast<alloc_count>(std::max(count, 1LL)), PM_HERE) ? PMERR_OUT_OF_MEMORY : 0;
}

void post_mip_and_binary_copy(ModelRecord* model, int flags) {
  if (!model_in_mip_mode(model) && model->mipsol) {
    mip_dual_cache_drop(model->mipsol);  // the LP at the incumbent changed with the model
    if (flags & 2) model->mipsol->MIPstatus = 12;
    if (flags & 1) PMmipdeleteSolution(&model->mipsol);
  }
  if (model->binary_model) PMdeleteModel(&model->binary_model);
}

void post_presolve_data(ModelRecord* model) {
  if (model->presolved_model || model->postsolve_stack) PMfreePresolvMemory(model);
}

void post_nlp_solver_memory(ModelRecord* model) { PMfreeNLPSolverMemory(model); }
void post_jacobian(ModelRecord* model) { PMdeleteJacobian(model); }
void post_row_copy(ModelRecord* model) { model->row_copy_flag = 0; }
void post_cut_pool(ModelRecord* model) { model->cut_valid = 0; }

void post_derived_analyses(ModelRecord* model, bool ius_with_iis_only) {
  if (model_in_mip_mode(model)) return;
  PMdeleteBlockInfo(&model->block_info);
  if (model->iis_pam && model->iis_pam->busy) return;
  const bool had_iis = model->iis_info != nullptr;
  PMdeleteIISInfo(&model->iis_info);
  if (!ius_with_iis_only || had_iis) PMdeleteIUSInfo(&model->ius_info);
}

void post_statistics(ModelRecord* model) { stats_mark_changed(model); }

namespace {

// Lays the four per-matrix arrays of the quadratic block out for
// `capacity` matrices (zero-filled beyond the ones in use).
int relayout_quadratic_block(ModelRecord* m, int capacity) {
  int* block = nullptr;
  if (IntCalloc(&block, 4 * static_cast<alloc_count>(std::max(capacity, 1)), PM_HERE)) return PMERR_OUT_OF_MEMORY;
  const int used = m->qc_term_counts ? std::min(m->qc_row_count, capacity) : 0;
  if (used > 0) {
    std::memcpy(block, m->qc_term_counts, sizeof(int) * static_cast<size_t>(used));
    std::memcpy(block + capacity, m->qc_row_indices, sizeof(int) * static_cast<size_t>(used));
    std::memcpy(block + 2 * capacity, m->qc_starts, sizeof(int) * static_cast<size_t>(used));
    std::memcpy(block + 3 * capacity, m->qc_fourth, sizeof(int) * static_cast<size_t>(used));
  }
  pm_free(&m->qc_term_counts);
  m->qc_term_counts = block;
  m->qc_row_indices = block + capacity;
  m->qc_starts = block + 2 * capacity;
  m->qc_fourth = block + 3 * capacity;
  m->qc_row_capacity = capacity;
  return 0;
}

int size_quadratic_block(ModelRecord* m, int request) {
  if (request == m->qc_row_capacity && (request == 0 || m->qc_term_counts)) return 0;
  if (m->qc_row_capacity == 0 || !m->qc_term_counts) {
    if (request == 0) return 0;
    if (int rc = relayout_quadratic_block(m, request)) return rc;
    const long long map_length = static_cast<long long>(std::max(m->row_capacity, m->n_cons)) + 1;
    if (!m->qc_row_map || m->qc_row_map_length < map_length) {
      pm_free(&m->qc_row_map);
      if (IntCalloc(&m->qc_row_map, static_cast<alloc_count>(map_length), PM_HERE)) return PMERR_OUT_OF_MEMORY;
      m->qc_row_map_length = static_cast<int>(map_length);
    }
    return 0;
  }
  const int target = std::max(request, m->qc_row_count);
  if (target == 0) {
    freeQCmem(m);
    pm_free(&m->qc_row_map);
    pm_free(&m->qc_col_counts);
    m->qc_row_map_length = 0;
    m->qc_term_capacity = m->qc_term_count = 0;
    m->qc_row_capacity = m->qc_row_count = 0;
    m->qc_eval_cursor = 0;
    return 0;
  }
  if (target == m->qc_row_capacity) return 0;
  return relayout_quadratic_block(m, target);
}

int size_quadratic_terms(ModelRecord* m, int request) {
  if (m->qc_row_capacity <= 0 || request == m->qc_term_capacity) return 0;
  int target = request;
  if (m->qc_term_capacity == 0 && !m->qc_term_rows) {
    if (IntCalloc(&m->qc_term_rows, static_cast<alloc_count>(std::max(target, 1)), PM_HERE) ||
        IntCalloc(&m->qc_term_first, static_cast<alloc_count>(std::max(target, 1)), PM_HERE) ||
        IntCalloc(&m->qc_term_second, static_cast<alloc_count>(std::max(target, 1)), PM_HERE) ||
        DoubleCalloc(&m->qc_term_coefs, static_cast<alloc_count>(std::max(target, 1)), PM_HERE))
      return PMERR_OUT_OF_MEMORY;
  } else {
    target = std::max(request, m->qc_term_count);
    if (target == 0) {
      pm_free(&m->qc_term_rows);
      pm_free(&m->qc_term_first);
      pm_free(&m->qc_term_second);
      pm_free(&m->qc_term_coefs);
      pm_free(&m->qc_scratch);
      m->qc_term_capacity = 0;
      return 0;
    }
    if (resize_ints(&m->qc_term_rows, target) || resize_ints(&m->qc_term_first, target) ||
        resize_ints(&m->qc_term_second, target) || resize_doubles(&m->qc_term_coefs, target))
      return PMERR_OUT_OF_MEMORY;
  }
  if (!m->qc_scratch &&
      DoubleCalloc(&m->qc_scratch, 2 * static_cast<alloc_count>(std::max({m->col_capacity, m->n_vars, 1})), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  m->qc_term_capacity = target;
  return 0;
}

int size_nonlinear_nonzeros(ModelRecord* m, int request) {
  const int target = std::max(request, m->nlp_nonzeros);
  if (target == m->nlp_nonzero_capacity) return 0;
  if (target > 0 && m->nlp_positions) {
    if (resize_ints(&m->nlp_positions, target)) return PMERR_OUT_OF_MEMORY;
  } else if (target > 0) {
    const alloc_count columns = static_cast<alloc_count>(std::max({m->col_capacity, m->n_vars, 1}));
    const alloc_count rows = static_cast<alloc_count>(std::max(m->row_capacity, m->n_cons)) + 1;
    if ((!m->nlp_col_starts && IntCalloc(&m->nlp_col_starts, columns + 1, PM_HERE)) ||
        (!m->nlp_col_lengths && IntCalloc(&m->nlp_col_lengths, columns, PM_HERE)) ||
        IntCalloc(&m->nlp_positions, static_cast<alloc_count>(target), PM_HERE) ||
        (!m->nlp_row_counts && IntCalloc(&m->nlp_row_counts, rows, PM_HERE)))
      return PMERR_OUT_OF_MEMORY;
  } else {
    pm_free(&m->nlp_col_starts);
    pm_free(&m->nlp_col_lengths);
    pm_free(&m->nlp_positions);
    pm_free(&m->nlp_row_counts);
    // A nonlinear objective holds no matrix positions: its list stays.
    if (m->nlp_obj_count <= 0) {
      pm_free(&m->nlp_obj_columns);
      pm_free(&m->nlp_col_marks);
      m->nlp_obj_count = 0;
    }
  }
  m->nlp_nonzero_capacity = target;
  return 0;
}

// Reallocates an optional array (left alone when absent) to `count` entries.
template <class T>
int shrink_optional(T** array, alloc_count count) {
  if (!*array) return 0;
  return grow_array(array, count) ? PMERR_OUT_OF_MEMORY : 0;
}

// The column section down to `capacity` (at least the columns in use):
// every per-column array except the branching priorities and the two
// initial points, which keep their size.
int shrink_column_section(ModelRecord* m, int capacity) {
  const alloc_count cap = capacity;
  if (shrink_optional(&m->objective, cap) || shrink_optional(&m->column_starts, cap + 1) ||
      shrink_optional(&m->lower_bounds, cap) || shrink_optional(&m->upper_bounds, cap) ||
      shrink_optional(&m->column_lengths, cap) || shrink_optional(&m->column_types, cap) ||
      shrink_optional(&m->nlp_col_starts, cap + 1) || shrink_optional(&m->nlp_col_lengths, cap) ||
      shrink_optional(&m->nlp_obj_columns, cap) || shrink_optional(&m->nlp_col_marks, cap) ||
      shrink_optional(&m->col_name_offsets, cap) || shrink_optional(&m->cone_marks, cap) ||
      shrink_optional(&m->col_iis_priorities, cap) || shrink_optional(&m->qc_col_counts, cap) ||
      shrink_optional(&m->semicont_positions, cap) || shrink_optional(&m->qc_scratch, 2 * cap))
    return PMERR_OUT_OF_MEMORY;
  m->col_capacity = capacity;
  return 0;
}

// The row section down to `capacity` (at least the rows in use).
int shrink_row_section(ModelRecord* m, int capacity) {
  const alloc_count cap = capacity;
  if (shrink_optional(&m->rhs, cap + 1) || shrink_optional(&m->ranges, cap + 1) ||
      shrink_optional(&m->row_senses, cap + 1) || shrink_optional(&m->nlp_row_counts, cap + 1) ||
      shrink_optional(&m->row_name_offsets, cap + 1) ||
      shrink_optional(&m->row_iis_priorities, cap) ||
      shrink_optional(&m->gradient_row_mask, cap + 1))
    return PMERR_OUT_OF_MEMORY;
  if (m->gradient_row_mask) m->gradient_mask_length = capacity + 1;
  if (m->qc_row_map) {
    if (shrink_optional(&m->qc_row_map, cap + 1)) return PMERR_OUT_OF_MEMORY;
    m->qc_row_map_length = capacity + 1;
  }
  m->row_capacity = capacity;
  return 0;
}

// Grows a section to the request, or shrinks it to max(request, in use)
// when that is below its capacity; 0 leaves it alone.
int size_column_section(ModelRecord* m, int request) {
  if (request <= 0) return 0;
  if (request > m->col_capacity || !m->objective) return grow_column_section(m, std::max(request, m->n_vars));
  const int target = std::max(request, m->n_vars);
  return target < m->col_capacity ? shrink_column_section(m, target) : 0;
}

int size_row_section(ModelRecord* m, int request) {
  if (request <= 0) return 0;
  if (request > m->row_capacity || !m->rhs) return grow_row_section(m, std::max(request, m->n_cons));
  const int target = std::max(request, m->n_cons);
  return target < m->row_capacity ? shrink_row_section(m, target) : 0;
}

// Nonzeros: a request above the capacity grows both arrays; one at or
// below it makes them exactly max(request, end of the used area) (no
// columns: nothing) plus the spare entry.
int size_nonzero_section(ModelRecord* m, int request) {
  if (request <= 0) return 0;
  if (request > m->nonzero_capacity || !m->values || !m->row_indices) {
    const int used = m->column_starts && m->n_vars > 0 ? m->column_starts[m->n_vars] : 0;
    return grow_nonzero_section(m, std::max(request, used));
  }
  const int target = m->n_vars > 0 && m->column_starts ? std::max(request, m->column_starts[m->n_vars]) : 0;
  const alloc_count entries = static_cast<alloc_count>(target) + 1;
  if (IntRealloc(&m->row_indices, entries, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  if (DoubleRealloc(&m->values, entries, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  m->nonzero_capacity = target;
  return 0;
}

int set_prob_alloc_sizes(ModelRecord* m, int variables, int constraints, int nonzeros,
                         int matrices, int terms, int nonlinear) {
  if (int rc = size_column_section(m, variables)) return rc;
  if (int rc = size_row_section(m, constraints)) return rc;
  if (int rc = size_nonzero_section(m, nonzeros)) return rc;
  if (matrices >= 0)
    if (int rc = size_quadratic_block(m, matrices)) return rc;
  if (terms >= 0)
    if (int rc = size_quadratic_terms(m, terms)) return rc;
  if (nonlinear >= 0)
    if (int rc = size_nonlinear_nonzeros(m, nonlinear)) return rc;
  return 0;
}

int grow_name_text(char** text, int* capacity, int request, int extra) {
  if (*text) {
    if (request < *capacity) return 0;
    if (CharRealloc(text, static_cast<alloc_count>(request) + extra, PM_HERE)) return PMERR_OUT_OF_MEMORY;
    *capacity = request;
    return 0;
  }
  if (request == 0) return 0;
  if (CharCalloc(text, static_cast<alloc_count>(request) + extra, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  *capacity = request;
  return 0;
}

int add_empty_spaces(ModelRecord* m, const int* extra) {
  const int n = m->n_vars;
  if (n <= 0 || !m->column_starts) return 0;
  int* start = m->column_starts;
  int* length = m->column_lengths;
  long long total = 0;
  for (int j = 0; j < n; ++j) {
    if (extra[j] <= 0) continue;
    const int gap = start[j + 1] - start[j] - length[j];
    total += std::max(0, extra[j] - gap);
  }
  if (total == 0) return 0;
  const long long end = static_cast<long long>(start[n]) + total;
  if (end >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  if (int rc = grow_nonzero_section(m, std::max(m->nonzero_capacity, static_cast<int>(end)))) return rc;
  int e = static_cast<int>(end);
  int old_next = start[n];  // start[j + 1] before this pass moved it
  for (int j = n - 1; j >= 0; --j) {
    const int gap = old_next - start[j] - length[j];
    const int old_start = start[j];
    old_next = old_start;
    start[j + 1] = e;
    e -= length[j] + std::max(gap, extra[j]);
    if (e != old_start) {
      for (int k = length[j] - 1; k >= 0; --k) {
        m->row_indices[e + k] = m->row_indices[old_start + k];
        m->values[e + k] = m->values[old_start + k];
      }
      start[j] = e;
    }
  }
  if (m->cut_pool) m->cut_valid = 0;
  return 0;
}

int add_nlp_empty_spaces(ModelRecord* m, const int* extra) {
  const int n = m->n_vars;
  if (n <= 0) return 0;
  long long total = 0;
  for (int j = 0; j < n; ++j) total += std::max(0, extra[j]);
  if (total == 0) return 0;
  const long long used = m->nlp_col_starts ? m->nlp_col_starts[n] : m->nlp_nonzeros;
  if (used + total + 1 >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  const int request = std::max(m->nlp_nonzero_capacity, static_cast<int>(used + total + 1));
  if (int rc = set_prob_alloc_sizes(m, -1, -1, -1, -1, -1, request)) return rc;
  int* start = m->nlp_col_starts;
  const int* length = m->nlp_col_lengths;
  int e = static_cast<int>(start[n] + total);
  int old_next = start[n];
  for (int j = n - 1; j >= 0; --j) {
    const int old_start = start[j];
    const int span = old_next - old_start + std::max(0, extra[j]);
    old_next = old_start;
    start[j + 1] = e;
    e -= span;
    if (e != old_start)
      for (int k = length[j] - 1; k >= 0; --k) m->nlp_positions[e + k] = m->nlp_positions[old_start + k];
    start[j] = e;
  }
  return 0;
}

}  // namespace

int add_column_room(ModelRecord* model, const int* extra) { return add_empty_spaces(model, extra); }

int append_names(char** text, int** offsets, int* capacity, int old_count, int count,
                 char* const* names, int offset_count) {
  if (!names && !*text) return 0;
  const bool create = !*text;
  long long used = 0;
  if (!create && old_count > 0) {
    const int last = (*offsets)[old_count - 1];
    used = last + static_cast<long long>(std::strlen(*text + last)) + 1;
  }
  if (create) used = old_count;  // the old entries get empty names
  long long total = used;
  for (int k = 0; k < count; ++k)
    total += (names && names[k] ? static_cast<long long>(std::strlen(names[k])) : 0) + 1;
  if (total + 1 >= 0x7fffffff) return PMERR_OUT_OF_MEMORY;
  if (create || total >= *capacity) {
    if (CharRealloc(text, static_cast<alloc_count>(total) + 1, PM_HERE)) return PMERR_OUT_OF_MEMORY;
    if (create) std::memset(*text, 0, static_cast<std::size_t>(total) + 1);
    *capacity = static_cast<int>(total);
  }
  if (IntRealloc(offsets, offset_count, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  if (create)
    for (int i = 0; i < old_count; ++i) (*offsets)[i] = i;
  int position = static_cast<int>(used);
  for (int k = 0; k < count; ++k) {
    const char* name = names && names[k] ? names[k] : "";
    const std::size_t length = std::strlen(name);
    (*offsets)[old_count + k] = position;
    std::memcpy(*text + position, name, length + 1);
    position += static_cast<int>(length) + 1;
  }
  return 0;
}

void compact_names(char* text, int* offsets, const int* map, int old_count) {
  if (!text || !offsets) return;
  int position = 0;
  for (int i = 0; i < old_count; ++i) {
    if (map[i] < 0) continue;
    const char* name = text + offsets[i];
    const std::size_t length = std::strlen(name);
    std::memmove(text + position, name, length + 1);
    offsets[map[i]] = position;
    position += static_cast<int>(length) + 1;
  }
}

}  // namespace pm

extern "C" PM_API int PMsetProbAllocSizes(pPMmodel pModel, int nVars, int nCons, int nQCmatrices,
                                          int nNonzeros, int nQCterms, int nNLPnonzeros) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::set_prob_alloc_sizes(pModel, nVars, nCons, nNonzeros, nQCmatrices, nQCterms, nNLPnonzeros);
  });
}

extern "C" PM_API int PMsetProbNameAllocSizes(pPMmodel pModel, int nVarNameBytes, int nConNameBytes) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    if (int rc = pm::grow_name_text(&pModel->row_name_text, &pModel->row_name_length, nConNameBytes, 1))
      return rc;
    return pm::grow_name_text(&pModel->col_name_text, &pModel->col_name_length, nVarNameBytes, 1);
  });
}

extern "C" PM_API int PMaddEmptySpacesAcolumns(pPMmodel pModel, int* paiExtra) {
  if (!pModel || !paiExtra) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::add_empty_spaces(pModel, paiExtra); });
}

extern "C" PM_API int PMaddEmptySpacesAcolumns2(pPMmodel pModel, int* paiExtra) {
  return PMaddEmptySpacesAcolumns(pModel, paiExtra);
}

extern "C" PM_API int PMaddEmptySpacesNLPAcolumns(pPMmodel pModel, int* paiExtra) {
  if (!pModel || !paiExtra) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::add_nlp_empty_spaces(pModel, paiExtra); });
}

extern "C" PM_API int PMIapplyPostModifyCommonTasks(pPMmodel pModel, int nFlags) {
  if (!pModel) return PMERR_NULL_POINTER;
  pm::post_mip_and_binary_copy(pModel, nFlags);
  return 0;
}
