// Weak stand-in for the expression-tree Quarv writer of models given as
// instruction lists; the real xtr_write_qrvfile replaces it at link time.
// Until then such models are not written (2029, nothing created).
#include "io/quarv_writer.h"

namespace pm {

__attribute__((weak)) int xtr_write_qrvfile(ModelRecord*, const char*) {
  return PMERR_NOT_SUPPORTED;
}

}  // namespace pm
