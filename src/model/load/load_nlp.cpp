// Loading of the nonlinear structure of a model: which matrix entries are
// nonlinear (entries the linear data lacks are inserted with value 0) and
// which columns occur nonlinearly in the objective.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/containers/lmat.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "model/record/structure.h"

namespace pm {
namespace {

alloc_count column_capacity(const ModelRecord* model) {
  return static_cast<alloc_count>(std::max({model->n_vars, model->col_capacity, 1}));
}

void drop_nonlinear(ModelRecord* model) {
  pm_free(&model->nlp_col_starts);
  pm_free(&model->nlp_col_lengths);
  pm_free(&model->nlp_positions);
  pm_free(&model->nlp_obj_columns);
  pm_free(&model->nlp_col_marks);
  pm_free(&model->nlp_row_counts);
  lmat_destroy(&model->nlp_row_pattern);
  model->nlp_nonzeros = model->nlp_nonzero_capacity = model->nlp_obj_count = 0;
  model->nlp_var_count = model->nlp_row_count = 0;
}

// Gives every column j at least `need[j]` free places after its used
// entries, moving the columns apart in fresh value and row arrays.
int widen_columns(ModelRecord* model, const std::vector<int>& need) {
  const int n = model->n_vars;
  int* starts = model->column_starts;
  const int* lengths = model->column_lengths;
  std::vector<long long> new_starts(static_cast<std::size_t>(n) + 1, 0);
  for (int j = 0; j < n; ++j) {
    const long long span = starts[j + 1] - starts[j];
    new_starts[j + 1] = new_starts[j] + std::max<long long>(span, lengths[j] + need[j]);
  }
  const long long total = new_starts[n];
  if (total > 0x7ffffffe) return PMERR_BAD_TOTAL_NONZEROS;
  int* rows = nullptr;
  double* values = nullptr;
  if (IntCalloc(&rows, static_cast<alloc_count>(total) + 1, PM_HERE) ||
      DoubleCalloc(&values, static_cast<alloc_count>(total) + 1, PM_HERE)) {
    pm_free(&rows);
    return PMERR_OUT_OF_MEMORY;
  }
  for (int j = 0; j < n; ++j) {
    std::memcpy(rows + new_starts[j], model->row_indices + starts[j], sizeof(int) * lengths[j]);
    std::memcpy(values + new_starts[j], model->values + starts[j], sizeof(double) * lengths[j]);
  }
  for (int j = 0; j <= n; ++j) starts[j] = static_cast<int>(new_starts[j]);
  pm_free(&model->row_indices);
  pm_free(&model->values);
  model->row_indices = rows;
  model->values = values;
  model->nonzero_capacity = static_cast<int>(total);
  return 0;
}

// Inserts row `row` with value 0 at position `at` of column j (the column
// has free room); later entries move up by one.
void insert_entry(ModelRecord* model, int j, int at, int row) {
  const int end = model->column_starts[j] + model->column_lengths[j];
  for (int p = end; p > at; --p) {
    model->row_indices[p] = model->row_indices[p - 1];
    model->values[p] = model->values[p - 1];
  }
  model->row_indices[at] = row;
  model->values[at] = 0.0;
  ++model->column_lengths[j];
  ++model->nonzero_count;
}

int load_nlp(ModelRecord* model, const int* col_starts, const int* col_counts, const double* values,
             const int* rows, int obj_count, const int* obj_columns, const double* obj_values) {
  const int n = model->n_vars;
  const int m = model->n_cons;
  if (obj_count < 0) return PMERR_ERROR_IN_INPUT;
  if (model->nlp_col_starts || model->nlp_nonzeros > 0 || model->nlp_obj_count > 0) {
    PMfreeNLPSolverMemory(model);
    drop_nonlinear(model);
  }
  if (!model->transposed_flag) {
    if (int rc = PMtransposeA(model)) return rc;
  }
  if (model->bandb_pam) model->bandb_pam->nlp_convex = 0;
  model->nlp_var_count = model->nlp_row_count = 0;
  long long total = 0;
  for (int j = 0; j < n; ++j) {
    if (col_counts[j] < 0 || col_starts[j] < 0) return PMERR_ERROR_IN_INPUT;
    total += col_counts[j];
  }
  if (total > 0x7ffffffe) return PMERR_BAD_TOTAL_NONZEROS;
  const alloc_count ncap = column_capacity(model);
  const alloc_count mcap = static_cast<alloc_count>(std::max({m, model->row_capacity, 0})) + 1;
  if (IntCalloc(&model->nlp_col_starts, ncap + 1, PM_HERE) ||
      IntCalloc(&model->nlp_col_lengths, ncap, PM_HERE) ||
      IntCalloc(&model->nlp_positions, static_cast<alloc_count>(obj_count) + 1 + total, PM_HERE) ||
      IntCalloc(&model->nlp_obj_columns, ncap, PM_HERE) ||
      IntCalloc(&model->nlp_col_marks, ncap, PM_HERE) ||
      IntCalloc(&model->nlp_row_counts, mcap, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  if (n > 0) std::memcpy(model->nlp_col_lengths, col_counts, sizeof(int) * n);

  // First pass: ranges, repeats, per-row counts and missing matrix entries.
  // Marks per row for column j: 3j+1 a matrix entry, 3j+2 a nonlinear row
  // without one, 3j+3 a nonlinear row with one.
  std::vector<long long> seen(static_cast<std::size_t>(std::max(m, 1)), -1);
  std::vector<int> missing(static_cast<std::size_t>(n), 0);
  bool any_missing = false;
  for (int j = 0; j < n; ++j) {
    const long long mark = 3LL * j;
    const int* own = model->row_indices + model->column_starts[j];
    for (int p = 0; p < model->column_lengths[j]; ++p) seen[own[p]] = mark + 1;
    for (int k = col_starts[j]; k < col_starts[j] + col_counts[j]; ++k) {
      const int r = rows[k];
      if (r < 0 || r >= m) return PMERR_INDEX_OUT_OF_RANGE;
      if (seen[r] == mark + 2 || seen[r] == mark + 3) return PMERR_INDEX_DUPLICATE;
      if (seen[r] == mark + 1) {
        seen[r] = mark + 3;
      } else {
        seen[r] = mark + 2;
        ++missing[j];
      }
      if (model->nlp_row_counts[r]++ == 0) ++model->nlp_row_count;
    }
    if (missing[j]) any_missing = true;
  }
  if (any_missing) {
    std::vector<int> need(static_cast<std::size_t>(n), 0);
    for (int j = 0; j < n; ++j) {
      const int room =
          model->column_starts[j + 1] - model->column_starts[j] - model->column_lengths[j];
      need[j] = std::max(0, missing[j] - room);
    }
    if (std::any_of(need.begin(), need.end(), [](int v) { return v > 0; })) {
      if (int rc = widen_columns(model, missing)) return rc;
    }
  }

  // Second pass: offsets (and values) of every nonlinear entry.
  int running = 0;
  std::vector<std::pair<int, int>> pairs;  // (input position, row)
  for (int j = 0; j < n; ++j) {
    model->nlp_col_starts[j] = running;
    const int count = col_counts[j];
    if (count > 0) ++model->nlp_var_count;
    const int base = model->column_starts[j];
    int* offsets = model->nlp_positions + running;
    if (missing[j]) {
      pairs.clear();
      for (int k = 0; k < count; ++k)
        pairs.emplace_back(col_starts[j] + k, rows[col_starts[j] + k]);
      std::sort(pairs.begin(), pairs.end(),
                [](const auto& a, const auto& b) { return a.second < b.second; });
      int p = base;
      for (int q = 0; q < count; ++q) {
        const int r = pairs[q].second;
        while (p < base + model->column_lengths[j] && model->row_indices[p] < r) ++p;
        if (p >= base + model->column_lengths[j] || model->row_indices[p] != r) {
          if (base + model->column_lengths[j] >= model->column_starts[j + 1])
            return PMERR_INTERNAL_ERROR;
          insert_entry(model, j, p, r);
        }
        offsets[q] = p - base;
        if (values) model->values[p] = values[pairs[q].first];
      }
    } else {
      int p = base;
      for (int q = 0; q < count; ++q) {
        const int r = rows[col_starts[j] + q];
        if (p >= base + model->column_lengths[j] || model->row_indices[p] > r) p = base;
        while (model->row_indices[p] != r) ++p;
        offsets[q] = p - base;
        if (values) model->values[p] = values[col_starts[j] + q];
      }
    }
    std::sort(offsets, offsets + count);
    running += count;
  }
  model->nlp_col_starts[n] = running;

  // Objective columns.
  if (obj_count > 0) {
    ++model->nlp_row_count;
    for (int k = 0; k < obj_count; ++k) {
      const int col = obj_columns[k];
      if (col < 0 || col >= n) return PMERR_INDEX_OUT_OF_RANGE;
      if (model->nlp_col_marks[col]) return PMERR_INDEX_DUPLICATE;
      model->nlp_col_marks[col] = 1;
      if (col_counts[col] == 0) ++model->nlp_var_count;
      if (obj_values) model->objective[col] = obj_values[k];
    }
    int place = 0;
    for (int j = 0; j < n; ++j) {
      if (!model->nlp_col_marks[j]) continue;
      model->nlp_obj_columns[place] = j;
      model->nlp_col_marks[j] = ++place;
    }
  }
  model->nlp_nonzeros = model->nlp_nonzero_capacity = running;
  model->nlp_obj_count = obj_count;
  // The matrix changed shape: drop the indexes built over it.
  model->row_copy_flag = 0;
  model->cut_valid = 0;
  PMfreeRowMemory(model);
  PMmipdeleteSolution(&model->mipsol);
  stats_mark_changed(model);
  return model->instructions ? 0 : PMI_LoadNLPStats(model);
}

}  // namespace

int PMloadNLPObjectiveData(ModelRecord* model, int count, const int* columns,
                           const double* values) {
  if (!model || (!columns && count > 0)) return PMERR_NULL_POINTER;
  if (count <= 0) {
    pm_free(&model->nlp_obj_columns);
    pm_free(&model->nlp_col_marks);
    model->nlp_obj_count = 0;
    return 0;
  }
  const int n = model->n_vars;
  const alloc_count ncap = column_capacity(model);
  if (IntRealloc(&model->nlp_obj_columns, ncap, PM_HERE) ||
      IntRealloc(&model->nlp_col_marks, ncap, PM_HERE)) {
    pm_free(&model->nlp_obj_columns);
    pm_free(&model->nlp_col_marks);
    model->nlp_obj_count = 0;
    return PMERR_OUT_OF_MEMORY;
  }
  std::fill(model->nlp_col_marks, model->nlp_col_marks + ncap, 0);
  for (int k = 0; k < count; ++k) {
    const int col = columns[k];
    if (col < 0 || col >= n) return PMERR_INDEX_OUT_OF_RANGE;
    model->nlp_col_marks[col] = 1;
    if (values) model->objective[col] = values[k];
  }
  int place = 0;
  for (int j = 0; j < n; ++j) {
    if (!model->nlp_col_marks[j]) continue;
    model->nlp_obj_columns[place] = j;
    model->nlp_col_marks[j] = ++place;
  }
  model->nlp_obj_count = place;
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMloadNLPData(pPMmodel pModel, const int* paiNLPcols, const int* pacNLPcols,
                                    const double* padNLPcoef, const int* paiNLProws, int nNLPobj,
                                    const int* paiNLPobj, const double* padNLPobj) {
  if (!pModel) return PMERR_NULL_POINTER;
  int rc = PMERR_NULL_POINTER;
  if (paiNLPcols && pacNLPcols && paiNLProws && (paiNLPobj || nNLPobj <= 0)) {
    rc = pm::api_guard([&] {
      return pm::load_nlp(pModel, paiNLPcols, pacNLPcols, padNLPcoef, paiNLProws, nNLPobj,
                          paiNLPobj, padNLPobj);
    });
  }
  // A failed load leaves the model empty (parameters and callbacks kept).
  if (rc) pm::clear_model_data(pModel);
  return rc;
}
