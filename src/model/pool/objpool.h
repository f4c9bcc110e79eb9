// Objective pool: several linear objectives on one model, each with a sense,
// a rank and tolerances. The model's own objective is always entry 0. The
// pool hangs off the model's LP pool (no integer columns) or its MIP pool;
// each entry keeps the pool positions of the solutions reached at its level.
#pragma once

#include <vector>

#include "model/record/model.h"
#include "model/pool/pools.h"
#include "model/record/results.h"

struct cutpool;

// One pooled objective.
struct ObjPoolEntry {
  std::vector<int> level_positions;  // pool position of each level solution; -1 in unused slots
  int level_capacity = 0;            // 0 until the first recording, then 10, 20, ...
  int level_count = 0;
  int sense = 1;                     // -1 or 1, as the caller gave it
  int rank = 0;                      // > 0; -1 for the model's own objective
  char name[33] = {};
  std::vector<double> coefficients;  // n values in the model's sense
  double objective_value = 0.0;      // the value reached at this level
  double weight = 0.0;
  double abs_tol = 0.0;
  double scale = 1.0;                // geometric mean of |c_j| over |c_j| > 2^-52
  double rel_tol = 0.0;              // in (0, 1)
  double time_limit = 0.0;           // -1 at creation on a MIP pool
};

struct ObjPoolRecord {
  cutpool* cut_pool = nullptr;       // bound rows of the lexicographic passes
  std::vector<ObjPoolEntry> entries; // capacity entries, 0 .. count-1 in use
  bool entries_made = false;         // an objective was added once (even if removed since)
  std::vector<int> index_buffer;     // 2n
  std::vector<double> value_buffer;  // 2n
  std::vector<double> dual_work, primal_work, cost_work;  // work capacity each
  int current_level = 0;             // level of the running pass
  int work_capacity = 0;
  int count = 0;
  int capacity = 0;
  int last_finished_level = 0;
  int last_level = 0;
};

namespace pm {

inline constexpr double kObjPoolEps = 2.220446049250313e-16;  // 2^-52

// The model's LP pool, else its MIP pool, else NULL.
KKT_pool* objpool_solution_pool(ModelRecord* model);
// The objective pool the exported functions work on (LP pool first).
ObjPoolRecord* pmi_get_objpool_t(ModelRecord* model);

int pmi_add_objpool_lp(ModelRecord* model, const double* c, int sense, int rank, double rel_tol);
int pmi_add_objpool_milp(ModelRecord* model, const double* c, int sense, int rank, double rel_tol);
// Frees the objective pool record (entries, buffers, work arrays).
void KKT_delete_lp_kkt(ObjPoolRecord* record);
ObjPoolRecord* objpool_create();

// Records a solution in the model's LP (MIP) pool and, when `obj_pool` is
// given, in the level list of entry `level`; *added tells whether the level
// gained a solution (the MIP form reports -1 when only the pool grew).
int KKT_add_sol2pool(ModelRecord* model, int level, const SolutionRecord* solution,
                     ObjPoolRecord* obj_pool, int* added, const lt_time* start_time);
int KKT_add_mipsol2pool(ModelRecord* model, int level, const MIPSolutionRecord* solution,
                        ObjPoolRecord* obj_pool, int* added);
// The pools' solution callbacks: record the simplex's current basic
// solution at every level below the running one.
int cbObjPoolLoadSol(ModelRecord* model, int unused_a, int unused_b, int* added);
int cbObjPoolLoadMipSol(ModelRecord* model, int unused_a, int unused_b, int* added);
// Takes the statuses and objective of the level's first solution into the
// model's result record and repairs the basis to exactly m basic entries.
int pmi_load_sol_at(ModelRecord* model, int level);

}  // namespace pm
