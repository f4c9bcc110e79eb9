// Constants and small helpers shared by the distribution function files.
#pragma once

#include "pemlo.h"

namespace pm::dist {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kInvPi = 0.3183098861837907;
inline constexpr double kSqrt2Pi = 2.5066282746310002;
inline constexpr double kSqrt2 = 1.4142135623730951;
// ln 10^13: where a density equals the limiting density 1e-13.
inline constexpr double kLn1e13 = 29.933606208922594;
inline constexpr double kLimitDensity = 1e-13;
inline constexpr double kDensityThreshold = 1e-11;
// The CDF band inside which a special-function value is taken as it is.
inline constexpr double kBandLow = 1.0 - 0.99;
inline constexpr double kBandHigh = 0.99;
// Largest finite bound a widened search range may reach.
inline constexpr double kWidestBound = 1e300;

inline bool bad_probability(double p) { return !(p >= 0.0 && p <= 1.0); }

}  // namespace pm::dist
