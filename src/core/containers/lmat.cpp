// Sparse matrix record: construction, capacity changes, transpose, zero
// removal, free slots and debugging prints.
#include "core/containers/lmat.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/alloc.h"
#include "pemlo.h"

namespace pm {
namespace {

// Stored index with its mark removed.
inline int read_index(int stored) { return stored >= 0 ? stored : -stored - 1; }

void free_arrays(lmat* matrix) {
  pm_free(&matrix->adjlist);
  pm_free(&matrix->subs);
  pm_free(&matrix->vals);
}

lmat* make_matrix(int nvec, int maxnvec, int maxnnz, bool with_values) {
  if (nvec < 0 || maxnvec < 0 || nvec > maxnvec) return nullptr;
  std::unique_ptr<lmat> matrix(new (std::nothrow) lmat{});
  if (!matrix) return nullptr;
  matrix->nvec = nvec;
  matrix->maxnvec = maxnvec;
  matrix->maxnnz = maxnnz;
  int rc = 0;
  if (maxnnz >= 0) {
    rc = IntCalloc(&matrix->adjlist, static_cast<alloc_count>(maxnvec) + 1, PM_HERE);
    if (rc == 0) rc = IntCalloc(&matrix->subs, static_cast<alloc_count>(maxnnz) + 1, PM_HERE);
    if (rc == 0 && with_values)
      rc = DoubleCalloc(&matrix->vals, static_cast<alloc_count>(maxnnz) + 1, PM_HERE);
  } else if (maxnnz == kLmatDenseFull || maxnnz == kLmatDenseUpper) {
    const alloc_count n = static_cast<alloc_count>(nvec);
    const alloc_count extra = maxnnz == kLmatDenseFull ? 1 : n;
    rc = DoubleCalloc(&matrix->vals, n * n + extra, PM_HERE);
  }
  if (rc != 0) {
    free_arrays(matrix.get());
    return nullptr;
  }
  return matrix.release();
}

// A sparse record whose starts can be trusted: adjlist present, nvec within
// 0 .. maxnvec, starts non-negative and non-decreasing, the last within the
// capacity, and an index array wherever there are entries.
bool sparse_layout_ok(const lmat* matrix) {
  if (!matrix || matrix->maxnnz < 0 || !matrix->adjlist) return false;
  const int m = matrix->nvec;
  if (m < 0 || m > matrix->maxnvec) return false;
  const int* start = matrix->adjlist;
  if (start[0] < 0) return false;
  for (int k = 0; k < m; ++k)
    if (start[k + 1] < start[k]) return false;
  if (start[m] > matrix->maxnnz) return false;
  return start[m] == 0 || matrix->subs != nullptr;
}

// First stored index whose read value is not below `bound`, or nullptr.
const int* first_index_out_of_range(const lmat* matrix, int bound) {
  const int* start = matrix->adjlist;
  for (int p = start[0]; p < start[matrix->nvec]; ++p) {
    const int index = read_index(matrix->subs[p]);
    if (index >= bound) return &matrix->subs[p];
  }
  return nullptr;
}

}  // namespace

lmat* lmat_make(int nvec, int maxnvec, int maxnnz) {
  return make_matrix(nvec, maxnvec, maxnnz, true);
}

lmat* lmat_make_novals(int nvec, int maxnvec, int maxnnz) {
  if (maxnnz < 0) return nullptr;
  return make_matrix(nvec, maxnvec, maxnnz, false);
}

void lmat_destroy(lmat** matrix) {
  if (!matrix || !*matrix) return;
  free_arrays(*matrix);
  delete *matrix;
  *matrix = nullptr;
}

int lmat_resize_maxnvec(lmat* matrix, int new_maxnvec) {
  if (!matrix || matrix->maxnnz < 0 || !matrix->adjlist) return 0;
  if (new_maxnvec < matrix->nvec || new_maxnvec < 0) return 0;
  // A fresh block keeps the old one intact when the allocation fails.
  int* fresh = nullptr;
  if (IntCalloc(&fresh, static_cast<alloc_count>(new_maxnvec) + 1, PM_HERE) != 0) return 0;
  const int keep = std::min(matrix->maxnvec, new_maxnvec) + 1;
  std::memcpy(fresh, matrix->adjlist, static_cast<std::size_t>(keep) * sizeof(int));
  pm_free(&matrix->adjlist);
  matrix->adjlist = fresh;
  matrix->maxnvec = new_maxnvec;
  return 1;
}

int lmat_resize_nnz(lmat* matrix, int capacity) {
  if (!sparse_layout_ok(matrix)) return 0;
  if (capacity < 0 || capacity < matrix->adjlist[matrix->nvec]) return 0;
  int* subs = nullptr;
  double* vals = nullptr;
  if (IntCalloc(&subs, static_cast<alloc_count>(capacity), PM_HERE) != 0) return 0;
  if (DoubleCalloc(&vals, static_cast<alloc_count>(capacity), PM_HERE) != 0) {
    pm_free(&subs);
    return 0;
  }
  const std::size_t keep =
      static_cast<std::size_t>(std::min(matrix->maxnnz, capacity));
  if (keep > 0) {
    std::memcpy(subs, matrix->subs, keep * sizeof(int));
    if (matrix->vals) std::memcpy(vals, matrix->vals, keep * sizeof(double));
  }
  pm_free(&matrix->subs);
  pm_free(&matrix->vals);
  matrix->subs = subs;
  matrix->vals = vals;
  matrix->maxnnz = capacity;
  return 1;
}

int lmat_set_nvec(lmat* matrix, int count) {
  if (!matrix || matrix->maxnnz < 0 || !matrix->adjlist) return 0;
  if (count < 0 || count > matrix->maxnvec) return 0;
  const int used = matrix->adjlist[matrix->nvec];
  for (int k = matrix->nvec; k < count; ++k) matrix->adjlist[k + 1] = used;
  matrix->nvec = count;
  return 1;
}

int lmat_transpose(const lmat* source, lmat* target) {
  // Everything is checked before the target is touched.
  if (!sparse_layout_ok(source) || !target || target == source ||
      target->maxnnz < 0 || !target->adjlist || target->nvec < 0 ||
      target->nvec > target->maxnvec)
    return PMERR_INTERNAL_ERROR;
  const int m = source->nvec;
  const int r = target->nvec;
  const int* src_start = source->adjlist;
  const int nnz = src_start[m];
  if (target->maxnnz < nnz || (nnz > 0 && !target->subs)) {
#ifndef NDEBUG
    std::printf("\n fatal error arow  mxnnz is to small in transpose");
    std::printf("\n mxnnz=%u adjlist[ncol]=%u \n", static_cast<unsigned>(target->maxnnz),
                static_cast<unsigned>(nnz));
    std::printf("\n ncol=%u nrow=%u \n", static_cast<unsigned>(m), static_cast<unsigned>(r));
#endif
    return PMERR_INTERNAL_ERROR;
  }
  if (const int* bad = first_index_out_of_range(source, r)) {
#ifndef NDEBUG
    std::printf("\n fatal error in index in acol in transpose i=%d ", *bad);
#else
    (void)bad;
#endif
    return PMERR_INTERNAL_ERROR;
  }

  int* start = target->adjlist;
  std::fill(start, start + r + 1, 0);
  for (int p = src_start[0]; p < nnz; ++p) ++start[read_index(source->subs[p]) + 1];
  for (int k = 0; k < r; ++k) start[k + 1] += start[k];
  const bool with_values = source->vals != nullptr && target->vals != nullptr;
  for (int j = 0; j < m; ++j) {
    for (int p = src_start[j]; p < src_start[j + 1]; ++p) {
      const int k = read_index(source->subs[p]);
      const int q = start[k]++;
      target->subs[q] = j;
      if (with_values) target->vals[q] = source->vals[p];
    }
  }
  for (int k = r; k > 0; --k) start[k] = start[k - 1];
  start[0] = 0;
  return 0;
}

int lmat_compress_a(lmat* matrix) {
  if (!sparse_layout_ok(matrix) || !matrix->vals) return 0;
  int* start = matrix->adjlist;
  int kept = 0;
  for (int k = 0; k < matrix->nvec; ++k) {
    const int begin = start[k];
    const int end = start[k + 1];
    start[k] = kept;
    for (int p = begin; p < end; ++p) {
      if (matrix->vals[p] == 0.0) continue;
      matrix->subs[kept] = matrix->subs[p];
      matrix->vals[kept] = matrix->vals[p];
      ++kept;
    }
  }
  start[matrix->nvec] = kept;
  return lmat_resize_nnz(matrix, kept);
}

int lmat_insert_emptyspaces_a(lmat* matrix, const int* counts) {
  if (!sparse_layout_ok(matrix)) return 0;
  const int m = matrix->nvec;
  if (m > 0 && !counts) return 0;
  std::int64_t extra = 0;
  for (int k = 0; k < m; ++k) extra += std::max(counts[k], 0);
  if (extra == 0) return 1;
  int* start = matrix->adjlist;
  const std::int64_t total = static_cast<std::int64_t>(start[m]) + extra;
  if (total > INT_MAX) return 0;
  if (total > matrix->maxnnz && !lmat_resize_nnz(matrix, static_cast<int>(total))) return 0;

  int end = static_cast<int>(total);
  for (int k = m - 1; k >= 0; --k) {
    const int old_begin = start[k];
    const int length = start[k + 1] - old_begin;
    const int slots = std::max(counts[k], 0);
    const int begin = end - (length + slots);
    if (begin != old_begin) {
      std::memmove(matrix->subs + begin, matrix->subs + old_begin,
                   static_cast<std::size_t>(length) * sizeof(int));
      if (matrix->vals)
        std::memmove(matrix->vals + begin, matrix->vals + old_begin,
                     static_cast<std::size_t>(length) * sizeof(double));
    }
    std::fill(matrix->subs + begin + length, matrix->subs + end, 0);
    if (matrix->vals) std::fill(matrix->vals + begin + length, matrix->vals + end, 0.0);
    start[k + 1] = end;
    end = begin;
  }
  return 1;
}

int lmat_check_a(const lmat* matrix, int bound, const char* label) {
  if (!sparse_layout_ok(matrix)) return PMERR_INTERNAL_ERROR;
  if (const int* bad = first_index_out_of_range(matrix, bound)) {
#ifndef NDEBUG
    std::printf("\n fatal error in index in a in check_a i=%d ", *bad);
    std::printf("\n check a =%s", label ? label : "");
#else
    (void)bad;
    (void)label;
#endif
    return PMERR_INTERNAL_ERROR;
  }
  return 0;
}

int lmat_dump(const lmat* matrix, const char* label) {
  if (!matrix || matrix->nvec < 0) return PMERR_INTERNAL_ERROR;
  const int n = matrix->nvec;
  const bool dense = matrix->maxnnz == kLmatDenseFull || matrix->maxnnz == kLmatDenseUpper;
  if (dense) {
    if (n > 0 && !matrix->vals) return PMERR_INTERNAL_ERROR;
  } else if (!sparse_layout_ok(matrix)) {
    return PMERR_INTERNAL_ERROR;
  } else {
    for (int p = matrix->adjlist[0]; p < matrix->adjlist[n]; ++p)
      if (matrix->subs[p] < 0 || matrix->subs[p] >= n) return PMERR_INTERNAL_ERROR;
  }

  double* full = nullptr;
  const std::size_t order = static_cast<std::size_t>(n);
  if (DoubleCalloc(&full, static_cast<alloc_count>(order) * order, PM_HERE) != 0)
    return PMERR_OUT_OF_MEMORY;
  if (matrix->maxnnz == kLmatDenseFull) {
    std::copy(matrix->vals, matrix->vals + order * order, full);
  } else if (matrix->maxnnz == kLmatDenseUpper) {
    for (std::size_t j = 0; j < order; ++j)
      for (std::size_t i = 0; i <= j; ++i) {
        const double v = matrix->vals[i + j * (j + 1) / 2];
        full[i * order + j] = v;
        full[j * order + i] = v;
      }
  } else {
    for (int k = 0; k < n; ++k)
      for (int p = matrix->adjlist[k]; p < matrix->adjlist[k + 1]; ++p) {
        const std::size_t i = static_cast<std::size_t>(matrix->subs[p]);
        const double v = matrix->vals ? matrix->vals[p] : 1.0;
        full[static_cast<std::size_t>(k) * order + i] = v;
        full[i * order + static_cast<std::size_t>(k)] = v;
      }
  }
  std::printf("%s\n", label ? label : "");
  for (std::size_t i = 0; i < order; ++i) {
    for (std::size_t j = 0; j < order; ++j) std::printf("%15.7f ", full[i * order + j]);
    std::printf("\n");
  }
  pm_free(&full);
  return 0;
}

void lmat_dump_raw(const lmat* matrix, const char* label) {
  if (!matrix) return;
  std::printf("\nwhere: %s\n", label ? label : "");
  std::printf("nvec: %d\n", matrix->nvec);
  std::printf("maxnvec: %d\n", matrix->maxnvec);
  std::printf("maxnnz: %d\n", matrix->maxnnz);
  std::printf("adjlist:\n");
  if (matrix->nvec >= 0 && matrix->adjlist) {
    for (int i = 0; i <= matrix->nvec; ++i) {
      std::printf("%6d ", matrix->adjlist[i]);
      if (i > 0 && i % 20 == 0) std::printf("\n");
    }
  }
  std::printf("\n");
  std::printf("[subs,vals]:\n");
  if (matrix->maxnnz > 0 && matrix->subs) {
    for (int i = 0; i < matrix->maxnnz; ++i) {
      if (matrix->vals)
        std::printf("%6d %14g", matrix->subs[i], matrix->vals[i]);
      else
        std::printf("%6d %14s", matrix->subs[i], "");
      if (i > 0 && i % 10 == 0) std::printf("\n");
    }
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace pm
