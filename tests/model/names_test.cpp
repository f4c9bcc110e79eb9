// Name data: the five single names, the packed row, column and cone names,
// buffer sizes kept across reloads, look-ups through the name tables.
#include <cstring>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model_fixture.h"

namespace {

// Name lists as the loader takes them (an array of writable pointers).
struct NameList {
  std::vector<std::string> names;
  std::vector<char*> pointers;
  explicit NameList(std::vector<std::string> list) : names(std::move(list)) {
    for (std::string& s : names) pointers.push_back(s.data());
  }
  char** get() { return pointers.data(); }
};

int load_names(pPMmodel model, NameList* rows, NameList* cols, NameList* cones = nullptr) {
  return PMloadNameData(model, nullptr, nullptr, nullptr, nullptr, nullptr,
                        rows ? rows->get() : nullptr, cols ? cols->get() : nullptr,
                        cones ? cones->get() : nullptr);
}

TEST_F(ModelTest, RowNamesArePackedWithOffsets) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  NameList rows({"R1", "R22"});
  ASSERT_EQ(load_names(model_, &rows, nullptr), 0);
  const char packed[] = {'R', '1', '\0', 'R', '2', '2', '\0'};
  EXPECT_EQ(std::memcmp(model_->row_name_text, packed, sizeof packed), 0);
  EXPECT_EQ(model_->row_name_offsets[0], 0);
  EXPECT_EQ(model_->row_name_offsets[1], 3);
  EXPECT_EQ(model_->row_name_offsets[2], 0);
  EXPECT_EQ(model_->row_name_length, 7);
  int conlen = -1;
  ASSERT_EQ(PMgetDimensions(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, &conlen, nullptr),
            0);
  EXPECT_EQ(conlen, 7);
}

TEST_F(ModelTest, NamesRoundTripAndLookUp) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  NameList rows({"capacity", "demand"});
  NameList cols({"x", "yy", "zzz"});
  ASSERT_EQ(PMloadNameData(model_, "toy", "cost", "RHS", "RNG", "BND", rows.get(), cols.get(),
                           nullptr),
            0);
  char title[16], obj[16], rhs[16], rng[16], bnd[16];
  std::vector<char> con_text(64), var_text(64);
  std::vector<char*> con_ptr(2), var_ptr(3);
  ASSERT_EQ(PMgetNameData(model_, title, obj, rhs, rng, bnd, con_ptr.data(), con_text.data(),
                          var_ptr.data(), var_text.data()),
            0);
  EXPECT_STREQ(title, "toy");
  EXPECT_STREQ(obj, "cost");
  EXPECT_STREQ(rhs, "RHS");
  EXPECT_STREQ(rng, "RNG");
  EXPECT_STREQ(bnd, "BND");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(con_ptr[i], rows.names[i]);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(var_ptr[j], cols.names[j]);

  int varlen = -1, conlen = -1;
  ASSERT_EQ(PMgetDimensions(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, &varlen, &conlen, nullptr),
            0);
  EXPECT_EQ(varlen, 2 + 3 + 4);
  EXPECT_EQ(conlen, 9 + 7);

  for (int j = 0; j < 3; ++j) {
    int index = -1;
    EXPECT_EQ(PMgetVariableIndex(model_, cols.names[j].c_str(), &index), 0);
    EXPECT_EQ(index, j);
  }
  int index = -1;
  EXPECT_EQ(PMgetConstraintIndex(model_, "demand", &index), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(PMgetConstraintIndex(model_, "x", &index), PMERR_ROW_TOKEN_NOT_FOUND);

  // The loader copied the names: the caller's strings may change.
  cols.names[0][0] = 'Q';
  char name[16];
  ASSERT_EQ(PMgetVariableNamej(model_, 0, name), 0);
  EXPECT_STREQ(name, "x");
}

