// The LU engines the benchmarks compare, by the value of the LU core
// parameter, and the names their reports print.
#pragma once

// SLU first: the others' ratios are taken against it.
constexpr int kLuEngines[] = {4, 3, 7};

inline const char* lu_engine_name(int lu_core) {
  switch (lu_core) {
    case 3:
      return "CLU";
    case 7:
      return "XHLU";
    default:
      return "SLU";
  }
}
