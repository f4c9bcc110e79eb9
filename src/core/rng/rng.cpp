// Single-stream random-number generators and the exported generator API.
#include "core/rng/rng.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <new>

#include "core/api_guard.h"
#include "stats/sampler.h"

namespace pm {
namespace {

// Serialises the draws of kinds 1 to 6 across all single-stream generators.
std::mutex& state_lock() {
  static std::mutex lock;
  return lock;
}

// ---- kind 1: MRG32k3a -------------------------------------------------------
constexpr double kMrgM1 = 4294967087.0;
constexpr double kMrgM2 = 4294944443.0;

// Each product of a multiplier and a state value in two exact steps.
double mul1403580(double s) { return std::fmod(std::fmod(s * 2235.0, kMrgM1) * 628.0, kMrgM1); }
double mul810728(double s) { return std::fmod(std::fmod(s * 101341.0, kMrgM1) * 8.0, kMrgM1); }
double mul527612(double s) { return std::fmod(std::fmod(s * 7759.0, kMrgM2) * 68.0, kMrgM2); }
double mul1370589(double s) { return std::fmod(std::fmod(s * 1013.0, kMrgM2) * 1353.0, kMrgM2); }

double mrg_component1(double newer, double older) {
  double z = mul1403580(newer) - mul810728(older);
  if (z < 0.0) z += kMrgM1;
  return z;
}
double mrg_component2(double newest, double oldest) {
  double z = mul527612(newest) - mul1370589(oldest);
  if (z < 0.0) z += kMrgM2;
  return z;
}

// ---- kind 5: lagged Fibonacci regeneration ---------------------------------
void lagged_regenerate(double* x) {
  for (int j = 0; j <= 23; ++j) {
    x[j] -= x[j + 31];
    if (x[j] < 0.0) x[j] += 1.0;
  }
  for (int j = 24; j <= 54; ++j) {
    x[j] -= x[j - 24];
    if (x[j] < 0.0) x[j] += 1.0;
  }
}

// ---- kind 6: reference MT19937 ---------------------------------------------
constexpr std::uint32_t kMatrixA = 0x9908b0dfU;
constexpr std::uint32_t kUpperMask = 0x80000000U;
constexpr std::uint32_t kLowerMask = 0x7fffffffU;

void mt_seed_words(std::uint32_t* mt, std::uint32_t s) {
  mt[0] = s;
  for (int i = 1; i < kMTStateWords; ++i)
    mt[i] = 1812433253U * (mt[i - 1] ^ (mt[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
}

void mt_regenerate(std::uint32_t* mt) {
  constexpr int n = kMTStateWords;
  constexpr int m = 397;
  auto mix = [&](int k, int k1, int km) {
    std::uint32_t y = (mt[k] & kUpperMask) | (mt[k1] & kLowerMask);
    mt[k] = mt[km] ^ (y >> 1) ^ ((y & 1U) ? kMatrixA : 0U);
  };
  int k = 0;
  for (; k < n - m; ++k) mix(k, k + 1, k + m);
  for (; k < n - 1; ++k) mix(k, k + 1, k + (m - n));
  mix(n - 1, 0, m - 1);
}

std::uint32_t mt_temper(std::uint32_t y) {
  y ^= (y >> 11);
  y ^= (y << 7) & 0x9d2c5680U;
  y ^= (y << 15) & 0xefc60000U;
  y ^= (y >> 18);
  return y;
}

}  // namespace

// Exposed to rng_parallel.cpp through these two helpers.
void mt_seed_state(std::uint32_t* mt, std::uint32_t s) { mt_seed_words(mt, s); }
std::uint32_t mt_next(std::uint32_t* mt, int* index) {
  if (*index >= kMTStateWords) {
    mt_regenerate(mt);
    *index = 0;
  }
  return mt_temper(mt[(*index)++]);
}

// ---- kind 0 -----------------------------------------------------------------
void pm_srand0(RGRecord*, std::int64_t seed) { std::srand(static_cast<unsigned>(seed)); }
double pm_rand0(RGRecord*) { return std::rand() / 2147483647.0; }

// ---- kind 1 -----------------------------------------------------------------
void pm_srand5(RGRecord* rg, std::int64_t seed) {
  double* s = rg->recursive_state;
  double v = static_cast<double>(static_cast<std::uint64_t>(seed));
  s[0] = 2.0;
  if (v > 67108864.0) {
    v *= 1.0 / 67108864.0;
    s[1] = v > 32768.0 ? 41.0 : 26.0;
  } else {
    s[1] = v > 32768.0 ? 16.0 : 1.0;
  }
  v *= 3.0517578125e-05;
  if (v < 3.0517578125e-05) {
    v *= 32768.0;
    s[2] = 15.0;
  } else {
    s[2] = 1.0;
  }
  s[3] = (v > 0.0 && v < 1073741824.0) ? std::trunc(v) : 1.0;
  double f = std::fmod(v, 1.0);
  auto g = static_cast<std::int32_t>(std::trunc(f * 1073741824.0));
  s[4] = g > 0 ? static_cast<double>(g) : 1.0;
  s[5] = g < 64 ? 6.0 : 1.0;
  rg->recursive_phase = 0.0;
}

double pm_rand5(RGRecord* rg) {
  double* s = rg->recursive_state;
  double z1 = 0.0;
  double z2 = 0.0;
  int phase = static_cast<int>(rg->recursive_phase);
  switch (phase) {
    case 0:
      z1 = s[4] = mrg_component1(s[2], s[4]);
      z2 = s[5] = mrg_component2(s[1], s[5]);
      rg->recursive_phase = 1.0;
      break;
    case 1:
      z1 = s[2] = mrg_component1(s[0], s[2]);
      z2 = s[3] = mrg_component2(s[5], s[3]);
      rg->recursive_phase = 2.0;
      break;
    default:
      z1 = s[0] = mrg_component1(s[4], s[0]);
      z2 = s[1] = mrg_component2(s[3], s[1]);
      rg->recursive_phase = 0.0;
      break;
  }
  double d = z1 - z2;
  if (d <= 0.0) d += kMrgM1;
  return d / kMrgM1;
}

// ---- kind 2 -----------------------------------------------------------------
void pm_srand1(RGRecord* rg, std::int64_t seed) {
  if (static_cast<std::uint64_t>(seed) <= 2147483647ULL) {
    rg->lcg_state = static_cast<std::int32_t>(seed);
  } else {
    auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(seed) - 2147483647ULL);
    rg->lcg_state = static_cast<std::int32_t>(low);
  }
}

double pm_rand1(RGRecord* rg) {
  std::int32_t x = rg->lcg_state;
  x = 21309 * (x % 100778) - 5245 * (x / 100778);
  if (x < 0) x += 2147483647;
  x = 34865 * (x % 61594) - 8837 * (x / 61594);
  if (x < 0) x += 2147483647;
  rg->lcg_state = x;
  return x * 4.656612875e-10;
}

// ---- kind 3 -----------------------------------------------------------------
namespace {
void ran2_first_step(std::int64_t& idum) {
  std::int64_t k = idum / 53668;
  idum = 40014 * (idum - k * 53668) - k * 12211;
  if (idum < 0) idum += 2147483563;
}
void ran2_second_step(std::int64_t& idum2) {
  std::int64_t k = idum2 / 52774;
  idum2 = 40692 * (idum2 - k * 52774) - k * 3791;
  if (idum2 < 0) idum2 += 2147483399;
}
}  // namespace

void pm_srand2(RGRecord* rg, std::int64_t seed) {
  std::int64_t idum = seed == 0 ? 1 : (seed < 0 ? -seed : seed);
  rg->second_state = idum;
  for (int j = 39; j >= 0; --j) {
    ran2_first_step(idum);
    if (j <= 31) rg->shuffle_table[j] = idum;
  }
  rg->first_state = idum;
  rg->shuffle_output = rg->shuffle_table[0];
}

double pm_rand2(RGRecord* rg) {
  ran2_first_step(rg->first_state);
  ran2_second_step(rg->second_state);
  auto j = static_cast<int>(rg->shuffle_output / 67108862);
  rg->shuffle_output = rg->shuffle_table[j] - rg->second_state;
  rg->shuffle_table[j] = rg->first_state;
  if (rg->shuffle_output < 1) rg->shuffle_output += 2147483562;
  double u = static_cast<double>(rg->shuffle_output) * 4.656613057391769e-10;
  return u > 0.99999988 ? 0.99999988 : u;
}

// ---- kind 4 -----------------------------------------------------------------
void pm_srand3(RGRecord* rg, std::int64_t seed) {
  constexpr std::int64_t big = 1000000000;
  std::int64_t* ma = rg->subtractive_table;
  std::int64_t absolute = seed < 0 ? -seed : seed;
  std::int64_t mj = 161803398 - absolute;
  if (mj < 0) mj = -mj;
  mj %= big;
  ma[55] = mj;
  std::int64_t mk = 1;
  for (int i = 1; i <= 54; ++i) {
    int ii = (21 * i) % 55;
    ma[ii] = mk;
    mk = mj - mk;
    if (mk < 0) mk += big;
    mj = ma[ii];
  }
  for (int round = 0; round < 4; ++round) {
    for (int i = 1; i <= 55; ++i) {
      ma[i] -= ma[1 + (i + 30) % 55];
      if (ma[i] < 0) ma[i] += big;
    }
  }
  rg->subtractive_index = 0;
  rg->subtractive_second_index = 31;
}

double pm_rand3(RGRecord* rg) {
  std::int64_t* ma = rg->subtractive_table;
  if (++rg->subtractive_index == 56) rg->subtractive_index = 1;
  if (++rg->subtractive_second_index == 56) rg->subtractive_second_index = 1;
  std::int64_t mj = ma[rg->subtractive_index] - ma[rg->subtractive_second_index];
  if (mj < 0) mj += 1000000000;
  ma[rg->subtractive_index] = mj;
  return static_cast<double>(mj) * 1e-9;
}

// ---- kind 5 -----------------------------------------------------------------
void pm_srand6(RGRecord* rg, std::int64_t seed) {
  double* x = rg->lagged_table;
  for (int i = 0; i < 55; ++i) x[i] = 0.0;
  rg->lagged_position = 0;
  double v = static_cast<double>(static_cast<std::uint64_t>(seed)) / 2147483647.0;
  x[54] = v;
  x[21] = 1e-9;
  double mk = v - 1e-9;
  if (mk < 0.0) mk += 1.0;
  double mj = 1e-9;
  for (int i = 2; i <= 54; ++i) {
    int ii = (21 * i) % 54;
    x[ii] = mk;
    mk = mj - mk;
    if (mk < 0.0) mk += 1.0;
    mj = x[ii];
  }
  for (int round = 0; round < 3; ++round) lagged_regenerate(x);
}

double pm_rand6(RGRecord* rg) {
  if (++rg->lagged_position > 54) {
    lagged_regenerate(rg->lagged_table);
    rg->lagged_position = 1;
  }
  return rg->lagged_table[rg->lagged_position];
}

// ---- kind 6 -----------------------------------------------------------------
void init_genrand(RGRecord* rg, std::int64_t seed) {
  mt_seed_words(rg->twister_state, static_cast<std::uint32_t>(seed));
  rg->twister_index = kMTStateWords;
}

std::uint32_t genrand_int32(RGRecord* rg) {
  if (rg->twister_index == kMTNeverSeeded) init_genrand(rg, 5489);
  return mt_next(rg->twister_state, &rg->twister_index);
}

double genrand_real2(RGRecord* rg) { return genrand_int32(rg) * (1.0 / 4294967296.0); }

// ---- locked draws -----------------------------------------------------------
namespace {
template <RGDrawRoutine Draw>
double locked(RGRecord* rg) {
  std::lock_guard<std::mutex> guard(state_lock());
  return Draw(rg);
}
}  // namespace

// ---- common operations ------------------------------------------------------
int pm_rand_int(RGRecord* rg, int low, int high) {
  if (low >= high) return low;
  double u = rg->draw_routine(rg);
  double span = static_cast<double>(high) - static_cast<double>(low) + 1.0;
  double r = static_cast<double>(low) + std::trunc(span * u);
  return r >= static_cast<double>(high) ? high : static_cast<int>(r);
}

RGRecord* rg_make_single(EnvRecord* env, int kind) {
  if (kind < -1 || kind > 6) return nullptr;
  auto rg = std::make_unique<RGRecord>();
  switch (kind) {
    case 0:
      rg->seed_routine = pm_srand0;
      rg->draw_routine = pm_rand0;  // the platform's generator has its own lock
      break;
    case 1:
      rg->seed_routine = pm_srand5;
      rg->draw_routine = locked<pm_rand5>;
      break;
    case 2:
      rg->seed_routine = pm_srand1;
      rg->draw_routine = locked<pm_rand1>;
      break;
    case 3:
      rg->seed_routine = pm_srand2;
      rg->draw_routine = locked<pm_rand2>;
      rg->second_state = 123456789;
      rg->shuffle_output = 0;
      rg->first_state = 0;
      break;
    case 4:
      rg->seed_routine = pm_srand3;
      rg->draw_routine = locked<pm_rand3>;
      break;
    case 5:
      rg->seed_routine = pm_srand6;
      rg->draw_routine = locked<pm_rand6>;
      break;
    default:
      rg->seed_routine = init_genrand;
      rg->draw_routine = locked<genrand_real2>;
      rg->twister_index = kMTNeverSeeded;
      break;
  }
  rg->env = env;
  rg->kind = kind == -1 ? 6 : kind;
  rg->int_draw_routine = pm_rand_int;
  rg->thread_count = 1;
  return rg.release();
}

void rg_free(RGRecord* rg) {
  if (!rg) return;
  if (rg->sampler) PMsampDelete(&rg->sampler);
  std::unique_ptr<RGRecord> owner(rg);
}

void pmi_set_rg_seed(RGRecord* rg, int seed) {
  if (!rg) return;
  if (seed == 0) {
    std::int64_t now = static_cast<std::int32_t>(std::time(nullptr));
    if (now < 0) now = -now;
    seed = static_cast<int>(now > 2147483647 ? 2147483647 : now);
    if (seed == 0) seed = 1;
  }
  rg->seed_routine(rg, static_cast<std::int64_t>(seed));
  rg->seed = seed;
}

EnvRecord* pmrg_get_envptr(const RGRecord* rg) { return rg ? rg->env : nullptr; }

}  // namespace pm

// ---- exported functions -----------------------------------------------------

extern "C" PM_API pPMrg PMcreateRG(pPMenv pEnv, int nKind) {
  if (!pEnv) return nullptr;
  try {
    int threads = 0;
    if (PMgetEnvParameter(pEnv, PM_IPARAM_SAMP_NUM_THREADS, &threads) != 0) return nullptr;
    return pm::rg_make_single(pEnv, nKind);
  } catch (...) {
    return nullptr;
  }
}

extern "C" PM_API void PMdisposeRG(pPMrg* ppRG) {
  if (!ppRG || !*ppRG) return;
  pm::rg_free(*ppRG);
  *ppRG = nullptr;
}

extern "C" PM_API void PMsetRGSeed(pPMrg pRG, int nSeed) { pm::pmi_set_rg_seed(pRG, nSeed); }

extern "C" PM_API int PMgetInitSeed(pPMrg pRG) { return pRG ? pRG->seed : 0; }

extern "C" PM_API double PMgetDoubleRV(pPMrg pRG) {
  return pRG ? pRG->draw_routine(pRG) : 0.0;
}

extern "C" PM_API int PMgetInt32RV(pPMrg pRG, int iLow, int iHigh) {
  return pRG ? pRG->int_draw_routine(pRG, iLow, iHigh) : iLow;
}

extern "C" PM_API int PMsetDistrRG(pPMrg pRG, int nDistType) {
  if (!pRG) return PMERR_NULL_POINTER;
  return pm::api_guard([&]() -> int {
    if (pRG->sampler) PMsampDelete(&pRG->sampler);
    int code = 0;
    pRG->sampler = PMsampCreate(pRG->env, nDistType, &code);
    if (pRG->sampler) pRG->sampler->owner_rg = pRG;
    return code;
  });
}

extern "C" PM_API int PMsetDistrParamRG(pPMrg pRG, int iParam, double dParam) {
  if (!pRG) return PMERR_NULL_POINTER;
  return PMsampSetDistrParam(pRG->sampler, iParam, dParam);
}

extern "C" PM_API int PMgetDistrRV(pPMrg pRG, double* pdResult) {
  if (!pRG || !pdResult) return PMERR_NULL_POINTER;
  if (!pRG->sampler) return PMERR_INFO_NOT_AVAILABLE;
  double u = pRG->draw_routine(pRG);
  return PMsampEvalDistr(pRG->sampler, 3, pdResult, u);
}

extern "C" PM_API int PMgetRGNumThreads(pPMrg pRG, int* pnThreads) {
  if (!pRG || !pnThreads) return PMERR_NULL_POINTER;
  *pnThreads = pRG->thread_count;
  return PMERR_OK;
}
