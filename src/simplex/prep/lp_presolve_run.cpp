// The presolved solve of the simplex entry: copies the model's LP into the
// presolve, solves the reduced LP on a work record of its own and maps its
// basis and values back for the cleanup solve of the full LP.
#include <cmath>
#include <memory>
#include <vector>

#include "core/alloc.h"
#include "core/time/lintime.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/primal/primal_internal.h"
#include "simplex/record/splex_alloc.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/entry/splex_install.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

double seconds_since(const ModelRecord* model, lt_time now) {
  if (!model->sol) return 0.0;
  const lt_time d = lt_diff_time(&now, &model->sol->start_time);
  return lt_get_hsec(d) / 100.0;
}

void set_statuses(ModelRecord* model, int model_status, int primal, int dual) {
  if (!model->sol) return;
  model->sol->model_status = model_status;
  model->sol->primal_status = primal;
  model->sol->dual_status = dual;
  model->sol->basis_status = 13;
}

// The arrays of one presolve run; released on every way out.
struct PrepRun {
  ModelRecord* model;
  blp in;
  blp out;
  rinfo info;
  std::vector<double> cost;
  std::vector<int> colbeg, rowind, rtype;
  std::vector<double> val;
  explicit PrepRun(ModelRecord* m) : model(m) {}
  ~PrepRun() {
    freerinfo(&info);
    freeblp(&out);
  }
  void drop_glp() {
    if (model->glp && model->glp->presolved) {
      freeglp(model->glp);
      model->glp = nullptr;
    }
  }
};

