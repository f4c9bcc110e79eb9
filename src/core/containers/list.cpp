// Circular doubly linked list and node pools. See list.h for the contracts.
//
// Free nodes of a pool are chained through next and mark themselves with
// prev pointing to the node itself, so a node returned twice is recognised
// (it does not look detached).
#include "core/containers/list.h"

#include <cstdint>
#include <cstdio>
#include <new>

namespace pm {

namespace {

// A broken precondition or invariant: named on stderr in debug builds, then
// reported to the caller by the operation's result.
void contract_broken(const char* condition) {
#ifndef NDEBUG
  std::fprintf(stderr, "list: contract broken: %s\n", condition);
#else
  (void)condition;
#endif
}

#define LIST_REQUIRE(condition, failure) \
  do {                                   \
    if (!(condition)) {                  \
      contract_broken(#condition);       \
      return failure;                    \
    }                                    \
  } while (0)

// Re-verification after a change, debug builds only.
inline void debug_verify(const list* owner) {
#ifndef NDEBUG
  if (!list_verify(owner)) contract_broken("list_verify(owner)");
#else
  (void)owner;
#endif
}

inline lnode* nil(list* owner) { return &owner->sentinel; }
inline const lnode* nil(const list* owner) { return &owner->sentinel; }

inline bool is_detached(const lnode* node) {
  return node->next == nullptr && node->prev == nullptr;
}

// Identity search; bounded by the count so a damaged list cannot loop.
bool contains(const list* owner, const lnode* node) {
  const lnode* p = owner->sentinel.next;
  for (std::uint64_t i = 0; i < owner->count && p != nil(owner); ++i) {
    if (p == node) return true;
    p = p->next;
  }
  return false;
}

// Membership as a precondition: a full identity search in debug builds;
// release builds check only that the node is linked, so that every operation
// stays O(1) and a walk over the list stays linear.
bool member(const list* owner, const lnode* node) {
#ifndef NDEBUG
  return contains(owner, node);
#else
  return node != nullptr && node != nil(owner) && node->next != nullptr && node->prev != nullptr;
#endif
}

void link_before(list* owner, lnode* node, lnode* reference) {
  node->next = reference;
  node->prev = reference->prev;
  reference->prev->next = node;
  reference->prev = node;
  ++owner->count;
}

void unlink(list* owner, lnode* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
  node->next = nullptr;
  node->prev = nullptr;
  --owner->count;
}

void reset_empty(list* owner) {
  owner->sentinel.next = nil(owner);
  owner->sentinel.prev = nil(owner);
  owner->sentinel.data = nullptr;
  owner->count = 0;
}

// Moves the run first .. last (moved nodes) of source to the end of
// destination; the caller has checked that it is a run of source.
void move_run(list* destination, list* source, lnode* first, lnode* last,
              std::uint64_t moved) {
  first->prev->next = last->next;
  last->next->prev = first->prev;
  source->count -= moved;
  lnode* tail = destination->sentinel.prev;
  tail->next = first;
  first->prev = tail;
  last->next = nil(destination);
  destination->sentinel.prev = last;
  destination->count += moved;
}

void merge_sorted(list* destination, list* source, list_compare_fn compare) {
  lnode* d = destination->sentinel.next;
  lnode* s = source->sentinel.next;
  while (d != nil(destination) && s != nil(source)) {
    if (compare(d->data, s->data) < 0) {
      d = d->next;
    } else {
      lnode* next = s->next;
      unlink(source, s);
      link_before(destination, s, d);
      s = next;
    }
  }
  if (s != nil(source)) {
    move_run(destination, source, s, source->sentinel.prev, source->count);
  }
}

void sort_nodes(list* owner, list_compare_fn compare) {
  if (owner->count <= 1) return;
  const std::uint64_t middle = owner->count / 2;
  lnode* node = owner->sentinel.next;
  for (std::uint64_t i = 0; i < middle; ++i) node = node->next;
  list extra{};
  list_init(&extra, owner->count - middle);
  move_run(&extra, owner, node, owner->sentinel.prev, owner->count - middle);
  sort_nodes(owner, compare);
  sort_nodes(&extra, compare);
  merge_sorted(owner, &extra, compare);
}

}  // namespace

// --- lists -----------------------------------------------------------------

list* list_create(std::uint64_t maximum) {
  LIST_REQUIRE(maximum != 0, nullptr);
  list* owner = new (std::nothrow) list;
  if (!owner) return nullptr;
  return list_init(owner, maximum);
}

list* list_init(list* record, std::uint64_t maximum) {
  LIST_REQUIRE(record != nullptr, nullptr);
  LIST_REQUIRE(maximum != 0, nullptr);
  reset_empty(record);
  record->maximum = maximum;
  return record;
}

int list_destroy(list* owner) {
  LIST_REQUIRE(owner != nullptr, 0);
  LIST_REQUIRE(owner->count == 0, 0);
  delete owner;
  return 1;
}

void list_destroy_nodes(list* owner) {
  if (!owner) return;
  lnode* p = owner->sentinel.next;
  while (p != nil(owner)) {
    lnode* next = p->next;
    delete p;
    p = next;
  }
  reset_empty(owner);
}

// --- nodes -----------------------------------------------------------------

lnode* lnode_create(void* data) {
  lnode* node = new (std::nothrow) lnode;
  if (!node) return nullptr;
  lnode_init(node, data);
  return node;
}

void lnode_init(lnode* node, void* data) {
  if (!node) return;
  node->next = nullptr;
  node->prev = nullptr;
  node->data = data;
}

int lnode_destroy(lnode* node) {
  LIST_REQUIRE(node != nullptr, 0);
  LIST_REQUIRE(is_detached(node), 0);
  delete node;
  return 1;
}

void* lnode_get(const lnode* node) { return node ? node->data : nullptr; }

void lnode_put(lnode* node, void* data) {
  if (node) node->data = data;
}

void lnode_put2(lnode* node, void* data) { lnode_put(node, data); }

int lnode_is_in_a_list(const lnode* node) {
  return node && (node->next != nullptr || node->prev != nullptr) ? 1 : 0;
}

// --- queries ---------------------------------------------------------------

std::uint64_t list_count(const list* owner) { return owner ? owner->count : 0; }

int list_isempty(const list* owner) { return !owner || owner->count == 0 ? 1 : 0; }

int list_isfull(const list* owner) {
  return owner && owner->count == owner->maximum ? 1 : 0;
}

lnode* list_first(list* owner) {
  if (!owner || owner->sentinel.next == nil(owner)) return nullptr;
  return owner->sentinel.next;
}

lnode* list_last(list* owner) {
  if (!owner || owner->sentinel.prev == nil(owner)) return nullptr;
  return owner->sentinel.prev;
}

lnode* list_next(list* owner, lnode* node) {
  LIST_REQUIRE(owner != nullptr && member(owner, node), nullptr);
  return node->next == nil(owner) ? nullptr : node->next;
}

lnode* list_prev(list* owner, lnode* node) {
  LIST_REQUIRE(owner != nullptr && member(owner, node), nullptr);
  return node->prev == nil(owner) ? nullptr : node->prev;
}

int list_contains(const list* owner, const lnode* node) {
  return owner && node && contains(owner, node) ? 1 : 0;
}

// --- insertion and deletion ------------------------------------------------

int list_ins_before(list* owner, lnode* new_node, lnode* reference) {
  LIST_REQUIRE(owner != nullptr, 0);
  LIST_REQUIRE(new_node != nullptr && is_detached(new_node), 0);
  LIST_REQUIRE(reference == nil(owner) || (reference && member(owner, reference)), 0);
  LIST_REQUIRE(owner->count < owner->maximum, 0);
  link_before(owner, new_node, reference);
  debug_verify(owner);
  return 1;
}

int list_ins_after(list* owner, lnode* new_node, lnode* reference) {
  LIST_REQUIRE(owner != nullptr, 0);
  LIST_REQUIRE(new_node != nullptr && is_detached(new_node), 0);
  LIST_REQUIRE(reference == nil(owner) || (reference && member(owner, reference)), 0);
  LIST_REQUIRE(owner->count < owner->maximum, 0);
  link_before(owner, new_node, reference->next);
  debug_verify(owner);
  return 1;
}

int list_append(list* owner, lnode* new_node) {
  return owner ? list_ins_before(owner, new_node, nil(owner)) : 0;
}

int list_prepend(list* owner, lnode* new_node) {
  return owner ? list_ins_after(owner, new_node, nil(owner)) : 0;
}

lnode* list_delete(list* owner, lnode* node) {
  LIST_REQUIRE(owner != nullptr && node != nullptr, nullptr);
  LIST_REQUIRE(member(owner, node), nullptr);
  unlink(owner, node);
  debug_verify(owner);
  return node;
}

lnode* list_del_first(list* owner) {
  lnode* first = list_first(owner);
  return first ? list_delete(owner, first) : nullptr;
}

lnode* list_del_last(list* owner) {
  lnode* last = list_last(owner);
  return last ? list_delete(owner, last) : nullptr;
}

// --- walks -----------------------------------------------------------------

int list_process(list* owner, void* context, list_process_fn function) {
  LIST_REQUIRE(owner != nullptr && function != nullptr, 0);
  lnode* node = owner->sentinel.next;
  while (node != nil(owner)) {
    LIST_REQUIRE(member(owner, node), 0);
    lnode* next = node->next;
    function(owner, node, context);
    node = next;
  }
  return 1;
}

lnode* list_find(list* owner, const void* key, list_compare_fn compare) {
  LIST_REQUIRE(owner != nullptr && compare != nullptr, nullptr);
  for (lnode* p = owner->sentinel.next; p != nil(owner); p = p->next) {
    if (compare(p->data, key) == 0) return p;
  }
  return nullptr;
}

int list_is_sorted(list* owner, list_compare_fn compare) {
  LIST_REQUIRE(owner != nullptr && compare != nullptr, 0);
  if (owner->count == 0) return 1;
  for (lnode* p = owner->sentinel.next; p->next != nil(owner); p = p->next) {
    if (compare(p->data, p->next->data) > 0) return 0;
  }
  return 1;
}

int list_verify(const list* owner) {
  if (!owner || owner->maximum == 0 || owner->count > owner->maximum) return 0;
  const lnode* p = nil(owner);
  std::uint64_t seen = 0;
  for (;;) {
    const lnode* next = p->next;
    if (!next || next->prev != p) return 0;
    p = next;
    if (p == nil(owner)) break;
    if (++seen > owner->count) return 0;
  }
  return seen == owner->count ? 1 : 0;
}

// --- moving runs -----------------------------------------------------------

int list_extract(list* destination, list* source, lnode* first, lnode* last) {
  if (!first || !last) return 1;
  LIST_REQUIRE(destination != nullptr && source != nullptr, 0);
  LIST_REQUIRE(member(source, first), 0);
  std::uint64_t moved = 1;
  for (lnode* p = first; p != last; ++moved) {
    p = p->next;
    LIST_REQUIRE(p != nil(source), 0);  // last is in source, not before first
  }
  if (destination != source) {
    LIST_REQUIRE(moved <= destination->maximum - destination->count, 0);
  }
  move_run(destination, source, first, last, moved);
  debug_verify(destination);
  debug_verify(source);
  return 1;
}

int list_transfer(list* destination, list* source, lnode* first) {
  if (!first) return 1;
  LIST_REQUIRE(source != nullptr, 0);
  return list_extract(destination, source, first, source->sentinel.prev);
}

int list_merge(list* destination, list* source, list_compare_fn compare) {
  LIST_REQUIRE(destination != nullptr && source != nullptr && compare != nullptr, 0);
  if (destination == source) return 1;
  LIST_REQUIRE(source->count <= destination->maximum - destination->count, 0);
  LIST_REQUIRE(list_is_sorted(destination, compare), 0);
  LIST_REQUIRE(list_is_sorted(source, compare), 0);
  merge_sorted(destination, source, compare);
  debug_verify(destination);
  debug_verify(source);
  return 1;
}

int list_sort(list* owner, list_compare_fn compare) {
  LIST_REQUIRE(owner != nullptr && compare != nullptr, 0);
  sort_nodes(owner, compare);
  debug_verify(owner);
#ifndef NDEBUG
  if (!list_is_sorted(owner, compare)) contract_broken("list_is_sorted(owner, compare)");
#endif
  return 1;
}

// --- node pools ------------------------------------------------------------

lnode_pool* lnode_pool_create(std::uint64_t n) {
  LIST_REQUIRE(n != 0, nullptr);
  if (n > SIZE_MAX / sizeof(lnode)) return nullptr;
  lnode_pool* pool = new (std::nothrow) lnode_pool;
  if (!pool) return nullptr;
  lnode* nodes = new (std::nothrow) lnode[static_cast<std::size_t>(n)];
  if (!nodes) {
    delete pool;
    return nullptr;
  }
  lnode_pool_init(pool, nodes, n);
  return pool;
}

int lnode_pool_init(lnode_pool* pool, lnode* nodes, std::uint64_t n) {
  LIST_REQUIRE(pool != nullptr && nodes != nullptr && n != 0, 0);
  pool->nodes = nodes;
  pool->size = n;
  for (std::uint64_t i = 0; i < n; ++i) {
    nodes[i].next = i + 1 < n ? &nodes[i + 1] : nullptr;
    nodes[i].prev = &nodes[i];
    nodes[i].data = nullptr;
  }
  pool->free_nodes = &nodes[0];
  return 1;
}

void lnode_pool_destroy(lnode_pool* pool) {
  if (!pool) return;
  delete[] pool->nodes;
  delete pool;
}

lnode* lnode_borrow(lnode_pool* pool, void* data) {
  if (!pool || !pool->free_nodes) return nullptr;
  lnode* node = pool->free_nodes;
  pool->free_nodes = node->next;
  lnode_init(node, data);
  return node;
}

int lnode_pool_isfrom(const lnode_pool* pool, const lnode* node) {
  if (!pool || !node || !pool->nodes) return 0;
  const auto base = reinterpret_cast<std::uintptr_t>(pool->nodes);
  const auto address = reinterpret_cast<std::uintptr_t>(node);
  if (address < base) return 0;
  const std::uintptr_t offset = address - base;
  if (offset % sizeof(lnode) != 0) return 0;
  return offset / sizeof(lnode) < pool->size ? 1 : 0;
}

int lnode_return(lnode_pool* pool, lnode* node) {
  LIST_REQUIRE(pool != nullptr && node != nullptr, 0);
  LIST_REQUIRE(lnode_pool_isfrom(pool, node), 0);
  LIST_REQUIRE(is_detached(node), 0);
  node->next = pool->free_nodes;
  node->prev = node;
  node->data = nullptr;
  pool->free_nodes = node;
  return 1;
}

int list_return_nodes(list* owner, lnode_pool* pool) {
  LIST_REQUIRE(owner != nullptr && pool != nullptr, 0);
  for (lnode* p = owner->sentinel.next; p != nil(owner); p = p->next) {
    LIST_REQUIRE(lnode_pool_isfrom(pool, p), 0);
  }
  lnode* p = owner->sentinel.next;
  while (p != nil(owner)) {
    lnode* next = p->next;
    p->next = nullptr;
    p->prev = nullptr;
    lnode_return(pool, p);
    p = next;
  }
  reset_empty(owner);
  return 1;
}

int lnode_pool_isempty(const lnode_pool* pool) {
  return !pool || pool->free_nodes == nullptr ? 1 : 0;
}

}  // namespace pm
