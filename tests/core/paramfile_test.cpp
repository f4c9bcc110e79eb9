// Parameter files (written layout, strict reading, round trips), the
// companion .param.csv, the AsciiDoc table and the parameter look-ups.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/env.h"
#include "core/param/param_catalogue.h"
#include "core/param/paramfile.h"
#include "mip/driver/bandb_pam.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace {

namespace fs = std::filesystem;

struct EnvDeleter {
  void operator()(pPMenv env) const { PMdeleteEnv(&env); }
};
using EnvPtr = std::unique_ptr<EnvRecord, EnvDeleter>;

std::vector<std::string> read_lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void write_text(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The setting lines that are not comments (the header has 13 lines).
std::vector<std::string> active_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> active;
  for (std::size_t i = 13; i < lines.size(); ++i)
    if (!lines[i].empty() && lines[i][0] != '!') active.push_back(lines[i]);
  return active;
}

std::string padded(const std::string& name) { return name + std::string(42 - name.size(), ' '); }

// Every catalogue parameter as the test sees it through the public header.
struct ParamInfo {
  int id;
  int type;
  std::string name;
};

class ParamFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int rc = -1;
    env_.reset(PMcreateEnvProdCodeMask(&rc, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA));
    ASSERT_EQ(rc, 0);
    char pattern[] = "/tmp/pfile_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (int pos = 0;; ++pos) {
      int id = -1;
      ASSERT_EQ(PMsearchParamHasKeyword(env_.get(), "", &pos, &id), 0);
      if (id < 0) break;
      int type = 0, found = 0;
      const char* name = PMgetParamMacroNamePtr(env_.get(), id);
      ASSERT_NE(name, nullptr);
      ASSERT_EQ(PMgetParamMacroID(env_.get(), name, &type, &found), 0);
      ASSERT_EQ(found, id);
      params_.push_back({id, type, name});
    }
  }
  void TearDown() override {
    for (pPMmodel m : models_) PMdeleteModel(&m);
    env_.reset();
    fs::remove_all(dir_);
  }
  pPMmodel new_model() {
    int rc = -1;
    pPMmodel m = PMcreateModel(env_.get(), &rc);
    EXPECT_EQ(rc, 0);
    models_.push_back(m);
    return m;
  }
  fs::path path(const std::string& name) const { return dir_ / name; }
  const ParamInfo& info(const std::string& name) const {
    for (const ParamInfo& p : params_)
      if (p.name == name) return p;
    ADD_FAILURE() << "no parameter " << name;
    return params_.front();
  }

  // Every value of `a` that `b` can be asked for must be equal.
  void expect_same_values(pPMmodel a, pPMmodel b) {
    for (const ParamInfo& p : params_) {
      if (p.type == PM_INT_PARAMETER_TYPE) {
        int va = 0, vb = 0;
        const int ra = PMgetModelIntParameter(a, p.id, &va);
        ASSERT_EQ(ra, PMgetModelIntParameter(b, p.id, &vb)) << p.name;
        if (ra == 0) EXPECT_EQ(va, vb) << p.name;
      } else {
        double va = 0, vb = 0;
        const int ra = PMgetModelDouParameter(a, p.id, &va);
        ASSERT_EQ(ra, PMgetModelDouParameter(b, p.id, &vb)) << p.name;
        if (ra == 0) EXPECT_EQ(va, vb) << p.name;
      }
    }
  }

  EnvPtr env_;
  fs::path dir_;
  std::vector<pPMmodel> models_;
  std::vector<ParamInfo> params_;
};

TEST_F(ParamFileTest, CatalogueIsComplete) {
  EXPECT_EQ(static_cast<int>(params_.size()), PMgetParamCount(env_.get(), 1));
  EXPECT_EQ(PMgetParamCount(env_.get(), 0), PMgetParamCount(env_.get(), 1));
  EXPECT_EQ(PMgetParamCount(nullptr, 1), 0);
  EXPECT_TRUE(std::is_sorted(params_.begin(), params_.end(),
                             [](const ParamInfo& x, const ParamInfo& y) { return x.id < y.id; }));
}

