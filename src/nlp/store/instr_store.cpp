// The instruction store: creation, release, the work-area allocators of the
// loaders and the deep copy used by model copies.
#include "nlp/store/instr_store.h"

#include <algorithm>
#include <new>

#include "core/api_guard.h"
#include "core/rng/rng.h"
#include "model/record/model.h"
#include "nlp/eval/forms.h"

namespace pm {

namespace {

// Interpreter stacks and other vectors allocated with this many entries.
constexpr int kInitialVector = 64;

template <class T>
std::unique_ptr<T> clone(const std::unique_ptr<T>& source) {
  return source ? std::make_unique<T>(*source) : nullptr;
}

}  // namespace

}  // namespace pm

SdpCutSetup::~SdpCutSetup() {
  if (generator) PMdisposeRG(&generator);
}

namespace pm {

void ivec_reset(IntVector& v, int capacity, int count) {
  v.capacity = std::max(capacity, 0);
  v.count = count;
  v.data.assign(static_cast<std::size_t>(v.capacity), 0);
}

void dvec_reset(DoubleVector& v, int capacity, int count) {
  v.capacity = std::max(capacity, 0);
  v.count = count;
  v.data.assign(static_cast<std::size_t>(v.capacity), 0.0);
}

void ivec_push(IntVector& v, int value) {
  if (v.count + 1 >= v.capacity) {
    v.capacity = std::max(2 * v.capacity, 2);
    v.data.resize(static_cast<std::size_t>(v.capacity), 0);
  }
  v.data[static_cast<std::size_t>(v.count++)] = value;
}

void dvec_push(DoubleVector& v, double value) {
  if (v.count + 1 >= v.capacity) {
    v.capacity = std::max(2 * v.capacity, 2);
    v.data.resize(static_cast<std::size_t>(v.capacity), 0.0);
  }
  v.data[static_cast<std::size_t>(v.count++)] = value;
}

bool instructions_loaded(const ModelRecord* model) {
  return model && model->instruct_loaded && model->instructions;
}

int PMallocateEquation(std::unique_ptr<EquationRecord>& eq, int rows) {
  return api_guard([&]() -> int {
    if (!eq) eq = std::make_unique<EquationRecord>();
    EquationRecord& e = *eq;
    rows = std::max(rows, 0);
    e.row_count = 0;
    e.row_capacity = rows;
    e.added_rows = 0;
    e.code_length = 0;
    e.code_capacity = 10 * rows;
    e.work_int = 0;
    const auto n = static_cast<std::size_t>(rows);
    e.code.assign(10 * n, 0);
    e.begin.assign(n, 0);
    e.end.assign(n, 0);
    e.length.assign(n, 0);
    e.types.assign(n, 0);
    e.property.assign(n, 0);
    e.nonlinearity.assign(n, 0);
    e.row_flags.assign(n, 0);
    e.row_int.assign(n, 0);
    return 0;
  });
}

int PMdeleteEquation(std::unique_ptr<EquationRecord>& eq) {
  eq.reset();
  return 0;
}

int PMallocateInstruction(ModelRecord* model) {
  if (!model) return PMERR_NULL_POINTER;
  PMdeleteInstruction(&model->instructions);
  InstructionRecord* store = new (std::nothrow) InstructionRecord;
  if (!store) return PMERR_OUT_OF_MEMORY;
  const int rc = api_guard([&]() -> int {
    store->objectives = std::make_unique<EquationRecord>();
    store->constraints = std::make_unique<EquationRecord>();
    store->strings = std::make_unique<StringData>();
    store->stochastic = std::make_unique<StoLPData>();
    store->special_rows = std::make_unique<SpecialRowList>();
    store->sdp_cuts = std::make_unique<SdpCutSetup>();
    store->cut_list = std::make_unique<InstructionCutList>();
    return 0;
  });
  if (rc) {
    delete store;
    return rc;
  }
  store->load_time = lt_get_cputime();
  model->instructions = store;
  return 0;
}

int PMdeleteInstruction(InstructionRecord** record) {
  if (record && *record) {
    delete *record;
    *record = nullptr;
  }
  return 0;
}

int AllocSV0(InstructionRecord& s) {
  return api_guard([&]() -> int {
    for (DoubleVector* v : {&s.valueStack, &s.tangentStack, &s.intervalLower, &s.intervalUpper})
      dvec_reset(*v, kInitialVector);
    for (IntVector* v : {&s.domainFlags, &s.stringFlags, &s.linearFormStack, &s.quadFormStack})
      ivec_reset(*v, kInitialVector);
    for (EquationRecord* e : {s.objectives.get(), s.constraints.get()}) {
      const auto n = static_cast<std::size_t>(std::max(e->row_capacity, 0));
      e->nonlinearity.assign(n, 0);
      e->row_flags.assign(n, 0);
      e->row_int.assign(n, 0);
    }
    return 0;
  });
}

int AllocSV1(InstructionRecord& s, bool keep_code) {
  return api_guard([&]() -> int {
    VariableTable& t = s.variables;
    const auto n = static_cast<std::size_t>(std::max(t.capacity, 0));
    t.caller_index.assign(n, 0);
    t.lower.assign(n, 0.0);
    t.upper.assign(n, 0.0);
    t.point.assign(n, 0.0);
    t.types.assign(n, 'C');
    for (EquationRecord* e : {s.objectives.get(), s.constraints.get()}) {
      const auto rows = static_cast<std::size_t>(std::max(e->row_capacity, 0)) + 1;
      e->begin.assign(rows, 0);
      e->end.assign(rows, 0);
      e->length.assign(rows, 0);
      e->types.assign(rows, 0);
      e->property.assign(rows, 0);
      e->row_doubles.assign(rows, 0.0);
      if (keep_code)
        e->code.assign(static_cast<std::size_t>(std::max(e->code_capacity, 0)), 0);
      else
        e->code.clear();
    }
    s.numbers.values.assign(static_cast<std::size_t>(std::max(s.numbers.capacity, 0)), 0.0);
    return 0;
  });
}

int AllocSV2(InstructionRecord& s) {
  return api_guard([&]() -> int {
    const int n = s.variables.count;
    const int objs = s.objectives->row_capacity;
    const int cons = s.constraints->row_capacity;
    ivec_reset(s.objective_row_nonzeros, objs);
    ivec_reset(s.constraint_row_nonzeros, cons);
    ivec_reset(s.transposition_work, n + 1, n);
    ivec_reset(s.obj_col_starts, n + 1, n + 1);
    ivec_reset(s.obj_row_indices, kInitialVector);
    ivec_reset(s.obj_marks, kInitialVector);
    dvec_reset(s.obj_values, kInitialVector);
    dvec_reset(s.objective_coefs, n * std::max(objs, 1));
    ivec_reset(s.con_col_starts, n + 1, n + 1);
    ivec_reset(s.con_row_indices, kInitialVector);
    ivec_reset(s.con_marks, kInitialVector);
    dvec_reset(s.con_values, kInitialVector);
    dvec_reset(s.rhs, cons);
    dvec_reset(s.objective_constants, objs);
    ivec_reset(s.qc_rows, kInitialVector);
    ivec_reset(s.qc_first, kInitialVector);
    ivec_reset(s.qc_second, kInitialVector);
    dvec_reset(s.qc_coefs, kInitialVector);
    s.qc_count = 0;
    // the form pool: every node chained free (the loader sets freeHead)
    if (int rc = InitLF(s)) return rc;
    ivec_reset(s.nonlinear_var_marks, n, n);
    return 0;
  });
}

void FreeSV2(InstructionRecord* s) {
  if (!s) return;
  for (IntVector* v : {&s->objective_row_nonzeros, &s->constraint_row_nonzeros,
                       &s->transposition_work, &s->nonlinear_var_marks, &s->con_col_starts,
                       &s->con_row_indices, &s->con_marks, &s->obj_col_starts, &s->obj_row_indices,
                       &s->obj_marks, &s->qc_rows, &s->qc_first, &s->qc_second})
    *v = IntVector{};
  for (DoubleVector* v : {&s->con_values, &s->obj_values, &s->objective_coefs, &s->rhs,
                          &s->objective_constants, &s->qc_coefs})
    *v = DoubleVector{};
  s->qc_count = 0;
  s->obj_lin_nonzeros = 0;
  s->con_lin_nonzeros = 0;
}

int AllocNLM(InstructionRecord& s) {
  return api_guard([&]() -> int {
    const int n = s.variables.count;
    ivec_reset(s.jac_col_starts, n + 1, n + 1);
    ivec_reset(s.jac_row_indices, std::max(s.con_nl_nonzeros, 1));
    ivec_reset(s.jac_col_lengths, n + 1, n);
    ivec_reset(s.nonlinear_obj_vars, std::max(s.obj_nl_nonzeros, 1));
    return 0;
  });
}

void FreeNLM(InstructionRecord* s) {
  if (!s) return;
  s->jac_col_starts = IntVector{};
  s->jac_row_indices = IntVector{};
  s->jac_col_lengths = IntVector{};
  s->nonlinear_obj_vars = IntVector{};
}

int setjust_stv_space(StoLPData& table, int list, int entry) {
  return api_guard([&]() -> int {
    if (table.entries.empty()) {
      table.count = 0;
      table.capacity = 10;
      table.entries.assign(10, StoLPEntry{});
    }
    if (entry < 0) {
      if (table.count + 1 >= table.capacity) {
        table.capacity *= 2;
        table.entries.resize(static_cast<std::size_t>(table.capacity));
      }
      return 0;
    }
    if (entry >= static_cast<int>(table.entries.size())) return PMERR_INDEX_OUT_OF_RANGE;
    StoLPEntry& e = table.entries[static_cast<std::size_t>(entry)];
    int& count = list == 0 ? e.objective_count : e.constraint_count;
    int& capacity = list == 0 ? e.objective_capacity : e.constraint_capacity;
    std::vector<int>& positions = list == 0 ? e.objective_positions : e.constraint_positions;
    if (count + 1 >= capacity) {
      capacity *= 2;
      positions.resize(static_cast<std::size_t>(capacity), 0);
    }
    return 0;
  });
}

int PMgetInstruction(const ModelRecord* model, InstructionRecord** dst) {
  if (!model || !dst) return PMERR_NULL_POINTER;
  if (!instructions_loaded(model)) return PMERR_INSTRUCT_NOT_LOADED;
  const InstructionRecord& s = *model->instructions;
  if (!*dst) {
    *dst = new (std::nothrow) InstructionRecord;
    if (!*dst) return PMERR_OUT_OF_MEMORY;
  }
  InstructionRecord& d = **dst;
  return api_guard([&]() -> int {
    d.objectives = clone(s.objectives);
    d.constraints = clone(s.constraints);
    d.numbers = s.numbers;
    d.strings = clone(s.strings);
    // stochastic occurrences refer to the source's code positions: the copy
    // starts with an empty table
    d.stochastic = std::make_unique<StoLPData>();
    d.specials = s.specials;
    d.variables = s.variables;
    d.intervalLower = s.intervalLower;
    d.intervalUpper = s.intervalUpper;
    d.valueStack = s.valueStack;
    d.tangentStack = s.tangentStack;
    d.hessianStack = s.hessianStack;
    d.quadratic_hessian_rows = s.quadratic_hessian_rows;
    d.domainFlags = s.domainFlags;
    d.stringFlags = s.stringFlags;
    d.linearFormStack = s.linearFormStack;
    d.quadFormStack = s.quadFormStack;
    d.coef = s.coef;
    d.mark = s.mark;
    d.var = s.var;
    d.next = s.next;
    d.objective_row_nonzeros = s.objective_row_nonzeros;
    d.constraint_row_nonzeros = s.constraint_row_nonzeros;
    d.transposition_work = s.transposition_work;
    d.nonlinear_var_marks = s.nonlinear_var_marks;
    d.con_col_starts = s.con_col_starts;
    d.con_row_indices = s.con_row_indices;
    d.con_marks = s.con_marks;
    d.obj_col_starts = s.obj_col_starts;
    d.obj_row_indices = s.obj_row_indices;
    d.obj_marks = s.obj_marks;
    d.con_values = s.con_values;
    d.obj_values = s.obj_values;
    d.objective_coefs = s.objective_coefs;
    d.rhs = s.rhs;
    d.objective_constants = s.objective_constants;
    d.jac_col_starts = s.jac_col_starts;
    d.jac_row_indices = s.jac_row_indices;
    d.jac_col_lengths = s.jac_col_lengths;
    d.nonlinear_obj_vars = s.nonlinear_obj_vars;
    d.row_nl_var_lists = s.row_nl_var_lists;
    d.row_nl_var_starts = s.row_nl_var_starts;
    d.varPosition = s.varPosition;
    d.rowNonlinearVars = s.rowNonlinearVars;
    d.qc_rows = s.qc_rows;
    d.qc_first = s.qc_first;
    d.qc_second = s.qc_second;
    d.qc_scratch = s.qc_scratch;
    d.qc_coefs = s.qc_coefs;
    d.hessianResult = s.hessianResult;
    for (int k = 0; k < 3; ++k) d.lnnz_info[k] = s.lnnz_info[k];
    d.special_rows = clone(s.special_rows);
    d.sdp_cuts.reset();
    if (s.sdp_cuts) {
      d.sdp_cuts = std::make_unique<SdpCutSetup>();
      for (int k = 0; k < 4; ++k) d.sdp_cuts->arrays[k] = s.sdp_cuts->arrays[k];
      d.sdp_cuts->list = s.sdp_cuts->list;
      if (s.sdp_cuts->generator) {
        d.sdp_cuts->generator = PMcreateRG(model->env, -1);
        if (!d.sdp_cuts->generator) return PMERR_OUT_OF_MEMORY;
        pmi_set_rg_seed(d.sdp_cuts->generator, 1031);
      }
    }
    d.cut_list = clone(s.cut_list);
    d.integer_expressions = clone(s.integer_expressions);
    d.freeHead = s.freeHead;
    d.nonlinear_operators = s.nonlinear_operators;
    d.nonlinear_operator_uses = s.nonlinear_operator_uses;
    d.nonlinear_operator_total = s.nonlinear_operator_total;
    d.qc_count = s.qc_count;
    d.pseudo_var = s.pseudo_var;
    d.quadratic_check = s.quadratic_check;
    d.row_generation_flag = s.row_generation_flag;
    d.obj_nl_nonzeros = s.obj_nl_nonzeros;
    d.con_nl_nonzeros = s.con_nl_nonzeros;
    d.obj_lin_nonzeros = s.obj_lin_nonzeros;
    d.con_lin_nonzeros = s.con_lin_nonzeros;
    d.error_row = s.error_row;
    d.function_evals = s.function_evals;
    d.gradient_evals = s.gradient_evals;
    d.hessian_evals = s.hessian_evals;
    d.matrix_data_marker = s.matrix_data_marker;
    d.nlVarsTag = s.nlVarsTag;
    d.load_time = s.load_time;
    return 0;
  });
}

}  // namespace pm
