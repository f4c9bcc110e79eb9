// Real-valued kernels of the special operators of the instruction
// language: inverse hyperbolic functions, powers, log-gamma, integer parts
// and rounding to digits, the pseudo-random operator, the standard normal
// distribution, the logarithmic mean temperature difference and a few small
// closed forms. Kernels that can fail return 0 or 11 (a domain error); mode
// 1 computes the value, 2 the value and the derivative along the given
// tangents, 0 (CalcPower only) constant folding.
#pragma once

struct SpecialConstants;

namespace pm {

constexpr int kKernelDomainError = 11;  // status of a kernel outside its domain

double ASinh(double x);
double ACosh(double x);
double ATanh(double x);
// x^n by repeated multiplication.
double PowerXN(int n, double x);
// base^exponent with its derivatives (outputs after `value` optional).
int CalcPower(int mode, const SpecialConstants& specials, double* value, double* total,
              double* d_base, double* d_exponent, double base, double exponent, double base_tangent,
              double exponent_tangent);
double CalcSignPower(double x, double p);
// Standard normal cdf, density and linear loss at *x (outputs optional); 0.
int CalcPSNrml(const double* x, double* cdf, double* density, double* loss);
// mean + sd * the standard normal quantile of p; 0.
int CalcNormInv(int mode, double p, double mean, double sd, double dp, double dmean, double dsd,
                double* value, double* derivative);
// ln Gamma(x) and, in mode 2, digamma(x) * tangent; 0 or 11 (x <= 8e-8).
int CalcLogGama(int mode, double x, double tangent, double* value, double* derivative);
// Integer part toward zero with a relative snap to the next integer; 0.
int CalcFloor(const double* x, double* value, double* slope);
// Rounding of x to `digits` decimal places (half away from zero, up, down).
int CalcRound(double* value, double x, double digits);
int CalcRoundUp(double* value, double x, double digits);
int CalcRoundDown(double* value, double x, double digits);
// 1 when x has a non-zero fractional part.
int is_fraction(double x);
// Uniform number in [0, 1) from *seed (its fractional part written back); 0.
int CalcRand(int mode, double* seed, double* value);
double CalcLMTD(double a, double b);
double CalcRLMTD(double a, double b);
double CalcXPOWDIVAB(double x, double a, double b);
double CalcLOGABEXPX(double x, double a, double b);
double CalcEXPMODIV(double x);
double CalcPowerUtility(double x, double r);
double CalcCensor(double x, double lower, double upper);

}  // namespace pm
