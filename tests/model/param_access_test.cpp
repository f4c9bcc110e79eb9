// Parameter get and set by id on environments and models: every catalogue
// row, then the special rules of single ids.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/param/param_catalogue.h"
#include "model/record/model.h"
#include "model/param/param_fixed.h"
#include "pemlo.h"

namespace {

constexpr double INF = HUGE_VAL;
enum RuleKind { R_INTERVAL, R_ANY, R_SET, R_SENSE, R_TEXT };

struct Rule {
  RuleKind kind;
  double lo;
  int lo_incl;
  double hi;
  int hi_incl;
  const char* accepted;
  const char* rejected;
};

struct Expectation {
  int id;
  const char* name;
  Rule model;
  Rule env;
};

#define EXPECT(id, name, k1, lo1, li1, hi1, hii1, a1, r1, k2, lo2, li2, hi2, hii2, a2, r2) \
  {id, #name, {k1, lo1, li1, hi1, hii1, a1, r1}, {k2, lo2, li2, hi2, hii2, a2, r2}},
const Expectation kExpectations[] = {
#include "param_expectations.inc"
};
#undef EXPECT

// Values the blocks start with where the catalogue lists another default.
const std::map<int, double> kBlockInitial = {
    {1266, 1},            // PM_IPARAM_SOLVER_DUALSOL: solver block sets 1
    {3162, 1e-10},        // PM_DPARAM_IPM_CO_TOL_INFEAS: built-in barrier default
    {4082, 192},          // PM_IPARAM_LP_XMODE
    {4089, 30},           // PM_IPARAM_LP_UMODE
    {4091, 10},           // PM_IPARAM_LP_SPRINT_COLFACT
    {1264, 0},            // PM_IPARAM_SOLVER_MODE
    {4093, 0},            // PM_IPARAM_LP_BASPOLISH_ITRLMT
    {4094, 0},            // PM_IPARAM_LP_BASPOLISH_DEPTH
    {5301, -1},           // PM_IPARAM_MIP_AOPTTIMLIM (MIP block -1.0)
    {5371, -1},           // PM_DPARAM_MIP_AOPTTIMLIM
    {5380, 1},            // PM_IPARAM_MIP_FP_HEU_MODE
    {2514, 0},            // PM_IPARAM_NLP_LINEARZ
    {2515, 0},            // PM_IPARAM_NLP_LINEARITY
    {2532, 6},            // PM_IPARAM_NLP_MAX_RETRY
    {2513, 2147483647},   // PM_IPARAM_NLP_ITRLMT (NLP block 2147483647.0)
    {2528, 2147483647.0}, // PM_DPARAM_NLP_ITRLMT
    {6425, 0},            // PM_IPARAM_GOP_LPSOPT
    {6429, 4},            // PM_IPARAM_GOP_LIM_MODE
};

// Model-record parameters and environment-only parameters.
bool model_only(int id) {
  return id == 1022 || id == 1024 || id == 1038 || id == 1039 || id == 1042 || id == 1043;
}
bool env_only(int id) { return id == 1058 || (id >= 7701 && id <= 7739); }
bool unsupported(int id) {
  return id == 1563 || id == 4073 || id == 4075 || id == 6435 || id == 6436;
}
bool read_only(int id) { return (id >= 990 && id <= 999) || id == 4071; }

// What a read gives back after an accepted write of v.
double read_back_int(int id, double v) {
  switch (id) {
    case 1252: case 5300: case 5301: case 5302: case 5316:  // integer time limits
      return v < 0 ? -1 : v;
    case 4030: case 2529: case 2513: case 6418:  // negative means unlimited
      return v < 0 ? 2147483647.0 : v;
    case 1259:  // PM_IPARAM_SOLVER_PRE_ELIM_FILL
      return v < 0 ? 0 : v;
    default:
      return v;
  }
}
double read_back_dou(int id, double v) {
  switch (id) {
    case 1260: case 5370: case 5371: case 5372: case 5373: case 6426:
      return v < 0 ? -1 : v;
    case 5342: case 5345: case 5378: case 5383: case 5384: case 5385: case 5386: case 5407:
      return (v >= -1 && v < 0) ? -1 : v;
    default:
      return v;
  }
}

std::vector<double> samples(const char* list) {
  std::vector<double> out;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ';'))
    if (!item.empty()) out.push_back(std::stod(item));
  return out;
}

