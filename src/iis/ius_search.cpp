// `PMfindIUS`: the columns that the unboundedness of a model needs. For a
// pure LP the default reads them from the extreme ray of the last simplex
// solve (the entering column and the basic structural columns of the ray);
// otherwise a deletion filter over columns fixes each column at 0 in turn and
// keeps the ones whose fixing makes the model bounded. A MIP is first
// searched on its continuous relaxation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "iis/iis_pam.h"
#include "iis/iis_work.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

namespace {

double now_seconds() { return lt_get_dsec(lt_get_realtime()); }

void ius_com_prn_progress(ModelRecord* model, IISWorkRecord* w, const int* ius_cols, const int* suf_cols,
                          int active, int label, int force) {
  IUSInfoRecord* rec = model->ius_info;
  if (!rec) return;
  const lt_time now = lt_get_cputime();
  rec->elapsed_time = lt_diff_time(&now, &rec->start_time);
  if (!force) {
    if (w->print_level <= 0) return;
    if (now_seconds() - w->last_progress_time < kIisProgressInterval) return;
  }
  w->last_progress_time = now_seconds();
  char line[512];
  const char* title = w->is_mip ? "#MILP" : "#LP";
  const double iters = rec->sim_iter + rec->bar_iter;
  const int seconds = lt_get_sec(rec->elapsed_time);
  if (w->progress_lines % kIisHeaderEvery == 0) {
    if (w->print_level >= 3)
      std::snprintf(line, sizeof line, "\n\n%-18s %8s %6s %6s %6s %6s %6s\n", "KEEP/DELE(COL)", "ITER", "TIME",
                    title, "IUS_C", "SUFF_C", "ACTV_C");
    else if (w->print_level == 2)
      std::snprintf(line, sizeof line, "\n\n%8s %6s %6s %12s %6s %6s %6s %4s\n", "ITER", "TIME", title, "INFEAS",
                    "IUS_C", "SUFF_C", "ACTV_C", "STAT");
    else
      std::snprintf(line, sizeof line, "\n\n%8s %6s %6s %6s %6s\n", "ITER", title, "IIS_C", "SUFF_C", "ACTV_C");
    PMlogmod(model, 1, "%s", line);
    w->progress_lines = 1;
  } else {
    ++w->progress_lines;
  }
  if (w->print_level >= 3) {
    std::snprintf(line, sizeof line, "\n%18d %8g %6d %6d %6d %6d %6d %4d", label, iters, seconds, w->nsolves,
                  *ius_cols, *suf_cols, active, w->last_status);
  } else if (w->print_level == 2) {
    double infeas = 0.0;
    PMgetInfo(model, w->is_mip ? PM_DINFO_MIP_PFEAS : PM_DINFO_DINFEAS, &infeas);
    std::snprintf(line, sizeof line, "\n%8g %6d %6d %12.3e %6d %6d %6d %4d", iters, seconds, w->nsolves, infeas,
                  *ius_cols, *suf_cols, active, w->last_status);
  } else {
    std::snprintf(line, sizeof line, "\n%8g %6d %6d %6d %6d %4d", iters, w->nsolves, *ius_cols, *suf_cols, active,
                  w->last_status);
  }
  PMlogmod(model, 1, "%s", line);
  std::fflush(stdout);
}

// Fixes column j at 0; the old bounds go to lo, up.
int fix_column(ModelRecord* model, int j, double* lo, double* up) {
  if (PMgetLowerBoundj(model, j, lo) || PMgetUpperBoundj(model, j, up)) return PMERR_INTERNAL_ERROR;
  double zero = 0.0;
  if (PMmodifyLowerBounds(model, 1, &j, &zero) || PMmodifyUpperBounds(model, 1, &j, &zero))
    return PMERR_INTERNAL_ERROR;
  return 0;
}

int restore_column(ModelRecord* model, int j, double lo, double up) {
  if (PMmodifyLowerBounds(model, 1, &j, &lo) || PMmodifyUpperBounds(model, 1, &j, &up)) return PMERR_INTERNAL_ERROR;
  return 0;
}

void add_counts(ModelRecord* model, const IISWorkRecord* w, bool mip) {
  IUSInfoRecord* rec = model->ius_info;
  if (!rec) return;
  if (mip && model->mipsol) {
    rec->sim_iter += model->mipsol->sim_iter;
    rec->bar_iter += model->mipsol->bar_iter;
    rec->nlp_iter += model->mipsol->nlp_iter;
    ++rec->mip_solves;
  } else if (model->sol) {
    rec->sim_iter += model->sol->sim_iter;
    rec->bar_iter += model->sol->bar_iter;
    rec->nlp_iter += model->sol->nlp_iter;
    if (w->is_nlp) ++rec->nlp_solves;
    else ++rec->lp_solves;
  }
}

// One solve of the column loop (single attempt); the status goes to *status.
int ius_solve(ModelRecord* model, IISWorkRecord* w, int* status) {
  const int method = w->first_solve ? w->top_method : w->reopt_method;
  w->first_solve = 0;
  int it = 0, tm = 0, mip_pre = 0;
  PMgetModelIntParameter(model, w->is_nlp ? PM_IPARAM_NLP_ITRLMT : PM_IPARAM_LP_ITRLMT, &it);
  PMgetModelIntParameter(model, PM_IPARAM_SOLVER_TIMLMT, &tm);
  PMgetModelIntParameter(model, PM_IPARAM_MIP_PRELEVEL, &mip_pre);
  double ft = 1e-7, ot = 1e-7;
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &ft);
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, &ot);
  PMsetModelIntParameter(model, PM_IPARAM_SOLVER_USECUTOFFVAL, 0);
  int rc = iis_com_chk_all_limits(model, w);
  if (!rc) {
    if (model->sol) model->sol->sim_iter = model->sol->bar_iter = model->sol->nlp_iter = 0.0;
    if (w->is_mip) {
      rc = w->use_gop ? pmi_solve_gop(model, status) : pmi_solve_mip(model, status);
    } else {
      rc = pmi_optimize(model, method, status);
      if (rc == PMERR_NOT_CONVEX) rc = pmi_optimize(model, PM_METHOD_NLP, status);
    }
    add_counts(model, w, w->is_mip != 0);
  }
  PMsetModelIntParameter(model, w->is_nlp ? PM_IPARAM_NLP_ITRLMT : PM_IPARAM_LP_ITRLMT, it);
  PMsetModelIntParameter(model, PM_IPARAM_SOLVER_TIMLMT, tm);
  PMsetModelIntParameter(model, PM_IPARAM_MIP_PRELEVEL, mip_pre);
  PMsetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, ft);
  PMsetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, ot);
  ++w->nsolves;
  w->last_status = *status;
  return rc;
}

