// Debug dump files of the simplex work record: which print flags write
// which files, the names they get, that they land in the current folder
// under the base name of the model's file, that a symbolic link planted at a
// dump path is never followed, the model rebuilt from a work record, the row
// text of the record, the LU factor dump beside a basis MPS file, and the
// text dumps of vectors and of the simplex state.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework_model.h"
#include "model/record/model.h"
#include "product_mix.h"
#include "model/record/results.h"
#include "pemlo.h"
#include "simplex/diag/audit.h"
#include "simplex/diag/dump.h"
#include "simplex/record/glp.h"
#include "simplex/prep/lp_prep.h"
#include "simplex/diag/splex_log.h"

namespace {

namespace fs = std::filesystem;
using dualtest::Lp;

// Runs the test inside a fresh temporary folder and comes back afterwards.
class InTempDir {
 public:
  InTempDir() {
    old_ = fs::current_path();
    char pattern[] = "/tmp/pemlo_dump_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made) {
      dir_ = made;
      fs::current_path(dir_);
    }
  }
  ~InTempDir() {
    std::error_code ec;
    fs::current_path(old_, ec);
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  InTempDir(const InTempDir&) = delete;
  InTempDir& operator=(const InTempDir&) = delete;
  bool ok() const { return !dir_.empty(); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path old_;
  fs::path dir_;
};

std::set<std::string> files_here() {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::current_path()))
    names.insert(e.path().filename().string());
  return names;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using fwtest::kProductMixOptimum;
using fwtest::product_mix;

// A solved product-mix model (scaling off, so the record holds the LP as
// given) with its work record kept.
class SolvedLp : public fwtest::SolvedRun {
 public:
  explicit SolvedLp(int prtfg = 0, int method = 2, const Lp& lp = product_mix())
      : SolvedRun(lp, method, {{PM_IPARAM_LP_SCALE, 0}, {PM_IPARAM_LP_PRTFG, prtfg}}) {}
};

// A file in a folder of its own for planted symbolic links to point at: a
// dump that followed one would overwrite its "keep me". Made before the
// test's own folder, it is left after it.
struct PreciousFile {
  InTempDir folder;
  fs::path path = folder.dir() / "precious.txt";
  PreciousFile() {
    if (folder.ok()) std::ofstream(path) << "keep me";
  }
  bool ok() const { return folder.ok(); }
};

double solve_file(const std::string& path) {
  int rc = 0;
  pPMenv env = PMcreateEnv(&rc, nullptr);
  pPMmodel model = env ? PMcreateModel(env, &rc) : nullptr;
  double obj = std::nan("");
  int status = 0;
  if (model && PMreadMPSFile(model, path.c_str(), 0) == 0 && PMoptimize(model, 0, &status) == 0)
    PMgetInfo(model, PM_DINFO_POBJ, &obj);
  if (model) PMdeleteModel(&model);
  if (env) PMdeleteEnv(&env);
  return obj;
}

// ---- which flags write which files ----

struct FlagCase {
  const char* name;
  int prtfg;
  int method;
  const char* pattern;  // every file written must match; empty: no file at all
  const char* required; // a file matching this must be among them
};

class DumpFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(DumpFlags, WritesOnlyTheFilesTheFlagsAskFor) {
  const FlagCase& c = GetParam();
  InTempDir here;
  ASSERT_TRUE(here.ok());
  SolvedLp lp(c.prtfg, c.method);
  ASSERT_TRUE(lp.ok());
  const std::set<std::string> names = files_here();
  if (!*c.pattern) {
    EXPECT_TRUE(names.empty()) << *names.begin();
    return;
  }
  const std::regex each(c.pattern);
  const std::regex wanted(c.required);
  bool found = false;
  for (const std::string& name : names) {
    EXPECT_TRUE(std::regex_match(name, each)) << name;
    found |= std::regex_match(name, wanted);
  }
  EXPECT_TRUE(found) << "no file like " << c.required;
}

const FlagCase kFlagCases[] = {
    {"NoFlagsDual", 0, 2, "", ""},
    {"NoFlagsPrimal", 0, 1, "", ""},
    {"OtherTraceBitsOnly", 0x1 | 0x40 | 0x100 | 0x200, 2, "", ""},
    // Start of the dual: model (MPS or text form) and basis.
    {"DualStart", 0x20000000, 2, R"(glp\d{6}_ow_stat\d\d_sc0(\.mps|\.rur|\.bas))",
     R"(glp\d{6}_ow_stat\d\d_sc0\.bas)"},
    {"PrimalStart", 0x20000000, 1, R"(glp\d{6}_ow_stat\d\d_sc0(\.mps|\.bas))",
     R"(glp\d{6}_ow_stat\d\d_sc0\.mps)"},
    // Dumps at build and at the exit message.
    {"BuiltAndExit", 0x80000, 2,
     R"((built000000_xx_i0_stat\d\d_sc0(\.mps|\.rur))|(glp\d{6}_xx_i\d+_stat02_sc0(\.mps|\.rur|\.bas)))",
     R"(built000000_xx_i0_stat\d\d_sc0\.mps)"},
};

INSTANTIATE_TEST_SUITE_P(Flags, DumpFlags, ::testing::ValuesIn(kFlagCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DumpFiles, StartDumpHoldsTheLpAsSolvedAgain) {
  InTempDir here;
  ASSERT_TRUE(here.ok());
  SolvedLp lp(0x20000000, 2);
  ASSERT_TRUE(lp.ok());
  std::string mps;
  for (const std::string& name : files_here())
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mps") == 0) mps = name;
  ASSERT_FALSE(mps.empty());
  EXPECT_NEAR(solve_file(mps), kProductMixOptimum, 1e-7);
}

// ---- names ----

struct NameCase {
  const char* name;
  const char* prefix;
  int counter;
  const char* file_name;
  double iter;
  int xstat;
  bool scaled;
  const char* expected;
};

class DumpNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DumpNames, BaseNameFollowsTheCounterForm) {
  const NameCase& c = GetParam();
  ModelRecord model{};
  std::snprintf(model.model_file_name, sizeof model.model_file_name, "%s", c.file_name);
  GLP g;
  g.model = &model;
  g.iter = c.iter;
  g.xstat = c.xstat;
  g.spxflags = c.scaled ? 0x80000 : 0;
  char out[255];
  ASSERT_TRUE(pm::glp_dump_base_name(&g, c.prefix, c.counter, out, sizeof out));
  EXPECT_STREQ(out, c.expected);
}

const NameCase kNameCases[] = {
    {"NegativeCounter", nullptr, -7, "", 0, 2, false, "glp000007_ow_stat02_sc0"},
    {"NegativeCounterIgnoresFile", nullptr, -7, "dir/model.mps", 5, 3, true,
     "glp000007_ow_stat03_sc1"},
    {"NegativeCounterWithPrefix", "sprint", -12, "", 0, 1, false, "sprint000012_ow_stat01_sc0"},
    {"ModelFileStem", nullptr, 3, "dir/model.mps", 42, 2, true, "glp000003_model_i42_stat02_sc1"},
    {"FoldersAboveDropped", nullptr, 3, "../x/model.mps", 42, 2, true,
     "glp000003_model_i42_stat02_sc1"},
    {"BackslashFolders", nullptr, 3, "..\\x\\model.mps", 42, 2, false,
     "glp000003_model_i42_stat02_sc0"},
    {"OnlyLastExtension", nullptr, 1, "a.b.mps.gz", 7, 2, false, "glp000001_a.b.mps_i7_stat02_sc0"},
    {"BareStoredName", nullptr, 3, "model.mps", 42, 2, false, "glp000003_model_i42_stat02_sc0"},
    {"NoFileName", nullptr, 4, "", 1.5, 6, false, "glp000004_xx_i1.5_stat06_sc0"},
    {"PrefixWinsOverFile", "built", 0, "dir/model.mps", 0, 1, false, "built000000_xx_i0_stat01_sc0"},
};

INSTANTIATE_TEST_SUITE_P(Names, DumpNames, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DumpNamesLimit, NameThatDoesNotFitIsRefused) {
  GLP g;
  const std::string prefix(300, 'p');
  char out[255];
  EXPECT_FALSE(pm::glp_dump_base_name(&g, prefix.c_str(), -1, out, sizeof out));
  EXPECT_TRUE(pm::glp_dump_base_name(&g, prefix.substr(0, 200).c_str(), -1, out, sizeof out));
}

TEST(DumpFiles, ModelNameWithFoldersWritesOnlyTheBaseNameHere) {
  InTempDir here;
  ASSERT_TRUE(here.ok());
  fs::create_directory("sub");
  fs::current_path("sub");
  SolvedLp lp;
  ASSERT_TRUE(lp.ok());
  GLP* g = lp.glp();
  std::snprintf(lp.model()->model_file_name, sizeof lp.model()->model_file_name,
                "../x/model.mps");
  const double iter = g->iter;
  g->iter = 42;
  pm::fwrite_glp(g, nullptr, 3, 0);
  g->iter = iter;
  EXPECT_EQ(files_here(), std::set<std::string>{"glp000003_model_i42_stat02_sc0.mps"});
  fs::current_path("..");
  EXPECT_EQ(files_here(), std::set<std::string>{"sub"});
  EXPECT_NEAR(solve_file("sub/glp000003_model_i42_stat02_sc0.mps"), kProductMixOptimum, 1e-7);
}

TEST(DumpFiles, PlantedSymbolicLinkIsNotFollowed) {
  const PreciousFile precious;
  ASSERT_TRUE(precious.ok());
  const fs::path& target = precious.path;
  InTempDir here;
  ASSERT_TRUE(here.ok());
  SolvedLp lp;
  ASSERT_TRUE(lp.ok());
  for (const char* ending : {".mps", ".bas"}) {
    const std::string link = std::string("glp000007_ow_stat02_sc0") + ending;
    fs::create_symlink(target, link);
  }
  pm::fwrite_glp(lp.glp(), nullptr, -7, 0x2);
  EXPECT_EQ(read_file(target), "keep me");
  EXPECT_TRUE(fs::is_symlink("glp000007_ow_stat02_sc0.mps"));
  EXPECT_TRUE(fs::is_symlink("glp000007_ow_stat02_sc0.bas"));
  // Nothing else was written in their place.
  EXPECT_EQ(files_here().size(), 2u);
}

// ---- the model rebuilt from a work record ----

TEST(Glp2Model, RebuildsTheLpAndItsBasis) {
  SolvedLp lp;
  ASSERT_TRUE(lp.ok());
  int rc = -1;
  ModelRecord* copy = pm::glp2model(lp.glp(), &rc);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(rc, 0);
  const Lp src = product_mix();
  EXPECT_EQ(copy->n_cons, 4);
  EXPECT_EQ(copy->n_vars, 2);
  EXPECT_EQ(std::string(copy->row_senses, 4), "LLLG");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(copy->rhs[i], src.rhs[static_cast<size_t>(i)]);
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(copy->objective[j], src.cost[static_cast<size_t>(j)]);
    for (int p = copy->column_starts[j]; p < copy->column_starts[j + 1]; ++p)
      EXPECT_EQ(copy->values[p], src.a[static_cast<size_t>(copy->row_indices[p])][static_cast<size_t>(j)]);
  }
  // Optimal basis of the textbook LP: x, y, and the slacks of rows 0 and 3
  // basic; rows 1 and 2 at their bound.
  const int* cs = copy->sol->col_basis_status;
  const int* rs = copy->sol->row_basis_status;
  EXPECT_GE(cs[0], 0);
  EXPECT_GE(cs[1], 0);
  EXPECT_GE(rs[0], 0);
  EXPECT_EQ(rs[1], -1);
  EXPECT_EQ(rs[2], -1);
  EXPECT_GE(rs[3], 0);
  EXPECT_EQ(copy->sol->basis_status, 14);
  int status = 0;
  ASSERT_EQ(PMoptimize(copy, 0, &status), 0);
  double obj = 0.0;
  PMgetInfo(copy, PM_DINFO_POBJ, &obj);
  EXPECT_NEAR(obj, kProductMixOptimum, 1e-9);
  PMdeleteModel(&copy);
}

