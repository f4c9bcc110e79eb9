// Model compression: closes the free slots that edits leave between the
// columns of the constraint matrix, shrinks the matrix and row arrays to
// what is in use and drops the cached quadratic and nonlinear copies.
#include <cstring>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/containers/lmat.h"
#include "model/record/model.h"

namespace pm {

namespace {

// Replaces *array by a copy of its first `count` entries. On failure the
// old, larger array stays in use (the allocation helpers would drop it).
template <class T>
int shrink_array(T** array, std::size_t count, int (*alloc)(T**, alloc_count, const char*, int)) {
  if (!*array || count == 0) return 0;
  T* fresh = nullptr;
  if (alloc(&fresh, count, PM_HERE) != 0 || !fresh) return PMERR_OUT_OF_MEMORY;
  std::memcpy(fresh, *array, sizeof(T) * count);
  T* old = *array;
  *array = fresh;
  pm_free(&old);
  return 0;
}

}  // namespace

// Moves every column's entries down so that the columns follow each other
// without holes; the matrix arrays keep their size. Returns the entries in use.
int compress_columns(ModelRecord* model) {
  int p = 0;
  for (int j = 0; j < model->n_vars; ++j) {
    const int s = model->column_starts[j];
    const int len = model->column_lengths[j];
    model->column_starts[j] = p;
    if (len > 0 && s != p) {
      for (int k = 0; k < len; ++k) {  // p < s: ascending moves are safe
        model->row_indices[p + k] = model->row_indices[s + k];
        model->values[p + k] = model->values[s + k];
      }
    }
    p += len;
  }
  model->column_starts[model->n_vars] = p;
  return p;
}

int PMcompressA(ModelRecord* model) {
  if (!model || model->n_vars <= 0 || !model->column_lengths || !model->column_starts) return 0;
  const int p = compress_columns(model);
  // A failed shrink keeps the larger arrays; nothing to report.
  shrink_array<int>(&model->row_indices, static_cast<std::size_t>(p) + 1, IntMalloc);
  shrink_array<double>(&model->values, static_cast<std::size_t>(p) + 1, DoubleMalloc);
  model->nonzero_capacity = p;
  return 0;
}

int compress_model(ModelRecord* model) {
  if (!model || model->n_vars <= 0 || !model->column_lengths || !model->column_starts) return 0;
  lmat_destroy(&model->quad_matrices[0]);
  if (model->quad_matrices[1]) {
    lmat_destroy(&model->quad_matrices[1]);
    lmat_destroy(&model->quad_matrices[2]);
  }
  PMcompressA(model);
  const int m = model->n_cons;
  if (m < model->row_capacity) {
    // The row arrays keep their one slot past the last row.
    const std::size_t rows = static_cast<std::size_t>(m) + 1;
    if (int rc = shrink_array<char>(&model->row_senses, rows, CharMalloc)) return rc;
    if (int rc = shrink_array<double>(&model->rhs, rows, DoubleMalloc)) return rc;
    if (int rc = shrink_array<int>(&model->nlp_row_counts, rows, IntMalloc)) return rc;
    model->row_capacity = m;
    if (int rc = shrink_array<int>(&model->row_name_offsets, rows, IntMalloc)) return rc;
  }
  return 0;
}

int PMcompressLPdata(ModelRecord*) { return 0; }
int PMuncompressLPdata(ModelRecord*) { return 0; }

}  // namespace pm

extern "C" PM_API int PMcompressModel(pPMmodel pModel) {
  return pm::api_guard([&] { return pm::compress_model(pModel); });
}
