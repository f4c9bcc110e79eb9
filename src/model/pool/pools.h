// Solution pools: a growable store of complete solutions that belongs to a
// model (multistart local optima, LP solutions of the objective pool and
// the alternative-optimum search, MIP solutions). A repeat of a stored
// solution is recognised by a distance test in a chosen norm.
#pragma once

#include <memory>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"

struct ObjPoolRecord;  // the objective pool hung off types 1 and 5

// The multistart part of a type 6 pool.
struct MswPoolRecord {
  void* owner = nullptr;            // the multistart run using the pool
  int best = -1;                    // position of the best stored solution
  int best_pass = 0;
  std::vector<int> hits;            // one per slot
  int max_hits = 0;
  std::vector<double> radius;       // one per slot
  std::vector<double> row_multiplier_max;  // max(m, 1)
  std::vector<std::vector<double>> start_points;  // per slot; empty: none
};

// One stored solution: the scalars of a SolutionRecord (its array pointers
// unused) and its arrays, or a MIP solution's objective, status and values.
struct PoolSolution {
  SolutionRecord record{};          // scalars only
  std::vector<double> primal, reduced_costs, dual, slacks;
  std::vector<int> col_status, row_status;  // only with an objective pool
  // MIP pools
  double mip_objective = 0.0;
  int mip_status = 0;
  double mip_pinfeas = 0.0;
};

using KKT_solution_callback = int (*)(pPMmodel model, int unused_a, int unused_b, int* added);

struct KKT_pool {
  KKT_solution_callback solution_callback = nullptr;
  std::unique_ptr<MswPoolRecord> msw;
  ObjPoolRecord* obj_pool = nullptr;  // owned by the objective pool code
  int type = 0;                       // 1 LP, 5 MIP, 6 multistart
  int capacity = 0;                   // slots allocated; grows in steps of 10
  int count = 0;
  int cursor = 0;
  std::vector<std::unique_ptr<PoolSolution>> slots;  // capacity entries
  SolutionRecord statistics{};        // cumulative iteration totals
  unsigned int flags = 0;
  int sense = 1;
};

namespace pm {

inline constexpr int kPoolLP = 1;
inline constexpr int kPoolMIP = 5;
inline constexpr int kPoolMultistart = 6;

// A new pool of `type` for `model`; *error 0, 2010 (no model) or 2001.
KKT_pool* KKT_create_pool(ModelRecord* model, int type, int* error);
// Frees the parts `part` names: 6 or -1 the multistart part, -2 or -1 the
// stored solutions (-2 leaves an empty, usable pool), -1 the pool itself
// (the caller clears its pointer).
void KKT_delete(KKT_pool* pool, int part);
int KKT_getSize(const KKT_pool* pool);
double KKT_getObjAt(const KKT_pool* pool, int position);
int KKT_getCompositeIterCnt(const KKT_pool* pool, int type);
// Distance of a and b (b NULL: the norm of a) in the p-norm (p <= 0 the
// maximum norm); -1 when both are NULL, 0 for n <= 0.
double KKT_dist(int p, const double* a, const double* b, int n);
// Stores a solution in the pool unless it repeats a stored one (see the
// source for the rules per pool type). 0, 2009, 2010, 2001 or 2023 (the
// multistart's objective cutoff was reached; the solution is stored).
int KKT_load_sol2kkt(ModelRecord* model, const SolutionRecord* solution, KKT_pool* pool,
                     int pass, int print_level, int* position, const lt_time* start_time);
int KKT_load_mipsol2kkt(ModelRecord* model, const MIPSolutionRecord* solution, KKT_pool* pool,
                        int print_level, int* position);
// Puts stored solution `position` back into the model's result record.
int KKT_load_kkt2sol(ModelRecord* model, const KKT_pool* pool, int position);
int KKT_load_kkt2mipsol(ModelRecord* model, const KKT_pool* pool, int position);
// Deletes the model's three pools (multistart, LP, MIP) and clears the
// pointers; for the model's clear and delete.
void free_solution_pools(ModelRecord* model);

}  // namespace pm
