// Formatted information reports: format checks, format files, the built-in
// tables and the parameter list, with item values from a test source.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/report/inforeport.h"
#include "model/record/model.h"
#include "pemlo.h"

namespace {

namespace fs = std::filesystem;
using pm::InfoKind;

// Item values the test source answers with; unknown keys are not available.
struct FakeItems {
  std::map<std::string, int> ids;
  std::map<int, int> ints;
  std::map<int, double> doubles;
  std::map<int, std::string> texts;
};
FakeItems* g_items = nullptr;

int fake_lookup(const char* key, int* id) {
  auto it = g_items->ids.find(key);
  if (it == g_items->ids.end()) return PMERR_INFO_NOT_AVAILABLE;
  *id = it->second;
  return 0;
}
int fake_int(ModelRecord*, int id, int* v) {
  auto it = g_items->ints.find(id);
  if (it == g_items->ints.end()) return PMERR_INFO_NOT_AVAILABLE;
  *v = it->second;
  return 0;
}
int fake_double(ModelRecord*, int id, double* v) {
  auto it = g_items->doubles.find(id);
  if (it == g_items->doubles.end()) return PMERR_INFO_NOT_AVAILABLE;
  *v = it->second;
  return 0;
}
int fake_text(ModelRecord*, int id, char* buffer) {
  auto it = g_items->texts.find(id);
  if (it == g_items->texts.end()) return PMERR_INFO_NOT_AVAILABLE;
  std::snprintf(buffer, 256, "%s", it->second.c_str());
  return 0;
}
const pm::InfoSource kFakeSource{fake_lookup, fake_int, fake_double, fake_text};

std::string c_format(const char* format, int v) {
  char b[300];
  std::snprintf(b, sizeof b, format, v);
  return b;
}
std::string c_format(const char* format, double v) {
  char b[300];
  std::snprintf(b, sizeof b, format, v);
  return b;
}
std::string c_format(const char* format, const char* v) {
  char b[300];
  std::snprintf(b, sizeof b, format, v);
  return b;
}

class InfoReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int rc = -1;
    env_ = PMcreateEnvProdCodeMask(&rc, nullptr, nullptr, nullptr, PM_ENVFLAG_NO_ZEFTA);
    ASSERT_EQ(rc, 0);
    model_ = PMcreateModel(env_, &rc);
    ASSERT_EQ(rc, 0);
    g_items = &items_;
    char pattern[] = "/tmp/pfile_info_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    g_items = nullptr;
    PMdeleteEnv(&env_);
    fs::remove_all(dir_);
  }
  int report(const char* file, int table) {
    header_.assign(PM_MAX_FORMATTED_INFO_LENGTH, 'X');
    values_.assign(PM_MAX_FORMATTED_INFO_LENGTH, 'X');
    const int rc = pm::get_formatted_info(model_, file, header_.data(), values_.data(), table, kFakeSource);
    header = header_.data();
    values = values_.data();
    return rc;
  }
  std::string write_file(const std::string& text) {
    const fs::path p = dir_ / "report.fmt";
    std::ofstream(p) << text;
    return p.string();
  }

  pPMenv env_ = nullptr;
  pPMmodel model_ = nullptr;
  FakeItems items_;
  fs::path dir_;
  std::vector<char> header_, values_;
  std::string header, values;
};

TEST(InfoFormat, AcceptsOneConversionOfTheItemsKind) {
  struct Case {
    const char* format;
    InfoKind kind;
    bool ok;
  };
  const Case cases[] = {
      {"%8d,", InfoKind::kIntInfo, true},
      {" %u,", InfoKind::kIntInfo, true},
      {"%-+5i|", InfoKind::kIntParam, true},
      {"%05.3d", InfoKind::kIntInfo, true},
      {"%%%d%%", InfoKind::kIntInfo, true},
      {" %22.12g,", InfoKind::kDoubleInfo, true},
      {"%#.2e", InfoKind::kDoubleParam, true},
      {"%9.2f,", InfoKind::kDoubleInfo, true},
      {" %-16s ,", InfoKind::kTextInfo, true},
      {"%.5s", InfoKind::kTextInfo, true},
      {" '%s', ", InfoKind::kTextInfo, true},
      {"%n", InfoKind::kIntInfo, false},
      {"%d%n", InfoKind::kIntInfo, false},
      {"%*d", InfoKind::kIntInfo, false},
      {"%.*f", InfoKind::kDoubleInfo, false},
      {"%d%d", InfoKind::kIntInfo, false},
      {"%ld", InfoKind::kIntInfo, false},
      {"%hhd", InfoKind::kIntInfo, false},
      {"%Lf", InfoKind::kDoubleInfo, false},
      {"%x", InfoKind::kIntInfo, false},
      {"%s", InfoKind::kIntInfo, false},
      {"%d", InfoKind::kTextInfo, false},
      {"%f", InfoKind::kIntInfo, false},
      {"%d", InfoKind::kDoubleInfo, false},
      {"%p", InfoKind::kTextInfo, false},
      {"%08s", InfoKind::kTextInfo, false},
      {"%#d", InfoKind::kIntInfo, false},
      {"%300d", InfoKind::kIntInfo, false},
      {"%.999f", InfoKind::kDoubleInfo, false},
      {"plain", InfoKind::kIntInfo, false},
      {"%", InfoKind::kIntInfo, false},
      {"%5", InfoKind::kIntInfo, false},
      {"%1$d", InfoKind::kIntInfo, false},
      {"%d", InfoKind::kNone, false},
  };
  for (const Case& c : cases) {
    pm::InfoFormat f;
    EXPECT_EQ(pm::parse_info_format(c.format, c.kind, &f), c.ok ? 0 : PMERR_ERROR_IN_INPUT) << c.format;
  }
}

