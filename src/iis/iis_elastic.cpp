// Two ways to narrow the rows of an infeasible model without testing them
// one by one: the elastic filter hardens, wave after wave, the rows whose
// artificials the elastic solutions need until the elastic model becomes
// infeasible; the fast scan reads the IIS from one vertex of the normalized
// dual of the zero-objective model (a Farkas certificate).
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "iis/iis_filters.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

bool solved_status(int s) {
  return s == PM_STATUS_OPTIMAL || s == PM_STATUS_BASIC_OPTIMAL || s == PM_STATUS_UNBOUNDED ||
         s == PM_STATUS_FEASIBLE || s == PM_STATUS_LOCAL_OPTIMAL;
}

// The elastic waves: necessary rows of the elastic filter.
int elastic_rows(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  IISInfoRecord* rec = model->iis_info;
  if (w->print_level >= 1) w->progress_lines = 0;
  w->step = kStepNecRows;
  iis_progress(model, w, 0);
  int rc = iis_limit_check(model);
  if (w->norm != IIS_NORM_ONE_OBJ) return rc;
  const int n = w->ncols, m = w->nrows;
  std::vector<int> position(static_cast<size_t>(m), -1);
  for (size_t q = 0; q < w->row_info.size(); ++q) position[static_cast<size_t>(w->row_info[q].index)] = static_cast<int>(q);
  std::vector<double> x;
  while (!rc) {
    iis_progress(model, w, 0);
    if ((rc = iis_limit_check(model))) break;
    int answer = kAnswerUndecided;
    if ((rc = iis_solve_model(model, w, &answer))) break;
    int status = PM_STATUS_UNKNOWN;
    PMgetInfo(model, w->is_mip ? PM_IINFO_MIP_STATUS : PM_IINFO_MODEL_STATUS, &status);
    if (!solved_status(status)) break;
    x.assign(static_cast<size_t>(model->n_vars), 0.0);
    const int xrc = w->is_mip ? PMgetMIPPrimalSolution(model, x.data()) : PMgetPrimalSolution(model, x.data());
    if (xrc) continue;
    int hardened = 0;
    bool failed = false;
    for (int i = 0; i < m && !failed; ++i) {
      IISVecInfo& info = w->row_info[static_cast<size_t>(position[static_cast<size_t>(i)])];
      bool hard = false;
      if (std::fabs(x[static_cast<size_t>(n + i)]) > w->feastol) {
        int j = n + i;
        double zero = 0.0;
        if (PMmodifyUpperBounds(model, 1, &j, &zero)) failed = true;
        hard = true;
      }
      if (!failed && w->row_types[static_cast<size_t>(i)] == 'E') {
        const int k = iis_eq_position(w, i);
        if (k >= 0 && std::fabs(x[static_cast<size_t>(n + m + k)]) > w->feastol) {
          int j = n + m + k;
          double zero = 0.0;
          if (PMmodifyUpperBounds(model, 1, &j, &zero)) failed = true;
          hard = true;
        }
      }
      if (hard && !failed && info.state != kStateInIis) {
        info.state = kStateInIis;
        l.rows[(*l.iis_rows)++] = i;
        ++hardened;
      }
    }
    // A pass that hardens nothing leaves the model as it was: the next solve
    // would repeat it until a limit. Stop here.
    if (!failed && hardened == 0) break;
  }
  for (IISVecInfo& info : w->row_info)
    if (info.state != kStateInIis) {
      info.state = kStateRemoved;
      if (rec) {
        ++rec->removed_rows;
        --rec->candidates_left;
      }
    }
  iis_progress(model, w, 0);
  if (!rc) rc = iis_limit_check(model);
  if (rec) rec->candidates_left -= *l.iis_rows;
  return rc;
}

}  // namespace

