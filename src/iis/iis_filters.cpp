// The run skeleton that every IIS filter shares (setup, first solve of the
// augmented model, priorities, clean-up) and the deletion and additive
// filters: the deletion filter drops rows one at a time while the rest stays
// infeasible, the additive filter adds rows until the set becomes
// infeasible; both then hand over to the bound, integrality and sufficiency
// steps.
#include <algorithm>
#include <vector>

#include "iis/iis_filters.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

IisLists iis_lists_of(ModelRecord* model) {
  IisLists l;
  IISInfoRecord* r = model->iis_info;
  if (!r) return l;
  l.suf_rows = &r->num_suf_rows;
  l.iis_rows = &r->num_iis_rows;
  l.rows = r->rows;
  l.suf_bounds = &r->num_suf_bounds;
  l.iis_bounds = &r->num_iis_bounds;
  l.bound_cols = r->cols;
  l.bound_sides = r->cols2;
  l.suf_ints = &r->count2;
  l.iis_ints = &r->count3;
  l.int_cols = r->cols3;
  l.suf_sets = &r->num_suf_sets;
  l.iis_sets = &r->num_iis_sets;
  l.sets = r->sets;
  return l;
}

namespace {

void add_last_solve_counts(ModelRecord* model, const IISWorkRecord* w) {
  IISInfoRecord* r = model->iis_info;
  if (!r) return;
  if ((w->is_mip || !model->sol) && model->mipsol) {
    r->sim_iter += model->mipsol->sim_iter;
    r->bar_iter += model->mipsol->bar_iter;
    r->nlp_iter += model->mipsol->nlp_iter;
  } else if (model->sol) {
    r->sim_iter += model->sol->sim_iter;
    r->bar_iter += model->sol->bar_iter;
    r->nlp_iter += model->sol->nlp_iter;
  }
}

}  // namespace

int iis_run_setup(ModelRecord* model, IISWorkRecord* w, const IisLists& l, IisRunKind kind, bool* stop) {
  *stop = false;
  if (!l.iis_rows && !l.rows) return PMERR_NULL_POINTER;
  if (int rc = iis_com_init_uinfo(model, w)) return rc;
  IISInfoRecord* rec = model->iis_info;
  const int lv = w->level;
  const bool bound_step = iis_runs_bound_step(lv);
  if (rec) {
    if (lv & PM_NECESSARY_ROWS) rec->candidates_left += w->nrows;
    if (lv & PM_SUFFICIENT_ROWS) rec->candidates_left += w->nrows;
    if (bound_step) rec->candidates_left += w->ncols;
    if (lv & PM_SUFFICIENT_COLS) rec->candidates_left += w->ncols;
    if (lv & PM_IIS_INTS) rec->candidates_left += w->ncols;
    if ((lv & kIisSets) && kind == kRunDeletion) rec->candidates_left += w->nsets;
  }
  if (!(lv & (PM_NECESSARY_ROWS | PM_SUFFICIENT_ROWS | PM_NECESSARY_COLS | PM_SUFFICIENT_COLS)))
    return PMERR_ERROR_IN_INPUT;
  if (int rc = iis_com_alloc_vec(w)) return rc;
  if (int rc = iis_com_read_lpdata(model, w))
    return (kind == kRunDeletion || kind == kRunBinary) ? rc : PMERR_INTERNAL_ERROR;
  if (model->column_types) iis_com_set_gin(model->n_vars, model->column_types);
  int basis_code = 0;
  if (int rc = iis_com_set_uinfo(model, w, &basis_code)) return rc;
  if (!(kind == kRunDeletion && (w->use_efilter & 1))) add_last_solve_counts(model, w);
  if (iis_com_set_solver(model, w)) return PMERR_INTERNAL_ERROR;
  if (int rc = iis_com_set_augmod(model, w)) return rc == PMERR_OUT_OF_MEMORY ? rc : PMERR_INTERNAL_ERROR;
  if (iis_com_read_augcounts(model, w)) return PMERR_INTERNAL_ERROR;
  iis_com_prn_banner(model, w);
  iis_com_logger(w, 3, "\nReoptimizing augmented model...\n");
  if (int rc = iis_com_set_augbas(model, w, basis_code)) return rc;
  int answer = kAnswerUndecided;
  if (int rc = iis_solve_model(model, w, &answer)) return rc;
  if (answer == kAnswerFeasible) {
    iis_com_logger(w, 2, "\nAugmented model is not infeasible (status = %d.) ", w->last_status);
    return PMERR_NUMERIC_INSTABILITY;
  }
  if (answer != kAnswerInfeasible) {
    *stop = true;
    return 0;
  }
  if (w->is_lp) iis_com_save_basis(model, w);
  iis_com_set_rpri(model, w);
  iis_com_set_cpri(model, w);
  return 0;
}

