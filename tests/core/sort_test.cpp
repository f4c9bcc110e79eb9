// Key sorts over parallel arrays: every member against std::sort on the same
// inputs (random with ties, empty, one entry, sorted, reverse, all equal,
// large degenerate shapes), the tie order of the quicksorts against the
// textbook partition loops, heap sorts, swaps and comparisons.
#include <gtest/gtest.h>

#include "test_scale.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/sort/sort.h"

namespace {

// An entry of a sort: its key and the position it came from. Members move a
// companion array holding the position, so the result shows which entry
// went where.
struct Entry {
  long long key;
  int id;
  bool operator==(const Entry&) const = default;
};
using Entries = std::vector<Entry>;
using Keys = std::vector<int>;

// --- Inputs ----------------------------------------------------------------

struct Shape {
  const char* name;
  std::function<Keys(int n, std::mt19937& rng)> make;
};

Keys random_keys(int n, int range, std::mt19937& rng) {
  std::uniform_int_distribution<int> d(0, range - 1);
  Keys k(n);
  for (int& v : k) v = d(rng);
  return k;
}

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> all = {
      {"random_many_ties", [](int n, std::mt19937& r) { return random_keys(n, 10, r); }},
      {"random_few_ties", [](int n, std::mt19937& r) { return random_keys(n, std::max(1, n / 2), r); }},
      {"random_wide", [](int n, std::mt19937& r) { return random_keys(n, 1 << 30, r); }},
      {"negative", [](int n, std::mt19937& r) {
         Keys k = random_keys(n, 200, r);
         for (int& v : k) v -= 100;
         return k;
       }},
      {"sorted_with_ties", [](int n, std::mt19937&) {
         Keys k(n);
         for (int i = 0; i < n; ++i) k[i] = i / 3;
         return k;
       }},
      {"reverse", [](int n, std::mt19937&) {
         Keys k(n);
         for (int i = 0; i < n; ++i) k[i] = n - i;
         return k;
       }},
      {"all_equal", [](int n, std::mt19937&) { return Keys(n, 7); }},
      {"organ_pipe", [](int n, std::mt19937&) {
         Keys k(n);
         for (int i = 0; i < n; ++i) k[i] = std::min(i, n - i);
         return k;
       }},
      {"two_values", [](int n, std::mt19937& r) { return random_keys(n, 2, r); }},
  };
  return all;
}

// --- Members under one signature ---------------------------------------------

struct Member {
  const char* name;
  std::function<Entries(const Keys&)> run;
};

