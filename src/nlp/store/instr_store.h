// The instruction store: the rows of an instruction-list model as postfix
// code, the numbers and variables the code refers to, what loading derives
// from the code, and the work areas of the interpreter and the form algebra.
//
// A ModelRecord owns at most one store (model->instructions) beside the
// instruction-list-loaded flag (model->instruct_loaded); every reader of
// instruction lists answers 2033 when the flag is 0 or the store is missing.
//
// Owned arrays are std::vector; the growable vectors keep their capacity and
// count explicitly (data.size() == capacity) because the code walkers and
// the interpreter grow them by doubling and read the counts directly. The
// whole record copies by value, which is what the deep copy builds on.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/time/lintime.h"
#include "pemlo.h"

struct ModelRecord;
struct RGRecord;

// Growable int array: capacity entries allocated, count in use.
struct IntVector {
  int capacity = 0;
  int count = 0;
  std::vector<int> data;
};

// Growable double array.
struct DoubleVector {
  int capacity = 0;
  int count = 0;
  std::vector<double> data;
};

// count arrays of length doubles each.
struct DoubleArrayList {
  int count = 0;
  int length = 0;
  std::vector<std::vector<double>> arrays;
};

// One set of rows (the objectives or the constraints).
struct EquationRecord {
  int row_count = 0;
  int row_capacity = 0;
  int added_rows = 0;     // appended by rewriting passes since the load
  int code_length = 0;    // words in use; the end of the last row
  int code_capacity = 0;  // code.size()
  int work_int = 0;       // division reformulation
  int global_ints[2] = {-1, -1};
  std::vector<int> begin;  // row capacity + 1 after a load of the constraints
  std::vector<int> end;
  std::vector<int> code;
  std::vector<int> length;
  std::vector<char> types;        // objectives 'L'/'G'; constraints 'E','L','G','N'
  std::vector<int> nonlinearity;  // 0 linear, 1 nonlinear, 2 quadratic, 3
                                  // list-operator objective
  std::vector<double> row_doubles;
  std::vector<int> row_flags;  // bit 2: a constraint holding a list operator
  std::vector<int> row_int;
  std::vector<int> per_var[3];
  std::vector<int> row_int2;
  std::vector<int> property;
};

// The variables of the instruction model.
struct VariableTable {
  int count = 0;
  int capacity = 0;
  int integer_count = 0;  // 'I' or 'B'
  int added_count = 0;    // appended by rewriting passes
  std::vector<int> caller_index;
  std::vector<double> lower;
  std::vector<double> upper;
  std::vector<double> point;
  std::vector<double> gradient_work;  // only when the code is kept
  std::vector<char> types;            // 'C', 'B', 'I'
  std::vector<double> global_lower;
  std::vector<double> global_upper;
  std::vector<int> priorities;
};

struct NumberVector {
  int count = 0;
  int capacity = 0;
  int appended = 0;
  std::vector<double> values;
};

// The values of number operands -1 to -5.
struct SpecialConstants {
  double values[5] = {0.0, 0.0, 1e30, 1e15, 5e-15};
};

struct StoLPEntry {
  int parameter = -1;
  int stage = -1;
  double value = 0.0;
  int objective_count = 0;
  int objective_capacity = 2;
  int constraint_count = 0;
  int constraint_capacity = 2;
  std::vector<int> objective_positions = std::vector<int>(2);
  std::vector<int> constraint_positions = std::vector<int>(2);
};

struct StoLPData {
  int count = 0;
  int capacity = 0;
  std::vector<StoLPEntry> entries;
};

// String constants: the texts with their entry, value and rank arrays.
struct StringData {
  int state = 0;  // 0 none, -1 texts being added, 1 built
  std::vector<std::string> texts;
  std::vector<int> entries;
  std::vector<double> values;
  std::vector<int> ranks;
};

// Side records owned by the passes that fill them; the store only creates,
// copies and releases them.
// The special-row list: rows with a property code of 3 to 6 (and the cone
// rows), each with its code and its variables. capacity 0: not created yet
// (created with 20 entries, doubled when full).
struct SpecialRowList {
  int count = 0;
  int capacity = 0;
  std::vector<int> rows;   // row index, -1 for the objective
  std::vector<int> codes;  // property code of each entry
  std::vector<std::vector<int>> lists;
};

