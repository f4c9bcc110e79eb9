// PMgetInfo: one read path for the scalar facts of a model, its results
// and the library; the typed forms; the model-type code and label; the cut
// counts of the MIP search.
//
// Items that are not available answer in one of five forms: nothing
// written and 2009; 0 written and 2009; 0 written and 0; sense x 1e30 (or
// its negation) written and 2009; 1e30 written and 2009.
#include "model/info/info.h"

#include <omp.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "core/containers/hash.h"
#include "core/param/param_catalogue.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "model/record/results.h"
#include "model/info/stats.h"
#include "nlp/store/instr_store.h"
#include "simplex/record/glp.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

constexpr int kNotAvailable = PMERR_INFO_NOT_AVAILABLE;
constexpr double kCostZero = 2.220446049250313e-16;  // 2^-52

bool is_solution_status(int status) {
  return status == 1 || status == 2 || status == 5 || status == 8;
}

int truncate_count(double value) {
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

// The caller's result buffer with the failure forms.
class Result {
 public:
  Result(void* buffer, int sense) : buffer_(buffer), sense_(sense) {}
  int put(int value) {
    *static_cast<int*>(buffer_) = value;
    return 0;
  }
  int put(double value) {
    *static_cast<double*>(buffer_) = value;
    return 0;
  }
  int text(const char* value) {
    std::strcpy(static_cast<char*>(buffer_), value ? value : "");
    return 0;
  }
  int none() const { return kNotAvailable; }
  int zero_int() {
    put(0);
    return kNotAvailable;
  }
  int zero_double() {
    put(0.0);
    return kNotAvailable;
  }
  int sense_inf() {
    put(sense_ * 1e30);
    return kNotAvailable;
  }
  int minus_sense_inf() {
    put(-sense_ * 1e30);
    return kNotAvailable;
  }
  int inf() {
    put(1e30);
    return kNotAvailable;
  }
  void* buffer() const { return buffer_; }

 private:
  void* buffer_;
  double sense_;
};

int dimension(ModelRecord* model, int key, Result& out) {
  int v[11] = {};
  const int rc = PMgetDimensions(model, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                                 &v[8], &v[9], &v[10]);
  if (rc) return rc;
  switch (key) {
    case 11010: return out.put(v[1]);
    case 11011: return out.put(v[0]);
    case 11012: return out.put(v[3]);
    case 11016: return out.put(v[4]);
    case 11017: return out.put(v[6]);
    case 11018: return out.put(v[7]);
    case 11023: return out.put(v[8]);
    case 11024: return out.put(v[9]);
    case 11033: return out.put(v[2]);
    case 11034: return out.put(v[5]);
    case 11035: return out.put(v[10]);
    default: return out.none();
  }
}

// Items of the statistics record, refreshed first while it is stale.
int statistic(ModelRecord* model, int key, Result& out) {
  ModelStatsRecord* s = model->stats;
  if (!s) return out.none();
  if (!model->xsolver_task && !s->complete) PMI_LoadAllStats(model);
  switch (key) {
    case 11002: return out.put(s->semicont_vars);
    case 11003: return out.put(s->sets);
    case 11004:
      return out.put(s->card_members + s->sos1_members + s->sos2_members + s->sos3_members);
    case 11006: return out.put(s->rows_with_continuous);
    case 11007: return out.put(s->rows_with_integers);
    case 11008: return out.put(s->rows_with_binaries);
    case 11013: return out.put(s->binary_vars);
    case 11014: return out.put(s->general_int_vars);
    case 11015: return out.put(s->continuous_vars);
    case 11042: return out.put(s->card_members);
    case 11043: return out.put(s->sos1_members);
    case 11044: return out.put(s->sos2_members);
    case 11045: return out.put(s->sos3_members);
    case 11046: return out.put(s->semicont_vars);
    case 11047: return out.put(s->l_rows);
    case 11048: return out.put(s->e_rows);
    case 11049: return out.put(s->g_rows);
    case 11050: return out.put(s->range_rows);
    case 11051: return out.put(s->n_rows);
    case 11052: return out.put(s->lower_bounded_cols);
    case 11053: return out.put(s->upper_bounded_cols);
    case 11054: return out.put(s->boxed_cols);
    case 11055: return out.put(s->free_cols);
    case 11056: return out.put(s->fixed_cols);
    case 11067: return out.put(s->densest_row);
    case 11068: return out.put(s->densest_col);
    case 11069: return out.put(s->mean_row_count);
    case 11070: return out.put(s->mean_col_length);
    default: return out.none();
  }
}

// Number of distinct variables in the quadratic terms.
int quadratic_variable_count(const ModelRecord* model) {
  if (model->qc_term_count <= 0 || !model->qc_term_first || !model->qc_term_second) return 0;
  std::vector<char> seen(static_cast<std::size_t>(model->n_vars), 0);
  int count = 0;
  auto mark = [&](int j) {
    if (j >= 0 && j < model->n_vars && !seen[j]) {
      seen[j] = 1;
      ++count;
    }
  };
  for (int k = 0; k < model->qc_term_count; ++k) {
    mark(model->qc_term_first[k]);
    mark(model->qc_term_second[k]);
  }
  return count;
}

int costed_variable_count(const ModelRecord* model) {
  const int n = model->n_vars;
  std::vector<char> marked(static_cast<std::size_t>(n), 0);
  for (int k = 0; model->nlp_obj_columns && k < model->nlp_obj_count; ++k) {
    const int j = model->nlp_obj_columns[k];
    if (j >= 0 && j < n) marked[j] = 1;
  }
  int count = 0;
  for (int j = 0; j < n; ++j)
    if (marked[j] || (model->objective && std::fabs(model->objective[j]) > kCostZero)) ++count;
  return count;
}

int model_count(ModelRecord* model, int key, Result& out) {
  switch (key) {
    case 11001: return out.put(costed_variable_count(model));
    case 11005: return out.put(model->qc_row_count);
    case 11009: return out.put(quadratic_variable_count(model));
    case 11025: {
      int count = 0;
      for (int i = 0; model->nlp_row_counts && i < model->n_cons; ++i)
        count += model->nlp_row_counts[i] > 0;
      return out.put(count);
    }
    case 11026: {
      int count = 0;
      for (int j = 0; model->nlp_col_lengths && j < model->n_vars; ++j)
        count += model->nlp_col_lengths[j] > 0;
      return out.put(count);
    }
    case 11061: return out.put(model->n_sdp_blocks);
    case 11066: return out.put(model->alldiff_sets ? model->alldiff_count : 0);
    case 11079: return out.put(0);  // no nonlinear operator count is kept
    default: return out.none();
  }
}

int reduced_dimension(ModelRecord* model, int key, Result& out) {
  if (key == 11022 || model->mipsol) {
    int v[4] = {};
    if (int rc = PMgetReducedDim(model, &v[0], &v[1], &v[2], &v[3])) return rc;
    const int which[4] = {1, 0, 2, 3};  // 11019 rows, 11020 columns, 11021 nonzeros, 11022 ints
    return out.put(v[which[key - 11019]]);
  }
  const SolutionRecord* sol = model->sol;
  if (!sol) return 0;  // nothing written
  switch (key) {
    case 11019: return out.put(sol->reduced_rows);
    case 11020: return out.put(sol->reduced_cols);
    default: return out.put(sol->reduced_nonzeros);
  }
}

// IIS and IUS items: the model's record, else its parent's.
const IISInfoRecord* iis_record(const ModelRecord* model) {
  if (model->iis_info) return model->iis_info;
  return model->owner_model ? model->owner_model->iis_info : nullptr;
}

const IUSInfoRecord* ius_record(const ModelRecord* model) {
  if (model->ius_info) return model->ius_info;
  return model->owner_model ? model->owner_model->ius_info : nullptr;
}

bool analysis_running(const ModelRecord* model) {
  return model->iis_pam && model->iis_pam->busy;
}

int iis_item(ModelRecord* model, int key, Result& out) {
  const IISInfoRecord* r = iis_record(model);
  if (!r) return out.none();
  switch (key) {
    case 11027: return out.put(r->num_suf_rows);
    case 11028: return out.put(r->num_iis_rows);
    case 11029: return out.put(r->num_suf_bounds);
    case 11030: return out.put(r->num_iis_bounds);
    case 11062: return out.put(r->count2);
    case 11063: return out.put(r->count3);
    case 11857: return analysis_running(model) ? out.put(r->candidates_left) : out.put(0);
    case 11850: return out.put(truncate_count(r->bar_iter));
    case 11851: return out.put(truncate_count(r->sim_iter));
    case 11852: return out.put(truncate_count(r->nlp_iter));
    case 11856: return out.put(static_cast<int>(lt_get_sec(r->elapsed_time)));
    case 11858: return out.put(r->lp_solves);
    case 11859: return out.put(r->nlp_solves);
    case 11860: return out.put(r->mip_solves);
    default: return out.none();
  }
}

int ius_item(ModelRecord* model, int key, Result& out) {
  const IUSInfoRecord* r = ius_record(model);
  if (!r) return out.none();
  switch (key) {
    case 11031: return out.put(r->num_suf_cols);
    case 11032: return out.put(r->num_ius_cols);
    case 11882: return analysis_running(model) ? out.none() : out.put(0);
    case 11875: return out.put(truncate_count(r->bar_iter));
    case 11876: return out.put(truncate_count(r->sim_iter));
    case 11877: return out.put(truncate_count(r->nlp_iter));
    case 11881: return out.put(static_cast<int>(lt_get_sec(r->elapsed_time)));
    case 11883: return out.put(r->lp_solves);
    case 11884: return out.put(r->nlp_solves);
    case 11885: return out.put(r->mip_solves);
    default: return out.none();
  }
}

// Interior-point items 11216-11220.
int interior_point_item(ModelRecord* model, int key, Result& out) {
  const SolutionRecord* sol = model->sol;
  const bool quadratic = model->qc_term_count > 0;
  const bool ipm_setting = model->splex_pam && model->splex_pam->solver_ipmsol;
  if (!sol || !(quadratic || ipm_setting || sol->ipm_status != 13)) {
    switch (key) {
      case 11216: return out.none();
      case 11217: return out.sense_inf();
      case 11218: return out.minus_sense_inf();
      default: return out.inf();
    }
  }
  const bool kept = !quadratic && !ipm_setting;
  switch (key) {
    case 11216: return out.put(kept ? sol->ipm_status : sol->primal_status);
    case 11217: return out.put(kept ? sol->ipm_pobj : sol->pobj);
    case 11218: return out.put(kept ? sol->ipm_dobj : sol->dobj);
    case 11219: return out.put(kept ? sol->ipm_pinfeas : sol->pinfeas);
    default: return out.put(kept ? sol->ipm_dinfeas : sol->dinfeas);
  }
}

int solution_item(ModelRecord* model, int key, Result& out) {
  const SolutionRecord* sol = model->sol;
  if (!sol) {
    switch (key) {
      case 11201: case 11213: return out.sense_inf();
      case 11202: return out.minus_sense_inf();
      case 11203: case 11204: return out.inf();
      case 11205: return out.put(model->status);
      case 11229: case 11230: case 11231: return out.zero_int();
      case 11239: case 11240: {
        double tolerance = 0.0;
        PMgetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, &tolerance);
        out.put(tolerance != 0.0 ? 1.0 / tolerance : 1e30);
        return kNotAvailable;
      }
      default: return out.none();
    }
  }
  switch (key) {
    case 11200: return out.put(sol->method - 1);
    case 11201: return out.put(sol->pobj);
    case 11202: return out.put(sol->dobj);
    case 11203: return out.put(sol->pinfeas);
    case 11204: return out.put(sol->dinfeas);
    case 11205: return out.put(sol->model_status);
    case 11206: return out.put(sol->primal_status);
    case 11207: return out.put(sol->dual_status);
    case 11208: return out.put(sol->basis_status);
    case 11209: return out.put(truncate_count(sol->bar_iter));
    case 11210: return out.put(truncate_count(sol->sim_iter));
    case 11211: return out.put(truncate_count(sol->nlp_iter));
    case 11212: return out.put(static_cast<int>(lt_get_sec(sol->elapsed_time)));
    case 11213: return out.put(sol->msw_pobj);
    case 11214: return out.put(sol->msw_pass);
    case 11215: return out.put(sol->msw_nsol);
    case 11224: return out.put(sol->solve_mark);
    case 11226: return out.put(sol->bar_iter);
    case 11227: return out.put(sol->sim_iter);
    case 11228: return out.put(sol->nlp_iter);
    case 11229: return out.put(sol->bar_threads);
    case 11230: return out.put(sol->nlp_threads);
    case 11231: return out.put(sol->sim_threads);
    case 11238: return out.put(sol->rows_used);
    case 11239: return out.put(sol->time_found);
    case 11240: return out.put(static_cast<double>(sol->cols_used));
    case 11244: return out.put(sol->bar_iter + sol->sim_iter + sol->nlp_iter);
    case 11245: return out.put(sol->error_row);
    default: return out.none();  // per-thread loads are not recorded
  }
}

