// In-place changes of values: bounds, right-hand sides, constraint types,
// objective coefficients and constant, variable types and priorities.
//
// The stored basis of the LP solution record is repaired and survives every
// bound, right-hand-side, cost and constraint-type change; the simplex work
// record itself is released, and the next solve rebuilds it from that basis
// (a warm start), so it never runs on stale scaled data.
#include <cmath>
#include <cstring>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/modify/modify_common.h"
#include "model/record/results.h"
#include "model/record/xsolver_table.h"
#include "simplex/record/glp.h"

namespace pm {
namespace {

using SlotIntDouble = int (*)(void*, void*, int, const int*, const double*);
using SlotIntChar = int (*)(void*, void*, int, const int*, const char*);
using SlotConstant = int (*)(void*, void*, double);

void release_work_record(ModelRecord* model) {
  if (model->glp) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
}

constexpr double kInf = PM_INFINITY;

// Nonbasic status of column j after its lower bound moves to `lower`.
void repair_status_lower(ModelRecord* model, int j, double old_lower, double lower) {
  SolutionRecord* s = model->sol;
  if (!s || s->basis_status == 13 || !s->col_basis_status) return;
  int& status = s->col_basis_status[j];
  if (status >= 0) return;
  const double upper = model->upper_bounds[j];
  if (old_lower == upper) {
    status = -2;
  } else if (status == -1 && lower <= -kInf) {
    status = upper >= kInf ? -3 : -2;
  } else if (status == -3 && lower > -kInf) {
    status = -1;
  }
}

void repair_status_upper(ModelRecord* model, int j, double old_upper, double upper) {
  SolutionRecord* s = model->sol;
  if (!s || s->basis_status == 13 || !s->col_basis_status) return;
  int& status = s->col_basis_status[j];
  if (status >= 0) return;
  const double lower = model->lower_bounds[j];
  if (old_upper == lower) {
    status = -1;
  } else if (status == -2 && upper >= kInf) {
    status = lower <= -kInf ? -3 : -1;
  } else if (status == -3 && upper < kInf) {
    status = -2;
  }
}

bool semicontinuous(const ModelRecord* model, int j) {
  return model->semicont_count > 0 && model->semicont_positions && !model->semicont_loading &&
         model->semicont_positions[j] > 0;
}

int modify_bounds(ModelRecord* model, int count, const int* columns, const double* values,
                  bool upper) {
  if (count < 1) return 0;
  if (!columns || !values) return PMERR_NULL_POINTER;
  double* bounds = upper ? model->upper_bounds : model->lower_bounds;
  int changed = 0;
  for (int k = 0; k < count; ++k) {
    const int j = columns[k];
    if (j < 0 || j >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
    if (semicontinuous(model, j)) return PMERR_BAD_INPUT_VALUES;
    const double v = upper ? std::fmin(values[k], kInf) : std::fmax(values[k], -kInf);
    if (v != bounds[j]) ++changed;
  }
  if (changed == 0) return 0;
  // Step 1 with the repair of the nonbasic statuses, then the bounds.
  post_loaded_mark(model);
  for (int k = 0; k < count; ++k) {
    const int j = columns[k];
    const double v = upper ? std::fmin(values[k], kInf) : std::fmax(values[k], -kInf);
    if (v == bounds[j]) continue;
    if (upper) {
      repair_status_upper(model, j, bounds[j], v);
    } else {
      repair_status_lower(model, j, bounds[j], v);
    }
    bounds[j] = v;
  }
  if (!upper) post_mip_and_binary_copy(model, 2);
  post_presolve_data(model);
  const PMxsGeneric slot =
      xs_slot(model, upper ? &ExternalSolverRecord::modifyUpperBounds : &ExternalSolverRecord::modifyLowerBounds);
  const int rc = post_forward_or_drop(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotIntDouble>(slot)(model, task, count, columns, values);
  });
  release_work_record(model);
  if (upper) post_mip_and_binary_copy(model, 2);
  post_statistics(model);
  return rc;
}

int modify_rhs(ModelRecord* model, int count, const int* rows, const double* values) {
  if (!model->rhs) return PMERR_NULL_POINTER;
  if (!rows || !values) return PMERR_NULL_POINTER;
  // Every index is checked first, so that a bad entry changes nothing.
  for (int k = 0; k < count; ++k)
    if (rows[k] < 0 || rows[k] >= model->n_cons) return PMERR_INDEX_OUT_OF_RANGE;
  post_presolve_data(model);
  for (int k = 0; k < count; ++k) model->rhs[rows[k]] = values[k];
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::modifyRHS);
  const int rc = post_forward_or_drop(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotIntDouble>(slot)(model, task, count, rows, values);
  });
  release_work_record(model);
  post_loaded_mark(model);
  post_mip_and_binary_copy(model, 2);
  post_statistics(model);
  return rc;
}

