// Ordered dictionary: a red-black binary search tree of `dnode` nodes.
//
// Each node carries a key pointer and a data pointer; the tree orders nodes
// by the owner's compare function and never copies or frees keys or data.
// Nodes are allocated and freed through replaceable hooks (plain malloc/free
// by default), or live in the caller's storage (dnode_init + dict_insert).
//
// Deletion never moves keys or data between nodes: a node with two children
// is replaced, as a node, by its in-order successor, so pointers that owners
// keep to other nodes stay valid, and the deleted node comes back detached.
//
// Preconditions (a node inserted twice, a duplicate key in a unique
// dictionary, deleting a node this dictionary does not hold, destroying a
// non-empty dictionary, changing the hooks of a non-empty one) are checked:
// a violated one leaves everything unchanged and gives the function's
// failure result (0 or NULL). Debug builds also report it on stderr, and
// verify the whole tree after every change; release builds skip the linear
// checks. dict_verify is available in every build.
#pragma once

#include <cstdint>

namespace pm {

using dictcount_t = std::uint64_t;
inline constexpr dictcount_t DICTCOUNT_T_MAX = ~dictcount_t{0};

enum dnode_color : std::int32_t { dnode_red = 0, dnode_black = 1 };

// Detached: left, right and parent all NULL. Linked: all three non-NULL.
struct dnode {
  dnode* left;
  dnode* right;
  dnode* parent;
  dnode_color color;
  const void* key;
  void* data;
};

struct dict;
using dict_comp_t = int (*)(const void* a, const void* b);
using dnode_alloc_t = dnode* (*)(void* context);
using dnode_free_t = void (*)(dnode* node, void* context);
using dnode_process_t = void (*)(dict* d, dnode* node, void* context);

// The sentinel stands for every missing child; its left is the root (the
// sentinel itself when empty), its right and parent point to itself. The
// record refers to itself and must not be copied.
struct dict {
  dnode nilnode;
  dictcount_t nodecount;
  dictcount_t maxcount;
  dict_comp_t compare;
  dnode_alloc_t allocnode;
  dnode_free_t freenode;
  void* context;
  std::int32_t dupes;  // 0: keys unique; 1: equal keys allowed
};

// State of a bulk load (dict_load_begin / next / end).
struct dict_load_t {
  dict* dictptr;
  dnode* head;  // fed nodes, chained through `right`, in key order
  dnode* tail;
  dictcount_t count;
};

// --- setup and teardown ---
dict* dict_create(dictcount_t maxcount, dict_comp_t compare);  // NULL: out of memory or no compare
dict* dict_init(dict* d, dictcount_t maxcount, dict_comp_t compare);
dict* dict_init_like(dict* d, const dict* templ);
// Installs both hooks and the context (NULL for both restores the defaults).
// Returns 1, or 0 when the dictionary is not empty or only one hook is given.
int dict_set_allocator(dict* d, dnode_alloc_t al, dnode_free_t fr, void* context);
// Frees a record from dict_create. Returns 1, or 0 (nothing freed) when the
// dictionary is not empty. A NULL dictionary gives 1.
int dict_destroy(dict* d);
// Passes every node to the freer, children before parents; leaves the
// dictionary empty and reusable.
void dict_free_nodes(dict* d);
void dict_free(dict* d);  // the same as dict_free_nodes
int dict_similar(const dict* a, const dict* b);
void dict_allow_dupes(dict* d);

// --- queries ---
dictcount_t dict_count(const dict* d);
int dict_isempty(const dict* d);
int dict_isfull(const dict* d);
dnode* dict_lookup(const dict* d, const void* key);       // leftmost equal
dnode* dict_lower_bound(const dict* d, const void* key);  // first >= key
dnode* dict_upper_bound(const dict* d, const void* key);  // last <= key
dnode* dict_first(const dict* d);
dnode* dict_last(const dict* d);
dnode* dict_next(const dict* d, const dnode* node);
dnode* dict_prev(const dict* d, const dnode* node);
// 1 when this very node is in the tree (a search by identity; linear).
int dict_contains(const dict* d, const dnode* node);

// --- changes ---
// Stores the key in a detached node and links it in. Returns 1, or 0 (node
// untouched) when the dictionary is full, the node is linked anywhere, or the
// key is present in a unique dictionary.
int dict_insert(dict* d, dnode* node, const void* key);
// Node from the allocator hook with the data set, inserted. 1, or 0 when the
// allocator gave NULL or the insertion was refused (the node is then freed).
int dict_alloc_insert(dict* d, const void* key, void* data);
// Unlinks the node and returns it detached, or NULL when this dictionary
// does not hold it.
dnode* dict_delete(dict* d, dnode* node);
// dict_delete, then the freer. Returns 1, or 0 when nothing was deleted.
int dict_delete_free(dict* d, dnode* node);
// Calls `function` for every node in key order; the successor is taken
// before each call, so the function may delete and free its node.
void dict_process(dict* d, void* context, dnode_process_t function);

// --- bulk load: begin on an empty dictionary, feed detached nodes in
// ascending key order (strictly without duplicates), end builds a balanced
// tree in linear time. begin and next return 1, or 0 when refused.
int dict_load_begin(dict_load_t* load, dict* d);
int dict_load_next(dict_load_t* load, dnode* node, const void* key);
void dict_load_end(dict_load_t* load);
// Moves every node of a similar source into the destination; the source is
// left empty. Returns 1, or 0 (both unchanged) when the dictionaries are not
// similar, the result would exceed the destination's maximum count, or a key
// is in both and duplicates are not allowed.
int dict_merge(dict* dest, dict* source);

// 1 when every invariant holds: root and sentinel black, sentinel's right and
// root's parent the sentinel, parent links consistent, keys ascending
// (strictly without duplicates), no red node with a red child, equal black
// height on every path, node count right.
int dict_verify(const dict* d);

// --- nodes ---
dnode* dnode_create(void* data);  // plain allocation, detached; NULL when out of memory
void dnode_init(dnode* node, void* data);
// Frees a plain node. Returns 1, or 0 (not freed) when it is in a dictionary.
int dnode_destroy(dnode* node);
void* dnode_get(const dnode* node);
const void* dnode_getkey(const dnode* node);
void dnode_put(dnode* node, void* data);
int dnode_is_in_a_dict(const dnode* node);

}  // namespace pm
