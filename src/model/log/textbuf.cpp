// A growable NUL-terminated text buffer.
#include "model/log/textbuf.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/block_alloc.h"

namespace pm {
namespace {

// Offset of `p` inside the buffer's text array, or -1 when it points elsewhere.
long offset_in(const StringBuffer* buffer, const char* p) {
  if (!buffer->text || !p) return -1;
  const char* begin = buffer->text;
  const char* end = buffer->text + buffer->capacity + 1;
  return (p >= begin && p < end) ? static_cast<long>(p - begin) : -1;
}

void lose_text(StringBuffer* buffer) {
  pm_free(&buffer->text);
  buffer->capacity = 0;
  buffer->length = 0;
}

// Formats into the buffer at `offset` with a window that doubles until the
// text fits; the formatted length, or -1 (content from `offset` on is then
// cut off).
int format_at(StringBuffer* buffer, int offset, const char* format, va_list args) {
  if (!buffer || !buffer->text || !format) return -1;
  long window = 100;
  for (;;) {
    if (offset + window + 1 >= INT_MAX) break;
    if (!StringBuffer_makeRoom(buffer, static_cast<int>(offset + window + 1))) return -1;
    va_list attempt;
    va_copy(attempt, args);
    const int n = std::vsnprintf(buffer->text + offset, static_cast<std::size_t>(window), format, attempt);
    va_end(attempt);
    if (n < 0) break;
    if (n < window) {
      buffer->length = offset + n;
      return n;
    }
    window *= 2;
  }
  buffer->text[offset] = '\0';
  buffer->length = offset;
  return -1;
}

}  // namespace

StringBuffer* StringBuffer_new(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  if (n >= static_cast<std::size_t>(INT_MAX) - 1) return nullptr;
  StringBuffer* buffer = nullptr;
  if (block_calloc(&buffer) != 0) return nullptr;
  const int capacity = n + 1 > kStringBufferMinCapacity ? static_cast<int>(n + 1) : kStringBufferMinCapacity;
  if (CharCalloc(&buffer->text, static_cast<alloc_count>(capacity) + 1, PM_HERE) != 0) {
    block_free(&buffer);
    return nullptr;
  }
  if (n) std::memcpy(buffer->text, text, n);
  buffer->text[n] = '\0';
  buffer->capacity = capacity;
  buffer->length = static_cast<int>(n);
  return buffer;
}

void StringBuffer_delete(StringBuffer* buffer) {
  if (!buffer) return;
  pm_free(&buffer->text);
  block_free(&buffer);
}

char* StringBuffer_deleteGet(StringBuffer* buffer) {
  if (!buffer) return nullptr;
  char* text = buffer->text;
  block_free(&buffer);
  return text;
}

int StringBuffer_len(const StringBuffer* buffer) { return buffer ? buffer->length : 0; }

char* StringBuffer_makeRoom(StringBuffer* buffer, int need) {
  if (!buffer || !buffer->text) return nullptr;
  if (need < buffer->capacity) return buffer->text;
  const long long doubled = 2LL * buffer->capacity;
  const long long capacity = doubled >= need ? doubled : doubled + need;
  if (capacity >= INT_MAX) return nullptr;  // content kept; the request is refused
  if (CharRealloc(&buffer->text, static_cast<alloc_count>(capacity) + 1, PM_HERE) != 0) {
    lose_text(buffer);
    return nullptr;
  }
  buffer->capacity = static_cast<int>(capacity);
  return buffer->text;
}

char* StringBuffer_addChar(StringBuffer* buffer, char c) {
  if (!buffer || !StringBuffer_makeRoom(buffer, buffer->length + 2)) return nullptr;
  buffer->text[buffer->length++] = c;
  buffer->text[buffer->length] = '\0';
  return buffer->text;
}

char* StringBuffer_set(StringBuffer* buffer, const char* text) {
  if (!buffer || !text) return nullptr;
  const std::size_t n = std::strlen(text);
  if (n >= static_cast<std::size_t>(INT_MAX) - 1) return nullptr;
  const long inside = offset_in(buffer, text);
  if (!StringBuffer_makeRoom(buffer, static_cast<int>(n) + 1)) return nullptr;
  if (inside >= 0) text = buffer->text + inside;
  std::memmove(buffer->text, text, n);
  buffer->text[n] = '\0';
  buffer->length = static_cast<int>(n);
  return buffer->text;
}

char* StringBuffer_addN(StringBuffer* buffer, const char* source, int n) {
  if (!buffer || !source || n < 0) return nullptr;
  if (static_cast<long long>(buffer->length) + n + 1 >= INT_MAX) return nullptr;
  const long inside = offset_in(buffer, source);
  if (!StringBuffer_makeRoom(buffer, buffer->length + n + 1)) return nullptr;
  if (inside >= 0) source = buffer->text + inside;
  char* position = buffer->text + buffer->length;
  std::memmove(position, source, static_cast<std::size_t>(n));
  buffer->length += n;
  buffer->text[buffer->length] = '\0';
  return position;
}

char* StringBuffer_add(StringBuffer* buffer, const char* text) {
  if (!text) return nullptr;
  const std::size_t n = std::strlen(text);
  if (n >= static_cast<std::size_t>(INT_MAX)) return nullptr;
  return StringBuffer_addN(buffer, text, static_cast<int>(n));
}

char* StringBuffer_prepend(StringBuffer* buffer, const char* text) {
  if (!buffer || !text) return nullptr;
  // A text inside the buffer moves with it: work from a copy.
  std::string own;
  if (offset_in(buffer, text) >= 0) {
    own = text;
    text = own.c_str();
  }
  const std::size_t n = std::strlen(text);
  if (static_cast<long long>(buffer->length) + static_cast<long long>(n) + 1 >= INT_MAX) return nullptr;
  if (!StringBuffer_makeRoom(buffer, buffer->length + static_cast<int>(n) + 1)) return nullptr;
  std::memmove(buffer->text + n, buffer->text, static_cast<std::size_t>(buffer->length) + 1);
  std::memcpy(buffer->text, text, n);
  buffer->length += static_cast<int>(n);
  return buffer->text;
}

char* StringBuffer_addAll(StringBuffer* buffer, int count, ...) {
  if (!buffer) return nullptr;
  char* result = buffer->text;
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count && buffer->text; ++i) result = StringBuffer_add(buffer, va_arg(args, const char*));
  va_end(args);
  return result;
}

