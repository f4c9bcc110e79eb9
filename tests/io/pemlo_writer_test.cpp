// Pemlo text writer: byte-exact files of small hand-made models (the
// expected texts are written out by hand from the format), the dual writer
// on an LP whose dual is derived by hand, name cleaning, number text, and
// the refusals.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/env.h"
#include "io/pemlo_writer.h"
#include "io_fixture.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace {

using iotest::IoTest;

constexpr double kInf = PM_INFINITY;
// -1e30 as "%+.16f" prints it, trimmed: the exact value of the double.
const std::string kMinusInf = "-1000000000000000019884624838656";

TEST(PemloNames, BadCharactersBecomeUnderscores) {
  struct Case {
    const char* source;
    int length;
    const char* expected;
    int result;
  };
  const Case cases[] = {
      {"plain", 6, "plain", 5},
      {"a b\tc\nd\re", 10, "a_b_c_d_e", 9},
      {"+-<>=!)", 8, "_______", 7},
      {"x(1):y", 7, "x(1_:y", 6},  // '(' and ':' are kept
      {"longname", 4, "long", 4},  // cut at the length, no terminator written
      {"", 3, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(pm::pmi_strncpy_rmbad(buffer, c.source, c.length), c.result);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(c.result)), c.expected);
    // strncpy: the rest of the length is NUL-filled, nothing beyond it touched
    for (int k = c.result; k < c.length; ++k) EXPECT_EQ(buffer[k], '\0') << k;
    EXPECT_EQ(buffer[c.length], '#');
  }
  char untouched[4] = "abc";
  EXPECT_EQ(pm::pmi_strncpy_rmbad(untouched, nullptr, 3), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(pm::pmi_strncpy_rmbad(nullptr, "abc", 3), 0);
}

TEST(PemloNumbers, ShortestFixedTextWithSign) {
  struct Case {
    double x;
    const char* text;
  };
  const Case cases[] = {
      {2.0, "+2"},
      {0.5, "+0.5"},
      {-0.25, "-0.25"},
      {0.0, "+0"},
      {0.1, "+0.1"},
      {1000.0, "+1000"},  // zeros before the point stay
      {123.456, "+123.456"},
      {1e-17, "+0.00000000000000001"},
      {1.234567e-12, "+0.000000000001234567"},
      {-1e30, kMinusInf.c_str()},  // the exact value: also reads back
  };
  for (const Case& c : cases) {
    char buffer[pm::kPemloNumberSize];
    EXPECT_STREQ(pm::pemlo_number(buffer, c.x), c.text) << c.x;
  }
}

// Over many magnitudes the text has no exponent, reads back (strtod in the
// C locale) as the very same double, and no shorter rounding of its digits
// does.
TEST(PemloNumbers, ReadsBackExactlyAndIsShortest) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 40);
  for (int k = 0; k < 2000; ++k) {
    const double x = std::ldexp(mantissa(rng), exponent(rng) * 2);
    char got[pm::kPemloNumberSize];
    pm::pemlo_number(got, x);
    ASSERT_EQ(std::strpbrk(got, "eE"), nullptr) << got;
    ASSERT_TRUE(got[0] == '+' || got[0] == '-') << got;
    ASSERT_EQ(std::strtod(got, nullptr), x) << got;
    // one significant digit fewer (printf's rounding) no longer reads back
    const char* point = std::strchr(got, '.');
    if (point) {
      const int decimals = static_cast<int>(std::strlen(point + 1));
      char shorter[pm::kPemloNumberSize];
      std::snprintf(shorter, sizeof shorter, "%+.*f", decimals - 1, x);
      ASSERT_NE(std::strtod(shorter, nullptr), x) << got << " vs " << shorter;
    }
  }
}

TEST(PemloNames, NamesThatReadBackAsOneName) {
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {{"x", true},    {"_x", true},     {"#7", true},  {".x", true},
                        {"117FHR", false}, {"*a", false}, {".5x", false}, {"/d", false},
                        {"", false}};
  for (const Case& c : cases) EXPECT_EQ(pm::pemlo_name_start_ok(c.name), c.ok) << c.name;
}

