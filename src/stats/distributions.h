// Distribution functions of the library (internal; not exported).
//
// Calling form: every function returns an error code (0, or a PMERR_DIST_*
// code of pemlo.h) and writes its result through its first pointer argument
// (continuous functions: result first, then the point or probability, then
// the parameters; discrete functions: their integer arguments come before
// the result). On a failing code the result is left unchanged;
// PMERR_DIST_TRUNCATED (2353) is a notice with the result set.
// The functions keep no state and never allocate, except the single-value
// binomial and hypergeometric functions, whose scratch table is a heap
// block per call.
#pragma once

namespace pm {

// Distribution ids.
enum DistributionId : int {
  kDistBinomial = 701,
  kDistDiscreteValues = 702,
  kDistDiscreteTable = 703,
  kDistNegativeBinomial = 704,
  kDistGeometric = 705,
  kDistPoisson = 706,
  kDistLogarithmic = 707,
  kDistHyperGeometric = 708,
  kDistUserDefined = 712,
  kDistBeta = 801,
  kDistCauchy = 802,
  kDistChiSquare = 803,
  kDistExponential = 804,
  kDistF = 805,
  kDistGamma = 806,
  kDistGumbel = 807,
  kDistLaplace = 808,
  kDistLogNormal = 809,
  kDistLogistic = 810,
  kDistNormal = 811,
  kDistPareto = 812,
  kDistStableParetian = 813,
  kDistStudentsT = 814,
  kDistTriangular = 815,
  kDistUniform = 816,
  kDistWeibull = 817,
  kDistWilcoxon = 818,
  kDistBetaBinomial = 819,
  kDistSymStable = 820,
};

// Density of a point mass at its point (the library's infinity).
inline constexpr double kPointMassDensity = 1e30;

// Checks a stochastic parameter's distribution: 2341 unknown id, 2355 wrong
// parameter count, 2348 invalid value, else 0.
int PMI_checkContDistrib(int id, const double* params, int count);

// ---- continuous distributions ------------------------------------------
int PMcalcPdfBeta(double* result, double x, double a, double b);
int PMcalcCdfBeta(double* result, double x, double a, double b);
int PMcalcCdfInverseBeta(double* result, double p, double a, double b);

int PMcalcPdfCauchy(double* result, double x, double mu, double beta);
int PMcalcCdfCauchy(double* result, double x, double mu, double beta);
int PMcalcCdfInverseCauchy(double* result, double p, double mu, double beta);
int PMcalcFirstPdfDerivativeCauchy(double* result, double x, double mu, double beta);

int PMcalcPdfChiSquare(double* result, double x, double nu);
int PMcalcCdfChiSquare(double* result, double x, double nu);
int PMcalcCdfInverseChiSquare(double* result, double p, double nu);

int PMcalcPdfExponential(double* result, double x, double lambda);
int PMcalcCdfExponential(double* result, double x, double lambda);
int PMcalcCdfInverseExponential(double* result, double p, double lambda);

int PMcalcPdfFDist(double* result, double x, double d1, double d2);
int PMcalcCdfFDist(double* result, double x, double d1, double d2);
int PMcalcCdfInverseFDist(double* result, double p, double d1, double d2);
// side 1 upper, 2 lower.
int PMcalcLimitingXFDist(int side, double* result, double d1, double d2);
int PMI_calcPdfFDistForLimit(double* result, double x, double d1, double d2);

int PMcalcPdfGamma(double* result, double x, double s, double k);
int PMcalcCdfGamma(double* result, double x, double s, double k);
int PMcalcCdfInverseGamma(double* result, double p, double s, double k);
// side 1 upper, 2 lower.
int PMcalcLimitingXGamma(double* result, double s, double k, double side);
int PMI_calcPdfGammaForLimit(double* result, double x, double s, double k);

int PMcalcPdfGumbel(double* result, double x, double mu, double beta);
int PMcalcCdfGumbel(double* result, double x, double mu, double beta);
int PMcalcCdfInverseGumbel(double* result, double p, double mu, double beta);
int PMcalcFirstPdfDerivativeGumbel(double* result, double x, double mu, double beta);

int PMcalcPdfLaplace(double* result, double x, double mu, double beta);
int PMcalcCdfLaplace(double* result, double x, double mu, double beta);
int PMcalcCdfInverseLaplace(double* result, double p, double mu, double beta);
int PMcalcFirstPdfDerivativeLaplace(double* result, double x, double mu, double beta);

int PMcalcPdfLogNormal(double* result, double x, double mu, double sigma);
int PMcalcCdfLogNormal(double* result, double x, double mu, double sigma);
int PMcalcCdfInverseLogNormal(double* result, double p, double mu, double sigma);
int PMcalcFirstPdfDerivativeLogNormal(double* result, double x, double mu, double sigma);

int PMcalcPdfLogistic(double* result, double x, double mu, double s);
int PMcalcCdfLogistic(double* result, double x, double mu, double s);
int PMcalcCdfInverseLogistic(double* result, double p, double mu, double s);
int PMcalcFirstPdfDerivativeLogistic(double* result, double x, double mu, double s);

int PMcalcPdfNormal(double* result, double x, double mu, double sigma);
int PMcalcCdfNormal(double* result, double x, double mu, double sigma);
int PMcalcCdfInverseNormal(double* result, double p, double mu, double sigma);

int PMcalcPdfPareto(double* result, double x, double xm, double alpha);
int PMcalcCdfPareto(double* result, double x, double xm, double alpha);
int PMcalcCdfInversePareto(double* result, double p, double xm, double alpha);
int PMcalcLimitingXPareto(double* result, double xm, double alpha);

int PMcalcPdfStableParetian(double* result, double x, double alpha);
int PMcalcCdfStableParetian(double* result, double x, double alpha);
int PMcalcCdfInverseStableParetian(double* result, double p, double alpha);

int PMcalcPdfStudentsT(double* result, double x, double nu);
int PMcalcCdfStudentsT(double* result, double x, double nu);
int PMcalcCdfInverseStudentsT(double* result, double p, double nu);
int PMcalcLimitingXStudentsT(double* lower, double* upper, double nu);

int PMcalcPdfTriangular(double* result, double x, double a, double b, double c);
int PMcalcCdfTriangular(double* result, double x, double a, double b, double c);
int PMcalcCdfInverseTriangular(double* result, double p, double a, double b, double c);
int PMcalcFirstPdfDerivativeTriangular(double* result, double x, double a, double b, double c);

int PMcalcPdfUniform(double* result, double x, double a, double b);
int PMcalcCdfUniform(double* result, double x, double a, double b);
int PMcalcCdfInverseUniform(double* result, double p, double a, double b);

int PMcalcPdfWeibull(double* result, double x, double s, double k);
int PMcalcCdfWeibull(double* result, double x, double s, double k);
int PMcalcCdfInverseWeibull(double* result, double p, double s, double k);
int PMcalcFirstPdfDerivativeWeibull(double* result, double x, double s, double k);
int PMcalcLimitingXWeibull(double* result, double s, double k);
int PMI_calcPdfWeibullForLimit(double* result, double x, double s, double k);

// ---- CDF tables ------------------------------------------------------------
// Layout of a CdfTable (one array of doubles): cell 0 distribution id (0
// after a failed build), 1 capacity in cells, 2 lowest value, 3 highest
// value, 4 index of the first cumulative cell, 5.. the parameters, then the
// cumulative probabilities F(lowest) .. F(highest).
enum CdfTableCell : int {
  kCdfId = 0,
  kCdfCapacity = 1,
  kCdfLowest = 2,
  kCdfHighest = 3,
  kCdfFirst = 4,
  kCdfParams = 5,
};
// Capacity of the scratch tables of the single-value functions.
inline constexpr int kScratchCdfCells = 20000;

int PMI_calcDiscreteCdf(int k, const double* table, double* result);
int PMI_calcDiscretePdf(int k, const double* table, double* result);
int PMI_calcDiscreteCdfInverse(const double* table, int* result, double p);
int PMgetCdfTableBinomial(int n, double* table, double q);
int PMgetCdfTableHyperGeometric(int N, int K, int n, double* table);

// ---- discrete distributions --------------------------------------------
int PMcalcPdfBinomial(int k, int n, double* result, double q);
int PMcalcCdfBinomial(int k, int n, double* result, double q);
int PMcalcCdfInverseBinomial(int n, int* result, double p, double q);

int PMcalcPdfHyperGeometric(int k, int N, int K, int n, double* result);
int PMcalcCdfHyperGeometric(int k, int N, int K, int n, double* result);
int PMcalcCdfInverseHyperGeometric(int N, int K, int n, int* result, double p);

int PMcalcPdfNegativeBinomial(int k, double* result, double r, double q);
int PMcalcCdfNegativeBinomial(int k, double* result, double r, double q);
int PMcalcCdfInverseNegativeBinomial(int* result, double p, double r, double q);
int PMcalcLimitingXNegativeBinomial(int side, int* result, double r, double q);

int PMcalcPdfGeometric(int k, double* result, double q);
int PMcalcCdfGeometric(int k, double* result, double q);
int PMcalcCdfInverseGeometric(int* result, double p, double q);

int PMcalcPdfPoisson(int k, double* result, double lambda);
int PMcalcCdfPoisson(int k, double* result, double lambda);
int PMcalcCdfInversePoisson(int* result, double p, double lambda);
int PMcalcLimitingXPoisson(int side, int* result, double lambda);

int PMcalcPdfLogarithmic(int k, double* result, double theta);
int PMcalcCdfLogarithmic(int k, double* result, double theta);
int PMcalcCdfInverseLogarithmic(int* result, double p, double theta);
int PMcalcLimitingXLogarithmic(int* result, double theta);

int PMcalcPdfBetaBinomial(int k, int n, double* result, double a, double b);
int PMcalcCdfBetaBinomial(int k, int n, double* result, double a, double b);
int PMcalcCdfInverseBetaBinomial(int n, int* result, double p, double a, double b);

// ---- interpolating variants (real values for integer arguments) ---------
int PMcalcPdfBinomialLI(double* result, double x, double n, double q);
int PMcalcCdfBinomialLI(double* result, double x, double n, double q);
int PMcalcCdfInverseBinomialLI(double* result, double p, double n, double q);
int PMcalcPdfHyperGeometricLI(double* result, double x, double N, double K, double n);
int PMcalcCdfHyperGeometricLI(double* result, double x, double N, double K, double n);
int PMcalcCdfInverseHyperGeometricLI(double* result, double p, double N, double K, double n);
int PMcalcPdfNegativeBinomialLI(double* result, double x, double r, double q);
int PMcalcCdfNegativeBinomialLI(double* result, double x, double r, double q);
int PMcalcPdfGeometricLI(double* result, double x, double q);
int PMcalcCdfGeometricLI(double* result, double x, double q);
int PMcalcPdfPoissonLI(double* result, double x, double lambda);
int PMcalcCdfPoissonLI(double* result, double x, double lambda);
int PMcalcPdfLogarithmicLI(double* result, double x, double theta);
int PMcalcCdfLogarithmicLI(double* result, double x, double theta);
int PMcalcPdfBetaBinomialLI(double* result, double x, double n, double a, double b);
int PMcalcCdfBetaBinomialLI(double* result, double x, double n, double a, double b);
int PMcalcCdfInverseBetaBinomialLI(double* result, double p, double n, double a, double b);

}  // namespace pm
