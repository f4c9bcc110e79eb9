// Platform code and text of the build.
#include <cstdio>

#include "core/api_guard.h"
#include "core/containers/hash.h"
#include "pemlo.h"

extern "C" PM_API int PMgetLibArch(char* pachText, char* pchCode) {
  char letter = 0;
  pm::GetProdArch(&letter);
  if (pchCode) *pchCode = letter;
  if (pachText) std::snprintf(pachText, PM_MAX_ERRMSG_LENGTH, "%s", pm::platform_text(letter));
  return PMERR_OK;
}
