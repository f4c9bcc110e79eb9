// The working record of an IIS or IUS run and the steps that build and undo
// the augmented model: counts and settings, the norm and its weight, the
// solve methods, the artificial columns (and the linking rows of the
// maximum norm), the starting basis, row switching, the reset to the
// all-rows-active state and the row and column priorities.
#include "iis/iis_work.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

#include "iis/iis_pam.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

int get_int(ModelRecord* model, int key, int* value) {
  return PMgetInfo(model, key, value);
}

int int_param(ModelRecord* model, int id, int fallback) {
  int v = fallback;
  return PMgetModelIntParameter(model, id, &v) == 0 ? v : fallback;
}

double dou_param(ModelRecord* model, int id, double fallback) {
  double v = fallback;
  return PMgetModelDouParameter(model, id, &v) == 0 ? v : fallback;
}

// Sets one column's upper bound.
int set_upper(ModelRecord* model, int j, double u) {
  return PMmodifyUpperBounds(model, 1, &j, &u);
}

int set_cost(ModelRecord* model, int j, double c) { return PMmodifyObjective(model, 1, &j, &c); }

int set_row_type(ModelRecord* model, int r, char t) {
  return PMmodifyConstraintType(model, 1, &r, &t);
}

}  // namespace

int iis_com_init_uinfo(ModelRecord* model, IISWorkRecord* w) {
  *w = IISWorkRecord{};
  w->model = model;
  const int ids[] = {PM_IPARAM_IIS_METHOD,     PM_IPARAM_IIS_USE_SFILTER,  PM_IPARAM_IIS_USE_EFILTER,
                     PM_IPARAM_IIS_USE_GOP,    PM_IPARAM_IIS_INFEAS_NORM,  PM_IPARAM_IIS_PRINT_LEVEL,
                     PM_IPARAM_IIS_ANALYZE_LEVEL};
  int* dest[] = {&w->method, &w->use_sfilter, &w->use_efilter, &w->use_gop,
                 &w->norm,   &w->print_level, &w->level};
  for (size_t k = 0; k < std::size(ids); ++k)
    if (int rc = PMgetModelIntParameter(model, ids[k], dest[k])) return rc;
  w->mask_cols = (w->level & kIisMaskColumns) ? 1 : 0;
  if (w->mask_cols) iis_com_logger(w, 1, "\nWarning: Non-IIS columns will be masked by IIS rows...");
  w->nlp_convex = int_param(model, PM_IPARAM_NLP_CONVEX, 1);
  if (w->nlp_convex == 0)
    iis_com_logger(w, 1, "\nWarning: Model is nonconvex, sensitivity filter will be disabled...");
  const int keys[] = {PM_IINFO_NUM_VARS,   PM_IINFO_NUM_CONS,      PM_IINFO_NUM_NONZ,
                      PM_IINFO_NUM_QC_NONZ, PM_IINFO_NUM_NLP_NONZ, PM_IINFO_NUM_BIN,
                      PM_IINFO_NUM_INT,    PM_IINFO_NUM_NLPOBJ_NONZ, PM_IINFO_NUM_CONE_NONZ,
                      PM_IINFO_NUM_NLP_CONS};
  int* counts[] = {&w->ncols, &w->nrows, &w->nnz,        &w->nqc_nz,   &w->nnlp_nz,
                   &w->nbin,  &w->nint,  &w->nnlpobj_nz, &w->ncone_nz, &w->nnlp_rows};
  for (size_t k = 0; k < std::size(keys); ++k)
    if (int rc = get_int(model, keys[k], counts[k])) return rc;
  w->nqc_rows = model->qc_row_count;
  w->nsets = model->set_count;
  w->nsemicont = model->semicont_count;
  w->has_sets = (model->set_count + model->semicont_count + model->alldiff_count) > 0 ? 1 : 0;
  if (model->nlp_obj_count > 0 && w->nnlp_rows > 0) --w->nnlp_rows;
  if ((w->nqc_nz > 0 || w->nnlp_nz > 0 || w->ncone_nz > 0) && (w->level & PM_IISRANK_DECOMP)) {
    w->level &= ~PM_IISRANK_DECOMP;
    iis_com_logger(w, 1, "\nWarning: Model is nonlinear, decomposition analysis is disabled...");
  }
  w->obj_const = model->objective_constant;
  w->focus_block = -1;
  w->host_callback = model->cbfunc;
  w->host_callback_data = model->cbdata;
  w->first_solve = 1;
  if (w->nbin + w->nint == 0 && (w->level & PM_IIS_INTS)) {
    w->level &= ~PM_IIS_INTS;
    iis_com_logger(w, 1, "\nWarning: Model is continuous, integrality analysis is disabled...");
  }
  w->rank_mode = (w->level & PM_IISRANK_LTF) ? 2 : (w->level & PM_IISRANK_NNZ) ? 1 : 0;
  return 0;
}