int iis_run_xelasf_0(ModelRecord* model, const IisLists& l) {
  IISWorkRecord w;
  bool stop = false;
  int rc = iis_run_setup(model, &w, l, kRunElastic, &stop);
  if (!rc && !stop) {
    const int lv = w.level;
    *l.suf_rows = *l.iis_rows = *l.suf_bounds = *l.iis_bounds = 0;
    if (lv & PM_NECESSARY_ROWS) {
      iis_com_prn_start(model, w.print_level, kStepNecRows);
      rc = elastic_rows(model, &w, l);
      iis_com_prn_finish(model, w.print_level, kStepNecRows);
      if (!rc) rc = iis_limit_check(model);
    }
    const bool bound_step = iis_runs_bound_step(lv);
    if (!rc && bound_step) {
      // The rows left out of the IIS are switched off for the bound step,
      // so that it judges the bounds against the hardened rows alone.
      for (const IISVecInfo& info : w.row_info)
        if (!rc && info.state == kStateRemoved) rc = iis_com_dsb_row(model, &w, info.index);
      if (!rc) {
        iis_com_prn_start(model, w.print_level, kStepNecBounds);
        rc = iis_xdelef_find_nec_cols(model, &w, l);
        iis_com_prn_finish(model, w.print_level, kStepNecBounds);
      }
      if (!rc) rc = iis_limit_check(model);
    }
    if (!rc) rc = iis_com_restore_org(model, &w);
    if (!rc && (lv & PM_SUFFICIENT_ROWS)) {
      if (IISInfoRecord* rec = model->iis_info)
        rec->candidates_left = *l.iis_rows + ((lv & PM_SUFFICIENT_COLS) ? *l.iis_bounds : 0);
      iis_com_prn_start(model, w.print_level, kStepSufRows);
      rc = iis_xdelef_find_suf_rows(model, &w, l);
      iis_com_prn_finish(model, w.print_level, kStepSufRows);
    }
    if (!rc && (lv & PM_SUFFICIENT_COLS) && bound_step) {
      iis_com_prn_start(model, w.print_level, kStepSufBounds);
      rc = iis_xdelef_find_suf_cols(model, &w, l);
      iis_com_prn_finish(model, w.print_level, kStepSufBounds);
    }
  }
  const int crc = iis_run_cleanup(model, &w);
  return rc ? rc : crc;
}

