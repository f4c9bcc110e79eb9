// Dual values and slacks of a solved MIP: the integer columns are fixed at
// the incumbent, the continuous rest is re-solved on the model itself, and
// the model's bounds, parameters, initial point and result records are put
// back on every exit.
#include "mip/reform/mip_dual.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/alloc.h"
#include "core/api_guard.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "model/modify/modify_artificial.h"
#include "model/record/results.h"

namespace pm {

namespace {

constexpr int kNoDecomposition = 1;   // decomposition type: the model solves as one block
constexpr int kNlpSolverConopt = 7;   // PM_IPARAM_NLP_SOLVER value of CONOPT
constexpr int kNotSaved = -99;        // decomposition slot before it was saved
constexpr double kDefaultFeasTol = 1e-7;

bool status_has_solution(int status) { return status == 1 || status == 5 || status == 8; }

enum class ModelClass { Linear, QuadraticOrConic, Nonlinear };

ModelClass model_class(const ModelRecord* model) {
  if (model->nlp_nonzeros > 0 || model->nlp_obj_count > 0) return ModelClass::Nonlinear;
  if (model->qc_term_count > 0 || model->cone_member_count > 0 || model->n_cones > 0)
    return ModelClass::QuadraticOrConic;
  return ModelClass::Linear;
}

double mip_feasibility_tolerance(const ModelRecord* model) {
  return model->bandb_pam ? model->bandb_pam->feas_tol : kDefaultFeasTol;
}

bool is_continuous(const ModelRecord* model, int j) {
  return !model->column_types || model->column_types[j] == 'C';
}

void set_upper(ModelRecord* model, int j, double value) {
  (void)PMmodifyUpperBounds(model, 1, &j, &value);
}

void set_lower(ModelRecord* model, int j, double value) {
  (void)PMmodifyLowerBounds(model, 1, &j, &value);
}

// The parameters a re-solve overrides, and the decomposition type.
struct SavedParameters {
  bool saved = false;
  double solver_feastol = 0.0;
  double nlp_feastol = 0.0;
  int lp_scale = 0;
  int nlp_prelevel = 0;
  int nlp_solver = 0;
  int lp_prelevel = 0;
  int decomposition = kNotSaved;

  int save(ModelRecord* model) {
    if (int rc = PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &solver_feastol)) return rc;
    if (int rc = PMgetModelDouParameter(model, PM_DPARAM_NLP_FEASTOL, &nlp_feastol)) return rc;
    if (int rc = PMgetModelIntParameter(model, PM_IPARAM_LP_SCALE, &lp_scale)) return rc;
    if (int rc = PMgetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, &nlp_prelevel)) return rc;
    if (int rc = PMgetModelIntParameter(model, PM_IPARAM_NLP_SOLVER, &nlp_solver)) return rc;
    if (int rc = PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &lp_prelevel)) return rc;
    saved = true;
    int value = 0;
    if (int rc = PMgetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, &value)) return rc;
    decomposition = value;
    return 0;
  }

  void restore_six(ModelRecord* model) const {
    if (!saved) return;
    PMsetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, solver_feastol);
    PMsetModelDouParameter(model, PM_DPARAM_NLP_FEASTOL, nlp_feastol);
    PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, lp_scale);
    PMsetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, nlp_prelevel);
    PMsetModelIntParameter(model, PM_IPARAM_NLP_SOLVER, nlp_solver);
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, lp_prelevel);
  }

  void restore_decomposition(ModelRecord* model) const {
    if (decomposition != kNotSaved)
      PMsetModelIntParameter(model, PM_IPARAM_DECOMPOSITION_TYPE, decomposition);
  }
};

// What the caller asked for: the LP values and statuses, or the SDP
// matrices' values.
struct Request {
  bool sdp = false;
  double* x = nullptr;
  double* y = nullptr;
  double* d = nullptr;
  int* cstat = nullptr;
  int* rstat = nullptr;
  double* sdpx = nullptr;
  double* sdpy = nullptr;
};

