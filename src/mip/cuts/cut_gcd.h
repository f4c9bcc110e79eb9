// Whole combinations of two step values: the largest not above, or the
// smallest not below, a given value (objective lattices of two-valued costs).
#pragma once

namespace pm {

// Largest i*max(a,b) + j*min(a,b) (i, j >= 0) not above c; c when it gives up
// (negative input, both steps 0, c/max > 1e4, a quotient above 1e8).
double pmttngp(double a, double b, double c);
// Smallest such combination not below c (relative tolerance 1e-10); c when it gives up.
double pmttngp_ge(double a, double b, double c);

}  // namespace pm