TEST(InfoFormat, PrintsLikePrintf) {
  struct IntCase {
    const char* format;
    int value;
  };
  for (const IntCase& c : {IntCase{"%8d,", 42}, IntCase{" %u,", -3}, IntCase{"%-+5i|", 7}, IntCase{"%05.3d", -9},
                           IntCase{"% d", 5}}) {
    pm::InfoFormat f;
    ASSERT_EQ(pm::parse_info_format(c.format, InfoKind::kIntInfo, &f), 0);
    EXPECT_EQ(pm::format_int(f, c.value), c_format(c.format, c.value)) << c.format;
  }
  struct DoubleCase {
    const char* format;
    double value;
  };
  for (const DoubleCase& c : {DoubleCase{" %22.12g,", 3.14159265358979}, DoubleCase{"%#.2e", -1e-300},
                              DoubleCase{"%9.2f,", 12345.678}, DoubleCase{"%g", 1e30}}) {
    pm::InfoFormat f;
    ASSERT_EQ(pm::parse_info_format(c.format, InfoKind::kDoubleInfo, &f), 0);
    EXPECT_EQ(pm::format_double(f, c.value), c_format(c.format, c.value)) << c.format;
  }
  pm::InfoFormat f;
  ASSERT_EQ(pm::parse_info_format("%%%d%%", InfoKind::kIntInfo, &f), 0);
  EXPECT_EQ(pm::format_int(f, 5), "%5%");
  ASSERT_EQ(pm::parse_info_format(" %-16s ,", InfoKind::kTextInfo, &f), 0);
  EXPECT_EQ(pm::format_text(f, "abc"), c_format(" %-16s ,", "abc"));
  // Labels take the column's width; a precision cuts them.
  ASSERT_EQ(pm::parse_info_format("%22.12g,", InfoKind::kDoubleInfo, &f), 0);
  EXPECT_EQ(pm::format_label(f, "a_rather_long_label"), c_format("%22.12s,", "a_rather_long_label"));
  ASSERT_EQ(pm::parse_info_format("%08d,", InfoKind::kIntInfo, &f), 0);
  EXPECT_EQ(pm::format_label(f, "n"), c_format("%8s,", "n"));
  // Values are cut at 255 characters.
  ASSERT_EQ(pm::parse_info_format("%255d|", InfoKind::kIntInfo, &f), 0);
  EXPECT_EQ(pm::format_int(f, 1).size(), 255u);
}

TEST(InfoFormat, SqlQuotesAreDoubled) {
  pm::InfoFormat f;
  ASSERT_EQ(pm::parse_info_format(" '%s', ", InfoKind::kTextInfo, &f), 0);
  EXPECT_EQ(pm::format_text(f, "O'Brien's"), " 'O''Brien''s', ");
  ASSERT_EQ(pm::parse_info_format("'%-6.2s'", InfoKind::kTextInfo, &f), 0);
  EXPECT_EQ(pm::format_text(f, "a'bc"), "'a''   '");  // cut first, then doubled
  ASSERT_EQ(pm::parse_info_format("%s", InfoKind::kTextInfo, &f), 0);
  EXPECT_EQ(pm::format_text(f, "it's"), "it's");  // not inside quotes
}