// Outcome of the re-solve: last model status, code of the last solve, and
// the feasibility tolerance in force for it.
struct Resolve {
  int status = 12;
  int rc = 0;
  double tol = 0.0;
};

int solve(ModelRecord* model, int method, Resolve& r) {
  r.status = 12;
  r.rc = PMoptimize(model, method, &r.status);
  return r.rc;
}

void resolve_linear(ModelRecord* model, const SavedParameters& p, int topopt, Resolve& r) {
  solve(model, topopt, r);
  if (r.status != 1 && r.status != 2) {
    bool again = false;
    if (r.status == 6) {
      PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
      again = true;
    } else if (r.status == 3 || r.status == 4 || r.status == 11) {
      PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, 0);
      again = true;
    }
    if (again) {
      r.tol = std::min(10.0 * p.solver_feastol, 1e-5);
      PMsetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, r.tol);
      solve(model, topopt, r);
    }
  }
  PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, p.lp_scale);
  if (r.status == 3 || r.status == 4 || r.status == 11)
    solve(model, topopt == 0 ? PM_METHOD_DSIMPLEX : PM_METHOD_FREE, r);
}

// The nonlinear re-solve from the MIP point; the model's initial point is
// put back afterwards (removed when it had none).
void resolve_nonlinear(ModelRecord* model, const SavedParameters& p, const double* x,
                       std::vector<double>& start, Resolve& r) {
  PMfreeSolverMemory(model);
  const bool had_start = PMgetVarStartPoint(model, start.data()) == 0;
  PMloadVarStartPoint(model, x);
  PMsetModelIntParameter(model, PM_IPARAM_NLP_PRELEVEL, 0);
  PMsetModelIntParameter(model, PM_IPARAM_NLP_SOLVER, kNlpSolverConopt);
  solve(model, PM_METHOD_NLP, r);
  if (r.status != 5 && r.status != 7 && r.status != 8) {
    if (r.status == 6) {
      PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
      solve(model, PM_METHOD_NLP, r);
    } else if (r.status == 3 || r.status == 4 || r.status == 9 || r.status == 11) {
      r.tol = std::min(10.0 * p.nlp_feastol, 1e-4);
      PMsetModelDouParameter(model, PM_DPARAM_NLP_FEASTOL, r.tol);
      solve(model, PM_METHOD_NLP, r);
    }
  }
  PMloadVarStartPoint(model, had_start ? start.data() : nullptr);
}

// The whole procedure of both re-solving entries.
class MipResolve {
 public:
  MipResolve(ModelRecord* model, const Request& request) : model_(model), req_(request) {}

  int run() {
    int print = 0;
    PMgetModelIntParameter(model_, PM_IPARAM_MIP_PRINTLEVEL, &print);
    print_ = print;
    if (req_.sdp) {
      if (!req_.sdpx || !req_.sdpy) return close_silently(PMERR_NULL_POINTER);
      if (!model_->mipsol || model_->n_sdp_blocks <= 0)
        return close_silently(PMERR_INFO_NOT_AVAILABLE);
      PMlogmodtid(model_, print_ != 0,
                  "\nComputing SDP matrix primal and dual values by resolving the model with\n"
                  "integer variables fixed at their optimal MIP values.");
    } else {
      PMlogmodtid(model_, print_ != 0,
                  "\nComputing a dual MIP solution by resolving the model with\n"
                  "integer variables fixed at their optimal MIP values.");
    }
    PMfreeSolverMemory(model_);
    const int result = body();
    return close(result);
  }

 private:
  int close_silently(int result) {
    PMfreeSolverMemory(model_);
    model_->last_optim_error = 0;
    return result;
  }

  int close(int result) {
    PMlogmodtid(model_, print_ != 0,
                req_.sdp ? "\nComputation of SDP matrix MIP solution %s (%d)\n"
                         : "\nComputation of dual MIP solution %s (%d)\n",
                result == 0 ? "SUCCEEDED" : "FAILED", result);
    params_.restore_decomposition(model_);
    PMfreeSolverMemory(model_);
    model_->last_optim_error = 0;
    return result;
  }