TEST_F(ParamFileTest, FreshModelWritesOnlyComments) {
  pPMmodel a = new_model();
  ASSERT_EQ(PMwriteModelParameter(a, path("fresh.par").c_str()), 0);
  EXPECT_FALSE(fs::exists(path("fresh.param.csv")));
  const auto lines = read_lines(path("fresh.par"));
  ASSERT_GE(lines.size(), 13u);
  const std::vector<std::string> header = {
      std::string(79, '!'),
      "!",
      "! This is the parameter file for use with PEMLO API 1600. Each line contains",
      "! a parameter setting, where by default, all values are commented out with <!>",
      "! character. To enable a particular parameter setting, simply remove the <!>",
      "! character in front of it.",
      "!",
      "! You can use PMreadModelParameter() and/or PMreadEnvParameter() functions",
      "! to read parameter settings into your application.",
      "!",
      "! <runpemlo.exe> driver program reads <pemlo.par> file.",
      "!",
      std::string(79, '!'),
  };
  for (std::size_t i = 0; i < header.size(); ++i) EXPECT_EQ(lines[i], header[i]) << i;
  // Only values that differ from the catalogue's are active lines.
  for (const std::string& line : active_lines(lines)) {
    const std::string name = line.substr(0, line.find(' '));
    const ParamInfo& p = info(name);
    const double catalogue = pm::param_row_by_id(p.id)->xxx_val;
    if (p.type == PM_INT_PARAMETER_TYPE) {
      int v = 0;
      ASSERT_EQ(PMgetModelIntParameter(a, p.id, &v), 0);
      EXPECT_NE(v, catalogue) << line;
    } else {
      double v = 0;
      ASSERT_EQ(PMgetModelDouParameter(a, p.id, &v), 0);
      EXPECT_NE(v, catalogue) << line;
    }
  }
  // Version parameters are never written.
  for (const std::string& line : lines) EXPECT_EQ(line.find("PM_IPARAM_VER_"), std::string::npos) << line;

  // Reading the file into another model changes nothing that was commented.
  pPMmodel b = new_model();
  ASSERT_EQ(PMsetModelIntParameter(b, PM_IPARAM_LP_PRINTLEVEL, 5), 0);
  ASSERT_EQ(PMreadModelParameter(b, path("fresh.par").c_str()), 0);
  ASSERT_EQ(PMsetModelIntParameter(b, PM_IPARAM_LP_PRINTLEVEL, 2), 0);
  expect_same_values(a, b);
}

TEST_F(ParamFileTest, ChangedSettingIsActiveWithExactLayout) {
  pPMmodel a = new_model();
  ASSERT_EQ(PMsetModelIntParameter(a, PM_IPARAM_LP_PRINTLEVEL, 3), 0);
  ASSERT_EQ(PMsetModelDouParameter(a, PM_DPARAM_SOLVER_FEASTOL, 2.5e-8), 0);
  ASSERT_EQ(PMwriteModelParameter(a, path("run.par").c_str()), 0);
  const auto lines = read_lines(path("run.par"));
  char help[PM_MAX_PARAM_TEXT_LENGTH];
  ASSERT_EQ(PMgetParamLongDesc(env_.get(), PM_IPARAM_LP_PRINTLEVEL, help), 0);
  const auto it = std::find(lines.begin(), lines.end(), padded("PM_IPARAM_LP_PRINTLEVEL") + " = 3");
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(*(it - 1), std::string("!") + help);
  EXPECT_EQ(*(it + 1), "");
  EXPECT_EQ(*(it + 2), "");
  EXPECT_NE(std::find(lines.begin(), lines.end(), padded("PM_DPARAM_SOLVER_FEASTOL") + " = 2.5e-08"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "!" + padded("PM_IPARAM_MIP_PRELEVEL") + " = 3070"), lines.end());
  ASSERT_EQ(PMwriteModelParameter(new_model(), path("fresh.par").c_str()), 0);
  EXPECT_EQ(active_lines(lines).size(), active_lines(read_lines(path("fresh.par"))).size() + 2);
}