int iis_com_alloc_vec(IISWorkRecord* w) {
  const size_t n = static_cast<size_t>(std::max(w->ncols, 0));
  const size_t m = static_cast<size_t>(std::max(w->nrows, 0));
  w->obj.assign(n, 0.0);
  w->lower.assign(n, 0.0);
  w->upper.assign(n, 0.0);
  w->row_basis.assign(3 * m + 1, 0);
  w->col_basis.assign(n + 2 * m + 1, 0);
  w->col_list.assign(n + 1, 0);
  w->row_list.assign(m + 1, 0);
  w->art_values.assign(n + 2 * m, 0.0);
  w->art_cols.assign(n + 2 * m, 0);
  w->eq_rows.assign(m + 1, 0);
  w->row_types.assign(m + 1, '\0');
  w->var_types.clear();
  w->row_info.assign(m, IISVecInfo{0, 0, 0});
  w->col_info.assign(n, IISVecInfo{0, 0, 0});
  w->set_info.assign(static_cast<size_t>(std::max(w->nsets, 0)), IISVecInfo{0, 0, 0});
  // The lower-triangular ordering and the block decomposition are not in the
  // library: ranking by them falls back to the row order (level bit 32
  // answers the ordering's own code, bit 64 only warns).
  if (w->level & PM_IISRANK_LTF) return PMERR_NOT_SUPPORTED;
  if (w->level & PM_IISRANK_DECOMP)
    iis_com_logger(w, 1, "\nWarning: decomposition analysis failed (error: %d)", PMERR_NOT_SUPPORTED);
  return 0;
}

void iis_com_dealloc_vec(IISWorkRecord* w) {
  std::vector<double>().swap(w->obj);
  std::vector<double>().swap(w->lower);
  std::vector<double>().swap(w->upper);
  std::vector<int>().swap(w->row_basis);
  std::vector<int>().swap(w->col_basis);
  std::vector<int>().swap(w->col_list);
  std::vector<int>().swap(w->row_list);
  std::vector<double>().swap(w->art_values);
  std::vector<int>().swap(w->art_cols);
  std::vector<int>().swap(w->eq_rows);
  std::vector<char>().swap(w->row_types);
  std::vector<char>().swap(w->var_types);
  std::vector<IISVecInfo>().swap(w->row_info);
  std::vector<IISVecInfo>().swap(w->col_info);
  std::vector<IISVecInfo>().swap(w->set_info);
  delete w->col_tree;
  w->col_tree = nullptr;
}

int iis_com_read_lpdata(ModelRecord* model, IISWorkRecord* w) {
  int sense = 1;
  if (int rc = PMgetLPData(model, &sense, &w->obj_const, w->obj.data(), nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, w->lower.data(), w->upper.data()))
    return rc;
  if (model->column_types) {
    w->var_types.assign(static_cast<size_t>(w->ncols) + 1, '\0');
    if (int rc = PMgetVarType(model, w->var_types.data())) return rc;
  }
  return 0;
}

