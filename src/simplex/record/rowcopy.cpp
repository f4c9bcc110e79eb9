// Transposition of the simplex matrix with cross positions.
#include "simplex/record/rowcopy.h"

#include <cstdio>
#include <vector>

#include "core/alloc.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace pm {
namespace {

constexpr int kEmptyVectorFlag = 0x20000;
// Spare places per destination vector when a pool is replaced.
constexpr long long kSparePerVector = 45;

void release_pool(spxpool* pool) {
  pm_free(&pool->ind);
  pm_free(&pool->xref);
  pm_free(&pool->val);
}

// Replaces the pool's arrays by empty ones of `capacity` places: 1, or 2
// when memory runs out (all three arrays NULL then).
int replace_pool(spxpool* pool, long long capacity) {
  release_pool(pool);
  if (capacity >= 0x7fffffff) return 2;
  const alloc_count places = static_cast<alloc_count>(capacity > 0 ? capacity : 1);
  if (IntMalloc(&pool->ind, places, PM_HERE) || IntMalloc(&pool->xref, places, PM_HERE) ||
      DoubleMalloc(&pool->val, places, PM_HERE)) {
    release_pool(pool);
    return 2;
  }
  pool->capacity = static_cast<int>(capacity);
  return 1;
}

// The right-hand side the empty-vector warning prints: that of row `d`
// when the work record has such a row, else 0.
double warning_rhs(const GLP* glp, int d) {
  return glp->rhs && d >= 0 && d < glp->m ? glp->rhs[d] : 0.0;
}

}  // namespace

int mattpos(GLP* glp, int source_count, int dest_count, const spcol* sources, const int* order,
            spcol* dests, spxpool* pool) {
  if (!glp || !pool || (source_count > 0 && !sources) || (dest_count > 0 && !dests)) return 2;
  const int S = source_count > 0 ? source_count : 0;
  const int D = dest_count > 0 ? dest_count : 0;
  const bool diagnostics = (glp->prtfg & kEmptyVectorFlag) != 0;
  const char* kind = S < D ? "row" : "col";
  ModelRecord* model = glp->model;
  if (order) {
    // Each source exactly once, or destinations would overrun their room.
    std::vector<char> seen(static_cast<size_t>(S), 0);
    for (int j = 0; j < S; ++j) {
      if (order[j] < 0 || order[j] >= S || seen[static_cast<size_t>(order[j])]) return 2;
      seen[static_cast<size_t>(order[j])] = 1;
    }
  }

  for (int d = 0; d < D; ++d) dests[d].len = 0;
  long long total = 0;
  for (int s = 0; s < S; ++s) {
    for (int k = 0; k < sources[s].len; ++k) {
      const int t = sources[s].ind[k];
      if (t < 0 || t >= D) return 2;  // an index no destination holds
      ++dests[t].len;
    }
    total += sources[s].len;
  }
  // Places already handed out count against the capacity: a pool that
  // cannot take every entry behind them is replaced.
  if (static_cast<long long>(pool->capacity) - pool->used < total)
    return replace_pool(pool, 2 * total + kSparePerVector * D);

  if (D > 0) dests[0].xref = pool->xref;
  for (int d = 0; d < D; ++d) {
    spcol& dest = dests[d];
    if (dest.len > 0) {
      dest.ind = pool->ind + pool->used;
      dest.xref = pool->xref + pool->used;
      dest.val = pool->val + pool->used;
      pool->used += dest.len;
    } else if (diagnostics) {
      if (S < D) {
        PMlogmod(model, glp->prtfg, "\nWARNING: %s %d is empty. rhs:%g", kind, d, warning_rhs(glp, d));
      } else {
        PMlogmod(model, glp->prtfg, "\nWARNING: %s %d is empty. obj:%g", kind, d, warning_rhs(glp, d));
      }
    }
  }
  for (int d = 0; d < D; ++d) dests[d].len = 0;

  for (int j = 0; j < S; ++j) {
    const int s = order ? order[j] : j;
    const spcol& source = sources[s];
    for (int k = 0; k < source.len; ++k) {
      spcol& dest = dests[source.ind[k]];
      const int p = dest.len++;
      dest.ind[p] = s;
      dest.xref[p] = k;
      dest.val[p] = source.val[k];
    }
  }

  if (diagnostics) {
    PMlogmod(model, glp->prtfg, "\nDumping empty %ss", kind);
    for (int d = 0; d < D; ++d)
      if (dests[d].len == 1 && dests[d].ind[0] > S - D) PMlogmod(model, glp->prtfg, "\nempty %s: %d", kind, d);
    PMlogmod(model, glp->prtfg, "\nDone dumping empty %ss.", kind);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace pm
