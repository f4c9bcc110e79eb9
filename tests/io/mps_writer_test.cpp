// MPS writer: number formatting, generated names and bound lines, and
// write-then-read round trips of hand-written and public models.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "io/mps_reader.h"
#include "io/mps_writer.h"
#include "io_fixture.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "test_scale.h"

namespace {

using iotest::get_lp;
using iotest::IoTest;
using iotest::LpData;

constexpr double kInf = PM_INFINITY;

TEST(FreeFmt, KeepsEveryNumberWithinItsField) {
  struct Case {
    int width;
    double x;
    const char* text;  // NULL: no form fits
  };
  const Case cases[] = {
      {12, 0.0, "0"},
      {12, 1.5, "1.5"},
      {12, -20.0, "-20"},
      {12, 1.0000000000000002, "1"},
      {12, 1.0 / 3.0, "0.3333333333"},
      {12, 1.5e-7, "1.500000E-07"},
      {12, 0.002, "0.002"},
      {12, 123456789012345.0, "1.234568E+14"},
      {12, -1.23456e100, nullptr},  // six digits and a three-digit exponent
      {22, 0.1, "0.10000000000000000555"},
      {0, 0.25, "0.25"},
      {5, 1.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    char buf[64];
    const char* got = pm::free_fmt(c.width, buf, c.x);
    if (!c.text) {
      EXPECT_EQ(got, nullptr);
      continue;
    }
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got, c.text);
    EXPECT_LE(std::strlen(got), static_cast<std::size_t>(c.width > 0 ? c.width : 22));
  }
}

TEST(FreeFmt, FreeWidthRoundTripsDoubles) {
  const double values[] = {0.1, 1.0 / 3.0, -2.718281828459045, 6.02214076e23, 1e-300,
                           123456.789, -0.0019999999999999};
  for (double x : values) {
    char buf[64];
    ASSERT_NE(pm::free_fmt(22, buf, x), nullptr);
    EXPECT_EQ(std::strtod(buf, nullptr), x) << buf;
  }
}

TEST(NewExtension, ReplacesTheLastExtension) {
  struct Case {
    const char* path;
    const char* ext;
    const char* out;
  };
  const Case cases[] = {
      {"model.mps", ".sol", "model.sol"}, {"model.mps", "sol", "model.sol"},
      {"model", ".sol", "model.sol"},     {"model", "sol", "model.sol"},
      {"a.b.c", ".d", "a.b.d"},
      // a '.' in a folder name is not an extension
      {"dir.v2/model", ".xlu", "dir.v2/model.xlu"}, {"../model", "mps", "../model.mps"},
      {"./run.1/m.lp", ".mps", "./run.1/m.mps"},    {"dir.v2/", ".rur", "dir.v2/.rur"},
  };
  for (const Case& c : cases) {
    char target[256] = "unchanged";
    pm::pmi_strcpy_newext(target, c.path, c.ext);
    EXPECT_STREQ(target, c.out) << c.path << " " << c.ext;
  }
  char target[32] = "unchanged";
  pm::pmi_strcpy_newext(target, nullptr, ".x");
  EXPECT_STREQ(target, "unchanged");
}

// Everything the reader and writer share, compared exactly.
std::vector<std::string> trimmed(std::vector<std::string> names) {
  for (std::string& s : names) s.erase(s.find_last_not_of(' ') + 1);
  return names;
}

// Everything the reader and writer share, compared exactly. The free form
// cannot carry the trailing blanks of fixed-form names: `trim_names`.
void expect_same(const LpData& a, const LpData& b, double rel_tol = 0, bool trim_names = false) {
  ASSERT_EQ(a.m, b.m);
  ASSERT_EQ(a.n, b.n);
  ASSERT_EQ(a.nnz, b.nnz);
  EXPECT_EQ(a.sense, b.sense);
  if (trim_names) {
    EXPECT_EQ(trimmed(a.row_names), b.row_names);
    EXPECT_EQ(trimmed(a.col_names), b.col_names);
  } else {
    EXPECT_EQ(a.row_names, b.row_names);
    EXPECT_EQ(a.col_names, b.col_names);
  }
  auto near = [&](double x, double y) {
    return x == y || std::fabs(x - y) <= rel_tol * std::max(std::fabs(x), std::fabs(y));
  };
  EXPECT_TRUE(near(a.constant, b.constant));
  int mismatches = 0;
  for (int j = 0; j < a.n; ++j) {
    const std::size_t jj = static_cast<std::size_t>(j);
    if (!near(a.c[jj], b.c[jj]) || !near(a.lower[jj], b.lower[jj]) ||
        !near(a.upper[jj], b.upper[jj]) || a.var_types[jj] != b.var_types[jj])
      ++mismatches;
    const auto ca = a.column(j), cb = b.column(j);
    if (ca.size() != cb.size()) {
      ++mismatches;
      continue;
    }
    for (auto ia = ca.begin(), ib = cb.begin(); ia != ca.end(); ++ia, ++ib)
      if (ia->first != ib->first || !near(ia->second, ib->second)) ++mismatches;
  }
  for (int i = 0; i < a.m; ++i) {
    const std::size_t ii = static_cast<std::size_t>(i);
    if (!near(a.b[ii], b.b[ii]) || a.types[ii] != b.types[ii]) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
}

std::string file_error(pPMmodel model) {
  int line = 0;
  char text[PM_MAX_ERRMSG_LENGTH] = {};
  PMgetFileError(model, &line, text);
  return "line " + std::to_string(line) + ": " + text;
}

class WriterTest : public IoTest {
 protected:
  // Writes the model in `format`, reads the file into a second model of the
  // same environment, and returns the second model's data.
  LpData round_trip(int format, const std::string& name, std::string* text = nullptr) {
    const std::string p = path(name);
    EXPECT_EQ(PMwriteMPSFile(model_, p.c_str(), format), 0);
    if (text) *text = iotest::read_file(p);
    int error = 0;
    pPMmodel other = PMcreateModel(env_, &error);
    EXPECT_EQ(PMreadMPSFile(other, p.c_str(), format), 0) << iotest::read_file(p);
    LpData d = get_lp(other);
    int count = 0;
    sc_back_.assign(8, 0);
    PMgetSemiContData(other, &count, sc_back_.data(), nullptr, nullptr);
    sc_back_.resize(static_cast<std::size_t>(count));
    set_count_back_ = 0;
    int nnz = 0;
    PMgetSETSData(other, &set_count_back_, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr);
    PMdeleteModel(&other);
    return d;
  }
  std::vector<int> sc_back_;
  int set_count_back_ = 0;
};

const char* kAllKinds =
    "NAME kinds\n"
    "ROWS\n N obj\n L r1\n G r2\n E r3\n"
    "COLUMNS\n"
    "    m1 'MARKER' 'INTORG'\n"
    "    i1 obj 0.1 r1 1\n"
    "    i2 obj -7 r2 2.5e-7\n"
    "    m2 'MARKER' 'INTEND'\n"
    " S1 s1 'MARKER' 'SOSORG'\n"
    "    a obj 1 r1 1\n"
    "    b obj 1 r3 -1\n"
    "    s1 'MARKER' 'SOSEND'\n"
    "    c obj 0.333333333333333314829616256247 r2 1\n"
    "    d r3 1\n"
    "    e obj 0\n"
    "RHS\n    RHS obj 2.5 r1 4\n    RHS r2 -1 r3 1e-3\n"
    "RANGES\n    RNG r1 2\n"
    "BOUNDS\n"
    " UP B i1 5\n LI B i2 -3\n BV B bin\n FR B a\n MI B b\n UP B b 5\n"
    " SC B c 7\n LO B c 0.5\n UP B d -5\n FX B e 2\n"
    "ENDATA\n";

TEST_F(WriterTest, FreeFormRoundTripIsExact) {
  ASSERT_EQ(PMreadMPSFile(model_, file("kinds.mps", kAllKinds).c_str(), 0), 0) << file_error(model_);
  const LpData before = get_lp(model_);
  const LpData after = round_trip(0, "kinds_out.mps");
  expect_same(before, after);
  EXPECT_EQ(sc_back_, (std::vector<int>{before.col("c")}));
  EXPECT_EQ(set_count_back_, 1);
}

// Quadratic blocks, indicators and cones are written where the reader
// takes them back.
TEST_F(WriterTest, QuadraticIndicatorAndConeSections) {
  const char* text =
      "NAME qc\nOBJSENSE\n    MAX\nROWS\n N obj\n L c1\n G c2\nCOLUMNS\n"
      "    x obj 1 c1 1\n    y obj 1 c1 1\n    z obj 1 c2 1\n"
      "QUADOBJ\n    x x 2\n    y x 1\nQSECTION c2\n    z z 4\n"
      "RHS\n    rhs c1 4\nBOUNDS\n BV B x\n"
      "INDICATORS\n IF c2 x 1\n"
      "CSECTION k1 0.0 QUAD\n    y\n    z\nCSECTION k2 2.5 PPOW\n    w1\n    w2\n    w3\n"
      "ENDATA\n";
  ASSERT_EQ(PMreadMPSFile(model_, file("qc.mps", text).c_str(), 0), 0) << file_error(model_);
  auto terms = [](pPMmodel model) {
    std::multiset<std::tuple<int, int, int, double>> out;
    const int count = model->qc_term_count;
    std::vector<int> r(static_cast<std::size_t>(count) + 1), a(r), b(r);
    std::vector<double> v(r.size());
    EXPECT_EQ(PMgetQCData(model, r.data(), a.data(), b.data(), v.data()), 0);
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k)
      out.insert({r[k], std::min(a[k], b[k]), std::max(a[k], b[k]), v[k]});
    return out;
  };
  auto cones = [](pPMmodel model) {
    std::vector<std::pair<char, std::vector<int>>> out;
    for (int c = 0; c < model->n_cones; ++c) {
      char type = 0;
      double alpha = 0;
      int nnz = 0;
      std::vector<int> cols(8);
      EXPECT_EQ(PMgetConeDatai(model, c, &type, &alpha, &nnz, cols.data()), 0);
      cols.resize(static_cast<std::size_t>(nnz));
      out.emplace_back(type, cols);
      if (type == 'P') EXPECT_EQ(alpha, 2.5);
    }
    return out;
  };
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MPS_OBJ_WRITESTYLE, 1), 0);
  const auto terms_before = terms(model_);
  const auto cones_before = cones(model_);
  ASSERT_EQ(terms_before.size(), 3u);
  ASSERT_EQ(cones_before.size(), 2u);
  const LpData before = get_lp(model_);
  const std::string p = path("qc_out.mps");
  ASSERT_EQ(PMwriteMPSFile(model_, p.c_str(), 0), 0);
  int error = 0;
  pPMmodel other = PMcreateModel(env_, &error);
  ASSERT_EQ(PMreadMPSFile(other, p.c_str(), 0), 0) << file_error(other) << iotest::read_file(p);
  expect_same(before, get_lp(other));
  EXPECT_EQ(terms(other), terms_before);
  EXPECT_EQ(cones(other), cones_before);
  EXPECT_EQ(other->ind_count, 1);
  PMdeleteModel(&other);
}

