// Parameter tuner: the configuration functions, the pool sizes the options
// give, the reproducible pool of a seed, and a run over shared models given
// in three file formats whose every solve reaches the reference objective,
// with the same objectives on one and two threads; the parameter file of
// the best configuration reads back into its values.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/env.h"
#include "solve/tuner.h"

namespace {

std::string data_dir() {
#ifdef PEMLO_SHARED_DATA_DIR
  return PEMLO_SHARED_DATA_DIR;
#else
  return "";
#endif
}

class TunerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int error = 0;
    env_ = PMcreateEnvProdCodeMask(&error, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
    ASSERT_NE(env_, nullptr);
    ASSERT_EQ(PMsetEnvIntParameter(env_, PM_IPARAM_TUNER_PRINT_LEVEL, 0), 0);
    char pattern[] = "/tmp/pemlo_tuner_XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override {
    PMdeleteEnv(&env_);
    if (dir_.rfind("/tmp/pemlo_tuner_", 0) == 0) std::filesystem::remove_all(dir_);
  }
  // A tiny LP file as one instance.
  std::string tiny_lp() {
    const std::string p = dir_ + "/tiny.lp";
    std::ofstream(p) << "min x + y\nst\nx + 2 y >= 2\nend\n";
    return p;
  }
  // Three static tolerance groups and (optionally) two dynamic parameters.
  void configure(bool dynamic) {
    ASSERT_EQ(PMresetTuner(env_), 0);
    const double tolerances[] = {1e-7, 1e-8, 1e-9};
    for (int g = 1; g <= 3; ++g) {
      ASSERT_EQ(PMaddTunerZStatic(env_, g, PM_DPARAM_SOLVER_FEASTOL, tolerances[g - 1]), 0);
      ASSERT_EQ(PMaddTunerZStatic(env_, g, PM_DPARAM_SOLVER_OPTTOL, tolerances[g - 1]), 0);
    }
    if (dynamic) {
      ASSERT_EQ(PMaddTunerZDynamic(env_, PM_IPARAM_LP_SCALE), 0);
      ASSERT_EQ(PMaddTunerZDynamic(env_, PM_IPARAM_LP_PRELEVEL), 0);
    }
    ASSERT_EQ(PMaddTunerOption(env_, "seed", 1032), 0);
  }
  pPMenv env_ = nullptr;
  std::string dir_;
};

TEST_F(TunerTest, ConfigurationFunctions) {
  ASSERT_EQ(PMaddTunerZStatic(env_, 1, PM_DPARAM_SOLVER_FEASTOL, 0.1234567), 0);
  ASSERT_EQ(PMaddTunerZStatic(env_, 2, PM_DPARAM_SOLVER_FEASTOL, 1e-6), 0);
  EXPECT_EQ(env_->tuner->zstatic["1"]["PM_DPARAM_SOLVER_FEASTOL"], "0.123457");
  EXPECT_EQ(env_->tuner->zstatic["2"]["PM_DPARAM_SOLVER_FEASTOL"], "1e-06");
  EXPECT_EQ(PMaddTunerZStatic(env_, 1, PM_DPARAM_SOLVER_FEASTOL, 1), PMERR_STRING_ALREADY_LOADED);
  EXPECT_EQ(PMaddTunerZStatic(env_, 1, 999999, 1), PMERR_INVALID_PARAMETER_ID);
  EXPECT_EQ(PMaddTunerZDynamic(env_, 999999), PMERR_INVALID_PARAMETER_ID);
  EXPECT_EQ(PMaddTunerOption(env_, "seed", 5), 0);
  EXPECT_EQ(PMaddTunerOption(env_, "seed", 6), PMERR_STRING_ALREADY_LOADED);
  EXPECT_EQ(PMsetTunerStrOption(env_, "other", "x"), PMERR_INVALID_PARAMETER_ID);
  EXPECT_EQ(env_->tuner->options["other"], "x");  // stored all the same
  ASSERT_EQ(PMsetTunerStrOption(env_, "WPARBASE", "tuned"), 0);
  char text[255];
  ASSERT_EQ(PMgetTunerStrOption(env_, "wparbase", text), 0);
  EXPECT_STREQ(text, "tuned");
  ASSERT_EQ(PMsetTunerOption(env_, "MAX_PARSETS", 20), 0);
  double v = 0;
  ASSERT_EQ(PMgetTunerOption(env_, "max_parsets", &v), 0);
  EXPECT_EQ(v, 20);
  EXPECT_EQ(PMgetTunerOption(env_, "nosuch", &v), PMERR_INVALID_PARAMETER_ID);
  EXPECT_EQ(PMgetTunerSpace(env_, nullptr, nullptr), PMERR_NULL_POINTER);
  // queries before set-up
  EXPECT_EQ(PMgetTunerResult(env_, "obj", 0, 0, &v), PMERR_TUNER_NOT_SETUP);
  EXPECT_EQ(PMdisplayTunerResults(env_), PMERR_TUNER_NOT_SETUP);
  EXPECT_EQ(PMwriteTunerParameters(env_, (dir_ + "/p.par").c_str(), -1, 1), PMERR_TUNER_NOT_SETUP);
  EXPECT_EQ(PMclearTuner(env_), 0);
  EXPECT_EQ(env_->tuner, nullptr);
}

