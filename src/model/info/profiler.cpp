// Profiler and event-counter tables of a model.
#include "model/info/profiler.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/alloc.h"
#include "core/block_alloc.h"
#include "model/record/model.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

struct NamedRow {
  int row;
  const char* name;
};

constexpr NamedRow kProfilerNames[] = {
    {0, "f_spx_begin"}, {1, "f_PMI_ftran_pivcol"}, {2, "f_PMI_ftran_binvi"},
    {3, "f_PMI_ftran_ylist"}, {4, "f_PMI_ftran_blist"}, {5, "f_PMI_ftran_rlist"},
    {6, "f_PMI_btran_binvi"}, {7, "f_PMI_btran_dual"}, {8, "f_PMI_bupdate"},
    {9, "f_PMI_lufactor"}, {10, "f_update_basis_swap"}, {11, "f_dchuzr"},
    {12, "f_dual_calc_pivrow"}, {13, "f_dual_min_ratio"}, {14, "f_getcol"}, {15, "f_getrow"},
    {16, "f_update_redcost"}, {17, "f_update_rhs"}, {18, "f_ftran"}, {19, "f_btran"},
    {20, "f_pchuzc"}, {21, "f_pchuzr"}, {22, "f_pdrdc"}, {23, "f_pcalcrdc"},
    {24, "f_pscanfull"}, {25, "f_pupdrdc"}, {26, "f_PMI_btran_dualupd"}, {27, "f_pbasupd"},
    {28, "f_check_rdc"}, {29, "f_PMI_btran_wlist"}, {30, "f_PMI_cond1est"},
    {31, "f_pivcol_stabchk"}, {32, "f_row_update"}, {33, "f_check_terminate"},
    {34, "f_compute_rhs"}, {35, "f_compute_pinfeas"}, {36, "f_compute_dinfeas"},
    {37, "f_compute_redcost"}, {38, "f_spx_vio_list"}, {39, "f_pcheckterm"},
    {40, "f_polish_basis"}, {41, "f_PMI_ftran2"}, {42, "f_dchuzr_scan"},
    {43, "f_dchuzr_full"}, {44, "f_PMI_spx_refactor"}, {45, "f_check_basis_glp"},
    {46, "f_error_basis_glp"}, {47, "f_spx_end"}, {49, "f_iis_begin"},
    {50, "Necessary rows"}, {51, "Necessary columns"}, {52, "Sufficient rows"},
    {53, "Sufficient columns"}, {59, "f_iis_end"}, {60, "f_lu_begin"}, {61, "f_lu_mull"},
    {62, "f_lu_ftran"}, {63, "f_lu_btran"}, {64, "f_lu_init_factor"},
    {65, "f_lu_rem_singleton_cols"}, {66, "f_lu_rem_singleton_rows"}, {67, "f_lu_do_kern"},
    {68, "f_lu_build_lt"}, {69, "f_lu_build_uu"}, {70, "f_lu_pickz_pivots"},
    {71, "f_lu_piv_singleton_rows"}, {72, "f_lu_piv_singleton_cols"},
    {73, "f_lu_do_kern_row"}, {74, "f_lu_update_row"}, {75, "f_lu_calc_ut_size"},
    {76, "f_lu_init_ut"}, {77, "f_lu_resize_lu"}, {78, "f_lu_init_duff"}, {79, "f_lu_end"},
    {101, "mip root lp"}, {102, "mip total lp"}, {103, "mip lp using primal simplex"},
    {104, "mip lp using dual simplex"}, {105, "mip lp using barrier"},
    {106, "mip preprocessing"}, {107, "mip feasibility pump"},
    {108, "mip heuristic on the top"}, {109, "mip heuristic during bnb"},
    {110, "mip main bnb loop"}, {111, "mip bnb loop on subproblem"},
    {112, "mip before best solution"}, {113, "mip after best solution"},
    {114, "mip cut on the top"}, {115, "mip cut during bnb"}, {116, "mip lp not in bnb loop"},
    {117, "mip lp in main bnb loop"}, {118, "mip lp in sub bnb loop"},
    {119, "mip node presolve"}, {120, "mip bnb branching"}, {121, "mip main bnb branching"},
    {122, "mip sub bnb branching"}, {123, "submip with time limit"},
    {124, "submip with iteration limit"}, {125, "mip use_cuts in lp optimize"},
    {126, "mip insert cuts in lp optimize"}, {127, "mip call_red_prob"},
    {128, "mip delete_cuts"}, {251, "GOP sub LP solver"}, {252, "GOP sub NLP solver"},
    {253, "GOP sub MIP solver"}, {254, "GOP sub GOP solver"}, {255, "GOP LP based cons_prop"},
    {256, "GOP NLP based cons_prop"}, {257, "GOP re-optimize variable bound"},
    {258, "GOP setup sub model"}, {401, "SP solve the Wait-See model"},
    {402, "SP solve the Deteq model"}, {403, "SP build the Deteq model"},
    {404, "SP solve with NBD method"}, {405, "SP build the event tree"},
    {406, "SP solve the Benchmark model"}, {407, "SP solve with SBD method"},
    {408, "SP append block deteqe"}, {409, "SP append block nac"},
    {410, "SP load block deteqe ilist"}, {411, "SP append block nac ilist"},
    {412, "SP append block deteqe ilist"}, {451, "optimize external task - barr"},
    {452, "optimize external task - free"}, {453, "set_up external task"}, {500, "sz_last"},
};

