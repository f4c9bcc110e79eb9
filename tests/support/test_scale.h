// Problem sizes for tests that also run under the sanitizers, where memory
// checks slow every access by an order of magnitude.
#pragma once

namespace pm_test {

#if defined(__SANITIZE_ADDRESS__) || defined(PEMLO_TEST_SANITIZED)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// `full` in a plain build, `full / divisor` (at least 1) under sanitizers.
constexpr int scaled(int full, int divisor = 16) {
  return kSanitizedBuild ? (full / divisor > 0 ? full / divisor : 1) : full;
}

}  // namespace pm_test
