// The binary-search filters: the generalized binary search keeps subsets
// each known to hold an IIS row and splits the largest one; the depth-first
// binary search follows one half at a time down to a single row. Both test a
// half by switching all its rows off at once and then hand over to the
// bound, integrality and sufficiency steps.
//
// After an early stop (limit, interrupt, error) both write every row that
// has not been dropped: that set is still infeasible, and it holds the IIS.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "iis/iis_filters.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

using RowSet = std::set<int, std::greater<int>>;  // walked by decreasing row index

// Row switching of the binary searches (no maximum norm).
int switch_half(ModelRecord* model, IISWorkRecord* w, const std::vector<int>& half, bool on) {
  if (w->norm == IIS_NORM_INF_OBJ || (w->norm == IIS_NORM_ONE_ORG && w->method == PM_IIS_GBS_FILTER))
    return PMERR_INTERNAL_ERROR;
  for (int r : half) {
    const int rc = on ? iis_com_enb_row(model, w, r) : iis_com_dsb_row(model, w, r);
    if (rc) return PMERR_INTERNAL_ERROR;
  }
  return 0;
}

// Disabled rows of the test half whose artificials carry a value.
std::vector<int> active_rows(ModelRecord* model, const IISWorkRecord* w, const std::vector<int>& half) {
  std::vector<int> out;
  const double* x = w->is_mip ? (model->mipsol ? model->mipsol->primal : nullptr)
                              : (model->sol ? model->sol->primal : nullptr);
  if (!x) return out;
  const int n = w->ncols, m = w->nrows;
  for (int r : half) {
    bool active = std::fabs(x[n + r]) > w->feastol;
    if (!active && w->row_types[static_cast<size_t>(r)] == 'E') {
      const int k = iis_eq_position(w, r);
      active = k >= 0 && std::fabs(x[n + m + k]) > w->feastol;
    }
    if (active) out.push_back(r);
  }
  return out;
}

// Rows whose dual vanishes, in index order; empty when every row qualifies.
std::vector<int> insensitive_rows(ModelRecord* model, const IISWorkRecord* w) {
  std::vector<int> out;
  if (!model->sol || !model->sol->dual) return out;
  std::vector<double> y(static_cast<size_t>(model->n_cons), 0.0);
  if (PMgetDualSolution(model, y.data())) return out;
  for (int r = 0; r < w->nrows; ++r)
    if (std::fabs(y[static_cast<size_t>(r)]) <= w->feastol) out.push_back(r);
  if (static_cast<int>(out.size()) == w->nrows) out.clear();
  return out;
}

struct SearchState {
  RowSet removed;             // R: rows proved not needed
  RowSet deferred;            // D
  std::vector<RowSet> parts;  // subsets (generalized) or {C, I} (depth-first)
};

// Sensitivity step: drops insensitive rows found in the searched sets.
int sensitivity_step(ModelRecord* model, IISWorkRecord* w, SearchState& s, const std::vector<RowSet*>& order) {
  IISInfoRecord* rec = model->iis_info;
  for (int r : insensitive_rows(model, w)) {
    RowSet* where = nullptr;
    for (RowSet* set : order)
      if (set->count(r)) {
        where = set;
        break;
      }
    if (!where) {
      if (s.removed.count(r)) continue;
      return 0;
    }
    if (int rc = switch_half(model, w, {r}, false)) return rc;
    s.removed.insert(r);
    where->erase(r);
    s.deferred.erase(r);
    if (rec) {
      ++rec->removed_rows;
      --rec->candidates_left;
    }
  }
  return 0;
}

void write_rows(const IisLists& l, const std::vector<const RowSet*>& sets) {
  int k = 0;
  for (const RowSet* set : sets)
    for (int r : *set) l.rows[k++] = r;
  *l.iis_rows = k;
}

void drop_half(ModelRecord* model, SearchState& s, RowSet& from, const std::vector<int>& half) {
  IISInfoRecord* rec = model->iis_info;
  for (int r : half) {
    s.removed.insert(r);
    from.erase(r);
    if (rec) {
      ++rec->removed_rows;
      --rec->candidates_left;
    }
  }
}

