// Linked list with node pools: the main paths, refused preconditions that
// must leave the list intact, and randomized sequences checked against a
// std::vector of node pointers (so node identity is checked, not just data).
#include "core/containers/list.h"

#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

using pm::list;
using pm::lnode;

int compare_int(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  return (x > y) - (x < y);
}

int value(const lnode* node) { return *static_cast<const int*>(node->data); }

std::vector<lnode*> nodes_of(list* l) {
  std::vector<lnode*> nodes;
  for (lnode* n = pm::list_first(l); n; n = pm::list_next(l, n)) nodes.push_back(n);
  return nodes;
}

std::vector<int> values_of(list* l) {
  std::vector<int> values;
  for (lnode* n : nodes_of(l)) values.push_back(value(n));
  return values;
}

// A list on the stack plus nodes on the heap that it frees at the end.
struct Fixture {
  explicit Fixture(std::vector<int> initial, std::uint64_t maximum = pm::kListCountMax)
      : data(std::move(initial)) {
    data.reserve(64);
    pm::list_init(&l, maximum);
    for (int& d : data) pm::list_append(&l, pm::lnode_create(&d));
  }
  ~Fixture() { pm::list_destroy_nodes(&l); }
  std::vector<int> data;
  list l;
};

TEST(List, AppendDeleteAndWalk) {
  Fixture f({1, 2, 3});
  std::vector<lnode*> nodes = nodes_of(&f.l);
  ASSERT_EQ(nodes.size(), 3u);
  lnode* b = pm::list_delete(&f.l, nodes[1]);
  EXPECT_EQ(b, nodes[1]);
  EXPECT_EQ(pm::lnode_is_in_a_list(b), 0);
  EXPECT_EQ(values_of(&f.l), (std::vector<int>{1, 3}));
  EXPECT_EQ(pm::list_count(&f.l), 2u);
  EXPECT_EQ(pm::list_prev(&f.l, nodes[2]), nodes[0]);
  EXPECT_EQ(pm::list_prev(&f.l, nodes[0]), nullptr);
  EXPECT_EQ(pm::list_contains(&f.l, b), 0);
  EXPECT_EQ(pm::list_find(&f.l, &f.data[2], compare_int), nodes[2]);
  EXPECT_EQ(pm::list_find(&f.l, &f.data[1], compare_int), nullptr);
  EXPECT_EQ(pm::lnode_destroy(b), 1);
  EXPECT_EQ(pm::list_verify(&f.l), 1);
}

TEST(List, EmptyListQueries) {
  list* l = pm::list_create(pm::kListCountMax);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(pm::list_first(l), nullptr);
  EXPECT_EQ(pm::list_last(l), nullptr);
  EXPECT_EQ(pm::list_del_first(l), nullptr);
  EXPECT_EQ(pm::list_del_last(l), nullptr);
  EXPECT_EQ(pm::list_is_sorted(l, compare_int), 1);
  EXPECT_EQ(pm::list_isempty(l), 1);
  EXPECT_EQ(pm::list_isfull(l), 0);
  EXPECT_EQ(pm::list_verify(l), 1);
  EXPECT_EQ(pm::list_destroy(l), 1);
  EXPECT_EQ(pm::list_create(0), nullptr);
}

TEST(List, InsertionsAroundReferenceNodes) {
  Fixture f({10, 20, 30, 40, 50}, 8);
  std::vector<lnode*> n = nodes_of(&f.l);
  EXPECT_EQ(pm::list_ins_after(&f.l, pm::lnode_create(&f.data[0]), n[4]), 1);    // end
  EXPECT_EQ(pm::list_ins_before(&f.l, pm::lnode_create(&f.data[1]), n[0]), 1);   // front
  EXPECT_EQ(pm::list_ins_after(&f.l, pm::lnode_create(&f.data[2]), n[1]), 1);    // middle
  EXPECT_EQ(values_of(&f.l), (std::vector<int>{20, 10, 20, 30, 30, 40, 50, 10}));
  EXPECT_EQ(pm::list_isfull(&f.l), 1);
  EXPECT_EQ(pm::lnode_destroy(pm::list_del_last(&f.l)), 1);
  EXPECT_EQ(pm::list_prepend(&f.l, pm::lnode_create(&f.data[4])), 1);
  EXPECT_EQ(values_of(&f.l).front(), 50);
}

