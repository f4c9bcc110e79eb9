// Constructors, growth and destructors of the result records.
#include "model/record/results.h"

#include <algorithm>
#include <cstring>

#include "core/alloc.h"
#include "core/block_alloc.h"
#include "mip/cuts/cutpool.h"
#include "mip/reform/mip_dual.h"
#include "model/record/model.h"

namespace pm {
namespace {

// A fresh zero-filled pair block of 2 * capacity doubles.
int new_pair_block(double** block, int capacity) {
  return DoubleCalloc(block, 2 * static_cast<alloc_count>(capacity), PM_HERE);
}

// Copies the first `count` entries of both halves of an old pair block of
// `old_capacity` into a new block of `new_capacity`.
void copy_pair_block(double* to, int new_capacity, const double* from, int old_capacity,
                     int count) {
  if (!from || count <= 0) return;
  std::memcpy(to, from, sizeof(double) * count);
  std::memcpy(to + new_capacity, from + old_capacity, sizeof(double) * count);
}

// Spare rows kept for cuts: max(100, min(max(C, 1000), K - C)) with a pool.
int cut_spare(const ModelRecord* model) {
  if (!model->cut_pool) return 0;
  const int cuts = model_cut_count(model);
  const int capacity = model->cut_pool->cut_cap;
  return std::max(100, std::min(std::max(cuts, 1000), capacity - cuts));
}

void set_sol_statuses(const ModelRecord* model, SolutionRecord* s) {
  s->solve_mark = 12;
  s->model_status = 12;
  s->basis_status = 13;
  s->ipm_status = 13;
  s->primal_status = 13;
  s->time_found = 1e30;
  s->msw_pobj = model->pars.objsense * 1e30;
}

int grow_rows(ModelRecord* model, SolutionRecord* s, int rows) {
  if (rows == s->rows_used) return 0;
  pm_free(&s->row_work);
  if (s->row_capacity < rows) {
    const int capacity = std::max(model->row_capacity, rows + cut_spare(model));
    const int keep = std::min(model->n_cons, s->rows_used);
    if (IntRealloc(&s->row_basis_status, capacity, PM_HERE)) return PMERR_OUT_OF_MEMORY;
    double* block = nullptr;
    if (new_pair_block(&block, capacity)) return PMERR_OUT_OF_MEMORY;
    copy_pair_block(block, capacity, s->slacks, s->row_capacity, keep);
    pm_free(&s->slacks);
    s->slacks = block;
    s->dual = block + capacity;
    if (s->ipm_row_block) {
      double* ipm = nullptr;
      if (new_pair_block(&ipm, capacity)) return PMERR_OUT_OF_MEMORY;
      copy_pair_block(ipm, capacity, s->ipm_row_block, s->row_capacity, keep);
      pm_free(&s->ipm_row_block);
      s->ipm_row_block = ipm;
      s->ipm_row_values = ipm + capacity;
    }
    s->row_capacity = capacity;
  }
  s->rows_used = model->n_cons;
  return 0;
}

int grow_cols(ModelRecord* model, SolutionRecord* s) {
  const int n = model->n_vars;
  if (n != s->cols_used) {
    if (s->col_capacity < n) {
      const int capacity = std::max(model->col_capacity, n);
      const int keep = std::min(n, s->cols_used);
      if (IntRealloc(&s->col_basis_status, capacity, PM_HERE)) return PMERR_OUT_OF_MEMORY;
      double* block = nullptr;
      if (new_pair_block(&block, capacity)) return PMERR_OUT_OF_MEMORY;
      copy_pair_block(block, capacity, s->reduced_costs, s->col_capacity, keep);
      pm_free(&s->reduced_costs);
      s->reduced_costs = block;
      s->primal = block + capacity;
      if (model->n_cones > 0) {
        double* cone = nullptr;
        if (DoubleCalloc(&cone, capacity, PM_HERE)) return PMERR_OUT_OF_MEMORY;
        if (s->cone_values && keep > 0) std::memcpy(cone, s->cone_values, sizeof(double) * keep);
        pm_free(&s->cone_values);
        s->cone_values = cone;
      }
      if (s->ipm_col_block) {
        double* ipm = nullptr;
        if (new_pair_block(&ipm, capacity)) return PMERR_OUT_OF_MEMORY;
        copy_pair_block(ipm, capacity, s->ipm_col_block, s->col_capacity, keep);
        pm_free(&s->ipm_col_block);
        s->ipm_col_block = ipm;
        s->ipm_col_values = ipm + capacity;
      }
      s->col_capacity = capacity;
    }
    s->cols_used = n;
  } else if (model->n_cones > 0 && !s->cone_values) {
    if (DoubleCalloc(&s->cone_values, std::max(s->col_capacity, n), PM_HERE))
      return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

int alloc_sdp(int size, double** primal, double** dual) {
  if (size <= 0) return 0;
  if (DoubleCalloc(primal, size, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  if (DoubleCalloc(dual, size, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  return 0;
}

}  // namespace

int model_cut_count(const ModelRecord* model) {
  return model && model->cut_pool ? model->cut_pool->ncuts : 0;
}

int result_row_count(const ModelRecord* model) {
  return model->n_cons + (model->cut_pool ? model_cut_count(model) : 0);
}

int PMallocateSolution(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->sol) {
    if (int rc = PMreallocateSolution(model)) {
      PMdeleteSolution(&model->sol);
      return rc;
    }
    set_sol_statuses(model, model->sol);
    return 0;
  }
  SolutionRecord* s = nullptr;
  if (block_calloc(&s)) return PMERR_OUT_OF_MEMORY;
  model->sol = s;
  s->sim_threads = s->bar_threads = s->nlp_threads = 1;
  const int rows = result_row_count(model);
  const int n = model->n_vars;
  bool failed = false;
  if (rows > 0) {
    failed = IntCalloc(&s->row_basis_status, rows, PM_HERE) || new_pair_block(&s->slacks, rows) ||
             new_pair_block(&s->ipm_row_block, rows);
    if (!failed) {
      s->dual = s->slacks + rows;
      s->ipm_row_values = s->ipm_row_block + rows;
      s->row_capacity = s->rows_used = rows;
    }
  }
  if (!failed && n > 0) {
    failed = IntCalloc(&s->col_basis_status, n, PM_HERE) ||
             new_pair_block(&s->reduced_costs, n) || new_pair_block(&s->ipm_col_block, n) ||
             (model->n_cones > 0 && DoubleCalloc(&s->cone_values, n, PM_HERE));
    if (!failed) {
      s->primal = s->reduced_costs + n;
      s->ipm_col_values = s->ipm_col_block + n;
      s->col_capacity = s->cols_used = n;
    }
  }
  if (!failed) {
    s->sdp_size = model->sdp_size;
    failed = alloc_sdp(model->sdp_size, &s->sdp_primal, &s->sdp_dual) != 0;
  }
  if (failed) {
    PMdeleteSolution(&model->sol);
    return PMERR_OUT_OF_MEMORY;
  }
  set_sol_statuses(model, s);
  return 0;
}

int PMreallocateSolution(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (!model->sol) return PMallocateSolution(model);
  SolutionRecord* s = model->sol;
  s->time_found = 1e30;
  if (grow_rows(model, s, result_row_count(model)) || grow_cols(model, s)) {
    PMdeleteSolution(&model->sol);
    return PMERR_OUT_OF_MEMORY;
  }
  s->primal_status = 12;
  return 0;
}

int PMallocateIPMSolution(ModelRecord* model) {
  if (!model || !model->sol || model->sol->ipm_col_block) return 0;
  SolutionRecord* s = model->sol;
  const int rows = result_row_count(model);
  double* row_block = nullptr;
  double* col_block = nullptr;
  if ((rows > 0 && new_pair_block(&row_block, rows)) ||
      (model->n_vars > 0 && new_pair_block(&col_block, model->n_vars))) {
    pm_free(&row_block);
    return PMERR_OUT_OF_MEMORY;
  }
  if (row_block) {
    pm_free(&s->ipm_row_block);
    s->ipm_row_block = row_block;
    s->ipm_row_values = row_block + rows;
  }
  if (col_block) {
    s->ipm_col_block = col_block;
    s->ipm_col_values = col_block + model->n_vars;
  }
  s->ipm_status = 13;
  return 0;
}

int PMdeleteSolution(SolutionRecord** sol) {
  if (!sol || !*sol) return 0;
  SolutionRecord* s = *sol;
  pm_free(&s->col_basis_status);
  pm_free(&s->row_basis_status);
  pm_free(&s->slacks);
  pm_free(&s->reduced_costs);
  pm_free(&s->cone_values);
  pm_free(&s->ipm_row_block);
  pm_free(&s->ipm_col_block);
  pm_free(&s->row_work);
  pm_free(&s->extra);
  pm_free(&s->sdp_primal);
  pm_free(&s->sdp_dual);
  block_free(sol);
  return 0;
}

namespace {
void set_mip_marks(const ModelRecord* model, MIPSolutionRecord* r) {
  r->MIPstatus = 12;
  r->best_bound = -model->pars.objsense * 1e30;
  r->mark_a = 1e30;
  r->mark_b = 1.0;
  r->solution_count = 0;
  r->bound_mark = 1e30;
}
}  // namespace

int PMmipallocateSolution(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->mipsol) {
    if (int rc = PMmipreallocateSolution(model)) {
      PMmipdeleteSolution(&model->mipsol);
      return rc;
    }
  } else {
    MIPSolutionRecord* r = nullptr;
    if (block_calloc(&r)) return PMERR_OUT_OF_MEMORY;
    model->mipsol = r;
    r->last_branch_status = -1;
    r->run_flag = 1;
    r->time_to_stop = -1.0;
    r->sdp_size = model->sdp_size;
    if (DoubleCalloc(&r->primal, model->n_vars, PM_HERE) ||
        alloc_sdp(model->sdp_size, &r->sdp_primal, &r->sdp_dual)) {
      PMmipdeleteSolution(&model->mipsol);
      return PMERR_OUT_OF_MEMORY;
    }
  }
  set_mip_marks(model, model->mipsol);
  return 0;
}

int PMmipreallocateSolution(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (!model->mipsol) return PMmipallocateSolution(model);
  MIPSolutionRecord* r = model->mipsol;
  mip_dual_cache_drop(r);
  if (r->aux_last) {
    pm_free(&r->aux_int);
    pm_free(&r->aux_order);
    pm_free(&r->aux_double);
    pm_free(&r->aux_last);
  }
  if (model->n_vars > 0 && DoubleRealloc(&r->primal, model->n_vars, PM_HERE)) {
    PMmipdeleteSolution(&model->mipsol);
    return PMERR_OUT_OF_MEMORY;
  }
  r->MIPstatus = 12;
  r->bound_mark = 1e30;
  return 0;
}

int PMmipdeleteSolution(MIPSolutionRecord** sol) {
  if (!sol || !*sol) return 0;
  MIPSolutionRecord* r = *sol;
  mip_dual_cache_drop(r);
  pm_free(&r->primal);
  pm_free(&r->aux_int);
  pm_free(&r->aux_order);
  pm_free(&r->aux_double);
  pm_free(&r->aux_last);
  pm_free(&r->extra);
  pm_free(&r->sdp_primal);
  pm_free(&r->sdp_dual);
  block_free(sol);
  return 0;
}

int PMgopallocateSolution(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->gopsol) {
    if (int rc = PMgopreallocateSolution(model)) {
      PMgopdeleteSolution(&model->gopsol);
      return rc;
    }
  } else {
    if (model->n_vars <= 0) return PMERR_OUT_OF_MEMORY;
    GOPSolutionRecord* r = nullptr;
    if (block_calloc(&r)) return PMERR_OUT_OF_MEMORY;
    model->gopsol = r;
    r->sdp_size = model->sdp_size;
    if (DoubleCalloc(&r->primal, model->n_vars, PM_HERE) ||
        alloc_sdp(model->sdp_size, &r->sdp_primal, &r->sdp_dual)) {
      PMgopdeleteSolution(&model->gopsol);
      return PMERR_OUT_OF_MEMORY;
    }
  }
  GOPSolutionRecord* r = model->gopsol;
  r->int_mark = 0;
  r->GOPstatus = 12;
  r->thread_load_count = 1;
  r->marks[0] = r->marks[1] = r->marks[2] = -1.0;
  return 0;
}

int PMgopreallocateSolution(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (!model->gopsol) return PMgopallocateSolution(model);
  if (DoubleRealloc(&model->gopsol->primal, model->n_vars, PM_HERE)) {
    PMgopdeleteSolution(&model->gopsol);
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

int PMgopdeleteSolution(GOPSolutionRecord** sol) {
  if (!sol || !*sol) return 0;
  pm_free(&(*sol)->primal);
  pm_free(&(*sol)->thread_load);
  pm_free(&(*sol)->sdp_primal);
  pm_free(&(*sol)->sdp_dual);
  block_free(sol);
  return 0;
}

int PMallocateBlockInfo(BlockInfoRecord** block, int rows, int cols) {
  if (!block) return PMERR_NULL_POINTER;
  PMdeleteBlockInfo(block);
  BlockInfoRecord* b = nullptr;
  if (block_calloc(&b)) return PMERR_OUT_OF_MEMORY;
  *block = b;
  b->structure_type = 1;
  std::strcpy(b->title, "NO_TITLE");
  const alloc_count m = rows > 0 ? rows : 0;
  const alloc_count n = cols > 0 ? cols : 0;
  if ((n && IntCalloc(&b->col_blocks, n, PM_HERE)) || (m && IntCalloc(&b->row_blocks, m, PM_HERE)) ||
      (m + n && IntCalloc(&b->combined_index, m + n, PM_HERE)) ||
      (m && IntCalloc(&b->row_blocks_copy, m, PM_HERE)) ||
      (n && IntCalloc(&b->col_blocks_copy, n, PM_HERE))) {
    PMdeleteBlockInfo(block);
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

int PMdeleteBlockInfo(BlockInfoRecord** block) {
  if (!block || !*block) return 0;
  BlockInfoRecord* b = *block;
  pm_free(&b->col_blocks);
  pm_free(&b->row_blocks);
  pm_free(&b->order_a);
  pm_free(&b->order_b);
  pm_free(&b->row_blocks_copy);
  pm_free(&b->col_blocks_copy);
  pm_free(&b->rows_per_block);
  pm_free(&b->cols_per_block);
  for (int*& a : b->per_block) pm_free(&a);
  for (int**& list : b->per_block_lists) {
    if (!list) continue;
    for (int k = 0; k < b->block_count; ++k) pm_free(&list[k]);
    pm_free(&list);
  }
  pm_free(&b->combined_index);
  block_free(block);
  return 0;
}

int PMallocateIISInfo(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  PMdeleteIISInfo(&model->iis_info);
  IISInfoRecord* r = nullptr;
  if (block_calloc(&r)) return PMERR_OUT_OF_MEMORY;
  model->iis_info = r;
  const int m = model->n_cons > 0 ? model->n_cons : 0;
  const int n = model->n_vars > 0 ? model->n_vars : 0;
  if ((m && IntCalloc(&r->rows, m, PM_HERE)) || (n && IntCalloc(&r->cols, n, PM_HERE)) ||
      (n && IntCalloc(&r->cols2, n, PM_HERE)) || (n && IntCalloc(&r->cols3, n, PM_HERE)) ||
      (model->set_count > 0 && IntCalloc(&r->sets, model->set_count, PM_HERE))) {
    PMdeleteIISInfo(&model->iis_info);
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

int PMdeleteIISInfo(IISInfoRecord** iis) {
  if (!iis || !*iis) return 0;
  pm_free(&(*iis)->rows);
  pm_free(&(*iis)->cols);
  pm_free(&(*iis)->cols2);
  pm_free(&(*iis)->cols3);
  pm_free(&(*iis)->sets);
  pm_free(&(*iis)->values);
  pm_free(&(*iis)->thread_loads);
  block_free(iis);
  return 0;
}

int PMallocateIUSInfo(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  PMdeleteIUSInfo(&model->ius_info);
  IUSInfoRecord* r = nullptr;
  if (block_calloc(&r)) return PMERR_OUT_OF_MEMORY;
  model->ius_info = r;
  r->level = 2;
  if (model->n_vars > 0 && IntCalloc(&r->cols, model->n_vars, PM_HERE)) {
    PMdeleteIUSInfo(&model->ius_info);
    return PMERR_OUT_OF_MEMORY;
  }
  return 0;
}

int PMdeleteIUSInfo(IUSInfoRecord** ius) {
  if (!ius || !*ius) return 0;
  pm_free(&(*ius)->cols);
  pm_free(&(*ius)->values);
  block_free(ius);
  return 0;
}

}  // namespace pm
