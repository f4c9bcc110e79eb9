// Name hash table: hash values, sizing, insertion and lookup, growth of the
// caller's name array and buffer, chains, and a comparison with std::map.
#include "core/containers/hashtable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "pemlo.h"

namespace {

// A table with the caller's name array and buffer, released in the order
// the library's owners use.
struct TableFixture {
  HashTable table{};
  char** names = nullptr;
  char* buffer = nullptr;

  TableFixture() { pm::PMclearHashTable(&table); }
  ~TableFixture() {
    pm::HashTable_Delete(&table);
    pm::pm_free(&names);
    pm::pm_free(&buffer);
  }
  int init(std::uint32_t expected) {
    return pm::HashTable_Initialize(&table, &names, &buffer, expected);
  }
  int insert(const std::string& name, int value) {
    return pm::HashTable_Insert(&table, name.c_str(), value, &names, &buffer);
  }
  int lookup(const std::string& name, int* value) {
    return pm::HashTable_Lookup(&table, name.c_str(), value);
  }
};

// Expected values computed outside the library (the System V ELF hash with
// bytes taken as signed and a 64-bit accumulator); "printf" is the textbook
// ELF hash 0x077905a6.
TEST(HashTableHash, MatchesIndependentValues) {
  struct Case {
    const char* name;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {"", 0u},
      {"x1", 1969u},  // 'x' * 16 + '1'
      {"x2", 1970u},
      {"X2", 1458u},
      {"printf", 0x077905a6u},
      {"abcdefgh", 144358056u},
      {"R0000123", 53686531u},
      {"objective_row_long_name_42", 99279986u},
      {"\x80", 18446744069683019632u},
      {"\xe9t\xe9", 18446742974466306009u},
      {"\xff\xff\xff\xff\xff\xff\xff\xff\xff", 17952767u},
  };
  for (const Case& c : cases) EXPECT_EQ(pm::HashTable_NameHash(c.name), c.hash) << c.name;

  TableFixture t;
  ASSERT_EQ(t.init(10), 0);
  pm::HashTable_Hash(&t.table, "x1");
  EXPECT_EQ(t.table.current_bucket, 26u);  // 1969 mod 29
  pm::HashTable_Hash(&t.table, "\x80");
  EXPECT_EQ(t.table.current_bucket, 10u);
}

TEST(HashTableInit, SizesFromTheBucketTable) {
  struct Case {
    std::uint32_t expected;
    std::uint32_t buckets;
    int node_capacity;
  };
  const Case cases[] = {
      {0, 29, 0},          {29, 29, 29},          {30, 229, 30},
      {1000, 1671, 1000},  {10000, 15289, 2000},  {1000000, 1000619, 101000},
      {20000000, 9999991, 2001000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TableFixture t;
    ASSERT_EQ(t.init(c.expected), 0);
    EXPECT_EQ(t.table.bucket_count, c.buckets);
    EXPECT_EQ(t.table.node_capacity, c.node_capacity);
    EXPECT_EQ(t.table.node_count, 0);
    EXPECT_EQ(t.table.name_capacity, static_cast<int>(c.buckets));
    EXPECT_EQ(t.table.buffer_capacity, 8 * c.buckets);
    EXPECT_EQ(t.table.buffer_used, 0u);
    EXPECT_EQ(t.table.last_node, -1);
    ASSERT_NE(t.names, nullptr);
    EXPECT_EQ(t.names, t.table.names);
    EXPECT_EQ(t.buffer, t.table.name_buffer);
    for (std::uint32_t b = 0; b < c.buckets; b += 997) EXPECT_EQ(t.table.bucket_heads[b], -1);
    EXPECT_EQ(t.table.bucket_heads[c.buckets - 1], -1);
  }
}

TEST(HashTableInit, RefusesPresentArraysWithoutAllocating) {
  TableFixture t;
  char* taken = nullptr;
  ASSERT_EQ(pm::CharCalloc(&taken, 4, PM_HERE), 0);
  t.buffer = taken;
  EXPECT_EQ(t.init(10), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(t.names, nullptr);
  EXPECT_EQ(t.buffer, taken);
  EXPECT_EQ(t.table.bucket_heads, nullptr);
  EXPECT_EQ(t.table.nodes, nullptr);

  HashTable table{};
  char** names = nullptr;
  char* buffer = nullptr;
  EXPECT_EQ(pm::HashTable_Initialize(nullptr, &names, &buffer, 5), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::HashTable_Initialize(&table, nullptr, &buffer, 5), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::HashTable_Initialize(&table, &names, nullptr, 5), PMERR_INTERNAL_ERROR);
}

TEST(HashTableInsert, SlotsValuesAndDuplicates) {
  TableFixture t;
  ASSERT_EQ(t.init(2), 0);
  EXPECT_EQ(t.insert("x1", 5), 0);
  EXPECT_EQ(t.insert("x2", 7), 1);
  int value = -99;
  EXPECT_EQ(t.lookup("x2", &value), 1);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(t.lookup("x1", &value), 0);
  EXPECT_EQ(value, 5);
  value = -99;
  EXPECT_EQ(t.lookup("X2", &value), -1);  // case-sensitive
  EXPECT_EQ(t.lookup("x", &value), -1);
  EXPECT_EQ(t.lookup("x11", &value), -1);
  EXPECT_EQ(value, -99);
  EXPECT_EQ(pm::HashTable_Lookup(&t.table, nullptr, &value), -1);

  EXPECT_EQ(t.insert("x1", 9), -1);
  EXPECT_EQ(t.table.name_count, 2);
  EXPECT_EQ(t.table.buffer_used, 6u);
  EXPECT_EQ(t.lookup("x1", &value), 0);
  EXPECT_EQ(value, 5);
  EXPECT_STREQ(t.names[0], "x1");
  EXPECT_STREQ(t.names[1], "x2");
  EXPECT_EQ(t.names[1], t.buffer + 3);

  // The empty name is a name like any other.
  EXPECT_EQ(t.insert("", 3), 2);
  EXPECT_EQ(t.lookup("", &value), 2);
  EXPECT_EQ(value, 3);

  EXPECT_EQ(pm::HashTable_Insert(&t.table, nullptr, 1, &t.names, &t.buffer), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::HashTable_Insert(&t.table, "y", 1, nullptr, &t.buffer), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(t.table.name_count, 3);
}

TEST(HashTableInsert, SameBucketNamesChainInOrder) {
  // "x1" and "c18" both hash to bucket 26 of 29 (1969 and 26184 mod 29).
  TableFixture t;
  ASSERT_EQ(t.init(20), 0);
  ASSERT_EQ(t.insert("x1", 10), 0);
  ASSERT_EQ(t.insert("c18", 11), 1);
  EXPECT_EQ(t.table.bucket_heads[26], 0);
  EXPECT_EQ(t.table.nodes[0].next, 1);
  EXPECT_EQ(t.table.nodes[1].next, -1);
  EXPECT_EQ(t.table.nodes[1].slot, 1);
  int value = 0;
  const int steps = t.table.chain_steps;
  EXPECT_EQ(t.lookup("c18", &value), 1);
  EXPECT_EQ(value, 11);
  EXPECT_EQ(t.table.chain_steps, steps + 1);
  EXPECT_EQ(t.lookup("x1", &value), 0);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(t.lookup("c35", &value), -1);  // same bucket, absent
  EXPECT_EQ(t.table.last_node, 1);
}

TEST(HashTableInsert, GrowthKeepsEveryNameReadable) {
  TableFixture t;
  ASSERT_EQ(t.init(5), 0);
  ASSERT_EQ(t.table.node_capacity, 5);
  ASSERT_EQ(t.table.buffer_capacity, 232u);

  // 58 names of 3 characters fill the 232-byte buffer exactly.
  std::vector<std::string> names;
  for (int i = 0; i < 58; ++i) names.push_back("a" + std::to_string(10 + i));
  for (int i = 0; i < 58; ++i) {
    ASSERT_EQ(t.insert(names[i], i * 3), i);
    if (i == 4) {
      EXPECT_EQ(t.table.node_capacity, 5);
    }
    if (i == 5) {
      EXPECT_EQ(t.table.node_capacity, 100005);
    }
    if (i == 28) {
      EXPECT_EQ(t.table.name_capacity, 29);
    }
    if (i == 29) {
      EXPECT_EQ(t.table.name_capacity, 129);
    }
  }
  EXPECT_EQ(t.table.buffer_capacity, 232u);
  EXPECT_EQ(t.table.buffer_used, 232u);
  const char* old_buffer = t.buffer;
  names.push_back("b99");
  ASSERT_EQ(t.insert("b99", 58 * 3), 58);
  EXPECT_EQ(t.table.buffer_capacity, 1036u);
  EXPECT_EQ(t.buffer, t.table.name_buffer);
  EXPECT_NE(t.buffer, old_buffer);

  // Names of varied lengths up to slot 2001 and beyond; the name array grows
  // 100 slots at a time.
  for (int i = 59; i < 2100; ++i) {
    names.push_back(std::string(static_cast<std::size_t>(i % 37), 'z') + std::to_string(i));
    int slot = -5;
    ASSERT_EQ(pm::HashTable_TryInsert(&t.table, names[i].c_str(), i * 3, &t.names, &t.buffer,
                                      &slot),
              0);
    ASSERT_EQ(slot, i);
  }
  EXPECT_EQ(t.table.name_capacity, 2129);
  EXPECT_EQ(t.names, t.table.names);
  EXPECT_EQ(t.buffer, t.table.name_buffer);
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    EXPECT_STREQ(t.names[i], names[i].c_str());
    int value = -1;
    EXPECT_EQ(t.lookup(names[i], &value), i);
    EXPECT_EQ(value, i * 3);
  }
  // Slot offsets follow the packed layout.
  std::size_t offset = 0;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    EXPECT_EQ(t.names[i], t.buffer + offset);
    offset += names[i].size() + 1;
  }
  EXPECT_EQ(t.table.buffer_used, offset);
}

// Random names (fixed seed, bytes above 0x7f included, many duplicates) in a
// table sized far below their number, against std::map.
TEST(HashTableInsert, AgreesWithStdMap) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> length(1, 6), byte(1, 255), pick(0, 7);
  const char alphabet[] = "abcdXYZ_";
  TableFixture t;
  ASSERT_EQ(t.init(1000), 0);
  std::map<std::string, int> reference;
  std::vector<std::string> by_slot;
  for (int i = 0; i < 60000; ++i) {
    std::string name;
    const int n = length(rng);
    for (int c = 0; c < n; ++c)
      name += (c % 2 == 0) ? alphabet[pick(rng)] : static_cast<char>(byte(rng));
    const auto [it, fresh] = reference.emplace(name, static_cast<int>(by_slot.size()));
    const int result = t.insert(name, i);
    if (fresh) {
      ASSERT_EQ(result, it->second);
      by_slot.push_back(name);
    } else {
      ASSERT_EQ(result, -1);
    }
  }
  ASSERT_EQ(t.table.name_count, static_cast<int>(reference.size()));
  for (const auto& [name, slot] : reference) {
    int value = -1;
    ASSERT_EQ(t.lookup(name, &value), slot);
    EXPECT_STREQ(t.names[slot], name.c_str());
    EXPECT_EQ(t.table.nodes[slot].value, value);
  }
  // Names that were never inserted.
  for (int i = 0; i < 1000; ++i) {
    const std::string absent = "never" + std::to_string(i);
    EXPECT_EQ(t.lookup(absent, nullptr), -1);
  }
}

TEST(HashTableLifecycle, ClearAndDelete) {
  EXPECT_EQ(pm::HashTable_Delete(nullptr), PMERR_INTERNAL_ERROR);

  TableFixture t;
  int value = 0;
  EXPECT_EQ(t.lookup("a", &value), -1);  // cleared, not initialised
  EXPECT_EQ(t.insert("a", 1), PMERR_INTERNAL_ERROR);
  ASSERT_EQ(t.init(3), 0);
  ASSERT_EQ(t.insert("a", 1), 0);
  EXPECT_EQ(pm::HashTable_Delete(&t.table), 0);
  EXPECT_EQ(t.table.bucket_heads, nullptr);
  EXPECT_EQ(t.table.nodes, nullptr);
  EXPECT_STREQ(t.names[0], "a");  // the names stay with the caller
  EXPECT_EQ(t.lookup("a", &value), -1);
  EXPECT_EQ(t.insert("b", 2), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::HashTable_Delete(&t.table), 0);

  HashTable table{};
  table.node_capacity = 17;
  table.node_count = 4;
  table.bucket_count = 29;
  table.name_count = 3;
  pm::PMclearHashTable(&table);
  EXPECT_EQ(table.node_capacity, 17);
  EXPECT_EQ(table.node_count, 4);
  EXPECT_EQ(table.bucket_count, 0u);
  EXPECT_EQ(table.name_count, 0);
  EXPECT_EQ(table.last_node, -1);
}

}  // namespace

namespace {

// A million row and column names, as a large model's name index holds them.
TEST(HashTableScale, MillionNames) {
  constexpr int kNames = 1000000;
  TableFixture t;
  ASSERT_EQ(t.init(kNames), 0);
  std::vector<std::string> names;
  names.reserve(kNames);
  for (int i = 0; i < kNames; ++i)
    names.push_back((i % 2 ? "R" : "C") + std::to_string(i));
  for (int i = 0; i < kNames; ++i) ASSERT_EQ(t.insert(names[i], kNames - i), i);
  EXPECT_EQ(t.table.name_count, kNames);
  EXPECT_EQ(t.table.node_capacity, 1145536);
  for (int i = 0; i < kNames; ++i) {
    int value = 0;
    ASSERT_EQ(t.lookup(names[i], &value), i);
    ASSERT_EQ(value, kNames - i);
    ASSERT_EQ(std::strcmp(t.names[i], names[i].c_str()), 0);
  }
  for (int i = 0; i < kNames; i += 10) ASSERT_EQ(t.lookup("X" + std::to_string(i), nullptr), -1);
  // Chains stay short: failed comparisons per lookup well below one.
  EXPECT_LT(t.table.chain_steps, 2 * kNames);
}

}  // namespace
