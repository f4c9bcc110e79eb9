// Netlib models whose solves take minutes rather than seconds: the netlib
// tests skip them unless PEMLO_NETLIB_FULL=1 is set, which keeps the test
// suite inside its time budget on small machines.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

namespace pm_test {

inline bool netlib_full_run() {
  const char* full = std::getenv("PEMLO_NETLIB_FULL");
  return full && std::strcmp(full, "0") != 0;
}

inline bool netlib_heavy(const std::string& model) {
  static const char* const heavy[] = {"dfl001", "pilot87", "greenbea", "greenbeb"};
  for (const char* name : heavy)
    if (model == name) return !netlib_full_run();
  return false;
}

}  // namespace pm_test
