// Pemlo text writer: the linear part of a loaded model (objective,
// constraints, bounds, integer marks) as the library's own algebraic text.
#pragma once

#include <cstddef>

#include "pemlo.h"

namespace pm {

// Copies at most `length` characters of `source` into `destination` (as
// strncpy: the rest of the length is NUL-filled) and replaces every blank,
// tab, line feed, carriage return, '+', '-', '<', '>', '=', '!' and ')' by
// '_', so that the name reads back as one token. Returns the length of the
// result (at most `length`); NULL arguments copy nothing and return 0.
int pmi_strncpy_rmbad(char* destination, const char* source, int length);

// Formats x as "%+.16f" in the C locale whatever the host's locale is (sign
// always present, 16 decimals). With `trim`, trailing zeros after the point
// are dropped, and the point too when nothing is left after it: 2 gives
// "+2", 0.5 gives "+0.5". `buffer` must hold kPemloNumberSize bytes.
// Returns the buffer.
inline constexpr std::size_t kPemloNumberSize = 400;
char* pemlo_number(char* buffer, double x, bool trim);

}  // namespace pm