// MIP items: objective and infeasibilities of the incumbent.
int mip_objective_item(ModelRecord* model, int key, Result& out) {
  const MIPSolutionRecord* r = model->mipsol;
  if (!r) {
    if (key == 11301) return out.sense_inf();
    return out.inf();
  }
  if (r->override_flag) {
    if (!is_solution_status(r->override_status)) return out.none();
    if (key == 11301) return out.put(r->offered_objective);
    return out.none();  // override infeasibilities are not recorded
  }
  if (!is_solution_status(r->MIPstatus) && r->solution_count < 2) {
    if (key == 11301) return out.sense_inf();
    return out.inf();
  }
  if (key == 11301) return out.put(r->objective);
  return out.none();  // infeasibilities of the incumbent are not recorded
}

int mip_status_of(const MIPSolutionRecord* r) {
  if (r->override_flag) return r->override_status;
  if (r->MIPstatus != 5 && r->solution_count >= 2) return 5;
  return r->MIPstatus;
}

double mip_gap(const MIPSolutionRecord* r) {
  if (!r) return 1e30;
  const bool explicit_status = r->override_flag != 0;
  const double z = explicit_status ? r->offered_objective : r->objective;
  const double b = r->best_bound;
  const bool solved = explicit_status ? is_solution_status(r->override_status)
                                      : is_solution_status(r->MIPstatus) || r->solution_count >= 2;
  if (!solved || std::fabs(b) == 1e30) return 1e30;
  const double d = std::fabs(z) < 1.0 && std::fabs(b) < 1.0 ? 1.0
                                                            : std::fmax(std::fabs(z), std::fabs(b));
  return std::fabs(z - b) / d;
}

