// Bounds up the tree: after a node's bound rose, or a node died, the
// ancestors' bounds (the smallest bound among their children) are raised,
// the highest ancestor reaching the cutoff is reported for pruning, and the
// global or current tree bound follows.
#pragma once

#include <cstdint>

#include "mip/data/ipdata.h"

namespace pm {

// Node k's bound rose to x: raises ancestors; *out = highest one to prune or
// kNoNode. 1 when the global or tree bound was raised.
int bound_updateLocalBounds(::bnb* s, std::uint32_t k, std::uint32_t* out, double x);
// Node k is pruned: as above from its sibling; *out may name the top of a dead chain.
int bound_dead_updateLocalBounds(::bnb* s, std::uint32_t k, std::uint32_t* out);

}  // namespace pm
