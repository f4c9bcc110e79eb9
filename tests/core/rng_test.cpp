// Random-number generators: every kind against a published reference or an
// independent re-computation, the multi-thread buffer against std::mt19937
// streams, and the permutation helpers.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include "core/env.h"
#include "core/rng/rng.h"
#include "stats/sampler.h"
#include "pemlo.h"

namespace {

class RngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = -1;
    env_ = PMcreateEnv(&err, nullptr);
    ASSERT_NE(env_, nullptr);
    ASSERT_EQ(err, 0);
  }
  void TearDown() override { PMdeleteEnv(&env_); }

  pPMrg make(int kind, int seed) {
    pPMrg rg = PMcreateRG(env_, kind);
    EXPECT_NE(rg, nullptr);
    if (rg) PMsetRGSeed(rg, seed);
    return rg;
  }

  pPMenv env_ = nullptr;
};

constexpr double kTwoPowMinus32 = 1.0 / 4294967296.0;

TEST_F(RngTest, MersenneTwisterMatchesReferenceAndStdMt19937) {
  // The reference generator's first output for seed 5489, both for an
  // explicit seed and for a generator that was never seeded.
  pPMrg seeded = make(6, 5489);
  pPMrg fresh = PMcreateRG(env_, -1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(PMgetDoubleRV(seeded), 3499211612.0 * kTwoPowMinus32);
  EXPECT_NEAR(PMgetDoubleRV(fresh), 0.8147236919, 1e-10);
  PMdisposeRG(&seeded);
  PMdisposeRG(&fresh);
  EXPECT_EQ(seeded, nullptr);

  for (int seed : {1, 5489, 123456789, -7, 2147483647}) {
    pPMrg rg = make(6, seed);
    std::mt19937 ref(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(PMgetDoubleRV(rg), ref() * kTwoPowMinus32) << seed << " " << i;
    EXPECT_EQ(PMgetInitSeed(rg), seed);
    PMdisposeRG(&rg);
  }
}

// MRG32k3a with 64-bit integer arithmetic, written from L'Ecuyer's
// recurrences: x1[n] = (1403580 x1[n-2] - 810728 x1[n-3]) mod m1,
// x2[n] = (527612 x2[n-1] - 1370589 x2[n-3]) mod m2.
struct Mrg32k3a {
  static constexpr std::int64_t m1 = 4294967087LL, m2 = 4294944443LL;
  std::int64_t x1[3], x2[3];  // oldest first
  double next() {
    std::int64_t p1 = ((1403580LL * x1[1] - 810728LL * x1[0]) % m1 + m1) % m1;
    std::int64_t p2 = ((527612LL * x2[2] - 1370589LL * x2[0]) % m2 + m2) % m2;
    x1[0] = x1[1]; x1[1] = x1[2]; x1[2] = p1;
    x2[0] = x2[1]; x2[1] = x2[2]; x2[2] = p2;
    std::int64_t d = p1 - p2;
    if (d <= 0) d += m1;
    return static_cast<double>(d) / static_cast<double>(m1);
  }
};

TEST_F(RngTest, Mrg32k3aFollowsTheRecurrence) {
  // Published first output of MRG32k3a from the seed 12345 in all six
  // places, 0.127011122046577 (L'Ecuyer's reference code divides by m1 + 1;
  // this generator by m1, a relative change of 2.3e-10).
  pPMrg rg = PMcreateRG(env_, 1);
  for (double& s : rg->recursive_state) s = 12345.0;
  EXPECT_NEAR(PMgetDoubleRV(rg), 0.127011122046577, 1e-10);

  // Seed 1 by hand: s = (2, 1, 1, 0, 32768, 1), so component 1 holds (in
  // age order, oldest first) 32768, 1, 2 and component 2 holds 1, 0, 1.
  PMsetRGSeed(rg, 1);
  const double expected_state[6] = {2, 1, 1, 0, 32768, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rg->recursive_state[i], expected_state[i]) << i;
  Mrg32k3a ref{{32768, 1, 2}, {1, 0, 1}};
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(PMgetDoubleRV(rg), ref.next()) << i;

  // Other seeds: the recurrence from whatever state the seeding produced.
  for (int seed : {987654321, -5, 40000}) {
    PMsetRGSeed(rg, seed);
    const double* s = rg->recursive_state;
    Mrg32k3a r{{static_cast<std::int64_t>(s[4]), static_cast<std::int64_t>(s[2]),
                static_cast<std::int64_t>(s[0])},
               {static_cast<std::int64_t>(s[5]), static_cast<std::int64_t>(s[3]),
                static_cast<std::int64_t>(s[1])}};
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(PMgetDoubleRV(rg), r.next()) << seed << " " << i;
  }
  PMdisposeRG(&rg);

  // An unseeded record has equal components (all 0) and returns 1.0.
  pPMrg unseeded = PMcreateRG(env_, 1);
  EXPECT_EQ(PMgetDoubleRV(unseeded), 1.0);
  PMdisposeRG(&unseeded);
}

TEST_F(RngTest, CongruentialKindsMatchModularArithmetic) {
  // Kind 2: one multiplication by 742938285 = 21309 * 34865 modulo 2^31 - 1.
  for (int seed : {1, 42, 2147483646, -3}) {
    pPMrg rg = make(2, seed);
    std::int64_t x = seed >= 0 ? seed : static_cast<std::int64_t>(seed) - 2147483647 + 4294967296LL;
    for (int i = 0; i < 2000; ++i) {
      x = (x * 742938285LL) % 2147483647LL;
      ASSERT_EQ(PMgetDoubleRV(rg), static_cast<double>(x) * 4.656612875e-10) << seed << " " << i;
    }
    PMdisposeRG(&rg);
  }

  // Kind 3: two multiplicative generators combined through a 32-entry
  // shuffle table, warmed up by 8 discarded and 32 stored steps.
  for (int seed : {1, -17, 20260101}) {
    pPMrg rg = make(3, seed);
    const std::int64_t m1 = 2147483563, m2 = 2147483399;
    std::int64_t a = std::abs(static_cast<std::int64_t>(seed));
    std::int64_t b = a;
    std::vector<std::int64_t> table(32);
    for (int step = 0; step < 40; ++step) {
      a = (40014 * a) % m1;
      if (step >= 8) table[static_cast<std::size_t>(39 - step)] = a;
    }
    std::int64_t out = table[0];
    for (int i = 0; i < 2000; ++i) {
      a = (40014 * a) % m1;
      b = (40692 * b) % m2;
      const auto slot = static_cast<std::size_t>(out / (1 + (m1 - 1) / 32));
      out = table[slot] - b;
      table[slot] = a;
      if (out < 1) out += m1 - 1;
      const double expected = std::min(static_cast<double>(out) / m1, 0.99999988);
      ASSERT_DOUBLE_EQ(PMgetDoubleRV(rg), expected) << seed << " " << i;
    }
    PMdisposeRG(&rg);
  }
}

TEST_F(RngTest, SubtractiveKindsFollowTheirLaggedRecurrences) {
  // Kind 4: after seeding, the table ma[1..55] is the start of a sequence
  // y[n] = y[n-55] - y[n-24] (mod 10^9) whose later terms are the draws.
  for (int seed : {1, 314159, -271828}) {
    pPMrg rg = make(4, seed);
    std::vector<std::int64_t> y(rg->subtractive_table + 1, rg->subtractive_table + 56);
    // The seeded table itself, from Knuth's initialisation.
    std::vector<std::int64_t> ma(56, 0);
    std::int64_t mj = std::llabs(161803398 - std::llabs(seed)) % 1000000000;
    ma[55] = mj;
    std::int64_t mk = 1;
    for (int i = 1; i <= 54; ++i) {
      const int ii = (21 * i) % 55;
      ma[static_cast<std::size_t>(ii)] = mk;
      mk = (mj - mk + 1000000000) % 1000000000;
      mj = ma[static_cast<std::size_t>(ii)];
    }
    for (int k = 0; k < 4; ++k)
      for (int i = 1; i <= 55; ++i)
        ma[static_cast<std::size_t>(i)] =
            (ma[static_cast<std::size_t>(i)] - ma[static_cast<std::size_t>(1 + (i + 30) % 55)] + 1000000000) %
            1000000000;
    ASSERT_TRUE(std::equal(y.begin(), y.end(), ma.begin() + 1));
    for (int i = 0; i < 3000; ++i) {
      const std::size_t n = y.size();
      y.push_back((y[n - 55] - y[n - 24] + 1000000000) % 1000000000);
      ASSERT_EQ(PMgetDoubleRV(rg), static_cast<double>(y.back()) * 1e-9) << seed << " " << i;
    }
    PMdisposeRG(&rg);
  }

  // Kind 5: the seeded table is generation 0 of y[n] = y[n-55] - y[n-24]
  // (mod 1); the draws are generations 3, 4, ... without position 0.
  for (int seed : {1, 99991, -12}) {
    pPMrg rg = make(5, seed);
    std::vector<double> y(55, 0.0);
    const double v = static_cast<double>(static_cast<std::uint64_t>(static_cast<std::int64_t>(seed))) /
                     2147483647.0;
    y[54] = v;
    y[21] = 1e-9;
    double mk = v - 1e-9 < 0 ? v - 1e-9 + 1.0 : v - 1e-9;
    double mj = 1e-9;
    for (int i = 2; i <= 54; ++i) {
      const auto ii = static_cast<std::size_t>((21 * i) % 54);
      y[ii] = mk;
      mk = mj - mk < 0 ? mj - mk + 1.0 : mj - mk;
      mj = y[ii];
    }
    while (y.size() < 55 * 8) {
      const std::size_t n = y.size();
      const double d = y[n - 55] - y[n - 24];
      y.push_back(d < 0 ? d + 1.0 : d);
    }
    std::size_t n = 55 * 3;
    for (int i = 0; i < 55 * 4; ++i) {
      if (++n % 55 == 0) ++n;  // position 0 is never returned
      ASSERT_EQ(PMgetDoubleRV(rg), y[n]) << seed << " " << i;
    }
    PMdisposeRG(&rg);
  }
}

TEST_F(RngTest, PlatformKindUsesRand) {
  pPMrg rg = make(0, 77);
  std::vector<double> ours;
  for (int i = 0; i < 50; ++i) ours.push_back(PMgetDoubleRV(rg));
  std::srand(77);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ours[static_cast<std::size_t>(i)], std::rand() / 2147483647.0);
  PMdisposeRG(&rg);
}

TEST_F(RngTest, ConcurrentDrawsFromSeparateGeneratorsKeepTheirStreams) {
  std::vector<pPMrg> rgs;
  for (int k = 0; k < 4; ++k) rgs.push_back(make(k % 2 ? 6 : 1, 100 + k));
  std::vector<std::vector<double>> drawn(4);
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k)
    threads.emplace_back([&, k] {
      for (int i = 0; i < 20000; ++i) drawn[static_cast<std::size_t>(k)].push_back(PMgetDoubleRV(rgs[static_cast<std::size_t>(k)]));
    });
  for (auto& t : threads) t.join();
  for (int k = 0; k < 4; ++k) {
    pPMrg twin = make(k % 2 ? 6 : 1, 100 + k);
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(drawn[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)], PMgetDoubleRV(twin));
    PMdisposeRG(&twin);
    PMdisposeRG(&rgs[static_cast<std::size_t>(k)]);
  }
}

