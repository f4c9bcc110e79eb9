// The open-node heap: insertion with the delay test, the delay pool and its
// refill, extraction that passes over benign nodes, removal by position or by
// node, rebuild under a new comparison, and the lower-bound values of the
// current integer bounds. Every growth happens before any entry moves, so a
// failure leaves the heap exactly as it was.
#include "mip/tree/heap.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "mip/data/ipdata.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

node& at(NodePool* pool, std::uint32_t k) { return pool->nodes[k]; }

// Stores node k at heap position p.
void place(heap* h, std::int32_t p, std::uint32_t k, NodePool* pool) {
  h->items[p] = k;
  at(pool, k).heap_pos = p;
}

// Stores node k at pool position i.
void park(heap* h, std::int32_t i, std::uint32_t k, std::int32_t value, NodePool* pool) {
  h->pool[i] = HeapPoolEntry{k, value};
  at(pool, k).heap_pos = ~i;
}

// Moves node k up from the free position p; returns its final position.
std::int32_t sift_up(heap* h, std::int32_t p, std::uint32_t k, NodePool* pool) {
  while (p > 0) {
    const std::int32_t q = (p - 1) / 2;
    if (!h->compare(k, h->items[q], pool)) break;
    place(h, p, h->items[q], pool);
    p = q;
  }
  place(h, p, k, pool);
  return p;
}

// Makes room for `extra` more entries in the heap array: 0 or 2001.
int reserve_items(heap* h, std::int64_t extra) {
  const std::int64_t need = static_cast<std::int64_t>(h->count) + extra;
  if (need <= h->capacity) return kTreeOk;
  std::int64_t cap = h->capacity;
  while (cap < need) cap = 2 * cap + 1;
  if (cap > INT32_MAX) cap = INT32_MAX;
  if (need > cap || tree_array_resize(&h->items, cap) != kTreeOk) return kTreeOutOfMemory;
  h->capacity = static_cast<std::int32_t>(cap);
  return kTreeOk;
}

// Inserts into an array known to have room.
void push(heap* h, std::uint32_t k, NodePool* pool) {
  const std::int32_t p = h->count++;
  sift_up(h, p, k, pool);
  at(pool, k).flags |= kNodeInHeap;
}

// Takes heap position p out and restores the order there.
void take_out(heap* h, std::int32_t p, NodePool* pool) {
  at(pool, h->items[p]).flags &= static_cast<std::uint8_t>(~kNodeInHeap);
  const std::int32_t last = --h->count;
  if (p == last) return;
  const std::uint32_t moved = h->items[last];
  if (p > 0 && h->compare(moved, h->items[(p - 1) / 2], pool)) {
    sift_up(h, p, moved, pool);
  } else {
    place(h, p, moved, pool);
    heap_heapify(h, p, pool);
  }
}

// Moves every pool entry with value <= limit (all when limit < 0) into the
// heap array, packing the kept ones to the front. The caller reserved room.
void pour(heap* h, std::int32_t limit, NodePool* pool) {
  std::int32_t kept = 0;
  for (std::int32_t i = 0; i < h->pool_count; ++i) {
    const HeapPoolEntry e = h->pool[i];
    if (limit < 0 || e.lb_value <= limit) {
      push(h, e.node, pool);
    } else {
      park(h, kept++, e.node, e.lb_value, pool);
    }
  }
  h->pool_count = kept;
}

// Sum of the integer distances of the current bounds from the incumbent over
// the integer columns that `in_tree` accepts.
template <typename InTree>
std::int32_t distance_from_incumbent(::bnb* s, InTree in_tree) {
  if (s->status != kBnbHasIncumbent || !s->lp_model || !s->lp_model->mipsol ||
      !s->lp_model->mipsol->primal)
    return 0;
  const double* x = s->lp_model->mipsol->primal;
  const ::ipdata& ip = s->ipdata;
  const double e = s->int_tol;
  std::int64_t sum = 0;
  for (int pos = 0; pos < ip.nint; ++pos) {
    const int j = ip.int_list[pos];
    if (!in_tree(j)) continue;
    const double lo = ip.int_lb[pos];
    const double hi = ip.int_ub[pos];
    const double low = s->col_lb_glob ? std::max(x[j], s->col_lb_glob[j]) : x[j];
    const double high = s->col_ub_glob ? std::min(x[j], s->col_ub_glob[j]) : x[j];
    double add = 0.0;
    if (lo - e > low)
      add = std::trunc(lo - low + e);
    else if (hi + e < high)
      add = std::trunc(high - hi + e);
    sum += add >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<std::int64_t>(add);
    if (sum >= INT32_MAX) return INT32_MAX;
  }
  return static_cast<std::int32_t>(sum);
}

}  // namespace

