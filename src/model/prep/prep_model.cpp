// The presolved copy of a model: the presolve that a solve would run, run on
// its own, handing back the reduced model instead of solving it.
//
// The presolve is chosen by the model's class: the MIP presolve for models
// with integer columns, the simplex's low-memory LP presolve for linear
// models whose LP presolve level asks for it (bit 0x2000), the general
// presolve otherwise. Special ordered sets and similar constructs are
// represented as rows for the duration.
//
// Ownership of the result: after a positive presolve outcome the reduced
// model is also the model's presolved model (with the postsolve stack), and
// the model deletes it when its presolve memory is released; after any other
// outcome it belongs to the caller.
#include "model/prep/prep_model.h"

#include <memory>
#include <new>

#include "core/api_guard.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/record/splex_pam.h"

namespace pm {

post_stack* new_post_stack() {
  try {
    return std::make_unique<post_stack>().release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void free_post_stack(post_stack** stack) {
  if (!stack || !*stack) return;
  std::unique_ptr<post_stack> owned(*stack);
  *stack = nullptr;
  deallocate_poststack(owned.get());
}

namespace {

constexpr int kLowMemoryPresolve = 0x2000;
constexpr int kInfoModelType = 12952;

// Model classes of the model-type information item.
constexpr int kLinear = 10;

struct StackDeleter {
  void operator()(post_stack* stack) const { free_post_stack(&stack); }
};
using StackHolder = std::unique_ptr<post_stack, StackDeleter>;

// Undoes the set reformulation on every way out.
class SetRows {
 public:
  explicit SetRows(ModelRecord* model) : model_(model) {}
  int add() {
    const int rc = bnb_add_sets_prob(model_, nullptr);
    added_ = rc == 0;
    return rc;
  }
  ~SetRows() {
    if (added_) (void)bnb_del_sets_prob(model_);
  }
  SetRows(const SetRows&) = delete;
  SetRows& operator=(const SetRows&) = delete;

 private:
  ModelRecord* model_;
  bool added_ = false;
};

// A reduced model that is deleted unless it is handed on.
class ReducedModel {
 public:
  ReducedModel() = default;
  ~ReducedModel() {
    if (model_) PMdeleteModel(&model_);
  }
  ReducedModel(const ReducedModel&) = delete;
  ReducedModel& operator=(const ReducedModel&) = delete;
  ModelRecord** slot() { return &model_; }
  ModelRecord* get() const { return model_; }
  ModelRecord* release() {
    ModelRecord* m = model_;
    model_ = nullptr;
    return m;
  }

 private:
  ModelRecord* model_ = nullptr;
};

class ConflictGraph {
 public:
  ConflictGraph() = default;
  ~ConflictGraph() {
    if (graph_) cgraph_destroy(&graph_);
  }
  ConflictGraph(const ConflictGraph&) = delete;
  ConflictGraph& operator=(const ConflictGraph&) = delete;
  cgraph** slot() { return &graph_; }

 private:
  cgraph* graph_ = nullptr;
};

int get_int(ModelRecord* model, int id) {
  int value = 0;
  return PMgetModelIntParameter(model, id, &value) == 0 ? value : 0;
}
double get_double(ModelRecord* model, int id) {
  double value = 0.0;
  return PMgetModelDouParameter(model, id, &value) == 0 ? value : 0.0;
}

// The presolve level that a solve of this class would use.
int presolve_level(ModelRecord* model, int type) {
  switch (type) {
    case kLinear:
    case 11:
    case 12:
    case 20:
      return get_int(model, PM_IPARAM_LP_PRELEVEL);
    case 14:
    case 21:
      return get_int(model, PM_IPARAM_NLP_PRELEVEL);
    default:
      return get_int(model, PM_IPARAM_MIP_PRELEVEL);
  }
}

// The simplex's low-memory LP presolve builds the reduced LP as a new model;
// the caller owns it. The presolve-mode field is 2 for the call only.
ModelRecord* low_memory_presolve(ModelRecord* model, int* error) {
  SplexPam* sp = model->splex_pam;
  const int kept = sp->prepmode;
  sp->prepmode = 2;
  ReducedModel reduced;
  int rc = 0;
  try {
    rc = prepOptimize(model, 0, nullptr, nullptr, nullptr, nullptr, reduced.slot());
  } catch (...) {
    sp->prepmode = kept;
    throw;
  }
  sp->prepmode = kept;
  *error = rc;
  return rc == 0 ? reduced.release() : nullptr;
}

ModelRecord* create_prep_model(ModelRecord* model, int* error) {
  if (!model->env || !model->splex_pam) {
    *error = PMERR_NULL_POINTER;
    return nullptr;
  }
  SetRows sets(model);
  if (int rc = sets.add()) {
    *error = rc;
    return nullptr;
  }
  int type = 0, continuous = 0;
  if (int rc = PMgetInfo(model, kInfoModelType, &type)) {
    *error = rc;
    return nullptr;
  }
  if (int rc = PMgetInfo(model, PM_IINFO_NUM_CONT, &continuous)) {
    *error = rc;
    return nullptr;
  }
  const int n = model->n_vars;
  const int level = presolve_level(model, type);
  const int iusol = get_int(model, PM_IPARAM_SOLVER_IUSOL);
  const int restart_mode = get_int(model, PM_IPARAM_SOLVER_RESTART) ? 2 : 0;
  if (level == 0 || model->splex_pam->mipmode) {
    *error = PMERR_INFO_NOT_AVAILABLE;
    return nullptr;
  }

  PMfreePresolvMemory(model);
  if (!model->sol) {
    if (int rc = PMallocateSolution(model)) {
      *error = rc;
      return nullptr;
    }
    model->sol->start_time = lt_get_cputime();
  }
  StackHolder stack(new_post_stack());
  if (!stack) {
    *error = PMERR_OUT_OF_MEMORY;
    return nullptr;
  }
  stack->is_nlp_stack = type == kLinear ? 0 : 1;

  ReducedModel reduced;
  ConflictGraph conflicts;
  int outcome = 0;
  int rc = 0;
  if (n > continuous) {
    lt_time start = lt_get_cputime();
    if (!model->mipsol) {
      if (int code = PMmipallocateSolution(model)) {
        *error = code;
        return nullptr;
      }
    }
    stack->ncols = n;
    stack->ncols_work = n;
    rc = mip_pre(model, reduced.slot(), stack.get(), level,
                 get_int(model, PM_IPARAM_MIP_PRE_ELIM_FILL),
                 get_int(model, PM_IPARAM_MIP_PREPRINTLEVEL), &outcome,
                 get_int(model, PM_IPARAM_MIP_USECUTOFFOBJ),
                 get_double(model, PM_DPARAM_MIP_TIMLIM),
                 get_double(model, PM_DPARAM_MIP_CUTOFFOBJ), nullptr, conflicts.slot(), 0,
                 get_int(model, PM_IPARAM_MIP_PRINTLEVEL), &start, 0);
  } else if ((level & kLowMemoryPresolve) && type == kLinear) {
    // The simplex presolve knows linear data only: a quadratic, conic or
    // nonlinear model goes to the general presolve even with this bit.
    return low_memory_presolve(model, error);
  } else {
    rc = gen_pre(model, reduced.slot(), stack.get(), level,
                 get_int(model, PM_IPARAM_SOLVER_PRE_ELIM_FILL),
                 get_int(model, PM_IPARAM_NLP_PRINTLEVEL), &outcome,
                 type == kLinear ? restart_mode : 0, get_double(model, PM_DPARAM_SOLVER_TIMLMT),
                 1, 1, type == kLinear ? iusol : 0, 0);
  }

  if (reduced.get()) PMsetModelIntParameter(reduced.get(), PM_IPARAM_SOLVER_RESTART, 0);
  if (rc) {
    *error = rc;
    return nullptr;
  }
  const bool verdict = outcome == -1 || outcome == -2;
  if (verdict && !iusol) {
    model->sol->model_status = outcome == -1 ? 3 : 4;
    model->sol->method = 0;  // the record keeps one more: method -1, the presolve
    *error = 0;
    return reduced.release();
  }
  if (reduced.get() && !reduced.get()->sol) {
    if (int code = PMallocateSolution(reduced.get())) {
      *error = code;
      return nullptr;
    }
  }
  if (outcome > 0) {
    model->presolved_model = reduced.get();
    model->postsolve_stack = stack.release();
  }
  *error = 0;
  return reduced.release();
}

}  // namespace
}  // namespace pm

extern "C" PM_API pPMmodel PMcreatePrepModel(pPMmodel pModel, int* pnErrorcode) {
  int local = 0;
  int* error = pnErrorcode ? pnErrorcode : &local;
  *error = 0;
  if (!pModel) {
    *error = PMERR_NULL_POINTER;
    return nullptr;
  }
  return pm::api_guard_value<ModelRecord*>(error, nullptr,
                                           [&] { return pm::create_prep_model(pModel, error); });
}