// One owner (environment or model) seen through the typed calls.
struct Owner {
  pPMenv env = nullptr;
  pPMmodel model = nullptr;
  int set(int id, bool integer, double v) const {
    if (integer)
      return model ? PMsetModelIntParameter(model, id, static_cast<int>(v))
                   : PMsetEnvIntParameter(env, id, static_cast<int>(v));
    return model ? PMsetModelDouParameter(model, id, v) : PMsetEnvDouParameter(env, id, v);
  }
  int get(int id, bool integer, double* v) const {
    if (integer) {
      int i = 0;
      const int rc = model ? PMgetModelIntParameter(model, id, &i)
                           : PMgetEnvIntParameter(env, id, &i);
      *v = i;
      return rc;
    }
    return model ? PMgetModelDouParameter(model, id, v) : PMgetEnvDouParameter(env, id, v);
  }
};

class ParamWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    int rc = -1;
    env_ = PMcreateEnv(&rc, nullptr);
    ASSERT_EQ(rc, 0);
    model_ = PMcreateModel(env_, &rc);
    ASSERT_EQ(rc, 0);
    pm::parlist_prepare();
    for (const Expectation& e : kExpectations) expectations_[e.id] = &e;
  }
  void TearDown() override { PMdeleteEnv(&env_); }

  // Tries value v: accepted or refused with `refusal`, the value unchanged then.
  void probe(const Owner& o, int id, bool integer, double v, bool accept, int refusal,
             const std::string& where) {
    double before = 0, after = 0;
    const int rb = o.get(id, integer, &before);
    const int rc = o.set(id, integer, v);
    SCOPED_TRACE(where + " value " + std::to_string(v));
    if (accept) {
      ASSERT_EQ(rc, 0);
      ASSERT_EQ(o.get(id, integer, &after), 0);
      const double want = integer ? read_back_int(id, v) : read_back_dou(id, v);
      EXPECT_EQ(after, want);
    } else {
      ASSERT_EQ(rc, refusal);
      const int ra = o.get(id, integer, &after);
      EXPECT_EQ(ra, rb);
      if (rb == 0) EXPECT_EQ(after, before);
    }
  }

  void check_rule(const Owner& o, int id, bool integer, const Rule& r, const std::string& where) {
    const double int_min = INT_MIN, int_max = INT_MAX;
    switch (r.kind) {
      case R_ANY:
        probe(o, id, integer, integer ? int_min : -1e300, true, 0, where);
        probe(o, id, integer, integer ? int_max : 1e300, true, 0, where);
        break;
      case R_SENSE:
        for (double v : {1.0, -1.0}) probe(o, id, integer, v, true, 0, where);
        for (double v : {0.0, 2.0}) probe(o, id, integer, v, false, PMERR_INVALID_OBJSENSE, where);
        break;
      case R_SET:
        for (double v : samples(r.accepted)) probe(o, id, integer, v, true, 0, where);
        for (double v : samples(r.rejected)) probe(o, id, integer, v, false, 2024, where);
        break;
      case R_TEXT:
        break;
      case R_INTERVAL: {
        // Lower end.
        if (integer) {
          probe(o, id, true, r.lo, r.lo_incl != 0, 2024, where);
          if (r.lo > int_min) probe(o, id, true, r.lo - 1, false, 2024, where);
        } else {
          probe(o, id, false, r.lo, r.lo_incl != 0, 2024, where);
          if (r.lo_incl)
            probe(o, id, false, std::nextafter(r.lo, -INF), false, 2024, where);
          else
            probe(o, id, false, std::nextafter(r.lo, INF), true, 0, where);
        }
        // Upper end.
        if (r.hi == INF) {
          probe(o, id, integer, integer ? int_max : 1e300, true, 0, where);
        } else if (integer) {
          probe(o, id, true, r.hi, r.hi_incl != 0, 2024, where);
          if (r.hi < int_max) probe(o, id, true, r.hi + 1, false, 2024, where);
        } else {
          probe(o, id, false, r.hi, r.hi_incl != 0, 2024, where);
          if (r.hi_incl)
            probe(o, id, false, std::nextafter(r.hi, INF), false, 2024, where);
          else
            probe(o, id, false, std::nextafter(r.hi, -INF), true, 0, where);
        }
        break;
      }
    }
  }

  pPMenv env_ = nullptr;
  pPMmodel model_ = nullptr;
  std::map<int, const Expectation*> expectations_;
};