TEST_F(WriterTest, MaximizationStyles) {
  const char* text =
      "NAME max\nOBJSENSE\n    MAX\nROWS\n N obj\n L r\nCOLUMNS\n    x obj 3 r 1\nRHS\n"
      "    RHS obj -2 r 4\nENDATA\n";
  struct Case {
    int style;
    int sense;
    double c, constant;
    bool objsense_section;
  };
  const Case cases[] = {
      {2, 1, -3, -2, false},  // written as a minimization with flipped signs
      {0, 1, 3, 2, false},    // OBJSENSE commented out
      {1, -1, 3, 2, true},    // OBJSENSE section
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_EQ(PMreadMPSFile(fresh_model(), file("max.mps", text).c_str(), 0), 0);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_MPS_OBJ_WRITESTYLE, c.style), 0);
    std::string written;
    const LpData d = round_trip(0, "max_out.mps", &written);
    EXPECT_EQ(d.sense, c.sense);
    EXPECT_EQ(d.c[0], c.c);
    EXPECT_EQ(d.constant, c.constant);
    EXPECT_NE(written.find("* a maximization type problem.\n"), std::string::npos);
    EXPECT_EQ(written.find("\nOBJSENSE\n    MAX\n") != std::string::npos, c.objsense_section);
  }
}

