// Loading an instruction-list model: checks every row, copies the code into
// the store, splits the rows into their linear, quadratic and nonlinear
// parts, hands those to the model's LP, QP and NLP loaders, and keeps the
// code when the model is not linear (or when the host asks for it).
#include "nlp/store/instr_load.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/api_guard.h"
#include "core/env.h"
#include "model/record/model.h"
#include "model/pool/pools.h"
#include "model/record/results.h"
#include "nlp/eval/funcalc_standin.h"
#include "nlp/store/instr_store.h"
#include "simplex/entry/timelapsed.h"

namespace pm {

namespace {

// Progress locations of a load: its start and the end of its data loads.
constexpr int kLoadStartLocation = 7;
constexpr int kLoadEndLocation = 9;
// An evaluation outside an operator's domain, reported to the host as 2019.
constexpr int kDomainError = 11;

// Degree of a stack entry in the row check.
constexpr int kConstant = 0;
constexpr int kLinear = 1;
constexpr int kNonlinear = 2;

int product_degree(int a, int b) {
  if (a == kNonlinear || b == kNonlinear || (a == kLinear && b == kLinear)) return kNonlinear;
  return std::max(a, b);
}

}  // namespace

int CheckNonlinearRow(const int* code, int begin, int end, int variable_count,
                      std::vector<int>& degrees, int number_offset, int number_count,
                      int* row_class) {
  constexpr int kSyntax = PMERR_INSTRUCT_SYNTAX_ERROR;
  degrees.clear();
  if (degrees.capacity() < 64) degrees.reserve(64);
  bool relocate = false, stochastic = false, list_operator = false;
  auto pop = [&](long long count, int* out_max) {
    if (count < 0 || static_cast<long long>(degrees.size()) < count) return false;
    int m = kConstant;
    for (long long k = 0; k < count; ++k) {
      m = std::max(m, degrees.back());
      degrees.pop_back();
    }
    if (out_max) *out_max = m;
    return true;
  };
  auto number_ok = [&](int operand) {
    const long long k =
        relocate && operand >= 0 ? static_cast<long long>(operand) + number_offset : operand;
    return k >= -8 && k < number_count;
  };
  for (int p = begin; p < end;) {
    const int c = code[p];
    if (c == 0) {
      ++p;
      continue;
    }
    if (c < 1001 || c > 1192 || c == 1099) return kSyntax;
    const int words = argument_count(code, p, end);
    if (words < 1 || words > end - p) return kSyntax;
    auto w = [&](int k) { return code[p + k]; };
    int m = 0;
    switch (c) {
      case EP_PUSH_NUM:
        if (!number_ok(w(1))) return kSyntax;
        degrees.push_back(kConstant);
        break;
      case EP_PUSH_STR:
        degrees.push_back(kConstant);
        break;
      case EP_PUSH_SPAR:
        stochastic = true;
        degrees.push_back(kConstant);
        break;
      case EP_PUSH_VAR:
        if (w(1) < 0 || w(1) >= variable_count) return kSyntax;
        degrees.push_back(kLinear);
        break;
      case EP_VPUSH_NUM:
      case EP_VPUSH_VAR:
      case EP_VPUSH_STR:
        if (w(1) < 1) return kSyntax;
        for (int k = 0; k < w(1); ++k) {
          const int operand = w(2 + k);
          // -8 in a variable list stands for the constant 0
          const bool zero = c == EP_VPUSH_VAR && operand == -8;
          if (c == EP_VPUSH_VAR && !zero && (operand < 0 || operand >= variable_count))
            return kSyntax;
          if (c == EP_VPUSH_NUM && !number_ok(operand)) return kSyntax;
          degrees.push_back(c == EP_VPUSH_VAR && !zero ? kLinear : kConstant);
        }
        break;
      case EP_USRCOD:
        if (w(1) == kNumberRelocationMarker) relocate = true;
        break;
      case EP_PLUS:
      case EP_MINUS: {
        int b = 0, a = 0;
        if (!pop(1, &b) || !pop(1, &a)) return kSyntax;
        degrees.push_back(std::max(a, b));
        break;
      }
      case EP_MULTIPLY: {
        int b = 0, a = 0;
        if (!pop(1, &b) || !pop(1, &a)) return kSyntax;
        degrees.push_back(product_degree(a, b));
        break;
      }
      case EP_DIVIDE: {
        int b = 0, a = 0;
        if (!pop(1, &b) || !pop(1, &a)) return kSyntax;
        degrees.push_back(b != kConstant || a == kNonlinear ? kNonlinear : std::max(a, b));
        break;
      }
      case EP_POSATE:
      case EP_NEGATE:
        if (degrees.empty()) return kSyntax;
        break;
      case EP_SUM:
      case EP_AVG:
        if (w(1) < 1 || !pop(w(1), &m)) return kSyntax;
        degrees.push_back(m);
        break;
      case EP_IF: {
        int e = 0, t = 0, cond = 0;
        if (!pop(1, &e) || !pop(1, &t) || !pop(1, &cond)) return kSyntax;
        degrees.push_back(cond == kConstant ? std::max(t, e) : kNonlinear);
        break;
      }
      case EP_VMULT: {
        const int n = w(1);
        if (n < 0 || static_cast<int>(degrees.size()) < n) return kSyntax;
        int d = kConstant;
        for (int k = 0; k < n; ++k) {
          d = k == 0 ? degrees.back() : product_degree(d, degrees.back());
          degrees.pop_back();
        }
        degrees.push_back(d);
        break;
      }
      case EP_SUMPROD: {
        const long long n = w(1), vectors = w(2);
        if (n < 0 || vectors < 0 || static_cast<long long>(degrees.size()) < n * vectors)
          return kSyntax;
        const std::size_t base = degrees.size() - static_cast<std::size_t>(n * vectors);
        int d = kConstant;
        for (long long i = 0; i < n; ++i) {
          int product = kConstant;
          for (long long v = 0; v < vectors; ++v) {
            const int e = degrees[base + static_cast<std::size_t>(v * n + i)];
            product = v == 0 ? e : product_degree(product, e);
          }
          d = std::max(d, product);
        }
        degrees.resize(base);
        degrees.push_back(d);
        break;
      }
      case EP_SUMIF: {
        const long long n = w(1);
        if (n < 0 || static_cast<long long>(degrees.size()) < 2 * n + 1) return kSyntax;
        const std::size_t base = degrees.size() - static_cast<std::size_t>(2 * n + 1);
        const int criterion = degrees[base];
        int d = kConstant;
        for (long long k = 0; k < n; ++k) {
          int range = degrees[base + 1 + static_cast<std::size_t>(k)];
          if (range != kConstant || criterion != kConstant) range = kNonlinear;
          d = std::max(d,
                       product_degree(range, degrees[base + 1 + static_cast<std::size_t>(n + k)]));
        }
        degrees.resize(base);
        degrees.push_back(d);
        break;
      }
      case EP_VLOOKUP: {
        const long long n = w(1);
        if (w(2) != 0 && w(2) != 1) return kSyntax;
        if (n < 0 || static_cast<long long>(degrees.size()) < 2 * n + 1) return kSyntax;
        const std::size_t base = degrees.size() - static_cast<std::size_t>(2 * n + 1);
        int d = kConstant;
        for (long long k = 0; k <= 2 * n; ++k) {
          int e = degrees[base + static_cast<std::size_t>(k)];
          if (k <= n && e != kConstant) e = kNonlinear;  // the lookup value and the keys
          d = std::max(d, e);
        }
        degrees.resize(base);
        degrees.push_back(d);
        break;
      }
      case EP_QUADPROD: {
        const long long n = w(1);
        if (n < 0 || !pop(n * (n + 1), nullptr)) return kSyntax;
        degrees.push_back(kNonlinear);
        break;
      }
      case EP_POSD:
      case EP_SETS:
      case EP_CARD:
      case EP_ALLDIFF: {
        // variable operands of the list must exist
        std::vector<int> positions;
        if (c == EP_SETS || c == EP_CARD)
          for (int k = 3; k < words; ++k) positions.push_back(k);
        else if (c == EP_ALLDIFF)
          for (int k = 4; k < words; ++k) positions.push_back(k);
        else
          for (int k = 3; k < words; k += 3) positions.push_back(k);
        for (int k : positions)
          if (w(k) < 0 || w(k) >= variable_count) return kSyntax;
        list_operator = true;
        degrees.push_back(kConstant);
        break;
      }
      case EP_LSQ: {
        const int n = w(1);
        if (n < 1 || w(2) < 1 || degrees.empty()) return kSyntax;
        for (int k = 0; k < n; ++k)
          if (w(3 + k) < 0 || w(3 + k) >= variable_count) return kSyntax;
        for (int k = 3 + n; k < words; ++k)
          if (!number_ok(w(k))) return kSyntax;
        degrees.back() = kNonlinear;
        break;
      }
      default: {
        long long pops = single_word_pops(c);
        if (pops < 0) {
          const long long n = w(1);
          if (n < 0) return kSyntax;
          pops = counted_pops(c, n, 0);
        }
        if (!pop(pops, &m)) return kSyntax;
        degrees.push_back(m == kConstant ? kConstant : kNonlinear);
        break;
      }
    }
    p += words;
  }
  if (degrees.size() != 1) return kSyntax;
  if (degrees.back() == kNonlinear)
    *row_class = 1;
  else if (stochastic)
    *row_class = 2;
  else if (list_operator)
    *row_class = 3;
  else
    *row_class = 0;
  return 0;
}

int CheckNonlinearModel(ModelRecord* model, const int* code, const int* obj_begin,
                        const int* obj_length, const int* con_begin, const int* con_length,
                        int number_offset, int* result) {
  if (!model || !model->instructions || !result) return PMERR_NULL_POINTER;
  InstructionRecord& s = *model->instructions;
  std::vector<int> degrees;
  *result = 0;
  bool saw_nonlinear = false, saw_other = false;
  for (int set = 0; set < 2; ++set) {
    EquationRecord& e = set == 0 ? *s.objectives : *s.constraints;
    for (int i = 0; i < e.row_count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      int begin = 0, end = 0;
      const int* words = code;
      if (code) {
        begin = set == 0 ? obj_begin[i] : con_begin[i];
        end = begin + (set == 0 ? obj_length[i] : con_length[i]);
      } else {
        words = e.code.data();
        begin = e.begin[k];
        end = begin + e.length[k];
      }
      int row_class = 0;
      const int rc = CheckNonlinearRow(words, begin, end, s.variables.count, degrees, number_offset,
                                       s.numbers.count, &row_class);
      if (rc) {
        s.error_row = set == 0 ? -1 : i;
        return rc;
      }
      int stored = row_class == 2 ? 0 : row_class;
      if (set == 1 && row_class == 3) {
        stored = 0;
        e.row_flags[k] |= 2;
      }
      e.nonlinearity[k] = stored;
      if (row_class == 1) saw_nonlinear = true;
      if (row_class == 2 || (set == 1 && row_class == 3)) saw_other = true;
    }
  }
  *result = saw_nonlinear ? 1 : saw_other ? 2 : 0;
  return 0;
}

int sort_qc_maxtrix(int* count, int* rows, int* first, int* second, double* coefficients) {
  return api_guard([&]() -> int {
    const int q = *count;
    if (q <= 0) return 0;
    // counting sort by row, row -1 first, stable
    int max_row = 0;
    for (int k = 0; k < q; ++k) max_row = std::max(max_row, rows[k] + 1);
    std::vector<int> histogram(static_cast<std::size_t>(max_row) + 2, 0);
    for (int k = 0; k < q; ++k) ++histogram[static_cast<std::size_t>(rows[k] + 1) + 1];
    for (std::size_t r = 1; r < histogram.size(); ++r) histogram[r] += histogram[r - 1];
    std::vector<int> order(static_cast<std::size_t>(q));
    for (int k = 0; k < q; ++k)
      order[static_cast<std::size_t>(histogram[static_cast<std::size_t>(rows[k] + 1)]++)] = k;
    std::vector<int> r(q), a(q), b(q);
    std::vector<double> v(q);
    for (int k = 0; k < q; ++k) {
      const int from = order[static_cast<std::size_t>(k)];
      r[k] = rows[from];
      a[k] = first[from];
      b[k] = second[from];
      v[k] = coefficients[from];
    }
    // merge repeated unordered pairs of one row into their first occurrence
    int out = 0;
    for (int start = 0; start < q;) {
      int stop = start;
      while (stop < q && r[stop] == r[start]) ++stop;
      const int row_out = out;
      for (int k = start; k < stop; ++k) {
        const int lo = std::min(a[k], b[k]), hi = std::max(a[k], b[k]);
        int hit = -1;
        for (int t = row_out; t < out; ++t)
          if (std::min(first[t], second[t]) == lo && std::max(first[t], second[t]) == hi) {
            hit = t;
            break;
          }
        if (hit >= 0) {
          coefficients[hit] += v[k];
        } else {
          rows[out] = r[k];
          first[out] = a[k];
          second[out] = b[k];
          coefficients[out] = v[k];
          ++out;
        }
      }
      start = stop;
    }
    *count = out;
    return 0;
  });
}

int GenNLMod(InstructionRecord& s) {
  const int n = s.variables.count;
  if (int rc = AllocNLM(s)) return rc;
  int objective_vars = 0;
  for (int j = 0; j < n; ++j) {
    const int b = s.obj_col_starts.data[static_cast<std::size_t>(j)];
    const int e = s.obj_col_starts.data[static_cast<std::size_t>(j) + 1];
    if (e - b == 1 && s.obj_marks.data[static_cast<std::size_t>(b)] == 1)
      s.nonlinear_obj_vars.data[static_cast<std::size_t>(objective_vars++)] = j;
  }
  s.nonlinear_obj_vars.count = objective_vars;
  int total = 0;
  for (int j = 0; j < n; ++j) {
    s.jac_col_starts.data[static_cast<std::size_t>(j)] = total;
    int length = 0;
    for (int p = s.con_col_starts.data[static_cast<std::size_t>(j)];
         p < s.con_col_starts.data[static_cast<std::size_t>(j) + 1]; ++p)
      if (s.con_marks.data[static_cast<std::size_t>(p)] == 1) {
        ivec_push(s.jac_row_indices, s.con_row_indices.data[static_cast<std::size_t>(p)]);
        ++length;
      }
    s.jac_col_lengths.data[static_cast<std::size_t>(j)] = length;
    total += length;
  }
  s.jac_col_starts.data[static_cast<std::size_t>(n)] = total;
  return 0;
}

namespace {

struct LoadArgs {
  int nCons, nObjs, nVars, nNumbers;
  const int* panObjSense;
  const char* pszConType;
  const char* pszVarType;
  const int* panInstruct;
  int nInstruct;
  const int* paiVars;
  const double* padNumVal;
  const double* padVarVal;
  const int* paiObjBeg;
  const int* panObjLen;
  const int* paiConBeg;
  const int* panConLen;
  const double* padLB;
  const double* padUB;
};

int get_int(ModelRecord* model, int id, int* value) {
  return PMgetModelIntParameter(model, id, value);
}

// Copies one set's rows from the caller's code into the store, applying
// the number relocation of rows that carry the marker.
void copy_rows(EquationRecord& e, const LoadArgs& a, const int* begins, const int* lengths,
               const char* types, bool objectives, int number_offset) {
  e.code.assign(static_cast<std::size_t>(std::max(e.code_capacity, 0)), 0);
  int length = 0;
  for (int i = 0; i < e.row_count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const int b = begins[i], n = lengths[i];
    e.begin[k] = length;
    std::copy(a.panInstruct + b, a.panInstruct + b + n, e.code.begin() + length);
    bool relocate = false;
    for (int p = length; p < length + n;) {
      int& c = e.code[static_cast<std::size_t>(p)];
      const int words = std::max(1, argument_count(e.code.data(), p, length + n));
      if (c == EP_USRCOD && e.code[static_cast<std::size_t>(p) + 1] == kNumberRelocationMarker) {
        relocate = true;
        c = 0;
        e.code[static_cast<std::size_t>(p) + 1] = 0;
      } else if (c == EP_PUSH_NUM && relocate && e.code[static_cast<std::size_t>(p) + 1] >= 0) {
        e.code[static_cast<std::size_t>(p) + 1] += number_offset;
      }
      p += words;
    }
    length += n;
    e.end[k] = length;
    e.length[k] = n;
    if (objectives)
      e.types[k] = a.panObjSense[i] == -1 ? 'G' : 'L';
    else
      e.types[k] = types[i];
  }
  e.code_length = length;
  if (!objectives) e.begin[static_cast<std::size_t>(e.row_count)] = length;
}

int load_body(ModelRecord* model, const LoadArgs& a, std::vector<int>& sc_columns,
              std::vector<double>& sc_lower, std::vector<double>& sc_upper) {
  InstructionRecord* store = model->instructions;
  EquationRecord& objs = *store->objectives;
  EquationRecord& cons = *store->constraints;
  // sizes of both sets
  long long obj_words = 0, con_words = 0;
  for (int j = 0; j < a.nObjs; ++j) {
    if (a.paiObjBeg[j] < 0 || a.panObjLen[j] < 0) return PMERR_INSTRUCT_BAD_LENGTH;
    if (static_cast<long long>(a.paiObjBeg[j]) + a.panObjLen[j] > a.nInstruct)
      return PMERR_INSTRUCT_TOO_SHORT;
    obj_words += a.panObjLen[j];
  }
  for (int i = 0; i < a.nCons; ++i) {
    if (a.paiConBeg[i] < 0 || a.panConLen[i] < 0) return PMERR_INSTRUCT_BAD_LENGTH;
    if (static_cast<long long>(a.paiConBeg[i]) + a.panConLen[i] > a.nInstruct)
      return PMERR_INSTRUCT_TOO_SHORT;
    con_words += a.panConLen[i];
  }
  if (a.nInstruct < obj_words + con_words) return PMERR_INSTRUCT_TOO_SHORT;
  objs.row_count = objs.row_capacity = a.nObjs;
  cons.row_count = a.nCons;
  cons.row_capacity = a.nCons + 1;
  objs.code_length = cons.code_length = 0;
  objs.code_capacity = static_cast<int>(std::max<long long>(obj_words, 64));
  cons.code_capacity = static_cast<int>(std::max<long long>(con_words, 64));
  // variables, numbers, special constants
  VariableTable& t = store->variables;
  t.count = t.capacity = a.nVars;
  t.integer_count = t.added_count = 0;
  NumberVector& numbers = store->numbers;
  numbers.count = a.nNumbers;
  numbers.capacity = std::max(a.nNumbers, 1);
  numbers.appended = 0;
  double big_m = 0.0, delta = 0.0;
  if (int rc = PMgetModelDouParameter(model, PM_DPARAM_MIP_LBIGM, &big_m)) return rc;
  if (int rc = PMgetModelDouParameter(model, PM_DPARAM_MIP_DELTA, &delta)) return rc;
  store->specials = SpecialConstants{{big_m, delta, 1e30, 1e15, 5e-15}};
  int convex_relax = 0, load_type = 0, quadcheck = 0, startpoint = 0, linearz = 0;
  if (int rc = get_int(model, PM_IPARAM_NLP_CONVEXRELAX, &convex_relax)) return rc;
  if (int rc = AllocSV0(*store)) return rc;
  // check every row on the caller's code
  int check = 0;
  if (int rc = CheckNonlinearModel(model, a.panInstruct, a.paiObjBeg, a.panObjLen, a.paiConBeg,
                                   a.panConLen, 0, &check))
    return rc;
  if (int rc = get_int(model, PM_IPARAM_INSTRUCT_LOADTYPE, &load_type)) return rc;
  const bool retain = load_type != 0 || convex_relax != 0 || check != 0;
  if (check == 2) check = 0;
  if (int rc = AllocSV1(*store, true)) return rc;
  if (int rc = setjust_stv_space(*store->stochastic, 0, -1)) return rc;
  // variables
  const double infinity =
      model->env && model->env->infinity > 0.0 ? model->env->infinity : PM_INFINITY;
  for (int j = 0; j < a.nVars; ++j) {
    const auto k = static_cast<std::size_t>(j);
    t.caller_index[k] = a.paiVars ? a.paiVars[j] : j;
    t.lower[k] = a.padLB ? a.padLB[j] : -infinity;
    t.upper[k] = a.padUB ? a.padUB[j] : infinity;
    if (a.padVarVal) t.point[k] = a.padVarVal[j];
    if (t.lower[k] > t.upper[k]) return PMERR_INSTRUCT_BOUND_CONFLICT;
    char type = a.pszVarType ? a.pszVarType[j] : 'C';
    if (type == 'I' || type == 'B') ++t.integer_count;
    if (type == 'B') {
      if (t.upper[k] < 0.0 || t.lower[k] > 1.0) return PMERR_BAD_INPUT_VALUES;
      t.lower[k] = std::max(t.lower[k], 0.0);
      t.upper[k] = std::min(t.upper[k], 1.0);
    } else if (type == 'S') {
      type = 'C';
      if (t.lower[k] > 0.0) {
        sc_columns.push_back(j);
        sc_lower.push_back(t.lower[k]);
        sc_upper.push_back(t.upper[k]);
        t.lower[k] = 0.0;
      }
    } else if (type != 'C' && type != 'I') {
      return PMERR_INVALID_VARTYPE;
    }
    t.types[k] = type;
  }
  if (a.nNumbers > 0) std::copy(a.padNumVal, a.padNumVal + a.nNumbers, numbers.values.begin());
  // rows
  for (int j = 0; j < a.nObjs; ++j)
    if (a.panObjSense[j] != 1 && a.panObjSense[j] != -1) return PMERR_INVALID_OBJSENSE;
  copy_rows(objs, a, a.paiObjBeg, a.panObjLen, nullptr, true, 0);
  copy_rows(cons, a, a.paiConBeg, a.panConLen, a.pszConType, false, 0);
  model->instruct_loaded = 1;
  store->error_row = -2;
  if (retain) t.gradient_work.assign(static_cast<std::size_t>(a.nVars), 0.0);
  // objective sense of the LP data
  int sense = 1;
  if (a.nObjs > 0) {
    const char letter = objs.types[0];
    if (letter != 'L' && letter != 'G') return PMERR_INVALID_OBJSENSE;
    sense = letter == 'G' ? -1 : 1;
  }
  if (int rc = get_int(model, PM_IPARAM_NLP_QUADCHK, &quadcheck)) return rc;
  if (quadcheck) {
    store->pseudo_var = a.nVars;
    store->quadratic_check = 1;
  }
  objs.row_capacity = objs.row_count;
  if (int rc = AllocSV2(*store)) return rc;
  store->freeHead = 0;
  if (int rc = PMparseModel(model)) return rc;
  // quadratic terms sorted and merged; linear entries of value 0 that no
  // nonlinear occurrence needs are dropped by the parse already
  if (store->quadratic_check) {
    if (int rc = sort_qc_maxtrix(&store->qc_count, store->qc_rows.data.data(),
                                 store->qc_first.data.data(), store->qc_second.data.data(),
                                 store->qc_coefs.data.data()))
      return rc;
    store->qc_rows.count = store->qc_first.count = store->qc_second.count = store->qc_coefs.count =
        store->qc_count;
  }
  // rows with nonlinear parts are evaluated whole: their constant stays in
  // the code, not in the right-hand side
  const int n = a.nVars, m = a.nCons;
  if (store->obj_nl_nonzeros > 0 && a.nObjs > 0 && objs.nonlinearity[0] == 1)
    store->objective_constants.data[0] = 0.0;
  for (int p = 0; p < store->con_lin_nonzeros; ++p)
    if (store->con_marks.data[static_cast<std::size_t>(p)] == 1)
      store->rhs.data[static_cast<std::size_t>(
          store->con_row_indices.data[static_cast<std::size_t>(p)])] = 0.0;
  // the linear data
  {
    std::vector<double> objective(static_cast<std::size_t>(n), 0.0);
    if (a.nObjs > 0)
      std::copy(store->objective_coefs.data.begin(), store->objective_coefs.data.begin() + n,
                objective.begin());
    const double constant = a.nObjs > 0 ? store->objective_constants.data[0] : 0.0;
    std::string types(a.pszConType ? a.pszConType : "",
                      a.pszConType ? static_cast<std::size_t>(m) : 0);
    const std::vector<double> lower = t.lower, upper = t.upper;
    const std::vector<int> starts(store->con_col_starts.data.begin(),
                                  store->con_col_starts.data.begin() + n + 1);
    const int nnz = store->con_lin_nonzeros;
    const std::vector<int> row_indices(store->con_row_indices.data.begin(),
                                       store->con_row_indices.data.begin() + nnz);
    const std::vector<double> values(store->con_values.data.begin(),
                                     store->con_values.data.begin() + nnz);
    const std::vector<double> rhs(store->rhs.data.begin(), store->rhs.data.begin() + m);
    if (int rc = PMloadLPData(model, m, n, sense, constant, objective.data(),
                              m > 0 ? rhs.data() : nullptr, m > 0 ? types.c_str() : nullptr, nnz,
                              starts.data(), nullptr, nnz > 0 ? values.data() : nullptr,
                              nnz > 0 ? row_indices.data() : nullptr, lower.data(), upper.data()))
      return rc;
    // the LP loader may have reset the model on failure; from here the
    // store is read through the model again
    if (!model->instructions) return PMERR_INTERNAL_ERROR;
    std::string var_types(t.types.begin(), t.types.end());
    if (int rc = PMloadVarType(model, var_types.c_str())) return rc;
  }
  if (a.nObjs >= 2 && !model->obj_pool && !model->mip_obj_pool) return PMERR_INTERNAL_ERROR;
  // quadratic and nonlinear structure
  const bool nonlinear = store->obj_nl_nonzeros > 0 || store->con_nl_nonzeros > 0;
  if (nonlinear)
    if (int rc = GenNLMod(*store)) return rc;
  if (store->quadratic_check && store->qc_count > 0) {
    if (int rc = get_int(model, PM_IPARAM_NLP_LINEARZ, &linearz)) return rc;
    PMsetModelIntParameter(model, PM_IPARAM_NLP_LINEARZ, 0);
    const std::vector<int> rows(store->qc_rows.data.begin(),
                                store->qc_rows.data.begin() + store->qc_count);
    const std::vector<int> first(store->qc_first.data.begin(),
                                 store->qc_first.data.begin() + store->qc_count);
    const std::vector<int> second(store->qc_second.data.begin(),
                                  store->qc_second.data.begin() + store->qc_count);
    const std::vector<double> coefs(store->qc_coefs.data.begin(),
                                    store->qc_coefs.data.begin() + store->qc_count);
    const int rc = PMloadQCData(model, store->qc_count, rows.data(), first.data(), second.data(),
                                coefs.data());
    PMsetModelIntParameter(model, PM_IPARAM_NLP_LINEARZ, linearz);
    if (rc) return rc;
    if (!model->instructions) return PMERR_INTERNAL_ERROR;
  }
  PMsetModelIntParameter(model, PM_IPARAM_NLP_LINEARITY, nonlinear ? 0 : 1);
  if (nonlinear) {
    const std::vector<int> starts(store->jac_col_starts.data.begin(),
                                  store->jac_col_starts.data.begin() + n + 1);
    const std::vector<int> lengths(store->jac_col_lengths.data.begin(),
                                   store->jac_col_lengths.data.begin() + n);
    std::vector<int> rows(store->jac_row_indices.data.begin(),
                          store->jac_row_indices.data.begin() +
                              std::max(store->jac_col_starts.data[static_cast<std::size_t>(n)], 0));
    rows.push_back(0);
    const std::vector<int> objective_vars(
        store->nonlinear_obj_vars.data.begin(),
        store->nonlinear_obj_vars.data.begin() + store->nonlinear_obj_vars.count);
    const int count = store->nonlinear_obj_vars.count;
    if (int rc = PMloadNLPData(model, starts.data(), lengths.data(), nullptr, rows.data(), count,
                               count > 0 ? objective_vars.data() : nullptr, nullptr))
      return rc;
    if (!model->instructions) return PMERR_INTERNAL_ERROR;
    PMsetFuncalc(model, reinterpret_cast<PMfuncalcFunc>(-1), nullptr);
  }
  if (int rc = get_int(model, PM_IPARAM_NLP_STARTPOINT, &startpoint)) return rc;
  if (startpoint && a.padVarVal && model->n_vars <= a.nVars)
    if (int rc = PMloadVarStartPoint(model, a.padVarVal)) return rc;
  if (!sc_columns.empty())
    if (int rc = PMloadSemiContData(model, static_cast<int>(sc_columns.size()), sc_columns.data(),
                                    sc_lower.data(), sc_upper.data()))
      return rc;
  if (!model->instructions) return PMERR_INTERNAL_ERROR;
  if (model->cbfunc && model->submodel_mark == 0 &&
      timelapsed(model, store->load_time, kLoadEndLocation, 1, -1.0) < 0)
    return PMERR_USER_INTERRUPT;
  FreeNLM(store);
  FreeSV2(store);
  model->status = 14;
  // a linear model without a request to keep its code becomes a plain LP or QP
  if (!retain && !nonlinear) {
    objs.code.clear();
    cons.code.clear();
    model->instruct_loaded = 0;
  } else {
    objs.code.resize(static_cast<std::size_t>(objs.code_length));
    cons.code.resize(static_cast<std::size_t>(cons.code_length));
    objs.code_capacity = objs.code_length;
    cons.code_capacity = cons.code_length;
  }
  return 0;
}

}  // namespace

int PMloadNLPCode(ModelRecord* model, int nCons, int nObjs, int nVars, int nNumbers,
                  const int* panObjSense, const char* pszConType, const char* pszVarType,
                  const int* panInstruct, int nInstruct, const int* paiVars,
                  const double* padNumVal, const double* padVarVal, const int* paiObjBeg,
                  const int* panObjLen, const int* paiConBeg, const int* panConLen,
                  const double* padLB, const double* padUB) {
  if (!model) return PMERR_NULL_POINTER;
  if (model->n_cons > 0 || model->n_vars > 0) return PMERR_ALREADY_LOADED;
  if (nVars < 1 || nInstruct < 1 || nCons < 0 || nObjs < 0 || nNumbers < 0)
    return PMERR_INSTRUCT_BAD_LENGTH;
  if ((!pszConType && nCons > 0) || (!panObjSense && nObjs > 0) || !panInstruct ||
      (!padNumVal && nNumbers > 0) || ((!paiObjBeg || !panObjLen) && nObjs > 0) ||
      ((!paiConBeg || !panConLen) && nCons > 0))
    return PMERR_NULL_POINTER;
  const LoadArgs args{nCons,      nObjs,       nVars,     nNumbers,  panObjSense, pszConType,
                      pszVarType, panInstruct, nInstruct, paiVars,   padNumVal,   padVarVal,
                      paiObjBeg,  panObjLen,   paiConBeg, panConLen, padLB,       padUB};
  if (!model->instructions)
    if (int rc = PMallocateInstruction(model)) return rc;
  if (int rc = instr_build_strings_if_adding(model)) return rc;
  model->instructions->load_time = lt_get_cputime();
  // the host hears of the load first and may stop it
  if (model->submodel_mark == 0 &&
      timelapsed(model, model->instructions->load_time, kLoadStartLocation, 1, -1.0) < 0) {
    PMdeleteInstruction(&model->instructions);
    model->instruct_loaded = 0;
    model->status = 13;
    return PMERR_USER_INTERRUPT;
  }
  std::vector<int> sc_columns;
  std::vector<double> sc_lower, sc_upper;
  const int rc =
      api_guard([&]() -> int { return load_body(model, args, sc_columns, sc_lower, sc_upper); });
  if (rc) {
    // the model is left empty and unloaded; a row that failed the check or
    // an evaluation is recorded in the solution record for the host to read
    const int error_row = model->instructions ? model->instructions->error_row : -2;
    PMdeleteInstruction(&model->instructions);
    model->instruct_loaded = 0;
    if (model->n_cons > 0 || model->n_vars > 0) clear_model_data(model);
    model->status = 13;
    if (rc == PMERR_INSTRUCT_SYNTAX_ERROR || rc == PMERR_STRING_OPERATION ||
        rc == PMERR_NUMERIC_INSTABILITY || rc == kDomainError) {
      if (!model->sol) PMallocateSolution(model);
      if (model->sol) {
        model->sol->model_status = 11;
        model->sol->error_row = error_row;
      }
    }
    if (rc == kDomainError) return PMERR_NUMERIC_INSTABILITY;
  }
  return rc;
}

void instr_note_alldiff(ModelRecord* model, int column, double lower, double upper) {
  if (!model || !model->instructions) return;
  VariableTable& t = model->instructions->variables;
  if (column < 0 || column >= t.count) return;
  const auto k = static_cast<std::size_t>(column);
  if (k < t.types.size() && t.types[k] == 'C') {
    t.types[k] = 'I';
    ++t.integer_count;
  }
  if (k < t.lower.size() && t.lower[k] < lower) t.lower[k] = lower;
  if (k < t.upper.size() && t.upper[k] > upper) t.upper[k] = upper;
}

void instr_note_start_point(ModelRecord* model, const double* values) {
  if (!model || !model->instructions || !values) return;
  VariableTable& t = model->instructions->variables;
  const int count = std::min({t.count, model->n_vars, static_cast<int>(t.point.size())});
  std::copy(values, values + std::max(count, 0), t.point.begin());
}

}  // namespace pm

