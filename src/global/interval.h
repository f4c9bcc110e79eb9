// Interval enclosures of the instruction-list operators: the outward
// rounding every routine shares, the arithmetic core, and the elementary,
// logical and aggregate functions the interpreter's interval pass calls.
//
// Every routine takes its operands' ends by value and writes the result
// through out-low and out-high, which may point at the storage an operand
// came from. Interval infinity is 1e300; model infinity (1e30) passes
// through unchanged.
#pragma once

namespace pm {

constexpr double kIntervalInfinity = 1e300;

// Rounds a computed low end down (integer snap, clamp to +-1e300).
double OutwardLow(double v);
// Rounds a computed high end up.
double OutwardHigh(double v);
// The widened forms (absolute step 1e-5 instead of the smallest normal).
double OutwardLowWide(double v);
double OutwardHighWide(double v);

// Arithmetic core.
void IntervalPlus(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalMinus(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalMultiply(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalDivide(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalNegate(double* lo, double* hi, double xlo, double xhi);
// Intersection: 0 and the result through each non-null pointer, or 3 (empty).
int IntervalIntersect(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalUnion(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
// Sum / average of n intervals (outputs may alias the first elements).
void IntervalSum(const double* los, const double* his, int n, double* lo, double* hi);
void IntervalAvg(const double* los, const double* his, int n, double* lo, double* hi);

// Elementary functions (one operand: x; two operands: x then y).
void IntervalSin(double* lo, double* hi, double xlo, double xhi);
void IntervalCos(double* lo, double* hi, double xlo, double xhi);
void IntervalTan(double* lo, double* hi, double xlo, double xhi);
void IntervalASin(double* lo, double* hi, double xlo, double xhi);
void IntervalACos(double* lo, double* hi, double xlo, double xhi);
void IntervalATan(double* lo, double* hi, double xlo, double xhi);
// x the abscissa, y the ordinate.
void IntervalATan2(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalSinh(double* lo, double* hi, double xlo, double xhi);
void IntervalCosh(double* lo, double* hi, double xlo, double xhi);
void IntervalTanh(double* lo, double* hi, double xlo, double xhi);
void IntervalASinh(double* lo, double* hi, double xlo, double xhi);
void IntervalACosh(double* lo, double* hi, double xlo, double xhi);
void IntervalATanh(double* lo, double* hi, double xlo, double xhi);
void IntervalExp(double* lo, double* hi, double xlo, double xhi);
// Status 0 always.
int IntervalLn(double* lo, double* hi, double xlo, double xhi);
int IntervalLog(double* lo, double* hi, double xlo, double xhi);
void IntervalLogb(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
int IntervalLnx(double* lo, double* hi, double xlo, double xhi);
int IntervalLogx(double* lo, double* hi, double xlo, double xhi);
int IntervalSqrt(double* lo, double* hi, double xlo, double xhi);
void IntervalSqr(double* lo, double* hi, double xlo, double xhi);
// x^y; status 0 always.
int IntervalPower(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
// One end of a^e (e truncated to an integer): which 1 the high end, else the low end.
double RPowerXN(int which, double a, double e);
void IntervalSignPower(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalSign(double* lo, double* hi, double xlo, double xhi);
void IntervalAbs(double* lo, double* hi, double xlo, double xhi);
// Outputs may be null.
void IntervalFloor(double* lo, double* hi, double xlo, double xhi);
void IntervalInt(double* lo, double* hi, double xlo, double xhi);
void IntervalMod(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalWrap(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);

// x rounded to y digits (half away from zero, up, down), over the corners.
void IntervalRound(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalRoundUp(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalRoundDown(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
// ln x - ln(1 - x).
void IntervalLogit(double* lo, double* hi, double xlo, double xhi);

// Comparisons and logic: truth intervals [1,1], [0,0] or [0,1].
void IntervalEqual(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalNotequal(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalLtoreq(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalGtoreq(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalLthan(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
void IntervalGthan(double* lo, double* hi, double xlo, double xhi, double ylo, double yhi);
// AND / OR over n operands given as arrays of ends.
void IntervalExtAnd(const double* los, const double* his, int n, double* lo, double* hi);
void IntervalExtOr(const double* los, const double* his, int n, double* lo, double* hi);
void IntervalNot(double* lo, double* hi, double xlo, double xhi);
// IF(c, t, f) with the tolerance below which a condition counts as zero.
void IntervalIf(double* lo, double* hi, double tol, double clo, double chi, double tlo,
                double thi, double flo, double fhi);
// Extremes and sample standard deviation of n intervals.
void IntervalMax(const double* los, const double* his, int n, double* lo, double* hi);
void IntervalMin(const double* los, const double* his, int n, double* lo, double* hi);
void IntervalStdev(const double* los, const double* his, int n, double* lo, double* hi);
// ln Gamma(x); status 0 always.
int IntervalLgm(double* lo, double* hi, double xlo, double xhi);
void IntervalErf(double* lo, double* hi, double xlo, double xhi);

}  // namespace pm