constexpr NamedRow kCounterNames[] = {
    {0, "mark simplex counters"}, {1, "spx number of cutoff with numerr"},
    {2, "spx number of switches to psim"}, {3, "spx number of switches to dsim"},
    {4, "spx number of free'd glps in reopt"}, {5, "spx number of unknown status"},
    {6, "spx number of cutoff status"}, {7, "#calls to setup_basic"},
    {8, "#calls to setup_basic+newglp"}, {9, "spx #calls to lpini()"},
    {10, "spx #calls to freeglp"}, {11, "#calls to PMsplexOptimize"},
    {12, "#calls to PMsplexReoptimize"}, {13, "#calls to pmi_spx_solve"},
    {14, "#iters taken by polishing step"}, {101, "submip with time limit"},
    {102, "submip with iteration limit"}, {500, "last counter entry"},
};

template <typename Row>
void fill_schema(Row* rows, const NamedRow* named, std::size_t count, const char* pattern) {
  for (int i = 0; i < kProfilerRows; ++i) {
    rows[i].id = i;
    std::snprintf(rows[i].name, sizeof rows[i].name, pattern, i);
  }
  for (std::size_t k = 0; k < count; ++k)
    std::snprintf(rows[named[k].row].name, sizeof rows[0].name, "%s", named[k].name);
}

struct Schemas {
  ProfilerEntry profiler[kProfilerRows]{};
  CounterEntry counters[kProfilerRows]{};
  Schemas() {
    fill_schema(profiler, kProfilerNames, std::size(kProfilerNames),
                "sz_context_description_%03d");
    fill_schema(counters, kCounterNames, std::size(kCounterNames),
                "sz_counter_description_%03d");
  }
};

const Schemas& schemas() {
  static const Schemas instance;
  return instance;
}

bool may_display(const ModelRecord* model) {
  return model && model->splex_pam && model->splex_pam->profiler_level > 0 && model->log_relay;
}

// Position of the last row (from `first`) whose id does not exceed last_id.
template <typename Row>
int last_row(const Row* table, int first, int last_id) {
  int last = first;
  for (int i = first; i < kProfilerRows && table[i].id <= last_id; ++i) last = i;
  return last;
}

}  // namespace

const ProfilerEntry* PMIprofSchema() { return schemas().profiler; }
const CounterEntry* PMIcounterSchema() { return schemas().counters; }

int PMIprofNew(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->profiler_table) return PMERR_ALREADY_LOADED;
  ProfilerEntry* profiler = nullptr;
  CounterEntry* counters = nullptr;
  // Both tables are plain arrays of plain rows.
  struct ProfilerTable { ProfilerEntry rows[kProfilerRows]; };
  struct CounterTable { CounterEntry rows[kProfilerRows]; };
  ProfilerTable* p = nullptr;
  CounterTable* c = nullptr;
  if (block_clone(reinterpret_cast<const ProfilerTable*>(PMIprofSchema()), &p))
    return PMERR_OUT_OF_MEMORY;
  if (block_clone(reinterpret_cast<const CounterTable*>(PMIcounterSchema()), &c)) {
    block_free(&p);
    return PMERR_OUT_OF_MEMORY;
  }
  profiler = p->rows;
  counters = c->rows;
  model->profiler_table = profiler;
  model->counter_table = counters;
  model->profiler_owner = model;
  return 0;
}

void PMIprofDispose(ModelRecord* model) {
  if (!model) return;
  if (model->profiler_owner == model) {
    pm_free(&model->profiler_table);
    pm_free(&model->counter_table);
  }
  model->profiler_table = nullptr;
  model->counter_table = nullptr;
  model->profiler_owner = nullptr;
}

int PMIprofHook(ModelRecord* model, ModelRecord* other) {
  if (!model || !other || !other->profiler_table) return PMERR_NULL_POINTER;
  if (model == other) return 0;
  PMIprofDispose(model);
  model->profiler_table = other->profiler_table;
  model->counter_table = other->counter_table;
  model->profiler_owner = other->profiler_owner;
  return 0;
}

int PMIprofUnHook(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  model->profiler_table = nullptr;
  model->counter_table = nullptr;
  if (model->profiler_owner != model) model->profiler_owner = nullptr;
  return 0;
}

int PMIprofAccumRange(ProfilerEntry* target, int target_start, int last_id,
                      const ProfilerEntry* source, int source_start) {
  if (!target || !source) return PMERR_NULL_POINTER;
  if (last_id < 0) last_id = kProfilerRows - 2;
  for (int t = target_start, s = source_start;
       t >= 0 && s >= 0 && t < kProfilerRows && s < kProfilerRows && target[t].id <= last_id;
       ++t, ++s) {
    if (source[s].calls > 0) {
      target[t].calls += source[s].calls;
      target[t].seconds += source[s].seconds;
    }
  }
  return 0;
}