TEST(List, ProcessMayDeleteAndFreeEachNode) {
  Fixture f({1, 2, 3, 4});
  int sum = 0;
  struct Context {
    int* sum;
  } context{&sum};
  EXPECT_EQ(pm::list_process(&f.l, &context,
                             [](list* owner, lnode* node, void* c) {
                               *static_cast<Context*>(c)->sum += value(node);
                               pm::lnode_destroy(pm::list_delete(owner, node));
                             }),
            1);
  EXPECT_EQ(sum, 10);
  EXPECT_EQ(pm::list_count(&f.l), 0u);
  EXPECT_EQ(pm::list_verify(&f.l), 1);
}

TEST(List, DestroyNodesLeavesDataAndAReusableList) {
  Fixture f({7, 8, 9});
  pm::list_destroy_nodes(&f.l);
  EXPECT_EQ(f.data, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(pm::list_count(&f.l), 0u);
  EXPECT_EQ(pm::list_verify(&f.l), 1);
  EXPECT_EQ(pm::list_append(&f.l, pm::lnode_create(&f.data[1])), 1);
  EXPECT_EQ(values_of(&f.l), (std::vector<int>{8}));
}

TEST(List, MergePutsTheSourceFirstOnEqualKeys) {
  Fixture destination({1, 2});
  Fixture source({1, 3});
  lnode* source_one = pm::list_first(&source.l);
  EXPECT_EQ(pm::list_merge(&destination.l, &source.l, compare_int), 1);
  EXPECT_EQ(values_of(&destination.l), (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(pm::list_first(&destination.l), source_one);
  EXPECT_EQ(pm::list_count(&source.l), 0u);
  EXPECT_EQ(pm::list_verify(&source.l), 1);
  EXPECT_EQ(pm::list_merge(&destination.l, &destination.l, compare_int), 1);  // no-op
  EXPECT_EQ(pm::list_count(&destination.l), 4u);
}

TEST(List, SortPutsEqualKeysOfTheSecondHalfFirst) {
  Fixture f({5, 5});
  std::vector<lnode*> before = nodes_of(&f.l);
  EXPECT_EQ(pm::list_sort(&f.l, compare_int), 1);
  EXPECT_EQ(nodes_of(&f.l), (std::vector<lnode*>{before[1], before[0]}));
}

TEST(List, ExtractAndTransferMoveRunsInOrder) {
  Fixture source({1, 2, 3, 4, 5, 6});
  Fixture destination({0});
  std::vector<lnode*> n = nodes_of(&source.l);
  EXPECT_EQ(pm::list_extract(&destination.l, &source.l, n[1], n[3]), 1);
  EXPECT_EQ(values_of(&destination.l), (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(values_of(&source.l), (std::vector<int>{1, 5, 6}));
  EXPECT_EQ(pm::list_extract(&destination.l, &source.l, nullptr, n[5]), 1);  // nothing
  EXPECT_EQ(pm::list_transfer(&destination.l, &source.l, n[4]), 1);
  EXPECT_EQ(values_of(&destination.l), (std::vector<int>{0, 2, 3, 4, 5, 6}));
  EXPECT_EQ(values_of(&source.l), (std::vector<int>{1}));
  EXPECT_EQ(pm::list_count(&destination.l), 6u);
  EXPECT_EQ(pm::list_verify(&destination.l), 1);
  EXPECT_EQ(pm::list_verify(&source.l), 1);
}

// Each case breaks one precondition; the operation must refuse and leave
// both lists exactly as they were. Telling a node of another list from one of
// this list takes a walk, which only debug builds pay for.
TEST(List, BrokenPreconditionsAreRefusedWithoutChange) {
#ifdef NDEBUG
  constexpr bool kFullMembershipChecks = false;
#else
  constexpr bool kFullMembershipChecks = true;
#endif
  const char* const needs_membership_walk[] = {"reference from another list",
                                               "delete node of another list",
                                               "next of a foreign node",
                                               "extract a run of another list"};
  struct Case {
    const char* name;
    std::function<bool(list* a, list* b, std::vector<lnode*>& na, std::vector<lnode*>& nb)> refused;
  };
  const std::vector<Case> cases = {
      {"insert attached node", [](list* a, list*, auto& na, auto&) {
         return pm::list_append(a, na[0]) == 0; }},
      {"insert node of another list", [](list* a, list*, auto& na, auto& nb) {
         return pm::list_ins_after(a, nb[0], na[0]) == 0; }},
      {"reference from another list", [](list* a, list*, auto&, auto& nb) {
         lnode fresh;
         pm::lnode_init(&fresh, nullptr);
         return pm::list_ins_before(a, &fresh, nb[1]) == 0 && !pm::lnode_is_in_a_list(&fresh); }},
      {"insert NULL node", [](list* a, list*, auto& na, auto&) {
         return pm::list_ins_after(a, nullptr, na[0]) == 0; }},
      {"insert into full list", [](list*, list* b, auto&, auto&) {
         lnode fresh;
         pm::lnode_init(&fresh, nullptr);
         return pm::list_append(b, &fresh) == 0; }},
      {"delete node of another list", [](list* a, list*, auto&, auto& nb) {
         return pm::list_delete(a, nb[0]) == nullptr; }},
      {"delete the sentinel", [](list* a, list*, auto&, auto&) {
         return pm::list_delete(a, &a->sentinel) == nullptr; }},
      {"next of a foreign node", [](list* a, list*, auto&, auto& nb) {
         return pm::list_next(a, nb[0]) == nullptr && pm::list_prev(a, nb[1]) == nullptr; }},
      {"destroy non-empty list", [](list* a, list*, auto&, auto&) {
         return pm::list_destroy(a) == 0; }},
      {"destroy attached node", [](list*, list*, auto& na, auto&) {
         return pm::lnode_destroy(na[1]) == 0; }},
      {"extract with last before first", [](list* a, list* b, auto& na, auto&) {
         return pm::list_extract(b, a, na[2], na[0]) == 0; }},
      {"extract a run of another list", [](list* a, list*, auto&, auto& nb) {
         return pm::list_extract(a, a, nb[0], nb[1]) == 0; }},
      {"extract into a full list", [](list* a, list* b, auto& na, auto&) {
         return pm::list_extract(b, a, na[0], na[0]) == 0; }},
      {"transfer into a full list", [](list* a, list* b, auto& na, auto&) {
         return pm::list_transfer(b, a, na[1]) == 0; }},
      {"merge an unsorted list", [](list* a, list*, auto&, auto&) {
         list other;
         pm::list_init(&other, 10);
         return pm::list_merge(&other, a, compare_int) == 0; }},
      {"merge beyond capacity", [](list* a, list* b, auto&, auto&) {
         return pm::list_merge(b, a, compare_int) == 0; }},
      {"process without function", [](list* a, list*, auto&, auto&) {
         return pm::list_process(a, nullptr, nullptr) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool walk = false;
    for (const char* n : needs_membership_walk) walk = walk || std::string(n) == c.name;
    if (walk && !kFullMembershipChecks) continue;
    Fixture a({3, 1, 2});        // unsorted, unlimited
    Fixture b({4, 5}, 2);        // full
    std::vector<lnode*> na = nodes_of(&a.l), nb = nodes_of(&b.l);
    EXPECT_TRUE(c.refused(&a.l, &b.l, na, nb));
    EXPECT_EQ(nodes_of(&a.l), na);
    EXPECT_EQ(nodes_of(&b.l), nb);
    EXPECT_EQ(pm::list_verify(&a.l), 1);
    EXPECT_EQ(pm::list_verify(&b.l), 1);
  }
  list scratch;
  EXPECT_EQ(pm::list_init(&scratch, 0), nullptr);
}

// Only debug builds walk the list to notice a callback that broke the
// contract; in release builds such a callback is undefined behaviour.
TEST(List, ProcessStopsWhenTheNextNodeWasRemoved) {
#ifdef NDEBUG
  GTEST_SKIP() << "membership walks are debug-only";
#endif
  Fixture f({1, 2, 3});
  int visits = 0;
  EXPECT_EQ(pm::list_process(&f.l, &visits,
                             [](list* owner, lnode* node, void* c) {
                               ++*static_cast<int*>(c);
                               // Breaks the contract: removes the successor.
                               lnode* next = pm::list_next(owner, node);
                               if (next) pm::lnode_destroy(pm::list_delete(owner, next));
                             }),
            0);
  EXPECT_EQ(visits, 1);
  EXPECT_EQ(values_of(&f.l), (std::vector<int>{1, 3}));
}

TEST(List, VerifyDetectsDamage) {
  Fixture f({1, 2, 3});
  ++f.l.count;
  EXPECT_EQ(pm::list_verify(&f.l), 0);
  --f.l.count;
  lnode* middle = nodes_of(&f.l)[1];
  lnode* saved = middle->prev;
  middle->prev = middle;
  EXPECT_EQ(pm::list_verify(&f.l), 0);
  middle->prev = saved;
  f.l.maximum = 2;
  EXPECT_EQ(pm::list_verify(&f.l), 0);
  f.l.maximum = pm::kListCountMax;
  EXPECT_EQ(pm::list_verify(&f.l), 1);
}

TEST(LnodePool, LendsUntilExhaustedAndTakesNodesBack) {
  pm::lnode_pool* pool = pm::lnode_pool_create(2);
  ASSERT_NE(pool, nullptr);
  int x = 1, y = 2, z = 3;
  lnode* first = pm::lnode_borrow(pool, &x);
  lnode* second = pm::lnode_borrow(pool, &y);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(pm::lnode_get(second), &y);
  EXPECT_EQ(pm::lnode_is_in_a_list(first), 0);
  EXPECT_EQ(pm::lnode_pool_isempty(pool), 1);
  EXPECT_EQ(pm::lnode_borrow(pool, &z), nullptr);
  EXPECT_EQ(pm::lnode_pool_isfrom(pool, first), 1);
  lnode outsider;
  pm::lnode_init(&outsider, nullptr);
  EXPECT_EQ(pm::lnode_pool_isfrom(pool, &outsider), 0);
  EXPECT_EQ(pm::lnode_return(pool, &outsider), 0);

  EXPECT_EQ(pm::lnode_return(pool, first), 1);
  EXPECT_EQ(pm::lnode_return(pool, first), 0);  // already free
  EXPECT_EQ(pm::lnode_pool_isempty(pool), 0);
  lnode* again = pm::lnode_borrow(pool, &z);
  EXPECT_EQ(again, first);
  EXPECT_EQ(pm::lnode_get(again), &z);

  // Nodes in a list are not detached; list_return_nodes gives them all back.
  list l;
  pm::list_init(&l, pm::kListCountMax);
  pm::list_append(&l, again);
  pm::list_append(&l, second);
  EXPECT_EQ(pm::lnode_return(pool, second), 0);
  pm::list_append(&l, &outsider);
  EXPECT_EQ(pm::list_return_nodes(&l, pool), 0);  // refused: a foreign node
  EXPECT_EQ(pm::list_count(&l), 3u);
  pm::list_delete(&l, &outsider);
  EXPECT_EQ(pm::list_return_nodes(&l, pool), 1);
  EXPECT_EQ(pm::list_count(&l), 0u);
  EXPECT_NE(pm::lnode_borrow(pool, &x), nullptr);
  EXPECT_NE(pm::lnode_borrow(pool, &y), nullptr);
  EXPECT_EQ(pm::lnode_borrow(pool, &z), nullptr);
  pm::lnode_pool_destroy(pool);
  EXPECT_EQ(pm::lnode_pool_create(0), nullptr);
}

TEST(LnodePool, CallerStorage) {
  lnode storage[3];
  pm::lnode_pool pool;
  ASSERT_EQ(pm::lnode_pool_init(&pool, storage, 3), 1);
  std::vector<lnode*> lent;
  while (lnode* n = pm::lnode_borrow(&pool, nullptr)) lent.push_back(n);
  ASSERT_EQ(lent.size(), 3u);
  for (lnode* n : lent) EXPECT_EQ(pm::lnode_pool_isfrom(&pool, n), 1);
  EXPECT_EQ(pm::lnode_pool_isfrom(&pool, storage + 3), 0);
  EXPECT_EQ(pm::lnode_pool_init(&pool, storage, 0), 0);
}

// Random operations on two lists against two vectors of node pointers.
TEST(List, RandomOperationsMatchAVectorModel) {
  std::mt19937 rng(7031);
  std::vector<int> keys(400);
  for (int& k : keys) k = static_cast<int>(rng() % 50);  // many equal keys
  std::vector<lnode> storage(keys.size());
  std::vector<lnode*> spare;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    pm::lnode_init(&storage[i], &keys[i]);
    spare.push_back(&storage[i]);
  }
  list lists[2];
  pm::list_init(&lists[0], pm::kListCountMax);
  pm::list_init(&lists[1], 120);
  std::vector<lnode*> model[2];
  auto key_less = [](const lnode* a, const lnode* b) { return value(a) < value(b); };
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };

  for (int step = 0; step < 5000; ++step) {
    const int w = static_cast<int>(rng() % 2);
    list* l = &lists[w];
    list* other = &lists[1 - w];
    std::vector<lnode*>& m = model[w];
    std::vector<lnode*>& mo = model[1 - w];
    const int action = static_cast<int>(rng() % 9);
    const bool full = m.size() == l->maximum;
    if (action <= 2 && !spare.empty()) {  // insertion
      lnode* n = spare.back();
      int ok;
      std::size_t at = m.empty() ? 0 : pick(m.size());
      if (action == 0) {
        ok = pm::list_append(l, n);
        at = m.size();
      } else if (action == 1 && !m.empty()) {
        ok = pm::list_ins_after(l, n, m[at]);
        ++at;
      } else {
        ok = m.empty() ? pm::list_prepend(l, n) : pm::list_ins_before(l, n, m[at]);
      }
      ASSERT_EQ(ok, full ? 0 : 1);
      if (ok) {
        spare.pop_back();
        m.insert(m.begin() + static_cast<std::ptrdiff_t>(at), n);
      }
    } else if (action == 3 && !m.empty()) {  // deletion
      const std::size_t at = pick(m.size());
      ASSERT_EQ(pm::list_delete(l, m[at]), m[at]);
      ASSERT_EQ(pm::lnode_is_in_a_list(m[at]), 0);
      spare.push_back(m[at]);
      m.erase(m.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (action == 4 && !m.empty()) {  // a run to the other list
      std::size_t i = pick(m.size()), j = pick(m.size());
      if (i > j) std::swap(i, j);
      const bool fits = w == 1 || mo.size() + (j - i + 1) <= other->maximum;
      ASSERT_EQ(pm::list_extract(other, l, m[i], m[j]), fits ? 1 : 0);
      if (fits) {
        mo.insert(mo.end(), m.begin() + static_cast<std::ptrdiff_t>(i),
                  m.begin() + static_cast<std::ptrdiff_t>(j + 1));
        m.erase(m.begin() + static_cast<std::ptrdiff_t>(i),
                m.begin() + static_cast<std::ptrdiff_t>(j + 1));
      }
    } else if (action == 5 && !m.empty()) {  // a tail to the other list
      const std::size_t i = pick(m.size());
      const bool fits = w == 1 || mo.size() + (m.size() - i) <= other->maximum;
      ASSERT_EQ(pm::list_transfer(other, l, m[i]), fits ? 1 : 0);
      if (fits) {
        mo.insert(mo.end(), m.begin() + static_cast<std::ptrdiff_t>(i), m.end());
        m.erase(m.begin() + static_cast<std::ptrdiff_t>(i), m.end());
      }
    } else if (action == 6) {  // sort: keys ordered, same nodes
      ASSERT_EQ(pm::list_sort(l, compare_int), 1);
      std::vector<lnode*> got = nodes_of(l);
      ASSERT_TRUE(std::is_sorted(got.begin(), got.end(), key_less));
      std::vector<lnode*> a = got, b = m;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      ASSERT_EQ(a, b);
      m = got;
    } else if (action == 7) {  // merge the other list into this one
      pm::list_sort(l, compare_int);
      pm::list_sort(other, compare_int);
      m = nodes_of(l);
      mo = nodes_of(other);
      const bool fits = w == 0 || m.size() + mo.size() <= l->maximum;
      ASSERT_EQ(pm::list_merge(l, other, compare_int), fits ? 1 : 0);
      if (fits) {
        // std::merge takes from its first range on equal keys: the source.
        std::vector<lnode*> merged;
        std::merge(mo.begin(), mo.end(), m.begin(), m.end(), std::back_inserter(merged),
                   key_less);
        m = merged;
        mo.clear();
      }
    } else if (action == 8 && !m.empty()) {  // removal from either end
      lnode* n = rng() % 2 ? pm::list_del_first(l) : pm::list_del_last(l);
      ASSERT_TRUE(n == m.front() || n == m.back());
      spare.push_back(n);
      m.erase(std::find(m.begin(), m.end(), n));
    }
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(pm::list_verify(&lists[i]), 1) << "step " << step;
      ASSERT_EQ(pm::list_count(&lists[i]), model[i].size());
      ASSERT_EQ(nodes_of(&lists[i]), model[i]) << "step " << step;
    }
  }
  EXPECT_EQ(spare.size() + model[0].size() + model[1].size(), keys.size());
}

}  // namespace