std::vector<int> ids(int n) {
  std::vector<int> v(n);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

template <typename Key>
std::vector<Key> as(const Keys& k) {
  return std::vector<Key>(k.begin(), k.end());
}

template <typename KeyVec, typename IdVec>
Entries collect(const KeyVec& keys, const IdVec& id) {
  Entries out(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i)
    out[i] = {static_cast<long long>(keys[i]), static_cast<int>(id[i])};
  return out;
}

int last_of(const Keys& k) { return static_cast<int>(k.size()) - 1; }
int count_of(const Keys& k) { return static_cast<int>(k.size()); }

const std::vector<Member>& members() {
  static const std::vector<Member> all = {
      {"qsort_ID", [](const Keys& k) {
         auto key = as<double>(k); auto id = ids(count_of(k));
         pm::XSP_qsort_ID(id.data(), key.data(), 0, last_of(k));
         return collect(key, id);
       }},
      {"qsort_DI", [](const Keys& k) {
         auto key = k; auto id = as<double>(ids(count_of(k)));
         pm::XSP_qsort_DI(id.data(), key.data(), 0, last_of(k));
         return collect(key, id);
       }},
      {"qsort_II", [](const Keys& k) {
         auto key = k; auto id = ids(count_of(k));
         pm::XSP_qsort_II(id.data(), key.data(), 0, last_of(k));
         return collect(key, id);
       }},
      {"qsort_DD", [](const Keys& k) {
         auto key = as<double>(k); auto id = as<double>(ids(count_of(k)));
         pm::XSP_qsort_DD(id.data(), key.data(), 0, last_of(k));
         return collect(key, id);
       }},
      // Multi-key members: a key split into digits (base 2048) sorts
      // lexicographically exactly as the key itself.
      {"qsort_DII", [](const Keys& k) {
         const int n = count_of(k);
         std::vector<int> k1(n), k2(n);
         for (int i = 0; i < n; ++i) { k1[i] = k[i] >> 11; k2[i] = k[i] & 2047; }
         auto id = as<double>(ids(n));
         pm::XSP_qsort_DII(id.data(), k1.data(), k2.data(), 0, n - 1);
         std::vector<long long> key(n);
         for (int i = 0; i < n; ++i) key[i] = (static_cast<long long>(k1[i]) << 11) + k2[i];
         return collect(key, id);
       }},
      {"qsort_DIII", [](const Keys& k) {
         const int n = count_of(k);
         std::vector<int> k1(n), k2(n), k3(n);
         for (int i = 0; i < n; ++i) { k1[i] = k[i] >> 22; k2[i] = (k[i] >> 11) & 2047; k3[i] = k[i] & 2047; }
         auto id = as<double>(ids(n));
         pm::XSP_qsort_DIII(id.data(), k1.data(), k2.data(), k3.data(), 0, n - 1);
         std::vector<long long> key(n);
         for (int i = 0; i < n; ++i)
           key[i] = (static_cast<long long>(k1[i]) << 22) + (k2[i] << 11) + k3[i];
         return collect(key, id);
       }},
      {"nqsort_I", [](const Keys& k) {
         auto key = k;
         pm::XSP_nqsort_I(key.data(), count_of(k));
         // No companion: report ids that pair each key with an input entry
         // of the same value, so only the keys are checked.
         Keys pool = k;
         std::vector<int> id(key.size());
         std::vector<int> order = ids(count_of(k));
         std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return pool[a] < pool[b]; });
         for (std::size_t i = 0; i < key.size(); ++i) id[i] = order[i];
         return collect(key, id);
       }},
      {"nqsort_II", [](const Keys& k) {
         auto key = k; auto id = ids(count_of(k));
         pm::XSP_nqsort_II(id.data(), key.data(), count_of(k));
         return collect(key, id);
       }},
      {"nqsort_DD", [](const Keys& k) {
         auto key = as<double>(k); auto id = as<double>(ids(count_of(k)));
         pm::XSP_nqsort_DD(id.data(), key.data(), count_of(k));
         return collect(key, id);
       }},
      {"nqsort_ID", [](const Keys& k) {
         auto key = as<double>(k); auto id = ids(count_of(k));
         pm::XSP_nqsort_ID(id.data(), key.data(), count_of(k));
         return collect(key, id);
       }},
      {"nqsort_DI", [](const Keys& k) {
         auto key = k; auto id = as<double>(ids(count_of(k)));
         pm::XSP_nqsort_DI(id.data(), key.data(), count_of(k));
         return collect(key, id);
       }},
      {"nqsort_DII", [](const Keys& k) {
         const int n = count_of(k);
         auto key = k; auto id = as<double>(ids(n));
         std::vector<int> third(n);
         for (int i = 0; i < n; ++i) third[i] = 3 * i + 1;
         pm::XSP_nqsort_DII(id.data(), key.data(), third.data(), n);
         for (int i = 0; i < n; ++i) EXPECT_EQ(third[i], 3 * static_cast<int>(id[i]) + 1);
         return collect(key, id);
       }},
      {"nqsort_Matrix", [](const Keys& k) {
         // Rows (key, 2 key) are totally ordered componentwise.
         const int n = count_of(k);
         std::vector<double> storage(2 * static_cast<std::size_t>(n) + 2);
         std::vector<double*> rows(n);
         for (int i = 0; i < n; ++i) {
           storage[2 * i] = k[i];
           storage[2 * i + 1] = 2.0 * k[i];
           rows[i] = &storage[2 * i];
         }
         pm::XSP_nqsort_Matrix(rows.data(), n, 2);
         Entries out(n);
         for (int i = 0; i < n; ++i)
           out[i] = {static_cast<long long>(rows[i][0]), static_cast<int>((rows[i] - storage.data()) / 2)};
         return out;
       }},
      {"hsort_I", [](const Keys& k) {
         auto key = k;
         pm::XSP_hsort_I(key.data(), count_of(k));
         std::vector<int> order = ids(count_of(k));
         std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return k[a] < k[b]; });
         return collect(key, order);
       }},
      {"hsort_IIx", [](const Keys& k) {
         auto key = k; auto id = ids(count_of(k));
         pm::XSP_hsort_IIx(id.data(), key.data(), count_of(k));
         return collect(key, id);
       }},
      {"hsort_II", [](const Keys& k) {
         auto key = k; auto id = ids(count_of(k));
         pm::XSP_hsort_II(id.data(), key.data(), count_of(k));
         return collect(key, id);
       }},
  };
  return all;
}

