// pemlo: the sample host program of libpemlo64.
//
//   pemlo CODE [CODE ...]    prints the message text of each error code
//
// It drives the library only through the public header, as any host does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "pemlo.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: pemlo CODE [CODE ...]\n"
               "  prints the message text of each error code\n");
  return 2;
}

bool parse_int(const char* text, int* value) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < -2147483647L - 1 || v > 2147483647L)
    return false;
  *value = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    int code = 0;
    if (!parse_int(argv[i], &code)) {
      std::fprintf(stderr, "pemlo: not an error code: %s\n", argv[i]);
      status = 2;
      continue;
    }
    char text[PM_MAX_ERRMSG_LENGTH];
    int rc = PMgetErrorMessage(nullptr, code, text);
    std::printf("%d: %s\n", code, text);
    if (rc != PMERR_OK) status = 1;
  }
  return status;
}