int gbs_rows(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  SearchState s;
  const int m = w->nrows;
  const size_t capacity = m < 60 ? 5 : static_cast<size_t>(m / 10);
  s.parts.reserve(capacity);
  s.parts.emplace_back();
  for (int r = 0; r < m; ++r) s.parts[0].insert(r);
  if (w->print_level >= 1) w->progress_lines = 0;
  w->step = kStepNecRows;
  iis_progress(model, w, 0);
  int rc = iis_limit_check(model);
  *l.iis_rows = 0;
  bool last_infeasible = true;
  int rule = w->rank_mode;
  while (!rc) {
    iis_progress(model, w, 0);
    if ((rc = iis_limit_check(model))) break;
    if (w->use_sfilter && last_infeasible) {
      std::vector<RowSet*> order{&s.deferred};
      for (RowSet& p : s.parts) order.push_back(&p);
      if ((rc = sensitivity_step(model, w, s, order))) break;
    }
    // Choice: D when not empty, else the heaviest subset of two or more rows.
    int chosen = s.deferred.empty() ? -2 : -1;
    size_t weight = s.deferred.empty() ? 0 : s.deferred.size();
    for (size_t p = 0; p < s.parts.size(); ++p)
      if (s.parts[p].size() > weight && s.parts[p].size() > 1) {
        weight = s.parts[p].size();
        chosen = static_cast<int>(p);
      }
    *l.iis_rows = static_cast<int>(s.parts.size());
    if (chosen == -2) {
      iis_progress(model, w, 1);
      rc = iis_limit_check(model);
      break;
    }
    RowSet& c = chosen == -1 ? s.deferred : s.parts[static_cast<size_t>(chosen)];
    std::vector<int> test, other;
    if (chosen == -1 && c.size() == 1) {
      test.push_back(*c.begin());
    } else {
      std::vector<int> walk(c.begin(), c.end());
      if (rule != 0) {
        std::vector<int> ranks;
        for (int r : walk) {
          int p = r;
          for (const IISVecInfo& info : w->row_info)
            if (info.index == r) p = info.priority;
          ranks.push_back(p);
        }
        std::vector<int> sorted = ranks;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
          rule = 0;
          std::fputs("\nResetting to default selection rule\n", stdout);
        } else {
          std::vector<size_t> idx(walk.size());
          for (size_t q = 0; q < idx.size(); ++q) idx[q] = q;
          std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return ranks[a] > ranks[b]; });
          const size_t half = walk.size() / 2;
          for (size_t q = 0; q < idx.size(); ++q) (q < half ? other : test).push_back(walk[idx[q]]);
        }
      }
      if (rule == 0)
        for (size_t q = 0; q < walk.size(); ++q) (q % 2 == 0 ? other : test).push_back(walk[q]);
    }
    if ((rc = switch_half(model, w, test, false))) break;
    int answer = kAnswerUndecided;
    if ((rc = iis_com_solve_avlmodel(model, w, &answer))) break;
    last_infeasible = answer == kAnswerInfeasible;
    if (last_infeasible) {
      drop_half(model, s, c, test);
    } else {
      std::vector<int> act = active_rows(model, w, test);
      if (act.empty()) act.push_back(test.front());
      if (chosen == -1) {
        RowSet fresh;
        for (int r : act) {
          fresh.insert(r);
          s.deferred.erase(r);
        }
        s.parts.push_back(std::move(fresh));
      } else {
        for (int r : act) c.erase(r);
        s.deferred.insert(c.begin(), c.end());
        c.clear();
        c.insert(act.begin(), act.end());
      }
      if ((rc = switch_half(model, w, test, true))) break;
    }
  }
  std::vector<const RowSet*> keep;
  for (const RowSet& p : s.parts) keep.push_back(&p);
  if (rc) keep.push_back(&s.deferred);
  write_rows(l, keep);
  if (IISInfoRecord* rec = model->iis_info) rec->candidates_left -= *l.iis_rows;
  return rc;
}