int iis_com_set_uinfo(ModelRecord* model, IISWorkRecord* w, int* basis_code) {
  if (basis_code) *basis_code = 0;
  int rc = 0;
  const IISInfoRecord* r = model->iis_info;
  if (r) {
    w->is_mip = r->is_mip, w->is_nlp = r->is_nlp, w->is_lp = r->is_lp, w->is_qcp = r->is_qcp,
    w->is_socp = r->is_socp;
  } else if (const IUSInfoRecord* u = model->ius_info) {
    w->is_mip = u->is_mip, w->is_nlp = u->is_nlp, w->is_lp = u->is_lp, w->is_qcp = u->is_qcp,
    w->is_socp = u->is_socp;
  }
  const bool nonlinear = w->is_nlp || w->is_qcp || w->is_socp;
  if (w->norm == IIS_NORM_INF_OBJ && nonlinear) {
    iis_com_logger(w, 2, "\nError: L-inf norm is not supported for the given model type...\n");
    rc = PMERR_NOT_SUPPORTED;
  }
  if (rc == 0) {
    if (w->method == PM_IIS_DEFAULT) w->method = PM_IIS_DEL_FILTER;
    switch (w->method) {
      case PM_IIS_GBS_FILTER:
        if (w->norm == IIS_NORM_FREE) w->norm = IIS_NORM_ONE_BND, w->elastic_weight = 0.0;
        else if (w->norm == IIS_NORM_ONE_OBJ) w->elastic_weight = 1.0;
        else if (w->norm == IIS_NORM_ONE_BND) w->elastic_weight = 0.0;
        else rc = PMERR_NOT_SUPPORTED;
        break;
      case PM_IIS_DFBS_FILTER:
        if (w->norm == IIS_NORM_FREE) w->norm = IIS_NORM_ONE_BND, w->elastic_weight = 0.0;
        else if (w->norm == IIS_NORM_ONE_OBJ) w->elastic_weight = 1.0;
        else if (w->norm == IIS_NORM_ONE_ORG || w->norm == IIS_NORM_ONE_BND) w->elastic_weight = 0.0;
        else rc = PMERR_NOT_SUPPORTED;
        break;
      case PM_IIS_ELS_FILTER:
        if (w->norm == IIS_NORM_FREE || w->norm == IIS_NORM_ONE_OBJ)
          w->norm = IIS_NORM_ONE_OBJ, w->elastic_weight = 1.0;
        else rc = PMERR_NOT_SUPPORTED;
        break;
      default:
        if (w->norm == IIS_NORM_FREE)
          w->norm = (w->is_mip || w->use_gop) ? IIS_NORM_ONE_ORG : IIS_NORM_ONE_OBJ;
        w->elastic_weight = 1.0;
        break;
    }
  }
  if (rc == 0) {
    w->feastol = w->is_nlp ? dou_param(model, PM_DPARAM_NLP_FEASTOL, 1e-7)
                           : dou_param(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7);
    const char* mi = w->is_mip ? "MI" : "";
    if (w->is_nlp) {
      iis_com_logger(w, 2, "\nDefaulted to %s for %sNLP...\n", iis_norm_name(w->norm), mi);
    } else if (w->is_qcp) {
      iis_com_logger(w, 2, "\nDefaulted to %s for %sQCP...\n", iis_norm_name(w->norm), mi);
    } else if (w->is_socp) {
      iis_com_logger(w, 2, "\nDefaulted to %s for %sSOCP...\n", iis_norm_name(w->norm), mi);
    } else if (w->is_mip) {
      iis_com_logger(w, 2, "\nDefaulted to %s for MIP...\n", iis_norm_name(w->norm));
    } else if (w->is_lp) {
      const int code = PMgetBasis(model, w->col_basis.data(), w->row_basis.data());
      if (basis_code) *basis_code = code;
    } else {
      iis_com_logger(w, 2, "\nUnknown model type.\n");
      rc = PMERR_INTERNAL_ERROR;
    }
  }
  if (rc == 0 && (w->is_mip || w->is_nlp || (w->is_qcp && w->nlp_convex == 0))) {
    if (w->use_sfilter) iis_com_logger(w, 2, "\nDisabled sensitivity filter...\n");
    w->use_sfilter = 0;
    if (w->norm == IIS_NORM_ONE_BND) w->elastic_weight = 0.0;
  }
  if (rc == 0 && w->use_gop) iis_com_logger(w, 2, "\nEnabled GOP solver...\n");
  if (IISInfoRecord* rec = model->iis_info) rec->work = w;
  return rc;
}

