// Check of a generated block of include/pemlo.h against the table it comes
// from; with the named environment variable set, the block is rewritten.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace pm_test {

inline std::string public_header_path() {
  // The project root comes from the build: __FILE__ may be relative when the
  // compiler cache rewrites paths.
  return std::string(PEMLO_SOURCE_DIR) + "/include/pemlo.h";
}

// `wanted` runs from its "/* BEGIN ..." line through `end_line` inclusive.
inline void expect_header_block(const std::string& begin, const std::string& end_line,
                                const std::string& wanted, const char* update_env) {
  const std::string path = public_header_path();
  std::ifstream in(path);
  ASSERT_TRUE(in) << path;
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string header = buffer.str();
  const auto b = header.find(begin);
  const auto e = header.find(end_line);
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(e, std::string::npos);
  const std::string current = header.substr(b, e + end_line.size() - b);
  if (current != wanted && std::getenv(update_env)) {
    header.replace(b, current.size(), wanted);
    std::ofstream(path) << header;
    GTEST_SKIP() << "block regenerated in " << path;
  }
  EXPECT_EQ(current, wanted) << "run with " << update_env << "=1 to regenerate";
}

}  // namespace pm_test