int dfbs_rows(ModelRecord* model, IISWorkRecord* w, const IisLists& l) {
  SearchState s;
  IISInfoRecord* rec = model->iis_info;
  s.parts.resize(2);
  RowSet& c = s.parts[0];
  RowSet& found = s.parts[1];
  const int m = w->nrows;
  for (int r = 0; r < m; ++r) c.insert(r);
  if (w->print_level >= 1) w->progress_lines = 0;
  w->step = kStepNecRows;
  iis_progress(model, w, 0);
  int rc = iis_limit_check(model);
  *l.iis_rows = 0;
  bool last_infeasible = true;
  while (!rc) {
    iis_progress(model, w, 0);
    if ((rc = iis_limit_check(model))) break;
    if (w->use_sfilter && last_infeasible) {
      if ((rc = sensitivity_step(model, w, s, {&s.deferred, &c, &found}))) break;
    }
    if (c.size() <= 1) {
      const int rest = m - static_cast<int>(s.removed.size());
      if (rest == static_cast<int>(found.size())) {  // C and D are empty
        iis_progress(model, w, 1);
        rc = iis_limit_check(model);
        break;
      }
      const bool single_left = last_infeasible && c.size() == 1 && rest - static_cast<int>(found.size()) == 1;
      if (!single_left) {
        found.insert(c.begin(), c.end());
        c = s.deferred;
        s.deferred.clear();
        *l.iis_rows = static_cast<int>(found.size());
        if (c.empty()) continue;
      }
    }
    std::vector<int> test, other;
    if (c.size() == 1) {
      test.push_back(*c.begin());
    } else {
      size_t q = 0;
      for (int r : c) (q++ % 2 == 0 ? test : other).push_back(r);
    }
    if ((rc = switch_half(model, w, test, false))) break;
    int answer = kAnswerUndecided;
    if ((rc = iis_com_solve_avlmodel(model, w, &answer))) break;
    last_infeasible = answer == kAnswerInfeasible;
    if (last_infeasible) {
      drop_half(model, s, c, test);
    } else {
      for (int r : other) {
        s.deferred.insert(r);
        c.erase(r);
      }
      if ((rc = switch_half(model, w, test, true))) break;
    }
  }
  std::vector<const RowSet*> keep{&found};
  if (rc) {
    keep.push_back(&c);
    keep.push_back(&s.deferred);
  }
  write_rows(l, keep);
  if (rec) rec->candidates_left -= *l.iis_rows;
  return rc;
}

// The run around either search: setup, rows, bounds, integrality, reset by
// hand, sufficient steps, clean-up.
int binary_run(ModelRecord* model, const IisLists& l, IisRunKind kind) {
  IISWorkRecord w;
  bool stop = false;
  int rc = iis_run_setup(model, &w, l, kind, &stop);
  if (!rc && !stop) {
    const int lv = w.level;
    *l.suf_rows = *l.iis_rows = *l.suf_bounds = *l.iis_bounds = 0;
    if (l.suf_ints) *l.suf_ints = 0;
    if (l.iis_ints) *l.iis_ints = 0;
    auto run_phase = [&](int step, auto fn) {
      iis_com_prn_start(model, w.print_level, step);
      int e = fn();
      iis_com_prn_finish(model, w.print_level, step);
      if (!e) e = iis_limit_check(model);
      return e;
    };
    if (lv & PM_NECESSARY_ROWS)
      rc = run_phase(kStepNecRows, [&] { return kind == kRunBinary ? gbs_rows(model, &w, l) : dfbs_rows(model, &w, l); });
    const bool bound_step = iis_runs_bound_step(lv);
    if (!rc && bound_step) rc = run_phase(kStepNecBounds, [&] { return iis_xdelef_find_nec_cols(model, &w, l); });
    if (!rc && (lv & PM_IIS_INTS)) rc = run_phase(kStepNecInts, [&] { return iis_xdelef_find_nec_ints(model, &w, l); });
    // Every row active again for the sufficient steps. Under the objective
    // norm the artificials keep their room and their cost, or switching a
    // row off (its cost to 0) would not relax it and no row could ever be
    // found sufficient.
    if (!rc) rc = w.norm == IIS_NORM_ONE_BND ? iis_com_reset_artificials(model, &w)
                                             : iis_com_restore_org(model, &w);
    if (!rc && (lv & PM_SUFFICIENT_ROWS)) {
      if (IISInfoRecord* rec = model->iis_info)
        rec->candidates_left = *l.iis_rows + ((lv & PM_SUFFICIENT_COLS) ? *l.iis_bounds : 0);
      if (model->iis_info && w.print_level > 0) w.progress_lines = 0;
      rc = run_phase(kStepSufRows, [&] { return iis_xdelef_find_suf_rows(model, &w, l); });
    }
    if (!rc && (lv & PM_SUFFICIENT_COLS) && bound_step) {
      if (IISInfoRecord* rec = model->iis_info) rec->candidates_left = *l.iis_bounds;
      rc = run_phase(kStepSufBounds, [&] { return iis_xdelef_find_suf_cols(model, &w, l); });
    }
    if (!rc && (lv & PM_IIS_INTS)) {
      if (IISInfoRecord* rec = model->iis_info) rec->candidates_left = *l.iis_ints;
      rc = run_phase(kStepSufInts, [&] { return iis_xdelef_find_suf_ints(model, &w, l); });
    }
  }
  const int crc = iis_run_cleanup(model, &w);
  return rc ? rc : crc;
}

}  // namespace

int iis_run_xdfbsf_0(ModelRecord* model, const IisLists& l) { return binary_run(model, l, kRunDepthFirst); }

int iis_run_xgbsf(ModelRecord* model, const IisLists& l) {
  if (!l.rows || !l.iis_rows) return PMERR_NULL_POINTER;
  return binary_run(model, l, kRunBinary);
}

}  // namespace pm
