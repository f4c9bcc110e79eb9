// Callback setters and the evaluation relay FDE_general.
#include <cmath>

#include "model/record/model.h"
#include "model_fixture.h"

namespace {

int progress(pPMmodel, int, void*) { return 0; }
int mip_cb(pPMmodel, void*, double, double*) { return 0; }
int ins_sol(pPMmodel, void*, double*, double) { return 0; }
int ins_obj(pPMmodel, void*, double*, double*) { return 0; }

// f_row(x) = (row + 2) * x0^2 + x1 ; objective (-1): x0 * x1
int funcalc(pPMmodel, void* data, int row, double* x, int, double, double* value, void*) {
  ++*static_cast<int*>(data);
  *value = row < 0 ? x[0] * x[1] : (row + 2) * x[0] * x[0] + x[1];
  return 0;
}
int funcalc_interrupt(pPMmodel, void*, int, double*, int, double, double* value, void*) {
  *value = 0;
  return PMERR_USER_INTERRUPT;
}
int gradient_calls = 0;
int gradcalc(pPMmodel, void*, int row, double* x, double*, double*, int, int count, int* cols,
             double* values) {
  ++gradient_calls;
  for (int k = 0; k < count; ++k) values[k] = cols[k] == 0 ? 2 * (row + 2) * x[0] : 1.0;
  return 5;
}

TEST_F(ModelTest, SettersStoreAndClear) {
  int data = 0;
  EXPECT_EQ(PMsetCallback(model_, progress, &data), 0);
  EXPECT_EQ(model_->cbfunc, progress);
  EXPECT_EQ(model_->cbdata, &data);
  EXPECT_EQ(PMsetCallback(model_, nullptr, nullptr), 0);
  EXPECT_EQ(model_->cbfunc, nullptr);
  EXPECT_EQ(PMsetMIPCallback(model_, mip_cb, &data), 0);
  EXPECT_EQ(model_->mip_callback, mip_cb);
  EXPECT_EQ(PMsetMIPCallbackInsMIPSol(model_, ins_sol, &data), 0);
  EXPECT_EQ(model_->mip_inssol_callback, ins_sol);
  EXPECT_EQ(PMsetMIPCallbackInsMIPObj(model_, ins_obj, &data), 0);
  EXPECT_EQ(model_->mip_insobj_data, &data);
  EXPECT_EQ(PMsetGOPCallback(model_, mip_cb, &data), 0);
  EXPECT_EQ(model_->gop_callback, mip_cb);
  EXPECT_EQ(PMsetHessdccalc(model_, nullptr, &data), 0);
  EXPECT_EQ(model_->hessdccalc_data, nullptr);

  EXPECT_EQ(PMsetCallback(nullptr, progress, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetMIPCallback(nullptr, mip_cb, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetGradcalc(nullptr, gradcalc, nullptr, 0, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetFuncalc(nullptr, funcalc, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetUsercalc(nullptr, nullptr, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetFDECallback(nullptr, nullptr, nullptr), PMERR_NULL_POINTER);

  // Built-in evaluators behind -1.
  EXPECT_EQ(PMsetFuncalc(model_, reinterpret_cast<PMfuncalcFunc>(-1), &data), 0);
  EXPECT_NE(model_->funcalc, nullptr);
  EXPECT_EQ(model_->fde_routine, pm::FDE_general);
  EXPECT_EQ(model_->fde_data, &data);
  EXPECT_EQ(PMsetFuncalc(model_, nullptr, nullptr), 0);
  EXPECT_EQ(model_->funcalc, nullptr);
  EXPECT_EQ(model_->fde_routine, nullptr);
  EXPECT_EQ(PMsetUsercalc(model_, reinterpret_cast<PMusercalcFunc>(-1), nullptr), 0);
  double args[1] = {1}, result = 0;
  EXPECT_EQ(model_->usercalc(model_, 1, args, nullptr, &result), 1);
}

TEST_F(ModelTest, GradientMasks) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  int rows[] = {1, -1, 7, -3};
  ASSERT_EQ(PMsetGradcalc(model_, gradcalc, nullptr, 4, rows), 0);
  ASSERT_NE(model_->gradient_row_mask, nullptr);
  EXPECT_EQ(std::string(model_->gradient_row_mask, 3), std::string("\1\0\1", 3));
  ASSERT_EQ(PMsetGradcalc(model_, gradcalc, nullptr, 0, rows), 0);
  ASSERT_NE(model_->gradient_row_mask, nullptr);
  EXPECT_EQ(std::string(model_->gradient_row_mask, 3), std::string(3, '\0'));
  ASSERT_EQ(PMsetGradcalcFullPartial(model_, gradcalc, nullptr, 0, rows), 0);
  EXPECT_EQ(model_->gradient_row_mask, nullptr);
  ASSERT_EQ(PMsetGradcalcFullPartial(model_, gradcalc, nullptr, -1, rows), 0);
  ASSERT_NE(model_->gradient_row_mask, nullptr);
  EXPECT_EQ(std::string(model_->gradient_row_mask, 3), std::string(3, '\0'));
  ASSERT_EQ(PMsetGradcalc(model_, nullptr, &lp, 0, nullptr), 0);
  EXPECT_EQ(model_->gradcalc_data, nullptr);
}

TEST_F(ModelTest, EvaluationRelay) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  int evals = 0;
  ASSERT_EQ(PMsetFuncalc(model_, funcalc, &evals), 0);
  double x[3] = {1.5, 2.0, 0.0};
  int list[2] = {0, 1};
  // Finite differences only: partials of row 0 = (4 x0, 1).
  double value = 0, partials[3] = {0, 0, 0};
  int errors = 0;
  EXPECT_EQ(pm::FDE_general(model_, &evals, 0, 0, 3, x, 1, list, 2, &value, partials, &errors), 0);
  EXPECT_EQ(errors, 0);
  EXPECT_DOUBLE_EQ(value, 2 * 1.5 * 1.5 + 2.0);
  EXPECT_NEAR(partials[0], 6.0, 1e-5);
  EXPECT_NEAR(partials[1], 1.0, 1e-5);
  EXPECT_EQ(x[0], 1.5);  // the point is handed back unchanged

  // The callback serves row 1 only; row 0 and the objective use differences.
  int masked[] = {1};
  ASSERT_EQ(PMsetGradcalc(model_, gradcalc, nullptr, 1, masked), 0);
  gradient_calls = 0;
  errors = 0;
  EXPECT_EQ(pm::FDE_general(model_, &evals, 0, 1, 2, x, 1, list, 2, &value, partials, &errors),
            0);
  EXPECT_EQ(gradient_calls, 1);
  EXPECT_EQ(errors, 5);  // the callback's result is added
  EXPECT_DOUBLE_EQ(partials[0], 2 * 3 * 1.5);
  errors = 0;
  EXPECT_EQ(pm::FDE_general(model_, &evals, 0, -1, 2, x, 1, list, 2, &value, partials, &errors),
            0);
  EXPECT_EQ(gradient_calls, 1);
  EXPECT_NEAR(partials[0], 2.0, 1e-5);  // d(x0 x1)/dx0
  EXPECT_NEAR(partials[1], 1.5, 1e-5);

  // An interrupt ends the call before the partials.
  ASSERT_EQ(PMsetFuncalc(model_, funcalc_interrupt, nullptr), 0);
  errors = 0;
  gradient_calls = 0;
  EXPECT_EQ(pm::FDE_general(model_, nullptr, 0, 1, 3, x, 1, list, 2, &value, partials, &errors),
            1);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(gradient_calls, 0);
  EXPECT_EQ(model_->last_eval_result, PMERR_USER_INTERRUPT);
}

}  // namespace

namespace {

TEST_F(ModelTest, MaskSetBeforeLoadingCoversOnlyTheObjective) {
  int objective_only[] = {-1};
  ASSERT_EQ(PMsetGradcalc(model_, gradcalc, nullptr, 1, objective_only), 0);
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  int evals = 0;
  ASSERT_EQ(PMsetFuncalc(model_, funcalc, &evals), 0);
  double x[3] = {1.0, 2.0, 0.0}, value = 0, partials[3] = {0, 0, 0};
  int list[1] = {0}, errors = 0;
  gradient_calls = 0;
  // Row 1 lies beyond the mask: finite differences, no out-of-range read.
  EXPECT_EQ(pm::FDE_general(model_, &evals, 0, 1, 2, x, 1, list, 1, &value, partials, &errors),
            0);
  EXPECT_EQ(gradient_calls, 0);
  EXPECT_NEAR(partials[0], 6.0, 1e-5);
  EXPECT_EQ(pm::FDE_general(model_, &evals, 0, -1, 2, x, 1, list, 1, &value, partials, &errors),
            0);
  EXPECT_EQ(gradient_calls, 1);
}

}  // namespace