class PemloWriterTest : public IoTest {
 protected:
  // Writes the model and returns the file's text ("<missing>" without file).
  std::string written(pPMmodel model, const std::string& name, int expected_rc = 0) {
    const std::string p = path(name);
    EXPECT_EQ(PMwritePEMLOFile(model, p.c_str()), expected_rc);
    if (access(p.c_str(), F_OK) != 0) return "<missing>";
    return iotest::read_file(p);
  }
  // x, y with costs 2, 0; c1: x + y <= 4; x in [0, 3], y free.
  void load_small(bool names) {
    const double c[] = {2, 0};
    const double b[] = {4};
    const int starts[] = {0, 1, 2};
    const double values[] = {1, 1};
    const int rows[] = {0, 0};
    const double lower[] = {0, -kInf};
    const double upper[] = {3, kInf};
    ASSERT_EQ(PMloadLPData(model_, 1, 2, 1, 0.0, c, b, "L", 2, starts, nullptr, values, rows,
                           lower, upper),
              0);
    if (!names) return;
    char c1[] = "c1", x[] = "x", y[] = "y";
    char* row_names[] = {c1};
    char* col_names[] = {x, y};
    ASSERT_EQ(PMloadNameData(model_, "small", nullptr, nullptr, nullptr, nullptr, row_names,
                             col_names, nullptr),
              0);
  }
  int models_in_env() { return pm_test::model_count(env_); }
};

TEST_F(PemloWriterTest, SmallModelWithAndWithoutNames) {
  ASSERT_NO_FATAL_FAILURE(load_small(true));
  EXPECT_EQ(written(model_, "named.rur"),
            "MINIMIZE\n"
            "   +2 x\n"
            "   +0 y\n"
            "\n"
            "SUBJECT TO\n"
            "c1)   +1 x\n"
            "   +1 y\n"
            "   < +4 \n"
            "\n"
            "END\n"
            "SUB   x +3\n"
            "FREE        y\n");
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_USE_NAMEDATA, 0), 0);
  EXPECT_EQ(written(model_, "unnamed.rur"),
            "MINIMIZE\n"
            "   +2 C0000000\n"
            "   +0 C0000001\n"
            "\n"
            "SUBJECT TO\n"
            "R0000000)   +1 C0000000\n"
            "   +1 C0000001\n"
            "   < +4 \n"
            "\n"
            "END\n"
            "SUB   C0000000 +3\n"
            "FREE C0000001\n");
}

// Maximization, a constant, 'G' and 'E' rows, every bound case, general
// integer and binary columns, and names with characters that would split
// them into several tokens. Rows list their terms by ascending column.
TEST_F(PemloWriterTest, MaximizationBoundsIntegersAndBadNames) {
  //            x     in ven  k    b    f    i01
  const double c[] = {1.5, -0.25, 3, 0, 0.1, 0};
  const double b[] = {10, -1, 3};
  const int starts[] = {0, 2, 3, 4, 5, 6, 7};
  const int rows[] = {2, 0, 0, 1, 1, 2, 2};  // x's entries given row 2 first
  const double values[] = {1, 1, 2, 1, -1, 1, 1};
  const double lower[] = {-2, -kInf, 0, 0, 2, 0};
  const double upper[] = {kInf, 5, 10, 1, 2, 1};
  ASSERT_EQ(PMloadLPData(model_, 3, 6, -1, 7.0, c, b, "LGE", 7, starts, nullptr, values, rows,
                         lower, upper),
            0);
  ASSERT_EQ(PMloadVarType(model_, "CCIBCI"), 0);
  char r0[] = "c+1", r1[] = "g>", r2[] = "eq";
  char x[] = "x", v[] = "in ven", k[] = "k", bb[] = "b", f[] = "f", i01[] = "i01";
  char* row_names[] = {r0, r1, r2};
  char* col_names[] = {x, v, k, bb, f, i01};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, row_names,
                           col_names, nullptr),
            0);
  EXPECT_EQ(written(model_, "kinds.rur"),
            "MAXIMIZE\n"
            "   +1.5 x\n"
            "   -0.25 in_ven\n"
            "   +3 k\n"
            "   +0 b\n"
            "   +0.1 f\n"
            "   +0 i01\n"
            "   +7\n"
            "\n"
            "SUBJECT TO\n"
            "c_1)   +1 x\n"
            "   +2 in_ven\n"
            "   < +10 \n"
            "g_)   +1 k\n"
            "   -1 b\n"
            "   > -1 \n"
            "eq)   +1 x\n"
            "   +1 f\n"
            "   +1 i01\n"
            "   = +3 \n"
            "\n"
            "END\n"
            "SLB          x -2\n"
            "SLB     in_ven " + kMinusInf + "\n"
            "SUB   in_ven +5\n"
            "SUB   k +10\n"
            "SUB   b +1\n"
            "SLB          f +2\n"
            "SUB   f +2\n"
            "SUB   i01 +1\n"
            "GIN         k\n"
            "INT         b\n"
            "INT       i01\n");
}

