// The pass loop of the general presolve: sweeps of the row stage (row
// checks and column scan, "sp1"), dual fixing ("sdb"), doubleton
// eliminations ("eli"), forcing
// rows ("spb"), duplicate rows ("drp") and duplicate columns ("dcp"), until a whole sweep changes nothing; and print_newsize,
// the progress line and progress check after every pass that changed
// something.
#include <cstdio>

#include "model/record/model.h"
#include "pemlo.h"
#include "presolve/driver/genpre.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

// Location code of the presolve in the host's progress callback.
constexpr int kPresolveLocation = 12;

int print_newsize(presize& size, const char* tag, int pass_bit, lt_time start, int print,
                  double time_limit) {
  ModelRecord* model = size.model;
  if (!model) return 0;
  const lt_time now = lt_get_cputime();
  const lt_time spent = lt_diff_time(&now, &start);
  if (print && model->log_relay) {
    char line[256];
    std::snprintf(line, sizeof line, "\n %s      %6u     %6u     %8u      %.2f", tag,
                  static_cast<unsigned>(size.rows), static_cast<unsigned>(size.cols),
                  static_cast<unsigned>(size.nnz), lt_get_hsec(spent) * 0.01);
    PMlogmod(model, 1, "%s", line);
  }
  ProgressMarks& marks = model->progress_marks;
  if (pass_bit) ++marks.presolve_changing_passes;
  marks.presolve_rows = size.rows;
  marks.presolve_cols = size.cols;
  marks.presolve_nonzeros = static_cast<int>(size.nnz);
  marks.presolve_fourth = size.ints;
  marks.presolve_last_changed = pass_bit;
  if (marks.presolve_mode == 1) {
    const int t = timelapsed(model, start, kPresolveLocation, 1, time_limit);
    if (t > 0) return kPassTimeLimit;
    if (t < 0) return kPassInterrupted;
  }
  return 0;
}

namespace {

int run_sweeps(genpre& g, int print, lt_time start, double time_limit, int* changed) {
  auto report = [&](const char* tag, int bit) {
    *changed = 1;
    return print_newsize(*g.size, tag, bit, start, print, time_limit);
  };
  int dup_rows_run = 0;
  for (;;) {
    if (g.level & kPreRowChecks) {
      // Row checks and column scans until neither changes anything; the
      // first scan leaves the singletons alone, every later one takes them.
      bool stage = false;
      for (int pass = 0;; ++pass) {
        const int r = check_rows(g);
        if (r < 0 || r == kPassMemory) return r;
        const int s = column_scan(g, pass > 0 && (g.level & kPreEliminate));
        if (s < 0 || s == kPassMemory) return s;
        stage = stage || r > 0 || s > 0;
        if (pass > 0 && r == 0 && s == 0) break;
      }
      if (stage) {
        if (int rc = report("sp1", 2)) return rc;
      }
    }
    const int f = genpre_dual_fixing(g);
    if (f < 0 || f == kPassMemory) return f;
    if (f > 0) {
      if (int rc = report("sdb", 8)) return rc;
      continue;
    }
    const int e = genpre_doubleton(g);
    if (e < 0 || e == kPassMemory) return e;
    if (e > 0) {
      if (int rc = report("eli", 16)) return rc;
      continue;
    }
    const int t = do_bound_tigh(g);
    if (t < 0 || t == kPassMemory) return t;
    if (t > 0) {
      if (int rc = report("spb", 4)) return rc;
      continue;
    }
    // The duplicate-row pass, the most expensive, runs a few times only.
    if (dup_rows_run < 3) {
      ++dup_rows_run;
      const int r = genpre_dup_row(g);
      if (r < 0 || r == kPassMemory) return r;
      if (r > 0) {
        if (int rc = report("drp", 64)) return rc;
        continue;
      }
    }
    const int d = genpre_dup_col(g);
    if (d < 0 || d == kPassMemory) return d;
    if (d > 0) {
      if (int rc = report("dcp", 32)) return rc;
      continue;
    }
    break;
  }
  return *changed ? kPassChanged : kPassNothing;
}

}  // namespace

int gen_pre_loop(genpre& g, int print, lt_time start, double time_limit, int* changed) {
  *changed = 0;
  // A pass that stops on a verdict may have reduced something first.
  const presize before = *g.size;
  const int result = run_sweeps(g, print, start, time_limit, changed);
  if (g.size->rows != before.rows || g.size->cols != before.cols || g.size->nnz != before.nnz)
    *changed = 1;
  return result;
}

}  // namespace pm
