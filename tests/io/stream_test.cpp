// Stream layer: the four kinds of target, block and line reads, buffered
// writes, misuse and the error texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/env.h"
#include "io/stream.h"
#include "io_fixture.h"

namespace {

using iotest::IoTest;

std::string read_all(EnvRecord* env, pms_stream* s, int chunk) {
  std::string out;
  std::string buf(static_cast<std::size_t>(chunk), '\0');
  for (int got; (got = pm::pms_fread(env, s, buf.data(), chunk)) > 0;)
    out.append(buf.data(), static_cast<std::size_t>(got));
  return out;
}

std::string pattern_text(std::size_t size) {
  std::string text;
  for (std::size_t k = 0; text.size() < size; ++k) text += "line " + std::to_string(k) + "\n";
  text.resize(size);
  return text;
}

TEST_F(IoTest, WriteThenReadPlainAndCompressed) {
  const std::string text = pattern_text(3 * 8192 + 123);
  for (const char* name : {"s.txt", "s.txt.gz"}) {
    SCOPED_TRACE(name);
    const std::string p = path(name);
    pms_stream* out = pm::pms_fopen(env_, p.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // pieces of odd sizes across the buffer boundary, and formatted text
    std::size_t done = 0;
    const int pieces[] = {1, 7, 100, 4000, 9000, 8192};
    for (int k = 0; done < text.size() - 100; ++k) {
      const int piece = static_cast<int>(std::min<std::size_t>(
          static_cast<std::size_t>(pieces[k % 6]), text.size() - 100 - done));
      ASSERT_EQ(pm::pms_fwrite(env_, out, text.data() + done, piece), piece);
      done += static_cast<std::size_t>(piece);
    }
    const std::string rest = text.substr(done);
    ASSERT_LT(rest.size(), 4096u);
    EXPECT_EQ(pm::pms_format(env_, out, "%s", rest.c_str()), static_cast<int>(rest.size()));
    EXPECT_EQ(pm::pms_format(env_, out, "%s", ""), 0);
    EXPECT_EQ(pm::pms_fclose(env_, out), 0);
    // compressed on disk only when the name ends in ".gz"
    const std::string raw = iotest::read_file(p);
    EXPECT_EQ(raw == text, std::strcmp(name, "s.txt") == 0);

    pms_stream* in = pm::pms_fopen(env_, p.c_str(), "r");
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(read_all(env_, in, 1000) == text);
    EXPECT_NE(pm::pms_feof(in), 0);
    pm::pms_rewind(in);
    EXPECT_EQ(pm::pms_getc(env_, in), 'l');
    EXPECT_EQ(pm::pms_fclose(env_, in), 0);
  }
}

TEST_F(IoTest, OnlyLowerCaseGzIsDecompressed) {
  const std::string text = "plain text\n";
  for (const char* name : {"a.mps.GZ", "a.mps.gz.bak"}) {
    const std::string p = file(name, text);  // written plain
    pms_stream* in = pm::pms_fopen(env_, p.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->flags & pm::PMS_GZIP, 0);
    EXPECT_EQ(read_all(env_, in, 64), text);
    pm::pms_fclose(env_, in);
  }
}

TEST_F(IoTest, ShortReadThenEndOfInput) {
  const std::string p = file("short.txt", "abcde");
  pms_stream* in = pm::pms_fopen(env_, p.c_str(), "r");
  ASSERT_NE(in, nullptr);
  char buf[16];
  EXPECT_EQ(pm::pms_fread(env_, in, buf, 16), 5);
  EXPECT_EQ(pm::pms_feof(in), 0);  // a short read does not set the bit
  EXPECT_EQ(pm::pms_fread(env_, in, buf, 16), 0);
  EXPECT_NE(pm::pms_feof(in), 0);
  EXPECT_EQ(pm::pms_getc(env_, in), -1);
  pm::pms_fclose(env_, in);
}

TEST_F(IoTest, LinesInPieces) {
  const std::string p = file("lines.txt", "first line\nsecond\nlast without feed");
  pms_stream* in = pm::pms_fopen(env_, p.c_str(), "r");
  ASSERT_NE(in, nullptr);
  char buf[64];
  buf[0] = 'x';
  EXPECT_EQ(pm::pms_fgets(env_, buf, 1, in), nullptr);
  EXPECT_STREQ(buf, "");
  char* end = pm::pms_fgets(env_, buf, 6, in);  // at most 5 bytes
  ASSERT_EQ(end, buf + 5);
  EXPECT_STREQ(buf, "first");
  end = pm::pms_fgets(env_, buf, sizeof buf, in);
  EXPECT_STREQ(buf, " line\n");
  EXPECT_EQ(end, buf + 6);
  EXPECT_NE(pm::pms_fgets(env_, buf, sizeof buf, in), nullptr);
  EXPECT_STREQ(buf, "second\n");
  // the last line is stored but reported as the end
  EXPECT_EQ(pm::pms_fgets(env_, buf, sizeof buf, in), nullptr);
  EXPECT_STREQ(buf, "last without feed");
  pm::pms_fclose(env_, in);
}

TEST_F(IoTest, NullDeviceAndStandardStreams) {
  pms_stream* in = pm::pms_fopen(env_, "/dev/null", "r");
  ASSERT_NE(in, nullptr);
  char buf[8];
  EXPECT_EQ(pm::pms_fread(env_, in, buf, 8), 0);
  EXPECT_NE(pm::pms_feof(in), 0);
  EXPECT_EQ(pm::pms_fclose(env_, in), 0);
  pms_stream* out = pm::pms_fopen(env_, "/dev/null", "w");
  ASSERT_NE(out, nullptr);
  const std::string big(20000, 'z');
  EXPECT_EQ(pm::pms_fwrite(env_, out, big.data(), static_cast<int>(big.size())), 20000);
  EXPECT_EQ(pm::pms_fclose(env_, out), 0);
  pms_stream* std_out = pm::pms_fopen(env_, "/dev/stdout", "w");
  ASSERT_NE(std_out, nullptr);
  EXPECT_EQ(std_out->flags & pm::PMS_STD, pm::PMS_STD);
  EXPECT_EQ(pm::pms_fclose(env_, std_out), 0);
  EXPECT_NE(std::fputs("", stdout), EOF);  // standard output stays open
}

// A caller's misuse is answered with the failure value; the process lives on.
TEST_F(IoTest, MisuseFailsWithoutEndingTheProcess) {
  const std::string p = file("m.txt", "x");
  EXPECT_EQ(pm::pms_fopen(env_, p.c_str(), "r+"), nullptr);
  pms_stream* in = pm::pms_fopen(env_, p.c_str(), "r");
  ASSERT_NE(in, nullptr);
  char c = 0;
  EXPECT_EQ(pm::pms_fwrite(env_, in, &c, 1), -1);
  EXPECT_EQ(pm::pms_fread(env_, in, &c, 0), -1);
  EXPECT_EQ(pm::pms_format(env_, in, "x"), -1);
  pm::pms_fclose(env_, in);
  pms_stream* out = pm::pms_fopen(env_, path("o.txt").c_str(), "w");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(pm::pms_fread(env_, out, &c, 1), -1);
  EXPECT_EQ(pm::pms_getc(env_, out), -1);
  EXPECT_EQ(pm::pms_fwrite(env_, out, &c, 0), -1);
  // a formatted text too long for the buffer is refused, not cut short
  const std::string huge(5000, 'h');
  EXPECT_EQ(pm::pms_format(env_, out, "%s", huge.c_str()), -1);
  EXPECT_NE(pm::pms_ioerr(out), 0);
  pm::pms_fclose(env_, out);
}

TEST_F(IoTest, ErrorTexts) {
  EXPECT_EQ(pm::pms_fopen(env_, (dir_ + "/missing/file").c_str(), "r"), nullptr);
  EXPECT_STREQ(env_->stream_error, pm::pms_strerror(ENOENT));
  const std::string long_text(2000, 'e');
  pm::pms_errmsg(env_, long_text.c_str());
  EXPECT_EQ(std::strlen(env_->stream_error), 1023u);
  pm::pms_errmsg(env_, "ends in a feed\n");
  EXPECT_STREQ(env_->stream_error, "ends in a feed");
  pm::pms_errmsg(env_, "");
  EXPECT_STREQ(env_->stream_error, "");
}

TEST_F(IoTest, CorruptGzipReportsAnError) {
  std::string text(100000, 'q');
  const std::string p = path("bad.gz");
  iotest::write_gzip(p, text);
  std::string raw = iotest::read_file(p);
  for (std::size_t k = 20; k < raw.size() - 8; k += 7) raw[k] = static_cast<char>(raw[k] ^ 0x5a);
  iotest::write_file(p, raw);
  pms_stream* in = pm::pms_fopen(env_, p.c_str(), "r");
  ASSERT_NE(in, nullptr);
  char buf[4096];
  int got = 0;
  while ((got = pm::pms_fread(env_, in, buf, sizeof buf)) > 0) {
  }
  EXPECT_EQ(got, -1);
  EXPECT_NE(pm::pms_ioerr(in), 0);
  EXPECT_STRNE(env_->stream_error, "");
  pm::pms_fclose(env_, in);
}

}  // namespace
