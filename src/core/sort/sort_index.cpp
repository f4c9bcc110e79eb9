// Index sorts through a caller comparison, ranks, percentiles and best
// rational approximations.
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/alloc.h"
#include "core/sort/sort.h"
#include "core/sort/sort_engine.h"
#include "pemlo.h"

namespace pm {
namespace {

// An index array ordered through the caller's comparison of two entries.
struct IndexOps {
  static constexpr bool kCheckOrder = true;

  int* index;
  XSP_index_compare compare;
  void* user_data;
  int pivot = 0;

  int cmp(const int* a, const int* b) const { return compare(a, b, user_data); }

  // Strict "belongs before" for the heap sort: the comparison of (j, i) is
  // positive. Comparisons that never answer 0 (PMI_CompAscend_*) still give
  // a strict order this way.
  bool before(int i, int j) const { return cmp(&index[j], &index[i]) > 0; }
  bool goes_left(int i, int p) const { return cmp(&index[i], &index[p]) < 0; }
  bool ge_pivot(int i) const { return cmp(&index[i], &pivot) >= 0; }
  bool le_pivot(int i) const { return cmp(&index[i], &pivot) <= 0; }
  bool in_order(int i) const { return cmp(&index[i + 1], &index[i]) >= 0; }
  // Strict in both directions, so equal keys never count as descending with
  // comparisons that never answer 0.
  bool descending(int i) const {
    return cmp(&index[i + 1], &index[i]) < 0 && cmp(&index[i], &index[i + 1]) > 0;
  }
  void swap(int i, int j) { XSP_swapI(index, i, j); }
  void move(int dst, int src) { index[dst] = index[src]; }
  void save(int i) { pivot = index[i]; }
  void restore(int i) { index[i] = pivot; }
};

}  // namespace

void XSP_qindex(int* index, int first, int last, XSP_index_compare compare, void* user_data) {
  if (first >= last) return;
  IndexOps ops{index, compare, user_data};
  sort_detail::lomuto_quicksort(
      ops, first, last, sort_detail::depth_budget(static_cast<std::int64_t>(last) - first + 1));
}

void XSP_nqindex(int* index, int n, XSP_index_compare compare, void* user_data) {
  for (int i = 0; i < n; ++i) index[i] = i;
  IndexOps ops{index, compare, user_data};
  sort_detail::hole_quicksort(ops, n);
}

int XSP_nqindex2(int* index, int n, XSP_index_compare compare, void* user_data) {
  constexpr int kInsertion = 7;  // ranges up to this length: insertion sort
  constexpr int kStack = 32;     // pending ranges
  if (n < 1) return 0;
  for (int i = 0; i < n; ++i) index[i] = i + 1;
  IndexOps ops{index, compare, user_data};
  auto greater = [&](int i, int j) { return ops.cmp(&index[i], &index[j]) > 0; };

  int stack_lo[kStack];
  int stack_hi[kStack];
  int stack_budget[kStack];
  int top = 0;
  int lo = 0;
  int hi = n - 1;
  int budget = sort_detail::depth_budget(n);  // bad partitions still allowed
  for (;;) {
    const bool done = hi - lo + 1 <= kInsertion || budget <= 0;
    if (done) {
      if (hi - lo + 1 <= kInsertion) {
        for (int j = lo + 1; j <= hi; ++j)
          for (int k = j; k > lo && greater(k - 1, k); --k) XSP_swapI(index, k - 1, k);
      } else {
        sort_detail::heap_sort_range(ops, lo, hi - lo + 1);
      }
      if (top == 0) break;
      --top;
      lo = stack_lo[top];
      hi = stack_hi[top];
      budget = stack_budget[top];
      continue;
    }
    // Median of the first (after the middle entry was moved there), second
    // and last entries: afterwards entry lo+1 <= pivot (at lo) <= entry hi.
    const int mid = static_cast<int>((static_cast<std::int64_t>(lo) + hi) / 2);
    XSP_swapI(index, mid, lo);
    if (greater(lo + 1, hi)) XSP_swapI(index, lo + 1, hi);
    if (greater(lo, hi)) XSP_swapI(index, lo, hi);
    if (greater(lo + 1, lo)) XSP_swapI(index, lo + 1, lo);
    const int pivot = index[lo];
    int i = lo + 1;
    int j = hi;
    for (;;) {
      // Both scans are bounded: a comparison that never answers 0 does not
      // stop at an entry equal to the pivot.
      do ++i; while (i < hi && ops.cmp(&index[i], &pivot) < 0);
      do --j; while (j > lo + 1 && ops.cmp(&index[j], &pivot) > 0);
      if (j < i) break;
      XSP_swapI(index, i, j);
    }
    XSP_swapI(index, lo, j);
    // Parts lo..j-1 and j+1..hi: keep the longer one waiting, go on with
    // the shorter one.
    if (top == kStack) return 1;
    if (sort_detail::bad_split(j - lo, hi - j)) --budget;
    if (hi - j > j - lo) {
      stack_lo[top] = j + 1;
      stack_hi[top] = hi;
      hi = j - 1;
    } else {
      stack_lo[top] = lo;
      stack_hi[top] = j - 1;
      lo = j + 1;
    }
    stack_budget[top] = budget;
    ++top;
  }
  for (int k = 0; k < n; ++k) index[k] -= 1;
  return 0;
}

// --- Ranks -----------------------------------------------------------------

int XSP_getRank_DI(const double* values, int n, int* order, int* rank) {
  if (!values) return PMERR_NULL_POINTER;
  if (n < 1) return 0;
  int* own_order = nullptr;
  double* copy = nullptr;
  if (!order) {
    if (IntMalloc(&own_order, static_cast<alloc_count>(n), PM_HERE) != 0)
      return PMERR_OUT_OF_MEMORY;
    order = own_order;
  }
  if (DoubleMalloc(&copy, static_cast<alloc_count>(n), PM_HERE) != 0) {
    pm_free(&own_order);
    return PMERR_OUT_OF_MEMORY;
  }
  for (int i = 0; i < n; ++i) {
    order[i] = i;
    copy[i] = values[i];
  }
  XSP_nqsort_ID(order, copy, n);
  if (rank)
    for (int k = 0; k < n; ++k) rank[order[k]] = k;
  pm_free(&copy);
  pm_free(&own_order);
  return 0;
}

int XSP_getRank_II(const int* values, int n, int* order, int* rank, int largest_key) {
  if (!values) return PMERR_NULL_POINTER;
  if (n < 1) return 0;
  if (!order) return PMERR_NULL_POINTER;
  for (int i = 0; i < n; ++i) order[i] = i;
  if (largest_key == INT_MIN) {
    largest_key = values[0];
    for (int i = 1; i < n; ++i)
      if (values[i] > largest_key) largest_key = values[i];
  }
  const int code = XSP_bucketindex(largest_key, n, values, order);
  if (code != 0) return code;
  if (rank)
    for (int k = 0; k < n; ++k) rank[order[k]] = k;
  return 0;
}

int XSP_getRank_IIa(const int* values, int n, int* order, int* rank) {
  if (!values) return PMERR_NULL_POINTER;
  if (n < 1) return 0;
  if (!order) return PMERR_NULL_POINTER;
  XSP_nqindex(order, n, PMI_CompAscend_I, const_cast<int*>(values));
  if (rank)
    for (int k = 0; k < n; ++k) rank[order[k]] = k;
  return 0;
}

int XSP_getRank_DD(const double* values, int n, double* rank) {
  if (!values) return PMERR_NULL_POINTER;
  if (n < 1) return 0;
  if (!rank) return PMERR_NULL_POINTER;
  int* order = nullptr;
  double* copy = nullptr;
  if (IntMalloc(&order, static_cast<alloc_count>(n), PM_HERE) != 0) return PMERR_OUT_OF_MEMORY;
  if (DoubleMalloc(&copy, static_cast<alloc_count>(n), PM_HERE) != 0) {
    pm_free(&order);
    return PMERR_OUT_OF_MEMORY;
  }
  for (int i = 0; i < n; ++i) {
    order[i] = i;
    copy[i] = values[i];
  }
  XSP_nqsort_ID(order, copy, n);
  for (int k = 0; k < n; ++k) rank[order[k]] = k;
  // Runs of exactly equal values share the mean of the positions they cover.
  int s = 0;
  while (s < n) {
    int e = s + 1;
    while (e < n && copy[e] == copy[s]) ++e;
    if (e - s > 1) {
      const double mean = s + (e - s - 1) * 0.5;
      for (int k = s; k < e; ++k) rank[order[k]] = mean;
    }
    s = e;
  }
  pm_free(&copy);
  pm_free(&order);
  return 0;
}

// --- Percentiles -----------------------------------------------------------

namespace {

template <typename Store>
int percentiles(const int* values, int n, int largest_key, Store store) {
  int* order = nullptr;
  if (IntMalloc(&order, static_cast<alloc_count>(n), PM_HERE) != 0) return PMERR_OUT_OF_MEMORY;
  const int code = XSP_getRank_II(values, n, order, nullptr, largest_key);
  if (code == 0) {
    const float count = static_cast<float>(n);
    for (int k = 0; k < n; ++k) {
      const float p = (static_cast<float>(k) + 0.5f) / count;
      store(order[k], p);
    }
  }
  pm_free(&order);
  return code;
}

}  // namespace

int XSP_getPercentile_ID(const int* values, int n, double* result, int largest_key) {
  if (!values) return PMERR_NULL_POINTER;
  if (n <= 0) return 0;
  if (!result) return PMERR_NULL_POINTER;
  return percentiles(values, n, largest_key,
                     [result](int at, float p) { result[at] = static_cast<double>(p); });
}

int XSP_getPercentile_II(const int* values, int n, int* result, int largest_key) {
  if (!values) return PMERR_NULL_POINTER;
  if (n <= 0) return 0;
  if (!result) return PMERR_NULL_POINTER;
  return percentiles(values, n, largest_key, [result](int at, float p) {
    result[at] = static_cast<int>(static_cast<double>(p) * 100.0);
  });
}

// --- Best rational approximations ----------------------------------------

void XSP_frap(int largest_denominator, long* numerators, long* denominators, double* errors,
              double x) {
  const double x0 = x;
  const long maxden = largest_denominator;
  long p1 = 1, p0 = 0;  // (p1, p0; q1, q0), the continued-fraction matrix
  long q1 = 0, q0 = 1;
  // The partial quotient must fit a long: stop before converting a value
  // that is NaN or outside +-2147483647 (the loop's own bound covers only
  // the positive side).
  while (std::fabs(x) <= 2147483647.0) {
    const long a = static_cast<long>(x);
    if (q1 * a + q0 > maxden) break;
    long t = p1 * a + p0;
    p0 = p1;
    p1 = t;
    t = q1 * a + q0;
    q0 = q1;
    q1 = t;
    if (x == static_cast<double>(a)) break;
    x = 1.0 / (x - static_cast<double>(a));
    if (x > 2147483647.0) break;
  }
  numerators[0] = p1;
  denominators[0] = q1;
  errors[0] = x0 - static_cast<double>(p1) / static_cast<double>(q1);
  // No step was taken when q1 is 0 (largest denominator below 1, or x out of
  // range): the second candidate is then p0 / q0 = 0 / 1.
  const long a = q1 != 0 ? (maxden - q0) / q1 : 0;
  numerators[1] = p1 * a + p0;
  denominators[1] = q1 * a + q0;
  errors[1] = x0 - static_cast<double>(numerators[1]) / static_cast<double>(denominators[1]);
}

}  // namespace pm