TEST_F(TunerTest, PoolSizesAndTheBaselineFirst) {
  struct Case {
    bool dynamic;
    int max_parsets;  // 0: no option
    int expected;
  };
  const Case cases[] = {{true, 0, 36}, {true, 10, 9}, {true, 2, 3}, {false, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_parsets);
    configure(c.dynamic);
    if (c.max_parsets) ASSERT_EQ(PMaddTunerOption(env_, "max_parsets", c.max_parsets), 0);
    ASSERT_EQ(PMaddTunerInstance(env_, tiny_lp().c_str()), 0);
    ASSERT_EQ(PMrunTuner(env_), 0);
    const TunerRecord* t = env_->tuner;
    EXPECT_EQ(t->max_parsets, c.expected);
    ASSERT_EQ(t->parsets.size(), static_cast<std::size_t>(c.expected) + 1);
    // static groups fill sets g-1, g-1+3, ...
    for (int k = 0; k < c.expected; ++k) {
      double feastol = 0;
      for (std::size_t p = 0; p < t->params.size(); ++p)
        if (t->params[p].id == PM_DPARAM_SOLVER_FEASTOL) feastol = t->parsets[static_cast<std::size_t>(k)][p];
      EXPECT_EQ(feastol, (k % 3 == 0 ? 1e-7 : k % 3 == 1 ? 1e-8 : 1e-9)) << k;
    }
    double obj = 0;
    for (int k = 0; k <= c.expected; ++k) {
      ASSERT_EQ(PMgetTunerResult(env_, "obj", 0, k, &obj), 0);
      EXPECT_NEAR(obj, 1.0, 1e-9) << k;  // x + y with x + 2y >= 2: y = 1
    }
  }
}

TEST_F(TunerTest, OneSeedOnePool) {
  std::vector<std::vector<double>> first;
  for (int round = 0; round < 2; ++round) {
    configure(true);
    ASSERT_EQ(PMaddTunerInstance(env_, tiny_lp().c_str()), 0);
    ASSERT_EQ(PMrunTuner(env_), 0);
    if (round == 0) first = env_->tuner->parsets;
    else EXPECT_EQ(env_->tuner->parsets, first);
  }
  // a different seed draws another pool
  configure(true);
  env_->tuner->options["seed"] = "77";
  ASSERT_EQ(PMaddTunerInstance(env_, tiny_lp().c_str()), 0);
  ASSERT_EQ(PMrunTuner(env_), 0);
  EXPECT_NE(env_->tuner->parsets, first);
}

TEST_F(TunerTest, RefusedBeforeAnySolve) {
  configure(false);
  ASSERT_EQ(PMaddTunerZStatic(env_, 4, PM_DPARAM_SOLVER_FEASTOL, 1.0), 0);  // above its bound
  ASSERT_EQ(PMaddTunerInstance(env_, tiny_lp().c_str()), 0);
  EXPECT_EQ(PMrunTuner(env_), PMERR_PARAMETER_OUT_OF_RANGE);
  configure(false);
  ASSERT_EQ(PMaddTunerZStatic(env_, 7, PM_DPARAM_SOLVER_FEASTOL, 1e-7), 0);  // key outside 1..4
  ASSERT_EQ(PMaddTunerInstance(env_, tiny_lp().c_str()), 0);
  EXPECT_EQ(PMrunTuner(env_), PMERR_INDEX_OUT_OF_RANGE);
  configure(false);
  ASSERT_EQ(PMaddTunerOption(env_, "criterion", 5), 0);
  ASSERT_EQ(PMaddTunerInstance(env_, tiny_lp().c_str()), 0);
  EXPECT_EQ(PMrunTuner(env_), PMERR_INDEX_OUT_OF_RANGE);
  configure(false);
  EXPECT_EQ(PMrunTuner(env_), PMERR_TUNER_NOT_SETUP);  // no instance
  configure(false);
  ASSERT_EQ(PMaddTunerInstance(env_, (dir_ + "/x.txt").c_str()), 0);
  EXPECT_EQ(PMrunTuner(env_), PMERR_TUNER_NOT_SETUP);  // none could be read
}

