// The cut pool record: creation, release, growth, trimming and the
// operations that append cuts.
#include "mip/cuts/cutpool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "mip/cuts/cutpool_internal.h"
#include "model/record/results.h"

namespace pm {

int cp_entries_in_use(const cutpool* pool) {
  if (!pool || !pool->cut_rows || !pool->cut_rows->adjlist) return 0;
  return pool->cut_rows->adjlist[pool->cut_rows->nvec];
}

namespace cp_detail {

namespace {

// Applies `f` to each per-cut array of the pool.
template <class F>
void each_cut_array(cutpool* pool, F&& f) {
  f(pool->cut_rhs);
  f(pool->slack_bound);
  f(pool->coef_max);
  f(pool->state);
  f(pool->cut_flags);
  f(pool->cut_class);
  f(pool->sense);
  f(pool->age);
}

}  // namespace

int resize_cut_arrays(cutpool* pool, int capacity) {
  try {
    const std::size_t c = static_cast<std::size_t>(capacity);
    each_cut_array(pool, [c](auto& array) { array.resize(c); });
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

// Gives the per-cut arrays' unused room back; 0 or 2001.
int shrink_cut_arrays(cutpool* pool) {
  try {
    each_cut_array(pool, [](auto& array) { array.shrink_to_fit(); });
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

int zero_col_cnt(cutpool* pool, int ncols) {
  const int n = std::max(ncols, 0);
  try {
    pool->col_cnt.assign(static_cast<std::size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    pool->col_cnt.clear();
    pool->col_cnt_len = 0;
    return PMERR_OUT_OF_MEMORY;
  }
  pool->col_cnt_len = n;
  return 0;
}

int grow_slots(cutpool* pool, int add) {
  if (add <= 0) return 0;
  if (pool->cut_cap > std::numeric_limits<int>::max() - add) return PMERR_OUT_OF_MEMORY;
  const int capacity = pool->cut_cap + add;
  if (!lmat_resize_maxnvec(pool->cut_rows, capacity)) return PMERR_OUT_OF_MEMORY;
  if (int rc = resize_cut_arrays(pool, capacity)) return rc;
  pool->cut_cap = capacity;
  return 0;
}

int grow_nonzeros(cutpool* pool, long long add) {
  if (add == 0) return 0;
  const long long capacity = static_cast<long long>(pool->cut_rows->maxnnz) + add;
  if (capacity >= std::numeric_limits<int>::max()) return PMERR_OUT_OF_MEMORY;
  if (!lmat_resize_nnz(pool->cut_rows, static_cast<int>(capacity))) return PMERR_OUT_OF_MEMORY;
  return 0;
}

int make_storage(cutpool* pool, int slots, long long nonzeros) {
  if (nonzeros >= std::numeric_limits<int>::max()) return PMERR_OUT_OF_MEMORY;
  lmat_destroy(&pool->cut_rows);
  pool->cut_rows = lmat_make(0, slots, static_cast<int>(nonzeros));
  if (!pool->cut_rows) return PMERR_OUT_OF_MEMORY;
  if (int rc = resize_cut_arrays(pool, slots)) return rc;
  pool->cut_cap = slots;
  return 0;
}

int free_nonzeros(const cutpool* pool) {
  if (!pool->cut_rows) return 0;
  return pool->cut_rows->maxnnz - cp_entries_in_use(pool);
}

char sense_of_sign(int sign) { return sign < 0 ? 'G' : (sign == 0 ? 'E' : 'L'); }

void append_cut(cutpool* pool, const int* cols, const double* coefs, int count, double drop_tol,
                bool keep_all, signed char state, char sense, double rhs) {
  lmat* rows = pool->cut_rows;
  const int k = pool->ncuts;
  int p = rows->adjlist[k];
  double largest = 0.0;
  for (int t = 0; t < count; ++t) {
    const double a = coefs[t];
    if (!keep_all && !(std::fabs(a) > drop_tol)) continue;
    rows->subs[p] = cols[t];
    rows->vals[p] = a;
    largest = std::max(largest, std::fabs(a));
    ++p;
  }
  const std::size_t s = static_cast<std::size_t>(k);
  pool->coef_max[s] = largest;
  pool->state[s] = state;
  pool->cut_flags[s] = 0;
  pool->cut_class[s] = 0;
  pool->age[s] = 0;
  pool->sense[s] = sense;
  pool->cut_rhs[s] = rhs;
  pool->slack_bound[s] = 1e30;
  pool->ncuts = k + 1;
  if (rows->nvec < k + 1) rows->nvec = k + 1;
  rows->adjlist[k + 1] = p;
}

bool valid_sense(char s) { return s == 'L' || s == 'G' || s == 'E'; }

}  // namespace cp_detail

using namespace cp_detail;

cutpool* cp_create() { return new (std::nothrow) cutpool(); }

void cp_destroy(cutpool** pool) {
  if (!pool || !*pool) return;
  lmat_destroy(&(*pool)->cut_rows);
  delete *pool;
  *pool = nullptr;
}

void PMdeleteCutsVals(ModelRecord* model) {
  if (model && model->cut_pool) lmat_destroy(&model->cut_pool->cut_rows);
}

int PMincCutpoolSpace(ModelRecord* model, int l, int h) {
  if (!model) return PMERR_NULL_POINTER;
  if (!model->cut_pool && !(model->cut_pool = cp_create())) return PMERR_OUT_OF_MEMORY;
  cutpool* pool = model->cut_pool;
  if (pool->cut_cap == 0) {
    if (l <= 0) return 0;
    if (int rc = zero_col_cnt(pool, model->n_vars)) return rc;
    return make_storage(pool, l, static_cast<long long>(std::max(h, 0)) + 1);
  }
  if (!pool->cut_rows) return PMERR_INTERNAL_ERROR;  // coefficients were released
  if (l > 0)
    if (int rc = grow_slots(pool, l)) return rc;
  if (h != 0) return grow_nonzeros(pool, h);
  return 0;
}

int PMfixCutpoolSpace(ModelRecord* model) {
  if (!model || !model->cut_pool) return 0;
  cutpool* pool = model->cut_pool;
  if (pool->cut_rows) lmat_resize_nnz(pool->cut_rows, cp_entries_in_use(pool) + 1000);
  if (pool->cut_cap > pool->ncuts + 100) {
    const int capacity = pool->ncuts + 100;
    if (int rc = cp_detail::resize_cut_arrays(pool, capacity)) return rc;
    pool->cut_cap = capacity;
    if (int rc = cp_detail::shrink_cut_arrays(pool)) return rc;
  }
  return 0;
}

void PMcheckFreeSpaceCutpool(ModelRecord* model, int b) {
  if (!model || !model->cut_pool || !model->cut_pool->cut_rows) return;
  cutpool* pool = model->cut_pool;
  const int free = free_nonzeros(pool);
  if (static_cast<long long>(b) + 1 >= free)
    grow_nonzeros(pool, 10LL * (static_cast<long long>(b) - free + 100));
}

int PMaddCuts(ModelRecord* model, int n, const signed char* states, const char* senses,
              const int* starts, const double* coefs, const int* cols, const double* rhs,
              double drop_tol, int keep_all, int capacity_hint) {
  if (!model) return PMERR_NULL_POINTER;
  if (n <= 0) return 0;
  if (!senses || !starts || !rhs) return PMERR_NULL_POINTER;
  // Everything is checked before the pool changes.
  const long long nnz = starts[n];
  if (starts[0] != 0 || nnz < 0 || nnz >= std::numeric_limits<int>::max())
    return PMERR_PARAMETER_OUT_OF_RANGE;
  if (nnz > 0 && (!coefs || !cols)) return PMERR_NULL_POINTER;
  for (int i = 0; i < n; ++i) {
    if (starts[i + 1] < starts[i]) return PMERR_PARAMETER_OUT_OF_RANGE;
    if (!valid_sense(senses[i])) return PMERR_PARAMETER_OUT_OF_RANGE;
    for (int t = starts[i]; t < starts[i + 1]; ++t) {
      if (!keep_all && !(std::fabs(coefs[t]) > drop_tol)) continue;
      if (cols[t] < 0 || cols[t] >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
    }
  }
  if (!model->cut_pool && !(model->cut_pool = cp_create())) return PMERR_OUT_OF_MEMORY;
  cutpool* pool = model->cut_pool;
  if (pool->cut_cap > 0 && !pool->cut_rows) return PMERR_INTERNAL_ERROR;

  // Growth: generous in nonzeros, geometric in cut slots.
  const long long maxnnz = pool->cut_rows ? pool->cut_rows->maxnnz : 0;
  const long long free = free_nonzeros(pool);
  const long long freeslots = pool->cut_cap - pool->ncuts;
  long long h = 0;
  if (pool->cut_cap == 0) {
    h = 10 * nnz + 5000;
  } else if (free < nnz) {
    h = static_cast<long long>(static_cast<double>(maxnnz / 10 + 2 * (nnz - free)) +
                               std::max(static_cast<double>(free) / 10.0, 5000.0) +
                               static_cast<double>(2 * freeslots));
  }
  long long l = 0;
  if (freeslots < n) {
    const long long cap = pool->cut_cap;
    const long long c = capacity_hint;
    if (c < 0)
      l = n + cap / 2 + 100;
    else if (c - cap < 2 * cap - n - 99)
      l = n + 100 + std::max(c - cap, 1000LL);
    else
      l = n + 100 + std::max(2 * cap - n - 100, 1000LL);
  }
  if (l >= std::numeric_limits<int>::max() || h >= std::numeric_limits<int>::max())
    return PMERR_OUT_OF_MEMORY;
  if (l != 0 || h != 0)
    if (int rc = PMincCutpoolSpace(model, static_cast<int>(l), static_cast<int>(h))) return rc;

  cuts_inserted(model) = 0;
  if (pool->col_cnt_len != model->n_vars || static_cast<int>(pool->col_cnt.size()) != model->n_vars) {
    if (int rc = zero_col_cnt(pool, model->n_vars)) return rc;
  } else {
    std::fill(pool->col_cnt.begin(), pool->col_cnt.end(), 0);
  }

  const int old_ncuts = pool->ncuts;
  lmat_set_nvec(pool->cut_rows, old_ncuts + n);
  for (int i = 0; i < n; ++i) {
    const signed char state = states && states[i] >= 0 ? states[i] : 1;
    append_cut(pool, cols ? cols + starts[i] : nullptr, coefs ? coefs + starts[i] : nullptr,
               starts[i + 1] - starts[i], drop_tol, keep_all != 0, state, senses[i], rhs[i]);
  }

  SolutionRecord* s = model->sol;
  if (s) {
    const int rows = model->n_cons;
    if (s->row_capacity < rows + pool->ncuts) {
      const int primal_kept = s->primal_status;
      if (int rc = PMreallocateSolution(model)) return rc;
      s = model->sol;
      s->primal_status = primal_kept;
    }
    if (s->row_basis_status && s->row_capacity >= rows + pool->ncuts)
      for (int r = rows + old_ncuts; r < rows + pool->ncuts; ++r) s->row_basis_status[r] = r;
  }
  return 0;
}

int cp_insert_one_cut_cutpool2(ModelRecord* model, int, int m, const int* cols,
                               const double* coefs, int, int sign, double rhs,
                               double drop_tol) {
  const signed char state = 1;
  const char sense = sense_of_sign(sign);
  const int starts[2] = {0, std::max(m, 0)};
  return PMaddCuts(model, 1, &state, &sense, starts, coefs, cols, &rhs, drop_tol, 0, 100);
}

int cp_insert_one_cut_cutpool(cutpool* pool, int m, const int* cols, const double* coefs, int,
                              int sign, double rhs) {
  if (!pool) return PMERR_NULL_POINTER;
  if (m <= 0) return 0;
  if (!cols || !coefs) return PMERR_NULL_POINTER;
  if (pool->cut_cap == 0 || !pool->cut_rows) {
    if (pool->cut_cap > 0) return PMERR_INTERNAL_ERROR;
    if (int rc = make_storage(pool, 100, static_cast<long long>(m) + 1001)) return rc;
  }
  if (pool->ncuts >= pool->cut_cap)
    if (int rc = grow_slots(pool, 100)) return rc;
  if (free_nonzeros(pool) < m)
    if (int rc = grow_nonzeros(pool, static_cast<long long>(m) + 1000)) return rc;
  lmat_set_nvec(pool->cut_rows, pool->ncuts + 1);
  append_cut(pool, cols, coefs, m, 0.0, true, 0, sense_of_sign(sign), rhs);
  return 0;
}

// ---- states, flags, classes ----

namespace {

bool in_range(const cutpool* pool, int k) { return k >= 0 && k < pool->ncuts; }

}  // namespace

int PMsetCutsFlag(ModelRecord* model, int n, const int* cuts, const unsigned char* flags) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !flags) return 0;
  for (int i = 0; i < n; ++i)
    if (in_range(pool, cuts[i])) pool->cut_flags[static_cast<std::size_t>(cuts[i])] |= flags[i];
  return 0;
}

int PMunsetCutsFlag(ModelRecord* model, int n, const int* cuts, const unsigned char* flags) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !flags) return 0;
  for (int i = 0; i < n; ++i)
    if (in_range(pool, cuts[i]))
      pool->cut_flags[static_cast<std::size_t>(cuts[i])] &= static_cast<unsigned char>(~flags[i]);
  return 0;
}

void PMgetCutsFlag(ModelRecord* model, int n, const int* cuts, unsigned char* out) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !out) return;
  for (int i = 0; i < n; ++i)
    if (in_range(pool, cuts[i])) out[i] = pool->cut_flags[static_cast<std::size_t>(cuts[i])];
}

int PMsetCutsClass(ModelRecord* model, int n, const int* cuts, const signed char* classes) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !classes) return 0;
  for (int i = 0; i < n; ++i)
    if (in_range(pool, cuts[i])) pool->cut_class[static_cast<std::size_t>(cuts[i])] = classes[i];
  return 0;
}

