// Operator names and row-property words of instruction-list model files.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "io/operator_names.h"
#include "pemlo.h"

namespace {

TEST(PropertyWords, LeadingWordsAndRefusal) {
  struct Case {
    const char* word;
    int rc;
    int code;  // stored at index 1; 0 when nothing is stored
  };
  const Case cases[] = {{"CONST", 0, 1},      {"CONSTANT", 0, 1},     {"LINEARITY", 0, 2},
                        {"CONVEXITY", 0, 3},  {"CONCAVE", 0, 4},      {"QUASI_CONVEX", 0, 5},
                        {"QUASI_CONCAVE", 0, 6}, {"NONLINEAR", PMERR_BAD_MPI_FILE, 0},
                        {"convex", PMERR_BAD_MPI_FILE, 0}, {"", PMERR_BAD_MPI_FILE, 0}};
  for (const Case& c : cases) {
    int codes[3] = {0, 0, 0};
    EXPECT_EQ(pm::PMI_DoProperty(c.word, 1, codes), c.rc) << c.word;
    EXPECT_EQ(codes[1], c.code) << c.word;
    EXPECT_EQ(codes[0] + codes[2], 0);
  }
  int codes[1] = {7};
  EXPECT_EQ(pm::PMI_DoProperty(nullptr, 0, codes), 0);
  EXPECT_EQ(codes[0], 7);
}

#ifdef PM_INSTRUCTION_CODE_TABLE
// Every name of the one operator table gives its code; the codes run from
// 1001 to 1192 without 1096, 1097 and 1099.
TEST(OperatorNames, EveryNameGivesItsCode) {
  std::set<int> codes;
#define CHECK_OPERATOR_(code, name)                  \
  EXPECT_EQ(pm::str2code(#name), code) << #name;     \
  EXPECT_EQ(static_cast<int>(name), code) << #name;  \
  codes.insert(code);
  PM_INSTRUCTION_CODE_TABLE(CHECK_OPERATOR_)
#undef CHECK_OPERATOR_
  EXPECT_EQ(codes.size(), 189u);
  EXPECT_EQ(*codes.begin(), 1001);
  EXPECT_EQ(*codes.rbegin(), 1192);
  for (int missing : {1096, 1097, 1099}) EXPECT_EQ(codes.count(missing), 0u);
  EXPECT_EQ(pm::str2code("EP_PLUS"), 1001);
  EXPECT_EQ(pm::str2code("EP_VMULT"), 1076);
  EXPECT_EQ(pm::str2code("EP_CENSOR"), 1192);
}
#endif

TEST(OperatorNames, OtherTextsAreNoOperator) {
  for (const char* text : {"ep_plus", "", "EP_PUSH_SVAR", "EP_PLUS ", "EP_", "PLUS"})
    EXPECT_EQ(pm::str2code(text), -1) << text;
  EXPECT_EQ(pm::str2code(nullptr), -1);
}

}  // namespace
