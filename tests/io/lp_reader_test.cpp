// LP-format reader: the tokenizer primitives, small texts whose models are
// written out by hand, the refusals with their line numbers, and the
// outside oracle: LP files written by GLPK from the shared MPS models read
// and solve to the reference objectives.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "io/text_tokens.h"
#include "io_fixture.h"
#include "text_models.h"

namespace {

using iotest::IoTest;
using iotest::LpData;
using iotest::get_lp;

constexpr double kInf = 1e30;

TEST(TextTokens, KeywordPatterns) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  const Case cases[] = {
      {"max[imize]", "MAX x", true},          {"max[imize]", "Maxim\n", true},
      {"max[imize]", "maximize", true},       {"max[imize]", "max<", true},
      {"max[imize]", "max:", false},          {"max[imize]", "maximum", false},
      {"s[ubject][   ]t[o]", "st", true},     {"s[ubject][   ]t[o]", "s t", true},
      {"s[ubject][   ]t[o]", "subject to", true}, {"s[ubject][   ]t[o]", "subjectto", true},
      {"s[ubject][   ]t[o]", "subject    to", false}, {"s[.][    ]t[.]", "s.t.", true},
      {"bin[aries]", "binaries", true},       {"bin[ary]", "binaries", false},
  };
  for (const Case& c : cases) {
    const char* cursor = c.text;
    EXPECT_EQ(pm::pmi_isKeyword(&cursor, c.pattern), c.match) << c.pattern << " on " << c.text;
    EXPECT_EQ(cursor != c.text, c.match);
  }
}

