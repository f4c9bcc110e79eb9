// Netlib models whose solves take minutes rather than seconds: the netlib
// tests skip them unless PEMLO_NETLIB_FULL=1 is set, which keeps the test
// suite inside its time budget on small machines.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace pm_test {

inline bool netlib_full_run() {
  const char* full = std::getenv("PEMLO_NETLIB_FULL");
  return full && std::strcmp(full, "0") != 0;
}

// The largest shared models, whose solves take the longest.
inline bool netlib_largest(const std::string& model) {
  static const char* const heavy[] = {"dfl001", "pilot87", "greenbea", "greenbeb"};
  for (const char* name : heavy)
    if (model == name) return true;
  return false;
}

// A largest model that this run leaves out.
inline bool netlib_heavy(const std::string& model) {
  return netlib_largest(model) && !netlib_full_run();
}

// A model of reference.tsv and its reference objective as written there.
struct NetlibEntry {
  std::string name, value;
};

// The models a netlib test runs, in the order of reference.tsv in `dir`:
// only PEMLO_NETLIB_ONLY when set, else all but the heavy ones (all of
// them when `with_heavy`). False when the data is absent.
inline bool netlib_selection(const std::string& dir, std::vector<NetlibEntry>* out,
                             bool with_heavy = false) {
  std::ifstream ref(dir + "/reference.tsv");
  if (!ref) return false;
  std::string header;
  std::getline(ref, header);
  const char* only = std::getenv("PEMLO_NETLIB_ONLY");
  NetlibEntry e;
  while (ref >> e.name >> e.value) {
    if (only ? e.name != only : (!with_heavy && netlib_heavy(e.name))) continue;
    out->push_back(e);
  }
  return true;
}

}  // namespace pm_test
