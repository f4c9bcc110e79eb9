// Stand-in for the graph-partitioning block finder of branch-and-price,
// which later work builds: answers "not supported".
#include "solve/blocks.h"

namespace pm {

int PMI_findBlockGP(ModelRecord* model, int* nblock) {
  (void)model;
  (void)nblock;
  return PMERR_NOT_SUPPORTED;
}

}  // namespace pm
