// Threaded AVL tree: an ordered set of items in a height-balanced search tree
// whose empty links are threads to the in-order neighbours, so the items can
// be walked forwards and backwards without a stack or parent links.
//
// The tree knows nothing of its items. Seven callbacks given at creation
// compare keys, take the key of an item, make and free the stored copy of an
// item, copy a stored item out, and allocate and free the tree's own memory.
//
// Walk in ascending order:
//   for (tavl_node* n = tavl_succ(tavl_reset(t)); n; n = tavl_succ(n)) ...
// and in descending order the same with tavl_pred.
//
// A node returned by an operation stays valid (and keeps its item) until that
// item is deleted or the tree is emptied; deleting other items never moves an
// item to another node.
#pragma once

#include <cstddef>

namespace pm {

// compare(key a, key b): negative when a orders before b, 0 when equal,
// positive when after. Must be a consistent total order.
using tavl_compare_fn = int (*)(const void* key_a, const void* key_b);
// key-of(item): the key of an item (it may be the item itself).
using tavl_key_fn = const void* (*)(const void* item);
// make-item(item): the stored copy of an item, or NULL when it cannot be made.
using tavl_make_fn = void* (*)(void* item);
// free-item(stored item): releases a stored item.
using tavl_free_fn = void (*)(void* stored_item);
// copy-item(destination, stored item): copies a stored item out; its result
// is passed back by tavl_getdata.
using tavl_copy_fn = void* (*)(void* destination, const void* stored_item);
// allocate(bytes) / deallocate(memory): the tree's own memory.
using tavl_alloc_fn = void* (*)(std::size_t size);
using tavl_dealloc_fn = void (*)(void* memory);

struct tavl_node {
  void* item;            // the stored item (what make-item returned)
  tavl_node* link[2];    // [0] left, [1] right: child or thread
  signed char balance;   // height(left) - height(right)
  signed char flag[2];   // [0] left, [1] right: 1 child, 0 thread
};

struct tavl {
  tavl_node* head;       // sentinel: start and end of every walk
  tavl_compare_fn compare;
  tavl_key_fn key_of;
  tavl_make_fn make_item;
  tavl_free_fn free_item;
  tavl_copy_fn copy_item;
  tavl_alloc_fn allocate;
  tavl_dealloc_fn deallocate;
  int weight;            // number of items
};

// A new empty tree, or NULL when a callback is missing or allocate fails.
tavl* tavl_init(tavl_compare_fn compare, tavl_key_fn key_of,
                tavl_make_fn make_item, tavl_free_fn free_item,
                tavl_copy_fn copy_item, tavl_alloc_fn allocate,
                tavl_dealloc_fn deallocate);

// Inserts an item. An item with an equal key already present is kept when
// `replace` is 0 (its node is returned); otherwise it is replaced by
// make-item(item). Returns the node holding the key afterwards, or NULL when
// allocate or make-item fails (the tree is then unchanged).
tavl_node* tavl_insert(tavl* tree, void* item, int replace);

// 1 when an item with that key was removed, 0 when none was found.
int tavl_delete(tavl* tree, const void* key);

// The node whose item's key compares equal, or NULL.
tavl_node* tavl_find(const tavl* tree, const void* key);

// The head node, the start of a walk (NULL for a NULL tree).
tavl_node* tavl_reset(tavl* tree);

// In-order successor / predecessor; NULL past either end or for NULL.
// From the head node: the first / last item.
tavl_node* tavl_succ(tavl_node* node);
tavl_node* tavl_pred(tavl_node* node);

// copy-item(destination, node's item); NULL for a NULL tree, a NULL node or
// the head node (copy-item is then not called).
void* tavl_getdata(tavl* tree, tavl_node* node, void* destination);

// Replaces a node's item by make-item(item). 2 when the node is the head (or
// NULL) or the new item's key differs from the node's; 1 when make-item gave
// NULL (the node keeps its old item); 0 on success (the old item went to
// free-item).
int tavl_setdata(tavl* tree, tavl_node* node, void* item);

// Number of items (0 for a NULL tree).
int tavl_get_weight(const tavl* tree);

// Removes every item (free-item, then deallocate of its node, ascending);
// the tree is left empty and reusable.
void tavl_delete_all(tavl* tree);

// As tavl_delete_all, then releases the head node and the tree record.
void tavl_destroy(tavl* tree);

// Full consistency check, usable in any build: order by compare, balances
// equal to the subtree height difference and within -1..1, every thread
// pointing at the in-order neighbour, the head's layout, and the weight.
// 1 when the tree is sound, 0 otherwise (also for NULL).
int tavl_verify(const tavl* tree);

}  // namespace pm
