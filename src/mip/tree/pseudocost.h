// Pseudo-costs: learning the objective growth per unit of branching from
// solved (or infeasible) child nodes and from strong-branching trials. The
// first observation of a side replaces the starting value, later ones blend
// with the averaging weight; every value is capped relative to the gap.
#pragma once

#include <cstdint>

#include "mip/data/ipdata.h"

namespace pm {

// Bits of ipdata::int_work2 kept by the pseudo-costs.
inline constexpr int kPcUpSeen = 0x1;    // the up pseudo-cost had its first observation
inline constexpr int kPcDownSeen = 0x2;  // the down pseudo-cost had its first observation

// Result code of a node LP that was infeasible or cut off.
inline constexpr int kNodeLpInfeasible = -1;

// Learns from node k of a bound branching after its LP (result -1: infeasible or cut off).
void node_update_pseudocosts(std::uint32_t k, ::bnb* s, int result);
// Learns from one side of a strong-branching trial on integer position k
// (down when side != 0); z1 trial objective, z2 node objective, dist moved, weight omega.
void node_update_pseudocosts2(::bnb* s, int k, int unused, int side, double z1, double z2,
                              double dist, double omega);

}  // namespace pm
