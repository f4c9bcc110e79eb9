// `PMfindIIS`: the frame of an IIS search. It refuses models it cannot
// analyse, drops set constructs and integrality for a search on a relaxation
// when that relaxation is infeasible, overrides the solver settings that
// would disturb the many re-solves, runs the first solve and one filter, and
// puts the model and every parameter back, also after a failure. It also
// installs the progress callback that reports a running search.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "iis/iis_filters.h"
#include "iis/iis_pam.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

namespace {

// One parameter the frame overrides during a search and puts back after.
struct Override {
  int id;          // parameter id
  bool is_double;  // a double parameter
  bool saved;      // the old value was read
  int old_int;
  double old_double;
};

// The overridden parameters, in the order of their restore.
class SavedParams {
 public:
  explicit SavedParams(ModelRecord* model) : model_(model) {}

  // Saves the parameter (once) and sets it; the set's code.
  int set(int id, double value, bool is_double = false) {
    Override* o = find(id);
    if (!o) {
      items_.push_back(Override{id, is_double, false, 0, 0.0});
      o = &items_.back();
    }
    if (!o->saved) {
      const int rc = is_double ? PMgetModelDouParameter(model_, id, &o->old_double)
                               : PMgetModelIntParameter(model_, id, &o->old_int);
      if (rc) return rc;
      o->saved = true;
    }
    return is_double ? PMsetModelDouParameter(model_, id, value)
                     : PMsetModelIntParameter(model_, id, static_cast<int>(value));
  }
  // Saves without setting.
  void keep(int id) {
    if (find(id)) return;
    Override o{id, false, false, 0, 0.0};
    if (PMgetModelIntParameter(model_, id, &o.old_int) == 0) o.saved = true;
    items_.push_back(o);
  }
  // The saved value of an int parameter (fallback when not saved).
  int old_int(int id, int fallback) const {
    for (const Override& o : items_)
      if (o.id == id && o.saved) return o.old_int;
    return fallback;
  }
  // Puts back every saved parameter in the restore order; 2015 when one of
  // the counted restores fails.
  int restore() {
    static const int kOrder[] = {PM_IPARAM_LP_PRINTLEVEL,     PM_IPARAM_NLP_PRINTLEVEL,
                                 PM_IPARAM_MIP_PRINTLEVEL,    PM_IPARAM_GOP_PRINTLEVEL,
                                 PM_IPARAM_MIP_PREPRINTLEVEL, PM_IPARAM_SOLVER_IUSOL,
                                 PM_IPARAM_ALLOW_CNTRLBREAK,  PM_IPARAM_LP_PRELEVEL,
                                 PM_IPARAM_SOLVER_RESTART,    PM_IPARAM_GOP_USE_NLPSOLVE,
                                 PM_IPARAM_GOP_LSOLBRANLIM,   PM_IPARAM_SOLVER_USECUTOFFVAL,
                                 PM_IPARAM_MIP_FP_MODE,       PM_IPARAM_MIP_HEULEVEL,
                                 PM_IPARAM_IIS_METHOD,        PM_IPARAM_IIS_INFEAS_NORM,
                                 PM_IPARAM_NLP_QUADCHK,       PM_IPARAM_GOP_LINEARZ,
                                 PM_IPARAM_MIP_PREHEU_LEVEL,  PM_DPARAM_CALLBACKFREQ,
                                 PM_IPARAM_NLP_SOLVE_AS_LP};
    int result = 0;
    for (int id : kOrder) {
      Override* o = find(id);
      if (!o || !o->saved) continue;
      const int rc = o->is_double ? PMsetModelDouParameter(model_, id, o->old_double)
                                  : PMsetModelIntParameter(model_, id, o->old_int);
      o->saved = false;
      if (rc && id != PM_IPARAM_NLP_QUADCHK && id != PM_IPARAM_GOP_LINEARZ) result = PMERR_INTERNAL_ERROR;
    }
    return result;
  }