int iis_run_cleanup(ModelRecord* model, IISWorkRecord* w) {
  int rc = 0;
  if (w->model) {
    rc = iis_com_undo_augmod(model, w);
  }
  iis_com_dealloc_vec(w);
  if (model->iis_info) model->iis_info->work = nullptr;
  return rc;
}

namespace {

// Necessary rows by the deletion filter.
int deletion_rows(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  IISInfoRecord* rec = model->iis_info;
  if (!l.iis_rows) return PMERR_NULL_POINTER;
  if (w->print_level >= 1) w->progress_lines = 0;
  w->step = kStepNecRows;
  bool armed = false;
  int rc = 0;
  const size_t nrec = w->row_info.size();
  if (*l.iis_rows > 0) {
    // Start from the rows that the elastic pre-filter kept.
    for (IISVecInfo& info : w->row_info) {
      iis_com_dsb_row(model, w, info.index);
      info.state = kStateRemoved;
    }
    std::vector<int> position(nrec);
    for (size_t q = 0; q < nrec; ++q) position[static_cast<size_t>(w->row_info[q].index)] = static_cast<int>(q);
    for (int k = 0; k < *l.iis_rows; ++k) {
      IISVecInfo& info = w->row_info[static_cast<size_t>(position[static_cast<size_t>(l.rows[k])])];
      info.state = kStateCandidate;
      if ((rc = iis_com_enb_row(model, w, info.index))) return rc;
    }
    if (rec) {
      const int dropped = w->nrows - *l.iis_rows;
      rec->removed_rows += dropped;
      rec->candidates_left -= dropped;
    }
  } else {
    armed = true;
  }
  *l.iis_rows = 0;
  iis_progress(model, w, 0);
  if ((rc = iis_limit_check(model))) return rc;
  char name[256];
  int pending = 0;
  size_t pos = 0;
  for (;;) {
    iis_progress(model, w, 0);
    if ((rc = iis_limit_check(model))) return rc;
    if (w->use_sfilter && armed) {
      std::vector<int> before_states;
      for (const IISVecInfo& info : w->row_info) before_states.push_back(info.state);
      int removed = 0;
      pending = iis_xsf_rows(model, w, static_cast<int>(pos), &removed, 0);
      if (rec) rec->removed_rows += removed;
      iis_progress(model, w, 0);
      if ((rc = iis_limit_check(model))) return rc;
      if (pending) return pending;
        if (removed > 0) {
        // The duals of a solve are a hint, not a proof: the rows they drop
        // must leave the model infeasible, else they come back and the
        // filter tests them one by one.
        int answer = kAnswerUndecided;
        if ((rc = iis_solve_model(model, w, &answer))) return rc;
            if (answer != kAnswerInfeasible) {
          for (size_t q = 0; q < nrec; ++q) {
            IISVecInfo& info = w->row_info[q];
            if (before_states[q] == kStateCandidate && info.state == kStateRemoved) {
              if ((rc = iis_com_enb_row(model, w, info.index))) return rc;
              info.state = kStateCandidate;
              if (rec) {
                --rec->removed_rows;
                ++rec->candidates_left;
              }
            }
          }
          w->use_sfilter = 0;  // the duals misled once: test row by row from here
        }
      }
      armed = false;
    }
    while (pos < nrec && w->row_info[pos].state != kStateCandidate) ++pos;
    if (pos >= nrec) {
        iis_progress(model, w, 1);
      return iis_limit_check(model);
    }
    IISVecInfo& info = w->row_info[pos];
    const int r = info.index;
    if ((rc = iis_com_dsb_row(model, w, r))) return rc;
    int answer = kAnswerUndecided;
    if ((rc = iis_solve_model(model, w, &answer))) return rc;
    if (answer == kAnswerFeasible) {
      l.rows[(*l.iis_rows)++] = r;
      iis_com_logger(w, 3, "\nDF kept row %d (%s)", r, iis_row_name(model, r, name));
      if ((rc = iis_com_enb_row(model, w, r))) return rc;
      info.state = kStateInIis;
      armed = false;
    } else if (answer == kAnswerInfeasible) {
      iis_com_logger(w, 3, "\nDF deleted row %d (%s)", r, iis_row_name(model, r, name));
      info.state = kStateRemoved;
      if (rec) ++rec->removed_rows;
      armed = true;
    } else {
      // Undecided: the rows not yet tested stay enabled and out of the IIS.
      iis_com_enb_row(model, w, r);
      return 0;
    }
    ++pos;
    if (rec) --rec->candidates_left;
  }
}

// Necessary rows by the additive filter.
int additive_rows(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  IISInfoRecord* rec = model->iis_info;
  if (!l.iis_rows) return PMERR_NULL_POINTER;
  if (w->print_level >= 1) w->progress_lines = 0;
  w->step = kStepNecRows;
  int rc = 0;
  const size_t nrec = w->row_info.size();
  std::vector<char> given(static_cast<size_t>(w->nrows), 0);
  for (int k = 0; k < *l.iis_rows; ++k) given[static_cast<size_t>(l.rows[k])] = 1;
  const bool with_given = *l.iis_rows > 0;
  for (IISVecInfo& info : w->row_info) {
    if ((rc = iis_com_dsb_row(model, w, info.index))) return rc;
    info.state = (!with_given || given[static_cast<size_t>(info.index)]) ? kStateCandidate : kStateRemoved;
  }
  *l.iis_rows = 0;
  iis_progress(model, w, 0);
  if ((rc = iis_limit_check(model))) return rc;
  if (w->use_sfilter) {
    int removed = 0;
    if ((rc = iis_xsf_rows(model, w, 0, &removed, 1))) return rc;
    if (rec) rec->removed_rows += removed;
  }
  char name[256];
  size_t pos = 0;
  for (;;) {
    if (*l.iis_rows > 0) {
      pos = 0;
      for (IISVecInfo& info : w->row_info) {
        if (info.state == kStateInIis) {
          if ((rc = iis_com_enb_row(model, w, info.index))) return rc;
        } else if (info.state == kStateCandidate || info.state == kStateSkipped) {
          if ((rc = iis_com_dsb_row(model, w, info.index))) return rc;
          info.state = kStateCandidate;
        }
      }
      int answer = kAnswerUndecided;
      if ((rc = iis_solve_model(model, w, &answer))) return rc;
      if (answer == kAnswerInfeasible) break;
    }
    bool added = false;
    for (;;) {
      iis_progress(model, w, 0);
      if ((rc = iis_limit_check(model))) return rc;
      while (pos < nrec && w->row_info[pos].state != kStateCandidate && w->row_info[pos].state != kStateSkipped)
        ++pos;
      if (pos >= nrec) break;
      IISVecInfo& info = w->row_info[pos];
      const int r = info.index;
      if ((rc = iis_com_enb_row(model, w, r))) return rc;
      int answer = kAnswerUndecided;
      if ((rc = iis_solve_model(model, w, &answer))) return rc;
      if (answer == kAnswerInfeasible) {
        l.rows[(*l.iis_rows)++] = r;
        iis_com_logger(w, 3, "\nAF added row %d (%s)", r, iis_row_name(model, r, name));
        info.state = kStateInIis;
        if (rec) --rec->candidates_left;
        added = true;
        break;
      }
      if (answer == kAnswerFeasible) {
        iis_com_logger(w, 3, "\nAF skipped row %d (%s)", r, iis_row_name(model, r, name));
        info.state = kStateSkipped;
        ++pos;
        continue;
      }
      break;  // undecided
    }
    if (!added) break;
  }
  // Rows never added are out of the search.
  for (IISVecInfo& info : w->row_info)
    if (info.state != kStateInIis && info.state != kStateRemoved) {
      info.state = kStateRemoved;
      if (rec) ++rec->removed_rows;
    }
  return 0;
}

// The set phases: switching a set off is not in the library yet.
int set_phase(ModelRecord* model, IISWorkRecord* w, const IisLists& l, int step) {
  w->step = step;
  if (step == kStepNecSets && l.iis_sets) *l.iis_sets = 0;
  if (l.suf_sets) *l.suf_sets = 0;
  if (w->nbin + w->nint == 0) {
    iis_com_logger(w, 1, "\nWARNING: Model is continuous, skipping IIS analysis on integrality");
    return 0;
  }
  (void)model;
  return PMERR_NOT_SUPPORTED;
}

// Phases after the necessary rows, shared by every filter run.
int phase(ModelRecord* model, IISWorkRecord* w, int step, int (*fn)(ModelRecord*, IISWorkRecord*, const IisLists&),
          const IisLists& l) {
  iis_com_prn_start(model, w->print_level, step);
  const int rc = fn(model, w, l);
  iis_com_prn_finish(model, w->print_level, step);
  if (rc) return rc;
  return iis_limit_check(model);
}

}  // namespace