TEST_F(ParamFileTest, RandomSettingsRoundTrip) {
  std::mt19937 rng(1234);
  for (int trial = 0; trial < 4; ++trial) {
    pPMmodel a = new_model();
    std::vector<ParamInfo> order = params_;
    std::shuffle(order.begin(), order.end(), rng);
    int changed = 0;
    for (const ParamInfo& p : order) {
      if (rng() % 3 != 0) continue;
      if (p.type == PM_INT_PARAMETER_TYPE) {
        int lo = 0, hi = 0;
        if (PMgetIntParameterRange(a, p.id, &lo, &hi) != 0) continue;
        const long span = std::min<long>(static_cast<long>(hi) - lo, 5000);
        const int v = static_cast<int>(lo + (span > 0 ? static_cast<long>(rng() % (span + 1)) : 0));
        changed += PMsetModelIntParameter(a, p.id, v) == 0;
      } else {
        double lo = 0, hi = 0;
        if (PMgetDouParameterRange(a, p.id, &lo, &hi) != 0) continue;
        std::uniform_real_distribution<double> pick(std::max(lo, -1e6), std::min(hi, 1e6));
        double v = pick(rng);
        if (rng() % 5 == 0) v = hi;  // an end of the range, e.g. 1e30
        changed += PMsetModelDouParameter(a, p.id, v) == 0;
      }
    }
    ASSERT_GT(changed, 50);
    const std::string file = path("trip" + std::to_string(trial) + ".par").string();
    ASSERT_EQ(PMwriteModelParameter(a, file.c_str()), 0);
    pPMmodel b = new_model();
    ASSERT_EQ(PMreadModelParameter(b, file.c_str()), 0);
    expect_same_values(a, b);
  }
}

TEST_F(ParamFileTest, TrickyValuesRoundTrip) {
  pPMmodel a = new_model();
  // Setting a cutoff switches its use flag on; the flag is then switched off.
  ASSERT_EQ(PMsetModelDouParameter(a, PM_DPARAM_SOLVER_CUTOFFVAL, 5.0), 0);
  ASSERT_EQ(PMsetModelIntParameter(a, PM_IPARAM_SOLVER_USECUTOFFVAL, 0), 0);
  ASSERT_EQ(PMsetModelDouParameter(a, PM_DPARAM_MIP_CUTOFFOBJ, 7.0), 0);
  ASSERT_EQ(PMsetModelIntParameter(a, PM_IPARAM_MIP_USECUTOFFOBJ, 0), 0);
  ASSERT_EQ(PMsetModelDouParameter(a, PM_DPARAM_CALLBACKFREQ, 1e30), 0);           // infinity
  ASSERT_EQ(PMsetModelDouParameter(a, PM_DPARAM_IPM_CO_TOL_INFEAS, 1e-300), 0);    // below 2.2e-16
  ASSERT_EQ(PMsetModelDouParameter(a, PM_DPARAM_OBJPRINTMUL, 1.0 / 3.0), 0);       // 17 digits
  ASSERT_EQ(PMsetModelIntParameter(a, PM_IPARAM_SOLVER_DUALSOL, 0), 0);
  const std::string file = path("tricky.par").string();
  ASSERT_EQ(PMwriteModelParameter(a, file.c_str()), 0);
  pPMmodel b = new_model();
  ASSERT_EQ(PMreadModelParameter(b, file.c_str()), 0);
  expect_same_values(a, b);
  double cutoff = 0;
  EXPECT_EQ(PMgetModelDouParameter(b, PM_DPARAM_SOLVER_CUTOFFVAL, &cutoff), 0);
  EXPECT_EQ(cutoff, 5.0);
  // The MIP cutoff is not readable while its flag is off: compare the field.
  ASSERT_TRUE(a->bandb_pam && b->bandb_pam);
  EXPECT_EQ(b->bandb_pam->mip_cutoffobj, 7.0);
  EXPECT_EQ(b->bandb_pam->mip_usecutoffobj, 0);
}

