// Merges of sorted integer lists without duplicates, stable bucket sorts over
// small non-negative keys, order tests and the fixed-width number format.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/alloc.h"
#include "core/sort/sort.h"
#include "pemlo.h"

namespace pm {

// --- Merges ------------------------------------------------------------------

int XSP_mergeI1I1_no_dups(const int* a, int na, const int* b, int nb, int* c, int* count) {
  int i = 0, j = 0, k = 0;
  while (i < na && j < nb) {
    const int v = b[j] <= a[i] ? b[j] : a[i];
    while (i < na && a[i] == v) ++i;
    while (j < nb && b[j] == v) ++j;
    c[k++] = v;
  }
  auto copy_tail = [&](const int* list, int len, int& at) {
    while (at < len) {
      const int v = list[at];
      c[k++] = v;
      while (at < len && list[at] == v) ++at;
    }
  };
  copy_tail(a, na, i);
  copy_tail(b, nb, j);
  if (count) *count = k;
  return k;
}

int XSP_mergeI2I2_no_dups(const int* a1, const int* a2, int na, const int* b1, const int* b2,
                          int nb, int* c1, int* c2, int* count) {
  int i = 0, j = 0, k = 0;
  while (i < na && j < nb) {
    int v1, v2;
    if (a1[i] != b1[j]) {
      const bool take_a = a1[i] < b1[j];
      v1 = take_a ? a1[i] : b1[j];
      v2 = take_a ? a2[i] : b2[j];
    } else {
      v1 = a1[i];
      v2 = a2[i] < b2[j] ? a2[i] : b2[j];
    }
    while (i < na && a1[i] == v1 && a2[i] == v2) ++i;
    while (j < nb && b1[j] == v1 && b2[j] == v2) ++j;
    c1[k] = v1;
    c2[k] = v2;
    ++k;
  }
  auto copy_tail = [&](const int* l1, const int* l2, int len, int& at) {
    while (at < len) {
      const int v1 = l1[at];
      const int v2 = l2[at];
      c1[k] = v1;
      c2[k] = v2;
      ++k;
      while (at < len && l1[at] == v1 && l2[at] == v2) ++at;
    }
  };
  copy_tail(a1, a2, na, i);
  copy_tail(b1, b2, nb, j);
  if (count) *count = k;
  return k;
}

// --- Bucket sorts --------------------------------------------------------------

namespace {

constexpr int kEmpty = -1;

// Work arrays of one bucket sort: list heads per key value, then `ints`
// further integers (next links and copies), released on scope exit.
class BucketWork {
 public:
  ~BucketWork() {
    pm_free(&head_);
    pm_free(&block_);
  }
  int allocate(int largest_key, alloc_count ints) {
    if (IntMalloc(&head_, static_cast<alloc_count>(largest_key) + 1, PM_HERE) != 0)
      return PMERR_OUT_OF_MEMORY;
    if (IntMalloc(&block_, ints, PM_HERE) != 0) {
      pm_free(&head_);
      return PMERR_OUT_OF_MEMORY;
    }
    for (std::int64_t v = 0; v <= largest_key; ++v) head_[v] = kEmpty;
    return 0;
  }
  int* head() { return head_; }
  int* block() { return block_; }