TEST_F(RngTest, CreationSeedingAndIntegerDraws) {
  EXPECT_EQ(PMcreateRG(env_, 7), nullptr);
  EXPECT_EQ(PMcreateRG(env_, -2), nullptr);
  EXPECT_EQ(PMcreateRG(nullptr, 6), nullptr);
  pPMrg rg = PMcreateRG(env_, -1);
  int kind_threads = 0;
  EXPECT_EQ(PMgetRGNumThreads(rg, &kind_threads), 0);
  EXPECT_EQ(kind_threads, 1);
  EXPECT_EQ(PMgetRGNumThreads(rg, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetInitSeed(rg), 0);

  // Seed 0 takes a positive seed from the clock.
  PMsetRGSeed(rg, 0);
  EXPECT_GT(PMgetInitSeed(rg), 0);

  // Degenerate ranges return low and draw nothing.
  PMsetRGSeed(rg, 11);
  std::mt19937 ref(11);
  EXPECT_EQ(PMgetInt32RV(rg, 5, 5), 5);
  EXPECT_EQ(PMgetInt32RV(rg, 7, 3), 7);
  // low + trunc((high - low + 1) u), over the whole int range as well.
  for (auto [low, high] : {std::pair{1, 6}, std::pair{-10, 10}, std::pair{INT32_MIN, INT32_MAX}}) {
    for (int i = 0; i < 200; ++i) {
      const double u = ref() * kTwoPowMinus32;
      const double span = static_cast<double>(high) - low + 1.0;
      const double expected = std::min(static_cast<double>(low) + std::trunc(span * u), static_cast<double>(high));
      ASSERT_EQ(PMgetInt32RV(rg, low, high), static_cast<int>(expected));
    }
  }
  PMdisposeRG(&rg);
  PMdisposeRG(&rg);  // NULL: nothing
  PMdisposeRG(nullptr);
}

TEST_F(RngTest, DistributionDrawsThroughAttachedSampler) {
  pPMrg rg = make(6, 99);
  double x = 0;
  EXPECT_EQ(PMgetDistrRV(rg, &x), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMsetDistrRG(nullptr, 816), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetDistrParamRG(nullptr, 0, 1.0), PMERR_NULL_POINTER);
  ASSERT_EQ(PMsetDistrRG(rg, 816), 0);
  ASSERT_EQ(PMsetDistrParamRG(rg, 0, 10.0), 0);
  ASSERT_EQ(PMsetDistrParamRG(rg, 1, 14.0), 0);
  EXPECT_EQ(PMsetDistrParamRG(rg, 5, 1.0), PMERR_INDEX_OUT_OF_RANGE);
  std::mt19937 ref(99);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(PMgetDistrRV(rg, &x), 0);
    EXPECT_NEAR(x, 10.0 + 4.0 * (ref() * kTwoPowMinus32), 1e-12);
  }
  // Replacing the distribution deletes the old sampler; disposal deletes
  // the last one (the environment's sampler list ends empty).
  ASSERT_EQ(PMsetDistrRG(rg, 811), 0);
  PMdisposeRG(&rg);
  EXPECT_EQ(env_->sampler_list, nullptr);

  // When the environment's samplers go first (environment deletion), the
  // generator forgets its sampler instead of deleting it a second time.
  pPMrg carrier = make(6, 5);
  ASSERT_EQ(PMsetDistrRG(carrier, 816), 0);
  ASSERT_NE(carrier->sampler, nullptr);
  ASSERT_EQ(pm::pmi_delete_env_samplers(env_), 0);
  EXPECT_EQ(carrier->sampler, nullptr);
  EXPECT_EQ(PMgetDistrRV(carrier, &x), PMERR_INFO_NOT_AVAILABLE);
  PMdisposeRG(&carrier);
}

