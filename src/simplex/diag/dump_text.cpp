// Text dumps of vectors, matrices and of the simplex state for inspection
// by eye. Files are opened through dump_fopen (no symbolic links followed).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "io/c_locale.h"
#include "lu/lu_dense_solve.h"
#include "simplex/diag/dump.h"
#include "simplex/diag/dump_file.h"

namespace pm {
namespace {

// Output of a dump: standard output for a NULL name.
struct DumpOut {
  std::FILE* f = nullptr;
  bool opened = false;
  DumpOut(const char* file_name, const char* mode) {
    if (file_name) {
      f = dump_fopen(file_name, mode);
      opened = f != nullptr;
    } else {
      f = stdout;
    }
  }
  // Flushes, closes a file that was opened: the result of that.
  int finish() {
    if (!f) return EOF;
    const int rc = opened ? std::fclose(f) : std::fflush(f);
    f = nullptr;
    return rc;
  }
  ~DumpOut() {
    if (f) finish();
  }
  DumpOut(const DumpOut&) = delete;
  DumpOut& operator=(const DumpOut&) = delete;
};

// A work vector as n dense doubles.
std::vector<double> expand(const sparsv* v, int n) {
  std::vector<double> d(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
  if (!v || n <= 0 || !v->val) return d;
  if (v->nnz < 0) {
    for (int i = 0; i < n; ++i) d[static_cast<std::size_t>(i)] = v->val[i];
  } else if (v->ind) {
    for (int t = 0; t < v->nnz; ++t)
      if (v->ind[t] >= 0 && v->ind[t] < n) d[static_cast<std::size_t>(v->ind[t])] = v->val[t];
  }
  return d;
}

// Dense solve with the record's factors: B x = r (or B' y = r), r by row
// (by position) of m entries, overwritten by the result.
void solve(GLP* g, std::vector<double>& r, bool transposed) {
  lu_solve_dense(g, r.data(), transposed, [&](const sparsv* out) { r = expand(out, g->m); });
}

// Phase of the run as the reports show it.
int run_phase(const GLP* g) {
  if (g->dual) return g->dphase == 1 || g->dphase == 3 ? g->dphase : 2;
  return g->npinf > 0 ? 1 : 2;
}

void add_column(const GLP* g, int j, double factor, std::vector<double>& r) {
  const spcol& c = g->col[j];
  for (int t = 0; t < c.len; ++t) r[static_cast<std::size_t>(c.ind[t])] += factor * c.val[t];
}

// The right-hand side whose solve gives the basic values (phase 1: the
// phase-1 right-hand side of the dual infeasibilities).
std::vector<double> build_rhs(const GLP* g, bool phase1) {
  const int m = g->m;
  const int N = g->n + m;
  const double td = g->ceps;
  std::vector<double> r(static_cast<std::size_t>(m), 0.0);
  if (phase1) {
    for (int j = 0; j < N; ++j) {
      const int s = g->cbas[j];
      const double d = g->rdc[j];
      if ((s == -1 || s == -3) && d < -td) add_column(g, j, 1.0, r);
      if (s == -3 && d > td) add_column(g, j, -1.0, r);
    }
    return r;
  }
  for (int i = 0; i < m; ++i) r[static_cast<std::size_t>(i)] = g->rhs[i];
  for (int j = 0; j < N; ++j) {
    const int s = g->cbas[j];
    double x = 0.0;
    if (s == -1 || s == -4) x = g->lb[j];
    if (s == -2) x = g->ub[j];
    if (x != 0.0) add_column(g, j, -x, r);
  }
  return r;
}

void rhs_report(GLP* g, std::FILE* out, bool phase1, bool rlist) {
  CLocaleScope c_locale;
  std::vector<double> x = build_rhs(g, phase1);
  solve(g, x, false);
  if (rlist) {
    std::fputs("\nfwrite_rlist:", out);
    std::fprintf(out, "\n\n%6s, %6s, %6s, %6s, %16s, %16s, %16s, %16s, %16s, %16s, 0\n", "ITER",
                 "ROW", "CBAS", "RHSF", "RNORM", "LOWER", "UPPER", "COMPUTED_RLIST",
                 "UPDATED_RLIST", "DIFFER");
  } else {
    std::fputs("\nfwrite_rhs:", out);
    std::fprintf(out, "\n%6s, %6s, %6s, %6s, %16s, %16s, %16s, %16s, %16s, %16s, 0\n", "ITER",
                 "ROW", "CBAS", "RHSF", "RNORM", "LOWER", "UPPER", "COMPUTED_RHS", "UPDATED_RHS",
                 "DIFFER");
  }
  const double tp = g->reps;
  double cumerr = 0.0;
  for (int i = 0; i < g->m; ++i) {
    const int v = g->rbas[i];
    const double xi = x[static_cast<std::size_t>(i)];
    const double u = phase1 ? (g->xb1 && g->xb1->val ? g->xb1->val[i] : 0.0) : glp_basic_value(g, i);
    const double lo = g->lb[v];
    const double up = g->ub[v];
    const bool inside = phase1 ? (xi >= -tp && xi <= tp) : (xi >= lo - tp && xi <= up + tp);
    const char rs = g->rstat ? g->rstat[i] : ' ';
    std::fprintf(out, "%6g, %6d, %6d, %6c, %16.8e, %16.8e, %16.8e, %16.8e, %16.8e, %16.8e, %d",
                 g->iter, i, v, rs, g->dnorm ? g->dnorm[i] : 0.0, lo, up, xi, u, xi - u,
                 inside ? 1 : 0);
    cumerr += (xi - u) * (xi - u);
    std::fprintf(out, " CUMERR=%16.8e\n", cumerr);
  }
}

// fwrite_rhs and fwrite_rlist open the file only for the modes "w" and "a".
const char* report_file(const char* file_name, const char* mode) {
  if (!mode || (std::strcmp(mode, "w") != 0 && std::strcmp(mode, "a") != 0)) return nullptr;
  return file_name;
}

}  // namespace

double glp_basic_value(const GLP* g, int i) {
  const int j = g->rbas[i];
  return g->xb[i] + ((g->xbshift && g->lb[j] > -g->inf) ? g->lb[j] : 0.0);
}

double glp_value_of(const GLP* g, int j) {
  const int s = g->cbas[j];
  if (s >= 0) return glp_basic_value(g, s);
  if (s == -1) return g->lb[j];
  if (s == -2 || s == -4) return g->ub[j];
  return 0.0;
}

int fwrite_svec(const sparsv* v, int n, const char* file_name, const char* mode) {
  DumpOut out(file_name, mode);
  if (!out.f) return EOF;
  CLocaleScope c_locale;
  const std::vector<double> d = expand(v, n);
  std::fputs("\n", out.f);
  for (int i = 0; i < n; ++i) std::fprintf(out.f, "%5d %20.11e\n", i, d[static_cast<std::size_t>(i)]);
  std::fputs("\n", out.f);
  return out.finish();
}

int fwrite_svec2(const sparsv* a, const sparsv* b, int n, const char* file_name, const char* mode) {
  DumpOut out(file_name, mode);
  if (!out.f) return EOF;
  CLocaleScope c_locale;
  const std::vector<double> da = expand(a, n);
  const std::vector<double> db = expand(b, n);
  std::fputs("\n", out.f);
  for (int i = 0; i < n; ++i)
    std::fprintf(out.f, "%5d %20.11e %20.11e\n", i, da[static_cast<std::size_t>(i)],
                 db[static_cast<std::size_t>(i)]);
  std::fputs("\n", out.f);
  return out.finish();
}

int fwrite_fvec(const void* array, int n, const char* file_name, const char* mode, char type) {
  if (!array) return 0;
  DumpOut out(file_name, mode);
  if (!out.f) return 0;
  CLocaleScope c_locale;
  std::fputs("\n", out.f);
  for (int i = 0; i < n; ++i) {
    switch (type) {
      case 'e': std::fprintf(out.f, "%5d, %20.11e\n", i, static_cast<const double*>(array)[i]); break;
      case 'd': std::fprintf(out.f, "%5d, %20d\n", i, static_cast<const int*>(array)[i]); break;
      case 'c': std::fprintf(out.f, "%5d, %8c\n", i, static_cast<const char*>(array)[i]); break;
      default: break;
    }
  }
  std::fputs("\n", out.f);
  return out.finish();
}

int fwrite_dvec(const double* array, int n, const char* file_name, const char* mode) {
  return fwrite_fvec(array, n, file_name, mode, 'e');
}
int fwrite_ivec(const int* array, int n, const char* file_name, const char* mode) {
  return fwrite_fvec(array, n, file_name, mode, 'd');
}
int fwrite_cvec(const char* array, int n, const char* file_name, const char* mode) {
  return fwrite_fvec(array, n, file_name, mode, 'c');
}

int fwrite_fmat(const void* array, int n, const char* file_name, const char* mode, char type,
                const char* format) {
  if (!array) return 0;
  DumpOut out(file_name, mode);
  if (!out.f) return 0;
  CLocaleScope c_locale;
  std::fputs("\n", out.f);
  if (type == 'e' || type == 'd' || type == 'c') {
    const char* fmt = format ? format : (type == 'e' ? "%9.2e " : type == 'd' ? "%9d " : "%9c ");
    for (int i = 0; i < n; ++i) {
      if (i % 10 == 0) std::fputs("\n", out.f);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
      if (type == 'e') std::fprintf(out.f, fmt, static_cast<const double*>(array)[i]);
      if (type == 'd') std::fprintf(out.f, fmt, static_cast<const int*>(array)[i]);
      if (type == 'c') std::fprintf(out.f, fmt, static_cast<const char*>(array)[i]);
#pragma GCC diagnostic pop
    }
  }
  std::fputs("\n", out.f);
  return out.finish();
}

int fwrite_dmat(const double* array, int n, const char* file_name, const char* mode,
                const char* format) {
  return fwrite_fmat(array, n, file_name, mode, 'e', format);
}
int fwrite_imat(const int* array, int n, const char* file_name, const char* mode,
                const char* format) {
  return fwrite_fmat(array, n, file_name, mode, 'd', format);
}
int fwrite_cmat(const char* array, int n, const char* file_name, const char* mode,
                const char* format) {
  return fwrite_fmat(array, n, file_name, mode, 'c', format);
}

int fwrite_string(const char* text, const char* file_name, const char* mode) {
  if (!file_name) return EOF;
  DumpOut out(file_name, mode);
  if (!out.f) return EOF;
  if (text) std::fputs(text, out.f);
  return out.finish();
}

int fwrite_tableau(GLP* glp, const char* file_name, const char* mode) {
  if (!glp || !file_name) return EOF;
  DumpOut dump(file_name, mode);
  std::FILE* out = dump.f;
  if (!out) return EOF;
  CLocaleScope c_locale;
  const int m = glp->m;
  const int N = glp->n + m;
  const int phase = run_phase(glp);
  std::fputs("\nfwrite_tableau:", out);
  std::fprintf(out, "\n %s after iter=%g, out=%d(%d), in=%d, mrat=%f, phase=%d, pivnorm=%g\n",
               glp->dual ? "dsim" : "psim", glp->iter, glp->vleave, glp->pivi, glp->pivj,
               glp->mrat, phase, glp->pivcn);
  auto head = [&](const char* label) { std::fprintf(out, "  , , ,      %13s", label); };
  head("  row_i:");
  for (int i = 0; i < m; ++i) std::fprintf(out, ",%13d", i);
  std::fputs("\n", out);
  head(" rbas_i:");
  for (int i = 0; i < m; ++i) std::fprintf(out, ",%13d", glp->rbas[i]);
  std::fputs("\n", out);
  head("   rhsf:");
  for (int i = 0; i < m; ++i) std::fprintf(out, ",%13c", glp->rstat ? glp->rstat[i] : ' ');
  std::fputs("\n", out);
  head(" lb_i:");
  for (int i = 0; i < m; ++i) std::fprintf(out, ",%13g", glp->lb[glp->rbas[i]]);
  std::fputs("\n", out);
  head(" xbar_i:");
  for (int i = 0; i < m; ++i) {
    const double v = phase == 1 && glp->xb1 && glp->xb1->val ? glp->xb1->val[i]
                                                              : glp_basic_value(glp, i);
    std::fprintf(out, ",%13g", v);
  }
  std::fputs("\n", out);
  head(" ub_i:");
  for (int i = 0; i < m; ++i) std::fprintf(out, ",%13g", glp->ub[glp->rbas[i]]);
  std::fputs("\n", out);
  if (glp->dnorm) {
    head("rnorm_i:");
    for (int i = 0; i < m; ++i) std::fprintf(out, ",%13g", glp->dnorm[i]);
    std::fputs("\n", out);
  }
  std::fprintf(out, "%3s, %13s, %3s, %c", "itr", "rdc", "bas", 'd');
  for (int i = 0; i < m; ++i) std::fprintf(out, ",%13s", "-------------");
  std::fputs("\n", out);

  const int saved_state = glp->xstat;
  glp->xstat = 2;
  const std::vector<double> pivrow = expand(glp->pivrow, N);
  const double td = glp->ceps;
  std::vector<double> column;
  for (int j = 0; j < N; ++j) {
    const int s = glp->cbas[j];
    const double d = glp->rdc[j];
    char mark = ' ';
    if (d > td && (s == -2 || s == -3)) mark = 'P';
    if (d < -td && (s == -1 || s == -3)) mark = 'M';
    std::fprintf(out, "%3d, %13g, %3d, %c", j, d, s, mark);
    column.assign(static_cast<std::size_t>(m), 0.0);
    add_column(glp, j, 1.0, column);
    solve(glp, column, false);
    for (int i = 0; i < m; ++i) std::fprintf(out, ",%13g", column[static_cast<std::size_t>(i)]);
    std::fprintf(out, ",%13g\n", pivrow[static_cast<std::size_t>(j)]);
  }
  glp->xstat = saved_state;
  return dump.finish();
}

int fwrite_rhs(GLP* glp, const char* file_name, const char* mode) {
  if (!glp) return 0;
  DumpOut out(report_file(file_name, mode), mode);
  if (!out.f) return 0;
  rhs_report(glp, out.f, run_phase(glp) == 1, false);
  out.finish();
  return 0;
}

void fwrite_rlist(GLP* glp, const char* file_name, const char* mode) {
  if (!glp) return;
  DumpOut out(report_file(file_name, mode), mode);
  if (!out.f) return;
  rhs_report(glp, out.f, true, true);
  out.finish();
}

int fwrite_rdc(GLP* glp, const char* file_name, const char* mode) {
  if (!glp) return 0;
  DumpOut dump(file_name, mode);
  std::FILE* out = dump.f;
  if (!out) return 0;
  CLocaleScope c_locale;
  const int N = glp->n + glp->m;
  const bool dual = glp->dual != 0;
  double t = glp->ceps;
  if (glp->oscalceps) t *= glp->oscal;
  if (glp->npinf) t *= glp->bigM;
  const double tp = glp->reps;
  const bool phase3 = dual && glp->dphase == 3;
  std::fputs("\nfwrite_rdc:", out);
  std::fprintf(out,
               "\n%6s, %6s, %6s, %16s, %16s, %16s, %6s, %16s, %16s, %16s, %16s, <ceps=%e>, "
               "CEPS=%e\n",
               "iter", "j", "i", "objv[j]", "shift[j]", "rdc[j]", "rhsf[i]", "clb[j]", "rhs1[i]",
               "cub[j]", "cycc[j]", glp->ceps, glp->ceps * glp->bigM);
  int numerr = 0, numpinf = 0, numdinf = 0;
  double sumdinf = 0.0, truobj = 0.0, curobj = 0.0, cyccnorm = 0.0;
  const double* lb0 = glp->lb + N;
  const double* ub0 = glp->ub + N;
  for (int j = 0; j < N; ++j) {
    const int s = glp->cbas[j];
    const double c = glp->cost[j];
    const double d = glp->rdc[j];
    const double* shifts = dual ? glp->cshift : glp->pshift;
    const double shift = shifts ? shifts[j] : 0.0;
    if (glp->pert && glp->cshift) cyccnorm += glp->cshift[j] * glp->cshift[j];
    char status[3] = {shift != 0.0 ? '%' : '+', '0', '\0'};
    const double x = s >= 0 ? glp_basic_value(glp, s) : 0.0;
    const char* ending;
    double cycc;
    if (s >= 0) {
      cycc = glp->cshift ? glp->cshift[j] : -9999.99;
      if (std::fabs(d) > t) {
        status[1] = glp->rstat ? glp->rstat[s] : ' ';
        ++numerr;
        ending = "ERROR";
      } else {
        status[1] = 'F';
        if (x - glp->ub[j] > tp) {
          status[1] = 'A';
        } else if (x - glp->lb[j] < -tp) {
          status[1] = 'B';
        }
        if (status[1] != 'F') ++numpinf;
        ending = "basic";
      }
    } else {
      cycc = glp->cshift ? glp->cshift[j] : -9999.9;
      if (s == -1 && d < -t) {
        status[1] = '1';
        sumdinf -= d;
      } else if (s == -2 && (phase3 ? d < -t : d > t)) {
        status[1] = '2';
        sumdinf += d;
      } else if (s == -3 && std::fabs(d) > t) {
        status[1] = '3';
        sumdinf += std::fabs(d);
      }
      if (status[1] != '0') ++numdinf;
      ending = "nonbasic";
    }
    std::fprintf(out,
                 "%6g, %6d, %6d, %16.8e, %16.8e, %16.8e, %6s, %16.8e, %16.8e, %16.8e, %16.8e, %s\n",
                 glp->iter, j, s, c, shift, d, status, glp->lb[j], x, glp->ub[j], cycc, ending);
    double tv = 0.0, cv = 0.0;
    bool counted = true;
    if (s >= 0) {
      tv = cv = x;
    } else if (s == -2) {
      tv = ub0[j];
      cv = glp->ub[j];
    } else if (s == -3) {
      counted = false;
    } else {
      tv = lb0[j];
      cv = glp->lb[j];
    }
    if (counted) {
      truobj += c * tv;
      curobj += (dual ? c + shift : c) * cv;
    }
  }
  std::fprintf(out, "phase=%d, numerr=%d, numpinf=%d, numdinf=%d\n", run_phase(glp), numerr,
               numpinf, numdinf);
  std::fprintf(out, "sumdinf=%16.8e\n", sumdinf);
  std::fprintf(out, "truobj=%16.8e\n", truobj);
  std::fprintf(out, "curobj=%16.8e\n", curobj);
  std::fprintf(out, "cyccnorm=%16.8e (perturb=%d)\n", cyccnorm, glp->pert);
  dump.finish();
  return 0;
}

}  // namespace pm
