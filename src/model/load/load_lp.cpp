// Loading of a linear program in column-wise sparse form, the ordering of
// row indices within columns, the row-wise copy and the data-change reset.
#include <cmath>
#include <cstring>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

struct LpInput {
  int m;
  int n;
  int sense;
  double objconst;
  const double* obj;
  const double* rhs;
  const char* senses;
  int nnz;
  const int* starts;
  const int* lengths;
  const double* values;
  const int* rows;
  const double* lower;
  const double* upper;
};

bool valid_sense(char c) { return c == 'E' || c == 'G' || c == 'L' || c == 'N'; }

// Everything that can be checked on the host's arrays without copying them,
// in the order the codes are documented.
int check_input(const LpInput& in) {
  if (in.m < 0 || in.n < 0 || in.nnz < 0) return PMERR_BAD_INPUT_VALUES;
  if ((!in.obj && in.n != 0) || ((!in.rhs || !in.senses) && in.m != 0) || !in.starts ||
      ((!in.rows || !in.values) && in.nnz != 0))
    return PMERR_NULL_POINTER;
  if (in.starts[in.n] < in.nnz) return PMERR_BAD_TOTAL_NONZEROS;
  if (in.sense != 1 && in.sense != -1) return PMERR_INVALID_OBJSENSE;
  for (int i = 0; i < in.m; ++i)
    if (!valid_sense(in.senses[i])) return PMERR_INVALID_CONSTRAINT_TYPE;
  // A negative first start would place column 0 before the arrays.
  if (in.starts[0] < 0) return in.lengths ? PMERR_BAD_COLUMN_LENGTHS : PMERR_BAD_COLUMN_STARTS;
  long long sum = 0;
  for (int j = 0; j < in.n; ++j) {
    const long long span = static_cast<long long>(in.starts[j + 1]) - in.starts[j];
    if (in.lengths) {
      if (in.lengths[j] < 0 || in.lengths[j] > span) return PMERR_BAD_COLUMN_LENGTHS;
      sum += in.lengths[j];
    } else {
      if (span < 0) return PMERR_BAD_COLUMN_STARTS;
      sum += span;
    }
  }
  if (sum != in.nnz) return PMERR_BAD_TOTAL_NONZEROS;
  return 0;
}