TEST_F(ParamFileTest, NumericNameLogsToANewCompanionOnly) {
  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir_);
  pPMmodel a = new_model();
  ASSERT_EQ(PMsetModelIntParameter(a, PM_IPARAM_LP_PRINTLEVEL, 4), 0);
  ASSERT_EQ(PMwriteModelParameter(a, "17"), 0);
  EXPECT_FALSE(fs::exists("17"));
  ASSERT_TRUE(fs::exists("17.param.csv"));
  auto lines = read_lines("17.param.csv");
  ASSERT_EQ(lines.size(), 2u);
  const auto count = [](const std::string& s) { return std::count(s.begin(), s.end(), ','); };
  EXPECT_EQ(count(lines[0]), count(lines[1]));
  EXPECT_GT(count(lines[0]), 400);
  EXPECT_EQ(lines[0].back(), ',');
  EXPECT_NE(lines[0].find("PM_IPARAM_LP_PRINTLEVEL,"), std::string::npos);
  // The value column of LP_PRINTLEVEL holds 4.
  std::vector<std::string> names, values;
  for (std::stringstream s(lines[0]); std::getline(s, lines[0], ',');) names.push_back(lines[0]);
  for (std::stringstream s(lines[1]); std::getline(s, lines[1], ',');) values.push_back(lines[1]);
  const auto at = std::find(names.begin(), names.end(), "PM_IPARAM_LP_PRINTLEVEL") - names.begin();
  EXPECT_EQ(values[static_cast<std::size_t>(at)], "4");

  const auto before = read_lines("17.param.csv");
  ASSERT_EQ(PMsetModelIntParameter(a, PM_IPARAM_LP_PRINTLEVEL, 1), 0);
  ASSERT_EQ(PMwriteModelParameter(a, "17"), 0);
  EXPECT_EQ(read_lines("17.param.csv"), before);  // left untouched
  // A file name writes the parameter file and no companion.
  ASSERT_EQ(PMwriteModelParameter(a, "run.par"), 0);
  EXPECT_TRUE(fs::exists("run.par"));
  EXPECT_FALSE(fs::exists("run.param.csv"));
  fs::current_path(old_cwd);
}

TEST_F(ParamFileTest, CompanionNames) {
  EXPECT_EQ(pm::param_csv_name("17"), "17.param.csv");
  EXPECT_EQ(pm::param_csv_name("run.par"), "run.param.csv");
  EXPECT_EQ(pm::param_csv_name("a.b/run"), "a.b/run.param.csv");
  EXPECT_EQ(pm::param_csv_name("1.5e3"), "1.param.csv");
  EXPECT_EQ(pm::param_name_is_number(""), 1);
  EXPECT_EQ(pm::param_name_is_number("  -1.5E+3"), 1);
  EXPECT_EQ(pm::param_name_is_number("run.par"), 0);
  EXPECT_EQ(pm::param_double_text(1e-07), "1e-07");
  EXPECT_EQ(pm::param_double_text(1e30), "1e+30");
  EXPECT_EQ(pm::param_double_text(0.1), "0.1");
  EXPECT_EQ(std::stod(pm::param_double_text(1.0 / 3.0)), 1.0 / 3.0);
}

