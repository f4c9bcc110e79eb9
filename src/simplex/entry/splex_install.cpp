// Solution installation: exit state to model status and error code, values
// of all variables from the basis, the solution record in the user's terms
// (unscaled, flips undone, signs of the user's objective sense) with its
// violation measures, and the postsolve of a presolved LP.
#include "simplex/entry/splex_install.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "model/record/model.h"
#include "model/info/profiler.h"
#include "model/record/results.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr int kCutoffNumerr = 1;
constexpr int kUnknownStatus = 5;
constexpr int kCutoffStatus = 6;

// Widens a finite bound of magnitude above 1 by w times its magnitude.
double widened(double bound, double w, bool lower) {
  if (w <= 0.0 || std::fabs(bound) <= 1.0) return bound;
  return lower ? bound - w * std::fabs(bound) : bound + w * std::fabs(bound);
}

// Moves a dual violation towards 0 by w|ref| when |ref| > 1 (not past 0).
double reduced_violation(double v, double w, double ref) {
  if (w > 0.0 && std::fabs(ref) > 1.0) v = std::max(0.0, v - w * std::fabs(ref));
  return v;
}

}  // namespace

void compsol(GLP* glp, const double* xb, double* x) {
  if (!glp || !xb || !x) return;
  const double inf = glp->inf;
  for (int j = 0, N = glp->n + glp->m; j < N; ++j) {
    const int s = glp->cbas[j];
    if (s >= 0) {
      x[j] = xb[s] + ((glp->xbshift && glp->lb[j] > -inf) ? glp->lb[j] : 0.0);
    } else if (s == -1) {
      x[j] = glp->lb[j];
    } else if (s == -2 || s == -4) {
      x[j] = glp->ub[j];
    } else {
      x[j] = 0.0;
    }
  }
}

