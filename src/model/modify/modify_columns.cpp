// Changes of the nonzeros of one matrix column: set or insert coefficients
// (PMmodifyAj, PMmodifyAij) and remove them (PMdeleteAj). Columns are kept
// in ascending row order; nonlinear positions follow their entries.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "mip/driver/bandb_pam.h"
#include "model/modify/modify_common.h"

namespace pm {
namespace {

using SlotModifyAj = int (*)(void*, void*, int, int, int*, double*);
using SlotDeleteAj = int (*)(void*, void*, int, int, int*);

int check_column_rows(const ModelRecord* model, int column, int count, const int* rows) {
  if (column < 0 || column >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
  for (int k = 0; k < count; ++k)
    if (rows[k] < 0 || rows[k] >= model->n_cons) return PMERR_INDEX_OUT_OF_RANGE;
  return 0;
}

// Position of `row` in column j, or -1.
int find_entry(const ModelRecord* model, int j, int row) {
  const int* first = model->row_indices + model->column_starts[j];
  const int* last = first + model->column_lengths[j];
  const int* it = std::lower_bound(first, last, row);
  return it != last && *it == row ? static_cast<int>(it - model->row_indices) : -1;
}

bool has_nlp_structure(const ModelRecord* model) {
  return model->nlp_col_starts && model->nlp_col_lengths && model->nlp_positions;
}

int modify_aj(ModelRecord* model, int j, int count, int* rows, double* values) {
  if (int rc = check_column_rows(model, j, count, rows)) return rc;
  if (!model->transposed_flag)
    if (int rc = PMtransposeA(model)) return rc;
  // Overwrite pass; rows missing from the column are gathered (a row given
  // twice keeps its later value).
  std::vector<std::pair<int, double>> inserts;
  for (int k = 0; k < count; ++k) {
    const double v = values ? values[k] : 0.0;
    const int p = find_entry(model, j, rows[k]);
    if (p >= 0) {
      model->values[p] = v;
    } else {
      inserts.emplace_back(rows[k], v);
    }
  }
  std::stable_sort(inserts.begin(), inserts.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::pair<int, double>> unique;
  for (const auto& e : inserts) {
    if (!unique.empty() && unique.back().first == e.first) {
      unique.back().second = e.second;
    } else {
      unique.push_back(e);
    }
  }
  const int added = static_cast<int>(unique.size());
  if (added > 0) {
    const int n = model->n_vars;
    int* start = model->column_starts;
    int* length = model->column_lengths;
    const int gap = start[j + 1] - start[j] - length[j];
    const int need = added - gap;
    if (need > 0) {
      const long long end = static_cast<long long>(start[n]) + need;
      if (end >= 0x7fffffff - 100) return PMERR_OUT_OF_MEMORY;
      if (end > model->nonzero_capacity)
        if (int rc = grow_nonzero_section(model, model->nonzero_capacity + need + 100)) return rc;
      for (int p = start[n] - 1; p >= start[j + 1]; --p) {
        model->row_indices[p + need] = model->row_indices[p];
        model->values[p + need] = model->values[p];
      }
      for (int c = j + 1; c <= n; ++c) start[c] += need;
    }
    // Merge from the back: old entries and new ones, both ascending.
    const int s = start[j];
    const int old_len = length[j];
    if (has_nlp_structure(model)) {
      // Each nonlinear position moves by the inserted rows below its row.
      const int ns = model->nlp_col_starts[j];
      for (int q = ns; q < ns + model->nlp_col_lengths[j]; ++q) {
        const int row = model->row_indices[s + model->nlp_positions[q]];
        const auto below = std::lower_bound(unique.begin(), unique.end(), row,
                                            [](const auto& e, int r) { return e.first < r; });
        model->nlp_positions[q] += static_cast<int>(below - unique.begin());
      }
    }
    int a = old_len - 1;
    int b = added - 1;
    for (int w = old_len + added - 1; w >= 0 && b >= 0; --w) {
      if (a >= 0 && model->row_indices[s + a] > unique[static_cast<size_t>(b)].first) {
        model->row_indices[s + w] = model->row_indices[s + a];
        model->values[s + w] = model->values[s + a];
        --a;
      } else {
        model->row_indices[s + w] = unique[static_cast<size_t>(b)].first;
        model->values[s + w] = unique[static_cast<size_t>(b)].second;
        --b;
      }
    }
    length[j] += added;
    model->nonzero_count += added;
  }
  post_jacobian(model);
  post_row_copy(model);
  if (model->cut_pool) post_cut_pool(model);
  post_loaded_mark(model);
  post_presolve_data(model);
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::modifyAj);
  const int rc = post_forward_and_keep(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotModifyAj>(slot)(model, task, j, count, rows, values);
  });
  post_nlp_solver_memory(model);
  post_mip_and_binary_copy(model, 2);
  post_derived_analyses(model, true);
  // The statistics follow the matrix: mark them for recomputation.
  post_statistics(model);
  return rc;
}

int delete_aj(ModelRecord* model, int j, int count, int* rows) {
  if (int rc = check_column_rows(model, j, count, rows)) return rc;
  if (!model->transposed_flag)
    if (int rc = PMtransposeA(model)) return rc;
  if (count <= 0) return 0;
  const int s = model->column_starts[j];
  const int len = model->column_lengths[j];
  std::vector<char> dead(static_cast<size_t>(len), 0);
  int deleted = 0;
  for (int k = 0; k < count; ++k) {
    const int p = find_entry(model, j, rows[k]);
    if (p >= 0 && !dead[static_cast<size_t>(p - s)]) {
      dead[static_cast<size_t>(p - s)] = 1;
      ++deleted;
    }
  }
  if (deleted == 0) return 0;
  std::vector<int> new_place(static_cast<size_t>(len), -1);
  const std::vector<int> old_rows(model->row_indices + s, model->row_indices + s + len);
  int kept = 0;
  for (int p = 0; p < len; ++p) {
    if (dead[static_cast<size_t>(p)]) continue;
    new_place[static_cast<size_t>(p)] = kept;
    model->row_indices[s + kept] = model->row_indices[s + p];
    model->values[s + kept] = model->values[s + p];
    ++kept;
  }
  if (has_nlp_structure(model) && model->nlp_col_lengths[j] > 0) {
    const int ns = model->nlp_col_starts[j];
    const int nl = model->nlp_col_lengths[j];
    int nkept = 0;
    for (int q = ns; q < ns + nl; ++q) {
      const int old = model->nlp_positions[q];
      const int place = new_place[static_cast<size_t>(old)];
      if (place >= 0) {
        model->nlp_positions[ns + nkept++] = place;
      } else if (model->nlp_row_counts) {
        --model->nlp_row_counts[old_rows[static_cast<size_t>(old)]];
      }
    }
    model->nlp_nonzeros -= nl - nkept;
    model->nlp_col_lengths[j] = nkept;
    const bool objective_nonlinear = model->nlp_col_marks && model->nlp_col_marks[j] > 0;
    if (nkept == 0 && !objective_nonlinear) --model->nlp_var_count;
  }
  model->column_lengths[j] = kept;
  model->nonzero_count -= deleted;
  post_jacobian(model);
  post_row_copy(model);
  if (model->cut_pool) post_cut_pool(model);
  post_statistics(model);
  post_loaded_mark(model);
  post_presolve_data(model);
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::deleteAj);
  const int rc = post_forward_and_keep(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotDeleteAj>(slot)(model, task, j, count, rows);
  });
  post_nlp_solver_memory(model);
  post_mip_and_binary_copy(model, 2);
  post_derived_analyses(model, true);
  return rc;
}