// The columns of the extreme ray of the last solve.
int ray_mode(ModelRecord* model, IISWorkRecord* w, IUSInfoRecord* rec, int level) {
  rec->num_ius_cols = rec->num_suf_cols = 0;
  int status = PM_STATUS_UNKNOWN;
  if (!model->sol || model->sol->model_status != PM_STATUS_UNBOUNDED || !model->sol->col_basis_status) {
    if (int rc = pmi_optimize(model, PM_METHOD_PSIMPLEX, &status)) return rc;
    add_counts(model, w, false);
  }
  const int n = model->n_vars, m = model->n_cons;
  int entering = -1;
  std::vector<double> ray(static_cast<size_t>(n), 0.0), row_ray(static_cast<size_t>(m), 0.0);
  if (PMgetExtremeRay(model, &entering, ray.data(), row_ray.data())) return PMERR_INFO_NOT_AVAILABLE;
  std::vector<int> cstat(static_cast<size_t>(n)), rstat(static_cast<size_t>(m));
  if (PMgetBasis(model, cstat.data(), rstat.data())) return PMERR_INFO_NOT_AVAILABLE;
  if (entering >= 0 && entering < n) rec->cols[rec->num_ius_cols++] = entering;
  for (int j = 0; j < n; ++j)
    if (j != entering && cstat[static_cast<size_t>(j)] >= 0 && ray[static_cast<size_t>(j)] != 0.0)
      rec->cols[rec->num_ius_cols++] = j;
  if (!(level & kIusSufficientCols)) return 0;
  for (int k = 0; k < rec->num_ius_cols; ++k) {
    const int j = rec->cols[k];
    double lo = 0.0, up = 0.0;
    if (fix_column(model, j, &lo, &up)) return PMERR_INTERNAL_ERROR;
    if (w->print_level > 1) PMlogmod(model, 1, " Analyzing col[%d].\n", j);
    int st = PM_STATUS_UNKNOWN;
    const int src = pmi_optimize(model, PM_METHOD_PSIMPLEX, &st);
    add_counts(model, w, false);
    if (src) st = src;
    bool stop = false;
    if (st == PM_STATUS_BASIC_OPTIMAL) {
      std::swap(rec->cols[k], rec->cols[rec->num_suf_cols]);
      ++rec->num_suf_cols;
    } else if (st != PM_STATUS_INFEASIBLE && st != PM_STATUS_LOCAL_INFEASIBLE && st != PM_STATUS_UNBOUNDED) {
      stop = true;
    }
    if (restore_column(model, j, lo, up)) return PMERR_INTERNAL_ERROR;
    if (stop) break;
  }
  return 0;
}

