// Threaded AVL tree: shapes after rotations, threads walked both ways,
// replacement and failure paths through the callbacks, and randomized
// sequences checked against std::map with node identity tracked.
#include "core/containers/tavl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

namespace {

using pm::tavl;
using pm::tavl_node;

struct Item {
  int key;
  int payload;
};

// Callback bookkeeping; the tests run on one thread.
struct Counters {
  long allocations = 0;      // live blocks from allocate
  long made = 0;             // live stored items
  long freed = 0;            // free-item calls
  long fail_allocate_at = -1;  // countdown: fail when it reaches 0
  long fail_make_at = -1;
};
Counters g;

bool countdown(long& at) {
  if (at < 0) return false;
  return at-- == 0;
}

int compare_int(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  return (x > y) - (x < y);
}
const void* key_of_item(const void* item) {
  return &static_cast<const Item*>(item)->key;
}
void* make_item(void* item) {
  if (countdown(g.fail_make_at)) return nullptr;
  ++g.made;
  return new Item(*static_cast<Item*>(item));
}
void free_item(void* item) {
  --g.made;
  ++g.freed;
  delete static_cast<Item*>(item);
}
void* copy_item(void* destination, const void* item) {
  *static_cast<Item*>(destination) = *static_cast<const Item*>(item);
  return destination;
}
void* allocate(std::size_t size) {
  if (countdown(g.fail_allocate_at)) return nullptr;
  ++g.allocations;
  return std::malloc(size);
}
void deallocate(void* memory) {
  --g.allocations;
  std::free(memory);
}

class TavlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g = Counters{};
    tree = pm::tavl_init(compare_int, key_of_item, make_item, free_item, copy_item,
                         allocate, deallocate);
    ASSERT_NE(tree, nullptr);
  }
  void TearDown() override {
    pm::tavl_destroy(tree);
    EXPECT_EQ(g.allocations, 0);
    EXPECT_EQ(g.made, 0);
  }
  tavl_node* insert(int key, int payload = 0, int replace = 0) {
    Item item{key, payload};
    return pm::tavl_insert(tree, &item, replace);
  }
  static int key(const tavl_node* node) { return static_cast<const Item*>(node->item)->key; }
  std::vector<int> forward() {
    std::vector<int> keys;
    for (tavl_node* n = pm::tavl_succ(pm::tavl_reset(tree)); n; n = pm::tavl_succ(n))
      keys.push_back(key(n));
    return keys;
  }
  std::vector<int> backward() {
    std::vector<int> keys;
    for (tavl_node* n = pm::tavl_pred(pm::tavl_reset(tree)); n; n = pm::tavl_pred(n))
      keys.push_back(key(n));
    return keys;
  }
  tavl_node* root() { return tree->head->link[0]; }
  static int height(const tavl_node* node) {
    int left = node->flag[0] ? height(node->link[0]) : 0;
    int right = node->flag[1] ? height(node->link[1]) : 0;
    return 1 + std::max(left, right);
  }
  tavl* tree = nullptr;
};

