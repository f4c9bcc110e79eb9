// Solution summaries and the enabled cut-family table.
#include "model/info/summaries.h"

#include <cstdarg>
#include <cstdio>
#include <type_traits>

#include "model/record/model.h"
#include "model/record/results.h"
#include "model/info/stats.h"

namespace pm {

namespace {

constexpr char kReadError[] = "\nError in retrieving solution stats.\n";

// Hands one formatted line (255 bytes at most) to the model's log function.
class SummaryWriter {
 public:
  SummaryWriter(ModelRecord* model, InfoReader read) : model_(model), read_(read) {}

  void line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[255];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    model_->host_log_function(model_, text, model_->log_user_data);
  }

  // Reads an item into `target` (left at its default on failure) and adds
  // the code to the error sum. Returns the code.
  int get(int key, int* target) { return take(key, target); }
  int get(int key, double* target) { return take(key, target); }

  void finish() {
    if (errors_ != 0) line("%s", kReadError);
  }

 private:
  // The answer lands in a buffer wide enough for any numeric item, so a
  // key answered with a wider type than expected cannot overrun a figure.
  template <typename T>
  int take(int key, T* target) {
    union {
      int i;
      double d;
      char text[64];
    } answer{};
    const int code = read_(model_, key, &answer);
    if (code == 0) {
      if constexpr (std::is_same_v<T, int>)
        *target = answer.i;
      else
        *target = answer.d;
    }
    errors_ += code;
    return code;
  }

  ModelRecord* model_;
  InfoReader read_;
  long errors_ = 0;
};

int read_info(ModelRecord* model, int key, void* result) { return PMgetInfo(model, key, result); }

double share(int part, int count) { return count != 0 ? 100.0 * part / count : 0.0; }

struct CutLine {
  int key;
  const char* format;
};

// The MIP cut counts in print order; the last (perspective) is listed but
// not added to the total.
constexpr CutLine kCutLines[] = {
    {11313, "    + GUB Covers             : %22d\n"},
    {11314, "    + Flow Covers            : %22d\n"},
    {11315, "    + Lifting                : %22d\n"},
    {11316, "    + Plant Location         : %22d\n"},
    {11317, "    + Disaggregation         : %22d\n"},
    {11318, "    + Knapsack Covers        : %22d\n"},
    {11319, "    + Lattice                : %22d\n"},
    {11320, "    + Gomory                 : %22d\n"},
    {11321, "    + Coeff. Reduction       : %22d\n"},
    {11322, "    + GCD                    : %22d\n"},
    {11323, "    + Objective Bound        : %22d\n"},
    {11324, "    + Basis                  : %22d\n"},
    {11325, "    + Cardinality GUB        : %22d\n"},
    {11326, "    + Clique                 : %22d\n"},
    {11327, "    + Contra                 : %22d\n"},
    {11371, "    + Soft Knapsack          : %22d\n"},
    {11372, "    + LP Rounding            : %22d\n"},
    {11373, "    + Perspective            : %22d\n"},
};
constexpr int kCutLineCount = static_cast<int>(sizeof kCutLines / sizeof kCutLines[0]);
constexpr int kCutsInTotal = 17;

struct CutFamily {
  const char* name;
  int bit;
};

constexpr CutFamily kCutFamilies[] = {
    {"PM_MIP_GUB_COVER_CUTS", 2},        {"PM_MIP_FLOW_COVER_CUTS", 4},
    {"PM_MIP_LIFT_CUTS", 8},             {"PM_MIP_PLAN_LOC_CUTS", 16},
    {"PM_MIP_DISAGG_CUTS", 32},          {"PM_MIP_KNAPSUR_COVER_CUTS", 64},
    {"PM_MIP_LATTICE_CUTS", 128},        {"PM_MIP_GOMORY_CUTS", 256},
    {"PM_MIP_COEF_REDC_CUTS", 512},      {"PM_MIP_GCD_CUTS", 1024},
    {"PM_MIP_OBJ_CUT", 2048},            {"PM_MIP_BASIS_CUTS", 4096},
    {"PM_MIP_CARDGUB_CUTS", 8192},       {"PM_MIP_DISJUN_CUTS", 16384},
    {"PM_MIP_SOFT_KNAP_CUTS", 32768},    {"PM_MIP_LP_ROUND_CUTS", 65536},
};

int int_parameter(ModelRecord* model, int id) {
  int value = 0;
  if (PMgetModelIntParameter(model, id, &value) != 0) value = 0;
  return value;
}

}  // namespace

