// Key/value option lookups, the loader placeholder routine and the start
// point evaluation and report (see small_services.h).
#include "model/record/small_services.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/record/model.h"
#include "model/modify/modify_artificial.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

const char* kvopt_find(const char* key, const char* const* options) {
  if (!key || !options) return nullptr;
  for (int k = 0; options[2 * k]; ++k)
    if (std::strcmp(options[2 * k], key) == 0) return options[2 * k + 1];
  return nullptr;
}

int kvopt_count(const char* const* options) {
  if (!options) return 0;
  int count = 0;
  while (options[2 * count]) ++count;
  return count;
}

double startpoint_feastol(ModelRecord* model) {
  const bool nonlinear = model->nlp_row_count > 0 || model->nlp_obj_count > 0;
  double tolerance = 0.0;
  if (PMgetModelDouParameter(model, nonlinear ? PM_DPARAM_NLP_FEASTOL : PM_DPARAM_SOLVER_FEASTOL,
                             &tolerance) != 0)
    tolerance = 1e-7;
  return tolerance;
}

int pmi_print_startpoint_info(ModelRecord* model, int violated, double objective,
                              double infeasibility, double integer_infeasibility) {
  if (!model || !model->log_relay) return 0;
  const double tolerance = startpoint_feastol(model);
  PMlogmod(model, 1, "\nStartpoint info %s:", infeasibility <= tolerance ? "(*)" : "");
  PMlogmod(model, 1, "\nObjvalue                         : %16.8e  (startpoint)", objective);
  PMlogmod(model, 1, "\nInfeasibility of solution        : %16.8e (ninf=%d)", infeasibility,
           violated);
  if (integer_infeasibility < DBL_MAX)
    PMlogmod(model, 1, "\nInteger infeasibility of solution: %16.8e\n\n", integer_infeasibility);
  return 0;
}

int pmi_calc_startpoint_info(ModelRecord* model, const double* x, double* slacks, int print_flag,
                             double* objective, double* infeasibility, void* unused, double* norm,
                             int* errors, int* violated) {
  (void)unused;
  if (!model || !x || !slacks || !objective || !infeasibility || !norm) return PMERR_NULL_POINTER;
  const int n = model->n_vars;
  const int m = model->n_cons;
  // The evaluation routines take a writable point.
  std::vector<double> point(x, x + n);
  int objective_errors = 0;
  *objective = PMcalObjective(model, point.data(), &objective_errors);
  if (objective_errors < 0) objective_errors = -objective_errors;
  if (print_flag && objective_errors > 0)
    PMlogmod(model, print_flag, "\nWarning: FDE obj had %d errors", objective_errors);
  int slack_errors = 0;
  if (m > 0 && PMcalSlacks(model, point.data(), slacks, &slack_errors, 0, 0) != 0 &&
      slack_errors == 0)
    slack_errors = 1;
  if (slack_errors < 0) slack_errors = -slack_errors;
  if (print_flag && slack_errors > 0)
    PMlogmod(model, print_flag, "\nWarning: FDE slk had %d errors", slack_errors);
  // Largest row violation and the rows violated beyond the tolerance.
  const double tolerance = startpoint_feastol(model);
  double largest = 0.0;
  int count = 0;
  for (int i = 0; i < m; ++i) {
    const double s = slacks[i];
    double v = 0.0;
    switch (model->row_senses ? model->row_senses[i] : 'N') {
      case 'E':
        v = std::fabs(s);
        break;
      case 'L':
        v = -s;
        break;
      case 'G':
        v = s;
        break;
      default:
        break;
    }
    if (!(v <= largest)) largest = v;  // a NaN activity counts as violated
    if (!(v <= tolerance)) ++count;
  }
  *infeasibility = largest;
  double sum = 0.0;
  for (int j = 0; j < n; ++j) sum += x[j] * x[j];
  *norm = std::sqrt(sum);
  if (print_flag) pmi_print_startpoint_info(model, count, *objective, largest, DBL_MAX);
  if (errors) *errors = objective_errors + slack_errors;
  if (violated) *violated = count;
  return 0;
}

}  // namespace pm

extern "C" int MSK_vararg(...) { return 0; }
