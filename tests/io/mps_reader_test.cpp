// MPS reader: hand-written models checked value by value, the error table,
// the file-level failures, and the shared public models against an
// independent reading.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "io_fixture.h"
#include "io/mps_reader.h"
#include "model/record/model.h"
#include "pemlo.h"
#include "test_scale.h"

extern char** environ;

namespace {

using iotest::get_lp;
using iotest::IoTest;
using iotest::LpData;

constexpr double kInf = PM_INFINITY;

// Everything of a linear model at once: objective sense and constant, an
// ignored second RHS set, all three kinds of ranges, duplicate entries,
// integer markers and a set-aside 'N' row.
const char* kFreeLp =
    "* a comment line\n"
    "NAME test1\n"
    "OBJSENSE\n"
    "    MAXIMIZE\n"
    "ROWS\n"
    " N  cost\n"
    " L  lim1\n"
    " G  lim2\n"
    "\n"
    " e  myeqn\n"
    " N  other\n"
    "COLUMNS\n"
    "    x1  cost  1  lim1  1\n"
    "    x1  lim2  1\n"
    "    M1  'MARKER'  'INTORG'\n"
    "    y1  cost  2  lim1  1\n"
    "    y1  myeqn  -1\n"
    "    M2  'MARKER'  'INTEND'\n"
    "    z1  cost  -1  other 5\n"
    "    z1  myeqn  1   $ a trailing comment\n"
    "    z1  lim1  7\n"
    "    z1  lim1  9\n"
    "    z1  cost  8\n"
    "RHS\n"
    "    RHS  cost  -3.5\n"
    "    RHS  lim1  4  lim2  1\n"
    "    RHS  myeqn  7\n"
    "    OTHER lim1  100\n"
    "RANGES\n"
    "    RNG  lim1  2.5\n"
    "    RNG  lim2  -3\n"
    "    RNG  myeqn  -2\n"
    "BOUNDS\n"
    " UP BND  x1  4\n"
    " MI BND  z1\n"
    " UP BND  z1  -2\n"
    "ENDATA\n";

TEST_F(IoTest, FreeFormLpMatchesTheFile) {
  const std::string p = file("free.mps", kFreeLp);
  ASSERT_EQ(PMreadMPSFile(model_, p.c_str(), 0), 0);
  const LpData d = get_lp(model_);
  EXPECT_EQ(d.title, "test1");
  EXPECT_EQ(d.objective_name, "cost");
  EXPECT_EQ(d.sense, -1);
  EXPECT_DOUBLE_EQ(d.constant, 3.5);
  ASSERT_EQ(d.m, 3);
  ASSERT_EQ(d.n, 6);  // x1, y1, z1 and one slack per ranged row
  EXPECT_EQ(d.row_names, (std::vector<std::string>{"lim1", "lim2", "myeqn"}));
  EXPECT_EQ(d.col_names,
            (std::vector<std::string>{"x1", "y1", "z1", "slk00000", "slk00001", "slk00002"}));
  // every ranged row became an equality with its right-hand side kept
  EXPECT_EQ(std::string(d.types.data(), 3), "EEE");
  EXPECT_EQ(d.b[0], 4);
  EXPECT_EQ(d.b[1], 1);
  EXPECT_EQ(d.b[2], 7);
  EXPECT_EQ(d.c[0], 1);
  EXPECT_EQ(d.c[1], 2);
  EXPECT_EQ(d.c[2], -1);
  EXPECT_EQ(d.column(0), (std::map<int, double>{{0, 1}, {1, 1}}));
  EXPECT_EQ(d.column(1), (std::map<int, double>{{0, 1}, {2, -1}}));
  EXPECT_EQ(d.column(2), (std::map<int, double>{{0, 7}, {2, 1}}));  // the first lim1 entry
  // L row [b-|R|, b]: +slack; G row [b, b+|R|]: -slack; E row with R<0: +slack
  EXPECT_EQ(d.column(3), (std::map<int, double>{{0, 1}}));
  EXPECT_EQ(d.column(4), (std::map<int, double>{{1, -1}}));
  EXPECT_EQ(d.column(5), (std::map<int, double>{{2, 1}}));
  EXPECT_EQ(d.upper[3], 2.5);
  EXPECT_EQ(d.upper[4], 3);
  EXPECT_EQ(d.upper[5], 2);
  EXPECT_EQ(d.lower[0], 0);
  EXPECT_EQ(d.upper[0], 4);
  EXPECT_EQ(d.lower[1], 0);
  EXPECT_EQ(d.upper[1], kInf);
  EXPECT_EQ(d.lower[2], -kInf);
  EXPECT_EQ(d.upper[2], -2);
  EXPECT_EQ(d.var_types[0], 'C');
  EXPECT_EQ(d.var_types[1], 'I');
  EXPECT_EQ(d.var_types[2], 'C');
}

// Bounds of every kind on one column each; the last columns are new names
// that only BOUNDS gives.
const char* kBoundsModel =
    "NAME bounds\n"
    "ROWS\n"
    " N obj\n"
    " L r\n"
    "COLUMNS\n"
    "    a obj 1 r 1\n    b obj 1 r 1\n    c obj 1 r 1\n    d obj 1 r 1\n"
    "    e obj 1 r 1\n    f obj 1 r 1\n    g obj 1 r 1\n    h obj 1 r 1\n"
    "    i obj 1 r 1\n    j obj 1 r 1\n    k obj 1 r 1\n    l obj 1 r 1\n"
    "    m obj 1 r 1\n"
    "RHS\n"
    "BOUNDS\n"
    " UP B a 4\n"
    " UP B b -5\n"
    " LO B c -1\n"
    " FX B d 3\n"
    " FR B e\n"
    " UP B f 9\n"
    " MI B f\n"
    " LO B g 2\n"
    " PL B g\n"
    " BV B h\n"
    " LI B i 2.5\n"
    " UI B j 7.2\n"
    " SC B k 5\n"
    " LO B k 2\n"
    " SC B l 0\n"
    " UP B m 1e29\n"
    " XX B a 99\n"
    " BV B newbin\n"
    "ENDATA\n";

TEST_F(IoTest, BoundsOfEveryKind) {
  const std::string p = file("bounds.mps", kBoundsModel);
  ASSERT_EQ(PMreadMPSFile(model_, p.c_str(), 0), 0);
  const LpData d = get_lp(model_);
  ASSERT_EQ(d.n, 14);
  struct Expect {
    const char* name;
    double lower, upper;
    char type;
  };
  const Expect expect[] = {
      {"a", 0, 4, 'C'},         {"b", 0, -5, 'C'},   // a negative UP keeps the lower bound
      {"c", -1, kInf, 'C'},     {"d", 3, 3, 'C'},
      {"e", -kInf, kInf, 'C'},  {"f", -kInf, 9, 'C'},
      {"g", 2, kInf, 'C'},      {"h", 0, 1, 'B'},
      {"i", 2, kInf, 'I'},      {"j", 0, 8, 'I'},
      {"k", 0, 5, 'C'},         {"l", 0, 0, 'C'},    // SC without value fixes at 0
      {"m", 0, kInf, 'C'},      {"newbin", 0, 1, 'B'},
  };
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.name);
    const int j = d.col(e.name);
    ASSERT_GE(j, 0);
    EXPECT_EQ(d.lower[static_cast<std::size_t>(j)], e.lower);
    EXPECT_EQ(d.upper[static_cast<std::size_t>(j)], e.upper);
    EXPECT_EQ(d.var_types[static_cast<std::size_t>(j)], e.type);
  }
  EXPECT_TRUE(d.column(d.col("newbin")).empty());
  int count = 0;
  int vars[4] = {};
  double lower[4] = {}, upper[4] = {};
  ASSERT_EQ(PMgetSemiContData(model_, &count, vars, lower, upper), 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(vars[0], d.col("k"));
  EXPECT_EQ(lower[0], 2);  // the LO after SC sets the semicontinuous level
  EXPECT_EQ(upper[0], 5);
}

