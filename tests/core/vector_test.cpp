// Pointer vector: growth, deletion with move notifications, shrinking, and a
// randomized run against std::vector.
#include "core/containers/vector.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

struct Move {
  void* element;
  int index;
  bool operator==(const Move&) const = default;
};

// The move callback carries no context, so the moves go to a per-test log.
std::vector<Move>* g_moves = nullptr;
void record_move(void* element, int index) {
  if (g_moves) g_moves->push_back({element, index});
}

class VectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_moves = &moves;
    v = pm::vector_create();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(pm::vector_init(v, record_move), nullptr);
  }
  void TearDown() override {
    pm::vector_free(&v);
    EXPECT_EQ(v, nullptr);
    g_moves = nullptr;
  }
  std::vector<Move> moves;
  pm::vector* v = nullptr;
  int items[16] = {};
};

TEST_F(VectorTest, InitGivesFourEmptySlots) {
  EXPECT_EQ(v->capacity, 4);
  EXPECT_EQ(pm::vector_len(v), 0);
  EXPECT_EQ(v->move_callback, record_move);
}

TEST_F(VectorTest, AppendDoublesCapacityAndKeepsOrder) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(pm::vector_add(v, &items[i]), 0);
  EXPECT_EQ(v->capacity, 8);
  EXPECT_EQ(pm::vector_len(v), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pm::vector_get(v, i), &items[i]);
  for (int i = 5; i < 9; ++i) ASSERT_EQ(pm::vector_add(v, &items[i]), 0);
  EXPECT_EQ(v->capacity, 16);
}

TEST_F(VectorTest, DeleteFirstShiftsAndReportsEachMove) {
  void* a = &items[0];
  void* b = &items[1];
  void* c = &items[2];
  for (void* e : {a, b, c}) pm::vector_add(v, e);
  pm::vector_delete(v, 0);
  EXPECT_EQ(pm::vector_len(v), 2);
  EXPECT_EQ(pm::vector_get(v, 0), b);
  EXPECT_EQ(pm::vector_get(v, 1), c);
  EXPECT_EQ(v->elements[2], nullptr);
  EXPECT_EQ(moves, (std::vector<Move>{{b, 0}, {c, 1}}));
}

TEST_F(VectorTest, DeleteLastAndOutOfRangeCallNoCallback) {
  for (int i = 0; i < 3; ++i) pm::vector_add(v, &items[i]);
  pm::vector_delete(v, 2);
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(pm::vector_len(v), 2);
  EXPECT_EQ(v->elements[2], nullptr);
  for (int bad : {-1, 2, 100}) {
    pm::vector_delete(v, bad);
    pm::vector_set(v, bad, &items[9]);
    EXPECT_EQ(pm::vector_get(v, bad), nullptr) << bad;
  }
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(pm::vector_len(v), 2);
  EXPECT_EQ(pm::vector_get(v, 0), &items[0]);
  EXPECT_EQ(pm::vector_get(v, 1), &items[1]);
}

TEST_F(VectorTest, SetReplacesInRangeOnly) {
  pm::vector_add(v, &items[0]);
  pm::vector_set(v, 0, &items[5]);
  EXPECT_EQ(pm::vector_get(v, 0), &items[5]);
}

TEST_F(VectorTest, ShrinksToHalfWhenCountFallsToAQuarter) {
  for (int i = 0; i < 5; ++i) pm::vector_add(v, &items[i]);
  pm::vector_delete(v, 0);
  pm::vector_delete(v, 0);
  ASSERT_EQ(v->capacity, 8);
  ASSERT_EQ(pm::vector_len(v), 3);
  const struct { int count; int capacity; } steps[] = {{2, 4}, {1, 2}, {0, 2}};
  for (const auto& step : steps) {
    pm::vector_delete(v, 0);
    EXPECT_EQ(pm::vector_len(v), step.count);
    EXPECT_EQ(v->capacity, step.capacity);
  }
  EXPECT_EQ(pm::vector_get(v, 0), nullptr);
}

TEST_F(VectorTest, ClearKeepsCallbackAndVectorIsReusable) {
  for (int i = 0; i < 6; ++i) pm::vector_add(v, &items[i]);
  pm::vector_clear(v);
  EXPECT_EQ(v->elements, nullptr);
  EXPECT_EQ(v->capacity, 0);
  EXPECT_EQ(pm::vector_len(v), 0);
  EXPECT_EQ(v->move_callback, record_move);
  EXPECT_EQ(pm::vector_get(v, 0), nullptr);
  pm::vector_delete(v, 0);  // no array: nothing happens
  // Appending without a new init grows from nothing instead of writing past
  // a missing array.
  ASSERT_EQ(pm::vector_add(v, &items[1]), 0);
  EXPECT_EQ(pm::vector_get(v, 0), &items[1]);
  EXPECT_EQ(v->capacity, 4);
}

TEST(VectorFree, NullAddressAndNullVectorAreNoOps) {
  pm::vector_free(nullptr);
  pm::vector* none = nullptr;
  pm::vector_free(&none);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(pm::vector_len(nullptr), 0);
  EXPECT_EQ(pm::vector_get(nullptr, 0), nullptr);
  EXPECT_EQ(pm::vector_add(nullptr, nullptr), -1);
}

// Random appends, deletions and replacements against std::vector; the moves
// of every deletion must name each shifted element with its new index.
TEST_F(VectorTest, RandomOperationsMatchStdVector) {
  std::mt19937 rng(20240611u);
  std::vector<void*> model;
  std::vector<int> pool(512);
  for (int step = 0; step < 20000; ++step) {
    const int op = static_cast<int>(rng() % 10);
    if (op < 5 || model.empty()) {
      void* e = &pool[rng() % pool.size()];
      ASSERT_EQ(pm::vector_add(v, e), 0);
      model.push_back(e);
    } else if (op < 9) {
      // Deletions slightly out of range too.
      const int n = static_cast<int>(model.size());
      const int i = static_cast<int>(rng() % (n + 2)) - 1;
      moves.clear();
      pm::vector_delete(v, i);
      std::vector<Move> expected;
      if (i >= 0 && i < n) {
        model.erase(model.begin() + i);
        for (int j = i; j < n - 1; ++j) expected.push_back({model[j], j});
      }
      ASSERT_EQ(moves, expected) << "step " << step;
    } else {
      const int i = static_cast<int>(rng() % model.size());
      void* e = &pool[rng() % pool.size()];
      pm::vector_set(v, i, e);
      model[i] = e;
    }
    const int count = pm::vector_len(v);
    ASSERT_EQ(count, static_cast<int>(model.size()));
    ASSERT_LE(count, v->capacity);
    // The array never stays four times larger than its contents.
    ASSERT_TRUE(count == 0 || count >= v->capacity / 4) << "step " << step;
    if (step % 97 == 0) {
      for (int j = 0; j < count; ++j) ASSERT_EQ(pm::vector_get(v, j), model[j]);
      for (int j = count; j < v->capacity; ++j) {
        ASSERT_EQ(v->elements[j], nullptr) << "stale slot " << j;
      }
    }
  }
}

}  // namespace