bool valid_row_type(char c) { return c == 'E' || c == 'G' || c == 'L' || c == 'N'; }
bool valid_column_type(char c) { return c == 'C' || c == 'B' || c == 'I'; }

int modify_row_types(ModelRecord* model, int count, const int* rows, const char* types) {
  if (!model->row_senses || !rows || !types) return PMERR_NULL_POINTER;
  for (int k = 0; k < count; ++k) {
    if (rows[k] < 0 || rows[k] >= model->n_cons) return PMERR_INDEX_OUT_OF_RANGE;
    if (!valid_row_type(types[k])) return PMERR_PARAMETER_OUT_OF_RANGE;
  }
  int changed = 0;
  for (int k = 0; k < count; ++k) {
    char& sense = model->row_senses[rows[k]];
    if (sense != types[k]) ++changed;
    sense = types[k];
  }
  post_presolve_data(model);
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::modifyConstraintType);
  const int rc = post_forward_or_drop(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotIntChar>(slot)(model, task, count, rows, types);
  });
  if (changed) release_work_record(model);
  // Step 1, with the primal status marked loaded and the method kept.
  model->status = 14;
  if (SolutionRecord* s = model->sol) {
    s->model_status = 14;
    if (s->basis_status != 13) s->basis_status = 14;
    if (s->primal_status != 13) s->primal_status = 14;
  }
  post_mip_and_binary_copy(model, 2);
  post_statistics(model);
  return rc;
}

int modify_costs(ModelRecord* model, int count, const int* columns, const double* values) {
  if (!model->objective) return PMERR_NULL_POINTER;
  if (count > 0 && (!columns || !values)) return PMERR_NULL_POINTER;
  for (int k = 0; k < count; ++k)
    if (columns[k] < 0 || columns[k] >= model->n_vars) return PMERR_INDEX_OUT_OF_RANGE;
  for (int k = 0; k < count; ++k) model->objective[columns[k]] = values[k];
  model->status = 14;
  if (count > 0) post_presolve_data(model);
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::modifyObjective);
  const int rc = post_forward_or_drop(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotIntDouble>(slot)(model, task, count, columns, values);
  });
  if (count > 0) release_work_record(model);
  post_jacobian(model);
  post_loaded_mark(model);
  if (model->sol) model->sol->model_status = 12;
  post_mip_and_binary_copy(model, 1);
  post_statistics(model);
  return rc;
}

bool counts_as_solution(int status) {
  return status == 1 || status == 2 || status == 7 || status == 8 || status == 12;
}

int modify_constant(ModelRecord* model, double constant) {
  const double delta = constant - model->objective_constant;
  if (model->sol && counts_as_solution(model->sol->primal_status)) model->sol->pobj += delta;
  if (model->mipsol && !model_in_mip_mode(model)) {
    const int st = model->mipsol->MIPstatus;
    if (st == 5 || st == 8 || st == 1 || st == 2) model->mipsol->objective += delta;
  }
  model->objective_constant = constant;
  post_presolve_data(model);
  if (!model->xsolver_task) {
    PMfreeSolverMemory(model);
    return 0;
  }
  const PMxsGeneric slot = xs_slot(model, &ExternalSolverRecord::modifyObjConstant);
  const int rc = post_forward_or_drop(model, slot != nullptr, [&](void* task) {
    return slot_of<SlotConstant>(slot)(model, task, constant);
  });
  release_work_record(model);
  return rc;
}

