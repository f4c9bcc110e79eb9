// Typed allocation helpers.
//
// Every heap array of C layout that the library owns is obtained, grown and
// released through these helpers. The conventions:
//   - the helper writes the resulting pointer through the address of the
//     caller's pointer variable;
//   - a count of zero means "no array" and stores NULL;
//   - the only failure is PMERR_OUT_OF_MEMORY (2001), after which the target
//     holds NULL (a failed resize releases the old block first).
// Counts are element counts. A count whose byte size overflows, and a count
// that is a negative number converted to unsigned (all bits set included), is
// refused with 2001 rather than attempted.
// The source path and line of the caller are accepted and not used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pm {

using alloc_count = std::uint64_t;

int CharCalloc(char** target, alloc_count count, const char* file, int line);
int CharMalloc(char** target, alloc_count count, const char* file, int line);
int CharRealloc(char** target, alloc_count count, const char* file, int line);
int CharPtrCalloc(char*** target, alloc_count count, const char* file, int line);
int CharPtrMalloc(char*** target, alloc_count count, const char* file, int line);
int CharPtrRealloc(char*** target, alloc_count count, const char* file, int line);
int CharPtrPtrMalloc(char**** target, alloc_count count, const char* file, int line);
int DoubleCalloc(double** target, alloc_count count, const char* file, int line);
int DoubleMalloc(double** target, alloc_count count, const char* file, int line);
int DoubleRealloc(double** target, alloc_count count, const char* file, int line);
int DoublePtrMalloc(double*** target, alloc_count count, const char* file, int line);
int DoublePtrRealloc(double*** target, alloc_count count, const char* file, int line);
int DoublePtrPtrMalloc(double**** target, alloc_count count, const char* file, int line);
int IntCalloc(int** target, alloc_count count, const char* file, int line);
int IntMalloc(int** target, alloc_count count, const char* file, int line);
int IntRealloc(int** target, alloc_count count, const char* file, int line);
int IntPtrMalloc(int*** target, alloc_count count, const char* file, int line);
int IntPtrRealloc(int*** target, alloc_count count, const char* file, int line);
int IntPtrPtrMalloc(int**** target, alloc_count count, const char* file, int line);
int PMIIntPtrCalloc(int*** target, alloc_count count, const char* file, int line);
int PMIIntPtrMalloc(int*** target, alloc_count count, const char* file, int line);
int PMIIntPtrRealloc(int*** target, alloc_count count, const char* file, int line);

// Rebuilds an array of pointers into a packed character buffer after the
// buffer moved to `new_base`: entry i keeps its offset from entry 0. With
// new_count > old_count the extra entries are left for the caller to fill.
// On failure the old array is left in place.
int PACharPtrRealloc(char*** target, char* new_base, alloc_count old_count,
                     alloc_count new_count, const char* file, int line);

// Test aid, per thread: the number of allocations and resizes made through
// the helpers above, and a countdown after which the next one fails as if
// memory ran out (negative: never). Lets tests prove that a routine
// allocates nothing and that every failure path leaves a sound record.
struct AllocProbe {
  std::uint64_t calls = 0;      // helper allocations and resizes so far
  std::int64_t fail_after = -1;  // helper calls still allowed before one fails (once)
};
// The calling thread's probe.
AllocProbe& alloc_probe();

// Frees a block obtained from the helpers above and stores NULL.
void pm_free_raw(void* block);
template <typename T>
void pm_free(T** target) {
  if (target && *target) {
    pm_free_raw(static_cast<void*>(*target));
    *target = nullptr;
  }
}

// Re-entrant tokenizer: splits `text` into runs of characters not in `delims`.
char* PM_strtok_r(char* text, const char* delims, char** save);

}  // namespace pm

// Source position for the helpers' unused file/line arguments.
#define PM_HERE __FILE__, __LINE__
