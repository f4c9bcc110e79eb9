// Objective-lattice bounds: rounding up to the step lattice or to the
// two-value combinations, the global-bound snap, candidate degradation and
// the bound of the other trees.
#include "mip/tree/lattice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mip/cuts/cut_gcd.h"

namespace pm {

namespace {

// The rounding step when usable: a positive multiple of 0.001, else 0.
double usable_step(double rounding) {
  const double scaled = 1000.0 * rounding;
  if (!(scaled > 0) || scaled > 2147483647.0) return 0.0;
  const auto whole = static_cast<std::int32_t>(scaled);
  if (whole <= 0 || static_cast<double>(whole) != scaled) return 0.0;
  return whole * 0.001;
}

double lattice_tol(const ::bnb* s) { return std::max(s->int_tol, 1e-4); }

// Smallest lattice point k*step + base with k not below q - tol, against v.
double round_up(double v, double d, double step, double base, double tol) {
  const double q = d / step;
  const double o = q - tol;
  double k = d >= 0 ? std::trunc(q) : std::trunc(o);
  if (k < o) k += 1;
  return std::max(v, k * step + base);
}

}  // namespace

double bnb_local_bound_obj(const ::bnb* s, double v) {
  if (std::fabs(v) > 1e8) return v;
  const double sign = s->lpdata.obj_sign;
  const double base = s->lpdata.obj_const * sign;
  const double d = v - base;
  if (std::fabs(d) > 1e8) return v;
  double r = v;
  const double step = usable_step(s->round_step);
  if (s->obj_step > 0 && step > 0) {
    const double pulled = d - (std::fabs(d) + 1) * 1e-6;
    r = round_up(v, pulled, step, base, lattice_tol(s));
  }
  const ::ipdata& ip = s->ipdata;
  if (ip.two_values) {
    const double base2 = (s->lpdata.obj_const + ip.fixed_obj) * sign;
    const double g = v - base2;
    if (g > 0) {
      const double m = pmttngp_ge(ip.first_value, ip.second_value, g);
      if (g < m) return std::max(base2 + m, r);
    }
  }
  return r;
}

double bnb_local_bound_obj_objstep(const ::bnb* s, double v, double step_in) {
  if (std::fabs(v) > 1e8) return v;
  const double base = s->lpdata.obj_const * s->lpdata.obj_sign;
  const double d = v - base;
  if (std::fabs(d) > 1e8) return v;
  const double step = usable_step(step_in);
  if (step <= 0) return v;
  return round_up(v, d, step, base, lattice_tol(s));
}

// Snaps v up to a lattice value lying within the tolerance above it, on both
// sides of the objective constant.
double bnb_global_bound_obj(const ::bnb* s, double v) {
  const double step = usable_step(s->round_step);
  if (!(s->obj_step > 0) || step <= 0) return v;
  const double base = s->lpdata.obj_const * s->lpdata.obj_sign;
  const double q = (v - base) / step;
  const double tol = lattice_tol(s);
  const double k = std::ceil(q - tol);
  if (k > q + tol) return v;
  return std::max(v, k * step + base);
}

double cal_cutoff(const ::bnb* s, const StrongCandidate* cands, int k, double z) {
  const double sigma = s->lpdata.obj_sense;
  const StrongCandidate& c = cands[k];
  double e = 0.0;
  if (c.solved1) e = (bnb_local_bound_obj(s, sigma * c.obj1) * sigma - z) * (1.0 - c.w);
  if (c.solved2) e += (bnb_local_bound_obj(s, sigma * c.obj2) * sigma - z) * c.w;
  return e * sigma;
}

double bnb_cal_non_tree_objbound(const ::bnb* s, int t) {
  if (s->ntrees == 0) return 0.0;
  double x = (s->lpdata.obj_const + s->tree_obj_offset) * s->lpdata.obj_sign;
  for (int u = 0; u < s->ntrees; ++u)
    if (u != t) x += s->tree_bound[u];
  return x;
}

}  // namespace pm
