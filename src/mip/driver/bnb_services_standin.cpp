// Weak stand-ins of driver services used by the search tree; the node loop's
// own definitions replace them when they are linked in.
#include "mip/driver/bnb_services_standin.h"

#include "mip/data/ipdata.h"

namespace pm {

__attribute__((weak)) int bnb_update_global_bound(::bnb* s, const double* /*point*/, int /*a*/,
                                                  int /*b*/, int /*c*/, int /*source*/,
                                                  double value, int /*tag*/) {
  if (value > s->global_bound) s->global_bound = value;
  return 0;
}

}  // namespace pm

namespace pm {

__attribute__((weak)) void bnb_free_basic(::bnb* s, unsigned k) {
  s->node_pool.nodes[k].basis_slot = -1;
}

}  // namespace pm
