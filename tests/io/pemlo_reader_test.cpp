// Pemlo text readers, hand-written and grammar-driven: small texts whose
// models are written out by hand, the refusals, the grammar's messages, two
// grammar reads on two threads at once, and round trips through the Pemlo
// writer on shared models solved to their reference objectives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "io_fixture.h"
#include "text_models.h"

namespace {

using iotest::IoTest;
using iotest::LpData;
using iotest::get_lp;

constexpr double kInf = 1e30;
constexpr int kGrammarBit = texttest::kGrammarBit;

class PemloReaderTest : public texttest::TextReaderTest {
 protected:
  int read_hand(const std::string& text) {
    return PMreadPEMLOStream(fresh_model(), text.c_str(), static_cast<int>(text.size()));
  }
  // Through PMreadPEMLOFile with the grammar bit set.
  int read_grammar(const std::string& text, const std::string& name = "g.rur") {
    const std::string p = file(name, text);
    fresh_model();
    EXPECT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_COPY_MODE, kGrammarBit), 0);
    return PMreadPEMLOFile(model_, p.c_str());
  }
  int error_line() {
    int line = -1;
    char message[PM_MAX_ERRMSG_LENGTH];
    EXPECT_EQ(PMgetFileError(model_, &line, message), 0);
    return line;
  }
};

