// Bracketing root finder of one variable, driven by its caller.
//
// The caller owns the state (four arrays of four cells):
//   x: x[0] current trial point, x[1] kept point, x[2] second kept point;
//   f: the target values at those points;
//   d: bound distances: inside the bounds x - lo when the value is positive,
//      else x - hi; outside, the signed distance to the violated bound;
//   s: s[0] status of the trial (+1 inside and positive, -1 inside and not
//      positive, 0 outside the bounds), s[1] status of the kept point,
//      s[2] status of the second point, s[3] the state word.
// Protocol: evaluate both start points into cells 0 and 1, set s[3] = 0 and
// call rooter_; while it leaves s[3] non-zero, evaluate the new x[0] (outside
// the bounds only its bound distance, status 0) and call again. When s[3]
// comes back 0, x[0] is the root. rooter_ keeps nothing between calls.
#pragma once

namespace pm {

void rooter_(double* x, double* f, double* d, int* s);

// The distribution functions' search on top of rooter_: finds the root of
// target(x) (returns a code; 2353 counts as success) within [lo, hi] from
// the start points a and b, at most 20000 steps. Returns the code of the
// last evaluation (2353 as 0), a failing evaluation's code at once, or 2349
// with the last trial point when the steps run out. The root goes to *root.
template <typename Target>
int rooter_search(Target&& target, double lo, double hi, double a, double b,
                  double* root);

}  // namespace pm

#include "stats/dist_rooter_search.inc"
