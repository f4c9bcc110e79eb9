// Typed allocation helpers (see alloc.h for the conventions).
#include "core/alloc.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "pemlo.h"

namespace pm {
namespace {

// Largest element count accepted: beyond it the count is a negative number
// seen as unsigned, or its byte size would not fit the address space.
constexpr alloc_count kMaxCount =
    static_cast<alloc_count>(std::numeric_limits<std::int64_t>::max());

bool byte_size(alloc_count count, std::size_t elem, std::size_t* bytes) {
  if (count > kMaxCount) return false;
  if (count > std::numeric_limits<std::size_t>::max() / elem) return false;
  *bytes = static_cast<std::size_t>(count) * elem;
  return true;
}

thread_local AllocProbe probe;

// Counts one helper allocation; true when the probe asks it to fail.
bool probe_fails() {
  ++probe.calls;
  if (probe.fail_after < 0) return false;
  if (probe.fail_after == 0) {
    probe.fail_after = -1;  // one failure per arming
    return true;
  }
  --probe.fail_after;
  return false;
}

template <typename T>
int allocate(T** target, alloc_count count, bool zero) {
  if (count == 0) {
    *target = nullptr;
    return 0;
  }
  std::size_t bytes = 0;
  if (probe_fails() || !byte_size(count, sizeof(T), &bytes)) {
    *target = nullptr;
    return PMERR_OUT_OF_MEMORY;
  }
  void* block = zero ? std::calloc(static_cast<std::size_t>(count), sizeof(T))
                     : std::malloc(bytes);
  *target = static_cast<T*>(block);
  return block ? 0 : PMERR_OUT_OF_MEMORY;
}

template <typename T>
int reallocate(T** target, alloc_count count) {
  if (count == 0) {
    std::free(*target);
    *target = nullptr;
    return 0;
  }
  if (*target == nullptr) return allocate(target, count, false);
  std::size_t bytes = 0;
  if (probe_fails() || !byte_size(count, sizeof(T), &bytes)) {
    std::free(*target);
    *target = nullptr;
    return PMERR_OUT_OF_MEMORY;
  }
  void* block = std::realloc(static_cast<void*>(*target), bytes);
  if (!block) {
    // The old block is released so that callers which free whatever their
    // targets hold do not leak it.
    std::free(*target);
    *target = nullptr;
    return PMERR_OUT_OF_MEMORY;
  }
  *target = static_cast<T*>(block);
  return 0;
}

}  // namespace

AllocProbe& alloc_probe() { return probe; }

#define PM_DEFINE_ALLOC(Name, T, zero)                                     \
  int Name(T** target, alloc_count count, const char*, int) {               \
    if (!target) return PMERR_NULL_POINTER;                                 \
    return allocate(target, count, zero);                                   \
  }
#define PM_DEFINE_REALLOC(Name, T)                                         \
  int Name(T** target, alloc_count count, const char*, int) {               \
    if (!target) return PMERR_NULL_POINTER;                                 \
    return reallocate(target, count);                                       \
  }

PM_DEFINE_ALLOC(CharCalloc, char, true)
PM_DEFINE_ALLOC(CharMalloc, char, false)
PM_DEFINE_REALLOC(CharRealloc, char)
PM_DEFINE_ALLOC(CharPtrCalloc, char*, true)
PM_DEFINE_ALLOC(CharPtrMalloc, char*, false)
PM_DEFINE_REALLOC(CharPtrRealloc, char*)
PM_DEFINE_ALLOC(CharPtrPtrMalloc, char**, false)
PM_DEFINE_ALLOC(DoubleCalloc, double, true)
PM_DEFINE_ALLOC(DoubleMalloc, double, false)
PM_DEFINE_REALLOC(DoubleRealloc, double)
PM_DEFINE_ALLOC(DoublePtrMalloc, double*, false)
PM_DEFINE_REALLOC(DoublePtrRealloc, double*)
PM_DEFINE_ALLOC(DoublePtrPtrMalloc, double**, false)
PM_DEFINE_ALLOC(IntCalloc, int, true)
PM_DEFINE_ALLOC(IntMalloc, int, false)
PM_DEFINE_REALLOC(IntRealloc, int)
PM_DEFINE_ALLOC(IntPtrMalloc, int*, false)
PM_DEFINE_REALLOC(IntPtrRealloc, int*)
PM_DEFINE_ALLOC(IntPtrPtrMalloc, int**, false)
PM_DEFINE_ALLOC(PMIIntPtrCalloc, int*, true)
PM_DEFINE_ALLOC(PMIIntPtrMalloc, int*, false)
PM_DEFINE_REALLOC(PMIIntPtrRealloc, int*)

#undef PM_DEFINE_ALLOC
#undef PM_DEFINE_REALLOC

void pm_free_raw(void* block) { std::free(block); }

int PACharPtrRealloc(char*** target, char* new_base, alloc_count old_count,
                     alloc_count new_count, const char* file, int line) {
  if (!target) return PMERR_NULL_POINTER;
  if (new_count == 0) {
    std::free(*target);
    *target = nullptr;
    return 0;
  }
  if (*target == nullptr) return CharPtrMalloc(target, new_count, file, line);
  char** fresh = nullptr;
  std::size_t bytes = 0;
  if (!byte_size(new_count, sizeof(char*), &bytes)) return PMERR_OUT_OF_MEMORY;
  fresh = static_cast<char**>(std::malloc(bytes));
  if (!fresh) return PMERR_OUT_OF_MEMORY;  // old array stays valid
  char** old = *target;
  fresh[0] = new_base;
  const alloc_count keep = old_count < new_count ? old_count : new_count;
  for (alloc_count i = 1; i < keep; ++i) fresh[i] = new_base + (old[i] - old[0]);
  std::free(old);
  *target = fresh;
  return 0;
}

char* PM_strtok_r(char* text, const char* delims, char** save) {
  char* p = text ? text : *save;
  if (!p) return nullptr;
  p += std::strspn(p, delims);
  if (*p == '\0') return nullptr;  // save pointer unchanged
  char* token = p;
  p += std::strcspn(p, delims);
  if (*p != '\0') {
    *p = '\0';
    *save = p + 1;
  } else {
    *save = p;
  }
  return token;
}

}  // namespace pm
