// Log lines of the IIS and IUS searches: the formatted logger of a run, the
// heading and result line of each step, the banner and the progress lines
// with their header every 25 lines (at most one line per 0.85 s unless
// forced).
#include <cstdio>
#include <cstring>

#include "iis/iis_work.h"
#include "model/record/model.h"
#include "model/record/results.h"

namespace pm {

namespace {

// Sends one finished line to the model's log, or to standard output.
void emit(ModelRecord* model, const char* line) {
  if (model && model->log_relay) {
    PMlogmod(model, 1, "%s", line);
  } else {
    std::fputs(line, stdout);
  }
}

double now_seconds() {
  const lt_time t = lt_get_realtime();
  return lt_get_dsec(t);
}

// Whole seconds since the search's start.
int elapsed_seconds(ModelRecord* model) {
  lt_time start{};
  if (!iis_search_start(model, &start)) return 0;
  const lt_time now = lt_get_cputime();
  return lt_get_sec(lt_diff_time(&now, &start));
}

const char* model_type_title(const IISWorkRecord* w, char* buf, size_t size) {
  const char* type = w->is_mip ? (w->is_nlp ? "MINLP" : w->is_qcp ? "MIQP" : "MILP")
                     : w->is_nlp ? "NLP"
                     : w->is_qcp ? "QP"
                     : w->is_socp ? "SOCP"
                                  : "LP";
  std::snprintf(buf, size, "#%s", type);
  return buf;
}

}  // namespace

const char* iis_norm_name(int norm) {
  switch (norm) {
    case IIS_NORM_ONE_OBJ: return "IIS_NORM_ONE_OBJ";
    case IIS_NORM_INF_OBJ: return "IIS_NORM_INF_OBJ";
    case IIS_NORM_ONE_ORG: return "IIS_NORM_ONE_ORG";
    case IIS_NORM_ONE_BND: return "IIS_NORM_ONE_BND";
    default: return "IIS_NORM_FREE";
  }
}

const char* iis_row_name(ModelRecord* model, int r, char* buf) {
  if (!model->row_name_text || PMgetConstraintNamei(model, r, buf) != 0) std::snprintf(buf, 8, "NA");
  return buf;
}

const char* iis_col_name(ModelRecord* model, int j, char* buf) {
  if (!model->col_name_text || PMgetVariableNamej(model, j, buf) != 0) std::snprintf(buf, 8, "NA");
  return buf;
}

int iis_com_logger(const IISWorkRecord* w, int level, const char* format, ...) {
  if (!w || w->print_level < level) return 0;
  char line[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  emit(w->model, line);
  return n < 0 ? 0 : n;
}

void iis_com_prn_start(ModelRecord* model, int print_level, int step) {
  if (print_level <= 0) return;
  const char* text = nullptr;
  switch (step) {
    case kStepNecRows: text = "\n\nSearching for necessary constraints.\n"; break;
    case kStepNecBounds: text = "\n\nSearching for necessary variable bounds.\n"; break;
    case kStepSufRows: text = "\n\nSearching for sufficient constraints.\n"; break;
    case kStepSufBounds: text = "\n\nSearching for sufficient variable bounds.\n"; break;
    case kStepNecInts: text = "\n\nSearching for necessary integrality restrictions.\n"; break;
    case kStepSufInts: text = "\n\nSearching for sufficient integrality restrictions.\n"; break;
    default: return;
  }
  emit(model, text);
}

void iis_com_prn_finish(ModelRecord* model, int print_level, int step) {
  const IISInfoRecord* r = model->iis_info;
  if (print_level <= 0 || !r) return;
  char line[256];
  const char* bounds = "variable bounds";
  const char* ints = "variables with integrality restrictions";
  switch (step) {
    case kStepNecRows:
      if (r->num_iis_rows > 0) std::snprintf(line, sizeof line, "\n\nIsolated %d IIS constraints.\n", r->num_iis_rows);
      else std::snprintf(line, sizeof line, "\n\nNo IIS contraints were found.\n");
      break;
    case kStepNecBounds:
      if (r->num_iis_bounds > 0) std::snprintf(line, sizeof line, "\n\nIsolated %d IIS %s.\n", r->num_iis_bounds, bounds);
      else std::snprintf(line, sizeof line, "\n\nNo IIS %s were found.\n", bounds);
      break;
    case kStepSufRows:
      if (r->num_suf_rows > 0)
        std::snprintf(line, sizeof line, "\n\nIsolated %d sufficient constraints in the IIS.\n", r->num_suf_rows);
      else std::snprintf(line, sizeof line, "\n\nNo sufficient constraints were found.\n");
      break;
    case kStepSufBounds:
      if (r->num_suf_bounds > 0)
        std::snprintf(line, sizeof line, "\n\nIsolated %d sufficient %s in the IIS.\n", r->num_suf_bounds, bounds);
      else std::snprintf(line, sizeof line, "\n\nNo sufficient %s were found.\n", bounds);
      break;
    case kStepNecInts:
      if (r->count3 > 0) std::snprintf(line, sizeof line, "\n\nIsolated %d IIS %s.\n", r->count3, ints);
      else std::snprintf(line, sizeof line, "\n\nNo IIS %s were found.\n", ints);
      break;
    case kStepSufInts:
      if (r->count2 > 0) std::snprintf(line, sizeof line, "\n\nIsolated %d sufficient %s in the IIS.\n", r->count2, ints);
      else std::snprintf(line, sizeof line, "\n\nNo sufficient %s were found.\n", ints);
      break;
    default: return;
  }
  emit(model, line);
}

void iis_com_prn_banner(ModelRecord* model, const IISWorkRecord* w) {
  if (w->print_level <= 0 || !model->log_relay) return;
  const char* norm_text = w->norm == IIS_NORM_ONE_OBJ   ? "L-one (obj)"
                          : w->norm == IIS_NORM_INF_OBJ ? "L-inf (obj)"
                          : w->norm == IIS_NORM_ONE_ORG ? "L-one (org)"
                          : w->norm == IIS_NORM_ONE_BND ? "L-one (bnd)"
                                                        : "";
  static const char* const kMethods[] = {"",
                                         "Deletion Filter",
                                         "Additive Filter",
                                         "Generalized Binary Search Filter",
                                         "Depth First Binary Search Filter",
                                         "Fast Scan Filter",
                                         "Elastic Filter"};
  const char* method_text = (w->method >= 0 && w->method <= 6) ? kMethods[w->method] : "";
  int level = 0;
  PMgetModelIntParameter(model, PM_IPARAM_IIS_ANALYZE_LEVEL, &level);
  PMlogmod(model, 1,
           "\n\n\nIIS finder version ..........: %s\nSensitivity filter ..........: %d\nAnalysis level "
           "..............: %d\nPrint level .................: %d\nInfeasibility norm ..........: "
           "%s\nAnalysis method .............: %s\n",
           "9.0.16", w->use_sfilter, level, w->print_level, norm_text, method_text);
  const int nint = w->nbin + w->nint;
  if (w->nqc_nz > 0 || w->nnlp_nz > 0 || w->nnlpobj_nz > 0) {
    PMlogmod(model, 1, "\nOri. size (m, n, nz, nlpnz, nint ): %6d, %6d, %8d, %6d, %6d", w->nrows,
             w->ncols, w->nnz, w->nqc_nz + w->nnlp_nz + w->nnlpobj_nz, nint);
    PMlogmod(model, 1, "\nAug. size (m, n, nz, nlpnz, nint ): %6d, %6d, %8d, %6d, %6d\n", w->aug_nrows,
             w->aug_ncols, w->aug_nnz, w->aug_nqc_nz + w->aug_nnlp_nz + w->aug_nnlpobj_nz, nint);
  } else {
    PMlogmod(model, 1, "\nOri. size (m, n, nz, nint ): %6d, %6d, %8d, %6d", w->nrows, w->ncols, w->nnz,
             nint);
    PMlogmod(model, 1, "\nAug. size (m, n, nz, nint ): %6d, %6d, %8d, %6d \n", w->aug_nrows,
             w->aug_ncols, w->aug_nnz, nint);
  }
}

void iis_com_prn_progress(ModelRecord* model, IISWorkRecord* w, int where, const int* iis_rows,
                          const int* iis_bounds, const int* iis_ints, const int* suf_rows,
                          const int* suf_bounds, const int* suf_ints, int active_rows,
                          int active_bounds, int active_ints, const char* label, int force) {
  IISInfoRecord* rec = model->iis_info;
  if (w->print_level > 0 && rec) {
    const lt_time now = lt_get_cputime();
    rec->elapsed_time = lt_diff_time(&now, &rec->start_time);
  }
  int iter = 0;
  PMgetInfo(model, PM_IINFO_CUR_ITER, &iter);
  if (w->print_level <= 0) return;  // print level 0 is silent, forced lines too
  if (!force) {
    if (now_seconds() - w->last_progress_time < kIisProgressInterval) return;
  }
  w->last_progress_time = now_seconds();
  char title[32];
  model_type_title(w, title, sizeof title);
  char line[512];
  if (w->progress_lines % kIisHeaderEvery == 0) {
    if (w->print_level > 2)
      std::snprintf(line, sizeof line, "\n\n%-18s %8s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s\n",
                    "KEEP/DELE(ROW/COL)", "ITER", "TIME", title, "IIS_R", "IIS_B", "IIS_I", "SUFF_R",
                    "SUFF_B", "SUFF_I", "ACTV_R", "ACTV_B", "ACTV_I");
    else if (w->print_level == 2)
      std::snprintf(line, sizeof line, "\n\n%8s %6s %6s %12s %6s %6s %6s %6s %6s %6s %6s %6s %6s %4s\n",
                    "ITER", "TIME", title, "INFEAS", "IIS_R", "IIS_B", "IIS_I", "SUFF_R", "SUFF_B",
                    "SUFF_I", "ACTV_R", "ACTV_B", "ACTV_I", "STAT");
    else
      std::snprintf(line, sizeof line, "\n\n%8s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s\n", "ITER",
                    title, "IIS_R", "IIS_B", "IIS_I", "SUFF_R", "SUFF_B", "SUFF_I", "ACTV_R", "ACTV_B",
                    "ACTV_I");
    emit(model, line);
    w->progress_lines = 1;
  } else {
    ++w->progress_lines;
  }
  auto v = [](const int* p) { return p ? *p : 0; };
  const int seconds = elapsed_seconds(model);
  if (w->print_level > 2) {
    std::snprintf(line, sizeof line, "\n%18s %8d %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d", label, iter,
                  seconds, w->nsolves, v(iis_rows), v(iis_bounds), v(iis_ints), v(suf_rows),
                  v(suf_bounds), v(suf_ints), active_rows, active_bounds, active_ints);
  } else if (w->print_level == 2) {
    double infeas = 0.0;
    if (w->norm == IIS_NORM_ONE_OBJ || w->norm == IIS_NORM_INF_OBJ) {
      PMgetInfo(model, w->is_mip ? PM_DINFO_MIP_OBJ : PM_DINFO_POBJ, &infeas);
      if (infeas < 0) infeas = -infeas;
    } else {
      PMgetInfo(model, w->is_mip ? PM_DINFO_MIP_PFEAS : PM_DINFO_PINFEAS, &infeas);
    }
    (void)where;
    std::snprintf(line, sizeof line, "\n%8d %6d %6d %12.3e %6d %6d %6d %6d %6d %6d %6d %6d %6d %4s", iter,
                  seconds, w->nsolves, infeas, v(iis_rows), v(iis_bounds), v(iis_ints), v(suf_rows),
                  v(suf_bounds), v(suf_ints), active_rows, active_bounds, active_ints, label);
  } else {
    std::snprintf(line, sizeof line, "\n%8d %6d %6d %6d %6d %6d %6d %6d %6d %6d %6d", iter, w->nsolves,
                  v(iis_rows), v(iis_bounds), v(iis_ints), v(suf_rows), v(suf_bounds), v(suf_ints),
                  active_rows, active_bounds, active_ints);
  }
  emit(model, line);
}

void iis_progress(ModelRecord* model, IISWorkRecord* w, int force) {
  IISInfoRecord* r = model->iis_info;
  if (!r) return;
  const bool necessary = w->step == kStepNecRows || w->step == kStepNecBounds || w->step == kStepNecInts;
  int ar, ab, ai = 0;
  if (necessary) {
    ar = w->nrows - r->num_iis_rows - r->removed_rows;
    ab = w->ncols - r->num_iis_bounds - r->removed_bounds;
    if (w->nbin + w->nint > 0) ai = w->ncols - r->count3 - r->removed_ints;
  } else {
    ar = r->num_iis_rows - r->num_suf_rows;
    ab = r->num_iis_bounds - r->num_suf_bounds;
    ai = r->count3 - r->count2;
  }
  iis_com_prn_progress(model, w, 11, &r->num_iis_rows, &r->num_iis_bounds, &r->count3, &r->num_suf_rows,
                       &r->num_suf_bounds, &r->count2, ar, ab, ai, "I", force);
}

}  // namespace pm
