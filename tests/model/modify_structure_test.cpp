// Cones, sets, semicontinuous columns and quadratic terms of a loaded model:
// each edit is checked against the same structure loaded from scratch into
// a fresh model, failing edits must leave the model and its simplex work
// record exactly as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/record/model.h"
#include "model_fixture.h"
#include "qc_terms.h"

namespace {

constexpr int kCols = 8;

// 2 rows x 8 columns: r0: sum x <= 10, r1: x0 + x1 = 1; x in [0, 10].
int LoadBase(pPMmodel model) {
  std::vector<double> c(kCols, 1.0), lower(kCols, 0.0), upper(kCols, 10.0), values;
  std::vector<int> starts{0}, rows;
  for (int j = 0; j < kCols; ++j) {
    rows.push_back(0);
    values.push_back(1.0);
    if (j < 2) {
      rows.push_back(1);
      values.push_back(1.0);
    }
    starts.push_back(static_cast<int>(rows.size()));
  }
  double b[] = {10, 1};
  char senses[] = {'L', 'E'};
  return PMloadLPData(model, 2, kCols, 1, 0.0, c.data(), b, senses, static_cast<int>(values.size()),
                      starts.data(), nullptr, values.data(), rows.data(), lower.data(), upper.data());
}

// A second model of the same base LP, for loading the expected structure
// from scratch.
struct FreshModel {
  explicit FreshModel(pPMenv env) {
    int error = 0;
    model = PMcreateModel(env, &error);
    EXPECT_EQ(LoadBase(model), 0);
  }
  ~FreshModel() { PMdeleteModel(&model); }
  FreshModel(const FreshModel&) = delete;
  FreshModel& operator=(const FreshModel&) = delete;
  pPMmodel model = nullptr;
};

// Cones, sets or quadratic terms as lists, for loading and for comparing.
struct Cone {
  char type;
  double alpha;
  std::vector<int> members;
  std::string name;
  bool operator==(const Cone& o) const {
    return type == o.type && alpha == o.alpha && members == o.members && name == o.name;
  }
};

std::vector<Cone> ReadCones(pPMmodel model) {
  std::vector<Cone> cones;
  for (int k = 0; k < model->n_cones; ++k) {
    Cone cone{};
    int count = 0;
    EXPECT_EQ(PMgetConeDatai(model, k, &cone.type, &cone.alpha, &count, nullptr), 0);
    cone.members.resize(static_cast<size_t>(count));
    EXPECT_EQ(PMgetConeDatai(model, k, nullptr, nullptr, nullptr, cone.members.data()), 0);
    if (model->cone_name_text) {
      char name[256] = {};
      EXPECT_EQ(PMgetConeNamei(model, k, name), 0);
      cone.name = name;
    }
    cones.push_back(cone);
  }
  return cones;
}

// Marks must name exactly the members of the cones.
void ExpectConeMarks(pPMmodel model, const std::vector<Cone>& cones) {
  std::vector<int> marked(kCols, 0);
  for (const Cone& cone : cones)
    for (int j : cone.members) marked[static_cast<size_t>(j)] = 1;
  for (int j = 0; j < kCols; ++j) {
    const int mark = model->cone_marks ? model->cone_marks[j] : 0;
    EXPECT_EQ(mark != 0, marked[static_cast<size_t>(j)] != 0) << "column " << j;
  }
}

// The cones loaded into a fresh model through the loader and read back.
std::vector<Cone> ReferenceCones(pPMenv env, const std::vector<Cone>& cones) {
  FreshModel fresh(env);
  std::string types;
  std::vector<double> alpha;
  std::vector<int> starts{0}, members;
  for (const Cone& cone : cones) {
    types += cone.type;
    alpha.push_back(cone.alpha);
    members.insert(members.end(), cone.members.begin(), cone.members.end());
    starts.push_back(static_cast<int>(members.size()));
  }
  std::vector<Cone> read;
  if (!cones.empty()) {
    EXPECT_EQ(PMloadConeData(fresh.model, static_cast<int>(cones.size()), types.data(), alpha.data(),
                             starts.data(), members.data()),
              0);
    read = ReadCones(fresh.model);
  }
  return read;
}

class ModifyStructure : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_EQ(LoadBase(model_), 0);
  }
  // Three cones: Q {0, 1}, R {2, 3}, P {4, 5, 6} with parameter 0.3.
  void LoadThreeCones() {
    char types[] = {'Q', 'R', 'P'};
    double alpha[] = {0, 0, 0.3};
    int starts[] = {0, 2, 4, 7};
    int members[] = {0, 1, 2, 3, 4, 5, 6};
    ASSERT_EQ(PMloadConeData(model_, 3, types, alpha, starts, members), 0);
  }
  // Names come back as given when every cone is named; the reference has
  // none, so names are compared on their own.
  void ExpectCones(const std::vector<Cone>& expected) {
    std::vector<Cone> got = ReadCones(model_);
    std::vector<Cone> unnamed = got;
    for (Cone& cone : unnamed) cone.name.clear();
    std::vector<Cone> plain = expected;
    for (Cone& cone : plain) cone.name.clear();
    EXPECT_EQ(unnamed, plain);
    EXPECT_EQ(unnamed, ReferenceCones(env_, plain));
    for (size_t k = 0; k < expected.size() && k < got.size(); ++k)
      EXPECT_EQ(got[k].name, expected[k].name) << "cone " << k;
    ExpectConeMarks(model_, expected);
    int cones = -1;
    ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_CONES, &cones), 0);
    EXPECT_EQ(cones, static_cast<int>(expected.size()));
  }
};

