// Variable-type counts, version and status texts, and the result and
// structure getters.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/info/info.h"
#include "model/record/results.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

TEST_F(ModelTest, VariableCountsTreatUnitIntegersAsBinaries) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  int cont = -1, bin = -1, ints = -1;
  ASSERT_EQ(PMgetVarTypeCount(model_, &cont, &bin, &ints), 0);
  EXPECT_EQ(cont, 3);
  EXPECT_EQ(bin, 0);
  // Column 0 in [0, 1] typed 'I' is a binary; column 1 a general integer.
  model_->upper_bounds[0] = 1.0;
  ASSERT_EQ(PMloadVarType(model_, "IIC"), 0);
  ASSERT_EQ(PMgetVarTypeCount(model_, &cont, &bin, &ints), 0);
  EXPECT_EQ(cont, 1);
  EXPECT_EQ(bin, 1);
  EXPECT_EQ(ints, 1);
  // Row 0 holds columns 0 and 1, row 1 holds columns 1 and 2.
  ASSERT_EQ(PMgetVarTypeCountByCons(model_, &cont, &bin, &ints), 0);
  EXPECT_EQ(cont, 1);
  EXPECT_EQ(bin, 1);
  EXPECT_EQ(ints, 2);
}

TEST_F(ModelTest, VariableCountsGuard) {
  int count = 0;
  EXPECT_EQ(PMgetVarTypeCount(nullptr, &count, nullptr, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetVarTypeCount(model_, &count, nullptr, nullptr), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetVarTypeCountByCons(model_, &count, nullptr, nullptr), PMERR_INFO_NOT_AVAILABLE);
}

TEST(InfoTexts, StatusNamesAndVersion) {
  EXPECT_STREQ(pm::pmi_get_model_szstatus(0), "N/A");
  EXPECT_STREQ(pm::pmi_get_model_szstatus(16), "N/A");
  EXPECT_STREQ(pm::pmi_get_model_szstatus(6), "INFEASIBLE OR UNBOUNDED");
  EXPECT_STREQ(pm::pmi_get_model_szstatus(15), "BOUNDED");
  char version[64] = {}, build[512] = {};
  PMgetVersionInfo(version, build);
  int major = 0, minor = 0, number = 0, revision = 0;
  ASSERT_EQ(std::sscanf(version, "%d.%d.%d.%d", &major, &minor, &number, &revision), 4);
  const int numbers[4] = {major, minor, number, revision};
  for (int k = 0; k < 4; ++k) {
    int value = -1;
    ASSERT_EQ(PMgetInfo(nullptr, 990 + k, &value), 0);
    EXPECT_EQ(value, numbers[k]);
  }
  EXPECT_EQ(std::strlen(std::strrchr(version, '.') + 1), 3u);  // revision in three digits
  const std::string text = build;
  EXPECT_NE(text.find("\nBarrier Solver Version 0.0.000, Nonlinear Solver Version 0\nPlatform "),
            std::string::npos);
  char buffer[128] = {};
  const int n = pm::pmi_get_compiler_info(buffer, "> ");
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
  EXPECT_EQ(buffer[n - 1], '\n');
  EXPECT_EQ(std::string(buffer).rfind("> ", 0), 0u);
}

TEST(InfoTexts, ThreadLoads) {
  char text[256];
  pm::thread_load_text(1, nullptr, text);
  EXPECT_STREQ(text, "|100%|");
  const double loads[] = {1.0, 3.0};
  pm::thread_load_text(2, loads, text);
  EXPECT_STREQ(text, "|25%|75%|");
  std::vector<double> many(200, 1.0);
  pm::thread_load_text(200, many.data(), text);
  EXPECT_LE(std::strlen(text), 255u);
}

TEST_F(ModelTest, EnvironmentAndModelList) {
  pPMenv env = nullptr;
  EXPECT_EQ(PMgetModelEnv(nullptr, &env), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(PMgetModelEnv(model_, &env), 0);
  EXPECT_EQ(env, env_);
  int error = 0;
  pPMmodel second = PMcreateModel(env_, &error);
  int count = 0;
  EXPECT_EQ(PMgetEnvModelCount(env_, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetEnvModelCount(nullptr, &count), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(PMgetEnvModelCount(env_, &count), 0);
  ASSERT_EQ(count, 2);
  std::vector<pPMmodel> models(2);
  ASSERT_EQ(PMgetEnvModelList(env_, models.data()), 0);
  EXPECT_EQ(models[0], model_);
  EXPECT_EQ(models[1], second);
  PMdeleteModel(&second);
}

TEST_F(ModelTest, SolutionGettersNeedAResult) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  std::vector<double> x(3, -1.0);
  EXPECT_EQ(PMgetSolution(model_, 11, x.data()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetSolution(model_, 11, nullptr), PMERR_NULL_POINTER);
  int iterations = 0;
  EXPECT_EQ(PMgetIterCount(model_, &iterations, nullptr, nullptr), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetBranchCount(model_, &iterations), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetBlockStructure(model_, nullptr, nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetIIS(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetIUS(model_, nullptr, nullptr, nullptr), PMERR_INFO_NOT_AVAILABLE);
  // A stored result with model status 6 gives nothing by kind.
  ASSERT_EQ(pm::PMallocateSolution(model_), 0);
  model_->sol->model_status = 6;
  model_->sol->primal_status = 1;
  model_->sol->basis_status = 2;
  for (int kind = 11; kind <= 18; ++kind)
    EXPECT_EQ(PMgetSolution(model_, kind, x.data()), PMERR_INFO_NOT_AVAILABLE) << kind;
  // With status 1: the final vectors are copied; the interior-point ones
  // are not there for a simplex result.
  model_->sol->model_status = 1;
  model_->sol->ipm_status = 13;
  for (int j = 0; j < 3; ++j) model_->sol->primal[j] = 10.0 + j;
  ASSERT_EQ(PMgetSolution(model_, 11, x.data()), 0);
  EXPECT_EQ(x, (std::vector<double>{10, 11, 12}));
  EXPECT_EQ(PMgetSolution(model_, 15, x.data()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetSolution(model_, 99, x.data()), 0);
}

TEST_F(ModelTest, IisGetModeSwitchesToIntegerVariables) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(pm::PMallocateIISInfo(model_), 0);
  IISInfoRecord* r = model_->iis_info;
  r->num_suf_rows = 1;
  r->num_iis_rows = 1;
  r->rows[0] = 1;
  r->num_suf_bounds = 1;
  r->num_iis_bounds = 1;
  r->cols[0] = 2;
  r->cols2[0] = -1;
  r->count2 = 0;
  r->count3 = 1;
  r->cols3[0] = 0;
  int suf_r = 0, iis_r = 0, rows = -1, suf_c = 0, iis_c = 0, cols = -1, bounds = 77;
  ASSERT_EQ(PMgetIIS(model_, &suf_r, &iis_r, &rows, &suf_c, &iis_c, &cols, &bounds), 0);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cols, 2);
  EXPECT_EQ(bounds, -1);
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_IIS_GETMODE, 1), 0);
  bounds = 77;
  ASSERT_EQ(PMgetIIS(model_, &suf_r, &iis_r, &rows, &suf_c, &iis_c, &cols, &bounds), 0);
  EXPECT_EQ(iis_c, 1);
  EXPECT_EQ(cols, 0);
  EXPECT_EQ(bounds, 77);  // untouched
  int value = 0;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_IIS_ROWS, &value), 0);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_IIS_ACT_NODE, &value), 0);
  EXPECT_EQ(value, 0);
}

