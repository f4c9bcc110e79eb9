// Loading of variable types: binaries normalized against their bounds,
// semicontinuous columns turned into continuous columns with
// semicontinuous data, so that the stored letters are only 'C', 'B', 'I'.
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/load/load_sets.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "model/record/xsolver_table.h"

namespace pm {
namespace {

// A type letter other than 'B', 'C', 'I' and 'S'.
constexpr int kInvalidVariableType = PMERR_INVALID_VARTYPE;

// Refreshes the integer statistics of the model's statistics record.
int load_int_stats(ModelRecord* model) {
  stats_mark_changed(model);
  return model->stats ? PMI_LoadIntStats(model) : 0;
}

// Checks the letters and normalizes binaries; writes into the model's
// letters (a copy of the host's) and, for binaries, the model's bounds.
int normalize_types(ModelRecord* model, char* letters, int* semicont_count) {
  double* lower = model->lower_bounds;
  double* upper = model->upper_bounds;
  for (int j = 0; j < model->n_vars; ++j) {
    switch (letters[j]) {
      case 'C':
      case 'I':
        break;
      case 'S':
        ++*semicont_count;
        break;
      case 'B':
        if (lower && upper) {
          if (upper[j] < 0.0 || lower[j] > 1.0) return PMERR_BAD_INPUT_VALUES;
          if (upper[j] > 1.0) upper[j] = 1.0;
          if (lower[j] < 0.0) lower[j] = 0.0;
          // A fixed binary is loaded as a continuous column.
          if (lower[j] == upper[j]) letters[j] = 'C';
        }
        break;
      default:
        return kInvalidVariableType;
    }
  }
  return 0;
}

// Turns the 'S' columns into continuous columns with semicontinuous data
// (lower level: the current lower bound; upper bound: the current one).
int load_semicont_columns(ModelRecord* model, int count) {
  std::vector<int> columns;
  std::vector<double> levels;  // lower levels, then upper bounds
  columns.reserve(count);
  levels.resize(2 * static_cast<std::size_t>(count));
  for (int j = 0; j < model->n_vars; ++j) {
    if (model->column_types[j] != 'S') continue;
    model->column_types[j] = 'C';
    levels[columns.size()] = model->lower_bounds[j];
    levels[count + columns.size()] = model->upper_bounds[j];
    columns.push_back(j);
  }
  return load_semicont_data(model, count, columns.data(), levels.data(), levels.data() + count);
}

int load_var_type(ModelRecord* model, const char* types) {
  int rc = 0;
  if (!types) {
    pm_free(&model->column_types);
  } else {
    const int n = model->n_vars;
    const int size = n > model->col_capacity ? n : model->col_capacity;
    if (CharRealloc(&model->column_types, static_cast<alloc_count>(size), PM_HERE)) {
      PMmipdeleteSolution(&model->mipsol);
      return PMERR_OUT_OF_MEMORY;
    }
    if (size > 0) std::memset(model->column_types, 'C', static_cast<std::size_t>(size));
    // The host's letters are copied first and normalized in the model's
    // copy: the host's array is never written.
    if (n > 0) std::memcpy(model->column_types, types, static_cast<std::size_t>(n));
    int semicont_count = 0;
    rc = normalize_types(model, model->column_types, &semicont_count);
    if (!rc) {
      PMmipdeleteSolution(&model->mipsol);
      if (semicont_count > 0) rc = load_semicont_columns(model, semicont_count);
    }
  }
  if (!rc && model->xsolver_task && model->env) {
    ExternalSolverRecord* xs = env_external_solver(model->env);
    if (xs && xs->loadVarType) {
      using Shape = int (*)(pPMmodel, void*, char*);
      rc = reinterpret_cast<Shape>(reinterpret_cast<void (*)()>(xs->loadVarType))(model, model->xsolver_task,
                                                    model->column_types);
    }
  }
  if (!rc && !model->instructions) rc = load_int_stats(model);
  return rc;
}

}  // namespace
}  // namespace pm

extern "C" PM_API int PMloadVarType(pPMmodel pModel, const char* pachVarTypes) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int rc = pm::api_guard([&] { return pm::load_var_type(pModel, pachVarTypes); });
  // A failed load leaves the model without types and without a MIP result.
  if (rc) {
    pm::pm_free(&pModel->column_types);
    pm::PMmipdeleteSolution(&pModel->mipsol);
  }
  return rc;
}