int putsolution(ModelRecord* model, SolutionRecord* sol, int state, const double* x,
                const double* rdc, int store) {
  if (!model || !sol || !model->glp || !x || !rdc) return PMERR_INTERNAL_ERROR;
  GLP* g = model->glp;
  const SplexPam* sp = model->splex_pam;
  const int objrow = g->objrow && !(g->spxflags & 0x20000) ? 1 : 0;
  const int n = std::min(g->n - objrow, model->n_vars);
  const int m = std::min(g->m - objrow, model->n_cons);
  const int N = g->n + g->m;
  const double w = sp ? sp->solver_pert_feastol : 0.0;
  const double reps = g->reps, ceps = g->ceps;
  const int sense = g->sense;
  const bool counters = sp && (sp->profiler_level & 0x800) && model->counter_table;

  // 1. Flags, basis status, quality measures.
  g->violflags[0] = g->violflags[1] = 0;
  sol->basis_status = 14;
  g->solquality[0] = g->acond0;
  g->solquality[1] = g->cond1est;
  g->solquality[2] = g->condest2;
  g->solquality[3] = g->cbnorm;
  g->solquality[4] = g->ynorm;
  g->solquality[5] = g->ceps;
  g->solquality[6] = g->reps;

  // 2. Statuses by exit state (the objective is measured on the point below).
  bool compute_dobj = false;
  int pstat = 12, dstat = 12;
  switch (state) {
    case XSTAT_OPT: sol->basis_status = 2; pstat = 2; dstat = 1; break;
    case XSTAT_INF: pstat = 3; dstat = 6; break;
    case XSTAT_INFORUNB: pstat = 6; dstat = 3; break;
    case XSTAT_UNB: pstat = 4; dstat = 3; break;
    case XSTAT_CUTOFF:
      pstat = 10; dstat = 10;
      if (counters) model->counter_table[kCutoffStatus].counter += 1;
      compute_dobj = true;
      break;
    case XSTAT_CONT:
      pstat = 5; dstat = 3;
      if (counters) model->counter_table[kCutoffStatus].counter += 1;
      break;
    default:
      if (counters) model->counter_table[kUnknownStatus].counter += 1;
      compute_dobj = true;
      break;
  }
  sol->primal_status = pstat;
  sol->dual_status = dstat;

  const double* ml = model->lower_bounds;
  const double* mu = model->upper_bounds;
  const double* mc = model->objective;
  const char* types = model->column_types;

  // 3. Primal values and column violations.
  double pmax = 0.0, prel = 0.0, objval = model->objective_constant;
  for (int j = 0; j < n; ++j) {
    double v = x[j];
    if (g->cscale) v *= g->cscale[j];
    if (g->flipped && g->flipped[j]) v = -v;
    sol->primal[j] = v;
    if (mc) objval += mc[j] * v;
    const double l = ml ? ml[j] : 0.0, u = mu ? mu[j] : 1e30;
    double viol = 0.0, ref = 0.0;
    if (l > -1e30) {
      const double lw = widened(l, w, true);
      if (v < lw) viol = lw - v, ref = lw;
    }
    if (u < 1e30) {
      const double uw = widened(u, w, false);
      if (v > uw) viol = v - uw, ref = uw;
    }
    if (viol > 0.0) {
      pmax = std::max(pmax, viol);
      prel = std::max(prel, viol / (std::fabs(ref) + 1.0));
      if (viol > reps && pstat == 2) {
        g->violflags[0] |= 2;
        if ((!types || types[j] == 'C') && viol > 10.0 * reps) g->violflags[1] |= 2;
      }
    }
  }

  // 4. Duals in the internal sign (y_int), then in the user's terms.
  // After a dual run the logicals' reduced costs hold the duals, with 'G'
  // rows reflected (their logical has coefficient -1). A primal run keeps
  // the simplex multipliers themselves (d = c - A'y), which are exact on
  // the final factors while its logicals' reduced costs may be priced only
  // in part.
  std::vector<double> y(static_cast<size_t>(g->m), 0.0);
  for (int i = 0; i < g->m; ++i) {
    const double r = rdc[g->n + i];
    const bool grow = g->rtype && g->rtype[i] == 'G';
    if (g->dual || g->oldbuild || !g->duals) {
      y[static_cast<size_t>(i)] = grow ? -r : r;
    } else {
      y[static_cast<size_t>(i)] = g->duals[i];
    }
  }
  const double oscal = g->oscal != 0.0 ? g->oscal : 1.0;
  for (int i = 0; i < m; ++i) {
    double d = y[static_cast<size_t>(i)];
    if (g->rscale) d *= g->rscale[i];
    d /= oscal;
    sol->dual[i] = sense < 0 ? -d : d;
  }

  // 5. Slacks and row violations.
  const double* mrhs = model->rhs;
  for (int i = 0; i < m; ++i) {
    double s = x[g->n + i];
    if (g->rscale) s /= g->rscale[i];
    const char t = g->rtype ? g->rtype[i] : 'L';
    const double unreduced = t == 'G' ? -s : s;
    sol->slacks[i] = unreduced;
    double viol = 0.0;
    if (t == 'G' && unreduced > 0.0) viol = unreduced;
    if (t == 'L' && unreduced < 0.0) viol = -unreduced;
    if (t == 'E') viol = std::fabs(unreduced);
    const double b = mrhs ? mrhs[i] : 0.0;
    if (w > 0.0 && std::fabs(b) > 1.0) viol -= w * std::fabs(b);
    if (viol > 0.0) {
      pmax = std::max(pmax, viol);
      prel = std::max(prel, viol);
      if ((t == 'L' || t == 'E') && viol > reps) g->violflags[0] |= 4;
      if (t == 'G' && std::fabs(unreduced) > reps) g->violflags[0] |= 4;
    }
  }
  // 6.
  if (store) {
    g->refinf = pmax;
    g->refinfrel = prel;
  }
  if (g->prtfg > 0)
    pmi_spx_log(g, g->prtfg, "\nputsolution: prim infeas: max: %.8e, relmax= %.8e", pmax, prel);

  // 7. Reduced costs and column statuses.
  double dmax = 0.0, drel = 0.0, dobj = model->objective_constant;
  int nbasic = 0, nfreebas = 0, nfixedbas = 0;
  g->ncutmoves = 0;
  for (int j = 0; j < n; ++j) {
    const spcol& c = g->col[j];
    double d = g->cost[j];
    for (int k = 0; k < c.len; ++k)
      if (c.ind[k] < g->m) d -= c.val[k] * y[static_cast<size_t>(c.ind[k])];
    d /= oscal;
    if (g->cscale) d /= g->cscale[j];
    int s = g->cbas[j];
    const bool flip = g->flipped && g->flipped[j];
    if (flip) d = -d;
    if (s >= 0) {
      nbasic += 1;
      if (g->lb[j] <= -g->inf && g->ub[j] >= g->inf) nfreebas += 1;
      if (g->ub[j] - g->lb[j] <= 2.220446049250313e-16) nfixedbas += 1;
    } else if (s == -4) {
      s = d >= 0.0 ? -1 : -2;
    } else if (flip && (s == -1 || s == -2)) {
      s = s == -1 ? -2 : -1;
    }
    const double l = ml ? ml[j] : 0.0, u = mu ? mu[j] : 1e30;
    const double cj = mc ? mc[j] : 0.0;
    // d is in minimization form here; the model's sign is applied below.
    if (state == XSTAT_CUTOFF && l > -1e30 && u < 1e30) {
      if (s == -1 && d < -ceps) {
        s = -2;
        objval += (u - l) * d * sense;
        g->ncutmoves += 1;
      } else if (s == -2 && d > ceps) {
        s = -1;
        objval += (l - u) * d * sense;
        g->ncutmoves += 1;
      }
    }
    double viol = 0.0, rel = 0.0;
    const bool has_l = l > -1e30, has_u = u < 1e30;
    if (!has_l && !has_u) {
      viol = reduced_violation(std::fabs(d), w, cj);
      rel = viol / (std::fabs(cj) + 1.0);
    } else if (has_l && !has_u) {
      if (d < 0.0) viol = reduced_violation(-d, w, cj);
      rel = viol / (viol + 1.0);
    } else if (!has_l && has_u) {
      if (d > 0.0) viol = reduced_violation(d, w, cj);
      rel = viol / (std::fabs(cj) + 1.0);
    } else {
      if (d < 0.0 && (s >= 0 || s == -1)) viol = reduced_violation(-d, w, cj);
      if (d > 0.0 && (s >= 0 || s == -2)) viol = reduced_violation(d, w, cj);
      rel = viol / (std::fabs(cj) + 1.0);
    }
    dmax = std::max(dmax, viol);
    drel = std::max(drel, rel);
    const double reported = sense < 0 ? -d : d;
    sol->reduced_costs[j] = reported;
    sol->col_basis_status[j] = s;
    if (s == -1 && has_l) dobj += l * reported;
    if (s == -2 && has_u) dobj += u * reported;
  }

  // 8. Row statuses.
  int rc = 0;
  for (int i = 0; i < m; ++i) {
    const int j = g->n + i;
    const int s = g->cbas[j];
    const char t = g->rtype ? g->rtype[i] : 'L';
    const double d = y[static_cast<size_t>(i)];
    double viol = 0.0;
    if (s >= 0) {
      nbasic += 1;
      sol->row_basis_status[i] = s;
      viol = std::fabs(d);
    } else if (s == -1) {
      sol->row_basis_status[i] = -1;
      // Row duals in the internal sign: an 'L' row's dual is <= 0 and a 'G'
      // row's >= 0 at an optimum of the minimization form.
      if (t == 'L' && d > 0.0) viol = d;
      if (t == 'G' && d < 0.0) viol = -d;
    } else if (s == -4) {
      sol->row_basis_status[i] = -1;
    } else if (s == -3) {
      sol->row_basis_status[i] = -1;
      if (state > XSTAT_UNB && t != 'N') rc = PMERR_INTERNAL_ERROR;
    } else if (s == -2) {
      sol->row_basis_status[i] = -1;
      if (t != 'E') {
        if (d < 0.0) viol = -d;
        if (state <= XSTAT_UNB) rc = PMERR_INTERNAL_ERROR;
      }
    } else {
      sol->row_basis_status[i] = -1;
      rc = PMERR_INTERNAL_ERROR;
    }
    const double b = mrhs ? mrhs[i] : 0.0;
    viol = reduced_violation(viol, w, b);
    dmax = std::max(dmax, viol);
    drel = std::max(drel, viol / (std::fabs(b) + 1.0));
    dobj += b * sol->dual[i];
  }
  // Basic rows of the objective row and any variable past the model's size.
  for (int j = n; j < g->n; ++j) nbasic += g->cbas[j] >= 0;
  for (int i = m; i < g->m; ++i) nbasic += g->cbas[g->n + i] >= 0;
  (void)N;

  // 10.
  if (store) {
    g->refdinf = dmax;
    g->refdinfrel = drel;
  }
  if (g->prtfg > 0) {
    pmi_spx_log(g, g->prtfg, "\nputsolution: dual infeas: max: %.8e, relmax= %.8e", dmax, drel);
    pmi_spx_log(g, g->prtfg, "\nputsolution: nfreebas: %d: nfixedbas:%d", nfreebas, nfixedbas);
    if (objrow)
      pmi_spx_log(g, g->prtfg, "\nputsolution: pi_m=%g, cbas[%d]=%d, rbas[%d]=%d",
                  rdc[g->n + g->m - 1], g->n - 1, g->cbas[g->n - 1], g->m - 1,
                  g->rbas[g->m - 1]);
    pmi_spx_log(g, g->prtfg, "\nputsolution: pivj_act_max: %d: pivi_act_max:%d", 0, 0);
    std::fflush(stdout);
  }

  // 2 (objective values), 11 and 12.
  switch (state) {
    case XSTAT_OPT:
      sol->pobj = objval;
      sol->dobj = objval;
      if (store) g->objuser = g->objval = g->pobjs = objval;
      break;
    case XSTAT_INF:
      sol->pobj = g->refinf;
      sol->dobj = g->pobjs;
      break;
    case XSTAT_INFORUNB:
      sol->pobj = g->refdinf;
      sol->dobj = g->pobjs;
      break;
    case XSTAT_UNB:
      // Unbounded in the direction of the objective: -inf for a
      // minimization, +inf for a maximization.
      sol->pobj = sense < 0 ? 1e30 : -1e30;
      break;
    case XSTAT_CONT:
      sol->pobj = 1e30;
      sol->dobj = 1e30;
      break;
    default:
      sol->pobj = objval;
      if (store) g->objuser = g->objval = objval;
      if (state != XSTAT_CUTOFF) sol->dobj = g->pobjs;
      break;
  }
  sol->pinfeas = prel;
  sol->dinfeas = dmax;
  if (compute_dobj) sol->dobj = dobj;
  if (state == XSTAT_CUTOFF && sense * dobj < sense * g->cutoff) {
    sol->primal_status = sol->dual_status = 12;
    model->last_optim_error = PMERR_NUMERIC_INSTABILITY;
    if (counters) model->counter_table[kCutoffNumerr].counter += 1;
  }
  if (state == XSTAT_OPT && pmax > 10.0 * reps && sp && sp->lp_prelevel == 0) {
    bool crossing = false;
    for (int j = 0; j < g->n && !crossing; ++j) crossing = g->lb[j] > g->ub[j] + 10.0 * reps;
    if (crossing) {
      sol->model_status = 3;
      sol->pobj = g->refinf;
      sol->primal_status = sol->dual_status = 3;
    }
  }
  if (g->ncutmoves > 0 && sense * sol->pobj < sense * g->cutoff) {
    sol->primal_status = sol->dual_status = 12;
    model->last_optim_error = PMERR_NUMERIC_INSTABILITY;
    if (counters) model->counter_table[kCutoffNumerr].counter += 1;
  }
  // 13.
  if (rc) return rc;
  return nbasic == g->m ? 0 : PMERR_INTERNAL_ERROR;
}