void PMgetCutsClass(ModelRecord* model, int n, const int* cuts, signed char* out) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !out) return;
  for (int i = 0; i < n; ++i)
    if (in_range(pool, cuts[i])) out[i] = pool->cut_class[static_cast<std::size_t>(cuts[i])];
}

void cp_mark_cut_as_notouch(ModelRecord* model, int k) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !in_range(pool, k)) return;
  unsigned char& f = pool->cut_flags[static_cast<std::size_t>(k)];
  if (f & kCutFlagNoTouch) return;
  f |= kCutFlagNoTouch;
  ++pool->notouch_count;
}

namespace {

// The LP change list of one state or sense operation. In use only while
// the pool's rows are inserted and the list could be sized.
class ChangeList {
 public:
  ChangeList(ModelRecord* model, cutpool* pool) : model_(model), pool_(pool) {
    if (!cuts_inserted(model)) return;
    const long long want = static_cast<long long>(pool->ncuts) + pool->ncuts / 2;
    if (want >= pool->chg_cap) {
      const long long size = want + 1000;
      try {
        if (size >= std::numeric_limits<int>::max()) throw std::bad_alloc();
        pool->chg_list.resize(static_cast<std::size_t>(size));
        pool->chg_cap = static_cast<int>(size);
      } catch (const std::bad_alloc&) {
        return;
      }
    }
    active_ = true;
  }
  bool active() const { return active_; }
  // Records (row m + k, type), or invalidates the rows without a list.
  void note(int k, char type) {
    if (!active_) {
      cuts_inserted(model_) = 0;
      return;
    }
    pool_->chg_list[static_cast<std::size_t>(count_)] = model_->n_cons + k;
    bytes()[count_] = type;
    ++count_;
  }
  // Applies the collected changes; a failure invalidates the rows.
  void finish(bool free_when_not_inserted = true) {
    if (!cuts_inserted(model_)) {
      if (free_when_not_inserted) PMfreeSolverMemory(model_);
      return;
    }
    if (count_ > 0 &&
        PMmodifyCutsType_prob(model_, pool_->ncuts, count_, pool_->chg_list.data(), bytes()) != 0) {
      cuts_inserted(model_) = 0;
      PMfreeSolverMemory(model_);
    }
  }

