// The explicit LP dual: the row-wise copy of a matrix, the dual model with an
// optional dual basis, and the solve of an LP through its dual.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/api_guard.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "mip/driver/bandb_pam.h"
#include "io/model_text.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "core/param/param_blocks.h"
#include "nlp/nlp_pam.h"
#include "simplex/record/splex_pam.h"
#include "simplex/entry/timelapsed.h"
#include "solve/optimize.h"

namespace pm {

namespace {

constexpr double kInf = 1e30;

// Bound classes of a primal column, in the order of the dual's table.
enum BoundClass {
  kNonneg,      // [0, +inf)
  kNonpos,      // (-inf, 0]
  kFree,        // (-inf, +inf)
  kLowerOnly,   // [l != 0, +inf)
  kZeroUpper,   // [0, u != 0]
  kUpperOnly,   // (-inf, u != 0]
  kLowerZero,   // [l != 0, 0]
  kFixedZero,   // [0, 0]
  kBoxed        // [l != 0, u != 0]
};

BoundClass bound_class(double l, double u) {
  const bool lo_inf = l <= -kInf, up_inf = u >= kInf;
  if (lo_inf && up_inf) return kFree;
  if (l == 0.0 && up_inf) return kNonneg;
  if (lo_inf && u == 0.0) return kNonpos;
  if (up_inf) return kLowerOnly;
  if (l == 0.0 && u == 0.0) return kFixedZero;
  if (l == 0.0) return kZeroUpper;
  if (lo_inf) return kUpperOnly;
  if (u == 0.0) return kLowerZero;
  return kBoxed;
}

bool has_lower_dual(BoundClass c) {
  return c == kLowerOnly || c == kLowerZero || c == kFixedZero || c == kBoxed;
}
bool has_upper_dual(BoundClass c) {
  return c == kZeroUpper || c == kUpperOnly || c == kFixedZero || c == kBoxed;
}

char dual_row_sense(BoundClass c) {
  switch (c) {
    case kNonneg:
    case kZeroUpper:
      return 'L';
    case kNonpos:
    case kLowerZero:
      return 'G';
    default:
      return 'E';
  }
}

const char* row_name(const ModelRecord* m, int i) {
  return m->row_name_text && m->row_name_offsets ? m->row_name_text + m->row_name_offsets[i]
                                                 : nullptr;
}
const char* col_name(const ModelRecord* m, int j) {
  return m->col_name_text && m->col_name_offsets ? m->col_name_text + m->col_name_offsets[j]
                                                 : nullptr;
}

std::string column_label(const ModelRecord* m, int j) {
  if (const char* name = col_name(m, j)) return std::string(name).substr(0, 64);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "X%07d", j);
  return buffer;
}

template <typename T>
void copy_block(T* to, const T* from) {
  if (to && from) *to = *from;
}

// Dual row status and bound-dual statuses from a primal column's status
// (-5 leaves an entry unassigned).
void dual_statuses(BoundClass c, int sigma, double reduced_cost, double opttol, int* r, int* yl,
                   int* yu) {
  *r = *yl = *yu = -5;
  const bool basic = sigma >= 0;
  switch (c) {
    case kNonneg:
      if (sigma == -1 || sigma == -4) *r = 0;
      else if (basic) *r = -1;
      break;
    case kNonpos:
      if (sigma == -2) *r = 0;
      else if (basic) *r = -1;
      break;
    case kFree:
      *r = basic ? -1 : 0;
      break;
    case kLowerOnly:
      if (sigma == -1) *r = -1, *yl = 0;
      else if (basic) *r = -1, *yl = -1;
      break;
    case kZeroUpper:
      if (sigma == -1) *r = 0, *yu = -2;
      else if (sigma == -2) *r = -1, *yu = 0;
      else if (basic) *r = -1, *yu = -2;
      break;
    case kUpperOnly:
      if (sigma == -2) *r = -1, *yu = 0;
      else if (basic) *r = -1, *yu = -2;
      break;
    case kLowerZero:
      if (sigma == -1) *r = -1, *yl = 0;
      else if (sigma == -2) *r = 0, *yl = -1;
      else if (basic) *r = -1, *yl = -1;
      break;
    case kFixedZero:
      if (basic) {
        *r = -1, *yl = -1, *yu = -2;
      } else if (sigma == -1 || sigma == -2 || sigma == -4) {
        *r = -1;
        if (reduced_cost <= -(opttol / 10.0)) *yl = -1, *yu = 0;
        else *yl = 0, *yu = -2;
      }
      break;
    case kBoxed:
      if (sigma == -1) *r = -1, *yl = 0, *yu = -2;
      else if (sigma == -2) *r = -1, *yl = -1, *yu = 0;
      else if (basic) *r = -1, *yl = -1, *yu = -2;
      break;
  }
}

}  // namespace

