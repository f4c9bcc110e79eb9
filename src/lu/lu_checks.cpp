#include "lu/lu_checks.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/containers/hash.h"
#include "lu/lu_dense_solve.h"
#include "model/record/model.h"
#include "model/info/profiler_entry.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/diag/dump.h"
#include "simplex/diag/dump_file.h"
#include "simplex/record/pivot_history.h"
#include "simplex/record/splex_pam.h"
#include "simplex/record/vecnorms.h"

namespace pm {
namespace {

bool solved_state(const GLP* g) { return g->xstat == 2 || g->xstat == 3 || g->xstat == 5; }

// Runs one dense solve of `rhs` and logs the squared norm of the result.
void solve_and_log(GLP* g, const std::vector<double>& rhs, bool transposed) {
  PMlogmod(g->model, g->prtfg, "\ndbg: stat=%-4d", g->xstat);
  lu_solve_dense(g, rhs.data(), transposed, [&](const sparsv* out) {
    PMlogmod(g->model, g->prtfg, "||xB|| = %20e", dbg_svec_norm(out, g->m, nullptr, nullptr));
  });
}

void log_hist_entry(GLP* g, const SimHist* h, int place) {
  const SimHistEntry& e = h->entries[place];
  PMlogmod(g->model, g->prtfg,
           "\nHIST[%03d]: it=%6g, deg=%6g, fiter:%3d, per:%d, pivi=%6d, pivj=%6d, vleave=%6d, "
           "pivcoe=%+e, pivrdc=%+e, pivbas=%6d, mrat=%+e, nrat=%3d, npinf=%6d, ndinf=%6d, "
           "pobj=%e, dobj=%e, sumpinf=%e, sumdinf=%e, maxpinf=%e, maxdinf=%e, bhash:%llx",
           place, e.it, e.deg, e.fiter, e.per, e.pivi, e.pivj, e.vleave, e.pivcoe, e.pivrdc,
           e.pivbas, e.mrat, e.nrat, e.npinf, e.ndinf, e.pobj, e.dobj, e.sumpinf, e.sumdinf,
           e.maxpinf, e.maxdinf, 0ULL);
}

template <typename T>
std::uint64_t hash_of(const T* data, long long count) {
  if (!data || count <= 0) return pmi_hash64(nullptr, 0);
  return pmi_hash64(data, sizeof(T) * static_cast<std::size_t>(count));
}

std::uint64_t glp_hash(const GLP* g) {
  const int m = g->m;
  const int n = g->n;
  const int N = n + m;
  std::vector<std::uint64_t> parts;
  parts.push_back(hash_of(g->cost, N));
  parts.push_back(hash_of(g->rhs, m));
  if (g->rscale) parts.push_back(hash_of(g->rscale, m));
  if (g->cscale) parts.push_back(hash_of(g->cscale, n));
  parts.push_back(hash_of(g->lb + N, N));
  parts.push_back(hash_of(g->ub + N, N));
  std::uint32_t primary = 1031;
  std::uint32_t secondary = 19;
  std::uint64_t columns = 0;
  for (int j = 0; j < n; ++j) {
    const spcol& c = g->col[j];
    if (c.len <= 0) continue;
    columns = pmi_hash64_u(c.val, sizeof(double) * static_cast<std::size_t>(c.len), &primary,
                           &secondary);
    columns = pmi_hash64_u(c.ind, sizeof(int) * static_cast<std::size_t>(c.len), &primary,
                           &secondary);
  }
  parts.push_back(columns);
  return hash_of(parts.data(), static_cast<long long>(parts.size()));
}

std::uint64_t model_hash(ModelRecord* model) {
  const int m = model->n_cons;
  const int n = model->n_vars;
  const bool show = model->splex_pam && model->splex_pam->lp_printlevel > 15;
  const long long nnz = model->column_starts && n >= 0 ? model->column_starts[n] : 0;
  std::vector<std::uint64_t> parts;
  auto add = [&](std::uint64_t h, const char* format) {
    parts.push_back(h);
    if (show) PMlogmod(model, 1, format, static_cast<unsigned long long>(h));
  };
  add(hash_of(model->objective, n), "\nc : %llx,");
  add(hash_of(model->rhs, m), "b : %llx,");
  add(hash_of(model->lower_bounds, n), "l : %llx,");
  add(hash_of(model->upper_bounds, n), "u : %llx,");
  if (model->ranges) add(hash_of(model->ranges, m), "r: %llx,");
  add(hash_of(model->values, nnz), "\nA : %llx,");
  add(hash_of(model->column_starts, static_cast<long long>(n) + 1), "kA: %llx,");
  add(hash_of(model->row_indices, nnz), "iA: %llx,");
  add(hash_of(model->row_senses, m), "e : %llx,");
  add(hash_of(&model->objective_constant, 1), "O : %llx,");
  return hash_of(parts.data(), static_cast<long long>(parts.size()));
}

ProfilerEntry* profiler_entry(GLP* g, int k) {
  if (k < 0) return nullptr;
  ProfilerEntry* table = g->prof ? g->prof : (g->model ? g->model->profiler_table : nullptr);
  return table ? &table[k] : nullptr;
}

}  // namespace

int dbg_ftran(GLP* glp) {
  if (!glp || !solved_state(glp)) return 1;
  const int n = glp->n;
  const int m = glp->m;
  std::vector<double> r(glp->rhs, glp->rhs + m);
  for (int j = 0; j < n + m; ++j) {
    const int s = glp->cbas[j];
    double x;
    if (s == -1 || s == -4) {
      x = glp->lb[j];
    } else if (s == -2) {
      x = glp->ub[j];
    } else {
      continue;
    }
    if (x == 0.0) continue;
    const spcol& c = glp->col[j];
    for (int t = 0; t < c.len; ++t) r[static_cast<std::size_t>(c.ind[t])] -= x * c.val[t];
  }
  solve_and_log(glp, r, false);
  return 0;
}

int dbg_btran(GLP* glp) {
  if (!glp || !solved_state(glp)) return 1;
  std::vector<double> r(static_cast<std::size_t>(glp->m));
  for (int i = 0; i < glp->m; ++i) r[static_cast<std::size_t>(i)] = glp->cost[glp->rbas[i]];
  solve_and_log(glp, r, true);
  return 0;
}

void dbg_disp_shifts(GLP* glp) {
  if (!glp || !glp->model || !glp->pshift || !glp->pshiftflag) return;
  ModelRecord* model = glp->model;
  const int N = glp->n + glp->m;
  int lines = 0;
  for (int j = 0; j < N; ++j) {
    const double s = glp->pshift[j];
    const int k = glp->pshiftflag[j];
    const double l = glp->lb[j], u = glp->ub[j];
    const double l0 = glp->lb[N + j], u0 = glp->ub[N + j];
    double d1 = 0.0, d2 = 0.0;
    if (k == -1 || k == -2) {
      if (s == 0.0) PMlogmod(model, 1, "\nWARNING: j%d, shiftmask:%d, shift:%g", j, k, 0.0);
      d1 = k == -1 ? l - s - l0 : l - l0;
      d2 = k == -1 ? u - u0 : u - u0 + s;
    } else {
      if (s != 0.0) PMlogmod(model, 1, "\nWARNING: j%d, shiftmask:%d, shift:%g", j, k, s);
      if (l != l0)
        PMlogmod(model, 1, "\nWARNING: j%d, shiftmask:%d, shift:%g, clb0=%g, clb=%g", j, k, s, l0,
                 l);
      if (u != u0)
        PMlogmod(model, 1, "\nWARNING: j%d, shiftmask:%d, shift:%g, clb0=%g, clb=%g", j, k, s, u0,
                 u);
    }
    if (k != 0) {
      PMlogmod(model, glp->prtfg,
               "\nSHIFT:%3d, j:%05d: bj:%6d, xj:%14e, rdc:%14e, shift: %14g, shiftmask: %6d, "
               "d1=%14g, d2=%14g",
               lines++, j, glp->cbas[j], glp_value_of(glp, j), glp->rdc ? glp->rdc[j] : 0.0, s, k,
               d1, d2);
    }
  }
}

void dbg_check_rhsf(GLP* glp) {
  if (!glp || !glp->model || !glp->rstat) return;
  const double inf = glp->inf;
  for (int i = 0; i < glp->m; ++i) {
    if (glp->rstat[i] != 'F') continue;
    const int j = glp->rbas[i];
    if (glp->lb[j] > -inf || glp->ub[j] < inf)
      PMlogmod(glp->model, glp->prtfg,
               "\n%c%6d %8.0f :_DEBUG: **ERROR** x[%d] has finite bounds clb:%g, cub:%g but "
               "rhsf[%d]=%c",
               static_cast<char>(glp->mchar), glp->nfact, glp->iter, j, glp->lb[j], glp->ub[j], i,
               glp->rstat[i]);
  }
}

void dbg_disp_simhist(GLP* glp, SimHist* hist, double threshold) {
  if (!glp || !glp->model || !hist) return;
  PMlogmod(glp->model, glp->prtfg, "\nPIVOT HISTORY (top:%d)", hist->top);
  if (glp->prtfg <= 0 || hist->top < 0 || !hist->entries) return;
  const int top = hist->top < hist->capacity ? hist->top : hist->capacity - 1;
  auto show = [&](int place) {
    if (threshold <= 0.0 || hist->entries[place].it >= threshold) log_hist_entry(glp, hist, place);
  };
  if (glp->iter > top)
    for (int p = top + 1; p < hist->capacity; ++p) show(p);
  for (int p = 0; p <= top; ++p) show(p);
}

void dbg_disp_simhistrec(GLP* glp, SimHist* hist, int place) {
  if (!glp || !glp->model || !hist || !hist->entries) return;
  if (glp->prtfg <= 0 || hist->top < 0 || place < 0 || place >= hist->capacity) return;
  log_hist_entry(glp, hist, place);
}

std::uint64_t simhist_hash(GLP* glp, const int* status) {
  if (!glp) return 0;
  const int* s = status ? status : glp->cbas;
  const int n = glp->n;
  std::vector<int> codes(static_cast<std::size_t>(n > 0 ? n : 0), 0);
  int k = 0;
  for (int j = 0, N = n + glp->m; j < N && k < n; ++j)
    if (s[j] < 0) codes[static_cast<std::size_t>(k++)] = s[j];
  return hash_of(codes.data(), n);
}

std::uint64_t pmi_lpdata_hash(void* record, int mode) {
  if (!record) return 0;
  if (mode == 1) return model_hash(static_cast<ModelRecord*>(record));
  return glp_hash(static_cast<const GLP*>(record));
}

void dbg_three_array(GLP* glp, const int* rows, const int* starts, const double* values,
                     int ncols) {
  if (!glp || !glp->model || !rows || !starts || !values) return;
  ModelRecord* model = glp->model;
  PMlogmod(model, 1, "\n<ka,ia,a> structure\n");
  for (int i = 0; i < ncols; ++i) {
    PMlogmod(model, 1, "\na[:,%d], len:%d", i, starts[i + 1] - starts[i]);
    for (int p = starts[i]; p < starts[i + 1]; ++p)
      PMlogmod(model, 1, "\nAc[%d][%d] = %g", rows[p], i, values[p]);
    PMlogmod(model, 1, "\n");
  }
}

void dbg_rowcolmat(GLP* glp) {
  if (!glp || !glp->model) return;
  ModelRecord* model = glp->model;
  if (glp->rowmat) {
    PMlogmod(model, 1, "\nRow structure\n");
    for (int i = 0; i < glp->m; ++i) {
      const spcol& r = glp->rowmat[i];
      PMlogmod(model, 1, "\na[%d,:], len:%d", i, r.len);
      for (int t = 0; t < r.len; ++t)
        PMlogmod(model, 1, "\nAr[%d][%d] = %g (tpos:%d)", i, r.ind[t], r.val[t],
                 r.xref ? r.xref[t] : -99);
      PMlogmod(model, 1, "\n");
    }
  }
  PMlogmod(model, 1, "\nCol structure\n");
  for (int j = 0; j < glp->n; ++j) {
    const spcol& c = glp->col[j];
    PMlogmod(model, 1, "\na[:,%d], len:%d", j, c.len);
    for (int t = 0; t < c.len; ++t)
      PMlogmod(model, 1, "\nAc[%d][%d] = %g (tpos:%d)", c.ind[t], j, c.val[t],
               c.xref ? c.xref[t] : -99);
    PMlogmod(model, 1, "\n");
  }
  if (glp->colbeg && glp->n > 0)
    dbg_three_array(glp, glp->col[0].ind, glp->colbeg, glp->col[0].val, glp->n);
}

int pmi_dbg_three_array(const int* rows, const int* starts, const double* values, int count) {
  if (!rows || !starts || !values) return 0;
  std::printf("\n<ka,ia,a> structure\n");
  for (int i = 0; i < count; ++i) {
    std::printf("\na[:,%d], len:%d", i, starts[i + 1] - starts[i]);
    for (int p = starts[i]; p < starts[i + 1]; ++p)
      std::printf("\nAc[%d][%d] = %g", rows[p], i, values[p]);
    std::printf("\n");
  }
  return 0;
}

int pmi_dbg_three_array2(const int* rows, const int* starts, const double* values, int count) {
  if (!rows || !starts || !values) return 0;
  std::printf("\n<ka,ia,a> structure\n");
  for (int i = 0; i < count; ++i) {
    std::printf("\nrow/col:%d\n", i);
    std::printf("%3s:", "k");
    for (int p = starts[i]; p < starts[i + 1]; ++p) std::printf("%8g", static_cast<double>(p - starts[i]));
    std::printf("\n%3s:", "ia");
    for (int p = starts[i]; p < starts[i + 1]; ++p) std::printf("%8g", static_cast<double>(rows[p]));
    std::printf("\n%3s:", "a");
    for (int p = starts[i]; p < starts[i + 1]; ++p) std::printf("%8g", values[p]);
    std::printf("\n");
  }
  return 0;
}

void dbg_set_as_cputime(GLP* glp, int k) {
  if (!glp || !glp->model || !glp->model->sol) return;
  const ProfilerEntry* e = profiler_entry(glp, k);
  if (!e) return;
  const double t = e->seconds;
  const double whole = std::floor(t);
  lt_time& elapsed = glp->model->sol->elapsed_time;
  elapsed.sec = static_cast<std::int32_t>(whole);
  elapsed.ms = static_cast<std::int32_t>(std::trunc(1000.0 * t) - 1000.0 * whole);
}

void dbg_log_func_cpu(GLP* glp, int k) {
  if (!glp) return;
  const ProfilerEntry* e = profiler_entry(glp, k);
  if (!e) return;
  std::FILE* f = dump_fopen("profile_func.log", "a");
  if (!f) return;
  const ModelRecord* named = glp->model;
  if (named && named->owner_model) named = named->owner_model;
  const char* title = named && named->model_file_name[0] ? named->model_file_name : "NO_TITLE";
  const double t = e->seconds;
  std::fprintf(f, "%12s, %9d, %9d, %12d, %12g, %22s, %12.5f, %12.5f\n", title, glp->m, glp->n,
               glp->nfact, glp->iter, e->name, t, t / glp->nfact);
  std::fclose(f);
}

}  // namespace pm
