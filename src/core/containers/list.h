// Circular doubly linked list of lnode nodes, each carrying one data pointer
// that the list neither copies nor frees, and fixed-size node pools that lend
// and take back nodes without allocating.
//
// Contracts. Every operation checks its preconditions in every build: an
// operation whose precondition does not hold changes nothing and reports the
// failure by its result (NULL for operations that return a node or a list,
// 0 for those that return an int); debug builds also name the broken
// condition on stderr and re-verify a list after each change. Membership
// checks walk the list, so insertion, deletion, list_next/list_prev and each
// step of list_process are linear in the list length: the lists of the
// library are short.
#pragma once

#include <cstdint>

namespace pm {

struct lnode {
  lnode* next;  // following node, or the list's sentinel; NULL while detached
  lnode* prev;  // preceding node, or the list's sentinel; NULL while detached
  void* data;   // the owner's data
};

struct list {
  lnode sentinel;         // next: first node, prev: last node; itself when empty
  std::uint64_t count;    // number of nodes
  std::uint64_t maximum;  // capacity, never 0
};

struct lnode_pool {
  lnode* nodes;           // the pool's n nodes, one block
  lnode* free_nodes;      // chain of free nodes through next; NULL when exhausted
  std::uint64_t size;     // n, never 0
};

// The largest maximum count: a list without a limit.
inline constexpr std::uint64_t kListCountMax = ~std::uint64_t{0};

using list_compare_fn = int (*)(const void* a, const void* b);
using list_process_fn = void (*)(list* owner, lnode* node, void* context);

// Lists. A maximum count of 0 is refused (NULL).
list* list_create(std::uint64_t maximum);
list* list_init(list* record, std::uint64_t maximum);
// Frees a list from list_create. Refused (0) unless the list is empty; 1 done.
int list_destroy(list* owner);
// Detaches and frees every node (from lnode_create; the data is not freed),
// then leaves the list empty with its maximum count.
void list_destroy_nodes(list* owner);

// Nodes.
lnode* lnode_create(void* data);                // detached node, or NULL
void lnode_init(lnode* node, void* data);       // makes it detached with data
int lnode_destroy(lnode* node);                 // 0 (refused) unless detached
void* lnode_get(const lnode* node);
void lnode_put(lnode* node, void* data);
void lnode_put2(lnode* node, void* data);
int lnode_is_in_a_list(const lnode* node);

// Queries.
std::uint64_t list_count(const list* owner);
int list_isempty(const list* owner);
int list_isfull(const list* owner);
lnode* list_first(list* owner);
lnode* list_last(list* owner);
// The neighbour of a node of the list, or NULL past either end (and NULL
// when the node is not in the list).
lnode* list_next(list* owner, lnode* node);
lnode* list_prev(list* owner, lnode* node);
int list_contains(const list* owner, const lnode* node);

// Insertion of a detached node after / before a node of the list or its
// sentinel. 1 done; 0 refused (NULL or attached new node, reference not in
// the list, list full).
int list_ins_after(list* owner, lnode* new_node, lnode* reference);
int list_ins_before(list* owner, lnode* new_node, lnode* reference);
int list_append(list* owner, lnode* new_node);
int list_prepend(list* owner, lnode* new_node);

// Unlinks a node of the list and returns it detached; NULL when the node is
// not in the list (or the list is empty for the two short forms).
lnode* list_delete(list* owner, lnode* node);
lnode* list_del_first(list* owner);
lnode* list_del_last(list* owner);

// Calls function(owner, node, context) for every node from first to last.
// The successor is taken before each call, so the function may delete and
// free the node it is given (and only that one). 1 when every node was
// visited; 0 when a node to visit was no longer in the list (the walk stops).
int list_process(list* owner, void* context, list_process_fn function);

// First node whose compare(data, key) is 0, or NULL.
lnode* list_find(list* owner, const void* key, list_compare_fn compare);
// 1 when compare(a, b) <= 0 for every pair of neighbours (an empty list too).
int list_is_sorted(list* owner, list_compare_fn compare);
// 1 when the count does not exceed the maximum, the links are mutually
// consistent and the walk from the sentinel meets exactly count nodes.
int list_verify(const list* owner);

// Moves the run first .. last of source, in order, to the end of
// destination. Nothing happens (1) when first or last is NULL. Refused (0)
// when the run is not a run of source or does not fit in destination.
int list_extract(list* destination, list* source, lnode* first, lnode* last);
// Moves first and everything after it in source to the end of destination;
// nothing happens (1) when first is NULL.
int list_transfer(list* destination, list* source, lnode* first);
// Merges the sorted source into the sorted destination, leaving the source
// empty; on equal keys the source's node comes first. Refused (0) when a list
// is not sorted or the result does not fit in destination.
int list_merge(list* destination, list* source, list_compare_fn compare);
// Merge sort: the first half stays, the second half is sorted apart and
// merged in (so equal elements of the second half come first).
int list_sort(list* owner, list_compare_fn compare);

// Node pools.
lnode_pool* lnode_pool_create(std::uint64_t n);
// The same on caller storage; 0 (refused) for NULL storage or n == 0.
int lnode_pool_init(lnode_pool* pool, lnode* nodes, std::uint64_t n);
// Frees a pool from lnode_pool_create: its node array and its record.
void lnode_pool_destroy(lnode_pool* pool);
// A detached node with the data, or NULL when the pool is exhausted.
lnode* lnode_borrow(lnode_pool* pool, void* data);
// Takes back a detached node of this pool. 0 (refused) for a node that is
// attached, already free, or not from this pool.
int lnode_return(lnode_pool* pool, lnode* node);
// Detaches every node and returns it to the pool, then leaves the list empty.
// Refused (0, nothing changes) when a node is not from the pool.
int list_return_nodes(list* owner, lnode_pool* pool);
int lnode_pool_isfrom(const lnode_pool* pool, const lnode* node);
int lnode_pool_isempty(const lnode_pool* pool);

}  // namespace pm