double hundredths(lt_time t) { return lt_get_hsec(t) / 100.0; }

// Cut counts read through the originating model's MIP record.
int cut_count_item(ModelRecord* model, int key, Result& out) {
  MIPSolutionRecord* own = model->mipsol;
  const ModelRecord* origin = model->master_model;
  const bool swap = own && origin && origin->mipsol;
  if (swap) model->mipsol = origin->mipsol;
  int count = 0;
  const int rc = PMgetCutCount(model, key == 11312 ? -1 : key, &count);
  if (swap) model->mipsol = own;
  if (rc) return rc;
  return out.put(count);
}

int mip_item(ModelRecord* model, int key, Result& out) {
  const MIPSolutionRecord* r = model->mipsol;
  switch (key) {
    case 11301: case 11353: case 11354: return mip_objective_item(model, key, out);
    case 11302: case 14003: return r ? out.put(r->best_bound) : out.minus_sense_inf();
    case 14004: return r ? out.put(r->objective) : out.minus_sense_inf();
    case 11311:
      if (!r) return out.put(-1);
      return out.put(r->time_to_stop >= 0.0 ? truncate_count(r->time_to_stop) : -1);
    case 11358: return out.put(mip_gap(r));
    case 11359: case 11360: case 11366:
      if (!r) return out.put(0.0);
      return out.put(lt_get_dsec(r->times[key == 11359 ? 3 : key == 11360 ? 4 : 5]));
    case 11361: return out.put(r ? r->run_code : 0);
    case 11368: {
      std::strcpy(static_cast<char*>(out.buffer()), "|%%100|");
      return kNotAvailable;  // per-thread loads are not recorded
    }
    case 11355: {
      if (!model->splex_pam || !model->splex_pam->mipmode) return out.none();
      return out.put(6);
    }
    default: break;
  }
  if ((key >= 11312 && key <= 11327) || (key >= 11371 && key <= 11373))
    return cut_count_item(model, key, out);
  if (key >= 11328 && key <= 11336) {
    const ModelRecord* origin = model->master_model ? model->master_model : model;
    const MIPSolutionRecord* rec = origin->mipsol ? origin->mipsol : r;
    return rec ? out.put(0) : out.zero_int();  // no constraint classes recorded
  }
  if (!r) {
    if (key == 11367 || (key >= 14000 && key <= 14002)) return out.zero_int();
    return out.none();
  }
  switch (key) {
    case 11300: return out.put(mip_status_of(r));
    case 11303: return out.put(truncate_count(r->sim_iter));
    case 11304: return out.put(truncate_count(r->bar_iter));
    case 11305: return out.put(truncate_count(r->nlp_iter));
    case 11306: return out.put(r->branch_count);
    case 11307: return out.put(r->new_solutions);
    case 11308: return out.put(r->lp_count);
    case 11309: return out.put(r->active_nodes);
    case 11310: return out.put(r->solution_type);
    case 11347: {
      if (lt_get_hsec(r->times[0]) > 0) return out.put(hundredths(r->times[0]));
      if (r->start_time.sec || r->start_time.ms) {
        const lt_time now = lt_get_realtime();
        return out.put(hundredths(lt_diff_time(&now, &r->start_time)));
      }
      return out.put(0.0);
    }
    case 11348: return out.put(hundredths(r->times[1]));
    case 11349: return out.put(hundredths(r->times[2]));
    case 11350:
      return r->last_branch_status == -1 ? out.none() : out.put(r->last_branch_status);
    case 11356: return out.put(r->mark);
    case 11357: return out.put(r->mark_a);
    case 11362: return out.put(r->sim_iter);
    case 11363: return out.put(r->bar_iter);
    case 11364: return out.put(r->nlp_iter);
    case 11365: return out.put(r->run_flag);
    case 11369: return out.put(r->mark_b);
    case 11370: return out.put(r->bound_mark);
    case 11375: return out.put(r->sim_iter + r->bar_iter + r->nlp_iter);
    case 14000: return out.put(truncate_count(r->sim_iter));
    case 14001: return out.put(r->lp_count);
    case 14002: return out.put(r->active_nodes);
    default: return out.none();  // not recorded by the MIP record
  }
}

