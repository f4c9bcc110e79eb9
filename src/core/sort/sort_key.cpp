// Key sorts over parallel arrays: recursive and non-recursive quicksorts,
// heap sorts, swaps and the comparisons shared with the index sorts.
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>

#include "core/alloc.h"
#include "core/sort/sort.h"
#include "core/sort/sort_engine.h"

namespace pm {
namespace {

using sort_detail::hole_quicksort;
using sort_detail::lomuto_quicksort;

// One key array, ordered ascending by operator<, with companion arrays that
// are only moved.
template <typename Key, typename... Moved>
struct KeyOps {
  static constexpr bool kCheckOrder = true;

  Key* key;
  std::tuple<Moved*...> moved;
  Key pivot_key{};
  std::tuple<Moved...> pivot_moved{};

  explicit KeyOps(Key* k, Moved*... m) : key(k), moved(m...) {}

  bool before(int i, int j) const { return key[i] < key[j]; }
  bool goes_left(int i, int p) const { return key[i] < key[p]; }
  bool ge_pivot(int i) const { return key[i] >= pivot_key; }
  bool le_pivot(int i) const { return key[i] <= pivot_key; }
  bool in_order(int i) const { return key[i + 1] >= key[i]; }
  bool descending(int i) const { return key[i + 1] < key[i]; }

  void swap(int i, int j) {
    std::swap(key[i], key[j]);
    std::apply([&](auto*... a) { (std::swap(a[i], a[j]), ...); }, moved);
  }
  void move(int dst, int src) {
    key[dst] = key[src];
    std::apply([&](auto*... a) { ((a[dst] = a[src]), ...); }, moved);
  }
  void save(int i) {
    pivot_key = key[i];
    std::apply([&](auto*... a) { pivot_moved = std::tuple<Moved...>(a[i]...); }, moved);
  }
  void restore(int i) {
    key[i] = pivot_key;
    std::apply(
        [&](auto*... a) {
          std::apply([&](const auto&... v) { ((a[i] = v), ...); }, pivot_moved);
        },
        moved);
  }
};

// Two or three int keys compared lexicographically; every key array and the
// double array move.
template <int K>
struct LexOps {
  int* key[K];
  double* d;

  bool before(int i, int j) const {
    for (int k = 0; k < K; ++k) {
      if (key[k][i] != key[k][j]) return key[k][i] < key[k][j];
    }
    return false;
  }
  bool goes_left(int i, int p) const { return before(i, p); }
  void swap(int i, int j) {
    for (int k = 0; k < K; ++k) std::swap(key[k][i], key[k][j]);
    std::swap(d[i], d[j]);
  }
};

// Rows of a matrix ordered componentwise; only the row pointers move.
struct MatrixOps {
  static constexpr bool kCheckOrder = false;  // componentwise >= is no order with NaN

  double** rows;
  int m;
  double* pivot = nullptr;

