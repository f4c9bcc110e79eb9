// Numerical kernels under the distribution functions: incomplete beta and
// gamma functions, their inverse, the normal quantile, log-gamma, factorials.
//
// The by-address routines (lower case, trailing underscore) take every
// argument by address, return the value and report a fault number through
// their last argument. None of these routines keeps state or allocates.
#pragma once

#include <cstdint>

namespace pm {

// Regularized incomplete beta I_x(p, q); *beta must be ln B(p, q).
// Faults: 1 p <= 0 or q <= 0, 2 x outside [0, 1]; with a fault, and for
// x = 0 or 1, the result is x.
double betain_(const double* x, const double* p, const double* q,
               const double* beta, int* fault);

// The x with I_x(p, q) = *alpha; *beta = ln B(p, q). Faults: 1 p <= 0 or
// q <= 0, 2 alpha outside [0, 1], 3 betain_ failed (current estimate
// returned). alpha 0 or 1 returns alpha.
double xinbta_(const double* p, const double* q, const double* beta,
               const double* alpha, int* fault);

// Regularized lower incomplete gamma P(p, x); *g must be ln Gamma(p).
// Faults: 2 x < 0, else 1 p <= 0; with a fault, and for x = 0, result 0.
double gamain_(const double* x, const double* p, const double* g, int* fault);

// Standard normal quantile for 0 < p < 1 (rational approximation, relative
// accuracy about 1.2e-9). Outside (0, 1): -1e30 for p <= 0, 1e30 for p >= 1.
double PMnormsinv(double p);

// ln Gamma(x) for x > 0; returns 0.
int PMI_calcLogGama(double* result, double x);
// ln Gamma(a) + ln Gamma(b) - ln Gamma(a + b); returns 0.
int PMI_calcLogBetaFunction(double* result, double a, double b);
// I_x(a, b): 2348 for a <= 0 or b <= 0, 2347 for x outside [0, 1], else the
// fault of betain_ (result written only when 0).
int PMI_calcRegIncompleteBetaFunction(double* result, double x, double a,
                                      double b);

// n! in 64 bits (1 for n <= 0); callers stay at n <= 20.
std::int64_t PMI_getFactorial(int n);
// ln 1 + ... + ln n (0 for n <= 0).
double PMI_getLogOfFactorial(int n);
// 1 when x is an integer or within x * 1e-12 of the nearest one, else 0.
int PMI_isNumberInteger(double x);

}  // namespace pm