// The result holds the keys in std::sort order and every entry still beside
// its key.
void expect_sorted_permutation(const Keys& input, const Entries& out, const std::string& what) {
  ASSERT_EQ(out.size(), input.size()) << what;
  Keys expected = input;
  std::sort(expected.begin(), expected.end());
  std::vector<bool> seen(input.size(), false);
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i].key, expected[i]) << what << " at " << i;
    const int id = out[i].id;
    ASSERT_TRUE(id >= 0 && id < static_cast<int>(input.size()) && !seen[id]) << what << " at " << i;
    seen[id] = true;
    ASSERT_EQ(out[i].key, input[id]) << what << ": companion moved apart from its key at " << i;
  }
}

TEST(KeySorts, AllMembersAgreeWithStdSortOnEveryShape) {
  std::mt19937 rng(20240611);
  for (const Member& m : members()) {
    for (int n : {0, 1, 2, 3, 17, 1000}) {
      for (const Shape& s : shapes()) {
        if (std::string(m.name) == "qsort_DIII" || std::string(m.name) == "qsort_DII") {
          // digits of non-negative keys only
          if (std::string(s.name) == "negative") continue;
        }
        const Keys keys = s.make(n, rng);
        expect_sorted_permutation(keys, m.run(keys),
                                  std::string(m.name) + "/" + s.name + "/n=" + std::to_string(n));
      }
    }
  }
}

// Degenerate shapes at a size where a quadratic sort or a recursion as deep
// as the input would not finish (or overflow the stack).
TEST(KeySorts, LargeDegenerateInputsFinish) {
  constexpr int n = pm_test::scaled(1 << 17);
  std::mt19937 rng(7);
  for (const Shape& s : shapes()) {
    if (std::string(s.name).rfind("random_", 0) == 0) continue;  // covered above
    const Keys keys = s.make(n, rng);
    for (const Member& m : members()) {
      if (std::string(s.name) == "negative" &&
          (std::string(m.name) == "qsort_DIII" || std::string(m.name) == "qsort_DII"))
        continue;
      expect_sorted_permutation(keys, m.run(keys), std::string(m.name) + "/" + s.name + "/large");
    }
  }
}

TEST(KeySorts, SubrangeOnlyAndEmptyRanges) {
  std::vector<int> key = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  std::vector<int> id = ids(10);
  pm::XSP_qsort_II(id.data(), key.data(), 3, 6);
  EXPECT_EQ(key, (std::vector<int>{9, 8, 7, 3, 4, 5, 6, 2, 1, 0}));
  EXPECT_EQ(id, (std::vector<int>{0, 1, 2, 6, 5, 4, 3, 7, 8, 9}));

  const std::vector<int> before = key;
  pm::XSP_qsort_II(id.data(), key.data(), 5, 5);   // one entry
  pm::XSP_qsort_II(id.data(), key.data(), 6, 2);   // first > last
  pm::XSP_nqsort_II(id.data(), key.data(), 0);
  pm::XSP_nqsort_II(id.data(), key.data(), -4);
  pm::XSP_nqsort_I(key.data(), 1);
  pm::XSP_hsort_II(id.data(), key.data(), 0);
  EXPECT_EQ(key, before);
}