TEST(TextTokens, ValuesSensesAndRowNames) {
  struct ValueCase {
    const char* text;
    double value;
    const char* rest;
  };
  const ValueCase values[] = {{".5 x", 0.5, "x"},   {"-x", -1.0, "x"},      {"2.5e-3y", 0.0025, "y"},
                              {"3e1x", 30.0, "x"},  {"3 e1", 3.0, "e1"},    {"+", 1.0, ""},
                              {"1e400", HUGE_VAL, ""}, {"-1e-400", -0.0, ""}};
  for (const ValueCase& c : values) {
    const char* cursor = c.text;
    double v = 0;
    ASSERT_TRUE(pm::pmi_readValue(&cursor, &v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_STREQ(cursor, c.rest) << c.text;
  }
  const std::string long_number(300, '1');
  const char* cursor = long_number.c_str();
  double v = 0;
  EXPECT_FALSE(pm::pmi_readValue(&cursor, &v));
  EXPECT_EQ(cursor, long_number.c_str());

  struct SenseCase {
    const char* text;
    char sense;
  };
  const SenseCase senses[] = {{"<", '<'}, {"<=", '<'}, {"=<", '<'}, {">=", '>'},
                              {"=>", '>'}, {"=", '='}, {"==", '='}, {"x", 0}};
  for (const SenseCase& c : senses) {
    const char* t = c.text;
    EXPECT_EQ(pm::pmi_readSense(&t), c.sense) << c.text;
  }

  char name[pm::kTextTokenLimit + 1];
  const char* t = "c1 : x + y";
  EXPECT_EQ(pm::pmi_isRowname(&t, name, nullptr, ':'), pm::RowNameResult::kFound);
  EXPECT_STREQ(name, "c1");
  EXPECT_STREQ(t, " x + y");
  t = ": x";
  EXPECT_EQ(pm::pmi_isRowname(&t, name, nullptr, ':'), pm::RowNameResult::kNone);
  EXPECT_STREQ(t, " x");
  t = "x + y";
  EXPECT_EQ(pm::pmi_isRowname(&t, name, nullptr, ':'), pm::RowNameResult::kNone);
  EXPECT_STREQ(t, "x + y");
  const std::string long_name = std::string(300, 'a') + ": x";
  t = long_name.c_str();
  EXPECT_EQ(pm::pmi_isRowname(&t, name, nullptr, ':'), pm::RowNameResult::kTooLong);
}

TEST(TextTokens, LineCompaction) {
  struct Case {
    const char* line;
    const char* tokens;
  };
  const Case cases[] = {{"x--3 y", "x+3 y"},
                        {"2 x - -3 y <= 5", "2 x+3 y<=5"},
                        {"3 .5 x", "3.5 x"},
                        {"a   +   b", "a+ b"},
                        {"", ""}};
  for (const Case& c : cases) {
    std::string out;
    pm::pmi_compactLine(c.line, &out);
    EXPECT_EQ(out, c.tokens) << c.line;
  }
}

TEST(TextTokens, LinesOfAnInMemoryText) {
  const std::string text = "ab\ncd";
  char buffer[8];
  long position = 0;
  ASSERT_NE(pm::pmi_sgets(buffer, 8, text.c_str(), static_cast<long>(text.size()), &position), nullptr);
  EXPECT_STREQ(buffer, "ab\n");
  ASSERT_NE(pm::pmi_sgets(buffer, 8, text.c_str(), static_cast<long>(text.size()), &position), nullptr);
  EXPECT_STREQ(buffer, "cd");  // the last line without a line feed
  EXPECT_EQ(pm::pmi_sgets(buffer, 8, text.c_str(), static_cast<long>(text.size()), &position), nullptr);
  const std::string longer = "abcdefghij\n";
  position = 0;
  EXPECT_EQ(pm::pmi_sgets(buffer, 8, longer.c_str(), static_cast<long>(longer.size()), &position), nullptr);
  EXPECT_EQ(std::strlen(buffer), 7u);
}

class LpReaderTest : public IoTest {
 protected:
  int read(const std::string& text) {
    return PMreadLPStream(fresh_model(), text.c_str(), static_cast<int>(text.size()));
  }
  int error_line() {
    int line = -1;
    char message[PM_MAX_ERRMSG_LENGTH];
    EXPECT_EQ(PMgetFileError(model_, &line, message), 0);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Error at line %d.", line);
    EXPECT_STREQ(message, expected);
    return line;
  }
};

TEST_F(LpReaderTest, SmallModelAsWrittenByHand) {
  const std::string text =
      "Maximize\n obj: 2 x + 3 y\nSubject To\n c1: x + y <= 4\n x - y >= -2\nBounds\n x <= 3\nEnd\n";
  ASSERT_EQ(read(text), 0);
  const LpData d = get_lp(model_);
  ASSERT_EQ(d.n, 2);
  ASSERT_EQ(d.m, 2);
  EXPECT_EQ(d.sense, -1);
  EXPECT_EQ(d.col_names, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(d.row_names, (std::vector<std::string>{"c1", "R0000001"}));
  EXPECT_EQ(d.c[0], 2);
  EXPECT_EQ(d.c[1], 3);
  EXPECT_EQ(d.types[0], 'L');
  EXPECT_EQ(d.b[0], 4);
  EXPECT_EQ(d.types[1], 'G');
  EXPECT_EQ(d.b[1], -2);
  EXPECT_EQ(d.upper[0], 3);
  EXPECT_EQ(d.upper[1], kInf);
  EXPECT_EQ(d.lower[0], 0);
  EXPECT_EQ(d.column(0), (std::map<int, double>{{0, 1}, {1, 1}}));
  EXPECT_EQ(d.column(1), (std::map<int, double>{{0, 1}, {1, -1}}));
  int status = 0;
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  double obj = 0;
  ASSERT_EQ(PMgetInfo(model_, PM_DINFO_POBJ, &obj), 0);
  EXPECT_NEAR(obj, 11.0, 1e-9);  // x = 3, y = 1 by hand
}

// One fragment in a fixed frame; the column or bound it shows.
TEST_F(LpReaderTest, TermsAndBoundsTable) {
  struct Case {
    const char* objective;
    const char* row;
    const char* bounds;
    const char* column;
    double coefficient;  // in the row
    double lower, upper;
  };
  const Case cases[] = {
      {"x + y", "x + x + y >= 1", "", "x", 2, 0, kInf},
      {"x + y", "2 x - -3 y <= 5", "", "y", 3, 0, kInf},
      {"x + y", "x + y >= 1", "-inf <= x <= +inf", "x", 1, -kInf, kInf},
      {"x + y", "x + y >= 1", "x free", "x", 1, -kInf, kInf},
      {"x + y", "x + y >= 1", "x >= -INFINITY", "x", 1, -kInf, kInf},
      {"x + y", "x + y >= 1", "2 <= x <= 5 y <= 4", "x", 1, 2, 5},
      {"x + y", "x + y >= 1", "x = 7", "x", 1, 7, 7},
      {"x + y", "x + y >= 1", "nosuch <= 4", "x", 1, 0, kInf},
      {"x + y", "3\n x + y >= 1", "", "x", 3, 0, kInf},  // coefficient carried over
      {"x + y", "3 e1 + x + y >= 1", "", "e1", 3, 0, kInf},
      {"x + y", "3e1x + y >= 1", "", "x", 30, 0, kInf},
  };
  for (const Case& c : cases) {
    const std::string text = std::string("min ") + c.objective + "\nst\n" + c.row + "\nbounds\n" +
                             c.bounds + "\nend\n";
    SCOPED_TRACE(text);
    ASSERT_EQ(read(text), 0);
    const LpData d = get_lp(model_);
    const int j = d.col(c.column);
    ASSERT_GE(j, 0);
    EXPECT_EQ(d.column(j).at(0), c.coefficient);
    EXPECT_EQ(d.lower[static_cast<std::size_t>(j)], c.lower);
    EXPECT_EQ(d.upper[static_cast<std::size_t>(j)], c.upper);
  }
}

TEST_F(LpReaderTest, ObjectiveConstantAndIntegerSections) {
  ASSERT_EQ(read("min 3 x1 + 2 x2 + 1.5\nst\nx1 + x2 >= 1\nbinary\nx2\ngenerals\nx1\nend\n"), 0);
  const LpData d = get_lp(model_);
  EXPECT_EQ(d.constant, 1.5);
  EXPECT_EQ(d.c[0], 3);
  EXPECT_EQ(d.var_types[0], 'I');
  EXPECT_EQ(d.var_types[1], 'B');
  EXPECT_EQ(d.upper[1], 1);
  EXPECT_EQ(d.upper[0], kInf);  // generals keep the bounds
}

TEST_F(LpReaderTest, LinesAfterEndAndALastLineWithoutLineFeed) {
  ASSERT_EQ(read("min x + y\nst\nx + y >= 1\nend\nthis is ignored\nbounds\nx <= 2"), 0);
  const LpData d = get_lp(model_);
  EXPECT_EQ(d.upper[0], 2);
}

TEST_F(LpReaderTest, RefusalsWithTheirLines) {
  struct Case {
    std::string text;
    int code;
    int line;
  };
  const Case cases[] = {
      {"min: 3x\nst\nx >= 1\nend\n", PMERR_ERROR_IN_INPUT, 1},
      {"min x\nst\nx >= 1\nbounds\nx <= inf\nend\n", PMERR_ERROR_IN_INPUT, 5},
      {"min x\nst\nx >= 1\nbounds\ninf <= x\nend\n", PMERR_ERROR_IN_INPUT, 5},
      {"min x\nst\n" + std::string(1025, 'x') + " >= 1\nend\n", PMERR_BAD_MODEL_FILE, 3},
      {"min x\nst\nc: x >= 1\nc: x <= 4\nend\n", PMERR_BAD_MODEL_FILE, 5},
      {"", PMERR_BAD_MODEL_FILE, 0},
      {"\n\nx + y\n", PMERR_ERROR_IN_INPUT, 3},
      {"min x y\nst\nx >= 1\nend\n", PMERR_ERROR_IN_INPUT, 1},
      {"min 2 3 x\nst\nx >= 1\nend\n", PMERR_OK, 0},  // blanks between digits vanish: 23 x
      {"min x\nst\nx >= 1\nbounds\nx\nend\n", PMERR_ERROR_IN_INPUT, 5},
      {"min x\nst\n" + std::string(300, 'a') + " >= 1\nend\n", PMERR_ERROR_IN_INPUT, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    ASSERT_EQ(read(c.text), c.code);
    if (c.code == 0) continue;
    EXPECT_EQ(error_line(), c.line);
    // the model is empty and can be read into again
    int m = -1;
    ASSERT_EQ(PMreadLPStream(model_, "min x\nst\nx>=1\n", 14), 0);
    ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_CONS, &m), 0);
    EXPECT_EQ(m, 1);
  }
}

TEST_F(LpReaderTest, LoadedModelIsRefusedAndKept) {
  ASSERT_EQ(read("min x\nst\nx >= 1\nend\n"), 0);
  const std::string other = "min a + b\nst\na + b >= 1\nend\n";
  EXPECT_EQ(PMreadLPStream(model_, other.c_str(), static_cast<int>(other.size())),
            PMERR_ALREADY_LOADED);
  EXPECT_EQ(get_lp(model_).n, 1);
  EXPECT_EQ(PMreadLPFile(model_, file("m.lp", other).c_str()), PMERR_ALREADY_LOADED);
  EXPECT_EQ(PMreadLPFile(fresh_model(), path("missing.lp").c_str()), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMreadLPFile(nullptr, "x"), PMERR_NULL_POINTER);
  // compressed files read the same
  ASSERT_EQ(PMreadLPFile(fresh_model(), file("m.lp.gz", other).c_str()), 0);
  EXPECT_EQ(get_lp(model_).n, 2);
}

// ---- outside oracle: GLPK ----

class LpOracleTest : public texttest::TextReaderTest {};

TEST_F(LpOracleTest, SampleLpAndMpsGiveTheSameRelaxation) {
  const std::string dir = texttest::data_dir() + "/sample/";
  if (texttest::data_dir().empty() || !std::ifstream(dir + "exmip1.lp")) GTEST_SKIP() << "no shared sample data";
  // PMoptimize solves the LP relaxation; GLPK agrees on 3.236842105
  ASSERT_EQ(PMreadLPFile(fresh_model(), (dir + "exmip1.lp").c_str()), 0);
  EXPECT_NEAR(texttest::solve(model_), 3.236842105, 1e-8);
  ASSERT_EQ(PMreadMPSFile(fresh_model(), (dir + "exmip1.mps").c_str(), 0), 0);
  EXPECT_NEAR(texttest::solve(model_), 3.236842105, 1e-8);
}

TEST_F(LpOracleTest, GlpkLpTextsOfASubsetSolveToReference) {
  if (!texttest::have_netlib()) GTEST_SKIP() << "no shared netlib data";
  ASSERT_TRUE(texttest::have_glpsol());
  std::vector<pm_test::NetlibEntry> models;
  ASSERT_TRUE(pm_test::netlib_selection(texttest::data_dir() + "/netlib", &models));
  for (const auto& e : models)
    if (e.name == "afiro" || e.name == "sc50a" || e.name == "e226" || e.name == "forplan" ||
        e.name == "boeing1")
      lp_from_glpk(e.name, std::stod(e.value));
}

// LP text -> model -> free MPS -> GLPK's LP writer -> the LP reader: the
// same LP data and names.
TEST_F(LpOracleTest, RoundTripThroughGlpk) {
  const std::string dir = texttest::data_dir() + "/sample/";
  if (texttest::data_dir().empty() || !std::ifstream(dir + "exmip1.lp")) GTEST_SKIP() << "no shared sample data";
  ASSERT_TRUE(texttest::have_glpsol());
  const std::string sources[] = {dir + "exmip1.lp",
                                 file("small.lp", "Minimize\n obj: 2 x - 3 y - z\nSubject To\n"
                                                  " c1: x + y + z <= 4\n c2: x - y >= -2\n"
                                                  " c3: y + 2.5 z = 3\nBounds\n x <= 3\n"
                                                  " -1 <= z <= 1\n y <= 10\nGenerals\n y\nEnd\n")};
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    ASSERT_EQ(PMreadLPFile(fresh_model(), source.c_str()), 0);
    const LpData first = get_lp(model_);
    const std::string mps = path("rt.mps"), lp = path("rt.lp");
    ASSERT_EQ(PMwriteMPSFile(model_, mps.c_str(), 0), 0);
    ASSERT_EQ(texttest::run("glpsol --freemps '" + mps + "' --wlp '" + lp + "'"), 0);
    ASSERT_EQ(PMreadLPFile(fresh_model(), lp.c_str()), 0);
    texttest::expect_same_lp(first, get_lp(model_), true);
  }
}

}  // namespace
