// Look-up of the fixed-block parameters (param_fixed.inc).
#pragma once

#include <cstddef>

struct EnvRecord;
struct ModelRecord;

namespace pm {

enum class ParamRecord { kBoth, kModel, kEnv };
enum class ParamBlock { kNone, kSolver, kSplex, kBandB, kNlp, kGop, kIis, kCommon, kModel };
enum class ParamAccept {
  kCC, kCO, kOC, kOO, kAny, kM1OrGe1, kM1Or1, kNegOrOO, kSense, kReadOnly, kUnsupported
};
enum class FieldKind { kNone, kInt, kDouble };

struct FixedParam {
  int id;
  const char* name;
  ParamRecord record;
  ParamBlock block;
  std::size_t offset;     // of the field inside its block
  FieldKind field_kind;   // type of the field (an integer id may view a double)
  ParamAccept accept;
  double lo, hi;          // accepted values, with `accept`
  double rep_lo, rep_hi;  // reported range
  bool rep_generic;       // the reported range is the generic row's
  bool bind;              // the generic table row is bound to the field
};

// The entry of an id, or NULL when the id is not a fixed-block id.
const FixedParam* find_fixed_param(int id);
// All entries, in ascending id order.
const FixedParam* fixed_params(int* count);

int int_par_ok(int id);
int dou_par_ok(int id);
int string_par_ok(int id);

// Address of the entry's field in an environment's or a model's blocks, or
// NULL when the record does not hold it.
void* fixed_field_env(EnvRecord* env, const FixedParam& p);
void* fixed_field_model(ModelRecord* model, const FixedParam& p);

// Binds the generic table rows of an environment or a model to their fields.
void PMI_SetParEnvRef(EnvRecord* env);
int PMI_SetParModelRef(ModelRecord* model);

// Consistency check of a model's parameter paths (see param_access.cpp).
int PMI_TestParFormat3(ModelRecord* model, unsigned int class_flags);

}  // namespace pm