// Expected buffer of a multi-thread generator, built from one std::mt19937
// per stream seeded with seed + k, following the segment layout.
std::vector<double> expected_buffer(int seed, int threads, int buffer_param) {
  const int streams = std::max(4096, threads);
  const int n = std::max(streams, buffer_param == 0 ? 65536 : buffer_param);
  const int share = n / streams, rem = n % streams, b = rem / threads;
  std::vector<std::mt19937> mt;
  for (int k = 0; k < streams; ++k) mt.emplace_back(static_cast<std::uint32_t>(seed + k));
  std::vector<double> buf(static_cast<std::size_t>(n), -1.0);
  for (int k = 0; k < streams; ++k)
    for (int i = 0; i < share; ++i) buf[static_cast<std::size_t>(k * share + i)] = mt[static_cast<std::size_t>(k)]() * kTwoPowMinus32;
  for (int t = 0; t < threads; ++t)
    for (int i = 0; i < b; ++i)
      buf[static_cast<std::size_t>(streams * share + t * b + i)] = mt[static_cast<std::size_t>(t)]() * kTwoPowMinus32;
  for (int i = streams * share + threads * b; i < n; ++i) buf[static_cast<std::size_t>(i)] = mt[0]() * kTwoPowMinus32;
  return buf;
}

