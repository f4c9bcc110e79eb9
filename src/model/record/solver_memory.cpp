// Release of the work records and derived indexes a model keeps between
// solves, the Hessian copy and the compaction of quadratic terms.
#include <algorithm>
#include <cstring>

#include "core/alloc.h"
#include "core/env.h"
#include "core/containers/lmat.h"
#include "model/record/model.h"
#include "model/prep/post_stack.h"
#include "model/record/results.h"
#include "model/record/xsolver_table.h"

namespace pm {
namespace {

void free_name_index(ModelNameIndex* index) {
  if (index->built) {
    pm_free(&index->names);
    pm_free(&index->name_buffer);
    HashTable_Delete(&index->table);
  }
  pm_free(&index->names);
  pm_free(&index->name_buffer);
  std::memset(index, 0, sizeof *index);
}

void release_xsolver_task(ModelRecord* model) {
  ExternalSolverRecord* record = env_external_solver(model->env);
  if (record && model->xsolver_task) {
    record->deleteModel(&model->xsolver_task);
    model->xsolver_task = nullptr;
  }
}

void release_glp(ModelRecord* model) {
  if (model->glp) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
}

void release_barrier_task(ModelRecord* model) {
  // The barrier library's task deletion is bound by its driver; without it
  // the handle is only cleared.
  model->barrier_task = nullptr;
}

}  // namespace

void PMfreePresolvMemory(ModelRecord* model) {
  if (!model) return;
  if (model->presolved_model) delete_model(&model->presolved_model);
  model->presolved_model = nullptr;
  free_post_stack(&model->postsolve_stack);
}

void release_quad_matrices(ModelRecord* model) {
  if (!model) return;
  lmat_destroy(&model->quad_matrices[0]);
  if (model->quad_matrices[1]) {
    lmat_destroy(&model->quad_matrices[1]);
    lmat_destroy(&model->quad_matrices[2]);
  }
}

void PMfreevarHashMemory(ModelRecord* model) {
  if (model) free_name_index(&model->col_name_index);
}

void PMfreeconHashMemory(ModelRecord* model) {
  if (model) free_name_index(&model->row_name_index);
}

void PMfreeconeHashMemory(ModelRecord* model) {
  if (model) free_name_index(&model->cone_name_index);
}


void PMfreeRowMemory(ModelRecord* model) {
  if (!model) return;
  PMfreeconHashMemory(model);
  if (model->column_positions) {
    pm_free(&model->column_positions);
    model->row_nonzero_counts = nullptr;
    model->column_positions_nvars = model->column_positions_ncons = 0;
  }
}


void PMfreeLPSolverMemory(ModelRecord* model) {
  if (!model) return;
  release_glp(model);
  release_xsolver_task(model);
  release_barrier_task(model);
  PMfreePresolvMemory(model);
}




void PMdeleteHessian(ModelRecord* model) {
  if (!model) return;
  model->hess_nonzeros = 0;
  pm_free(&model->hess_row_counts);
  pm_free(&model->hess_row_starts);
  pm_free(&model->hess_first);
  pm_free(&model->hess_second);
  pm_free(&model->hess_values);
}

void PMdeleteJacobian(ModelRecord* model) {
  if (!model) return;
  model->jac_count = model->jac_nonzeros = 0;
  for (int*& a : model->jac_arrays_int) pm_free(&a);
  for (double*& a : model->jac_arrays_double) pm_free(&a);
}

int PMcopyHessian(const ModelRecord* source, ModelRecord* target) {
  if (!source || !target) return PMERR_NULL_POINTER;
  if (target->hess_nonzeros > 0 || target->hess_values) PMdeleteHessian(target);
  const int count = source->hess_nonzeros;
  if (count <= 0) return 0;
  const alloc_count m = source->n_cons > 0 ? source->n_cons : 0;
  if (IntCalloc(&target->hess_row_counts, m + 1, PM_HERE) ||
      IntCalloc(&target->hess_row_starts, m + 2, PM_HERE) ||
      IntCalloc(&target->hess_first, count, PM_HERE) ||
      IntCalloc(&target->hess_second, count, PM_HERE) ||
      DoubleCalloc(&target->hess_values, count, PM_HERE)) {
    PMdeleteHessian(target);
    return PMERR_OUT_OF_MEMORY;
  }
  target->hess_nonzeros = count;
  if (source->hess_row_counts)
    std::memcpy(target->hess_row_counts, source->hess_row_counts, sizeof(int) * (m + 1));
  if (source->hess_row_starts)
    std::memcpy(target->hess_row_starts, source->hess_row_starts, sizeof(int) * (m + 2));
  if (source->hess_first) std::memcpy(target->hess_first, source->hess_first, sizeof(int) * count);
  if (source->hess_second)
    std::memcpy(target->hess_second, source->hess_second, sizeof(int) * count);
  if (source->hess_values)
    std::memcpy(target->hess_values, source->hess_values, sizeof(double) * count);
  return 0;
}

void freeQCmem(ModelRecord* model) {
  if (!model) return;
  pm_free(&model->qc_term_counts);  // owns the four-part row table
  model->qc_row_indices = model->qc_starts = model->qc_fourth = nullptr;
  pm_free(&model->qc_term_rows);
  pm_free(&model->qc_term_first);
  pm_free(&model->qc_term_second);
  pm_free(&model->qc_term_coefs);
  pm_free(&model->qc_scratch);
  pm_free(&model->qc_shift_index);
  pm_free(&model->qc_shift_values);
  release_quad_matrices(model);
}

void compressQC(ModelRecord* model) {
  if (!model) return;
  model->qc_compact_flag = 0;
  model->qc_fourth_mark = 0;
  if (model->qc_row_count <= 0 || !model->qc_term_counts) {
    model->qc_row_count = 0;
    model->qc_term_count = 0;
    return;
  }
  int slot = 0;
  int write = 0;
  for (int q = 0; q < model->qc_row_count; ++q) {
    const int count = model->qc_term_counts[q];
    if (count <= 0) continue;
    const int start = model->qc_starts[q];
    const int row = model->qc_row_indices[q];
    if (start != write) {
      // Moving left: a forward copy never overwrites terms not yet moved.
      std::memmove(model->qc_term_rows + write, model->qc_term_rows + start, sizeof(int) * count);
      std::memmove(model->qc_term_first + write, model->qc_term_first + start,
                   sizeof(int) * count);
      std::memmove(model->qc_term_second + write, model->qc_term_second + start,
                   sizeof(int) * count);
      std::memmove(model->qc_term_coefs + write, model->qc_term_coefs + start,
                   sizeof(double) * count);
    }
    model->qc_row_indices[slot] = row;
    model->qc_starts[slot] = write;
    model->qc_term_counts[slot] = count;
    write += count;
    ++slot;
  }
  model->qc_row_count = slot;
  model->qc_term_count = write;
}

}  // namespace pm

