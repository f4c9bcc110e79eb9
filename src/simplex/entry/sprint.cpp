// SPRINT: solves an LP with many more columns than rows through a sequence
// of subproblems over all rows and a working set of columns. The optimal
// duals of each subproblem price all columns; the most attractive columns
// per nonzero form the next working set. At the end the basis is carried to
// the full LP, which the primal simplex reoptimizes.
//
// Every way out clears the SPRINT mark; an early end (failed subproblem,
// time limit, interruption) also removes the artificial columns, so that the
// model always comes back with its own columns.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/dual/dual_internal.h"
#include "simplex/diag/dump.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_alloc.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/diag/splex_log.h"
#include "simplex/record/splex_pam.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

namespace {

constexpr double kTiny = 2.220446049250313e-16;  // 2^-52
constexpr int kSprintMark = 0x200000;

int natural_status(double l, double u) {
  if (u - l <= kTiny) return -4;
  if (l > -1e30) return -1;
  if (u < 1e30) return -2;
  return -3;
}

int level_l1(ModelRecord* model) {
  return model->splex_pam && model->splex_pam->lp_printlevel > 1;
}
int level_l3(ModelRecord* model) {
  return model->splex_pam && model->splex_pam->lp_printlevel > 3;
}

// Duals of a solved sub-record from its final basis: B^T y = c_B.
void sub_duals(GLP* sub, std::vector<double>& y) {
  const int m = sub->m;
  y.assign(static_cast<size_t>(m), 0.0);
  if (m == 0) return;
  sparsv* cb = sub->btrin;
  sparsv* out = sub->btrout;
  for (int i = 0; i < m; ++i) cb->val[i] = sub->cost[sub->rbas[i]];
  cb->nnz = -1;
  out->nnz = 0;
  PMI_lu_btran(sub, cb, out);
  if (out->nnz < 0) {
    std::memcpy(y.data(), out->val, sizeof(double) * static_cast<size_t>(m));
  } else {
    for (int k = 0; k < out->nnz; ++k) y[static_cast<size_t>(out->ind[k])] += out->val[k];
  }
}

// An early end: the master record never holds a usable basis, so it goes;
// the artificial columns go too.
int early_end(ModelRecord* model, GLP* glp, int result) {
  glp->spxflags &= ~kSprintMark;
  if (model->glp == glp) {
    freeglp(glp);
    model->glp = nullptr;
  }
  if (model->artificial_columns > 0) PMdelArtColumns(model, 0);
  if (result != 0) {
    if (model->sol) model->sol->model_status = 14;
    model->last_optim_error = result;
  }
  return result;
}

}  // namespace