int gop_item(ModelRecord* model, int key, Result& out) {
  const GOPSolutionRecord* r = model->gopsol;
  if (!r) {
    switch (key) {
      case 11600: return out.sense_inf();
      case 11604: return out.minus_sense_inf();
      case 11631: return out.zero_int();
      default: return out.none();
    }
  }
  const bool solved = is_solution_status(r->GOPstatus);
  switch (key) {
    case 11600: return solved ? out.put(r->objective) : out.sense_inf();
    case 11604: return out.put(r->bound);
    case 11605: return out.put(r->GOPstatus);
    case 11617: return solved ? out.put(r->marks[0]) : out.inf();
    case 11618: return solved ? out.put(r->marks[1]) : out.inf();
    case 11631: return out.put(r->thread_load_count);
    case 11632: {
      if (!r->thread_load) return out.none();
      const int count = r->thread_load_count;
      std::vector<double> loads(static_cast<std::size_t>(count > 0 ? count : 0));
      for (int k = 0; k < count; ++k) loads[k] = r->thread_load[k];
      thread_load_text(count, loads.data(), static_cast<char*>(out.buffer()));
      return 0;
    }
    case 11633: return out.put(r->marks[2]);
    case 11635: return out.put(r->int_mark);
    default: return out.none();  // run counters are not kept by the record
  }
}

