// Editing pool cuts: deletion with compaction, folding fixed columns,
// right-hand sides, single coefficients, replacement, empty slots and
// rewrites on a cut's own support.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/time/lintime.h"
#include "mip/cuts/cutpool.h"
#include "mip/cuts/cutpool_internal.h"
#include "model/info/profiler_entry.h"

namespace pm {

namespace {

constexpr int kProfDeleteCuts = 128;

bool in_range(const cutpool* pool, int k) { return pool && k >= 0 && k < pool->ncuts; }

// Largest |a| over the entries p0 .. p1 - 1.
double largest_in(const lmat* rows, int p0, int p1) {
  double g = 0.0;
  for (int p = p0; p < p1; ++p) g = std::max(g, std::fabs(rows->vals[p]));
  return g;
}

void invalidate_rows(ModelRecord* model) { cuts_inserted(model) = 0; }

// Moves the per-cut fields of cut `from` to position `to`.
void move_cut_fields(cutpool* pool, int from, int to) {
  if (from == to) return;
  const std::size_t f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
  pool->sense[t] = pool->sense[f];
  pool->cut_class[t] = pool->cut_class[f];
  pool->cut_rhs[t] = pool->cut_rhs[f];
  pool->slack_bound[t] = pool->slack_bound[f];
  pool->age[t] = pool->age[f];
  pool->coef_max[t] = pool->coef_max[f];
  pool->state[t] = pool->state[f];
  pool->cut_flags[t] = pool->cut_flags[f];
}

// Walks cuts first .. ncuts-1 and keeps, in place, the entries `keep`
// accepts (keep(k, j, a) -> bool; it may adjust the cut's rhs). Returns the
// number of entries dropped.
template <class Keep>
long long filter_entries(cutpool* pool, int first, Keep keep) {
  lmat* rows = pool->cut_rows;
  int write = rows->adjlist[first];
  long long dropped = 0;
  for (int k = first; k < pool->ncuts; ++k) {
    const int p0 = rows->adjlist[k], p1 = rows->adjlist[k + 1];
    rows->adjlist[k] = write;
    for (int p = p0; p < p1; ++p) {
      const int j = rows->subs[p];
      const double a = rows->vals[p];
      if (!keep(k, j, a)) {
        ++dropped;
        continue;
      }
      rows->subs[write] = j;
      rows->vals[write] = a;
      ++write;
    }
  }
  rows->adjlist[pool->ncuts] = write;
  return dropped;
}

}  // namespace

int PMdeleteCuts(ModelRecord* model, int n, const int* cuts) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts) return 0;
  ProfilerEntry* prof = model->profiler_table ? &model->profiler_table[kProfDeleteCuts] : nullptr;
  const double started = prof ? lt_tic_cputime() : 0.0;
  if (prof) {
    prof->start = started;
    ++prof->calls;
  }
  bool any = false;
  for (int i = 0; i < n; ++i) {
    if (!in_range(pool, cuts[i])) continue;
    pool->sense[static_cast<std::size_t>(cuts[i])] = 'N';
    any = true;
  }
  if (!any) return 0;
  lmat* rows = pool->cut_rows;
  int kept = 0, write = 0;
  for (int k = 0; k < pool->ncuts; ++k) {
    if (pool->sense[static_cast<std::size_t>(k)] == 'N') continue;
    move_cut_fields(pool, k, kept);
    if (rows) {
      const int p0 = rows->adjlist[k], p1 = rows->adjlist[k + 1];
      rows->adjlist[kept] = write;
      for (int p = p0; p < p1; ++p) {
        if (rows->vals[p] == 0.0) continue;
        rows->subs[write] = rows->subs[p];
        rows->vals[write] = rows->vals[p];
        ++write;
      }
    }
    ++kept;
  }
  pool->ncuts = kept;
  if (rows) {
    rows->adjlist[kept] = write;
    rows->nvec = kept;
  }
  invalidate_rows(model);
  PMfreeSolverMemory(model);
  if (prof) prof->seconds += lt_tic_cputime() - started;
  return 0;
}

void PMdeleteFixed(ModelRecord* model, const double* lower, const double* upper) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !pool->cut_rows || pool->ncuts <= 0 || !lower || !upper) return;
  const int ncols = model->n_vars;
  const long long dropped = filter_entries(pool, 0, [&](int k, int j, double a) {
    if (a == 0.0) return false;
    if (j < 0 || j >= ncols || lower[j] != upper[j]) return true;
    pool->cut_rhs[static_cast<std::size_t>(k)] -= a * lower[j];
    return false;
  });
  if (dropped > 0) {
    invalidate_rows(model);
    PMfreeSolverMemory(model);
  }
}

