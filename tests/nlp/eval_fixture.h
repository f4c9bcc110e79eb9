// A model whose constraint rows are the expressions under test, and calls
// of the interpreter on them: value, one partial derivative, an enclosure
// over a box, and the expansion of a row read back as constant, linear and
// quadratic coefficients.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../support/env_model_fixture.h"
#include "model/record/model.h"
#include "nlp/eval/interpreter.h"
#include "nlp/store/instr_store.h"
#include "pemlo.h"

namespace evaltest {

// Words of a row.
using Row = std::vector<int>;

inline Row var(int j) { return {EP_PUSH_VAR, j}; }
inline Row num(int k) { return {EP_PUSH_NUM, k}; }
inline Row cat(std::initializer_list<Row> parts) {
  Row out;
  for (const Row& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One evaluation's outputs.
struct Eval {
  int rc = -1;
  double value = 0, deriv = 0, lower = 0, upper = 0;
};

// The expansion of a row: constant, linear coefficients, marked variables,
// quadratic coefficients of x_i x_j (i <= j).
struct Expansion {
  int rc = -1;
  int kind = -1;  // the row's nonlinearity entry
  double constant = 0;
  std::map<int, double> linear;
  std::map<int, int> marks;
  std::map<std::pair<int, int>, double> quadratic;
  bool has_quadratic = false;
};

class EvalModel : public pm_test::EnvModelTest<> {
 protected:
  // Loads n variables, the numbers and one 'E' row per expression; the
  // objective is x0; `keep_code` 0 lets a linear model drop its code. 0 or
  // the loader's code.
  int load(int n, std::vector<double> numbers, const std::vector<Row>& rows, int quadcheck = 1,
           int keep_code = 1) {
    n_ = n;
    std::vector<int> code = {EP_PUSH_VAR, 0};
    std::vector<int> obj_begin = {0}, obj_length = {2}, con_begin, con_length;
    std::string types;
    for (const Row& r : rows) {
      con_begin.push_back(static_cast<int>(code.size()));
      con_length.push_back(static_cast<int>(r.size()));
      code.insert(code.end(), r.begin(), r.end());
      types.push_back('E');
    }
    std::vector<double> lower(n, -1e30), upper(n, 1e30);
    int sense = 1;
    if (int rc = PMsetModelIntParameter(model_, PM_IPARAM_INSTRUCT_LOADTYPE, keep_code)) return rc;
    if (int rc = PMsetModelIntParameter(model_, PM_IPARAM_NLP_QUADCHK, quadcheck)) return rc;
    return PMloadInstruct(model_, static_cast<int>(rows.size()), 1, n,
                          static_cast<int>(numbers.size()), &sense, types.c_str(), nullptr,
                          code.data(), static_cast<int>(code.size()), nullptr,
                          numbers.empty() ? nullptr : numbers.data(), nullptr, obj_begin.data(),
                          obj_length.data(), con_begin.data(), con_length.data(), lower.data(),
                          upper.data());
  }
  Eval value(int row, std::vector<double> x) {
    Eval e;
    x.resize(static_cast<std::size_t>(n_), 0.0);
    e.rc = PMexecuteInstruct(model_, 1, 1, row, 0, 0, 0, x.data(), nullptr, nullptr, &e.value,
                             nullptr, nullptr, nullptr);
    return e;
  }
  Eval partial(int row, std::vector<double> x, int j) {
    Eval e;
    x.resize(static_cast<std::size_t>(n_), 0.0);
    e.rc = PMexecuteInstruct(model_, 2, 1, row, j, 0, 0, x.data(), nullptr, nullptr, &e.value,
                             &e.deriv, nullptr, nullptr);
    return e;
  }
  Eval enclosure(int row, std::vector<double> lo, std::vector<double> hi) {
    Eval e;
    lo.resize(static_cast<std::size_t>(n_), 0.0);
    hi.resize(static_cast<std::size_t>(n_), 0.0);
    e.rc = PMexecuteInstruct(model_, 3, 1, row, 0, 0, 0, nullptr, lo.data(), hi.data(), nullptr,
                             nullptr, &e.lower, &e.upper);
    return e;
  }
  // Central difference of the row by variable j.
  double difference(int row, std::vector<double> x, int j, double h = 1e-6) {
    x.resize(static_cast<std::size_t>(n_), 0.0);
    std::vector<double> up = x, down = x;
    up[static_cast<std::size_t>(j)] += h;
    down[static_cast<std::size_t>(j)] -= h;
    return (value(row, up).value - value(row, down).value) / (2 * h);
  }
  Expansion expand(int row) {
    Expansion out;
    out.rc = PMexecuteInstruct(model_, 0, 1, row, 0, 0, 0, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
    InstructionRecord& s = *model_->instructions;
    out.kind = s.constraints->nonlinearity[static_cast<std::size_t>(row)];
    if (out.rc) return out;
    auto at = [](auto& v, int k) -> auto& { return v.data[static_cast<std::size_t>(k)]; };
    const int lf = at(s.linearFormStack, 0), qf = at(s.quadFormStack, 0);
    for (int n = lf; n >= 0; n = at(s.next, n)) {
      if (at(s.mark, n) > 0)
        out.marks[at(s.var, n)] = 1;
      else
        out.linear[at(s.var, n)] = at(s.coef, n);
    }
    out.constant = at(s.valueStack, 0);
    if (qf >= 0) {
      out.has_quadratic = true;
      out.linear.clear();
      out.constant = 0;
      for (int o = qf; o >= 0; o = at(s.next, o))
        for (int n = at(s.mark, o); n >= 0; n = at(s.next, n)) {
          const int i = at(s.var, o), j = at(s.var, n);
          const double c = at(s.coef, n);
          if (i < 0 && j < 0)
            out.constant += c;
          else if (i < 0)
            out.linear[j] += c;
          else
            out.quadratic[{i, j}] += c;
        }
    }
    pm::instr_release_expansion(s);
    return out;
  }
  // Value of an expansion at x.
  static double expansion_value(const Expansion& e, const std::vector<double>& x) {
    double v = e.constant;
    for (const auto& [j, c] : e.linear) v += c * x[static_cast<std::size_t>(j)];
    for (const auto& [p, c] : e.quadratic)
      v += c * x[static_cast<std::size_t>(p.first)] * x[static_cast<std::size_t>(p.second)];
    return v;
  }
  int n_ = 0;
};

}  // namespace evaltest