// A column that the reduced LP left nonbasic at a bound the presolve
// tightened lies strictly inside its own bounds in the full LP, so the
// cleanup solve would start with it superbasic and spend an iteration on
// it. Such a column can take the basic place of the logical of a "free"
// row -- one that holds with equality and whose only basic variable is its
// logical -- and the logical goes to its bound: the point stays the same.
// The basis stays regular when the exchanged rows F and columns S form a
// regular block A(F,S) (the basis is then block triangular: the unit rows
// of the untouched free rows and the old basis of the other rows). Two
// passes build such exchanges:
//  - singletons: a free row with a single candidate column left, or a
//    candidate with a single free row left, is paired and both leave the
//    graph; each pair is a lone entry of its row or column in what is left,
//    so A(F,S) is regular (expand the determinant along it);
//  - greedy, for what the first pass left: a candidate takes any row that
//    is free in the current basis (its row of the basis is a unit row).
void settle_superbasics(const ModelRecord* model, int* status, double* values) {
  const int m = model->n_cons, n = model->n_vars;
  const double* lb = model->lower_bounds;
  const double* ub = model->upper_bounds;
  auto entries = [&](int j, auto&& visit) {
    const int b = model->column_starts[j], e = b + model->column_lengths[j];
    for (int k = b; k < e; ++k) visit(model->row_indices[k], model->values[k]);
  };
  auto superbasic = [&](int j) {
    if (status[j] >= 0) return false;
    const double v = values[j], tol = 1e-9 * (1.0 + std::fabs(v));
    const bool lo = lb[j] > -1e30, up = ub[j] < 1e30;
    if (lo && std::fabs(v - lb[j]) <= tol) return false;
    if (up && std::fabs(v - ub[j]) <= tol) return false;
    return lo || up || std::fabs(v) > tol;
  };
  std::vector<int> cand;
  for (int j = 0; j < n; ++j)
    if (superbasic(j)) cand.push_back(j);
  if (cand.empty()) return;
  // Row activities and the number of basic columns in each row.
  std::vector<double> activity(static_cast<size_t>(m), 0.0);
  std::vector<int> nbasic(static_cast<size_t>(m), 0);
  for (int j = 0; j < n; ++j) {
    const double v = values[j];
    const bool basic = status[j] >= 0;
    entries(j, [&](int i, double a) {
      activity[static_cast<size_t>(i)] += a * v;
      if (basic) nbasic[static_cast<size_t>(i)] += 1;
    });
  }
  auto free_row = [&](int i) {
    if (model->row_senses[i] == 'N' || status[n + i] < 0 || nbasic[static_cast<size_t>(i)] != 0)
      return false;
    const double b = model->rhs[i];
    return std::fabs(activity[static_cast<size_t>(i)] - b) <= 1e-9 * (1.0 + std::fabs(b));
  };
  auto exchange = [&](int j, int i) {
    status[j] = status[n + i];
    status[n + i] = -1;
    values[n + i] = 0.0;
  };

  // Singleton pass over the graph of candidates and free rows (an edge for
  // each nonzero a_ij); counts are of the edges still in the graph.
  const int k = static_cast<int>(cand.size());
  std::vector<int> cbeg(k + 1, 0), edge_row, rcount(m, 0);
  for (int c = 0; c < k; ++c) {
    entries(cand[c], [&](int i, double a) {
      if (a == 0.0 || !free_row(i)) return;
      edge_row.push_back(i);
      rcount[i] += 1;
    });
    cbeg[c + 1] = static_cast<int>(edge_row.size());
  }
  if (!edge_row.empty()) {
    // The candidates of each row.
    std::vector<int> rbeg(m + 1, 0);
    for (int i = 0; i < m; ++i) rbeg[i + 1] = rbeg[i] + rcount[i];
    std::vector<int> edge_col(edge_row.size()), next(rbeg.begin(), rbeg.end() - 1);
    for (int c = 0; c < k; ++c)
      for (int e = cbeg[c]; e < cbeg[c + 1]; ++e) edge_col[next[edge_row[e]]++] = c;
    std::vector<int> ccount(k), stack;  // singleton candidates c and rows ~i
    std::vector<char> col_gone(k, 0), row_gone(m, 0);
    for (int c = 0; c < k; ++c)
      if ((ccount[c] = cbeg[c + 1] - cbeg[c]) == 1) stack.push_back(c);
    for (int i = m - 1; i >= 0; --i)
      if (rcount[i] == 1) stack.push_back(~i);
    while (!stack.empty()) {
      const int top = stack.back();
      stack.pop_back();
      int c = -1, i = -1;
      if (top >= 0) {
        c = top;
        if (col_gone[c] || ccount[c] != 1) continue;
        for (int e = cbeg[c]; e < cbeg[c + 1] && i < 0; ++e)
          if (!row_gone[edge_row[e]]) i = edge_row[e];
      } else {
        i = ~top;
        if (row_gone[i] || rcount[i] != 1) continue;
        for (int e = rbeg[i]; e < rbeg[i + 1] && c < 0; ++e)
          if (!col_gone[edge_col[e]]) c = edge_col[e];
      }
      if (c < 0 || i < 0) continue;
      exchange(cand[c], i);
      col_gone[c] = 1;
      row_gone[i] = 1;
      for (int e = cbeg[c]; e < cbeg[c + 1]; ++e)
        if (!row_gone[edge_row[e]] && --rcount[edge_row[e]] == 1) stack.push_back(~edge_row[e]);
      for (int e = rbeg[i]; e < rbeg[i + 1]; ++e)
        if (!col_gone[edge_col[e]] && --ccount[edge_col[e]] == 1) stack.push_back(edge_col[e]);
    }
    // The rows of the exchanged columns now hold a basic column.
    for (int j : cand)
      if (status[j] >= 0) entries(j, [&](int r, double) { nbasic[r] += 1; });
  }

  // Greedy pass.
  for (int j : cand) {
    if (status[j] >= 0) continue;
    int row = -1;
    entries(j, [&](int i, double a) {
      if (row < 0 && a != 0.0 && free_row(i)) row = i;
    });
    if (row < 0) continue;
    exchange(j, row);
    entries(j, [&](int i, double) { nbasic[static_cast<size_t>(i)] += 1; });
  }
}

}  // namespace