  bool before(int i, int j) const {
    return XSP_vector_LE(rows[i], rows[j], m) && !XSP_vector_GE(rows[i], rows[j], m);
  }
  bool ge_pivot(int i) const { return XSP_vector_GE(rows[i], pivot, m) != 0; }
  bool le_pivot(int i) const { return XSP_vector_LE(rows[i], pivot, m) != 0; }
  bool in_order(int) const { return false; }
  bool descending(int) const { return false; }
  void swap(int i, int j) { std::swap(rows[i], rows[j]); }
  void move(int dst, int src) { rows[dst] = rows[src]; }
  void save(int i) { pivot = rows[i]; }
  void restore(int i) { rows[i] = pivot; }
};

template <typename Ops>
void run_qsort(Ops ops, int first, int last) {
  if (first >= last) return;
  lomuto_quicksort(ops, first, last,
                   sort_detail::depth_budget(static_cast<std::int64_t>(last) - first + 1));
}

template <typename Ops>
void run_nqsort(Ops ops, int n) {
  hole_quicksort(ops, n);
}

}  // namespace

// --- Recursive quicksort ---------------------------------------------------

void XSP_qsort_DIII(double* d, int* k1, int* k2, int* k3, int first, int last) {
  run_qsort(LexOps<3>{{k1, k2, k3}, d}, first, last);
}

void XSP_qsort_DII(double* d, int* k1, int* k2, int first, int last) {
  run_qsort(LexOps<2>{{k1, k2}, d}, first, last);
}

void XSP_qsort_ID(int* a, double* keys, int first, int last) {
  run_qsort(KeyOps<double, int>(keys, a), first, last);
}

void XSP_qsort_DI(double* d, int* keys, int first, int last) {
  run_qsort(KeyOps<int, double>(keys, d), first, last);
}

void XSP_qsort_II(int* a, int* keys, int first, int last) {
  run_qsort(KeyOps<int, int>(keys, a), first, last);
}

void XSP_qsort_DD(double* d, double* keys, int first, int last) {
  run_qsort(KeyOps<double, double>(keys, d), first, last);
}

// --- Non-recursive quicksort -----------------------------------------------

void XSP_nqsort_I(int* keys, int n) { run_nqsort(KeyOps<int>(keys), n); }

void XSP_nqsort_II(int* a, int* keys, int n) { run_nqsort(KeyOps<int, int>(keys, a), n); }

void XSP_nqsort_DD(double* d, double* keys, int n) {
  run_nqsort(KeyOps<double, double>(keys, d), n);
}

void XSP_nqsort_ID(int* a, double* keys, int n) { run_nqsort(KeyOps<double, int>(keys, a), n); }

void XSP_nqsort_DI(double* d, int* keys, int n) { run_nqsort(KeyOps<int, double>(keys, d), n); }

void XSP_nqsort_DII(double* d, int* keys, int* b, int n) {
  run_nqsort(KeyOps<int, double, int>(keys, d, b), n);
}

void XSP_nqsort_Matrix(double** rows, int n, int m) { run_nqsort(MatrixOps{rows, m}, n); }

// --- Heap sorts ------------------------------------------------------------

namespace {

// Sifts position `root` down a max-heap on keys over positions 0..end-1;
// the right child is taken only when its key is strictly greater, and the
// walk stops when the moving key is at least the chosen child's.
template <typename Swap>
void sift_down_int(const int* keys, std::int64_t root, std::int64_t end, Swap swap) {
  for (;;) {
    std::int64_t child = 2 * root + 1;
    if (child >= end) return;
    if (child + 1 < end && keys[child + 1] > keys[child]) ++child;
    if (keys[root] >= keys[child]) return;
    swap(static_cast<int>(root), static_cast<int>(child));
    root = child;
  }
}

}  // namespace

void XSP_hsort_I(int* a, int n) {
  auto swap = [a](int i, int j) { XSP_swapI(a, i, j); };
  for (std::int64_t i = static_cast<std::int64_t>(n) / 2 - 1; i >= 0; --i)
    sift_down_int(a, i, n, swap);
  for (int end = n - 1; end > 0; --end) {
    swap(0, end);
    sift_down_int(a, 0, end, swap);
  }
}

void XSP_hsort_IIx(int* a, int* keys, int n) {
  auto swap = [a, keys](int i, int j) { XSP_swapII(a, keys, i, j); };
  for (std::int64_t i = static_cast<std::int64_t>(n) / 2 - 1; i >= 0; --i)
    sift_down_int(keys, i, n, swap);
  for (int end = n - 1; end > 0; --end) {
    swap(0, end);
    sift_down_int(keys, 0, end, swap);
  }
}

void siftDown_II(int* a, int* keys, int start, int end) {
  std::int64_t root = start;
  for (;;) {
    std::int64_t child = 2 * root + 1;
    if (child >= end) return;
    if (child + 1 < end && keys[child + 1] > keys[child]) ++child;
    if (keys[root] >= keys[child]) return;
    XSP_swapII(a, keys, static_cast<int>(root), static_cast<int>(child));
    root = child;
  }
}

void XSP_hsort_II(int* a, int* keys, int n) {
  for (std::int64_t i = static_cast<std::int64_t>(n) / 2 - 1; i >= 0; --i)
    siftDown_II(a, keys, static_cast<int>(i), n);
  for (int end = n - 1; end > 0; --end) {
    XSP_swapII(a, keys, 0, end);
    siftDown_II(a, keys, 0, end);
  }
}

namespace {

// Index heap sort on 1-based heap slots: a min-heap of positions by key,
// emptied from the root into the slots it gives up at the back, so the index
// ends in descending key order. `smaller(p, q)`: key of position p strictly
// below key of position q (positions 1-based).
template <typename Smaller>
void heap_index(int* index, int n, Smaller smaller) {
  if (n < 1) return;
  int* slot = index - 1;  // slot[1..n]
  auto at = [&](std::int64_t s) -> int& { return slot[s]; };
  for (std::int64_t i = 1; i <= n; ++i) {
    std::int64_t s = i;
    at(s) = static_cast<int>(i);
    while (s > 1 && smaller(at(s), at(s / 2))) {
      std::swap(at(s), at(s / 2));
      s /= 2;
    }
  }
  for (std::int64_t size = n; size > 1; --size) {
    const int root = at(1);
    const int moving = at(size);
    const std::int64_t heap = size - 1;
    std::int64_t s = 1;
    for (;;) {
      std::int64_t child = 2 * s;
      if (child > heap) break;
      if (child + 1 <= heap && smaller(at(child + 1), at(child))) ++child;
      if (smaller(moving, at(child))) break;
      at(s) = at(child);
      s = child;
    }
    at(s) = moving;
    at(size) = root;
  }
}

}  // namespace

void XSP_heapindex_II(int* index, const int* keys, int n) {
  heap_index(index, n, [keys](int p, int q) { return keys[p - 1] < keys[q - 1]; });
}

void XSP_heapindex_IF(int* index, const float* keys, int n) {
  heap_index(index, n, [keys](int p, int q) { return keys[p - 1] < keys[q - 1]; });
}

void XSP_heapindex_IS(int* index, char* const* keys, int n) {
  heap_index(index, n,
             [keys](int p, int q) { return std::strcmp(keys[p - 1], keys[q - 1]) < 0; });
}

int heapsort(void* base, std::size_t count, std::size_t size, XSP_element_compare compare) {
  if (count < 2) return 0;
  if (size == 0) {
    errno = EINVAL;
    return -1;
  }
  char* temp = nullptr;
  if (CharMalloc(&temp, size, PM_HERE) != 0 || temp == nullptr) return -1;
  char* data = static_cast<char*>(base);
  auto elem = [&](std::size_t i) { return data + i * size; };
  auto swap = [&](std::size_t i, std::size_t j) {
    std::memcpy(temp, elem(i), size);
    std::memcpy(elem(i), elem(j), size);
    std::memcpy(elem(j), temp, size);
  };
  auto sift = [&](std::size_t root, std::size_t end) {
    for (;;) {
      std::size_t child = 2 * root + 1;
      if (child >= end) return;
      if (child + 1 < end && compare(elem(child + 1), elem(child)) > 0) ++child;
      if (compare(elem(root), elem(child)) >= 0) return;
      swap(root, child);
      root = child;
    }
  };
  for (std::size_t i = count / 2; i-- > 0;) sift(i, count);
  for (std::size_t end = count - 1; end > 0; --end) {
    swap(0, end);
    sift(0, end);
  }
  pm_free(&temp);
  return 0;
}

// --- Swaps -----------------------------------------------------------------

void XSP_swapIIID(int* a, int* b, int* c, double* d, int i, int j) {
  std::swap(a[i], a[j]);
  std::swap(b[i], b[j]);
  std::swap(c[i], c[j]);
  std::swap(d[i], d[j]);
}

void XSP_swapIID(int* a, int* b, double* d, int i, int j) {
  std::swap(a[i], a[j]);
  std::swap(b[i], b[j]);
  std::swap(d[i], d[j]);
}

void XSP_swapID(int* a, double* d, int i, int j) {
  std::swap(a[i], a[j]);
  std::swap(d[i], d[j]);
}

void XSP_swapII(int* a, int* b, int i, int j) {
  std::swap(a[i], a[j]);
  std::swap(b[i], b[j]);
}

void XSP_swapDD(double* a, double* b, int i, int j) {
  std::swap(a[i], a[j]);
  std::swap(b[i], b[j]);
}

void XSP_swapI(int* a, int i, int j) { std::swap(a[i], a[j]); }

// --- Comparisons -----------------------------------------------------------

int PMI_CompAscend_I(const void* a, const void* b, void* keys) {
  const int* k = static_cast<const int*>(keys);
  return k[*static_cast<const int*>(a)] > k[*static_cast<const int*>(b)] ? 1 : -1;
}

int PMI_CompAscend_I1(const void* a, const void* b, void* keys) {
  const int* k = static_cast<const int*>(keys);
  return k[*static_cast<const int*>(a) - 1] > k[*static_cast<const int*>(b) - 1] ? 1 : -1;
}

int PMI_CompAscend_D(const void* a, const void* b, void* keys) {
  const double* k = static_cast<const double*>(keys);
  return k[*static_cast<const int*>(a)] > k[*static_cast<const int*>(b)] ? 1 : -1;
}

int XSP_compareDoubles(const void* a, const void* b) {
  const double x = *static_cast<const double*>(a);
  const double y = *static_cast<const double*>(b);
  if (x > y) return 1;
  if (x < y) return -1;
  return 0;
}

}  // namespace pm
