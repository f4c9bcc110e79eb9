// Pool cuts as rows of the model's LP: building the cuts into the model's
// column storage after each column's own entries, putting them in and out
// of use, row-type changes of inserted cut rows, and the pool's release.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/api_guard.h"
#include "core/time/lintime.h"
#include "mip/cuts/cutpool.h"
#include "mip/cuts/cutpool_internal.h"
#include "model/modify/modify_common.h"
#include "model/info/profiler_entry.h"
#include "model/record/results.h"
#include "model/record/xsolver_table.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr int kProfUseCuts = 125;
constexpr int kProfInsertCuts = 126;

// Times a block under one profiler row when the model has a profiler.
class ProfilerScope {
 public:
  ProfilerScope(ModelRecord* model, int row)
      : entry_(model->profiler_table ? &model->profiler_table[row] : nullptr) {
    if (!entry_) return;
    entry_->start = lt_tic_cputime();
    ++entry_->calls;
  }
  ~ProfilerScope() {
    if (entry_) entry_->seconds += lt_tic_cputime() - entry_->start;
  }
  ProfilerScope(const ProfilerScope&) = delete;
  ProfilerScope& operator=(const ProfilerScope&) = delete;

 private:
  ProfilerEntry* entry_;
};

bool variant_b(const ModelRecord* model) {
  return model->splex_pam && (model->splex_pam->lp_oprfree & 0x10000) != 0;
}

// The marking of a model whose row types changed.
void mark_type_change(ModelRecord* model) {
  model->status = 14;
  if (SolutionRecord* s = model->sol) {
    s->model_status = 14;
    if (s->basis_status != 13) s->basis_status = 14;
    if (s->primal_status != 13) s->primal_status = 14;
  }
}


using SlotRowTypes = int (*)(void*, void*, int, const int*, const char*);
using SlotRowValues = int (*)(void*, void*, int, const int*, const double*);

int insert_cuts(ModelRecord* model, bool only_active) {
  cutpool* pool = model->cut_pool;
  if (cuts_inserted(model) || !pool || pool->ncuts <= 0) return 0;
  if (!pool->cut_rows) return PMERR_INTERNAL_ERROR;  // coefficients were released
  const int m = model->n_cons, n = model->n_vars, ncuts = pool->ncuts;
  if (static_cast<long long>(m) + ncuts >= std::numeric_limits<int>::max())
    return PMERR_OUT_OF_MEMORY;
  const lmat* rows = pool->cut_rows;
  PMfreeSolverMemory(model);
  if (int rc = cp_detail::zero_col_cnt(pool, n)) return rc;
  for (int k = 0; k < ncuts; ++k) {
    if (only_active && pool->state[static_cast<std::size_t>(k)] == 0) continue;
    for (int p = rows->adjlist[k]; p < rows->adjlist[k + 1]; ++p) {
      const int j = rows->subs[p];
      if (rows->vals[p] != 0.0 && j >= 0 && j < n) ++pool->col_cnt[static_cast<std::size_t>(j)];
    }
  }
  if (n > 0)
    if (int rc = add_column_room(model, pool->col_cnt.data())) return rc;
  if (model->row_capacity < m + ncuts || !model->rhs)
    if (int rc = grow_row_section(model, m + ncuts)) return rc;
  PMfreeSolverMemory(model);
  PMfreeRowMemory(model);
  model->row_copy_flag = 0;
  if (model->sol && model->sol->row_capacity < m + ncuts)
    if (int rc = PMreallocateSolution(model)) return rc;

  cuts_inserted(model) = 1;
  std::fill(pool->col_cnt.begin(), pool->col_cnt.end(), 0);
  for (int k = 0; k < ncuts; ++k) {
    const std::size_t s = static_cast<std::size_t>(k);
    const int r = m + k;
    const bool active = pool->state[s] != 0;
    if (model->nlp_row_counts) model->nlp_row_counts[r] = 0;
    if (only_active) {
      model->row_senses[r] = 'E';
      model->rhs[r] = 0.0;
      if (!active) continue;
      model->rhs[r] = pool->cut_rhs[s];
      model->row_senses[r] = pool->sense[s];
    } else {
      model->rhs[r] = pool->cut_rhs[s];
      if (model->ranges) model->ranges[r] = 0.0;
      model->row_senses[r] = active ? pool->sense[s] : 'N';
    }
    for (int p = rows->adjlist[k]; p < rows->adjlist[k + 1]; ++p) {
      const int j = rows->subs[p];
      const double a = rows->vals[p];
      if (a == 0.0 || j < 0 || j >= n) continue;
      int& c = pool->col_cnt[static_cast<std::size_t>(j)];
      const int at = model->column_starts[j] + model->column_lengths[j] + c;
      model->row_indices[at] = r;
      model->values[at] = a;
      ++c;
    }
  }
  return 0;
}

}  // namespace

