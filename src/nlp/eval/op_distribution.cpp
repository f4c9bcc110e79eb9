// Distribution, queueing and financial operators: the standard normal
// family of one operand (analytic derivatives), the present-value factors
// FPA and FPL (analytic), and the distribution functions, densities and
// inverses of the statistics library with one, two or three parameters,
// whose partial derivatives are forward differences (step 1e-7 |v|, or
// 1e-7 (1 + |v|) near 0). A library failure leaves 1e30 and a domain flag.
// The Erlang queueing measures and the finite-source queue need kernels this
// library does not have yet and answer 2029.
#include <array>
#include <cmath>

#include "global/calc_kernels.h"
#include "nlp/eval/eval_internal.h"
#include "stats/distributions.h"

namespace pm {

namespace {

constexpr int kLibraryWarning = 2353;  // a distribution result that counts as success

using Kernel = int (*)(const double* o, double* v);

struct Member {
  int code;
  int arity;
  Kernel kernel;
};

int as_real(int rc, int n, double* v) {
  *v = n;
  return rc;
}

// Operands A, B, C, D in push order, as each member passes them on.
const Member kMembers[] = {
    // one parameter a (first) and a point or probability b
    {EP_PTD, 2, [](const double* o, double* v) { return PMcalcCdfStudentsT(v, o[1], o[0]); }},
    {EP_PTDINV, 2, [](const double* o, double* v) { return PMcalcCdfInverseStudentsT(v, o[1], o[0]); }},
    {EP_TDENS, 2, [](const double* o, double* v) { return PMcalcPdfStudentsT(v, o[1], o[0]); }},
    {EP_PCX, 2, [](const double* o, double* v) { return PMcalcCdfChiSquare(v, o[1], o[0]); }},
    {EP_PCXINV, 2, [](const double* o, double* v) { return PMcalcCdfInverseChiSquare(v, o[1], o[0]); }},
    {EP_CXDENS, 2, [](const double* o, double* v) { return PMcalcPdfChiSquare(v, o[1], o[0]); }},
    {EP_EXPN, 2, [](const double* o, double* v) { return PMcalcCdfExponential(v, o[1], o[0]); }},
    {EP_EXPNINV, 2, [](const double* o, double* v) { return PMcalcCdfInverseExponential(v, o[1], o[0]); }},
    {EP_EXPOINV, 2, [](const double* o, double* v) { return PMcalcCdfInverseExponential(v, o[0], 1 / o[1]); }},
    {EP_EXPDENS, 2, [](const double* o, double* v) { return PMcalcPdfExponential(v, o[1], o[0]); }},
    {EP_PGE, 2, [](const double* o, double* v) { return PMcalcCdfGeometricLI(v, o[1], o[0]); }},
    {EP_PGEINV, 2, [](const double* o, double* v) {
       int n = 0;
       return as_real(PMcalcCdfInverseGeometric(&n, o[1], o[0]), n, v);
     }},
    {EP_GEDENS, 2, [](const double* o, double* v) { return PMcalcPdfGeometricLI(v, o[1], o[0]); }},
    {EP_PLG, 2, [](const double* o, double* v) { return PMcalcCdfLogarithmicLI(v, o[1], o[0]); }},
    {EP_PLGINV, 2, [](const double* o, double* v) {
       int n = 0;
       return as_real(PMcalcCdfInverseLogarithmic(&n, o[1], o[0]), n, v);
     }},
    {EP_LGDENS, 2, [](const double* o, double* v) { return PMcalcPdfLogarithmicLI(v, o[1], o[0]); }},
    {EP_PSS, 2, [](const double* o, double* v) { return PMcalcCdfStableParetian(v, o[1], o[0]); }},
    {EP_SSINV, 2, [](const double* o, double* v) { return PMcalcCdfInverseStableParetian(v, o[1], o[0]); }},
    {EP_SSDENS, 2, [](const double* o, double* v) { return PMcalcPdfStableParetian(v, o[1], o[0]); }},
    // Poisson with mean a at count b
    {EP_PPS, 2, [](const double* o, double* v) { return PMcalcCdfPoissonLI(v, o[1], o[0]); }},
    {EP_PSDENS, 2, [](const double* o, double* v) { return PMcalcPdfPoissonLI(v, o[1], o[0]); }},
    {EP_PPSINV, 2, [](const double* o, double* v) {
       int n = 0;
       return as_real(PMcalcCdfInversePoisson(&n, o[1], o[0]), n, v);
     }},
    // two parameters A, B and a point or probability C
    {EP_PBNO, 3, [](const double* o, double* v) { return PMcalcCdfBinomialLI(v, o[2], o[0], o[1]); }},
    {EP_PBN, 3, [](const double* o, double* v) { return PMcalcCdfBinomialLI(v, o[2], o[1], o[0]); }},
    {EP_PBNINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseBinomialLI(v, o[2], o[0], o[1]); }},
    {EP_BNDENS, 3, [](const double* o, double* v) { return PMcalcPdfBinomialLI(v, o[2], o[0], o[1]); }},
    {EP_PFD, 3, [](const double* o, double* v) { return PMcalcCdfFDist(v, o[2], o[0], o[1]); }},
    {EP_PFDINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseFDist(v, o[2], o[0], o[1]); }},
    {EP_FDENS, 3, [](const double* o, double* v) { return PMcalcPdfFDist(v, o[2], o[0], o[1]); }},
    {EP_NORMPDF, 3, [](const double* o, double* v) {
       const double z = (o[0] - o[1]) / o[2];
       double density = 0;
       CalcPSNrml(&z, nullptr, &density, nullptr);
       *v = density / o[2];
       return 0;
     }},
    {EP_NORMCDF, 3, [](const double* o, double* v) {
       const double z = (o[0] - o[1]) / o[2];
       return CalcPSNrml(&z, v, nullptr, nullptr);
     }},
    {EP_NORMINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseNormal(v, o[0], o[1], o[2]); }},
    {EP_UNIFINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseUniform(v, o[0], o[1], o[2]); }},
    {EP_PBT, 3, [](const double* o, double* v) { return PMcalcCdfBeta(v, o[2], o[0], o[1]); }},
    {EP_PBTINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseBeta(v, o[2], o[0], o[1]); }},
    {EP_BTDENS, 3, [](const double* o, double* v) { return PMcalcPdfBeta(v, o[2], o[0], o[1]); }},
    {EP_PCC, 3, [](const double* o, double* v) { return PMcalcCdfCauchy(v, o[2], o[0], o[1]); }},
    {EP_PCCINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseCauchy(v, o[2], o[0], o[1]); }},
    {EP_CCDENS, 3, [](const double* o, double* v) { return PMcalcPdfCauchy(v, o[2], o[0], o[1]); }},
    {EP_PGA, 3, [](const double* o, double* v) { return PMcalcCdfGamma(v, o[2], o[0], o[1]); }},
    {EP_PGAINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseGamma(v, o[2], o[0], o[1]); }},
    {EP_GADENS, 3, [](const double* o, double* v) { return PMcalcPdfGamma(v, o[2], o[0], o[1]); }},
    {EP_PGU, 3, [](const double* o, double* v) { return PMcalcCdfGumbel(v, o[2], o[0], o[1]); }},
    {EP_PGUINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseGumbel(v, o[2], o[0], o[1]); }},
    {EP_GUDENS, 3, [](const double* o, double* v) { return PMcalcPdfGumbel(v, o[2], o[0], o[1]); }},
    {EP_PLA, 3, [](const double* o, double* v) { return PMcalcCdfLaplace(v, o[2], o[0], o[1]); }},
    {EP_PLAINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseLaplace(v, o[2], o[0], o[1]); }},
    {EP_LADENS, 3, [](const double* o, double* v) { return PMcalcPdfLaplace(v, o[2], o[0], o[1]); }},
    {EP_LGT, 3, [](const double* o, double* v) { return PMcalcCdfLogistic(v, o[2], o[0], o[1]); }},
    {EP_LGTINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseLogistic(v, o[2], o[0], o[1]); }},
    {EP_LGTDENS, 3, [](const double* o, double* v) { return PMcalcPdfLogistic(v, o[2], o[0], o[1]); }},
    {EP_LGNM, 3, [](const double* o, double* v) { return PMcalcCdfLogNormal(v, o[2], o[0], o[1]); }},
    {EP_LGNMINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseLogNormal(v, o[2], o[0], o[1]); }},
    {EP_LGNMDENS, 3, [](const double* o, double* v) { return PMcalcPdfLogNormal(v, o[2], o[0], o[1]); }},
    {EP_NGBN, 3, [](const double* o, double* v) { return PMcalcCdfNegativeBinomialLI(v, o[2], o[0], o[1]); }},
    {EP_NGBNINV, 3, [](const double* o, double* v) {
       int n = 0;
       return as_real(PMcalcCdfInverseNegativeBinomial(&n, o[2], o[0], o[1]), n, v);
     }},
    {EP_NGBNDENS, 3, [](const double* o, double* v) { return PMcalcPdfNegativeBinomialLI(v, o[2], o[0], o[1]); }},
    {EP_NRM, 3, [](const double* o, double* v) { return PMcalcCdfNormal(v, o[2], o[0], o[1]); }},
    {EP_NRMINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseNormal(v, o[2], o[0], o[1]); }},
    {EP_NRMDENS, 3, [](const double* o, double* v) { return PMcalcPdfNormal(v, o[2], o[0], o[1]); }},
    {EP_PPT, 3, [](const double* o, double* v) { return PMcalcCdfPareto(v, o[2], o[0], o[1]); }},
    {EP_PPTINV, 3, [](const double* o, double* v) { return PMcalcCdfInversePareto(v, o[2], o[0], o[1]); }},
    {EP_PTDENS, 3, [](const double* o, double* v) { return PMcalcPdfPareto(v, o[2], o[0], o[1]); }},
    {EP_UNIFM, 3, [](const double* o, double* v) { return PMcalcCdfUniform(v, o[2], o[0], o[1]); }},
    {EP_UNIFMINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseUniform(v, o[2], o[0], o[1]); }},
    {EP_UNIFDENS, 3, [](const double* o, double* v) { return PMcalcPdfUniform(v, o[2], o[0], o[1]); }},
    {EP_PWB, 3, [](const double* o, double* v) { return PMcalcCdfWeibull(v, o[2], o[0], o[1]); }},
    {EP_PWBINV, 3, [](const double* o, double* v) { return PMcalcCdfInverseWeibull(v, o[2], o[0], o[1]); }},
    {EP_WBDENS, 3, [](const double* o, double* v) { return PMcalcPdfWeibull(v, o[2], o[0], o[1]); }},
    // three parameters and a point or probability D
    {EP_PHG, 4, [](const double* o, double* v) { return PMcalcCdfHyperGeometricLI(v, o[3], o[0], o[2], o[1]); }},
    {EP_PHGINV, 4, [](const double* o, double* v) { return PMcalcCdfInverseHyperGeometricLI(v, o[3], o[0], o[2], o[1]); }},
    {EP_HGDENS, 4, [](const double* o, double* v) { return PMcalcPdfHyperGeometricLI(v, o[3], o[0], o[2], o[1]); }},
    {EP_PBB, 4, [](const double* o, double* v) { return PMcalcCdfBetaBinomialLI(v, o[3], o[0], o[1], o[2]); }},
    {EP_PBBINV, 4, [](const double* o, double* v) { return PMcalcCdfInverseBetaBinomialLI(v, o[3], o[0], o[1], o[2]); }},
    {EP_BBDENS, 4, [](const double* o, double* v) { return PMcalcPdfBetaBinomialLI(v, o[3], o[0], o[1], o[2]); }},
    {EP_TRIAN, 4, [](const double* o, double* v) { return PMcalcCdfTriangular(v, o[3], o[0], o[1], o[2]); }},
    {EP_TRIANINV, 4, [](const double* o, double* v) { return PMcalcCdfInverseTriangular(v, o[3], o[0], o[1], o[2]); }},
    {EP_TRIAINV, 4, [](const double* o, double* v) { return PMcalcCdfInverseTriangular(v, o[0], o[1], o[3], o[2]); }},
    {EP_TRIADENS, 4, [](const double* o, double* v) { return PMcalcPdfTriangular(v, o[3], o[0], o[1], o[2]); }},
};

