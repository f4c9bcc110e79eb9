// Duplicate rows: an equation whose live entries are a multiple t of
// another's says nothing new when its right-hand side is t times the
// other's (it goes, with a zero dual and a basic status) and proves the
// model infeasible otherwise. Inequality rows carry their own slack column
// and so never match another row here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "presolve/driver/genpre.h"

namespace pm {

namespace {

using Entries = std::vector<std::pair<int, double>>;

void live_row(const genpre& g, int i, Entries* out) {
  out->clear();
  const size_t si = static_cast<size_t>(i);
  for (int p = g.rbeg[si]; p < g.rbeg[si + 1]; ++p) {
    const int c = g.rcol[static_cast<size_t>(p)];
    const double v = g.rval[static_cast<size_t>(p)];
    if (!g.removed(c) && v != 0.0) out->emplace_back(c, v);
  }
  std::sort(out->begin(), out->end());
}

// t with row a = t row b, or 0 when the rows are not proportional.
double proportion(const Entries& a, const Entries& b) {
  if (a.size() != b.size() || a.empty()) return 0.0;
  const double t = a[0].second / b[0].second;
  for (size_t q = 0; q < a.size(); ++q) {
    if (a[q].first != b[q].first) return 0.0;
    const double want = t * b[q].second;
    if (std::fabs(a[q].second - want) > 1e-12 * std::max(1.0, std::fabs(want))) return 0.0;
  }
  return t;
}

}  // namespace

int genpre_dup_row(genpre& g) {
  if (!(g.level & kPreDupRows)) return kPassNothing;
  std::vector<std::pair<std::uint64_t, int>> keys;
  Entries ea, eb;
  for (int i = 0; i < g.m; ++i) {
    if (g.deleted(i) || g.rowlen[static_cast<size_t>(i)] < 1) continue;
    live_row(g, i, &ea);
    std::uint64_t h = 1469598103934665603ULL ^ ea.size();
    for (const auto& e : ea) h = (h ^ static_cast<std::uint64_t>(e.first)) * 1099511628211ULL;
    keys.emplace_back(h, i);
  }
  std::sort(keys.begin(), keys.end());
  int result = kPassNothing;
  for (size_t s = 0; s < keys.size();) {
    size_t e = s + 1;
    while (e < keys.size() && keys[e].first == keys[s].first) ++e;
    for (size_t r = s; r < e && r < s + 8; ++r) {
      const int keep = keys[r].second;
      if (g.deleted(keep)) continue;
      live_row(g, keep, &eb);
      for (size_t q = r + 1; q < e; ++q) {
        const int drop = keys[q].second;
        if (g.deleted(drop)) continue;
        live_row(g, drop, &ea);
        const double t = proportion(ea, eb);
        if (t == 0.0) continue;
        const double b_drop = g.rhs[static_cast<size_t>(drop)];
        const double want = t * g.rhs[static_cast<size_t>(keep)];
        if (std::fabs(b_drop - want) > g.feastol * (1.0 + std::fabs(b_drop))) return kPassInfeasible;
        if (!genpre_delete_row(drop, g)) return kPassMemory;
        result = kPassChanged;
      }
    }
    s = e;
  }
  return result;
}

}  // namespace pm