TEST_F(ParamWalk, EveryCatalogueRowOnEnvironmentAndModel) {
  int rows = 0;
  for (int i = 0; pm::parlist[i].xxx_szid; ++i) {
    const PamItem& row = pm::parlist[i];
    ++rows;
    const int id = row.xxx_id;
    const std::string name = row.xxx_szid;
    const bool integer = name.compare(0, 10, "PM_IPARAM_") == 0;
    const auto exp = expectations_.find(id);
    // A fresh environment and model per row: twins and side effects of the
    // writes below must not change the defaults another row reads.
    int rc = -1;
    pPMenv env = PMcreateEnv(&rc, nullptr);
    ASSERT_EQ(rc, 0);
    pPMmodel model = PMcreateModel(env, &rc);
    ASSERT_EQ(rc, 0);
    for (int side = 0; side < 2; ++side) {
      const bool on_model = side == 1;
      const Owner o = on_model ? Owner{nullptr, model} : Owner{env, nullptr};
      const std::string where = name + (on_model ? " on model" : " on environment");
      SCOPED_TRACE(where);
      double v = 0;

      if (unsupported(id)) {
        EXPECT_EQ(o.get(id, integer, &v), PMERR_NOT_SUPPORTED);
        EXPECT_EQ(o.set(id, integer, 0), PMERR_NOT_SUPPORTED);
        continue;
      }
      const bool fixed_or_stoc = exp != expectations_.end() || read_only(id);
      const bool available = fixed_or_stoc
                                 ? !(on_model ? env_only(id) : model_only(id))
                                 : (row.xxx_class & (on_model ? 0x800u : 0x400u)) != 0;
      if (!available) {
        EXPECT_EQ(o.get(id, integer, &v), PMERR_INFO_NOT_AVAILABLE);
        EXPECT_EQ(o.set(id, integer, row.xxx_dfl), PMERR_CANNOT_SET_PARAMETER);
        continue;
      }
      // Default (or the block's initial value) read back.
      if (id == 5322) {
        EXPECT_EQ(o.get(id, integer, &v), PMERR_INFO_NOT_AVAILABLE);  // cutoff not in use
      } else {
        ASSERT_EQ(o.get(id, integer, &v), 0);
        const auto init = kBlockInitial.find(id);
        EXPECT_EQ(v, init != kBlockInitial.end() ? init->second : row.xxx_dfl);
      }
      if (read_only(id)) {
        EXPECT_EQ(o.set(id, integer, row.xxx_dfl), PMERR_CANNOT_SET_PARAMETER);
        continue;
      }
      // The typed call of the other type is refused (three integer views of
      // time and iteration limits are double rows of the generic table).
      if (id != 1252 && id != 1557 && id != 2513)
        EXPECT_EQ(o.set(id, !integer, 1), PMERR_CANNOT_SET_PARAMETER);

      if (exp != expectations_.end() && exp->second->model.kind != R_TEXT) {
        check_rule(o, id, integer, on_model ? exp->second->model : exp->second->env, where);
      } else {
        // Generic rows: the row's bounds, inclusive.
        const Rule r{R_INTERVAL, row.xxx_min, 1, row.xxx_max, 1, "", ""};
        check_rule(o, id, integer, r, where);
      }
    }
    PMdeleteEnv(&env);
  }
  EXPECT_EQ(rows, 462);
}

