// String-keyed pointer map: replacement and removal semantics, ownership of
// keys and value copies, log lines, and a randomized run against std::map.
#include "core/containers/pmz_map.h"

#include "pemlo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> map_keys(const pm::pmz_map* map) {
  std::vector<std::string> keys;
  for (auto* n = pm::dict_first(map); n; n = pm::dict_next(map, n)) {
    keys.emplace_back(static_cast<const char*>(pm::dnode_getkey(n)));
  }
  return keys;
}

class PmzMapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(map, nullptr); }
  void TearDown() override {
    pm::pmz_map_free(&map);
    EXPECT_EQ(map, nullptr);
  }
  pm::pmz_map* map = pm::pmz_map_new(pm::DICTCOUNT_T_MAX);
};

// p and q live on the stack: the map must never free a value it replaces or
// removes (freeing them would abort the process).
TEST_F(PmzMapTest, ReplacingKeepsOneEntryAndDoesNotFreeTheOldValue) {
  int p = 1;
  int q = 2;
  char key[] = "a";
  ASSERT_EQ(pm::pmz_map_set(map, key, &p), 0);
  key[0] = 'z';  // the map keeps its own copy
  EXPECT_EQ(pm::pmz_map_get(map, "a"), &p);
  EXPECT_EQ(pm::pmz_map_get(map, "z"), nullptr);
  ASSERT_EQ(pm::pmz_map_set(map, "a", &q), 0);
  EXPECT_EQ(pm::dict_count(map), 1u);
  EXPECT_EQ(pm::pmz_map_get(map, "a"), &q);
  EXPECT_EQ(p, 1);
  ASSERT_EQ(pm::pmz_map_set(map, "a", nullptr), 0);
  EXPECT_EQ(pm::dict_count(map), 0u);
  EXPECT_EQ(q, 2);
}

TEST_F(PmzMapTest, RemovingAnAbsentKeyChangesNothing) {
  int p = 0;
  pm::pmz_map_set(map, "x", &p);
  EXPECT_EQ(pm::pmz_map_set(map, "y", nullptr), 0);
  EXPECT_EQ(map_keys(map), std::vector<std::string>{"x"});
  EXPECT_EQ(pm::pmz_map_get(map, "x"), &p);
  pm::pmz_map_set(map, "x", nullptr);
}

TEST_F(PmzMapTest, KeysAreCaseSensitiveAndByteOrdered) {
  int v[4] = {};
  const char* keys[] = {"abc", "ABC", "ab", "abd"};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(pm::pmz_map_set(map, keys[i], &v[i]), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pm::pmz_map_get(map, keys[i]), &v[i]) << keys[i];
  EXPECT_EQ(pm::pmz_map_get(map, "Abc"), nullptr);
  EXPECT_EQ(map_keys(map), (std::vector<std::string>{"ABC", "ab", "abc", "abd"}));
  for (const char* k : keys) pm::pmz_map_set(map, k, nullptr);
}

TEST_F(PmzMapTest, NullArguments) {
  int p = 0;
  EXPECT_EQ(pm::pmz_map_set(map, nullptr, &p), -1);
  EXPECT_EQ(pm::pmz_map_set(nullptr, "k", &p), -1);
  EXPECT_EQ(pm::pmz_map_set_x(map, nullptr, "v"), -1);
  EXPECT_EQ(pm::pmz_map_set_x(nullptr, "k", "v"), -1);
  EXPECT_EQ(pm::pmz_map_get(map, nullptr), nullptr);
  EXPECT_EQ(pm::pmz_map_get(nullptr, "k"), nullptr);
  EXPECT_EQ(pm::dict_count(map), 0u);
  pm::pmz_map_free(nullptr);
  pm::pmz_map* none = nullptr;
  pm::pmz_map_free(&none);
  EXPECT_EQ(none, nullptr);
}

// Values still stored at the end are released by pmz_map_free (TearDown).
TEST_F(PmzMapTest, TextValuesAreCopiedAndOwned) {
  char value[] = "first";
  ASSERT_EQ(pm::pmz_map_set_x(map, "k", value), 0);
  auto* stored = static_cast<const char*>(pm::pmz_map_get(map, "k"));
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored, value);
  value[0] = 'F';
  EXPECT_STREQ(stored, "first");
  ASSERT_EQ(pm::pmz_map_set_x(map, "k", "second"), 0);
  EXPECT_STREQ(static_cast<const char*>(pm::pmz_map_get(map, "k")), "second");
  ASSERT_EQ(pm::pmz_map_set_x(map, "gone", "x"), 0);
  ASSERT_EQ(pm::pmz_map_set_x(map, "gone", nullptr), 0);
  EXPECT_EQ(map_keys(map), std::vector<std::string>{"k"});
  void* heap_value = std::malloc(16);
  ASSERT_EQ(pm::pmz_map_set(map, "heap", heap_value), 0);
}

