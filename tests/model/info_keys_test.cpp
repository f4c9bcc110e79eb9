// The information key table: the public ids generated from it, the kind of
// every key, and what each key answers on a loaded model before any solve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "header_block.h"
#include "model/info/info.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

std::string generated_block() {
  std::string block = "/* BEGIN INFORMATION KEYS (generated from src/model/info/info_keys.inc) */\n";
#define PM_INFO(key, kind, listed, name) \
  if (*name) block += std::string("#define ") + name + " " #key "\n";
#include "model/info/info_keys.inc"
#undef PM_INFO
  block += "/* END INFORMATION KEYS */\n";
  return block;
}

TEST(InfoKeyHeader, IdBlockMatchesTheTable) {
  pm_test::expect_header_block("/* BEGIN INFORMATION KEYS", "/* END INFORMATION KEYS */\n",
                               generated_block(), "PEMLO_UPDATE_INFO_IDS");
}

// Spot checks of public ids against their documented keys.
static_assert(PM_IINFO_NUM_CONS == 11010 && PM_DINFO_POBJ == 11201 &&
              PM_IINFO_MIP_STATUS == 11300 && PM_SINFO_MODEL_FILENAME == 12950 &&
              PM_DINFO_GOP_OBJ == 11600 && PM_IINFO_IUS_ACT_NODE == 11882 &&
              PM_DINFO_CUR_TIME == 11713 && PM_IINFO_GEN_VAR_NL == 11804);

// The three kind lists as documented, parsed independently of the table.
std::set<int> parse_ranges(const char* text) {
  std::set<int> keys;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    const auto dash = part.find('-');
    const int first = std::stoi(part.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
    for (int k = first; k <= last; ++k) keys.insert(k);
  }
  return keys;
}

const std::set<int>& int_keys() {
  static const std::set<int> keys = parse_ranges(
      "11001-11035,11037-11038,11040-11068,11071-11072,11079,11200,11205-11212,11214-11216,"
      "11221-11225,11229-11231,11237-11238,11241,11243,11245,11300,11303-11336,11350,11352,"
      "11355-11356,11361,11365,11367,11371-11374,11601-11603,11605-11616,11631,11635,11703,"
      "11705-11711,11714-11716,11801-11804,11850-11852,11856-11861,11863,11875-11877,"
      "11881-11886,11888,11900-11905,11999,12952,12956-12962,13207-13216,13218-13220,"
      "13222-13223,13225,13227-13230,13232,13234,13236,13238-13247,13252-13256,13259-13286,"
      "13290-13293,13299-13304,13309-13329,13341,13343,13345,14000-14002");
  return keys;
}

const std::set<int>& double_keys() {
  static const std::set<int> keys = parse_ranges(
      "11036,11039,11069-11070,11073-11078,11201-11204,11213,11217-11220,11226-11228,11232,"
      "11239-11240,11244,11301-11302,11347-11349,11351,11353-11354,11357-11360,11362-11364,"
      "11366,11369-11370,11375-11376,11600,11604,11617-11630,11633-11634,11700-11702,11704,"
      "11712-11713,11800,11853-11855,11878-11880,12000,12050-12053,12101-12122,12251-12257,"
      "13201-13206,13217,13221,13224,13226,13231,13233,13235,13237,13248-13251,13287-13289,"
      "13294-13298,13305-13308,13340,13342,14003-14004");
  return keys;
}

const std::set<int>& text_keys() {
  static const std::set<int> keys = parse_ranges(
      "11233-11236,11242,11368,11632,11862,11887,12950-12951,12953-12955,13344");
  return keys;
}

TEST(InfoKeys, DataTypeFollowsTheKindLists) {
  EXPECT_EQ(int_keys().size() + double_keys().size() + text_keys().size(), 470u);
  for (int key = 11000; key <= 23000; ++key) {
    int wanted = -1;
    if (int_keys().count(key)) wanted = 4;
    if (double_keys().count(key)) wanted = 8;
    if (text_keys().count(key)) wanted = 0;
    ASSERT_EQ(PMgetDataType(nullptr, key), wanted) << key;
  }
  EXPECT_EQ(PMgetDataType(nullptr, 11201), 8);
  EXPECT_EQ(PMgetDataType(nullptr, 11242), 0);
  // Ids that are no information key fall to the parameter tests.
  EXPECT_EQ(PMgetDataType(nullptr, PM_IPARAM_LP_PRINTLEVEL), 4);
  EXPECT_EQ(PMgetDataType(nullptr, PM_DPARAM_SOLVER_OPTTOL), 8);
  EXPECT_EQ(PMgetDataType(nullptr, 990), 4);
  EXPECT_EQ(PMgetDataType(nullptr, -5), -1);
}

TEST(InfoKeys, PublicNamesMapToTheirKeys) {
  int key = 0;
  ASSERT_EQ(pm::info_key_by_name("PM_DINFO_MIP_BESTBOUND", &key), 0);
  EXPECT_EQ(key, 11302);
  EXPECT_EQ(pm::info_key_by_name("PM_DINFO_NO_SUCH_ITEM", &key), PMERR_INFO_NOT_AVAILABLE);
}

