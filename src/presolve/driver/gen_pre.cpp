// The general presolve driver `gen_pre`: copies the model's linear data into
// the working record with one explicit slack column per inequality row
// ("ini"), runs the pass loop, turns untouched slacks back into inequality
// rows ("end") and builds the reduced model that the caller solves in place
// of the original, pushing the column and row maps last. Every reduction is
// on the post_stack for the postsolve.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "model/prep/prep_model.h"
#include "model/record/copy.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "presolve/driver/genpre.h"
#include "presolve/post/genpre_records.h"

namespace pm {

namespace {

double model_double(ModelRecord* model, int id, double fallback) {
  double v = fallback;
  PMgetModelDouParameter(model, id, &v);
  return v;
}

int column_length(const ModelRecord* model, int j) {
  return model->column_lengths ? model->column_lengths[j]
                               : model->column_starts[j + 1] - model->column_starts[j];
}

// Fills the working record from the model; inequality rows get slacks.
void build_working_lp(ModelRecord* model, genpre& g) {
  const int n0 = model->n_vars, m = model->n_cons;
  g.n0 = n0;
  g.m = m;
  g.objsign = model->pars.objsense == -1 ? -1.0 : 1.0;
  g.objconst = model->objective_constant;
  g.rowsign.assign(static_cast<size_t>(m), 0);
  g.row_slack.assign(static_cast<size_t>(m), 0);
  int slacks = 0;
  for (int i = 0; i < m; ++i) {
    const char t = model->row_senses[i];
    g.rowsign[static_cast<size_t>(i)] = t == 'L' ? 1 : t == 'G' ? -1 : 0;
    if (t == 'L' || t == 'G') ++slacks;
  }
  g.n = n0 + slacks;
  const size_t n = static_cast<size_t>(g.n);
  g.lb.assign(n, 0.0);
  g.ub.assign(n, kPreInf);
  g.cost.assign(n, 0.0);
  g.colcnt.assign(n, 0);
  g.slack_row.assign(n, 0);
  g.rhs.assign(model->rhs, model->rhs + m);
  long long nnz = 0;
  for (int j = 0; j < n0; ++j) nnz += column_length(model, j);
  g.cbeg.assign(n + 1, 0);
  g.crow.reserve(static_cast<size_t>(nnz + slacks));
  g.cval.reserve(static_cast<size_t>(nnz + slacks));
  for (int j = 0; j < n0; ++j) {
    const size_t sj = static_cast<size_t>(j);
    g.lb[sj] = model->lower_bounds[j] <= -kPreInfLimit ? -kPreInf : model->lower_bounds[j];
    g.ub[sj] = model->upper_bounds[j] >= kPreInfLimit ? kPreInf : model->upper_bounds[j];
    g.cost[sj] = model->objective[j];
    g.cbeg[sj] = static_cast<int>(g.crow.size());
    const int b = model->column_starts[j];
    for (int p = b; p < b + column_length(model, j); ++p) {
      g.crow.push_back(model->row_indices[p]);
      g.cval.push_back(model->values[p]);
    }
  }
  int s = n0;
  for (int i = 0; i < m; ++i) {
    const int sign = g.rowsign[static_cast<size_t>(i)];
    const char t = model->row_senses[i];
    if (t != 'L' && t != 'G') continue;
    g.cbeg[static_cast<size_t>(s)] = static_cast<int>(g.crow.size());
    g.crow.push_back(i);
    g.cval.push_back(sign > 0 ? 1.0 : -1.0);
    g.row_slack[static_cast<size_t>(i)] = s + 1;
    g.slack_row[static_cast<size_t>(s)] = i + 1;
    ++s;
  }
  g.cbeg[n] = static_cast<int>(g.crow.size());
  // Row-wise copy by counting.
  g.rbeg.assign(static_cast<size_t>(m) + 1, 0);
  for (int r : g.crow) ++g.rbeg[static_cast<size_t>(r) + 1];
  for (int i = 0; i < m; ++i) g.rbeg[static_cast<size_t>(i) + 1] += g.rbeg[static_cast<size_t>(i)];
  g.rcol.assign(g.crow.size(), 0);
  g.rval.assign(g.crow.size(), 0.0);
  std::vector<int> next(g.rbeg.begin(), g.rbeg.end() - 1);
  g.rowlen.assign(static_cast<size_t>(m), 0);
  g.rowflags.assign(static_cast<size_t>(m), 0);
  for (int j = 0; j < g.n; ++j) {
    for (int p = g.cbeg[static_cast<size_t>(j)]; p < g.cbeg[static_cast<size_t>(j) + 1]; ++p) {
      const int r = g.crow[static_cast<size_t>(p)];
      const int q = next[static_cast<size_t>(r)]++;
      g.rcol[static_cast<size_t>(q)] = j;
      g.rval[static_cast<size_t>(q)] = g.cval[static_cast<size_t>(p)];
      if (g.cval[static_cast<size_t>(p)] != 0.0) {
        ++g.colcnt[static_cast<size_t>(j)];
        ++g.rowlen[static_cast<size_t>(r)];
      }
    }
  }
}

// Untouched slacks (one entry, no cost, bounds [0, inf)) give their rows
// back their inequality sense. Returns false when the stack cannot grow.
bool remove_untouched_slacks(genpre& g, int* removed) {
  *removed = 0;
  for (int s = g.n0; s < g.n; ++s) {
    const size_t ss = static_cast<size_t>(s);
    if (g.removed(s) || g.colcnt[ss] != 1 || g.cost[ss] != 0.0) continue;
    if (g.lb[ss] != 0.0 || g.ub[ss] < kPreInf) continue;
    const int i = g.slack_row[ss] - 1;
    if (i < 0 || g.deleted(i)) continue;
    const double a = g.cval[static_cast<size_t>(g.cbeg[ss])];
    if (!genpre_store_sing_slack(g, a > 0 ? 1 : -1, i, s, a, 0.0)) return false;
    g.colcnt[ss] = -1;
    --g.rowlen[static_cast<size_t>(i)];
    --g.size->cols;
    --g.size->nnz;
    ++*removed;
  }
  return true;
}

// Builds and loads the reduced model from the live rows and columns and
// pushes the column map and row map records. *outcome becomes kPreReduced,
// kPreAllFixed or kPreNothing.
int build_reduced_model(ModelRecord* model, genpre& g, ModelRecord** reduced, int* outcome) {
  post_stack& post = *g.post;
  std::vector<int> row_map(static_cast<size_t>(g.m), -1), rows, cols;
  for (int i = 0; i < g.m; ++i) {
    if (g.deleted(i)) continue;
    row_map[static_cast<size_t>(i)] = static_cast<int>(rows.size());
    rows.push_back(i);
  }
  bool slack_kept = false;
  for (int j = 0; j < g.n; ++j) {
    if (g.removed(j)) continue;
    cols.push_back(j);
    slack_kept = slack_kept || j >= g.n0;
  }
  const int nr = static_cast<int>(rows.size()), nc = static_cast<int>(cols.size());
  if (nr == g.m && nc == g.n0 && !slack_kept) {
    post.itop = post.rtop = 0;
    *outcome = kPreNothing;
    return 0;
  }
  int* block = get_post_stack_ispace(&post, static_cast<long long>(nc) + nr + 4);
  if (!block) return PMERR_OUT_OF_MEMORY;
  std::copy(cols.begin(), cols.end(), block);
  block[nc] = nc;
  block[nc + 1] = kRecColumnMap;
  std::copy(rows.begin(), rows.end(), block + nc + 2);
  block[nc + nr + 2] = nr;
  block[nc + nr + 3] = kRecRowMap;
  post.reduced_cols = nc;
  post.reduced_rows = nr;
  post.ncols_work = g.n;
  if (nc == 0 && nr == 0) {
    post.objective_value = g.objconst;
    *outcome = kPreAllFixed;
    return 0;
  }
  std::vector<double> c(static_cast<size_t>(nc)), lo(static_cast<size_t>(nc)),
      up(static_cast<size_t>(nc)), b(static_cast<size_t>(nr)), val;
  std::vector<int> beg(static_cast<size_t>(nc) + 1), len(static_cast<size_t>(nc)), idx;
  std::vector<char> types(static_cast<size_t>(nr) + 1, '\0');
  for (int k = 0; k < nr; ++k) {
    const int i = rows[static_cast<size_t>(k)];
    b[static_cast<size_t>(k)] = g.rhs[static_cast<size_t>(i)];
    const int slack = g.row_slack[static_cast<size_t>(i)] - 1;
    const int sign = g.rowsign[static_cast<size_t>(i)];
    // A row keeps its slack column while that column lives.
    const bool inequality = slack >= 0 && g.removed(slack) && sign != 0;
    types[static_cast<size_t>(k)] = inequality ? (sign > 0 ? 'L' : 'G') : 'E';
  }
  for (int k = 0; k < nc; ++k) {
    const int j = cols[static_cast<size_t>(k)];
    const size_t sj = static_cast<size_t>(j);
    c[static_cast<size_t>(k)] = g.cost[sj];
    lo[static_cast<size_t>(k)] = g.lb[sj];
    up[static_cast<size_t>(k)] = g.ub[sj];
    beg[static_cast<size_t>(k)] = static_cast<int>(idx.size());
    for (int p = g.cbeg[sj]; p < g.cbeg[sj + 1]; ++p) {
      const int r = g.crow[static_cast<size_t>(p)];
      const double v = g.cval[static_cast<size_t>(p)];
      if (g.deleted(r) || v == 0.0) continue;
      idx.push_back(row_map[static_cast<size_t>(r)]);
      val.push_back(v);
    }
    len[static_cast<size_t>(k)] = static_cast<int>(idx.size()) - beg[static_cast<size_t>(k)];
  }
  beg[static_cast<size_t>(nc)] = static_cast<int>(idx.size());
  int rc = 0;
  ModelRecord* copy = PMcreateModel(model->env, &rc);
  if (!copy) return rc ? rc : PMERR_OUT_OF_MEMORY;
  *reduced = copy;
  if ((rc = PMcopyParam(model, copy, 0))) return rc;
  if (idx.empty()) {
    idx.push_back(0);
    val.push_back(0.0);
  }
  rc = PMloadLPData(copy, nr, nc, model->pars.objsense, g.objconst, c.data(), b.data(),
                    types.data(), beg[static_cast<size_t>(nc)], beg.data(), len.data(),
                    val.data(), idx.data(), lo.data(), up.data());
  if (rc) return rc;
  *outcome = kPreReduced;
  return 0;
}

// The progress flag of the callback items is 1 from the first counts to
// the end of the call.
struct ProgressFlag {
  ModelRecord* model;
  explicit ProgressFlag(ModelRecord* m) : model(m) {}
  ~ProgressFlag() { model->progress_marks.presolve_mode = 0; }
};

}  // namespace

int gen_pre(ModelRecord* model, ModelRecord** reduced, post_stack* stack, int level,
            int elim_fill, int print_level, int* outcome, int mode, double time_limit,
            int ignore_integrality, int protect_nonlinear, int keep_going, int lp_only) {
  (void)elim_fill, (void)ignore_integrality;
  if (reduced) *reduced = nullptr;
  if (outcome) *outcome = 0;
  if (!model || !reduced || !stack || !outcome) return PMERR_NULL_POINTER;
  stack->level = level;
  stack->lp_only = lp_only;
  if (level == 0) return 0;
  const bool nonlinear = model->qc_term_count > 0 || model->cone_member_count > 0 ||
                         model->nlp_nonzeros + model->nlp_obj_count > 0;
  // Only linear data are reduced here; other models are handed back as
  // they are.
  if ((nonlinear && !lp_only) || model->n_vars <= 0 || !model->row_senses) return 0;
  for (int i = 0; i < model->n_cons; ++i) {
    const char t = model->row_senses[i];
    if (t != 'L' && t != 'G' && t != 'E' && t != 'N') return 0;
  }

  const lt_time start = lt_get_cputime();
  genpre g;
  presize size;
  build_working_lp(model, g);
  g.level = level;
  g.post = stack;
  g.size = &size;
  g.dual_ok = mode == 1 ? 0 : 1;
  g.feastol = model_double(model, PM_DPARAM_SOLVER_FEASTOL, 1e-7);
  g.ztol = std::max(model_double(model, PM_DPARAM_LP_AIJ_ZEROTOL, 1e-10), 1e-10);
  if (!allocate_poststack(stack, 3LL * (g.n0 + g.m) + 16)) return PMERR_OUT_OF_MEMORY;
  stack->ncols = g.n0;
  stack->nrows = g.m;
  stack->objsign = g.objsign;
  stack->dual_ok = g.dual_ok;
  stack->nlp_guard = protect_nonlinear;
  stack->omodel = model;
  stack->nextra = g.n - g.n0;

  size.model = model;
  size.rows = g.m;
  size.cols = g.n0;
  for (int j = 0; j < g.n0; ++j) size.nnz += g.colcnt[static_cast<size_t>(j)];
  ProgressMarks& marks = model->progress_marks;
  marks.presolve_rows = size.rows;
  marks.presolve_cols = size.cols;
  marks.presolve_nonzeros = static_cast<int>(size.nnz);
  marks.presolve_fourth = size.ints;
  marks.presolve_last_changed = 0;
  marks.presolve_changing_passes = 0;
  marks.presolve_mode = 1;
  ProgressFlag flag(model);
  const bool log = model->log_relay != nullptr;
  if (print_level > 0 && log) PMlogmod(model, 1, "\n\ntpre       ncons      nvars         nnzA      time");

  // "ini": every inequality row becomes an equation with its slack.
  for (int s = g.n0; s < g.n; ++s) {
    const int i = g.slack_row[static_cast<size_t>(s)] - 1;
    if (!genpre_store_slack(g, g.rowsign[static_cast<size_t>(i)], i, s)) return PMERR_OUT_OF_MEMORY;
    ++size.cols;
    ++size.nnz;
  }
  auto step_code = [](int r) {
    return r == kPassInterrupted ? PMERR_USER_INTERRUPT
           : r == kPassTimeLimit ? PMERR_TIME_LIMIT
                                 : PMERR_OUT_OF_MEMORY;
  };
  if (int r = print_newsize(size, "ini", 0, start, print_level != 0, time_limit)) return step_code(r);
  // Free rows carry nothing: they go first.
  for (int i = 0; i < g.m; ++i)
    if (model->row_senses[i] == 'N' && !genpre_delete_row(i, g)) return PMERR_OUT_OF_MEMORY;

  int changed = 0;
  const int loop = gen_pre_loop(g, print_level != 0, start, time_limit, &changed);
  if (loop == kPassMemory || loop == kPassInterrupted || loop == kPassTimeLimit)
    return step_code(loop);
  int verdict = 0;
  if (loop < 0) {
    verdict = loop == kPassUnbounded ? kPreUnboundedOutcome : kPreInfeasibleOutcome;
    stack->status_word = verdict;
    if (!(keep_going && changed)) {
      *outcome = verdict;
      return 0;
    }
  }
  int removed = 0;
  if (!remove_untouched_slacks(g, &removed)) return PMERR_OUT_OF_MEMORY;
  if (removed > 0) print_newsize(size, "end", 2, start, print_level != 0, -1.0);
  int built = kPreNothing;
  const int rc = build_reduced_model(model, g, reduced, &built);
  if (print_level > 0 && log) PMlogmod(model, 1, "\n");
  if (rc) return rc;
  stack->status_word = verdict;
  if (built == kPreReduced) *outcome = kPreReduced;
  else if (built == kPreAllFixed) *outcome = verdict < 0 ? verdict : kPreAllFixed;
  else *outcome = verdict;
  if (built != kPreNothing) {
    reallocate_post_istack(stack, stack->itop + 1);
    reallocate_post_rstack(stack, stack->rtop + 1);
  }
  return 0;
}

}  // namespace pm
