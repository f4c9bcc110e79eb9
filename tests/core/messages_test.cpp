// Message table: defaults, the message file, and PMgetErrorMessage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/messages.h"
#include "pemlo.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh temporary folder, so that "pmerr.txt" in the
// current folder is under the test's control.
class MessageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() /
           ("pemlo_msg_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    fs::current_path(dir_);
    ::unsetenv("CPEMLO");
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void write_file(const std::string& text, const fs::path& where = "pmerr.txt") {
    std::ofstream(where, std::ios::binary) << text;
  }
  static std::string message(int code, int* rc = nullptr) {
    char buf[PM_MAX_ERRMSG_LENGTH];
    std::memset(buf, 'x', sizeof buf);
    int r = PMgetErrorMessage(nullptr, code, buf);
    if (rc) *rc = r;
    return buf;
  }
  fs::path old_, dir_;
};

struct CodeCase {
  int code;
  int rc;
  const char* text;
};

TEST_F(MessageFileTest, DefaultTextsWithoutMessageFile) {
  const CodeCase cases[] = {
      {0, 0, "No errors."},
      {2001, 0, "Could not allocate enough memory."},
      {2010, 0, "Illegal NULL pointer as argument."},
      {2015, 0, "Internal error -- please contact PEMLO Systems.."},
      {2045, 0, "The specified basis status for  a constraint's slack//surplus is invalid."},
      {2383, 0, " No chance-constraints were loaded."},
      {2700, 0, "Scripting engine error."},
      {2020, 0, ""},   // no text
      {2750, 0, ""},   // highest code, no text
      {1, 0, ""},
      {2751, PMERR_INVALID_ERRORCODE, "Unknown error."},
      {-5, PMERR_INVALID_ERRORCODE, "Unknown error."},
      {1 << 30, PMERR_INVALID_ERRORCODE, "Unknown error."},
  };
  for (const CodeCase& c : cases) {
    int rc = -1;
    EXPECT_EQ(message(c.code, &rc), c.text) << c.code;
    EXPECT_EQ(rc, c.rc) << c.code;
  }
}

TEST_F(MessageFileTest, EveryDefaultTextMatchesTheCatalogue) {
  // The header's table is the one source; each code reads back its text.
#define CHECK_ENTRY(code, name, text) EXPECT_EQ(message(code), text) << code;
  PM_ERROR_TABLE(CHECK_ENTRY)
#undef CHECK_ENTRY
}

TEST_F(MessageFileTest, FileEntriesArePositionalAndReplaceDefaults) {
  write_file("junk before { 0, \"A\" } junk between\n{ 2001, \"B\nline\" }\n");
  EXPECT_EQ(message(0), "A");
  EXPECT_EQ(message(1), "B\nline");  // numbers are not interpreted
  EXPECT_EQ(message(2001), "");     // defaults are not loaded
  EXPECT_EQ(message(2), "");
}

TEST_F(MessageFileTest, FileWithoutBraceGivesEmptyTexts) {
  write_file("no entries here");
  for (int code : {0, 2001, 2010, 2750}) EXPECT_EQ(message(code), "") << code;
}

TEST_F(MessageFileTest, MalformedEntryKeepsEntriesReadBefore) {
  struct Case {
    const char* file;
    const char* code1;  // what entry 1 becomes
  };
  const Case cases[] = {
      {"{0,\"first\"} {1 \"no comma\"} {2,\"third\"}", "third"},  // comma of entry 2 used
      {"{0,\"first\"} {1, no quotes} {2,\"third\"}", "third"},     // no escapes: next quotes
      {"{0,\"first\"} {1, \"open", ""},                             // closing quote missing
      {"{0,\"first\"} {1, \"text\" ", ""},                          // right brace missing
      {"{0,\"first\"} {1 no comma at all", ""},
  };
  for (const Case& c : cases) {
    write_file(c.file);
    EXPECT_EQ(message(0), "first") << c.file;
    EXPECT_EQ(message(1), c.code1) << c.file;
    EXPECT_EQ(message(2), "") << c.file;
    EXPECT_EQ(message(2001), "") << c.file;
  }
}