int iis_com_set_solver(ModelRecord* model, IISWorkRecord* w) {
  int top = 0, reopt = 0, norm = 0;
  if (PMgetModelIntParameter(model, PM_IPARAM_IIS_TOPOPT, &top) ||
      PMgetModelIntParameter(model, PM_IPARAM_IIS_REOPT, &reopt) ||
      PMgetModelIntParameter(model, PM_IPARAM_IIS_INFEAS_NORM, &norm)) {
    iis_com_logger(w, 2, "\nUnable to get default parameter value...\n");
    return PMERR_INTERNAL_ERROR;
  }
  (void)norm;
  auto pair = [&](int value, bool first, int* method, int* fallback) {
    switch (value) {
      case PM_METHOD_NLP: *method = 4, *fallback = 4; return;
      case PM_METHOD_BARRIER: *method = 3, *fallback = 1; return;
      case PM_METHOD_PSIMPLEX:
      case PM_METHOD_DSIMPLEX: *method = value, *fallback = 3; return;
      default: break;
    }
    if (w->is_lp) {
      const bool objective_norm = w->norm == IIS_NORM_ONE_OBJ || w->norm == IIS_NORM_INF_OBJ;
      *method = (first && objective_norm) ? 2 : 1;
      *fallback = 3;
    } else if (w->is_nlp) {
      *method = 0, *fallback = 0;
    } else if (w->is_qcp) {
      *method = 3, *fallback = 4;
    } else if (w->is_socp) {
      *method = 3, *fallback = 3;
    } else {
      *method = 0, *fallback = 0;
    }
  };
  pair(top, true, &w->top_method, &w->top_fallback);
  pair(reopt, false, &w->reopt_method, &w->reopt_fallback);
  w->first_solve = 1;
  return 0;
}

int iis_com_set_augmod(ModelRecord* model, IISWorkRecord* w) {
  const int n = model->n_vars, m = model->n_cons;
  w->col_list.assign(static_cast<size_t>(n) + 1, 0);
  std::iota(w->col_list.begin(), w->col_list.begin() + n, 0);
  {
    std::vector<double> zeros(static_cast<size_t>(n), 0.0);
    if (n > 0 && PMmodifyObjective(model, n, w->col_list.data(), zeros.data()))
      return PMERR_INTERNAL_ERROR;
    if (PMmodifyObjConstant(model, 0.0)) return PMERR_INTERNAL_ERROR;
  }
  if (w->norm == IIS_NORM_ONE_ORG) return 0;
  w->row_list.assign(static_cast<size_t>(m) + 1, 0);
  std::iota(w->row_list.begin(), w->row_list.begin() + m, 0);
  w->neq = 0;
  w->eq_rows.assign(static_cast<size_t>(m) + 1, 0);
  for (int i = 0; i < m; ++i)
    if (model->row_senses[i] == 'E') w->eq_rows[static_cast<size_t>(w->neq++)] = i;
  w->nart = m + w->neq;
  const bool inf_norm = w->norm == IIS_NORM_INF_OBJ;
  const int ncols_added = w->nart + (inf_norm ? 1 : 0);
  std::vector<int> starts(static_cast<size_t>(ncols_added) + 1, 0), rows;
  std::vector<double> coefs, cost, lo(static_cast<size_t>(ncols_added), 0.0),
      up(static_cast<size_t>(ncols_added), kIisInf);
  w->art_cols.assign(static_cast<size_t>(n) + 2 * static_cast<size_t>(m), 0);
  const double art_cost = inf_norm ? 0.0 : w->elastic_weight;
  const double art_upper = w->norm == IIS_NORM_ONE_BND ? 0.0 : kIisInf;
  for (int i = 0; i < w->nart; ++i) {
    const int row = i < m ? i : w->eq_rows[static_cast<size_t>(i - m)];
    const char t = model->row_senses[row];
    double a = -1.0;
    if (i >= m || t == 'G') a = 1.0;
    rows.push_back(row);
    coefs.push_back(a);
    starts[static_cast<size_t>(i) + 1] = static_cast<int>(rows.size());
    cost.push_back(art_cost);
    up[static_cast<size_t>(i)] = art_upper;
    w->art_cols[static_cast<size_t>(i)] = n + i;
  }
  if (inf_norm) {
    starts[static_cast<size_t>(ncols_added)] = static_cast<int>(rows.size());
    cost.push_back(1.0);
  }
  if (PMaddVariables(model, ncols_added, nullptr, nullptr, starts.data(), nullptr, coefs.data(),
                     rows.data(), cost.data(), lo.data(), up.data()))
    return PMERR_INTERNAL_ERROR;
  w->aug_built = 1;
  w->added_max_col = inf_norm ? 1 : 0;
  if (inf_norm) {
    const int maxcol = n + w->nart;
    std::vector<int> rstart(static_cast<size_t>(w->nart) + 1, 0), cols;
    std::vector<double> vals, rhs(static_cast<size_t>(w->nart), 0.0);
    std::string types(static_cast<size_t>(w->nart), 'L');
    for (int i = 0; i < w->nart; ++i) {
      cols.push_back(n + i);
      vals.push_back(1.0);
      cols.push_back(maxcol);
      vals.push_back(-1.0);
      rstart[static_cast<size_t>(i) + 1] = static_cast<int>(cols.size());
    }
    if (PMaddConstraints(model, w->nart, types.data(), nullptr, rstart.data(), vals.data(),
                         cols.data(), rhs.data()))
      return PMERR_INTERNAL_ERROR;
  }
  return 0;
}