const char* kIntegerModel =
    "NAME ints\n"
    "ROWS\n N obj\n L r\n"
    "COLUMNS\n"
    "    m1 'MARKER' 'INTORG'\n"
    "    p obj 1 r 1\n"
    "    q obj 1 r 1\n"
    "    m2 'MARKER' 'INTEND'\n"
    "RHS\n"
    "BOUNDS\n"
    " UP B q 5\n"
    "ENDATA\n";

TEST_F(IoTest, IntegerDefaultsByFileType) {
  struct Case {
    int type;
    double p_upper;
    char p_type;
  };
  // Types 0/1: integer with upper bound infinity; 2/3: binary by default.
  for (const Case c : {Case{0, kInf, 'I'}, Case{2, 1, 'B'}}) {
    SCOPED_TRACE(c.type);
    const std::string p = file("ints" + std::to_string(c.type) + ".mps", kIntegerModel);
    ASSERT_EQ(PMreadMPSFile(fresh_model(), p.c_str(), c.type), 0);
    const LpData d = get_lp(model_);
    EXPECT_EQ(d.upper[0], c.p_upper);
    EXPECT_EQ(d.var_types[0], c.p_type);
    EXPECT_EQ(d.upper[1], 5);
    EXPECT_EQ(d.var_types[1], 'I');
  }
}

TEST_F(IoTest, SetMarkersMakeSetsOfThreeTypes) {
  const std::string p = file("sets.mps",
                             "NAME sets\nROWS\n N obj\n L r\nCOLUMNS\n"
                             " S1 SOS1 'MARKER' 'SOSORG'\n"
                             "    a obj 1 r 1\n    b obj 1 r 1\n"
                             "    SOS1 'MARKER' 'SOSEND'\n"
                             "    c obj 1 r 1\n"
                             " S2 SOS2 'MARKER' 'SOSORG'\n"
                             "    d obj 1 r 1\n    e obj 1 r 1\n    f obj 1 r 1\n"
                             "    SOS2 'MARKER' 'SOSEND'\n"
                             "    SOS3 'MARKER' 'SOSORG'\n"
                             "    g obj 1 r 1\n"
                             "    SOS3 'MARKER' 'SOSEND'\n"
                             "RHS\nENDATA\n");
  ASSERT_EQ(PMreadMPSFile(model_, p.c_str(), 0), 0);
  int count = 0, nnz = 0;
  char types[3] = {};
  int lengths[3] = {}, starts[4] = {}, cols[6] = {};
  ASSERT_EQ(PMgetSETSData(model_, &count, &nnz, types, nullptr, lengths, starts, cols), 0);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(nnz, 6);
  EXPECT_EQ(types[0], 1);
  EXPECT_EQ(types[1], 2);
  EXPECT_EQ(types[2], 3);
  EXPECT_EQ(std::vector<int>(cols, cols + 6), (std::vector<int>{0, 1, 3, 4, 5, 6}));
}

