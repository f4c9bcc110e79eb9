// A growable NUL-terminated text buffer with append, prepend and formatted
// print; the parameter tuner keeps its log in one.
//
// Capacity is at least 1024 bytes and doubles on growth; the text array is
// one byte larger than the capacity. When memory runs out during growth the
// buffer loses its text (NULL, capacity 0, length 0) and every later
// operation that needs room reports failure (NULL or 0). Texts handed to the
// caller (StringBuffer_deleteGet, StringBuffer_getCopy, StringBuffer_getBuffer)
// are released with pm::pm_free.
#pragma once

struct StringBuffer {
  char* text;    // always NUL-terminated after an operation
  int capacity;  // usable size of the text array in bytes
  int length;    // characters before the terminator; length < capacity
};

namespace pm {

constexpr int kStringBufferMinCapacity = 1024;

// A buffer holding a copy of `text` (NULL: empty); NULL when out of memory.
StringBuffer* StringBuffer_new(const char* text);
void StringBuffer_delete(StringBuffer* buffer);
// Frees the buffer and returns its text, which the caller then owns.
char* StringBuffer_deleteGet(StringBuffer* buffer);
int StringBuffer_len(const StringBuffer* buffer);
// Makes the capacity exceed `need`; the text, or NULL after a failure.
char* StringBuffer_makeRoom(StringBuffer* buffer, int need);
char* StringBuffer_addChar(StringBuffer* buffer, char c);
char* StringBuffer_set(StringBuffer* buffer, const char* text);
// Appends the first n characters of `source` (which must hold at least n);
// returns where they were copied, or NULL.
char* StringBuffer_addN(StringBuffer* buffer, const char* source, int n);
char* StringBuffer_add(StringBuffer* buffer, const char* text);
char* StringBuffer_prepend(StringBuffer* buffer, const char* text);
// Appends `count` texts (const char*) in order; stops when the buffer has
// lost its text. The result of the last append; the text when count is 0.
char* StringBuffer_addAll(StringBuffer* buffer, int count, ...);
// Replace the content with (append) the formatted text; the new length (the
// appended length), 0 when memory runs out or the format cannot be printed
// (the printf form then leaves the buffer empty). Arguments must not point
// into the buffer's own text.
int StringBuffer_printf(StringBuffer* buffer, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
int StringBuffer_addPrintf(StringBuffer* buffer, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// A new copy of the content (capacity + 1 bytes); NULL when out of memory.
char* StringBuffer_getCopy(const StringBuffer* buffer);
char* StringBuffer_getRef(const StringBuffer* buffer);
// Detaches the text (the caller owns it); the buffer restarts empty with a
// zero-filled text of 1024 bytes (capacity 0 when that allocation fails).
char* StringBuffer_getBuffer(StringBuffer* buffer);
// Empties the content; the capacity stays.
void StringBuffer_prune(StringBuffer* buffer);

}  // namespace pm
