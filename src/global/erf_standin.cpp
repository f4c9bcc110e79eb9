// Stand-in for the interval subsystem's error function until that subsystem
// is built: the C library's erf, which meets the same contract (odd in x,
// full double accuracy, no failure).
#include "global/erf.h"

#include <cmath>

namespace pm {

double PMerf(double x) { return std::erf(x); }

}  // namespace pm