int pmi_spx_install_sol(GLP* glp, ModelRecord* model) {
  if (!glp) return PMERR_NULL_POINTER;
  const int state = glp->xstat;
  const bool known = (state >= XSTAT_CONT && state <= XSTAT_CUTOFF && state != XSTAT_SWITCH) ||
                     state == 9;
  if (!model) {
    if (!known) return PMERR_INTERNAL_ERROR;
    compsol(glp, glp->xb, glp->x);
    if (state == XSTAT_ITERLIM) return PMERR_ITERATION_LIMIT;
    if (state == XSTAT_TIMELIM) return PMERR_TIME_LIMIT;
    if (state == 9) return PMERR_USER_INTERRUPT;
    return 0;
  }
  if (!known) {
    if (glp->prtfg)
      pmi_spx_log(glp, glp->prtfg, "\nWarning: Unexpected LP status %d in %s", state,
                  "pmi_spx_install_sol");
    model->last_optim_error = PMERR_INTERNAL_ERROR;
    return PMERR_INTERNAL_ERROR;
  }
  int mstat = 14, err = 0;
  bool write = true;
  switch (state) {
    case XSTAT_CONT: write = false; break;
    case XSTAT_OPT: mstat = 2; break;
    case XSTAT_INF: mstat = 3; break;
    case XSTAT_INFORUNB: mstat = 6; break;
    case XSTAT_UNB: mstat = 4; break;
    case XSTAT_ITERLIM: err = PMERR_ITERATION_LIMIT; break;
    case XSTAT_TIMELIM: err = PMERR_TIME_LIMIT; break;
    case 9: err = PMERR_USER_INTERRUPT; write = false; break;
    case XSTAT_CUTOFF: mstat = 10; break;
    default: break;
  }
  compsol(glp, glp->xb, glp->x);
  SolutionRecord* sol = model->sol;
  if (sol) {
    sol->model_status = mstat;
    sol->sim_iter = glp->iter + glp->iterbase;
  }
  model->last_optim_error = err;
  if (!write) {
    if (sol) sol->primal_status = 14;
    if (model->splex_pam) model->splex_pam->solmark = 1;
    return err;
  }
  if (!sol) return err;
  const int prc = putsolution(model, sol, state, glp->x, glp->rdc, 1);
  if (prc) {
    if (!model->last_optim_error) model->last_optim_error = prc;
    return prc;
  }
  if (model->last_optim_error == PMERR_NUMERIC_INSTABILITY) return PMERR_NUMERIC_INSTABILITY;
  return err;
}