// min x0 + x1: x0 + x1 = 2, x0 - x1 free, x0 + 2 x1 >= 1; x1 fixed at 1.
Lp equality_free_lp() {
  Lp lp;
  lp.name = "eq_free";
  lp.cost = {1.0, 1.0};
  lp.a = {{1, 1}, {1, -1}, {1, 2}};
  lp.rtype = "ENG";
  lp.rhs = {2, 0, 1};
  lp.lb = {0, 1};
  lp.ub = {3, 1};
  return lp;
}

TEST(Glp2Model, RowTypesAndFixedColumnStatuses) {
  SolvedLp lp(0, 2, equality_free_lp());
  ASSERT_TRUE(lp.ok());
  GLP* g = lp.glp();
  const int n = g->n;
  const int saved_status = g->cbas[1];
  const double saved_rdc = g->rdc[1];
  struct {
    double rdc;
    int expected;
  } fixed_cases[] = {{-0.5, -2}, {0.0, -1}, {0.5, -1}};
  for (const auto& f : fixed_cases) {
    if (saved_status >= 0) break;  // x1 basic: nothing to show
    g->cbas[1] = -4;
    g->rdc[1] = f.rdc;
    int rc = -1;
    ModelRecord* copy = pm::glp2model(g, &rc);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(std::string(copy->row_senses, 3), "ENG");
    EXPECT_EQ(copy->sol->col_basis_status[1], f.expected) << "rdc " << f.rdc;
    PMdeleteModel(&copy);
  }
  g->cbas[1] = saved_status;
  g->rdc[1] = saved_rdc;
  // G rows held negated (logical coefficient +1) come back as L rows.
  double& h = g->col[n + 2].val[0];
  const double saved_h = h;
  h = 1.0;
  int rc = -1;
  ModelRecord* copy = pm::glp2model(g, &rc);
  h = saved_h;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(copy->row_senses[2], 'L');
  PMdeleteModel(&copy);
  // A logical with a finite nonzero upper bound is no row type.
  double& u = g->ub[n + 0];
  const double saved_u = u;
  u = 5.0;
  copy = pm::glp2model(g, &rc);
  u = saved_u;
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(rc, PMERR_INTERNAL_ERROR);
  PMdeleteModel(&copy);
}

