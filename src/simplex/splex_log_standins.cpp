// Weak stand-in for the work-record dump that the exit message of the
// iteration log writes under print-flag bit 0x80000. The dump module
// provides the real fwrite_glp, which replaces this one at link time; until
// then no files are written.
#include "simplex/splex_log.h"

namespace pm {

__attribute__((weak)) void fwrite_glp(GLP* /*glp*/, const char* /*prefix*/, int /*counter*/,
                                      int /*contents*/) {}

}  // namespace pm
