// Push operators: numbers, variables, strings, stochastic parameters, runs
// of numbers, variables and strings, and the constants PI, FALSE and TRUE.
// What a push writes fixes the meaning of the entry for every operator
// above it: a constant has no forms and tangent 0, a variable has a one-node
// linear form, tangent 1 for the variable differentiated by, and its bounds
// as enclosure.
#include "model/record/model.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kParameterMarker = 1.23456789;  // expansion value of a stochastic parameter

// Decodes a number operand; false for an invalid one.
bool number_operand(const EvalFrame& f, int k, double* v) {
  if (k < -8 || k >= f.store->numbers.count) return false;
  *v = nums_numval(f.store->numbers, f.store->specials, k);
  return true;
}

// Writes a pushed constant at the top; `flag` raises the domain flag (the
// huge special in value mode).
void write_constant(EvalFrame& f, double v, bool flag, int string_flag) {
  const int t = f.top;
  f.val[t] = v;
  f.dom[t] = flag && f.mode == EvalMode::kValue && !f.interval ? 1 : 0;
  f.str[t] = string_flag;
  if (f.expansion()) {
    f.lf[t] = -1;
    f.qf[t] = -1;
  } else if (f.tangent()) {
    f.tan[t] = 0.0;
  }
  if (f.interval) f.lo[t] = f.hi[t] = v;
}

int push_number(EvalFrame& f, int k) {
  double v;
  if (int rc = eval_push_slot(f)) return rc;
  if (!number_operand(f, k, &v)) return PMERR_INSTRUCT_SYNTAX_ERROR;
  write_constant(f, v, k == -3, 0);
  return 0;
}

int push_variable(EvalFrame& f, int j) {
  if (int rc = eval_push_slot(f)) return rc;
  if (j < 0 || j >= f.n_vars) return PMERR_INSTRUCT_SYNTAX_ERROR;
  const int t = f.top;
  f.dom[t] = 0;
  f.str[t] = 0;
  if (f.expansion()) {
    int node;
    if (int rc = GetSpace(*f.store, &node)) return rc;
    f.store->coef.data[static_cast<std::size_t>(node)] = 1.0;
    f.store->mark.data[static_cast<std::size_t>(node)] = 0;
    f.store->var.data[static_cast<std::size_t>(node)] = j;
    f.lf[t] = node;
    f.qf[t] = -1;
    f.val[t] = 0.0;
    return 0;
  }
  f.val[t] = f.values ? f.x[j] : 0.0;
  if (f.tangent()) f.tan[t] = j == f.wrt ? 1.0 : 0.0;
  if (f.interval) {
    f.lo[t] = f.xl[j];
    f.hi[t] = f.xu[j];
  }
  return 0;
}

bool strings_loaded(const EvalFrame& f) {
  const StringData* d = f.store->strings.get();
  return d && d->state == 1;
}

int push_string(EvalFrame& f, int s) {
  if (int rc = eval_push_slot(f)) return rc;
  const StringData* d = f.store->strings.get();
  if (!d || s < 0 || s >= static_cast<int>(d->values.size())) return PMERR_INSTRUCT_SYNTAX_ERROR;
  write_constant(f, d->values[static_cast<std::size_t>(s)], false, 1);
  return 0;
}

// Records an occurrence of stochastic parameter k at code position `at`.
int note_parameter(EvalFrame& f, int k, int at) {
  if (!f.store->stochastic) f.store->stochastic = std::make_unique<StoLPData>();
  StoLPData& table = *f.store->stochastic;
  int entry = -1;
  for (int e = 0; e < table.count; ++e)
    if (table.entries[static_cast<std::size_t>(e)].parameter == k) {
      entry = e;
      break;
    }
  if (entry < 0) {
    if (int rc = setjust_stv_space(table, 0, -1)) return rc;
    entry = table.count++;
    StoLPEntry& e = table.entries[static_cast<std::size_t>(entry)];
    e.parameter = k;
    e.stage = -1;
    e.value = 0.0;
  }
  if (int rc = setjust_stv_space(table, f.set, entry)) return rc;
  StoLPEntry& e = table.entries[static_cast<std::size_t>(entry)];
  if (f.set == 0)
    e.objective_positions[static_cast<std::size_t>(e.objective_count++)] = at;
  else
    e.constraint_positions[static_cast<std::size_t>(e.constraint_count++)] = at;
  return 0;
}

// Reads a vector push's count word (at least 1).
int vector_count(EvalFrame& f, int* m) {
  if (int rc = eval_operand(f, m)) return rc;
  return *m >= 1 ? 0 : PMERR_INSTRUCT_SYNTAX_ERROR;
}

}  // namespace

int op_push(EvalFrame& f, int code) {
  int word = 0, m = 0;
  switch (code) {
    case EP_PUSH_NUM:
      if (int rc = eval_operand(f, &word)) return rc;
      return push_number(f, word);
    case EP_PUSH_VAR:
      if (int rc = eval_operand(f, &word)) return rc;
      return push_variable(f, word);
    case EP_VPUSH_NUM:
      if (int rc = vector_count(f, &m)) return rc;
      for (int k = 0; k < m; ++k) {
        if (int rc = eval_operand(f, &word)) return rc;
        if (int rc = push_number(f, word)) return rc;
      }
      return 0;
    case EP_VPUSH_VAR:
      if (int rc = vector_count(f, &m)) return rc;
      for (int k = 0; k < m; ++k) {
        if (int rc = eval_operand(f, &word)) return rc;
        if (word == -8) {
          if (int rc = eval_push_slot(f)) return rc;
          write_constant(f, 0.0, false, 0);
        } else if (int rc = push_variable(f, word)) {
          return rc;
        }
      }
      return 0;
    case EP_PUSH_STR:
      if (f.pos + 1 >= f.end) return PMERR_INSTRUCT_SYNTAX_ERROR;
      if (!strings_loaded(f)) return PMERR_STRING_NOT_LOADED;
      if (int rc = eval_operand(f, &word)) return rc;
      return push_string(f, word);
    case EP_VPUSH_STR:
      if (int rc = vector_count(f, &m)) return rc;
      for (int k = 0; k < m; ++k) {
        if (int rc = eval_operand(f, &word)) return rc;
        if (int rc = push_string(f, word)) return rc;
      }
      return 0;
    case EP_PUSH_SPAR: {
      if (int rc = eval_operand(f, &word)) return rc;
      if (int rc = eval_push_slot(f)) return rc;
      double v = 0.0;
      if (f.expansion()) {
        if (int rc = note_parameter(f, word, f.pos)) return rc;
        v = kParameterMarker;
      }
      write_constant(f, v, false, 0);
      return 0;
    }
    case EP_PI:
    case EP_FALSE:
    case EP_TRUE:
      if (int rc = eval_push_slot(f)) return rc;
      write_constant(f, code == EP_PI ? kPi : code == EP_TRUE ? 1.0 : 0.0, false, 0);
      return 0;
    default:
      return PMERR_INSTRUCT_SYNTAX_ERROR;
  }
}

}  // namespace pm
