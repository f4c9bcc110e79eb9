// The steps that every IIS filter runs after its row search: necessary
// column bounds and integrality restrictions tested one at a time, the split
// of the IIS rows, bounds and integrality restrictions into sufficient and
// necessary members, and the sensitivity filter that drops rows whose dual
// value shows they play no part in the infeasibility.
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "iis/iis_filters.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

int set_lower(ModelRecord* model, int j, double v) { return PMmodifyLowerBounds(model, 1, &j, &v); }
int set_upper(ModelRecord* model, int j, double v) { return PMmodifyUpperBounds(model, 1, &j, &v); }
int set_type(ModelRecord* model, int j, char t) { return PMmodifyVariableType(model, 1, &j, &t); }

// The stored basis status of column j, or 1 (basic) when none is stored.
int* stored_status(ModelRecord* model, int j) {
  if (!model->sol || !model->sol->col_basis_status || j >= model->sol->col_capacity) return nullptr;
  return &model->sol->col_basis_status[j];
}

bool has_integers(const IISWorkRecord* w) { return w->nbin + w->nint > 0; }

void left_down(ModelRecord* model) {
  if (model->iis_info) --model->iis_info->candidates_left;
}

// Progress line and limit check; the check's code.
int tick(ModelRecord* model, IISWorkRecord* w) {
  iis_progress(model, w, 0);
  return iis_limit_check(model);
}

}  // namespace

bool iis_runs_bound_step(int level) {
  return (level & PM_NECESSARY_COLS) || ((level & PM_SUFFICIENT_COLS) && !(level & PM_IIS_INTS));
}

int iis_xdelef_find_nec_cols(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  IISInfoRecord* rec = model->iis_info;
  *l.iis_bounds = 0;
  *l.suf_bounds = 0;
  w->step = kStepNecBounds;
  int rc = 0;
  if (w->mask_cols) rc = iis_com_mask_noniis_cols(model, w, *l.iis_rows, l.rows);
  if (!rc) rc = tick(model, w);
  char name[256];
  const double small_dj = [&] {
    double t = 1e-7;
    PMgetModelDouParameter(model, PM_DPARAM_SOLVER_OPTTOL, &t);
    return t / 100.0;
  }();
  bool armed = false;
  const size_t ncol = w->col_info.size();
  for (size_t pos = 0; pos < ncol && !rc; ++pos) {
    IISVecInfo& info = w->col_info[pos];
    if (info.state != kStateCandidate) continue;
    if ((rc = tick(model, w))) break;
    // Sensitivity step: columns with a vanishing reduced cost are freed at once.
    if (w->use_sfilter && armed && model->sol && model->sol->reduced_costs) {
      int freed = 0;
      std::vector<double> dj(static_cast<size_t>(model->n_vars), 0.0);
      if (PMgetReducedCosts(model, dj.data()) == 0) {
        for (size_t q = pos; q < ncol; ++q) {
          IISVecInfo& other = w->col_info[q];
          if (other.state != kStateCandidate || std::fabs(dj[static_cast<size_t>(other.index)]) > small_dj)
            continue;
          if (set_lower(model, other.index, -kIisInf) || set_upper(model, other.index, kIisInf)) break;
          other.state = kStateRemoved;
          iis_com_logger(w, 3, "\nSF-DELE_C(%7d)", other.index);
          left_down(model);
          ++freed;
        }
      }
      if (rec) rec->removed_bounds += freed;
      if (info.state != kStateCandidate) continue;
    }
    armed = false;
    const int j = info.index;
    bool first_test = true;
    bool both_finite_at_start = false;
    for (;;) {
      const double lo = model->lower_bounds ? model->lower_bounds[j] : 0.0;
      const double up = model->upper_bounds ? model->upper_bounds[j] : kIisInf;
      const bool has_lo = lo > -kIisInf, has_up = up < kIisInf;
      if (!has_lo && !has_up) {
        if (rec) ++rec->removed_bounds;
        if (first_test) iis_com_logger(w, 3, "\nDF skipped free variable %7d(%s)", j, iis_col_name(model, j, name));
        info.state = kStateRemoved;
        break;
      }
      int side;
      int* st = stored_status(model, j);
      if (has_lo && has_up) {
        both_finite_at_start = first_test;
        int s = st ? *st : 0;
        if (!w->is_lp) s = 0;
        if (s == PM_BASTYPE_ATLO || s == PM_BASTYPE_SBAS) {
          side = -1;
          if (st) *st = PM_BASTYPE_ATUP;
        } else if (s == PM_BASTYPE_ATUP) {
          side = +1;
          if (st) *st = PM_BASTYPE_ATLO;
        } else {
          side = +1;
        }
      } else {
        side = has_up ? +1 : -1;
        if (w->is_lp && st && *st < 0) *st = PM_BASTYPE_FNUL;
      }
      if (side < 0 ? set_lower(model, j, -kIisInf) : set_upper(model, j, kIisInf)) {
        rc = PMERR_INTERNAL_ERROR;
        break;
      }
      iis_com_logger(w, 3, "\nAnalyzing variable %s bound %d (%s)", side < 0 ? "LB" : "UB", j,
                     iis_col_name(model, j, name));
      int answer = kAnswerUndecided;
      if ((rc = iis_solve_model(model, w, &answer))) break;
      if (answer == kAnswerFeasible) {
        const int k = (*l.iis_bounds)++;
        l.bound_cols[k] = j;
        l.bound_sides[k] = side;
        info.state = kStateInIis;
        const double saved_lo = w->lower[static_cast<size_t>(j)], saved_up = w->upper[static_cast<size_t>(j)];
        const int e = side > 0 ? (set_upper(model, j, saved_up) || set_lower(model, j, -kIisInf))
                               : (set_lower(model, j, saved_lo) || set_upper(model, j, kIisInf));
        if (e) rc = PMERR_INTERNAL_ERROR;
        // The stored start basis must match the bounds now in force: a
        // nonbasic column sits at the bound it keeps (a status left free or
        // at the dropped side would let the next solve leave the bound).
        if (int* kept_st = stored_status(model, j); kept_st && w->is_lp && *kept_st < 0)
          *kept_st = side > 0 ? PM_BASTYPE_ATUP : PM_BASTYPE_ATLO;
        iis_com_logger(w, 3, side > 0 ? "\nDF kept UB for variable %d (%s)" : "\nDF kept LB for variable %d (%s)", j,
                       iis_col_name(model, j, name));
        break;
      }
      if (answer == kAnswerInfeasible) {
        iis_com_logger(w, 3,
                       side > 0 ? "\nDF deleted UB for variable %d (%s)" : "\nDF deleted LB for variable %d (%s)", j,
                       iis_col_name(model, j, name));
        if (both_finite_at_start && first_test) {
          first_test = false;
          continue;  // test the other bound, now the only finite one
        }
        info.state = kStateRemoved;
        if (rec) ++rec->removed_bounds;
        armed = true;
        break;
      }
      std::fputs("** warning for bound range (7)", stdout);
      rc = PMERR_INTERNAL_ERROR;
      break;
    }
    left_down(model);
  }
  delete w->col_tree;
  w->col_tree = nullptr;
  return rc;
}