TEST_F(ParamWalk, UnknownIdsAnswerByCall) {
  for (const Owner& o : {Owner{env_, nullptr}, Owner{nullptr, model_}}) {
    double v;
    EXPECT_EQ(o.set(4242, true, 1), PMERR_INVALID_PARAMETER_ID);
    EXPECT_EQ(o.set(4242, false, 1), PMERR_INVALID_PARAMETER_ID);
    EXPECT_EQ(o.get(4242, true, &v), PMERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(o.get(4242, false, &v), PMERR_INFO_NOT_AVAILABLE);
  }
  int i = 0;
  EXPECT_EQ(PMsetModelParameter(model_, 8501, &i), PMERR_CANNOT_SET_PARAMETER);  // generic id
  EXPECT_EQ(PMgetModelParameter(model_, 6600, &i), PMERR_INFO_NOT_AVAILABLE);  // stochastic id
  EXPECT_EQ(PMsetModelIntParameter(nullptr, 4035, 1), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetEnvIntParameter(env_, 4035, nullptr), PMERR_NULL_POINTER);
}

TEST_F(ParamWalk, NanIsNeverAccepted) {
  const double nan = std::nan("");
  EXPECT_EQ(PMsetModelDouParameter(model_, 1253, nan), 2024);  // "any value" rule
  EXPECT_EQ(PMsetEnvDouParameter(env_, 8501, nan), 2024);      // generic row
  EXPECT_EQ(PMsetEnvDouParameter(env_, 6617, nan), 2024);      // stochastic
}

// --- the special rules of single ids ---------------------------------------

class ParamRules : public ParamWalk {};

TEST_F(ParamRules, IntegerViewsOfDoubleFields) {
  double d = 0;
  int i = 0;
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MIP_TIMLIM, -7), 0);
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_MIP_TIMLIM, &d), 0);
  EXPECT_EQ(d, -1.0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_MIP_TIMLIM, &i), 0);
  EXPECT_EQ(i, -1);

  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_ITRLMT, 2147483647), 0);
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_LP_ITRLMT, &d), 0);
  EXPECT_EQ(d, -1.0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_ITRLMT, &i), 0);
  EXPECT_EQ(i, 2147483647);

  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_LP_ITRLMT, 1e12), 0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_ITRLMT, &i), 0);
  EXPECT_EQ(i, 2147483647);  // saturated
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_LP_ITRLMT, 1000.7), 0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_ITRLMT, &i), 0);
  EXPECT_EQ(i, 1000);  // truncated

  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_ITRLIM, -0.5), 0);
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_MIP_ITRLIM, &d), 0);
  EXPECT_EQ(d, -1.0);
  EXPECT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_ITRLIM, -1.5), 2024);

  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_MAXSUP, 2147483647), 0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_NLP_MAXSUP, &i), 0);
  EXPECT_EQ(i, 2147483647);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_MAXSUP, 0), 0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_NLP_MAXSUP, &i), 0);
  EXPECT_EQ(i, 0);

  // Twins share one field: the solver time limit.
  ASSERT_EQ(PMsetEnvDouParameter(env_, PM_DPARAM_SOLVER_TIMLMT, 12.5), 0);
  ASSERT_EQ(PMgetEnvIntParameter(env_, PM_IPARAM_SOLVER_TIMLMT, &i), 0);
  EXPECT_EQ(i, 12);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_GOP_TIMLIM, 30), 0);
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_GOP_TIMLIM, &d), 0);
  EXPECT_EQ(d, 30.0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_GOP_TIMLIM, -5.0), 0);
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_GOP_TIMLIM, &d), 0);
  EXPECT_EQ(d, -1.0);
  EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_GOP_TIMLIM, -2), 2024);
}

