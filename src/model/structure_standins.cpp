// Stand-in for the linearization of quadratic terms, which the
// linearization code builds; the real function replaces this weak symbol.
#include "model/structure.h"

namespace pm {

// Without the linearization the terms are stored as given.
__attribute__((weak)) int PMlinearizedQCData(ModelRecord* model, int count, const int* rows,
                                             const int* first, const int* second,
                                             const double* coefs) {
  return PMloadQCData2(model, count, rows, first, second, coefs);
}

}  // namespace pm
