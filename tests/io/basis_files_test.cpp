// Basis files: the status-word text file, the basis-matrix coordinates and
// the basis MPS model, checked against the basis that was loaded.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "io/basis_files.h"
#include "io_fixture.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace {

using iotest::get_lp;
using iotest::IoTest;
using iotest::LpData;

constexpr double kInf = PM_INFINITY;

// 3 rows x 4 columns; rows L, G, E.
class BasisTest : public IoTest {
 protected:
  void load(bool names) {
    const double c[] = {1, -2, 0, 3};
    const double b[] = {4, 1, 2};
    const char senses[] = {'L', 'G', 'E'};
    const int starts[] = {0, 2, 4, 5, 7};
    const double values[] = {1, 2, 3, -1, 1, 4, 5};
    const int rows[] = {0, 1, 0, 2, 1, 0, 2};
    const double lower[] = {0, 0, -kInf, 1};
    const double upper[] = {10, kInf, kInf, 5};
    ASSERT_EQ(PMloadLPData(model_, 3, 4, 1, 0, c, b, senses, 7, starts, nullptr, values, rows,
                           lower, upper),
              0);
    if (names) {
      const char* row_names[] = {"lim", "demand", "balance"};
      const char* col_names[] = {"x", "y", "free", "z"};
      ASSERT_EQ(PMloadNameData(model_, "basis", "cost", nullptr, nullptr, nullptr,
                               const_cast<char**>(row_names), const_cast<char**>(col_names),
                               nullptr),
                0);
    }
  }
};

TEST_F(BasisTest, TextFileGivesEveryStatusWord) {
  load(false);
  const int cstat[] = {0, -1, -3, -2};
  const int rstat[] = {-4, 1, 2};
  ASSERT_EQ(PMloadBasis(model_, cstat, rstat), 0);
  const std::string p = path("basis.txt");
  ASSERT_EQ(PMwriteBasis(model_, p.c_str(), 3), 0);
  // Generated names: columns from 1 after two blanks, rows from 2; each
  // line is two blanks, the name in 8 + 5 characters, four blanks and the
  // status word right-aligned in 22.
  auto line = [](const std::string& name, const std::string& word) {
    return "  " + name + std::string(13 - name.size(), ' ') + "    " + std::string(7, ' ') + word;
  };
  const std::vector<std::string> expect{
      line("  C1      ", "PM_BASTYPE_BAS "), line("  C2      ", "PM_BASTYPE_ATLO"),
      line("  C3      ", "PM_BASTYPE_FNUL"), line("  C4      ", "PM_BASTYPE_ATUP"),
      line("R2      ", "PM_BASTYPE_SBAS"),   line("R3      ", "PM_BASTYPE_BAS "),
      line("R4      ", "PM_BASTYPE_BAS "),
  };
  std::istringstream lines(iotest::read_file(p));
  std::vector<std::string> all;
  for (std::string text; std::getline(lines, text);) all.push_back(text);
  EXPECT_EQ(all, expect);
}

// The matrix file against the basis matrix built here: the basic columns,
// then a unit column per basic row (+1 for 'L' rows, -1 for the others).
TEST_F(BasisTest, MatrixFileHoldsTheBasisMatrix) {
  load(true);
  const int cstat[] = {0, -1, 1, -1};
  const int rstat[] = {-1, 2, -1};
  ASSERT_EQ(PMloadBasis(model_, cstat, rstat), 0);
  const std::string p = path("basis.mtx");
  ASSERT_EQ(PMwriteBasis(model_, p.c_str(), 4), 0);
  std::istringstream in(iotest::read_file(p));
  int m1 = 0, m2 = 0, count = 0;
  in >> m1 >> m2 >> count;
  EXPECT_EQ(m1, 3);
  EXPECT_EQ(m2, 3);
  std::map<std::pair<int, int>, double> got;
  for (int k = 0; k < count; ++k) {
    int r = 0, c = 0;
    double v = 0;
    ASSERT_TRUE(in >> r >> c >> v);
    got[{r, c}] = v;
  }
  const std::map<std::pair<int, int>, double> expect{
      {{1, 1}, 1}, {{2, 1}, 2},   // column x
      {{2, 2}, 1},                // column free
      {{2, 3}, -1},               // the basic 'G' row
  };
  EXPECT_EQ(got, expect);

  // one basic entry short: the file is written and 2044 answered
  const int short_rstat[] = {-1, -1, -1};
  ASSERT_EQ(PMloadBasis(model_, cstat, short_rstat), 0);
  EXPECT_EQ(pm::PMIwriteBasMtxFile(model_, p.c_str()), PMERR_BASIS_INVALID);
  std::istringstream again(iotest::read_file(p));
  again >> m1 >> m2 >> count;
  EXPECT_EQ(count, 3);
}