TEST_F(ParamRules, GenericTableSeesTheFields) {
  // The model's generic rows are bound to the model's own block fields.
  pPMmodel other = nullptr;
  int rc = 0;
  other = PMcreateModel(env_, &rc);
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_ADDCUTPER, 2.5), 0);
  double d = 0;
  ASSERT_EQ(pm::PMI_GetDouPar(model_->pam_items, model_->num_pam_items, PM_DPARAM_MIP_ADDCUTPER,
                              &d),
            0);
  EXPECT_EQ(d, 2.5);
  ASSERT_EQ(pm::PMI_GetDouPar(other->pam_items, other->num_pam_items, PM_DPARAM_MIP_ADDCUTPER,
                              &d),
            0);
  EXPECT_EQ(d, 0.75);

  int i = 0;
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_LP_ITRLMT, 1000.7), 0);
  ASSERT_EQ(pm::PMI_GetIntPar(model_->pam_items, model_->num_pam_items, PM_IPARAM_LP_ITRLMT, &i),
            0);
  EXPECT_EQ(i, 1000);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_LP_ITRLMT, -1), 0);
  ASSERT_EQ(pm::PMI_GetIntPar(model_->pam_items, model_->num_pam_items, PM_IPARAM_LP_ITRLMT, &i),
            0);
  EXPECT_EQ(i, 2147483647);

  // The cutoff value reads through the table also while it is not in use.
  ASSERT_EQ(pm::PMI_GetDouPar(model_->pam_items, model_->num_pam_items, PM_DPARAM_MIP_CUTOFFOBJ,
                              &d),
            0);
  EXPECT_EQ(d, 1e30);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_NLP_MAX_RETRY, 3), 0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_NLP_MAXSUP, &i), 0);
  EXPECT_EQ(i, 2147483647);  // unchanged (field -1)

  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_FIND_SYMMETRY_PRINT_LEVEL, 3), 0);
  ASSERT_EQ(pm::PMI_GetIntPar(model_->pam_items, model_->num_pam_items,
                              PM_IPARAM_FIND_SYMMETRY_PRINT_LEVEL, &i),
            0);
  EXPECT_EQ(i, 3);
  // A model's rows of environment-only parameters are not bound.
  EXPECT_EQ(pm::PMI_GetIntPar(model_->pam_items, model_->num_pam_items, PM_IPARAM_DEFAULT_SEED,
                              &i),
            PMERR_INFO_NOT_AVAILABLE);
  PMdeleteModel(&other);
}

TEST_F(ParamRules, CutoffAndSideEffects) {
  double d = 0;
  int i = -1;
  EXPECT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_MIP_CUTOFFOBJ, &d), 2009);
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_MIP_CUTOFFOBJ, 100), 0);
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_MIP_CUTOFFOBJ, &d), 0);
  EXPECT_EQ(d, 100);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_MIP_USECUTOFFOBJ, &i), 0);
  EXPECT_EQ(i, 1);

  ASSERT_EQ(PMsetEnvDouParameter(env_, PM_DPARAM_SOLVER_CUTOFFVAL, 5), 0);
  ASSERT_EQ(PMgetEnvIntParameter(env_, PM_IPARAM_SOLVER_USECUTOFFVAL, &i), 0);
  EXPECT_EQ(i, 1);

  EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_OBJSENSE, 0), PMERR_INVALID_OBJSENSE);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_OBJSENSE, -1), 0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_OBJSENSE, &i), 0);
  EXPECT_EQ(i, -1);
}