int PMinsertCutsA(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  return insert_cuts(model, false);
}

int PMinsertCutsB(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  return insert_cuts(model, true);
}

int PMinsertCuts(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  return variant_b(model) ? PMinsertCutsB(model) : PMinsertCutsA(model);
}

int PMuseCuts(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  ProfilerScope timing(model, kProfUseCuts);
  cutpool* pool = model->cut_pool;
  if (!pool || pool->ncuts <= 0 || cuts_in_use(model)) return 0;
  if (!cuts_inserted(model)) {
    ProfilerScope insert_timing(model, kProfInsertCuts);
    if (int rc = PMinsertCuts(model)) return rc;
  }
  const int n = std::min(model->n_vars, pool->col_cnt_len);
  long long added = 0;
  for (int j = 0; j < n; ++j) {
    model->column_lengths[j] += pool->col_cnt[static_cast<std::size_t>(j)];
    added += pool->col_cnt[static_cast<std::size_t>(j)];
  }
  model->nonzero_count += static_cast<int>(added);
  model->n_cons += pool->ncuts;
  model->row_copy_flag = 0;
  cuts_in_use(model) = 1;
  return 0;
}

void PMunuseCuts(ModelRecord* model) {
  if (!model || !model->cut_pool || !cuts_in_use(model)) return;
  cutpool* pool = model->cut_pool;
  const int n = std::min(model->n_vars, pool->col_cnt_len);
  long long removed = 0;
  for (int j = 0; j < n; ++j) {
    model->column_lengths[j] -= pool->col_cnt[static_cast<std::size_t>(j)];
    removed += pool->col_cnt[static_cast<std::size_t>(j)];
  }
  model->nonzero_count -= static_cast<int>(removed);
  model->n_cons -= pool->ncuts;
  model->row_copy_flag = 0;
  cuts_in_use(model) = 0;
}

int PMmodifyCutsType_prob(ModelRecord* model, int pool_cuts, int count, const int* rows,
                          const char* types) {
  if (!model) return PMERR_NULL_POINTER;
  if (count <= 0) return 0;
  if (!rows || !types) return PMERR_NULL_POINTER;
  if (variant_b(model)) {
    cuts_inserted(model) = 0;
    return 0;
  }
  // The rows lie behind the model's rows while they are not in use.
  const int limit = model->n_cons + (cuts_in_use(model) ? 0 : pool_cuts);
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    const int r = rows[i];
    if (r < 0 || r >= limit) return PMERR_INDEX_OUT_OF_RANGE;
    const char t = types[i];
    if (t != 'L' && t != 'G' && t != 'E' && t != 'N') return PMERR_PARAMETER_OUT_OF_RANGE;
    if (model->row_senses[r] != t) changed = true;
    model->row_senses[r] = t;
  }
  // A simplex work record built for the old row types is dropped; the next
  // solve builds one from the model and its stored basis.
  if (changed && model->glp) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
  int result = 0;
  if (model->xsolver_task) {
    const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::modifyConstraintType);
    if (slot) {
      model->n_cons += pool_cuts;
      result = slot_of<SlotRowTypes>(slot)(model, model->xsolver_task, count, rows, types);
      model->n_cons -= pool_cuts;
    } else {
      drop_outside_task(model);
    }
  }
  mark_type_change(model);
  return result;
}