 private:
  char* bytes() { return reinterpret_cast<char*>(pool_->chg_list.data() + pool_->ncuts); }
  ModelRecord* model_;
  cutpool* pool_;
  bool active_ = false;
  int count_ = 0;
};

// Applies `change` to each listed cut of the pool (indices out of range are
// passed over) and carries the collected row-type changes into the LP.
template <class Change>
int change_listed_cuts(ModelRecord* model, int n, const int* cuts, Change&& change) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool) return 0;
  ChangeList list(model, pool);
  for (int i = 0; cuts && i < n; ++i) {
    const int k = cuts[i];
    if (in_range(pool, k)) change(pool, k, static_cast<std::size_t>(k), list);
  }
  list.finish();
  return 0;
}

}  // namespace

int PMsetCutsActive(ModelRecord* model, int n, const int* cuts) {
  return change_listed_cuts(
      model, n, cuts, [](cutpool* pool, int k, std::size_t s, ChangeList& list) {
        if (pool->state[s] == 0) {
          pool->state[s] = 1;
          pool->age[s] = 0;
          list.note(k, pool->sense[s]);
        } else if (pool->state[s] > 1) {
          pool->state[s] = 1;
        }
      });
}

int PMunsetCutsActive(ModelRecord* model, int n, const int* cuts) {
  return change_listed_cuts(
      model, n, cuts, [](cutpool* pool, int k, std::size_t s, ChangeList& list) {
        if (pool->state[s] == 1) {
          pool->state[s] = 0;
          pool->age[s] = 0;
          list.note(k, 'N');
        }
      });
}