int modify_types(ModelRecord* model, int count, const int* columns, const char* types) {
  const int n = model->n_vars;
  // Validation of the whole list before anything changes.
  const bool mip = model_in_mip_mode(model);
  for (int k = 0; k < count; ++k) {
    const int j = columns[k];
    if (j < 0 || j >= n) return PMERR_INDEX_OUT_OF_RANGE;
    if (!valid_column_type(types[k])) return PMERR_PARAMETER_OUT_OF_RANGE;
    if (types[k] == 'B' && !mip && model->lower_bounds && model->upper_bounds &&
        (model->upper_bounds[j] < 1.0 || model->lower_bounds[j] > 0.0))
      return PMERR_BAD_INPUT_VALUES;
  }
  if (!model->column_types) {
    const int cap = model->col_capacity > n ? model->col_capacity : n;
    if (CharMalloc(&model->column_types, static_cast<alloc_count>(cap) + 1, PM_HERE))
      return PMERR_OUT_OF_MEMORY;
    std::memset(model->column_types, 'C', static_cast<std::size_t>(cap));
    model->column_types[cap] = '\0';
  }
  int changed = 0;
  for (int k = 0; k < count; ++k) {
    const int j = columns[k];
    if (types[k] == 'B' && !mip && model->lower_bounds && model->upper_bounds) {
      if (model->upper_bounds[j] > 1.0) {
        const double one = 1.0;
        if (int rc = modify_bounds(model, 1, &j, &one, true)) return rc;
      }
      if (model->lower_bounds[j] < 0.0) {
        const double zero = 0.0;
        if (int rc = modify_bounds(model, 1, &j, &zero, false)) return rc;
      }
    }
    if (model->column_types[j] != types[k]) ++changed;
    model->column_types[j] = types[k];
  }
  if (changed) post_presolve_data(model);
  if (mip) return 0;
  if (changed && model->mipsol) PMmipdeleteSolution(&model->mipsol);
  post_statistics(model);
  return 0;
}

int modify_priorities(ModelRecord* model, int count, const int* columns, const int* priorities) {
  const int n = model->n_vars;
  for (int k = 0; k < count; ++k)
    if (columns[k] < 0 || columns[k] >= n) return PMERR_INDEX_OUT_OF_RANGE;
  if (!model->branch_priorities) {
    const int cap = model->col_capacity > n ? model->col_capacity : n;
    if (IntCalloc(&model->branch_priorities, cap, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  }
  int changed = 0;
  for (int k = 0; k < count; ++k) {
    int& p = model->branch_priorities[columns[k]];
    if (p != priorities[k]) ++changed;
    p = priorities[k];
  }
  if (model->presolved_model || model->postsolve_stack) {
    if (changed == 0) return 0;
    post_presolve_data(model);
  }
  if (!model_in_mip_mode(model) && model->mipsol && changed) PMmipdeleteSolution(&model->mipsol);
  return 0;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMmodifyObjConstant(pPMmodel pModel, double dObjConst) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::modify_constant(pModel, dObjConst); });
}

extern "C" PM_API int PMmodifyLowerBounds(pPMmodel pModel, int nVars, const int* paiVars,
                                          const double* padL) {
  if (!pModel || !pModel->lower_bounds || !pModel->upper_bounds) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::modify_bounds(pModel, nVars, paiVars, padL, false); });
}

extern "C" PM_API int PMmodifyUpperBounds(pPMmodel pModel, int nVars, const int* paiVars,
                                          const double* padU) {
  if (!pModel || !pModel->lower_bounds || !pModel->upper_bounds) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::modify_bounds(pModel, nVars, paiVars, padU, true); });
}

extern "C" PM_API int PMmodifyRHS(pPMmodel pModel, int nCons, const int* paiCons, const double* padB) {
  if (nCons == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (nCons < 0) return 0;
  return pm::api_guard([&] { return pm::modify_rhs(pModel, nCons, paiCons, padB); });
}

extern "C" PM_API int PMmodifyConstraintType(pPMmodel pModel, int nCons, const int* paiCons,
                                             const char* pachConTypes) {
  if (nCons == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (nCons < 0) return 0;
  return pm::api_guard([&] { return pm::modify_row_types(pModel, nCons, paiCons, pachConTypes); });
}

extern "C" PM_API int PMmodifyObjective(pPMmodel pModel, int nVars, const int* paiVars,
                                        const double* padC) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::modify_costs(pModel, nVars < 0 ? 0 : nVars, paiVars, padC); });
}

extern "C" PM_API int PMmodifyVariableType(pPMmodel pModel, int nVars, const int* paiVars,
                                           const char* pachVarTypes) {
  if (nVars == 0) return 0;
  if (!pModel || !paiVars || !pachVarTypes) return PMERR_NULL_POINTER;
  if (nVars < 0) return 0;
  return pm::api_guard([&] { return pm::modify_types(pModel, nVars, paiVars, pachVarTypes); });
}

extern "C" PM_API int PMmodifyPriorities(pPMmodel pModel, int nVars, const int* paiVars,
                                         const int* paiPriorities) {
  if (nVars == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (nVars < 0) return 0;
  if (!paiVars || !paiPriorities) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::modify_priorities(pModel, nVars, paiVars, paiPriorities); });
}
