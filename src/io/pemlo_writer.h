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

// Formats x in the C locale whatever the host's locale is, as the
// shortest fixed-point text (no exponent, sign always present) that reads
// back as the same double: 2 gives "+2", 0.5 "+0.5", 1e-17
// "+0.00000000000000001". `buffer` must hold kPemloNumberSize bytes.
// Returns the buffer.
inline constexpr std::size_t kPemloNumberSize = 400;
char* pemlo_number(char* buffer, double x);

// True when a written column name reads back as one name: it starts with a
// letter or with one of " # $ % & ( , . ; ? @ _ ' ` { } ~ (a period not
// before a digit, sign or period). Other names are written with a leading
// '_' (a name that starts with a digit would be read as a coefficient).
bool pemlo_name_start_ok(const char* name);

}  // namespace pm