int iis_run_xvl_d(ModelRecord* model, const IisLists& l) {
  if (!l.iis_rows && !l.rows) return PMERR_NULL_POINTER;
  IISInfoRecord* rec = model->iis_info;
  int level = 1;
  PMgetModelIntParameter(model, PM_IPARAM_IIS_ANALYZE_LEVEL, &level);
  const bool bound_step = (level & PM_NECESSARY_COLS) || (level & PM_SUFFICIENT_COLS);
  if (rec && model->sol) {
    rec->sim_iter = model->sol->sim_iter;
    rec->bar_iter = model->sol->bar_iter;
    rec->nlp_iter = model->sol->nlp_iter;
  }
  if (l.suf_rows) *l.suf_rows = 0;
  if (l.iis_rows) *l.iis_rows = 0;
  *l.suf_bounds = *l.iis_bounds = 0;

  IISWorkRecord w;
  int rc = iis_com_init_uinfo(model, &w);
  if (!rc) rc = iis_com_alloc_vec(&w);
  if (!rc && iis_com_read_lpdata(model, &w)) rc = PMERR_INTERNAL_ERROR;
  ModelRecord* dual = nullptr;
  IISWorkRecord dw;
  const int n = w.ncols, m = w.nrows;
  std::vector<double> dual_cost;
  if (!rc) {
    std::iota(w.col_list.begin(), w.col_list.begin() + n, 0);
    std::vector<double> zeros(static_cast<size_t>(n), 0.0);
    if (n > 0 && PMmodifyObjective(model, n, w.col_list.data(), zeros.data())) rc = PMERR_INTERNAL_ERROR;
  }
  if (!rc) {
    int e = 0;
    dual = PMcreateModel(model->env, &e);
    if (!dual || e || PMgetDualModel(model, dual)) rc = PMERR_INTERNAL_ERROR;
  }
  int nd = 0;
  if (!rc) {
    nd = dual->n_vars;
    // Columns of a nonpositive dual become nonnegative ones.
    for (int j = 0; j < nd && !rc; ++j) {
      if (!(dual->lower_bounds[j] <= -kIisInf && dual->upper_bounds[j] == 0.0)) continue;
      const int b = dual->column_starts[j];
      const int e = dual->column_lengths ? b + dual->column_lengths[j] : dual->column_starts[j + 1];
      std::vector<int> rows;
      std::vector<double> vals;
      for (int k = b; k < e; ++k) {
        rows.push_back(dual->row_indices[k]);
        vals.push_back(-dual->values[k]);
      }
      double c = -dual->objective[j], lo = 0.0, up = kIisInf;
      if ((!rows.empty() && PMmodifyAj(dual, j, static_cast<int>(rows.size()), rows.data(), vals.data())) ||
          PMmodifyObjective(dual, 1, &j, &c) || PMmodifyUpperBounds(dual, 1, &j, &up) ||
          PMmodifyLowerBounds(dual, 1, &j, &lo))
        rc = PMERR_INTERNAL_ERROR;
    }
  }
  if (!rc) {
    // The normalizing row: the dual costs over all columns equal a positive value.
    double total = 0.0;
    std::vector<int> start{0, nd}, cols(static_cast<size_t>(nd));
    std::vector<double> vals(static_cast<size_t>(nd));
    for (int j = 0; j < nd; ++j) {
      cols[static_cast<size_t>(j)] = j;
      vals[static_cast<size_t>(j)] = dual->objective[j];
      total += std::fabs(dual->objective[j]);
    }
    double rhs = std::max(nd > 0 ? total / nd : 0.0, static_cast<double>(nd));
    char type = 'E';
    char name[] = "CONESLIC";
    char* names[] = {name};
    if (PMaddConstraints(dual, 1, &type, dual->row_name_text ? names : nullptr, start.data(), vals.data(), cols.data(), &rhs))
      rc = PMERR_INTERNAL_ERROR;
    dual_cost.assign(vals.begin(), vals.end());
  }
  if (!rc) {
    rc = iis_com_init_uinfo(dual, &dw);
    dw.host_callback = model->cbfunc;
    dw.host_callback_data = model->cbdata;
    dual->cbfunc = model->cbfunc;
    dual->cbdata = model->cbdata;
  }
  int basis_code = 0;
  if (!rc) {
    dw.is_lp = 1;
    dw.method = PM_IIS_FSC_FILTER;
    dw.norm = IIS_NORM_ONE_ORG;  // classification of the dual's solves by status
    dw.print_level = w.print_level;
    rc = iis_com_set_uinfo(model, &w, &basis_code);
  }
  if (!rc) rc = iis_com_set_solver(dual, &dw);
  // A vertex of the normalized dual is an IIS: solve it by the simplex
  // without presolve, so that the solution read is a basic one.
  if (!rc) PMsetModelIntParameter(dual, PM_IPARAM_LP_PRELEVEL, 0);
  if (!rc) {
    dw.is_lp = 1;
    dw.feastol = 1e-7;
    PMgetModelDouParameter(dual, PM_DPARAM_SOLVER_FEASTOL, &dw.feastol);
    w.step = kStepNecRows;
    iis_progress(model, &w, 0);
    rc = iis_limit_check(model);
  }
  iis_com_prn_start(model, w.print_level, kStepNecRows);
  std::vector<double> y;
  if (!rc) {
    // Solve the dual; a zero solution is solved again with its own costs.
    for (int pass = 0; !rc; ++pass) {
      int answer = kAnswerUndecided;
      // The dual's solves count in the model's record and spend its budget.
      dual->iis_info = model->iis_info;
      rc = iis_solve_model(dual, &dw, &answer);
      dual->iis_info = nullptr;
      if (rc) break;
      y.assign(static_cast<size_t>(dual->n_vars), 0.0);
      PMgetPrimalSolution(dual, y.data());
      bool nonzero = false;
      for (double v : y)
        if (std::fabs(v) > dw.feastol) nonzero = true;
      if (nonzero || pass > 0) break;
      // A pass that changes nothing would repeat: one re-solve with the saved costs, then stop.
      std::vector<int> idx(static_cast<size_t>(nd));
      std::iota(idx.begin(), idx.end(), 0);
      PMmodifyObjective(dual, nd, idx.data(), dual_cost.data());
    }
  }
  if (!rc) {
    for (int i = 0; i < m; ++i) {
      if (std::fabs(y[static_cast<size_t>(i)]) <= dw.feastol) {
        if (rec) {
          ++rec->removed_rows;
          --rec->candidates_left;
        }
      } else {
        l.rows[(*l.iis_rows)++] = i;
      }
    }
  }
  iis_com_prn_finish(model, w.print_level, kStepNecRows);
  if (!rc && bound_step) {
    iis_com_prn_start(model, w.print_level, kStepNecBounds);
    for (int j = m; j < nd; ++j) {
      if (y[static_cast<size_t>(j)] <= dw.feastol) {
        if (rec) ++rec->removed_bounds;
        continue;
      }
      const int b = dual->column_starts[j];
      if ((dual->column_lengths ? dual->column_lengths[j] : dual->column_starts[j + 1] - b) <= 0) continue;
      const int k = dual->row_indices[b];
      if (k >= n) continue;
      const double coef = dual->values[b];
      const double d = dual_cost[static_cast<size_t>(j)];
      const double lo = w.lower[static_cast<size_t>(k)], up = w.upper[static_cast<size_t>(k)];
      int side = 0;
      if (lo == up && lo == -d && d > -kIisInf) side = coef <= 0 ? +1 : -1;
      else if (d == lo) side = -1;
      else if (d == -up) side = +1;
      if (side == 0) continue;
      l.bound_cols[*l.iis_bounds] = k;
      l.bound_sides[(*l.iis_bounds)++] = side;
    }
    // Zero bounds are sign conditions of the dual rows: a slack row marks one.
    std::vector<double> slack(static_cast<size_t>(dual->n_cons), 0.0);
    PMgetSlacks(dual, slack.data());
    for (int r = 0; r < n; ++r) {
      if (std::fabs(slack[static_cast<size_t>(r)]) > dw.feastol) {
        l.bound_cols[*l.iis_bounds] = r;
        l.bound_sides[(*l.iis_bounds)++] = dual->row_senses[r] == 'L' ? -1 : +1;
      } else if (rec) {
        ++rec->removed_bounds;
      }
    }
    iis_com_prn_finish(model, w.print_level, kStepNecBounds);
  }
  if (dual) {
    if (model->sol && dual->sol) {
      model->sol->sim_iter += dual->sol->sim_iter;
      model->sol->bar_iter += dual->sol->bar_iter;
    }
    dual->iis_info = nullptr;
    dual->cbfunc = nullptr;
    PMdeleteModel(&dual);
  }
  // Sufficient steps on the model's own augmented form.
  if (!rc && ((level & PM_SUFFICIENT_ROWS) || ((level & PM_SUFFICIENT_COLS) && bound_step))) {
    rc = iis_com_set_augmod(model, &w);
    if (!rc) rc = iis_com_read_augcounts(model, &w);
    if (!rc) rc = iis_com_set_solver(model, &w);
    if (!rc && (level & PM_SUFFICIENT_ROWS)) {
      iis_com_prn_start(model, w.print_level, kStepSufRows);
      rc = iis_xdelef_find_suf_rows(model, &w, l);
      iis_com_prn_finish(model, w.print_level, kStepSufRows);
    }
    if (!rc && (level & PM_SUFFICIENT_COLS) && bound_step) {
      iis_com_prn_start(model, w.print_level, kStepSufBounds);
      rc = iis_xdelef_find_suf_cols(model, &w, l);
      iis_com_prn_finish(model, w.print_level, kStepSufBounds);
    }
  }
  const int crc = iis_run_cleanup(model, &w);
  return rc ? rc : crc;
}

}  // namespace pm