TEST_F(InfoReportTest, LpTableUsesTheColumnWidths) {
  items_.ids = {{"PM_IINFO_NUM_CONS", 11010}, {"PM_IINFO_NUM_VARS", 11011}, {"PM_DINFO_POBJ", 11902},
                {"PM_IINFO_METHOD", 11200}};
  items_.ints = {{11010, 12}, {11011, 345}, {11200, 2}};
  items_.doubles = {{11902, -1234.5}};
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_SPLEX_USE_EXTERNAL, 3), 0);
  EXPECT_EQ(report(nullptr, 0), PMERR_INFO_NOT_AVAILABLE);  // the last item is not available here
  EXPECT_EQ(header.substr(0, 18), "  n_cons,  n_vars,");
  EXPECT_EQ(values.substr(0, 18), "      12,     345,");
  // nonz is not available: printed from -1; pobj in %22.12g; method + 1000 x external.
  std::string expect = "      12,     345,      -1," + c_format("%22.12g,", -1234.5);
  EXPECT_EQ(values.substr(0, expect.size()), expect);
  EXPECT_NE(values.find(c_format("%5d,", 3002)), std::string::npos) << values;
  EXPECT_EQ(values.back(), ' ');  // "%5d " ends the last column
}

TEST_F(InfoReportTest, AllBuiltInTablesAreValid) {
  for (int table = 0; table <= 16; ++table) {
    const int rc = report(nullptr, table);
    EXPECT_NE(rc, PMERR_ERROR_IN_INPUT) << table;
    EXPECT_NE(rc, PMERR_PARAMETER_OUT_OF_RANGE) << table;
    EXPECT_FALSE(header.empty()) << table;
    EXPECT_FALSE(values.empty()) << table;
  }
  EXPECT_EQ(report(nullptr, 17), PMERR_PARAMETER_OUT_OF_RANGE);
  EXPECT_EQ(report(nullptr, -1), PMERR_PARAMETER_OUT_OF_RANGE);
  char h[16], v[16];
  EXPECT_EQ(PMgetFormattedInfo(nullptr, nullptr, h, v, 0), PMERR_NULL_POINTER);
  EXPECT_EQ(PMgetFormattedInfo(model_, nullptr, nullptr, v, 0), PMERR_NULL_POINTER);
}

TEST_F(InfoReportTest, VersionParametersOfDatabaseTables) {
  ASSERT_EQ(report(nullptr, 5), PMERR_INFO_NOT_AVAILABLE);
  // The model name is not available: a blank in its column; then the
  // version parameters read from the model.
  int major = 0, minor = 0;
  PMgetModelIntParameter(model_, PM_IPARAM_VER_MAJOR, &major);
  PMgetModelIntParameter(model_, PM_IPARAM_VER_MINOR, &minor);
  const std::string expect = c_format(" %-16s ,", " ") + c_format("%5d,", major) + c_format("%5d,", minor);
  EXPECT_EQ(values.substr(0, expect.size()), expect);
  const std::string labels = c_format(" %-16s ,", "sNAME") + c_format("%5s,", "nMAJ");
  EXPECT_EQ(header.substr(0, labels.size()), labels);
}

TEST_F(InfoReportTest, SqlModeQuotesTheThreadLoad) {
  items_.ids = {{"PM_SINFO_MIP_THREAD_LOAD", 11700 - 1}};
  items_.texts = {{11699, "t0:50%,t1:'x'"}};
  ASSERT_EQ(report(nullptr, 3), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_NE(values.find(" t0:50%,t1:'x',"), std::string::npos) << values;
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_FMT_ISSQL, 1), 0);
  report(nullptr, 3);
  EXPECT_NE(values.find(" 't0:50%,t1:''x''' "), std::string::npos) << values;
}

TEST_F(InfoReportTest, ParameterList) {
  ASSERT_EQ(PMsetModelDouParameter(model_, PM_DPARAM_SOLVER_FEASTOL, 3e-8), 0);
  ASSERT_EQ(report(nullptr, 10), 0);
  std::vector<std::string> names, vals;
  for (std::size_t p = 0, q; p != std::string::npos; p = q == std::string::npos ? q : q + 2) {
    q = header.find(", ", p);
    names.push_back(header.substr(p, q == std::string::npos ? q : q - p));
  }
  for (std::size_t p = 0, q; p != std::string::npos; p = q == std::string::npos ? q : q + 2) {
    q = values.find(", ", p);
    vals.push_back(values.substr(p, q == std::string::npos ? q : q - p));
  }
  // 128 parameters, less those this build does not support (left out).
  std::size_t readable = 0;
  for (int id : pm::info_param_list()) {
    int iv = 0;
    double dv = 0;
    readable += PMgetModelIntParameter(model_, id, &iv) == 0 || PMgetModelDouParameter(model_, id, &dv) == 0;
  }
  EXPECT_EQ(pm::info_param_list().size(), 128u);
  EXPECT_GE(readable, 127u);
  ASSERT_EQ(names.size(), readable);
  ASSERT_EQ(vals.size(), readable);
  EXPECT_EQ(names.front(), "PM_IPARAM_DECOMPOSITION_TYPE");
  EXPECT_EQ(names.back(), "PM_DPARAM_LP_PIV_ZEROTOL");
  EXPECT_NE(header.back(), ',');
  EXPECT_NE(values.back(), ' ');
  for (std::size_t i = 0; i < names.size(); ++i) {
    int type = 0, id = 0;
    ASSERT_EQ(PMgetParamMacroID(env_, names[i].c_str(), &type, &id), 0) << names[i];
    if (type == PM_INT_PARAMETER_TYPE) {
      int v = 0;
      ASSERT_EQ(PMgetModelIntParameter(model_, id, &v), 0);
      EXPECT_EQ(vals[i], std::to_string(v)) << names[i];
    } else {
      double v = 0;
      ASSERT_EQ(PMgetModelDouParameter(model_, id, &v), 0);
      EXPECT_EQ(vals[i], c_format("%g", v)) << names[i];
    }
  }
  EXPECT_NE(values.find("3e-08"), std::string::npos);
}

