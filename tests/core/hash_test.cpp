// lookup3 hashes and small text helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/containers/hash.h"
#include "pemlo.h"

namespace {

const char kFourScore[] = "Four score and seven years ago";  // 30 bytes

// Published lookup3 reference values (the family's own self-test driver).
TEST(Lookup3, PublishedValues) {
  struct Case {
    const char* key;
    std::uint32_t pc, pb;          // seeds in
    std::uint32_t want_c, want_b;  // results
  };
  const Case cases[] = {
      {"", 0, 0, 0xdeadbeefu, 0xdeadbeefu},
      {"", 0, 0xdeadbeefu, 0xbd5b7ddeu, 0xdeadbeefu},
      {"", 0xdeadbeefu, 0xdeadbeefu, 0x9c093ccdu, 0xbd5b7ddeu},
      {kFourScore, 0, 0, 0x17770551u, 0xce7226e6u},
      {kFourScore, 0, 1, 0xe3607caeu, 0xbd371de4u},
      {kFourScore, 1, 0, 0xcd628161u, 0x6cbea4b3u},
  };
  for (const Case& c : cases) {
    std::uint32_t pc = c.pc, pb = c.pb;
    pm::hashlittle2(c.key, std::strlen(c.key), &pc, &pb);
    EXPECT_EQ(pc, c.want_c) << c.key << " " << c.pc << " " << c.pb;
    EXPECT_EQ(pb, c.want_b) << c.key << " " << c.pc << " " << c.pb;
  }
  EXPECT_EQ(pm::hashlittle(kFourScore, 30, 0), 0x17770551u);
  EXPECT_EQ(pm::hashlittle(kFourScore, 30, 1), 0xcd628161u);
}

// Relations the family documents: on whole 32-bit words hashword equals
// hashlittle of the little-endian bytes (and hashword2 hashlittle2), and
// hashbig equals hashlittle of the bytes with every word reversed.
TEST(Lookup3, WordAndBigEndianFormsAgreeWithLittle) {
  std::mt19937 rng(12345);
  for (std::size_t words = 0; words <= 13; ++words) {
    std::vector<std::uint32_t> k(words);
    for (auto& w : k) w = rng();
    std::vector<std::uint8_t> le(words * 4), swapped(words * 4);
    for (std::size_t i = 0; i < words; ++i)
      for (int b = 0; b < 4; ++b) {
        le[4 * i + b] = static_cast<std::uint8_t>(k[i] >> (8 * b));
        swapped[4 * i + b] = static_cast<std::uint8_t>(k[i] >> (8 * (3 - b)));
      }
    for (std::uint32_t seed : {0u, 1u, 0xdeadbeefu}) {
      EXPECT_EQ(pm::hashword(k.data(), words, seed), pm::hashlittle(le.data(), le.size(), seed));
      EXPECT_EQ(pm::hashbig(swapped.data(), swapped.size(), seed),
                pm::hashlittle(le.data(), le.size(), seed));
      std::uint32_t c1 = seed, b1 = 7, c2 = seed, b2 = 7;
      pm::hashword2(k.data(), words, &c1, &b1);
      pm::hashlittle2(le.data(), le.size(), &c2, &b2);
      EXPECT_EQ(c1, c2);
      EXPECT_EQ(b1, b2);
    }
  }
}

TEST(Lookup3, LibrarySeeds) {
  std::uint32_t c = 1031, b = 19;
  pm::hashlittle2(kFourScore, 30, &c, &b);
  EXPECT_EQ(pm::pmi_hash64(kFourScore, 30), (std::uint64_t{b} << 32) | c);
  EXPECT_EQ(pm::pmi_hash32(kFourScore, 30), pm::hashlittle(kFourScore, 30, 1031));

  std::uint32_t p = 5, s = 6;
  EXPECT_EQ(pm::pmi_hash64_u(nullptr, 10, &p, &s), (std::uint64_t{6} << 32) | 5);
  EXPECT_EQ(p, 5u);
  std::uint64_t h = pm::pmi_hash64_u(kFourScore, 30, &p, &s);
  std::uint32_t c2 = 5, b2 = 6;
  pm::hashlittle2(kFourScore, 30, &c2, &b2);
  EXPECT_EQ(p, c2);
  EXPECT_EQ(s, b2);
  EXPECT_EQ(h, (std::uint64_t{b2} << 32) | c2);
}

TEST(TextHelpers, ItoaAndStrrev) {
  struct Case {
    int value, radix;
    const char* want;
  };
  const Case cases[] = {
      {-305, 10, "-305"}, {255, 16, "ff"},     {0, 10, "0"},
      {1023, 32, "vv"},   {5, 2, "101"},       {2147483647, 10, "2147483647"},
      {-2147483647 - 1, 10, "-2147483648"},    {7, 1, ""},
  };
  for (const Case& c : cases) {
    char buf[40];
    EXPECT_STREQ(pm::PMI_itoa(c.value, buf, c.radix), c.want) << c.value;
  }
  char a[] = "abc", e[] = "", one[] = "x", even[] = "abcd";
  EXPECT_STREQ(pm::PMI_strrev(a), "cba");
  EXPECT_STREQ(pm::PMI_strrev(e), "");
  EXPECT_STREQ(pm::PMI_strrev(one), "x");
  EXPECT_STREQ(pm::PMI_strrev(even), "dcba");
}

TEST(Platform, LetterAndText) {
  char letter = 0;
  EXPECT_EQ(pm::GetProdArch(&letter), 0);
  EXPECT_EQ(letter, 'G');
  char text[PM_MAX_ERRMSG_LENGTH];
  char code = 0;
  EXPECT_EQ(PMgetLibArch(text, &code), 0);
  EXPECT_EQ(code, 'G');
  EXPECT_STREQ(text, "Linux 64arm");
  EXPECT_EQ(PMgetLibArch(nullptr, nullptr), 0);
  EXPECT_STREQ(pm::platform_text('D'), "Linux 64x86");
  EXPECT_STREQ(pm::platform_text('Z'), "? (unknown)");
}

TEST(DebugHook, RemembersFirstEnvironmentOnly) {
  auto* first = reinterpret_cast<EnvRecord*>(0x10);
  auto* second = reinterpret_cast<EnvRecord*>(0x20);
  pm::dbgSetEnv(nullptr);
  pm::dbgSetEnv(first);
  pm::dbgSetEnv(second);
  EXPECT_EQ(pm::dbgGetEnv(), first);
  pm::dbgSetEnv(nullptr);
  EXPECT_EQ(pm::dbgGetEnv(), nullptr);
}

}  // namespace