int iis_com_read_augcounts(ModelRecord* model, IISWorkRecord* w) {
  for (int i = 0; i < w->nrows; ++i) w->row_types[static_cast<size_t>(i)] = model->row_senses[i];
  const int keys[] = {PM_IINFO_NUM_VARS,    PM_IINFO_NUM_CONS,     PM_IINFO_NUM_NONZ,
                      PM_IINFO_NUM_QC_NONZ, PM_IINFO_NUM_NLP_NONZ, PM_IINFO_NUM_NLPOBJ_NONZ};
  int* dest[] = {&w->aug_ncols,  &w->aug_nrows,   &w->aug_nnz,
                 &w->aug_nqc_nz, &w->aug_nnlp_nz, &w->aug_nnlpobj_nz};
  for (size_t k = 0; k < std::size(keys); ++k)
    if (get_int(model, keys[k], dest[k])) return PMERR_INTERNAL_ERROR;
  return 0;
}

int iis_com_set_augbas(ModelRecord* model, IISWorkRecord* w, int basis_code) {
  if (w->is_mip) return 0;
  const bool nonlinear = w->is_nlp || w->is_qcp || w->is_socp;
  if ((w->use_gop && nonlinear) || w->norm == IIS_NORM_ONE_ORG) return 0;
  const int n = w->ncols, m = w->nrows;
  if (w->is_lp) {
    if (basis_code != 0 && w->print_level >= 2) {
      const int status = model->sol ? model->sol->model_status : PM_STATUS_UNKNOWN;
      iis_com_logger(w, 0, "\nSolution status = %d. No basis information is available.\n", status);
      return PMERR_INTERNAL_ERROR;
    }
    if (basis_code != 0) return 0;  // no basis of the model: the first solve starts cold
    for (int k = 0; k < w->nart; ++k) w->col_basis[static_cast<size_t>(n + k)] = PM_BASTYPE_ATLO;
    if (w->norm == IIS_NORM_INF_OBJ) {
      w->col_basis[static_cast<size_t>(n + w->nart)] = PM_BASTYPE_ATLO;
      // The linking rows' slacks take the new basic places, after the m old ones.
      for (int k = 0; k < w->nart; ++k) w->row_basis[static_cast<size_t>(m + k)] = m + k;
    }
    return PMloadBasis(model, w->col_basis.data(), w->row_basis.data());
  }
  // Nonlinear models: start the artificials at the violation of the current point.
  if (!model->sol || !model->sol->primal) return 0;
  std::vector<double> slack(static_cast<size_t>(model->n_cons), 0.0);
  if (PMgetSlacks(model, slack.data())) return 0;
  for (int i = 0; i < m; ++i) {
    const double s = slack[static_cast<size_t>(i)];
    const char t = w->row_types[static_cast<size_t>(i)];
    double v = 0.0;
    if (t == 'L' && s < -w->feastol) v = -s;
    if (t == 'G' && s > w->feastol) v = s;
    if (t == 'E' && s < -w->feastol) v = -s;
    model->sol->primal[n + i] = v;
    if (t == 'E' && s > w->feastol) {
      const int k = iis_eq_position(w, i);
      if (k >= 0) model->sol->primal[n + m + k] = s;
    }
  }
  return 0;
}