const std::vector<Cone> kThreeCones = {
    {'Q', 0, {0, 1}, ""}, {'R', 0, {2, 3}, ""}, {'P', 0.3, {4, 5, 6}, ""}};

using Edit = std::function<int(pPMmodel)>;

struct ConeEdit {
  const char* name;
  Edit edit;
  int code;
  std::vector<Cone> expected;  // the cones afterwards
};

// The edits of the tables, each a call with the arrays given.
Edit AddCones(std::string types, std::vector<int> starts, std::vector<int> members) {
  return [=](pPMmodel m) {
    return PMaddCones(m, static_cast<int>(types.size()), types.data(), nullptr, nullptr,
                      starts.data(), members.data());
  };
}
Edit ModifyCone(char type, int cone, std::vector<int> members, double alpha) {
  return [=](pPMmodel m) {
    return PMmodifyCone(m, type, cone, static_cast<int>(members.size()), members.data(), alpha);
  };
}
Edit DeleteCones(std::vector<int> list) {
  return [=](pPMmodel m) { return PMdeleteCones(m, static_cast<int>(list.size()), list.data()); };
}
Edit AddSets(std::vector<char> types, std::vector<int> card, std::vector<int> starts,
             std::vector<int> members) {
  return [=](pPMmodel m) {
    return PMaddSETS(m, static_cast<int>(types.size()), types.data(),
                     card.empty() ? nullptr : card.data(), starts.data(), members.data());
  };
}
Edit ModifySet(int type, int set, std::vector<int> members) {
  return [=](pPMmodel m) {
    return PMmodifySET(m, type, set, static_cast<int>(members.size()), members.data());
  };
}
Edit DeleteSets(std::vector<int> list) {
  return [=](pPMmodel m) { return PMdeleteSETS(m, static_cast<int>(list.size()), list.data()); };
}

