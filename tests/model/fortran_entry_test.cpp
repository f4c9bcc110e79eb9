// The Fortran-callable entry points: every argument the PM function takes by
// value arrives as an address and is read through it; arrays, outputs, texts
// and handle addresses pass unchanged; results come back unchanged.
#include "core/fortran/fortran_entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/record/model.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

class FortranEntry : public ModelTest {};

// Parameter setters and getters: the same results as the PM functions, for
// accepted and refused values alike.
TEST_F(FortranEntry, ParametersMatchTheMainFunctions) {
  struct Case {
    int id;
    double value;
  };
  int error = 0;
  pPMmodel twin = PMcreateModel(env_, &error);
  ASSERT_NE(twin, nullptr);
  for (const Case& c :
       {Case{PM_DPARAM_SOLVER_TIMLMT, 12.5}, Case{PM_DPARAM_SOLVER_TIMLMT, -7.0}, Case{-4, 1.0}}) {
    SCOPED_TRACE(c.id);
    int id = c.id;
    double value = c.value;
    const int expected = PMsetModelDouParameter(twin, c.id, c.value);
    EXPECT_EQ(pmsetmodeldouparameter_(&model_, &id, &value), expected);
    double mine = -1.0, theirs = -2.0;
    EXPECT_EQ(pmgetmodeldouparameter_(&model_, &id, &mine),
              PMgetModelDouParameter(twin, c.id, &theirs));
    EXPECT_EQ(mine == theirs, c.id > 0);
  }
  int id = PM_IPARAM_LP_PRINTLEVEL, level = 3, got = -1;
  EXPECT_EQ(pmsetmodelintparameter_(&model_, &id, &level), 0);
  EXPECT_EQ(pmgetmodelintparameter_(&model_, &id, &got), 0);
  EXPECT_EQ(got, 3);
  int env_id = PM_IPARAM_LP_PRINTLEVEL, env_level = 2, env_got = -1;
  EXPECT_EQ(pmsetenvintparameter_(&env_, &env_id, &env_level), 0);
  EXPECT_EQ(pmgetenvintparameter_(&env_, &env_id, &env_got), 0);
  EXPECT_EQ(env_got, 2);
  PMdeleteModel(&twin);
}

// Load with counts, sense and constant given by address, solve and read the
// solution. The fixture LP (min x0 + 2 x1 - x2 + 0.5) with x2 <= 3: every
// variable goes to its cheaper bound, x = (0, -1, 3), objective -4.5, and
// both rows hold (r0: -3 <= 4, r1: -2 + 3 = 1 >= 1).
TEST_F(FortranEntry, LoadSolveAndQueryThroughAddresses) {
  SmallLp lp;
  lp.upper[2] = 3.0;
  int m = lp.m, n = lp.n, sense = 1, nnz = static_cast<int>(lp.values.size());
  double constant = 0.5;
  ASSERT_EQ(pmloadlpdata_(&model_, &m, &n, &sense, &constant, lp.c.data(), lp.b.data(),
                          lp.senses.data(), &nnz, lp.starts.data(), nullptr, lp.values.data(),
                          lp.rows.data(), lp.lower.data(), lp.upper.data()),
            0);
  int print_id = PM_IPARAM_LP_PRINTLEVEL, quiet = 0;
  ASSERT_EQ(pmsetmodelintparameter_(&model_, &print_id, &quiet), 0);
  int method = 0, status = -1;
  ASSERT_EQ(pmoptimize_(&model_, &method, &status), 0);
  EXPECT_EQ(status, 2);
  int key = PM_DINFO_POBJ;
  double objective = 0.0;
  ASSERT_EQ(pmgetinfo_(&model_, &key, &objective), 0);
  EXPECT_NEAR(objective, -4.5, 1e-9);
  std::vector<double> x(3);
  ASSERT_EQ(pmgetprimalsolution_(&model_, x.data()), 0);
  EXPECT_NEAR(x[0], 0.0, 1e-9);
  EXPECT_NEAR(x[1], -1.0, 1e-9);
  EXPECT_NEAR(x[2], 3.0, 1e-9);
  // Row and column data by index read through the index's address.
  int row = 1, count = -1;
  char type = 0;
  double rhs = 0.0;
  std::vector<int> vars(3);
  std::vector<double> coefs(3);
  ASSERT_EQ(pmgetlpconstraintdatai_(&model_, &row, &type, &rhs, &count, vars.data(), coefs.data()),
            0);
  EXPECT_EQ(type, 'G');
  EXPECT_EQ(rhs, 1.0);
  EXPECT_EQ(count, 2);
  // A modification with count and double given by address.
  double new_constant = 10.5;
  ASSERT_EQ(pmmodifyobjconstant_(&model_, &new_constant), 0);
  int one = 1, col = 2;
  double up = 4.0;
  ASSERT_EQ(pmmodifyupperbounds_(&model_, &one, &col, &up), 0);
  ASSERT_EQ(pmoptimize_(&model_, &method, &status), 0);
  ASSERT_EQ(pmgetinfo_(&model_, &key, &objective), 0);
  EXPECT_NEAR(objective, 0.0 - 2.0 - 4.0 + 10.5, 1e-9);
  // An error comes back unchanged, and its text through the code's address.
  int bad = 99;
  EXPECT_EQ(pmgetlpconstraintdatai_(&model_, &bad, &type, &rhs, &count, vars.data(), coefs.data()),
            PMgetLPConstraintDatai(model_, 99, &type, &rhs, &count, vars.data(), coefs.data()));
  int code = PMERR_NULL_POINTER;
  char mine[PM_MAX_ERRMSG_LENGTH] = {0}, theirs[PM_MAX_ERRMSG_LENGTH] = {0};
  EXPECT_EQ(pmgeterrormessage_(&env_, &code, mine), 0);
  EXPECT_EQ(PMgetErrorMessage(env_, PMERR_NULL_POINTER, theirs), 0);
  EXPECT_STREQ(mine, theirs);
}