// A model without names gets generated ones; lines checked literally.
TEST_F(WriterTest, GeneratedNamesAndBoundLines) {
  const double c[] = {1, 0, 2, 0};
  const double b[] = {4};
  const char senses[] = "L";
  const int starts[] = {0, 1, 2, 3, 3};
  const double values[] = {1, 1, 1};
  const int rows[] = {0, 0, 0};
  const double lower[] = {-kInf, -kInf, 0, 0};
  const double upper[] = {5, kInf, kInf, 1};
  ASSERT_EQ(PMloadLPData(model_, 1, 4, 1, 0, c, b, senses, 3, starts, nullptr, values, rows, lower,
                         upper),
            0);
  ASSERT_EQ(PMloadVarType(model_, "CCIB"), 0);
  std::string text;
  const LpData back = round_trip(1, "gen.mps", &text);
  EXPECT_NE(text.find("NAME          NO_TITLE\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" L  R0000000\n"), std::string::npos);
  EXPECT_NE(text.find(" MI BND1      C0000000\n UP BND1      C0000000             5\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(" FR BND1      C0000001\n"), std::string::npos);
  EXPECT_NE(text.find(" LO BND1      I0000002             0\n"), std::string::npos);
  EXPECT_NE(text.find(" BV BND1      B0000003\n"), std::string::npos);
  // the empty continuous column with a zero cost gets one objective entry
  EXPECT_NE(text.find("    B0000003  OBJ                  0\n"), std::string::npos);
  EXPECT_NE(text.find("    INT0000B  'MARKER'                 'INTORG'\n"), std::string::npos);
  ASSERT_EQ(back.n, 4);
  EXPECT_EQ(back.col_names[2], "I0000002");
  EXPECT_EQ(back.var_types[2], 'I');
  EXPECT_EQ(back.var_types[3], 'B');
  EXPECT_EQ(back.lower[0], -kInf);
  EXPECT_EQ(back.upper[0], 5);
  EXPECT_EQ(back.lower[1], -kInf);
  EXPECT_EQ(back.upper[1], kInf);
}

TEST_F(WriterTest, DualModelFile) {
  ASSERT_EQ(PMreadMPSFile(model_, file("primal.mps",
                                       "NAME p\nROWS\n N obj\n L r1\n G r2\nCOLUMNS\n"
                                       "    x obj 1 r1 1\n    x r2 1\n    y obj 2 r1 1\n"
                                       "RHS\n    B r1 4 r2 1\nENDATA\n")
                                      .c_str(),
                          0),
            0);
  EXPECT_EQ(PMwriteDualMPSFile(model_, path("d0.mps").c_str(), 0, 0), PMERR_INVALID_OBJSENSE);
  const std::string p = path("dual.mps");
  ASSERT_EQ(PMwriteDualMPSFile(model_, p.c_str(), 0, -1), 0);
  int error = 0;
  pPMmodel dual = PMcreateModel(env_, &error);
  ASSERT_EQ(PMreadMPSFile(dual, p.c_str(), 0), 0) << iotest::read_file(p);
  const LpData d = get_lp(dual);
  PMdeleteModel(&dual);
  EXPECT_EQ(d.n, 2 + 0);  // one dual column per primal row (no finite nonzero bounds)
  EXPECT_EQ(d.m, 2);      // one dual row per primal column
  EXPECT_EQ(PMwriteDualMPSFile(nullptr, "x", 0, 1), PMERR_NULL_POINTER);
}

TEST_F(WriterTest, Failures) {
  EXPECT_EQ(PMwriteMPSFile(nullptr, "x.mps", 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteMPSFile(model_, nullptr, 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteMPSFile(model_, path("empty.mps").c_str(), 0), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_EQ(PMreadMPSFile(model_, file("k.mps", kAllKinds).c_str(), 0), 0);
  EXPECT_EQ(PMwriteMPSFile(model_, (dir_ + "/no/such/dir/x.mps").c_str(), 0),
            PMERR_CANNOT_OPEN_FILE);
  // a long path is used whole, never cut to a shorter (other) file name
  std::string long_dir = dir_;
  for (int k = 0; k < 3; ++k) {
    long_dir += "/" + std::string(100, 'd');
    ASSERT_EQ(mkdir(long_dir.c_str(), 0700), 0);
  }
  const std::string long_path = long_dir + "/model.mps";
  ASSERT_GT(long_path.size(), 300u);
  ASSERT_EQ(PMwriteMPSFile(model_, long_path.c_str(), 0), 0);
  EXPECT_EQ(pm::PMI_IsFileExist(long_path.c_str()), 1);
  std::remove(long_path.c_str());
  for (int k = 0; k < 3; ++k) {
    rmdir(long_dir.c_str());
    long_dir.resize(long_dir.rfind('/'));
  }
}

std::string data_dir() {
#ifdef PEMLO_SHARED_DATA_DIR
  return PEMLO_SHARED_DATA_DIR;
#else
  return "";
#endif
}

// Public models: free-form writing is exact; fixed-form writing keeps the
// padded eight-character names and the values within 12 characters.
TEST_F(WriterTest, NetlibRoundTrips) {
  std::vector<std::string> names;
  std::ifstream ref(data_dir() + "/netlib/reference.tsv");
  std::string line;
  std::getline(ref, line);
  while (std::getline(ref, line))
    if (!line.empty()) names.push_back(line.substr(0, line.find('\t')));
  if (names.empty()) GTEST_SKIP() << "no shared netlib data";
  const std::size_t count = static_cast<std::size_t>(pm_test::scaled(static_cast<int>(names.size()), 8));
  for (std::size_t k = 0; k < count; ++k) {
    SCOPED_TRACE(names[k]);
    const std::string p = data_dir() + "/netlib/" + names[k] + ".mps.gz";
    ASSERT_EQ(PMreadMPSFile(fresh_model(), p.c_str(), 1), 0);
    const LpData before = get_lp(model_);
    // Names with blanks inside cannot be written in the free form.
    bool inner_blank = false;
    for (const auto* list : {&before.row_names, &before.col_names})
      for (const std::string& name : trimmed(*list))
        inner_blank = inner_blank || name.find(' ') != std::string::npos;
    if (!inner_blank) expect_same(before, round_trip(0, "free.mps"), 0, true);
    // 12 columns hold 10 or 11 significant digits
    expect_same(before, round_trip(1, "fixed.mps"), 1e-9);
  }
}

}  // namespace
