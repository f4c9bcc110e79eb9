// Coefficient range measures (largest and smallest nonzero magnitude of a
// matrix or a vector) and the two report fields built from them: a number of
// fixed width and the "(badly scaled)" mark.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "simplex/prep/lp_prep.h"

namespace pm {

namespace {

constexpr int kSlotCount = 8;
constexpr int kSlotSize = 32;

// Text slots of the report fields. One set per thread, so that parallel
// solves never share a slot; the text stays valid until the next format
// call for the same slot on the same thread.
thread_local char t_slots[kSlotCount][kSlotSize];

char* slot_text(int slot) {
  if (slot < 0 || slot >= kSlotCount) slot = kSlotCount - 1;
  return t_slots[slot];
}

void matrix_entry(double a, double* amax, double* amin) {
  const double v = std::fabs(a);
  *amax = std::max(*amax, v);
  if (a != 0.0) *amin = std::min(*amin, v);
}

void cost_range(int ncols, const double* cost, double* cmax, double* cmin) {
  *cmax = 0.0;
  *cmin = 1e30;
  bool any = false;
  for (int j = 0; cost && j < ncols; ++j) {
    const double v = std::fabs(cost[j]);
    if (cost[j] != 0.0 && v < 1e30) {
      *cmax = std::max(*cmax, v);
      *cmin = std::min(*cmin, v);
      any = true;
    }
  }
  if (!any) *cmax = *cmin = 1e-100;
}

// Largest and smallest qualifying magnitude of a vector; `none` when no
// entry qualifies.
void vector_range(int count, const double* v, double inf, double none, double* vmax,
                  double* vmin) {
  double hi = 0.0, lo = 1e300;
  bool any = false;
  for (int k = 0; v && k < count; ++k) {
    const double a = std::fabs(v[k]);
    if (v[k] != 0.0 && a < inf) {
      hi = std::max(hi, a);
      lo = std::min(lo, a);
      any = true;
    }
  }
  *vmax = any ? hi : none;
  *vmin = any ? lo : none;
}

}  // namespace

void coemax(int ncols, int nrows, const spcol* col, const double* cost, double* amax,
            double* amin, double* cmax, double* cmin) {
  (void)nrows;
  *amax = 0.0;
  *amin = 1e30;
  for (int j = 0; col && j < ncols; ++j)
    for (int k = 0; k < col[j].len; ++k) matrix_entry(col[j].val[k], amax, amin);
  cost_range(ncols, cost, cmax, cmin);
}

void coemax1(int ncols, int nrows, const int* beg, const int* len, const double* val,
             const double* cost, double* amax, double* amin, double* cmax, double* cmin) {
  (void)nrows;
  *amax = 0.0;
  *amin = 1e30;
  for (int j = 0; beg && j < ncols; ++j)
    for (int k = beg[j]; k < beg[j] + len[j]; ++k) matrix_entry(val[k], amax, amin);
  cost_range(ncols, cost, cmax, cmin);
}

void coemax2(int ncols, int nrows, const int* beg, const double* val, const double* cost,
             double* amax, double* amin, double* cmax, double* cmin) {
  (void)nrows;
  *amax = 0.0;
  *amin = 1e30;
  for (int j = 0; beg && j < ncols; ++j)
    for (int k = beg[j]; k < beg[j + 1]; ++k) matrix_entry(val[k], amax, amin);
  cost_range(ncols, cost, cmax, cmin);
}

void coemaxv(int ncols, int nrows, const double* rhs, const double* lb, const double* ub,
             double* bmax, double* bmin, double* lmax, double inf, double* lmin, double* umax,
             double* umin) {
  vector_range(nrows, rhs, inf, 1e-100, bmax, bmin);
  vector_range(ncols, lb, inf, 1e-100, lmax, lmin);
  vector_range(ncols, ub, inf, 1e30, umax, umin);
}

const char* PMS_FormatDou(ModelRecord* model, int slot, int width, int prec, double x) {
  (void)model;
  char* text = slot_text(slot);
  const int w = std::min(width, kSlotSize - 1);
  if (x == 0.0) {
    std::snprintf(text, kSlotSize, "%*.*f", w, prec, 0.0);
    return text;
  }
  const int g = w - prec - 2;
  const int e = static_cast<int>(std::floor(std::log(std::fabs(x)) * 0.43429448190325176));
  const bool fixed = (e >= 0 && e < g) || (e < 0 && e <= g && -e <= prec);
  if (fixed)
    std::snprintf(text, kSlotSize, "%*.*f", w, prec, x);
  else
    std::snprintf(text, kSlotSize, "%*.*e", w, std::max(w - 8, 0), x);
  return text;
}

const char* PMS_BadScaleMessage(ModelRecord* model, int slot, double ratio, double tol) {
  (void)model;
  char* text = slot_text(slot);
  text[0] = '\0';
  // 1/tol is taken as the whole number it stands for (1/1e-9 comes out
  // just below 1e9 in binary), so a ratio of exactly 1e9 is not marked.
  double limit = 1.0 / tol;
  if (limit > 1.0 && std::fabs(limit - std::nearbyint(limit)) < 1e-6) limit = std::nearbyint(limit);
  if (limit < ratio) std::snprintf(text, kSlotSize, "%s", "(badly scaled)");
  return text;
}

}  // namespace pm