TEST_F(TavlTest, ThreeInsertionsInAnyOrderBalanceAroundTheMiddle) {
  const std::vector<std::vector<int>> orders = {{1, 2, 3}, {3, 2, 1}, {3, 1, 2}, {1, 3, 2}};
  for (const auto& order : orders) {
    for (int k : order) ASSERT_NE(insert(k), nullptr);
    SCOPED_TRACE(testing::PrintToString(order));
    tavl_node* top = root();
    EXPECT_EQ(key(top), 2);
    ASSERT_EQ(top->flag[0], 1);
    ASSERT_EQ(top->flag[1], 1);
    EXPECT_EQ(top->balance, 0);
    EXPECT_EQ(top->link[0]->balance, 0);
    EXPECT_EQ(top->link[1]->balance, 0);
    // Leaves thread to their neighbours; the outer threads reach the head.
    EXPECT_EQ(top->link[0]->link[0], tree->head);
    EXPECT_EQ(top->link[0]->link[1], top);
    EXPECT_EQ(top->link[1]->link[0], top);
    EXPECT_EQ(top->link[1]->link[1], tree->head);
    EXPECT_EQ(forward(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(backward(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(pm::tavl_get_weight(tree), 3);
    EXPECT_EQ(pm::tavl_verify(tree), 1);
    pm::tavl_delete_all(tree);
  }
}

TEST_F(TavlTest, WalksEndInNullAndToleratesNull) {
  EXPECT_EQ(pm::tavl_succ(pm::tavl_reset(tree)), nullptr);  // empty tree
  EXPECT_EQ(pm::tavl_pred(pm::tavl_reset(tree)), nullptr);
  EXPECT_EQ(pm::tavl_succ(nullptr), nullptr);
  EXPECT_EQ(pm::tavl_pred(nullptr), nullptr);
  tavl_node* only = insert(7);
  EXPECT_EQ(pm::tavl_succ(pm::tavl_reset(tree)), only);
  EXPECT_EQ(pm::tavl_pred(pm::tavl_reset(tree)), only);
  EXPECT_EQ(pm::tavl_succ(only), nullptr);
  EXPECT_EQ(pm::tavl_pred(only), nullptr);
}

TEST_F(TavlTest, EqualKeyKeepsOrReplacesTheItem) {
  tavl_node* first = insert(5, 100);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(insert(5, 200, 0), first);
  EXPECT_EQ(static_cast<Item*>(first->item)->payload, 100);
  EXPECT_EQ(g.freed, 0);
  EXPECT_EQ(insert(5, 300, 1), first);
  EXPECT_EQ(static_cast<Item*>(first->item)->payload, 300);
  EXPECT_EQ(g.freed, 1);
  EXPECT_EQ(pm::tavl_get_weight(tree), 1);

  g.fail_make_at = 0;  // a replacement whose copy fails keeps the old item
  EXPECT_EQ(insert(5, 400, 1), nullptr);
  EXPECT_EQ(static_cast<Item*>(first->item)->payload, 300);
  EXPECT_EQ(pm::tavl_get_weight(tree), 1);
}

TEST_F(TavlTest, FailedInsertionLeavesTheTreeAsItWas) {
  for (int k : {10, 20, 30}) insert(k);
  const long blocks = g.allocations;
  g.fail_allocate_at = 0;
  EXPECT_EQ(insert(40), nullptr);
  g.fail_make_at = 0;
  EXPECT_EQ(insert(50), nullptr);
  EXPECT_EQ(g.allocations, blocks);  // the node of the failed copy went back
  EXPECT_EQ(pm::tavl_get_weight(tree), 3);
  EXPECT_EQ(forward(), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(pm::tavl_verify(tree), 1);
  EXPECT_NE(insert(40), nullptr);  // works again afterwards
}

TEST(TavlInit, FailedAllocationGivesNullAndLeaksNothing) {
  for (long at : {0L, 1L}) {  // the tree record, then the head node
    g = Counters{};
    g.fail_allocate_at = at;
    EXPECT_EQ(pm::tavl_init(compare_int, key_of_item, make_item, free_item, copy_item,
                            allocate, deallocate),
              nullptr);
    EXPECT_EQ(g.allocations, 0);
  }
  EXPECT_EQ(pm::tavl_init(compare_int, nullptr, make_item, free_item, copy_item, allocate,
                          deallocate),
            nullptr);
}

TEST_F(TavlTest, DeletionOfAbsentRootAndLastItems) {
  const int absent = 4, middle = 2, low = 1, high = 3;
  EXPECT_EQ(pm::tavl_delete(tree, &low), 0);  // empty tree
  for (int k : {1, 2, 3}) insert(k);
  EXPECT_EQ(pm::tavl_delete(tree, &absent), 0);
  EXPECT_EQ(pm::tavl_delete(tree, &middle), 1);
  EXPECT_EQ(forward(), (std::vector<int>{1, 3}));
  EXPECT_EQ(backward(), (std::vector<int>{3, 1}));
  EXPECT_EQ(pm::tavl_get_weight(tree), 2);
  EXPECT_EQ(pm::tavl_find(tree, &middle), nullptr);
  EXPECT_EQ(pm::tavl_verify(tree), 1);
  EXPECT_EQ(pm::tavl_delete(tree, &low), 1);
  EXPECT_EQ(pm::tavl_delete(tree, &high), 1);
  EXPECT_EQ(pm::tavl_get_weight(tree), 0);
  EXPECT_EQ(tree->head->flag[0], 0);
  EXPECT_EQ(tree->head->link[0], tree->head);
  EXPECT_EQ(pm::tavl_verify(tree), 1);
  EXPECT_EQ(g.freed, 3);
}

// A node leaning left is replaced by its predecessor, otherwise by its
// successor; the nodes of the other items stay where they were.
TEST_F(TavlTest, DeletedNodeIsReplacedByTheNeighbourOnItsHeavierSide) {
  for (int k : {5, 3, 8, 2, 4, 7, 9, 1}) insert(k);
  ASSERT_EQ(root()->balance, 1);
  const int four_key = 4, five = 5;
  tavl_node* four = pm::tavl_find(tree, &four_key);
  ASSERT_EQ(pm::tavl_delete(tree, &five), 1);
  EXPECT_EQ(root(), four);
  EXPECT_EQ(key(root()), 4);
  EXPECT_EQ(pm::tavl_verify(tree), 1);
  EXPECT_EQ(forward(), (std::vector<int>{1, 2, 3, 4, 7, 8, 9}));

  pm::tavl_delete_all(tree);
  for (int k : {2, 1, 4, 3, 5}) insert(k);  // root leans right
  const int three_key = 3, two = 2;
  tavl_node* three = pm::tavl_find(tree, &three_key);
  ASSERT_EQ(pm::tavl_delete(tree, &two), 1);
  EXPECT_EQ(root(), three);
  EXPECT_EQ(pm::tavl_verify(tree), 1);
}

TEST_F(TavlTest, DeleteAllFreesEachItemOnceAndTheTreeIsReusable) {
  for (int k = 0; k < 100; ++k) insert((k * 37) % 100);
  pm::tavl_delete_all(tree);
  EXPECT_EQ(g.freed, 100);
  EXPECT_EQ(g.allocations, 2);  // tree record and head
  EXPECT_EQ(pm::tavl_get_weight(tree), 0);
  EXPECT_TRUE(forward().empty());
  insert(8);
  insert(4);
  EXPECT_EQ(forward(), (std::vector<int>{4, 8}));
  EXPECT_EQ(pm::tavl_verify(tree), 1);
}

TEST_F(TavlTest, GetAndSetData) {
  tavl_node* node = insert(9, 1);
  Item out{0, 0};
  EXPECT_EQ(pm::tavl_getdata(tree, node, &out), &out);
  EXPECT_EQ(out.key, 9);
  EXPECT_EQ(out.payload, 1);
  EXPECT_EQ(pm::tavl_getdata(tree, pm::tavl_reset(tree), &out), nullptr);

  Item other_key{8, 2}, same_key{9, 3};
  EXPECT_EQ(pm::tavl_setdata(tree, pm::tavl_reset(tree), &same_key), 2);
  EXPECT_EQ(pm::tavl_setdata(tree, node, &other_key), 2);
  g.fail_make_at = 0;
  EXPECT_EQ(pm::tavl_setdata(tree, node, &same_key), 1);
  EXPECT_EQ(static_cast<Item*>(node->item)->payload, 1);  // old item kept
  EXPECT_EQ(pm::tavl_setdata(tree, node, &same_key), 0);
  EXPECT_EQ(static_cast<Item*>(node->item)->payload, 3);
  EXPECT_EQ(g.freed, 1);
}

TEST_F(TavlTest, VerifyDetectsDamage) {
  for (int k = 1; k <= 7; ++k) insert(k);
  ASSERT_EQ(pm::tavl_verify(tree), 1);
  tavl_node* top = root();
  const signed char balance = top->balance;
  top->balance = static_cast<signed char>(balance + 1);
  EXPECT_EQ(pm::tavl_verify(tree), 0);
  top->balance = balance;
  static_cast<Item*>(top->link[0]->item)->key = 100;  // out of order
  EXPECT_EQ(pm::tavl_verify(tree), 0);
  static_cast<Item*>(top->link[0]->item)->key = 2;
  ++tree->weight;
  EXPECT_EQ(pm::tavl_verify(tree), 0);
  --tree->weight;
  EXPECT_EQ(pm::tavl_verify(tree), 1);
}

// Random insertions (with and without replacement), deletions and look-ups
// against std::map. Every key's node must stay the same node from its
// insertion until its deletion.
TEST_F(TavlTest, RandomOperationsMatchStdMapAndKeepNodes) {
  std::mt19937 rng(20240611);
  for (int key_range : {16, 300, 5000}) {
    std::map<int, int> model;
    std::map<int, tavl_node*> nodes;
    std::uniform_int_distribution<int> key_of(0, key_range - 1);
    for (int step = 0; step < 6000; ++step) {
      const int k = key_of(rng);
      const int action = static_cast<int>(rng() % 10);
      if (action < 5) {
        const int replace = static_cast<int>(rng() % 2);
        tavl_node* n = insert(k, step, replace);
        ASSERT_NE(n, nullptr);
        if (nodes.count(k)) {
          ASSERT_EQ(n, nodes[k]);
        }
        nodes[k] = n;
        if (replace || !model.count(k)) model[k] = step;
      } else if (action < 9) {
        ASSERT_EQ(pm::tavl_delete(tree, &k), static_cast<int>(model.erase(k)));
        nodes.erase(k);
      } else {
        tavl_node* n = pm::tavl_find(tree, &k);
        ASSERT_EQ(n != nullptr, model.count(k) == 1);
        if (n) {
          ASSERT_EQ(n, nodes[k]);
          ASSERT_EQ(static_cast<Item*>(n->item)->payload, model[k]);
        }
      }
      ASSERT_EQ(pm::tavl_get_weight(tree), static_cast<int>(model.size()));
      if (step % 97 == 0 || key_range == 16) {
        ASSERT_EQ(pm::tavl_verify(tree), 1) << "step " << step;
        for (const auto& [key_value, node] : nodes) {
          ASSERT_EQ(pm::tavl_find(tree, &key_value), node);
          ASSERT_EQ(static_cast<Item*>(node->item)->payload, model[key_value]);
        }
      }
    }
    std::vector<int> expected;
    for (const auto& entry : model) expected.push_back(entry.first);
    ASSERT_EQ(forward(), expected);
    std::reverse(expected.begin(), expected.end());
    ASSERT_EQ(backward(), expected);
    ASSERT_EQ(pm::tavl_verify(tree), 1);
    ASSERT_EQ(g.made, static_cast<long>(model.size()));
    pm::tavl_delete_all(tree);
  }
}

// Sorted input is the worst case for an unbalanced tree; the AVL bound
// 1.44 log2(n + 2) must hold while it grows and while it shrinks.
TEST_F(TavlTest, AscendingInsertionsAndDeletionsStayWithinTheHeightBound) {
  const int n = 1 << 15;
  for (int k = 0; k < n; ++k) insert(k);
  const double bound = 1.4405 * std::log2(n + 2.0);
  EXPECT_LE(height(root()), bound);
  EXPECT_EQ(pm::tavl_verify(tree), 1);
  for (int k = 0; k < n; k += 2) ASSERT_EQ(pm::tavl_delete(tree, &k), 1);
  for (int k = n - 1; k > n / 2; k -= 2) ASSERT_EQ(pm::tavl_delete(tree, &k), 1);
  EXPECT_EQ(pm::tavl_verify(tree), 1);
  EXPECT_EQ(pm::tavl_get_weight(tree), n / 4);
  EXPECT_LE(height(root()), 1.4405 * std::log2(n / 4 + 2.0));
}

}  // namespace
