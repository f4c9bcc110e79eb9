// Creation of the IIS/IUS settings record with its defaults.
#include "iis/iis_pam.h"

#include "core/block_alloc.h"

namespace pm {

int PMinitIISPam(IISPam** block) {
  if (!block) return PMERR_NULL_POINTER;
  *block = nullptr;
  IISPam* p = nullptr;
  if (block_calloc(&p) != 0) return PMERR_OUT_OF_MEMORY;
  p->top_method = 0;
  p->reopt_method = 0;
  p->print_level = 1;
  p->use_sfilter = 1;
  p->use_efilter = 0;
  p->infeas_norm = 0;
  p->iter_limit = -1.0;
  p->time_limit = -1;
  p->analyze_level = 1;
  p->ius_analyze_level = 2;
  p->method = 0;
  p->use_gop = 0;
  p->busy = 0;
  p->getmode = 0;
  *block = p;
  return 0;
}

}  // namespace pm