// A fixed-form data line: field 1 at columns 2-3, names left-aligned at
// columns 5, 15, 40, numbers right-aligned to columns 36 and 61.
std::string fixed_line(const std::string& f1, const std::string& f2, const std::string& f3,
                       const std::string& f4 = "", const std::string& f5 = "",
                       const std::string& f6 = "") {
  std::string line(61, ' ');
  auto put = [&](const std::string& text, std::size_t column) {
    line.replace(column - 1, text.size(), text);
  };
  put(f1, 2);
  put(f2, 5);
  put(f3, 15);
  put(f4, 37 - f4.size());
  put(f5, 40);
  put(f6, 62 - f6.size());
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

// Fixed form: names keep all eight columns (blanks inside and behind them).
TEST_F(IoTest, FixedFormKeepsPaddedNames) {
  const std::string text = "NAME          FIXED\nROWS\n" + fixed_line("N", "COST", "") +
                           fixed_line(" L", "MY ROW", "") + "COLUMNS\n" +
                           fixed_line("", "X 1", "COST", "1.5", "MY ROW", "-2e1") +
                           fixed_line("", "Y", "MY ROW", "1") + "RHS\n" +
                           fixed_line("", "RHS", "MY ROW", "3.") + "\r\n" + "BOUNDS\n" +
                           fixed_line("UP", "BND", "X 1", "10") + fixed_line("SC", "BND", "Y") +
                           "ENDATA";  // no final line feed
  for (const char* name : {"fixed.mps", "fixed.mps.gz"}) {
    SCOPED_TRACE(name);
    const std::string p = file(name, text);
    ASSERT_EQ(PMreadMPSFile(fresh_model(), p.c_str(), 1), 0);
    const LpData d = get_lp(model_);
    ASSERT_EQ(d.m, 1);
    ASSERT_EQ(d.n, 2);
    EXPECT_EQ(d.title, "FIXED   ");
    EXPECT_EQ(d.row_names[0], "MY ROW  ");
    EXPECT_EQ(d.col_names[0], "X 1     ");
    EXPECT_EQ(d.c[0], 1.5);
    EXPECT_EQ(d.values[0], -20);
    EXPECT_EQ(d.b[0], 3);
    EXPECT_EQ(d.upper[0], 10);
    EXPECT_EQ(d.types[0], 'L');
    EXPECT_EQ(d.lower[1], 0);  // SC without a value fixes the column at 0
    EXPECT_EQ(d.upper[1], 0);
  }
}

TEST_F(IoTest, ObjectiveRowChoiceAndFreeRows) {
  const std::string p = file("nrows.mps",
                             "NAME n\nROWS\n N first\n N second\n L r\nCOLUMNS\n"
                             "    x first 1 second 2\n    x r 1\nRHS\nENDATA\n");
  ASSERT_EQ(PMreadMPSFileFR(model_, p.c_str(), 0, 1, 0), 0);
  LpData d = get_lp(model_);
  EXPECT_EQ(d.objective_name, "second");
  EXPECT_EQ(d.c[0], 2);
  EXPECT_EQ(d.m, 1);
  ASSERT_EQ(PMreadMPSFileFR(fresh_model(), p.c_str(), 0, 0, 1), 0);
  d = get_lp(model_);
  EXPECT_EQ(d.c[0], 1);
  ASSERT_EQ(d.m, 2);  // the other 'N' row is kept as a free row
  EXPECT_EQ(d.types[0], 'N');
  EXPECT_EQ(d.column(0), (std::map<int, double>{{0, 2}, {1, 1}}));
}

// A pool objective on 'N' rows with a rank is read without disturbing the
// model (its hand-over to the objective pool is the model layer's).
TEST_F(IoTest, ObjectivePoolRowsAreRead) {
  const std::string p = file("pool.mps",
                             "NAME pool\nROWS\n N obj 1 1.0 0.1 0.01\n N obj2 2 0.5 0 0 -1\n"
                             " N dropped\n L r\nCOLUMNS\n"
                             "    x obj 1 obj2 3\n    x dropped 4\n    x r 1\nRHS\n"
                             "    rhs obj2 9\nENDATA\n");
  ASSERT_EQ(PMreadMPSFile(model_, p.c_str(), 0), 0);
  const LpData d = get_lp(model_);
  EXPECT_EQ(d.c[0], 1);
  EXPECT_EQ(d.constant, 0);  // RHS of a set-aside row is ignored
  EXPECT_EQ(d.m, 1);
}

// Quadratic and cone sections go to the model's quadratic and cone
// loaders; new column names in them add empty columns.
TEST_F(IoTest, QuadraticAndConeSections) {
  const std::string p = file("qc.mps",
                             "NAME qc\nROWS\n N obj\n L c1\nCOLUMNS\n"
                             "    x obj 1 c1 1\n    y obj 1 c1 1\n    z obj 1 c1 1\n"
                             "QUADOBJ\n    x x 2\n    y x 1\n"
                             "QSECTION c1\n    z z 4\n"
                             "RHS\n    rhs c1 4\nBOUNDS\n UP B x 3\n"
                             "CSECTION k1 0.0 QUAD\n    x\n    y\n    z\n"
                             "CSECTION k2 0 RQUAD\n    w1\n    w2\n"
                             "ENDATA\n");
  ASSERT_EQ(PMreadMPSFile(model_, p.c_str(), 0), 0);
  int n = 0, m = 0, cones = 0, nnz = 0, qc = 0, conennz = 0, a = 0, b = 0, c = 0, e = 0, f = 0;
  ASSERT_EQ(PMgetDimensions(model_, &n, &m, &cones, &nnz, &qc, &conennz, &a, &b, &c, &e, &f), 0);
  EXPECT_EQ(n, 5);  // w1 and w2 come from the cone section
  EXPECT_EQ(m, 1);
  EXPECT_EQ(qc, 3);
  EXPECT_EQ(cones, 2);
  EXPECT_EQ(conennz, 5);
  std::vector<int> rows(8), first(8), second(8);
  std::vector<double> values(8);
  ASSERT_EQ(PMgetQCData(model_, rows.data(), first.data(), second.data(), values.data()), 0);
  std::multiset<std::tuple<int, int, int, double>> got, expect{
      {-1, 0, 0, 2}, {-1, 0, 1, 1}, {0, 2, 2, 4}};
  for (int k = 0; k < qc; ++k) {
    const std::size_t kk = static_cast<std::size_t>(k);
    got.insert({rows[kk], std::min(first[kk], second[kk]), std::max(first[kk], second[kk]),
                values[kk]});
  }
  EXPECT_EQ(got, expect);
}

struct BadFile {
  const char* label;
  int type;
  const char* text;
  int line;            // expected line of the error
  const char* line_text;
};

const BadFile kBadFiles[] = {
    {"NoNameFirst", 0, "ROWS\n N obj\nENDATA\n", 1, "ROWS"},
    {"ColumnsBeforeRows", 0, "NAME x\nCOLUMNS\n", 2, "COLUMNS"},
    {"BoundsRightAfterColumns", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nBOUNDS\nENDATA\n", 6,
     "BOUNDS"},
    {"UnknownSection", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nRHS\nFOO\nENDATA\n", 7, "FOO"},
    {"UnknownRowInColumns", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    x nosuch 1\nRHS\nENDATA\n", 5,
     "    x nosuch 1"},
    {"RhsOnUndeclaredRow", 0, "NAME x\nROWS\n N o\n L r\nCOLUMNS\n    x r 1\nRHS\n    B q 1\nENDATA\n",
     8, "    B q 1"},
    {"BadNumber", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1.2x\nRHS\nENDATA\n", 5,
     "    x o 1.2x"},
    {"TwoDecimalPoints", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1.2.3\nRHS\nENDATA\n", 5,
     "    x o 1.2.3"},
    {"BadRowType", 0, "NAME x\nROWS\n X r\n", 3, " X r"},
    {"PoolRankBeyondInt", 0, "NAME x\nROWS\n N o 8888888888888\n", 3, " N o 8888888888888"},
    {"PoolSenseBeyondInt", 0, "NAME x\nROWS\n N o\n N p 2 0.5 0 0 -8e23\n", 4,
     " N p 2 0.5 0 0 -8e23"},
    {"RowWithoutName", 0, "NAME x\nROWS\n L\n", 3, " L"},
    {"DuplicateRow", 0, "NAME x\nROWS\n L r\n G r\n", 4, " G r"},
    {"ColumnsLineTooShort", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    x o\n", 5, "    x o"},
    {"ColumnSeenAgain", 0,
     "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\n    y o 1\n    x o 2\nRHS\nENDATA\n", 7,
     "    x o 2"},
    {"SosEndWithoutSet", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    s 'MARKER' 'SOSEND'\n", 5,
     "    s 'MARKER' 'SOSEND'"},
    {"BadMarkerPrefix", 0, "NAME x\nROWS\n N o\nCOLUMNS\n CA s 'MARKER' 'SOSORG'\n", 5,
     " CA s 'MARKER' 'SOSORG'"},
    {"RangeOnObjective", 0, "NAME x\nROWS\n N o\n L r\nCOLUMNS\n    x r 1\nRHS\nRANGES\n    R o 1\n",
     9, "    R o 1"},
    {"SenseOnHeaderLine", 0, "NAME x\nOBJSENSE MAX\nROWS\n", 3, "ROWS"},
    {"BadSenseWord", 0, "NAME x\nOBJSENSE\n    UP\n", 3, "    UP"},
    {"DataLineBeforeRows", 0, "NAME x\n    x o 1\n", 2, "    x o 1"},
    {"NegativeSc", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nRHS\nBOUNDS\n SC B x -1\n", 8,
     " SC B x -1"},
    {"UpOnSc", 0,
     "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nRHS\nBOUNDS\n SC B x 4\n UP B x 3\nENDATA\n", 9,
     " UP B x 3"},
    {"ConeAfterQuadratic", 0,
     "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nQUADOBJ\n    x x 1\nCSECTION k 0 QUAD\n", 8,
     "CSECTION k 0 QUAD"},
    {"ShortCone", 0,
     "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nRHS\nCSECTION k 0 RQUAD\n    x\nENDATA\n", 9,
     "ENDATA"},
    {"QsectionOnUnknownRow", 0, "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nQSECTION nosuch\n", 6,
     "QSECTION nosuch"},
    {"FixedNumberNotRightAligned", 1,
     "NAME          X\nROWS\n N  O\nCOLUMNS\n    X         O         1.5\nRHS\nENDATA\n", 5,
     "    X         O         1.5"},
    {"FixedRowWithoutValue", 1,
     "NAME          X\nROWS\n N  O\n L  R\nCOLUMNS\n    X         O                  1   R\n", 6,
     "    X         O                  1   R"},
    {"FixedIndicators", 1,
     "NAME          X\nROWS\n N  O\n L  R\nCOLUMNS\n    X         R                    1\nRHS\n"
     "INDICATORS\n IF R         X                  1\n",
     9, " IF R         X                  1"},
};

class BadFileTest : public IoTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, FailsWithLineAndLeavesTheModelReusable) {
  const BadFile& c = GetParam();
  const std::string p = file("bad.mps", c.text);
  EXPECT_EQ(PMreadMPSFile(model_, p.c_str(), c.type), PMERR_BAD_MODEL_FILE);
  int line = -1;
  char text[PM_MAX_ERRMSG_LENGTH] = {};
  ASSERT_EQ(PMgetFileError(model_, &line, text), 0);
  EXPECT_EQ(line, c.line);
  EXPECT_STREQ(text, c.line_text);
  EXPECT_EQ(model_->n_vars, 0);
  EXPECT_EQ(model_->n_cons, 0);
  EXPECT_EQ(model_->status, 13);
  // the same model takes a good file afterwards
  const std::string good = file("good.mps", kFreeLp);
  EXPECT_EQ(PMreadMPSFile(model_, good.c_str(), 0), 0);
  EXPECT_EQ(get_lp(model_).n, 6);
}

INSTANTIATE_TEST_SUITE_P(Table, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                           return std::string(info.param.label);
                         });

TEST_F(IoTest, MissingEndataFailsAfterTheLastLine) {
  for (const char* name : {"noend.mps", "noend.mps.gz"}) {
    SCOPED_TRACE(name);
    const std::string p = file(name, "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nRHS\n");
    EXPECT_EQ(PMreadMPSFile(fresh_model(), p.c_str(), 0), PMERR_BAD_MODEL_FILE);
    int line = 0;
    PMgetFileError(model_, &line, nullptr);
    EXPECT_EQ(line, 6);
  }
}

TEST_F(IoTest, FileLevelFailures) {
  // a missing file
  EXPECT_EQ(PMreadMPSFile(model_, (dir_ + "/none.mps").c_str(), 0), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMreadMPSFile(model_, (dir_ + "/none.mps.gz").c_str(), 0), PMERR_CANNOT_OPEN_FILE);
  // a file name longer than the model's path fields: refused, not cut short
  const std::string long_name = std::string(300, 'a') + ".mps";
  EXPECT_EQ(PMreadMPSFile(model_, (dir_ + "/" + long_name).c_str(), 0), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMreadMPSFile(nullptr, "x", 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMreadMPSFile(model_, nullptr, 0), PMERR_NULL_POINTER);
  // a model that holds data answers 2030 without opening the file
  const std::string p = file("lp.mps", kFreeLp);
  ASSERT_EQ(PMreadMPSFile(model_, p.c_str(), 0), 0);
  EXPECT_EQ(PMreadMPSFile(model_, (dir_ + "/none.mps").c_str(), 0), PMERR_ALREADY_LOADED);
  EXPECT_EQ(PMreadMPSFile(model_, p.c_str(), 0), PMERR_ALREADY_LOADED);
  EXPECT_EQ(get_lp(model_).n, 6);
}

// Lines that cross the reader's blocks: a file of several blocks, plain
// and compressed, read line by line without repositioning.
TEST_F(IoTest, LargeFileAcrossBlocks) {
  const int columns = pm_test::scaled(120000, 8);
  std::string text = "NAME big\nROWS\n N obj\n L r0\n L r1\nCOLUMNS\n";
  for (int j = 0; j < columns; ++j) {
    text += "    column_with_a_long_name_" + std::to_string(j) + "  obj  " + std::to_string(j % 7) +
            "  r0  1.25\n";
    text += "    column_with_a_long_name_" + std::to_string(j) + "  r1  -" + std::to_string(j % 5 + 1) +
            "\n";
  }
  text += "RHS\n    RHS r0 10 r1 -1\nENDATA";
  for (const char* name : {"big.mps", "big.mps.gz"}) {
    SCOPED_TRACE(name);
    const std::string p = file(name, text);
    ASSERT_EQ(PMreadMPSFile(fresh_model(), p.c_str(), 0), 0);
    const LpData d = get_lp(model_);
    ASSERT_EQ(d.n, columns);
    ASSERT_EQ(d.nnz, 2 * columns);
    double sum_c = 0, sum_r1 = 0;
    for (int j = 0; j < columns; ++j) {
      sum_c += d.c[static_cast<std::size_t>(j)];
      sum_r1 += d.column(j).at(1);
      ASSERT_EQ(d.column(j).at(0), 1.25);
    }
    double expect_c = 0, expect_r1 = 0;
    for (int j = 0; j < columns; ++j) {
      expect_c += j % 7;
      expect_r1 -= j % 5 + 1;
    }
    EXPECT_EQ(sum_c, expect_c);
    EXPECT_EQ(sum_r1, expect_r1);
    EXPECT_EQ(d.col_names.back(), "column_with_a_long_name_" + std::to_string(columns - 1));
  }
}

// Builds a small locale whose decimal point is a comma into `dir` (only
// when no such locale is installed): true when `dir` then holds "comma".
bool build_comma_locale(const std::string& dir) {
  const std::string source = dir + "/comma.src";
  iotest::write_file(source,
                     "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                     "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                     "END LC_NUMERIC\n"
                     "LC_TIME\ncopy \"POSIX\"\nEND LC_TIME\n"
                     "LC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
                     "LC_MONETARY\ncopy \"POSIX\"\nEND LC_MONETARY\n"
                     "LC_MESSAGES\ncopy \"POSIX\"\nEND LC_MESSAGES\n");
  const std::string target = dir + "/comma";
  const char* argv[] = {"localedef", "-c", "-i", source.c_str(), "-f", "ANSI_X3.4-1968",
                        target.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return pm::PMI_IsFileExist((target + "/LC_NUMERIC").c_str()) == 1;
}

// Numbers are read and written with a decimal point whatever the host's
// LC_NUMERIC says.
// A line longer than the reader's block ends the input there: the file
// fails as one without ENDATA; a damaged gzip file never reads as a model.
TEST_F(IoTest, OverlongLineAndDamagedGzip) {
  const std::string text = "NAME x\nROWS\n N o\nCOLUMNS\n    x o 1\nRHS\n*" +
                           std::string(3000000, 'c') + "\nENDATA\n";
  EXPECT_EQ(PMreadMPSFile(model_, file("long.mps", text).c_str(), 0), PMERR_BAD_MODEL_FILE);
  std::string packed;
  {
    const std::string p = path("damaged.mps.gz");
    iotest::write_gzip(p, std::string(kFreeLp) + std::string(200000, '*'));
    packed = iotest::read_file(p);
    for (std::size_t k = 200; k + 8 < packed.size(); k += 5) packed[k] = static_cast<char>(packed[k] ^ 0x33);
    iotest::write_file(p, packed);
    // garbage may come out of the damaged stream before zlib notices
    const int rc = PMreadMPSFile(fresh_model(), p.c_str(), 0);
    EXPECT_TRUE(rc == PMERR_CANNOT_OPEN_FILE || rc == PMERR_BAD_MODEL_FILE) << rc;
    EXPECT_EQ(model_->n_vars, 0);
  }
}

TEST_F(IoTest, NumbersIgnoreTheHostLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const char* used = nullptr;
  for (const char* l : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, l)) {
      used = l;
      break;
    }
  bool own_locale = false;
  if (!used && build_comma_locale(dir_)) {
    setenv("LOCPATH", dir_.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "comma")) used = "comma";
    own_locale = true;
  }
  if (!used) {
    if (own_locale) unsetenv("LOCPATH");
    GTEST_SKIP() << "no comma-decimal locale available";
  }
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  const std::string p = file("loc.mps",
                             "NAME l\nROWS\n N o\n L r\nCOLUMNS\n    x o 1.5 r 2.25e-1\nRHS\n"
                             "    B r 1.5D2\nENDATA\n");
  const int rc = PMreadMPSFile(model_, p.c_str(), 0);
  const std::string out = path("loc_out.mps");
  const int wrc = rc == 0 ? PMwriteMPSFile(model_, out.c_str(), 1) : -1;
  const LpData d = get_lp(model_);
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (own_locale) unsetenv("LOCPATH");
  EXPECT_STREQ(probe, "1,5") << "the locale " << used << " is in force";
  ASSERT_EQ(rc, 0) << used;
  EXPECT_EQ(d.c[0], 1.5);
  EXPECT_EQ(d.values[0], 0.225);
  EXPECT_EQ(d.b[0], 150);  // a Fortran exponent letter
  ASSERT_EQ(wrc, 0);
  const std::string written = iotest::read_file(out);
  EXPECT_NE(written.find("         1.5\n"), std::string::npos) << written;
  EXPECT_NE(written.find("       0.225\n"), std::string::npos) << written;
}

TEST(MpsText, NumberFieldsAndHelpers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5},        {"   -2", true, -2},     {"+3", true, 3},
      {"1e3", true, 1000},       {"2.5D-1", true, 0.25}, {".5", true, 0.5},
      {"1e400", true, HUGE_VAL}, {"1e-400", true, 0},    {"", false, 0},
      {"   ", false, 0},         {"1.5 ", false, 0},     {"abc", false, 0},
      {"1,5", false, 0},         {"--1", false, 0},      {"inf", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -7;
    EXPECT_EQ(pm::mps_parse_number(c.text, std::strlen(c.text), &v), c.ok);
    if (c.ok) EXPECT_EQ(v, c.value);
  }
  EXPECT_EQ(pm::PMI_IsNumber(nullptr), 0);
  EXPECT_EQ(pm::PMI_IsNumber("  -1.5E+3"), 0);
  EXPECT_EQ(pm::PMI_IsNumber("1.5 "), PMERR_BAD_MODEL_FILE);
  EXPECT_EQ(pm::PMstrcmp(nullptr, "a"), -1);
  EXPECT_EQ(pm::PMstrncmp("abc", "abd", 2), 0);
  char t[] = "  \t trim me \n ";
  EXPECT_STREQ(pm::PMI_strtrim(t), "trim me");
  char* r = pm::PMI_strrep("a.b.c", ".", "::");
  EXPECT_STREQ(r, "a::b::c");
  std::free(r);
  const char* same = "abc";
  EXPECT_EQ(pm::PMI_strrep(same, "x", "y"), same);
  EXPECT_EQ(pm::PMI_strrep(nullptr, "x", "y"), nullptr);
  EXPECT_EQ(pm::PMI_IsFileExist("/"), 1);
  EXPECT_EQ(pm::PMI_IsFileExist("/no/such/file"), 0);
}