struct SdpCutSetup {
  std::vector<int> arrays[4];
  std::vector<std::pair<int, std::vector<int>>> list;
  RGRecord* generator = nullptr;  // owned; a copy gets its own
  SdpCutSetup() = default;
  SdpCutSetup(const SdpCutSetup&) = delete;
  SdpCutSetup& operator=(const SdpCutSetup&) = delete;
  ~SdpCutSetup();
};

struct InstructionCut {
  int kind = 0;
  std::vector<double> values;
};

struct InstructionCutList {
  std::vector<InstructionCut> entries;
};

struct IntegerExpressionEntry {
  std::vector<int> arrays_int[3];
  std::vector<double> arrays_double[2];
};

struct InstructionRecord {
  std::unique_ptr<EquationRecord> objectives;
  std::unique_ptr<EquationRecord> constraints;
  NumberVector numbers;
  std::unique_ptr<StringData> strings;
  std::unique_ptr<StoLPData> stochastic;
  SpecialConstants specials;
  VariableTable variables;
  // interpreter stacks
  DoubleVector intervalLower, intervalUpper, valueStack, tangentStack;
  DoubleArrayList hessianStack;
  DoubleArrayList quadratic_hessian_rows;
  IntVector domainFlags, stringFlags, linearFormStack, quadFormStack;
  // FormPool nodes; next.count is the pool's high-water mark
  DoubleVector coef;
  IntVector mark, var, next;
  // derived by the load
  IntVector objective_row_nonzeros, constraint_row_nonzeros;
  IntVector transposition_work;
  IntVector nonlinear_var_marks;
  IntVector con_col_starts, con_row_indices, con_marks;
  IntVector obj_col_starts, obj_row_indices, obj_marks;
  DoubleVector con_values, obj_values;
  DoubleVector objective_coefs;  // variables x objectives, objective 0 first
  DoubleVector rhs;
  DoubleVector objective_constants;
  IntVector jac_col_starts, jac_row_indices, jac_col_lengths;
  IntVector nonlinear_obj_vars;
  IntVector row_nl_var_lists, row_nl_var_starts;
  IntVector varPosition, rowNonlinearVars;
  IntVector qc_rows, qc_first, qc_second, qc_scratch;
  DoubleVector qc_coefs;
  DoubleVector hessianResult;
  IntVector lnnz_info[3];
  // side records
  std::unique_ptr<SpecialRowList> special_rows;
  std::unique_ptr<SdpCutSetup> sdp_cuts;
  std::unique_ptr<InstructionCutList> cut_list;
  std::unique_ptr<std::vector<IntegerExpressionEntry>> integer_expressions;
  int freeHead = -1;
  // operators that occur nonlinearly (expansion mode): distinct codes, their
  // use counts in the same order, and the total of recorded uses
  std::vector<int> nonlinear_operators;
  std::vector<int> nonlinear_operator_uses;
  int nonlinear_operator_total = 0;
  int qc_count = 0;
  int pseudo_var = -1;  // stands for the constant 1 in quadratic terms
  int quadratic_check = 0;
  int row_generation_flag = 0;
  int obj_nl_nonzeros = 0;
  int con_nl_nonzeros = 0;
  int obj_lin_nonzeros = 0;
  int con_lin_nonzeros = 0;
  int error_row = -2;  // -1 an objective, k constraint k, -2 none
  int function_evals = 0;
  int gradient_evals = 0;
  int hessian_evals = 0;
  int matrix_data_marker = -1;
  int nlVarsTag = -2;
  pm::lt_time load_time{};
};

