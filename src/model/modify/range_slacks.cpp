// Ranged rows as equality rows with one bounded slack column each, and the
// query of the stored range values.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/modify/range_slacks.h"
#include "model/info/stats.h"

namespace pm {

namespace {

bool is_ranged(const ModelRecord* model, const int* marks, int row) {
  const char sense = model->row_senses[row];
  // A free row has no bound that a range could widen: its range is ignored.
  if (sense != 'E' && sense != 'G' && sense != 'L') return false;
  const double range = model->ranges ? model->ranges[row] : 0.0;
  return range != 0.0 || (marks && marks[row] != 0 && sense != 'E');
}

// The next slack name "slk%05d" not yet used by a column. Numbers past 99999
// simply take more digits.
std::string next_slack_name(ModelRecord* model, int& number) {
  char name[32];
  for (;;) {
    std::snprintf(name, sizeof name, "slk%05d", number++);
    int index = -1;
    if (!model->col_name_text || PMgetVariableIndex(model, name, &index) != 0) return name;
  }
}

}  // namespace

int PMincorporateRanges(ModelRecord* model, const int* marks) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->status == 13 || !model->row_senses) return 0;
  const int m = model->n_cons;
  std::vector<int> ranged;
  for (int i = 0; i < m; ++i)
    if (is_ranged(model, marks, i)) ranged.push_back(i);
  const int k = static_cast<int>(ranged.size());
  if (model->stats) model->stats->range_rows = k;
  if (k == 0) return 0;
  std::vector<std::string> names;
  std::vector<char*> name_pointers;
  std::vector<int> starts(k + 1), lengths(k, 1), rows(ranged);
  std::vector<double> coefs(k), lower(k, 0.0), upper(k), objective(k, 0.0);
  std::string types(k, 'C');
  int number = 0;
  for (int s = 0; s < k; ++s) {
    const int row = ranged[s];
    const double range = model->ranges ? model->ranges[row] : 0.0;
    const char sense = model->row_senses[row];
    names.push_back(next_slack_name(model, number));
    starts[s] = s;
    if (sense == 'G' || (sense == 'E' && range > 0)) {
      coefs[s] = -1.0;
    } else {
      coefs[s] = 1.0;
    }
    upper[s] = std::fabs(range);
  }
  starts[k] = k;
  for (std::string& name : names) name_pointers.push_back(name.data());
  std::vector<int> changed;
  for (int row : ranged)
    if (model->row_senses[row] != 'E') changed.push_back(row);
  int rc = PMaddVariables(model, k, types.data(), name_pointers.data(), starts.data(),
                          lengths.data(), coefs.data(), rows.data(), objective.data(),
                          lower.data(), upper.data());
  if (rc == 0 && !changed.empty()) {
    const std::string equal(changed.size(), 'E');
    rc = PMmodifyConstraintType(model, static_cast<int>(changed.size()), changed.data(),
                                equal.c_str());
  }
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMgetRangeData(pPMmodel pModel, double* padR) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (pModel->status == 13 || pModel->callback_in_progress < 0 || !pModel->ranges)
    return PMERR_INFO_NOT_AVAILABLE;
  for (int i = 0; padR && i < pModel->n_cons; ++i) padR[i] = pModel->ranges[i];
  return 0;
}
