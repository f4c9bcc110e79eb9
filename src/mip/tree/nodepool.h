// Search-tree nodes and the node pool: every node of a branch-and-bound tree
// is a fixed-size record in one array named by its number, extra binary
// fixings are cells of a second array; both recycle through LIFO free lists
// and grow by doubling, so numbers stay valid while the arrays move. Nothing
// here touches the node LP.
#pragma once

#include <cstdint>

#include "mip/tree/tree_codes.h"

struct ModelRecord;
struct bnb;

// One tree node. The modification words are ints, or floats (bit copies) for
// the row kinds that carry values.
struct node {
  std::uint32_t parent;        // parent node, kNoNode for a root; next free node while free
  std::uint32_t child1;        // first child while flag kNodeChild1 is set
  std::uint32_t child2;        // second child while flag kNodeChild2 is set
  std::int32_t depth;          // branching depth, 0 at a root
  double bound;                // objective lower bound of the node (minimization sense)
  std::int16_t num_frac;       // fractional integers when the node was made; 1 at a root
  float weight;                // tie-break weight (compared by absolute value)
  float estimate;              // estimated objective increase; best-estimate key is bound + estimate
  std::int32_t mod_old;        // modification: value before the change
  std::int32_t mod_new;        // modification: value after the change
  std::int32_t mod_index;      // modification: the column or row it changes
  std::int32_t heap_pos;       // heap position k, ~k in the delay pool; fourth mod word for row kinds
  std::int8_t mod_kind;        // modification kind, 0 none
  std::uint8_t flags;          // kNode* bits
  std::uint32_t search_flags;  // marks of branching and node evaluation; cleared when taken
  std::int32_t basis_slot;     // slot of the stored basis, -1 none
  std::int32_t bin_head;       // first cell of the extra fixings, -1 none
};

// One extra fixing of a node.
struct binNode {
  std::int32_t bin_code;  // ~j: ub of binary j to 0; j: lb of j to 1; index >= n names row index-n
  std::int32_t next;      // next cell of the list (or of the free list), -1 at the end
};

// All nodes and fixing cells of one search.
struct NodePool {
  std::int32_t count;           // node slots handed out so far
  std::int32_t capacity;        // node slots allocated
  node* nodes;                  // the nodes (owned)
  std::uint32_t free_head;      // first free node, linked through parent
  std::uint32_t dir_pref;       // branching-direction tie-break rule 0..3
  int* col2int;                 // borrowed column-to-integer map of the search
  std::int16_t* col_class;      // borrowed column classes of the search
  std::int32_t nbin;            // binary columns; sizes the first cell array
  std::int32_t free_count;      // nodes on the free list
  std::int32_t print_level;     // growth messages are logged above 1
  ModelRecord* log_model;       // model whose log function receives the messages
  double ref_bound;             // reference bound read by the node comparisons
  std::int32_t bin_count;       // cells handed out so far
  std::int32_t bin_capacity;    // cells allocated
  std::int32_t bin_free_count;  // cells on the free list
  std::int32_t bin_free_head;   // first free cell, -1 none
  binNode* bins;                // the cells (owned)
  ::bnb* owner;                 // the search record that embeds the pool
};

namespace pm {

// Smallest capacity a pool created empty grows to (an empty array would
// otherwise double to nothing).
inline constexpr std::int32_t kNodePoolMinGrowth = 16;

// Sets up the pool: 0, or 2001 when an array cannot be had (pool left empty).
int node_create_NodePool(NodePool* pool, int n, int print_level, unsigned dir_pref, int nbin,
                         ModelRecord* log_model);
// Frees both arrays and zeroes the record.
void node_destroy_NodePool(NodePool* pool);
// Grows the node array to at least new_capacity: 0 or 2001 (pool unchanged).
int node_resize_NodePool(NodePool* pool, std::int32_t new_capacity);
// Grows the cell array to at least new_capacity: 0 or 2001 (pool unchanged).
int node_resize_binNodePool(NodePool* pool, std::int32_t new_capacity);
// The node of number k, nullptr for kNoNode. k must be below count.
node* node_get_pool_node(NodePool* pool, std::uint32_t k);
// Takes a node (last freed first): 0 or 2001 with nothing taken.
int node_get_freeNode(NodePool* pool, std::uint32_t* out);
// Releases the node's cells and puts it on the free list; tag is ignored.
void node_free_Node(NodePool* pool, std::uint32_t k, int tag);
// Takes a cell (last freed first): 0 or 2001 with nothing taken.
int node_get_freebinNode(NodePool* pool, std::int32_t* out);
// Puts a cell on the cell free list.
void node_free_binNode(NodePool* pool, std::int32_t cell);
// Sets the tree fields of node k as a child of `parent` (kNoNode: a root).
void node_initialize(NodePool* pool, std::uint32_t k, std::uint32_t parent, int depth);

}  // namespace pm
