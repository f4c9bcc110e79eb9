// Threaded AVL tree. See tavl.h for the contract.
//
// Links are indexed by side: 0 left, 1 right. A node's balance is the height
// of its left subtree minus that of its right subtree. The head node holds no
// item; its right link points to itself (flag 1) and its left link is the
// root (flag 1) or, in an empty tree, the head itself (flag 0). Threads of the
// first and last items point to the head.
#include "core/containers/tavl.h"

#include <climits>
#include <cstdio>

namespace pm {

namespace {

// Path entries kept by deletion: the head plus the nodes from the root down
// to the replacement node. An AVL tree of at most INT_MAX items is at most 45
// levels high, so 64 entries cover every tree the weight can count.
constexpr int kMaxPath = 64;

// Trees up to this weight are fully re-verified after each change in debug
// builds; larger ones would make every operation linear.
#ifndef NDEBUG
constexpr int kDebugVerifyLimit = 4096;

void debug_verify(const tavl* tree, const char* operation) {
  if (tree->weight <= kDebugVerifyLimit && !tavl_verify(tree)) {
    std::fprintf(stderr, "tavl: tree invariant broken after %s\n", operation);
  }
}
#endif

inline bool is_head(const tavl_node* node) {
  return node->link[1] == node;
}

inline const void* key_of_node(const tavl* tree, const tavl_node* node) {
  return tree->key_of(node->item);
}

// Rebalances the subtree rooted at p whose balance is +2 or -2 by a single
// or double rotation and returns the new subtree root. *lowered tells whether
// the subtree became one level lower. Other nodes are returned unchanged.
tavl_node* rebalance_tavl(tavl_node* p, bool* lowered) {
  *lowered = false;
  if (is_head(p) || (p->balance != 2 && p->balance != -2)) return p;
  const int s = p->balance == 2 ? 0 : 1;      // the heavy side
  const int o = 1 - s;
  const int sign = p->balance / 2;            // +1 left heavy, -1 right heavy
  tavl_node* heavy = p->link[s];
  if (heavy->balance == -sign) {
    // Double rotation: the heavy child's inner child becomes the root.
    tavl_node* r = heavy->link[o];
    if (r->flag[s]) {
      heavy->link[o] = r->link[s];
    } else {
      heavy->link[o] = r;
      heavy->flag[o] = 0;
    }
    if (r->flag[o]) {
      p->link[s] = r->link[o];
    } else {
      p->link[s] = r;
      p->flag[s] = 0;
    }
    r->link[s] = heavy;
    r->link[o] = p;
    r->flag[0] = r->flag[1] = 1;
    if (r->balance == sign) {
      heavy->balance = 0;
      p->balance = static_cast<signed char>(-sign);
    } else if (r->balance == -sign) {
      heavy->balance = static_cast<signed char>(sign);
      p->balance = 0;
    } else {
      heavy->balance = 0;
      p->balance = 0;
    }
    r->balance = 0;
    *lowered = true;
    return r;
  }
  // Single rotation: the heavy child becomes the root.
  if (heavy->flag[o]) {
    p->link[s] = heavy->link[o];
  } else {
    p->link[s] = heavy;
    p->flag[s] = 0;
  }
  heavy->link[o] = p;
  heavy->flag[o] = 1;
  const int b = heavy->balance;
  heavy->balance = static_cast<signed char>(b - sign);
  p->balance = static_cast<signed char>(sign - b);
  *lowered = b != 0;
  return heavy;
}

// In-order check of the subtree at node. Returns its height, or -1 when an
// invariant is broken. *prev is the node visited last (the head at first).
int verify_subtree(const tavl* tree, const tavl_node* node,
                   const tavl_node** prev, int* count, int depth) {
  if (depth > kMaxPath || node == nullptr || is_head(node)) return -1;
  if (node->flag[0] != 0 && node->flag[0] != 1) return -1;
  if (node->flag[1] != 0 && node->flag[1] != 1) return -1;
  int left_height = 0;
  if (node->flag[0]) {
    left_height = verify_subtree(tree, node->link[0], prev, count, depth + 1);
    if (left_height < 0) return -1;
  } else if (node->link[0] != *prev) {
    return -1;  // left thread must reach the predecessor (or the head)
  }
  const tavl_node* before = *prev;
  if (!is_head(before)) {
    if (tree->compare(key_of_node(tree, before), key_of_node(tree, node)) >= 0)
      return -1;
    if (!before->flag[1] && before->link[1] != node) return -1;
  }
  *prev = node;
  ++*count;
  int right_height = 0;
  if (node->flag[1]) {
    right_height = verify_subtree(tree, node->link[1], prev, count, depth + 1);
    if (right_height < 0) return -1;
  }
  const int difference = left_height - right_height;
  if (difference < -1 || difference > 1 || difference != node->balance)
    return -1;
  return 1 + (left_height > right_height ? left_height : right_height);
}

}  // namespace

tavl* tavl_init(tavl_compare_fn compare, tavl_key_fn key_of,
                tavl_make_fn make_item, tavl_free_fn free_item,
                tavl_copy_fn copy_item, tavl_alloc_fn allocate,
                tavl_dealloc_fn deallocate) {
  if (!compare || !key_of || !make_item || !free_item || !copy_item ||
      !allocate || !deallocate)
    return nullptr;
  tavl* tree = static_cast<tavl*>(allocate(sizeof(tavl)));
  if (!tree) return nullptr;
  tavl_node* head = static_cast<tavl_node*>(allocate(sizeof(tavl_node)));
  if (!head) {
    deallocate(tree);
    return nullptr;
  }
  head->item = nullptr;
  head->link[0] = head;
  head->link[1] = head;
  head->balance = 0;
  head->flag[0] = 0;
  head->flag[1] = 1;
  tree->head = head;
  tree->compare = compare;
  tree->key_of = key_of;
  tree->make_item = make_item;
  tree->free_item = free_item;
  tree->copy_item = copy_item;
  tree->allocate = allocate;
  tree->deallocate = deallocate;
  tree->weight = 0;
  return tree;
}

tavl_node* tavl_find(const tavl* tree, const void* key) {
  if (!tree || !tree->head->flag[0]) return nullptr;
  tavl_node* p = tree->head->link[0];
  for (;;) {
    const int c = tree->compare(key, key_of_node(tree, p));
    if (c == 0) return p;
    const int dir = c > 0;
    if (!p->flag[dir]) return nullptr;
    p = p->link[dir];
  }
}

tavl_node* tavl_insert(tavl* tree, void* item, int replace) {
  if (!tree) return nullptr;
  tavl_node* head = tree->head;
  const void* key = tree->key_of(item);
  head->balance = 0;

  // Search; remember the last node passed whose balance is not 0 (the pivot)
  // and its parent.
  tavl_node* pivot = head;
  tavl_node* pivot_parent = nullptr;
  tavl_node* parent = head;
  tavl_node* p = head;
  int dir = 0;
  if (head->flag[0]) {
    p = head->link[0];
    for (;;) {
      const int c = tree->compare(key, key_of_node(tree, p));
      if (c == 0) {
        if (!replace) return p;
        void* copy = tree->make_item(item);
        if (!copy) return nullptr;
        tree->free_item(p->item);
        p->item = copy;
        return p;
      }
      if (p->balance != 0) {
        pivot = p;
        pivot_parent = parent;
      }
      dir = c > 0;
      if (!p->flag[dir]) break;
      parent = p;
      p = p->link[dir];
    }
  }

  if (tree->weight == INT_MAX) return nullptr;
  tavl_node* n = static_cast<tavl_node*>(tree->allocate(sizeof(tavl_node)));
  if (!n) return nullptr;
  n->item = tree->make_item(item);
  if (!n->item) {
    tree->deallocate(n);
    return nullptr;
  }
  // Link n as the child of p on side dir: it inherits p's thread on that
  // side and threads back to p on the other.
  n->balance = 0;
  n->flag[0] = n->flag[1] = 0;
  n->link[dir] = p->link[dir];
  n->link[1 - dir] = p;
  p->link[dir] = n;
  p->flag[dir] = 1;
  ++tree->weight;

  // Balances: every node strictly between the pivot and n leans towards n.
  int d = 1;
  tavl_node* q = head->link[0];
  if (pivot != head) {
    d = tree->compare(key, key_of_node(tree, pivot)) < 0 ? 1 : -1;
    q = pivot->link[d == 1 ? 0 : 1];
  }
  while (q != n) {
    if (tree->compare(key_of_node(tree, q), key) > 0) {
      q->balance = 1;
      q = q->link[0];
    } else {
      q->balance = -1;
      q = q->link[1];
    }
  }
  pivot->balance = static_cast<signed char>(pivot->balance + d);
  if (pivot != head && (pivot->balance == 2 || pivot->balance == -2)) {
    bool lowered = false;
    tavl_node* top = rebalance_tavl(pivot, &lowered);
    const int side = (pivot_parent->flag[0] && pivot_parent->link[0] == pivot) ? 0 : 1;
    pivot_parent->link[side] = top;
  }
  head->balance = 0;
#ifndef NDEBUG
  debug_verify(tree, "insertion");
#endif
  return n;
}

int tavl_delete(tavl* tree, const void* key) {
  if (!tree || !tree->head->flag[0]) return 0;
  tavl_node* head = tree->head;
  head->balance = 0;

  // Search, recording the path (node, side taken) from the head down.
  tavl_node* path[kMaxPath];
  int side[kMaxPath];
  int k = 0;
  path[k] = head;
  side[k++] = 0;
  tavl_node* p = head->link[0];
  for (;;) {
    const int c = tree->compare(key, key_of_node(tree, p));
    if (c == 0) break;
    const int dir = c > 0;
    if (!p->flag[dir] || k >= kMaxPath - 2) return 0;
    path[k] = p;
    side[k++] = dir;
    p = p->link[dir];
  }

  tree->free_item(p->item);
  p->item = nullptr;
  tavl_node* q = path[k - 1];
  const int dq = side[k - 1];

  if (!p->flag[0] && !p->flag[1]) {
    // A leaf: the parent's link becomes the leaf's thread on that side.
    q->link[dq] = p->link[dq];
    q->flag[dq] = 0;
  } else {
    // The in-order neighbour on side s takes p's place: the predecessor when
    // p leans left, else the successor. The neighbour node itself moves, so
    // every other node keeps its item.
    const int s = p->balance == 1 ? 0 : 1;
    const int o = 1 - s;
    tavl_node* r = p->link[s];
    if (!r->flag[o]) {
      // r (p's child) is the neighbour.
      r->link[o] = p->link[o];
      r->flag[o] = p->flag[o];
      if (r->flag[o]) {
        tavl_node* t = p->link[o];
        while (t->flag[s]) t = t->link[s];
        t->link[s] = r;
      }
      r->balance = p->balance;
      q->link[dq] = r;
      path[k] = r;
      side[k++] = s;
    } else {
      const int slot = k++;
      tavl_node* neighbour;
      for (;;) {
        path[k] = r;
        side[k++] = o;
        neighbour = r->link[o];
        if (!neighbour->flag[o]) break;
        r = neighbour;
      }
      if (neighbour->flag[s]) {
        r->link[o] = neighbour->link[s];
      } else {
        r->link[o] = neighbour;
        r->flag[o] = 0;
      }
      neighbour->link[o] = p->link[o];
      neighbour->flag[o] = p->flag[o];
      if (p->flag[o]) {
        tavl_node* t = p->link[o];
        while (t->flag[s]) t = t->link[s];
        t->link[s] = neighbour;
      }
      neighbour->link[s] = p->link[s];
      neighbour->flag[s] = 1;
      neighbour->balance = p->balance;
      q->link[dq] = neighbour;
      path[slot] = neighbour;
      side[slot] = s;
    }
  }
  tree->deallocate(p);
  --tree->weight;

  // Upward while the subtree below became lower.
  while (--k > 0) {
    tavl_node* y = path[k];
    y->balance = static_cast<signed char>(y->balance + (side[k] == 0 ? -1 : 1));
    if (y->balance == 1 || y->balance == -1) break;
    if (y->balance == 0) continue;
    bool lowered = false;
    tavl_node* top = rebalance_tavl(y, &lowered);
    path[k - 1]->link[side[k - 1]] = top;
    if (!lowered) break;
  }
  head->balance = 0;
#ifndef NDEBUG
  debug_verify(tree, "deletion");
#endif
  return 1;
}

tavl_node* tavl_reset(tavl* tree) {
  return tree ? tree->head : nullptr;
}

tavl_node* tavl_succ(tavl_node* node) {
  if (!node) return nullptr;
  tavl_node* next = node->link[1];
  if (node->flag[1]) {
    while (next->flag[0]) next = next->link[0];
  }
  return is_head(next) ? nullptr : next;
}

tavl_node* tavl_pred(tavl_node* node) {
  if (!node) return nullptr;
  tavl_node* prev = node->link[0];
  if (node->flag[0]) {
    while (prev->flag[1]) prev = prev->link[1];
  }
  return is_head(prev) ? nullptr : prev;
}

void* tavl_getdata(tavl* tree, tavl_node* node, void* destination) {
  if (!tree || !node || is_head(node) || !node->item) return nullptr;
  return tree->copy_item(destination, node->item);
}

int tavl_setdata(tavl* tree, tavl_node* node, void* item) {
  if (!tree || !node || is_head(node)) return 2;
  if (tree->compare(tree->key_of(item), key_of_node(tree, node)) != 0) return 2;
  void* copy = tree->make_item(item);
  if (!copy) return 1;
  tree->free_item(node->item);
  node->item = copy;
  return 0;
}

int tavl_get_weight(const tavl* tree) {
  return tree ? tree->weight : 0;
}

void tavl_delete_all(tavl* tree) {
  if (!tree) return;
  tavl_node* head = tree->head;
  tavl_node* node = tavl_succ(head);
  while (node) {
    tavl_node* next = tavl_succ(node);
    tree->free_item(node->item);
    tree->deallocate(node);
    node = next;
  }
  head->link[0] = head;
  head->flag[0] = 0;
  head->balance = 0;
  tree->weight = 0;
}

void tavl_destroy(tavl* tree) {
  if (!tree) return;
  tavl_delete_all(tree);
  tree->deallocate(tree->head);
  tree->deallocate(tree);
}

int tavl_verify(const tavl* tree) {
  if (!tree || !tree->head) return 0;
  const tavl_node* head = tree->head;
  if (head->item || head->link[1] != head || head->flag[1] != 1) return 0;
  if (!head->flag[0]) {
    return head->link[0] == head && tree->weight == 0;
  }
  if (head->flag[0] != 1) return 0;
  const tavl_node* prev = head;
  int count = 0;
  if (verify_subtree(tree, head->link[0], &prev, &count, 1) < 0) return 0;
  if (prev->flag[1] || prev->link[1] != head) return 0;  // last thread
  return count == tree->weight;
}

}  // namespace pm