int makeAt(int m, int n, int nnz, const int* colbeg, const int* collen, const int* rowind,
           const double* val, int* rowbeg, int* colind, double* rowval) {
  (void)nnz;
  std::vector<int> cursor;
  try {
    cursor.assign(static_cast<size_t>(m) + 1, 0);
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  auto span = [&](int j, int* b, int* e) {
    *b = colbeg[j];
    *e = collen ? colbeg[j] + collen[j] : colbeg[j + 1];
  };
  for (int j = 0; j < n; ++j) {
    int b, e;
    span(j, &b, &e);
    for (int k = b; k < e; ++k) cursor[static_cast<size_t>(rowind[k]) + 1]++;
  }
  rowbeg[0] = 0;
  for (int i = 0; i < m; ++i) rowbeg[i + 1] = rowbeg[i] + cursor[static_cast<size_t>(i) + 1];
  for (int i = 0; i < m; ++i) cursor[static_cast<size_t>(i)] = rowbeg[i];
  for (int j = 0; j < n; ++j) {
    int b, e;
    span(j, &b, &e);
    for (int k = b; k < e; ++k) {
      const int p = cursor[static_cast<size_t>(rowind[k])]++;
      colind[p] = j;
      rowval[p] = val[k];
    }
  }
  return 0;
}

int get_dual_model(ModelRecord* model, ModelRecord* dual) {
  if (!model || !dual) return PMERR_NULL_POINTER;
  if (model->status == kStatusUnloaded || model->callback_in_progress < 0)
    return PMERR_INFO_NOT_AVAILABLE;
  int print = 0;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &print);
  if (print > 0 && model->log_relay) PMlogmod(model, 1, "\nConstructing the explicit dual model...");

  const int m = model->n_cons, n = model->n_vars;
  const int s = model->pars.objsense == -1 ? -1 : 1;
  int nnz = 0;
  for (int j = 0; j < n; ++j) nnz += column_length(model, j);

  // Columns of the dual: m row duals, then the bound duals.
  std::vector<int> starts(static_cast<size_t>(m) + 2 * n + 1, 0);
  std::vector<int> rows(static_cast<size_t>(nnz) + 2 * n + 1, 0);
  std::vector<double> values(static_cast<size_t>(nnz) + 2 * n + 1, 0.0);
  std::vector<double> cost(static_cast<size_t>(m) + 2 * n, 0.0);
  std::vector<double> lower(static_cast<size_t>(m) + 2 * n, 0.0);
  std::vector<double> upper(static_cast<size_t>(m) + 2 * n, 0.0);
  std::vector<double> rhs(static_cast<size_t>(n) + 1, 0.0);
  std::vector<char> sense(static_cast<size_t>(n) + 1, 'E');
  const bool with_row_names = m > 0 && row_name(model, 0) != nullptr;
  const bool with_col_names = n > 0 && col_name(model, 0) != nullptr;
  std::vector<std::string> dual_col_names;
  std::vector<std::string> dual_row_names;

  for (int i = 0; i < m; ++i) cost[static_cast<size_t>(i)] = model->rhs[i];
  for (int j = 0; j < n; ++j) rhs[static_cast<size_t>(j)] = model->objective[j];
  if (int rc = makeAt(m, n, nnz, model->column_starts, model->column_lengths, model->row_indices,
                      model->values, starts.data(), rows.data(), values.data()))
    return rc;
  if (with_row_names)
    for (int i = 0; i < m; ++i) dual_col_names.emplace_back(row_name(model, i));
  if (with_col_names)
    for (int j = 0; j < n; ++j) dual_row_names.emplace_back(col_name(model, j));

  for (int i = 0; i < m; ++i) {
    const char t = model->row_senses[i];
    lower[static_cast<size_t>(i)] = t == 'G' ? 0.0 : -kInf;
    upper[static_cast<size_t>(i)] = t == 'L' ? 0.0 : kInf;
  }
  int cols = m;
  int pos = starts[static_cast<size_t>(m)];
  auto append = [&](int k, double objective, double lo, double up, const char* prefix) {
    cost[static_cast<size_t>(cols)] = objective;
    lower[static_cast<size_t>(cols)] = lo;
    upper[static_cast<size_t>(cols)] = up;
    rows[static_cast<size_t>(pos)] = k;
    values[static_cast<size_t>(pos)] = 1.0;
    ++pos;
    ++cols;
    starts[static_cast<size_t>(cols)] = pos;
    if (with_row_names) dual_col_names.push_back(prefix + column_label(model, k));
  };
  for (int k = 0; k < n; ++k) {
    const double l = model->lower_bounds[k], u = model->upper_bounds[k];
    const BoundClass c = bound_class(l, u);
    sense[static_cast<size_t>(k)] = dual_row_sense(c);
    if (has_lower_dual(c)) append(k, l, 0.0, kInf, "YL_");
    if (has_upper_dual(c)) append(k, u, -kInf, 0.0, "YU_");
  }
  if (s == -1) {
    for (int k = 0; k < n; ++k) {
      char& t = sense[static_cast<size_t>(k)];
      if (t == 'L') t = 'G';
      else if (t == 'G') t = 'L';
    }
    for (int j = 0; j < cols; ++j) {
      const double lo = lower[static_cast<size_t>(j)], up = upper[static_cast<size_t>(j)];
      lower[static_cast<size_t>(j)] = -up;
      upper[static_cast<size_t>(j)] = -lo;
    }
  }

  // Callbacks and parameter blocks travel with the dual.
  dual->log_relay = model->log_relay;
  dual->host_log_function = model->host_log_function;
  dual->log_user_data = model->log_user_data;
  dual->cbfunc = model->cbfunc;
  dual->cbdata = model->cbdata;
  copy_block(dual->solver_pam, model->solver_pam);
  copy_block(dual->splex_pam, model->splex_pam);
  copy_block(dual->bandb_pam, model->bandb_pam);
  copy_block(dual->nlp_pam, model->nlp_pam);
  copy_block(dual->gop_pam, model->gop_pam);
  copy_block(dual->iis_pam, model->iis_pam);
  PMsetModelIntParameter(dual, PM_IPARAM_PROB_TO_SOLVE, 1);

  const int dual_nnz = pos;
  if (int rc = PMloadLPData(dual, n, cols, -s, 0.0, cost.data(), rhs.data(), sense.data(),
                            dual_nnz, starts.data(), nullptr, values.data(), rows.data(),
                            lower.data(), upper.data()))
    return rc;
  if (with_row_names || with_col_names || model->title) {
    std::vector<char*> row_ptrs, col_ptrs;
    for (auto& name : dual_row_names) row_ptrs.push_back(name.data());
    for (auto& name : dual_col_names) col_ptrs.push_back(name.data());
    if (int rc = PMloadNameData(dual, model->title, nullptr, nullptr, nullptr, nullptr,
                                with_col_names ? row_ptrs.data() : nullptr,
                                with_row_names ? col_ptrs.data() : nullptr, nullptr))
      return rc;
  }
  if (cols > 0) {
    std::vector<char> types(static_cast<size_t>(cols) + 1, 'C');
    types[static_cast<size_t>(cols)] = '\0';
    if (int rc = PMloadVarType(dual, types.data())) return rc;
  }

  // A dual basis from the primal's basis.
  const SolutionRecord* ps = model->sol;
  if (ps && ps->col_basis_status && ps->row_basis_status &&
      (ps->basis_status == 2 || ps->basis_status == 3 || ps->basis_status == 4 ||
       ps->basis_status == 5 || ps->basis_status == 14)) {
    if (!dual->sol) {
      if (int rc = PMallocateSolution(dual)) return rc;
    }
    SolutionRecord* ds = dual->sol;
    double opttol = 1e-7;
    PMgetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, &opttol);
    for (int k = 0; k < n; ++k) ds->row_basis_status[k] = -5;
    for (int j = 0; j < cols; ++j) ds->col_basis_status[j] = -5;
    int next = m;
    for (int k = 0; k < n; ++k) {
      const BoundClass c = bound_class(model->lower_bounds[k], model->upper_bounds[k]);
      int r, yl, yu;
      dual_statuses(c, ps->col_basis_status[k], ps->reduced_costs ? ps->reduced_costs[k] : 0.0,
                    opttol, &r, &yl, &yu);
      ds->row_basis_status[k] = r;
      if (has_lower_dual(c)) ds->col_basis_status[next++] = yl;
      if (has_upper_dual(c)) ds->col_basis_status[next++] = yu;
    }
    for (int i = 0; i < m; ++i) {
      const int rho = ps->row_basis_status[i];
      const char t = model->row_senses[i];
      int st = -5;
      if (rho == -1) st = 0;
      else if (t == 'G') st = -1;
      else if (t == 'L') st = -2;
      else if (t == 'E') st = -3;
      ds->col_basis_status[i] = st;
    }
    ds->basis_status = kStatusLoaded;
    if (print > 0 && model->log_relay)
      PMlogmod(model, 1, "\nComputed a dual basis from the primal basis...\n");
  }
  return 0;
}

