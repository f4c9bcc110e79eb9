// Weak stand-ins for the slack computation and the penalty columns of the
// nonlinear solver drivers; the drivers' real routines (which add the
// nonlinear part of the activities) replace them at link time. These
// compute the linear part only.
#include <cmath>
#include <vector>

#include "model/modify/modify_artificial.h"
#include "pemlo.h"

#define PM_WEAK __attribute__((weak))

namespace pm {

PM_WEAK int PMcalSlacks(ModelRecord* model, const double* point, double* slacks, int* out, int, int) {
  if (out) *out = 0;
  if (!model || !point || !slacks) return PMERR_NULL_POINTER;
  for (int i = 0; i < model->n_cons; ++i) slacks[i] = model->rhs[i];
  for (int j = 0; j < model->n_vars; ++j) {
    if (point[j] == 0.0) continue;
    for (int p = model->column_starts[j]; p < model->column_starts[j] + model->column_lengths[j]; ++p)
      slacks[model->row_indices[p]] -= model->values[p] * point[j];
  }
  return 0;
}

PM_WEAK int add_penalties_prob(ModelRecord* model, int* count, int mask, const double* slacks,
                               double penalty) {
  if (!model || !count) return PMERR_NULL_POINTER;
  *count = 0;
  std::vector<int> starts{0}, rows;
  std::vector<double> values;
  for (int i = 0; i < model->n_cons; ++i) {
    const bool nonlinear = model->nlp_row_counts && model->nlp_row_counts[i] > 0;
    if (!(mask & 1) && !nonlinear) continue;
    const char type = model->row_senses[i];
    auto add = [&](double coefficient) {
      rows.push_back(i);
      values.push_back(coefficient);
      starts.push_back(static_cast<int>(rows.size()));
    };
    if (slacks) {
      if ((type == 'L' || type == 'E') && slacks[i] < 0) add(-1.0);
      if ((type == 'E' || type == 'G') && slacks[i] > 0) add(1.0);
    } else {
      if (type == 'L' || type == 'E') add(-1.0);
      if (type == 'G' || type == 'E') add(1.0);
    }
  }
  const int added = static_cast<int>(rows.size());
  if (added == 0) return 0;
  const double cost = model->pars.objsense == -1 ? -std::fabs(penalty) : std::fabs(penalty);
  std::vector<double> costs(static_cast<size_t>(added), cost);
  const int rc = PMaddVariables(model, added, nullptr, nullptr, starts.data(), nullptr, values.data(),
                                rows.data(), costs.data(), nullptr, nullptr);
  if (rc == 0) *count = added;
  return rc;
}

PM_WEAK int delete_penalties(ModelRecord* model, int count) {
  if (!model) return PMERR_NULL_POINTER;
  if (count <= 0) return 0;
  const int first = model->n_vars - count;
  if (first < 0) return PMERR_INDEX_OUT_OF_RANGE;
  std::vector<int> columns(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) columns[static_cast<size_t>(k)] = first + k;
  return PMdeleteVariables(model, count, columns.data());
}

}  // namespace pm