int prepOptimize(ModelRecord* model, int method, int** status, double** values, int* done,
                 int* redxstat, ModelRecord** redmodel) {
  if (!model || !model->splex_pam) return PMERR_NULL_POINTER;
  SplexPam* sp = model->splex_pam;
  const int m = model->n_cons, n = model->n_vars;
  const int sense = model->pars.objsense < 0 ? -1 : 1;
  lt_time t0 = lt_get_cputime();

  long long nnz = 0;
  for (int j = 0; j < n; ++j) nnz += model->column_lengths[j];
  if (sp->lp_printlevel != 0) {
    PMlogmod(model, 1, "\nPresolving in low memory mode ...\n");
    PMlogmod(model, 1, "\ntpre       ncons      nvars         nnzA      time");
    PMlogmod(model, 1, "\n %s      %6u     %6u     %8u      %.2f", "ini", static_cast<unsigned>(m),
             static_cast<unsigned>(n), static_cast<unsigned>(nnz), seconds_since(model, t0));
  }
  if (sp->prepmode == 0) {
    if (done) *done = 0;
    return 0;
  }

  PrepRun run(model);
  prepprm prm;
  prm.lpinf = 1e30;
  prm.feastol = sp->solver_feastol;
  prm.opttol = sp->solver_opttol;
  prm.aijtol = sp->lp_aij_zerotol;
  prm.prepfill = sp->prepfill;
  prm.prepsubst = sp->prepsubst;
  prm.prepdual = sp->prepdual;
  prm.prepbkbnd = sp->prepbkbnd;
  // The dual simplex solves the reduced LP best with the tightened bounds
  // kept: a boxed column starts dual feasible at either bound, while a bound
  // relaxed to infinity can make it a free or one-sided column that the
  // dual must first bring into the basis (measured on the netlib models:
  // about a tenth more time for the dual with the relaxation than without;
  // the primal gains from it).
  if (method == 2 && !redmodel) prm.prepbkbnd = 0;
  try {
    run.cost.resize(static_cast<size_t>(n));
    run.colbeg.resize(static_cast<size_t>(n) + 1);
    run.rowind.resize(static_cast<size_t>(nnz));
    run.val.resize(static_cast<size_t>(nnz));
    run.rtype.resize(static_cast<size_t>(m));
  } catch (const std::bad_alloc&) {
    if (model->sol) model->sol->model_status = 12;
    return PMERR_OUT_OF_MEMORY;
  }
  int p = 0;
  for (int j = 0; j < n; ++j) {
    run.cost[static_cast<size_t>(j)] = sense * model->objective[j];
    run.colbeg[static_cast<size_t>(j)] = p;
    for (int k = model->column_starts[j]; k < model->column_starts[j] + model->column_lengths[j];
         ++k, ++p) {
      run.rowind[static_cast<size_t>(p)] = model->row_indices[k];
      run.val[static_cast<size_t>(p)] = model->values[k];
    }
  }
  run.colbeg[static_cast<size_t>(n)] = p;
  for (int i = 0; i < m; ++i) {
    const char t = model->row_senses[i];
    run.rtype[static_cast<size_t>(i)] = t == 'L' ? 1 : (t == 'N' ? -2 : (t == 'G' ? -1 : 0));
  }
  run.in.m = m;
  run.in.n = n;
  run.in.cost = run.cost.data();
  run.in.objconst = sense * model->objective_constant;
  run.in.colbeg = run.colbeg.data();
  run.in.rowind = run.rowind.data();
  run.in.val = run.val.data();
  run.in.rhs = model->rhs;
  run.in.lb = model->lower_bounds;
  run.in.ub = model->upper_bounds;
  run.in.rtype = run.rtype.data();

  const int rc = PMprep(model, &run.in, &prm, &run.out, &run.info);
  if (sp->lp_prtfg != 0) PMlogmod(model, 1, "\nPreprocessing retval:%d", rc);
  if (rc == 2 * (m + n) && m + n > 0) {
    if (model->sol) model->sol->model_status = 12;
    return PMERR_OUT_OF_MEMORY;
  }
  if (rc != 0 && !sp->solver_iusol) {
    // Infeasible or unbounded: these statuses stand unless the full solve
    // that follows replaces them.
    if (prm.prepdual)
      set_statuses(model, 6, 6, 6);
    else
      set_statuses(model, 3, 3, 4);
    return 0;
  }

  const blp& r = run.out;
  const long long rnnz = r.n > 0 ? r.colbeg[r.n] : 0;
  if (r.m == 0 || r.n == 0 ||
      (r.n > 0.9 * n && r.m > 0.95 * m && static_cast<double>(rnnz) > 0.9 * static_cast<double>(nnz))) {
    sp->prepmode = 0;
    if (done) *done = 0;
    return 0;
  }

  // The reduced LP in the model's sense, with 'L'/'E' letters.
  std::vector<int> collen(static_cast<size_t>(r.n));
  std::vector<char> letters(static_cast<size_t>(r.m));
  for (int j = 0; j < r.n; ++j) {
    collen[static_cast<size_t>(j)] = r.colbeg[j + 1] - r.colbeg[j];
    r.cost[j] *= sense;
  }
  for (int i = 0; i < r.m; ++i) letters[static_cast<size_t>(i)] = r.rtype[i] == 1 ? 'L' : 'E';
  const double objconst = sense * r.objconst;
  lt_time t1 = lt_get_cputime();
  if (sp->lp_printlevel != 0)
    PMlogmod(model, 1, "\n %s      %6u     %6u     %8u      %.2f\n", "end",
             static_cast<unsigned>(r.m), static_cast<unsigned>(r.n),
             static_cast<unsigned>(rnnz), seconds_since(model, t1));

  if (model->glp) {
    freeglp(model->glp);
    model->glp = nullptr;
  }
  // The reduced sizes go into the solution record, which a first solve has
  // not allocated yet.
  if ((!model->sol || model->sol->col_capacity < n || model->sol->row_capacity < m) &&
      PMallocateSolution(model) != 0) {
    model->last_optim_error = PMERR_OUT_OF_MEMORY;
    return PMERR_OUT_OF_MEMORY;
  }
  int err = 0;
  GLP* glp = lpini(model, sense, r.m, r.n, r.cost, r.colbeg, collen.data(), r.rowind, objconst,
                   r.val, r.rhs, r.lb, r.ub, letters.data(), &err);
  if (!glp) {
    if (model->sol) model->sol->model_status = 12;
    model->last_optim_error = PMERR_OUT_OF_MEMORY;
    return err ? err : PMERR_OUT_OF_MEMORY;
  }
  model->glp = glp;
  glp->start = t1;
  glp->presolved = 1;
  if (model->sol) {
    model->sol->reduced_rows = r.m;
    model->sol->reduced_cols = r.n;
    model->sol->reduced_nonzeros = glp->nzcap;
  }

  if (redmodel) {
    int gerr = 0;
    *redmodel = glp2model(glp, &gerr);
    run.drop_glp();
    return gerr;
  }

  glp->dual = method == 2 ? 1 : 0;
  int result = pmi_spx_ret2err(glp, glp->dual ? dsimplex(glp) : psimplex(glp));
  if (result == 0 && glp->xstat == XSTAT_SWITCH) result = pmi_spx_switch_loop(glp);
  if (result != 0) {
    if (done) *done = 0;
    run.drop_glp();
    return result;
  }
  const int xstat = glp->xstat;
  if (redxstat) *redxstat = xstat;
  if (model->sol) model->sol->sim_iter += glp->iter;
  if (sp->lp_prtfg > 1)
    pmi_spx_log(glp, 1, "\nExit status=%d, (#pivots=%d)\n", xstat, static_cast<int>(glp->iter));

  // The coefficient ranges of the model only matter for a verdict.
  auto scale_ratio = [&] {
    double amax, amin, cmax, cmin;
    coemax1(n, m, model->column_starts, model->column_lengths, model->values, model->objective,
            &amax, &amin, &cmax, &cmin);
    return amax > 0.0 && cmax > 0.0 ? std::min(amin / amax, cmin / cmax) : 1.0;
  };
  switch (xstat) {
    case XSTAT_INF:
    case XSTAT_UNB:
      if (glp->iusol == 0 && scale_ratio() > 1e-8) {
        if (prm.prepdual)
          set_statuses(model, 6, 6, 6);
        else
          set_statuses(model, 3, 3, 4);
        if (done) *done = 1;
        run.drop_glp();
        return 0;
      }
      break;
    case XSTAT_ITERLIM:
      if (model->sol) model->sol->model_status = 14;
      model->last_optim_error = 2016;
      if (done) *done = 1;
      run.drop_glp();
      return 2016;
    case XSTAT_TIMELIM:
      if (model->sol) model->sol->model_status = 14;
      model->last_optim_error = 2017;
      if (done) *done = 1;
      run.drop_glp();
      return 2017;
    case XSTAT_CUTOFF:
      if (model->sol) model->sol->model_status = 10;
      if (done) *done = 1;
      run.drop_glp();
      return 0;
    default:
      break;
  }

  // Map the reduced basis and values back to the full LP.
  int* st = nullptr;
  double* vals = nullptr;
  const alloc_count total = static_cast<alloc_count>(m) + n;
  if (IntMalloc(&st, total > 0 ? total : 1, PM_HERE) != 0 ||
      DoubleMalloc(&vals, total > 0 ? total : 1, PM_HERE) != 0) {
    pm_free(&st);
    pm_free(&vals);
    if (model->sol) model->sol->model_status = 12;
    if (done) *done = 0;
    run.drop_glp();
    return PMERR_OUT_OF_MEMORY;
  }
  postsol(glp, m, n, &run.info, st, vals);
  settle_superbasics(model, st, vals);
  run.drop_glp();
  if (status)
    *status = st;
  else
    pm_free(&st);
  if (values)
    *values = vals;
  else
    pm_free(&vals);
  if (done) *done = 0;
  return 0;
}

}  // namespace pm