// ---- the row text of a work record ----

// The row-wise copy of a record's n+m columns (the simplex builds its own
// at the start of a run and may drop it at the end).
struct Rows {
  std::vector<spcol> rows;
  std::vector<std::vector<int>> ind;
  std::vector<std::vector<double>> val;
  explicit Rows(const GLP* g) : rows(static_cast<size_t>(g->m)), ind(static_cast<size_t>(g->m)),
                               val(static_cast<size_t>(g->m)) {
    for (int j = 0; j < g->n + g->m; ++j)
      for (int t = 0; t < g->col[j].len; ++t) {
        ind[static_cast<size_t>(g->col[j].ind[t])].push_back(j);
        val[static_cast<size_t>(g->col[j].ind[t])].push_back(g->col[j].val[t]);
      }
    for (size_t i = 0; i < rows.size(); ++i) {
      rows[i].len = static_cast<int>(ind[i].size());
      rows[i].ind = ind[i].data();
      rows[i].val = val[i].data();
    }
  }
};

TEST(GlpRowText, WritesTheRowsInTheTextLayout) {
  InTempDir here;
  ASSERT_TRUE(here.ok());
  SolvedLp lp;
  ASSERT_TRUE(lp.ok());
  GLP* g = lp.glp();
  spcol* kept = g->rowmat;
  Rows rows(g);
  g->rowmat = rows.rows.data();
  const int rc = pm::fwrite_glprow(g, "sprint", 2);
  g->rowmat = kept;
  ASSERT_EQ(rc, 0);
  const std::string text = read_file("sprint000002_xx_i" + std::to_string(static_cast<int>(g->iter)) +
                                     "_stat02_sc0_row.rur");
  EXPECT_EQ(text,
            "MINIMIZE\n"
            "   -3.0000000000000000 C0000000\n"
            "   -5.0000000000000000 C0000001\n"
            "\nSUBJECT TO\n"
            "R0000000)   +1.0000000000000000 C0000000\n"
            "   +1.0000000000000000 C0000002\n"
            "   < +4.0000000000000000 \n"
            "R0000001)   +2.0000000000000000 C0000001\n"
            "   +1.0000000000000000 C0000003\n"
            "   < +12.0000000000000000 \n"
            "R0000002)   +3.0000000000000000 C0000000\n"
            "   +2.0000000000000000 C0000001\n"
            "   +1.0000000000000000 C0000004\n"
            "   < +18.0000000000000000 \n"
            "R0000003)   +1.0000000000000000 C0000000\n"
            "   +1.0000000000000000 C0000001\n"
            "   -1.0000000000000000 C0000005\n"
            "   > +1.0000000000000000 \n"
            "\nEND\n");
}