TEST_F(InfoReportTest, FormatFiles) {
  items_.ids = {{"PM_IINFO_NUM_VARS", 11011}, {"PM_DINFO_POBJ", 11902}};
  items_.ints = {{11011, 77}};
  items_.doubles = {{11902, 2.5}};
  // Tokens split at blanks, tabs, commas and semicolons; an empty line ends the table.
  const std::string file = write_file("vars %6d| PM_IINFO_NUM_VARS\n\nobj;%8.3f;PM_DINFO_POBJ\n");
  ASSERT_EQ(report(file.c_str(), 99), 0);  // the table number is not used
  EXPECT_EQ(header, "  vars|");
  EXPECT_EQ(values, "    77|");

  ASSERT_EQ(report(write_file("vars,%6d|,PM_IINFO_NUM_VARS\nobj\t%8.3f|\tPM_DINFO_POBJ\n"
                              "lp %d| PM_IPARAM_LP_PRINTLEVEL\nnone %d| SOMETHING_ELSE\n")
                       .c_str(),
                   0),
            0);
  EXPECT_EQ(header, "  vars|     obj|lp|");
  EXPECT_EQ(values, "    77|   2.500|2|");

  struct Bad {
    const char* text;
    int code;
  };
  const Bad bad[] = {
      {"vars %d| PM_IINFO_NUM_VARS extra\n", PMERR_INTERNAL_ERROR},
      {"vars %n PM_IINFO_NUM_VARS\n", PMERR_ERROR_IN_INPUT},
      {"vars %*d PM_IINFO_NUM_VARS\n", PMERR_ERROR_IN_INPUT},
      {"obj %d PM_DINFO_POBJ\n", PMERR_ERROR_IN_INPUT},
      {"vars %d%s PM_IINFO_NUM_VARS\n", PMERR_ERROR_IN_INPUT},
      {"vars %s PM_IINFO_NUM_VARS\n", PMERR_ERROR_IN_INPUT},
      {"vars %123456789012d PM_IINFO_NUM_VARS\n", PMERR_ERROR_IN_INPUT},
      {"ok %d| PM_IINFO_NUM_VARS\nlater %x PM_IINFO_NUM_VARS\n", PMERR_ERROR_IN_INPUT},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(report(write_file(b.text).c_str(), 0), b.code) << b.text;
    EXPECT_EQ(values, "") << b.text;
    EXPECT_EQ(header, "") << b.text;
  }
  EXPECT_EQ(report((dir_ / "missing.fmt").c_str(), 0), PMERR_CANNOT_OPEN_FILE);
  // Through the library's own source nothing is available yet: -1 is printed.
  char h[PM_MAX_FORMATTED_INFO_LENGTH], v[PM_MAX_FORMATTED_INFO_LENGTH];
  EXPECT_EQ(PMgetFormattedInfo(model_, write_file("vars %4d PM_IINFO_NUM_VARS\n").c_str(), h, v, 0),
            PMERR_INFO_NOT_AVAILABLE);
  EXPECT_STREQ(v, "  -1");
  EXPECT_STREQ(h, "vars");
}

TEST_F(InfoReportTest, LongFormatFileKeepsATerminatingRow) {
  std::ostringstream text;
  for (int i = 0; i < 200; ++i) text << "c" << i << " %d| PM_IPARAM_LP_PRINTLEVEL\n";
  ASSERT_EQ(report(write_file(text.str()).c_str(), 0), 0);
  EXPECT_EQ(std::count(values.begin(), values.end(), '|'), 176);
}

}  // namespace