int cp_reduce_nnz_last_ncuts(ModelRecord* model, int b, const double* lower, const double* upper,
                             const int* col_status, int keep) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !pool->cut_rows || pool->ncuts <= 0 || b <= 0) return 0;
  if (!lower || !upper || !col_status) return 0;
  const int first = std::max(pool->ncuts - b, 0);
  const int ncols = model->n_vars;
  const long long dropped = filter_entries(pool, first, [&](int k, int j, double a) {
    if (k == keep) return true;
    if (j < 0 || j >= ncols) return a != 0.0;
    if (a != 0.0 && (lower[j] != upper[j] ||
                     (col_status[j] >= 0 && pool->state[static_cast<std::size_t>(k)] != 0)))
      return true;
    if (a != 0.0) pool->cut_rhs[static_cast<std::size_t>(k)] -= a * lower[j];
    return false;
  });
  if (dropped == 0) return 0;
  invalidate_rows(model);
  PMfreeSolverMemory(model);
  return 1;
}

int PMmodifyCutsRHS(ModelRecord* model, int n, int* cuts, const double* rhs) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !rhs) return 0;
  for (int i = 0; i < n; ++i) {
    if (!in_range(pool, cuts[i])) continue;
    const std::size_t s = static_cast<std::size_t>(cuts[i]);
    pool->cut_rhs[s] = rhs[i];
    pool->slack_bound[s] = 1e30;
    pool->age[s] = 0;
  }
  if (cuts_inserted(model)) return cp_carry_rhs(model, n, cuts, rhs);
  return 0;
}

namespace {

// Steps 2 and 3 of setting a coefficient: the entry at p of cut k.
void set_entry(ModelRecord* model, cutpool* pool, int k, int p, double value) {
  lmat* rows = pool->cut_rows;
  const std::size_t s = static_cast<std::size_t>(k);
  rows->vals[p] = value;
  pool->coef_max[s] = std::max(pool->coef_max[s], std::fabs(value));
  pool->slack_bound[s] = 1e30;
  invalidate_rows(model);
  if (value == 0.0 && k == pool->ncuts - 1) {
    const int p0 = rows->adjlist[k];
    int write = p0;
    for (int q = p0; q < rows->adjlist[k + 1]; ++q) {
      if (rows->vals[q] == 0.0) continue;
      rows->subs[write] = rows->subs[q];
      rows->vals[write] = rows->vals[q];
      ++write;
    }
    rows->adjlist[k + 1] = write;
    pool->coef_max[s] = largest_in(rows, p0, write);
  }
}

int find_entry(const lmat* rows, int k, int j) {
  for (int p = rows->adjlist[k]; p < rows->adjlist[k + 1]; ++p)
    if (rows->subs[p] == j) return p;
  return -1;
}

}  // namespace

int PMmodifyCutsAij(ModelRecord* model, int k, int j, double value) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!in_range(pool, k) || !pool->cut_rows) return 0;
  const int p = find_entry(pool->cut_rows, k, j);
  if (p < 0) return PMERR_PARAMETER_OUT_OF_RANGE;
  set_entry(model, pool, k, p, value);
  return 0;
}

int PMinsertCutsAij(ModelRecord* model, int k, int j, double value) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!in_range(pool, k) || !pool->cut_rows) return 0;
  const int found = find_entry(pool->cut_rows, k, j);
  if (found >= 0) {
    set_entry(model, pool, k, found, value);
    return 0;
  }
  if (value == 0.0) return 0;
  if (j < 0 || j >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
  if (int rc = PMinsertEmptySpacesCut(model, k, 1)) return rc;
  lmat* rows = pool->cut_rows;
  const int p0 = rows->adjlist[k];
  int p = rows->adjlist[k + 1] - 1;  // the new empty slot
  while (p > p0 && rows->subs[p - 1] > j) {
    rows->subs[p] = rows->subs[p - 1];
    rows->vals[p] = rows->vals[p - 1];
    --p;
  }
  rows->subs[p] = j;
  rows->vals[p] = value;
  const std::size_t s = static_cast<std::size_t>(k);
  pool->coef_max[s] = std::max(pool->coef_max[s], std::fabs(value));
  pool->slack_bound[s] = 1e30;
  invalidate_rows(model);
  return 0;
}

int PMreplaceCut(ModelRecord* model, int k, int n, const int* cols, const double* coefs,
                 char sense, signed char cut_class, double rhs) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!in_range(pool, k) || !pool->cut_rows || n < 0) return 0;
  lmat* rows = pool->cut_rows;
  const int p0 = rows->adjlist[k], p1 = rows->adjlist[k + 1];
  if (p1 - p0 < n) return 0;
  if (n > 0 && (!cols || !coefs)) return 0;
  for (int i = 0; i < n; ++i)
    if (cols[i] < 0 || cols[i] >= model->n_vars) return 0;
  const std::size_t s = static_cast<std::size_t>(k);
  pool->state[s] = 1;
  pool->cut_flags[s] = 0;
  pool->cut_class[s] = cut_class;
  pool->sense[s] = sense;
  pool->cut_rhs[s] = rhs;
  pool->slack_bound[s] = 1e30;
  pool->age[s] = 0;
  double largest = 0.0;
  for (int i = 0; i < n; ++i) {
    rows->subs[p0 + i] = cols[i];
    rows->vals[p0 + i] = coefs[i];
    largest = std::max(largest, std::fabs(coefs[i]));
  }
  for (int p = p0 + n; p < p1; ++p) rows->vals[p] = 0.0;
  pool->coef_max[s] = largest;
  invalidate_rows(model);
  return 1;
}

