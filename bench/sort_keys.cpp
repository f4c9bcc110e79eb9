// Key sorts on 1e7 doubles against std::sort in the same run.
//
// Each library sort orders a key array and moves a companion array along; the
// peer is std::sort over (key, companion) pairs, which does the same job. A
// plain std::sort of the keys alone is printed as well. Inputs come from a
// fixed seed; the degenerate shapes (sorted, reverse, all equal, two values)
// show that no input turns the quicksorts quadratic.
//
// Usage: bench_sort_keys [n]    (default 10000000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/sort/sort.h"

namespace {

double seconds_of(const std::function<void()>& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

std::vector<double> make_keys(const std::string& shape, int n, std::mt19937_64& rng) {
  std::vector<double> k(n);
  if (shape == "random") {
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    for (double& x : k) x = d(rng);
  } else if (shape == "sorted") {
    for (int i = 0; i < n; ++i) k[i] = i * 0.5;
  } else if (shape == "reverse") {
    for (int i = 0; i < n; ++i) k[i] = (n - i) * 0.5;
  } else if (shape == "all_equal") {
    std::fill(k.begin(), k.end(), 3.25);
  } else {  // two values
    for (double& x : k) x = static_cast<double>(rng() & 1);
  }
  return k;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000000;
  if (n < 1) return 1;
  std::mt19937_64 rng(20240611);
  std::printf("key sorts on %d doubles (companion moved along), ratio = time / std::sort of pairs\n", n);
  std::printf("%-10s %-28s %10s %8s %s\n", "input", "sort", "seconds", "ratio", "check");

  for (const std::string shape : {"random", "sorted", "reverse", "all_equal", "two_values"}) {
    const std::vector<double> keys = make_keys(shape, n, rng);

    std::vector<std::pair<double, int>> pairs(n);
    for (int i = 0; i < n; ++i) pairs[i] = {keys[i], i};
    const double peer = seconds_of([&] {
      std::sort(pairs.begin(), pairs.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
    });
    std::printf("%-10s %-28s %10.3f %8.2f\n", shape.c_str(), "std::sort (key, int) pairs", peer, 1.0);

    std::vector<double> alone = keys;
    const double plain = seconds_of([&] { std::sort(alone.begin(), alone.end()); });
    std::printf("%-10s %-28s %10.3f %8.2f\n", shape.c_str(), "std::sort keys only", plain, plain / peer);

    struct Member {
      const char* name;
      bool moves_ints;  // the companion is the int array, else the double array
      std::function<void(double* keys, int* ints, double* doubles)> run;
    };
    const Member members[] = {
        {"XSP_qsort_ID", true, [n](double* k, int* a, double*) { pm::XSP_qsort_ID(a, k, 0, n - 1); }},
        {"XSP_nqsort_ID", true, [n](double* k, int* a, double*) { pm::XSP_nqsort_ID(a, k, n); }},
        {"XSP_qsort_DD", false, [n](double* k, int*, double* d) { pm::XSP_qsort_DD(d, k, 0, n - 1); }},
        {"XSP_nqsort_DD", false, [n](double* k, int*, double* d) { pm::XSP_nqsort_DD(d, k, n); }},
    };
    for (const Member& m : members) {
      std::vector<double> k = keys;
      std::vector<int> ints(n);
      std::iota(ints.begin(), ints.end(), 0);
      std::vector<double> doubles(ints.begin(), ints.end());
      const double t = seconds_of([&] { m.run(k.data(), ints.data(), doubles.data()); });
      bool ok = std::is_sorted(k.begin(), k.end());
      for (int i = 0; ok && i < n; i += 9973) {
        const int id = m.moves_ints ? ints[i] : static_cast<int>(doubles[i]);
        ok = keys[id] == k[i];
      }
      std::printf("%-10s %-28s %10.3f %8.2f %s\n", shape.c_str(), m.name, t, t / peer,
                  ok ? "sorted" : "WRONG");
    }
  }
  return 0;
}
