// The Fortran-callable entry points of the file writers and readers, the
// MIP and global solves, the MIP result getters, the analyses and the
// evaluation services: each reads its handle and its by-value arguments
// through their addresses and returns exactly what its PM function returns
// for the same arguments (2029 from a function this build does not
// provide), with the same outputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/fortran/fortran_entry.h"
#include "core/fortran/fortran_targets.h"
#include "model/record/model.h"
#include "model_fixture.h"
#include "pemlo.h"

namespace {

class FortranTargets : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    if (HasFatalFailure()) return;
    char pattern[] = "/tmp/pemlo_fortran_XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    dir_ = made;
  }
  void TearDown() override {
    ModelTest::TearDown();
    if (dir_.rfind("/tmp/pemlo_fortran_", 0) == 0) std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

// Outputs of one call: sentinel-filled arrays the call may write.
struct Outputs {
  std::vector<double> d1 = std::vector<double>(8, -7.0), d2 = std::vector<double>(8, -7.0);
  std::vector<double> d3 = std::vector<double>(8, -7.0), d4 = std::vector<double>(8, -7.0);
  std::vector<int> i1 = std::vector<int>(8, -7), i2 = std::vector<int>(8, -7);
  bool operator==(const Outputs&) const = default;
};

// One entry point and its PM function, called with the same arguments.
struct Forwarding {
  const char* name;
  std::function<int(pPMmodel*, Outputs&, const std::string&)> entry;
  std::function<int(pPMmodel, Outputs&, const std::string&)> direct;
};

std::vector<Forwarding> forwardings() {
  using S = const std::string&;
  return {
      {"pmreadpemlofile_",
       [](pPMmodel* m, Outputs&, S f) { return pmreadpemlofile_(m, f.c_str()); },
       [](pPMmodel m, Outputs&, S f) { return PMreadPEMLOFile(m, f.c_str()); }},
      {"pmwritesolution_",
       [](pPMmodel* m, Outputs&, S f) { return pmwritesolution_(m, f.c_str()); },
       [](pPMmodel m, Outputs&, S f) { return PMwriteSolution(m, f.c_str()); }},
      {"pmwriteiis_", [](pPMmodel* m, Outputs&, S f) { return pmwriteiis_(m, f.c_str()); },
       [](pPMmodel m, Outputs&, S f) { return PMwriteIIS(m, f.c_str()); }},
      {"pmwriteius_", [](pPMmodel* m, Outputs&, S f) { return pmwriteius_(m, f.c_str()); },
       [](pPMmodel m, Outputs&, S f) { return PMwriteIUS(m, f.c_str()); }},
      {"pmreadmpifile_", [](pPMmodel* m, Outputs&, S f) { return pmreadmpifile_(m, f.c_str()); },
       [](pPMmodel m, Outputs&, S f) { return PMreadMPIFile(m, f.c_str()); }},
      {"pmwritedualpemlofile_",
       [](pPMmodel* m, Outputs&, S f) {
         int sense = -1;
         return pmwritedualpemlofile_(m, f.c_str(), &sense);
       },
       [](pPMmodel m, Outputs&, S f) { return PMwriteDualPEMLOFile(m, f.c_str(), -1); }},
      {"pmwritedualpemlofile_ bad sense",
       [](pPMmodel* m, Outputs&, S f) {
         int sense = 0;
         return pmwritedualpemlofile_(m, f.c_str(), &sense);
       },
       [](pPMmodel m, Outputs&, S f) { return PMwriteDualPEMLOFile(m, f.c_str(), 0); }},
      {"pmsolvemip_", [](pPMmodel* m, Outputs& o, S) { return pmsolvemip_(m, o.i1.data()); },
       [](pPMmodel m, Outputs& o, S) { return PMsolveMIP(m, o.i1.data()); }},
      {"pmsolvegop_", [](pPMmodel* m, Outputs& o, S) { return pmsolvegop_(m, o.i1.data()); },
       [](pPMmodel m, Outputs& o, S) { return PMsolveGOP(m, o.i1.data()); }},
      {"pmgetmipdualsolution_",
       [](pPMmodel* m, Outputs& o, S) { return pmgetmipdualsolution_(m, o.d1.data()); },
       [](pPMmodel m, Outputs& o, S) { return PMgetMIPDualSolution(m, o.d1.data()); }},
      {"pmgetmipreducedcosts_",
       [](pPMmodel* m, Outputs& o, S) { return pmgetmipreducedcosts_(m, o.d1.data()); },
       [](pPMmodel m, Outputs& o, S) { return PMgetMIPReducedCosts(m, o.d1.data()); }},
      {"pmgetmipslacks_",
       [](pPMmodel* m, Outputs& o, S) { return pmgetmipslacks_(m, o.d1.data()); },
       [](pPMmodel m, Outputs& o, S) { return PMgetMIPSlacks(m, o.d1.data()); }},
      {"pmgetmipbasis_",
       [](pPMmodel* m, Outputs& o, S) { return pmgetmipbasis_(m, o.i1.data(), o.i2.data()); },
       [](pPMmodel m, Outputs& o, S) { return PMgetMIPBasis(m, o.i1.data(), o.i2.data()); }},
      {"pmgetbestbounds_",
       [](pPMmodel* m, Outputs& o, S) { return pmgetbestbounds_(m, o.d1.data(), o.d2.data()); },
       [](pPMmodel m, Outputs& o, S) { return PMgetBestBounds(m, o.d1.data(), o.d2.data()); }},
      {"pmfindiis_",
       [](pPMmodel* m, Outputs&, S) {
         int level = 1;
         return pmfindiis_(m, &level);
       },
       [](pPMmodel m, Outputs&, S) { return PMfindIIS(m, 1); }},
      {"pmfindius_",
       [](pPMmodel* m, Outputs&, S) {
         int level = 2;
         return pmfindius_(m, &level);
       },
       [](pPMmodel m, Outputs&, S) { return PMfindIUS(m, 2); }},
      {"pmfindblockstructure_",
       [](pPMmodel* m, Outputs&, S) {
         int blocks = 2, type = 7;  // an unknown decomposition type
         return pmfindblockstructure_(m, &blocks, &type);
       },
       [](pPMmodel m, Outputs&, S) { return PMfindBlockStructure(m, 2, 7); }},
      {"pmcalcobjfunc_",
       [](pPMmodel* m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         return pmcalcobjfunc_(m, x.data(), o.d1.data());
       },
       [](pPMmodel m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         return PMcalcObjFunc(m, x.data(), o.d1.data());
       }},
      {"pmcalcconfunc_ all rows",
       [](pPMmodel* m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         int row = -1;
         return pmcalcconfunc_(m, &row, x.data(), o.d1.data());
       },
       [](pPMmodel m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         return PMcalcConFunc(m, -1, x.data(), o.d1.data());
       }},
      {"pmcalcconfunc_ row out of range",
       [](pPMmodel* m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         int row = 2;
         return pmcalcconfunc_(m, &row, x.data(), o.d1.data());
       },
       [](pPMmodel m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         return PMcalcConFunc(m, 2, x.data(), o.d1.data());
       }},
      {"pmcalcobjgrad_",
       [](pPMmodel* m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         int count = 2;
         o.i1[0] = 0;
         o.i1[1] = 3;  // one past the last column
         return pmcalcobjgrad_(m, x.data(), &count, o.i1.data(), o.d1.data());
       },
       [](pPMmodel m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         o.i1[0] = 0;
         o.i1[1] = 3;
         return PMcalcObjGrad(m, x.data(), 2, o.i1.data(), o.d1.data());
       }},
      {"pmcalccongrad_",
       [](pPMmodel* m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         int row = 1, count = 1;
         o.i1[0] = 2;
         return pmcalccongrad_(m, &row, x.data(), &count, o.i1.data(), o.d1.data());
       },
       [](pPMmodel m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         o.i1[0] = 2;
         return PMcalcConGrad(m, 1, x.data(), 1, o.i1.data(), o.d1.data());
       }},
      {"pmexecuteinstruct_",
       [](pPMmodel* m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         int mode = 1, set = 1, row = 0, level = 0, begin = 0, end = 0;
         return pmexecuteinstruct_(m, &mode, &set, &row, &level, &begin, &end, x.data(),
                                   nullptr, nullptr, o.d1.data(), o.d2.data(), o.d3.data(),
                                   o.d4.data());
       },
       [](pPMmodel m, Outputs& o, S) {
         std::vector<double> x{1, 2, 3};
         return PMexecuteInstruct(m, 1, 1, 0, 0, 0, 0, x.data(), nullptr, nullptr, o.d1.data(),
                                  o.d2.data(), o.d3.data(), o.d4.data());
       }},
  };
}

// Every entry point against its PM function: with no model, an empty model
// and the small LP loaded (each pair on a model of its own, so that a
// function that changes its model meets the same state twice).
TEST_F(FortranTargets, ReturnWhatTheirFunctionsReturn) {
  for (const Forwarding& f : forwardings()) {
    for (int state = 0; state < 3; ++state) {
      const char* what = state == 0 ? " no model" : state == 1 ? " empty" : " LP";
      SCOPED_TRACE(std::string(f.name) + what);
      int error = 0;
      pPMmodel mine = state == 0 ? nullptr : PMcreateModel(env_, &error);
      pPMmodel theirs = state == 0 ? nullptr : PMcreateModel(env_, &error);
      if (state == 2) {
        ASSERT_EQ(SmallLp().load(mine), 0);
        ASSERT_EQ(SmallLp().load(theirs), 0);
      }
      Outputs out_mine, out_theirs;
      const int code_mine = f.entry(&mine, out_mine, dir_ + "/mine.txt");
      const int code_theirs = f.direct(theirs, out_theirs, dir_ + "/theirs.txt");
      EXPECT_EQ(code_mine, code_theirs);
      EXPECT_TRUE(out_mine == out_theirs);
      EXPECT_EQ(std::filesystem::exists(dir_ + "/mine.txt"),
                std::filesystem::exists(dir_ + "/theirs.txt"));
      std::filesystem::remove(dir_ + "/mine.txt");
      std::filesystem::remove(dir_ + "/theirs.txt");
      if (mine) PMdeleteModel(&mine);
      if (theirs) PMdeleteModel(&theirs);
    }
  }
}

// The Quarv writer through its entry point writes the same file as the PM
// function, and its refusals come back unchanged.
TEST_F(FortranTargets, QuarvWriterThroughItsEntryPoint) {
  ASSERT_EQ(SmallLp().load(model_), 0);
  const std::string mine = dir_ + "/mine.qrv", theirs = dir_ + "/theirs.qrv";
  ASSERT_EQ(pmwritequarvfile_(&model_, mine.c_str()), 0);
  ASSERT_EQ(PMwriteQUARVFile(model_, theirs.c_str()), 0);
  std::FILE* a = std::fopen(mine.c_str(), "rb");
  std::FILE* b = std::fopen(theirs.c_str(), "rb");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  std::string ta, tb;
  for (int c; (c = std::fgetc(a)) != EOF;) ta += static_cast<char>(c);
  for (int c; (c = std::fgetc(b)) != EOF;) tb += static_cast<char>(c);
  std::fclose(a);
  std::fclose(b);
  EXPECT_EQ(ta, tb);
  EXPECT_EQ(ta.rfind("model:\n[OBJ] min=\n", 0), 0u);
  pPMmodel none = nullptr;
  EXPECT_EQ(pmwritequarvfile_(&none, mine.c_str()), PMERR_NULL_POINTER);
  EXPECT_EQ(pmwritequarvfile_(&model_, nullptr), PMERR_NULL_POINTER);
}

}  // namespace
