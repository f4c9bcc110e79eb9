// Typed allocation helpers and the small tokenizer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/alloc.h"
#include "pemlo.h"

namespace {

constexpr pm::alloc_count kAllBits = ~pm::alloc_count{0};

TEST(Alloc, ZeroCountStoresNullAndFreesOnResize) {
  int* p = reinterpret_cast<int*>(0x1234);  // a stale value, not a block
  EXPECT_EQ(pm::IntCalloc(&p, 0, PM_HERE), 0);
  EXPECT_EQ(p, nullptr);

  double* d = nullptr;
  ASSERT_EQ(pm::DoubleMalloc(&d, 10, PM_HERE), 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(pm::DoubleRealloc(&d, 0, PM_HERE), 0);  // frees (checked by ASan)
  EXPECT_EQ(d, nullptr);
}

TEST(Alloc, CallocZeroFillsAndReallocKeepsPrefix) {
  int* p = nullptr;
  ASSERT_EQ(pm::IntCalloc(&p, 1000, PM_HERE), 0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0);
  for (int i = 0; i < 1000; ++i) p[i] = i * 7;
  ASSERT_EQ(pm::IntRealloc(&p, 100000, PM_HERE), 0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], i * 7);
  ASSERT_EQ(pm::IntRealloc(&p, 10, PM_HERE), 0);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(p[i], i * 7);
  pm::pm_free(&p);
  EXPECT_EQ(p, nullptr);

  double* fresh = nullptr;  // resize of NULL allocates
  ASSERT_EQ(pm::DoubleRealloc(&fresh, 5, PM_HERE), 0);
  ASSERT_NE(fresh, nullptr);
  pm::pm_free(&fresh);

  char** names = nullptr;
  ASSERT_EQ(pm::CharPtrCalloc(&names, 3, PM_HERE), 0);
  EXPECT_EQ(names[2], nullptr);
  pm::pm_free(&names);
}

TEST(Alloc, ImpossibleCountsFailWith2001AndLeaveNull) {
  // Negative counts passed through the unsigned count, and byte sizes that
  // overflow, are refused instead of attempted.
  const pm::alloc_count counts[] = {
      kAllBits,                                        // -1
      static_cast<pm::alloc_count>(std::int64_t{-2}),  // -2
      pm::alloc_count{1} << 62,                        // bytes overflow
  };
  for (pm::alloc_count n : counts) {
    int* p = reinterpret_cast<int*>(0x1234);
    EXPECT_EQ(pm::IntMalloc(&p, n, PM_HERE), PMERR_OUT_OF_MEMORY) << n;
    EXPECT_EQ(p, nullptr);
    double* d = nullptr;
    EXPECT_EQ(pm::DoubleCalloc(&d, n, PM_HERE), PMERR_OUT_OF_MEMORY) << n;
    EXPECT_EQ(d, nullptr);

    char* c = nullptr;
    ASSERT_EQ(pm::CharMalloc(&c, 8, PM_HERE), 0);
    EXPECT_EQ(pm::CharRealloc(&c, n, PM_HERE), PMERR_OUT_OF_MEMORY) << n;
    EXPECT_EQ(c, nullptr);  // old block released, target cleared
  }
}

TEST(Alloc, PackedNamePointersFollowTheirBuffer) {
  std::vector<char> old_buf(32), new_buf(64);
  char** names = nullptr;
  ASSERT_EQ(pm::CharPtrMalloc(&names, 3, PM_HERE), 0);
  names[0] = old_buf.data();
  names[1] = old_buf.data() + 4;
  names[2] = old_buf.data() + 9;
  ASSERT_EQ(pm::PACharPtrRealloc(&names, new_buf.data(), 3, 5, PM_HERE), 0);
  EXPECT_EQ(names[0], new_buf.data());
  EXPECT_EQ(names[1], new_buf.data() + 4);
  EXPECT_EQ(names[2], new_buf.data() + 9);
  names[3] = new_buf.data() + 12;  // the caller fills the new entries
  names[4] = new_buf.data() + 20;

  // Same count: only the buffer moved.
  ASSERT_EQ(pm::PACharPtrRealloc(&names, old_buf.data(), 5, 5, PM_HERE), 0);
  EXPECT_EQ(names[2], old_buf.data() + 9);

  // Shrinking keeps the leading offsets.
  ASSERT_EQ(pm::PACharPtrRealloc(&names, new_buf.data(), 5, 2, PM_HERE), 0);
  EXPECT_EQ(names[1], new_buf.data() + 4);

  ASSERT_EQ(pm::PACharPtrRealloc(&names, new_buf.data(), 2, 0, PM_HERE), 0);
  EXPECT_EQ(names, nullptr);

  ASSERT_EQ(pm::PACharPtrRealloc(&names, new_buf.data(), 0, 4, PM_HERE), 0);
  ASSERT_NE(names, nullptr);  // NULL target: a fresh array
  pm::pm_free(&names);
}

std::vector<std::string> tokens(std::string text, const char* delims) {
  std::vector<std::string> out;
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  char* save = nullptr;
  for (char* t = pm::PM_strtok_r(buf.data(), delims, &save); t;
       t = pm::PM_strtok_r(nullptr, delims, &save))
    out.emplace_back(t);
  return out;
}

TEST(Tokenizer, SplitsOnAnyDelimiterRun) {
  struct Case {
    const char* text;
    const char* delims;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {",,a,,b,", ",", {"a", "b"}},
      {",,,", ",", {}},
      {"", ",", {}},
      {"one", ",", {"one"}},
      {" x\ty  z ", " \t", {"x", "y", "z"}},
  };
  for (const Case& c : cases) EXPECT_EQ(tokens(c.text, c.delims), c.want) << c.text;
}

TEST(Tokenizer, SavePointerStaysAtEndAfterLastToken) {
  char text[] = "a,b";
  char* save = nullptr;
  EXPECT_STREQ(pm::PM_strtok_r(text, ",", &save), "a");
  EXPECT_STREQ(pm::PM_strtok_r(nullptr, ",", &save), "b");
  EXPECT_EQ(*save, '\0');
  char* before = save;
  EXPECT_EQ(pm::PM_strtok_r(nullptr, ",", &save), nullptr);
  EXPECT_EQ(save, before);
}

}  // namespace
