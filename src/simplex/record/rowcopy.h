// Transposition of the simplex matrix with cross positions: a set of
// sparse vectors (columns or rows, `spcol` records) is copied into the other
// orientation, and every entry records its place in the vector it came
// from, so that the two orientations can step to each other in constant
// time.
#pragma once

#include "simplex/record/glp.h"

// The storage a transposition hands out: three arrays of `capacity` places
// each; `used` places are taken. The caller owns the arrays (allocation
// helpers of core/alloc.h).
struct spxpool {
  int* ind = nullptr;
  int* xref = nullptr;
  double* val = nullptr;
  int used = 0;
  int capacity = 0;
};

namespace pm {

// Transposes `source_count` source vectors into `dest_count` destination
// vectors out of `pool`; `order` (NULL: natural order) lists the sources in
// the order they are visited. 0 done; 1 the pool was too small and was
// replaced by an empty one of 2T + 45 D places (nothing transposed); 2 out
// of memory while replacing it (the pool's arrays are then NULL), and
// also for inconsistent input (an entry index without destination, an
// order that does not list every source once).
// Diagnostics go to the work record's model when bit 0x20000 of its print
// flags is set.
int mattpos(GLP* glp, int source_count, int dest_count, const spcol* sources, const int* order,
            spcol* dests, spxpool* pool);

}  // namespace pm
