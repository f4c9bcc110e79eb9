// The parameter catalogue, the environment's table built from it, and the
// parameter ids of the public header generated from the same table.
#include "core/param/param_catalogue.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cstdlib>
#include <string>

#include "core/env.h"
#include "core/param/param_table.h"
#include "header_block.h"
#include "pemlo.h"

namespace {

// Every catalogue row has its id in the public header, under its own name.
#define PM_PARAM(id, name, type, dfl, lo, hi, cls, step, val, desc) \
  static_assert((name) == (id), #name " differs from the catalogue");
#include "core/param/param_catalogue.inc"
#undef PM_PARAM

std::string generated_block() {
  std::string block = "/* BEGIN PARAMETER IDS (generated from src/core/param/param_catalogue.inc) */\n";
#define PM_PARAM(id, name, type, dfl, lo, hi, cls, step, val, desc) \
  block += "#define " #name " " #id "\n";
#include "core/param/param_catalogue.inc"
#undef PM_PARAM
  block += "/* END PARAMETER IDS */\n";
  return block;
}

TEST(ParamHeader, IdBlockMatchesTheCatalogue) {
  pm_test::expect_header_block("/* BEGIN PARAMETER IDS", "/* END PARAMETER IDS */\n",
                               generated_block(), "PEMLO_UPDATE_PARAM_IDS");
}

TEST(ParamCatalogue, SortedOnceWithClassMark) {
  pm::parlist_prepare();
  pm::parlist_prepare();
  ASSERT_EQ(pm::parlist_count(), 462);
  EXPECT_EQ(pm::parlist[0].xxx_pos, static_cast<unsigned>(PM_PARCLASS_ENV));
  for (int i = 1; i < 462; ++i) {
    EXPECT_LT(pm::parlist[i - 1].xxx_id, pm::parlist[i].xxx_id);
    EXPECT_EQ(pm::parlist[i].xxx_pos, 0u);
    EXPECT_EQ(pm::parlist[i].xxx_local, nullptr);
  }
  EXPECT_EQ(pm::parlist[462].xxx_szid, nullptr);
  EXPECT_EQ(pm::parlist[462].xxx_id, 0);
  // Current value equals the default except in two rows.
  int differing = 0;
  for (int i = 0; i < 462; ++i) differing += pm::parlist[i].xxx_val != pm::parlist[i].xxx_dfl;
  EXPECT_EQ(differing, 2);
}

TEST(ParamCatalogue, EnvironmentTable) {
  int rc = -1;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(env->num_pam_items, 462);
  EXPECT_EQ(env->param_count, 462);
  EXPECT_EQ(env->catalogue_size, 462);
  int total = 0;
  for (int i = 0; i < 462; ++i) {
    const int len = static_cast<int>(std::string(pm::parlist[i].xxx_szid).size());
    total += len < 12 ? 12 : len;
  }
  EXPECT_EQ(env->param_name_length, total);
  for (int i = 1; i < env->num_pam_items; ++i)
    EXPECT_LT(env->AllPamItems[i - 1].xxx_id, env->AllPamItems[i].xxx_id);
  // Name index: ascending case-insensitive names.
  for (int i = 1; i < env->num_pam_items; ++i)
    EXPECT_LT(strcasecmp(env->AllPamItems[env->param_name_index[i - 1]].xxx_szid,
                         env->AllPamItems[env->param_name_index[i]].xxx_szid),
              0);
  for (const int* index :
       {static_cast<const int*>(nullptr), static_cast<const int*>(env->param_name_index)}) {
    int code = -1;
    PamItem* row = pm::gss_getitem_by_szid(env->AllPamItems, env->num_pam_items, index,
                                           "pm_iparam_lp_PrintLevel", &code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(row->xxx_id, 4035);
  }
  // The table took the blocks' values when it bound them.
  int i = 0;
  double d = 0;
  ASSERT_EQ(pm::PMI_GetIntPar(env->AllPamItems, env->num_pam_items, PM_IPARAM_SOLVER_DUALSOL, &i),
            0);
  EXPECT_EQ(i, 1);
  ASSERT_EQ(
      pm::PMI_GetDouPar(env->AllPamItems, env->num_pam_items, PM_DPARAM_IPM_CO_TOL_INFEAS, &d), 0);
  EXPECT_EQ(d, 1e-10);
  // SOLVER_TIMLMT: two ids, one field.
  ASSERT_EQ(PMsetEnvDouParameter(env, PM_DPARAM_SOLVER_TIMLMT, 42.0), 0);
  ASSERT_EQ(pm::PMI_GetDouPar(env->AllPamItems, env->num_pam_items, PM_IPARAM_SOLVER_TIMLMT, &d),
            0);
  EXPECT_EQ(d, 42.0);
  // Rows of class "none" are refused everywhere.
  EXPECT_EQ(pm::PMI_GetIntPar(env->AllPamItems, env->num_pam_items, PM_IPARAM_LP_DPARTIAL, &i),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::PMI_SetIntPar(env->AllPamItems, env->num_pam_items, PM_IPARAM_LP_DPARTIAL, 0),
            PMERR_CANNOT_SET_PARAMETER);
  PMdeleteEnv(&env);
}

}  // namespace
