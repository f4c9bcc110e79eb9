// The two matrix scalers: the hybrid scaler (geometric passes with
// power-of-two factors, then an equilibration that brings the largest
// magnitude of every row and column into [1, 2]) and the geometric scaler
// (geometric passes with exact factors).
//
// Row factors R, column factors C: a'ij = Ri aij Cj, rhs'i = Ri rhsi,
// cost'j = Cj costj, bounds'j = boundsj / Cj. Logical columns are untouched.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/alloc.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

// Power-of-two factor for the product x of a smallest and a largest
// magnitude: brings sqrt(x) close to 1.
double pow2_factor(double x) {
  if (x > 4.0) {
    const double s = std::sqrt(x);
    double d = 2.0;
    while (!(d < s && s <= 2.0 * d)) d *= 2.0;
    return 1.0 / d;
  }
  if (x > 0.0 && x < 1.0) {
    const double s = std::sqrt(x);
    double f = 2.0;
    while (s * f < 1.0) f *= 2.0;
    return f;
  }
  return 1.0;
}

// Equilibration factor of a largest magnitude r: brings r into [1, 2].
double equil_factor(double r) {
  if (r > 2.0) {
    double d = 2.0;
    while (!(d < r && r <= 2.0 * d)) d *= 2.0;
    return 1.0 / d;
  }
  if (r > 0.0 && r < 1.0) {
    double f = 2.0;
    while (r * f < 1.0) f *= 2.0;
    return f;
  }
  return 1.0;
}

constexpr double kCapFloor = 1.0 / 64.0;

struct ScalerJob {
  int m, n;
  spcol* col;
  double *lb, *ub, *rhs, *cost;
  double inf;
  int printlevel, scalerows, scalecols;
  GLP* glp;
  ModelRecord* model;
  bool geometric;
};

bool has_log(const ScalerJob& job) { return job.model && job.model->log_relay; }

// Columns whose factor may not fall below 1/64: bounded integer columns of a
// branch-and-bound subproblem with a small bound range.
std::vector<char> capped_columns(const ScalerJob& job) {
  std::vector<char> capped;
  ModelRecord* model = job.model;
  if (job.geometric || !model || !model->column_types) return capped;
  const bool mipmode = (model->splex_pam && model->splex_pam->mipmode) || job.glp->mipmode;
  int bound = -1;
  if (!mipmode || PMgetModelIntParameter(model, PM_IPARAM_MIP_SCALING_BOUND, &bound) != 0 ||
      bound < 0)
    return capped;
  capped.assign(job.n, 0);
  const int ntyped = std::min(job.n, model->n_vars);
  for (int j = 0; j < ntyped; ++j) {
    const char type = model->column_types[j];
    if (type != 'C' && job.lb[j] > -job.inf && job.ub[j] < job.inf &&
        job.ub[j] - job.lb[j] < bound)
      capped[j] = 1;
  }
  return capped;
}

void row_extremes(const ScalerJob& job, std::vector<double>& rmax, std::vector<double>& rmin) {
  std::fill(rmax.begin(), rmax.end(), 0.0);
  std::fill(rmin.begin(), rmin.end(), 1e100);
  for (int j = 0; j < job.n; ++j) {
    const spcol& c = job.col[j];
    for (int k = 0; k < c.len; ++k) {
      const double v = std::fabs(c.val[k]);
      if (v == 0.0) continue;
      const int i = c.ind[k];
      rmax[i] = std::max(rmax[i], v);
      rmin[i] = std::min(rmin[i], v);
    }
  }
}

void scale_rows(const ScalerJob& job, const std::vector<double>& f) {
  for (int j = 0; j < job.n; ++j) {
    const spcol& c = job.col[j];
    for (int k = 0; k < c.len; ++k) c.val[k] *= f[c.ind[k]];
  }
}

// Applies the 1/64 floor of a capped column; true when it held the factor.
bool apply_cap(const std::vector<char>& capped, int j, double* f, double* cj) {
  if (*f < 1.0 && !capped.empty() && capped[j] && *cj * *f < kCapFloor) {
    *f = kCapFloor / *cj;
    *cj = kCapFloor;
    return true;
  }
  *cj *= *f;
  return false;
}