 private:
  Override* find(int id) {
    for (Override& o : items_)
      if (o.id == id) return &o;
    return nullptr;
  }
  ModelRecord* model_;
  std::vector<Override> items_;
};

// The set constructs dropped for the search.
struct DroppedSets {
  bool dropped = false;
  int set_count = 0;
  int semicont_count = 0;
  int alldiff_count = 0;
};

void log_line(ModelRecord* model, int print_level, int at_least, const char* text) {
  if (print_level >= at_least) PMlogmod(model, 1, "%s", text);
}

void put_back_sets(ModelRecord* model, DroppedSets& d) {
  if (!d.dropped) return;
  model->set_count = d.set_count;
  model->semicont_count = d.semicont_count;
  model->alldiff_count = d.alldiff_count;
  d.dropped = false;
}

// Negates the objective (and its quadratic part) for a maximization model.
void flip_objective(ModelRecord* model) {
  for (int j = 0; j < model->n_vars; ++j) model->objective[j] = -model->objective[j];
  model->objective_constant = -model->objective_constant;
  for (int t = 0; t < model->qc_term_count; ++t)
    if (model->qc_term_rows && model->qc_term_rows[t] < 0) model->qc_term_coefs[t] = -model->qc_term_coefs[t];
}

// Lists and summary at the end of a search.
void print_summary(ModelRecord* model, const IISInfoRecord* r, const char* title) {
  const double debug_iters = 0.0;
  const int nodes = std::max({r->lp_solves, r->nlp_solves, r->mip_solves});
  PMlogmod(model, 1,
           "\n*** %s ***\n\nNumber of necessary  rows   = %8d \nNumber of sufficient rows   = %8d \nNumber of "
           "necessary  bounds = %8d \nNumber of sufficient bounds = %8d \nNumber of necessary  ints.  = %8d "
           "\nNumber of sufficient ints.  = %8d \nSimplex iters               = %8g (%g)\nBarrier iters       "
           "        = %8g\nNonlinear iters             = %8g\nNumber of nodes             = %8d\nTime (sec.) "
           "                = %8d\n\n",
           title, r->num_iis_rows - r->num_suf_rows, r->num_suf_rows, r->num_iis_bounds - r->num_suf_bounds,
           r->num_suf_bounds, r->count3 - r->count2, r->count2, r->sim_iter, debug_iters, r->bar_iter,
           r->nlp_iter, nodes, lt_get_sec(r->elapsed_time));
}

void print_lists(ModelRecord* model, IISInfoRecord* r, int level) {
  std::sort(r->rows, r->rows + r->num_suf_rows);
  std::sort(r->rows + r->num_suf_rows, r->rows + r->num_iis_rows);
  char name[256];
  if (level & PM_NECESSARY_ROWS) {
    PMlogmod(model, 1, "\nIIS Rows: %d", r->num_iis_rows);
    for (int k = 0; k < r->num_iis_rows; ++k) {
      if (!model->row_name_text || PMgetConstraintNamei(model, r->rows[k], name)) name[0] = '\0';
      PMlogmod(model, 1, "\nIIS row index:%03d: row[%3d]: %s %s", k, r->rows[k], name,
               k < r->num_suf_rows ? "(S)" : "");
    }
  }
  if (level & PM_NECESSARY_COLS) {
    PMlogmod(model, 1, "\nIIS Columns: %d", r->num_iis_bounds);
    for (int k = 0; k < r->num_iis_bounds; ++k) {
      if (!model->col_name_text || PMgetVariableNamej(model, r->cols[k], name)) name[0] = '\0';
      PMlogmod(model, 1, "\nIIS col index:%03d: col[%3d].%s: %s %s", k, r->cols[k], r->cols2[k] < 0 ? "L" : "U",
               name, k < r->num_suf_bounds ? "(S)" : "");
    }
  }
  if (level & PM_IIS_INTS) {
    PMlogmod(model, 1, "\nIIS Integer Restrictions: %d", r->count3);
    for (int k = 0; k < r->count3; ++k) {
      if (!model->col_name_text || PMgetVariableNamej(model, r->cols3[k], name)) name[0] = '\0';
      PMlogmod(model, 1, "\nIIS int index:%03d: int[%3d]: %s %s", k, r->cols3[k], name,
               k < r->count2 ? "(S)" : "");
    }
  }
}

bool infeasible(int s) { return s == PM_STATUS_INFEASIBLE || s == PM_STATUS_LOCAL_INFEASIBLE; }

// The whole search; see PMfindIIS.
class IisFrame {
 public:
  IisFrame(ModelRecord* model, int level) : m_(model), params_(model), level_arg_(level) {}
  int run();