TEST_F(PemloReaderTest, SmallModelByBothReaders) {
  const std::string text = "TITLE small\nMAX 2 x + 3 y\nST\nc1) x + y < 4\nEND\nSUB x 3\nINT y\n";
  for (int grammar = 0; grammar < 2; ++grammar) {
    SCOPED_TRACE(grammar ? "grammar" : "hand");
    ASSERT_EQ(grammar ? read_grammar(text) : read_hand(text), 0);
    const LpData d = get_lp(model_);
    ASSERT_EQ(d.n, 2);
    ASSERT_EQ(d.m, 1);
    EXPECT_EQ(d.sense, -1);
    EXPECT_EQ(d.col_names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(d.row_names, (std::vector<std::string>{"c1"}));
    EXPECT_EQ(d.c[0], 2);
    EXPECT_EQ(d.c[1], 3);
    EXPECT_EQ(d.types[0], 'L');
    EXPECT_EQ(d.b[0], 4);
    EXPECT_EQ(d.upper[0], 3);
    EXPECT_EQ(d.var_types[1], 'B');
    EXPECT_EQ(d.lower[1], 0);
    EXPECT_EQ(d.upper[1], 1);
    if (!grammar) EXPECT_EQ(d.title, "small");
  }
  // without a title a stream is named after its address, a file after its path
  const std::string untitled = text.substr(text.find('\n') + 1);
  ASSERT_EQ(read_hand(untitled), 0);
  EXPECT_EQ(get_lp(model_).title.rfind("stream_", 0), 0u);
  const std::string p = file("small.rur", untitled);
  ASSERT_EQ(PMreadPEMLOFile(fresh_model(), p.c_str()), 0);
  EXPECT_EQ(get_lp(model_).title, p);
}

TEST_F(PemloReaderTest, StatementsTable) {
  struct Case {
    const char* tail;  // after "MIN x + y\nST\nx + y >= 1\nEND\n"
    int code;
    double x_lower, x_upper, y_lower, y_upper;
    int line;  // of the failure
  };
  const Case cases[] = {
      {"FREE z\ny\n", 0, 0, kInf, -kInf, kInf, 0},  // unknown z keeps FREE open
      {"FREE x\ny\n", PMERR_ERROR_IN_INPUT, 0, 0, 0, 0, 6},
      {"SLB x -5\n", 0, -5, kInf, 0, kInf, 0},
      {"SLB x\n", PMERR_ERROR_IN_INPUT, 0, 0, 0, 0, 5},
      {"SUB x 2.5e1\n", 0, 0, 25, 0, kInf, 0},
      {"SUB x 3 junk\n", PMERR_ERROR_IN_INPUT, 0, 0, 0, 0, 5},
      {"GIN x\nSLB   y   -1\n", 0, 0, kInf, -1, kInf, 0},
      {"INT zz\nFREE y\n", 0, 0, kInf, -kInf, kInf, 0},
      {"not a statement\n", 0, 0, kInf, 0, kInf, 0},  // after END: ignored
  };
  for (const Case& c : cases) {
    const std::string text = std::string("MIN x + y\nST\nx + y >= 1\nEND\n") + c.tail;
    SCOPED_TRACE(text);
    ASSERT_EQ(read_hand(text), c.code);
    if (c.code) {
      EXPECT_EQ(error_line(), c.line);
      continue;
    }
    const LpData d = get_lp(model_);
    EXPECT_EQ(d.lower[0], c.x_lower);
    EXPECT_EQ(d.upper[0], c.x_upper);
    EXPECT_EQ(d.lower[1], c.y_lower);
    EXPECT_EQ(d.upper[1], c.y_upper);
  }
}

TEST_F(PemloReaderTest, HandReaderRefusals) {
  struct Case {
    std::string text;
    int code;
    int line;
  };
  const Case cases[] = {
      {"MAX x\nEND\n", PMERR_ERROR_IN_INPUT, 2},  // no ST: END is read in the objective
      {"MAX x\n", PMERR_ERROR_IN_INPUT, 1},
      {"x + y\n", PMERR_ERROR_IN_INPUT, 1},
      {"\n", PMERR_BAD_MODEL_FILE, 1},
      {"MIN x\nST\nc) x >= 1\nc) x <= 2\n", PMERR_BAD_MODEL_FILE, 4},
      {"MIN x\nST\n" + std::string(1025, 'x') + " >= 1\n", PMERR_BAD_MODEL_FILE, 3},
      {"MIN x\nST\n" + std::string(256, 'x') + " >= 1\n", PMERR_ERROR_IN_INPUT, 3},
      {"MIN x\nST\nx : y >= 1\n", PMERR_ERROR_IN_INPUT, 3},
      {"MIN x\nST\nx >= 1\nEND\nSUB x\n", PMERR_ERROR_IN_INPUT, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    ASSERT_EQ(read_hand(c.text), c.code);
    EXPECT_EQ(error_line(), c.line);
    ASSERT_EQ(PMreadPEMLOStream(model_, "MIN x\nST\nx>=1\n", 14), 0);  // readable again
  }
  EXPECT_EQ(PMreadPEMLOStream(fresh_model(), "", 0), PMERR_BAD_MODEL_FILE);
  EXPECT_EQ(PMreadPEMLOFile(fresh_model(), file("empty.rur", "").c_str()), PMERR_BAD_MODEL_FILE);
  EXPECT_EQ(PMreadPEMLOFile(fresh_model(), path("none.rur").c_str()), PMERR_CANNOT_OPEN_FILE);
  // a loaded model is refused and kept
  ASSERT_EQ(read_hand("MIN x\nST\nx >= 1\n"), 0);
  EXPECT_EQ(PMreadPEMLOStream(model_, "MIN a\nST\na>=1\n", 14), PMERR_ALREADY_LOADED);
  EXPECT_EQ(get_lp(model_).col_names, (std::vector<std::string>{"x"}));
  EXPECT_EQ(PMreadPEMLOFileX(model_, file("again.rur", "MIN a\nST\na>=1\n").c_str()),
            PMERR_ALREADY_LOADED);
  // compressed files are read by the hand reader
  ASSERT_EQ(PMreadPEMLOFile(fresh_model(), file("z.rur.gz", "MIN x\nST\nx >= 1\n").c_str()), 0);
}

TEST_F(PemloReaderTest, GrammarExampleArrays) {
  ASSERT_EQ(read_grammar("MAX 3x + 2y ST c1) x + y <= 4 END"), 0);
  const LpData d = get_lp(model_);
  ASSERT_EQ(d.n, 2);
  ASSERT_EQ(d.m, 1);
  EXPECT_EQ(d.sense, -1);
  EXPECT_EQ(d.col_names, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(d.row_names, (std::vector<std::string>{"c1"}));
  EXPECT_EQ(d.c[0], 3);
  EXPECT_EQ(d.c[1], 2);
  EXPECT_EQ(d.column(0), (std::map<int, double>{{0, 1}}));
  EXPECT_EQ(d.column(1), (std::map<int, double>{{0, 1}}));
  EXPECT_EQ(d.b[0], 4);
  EXPECT_EQ(d.types[0], 'L');
  EXPECT_EQ(d.lower[0], 0);
  EXPECT_EQ(d.upper[1], kInf);
}

TEST_F(PemloReaderTest, GrammarTable) {
  struct Case {
    const char* text;
    int code;
    const char* message;  // on standard error, "" none checked
    double x_coefficient, x_lower, x_upper;
  };
  const Case cases[] = {
      {"MIN x ST x >= -2", 0, "", 1, 0, kInf},
      {"MIN x ST r) >= -2 x >= 1", 0, "", 1, 0, kInf},
      {"MAX x ST x + 2x - x <= 1", 0, "", 2, 0, kInf},
      {"MAX x ST x <= 1 END SUB x 5 SLB x -3 FREE y", 0, "", 1, -3, 5},
      {"MAX x ST x <= 1 END SUB x - 5", 0, "", 1, 0, -5},
      {"MAX x ST x <= 1 ! SUB x 5\n", 0, "", 1, 0, kInf},
      {"MAX x + 7.5 ST x <= 1", 0, "", 1, 0, kInf},  // the objective constant
      {"MAX x y ST x <= 1", PMERR_BAD_MODEL_FILE,
       "Parsing Error: parse error\nConstraint=1 Term=0\n", 0, 0, 0},
      {"MAX x ST x + 3 >= 1", PMERR_BAD_MODEL_FILE,
       "Parsing Error: parse error\nConstraint=1 Term=1\n", 0, 0, 0},
      {"MAX x ST x <= 1 QCP", PMERR_NOT_SUPPORTED, "", 0, 0, 0},
      {"MAX x ST x <= 1 END SUB x 5 junk", PMERR_BAD_MODEL_FILE, "", 0, 0, 0},
      {"MAX 3 * x ST x <= 1", 0, "LEX ERROR: *\n", 1, 0, kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    const int rc = read_grammar(c.text);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, c.code);
    if (*c.message) EXPECT_EQ(err, c.message);
    if (rc) {
      ASSERT_EQ(PMreadPEMLOFileX(model_, file("ok.rur", "MIN x ST x>=1").c_str()), 0);
      continue;
    }
    const LpData d = get_lp(model_);
    const int x = d.col("x");
    ASSERT_EQ(x, 0);
    EXPECT_EQ(d.column(0).at(d.m - 1), c.x_coefficient);
    EXPECT_EQ(d.lower[0], c.x_lower);
    EXPECT_EQ(d.upper[0], c.x_upper);
  }
  ASSERT_EQ(read_grammar("MAX x + 7.5 ST x <= 1"), 0);
  EXPECT_EQ(get_lp(model_).constant, 7.5);
  ASSERT_EQ(read_grammar("MIN x + y + z ST x + y + z >= 1 INT 2 INT z"), 0);
  EXPECT_EQ(get_lp(model_).var_types, (std::vector<char>{'I', 'I', 'B', 'C'}));
  // a name over the token limit is refused, not cut
  ASSERT_EQ(read_grammar("MIN " + std::string(200, 'a') + " ST x >= 1"), PMERR_BAD_MODEL_FILE);
  ASSERT_EQ(read_grammar("MIN " + std::string(199, 'a') + " ST x >= 1"), 0);
}

TEST_F(PemloReaderTest, GrammarReadsOnTwoThreadsAtOnce) {
  std::string a = "MIN x1", b = "MAX y1";
  for (int k = 2; k <= 400; ++k) {
    a += " + x" + std::to_string(k);
    b += " + " + std::to_string(k) + " y" + std::to_string(k);
  }
  a += "\nST\nx1 + x2 >= 1\n";
  b += "\nST\ny1 + y2 <= 1\n";
  const std::string pa = file("a.rur", a), pb = file("b.rur", b);
  for (int round = 0; round < 10; ++round) {
    pPMmodel ma = nullptr, mb = nullptr;
    int error = 0;
    ma = PMcreateModel(env_, &error);
    mb = PMcreateModel(env_, &error);
    int ra = -1, rb = -1;
    std::thread ta([&] { ra = PMreadPEMLOFileX(ma, pa.c_str()); });
    std::thread tb([&] { rb = PMreadPEMLOFileX(mb, pb.c_str()); });
    ta.join();
    tb.join();
    ASSERT_EQ(ra, 0);
    ASSERT_EQ(rb, 0);
    const LpData da = get_lp(ma), db = get_lp(mb);
    ASSERT_EQ(da.n, 400);
    ASSERT_EQ(db.n, 400);
    EXPECT_EQ(da.sense, 1);
    EXPECT_EQ(db.sense, -1);
    EXPECT_EQ(da.col_names[399], "x400");
    EXPECT_EQ(db.c[399], 400);
    PMdeleteModel(&ma);
    PMdeleteModel(&mb);
  }
}

// ---- round trips through the writer ----

TEST_F(PemloReaderTest, NetlibRoundTripSubset) {
  if (!texttest::have_netlib()) GTEST_SKIP() << "no shared netlib data";
  std::vector<pm_test::NetlibEntry> models;
  ASSERT_TRUE(pm_test::netlib_selection(texttest::data_dir() + "/netlib", &models));
  for (const auto& e : models)
    if (e.name == "afiro" || e.name == "sc50a" || e.name == "adlittle" || e.name == "e226" ||
        e.name == "boeing1")
      pemlo_round_trip(e.name, std::stod(e.value));
}

TEST_F(PemloReaderTest, NamesStartingWithADigitReadBackAsOneName) {
  const double c[] = {1, 2};
  const double b[] = {4};
  const int starts[] = {0, 1, 2};
  const double values[] = {1, 1};
  const int rows[] = {0, 0};
  const double lower[] = {0, 0};
  const double upper[] = {kInf, kInf};
  ASSERT_EQ(PMloadLPData(model_, 1, 2, 1, 0.0, c, b, "G", 2, starts, nullptr, values, rows, lower,
                         upper),
            0);
  char r[] = "117ROW", x[] = "117FHR", y[] = "*Y";  // (starts a reader would not take)
  char* row_names[] = {r};
  char* col_names[] = {x, y};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, row_names,
                           col_names, nullptr),
            0);
  const std::string p = path("digits.rur");
  ASSERT_EQ(PMwritePEMLOFile(model_, p.c_str()), 0);
  ASSERT_EQ(PMreadPEMLOFile(fresh_model(), p.c_str()), 0);
  const LpData d = get_lp(model_);
  EXPECT_EQ(d.col_names, (std::vector<std::string>{"_117FHR", "_*Y"}));
  EXPECT_EQ(d.row_names, (std::vector<std::string>{"117ROW"}));
  EXPECT_EQ(d.c[0], 1);
  EXPECT_EQ(d.c[1], 2);

  // names that differ only in replaced characters stay two names
  char a[] = "A-B", b2[] = "A+B";
  char* same[] = {a, b2};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, same,
                           nullptr),
            0);
  ASSERT_EQ(PMwritePEMLOFile(model_, p.c_str()), 0);
  ASSERT_EQ(PMreadPEMLOFile(fresh_model(), p.c_str()), 0);
  const LpData e = get_lp(model_);
  ASSERT_EQ(e.n, 2);
  EXPECT_EQ(e.col_names, (std::vector<std::string>{"A_B", "A_B_1"}));
  EXPECT_EQ(e.c[1], 2);
}

}  // namespace