int PMIoptimizeDual(ModelRecord* model, int method, int* status) {
  const lt_time start = lt_get_cputime();
  if (!model) return PMERR_NULL_POINTER;
  if (model->status == kStatusUnloaded) return PMERR_NOT_LOADED;
  if (status) *status = kStatusUnknown;
  SplexPam* sp = model->splex_pam;
  if (sp) sp->dualmode = 1;
  model->progress_marks.dual_solve_running = 1;
  int prob_kept = 0, pre_kept = 0, scale_kept = 0;
  bool kept = PMgetModelIntParameter(model, PM_IPARAM_PROB_TO_SOLVE, &prob_kept) == 0;
  kept = kept && PMgetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, &pre_kept) == 0;
  kept = kept && PMgetModelIntParameter(model, PM_IPARAM_LP_SCALE, &scale_kept) == 0;
  int print = 0;
  PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &print);
  PMsetModelIntParameter(model, PM_IPARAM_PROB_TO_SOLVE, 1);

  int rc = 0;
  int dual_method = -1;
  lt_time dual_elapsed{};
  double dual_sim = 0, dual_bar = 0, dual_nlp = 0;
  int code = 0;
  ModelRecord* dual = PMcreateModel(model->env, &code);
  const int m = model->n_cons, n = model->n_vars;
  int nstat = 0;
  bool resolve = false;
  if (!dual) {
    rc = code ? code : PMERR_OUT_OF_MEMORY;
  } else {
    rc = get_dual_model(model, dual);
  }
  if (rc == 0) {
    PMsetModelIntParameter(dual, PM_IPARAM_SOLVER_IUSOL, 0);
    rc = optimize(dual, method, nullptr);
    if (dual->sol) {
      dual_method = dual->sol->method;
      dual_elapsed = dual->sol->elapsed_time;
      dual_sim = dual->sol->sim_iter;
      dual_bar = dual->sol->bar_iter;
      dual_nlp = dual->sol->nlp_iter;
      if (model->sol) model->sol->method = dual_method;
    }
  }
  SolutionRecord* ps = model->sol;
  const SolutionRecord* ds = dual ? dual->sol : nullptr;
  bool work = rc == 0 && ds && ps;
  if (work) {
    nstat = ds->model_status;
    const bool has_basis = ds->basis_status != kStatusUnloaded;
    switch (nstat) {
      case kStatusInfeasible:
        ps->model_status = ps->primal_status = kStatusUnbounded;
        break;
      case kStatusUnbounded:
      case kStatusInfOrUnb:
        ps->model_status = ps->primal_status = kStatusInfOrUnb;
        break;
      case kStatusBasicOptimal:
        ps->model_status = ds->model_status;
        break;
      default:
        break;
    }
    if (nstat == kStatusOptimal && !has_basis) {
      rc = PMERR_UNKNOWN_SOLVER_TYPE;
      work = false;
    } else if ((nstat == 3 || nstat == 4 || nstat == 6) && !has_basis) {
      work = false;
    } else if (nstat < 1 || nstat > 6) {
      work = false;
    }
  }
  if (work && ds->col_basis_status && ds->row_basis_status && ps->col_basis_status &&
      ps->row_basis_status) {
    // The primal basis from the dual's final basis.
    double feastol = 1e-7;
    PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &feastol);
    const double eps = 10.0 * feastol;
    std::vector<int> cstat(static_cast<size_t>(n), -5), rstat(static_cast<size_t>(m), -5);
    for (int i = 0; i < m; ++i) {
      const int y = ds->col_basis_status[i];
      if (y < 0) {
        rstat[static_cast<size_t>(i)] = 0;
      } else {
        rstat[static_cast<size_t>(i)] = -1;
        if (y < n) cstat[static_cast<size_t>(y)] = 10;
      }
    }
    auto at_bound = [&](int k) {
      const double x = ds->dual ? ds->dual[k] : 0.0;
      const double l = model->lower_bounds[k], u = model->upper_bounds[k];
      if (std::fabs(std::fabs(x) - std::fabs(l)) < eps) return -1;
      if (std::fabs(std::fabs(x) - std::fabs(u)) < eps) return -2;
      if (l <= -kInf && u >= kInf && std::fabs(x) < eps) return -3;
      return -5;
    };
    const int dual_cols = dual->n_vars;
    for (int j = m; j < dual_cols; ++j) {
      if (ds->col_basis_status[j] < 0) continue;
      const int b = dual->column_starts[j];
      const int k = dual->row_indices[b];
      const int st = at_bound(k);
      if (st != -5) cstat[static_cast<size_t>(k)] = st;
    }
    for (int k = 0; k < n; ++k) {
      if (ds->row_basis_status[k] >= 0) {
        const int st = at_bound(k);
        if (st != -5) cstat[static_cast<size_t>(k)] = st;
      } else if (cstat[static_cast<size_t>(k)] == -5) {
        cstat[static_cast<size_t>(k)] = 20;
      }
    }
    if (print > 0 && model->log_relay)
      PMlogmod(model, 1, "\n\nConstructing a primal basis from the explicit dual...\n");
    std::copy(cstat.begin(), cstat.end(), ps->col_basis_status);
    std::copy(rstat.begin(), rstat.end(), ps->row_basis_status);
    ps->basis_status = kStatusLoaded;
  } else if (work && print > 0) {
    PMlogmod(model, 1, "\nWarning: failed to retrieve the dual basis (error %d).",
             PMERR_INFO_NOT_AVAILABLE);
    PMlogmod(model, 1, "\nWarning: warm start is not available for primal problem.");
  }
  if (dual) delete_model(&dual);

  if (work) {
    int iusol = 0;
    PMgetModelIntParameter(model, PM_IPARAM_SOLVER_IUSOL, &iusol);
    resolve = nstat == 1 || nstat == 2 || ((nstat == 3 || nstat == 4 || nstat == 6) && iusol);
  }
  if (resolve) {
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, 0);
    PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, 0);
    rc = optimize(model, method, status);
    if (model->sol) {
      model->sol->sim_iter += dual_sim;
      model->sol->bar_iter += dual_bar;
      model->sol->nlp_iter += dual_nlp;
    }
  }

  if (kept) {
    PMsetModelIntParameter(model, PM_IPARAM_PROB_TO_SOLVE, prob_kept);
    PMsetModelIntParameter(model, PM_IPARAM_LP_PRELEVEL, pre_kept);
    PMsetModelIntParameter(model, PM_IPARAM_LP_SCALE, scale_kept);
  }
  if (model->sol) {
    model->sol->method = dual_method >= 0 ? dual_method : method + 1;
    model->sol->elapsed_time = lt_add_time(&model->sol->elapsed_time, &dual_elapsed);
  }
  if (sp) sp->dualmode = 0;
  model->progress_marks.dual_solve_running = 0;
  if (model->cbfunc) {
    const int location = method == 4 ? 2 : (method == 3 ? 1 : 0);
    model->progress_marks.final_result = 1;
    timelapsed(model, start, location, 1, -1.0);
    model->progress_marks.final_result = 0;
  }
  return rc;
}

}  // namespace pm

extern "C" PM_API int PMgetDualModel(pPMmodel pModel, pPMmodel pDualModel) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pDualModel) return PMERR_NULL_POINTER;
  return pm::api_guard([&] { return pm::get_dual_model(pModel, pDualModel); });
}