// Each edit on the three cones, compared with the cones loaded from scratch.
TEST_F(ModifyStructure, ConeEditsMatchAFreshLoad) {
  const std::vector<ConeEdit> table = {
      {"add one cone", AddCones("Q", {0, 1}, {7}), 0,
       {kThreeCones[0], kThreeCones[1], kThreeCones[2], {'Q', 0, {7}, ""}}},
      {"member already in a cone", AddCones("QQ", {0, 1, 2}, {7, 1}), 2049, kThreeCones},
      {"member twice in the call", AddCones("QQ", {0, 1, 2}, {7, 7}), 2049, kThreeCones},
      {"member out of range", AddCones("Q", {0, 1}, {kCols}), 2049, kThreeCones},
      {"exponential cone of two", AddCones("E", {0, 1}, {7}), 2050, kThreeCones},
      {"unknown letter", AddCones("X", {0, 1}, {7}), 2004, kThreeCones},
      {"grow cone 0 from 2 to 3 members", ModifyCone('Q', 0, {1, 0, 7}, 0.0), 0,
       {{'Q', 0, {1, 0, 7}, ""}, kThreeCones[1], kThreeCones[2]}},
      {"member of another cone", ModifyCone('Q', 0, {0, 2}, 0.0), 2049, kThreeCones},
      {"cone index out of range", ModifyCone('Q', 3, {7}, 0.0), 2049, kThreeCones},
      {"shrink the power cone and change its parameter", ModifyCone('P', 2, {6, 5, 4}, 0.7), 0,
       {kThreeCones[0], kThreeCones[1], {'P', 0.7, {6, 5, 4}, ""}}},
      {"delete the middle cone, ignoring bad and repeated indices", DeleteCones({1, 9, 1, -1}), 0,
       {kThreeCones[0], kThreeCones[2]}},
      {"delete every cone", DeleteCones({2, 0, 1}), 0, {}},
  };
  for (const ConeEdit& row : table) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    LoadThreeCones();
    EXPECT_EQ(row.edit(model_), row.code);
    ExpectCones(row.expected);
  }
}

TEST_F(ModifyStructure, GrowingAConeKeepsLaterConesReadable) {
  LoadThreeCones();
  int members[] = {0, 1, 7, 2};
  // 2 belongs to cone 1: refused, nothing moves.
  EXPECT_EQ(PMmodifyCone(model_, 'Q', 0, 4, members, 0), 2049);
  ExpectCones(kThreeCones);
  // Without it the slot of cone 0 grows past its neighbours' start.
  ASSERT_EQ(PMdeleteCones(model_, 1, std::vector<int>{1}.data()), 0);
  int grown[] = {0, 1, 7, 2, 3};
  ASSERT_EQ(PMmodifyCone(model_, 'Q', 0, 5, grown, 0), 0);
  ExpectCones({{'Q', 0, {0, 1, 7, 2, 3}, ""}, kThreeCones[2]});
}

TEST_F(ModifyStructure, AddedConesCarryNamesAndFreedStoreStartsAgain) {
  LoadThreeCones();
  char* names0[] = {const_cast<char*>("a"), const_cast<char*>("b"), const_cast<char*>("c")};
  ASSERT_EQ(PMloadNameData(model_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, names0), 0);
  char types[] = {'R'};
  int starts[] = {0, 2};
  int cols[] = {7, 3};
  EXPECT_EQ(PMaddCones(model_, 1, types, nullptr, nullptr, starts, cols), 2049);  // 3 is taken
  int list[] = {1};
  ASSERT_EQ(PMdeleteCones(model_, 1, list), 0);
  char* names[] = {const_cast<char*>("new")};
  int cols2[] = {7, 3};
  ASSERT_EQ(PMaddCones(model_, 1, types, nullptr, names, starts, cols2), 0);
  ExpectCones({{'Q', 0, {0, 1}, "a"}, {'P', 0.3, {4, 5, 6}, "c"}, {'R', 0, {7, 3}, "new"}});
  int index = -1;
  ASSERT_EQ(PMgetConeIndex(model_, "new", &index), 0);
  EXPECT_EQ(index, 2);
  int all[] = {0, 1, 2};
  ASSERT_EQ(PMdeleteCones(model_, 3, all), 0);
  EXPECT_EQ(model_->cone_members, nullptr);
  char q[] = {'Q'};
  int one[] = {0, 1};
  int col[] = {5};
  ASSERT_EQ(PMaddCones(model_, 1, q, nullptr, nullptr, one, col), 0);
  ExpectCones({{'Q', 0, {5}, ""}});
}