int PMIprofAccum(ModelRecord* model, ModelRecord* other) {
  if (!model || !other || !model->profiler_table || !other->profiler_table)
    return PMERR_NULL_POINTER;
  if (model->profiler_table == other->profiler_table) return 0;
  return PMIprofAccumRange(model->profiler_table, 0, -1, other->profiler_table, 0);
}

void PMIprofCopyRange(ProfilerEntry* target, int target_start, const ProfilerEntry* source,
                      int source_start, int with_names) {
  if (!target || !source) return;
  for (int t = target_start, s = source_start;
       t >= 0 && s >= 0 && t < kProfilerRows && s < kProfilerRows && target[t].id < 500;
       ++t, ++s) {
    if (with_names) {
      target[t].calls = source[s].calls;
      target[t].start = source[s].start;
      std::memcpy(target[t].name, source[s].name, sizeof target[t].name);
    } else if (source[s].calls > 0) {
      target[t].calls = source[s].calls;
      target[t].seconds = source[s].seconds;
    }
  }
}

void PMIprofGetModeRange(int mode, int* first_row, int* last_id) {
  int first = 0, last = 499;
  switch (mode) {
    case 128: first = 0; last = 47; break;
    case 1: first = 49; last = 59; break;
    case 256: first = 60; last = 79; break;
    case 2: first = 101; last = 250; break;
    case 4: first = 251; last = 400; break;
    default: break;
  }
  if (first_row) *first_row = first;
  if (last_id) *last_id = last;
}

void PMIprofDisplay(ModelRecord* model, int first_row, int last_id) {
  if (!may_display(model) || !model->profiler_table) return;
  if (first_row < 0 || first_row >= kProfilerRows) return;
  if (last_id < 0) last_id = 499;
  const ProfilerEntry* t = model->profiler_table;
  const int last = last_row(t, first_row, last_id);
  PMlogmod(model, 1, "\n\nProfiler results covering region %s-%s\n", t[first_row].name,
           t[last].name);
  PMlogmod(model, 1, "PRF| %32s (%3s) %10s %10s \n", "Profiled Context", "id", "calls", "cpu");
  PMlogmod(model, 1, "PRF| %32s (%3s) %10s %10s \n", "----------------", "---", "----------",
           "----------");
  for (int i = first_row; i < kProfilerRows && t[i].id <= last_id; ++i)
    if (t[i].calls > 0)
      PMlogmod(model, 1, "PRF| %32s (%03d) %10d %10.3f\n", t[i].name, t[i].id, t[i].calls,
               t[i].seconds);
}

void PMIprofDisplayMode(ModelRecord* model, int mode) {
  int first = 0, last = 499;
  PMIprofGetModeRange(mode, &first, &last);
  PMIprofDisplay(model, first, last);
}

void PMIcounterDisplay(ModelRecord* model, const CounterEntry* table, int last_id) {
  if (!may_display(model) || !table) return;
  if (last_id < 0) last_id = 499;
  const int last = last_row(table, 0, last_id);
  PMlogmod(model, 1, "\n\nEvent counter results covering region %s-%s\n", table[0].name,
           table[last].name);
  PMlogmod(model, 1, "PRF| %32s (%3s) %10s \n", "Profiled Context", "id", "counter");
  PMlogmod(model, 1, "PRF| %32s (%3s) %10s \n", "----------------", "---", "----------");
  for (int i = 0; i < kProfilerRows && table[i].id <= last_id; ++i)
    if (table[i].counter > 0)
      PMlogmod(model, 1, "PRF| %32s (%03d) %10d \n", table[i].name, table[i].id,
               table[i].counter);
}

void pmi_prof_defn(ProfilerEntry* table, int row, const char* name) {
  if (!table || row < 0 || row >= kProfilerRows) return;
  table[row].id = row;
  if (name) std::snprintf(table[row].name, sizeof table[row].name, "%s", name);
}

}  // namespace pm

extern "C" PM_API int PMgetProfilerInfo(pPMmodel pModel, int nInfo, int* pnCalls,
                                        double* pdSeconds) {
  if (!pModel) return PMERR_NULL_POINTER;
  const int row = nInfo - 12000;
  if (row < 0 || row > 499 || !pModel->profiler_table) return PMERR_INFO_NOT_AVAILABLE;
  if (pdSeconds) *pdSeconds = pModel->profiler_table[row].seconds;
  if (pnCalls) *pnCalls = pModel->profiler_table[row].calls;
  return 0;
}

extern "C" PM_API char* PMgetProfilerContext(pPMmodel pModel, int nInfo) {
  const int row = nInfo - 12000;
  if (!pModel || !pModel->profiler_table || row < 0 || row > 499) return nullptr;
  return pModel->profiler_table[row].name;
}