TEST_F(RngTest, MultiThreadBufferLayout) {
  struct Case {
    int threads, buffer_param, streams, n;
  };
  const Case cases[] = {{8, 0, 4096, 65536}, {8, 10000, 4096, 10000}, {3, 5000, 4096, 5000},
                        {5000, 0, 5000, 65536}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.threads);
    ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_NUM_THREADS, c.threads), 0);
    ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_RG_BUFFER_SIZE, c.buffer_param), 0);
    pPMrg rg = PMcreateRGMT(env_, 6);
    ASSERT_NE(rg, nullptr);
    EXPECT_EQ(rg->stream_count, c.streams);
    int n = 0;
    ASSERT_NE(PMgetRGBufferPtr(rg, &n), nullptr);
    EXPECT_EQ(n, c.n);
    int threads = 0;
    PMgetRGNumThreads(rg, &threads);
    EXPECT_EQ(threads, c.threads);
    PMsetRGSeed(rg, 1234);
    const std::vector<double> expected = expected_buffer(1234, c.threads, c.buffer_param);
    // The first draw fills the buffer; the draws then read it in order.
    EXPECT_EQ(PMgetDoubleRV(rg), expected[0]);
    const double* buf = PMgetRGBufferPtr(rg, nullptr);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), buf));
    for (int i = 1; i < 100; ++i) ASSERT_EQ(PMgetDoubleRV(rg), expected[static_cast<std::size_t>(i)]);
    PMdisposeRG(&rg);
  }
}