// ---------------------------------------------------------------- sets

struct Set {
  int type;
  int card;
  std::vector<int> members;
  bool operator==(const Set& o) const { return type == o.type && card == o.card && members == o.members; }
};

std::vector<Set> ReadSets(pPMmodel model) {
  int count = 0, nnz = 0;
  EXPECT_EQ(PMgetSETSData(model, &count, &nnz, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  std::vector<char> types(static_cast<size_t>(count) + 1);
  std::vector<int> card(static_cast<size_t>(count) + 1), lengths(static_cast<size_t>(count) + 1),
      starts(static_cast<size_t>(count) + 1), cols(static_cast<size_t>(nnz) + 1);
  EXPECT_EQ(PMgetSETSData(model, &count, &nnz, types.data(), card.data(), lengths.data(),
                          starts.data(), cols.data()),
            0);
  std::vector<Set> sets;
  int total = 0;
  for (int s = 0; s < count; ++s) {
    sets.push_back({types[s], types[s] == 4 ? card[s] : 0,
                    std::vector<int>(cols.begin() + starts[s], cols.begin() + starts[s] + lengths[s])});
    total += lengths[s];
  }
  EXPECT_EQ(total, nnz);
  return sets;
}

std::vector<Set> ReferenceSets(pPMenv env, const std::vector<Set>& sets) {
  FreshModel fresh(env);
  std::string types;
  std::vector<int> card, starts{0}, members;
  for (const Set& s : sets) {
    types += static_cast<char>(s.type);
    card.push_back(s.card);
    members.insert(members.end(), s.members.begin(), s.members.end());
    starts.push_back(static_cast<int>(members.size()));
  }
  std::vector<Set> read;
  if (!sets.empty()) {
    EXPECT_EQ(PMloadSETSData(fresh.model, static_cast<int>(sets.size()), types.data(), card.data(),
                             starts.data(), members.data()),
              0);
    read = ReadSets(fresh.model);
  }
  return read;
}

struct SetEdit {
  const char* name;
  Edit edit;
  int code;
  std::vector<Set> expected;
};

const std::vector<Set> kTwoSets = {{1, 0, {0, 1}}, {2, 0, {2, 3, 4}}};

TEST_F(ModifyStructure, SetEditsMatchAFreshLoad) {
  const std::vector<SetEdit> table = {
      {"add a cardinality set sharing a member", AddSets({4, 1}, {2, 0}, {0, 3, 4}, {0, 5, 6, 7}), 0,
       {kTwoSets[0], kTwoSets[1], {4, 2, {0, 5, 6}}, {1, 0, {7}}}},
      {"repeated member in an added set", AddSets({1, 1}, {}, {0, 1, 3}, {7, 5, 5}), 2049, kTwoSets},
      {"cardinality set without numbers", AddSets({4}, {}, {0, 1}, {7}), 2010, kTwoSets},
      {"type 2 with one member", AddSets({2}, {}, {0, 1}, {7}), 2050, kTwoSets},
      {"type 5", AddSets({5}, {}, {0, 1}, {7}), 2004, kTwoSets},
      {"grow set 0 past the start of set 1", ModifySet(1, 0, {7, 6, 5, 0}), 0,
       {{1, 0, {7, 6, 5, 0}}, kTwoSets[1]}},
      {"repeated member in a changed set", ModifySet(2, 1, {5, 6, 5}), 2032, kTwoSets},
      {"changed set out of range", ModifySet(2, 2, {5, 6}), 2049, kTwoSets},
      {"delete set 0 with junk indices", DeleteSets({0, 0, 5, -2}), 0, {kTwoSets[1]}},
      {"delete both", DeleteSets({1, 0}), 0, {}},
  };
  for (const SetEdit& row : table) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    char types[] = {1, 2};
    int starts[] = {0, 2, 5};
    int members[] = {0, 1, 2, 3, 4};
    ASSERT_EQ(PMloadSETSData(model_, 2, types, nullptr, starts, members), 0);
    EXPECT_EQ(row.edit(model_), row.code);
    const std::vector<Set> got = ReadSets(model_);
    EXPECT_EQ(got, row.expected);
    EXPECT_EQ(got, ReferenceSets(env_, row.expected));
  }
}

// ------------------------------------------------------- semicontinuous

struct Semi {
  int col;
  double level;
  double upper;
  bool operator==(const Semi& o) const { return col == o.col && level == o.level && upper == o.upper; }
};

std::vector<Semi> ReadSemi(pPMmodel model) {
  int count = 0;
  EXPECT_EQ(PMgetSemiContData(model, &count, nullptr, nullptr, nullptr), 0);
  std::vector<int> cols(static_cast<size_t>(count) + 1);
  std::vector<double> l(static_cast<size_t>(count) + 1), u(static_cast<size_t>(count) + 1);
  EXPECT_EQ(PMgetSemiContData(model, &count, cols.data(), l.data(), u.data()), 0);
  std::vector<Semi> out;
  for (int k = 0; k < count; ++k) out.push_back({cols[k], l[k], u[k]});
  return out;
}

TEST_F(ModifyStructure, SemicontinuousEdits) {
  // Column 5 starts with a nonzero lower bound that must become 0.
  int five = 5;
  double two = 2;
  ASSERT_EQ(PMmodifyLowerBounds(model_, 1, &five, &two), 0);
  int cols[] = {3, 6};
  double levels[] = {1.5, 2};
  double uppers[] = {8, 9};
  ASSERT_EQ(PMloadSemiContData(model_, 2, cols, levels, uppers), 0);
  const std::vector<Semi> loaded = {{3, 1.5, 8}, {6, 2, 9}};

  int bad_cols[] = {6, 5, 99};
  double bad_u[] = {1, 1, 1};
  EXPECT_EQ(PMmodifySemiContVars(model_, 3, bad_cols, nullptr, bad_u), 2049);
  int neg_cols[] = {6, 5};
  double neg_l[] = {1, -1};
  EXPECT_EQ(PMmodifySemiContVars(model_, 2, neg_cols, neg_l, bad_u), 2047);
  EXPECT_EQ(ReadSemi(model_), loaded);

  // 6 is updated in place, 5 appended once though listed twice; without
  // levels every listed column gets level 1.
  int upd[] = {6, 5, 5};
  double upd_u[] = {7, 4, 4};
  ASSERT_EQ(PMmodifySemiContVars(model_, 3, upd, nullptr, upd_u), 0);
  EXPECT_EQ(ReadSemi(model_), (std::vector<Semi>{{3, 1.5, 8}, {6, 1, 7}, {5, 1, 4}}));
  EXPECT_EQ(model_->lower_bounds[5], 0.0);
  EXPECT_EQ(model_->semicont_positions[5], 3);
  int count = -1;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_VARS_SCONT, &count), 0);
  EXPECT_EQ(count, 3);

  // Positions, not columns: position 0 is column 3.
  int positions[] = {0, 0, 7};
  ASSERT_EQ(PMdeleteSemiContVars(model_, 3, positions), 0);
  EXPECT_EQ(ReadSemi(model_), (std::vector<Semi>{{6, 1, 7}, {5, 1, 4}}));
  EXPECT_EQ(model_->semicont_positions[3], 0);
  EXPECT_EQ(model_->semicont_positions[5], 2);
  EXPECT_EQ(model_->upper_bounds[3], 8.0);  // bounds stay
  int rest[] = {1, 0};
  ASSERT_EQ(PMdeleteSemiContVars(model_, 2, rest), 0);
  EXPECT_TRUE(ReadSemi(model_).empty());
  EXPECT_EQ(PMmodifySemiContVars(model_, 1, upd, nullptr, upd_u), 2049);  // no list any more
}

