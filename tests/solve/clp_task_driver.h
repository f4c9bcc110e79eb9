// A test-only outside-solver driver over Clp's C interface, installed with
// PMinstalExternalSolver as kind 8: each slot does what a real driver's
// would, so that the task route can be checked against a real solver.
// Counters record how often a task was made and deleted.
#pragma once

#include <coin/Clp_C_Interface.h>

#include <cmath>
#include <vector>

#include "pemlo.h"

namespace clp_driver {

constexpr double kClpInf = 1.7976931348623157e308;

struct Counters {
  int created = 0;
  int deleted = 0;
  int optimized = 0;
  int last_method = -1;
};
inline Counters& counters() {
  static Counters c;
  return c;
}

struct Task {
  Clp_Simplex* clp = nullptr;
  int m = 0, n = 0;
  double sense = 1.0, constant = 0.0;
  std::vector<double> b;
  std::vector<char> types;
};

inline void* CreateModel(pPMmodel, void*, int* error) {
  *error = 0;
  ++counters().created;
  auto* t = new Task;
  t->clp = Clp_newModel();
  Clp_setLogLevel(t->clp, 0);
  return t;
}
inline int DeleteModel(void** task) {
  if (!task || !*task) return 0;
  auto* t = static_cast<Task*>(*task);
  Clp_deleteModel(t->clp);
  delete t;
  *task = nullptr;
  ++counters().deleted;
  return 0;
}
inline int LoadLPData(pPMmodel model, void* task, int m, int n, int sense, double constant,
                      double* c, double* b, char* senses, int, int* starts, int* lengths,
                      double* values, int* rows, double* lower, double* upper) {
  auto* t = static_cast<Task*>(task);
  t->m = m;
  t->n = n;
  t->sense = sense;
  t->constant = constant;
  t->b.assign(b, b + m);
  t->types.assign(senses, senses + m);
  // Compact columns, and row bounds from senses and the model's ranges.
  std::vector<int> st{0}, ind;
  std::vector<double> val;
  for (int j = 0; j < n; ++j) {
    for (int k = starts[j]; k < starts[j] + lengths[j]; ++k) {
      ind.push_back(rows[k]);
      val.push_back(values[k]);
    }
    st.push_back(static_cast<int>(ind.size()));
  }
  std::vector<double> ranges(m + 1, 0.0), rl(m), ru(m);
  if (PMgetRangeData(model, ranges.data()) != 0) ranges.assign(m + 1, 0.0);
  for (int i = 0; i < m; ++i) {
    const double r = ranges[i];
    const bool ranged = r != 0.0 && std::fabs(r) < 1e30;
    switch (senses[i]) {
      case 'L': rl[i] = ranged ? b[i] - std::fabs(r) : -kClpInf; ru[i] = b[i]; break;
      case 'G': rl[i] = b[i]; ru[i] = ranged ? b[i] + std::fabs(r) : kClpInf; break;
      case 'E':
        rl[i] = ranged && r < 0 ? b[i] + r : b[i];
        ru[i] = ranged && r > 0 ? b[i] + r : b[i];
        break;
      default: rl[i] = -kClpInf; ru[i] = kClpInf; break;
    }
  }
  std::vector<double> lo(lower, lower + n), up(upper, upper + n);
  for (double& v : lo) if (v <= -1e30) v = -kClpInf;
  for (double& v : up) if (v >= 1e30) v = kClpInf;
  Clp_loadProblem(t->clp, n, m, st.data(), ind.data(), val.data(), lo.data(), up.data(), c,
                  rl.data(), ru.data());
  Clp_setOptimizationDirection(t->clp, sense);
  Clp_setObjectiveOffset(t->clp, -constant);
  return 0;
}
inline int LoadBasis(pPMmodel, void*, int*, int*) { return 0; }
inline int SetInt(pPMmodel, void*, int, int) { return 0; }
inline int SetDou(pPMmodel, void*, int, double) { return 0; }
inline int Optimize(pPMmodel, void* task, int method, int* status) {
  auto* t = static_cast<Task*>(task);
  ++counters().optimized;
  counters().last_method = method;
  if (method == 3) Clp_initialBarrierSolve(t->clp);
  else if (method == 1) Clp_initialPrimalSolve(t->clp);
  else Clp_initialDualSolve(t->clp);
  *status = Clp_status(t->clp) == 0 ? 2 : 12;
  return 0;
}
inline int GetInfo(pPMmodel, void* task, int key, void* result) {
  auto* t = static_cast<Task*>(task);
  if (key == 11227) {
    *static_cast<double*>(result) = Clp_numberIterations(t->clp);
    return 0;
  }
  return PMERR_INFO_NOT_AVAILABLE;
}
inline int GetSolution2(pPMmodel, void* task, int, int* model_status, int* primal_status,
                        int* dual_status, int* basis_status, int* cstat, int* rstat, double* x,
                        double* slacks, double* duals, double* dj, double* pobj, double* dobj,
                        double* pinf, double* dinf) {
  auto* t = static_cast<Task*>(task);
  const int s = Clp_status(t->clp);
  const int st = s == 0 ? 2 : s == 1 ? 3 : s == 2 ? 4 : 12;
  *model_status = *primal_status = st;
  *dual_status = s == 0 ? 1 : s == 1 ? 4 : s == 2 ? 3 : 12;
  *basis_status = s == 0 ? 2 : 13;
  const double* cx = Clp_getColSolution(t->clp);
  const double* act = Clp_getRowActivity(t->clp);
  const double* y = Clp_getRowPrice(t->clp);
  const double* d = Clp_getReducedCost(t->clp);
  for (int j = 0; j < t->n; ++j) {
    x[j] = cx[j];
    dj[j] = d[j];
    // Clp: 0 free, 1 basic, 2 at upper, 3 at lower, 4 superbasic, 5 fixed.
    const int c = Clp_getColumnStatus(t->clp, j);
    cstat[j] = c == 1 ? 0 : c == 2 ? -2 : c == 0 ? -3 : c == 4 ? -4 : -1;
  }
  for (int i = 0; i < t->m; ++i) {
    slacks[i] = t->b[i] - act[i];
    duals[i] = y[i];
    const int r = Clp_getRowStatus(t->clp, i);
    rstat[i] = r == 1 ? i : r == 2 ? -2 : -1;
  }
  *pobj = *dobj = Clp_objectiveValue(t->clp);
  *pinf = *dinf = 0.0;
  return 0;
}

inline int Install(pPMenv env, int kind) {
  using F = PMxsFunc;
  static int handle = 0;
  return PMinstalExternalSolver(
      env, kind, &handle, nullptr, reinterpret_cast<F>(CreateModel),
      reinterpret_cast<F>(DeleteModel), reinterpret_cast<F>(LoadLPData), nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      reinterpret_cast<F>(LoadBasis), reinterpret_cast<F>(SetInt), reinterpret_cast<F>(SetDou),
      reinterpret_cast<F>(Optimize), reinterpret_cast<F>(GetInfo),
      reinterpret_cast<F>(GetSolution2), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace clp_driver