// The destructors take the host's handle variable and clear it.
TEST(FortranEntryLifecycle, CreateAndDeleteClearTheHandles) {
  int error = -1;
  pPMenv env = pmcreateenv_(&error, nullptr);
  ASSERT_NE(env, nullptr);
  ASSERT_EQ(error, 0);
  error = -1;
  pPMmodel model = pmcreatemodel_(&env, &error);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(model->env, env);
  EXPECT_EQ(pmdeletemodel_(&model), 0);
  EXPECT_EQ(model, nullptr);
  EXPECT_EQ(pmdeleteenv_(&env), 0);
  EXPECT_EQ(env, nullptr);
}

int progress(pPMmodel, int, void*) { return 0; }
void model_log(pPMmodel, const char*, void*) {}
int funcalc(pPMmodel, void*, int, double*, int, double, double*, void*) { return 0; }

// User data: the progress callbacks read it through its address, the
// function-evaluation and log setters pass the address itself.
TEST_F(FortranEntry, CallbackUserDataConventions) {
  int host_data = 7;
  void* holder = &host_data;
  PMcallbackFunc callback = progress;
  EXPECT_EQ(pmsetcallback_(&model_, &callback, &holder), 0);
  EXPECT_EQ(model_->cbfunc, progress);
  EXPECT_EQ(model_->cbdata, &host_data);
  PMmodelLogFunc log = model_log;
  double log_data = 0.0;
  EXPECT_EQ(pmsetmodellogfunc_(&model_, &log, &log_data), 0);
  EXPECT_EQ(model_->host_log_function, model_log);
  EXPECT_EQ(model_->log_user_data, &log_data);
  PMfuncalcFunc f = funcalc;
  char fdata[4];
  EXPECT_EQ(pmsetfuncalc_(&model_, &f, fdata), 0);
  EXPECT_EQ(model_->funcalc, funcalc);
  EXPECT_EQ(model_->funcalc_data, fdata);
}

// Names: eight arguments, no cone names; the texts arrive zero-ended.
TEST_F(FortranEntry, NameDataWithoutConeNames) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  char r0[] = "cap", r1[] = "dem", x0[] = "xa", x1[] = "xb", x2[] = "xc";
  char* rows[] = {r0, r1};
  char* cols[] = {x0, x1, x2};
  ASSERT_EQ(pmloadnamedata_(&model_, "title", "cost", "rhs", "rng", "bnd", rows, cols), 0);
  char name[64] = {0};
  int j = 2;
  EXPECT_EQ(pmgetvariablenamej_(&model_, &j, name), 0);
  EXPECT_STREQ(name, "xc");
  int index = -1;
  EXPECT_EQ(pmgetconstraintindex_(&model_, "dem", &index), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(model_->cone_name_pointers, nullptr);
}

}  // namespace