int display_lp_summary(ModelRecord* model, InfoReader read) {
  if (!model || !model->host_log_function) return 0;
  int base_level = 0;
  PMI_get_base_printlevel(model, &base_level);
  if (base_level <= 0) return 0;
  SummaryWriter out(model, read);
  int model_status = 12, primal_status = 12, dual_status = 12, basis_status = 12;
  double pobj = 12345600.0, dobj = -12345600.0;
  double pinf = 1.23456789e10, dinf = 1.23456789e10, time_to_best = 1e30;
  int refactors = 0, lu_ok = 0, lu_stable = 0;
  int elapsed = 0, simplex_iters = 0, barrier_iters = 0, nlp_iters = 0, method = 0;

  int lu_reads = out.get(21502, &refactors);
  lu_reads |= out.get(21500, &lu_ok);
  lu_reads |= out.get(21501, &lu_stable);
  const double share_ok = lu_reads == 0 ? share(lu_ok, refactors) : 0.0;
  const double share_stable = lu_reads == 0 ? share(lu_stable, refactors) : 0.0;

  out.get(11212, &elapsed);        // PM_IINFO_ELAPSED_TIME
  out.get(11210, &simplex_iters);  // PM_IINFO_SIM_ITER
  out.get(11209, &barrier_iters);  // PM_IINFO_BAR_ITER
  out.get(11211, &nlp_iters);      // PM_IINFO_NLP_ITER
  out.get(11200, &method);         // PM_IINFO_METHOD
  out.get(11203, &pinf);           // PM_DINFO_PINFEAS
  out.get(11204, &dinf);           // PM_DINFO_DINFEAS
  out.get(11201, &pobj);           // PM_DINFO_POBJ
  out.get(11202, &dobj);           // PM_DINFO_DOBJ
  out.get(11208, &basis_status);   // PM_IINFO_BASIC_STATUS
  out.get(11206, &primal_status);  // PM_IINFO_PRIMAL_STATUS
  out.get(11207, &dual_status);    // PM_IINFO_DUAL_STATUS
  out.get(11205, &model_status);   // PM_IINFO_MODEL_STATUS
  out.get(11245, &time_to_best);   // time to the best solution

  out.line("\n");
  out.line("\nUsed Method        = %d ", method);
  out.line("\nUsed Time          = %u ", static_cast<unsigned>(elapsed));
  if (time_to_best < 1e30)
    out.line("\nTime to Best       = %.2f (%.2f%%)", time_to_best,
             100.0 * time_to_best / (elapsed + 0.001));
  out.line("\nRefactors (ok,stb) = %u (%.2f,%.2f) ", static_cast<unsigned>(refactors), share_ok,
           share_stable);
  out.line("\nSimplex   Iters    = %u ", static_cast<unsigned>(simplex_iters));
  out.line("\nBarrier   Iters    = %u ", static_cast<unsigned>(barrier_iters));
  out.line("\nNonlinear Iters    = %u ", static_cast<unsigned>(nlp_iters));
  out.line("\nPrimal Status      = %u ", static_cast<unsigned>(primal_status));
  out.line("\nDual   Status      = %u ", static_cast<unsigned>(dual_status));
  out.line("\nBasis  Status      = %u ", static_cast<unsigned>(basis_status));
  out.line("\nPrimal Objective   = %.22g ", pobj);
  out.line("\nDual   Objective   = %.22g ", dobj);
  out.line("\nDuality Gap        = %e ", pobj > dobj ? pobj - dobj : dobj - pobj);
  out.line("\nPrimal Infeas      = %e ", pinf);
  out.line("\nDual   Infeas      = %e ", dinf);
  out.line("\n\n");

  switch (model_status) {
    case 1: out.line("\nSolution is optimal.\n"); break;
    case 2: out.line("\nBasic solution is optimal.\n"); break;
    case 3: out.line("\nModel is infeasible.\n"); break;
    case 4: out.line("\nModel is unbounded.\n"); break;
    case 5: out.line("\nSolution is feasible.\n"); break;
    case 6: out.line("\nModel is infeasible or unbounded.\n"); break;
    case 8: out.line("\nSolution is locally optimal.\n"); break;
    case 9: out.line("\nModel is locally infeasible.\n"); break;
    case 10: out.line("\nStopped at cutoff objective.\n"); break;
    default: out.line("\nModel status is unknown (%d).\n", model_status); break;
  }
  out.finish();
  return 0;
}

