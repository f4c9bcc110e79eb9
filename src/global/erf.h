// The error function used by the interval code and the normal-family
// distribution functions.
#pragma once

namespace pm {

// erf(x), odd in x; never fails.
double PMerf(double x);

}  // namespace pm