  int body() {
    if (!model_->mipsol || !status_has_solution(model_->mipsol->MIPstatus))
      return PMERR_INFO_NOT_AVAILABLE;
    n_ = model_->n_vars;
    m_ = model_->n_cons;
    if (n_ > 0 && (!model_->lower_bounds || !model_->upper_bounds)) return PMERR_INTERNAL_ERROR;
    if (!model_->mipsol->primal && n_ > 0) return PMERR_INFO_NOT_AVAILABLE;
    // every buffer up front: nothing below allocates before the undo
    try {
      const auto n = static_cast<std::size_t>(n_), m = static_cast<std::size_t>(m_);
      saved_lower_.assign(model_->lower_bounds, model_->lower_bounds + n);
      saved_upper_.assign(model_->upper_bounds, model_->upper_bounds + n);
      new_lower_.reserve(n);
      new_upper_.reserve(n);
      fixed_.reserve(n);
      restore_lower_.reserve(n);
      restore_upper_.reserve(n);
      start_.assign(n + 1, 0.0);
      if (!req_.sdp) {
        primal_.assign(n, 0.0);
        reduced_.assign(n, 0.0);
        cstat_.assign(n, 0);
        dual_.assign(m, 0.0);
        slacks_.assign(m, 0.0);
        rstat_.assign(m, 0);
      }
    } catch (const std::bad_alloc&) {
      return PMERR_OUT_OF_MEMORY;
    }
    // the re-solve gets a fresh solution record; the MIP results stay aside
    held_sol_ = model_->sol;
    held_mip_ = model_->mipsol;
    model_->sol = nullptr;
    model_->mipsol = nullptr;
    const double* x = held_mip_->primal;
    int result = fix_and_resolve(x);
    if (result == 0 && !req_.sdp) copy_out();
    undo(x);
    return result;
  }

  int fix_and_resolve(const double* x) {
    const ModelClass kind = model_class(model_);
    fix_integers(x, kind);
    set_vars_for_sets(model_, x, saved_lower_.data(), saved_upper_.data(), &set_counter_, 0);
    if (int rc = params_.save(model_)) return rc;
    if (int rc = PMsetModelIntParameter(model_, PM_IPARAM_DECOMPOSITION_TYPE, kNoDecomposition))
      return rc;
    PMlogmodtid(model_, print_ > 0,
                req_.sdp ? "\nOptimizing the restricted LP for SDP matrix values..."
                         : "\nOptimizing the restricted LP for dual values...");
    Resolve r;
    r.tol = params_.solver_feastol;
    if (kind == ModelClass::Linear) {
      int topopt = 0;
      PMgetModelIntParameter(model_, PM_IPARAM_MIP_TOPOPT, &topopt);
      resolve_linear(model_, params_, topopt, r);
    } else {
      bool nonlinear = kind == ModelClass::Nonlinear;
      if (!nonlinear) {
        solve(model_, PM_METHOD_BARRIER, r);
        nonlinear = r.rc != 0 || r.status == 3 || r.status == 4 || r.status == 6;
      }
      if (nonlinear) resolve_nonlinear(model_, params_, x, start_, r);
    }
    const int result = judge(r);
    PMfreeSolverMemory(model_);
    PMdeleteSolution(&model_->sol);
    return result;
  }

