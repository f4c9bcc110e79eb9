// The simplex iteration log: which format the print flags choose, the
// standard and trace lines for given states, the periodic header, and the
// start and exit messages. Expected texts are the documented formats.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "env_model_fixture.h"
#include "pemlo.h"
#include "simplex/record/exit_states.h"
#include "simplex/record/glp.h"
#include "simplex/diag/splex_log.h"
#include "simplex/record/splex_pam.h"

namespace {

void capture(pPMmodel, const char* line, void* data) {
  static_cast<std::vector<std::string>*>(data)->push_back(line);
}

const char kStandardHeader[] =
    "\n        Iter Deg(%)           Dual obj          Prim inf          Dual inf    Ninf    "
    "     Time     ";
const char kDualBit1Header[] =
    "\n   #Fct    #Iter    Swaps  #Pinf  #Dinf           TRUE-OBJ       ||Ax-b||       ||yA-c|| "
    "pcolal  Per            BHash";

class SplexLog : public pm_test::EnvModelTest<> {
 protected:
  void SetUp() override {
    pm_test::EnvModelTest<>::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(PMsetModelLogfunc(model_, capture, &lines_), 0);
    glp_ = std::make_unique<GLP>();
    GLP& g = *glp_;
    g.model = model_;
    g.start = pm::lt_get_cputime();
    g.mchar = 'D';
    g.dual = 1;
    g.nfact = 4;
    g.iter = 12;
    g.ndegen = 3;
    g.npinf = 2;
    g.ndinf = 1;
    g.pobj = 1.5;
    g.objuser = -3.25;
    g.sumpinf = 0.25;
    g.maxpinf = 0.2;
    g.sumdinf = 0.125;
    g.maxdinf = 0.0625;
    g.nflips = 5;
    g.pert = 1;
    g.bhash = 0xabc;
    g.xstat = XSTAT_CONT;
  }
  void TearDown() override {
    glp_.reset();
    pm_test::EnvModelTest<>::TearDown();
  }
  std::string joined() const {
    std::string all;
    for (const std::string& line : lines_) all += line;
    return all;
  }

  std::unique_ptr<GLP> glp_;
  std::vector<std::string> lines_;
};

TEST_F(SplexLog, StandardLogNeedsPrintLevelAboveOne) {
  model_->splex_pam->lp_printlevel = 1;
  pm::dprinfo2h(glp_.get());
  pm::dprinfo2(glp_.get());
  EXPECT_TRUE(lines_.empty());

  model_->splex_pam->lp_printlevel = 2;
  pm::dprinfo2h(glp_.get());
  pm::dprinfo2(glp_.get());
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_EQ(lines_[0], kStandardHeader);
  const std::string prefix =
      "\n          12  23.08          1.5000000         0.2500000         0.1250000       2 ";
  EXPECT_EQ(lines_[1].substr(0, prefix.size()), prefix);
  EXPECT_EQ(lines_[1].substr(lines_[1].size() - 4), " (D)");
  EXPECT_EQ(lines_[1].size(), prefix.size() + 12 + 1 + 4);
}

TEST_F(SplexLog, StandardLineCarriesTheStatusMark) {
  model_->splex_pam->lp_printlevel = 2;
  struct Case {
    int state;
    char mark;
  };
  const Case cases[] = {{1, ' '}, {2, '*'}, {3, 'I'}, {4, '?'}, {5, 'U'}, {6, 'L'},
                        {7, 'E'}, {8, 'L'}, {9, 'R'}, {10, 'C'}, {0, ' '}};
  for (const Case& c : cases) {
    lines_.clear();
    glp_->xstat = c.state;
    pm::pprinfo2(glp_.get());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0][1], c.mark) << "state " << c.state;
    EXPECT_EQ(lines_[0].substr(lines_[0].size() - 4), " (P)");
  }
}

TEST_F(SplexLog, DualNinfFallsBackToDualCountWhenPrimalCountUnknown) {
  model_->splex_pam->lp_printlevel = 2;
  glp_->npinf = -1;
  glp_->ndinf = 17;
  pm::dprinfo2(glp_.get());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("      17 "), std::string::npos);
}