// ------------------------------------------------------------ quadratic

std::vector<QcTerm> ReadTerms(pPMmodel model) {
  int total = -1;
  EXPECT_EQ(PMgetInfo(model, PM_IINFO_NUM_QC_NONZ, &total), 0);
  std::vector<int> r(static_cast<size_t>(total) + 1), a(r.size()), b(r.size());
  std::vector<double> c(r.size());
  EXPECT_EQ(PMgetQCData(model, r.data(), a.data(), b.data(), c.data()), 0);
  std::vector<QcTerm> out;
  for (int k = 0; k < total; ++k) out.push_back({r[k], a[k], b[k], c[k]});
  // Row by row, through the single-row getter as well.
  for (int row = -1; row < model->n_cons; ++row) {
    int count = -1;
    std::vector<int> x(static_cast<size_t>(total) + 1), y(x.size());
    std::vector<double> v(x.size());
    EXPECT_EQ(PMgetQCDatai(model, row, &count, x.data(), y.data(), v.data()), 0);
    std::vector<QcTerm> mine, theirs;
    for (int k = 0; k < count; ++k) mine.push_back({row, x[k], y[k], v[k]});
    for (const QcTerm& t : out)
      if (t.row == row) theirs.push_back(t);
    EXPECT_EQ(mine, theirs) << "row " << row;
  }
  return out;
}

