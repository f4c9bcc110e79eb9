// Sensitivity ranges of quadratic, cone and nonlinear models: a temporary
// linear model around the current solution (every variable a deviation
// from its value, active rows equalities) is solved as an LP from the
// solution's basis and ranged on the linear path; then the model is put
// back exactly as it was.
//
// The linear range functions send such models here; while this function
// ranges the temporary model the model's ranging mark is 2, and the range
// functions then take their linear path instead of coming back, so the
// two never call each other without end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr double kInf = 1e30;

// The ranging mark of the LP parameter block, restored on every exit.
class RangingMark {
 public:
  explicit RangingMark(ModelRecord* model) : pam_(model->splex_pam) {
    if (pam_) {
      kept_ = pam_->rangemode;
      pam_->rangemode = 1;
    }
  }
  void nested() {
    if (pam_) pam_->rangemode = 2;
  }
  ~RangingMark() {
    if (pam_) pam_->rangemode = kept_;
  }

 private:
  SplexPam* pam_;
  int kept_ = 0;
};

struct Kept {
  SolutionRecord* sol = nullptr;
  ModelRecord* presolved = nullptr;
  post_stack* postsolve = nullptr;
  std::vector<double> lower, upper, rhs;
  std::vector<char> types;
  std::vector<double> start;
  bool had_start = false;
};

int set_int(ModelRecord* model, int id, int v) { return PMsetModelIntParameter(model, id, v); }

// Puts the model back (data, result records, presolve state).
void restore(ModelRecord* model, Kept& kept, bool data_changed) {
  PMfreeSolverMemory(model);
  const int m = model->n_cons, n = model->n_vars;
  if (data_changed) {
    std::vector<int> rows(static_cast<std::size_t>(m)), cols(static_cast<std::size_t>(n));
    for (int i = 0; i < m; ++i) rows[static_cast<std::size_t>(i)] = i;
    for (int j = 0; j < n; ++j) cols[static_cast<std::size_t>(j)] = j;
    if (m > 0) {
      PMmodifyRHS(model, m, rows.data(), kept.rhs.data());
      PMmodifyConstraintType(model, m, rows.data(), kept.types.data());
    }
    set_int(model, PM_IPARAM_NLP_SOLVE_AS_LP, 0);
    if (n > 0) {
      PMmodifyUpperBounds(model, n, cols.data(), kept.upper.data());
      PMmodifyLowerBounds(model, n, cols.data(), kept.lower.data());
    }
  }
  PMdeleteSolution(&model->sol);
  PMfreeSolverMemory(model);
  model->sol = kept.sol;
  model->presolved_model = kept.presolved;
  model->postsolve_stack = kept.postsolve;
  kept.sol = nullptr;
  kept.presolved = nullptr;
  kept.postsolve = nullptr;
}

