// The barrier, conic and nonlinear paths of the solve dispatch, the
// quadratic evaluation callbacks that serve quadratic models to the NLP
// solvers, and the solver services those paths call.
#pragma once

#include "pemlo.h"

struct ModelRecord;
struct post_stack;

namespace pm {

// NLP solver codes (PM_IPARAM_NLP_SOLVER and the code argument).
constexpr int kNlpBarrier = 3;
constexpr int kNlpFree = 4;
constexpr int kNlpLeastSquares = 5;
constexpr int kNlpQp = 6;
constexpr int kNlpConopt = 7;
constexpr int kNlpSlp = 8;
constexpr int kNlpMultistart = 9;
constexpr int kNlpIpopt = 10;
constexpr int kNlpNlopt = 11;

// ---- barrier, conic and convexity (barrier.cpp) ----

// 1 for a model with cone nonzeros, no semidefinite blocks, no quadratic
// terms and only power and exponential cones.
int is_convex_cone_model(const ModelRecord* model);
// Re-solves a copy of a convex cone model by the NLP path from the barrier's
// point and takes its solution over (local optimal read as optimal).
int BarrierOptimizer_NLP_refine(ModelRecord* model, int print_level);
int optimize_conic(ModelRecord* model, int* status);
int check_convexity(ModelRecord* model);

// ---- NLP path (nlp_path.cpp) ----

int PMoptimizeNLPsub(ModelRecord* model, int code);
int do_the_nlp_opt(ModelRecord* model, int code, int presolve_level);

// ---- quadratic callbacks (qp_callbacks.cpp) ----

// Builds the model's quadratic evaluation structure unless it has one: 0 or
// 2001.
int build_qp_structure(ModelRecord* model);
int QP_Funcalc(pPMmodel model, void* data, int row, double* x, int hint, double base,
               double* value, void* reserved);
int QP_Gradcalc(pPMmodel model, void* data, int row, double* x, double* lower, double* upper,
                int new_point, int count, int* columns, double* partials);
// Ascending order of ints for qsort.
int compare_int(const void* a, const void* b);

// ---- services of other subsystems (nlp_services_standin.cpp until built) ----

int MOSEKoptimize(ModelRecord* model, int print_level, int presolve_level);
int MOSEKoptimize_pre(ModelRecord* model, int print_level, int presolve_level);
int conopt_slp2con3(ModelRecord* model, int mode, void* reserved, int* a, int* b, int* c);
int conopt_mswopt(ModelRecord* model);
int PMoptimizeSLP(ModelRecord* model, void* reserved);
int PMsolveLSQ(ModelRecord* model, void* reserved);
int PMoptimizeQP(ModelRecord* model, void* reserved);
int PMloadData2Inst(ModelRecord* model);
int PMmodelAggregationFull(ModelRecord** copy, ModelRecord* model, int* status);
int PMrestoreSolution(ModelRecord* copy, ModelRecord* model);
int genpre_postsolv_prob(ModelRecord* copy, ModelRecord* model, ::post_stack* stack, int mode);

// The services above as the paths call them: tests swap in scripted
// solvers here (and put the table back afterwards).
struct NlpServices {
  int (*mosek)(ModelRecord*, int, int) = MOSEKoptimize;
  int (*mosek_pre)(ModelRecord*, int, int) = MOSEKoptimize_pre;
  int (*conopt)(ModelRecord*, int, void*, int*, int*, int*) = conopt_slp2con3;
  int (*multistart)(ModelRecord*) = conopt_mswopt;
  int (*slp)(ModelRecord*, void*) = PMoptimizeSLP;
  int (*least_squares)(ModelRecord*, void*) = PMsolveLSQ;
  int (*qp)(ModelRecord*, void*) = PMoptimizeQP;
  int (*ipopt)(ModelRecord*, int*, void*);
  int (*nlopt)(ModelRecord*, int*, void*);
  int (*to_instructions)(ModelRecord*) = PMloadData2Inst;
  int (*aggregate)(ModelRecord**, ModelRecord*, int*) = PMmodelAggregationFull;
  int (*restore)(ModelRecord*, ModelRecord*) = PMrestoreSolution;
  int (*presolve)(ModelRecord*, ModelRecord**, ::post_stack*, int, int, int, int*, int, double,
                  int, int, int, int);
  int (*postsolve)(ModelRecord*, ModelRecord*, ::post_stack*, int) = genpre_postsolv_prob;
};
NlpServices& nlp_services();

}  // namespace pm
