// Creation pushes the model's LU parameters into the engine.
#include <gtest/gtest.h>

#include <memory>

#include "lu_test_support.h"
#include "simplex/record/splex_pam.h"

namespace {

TEST(SluInterface, CreationPushesTheModelsLuParameters) {
  auto pam = std::make_unique<SplexPam>();
  *pam = SplexPam{};
  pam->lu_num_candits = 6;
  pam->lu_max_updates = 120;
  pam->lu_print_level = 0;
  pam->lp_prtfg = 0x8000 | 0x3;  // bit 15 forces print level 32768
  pam->lu_update_type = 0;
  pam->lu_mode = 1;              // the engine takes the caller's update column
  pam->profiler_level = 0x100;   // bit 8: engine profiling
  pam->lu_eps_diag = 1e-11;
  pam->lu_eps_nonz = 1e-14;
  pam->lu_eps_pivabs = 1e-9;
  pam->lu_ini_rcond = 0.02;
  pam->lu_spvtol_update = 0.002;
  pam->lu_spvtol_ftran = 0.3;
  pam->lu_spvtol_btran = 0.15;
  auto model = std::make_unique<ModelRecord>();
  *model = ModelRecord{};
  model->splex_pam = pam.get();
  lutest::Record rec(5, {});
  rec.glp.model = model.get();
  rec.glp.mkweps = 0.6;
  lutest::Vec alpha(5);
  rec.glp.alpha_col = &alpha.v;
  ASSERT_EQ(pm::PMI_lu_create(&rec.glp), 0);
  const slu* s = rec.glp.slu;
  EXPECT_EQ(s->num_candits, 6);
  EXPECT_EQ(s->max_updates, 120);
  EXPECT_EQ(s->print_level, 32768);
  EXPECT_EQ(s->update_type, 0);
  EXPECT_EQ(s->mode, 1);
  EXPECT_EQ(s->use_pivcol, 1);
  EXPECT_EQ(s->profile, 1);
  EXPECT_EQ(s->eps_diag, 1e-11);
  EXPECT_EQ(s->eps_nonz, 1e-14);
  EXPECT_EQ(s->eps_pivabs, 1e-9);
  EXPECT_EQ(s->eps_pivrel, 0.6);
  EXPECT_EQ(s->eps_pivcur, 0.6);
  EXPECT_EQ(s->ini_rcond, 0.02);
  EXPECT_EQ(s->spvtol_update, 0.002);
  EXPECT_EQ(s->spvtol_ftran, 0.3);
  EXPECT_EQ(s->spvtol_btran, 0.15);
  EXPECT_EQ(s->upd_vec, &alpha.v);
  pm::PMI_lu_delete(&rec.glp);
  EXPECT_EQ(rec.glp.slu, nullptr);
}

}  // namespace