namespace {

// Adds counts[k] empty slots behind every cut, growing first when needed.
int insert_empty_spaces(ModelRecord* model, const std::vector<int>& counts, long long total) {
  cutpool* pool = model->cut_pool;
  const int free = cp_detail::free_nonzeros(pool);
  if (free < total)
    if (int rc = PMincCutpoolSpace(model, 0, static_cast<int>((total - free + 500) * 2))) return rc;
  if (counts.empty()) return 0;
  if (!lmat_insert_emptyspaces_a(pool->cut_rows, counts.data())) return PMERR_OUT_OF_MEMORY;
  return 0;
}

}  // namespace

int PMinsertEmptySpacesCuts(ModelRecord* model, const int* counts) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || pool->ncuts <= 0 || !counts || !pool->cut_rows) return 0;
  long long total = 0;
  for (int k = 0; k < pool->ncuts; ++k) total += std::max(counts[k], 0);
  if (total == 0) return 0;
  if (total >= (1LL << 30)) return PMERR_OUT_OF_MEMORY;
  std::vector<int> c(counts, counts + pool->ncuts);
  return insert_empty_spaces(model, c, total);
}

int PMinsertEmptySpacesCut(ModelRecord* model, int k, int count) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || pool->ncuts <= 0 || count < 1 || !pool->cut_rows) return 0;
  if (count >= (1 << 29)) return PMERR_OUT_OF_MEMORY;
  std::vector<int> c;
  if (in_range(pool, k)) {
    c.assign(static_cast<std::size_t>(pool->ncuts), 0);
    c[static_cast<std::size_t>(k)] = count;
  }
  return insert_empty_spaces(model, c, count);
}

int cp_modified_cut(ModelRecord* model, int k) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!in_range(pool, k) || !pool->cut_rows) return 0;
  const lmat* rows = pool->cut_rows;
  double largest = 0.0;
  for (int p = rows->adjlist[k]; p < rows->adjlist[k + 1]; ++p)
    if (rows->subs[p] >= 0) largest = std::max(largest, std::fabs(rows->vals[p]));
  const std::size_t s = static_cast<std::size_t>(k);
  pool->coef_max[s] = largest;
  pool->slack_bound[s] = 1e30;
  invalidate_rows(model);
  return 0;
}

int cp_modifyCut(ModelRecord* model, int k, char sense, int n, const int* cols,
                 const double* coefs, int* w, double rhs) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!in_range(pool, k) || !pool->cut_rows || !w) return 0;
  if (n > 0 && (!cols || !coefs)) return PMERR_NULL_POINTER;
  const int ncols = model->n_vars;
  for (int i = 0; i < n; ++i)
    if (cols[i] < 0 || cols[i] >= ncols) return PMERR_INDEX_OUT_OF_RANGE;
  lmat* rows = pool->cut_rows;
  const int p0 = rows->adjlist[k], p1 = rows->adjlist[k + 1];
  for (int p = p0; p < p1; ++p)
    if (rows->subs[p] >= 0 && rows->subs[p] < ncols) w[rows->subs[p]] = -1;
  for (int i = 0; i < n; ++i) w[cols[i]] = i;
  int matched = 0;
  for (int p = p0; p < p1; ++p) {
    const int j = rows->subs[p];
    if (j >= 0 && j < ncols && w[j] >= 0) ++matched;
  }
  if ((n > 0 && p1 == p0) || matched < n) return PMERR_PARAMETER_OUT_OF_RANGE;
  double largest = 0.0;
  for (int p = p0; p < p1; ++p) {
    const int j = rows->subs[p];
    const double a = (j >= 0 && j < ncols && w[j] >= 0) ? coefs[w[j]] : 0.0;
    rows->vals[p] = a;
    largest = std::max(largest, std::fabs(a));
  }
  const std::size_t s = static_cast<std::size_t>(k);
  pool->coef_max[s] = largest;
  pool->slack_bound[s] = 1e30;
  invalidate_rows(model);
  PMmodifyCutsType(model, 1, &k, &sense);
  PMmodifyCutsRHS(model, 1, &k, &rhs);
  return 0;
}

}  // namespace pm
