// The interpreter's work record of one evaluation and the contracts shared
// by the frame (interpreter.cpp) and the operator families (op_*.cpp).
//
// Every operator family is a function that handles the codes it owns on a
// frame: it checks the stack depth, combines its operands in the working
// mode and, with the interval pass on, their enclosures, and leaves its
// result at the position of its first operand. It returns 0 or an error
// code, which ends the evaluation.
#pragma once

#include <cmath>

#include "global/calc_kernels.h"
#include "nlp/store/instr_store.h"

struct ModelRecord;

namespace pm {

// Working modes of an evaluation.
enum class EvalMode {
  kExpansion,     // constant, linear and quadratic forms of every entry
  kValue,         // values
  kTangent,       // values and one partial derivative by forward tangents
  kAdjoint,       // values and the gradient by a reverse sweep
  kSecond,        // values and derivative vectors up to a level
  kIntervalOnly,  // only the interval pass
};

// Constants the operators share.
constexpr double kHuge = 1e30;                       // replacement value outside a domain
constexpr double kLargestDouble = 1.7976931348623157e308;
constexpr double kExpLimit = 709.782712893384;       // larger exp arguments overflow
constexpr double kSurrogateWidth = 0.05;             // derivative surrogate of comparisons

struct EvalFrame {
  ModelRecord* model = nullptr;
  InstructionRecord* store = nullptr;
  EquationRecord* eq = nullptr;  // the evaluated set
  int set = 0;                   // 0 objectives, 1 constraints
  const int* code = nullptr;     // the set's code
  int pos = 0;                   // position of the current word
  int end = 0;                   // one past the last word
  EvalMode mode = EvalMode::kValue;
  bool values = true;            // the mode computes values (all but interval-only)
  bool interval = false;         // the interval pass is on
  bool power_interval = false;   // mode -3
  bool quad_on = false;          // quadratic recognition in expansion mode
  int wrt = -1;                  // tangent mode: the variable differentiated by
  int n_vars = 0;
  const double* x = nullptr;
  const double* xl = nullptr;
  const double* xu = nullptr;
  int top = -1;
  // the stacks, re-read after every growth
  double* val = nullptr;
  double* tan = nullptr;
  double* lo = nullptr;
  double* hi = nullptr;
  int* dom = nullptr;
  int* str = nullptr;
  int* lf = nullptr;
  int* qf = nullptr;
  int nonlinear_seen = 0;
  int quadratic_seen = 0;
  int merge_flag = 0;

  bool expansion() const { return mode == EvalMode::kExpansion; }
  bool tangent() const { return mode == EvalMode::kTangent; }
};

// Makes room for one more entry above `top` and raises `top`. 0 or 2001.
int eval_push_slot(EvalFrame& f);
// 2067 unless the stack holds at least `k` entries.
inline int eval_need(const EvalFrame& f, int k) {
  return f.top + 1 >= k ? 0 : PMERR_INSTRUCT_SYNTAX_ERROR;
}
// Reads the operand word after the current one (advancing), 2067 past the end.
inline int eval_operand(EvalFrame& f, int* word) {
  if (f.pos + 1 >= f.end) return PMERR_INSTRUCT_SYNTAX_ERROR;
  *word = f.code[++f.pos];
  return 0;
}

// The string flag of a combined entry: 0 numbers, 1 strings compared by an
// operator that accepts them, -1 an illegal string use.
int DecideStrStk(int flag_a, int flag_b, int code);

// Expansion-mode nonlinear treatment of the k entries at `at` .. `at`+k-1:
// their variables are merged into entry `at` as nonlinear, quadratic forms
// are released, the operator is recorded, the value becomes 0 and the flags
// are combined; with `keep_quadratics` the quadratic forms stay (a product
// that just became quadratic). 0 or 2001.
int eval_nonlinear(EvalFrame& f, int code, int at, int k, bool keep_quadratics = false);
// True when any of the k entries at `at` has a linear form.
bool eval_any_form(const EvalFrame& f, int at, int k);
// Releases every quadratic form on the stack up to `upto` and clears the
// quadratic-seen flag (recognition on only).
void eval_drop_quadratics(EvalFrame& f, int upto);
// Sums the domain flags and combines the string flags of entries at and
// `from` into `at`.
void eval_combine_flags(EvalFrame& f, int at, int from, int code);
// eval_nonlinear for the two entries k and b (any positions), result at k.
int eval_nonlinear_pair(EvalFrame& f, int code, int k, int b, bool keep_quadratics = false);
// A two-operand operator of the arithmetic family (+ - * / ^, comparisons,
// AND, OR) on the entries k and b, result at k; the stack top is not moved.
int arith_at(EvalFrame& f, int code, int k, int b);
// 1 or 0: the comparison `code` (EQUAL .. GTHAN) of a with b, tolerances included.
int eval_compare(int code, double a, double b);
// IF on the entries c, t, e (any positions), result at c.
int if_at(EvalFrame& f, int c, int t, int e);
// The sum of the n entries from `first` (the top entry last) into `first`;
// the top becomes `first`.
int eval_sum(EvalFrame& f, int n, int first);

// Operator families. Each returns 0 or an error code.
int op_push(EvalFrame& f, int code);        // pushes and constants PI, TRUE, FALSE
int op_arith(EvalFrame& f, int code);       // + - * / ^, comparisons, AND OR NOT
int op_elementary(EvalFrame& f, int code);  // one-operand functions, ATAN2, MOD
int op_if(EvalFrame& f, int code);          // IF
int op_aggregate(EvalFrame& f, int code);   // SUM AVG MIN MAX NPV STDEV LOGSUM*
int op_further(EvalFrame& f, int code);     // SQR, hyperbolic, logs, rounding, ERF ...
int op_vector(EvalFrame& f, int code);      // VAND VOR VMULT SUMPROD SUMIF VLOOKUP
int op_multi_operand(EvalFrame& f, int code);     // two/three-operand functions, POLYNOMIAL
int op_user(EvalFrame& f, int code);        // RAND, USER, USRCOD
int op_distribution(EvalFrame& f, int code);  // distributions, queueing, financial
int op_wrap(EvalFrame& f, int code);          // WRAP
int op_multinv(EvalFrame& f, int code);       // MULTINV, MLTNMINV

// One-operand smooth function applied to the top entry: value v, slope d
// (tangent multiplier), interval routine `iv`; used by the elementary and
// further families.
using IntervalFn = void (*)(double*, double*, double, double);
void eval_unary(EvalFrame& f, double v, double d, IntervalFn iv);

}  // namespace pm