TEST_F(TunerTest, SharedModelsInThreeFormatsOnOneAndTwoThreads) {
  const std::string netlib = data_dir() + "/netlib/";
  if (data_dir().empty() || !std::ifstream(netlib + "reference.tsv")) GTEST_SKIP() << "no shared data";
  std::map<std::string, double> reference;
  {
    std::ifstream ref(netlib + "reference.tsv");
    std::string name, value;
    std::getline(ref, name);
    while (ref >> name >> value) reference[name] = std::stod(value);
  }
  // afiro as compressed MPS, sc50a as LP text, adlittle as Pemlo text
  int error = 0;
  pPMmodel m = PMcreateModel(env_, &error);
  ASSERT_EQ(PMreadMPSFile(m, (netlib + "sc50a.mps.gz").c_str(), 1), 0);
  const std::string mps = dir_ + "/sc50a.mps";
  ASSERT_EQ(PMwriteMPSFile(m, mps.c_str(), 0), 0);
  PMdeleteModel(&m);
  const std::string lp = dir_ + "/sc50a.lp";
  ASSERT_EQ(std::system(("glpsol --freemps '" + mps + "' --wlp '" + lp + "' > /dev/null 2>&1").c_str()), 0);
  m = PMcreateModel(env_, &error);
  ASSERT_EQ(PMreadMPSFile(m, (netlib + "adlittle.mps.gz").c_str(), 1), 0);
  const std::string rur = dir_ + "/adlittle.rur";
  ASSERT_EQ(PMwritePEMLOFile(m, rur.c_str()), 0);
  PMdeleteModel(&m);
  const std::vector<std::pair<std::string, double>> instances = {
      {netlib + "afiro.mps.gz", reference["afiro"]}, {lp, reference["sc50a"]}, {rur, reference["adlittle"]}};

  std::vector<std::vector<double>> objectives[2];
  for (int threads = 1; threads <= 2; ++threads) {
    SCOPED_TRACE(threads);
    configure(true);
    ASSERT_EQ(PMaddTunerOption(env_, "max_parsets", 6), 0);
    ASSERT_EQ(PMaddTunerOption(env_, "nthreads", threads), 0);
    ASSERT_EQ(PMaddTunerStrOption(env_, "wparbase", (dir_ + "/tuned").c_str()), 0);
    for (const auto& inst : instances) ASSERT_EQ(PMaddTunerInstance(env_, inst.first.c_str()), 0);
    ASSERT_EQ(PMrunTuner(env_), 0);
    const TunerRecord* t = env_->tuner;
    ASSERT_EQ(t->max_parsets, 6);
    auto& objs = objectives[threads - 1];
    for (std::size_t i = 0; i < instances.size(); ++i) {
      objs.emplace_back();
      for (int k = 0; k <= t->max_parsets; ++k) {
        double obj = 0, status = 0;
        ASSERT_EQ(PMgetTunerResult(env_, "obj", static_cast<int>(i), k, &obj), 0);
        ASSERT_EQ(PMgetTunerResult(env_, "status", static_cast<int>(i), k, &status), 0);
        EXPECT_TRUE(status == 1 || status == 2) << i << " " << k;
        const double ref = instances[i].second;
        EXPECT_LE(std::fabs(obj - ref), 1e-6 * (1 + std::fabs(ref))) << instances[i].first << " config " << k;
        objs.back().push_back(obj);
      }
    }
    // the parameter file of the best average configuration reads back
    double best = -1;
    ASSERT_EQ(PMgetTunerResult(env_, "bestcfg", -1, -1, &best), 0);
    ASSERT_GE(best, 0);
    pPMmodel reader = PMcreateModel(env_, &error);
    ASSERT_EQ(PMreadModelParameter(reader, (dir_ + "/tuned.cputime").c_str()), 0);
    for (std::size_t p = 0; p < t->params.size(); ++p) {
      const double expected = t->parsets[static_cast<std::size_t>(best)][p];
      if (t->params[p].type == PM_INT_PARAMETER_TYPE) {
        int v = 0;
        ASSERT_EQ(PMgetModelIntParameter(reader, t->params[p].id, &v), 0);
        EXPECT_EQ(v, static_cast<int>(expected)) << t->params[p].name;
      } else {
        double v = 0;
        ASSERT_EQ(PMgetModelDouParameter(reader, t->params[p].id, &v), 0);
        EXPECT_EQ(v, expected) << t->params[p].name;
      }
    }
    PMdeleteModel(&reader);
  }
  EXPECT_EQ(objectives[0], objectives[1]);
}

}  // namespace
