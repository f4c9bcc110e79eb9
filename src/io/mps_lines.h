// Block line reader and field splitting of the MPS reader.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include "io/stream.h"

struct EnvRecord;

namespace pm {

// Bytes the reader asks for at a time.
constexpr std::size_t mps_block_size = 2621440;
// Characters of a line that are looked at.
constexpr int mps_line_limit = 255;

// Reads lines out of large blocks of a stdio file or a stream. The
// unconsumed tail of a block stays in memory and the next block is appended
// behind it, so the file is never repositioned (a gzip stream could only
// seek backwards by decompressing again from its start).
class MpsLineSource {
 public:
  MpsLineSource(EnvRecord* env, std::FILE* file, pms_stream* stream)
      : env_(env), file_(file), stream_(stream) {}
  // Allocates the block: false when out of memory.
  bool init();
  // The next line that is neither a comment nor blank, copied (at most 255
  // characters, a final carriage return as a blank) into line(); false at
  // the end of the input, on a read error or at a line longer than a block.
  bool next();
  const char* line() const { return line_; }
  int length() const { return length_; }
  long line_number() const { return line_number_; }
  bool read_error() const { return read_error_; }
  bool out_of_memory() const { return out_of_memory_; }

 private:
  bool next_raw(std::string_view* raw);
  bool fill();

  EnvRecord* env_;
  std::FILE* file_;
  pms_stream* stream_;
  std::vector<char> block_;
  std::size_t begin_ = 0;  // start of the unconsumed tail
  std::size_t end_ = 0;    // bytes held
  bool input_ended_ = false;
  bool read_error_ = false;
  bool out_of_memory_ = false;
  long line_number_ = 0;
  char line_[mps_line_limit + 1] = {};
  int length_ = 0;
};

// The fields of one line: field 1 to 6 and the seventh free-form word;
// an absent field is empty with present[i] false.
struct MpsFields {
  std::string_view field[8];  // index 1..7 used
  bool present[8];
  int words;                  // free form: words found
  void clear() {
    for (int i = 0; i < 8; ++i) {
      field[i] = {};
      present[i] = false;
    }
    words = 0;
  }
  void set(int i, std::string_view text) {
    field[i] = text;
    present[i] = true;
  }
};

// Fixed form: `padded` receives the line padded with blanks to 79
// characters; the fields are views into it. A header line sets field 1 to
// the line cut at column 22 and field 3 to columns 15-22 when not blank.
void mps_split_fixed(const char* line, int length, bool header, char* padded, MpsFields* out);
// Free form: up to 7 words over blanks and tabs, a word that begins with
// '$' or '!' ends the line. The words are views into `line`.
int mps_split_words(const char* line, std::string_view words[7]);

}  // namespace pm