TEST_F(RngTest, MultiThreadBufferIsIndependentOfTeamSizeAndContinuesStreams) {
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_NUM_THREADS, 4), 0);
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_RG_BUFFER_SIZE, 9000), 0);
  pPMrg a = PMcreateRGMT(env_, -1);
  pPMrg b = PMcreateRGMT(env_, 6);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  PMsetRGSeed(a, 77);
  PMsetRGSeed(b, 77);
  const int saved = omp_get_max_threads();
  omp_set_num_threads(1);
  ASSERT_EQ(PMfillRGBuffer(a), 0);
  omp_set_num_threads(7);
  ASSERT_EQ(PMfillRGBuffer(b), 0);
  omp_set_num_threads(saved);
  int n = 0;
  const double* ba = PMgetRGBufferPtr(a, &n);
  const double* bb = PMgetRGBufferPtr(b, nullptr);
  EXPECT_TRUE(std::equal(ba, ba + n, bb));

  // After the whole buffer is used, the next draw refills from where every
  // stream stopped: stream 0's third output (share 2) comes first.
  for (int i = 0; i < n; ++i) PMgetDoubleRV(a);
  std::mt19937 stream0(77);
  const std::vector<double> first = expected_buffer(77, 4, 9000);
  // Share 2, remainder 9000 - 8192 = 808: stream 0 gave 2 values to Part A,
  // b = 808 / 4 = 202 to Part B and none to the tail (808 mod 4 = 0).
  stream0.discard(2 + 202);
  EXPECT_EQ(PMgetDoubleRV(a), stream0() * kTwoPowMinus32);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), bb));
  PMdisposeRG(&a);
  PMdisposeRG(&b);
  EXPECT_EQ(PMfillRGBuffer(nullptr), PMERR_NULL_POINTER);
}

TEST_F(RngTest, MultiThreadCreationRules) {
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_NUM_THREADS, 4), 0);
  EXPECT_EQ(PMcreateRGMT(env_, 3), nullptr);
  EXPECT_EQ(PMcreateRGMT(env_, 9), nullptr);
  EXPECT_EQ(PMcreateRGMT(nullptr, 6), nullptr);
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_SAMP_NUM_THREADS, 1), 0);
  pPMrg mt = PMcreateRGMT(env_, 3);
  pPMrg single = make(3, 5);
  ASSERT_NE(mt, nullptr);
  PMsetRGSeed(mt, 5);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(PMgetDoubleRV(mt), PMgetDoubleRV(single));
  int n = -1;
  EXPECT_EQ(PMgetRGBufferPtr(mt, &n), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(PMfillRGBuffer(mt), 0);
  EXPECT_EQ(PMgetRGBufferPtr(nullptr, &n), nullptr);
  PMdisposeRG(&mt);
  PMdisposeRG(&single);
}

TEST_F(RngTest, Permutations) {
  pPMrg rg = make(6, 2024);
  int one = 0;
  pm::pm_randperm(rg, 1, &one);
  EXPECT_EQ(one, 1);
  int untouched = -5;
  pm::pm_randperm(rg, 0, &untouched);
  pm::pm_randIndexOrder(rg, -1, &untouched);
  EXPECT_EQ(untouched, -5);

  // The swaps follow the integer draws of a twin generator.
  std::vector<int> perm(1000), order(1000);
  pPMrg twin = make(6, 2024);
  pm::pm_randperm(rg, 1000, perm.data());
  std::vector<int> expected(1000);
  std::iota(expected.begin(), expected.end(), 1);
  for (int i = 1; i <= 1000; ++i) std::swap(expected[static_cast<std::size_t>(i - 1)], expected[static_cast<std::size_t>(PMgetInt32RV(twin, i, 1000) - 1)]);
  EXPECT_EQ(perm, expected);
  std::sort(perm.begin(), perm.end());
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(perm[static_cast<std::size_t>(i)], i + 1);

  pm::pm_randIndexOrder(rg, 1000, order.data());
  std::sort(order.begin(), order.end());
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
  PMdisposeRG(&rg);
  PMdisposeRG(&twin);
}

}  // namespace
