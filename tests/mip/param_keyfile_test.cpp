// Parameter key files read into models and environments.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/env.h"
#include "core/param/param_table.h"
#include "mip/driver/param_keyfile.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace {

std::string write_file(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

struct Lines {
  std::vector<std::string> text;
  static void model_cb(pPMmodel, const char* line, void* user) {
    static_cast<Lines*>(user)->text.emplace_back(line);
  }
  static void env_cb(pPMenv, const char* line, void* user) {
    static_cast<Lines*>(user)->text.emplace_back(line);
  }
};

PamItem row(int id, const char* szid, const char* name, int type) {
  PamItem r{};
  r.xxx_id = id;
  r.xxx_szid = szid;
  r.xxx_name = name;
  r.xxx_type = type;
  return r;
}

TEST(KeyFile, ScannerMatchesWholeKeysFirstLineWins) {
  const std::string path = write_file(
      "keys.par",
      "! comment\n   PM_IPARAM_MIP_PRELEVEL   =  0\nPM_IPARAM_MIP_PRELEVEL = 7\n"
      "PM_IPARAM_MIP_PRELEVELX = 9\nPM_DPARAM_MIP_RELOPTTOL=1.5e-3\n");
  int i = -1;
  EXPECT_EQ(pm::load_int_keystring(path.c_str(), &i, "PM_IPARAM_MIP_PRELEVEL"), 1);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(pm::load_int_keystring(path.c_str(), &i, "PM_IPARAM_MIP_PRELEVELX"), 1);
  EXPECT_EQ(i, 9);
  double d = 0;
  EXPECT_EQ(pm::load_double_keystring(path.c_str(), &d, "PM_DPARAM_MIP_RELOPTTOL"), 1);
  EXPECT_EQ(d, 1.5e-3);
  EXPECT_EQ(pm::load_int_keystring(path.c_str(), &i, "PM_IPARAM_MIP_NODESELRULE"), -1);
  EXPECT_EQ(pm::load_int_keystring("/nonexistent/dir/x.par", &i, "A"), -2);
}

TEST(KeyFile, ModelReaderSetsAndReports) {
  int rc = -1;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  pPMmodel model = PMcreateModel(env, &rc);
  pPMmodel ref = PMcreateModel(env, &rc);
  Lines log;
  model->host_log_function = Lines::model_cb;
  model->log_user_data = &log;
  const std::string path = write_file(
      "model.par", "PM_IPARAM_MIP_PRELEVEL = 0\nPM_DPARAM_MIP_RELOPTTOL = 1e-6\n"
                   "PM_IPARAM_MIP_NODESELRULE = 99\n");
  const PamItem rows[] = {
      row(PM_IPARAM_MIP_PRELEVEL, "PM_IPARAM_MIP_PRELEVEL", "MIP presolve level", 4),
      row(PM_DPARAM_MIP_RELOPTTOL, "PM_DPARAM_MIP_RELOPTTOL", "MIP rel opt tol", 8),
      row(PM_IPARAM_MIP_NODESELRULE, "PM_IPARAM_MIP_NODESELRULE", "Node rule", 4),
  };
  ASSERT_EQ(PMsetParModel(model, ref), 0);
  EXPECT_EQ(PMloadModelParameter(model, path.c_str(), 3, rows), 2024);  // last set refused
  int i = -1;
  ASSERT_EQ(PMgetModelIntParameter(model, PM_IPARAM_MIP_PRELEVEL, &i), 0);
  EXPECT_EQ(i, 0);
  ASSERT_EQ(log.text.size(), 5u);
  EXPECT_EQ(log.text[0], "\nReading model parameters from " + path);
  EXPECT_EQ(log.text[1], "\nMIP presolve level: 0");  // RELOPTTOL equals the reference's
  EXPECT_EQ(log.text[2], "\n*** Warning: Model failed to set PM_IPARAM_MIP_NODESELRULE to 99\n");
  EXPECT_EQ(log.text[3], "Specified parameter is out of range.");
  EXPECT_EQ(log.text[4], "\n\n");

  const PamItem bad[] = {row(1, "X", "x", 5)};
  EXPECT_EQ(PMloadModelParameter(model, path.c_str(), 1, bad), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMloadModelParameter(model, "/nonexistent/m.par", 3, rows), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMloadModelParameter(nullptr, path.c_str(), 3, rows), PMERR_NULL_POINTER);
  EXPECT_EQ(PMsetParModel(model, nullptr), PMERR_NULL_POINTER);
  PMdeleteEnv(&env);
}

TEST(KeyFile, EnvironmentReader) {
  int rc = -1;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  Lines log;
  env->log_function = Lines::env_cb;
  env->log_user_data = &log;
  const std::string path =
      write_file("env.par", "PM_IPARAM_LP_PRINTLEVEL = 4\nPM_DPARAM_MIP_CUTOFFOBJ = 10\n");
  const PamItem rows[] = {
      row(PM_IPARAM_LP_PRINTLEVEL, "PM_IPARAM_LP_PRINTLEVEL", "LP print level", 4),
      row(PM_DPARAM_MIP_CUTOFFOBJ, "PM_DPARAM_MIP_CUTOFFOBJ", "Cutoff", 8),
  };
  EXPECT_EQ(PMloadEnvParameter(env, path.c_str(), 2, rows), 0);
  ASSERT_EQ(log.text.size(), 3u);
  EXPECT_EQ(log.text[0], "\nReading environment parameters from " + path + "\n");
  EXPECT_EQ(log.text[1], "\nLP print level: 4");
  EXPECT_EQ(log.text[2], "\n\n");
  double d = 0;
  ASSERT_EQ(PMgetEnvDouParameter(env, PM_DPARAM_MIP_CUTOFFOBJ, &d), 0);
  EXPECT_EQ(d, 10);
  EXPECT_EQ(PMloadEnvParameter(env, "/nonexistent/e.par", 2, rows), PMERR_CANNOT_OPEN_FILE);
  PMdeleteEnv(&env);
}

}  // namespace