 private:
  int prepare_and_search();
  int cleanup(int rc);
  int relax_integrality(bool* done, int* result);

  ModelRecord* m_;
  SavedParams params_;
  int level_arg_;
  int level_ = 1;
  int print_level_ = 1;
  int nbin_ = 0, nint_ = 0, nqc_ = 0, nnlp_ = 0, nnlpobj_ = 0, ncone_ = 0, nvars_ = 0, ncons_ = 0;
  bool is_lp_ = false, is_mip_ = false;
  DroppedSets sets_;
  bool flipped_ = false;
  bool busy_set_ = false;
  std::vector<char> saved_types_;
  bool types_detached_ = false;
  std::vector<int> basis_cols_, basis_rows_;
  bool relaxed_result_ = false;  // the record was written by a search on the relaxation
};

int fn_call_back_entry(pPMmodel model, int where, void*) { return fn_call_back(model, where); }

int IisFrame::relax_integrality(bool* done, int* result) {
  // Integrality is dropped; an infeasible relaxation carries the search.
  *done = false;
  int mip_nlp_iters = 0;
  PMgetInfo(m_, PM_IINFO_MIP_NLP_ITER, &mip_nlp_iters);
  if (mip_nlp_iters != 0 || !m_->column_types) return 0;
  params_.keep(PM_IPARAM_SOLVER_IUSOL);
  const int n = m_->n_vars;
  saved_types_.assign(m_->column_types, m_->column_types + n);
  std::vector<double> saved_obj(m_->objective, m_->objective + n);
  const double saved_const = m_->objective_constant;
  std::vector<int> all(static_cast<size_t>(n));
  std::iota(all.begin(), all.end(), 0);
  std::string cont(static_cast<size_t>(n), 'C');
  if (PMmodifyVariableType(m_, n, all.data(), cont.data())) return 0;
  types_detached_ = true;
  log_line(m_, print_level_, 1, "\nIntegrality restrictions are temporarily dropped.");
  log_line(m_, print_level_, 1, "\nResolving and analyzing as a continuous model.");
  PMsetModelIntParameter(m_, PM_IPARAM_SOLVER_IUSOL, 1);
  const bool zero_obj = nqc_ == 0 && nnlp_ == 0 && nnlpobj_ == 0;
  if (zero_obj) {
    std::vector<double> zeros(static_cast<size_t>(n), 0.0);
    PMmodifyObjective(m_, n, all.data(), zeros.data());
  }
  int status = PM_STATUS_UNKNOWN;
  const int src = pmi_optimize(m_, PM_METHOD_FREE, &status);
  if (src == 0 && infeasible(status)) {
    if (print_level_ > 0) PMlogmod(m_, 1, "\nContinuous model is infeasible (status = %d) ", status);
    *result = PMfindIIS(m_, level_);
    if (m_->iis_info) m_->iis_info->relaxation = 1;
    if (m_->iis_pam) m_->iis_pam->busy = 1;  // the inner search cleared it
    *done = true;
  } else if (src == 0) {
    if (print_level_ > 0) {
      PMlogmod(m_, 1, "\nContinuous model is not infeasible (status = %d) ", status);
      PMlogmod(m_, 1, "%s", "\nContinuing analysis with original model");
    }
  }
  int rc = PMmodifyVariableType(m_, n, all.data(), saved_types_.data());
  types_detached_ = rc != 0;
  if (zero_obj) {
    PMmodifyObjective(m_, n, all.data(), saved_obj.data());
    PMmodifyObjConstant(m_, saved_const);
  }
  if (int e = PMsetModelIntParameter(m_, PM_IPARAM_SOLVER_IUSOL, params_.old_int(PM_IPARAM_SOLVER_IUSOL, 1)))
    rc = rc ? rc : e;
  return rc;
}

int IisFrame::run() {
  if (!m_) return PMERR_NULL_POINTER;
  PMgetModelIntParameter(m_, PM_IPARAM_IIS_PRINT_LEVEL, &print_level_);
  if (m_->ind_applied) {
    if (print_level_ > 0)
      PMlogmod(m_, 1, "%s", "\nIIS finder does not support models generated by linearization...");
    return PMERR_INFO_NOT_AVAILABLE;
  }
  int rc = prepare_and_search();
  return cleanup(rc);
}

int IisFrame::prepare_and_search() {
  level_ = level_arg_ > 0 ? level_arg_ : m_->iis_pam ? m_->iis_pam->analyze_level : 1;
  if (level_arg_ <= 0) PMgetModelIntParameter(m_, PM_IPARAM_IIS_ANALYZE_LEVEL, &level_);
  static const int kKept[] = {PM_IPARAM_IIS_METHOD, PM_IPARAM_IIS_INFEAS_NORM, PM_IPARAM_IIS_USE_GOP,
                              PM_IPARAM_NLP_QUADCHK, PM_IPARAM_GOP_LINEARZ, PM_IPARAM_NLP_SOLVE_AS_LP};
  for (int id : kKept) params_.keep(id);
  if (int rc = params_.set(PM_IPARAM_GOP_LINEARZ, 0)) return rc;
  if (int rc = params_.set(PM_IPARAM_NLP_QUADCHK, 0)) return rc;
  const int keys[] = {PM_IINFO_NUM_BIN,      PM_IINFO_NUM_INT,        PM_IINFO_NUM_QC_NONZ,
                      PM_IINFO_NUM_NLP_NONZ, PM_IINFO_NUM_NLPOBJ_NONZ, PM_IINFO_NUM_CONE_NONZ,
                      PM_IINFO_NUM_VARS,     PM_IINFO_NUM_CONS};
  int* dest[] = {&nbin_, &nint_, &nqc_, &nnlp_, &nnlpobj_, &ncone_, &nvars_, &ncons_};
  for (size_t k = 0; k < std::size(keys); ++k)
    if (PMgetInfo(m_, keys[k], dest[k])) return PMERR_INTERNAL_ERROR;
  // Set constructs: dropped while the relaxation without them is infeasible.
  if (m_->set_count + m_->semicont_count + m_->alldiff_count > 0) {
    log_line(m_, print_level_, 1, "\nWarning: IIS finder does not support models with SOS/CARD/SC/ALLDIFF.");
    log_line(m_, print_level_, 1, "\nWarning: Dropping all SOS/CARD/SC/ALLDIFF from the model temporarily.");
    sets_ = DroppedSets{true, m_->set_count, m_->semicont_count, m_->alldiff_count};
    m_->set_count = m_->semicont_count = m_->alldiff_count = 0;
    PMgetInfo(m_, PM_IINFO_NUM_BIN, &nbin_);
    PMgetInfo(m_, PM_IINFO_NUM_INT, &nint_);
    int status = PM_STATUS_UNKNOWN;
    if (nbin_ + nint_ == 0) {
      log_line(m_, print_level_, 1, "\nWarning: Reoptimizing continuous model without SOS/CARD/SC/ALLDIFF...");
      pmi_optimize(m_, PM_METHOD_FREE, &status);
    } else {
      log_line(m_, print_level_, 1, "\nWarning: Reoptimizing integer model without SOS/CARD/SC/ALLDIFF...");
      pmi_solve_mip(m_, &status);
    }
    if (infeasible(status)) {
      if (print_level_ > 0) {
        PMlogmod(m_, 1, "\nRelaxed model is infeasible (status = %d) ", status);
        PMlogmod(m_, 1, "%s", "\nIsolating an IIS for relaxed model (SOS/CARD/SC/ALLDIFF dropped)");
      }
    } else {
      if (print_level_ > 0) {
        PMlogmod(m_, 1, "\nThe relaxed model is not infeasible (status = %d) ", status);
        PMlogmod(m_, 1, "%s", "\nWarning: SOS/CARD/SC are the cause of infeasibility");
        PMlogmod(m_, 1, "%s", "\nWarning: SOS/CARD/SC have been restored");
      }
      put_back_sets(m_, sets_);
    }
  }
  is_mip_ = nbin_ + nint_ > 0;
  const bool is_nlp = nnlp_ > 0 || nnlpobj_ > 0, is_qcp = nqc_ > 0, is_socp = ncone_ > 0;
  is_lp_ = !is_mip_ && !is_nlp && !is_qcp && !is_socp;
  // Status of the last solve.
  int status = PM_STATUS_UNKNOWN;
  int use_gop = params_.old_int(PM_IPARAM_IIS_USE_GOP, 0);
  if (is_mip_) {
    if (!m_->mipsol) return PMERR_INFO_NOT_AVAILABLE;
    if (int rc = PMgetInfo(m_, PM_IINFO_MIP_STATUS, &status)) return rc;
  } else if (m_->sol || use_gop) {
    if (use_gop && !is_lp_) {
      if (!m_->gopsol) return PMERR_INFO_NOT_AVAILABLE;
      if (int rc = PMgetInfo(m_, PM_IINFO_GOP_STATUS, &status)) return rc;
    } else {
      if (!m_->sol) return PMERR_INFO_NOT_AVAILABLE;
      if (int rc = PMgetInfo(m_, PM_IINFO_MODEL_STATUS, &status)) return rc;
    }
  } else {
    return PMERR_INFO_NOT_AVAILABLE;
  }
  if (status == 1 || status == 2 || status == 4 || status == 5 || status == 8) return PMERR_INFO_NOT_AVAILABLE;
  // A fresh record; the busy flag keeps it through the model's modifications.
  PMdeleteIISInfo(&m_->iis_info);
  if (m_->iis_info) return PMERR_INTERNAL_ERROR;
  if (int rc = PMallocateIISInfo(m_)) return rc;
  IISInfoRecord* rec = m_->iis_info;
  if (m_->iis_pam) {
    m_->iis_pam->busy = 1;
    busy_set_ = true;
  }
  rec->start_time = lt_get_cputime();
  if (is_mip_ && !sets_.dropped) {
    bool done = false;
    int result = 0;
    if (int rc = relax_integrality(&done, &result)) return rc;
    if (done) {
      // The inner search has written the record and its summary.
      IISInfoRecord* inner = m_->iis_info;
      if (inner) inner->relaxation = 1;
      relaxed_result_ = true;
      return result;
    }
  }
  rec = m_->iis_info;
  basis_cols_.assign(static_cast<size_t>(m_->n_vars), 0);
  basis_rows_.assign(static_cast<size_t>(m_->n_cons), 0);
  m_->internal_cbfunc = fn_call_back_entry;
  rec->is_lp = is_lp_, rec->is_mip = is_mip_, rec->is_nlp = is_nlp, rec->is_qcp = is_qcp, rec->is_socp = is_socp;
  int method = params_.old_int(PM_IPARAM_IIS_METHOD, 0);
  if (method == PM_IIS_DEFAULT && !is_lp_) {
    if (int rc = params_.set(PM_IPARAM_IIS_METHOD, PM_IIS_GBS_FILTER)) return rc;
    method = PM_IIS_GBS_FILTER;
  }
  int sense = 1;
  PMgetModelIntParameter(m_, PM_IPARAM_OBJSENSE, &sense);
  if (sense == -1) {
    PMsetModelIntParameter(m_, PM_IPARAM_OBJSENSE, 1);
    flip_objective(m_);
    flipped_ = true;
  }
  // Overrides.
  int ppl = print_level_;
  struct Item { int id; double value; bool when; bool fatal; bool is_double; };
  const Item items[] = {
      {PM_IPARAM_SOLVER_USECUTOFFVAL, 0, true, false, false},
      {PM_IPARAM_LP_PRINTLEVEL, 0, ppl < 12, false, false},
      {PM_IPARAM_MIP_PREHEU_LEVEL, 0, true, false, false},
      {PM_IPARAM_GOP_PRINTLEVEL, 0, ppl < 8, false, false},
      {PM_IPARAM_NLP_PRINTLEVEL, 0, ppl < 12, false, false},
      {PM_IPARAM_MIP_PRINTLEVEL, 0, ppl < 10, false, false},
      {PM_IPARAM_MIP_PREPRINTLEVEL, 0, ppl < 10, false, false},
      {PM_IPARAM_MIP_FP_MODE, 0, true, false, false},
      {PM_IPARAM_MIP_HEULEVEL, 0, true, false, false},
      {PM_IPARAM_LP_PRELEVEL, 0, is_lp_, false, false},
      {PM_IPARAM_SOLVER_RESTART, 0, true, false, false},
      {PM_IPARAM_SOLVER_IUSOL, 1, true, true, false},
      {PM_IPARAM_ALLOW_CNTRLBREAK, 1, true, true, false},
      {PM_DPARAM_CALLBACKFREQ, kIisCallbackFrequency, true, true, true},
  };
  for (const Item& it : items) {
    if (!it.when) continue;
    const int rc = params_.set(it.id, it.value, it.is_double);
    if (rc && it.fatal) return rc;
  }
  params_.keep(PM_IPARAM_GOP_USE_NLPSOLVE);
  params_.keep(PM_IPARAM_GOP_LSOLBRANLIM);
  if (int rc = PMsetModelIntParameter(m_, PM_IPARAM_IIS_ANALYZE_LEVEL, level_)) return rc;
  rec->start_time = lt_get_cputime();
  // First solve of a pure LP without a basis.
  if (is_lp_ && PMgetBasis(m_, nullptr, nullptr) != 0) {
    if (print_level_ > 0) PMlogmod(m_, 1, "\n%s\n", "Optimizing original model with presolver off...");
    params_.set(PM_IPARAM_LP_PRELEVEL, 0);
    params_.set(PM_IPARAM_LP_PRINTLEVEL, print_level_ >= 12 ? params_.old_int(PM_IPARAM_LP_PRINTLEVEL, 0) : 2);
    int top = 0;
    PMgetModelIntParameter(m_, PM_IPARAM_IIS_TOPOPT, &top);
    int st = PM_STATUS_UNKNOWN;
    int rc = pmi_optimize(m_, top, &st);
    ++rec->lp_solves;
    if (m_->sol) rec->sim_iter += m_->sol->sim_iter, rec->bar_iter += m_->sol->bar_iter;
    if (rc == PMERR_ITERATION_LIMIT || rc == PMERR_TIME_LIMIT || rc == PMERR_USER_INTERRUPT) return rc;
    if (rc == PMERR_NOT_CONVEX) rc = pmi_optimize(m_, PM_METHOD_NLP, &st);
    if (rc == 0 && st == PM_STATUS_INFORUNB) {
      rc = pmi_optimize(m_, PM_METHOD_PSIMPLEX, &st);
      if (rc == PMERR_ITERATION_LIMIT || rc == PMERR_TIME_LIMIT || rc == PMERR_USER_INTERRUPT) return rc;
    }
    if (!(rc == 0 && infeasible(st))) return PMERR_INTERNAL_ERROR;
    PMsetModelIntParameter(m_, PM_IPARAM_LP_PRINTLEVEL, 0);
  }
  if (is_lp_ && PMgetBasis(m_, basis_cols_.data(), basis_rows_.data()) != 0) return PMERR_INTERNAL_ERROR;
  const IisLists lists = iis_lists_of(m_);
  int efilter = 0;
  PMgetModelIntParameter(m_, PM_IPARAM_IIS_USE_EFILTER, &efilter);
  if ((efilter & 1) && method == PM_IIS_DEL_FILTER) {
    if (int rc = PMsetModelIntParameter(m_, PM_IPARAM_IIS_ANALYZE_LEVEL, 1)) return rc;
    level_ = 1;
    if (int rc = iis_run_xelasf_0(m_, lists)) return rc;
    // The deletion filter starts from the elastic rows; its own counts start anew.
    rec->num_suf_rows = 0;
    rec->removed_rows = 0;
    rec->num_iis_bounds = rec->num_suf_bounds = 0;
    rec->removed_bounds = 0;
    rec->candidates_left = 0;
  }
  if (is_lp_ && PMgetBasis(m_, nullptr, nullptr) != 0)
    if (int rc = PMloadBasis(m_, basis_cols_.data(), basis_rows_.data())) return rc;
  switch (method) {
    case PM_IIS_DEFAULT:
    case PM_IIS_DEL_FILTER: return iis_run_xdaf_1(m_, lists, 0);
    case PM_IIS_ADD_FILTER: return iis_run_xdaf_1(m_, lists, 1);
    case PM_IIS_GBS_FILTER: {
      if (!(level_ & (PM_NECESSARY_ROWS | PM_NECESSARY_COLS | PM_SUFFICIENT_ROWS | PM_SUFFICIENT_COLS | PM_IIS_INTS)))
        return PMERR_ERROR_IN_INPUT;
      return iis_run_xgbsf(m_, lists);
    }
    case PM_IIS_DFBS_FILTER: return iis_run_xdfbsf_0(m_, lists);
    case PM_IIS_FSC_FILTER:
      if (!is_lp_) return PMERR_NOT_SUPPORTED;
      PMsetModelIntParameter(m_, PM_IPARAM_LP_PRELEVEL, params_.old_int(PM_IPARAM_LP_PRELEVEL, 0));
      return iis_run_xvl_d(m_, lists);
    case PM_IIS_ELS_FILTER: return iis_run_xelasf_0(m_, lists);
    default: return PMERR_NOT_SUPPORTED;
  }
}

int IisFrame::cleanup(int rc) {
  IISInfoRecord* rec = m_->iis_info;
  if (m_->internal_cbfunc == fn_call_back_entry) m_->internal_cbfunc = nullptr;
  const bool owns_record = busy_set_ && !relaxed_result_;
  if (rec && owns_record) {
    const lt_time now = lt_get_cputime();
    rec->elapsed_time = lt_diff_time(&now, &rec->start_time);
    const char* title = "IIS (partial) results";
    if (rc == 0) {
      PMgetModelIntParameter(m_, PM_IPARAM_IIS_ANALYZE_LEVEL, &rec->level);
      m_->last_optim_error = 0;
      rec->result = 0;
      if (timelapsed(m_, rec->start_time, PMI_LOC_FINAL, 1, -1.0) < 0) rc = PMERR_USER_INTERRUPT;
      else title = " IIS final results   ";
    }
    if (rc != 0) {
      if (print_level_ > 0) {
        char text[PM_MAX_ERRMSG_LENGTH];
        PMgetErrorMessage(m_->env, rc, text);
        PMlogmod(m_, 1, "\n%s\n", text);
      }
      m_->last_optim_error = rc;
      rec->result = rc;
    }
    if (print_level_ > 0) print_summary(m_, rec, title);
    if (print_level_ > 1) print_lists(m_, rec, rec->level ? rec->level : level_);
  }
  if (int e = params_.restore()) rc = rc ? rc : e;
  if (flipped_) {
    flip_objective(m_);
    PMsetModelIntParameter(m_, PM_IPARAM_OBJSENSE, -1);
  }
  if (types_detached_ && !saved_types_.empty()) {
    std::vector<int> all(saved_types_.size());
    std::iota(all.begin(), all.end(), 0);
    PMmodifyVariableType(m_, static_cast<int>(all.size()), all.data(), saved_types_.data());
  }
  put_back_sets(m_, sets_);
  if (busy_set_ && m_->iis_pam) m_->iis_pam->busy = 0;
  if (rec && owns_record && rc != 0) rec->result = rc;
  return rc;
}

}  // namespace

