// MPX writer: byte-exact texts of small models written out by hand from the
// format, the options, and the refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "io_fixture.h"

namespace {

using iotest::IoTest;

constexpr double kInf = 1e30;

class MpxWriterTest : public IoTest {
 protected:
  std::string written(int options, int expected_rc = 0) {
    const std::string p = path("m.mpx");
    unlink(p.c_str());
    EXPECT_EQ(PMwriteMPXFile(model_, p.c_str(), options), expected_rc);
    return access(p.c_str(), F_OK) == 0 ? iotest::read_file(p) : "<missing>";
  }
  // min 2x + 3y; c1: x + y >= 1; x binary, y continuous.
  void load_example(const char* senses = "G") {
    const double c[] = {2, 3};
    const double b[] = {1};
    const int starts[] = {0, 1, 2};
    const double values[] = {1, 1};
    const int rows[] = {0, 0};
    const double lower[] = {0, 0};
    const double upper[] = {1, kInf};
    ASSERT_EQ(PMloadLPData(model_, 1, 2, 1, 0.0, c, b, senses, 2, starts, nullptr, values, rows,
                           lower, upper),
              0);
    ASSERT_EQ(PMloadVarType(model_, "BC"), 0);
    char c1[] = "c1", x[] = "x", y[] = "y";
    char* row_names[] = {c1};
    char* col_names[] = {x, y};
    ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, row_names,
                             col_names, nullptr),
              0);
  }
};

TEST_F(MpxWriterTest, ExampleAndOptions) {
  load_example();
  EXPECT_EQ(written(1),
            "min\n"
            "obj:    2.000000 x   +3.000000 y;\n"
            "s.t.\n"
            "c1:    1.000000 x   +1.000000 y   >= 1.000000;\n"
            "BOUNDS\n"
            "0.000000 <=        x <= 1.000000;\n"
            "BINARY\n"
            "       x;\n"
            "\nEnd\n");
  EXPECT_EQ(written(0), written(1));  // 0 counts as 1
  EXPECT_EQ(written(2),
            "min\n"
            "obj:    2.000000*x   +3.000000*y;\n"
            "s.t.\n"
            "c1:    1.000000*x   +1.000000*y   >= 1.000000;\n"
            "BOUNDS\n"
            "0.000000 <=        x <= 1.000000;\n"
            "BINARY\n"
            "       x;\n"
            "\nEnd\n");
  EXPECT_EQ(written(4),
            "min\n"
            "    2.000000*x   +3.000000*y;\n"
            "s.t.\n"
            "    1.000000*x   +1.000000*y   >= 1.000000;\n"
            "BOUNDS\n"
            "0.000000 <=        x <= 1.000000;\n"
            "BINARY\n"
            "       x;\n"
            "\nEnd\n");
  // without names: generated names and labels
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_USE_NAMEDATA, 0), 0);
  EXPECT_EQ(written(5),
            "min\n"
            "    2.000000 C0000000   +3.000000 C0000001;\n"
            "s.t.\n"
            "    1.000000 C0000000   +1.000000 C0000001   >= 1.000000;\n"
            "BOUNDS\n"
            "0.000000 <= C0000000 <= 1.000000;\n"
            "BINARY\n"
            "C0000000;\n"
            "\nEnd\n");
}

TEST_F(MpxWriterTest, LineBreaksEqualitiesEmptyRowsAndBounds) {
  // max x0 + ... + x5 (six terms); e: x0 + x1 = 3; empty row <= 4;
  // x2 free, x3 in [-1e25, 1e25], x4 general integer in [0, 7]
  const double c[] = {1, 1, 1, 1, 1, 1};
  const double b[] = {3, 4};
  const int starts[] = {0, 1, 2, 2, 2, 2, 2};
  const double values[] = {1, 1};
  const int rows[] = {0, 0};
  const double lower[] = {0, 0, -kInf, -1e25, 0, 0};
  const double upper[] = {kInf, kInf, kInf, 1e25, 7, kInf};
  ASSERT_EQ(PMloadLPData(model_, 2, 6, -1, 0.0, c, b, "EL", 2, starts, nullptr, values, rows,
                         lower, upper),
            0);
  ASSERT_EQ(PMloadVarType(model_, "CCCCIC"), 0);
  EXPECT_EQ(written(1),
            "max\n"
            "obj:    1.000000 C0000000   +1.000000 C0000001   +1.000000 C0000002   +1.000000 C0000003\n"
            "   +1.000000 C0000004   +1.000000 C0000005;\n"
            "s.t.\n"
            "R0000000:    1.000000 C0000000   +1.000000 C0000001    = 3.000000;\n"
            "R0000001:   0   <= 4.000000;\n"
            "BOUNDS\n"
            "-Inf <= C0000002 <= Inf;\n"
            "-100000000000000000000.000000 <= C0000003 <= 100000000000000000000.000000;\n"
            "0.000000 <= C0000004 <= 7.000000;\n"
            "GENERAL\n"
            "C0000004;\n"
            "\nEnd\n");
}

TEST_F(MpxWriterTest, Refusals) {
  EXPECT_EQ(PMwriteMPXFile(nullptr, "x", 1), PMERR_NULL_POINTER);
  EXPECT_EQ(PMwriteMPXFile(model_, path("a.mpx").c_str(), 1), PMERR_INFO_NOT_AVAILABLE);
  load_example("N");
  // an 'N' row stops the writer; the rows before it stay in the file
  EXPECT_EQ(written(1, PMERR_INVALID_CONSTRAINT_TYPE), "min\nobj:    2.000000 x   +3.000000 y;\ns.t.\n");
  EXPECT_EQ(PMwriteMPXFile(model_, nullptr, 1), 0);
  EXPECT_EQ(PMwriteMPXFile(model_, (path("no/such/dir") + "/m.mpx").c_str(), 1),
            PMERR_CANNOT_OPEN_FILE);
}

}  // namespace
