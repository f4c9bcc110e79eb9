// Reshaping a loaded model: the nonlinear objective columns (PMaddNLPobj,
// PMdeleteNLPobj) and the penalty artificial columns that make a simple
// start point feasible (PMaddArtColumns, PMdelArtColumns).
#include <algorithm>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "model/modify/modify_artificial.h"
#include "model/modify/modify_common.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "simplex/diag/dump.h"

namespace pm {
namespace {

bool in_nonlinear_row(const ModelRecord* model, int j) {
  return model->nlp_col_lengths && model->nlp_col_lengths[j] > 0;
}

// The steps after a change of the nonlinear objective columns;
// `jacobian_first` runs the Jacobian release before the loaded mark.
void nonlinear_objective_post(ModelRecord* model, bool jacobian_first) {
  if (jacobian_first) post_jacobian(model);
  if (model->cut_pool) post_cut_pool(model);
  post_loaded_mark(model);
  if (!jacobian_first) post_jacobian(model);
  if (model->presolved_model) PMfreePresolvMemory(model);
  PMfreeSolverMemory(model);
  post_nlp_solver_memory(model);
  if (!model_in_mip_mode(model) && model->mipsol) model->mipsol->MIPstatus = 12;
  post_derived_analyses(model, false);
  stats_mark_changed(model);
}

int add_nlp_objective(ModelRecord* model, int count, const int* columns, const double* values) {
  const int n = model->n_vars;
  if (count > 0) {
    for (int k = 0; k < count; ++k) {
      if (columns[k] < 0 || columns[k] >= n) return PMERR_INDEX_OUT_OF_RANGE;
      if (k > 0 && columns[k] == columns[k - 1]) return PMERR_INDEX_DUPLICATE;
      if (k > 0 && columns[k] < columns[k - 1]) return 2063;
    }
    if (!model->nlp_obj_columns || !model->nlp_col_marks) {
      const alloc_count capacity = static_cast<alloc_count>(std::max({model->col_capacity, n, 1}));
      pm_free(&model->nlp_obj_columns);
      pm_free(&model->nlp_col_marks);
      if (IntCalloc(&model->nlp_obj_columns, capacity, PM_HERE) ||
          IntCalloc(&model->nlp_col_marks, capacity, PM_HERE))
        return PMERR_OUT_OF_MEMORY;
      model->nlp_obj_count = 0;
    }
    const int old = model->nlp_obj_count;
    std::vector<int> merged;
    merged.reserve(static_cast<size_t>(old) + static_cast<size_t>(count));
    std::merge(model->nlp_obj_columns, model->nlp_obj_columns + old, columns, columns + count,
               std::back_inserter(merged));
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    for (int k = 0; k < count; ++k)
      if (model->nlp_col_marks[columns[k]] == 0 && !in_nonlinear_row(model, columns[k]))
        ++model->nlp_var_count;
    if (old == 0 && !merged.empty()) ++model->nlp_row_count;  // the objective became nonlinear
    for (size_t k = 0; k < merged.size(); ++k) {
      model->nlp_obj_columns[k] = merged[k];
      model->nlp_col_marks[merged[k]] = static_cast<int>(k) + 1;
    }
    model->nlp_obj_count = static_cast<int>(merged.size());
  }
  nonlinear_objective_post(model, true);
  if (values)
    for (int k = 0; k < count; ++k) model->objective[columns[k]] = values[k];
  return 0;
}

int delete_nlp_objective(ModelRecord* model, int count, const int* columns) {
  const int n = model->n_vars;
  for (int k = 0; k < count; ++k)
    if (columns[k] < 0 || columns[k] >= n) return PMERR_INDEX_OUT_OF_RANGE;
  if (!model->nlp_obj_columns || !model->nlp_col_marks || model->nlp_obj_count <= 0) return 0;
  int removed = 0;
  for (int k = 0; k < count; ++k) {
    const int j = columns[k];
    if (model->nlp_col_marks[j] < 1) continue;
    model->nlp_col_marks[j] = 0;
    if (!in_nonlinear_row(model, j)) --model->nlp_var_count;
    ++removed;
  }
  if (removed == 0) return 0;
  int kept = 0;
  for (int k = 0; k < model->nlp_obj_count; ++k) {
    const int j = model->nlp_obj_columns[k];
    if (model->nlp_col_marks[j] < 1) continue;
    model->nlp_obj_columns[kept] = j;
    model->nlp_col_marks[j] = ++kept;
  }
  model->nlp_obj_count = kept;
  if (kept == 0 && model->nlp_row_count > 0) --model->nlp_row_count;
  nonlinear_objective_post(model, false);
  return 0;
}

// The point of each column's bounds nearest to 0.
double start_value(double lower, double upper) {
  if (lower > 0) return lower;
  if (upper < 0) return upper;
  return 0.0;
}

constexpr double kDefaultPenalty = 1e8;
constexpr int kDebugFileFlag = 2;

}  // namespace

int PMaddArtColumns(ModelRecord* model, int flags, double penalty) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->artificial_columns > 0) return 2062;
  return api_guard([&] {
    const int n = model->n_vars;
    std::vector<double> x(static_cast<size_t>(std::max(n, 1)));
    for (int j = 0; j < n; ++j) x[static_cast<size_t>(j)] = start_value(model->lower_bounds[j], model->upper_bounds[j]);
    std::vector<double> slacks(static_cast<size_t>(std::max(model->n_cons, 1)));
    int out = 0;
    if (int rc = PMcalSlacks(model, x.data(), slacks.data(), &out, 0, 0)) return rc;
    int added = 0;
    const double used = penalty <= 0 ? kDefaultPenalty : penalty;
    if (int rc = add_penalties_prob(model, &added, 1, slacks.data(), used)) return rc;
    model->artificial_columns = added;
    if (flags & kDebugFileFlag) (void)PMwritePEMLOFile(model, "pmodel_artvars.rur");
    PMlogmod(model, 1, "\nAdded %d artificial cols with penalty '%g'", added, penalty);
    return 0;
  });
}

int PMdelArtColumns(ModelRecord* model, int flags) {
  if (!model) return PMERR_NULL_POINTER;
  const int count = model->artificial_columns;
  if (count <= 0) return PMERR_INFO_NOT_AVAILABLE;
  const int rc = api_guard([&] { return delete_penalties(model, count); });
  model->artificial_columns = 0;
  if (flags & kDebugFileFlag) (void)PMwritePEMLOFile(model, "pmodel_delart.rur");
  if (rc == 0) PMlogmod(model, 1, "\nRemoved artificial %d cols", count);
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMaddNLPobj(pPMmodel pModel, int nCols, int* paiCols, const double* padColj) {
  if (nCols == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->cone_member_count > 0 || pModel->qc_term_count > 0) return PMERR_ALREADY_LOADED;
  if (!paiCols) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::add_nlp_objective(pModel, nCols, paiCols, padColj); });
}

extern "C" PM_API int PMdeleteNLPobj(pPMmodel pModel, int nCols, const int* paiCols) {
  if (nCols == 0) return 0;
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->cone_member_count > 0 || pModel->qc_term_count > 0 || nCols < 0) return 0;
  if (!paiCols) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::delete_nlp_objective(pModel, nCols, paiCols); });
}
