// Loading of special ordered sets, cardinality sets and semicontinuous
// columns, and their release.
#include <cstring>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/load/load_sets.h"
#include "model/record/model.h"
#include "model/info/stats.h"
#include "model/record/xsolver_table.h"

namespace pm {
namespace {

// Refreshes the set and semicontinuous statistics of the model's
// statistics record.
int load_set_stats(ModelRecord* model) {
  stats_mark_changed(model);
  return model->stats ? PMI_LoadSETStats(model) : 0;
}

int load_semicont_stats(ModelRecord* model) {
  stats_mark_changed(model);
  return model->stats ? PMI_LoadSEMIStats(model) : 0;
}

// Replaces bounds of the listed columns (upper when `upper`, else lower)
// and passes the change to the outside model when there is one.
int modify_bounds(ModelRecord* model, bool upper, int count, int* columns, double* values) {
  double* bounds = upper ? model->upper_bounds : model->lower_bounds;
  if (!bounds) return PMERR_NOT_LOADED;
  for (int k = 0; k < count; ++k) bounds[columns[k]] = values[k];
  if (model->xsolver_task && model->env) {
    if (ExternalSolverRecord* xs = env_external_solver(model->env)) {
      PMxsGeneric slot = upper ? xs->modifyUpperBounds : xs->modifyLowerBounds;
      if (slot) {
        using Shape = int (*)(pPMmodel, void*, int, int*, double*);
        if (int rc = reinterpret_cast<Shape>(reinterpret_cast<void (*)()>(slot))(model, model->xsolver_task, count, columns,
                                                   values))
          return rc;
      }
    }
  }
  return 0;
}

int load_sets(ModelRecord* model, int count, const char* types, const int* cardinalities,
              const int* starts, const int* members) {
  PMdeleteSETSData(model);
  const int n = model->n_vars;
  std::vector<int> mark(static_cast<std::size_t>(n > model->col_capacity ? n : model->col_capacity),
                        0);
  if (starts[0] < 0) return PMERR_BAD_COLUMN_LENGTHS;
  bool any_cardinality = false;
  long long total = 0;
  for (int s = 0; s < count; ++s) {
    const int type = types[s];
    const long long k = static_cast<long long>(starts[s + 1]) - starts[s];
    if (type < 1 || type > 4) return PMERR_INVALID_CONSTRAINT_TYPE;
    if (type == 4) {
      if (!cardinalities) return PMERR_NULL_POINTER;
      if (cardinalities[s] < 0) return PMERR_BAD_INPUT_VALUES;
      any_cardinality = true;
    }
    if (k < 0 || (type != 4 && k < 1) || (type == 2 && k < 2)) return PMERR_BAD_COLUMN_LENGTHS;
    for (int p = starts[s]; p < starts[s + 1]; ++p) {
      const int col = members[p];
      if (col < 0 || col >= n || mark[col] == s + 1) return PMERR_COLUMN_INDEX_OUT_OF_RANGE;
      mark[col] = s + 1;
    }
    total += k;
  }
  if (total > 0x7fffffff) return PMERR_BAD_TOTAL_NONZEROS;
  const alloc_count c = count;
  if (CharMalloc(&model->set_types, c, PM_HERE) ||
      IntMalloc(&model->set_starts, c + 1, PM_HERE) ||
      IntMalloc(&model->set_lengths, c, PM_HERE) ||
      IntCalloc(&model->set_mip_work, c, PM_HERE) ||
      (total > 0 && IntMalloc(&model->set_members, static_cast<alloc_count>(total), PM_HERE)) ||
      (any_cardinality && IntCalloc(&model->set_cardinalities, c, PM_HERE)))
    return PMERR_OUT_OF_MEMORY;
  model->set_count = model->set_capacity = count;
  model->set_member_count = model->set_member_capacity = static_cast<int>(total);
  int position = 0;
  for (int s = 0; s < count; ++s) {
    const int k = starts[s + 1] - starts[s];
    model->set_types[s] = types[s];
    if (model->set_cardinalities && types[s] == 4) model->set_cardinalities[s] = cardinalities[s];
    model->set_lengths[s] = k;
    model->set_starts[s] = position;
    if (k > 0) std::memcpy(model->set_members + position, members + starts[s], sizeof(int) * k);
    position += k;
  }
  model->set_starts[count] = position;
  pmi_data_change_reset(model);
  return load_set_stats(model);
}

}  // namespace

void PMdeleteSETSData(ModelRecord* model) {
  if (!model) return;
  pm_free(&model->set_types);
  pm_free(&model->set_cardinalities);
  pm_free(&model->set_starts);
  pm_free(&model->set_lengths);
  pm_free(&model->set_mip_work);
  pm_free(&model->set_members);
  model->set_count = model->set_capacity = 0;
  model->set_member_count = model->set_member_capacity = 0;
}

void PMdeleteSCData(ModelRecord* model) {
  if (!model) return;
  pm_free(&model->semicont_columns);
  pm_free(&model->semicont_lower_levels);
  pm_free(&model->semicont_positions);
  model->semicont_count = model->semicont_capacity = 0;
  model->semicont_loading = 0;
}

int load_semicont_data(ModelRecord* model, int count, const int* columns,
                       const double* lower_levels, const double* upper_bounds) {
  if (count == 0) return 0;
  if (!model) return PMERR_NULL_POINTER;
  if (model->semicont_count > 0) return PMERR_ALREADY_LOADED;
  if (!columns || !lower_levels || !upper_bounds) return PMERR_NULL_POINTER;
  if (count < 0) return PMERR_BAD_INPUT_VALUES;
  PMdeleteSCData(model);
  const int n = model->n_vars;
  if (n > 0 && IntCalloc(&model->semicont_positions, n, PM_HERE)) return PMERR_OUT_OF_MEMORY;
  for (int p = 0; p < count; ++p) {
    const int col = columns[p];
    int rc = 0;
    if (col < 0 || col >= n)
      rc = PMERR_COLUMN_INDEX_OUT_OF_RANGE;
    else if (model->semicont_positions[col])
      rc = PMERR_INDEX_DUPLICATE;
    if (rc) {
      PMdeleteSCData(model);
      return rc;
    }
    model->semicont_positions[col] = p + 1;
  }
  const alloc_count c = count;
  if (IntMalloc(&model->semicont_columns, c, PM_HERE) ||
      DoubleMalloc(&model->semicont_lower_levels, c, PM_HERE)) {
    PMdeleteSCData(model);
    return PMERR_OUT_OF_MEMORY;
  }
  model->semicont_count = model->semicont_capacity = count;
  std::memcpy(model->semicont_columns, columns, sizeof(int) * c);
  std::memcpy(model->semicont_lower_levels, lower_levels, sizeof(double) * c);

  // The bound changes: all upper bounds at once, then each nonzero lower
  // bound to 0, one column per change.
  model->semicont_loading = 1;
  std::vector<double> uppers(upper_bounds, upper_bounds + count);
  if (int rc = modify_bounds(model, true, count, model->semicont_columns, uppers.data())) {
    model->semicont_loading = 0;
    return rc;
  }
  for (int p = 0; p < count; ++p) {
    int col = model->semicont_columns[p];
    if (model->lower_bounds[col] == 0.0) continue;
    double zero = 0.0;
    if (int rc = modify_bounds(model, false, 1, &col, &zero)) {
      model->semicont_loading = 0;
      return rc;
    }
  }
  model->semicont_loading = 0;
  pmi_data_change_reset(model);
  return load_semicont_stats(model);
}

}  // namespace pm

extern "C" PM_API int PMloadSETSData(pPMmodel pModel, int nSETS, const char* pszSETStype,
                                     const int* paiCARDnum, const int* paiSETSbegcol,
                                     const int* paiSETSrowidx) {
  if (nSETS == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->set_count > 0) return PMERR_ALREADY_LOADED;
  if (!pszSETStype || !paiSETSbegcol || !paiSETSrowidx) return PMERR_NULL_POINTER;
  if (nSETS < 0) return PMERR_BAD_INPUT_VALUES;
  const int rc = pm::api_guard([&] {
    return pm::load_sets(pModel, nSETS, pszSETStype, paiCARDnum, paiSETSbegcol, paiSETSrowidx);
  });
  // A set load that failed before storing leaves no set data behind.
  if (rc && pModel->set_count == 0) pm::PMdeleteSETSData(pModel);
  return rc;
}

extern "C" PM_API int PMloadSemiContData(pPMmodel pModel, int nSC, const int* paiVars,
                                         const double* padL, const double* padU) {
  return pm::api_guard(
      [&] { return pm::load_semicont_data(pModel, nSC, paiVars, padL, padU); });
}