int iis_com_save_basis(ModelRecord* model, IISWorkRecord* w) {
  if (!w->is_lp) return 0;
  const size_t ncol = static_cast<size_t>(model->n_vars), nrow = static_cast<size_t>(model->n_cons);
  if (w->col_basis.size() < ncol) w->col_basis.resize(ncol);
  if (w->row_basis.size() < nrow) w->row_basis.resize(nrow);
  if (int rc = PMgetBasis(model, w->col_basis.data(), w->row_basis.data())) return rc;
  if (w->norm == IIS_NORM_ONE_BND)
    for (int k = 0; k < w->nart; ++k)
      w->col_basis[static_cast<size_t>(w->art_cols[static_cast<size_t>(k)])] = PM_BASTYPE_ATLO;
  return 0;
}

int iis_eq_position(const IISWorkRecord* w, int r) {
  const auto begin = w->eq_rows.begin(), end = w->eq_rows.begin() + w->neq;
  const auto it = std::lower_bound(begin, end, r);
  return (it != end && *it == r) ? static_cast<int>(it - begin) : -1;
}

namespace {

// One row switch under the record's norm (on: enable).
int switch_row(ModelRecord* model, IISWorkRecord* w, int r, bool on) {
  const int n = w->ncols, m = w->nrows;
  const int k = w->row_types[static_cast<size_t>(r)] == 'E' ? iis_eq_position(w, r) : -1;
  char buf[256];
  if (w->print_level > 8)
    iis_com_logger(w, 0, on ? "\nEnabling row %d [%s]" : "\nDisabling row %d [%s]", r,
                   iis_row_name(model, r, buf));
  int rc = 0;
  switch (w->norm) {
    case IIS_NORM_ONE_OBJ: {
      const double c = on ? w->elastic_weight : 0.0;
      rc = set_cost(model, n + r, c);
      if (!rc && k >= 0) rc = set_cost(model, n + m + k, c);
      break;
    }
    case IIS_NORM_INF_OBJ:
      rc = set_row_type(model, m + r, on ? 'L' : 'N');
      if (!rc && k >= 0) rc = set_row_type(model, 2 * m + k, on ? 'L' : 'N');
      if (!on) rc = 0;  // a disable ignores the modification's result
      break;
    case IIS_NORM_ONE_ORG:
      rc = set_row_type(model, r, on ? w->row_types[static_cast<size_t>(r)] : 'N');
      break;
    case IIS_NORM_ONE_BND: {
      const double u = on ? 0.0 : kIisInf;
      rc = set_upper(model, n + r, u);
      if (!rc && k >= 0) rc = set_upper(model, n + m + k, u);
      break;
    }
    default: return PMERR_INTERNAL_ERROR;
  }
  if (rc) {
    if (!on) iis_com_logger(w, 2, "\nUnable to modify model data...\n");
    return PMERR_INTERNAL_ERROR;
  }
  return 0;
}

}  // namespace

int iis_com_dsb_row(ModelRecord* model, IISWorkRecord* w, int r) {
  return switch_row(model, w, r, false);
}

int iis_com_enb_row(ModelRecord* model, IISWorkRecord* w, int r) {
  return switch_row(model, w, r, true);
}