TEST_F(ModelTest, ReloadedNamesKeepBufferSizeAndRenewLookUps) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  NameList rows({"first_long_row", "second_long_row"});
  NameList cols({"alpha", "beta", "gamma"});
  ASSERT_EQ(load_names(model_, &rows, &cols), 0);
  const int row_size = model_->row_name_length;
  const int col_size = model_->col_name_length;
  EXPECT_EQ(row_size, 15 + 16);
  EXPECT_EQ(col_size, 6 + 5 + 6);
  int index = -1;
  ASSERT_EQ(PMgetVariableIndex(model_, "beta", &index), 0);
  ASSERT_EQ(PMgetConstraintIndex(model_, "first_long_row", &index), 0);

  NameList short_rows({"a", "b"});
  NameList short_cols({"c", "beta2", "x"});
  ASSERT_EQ(load_names(model_, &short_rows, &short_cols), 0);
  EXPECT_EQ(model_->row_name_length, row_size);
  EXPECT_EQ(model_->col_name_length, col_size);
  int varlen = -1;
  ASSERT_EQ(PMgetDimensions(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, &varlen, nullptr, nullptr),
            0);
  EXPECT_EQ(varlen, 2 + 6 + 2);
  // Look-ups answer with the new names only.
  EXPECT_EQ(PMgetVariableIndex(model_, "beta", &index), PMERR_COL_TOKEN_NOT_FOUND);
  EXPECT_EQ(PMgetVariableIndex(model_, "beta2", &index), 0);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(PMgetConstraintIndex(model_, "first_long_row", &index), PMERR_ROW_TOKEN_NOT_FOUND);
  EXPECT_EQ(PMgetConstraintIndex(model_, "b", &index), 0);
  EXPECT_EQ(index, 1);
}

TEST_F(ModelTest, SingleNamesChangeOnlyWhatIsGiven) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  NameList rows({"r0", "r1"});
  ASSERT_EQ(PMloadNameData(model_, "title", "obj", nullptr, nullptr, "bnd", rows.get(), nullptr,
                           nullptr),
            0);
  ASSERT_EQ(PMloadNameData(model_, nullptr, "newobj", nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr),
            0);
  EXPECT_STREQ(model_->title, "title");
  EXPECT_STREQ(model_->objective_name, "newobj");
  EXPECT_EQ(model_->rhs_name, nullptr);
  EXPECT_EQ(model_->range_name, nullptr);
  EXPECT_STREQ(model_->bound_name, "bnd");
  char name[8];
  ASSERT_EQ(PMgetConstraintNamei(model_, 1, name), 0);
  EXPECT_STREQ(name, "r1");
  EXPECT_EQ(model_->col_name_text, nullptr);
}

TEST_F(ModelTest, EmptyKindsIgnoreTheirNames) {
  // No rows, no columns, no cones: every list is ignored or empty.
  NameList rows({"r"});
  NameList cones({"k"});
  ASSERT_EQ(load_names(model_, &rows, nullptr, &cones), 0);
  EXPECT_EQ(model_->row_name_text, nullptr);
  EXPECT_EQ(model_->cone_name_text, nullptr);
  EXPECT_EQ(PMloadNameData(nullptr, "t", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr),
            PMERR_NULL_POINTER);
}

TEST_F(ModelTest, ConeNamesFromTheConeList) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  model_->n_cones = 2;  // the cone count comes with the cone data
  NameList cones({"quad", "rotated_cone"});
  ASSERT_EQ(load_names(model_, nullptr, nullptr, &cones), 0);
  EXPECT_EQ(model_->cone_name_offsets[0], 0);
  EXPECT_EQ(model_->cone_name_offsets[1], 5);
  char name[16];
  ASSERT_EQ(PMgetConeNamei(model_, 1, name), 0);
  EXPECT_STREQ(name, "rotated_cone");
  int index = -1;
  ASSERT_EQ(PMgetConeIndex(model_, "quad", &index), 0);
  EXPECT_EQ(index, 0);
  int conelen = -1;
  ASSERT_EQ(PMgetDimensions(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, &conelen),
            0);
  EXPECT_EQ(conelen, 5 + 13);
}

TEST_F(ModelTest, MissingNameInAListChangesNothing) {
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  NameList cols({"a", "b", "c"});
  ASSERT_EQ(load_names(model_, nullptr, &cols), 0);
  NameList broken({"p", "q", "r"});
  broken.pointers[2] = nullptr;
  EXPECT_EQ(PMloadNameData(model_, "t", nullptr, nullptr, nullptr, nullptr, nullptr,
                           broken.get(), nullptr),
            PMERR_NULL_POINTER);
  EXPECT_EQ(model_->title, nullptr);
  char name[4];
  ASSERT_EQ(PMgetVariableNamej(model_, 2, name), 0);
  EXPECT_STREQ(name, "c");
}

}  // namespace
