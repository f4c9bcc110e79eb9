// Result codes, flag bits and array growth shared by the search-tree records
// (node pool, heap). Links in the tree are node and cell numbers; -1 is none.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"

namespace pm {

// Result codes of the tree layer.
inline constexpr int kTreeOk = 0;
inline constexpr int kTreeOutOfMemory = 2001;   // an array could not grow; nothing changed
inline constexpr int kTreeHeapEmpty = 2002;     // nothing to extract from a heap
inline constexpr int kTreeHeapRange = 2003;     // heap or delay-pool position out of range
inline constexpr int kTreeHeapStale = 2004;     // a node is not where its heap_pos says
inline constexpr int kTreeLpRefused = 2015;     // the node-LP model refused a change

// The "no node" / "no cell" number.
inline constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;
inline constexpr int kNoCell = -1;

// Bits of node::flags.
inline constexpr std::uint8_t kNodeLocalList = 0x01;  // held in one of the two short local lists
inline constexpr std::uint8_t kNodeInHeap = 0x02;     // in the heap or its delay pool
inline constexpr std::uint8_t kNodeBenign = 0x04;     // ranked below every non-benign node
inline constexpr std::uint8_t kNodeFixing = 0x20;     // modification node carrying a fixing
inline constexpr std::uint8_t kNodeChild1 = 0x40;     // child1 is present
inline constexpr std::uint8_t kNodeChild2 = 0x80;     // child2 is present

// Resizes *arr to `count` elements keeping the old block when memory runs out
// (unlike the general helpers, which release it): 0, or 2001 with *arr
// untouched. Goes through the thread's allocation probe so tests can count
// growths and make one fail. With zero_from < count, elements from zero_from
// on are zero-filled.
template <typename T>
int tree_array_resize(T** arr, std::int64_t count, std::int64_t zero_from = -1) {
  AllocProbe& probe = alloc_probe();
  ++probe.calls;
  if (probe.fail_after >= 0) {
    if (probe.fail_after == 0) {
      probe.fail_after = -1;
      return kTreeOutOfMemory;
    }
    --probe.fail_after;
  }
  if (count <= 0 || static_cast<std::uint64_t>(count) > SIZE_MAX / sizeof(T)) return kTreeOutOfMemory;
  void* p = std::realloc(static_cast<void*>(*arr), static_cast<std::size_t>(count) * sizeof(T));
  if (!p) return kTreeOutOfMemory;
  *arr = static_cast<T*>(p);
  if (zero_from >= 0 && zero_from < count)
    std::memset(static_cast<void*>(*arr + zero_from), 0,
                static_cast<std::size_t>(count - zero_from) * sizeof(T));
  return kTreeOk;
}

}  // namespace pm