TEST_F(MessageFileTest, OnlyTheFirst2752EntriesCount) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "{" + std::to_string(i) + ",\"m" + std::to_string(i) + "\"}\n";
  write_file(text);
  EXPECT_EQ(message(2750), "m2750");
  EXPECT_EQ(message(2001), "m2001");

  int capacity = 0, used = 0;
  int* offsets = nullptr;
  char* block = nullptr;
  ASSERT_EQ(pm::PMsetErrorMessages(&capacity, &used, &offsets, &block, "pmerr.txt"), 0);
  ASSERT_NE(offsets[2751], -1);
  EXPECT_STREQ(block + offsets[2751], "m2751");
  EXPECT_EQ(capacity, used + 1);  // trimmed after loading
  pm::PMfreeErrorMessages(&offsets, &block);
  EXPECT_EQ(offsets, nullptr);
  EXPECT_EQ(block, nullptr);
}

TEST_F(MessageFileTest, LongTextsGrowTheBlockAndAreCapped) {
  const std::string long_text(30000, 'q');  // larger than the initial block
  write_file("{0,\"short\"}{1,\"" + long_text + "\"}{2,\"after\"}");
  int capacity = 0, used = 0;
  int* offsets = nullptr;
  char* block = nullptr;
  ASSERT_EQ(pm::PMsetErrorMessages(&capacity, &used, &offsets, &block, "pmerr.txt"), 0);
  const std::string got = block + offsets[1];
  EXPECT_EQ(got, std::string(PM_MAX_ERRMSG_LENGTH - 1, 'q'));
  EXPECT_STREQ(block + offsets[2], "after");
  EXPECT_EQ(used, 6 + PM_MAX_ERRMSG_LENGTH + 6);
  EXPECT_EQ(capacity, used + 1);
  pm::PMfreeErrorMessages(&offsets, &block);

  // Growth rule on its own: a text that does not fit grows the block to
  // used + length + 10001.
  int off[PM_ERRMSG_SLOTS];
  for (int& o : off) o = -1;
  char* b = static_cast<char*>(std::malloc(16));
  int cap = 16, u = 0;
  ASSERT_EQ(pm::check_buf_len(&b, off, &cap, "abcdefghijkl", &u, 6), 0);
  EXPECT_EQ(cap, 16);  // 0 + 12 + 2 < 16: fits
  ASSERT_EQ(pm::check_buf_len(&b, off, &cap, "mnop", &u, 7), 0);
  EXPECT_EQ(cap, 13 + 4 + 10001);  // 13 + 4 + 2 >= 16: grows
  EXPECT_EQ(u, 18);
  EXPECT_EQ(off[7], 13);
  ASSERT_EQ(pm::check_buf_len(&b, off, &cap, "xy", &u, 8), 0);
  EXPECT_EQ(cap, 10018);  // fits: no growth
  EXPECT_STREQ(b + off[6], "abcdefghijkl");
  EXPECT_STREQ(b + off[8], "xy");
  std::free(b);
}

TEST_F(MessageFileTest, EmptyTextIsAnEmptyMessage) {
  write_file("{0,\"\"}{1,\"one\"}");
  int capacity = 0, used = 0;
  int* offsets = nullptr;
  char* block = nullptr;
  ASSERT_EQ(pm::PMsetErrorMessages(&capacity, &used, &offsets, &block, "pmerr.txt"), 0);
  EXPECT_EQ(offsets[0], 0);  // set, pointing at an empty text
  EXPECT_STREQ(block + offsets[0], "");
  EXPECT_STREQ(block + offsets[1], "one");
  EXPECT_EQ(offsets[2], -1);
  pm::PMfreeErrorMessages(&offsets, &block);
}

TEST_F(MessageFileTest, EnvironmentPathFollowsCPEMLO) {
  char path[4096];
  ASSERT_TRUE(pm::message_file_path(path, sizeof path));
  EXPECT_STREQ(path, "pmerr.txt");
  ::setenv("CPEMLO", "/some/folder", 1);
  ASSERT_TRUE(pm::message_file_path(path, sizeof path));
  EXPECT_STREQ(path, "/some/folder/pmerr.txt");
  char small[8];
  EXPECT_FALSE(pm::message_file_path(small, sizeof small));  // never truncated
  ::unsetenv("CPEMLO");
}

TEST_F(MessageFileTest, NullBufferIsRefused) {
  EXPECT_EQ(PMgetErrorMessage(nullptr, 2001, nullptr), PMERR_NULL_POINTER);
}

}  // namespace
