// Table of the fixed-block parameters and the bindings of the generic
// parameter tables to the block fields.
#include "model/param/param_fixed.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "core/env.h"
#include "core/param/param_blocks.h"
#include "core/param/param_table.h"
#include "global/gop_pam.h"
#include "iis/iis_pam.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "nlp/nlp_pam.h"
#include "simplex/record/splex_pam.h"

namespace pm {
namespace {

struct NoBlock {
  int none;
};

template <typename T>
constexpr FieldKind kind_of() {
  if constexpr (std::is_same_v<T, int>) return FieldKind::kInt;
  if constexpr (std::is_same_v<T, double>) return FieldKind::kDouble;
  return FieldKind::kNone;
}

using Block_NONE = NoBlock;
using Block_SOLVER = SolverPam;
using Block_SPLEX = SplexPam;
using Block_BANDB = BandBPam;
using Block_NLP = NLPPam;
using Block_GOP = GOPPam;
using Block_IIS = IISPam;
using Block_COMMON = CommonPam;
using Block_MODEL = ModelRecordParams;

constexpr ParamRecord kRec_BOTH = ParamRecord::kBoth;
constexpr ParamRecord kRec_MODEL = ParamRecord::kModel;
constexpr ParamRecord kRec_ENV = ParamRecord::kEnv;
constexpr ParamBlock kBlk_NONE = ParamBlock::kNone;
constexpr ParamBlock kBlk_SOLVER = ParamBlock::kSolver;
constexpr ParamBlock kBlk_SPLEX = ParamBlock::kSplex;
constexpr ParamBlock kBlk_BANDB = ParamBlock::kBandB;
constexpr ParamBlock kBlk_NLP = ParamBlock::kNlp;
constexpr ParamBlock kBlk_GOP = ParamBlock::kGop;
constexpr ParamBlock kBlk_IIS = ParamBlock::kIis;
constexpr ParamBlock kBlk_COMMON = ParamBlock::kCommon;
constexpr ParamBlock kBlk_MODEL = ParamBlock::kModel;
constexpr ParamAccept kAcc_CC = ParamAccept::kCC;
constexpr ParamAccept kAcc_CO = ParamAccept::kCO;
constexpr ParamAccept kAcc_OC = ParamAccept::kOC;
constexpr ParamAccept kAcc_OO = ParamAccept::kOO;
constexpr ParamAccept kAcc_ANY = ParamAccept::kAny;
constexpr ParamAccept kAcc_M1_OR_GE1 = ParamAccept::kM1OrGe1;
constexpr ParamAccept kAcc_M1_OR_1 = ParamAccept::kM1Or1;
constexpr ParamAccept kAcc_NEG_OR_OO = ParamAccept::kNegOrOO;
constexpr ParamAccept kAcc_SENSE = ParamAccept::kSense;
constexpr ParamAccept kAcc_READONLY = ParamAccept::kReadOnly;
constexpr ParamAccept kAcc_UNSUPPORTED = ParamAccept::kUnsupported;

#define PM_FIXED(id, name, record, block, field, accept, lo, hi, rlo, rhi, rgen, bind)   \
  {id,                                                                                  \
   #name,                                                                               \
   kRec_##record,                                                                       \
   kBlk_##block,                                                                        \
   offsetof(Block_##block, field),                                                      \
   kind_of<std::remove_cv_t<decltype(Block_##block::field)>>(),                         \
   kAcc_##accept,                                                                       \
   static_cast<double>(lo),                                                             \
   static_cast<double>(hi),                                                             \
   static_cast<double>(rlo),                                                            \
   static_cast<double>(rhi),                                                            \
   (rgen) != 0,                                                                         \
   (bind) != 0},
const FixedParam kFixedParams[] = {
#include "model/param/param_fixed.inc"
};
#undef PM_FIXED

constexpr int kFixedCount = static_cast<int>(sizeof kFixedParams / sizeof kFixedParams[0]);

template <typename Block>
void* at(Block* block, std::size_t offset) {
  if (!block) return nullptr;
  return reinterpret_cast<char*>(block) + offset;
}

void* field_in(ParamBlock block, std::size_t offset, SolverPam* solver, SplexPam* splex,
               BandBPam* bandb, NLPPam* nlp, GOPPam* gop, IISPam* iis, CommonPam* common,
               ModelRecordParams* model) {
  switch (block) {
    case ParamBlock::kSolver: return at(solver, offset);
    case ParamBlock::kSplex: return at(splex, offset);
    case ParamBlock::kBandB: return at(bandb, offset);
    case ParamBlock::kNlp: return at(nlp, offset);
    case ParamBlock::kGop: return at(gop, offset);
    case ParamBlock::kIis: return at(iis, offset);
    case ParamBlock::kCommon: return at(common, offset);
    case ParamBlock::kModel: return at(model, offset);
    case ParamBlock::kNone: return nullptr;
  }
  return nullptr;
}

// Binds one row: integer rows over double fields become integer views.
void bind_row(PamItem* table, int count, const FixedParam& p, void* field) {
  if (!field) return;
  if (p.field_kind == FieldKind::kDouble)
    PMI_SetLocalPtrIntView(table, count, p.id, static_cast<double*>(field));
  else
    PMI_SetLocalPtr(table, count, p.id, field);
}

}  // namespace

const FixedParam* fixed_params(int* count) {
  if (count) *count = kFixedCount;
  return kFixedParams;
}

const FixedParam* find_fixed_param(int id) {
  const FixedParam* end = kFixedParams + kFixedCount;
  const FixedParam* it = std::lower_bound(
      kFixedParams, end, id, [](const FixedParam& p, int key) { return p.id < key; });
  return (it != end && it->id == id) ? it : nullptr;
}

int int_par_ok(int id) {
  const FixedParam* p = find_fixed_param(id);
  return p && p->name[3] == 'I';  // PM_IPARAM_*
}

int dou_par_ok(int id) {
  const FixedParam* p = find_fixed_param(id);
  return p && p->name[3] == 'D';  // PM_DPARAM_*
}

int string_par_ok(int /*id*/) { return 0; }

void* fixed_field_env(EnvRecord* env, const FixedParam& p) {
  if (!env || p.record == ParamRecord::kModel) return nullptr;
  return field_in(p.block, p.offset, env->solver_pam, env->splex_pam, env->bandb_pam,
                  env->nlp_pam, env->gop_pam, env->iis_pam, env->common_pam, nullptr);
}

void* fixed_field_model(ModelRecord* model, const FixedParam& p) {
  if (!model || p.record == ParamRecord::kEnv) return nullptr;
  return field_in(p.block, p.offset, model->solver_pam, model->splex_pam, model->bandb_pam,
                  model->nlp_pam, model->gop_pam, model->iis_pam, nullptr, &model->pars);
}

void PMI_SetParEnvRef(EnvRecord* env) {
  if (!env || !env->AllPamItems) return;
  for (const FixedParam& p : kFixedParams)
    if (p.bind) bind_row(env->AllPamItems, env->num_pam_items, p, fixed_field_env(env, p));
}

int PMI_SetParModelRef(ModelRecord* model) {
  if (!model || !model->pam_items) return PMERR_NULL_POINTER;
  for (const FixedParam& p : kFixedParams)
    if (p.bind)
      bind_row(model->pam_items, model->num_pam_items, p, fixed_field_model(model, p));
  return 0;
}

}  // namespace pm