TEST(GlpRowText, RefusalsLeaveNoHalfTruth) {
  InTempDir here;
  ASSERT_TRUE(here.ok());
  SolvedLp lp(0, 2, equality_free_lp());
  ASSERT_TRUE(lp.ok());
  GLP* g = lp.glp();
  spcol* kept = g->rowmat;
  g->rowmat = nullptr;
  g->prtfg = 0;
  lp.log().clear();
  EXPECT_EQ(pm::fwrite_glprow(g, "r", 1), PMERR_NULL_POINTER);
  EXPECT_EQ(lp.log(), "\nGLP row structure is not ready.");
  EXPECT_TRUE(files_here().empty());
  Rows rows(g);
  g->rowmat = rows.rows.data();
  // The free row has no place in the text format.
  EXPECT_EQ(pm::fwrite_glprow(g, "r", 1), PMERR_INVALID_CONSTRAINT_TYPE);
  const int sense = g->sense;
  g->sense = 0;
  EXPECT_EQ(pm::fwrite_glprow(g, "s", 1), PMERR_INVALID_OBJSENSE);
  g->sense = sense;
  g->rowmat = kept;
}

// ---- LU factors beside a basis MPS file ----

TEST(LuDump, BasisMpsWriterDumpsTheFactorsOnlyWhenAsked) {
  const PreciousFile precious;
  ASSERT_TRUE(precious.ok());
  const fs::path& target = precious.path;
  InTempDir here;
  ASSERT_TRUE(here.ok());
  {
    SolvedLp plain;
    ASSERT_TRUE(plain.ok());
    ASSERT_EQ(PMwriteBasis(plain.model(), "plain.mps", 2), 0);
    EXPECT_EQ(files_here(), std::set<std::string>{"plain.mps"});
  }
  SolvedLp lp(0x2000000);
  ASSERT_TRUE(lp.ok());
  ASSERT_EQ(PMwriteBasis(lp.model(), "basis.mps", 2), 0);
  ASSERT_TRUE(fs::exists("basis.slu"));
  // One "A" line per entry of the basis matrix: x, y and two slacks.
  const std::string factors = read_file("basis.slu");
  int a_lines = 0;
  std::istringstream in(factors);
  for (std::string line; std::getline(in, line);) a_lines += line.rfind("A,", 0) == 0;
  EXPECT_EQ(a_lines, 3 + 3 + 1 + 1);
  fs::create_symlink(target, "linked.slu");
  EXPECT_EQ(PMwriteBasis(lp.model(), "linked.mps", 2), 0);
  EXPECT_EQ(read_file(target), "keep me");
  EXPECT_TRUE(fs::is_symlink("linked.slu"));
}