int allocate_arrays(ModelRecord* model, const LpInput& in) {
  const alloc_count m = in.m;
  const alloc_count ncap = model->col_capacity;
  const alloc_count nzcap = static_cast<alloc_count>(in.starts[in.n]) + 1;
  if (DoubleMalloc(&model->objective, ncap, PM_HERE) ||
      DoubleCalloc(&model->rhs, m + 1, PM_HERE) ||
      CharCalloc(&model->row_senses, m + 1, PM_HERE) ||
      IntMalloc(&model->column_starts, ncap + 1, PM_HERE) ||
      IntCalloc(&model->column_lengths, ncap, PM_HERE) ||
      IntMalloc(&model->row_indices, nzcap, PM_HERE) ||
      DoubleMalloc(&model->values, nzcap, PM_HERE) ||
      DoubleCalloc(&model->lower_bounds, ncap, PM_HERE) ||
      DoubleMalloc(&model->upper_bounds, ncap, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  return 0;
}

// Copies the entries of every column to the front of its span, summing
// entries of one row; `slot` maps a row to its kept position + 1.
int merge_columns(ModelRecord* model, int* slot) {
  const int m = model->n_cons;
  int* rows = model->row_indices;
  double* values = model->values;
  for (int j = 0; j < model->n_vars; ++j) {
    const int start = model->column_starts[j];
    const int length = model->column_lengths[j];
    int kept = 0;
    int status = 0;
    for (int p = start; p < start + length; ++p) {
      const int row = rows[p];
      if (row < 0 || row >= m) {
        status = PMERR_INDEX_OUT_OF_RANGE;
        break;
      }
      if (slot[row]) {
        values[start + slot[row] - 1] += values[p];
      } else {
        slot[row] = kept + 1;
        rows[start + kept] = row;
        values[start + kept] = values[p];
        ++kept;
      }
    }
    for (int p = start; p < start + kept; ++p) slot[rows[p]] = 0;
    if (status) return status;
    model->column_lengths[j] = kept;
  }
  return 0;
}

int load_lp(ModelRecord* model, const LpInput& in) {
  if (int rc = check_input(in)) return rc;
  model->n_cons = in.m;
  model->n_vars = in.n;
  model->row_capacity = in.m;
  model->col_capacity = in.n > 0 ? in.n : 1;
  model->nonzero_count = in.nnz;
  model->nonzero_capacity = in.starts[in.n];
  model->transposed_flag = 0;
  model->row_copy_flag = 0;
  model->pars.objsense = in.sense;
  model->objective_constant = in.objconst;
  if (int rc = allocate_arrays(model, in)) return rc;

  const std::size_t n = static_cast<std::size_t>(in.n);
  const std::size_t m = static_cast<std::size_t>(in.m);
  const std::size_t span = static_cast<std::size_t>(in.starts[in.n]);
  if (n) std::memcpy(model->objective, in.obj, sizeof(double) * n);
  if (m) {
    std::memcpy(model->rhs, in.rhs, sizeof(double) * m);
    std::memcpy(model->row_senses, in.senses, m);
  }
  std::memcpy(model->column_starts, in.starts, sizeof(int) * (n + 1));
  if (span && in.rows && in.values) {  // with no nonzeros both may be NULL
    std::memcpy(model->row_indices, in.rows, sizeof(int) * span);
    std::memcpy(model->values, in.values, sizeof(double) * span);
  }
  if (in.lengths) {
    if (n) std::memcpy(model->column_lengths, in.lengths, sizeof(int) * n);
  } else {
    for (std::size_t j = 0; j < n; ++j)
      model->column_lengths[j] = in.starts[j + 1] - in.starts[j];
  }

  int* slot = nullptr;
  if (IntCalloc(&slot, m + 1, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  const int rc = merge_columns(model, slot);
  pm_free(&slot);
  if (rc) return rc;

  if (in.lower) {
    for (std::size_t j = 0; j < n; ++j) {
      const double v = in.lower[j];
      model->lower_bounds[j] = v > -PM_INFINITY ? v : -PM_INFINITY;
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    const double v = in.upper ? in.upper[j] : PM_INFINITY;
    model->upper_bounds[j] = v <= PM_INFINITY ? v : PM_INFINITY;
  }
  model->status = 14;
  stats_mark_changed(model);
  return model->stats ? PMI_LoadBaseStats(model) : 0;
}

}  // namespace

int PMtransposeA(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  const int m = model->n_cons;
  const int n = model->n_vars;
  if (m == 0 || n == 0) return 0;
  int* row_start = nullptr;  // m + 1 starts, then m counts
  int* cols = nullptr;
  double* vals = nullptr;
  const alloc_count cap = static_cast<alloc_count>(model->nonzero_capacity) + 1;
  if (IntCalloc(&row_start, 2 * static_cast<alloc_count>(m) + 1, PM_HERE) ||
      IntCalloc(&cols, cap, PM_HERE) || DoubleCalloc(&vals, cap, PM_HERE)) {
    pm_free(&row_start);
    pm_free(&cols);
    pm_free(&vals);
    return PMERR_OUT_OF_MEMORY;
  }
  int* row_count = row_start + m + 1;
  const int* starts = model->column_starts;
  int* lengths = model->column_lengths;
  int* rows = model->row_indices;
  double* values = model->values;
  for (int j = 0; j < n; ++j)
    for (int p = starts[j]; p < starts[j] + lengths[j]; ++p) ++row_count[rows[p]];
  for (int i = 0; i < m; ++i) {
    row_start[i + 1] = row_start[i] + row_count[i];
    row_count[i] = 0;
  }
  for (int j = 0; j < n; ++j) {
    for (int p = starts[j]; p < starts[j] + lengths[j]; ++p) {
      const int i = rows[p];
      const int q = row_start[i] + row_count[i]++;
      cols[q] = j;
      vals[q] = values[p];
    }
  }
  for (int j = 0; j < n; ++j) lengths[j] = 0;
  for (int i = 0; i < m; ++i) {
    for (int q = row_start[i]; q < row_start[i + 1]; ++q) {
      const int j = cols[q];
      const int p = starts[j] + lengths[j]++;
      rows[p] = i;
      values[p] = vals[q];
    }
  }
  if (model->cut_pool) model->cut_valid = 0;
  pm_free(&row_start);
  pm_free(&cols);
  pm_free(&vals);
  model->transposed_flag = 1;
  return 0;
}

int PMsetupRowLPData(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->nonzero_count == 0) return 0;
  if (model->row_copy_flag && model->row_wise_starts && model->row_wise_columns &&
      model->row_wise_values)
    return 0;
  pm_free(&model->row_wise_starts);
  pm_free(&model->row_wise_columns);
  pm_free(&model->row_wise_values);
  const int m = model->n_cons;
  const alloc_count nnz = model->nonzero_count;
  if (IntCalloc(&model->row_wise_starts, static_cast<alloc_count>(m) + 1, PM_HERE) ||
      IntCalloc(&model->row_wise_columns, nnz, PM_HERE) ||
      DoubleCalloc(&model->row_wise_values, nnz, PM_HERE)) {
    pm_free(&model->row_wise_starts);
    pm_free(&model->row_wise_columns);
    pm_free(&model->row_wise_values);
    return PMERR_OUT_OF_MEMORY;
  }
  // Only the used entries of each column enter the copy, so columns with
  // free room (after merged duplicates or modifications) convert correctly.
  int* start = model->row_wise_starts;
  const int* cs = model->column_starts;
  const int* cl = model->column_lengths;
  for (int j = 0; j < model->n_vars; ++j)
    for (int p = cs[j]; p < cs[j] + cl[j]; ++p) ++start[model->row_indices[p] + 1];
  for (int i = 0; i < m; ++i) start[i + 1] += start[i];
  for (int j = 0; j < model->n_vars; ++j) {
    for (int p = cs[j]; p < cs[j] + cl[j]; ++p) {
      const int q = start[model->row_indices[p]]++;
      model->row_wise_columns[q] = j;
      model->row_wise_values[q] = model->values[p];
    }
  }
  for (int i = m; i > 0; --i) start[i] = start[i - 1];
  start[0] = 0;
  model->row_copy_flag = 1;
  return 0;
}

void pmi_data_change_reset(ModelRecord* model) {
  if (!model) return;
  if (SolutionRecord* s = model->sol) {
    s->model_status = 14;
    if (s->primal_status != 13) s->primal_status = 12;
    s->method = 0;
    PMreallocateSolution(model);
  }
  if (!model->splex_pam || !model->splex_pam->mipmode) PMmipdeleteSolution(&model->mipsol);
  PMfreeSolverMemory(model);
}

}  // namespace pm

extern "C" PM_API int PMloadLPData(pPMmodel pModel, int nCons, int nVars, int nObjSense,
                                   double dObjConst, const double* padC, const double* padB,
                                   const char* pszConTypes, int nAnnz, const int* paiAcols,
                                   const int* pacAcols, const double* padAcoef,
                                   const int* paiArows, const double* padL, const double* padU) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->n_vars > 0 || pModel->n_cons > 0) return PMERR_ALREADY_LOADED;
  const pm::LpInput in{nCons, nVars, nObjSense, dObjConst, padC,     padB,     pszConTypes,
                       nAnnz, paiAcols, pacAcols, padAcoef, paiArows, padL, padU};
  const int rc = pm::api_guard([&] { return pm::load_lp(pModel, in); });
  // A failed load leaves the model empty, with its parameters, callbacks
  // and records, so that a corrected load can follow.
  if (rc) pm::clear_model_data(pModel);
  return rc;
}