TEST_F(ParamFileTest, BadFilesAreRefusedWholeWithTheirLine) {
  struct Case {
    const char* name;
    std::string text;
    int code;
    int line;
  };
  const std::string good = "PM_IPARAM_LP_PRINTLEVEL = 4\n";
  const Case cases[] = {
      {"unknown name", good + "! comment\n\nPM_IPARAM_NO_SUCH_THING = 1\n", PMERR_INVALID_PARAMETER_ID, 4},
      {"old name", good + "PM_IPARAM_MIPPRELEVEL = 1\n", PMERR_INVALID_PARAMETER_ID, 2},
      {"wrong case", good + "pm_iparam_mip_prelevel = 1\n", PMERR_INVALID_PARAMETER_ID, 2},
      {"not a number", good + "PM_IPARAM_MIP_PRELEVEL = abc\n", PMERR_ERROR_IN_INPUT, 2},
      {"trailing text", good + "PM_IPARAM_MIP_PRELEVEL = 5 6\n", PMERR_ERROR_IN_INPUT, 2},
      {"double for int", good + "PM_IPARAM_MIP_PRELEVEL = 1.5\n", PMERR_ERROR_IN_INPUT, 2},
      {"no value", good + "PM_DPARAM_SOLVER_FEASTOL =\n", PMERR_ERROR_IN_INPUT, 2},
      {"no equals sign", good + "PM_IPARAM_MIP_PRELEVEL 5\n", PMERR_ERROR_IN_INPUT, 2},
      {"stray text", good + "hello\n", PMERR_ERROR_IN_INPUT, 2},
      {"out of range", good + "PM_DPARAM_SOLVER_FEASTOL = 1\n", PMERR_PARAMETER_OUT_OF_RANGE, 2},
      // Refused after earlier settings were applied: they are taken back.
      {"refused late", "PM_DPARAM_SOLVER_CUTOFFVAL = 5\n" + good + "PM_IPARAM_GOP_LIM_MODE = 9\n",
       PMERR_PARAMETER_OUT_OF_RANGE, 3},
      {"sign twice", good + "PM_IPARAM_MIP_PRELEVEL = +-5\n", PMERR_ERROR_IN_INPUT, 2},
      {"read-only", good + "PM_IPARAM_VER_MAJOR = 3\n", PMERR_CANNOT_SET_PARAMETER, 2},
      {"not a model parameter", good + "PM_IPARAM_SAMP_NCM_METHOD = 2\n", PMERR_CANNOT_SET_PARAMETER, 2},
  };
  for (const Case& c : cases) {
    pPMmodel m = new_model();
    write_text(path("bad.par"), c.text);
    pm::ParamFileError error;
    EXPECT_EQ(pm::read_model_param_file(m, path("bad.par").c_str(), &error), c.code) << c.name;
    EXPECT_EQ(error.line, c.line) << c.name;
    int level = 0, use_cutoff = -1;
    double cutoff = 0;
    PMgetModelIntParameter(m, PM_IPARAM_LP_PRINTLEVEL, &level);
    PMgetModelIntParameter(m, PM_IPARAM_SOLVER_USECUTOFFVAL, &use_cutoff);
    PMgetModelDouParameter(m, PM_DPARAM_SOLVER_CUTOFFVAL, &cutoff);
    EXPECT_EQ(level, 2) << c.name << ": nothing is applied";
    EXPECT_EQ(use_cutoff, 0) << c.name;
    EXPECT_EQ(cutoff, -1e30) << c.name;
  }
  // The exported reader logs the line.
  pPMmodel m = new_model();
  std::vector<std::string> log;
  m->host_log_function = [](pPMmodel, const char* line, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(line);
  };
  m->log_user_data = &log;
  write_text(path("bad.par"), good + "PM_DPARAM_SOLVER_FEASTOL = 1\n");
  EXPECT_EQ(PMreadModelParameter(m, path("bad.par").c_str()), PMERR_PARAMETER_OUT_OF_RANGE);
  ASSERT_GE(log.size(), 1u);
  EXPECT_NE(log[0].find("line 2: PM_DPARAM_SOLVER_FEASTOL = 1"), std::string::npos) << log[0];
  EXPECT_EQ(PMreadModelParameter(m, path("missing.par").c_str()), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMreadModelParameter(m, nullptr), PMERR_NULL_POINTER);
}

TEST_F(ParamFileTest, ReadSyntax) {
  pPMmodel m = new_model();
  write_text(path("ok.par"),
             "  PM_IPARAM_MIP_PRELEVEL_TREE=5\n"
             "\tPM_DPARAM_SOLVER_FEASTOL\t=  +2e-8   ! trailing comment\n"
             "PM_IPARAM_LP_PRINTLEVEL = 3\n"
             "PM_IPARAM_LP_PRINTLEVEL = 4\n");
  ASSERT_EQ(PMreadModelParameter(m, path("ok.par").c_str()), 0);
  int tree = 0, top = 0, level = 0;
  double tol = 0;
  PMgetModelIntParameter(m, PM_IPARAM_MIP_PRELEVEL_TREE, &tree);
  PMgetModelIntParameter(m, PM_IPARAM_MIP_PRELEVEL, &top);
  PMgetModelIntParameter(m, PM_IPARAM_LP_PRINTLEVEL, &level);
  PMgetModelDouParameter(m, PM_DPARAM_SOLVER_FEASTOL, &tol);
  EXPECT_EQ(tree, 5);
  EXPECT_EQ(top, 3070);  // a longer name never sets the shorter one
  EXPECT_EQ(level, 3);   // the first line wins
  EXPECT_EQ(tol, 2e-8);
}