// The basis MPS model read back: every row an equality, one free column per
// basic column and per basic row, with the basis matrix as its matrix.
TEST_F(BasisTest, MpsFileIsTheBasisModel) {
  load(true);
  const int cstat[] = {0, -1, 1, -1};
  const int rstat[] = {-1, 2, -1};
  ASSERT_EQ(PMloadBasis(model_, cstat, rstat), 0);
  const std::string p = path("basis.mps");
  ASSERT_EQ(PMwriteBasis(model_, p.c_str(), 2), 0);
  int error = 0;
  pPMmodel other = PMcreateModel(env_, &error);
  ASSERT_EQ(PMreadMPSFile(other, p.c_str(), 1), 0) << iotest::read_file(p);
  const LpData d = get_lp(other);
  PMdeleteModel(&other);
  ASSERT_EQ(d.m, 3);
  ASSERT_EQ(d.n, 3);
  EXPECT_EQ(std::string(d.types.data(), 3), "EEE");
  EXPECT_EQ(d.col_names, (std::vector<std::string>{"x       ", "free    ", "A0000001"}));
  EXPECT_EQ(d.c[0], 1);
  EXPECT_EQ(d.column(0), (std::map<int, double>{{0, 1}, {1, 2}}));
  EXPECT_EQ(d.column(1), (std::map<int, double>{{1, 1}}));
  EXPECT_EQ(d.column(2), (std::map<int, double>{{1, 1}}));
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(d.lower[static_cast<std::size_t>(j)], -kInf);
    EXPECT_EQ(d.upper[static_cast<std::size_t>(j)], kInf);
  }
}

TEST_F(BasisTest, BinaryFileRoundTrip) {
  load(true);
  const int cstat[] = {0, -1, 1, -2};
  const int rstat[] = {-1, 2, -1};
  ASSERT_EQ(PMloadBasis(model_, cstat, rstat), 0);
  const std::string p = path("basis.bin");
  ASSERT_EQ(PMwriteBasis(model_, p.c_str(), 1), 0);
  const int other_c[] = {-1, 0, 1, -1};
  const int other_r[] = {2, -1, -1};
  ASSERT_EQ(PMloadBasis(model_, other_c, other_r), 0);
  ASSERT_EQ(PMreadBasis(model_, p.c_str(), 1), 0);
  int c[4] = {}, r[3] = {};
  ASSERT_EQ(PMgetBasis(model_, c, r), 0);
  EXPECT_EQ(std::vector<int>(c, c + 4), std::vector<int>(cstat, cstat + 4));
  EXPECT_EQ(std::vector<int>(r, r + 3), std::vector<int>(rstat, rstat + 3));
}

TEST_F(BasisTest, Failures) {
  EXPECT_EQ(pm::PMIwriteBasTxtFile(nullptr, "x"), PMERR_NULL_POINTER);
  EXPECT_EQ(pm::PMIwriteBasMtxFile(model_, nullptr), PMERR_NULL_POINTER);
  load(false);
  // no basis yet
  EXPECT_EQ(pm::PMIwriteBasTxtFile(model_, path("t.txt").c_str()), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(pm::PMIwriteBasMPSFile(model_, path("t.mps").c_str()), PMERR_INCONSISTENT_MODEL);
  const int cstat[] = {0, -1, 1, -1};
  const int rstat[] = {-1, 2, -1};
  ASSERT_EQ(PMloadBasis(model_, cstat, rstat), 0);
  EXPECT_EQ(pm::PMIwriteBasTxtFile(model_, (dir_ + "/no/dir/t.txt").c_str()),
            PMERR_CANNOT_OPEN_FILE);
  // quadratic terms: the text and matrix files refuse the model
  const int qrows[] = {-1};
  const int qcols[] = {0};
  const double qv[] = {1};
  ASSERT_EQ(PMloadQCData(model_, 1, qrows, qcols, qcols, qv), 0);
  EXPECT_EQ(pm::PMIwriteBasTxtFile(model_, path("q.txt").c_str()), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(pm::PMIwriteBasMtxFile(model_, path("q.mtx").c_str()), PMERR_INTERNAL_ERROR);
}

}  // namespace
