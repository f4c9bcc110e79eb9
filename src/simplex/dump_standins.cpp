// Weak stand-in for the writer of the library's own text format, which the
// model file formats provide; the real PMwritePEMLOFile replaces it at link
// time. Until then the text dump of a work record is not available.
#include "simplex/dump.h"

#include "pemlo.h"

extern "C" __attribute__((weak)) int PMwritePEMLOFile(ModelRecord* model, const char* file_name) {
  if (!model || !file_name) return PMERR_NULL_POINTER;
  return PMERR_INFO_NOT_AVAILABLE;
}
