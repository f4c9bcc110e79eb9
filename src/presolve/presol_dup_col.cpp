// Duplicate columns: two columns whose entries are proportional (column j
// = f times column k) and whose costs are in the same proportion act only
// through x_k + f x_j; column j is merged into k, whose bounds widen to the
// range of that sum. The postsolve splits the merged value again.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "presolve/driver/genpre.h"

namespace pm {

namespace {

using Entries = std::vector<std::pair<int, double>>;

// Live entries of column j in ascending row order.
void live_entries(const genpre& g, int j, Entries* out) {
  out->clear();
  const size_t sj = static_cast<size_t>(j);
  for (int p = g.cbeg[sj]; p < g.cbeg[sj + 1]; ++p) {
    const int r = g.crow[static_cast<size_t>(p)];
    const double v = g.cval[static_cast<size_t>(p)];
    if (!g.deleted(r) && v != 0.0) out->emplace_back(r, v);
  }
  std::sort(out->begin(), out->end());
}

// The factor f with column j = f column k, or 0 when there is none.
double proportion(const Entries& j, const Entries& k) {
  if (j.size() != k.size() || j.empty()) return 0.0;
  const double f = j[0].second / k[0].second;
  for (size_t q = 0; q < j.size(); ++q) {
    if (j[q].first != k[q].first) return 0.0;
    const double want = f * k[q].second;
    if (std::fabs(j[q].second - want) > 1e-12 * std::max(1.0, std::fabs(want))) return 0.0;
  }
  return f;
}

// One end of the merged range x_k + f x_j from the matching ends of k and
// j (the j end already chosen by the sign of f); infinite when either is.
double widen(double k_end, double f, double j_end, bool lower) {
  if (std::fabs(k_end) >= kPreInfLimit || std::fabs(j_end) >= kPreInfLimit)
    return lower ? -kPreInf : kPreInf;
  return k_end + f * j_end;
}

}  // namespace

int genpre_dup_col(genpre& g) {
  if (!(g.level & kPreDupCols)) return kPassNothing;
  // Columns keyed by their row pattern; equal keys are compared in full.
  std::vector<std::pair<std::uint64_t, int>> keys;
  Entries ej;
  for (int j = 0; j < g.n; ++j) {
    if (g.removed(j) || g.colcnt[static_cast<size_t>(j)] < 1) continue;
    live_entries(g, j, &ej);
    std::uint64_t h = 1469598103934665603ULL ^ ej.size();
    for (const auto& e : ej) h = (h ^ static_cast<std::uint64_t>(e.first)) * 1099511628211ULL;
    keys.emplace_back(h, j);
  }
  std::sort(keys.begin(), keys.end());
  int result = kPassNothing;
  Entries ek;
  for (size_t s = 0; s < keys.size();) {
    size_t e = s + 1;
    while (e < keys.size() && keys[e].first == keys[s].first) ++e;
    // A few representatives per group bound the work on large groups.
    for (size_t r = s; r < e && r < s + 8; ++r) {
      const int k = keys[r].second;
      if (g.removed(k)) continue;
      live_entries(g, k, &ek);
      for (size_t q = r + 1; q < e; ++q) {
        const int j = keys[q].second;
        if (g.removed(j)) continue;
        live_entries(g, j, &ej);
        const double f = proportion(ej, ek);
        if (f == 0.0) continue;
        const size_t sj = static_cast<size_t>(j), sk = static_cast<size_t>(k);
        const double want = f * g.cost[sk];
        if (std::fabs(g.cost[sj] - want) > 1e-12 * std::max(1.0, std::fabs(want))) continue;
        if (!genpre_store_post_dup_col(g, j, k, f)) return kPassMemory;
        const double lo = widen(g.lb[sk], f, f > 0 ? g.lb[sj] : g.ub[sj], true);
        const double up = widen(g.ub[sk], f, f > 0 ? g.ub[sj] : g.lb[sj], false);
        g.lb[sk] = lo;
        g.ub[sk] = up;
        for (const auto& entry : ej) {
          --g.rowlen[static_cast<size_t>(entry.first)];
          --g.size->nnz;
        }
        g.colcnt[sj] = -1;
        --g.size->cols;
        result = kPassChanged;
      }
    }
    s = e;
  }
  return result;
}

}  // namespace pm