int pmi_spx_sprint(GLP* glp, ModelRecord* model) {
  if (!model || !glp) return PMERR_NULL_POINTER;
  int maxpass = 0, colfact = 0;
  int rc = PMgetModelIntParameter(model, PM_IPARAM_LP_SPRINT_MAXPASS, &maxpass);
  if (rc == 0) rc = PMgetModelIntParameter(model, PM_IPARAM_LP_SPRINT_COLFACT, &colfact);
  if (rc != 0) {
    glp->spxflags &= ~kSprintMark;
    return rc;
  }
  const int m = glp->m, n = glp->n, nt = n + m;
  const int cc = std::clamp(model->artificial_columns, 0, n);
  if (colfact == 0) {
    const int lo = std::max(1, std::min(m, n));
    colfact = std::max(3, static_cast<int>(std::floor(1.0 + 0.04 * std::max(m, n) / lo)));
  }
  const bool l1 = level_l1(model), l3 = level_l3(model);

  std::vector<int> cbas_, inset, sort, where;
  std::vector<double> dj, act, weight, y;
  try {
    cbas_.assign(static_cast<size_t>(nt), 0);
    inset.assign(static_cast<size_t>(nt), 0);
    sort.assign(static_cast<size_t>(nt), 0);
    where.assign(static_cast<size_t>(nt), 0);
    dj.assign(static_cast<size_t>(nt), 0.0);
    weight.assign(static_cast<size_t>(nt), 0.0);
    act.assign(static_cast<size_t>(m), 0.0);
  } catch (const std::bad_alloc&) {
    return PMERR_OUT_OF_MEMORY;
  }
  glp->spxflags |= kSprintMark;

  const long long want = std::min<long long>(nt, static_cast<long long>(colfact) * m);
  const int t = static_cast<int>(std::min<long long>(nt, std::max<long long>(3000, want)));
  int u = m + cc;
  for (int k = 0; k < u; ++k) sort[static_cast<size_t>(k)] = n - cc + k;
  for (int j = 0; j < nt; ++j) cbas_[static_cast<size_t>(j)] = natural_status(glp->lb[j], glp->ub[j]);

  double it = 0.0;
  if (maxpass >= 1) {
    double lastobj = 1e31, lastnpinf = 1e31;
    for (int pass = 0;; ++pass) {
      if (l1) {
        PMlogmod(model, 1, "\nSPRINT");
        PMlogmod(model, 1, "\nSPRINT:Start of pass %d", pass);
      }
      std::sort(sort.begin(), sort.begin() + u);
      if (l3) PMlogmod(model, 1, "\nSPRINT:Creating subproblem with ncons:%d, nvars:%d.. ", m, u);
      int err = 0;
      GLP* sub = pmi_spx_glpsub(glp, m, nullptr, u, sort.data(), pass, 0, &err);
      if (!sub) return early_end(model, glp, err ? err : PMERR_OUT_OF_MEMORY);
      if (glp->dumpglp) {
        PMlogmod(model, glp->prtfg, "\nSPRINT:Exporting subproblem at pass %d.. ", pass);
        fwrite_glp(sub, nullptr, pass, 0);
      }

      // Starting basis of the subproblem.
      if (pass == 0) {
        sub->dual = 1;
      } else {
        for (int j = 0; j < sub->n + sub->m; ++j) sub->cbas[j] = natural_status(sub->lb[j], sub->ub[j]);
        int nbas = 0;
        for (int k = 0; k < u; ++k) {
          const int c = sort[static_cast<size_t>(k)];
          const int s = cbas_[static_cast<size_t>(c)];
          if (s < 0) {
            sub->cbas[k] = s;
          } else if (c < n) {
            sub->cbas[k] = 1;
            ++nbas;
          } else {
            sub->cbas[u + c - n] = 1;
            ++nbas;
          }
        }
        // Basic statuses become positions 0..m-1 in index order.
        int pos = 0;
        for (int j = 0; j < sub->n + sub->m; ++j)
          if (sub->cbas[j] >= 0) {
            if (pos < m) {
              sub->rbas[pos] = j;
              sub->cbas[j] = pos++;
            } else {
              sub->cbas[j] = natural_status(sub->lb[j], sub->ub[j]);
            }
          }
        if (pos != m) {
          if (l1)
            PMlogmod(model, 1, "\nSPRINT:WARNING: invalid initial basis for glpsub;  nbas_s:%d ? m=%d . ",
                     nbas, m);
          // Complete the basis with the sub-record's own logicals.
          for (int i = 0; i < m && pos < m; ++i) {
            const int j = u + i;
            if (sub->cbas[j] < 0) {
              sub->rbas[pos] = j;
              sub->cbas[j] = pos++;
            }
          }
        }
        sub->slackbas = 0;
        sub->wfact = WFACT_INIT;
      }

      // Columns held out sit at their bounds: fold them into the rows.
      std::fill(inset.begin(), inset.end(), 0);
      for (int k = 0; k < u; ++k) {
        inset[static_cast<size_t>(sort[static_cast<size_t>(k)])] = 1;
        if (glp->x) glp->x[sort[static_cast<size_t>(k)]] = 0.0;
      }
      std::fill(act.begin(), act.end(), 0.0);
      double offset = 0.0;
      for (int j = 0; j < n; ++j) {
        if (inset[static_cast<size_t>(j)]) continue;
        const int s = cbas_[static_cast<size_t>(j)];
        double v;
        if (s == -2)
          v = glp->ub[j];
        else if (s == -1 || s == -4)
          v = glp->lb[j];
        else
          continue;
        if (glp->x) glp->x[j] = v;
        offset += glp->cost[j] * v;
        if (std::fabs(v) <= kTiny) continue;
        const spcol& c = glp->col[j];
        for (int k = 0; k < c.len; ++k) act[static_cast<size_t>(c.ind[k])] += v * c.val[k];
      }
      for (int i = 0; i < m; ++i)
        if (std::fabs(act[static_cast<size_t>(i)]) > kTiny) sub->rhs[i] -= act[static_cast<size_t>(i)];
      sub->objconst = glp->objconst - offset;
      if (l1) PMlogmod(model, 1, "\nSPRINT:Optimizing subproblem..");

      // Limits.
      sub->iter = it;
      if (glp->ilim > 0) sub->ilim = glp->ilim;
      if (glp->tlim > 0) {
        const int lapse = timelapsed(model, glp->start, 0, 0, glp->tlim);
        if (lapse != 0) {
          freeglp(sub);
          return early_end(model, glp, lapse > 0 ? 2017 : 2023);
        }
        if (model->sol) {
          const lt_time now = lt_get_cputime();
          const lt_time d = lt_diff_time(&now, &model->sol->start_time);
          sub->tlim = std::max(glp->tlim - lt_get_dsec(d), 1e-3);
        }
      }
      err = pmi_spx_solve(sub, nullptr, -1);
      if (err == 0 && sub->xstat == XSTAT_TIMELIM) err = 2017;
      if (err != 0) {
        freeglp(sub);
        return early_end(model, glp, err);
      }
      it = sub->iter;
      if (glp->dumpglp) fwrite_glprow(sub, "sprint", pass);

      // Copy back the subproblem's basis.
      int nbas = 0;
      for (int k = 0; k < u; ++k) {
        const int c = sort[static_cast<size_t>(k)];
        cbas_[static_cast<size_t>(c)] = sub->cbas[k];
        if (glp->x && sub->x) glp->x[c] = sub->x[k];
        if (sub->cbas[k] >= 0) ++nbas;
      }
      for (int p = 0; p < m; ++p) {
        const int s = sub->rbas[p];
        if (s >= u) {
          cbas_[static_cast<size_t>(n + s - u)] = 1;
          ++nbas;
        }
      }
      if (nbas != m && l1)
        PMlogmod(model, 1, "\nSPRINT:WARNING: invalid basis for glp;  nbas:%d ? m=%d . ", nbas, m);

      // Stopping rules.
      bool stop = false;
      if (pass > 50 && sub->objuser > lastobj - 1e-7) {
        if (l1) PMlogmod(model, 1, "\nSPRINT: No improvements in the objective function value (%g)", sub->objuser);
        stop = true;
      } else if (it == 0 && pass > 0) {
        if (l1) PMlogmod(model, 1, "\nSPRINT: Unexpected terminated at first iteration at pass %d", pass);
        stop = true;
      } else if (pass == maxpass - 1) {
        if (l1) PMlogmod(model, 1, "\nSPRINT: Maximum passes has been reached %d.", pass);
        stop = true;
      }
      if (stop) {
        freeglp(sub);
        break;
      }

      // Pricing of all master columns with the subproblem's duals.
      lastnpinf = sub->npinf;
      (void)lastnpinf;
      sub_duals(sub, y);
      double minN = 1e50;
      for (int j = 0; j < nt; ++j) {
        double d = glp->cost[j];
        const spcol& c = glp->col[j];
        for (int k = 0; k < c.len; ++k) d -= y[static_cast<size_t>(c.ind[k])] * c.val[k];
        dj[static_cast<size_t>(j)] = d;
        const int s = cbas_[static_cast<size_t>(j)];
        const double xj = s == -1 || s == -4 ? glp->lb[j] : (s == -2 ? glp->ub[j] : 0.0);
        double score;
        if (s < 0) {
          if (d < 0 && xj < glp->ub[j])
            score = d;
          else if (d > 0 && xj > glp->lb[j])
            score = -d;
          else if (glp->lb[j] < glp->ub[j])
            score = std::fabs(d);
          else
            score = 1e50;
          if (s != -4) minN = std::min(minN, score);
        } else {
          score = -1e50;
        }
        const double r = spx_draw_double(glp);
        const int len = std::max(1, c.len);
        weight[static_cast<size_t>(j)] =
            (score - r * glp->ceps / std::min(2.0 * (pass + 1), 10.0)) / len;
        sort[static_cast<size_t>(j)] = j;
      }
      if (minN > -glp->ceps) {
        if (l1) PMlogmod(model, 1, "\nSPRINT:Done pass #%d, min(dj[]|j in N):%g", pass, minN);
        freeglp(sub);
        break;
      }
      std::stable_sort(sort.begin(), sort.end(), [&](int a, int b) {
        return weight[static_cast<size_t>(a)] < weight[static_cast<size_t>(b)];
      });
      for (int k = 0; k < nt; ++k) where[static_cast<size_t>(sort[static_cast<size_t>(k)])] = k;
      if (l1) PMlogmod(model, 1, "\nSPRINT:Done pass #%d, min(dj[]|j in N):%g", pass, minN);
      u = t;
      lastobj = sub->objuser;
      freeglp(sub);
    }
  }

  // Final phase: artificial columns out of the basis, then the full LP.
  int nbasic = 0;
  for (int j = 0; j < nt; ++j) nbasic += cbas_[static_cast<size_t>(j)] >= 0;
  for (int k = n - cc; k < n; ++k) {
    if (cbas_[static_cast<size_t>(k)] < 0) continue;
    const spcol& c = glp->col[k];
    if (c.len != 1) continue;
    const int r = c.ind[0];
    cbas_[static_cast<size_t>(n + r)] = cbas_[static_cast<size_t>(k)];
    cbas_[static_cast<size_t>(k)] = -5;
  }
  if (nbasic != m && l3)
    PMlogmod(model, 1, "\nSPRINT:WARNING: final basis in not valid, %d ? %d", nbasic, m);

  GLP* rec = glp;
  if (cc > 0) {
    PMdelArtColumns(model, 0);
    glp = nullptr;  // released with the model's solver memory
    if (model->glp) {
      freeglp(model->glp);
      model->glp = nullptr;
    }
    if (model->sol) model->sol->sim_iter += it;
    int err = 0;
    rec = lpini(model, model->pars.objsense, model->n_cons, model->n_vars, model->objective,
                model->column_starts, model->column_lengths, model->row_indices,
                model->objective_constant, model->values, model->rhs, model->lower_bounds,
                model->upper_bounds, model->row_senses, &err);
    model->glp = rec;
    if (!rec) {
      if (model->sol) model->sol->model_status = 14;
      model->last_optim_error = PMERR_OUT_OF_MEMORY;
      return err ? err : PMERR_OUT_OF_MEMORY;
    }
  }
  if (model->sol) rec->start = model->sol->start_time;
  rec->presolved = 0;
  if (l1) PMlogmod(model, 1, "\nSPRINT:Loading final basis and re-optimizing full model\n");
  const int nn = rec->n, mm = rec->m;
  for (int j = 0; j < nn && j < n - cc; ++j) rec->cbas[j] = cbas_[static_cast<size_t>(j)];
  for (int i = 0; i < mm && i < m; ++i) rec->cbas[nn + i] = cbas_[static_cast<size_t>(n + i)];
  // Positions for the basic variables; an incomplete basis is completed
  // with logicals, a surplus made nonbasic.
  int pos = 0;
  for (int j = 0; j < nn + mm; ++j) {
    if (rec->cbas[j] == -5) rec->cbas[j] = natural_status(rec->lb[j], rec->ub[j]);
    if (rec->cbas[j] < 0) continue;
    if (pos < mm) {
      rec->rbas[pos] = j;
      rec->cbas[j] = pos++;
    } else {
      rec->cbas[j] = natural_status(rec->lb[j], rec->ub[j]);
    }
  }
  for (int i = 0; i < mm && pos < mm; ++i)
    if (rec->cbas[nn + i] < 0) {
      rec->rbas[pos] = nn + i;
      rec->cbas[nn + i] = pos++;
    }
  rec->slackbas = 0;
  rec->wfact = WFACT_INIT;
  rec->spxflags |= kSprintMark;
  const int result = PMsplexReoptimize(model, 1);
  if (model->sol) model->sol->method = 12;  // reported as method 11 (SPRINT)
  if (model->glp) model->glp->spxflags &= ~kSprintMark;
  if (glp && glp != model->glp) glp->spxflags &= ~kSprintMark;
  return result;
}

}  // namespace pm