TEST(KeySorts, LexicographicAndSecondArrayIsTheKey) {
  // (2,5), (1,9), (2,1) -> (1,9), (2,1), (2,5), the double array along.
  std::vector<double> d = {0.5, 1.5, 2.5};
  std::vector<int> k1 = {2, 1, 2}, k2 = {5, 9, 1};
  pm::XSP_qsort_DII(d.data(), k1.data(), k2.data(), 0, 2);
  EXPECT_EQ(k1, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(k2, (std::vector<int>{9, 1, 5}));
  EXPECT_EQ(d, (std::vector<double>{1.5, 2.5, 0.5}));

  // The non-recursive DII sorts by its second array only; the third array
  // moves along but breaks no ties.
  std::vector<double> d2 = {0.5, 1.5, 2.5, 3.5};
  std::vector<int> key = {2, 1, 2, 0}, third = {5, 9, 1, 4};
  pm::XSP_nqsort_DII(d2.data(), key.data(), third.data(), 4);
  EXPECT_EQ(key, (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(d2[0], 3.5);
  EXPECT_EQ(third[0], 4);
  EXPECT_EQ(d2[1], 1.5);
  EXPECT_EQ(third[1], 9);
  for (int i = 2; i < 4; ++i) EXPECT_EQ(third[i], d2[i] == 0.5 ? 5 : 1);

  // qsort_DI with a double array and an int array orders by the ints.
  std::vector<double> dd = {1.0, 2.0, 3.0};
  std::vector<int> ik = {3, 1, 2};
  pm::XSP_qsort_DI(dd.data(), ik.data(), 0, 2);
  EXPECT_EQ(ik, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(dd, (std::vector<double>{2.0, 3.0, 1.0}));
}

// --- Tie order against the textbook loops -------------------------------------

// Recursive quicksort as written in the textbook form: middle entry swapped to
// first, one pass gathering the entries that go left, recursion into the left
// part and a loop on the right part.
template <typename GoesLeft>
void textbook_qsort(Entries& v, int first, int last, GoesLeft goes_left) {
  while (first < last) {
    std::swap(v[(first + last) / 2], v[first]);
    int p = first;
    for (int i = first + 1; i <= last; ++i)
      if (goes_left(v[i], v[first])) std::swap(v[++p], v[i]);
    std::swap(v[first], v[p]);
    textbook_qsort(v, first, p - 1, goes_left);
    first = p + 1;
  }
}

// Non-recursive quicksort with the first entry as pivot, a hole moving
// between the two scans and the shorter part on top of the stack.
template <typename Ge, typename Le>
void textbook_nqsort(Entries& v, int n, Ge ge, Le le) {
  std::vector<int> b(300), e(300);
  b[0] = 0;
  e[0] = n;
  int t = 0;
  while (t >= 0) {
    int L = b[t], R = e[t] - 1;
    if (L < R) {
      const Entry piv = v[L];
      while (L < R) {
        while (ge(v[R], piv) && L < R) R--;
        if (L < R) v[L++] = v[R];
        while (le(v[L], piv) && L < R) L++;
        if (L < R) v[R--] = v[L];
      }
      v[L] = piv;
      b[t + 1] = L + 1;
      e[t + 1] = e[t];
      e[t++] = L;
      if (e[t] - b[t] > e[t - 1] - b[t - 1]) {
        std::swap(b[t], b[t - 1]);
        std::swap(e[t], e[t - 1]);
      }
    } else {
      t--;
    }
  }
}

Entries entries_of(const Keys& k) {
  Entries v(k.size());
  for (std::size_t i = 0; i < k.size(); ++i) v[i] = {k[i], static_cast<int>(i)};
  return v;
}

TEST(KeySorts, TieOrderMatchesTheTextbookLoops) {
  std::mt19937 rng(99);
  const auto less = [](const Entry& a, const Entry& b) { return a.key < b.key; };
  const auto ge = [](const Entry& a, const Entry& p) { return a.key >= p.key; };
  const auto le = [](const Entry& a, const Entry& p) { return a.key <= p.key; };
  for (const char* shape : {"random_few_ties", "sorted_with_ties", "random_wide", "all_equal",
                            "reverse", "random_many_ties"}) {
    const Shape& s = *std::find_if(shapes().begin(), shapes().end(),
                                   [&](const Shape& x) { return std::string(x.name) == shape; });
    for (int n : {2, 9, 500, 3000}) {
      const Keys keys = s.make(n, rng);
      const std::string what = std::string(shape) + "/n=" + std::to_string(n);
      const bool qsort_stays_textbook =
          std::string(shape) != "all_equal" && std::string(shape) != "random_many_ties";
      if (qsort_stays_textbook) {
        Entries want = entries_of(keys);
        textbook_qsort(want, 0, n - 1, less);
        for (const char* name : {"qsort_ID", "qsort_II", "qsort_DI", "qsort_DD"}) {
          const Member& m = *std::find_if(members().begin(), members().end(),
                                          [&](const Member& x) { return std::string(x.name) == name; });
          EXPECT_EQ(m.run(keys), want) << name << " " << what;
        }
      }
      // The non-recursive family leaves ranges in order as they are, exactly
      // like its partition loop; of the shapes here only the many-ties one
      // degenerates far enough to reach its heap sort.
      if (std::string(shape) != "random_many_ties") {
        Entries want = entries_of(keys);
        textbook_nqsort(want, n, ge, le);
        for (const char* name : {"nqsort_II", "nqsort_ID", "nqsort_DI", "nqsort_DD", "nqsort_DII"}) {
          const Member& m = *std::find_if(members().begin(), members().end(),
                                          [&](const Member& x) { return std::string(x.name) == name; });
          EXPECT_EQ(m.run(keys), want) << name << " " << what;
        }
      }
    }
  }
}

// --- Heap sorts -----------------------------------------------------------------

TEST(HeapSorts, BothPairFormsGiveTheSameResult) {
  std::mt19937 rng(5);
  for (int n : {0, 1, 2, 5, 64, 999}) {
    Keys keys = random_keys(n, 8, rng);
    auto k1 = keys, k2 = keys;
    auto a1 = ids(n), a2 = ids(n);
    pm::XSP_hsort_IIx(a1.data(), k1.data(), n);
    pm::XSP_hsort_II(a2.data(), k2.data(), n);
    EXPECT_EQ(k1, k2);
    EXPECT_EQ(a1, a2) << "n=" << n;
  }
}

TEST(HeapSorts, SiftDownRestoresTheHeapBelowStart) {
  // Max-heap on keys except at the root.
  std::vector<int> keys = {1, 9, 8, 5, 7, 6, 3};
  std::vector<int> a = {10, 11, 12, 13, 14, 15, 16};
  pm::siftDown_II(a.data(), keys.data(), 0, 7);
  EXPECT_EQ(keys, (std::vector<int>{9, 7, 8, 5, 1, 6, 3}));
  EXPECT_EQ(a, (std::vector<int>{11, 14, 12, 13, 10, 15, 16}));
  // `end` bounds the heap: position 4 is outside with end = 4.
  keys = {1, 9, 8, 5, 7};
  pm::siftDown_II(a.data(), keys.data(), 0, 4);
  EXPECT_EQ(keys, (std::vector<int>{9, 5, 8, 1, 7}));
}

template <typename Key>
void expect_descending_index(const std::vector<int>& index, const std::vector<Key>& keys,
                             const std::function<bool(const Key&, const Key&)>& less) {
  const int n = static_cast<int>(keys.size());
  std::vector<int> sorted = index;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> expected(n);
  std::iota(expected.begin(), expected.end(), 1);
  ASSERT_EQ(sorted, expected) << "not a permutation of 1..n";
  for (int i = 1; i < n; ++i)
    ASSERT_FALSE(less(keys[index[i - 1] - 1], keys[index[i] - 1])) << "at " << i;
}

TEST(HeapSorts, HeapIndexListsOneBasedPositionsByDescendingKey) {
  std::vector<int> index(3);
  const std::vector<int> small = {5, 1, 3};
  pm::XSP_heapindex_II(index.data(), small.data(), 3);
  EXPECT_EQ(index, (std::vector<int>{1, 3, 2}));

  std::mt19937 rng(11);
  for (int n : {1, 2, 7, 500}) {
    const Keys ik = random_keys(n, 20, rng);
    std::vector<int> idx(n);
    pm::XSP_heapindex_II(idx.data(), ik.data(), n);
    expect_descending_index<int>(idx, ik, [](const int& a, const int& b) { return a < b; });

    std::vector<float> fk(n);
    for (int i = 0; i < n; ++i) fk[i] = static_cast<float>(ik[i]) * 0.25f - 1.0f;
    pm::XSP_heapindex_IF(idx.data(), fk.data(), n);
    expect_descending_index<float>(idx, fk, [](const float& a, const float& b) { return a < b; });

    std::vector<std::string> text(n);
    std::vector<char*> sk(n);
    for (int i = 0; i < n; ++i) {
      text[i] = "k" + std::to_string(ik[i] * 37 % 101);
      sk[i] = text[i].data();
    }
    pm::XSP_heapindex_IS(idx.data(), sk.data(), n);
    expect_descending_index<char*>(idx, sk, [](char* const& a, char* const& b) { return std::strcmp(a, b) < 0; });
  }
}

struct Record {
  int key;
  int id;
  double payload;
};

int compare_records(const void* a, const void* b) {
  const int x = static_cast<const Record*>(a)->key;
  const int y = static_cast<const Record*>(b)->key;
  return (x > y) - (x < y);
}

TEST(HeapSorts, GenericHeapsortSortsElementsOfAnySize) {
  std::mt19937 rng(3);
  for (int n : {0, 1, 2, 100, 4097}) {
    const Keys keys = random_keys(n, 30, rng);
    std::vector<Record> r(n);
    for (int i = 0; i < n; ++i) r[i] = {keys[i], i, keys[i] * 0.5 + i};
    ASSERT_EQ(pm::heapsort(r.data(), r.size(), sizeof(Record), compare_records), 0);
    Keys want = keys;
    std::sort(want.begin(), want.end());
    std::vector<bool> seen(n, false);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(r[i].key, want[i]);
      ASSERT_FALSE(seen[r[i].id]);
      seen[r[i].id] = true;
      ASSERT_EQ(r[i].payload, keys[r[i].id] * 0.5 + r[i].id);
    }
  }
  Record one[2] = {{2, 0, 0}, {1, 1, 0}};
  errno = 0;
  EXPECT_EQ(pm::heapsort(one, 2, 0, compare_records), -1);
  EXPECT_EQ(errno, EINVAL);
  EXPECT_EQ(pm::heapsort(one, 1, 0, compare_records), 0);  // fewer than two: done
  EXPECT_EQ(one[0].key, 2);
}

// --- Swaps and comparisons --------------------------------------------------------

TEST(SortHelpers, SwapsExchangeEveryNamedArray) {
  std::vector<int> a = {1, 2}, b = {3, 4}, c = {5, 6};
  std::vector<double> d = {7, 8}, e = {9, 10};
  pm::XSP_swapIIID(a.data(), b.data(), c.data(), d.data(), 0, 1);
  EXPECT_EQ(a, (std::vector<int>{2, 1}));
  EXPECT_EQ(b, (std::vector<int>{4, 3}));
  EXPECT_EQ(c, (std::vector<int>{6, 5}));
  EXPECT_EQ(d, (std::vector<double>{8, 7}));
  pm::XSP_swapIID(a.data(), b.data(), d.data(), 1, 0);
  pm::XSP_swapID(c.data(), e.data(), 0, 1);
  pm::XSP_swapII(a.data(), b.data(), 0, 0);
  pm::XSP_swapDD(d.data(), e.data(), 0, 1);
  pm::XSP_swapI(c.data(), 1, 1);
  EXPECT_EQ(a, (std::vector<int>{1, 2}));
  EXPECT_EQ(b, (std::vector<int>{3, 4}));
  EXPECT_EQ(c, (std::vector<int>{5, 6}));
  EXPECT_EQ(d, (std::vector<double>{8, 7}));
  EXPECT_EQ(e, (std::vector<double>{9, 10}));
}

TEST(SortHelpers, Comparisons) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, y;
    int want;
  };
  for (const Case& c : {Case{1, 2, -1}, Case{2, 1, 1}, Case{3, 3, 0}, Case{nan, 1, 0},
                        Case{1, nan, 0}, Case{-0.0, 0.0, 0}}) {
    EXPECT_EQ(pm::XSP_compareDoubles(&c.x, &c.y), c.want) << c.x << " vs " << c.y;
  }
  // Index comparisons never answer 0.
  int ik[] = {4, 4, 9};
  double dk[] = {1.5, 1.5, -2.0};
  const int i0 = 0, i1 = 1, i2 = 2, one1 = 1, one2 = 2, one3 = 3;
  EXPECT_EQ(pm::PMI_CompAscend_I(&i0, &i1, ik), -1);
  EXPECT_EQ(pm::PMI_CompAscend_I(&i1, &i0, ik), -1);
  EXPECT_EQ(pm::PMI_CompAscend_I(&i2, &i0, ik), 1);
  EXPECT_EQ(pm::PMI_CompAscend_I1(&one1, &one2, ik), -1);
  EXPECT_EQ(pm::PMI_CompAscend_I1(&one3, &one2, ik), 1);
  EXPECT_EQ(pm::PMI_CompAscend_D(&i0, &i1, dk), -1);
  EXPECT_EQ(pm::PMI_CompAscend_D(&i0, &i2, dk), 1);
}

}  // namespace