// The deletion filter over columns.
int column_mode(ModelRecord* model, IISWorkRecord* w, IUSInfoRecord* rec) {
  rec->num_ius_cols = rec->num_suf_cols = 0;
  const int n = model->n_vars;
  std::vector<IISVecInfo> order(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    const int b = model->column_starts[j];
    const int len = model->column_lengths ? model->column_lengths[j] : model->column_starts[j + 1] - b;
    order[static_cast<size_t>(j)] = IISVecInfo{j, -len, 0};
  }
  std::stable_sort(order.begin(), order.end(), [](const IISVecInfo& a, const IISVecInfo& b) { return a.priority > b.priority; });
  rec->work = w;
  int force_level = w->print_level;
  if (model->owner_model) PMgetModelIntParameter(model->owner_model, PM_IPARAM_IIS_PRINT_LEVEL, &force_level);
  struct Fixed { int j; double lo, up; };
  std::vector<Fixed> eliminated;
  int rc = 0;
  for (size_t q = 0; q < order.size() && !rc; ++q) {
    const int j = order[q].index;
    ius_com_prn_progress(model, w, &rec->num_ius_cols, &rec->num_suf_cols, n - j, j, force_level > 2);
    lt_time start = model->iis_info ? model->iis_info->start_time : rec->start_time;
    if (timelapsed(model, start, kIisCheckLocation, 1, -1.0) < 0) {
      rc = PMERR_USER_INTERRUPT;
      break;
    }
    double lo = 0.0, up = 0.0;
    if (fix_column(model, j, &lo, &up)) {
      rc = PMERR_INTERNAL_ERROR;
      break;
    }
    if (w->print_level > 15) PMlogmod(model, 1, "\nTesting column %d.", j);
    int status = PM_STATUS_UNKNOWN;
    const int src = ius_solve(model, w, &status);
    if (src == PMERR_ITERATION_LIMIT || src == PMERR_TIME_LIMIT) {
      restore_column(model, j, lo, up);
      rc = src;
      break;
    }
    const bool known = (status >= 1 && status <= 6) || status == 8 || status == 9;
    if (src || !known) {
      restore_column(model, j, lo, up);
      rc = src;
      break;
    }
    if (status == PM_STATUS_UNBOUNDED || status == PM_STATUS_INFORUNB || status == PM_STATUS_LOCAL_INFEASIBLE) {
      eliminated.push_back(Fixed{j, lo, up});
      if (w->print_level > 15) PMlogmod(model, 1, "\nEliminated column %d", j);
    } else {
      rec->cols[rec->num_ius_cols++] = j;
      if (restore_column(model, j, lo, up)) {
        rc = PMERR_INTERNAL_ERROR;
        break;
      }
      if (w->print_level > 15) PMlogmod(model, 1, "\nKept column %d", j);
    }
  }
  std::fflush(stdout);
  ius_com_prn_progress(model, w, &rec->num_ius_cols, &rec->num_suf_cols, 0, -1, 1);
  for (const Fixed& f : eliminated)
    if (restore_column(model, f.j, f.lo, f.up) && !rc) rc = PMERR_INTERNAL_ERROR;
  rec->work = nullptr;
  return rc;
}

}  // namespace