int display_gop_summary(ModelRecord* model, InfoReader read) {
  if (!model || !model->host_log_function) return 0;
  SummaryWriter out(model, read);
  int status = 12;
  double objective = 1e30, best_bound = -1e30, rel_gap = 0.0, abs_gap = 0.0;
  double first_time = 0.0, best_time = 0.0, total_time = 0.0;
  int boxes = 0, box_iters = 0, max_depth = 0, simplex_iters = 0, nlp_iters = 0;
  int barrier_iters = 0, warning = 0, factors = 0, lu_ok = 0, lu_stable = 0;

  out.line("\n\n");
  if (out.get(11605, &status) == 0) {  // PM_IINFO_GOP_STATUS
    switch (status) {
      case 1:
      case 2: out.line(" Global optimum found\n"); break;
      case 8: out.line(" Local optimum found\n"); break;
      case 5: out.line(" Feasible solution found\n"); break;
      case 4: out.line(" Problem is unbounded\n"); break;
      case 3:
      case 9: out.line(" Problem is infeasible\n"); break;
      default:
        if (model->last_optim_error == PMERR_NUMERIC_INSTABILITY)
          out.line("Problem is numerically instable\n");
        else
          out.line(" Problem is not solved to completion\n");
        break;
    }
  }
  if (status != 3 && status != 4 && status != 9) out.get(11600, &objective);  // PM_DINFO_GOP_OBJ
  out.get(11604, &best_bound);     // PM_DINFO_GOP_BESTBOUND
  out.get(11610, &boxes);          // PM_IINFO_GOP_BOX
  out.get(11611, &box_iters);      // PM_IINFO_GOP_BBITER
  out.get(11630, &total_time);
  out.get(11616, &max_depth);      // PM_IINFO_GOP_MAXDEPTH
  out.get(11601, &simplex_iters);  // PM_IINFO_GOP_SIM_ITER
  out.get(11603, &nlp_iters);      // PM_IINFO_GOP_NLP_ITER
  out.get(11602, &barrier_iters);  // PM_IINFO_GOP_BAR_ITER
  out.get(11628, &first_time);     // PM_DINFO_GOP_FIRST_TIME
  out.get(11629, &best_time);      // PM_DINFO_GOP_BEST_TIME
  out.get(11635, &warning);
  out.get(21522, &factors);
  out.get(21520, &lu_ok);
  out.get(21521, &lu_stable);
  out.get(11633, &abs_gap);
  out.get(11634, &rel_gap);

  out.line(" Objective value              : %22.12g\n", objective);
  out.line(" Best Bound                   : %22.12g\n", best_bound);
  out.line(" Rel. GOP Gap                 : %22e\n", rel_gap);
  out.line(" Abs. GOP Gap                 : %22e\n", abs_gap);
  out.line(" Factors (ok,stb)             : %22u (%.2f,%.2f)\n", static_cast<unsigned>(factors),
           share(lu_ok, factors), share(lu_stable, factors));
  out.line(" Simplex iterations           : %22d\n", simplex_iters);
  out.line(" Barrier iterations           : %22d\n", barrier_iters);
  out.line(" Nonlinear iterations         : %22d\n", nlp_iters);
  out.line(" Box iterations               : %22d\n", box_iters);
  out.line(" Total number of boxes        : %22d\n", boxes);
  out.line(" Max. Depth                   : %22d\n", max_depth);
  out.line(" First solution time (sec.)   : %22d\n", static_cast<int>(first_time));
  out.line(" Best solution time (sec.)    : %22d\n", static_cast<int>(best_time));
  out.line(" Total time (sec.)            : %22d\n", static_cast<int>(total_time));
  if (warning != 0) out.line("\n*** Global Solver Warning: possible missing optimal solution ***\n");
  out.line(" \n\n");
  out.finish();
  return 0;
}