// ---------------------------------------------------------------------------
// Public models: every file read in its own form and compared with an
// independent reading of the same file.

struct RefModel {
  int m = 0, n = 0;
  long nnz = 0;
  double constant = 0;
  std::map<std::string, int> rows;  // constraint rows
  std::vector<char> row_types;
  std::vector<double> rhs, range;
  std::vector<bool> ranged;
  std::map<std::string, int> cols;
  std::vector<double> obj, lower, upper;
  std::vector<std::map<int, double>> entries;
};

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Fixed-field reading of a linear MPS file (no markers other than integer
// blocks, one RHS/RANGES/BOUNDS set), names trimmed.
bool read_reference(std::istream& in, RefModel* r) {
  std::string line, section, objective;
  auto field = [&](std::size_t from, std::size_t to) {
    if (line.size() < from) return std::string();
    return trim(line.substr(from - 1, std::min(to, line.size()) - from + 1));
  };
  std::string rhs_set, range_set, bound_set;
  bool rhs_seen = false, range_seen = false, bound_seen = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '*') continue;
    if (line[0] != ' ') {
      section = line.substr(0, line.find(' '));
      if (section == "ENDATA") return true;
      continue;
    }
    if (trim(line).empty()) continue;
    const std::string f1 = field(2, 3), f2 = field(5, 12), f3 = field(15, 22), f4 = field(25, 36),
                      f5 = field(40, 47), f6 = field(50, 61);
    if (section == "ROWS") {
      if (f1 == "N") {
        if (objective.empty()) objective = f2;
        continue;
      }
      r->rows[f2] = r->m++;
      r->row_types.push_back(f1[0]);
      r->rhs.push_back(0);
      r->range.push_back(0);
      r->ranged.push_back(false);
    } else if (section == "COLUMNS") {
      if (f3 == "'MARKER'") continue;
      if (!r->cols.count(f2)) {
        r->cols[f2] = r->n++;
        r->obj.push_back(0);
        r->lower.push_back(0);
        r->upper.push_back(kInf);
        r->entries.emplace_back();
      }
      const int j = r->cols[f2];
      for (const auto& [row, value] : {std::pair{f3, f4}, std::pair{f5, f6}}) {
        if (row.empty()) continue;
        const double v = std::stod(value);
        if (row == objective) r->obj[static_cast<std::size_t>(j)] = v;
        else if (r->rows.count(row)) r->entries[static_cast<std::size_t>(j)].emplace(r->rows[row], v);
      }
    } else if (section == "RHS" || section == "RANGES") {
      std::string& set = section == "RHS" ? rhs_set : range_set;
      bool& seen = section == "RHS" ? rhs_seen : range_seen;
      if (!seen) set = f2, seen = true;
      if (f2 != set) continue;
      for (const auto& [row, value] : {std::pair{f3, f4}, std::pair{f5, f6}}) {
        if (row.empty()) continue;
        const double v = std::stod(value);
        if (section == "RHS") {
          if (row == objective) r->constant = -v;
          else if (r->rows.count(row)) r->rhs[static_cast<std::size_t>(r->rows[row])] = v;
        } else {
          r->range[static_cast<std::size_t>(r->rows[row])] = v;
          r->ranged[static_cast<std::size_t>(r->rows[row])] = true;
        }
      }
    } else if (section == "BOUNDS") {
      if (!bound_seen) bound_set = f2, bound_seen = true;
      if (f2 != bound_set) continue;
      if (!r->cols.count(f3)) return false;
      const std::size_t j = static_cast<std::size_t>(r->cols[f3]);
      const double v = f4.empty() ? 0 : std::stod(f4);
      if (f1 == "UP") r->upper[j] = v;
      else if (f1 == "LO") r->lower[j] = v;
      else if (f1 == "FX") r->lower[j] = r->upper[j] = v;
      else if (f1 == "FR") r->lower[j] = -kInf, r->upper[j] = kInf;
      else if (f1 == "MI") r->lower[j] = -kInf;
      else if (f1 == "PL") r->upper[j] = kInf;
      else return false;
    }
  }
  return false;
}

