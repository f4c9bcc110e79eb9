// The growable text buffer, checked against std::string.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/alloc.h"
#include "model/log/textbuf.h"

namespace {

using namespace pm;

struct BufferDeleter {
  void operator()(StringBuffer* b) const { StringBuffer_delete(b); }
};
using BufferPtr = std::unique_ptr<StringBuffer, BufferDeleter>;

TEST(StringBuffer, CreationAndGrowthRule) {
  BufferPtr empty(StringBuffer_new(nullptr));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->capacity, 1024);
  EXPECT_EQ(StringBuffer_len(empty.get()), 0);
  EXPECT_STREQ(StringBuffer_getRef(empty.get()), "");

  const std::string long_text(1500, 'x');
  BufferPtr big(StringBuffer_new(long_text.c_str()));
  EXPECT_EQ(big->capacity, 1501);
  EXPECT_EQ(big->length, 1500);
  EXPECT_EQ(std::string(big->text), long_text);

  // 1020 + 10 characters need 1031 bytes: the capacity doubles.
  BufferPtr b(StringBuffer_new(std::string(1020, 'a').c_str()));
  EXPECT_EQ(b->capacity, 1024);
  ASSERT_NE(StringBuffer_add(b.get(), "0123456789"), nullptr);
  EXPECT_EQ(b->capacity, 2048);
  EXPECT_EQ(b->length, 1030);
  // A request beyond twice the capacity: twice the capacity plus the request.
  ASSERT_NE(StringBuffer_makeRoom(b.get(), 5000), nullptr);
  EXPECT_EQ(b->capacity, 2 * 2048 + 5000);
  ASSERT_NE(StringBuffer_makeRoom(b.get(), 100), nullptr);  // already large enough
  EXPECT_EQ(b->capacity, 2 * 2048 + 5000);
}

TEST(StringBuffer, EditingOperations) {
  BufferPtr b(StringBuffer_new("cd"));
  ASSERT_NE(StringBuffer_prepend(b.get(), "ab"), nullptr);
  EXPECT_STREQ(b->text, "abcd");
  EXPECT_EQ(b->length, 4);
  char* at = StringBuffer_addN(b.get(), "efgh", 2);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at, b->text + 4);
  EXPECT_STREQ(b->text, "abcdef");
  StringBuffer_addChar(b.get(), '!');
  EXPECT_STREQ(b->text, "abcdef!");
  StringBuffer_addAll(b.get(), 3, "1", "22", "333");
  EXPECT_STREQ(b->text, "abcdef!122333");
  EXPECT_EQ(StringBuffer_addAll(b.get(), 0), b->text);
  StringBuffer_set(b.get(), "fresh");
  EXPECT_STREQ(b->text, "fresh");
  EXPECT_EQ(b->length, 5);
  StringBuffer_set(b.get(), b->text + 2);  // a text inside the buffer itself
  EXPECT_STREQ(b->text, "esh");
  StringBuffer_add(b.get(), b->text);
  EXPECT_STREQ(b->text, "eshesh");
  StringBuffer_prepend(b.get(), b->text + 3);
  EXPECT_STREQ(b->text, "esheshesh");

  char* copy = StringBuffer_getCopy(b.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "esheshesh");
  EXPECT_NE(copy, b->text);
  pm_free(&copy);

  const int capacity = b->capacity;
  StringBuffer_prune(b.get());
  EXPECT_EQ(b->length, 0);
  EXPECT_STREQ(b->text, "");
  EXPECT_EQ(b->capacity, capacity);
}

TEST(StringBuffer, FormattedPrint) {
  BufferPtr b(StringBuffer_new("old"));
  const std::string long_arg(290, 'z');
  EXPECT_EQ(StringBuffer_printf(b.get(), "%s%010d", long_arg.c_str(), 42), 300);
  EXPECT_EQ(b->length, 300);
  EXPECT_EQ(std::string(b->text), long_arg + "0000000042");
  EXPECT_EQ(StringBuffer_addPrintf(b.get(), "|%d|%.2f", 7, 1.5), 7);
  EXPECT_EQ(std::string(b->text).substr(300), "|7|1.50");
  EXPECT_EQ(b->length, 307);
  EXPECT_EQ(StringBuffer_printf(b.get(), "%s", ""), 0);
  EXPECT_EQ(b->length, 0);
}

TEST(StringBuffer, DetachingTheText) {
  BufferPtr b(StringBuffer_new(std::string(3000, 'q').c_str()));
  char* text = StringBuffer_getBuffer(b.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), std::string(3000, 'q'));
  pm_free(&text);
  EXPECT_EQ(b->capacity, 1024);
  EXPECT_EQ(b->length, 0);
  EXPECT_STREQ(b->text, "");
  StringBuffer_add(b.get(), "again");
  char* owned = StringBuffer_deleteGet(b.release());
  EXPECT_STREQ(owned, "again");
  pm_free(&owned);
}

TEST(StringBuffer, RandomOperationsMatchStdString) {
  std::mt19937 rng(99);
  BufferPtr b(StringBuffer_new(nullptr));
  std::string reference;
  for (int step = 0; step < 4000; ++step) {
    const std::string piece(rng() % 300, static_cast<char>('a' + rng() % 26));
    switch (rng() % 6) {
      case 0: StringBuffer_add(b.get(), piece.c_str()); reference += piece; break;
      case 1: StringBuffer_prepend(b.get(), piece.c_str()); reference = piece + reference; break;
      case 2: StringBuffer_addChar(b.get(), 'Z'); reference += 'Z'; break;
      case 3: StringBuffer_addPrintf(b.get(), "<%s:%d>", piece.c_str(), step);
        reference += "<" + piece + ":" + std::to_string(step) + ">"; break;
      case 4: if (reference.size() > 20000) { StringBuffer_set(b.get(), piece.c_str()); reference = piece; } break;
      default: StringBuffer_addN(b.get(), piece.c_str(), static_cast<int>(piece.size() / 2));
        reference += piece.substr(0, piece.size() / 2); break;
    }
    ASSERT_EQ(b->length, static_cast<int>(reference.size()));
    ASSERT_LT(b->length, b->capacity);
    ASSERT_EQ(std::string(b->text), reference);
  }
}

}  // namespace
