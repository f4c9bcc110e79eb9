// The parameter table store on a small table of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/param/param_table.h"
#include "pemlo.h"

namespace {

constexpr unsigned EM = PM_PARCLASS_ENV | PMI_PARCLASS_MODEL;

PamItem row(int id, const char* name, int type, unsigned cls, double lo, double hi, double dfl,
            double step = -99) {
  return PamItem{0, id, name, name, name, type, cls, lo, hi, dfl, dfl, step, nullptr, 0};
}

class ParamTable : public ::testing::Test {
 protected:
  void SetUp() override {
    rows_[0] = row(10, "PM_IPARAM_A", 4, EM, 0, 2, -1, 1);  // default outside the bounds
    rows_[1] = row(20, "PM_DPARAM_B", 8, EM | PMI_PARCLASS_MULSTEP, 0, 1, 0.5, 10);
    rows_[2] = row(30, "PM_IPARAM_ENVONLY", 4, PM_PARCLASS_ENV, 0, 100, 3);
    rows_[3] = row(40, "PM_IPARAM_NONE", 4, 0, 0, -1, 0);
    rows_[4] = PamItem{};
    rows_[0].xxx_pos = PM_PARCLASS_ENV;
  }
  PamItem rows_[5];
};

TEST_F(ParamTable, CopyCountFree) {
  PamItem* copy = nullptr;
  ASSERT_EQ(pm::gss_copy_items(rows_, &copy), 0);
  EXPECT_EQ(pm::gss_count_items(copy), 4);
  EXPECT_EQ(copy[1].xxx_szid, rows_[1].xxx_szid);  // texts are shared
  pm::gss_free_items(&copy);
  EXPECT_EQ(copy, nullptr);
  ASSERT_EQ(pm::gss_copy_items(nullptr, &copy), 0);
  EXPECT_EQ(pm::gss_count_items(copy), 0);
  pm::gss_free_items(&copy);

  int n = -1;
  ASSERT_EQ(pm::gss_copy_items_mask(rows_, &copy, PMI_PARCLASS_MULSTEP, &n), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(copy[0].xxx_id, 20);
  pm::gss_free_items(&copy);
  ASSERT_EQ(pm::gss_copy_items_mask(rows_, &copy, 0x10000, &n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(copy, nullptr);  // untouched
}

TEST_F(ParamTable, LookUp) {
  int code = -1;
  for (int count : {0, 4}) {
    EXPECT_EQ(pm::gss_getitem_by_id(rows_, count, 30, &code), &rows_[2]);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(pm::gss_getitem_by_id(rows_, count, 25, &code), nullptr);
    EXPECT_EQ(code, PMERR_INVALID_PARAMETER_ID);
  }
  EXPECT_EQ(pm::gss_getitem_by_id(nullptr, 0, 10, &code), nullptr);
  EXPECT_EQ(code, PMERR_NULL_POINTER);
  int* index = nullptr;
  ASSERT_EQ(pm::gss_build_name_index(rows_, 4, &index), 0);
  for (const int* idx : {static_cast<const int*>(nullptr), static_cast<const int*>(index)}) {
    EXPECT_EQ(pm::gss_getitem_by_szid(rows_, 4, idx, "pm_dparam_b", &code), &rows_[1]);
    EXPECT_EQ(pm::gss_getitem_by_szid(rows_, 4, idx, "PM_DPARAM_C", &code), nullptr);
    EXPECT_EQ(code, PMERR_INVALID_PARAMETER_ID);
  }
  std::free(index);
  EXPECT_EQ(pm::PMI_GetIdPar(rows_, 4, nullptr, "pm_iparam_envonly"), 30);
  EXPECT_EQ(pm::PMI_GetIdPar(rows_, 4, nullptr, "nothing"), -99);
}

TEST_F(ParamTable, TypedAccessCodes) {
  int i = 0;
  double d = 0;
  // The default is accepted even outside the bounds; its neighbour is not.
  EXPECT_EQ(pm::PMI_SetIntPar(rows_, 4, 10, -1), 0);
  EXPECT_EQ(pm::PMI_SetIntPar(rows_, 4, 10, -2), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(pm::PMI_GetIntPar(rows_, 4, 10, &i), 0);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(pm::PMI_SetDouPar(rows_, 4, 10, 1.0), PMERR_CANNOT_SET_PARAMETER);  // wrong type
  EXPECT_EQ(pm::PMI_SetIntPar(rows_, 4, 99, 1), PMERR_INVALID_PARAMETER_ID);
  EXPECT_EQ(pm::PMI_GetIntPar(rows_, 4, 99, &i), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::PMI_SetIntPar(nullptr, 4, 10, 1), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::PMI_GetIntPar(rows_, 4, 10, nullptr), PMERR_NULL_POINTER);
  // A model's table refuses environment-only rows.
  rows_[0].xxx_pos = PMI_PARCLASS_MODEL;
  EXPECT_EQ(pm::PMI_SetIntPar(rows_, 4, 30, 5), PMERR_CANNOT_SET_PARAMETER);
  EXPECT_EQ(pm::PMI_GetIntPar(rows_, 4, 30, &i), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::PMI_GetIntParRange(rows_, 4, 30, &i, &i), PMERR_INFO_NOT_AVAILABLE);
  rows_[0].xxx_pos = PM_PARCLASS_ENV;
  int lo = 7, hi = 7;
  EXPECT_EQ(pm::PMI_GetIntParRange(rows_, 4, 30, &lo, &hi), 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(pm::PMI_SetDouPar(rows_, 4, 20, 0.25), 0);
  EXPECT_EQ(pm::PMI_GetDouPar(rows_, 4, 20, &d), 0);
  EXPECT_EQ(d, 0.25);
  EXPECT_EQ(pm::PMI_SetDouPar(rows_, 4, 20, 1.5), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(pm::PMI_SetIntPar(rows_, 4, 40, 0), PMERR_CANNOT_SET_PARAMETER);  // class none
}

TEST_F(ParamTable, LiveFields) {
  int field = 2;
  double dfield = 0.75;
  ASSERT_EQ(pm::PMI_SetLocalPtr(rows_, 4, 30, &field), 0);
  EXPECT_EQ(rows_[2].xxx_val, 2.0);  // took the field's value
  field = 9;  // changed directly by solver code
  int i = 0;
  EXPECT_EQ(pm::PMI_GetIntPar(rows_, 4, 30, &i), 0);
  EXPECT_EQ(i, 9);
  EXPECT_EQ(pm::PMI_SetIntPar(rows_, 4, 30, 50), 0);
  EXPECT_EQ(field, 50);
  ASSERT_EQ(pm::PMI_SetLocalPtr(rows_, 4, 20, &dfield), 0);
  EXPECT_EQ(pm::PMI_SetDouPar(rows_, 4, 20, 0.125), 0);
  EXPECT_EQ(dfield, 0.125);
  EXPECT_EQ(pm::PMI_SetLocalPtr(rows_, 4, 99, &field), PMERR_INVALID_PARAMETER_ID);
  EXPECT_EQ(pm::PMI_SetLocalPtr(rows_, 4, 30, nullptr), PMERR_NULL_POINTER);
}

TEST_F(ParamTable, ReadAndWriteParameterText) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs("! comment\n\n   pm_iparam_a = 2\nPM_DPARAM_B=0.375\nPM_IPARAM_ENVONLY = 1000\n"
             "UNKNOWN = 1\nPM_IPARAM_A\n",
             f);
  testing::internal::CaptureStdout();
  ASSERT_EQ(pm::PMI_ReadPar(rows_, f), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rows_[0].xxx_val, 2.0);
  EXPECT_EQ(rows_[1].xxx_val, 0.375);
  EXPECT_EQ(rows_[2].xxx_val, 3.0);  // out of range: kept
  EXPECT_EQ(out, "\n***Warning: 'PM_IPARAM_ENVONLY = 1000' out of range (0,100)");
  std::fclose(f);

  f = std::tmpfile();
  ASSERT_EQ(pm::PMI_WritePar(rows_, f), 0);
  std::rewind(f);
  char line[128];
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "!PM_IPARAM_A                                = 2\n");
  std::fclose(f);
  EXPECT_EQ(pm::PMI_ReadParFile(rows_, "/nonexistent/dir/params.txt"), PMERR_CANNOT_OPEN_FILE);
}

TEST_F(ParamTable, PrintsTheTunableRows) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(pm::PMI_PrintParSteps(rows_, 4), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  char want[512];
  std::snprintf(want, sizeof want,
                "\nTunable parameter set\n"
                "\n%32s %15d [%15d, %15d] %15d 0 0 0 0 1 1 (%d)"
                "\n%32s %15g [%15g, %15g] %15g 0 1 0 0 1 1 (%d)",
                "PM_IPARAM_A", -1, 0, 2, 1, 0xC00, "PM_DPARAM_B", 0.5, 0.0, 1.0, 10.0, 0xC02);
  EXPECT_EQ(out, want);
}

}  // namespace