int StringBuffer_printf(StringBuffer* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = format_at(buffer, 0, format, args);
  va_end(args);
  return n < 0 ? 0 : buffer->length;
}

int StringBuffer_addPrintf(StringBuffer* buffer, const char* format, ...) {
  if (!buffer) return 0;
  va_list args;
  va_start(args, format);
  const int n = format_at(buffer, buffer->length, format, args);
  va_end(args);
  return n < 0 ? 0 : n;
}

char* StringBuffer_getCopy(const StringBuffer* buffer) {
  if (!buffer || !buffer->text) return nullptr;
  char* copy = nullptr;
  if (CharMalloc(&copy, static_cast<alloc_count>(buffer->capacity) + 1, PM_HERE) != 0) return nullptr;
  std::memcpy(copy, buffer->text, static_cast<std::size_t>(buffer->length) + 1);
  return copy;
}

char* StringBuffer_getRef(const StringBuffer* buffer) { return buffer ? buffer->text : nullptr; }

char* StringBuffer_getBuffer(StringBuffer* buffer) {
  if (!buffer) return nullptr;
  char* text = buffer->text;
  buffer->text = nullptr;
  buffer->length = 0;
  buffer->capacity = 0;
  if (CharCalloc(&buffer->text, static_cast<alloc_count>(kStringBufferMinCapacity) + 1, PM_HERE) == 0)
    buffer->capacity = kStringBufferMinCapacity;
  return text;
}

void StringBuffer_prune(StringBuffer* buffer) {
  if (!buffer) return;
  buffer->length = 0;
  if (buffer->text) buffer->text[0] = '\0';
}

}  // namespace pm