int simplex_item(ModelRecord* model, int key, Result& out) {
  const GLP* glp = model->glp;
  if (!glp) return key == 21001 ? out.zero_int() : out.zero_double();
  switch (key) {
    case 21001: return out.put(truncate_count(glp->iter) + truncate_count(glp->iterbase));
    case 21002: return out.put(glp->iter + glp->iterbase);
    case 21003: return out.put(glp->pobj);
    case 21004: return out.put(glp->objuser);
    case 21005: return out.put(glp->sumpinf);
    default: return out.put(glp->sumdinf);
  }
}

int lu_item(ModelRecord* model, int key, Result& out) {
  // The solve records keep no accumulated LU statistics yet: with a record
  // the sums are 0.
  const bool present = key < 21510 ? model->sol != nullptr
                       : key < 21520 ? model->mipsol != nullptr
                                     : model->gopsol != nullptr;
  return present ? out.put(0) : out.zero_int();
}

int multistart_item(ModelRecord* model, int key, Result& out) {
  const SolutionRecord* sol = model->sol;
  if (!sol) return out.none();
  const double counts[3] = {sol->sim_iter, sol->bar_iter, sol->nlp_iter};
  switch (key) {
    case 22001: case 22002: case 22003: return out.put(truncate_count(counts[key - 22001]));
    case 22005: return out.put(sol->model_status);
    case 22006: case 22007: case 22008: return out.put(counts[key - 22006]);
    default: return out.none();
  }
}

