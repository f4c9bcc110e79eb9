// The textbook product-mix LP, and a real model solved through the simplex
// entry with its work record kept, for the tests that inspect or dump the
// record afterwards.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "framework_model.h"
#include "pemlo.h"

namespace fwtest {

// max 3x + 5y s.t. x <= 4, 2y <= 12, 3x + 2y <= 18 (the textbook product-mix
// LP, optimum x = 2, y = 6, value 36; duals -1.5 and -1 on rows 1 and 2),
// written as a minimization with an extra slack row x + y >= 1.
inline Lp product_mix() {
  Lp lp;
  lp.name = "product_mix";
  lp.sense = 1;
  lp.cost = {-3.0, -5.0};
  lp.a = {{1, 0}, {0, 2}, {3, 2}, {1, 1}};
  lp.rtype = "LLLG";
  lp.rhs = {4, 12, 18, 1};
  lp.lb = {0, 0};
  lp.ub = {kInf, kInf};
  return lp;
}
constexpr double kProductMixOptimum = -36.0;

// A model with the given integer parameters set, solved by `method` (1
// primal, 2 dual) with its work record kept; log() gathers the lines
// written after the solve.
class SolvedRun {
 public:
  SolvedRun(const Lp& lp, int method, std::initializer_list<std::pair<int, int>> int_params)
      : run_(lp) {
    if (!run_.model()) return;
    for (const auto& [id, value] : int_params) PMsetModelIntParameter(run_.model(), id, value);
    rc_ = run_.solve(method);
    PMsetModelLogfunc(run_.model(), append_line, &log_);
  }
  bool ok() { return run_.model() && run_.glp() && rc_ == 0; }
  GLP* glp() { return run_.glp(); }
  ModelRecord* model() { return run_.model(); }
  std::string& log() { return log_; }

 private:
  static void append_line(pPMmodel, const char* line, void* user) {
    static_cast<std::string*>(user)->append(line);
  }

  ModelRun run_;
  int rc_ = -1;
  std::string log_;
};

}  // namespace fwtest
