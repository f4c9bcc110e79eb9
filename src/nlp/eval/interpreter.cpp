// PMexecuteInstruct: the interpreter of instruction code. It checks its
// arguments, settles the working mode, runs the code words of a row or a
// code range through the operator families on the store's parallel stacks,
// and writes the value, the partial derivative and the enclosure of the one
// entry left at the end (or, in expansion mode, leaves that entry's forms
// in the pool and classifies the row).
#include <array>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "nlp/eval/eval_internal.h"
#include "nlp/eval/forms.h"
#include "nlp/eval/interpreter.h"

namespace pm {

namespace {

using Family = int (*)(EvalFrame&, int);

// The family that evaluates each operator code (index code - 1000); null
// for codes that are never evaluated here.
struct DispatchTable {
  std::array<Family, 193> at{};
  DispatchTable() {
    auto put = [&](int lo, int hi, Family fam) {
      for (int c = lo; c <= hi; ++c) at[static_cast<std::size_t>(c - 1000)] = fam;
    };
    put(1001, 1192, op_distribution);  // everything not claimed below
    put(1001, 1014, op_arith);
    put(1015, 1031, op_elementary);
    put(EP_PI, EP_PI, op_push);
    put(EP_FALSE, EP_TRUE, op_push);
    put(EP_IF, EP_IF, op_if);
    put(1035, 1036, op_distribution);
    put(EP_WRAP, EP_WRAP, op_wrap);
    put(EP_MULTINV, EP_MULTINV, op_multinv);
    put(EP_MLTNMINV, EP_MLTNMINV, op_multinv);
    put(1037, 1039, op_elementary);
    put(EP_RAND, EP_USER, op_user);
    put(EP_SUM, EP_NPV, op_aggregate);
    put(EP_VAND, EP_VOR, op_vector);
    put(EP_PUSH_NUM, EP_PUSH_VAR, op_push);
    put(EP_USRCOD, EP_USRCOD, op_user);
    put(EP_SUMPROD, EP_VLOOKUP, op_vector);
    put(EP_VPUSH_NUM, EP_VPUSH_VAR, op_push);
    put(EP_VMULT, EP_VMULT, op_vector);
    put(1077, 1087, op_further);
    put(EP_INT, EP_INT, op_further);
    put(EP_PUSH_STR, EP_PUSH_SPAR, op_push);
    put(EP_XEXPNAX, EP_XEXPNAX, op_multi_operand);
    put(1161, 1166, op_further);
    put(EP_STDEV, EP_STDEV, op_aggregate);
    put(EP_LMTD, EP_RLMTD, op_multi_operand);
    put(EP_LOGIT, EP_LOGIT, op_further);
    put(EP_SIGNPOWER, EP_SIGNPOWER, op_multi_operand);
    put(EP_ATAN2R, EP_EXPMODIV, op_multi_operand);
    put(EP_LOGSUMEXP, EP_LOGSUMAEXP, op_aggregate);
    put(EP_POWERUTILITY, EP_CENSOR, op_multi_operand);
    // structural operators and 1099 are never evaluated
    for (int c : {static_cast<int>(EP_LSQ), 1099, static_cast<int>(EP_POSD), static_cast<int>(EP_SETS),
                  static_cast<int>(EP_CARD), static_cast<int>(EP_ALLDIFF), static_cast<int>(EP_QUADPROD)})
      at[static_cast<std::size_t>(c - 1000)] = nullptr;
  }
};

const DispatchTable kDispatch;

// Grows every stack to `capacity` entries, keeping their contents.
void grow_stacks(InstructionRecord& s, int capacity) {
  const auto n = static_cast<std::size_t>(capacity);
  for (DoubleVector* v : {&s.valueStack, &s.tangentStack, &s.intervalLower, &s.intervalUpper}) {
    v->data.resize(n, 0.0);
    v->capacity = capacity;
  }
  for (IntVector* v : {&s.domainFlags, &s.stringFlags, &s.linearFormStack, &s.quadFormStack}) {
    v->data.resize(n, 0);
    v->capacity = capacity;
  }
}

void bind_stacks(EvalFrame& f) {
  InstructionRecord& s = *f.store;
  f.val = s.valueStack.data.data();
  f.tan = s.tangentStack.data.data();
  f.lo = s.intervalLower.data.data();
  f.hi = s.intervalUpper.data.data();
  f.dom = s.domainFlags.data.data();
  f.str = s.stringFlags.data.data();
  f.lf = s.linearFormStack.data.data();
  f.qf = s.quadFormStack.data.data();
}

int stack_capacity(const InstructionRecord& s) {
  int c = s.valueStack.capacity;
  for (const DoubleVector* v : {&s.tangentStack, &s.intervalLower, &s.intervalUpper})
    c = std::min(c, std::min(v->capacity, static_cast<int>(v->data.size())));
  for (const IntVector* v : {&s.domainFlags, &s.stringFlags, &s.linearFormStack, &s.quadFormStack})
    c = std::min(c, std::min(v->capacity, static_cast<int>(v->data.size())));
  return std::min(c, static_cast<int>(s.valueStack.data.size()));
}

// Releases the forms of every entry (an expansion that failed).
void release_forms(EvalFrame& f) {
  for (int k = f.top; k >= 0; --k) {
    FreeLF(*f.store, f.lf[k]);
    f.lf[k] = -1;
    if (f.qf[k] >= 0) FreeQF(*f.store, &f.qf[k]);
  }
}

struct Request {
  int mode, set, row, level, begin, end;
  const double *x, *xl, *xu;
  double *value, *deriv, *lower, *upper;
};

// Entry checks and mode decoding; 0 or the code to return.
int set_up(ModelRecord* model, const Request& r, EvalFrame& f) {
  if (!instructions_loaded(model)) return PMERR_INSTRUCT_NOT_LOADED;
  InstructionRecord& s = *model->instructions;
  if (r.set != 0 && r.set != 1) return PMERR_ERROR_IN_INPUT;
  EquationRecord* eq = r.set == 1 ? s.constraints.get() : s.objectives.get();
  if (!eq) return PMERR_ERROR_IN_INPUT;
  if (r.row < -1 || r.row >= eq->row_count) return PMERR_ERROR_IN_INPUT;
  int begin, end;
  if (r.row == -1) {
    if (r.begin < 0 || r.begin > r.end || r.end > eq->code_length) return PMERR_ERROR_IN_INPUT;
    begin = r.begin;
    end = r.end;
  } else {
    begin = eq->begin[static_cast<std::size_t>(r.row)];
    end = eq->end[static_cast<std::size_t>(r.row)];
  }
  // a linear model loaded without keeping its code has no words to run
  if (end > static_cast<int>(eq->code.size()) || begin < 0) return PMERR_INSTRUCT_NOT_LOADED;
  f.model = model;
  f.store = &s;
  f.eq = eq;
  f.set = r.set;
  f.code = eq->code.data();
  f.pos = begin;
  f.end = end;
  f.n_vars = s.variables.count;
  f.x = r.x;
  f.xl = r.xl;
  f.xu = r.xu;
  int mode = r.mode;
  if (mode == -3) {
    f.power_interval = true;
    mode = 3;
  }
  bool second = false;
  if (mode == 0) {
    f.mode = EvalMode::kExpansion;
  } else if (mode == 4 && r.x) {
    f.mode = EvalMode::kSecond;
    second = true;
  } else if (mode > 0 && r.x) {
    f.mode = r.deriv ? EvalMode::kTangent : r.value ? EvalMode::kValue : EvalMode::kIntervalOnly;
  } else if (mode == -2 && r.x && r.deriv) {
    f.mode = EvalMode::kAdjoint;
  } else {
    f.mode = EvalMode::kIntervalOnly;
  }
  f.interval = f.mode != EvalMode::kExpansion && r.xl && r.xu && (r.lower || r.upper);
  if (f.mode == EvalMode::kIntervalOnly && !f.interval) return PMERR_NULL_POINTER;
  if ((f.mode == EvalMode::kTangent || f.mode == EvalMode::kAdjoint) &&
      (r.level < 0 || r.level >= f.n_vars))
    return PMERR_ERROR_IN_INPUT;
  if (second && (r.level < 0 || r.level > 3)) return PMERR_ERROR_IN_INPUT;
  // the reverse sweep and the derivative vectors come with the derivative
  // machinery; until then these modes are refused before any work
  if (f.mode == EvalMode::kAdjoint || f.mode == EvalMode::kSecond) return PMERR_NOT_SUPPORTED;
  f.wrt = r.level;
  f.values = f.mode != EvalMode::kIntervalOnly;
  f.quad_on = s.quadratic_check != 0;
  if (f.mode == EvalMode::kExpansion && s.next.capacity < 1) {
    if (int rc = InitLF(s)) return rc;
    s.freeHead = 0;
  }
  if (stack_capacity(s) < 64) grow_stacks(s, 64);
  bind_stacks(f);
  return 0;
}

// Runs the words; 0 or the error that stopped the run.
int run(EvalFrame& f) {
  f.top = -1;
  f.dom[0] = 0;
  f.str[0] = 0;
  for (; f.pos < f.end; ++f.pos) {
    f.merge_flag = 0;
    const int c = f.code[f.pos];
    if (c == 0) continue;
    if (c <= 1000 || c > 1192) return PMERR_INSTRUCT_SYNTAX_ERROR;
    const Family fam = kDispatch.at[static_cast<std::size_t>(c - 1000)];
    if (!fam) return PMERR_INSTRUCT_SYNTAX_ERROR;
    if (int rc = fam(f, c)) return rc;
  }
  return f.top == 0 ? 0 : PMERR_INSTRUCT_SYNTAX_ERROR;
}

// Writes the row's class after an expansion.
void classify_row(EvalFrame& f, int row) {
  int kind;
  if (f.quad_on && f.quadratic_seen) {
    kind = 2;
  } else if (f.quadratic_seen) {
    FreeQFstk(*f.store, f.qf, f.top);
    kind = 1;
  } else {
    kind = f.nonlinear_seen ? 1 : 0;
  }
  if (static_cast<std::size_t>(row) < f.eq->nonlinearity.size())
    f.eq->nonlinearity[static_cast<std::size_t>(row)] = kind;
}

int execute(ModelRecord* model, const Request& r) {
  EvalFrame f;
  if (int rc = set_up(model, r, f)) return rc;
  int rc = run(f);
  if (rc) {
    if (f.expansion()) release_forms(f);
    return rc == kKernelDomainError ? PMERR_NUMERIC_INSTABILITY : rc;
  }
  int result = 0;
  if (!(f.interval && !r.value)) {
    if (f.dom[0] > 0) result = PMERR_NUMERIC_INSTABILITY;
    if (f.str[0] != 0) result = PMERR_STRING_OPERATION;
  }
  if (f.expansion() && r.row >= 0) classify_row(f, r.row);
  if (f.tangent() && r.deriv) *r.deriv = f.tan[0];
  if (r.value) *r.value = f.val[0];
  if (f.interval) {
    if (r.lower) *r.lower = f.lo[0];
    if (r.upper) *r.upper = f.hi[0];
  }
  return result;
}

}  // namespace

int eval_push_slot(EvalFrame& f) {
  InstructionRecord& s = *f.store;
  const int cap = s.valueStack.capacity;
  if (f.top + 2 >= cap) {
    if (int rc = api_guard([&]() -> int {
          grow_stacks(s, 2 * std::max(cap, 32));
          return 0;
        }))
      return rc;
    bind_stacks(f);
  }
  ++f.top;
  return 0;
}

void instr_release_expansion(InstructionRecord& s) {
  if (s.linearFormStack.data.empty()) return;
  FreeLF(s, s.linearFormStack.data[0]);
  s.linearFormStack.data[0] = -1;
  if (!s.quadFormStack.data.empty() && s.quadFormStack.data[0] >= 0)
    FreeQF(s, &s.quadFormStack.data[0]);
}

}  // namespace pm

extern "C" PM_API int PMexecuteInstruct(pPMmodel pModel, int nMode, int nSet, int iRow,
                                        int nLevel, int nCodeBegin, int nCodeEnd, double* padX,
                                        double* padVarLower, double* padVarUpper, double* pdValue,
                                        double* padDeriv, double* pdLower, double* pdUpper) {
  return pm::api_guard([&]() -> int {
    const pm::Request r{nMode,   nSet,        iRow,        nLevel,  nCodeBegin, nCodeEnd,
                        padX,    padVarLower, padVarUpper, pdValue, padDeriv,   pdLower,
                        pdUpper};
    return pm::execute(pModel, r);
  });
}