int PMsetCutsPermActive(ModelRecord* model, int n, const int* cuts) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool) return 0;
  for (int i = 0; cuts && i < n; ++i) {
    const int k = cuts[i];
    if (!in_range(pool, k)) continue;
    const std::size_t s = static_cast<std::size_t>(k);
    if (pool->state[s] == 0) {
      pool->state[s] = 2;
      pool->age[s] = 0;
      cuts_inserted(model) = 0;
    }
    pool->cut_flags[s] |= kCutFlagNoTouch;
  }
  if (!cuts_inserted(model)) PMfreeSolverMemory(model);
  return 0;
}

int PMmodifyCutsType(ModelRecord* model, int n, const int* cuts, const char* types) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !cuts || !types) return 0;
  ChangeList list(model, pool);
  for (int i = 0; i < n; ++i) {
    const int k = cuts[i];
    if (!in_range(pool, k)) continue;
    const std::size_t s = static_cast<std::size_t>(k);
    pool->sense[s] = types[i];
    if (!list.active())
      cuts_inserted(model) = 0;
    else if (pool->state[s] != 0)
      list.note(k, types[i]);
  }
  list.finish(false);
  return 0;
}

void PMresetSlackCounter(ModelRecord* model) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool) return;
  std::fill(pool->age.begin(), pool->age.begin() + pool->ncuts, 0);
}

