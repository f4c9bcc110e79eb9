// The multi-thread Mersenne twister (many streams filling a buffer of
// uniform numbers in parallel) and the permutation helpers.
//
// The buffer's content depends only on the seed, the stream count, the
// buffer size and the generator's thread count: every stream writes fixed
// segments of the buffer, in its own order, whatever thread runs it.
#include <omp.h>

#include <memory>

#include "core/api_guard.h"
#include "core/rng/rng.h"

namespace pm {

// Reference MT19937 seeding and output (rng.cpp).
void mt_seed_state(std::uint32_t* mt, std::uint32_t s);
std::uint32_t mt_next(std::uint32_t* mt, int* index);

namespace {

constexpr double kTwoPowMinus32 = 1.0 / 4294967296.0;
// Seed of a stream set that was never seeded, as the reference uses.
constexpr std::int64_t kReferenceSeed = 5489;

// Team size of the generator's parallel regions: its thread count, held to
// the processors present (the values written do not depend on it).
int team_size(const RGRecord* rg) {
  int procs = omp_get_num_procs();
  if (procs < 1) procs = 1;
  return rg->thread_count < procs ? rg->thread_count : procs;
}

void ensure_seeded(RGRecord* rg) {
  if (!rg->streams_seeded) init_genrand_mt(rg, kReferenceSeed);
}

}  // namespace

void init_genrand_elem_mt(RGStreamRecord* stream, std::uint32_t seed) {
  mt_seed_state(stream->state, seed);
  stream->index = kMTStateWords;
}

std::uint32_t genrand_int32_mt(RGStreamRecord* stream) {
  return mt_next(stream->state, &stream->index);
}

void init_genrand_mt(RGRecord* rg, std::int64_t seed) {
  const int streams = rg->stream_count;
  const auto base = static_cast<std::uint32_t>(seed);
  // The team size is given to this region only; the calling thread's own
  // OpenMP setting is left alone.
#pragma omp parallel for schedule(static) num_threads(team_size(rg))
  for (int k = 0; k < streams; ++k) {
    rg->streams[k].state = rg->stream_states[k].data();
    init_genrand_elem_mt(&rg->streams[k], base + static_cast<std::uint32_t>(k));
  }
  rg->streams_seeded = true;
}

void getrand_real_buffer_mt(RGRecord* rg, double* buffer, int share) {
  ensure_seeded(rg);
  const int c = rg->stream_count;
  const int r = rg->remainder;
  const int units = rg->thread_count;
  const int b = r / units;
  const std::int64_t tail_start = static_cast<std::int64_t>(c) * share +
                                  static_cast<std::int64_t>(units) * b;
  rg->buffer_position = 0;
#pragma omp parallel num_threads(team_size(rg))
  {
    // Part A: every stream fills its own segment.
#pragma omp for schedule(static)
    for (int k = 0; k < c; ++k) {
      double* out = buffer + static_cast<std::int64_t>(k) * share;
      for (int i = 0; i < share; ++i) out[i] = genrand_int32_mt(&rg->streams[k]) * kTwoPowMinus32;
    }
    // (implicit barrier) Part B: stream t fills unit t of the remainder.
#pragma omp for schedule(static)
    for (int t = 0; t < units; ++t) {
      double* out = buffer + static_cast<std::int64_t>(c) * share + static_cast<std::int64_t>(t) * b;
      for (int i = 0; i < b; ++i) out[i] = genrand_int32_mt(&rg->streams[t]) * kTwoPowMinus32;
    }
  }
  // Part C: the last r mod T entries come from stream 0.
  const int tail = r - units * b;
  for (int i = 0; i < tail; ++i)
    buffer[tail_start + i] = genrand_int32_mt(&rg->streams[0]) * kTwoPowMinus32;
}

double getrand_real_mt(RGRecord* rg) {
  if (rg->buffer_position >= rg->buffer_size)
    getrand_real_buffer_mt(rg, rg->value_buffer.data(), rg->values_per_stream);
  return rg->value_buffer[rg->buffer_position++];
}

void getrand_uint_array_mt(RGRecord* rg, std::uint32_t* array, int v) {
  ensure_seeded(rg);
  const int c = rg->stream_count;
#pragma omp parallel for schedule(static) num_threads(team_size(rg))
  for (int k = 0; k < c; ++k) {
    std::uint32_t* out = array + static_cast<std::int64_t>(k) * v;
    for (int i = 0; i < v; ++i) out[i] = genrand_int32_mt(&rg->streams[k]);
  }
}

void pm_randperm(RGRecord* rg, int n, int* perm) {
  if (n < 1) return;
  for (int i = 1; i <= n; ++i) perm[i - 1] = i;
  for (int i = 1; i <= n; ++i) {
    int j = rg->int_draw_routine(rg, i, n);
    int swap = perm[i - 1];
    perm[i - 1] = perm[j - 1];
    perm[j - 1] = swap;
  }
}

void pm_randIndexOrder(RGRecord* rg, int n, int* order) {
  if (n < 1) return;
  for (int i = 0; i < n; ++i) order[i] = i;
  for (int i = 0; i < n; ++i) {
    int j = rg->int_draw_routine(rg, 0, n - 1);
    int swap = order[i];
    order[i] = order[j];
    order[j] = swap;
  }
}

namespace {

RGRecord* create_rg_mt(EnvRecord* env, int kind) {
  int param = 0;
  if (PMgetEnvParameter(env, PM_IPARAM_SAMP_NUM_THREADS, &param) != 0) return nullptr;
  const int threads = param <= 0 ? 1 : param;
  if (kind < -1 || kind > 6) return nullptr;
  if (kind != 6 && kind != -1) {
    if (param > 1) return nullptr;
    return rg_make_single(env, kind);
  }
  if (param <= 1) return rg_make_single(env, kind);

  int buffer_param = 0;
  if (PMgetEnvParameter(env, PM_IPARAM_SAMP_RG_BUFFER_SIZE, &buffer_param) != 0) return nullptr;
  if (buffer_param == 0) buffer_param = 65536;
  auto rg = std::make_unique<RGRecord>();
  rg->thread_count = threads;
  rg->stream_count = threads < 4096 ? 4096 : threads;
  rg->buffer_size = rg->stream_count > buffer_param ? rg->stream_count : buffer_param;
  rg->values_per_stream = rg->buffer_size / rg->stream_count;
  rg->remainder = rg->buffer_size % rg->stream_count;
  rg->streams.assign(rg->stream_count, RGStreamRecord{0, nullptr});
  rg->stream_states.resize(rg->stream_count);
  for (auto& state : rg->stream_states) state.assign(kMTStateWords, 0U);
  for (int k = 0; k < rg->stream_count; ++k) rg->streams[k].state = rg->stream_states[k].data();
  rg->value_buffer.assign(rg->buffer_size, 0.0);
  rg->buffer_position = rg->buffer_size;
  rg->seed_routine = init_genrand_mt;
  rg->draw_routine = getrand_real_mt;
  rg->env = env;
  rg->int_draw_routine = pm_rand_int;
  rg->kind = 6;
  return rg.release();
}

}  // namespace

}  // namespace pm

extern "C" PM_API pPMrg PMcreateRGMT(pPMenv pEnv, int nKind) {
  if (!pEnv) return nullptr;
  try {
    return pm::create_rg_mt(pEnv, nKind);
  } catch (...) {
    return nullptr;
  }
}

extern "C" PM_API double* PMgetRGBufferPtr(pPMrg pRG, int* pnBufferLen) {
  if (!pRG) return nullptr;
  if (pnBufferLen) *pnBufferLen = pRG->buffer_size;
  return pRG->value_buffer.empty() ? nullptr : pRG->value_buffer.data();
}

extern "C" PM_API int PMfillRGBuffer(pPMrg pRG) {
  if (!pRG) return PMERR_NULL_POINTER;
  if (pRG->value_buffer.empty()) return PMERR_OK;
  return pm::api_guard([&]() -> int {
    pm::getrand_real_buffer_mt(pRG, pRG->value_buffer.data(), pRG->values_per_stream);
    return PMERR_OK;
  });
}