int identity_item(ModelRecord* model, int key, Result& out) {
  switch (key) {
    case 11999: return out.put(model->last_optim_error);
    case 12950: {
      const int rc = PMgetStocInfo(model, 12954, 0, out.buffer());
      if (rc != kNotAvailable) return rc;
      return out.text(model->model_file_name);
    }
    case 12951: return out.text(model->model_source);
    case 12952: {
      int type = 0;
      const int rc = PMI_get_model_type(model, &type);
      out.put(type);
      return rc;
    }
    case 12956: {
      if (model->reformulated_type != -1) return out.put(model->reformulated_type);
      int type = 0;
      const int rc = PMI_get_model_type(model, &type);
      out.put(type);
      return rc;
    }
    case 13344: return out.none();  // the model holds no stochastic data record
    default: return out.none();
  }
}

int library_item(int key, Result& out) {
  switch (key) {
    case 990: case 991: case 992: case 993: return out.put(kLibraryVersion[key - 990]);
    case 11236: {
      char name[PM_MAX_ERRMSG_LENGTH];
      PMgetLibArch(name, nullptr);
      return out.text(name);
    }
    case 11237: {
      char letter = 0;
      PMgetLibArch(nullptr, &letter);
      return out.put(static_cast<int>(letter));
    }
    case 11242: return out.text("*?*");
    default: return PMERR_NULL_POINTER;
  }
}

int get_info(ModelRecord* model, int key, void* result) {
  if (!result) return 0;
  Result out(result, model ? model->pars.objsense : 1);
  if (!model) return library_item(key, out);
  if (key == -99999) {
    *static_cast<ModelRecord**>(result) = model->owner_model;
    return 0;
  }
  if (model->gop_pam && model->gop_pam->in_sub_solve && model->master_model && key >= 11600 &&
      key <= 11699)
    model = model->master_model;

  switch (key) {
    case 990: case 991: case 992: case 993: case 1022: {
      int value = 0;
      const int rc = PMgetModelIntParameter(model, key, &value);
      if (!rc) out.put(value);
      return rc;
    }
    case 11010: case 11011: case 11012: case 11016: case 11017: case 11018: case 11023:
    case 11024: case 11033: case 11034: case 11035:
      return dimension(model, key, out);
    case 11002: case 11003: case 11004: case 11006: case 11007: case 11008: case 11013:
    case 11014: case 11015: case 11067: case 11068: case 11069: case 11070:
      return statistic(model, key, out);
    case 11042: case 11043: case 11044: case 11045: case 11046: case 11047: case 11048:
    case 11049: case 11050: case 11051: case 11052: case 11053: case 11054: case 11055:
    case 11056:
      return statistic(model, key, out);
    case 11001: case 11005: case 11009: case 11025: case 11026: case 11061: case 11066:
    case 11079:
      return model_count(model, key, out);
    case 11019: case 11020: case 11021: case 11022: return reduced_dimension(model, key, out);
    case 11027: case 11028: case 11029: case 11030: case 11062: case 11063:
      return iis_item(model, key, out);
    case 11031: case 11032: return ius_item(model, key, out);
    case 11036: case 11037: case 11038: case 11039: case 11040: case 11041: {
      if (model->coef_max_col < 0) return out.none();  // extremes not computed
      switch (key) {
        case 11036: return out.put(model->coef_min);
        case 11037: return out.put(model->coef_min_col);
        case 11038: return out.put(model->coef_min_row);
        case 11039: return out.put(model->coef_max);
        case 11040: return out.put(model->coef_max_col);
        default: return out.put(model->coef_max_row);
      }
    }
    case 11057: case 11058: {
      // code words of both row sets, and the numbers of the instruction store
      if (!pm::instructions_loaded(model)) return out.none();
      const InstructionRecord& store = *model->instructions;
      if (key == 11058) return out.put(store.numbers.count);
      return out.put(store.objectives->code_length + store.constraints->code_length);
    }
    case 11059: return PMgetStocInfo(model, 11059, -1, result);
    case 11060: {
      out.put(-1);
      return out.put(omp_get_num_procs());
    }
    case 11064: case 11065: case 11071: case 11072: case 11714: case 11715: case 11716:
      return out.put(0);  // the objective pools keep no readable counters yet
    case 11216: case 11217: case 11218: case 11219: case 11220:
      return interior_point_item(model, key, out);
    case 11221: case 11222: case 11223: return out.none();
    case 11225: return out.put(0);  // no period names are stored with the model
    case 11233: case 11234: case 11235: return out.none();  // per-thread loads not recorded
    case 11236: case 11237: return library_item(key, out);
    case 11241: {
      int value = 0;
      const int rc = PMgetModelIntParameter(model, PM_IPARAM_LP_OPRFREE, &value);
      if (!rc) out.put(value);
      return rc;
    }
    case 11242: {
      const char* label = PMI_model_type_str(model);
      return out.text(label && *label ? label : "*?*");
    }
    case 11243: {
      int value = 0;
      PMgetModelIntParameter(model, PM_IPARAM_NLP_LINEARITY, &value);
      return out.put(value);
    }
    case 11999: case 12950: case 12951: case 12952: case 12956: case 13344:
      return identity_item(model, key, out);
    case 21001: case 21002: case 21003: case 21004: case 21005: case 21006:
      return simplex_item(model, key, out);
    case 21500: case 21501: case 21502: case 21510: case 21511: case 21512: case 21520:
    case 21521: case 21522:
      return lu_item(model, key, out);
    case 22001: case 22002: case 22003: case 22005: case 22006: case 22007: case 22008:
      return multistart_item(model, key, out);
    default: break;
  }
  if (key >= 11200 && key <= 11245) return solution_item(model, key, out);
  if ((key >= 11300 && key <= 11376) || (key >= 14000 && key <= 14004))
    return mip_item(model, key, out);
  if (key >= 11600 && key <= 11635) return gop_item(model, key, out);
  if ((key >= 11700 && key <= 11713) || key == 11862 || key == 11887) return out.none();
  if ((key >= 11850 && key <= 11860) || key == 11863) return iis_item(model, key, out);
  if ((key >= 11875 && key <= 11885) || key == 11888) return ius_item(model, key, out);

  const int rc = PMgetStocInfo(model, key, -1, result);
  if (rc != kNotAvailable) return rc;
  return PMgetProfilerInfo(model, key, nullptr, static_cast<double*>(result));
}

