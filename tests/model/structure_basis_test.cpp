// Bases: statuses checked against bounds, dropping a basis, and binary
// basis files written and read back.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model/record/results.h"
#include "model_fixture.h"

namespace {

// Two rows over three columns with bounds [0, 1e30], [-1e30, 5],
// [-1e30, 1e30].
int load_model(pPMmodel model) {
  SmallLp lp;
  lp.lower = {0, -PM_INFINITY, -PM_INFINITY};
  lp.upper = {PM_INFINITY, 5, PM_INFINITY};
  return lp.load(model);
}

struct BasisCase {
  const char* name;
  std::vector<int> cols, rows;
  int rc;
};

void PrintTo(const BasisCase& c, std::ostream* os) { *os << c.name; }

const BasisCase kBasisCases[] = {
    {"BasicRowsNonbasicColumns", {-1, -2, -3}, {0, 1}, 0},
    {"SuperbasicEverywhere", {-4, -4, -4}, {-4, -4}, 0},
    {"RowsAtLower", {0, 1, -3}, {-1, -3}, 0},
    {"AtLowerOnInfiniteLower", {0, -1, 0}, {0, 0}, PMERR_BASIS_BOUND_MISMATCH},
    {"AtUpperOnInfiniteUpper", {-2, 0, 0}, {0, 0}, PMERR_BASIS_BOUND_MISMATCH},
    {"FreeAtZeroOnBoundedColumn", {-3, 0, 0}, {0, 0}, PMERR_BASIS_BOUND_MISMATCH},
    {"ColumnStatusBelowRange", {0, 0, -5}, {0, 0}, PMERR_INTERNAL_ERROR},
    {"RowAtUpper", {0, 0, 0}, {0, -2}, PMERR_INTERNAL_ERROR},
    {"RowStatusBelowRange", {0, 0, 0}, {-7, 0}, PMERR_INTERNAL_ERROR},
};

class BasisTable : public ModelTest, public ::testing::WithParamInterface<BasisCase> {};

TEST_P(BasisTable, AcceptsOrRefusesStatuses) {
  const BasisCase& tc = GetParam();
  ASSERT_EQ(load_model(model_), 0);
  ASSERT_EQ(PMloadBasis(model_, tc.cols.data(), tc.rows.data()), tc.rc);
  int cols[3] = {9, 9, 9}, rows[2] = {9, 9};
  if (tc.rc) {
    EXPECT_EQ(PMgetBasis(model_, cols, rows), PMERR_INFO_NOT_AVAILABLE);
    return;
  }
  ASSERT_EQ(PMgetBasis(model_, cols, rows), 0);
  EXPECT_EQ(std::vector<int>(cols, cols + 3), tc.cols);
  EXPECT_EQ(std::vector<int>(rows, rows + 2), tc.rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, BasisTable, ::testing::ValuesIn(kBasisCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelTest, NullStatusesDropTheBasis) {
  ASSERT_EQ(load_model(model_), 0);
  EXPECT_EQ(PMloadBasis(nullptr, nullptr, nullptr), PMERR_NULL_POINTER);
  const int cols[] = {-1, -2, -3};
  const int rows[] = {0, 1};
  ASSERT_EQ(PMloadBasis(model_, cols, rows), 0);
  model_->sol->primal_status = 2;
  model_->sol->model_status = 2;
  ASSERT_EQ(PMloadBasis(model_, cols, nullptr), 0);
  EXPECT_EQ(model_->sol->basis_status, 13);
  EXPECT_EQ(model_->sol->primal_status, 1);
  EXPECT_EQ(model_->sol->model_status, 1);
  int out[3];
  EXPECT_EQ(PMgetBasis(model_, out, nullptr), PMERR_INFO_NOT_AVAILABLE);
}

std::string temp_path(const char* name) { return ::testing::TempDir() + name; }

long file_size(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<long>(in.tellg());
}

TEST_F(ModelTest, BinaryBasisFileRoundTrips) {
  ASSERT_EQ(load_model(model_), 0);
  const std::string path = temp_path("basis.bas");
  const int cols[] = {-1, 0, -3};
  const int rows[] = {-4, 1};
  ASSERT_EQ(PMloadBasis(model_, cols, rows), 0);
  ASSERT_EQ(PMwriteBasis(model_, path.c_str(), 1), 0);
  EXPECT_EQ(file_size(path), 20);
  // Read into a second model with the same bounds.
  int error = 0;
  pPMmodel other = PMcreateModel(env_, &error);
  ASSERT_EQ(load_model(other), 0);
  ASSERT_EQ(PMreadBasis(other, path.c_str(), -1), 0);
  int got_cols[3], got_rows[2];
  ASSERT_EQ(PMgetBasis(other, got_cols, got_rows), 0);
  EXPECT_EQ(std::vector<int>(got_cols, got_cols + 3), std::vector<int>(cols, cols + 3));
  EXPECT_EQ(std::vector<int>(got_rows, got_rows + 2), std::vector<int>(rows, rows + 2));
  PMdeleteModel(&other);
  std::remove(path.c_str());
}

TEST_F(ModelTest, BasisFileErrors) {
  ASSERT_EQ(load_model(model_), 0);
  const std::string path = temp_path("short.bas");
  {
    std::ofstream out(path, std::ios::binary);
    const int statuses[4] = {0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(statuses), sizeof statuses);  // 16 of 20 bytes
  }
  EXPECT_EQ(PMreadBasis(model_, path.c_str(), 1), PMERR_INTERNAL_ERROR);
  EXPECT_EQ(PMreadBasis(model_, path.c_str(), 2), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(PMreadBasis(model_, "/nonexistent/dir/x.bas", 1), PMERR_CANNOT_OPEN_FILE);
  EXPECT_EQ(PMreadBasis(nullptr, path.c_str(), 1), PMERR_NULL_POINTER);
  // Writing needs a basis; with one, unknown formats are refused.
  EXPECT_EQ(PMwriteBasis(model_, path.c_str(), 1), PMERR_INFO_NOT_AVAILABLE);
  const int cols[] = {-1, 0, -3};
  const int rows[] = {0, 0};
  ASSERT_EQ(PMloadBasis(model_, cols, rows), 0);
  EXPECT_EQ(PMwriteBasis(model_, path.c_str(), 5), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(PMwriteBasis(model_, path.c_str(), 0), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(PMwriteBasis(model_, "/nonexistent/dir/x.bas", 1), PMERR_CANNOT_OPEN_FILE);
  std::remove(path.c_str());
}

}  // namespace