int heap_initialize(heap* h, NodeCompare compare, LbValueFunc lb_value, int delay) {
  *h = heap{};
  h->init_capacity = kHeapInitCapacity;
  h->delay = h->delay_threshold = delay;
  h->compare = compare;
  h->lb_value = lb_value;
  if (tree_array_resize(&h->items, kHeapInitCapacity, 0) != kTreeOk) return kTreeOutOfMemory;
  h->capacity = kHeapInitCapacity;
  return kTreeOk;
}

int heap_insert2(heap* h, std::uint32_t k, NodePool* pool) {
  if (reserve_items(h, 1) != kTreeOk) return kTreeOutOfMemory;
  push(h, k, pool);
  return kTreeOk;
}

int heap_insert(heap* h, std::uint32_t k, NodePool* pool) {
  if (h->delay >= 1 && h->delay_threshold >= 1 && h->lb_value) {
    const std::int32_t v = h->lb_value(pool->owner);
    if (v > h->delay_threshold) return heap_insert_delay_pool(h, k, pool, v);
  }
  return heap_insert2(h, k, pool);
}

int heap_insert_delay_pool(heap* h, std::uint32_t k, NodePool* pool, std::int32_t value) {
  if (h->delay <= 0) return kTreeOutOfMemory;
  if (h->pool_capacity == 0) {
    const std::int32_t cap = std::max(std::max(h->capacity, h->init_capacity) / 2, 1);
    if (tree_array_resize(&h->pool, cap) != kTreeOk) {
      h->delay = -1;
      return kTreeOutOfMemory;
    }
    h->pool_capacity = cap;
  } else if (h->pool_count == h->pool_capacity) {
    const std::int64_t cap = 2 * static_cast<std::int64_t>(h->pool_capacity) + 1;
    if (cap > INT32_MAX || tree_array_resize(&h->pool, cap) != kTreeOk) return kTreeOutOfMemory;
    h->pool_capacity = static_cast<std::int32_t>(cap);
  }
  if (h->pool_count == 0) {
    park(h, 0, k, value, pool);
    h->pool_min_first = 1;
  } else if (h->pool_min_first == 1 && value < h->pool[0].lb_value) {
    park(h, h->pool_count, h->pool[0].node, h->pool[0].lb_value, pool);
    park(h, 0, k, value, pool);
  } else {
    park(h, h->pool_count, k, value, pool);
  }
  ++h->pool_count;
  at(pool, k).flags |= kNodeInHeap;
  return kTreeOk;
}

void heap_heapify(heap* h, std::int32_t i, NodePool* pool) {
  for (;;) {
    const std::int32_t l = 2 * i + 1;
    std::int32_t best = i;
    if (l < h->count && h->compare(h->items[l], h->items[i], pool)) best = l;
    if (l + 1 < h->count && h->compare(h->items[l + 1], h->items[best], pool)) best = l + 1;
    if (best == i) return;
    const std::uint32_t a = h->items[i];
    place(h, i, h->items[best], pool);
    place(h, best, a, pool);
    i = best;
  }
}

