// Test support of the simplex framework: an LP of the dual fixture loaded
// into a real model (PMloadLPData), solved through PMsplexOptimize, and an
// independent check of the installed solution in the user's terms: primal
// rows and bounds, slacks, reduced costs d = c - A'y, the sign conditions of
// the objective sense and complementary slackness.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dual_fixture.h"
#include "model/record/model.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/entry/splex_entry.h"
#include "simplex/record/splex_pam.h"

namespace fwtest {

using dualtest::kInf;
using dualtest::Lp;

// A dense LP from its parts: sense (1 minimize, -1 maximize), costs, rows
// of A, row types, right-hand sides and column bounds.
inline Lp make_lp(int sense, std::vector<double> c, std::vector<std::vector<double>> a,
                  std::string rtype, std::vector<double> rhs, std::vector<double> lb,
                  std::vector<double> ub) {
  return dualtest::make_lp("", sense, std::move(c), std::move(a), rtype.c_str(), std::move(rhs),
                           std::move(lb), std::move(ub));
}

class ModelRun {
 public:
  explicit ModelRun(const Lp& lp) : lp_(lp) {
    int rc = 0;
    env_ = PMcreateEnv(&rc, nullptr);
    model_ = env_ ? PMcreateModel(env_, &rc) : nullptr;
    if (!model_) return;
    PMsetModelLogfunc(model_, [](pPMmodel, const char* line, void* user) {
      static_cast<std::string*>(user)->append(line);
    }, &log_);
    const int m = lp.m(), n = lp.n();
    std::vector<int> beg, ind;
    std::vector<double> val;
    for (int j = 0; j < n; ++j) {
      beg.push_back(static_cast<int>(ind.size()));
      if (!lp.cols.empty()) {
        for (const auto& e : lp.cols[static_cast<size_t>(j)]) {
          ind.push_back(e.first);
          val.push_back(e.second);
        }
      } else {
        for (int i = 0; i < m; ++i) {
          const double a = lp.a[static_cast<size_t>(i)][static_cast<size_t>(j)];
          if (a != 0.0) {
            ind.push_back(i);
            val.push_back(a);
          }
        }
      }
    }
    beg.push_back(static_cast<int>(ind.size()));
    load_rc_ = PMloadLPData(model_, m, n, lp.sense, lp.objconst, lp.cost.data(), lp.rhs.data(),
                            lp.rtype.c_str(), static_cast<int>(ind.size()), beg.data(), nullptr,
                            val.data(), ind.data(), lp.lb.data(), lp.ub.data());
  }
  ~ModelRun() {
    if (model_) PMdeleteModel(&model_);
    if (env_) PMdeleteEnv(&env_);
  }
  ModelRun(const ModelRun&) = delete;
  ModelRun& operator=(const ModelRun&) = delete;

  ModelRecord* model() { return model_; }
  GLP* glp() { return model_ ? model_->glp : nullptr; }
  SolutionRecord* sol() { return model_ ? model_->sol : nullptr; }
  SplexPam* pam() { return model_->splex_pam; }
  int load_rc() const { return load_rc_; }
  const std::string& log() const { return log_; }
  const Lp& lp() const { return lp_; }

  int solve(int method) { return pm::PMsplexOptimize(model_, method); }

  double a(int i, int j) const {
    if (lp_.cols.empty()) return lp_.a[static_cast<size_t>(i)][static_cast<size_t>(j)];
    for (const auto& e : lp_.cols[static_cast<size_t>(j)])
      if (e.first == i) return e.second;
    return 0.0;
  }

  // Largest violation of the optimality conditions of the installed
  // solution, scaled by 1 + magnitude; `what` names the worst.
  double kkt(std::string* what) const {
    const SolutionRecord* s = model_->sol;
    const int m = lp_.m(), n = lp_.n();
    const double sense = lp_.sense;
    double worst = 0.0;
    auto note = [&](double v, const std::string& label) {
      if (v > worst) {
        worst = v;
        if (what) *what = label;
      }
    };
    for (int j = 0; j < n; ++j) {
      const double x = s->primal[j];
      const double l = lp_.lb[static_cast<size_t>(j)], u = lp_.ub[static_cast<size_t>(j)];
      if (l > -kInf) note((l - x) / (1 + std::fabs(l)), "lower bound of " + std::to_string(j));
      if (u < kInf) note((x - u) / (1 + std::fabs(u)), "upper bound of " + std::to_string(j));
      double d = lp_.cost[static_cast<size_t>(j)];
      for (int i = 0; i < m; ++i) d -= a(i, j) * s->dual[i];
      note(std::fabs(d - s->reduced_costs[j]) / (1 + std::fabs(d)), "reduced cost of " + std::to_string(j));
      // Minimization form: sd >= 0 away from the upper bound, <= 0 away
      // from the lower bound.
      // Complementarity: a wrong-signed reduced cost needs the column at
      // the bound; the residual is the smaller of the two (relative).
      const double sd = sense * d;
      const double scale = 1 + std::fabs(lp_.cost[static_cast<size_t>(j)]);
      const double above = l > -kInf ? (x - l) / (1 + std::fabs(l)) : kInf;
      const double below = u < kInf ? (u - x) / (1 + std::fabs(u)) : kInf;
      note(std::min(above, sd / scale), "dj sign (above lower) of " + std::to_string(j));
      note(std::min(below, -sd / scale), "dj sign (below upper) of " + std::to_string(j));
    }
    for (int i = 0; i < m; ++i) {
      double r = 0.0;
      for (int j = 0; j < n; ++j) r += a(i, j) * s->primal[j];
      const double b = lp_.rhs[static_cast<size_t>(i)];
      const char t = lp_.rtype[static_cast<size_t>(i)];
      const double sc = 1 + std::fabs(b);
      note(std::fabs(s->slacks[i] - (b - r)) / sc, "slack of row " + std::to_string(i));
      if (t == 'L' || t == 'E') note((r - b) / sc, "row " + std::to_string(i) + " above rhs");
      if (t == 'G' || t == 'E') note((b - r) / sc, "row " + std::to_string(i) + " below rhs");
      const double sy = sense * s->dual[i];
      if (t == 'L') note(sy, "dual sign of L row " + std::to_string(i));
      if (t == 'G') note(-sy, "dual sign of G row " + std::to_string(i));
      if (t == 'N') note(std::fabs(sy), "dual of free row " + std::to_string(i));
      if (t != 'E')
        note(std::min(std::fabs(b - r) / sc, std::fabs(s->dual[i])),
             "complementarity of row " + std::to_string(i));
    }
    return worst;
  }

  double objective_of_primal() const {
    double z = lp_.objconst;
    for (int j = 0; j < lp_.n(); ++j) z += lp_.cost[static_cast<size_t>(j)] * model_->sol->primal[j];
    return z;
  }

 private:
  Lp lp_;
  pPMenv env_ = nullptr;
  pPMmodel model_ = nullptr;
  std::string log_;
  int load_rc_ = -1;
};

}  // namespace fwtest
