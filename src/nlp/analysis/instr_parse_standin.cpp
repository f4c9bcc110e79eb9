// Stand-in for the row parser of the expression engine (PMparseModel): the
// engine's expansion mode replaces this weak definition once it is in the
// library. Until then this parser splits each row into its constant, linear,
// quadratic and nonlinear parts with a small form algebra of its own: sums,
// differences, negation, products and quotients by constants, squares and
// constant powers are expanded; products of degree two are kept as
// quadratic terms; every other operator with a variable operand becomes an
// opaque nonlinear part over the variables it reads. Constant operands are
// folded for the elementary functions; an operator it cannot fold makes the
// row nonlinear.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "nlp/store/instr_load.h"
#include "nlp/store/instr_store.h"

namespace pm {

namespace {

struct Form {
  double constant = 0.0;
  std::map<int, double> linear;
  std::map<std::pair<int, int>, double> quadratic;  // first <= second: coefficient of x_i x_j
  std::set<int> nonlinear_vars;
  bool nonlinear = false;

  bool is_constant() const { return !nonlinear && linear.empty() && quadratic.empty(); }
  std::set<int> variables() const {
    std::set<int> all = nonlinear_vars;
    for (const auto& [j, v] : linear) all.insert(j);
    for (const auto& [p, v] : quadratic) {
      all.insert(p.first);
      all.insert(p.second);
    }
    return all;
  }
};

Form opaque(const std::vector<const Form*>& operands) {
  Form f;
  f.nonlinear = true;
  for (const Form* o : operands) {
    const std::set<int> vars = o->variables();
    f.nonlinear_vars.insert(vars.begin(), vars.end());
  }
  return f;
}

void scale(Form& f, double s) {
  f.constant *= s;
  for (auto& [j, v] : f.linear) v *= s;
  for (auto& [p, v] : f.quadratic) v *= s;
}

void add(Form& a, const Form& b, double sign) {
  a.constant += sign * b.constant;
  for (const auto& [j, v] : b.linear) a.linear[j] += sign * v;
  for (const auto& [p, v] : b.quadratic) a.quadratic[p] += sign * v;
  a.nonlinear_vars.insert(b.nonlinear_vars.begin(), b.nonlinear_vars.end());
  a.nonlinear = a.nonlinear || b.nonlinear;
}

Form multiply(const Form& a, const Form& b) {
  if (a.is_constant()) {
    Form r = b;
    if (r.nonlinear && a.constant == 0.0) return Form{};
    scale(r, a.constant);
    return r;
  }
  if (b.is_constant()) return multiply(b, a);
  if (a.nonlinear || b.nonlinear || !a.quadratic.empty() || !b.quadratic.empty())
    return opaque({&a, &b});
  Form r;
  r.constant = a.constant * b.constant;
  for (const auto& [j, v] : a.linear) r.linear[j] += v * b.constant;
  for (const auto& [j, v] : b.linear) r.linear[j] += v * a.constant;
  for (const auto& [i, u] : a.linear)
    for (const auto& [j, v] : b.linear) r.quadratic[{std::min(i, j), std::max(i, j)}] += u * v;
  return r;
}

// Folds a function of constant operands; false when this parser does not
// know the operator.
bool fold(int code, const std::vector<double>& x, double* out) {
  const double a = x.empty() ? 0.0 : x[0];
  const double b = x.size() > 1 ? x[1] : 0.0;
  switch (code) {
    case EP_PI:
      *out = std::numbers::pi;
      return true;
    case EP_TRUE:
      *out = 1.0;
      return true;
    case EP_FALSE:
      *out = 0.0;
      return true;
    case EP_POWER:
      *out = std::pow(a, b);
      return std::isfinite(*out);
    case EP_EQUAL:
      *out = a == b;
      return true;
    case EP_NOT_EQUAL:
      *out = a != b;
      return true;
    case EP_LTOREQ:
      *out = a <= b;
      return true;
    case EP_GTOREQ:
      *out = a >= b;
      return true;
    case EP_LTHAN:
      *out = a < b;
      return true;
    case EP_GTHAN:
      *out = a > b;
      return true;
    case EP_AND:
      *out = (a != 0.0 && b != 0.0);
      return true;
    case EP_OR:
      *out = (a != 0.0 || b != 0.0);
      return true;
    case EP_NOT:
      *out = a == 0.0;
      return true;
    case EP_ABS:
      *out = std::fabs(a);
      return true;
    case EP_SQRT:
      *out = std::sqrt(a);
      return a >= 0.0;
    case EP_LOG:
      *out = std::log10(a);
      return a > 0.0;
    case EP_LN:
      *out = std::log(a);
      return a > 0.0;
    case EP_SIN:
      *out = std::sin(a);
      return true;
    case EP_COS:
      *out = std::cos(a);
      return true;
    case EP_TAN:
      *out = std::tan(a);
      return true;
    case EP_ATAN:
      *out = std::atan(a);
      return true;
    case EP_EXP:
      *out = std::exp(a);
      return std::isfinite(*out);
    case EP_IF:
      *out = a != 0.0 ? b : x[2];
      return true;
    default:
      return false;
  }
}

struct RowParse {
  Form form;
  bool ok = true;
};

// Expands the code words begin .. end - 1 of a checked row.
RowParse parse_row(const std::vector<int>& code, int begin, int end,
                   const InstructionRecord& store) {
  std::vector<Form> stack;
  RowParse result;
  // The row check has run, so the stack never runs short; should it, the
  // row is reported malformed instead of read out of range.
  bool broken = false;
  auto pop = [&](int count) {
    if (count < 0 || static_cast<std::size_t>(count) > stack.size()) {
      broken = true;
      return std::vector<Form>(static_cast<std::size_t>(std::max(2, std::min(count, 4))));
    }
    std::vector<Form> operands(stack.end() - count, stack.end());
    stack.resize(stack.size() - static_cast<std::size_t>(count));
    return operands;
  };
  auto top = [&]() -> Form& {
    if (stack.empty()) {
      broken = true;
      stack.emplace_back();
    }
    return stack.back();
  };
  for (int p = begin; p < end;) {
    const int c = code[static_cast<std::size_t>(p)];
    if (c == 0) {
      ++p;
      continue;
    }
    const int words = argument_count(code.data(), p, end);
    auto w = [&](int k) { return code[static_cast<std::size_t>(p + k)]; };
    switch (c) {
      case EP_PUSH_NUM: {
        Form f;
        f.constant = nums_numval(store.numbers, store.specials, w(1));
        stack.push_back(f);
        break;
      }
      case EP_PUSH_VAR: {
        Form f;
        f.linear[w(1)] = 1.0;
        stack.push_back(f);
        break;
      }
      case EP_PUSH_STR:
      case EP_PUSH_SPAR:
        stack.push_back(Form{});
        break;
      case EP_VPUSH_NUM:
      case EP_VPUSH_VAR:
      case EP_VPUSH_STR:
        for (int k = 0; k < w(1); ++k) {
          Form f;
          if (c == EP_VPUSH_NUM) f.constant = nums_numval(store.numbers, store.specials, w(2 + k));
          if (c == EP_VPUSH_VAR && w(2 + k) != -8) f.linear[w(2 + k)] = 1.0;
          stack.push_back(f);
        }
        break;
      case EP_USRCOD:
        break;
      case EP_POSD:
      case EP_SETS:
      case EP_CARD:
      case EP_ALLDIFF:
        stack.push_back(Form{});
        break;
      case EP_LSQ:
        top() = opaque({&top()});
        break;
      case EP_PLUS:
      case EP_MINUS: {
        auto o = pop(2);
        add(o[0], o[1], c == EP_PLUS ? 1.0 : -1.0);
        stack.push_back(std::move(o[0]));
        break;
      }
      case EP_NEGATE:
        scale(top(), -1.0);
        break;
      case EP_POSATE:
        break;
      case EP_PERCENT:
        scale(top(), 0.01);
        break;
      case EP_MULTIPLY: {
        auto o = pop(2);
        stack.push_back(multiply(o[0], o[1]));
        break;
      }
      case EP_SQR: {
        auto o = pop(1);
        stack.push_back(multiply(o[0], o[0]));
        break;
      }
      case EP_DIVIDE: {
        auto o = pop(2);
        if (o[1].is_constant() && o[1].constant != 0.0) {
          scale(o[0], 1.0 / o[1].constant);
          stack.push_back(std::move(o[0]));
        } else if (o[0].is_constant() && o[1].is_constant()) {
          stack.push_back(opaque({}));  // a division by zero is the evaluator's to report
        } else {
          stack.push_back(opaque({&o[0], &o[1]}));
        }
        break;
      }
      case EP_POWER: {
        auto o = pop(2);
        if (o[1].is_constant() && !o[0].is_constant() && o[1].constant == 2.0) {
          stack.push_back(multiply(o[0], o[0]));
        } else if (o[1].is_constant() && !o[0].is_constant() && o[1].constant == 1.0) {
          stack.push_back(std::move(o[0]));
        } else if (o[1].is_constant() && !o[0].is_constant() && o[1].constant == 0.0) {
          Form one;
          one.constant = 1.0;
          stack.push_back(one);
        } else if (o[0].is_constant() && o[1].is_constant()) {
          double v = 0.0;
          stack.push_back(fold(c, {o[0].constant, o[1].constant}, &v) ? Form{v, {}, {}, {}, false}
                                                                      : opaque({}));
        } else {
          stack.push_back(opaque({&o[0], &o[1]}));
        }
        break;
      }
      case EP_SUM:
      case EP_AVG: {
        const int n = w(1);
        auto o = pop(n);
        Form sum;
        for (const Form& f : o) add(sum, f, 1.0);
        if (c == EP_AVG) scale(sum, 1.0 / n);
        stack.push_back(std::move(sum));
        break;
      }
      default: {
        // everything else: fold constants, else an opaque function
        int pops = single_word_pops(c), pushes = 1;
        if (pops < 0) {
          const int n = words > 1 ? w(1) : 0;
          pops = static_cast<int>(counted_pops(c, n, c == EP_SUMPROD ? w(2) : 0));
        }
        auto o = pop(pops);
        bool constant = true;
        std::vector<double> values;
        std::vector<const Form*> refs;
        for (const Form& f : o) {
          constant = constant && f.is_constant();
          values.push_back(f.constant);
          refs.push_back(&f);
        }
        double v = 0.0;
        for (int k = 0; k < pushes; ++k) {
          if (constant && words == 1 && fold(c, values, &v))
            stack.push_back(Form{v, {}, {}, {}, false});
          else
            stack.push_back(opaque(refs));
        }
        break;
      }
    }
    p += words;
  }
  if (broken || stack.size() != 1) {
    result.ok = false;
    return result;
  }
  result.form = std::move(stack.back());
  return result;
}

// Column-compressed linear part of one set.
struct ColumnEntries {
  std::vector<std::vector<std::pair<int, std::pair<double, int>>>> columns;  // row, value, mark
};

void store_columns(const ColumnEntries& entries, int n, IntVector& starts, IntVector& rows,
                   IntVector& marks, DoubleVector& values, int* count) {
  int total = 0;
  for (const auto& column : entries.columns) total += static_cast<int>(column.size());
  ivec_reset(starts, n + 1, n + 1);
  ivec_reset(rows, std::max(total, 64), total);
  ivec_reset(marks, std::max(total, 64), total);
  dvec_reset(values, std::max(total, 64), total);
  int k = 0;
  for (int j = 0; j < n; ++j) {
    starts.data[static_cast<std::size_t>(j)] = k;
    for (const auto& [row, vm] : entries.columns[static_cast<std::size_t>(j)]) {
      rows.data[static_cast<std::size_t>(k)] = row;
      values.data[static_cast<std::size_t>(k)] = vm.first;
      marks.data[static_cast<std::size_t>(k)] = vm.second;
      ++k;
    }
  }
  starts.data[static_cast<std::size_t>(n)] = k;
  *count = k;
}

}  // namespace

__attribute__((weak)) int PMparseModel(ModelRecord* model) {
  if (!model || !model->instructions) return PMERR_NULL_POINTER;
  return api_guard([&]() -> int {
    InstructionRecord& s = *model->instructions;
    const int n = s.variables.count;
    const bool quadcheck = s.quadratic_check != 0;
    std::vector<int> nl_marks(static_cast<std::size_t>(n), 0);
    for (int set = 0; set < 2; ++set) {
      EquationRecord& e = set == 0 ? *s.objectives : *s.constraints;
      ColumnEntries entries;
      entries.columns.resize(static_cast<std::size_t>(n));
      int nl_pairs = 0;
      for (int i = 0; i < e.row_count; ++i) {
        RowParse parsed = parse_row(e.code, e.begin[static_cast<std::size_t>(i)],
                                    e.end[static_cast<std::size_t>(i)], s);
        if (!parsed.ok) {
          s.error_row = set == 0 ? -1 : i;
          return PMERR_INSTRUCT_SYNTAX_ERROR;
        }
        Form& f = parsed.form;
        const bool quadratic_row = !f.nonlinear && !f.quadratic.empty();
        const bool extract_quadratic = quadratic_row && quadcheck && (set == 1 || i == 0);
        const bool nonlinear_row = f.nonlinear || (quadratic_row && !extract_quadratic);
        std::set<int> nl_vars;
        if (nonlinear_row) {
          nl_vars = f.nonlinear_vars;
          for (const auto& [p, v] : f.quadratic) {
            nl_vars.insert(p.first);
            nl_vars.insert(p.second);
          }
        }
        // the row's kind (a list-operator row keeps what the check gave it)
        int& kind = e.nonlinearity[static_cast<std::size_t>(i)];
        if (nonlinear_row)
          kind = 1;
        else if (extract_quadratic)
          kind = 2;
        else if (kind != 3)
          kind = 0;
        std::map<int, std::pair<double, int>> row_entries;
        for (const auto& [j, v] : f.linear)
          if (v != 0.0 || nl_vars.count(j)) row_entries[j] = {v, 0};
        for (int j : nl_vars) {
          auto& entry = row_entries[j];
          entry.second = 1;
          nl_marks[static_cast<std::size_t>(j)] = 1;
          ++nl_pairs;
        }
        for (const auto& [j, vm] : row_entries)
          entries.columns[static_cast<std::size_t>(j)].push_back({i, vm});
        if (set == 0) {
          for (const auto& [j, v] : f.linear)
            s.objective_coefs.data[static_cast<std::size_t>(i) * n + j] = v;
          s.objective_constants.data[static_cast<std::size_t>(i)] = f.constant;
        } else {
          s.rhs.data[static_cast<std::size_t>(i)] = -f.constant;
        }
        if (extract_quadratic) {
          // terms of 0.5 x'Qx: a square x_j^2 with coefficient a is Q_jj = 2a,
          // a product x_i x_j with coefficient a is Q_ij = Q_ji = a
          for (const auto& [p, v] : f.quadratic) {
            ivec_push(s.qc_rows, set == 0 ? -1 : i);
            ivec_push(s.qc_first, p.first);
            ivec_push(s.qc_second, p.second);
            dvec_push(s.qc_coefs, p.first == p.second ? 2.0 * v : v);
            ++s.qc_count;
          }
        }
      }
      if (set == 0) {
        store_columns(entries, n, s.obj_col_starts, s.obj_row_indices, s.obj_marks, s.obj_values,
                      &s.obj_lin_nonzeros);
        s.obj_nl_nonzeros = nl_pairs;
      } else {
        store_columns(entries, n, s.con_col_starts, s.con_row_indices, s.con_marks, s.con_values,
                      &s.con_lin_nonzeros);
        s.con_nl_nonzeros = nl_pairs;
      }
    }
    for (int j = 0; j < n; ++j)
      s.nonlinear_var_marks.data[static_cast<std::size_t>(j)] =
          nl_marks[static_cast<std::size_t>(j)];
    return 0;
  });
}

}  // namespace pm