// ---- text dumps ----

std::string dump_to_text(const std::function<void(const char*)>& write) {
  InTempDir here;
  if (!here.ok()) return "<no folder>";
  write("out.txt");
  return fs::exists("out.txt") ? read_file("out.txt") : "<no file>";
}

TEST(TextDumps, SparseVectorExpandsToDenseLines) {
  int ind[2] = {1, 3};
  double val[2] = {2.5, -1.0};
  sparsv v;
  v.nnz = 2;
  v.ind = ind;
  v.val = val;
  EXPECT_EQ(dump_to_text([&](const char* f) { pm::fwrite_svec(&v, 4, f, "w"); }),
            "\n"
            "    0    0.00000000000e+00\n"
            "    1    2.50000000000e+00\n"
            "    2    0.00000000000e+00\n"
            "    3   -1.00000000000e+00\n"
            "\n");
  double dense[2] = {1.0, 2.0};
  sparsv d;
  d.nnz = -1;
  d.val = dense;
  EXPECT_EQ(dump_to_text([&](const char* f) { pm::fwrite_svec2(&v, &d, 2, f, "w"); }),
            "\n"
            "    0    0.00000000000e+00    1.00000000000e+00\n"
            "    1    2.50000000000e+00    2.00000000000e+00\n"
            "\n");
}