std::vector<QcTerm> ReferenceTerms(pPMenv env, const std::vector<QcTerm>& terms) {
  FreshModel fresh(env);
  EXPECT_EQ(LoadQcTerms(fresh.model, terms), 0);
  return ReadTerms(fresh.model);
}

TEST_F(ModifyStructure, QuadraticTermsMergeLikeTheLoader) {
  // The objective has terms; row 1 (an equality) and row 0 get theirs added.
  ASSERT_EQ(AddQcTerms(model_, {{-1, 0, 0, 2.0}}), 0);  // first call: the loader's
  int convex = -1;
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_NLP_CONVEX, &convex), 0);
  EXPECT_EQ(convex, 1);
  const std::vector<QcTerm> added = {{1, 1, 2, 3.0}, {1, 2, 1, 3.0}, {0, 4, 3, 3.0},
                                    {0, 3, 4, 5.0}, {0, 5, 5, 0.0}, {1, 7, 6, 1.0}};
  ASSERT_EQ(AddQcTerms(model_, added), 0);
  // x1.x2 once with 3, x3.x4 once with the mean 4, the zero term dropped.
  const std::vector<QcTerm> expected = {{-1, 0, 0, 2.0}, {0, 3, 4, 4.0}, {1, 1, 2, 3.0}, {1, 6, 7, 1.0}};
  const std::vector<QcTerm> got = ReadTerms(model_);
  EXPECT_EQ(got, expected);
  std::vector<QcTerm> all = {{-1, 0, 0, 2.0}};
  all.insert(all.end(), added.begin(), added.end());
  EXPECT_EQ(got, ReferenceTerms(env_, all));
  ASSERT_EQ(PMgetModelIntParameter(model_, PM_IPARAM_NLP_CONVEX, &convex), 0);
  EXPECT_EQ(convex, 0);  // a term on an equality row
  int qvars = -1;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_NUM_NLP_VARS, &qvars), 0);
  EXPECT_EQ(model_->nlp_var_count, 7);  // columns 0, 1, 2, 3, 4, 6, 7

  // Refusals leave the terms alone.
  EXPECT_EQ(AddQcTerms(model_, {{-1, 5, 5, 1.0}}), 2062);
  EXPECT_EQ(AddQcTerms(model_, {{2, 5, 5, 1.0}}), 2052);
  EXPECT_EQ(AddQcTerms(model_, {{-1, 5, kCols, 1.0}}), 2062);
  EXPECT_EQ(ReadTerms(model_), expected);
  EXPECT_EQ(AddQcTerms(model_, {{-1, 5, 5, 0.0}}), 2062);

  // Delete row 0's and the objective's terms, then give the objective new ones.
  int rows[] = {0, -1, 5};
  ASSERT_EQ(PMdeleteQCterms(model_, 3, rows), 0);
  EXPECT_EQ(ReadTerms(model_), (std::vector<QcTerm>{{1, 1, 2, 3.0}, {1, 6, 7, 1.0}}));
  EXPECT_EQ(model_->nlp_var_count, 4);
  ASSERT_EQ(AddQcTerms(model_, {{-1, 5, 4, 1.5}, {0, 2, 2, 0.0}}), 0);
  EXPECT_EQ(ReadTerms(model_), (std::vector<QcTerm>{{-1, 4, 5, 1.5}, {1, 1, 2, 3.0}, {1, 6, 7, 1.0}}));
  EXPECT_EQ(AddQcTerms(model_, {{0, 2, 2, 0.0}}), 0);  // only zero terms: nothing added
  EXPECT_EQ(ReadTerms(model_).size(), 3u);
  int all_rows[] = {-1, 1};
  ASSERT_EQ(PMdeleteQCterms(model_, 2, all_rows), 0);
  EXPECT_EQ(PMdeleteQCterms(model_, 2, all_rows), 2009);
}