int PMI_find_ius_1(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  IUSInfoRecord* rec = model->ius_info;
  if (!rec) return PMERR_INFO_NOT_AVAILABLE;
  IISWorkRecord w;
  w.model = model;
  const int keys[] = {PM_IINFO_NUM_VARS, PM_IINFO_NUM_CONS, PM_IINFO_NUM_NONZ, PM_IINFO_NUM_QC_NONZ,
                      PM_IINFO_NUM_NLP_NONZ, PM_IINFO_NUM_NLPOBJ_NONZ, PM_IINFO_NUM_BIN, PM_IINFO_NUM_INT,
                      PM_IINFO_NUM_CONE_NONZ};
  int* dest[] = {&w.ncols, &w.nrows, &w.nnz, &w.nqc_nz, &w.nnlp_nz, &w.nnlpobj_nz, &w.nbin, &w.nint, &w.ncone_nz};
  for (size_t k = 0; k < std::size(keys); ++k)
    if (PMgetInfo(model, keys[k], dest[k])) return PMERR_INTERNAL_ERROR;
  w.is_mip = rec->is_mip, w.is_lp = rec->is_lp, w.is_nlp = rec->is_nlp, w.is_qcp = rec->is_qcp, w.is_socp = rec->is_socp;
  w.host_callback = model->cbfunc;
  w.host_callback_data = model->cbdata;
  w.first_solve = 1;
  if (int rc = PMgetModelIntParameter(model, PM_IPARAM_IIS_PRINT_LEVEL, &w.print_level)) return rc;
  if (int rc = PMgetModelIntParameter(model, PM_IPARAM_IIS_USE_GOP, &w.use_gop)) return rc;
  if (w.is_lp) {
    w.reopt_method = PM_METHOD_DSIMPLEX, w.reopt_fallback = PM_METHOD_PSIMPLEX;
    w.top_method = PM_METHOD_FREE, w.top_fallback = PM_METHOD_PSIMPLEX;
  } else {
    w.reopt_method = w.reopt_fallback = w.top_method = w.top_fallback = 0;
  }
  if (w.is_mip) {
    if (model->mipsol) rec->sim_iter += model->mipsol->sim_iter, rec->bar_iter += model->mipsol->bar_iter;
  } else if (model->sol) {
    rec->sim_iter += model->sol->sim_iter, rec->bar_iter += model->sol->bar_iter, rec->nlp_iter += model->sol->nlp_iter;
  }
  int method = 0, level = 2;
  PMgetModelIntParameter(model, PM_IPARAM_IIS_METHOD, &method);
  PMgetModelIntParameter(model, PM_IPARAM_IUS_ANALYZE_LEVEL, &level);
  int rc = (w.is_lp && (method == 0 || method == 5)) ? ray_mode(model, &w, rec, level) : column_mode(model, &w, rec);
  if (!rc) PMgetModelIntParameter(model, PM_IPARAM_IUS_ANALYZE_LEVEL, &rec->level);
  const char* title = " IUS final results   ";
  if (timelapsed(model, rec->start_time, PMI_LOC_FINAL, 1, -1.0) < 0) rc = PMERR_USER_INTERRUPT;
  if (rc) title = "IUS (partial) results";
  const lt_time now = lt_get_cputime();
  rec->elapsed_time = lt_diff_time(&now, &rec->start_time);
  if (w.print_level > 0)
    PMlogmod(model, 1,
             "\n\n*** %s ***\n\nNumber of necessary  columns = %8d \nNumber of sufficient columns = %8d \nSimplex "
             "iters                = %8g (%g)\nBarrier iters                = %8g\nNonlinear iters              = "
             "%8g\nNumber of nodes              = %8d\nTime (sec.)                  = %8d\n\n",
             title, rec->num_ius_cols, rec->num_suf_cols, rec->sim_iter, 0.0, rec->bar_iter, rec->nlp_iter,
             std::max({rec->lp_solves, rec->nlp_solves, rec->mip_solves}), lt_get_sec(rec->elapsed_time));
  return rc;
}

