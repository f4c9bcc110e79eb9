// Uniform random-number generators.
//
// One RGRecord holds the state of any of seven generator kinds, chosen when
// it is created and fixed for its life. A seed routine, a uniform draw
// routine and an integer draw routine are bound into the record, so every
// caller draws through the same three operations whatever the kind:
//
//   kind  generator                                         values
//   0     the platform's rand()                             [0, 1]
//   1     L'Ecuyer's MRG32k3a                               (0, 1]
//   2     multiplicative congruential mod 2^31-1, 2 steps   [0, 1)
//   3     two combined congruential generators, shuffled    (0, 0.99999988]
//   4     Knuth's subtractive generator, modulus 10^9       [0, 1)
//   5     subtractive lagged Fibonacci in doubles (24, 55)  [0, 1)
//   6     Mersenne twister MT19937 (the default; -1 too)    [0, 1)
//
// The multi-thread form of kind 6 (PMcreateRGMT with more than one thread)
// draws from many MT19937 streams that fill a buffer of uniform numbers in
// an OpenMP parallel region; the draws then read the buffer (rng_parallel.cpp).
//
// Draws of kinds 1 to 6 from single-stream generators are serialised by one
// process-wide lock, so generators may be drawn from in several threads.
// Seeding takes no lock; a multi-thread generator belongs to one host thread
// at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "pemlo.h"

struct EnvRecord;
struct SamplerRecord;
struct RGRecord;

// Number of 32-bit words of an MT19937 state.
inline constexpr int kMTStateWords = 624;
// Twister index of a record that was never seeded.
inline constexpr int kMTNeverSeeded = 625;

// One MT19937 stream of the multi-thread generator.
struct RGStreamRecord {
  int index;              // position in the state; 624 forces a regeneration
  std::uint32_t* state;   // kMTStateWords words, owned by RGRecord::stream_states
};

using RGSeedRoutine = void (*)(RGRecord* rg, std::int64_t seed);
using RGDrawRoutine = double (*)(RGRecord* rg);
using RGIntDrawRoutine = int (*)(RGRecord* rg, int low, int high);

struct RGRecord {
  // kind 2: congruential state
  std::int32_t lcg_state = 0;
  // kind 3: second generator, shuffle output, Bays-Durham table, first generator
  std::int64_t second_state = 0;
  std::int64_t shuffle_output = 0;
  std::int64_t shuffle_table[32] = {};
  std::int64_t first_state = 0;
  // kind 4: subtractive indices and table (entries 1..55 used)
  std::int32_t subtractive_index = 0;
  std::int32_t subtractive_second_index = 0;
  std::int64_t subtractive_table[56] = {};
  // kind 6: single-stream twister
  std::uint32_t twister_state[kMTStateWords] = {};
  std::int32_t twister_index = 0;
  // kind 1: the two MRG32k3a components interleaved, and the phase
  double recursive_state[6] = {};
  double recursive_phase = 0.0;
  // kind 5: lagged table and position
  double lagged_table[55] = {};
  std::int32_t lagged_position = 0;
  // multi-thread form of kind 6 (rng_parallel.cpp)
  std::vector<RGStreamRecord> streams;
  std::vector<std::vector<std::uint32_t>> stream_states;
  std::int32_t values_per_stream = 0;
  std::vector<double> value_buffer;
  std::int32_t buffer_position = 0;
  // bound routines
  RGSeedRoutine seed_routine = nullptr;
  RGDrawRoutine draw_routine = nullptr;
  RGIntDrawRoutine int_draw_routine = nullptr;
  std::int32_t seed = 0;            // the seed last installed; 0 before any
  SamplerRecord* sampler = nullptr; // owned; distribution of PMgetDistrRV
  EnvRecord* env = nullptr;         // not owned
  std::vector<void*> host_handles;  // the host's opaque handles
  std::int32_t thread_count = 1;
  std::int32_t kind = 6;
  // multi-thread form: buffer size n, n mod stream count, stream count
  std::int32_t buffer_size = 0;
  std::int32_t remainder = 0;
  std::int32_t stream_count = 0;
  // Set once the multi-thread streams hold a state.
  bool streams_seeded = false;
};

namespace pm {

// Seeds the generator as PMsetRGSeed does (0 picks a time-derived seed).
void pmi_set_rg_seed(RGRecord* rg, int seed);
// The generator's environment, NULL for a NULL generator.
EnvRecord* pmrg_get_envptr(const RGRecord* rg);
// Integer draw of every kind: low when low >= high (nothing drawn), else
// low + trunc((high - low + 1) * u) capped at high.
int pm_rand_int(RGRecord* rg, int low, int high);

// Creates a zero-state record of the kind with its routines bound (kinds 0
// to 6, -1 for 6); NULL for another kind. No seed is installed.
RGRecord* rg_make_single(EnvRecord* env, int kind);
// Frees a record and everything it owns (the attached sampler included).
void rg_free(RGRecord* rg);

// Seed and draw routines of the single-stream kinds.
void pm_srand0(RGRecord* rg, std::int64_t seed);
double pm_rand0(RGRecord* rg);
void pm_srand5(RGRecord* rg, std::int64_t seed);  // kind 1, MRG32k3a
double pm_rand5(RGRecord* rg);
void pm_srand1(RGRecord* rg, std::int64_t seed);  // kind 2
double pm_rand1(RGRecord* rg);
void pm_srand2(RGRecord* rg, std::int64_t seed);  // kind 3
double pm_rand2(RGRecord* rg);
void pm_srand3(RGRecord* rg, std::int64_t seed);  // kind 4
double pm_rand3(RGRecord* rg);
void pm_srand6(RGRecord* rg, std::int64_t seed);  // kind 5
double pm_rand6(RGRecord* rg);
void init_genrand(RGRecord* rg, std::int64_t seed);  // kind 6
double genrand_real2(RGRecord* rg);
// Next raw 32-bit output of the single-stream twister.
std::uint32_t genrand_int32(RGRecord* rg);

// Multi-thread form (rng_parallel.cpp).
void init_genrand_elem_mt(RGStreamRecord* stream, std::uint32_t seed);
std::uint32_t genrand_int32_mt(RGStreamRecord* stream);
void init_genrand_mt(RGRecord* rg, std::int64_t seed);
void getrand_real_buffer_mt(RGRecord* rg, double* buffer, int share);
double getrand_real_mt(RGRecord* rg);
// Fills array[k*v .. k*v+v-1] with the next v raw outputs of stream k for
// every stream k. The buffer position is left where it is.
void getrand_uint_array_mt(RGRecord* rg, std::uint32_t* array, int v);
// Random permutation of 1..n into perm (n integer draws; nothing for n < 1).
void pm_randperm(RGRecord* rg, int n, int* perm);
// Random order of 0..n-1 into order (nothing for n < 1).
void pm_randIndexOrder(RGRecord* rg, int n, int* order);

}  // namespace pm