// Creates an empty nonlinear structure with room for `capacity` positions.
int create_nlp_structure(ModelRecord* model, int capacity) {
  const alloc_count columns = static_cast<alloc_count>(std::max({model->col_capacity, model->n_vars, 1}));
  const alloc_count rows = static_cast<alloc_count>(std::max({model->row_capacity, model->n_cons, 0}));
  if (IntCalloc(&model->nlp_col_starts, columns + 1, PM_HERE) ||
      IntCalloc(&model->nlp_col_lengths, columns, PM_HERE) ||
      IntCalloc(&model->nlp_positions, static_cast<alloc_count>(capacity), PM_HERE) ||
      (!model->nlp_row_counts && IntCalloc(&model->nlp_row_counts, rows + 1, PM_HERE))) {
    pm_free(&model->nlp_col_starts);
    pm_free(&model->nlp_col_lengths);
    pm_free(&model->nlp_positions);
    return PMERR_OUT_OF_MEMORY;
  }
  model->nlp_nonzero_capacity = capacity;
  model->nlp_nonzeros = 0;
  return 0;
}

int add_nlp_aj(ModelRecord* model, int j, int count, int* rows, double* values) {
  if (j < 0 || j >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
  for (int k = 0; k < count; ++k)
    if (rows[k] < 0 || rows[k] >= model->n_cons) return PMERR_INDEX_OUT_OF_RANGE;
  for (int k = 1; k < count; ++k) {
    if (rows[k] == rows[k - 1]) return PMERR_INDEX_DUPLICATE;
    if (rows[k] < rows[k - 1]) return 2063;
  }
  if (!model->transposed_flag)
    if (int rc = PMtransposeA(model)) return rc;
  if (!has_nlp_structure(model)) {
    if (int rc = create_nlp_structure(model, count + 10)) return rc;
    if (model->bandb_pam) model->bandb_pam->nlp_convex = 0;
  }
  const int h = model->nlp_col_lengths[j];
  if (int rc = modify_aj(model, j, count, rows, values)) return rc;
  // Rows already nonlinear in the column stay as they are.
  const int s = model->column_starts[j];
  int* nstart = model->nlp_col_starts;
  std::vector<int> positions(model->nlp_positions + nstart[j], model->nlp_positions + nstart[j] + h);
  std::vector<int> fresh;
  for (int k = 0; k < count; ++k) {
    const bool known = std::any_of(positions.begin(), positions.end(),
                                   [&](int q) { return model->row_indices[s + q] == rows[k]; });
    if (!known) fresh.push_back(rows[k]);
  }
  const int added = static_cast<int>(fresh.size());
  if (added == 0) return 0;
  const int n = model->n_vars;
  const int room = nstart[j + 1] - nstart[j] - h;
  if (room < added) {
    const int deficit = added - room;
    if (static_cast<long long>(nstart[n]) + deficit >= model->nlp_nonzero_capacity) {
      const long long capacity = static_cast<long long>(model->nlp_nonzero_capacity) + deficit + 100;
      if (int rc = resize_ints(&model->nlp_positions, capacity)) return rc;
      model->nlp_nonzero_capacity = static_cast<int>(capacity);
    }
    for (int q = nstart[n] - 1; q >= nstart[j + 1]; --q) model->nlp_positions[q + deficit] = model->nlp_positions[q];
    for (int c = j + 1; c <= n; ++c) nstart[c] += deficit;
  }
  const bool objective_nonlinear = model->nlp_col_marks && model->nlp_col_marks[j] > 0;
  if (h == 0 && !objective_nonlinear) ++model->nlp_var_count;
  for (int row : fresh) {
    if (model->nlp_row_counts && model->nlp_row_counts[row]++ == 0) ++model->nlp_row_count;
    positions.push_back(find_entry(model, j, row) - s);
  }
  std::sort(positions.begin(), positions.end());
  std::copy(positions.begin(), positions.end(), model->nlp_positions + nstart[j]);
  model->nlp_col_lengths[j] = h + added;
  model->nlp_nonzeros += added;
  return 0;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMaddNLPAj(pPMmodel pModel, int iVar1, int nRows, int* paiRows, double* padAj) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->qc_term_count > 0 || pModel->cone_member_count > 0) return PMERR_ALREADY_LOADED;
  if (!paiRows) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::add_nlp_aj(pModel, iVar1, nRows < 0 ? 0 : nRows, paiRows, padAj); });
}

extern "C" PM_API int PMmodifyAj(pPMmodel pModel, int iVar1, int nRows, int* paiRows, double* padAj) {
  if (!pModel || !paiRows) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::modify_aj(pModel, iVar1, nRows < 0 ? 0 : nRows, paiRows, padAj); });
}

extern "C" PM_API int PMmodifyAij(pPMmodel pModel, int iRow, int iVar, double dValue) {
  return PMmodifyAj(pModel, iVar, 1, &iRow, &dValue);
}

extern "C" PM_API int PMdeleteAj(pPMmodel pModel, int iVar1, int nRows, int* paiRows) {
  if (!pModel || (!paiRows && nRows > 0)) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::delete_aj(pModel, iVar1, nRows < 0 ? 0 : nRows, paiRows); });
}
