// Model creation, deletion and the environment's model list.
#include <thread>

#include "core/env.h"
#include "core/param/param_blocks.h"
#include "model/record/model.h"
#include "model_fixture.h"
#include "simplex/record/splex_pam.h"

namespace {

int list_length(pPMenv env) {
  int n = 0;
  for (ModelListNode* node = env->model_list; node; node = node->next) ++n;
  return n;
}

TEST_F(ModelTest, NewModelTakesEnvBlocksAndFixedRecordParameters) {
  ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_LP_PRINTLEVEL, 3), 0);
  int error = -1;
  pPMmodel m = PMcreateModel(env_, &error);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(m->status, 13);
  EXPECT_EQ(m->env, env_);
  EXPECT_EQ(m->pars.objsense, 1);
  EXPECT_EQ(m->pars.string_lenlmt, 20);
  EXPECT_EQ(m->pars.use_namedata, 1);
  EXPECT_EQ(m->pars.sol_report_style, 0);
  EXPECT_EQ(m->pars.objprintmul, 1.0);
  EXPECT_EQ(m->set_mark, -1);
  EXPECT_EQ(m->reformulated_type, -1);
  EXPECT_NE(m->iteration_tally, nullptr);
  int level = 0;
  EXPECT_EQ(PMgetModelIntParameter(m, PM_IPARAM_LP_PRINTLEVEL, &level), 0);
  EXPECT_EQ(level, 3);
  // A change on the model stays on the model.
  EXPECT_EQ(PMsetModelIntParameter(m, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
  EXPECT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, &level), 0);
  EXPECT_NE(level, 1);
  EXPECT_EQ(PMgetEnvIntParameter(env_, PM_IPARAM_LP_PRINTLEVEL, &level), 0);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(PMdeleteModel(&m), 0);
}

TEST_F(ModelTest, CreateAndDeleteErrors) {
  int error = 0;
  EXPECT_EQ(PMcreateModel(nullptr, &error), nullptr);
  EXPECT_EQ(error, PMERR_NULL_POINTER);
  EXPECT_EQ(PMcreateModel(env_, nullptr), nullptr);
  EXPECT_EQ(PMdeleteModel(nullptr), 0);
  pPMmodel m = PMcreateModel(env_, &error);
  EXPECT_EQ(PMdeleteModel(&m), 0);
  EXPECT_EQ(m, nullptr);
  EXPECT_EQ(PMdeleteModel(&m), 0);  // second time: the pointer is NULL
  // A model its environment does not list is not freed.
  m = PMcreateModel(env_, &error);
  ModelListNode* saved = env_->model_list;
  env_->model_list = nullptr;
  EXPECT_EQ(PMdeleteModel(&m), PMERR_INTERNAL_ERROR);
  EXPECT_NE(m, nullptr);
  env_->model_list = saved;
  EXPECT_EQ(PMdeleteModel(&m), 0);
}

TEST_F(ModelTest, ListKeepsCreationOrder) {
  int error = 0;
  pPMmodel a = PMcreateModel(env_, &error);
  pPMmodel b = PMcreateModel(env_, &error);
  pPMmodel c = PMcreateModel(env_, &error);
  EXPECT_EQ(PMdeleteModel(&b), 0);
  std::vector<pPMmodel> order;
  for (ModelListNode* node = env_->model_list; node; node = node->next) order.push_back(node->model);
  EXPECT_EQ(order, (std::vector<pPMmodel>{model_, a, c}));
  PMdeleteModel(&a);
  PMdeleteModel(&c);
}

TEST_F(ModelTest, EightThreadsCreateAndDeleteOnOneEnvironment) {
  constexpr int kThreads = 8, kRounds = 200;
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t, &failures] {
      std::vector<pPMmodel> kept;
      for (int r = 0; r < kRounds; ++r) {
        int error = 0;
        pPMmodel m = PMcreateModel(env_, &error);
        if (!m || error) {
          ++failures[t];
          continue;
        }
        if (r % 3 == 0) {
          kept.push_back(m);
        } else if (PMdeleteModel(&m) != 0) {
          ++failures[t];
        }
      }
      for (pPMmodel& m : kept)
        if (PMdeleteModel(&m) != 0) ++failures[t];
    });
  }
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
  EXPECT_EQ(list_length(env_), 1);
  EXPECT_EQ(env_->model_list->model, model_);
}

TEST_F(ModelTest, ClearedModelKeepsEnvironmentAndCanBeDeleted) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  ASSERT_EQ(pm::PMclearModel(model_), 0);
  EXPECT_EQ(model_->status, 13);
  EXPECT_EQ(model_->env, env_);
  EXPECT_EQ(model_->n_vars, 0);
  EXPECT_EQ(model_->values, nullptr);
  EXPECT_EQ(model_->pars.objsense, 1);
}

}  // namespace