// ---------------------------------------------------------------------------
// Failure forms before a solve

enum class Form {
  kValue,      // 0 and a value of the key's kind
  kUntouched0, // 0, buffer untouched
  kNone,       // 2009, buffer untouched
  kZero2009,   // 0 (0.0) written, 2009
  kZero0,      // 0 (0.0) written, 0
  kSenseInf,   // sense x 1e30, 2009
  kMinusSenseInf,
  kInf2009,    // 1e30, 2009
  kWritten2009 // a documented value written, 2009
};

struct FormRange {
  int first, last;
  Form form;
};

// What a loaded, never solved, maximizing LP answers, read from the key
// descriptions; keys not listed here answer none-2009.
constexpr FormRange kForms[] = {
    {990, 993, Form::kValue},       {1022, 1022, Form::kValue},
    {11001, 11018, Form::kValue},   {11019, 11021, Form::kUntouched0},
    {11023, 11026, Form::kValue},   {11033, 11035, Form::kValue},
    {11042, 11056, Form::kValue},   {11060, 11061, Form::kValue},
    {11064, 11065, Form::kZero0},   {11066, 11070, Form::kValue},
    {11071, 11072, Form::kZero0},   {11079, 11079, Form::kValue},
    {11201, 11201, Form::kSenseInf}, {11202, 11202, Form::kMinusSenseInf},
    {11203, 11204, Form::kInf2009}, {11205, 11205, Form::kValue},
    {11213, 11213, Form::kSenseInf}, {11217, 11217, Form::kSenseInf},
    {11218, 11218, Form::kMinusSenseInf}, {11219, 11220, Form::kInf2009},
    {11225, 11225, Form::kZero0},   {11229, 11231, Form::kZero2009},
    {11236, 11237, Form::kValue},   {11239, 11240, Form::kWritten2009},
    {11241, 11243, Form::kValue},   {11301, 11301, Form::kSenseInf},
    {11302, 11302, Form::kMinusSenseInf}, {11311, 11311, Form::kValue},
    {11328, 11336, Form::kZero2009}, {11353, 11354, Form::kInf2009},
    {11358, 11358, Form::kValue},   {11359, 11361, Form::kZero0},
    {11366, 11366, Form::kZero0},   {11367, 11367, Form::kZero2009},
    {11368, 11368, Form::kWritten2009}, {11600, 11600, Form::kSenseInf},
    {11604, 11604, Form::kMinusSenseInf}, {11631, 11631, Form::kZero2009},
    {11714, 11716, Form::kZero0},   {11999, 11999, Form::kValue},
    {12950, 12952, Form::kValue},   {12956, 12956, Form::kValue},
    {14000, 14002, Form::kZero2009}, {14003, 14004, Form::kMinusSenseInf},
    {21001, 21006, Form::kZero2009}, {21500, 21502, Form::kZero2009},
    {21510, 21512, Form::kZero2009}, {21520, 21522, Form::kZero2009},
};

Form expected_form(int key) {
  for (const FormRange& r : kForms)
    if (key >= r.first && key <= r.last) return r.form;
  return Form::kNone;
}

class InfoBeforeSolve : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    SmallLp lp;
    ASSERT_EQ(PMloadLPData(model_, lp.m, lp.n, -1, 0.0, lp.c.data(), lp.b.data(),
                           lp.senses.data(), 4, lp.starts.data(), nullptr, lp.values.data(),
                           lp.rows.data(), lp.lower.data(), lp.upper.data()),
              0);
  }
};

TEST_F(InfoBeforeSolve, EveryKeyAnswersInItsForm) {
  int count = 0;
  const pm::InfoKey* table = pm::info_key_table(&count);
  ASSERT_EQ(count, 497);
  constexpr unsigned char kFill = 0xA5;
  for (int r = 0; r < count; ++r) {
    const pm::InfoKey& row = table[r];
    SCOPED_TRACE(row.key);
    // The kind of the table row agrees with the documented lists.
    if (row.listed) {
      const char wanted = int_keys().count(row.key) ? 'I' : double_keys().count(row.key) ? 'D' : 'S';
      EXPECT_EQ(static_cast<char>(row.kind), wanted);
    }
    alignas(double) unsigned char buffer[512];
    std::memset(buffer, kFill, sizeof buffer);
    const int rc = PMgetInfo(model_, row.key, buffer);
    const bool untouched = buffer[0] == kFill && buffer[1] == kFill && buffer[7] == kFill;
    const std::size_t width = row.kind == pm::InfoKeyKind::kInt ? sizeof(int) : sizeof(double);
    int as_int = 0;
    double as_double = 0.0;
    std::memcpy(&as_int, buffer, sizeof as_int);
    std::memcpy(&as_double, buffer, sizeof as_double);
    auto is_zero = [&] { return width == sizeof(int) ? as_int == 0 : as_double == 0.0; };
    switch (expected_form(row.key)) {
      case Form::kValue:
        EXPECT_EQ(rc, 0);
        EXPECT_FALSE(untouched);
        if (row.kind != pm::InfoKeyKind::kText) {
          // An int item writes four bytes and no more.
          if (row.kind == pm::InfoKeyKind::kInt) EXPECT_EQ(buffer[sizeof(int)], kFill);
        } else {
          EXPECT_NE(std::memchr(buffer, '\0', sizeof buffer), nullptr);
        }
        break;
      case Form::kUntouched0:
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(untouched);
        break;
      case Form::kNone:
        EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
        EXPECT_TRUE(untouched);
        break;
      case Form::kZero2009:
        EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
        EXPECT_TRUE(is_zero());
        EXPECT_EQ(buffer[width], kFill);
        break;
      case Form::kZero0:
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(is_zero());
        break;
      case Form::kSenseInf:
        EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
        EXPECT_EQ(as_double, -1e30);  // the model maximizes
        break;
      case Form::kMinusSenseInf:
        EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
        EXPECT_EQ(as_double, 1e30);
        break;
      case Form::kInf2009:
        EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
        EXPECT_EQ(as_double, 1e30);
        break;
      case Form::kWritten2009:
        EXPECT_EQ(rc, PMERR_INFO_NOT_AVAILABLE);
        EXPECT_FALSE(untouched);
        break;
    }
  }
}