TEST(PmzMap, FullMapRefusesNewKeysButReplacesExistingOnes) {
  pm::pmz_map* map = pm::pmz_map_new(1);
  ASSERT_NE(map, nullptr);
  int p = 0;
  int q = 0;
  ASSERT_EQ(pm::pmz_map_set(map, "a", &p), 0);
  EXPECT_EQ(pm::pmz_map_set(map, "b", &q), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::pmz_map_set_x(map, "b", "text"), -1);
  EXPECT_EQ(map_keys(map), std::vector<std::string>{"a"});
  EXPECT_EQ(pm::pmz_map_get(map, "a"), &p);
  EXPECT_EQ(pm::pmz_map_set(map, "a", &q), 0);
  EXPECT_EQ(pm::pmz_map_get(map, "a"), &q);
  pm::pmz_map_set(map, "a", nullptr);
  pm::pmz_map_free(&map);
  EXPECT_EQ(map, nullptr);
}

TEST(PmzMap, PointerTextRoundTripsAndTruncates) {
  int object = 0;
  char text[64];
  const int length = pm::pmz_map_ptr2str(&object, text, sizeof text);
  ASSERT_GT(length, 0);
  EXPECT_EQ(static_cast<std::size_t>(length), std::strlen(text));
  void* parsed = nullptr;
  ASSERT_EQ(std::sscanf(text, "%p", &parsed), 1);
  EXPECT_EQ(parsed, static_cast<void*>(&object));

  char small[5];
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(pm::pmz_map_ptr2str(&object, small, sizeof small), length);
  EXPECT_EQ(std::strlen(small), 4u);
  EXPECT_EQ(std::string(small), std::string(text, 4));
  EXPECT_EQ(pm::pmz_map_ptr2str(&object, nullptr, 8), -1);
}

TEST(PmzMap, LogLinesAtPositiveLevel) {
  pm::pmz_map_set_loglev(1);
  testing::internal::CaptureStdout();
  pm::pmz_map* map = pm::pmz_map_new(pm::DICTCOUNT_T_MAX);
  void* created = map;
  pm::pmz_map_set(map, "missing", nullptr);
  pm::pmz_map_free(&map);
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  pm::pmz_map_set_loglev(0);
  // "\nInfo: new uuid map <address>" with no newline of its own.
  const std::string head = "\nInfo: new uuid map ";
  ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
  const std::size_t warning = out.find("Warning:");
  ASSERT_NE(warning, std::string::npos) << out;
  void* printed = nullptr;
  ASSERT_EQ(std::sscanf(out.substr(head.size(), warning - head.size()).c_str(), "%p", &printed), 1);
  EXPECT_EQ(printed, created);
  EXPECT_EQ(out.substr(warning),
            "Warning: cannot delete node, key='missing' not found\n"
            "Info: free'd uuid map\n");

  testing::internal::CaptureStdout();
  map = pm::pmz_map_new(pm::DICTCOUNT_T_MAX);
  pm::pmz_map_set(map, "missing", nullptr);
  pm::pmz_map_free(&map);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Random sets, replacements and removals against std::map<std::string, ...>.
TEST_F(PmzMapTest, RandomOperationsMatchStdMap) {
  std::mt19937 rng(1234u);
  std::vector<int> values(64);
  std::map<std::string, void*> model;
  const char alphabet[] = "abAB_0";
  for (int step = 0; step < 8000; ++step) {
    std::string key;
    const int length = static_cast<int>(rng() % 4);
    for (int i = 0; i < length; ++i) key += alphabet[rng() % 6];
    if (rng() % 3 == 0) {
      ASSERT_EQ(pm::pmz_map_set(map, key.c_str(), nullptr), 0);
      model.erase(key);
    } else if (rng() % 2 == 0) {
      void* value = &values[rng() % values.size()];
      ASSERT_EQ(pm::pmz_map_set(map, key.c_str(), value), 0);
      model[key] = value;
    } else {
      auto it = model.find(key);
      ASSERT_EQ(pm::pmz_map_get(map, key.c_str()), it == model.end() ? nullptr : it->second);
    }
    ASSERT_EQ(pm::dict_count(map), model.size());
    if (step % 53 == 0) {
      ASSERT_EQ(pm::dict_verify(map), 1);
      std::vector<std::string> keys;
      for (const auto& entry : model) keys.push_back(entry.first);
      ASSERT_EQ(map_keys(map), keys);
    }
  }
  // The values are the test's: remove them before the map frees the rest.
  for (const auto& entry : model) pm::pmz_map_set(map, entry.first.c_str(), nullptr);
  EXPECT_EQ(pm::dict_count(map), 0u);
}

}  // namespace