int fn_call_back(ModelRecord* model, int where) {
  IISInfoRecord* rec = model->iis_info ? model->iis_info : model->owner_model ? model->owner_model->iis_info : nullptr;
  if (!rec) return -1;
  IISWorkRecord* w = rec->work;
  if (!w) return 0;
  const char* letter = nullptr;
  switch (where) {
    case 0: letter = "P"; break;
    case 1: letter = "D"; break;
    case 2: letter = "B"; break;
    case 3: letter = "C"; break;
    case 4: letter = "N"; break;
    case 11: letter = "I"; break;
    default: return 0;
  }
  // The letter lives with the search, not in a buffer shared by all models.
  std::snprintf(w->log_buffer, sizeof w->log_buffer, "%s", letter);
  const bool necessary = w->step == kStepNecRows || w->step == kStepNecBounds || w->step == kStepNecInts;
  int ar, ab, ai = 0;
  if (necessary) {
    ar = w->nrows - rec->num_iis_rows - rec->removed_rows;
    ab = w->ncols - rec->num_iis_bounds - rec->removed_bounds;
    if (w->nbin + w->nint > 0) ai = w->ncols - rec->count3 - rec->removed_ints;
  } else {
    ar = rec->num_iis_rows - rec->num_suf_rows;
    ab = rec->num_iis_bounds - rec->num_suf_bounds;
    ai = rec->count3 - rec->count2;
  }
  char label[8];
  std::snprintf(label, sizeof label, "%s", w->log_buffer);
  iis_com_prn_progress(model, w, where, &rec->num_iis_rows, &rec->num_iis_bounds, &rec->count3,
                       &rec->num_suf_rows, &rec->num_suf_bounds, &rec->count2, ar, ab, ai, label, 0);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMfindIIS(pPMmodel pModel, int nLevel) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    pm::IisFrame frame(pModel, nLevel);
    return frame.run();
  });
}