extern "C" PM_API int PMloadInstruct(pPMmodel pModel, int nCons, int nObjs, int nVars, int nNumbers,
                                     const int* panObjSense, const char* pszConType,
                                     const char* pszVarType, const int* panInstruct, int nInstruct,
                                     const int* paiVars, const double* padNumVal,
                                     const double* padVarVal, const int* paiObjBeg,
                                     const int* panObjLen, const int* paiConBeg,
                                     const int* panConLen, const double* padLB,
                                     const double* padUB) {
  return pm::PMloadNLPCode(pModel, nCons, nObjs, nVars, nNumbers, panObjSense, pszConType,
                           pszVarType, panInstruct, nInstruct, paiVars, padNumVal, padVarVal,
                           paiObjBeg, panObjLen, paiConBeg, panConLen, padLB, padUB);
}

extern "C" PM_API int PMgetInstruct(pPMmodel pModel, int* pnObjSense, char* pachConType,
                                    char* pachVarType, int* panCode, double* padNumVal,
                                    double* padVarVal, int* panObjBeg, int* panObjLength,
                                    int* panConBeg, int* panConLength, double* padLwrBnd,
                                    double* padUprBnd) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (!pm::instructions_loaded(pModel)) return PMERR_INFO_NOT_AVAILABLE;
  const InstructionRecord& s = *pModel->instructions;
  const EquationRecord& objs = *s.objectives;
  const EquationRecord& cons = *s.constraints;
  const VariableTable& t = s.variables;
  const bool has_objective = objs.row_count > 0;
  const int obj_length = has_objective ? objs.length[0] : 0;
  if (pnObjSense) *pnObjSense = has_objective && objs.types[0] == 'G' ? -1 : 1;
  if (pachConType) std::copy(cons.types.begin(), cons.types.begin() + cons.row_count, pachConType);
  if (pachVarType) std::copy(t.types.begin(), t.types.begin() + t.count, pachVarType);
  if (panCode) {
    // the first objective, then the whole row set; the rows are read row
    // by row so that an objective set longer than its first row leaves no
    // gap in the caller's array
    if (has_objective)
      std::copy(objs.code.begin() + objs.begin[0], objs.code.begin() + objs.begin[0] + obj_length,
                panCode);
    int at = obj_length;
    for (int i = 0; i < cons.row_count; ++i) {
      const auto k = static_cast<std::size_t>(i);
      std::copy(cons.code.begin() + cons.begin[k],
                cons.code.begin() + cons.begin[k] + cons.length[k], panCode + at);
      at += cons.length[k];
    }
  }
  if (padNumVal)
    std::copy(s.numbers.values.begin(), s.numbers.values.begin() + s.numbers.count, padNumVal);
  if (padVarVal) std::copy(t.point.begin(), t.point.begin() + t.count, padVarVal);
  if (padLwrBnd) std::copy(t.lower.begin(), t.lower.begin() + t.count, padLwrBnd);
  if (padUprBnd) std::copy(t.upper.begin(), t.upper.begin() + t.count, padUprBnd);
  if (panObjBeg) *panObjBeg = 0;
  if (panObjLength) *panObjLength = obj_length;
  int at = obj_length;
  for (int i = 0; i < cons.row_count; ++i) {
    if (panConBeg) panConBeg[i] = at;
    if (panConLength) panConLength[i] = cons.length[static_cast<std::size_t>(i)];
    at += cons.length[static_cast<std::size_t>(i)];
  }
  return 0;
}