// The seventeen cut counts of a MIP record, in the order of the types
// below (the record keeps the first twelve; the others are not recorded).
int read_cut_counts(const MIPSolutionRecord* record, int counts[17]) {
  for (int k = 0; k < 17; ++k) counts[k] = k < 12 && record ? record->cut_counts[k] : 0;
  return 0;
}

}  // namespace

void thread_load_text(int count, const double* values, char* text) {
  if (count < 2 || !values) {
    std::snprintf(text, 256, "|%.0f%%|", 100.0);
    return;
  }
  double sum = 0.0;
  for (int k = 0; k < count; ++k) sum += values[k];
  std::string s = "|";
  for (int k = 0; k < count && s.size() - 1 <= 246; ++k) {
    char part[64];
    std::snprintf(part, sizeof part, "%.0f%%|", sum != 0.0 ? values[k] * 100.0 / sum : 0.0);
    s += part;
  }
  std::snprintf(text, 256, "%s", s.c_str());
}

int info_read_int(ModelRecord* model, int key, int* value) {
  return PMgetInfo(model, key, value);
}

int info_read_double(ModelRecord* model, int key, double* value) {
  return PMgetInfo(model, key, value);
}

int info_read_text(ModelRecord* model, int key, char* buffer) {
  char text[1024] = {};  // the longest stored text (model source) fits
  const int rc = PMgetInfo(model, key, text);
  std::snprintf(buffer, 256, "%s", text);
  return rc;
}

int PMI_get_model_type(ModelRecord* model, int* type) {
  if (!model || !type) return PMERR_NULL_POINTER;
  *type = 0;
  const PMlogRelayFunc relay = model->log_relay;
  const PMmodelLogFunc host = model->host_log_function;
  model->log_relay = nullptr;
  model->host_log_function = nullptr;
  auto restore = [&] {
    if (relay) {
      model->log_relay = relay;
      model->host_log_function = host;
    }
  };
  constexpr int keys[7] = {11013, 11014, 11016, 11017, 11018, 11034, 11061};
  int v[7] = {};
  for (int k = 0; k < 7; ++k) {
    const int rc = PMgetInfo(model, keys[k], &v[k]);
    if (rc == kNotAvailable) {
      v[k] = 0;
    } else if (rc) {
      restore();
      return rc;
    }
  }
  int count = 0;
  for (int key : {11011, 11010}) {
    if (int rc = PMgetInfo(model, key, &count)) {
      restore();
      return rc;
    }
  }
  restore();
  const int integers = v[0] + v[1];
  const int quadratic = v[2];
  const int nonlinear = v[3] + v[4];
  const int conic = v[5] + v[6];
  int code = 10;
  if (quadratic > 0) code = 11;
  if (conic > 0) code = 12;
  if (nonlinear > 0) code = 14;
  *type = integers > 0 ? code + 5 : code;
  return 0;
}

