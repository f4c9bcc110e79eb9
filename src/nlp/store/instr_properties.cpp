// Small services on a loaded instruction-list model: row property codes
// with the special-row list, branching priorities for the global solver,
// the swappable objective (replace, zero out, restore), and the dummy
// variable a host appends to its own PMloadInstruct arrays.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "core/api_guard.h"
#include "model/record/model.h"
#include "model/record/structure.h"
#include "nlp/store/instr_load.h"
#include "nlp/store/instr_store.h"

namespace pm {

namespace {

constexpr int kSpecialRowInitialCapacity = 20;
constexpr int kPriorityLimit = 100;

// The equation set and row that a row index addresses (-1: the objective).
std::vector<int>* property_array(InstructionRecord& store, int row) {
  EquationRecord* e = row < 0 ? store.objectives.get() : store.constraints.get();
  if (!e) return nullptr;
  const std::size_t slot = row < 0 ? 0 : static_cast<std::size_t>(row);
  if (e->property.size() <= slot) return nullptr;
  return &e->property;
}

int constraint_rows(const InstructionRecord& store) {
  return store.constraints ? store.constraints->row_count : 0;
}

// The variables of a row of the model's matrix, in column order; the
// objective (-1) lists its columns with a cost and its nonlinear columns.
std::vector<int> row_variables(const ModelRecord* model, int row) {
  std::vector<int> vars;
  const int n = model->n_vars;
  if (row < 0) {
    for (int j = 0; j < n; ++j) {
      const bool linear = model->objective && model->objective[j] != 0.0;
      const bool nonlinear = model->nlp_col_marks && model->nlp_obj_count > 0 &&
                             model->nlp_col_marks[j] > 0;
      if (linear || nonlinear) vars.push_back(j);
    }
    return vars;
  }
  if (!model->column_starts || !model->column_lengths || !model->row_indices) return vars;
  for (int j = 0; j < n; ++j) {
    const int begin = model->column_starts[j];
    for (int p = begin; p < begin + model->column_lengths[j]; ++p) {
      if (model->row_indices[p] == row) {
        vars.push_back(j);
        break;
      }
    }
  }
  return vars;
}

void append_special_row(SpecialRowList& list, int row, int code, std::vector<int> vars) {
  if (list.count >= list.capacity) {
    list.capacity = std::max(2 * list.capacity, kSpecialRowInitialCapacity);
    list.rows.reserve(static_cast<std::size_t>(list.capacity));
    list.codes.reserve(static_cast<std::size_t>(list.capacity));
    list.lists.reserve(static_cast<std::size_t>(list.capacity));
  }
  list.rows.push_back(row);
  list.codes.push_back(code);
  list.lists.push_back(std::move(vars));
  ++list.count;
}

int set_constraint_property(ModelRecord* model, int row, int code) {
  if (!model || !model->instructions) return PMERR_NULL_POINTER;
  InstructionRecord& store = *model->instructions;
  if (row < -1 || row >= constraint_rows(store)) return PMERR_INDEX_OUT_OF_RANGE;
  std::vector<int>* property = property_array(store, row);
  if (!property) return PMERR_NULL_POINTER;
  if (code < 0 || code > 6) return PMERR_PARAMETER_OUT_OF_RANGE;
  int& slot = (*property)[static_cast<std::size_t>(row < 0 ? 0 : row)];
  const int old = slot;
  slot = code;
  if (code < 3 || code > 6) return 0;
  return api_guard([&]() -> int {
    if (!store.special_rows) store.special_rows = std::make_unique<SpecialRowList>();
    SpecialRowList& list = *store.special_rows;
    if (list.capacity == 0) list.capacity = kSpecialRowInitialCapacity;
    if (old != 0 && old != code) {
      for (int k = 0; k < list.count; ++k) {
        if (list.rows[static_cast<std::size_t>(k)] == row) {
          list.codes[static_cast<std::size_t>(k)] = code;
          return 0;
        }
      }
    }
    append_special_row(list, row, code, row_variables(model, row));
    return 0;
  });
}

int get_constraint_property(ModelRecord* model, int row, int* code) {
  if (!model || !code || !model->instructions) return PMERR_NULL_POINTER;
  InstructionRecord& store = *model->instructions;
  if (row < -1 || row >= constraint_rows(store)) return PMERR_INDEX_OUT_OF_RANGE;
  const std::vector<int>* property = property_array(store, row);
  if (!property) return PMERR_NULL_POINTER;
  *code = (*property)[static_cast<std::size_t>(row < 0 ? 0 : row)];
  return 0;
}

int set_gop_priority(ModelRecord* model, int column, int priority) {
  if (!instructions_loaded(model)) return PMERR_NULL_POINTER;
  VariableTable& table = model->instructions->variables;
  if (table.count <= 0) return PMERR_NULL_POINTER;
  if (column < 0 || column >= table.count) return PMERR_INDEX_OUT_OF_RANGE;
  return api_guard([&]() -> int {
    const auto slots = static_cast<std::size_t>(std::max(table.capacity, table.count));
    if (table.priorities.size() < slots) table.priorities.resize(slots, 0);
    table.priorities[static_cast<std::size_t>(column)] =
        std::clamp(priority, -kPriorityLimit, kPriorityLimit);
    return 0;
  });
}

int get_gop_priority(ModelRecord* model, int column, int* priority) {
  if (!model || !priority || !model->instructions) return PMERR_NULL_POINTER;
  const VariableTable& table = model->instructions->variables;
  if (table.count <= 0) return PMERR_NULL_POINTER;
  if (column < 0 || column >= table.count) return PMERR_INDEX_OUT_OF_RANGE;
  const auto k = static_cast<std::size_t>(column);
  *priority = k < table.priorities.size() ? table.priorities[k] : 0;
  return 0;
}

// Splits the objective row alone into its constant, linear and nonlinear
// parts: the row parser runs on a scratch store that holds the objective
// and no constraints, so the model's own store keeps its derived data.
int parse_objective(ModelRecord* model, InstructionRecord& scratch) {
  const InstructionRecord& store = *model->instructions;
  const EquationRecord& objs = *store.objectives;
  scratch.objectives = std::make_unique<EquationRecord>();
  scratch.constraints = std::make_unique<EquationRecord>();
  scratch.strings = store.strings ? std::make_unique<StringData>(*store.strings)
                                  : std::make_unique<StringData>();
  scratch.stochastic = std::make_unique<StoLPData>();
  scratch.special_rows = std::make_unique<SpecialRowList>();
  scratch.sdp_cuts = std::make_unique<SdpCutSetup>();
  scratch.cut_list = std::make_unique<InstructionCutList>();
  EquationRecord& e = *scratch.objectives;
  const int begin = objs.begin[0], end = objs.end[0];
  e.row_count = e.row_capacity = 1;
  e.code.assign(objs.code.begin() + begin, objs.code.begin() + end);
  e.code_length = e.code_capacity = end - begin;
  e.begin = {0, e.code_length};
  e.end = {e.code_length, e.code_length};
  e.length = {e.code_length, 0};
  e.types = {objs.types[0], 0};
  e.property = {0, 0};
  e.nonlinearity = {0, 0};
  e.row_flags = {0, 0};
  e.row_int = {0, 0};
  scratch.numbers = store.numbers;
  scratch.specials = store.specials;
  scratch.variables.count = scratch.variables.capacity = store.variables.count;
  // a quadratic objective is kept whole as a nonlinear row: the model's
  // quadratic terms are not rebuilt here
  scratch.quadratic_check = 0;
  scratch.pseudo_var = -1;
  if (int rc = AllocSV2(scratch)) return rc;
  scratch.freeHead = 0;
  InstructionRecord* own = model->instructions;
  model->instructions = &scratch;
  const int rc = PMparseModel(model);
  model->instructions = own;
  return rc;
}

// Hands the parsed objective to the model: constant, linear costs (entries
// that are also nonlinear get 0) and the nonlinear objective columns.
int load_objective(ModelRecord* model, const InstructionRecord& scratch) {
  InstructionRecord& store = *model->instructions;
  const int n = std::min(store.variables.count, model->n_vars);
  const bool nonlinear = scratch.obj_nl_nonzeros > 0;
  // a nonlinear row is evaluated whole: its constant stays in the code
  const double constant = nonlinear ? 0.0 : scratch.objective_constants.data[0];
  std::vector<double> costs(static_cast<std::size_t>(n), 0.0);
  std::vector<int> columns(static_cast<std::size_t>(n)), nonlinear_columns;
  for (int j = 0; j < n; ++j) {
    const auto k = static_cast<std::size_t>(j);
    columns[k] = j;
    const int b = scratch.obj_col_starts.data[k], f = scratch.obj_col_starts.data[k + 1];
    if (f <= b) continue;
    const bool flagged = scratch.obj_marks.data[static_cast<std::size_t>(b)] == 1;
    costs[k] = flagged ? 0.0 : scratch.obj_values.data[static_cast<std::size_t>(b)];
    if (f - b == 1 && flagged) nonlinear_columns.push_back(j);
  }
  store.objectives->nonlinearity[0] = scratch.objectives->nonlinearity[0];
  store.obj_nl_nonzeros = scratch.obj_nl_nonzeros;
  store.obj_lin_nonzeros = scratch.obj_lin_nonzeros;
  if (int rc = PMmodifyObjConstant(model, constant)) return rc;
  if (n > 0)
    if (int rc = PMmodifyObjective(model, n, columns.data(), costs.data())) return rc;
  if (nonlinear || model->nlp_obj_count > 0)
    return PMloadNLPObjectiveData(model, static_cast<int>(nonlinear_columns.size()),
                                  nonlinear_columns.data(), nullptr);
  return 0;
}

int modify_instruction_objective(ModelRecord* model, int keep, int count, const int* words) {
  if (!instructions_loaded(model)) return PMERR_NULL_POINTER;
  InstructionRecord& store = *model->instructions;
  if (!store.objectives || store.objectives->row_count < 1) return PMERR_NULL_POINTER;
  if (count < 1 || !words) return PMERR_NULL_POINTER;
  // the objective set is laid out as one row from position 0: a set with
  // further objectives behind it would be overwritten
  if (store.objectives->row_count > 1) return PMERR_NOT_SUPPORTED;
  int quadcheck = 0;
  if (int rc = PMgetModelIntParameter(model, PM_IPARAM_NLP_QUADCHK, &quadcheck)) return rc;
  if (quadcheck && model->qc_term_count > 0) return PMERR_INTERNAL_ERROR;
  // a code the interpreter could not run is refused before anything changes
  {
    std::vector<int> degrees;
    int row_class = 0;
    if (int rc = CheckNonlinearRow(words, 0, count, store.variables.count, degrees, 0,
                                   store.numbers.count, &row_class))
      return rc;
  }
  EquationRecord& objs = *store.objectives;
  const int begin = objs.begin[0], end = objs.end[0];
  if (begin < 0 || end < begin || static_cast<std::size_t>(end) > objs.code.size())
    return PMERR_INTERNAL_ERROR;
  return api_guard([&]() -> int {
    // with keep, the objective in force goes in front of the new one (from
    // position 0, so that a restore finds exactly that objective)
    std::vector<int> code;
    if (keep) code.assign(objs.code.begin() + begin, objs.code.begin() + end);
    const int at = static_cast<int>(code.size());
    code.insert(code.end(), words, words + count);
    objs.code = std::move(code);
    objs.begin[0] = at;
    objs.end[0] = at + count;
    objs.length[0] = count;
    objs.code_length = objs.code_capacity = at + count;
    InstructionRecord scratch;
    if (int rc = parse_objective(model, scratch)) return rc;
    return load_objective(model, scratch);
  });
}

int restore_instruction_objective(ModelRecord* model) {
  if (!instructions_loaded(model)) return PMERR_NULL_POINTER;
  InstructionRecord& store = *model->instructions;
  if (!store.objectives || store.objectives->row_count < 1) return PMERR_NULL_POINTER;
  const EquationRecord& objs = *store.objectives;
  const int begin = objs.begin[0];
  if (begin <= 0) return 0;
  if (static_cast<std::size_t>(begin) > objs.code.size()) return PMERR_INTERNAL_ERROR;
  return api_guard([&]() -> int {
    const std::vector<int> former(objs.code.begin(), objs.code.begin() + begin);
    return modify_instruction_objective(model, 0, begin, former.data());
  });
}

}  // namespace

}  // namespace pm