TEST(TextDumps, VectorAndMatrixLayouts) {
  const double d[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const int k[2] = {7, -3};
  const char c[2] = {'x', 'y'};
  struct Case {
    const char* name;
    std::function<int(const char*)> write;
    std::string expected;
  };
  std::string ten = "\n\n";
  for (int i = 1; i <= 10; ++i) {
    char field[16];
    std::snprintf(field, sizeof field, "%9.2e ", static_cast<double>(i));
    ten += field;
  }
  const Case cases[] = {
      {"dvec", [&](const char* f) { return pm::fwrite_dvec(d, 2, f, "w"); },
       "\n    0,    1.00000000000e+00\n    1,    2.00000000000e+00\n\n"},
      {"ivec", [&](const char* f) { return pm::fwrite_ivec(k, 2, f, "w"); },
       "\n    0,                    7\n    1,                   -3\n\n"},
      {"cvec", [&](const char* f) { return pm::fwrite_cvec(c, 2, f, "w"); },
       "\n    0,        x\n    1,        y\n\n"},
      {"unknown type", [&](const char* f) { return pm::fwrite_fvec(d, 2, f, "w", 'x'); }, "\n\n"},
      {"empty matrix", [&](const char* f) { return pm::fwrite_dmat(d, 0, f, "w", nullptr); }, "\n\n"},
      {"ten on a line", [&](const char* f) { return pm::fwrite_dmat(d, 10, f, "w", nullptr); },
       ten + "\n"},
      {"twelve wrap", [&](const char* f) { return pm::fwrite_dmat(d, 12, f, "w", nullptr); },
       ten + "\n" + " 1.10e+01  1.20e+01 \n"},
      {"int matrix", [&](const char* f) { return pm::fwrite_imat(k, 2, f, "w", "%d|"); },
       "\n\n7|-3|\n"},
      {"char matrix", [&](const char* f) { return pm::fwrite_cmat(c, 2, f, "w", nullptr); },
       "\n\n        x         y \n"},
      {"unknown matrix type",
       [&](const char* f) { return pm::fwrite_fmat(d, 3, f, "w", 'q', nullptr); }, "\n\n"},
      {"string", [&](const char* f) { return pm::fwrite_string("as is %d\n", f, "w"); },
       "as is %d\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dump_to_text([&](const char* f) { EXPECT_EQ(c.write(f), 0); }), c.expected)
        << c.name;
  // Appending keeps what was there.
  EXPECT_EQ(dump_to_text([&](const char* f) {
              pm::fwrite_string("a", f, "w");
              pm::fwrite_string("b", f, "a");
            }),
            "ab");
  // A NULL array writes nothing.
  EXPECT_EQ(dump_to_text([&](const char* f) { EXPECT_EQ(pm::fwrite_dvec(nullptr, 3, f, "w"), 0); }),
            "<no file>");
}

TEST(TextDumps, SymbolicLinkAtTheDumpPathIsRefused) {
  InTempDir here;
  ASSERT_TRUE(here.ok());
  { std::ofstream("target.txt") << "keep me"; }
  fs::create_symlink(fs::absolute("target.txt"), "dump.txt");
  const double d[1] = {1.0};
  EXPECT_EQ(pm::fwrite_dvec(d, 1, "dump.txt", "w"), 0);
  EXPECT_EQ(pm::fwrite_dmat(d, 1, "dump.txt", "a", nullptr), 0);
  EXPECT_NE(pm::fwrite_string("x", "dump.txt", "w"), 0);
  EXPECT_EQ(read_file("target.txt"), "keep me");
}

// The reports of the simplex state on the solved product mix, written into
// a fresh folder.
class StateReports : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(here_.ok());
    ASSERT_TRUE(lp_.ok());
  }
  InTempDir here_;  // first: the record is built inside it
  SolvedLp lp_;
};

TEST_F(StateReports, RightHandSideReportAgreesOnACorrectRecordAndShowsACorruptOne) {
  GLP* g = lp_.glp();
  ASSERT_EQ(pm::fwrite_rhs(g, "rhs.txt", "w"), 0);
  std::string text = read_file("rhs.txt");
  EXPECT_THAT(text, ::testing::StartsWith("\nfwrite_rhs:\n  ITER,    ROW,   CBAS,   RHSF,"));
  // Computed basic values by row: the textbook solution x = 2, y = 6 and
  // the slacks 2 (row 0) and 7 (row 3).
  std::map<int, double> expected_value = {{0, 2.0}, {1, 6.0}, {2, 2.0}, {5, 7.0}};
  std::istringstream in(text);
  std::string line;
  int rows = 0;
  const std::regex row_line(
      R"(\s*[-\d.e+]+,\s+(\d+),\s+(\d+),\s+.,\s+(\S+),\s+(\S+),\s+(\S+),\s+(\S+),\s+(\S+),\s+(\S+), (\d) CUMERR=\s*(\S+))");
  while (std::getline(in, line)) {
    std::smatch mm;
    if (!std::regex_match(line, mm, row_line)) continue;
    ++rows;
    const int var = std::stoi(mm[2]);
    ASSERT_TRUE(expected_value.count(var)) << line;
    EXPECT_NEAR(std::stod(mm[6]), expected_value[var], 1e-9) << line;
    EXPECT_NEAR(std::stod(mm[8]), 0.0, 1e-9) << line;
    EXPECT_EQ(mm[9], "1") << line;
    EXPECT_NEAR(std::stod(mm[10]), 0.0, 1e-12) << line;
  }
  EXPECT_EQ(rows, 4);
  // Basic value of position 0 off by 0.5: that row shows DIFFER -0.5 and
  // the cumulated error 0.25 from there on.
  g->xb[0] += 0.5;
  pm::fwrite_rhs(g, "bad.txt", "w");
  g->xb[0] -= 0.5;
  text = read_file("bad.txt");
  EXPECT_THAT(text, ::testing::HasSubstr("-5.00000000e-01, 1 CUMERR=  2.50000000e-01"));
}

TEST_F(StateReports, RhsReportWritesToStandardOutputForOtherModes) {
  ::testing::internal::CaptureStdout();
  pm::fwrite_rhs(lp_.glp(), "ignored.txt", "a+");
  pm::fwrite_rlist(lp_.glp(), "ignored2.txt", "r");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, ::testing::HasSubstr("\nfwrite_rhs:"));
  EXPECT_THAT(out, ::testing::HasSubstr("COMPUTED_RLIST"));
  EXPECT_TRUE(files_here().empty());
}