// Carries new right-hand sides of the cuts into inserted rows.
int cp_carry_rhs(ModelRecord* model, int n, const int* cuts, const double* rhs) {
  cutpool* pool = model->cut_pool;
  if (!pool || !cuts_inserted(model) || n <= 0) return 0;
  if (variant_b(model)) {
    cuts_inserted(model) = 0;
    return 0;
  }
  const int m = model->n_cons - (cuts_in_use(model) ? pool->ncuts : 0);
  std::vector<int> positions;
  std::vector<double> values;
  for (int i = 0; i < n; ++i) {
    const int k = cuts[i];
    if (k < 0 || k >= pool->ncuts) continue;
    model->rhs[m + k] = rhs[i];
    positions.push_back(m + k);
    values.push_back(rhs[i]);
  }
  // The work record holds scaled and possibly negated right-hand sides; it
  // is rebuilt from the model at the next solve.
  if (model->glp) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
  int result = 0;
  if (model->xsolver_task && !positions.empty()) {
    const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::modifyRHS);
    if (slot) {
      model->n_cons += pool->ncuts;
      result = slot_of<SlotRowValues>(slot)(model, model->xsolver_task,
                                            static_cast<int>(positions.size()), positions.data(),
                                            values.data());
      model->n_cons -= pool->ncuts;
    } else {
      drop_outside_task(model);
    }
  }
  post_loaded_mark(model);
  return result;
}

int PMgetCutColPrt(ModelRecord* model, int j, int* count, int** rows, double** coefs) {
  if (!model) return PMERR_NULL_POINTER;
  if (count) *count = 0;
  if (rows) *rows = nullptr;
  if (coefs) *coefs = nullptr;
  cutpool* pool = model->cut_pool;
  if (!pool || pool->ncuts <= 0) return 0;
  if (j < 0 || j >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
  if (!cuts_inserted(model))
    if (int rc = PMinsertCuts(model)) return rc;
  if (j >= pool->col_cnt_len) return 0;
  const int at = model->column_starts[j] + model->column_lengths[j];
  if (count) *count = pool->col_cnt[static_cast<std::size_t>(j)];
  if (rows) *rows = model->row_indices + at;
  if (coefs) *coefs = model->values + at;
  return 0;
}

void cp_get_active_on_j(ModelRecord* model, int j, int* count, int* cuts) {
  if (!count) return;
  *count = 0;
  if (!model || !cuts) return;
  cutpool* pool = model->cut_pool;
  const SolutionRecord* s = model->sol;
  if (!pool || !s || s->basis_status == 13 || j < 0 || j >= model->n_vars) return;
  const bool was_in_use = cuts_in_use(model) != 0;
  if (!was_in_use && PMuseCuts(model) != 0) return;
  const int m = model->n_cons - pool->ncuts;
  const int begin = model->column_starts[j];
  for (int p = begin + model->column_lengths[j] - 1; p >= begin; --p) {
    const int r = model->row_indices[p];
    const int k = r - m;
    if (k < 0 || k >= pool->ncuts) continue;
    const std::size_t c = static_cast<std::size_t>(k);
    if (pool->state[c] != 1) continue;
    if (!s->row_basis_status || r >= s->row_capacity || s->row_basis_status[r] < 0) continue;
    if (!(std::fabs(s->slacks[r]) > 0.001)) continue;
    if (pool->cut_flags[c] & (kCutFlagNoBasisTest | kCutFlagNoTouch)) continue;
    if (pool->sense[c] == 'E') continue;
    cuts[(*count)++] = k;
  }
  if (!was_in_use) PMunuseCuts(model);
}

int free_cutpool(ModelRecord* model) {
  cp_destroy(&model->cut_pool);
  PMcompressModel(model);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMfreeCutpool(pPMmodel pModel) {
  if (!pModel) return 0;
  return pm::api_guard([&] { return pm::free_cutpool(pModel); });
}
