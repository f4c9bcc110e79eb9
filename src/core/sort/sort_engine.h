// The quicksort and heap sort engines behind the sorts of sort.h.
//
// Each engine works on positions of an abstract "ops" object, which knows the
// arrays of one call:
//   before(i, j)     the entry at i belongs strictly before the entry at j
//                    (heap sort; a strict weak order on the keys);
//   swap(i, j)       exchange positions i and j in every array;
// the recursive quicksort also needs
//   goes_left(i, p)  the entry at i moves left of the pivot held at p;
// and the non-recursive quicksort
//   save(i)          copy the entry at i (all arrays) aside as the pivot;
//   ge_pivot(i), le_pivot(i)   the scan tests against the saved pivot;
//   move(dst, src)   copy the entry at src over dst (all arrays);
//   restore(i)       store the saved pivot at i;
//   in_order(i)      entry i+1 may follow entry i, and
//   descending(i)    entry i+1 belongs strictly before entry i (both only
//                    read when the ops type sets kCheckOrder).
//
// Guards against degenerate inputs, none of which changes the result of an
// input that does not degenerate:
//   - a partition whose smaller part holds less than an eighth of its range
//     is "bad"; a path that has seen about log2(n) bad partitions finishes
//     its range with the heap sort (so no input takes quadratic time);
//   - the recursive engine recurses into the smaller part only (stack depth
//     at most log2(n));
//   - the non-recursive engine leaves a range alone when it is already in
//     order, which is exactly what its partition loop would do, and reverses
//     a strictly descending range, whose sorted order is unique.
// Where the heap sort takes over, only the order among equal keys can differ
// from the plain quicksort.
#pragma once

#include <bit>
#include <cstdint>
#include <utility>

namespace pm::sort_detail {

// Bad partitions allowed along one path before a range goes to the heap sort.
inline int depth_budget(std::int64_t n) {
  return static_cast<int>(std::bit_width(static_cast<std::uint64_t>(n))) + 8;
}

// A split of a range of `size` entries into parts of `left` and `right`
// entries that leaves less than an eighth on the smaller side.
inline bool bad_split(std::int64_t left, std::int64_t right) {
  const std::int64_t size = left + right + 1;
  return size >= 16 && (left < right ? left : right) < size / 8;
}

// Ascending heap sort (max-heap) of positions first..first+count-1.
template <typename Ops>
void heap_sort_range(Ops& ops, int first, int count) {
  auto sift = [&](std::int64_t root, std::int64_t end) {
    for (;;) {
      std::int64_t child = 2 * root + 1;
      if (child >= end) return;
      if (child + 1 < end &&
          ops.before(static_cast<int>(first + child), static_cast<int>(first + child + 1)))
        ++child;
      if (!ops.before(static_cast<int>(first + root), static_cast<int>(first + child))) return;
      ops.swap(static_cast<int>(first + root), static_cast<int>(first + child));
      root = child;
    }
  };
  for (std::int64_t i = static_cast<std::int64_t>(count) / 2 - 1; i >= 0; --i) sift(i, count);
  for (std::int64_t end = count - 1; end > 0; --end) {
    ops.swap(first, static_cast<int>(first + end));
    sift(0, end);
  }
}

// Recursive quicksort of first..last: the middle entry is the pivot, swapped
// to first; entries that go left of it are gathered behind it in one pass.
template <typename Ops>
void lomuto_quicksort(Ops& ops, int first, int last, int budget) {
  while (first < last) {
    if (budget <= 0) {
      heap_sort_range(ops, first, last - first + 1);
      return;
    }
    const int mid = static_cast<int>((static_cast<std::int64_t>(first) + last) / 2);
    ops.swap(mid, first);
    int p = first;
    for (int i = first + 1; i <= last; ++i) {
      if (ops.goes_left(i, first)) {
        ++p;
        ops.swap(p, i);
      }
    }
    ops.swap(first, p);
    if (bad_split(p - first, last - p)) --budget;
    // The two parts are independent: recurse into the smaller one, loop on
    // the larger one, so the stack stays within log2(n) frames.
    if (p - first < last - p) {
      lomuto_quicksort(ops, first, p - 1, budget);
      first = p + 1;
    } else {
      lomuto_quicksort(ops, p + 1, last, budget);
      last = p - 1;
    }
  }
}

// Handles a range of at least two entries that is already in order (left
// as it is) or strictly descending (reversed); false for any other range.
template <typename Ops>
bool finish_monotone_range(Ops& ops, int first, int last) {
  if (ops.in_order(first)) {
    for (int i = first + 1; i < last; ++i)
      if (!ops.in_order(i)) return false;
    return true;
  }
  for (int i = first; i < last; ++i)
    if (!ops.descending(i)) return false;
  for (int i = first, j = last; i < j; ++i, --j) ops.swap(i, j);
  return true;
}

// Non-recursive quicksort of positions 0..n-1 with a fixed stack of pending
// half-open ranges; the first entry of a range is the pivot and the shorter
// part of each partition is always processed first, so at most
// log2(n) + 1 ranges are pending.
template <typename Ops>
void hole_quicksort(Ops& ops, int n) {
  if (n < 2) return;
  constexpr int kStack = 300;
  int begin[kStack];
  int end[kStack];
  int depth[kStack];  // remaining budget of each pending range
  begin[0] = 0;
  end[0] = n;
  depth[0] = depth_budget(n);  // bad partitions still allowed on this path
  int t = 0;
  while (t >= 0) {
    int L = begin[t];
    int R = end[t] - 1;
    if (L >= R || (Ops::kCheckOrder && finish_monotone_range(ops, L, R))) {
      --t;
      continue;
    }
    if (depth[t] <= 0) {
      heap_sort_range(ops, L, R - L + 1);
      --t;
      continue;
    }
    ops.save(L);
    while (L < R) {
      while (L < R && ops.ge_pivot(R)) --R;
      if (L < R) ops.move(L++, R);
      while (L < R && ops.le_pivot(L)) ++L;
      if (L < R) ops.move(R--, L);
    }
    ops.restore(L);
    const int d = depth[t] - (bad_split(L - begin[t], end[t] - 1 - L) ? 1 : 0);
    begin[t + 1] = L + 1;
    end[t + 1] = end[t];
    depth[t + 1] = d;
    end[t] = L;
    depth[t] = d;
    ++t;
    if (end[t] - begin[t] > end[t - 1] - begin[t - 1]) {
      std::swap(begin[t], begin[t - 1]);
      std::swap(end[t], end[t - 1]);
    }
  }
}

}  // namespace pm::sort_detail
