// Matrix scaling of a simplex work record: chooses the scaler, measures the
// costs after scaling, rescales the objective by its geometric mean when the
// scaler asks for it and adapts the phase-1 big-M to the size of the costs.
#include <cmath>

#include "model/record/model.h"
#include "pemlo.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

int model_print_level(ModelRecord* model) {
  int level = 0;
  if (!model || PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &level) != 0) return 0;
  return level;
}

void bigm_trace(const GLP* glp, double factor, int line) {
  if (!glp->prtfg) return;
  pmi_spx_log(glp, glp->prtfg, "\n%c%6d %8.0f : new bigM:%e (factor:%e), file=%s(%d)", 'X',
              glp->nfact, glp->iter, glp->bigM, factor, "lpini", line);
}

void multiply_bigm(GLP* glp, double factor, int line) {
  glp->bigM *= factor;
  bigm_trace(glp, factor, line);
}

}  // namespace

int PMI_spx_mscale(GLP* glp) {
  if (!glp) return PMERR_NULL_POINTER;
  ModelRecord* model = glp->model;
  const int printlevel = model_print_level(model);
  const bool logs = printlevel > 0 && model && model->log_relay;
  glp->geoscale = (glp->xmode & 0x800) != 0;
  glp->objpow2 = (glp->oprfree & 0x40) != 0;
  glp->oscalceps = (glp->oprfree & 0x10) != 0;
  glp->oscal = 1.0;
  glp->rscalmax = glp->cscalmax = glp->rsmean = glp->csmean = 1.0;

  // Unscaled ranges: the data are still in model units here.
  double amax, amin, cmax0, cmin0;
  coemax(glp->n, glp->m, glp->col, glp->cost, &amax, &amin, &cmax0, &cmin0);
  glp->maxoc = cmax0;
  glp->minoc = cmin0;
  glp->acond0 = glp->acond = amin > 0.0 ? amax / amin : 1.0;

  int scalerows = 0, scalecols = 0;
  int result = 0;
  if (glp->scale > 0) {
    scalerows = glp->scale == 1 || glp->scale == 2;
    scalecols = glp->scale == 1 || glp->scale == 3;
    if (glp->geoscale)
      result = geo_scaler(glp, glp->m, glp->n, glp->col, glp->lb, glp->ub, glp->rhs, glp->cost,
                          glp->inf, &glp->rscale, &glp->cscale, &glp->oscal, printlevel,
                          scalerows, scalecols, &glp->acond, &glp->rscalmax, &glp->cscalmax,
                          model);
    else
      result = hyb_scaler(glp->m, glp->n, glp->col, glp->lb, glp->ub, glp->rhs, glp->cost,
                          &glp->rscale, glp->inf, &glp->cscale, &glp->oscal, printlevel,
                          scalerows, scalecols, &glp->acond, &glp->rscalmax, &glp->cscalmax,
                          glp);
    if (result == -1) return PMERR_OUT_OF_MEMORY;
    glp->spxflags |= 0x80000;
  }

  // Cost statistics over the scaled structural costs.
  const int n = glp->n;
  double cmax = 0.0, cmin = 1e50, geo = 1.0;
  if (n == 0) {
    cmax = cmin = geo = 1.0;
  } else {
    double logsum = 0.0;
    int nlog = 0;
    for (int j = 0; j < n; ++j) {
      const double v = std::fabs(glp->cost[j]);
      cmax = std::max(cmax, v);
      if (v >= 0x1p-52) {
        logsum += std::log(v);
        ++nlog;
      }
    }
    geo = nlog > 0 ? std::exp(logsum / nlog) : 1.0;
    double t;
    if (cmax == 0.0) {
      t = 2e-10;
      cmax = 1.0;
    } else {
      t = (std::sqrt(cmax) + 1.0) * 1e-10;
    }
    for (int j = 0; j < n; ++j) {
      const double v = std::fabs(glp->cost[j]);
      if (v >= t) cmin = std::min(cmin, v);
    }
    cmin = std::min(cmin, cmax);
  }
  glp->savgoc = geo;

  if (result == 1) {
    double oscal = 1.0 / geo;
    while (oscal < 1e-6) oscal *= 10.0;
    while (cmin * oscal < 1e-6) oscal *= 10.0;
    glp->oscal = oscal;
    for (int j = 0; j < n; ++j) glp->cost[j] *= oscal;
    cmax *= oscal;
    cmin *= oscal;
    if (logs) {
      PMlogmod(model, 1, "\nRescaling    (c): %s  %s  %s %s (*)", PMS_FormatDou(model, 0, 12, 5, cmin),
               PMS_FormatDou(model, 1, 12, 5, cmax), PMS_FormatDou(model, 2, 12, 5, cmax / cmin),
               PMS_BadScaleMessage(model, 3, cmax / cmin, 1e-12));
      PMlogmod(model, 1, "\nBadScale Post-Measure: %d", 0);
      if (cmin / cmax < 1e-12) {
        int oprfree = 0;
        if (PMgetModelIntParameter(model, PM_IPARAM_LP_OPRFREE, &oprfree) == 0)
          PMsetModelIntParameter(model, PM_IPARAM_LP_OPRFREE, oprfree | 2);
        PMlogmod(model, 1, "\nWarning: Enabling expand (GLP_LPZ_USE_EXPAND: %d)", 2);
      }
      PMlogmod(model, 1, "\n");
    }
    multiply_bigm(glp, cmax, __LINE__);
    int mark = 0;
    if (cmax > 1e7 * cmin && cmax < 1000.0) {
      multiply_bigm(glp, 10000.0, __LINE__);
      mark = 1;
    } else if (cmax > 1e5 * cmin && cmin < 100.0) {
      multiply_bigm(glp, 100.0, __LINE__);
    }
    if (model && model->splex_pam) model->splex_pam->scalemark = mark;
  } else if (result == 0) {
    multiply_bigm(glp, cmax, __LINE__);
    if (cmax > 1e5 * cmin && cmin < 100.0) multiply_bigm(glp, 1000.0, __LINE__);
  }
  glp->smaxoc = cmax;
  glp->sminoc = cmin;

  if (glp->oscal < 0.1) {
    pmi_spx_log(glp, glp->prtfg,
                "\nWarning: turned off OSCAL_CEPS (scaling of ceps w.r.t. oscal). oscal:%g",
                glp->oscal);
    glp->oscalceps = 0;
    glp->oprfree &= ~0x10;
  }
  return 0;
}

}  // namespace pm
