// Name hash table against std::unordered_map: insert 1e6 names in order,
// then look every one up in a shuffled order (fixed seed) and as many absent
// names, in one run. Prints the best of a few repetitions of each and the
// ratio (ours / peer; below 1 is faster).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/alloc.h"
#include "core/containers/hashtable.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Result {
  double insert = 1e30;
  double lookup = 1e30;
  long long checksum = 0;
};

Result run_table(const std::vector<std::string>& names, const std::vector<std::string>& queries,
                 const std::vector<std::string>& absent) {
  Result r;
  HashTable table{};
  char** slots = nullptr;
  char* buffer = nullptr;
  pm::PMclearHashTable(&table);
  auto start = Clock::now();
  if (pm::HashTable_Initialize(&table, &slots, &buffer,
                               static_cast<std::uint32_t>(names.size())) != 0) {
    std::fprintf(stderr, "initialisation failed\n");
    return r;
  }
  for (std::size_t i = 0; i < names.size(); ++i)
    pm::HashTable_Insert(&table, names[i].c_str(), static_cast<int>(i), &slots, &buffer);
  r.insert = seconds_since(start);
  start = Clock::now();
  for (const std::string& name : queries) {
    int value = 0;
    if (pm::HashTable_Lookup(&table, name.c_str(), &value) >= 0) r.checksum += value;
  }
  for (const std::string& name : absent)
    r.checksum += pm::HashTable_Lookup(&table, name.c_str(), nullptr);
  r.lookup = seconds_since(start);
  pm::HashTable_Delete(&table);
  pm::pm_free(&slots);
  pm::pm_free(&buffer);
  return r;
}

Result run_peer(const std::vector<std::string>& names, const std::vector<std::string>& queries,
                const std::vector<std::string>& absent) {
  Result r;
  auto start = Clock::now();
  std::unordered_map<std::string, int> map;
  map.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) map.emplace(names[i], static_cast<int>(i));
  r.insert = seconds_since(start);
  start = Clock::now();
  for (const std::string& name : queries) {
    auto it = map.find(name);
    if (it != map.end()) r.checksum += it->second;
  }
  for (const std::string& name : absent) r.checksum += map.count(name) ? 0 : -1;
  r.lookup = seconds_since(start);
  return r;
}

}  // namespace

int main() {
  constexpr int kNames = 1000000;
  constexpr int kRepeats = 3;
  std::vector<std::string> names, absent;
  names.reserve(kNames);
  absent.reserve(kNames);
  for (int i = 0; i < kNames; ++i) {
    names.push_back((i % 2 ? "R" : "C") + std::to_string(i));
    absent.push_back("X" + std::to_string(i));
  }
  std::vector<std::string> queries = names;
  std::shuffle(queries.begin(), queries.end(), std::mt19937(12345));

  Result ours, peer;
  for (int rep = 0; rep < kRepeats; ++rep) {
    const Result a = run_table(names, queries, absent);
    const Result b = run_peer(names, queries, absent);
    ours.insert = std::min(ours.insert, a.insert);
    ours.lookup = std::min(ours.lookup, a.lookup);
    ours.checksum = a.checksum;
    peer.insert = std::min(peer.insert, b.insert);
    peer.lookup = std::min(peer.lookup, b.lookup);
    peer.checksum = b.checksum;
  }
  if (ours.checksum != peer.checksum)
    std::printf("checksums differ: %lld vs %lld\n", ours.checksum, peer.checksum);

  const double ours_total = ours.insert + ours.lookup;
  const double peer_total = peer.insert + peer.lookup;
  std::printf("names: %d, looked up in shuffled order, plus %d absent lookups; best of %d\n",
              kNames, kNames, kRepeats);
  std::printf("%-22s %10s %10s %10s\n", "", "insert s", "lookup s", "total s");
  std::printf("%-22s %10.4f %10.4f %10.4f\n", "HashTable", ours.insert, ours.lookup, ours_total);
  std::printf("%-22s %10.4f %10.4f %10.4f\n", "std::unordered_map", peer.insert, peer.lookup,
              peer_total);
  std::printf("ratio HashTable/std::unordered_map: insert %.2f, lookup %.2f, total %.2f\n",
              ours.insert / peer.insert, ours.lookup / peer.lookup, ours_total / peer_total);
  return 0;
}
