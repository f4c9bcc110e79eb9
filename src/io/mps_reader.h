// MPS reader: PMreadMPSFile and PMreadMPSFileFR (declared in pemlo.h) and
// the small text helpers kept with it.
#pragma once

#include <cstddef>

#include "pemlo.h"

namespace pm {

// 0 when the text is NULL, empty, or after leading blanks holds only the
// characters of a number (digits, '+', '-', '.', d, D, e, E); 2003 at the
// first other character.
int PMI_IsNumber(const char* text);
// strcmp and strncmp that answer -1 when either text is NULL.
int PMstrcmp(const char* a, const char* b);
int PMstrncmp(const char* a, const char* b, std::size_t n);
// Removes trailing white space in place, then shifts the text left over its
// leading white space. Returns the text.
char* PMI_strtrim(char* text);
// 1 when the file can be stat'ed, else 0.
int PMI_IsFileExist(const char* path);
// A new text (free with std::free) in which every occurrence of `pattern`
// is replaced by `replacement`; `text` itself when the text or the pattern
// is empty or the pattern does not occur; NULL for a NULL argument, a failed
// allocation or a result length that would overflow.
char* PMI_strrep(const char* text, const char* pattern, const char* replacement);

// Converts a number field locale-independently: leading blanks skipped,
// the exponent letters d and D read as e, the whole rest must be the number.
// false for anything else (also for an empty field).
bool mps_parse_number(const char* text, std::size_t length, double* value);

}  // namespace pm