namespace {

int find_ius(ModelRecord* model, int level_arg) {
  int print_level = 1;
  PMgetModelIntParameter(model, PM_IPARAM_IIS_PRINT_LEVEL, &print_level);
  if (model->ind_applied) {
    if (print_level > 0)
      PMlogmod(model, 1, "%s", "\nIUS finder does not support models generated by linearization...");
    return PMERR_INFO_NOT_AVAILABLE;
  }
  int counts[8] = {};
  const int keys[] = {PM_IINFO_NUM_BIN, PM_IINFO_NUM_INT, PM_IINFO_NUM_QC_NONZ, PM_IINFO_NUM_NLP_NONZ,
                      PM_IINFO_NUM_NLPOBJ_NONZ, PM_IINFO_NUM_CONE_NONZ, PM_IINFO_NUM_VARS, PM_IINFO_NUM_CONS};
  for (int k = 0; k < 8; ++k)
    if (PMgetInfo(model, keys[k], &counts[k])) return PMERR_INTERNAL_ERROR;
  const bool is_mip = counts[0] + counts[1] > 0;
  int status = 1;
  if (!is_mip) {
    if (model->sol) PMgetInfo(model, PM_IINFO_MODEL_STATUS, &status);
  } else if (model->mipsol) {
    PMgetInfo(model, PM_IINFO_MIP_STATUS, &status);
  }
  if (status == 1 || status == 2 || status == 3 || status == 5 || status == 6 || status == 8)
    return PMERR_INFO_NOT_AVAILABLE;
  PMdeleteIUSInfo(&model->ius_info);
  if (model->ius_info) return PMERR_INTERNAL_ERROR;
  if (int rc = PMallocateIUSInfo(model)) return rc;
  IUSInfoRecord* rec = model->ius_info;
  rec->start_time = lt_get_cputime();
  rec->is_mip = is_mip;
  rec->is_qcp = counts[2] > 0;
  rec->is_nlp = counts[3] > 0 || counts[4] > 0;
  rec->is_socp = counts[5] > 0;
  rec->is_lp = !rec->is_qcp && !rec->is_nlp && !rec->is_socp && !is_mip;
  int level = level_arg;
  if (level <= 0) PMgetModelIntParameter(model, PM_IPARAM_IUS_ANALYZE_LEVEL, &level);
  // Overrides, put back in reverse on every exit.
  struct Saved { int id; int value; };
  std::vector<Saved> saved;
  auto set = [&](int id, int value) {
    Saved s{id, 0};
    if (int rc = PMgetModelIntParameter(model, id, &s.value)) return rc;
    saved.push_back(s);
    return PMsetModelIntParameter(model, id, value);
  };
  int rc = 0;
  if (print_level < 10)
    for (int id : {PM_IPARAM_LP_PRINTLEVEL, PM_IPARAM_NLP_PRINTLEVEL, PM_IPARAM_MIP_PRINTLEVEL, PM_IPARAM_MIP_PREPRINTLEVEL})
      set(id, 0);
  for (int id : {PM_IPARAM_LP_PRELEVEL, PM_IPARAM_NLP_PRELEVEL, PM_IPARAM_SOLVER_RESTART}) set(id, 0);
  if (!rc) rc = set(PM_IPARAM_SOLVER_IUSOL, 1);
  if (!rc) rc = set(PM_IPARAM_ALLOW_CNTRLBREAK, 1);
  if (!rc) {
    set(PM_IPARAM_GOP_USE_NLPSOLVE, 0);
    set(PM_IPARAM_GOP_LSOLBRANLIM, 0);
    rc = set(PM_IPARAM_IUS_ANALYZE_LEVEL, level);
  }
  const bool had_busy = model->iis_pam && model->iis_pam->busy;
  if (model->iis_pam) model->iis_pam->busy = 1;
  if (!rc && !is_mip) {
    rc = PMI_find_ius_1(model);
  } else if (!rc) {
    const int n = model->n_vars;
    std::vector<char> types(static_cast<size_t>(n) + 1, 'C');
    PMgetVarType(model, types.data());
    std::vector<int> all(static_cast<size_t>(n));
    std::iota(all.begin(), all.end(), 0);
    std::string cont(static_cast<size_t>(n), 'C');
    rc = PMmodifyVariableType(model, n, all.data(), cont.data());
    if (!rc) rc = set(PM_IPARAM_MIP_PRELEVEL, 0);
    if (!rc) rc = set(PM_IPARAM_MIP_PRELEVEL_TREE, 0);
    int lp_status = 0, found = 0;
    if (!rc) {
      if (model->sol) PMgetInfo(model, PM_IINFO_MODEL_STATUS, &lp_status);
      if (lp_status != PM_STATUS_UNBOUNDED) {
        if (print_level > 0) PMlogmod(model, 1, "%s", "\nSolving the relaxation ... ");
        PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
        pmi_optimize(model, PM_METHOD_FREE, &lp_status);
      }
      if (lp_status == PM_STATUS_UNBOUNDED) {
        if (print_level > 0) PMlogmod(model, 1, "%s", "\nSearching for an IUS in the unbounded LP relaxation ...");
        rec->is_mip = 0;
        rc = PMI_find_ius_1(model);
        rec->is_mip = 1;
        found = rec->num_ius_cols + rec->num_suf_cols;
      }
    }
    PMmodifyVariableType(model, n, all.data(), types.data());
    if (!rc && found == 0) rc = PMI_find_ius_1(model);
  }
  if (!rc) {
    rec->result = 0;
    model->last_optim_error = 0;
  } else {
    rec->result = rc;
  }
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) PMsetModelIntParameter(model, it->id, it->value);
  if (model->iis_pam) model->iis_pam->busy = had_busy ? 1 : 0;
  return rc;
}

}  // namespace

}  // namespace pm

extern "C" PM_API int PMfindIUS(pPMmodel pModel, int nLevel) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::find_ius(pModel, nLevel); });
}