TEST_F(ParamFileTest, EnvironmentFilesRoundTrip) {
  ASSERT_EQ(PMsetEnvIntParameter(env_.get(), PM_IPARAM_SAMP_NCM_METHOD, 2), 0);
  ASSERT_EQ(PMsetEnvDouParameter(env_.get(), PM_DPARAM_CALLBACKFREQ, 0.125), 0);
  write_text(path("env.param.csv"), "stale\n");
  ASSERT_EQ(PMwriteEnvParameter(env_.get(), path("env.par").c_str()), 0);
  const auto lines = read_lines(path("env.par"));
  EXPECT_EQ(lines[2], "! This is the parameter file for use with PEMLO API. Each line contains");
  EXPECT_NE(std::find(lines.begin(), lines.end(), padded("PM_IPARAM_SAMP_NCM_METHOD") + " = 2"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), padded("PM_DPARAM_CALLBACKFREQ") + " = 0.125"), lines.end());
  EXPECT_EQ(read_lines(path("env.param.csv")).size(), 2u);  // replaced

  int rc = -1;
  EnvPtr other(PMcreateEnvProdCodeMask(&rc, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA));
  ASSERT_EQ(PMreadEnvParameter(other.get(), path("env.par").c_str()), 0);
  for (const ParamInfo& p : params_) {
    if (p.type == PM_INT_PARAMETER_TYPE) {
      int a = 0, b = 0;
      if (PMgetEnvIntParameter(env_.get(), p.id, &a) == 0) {
        ASSERT_EQ(PMgetEnvIntParameter(other.get(), p.id, &b), 0);
        EXPECT_EQ(a, b) << p.name;
      }
    } else {
      double a = 0, b = 0;
      if (PMgetEnvDouParameter(env_.get(), p.id, &a) == 0) {
        ASSERT_EQ(PMgetEnvDouParameter(other.get(), p.id, &b), 0);
        EXPECT_EQ(a, b) << p.name;
      }
    }
  }
  // A refused environment file leaves every value as it was.
  write_text(path("bad_env.par"), "PM_IPARAM_SAMP_NCM_METHOD = 3\nPM_DPARAM_SOLVER_FEASTOL = 5\n");
  EXPECT_EQ(PMreadEnvParameter(other.get(), path("bad_env.par").c_str()), PMERR_PARAMETER_OUT_OF_RANGE);
  int method = 0;
  PMgetEnvIntParameter(other.get(), PM_IPARAM_SAMP_NCM_METHOD, &method);
  EXPECT_EQ(method, 2);
  EXPECT_EQ(PMwriteEnvParameter(env_.get(), (dir_ / "no/such/dir.par").c_str()), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMwriteEnvParameter(nullptr, "x.par"), PMERR_NULL_POINTER);
}

