// Host-language handles and the plot-output writers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "pemlo.h"

namespace {

int dummy_a = 1, dummy_b = 2;
void* const kA = &dummy_a;
void* const kB = &dummy_b;

class HostHandleTest : public ModelTest {};

TEST_F(HostHandleTest, TablesPerObjectKind) {
  pPMrg rg = PMcreateRG(env_, 6);
  ASSERT_NE(rg, nullptr);
  int error = 0;
  pPMsample sampler = PMsampCreate(env_, 1, &error);
  ASSERT_NE(sampler, nullptr);
  struct Case {
    void* object;
    int type;
  } cases[] = {{env_, 0}, {model_, 1}, {sampler, 2}, {rg, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    void* out = kB;
    // before any store: an environment has no table yet, nor has the rest
    EXPECT_EQ(PMgetJavaHandle(c.object, c.type, 7, &out), PMERR_INFO_NOT_AVAILABLE);
    void* in = kA;
    EXPECT_EQ(PMsetJavaHandle(c.object, c.type, 7, &in), 0);
    EXPECT_EQ(PMgetJavaHandle(c.object, c.type, 7, &out), 0);
    EXPECT_EQ(out, kA);
    // an empty slot: answered for an environment, refused for the others
    out = kB;
    EXPECT_EQ(PMgetJavaHandle(c.object, c.type, 8, &out), c.type == 0 ? 0 : PMERR_INFO_NOT_AVAILABLE);
    EXPECT_EQ(out, c.type == 0 ? nullptr : kB);
    for (int index : {-1, 100}) {
      EXPECT_EQ(PMsetJavaHandle(c.object, c.type, index, &in), PMERR_INDEX_OUT_OF_RANGE);
      EXPECT_EQ(PMgetJavaHandle(c.object, c.type, index, &out), PMERR_INDEX_OUT_OF_RANGE);
    }
    EXPECT_EQ(PMsetJavaHandle(c.object, c.type, 3, nullptr), 0);
    EXPECT_EQ(PMgetJavaHandle(c.object, c.type, 3, nullptr), 0);
  }
  void* in = kA;
  EXPECT_EQ(PMsetJavaHandle(model_, 4, 0, &in), PMERR_INFO_NOT_AVAILABLE);
  EXPECT_EQ(PMsampDelete(&sampler), 0);
  PMdisposeRG(&rg);
}

TEST_F(HostHandleTest, NullObjectUsesTheProcessTable) {
  void* in = kB;
  EXPECT_EQ(PMsetJavaHandle(nullptr, 1, 42, &in), PMERR_NULL_POINTER);
  void* out = nullptr;
  EXPECT_EQ(PMgetJavaHandle(nullptr, 3, 42, &out), PMERR_NULL_POINTER);
  EXPECT_EQ(out, kB);
}

TEST_F(HostHandleTest, TypeOutOfRangeAllocatesNothing) {
  void* in = kA;
  EXPECT_EQ(PMsetJavaHandle(model_, 4, 0, &in), PMERR_INFO_NOT_AVAILABLE);
  void* out = nullptr;
  EXPECT_EQ(PMgetJavaHandle(model_, 1, 0, &out), PMERR_INFO_NOT_AVAILABLE);
}

TEST_F(HostHandleTest, TwelveSlotsKeepWhatIsNotGiven) {
  void* slots[12] = {};
  EXPECT_EQ(PMgetModelJavaHandles(model_, &slots[0], nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_INFO_NOT_AVAILABLE);
  void* a = kA;
  void* b = kB;
  ASSERT_EQ(PMsetModelJavaHandles(model_, &a, &a, &a, &a, &a, &a, &a, &a, &a, &a, &a, &a), 0);
  ASSERT_EQ(PMsetModelJavaHandles(model_, nullptr, nullptr, nullptr, nullptr, &b, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
  void** out[12];
  for (int k = 0; k < 12; ++k) out[k] = &slots[k];
  ASSERT_EQ(PMgetModelJavaHandles(model_, out[0], out[1], out[2], out[3], out[4], out[5], out[6],
                                  out[7], out[8], out[9], out[10], out[11]),
            0);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(slots[k], k == 4 ? kB : kA) << k;
  EXPECT_EQ(PMsetModelJavaHandles(nullptr, &a, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            PMERR_NULL_POINTER);
}

void log_sink(pPMmodel, const char*, void*) {}

TEST_F(HostHandleTest, WorkingCopySeesItsOwner) {
  int error = 0;
  pPMmodel copy = PMcreateModel(env_, &error);
  ASSERT_NE(copy, nullptr);
  copy->owner_model = model_;
  ASSERT_EQ(PMsetModelLogfunc(model_, log_sink, kB), 0);
  EXPECT_EQ(PMgetObjHandle(copy, 1, -1), reinterpret_cast<void*>(&log_sink));
  EXPECT_EQ(PMgetObjHandle(copy, 1, -11), kB);
  EXPECT_EQ(PMgetObjHandle(copy, 1, -99), nullptr);
  EXPECT_EQ(PMgetObjHandle(copy, 2, -1), nullptr);
  EXPECT_EQ(PMgetObjHandle(nullptr, 1, -1), nullptr);
  void* in = kA;
  ASSERT_EQ(PMsetJavaHandle(model_, 1, 5, &in), 0);
  void* out = nullptr;
  EXPECT_EQ(PMgetJavaHandle(copy, 1, 5, &out), 0);
  EXPECT_EQ(out, kA);
  copy->owner_model = nullptr;
  EXPECT_EQ(PMdeleteModel(&copy), 0);
}

std::string capture(const std::function<void(FILE*)>& write) {
  FILE* f = std::tmpfile();
  write(f);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(f);
  return text;
}

TEST_F(HostHandleTest, PlotHeaderAndLines) {
  const double first[2] = {1.5, -2};
  const std::string head = capture([&](FILE* f) {
    PMprintGplotXSHead(model_, 2, 1, first, nullptr, 3, f, 1, 10);
  });
  const std::string expected =
      "#\n"
      "# Model:'unknown', objname:'unknown', isEval'd:1, Size:10\n"
      "# Population #3 sorted w.r.t p(x) values\n"
      "#\n"
      "# Gnuplot ready! (e.g. splot 'Tset0-0.txt' using 4:5:1 #plots x1-x2-f(x)\n"
      "#              1               2               3               4               5               6\n"
      "#                            1.5              -2                \n"
      "#                  xxxxxxxxxxxxx   xxxxxxxxxxxxx   GGGGGGGGGGGGG\n"
      "#           f(x)            p(x)            i(x)               0               1               0\n";
  EXPECT_EQ(head, expected);

  // m = 0: no row markers, the title ends after the variables
  const std::string bare = capture([&](FILE* f) {
    PMprintGplotXSHead(nullptr, 1, 0, nullptr, nullptr, 0, f, 0, 0);
  });
  EXPECT_EQ(bare.find("GGGG"), std::string::npos);
  EXPECT_NE(bare.find("i(x)               0\n"), std::string::npos);

  // row values computed from the loaded matrix
  SmallLp lp;
  ASSERT_EQ(lp.load(model_), 0);
  const double x[3] = {1, 1, 2};
  double rows[2] = {0, 0};
  const std::string line = capture([&](FILE* f) {
    PMprintGplotXS(model_, x, 3, rows, 2, f, 1, 1, 2, 3);
  });
  EXPECT_DOUBLE_EQ(rows[0], 4.0);  // x0 + 3 x1
  EXPECT_DOUBLE_EQ(rows[1], 4.0);  // 2 x1 + x2
  EXPECT_EQ(line.substr(0, 1), "\n");
  EXPECT_NE(line.find("    1.000000e+00    2.000000e+00    3.000000e+00"), std::string::npos);
}

}  // namespace