TEST_F(ParamRules, RecordKindsAndReadOnly) {
  int i = 0;
  EXPECT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_OBJSENSE, 1), 2011);
  EXPECT_EQ(PMgetEnvIntParameter(env_, PM_IPARAM_OBJSENSE, &i), 2009);
  EXPECT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_SAMP_NCM_METHOD, &i), 2009);
  EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SAMP_NCM_METHOD, 3), 2011);
  ASSERT_EQ(PMgetEnvIntParameter(env_, PM_IPARAM_VER_BUILD, &i), 0);
  EXPECT_EQ(i, 7099);
  EXPECT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_VER_BUILD, 1), 2011);
  double d = 0;
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_LP_INFINITY, &d), 0);
  EXPECT_EQ(d, 1e30);
  EXPECT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_LP_INFINITY, 1e20), 2011);
  EXPECT_EQ(PMsetModelDouParameter(model_, 4031, 2.0), 2011);  // integer id as double
  EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_IIS_PRINT_LEVEL, 50), 0);
  EXPECT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_IIS_PRINT_LEVEL, 50), 2024);
}

TEST_F(ParamRules, Ranges) {
  int lo = 7, hi = 7;
  ASSERT_EQ(PMgetIntParameterRange(model_, 4031, nullptr, &hi), 0);
  EXPECT_EQ(hi, 3);
  ASSERT_EQ(PMgetIntParameterRange(model_, PM_IPARAM_IIS_PRINT_LEVEL, &lo, &hi), 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  ASSERT_EQ(PMgetIntParameterRange(model_, PM_IPARAM_LP_MAXMERGE, &lo, &hi), 0);
  EXPECT_EQ(lo, 0);  // the generic row's range
  EXPECT_EQ(hi, 0);
  ASSERT_EQ(PMgetIntParameterRange(model_, PM_IPARAM_LP_DPARTIAL, &lo, &hi), 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, -1);
  double dlo = 0, dhi = 0;
  ASSERT_EQ(PMgetDouParameterRange(model_, PM_DPARAM_MIP_INTTOL, &dlo, &dhi), 0);
  EXPECT_EQ(dlo, 1e-10);
  EXPECT_EQ(dhi, 0.49999999999999);
  ASSERT_EQ(PMgetDouParameterRange(model_, PM_DPARAM_LP_DYNOBJFACT, &dlo, &dhi), 0);
  EXPECT_EQ(dlo, 1e10);  // the generic row's range
  EXPECT_EQ(dhi, 1e30);
  ASSERT_EQ(PMgetDouParameterRange(model_, PM_DPARAM_GA_INFBND, &dlo, &dhi), 0);
  EXPECT_EQ(dlo, 1e-6);
  EXPECT_EQ(dhi, 1e12);
  EXPECT_EQ(PMgetIntParameterRange(nullptr, 4031, &lo, &hi), 2010);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
}

TEST_F(ParamRules, ModelTakesEnvironmentValuesAtCreation) {
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_LP_PRINTLEVEL, 5), 0);
  ASSERT_EQ(PMsetEnvDouParameter(env_, PM_DPARAM_MIP_RELOPTTOL, 1e-3), 0);
  int rc = 0;
  pPMmodel late = PMcreateModel(env_, &rc);
  ASSERT_EQ(rc, 0);
  int i = 0;
  double d = 0;
  ASSERT_EQ(PMgetModelIntParameter(late, PM_IPARAM_LP_PRINTLEVEL, &i), 0);
  EXPECT_EQ(i, 5);
  ASSERT_EQ(PMgetModelDouParameter(late, PM_DPARAM_MIP_RELOPTTOL, &d), 0);
  EXPECT_EQ(d, 1e-3);
  // The earlier model keeps the old values.
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, &i), 0);
  EXPECT_EQ(i, 2);
  // A change on one model leaves the environment and the other model alone.
  ASSERT_EQ(PMsetModelIntParameter(late, PM_IPARAM_LP_PRINTLEVEL, 9), 0);
  ASSERT_EQ(PMgetEnvIntParameter(env_, PM_IPARAM_LP_PRINTLEVEL, &i), 0);
  EXPECT_EQ(i, 5);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, &i), 0);
  EXPECT_EQ(i, 2);
  // The six model-record parameters start from fixed values.
  ASSERT_EQ(PMgetModelIntParameter(late, PM_IPARAM_STRING_LENLMT, &i), 0);
  EXPECT_EQ(i, 20);
  ASSERT_EQ(PMgetModelDouParameter(late, PM_DPARAM_OBJPRINTMUL, &d), 0);
  EXPECT_EQ(d, 1.0);
  PMdeleteModel(&late);
  EXPECT_EQ(late, nullptr);
}