void PMupdateSlackCounter(ModelRecord* model, const int* row_status) {
  cutpool* pool = model ? model->cut_pool : nullptr;
  if (!pool || !row_status) return;
  const int rows = model->n_cons;
  for (int k = 0; k < pool->ncuts; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    if (pool->state[s] <= 0) continue;
    if (row_status[rows + k] < 0)
      pool->age[s] = 0;
    else
      ++pool->age[s];
  }
}

int PMcheckBasisSlackCounter(ModelRecord* model, const int* row_status, int min_age, int keep,
                             int min_length) {
  if (!model) return 0;
  cutpool* pool = model->cut_pool;
  if (!pool || !row_status) {
    if (!cuts_inserted(model)) PMfreeSolverMemory(model);
    return 0;
  }
  ChangeList list(model, pool);
  if (pool->ncuts <= 0) {
    if (!cuts_inserted(model)) PMfreeSolverMemory(model);
    return 0;
  }
  const int rows = model->n_cons;
  const int* start = pool->cut_rows ? pool->cut_rows->adjlist : nullptr;
  int activated = 0;
  for (int k = 0; k < pool->ncuts; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    if (pool->cut_flags[s] & kCutFlagNoBasisTest) continue;
    const int length = start ? start[k + 1] - start[k] : 0;
    const bool basic = row_status[rows + k] >= 0;
    if (pool->state[s] == 1 && keep == 0 && basic && pool->age[s] >= min_age &&
        length >= min_length) {
      pool->state[s] = 0;
      list.note(k, 'N');
    } else if (pool->state[s] == 0 && !basic) {
      pool->state[s] = 1;
      pool->age[s] = 0;
      ++activated;
      list.note(k, pool->sense[s]);
    }
  }
  list.finish();
  return activated;
}

}  // namespace pm