// No names at all: generated names carry the type letter and the index;
// an 'N' row is written commented out, its header included; a row without
// entries has its sense line right after the header; an empty column
// appears in the objective only.
TEST_F(PemloWriterTest, GeneratedNamesAndCommentedFreeRow) {
  const int n = 13;
  std::vector<double> c(n, 0.0), lower(n, 0.0), upper(n, kInf);
  c[0] = 1;
  c[12] = -4;
  upper[10] = 5;  // general integer
  upper[11] = 1;  // binary
  lower[12] = -kInf;
  // C0000000 in R0000000 (2) and R0000002 (1); I0000010 in R0000001 (1);
  // C0000012 in R0000000 (-1) and R0000002 (3); R0000003 has no entry.
  const int starts[] = {0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 5};
  const int rows[] = {0, 2, 1, 0, 2};
  const double values[] = {2, 1, 1, -1, 3};
  const double b[] = {1, 0, 5, 0.5};
  ASSERT_EQ(PMloadLPData(model_, 4, n, 1, 0.0, c.data(), b, "GENL", 5, starts, nullptr,
                         values, rows, lower.data(), upper.data()),
            0);
  ASSERT_EQ(PMloadVarType(model_, "CCCCCCCCCCIBC"), 0);
  std::string expected = "MINIMIZE\n   +1 C0000000\n";
  for (int j = 1; j <= 9; ++j) expected += "   +0 C000000" + std::to_string(j) + "\n";
  expected +=
      "   +0 I0000010\n"
      "   +0 B0000011\n"
      "   -4 C0000012\n"
      "\n"
      "SUBJECT TO\n"
      "R0000000)   +2 C0000000\n"
      "   -1 C0000012\n"
      "   > +1 \n"
      "R0000001)   +1 I0000010\n"
      "   = +0 \n"
      "!R0000002)!   +1 C0000000\n"
      "!   +3 C0000012\n"
      "!   ~ +5 \n"
      "R0000003)   < +0.5 \n"
      "\n"
      "END\n"
      "SUB   I0000010 +5\n"
      "SUB   B0000011 +1\n"
      "FREE C0000012\n"
      "GIN  I0000010\n"
      "INT  B0000011\n";
  EXPECT_EQ(written(model_, "gen.rur"), expected);
}

// A ranged row read from MPS is an equality with a bounded slack column:
// x + y - s = 1 with s in [0, 3] is 1 <= x + y <= 4.
TEST_F(PemloWriterTest, RangedRowFromMps) {
  const std::string mps = file("r.mps",
                               "NAME r\nROWS\n N obj\n G lim\nCOLUMNS\n"
                               "    x obj 1 lim 1\n    y obj 1 lim 1\n"
                               "RHS\n    RHS lim 1\nRANGES\n    RNG lim 3\nENDATA\n");
  ASSERT_EQ(PMreadMPSFile(model_, mps.c_str(), 0), 0);
  EXPECT_EQ(written(model_, "r.rur"),
            "MINIMIZE\n"
            "   +1 x\n"
            "   +1 y\n"
            "   +0 slk00000\n"
            "\n"
            "SUBJECT TO\n"
            "lim)   +1 x\n"
            "   +1 y\n"
            "   -1 slk00000\n"
            "   = +1 \n"
            "\n"
            "END\n"
            "SUB   slk00000 +3\n");
}

// Primal: min x + 2y, r1: x + y <= 4, r2: x >= 1, x >= 0, 0 <= y <= 3.
// Dual by hand: max 4 r1 + r2 + 3 YU_y with r1 <= 0, r2 >= 0, YU_y <= 0;
// row x: r1 + r2 <= 1, row y: r1 + YU_y <= 2. Both optima are 1 (x = 1,
// y = 0; r2 = 1).
TEST_F(PemloWriterTest, DualOfASmallLp) {
  const double c[] = {1, 2};
  const double b[] = {4, 1};
  const int starts[] = {0, 2, 3};
  const int rows[] = {0, 1, 0};
  const double values[] = {1, 1, 1};
  const double lower[] = {0, 0};
  const double upper[] = {kInf, 3};
  ASSERT_EQ(PMloadLPData(model_, 2, 2, 1, 0.0, c, b, "LG", 3, starts, nullptr, values, rows,
                         lower, upper),
            0);
  char r1[] = "r1", r2[] = "r2", x[] = "x", y[] = "y";
  char* row_names[] = {r1, r2};
  char* col_names[] = {x, y};
  ASSERT_EQ(PMloadNameData(model_, "dp", nullptr, nullptr, nullptr, nullptr, row_names, col_names,
                           nullptr),
            0);
  const std::string body =
      "\n"
      "SUBJECT TO\n"
      "x)   +1 r1\n"
      "   +1 r2\n"
      "   < +1 \n"
      "y)   +1 r1\n"
      "   +1 YU_y\n"
      "   < +2 \n"
      "\n"
      "END\n"
      "SLB         r1 " + kMinusInf + "\n"
      "SUB   r1 +0\n"
      "SLB       YU_y " + kMinusInf + "\n"
      "SUB   YU_y +0\n";
  const int before = models_in_env();
  struct Case {
    int sense;
    int rc;
    std::string text;
  };
  const Case cases[] = {
      {-1, 0, "MAXIMIZE\n   +4 r1\n   +1 r2\n   +3 YU_y\n" + body},
      // negated costs with the opposite sense: the same problem
      {1, 0, "MINIMIZE\n   -4 r1\n   -1 r2\n   -3 YU_y\n" + body},
      {0, PMERR_INVALID_OBJSENSE, "<missing>"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sense);
    const std::string p = path("dual" + std::to_string(k.sense + 1) + ".rur");
    EXPECT_EQ(PMwriteDualPEMLOFile(model_, p.c_str(), k.sense), k.rc);
    EXPECT_EQ(access(p.c_str(), F_OK) == 0 ? iotest::read_file(p) : "<missing>", k.text);
    EXPECT_EQ(models_in_env(), before);  // the temporary dual is gone
  }
  // the primal itself is untouched
  EXPECT_EQ(model_->pars.objsense, 1);
  EXPECT_EQ(model_->objective[1], 2.0);
}