TEST_F(ModifyStructure, SideStructuresExcludeEachOther) {
  LoadThreeCones();
  EXPECT_EQ(AddQcTerms(model_, {{-1, 0, 0, 1.0}}), 2030);
  int all[] = {0, 1, 2};
  ASSERT_EQ(PMdeleteCones(model_, 3, all), 0);
  ASSERT_EQ(AddQcTerms(model_, {{-1, 0, 0, 1.0}}), 0);
  char q[] = {'Q'};
  int s[] = {0, 1};
  int c[] = {5};
  EXPECT_EQ(PMaddCones(model_, 1, q, nullptr, nullptr, s, c), 2030);
}

// A failing edit leaves a solved model's work record and results as they
// were; a quadratic or conic addition drops the work record, which cannot
// follow it.
TEST_F(ModifyStructure, FailedEditsKeepTheWorkRecord) {
  int status = 0;
  // The work record under test is the model's own: a direct solve (a
  // presolved solve keeps it on the presolved copy).
  ASSERT_EQ(PMsetModelIntParameter(model_, PM_IPARAM_LP_PRELEVEL, 0), 0);
  ASSERT_EQ(PMoptimize(model_, 0, &status), 0);
  ASSERT_EQ(status, PM_STATUS_BASIC_OPTIMAL);
  GLP* const glp = model_->glp;
  ASSERT_NE(glp, nullptr);
  char t[] = {'Q', 'Q'};
  int s[] = {0, 1, 2};
  int c[] = {3, 3};
  EXPECT_EQ(PMaddCones(model_, 2, t, nullptr, nullptr, s, c), 2049);
  char st[] = {1, 9};
  EXPECT_EQ(PMaddSETS(model_, 2, st, nullptr, s, c), 2004);
  int sc[] = {3};
  double su[] = {5};
  EXPECT_EQ(PMmodifySemiContVars(model_, 1, sc, nullptr, su), 2049);
  int set_index_out[] = {0};
  EXPECT_EQ(PMmodifySET(model_, 1, 0, 1, set_index_out), 2049);
  EXPECT_EQ(model_->glp, glp);
  int model_status = 0;
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_MODEL_STATUS, &model_status), 0);
  EXPECT_EQ(model_status, PM_STATUS_BASIC_OPTIMAL);
  int one[] = {3};
  ASSERT_EQ(PMaddCones(model_, 1, t, nullptr, nullptr, s, one), 0);
  EXPECT_EQ(model_->glp, nullptr);
  ASSERT_EQ(PMgetInfo(model_, PM_IINFO_MODEL_STATUS, &model_status), 0);
  EXPECT_NE(model_status, PM_STATUS_BASIC_OPTIMAL);
}

}  // namespace