// Member of each code, null for codes of other families.
struct MemberIndex {
  std::array<const Member*, 193> at{};
  MemberIndex() {
    for (const Member& m : kMembers) at[static_cast<std::size_t>(m.code - 1000)] = &m;
  }
};

const MemberIndex kIndex;

bool succeeded(int rc) { return rc == 0 || rc == kLibraryWarning; }

double step_of(double v) { return std::fabs(v) >= 1e-8 ? 1e-7 * std::fabs(v) : 1e-7 * (1 + std::fabs(v)); }

// Sets the result at k from `value` and the operands' partials, or the
// failure value.
void finish(EvalFrame& f, int k, int n, int code, bool ok, double value, const double* partials) {
  int dom = 0, str = f.str[k];
  for (int i = 0; i < n; ++i) {
    dom += f.dom[k + i];
    if (i) str = DecideStrStk(str, f.str[k + i], code);
  }
  if (f.tangent()) {
    double t = 0.0;
    for (int i = 0; i < n; ++i) t += (ok ? partials[i] : kHuge) * f.tan[k + i];
    f.tan[k] = t;
  }
  f.val[k] = ok ? value : kHuge;
  f.dom[k] = ok ? dom : dom + 1;
  f.str[k] = str;
}

int library_member(EvalFrame& f, const Member& m, int code) {
  const int n = m.arity;
  if (int rc = eval_need(f, n)) return rc;
  f.top -= n - 1;
  const int k = f.top;
  if (f.interval) {
    f.lo[k] = -kHuge;
    f.hi[k] = kHuge;
  }
  if (f.expansion() && eval_any_form(f, k, n)) return eval_nonlinear(f, code, k, n);
  if (!f.values) return 0;
  double o[4] = {0, 0, 0, 0}, value = 0.0, partials[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) o[i] = f.val[k + i];
  const bool ok = succeeded(m.kernel(o, &value)) && std::isfinite(value);
  if (ok && f.tangent()) {
    for (int i = 0; i < n; ++i) {
      if (f.tan[k + i] == 0.0) continue;
      double moved[4] = {o[0], o[1], o[2], o[3]}, shifted = 0.0;
      const double h = step_of(o[i]);
      moved[i] += h;
      if (succeeded(m.kernel(moved, &shifted))) partials[i] = (shifted - value) / h;
    }
  }
  finish(f, k, n, code, ok, value, partials);
  return 0;
}

