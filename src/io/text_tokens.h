// Tokens of the algebraic model texts (the LP format and the Pemlo text):
// whole-file reading, line splitting of an in-memory text, keyword matching,
// readers of numbers, senses, infinities and row names, and the line
// compaction that both hand-written readers apply before parsing a line.
//
// Every tokenizer primitive takes the cursor by address and moves it only
// when it succeeds.
#pragma once

#include <string>

struct EnvRecord;

namespace pm {

// Longest line of a model text, its line feed not counted.
inline constexpr int kTextLineLimit = 1024;
// Size of a line buffer: a line, its line feed and the NUL.
inline constexpr int kTextLineBuffer = kTextLineLimit + 2;
// Longest name (row or column) and longest number of a model text.
inline constexpr int kTextTokenLimit = 255;

// Characters other than letters that may start or continue a name.
inline constexpr const char* LPF_NAME_GOODCHARS = "!\"#$%&(),.;?@_'`{}~";
// Characters before which a blank survives the line compaction.
inline constexpr const char* kTextKeepSeparators = "\"#$%&(:,.;?@_'`{}~";
// Name terminators of the LP format; the Pemlo text adds '!' and ')'.
inline constexpr const char* kLpNameTerminators = " \t\n\r+-<>=";
inline constexpr const char* kPemloNameTerminators = " \t\n\r+-<>=!)";

// Reads the whole file (through the stream layer: a name ending in ".gz" is
// read compressed) into `text`. 0, 2002 (cannot be opened or read) or 2001.
int pmi_file2str(EnvRecord* env, const char* path, std::string* text);

// The next line of an in-memory text of `total` bytes, read from *position
// on: copied into `buffer` (size bytes) with its line feed. NULL at the end
// of the text, and NULL when the line does not fit (the buffer then holds
// size - 1 characters, which is how a caller tells an over-long line).
char* pmi_sgets(char* buffer, int size, const char* text, long total, long* position);

// Character tests.
bool pmi_isWhite(char c);
bool pmi_isWhite2(char c);                  // white space or ';'
bool pmi_isValue(char c);                   // digit, '+', '-' or '.'
bool pmi_isColname(char c, const char* set);  // letter or member of `set`
bool pmi_isSense(char c);                   // '<', '=' or '>'
// Moves the cursor past white space.
inline void pmi_skipWhite(const char** cursor) {
  while (**cursor == ' ' || **cursor == '\t' || **cursor == '\n' || **cursor == '\r') ++*cursor;
}
bool pmi_isBadChar(char c, const char* set);  // member of `set` (NUL is not)
// "+inf" or "-inf" at the cursor (any case).
bool pmi_isInfinity(const char* cursor);
// "free" at the cursor (any case), whatever follows.
bool pmi_isFree(const char* cursor);

// Case-insensitive keyword match at *cursor; a bracketed part of the
// pattern is optional and matches any prefix of itself. The keyword must be
// followed by white space, a sense character or the end of the text.
bool pmi_isKeyword(const char** cursor, const char* pattern);

// Outcome of a row-name look-up.
enum class RowNameResult { kNone, kFound, kTooLong };
// Looks for `separator` in the rest of the line; when found, the last
// blank-separated word before it is the name (copied to `name`, which holds
// kTextTokenLimit + 1 bytes) and the cursor moves past the separator. A
// separator with no word before it is consumed and gives kNone; no
// separator consumes nothing.
RowNameResult pmi_isRowname(const char** cursor, char* name, int* counter, char separator);

// Reads the longest number prefix at the cursor (sign, digits, period and
// digits, exponent; a lone sign reads as +1 or -1) and one following white
// space character. false, cursor unmoved, when the prefix is longer than
// kTextTokenLimit characters or reads no digit and no sign.
bool pmi_readValue(const char** cursor, double* value);
// Reads one of the sense forms ("<", "<=", "=<", ">", ">=", "=>", "=", and
// doubled forms) and one following white space character; returns '<', '='
// or '>', or 0 (cursor unmoved) when no sense stands at the cursor.
char pmi_readSense(const char** cursor);
// Reads a signed "inf[inity]": true with -1e30 or 1e30.
bool pmi_readInfinity(const char** cursor, double* value);

// The rest of a line as a token line: white space is kept only before a
// letter or a separator-keeping character (and not before a period that
// starts a number); runs of '+' and '-' collapse into one sign.
void pmi_compactLine(const char* line, std::string* out);
// Only the collapse of sign runs (lines that keep their blanks).
void pmi_collapseSigns(const char* line, std::string* out);

}  // namespace pm