TEST_F(SplexLog, PrintFlagsChooseTheTraceFormat) {
  struct Case {
    int flags;
    bool dual;
    std::string expected;  // the line (empty: nothing is printed)
  };
  const Case cases[] = {
      {3, true,
       "\nD     4       12        5      2      1  -3.2500000000e+00   2.500000e-01   "
       "1.250000e-01      0    1              abc"},
      {1, false,
       "\nP     4       12        2      1   0.0000000000e+00   0.000000e+00   1.250000e-01      "
       "        abc"},
      {256, true, ""},
  };
  for (const Case& c : cases) {
    lines_.clear();
    glp_->prtfg = c.flags;
    glp_->mchar = c.dual ? 'D' : 'P';
    if (c.dual) pm::dprinfo2(glp_.get()); else pm::pprinfo2(glp_.get());
    if (c.expected.empty()) {
      EXPECT_TRUE(lines_.empty()) << c.flags;
    } else {
      ASSERT_EQ(lines_.size(), 1u) << c.flags;
      EXPECT_EQ(lines_[0], c.expected) << c.flags;
    }
  }
}

TEST_F(SplexLog, BitTwoShowsSumsAndBitFourAloneTheLargest) {
  // Dual: primal and dual infeasibility sums with bit 2, the largest with bit 4.
  glp_->prtfg = 6;
  pm::dprinfo2(glp_.get());
  glp_->prtfg = 4;
  pm::dprinfo2(glp_.get());
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_NE(lines_[0].find("   2.500000e-01   1.250000e-01 ["), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[1].find("   2.000000e-01   6.250000e-02 ["), std::string::npos) << lines_[1];
  // Primal: largest dual infeasibility with bit 2, the sum with bit 4 alone.
  lines_.clear();
  glp_->mchar = 'P';
  glp_->suminf = 0.5;
  glp_->prtfg = 6;
  pm::pprinfo2(glp_.get());
  glp_->prtfg = 4;
  pm::pprinfo2(glp_.get());
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_NE(lines_[0].find("   5.000000e-01   6.250000e-02 ["), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[1].find("   5.000000e-01   1.250000e-01 ["), std::string::npos) << lines_[1];
}

TEST_F(SplexLog, HeaderRepeatsWhenRefactorCountLeavesThirtyModuloThirtyOne) {
  glp_->prtfg = 1;
  for (int nfact : {29, 30, 31, 61, 92}) {
    lines_.clear();
    glp_->nfact = nfact;
    pm::dprinfo2(glp_.get());
    const bool header = nfact % 31 == 30;
    ASSERT_EQ(lines_.size(), header ? 2u : 1u) << nfact;
    if (header) EXPECT_EQ(lines_[0], kDualBit1Header);
  }
}

TEST_F(SplexLog, FixedElementTraceReplacesLinesAndHeader) {
  glp_->prtfg = 65536 | 1;
  glp_->nfact = 30;  // header due, but not printed
  pm::dprinfo2(glp_.get());
  EXPECT_TRUE(lines_.empty());  // the record is too small for the traced element
}

TEST_F(SplexLog, DualShiftColumnsCountBasicAndNonbasicShifts) {
  GLP& g = *glp_;
  g.n = 3;
  g.m = 2;
  std::vector<double> shifts{0.0, 1e-17, -0.5, 2.0, 1e-3};
  std::vector<int> status{-1, 0, -2, 1, -1};
  g.cshift = shifts.data();
  g.cbas = status.data();
  g.prtfg = 128;
  pm::dprinfo2(glp_.get());
  g.cshift = nullptr;
  g.cbas = nullptr;
  ASSERT_EQ(lines_.size(), 1u);
  // largest shift 2.0; basic: variable 3; nonbasic: 2 and 4 (1e-17 is below 2^-52)
  EXPECT_NE(lines_[0].find("  2.0000000000e+00 "), std::string::npos) << lines_[0];
  EXPECT_EQ(lines_[0].substr(lines_[0].size() - 15), "[     1,     2]");
}