int iis_xdelef_find_nec_ints(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  IISInfoRecord* rec = model->iis_info;
  *l.iis_ints = 0;
  *l.suf_ints = 0;
  w->step = kStepNecInts;
  if (!has_integers(w)) {
    iis_com_logger(w, 1, "\nWARNING: Model is continuous, skipping IIS analysis on integrality");
    return 0;
  }
  int rc = 0;
  if (w->mask_cols) rc = iis_com_mask_noniis_cols(model, w, *l.iis_rows, l.rows);
  if (!rc) rc = tick(model, w);
  for (IISVecInfo& info : w->col_info) {
    if (rc) break;
    if (info.state != kStateCandidate && info.state != kStateInIis) continue;
    if ((rc = tick(model, w))) break;
    const int j = info.index;
    const char saved = w->var_types.empty() ? 'C' : w->var_types[static_cast<size_t>(j)];
    if (set_type(model, j, 'C')) {
      rc = PMERR_INTERNAL_ERROR;
      break;
    }
    int answer = kAnswerInfeasible;
    if (saved != 'C' && (rc = iis_solve_model(model, w, &answer))) break;
    if (answer == kAnswerFeasible) {
      l.int_cols[(*l.iis_ints)++] = j;
      info.state |= kStateIntInIis;
      if (set_type(model, j, saved)) rc = PMERR_INTERNAL_ERROR;
      iis_com_logger(w, 3, "\nINT-KEEP_N(%7d)", j);
    } else if (answer == kAnswerInfeasible) {
      iis_com_logger(w, 3, "\nINT-DELE_N(%7d)", j);
      info.state = kStateRemoved;
      if (rec) ++rec->removed_ints;
    } else {
      iis_com_logger(w, 0, "\nWARNING: unexpected state (7)\n");
      rc = PMERR_INTERNAL_ERROR;
    }
    left_down(model);
  }
  return rc;
}