int display_mip_summary(ModelRecord* model, InfoReader read) {
  if (!model || !model->host_log_function) return 0;
  SummaryWriter out(model, read);
  int status = 12;
  double objective = 1e30, best_bound = -1e30, pfeas = 0.0, intpfeas = 0.0;
  double total_time = 0.0, time_to_best = 1e30, abs_gap = 0.0, rel_gap = 0.0;
  int branches = 0, lps = 0, simplex_iters = 0, nlp_iters = 0, barrier_iters = 0;
  int total_cuts = 0;

  out.line("\n");
  if (out.get(11300, &status) == 0) {  // PM_IINFO_MIP_STATUS
    switch (status) {
      case 1:
      case 2: out.line("\nOptimum found\n"); break;
      case 8: out.line("\nLocal optimum found\n"); break;
      case 5: out.line("\nFeasible solution found\n"); break;
      case 4: out.line("\nProblem is unbounded\n"); break;
      case 3:
      case 9: out.line("\nProblem is infeasible\n"); break;
      default:
        if (model->last_optim_error == PMERR_NUMERIC_INSTABILITY)
          out.line("\nProblem is numerically unstable\n");
        else
          out.line(" Problem is not solved to completion\n");
        break;
    }
  }
  if (status != 3 && status != 4 && status != 9) {
    out.get(11301, &objective);  // PM_DINFO_MIP_OBJ
    out.get(11353, &pfeas);      // PM_DINFO_MIP_PFEAS
    out.get(11354, &intpfeas);   // PM_DINFO_MIP_INTPFEAS
  }
  out.get(11302, &best_bound);     // PM_DINFO_MIP_BESTBOUND
  out.get(11306, &branches);       // PM_IINFO_MIP_BRANCHCOUNT
  out.get(11308, &lps);            // PM_IINFO_MIP_LPCOUNT
  out.get(11347, &total_time);     // PM_DINFO_MIP_TOT_TIME
  out.get(11376, &time_to_best);   // PM_DINFO_MIP_TIME_TO_BESTSOL
  out.get(11303, &simplex_iters);  // PM_IINFO_MIP_SIM_ITER
  out.get(11305, &nlp_iters);      // PM_IINFO_MIP_NLP_ITER
  out.get(11304, &barrier_iters);  // PM_IINFO_MIP_BAR_ITER
  out.get(11369, &abs_gap);
  out.get(11370, &rel_gap);
  // The MIP record keeps no count of cutoff nodes yet: the line stays off.
  const int cutoff_nodes = 0;
  int cuts[kCutLineCount] = {};
  int cut_sum = 0;
  for (int k = 0; k < kCutLineCount; ++k) {
    out.get(kCutLines[k].key, &cuts[k]);
    if (k < kCutsInTotal) cut_sum += cuts[k];
  }
  out.get(11312, &total_cuts);  // PM_IINFO_MIP_NUM_TOTAL_CUTS

  out.line("\nStatus                       : %22d\n", status);
  out.line("Objective Value              : %22.12g\n", objective);
  out.line("Best Bound                   : %22.12g\n", best_bound);
  out.line("Rel. MIP Gap                 : %22e\n", rel_gap);
  out.line("Abs. MIP Gap                 : %22e\n", abs_gap);
  out.line("\nPrimal Infeasibility         : %22e\n", pfeas);
  out.line("Integer Infeasibility        : %22e\n", intpfeas);
  out.line("\nTotal Branches               : %22d\n", branches);
  out.line("Total LPs Solved             : %22d\n", lps);
  out.line("Simplex Iterations           : %22d\n", simplex_iters);
  out.line("Barrier Iterations           : %22d\n", barrier_iters);
  out.line("Nonlinear Iterations         : %22d\n", nlp_iters);
  if (cutoff_nodes != 0) out.line("Total Cutoff Nodes           : %22d\n", cutoff_nodes);
  out.line("Cutting planes applied       : %22d (%d)\n", cut_sum, total_cuts);
  for (int k = 0; k < kCutLineCount; ++k)
    if (cuts[k] != 0) out.line(kCutLines[k].format, cuts[k]);
  if (time_to_best < 1e30)
    out.line("Time to Best (sec.)          : %22g (%4.2f%%)\n", time_to_best,
             total_time != 0.0 ? 100.0 * time_to_best / total_time : 0.0);
  out.line("Total Time (sec.)            : %22g\n", total_time);
  out.line(" \n\n");
  std::fflush(stdout);
  out.finish();
  return 0;
}

int PMI_DispSolStatsLP(ModelRecord* model) { return display_lp_summary(model, read_info); }
int PMI_DispSolStatsGOP(ModelRecord* model) { return display_gop_summary(model, read_info); }
int PMI_DispSolStatsMIP(ModelRecord* model) { return display_mip_summary(model, read_info); }

int PMI_DisplayEnabledCutTypes(ModelRecord* model) {
  if (!model) return 0;
  const int top = int_parameter(model, PM_IPARAM_MIP_CUTLEVEL_TOP);
  const int tree = int_parameter(model, PM_IPARAM_MIP_CUTLEVEL_TREE);
  const int level = int_parameter(model, PM_IPARAM_MIP_PRINTLEVEL) > 4 ? 1 : 0;
  int result = PMlogmod(model, level, "\n%-26s %8s %8s %8s", "CUT TYPE", "ROOT", "TREE", "BITMASK");
  for (const CutFamily& family : kCutFamilies)
    result = PMlogmod(model, level, "\n%-26s %8s %8s %8d", family.name,
                      (top & family.bit) ? "Enabled" : "Disabled",
                      (tree & family.bit) ? "Enabled" : "Disabled", family.bit);
  result = PMlogmod(model, level, "\n%-26s %8d %8d %8s", "CURRENT SETTING", top, tree, "");
  result = PMlogmod(model, level, "\n");
  return result;
}

}  // namespace pm
