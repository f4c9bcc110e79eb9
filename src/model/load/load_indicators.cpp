// Indicator constraints: a row enforced when a binary column takes a
// value. Loading, dropping the indicators of deleted rows, and release.
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/structure.h"

namespace pm {
namespace {

bool binary_column(const ModelRecord* model, int col) {
  const char type = model->column_types[col];
  if (type == 'B') return true;
  return type == 'I' && model->lower_bounds && model->upper_bounds &&
         model->lower_bounds[col] == 0.0 && model->upper_bounds[col] == 1.0;
}

int load_indicators(ModelRecord* model, int count, const int* rows, const int* columns,
                    const int* values) {
  PMfreeIndData(model);
  if (count < 0) return PMERR_ERROR_IN_INPUT;
  const int m = model->n_cons;
  const int n = model->n_vars;
  std::vector<char> used(static_cast<std::size_t>(m > 0 ? m : 1), 0);
  for (int k = 0; k < count; ++k) {
    if (rows[k] < 0 || rows[k] >= m) return PMERR_INDEX_OUT_OF_RANGE;
    if (used[rows[k]]) return PMERR_INDEX_DUPLICATE;
    used[rows[k]] = 1;
    if (columns[k] < 0 || columns[k] >= n) return PMERR_INDEX_OUT_OF_RANGE;
    if (!binary_column(model, columns[k])) return PMERR_INVALID_VARTYPE;
  }
  const alloc_count size = static_cast<alloc_count>(count);
  if (IntMalloc(&model->ind_rows, size, PM_HERE) || IntMalloc(&model->ind_columns, size, PM_HERE) ||
      IntMalloc(&model->ind_values, size, PM_HERE) ||
      DoubleMalloc(&model->ind_rhs, size, PM_HERE) || CharMalloc(&model->ind_senses, size, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  std::memcpy(model->ind_rows, rows, sizeof(int) * size);
  std::memcpy(model->ind_columns, columns, sizeof(int) * size);
  std::memcpy(model->ind_values, values, sizeof(int) * size);
  for (int k = 0; k < count; ++k) {
    model->ind_rhs[k] = model->rhs ? model->rhs[rows[k]] : 0.0;
    model->ind_senses[k] = model->row_senses ? model->row_senses[rows[k]] : 'N';
  }
  model->ind_count = count;
  return data_change_reset_result(model);
}

int delete_indicators(ModelRecord* model, int count, const int* deleted) {
  const int total = model->ind_count;
  std::vector<int> rows, columns, values;
  std::vector<double> rhs;
  std::vector<char> senses;
  for (int k = 0; k < total; ++k) {
    bool gone = false;
    for (int d = 0; d < count && !gone; ++d) gone = deleted[d] == model->ind_rows[k];
    if (gone) continue;
    rows.push_back(model->ind_rows[k]);
    columns.push_back(model->ind_columns[k]);
    values.push_back(model->ind_values[k]);
    rhs.push_back(model->ind_rhs[k]);
    senses.push_back(model->ind_senses[k]);
  }
  const int kept = static_cast<int>(rows.size());
  if (kept == total) return 0;
  if (kept == 0) return PMfreeIndData(model);
  std::memcpy(model->ind_rows, rows.data(), sizeof(int) * kept);
  std::memcpy(model->ind_columns, columns.data(), sizeof(int) * kept);
  std::memcpy(model->ind_values, values.data(), sizeof(int) * kept);
  std::memcpy(model->ind_rhs, rhs.data(), sizeof(double) * kept);
  std::memcpy(model->ind_senses, senses.data(), static_cast<std::size_t>(kept));
  model->ind_count = kept;
  const alloc_count size = static_cast<alloc_count>(kept);
  if (IntRealloc(&model->ind_rows, size, PM_HERE) ||
      IntRealloc(&model->ind_columns, size, PM_HERE) ||
      IntRealloc(&model->ind_values, size, PM_HERE) ||
      DoubleRealloc(&model->ind_rhs, size, PM_HERE) ||
      CharRealloc(&model->ind_senses, size, PM_HERE)) {
    // A failed shrink leaves arrays that no longer match: drop them all.
    PMfreeIndData(model);
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

}  // namespace

int PMfreeIndData(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  pm_free(&model->ind_rows);
  pm_free(&model->ind_columns);
  pm_free(&model->ind_values);
  pm_free(&model->ind_rhs);
  pm_free(&model->ind_senses);
  model->ind_count = 0;
  return 0;
}

int PMdeleteIndConstraints(ModelRecord* model, int count, const int* rows) {
  if (!model) return PMERR_NULL_POINTER;
  if (count <= 0 || model->ind_count <= 0) return 0;
  if (!rows) return PMERR_NULL_POINTER;
  return api_guard([&] { return delete_indicators(model, count, rows); });
}

}  // namespace pm

extern "C" PM_API int PMloadIndData(pPMmodel pModel, int nIndicRows, const int* paiIndRows,
                                    const int* paiIndCols, const int* paiIndVals) {
  if (nIndicRows == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->ind_count > 0) return PMERR_ALREADY_LOADED;
  if (!pModel->column_types) return PMERR_NOT_SUPPORTED;
  if (!paiIndRows || !paiIndCols || !paiIndVals) return PMERR_NULL_POINTER;
  const int rc = pm::api_guard(
      [&] { return pm::load_indicators(pModel, nIndicRows, paiIndRows, paiIndCols, paiIndVals); });
  if (rc) pm::PMfreeIndData(pModel);
  return rc;
}

extern "C" PM_API int PMdeleteIndConstraints(pPMmodel pModel, int nCons, const int* paiCons) {
  return pm::PMdeleteIndConstraints(pModel, nCons, paiCons);
}
