// Semi-axes of the axis-aligned ellipsoid inside a box of variable bounds,
// from which the multistart sampler draws its starting points.
#include <algorithm>
#include <cmath>
#include <vector>

#include "solve/blocks.h"

namespace pm {

double PMIellipsoidVolume(const double* radii, int n) {
  double product = 1.0;
  for (int j = 0; j < n; ++j) product *= radii[j];
  return product;
}

int PMImaxVolumeEllipsoidRadius(const double* lower, const double* upper, int n, double* radii,
                                double big_bound, double tolerance) {
  const double eps = std::max(tolerance, 1e-6);
  const double M = std::min(big_bound, 1e15);
  if (n < 1) return 0;
  std::vector<double> width, r;
  try {
    width.resize(static_cast<size_t>(n));
    r.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  for (int j = 0; j < n; ++j) {
    const double w = std::min(M, upper[j]) - std::max(-M, lower[j]);
    width[j] = std::max(eps, w);
    r[j] = width[j] / 2.0;
  }
  // Newton steps towards r_j^2 = w_j / 2; the product is compared with the
  // geometric mean before the step, and the loop also ends once no radius
  // moves any more (the converged values are the same either way).
  for (int round = 0; round < 1000; ++round) {
    const double mean = std::pow(PMIellipsoidVolume(r.data(), n), 1.0 / n);
    bool moved = false;
    for (int j = 0; j < n; ++j) {
      const double next = (width[j] / (2.0 * r[j]) + r[j]) / 2.0;
      moved = moved || next != r[j];
      r[j] = next;
    }
    if (std::fabs(PMIellipsoidVolume(r.data(), n) - mean) < eps || !moved) break;
  }
  std::copy(r.begin(), r.end(), radii);
  return 0;
}

}  // namespace pm