extern "C" PM_API int PMsetConstraintProperty(pPMmodel pModel, int iCon, int nProperty) {
  return pm::set_constraint_property(pModel, iCon, nProperty);
}

extern "C" PM_API int PMgetConstraintProperty(pPMmodel pModel, int iCon, int* pnProperty) {
  return pm::get_constraint_property(pModel, iCon, pnProperty);
}

extern "C" PM_API int PMsetGOPVariablePriority(pPMmodel pModel, int iVar, int nPriority) {
  return pm::set_gop_priority(pModel, iVar, nPriority);
}

extern "C" PM_API int PMgetGOPVariablePriority(pPMmodel pModel, int iVar, int* pnPriority) {
  return pm::get_gop_priority(pModel, iVar, pnPriority);
}

extern "C" PM_API int PMmodifyInstructionObjective(pPMmodel pModel, int nKeep, int nCode,
                                                   const int* panCode) {
  return pm::api_guard(
      [&] { return pm::modify_instruction_objective(pModel, nKeep, nCode, panCode); });
}

extern "C" PM_API int PMzeroOutInstructionObjective(pPMmodel pModel, int nKeep) {
  const int zero[] = {EP_PUSH_NUM, -8};
  return PMmodifyInstructionObjective(pModel, nKeep, 2, zero);
}

