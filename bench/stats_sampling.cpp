// Sampler generation against the same draws done with Boost.Math and
// std::mt19937: Monte Carlo sampling of N points of a few distributions,
// and Latin-hypercube generation for S samplers of M points each. Prints
// the seconds of each and the ratio (ours / peer; below 1 is faster).
// Usage: bench_stats_sampling [N] [S] [M]   (defaults 1000000, 100, 10000)
#include <boost/math/distributions.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "pemlo.h"

namespace {

namespace bm = boost::math;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The peer's Latin hypercube: permutation by the same swaps, then one
// point per stratum through the quantile.
template <typename Dist>
double peer_lhs(std::mt19937& gen, const Dist& dist, int m, std::vector<double>& out) {
  std::vector<int> perm(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) perm[static_cast<std::size_t>(i)] = i + 1;
  const double scale = 1.0 / 4294967296.0;
  for (int i = 1; i < m; ++i) {
    const int j = i + static_cast<int>((m - i + 1) * (gen() * scale));
    std::swap(perm[static_cast<std::size_t>(i - 1)], perm[static_cast<std::size_t>(j - 1)]);
  }
  double sum = 0;
  for (int i = 0; i < m; ++i) {
    const double v = (perm[static_cast<std::size_t>(i)] - 1 + gen() * scale) / m;
    out[static_cast<std::size_t>(i)] = bm::quantile(dist, v);
    sum += out[static_cast<std::size_t>(i)];
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int samplers = argc > 2 ? std::atoi(argv[2]) : 100;
  const int m = argc > 3 ? std::atoi(argv[3]) : 10000;
  int err = 0;
  pPMenv env = PMcreateEnv(&err, nullptr);
  if (!env) return 1;
  pPMrg rg = PMcreateRG(env, 6);
  const double scale = 1.0 / 4294967296.0;

  struct Family {
    const char* name;
    int id;
    double p0, p1;
  };
  const Family families[] = {{"normal", 811, 0.0, 1.0},
                             {"exponential", 804, 2.0, 0.0},
                             {"gamma", 806, 1.0, 2.5},
                             {"uniform", 816, -1.0, 3.0}};
  std::printf("%-14s %12s %12s %8s\n", "monte carlo", "ours s", "boost s", "ratio");
  for (const Family& f : families) {
    pPMsample s = PMsampCreate(env, f.id, &err);
    PMsampSetDistrParam(s, 0, f.p0);
    if (f.id != 804) PMsampSetDistrParam(s, 1, f.p1);
    PMsampSetRG(s, rg);
    PMsetRGSeed(rg, 1);
    auto start = Clock::now();
    const int rc = PMsampGenerate(s, PM_MONTECARLO, n);
    const double ours = seconds_since(start);

    std::mt19937 gen(1);
    std::vector<double> peer(static_cast<std::size_t>(n));
    start = Clock::now();
    for (int i = 0; i < n; ++i) {
      const double u = gen() * scale;
      switch (f.id) {
        case 811: peer[static_cast<std::size_t>(i)] = bm::quantile(bm::normal(f.p0, f.p1), u); break;
        case 804: peer[static_cast<std::size_t>(i)] = bm::quantile(bm::exponential(f.p0), u); break;
        case 806: peer[static_cast<std::size_t>(i)] = bm::quantile(bm::gamma_distribution<>(f.p1, f.p0), u); break;
        default: peer[static_cast<std::size_t>(i)] = bm::quantile(bm::uniform(f.p0, f.p1), u); break;
      }
    }
    const double theirs = seconds_since(start);
    std::printf("%-14s %12.4f %12.4f %8.2f%s\n", f.name, ours, theirs, ours / theirs,
                rc ? "  (generation failed)" : "");
    PMsampDelete(&s);
  }

  // Latin hypercube: S normal samplers of M points.
  std::vector<pPMsample> set;
  for (int k = 0; k < samplers; ++k) {
    pPMsample s = PMsampCreate(env, 811, &err);
    PMsampSetDistrParam(s, 0, 0.0);
    PMsampSetDistrParam(s, 1, 1.0);
    PMsampSetRG(s, rg);
    set.push_back(s);
  }
  PMsetRGSeed(rg, 7);
  auto start = Clock::now();
  int failures = 0;
  for (pPMsample s : set) failures += PMsampGenerate(s, PM_LATINSQUARE, m) != 0;
  const double ours = seconds_since(start);
  std::mt19937 gen(7);
  std::vector<double> out(static_cast<std::size_t>(m));
  double checksum = 0;
  start = Clock::now();
  for (int k = 0; k < samplers; ++k) checksum += peer_lhs(gen, bm::normal(0.0, 1.0), m, out);
  const double theirs = seconds_since(start);
  std::printf("%-14s %12.4f %12.4f %8.2f  (%d x %d points%s; checksum %.3g)\n", "latin hypercube",
              ours, theirs, ours / theirs, samplers, m, failures ? ", failures" : "", checksum);
  for (pPMsample& s : set) PMsampDelete(&s);
  PMdisposeRG(&rg);
  PMdeleteEnv(&env);
  return 0;
}