int postsol(GLP* glp, int mfull, int nfull, rinfo* info, int* status, double* values) {
  if (!glp || !info || !status || !values) return PMERR_NULL_POINTER;
  compsol(glp, glp->xb, glp->x);
  const int rm = glp->m, rn = glp->n;
  std::vector<int> inverse(static_cast<size_t>(rm > 0 ? rm : 1), -1);
  for (int i = 0; i < mfull; ++i) {
    const int r = info->rowmap ? info->rowmap[i] : -1;
    if (r >= 0 && r < rm) inverse[static_cast<size_t>(r)] = i;
  }
  auto map_status = [&](int s) {
    return s >= 0 && s < rm ? inverse[static_cast<size_t>(s)] : s;
  };
  // The reduced record holds scaled values, with columns that have only an
  // upper bound flipped; the full LP's start takes model units (the basis
  // load scales and flips them for its own record).
  auto column_value = [&](int c) {
    double v = glp->x[c];
    if (glp->cscale) v *= glp->cscale[c];
    return glp->flipped && glp->flipped[c] ? -v : v;
  };
  auto column_status = [&](int c) {
    int s = glp->cbas[c];
    if (glp->flipped && glp->flipped[c] && (s == -1 || s == -2)) s = s == -1 ? -2 : -1;
    return s == -4 ? -1 : map_status(s);
  };
  for (int j = 0; j < nfull; ++j) {
    const int c = info->colmap ? info->colmap[j] : -1;
    if (c >= 0 && c < rn) {
      values[j] = column_value(c);
      status[j] = column_status(c);
    } else if (c <= -3) {
      status[j] = -3 - c;
      values[j] = 0.0;
    } else {
      status[j] = -1;
      values[j] = 0.0;
    }
  }
  for (int i = 0; i < mfull; ++i) {
    const int r = info->rowmap ? info->rowmap[i] : -1;
    const int j = nfull + i;
    if (r >= 0 && r < rm) {
      values[j] = glp->rscale ? glp->x[rn + r] / glp->rscale[r] : glp->x[rn + r];
      const int s = glp->cbas[rn + r];
      status[j] = s == -4 ? -1 : map_status(s);
    } else {
      status[j] = r <= -3 ? -1 : i;
      values[j] = 0.0;
    }
  }
  for (int k = info->nrec - 1; k >= 0; --k) {
    const int b = info->recbeg[k], e = info->recbeg[k + 1];
    if (e <= b) continue;
    const int col = info->recidx[b];
    double v = info->recval[b];
    for (int t = b + 1; t < e; ++t) v += info->recval[t] * values[info->recidx[t]];
    if (col >= 0 && col < nfull) values[col] = v;
  }
  return 0;
}

}  // namespace pm