const char* PMI_model_type_str(ModelRecord* model) {
  if (!model) return nullptr;
  int continuous = 0, variables = 0;
  PMgetInfo(model, 11015, &continuous);
  PMgetInfo(model, 11011, &variables);
  const bool mixed = continuous != variables;
  auto set = [&](const char* label) {
    std::snprintf(model->model_type_text, sizeof model->model_type_text, "%s%s",
                  mixed ? "MI" : "", label);
  };
  const bool posd = model->n_sdp_blocks > 0;
  const bool cones = model->cone_member_count > 0;
  if (model->nlp_nonzeros + model->nlp_obj_count != 0) {
    set(posd ? "SDP" : "NLP");
  } else if (model->qc_term_count > 0) {
    if (posd) {
      set("SDP");
    } else if (cones) {
      set("CONIC");
    } else {
      bool objective = false, constraint = false;
      for (int k = 0; model->qc_term_rows && k < model->qc_term_count; ++k)
        (model->qc_term_rows[k] < 0 ? objective : constraint) = true;
      if (objective && constraint)
        set("QCQP");
      else if (objective)
        set("QP");
      else if (constraint)
        set("QCP");
    }
  } else if (cones && !posd) {
    set("CONIC");
  } else if (posd) {
    set("SDP");
  } else {
    set("LP");
  }
  return model->model_type_text;
}

int PMgetCutCount(ModelRecord* model, int type, int* count) {
  if (!model) return PMERR_NULL_POINTER;
  if (!model->mipsol || model->status == 13) return kNotAvailable;
  if (!count) return PMERR_NULL_POINTER;
  int counts[17];
  if (int rc = read_cut_counts(model->mipsol, counts)) return rc;
  // counts[0..11]: contra, objective, GUB cover, lift, flow cover, Gomory,
  // GCD, clique, disaggregation, plant location, lattice, coefficient
  // reduction; counts[12..16]: knapsack surrogate cover, cardinality GUB and
  // the three further classes 11371-11373.
  static constexpr int kTypes[17] = {11327, 11323, 11313, 11315, 11314, 11320,
                                     11322, 11326, 11317, 11316, 11319, 11321,
                                     11318, 11325, 11371, 11372, 11373};
  *count = 0;
  if (type == 11324) return 0;
  for (int k = 0; k < 17; ++k) {
    if (kTypes[k] == type) {
      *count = counts[k];
      return 0;
    }
  }
  for (int k = 0; k < 17; ++k) *count += counts[k];
  return 0;
}

const char* pmi_get_model_szstatus(int status) {
  static constexpr const char* kNames[16] = {
      "N/A",         "OPTIMAL",          "BASIC OPTIMAL", "INFEASIBLE",
      "UNBOUNDED",   "FEASIBLE",         "INFEASIBLE OR UNBOUNDED",
      "NEAR OPTIMAL", "LOCAL OPTIMAL",   "LOCAL INFEASIBLE", "CUTOFF",
      "NUMERICAL ERROR", "UNKNOWN",      "UNLOADED",      "LOADED",
      "BOUNDED"};
  return status >= 1 && status <= 15 ? kNames[status] : "N/A";
}

}  // namespace pm

extern "C" PM_API int PMgetInfo(pPMmodel pModel, int nKey, void* pResult) {
  return pm::api_guard([&] { return pm::get_info(pModel, nKey, pResult); });
}

extern "C" PM_API int PMgetIntInfo(pPMmodel pModel, int nKey, int* pnResult) {
  if (!pm::int_info_ok(nKey)) return PMERR_INFO_NOT_AVAILABLE;
  return PMgetInfo(pModel, nKey, pnResult);
}

extern "C" PM_API int PMgetDouInfo(pPMmodel pModel, int nKey, double* pdResult) {
  if (!pm::dou_info_ok(nKey)) return PMERR_INFO_NOT_AVAILABLE;
  return PMgetInfo(pModel, nKey, pdResult);
}
