// Tokens of the algebraic model texts: file reading, line splitting,
// keywords, numbers, senses, infinities, row names and line compaction
// (see text_tokens.h).
#include "io/text_tokens.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "io/stream.h"
#include "pemlo.h"

namespace pm {

int pmi_file2str(EnvRecord* env, const char* path, std::string* text) {
  text->clear();
  pms_stream* stream = pms_fopen(env, path, "r");
  if (!stream) return PMERR_CANNOT_OPEN_FILE;
  char chunk[8192];
  int rc = 0;
  for (;;) {
    const int n = pms_fread(env, stream, chunk, static_cast<int>(sizeof chunk));
    if (n < 0) {
      rc = PMERR_CANNOT_OPEN_FILE;
      break;
    }
    if (n == 0) break;
    text->append(chunk, static_cast<std::size_t>(n));
  }
  if (pms_ioerr(stream)) rc = PMERR_CANNOT_OPEN_FILE;
  pms_fclose(env, stream);
  if (rc) text->clear();
  return rc;
}

char* pmi_sgets(char* buffer, int size, const char* text, long total, long* position) {
  if (*position >= total || size < 2) return nullptr;
  int k = 0;
  while (*position < total) {
    const char c = text[*position];
    if (k == size - 1) {
      buffer[k] = '\0';
      return nullptr;
    }
    ++*position;
    buffer[k++] = c;
    if (c == '\n') break;
  }
  buffer[k] = '\0';
  return buffer;
}

bool pmi_isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool pmi_isWhite2(char c) { return pmi_isWhite(c) || c == ';'; }
bool pmi_isValue(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}
bool pmi_isBadChar(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
bool pmi_isColname(char c, const char* set) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || pmi_isBadChar(c, set);
}
bool pmi_isSense(char c) { return c == '<' || c == '=' || c == '>'; }

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool starts_with_nocase(const char* text, const char* word) {
  for (; *word; ++word, ++text)
    if (lower(*text) != *word) return false;
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool pmi_isInfinity(const char* cursor) {
  return (cursor[0] == '+' || cursor[0] == '-') && starts_with_nocase(cursor + 1, "inf");
}

bool pmi_isFree(const char* cursor) { return starts_with_nocase(cursor, "free"); }

bool pmi_isKeyword(const char** cursor, const char* pattern) {
  if (!pattern) return false;
  const char* t = *cursor;
  const char* p = pattern;
  while (*p) {
    if (*p == '[') {
      // optional part: matches any prefix of itself
      const char* close = std::strchr(p, ']');
      if (!close) return false;
      for (const char* q = p + 1; q < close && lower(*t) == lower(*q) && *t; ++q) ++t;
      p = close + 1;
    } else {
      if (!*t || lower(*t) != lower(*p)) return false;
      ++t;
      ++p;
    }
  }
  if (*t && !pmi_isWhite(*t) && !pmi_isSense(*t)) return false;
  *cursor = t;
  return true;
}

RowNameResult pmi_isRowname(const char** cursor, char* name, int* counter, char separator) {
  const char* start = *cursor;
  const char* sep = start;
  while (*sep && *sep != separator && *sep != '\n') ++sep;
  if (*sep != separator) return RowNameResult::kNone;
  const char* end = sep;
  while (end > start && (end[-1] == ' ' || end[-1] == '\t')) --end;
  const char* begin = end;
  while (begin > start && !pmi_isWhite(begin[-1])) --begin;
  if (begin == end) {
    *cursor = sep + 1;
    return RowNameResult::kNone;
  }
  if (end - begin > kTextTokenLimit) return RowNameResult::kTooLong;
  std::memcpy(name, begin, static_cast<std::size_t>(end - begin));
  name[end - begin] = '\0';
  *cursor = sep + 1;
  if (counter) ++*counter;
  return RowNameResult::kFound;
}

bool pmi_readValue(const char** cursor, double* value) {
  const char* t = *cursor;
  bool negative = false;
  if (*t == '+' || *t == '-') negative = *t++ == '-';
  const char* digits = t;
  while (is_digit(*t)) ++t;
  bool any_digit = t > digits;
  if (*t == '.') {
    const char* frac = t + 1;
    const char* q = frac;
    while (is_digit(*q)) ++q;
    if (any_digit || q > frac) {
      any_digit = true;
      t = q;
    }
  }
  if (any_digit && (*t == 'e' || *t == 'E')) {
    const char* q = t + 1;
    if (*q == '+' || *q == '-') ++q;
    if (is_digit(*q)) {
      while (is_digit(*q)) ++q;
      t = q;
    }
  }
  if (t - *cursor > kTextTokenLimit) return false;
  double v = 1.0;
  if (any_digit) {
    const std::from_chars_result r = std::from_chars(digits, t, v);
    if (r.ec == std::errc::result_out_of_range) {
      // beyond the range of a double: the same answer strtod gives
      bool tiny = true;
      for (const char* q = digits; q < t && *q != 'e' && *q != 'E'; ++q)
        if (*q >= '1' && *q <= '9') tiny = false;
      const char* e = digits;
      while (e < t && *e != 'e' && *e != 'E') ++e;
      const bool negative_exponent = e + 1 < t && e[1] == '-';
      v = (tiny || negative_exponent) ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc() || r.ptr != t) {
      return false;
    }
  } else if (t == *cursor) {
    return false;  // neither a sign nor a digit
  } else if (t - *cursor != 1) {
    return false;  // a sign with a lone period
  }
  *value = negative ? -v : v;
  if (pmi_isWhite(*t)) ++t;
  *cursor = t;
  return true;
}

char pmi_readSense(const char** cursor) {
  const char* t = *cursor;
  if (!pmi_isSense(*t)) return 0;
  char sense = *t++;
  if (pmi_isSense(*t)) {
    if (*t == '<' || *t == '>') sense = *t;
    ++t;
  }
  if (pmi_isWhite(*t)) ++t;
  *cursor = t;
  return sense;
}

bool pmi_readInfinity(const char** cursor, double* value) {
  const char* t = *cursor;
  if (*t != '+' && *t != '-') return false;
  const double v = *t == '-' ? -1e30 : 1e30;
  ++t;
  if (!pmi_isKeyword(&t, "inf[inity]")) return false;
  if (pmi_isWhite(*t)) ++t;
  *value = v;
  *cursor = t;
  return true;
}

void pmi_collapseSigns(const char* line, std::string* out) {
  out->clear();
  for (const char* t = line; *t;) {
    if (*t == '+' || *t == '-') {
      int minus = 0;
      for (; *t == '+' || *t == '-'; ++t) minus += *t == '-';
      out->push_back(minus % 2 ? '-' : '+');
    } else {
      out->push_back(*t++);
    }
  }
}

void pmi_compactLine(const char* line, std::string* out) {
  std::string kept;
  for (const char* t = line; *t; ++t) {
    if (!pmi_isWhite(*t)) {
      kept.push_back(*t);
      continue;
    }
    const char next = t[1];
    const bool keeps = pmi_isColname(next, kTextKeepSeparators) &&
                       !(next == '.' && (pmi_isValue(t[2]) || is_digit(t[2])));
    if (keeps) kept.push_back(' ');
  }
  pmi_collapseSigns(kept.c_str(), out);
}

}  // namespace pm