namespace {

// The shared pattern of the sufficient steps: remove one member, solve,
// classify, put it back. `remove` and `restore` act on list entry k.
template <class Remove, class Restore, class Swap>
int sufficient_split(ModelRecord* model, IISWorkRecord* w, int step, int count, int* suf, Remove remove,
                     Restore restore, Swap swap, const char* suf_fmt, const char* nec_fmt, bool name_rows) {
  *suf = 0;
  w->step = step;
  if (w->print_level >= 1) w->progress_lines = 0;
  char name[256];
  for (int k = 0; k < count; ++k) {
    if (int rc = tick(model, w)) return rc;
    int id = -1;
    if (int rc = remove(k, &id)) return rc;
    int answer = kAnswerUndecided;
    if (int rc = iis_solve_model(model, w, &answer)) return rc;
    if (answer != kAnswerFeasible && answer != kAnswerInfeasible) return 0;  // partial split
    const char* nm = name_rows ? iis_row_name(model, id, name) : iis_col_name(model, id, name);
    if (answer == kAnswerFeasible) {
      swap(k, *suf);
      ++*suf;
      iis_com_logger(w, 3, suf_fmt, id, nm);
    } else {
      iis_com_logger(w, 3, nec_fmt, id, nm);
    }
    if (int rc = restore(id)) return rc;
    left_down(model);
  }
  return 0;
}

}  // namespace

int iis_xdelef_find_suf_rows(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  if (!l.suf_rows) return PMERR_NULL_POINTER;
  int* rows = l.rows;
  return sufficient_split(
      model, w, kStepSufRows, *l.iis_rows, l.suf_rows,
      [&](int k, int* id) {
        *id = rows[k];
        return iis_com_dsb_row(model, w, rows[k]);
      },
      [&](int id) { return iis_com_enb_row(model, w, id); },
      [&](int a, int b) { std::swap(rows[a], rows[b]); }, "\nDF determined row %d (%s) to be sufficient",
      "\nDF determined row %d (%s) to be necessary", true);
}

int iis_xdelef_find_suf_cols(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  int current_side = 0;
  return sufficient_split(
      model, w, kStepSufBounds, *l.iis_bounds, l.suf_bounds,
      [&](int k, int* id) {
        const int j = l.bound_cols[k];
        *id = j;
        current_side = l.bound_sides[k];
        const int e = current_side < 0 ? set_lower(model, j, -kIisInf) : set_upper(model, j, kIisInf);
        return e ? PMERR_INTERNAL_ERROR : 0;
      },
      [&](int j) {
        return current_side < 0 ? set_lower(model, j, w->lower[static_cast<size_t>(j)])
                                : set_upper(model, j, w->upper[static_cast<size_t>(j)]);
      },
      [&](int a, int b) {
        std::swap(l.bound_cols[a], l.bound_cols[b]);
        std::swap(l.bound_sides[a], l.bound_sides[b]);
      },
      "\nDF determined variable %d (%s) to be sufficient", "\nDF determined variable %d (%s) to be necessary",
      false);
}

int iis_xdelef_find_suf_ints(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  if (!has_integers(w)) {
    *l.suf_ints = 0;
    iis_com_logger(w, 1, "\nWARNING: Model is continuous, skipping IIS analysis on integrality");
    return 0;
  }
  auto saved_type = [&](int j) { return w->var_types.empty() ? 'C' : w->var_types[static_cast<size_t>(j)]; };
  *l.suf_ints = 0;
  w->step = kStepSufInts;
  char name[256];
  for (int k = 0; k < *l.iis_ints; ++k) {
    if (int rc = tick(model, w)) return rc;
    const int j = l.int_cols[k];
    if (set_type(model, j, 'C')) return PMERR_INTERNAL_ERROR;
    int answer = kAnswerInfeasible;
    if (saved_type(j) != 'C')
      if (int rc = iis_solve_model(model, w, &answer)) return rc;
    if (answer != kAnswerFeasible && answer != kAnswerInfeasible) return 0;
    if (answer == kAnswerFeasible) {
      std::swap(l.int_cols[k], l.int_cols[*l.suf_ints]);
      ++*l.suf_ints;
      iis_com_logger(w, 3, "\nDF determined variable %d (%s) to be sufficient", j, iis_col_name(model, j, name));
    } else {
      iis_com_logger(w, 3, "\nDF determined variable %d (%s) to be necessary", j, iis_col_name(model, j, name));
    }
    if (int rc = set_type(model, j, saved_type(j))) return rc;
    left_down(model);
  }
  return 0;
}

