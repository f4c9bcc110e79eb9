// Helpers of the algebraic text reader tests: the shared data folder, GLPK's
// LP writer as an outside oracle, solving to a reference objective, and an
// exact comparison of the LP data two models report.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "io_fixture.h"
#include "netlib_models.h"

namespace texttest {

inline std::string data_dir() {
#ifdef PEMLO_SHARED_DATA_DIR
  return PEMLO_SHARED_DATA_DIR;
#else
  return "";
#endif
}

inline bool have_netlib() {
  return !data_dir().empty() && std::ifstream(data_dir() + "/netlib/reference.tsv").good();
}

// Runs a shell command built from fixed texts and test-owned paths; its
// exit code (-1 when it did not exit).
inline int run(const std::string& command) {
  const char* log = std::getenv("PEMLO_TEST_COMMAND_LOG");
  const int rc = std::system((command + " >> " + (log ? log : "/dev/null") + " 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

inline bool have_glpsol() { return run("glpsol --version") == 0; }

// Solves with PMoptimize and returns the primal objective (NaN on failure).
inline double solve(pPMmodel model) {
  int status = 0;
  const int rc = PMoptimize(model, 0, &status);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(status == 1 || status == 2) << "status " << status;
  double obj = std::nan("");
  EXPECT_EQ(PMgetInfo(model, PM_DINFO_POBJ, &obj), 0);
  return obj;
}

inline bool near_reference(double value, double reference) {
  return std::fabs(value - reference) <= 1e-6 * (1.0 + std::fabs(reference));
}

// The non-zero entries of column j (explicit zeros are no data: the hand
// readers drop zero terms of constraints).
inline std::map<int, double> nonzeros(const iotest::LpData& d, int j) {
  std::map<int, double> out = d.column(j);
  for (auto it = out.begin(); it != out.end();) it = it->second == 0.0 ? out.erase(it) : std::next(it);
  return out;
}

// The integrality of column j: 'C', 'I', or 'B' for a binary (type 'B',
// or 'I' with bounds 0 and 1).
inline char integrality(const iotest::LpData& d, std::size_t j) {
  const char t = d.var_types[j];
  if (t == 'I' && d.lower[j] == 0.0 && d.upper[j] == 1.0) return 'B';
  return t;
}

// Same LP data, value for value: dimensions, sense, constant, costs,
// right-hand sides and senses, bounds, type letters and every column's
// entries. Names are compared when `names` is set.
inline void expect_same_lp(const iotest::LpData& a, const iotest::LpData& b, bool names) {
  ASSERT_EQ(a.n, b.n);
  ASSERT_EQ(a.m, b.m);
  EXPECT_EQ(a.sense, b.sense);
  EXPECT_EQ(a.constant, b.constant);
  int reported = 0;
  for (int j = 0; j < a.n && reported < 5; ++j) {
    const std::size_t jj = static_cast<std::size_t>(j);
    const bool same = a.c[jj] == b.c[jj] && a.lower[jj] == b.lower[jj] &&
                      a.upper[jj] == b.upper[jj] && integrality(a, jj) == integrality(b, jj) &&
                      nonzeros(a, j) == nonzeros(b, j);
    EXPECT_TRUE(same) << "column " << j << " (" << (jj < a.col_names.size() ? a.col_names[jj] : "")
                      << ")";
    reported += !same;
  }
  for (int i = 0; i < a.m && reported < 5; ++i) {
    const std::size_t ii = static_cast<std::size_t>(i);
    const bool same = a.b[ii] == b.b[ii] && a.types[ii] == b.types[ii];
    EXPECT_TRUE(same) << "row " << i;
    reported += !same;
  }
  if (names) {
    EXPECT_EQ(a.col_names, b.col_names);
    EXPECT_EQ(a.row_names, b.row_names);
  }
}

// Bit of PM_IPARAM_COPY_MODE that selects the grammar-driven Pemlo reader.
constexpr int kGrammarBit = 0x400;

class TextReaderTest : public iotest::IoTest {
 protected:
  // Reads a shared MPS model, writes it as Pemlo text (with names, and
  // without for the grammar reader) and reads it back with both readers:
  // the same LP data and the reference objective.
  void pemlo_round_trip(const std::string& name, double reference) {
    SCOPED_TRACE(name);
    const std::string mps = data_dir() + "/netlib/" + name + ".mps.gz";
    ASSERT_EQ(PMreadMPSFile(fresh_model(), mps.c_str(), 1), 0);
    const iotest::LpData original = iotest::get_lp(model_);
    const std::string named = path(name + ".rur");
    const std::string plain = path(name + ".plain.rur");
    ASSERT_EQ(PMwritePEMLOFile(model_, named.c_str()), 0);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_USE_NAMEDATA, 0), 0);
    ASSERT_EQ(PMwritePEMLOFile(model_, plain.c_str()), 0);

    ASSERT_EQ(PMreadPEMLOFile(fresh_model(), named.c_str()), 0);
    expect_same_lp(original, iotest::get_lp(model_), false);
    EXPECT_PRED2(near_reference, solve(model_), reference);

    fresh_model();
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_COPY_MODE, kGrammarBit), 0);
    ASSERT_EQ(PMreadPEMLOFile(model_, plain.c_str()), 0);
    expect_same_lp(original, iotest::get_lp(model_), false);
    EXPECT_PRED2(near_reference, solve(model_), reference);
  }

  // Reads the GLPK LP text of a shared MPS model and solves it.
  void lp_from_glpk(const std::string& name, double reference) {
    SCOPED_TRACE(name);
    const std::string mps = data_dir() + "/netlib/" + name + ".mps.gz";
    const std::string plain = path(name + ".mps");
    const std::string lp = path(name + ".lp");
    ASSERT_EQ(run("(gzip -dc '" + mps + "' > '" + plain + "')"), 0);
    ASSERT_EQ(run("glpsol --mps '" + plain + "' --wlp '" + lp + "'"), 0);
    if (name == "forplan") {
      // GLPK writes two distinct columns of forplan under one LP name (its
      // names hold blanks); its own LP reader refuses the file.
      EXPECT_NE(run("glpsol --lp '" + lp + "' --check"), 0);
      return;
    }
    ASSERT_EQ(PMreadLPFile(fresh_model(), lp.c_str()), 0);
    // GLPK writes the objective constant of e226 only as a comment
    const double constant = name == "e226" ? 7.113 : 0.0;
    EXPECT_PRED2(near_reference, solve(model_), reference - constant);
  }
};

}  // namespace texttest