  // Fixes every integer column at (or around) its MIP value, clipped into
  // its own bounds.
  void fix_integers(const double* x, ModelClass kind) {
    if (!model_->column_types) return;
    double inttol = 1e-6;
    PMgetModelDouParameter(model_, PM_DPARAM_MIP_INTTOL, &inttol);
    const double ftol = mip_feasibility_tolerance(model_);
    for (int j = 0; j < n_; ++j) {
      if (model_->column_types[j] == 'C') continue;
      const double v = x[j];
      const double lb = saved_lower_[static_cast<std::size_t>(j)];
      const double ub = saved_upper_[static_cast<std::size_t>(j)];
      const double sign = v < 0.0 ? -1.0 : 1.0;
      const double a = std::fabs(v);
      const double r = std::trunc(a + inttol);
      double lo = 0.0, up = 0.0;
      if (kind == ModelClass::Linear) {
        if (std::fabs(a - r) < ftol) {
          lo = up = sign * r;
        } else {
          lo = std::min(v, sign * r);
          up = std::max(v, sign * r);
        }
        lo = std::max(lb, std::min(lo, ub));
        up = std::max(lb, std::min(up, ub));
      } else {
        lo = std::max(lb, std::min(v, sign * r - inttol));
        up = std::min(ub, std::max(v, sign * r + inttol));
      }
      fixed_.push_back(j);
      new_lower_.push_back(lo);
      new_upper_.push_back(up);
      restore_lower_.push_back(lb);
      restore_upper_.push_back(ub);
    }
    apply_bounds(new_lower_.data(), new_upper_.data());
  }

  // Sets the bounds of the fixed columns, lower first: one call per side,
  // column by column when a column refuses (a semicontinuous column).
  void apply_bounds(const double* lower, const double* upper) {
    const int t = static_cast<int>(fixed_.size());
    if (t == 0) return;
    if (PMmodifyLowerBounds(model_, t, fixed_.data(), lower) != 0)
      for (int k = 0; k < t; ++k) set_lower(model_, fixed_[static_cast<std::size_t>(k)], lower[k]);
    if (PMmodifyUpperBounds(model_, t, fixed_.data(), upper) != 0)
      for (int k = 0; k < t; ++k) set_upper(model_, fixed_[static_cast<std::size_t>(k)], upper[k]);
  }

  int classify(int j, double value, double tol) const {
    if (std::fabs(value - saved_lower_[static_cast<std::size_t>(j)]) < tol) return PM_BASTYPE_ATLO;
    if (std::fabs(value - saved_upper_[static_cast<std::size_t>(j)]) < tol) return PM_BASTYPE_ATUP;
    return PM_BASTYPE_SBAS;
  }

  int judge(const Resolve& r) {
    const int error = model_->last_optim_error;
    if (error != 0 && error != PMERR_NUMERIC_INSTABILITY) return error;
    const int s = r.status;
    if (s == 10) return 0;
    if (s != 1 && s != 2 && s != 5 && s != 7 && s != 8) return PMERR_NUMERIC_INSTABILITY;
    if (req_.sdp) return read_sdp();
    return read_values(r);
  }

  int read_sdp() {
    const SolutionRecord* s = model_->sol;
    if (!s) return PMERR_INFO_NOT_AVAILABLE;
    const int size = std::min(s->sdp_size, model_->sdp_size);
    if (size > 0 && (!s->sdp_primal || !s->sdp_dual)) return PMERR_INFO_NOT_AVAILABLE;
    if (size > 0) {
      std::copy(s->sdp_primal, s->sdp_primal + size, req_.sdpx);
      std::copy(s->sdp_dual, s->sdp_dual + size, req_.sdpy);
    }
    return 0;
  }