extern "C" PM_API int PMrestoreInstructionObjective(pPMmodel pModel) {
  return pm::api_guard([&] { return pm::restore_instruction_objective(pModel); });
}

extern "C" PM_API int PMaddInstructDummyVariable(int* pnVars, int* pnCons, int* pnCode,
                                                 int* paiConBeg, int* panConLen, int* panCode,
                                                 char* pachVarType, char* pachConType,
                                                 double* padL, double* padU, int* panVarInt,
                                                 int* panConInt) {
  if (!pnVars || !pnCons || !pnCode || !paiConBeg || !panConLen || !panCode || !pachVarType ||
      !pachConType || !padL || !padU)
    return PMERR_NULL_POINTER;
  const int v = *pnVars, r = *pnCons, c = *pnCode;
  if (v < 0 || r < 0 || c < 0) return PMERR_INDEX_OUT_OF_RANGE;
  paiConBeg[r + 1] = paiConBeg[r] + 2;
  panConLen[r] = 2;
  pachConType[r] = 'G';
  panCode[c] = EP_PUSH_VAR;
  panCode[c + 1] = v;
  pachVarType[v] = 'C';
  padL[v] = 0.0;
  padU[v] = PM_INFINITY;
  if (panVarInt) panVarInt[v] = 0;
  if (panConInt) panConInt[r] = 0;
  *pnVars = v + 1;
  *pnCons = r + 1;
  *pnCode = c + 2;
  return 0;
}