extern "C" PM_API int PMfreeSolverMemory(pPMmodel model) {
  if (!model) return 0;
  pm::release_glp(model);
  pm::release_xsolver_task(model);
  pm::PMfreeRowMemory(model);
  pm::release_quad_matrices(model);
  pm::release_barrier_task(model);
  pm::PMfreePresolvMemory(model);
  return 0;
}

extern "C" PM_API int PMfreeNLPSolverMemory(pPMmodel model) {
  pm::release_quad_matrices(model);
  return 0;
}

extern "C" PM_API int PMfreeHashMemory(pPMmodel model) {
  if (!model) return 0;
  pm::PMfreevarHashMemory(model);
  pm::PMfreeconHashMemory(model);
  pm::PMfreeconeHashMemory(model);
  return 0;  // the stochastic name indexes arrive with the stochastic data
}

extern "C" PM_API int PMfreeSolutionMemory(pPMmodel model) {
  if (model) pm::PMdeleteSolution(&model->sol);
  return 0;
}

extern "C" PM_API int PMfreeMIPSolutionMemory(pPMmodel model) {
  if (model) pm::PMmipdeleteSolution(&model->mipsol);
  return 0;
}

extern "C" PM_API int PMfreeGOPSolutionMemory(pPMmodel model) {
  if (model) pm::PMgopdeleteSolution(&model->gopsol);
  return 0;
}
