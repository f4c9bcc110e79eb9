// Buffered byte streams over a plain file (stdio), a gzip file (zlib), the
// process's standard streams or a null device.
//
// The model-file readers open their input here so that a name ending in
// ".gz" is read compressed without the reader knowing. Every operation takes
// the environment first: it holds the last stream error text and the
// formatting buffer. A caller's misuse (bad mode, reading an output stream,
// writing an input stream, a count below 1) is reported through the
// environment's fatal hook and answered with the failure value (NULL or -1);
// the host's process is never ended.
#pragma once

#include <cstdarg>

struct EnvRecord;

struct pms_stream {
  unsigned char* buffer;   // the stream's own buffer of pms_buffer_size bytes
  int capacity;            // always pms_buffer_size
  unsigned char* position; // reading: next byte to hand out; writing: next free byte
  int count;               // reading: bytes not yet handed out; writing: bytes waiting
  int flags;               // PMS_* bits
  void* handle;            // the stdio FILE or the zlib gzFile; NULL for the null device
};

namespace pm {

constexpr int pms_buffer_size = 8192;

constexpr int PMS_NULL = 0x01;    // nothing is read, written bytes are dropped
constexpr int PMS_STD = 0x02;     // standard input, output or error (never closed)
constexpr int PMS_GZIP = 0x04;    // the handle is a zlib gzip handle
constexpr int PMS_OUTPUT = 0x08;  // opened for writing or appending
constexpr int PMS_EOF = 0x10;     // a read delivered no byte at all
constexpr int PMS_ERROR = 0x20;   // an input/output error occurred

// Opens a stream; mode "r", "rb", "w", "wb", "a" or "ab". NULL on failure
// (the system's text is stored as the last stream error).
pms_stream* pms_fopen(EnvRecord* env, const char* path, const char* mode);
// Writes pending output, closes the file (not standard streams) and frees
// the stream in every case: 0 or -1.
int pms_fclose(EnvRecord* env, pms_stream* stream);
// Repositions an input stream at its start; the EOF and error bits stay.
void pms_rewind(pms_stream* stream);
int pms_feof(const pms_stream* stream);
int pms_ioerr(const pms_stream* stream);
// Copies up to n bytes; 0 at end of input (then the EOF bit is set), -1 on
// error or misuse. A short read does not set the EOF bit.
int pms_fread(EnvRecord* env, pms_stream* stream, void* buffer, int n);
// The next byte (0 to 255), or -1 at end of input, on error or misuse.
int pms_getc(EnvRecord* env, pms_stream* stream);
// Reads one line (line feed kept) of at most n - 1 bytes; returns the
// address of the terminating NUL, or NULL when nothing was stored or the
// input ended before a line feed (the bytes read are still stored).
char* pms_fgets(EnvRecord* env, char* buffer, int n, pms_stream* stream);
// Buffers n bytes for output: n, or -1 on a write error or misuse.
int pms_fwrite(EnvRecord* env, pms_stream* stream, const void* data, int n);
// printf-style output through the environment's formatting buffer: the
// result of pms_fwrite, 0 for an empty text, -1 for a text of 4096
// characters or more (it is not written cut short).
int pms_format(EnvRecord* env, pms_stream* stream, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int pms_vformat(EnvRecord* env, pms_stream* stream, const char* format, std::va_list args);
// Stores a text as the environment's last stream error (at most 1023
// characters, a final line feed dropped).
void pms_errmsg(EnvRecord* env, const char* text);
// The system's text for an errno value, in a per-thread buffer of 1024
// bytes, valid until the next call in the same thread.
const char* pms_strerror(int error_number);

}  // namespace pm