TEST_F(ParamFileTest, MacroIdLookup) {
  struct Case {
    const char* name;
    int code, id, type;
  };
  const Case cases[] = {
      {"PM_IPARAM_MIP_PRELEVEL", 0, 5303, PM_INT_PARAMETER_TYPE},
      {"pm_iparam_mip_prelevel", 0, 5303, PM_INT_PARAMETER_TYPE},
      {"pm_iparam_mipprelevel", 0, 5303, PM_INT_PARAMETER_TYPE},   // old name, any case
      {"PM_DPARAM_FEASTOL", 0, PM_DPARAM_SOLVER_FEASTOL, PM_DOUBLE_PARAMETER_TYPE},
      {"PM_IPARAM_ITRLMT", PMERR_INVALID_PARAMETER_ID, -7, -7},     // renamed to an old name
      {"PM_IINFO_MIPSTATUS", PMERR_INVALID_PARAMETER_ID, -7, -7},   // not a parameter
      {"PM_IPARAM_NOTHING", PMERR_INVALID_PARAMETER_ID, -7, -7},
  };
  for (const Case& c : cases) {
    int type = -7, id = -7;
    EXPECT_EQ(PMgetParamMacroID(env_.get(), c.name, &type, &id), c.code) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  int type = 0, id = 0;
  EXPECT_EQ(PMgetParamMacroID(nullptr, "PM_IPARAM_MIP_PRELEVEL", &type, &id), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetParamMacroID(env_.get(), nullptr, &type, &id), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetParamMacroID(env_.get(), "PM_IPARAM_MIP_PRELEVEL", nullptr, &id), PMERR_NULL_POINTER);
}

TEST_F(ParamFileTest, KeywordSearchWalksMatchesInIdOrder) {
  std::vector<int> expect;
  for (const ParamInfo& p : params_)
    if (p.name.find("PRELEVEL") != std::string::npos) expect.push_back(p.id);
  ASSERT_GE(expect.size(), 3u);
  std::vector<int> found;
  for (int pos = 0;; ++pos) {
    int id = 0;
    ASSERT_EQ(PMsearchParamHasKeyword(env_.get(), "PRELEVEL", &pos, &id), 0);
    if (id == -1) {
      EXPECT_EQ(pos, static_cast<int>(params_.size()));
      break;
    }
    found.push_back(id);
  }
  EXPECT_EQ(found, expect);
  int pos = 0, id = 0;
  EXPECT_EQ(PMsearchParamHasKeyword(env_.get(), "5303", &pos, &id), 0);
  EXPECT_EQ(id, 5303);
  EXPECT_EQ(PMgetParamMacroNamePtr(env_.get(), id), std::string("PM_IPARAM_MIP_PRELEVEL"));
  pos = static_cast<int>(params_.size());
  EXPECT_EQ(PMsearchParamHasKeyword(env_.get(), "5303", &pos, &id), PMERR_INDEX_OUT_OF_RANGE);
  EXPECT_EQ(PMsearchParamHasKeyword(env_.get(), "prelevel", nullptr, &id), 0);  // case matters
  EXPECT_EQ(id, -1);
  EXPECT_EQ(PMsearchParamHasKeyword(nullptr, "x", nullptr, nullptr), PMERR_NULL_POINTER);
}

TEST_F(ParamFileTest, DescriptionsAndNames) {
  char buffer[PM_MAX_PARAM_TEXT_LENGTH];
  EXPECT_EQ(PMgetParamMacroName(env_.get(), 5303, buffer), 0);
  EXPECT_STREQ(buffer, "PM_IPARAM_MIP_PRELEVEL");
  EXPECT_EQ(PMgetParamShortDesc(env_.get(), 5303, buffer), 0);
  EXPECT_GT(std::strlen(buffer), 0u);
  EXPECT_EQ(PMgetParamLongDesc(env_.get(), 5303, buffer), 0);
  EXPECT_STREQ(buffer, PMgetParamLongDescPtr(env_.get(), 5303));
  for (auto get : {PMgetParamMacroName, PMgetParamShortDesc, PMgetParamLongDesc}) {
    EXPECT_EQ(get(env_.get(), 12345678, buffer), PMERR_INVALID_PARAMETER_ID);
    EXPECT_EQ(get(nullptr, 5303, buffer), PMERR_NULL_POINTER);
  }
  EXPECT_EQ(PMgetParamMacroNamePtr(env_.get(), 12345678), nullptr);
  EXPECT_EQ(PMgetParamShortDescPtr(nullptr, 5303), nullptr);
  for (const ParamInfo& p : params_) ASSERT_LT(std::strlen(PMgetParamLongDescPtr(env_.get(), p.id)), 2048u);
}

TEST_F(ParamFileTest, AsciiDocTable) {
  std::vector<std::string> log;
  env_->log_function = [](pPMenv, const char* line, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(line);
  };
  env_->log_user_data = &log;
  const std::string file = path("params.adoc").string();
  ASSERT_EQ(PMwriteParameterAsciiDoc(env_.get(), file.c_str()), 0);
  const auto lines = read_lines(file);
  ASSERT_EQ(lines.size(), 3 + 5 * params_.size() + 1);
  EXPECT_EQ(lines[0], "[cols=\"3*\",options=\"header\"] ");
  EXPECT_EQ(lines[1], "|===");
  EXPECT_EQ(lines[2], "|Name |Available for| Description ");
  EXPECT_EQ(lines.back(), "|===");
  const auto find_row = [&](const std::string& name) {
    return std::find(lines.begin(), lines.end(), "|" + name) - lines.begin();
  };
  const auto mip = find_row("PM_IPARAM_MIP_PRELEVEL");
  EXPECT_EQ(lines[static_cast<std::size_t>(mip) + 1], "|Environment,Model");
  EXPECT_EQ(lines[static_cast<std::size_t>(mip) + 2], "|");
  EXPECT_EQ(lines[static_cast<std::size_t>(mip) + 3], PMgetParamLongDescPtr(env_.get(), 5303));
  EXPECT_EQ(lines[static_cast<std::size_t>(mip) + 4], "");
  EXPECT_EQ(lines[static_cast<std::size_t>(find_row("PM_IPARAM_SAMP_NCM_METHOD")) + 1], "|Environment");
  EXPECT_EQ(lines[static_cast<std::size_t>(find_row("PM_IPARAM_OBJSENSE")) + 1], "|Model");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "\nWritten parameters to " + file + " in asciidoc format");
  EXPECT_EQ(PMwriteParameterAsciiDoc(env_.get(), nullptr), PMERR_NULL_POINTER);
}

}  // namespace