TEST_F(PemloWriterTest, Refusals) {
  const std::string p = path("x.rur");
  // an empty model is not loaded
  EXPECT_EQ(PMwritePEMLOFile(model_, p.c_str()), PMERR_NOT_LOADED);
  EXPECT_EQ(PMwriteDualPEMLOFile(model_, p.c_str(), -1), PMERR_INFO_NOT_AVAILABLE);
  ASSERT_NO_FATAL_FAILURE(load_small(true));
  EXPECT_EQ(PMwritePEMLOFile(nullptr, p.c_str()), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwritePEMLOFile(model_, nullptr), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteDualPEMLOFile(nullptr, p.c_str(), 1), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteDualPEMLOFile(model_, nullptr, 1), PMERR_NULL_POINTER);
  // a model whose results may not be read (a callback is running) is busy
  model_->callback_in_progress = -1;
  EXPECT_EQ(PMwritePEMLOFile(model_, p.c_str()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMwriteDualPEMLOFile(model_, p.c_str(), 1), PMERR_INFO_NOT_AVAILABLE);
  model_->callback_in_progress = 0;
  EXPECT_NE(access(p.c_str(), F_OK), 0);
  // an objective sense neither 1 nor -1
  model_->pars.objsense = 0;
  EXPECT_EQ(PMwritePEMLOFile(model_, p.c_str()), PMERR_INVALID_OBJSENSE);
  model_->pars.objsense = 1;

  // folders that cannot take the file
  iotest::write_file(path("plain"), "x");
  std::vector<std::string> bad = {path("no/such/dir/x.rur"), path("plain/x.rur"), dir_};
  const std::string read_only = path("ro");
  ASSERT_EQ(mkdir(read_only.c_str(), 0500), 0);
  if (access(read_only.c_str(), W_OK) != 0) bad.push_back(read_only + "/x.rur");  // not root
  for (const std::string& target : bad) {
    EXPECT_EQ(PMwritePEMLOFile(model_, target.c_str()), PMERR_CANNOT_OPEN_FILE) << target;
    EXPECT_EQ(PMwriteDualPEMLOFile(model_, target.c_str(), 1), PMERR_CANNOT_OPEN_FILE) << target;
  }
}

// A path is used whole: 254 bytes are written, 255 and more refused, and
// nothing is written under the cut name either.
TEST_F(PemloWriterTest, LongPathsAreRefusedNotCut) {
  ASSERT_NO_FATAL_FAILURE(load_small(true));
  std::string folder = dir_;
  while (folder.size() < 200) {
    folder += "/" + std::string(40, 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  auto named = [&](std::size_t length) {
    return folder + "/" + std::string(length - folder.size() - 1, 'f');
  };
  const std::string fits = named(254);
  EXPECT_EQ(PMwritePEMLOFile(model_, fits.c_str()), 0);
  EXPECT_EQ(access(fits.c_str(), F_OK), 0);
  std::remove(fits.c_str());
  for (std::size_t length : {255u, 256u, 400u}) {
    const std::string whole = named(length);
    EXPECT_EQ(PMwritePEMLOFile(model_, whole.c_str()), PMERR_CANNOT_OPEN_FILE) << length;
    EXPECT_NE(access(whole.c_str(), F_OK), 0);
    EXPECT_NE(access(whole.substr(0, 254).c_str(), F_OK), 0);
    EXPECT_EQ(PMwriteDualPEMLOFile(model_, whole.c_str(), -1), PMERR_CANNOT_OPEN_FILE);
    EXPECT_NE(access(whole.substr(0, 254).c_str(), F_OK), 0);
  }
}

}  // namespace
