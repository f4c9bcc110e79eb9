// Objective-pool rows of MPS files: 'N' rows with a rank become pooled
// objectives with their weights, tolerances and senses, and the free-form
// writer gives them back so that a re-read rebuilds the same pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io_fixture.h"
#include "model/record/model.h"
#include "model/pool/objpool.h"
#include "pemlo.h"

namespace {

// Objective COST carries rank 1; PROFIT (maximised) and WASTE are further
// objectives; FREE is a plain set-aside 'N' row.
const char* const kPooled =
    "NAME          POOLED\n"
    "ROWS\n"
    " N  COST 1 0.5 0.001 0.01\n"
    " N  PROFIT 2 1.5 0.25 0.125 -1\n"
    " L  LIM1\n"
    " N  FREE\n"
    " N  WASTE 3 0 0 0.2\n"
    " G  LIM2\n"
    "COLUMNS\n"
    "    X  COST  1  LIM1  1\n"
    "    X  PROFIT  3  WASTE  1\n"
    "    X  FREE  9\n"
    "    Y  COST  2  LIM1  1\n"
    "    Y  PROFIT  5  LIM2  1\n"
    "    Z  COST  -1  LIM2  2\n"
    "    Z  WASTE  4\n"
    "RHS\n"
    "    RHS  LIM1  10  LIM2  1\n"
    "ENDATA\n";

struct Expected {
  int rank, sense;
  std::vector<double> stored;  // coefficients in the model's sense
  double weight, abs_tol, rel_tol;
};

// What the file above says, entry by entry (the model minimises).
const Expected kEntries[] = {
    {-1, 1, {1, 2, -1}, 0.5, 0.001, 0.01},    // the model's own objective
    {1, 1, {1, 2, -1}, 0.5, 0.001, 0.01},     // COST's rank makes it a pool entry too
    {2, -1, {-3, -5, 0}, 1.5, 0.25, 0.125},   // PROFIT, maximised: stored negated
    {3, 1, {1, 0, 4}, 0.0, 0.0, 0.2},         // WASTE
};

class MpsObjPoolTest : public iotest::IoTest {
 protected:
  void expect_pool(pPMmodel model, const char* when) {
    const ObjPoolRecord* op = pm::pmi_get_objpool_t(model);
    ASSERT_NE(op, nullptr) << when;
    ASSERT_EQ(op->count, 4) << when;
    for (int k = 0; k < 4; ++k) {
      const Expected& e = kEntries[k];
      double v = 0;
      ASSERT_EQ(PMgetObjPoolParam(model, k, PM_DINFO_OBJRANK, &v), 0);
      EXPECT_EQ(v, e.rank) << when << " entry " << k;
      ASSERT_EQ(PMgetObjPoolParam(model, k, PM_DINFO_OBJSENSE, &v), 0);
      EXPECT_EQ(v, e.sense) << when << " entry " << k;
      ASSERT_EQ(PMgetObjPoolParam(model, k, PM_DINFO_OBJWEIGHT, &v), 0);
      EXPECT_DOUBLE_EQ(v, e.weight) << when << " entry " << k;
      ASSERT_EQ(PMgetObjPoolParam(model, k, PM_DINFO_OBJABSTOL, &v), 0);
      EXPECT_DOUBLE_EQ(v, e.abs_tol) << when << " entry " << k;
      ASSERT_EQ(PMgetObjPoolParam(model, k, PM_DINFO_OBJRELTOL, &v), 0);
      EXPECT_DOUBLE_EQ(v, e.rel_tol) << when << " entry " << k;
      EXPECT_EQ(op->entries[static_cast<std::size_t>(k)].coefficients, e.stored)
          << when << " entry " << k;
    }
  }
};

TEST_F(MpsObjPoolTest, RankedRowsBecomePooledObjectives) {
  const std::string p = file("pooled.mps", kPooled);
  ASSERT_EQ(PMreadMPSFile(model_, p.c_str(), 0), 0);
  expect_pool(model_, "read");
  const iotest::LpData d = iotest::get_lp(model_);
  EXPECT_EQ(d.m, 2);  // the 'N' rows are no constraints
  EXPECT_EQ(d.c[0], 1);
  EXPECT_EQ(d.c[2], -1);
}

TEST_F(MpsObjPoolTest, FreeFormRoundTripKeepsThePool) {
  ASSERT_EQ(PMreadMPSFile(model_, file("pooled.mps", kPooled).c_str(), 0), 0);
  const std::string out = path("written.mps");
  ASSERT_EQ(PMwriteMPSFile(model_, out.c_str(), 0), 0);
  const iotest::LpData before = iotest::get_lp(model_);
  int error = 0;
  pPMmodel again = PMcreateModel(env_, &error);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(PMreadMPSFile(again, out.c_str(), 0), 0) << iotest::read_file(out);
  expect_pool(again, "re-read");
  const iotest::LpData after = iotest::get_lp(again);
  EXPECT_EQ(after.m, before.m);
  EXPECT_EQ(after.c, before.c);
  EXPECT_EQ(after.b, before.b);
  EXPECT_EQ(after.types, before.types);
  PMdeleteModel(&again);
  // the writer leaves the model as it was
  EXPECT_EQ(iotest::get_lp(model_).m, 2);
}

TEST_F(MpsObjPoolTest, MaximisationModelKeepsEachObjectivesOwnSense) {
  // A maximising model is written with flipped objective signs (write style
  // 2) and read back as a minimisation; every pooled objective must still
  // be the one the file gave: stored coefficients times the entry's sense
  // times the model's sense are the given coefficients.
  std::string text = kPooled;
  text.insert(text.find("ROWS"), "OBJSENSE\n    MAX\n");
  ASSERT_EQ(PMreadMPSFile(model_, file("max.mps", text).c_str(), 0), 0);
  ASSERT_EQ(model_->pars.objsense, -1);
  const std::string out = path("max_out.mps");
  ASSERT_EQ(PMwriteMPSFile(model_, out.c_str(), 0), 0);
  int error = 0;
  pPMmodel again = PMcreateModel(env_, &error);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(PMreadMPSFile(again, out.c_str(), 0), 0) << iotest::read_file(out);
  ASSERT_EQ(again->pars.objsense, 1);
  const double given[4][3] = {{0, 0, 0}, {1, 2, -1}, {3, 5, 0}, {1, 0, 4}};
  const int senses[4] = {0, 1, -1, 1};
  for (pPMmodel m : {model_, again}) {
    const ObjPoolRecord* op = pm::pmi_get_objpool_t(m);
    ASSERT_NE(op, nullptr);
    ASSERT_EQ(op->count, 4);
    for (int k = 1; k < 4; ++k) {
      const ObjPoolEntry& e = op->entries[static_cast<std::size_t>(k)];
      EXPECT_EQ(e.sense, senses[k]) << k;
      for (std::size_t j = 0; j < 3; ++j)
        EXPECT_DOUBLE_EQ(e.coefficients[j] * e.sense * m->pars.objsense, given[k][j])
            << (m == model_ ? "read " : "re-read ") << k << "," << j;
    }
  }
  PMdeleteModel(&again);
}

TEST_F(MpsObjPoolTest, FilesWithoutPooledEntriesGiveNoPool) {
  // Only the objective row carries fields, with a negative rank: nothing is
  // pooled and the read succeeds.
  const std::string text =
      "NAME X\nROWS\n N  COST -1 0 0 0\n L  R1\nCOLUMNS\n    X  COST  1  R1  1\n"
      "RHS\n    RHS  R1  4\nENDATA\n";
  ASSERT_EQ(PMreadMPSFile(model_, file("plain.mps", text).c_str(), 0), 0);
  EXPECT_EQ(pm::pmi_get_objpool_t(model_), nullptr);
  // ... and a model without a pool is written without pool fields
  const std::string out = path("plain_out.mps");
  ASSERT_EQ(PMwriteMPSFile(model_, out.c_str(), 0), 0);
  EXPECT_EQ(iotest::read_file(out).find(" N  COST "), std::string::npos);
}

TEST_F(MpsObjPoolTest, FixedFormWritesNoPoolRows) {
  ASSERT_EQ(PMreadMPSFile(model_, file("pooled.mps", kPooled).c_str(), 0), 0);
  const std::string out = path("fixed.mps");
  ASSERT_EQ(PMwriteMPSFile(model_, out.c_str(), 1), 0);
  int error = 0;
  pPMmodel again = PMcreateModel(env_, &error);
  ASSERT_NE(again, nullptr);
  // the fixed-form file reads back (its fields cannot carry pool rows)
  EXPECT_EQ(PMreadMPSFile(again, out.c_str(), 1), 0) << iotest::read_file(out);
  EXPECT_EQ(pm::pmi_get_objpool_t(again), nullptr);
  PMdeleteModel(&again);
}

}  // namespace