TEST_F(StateReports, ReducedCostReportCountsErrorsAndObjective) {
  GLP* g = lp_.glp();
  // A finished run leaves the rows' dual prices in the logicals' entries;
  // the report reads reduced costs, so the record gets them back first.
  double sumdinf = -1.0;
  pm::dbg_comprdc(g, g->rdc, &sumdinf);
  ASSERT_EQ(sumdinf, 0.0);
  ASSERT_EQ(pm::fwrite_rdc(g, "rdc.txt", "w"), 0);
  std::string text = read_file("rdc.txt");
  EXPECT_THAT(text, ::testing::HasSubstr("numerr=0, numpinf=0, numdinf=0\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("truobj= -3.60000000e+01\n"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("ERROR")));
  // A basic variable with a reduced cost beyond the tolerance is an error
  // line; at exactly the tolerance it is not.
  const int j = g->rbas[0];
  const double saved = g->rdc[j];
  g->rdc[j] = g->ceps;
  pm::fwrite_rdc(g, "edge.txt", "w");
  g->rdc[j] = 1.0;
  pm::fwrite_rdc(g, "bad.txt", "w");
  g->rdc[j] = saved;
  EXPECT_THAT(read_file("edge.txt"), ::testing::HasSubstr("numerr=0,"));
  text = read_file("bad.txt");
  EXPECT_THAT(text, ::testing::HasSubstr("numerr=1,"));
  EXPECT_THAT(text, ::testing::HasSubstr(", ERROR\n"));
}

TEST_F(StateReports, TableauColumnsOfBasicVariablesAreUnitVectors) {
  GLP* g = lp_.glp();
  double* norms = g->dnorm;
  g->dnorm = nullptr;
  const int state = g->xstat;
  g->xstat = 8;
  ASSERT_EQ(pm::fwrite_tableau(g, "tab.txt", "w"), 0);
  g->dnorm = norms;
  EXPECT_EQ(g->xstat, 8);
  g->xstat = state;
  const std::string text = read_file("tab.txt");
  EXPECT_THAT(text, ::testing::StartsWith("\nfwrite_tableau:\n dsim after iter="));
  EXPECT_THAT(text, ::testing::HasSubstr("  , , ,             row_i:,            0,            1"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("rnorm_i:")));
  const int m = g->m;
  std::istringstream in(text);
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream ls(line);
    for (std::string f; std::getline(ls, f, ',');) fields.push_back(f);
    if (fields.size() != static_cast<size_t>(m + 5)) continue;
    char* end = nullptr;
    const long j = std::strtol(fields[0].c_str(), &end, 10);
    if (end == fields[0].c_str() || *end) continue;
    const int pos = g->cbas[j];
    if (pos < 0) continue;
    for (int i = 0; i < m; ++i)
      EXPECT_NEAR(std::stod(fields[static_cast<size_t>(4 + i)]), i == pos ? 1.0 : 0.0, 1e-9)
          << line;
    ++checked;
  }
  EXPECT_EQ(checked, m);
}

}  // namespace