namespace {

// Puts back the saved bounds (and types) of the model's own columns.
int restore_columns(ModelRecord* model, IISWorkRecord* w) {
  const int n = w->ncols;
  if (n <= 0) return 0;
  if (int rc = PMmodifyLowerBounds(model, n, w->col_list.data(), w->lower.data())) return rc;
  if (int rc = PMmodifyUpperBounds(model, n, w->col_list.data(), w->upper.data())) return rc;
  if (!w->var_types.empty() && model->column_types)
    std::memcpy(model->column_types, w->var_types.data(), static_cast<size_t>(n));
  return 0;
}

}  // namespace

int iis_com_restore_org(ModelRecord* model, IISWorkRecord* w) {
  const int n = w->ncols, m = w->nrows;
  int rc = 0;
  if (w->aug_built && (w->norm == IIS_NORM_ONE_BND || w->norm == IIS_NORM_ONE_OBJ)) {
    std::vector<double> v(static_cast<size_t>(w->nart),
                          w->norm == IIS_NORM_ONE_BND ? 0.0 : kIisInf);
    if (w->nart > 0) rc = PMmodifyUpperBounds(model, w->nart, w->art_cols.data(), v.data());
    if (!rc && w->norm == IIS_NORM_ONE_OBJ && w->nart > 0) {
      std::fill(v.begin(), v.end(), w->elastic_weight);
      rc = PMmodifyObjective(model, w->nart, w->art_cols.data(), v.data());
    }
  } else if (w->aug_built && w->norm == IIS_NORM_INF_OBJ) {
    for (int k = 0; k < w->nart && m + k < model->n_cons && !rc; ++k) {
      int row = m + k;
      char t = 'L';
      if (model->row_senses[row] != t) rc = PMmodifyConstraintType(model, 1, &row, &t);
    }
  }
  if (!rc) rc = restore_columns(model, w);
  if (!rc && model->row_senses)
    for (int i = 0; i < m && i < model->n_cons; ++i) {
      if (model->row_senses[i] != w->row_types[static_cast<size_t>(i)]) {
        char t = w->row_types[static_cast<size_t>(i)];
        if (int e = PMmodifyConstraintType(model, 1, &i, &t)) {
          rc = e;
          break;
        }
      }
    }
  (void)n;
  return rc;
}

int iis_com_reset_artificials(ModelRecord* model, IISWorkRecord* w) {
  if (w->nart > 0) {
    std::vector<double> zero(static_cast<size_t>(w->nart), 0.0);
    if (int rc = PMmodifyUpperBounds(model, w->nart, w->art_cols.data(), zero.data())) return rc;
    if (int rc = PMmodifyObjective(model, w->nart, w->art_cols.data(), zero.data())) return rc;
  }
  return restore_columns(model, w);
}

int iis_com_undo_augmod(ModelRecord* model, IISWorkRecord* w) {
  int first = 0;
  auto keep = [&](int rc) {
    if (rc && !first) first = rc;
  };
  const int n = w->ncols, m = w->nrows;
  if (w->aug_built) {
    if (w->norm == IIS_NORM_INF_OBJ && model->n_cons > m) {
      std::vector<int> rows(static_cast<size_t>(model->n_cons - m));
      std::iota(rows.begin(), rows.end(), m);
      keep(PMdeleteConstraints(model, static_cast<int>(rows.size()), rows.data()));
    }
    if (model->n_vars > n) {
      std::vector<int> cols(static_cast<size_t>(model->n_vars - n));
      std::iota(cols.begin(), cols.end(), n);
      keep(PMdeleteVariables(model, static_cast<int>(cols.size()), cols.data()));
    }
    w->aug_built = 0;
  }
  if (n > 0 && static_cast<int>(w->obj.size()) >= n && static_cast<int>(w->col_list.size()) >= n) {
    std::iota(w->col_list.begin(), w->col_list.begin() + n, 0);
    keep(PMmodifyObjective(model, n, w->col_list.data(), w->obj.data()));
    keep(restore_columns(model, w));
  }
  keep(PMmodifyObjConstant(model, w->obj_const));
  for (int i = 0; i < m && i < model->n_cons && i < static_cast<int>(w->row_types.size()); ++i) {
    char t = w->row_types[static_cast<size_t>(i)];
    if (t && model->row_senses[i] != t) keep(PMmodifyConstraintType(model, 1, &i, &t));
  }
  return first;
}