TEST_F(ParamRules, StochasticParameters) {
  int i = 0;
  EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_STOC_BENCHMARK_SCEN, 0), 2024);
  EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_STOC_METHOD, 3), 2024);
  EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_STOC_METHOD, 4), 0);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_STOC_METHOD, &i), 0);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(PMgetEnvIntParameter(env_, PM_IPARAM_STOC_METHOD, &i), 0);
  EXPECT_EQ(i, -1);
  char text[256] = "";
  ASSERT_EQ(PMgetModelStocParameter(model_, PM_SPARAM_STOC_FMT_NODE_NAME, text), 0);
  EXPECT_STREQ(text, "_ND%06d");
  ASSERT_EQ(PMsetEnvStocParameter(env_, PM_SPARAM_STOC_FMT_SCENARIO_NAME, (void*)"S%d"), 0);
  ASSERT_EQ(PMgetEnvStocParameter(env_, PM_SPARAM_STOC_FMT_SCENARIO_NAME, text), 0);
  EXPECT_STREQ(text, "S%d");
  EXPECT_EQ(PMsetModelStocDouParameter(model_, PM_IPARAM_STOC_METHOD, 1.0), 2024);  // wrong type
  double d = 0;
  ASSERT_EQ(PMgetModelStocDouParameter(model_, PM_DPARAM_STOC_RELOPTTOL, &d), 0);
  EXPECT_EQ(d, 1e-7);
}

TEST_F(ParamRules, WritesReachThePresolvedModel) {
  int rc = -1;
  pPMmodel reduced = PMcreateModel(env_, &rc);
  ASSERT_EQ(rc, 0);
  model_->presolved_model = reduced;
  int i = 0;
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SPLEX_REFACFRQ, 77), 0);
  ASSERT_EQ(PMgetModelIntParameter(reduced, PM_IPARAM_SPLEX_REFACFRQ, &i), 0);
  EXPECT_EQ(i, 77);
  EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SPLEX_REFACFRQ, -5), 2024);
  ASSERT_EQ(PMgetModelIntParameter(reduced, PM_IPARAM_SPLEX_REFACFRQ, &i), 0);
  EXPECT_EQ(i, 77);
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_SPLEX_REFACFRQ, &i), 0);
  EXPECT_EQ(i, 77);
  // Deleting the environment releases the presolved model exactly once.
}

TEST_F(ParamRules, ClearedModelRefusesWithoutCrashing) {
  int rc = -1;
  pPMmodel m = PMcreateModel(env_, &rc);
  ASSERT_EQ(pm::PMclearModel(m), 0);
  int i = 0;
  double d = 0;
  EXPECT_NE(PMgetModelDouParameter(m, PM_DPARAM_MIP_CUTOFFOBJ, &d), 0);
  EXPECT_NE(PMsetModelDouParameter(m, PM_DPARAM_SOLVER_CUTOFFVAL, 1.0), 0);
  EXPECT_NE(PMgetModelIntParameter(m, PM_IPARAM_STOC_METHOD, &i), 0);
  EXPECT_NE(PMsetModelIntParameter(m, PM_IPARAM_GA_SEED, 5), 0);
  EXPECT_EQ(PMdeleteModel(&m), 0);
}

TEST_F(ParamRules, SelfCheckOfTheParameterPaths) {
  EXPECT_EQ(pm::PMI_TestParFormat3(model_, PM_PARCLASS_ENV), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(pm::PMI_TestParFormat3(model_, PMI_PARCLASS_MODEL), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  double d = 0;
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_MIP_ADDCUTPER, &d), 0);
  EXPECT_EQ(d, 0.9);  // the direct field write is what the typed read sees
}

}  // namespace
