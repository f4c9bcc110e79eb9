// Progress lines of outside-solver drivers (see progress_lines.h).
#include "model/info/progress_lines.h"

#include <cmath>
#include <cstdio>

#include "core/time/lintime.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"

namespace pm {

namespace {

constexpr int kLogFlag = 1;

void after_header(ProgressRecord* r) {
  r->lines_printed = r->lines_printed < 0 ? 0 : r->lines_printed + 1;
}

}  // namespace

int relay_print_banner_as_pemlo(ModelRecord* model, void* log_argument, ProgressRecord* r,
                                const char* text, int number) {
  (void)log_argument;
  if (!model || !r || r->header_period < 0) return 0;
  char tag[16];
  std::snprintf(tag, sizeof tag, "X%02d", number);
  PMgetQuickbackAllInfo(model, 5, r);
  lt_time start{};
  if (r->mip_layout && model->mipsol) {
    start = model->mipsol->start_time;
  } else if (model->sol) {
    start = model->sol->start_time;
  } else {
    return 0;
  }
  const lt_time now = lt_get_cputime();
  const lt_time elapsed = lt_diff_time(&now, &start);
  r->time = lt_get_hsec(elapsed) / 100.0;
  const bool line_due = text || r->time > r->last_printed_time + r->print_interval;
  const bool header_due = r->lines_printed < 0 || (r->lines_printed > 0 && r->header_period > 0 &&
                                                   r->lines_printed % r->header_period == 0);
  const char* label = text ? text : tag;
  int result = 0;
  bool logged = false;
  if (!r->mip_layout) {
    if (header_due && r->lp_print_level >= 1) {
      result = PMlogmod(model, kLogFlag, "\n\n %8s %14s  %14s  %6s   %s\n", "Iter", "Objective",
                        "Infeas", "TIME", "");
      after_header(r);
    }
    if (line_due && r->lp_print_level > 0) {
      result = PMlogmod(model, kLogFlag, "\n %8g %14e  %14e  %6.1f   %s", r->iterations,
                        r->current_objective, r->sub_infeasibility, r->time, label);
      logged = true;
    }
  } else {
    const double difference = std::fabs(r->best_bound - r->current_objective);
    const double scale = std::fmax(std::fabs(r->best_bound), std::fabs(r->current_objective));
    const double gap = scale > 1.0 ? difference / scale : difference;
    const bool long_layout = r->mip_print_level >= 5;
    if (header_due && r->mip_print_level >= 1) {
      if (!long_layout) {
        result =
            PMlogmod(model, kLogFlag, "\n\n %8s %6s %8s  %14s  %14s %8s  %6s  %s %s\n", "#BRANCHs",
                     "#NODEs", "#LPs", "BEST BOUND", "BEST  IP", "RGAP(%)", "TIME", "", "");
      } else {
        result = PMlogmod(
            model, kLogFlag, "\n\n %8s %6s %8s  %14s  %14s %8s  %6s  %4s  %6s  %s %s\n", "#BRANCHs",
            "#NODEs", "#LPs", "BEST BOUND", "BEST  IP", "RGAP(%)", "IT/LP", "FRAC", "TIME", "", "");
      }
      after_header(r);
    }
    if (line_due) {
      if (!long_layout) {
        result =
            PMlogmod(model, kLogFlag, "\n %8u %6u %8u  %14e  %14e %8g  %6.1f  %s %s",
                     static_cast<unsigned>(r->branch_count), static_cast<unsigned>(r->active_count),
                     static_cast<unsigned>(r->lp_count), r->best_bound, r->current_objective,
                     gap * 100.0, r->time, label, "");
      } else {
        // Iterations per branch, blank without a branch or an iteration count.
        char per_branch[32] = "";
        const int iteration_code = r->result_codes[PM_DINFO_CUR_ITER - PM_DINFO_SUB_OBJ];
        if (r->branch_count > 0 && iteration_code == 0)
          std::snprintf(per_branch, sizeof per_branch, "%6g",
                        std::ceil(r->iterations / r->branch_count));
        result =
            PMlogmod(model, kLogFlag, "\n %8u %6u %8u  %14e  %14e %8g  %6s  %4s  %6.1f  %s %s",
                     static_cast<unsigned>(r->branch_count), static_cast<unsigned>(r->active_count),
                     static_cast<unsigned>(r->lp_count), r->best_bound, r->current_objective,
                     gap * 100.0, per_branch, "", r->time, label, "");
      }
      logged = true;
    }
  }
  if (logged) {
    r->lines_printed += 1;
    r->last_printed_iteration = static_cast<int>(r->iterations);
    r->last_printed_time = static_cast<int>(r->time);
  }
  return result;
}

}  // namespace pm
