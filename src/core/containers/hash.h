// Hash functions (the lookup3 family) and small text helpers.
#pragma once

#include <cstddef>
#include <cstdint>

struct EnvRecord;

namespace pm {

// The lookup3 hash family, bit for bit.
std::uint32_t hashword(const std::uint32_t* k, std::size_t length, std::uint32_t initval);
void hashword2(const std::uint32_t* k, std::size_t length, std::uint32_t* pc,
               std::uint32_t* pb);
std::uint32_t hashlittle(const void* key, std::size_t length, std::uint32_t initval);
void hashlittle2(const void* key, std::size_t length, std::uint32_t* pc, std::uint32_t* pb);
std::uint32_t hashbig(const void* key, std::size_t length, std::uint32_t initval);

// hashlittle with initial value 1031.
std::uint32_t pmi_hash32(const void* key, std::size_t length);
// hashlittle2 with seeds 1031 and 19: primary result low, secondary high.
std::uint64_t pmi_hash64(const void* key, std::size_t length);
// hashlittle2 with the caller's seeds (written back); a NULL key leaves the
// seeds unchanged. Primary result low, secondary high.
std::uint64_t pmi_hash64_u(const void* key, std::size_t length, std::uint32_t* primary,
                           std::uint32_t* secondary);

// Reverses a NUL-terminated string in place.
char* PMI_strrev(char* text);
// Text of `value` in `radix` (2..32) written into `out`; returns `out`.
// Radices outside 2..32 give an empty text.
char* PMI_itoa(int value, char* out, int radix);

// The build's platform code letter.
int GetProdArch(char* letter);
// Platform text of a platform code letter ("? (unknown)" for others).
const char* platform_text(char letter);

// Debug hook: remembers the first environment passed; NULL forgets it.
void dbgSetEnv(EnvRecord* env);
EnvRecord* dbgGetEnv();
// Stack-dump hook for debugging; does nothing.
void pmi_dump_stack();

}  // namespace pm