int iis_run_xdaf_1(ModelRecord* model, const IisLists& l, int additive) {
  IISWorkRecord w;
  bool stop = false;
  int rc = iis_run_setup(model, &w, l, kRunDeletion, &stop);
  if (!rc && !stop) {
    const int lv = w.level;
    const bool bound_step = iis_runs_bound_step(lv);
    if (lv & PM_NECESSARY_ROWS) {
      iis_com_prn_start(model, w.print_level, kStepNecRows);
      rc = additive ? additive_rows(model, &w, l) : deletion_rows(model, &w, l);
      iis_com_prn_finish(model, w.print_level, kStepNecRows);
      if (!rc) rc = iis_limit_check(model);
    }
    if (!rc && bound_step) rc = phase(model, &w, kStepNecBounds, iis_xdelef_find_nec_cols, l);
    if (!rc && (lv & PM_IIS_INTS)) rc = phase(model, &w, kStepNecInts, iis_xdelef_find_nec_ints, l);
    if (!rc && (lv & kIisSets)) rc = set_phase(model, &w, l, kStepNecSets);
    if (!rc) rc = iis_com_restore_org(model, &w);
    if (!rc && (lv & PM_SUFFICIENT_ROWS)) {
      if (IISInfoRecord* rec = model->iis_info)
        rec->candidates_left = *l.iis_rows + ((lv & PM_SUFFICIENT_COLS) ? *l.iis_bounds : 0);
      rc = phase(model, &w, kStepSufRows, iis_xdelef_find_suf_rows, l);
    }
    if (!rc && (lv & PM_SUFFICIENT_COLS) && bound_step) {
      if (IISInfoRecord* rec = model->iis_info) rec->candidates_left = *l.iis_bounds;
      rc = phase(model, &w, kStepSufBounds, iis_xdelef_find_suf_cols, l);
    }
    if (!rc && (lv & PM_IIS_INTS)) rc = phase(model, &w, kStepSufInts, iis_xdelef_find_suf_ints, l);
    if (!rc && (lv & kIisSets)) rc = set_phase(model, &w, l, kStepSufSets);
  }
  const int crc = iis_run_cleanup(model, &w);
  return rc ? rc : crc;
}

}  // namespace pm
