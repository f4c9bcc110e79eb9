// Block line reader and field splitting of the MPS reader.
#include "io/mps_lines.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pm {

// The block starts small and doubles at every refill up to its full size,
// so that small files cost little memory and large ones are read in large
// blocks.
constexpr std::size_t first_block_size = 65536;

bool MpsLineSource::init() {
  try {
    block_.resize(first_block_size + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Moves the unconsumed tail to the block start and appends what the input
// still holds behind it: true when bytes were added.
bool MpsLineSource::fill() {
  if (input_ended_) return false;
  const std::size_t tail = end_ - begin_;
  if (tail > 0 && begin_ > 0) std::memmove(block_.data(), block_.data() + begin_, tail);
  begin_ = 0;
  end_ = tail;
  const std::size_t capacity = block_.size() - 1;
  if (capacity < mps_block_size) {
    const std::size_t grown = std::min(capacity * 2, mps_block_size);
    try {
      block_.resize(grown + 1);
    } catch (const std::bad_alloc&) {
      out_of_memory_ = true;
      input_ended_ = true;
      return false;
    }
  }
  const std::size_t want = block_.size() - 1 - tail;
  if (want == 0) return false;  // a line longer than a block
  std::size_t got = 0;
  if (stream_) {
    // pms_fread hands out at most its int count at a time.
    while (got < want) {
      const int rc = pms_fread(env_, stream_, block_.data() + end_ + got, static_cast<int>(want - got));
      if (rc < 0) {
        read_error_ = true;
        input_ended_ = true;
        break;
      }
      if (rc == 0) {
        input_ended_ = true;
        break;
      }
      got += static_cast<std::size_t>(rc);
    }
  } else {
    got = std::fread(block_.data() + end_, 1, want, file_);
    if (got < want) {
      input_ended_ = true;
      if (std::ferror(file_)) read_error_ = true;
    }
  }
  end_ += got;
  return got > 0;
}

bool MpsLineSource::next_raw(std::string_view* raw) {
  for (;;) {
    const char* base = block_.data();
    if (begin_ < end_) {
      const void* lf = std::memchr(base + begin_, '\n', end_ - begin_);
      if (lf) {
        const std::size_t stop = static_cast<std::size_t>(static_cast<const char*>(lf) - base);
        *raw = std::string_view(base + begin_, stop - begin_);
        begin_ = stop + 1;
        return true;
      }
    }
    if (!fill()) {
      if (input_ended_ && begin_ < end_ && !read_error_ && end_ - begin_ < block_.size() - 1) {
        // The last line has no line feed.
        *raw = std::string_view(block_.data() + begin_, end_ - begin_);
        begin_ = end_;
        return true;
      }
      return false;
    }
  }
}

bool MpsLineSource::next() {
  std::string_view raw;
  while (next_raw(&raw)) {
    ++line_number_;
    std::size_t n = raw.size() < static_cast<std::size_t>(mps_line_limit)
                        ? raw.size()
                        : static_cast<std::size_t>(mps_line_limit);
    std::memcpy(line_, raw.data(), n);
    if (n > 0 && n == raw.size() && line_[n - 1] == '\r') line_[n - 1] = ' ';
    line_[n] = '\0';
    length_ = static_cast<int>(n);
    if (n > 0 && line_[0] == '*') continue;
    bool blank = true;
    for (std::size_t i = 0; i < n && blank; ++i)
      blank = line_[i] == ' ' || line_[i] == '\t' || line_[i] == '\r';
    if (blank) continue;
    return true;
  }
  return false;
}

namespace {

bool all_blank(const char* text, int count) {
  for (int i = 0; i < count; ++i)
    if (text[i] != ' ') return false;
  return true;
}

}  // namespace

void mps_split_fixed(const char* line, int length, bool header, char* padded, MpsFields* out) {
  out->clear();
  constexpr int width = 79;
  const int n = length < width ? length : width;
  std::memcpy(padded, line, static_cast<std::size_t>(n));
  std::memset(padded + n, ' ', static_cast<std::size_t>(width - n));
  padded[width] = '\0';
  if (header) {
    const int cut = length < 22 ? length : 22;
    out->set(1, std::string_view(line, static_cast<std::size_t>(cut)));
    if (!all_blank(padded + 14, 8)) out->set(3, std::string_view(padded + 14, 8));
    return;
  }
  static constexpr int spans[7][2] = {{0, 0}, {2, 3}, {5, 12}, {15, 22}, {25, 36}, {40, 47}, {50, 61}};
  for (int i = 1; i <= 6; ++i) {
    const int from = spans[i][0] - 1;
    const int count = spans[i][1] - spans[i][0] + 1;
    if (!all_blank(padded + from, count))
      out->set(i, std::string_view(padded + from, static_cast<std::size_t>(count)));
  }
}

int mps_split_words(const char* line, std::string_view words[7]) {
  int count = 0;
  const char* p = line;
  while (count < 7) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0') break;
    if (*p == '$' || *p == '!') break;
    const char* start = p;
    while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    words[count++] = std::string_view(start, static_cast<std::size_t>(p - start));
  }
  return count;
}

}  // namespace pm
