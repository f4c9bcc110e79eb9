// The simplex iteration log: start and exit messages, headers and lines.
#include "simplex/diag/splex_log.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lu/lu_interface.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/record/exit_states.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_pam.h"

namespace pm {

namespace {

constexpr int kFixedElementTrace = 65536;
constexpr int kDumpAtExit = 524288;
constexpr double kShiftFloor = 2.220446049250313e-16;  // 2^-52

// Numbers the work-record dumps written at exit (process-wide).
std::atomic<int> g_exit_dump_counter{0};

enum class Format { kNone, kStandard, kFixed, kBit1, kBit2or4, kBit8, kBit16, kBit32, kBit64, kBit128 };

Format choose_format(int flags) {
  if (flags & kFixedElementTrace) return Format::kFixed;
  if (flags == 0) return Format::kStandard;
  if (flags & 1) return Format::kBit1;
  if (flags & 6) return Format::kBit2or4;
  if (flags & 8) return Format::kBit8;
  if (flags & 16) return Format::kBit16;
  if (flags & 32) return Format::kBit32;
  if (flags & 64) return Format::kBit64;
  if (flags & 128) return Format::kBit128;
  return Format::kNone;
}

// Level of the standard log: 1 above LP print level 1, else 0 (silent).
int standard_level(const GLP* glp) {
  const ModelRecord* model = glp->model;
  if (!model || !model->host_log_function || !model->splex_pam) return 0;
  return model->splex_pam->lp_printlevel > 1 ? 1 : 0;
}

// Seconds of wall-clock time since the solve began.
double elapsed_seconds(const GLP* glp) {
  lt_time start = glp->start;
  if (glp->model && glp->model->sol) start = glp->model->sol->start_time;
  lt_time now = lt_get_cputime();
  return lt_get_dsec(lt_diff_time(&now, &start));
}

int lu_count(GLP* glp, int key) {
  int value = 0;
  if (PMI_lu_get_iinfo(glp, key, &value) != 0) value = 0;
  return value;
}

// The figures a line shows, gathered once per line (see splex_log.h).
struct Figures {
  double running, true_objective, composite, perturbed, objective;
  double pinf_sum, pinf_max, dinf_sum, dinf_max, pinf_measure;
  int gdinf, swaps, swing, integer_violations, degit_or_intvio;
  double time;
};

Figures gather(GLP* glp) {
  Figures f{};
  const bool dual = glp->mchar == 'D';
  f.running = glp->pobj;
  f.true_objective = glp->objuser;
  f.composite = dual ? glp->pobj : glp->pobjs;
  f.perturbed = glp->pobjp;
  // `objval` is in minimization form; the log shows the model's sense.
  f.objective = glp->sense * glp->objval;
  f.pinf_sum = glp->sumpinf;
  f.pinf_max = glp->maxpinf;
  f.dinf_sum = glp->sumdinf;
  f.dinf_max = glp->maxdinf;
  f.pinf_measure = dual ? glp->sumpinf : glp->suminf;
  f.gdinf = glp->ndinfu;
  f.swaps = glp->nflips;
  f.swing = 0;
  f.integer_violations = glp->fraclist ? glp->fraclist->nnz : 0;
  f.degit_or_intvio = (glp->mipmode && glp->nint > 0) ? f.integer_violations : glp->ndegen;
  f.time = elapsed_seconds(glp);
  return f;
}

bool integer_mode(const GLP* glp) { return glp->mipmode && glp->nint > 0; }

double objective_row_value(const GLP* glp) {
  if (!glp->objrow || glp->n < 1 || !glp->cbas || !glp->xb) return 0.0;
  const int z = glp->n - 1;
  const int p = glp->cbas[z];
  if (p >= 0 && p < glp->m) return glp->xb[p];
  return glp->x ? glp->x[z] : 0.0;
}

// Shift size and basic/nonbasic counts of the bit-128 formats.
void shift_columns(const GLP* glp, bool dual, double* size, int* basic, int* nonbasic) {
  *size = 0.0;
  *basic = 0;
  *nonbasic = 0;
  const int total = glp->n + glp->m;
  if (dual) {
    if (!glp->cshift) return;
    for (int j = 0; j < total; ++j) {
      const double s = std::fabs(glp->cshift[j]);
      if (!(s > kShiftFloor)) continue;
      if (s > *size) *size = s;
      if (glp->cbas && glp->cbas[j] >= 0) ++*basic; else ++*nonbasic;
    }
    return;
  }
  for (int j = 0; j < total; ++j) {
    if (glp->pshift) *size = std::fmax(*size, std::fabs(glp->pshift[j]));
    if (!glp->pshiftflag || glp->pshiftflag[j] == 0) continue;
    if (glp->cbas && glp->cbas[j] >= 0) ++*basic; else ++*nonbasic;
  }
}

void log_text(GLP* glp, int level, const char* text) {
  if (level != 0 && glp->model) PMlogmod(glp->model, level, "%s", text);
}

// ---- headers ----

void standard_header(GLP* glp, const char* objective_title) {
  const int level = standard_level(glp);
  if (level == 0) return;
  PMlogmod(glp->model, level, "\n%12s %6s %18s %17s %17s %7s %12s %4s", "Iter", "Deg(%)",
           objective_title, "Prim inf", "Dual inf", "Ninf", "Time", "   ");
}

void trace_header(GLP* glp, Format format, bool dual) {
  ModelRecord* model = glp->model;
  const int level = glp->prtfg;
  if (!model) return;
  switch (format) {
    case Format::kBit1:
      if (dual)
        PMlogmod(model, level, "\n %6s %8s %8s %6s %6s %18s %14s %14s %6s %4s %16s", "#Fct",
                 "#Iter", "Swaps", "#Pinf", "#Dinf", "TRUE-OBJ", "||Ax-b||", "||yA-c||", "pcolal",
                 "Per", "BHash");
      else
        PMlogmod(model, level, "\n %6s %8s %8s %6s %18s %14s %14s %16s", "#Fct", "#Iter", "#Pinf",
                 "#Dinf", "TRUE-OBJ", "||Ax-b||", "||yA-c||", "BHash");
      break;
    case Format::kBit2or4:
      PMlogmod(model, level,
               "\n %6s %8s %8s %6s %6s %6s %6s %18s %18s %14s %14s [%3s,%3s,%3s] %8s %3s", "#Fct",
               "#Iter", integer_mode(glp) ? "#IntVio" : "#Degit", "#Tries",
               dual ? "#Gdinf" : "#Shft", "#Pinf", "#Dinf", "PERT-OBJ", "TRUE-OBJ",
               dual ? "||Ax-b|||" : "||Ax-b||", "||yA-c||", "#ni", "#nw", "#nb", "Time",
               dual ? "Per" : "PER");
      break;
    case Format::kBit8:
      if (dual)
        PMlogmod(model, level,
                 "\n %6s %8s %8s %6s %6s %6s %6s %6s %18s %18s %14s [%3s,%3s,%3s] %8s %3s", "#Fct",
                 "#Iter", "#Ginf2", "#Unnz", "#Lnnz", "#Pnnz", "#Pinf", "#Dinf", "PERT-OBJ",
                 "TRUE-OBJ", "||Ax-b|||", "#ni", "#nw", "#nb", "Time", "Per");
      else
        PMlogmod(model, level,
                 "\n %6s %8s %8s %6s %6s %6s %6s %6s %18s %18s %14s %14s [%3s,%3s,%3s] %8s %3s",
                 "#Fct", "#Iter", "#Degit", "#Unnz", "#Lnnz", "#Pnnz", "#Pinf", "#Dinf",
                 "PERT-OBJ", "TRUE-OBJ", "||Ax-b||", "||yA-c||", "#ni", "#nw", "#nb", "Time",
                 "PER");
      break;
    case Format::kBit16:
      if (dual)
        PMlogmod(model, level, "\n %6s %8s %8s %6s %6s %18s %18s %14s %14s [%3s,%3s]", "#Fct",
                 "#Iter", "#Pinf", "#Dinf", "#Ginf2", "PERT-OBJ", "TRUE-OBJ", "||Ax-b||",
                 "||yA-c||", "#ni", "#nw");
      else
        PMlogmod(model, level, "\n %6s %8s %8s %6s %6s %18s %18s %14s %14s [%3s,%3s] %12s",
                 "#Fct", "#Iter", "#Pinf", "#Dinf", "Ginf2", "PERT-OBJ", "TRUE-OBJ", "||Ax-b||",
                 "||yA-c||", "#ni", "#nw", "|Pert|");
      break;
    case Format::kBit32:
      PMlogmod(model, level, "\n %6s %8s %8s %6s %6s %6s %16s %16s %16s [%3s,%3s]", "#Fct",
               "#Iter", "#Degit", "SWING", "#Pinf", "#Dinf", "OBJ", "DSTEP(MRAT)", "PIVCOE(.)",
               "#ni", "#nw");
      break;
    case Format::kBit64:
      PMlogmod(model, level, "\n %6s %8s %8s %8s %8s %6s %6s %18s %18s %14s [%3s,%3s]", "#Fct",
               "#Iter", "#Degit", "ceps", "reps", "#Pinf", "#Dinf", "OBJROW", "TRUE-OBJ",
               "||Ax-b||", "#ni", "#nw");
      break;
    case Format::kBit128:
      PMlogmod(model, level, "\n %6s %8s %8s %8s %8s %6s %6s %18s %18s %14s [%6s,%6s]", "#Fct",
               "#Iter", "#Degit", "ceps", "reps", "#Pinf", "#Dinf", dual ? "|cycc|" : "|shift|",
               "TRUE-OBJ", "||Ax-b||", "#sb", "#sn");
      break;
    default:
      break;
  }
}

void print_header(GLP* glp, bool dual) {
  const Format format = choose_format(glp->prtfg);
  if (format == Format::kStandard)
    standard_header(glp, dual ? "Dual obj" : "Prim obj");
  else if (format != Format::kFixed && format != Format::kNone)
    trace_header(glp, format, dual);
}

// ---- lines ----

char status_mark(int state) {
  switch (state) {
    case 2: return '*';
    case 3: return 'I';
    case 4: return '?';
    case 5: return 'U';
    case 6: return 'L';
    case 7: return 'E';
    case 8: return 'L';
    case 9: return 'R';
    case 10: return 'C';
    default: return 0;
  }
}

void standard_line(GLP* glp, bool dual, const Figures& f) {
  const int level = standard_level(glp);
  if (level == 0) return;
  ModelRecord* model = glp->model;
  const char* objective =
      PMS_FormatDou(model, 1, 18, 7, dual ? glp->sense * f.composite : f.objective);
  const char* pinf = PMS_FormatDou(model, 2, 17, 7, dual ? f.pinf_sum : f.pinf_measure);
  const char* dinf = PMS_FormatDou(model, 3, 17, 7, f.dinf_sum);
  const char* time = PMS_FormatDou(model, 4, 12, 2, f.time);
  const int ninf = dual ? (glp->npinf == -1 ? glp->ndinf : glp->npinf) : glp->ndinf;
  char line[255];
  std::snprintf(line, sizeof line, "\n%12g %6.2f %s %s %s %7d %s %4s", glp->iter,
                100.0 * glp->ndegen / (glp->iter + 1.0), objective, pinf, dinf, ninf, time,
                dual ? "(D)" : "(P)");
  if (const char mark = status_mark(glp->xstat)) line[1] = mark;
  log_text(glp, level, line);
}

void trace_line(GLP* glp, Format format, bool dual, const Figures& f) {
  ModelRecord* model = glp->model;
  const int level = glp->prtfg;
  const int nfact = glp->nfact;
  const double iter = glp->iter;
  const unsigned long long hash = glp->bhash;
  const bool sums = (glp->prtfg & 2) != 0;
  switch (format) {
    case Format::kBit1:
      if (dual)
        PMlogmod(model, level, "\nD%6d %8.0f %8d %6d %6d %18.10e %14.6e %14.6e %6d %4d %16llx",
                 nfact, iter, f.swaps, glp->npinf, glp->ndinf, f.true_objective, f.pinf_sum,
                 f.dinf_sum, static_cast<int>(glp->pcolal), glp->pert, hash);
      else
        PMlogmod(model, level, "\nP%6d %8.0f %8d %6d %18.10e %14.6e %14.6e %16llx", nfact, iter,
                 glp->npinf, glp->ndinf, f.objective, f.pinf_measure, f.dinf_sum, hash);
      break;
    case Format::kBit2or4:
      if (dual) {
        const int first = lu_count(glp, 21502);
        const int tries = first != 0 ? static_cast<int>(100.0 * nfact / first) : 0;
        PMlogmod(model, level,
                 "\nD%6d %8.0f %8d %6d %6d %6d %6d %18.10e %18.10e %14.6e %14.6e [%3d,%3d,%3d] "
                 "%8.2f %3d",
                 nfact, iter, glp->ndegen, tries, f.gdinf, glp->npinf, glp->ndinf, f.perturbed,
                 f.true_objective, sums ? f.pinf_sum : f.pinf_max, sums ? f.dinf_sum : f.dinf_max,
                 glp->nnoimp, glp->nworse, glp->badnum, f.time, glp->pert);
      } else {
        PMlogmod(model, level,
                 "\nP%6d %8.0f %8d %6d %6d %6d %6d %18.10e %18.10e %14.6e %14.6e [%3d,%3d,%3d] "
                 "%8.2f %3d",
                 nfact, iter, f.degit_or_intvio, lu_count(glp, 21503), glp->npshift, glp->npinf,
                 glp->ndinf, f.running, f.composite, f.pinf_measure,
                 sums ? f.dinf_max : f.dinf_sum, glp->nnoimp, glp->nworse, glp->badnum, f.time,
                 glp->pert);
      }
      break;
    case Format::kBit8: {
      const int unnz = PMI_lu_num_unonz(glp);
      const int lnnz = PMI_lu_num_lnonz(glp);
      const int pnnz = PMI_lu_num_pnonz(glp);
      if (dual)
        PMlogmod(model, level,
                 "\nD%6d %8.0f %8d %6d %6d %6d %6d %6d %18.10e %18.10e %14.6e [%3d,%3d,%3d] %8.2f "
                 "%3d",
                 nfact, iter, f.gdinf, unnz, lnnz, pnnz, glp->npinf, glp->ndinf, f.perturbed,
                 f.true_objective, f.pinf_sum, glp->nnoimp, glp->nworse, glp->badnum, f.time,
                 glp->pert);
      else
        PMlogmod(model, level,
                 "\nP%6d %8.0f %8d %6d %6d %6d %6d %6d %18.10e %18.10e %14.6e %14.6e "
                 "[%3d,%3d,%3d] %8.2f %3d",
                 nfact, iter, glp->ndegen, unnz, lnnz, pnnz, glp->npinf, glp->ndinf, f.running,
                 f.composite, f.pinf_measure, f.dinf_max, glp->nnoimp, glp->nworse, glp->badnum,
                 f.time, glp->pert);
      break;
    }
    case Format::kBit16:
      if (dual)
        PMlogmod(model, level, "\nD%6d %8.0f %8d %6d %6d %18.10e %18.10e %14e %14e [%3d,%3d]",
                 nfact, iter, glp->npinf, glp->ndinf, f.gdinf, f.perturbed, f.true_objective,
                 f.pinf_sum, f.dinf_sum, glp->nnoimp, glp->nworse);
      else
        PMlogmod(model, level,
                 "\nP%6d %8.0f %8d %6d %6d %18.10e %18.10e %14.6e %14.6e [%3d,%3d] %12e", nfact,
                 iter, glp->npinf, glp->ndinf, f.gdinf, f.running, f.composite, f.pinf_measure,
                 f.dinf_sum, glp->nnoimp, glp->nworse, glp->ptval);
      break;
    case Format::kBit32:
      if (dual)
        PMlogmod(model, level, "\nD%6d %8.0f %8d %6d %6d %6d %16.8e %16.8e %16.8e [%3d,%3d]",
                 nfact, iter, glp->ndegen, f.swaps, glp->npinf, glp->ndinf, f.true_objective,
                 glp->mrat, glp->pivcoe, glp->nnoimp, glp->nworse);
      else
        PMlogmod(model, level, "\nP%6d %8.0f %8d %6d %6d %6d %16.8e %16.8e %16.8e[%3d,%3d]",
                 nfact, iter, glp->ndegen, f.swing, glp->npinf, glp->ndinf, f.running, glp->mrat,
                 glp->pivcoe, glp->nnoimp, glp->nworse);
      break;
    case Format::kBit64:
      PMlogmod(model, level,
               dual ? "\nD%6d %8.0f %8d %8.1e %8.1e %6d %6d %18.10e %18.10e %14.6e [%3d,%3d]"
                    : "\nP%6d %8.0f %8d %8.1e %8.1e %6d %6d %18.10e %18.10e %14.6e [%3d,%3d]",
               nfact, iter, glp->ndegen, glp->ceps, glp->reps, glp->npinf, glp->ndinf,
               objective_row_value(glp), dual ? f.true_objective : f.running,
               dual ? f.pinf_sum : f.pinf_measure, glp->nnoimp, glp->nworse);
      break;
    case Format::kBit128: {
      double size = 0.0;
      int basic = 0, nonbasic = 0;
      shift_columns(glp, dual, &size, &basic, &nonbasic);
      PMlogmod(model, level,
               dual ? "\nD%6d %8.0f %8d %8.1e %8.1e %6d %6d %18.10e %18.10e %14.6e [%6d,%6d]"
                    : "\nP%6d %8.0f %8d %8.1e %8.1e %6d %6d %18.10e %18.10e %14.6e [%6d,%6d]",
               nfact, iter, glp->ndegen, glp->ceps, glp->reps, glp->npinf, glp->ndinf, size,
               f.running, f.pinf_measure, basic, nonbasic);
      break;
    }
    default:
      break;
  }
}

void print_line(GLP* glp, bool dual) {
  if (!glp || !glp->model) return;
  const Format format = choose_format(glp->prtfg);
  if (format == Format::kNone) return;
  // The standard log is off below LP print level 2: skip gathering figures.
  if (format == Format::kStandard && standard_level(glp) == 0) return;
  if (format == Format::kFixed) {
    dbg_simplex_iters(glp);
    return;
  }
  if (glp->nfact % 31 == 30) print_header(glp, dual);
  const Figures f = gather(glp);
  if (format == Format::kStandard)
    standard_line(glp, dual, f);
  else
    trace_line(glp, format, dual, f);
}

double euclidean_norm(const double* values, int count, double absent) {
  if (!values) return std::sqrt(static_cast<double>(count > 0 ? count : 0)) * absent;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += values[i] * values[i];
  return std::sqrt(sum);
}

double geometric_mean(const double* values, int count) {
  if (!values || count <= 0) return 1.0;
  double sum = 0.0;
  int used = 0;
  for (int i = 0; i < count; ++i) {
    const double v = std::fabs(values[i]);
    if (v > 0.0) {
      sum += std::log(v);
      ++used;
    }
  }
  return used > 0 ? std::exp(sum / used) : 1.0;
}

// Smallest, largest and geometric mean of the nonzero structural cost
// magnitudes; `unscaled` divides out the column and objective factors.
void cost_range(const GLP* glp, bool unscaled, double* low, double* high, double* mean) {
  *low = 0.0;
  *high = 0.0;
  *mean = 0.0;
  if (!glp->cost) return;
  double sum = 0.0, smallest = 1e300, largest = 0.0;
  int used = 0;
  for (int j = 0; j < glp->n; ++j) {
    double c = std::fabs(glp->cost[j]);
    if (unscaled) {
      const double factor = (glp->cscale ? glp->cscale[j] : 1.0) * glp->oscal;
      if (factor != 0.0) c /= std::fabs(factor);
    }
    if (!(c >= kShiftFloor)) continue;
    smallest = std::fmin(smallest, c);
    largest = std::fmax(largest, c);
    sum += std::log(c);
    ++used;
  }
  if (used == 0) return;
  *low = smallest;
  *high = largest;
  *mean = std::exp(sum / used);
}

}  // namespace

void dprinfo2h(GLP* glp) {
  if (glp && glp->model) print_header(glp, true);
}

void pprinfo2h(GLP* glp) {
  if (glp && glp->model) print_header(glp, false);
}

void dprinfo2(GLP* glp) { print_line(glp, true); }
void pprinfo2(GLP* glp) { print_line(glp, false); }

void dbg_simplex_iters(GLP* glp) {
  constexpr int kRow = 1755;
  constexpr int kVariable = 7322;
  if (!glp || !glp->model || glp->prtfg == 0) return;
  if (glp->m <= kRow || glp->n + glp->m <= kVariable) return;
  if (!glp->xb || !glp->rstat || !glp->cbas || !glp->lb || !glp->ub) return;
  PMlogmod(glp->model, glp->prtfg,
           " i=%d, rhs1[i]=%13e, rhsf[i]=%3c, j=%6d, cbas[j]=%6d, clb[j]=%13g, cub[j]=%13g, "
           "shift[j]=%13g ",
           kRow, glp->xb[kRow], glp->rstat[kRow], kVariable, glp->cbas[kVariable],
           glp->lb[kVariable], glp->ub[kVariable], glp->pshift ? glp->pshift[kVariable] : 0.0);
}

void pmi_exit_msg(GLP* glp, int run) {
  if (!glp || glp->prtfg == 0) return;
  if (glp->prtfg & kDumpAtExit) fwrite_glp(glp, nullptr, g_exit_dump_counter.fetch_add(1), 0x1);
  ModelRecord* model = glp->model;
  if (!model) return;
  const int level = glp->prtfg;
  const int shown_run = glp->prtfg == 3 ? -99 : run;
  const char c = static_cast<char>(glp->mchar);
  const int nfact = glp->nfact;
  const double iter = glp->iter;
  const Figures f = gather(glp);
  switch (glp->xstat) {
    case XSTAT_OPT:
      PMlogmod(model, level, "\n%c%6d %8.0f :*optimal value = %-16.8f, xstat:%d, LP:%d", c, nfact,
               iter, glp->dual ? f.true_objective : f.running, glp->xstat, shown_run);
      break;
    case XSTAT_UNB:
      PMlogmod(model, level, "\n%c%6d %8.0f : model is unbounded, pivj_xray:%d, xstat:%d, LP:%d",
               c, nfact, iter, c == 'P' ? glp->xraycol : glp->pivj, glp->xstat, shown_run);
      break;
    case XSTAT_INF:
      PMlogmod(model, level, "\n%c%6d %8.0f : model is infeasible, pivi_xray:%d, xstat:%d, LP:%d",
               c, nfact, iter, glp->pivi, glp->xstat, shown_run);
      break;
    case XSTAT_SWITCH:
      PMlogmod(model, level, "\n%c%6d %8.0f : switching to %s simplex, xstat:%d, LP:%d", c, nfact,
               iter, glp->dual ? "primal" : "dual", glp->xstat, shown_run);
      break;
    default:
      PMlogmod(model, level, "\n%c%6d %8.0f : model has not been solved, xstat:%d, LP:%d", c,
               nfact, iter, glp->xstat, shown_run);
      break;
  }
  const unsigned long long hash = glp->bhash;
  PMlogmod(model, level, "\n%c%6d %8.0f : pinfmax = %.8e, pinfsum ? %.8e (%d), perturb: %d", c,
           nfact, iter, f.pinf_max, f.pinf_measure, glp->npinf, glp->pert);
  PMlogmod(model, level, "\n%c%6d %8.0f : dinfmax = %.8e, dinfsum ? %.8e (%d), perturb: %d", c,
           nfact, iter, f.dinf_max, f.dinf_sum, glp->ndinf, glp->pert);
  const double znorm = glp->rdc ? euclidean_norm(glp->rdc, glp->n + glp->m, 0.0) : 0.0;
  PMlogmod(model, level,
           "\n%c%6d %8.0f : cond4est_B = %.8e, cbnorm = %.8e, znorm = %.8e, ynorm = %.8e ", c,
           nfact, iter, glp->condest4, glp->cbnorm, znorm, glp->ynorm);
  PMlogmod(model, level, "\n%c%6d %8.0f : cond2est_B = %.8e (bhash = %llx)", c, nfact, iter,
           glp->condest2, hash);
  PMlogmod(model, level, "\n%c%6d %8.0f : cond1est_B = %.8e (bhash = %llx)", c, nfact, iter,
           glp->cond1est, hash);
  if (glp->pert)
    PMlogmod(model, level, "\n%c%6d %8.0f : **WARNING: perturb is still on", c, nfact, iter);
}

void pmi_init_msg(GLP* glp) {
  if (!glp || !glp->model || glp->prtfg == 0) return;
  ModelRecord* model = glp->model;
  const int level = glp->prtfg;
  double markowitz = 0.0;
  if (PMI_lu_get_dpar(glp, 1103, &markowitz) != 0) markowitz = 0.0;
  PMlogmod(model, level,
           "\nTolerances: reps=%e, ceps=%e, pvteps=%e (%d), bigM=%e, mkweps=%e, scal:%d, "
           "lptool:%d, prtfg:%d",
           glp->reps, glp->ceps, glp->pvteps, 0, glp->bigM, markowitz, glp->scale, glp->oprfree,
           glp->prtfg);
  PMlogmod(model, level,
           "\nParameters: pprice=%d, stpedg=%d, rhscndmax=%d, crcflag=%d, basrecov=%d, pcolal=%g, "
           "expand=%d, pertfact=%g, dynof=%g",
           glp->ppricing, glp->stpedg, glp->rhscndmax, glp->crcflag, glp->basrecov, glp->pcolal,
           glp->expand, glp->pertfact, glp->dynobjfact);
  const bool masked = glp->prtfg == 3;
  const int dratio = model->splex_pam ? model->splex_pam->lp_dratio : glp->dratio;
  PMlogmod(model, level,
           "\nParameters: dprice=%d, dphase=%d, dratio=%d, dpswitch=%d, time:%d, tlim:%g, ilim:%g, "
           "pord:%d",
           glp->dpricing, glp->dphase, dratio, glp->dpswitch,
           masked ? -99 : static_cast<int>(elapsed_seconds(glp)), masked ? -99.0 : glp->tlim,
           glp->ilim, glp->dual);
  double low = 0.0, high = 0.0, mean = 0.0;
  cost_range(glp, true, &low, &high, &mean);
  PMlogmod(model, level, "\nScale:%d,  minoc=%e,  maxoc=%e,  avgoc=%e", glp->scale, low, high,
           mean);
  cost_range(glp, false, &low, &high, &mean);
  PMlogmod(model, level, "\nScale:%d, sminoc=%e, smaxoc=%e, savgoc=%e", glp->scale, low, high,
           mean);
  PMlogmod(model, level, "\nScale:%d, |rscal|=%g, |cscal|=%g, oscal=%g", glp->scale,
           euclidean_norm(glp->rscale, glp->m, 1.0), euclidean_norm(glp->cscale, glp->n, 1.0),
           glp->oscal);
  PMlogmod(model, level, "\nScale:%d, rsmean=%g, csmean=%g", glp->scale,
           geometric_mean(glp->rscale, glp->m), geometric_mean(glp->cscale, glp->n));
}

void pmi_memset_dzero(double* array, int n) {
  if (array && n > 0) std::memset(array, 0, sizeof(double) * static_cast<std::size_t>(n));
}

void pmi_memset_izero(int* array, int n) {
  if (array && n > 0) std::memset(array, 0, sizeof(int) * static_cast<std::size_t>(n));
}

}  // namespace pm