int run_scaler(const ScalerJob& job, double** rscale_out, double** cscale_out, double* oscal,
               double* acond, double* rscalmax, double* cscalmax) {
  const int m = job.m, n = job.n;
  ModelRecord* model = job.model;
  GLP* glp = job.glp;
  double* R = nullptr;
  double* C = nullptr;
  if (DoubleMalloc(&R, m > 0 ? m : 1, PM_HERE) != 0) return -1;
  if (DoubleMalloc(&C, n > 0 ? n : 1, PM_HERE) != 0) {
    pm_free(&R);
    return -1;
  }
  std::vector<double> rowf, rmax, rmin;
  std::vector<char> capped;
  try {
    rowf.assign(m, 1.0);
    rmax.assign(m, 0.0);
    rmin.assign(m, 1e100);
    capped = capped_columns(job);
  } catch (...) {
    pm_free(&R);
    pm_free(&C);
    return -1;
  }
  std::fill(R, R + m, 1.0);
  std::fill(C, C + n, 1.0);

  const bool logs = has_log(job);
  if (!job.geometric) {
    if (job.printlevel > 0 && logs) PMlogmod(model, 1, "\nScaling LP data (c,A,b,l,u)...");
    if (job.printlevel > 5 && logs)
      PMlogmod(model, 1, "\nAbs. Ranges (Or): %12s  %12s  %12s", "Min.", "Max.", "Condition.");
  } else if (job.printlevel > 4 && logs) {
    PMlogmod(model, 1, "\nScaling    : %12s %12s %12s", "MIN-COEF", "MX-COEF", "COND");
  }

  // Geometric passes. A pass scales the rows, then each column: while a
  // column is at hand it takes its row factors and its extremes, then its
  // own factor, and hands its final entries to the row extremes of the next
  // pass, so that the matrix is read once per pass. (The factors are applied
  // to each entry in the same order as row-then-column sweeps would.)
  double prev = job.inf;
  double amax, amin, cmax, cmin;
  row_extremes(job, rmax, rmin);
  bool rows_current = true;  // rmax and rmin describe the matrix as it is
  auto column_pass = [&](bool apply_rows, bool equilibrate, long* changes) {
    if (!job.scalecols) {
      if (apply_rows) scale_rows(job, rowf);
      rows_current = false;
      return;
    }
    std::fill(rmax.begin(), rmax.end(), 0.0);
    std::fill(rmin.begin(), rmin.end(), 1e100);
    for (int j = 0; j < n; ++j) {
      const spcol& c = job.col[j];
      double hi = 0.0, lo = 1e100;
      for (int k = 0; k < c.len; ++k) {
        if (apply_rows) c.val[k] *= rowf[c.ind[k]];
        const double v = std::fabs(c.val[k]);
        if (v == 0.0) continue;
        hi = std::max(hi, v);
        lo = std::min(lo, v);
      }
      double f;
      if (equilibrate) {
        f = equil_factor(hi);
        apply_cap(capped, j, &f, &C[j]);
      } else {
        const double x = lo * hi;
        if (job.geometric) {
          f = x > 1e-12 ? 1.0 / std::sqrt(x) : 1.0;
          C[j] *= f;
        } else {
          f = pow2_factor(x);
          if (apply_cap(capped, j, &f, &C[j]) || f != 1.0) ++*changes;
        }
      }
      for (int k = 0; k < c.len; ++k) {
        if (f != 1.0) c.val[k] *= f;
        const double v = std::fabs(c.val[k]);
        if (v == 0.0) continue;
        const int i = c.ind[k];
        rmax[i] = std::max(rmax[i], v);
        rmin[i] = std::min(rmin[i], v);
      }
    }
    rows_current = true;
  };
  for (int pass = 0;; ++pass) {
    // The matrix range from the row extremes, which the pass needs anyway.
    if (!rows_current) row_extremes(job, rmax, rmin);
    rows_current = true;
    amax = 0.0;
    amin = 1e30;
    for (int i = 0; i < m; ++i) {
      amax = std::max(amax, rmax[i]);
      amin = std::min(amin, rmin[i]);
    }
    const double cond = amax / amin;
    if (logs && !job.geometric && job.printlevel > 5)
      PMlogmod(model, 1, "\nScaling geo. (A): %s  %s  %s %s", PMS_FormatDou(model, 0, 12, 5, amin),
               PMS_FormatDou(model, 1, 12, 5, amax), PMS_FormatDou(model, 2, 12, 5, cond),
               PMS_BadScaleMessage(model, 3, cond, 1e-9));
    if (logs && job.geometric && job.printlevel > 4)
      PMlogmod(model, 1, "\nScaling (g): %12.3g %12.3g %12.3g", amin, amax, cond);
    if (pass == 0) *acond = cond;
    if (prev - cond < 0.05 * prev) break;

    long changes = 0;
    bool any_row = false;
    if (job.scalerows) {
      for (int i = 0; i < m; ++i) {
        const double x = rmin[i] * rmax[i];
        double f;
        if (job.geometric)
          f = x > 1e-12 ? 1.0 / std::sqrt(x) : 1.0;
        else
          f = pow2_factor(x);
        if (f != 1.0) {
          R[i] *= f;
          ++changes;
          any_row = true;
        }
        rowf[i] = f;
      }
    }
    column_pass(any_row, false, &changes);
    if (!job.scalecols) break;
    if (!job.scalerows) break;
    if (!job.geometric && static_cast<long>(m) + n > 10 * changes) break;
    prev = cond;
    if (pass + 1 >= 10) break;
  }
  if (logs && job.geometric && job.printlevel > 4) PMlogmod(model, glp ? glp->prtfg : 0, "\n");

  // Equilibration (hybrid only).
  if (!job.geometric) {
    if (!rows_current) row_extremes(job, rmax, rmin);
    bool any_row = false;
    if (job.scalerows) {
      for (int i = 0; i < m; ++i) {
        rowf[i] = equil_factor(rmax[i]);
        R[i] *= rowf[i];
        any_row = any_row || rowf[i] != 1.0;
      }
    }
    long unused = 0;
    if (job.scalecols)
      column_pass(any_row, true, &unused);
    else if (any_row)
      scale_rows(job, rowf);
  }

  // Vectors and factor summaries.
  *cscalmax = 1.0;
  double logsum = 0.0;
  for (int j = 0; j < n; ++j) {
    if (job.lb[j] > -job.inf) job.lb[j] /= C[j];
    if (job.ub[j] < job.inf) job.ub[j] /= C[j];
    job.cost[j] *= C[j];
    *cscalmax = std::max(*cscalmax, C[j]);
    logsum += std::log(C[j]);
  }
  if (glp) glp->csmean = n > 0 ? std::exp(logsum / n) : 1.0;
  *rscalmax = 1.0;
  logsum = 0.0;
  for (int i = 0; i < m; ++i) {
    job.rhs[i] *= R[i];
    *rscalmax = std::max(*rscalmax, R[i]);
    logsum += std::log(R[i]);
  }
  if (glp) glp->rsmean = m > 0 ? std::exp(logsum / m) : 1.0;

  // Final ranges.
  coemax(n, m, job.col, job.cost, &amax, &amin, &cmax, &cmin);
  double bmax, bmin, lmax, lmin, umax, umin;
  coemaxv(n, m, job.rhs, job.lb, job.ub, &bmax, &bmin, &lmax, job.inf, &lmin, &umax, &umin);
  const double condA = amax / amin;

  // Objective factor.
  int result = 0;
  *oscal = 1.0;
  if (glp && glp->objpow2 && cmax != 1e-100) {
    if (cmin * 1e8 < cmax) {
      result = 1;
    } else {
      const double f = equil_factor(cmax);
      if (f != 1.0 && f > 0.001) {
        *oscal = f;
        for (int j = 0; j < n; ++j) job.cost[j] *= f;
        cmax *= f;
        cmin *= f;
      }
    }
  }

  // Report.
  if (logs && !job.geometric && job.printlevel > 5)
    PMlogmod(model, 1, "\nScaling equ. (A): %s  %s  %s %s\n", PMS_FormatDou(model, 0, 12, 5, amin),
             PMS_FormatDou(model, 1, 12, 5, amax), PMS_FormatDou(model, 2, 12, 5, condA),
             PMS_BadScaleMessage(model, 3, condA, 1e-9));
  if (logs && job.printlevel >= 5) {
    PMlogmod(model, 1, "\nAbs. Ranges (Sc): %12s  %12s  %12s", "Min.", "Max.", "Condition");
    struct Line {
      const char* format;
      double lo, hi, tol;
    } const lines[] = {{"\nMatrix Coef. (A): %s  %s  %s %s", amin, amax, 1e-9},
                       {"\nObj. Vector  (c): %s  %s  %s %s", cmin, cmax, 1e-12},
                       {"\nRHS Vector   (b): %s  %s  %s %s", bmin, bmax, 1e-12},
                       {"\nLower Bounds (l): %s  %s  %s %s", lmin, lmax, 1e-12},
                       {"\nUpper Bounds (u): %s  %s  %s %s", umin, umax, 1e-12}};
    for (const Line& line : lines)
      PMlogmod(model, 1, line.format, PMS_FormatDou(model, 0, 12, 5, line.lo),
               PMS_FormatDou(model, 1, 12, 5, line.hi),
               PMS_FormatDou(model, 2, 12, 5, line.hi / line.lo),
               PMS_BadScaleMessage(model, 3, line.hi / line.lo, line.tol));
    PMlogmod(model, 1, "\n");
  }

  pm_free(rscale_out);
  pm_free(cscale_out);
  *rscale_out = R;
  *cscale_out = C;
  return result;
}

}  // namespace

int hyb_scaler(int m, int n, spcol* col, double* lb, double* ub, double* rhs, double* cost,
               double** rscale, double inf, double** cscale, double* oscal, int printlevel,
               int scalerows, int scalecols, double* acond, double* rscalmax, double* cscalmax,
               GLP* glp) {
  const ScalerJob job{m,  n,          col,       lb,        ub,  rhs,
                      cost, inf,      printlevel, scalerows, scalecols, glp,
                      glp ? glp->model : nullptr, false};
  return run_scaler(job, rscale, cscale, oscal, acond, rscalmax, cscalmax);
}

int geo_scaler(GLP* glp, int m, int n, spcol* col, double* lb, double* ub, double* rhs,
               double* cost, double inf, double** rscale, double** cscale, double* oscal,
               int printlevel, int scalerows, int scalecols, double* acond, double* rscalmax,
               double* cscalmax, ModelRecord* model) {
  const ScalerJob job{m,    n,   col,        lb,        ub,        rhs, cost,
                      inf,  printlevel, scalerows, scalecols, glp, model, true};
  return run_scaler(job, rscale, cscale, oscal, acond, rscalmax, cscalmax);
}

}  // namespace pm