// PSN, PSL, NORMDENS, NORMSINV and the logarithms of Phi and 1 - Phi.
int standard_normal(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 1)) return rc;
  const int k = f.top;
  if (f.expansion() && f.lf[k] >= 0) return eval_nonlinear(f, code, k, 1);
  if (f.values) {
    const double x = f.val[k];
    double value = 0.0, slope = 0.0;
    bool domain = false;
    if (code == EP_NORMSINV) {
      if (x < 0 || x > 1) {
        value = slope = kHuge;
        domain = true;
      } else {
        CalcNormInv(2, x, 0, 1, 1, 0, 0, &value, &slope);
      }
    } else {
      double cdf = 0, density = 0, loss = 0;
      CalcPSNrml(&x, &cdf, &density, &loss);
      switch (code) {
        case EP_PSN: value = cdf; slope = density; break;
        case EP_PSL: value = loss; slope = cdf - 1; break;
        case EP_NORMDENS: value = density; slope = -density * std::fmax(-8.0, std::fmin(8.0, x)); break;
        case 1096: value = std::log(cdf); slope = density / cdf; break;
        default: value = std::log(1 - cdf); slope = -density / (1 - cdf); break;
      }
      if ((code == EP_PSN || code == EP_PSL || code == EP_NORMDENS) && value <= -5e-15) {
        value = 0.0;
        domain = true;
      }
    }
    f.val[k] = value;
    if (f.tangent()) f.tan[k] *= slope;
    if (domain) f.dom[k] += 1;
  }
  if (f.interval) {
    f.lo[k] = -kHuge;
    f.hi[k] = kHuge;
  }
  return 0;
}

