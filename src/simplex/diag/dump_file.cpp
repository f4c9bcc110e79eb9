#include "simplex/diag/dump_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pemlo.h"

namespace pm {
namespace {

// open(2) flags of an fopen mode; false for a mode that is not understood.
bool open_flags(const char* mode, int* flags) {
  if (!mode || !*mode) return false;
  const bool plus = std::strchr(mode, '+') != nullptr;
  int f = 0;
  switch (mode[0]) {
    case 'r': f = plus ? O_RDWR : O_RDONLY; break;
    case 'w': f = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': f = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return false;
  }
  for (const char* c = mode + 1; *c; ++c) {
    if (*c == 'x') {
      f |= O_EXCL;
    } else if (*c != '+' && *c != 'b' && *c != 't') {
      return false;
    }
  }
  *flags = f | O_NOFOLLOW | O_CLOEXEC;
  return true;
}

}  // namespace

std::FILE* dump_fopen(const char* path, const char* mode) {
  int flags = 0;
  if (!path || !open_flags(mode, &flags)) {
    errno = EINVAL;
    return nullptr;
  }
  const int fd = ::open(path, flags, 0644);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

int dump_with_writer(const char* path, int (*write)(const char* path, void* data), void* data) {
  if (!path || !write) return PMERR_NULL_POINTER;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return PMERR_CANNOT_OPEN_FILE;
  // The descriptor's own name reaches the file just created, whatever
  // happens to the path meanwhile. Without /proc the path itself is used:
  // it was a plain file a moment ago.
  char alias[64];
  std::snprintf(alias, sizeof alias, "/proc/self/fd/%d", fd);
  const bool have_alias = ::access(alias, W_OK) == 0;
  const int rc = write(have_alias ? alias : path, data);
  // A writer that refused leaves no empty file behind (only the file made
  // here is removed, never whatever the path names by now).
  struct stat made;
  struct stat now;
  if (rc != 0 && ::fstat(fd, &made) == 0 && made.st_size == 0 && ::lstat(path, &now) == 0 &&
      now.st_dev == made.st_dev && now.st_ino == made.st_ino)
    ::unlink(path);
  ::close(fd);
  return rc;
}

const char* dump_base_name(const char* path) {
  if (!path) return nullptr;
  const char* base = path;
  for (const char* c = path; *c; ++c)
    if (*c == '/' || *c == '\\') base = c + 1;
  return base;
}

}  // namespace pm