 private:
  int* head_ = nullptr;
  int* block_ = nullptr;
};

bool key_in_range(int key, int largest_key) { return key >= 0 && key <= largest_key; }

// Links the entries 0..n-1 into one list per key, from the back so that each
// list keeps its entries in input order. False when a key is out of range.
bool link_by_key(const int* keys, int n, int largest_key, int* head, int* next) {
  for (int e = n - 1; e >= 0; --e) {
    const int key = keys[e];
    if (!key_in_range(key, largest_key)) return false;
    next[e] = head[key];
    head[key] = e;
  }
  return true;
}

// Calls visit(entry) for every entry, keys ascending, input order within a key.
template <typename Visit>
void walk_lists(const int* head, const int* next, int largest_key, Visit visit) {
  for (std::int64_t v = 0; v <= largest_key; ++v)
    for (int e = head[v]; e != kEmpty; e = next[e]) visit(e);
}

}  // namespace

int XSP_bucketindex(int largest_key, int n, const int* keys, int* positions) {
  if (n <= 0) return 0;
  if (largest_key < 0) return PMERR_INTERNAL_ERROR;
  BucketWork work;
  if (work.allocate(largest_key, static_cast<alloc_count>(n)) != 0) return PMERR_OUT_OF_MEMORY;
  int* head = work.head();
  int* next = work.block();
  // Positions are links of their own lists: each must be a distinct entry
  // 0..n-1, or the lists would run into each other.
  constexpr int kUnseen = -2;
  for (int e = 0; e < n; ++e) next[e] = kUnseen;
  for (int i = n - 1; i >= 0; --i) {
    const int e = positions[i];
    if (e < 0 || e >= n || next[e] != kUnseen) return PMERR_INTERNAL_ERROR;
    const int key = keys[e];
    if (!key_in_range(key, largest_key)) return PMERR_INTERNAL_ERROR;
    next[e] = head[key];
    head[key] = e;
  }
  int k = 0;
  walk_lists(head, next, largest_key, [&](int e) { positions[k++] = e; });
  return 0;
}

int XSP_bucketsort(int largest_key, int n, int* values) {
  if (n <= 0) return 0;
  if (largest_key < 0) return PMERR_INTERNAL_ERROR;
  BucketWork work;
  if (work.allocate(largest_key, 2 * static_cast<alloc_count>(n)) != 0)
    return PMERR_OUT_OF_MEMORY;
  int* next = work.block();
  int* copy = next + n;
  std::memcpy(copy, values, sizeof(int) * static_cast<std::size_t>(n));
  if (!link_by_key(copy, n, largest_key, work.head(), next)) return PMERR_INTERNAL_ERROR;
  int k = 0;
  walk_lists(work.head(), next, largest_key, [&](int e) { values[k++] = copy[e]; });
  return 0;
}

int XSP_bucketsort_II(int* a, int* keys, int n, int largest_key) {
  if (n <= 0) return 0;
  if (largest_key < 0) return PMERR_INTERNAL_ERROR;
  BucketWork work;
  if (work.allocate(largest_key, 3 * static_cast<alloc_count>(n)) != 0)
    return PMERR_OUT_OF_MEMORY;
  int* next = work.block();
  int* copy_a = next + n;
  int* copy_keys = copy_a + n;
  std::memcpy(copy_a, a, sizeof(int) * static_cast<std::size_t>(n));
  std::memcpy(copy_keys, keys, sizeof(int) * static_cast<std::size_t>(n));
  if (!link_by_key(copy_keys, n, largest_key, work.head(), next)) return PMERR_INTERNAL_ERROR;
  int k = 0;
  walk_lists(work.head(), next, largest_key, [&](int e) {
    a[k] = copy_a[e];
    keys[k] = copy_keys[e];
    ++k;
  });
  return 0;
}

// --- Order tests -----------------------------------------------------------------

int XSP_isSorted(const int* a, int n, int ascending) {
  for (int i = 1; i < n; ++i) {
    if (ascending ? a[i] < a[i - 1] : a[i] > a[i - 1]) return 0;
  }
  return 1;
}

int XSP_vector_GE(const double* a, const double* b, int m) {
  for (int k = 0; k < m; ++k)
    if (a[k] < b[k]) return 0;
  return 1;
}

int XSP_vector_LE(const double* a, const double* b, int m) {
  for (int k = 0; k < m; ++k)
    if (a[k] > b[k]) return 0;
  return 1;
}

// --- Fixed-width numbers ---------------------------------------------------------

namespace {

struct NumberFormat {
  bool exponent;  // %e, else %f
  int decimals;
};

// Width-12 format by magnitude; negative values keep a column for the sign.
NumberFormat choose_format(double x) {
  if (x == 0) return {false, 10};
  if (x > 0) {
    if (x < 1e-4 || x >= 1e10) return {true, 5};
    if (x >= 1e9) return {false, 1};
    if (x >= 1e8) return {false, 2};
    if (x >= 1e7) return {false, 3};
    if (x >= 1e6) return {false, 4};
    if (x >= 1e5) return {false, 5};
    if (x >= 1e4) return {false, 6};
    if (x >= 1000) return {false, 7};
    if (x >= 100) return {false, 8};
    if (x >= 10) return {false, 9};
    return {false, 10};
  }
  if (std::isnan(x) || x > -1e-4 || x <= -1e9) return {true, 4};
  if (x <= -1e8) return {false, 1};
  if (x <= -1e7) return {false, 2};
  if (x <= -1e6) return {false, 3};
  if (x <= -1e5) return {false, 4};
  if (x <= -1e4) return {false, 5};
  if (x <= -1000) return {false, 6};
  if (x <= -100) return {false, 7};
  if (x <= -10) return {false, 8};
  return {false, 9};
}

// Formats x right-aligned in 12 columns (wider only when the number needs
// it) into out, NUL-terminated, in the C locale whatever the host's locale.
// Returns the character count.
int format_double(char out[XSP_FORMATTED_DOUBLE_BUFSIZE], double x) {
  constexpr int kWidth = 12;
  const NumberFormat f = choose_format(x);
  char digits[64];
  const auto res =
      std::to_chars(digits, digits + sizeof digits, x,
                    f.exponent ? std::chars_format::scientific : std::chars_format::fixed,
                    f.decimals);
  int len = res.ec == std::errc() ? static_cast<int>(res.ptr - digits) : 0;
  if (len > XSP_FORMATTED_DOUBLE_BUFSIZE - 1) len = XSP_FORMATTED_DOUBLE_BUFSIZE - 1;
  const int pad = len < kWidth ? kWidth - len : 0;
  std::memset(out, ' ', static_cast<std::size_t>(pad));
  std::memcpy(out + pad, digits, static_cast<std::size_t>(len));
  out[pad + len] = '\0';
  return pad + len;
}

}  // namespace

int XSP_printFormattedDouble(std::FILE* stream, double x) {
  if (!stream) return -1;
  char text[XSP_FORMATTED_DOUBLE_BUFSIZE];
  const int len = format_double(text, x);
  if (std::fwrite(text, 1, static_cast<std::size_t>(len), stream) != static_cast<std::size_t>(len))
    return -1;
  return len;
}

int XSP_sprintFormatDou(char* buffer, double x) {
  if (!buffer) return -1;
  return format_double(buffer, x);
}

}  // namespace pm