// Present value of b periods of 1 (FPA) and of 1 after b periods (FPL) at rate a.
int present_value(EvalFrame& f, int code) {
  if (int rc = eval_need(f, 2)) return rc;
  const int k = --f.top, b = k + 1;
  if (f.interval) {
    f.lo[k] = -kHuge;
    f.hi[k] = kHuge;
  }
  if (f.expansion() && eval_any_form(f, k, 2)) return eval_nonlinear_pair(f, code, k, b);
  if (!f.values) return 0;
  const double r = f.val[k], n = f.val[b];
  double value, pa, pb;
  bool ok = r >= 0 && n >= 0;
  if (code == EP_FPA) {
    if (r == 0) {
      value = n;
      pa = kHuge;
      pb = 0;
    } else {
      const double d = std::pow(1 + r, -n);
      value = (1 - d) / r;
      pa = d / (1 + r) * n / r - (1 - d) / (r * r);
      pb = std::log(1 + r) * d / r;
    }
  } else if (r == 0 || n == 0) {
    value = 1;
    pa = pb = kHuge;
  } else {
    value = std::pow(1 + r, -n);
    pa = -n * value / (1 + r);
    pb = -std::log(1 + r) * value;
  }
  if (ok && value <= -5e-15) ok = false;
  const double partials[2] = {pa, pb};
  finish(f, k, 2, code, ok, value, partials);
  return 0;
}

}  // namespace

int op_distribution(EvalFrame& f, int code) {
  switch (code) {
    case EP_PSN:
    case EP_PSL:
    case EP_NORMDENS:
    case EP_NORMSINV:
    case 1096:
    case 1097: return standard_normal(f, code);
    case EP_FPA:
    case EP_FPL: return present_value(f, code);
    default: break;
  }
  if (const Member* m = kIndex.at[static_cast<std::size_t>(code - 1000)]) return library_member(f, *m, code);
  return PMERR_NOT_SUPPORTED;
}

}  // namespace pm