  int read_values(const Resolve& r) {
    if (int rc = PMgetPrimalSolution(model_, primal_.data())) return rc;
    if (int rc = PMgetReducedCosts(model_, reduced_.data())) return rc;
    if (int rc = PMgetDualSolution(model_, dual_.data())) return rc;
    const int basis_status = model_->sol ? model_->sol->basis_status : 13;
    if (basis_status == 13 && r.status != 2) {
      if (int rc = PMgetSlacks(model_, slacks_.data())) return rc;
      for (int j = 0; j < n_; ++j)
        cstat_[static_cast<std::size_t>(j)] = classify(j, primal_[static_cast<std::size_t>(j)], r.tol);
      for (int i = 0; i < m_; ++i) {
        const double slack = slacks_[static_cast<std::size_t>(i)];
        int status = PM_BASTYPE_SBAS;  // a free row never binds
        switch (model_->row_senses[i]) {
          case 'E': status = PM_BASTYPE_ATLO; break;
          case 'G': status = slack < -r.tol ? PM_BASTYPE_SBAS : PM_BASTYPE_ATLO; break;
          case 'L': status = slack > r.tol ? PM_BASTYPE_SBAS : PM_BASTYPE_ATLO; break;
          default: break;
        }
        rstat_[static_cast<std::size_t>(i)] = status;
      }
      return 0;
    }
    if (int rc = PMgetBasis(model_, cstat_.data(), rstat_.data())) return rc;
    // the fixed columns sat on bounds that were not their own
    for (int j : fixed_) {
      int& status = cstat_[static_cast<std::size_t>(j)];
      if (status < 0) status = classify(j, primal_[static_cast<std::size_t>(j)], r.tol);
    }
    return 0;
  }

  void copy_out() const {
    const auto n = static_cast<std::ptrdiff_t>(n_), m = static_cast<std::ptrdiff_t>(m_);
    if (req_.x) std::copy(primal_.begin(), primal_.begin() + n, req_.x);
    if (req_.d) std::copy(reduced_.begin(), reduced_.begin() + n, req_.d);
    if (req_.cstat) std::copy(cstat_.begin(), cstat_.begin() + n, req_.cstat);
    if (req_.y) std::copy(dual_.begin(), dual_.begin() + m, req_.y);
    if (req_.rstat) std::copy(rstat_.begin(), rstat_.begin() + m, req_.rstat);
  }

  void undo(const double* x) {
    apply_bounds(restore_lower_.data(), restore_upper_.data());
    if (set_counter_ != 0) {
      int unused = 0;
      set_vars_for_sets(model_, x, saved_lower_.data(), saved_upper_.data(), &unused, 1);
    }
    params_.restore_six(model_);
    PMdeleteSolution(&model_->sol);
    model_->sol = held_sol_;
    // a bound edit may have made a MIP record of its own meanwhile
    if (model_->mipsol && model_->mipsol != held_mip_) PMmipdeleteSolution(&model_->mipsol);
    model_->mipsol = held_mip_;
  }

  ModelRecord* model_;
  Request req_;
  int print_ = 0;
  int n_ = 0;
  int m_ = 0;
  int set_counter_ = 0;
  SavedParameters params_;
  SolutionRecord* held_sol_ = nullptr;
  MIPSolutionRecord* held_mip_ = nullptr;
  std::vector<double> saved_lower_, saved_upper_, new_lower_, new_upper_, start_;
  std::vector<double> restore_lower_, restore_upper_;
  std::vector<int> fixed_;
  std::vector<double> primal_, reduced_, dual_, slacks_;
  std::vector<int> cstat_, rstat_;
};

// Mode 0 of a member of a set other than type 3: a member at zero may not
// move away from it.
void fix_member_upper_zero(ModelRecord* model, int j, const double* x, double ftol, int* counter) {
  if (x[j] < ftol) {
    set_upper(model, j, 0.0);
    ++*counter;
  }
}

}  // namespace