TEST_F(ModelTest, IisSetPart) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  int suf = -1, iis = -1, sets[2] = {-1, -1};
  EXPECT_EQ(PMgetIISSETs(nullptr, &suf, &iis, sets), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetIISSETs(model_, &suf, &iis, sets), PMERR_INFO_NOT_AVAILABLE);
  // two sets over columns 0-1 and 1-2; the IIS names the second
  const char types[] = {1, 1};
  const int begins[] = {0, 2, 4}, members[] = {0, 1, 1, 2};
  ASSERT_EQ(PMloadSETSData(model_, 2, types, nullptr, begins, members), 0);
  ASSERT_EQ(pm::PMallocateIISInfo(model_), 0);
  IISInfoRecord* r = model_->iis_info;
  ASSERT_NE(r->sets, nullptr);  // one slot per set
  r->num_suf_sets = 2;
  r->num_iis_sets = 1;
  r->sets[0] = 1;
  ASSERT_EQ(PMgetIISSETs(model_, &suf, &iis, sets), 0);
  EXPECT_EQ(suf, 2);
  EXPECT_EQ(iis, 1);
  EXPECT_EQ(sets[0], 1);
  EXPECT_EQ(sets[1], -1);  // only the IIS sets are copied
  EXPECT_EQ(PMgetIISSETs(model_, nullptr, nullptr, nullptr), 0);
}

