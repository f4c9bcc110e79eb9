// Buffered byte streams over stdio, zlib, the standard streams and a null
// device.
#include "io/stream.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/alloc.h"
#include "core/block_alloc.h"
#include "core/env.h"

namespace pm {
namespace {

// A caller's misuse: reported through the environment's fatal hook, which
// logs it and leaves the process running; the caller answers its failure.
void misuse(EnvRecord* env, int line, const char* format, int n = 0) {
  if (env) pmi_env_exitfun(env, __FILE__, line)(env, format, n);
}

bool is_output(const pms_stream* s) { return (s->flags & PMS_OUTPUT) != 0; }

gzFile gz(const pms_stream* s) { return static_cast<gzFile>(s->handle); }
std::FILE* file(const pms_stream* s) { return static_cast<std::FILE*>(s->handle); }

// The zlib error text of a gzip handle, or the errno text when zlib reports
// a system error.
void store_gz_error(EnvRecord* env, const pms_stream* s) {
  int code = 0;
  const char* text = gzerror(gz(s), &code);
  if (code == Z_ERRNO || !text)
    pms_errmsg(env, pms_strerror(errno));
  else
    pms_errmsg(env, text);
}

// Writes the waiting bytes of an output stream: 0 or -1 (error bit set).
int flush_buffer(EnvRecord* env, pms_stream* s) {
  const int pending = s->count;
  s->position = s->buffer;
  s->count = 0;
  if (pending == 0 || (s->flags & PMS_NULL)) return 0;
  if (s->flags & PMS_GZIP) {
    if (gzwrite(gz(s), s->buffer, static_cast<unsigned>(pending)) != pending) {
      s->flags |= PMS_ERROR;
      store_gz_error(env, s);
      return -1;
    }
  } else if (std::fwrite(s->buffer, 1, static_cast<std::size_t>(pending), file(s)) !=
             static_cast<std::size_t>(pending)) {
    s->flags |= PMS_ERROR;
    pms_errmsg(env, pms_strerror(errno));
    return -1;
  }
  return 0;
}

// Refills the buffer of an input stream: bytes read, 0 at end, -1 on error.
int refill(EnvRecord* env, pms_stream* s) {
  if (s->flags & PMS_NULL) return 0;
  int got = 0;
  if (s->flags & PMS_GZIP) {
    got = gzread(gz(s), s->buffer, static_cast<unsigned>(s->capacity));
    if (got < 0) {
      s->flags |= PMS_ERROR;
      store_gz_error(env, s);
      return -1;
    }
  } else {
    got = static_cast<int>(std::fread(s->buffer, 1, static_cast<std::size_t>(s->capacity), file(s)));
    if (std::ferror(file(s))) {
      s->flags |= PMS_ERROR;
      pms_errmsg(env, pms_strerror(errno));
      return -1;
    }
  }
  s->position = s->buffer;
  s->count = got;
  return got;
}

}  // namespace

pms_stream* pms_fopen(EnvRecord* env, const char* path, const char* mode) {
  if (!env || !path || !mode) return nullptr;
  int flags = 0;
  const char* gz_mode = nullptr;
  if (!std::strcmp(mode, "r")) {
    gz_mode = "rb";
  } else if (!std::strcmp(mode, "rb")) {
    gz_mode = "rb";
  } else if (!std::strcmp(mode, "w") || !std::strcmp(mode, "wb")) {
    flags = PMS_OUTPUT;
    gz_mode = "wb";
  } else if (!std::strcmp(mode, "a") || !std::strcmp(mode, "ab")) {
    flags = PMS_OUTPUT;
    gz_mode = "ab";
  } else {
    misuse(env, __LINE__, "Error: invalid mode string\n");
    return nullptr;
  }

  void* handle = nullptr;
  if (!std::strcmp(path, "/dev/null")) {
    flags |= PMS_NULL;
  } else if (!std::strcmp(path, "/dev/stdin")) {
    flags |= PMS_STD;
    handle = stdin;
  } else if (!std::strcmp(path, "/dev/stdout")) {
    flags |= PMS_STD;
    handle = stdout;
  } else if (!std::strcmp(path, "/dev/stderr")) {
    flags |= PMS_STD;
    handle = stderr;
  } else {
    const char* dot = std::strrchr(path, '.');
    if (dot && !std::strcmp(dot, ".gz")) {
      flags |= PMS_GZIP;
      errno = 0;
      handle = gzopen(path, gz_mode);
    } else {
      handle = std::fopen(path, mode);
    }
    if (!handle) {
      pms_errmsg(env, pms_strerror(errno));
      return nullptr;
    }
  }

  pms_stream* s = nullptr;
  unsigned char* buffer = nullptr;
  if (block_calloc(&s) != 0 || CharCalloc(reinterpret_cast<char**>(&buffer), pms_buffer_size,
                                          PM_HERE) != 0) {
    pm_free(&s);
    if (flags & PMS_GZIP)
      gzclose(static_cast<gzFile>(handle));
    else if (handle && !(flags & PMS_STD))
      std::fclose(static_cast<std::FILE*>(handle));
    pms_errmsg(env, pms_strerror(ENOMEM));
    return nullptr;
  }
  s->buffer = buffer;
  s->capacity = pms_buffer_size;
  s->position = buffer;
  s->count = 0;
  s->flags = flags;
  s->handle = handle;
  return s;
}

int pms_fclose(EnvRecord* env, pms_stream* s) {
  if (!s) return -1;
  int result = 0;
  bool had_error = (s->flags & PMS_ERROR) != 0;
  if (is_output(s) && s->count > 0 && !(s->flags & PMS_NULL)) {
    if (flush_buffer(env, s) != 0) {
      result = -1;
      had_error = true;
    }
  } else {
    s->position = s->buffer;
    s->count = 0;
  }
  if (!(s->flags & (PMS_NULL | PMS_STD)) && s->handle) {
    if (s->flags & PMS_GZIP) {
      errno = 0;
      const int rc = gzclose(gz(s));
      if (rc == -1) {
        if (!had_error) pms_errmsg(env, pms_strerror(errno));
        result = -1;
      } else if (rc != 0) {
        if (!had_error) {
          std::snprintf(env->stream_format_buffer, sizeof env->stream_format_buffer,
                        "gzclose returned %d", rc);
          pms_errmsg(env, env->stream_format_buffer);
        }
        result = -1;
      }
    } else if (std::fclose(file(s)) != 0) {
      if (!had_error) pms_errmsg(env, pms_strerror(errno));
      result = -1;
    }
  } else if ((s->flags & PMS_STD) && is_output(s)) {
    std::fflush(file(s));
  }
  unsigned char* buffer = s->buffer;
  pm_free(&buffer);
  pm_free(&s);
  return result;
}

void pms_rewind(pms_stream* s) {
  if (!s) return;
  s->capacity = pms_buffer_size;
  s->position = s->buffer;
  s->count = 0;
  if (s->flags & PMS_NULL) return;
  if (s->flags & PMS_GZIP)
    gzrewind(gz(s));
  else
    std::rewind(file(s));
}

int pms_feof(const pms_stream* s) { return s ? s->flags & PMS_EOF : 0; }
int pms_ioerr(const pms_stream* s) { return s ? s->flags & PMS_ERROR : 0; }

int pms_fread(EnvRecord* env, pms_stream* s, void* buffer, int n) {
  if (!s || is_output(s)) {
    misuse(env, __LINE__, "pms_read: attempt to read from output stream\n");
    return -1;
  }
  if (n < 1 || !buffer) {
    misuse(env, __LINE__, "pms_read: nnn = %d; invalid parameter\n", n);
    return -1;
  }
  auto* out = static_cast<unsigned char*>(buffer);
  int copied = 0;
  while (copied < n) {
    if (s->count > 0) {
      const int take = s->count < n - copied ? s->count : n - copied;
      std::memcpy(out + copied, s->position, static_cast<std::size_t>(take));
      s->position += take;
      s->count -= take;
      copied += take;
      continue;
    }
    const int got = refill(env, s);
    if (got < 0) return -1;
    if (got == 0) break;
  }
  if (copied == 0) s->flags |= PMS_EOF;
  return copied;
}

int pms_getc(EnvRecord* env, pms_stream* s) {
  if (!s || is_output(s)) {
    misuse(env, __LINE__, "pms_getc: attempt to read from output stream\n");
    return -1;
  }
  if (s->count > 0) {  // the common case without a call
    --s->count;
    return *s->position++;
  }
  unsigned char c = 0;
  return pms_fread(env, s, &c, 1) == 1 ? c : -1;
}

char* pms_fgets(EnvRecord* env, char* buffer, int n, pms_stream* s) {
  if (!buffer) return nullptr;
  if (n < 2) {
    if (n == 1) buffer[0] = '\0';
    return nullptr;
  }
  int stored = 0;
  while (stored < n - 1) {
    const int c = pms_getc(env, s);
    if (c < 0) {
      buffer[stored] = '\0';
      return nullptr;
    }
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  return buffer + stored;
}

int pms_fwrite(EnvRecord* env, pms_stream* s, const void* data, int n) {
  if (!s || !is_output(s)) {
    misuse(env, __LINE__, "pms_write: attempt to write to input stream\n");
    return -1;
  }
  if (n < 1 || !data) {
    misuse(env, __LINE__, "pms_write: nnn = %d; invalid parameter\n", n);
    return -1;
  }
  const auto* in = static_cast<const unsigned char*>(data);
  int done = 0;
  while (done < n) {
    const int room = s->capacity - s->count;
    const int take = room < n - done ? room : n - done;
    std::memcpy(s->position, in + done, static_cast<std::size_t>(take));
    s->position += take;
    s->count += take;
    done += take;
    if (s->count == s->capacity && flush_buffer(env, s) != 0) return -1;
  }
  return n;
}

int pms_vformat(EnvRecord* env, pms_stream* s, const char* format, std::va_list args) {
  if (!s || !is_output(s)) {
    misuse(env, __LINE__, "Attempt to write to input stream\n");
    return -1;
  }
  char* text = env->stream_format_buffer;
  const int length = std::vsnprintf(text, sizeof env->stream_format_buffer, format, args);
  if (length < 0 || length >= static_cast<int>(sizeof env->stream_format_buffer)) {
    // Never write a text cut short: the file would silently lose data.
    s->flags |= PMS_ERROR;
    pms_errmsg(env, "pms_format: formatted text too long");
    return -1;
  }
  if (length == 0) return 0;
  return pms_fwrite(env, s, text, length);
}

int pms_format(EnvRecord* env, pms_stream* s, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const int rc = pms_vformat(env, s, format, args);
  va_end(args);
  return rc;
}

void pms_errmsg(EnvRecord* env, const char* text) {
  if (!env) return;
  char* target = env->stream_error;
  if (!text) {
    target[0] = '\0';
    return;
  }
  std::size_t length = std::strlen(text);
  if (length > sizeof env->stream_error - 1) length = sizeof env->stream_error - 1;
  std::memcpy(target, text, length);
  if (length > 0 && target[length - 1] == '\n') --length;
  target[length] = '\0';
}

const char* pms_strerror(int error_number) {
  thread_local char text[1024];
  // The GNU strerror_r may return a static text instead of filling ours.
  const char* message = strerror_r(error_number, text, sizeof text);
  if (message != text) std::snprintf(text, sizeof text, "%s", message ? message : "");
  return text;
}

}  // namespace pm