int heap_extractBest(heap* h, std::uint32_t* out, NodePool* pool) {
  if (static_cast<std::int64_t>(h->count) + std::max(h->pool_count, 0) < 1) return kTreeHeapEmpty;
  if (h->count == 0) {
    if (reserve_items(h, h->pool_count) != kTreeOk) return kTreeOutOfMemory;
    std::int32_t m = h->pool[0].lb_value;
    if (h->pool_min_first != 1 && h->pool_count > 1)
      for (std::int32_t i = 1; i < h->pool_count; ++i) m = std::min(m, h->pool[i].lb_value);
    const std::int64_t t = static_cast<std::int64_t>(m) + h->delay;
    if (t > std::max<std::int64_t>(20, 4 * static_cast<std::int64_t>(h->delay))) {
      h->delay_threshold = 0;
      pour(h, -1, pool);
    } else {
      h->delay_threshold = static_cast<std::int32_t>(t);
      pour(h, t <= 0 ? -1 : static_cast<std::int32_t>(t), pool);
    }
    h->pool_min_first = 1;
    if (h->count == 0) return kTreeHeapEmpty;
  }
  std::int32_t p = 0;
  while (p < h->count - 1 && (at(pool, h->items[p]).flags & kNodeBenign)) ++p;
  *out = h->items[p];
  take_out(h, p, pool);
  return kTreeOk;
}

int heap_remove(heap* h, std::int32_t position, NodePool* pool) {
  if (position < 0) {
    const std::int32_t k = ~position;
    if (k >= h->pool_count) return kTreeHeapRange;
    at(pool, h->pool[k].node).flags &= static_cast<std::uint8_t>(~kNodeInHeap);
    const std::int32_t last = --h->pool_count;
    if (last > 0 && k != last) {
      park(h, k, h->pool[last].node, h->pool[last].lb_value, pool);
      if (k == 0) h->pool_min_first = 0;
    }
    return kTreeOk;
  }
  if (position >= h->count) return kTreeHeapRange;
  take_out(h, position, pool);
  return kTreeOk;
}

int heap_find_and_remove(heap* h, std::uint32_t k, NodePool* pool) {
  const node& nd = at(pool, k);
  if (!(nd.flags & kNodeInHeap)) return kTreeOk;
  const std::int32_t pos = nd.heap_pos;
  if (pos < 0) {
    if (~pos >= h->pool_count) return kTreeHeapRange;
    if (h->pool[~pos].node != k) return kTreeHeapStale;
  } else {
    if (pos >= h->count) return kTreeHeapRange;
    if (h->items[pos] != k) return kTreeHeapStale;
  }
  return heap_remove(h, pos, pool);
}

int heap_update_delay_pool_LB_val(heap* h, NodePool* pool) {
  if (reserve_items(h, h->pool_count) != kTreeOk) return kTreeOutOfMemory;
  h->delay_threshold = h->delay;
  pour(h, -1, pool);
  h->pool_min_first = 0;
  return kTreeOk;
}

int heap_crossover(heap* h, NodeCompare compare, NodePool* pool) {
  const std::int32_t n = h->count;
  if (n == 0) return kTreeOk;
  if (h->capacity < 2 * static_cast<std::int64_t>(n)) {
    const std::int64_t cap = 2 * static_cast<std::int64_t>(n) + 1;
    if (cap > INT32_MAX || tree_array_resize(&h->items, cap) != kTreeOk) return kTreeOutOfMemory;
    h->capacity = static_cast<std::int32_t>(cap);
  }
  h->compare = compare;
  std::copy(h->items, h->items + n, h->items + n);
  h->count = 0;
  for (std::int32_t i = 0; i < n; ++i) push(h, h->items[n + i], pool);
  return kTreeOk;
}

int heap_isEmpty(const heap* h) { return h->count == 0 && h->pool_count == 0 ? 1 : 0; }

void heap_unload(heap* h) {
  std::free(h->items);
  std::free(h->pool);
  h->items = nullptr;
  h->pool = nullptr;
}

std::int32_t bnb_cal_LB_val(::bnb* search) {
  return distance_from_incumbent(search, [](int) { return true; });
}

std::int32_t bnb_cal_LB_val_indep(::bnb* search) {
  return distance_from_incumbent(search, [search](int j) {
    return search->col_tree && search->col_tree[j] == search->cur_tree + 1;
  });
}

}  // namespace pm
