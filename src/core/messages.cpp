// Error messages: the default table, the message file and PMgetErrorMessage.
#include "core/messages.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "core/env.h"
#include "pemlo.h"


namespace pm {
namespace {

constexpr const char* kMessageFileName = "pmerr.txt";
constexpr int kInitialCapacity = 20000;
constexpr int kGrowthSlack = 10001;
constexpr int kHighestCode = 2750;
constexpr const char* kUnknownError = "Unknown error.";

struct DefaultMessage {
  int code;
  const char* text;
};

#define PM_DEFAULT_MESSAGE_ENTRY_(code, name, text) {code, text},
constexpr DefaultMessage kDefaultMessages[] = {PM_ERROR_TABLE(PM_DEFAULT_MESSAGE_ENTRY_)};
#undef PM_DEFAULT_MESSAGE_ENTRY_

// Appends `length` bytes of `message` as the text of `code`.
int append_text(char** text, int* offsets, int* capacity, const char* message,
                std::size_t length, int* used, int code) {
  // Texts are capped so that a caller's buffer of PM_MAX_ERRMSG_LENGTH bytes
  // always holds any of them.
  if (length > PM_MAX_ERRMSG_LENGTH - 1) length = PM_MAX_ERRMSG_LENGTH - 1;
  const int n = static_cast<int>(length);
  if (*used + n + 2 >= *capacity) {
    const int grown = *used + n + kGrowthSlack;
    if (CharRealloc(text, static_cast<alloc_count>(grown), PM_HERE) != 0)
      return PMERR_OUT_OF_MEMORY;
    *capacity = grown;
  }
  std::memcpy(*text + *used, message, length);
  (*text)[*used + n] = '\0';
  offsets[code] = *used;
  *used += n + 1;
  return 0;
}

}  // namespace

int check_buf_len(char** text, int* offsets, int* capacity, const char* message,
                  int* used, int code) {
  return append_text(text, offsets, capacity, message, std::strlen(message), used,
                     code);
}

int PMloadDefaultMessages(int* capacity, int* used, int* offsets, char** text) {
  for (const DefaultMessage& m : kDefaultMessages) {
    int rc = check_buf_len(text, offsets, capacity, m.text, used, m.code);
    if (rc != 0) return rc;
  }
  return 0;
}

int PMreadMessageFile(const char* path, long file_size, int* offsets, char** text,
                      int* capacity, int* used) {
  if (file_size < 0) return -1;
  char* buffer = nullptr;
  if (CharMalloc(&buffer, static_cast<alloc_count>(file_size) + 1, PM_HERE) != 0)
    return PMERR_OUT_OF_MEMORY;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    pm_free(&buffer);
    return -1;
  }
  const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(file_size), file);
  buffer[got] = '\0';
  std::fclose(file);

  int rc = 0;
  const char* p = std::strchr(buffer, '{');
  for (int code = 0; p && code < PM_ERRMSG_SLOTS; ++code) {
    const char* comma = std::strchr(p, ',');
    if (!comma) break;
    const char* open = std::strchr(comma + 1, '"');
    if (!open) break;
    const char* close = std::strchr(open + 1, '"');
    if (!close) break;
    const char* brace = std::strchr(close + 1, '}');
    if (!brace) break;
    rc = append_text(text, offsets, capacity, open + 1,
                     static_cast<std::size_t>(close - open - 1), used, code);
    if (rc != 0) break;
    p = std::strchr(brace + 1, '{');
  }
  pm_free(&buffer);
  return rc;
}

int PMsetErrorMessages(int* capacity, int* used, int** offsets, char** text,
                       const char* path) {
  *used = 0;
  *capacity = 0;
  *offsets = nullptr;
  *text = nullptr;
  if (IntMalloc(offsets, PM_ERRMSG_SLOTS, PM_HERE) != 0) return PMERR_OUT_OF_MEMORY;
  for (int i = 0; i < PM_ERRMSG_SLOTS; ++i) (*offsets)[i] = -1;
  if (CharMalloc(text, kInitialCapacity, PM_HERE) != 0) {
    pm_free(offsets);
    return PMERR_OUT_OF_MEMORY;
  }
  *capacity = kInitialCapacity;
  (*text)[0] = '\0';

  int rc = -1;
  struct stat info {};
  if (path && ::stat(path, &info) == 0 && S_ISREG(info.st_mode)) {
    rc = PMreadMessageFile(path, static_cast<long>(info.st_size), *offsets, text,
                           capacity, used);
  }
  if (rc == -1) rc = PMloadDefaultMessages(capacity, used, *offsets, text);
  if (rc != 0) {
    PMfreeErrorMessages(offsets, text);
    *used = *capacity = 0;
    return rc;
  }
  if (*capacity - 1 > *used) {
    // Shrinking cannot fail in a way that loses the table: keep the larger
    // block when the allocator refuses.
    char* trimmed = static_cast<char*>(std::realloc(*text, static_cast<std::size_t>(*used) + 1));
    if (trimmed) {
      *text = trimmed;
      *capacity = *used + 1;
    }
  }
  return 0;
}

void PMfreeErrorMessages(int** offsets, char** text) {
  pm_free(offsets);
  pm_free(text);
}

bool message_file_path(char* out, std::size_t size) {
  const char* folder = std::getenv("CPEMLO");
  int n = folder ? std::snprintf(out, size, "%s/%s", folder, kMessageFileName)
                 : std::snprintf(out, size, "%s", kMessageFileName);
  return n >= 0 && static_cast<std::size_t>(n) < size;
}

void copy_message(const int* offsets, const char* text, int code, char* out) {
  out[0] = '\0';
  if (!offsets || !text || code < 0 || code >= PM_ERRMSG_SLOTS) return;
  if (offsets[code] < 0) return;
  std::snprintf(out, PM_MAX_ERRMSG_LENGTH, "%s", text + offsets[code]);
}

}  // namespace pm

extern "C" PM_API int PMgetErrorMessage(pPMenv pEnv, int nErrorCode, char* pachMessage) {
  if (!pachMessage) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    if (nErrorCode < 0 || nErrorCode > pm::kHighestCode) {
      std::snprintf(pachMessage, PM_MAX_ERRMSG_LENGTH, "%s", pm::kUnknownError);
      return static_cast<int>(PMERR_INVALID_ERRORCODE);
    }
    pachMessage[0] = '\0';
    if (pEnv) {
      pm::copy_message(pEnv->errmsg_offsets, pEnv->errmsg_text, nErrorCode, pachMessage);
      return static_cast<int>(PMERR_OK);
    }
    int capacity = 0, used = 0;
    int* offsets = nullptr;
    char* text = nullptr;
    if (pm::PMsetErrorMessages(&capacity, &used, &offsets, &text, pm::kMessageFileName) == 0) {
      pm::copy_message(offsets, text, nErrorCode, pachMessage);
      pm::PMfreeErrorMessages(&offsets, &text);
    }
    return static_cast<int>(PMERR_OK);
  });
}