TEST_F(InfoBeforeSolve, DocumentedValues) {
  int i = 0;
  double d = 0.0;
  char text[256] = {};
  EXPECT_EQ(PMgetInfo(model_, PM_IINFO_MODEL_STATUS, &i), 0);
  EXPECT_EQ(i, 14);
  EXPECT_EQ(PMgetInfo(model_, 11358, &d), 0);
  EXPECT_EQ(d, 1e30);
  double tolerance = 0.0;
  ASSERT_EQ(PMgetModelDouParameter(model_, PM_DPARAM_SOLVER_OPTTOL, &tolerance), 0);
  EXPECT_EQ(PMgetInfo(model_, 11239, &d), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_DOUBLE_EQ(d, 1.0 / tolerance);
  EXPECT_EQ(PMgetInfo(model_, PM_SINFO_MIP_THREAD_LOAD, text), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_STREQ(text, "|%%100|");
  EXPECT_EQ(PMgetInfo(model_, PM_IINFO_MIP_AOPTTIMETOSTOP, &i), 0);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(PMgetInfo(model_, PM_IINFO_OBJSENSE, &i), 0);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(PMgetInfo(model_, PM_IINFO_NUM_NONZ, &i), 0);
  EXPECT_EQ(i, 4);
  EXPECT_EQ(PMgetInfo(model_, 11242, text), 0);
  EXPECT_STREQ(text, "LP");
  EXPECT_EQ(PMgetInfo(model_, 12952, &i), 0);
  EXPECT_EQ(i, 10);
  // Costs 1, 2, -1 all count.
  EXPECT_EQ(PMgetInfo(model_, 11001, &i), 0);
  EXPECT_EQ(i, 3);
}

TEST_F(ModelTest, NullArgumentsAndTypedForms) {
  int i = -1;
  EXPECT_EQ(PMgetInfo(nullptr, PM_IINFO_VER_BUILD, &i), 0);
  int build = -1;
  ASSERT_EQ(PMgetEnvIntParameter(env_, PM_IPARAM_VER_BUILD, &build), 0);
  EXPECT_EQ(i, build);
  EXPECT_EQ(PMgetInfo(nullptr, PM_IINFO_NUM_CONS, &i), PMERR_NULL_POINTER);
  char text[64] = {};
  EXPECT_EQ(PMgetInfo(nullptr, 11242, text), 0);
  EXPECT_STREQ(text, "*?*");
  char name[PM_MAX_ERRMSG_LENGTH] = {};
  char letter = 0;
  PMgetLibArch(name, &letter);
  EXPECT_EQ(PMgetInfo(nullptr, PM_IINFO_ARCH_ID, &i), 0);
  EXPECT_EQ(i, letter);
  EXPECT_EQ(PMgetInfo(nullptr, 11236, text), 0);
  EXPECT_STREQ(text, name);
  EXPECT_EQ(PMgetInfo(model_, PM_IINFO_NUM_CONS, nullptr), 0);
  EXPECT_EQ(PMgetInfo(nullptr, PM_IINFO_NUM_CONS, nullptr), 0);

  double d = 7.0;
  EXPECT_EQ(PMgetIntInfo(model_, PM_DINFO_POBJ, &i), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMgetDouInfo(model_, 21002, &d), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(d, 7.0);
  EXPECT_EQ(PMgetIntInfo(model_, PM_IINFO_MODEL_STATUS, &i), 0);
  EXPECT_EQ(i, 13);
}

}  // namespace

namespace {

TEST_F(InfoBeforeSolve, FormattedReportsReadTheItems) {
  std::vector<char> header(PM_MAX_FORMATTED_INFO_LENGTH), values(PM_MAX_FORMATTED_INFO_LENGTH);
  PMgetFormattedInfo(model_, nullptr, header.data(), values.data(), 0);
  // Table 0 starts with the constraints, variables and nonzeros.
  EXPECT_EQ(std::string(values.data()).rfind("       2,       3,       4,", 0), 0u)
      << values.data();
}

}  // namespace
