// Ordered dictionary on a red-black tree (see dict.h).
#include "core/containers/dict.h"

#include <cstdio>
#include <cstdlib>

namespace pm {
namespace {

// Reports a broken precondition or invariant in debug builds; release builds
// only return the failure result.
#ifndef NDEBUG
void report(const char* condition) {
  std::fprintf(stderr, "dict: check failed: %s\n", condition);
}
#else
inline void report(const char*) {}
#endif

// Full verification after every change, debug builds only.
inline void debug_verify(const dict* d) {
#ifndef NDEBUG
  if (!dict_verify(d)) report("dict_verify(dict)");
#else
  (void)d;
#endif
}

// Longest parent chain followed when checking membership: a red-black tree of
// at most 2^64 nodes is at most 128 levels deep.
constexpr int kMaxDepth = 130;

inline dnode* nil_of(const dict* d) { return const_cast<dnode*>(&d->nilnode); }
inline dnode* root_of(const dict* d) { return d->nilnode.left; }

dnode* default_alloc(void*) {
  return static_cast<dnode*>(std::malloc(sizeof(dnode)));
}

void default_free(dnode* node, void*) { std::free(static_cast<void*>(node)); }

void reset_sentinel(dict* d) {
  dnode* nil = nil_of(d);
  nil->left = nil;
  nil->right = nil;
  nil->parent = nil;
  nil->color = dnode_black;
  nil->key = nullptr;
  nil->data = nullptr;
}

void detach(dnode* node) {
  node->left = nullptr;
  node->right = nullptr;
  node->parent = nullptr;
}

// Membership by the parent chain: the top of a linked node's chain is the
// sentinel of its dictionary. Logarithmic, so it runs in every build.
bool linked_here(const dict* d, const dnode* node) {
  if (!node || node == &d->nilnode || !dnode_is_in_a_dict(node)) return false;
  const dnode* p = node;
  for (int depth = 0; depth <= kMaxDepth; ++depth) {
    if (!p->parent) return false;
    if (p->parent == p) return p == &d->nilnode;
    p = p->parent;
  }
  return false;
}

void rotate_left(dnode* upper, dnode* nil) {
  dnode* lower = upper->right;
  upper->right = lower->left;
  if (lower->left != nil) lower->left->parent = upper;
  lower->parent = upper->parent;
  // The root's parent is the sentinel, whose left is the root.
  if (upper == upper->parent->left) {
    upper->parent->left = lower;
  } else {
    upper->parent->right = lower;
  }
  lower->left = upper;
  upper->parent = lower;
}

void rotate_right(dnode* upper, dnode* nil) {
  dnode* lower = upper->left;
  upper->left = lower->right;
  if (lower->right != nil) lower->right->parent = upper;
  lower->parent = upper->parent;
  if (upper == upper->parent->right) {
    upper->parent->right = lower;
  } else {
    upper->parent->left = lower;
  }
  lower->right = upper;
  upper->parent = lower;
}

void insert_fixup(dict* d, dnode* node) {
  dnode* nil = nil_of(d);
  while (node->parent->color == dnode_red) {
    dnode* parent = node->parent;
    dnode* grand = parent->parent;  // exists: a red parent is not the root
    if (parent == grand->left) {
      dnode* uncle = grand->right;
      if (uncle->color == dnode_red) {
        parent->color = dnode_black;
        uncle->color = dnode_black;
        grand->color = dnode_red;
        node = grand;
      } else {
        if (node == parent->right) {
          node = parent;
          rotate_left(node, nil);
          parent = node->parent;
        }
        parent->color = dnode_black;
        grand->color = dnode_red;
        rotate_right(grand, nil);
      }
    } else {
      dnode* uncle = grand->left;
      if (uncle->color == dnode_red) {
        parent->color = dnode_black;
        uncle->color = dnode_black;
        grand->color = dnode_red;
        node = grand;
      } else {
        if (node == parent->left) {
          node = parent;
          rotate_right(node, nil);
          parent = node->parent;
        }
        parent->color = dnode_black;
        grand->color = dnode_red;
        rotate_left(grand, nil);
      }
    }
  }
  root_of(d)->color = dnode_black;
}

// Double-black fix-up from `child`, which took a removed black node's place.
// The sentinel's parent is set temporarily when the child is the sentinel.
void delete_fixup(dict* d, dnode* child) {
  dnode* nil = nil_of(d);
  while (child != root_of(d) && child->color == dnode_black) {
    dnode* parent = child->parent;
    if (child == parent->left) {
      dnode* sibling = parent->right;
      if (sibling->color == dnode_red) {
        sibling->color = dnode_black;
        parent->color = dnode_red;
        rotate_left(parent, nil);
        sibling = parent->right;
      }
      if (sibling->left->color == dnode_black &&
          sibling->right->color == dnode_black) {
        sibling->color = dnode_red;
        child = parent;
      } else {
        if (sibling->right->color == dnode_black) {
          sibling->left->color = dnode_black;
          sibling->color = dnode_red;
          rotate_right(sibling, nil);
          sibling = parent->right;
        }
        sibling->color = parent->color;
        parent->color = dnode_black;
        sibling->right->color = dnode_black;
        rotate_left(parent, nil);
        child = root_of(d);
      }
    } else {
      dnode* sibling = parent->left;
      if (sibling->color == dnode_red) {
        sibling->color = dnode_black;
        parent->color = dnode_red;
        rotate_right(parent, nil);
        sibling = parent->left;
      }
      if (sibling->right->color == dnode_black &&
          sibling->left->color == dnode_black) {
        sibling->color = dnode_red;
        child = parent;
      } else {
        if (sibling->left->color == dnode_black) {
          sibling->right->color = dnode_black;
          sibling->color = dnode_red;
          rotate_left(sibling, nil);
          sibling = parent->left;
        }
        sibling->color = parent->color;
        parent->color = dnode_black;
        sibling->left->color = dnode_black;
        rotate_right(parent, nil);
        child = root_of(d);
      }
    }
  }
  child->color = dnode_black;
}

void free_subtree(dict* d, dnode* node) {
  dnode* nil = nil_of(d);
  if (node == nil) return;
  dnode* left = node->left;
  dnode* right = node->right;
  free_subtree(d, left);
  free_subtree(d, right);
  d->freenode(node, d->context);
}

// Appends the subtree's nodes in key order to the chain (head, tail),
// linking through `right` and clearing the other links.
void flatten(dnode* node, dnode* nil, dnode** head, dnode** tail) {
  if (node == nil) return;
  flatten(node->left, nil, head, tail);
  dnode* right = node->right;
  node->left = nullptr;
  node->parent = nullptr;
  node->right = nullptr;
  if (*tail) {
    (*tail)->right = node;
  } else {
    *head = node;
  }
  *tail = node;
  flatten(right, nil, head, tail);
}

// Builds a balanced subtree of `count` nodes taken from the front of the
// chain. Nodes above `red_depth` are black and those at it red: with halves
// that differ by at most one node, every missing child sits at depth
// red_depth or red_depth + 1, so each path meets red_depth black nodes.
dnode* build_balanced(dnode** chain, dictcount_t count, int depth,
                      int red_depth, dnode* nil) {
  if (count == 0) return nil;
  const dictcount_t left_count = (count - 1) / 2;
  dnode* left = build_balanced(chain, left_count, depth + 1, red_depth, nil);
  dnode* node = *chain;
  *chain = node->right;
  node->left = left;
  if (left != nil) left->parent = node;
  node->color = depth >= red_depth ? dnode_red : dnode_black;
  dnode* right = build_balanced(chain, count - 1 - left_count, depth + 1,
                                red_depth, nil);
  node->right = right;
  if (right != nil) right->parent = node;
  return node;
}

// Checks the subtree below `node` (whose parent must be `parent`); returns its
// black height counting the sentinel, or -1 on a broken invariant.
int verify_subtree(const dict* d, const dnode* node, const dnode* parent,
                   const dnode** previous, dictcount_t* seen) {
  const dnode* nil = &d->nilnode;
  if (node == nil) return 1;
  if (!node->left || !node->right || node->parent != parent) return -1;
  if (++*seen > d->nodecount) return -1;  // also stops on a cycle
  const int left_height = verify_subtree(d, node->left, node, previous, seen);
  if (left_height < 0) return -1;
  if (*previous) {
    const int order = d->compare((*previous)->key, node->key);
    if (d->dupes ? order > 0 : order >= 0) return -1;
  }
  *previous = node;
  if (node->color == dnode_red &&
      (node->left->color == dnode_red || node->right->color == dnode_red)) {
    return -1;
  }
  const int right_height = verify_subtree(d, node->right, node, previous, seen);
  if (right_height < 0 || right_height != left_height) return -1;
  return left_height + (node->color == dnode_black ? 1 : 0);
}

}  // namespace

// --- setup and teardown ---

dict* dict_create(dictcount_t maxcount, dict_comp_t compare) {
  if (!compare) {
    report("compare != NULL");
    return nullptr;
  }
  dict* d = static_cast<dict*>(std::malloc(sizeof(dict)));
  if (!d) return nullptr;
  return dict_init(d, maxcount, compare);
}

dict* dict_init(dict* d, dictcount_t maxcount, dict_comp_t compare) {
  if (!d) return nullptr;
  reset_sentinel(d);
  d->nodecount = 0;
  d->maxcount = maxcount;
  d->compare = compare;
  d->allocnode = default_alloc;
  d->freenode = default_free;
  d->context = nullptr;
  d->dupes = 0;
  return d;
}

dict* dict_init_like(dict* d, const dict* templ) {
  if (!d || !templ) return nullptr;
  dict_init(d, templ->maxcount, templ->compare);
  d->allocnode = templ->allocnode;
  d->freenode = templ->freenode;
  d->context = templ->context;
  d->dupes = templ->dupes;
  return d;
}

int dict_set_allocator(dict* d, dnode_alloc_t al, dnode_free_t fr,
                       void* context) {
  if (!d) return 0;
  if (d->nodecount != 0) {
    report("dict_isempty(dict)");
    return 0;
  }
  if ((al == nullptr) != (fr == nullptr)) {
    report("(al == NULL) == (fr == NULL)");
    return 0;
  }
  d->allocnode = al ? al : default_alloc;
  d->freenode = fr ? fr : default_free;
  d->context = context;
  return 1;
}

int dict_destroy(dict* d) {
  if (!d) return 1;
  if (d->nodecount != 0) {
    report("dict_isempty(dict)");
    return 0;
  }
  std::free(static_cast<void*>(d));
  return 1;
}

void dict_free_nodes(dict* d) {
  if (!d) return;
  free_subtree(d, root_of(d));
  reset_sentinel(d);
  d->nodecount = 0;
}

void dict_free(dict* d) { dict_free_nodes(d); }

int dict_similar(const dict* a, const dict* b) {
  if (!a || !b) return 0;
  return a->compare == b->compare && a->allocnode == b->allocnode &&
         a->freenode == b->freenode && a->context == b->context &&
         a->dupes == b->dupes;
}

void dict_allow_dupes(dict* d) {
  if (d) d->dupes = 1;
}

// --- queries ---

dictcount_t dict_count(const dict* d) { return d ? d->nodecount : 0; }

int dict_isempty(const dict* d) { return !d || d->nodecount == 0; }

int dict_isfull(const dict* d) { return d && d->nodecount == d->maxcount; }

dnode* dict_lookup(const dict* d, const void* key) {
  if (!d) return nullptr;
  const dnode* nil = &d->nilnode;
  dnode* node = root_of(d);
  dnode* found = nullptr;
  while (node != nil) {
    const int order = d->compare(key, node->key);
    if (order < 0) {
      node = node->left;
    } else if (order > 0) {
      node = node->right;
    } else {
      if (!d->dupes) return node;
      found = node;  // keep looking left for the first equal node
      node = node->left;
    }
  }
  return found;
}

dnode* dict_lower_bound(const dict* d, const void* key) {
  if (!d) return nullptr;
  const dnode* nil = &d->nilnode;
  dnode* node = root_of(d);
  dnode* found = nullptr;
  while (node != nil) {
    if (d->compare(key, node->key) <= 0) {
      found = node;
      node = node->left;
    } else {
      node = node->right;
    }
  }
  return found;
}

dnode* dict_upper_bound(const dict* d, const void* key) {
  if (!d) return nullptr;
  const dnode* nil = &d->nilnode;
  dnode* node = root_of(d);
  dnode* found = nullptr;
  while (node != nil) {
    if (d->compare(key, node->key) >= 0) {
      found = node;
      node = node->right;
    } else {
      node = node->left;
    }
  }
  return found;
}

dnode* dict_first(const dict* d) {
  if (!d) return nullptr;
  const dnode* nil = &d->nilnode;
  dnode* node = root_of(d);
  if (node == nil) return nullptr;
  while (node->left != nil) node = node->left;
  return node;
}

dnode* dict_last(const dict* d) {
  if (!d) return nullptr;
  const dnode* nil = &d->nilnode;
  dnode* node = root_of(d);
  if (node == nil) return nullptr;
  while (node->right != nil) node = node->right;
  return node;
}

dnode* dict_next(const dict* d, const dnode* node) {
  if (!d || !node || !dnode_is_in_a_dict(node)) return nullptr;
  const dnode* nil = &d->nilnode;
  if (node->right != nil) {
    dnode* next = node->right;
    while (next->left != nil) next = next->left;
    return next;
  }
  dnode* parent = node->parent;
  while (parent != nil && node == parent->right) {
    node = parent;
    parent = parent->parent;
  }
  return parent == nil ? nullptr : parent;
}

dnode* dict_prev(const dict* d, const dnode* node) {
  if (!d || !node || !dnode_is_in_a_dict(node)) return nullptr;
  const dnode* nil = &d->nilnode;
  if (node->left != nil) {
    dnode* prev = node->left;
    while (prev->right != nil) prev = prev->right;
    return prev;
  }
  dnode* parent = node->parent;
  while (parent != nil && node == parent->left) {
    node = parent;
    parent = parent->parent;
  }
  return parent == nil ? nullptr : parent;
}

int dict_contains(const dict* d, const dnode* node) {
  if (!d || !node) return 0;
  for (const dnode* n = dict_first(d); n; n = dict_next(d, n)) {
    if (n == node) return 1;
  }
  return 0;
}

// --- changes ---

int dict_insert(dict* d, dnode* node, const void* key) {
  if (!d || !node) return 0;
  if (d->nodecount >= d->maxcount) {
    report("!dict_isfull(dict)");
    return 0;
  }
  // A node linked anywhere has all three links set; a node of this
  // dictionary is also found by identity (debug builds).
  if (node->left || node->right || node->parent || node == &d->nilnode) {
    report("!dnode_is_in_a_dict(node)");
    return 0;
  }
#ifndef NDEBUG
  if (dict_contains(d, node)) {
    report("!dict_contains(dict, node)");
    return 0;
  }
#endif
  dnode* nil = nil_of(d);
  dnode* parent = nil;
  dnode* where = root_of(d);
  int order = 0;
  while (where != nil) {
    parent = where;
    order = d->compare(key, where->key);
    if (order == 0 && !d->dupes) {
      report("dict->dupes || dict_lookup(dict, key) == NULL");
      return 0;
    }
    where = order < 0 ? where->left : where->right;  // equal keys go right
  }
  node->key = key;
  node->parent = parent;
  node->left = nil;
  node->right = nil;
  node->color = dnode_red;
  if (parent == nil) {
    nil->left = node;
  } else if (order < 0) {
    parent->left = node;
  } else {
    parent->right = node;
  }
  d->nodecount++;
  insert_fixup(d, node);
  debug_verify(d);
  return 1;
}

int dict_alloc_insert(dict* d, const void* key, void* data) {
  if (!d) return 0;
  dnode* node = d->allocnode(d->context);
  if (!node) return 0;
  dnode_init(node, data);
  if (!dict_insert(d, node, key)) {
    d->freenode(node, d->context);
    return 0;
  }
  return 1;
}

dnode* dict_delete(dict* d, dnode* node) {
  if (!d || d->nodecount == 0) {
    report("!dict_isempty(dict)");
    return nullptr;
  }
  if (!linked_here(d, node)) {
    report("dict_contains(dict, node)");
    return nullptr;
  }
#ifndef NDEBUG
  if (!dict_contains(d, node)) {
    report("dict_contains(dict, node)");
    return nullptr;
  }
#endif
  dnode* nil = nil_of(d);
  // `spliced` leaves its position: the node itself when it has at most one
  // child, else its in-order successor, which then takes the node's place.
  dnode* spliced = node;
  if (node->left != nil && node->right != nil) {
    spliced = node->right;
    while (spliced->left != nil) spliced = spliced->left;
  }
  dnode* child = spliced->left != nil ? spliced->left : spliced->right;
  dnode* child_parent = spliced->parent;
  if (spliced == child_parent->left) {
    child_parent->left = child;
  } else {
    child_parent->right = child;
  }
  if (child != nil) child->parent = child_parent;
  dnode_color removed_color = spliced->color;

  if (spliced != node) {
    // The successor takes over the node's links and colour; the node leaves
    // with the successor's old colour.
    if (child_parent == node) child_parent = spliced;
    spliced->left = node->left;
    spliced->right = node->right;
    spliced->parent = node->parent;
    spliced->color = node->color;
    if (spliced->left != nil) spliced->left->parent = spliced;
    if (spliced->right != nil) spliced->right->parent = spliced;
    if (node == node->parent->left) {
      node->parent->left = spliced;
    } else {
      node->parent->right = spliced;
    }
    node->color = removed_color;
  }

  if (removed_color == dnode_black) {
    child->parent = child_parent;  // temporary when the child is the sentinel
    delete_fixup(d, child);
  }
  nil->parent = nil;
  nil->right = nil;
  nil->color = dnode_black;
  root_of(d)->color = dnode_black;

  detach(node);
  d->nodecount--;
  debug_verify(d);
  return node;
}

int dict_delete_free(dict* d, dnode* node) {
  dnode* gone = dict_delete(d, node);
  if (!gone) return 0;
  d->freenode(gone, d->context);
  return 1;
}

void dict_process(dict* d, void* context, dnode_process_t function) {
  if (!d || !function) return;
  dnode* node = dict_first(d);
  while (node) {
#ifndef NDEBUG
    if (!dict_contains(d, node)) {
      report("dict_contains(dict, node)");
      return;
    }
#endif
    dnode* next = dict_next(d, node);
    function(d, node, context);
    node = next;
  }
}

// --- bulk load ---

int dict_load_begin(dict_load_t* load, dict* d) {
  if (!load || !d) return 0;
  if (d->nodecount != 0) {
    report("dict_isempty(dict)");
    return 0;
  }
  load->dictptr = d;
  load->head = nullptr;
  load->tail = nullptr;
  load->count = 0;
  return 1;
}

int dict_load_next(dict_load_t* load, dnode* node, const void* key) {
  if (!load || !load->dictptr || !node) return 0;
  dict* d = load->dictptr;
  // A fed node has a successor in `right`, or is the tail.
  if (node->left || node->right || node->parent || node == load->tail ||
      node == &d->nilnode) {
    report("!dnode_is_in_a_dict(node)");
    return 0;
  }
  if (load->count >= d->maxcount) {
    report("!dict_isfull(dict)");
    return 0;
  }
  if (load->tail) {
    const int order = d->compare(load->tail->key, key);
    if (d->dupes ? order > 0 : order >= 0) {
      report("keys in ascending order");
      return 0;
    }
  }
  node->key = key;
  if (load->tail) {
    load->tail->right = node;
  } else {
    load->head = node;
  }
  load->tail = node;
  load->count++;
  return 1;
}

void dict_load_end(dict_load_t* load) {
  if (!load || !load->dictptr) return;
  dict* d = load->dictptr;
  dnode* nil = nil_of(d);
  // Depth of the red level: floor(log2(count + 1)).
  int red_depth = 0;
  for (dictcount_t full = load->count; full > 0; full = (full - 1) / 2) {
    ++red_depth;
  }
  dnode* chain = load->head;
  dnode* root = build_balanced(&chain, load->count, 0, red_depth, nil);
  reset_sentinel(d);
  nil->left = root;
  if (root != nil) {
    root->parent = nil;
    root->color = dnode_black;
  }
  d->nodecount = load->count;
  load->dictptr = nullptr;
  load->head = nullptr;
  load->tail = nullptr;
  load->count = 0;
  debug_verify(d);
}

int dict_merge(dict* dest, dict* source) {
  if (!dest || !source) return 0;
  if (!dict_similar(dest, source)) {
    report("dict_similar(dest, source)");
    return 0;
  }
  if (dest == source || source->nodecount == 0) return 1;
  if (source->nodecount > dest->maxcount - dest->nodecount) {
    report("dict_count(dest) + dict_count(source) <= maximum count");
    return 0;
  }
  if (!dest->dupes) {
    // Refuse before moving anything when a key is in both.
    const dnode* a = dict_first(dest);
    const dnode* b = dict_first(source);
    while (a && b) {
      const int order = dest->compare(a->key, b->key);
      if (order == 0) {
        report("no key in both dictionaries");
        return 0;
      }
      if (order < 0) {
        a = dict_next(dest, a);
      } else {
        b = dict_next(source, b);
      }
    }
  }
  dnode* dest_head = nullptr;
  dnode* dest_tail = nullptr;
  dnode* source_head = nullptr;
  dnode* source_tail = nullptr;
  flatten(root_of(dest), nil_of(dest), &dest_head, &dest_tail);
  flatten(root_of(source), nil_of(source), &source_head, &source_tail);
  reset_sentinel(dest);
  dest->nodecount = 0;
  reset_sentinel(source);
  source->nodecount = 0;

  dict_load_t load;
  dict_load_begin(&load, dest);
  // With equal keys the destination's nodes come first.
  while (dest_head || source_head) {
    dnode* take;
    if (!source_head ||
        (dest_head && dest->compare(dest_head->key, source_head->key) <= 0)) {
      take = dest_head;
      dest_head = take->right;
    } else {
      take = source_head;
      source_head = take->right;
    }
    take->right = nullptr;
    dict_load_next(&load, take, take->key);
  }
  dict_load_end(&load);
  return 1;
}

int dict_verify(const dict* d) {
  if (!d) return 0;
  const dnode* nil = &d->nilnode;
  const dnode* root = nil->left;
  if (nil->color != dnode_black || nil->right != nil || nil->parent != nil) {
    return 0;
  }
  if (!root) return 0;
  if (root == nil) return d->nodecount == 0;
  if (root->color != dnode_black || root->parent != nil) return 0;
  const dnode* previous = nullptr;
  dictcount_t seen = 0;
  if (verify_subtree(d, root, nil, &previous, &seen) < 0) return 0;
  return seen == d->nodecount;
}

// --- nodes ---

dnode* dnode_create(void* data) {
  dnode* node = static_cast<dnode*>(std::malloc(sizeof(dnode)));
  if (!node) return nullptr;
  dnode_init(node, data);
  return node;
}

void dnode_init(dnode* node, void* data) {
  if (!node) return;
  detach(node);
  node->color = dnode_red;
  node->key = nullptr;
  node->data = data;
}

int dnode_destroy(dnode* node) {
  if (!node) return 1;
  if (dnode_is_in_a_dict(node)) {
    report("!dnode_is_in_a_dict(node)");
    return 0;
  }
  std::free(static_cast<void*>(node));
  return 1;
}

void* dnode_get(const dnode* node) { return node ? node->data : nullptr; }

const void* dnode_getkey(const dnode* node) {
  return node ? node->key : nullptr;
}

void dnode_put(dnode* node, void* data) {
  if (node) node->data = data;
}

int dnode_is_in_a_dict(const dnode* node) {
  return node && node->left && node->right && node->parent;
}

}  // namespace pm
