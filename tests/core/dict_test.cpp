// Red-black dictionary: ordered queries, node identity across deletions,
// refused preconditions, hooks, bulk load and merge, and randomized runs
// against std::map / std::multimap with the invariants verified throughout.
#include "core/containers/dict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

// Integer keys travel in the key pointer itself.
const void* K(std::intptr_t k) { return reinterpret_cast<const void*>(k); }
std::intptr_t key_of(const pm::dnode* n) {
  return reinterpret_cast<std::intptr_t>(pm::dnode_getkey(n));
}
int compare_int(const void* a, const void* b) {
  const auto x = reinterpret_cast<std::intptr_t>(a);
  const auto y = reinterpret_cast<std::intptr_t>(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

std::vector<std::intptr_t> walk_keys(const pm::dict* d) {
  std::vector<std::intptr_t> keys;
  for (auto* n = pm::dict_first(d); n; n = pm::dict_next(d, n)) {
    keys.push_back(key_of(n));
  }
  return keys;
}

std::vector<pm::dnode*> walk_nodes(const pm::dict* d) {
  std::vector<pm::dnode*> nodes;
  for (auto* n = pm::dict_first(d); n; n = pm::dict_next(d, n)) {
    nodes.push_back(n);
  }
  return nodes;
}

std::vector<pm::dnode*> walk_nodes_backwards(const pm::dict* d) {
  std::vector<pm::dnode*> nodes;
  for (auto* n = pm::dict_last(d); n; n = pm::dict_prev(d, n)) {
    nodes.push_back(n);
  }
  std::reverse(nodes.begin(), nodes.end());
  return nodes;
}

// Nodes in caller storage, enough for every test.
struct NodeStore {
  explicit NodeStore(std::size_t n) : nodes(n) {
    for (auto& node : nodes) pm::dnode_init(&node, nullptr);
  }
  std::vector<pm::dnode> nodes;
};

// A dictionary of int keys on the stack; its nodes are the test's, so it
// needs no teardown.
struct IntDict {
  IntDict() { pm::dict_init(&d, pm::DICTCOUNT_T_MAX, compare_int); }
  IntDict(const IntDict&) = delete;  // the record refers to itself
  pm::dict d;
};

TEST(Dict, AscendingInsertsGiveValidTreeAndOrderedWalk) {
  IntDict t;
  NodeStore store(7);
  for (int k = 1; k <= 7; ++k) {
    ASSERT_EQ(pm::dict_insert(&t.d, &store.nodes[k - 1], K(k)), 1);
    ASSERT_EQ(pm::dict_verify(&t.d), 1) << "after key " << k;
  }
  EXPECT_EQ(pm::dict_count(&t.d), 7u);
  EXPECT_EQ(key_of(pm::dict_first(&t.d)), 1);
  EXPECT_EQ(key_of(pm::dict_last(&t.d)), 7);
  EXPECT_EQ(walk_keys(&t.d), (std::vector<std::intptr_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(walk_nodes_backwards(&t.d), walk_nodes(&t.d));
  EXPECT_EQ(pm::dict_next(&t.d, pm::dict_last(&t.d)), nullptr);
  EXPECT_EQ(pm::dict_prev(&t.d, pm::dict_first(&t.d)), nullptr);
}

TEST(Dict, DeletingTheRootMovesItsSuccessorNodeThere) {
  IntDict t;
  NodeStore store(3);
  int payload[3] = {10, 20, 30};
  for (int i = 0; i < 3; ++i) {
    pm::dnode_put(&store.nodes[i], &payload[i]);
    ASSERT_EQ(pm::dict_insert(&t.d, &store.nodes[i], K(i + 1)), 1);
  }
  pm::dnode* root = t.d.nilnode.left;
  ASSERT_EQ(root, &store.nodes[1]);
  pm::dnode* gone = pm::dict_delete(&t.d, root);
  EXPECT_EQ(gone, &store.nodes[1]);
  EXPECT_EQ(gone->left, nullptr);
  EXPECT_EQ(gone->right, nullptr);
  EXPECT_EQ(gone->parent, nullptr);
  EXPECT_FALSE(pm::dnode_is_in_a_dict(gone));
  EXPECT_EQ(key_of(gone), 2);
  EXPECT_EQ(pm::dnode_get(gone), &payload[1]);
  EXPECT_EQ(t.d.nilnode.left, &store.nodes[2]);  // the successor object itself
  EXPECT_EQ(pm::dict_lookup(&t.d, K(1)), &store.nodes[0]);
  EXPECT_EQ(pm::dict_lookup(&t.d, K(3)), &store.nodes[2]);
  EXPECT_EQ(pm::dnode_get(&store.nodes[2]), &payload[2]);
  EXPECT_EQ(pm::dict_verify(&t.d), 1);
  EXPECT_EQ(pm::dict_count(&t.d), 2u);
}

TEST(Dict, EmptyAndAbsentGiveNull) {
  IntDict t;
  EXPECT_EQ(pm::dict_first(&t.d), nullptr);
  EXPECT_EQ(pm::dict_last(&t.d), nullptr);
  EXPECT_EQ(pm::dict_lookup(&t.d, K(1)), nullptr);
  EXPECT_EQ(pm::dict_isempty(&t.d), 1);
  EXPECT_EQ(pm::dict_verify(&t.d), 1);
  NodeStore store(1);
  pm::dict_insert(&t.d, &store.nodes[0], K(5));
  EXPECT_EQ(pm::dict_lookup(&t.d, K(4)), nullptr);
  EXPECT_EQ(pm::dict_isempty(&t.d), 0);
}

TEST(Dict, LowerAndUpperBounds) {
  IntDict t;
  NodeStore store(3);
  const int keys[] = {1, 3, 5};
  for (int i = 0; i < 3; ++i) pm::dict_insert(&t.d, &store.nodes[i], K(keys[i]));
  const struct { int probe; int lower; int upper; } cases[] = {
      // 0 stands for "no node".
      {0, 1, 0}, {1, 1, 1}, {2, 3, 1}, {3, 3, 3},
      {4, 5, 3}, {5, 5, 5}, {6, 0, 5},
  };
  for (const auto& c : cases) {
    const pm::dnode* lo = pm::dict_lower_bound(&t.d, K(c.probe));
    const pm::dnode* up = pm::dict_upper_bound(&t.d, K(c.probe));
    EXPECT_EQ(lo ? key_of(lo) : 0, c.lower) << "lower_bound " << c.probe;
    EXPECT_EQ(up ? key_of(up) : 0, c.upper) << "upper_bound " << c.probe;
  }
}

void delete_and_free(pm::dict* d, pm::dnode* node, void* context) {
  ASSERT_EQ(pm::dict_delete_free(d, node), 1);
  ++*static_cast<int*>(context);
}

TEST(Dict, ProcessMayDeleteAndFreeEachNode) {
  pm::dict* d = pm::dict_create(pm::DICTCOUNT_T_MAX, compare_int);
  ASSERT_NE(d, nullptr);
  for (int k = 0; k < 50; ++k) ASSERT_EQ(pm::dict_alloc_insert(d, K((k * 7) % 50), nullptr), 1);
  int calls = 0;
  pm::dict_process(d, &calls, delete_and_free);
  EXPECT_EQ(calls, 50);
  EXPECT_EQ(pm::dict_isempty(d), 1);
  EXPECT_EQ(pm::dict_verify(d), 1);
  EXPECT_EQ(pm::dict_destroy(d), 1);
}

TEST(Dict, FreeNodesEmptiesAndLeavesItReusable) {
  pm::dict* d = pm::dict_create(pm::DICTCOUNT_T_MAX, compare_int);
  ASSERT_NE(d, nullptr);
  for (int k = 0; k < 20; ++k) pm::dict_alloc_insert(d, K(k), nullptr);
  pm::dict_free_nodes(d);
  EXPECT_EQ(pm::dict_count(d), 0u);
  EXPECT_EQ(pm::dict_first(d), nullptr);
  EXPECT_EQ(pm::dict_verify(d), 1);
  ASSERT_EQ(pm::dict_alloc_insert(d, K(3), nullptr), 1);
  EXPECT_EQ(walk_keys(d), (std::vector<std::intptr_t>{3}));
  pm::dict_free(d);
  EXPECT_EQ(pm::dict_destroy(d), 1);
}

// Every refused precondition leaves the dictionaries exactly as they were.
TEST(Dict, BrokenPreconditionsAreRefusedWithoutChange) {
  IntDict a;
  IntDict b;
  NodeStore store(8);
  for (int k = 0; k < 4; ++k) ASSERT_EQ(pm::dict_insert(&a.d, &store.nodes[k], K(k * 10)), 1);
  ASSERT_EQ(pm::dict_insert(&b.d, &store.nodes[4], K(5)), 1);
  const auto before = walk_nodes(&a.d);

  // The same node twice, a node of another dictionary, a duplicate key.
  EXPECT_EQ(pm::dict_insert(&a.d, &store.nodes[1], K(15)), 0);
  EXPECT_EQ(pm::dict_insert(&a.d, &store.nodes[4], K(15)), 0);
  EXPECT_EQ(key_of(&store.nodes[4]), 5);
  EXPECT_EQ(pm::dict_insert(&a.d, &store.nodes[5], K(20)), 0);
  EXPECT_FALSE(pm::dnode_is_in_a_dict(&store.nodes[5]));
  EXPECT_EQ(pm::dict_insert(&a.d, &a.d.nilnode, K(99)), 0);

  // Deleting what this dictionary does not hold.
  EXPECT_EQ(pm::dict_delete(&a.d, &store.nodes[5]), nullptr);  // detached
  EXPECT_EQ(pm::dict_delete(&a.d, &store.nodes[4]), nullptr);  // in b
  EXPECT_EQ(pm::dict_delete(&a.d, &a.d.nilnode), nullptr);
  EXPECT_EQ(pm::dict_delete(&a.d, nullptr), nullptr);
  EXPECT_EQ(pm::dict_delete_free(&a.d, &store.nodes[4]), 0);
  IntDict empty;
  EXPECT_EQ(pm::dict_delete(&empty.d, &store.nodes[0]), nullptr);

  // Hooks of a non-empty dictionary, or one hook alone.
  EXPECT_EQ(pm::dict_set_allocator(&a.d, nullptr, nullptr, &a), 0);
  EXPECT_EQ(a.d.context, nullptr);
  EXPECT_EQ(pm::dict_set_allocator(&empty.d, [](void*) -> pm::dnode* { return nullptr; },
                                   nullptr, nullptr), 0);

  // A linked node is not destroyed.
  EXPECT_EQ(pm::dnode_destroy(&store.nodes[0]), 0);

  EXPECT_EQ(walk_nodes(&a.d), before);
  EXPECT_EQ(pm::dict_count(&a.d), 4u);
  EXPECT_EQ(pm::dict_verify(&a.d), 1);
  EXPECT_EQ(pm::dict_verify(&b.d), 1);
  EXPECT_EQ(walk_nodes(&b.d), std::vector<pm::dnode*>{&store.nodes[4]});
}

TEST(Dict, FullDictionaryRefusesInsertion) {
  pm::dict d;
  pm::dict_init(&d, 2, compare_int);
  NodeStore store(3);
  EXPECT_EQ(pm::dict_insert(&d, &store.nodes[0], K(1)), 1);
  EXPECT_EQ(pm::dict_isfull(&d), 0);
  EXPECT_EQ(pm::dict_insert(&d, &store.nodes[1], K(2)), 1);
  EXPECT_EQ(pm::dict_isfull(&d), 1);
  EXPECT_EQ(pm::dict_insert(&d, &store.nodes[2], K(3)), 0);
  EXPECT_EQ(pm::dict_count(&d), 2u);
  EXPECT_EQ(pm::dict_alloc_insert(&d, K(4), nullptr), 0);
  pm::dict_delete(&d, &store.nodes[0]);
  pm::dict_delete(&d, &store.nodes[1]);
}

TEST(Dict, DestroyRefusesNonEmptyDictionary) {
  pm::dict* d = pm::dict_create(pm::DICTCOUNT_T_MAX, compare_int);
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(pm::dict_alloc_insert(d, K(1), nullptr), 1);
  EXPECT_EQ(pm::dict_destroy(d), 0);
  EXPECT_EQ(pm::dict_count(d), 1u);  // still usable
  pm::dict_free_nodes(d);
  EXPECT_EQ(pm::dict_destroy(d), 1);
  EXPECT_EQ(pm::dict_create(10, nullptr), nullptr);
}

// A pool allocator whose context records the traffic through the hooks.
struct Pool {
  std::vector<pm::dnode> nodes = std::vector<pm::dnode>(64);
  std::size_t next = 0;
  std::size_t limit = 64;
  std::vector<pm::dnode*> freed;
};
pm::dnode* pool_alloc(void* context) {
  auto* pool = static_cast<Pool*>(context);
  if (pool->next >= pool->limit) return nullptr;
  return &pool->nodes[pool->next++];
}
void pool_free(pm::dnode* node, void* context) {
  static_cast<Pool*>(context)->freed.push_back(node);
}

TEST(Dict, AllocatorHooksAndPostOrderRelease) {
  Pool pool;
  pool.limit = 31;
  IntDict t;
  ASSERT_EQ(pm::dict_set_allocator(&t.d, pool_alloc, pool_free, &pool), 1);
  int payload = 7;
  for (int k = 0; k < 31; ++k) ASSERT_EQ(pm::dict_alloc_insert(&t.d, K(k), &payload), 1);
  // The allocator is exhausted: the dictionary stays as it was.
  EXPECT_EQ(pm::dict_alloc_insert(&t.d, K(100), &payload), 0);
  EXPECT_EQ(pm::dict_count(&t.d), 31u);
  // A refused insertion hands its node back to the freer.
  pool.limit = 64;
  EXPECT_EQ(pm::dict_alloc_insert(&t.d, K(5), &payload), 0);
  ASSERT_EQ(pool.freed.size(), 1u);
  pool.freed.clear();
  EXPECT_EQ(pm::dnode_get(pm::dict_lookup(&t.d, K(30))), &payload);

  // Release order: both children of a node are freed before it.
  std::set<pm::dnode*> linked;
  for (int i = 0; i < 31; ++i) linked.insert(&pool.nodes[i]);
  pm::dict_free_nodes(&t.d);
  ASSERT_EQ(pool.freed.size(), 31u);
  EXPECT_EQ(std::set<pm::dnode*>(pool.freed.begin(), pool.freed.end()), linked);
  std::set<pm::dnode*> seen;
  for (pm::dnode* n : pool.freed) {
    for (pm::dnode* child : {n->left, n->right}) {
      if (child != &t.d.nilnode) {
        EXPECT_TRUE(seen.count(child)) << "parent freed first";
      }
    }
    seen.insert(n);
  }
  EXPECT_EQ(pm::dict_count(&t.d), 0u);
  EXPECT_EQ(pm::dict_verify(&t.d), 1);

  // dict_init_like copies the hooks; NULL hooks restore the defaults.
  pm::dict like;
  pm::dict_init_like(&like, &t.d);
  EXPECT_EQ(pm::dict_similar(&like, &t.d), 1);
  ASSERT_EQ(pm::dict_set_allocator(&t.d, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(pm::dict_similar(&like, &t.d), 0);
}

TEST(Dict, VerifyDetectsBrokenTrees) {
  IntDict t;
  NodeStore store(15);
  for (int k = 0; k < 15; ++k) pm::dict_insert(&t.d, &store.nodes[k], K(k));
  ASSERT_EQ(pm::dict_verify(&t.d), 1);
  pm::dnode* root = t.d.nilnode.left;

  root->color = pm::dnode_red;
  EXPECT_EQ(pm::dict_verify(&t.d), 0) << "red root";
  root->color = pm::dnode_black;

  pm::dnode* first = pm::dict_first(&t.d);
  pm::dnode* last = pm::dict_last(&t.d);
  std::swap(first->key, last->key);
  EXPECT_EQ(pm::dict_verify(&t.d), 0) << "keys out of order";
  std::swap(first->key, last->key);

  t.d.nodecount++;
  EXPECT_EQ(pm::dict_verify(&t.d), 0) << "wrong count";
  t.d.nodecount--;

  // Flipping one node's colour breaks either the black height or red-red.
  for (auto* n : walk_nodes(&t.d)) {
    if (n == root) continue;
    n->color = n->color == pm::dnode_red ? pm::dnode_black : pm::dnode_red;
    EXPECT_EQ(pm::dict_verify(&t.d), 0) << "flipped key " << key_of(n);
    n->color = n->color == pm::dnode_red ? pm::dnode_black : pm::dnode_red;
  }
  ASSERT_EQ(pm::dict_verify(&t.d), 1);
}

TEST(Dict, DuplicatesFollowEqualKeysAndLookupGivesTheFirst) {
  IntDict t;
  pm::dict_allow_dupes(&t.d);
  NodeStore store(5);
  const int keys[] = {2, 1, 2, 3, 2};
  for (int i = 0; i < 5; ++i) ASSERT_EQ(pm::dict_insert(&t.d, &store.nodes[i], K(keys[i])), 1);
  EXPECT_EQ(pm::dict_verify(&t.d), 1);
  EXPECT_EQ(walk_nodes(&t.d),
            (std::vector<pm::dnode*>{&store.nodes[1], &store.nodes[0], &store.nodes[2],
                                     &store.nodes[4], &store.nodes[3]}));
  EXPECT_EQ(pm::dict_lookup(&t.d, K(2)), &store.nodes[0]);
  EXPECT_EQ(pm::dict_lower_bound(&t.d, K(2)), &store.nodes[0]);
  EXPECT_EQ(pm::dict_upper_bound(&t.d, K(2)), &store.nodes[4]);
}

// Random insertions, deletions and lookups against std::map: the tree must
// stay valid, hold the same keys in order, and keep every node object with
// its key and data through the deletions of others.
TEST(Dict, RandomOperationsMatchStdMapAndKeepNodeIdentity) {
  std::mt19937 rng(7331u);
  IntDict t;
  std::vector<std::unique_ptr<pm::dnode>> owned;
  std::vector<pm::dnode*> spare;
  std::map<std::intptr_t, pm::dnode*> model;
  for (int step = 0; step < 30000; ++step) {
    const std::intptr_t key = static_cast<std::intptr_t>(rng() % 400);
    const int op = static_cast<int>(rng() % 10);
    if (op < 5) {
      pm::dnode* node;
      if (spare.empty()) {
        owned.push_back(std::make_unique<pm::dnode>());
        node = owned.back().get();
      } else {
        node = spare.back();
        spare.pop_back();
      }
      pm::dnode_init(node, node);  // data: the node's own address
      const int inserted = pm::dict_insert(&t.d, node, K(key));
      ASSERT_EQ(inserted, model.count(key) ? 0 : 1) << "step " << step;
      if (inserted) {
        model[key] = node;
      } else {
        spare.push_back(node);
      }
    } else if (op < 9) {
      auto it = model.lower_bound(key);
      if (it == model.end()) continue;
      pm::dnode* found = pm::dict_lookup(&t.d, K(it->first));
      ASSERT_EQ(found, it->second) << "step " << step;
      ASSERT_EQ(pm::dict_delete(&t.d, found), it->second);
      ASSERT_FALSE(pm::dnode_is_in_a_dict(found));
      ASSERT_EQ(key_of(found), it->first);
      ASSERT_EQ(pm::dnode_get(found), found);
      model.erase(it);
      spare.push_back(found);
    } else {
      auto lo = model.lower_bound(key);
      auto up = model.upper_bound(key);
      ASSERT_EQ(pm::dict_lower_bound(&t.d, K(key)), lo == model.end() ? nullptr : lo->second);
      ASSERT_EQ(pm::dict_upper_bound(&t.d, K(key)),
                up == model.begin() ? nullptr : std::prev(up)->second);
    }
    ASSERT_EQ(pm::dict_verify(&t.d), 1) << "step " << step;
    ASSERT_EQ(pm::dict_count(&t.d), model.size());
    if (step % 211 == 0) {
      std::vector<pm::dnode*> expected;
      for (const auto& [k, node] : model) {
        expected.push_back(node);
        ASSERT_EQ(key_of(node), k);
        ASSERT_EQ(pm::dnode_get(node), node);
      }
      ASSERT_EQ(walk_nodes(&t.d), expected);
      ASSERT_EQ(walk_nodes_backwards(&t.d), expected);
    }
  }
}

// The same with equal keys allowed, against std::multimap (which also places
// a new element after its equals).
TEST(Dict, RandomOperationsWithDuplicatesMatchStdMultimap) {
  std::mt19937 rng(4242u);
  IntDict t;
  pm::dict_allow_dupes(&t.d);
  std::vector<std::unique_ptr<pm::dnode>> owned;
  std::multimap<std::intptr_t, pm::dnode*> model;
  for (int step = 0; step < 10000; ++step) {
    const std::intptr_t key = static_cast<std::intptr_t>(rng() % 40);
    if (rng() % 2 == 0) {
      owned.push_back(std::make_unique<pm::dnode>());
      pm::dnode_init(owned.back().get(), nullptr);
      ASSERT_EQ(pm::dict_insert(&t.d, owned.back().get(), K(key)), 1);
      model.emplace(key, owned.back().get());
    } else {
      // Delete a random one of the equal nodes, not always the first.
      auto [first, last] = model.equal_range(key);
      const auto n = std::distance(first, last);
      if (n == 0) {
        ASSERT_EQ(pm::dict_lookup(&t.d, K(key)), nullptr);
        continue;
      }
      ASSERT_EQ(pm::dict_lookup(&t.d, K(key)), first->second);
      auto victim = std::next(first, static_cast<long>(rng() % n));
      ASSERT_EQ(pm::dict_delete(&t.d, victim->second), victim->second);
      model.erase(victim);
    }
    ASSERT_EQ(pm::dict_verify(&t.d), 1) << "step " << step;
    if (step % 101 == 0) {
      std::vector<pm::dnode*> expected;
      for (const auto& entry : model) expected.push_back(entry.second);
      ASSERT_EQ(walk_nodes(&t.d), expected);
    }
  }
}

TEST(Dict, BulkLoadBuildsValidTreesOfEverySize) {
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 33, 100, 255, 1000}) {
    IntDict t;
    NodeStore store(static_cast<std::size_t>(n));
    pm::dict_load_t load;
    ASSERT_EQ(pm::dict_load_begin(&load, &t.d), 1);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(pm::dict_load_next(&load, &store.nodes[i], K(2 * i)), 1);
    }
    pm::dict_load_end(&load);
    EXPECT_EQ(pm::dict_verify(&t.d), 1) << "size " << n;
    EXPECT_EQ(pm::dict_count(&t.d), static_cast<pm::dictcount_t>(n));
    std::vector<pm::dnode*> expected;
    for (auto& node : store.nodes) expected.push_back(&node);
    EXPECT_EQ(walk_nodes(&t.d), expected) << "size " << n;
    // A loaded tree takes further changes.
    NodeStore extra(1);
    ASSERT_EQ(pm::dict_insert(&t.d, &extra.nodes[0], K(-1)), 1);
    EXPECT_EQ(pm::dict_verify(&t.d), 1);
    pm::dict_delete(&t.d, &extra.nodes[0]);
  }
}

TEST(Dict, BulkLoadRefusesDisorderAndNonEmptyTarget) {
  IntDict t;
  NodeStore store(5);
  pm::dict_load_t load;
  ASSERT_EQ(pm::dict_load_begin(&load, &t.d), 1);
  ASSERT_EQ(pm::dict_load_next(&load, &store.nodes[0], K(1)), 1);
  ASSERT_EQ(pm::dict_load_next(&load, &store.nodes[1], K(3)), 1);
  EXPECT_EQ(pm::dict_load_next(&load, &store.nodes[2], K(2)), 0);  // descending
  EXPECT_EQ(pm::dict_load_next(&load, &store.nodes[2], K(3)), 0);  // equal, unique
  EXPECT_EQ(pm::dict_load_next(&load, &store.nodes[1], K(4)), 0);  // fed twice
  EXPECT_EQ(pm::dict_load_next(&load, &store.nodes[0], K(5)), 0);  // fed twice
  EXPECT_EQ(pm::dict_load_next(&load, &store.nodes[2], K(4)), 1);
  pm::dict_load_end(&load);
  EXPECT_EQ(walk_keys(&t.d), (std::vector<std::intptr_t>{1, 3, 4}));
  EXPECT_EQ(pm::dict_verify(&t.d), 1);
  EXPECT_EQ(pm::dict_load_begin(&load, &t.d), 0);
}

TEST(Dict, MergeMovesEveryNodeInOrder) {
  std::mt19937 rng(99u);
  for (int round = 0; round < 20; ++round) {
    IntDict dest;
    IntDict source;
    std::vector<std::unique_ptr<pm::dnode>> owned;
    std::map<std::intptr_t, pm::dnode*> expected;
    for (int i = 0; i < static_cast<int>(rng() % 60); ++i) {
      const std::intptr_t key = static_cast<std::intptr_t>(rng() % 1000);
      if (expected.count(key)) continue;
      owned.push_back(std::make_unique<pm::dnode>());
      pm::dnode_init(owned.back().get(), nullptr);
      IntDict& target = rng() % 2 ? dest : source;
      ASSERT_EQ(pm::dict_insert(&target.d, owned.back().get(), K(key)), 1);
      expected[key] = owned.back().get();
    }
    ASSERT_EQ(pm::dict_merge(&dest.d, &source.d), 1);
    EXPECT_EQ(pm::dict_verify(&dest.d), 1);
    EXPECT_EQ(pm::dict_isempty(&source.d), 1);
    EXPECT_EQ(pm::dict_verify(&source.d), 1);
    std::vector<pm::dnode*> nodes;
    for (const auto& entry : expected) nodes.push_back(entry.second);
    EXPECT_EQ(walk_nodes(&dest.d), nodes) << "round " << round;
  }
}

TEST(Dict, MergeRefusesSharedKeysAndDissimilarDictionaries) {
  IntDict a;
  IntDict b;
  NodeStore store(4);
  pm::dict_insert(&a.d, &store.nodes[0], K(1));
  pm::dict_insert(&a.d, &store.nodes[1], K(5));
  pm::dict_insert(&b.d, &store.nodes[2], K(3));
  pm::dict_insert(&b.d, &store.nodes[3], K(5));
  EXPECT_EQ(pm::dict_merge(&a.d, &b.d), 0);
  EXPECT_EQ(walk_nodes(&a.d), (std::vector<pm::dnode*>{&store.nodes[0], &store.nodes[1]}));
  EXPECT_EQ(walk_nodes(&b.d), (std::vector<pm::dnode*>{&store.nodes[2], &store.nodes[3]}));
  EXPECT_EQ(pm::dict_verify(&a.d), 1);
  EXPECT_EQ(pm::dict_verify(&b.d), 1);

  pm::dict_allow_dupes(&b.d);
  EXPECT_EQ(pm::dict_merge(&a.d, &b.d), 0);  // no longer similar
  pm::dict_allow_dupes(&a.d);
  ASSERT_EQ(pm::dict_merge(&a.d, &b.d), 1);  // equal keys: destination first
  EXPECT_EQ(walk_nodes(&a.d), (std::vector<pm::dnode*>{&store.nodes[0], &store.nodes[2],
                                                       &store.nodes[1], &store.nodes[3]}));
  EXPECT_EQ(pm::dict_verify(&a.d), 1);
}

TEST(Dict, ContainsIsByIdentity) {
  IntDict t;
  NodeStore store(2);
  pm::dict_insert(&t.d, &store.nodes[0], K(1));
  EXPECT_EQ(pm::dict_contains(&t.d, &store.nodes[0]), 1);
  store.nodes[1].key = K(1);  // same key, other node
  EXPECT_EQ(pm::dict_contains(&t.d, &store.nodes[1]), 0);
}

TEST(Dnode, CreateInitDestroy) {
  int payload = 3;
  pm::dnode* n = pm::dnode_create(&payload);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(pm::dnode_get(n), &payload);
  EXPECT_FALSE(pm::dnode_is_in_a_dict(n));
  pm::dnode_put(n, nullptr);
  EXPECT_EQ(pm::dnode_get(n), nullptr);
  EXPECT_EQ(pm::dnode_destroy(n), 1);
}

}  // namespace
