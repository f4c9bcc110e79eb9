// Zero-filled allocation of the plain parameter and work records that are
// copied whole (byte for byte) between an environment and its models.
#pragma once

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/alloc.h"
#include "pemlo.h"

namespace pm {

// Stores a zero-filled T in *block: 0, or PMERR_OUT_OF_MEMORY with NULL.
template <typename T>
int block_calloc(T** block) {
  static_assert(std::is_trivially_copyable_v<T>, "blocks are plain records");
  *block = static_cast<T*>(std::calloc(1, sizeof(T)));
  return *block ? 0 : static_cast<int>(PMERR_OUT_OF_MEMORY);
}

// Stores a byte copy of `source` in *block: 0, or PMERR_OUT_OF_MEMORY with NULL.
template <typename T>
int block_clone(const T* source, T** block) {
  if (block_calloc(block) != 0) return PMERR_OUT_OF_MEMORY;
  if (source) std::memcpy(*block, source, sizeof(T));
  return 0;
}

template <typename T>
void block_free(T** block) {
  pm_free(block);
}

}  // namespace pm