int iis_xsf_rows(ModelRecord* model, IISWorkRecord* w, int p, int* removed, int form) {
  if (!model->sol || !model->sol->dual) return 0;
  const int n = w->ncols, m = w->nrows;
  double tol = 1e-7;
  PMgetModelDouParameter(model, PM_DPARAM_SOLVER_FEASTOL, &tol);
  std::vector<double> y(static_cast<size_t>(model->n_cons), 0.0), slack(static_cast<size_t>(model->n_cons), 0.0);
  if (PMgetDualSolution(model, y.data())) return 0;
  PMgetSlacks(model, slack.data());
  const size_t nrec = w->row_info.size();
  int dropped_extra = 0;
  char name[256];
  // Maximum norm, deletion form: rows whose linking rows are slack.
  if (w->norm == IIS_NORM_INF_OBJ && form == 0) {
    double objective = 0.0;
    PMgetInfo(model, PM_DINFO_POBJ, &objective);
    for (size_t q = static_cast<size_t>(p); q < nrec; ++q) {
      IISVecInfo& info = w->row_info[q];
      if (info.state != kStateCandidate) continue;
      const int r = info.index;
      const double t = std::fabs(slack[static_cast<size_t>(m + r)]);
      bool slack_enough = t > 10 * tol;
      const int k = w->row_types[static_cast<size_t>(r)] == 'E' ? iis_eq_position(w, r) : -1;
      if (k >= 0 && 2 * m + k < model->n_cons) slack_enough = slack_enough && std::fabs(slack[static_cast<size_t>(2 * m + k)]) > 10 * tol;
      if (!slack_enough) continue;
      if (iis_com_dsb_row(model, w, r)) {
        *removed += dropped_extra;
        return PMERR_INTERNAL_ERROR;
      }
      info.state = kStateRemoved;
      ++dropped_extra;
      iis_com_logger(w, 3, "\nNF-DELE_R(%07d), con_type=%c, senstv=%f, zstar=%f", r,
                     w->row_types[static_cast<size_t>(r)], t, objective);
    }
  }
  std::vector<double> dj;
  auto pass = [&](bool with_reduced_costs, std::vector<size_t>* dropped) -> int {
    for (size_t q = static_cast<size_t>(p); q < nrec; ++q) {
      IISVecInfo& info = w->row_info[q];
      if (info.state != kStateCandidate) continue;
      const int r = info.index;
      double u = std::fabs(y[static_cast<size_t>(r)]);
      if (with_reduced_costs) {
        if (w->norm == IIS_NORM_ONE_ORG) {
          u = 1.0;
        } else {
          u += std::fabs(dj[static_cast<size_t>(n + r)]);
          const int k = w->row_types[static_cast<size_t>(r)] == 'E' ? iis_eq_position(w, r) : -1;
          if (k >= 0) u += std::fabs(dj[static_cast<size_t>(n + m + k)]);
        }
      }
      if (u > tol) continue;
      if (form == 0 && iis_com_dsb_row(model, w, r)) return PMERR_INTERNAL_ERROR;
      info.state = kStateRemoved;
      dropped->push_back(q);
      iis_com_logger(w, 3, "\nSF dropped row %d (%s)", r, iis_row_name(model, r, name));
    }
    return 0;
  };
  std::vector<size_t> dropped;
  size_t open_count = 0;
  for (size_t q = static_cast<size_t>(p); q < nrec; ++q)
    if (w->row_info[q].state == kStateCandidate) ++open_count;
  if (int rc = pass(false, &dropped)) {
    *removed += dropped_extra + static_cast<int>(dropped.size());
    return rc;
  }
  if (open_count > 0 && dropped.size() == open_count &&
      (w->norm == IIS_NORM_ONE_ORG || w->norm == IIS_NORM_ONE_BND)) {
    // Dropping everything left cannot be right: undo and weigh in the artificials.
    for (size_t q : dropped) {
      IISVecInfo& info = w->row_info[q];
      if (form == 0) iis_com_enb_row(model, w, info.index);
      info.state = kStateCandidate;
    }
    dropped.clear();
    dj.assign(static_cast<size_t>(model->n_vars), 0.0);
    PMgetReducedCosts(model, dj.data());
    if (int rc = pass(true, &dropped)) {
      *removed += dropped_extra + static_cast<int>(dropped.size());
      return rc;
    }
  }
  if (form == 0 && model->iis_info) model->iis_info->candidates_left -= static_cast<int>(dropped.size());
  *removed += dropped_extra + static_cast<int>(dropped.size());
  return 0;
}

}  // namespace pm
