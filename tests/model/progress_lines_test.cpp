// Progress lines of outside-solver drivers: when headers and lines come, the
// layouts, and the disabled state.
#include "model/info/progress_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "model/record/model.h"
#include "model_fixture.h"

namespace {

struct Captured {
  std::string text;
};

void capture(pPMmodel, const char* line, void* data) { static_cast<Captured*>(data)->text += line; }

int occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

class ProgressLines : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    SmallLp lp;
    lp.upper[2] = 3.0;
    ASSERT_EQ(lp.load(model_), 0);
    ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRINTLEVEL, 0), 0);
    int status = 0;
    ASSERT_EQ(PMoptimize(model_, PM_METHOD_DSIMPLEX, &status), 0);  // a solution record
    ASSERT_EQ(PMsetModelLogfunc(model_, capture, &log_), 0);
  }
  ProgressRecord fresh() const {
    ProgressRecord r{};
    r.lp_print_level = 1;
    r.mip_print_level = 1;
    r.header_period = 20;
    r.lines_printed = -1;
    r.print_interval = 1e9;  // lines only when a text is given
    return r;
  }
  Captured log_;
};

TEST_F(ProgressLines, NegativeHeaderPeriodPrintsNothing) {
  ProgressRecord r = fresh();
  r.header_period = -1;
  EXPECT_EQ(pm::relay_print_banner_as_pemlo(model_, nullptr, &r, "text", 1), 0);
  EXPECT_EQ(log_.text, "");
  EXPECT_EQ(r.lines_printed, -1);
}

// Period 20 from a count of -1: a header before the first line, then again
// when the count reaches 20 and 40.
TEST_F(ProgressLines, HeadersComeAtTheStartAndEveryPeriod) {
  ProgressRecord r = fresh();
  const std::string header = "\n\n     Iter      Objective          Infeas    TIME   \n";
  int headers_seen = 0;
  for (int call = 1; call <= 45; ++call) {
    log_.text.clear();
    EXPECT_GT(pm::relay_print_banner_as_pemlo(model_, nullptr, &r, "note", 3), 0);
    const bool has_header = log_.text.rfind(header, 0) == 0;
    headers_seen += has_header ? 1 : 0;
    if (call == 1) EXPECT_TRUE(has_header);
    if (call == 2) EXPECT_FALSE(has_header);
    // Every call logs exactly one line, ending with the text.
    EXPECT_EQ(occurrences(log_.text, "   note"), 1);
  }
  EXPECT_EQ(headers_seen, 3);
  // A count of 0 never gets a header.
  ProgressRecord quiet = fresh();
  quiet.lines_printed = 0;
  log_.text.clear();
  pm::relay_print_banner_as_pemlo(model_, nullptr, &quiet, "x", 1);
  EXPECT_EQ(occurrences(log_.text, "Iter"), 0);
  EXPECT_EQ(quiet.lines_printed, 1);
}

// Without a text a line is due only after the print interval; the tag of the
// solver number ends it.
TEST_F(ProgressLines, IntervalAndTag) {
  ProgressRecord r = fresh();
  r.lines_printed = 1;
  EXPECT_EQ(pm::relay_print_banner_as_pemlo(model_, nullptr, &r, nullptr, 4), 0);
  EXPECT_EQ(log_.text, "");
  r.print_interval = -1.0;
  pm::relay_print_banner_as_pemlo(model_, nullptr, &r, nullptr, 4);
  EXPECT_NE(log_.text.find("   X04"), std::string::npos);
  EXPECT_EQ(r.lines_printed, 2);
}

// The MIP layouts: the short header below print level 5, the long one with
// IT/LP and FRAC from 5; lines whatever the level.
TEST_F(ProgressLines, MipLayouts) {
  ProgressRecord r = fresh();
  r.mip_layout = 1;
  // The MIP layout times from the MIP result; without one it times from the
  // solution record of the LP solve.
  pm::relay_print_banner_as_pemlo(model_, nullptr, &r, "a", 0);
  EXPECT_NE(log_.text.find("\n\n #BRANCHs #NODEs     #LPs      BEST BOUND        BEST  IP  RGAP(%)"
                           "    TIME   \n"),
            std::string::npos);
  log_.text.clear();
  ProgressRecord detailed = fresh();
  detailed.mip_layout = 1;
  detailed.mip_print_level = 5;
  pm::relay_print_banner_as_pemlo(model_, nullptr, &detailed, "b", 0);
  EXPECT_NE(log_.text.find("   IT/LP  FRAC    TIME"), std::string::npos);
  log_.text.clear();
  ProgressRecord silent = fresh();
  silent.mip_layout = 1;
  silent.mip_print_level = 0;
  pm::relay_print_banner_as_pemlo(model_, nullptr, &silent, "c", 0);
  EXPECT_EQ(occurrences(log_.text, "#BRANCHs"), 0);
  EXPECT_EQ(occurrences(log_.text, "  c "), 1);
}

}  // namespace