extern "C" PM_API int PMloadNLPDense(pPMmodel pModel, int nCons, int nVars, int nObjSense,
                                     const char* pszConTypes, const char* pszVarTypes,
                                     const double* padX0, const double* padL, const double* padU) {
  if (!pModel) return PMERR_NULL_POINTER;
  if (nCons < 0 || nVars < 1) return PMERR_INSTRUCT_BAD_LENGTH;
  return pm::api_guard([&]() -> int {
    const int m = nCons, n = nVars;
    const long long piece = 2LL * n + 4;
    if (piece * (m + 1LL) > INT_MAX) return PMERR_OUT_OF_MEMORY;
    std::vector<int> code(static_cast<std::size_t>(piece * (m + 1)));
    std::vector<int> begins(static_cast<std::size_t>(m) + 1),
        lengths(static_cast<std::size_t>(m) + 1);
    std::vector<double> numbers(static_cast<std::size_t>(m) + 1);
    numbers[0] = -1.0;
    for (int i = 0; i < m; ++i) numbers[static_cast<std::size_t>(i) + 1] = i;
    for (int r = 0; r <= m; ++r) {
      const std::size_t base = static_cast<std::size_t>(piece) * static_cast<std::size_t>(r);
      std::size_t p = base;
      code[p++] = EP_PUSH_NUM;
      code[p++] = r;
      for (int j = 0; j < n; ++j) {
        code[p++] = EP_PUSH_VAR;
        code[p++] = j;
      }
      code[p++] = EP_USER;
      code[p++] = n + 1;
      begins[static_cast<std::size_t>(r)] = static_cast<int>(base);
      lengths[static_cast<std::size_t>(r)] = static_cast<int>(piece);
    }
    return PMloadInstruct(pModel, m, 1, n, m + 1, &nObjSense, pszConTypes, pszVarTypes, code.data(),
                          static_cast<int>(code.size()), nullptr, numbers.data(), padX0, &begins[0],
                          &lengths[0], m > 0 ? &begins[1] : nullptr, m > 0 ? &lengths[1] : nullptr,
                          padL, padU);
  });
}