TEST_F(ModelTest, ConesAllDiffAndSemidefiniteBlocks) {
  const std::vector<double> c(4, 0.0), lower(4, 0.0), upper(4, 10.0);
  const std::vector<int> starts(5, 0);
  ASSERT_EQ(PMloadLPData(model_, 0, 4, 1, 0.0, c.data(), nullptr, nullptr, 0, starts.data(),
                         nullptr, nullptr, nullptr, lower.data(), upper.data()),
            0);
  const std::vector<int> cone_begin{0, 3}, cone_cols{0, 1, 2};
  ASSERT_EQ(PMloadConeData(model_, 1, "Q", nullptr, cone_begin.data(), cone_cols.data()), 0);
  char type = 0;
  int nnz = 0;
  std::vector<int> members(3, -1);
  ASSERT_EQ(PMgetConeDatai(model_, 0, &type, nullptr, &nnz, members.data()), 0);
  EXPECT_EQ(type, 'Q');
  EXPECT_EQ(members, cone_cols);
  EXPECT_EQ(PMgetConeDatai(model_, 1, &type, nullptr, &nnz, nullptr), PMERR_INDEX_OUT_OF_RANGE);

  // One 2x2 block with all three entries.
  const std::vector<int> dims{2}, begins{0, 3}, prow{0, 1, 1}, pcol{0, 0, 1}, pvar{0, 1, 3};
  ASSERT_EQ(PMloadPOSDData(model_, 1, dims.data(), begins.data(), prow.data(), pcol.data(),
                           pvar.data()),
            0);
  int count = 0;
  std::vector<int> out_dims(1), nnzs(1), out_begins(2), rows(3), cols(3), vars(3);
  ASSERT_EQ(PMgetPOSDData(model_, &count, out_dims.data(), nnzs.data(), out_begins.data(),
                          rows.data(), cols.data(), vars.data()),
            0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(nnzs[0], 3);
  EXPECT_EQ(out_begins, (std::vector<int>{0, 3}));
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(cols, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(vars, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(PMgetPOSDDatai(model_, 1, nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_INDEX_OUT_OF_RANGE);
  char label[64] = {};
  ASSERT_EQ(PMgetInfo(model_, 11242, label), 0);
  EXPECT_STREQ(label, "SDP");
  int model_type = 0;
  ASSERT_EQ(PMgetInfo(model_, 12952, &model_type), 0);
  EXPECT_EQ(model_type, 12);

  ASSERT_EQ(PMloadVarType(model_, "IIII"), 0);
  const std::vector<int> adim{2}, alow{1}, aup{3}, abeg{0, 2}, avar{2, 3};
  ASSERT_EQ(PMloadALLDIFFData(model_, 1, adim.data(), alow.data(), aup.data(), abeg.data(),
                              avar.data()),
            0);
  std::vector<int> d(1), l(1), u(1), b(1), v(2);
  ASSERT_EQ(PMgetALLDIFFData(model_, &count, d.data(), l.data(), u.data(), b.data(), v.data()),
            0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(d[0], 2);
  EXPECT_EQ(l[0], 1);
  EXPECT_EQ(u[0], 3);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(v, avar);
  int alldiff = 0;
  ASSERT_EQ(PMgetInfo(model_, 11066, &alldiff), 0);
  EXPECT_EQ(alldiff, 1);
  EXPECT_EQ(PMgetALLDIFFDatai(model_, 1, nullptr, nullptr, nullptr, nullptr),
            PMERR_INDEX_OUT_OF_RANGE);
}

TEST_F(ModelTest, QuadraticLabels) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  const std::vector<int> qrows{-1}, q1{0}, q2{0};
  const std::vector<double> qc{2.0};
  ASSERT_EQ(PMloadQCData(model_, 1, qrows.data(), q1.data(), q2.data(), qc.data()), 0);
  char label[64] = {};
  ASSERT_EQ(PMgetInfo(model_, 11242, label), 0);
  EXPECT_STREQ(label, "QP");
  const std::vector<int> rows2{-1, 0}, a{0, 1}, b{0, 1};
  const std::vector<double> coef{2.0, 1.0};
  ASSERT_EQ(PMloadQCData(model_, 2, rows2.data(), a.data(), b.data(), coef.data()), 0);
  ASSERT_EQ(PMgetInfo(model_, 11242, label), 0);
  EXPECT_STREQ(label, "QCQP");
  int type = 0;
  ASSERT_EQ(PMgetInfo(model_, 12952, &type), 0);
  EXPECT_EQ(type, 11);
}

}  // namespace
