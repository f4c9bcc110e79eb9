// lookup3 hashes (Bob Jenkins' public-domain family) and small text helpers.
#include "core/containers/hash.h"

#include <atomic>
#include <cstring>

namespace pm {
namespace {

inline std::uint32_t rot(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  a -= c; a ^= rot(c, 4);  c += b;
  b -= a; b ^= rot(a, 6);  a += c;
  c -= b; c ^= rot(b, 8);  b += a;
  a -= c; a ^= rot(c, 16); c += b;
  b -= a; b ^= rot(a, 19); a += c;
  c -= b; c ^= rot(b, 4);  b += a;
}

inline void final_mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  c ^= b; c -= rot(b, 14);
  a ^= c; a -= rot(c, 11);
  b ^= a; b -= rot(a, 25);
  c ^= b; c -= rot(b, 16);
  a ^= c; a -= rot(c, 4);
  b ^= a; b -= rot(a, 14);
  c ^= b; c -= rot(b, 24);
}

// Word-array core shared by hashword and hashword2.
void hash_words(const std::uint32_t* k, std::size_t length, std::uint32_t& a,
                std::uint32_t& b, std::uint32_t& c) {
  while (length > 3) {
    a += k[0]; b += k[1]; c += k[2];
    mix(a, b, c);
    length -= 3;
    k += 3;
  }
  switch (length) {
    case 3: c += k[2]; [[fallthrough]];
    case 2: b += k[1]; [[fallthrough]];
    case 1: a += k[0]; final_mix(a, b, c); break;
    case 0: break;
  }
}

inline std::uint32_t le32(const std::uint8_t* k, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(k[i]) << (8 * i);
  return v;
}

inline std::uint32_t be32(const std::uint8_t* k, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(k[i]) << (24 - 8 * i);
  return v;
}

// Byte-string core: `word` assembles up to four bytes of a 32-bit word in the
// family's byte order. Returns false when the length was 0 (no final mix).
template <std::uint32_t (*word)(const std::uint8_t*, std::size_t)>
bool hash_bytes(const std::uint8_t* k, std::size_t length, std::uint32_t& a,
                std::uint32_t& b, std::uint32_t& c) {
  while (length > 12) {
    a += word(k, 4);
    b += word(k + 4, 4);
    c += word(k + 8, 4);
    mix(a, b, c);
    length -= 12;
    k += 12;
  }
  if (length == 0) return false;
  a += word(k, length < 4 ? length : 4);
  if (length > 4) b += word(k + 4, length < 8 ? length - 4 : 4);
  if (length > 8) c += word(k + 8, length - 8);
  final_mix(a, b, c);
  return true;
}

std::atomic<EnvRecord*> g_debug_env{nullptr};

}  // namespace

std::uint32_t hashword(const std::uint32_t* k, std::size_t length, std::uint32_t initval) {
  std::uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + (static_cast<std::uint32_t>(length) << 2) + initval;
  hash_words(k, length, a, b, c);
  return c;
}

void hashword2(const std::uint32_t* k, std::size_t length, std::uint32_t* pc,
               std::uint32_t* pb) {
  std::uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<std::uint32_t>(length << 2) + *pc;
  c += *pb;
  hash_words(k, length, a, b, c);
  *pc = c;
  *pb = b;
}

std::uint32_t hashlittle(const void* key, std::size_t length, std::uint32_t initval) {
  std::uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<std::uint32_t>(length) + initval;
  hash_bytes<le32>(static_cast<const std::uint8_t*>(key), length, a, b, c);
  return c;
}

void hashlittle2(const void* key, std::size_t length, std::uint32_t* pc, std::uint32_t* pb) {
  std::uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<std::uint32_t>(length) + *pc;
  c += *pb;
  hash_bytes<le32>(static_cast<const std::uint8_t*>(key), length, a, b, c);
  *pc = c;
  *pb = b;
}

std::uint32_t hashbig(const void* key, std::size_t length, std::uint32_t initval) {
  std::uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<std::uint32_t>(length) + initval;
  hash_bytes<be32>(static_cast<const std::uint8_t*>(key), length, a, b, c);
  return c;
}

std::uint32_t pmi_hash32(const void* key, std::size_t length) {
  return hashlittle(key, length, 1031u);
}

std::uint64_t pmi_hash64(const void* key, std::size_t length) {
  std::uint32_t primary = 1031u, secondary = 19u;
  return pmi_hash64_u(key, length, &primary, &secondary);
}

std::uint64_t pmi_hash64_u(const void* key, std::size_t length, std::uint32_t* primary,
                           std::uint32_t* secondary) {
  if (key) hashlittle2(key, length, primary, secondary);
  return static_cast<std::uint64_t>(*primary) |
         (static_cast<std::uint64_t>(*secondary) << 32);
}

char* PMI_strrev(char* text) {
  if (!text) return text;
  std::size_t n = std::strlen(text);
  for (std::size_t i = 0, j = n ? n - 1 : 0; i < j; ++i, --j) {
    char t = text[i];
    text[i] = text[j];
    text[j] = t;
  }
  return text;
}

char* PMI_itoa(int value, char* out, int radix) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  if (!out) return out;
  if (radix < 2 || radix > 32) {
    out[0] = '\0';
    return out;
  }
  // Work on the magnitude as an unsigned 64-bit number so that the smallest
  // int is converted correctly as well.
  std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                                      : static_cast<std::uint64_t>(value);
  char buffer[40];
  int n = 0;
  do {
    buffer[n++] = kDigits[magnitude % static_cast<unsigned>(radix)];
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude != 0);
  if (value < 0) buffer[n++] = '-';
  buffer[n] = '\0';
  PMI_strrev(buffer);
  std::memcpy(out, buffer, static_cast<std::size_t>(n) + 1);
  return out;
}

int GetProdArch(char* letter) {
  if (letter) *letter = 'G';
  return 0;
}

const char* platform_text(char letter) {
  switch (letter) {
    case 'B': return "Windows 64x86";
    case 'C': return "Windows Itanium";
    case 'D': return "Linux 64x86";
    case 'E': return "Linux Itanium";
    case 'F': return "MacOSX 32x86";
    case 'G': return "Linux 64arm";
    case 'H': return "MacOSX 64arm";
    case 'I': return "Solaris Sparc 64-bit";
    case 'J': return "MacOSX 64x86";
    case 'K': return "Solaris 32x86";
    case 'L': return "Linux 32x86";
    case 'M': return "Solaris 64x86";
    case 'O': return "HP Unix 64-bit";
    case 'P': return "HP Unix 32-bit";
    case 'Q': return "Linux Arm64";
    case 'R': return "Linux Arm32";
    case 'S': return "Solaris Sparc 32-bit";
    case 'W': return "Windows 32x86";
    default: return "? (unknown)";
  }
}

void dbgSetEnv(EnvRecord* env) {
  if (!env) {
    g_debug_env.store(nullptr);
    return;
  }
  EnvRecord* expected = nullptr;
  g_debug_env.compare_exchange_strong(expected, env);
}

EnvRecord* dbgGetEnv() { return g_debug_env.load(); }

void pmi_dump_stack() {}

}  // namespace pm
