// The node pool: creation, growth by doubling with its log lines, LIFO reuse
// of nodes and fixing cells, and the initialisation of a node's tree fields.
#include "mip/tree/nodepool.h"

#include <cstdio>
#include <cstring>

#include "model/record/model.h"

namespace pm {

namespace {

// Logs a growth line through the model's log relay when the level asks for it.
void log_growth(const NodePool* pool, const char* format, std::int32_t from, std::int32_t to) {
  if (pool->print_level <= 1 || !pool->log_model || !pool->log_model->log_relay) return;
  char line[255];
  std::snprintf(line, sizeof line, format, static_cast<unsigned>(from), static_cast<unsigned>(to));
  pool->log_model->log_relay(pool->log_model, line, pool->log_model->log_user_data);
}

// Doubled capacity, at least the minimum growth and within int32.
std::int32_t doubled(std::int32_t capacity) {
  if (capacity < kNodePoolMinGrowth) return kNodePoolMinGrowth;
  if (capacity > INT32_MAX / 2) return INT32_MAX;
  return capacity * 2;
}

}  // namespace

int node_create_NodePool(NodePool* pool, int n, int print_level, unsigned dir_pref, int nbin,
                         ModelRecord* log_model) {
  std::memset(static_cast<void*>(pool), 0, sizeof *pool);
  pool->free_head = kNoNode;
  pool->bin_free_head = kNoCell;
  pool->print_level = print_level;
  pool->dir_pref = dir_pref;
  pool->nbin = nbin;
  pool->log_model = log_model;
  if (n <= 0) return kTreeOk;
  const std::int32_t cells = nbin <= 3 ? 100 : n;
  if (tree_array_resize(&pool->nodes, n, 0) != kTreeOk ||
      tree_array_resize(&pool->bins, cells, 0) != kTreeOk) {
    node_destroy_NodePool(pool);
    return kTreeOutOfMemory;
  }
  pool->capacity = n;
  pool->bin_capacity = cells;
  return kTreeOk;
}

void node_destroy_NodePool(NodePool* pool) {
  std::free(pool->nodes);
  std::free(pool->bins);
  std::memset(static_cast<void*>(pool), 0, sizeof *pool);
}

int node_resize_NodePool(NodePool* pool, std::int32_t new_capacity) {
  if (pool->capacity >= new_capacity) return kTreeOk;
  if (tree_array_resize(&pool->nodes, new_capacity) != kTreeOk) return kTreeOutOfMemory;
  log_growth(pool, "\nIncrease node pool size from =%u to %u \n\n", pool->capacity, new_capacity);
  pool->capacity = new_capacity;
  return kTreeOk;
}

int node_resize_binNodePool(NodePool* pool, std::int32_t new_capacity) {
  if (pool->bin_capacity >= new_capacity) return kTreeOk;
  if (tree_array_resize(&pool->bins, new_capacity) != kTreeOk) return kTreeOutOfMemory;
  log_growth(pool, "\nIncrease bin node pool size from =%u to %u \n\n", pool->bin_capacity,
             new_capacity);
  pool->bin_capacity = new_capacity;
  return kTreeOk;
}

node* node_get_pool_node(NodePool* pool, std::uint32_t k) {
  return k == kNoNode ? nullptr : &pool->nodes[k];
}

int node_get_freeNode(NodePool* pool, std::uint32_t* out) {
  std::uint32_t k;
  if (pool->free_count > 0) {
    k = pool->free_head;
    pool->free_head = pool->nodes[k].parent;
    --pool->free_count;
  } else {
    if (pool->count == INT32_MAX) return kTreeOutOfMemory;
    if (pool->count >= pool->capacity &&
        node_resize_NodePool(pool, doubled(pool->capacity)) != kTreeOk)
      return kTreeOutOfMemory;
    k = static_cast<std::uint32_t>(pool->count++);
  }
  pool->nodes[k].search_flags = 0;
  pool->nodes[k].bin_head = kNoCell;
  *out = k;
  return kTreeOk;
}

void node_free_Node(NodePool* pool, std::uint32_t k, int /*tag*/) {
  node& nd = pool->nodes[k];
  std::int32_t cell = nd.bin_head;
  nd.bin_head = kNoCell;
  while (cell >= 0) {
    const std::int32_t next = pool->bins[cell].next;
    node_free_binNode(pool, cell);
    cell = next;
  }
  nd.parent = pool->free_head;
  pool->free_head = k;
  ++pool->free_count;
}

int node_get_freebinNode(NodePool* pool, std::int32_t* out) {
  std::int32_t cell;
  if (pool->bin_free_count > 0) {
    cell = pool->bin_free_head;
    pool->bin_free_head = pool->bins[cell].next;
    --pool->bin_free_count;
  } else {
    if (pool->bin_count == INT32_MAX) return kTreeOutOfMemory;
    if (pool->bin_count >= pool->bin_capacity &&
        node_resize_binNodePool(pool, doubled(pool->bin_capacity)) != kTreeOk)
      return kTreeOutOfMemory;
    cell = pool->bin_count++;
  }
  *out = cell;
  return kTreeOk;
}

void node_free_binNode(NodePool* pool, std::int32_t cell) {
  pool->bins[cell].next = pool->bin_free_head;
  pool->bin_free_head = cell;
  ++pool->bin_free_count;
}

void node_initialize(NodePool* pool, std::uint32_t k, std::uint32_t parent, int depth) {
  node& nd = pool->nodes[k];
  nd.child1 = nd.child2 = kNoNode;
  nd.depth = depth;
  nd.weight = 0.0f;
  nd.flags = 0;
  if (parent != kNoNode) {
    const node& p = pool->nodes[parent];
    nd.parent = parent;
    nd.bound = p.bound;
    nd.num_frac = p.num_frac;
    nd.estimate = p.estimate;
    nd.basis_slot = p.basis_slot;
  } else {
    nd.parent = kNoNode;
    nd.num_frac = 1;
    nd.estimate = 0.0f;
    nd.basis_slot = -1;
  }
}

}  // namespace pm
