// Indicator constraints as ordinary rows: row r must hold when binary z
// takes its active value a. With M = PM_DPARAM_MIP_LBIGM, r gets a big-M
// coefficient on z and a shifted right-hand side; an equality row becomes
// a less-or-equal row plus a greater-or-equal companion row (a copy of r
// appended at the end), and the undo removes the companions and restores
// the saved types and right-hand sides.
#include "model/modify/modify_indicators.h"

#include <vector>

#include "core/api_guard.h"
#include "pemlo.h"

namespace pm {
namespace {

constexpr int kLogLevel = 8;

bool log_wanted(ModelRecord* model) {
  int level = 0;
  return PMgetModelIntParameter(model, PM_IPARAM_MIP_PRINTLEVEL, &level) == 0 && level > kLogLevel;
}

int set_row(ModelRecord* model, int row, char type, double rhs) {
  if (int rc = PMmodifyConstraintType(model, 1, &row, &type)) return rc;
  return PMmodifyRHS(model, 1, &row, &rhs);
}

int set_coefficient(ModelRecord* model, int row, int column, double value) {
  return PMmodifyAj(model, column, 1, &row, &value);
}

int apply(ModelRecord* model) {
  double M = 0.0;
  if (int rc = PMgetModelDouParameter(model, PM_DPARAM_MIP_LBIGM, &M)) return rc;
  if (model->ind_applied || model->ind_count <= 0) return 0;
  const int count = model->ind_count;
  const int m = model->n_cons;
  int equalities = 0;
  for (int k = 0; k < count; ++k) {
    const int z = model->ind_columns[k];
    const int r = model->ind_rows[k];
    if (z < 0 || z >= model->n_vars || r < 0 || r >= m) return PMERR_ERROR_IN_INPUT;
    const bool binary = model->column_types && model->column_types[z] != 'C' &&
                        model->lower_bounds[z] == 0.0 && model->upper_bounds[z] == 1.0;
    if (!binary) return PMERR_ERROR_IN_INPUT;
    if (model->row_senses[r] == 'E') ++equalities;
  }
  // Companion rows: copies of the equality rows as greater-or-equal rows.
  if (equalities > 0) {
    std::vector<int> starts{0}, columns;
    std::vector<double> values, rhs;
    for (int k = 0; k < count; ++k) {
      const int r = model->ind_rows[k];
      if (model->row_senses[r] != 'E') continue;
      int nnz = 0;
      double b = 0.0;
      char type = 0;
      if (int rc = PMgetLPConstraintDatai(model, r, &type, &b, &nnz, nullptr, nullptr)) return rc;
      std::vector<int> vars(static_cast<size_t>(nnz) + 1);
      std::vector<double> coefs(vars.size());
      if (int rc = PMgetLPConstraintDatai(model, r, nullptr, nullptr, nullptr, vars.data(), coefs.data()))
        return rc;
      columns.insert(columns.end(), vars.begin(), vars.begin() + nnz);
      values.insert(values.end(), coefs.begin(), coefs.begin() + nnz);
      starts.push_back(static_cast<int>(columns.size()));
      rhs.push_back(b);
    }
    std::vector<char> types(static_cast<size_t>(equalities), 'G');
    if (int rc = PMaddConstraints(model, equalities, types.data(), nullptr, starts.data(), values.data(),
                                  columns.data(), rhs.data()))
      return rc;
  }
  model->ind_eq_count = equalities;
  model->ind_companion_first = m;
  int companion = m;
  int le = 0, eq = 0, ge = 0;
  for (int k = 0; k < count; ++k) {
    const int r = model->ind_rows[k];
    const int z = model->ind_columns[k];
    const bool active_one = model->ind_values[k] != 0;
    const char type = model->row_senses[r];
    const double b = model->rhs[r];
    model->ind_senses[k] = type;
    model->ind_rhs[k] = b;
    double coefficient = 0.0;
    double shifted = b;
    if (type == 'L') {
      ++le;
      coefficient = active_one ? M : -M;
      shifted = active_one ? b + M : b;
    } else if (type == 'G') {
      ++ge;
      coefficient = active_one ? -M : M;
      shifted = active_one ? b - M : b;
    } else if (type == 'E') {
      ++eq;
      coefficient = active_one ? M : -M;
      shifted = active_one ? b + M : b;
      if (int rc = set_coefficient(model, companion, z, -coefficient)) return rc;
      if (int rc = set_row(model, companion, 'G', active_one ? b - M : b)) return rc;
      ++companion;
    } else {
      continue;  // a free row constrains nothing
    }
    if (int rc = set_coefficient(model, r, z, coefficient)) return rc;
    if (int rc = set_row(model, r, type == 'E' ? 'L' : type, shifted)) return rc;
  }
  model->ind_applied = 1;
  if (log_wanted(model))
    PMlogmod(model, 1, "\nIndicator rows linearized:%d (nle:%d, neq=%d, nge:%d).", count, le, eq, ge);
  return 0;
}

int undo(ModelRecord* model) {
  if (!model->ind_applied) return 0;
  if (model->ind_eq_count > 0) {
    std::vector<int> rows(static_cast<size_t>(model->ind_eq_count));
    for (int k = 0; k < model->ind_eq_count; ++k) rows[static_cast<size_t>(k)] = model->ind_companion_first + k;
    if (int rc = PMdeleteConstraints(model, model->ind_eq_count, rows.data())) return rc;
    model->ind_eq_count = 0;
  }
  for (int k = 0; k < model->ind_count; ++k) {
    const int r = model->ind_rows[k];
    if (model->ind_senses[k] == 'N') continue;
    if (int rc = set_row(model, r, model->ind_senses[k], model->ind_rhs[k])) return rc;
    if (int rc = set_coefficient(model, r, model->ind_columns[k], 0.0)) return rc;
  }
  model->ind_applied = 0;
  if (log_wanted(model)) PMlogmod(model, 1, "\nDeleted indicator linearization.");
  return 0;
}

}  // namespace

int PMIapplyIndic(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  return api_guard([&] { return apply(model); });
}

int PMIundoApplyIndic(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  return api_guard([&] { return undo(model); });
}

}  // namespace pm