int nlp_ranges(ModelRecord* model, int* status, double* con_dec, double* con_inc,
               double* obj_dec, double* obj_inc, double* bnd_dec, double* bnd_inc) {
  // Without the LP parameter block the ranging mark that ends the nesting
  // has no home.
  if (!model->splex_pam) return PMERR_INFO_NOT_AVAILABLE;
  RangingMark mark(model);
  int lp_level = 0, nlp_level = 0;
  if (int rc = PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &lp_level)) return rc;
  if (int rc = PMgetModelIntParameter(model, PM_IPARAM_NLP_PRINTLEVEL, &nlp_level)) return rc;
  PMlogmod(model, std::max(lp_level, nlp_level), "Range analysis is switching to NLP/QP mode\n");
  const SolutionRecord* s = model->sol;
  const int ps = s ? s->primal_status : 0, bs = s ? s->basis_status : 0;
  if (!s || !(ps == 1 || ps == 5 || ps == 7 || ps == 8) || !(bs == 1 || bs == 2 || bs == 14) ||
      !s->primal || !s->col_basis_status || (model->n_cons > 0 && (!s->slacks || !s->row_basis_status)))
    return PMERR_INFO_NOT_AVAILABLE;

  const int m = model->n_cons, n = model->n_vars;
  Kept kept;
  kept.sol = model->sol;
  kept.presolved = model->presolved_model;
  kept.postsolve = model->postsolve_stack;
  model->sol = nullptr;
  model->presolved_model = nullptr;
  model->postsolve_stack = nullptr;
  if (int rc = PMallocateSolution(model)) {
    PMdeleteSolution(&model->sol);
    model->sol = kept.sol;
    model->presolved_model = kept.presolved;
    model->postsolve_stack = kept.postsolve;
    return rc;
  }
  kept.lower.assign(model->lower_bounds, model->lower_bounds + n);
  kept.upper.assign(model->upper_bounds, model->upper_bounds + n);
  kept.rhs.assign(model->rhs, model->rhs + m);
  kept.types.assign(model->row_senses, model->row_senses + m);
  kept.had_start = model->primal_start != nullptr;
  if (kept.had_start) kept.start.assign(model->primal_start, model->primal_start + n);

  const SolutionRecord& k = *kept.sol;
  const std::vector<double> x(k.primal, k.primal + n);
  const std::vector<double> slack(k.slacks ? k.slacks : k.primal, (k.slacks ? k.slacks : k.primal) + m);
  const std::vector<int> cstat(k.col_basis_status, k.col_basis_status + n);
  const std::vector<int> rstat(k.row_basis_status ? k.row_basis_status : k.col_basis_status,
                               (k.row_basis_status ? k.row_basis_status : k.col_basis_status) + m);

  int result = 0;
  int solve_status = 0;
  double feastol = 0.0, nlp_feastol = 0.0;
  int printlevel = 0, prelevel = 0;
  {
    PMloadVarStartPoint(model, x.data());
    // Columns: deviations from the solution values.
    for (int j = 0; j < n; ++j) {
      if (cstat[static_cast<std::size_t>(j)] >= 0) {
        const double l = kept.lower[static_cast<std::size_t>(j)];
        const double u = kept.upper[static_cast<std::size_t>(j)];
        if (l > -kInf) {
          const double v = -std::fabs(x[static_cast<std::size_t>(j)] - l);
          PMmodifyLowerBounds(model, 1, &j, &v);
        }
        if (u < kInf) {
          const double v = std::fabs(u - x[static_cast<std::size_t>(j)]);
          PMmodifyUpperBounds(model, 1, &j, &v);
        }
      } else {
        const double zero = 0.0;
        PMmodifyUpperBounds(model, 1, &j, &zero);
        PMmodifyLowerBounds(model, 1, &j, &zero);
      }
    }
    // Rows: the slack as right-hand side; active rows become equalities.
    std::vector<bool> made_equality(static_cast<std::size_t>(m), false);
    for (int i = 0; i < m; ++i) {
      const double si = slack[static_cast<std::size_t>(i)];
      PMmodifyRHS(model, 1, &i, &si);
      const int st = rstat[static_cast<std::size_t>(i)];
      if (kept.types[static_cast<std::size_t>(i)] == 'E') {
        if (std::fabs(si) > 1e-8) {
          const double zero = 0.0;
          PMmodifyRHS(model, 1, &i, &zero);
        }
      } else if (st == -4 || st == -3 || st == -2 || st == -1) {
        if (st == -4) {
          const double zero = 0.0;
          PMmodifyRHS(model, 1, &i, &zero);
        }
        const char e = 'E';
        PMmodifyConstraintType(model, 1, &i, &e);
        made_equality[static_cast<std::size_t>(i)] = true;
      }
    }
    set_int(model, PM_IPARAM_NLP_SOLVE_AS_LP, 1);
    set_int(model, PM_IPARAM_SOLVER_IUSOL, 1);
    PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &feastol);
    PMgetModelDouParameter(model, PM_DPARAM_NLP_FEASTOL, &nlp_feastol);
    PMsetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, 2 * nlp_feastol);
    PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &printlevel);
    set_int(model, PM_IPARAM_LP_PRINTLEVEL, 0);
    PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &prelevel);

    int basics = 0;
    for (int st : cstat) basics += st >= 0;
    for (int st : rstat) basics += st >= 0;
    if (basics == m) PMloadBasis(model, cstat.data(), rstat.data());

    const int rc = PMoptimize(model, 0, &solve_status);
    set_int(model, PM_IPARAM_LP_PRINTLEVEL, printlevel);
    set_int(model, PM_IPARAM_LP_PRELEVEL, prelevel);
    PMsetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, feastol);

    if (rc) {
      result = rc;
    } else {
      int model_status = 0;
      PMgetInfo(model, PM_IINFO_MODEL_STATUS, &model_status);
      if (status) *status = model_status;
      if (model_status == 1 || model_status == 2) {
        mark.nested();
        int q = 0;
        if (con_dec && con_inc) q = PMgetConstraintRanges(model, con_dec, con_inc);
        SolutionRecord* fresh = model->sol;
        for (int j = 0; fresh && fresh->col_basis_status && j < n; ++j)
          if (fresh->col_basis_status[j] < 0) {
            const int was = cstat[static_cast<std::size_t>(j)];
            fresh->col_basis_status[j] = was < 0 ? was : -4;
          }
        for (int i = 0; fresh && fresh->row_basis_status && i < m; ++i)
          if (fresh->row_basis_status[i] < 0) {
            const int was = rstat[static_cast<std::size_t>(i)];
            fresh->row_basis_status[i] = was < 0 ? was : -4;
            // The row gets its own type back for the ranging; changed in
            // place so that the solved basis stays resident.
            if (made_equality[static_cast<std::size_t>(i)])
              model->row_senses[i] = kept.types[static_cast<std::size_t>(i)];
          }
        if (q == 0 && obj_dec && obj_inc) q = PMgetObjectiveRanges(model, obj_dec, obj_inc);
        if (q != 0 || !bnd_dec)
          result = q;
        else if (bnd_inc)
          result = PMgetBoundRanges(model, bnd_dec, bnd_inc);
      } else if (model_status == 10) {
        result = 0;
      } else {
        result = PMERR_INFO_NOT_AVAILABLE;
      }
    }
  }
  restore(model, kept, true);
  if (kept.had_start)
    PMloadVarStartPoint(model, kept.start.data());
  else
    PMloadVarStartPoint(model, nullptr);
  return result;
}

}  // namespace

}  // namespace pm

extern "C" PM_API int PMgetNLPRanges(pPMmodel pModel, int* pnStatus, double* padConDec,
                                     double* padConInc, double* padObjDec, double* padObjInc,
                                     double* padBndDec, double* padBndInc) {
  if (pnStatus) *pnStatus = 0;
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::nlp_ranges(pModel, pnStatus, padConDec, padConInc, padObjDec, padObjInc,
                          padBndDec, padBndInc);
  });
}
