// Dense storage kinds of the factor record; see sparse_factor.h.
#include "sparse/sparse_factor.h"

#include <cstddef>
#include <new>

#include "pemlo.h"

namespace pm {

int SparseFactor_Initialize(SparseFactor* factor) {
  if (!factor) return PMERR_NULL_POINTER;
  SparseFactor_Delete(factor);
  return 0;
}

void SparseFactor_Delete(SparseFactor* factor) {
  if (!factor) return;
  factor->values = std::vector<double>();
  factor->perm = std::vector<int>();
  factor->n = 0;
  factor->kind = 0;
  factor->nalloc = 0;
}

int SparseFactor_Resize(SparseFactor* factor, int with_values, int n, int kind) {
  if (!factor) return PMERR_NULL_POINTER;
  if (kind >= 0) return PMERR_NOT_SUPPORTED;
  if ((kind != kFactorDenseFull && kind != kFactorDensePacked) || n < 0) {
    SparseFactor_Delete(factor);
    return PMERR_INTERNAL_ERROR;
  }
  const long long nn = static_cast<long long>(n) * n;
  const long long count = kind == kFactorDenseFull ? nn : (n + nn) / 2;
  if (count > 0x7fffffffLL) {
    SparseFactor_Delete(factor);
    return PMERR_OUT_OF_MEMORY;
  }
  try {
    factor->values.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    SparseFactor_Delete(factor);
    return PMERR_OUT_OF_MEMORY;
  }
  (void)with_values;
  factor->n = n;
  factor->kind = kind;
  factor->nalloc = static_cast<int>(count);
  return 0;
}

}  // namespace pm