std::string data_dir() {
#ifdef PEMLO_SHARED_DATA_DIR
  return PEMLO_SHARED_DATA_DIR;
#else
  return "";
#endif
}

std::vector<std::string> netlib_names() {
  std::vector<std::string> names;
  std::ifstream ref(data_dir() + "/netlib/reference.tsv");
  std::string line;
  std::getline(ref, line);
  while (std::getline(ref, line))
    if (!line.empty()) names.push_back(line.substr(0, line.find('\t')));
  return names;
}

TEST_F(IoTest, NetlibModelsMatchAnIndependentReading) {
  const std::vector<std::string> names = netlib_names();
  if (names.empty()) GTEST_SKIP() << "no shared netlib data";
  const std::size_t count = static_cast<std::size_t>(pm_test::scaled(static_cast<int>(names.size()), 8));
  for (std::size_t k = 0; k < count; ++k) {
    const std::string& name = names[k];
    SCOPED_TRACE(name);
    const std::string p = data_dir() + "/netlib/" + name + ".mps.gz";
    ASSERT_EQ(PMreadMPSFile(fresh_model(), p.c_str(), 1), 0);
    const LpData d = get_lp(model_);
    // the reference reading of the decompressed text
    gzFile gz = gzopen(p.c_str(), "rb");
    ASSERT_NE(gz, nullptr);
    std::string text;
    char buf[65536];
    for (int got; (got = gzread(gz, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(got));
    gzclose(gz);
    std::istringstream in(text);
    RefModel r;
    ASSERT_TRUE(read_reference(in, &r));
    int slacks = 0;
    long nnz = 0;
    for (int i = 0; i < r.m; ++i)
      if (r.ranged[static_cast<std::size_t>(i)] && !(r.row_types[static_cast<std::size_t>(i)] == 'E' &&
                                                     r.range[static_cast<std::size_t>(i)] == 0))
        ++slacks;
    for (const auto& e : r.entries) nnz += static_cast<long>(e.size());
    ASSERT_EQ(d.m, r.m);
    ASSERT_EQ(d.n, r.n + slacks);
    ASSERT_EQ(d.nnz, nnz + slacks);
    EXPECT_EQ(d.constant, r.constant);
    int mismatches = 0;
    for (int j = 0; j < r.n; ++j) {
      const std::size_t jj = static_cast<std::size_t>(j);
      const auto found = r.cols.find(trim(d.col_names[jj]));
      ASSERT_NE(found, r.cols.end()) << d.col_names[jj];
      const std::size_t rr = static_cast<std::size_t>(found->second);
      if (d.c[jj] != r.obj[rr] || d.lower[jj] != r.lower[rr] ||
          d.upper[jj] != (r.upper[rr] > 1e28 ? kInf : r.upper[rr]))
        ++mismatches;
      std::map<int, double> expect;
      for (const auto& [row, v] : r.entries[rr]) expect[row] = v;
      if (d.column(j) != expect) ++mismatches;
    }
    for (int i = 0; i < r.m; ++i) {
      const std::size_t ii = static_cast<std::size_t>(i);
      if (d.b[ii] != r.rhs[ii]) ++mismatches;
      const char t = r.ranged[ii] && !(r.row_types[ii] == 'E' && r.range[ii] == 0) ? 'E' : r.row_types[ii];
      if (d.types[ii] != t) ++mismatches;
      const auto row = r.rows.find(trim(d.row_names[ii]));
      if (row == r.rows.end() || row->second != i) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// The sample models: each in the form it is written in.
TEST_F(IoTest, SampleModelsRead) {
  struct Sample {
    const char* name;
    int type;
    int rows, cols;
  };
  const Sample samples[] = {
      {"afiro.mps", 1, 27, 32},   {"hello.mps", 0, 21, 53 + 21},  {"exmip1.mps", 1, 5, 10},
      {"p0033.mps", 1, 16, 33},   {"tp3.mps", 1, -1, -1},         {"galenet.mps", 1, -1, -1},
  };
  // a separate SOS section is not part of this format
  if (data_dir().empty() || !pm::PMI_IsFileExist((data_dir() + "/sample/afiro.mps").c_str()))
    GTEST_SKIP() << "no shared sample data";
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.name);
    const std::string p = data_dir() + "/sample/" + s.name;
    ASSERT_EQ(PMreadMPSFile(fresh_model(), p.c_str(), s.type), 0);
    const LpData d = get_lp(model_);
    if (s.rows >= 0) EXPECT_EQ(d.m, s.rows);
    if (s.cols >= 0) EXPECT_EQ(d.n, s.cols);
  }
  EXPECT_EQ(PMreadMPSFile(fresh_model(), (data_dir() + "/sample/conic.mps").c_str(), 0),
            PMERR_BAD_MODEL_FILE);
  int line = 0;
  PMgetFileError(model_, &line, nullptr);
  EXPECT_EQ(line, 32);
}

}  // namespace