namespace pm {

// The operator codes are the EP_* names of pemlo.h; word 0 is a no-op filler.
constexpr int EP_NO_OP = 0;

// Name of an operator code ("EP_PLUS" for 1001), NULL for a code without one.
const char* instr_code_name(int code);
// Operator code of a name, 0 for an unknown name.
int instr_code_by_name(const char* name);

// Operand of EP_USRCOD that makes later number operands of the row relative.
constexpr int kNumberRelocationMarker = 49152;

// Encoding predicates (1 or 0).
int mult_arg_ok(int code);
int comp1_arg_ok(int code);
int comp2_arg_ok(int code);
int many_arg_ok(int code);
// Words of the instruction at `position` (1 for a word that is no operator
// with operands). Reads operand words only below `limit` when one is given;
// a count that runs past it makes the result reach past `limit`.
int argument_count(const int* code, int position);
int argument_count(const int* code, int position, int limit);
// Stack class of an operator (see the instruction code's stack table).
int operator_argument(int code);
// Fixed stack operands of a single-word operator, -1 for anything else.
int single_word_pops(int code);
// Stack operands of an operator that counts them in its second word `n`
// (`second`: its third word, read by the sum of products).
long long counted_pops(int code, long long n, long long second);
// Value of a number operand.
double nums_numval(const NumberVector& numbers, const SpecialConstants& specials, int operand);
double inst_numval(const ModelRecord* model, int operand);
// Copies source words begin .. end - 1 to the end of `dest`, renumbering
// EP_PUSH_VAR by `map` (EP_PUSH_NUM -8 when map[j] < 0), dropping 0 words.
void replace_variables(IntVector& dest, const int* code, int begin, int end, const int* map);

// Builds the string values when texts were added one at a time (the
// loaders call it before a load). 0 or 2001.
int instr_build_strings_if_adding(ModelRecord* model);

// Store lifecycle.
int PMallocateInstruction(ModelRecord* model);
int PMdeleteInstruction(InstructionRecord** record);
int PMallocateEquation(std::unique_ptr<EquationRecord>& eq, int rows);
int PMdeleteEquation(std::unique_ptr<EquationRecord>& eq);
// Deep copy of the model's store into *dst (allocated when NULL): 0, 2033,
// 2001 (the partial copy stays with the caller).
int PMgetInstruction(const ModelRecord* model, InstructionRecord** dst);
// True when the model holds instruction lists.
bool instructions_loaded(const ModelRecord* model);

// Work-area allocation of the loaders.
int AllocSV0(InstructionRecord& store);
int AllocSV1(InstructionRecord& store, bool keep_code);
int AllocSV2(InstructionRecord& store);
void FreeSV2(InstructionRecord* store);
int AllocNLM(InstructionRecord& store);
void FreeNLM(InstructionRecord* store);
// Room for one more stochastic-parameter entry (entry < 0) or one more
// occurrence in list 0 (objectives) / 1 (constraints) of `entry`.
int setjust_stv_space(StoLPData& table, int list, int entry);

// Sets a vector to capacity `capacity`, count `count`, zero-filled.
void ivec_reset(IntVector& v, int capacity, int count = 0);
void dvec_reset(DoubleVector& v, int capacity, int count = 0);
// Appends one entry, doubling the capacity when count + 1 reaches it.
void ivec_push(IntVector& v, int value);
void dvec_push(DoubleVector& v, double value);

// Packs both code sets: erased words removed; flag 1 drops emptied rows,
// flag 2 drops EP_USRCOD instructions. 0, 2033, 2001.
int PMpackInstruct(ModelRecord* model, int flags);
// Variable deletion: renumbers the variable table and the code by
// `new_index` (old count entries, -1 for a deleted variable), then packs.
int instr_delete_variables(ModelRecord* model, const int* new_index, int old_count);
// Constraint deletion: drops the code of every constraint whose `new_index`
// entry (old count entries) is negative, keeps the others in order, and
// packs the constraint set. Rows of the store from old_count on are kept.
// 0, 2010, 2033, 2001 (the store is unchanged on failure).
int instr_delete_constraints(ModelRecord* model, const int* new_index, int old_count);
// Reorders a store for a permuted copy: new column j is old column
// col_order[j], new constraint i is old constraint row_order[i] (NULL:
// unchanged). 0, 2012 for an order that is no permutation, 2001.
int instr_permute(InstructionRecord& store, const int* row_order, const int* col_order);

}  // namespace pm
