// The open-node heap of a search tree with its delay pool: a binary heap of
// node numbers under a node comparison, where every move keeps the node's
// heap_pos current, and an unordered pool that parks nodes whose integer
// bounds lie far from the incumbent (local branching) until the heap runs
// dry. Also the lower-bound values that decide the parking.
#pragma once

#include <cstdint>

#include "mip/tree/nodepool.h"

struct bnb;

namespace pm {

// Node comparison: nonzero when a must stand above b.
using NodeCompare = int (*)(std::uint32_t a, std::uint32_t b, NodePool* pool);
// Lower-bound value of the search's current integer bounds.
using LbValueFunc = std::int32_t (*)(::bnb* search);

// Initial heap array size; also sizes the first delay pool.
inline constexpr std::int32_t kHeapInitCapacity = 32001;

// One parked node of the delay pool.
struct HeapPoolEntry {
  std::uint32_t node;    // node number
  std::int32_t lb_value;  // its lower-bound value when parked
};

}  // namespace pm

// Open nodes of one tree.
struct heap {
  std::int32_t init_capacity;     // 32001; also sizes the first delay pool
  std::int32_t count;             // node numbers in items
  std::int32_t capacity;          // entries allocated in items
  std::uint32_t* items;           // node numbers in heap order (owned); entry 0 is the best
  pm::NodeCompare compare;        // the node-selection rule
  std::int32_t delay;             // local-branching delay; <= 0 no pool; -1 after pool failure
  std::int32_t delay_threshold;   // a lower-bound value above it parks the node
  std::int32_t pool_count;        // entries in the delay pool
  std::int32_t pool_min_first;    // 1: pool entry 0 holds the smallest value
  std::int32_t pool_capacity;     // entries allocated in the pool (0 until first use)
  pm::HeapPoolEntry* pool;        // the delay pool (owned)
  pm::LbValueFunc lb_value;       // lower-bound value function
};

namespace pm {

// Empty heap of 32001 zeroed entries: 0 or 2001.
int heap_initialize(heap* h, NodeCompare compare, LbValueFunc lb_value, int delay);
// Inserts with the delay test: 0 or 2001 (node not inserted).
int heap_insert(heap* h, std::uint32_t k, NodePool* pool);
// Inserts into the heap array without the delay test: 0 or 2001.
int heap_insert2(heap* h, std::uint32_t k, NodePool* pool);
// Parks the node with its value: 0, or 2001 (also when delay <= 0).
int heap_insert_delay_pool(heap* h, std::uint32_t k, NodePool* pool, std::int32_t value);
// Sift down from heap position i.
void heap_heapify(heap* h, std::int32_t i, NodePool* pool);
// Takes the best non-benign node (refilling from the pool when the array is
// empty): 0, 2002 empty, 2001 refill failure.
int heap_extractBest(heap* h, std::uint32_t* out, NodePool* pool);
// Removes heap position p >= 0 or pool position ~p: 0 or 2003 (unchanged).
int heap_remove(heap* h, std::int32_t position, NodePool* pool);
// Removes a node wherever it is: 0 (also when not held), 2003 or 2004 (unchanged).
int heap_find_and_remove(heap* h, std::uint32_t k, NodePool* pool);
// Resets the threshold to delay and pours the whole pool into the heap: 0 or 2001.
int heap_update_delay_pool_LB_val(heap* h, NodePool* pool);
// Rebuilds the heap array under a new comparison: 0 or 2001 (unchanged).
int heap_crossover(heap* h, NodeCompare compare, NodePool* pool);
// 1 when the heap array and the pool are both empty.
int heap_isEmpty(const heap* h);
// Frees both arrays.
void heap_unload(heap* h);

// Integer units by which the current integer bounds lie away from the
// incumbent (0 without one); saturates at INT32_MAX.
std::int32_t bnb_cal_LB_val(::bnb* search);
// The same over the columns of the current tree of a split search.
std::int32_t bnb_cal_LB_val_indep(::bnb* search);

}  // namespace pm