void set_vars_for_sets(ModelRecord* model, const double* x, const double* lower,
                       const double* upper, int* counter, int mode) {
  if (!model || !x || !lower || !upper || !counter) return;
  const bool has_sets = model->set_count > 0 && model->set_starts && model->set_members;
  const bool has_semicont = model->semicont_count > 0 && model->semicont_columns;
  if (!has_sets && !has_semicont) return;
  if (mode == 0) *counter = 0;
  const double ftol = mip_feasibility_tolerance(model);
  for (int s = 0; has_sets && s < model->set_count; ++s) {
    const int type = model->set_types ? model->set_types[s] : 1;
    const int count = model->set_lengths ? model->set_lengths[s]
                                         : model->set_starts[s + 1] - model->set_starts[s];
    const int cardinality = model->set_cardinalities ? model->set_cardinalities[s] : 0;
    bool touch = false;
    if (type == 2)
      touch = count >= 3;
    else if (type == 3)
      touch = count >= 1;
    else
      touch = count >= 2 || (type == 4 && cardinality == 0 && count == 1);
    if (!touch) continue;
    const int* members = model->set_members + model->set_starts[s];
    for (int k = 0; k < count; ++k) {
      const int j = members[k];
      if (j < 0 || j >= model->n_vars || !is_continuous(model, j)) continue;
      if (type == 3) {
        if (mode == 0) {
          const double v = x[j] < 0.5 ? 0.0 : 1.0;
          set_lower(model, j, v);
          set_upper(model, j, v);
          ++*counter;
        } else {
          set_lower(model, j, lower[j]);
          set_upper(model, j, upper[j]);
        }
      } else if (mode == 0) {
        fix_member_upper_zero(model, j, x, ftol, counter);
      } else {
        set_upper(model, j, upper[j]);
      }
    }
  }
  for (int k = 0; has_semicont && k < model->semicont_count; ++k) {
    const int j = model->semicont_columns[k];
    const double threshold = model->semicont_lower_levels ? model->semicont_lower_levels[k] : 0.0;
    if (j < 0 || j >= model->n_vars || threshold <= 0.0 || !is_continuous(model, j)) continue;
    if (mode == 0) {
      ++*counter;
      if (x[j] < threshold - ftol) {
        set_upper(model, j, 0.0);
        set_lower(model, j, 0.0);
      } else {
        set_lower(model, j, threshold);
      }
    } else {
      set_upper(model, j, upper[j]);
      set_lower(model, j, lower[j]);
    }
  }
}

int sort_assign_var(const void* a, const void* b) {
  const int* p = static_cast<const int*>(a);
  const int* q = static_cast<const int*>(b);
  if (p[0] != q[0]) return p[0] > q[0] ? 1 : -1;
  return p[1] > q[1] ? 1 : -1;
}

void mip_dual_cache_drop(MIPSolutionRecord* record) {
  if (!record) return;
  pm_free(&record->dual_row_basis);
  pm_free(&record->dual_col_basis);
  pm_free(&record->dual_values);
  pm_free(&record->dual_reduced_costs);
}

int get_dual_mip_solution(ModelRecord* model, double* x, double* y, double* d, int* cstat,
                          int* rstat) {
  Request request;
  request.x = x;
  request.y = y;
  request.d = d;
  request.cstat = cstat;
  request.rstat = rstat;
  return MipResolve(model, request).run();
}

int get_mip_sdp_solution(ModelRecord* model, double* sdpx, double* sdpy) {
  Request request;
  request.sdp = true;
  request.sdpx = sdpx;
  request.sdpy = sdpy;
  return MipResolve(model, request).run();
}

int get_mip_slacks(ModelRecord* model, double* slacks) {
  const MIPSolutionRecord* r = model->mipsol;
  if (!r || !status_has_solution(r->MIPstatus)) return PMERR_INFO_NOT_AVAILABLE;
  if (!slacks) return PMERR_NULL_POINTER;
  int unused = 0;
  (void)PMcalSlacks(model, r->primal, slacks, &unused, 0, 0);
  return 0;
}

}  // namespace pm

extern "C" PM_API int PMgetDualMIPsolution(pPMmodel pModel, double* padPrimal, double* padDual,
                                           double* padRedcosts, int* panCstatus,
                                           int* panRstatus) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] {
    return pm::get_dual_mip_solution(pModel, padPrimal, padDual, padRedcosts, panCstatus,
                                     panRstatus);
  });
}

extern "C" PM_API int PMgetMIPSDPSolution(pPMmodel pModel, double* padSDPprimal,
                                          double* padSDPdual) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard(
      [&] { return pm::get_mip_sdp_solution(pModel, padSDPprimal, padSDPdual); });
}

extern "C" PM_API int PMgetMIPSlacks(pPMmodel pModel, double* padSlacks) {
  if (!pModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_mip_slacks(pModel, padSlacks); });
}
