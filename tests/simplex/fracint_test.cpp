// Fractional basic integer columns against the integer data of a
// branch-and-bound search: classification (strong / weak / integral /
// fixed), the thresholds derived from the tolerances, the threshold array,
// unscaling, the list order and the count that reads the model's search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dual_fixture.h"
#include "mip/driver/bandb_pam.h"
#include "mip/data/ipdata.h"
#include "model/info/profiler_entry.h"
#include "simplex/polish/fracint.h"
#include "simplex/prep/lp_prep.h"

namespace {

using dualtest::kInf;

dualtest::Options options(int prtfg) {
  dualtest::Options o;
  o.prtfg = prtfg;
  return o;
}

// A work record of the test fixture whose model is the node LP of a search
// with the given integer columns. Basic values are set by hand.
struct SearchRecord {
  dualtest::Record rec;
  bnb search;
  std::vector<int> int_list, flags, thresh;
  std::vector<double> cscale;
  SearchRecord(const dualtest::Lp& lp, std::vector<int> ints, int prtfg = 0)
      : rec(lp, options(prtfg)), int_list(std::move(ints)) {
    GLP& g = rec.glp;
    g.fraclist = pm::newsparsv(g.n + 1, true);
    flags.assign(static_cast<size_t>(g.n), 0);
    search.ipdata.nint = static_cast<int>(int_list.size());
    search.ipdata.int_list = int_list.data();
    search.ipdata.col_flags = flags.data();
    search.int_tol = 1e-6;
    search.rel_int_tol = 1e-6;
    g.model->bnb = &search;
  }
  ~SearchRecord() {
    GLP& g = rec.glp;
    pm::freesparsv(&g.fraclist);
    g.cscale = nullptr;
    g.model->bnb = nullptr;
  }
  GLP& glp() { return rec.glp; }
  // Column j basic at position p with stored value v.
  void basic(int j, int p, double v) {
    GLP& g = rec.glp;
    g.cbas[g.rbas[p]] = -1;
    g.rbas[p] = j;
    g.cbas[j] = p;
    g.xb[p] = v;
  }
  void thresholds(std::vector<int> t) {
    thresh = std::move(t);
    search.ipdata.int_thresh = thresh.data();
  }
  void scale(std::vector<double> f) {
    cscale = std::move(f);
    cscale.resize(static_cast<size_t>(rec.glp.n + rec.glp.m), 1.0);
    rec.glp.scale = 1;
    rec.glp.cscale = cscale.data();
  }
  struct Scan {
    int count, weak, integral, fixfrac;
    std::vector<int> list;
  };
  Scan scan(double a, double r) {
    GLP& g = rec.glp;
    Scan s{0, -1, -1, -1, std::vector<int>(int_list.size(), 99)};
    s.count = pm::pmi_vio_list_basis_b(&g, &search.ipdata, g.rbas, g.cbas, g.xb, s.list.data(),
                                       &s.weak, &s.integral, &s.fixfrac, a, r);
    return s;
  }
};

// A one-row LP with the given column bounds; the matrix plays no part.
dualtest::Lp bounds_lp(std::vector<double> lb, std::vector<double> ub) {
  const size_t n = lb.size();
  return dualtest::make_lp("ints", 1, std::vector<double>(n, 0.0),
                           std::vector<std::vector<double>>(n, std::vector<double>(n, 1.0)),
                           std::string(n, 'L').c_str(), std::vector<double>(n, 10.0), std::move(lb),
                           std::move(ub));
}

enum Class { kStrong, kWeak, kIntegral, kFixedFrac, kUnlisted };

const char* class_name(Class c) {
  static const char* const names[] = {"strong", "weak", "integral", "fixed fractional", "unlisted"};
  return names[c];
}

// One integer column, basic at position 0 unless `nonbasic`: its class.
TEST(FracBasicsSearch, ClassifiesOneColumn) {
  struct Case {
    const char* name;
    double lb, ub;  // model bounds
    double xb;      // stored basic value
    double a, r;
    int flags;
    int thresh;          // 0: no threshold array
    double scale;        // 0: unscaled record
    bool shift;          // xbshift: xb is measured from the finite lower bound
    bool nonbasic;
    Class expect;
  } const cases[] = {
      // Fractionality against a and r, and its classes (a' = r' = 1e-4).
      {"binary at 0.4", 0, 1, 0.4, 1e-6, 1e-6, 0, 0, 0, false, false, kStrong},
      {"binary at 0.9999999", 0, 1, 0.9999999, 1e-6, 1e-6, 0, 0, 0, false, false, kIntegral},
      {"binary at -0.2 below its bound", 0, 1, -0.2, 1e-6, 1e-6, 0, 0, 0, false, false, kStrong},
      {"3.5 through a alone (v/M = 0.11 < r)", 0, 10, 3.5, 1e-6, 0.2, 0, 0, 0, false, false, kStrong},
      {"0.4 through r alone (v = 0.4 < a)", 0, 1, 0.4, 0.5, 1e-6, 0, 0, 0, false, false, kStrong},
      {"3e9 + 0.5 beyond the int range", 0, 1e10, 3e9 + 0.5, 1e-6, 1e-6, 0, 0, 0, false, false, kIntegral},
      {"v = 5e-5 within a'", 0, 10, 2.00005, 1e-6, 1e-6, 0, 0, 0, false, false, kWeak},
      {"v = 2e-4 above a' but v/M within r'", 0, 2000, 1000.0002, 1e-6, 1e-6, 0, 0, 0, false, false, kWeak},
      // a' = min(100 a, 1e-4) and r' = min(100 r, 1e-4).
      {"a = 1e-7: v = 5e-6 within a' = 1e-5", 0, 10, 2.000005, 1e-7, 1e-9, 0, 0, 0, false, false, kWeak},
      {"a = 1e-7: v = 5e-5 above a' = 1e-5", 0, 10, 2.00005, 1e-7, 1e-9, 0, 0, 0, false, false, kStrong},
      {"r = 1e-9: v/M = 5e-8 within r' = 1e-7", 0, 2e4, 10000.0005, 1e-8, 1e-9, 0, 0, 0, false, false, kWeak},
      {"r = 1e-9: v/M = 5e-7 above r' = 1e-7", 0, 2e4, 10000.005, 1e-8, 1e-9, 0, 0, 0, false, false, kStrong},
      // Bound slack o = max(r, 1e-5, a), scaled by |bound| + 1.
      {"2e-5 below 0 with o = 1e-5", 0, 1, -2e-5, 1e-6, 1e-6, 0, 0, 0, false, false, kStrong},
      {"5e-6 below 0 with o = 1e-5", 0, 1, -5e-6, 1e-6, 1e-6, 0, 0, 0, false, false, kWeak},
      {"2e-5 below 0 with o = r = 1e-4", 0, 1, -2e-5, 1e-6, 1e-4, 0, 0, 0, false, false, kWeak},
      {"5e-4 below 100 (slack 1.01e-3)", 100, 200, 99.9995, 1e-6, 1e-6, 0, 0, 0, false, false, kWeak},
      {"2e-3 below 100 (slack 1.01e-3)", 100, 200, 99.998, 1e-6, 1e-6, 0, 0, 0, false, false, kStrong},
      {"1.5e-5 above 1 (slack 2e-5)", 0, 1, 1.000015, 1e-6, 1e-6, 0, 0, 0, false, false, kWeak},
      {"3e-5 above 1 (slack 2e-5)", 0, 1, 1.00003, 1e-6, 1e-6, 0, 0, 0, false, false, kStrong},
      // Bit 0x800 and the tight threshold t = max(min(a^2, 1e-10), 1e-16).
      {"flag, v = 1e-8 > t = 1e-12", 0, 10, 2.00000001, 1e-6, 1e-6, 0x800, 0, 0, false, false, kStrong},
      {"no flag, v = 1e-8", 0, 10, 2.00000001, 1e-6, 1e-6, 0, 0, 0, false, false, kIntegral},
      {"flag, v = 0", 0, 10, 2.0, 1e-6, 1e-6, 0x800, 0, 0, false, false, kIntegral},
      {"flag, v = 5e-13 < t = 1e-12", 0, 10, 2.0000000000005, 1e-6, 1e-6, 0x800, 0, 0, false, false, kIntegral},
      {"flag, v = 2e-12 > t = 1e-12", 0, 10, 2.000000000002, 1e-6, 1e-6, 0x800, 0, 0, false, false, kStrong},
      {"flag, a = 1e-3: v = 5e-11 < t = 1e-10", 0, 10, 2.00000000005, 1e-3, 1e-3, 0x800, 0, 0, false, false, kIntegral},
      {"flag, a = 1e-3: v = 2e-10 > t = 1e-10", 0, 10, 2.0000000002, 1e-3, 1e-3, 0x800, 0, 0, false, false, kStrong},
      {"flag, a = 1e-9: v = 5e-16 > t = 1e-16", 0, 10, 5e-16, 1e-9, 1e-9, 0x800, 0, 0, false, false, kStrong},
      {"flag, a = 1e-9: v = 5e-17 < t = 1e-16", 0, 10, 5e-17, 1e-9, 1e-9, 0x800, 0, 0, false, false, kIntegral},
      {"flag lifts a weak column", 0, 10, 2.00005, 1e-6, 1e-6, 0x800, 0, 0, false, false, kStrong},
      // Threshold array: below E > 1 the fractionality is (E - x) / E.
      {"E = 4, x = 3: (4 - 3) / 4 = 0.25", 0, 10, 3, 1e-6, 1e-6, 0, 4, 0, false, false, kStrong},
      {"E = 4, x = 3.9999: 2.5e-5", 0, 10, 3.9999, 1e-6, 1e-6, 0, 4, 0, false, false, kWeak},
      {"E = 4, x = 3, exempt by 0x2000", 0, 10, 3, 1e-6, 1e-6, 0x2000, 4, 0, false, false, kIntegral},
      {"E = 1 does not apply", 0, 10, 0, 1e-6, 1e-6, 0, 1, 0, false, false, kIntegral},
      {"E = 4, x = 5 is not below E", 0, 10, 5, 1e-6, 1e-6, 0, 4, 0, false, false, kIntegral},
      {"E = 4, x = 2: (4 - 2) / 4 = 0.5", 0, 10, 2, 1e-6, 1e-6, 0, 4, 0, false, false, kStrong},
      // Values of a scaled record are unscaled: x, lb and ub times the
      // column scale.
      {"scaled 7 times 0.5 is 3.5", 0, 20, 7, 1e-6, 1e-6, 0, 0, 0.5, false, false, kStrong},
      {"scaled 7.5 times 2 is 15", 0, 20, 7.5, 1e-6, 1e-6, 0, 0, 2, false, false, kIntegral},
      {"scaled bounds [0, 0.5] times 2: 0.5 is 1", 0, 0.5, 0.5, 1e-6, 1e-6, 0, 0, 2, false, false, kIntegral},
      // The value of a basic column: xb plus a finite lower bound under xbshift.
      {"xbshift: 0.5 above lb 2 is 2.5", 2, 10, 0.5, 1e-6, 1e-6, 0, 0, 0, true, false, kStrong},
      {"xbshift: 1 above lb 2.5 is 3.5", 2.5, 10, 1, 1e-6, 1e-6, 0, 0, 0, true, false, kStrong},
      {"xbshift: free column takes xb", -kInf, kInf, 3.5, 1e-6, 1e-6, 0, 0, 0, true, false, kStrong},
      // A column bounded only above is held flipped; it is measured at its
      // model value (5 is not below E = 4).
      {"flipped column at 5 with E = 4", -kInf, 10, -5, 1e-6, 1e-6, 0, 4, 0, false, false, kIntegral},
      {"flipped column at 3.5", -kInf, 10, -3.5, 1e-6, 1e-6, 0, 0, 0, false, false, kStrong},
      // Fixed basic columns only in the fixed-fractional count.
      {"fixed at 2.5", 2.5, 2.5, 2.5, 1e-6, 1e-6, 0, 0, 0, false, false, kFixedFrac},
      {"fixed at 2", 2, 2, 2, 1e-6, 1e-6, 0, 0, 0, false, false, kUnlisted},
      {"fixed, flag, v = 1e-8", 2, 2, 2.00000001, 1e-6, 1e-6, 0x800, 0, 0, false, false, kFixedFrac},
      {"fixed at 3e9 + 0.5", 3e9 + 0.5, 3e9 + 0.5, 3e9 + 0.5, 1e-6, 1e-6, 0, 0, 0, false, false, kUnlisted},
      {"fixed ignores the threshold array", 3, 3, 3, 1e-6, 1e-6, 0, 4, 0, false, false, kUnlisted},
      // Nonbasic columns are skipped.
      {"nonbasic at lb 0.5", 0.5, 3, 0, 1e-6, 1e-6, 0, 0, 0, false, true, kUnlisted},
  };
  for (const Case& c : cases) {
    SearchRecord r(bounds_lp({c.lb}, {c.ub}), {0});
    if (!c.nonbasic) r.basic(0, 0, c.xb);
    r.flags[0] = c.flags;
    if (c.thresh) r.thresholds({c.thresh});
    if (c.scale != 0) r.scale({c.scale});
    r.glp().xbshift = c.shift ? 1 : 0;
    const SearchRecord::Scan s = r.scan(c.a, c.r);
    const int listed = c.expect == kStrong || c.expect == kWeak;
    EXPECT_EQ(s.count, listed) << c.name;
    EXPECT_EQ(s.weak, c.expect == kWeak ? 1 : 0) << c.name;
    EXPECT_EQ(s.integral, c.expect == kIntegral ? 1 : 0) << c.name;
    EXPECT_EQ(s.fixfrac, c.expect == kFixedFrac ? 1 : 0) << c.name;
    if (c.expect == kStrong || c.expect == kWeak || c.expect == kIntegral)
      EXPECT_EQ(s.list[0], 0) << c.name << " (" << class_name(c.expect) << ")";
    else
      EXPECT_EQ(s.list[0], 99) << c.name << " is not listed";
  }
}

// Eight integer columns visited in the order of the integer list; the list
// holds the strong columns in that order, then the weak ones, then the
// integral ones, and the counts match.
TEST(FracBasicsSearch, ListsStrongThenWeakThenIntegral) {
  // column:          0    1    2      3      4    5    6      7
  // value:          0.5  2.0  3.00005 1.25  [fixed 2.5] 4.0 nonbasic 6.00002
  // class:          S    I    W      S      F    I    -      W
  const std::vector<double> lb = {0, 0, 0, 0, 2.5, 0, 0, 0};
  const std::vector<double> ub = {1, 5, 5, 5, 2.5, 9, 9, 9};
  const std::vector<double> xb = {0.5, 2.0, 3.00005, 1.25, 2.5, 4.0, 0, 6.00002};
  const std::vector<int> order = {5, 3, 7, 0, 4, 1, 6, 2};
  SearchRecord r(bounds_lp(lb, ub), order, 201);
  for (int j = 0; j < 8; ++j)
    if (j != 6) r.basic(j, j, xb[static_cast<size_t>(j)]);
  const SearchRecord::Scan s = r.scan(1e-6, 1e-6);
  EXPECT_EQ(s.count, 4);
  EXPECT_EQ(s.weak, 2);
  EXPECT_EQ(s.integral, 2);
  EXPECT_EQ(s.fixfrac, 1);
  // Strong in list order (3 before 0); weak 7 and 2 next, integral 5 and 1
  // last (their order within the group is free).
  ASSERT_GE(s.list.size(), 6u);
  EXPECT_EQ(std::vector<int>(s.list.begin(), s.list.begin() + 2), (std::vector<int>{3, 0}));
  std::vector<int> weak(s.list.begin() + 2, s.list.begin() + 4);
  std::vector<int> integral(s.list.begin() + 4, s.list.begin() + 6);
  std::sort(weak.begin(), weak.end());
  std::sort(integral.begin(), integral.end());
  EXPECT_EQ(weak, (std::vector<int>{2, 7}));
  EXPECT_EQ(integral, (std::vector<int>{1, 5}));
  EXPECT_NE(r.rec.log().find("\nNumber of frac. basics: 4 (8)"), std::string::npos) << r.rec.log();

  // The same through the model's search: the record's list and its count.
  EXPECT_EQ(pm::pmi_count_frac_b(&r.glp()), 4);
  ASSERT_NE(r.glp().fraclist, nullptr);
  EXPECT_EQ(r.glp().fraclist->nnz, 4);
  EXPECT_EQ(std::vector<int>(r.glp().fraclist->ind, r.glp().fraclist->ind + 6),
            std::vector<int>(s.list.begin(), s.list.begin() + 6));
}

// Weak columns close up behind the strong ones whether or not integral
// columns were found; the weak group comes in reverse list order.
TEST(FracBasicsSearch, WeakGroupFollowsStrongGroup) {
  struct Case {
    const char* name;
    std::vector<double> xb;  // columns 0..3, all basic
    std::vector<int> expect;  // the listed prefix
    int count, weak, integral;
  } const cases[] = {
      {"no integral column", {0.5, 1.00005, 2.00005, 0.25}, {0, 3, 2, 1}, 4, 2, 0},
      {"one integral column", {0.5, 1.00005, 2.0, 2.00005}, {0, 3, 1, 2}, 3, 2, 1},
      {"weak only", {1.00005, 2.00005, 3.00005, 4.00005}, {3, 2, 1, 0}, 4, 4, 0},
      {"integral only", {1, 2, 3, 4}, {}, 0, 0, 4},
  };
  for (const Case& c : cases) {
    SearchRecord r(bounds_lp({0, 0, 0, 0}, {9, 9, 9, 9}), {0, 1, 2, 3});
    for (int j = 0; j < 4; ++j) r.basic(j, j, c.xb[static_cast<size_t>(j)]);
    const SearchRecord::Scan s = r.scan(1e-6, 1e-6);
    EXPECT_EQ(s.count, c.count) << c.name;
    EXPECT_EQ(s.weak, c.weak) << c.name;
    EXPECT_EQ(s.integral, c.integral) << c.name;
    const size_t listed = c.expect.size();
    EXPECT_EQ(std::vector<int>(s.list.begin(), s.list.begin() + static_cast<long>(listed)), c.expect)
        << c.name;
    // Every column appears once: the integral ones after the fractional.
    std::vector<int> all(s.list.begin(), s.list.begin() + c.count + c.integral);
    std::sort(all.begin(), all.end());
    std::vector<int> expect_all;
    for (int j = 0; j < 4; ++j) expect_all.push_back(j);
    EXPECT_EQ(all, expect_all) << c.name;
  }
}

// Without a search the list count is 0 and the list empty, while the plain
// count uses the model's own tolerances; with one, the search's tolerances
// and flags decide, and a fixed basic integer is counted only by the plain
// test.
TEST(FracBasicsSearch, PlainCountAgainstSearchCount) {
  // Column 0 fixed at 2.5, column 1 at 2.05, column 2 at 3 + 1e-8.
  SearchRecord r(bounds_lp({2.5, 0, 0}, {2.5, 9, 9}), {0, 1, 2});
  r.basic(0, 0, 2.5);
  r.basic(1, 1, 2.05);
  r.basic(2, 2, 3.00000001);
  std::vector<int> intmark(3, 1);
  std::vector<char> types = {'I', 'I', 'I'};
  BandBPam pam{};
  pam.mip_inttol = 0.1;
  pam.mip_relinttol = 0.1;
  GLP& g = r.glp();
  g.intmark = intmark.data();
  g.model->column_types = types.data();
  g.model->n_vars = 3;
  g.model->bandb_pam = &pam;
  r.flags[2] = 0x800;

  // With the search (a = r = 1e-6): 2.05 is fractional, 3 + 1e-8 by the
  // flag, the fixed 2.5 as well by the plain test.
  EXPECT_EQ(pm::pmi_is_frac(&g, 0), 1);
  EXPECT_EQ(pm::pmi_is_frac(&g, 1), 1);
  EXPECT_EQ(pm::pmi_is_frac(&g, 2), 1);
  EXPECT_EQ(pm::pmi_count_frac(&g), 3);
  int weak = -1, integral = -1, fixfrac = -1;
  std::vector<int> list(3, 99);
  EXPECT_EQ(pm::pmi_vio_list_basis_b(&g, &r.search.ipdata, g.rbas, g.cbas, g.xb, list.data(), &weak,
                                     &integral, &fixfrac, 1e-6, 1e-6),
            2);
  EXPECT_EQ(fixfrac, 1);
  EXPECT_EQ(pm::pmi_count_frac_b(&g), 2);
  EXPECT_EQ(g.fraclist->nnz, 2);

  // Without it (a = r = 0.1 from the model): 2.05 and 3 + 1e-8 pass, the
  // fixed 2.5 does not; the list count is 0 and the list empty.
  g.model->bnb = nullptr;
  EXPECT_EQ(pm::pmi_is_frac(&g, 1), 0);
  EXPECT_EQ(pm::pmi_is_frac(&g, 2), 0);
  EXPECT_EQ(pm::pmi_count_frac(&g), 1);
  g.fraclist->nnz = 5;
  EXPECT_EQ(pm::pmi_count_frac_b(&g), 0);
  EXPECT_EQ(g.fraclist->nnz, 0);
  g.intmark = nullptr;
  g.model->column_types = nullptr;
  g.model->n_vars = 0;
  g.model->bandb_pam = nullptr;
}

// With factorization timing on, each scan counts one call in the profiler
// row of the list builder (38, "f_spx_vio_list"); with it off, none.
TEST(FracBasicsSearch, ScanCountsInTheProfiler) {
  SearchRecord r(bounds_lp({0}, {1}), {0});
  r.basic(0, 0, 0.5);
  std::vector<ProfilerEntry> table(501, ProfilerEntry{});
  GLP& g = r.glp();
  g.prof = table.data();
  g.profmode = 1;
  EXPECT_EQ(pm::pmi_count_frac_b(&g), 1);
  EXPECT_EQ(pm::pmi_count_frac_b(&g), 1);
  g.profmode = 0;
  EXPECT_EQ(pm::pmi_count_frac_b(&g), 1);
  for (int row = 0; row < 501; ++row) EXPECT_EQ(table[static_cast<size_t>(row)].calls, row == 38 ? 2 : 0) << row;
  EXPECT_GE(table[38].seconds, 0.0);
  g.prof = nullptr;
}

TEST(FracBasicsSearch, EmptyIntegerDataAndListAccess) {
  SearchRecord r(bounds_lp({0}, {1}), {0});
  r.basic(0, 0, 0.5);
  GLP& g = r.glp();
  ipdata none;
  int weak = -1, integral = -1, fixfrac = -1;
  int list[1] = {99};
  EXPECT_EQ(pm::pmi_vio_list_basis_b(&g, &none, g.rbas, g.cbas, g.xb, list, &weak, &integral,
                                     &fixfrac, 1e-6, 1e-6),
            0);
  EXPECT_EQ(weak, 0);
  EXPECT_EQ(integral, 0);
  EXPECT_EQ(fixfrac, 0);
  EXPECT_EQ(list[0], 99);
  r.search.ipdata.nint = 0;
  EXPECT_EQ(pm::pmi_count_frac_b(&g), 0);

  pm::f_set_vio_list(list, 0, 7);
  EXPECT_EQ(list[0], 7);
  EXPECT_EQ(pm::f_get_vio_list(list, 0), 7);
}

}  // namespace
