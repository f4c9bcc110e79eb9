// Driver services that the tree code calls back into. Until the node loop
// provides them, weak stand-ins (bnb_services_standin.cpp) do the least the
// tree code relies on.
#pragma once

struct bnb;

namespace pm {

// Raises the search's global bound to `value` when higher (source: 6 a
// node's bound rose, 7 a dead node's sibling). 0, or an error code.
int bnb_update_global_bound(::bnb* s, const double* point, int a, int b, int c, int source,
                            double value, int tag);

}  // namespace pm

namespace pm {

// Releases node k's basis reference (the slot is freed at use count 0) and
// sets its basis_slot to -1.
void bnb_free_basic(::bnb* s, unsigned k);

}  // namespace pm
