// Model statistics: the record's lifecycle, the refresh routines that fill
// it, and the size and range reports logged before a solve.
#include "model/info/stats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/alloc.h"
#include "core/sort/sort.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "model/info/info.h"
#include "simplex/record/glp.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_pam.h"
#include "simplex/record/vecnorms.h"

namespace pm {
namespace {

constexpr double kCostZero = 2.220446049250313e-16;  // 2^-52

// A statistics line: at most 254 characters, handed straight to the
// model's log function with its user data; nothing without one.
void stats_log(ModelRecord* model, const char* format, ...) {
  if (!model || !model->log_relay) return;
  char line[255];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  model->log_relay(model, line, model->log_user_data);
}

int info_int(ModelRecord* model, int key, int* value) {
  *value = 0;
  return PMgetInfo(model, key, value);
}

// The frame shared by the refresh routines: 2009 without a record, the
// caller's base print level, and "nothing to do" for a model that is not
// loaded (status 13).
struct Frame {
  int code = 0;
  bool skip = false;
  int level = 0;
};

Frame refresh_frame(ModelRecord* model) {
  Frame f;
  if (!model || !model->stats) {
    f.code = PMERR_INFO_NOT_AVAILABLE;
    return f;
  }
  PMI_get_base_printlevel(model, &f.level);
  int status = 13;
  info_int(model, PM_IINFO_MODEL_STATUS, &status);
  f.skip = status == 13;
  return f;
}

bool linear_column(const ModelRecord* model, int j) {
  return !model->nlp_col_lengths || model->nlp_col_lengths[j] < 1;
}

void classify_bounds(ModelStatsRecord* s, double lower, double upper) {
  if (lower == upper)
    ++s->fixed_cols;
  else if (lower > -PM_INFINITY && upper >= PM_INFINITY)
    ++s->lower_bounded_cols;
  else if (upper < PM_INFINITY && lower <= -PM_INFINITY)
    ++s->upper_bounded_cols;
  else if (lower > -PM_INFINITY && upper < PM_INFINITY)
    ++s->boxed_cols;
  else
    ++s->free_cols;
}

bool is_free(double lower, double upper) {
  return lower <= -PM_INFINITY && upper >= PM_INFINITY;
}

double ratio(const double range[2]) { return range[1] != 0.0 ? range[0] / range[1] : 0.0; }

int bad_scale_measure(const ModelStatsRecord* s) {
  int bits = 0;
  if (ratio(s->matrix_range) > 999999999.9999999) bits |= 1;
  if (ratio(s->rhs_range) > 1e12) bits |= 2;
  if (ratio(s->lower_range) > 1e12) bits |= 4;
  if (ratio(s->upper_range) > 1e12) bits |= 8;
  if (ratio(s->cost_range) > 1e12) bits |= 16;
  return bits;
}

// Sizes the row-position index to n + m ints, zeroed, with its row part at
// entry n.
int size_row_positions(ModelRecord* model) {
  const int n = model->n_vars;
  const int m = model->n_cons;
  const alloc_count count = static_cast<alloc_count>(n) + m;
  if (IntRealloc(&model->column_positions, count > 0 ? count : 1, PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  std::fill(model->column_positions, model->column_positions + (count > 0 ? count : 1), 0);
  model->column_positions_nvars = n;
  model->column_positions_ncons = m;
  model->row_nonzero_counts = model->column_positions + n;
  return 0;
}

void log_density_report(ModelRecord* model, int flag, const ModelStatsRecord* s,
                        double elapsed, const double order_times[3]) {
  const int n = model->n_vars;
  const int m = model->n_cons;
  PMlogmod(model, flag, "\n");
  PMlogmod(model, flag, "densest row:%6d nzs (%.2f%%)\n", s->densest_row,
           n > 0 ? 100.0 * s->densest_row / n : 0.0);
  PMlogmod(model, flag, "densest col:%6d nzs (%.2f%%)\n", s->densest_col,
           m > 0 ? 100.0 * s->densest_col / m : 0.0);
  PMlogmod(model, flag, "cols with 1nz:%6d, 2nzs:%6d\n", s->singleton_cols,
           s->free_doubleton_cols);
  PMlogmod(model, flag, "rows with 1nz:%6d, 2nzs:%6d\n", s->singleton_rows,
           s->eq_doubleton_rows);
  if (elapsed > 0.1)
    PMlogmod(model, flag, "\nLoaded base stats in %.2f secs (%.2f%%+%.2f%%=%.2f%%)", elapsed,
             100.0 * order_times[1] / elapsed, 100.0 * order_times[2] / elapsed,
             100.0 * order_times[0] / elapsed);
}

}  // namespace

// ---------------------------------------------------------------------------
// Record lifecycle

int stats_create(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->stats) return 0;
  ModelStatsRecord* s = nullptr;
  if (CharCalloc(reinterpret_cast<char**>(&s), sizeof(ModelStatsRecord), PM_HERE))
    return PMERR_OUT_OF_MEMORY;
  model->stats = s;
  return 0;
}

void stats_destroy(ModelStatsRecord** stats) {
  if (!stats || !*stats) return;
  pm_free(&(*stats)->row_order);
  pm_free(&(*stats)->col_order);
  char* raw = reinterpret_cast<char*>(*stats);
  pm_free(&raw);
  *stats = nullptr;
}

void stats_mark_changed(ModelRecord* model) {
  if (model && model->stats) model->stats->complete = 0;
}

// ---------------------------------------------------------------------------
// Print levels

namespace {

constexpr int kPrintLevelIds[9] = {
    PM_IPARAM_LP_PRINTLEVEL,          PM_IPARAM_MIP_PRINTLEVEL, PM_IPARAM_MIP_PREPRINTLEVEL,
    PM_IPARAM_MIP_PREHEU_PRINT_LEVEL, PM_IPARAM_NLP_PRINTLEVEL, PM_IPARAM_GOP_PRINTLEVEL,
    PM_IPARAM_STOC_PRINT_LEVEL,       PM_IPARAM_BNP_PRINT_LEVEL, PM_IPARAM_IIS_PRINT_LEVEL};

int model_int_param(ModelRecord* model, int id) {
  int value = 0;
  PMgetModelIntParameter(model, id, &value);
  return value;
}

}  // namespace

int PMI_sav_printlevel(ModelRecord* model, int level) {
  if (!model) return PMERR_NULL_POINTER;
  for (int k = 0; k < 9; ++k) model->saved_print_levels[k] = model_int_param(model, kPrintLevelIds[k]);
  if (level != INT_MIN)
    for (int id : kPrintLevelIds) PMsetModelIntParameter(model, id, level);
  return 0;
}

int PMI_restore_printlevel(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  for (int k = 0; k < 9; ++k)
    PMsetModelIntParameter(model, kPrintLevelIds[k], model->saved_print_levels[k]);
  return 0;
}

int PMI_max_printlevel(ModelRecord* model) {
  if (!model) return 0;
  constexpr int ids[] = {PM_IPARAM_LP_PRINTLEVEL,     PM_IPARAM_MIP_PRINTLEVEL,
                         PM_IPARAM_GOP_PRINTLEVEL,    PM_IPARAM_STOC_PRINT_LEVEL,
                         PM_IPARAM_NLP_PRINTLEVEL,    PM_IPARAM_MIP_PREPRINTLEVEL,
                         PM_IPARAM_MIP_PREHEU_PRINT_LEVEL, PM_IPARAM_BNP_PRINT_LEVEL};
  for (int id : ids)
    if (model_int_param(model, id) > 0) return 1;
  return 0;
}

int PMI_is_top_level(const ModelRecord* model) {
  if (!model) return 0;
  if (const SplexPam* p = model->splex_pam) {
    if (p->mipmode || p->bnpmode || p->nlpsubmode || p->dualmode || p->stocmode || p->gamode ||
        p->premipmode || p->ccmode || p->sdpmode)
      return 0;
  }
  if (model->gop_pam && model->gop_pam->in_sub_solve) return 0;
  if (model->iis_pam && model->iis_pam->busy) return 0;
  if (model->submodel_mark) return 0;
  return 1;
}

int PMI_get_base_printlevel(ModelRecord* model, int* level) {
  if (!model || !level) return PMERR_NULL_POINTER;
  int value = 0;
  int rc = PMgetModelIntParameter(model, PM_IPARAM_LP_PRINTLEVEL, &value);
  *level = std::max(*level, value);
  if (PMI_is_top_level(model)) {
    rc = PMgetModelIntParameter(model, PM_IPARAM_MIP_PRINTLEVEL, &value);
    *level = std::max(*level, value);
    rc = PMgetModelIntParameter(model, PM_IPARAM_NLP_PRINTLEVEL, &value);
    *level = std::max(*level, value);
  }
  int pre = 0;
  rc = PMgetModelIntParameter(model, PM_IPARAM_MIP_PREPRINTLEVEL, &pre);
  if (model->owner_model && *level <= 5 && pre <= 1) *level = 0;
  return rc;
}

void PMI_getenv_base_printlevel(EnvRecord* env, int* level) {
  if (!env || !level) return;
  for (int id : {PM_IPARAM_LP_PRINTLEVEL, PM_IPARAM_MIP_PRINTLEVEL, PM_IPARAM_NLP_PRINTLEVEL}) {
    int value = 0;
    if (PMgetEnvIntParameter(env, id, &value) == 0) *level = std::max(*level, value);
  }
}

// ---------------------------------------------------------------------------
// Refresh routines

int PMI_LoadBaseStats(ModelRecord* model) {
  const Frame f = refresh_frame(model);
  if (f.code || f.skip) return f.code;
  ModelStatsRecord* s = model->stats;
  const double start = PMgetTic();
  const int flag = model_int_param(model, PM_IPARAM_LP_PRTFG);
  s->l_rows = s->e_rows = s->n_rows = s->g_rows = 0;
  s->densest_row = s->densest_col = 0;
  s->mean_row_count = s->mean_col_length = 0.0;
  s->singleton_cols = s->free_doubleton_cols = s->singleton_rows = s->eq_doubleton_rows = 0;

  const int n = model->n_vars;
  const int m = model->n_cons;
  if (!model->row_senses || !model->column_lengths) return PMERR_NULL_POINTER;
  if (int rc = size_row_positions(model)) return rc;
  s->lower_bounded_cols = s->upper_bounded_cols = s->boxed_cols = 0;
  s->fixed_cols = s->free_cols = s->free_costed_short_cols = 0;

  int* row_count = model->row_nonzero_counts;
  double log_sum = 0.0;
  for (int j = 0; j < n; ++j) {
    const double lower = model->lower_bounds[j];
    const double upper = model->upper_bounds[j];
    classify_bounds(s, lower, upper);
    const int length = model->column_lengths[j];
    const int start_j = model->column_starts[j];
    for (int p = start_j; p < start_j + length; ++p) ++row_count[model->row_indices[p]];
    const bool costed = std::fabs(model->objective[j]) >= kCostZero;
    if (linear_column(model, j)) {
      if (length <= 1 && is_free(lower, upper) && costed) ++s->free_costed_short_cols;
      if (length == 1 && costed) ++s->singleton_cols;
      if (length == 2 && is_free(lower, upper)) ++s->free_doubleton_cols;
    }
    s->densest_col = std::max(s->densest_col, length);
    if (length >= 1) log_sum += std::log(static_cast<double>(length));
  }
  s->mean_col_length = n > 0 ? std::exp(log_sum / n) : 0.0;

  log_sum = 0.0;
  for (int i = 0; i < m; ++i) {
    switch (model->row_senses[i]) {
      case 'E': ++s->e_rows; break;
      case 'L': ++s->l_rows; break;
      case 'G': ++s->g_rows; break;
      case 'N': ++s->n_rows; break;
      default: return PMERR_INVALID_CONSTRAINT_TYPE;
    }
    const int count = row_count[i];
    if (count == 1) ++s->singleton_rows;
    if (count == 2 && model->row_senses[i] == 'E') ++s->eq_doubleton_rows;
    s->densest_row = std::max(s->densest_row, count);
    if (count >= 1) log_sum += std::log(static_cast<double>(count));
  }
  s->mean_row_count = m > 0 ? std::exp(log_sum / m) : 0.0;

  int nonzeros = 0;
  if (info_int(model, PM_IINFO_NUM_NONZ, &nonzeros) == 0) s->nonzeros = nonzeros;

  coemax1(n, m, model->column_starts, model->column_lengths, model->values, model->objective,
          &s->matrix_range[0], &s->matrix_range[1], &s->cost_range[0], &s->cost_range[1]);
  coemaxv(n, m, model->rhs, model->lower_bounds, model->upper_bounds, &s->rhs_range[0],
          &s->rhs_range[1], &s->lower_range[0], PM_INFINITY, &s->lower_range[1],
          &s->upper_range[0], &s->upper_range[1]);
  const double* ranges[5] = {s->matrix_range, s->rhs_range, s->cost_range, s->upper_range,
                             s->lower_range};
  for (int k = 0; k < 5; ++k) {
    s->first_ranges[2 * k] = ranges[k][0];
    s->first_ranges[2 * k + 1] = ranges[k][1];
  }
  s->bad_scale = s->bad_scale_copy = bad_scale_measure(s);

  PMI_DisplayBaseSize(model, f.level > 0);
  const bool top = PMI_is_top_level(model);
  double order_times[3] = {0.0, 0.0, 0.0};
  if (top && (model_int_param(model, PM_IPARAM_LP_XMODE) & 8)) {
    PMI_LoadNnzData(model, &order_times[0], &order_times[1], &order_times[2]);
    if (flag && s->row_order && s->col_order) {
      const double total = model->nonzero_count > 0 ? model->nonzero_count : 1.0;
      PMlogmod(model, flag, "\n\nDensest 5 rows and cols");
      for (int k = 1; k <= 5 && k <= m && k <= n; ++k) {
        const int row = s->row_order[m - k];
        const int col = s->col_order[n - k];
        const int rc = row_count[row];
        const int cc = model->column_lengths[col];
        PMlogmod(model, flag, "\nrow[%06d]:%d (%4.1f%%),    col[%06d]:%d (%4.1f%%)", row, rc,
                 (rc + 0.5) / total * 100.0, col, cc, (cc + 0.5) / total * 100.0);
      }
      PMlogmod(model, flag, "\n");
    }
  }
  if (top && flag) log_density_report(model, flag, s, PMgetTic() - start, order_times);
  PMI_DisplayDataRange(model, f.level > 0);
  return 0;
}

int PMI_LoadIntStats(ModelRecord* model) {
  const Frame f = refresh_frame(model);
  if (f.code || f.skip) return f.code;
  ModelStatsRecord* s = model->stats;
  if (int rc = PMgetVarTypeCountByCons(model, &s->rows_with_continuous, &s->rows_with_binaries,
                                       &s->rows_with_integers))
    return rc;
  if (int rc = PMgetVarTypeCount(model, &s->continuous_vars, &s->binary_vars,
                                 &s->general_int_vars))
    return rc;
  if (f.level > 0 && s->binary_vars + s->general_int_vars > 0) {
    stats_log(model, "\nBinary variables     :%8d (in %d constraints)", s->binary_vars,
              s->rows_with_binaries);
    stats_log(model, "\nInteger variables    :%8d (in %d constraints)\n", s->general_int_vars,
              s->rows_with_integers);
  }
  return 0;
}

int PMI_LoadSETStats(ModelRecord* model) {
  const Frame f = refresh_frame(model);
  if (f.code || f.skip) return f.code;
  ModelStatsRecord* s = model->stats;
  s->sets = model->set_count;
  s->card_members = s->sos1_members = s->sos2_members = s->sos3_members = 0;
  for (int k = 0; k < model->set_count && model->set_types && model->set_starts; ++k) {
    const int members = model->set_starts[k + 1] - model->set_starts[k];
    switch (model->set_types[k]) {
      case 1: s->sos1_members += members; break;
      case 2: s->sos2_members += members; break;
      case 3: s->sos3_members += members; break;
      case 4: s->card_members += members; break;
      default: break;
    }
  }
  if (f.level > 0) {
    if (s->sos1_members || s->sos2_members || s->sos3_members)
      stats_log(model, "\nSOS variables        : type-1:%d, type-2:%d, type-3:%d",
                s->sos1_members, s->sos2_members, s->sos3_members);
    if (s->card_members > 0) stats_log(model, "\nCardinality variables: %8d\n", s->card_members);
  }
  return 0;
}

int PMI_LoadSEMIStats(ModelRecord* model) {
  const Frame f = refresh_frame(model);
  if (f.code || f.skip) return f.code;
  model->stats->semicont_vars = model->semicont_count;
  if (f.level > 0 && model->semicont_count > 0)
    stats_log(model, "\nSemicont variables   :%8d\n", model->semicont_count);
  return 0;
}

int PMI_LoadQCPStats(ModelRecord* model) {
  const Frame f = refresh_frame(model);
  if (f.code || f.skip) return f.code;
  ModelStatsRecord* s = model->stats;
  const struct {
    int key;
    int* field;
  } items[] = {{11009, &s->qc_vars},
               {11005, &s->qc_constraints},
               {PM_IINFO_NUM_QC_NONZ, &s->qc_nonzeros},
               {PM_IINFO_NUM_CONE_NONZ, &s->cone_nonzeros}};
  for (const auto& item : items)
    if (int rc = info_int(model, item.key, item.field)) return rc;
  if (f.level > 0) {
    stats_log(model, "\nQuadratic variables  :%8d\nQuadratic constraints:%8d", s->qc_vars,
              s->qc_constraints);
    if (s->qc_nonzeros || s->cone_nonzeros)
      stats_log(model, "\nQuadratic nonzeroes  :%8d\nConic nonzeroes      :%8d\n",
                s->qc_nonzeros, s->cone_nonzeros);
  }
  return 0;
}

int PMI_LoadPOSDStats(ModelRecord* model) {
  const Frame f = refresh_frame(model);
  if (f.code || f.skip) return f.code;
  if (int rc = info_int(model, 11061, &model->stats->posd_vars)) return rc;
  if (f.level > 0 && model->stats->posd_vars)
    stats_log(model, "\nPOSD variables  :%8d", model->stats->posd_vars);
  return 0;
}

int PMI_LoadALLDIFFStats(ModelRecord* model) {
  const Frame f = refresh_frame(model);
  if (f.code || f.skip) return f.code;
  if (int rc = info_int(model, 11066, &model->stats->alldiff_constraints)) return rc;
  if (f.level > 0 && model->stats->alldiff_constraints)
    stats_log(model, "\nALLIDFF constraints  :%8d", model->stats->alldiff_constraints);
  return 0;
}

int PMI_LoadNLPStats(ModelRecord* model) {
  const Frame f = refresh_frame(model);
  if (f.code || f.skip) return f.code;
  ModelStatsRecord* s = model->stats;
  const struct {
    int key;
    int* field;
  } items[] = {{PM_IINFO_NUM_NLP_CONS, &s->nlp_constraints},
               {PM_IINFO_NUM_NLP_VARS, &s->nlp_vars},
               {PM_IINFO_NUM_NLP_NONZ, &s->nlp_nonzeros},
               {PM_IINFO_NUM_NLPOBJ_NONZ, &s->nlp_obj_nonzeros},
               {PM_IINFO_NUM_NLP_COUNT, &s->nlp_operators}};
  for (const auto& item : items)
    if (int rc = info_int(model, item.key, item.field)) return rc;
  if (f.level > 0) {
    if (s->nlp_vars > 0) {
      stats_log(model, "\nNonlinear variables  :%8d\nNonlinear constraints:%8d", s->nlp_vars,
                s->nlp_constraints);
      stats_log(model, "\nNonlinear nonzeroes  :%8d+%d", s->nlp_nonzeros, s->nlp_obj_nonzeros);
      stats_log(model, "\nNonlinear operators  :%8d", s->nlp_operators);
    }
    PMlogmod(model, 1, "\n");
  }
  return 0;
}

int PMI_LoadStocStats(ModelRecord* model) {
  return model && model->stats ? 0 : PMERR_INFO_NOT_AVAILABLE;
}

int PMI_LoadTimeStats(ModelRecord* model) {
  return model && model->stats ? 0 : PMERR_INFO_NOT_AVAILABLE;
}

int PMI_LoadAllStats(ModelRecord* model) {
  using Refresh = int (*)(ModelRecord*);
  constexpr Refresh steps[] = {PMI_LoadBaseStats, PMI_LoadIntStats,  PMI_LoadSETStats,
                               PMI_LoadSEMIStats, PMI_LoadQCPStats,  PMI_LoadNLPStats,
                               PMI_LoadStocStats, PMI_LoadTimeStats};
  for (Refresh step : steps)
    if (int rc = step(model)) return rc;
  if (model->status != 13 && PMI_is_top_level(model)) model->stats->complete = 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Reports

int PMI_DisplayBaseSize(ModelRecord* model, int show) {
  if (!model) return PMERR_NULL_POINTER;
  const ModelStatsRecord* s = model->stats;
  if (!s || !show || !model->log_relay) return 0;
  const int extra = s->complete ? 0 : model->artificial_columns;
  const int n = model->n_vars;
  const int m = model->n_cons;
  const double cells = static_cast<double>(n) * static_cast<double>(m);
  const double density = cells > 0.0 ? 100.0 * (extra + s->nonzeros) / cells : 0.0;
  stats_log(model, "\n");
  stats_log(model, "\nNumber of constraints:%8d    le:%8d, ge:%8d, eq:%8d, rn:%8d (ne:%d)", m,
            s->l_rows, s->g_rows, s->e_rows, s->range_rows, s->n_rows);
  stats_log(model, "\nNumber of variables  :%8d    lb:%8d, ub:%8d, fr:%8d, bx:%8d (fx:%d)", n,
            extra + s->lower_bounded_cols, s->upper_bounded_cols, s->free_cols, s->boxed_cols,
            s->fixed_cols);
  stats_log(model, "\nNumber of nonzeroes  :%8d    density:%8.2g(%%)     , sb:%8d, dir:%s\n",
            extra + s->nonzeros, density, s->free_costed_short_cols,
            model->pars.objsense == 1 ? "min" : "max");
  return 0;
}

int PMI_DisplayDataRange(ModelRecord* model, int show) {
  if (!model || !model->stats || !show || !model->log_relay) return 0;
  const ModelStatsRecord* s = model->stats;
  stats_log(model, "\nAbs. Ranges     : %12s  %12s  %12s", "Min.", "Max.", "Condition.");
  const struct {
    const char* format;
    const double* range;
    double tolerance;
  } lines[] = {{"\nMatrix Coef. (A): %s  %s  %s %s", s->matrix_range, 1e-9},
               {"\nObj. Vector  (c): %s  %s  %s %s", s->cost_range, 1e-12},
               {"\nRHS Vector   (b): %s  %s  %s %s", s->rhs_range, 1e-12},
               {"\nLower Bounds (l): %s  %s  %s %s", s->lower_range, 1e-12},
               {"\nUpper Bounds (u): %s  %s  %s %s", s->upper_range, 1e-12}};
  for (const auto& line : lines) {
    const double r = ratio(line.range);
    stats_log(model, line.format, PMS_FormatDou(model, 0, 12, 5, line.range[1]),
              PMS_FormatDou(model, 1, 12, 5, line.range[0]), PMS_FormatDou(model, 2, 12, 5, r),
              PMS_BadScaleMessage(model, 3, r, line.tolerance));
  }
  stats_log(model, "\nBadScale Pre-Measure: %d", s->bad_scale);
  stats_log(model, "\n");
  return 0;
}

int PMI_LoadNnzData(ModelRecord* model, double* total, double* rows, double* cols) {
  if (!model || !total || !rows || !cols || !model->stats) return PMERR_NULL_POINTER;
  ModelStatsRecord* s = model->stats;
  const int n = model->n_vars;
  const int m = model->n_cons;
  if (!model->row_nonzero_counts || model->column_positions_nvars != n ||
      model->column_positions_ncons != m)
    return PMERR_NULL_POINTER;
  if (!s->row_order || !s->col_order) {
    pm_free(&s->row_order);
    pm_free(&s->col_order);
    if (IntCalloc(&s->row_order, 2 * static_cast<alloc_count>(m) + 1, PM_HERE) ||
        IntCalloc(&s->col_order, 2 * static_cast<alloc_count>(n) + 1, PM_HERE)) {
      pm_free(&s->row_order);
      pm_free(&s->col_order);
      return PMERR_OUT_OF_MEMORY;
    }
  }
  s->row_ranks = s->row_order + m;
  s->col_ranks = s->col_order + n;
  double t0 = PMgetTic();
  int rc = XSP_getRank_II(model->row_nonzero_counts, m, s->row_order, s->row_ranks,
                          s->densest_row + 1);
  *rows = PMgetTic() - t0;
  t0 = PMgetTic();
  if (!rc)
    rc = XSP_getRank_II(model->column_lengths, n, s->col_order, s->col_ranks,
                        s->densest_col + 1);
  *cols = PMgetTic() - t0;
  *total = *rows + *cols;
  return rc;
}

int PMI_GetRankData(ModelRecord* model, const int* row_keys, const int* col_keys, double* total,
                    double* rows, double* cols, int k, int* top_rows, int* top_cols,
                    const char* context, int verbose) {
  if (!model || !total || !rows || !cols) return PMERR_NULL_POINTER;
  const int n = model->n_vars;
  const int m = model->n_cons;
  k = std::max(0, std::min(k, std::min(m, n)));
  int* row_order = nullptr;
  int* col_order = nullptr;
  if (IntCalloc(&row_order, static_cast<alloc_count>(m) + 1, PM_HERE) ||
      IntCalloc(&col_order, static_cast<alloc_count>(n) + 1, PM_HERE)) {
    pm_free(&row_order);
    pm_free(&col_order);
    return PMERR_OUT_OF_MEMORY;
  }
  // The bucket order needs a bound on the keys; the caller's keys are not
  // nonzero counts, so their own maximum is taken (INT_MIN asks for it).
  const int row_bound = INT_MIN;
  const int col_bound = INT_MIN;
  double t0 = PMgetTic();
  int rc = row_keys && m > 0 ? XSP_getRank_II(row_keys, m, row_order, nullptr, row_bound) : 0;
  *rows = PMgetTic() - t0;
  t0 = PMgetTic();
  if (!rc && col_keys && n > 0) rc = XSP_getRank_II(col_keys, n, col_order, nullptr, col_bound);
  *cols = PMgetTic() - t0;
  *total = *rows + *cols;
  const char* label = context ? context : "N/A";
  if (verbose) PMlogmod(model, 1, "\n\nTop %d rows and cols, context:%s", k, label);
  for (int t = 0; !rc && t < k; ++t) {
    const int row = row_order[m - 1 - t];
    const int col = col_order[n - 1 - t];
    if (top_rows) top_rows[t] = row;
    if (top_cols) top_cols[t] = col;
    if (verbose)
      PMlogmod(model, 1, "\n%s_row[%06d]:%d,    %s_col[%06d]:%d", label, row,
               row_keys ? row_keys[row] : 0, label, col, col_keys ? col_keys[col] : 0);
  }
  pm_free(&row_order);
  pm_free(&col_order);
  return rc;
}

int PMI_WriteInternalModel(ModelRecord* model, int m, int n, double objconst, const double* c,
                           const double* b, const char* senses, int nnz, const int* starts,
                           const int* lengths, const double* values, const int* rows,
                           const double* lower, const double* upper) {
  if (!model) return PMERR_NULL_POINTER;
  int rc = 0;
  ModelRecord* copy = PMcreateModel(model->env, &rc);
  if (!copy) return rc ? rc : PMERR_OUT_OF_MEMORY;
  std::string name = "noname.mps";
  if (model->title && *model->title) {
    name = model->title;
    name = name.substr(0, name.find('.')) + "_p.mps";
  }
  rc = PMloadLPData(copy, m, n, model->pars.objsense, objconst, c, b, senses, nnz, starts,
                    lengths, values, rows, lower, upper);
  if (!rc) rc = PMsetModelIntParameter(copy, PM_IPARAM_MPS_OBJ_WRITESTYLE, 2);
  if (!rc) rc = PMwriteMPSFile(copy, name.c_str(), 1);
  const int deleted = PMdeleteModel(&copy);
  return rc ? rc : deleted;
}

int PMI_DisplayStats(ModelRecord* model, int unused, double* a, double* b, double* c, double* d) {
  (void)unused;
  if (!model || !a || !b || !c || !d) return PMERR_NULL_POINTER;
  if (const GLP* glp = model->glp) {
    coemax(glp->n, glp->m, glp->col, glp->cost, c, d, a, b);
    return 0;
  }
  const int n = model->n_vars;
  *a = vec_absmax(model->objective, n, "double", 1);
  *b = vec_absmin(model->objective, n, "double", 1);
  double hi = -1e50, lo = 1e50;
  for (int j = 0; j < n; ++j) {
    const int start = model->column_starts[j];
    const int length = model->column_lengths[j];
    hi = std::max(hi, vec_absmax(model->values + start, length, "double", 0));
    lo = std::min(lo, vec_absmin(model->values + start, length, "double", 0));
  }
  *c = hi;
  *d = lo;
  return 0;
}

}  // namespace pm