TEST_F(SplexLog, ExitMessageByState) {
  struct Case {
    int state;
    int flags;
    const char* first;
  };
  const Case cases[] = {
      {XSTAT_INF, 3, "\nD     4       12 : model is infeasible, pivi_xray:7, xstat:3, LP:-99"},
      {XSTAT_UNB, 1, "\nD     4       12 : model is unbounded, pivj_xray:9, xstat:5, LP:5"},
      {XSTAT_SWITCH, 1, "\nD     4       12 : switching to primal simplex, xstat:7, LP:5"},
      {XSTAT_ITERLIM, 1, "\nD     4       12 : model has not been solved, xstat:6, LP:5"},
      {XSTAT_OPT, 1, "\nD     4       12 :*optimal value = -3.25000000     , xstat:2, LP:5"},
  };
  glp_->pivi = 7;
  glp_->pivj = 9;
  for (const Case& c : cases) {
    lines_.clear();
    glp_->xstat = c.state;
    glp_->prtfg = c.flags;
    pm::pmi_exit_msg(glp_.get(), 5);
    ASSERT_EQ(lines_.size(), 7u) << c.state;  // state, pinf, dinf, cond4, cond2, cond1, warning
    EXPECT_EQ(lines_[0], c.first);
    EXPECT_EQ(lines_[1],
              "\nD     4       12 : pinfmax = 2.00000000e-01, pinfsum ? 2.50000000e-01 (2), "
              "perturb: 1");
    EXPECT_EQ(lines_[4], "\nD     4       12 : cond2est_B = 1.00000000e+00 (bhash = abc)");
    EXPECT_EQ(lines_[6], "\nD     4       12 : **WARNING: perturb is still on");
  }
  lines_.clear();
  glp_->prtfg = 0;
  pm::pmi_exit_msg(glp_.get(), 5);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SplexLog, StartMessageHidesTimesForPrintFlagsThree) {
  glp_->prtfg = 3;
  glp_->tlim = 100;
  glp_->ilim = 500;
  pm::pmi_init_msg(glp_.get());
  ASSERT_EQ(lines_.size(), 7u);
  EXPECT_EQ(lines_[0].rfind("\nTolerances: reps=", 0), 0u);
  EXPECT_NE(lines_[2].find(", time:-99, tlim:-99, ilim:500, pord:1"), std::string::npos)
      << lines_[2];
  glp_->prtfg = 1;
  lines_.clear();
  pm::pmi_init_msg(glp_.get());
  ASSERT_EQ(lines_.size(), 7u);
  EXPECT_NE(lines_[2].find(", tlim:100, ilim:500, pord:1"), std::string::npos) << lines_[2];
}

TEST_F(SplexLog, StartMessageScaleFigures) {
  GLP& g = *glp_;
  g.prtfg = 1;
  g.n = 2;
  g.m = 2;
  g.scale = 1;
  std::vector<double> cost{4.0, 0.0};     // scaled costs
  std::vector<double> cscale{2.0, 8.0};   // unscaled cost 0: 4 / 2 = 2
  std::vector<double> rscale{0.5, 2.0};
  g.cost = cost.data();
  g.cscale = cscale.data();
  g.rscale = rscale.data();
  pm::pmi_init_msg(glp_.get());
  g.cost = g.cscale = g.rscale = nullptr;
  ASSERT_EQ(lines_.size(), 7u);
  EXPECT_EQ(lines_[3], "\nScale:1,  minoc=2.000000e+00,  maxoc=2.000000e+00,  avgoc=2.000000e+00");
  EXPECT_EQ(lines_[4], "\nScale:1, sminoc=4.000000e+00, smaxoc=4.000000e+00, savgoc=4.000000e+00");
  // |rscal| = sqrt(0.25 + 4), |cscal| = sqrt(68); geometric means 1 and 4.
  EXPECT_EQ(lines_[5], "\nScale:1, |rscal|=2.06155, |cscal|=8.24621, oscal=1");
  EXPECT_EQ(lines_[6], "\nScale:1, rsmean=1, csmean=4");
}

TEST(SplexLogHelpers, MemsetClearsExactlyNEntries) {
  for (int n : {-3, 0, 13}) {
    std::vector<int> ints(20, 7);
    std::vector<double> doubles(20, 7.0);
    pm::pmi_memset_izero(ints.data(), n);
    pm::pmi_memset_dzero(doubles.data(), n);
    for (int k = 0; k < 20; ++k) {
      const bool cleared = k < n;
      EXPECT_EQ(ints[k], cleared ? 0 : 7) << n << " " << k;
      EXPECT_EQ(doubles[k], cleared ? 0.0 : 7.0) << n << " " << k;
    }
  }
}

}  // namespace