int iis_com_set_rpri(ModelRecord* model, IISWorkRecord* w) {
  iis_com_logger(w, 2, "\nSetting row priorities for IIS analysis");
  const int m = w->nrows;
  bool sort_them = false;
  for (int r = 0; r < m; ++r) {
    int p = r;
    if (model->row_iis_priorities) {
      p = model->row_iis_priorities[r];
      sort_them = true;
    } else if (w->rank_mode == 1) {
      int nnz = 0;
      if (PMgetLPConstraintDatai(model, r, nullptr, nullptr, &nnz, nullptr, nullptr) == 0) p = nnz;
      sort_them = true;
    }
    w->row_info[static_cast<size_t>(r)] = IISVecInfo{r, p, kStateCandidate};
  }
  if (sort_them)
    std::stable_sort(w->row_info.begin(), w->row_info.end(),
                     [](const IISVecInfo& a, const IISVecInfo& b) { return a.priority > b.priority; });
  return 0;
}

int iis_com_set_cpri(ModelRecord* model, IISWorkRecord* w) {
  iis_com_logger(w, 2, "\nSetting column priorities for IIS analysis");
  const int n = w->ncols;
  for (int j = 0; j < n; ++j) {
    const int p = model->col_iis_priorities ? model->col_iis_priorities[j] : -j;
    w->col_info[static_cast<size_t>(j)] = IISVecInfo{j, p, kStateCandidate};
  }
  std::stable_sort(w->col_info.begin(), w->col_info.end(),
                   [](const IISVecInfo& a, const IISVecInfo& b) { return a.priority > b.priority; });
  for (size_t s = 0; s < w->set_info.size(); ++s)
    w->set_info[s] = IISVecInfo{static_cast<int>(s), -static_cast<int>(s), kStateCandidate};
  return 0;
}

int iis_com_mask_noniis_cols(ModelRecord* model, IISWorkRecord* w, int count, const int* rows) {
  if (!model) return PMERR_NULL_POINTER;
  if (count <= 0) return 0;
  IISInfoRecord* rec = model->iis_info;
  delete w->col_tree;
  w->col_tree = new std::set<int>();
  int removed = w->ncols;
  for (IISVecInfo& c : w->col_info) {
    const int j = c.index;
    if (w->lower[static_cast<size_t>(j)] <= w->upper[static_cast<size_t>(j)]) {
      c.state = kStateRemoved;
    } else {
      c.state = kStateCandidate;
      --removed;
    }
  }
  std::vector<int> position(static_cast<size_t>(w->ncols), -1);
  for (size_t k = 0; k < w->col_info.size(); ++k)
    position[static_cast<size_t>(w->col_info[k].index)] = static_cast<int>(k);
  std::vector<int> cols(static_cast<size_t>(std::max(model->n_vars, 1)));
  for (int k = 0; k < count; ++k) {
    int nnz = 0;
    if (PMgetLPConstraintDatai(model, rows[k], nullptr, nullptr, &nnz, cols.data(), nullptr)) continue;
    for (int t = 0; t < nnz; ++t) {
      const int j = cols[static_cast<size_t>(t)];
      if (j < 0 || j >= w->ncols) continue;
      IISVecInfo& c = w->col_info[static_cast<size_t>(position[static_cast<size_t>(j)])];
      if (c.state != kStateRemoved) continue;
      w->col_tree->insert(j);
      c.state = kStateCandidate;
      --removed;
    }
  }
  if (rec) {
    rec->removed_bounds = removed;
    rec->candidates_left -= removed;
  }
  return 0;
}

void iis_com_set_gin(int n, char* types) {
  if (!types) return;
  for (int j = 0; j < n; ++j)
    if (types[j] == 'B') types[j] = 'I';
}

}  // namespace pm
