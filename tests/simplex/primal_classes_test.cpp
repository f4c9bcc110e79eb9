// Class lists of the third partial-pricing rule: which column the walk
// down the classes chooses, where it stops, and how the lists look after
// the stop (emptied classes, heads moved past the stopping member, the
// one-class shift, and the examined members re-filed two classes below the
// class of their reduced cost).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "one_row_record.h"
#include "simplex/record/glp.h"
#include "simplex/primal/primal_internal.h"

namespace {

using Lists = std::map<int, std::vector<int>>;  // class -> members in order

// Structurals with one entry each in the single row, duals 0, so the
// reduced cost of column j is its cost; the logical is basic.
struct Classes : OneRowRecord {
  std::vector<int> head, tail;

  Classes(const std::vector<double>& costs, const std::vector<int>& status, int npcand)
      : OneRowRecord(costs, status) {
    glp.npcand = npcand;
    rdc = cost;  // stored reduced costs of the last recomputation
    glp.rdc = rdc.data();
    head.assign(101, -1);
    tail.assign(101, -1);
    glp.bhead = head.data();
    glp.btail = tail.data();
  }
  void load(const Lists& lists) {
    for (const auto& [c, members] : lists) {
      int prev = -1;
      for (int j : members) {
        if (prev < 0)
          head[c] = j;
        else
          candlist[prev] = j;
        prev = j;
      }
      if (prev >= 0) {
        candlist[prev] = -1;
        tail[c] = prev;
      }
    }
  }
  Lists read() const {
    Lists out;
    for (int c = 0; c < 101; ++c) {
      std::vector<int> members;
      for (int j = head[c]; j >= 0 && members.size() < candlist.size(); j = candlist[j]) members.push_back(j);
      if (!members.empty()) out[c] = members;
      if (members.empty()) EXPECT_EQ(tail[c], -1) << "class " << c;
      else EXPECT_EQ(tail[c], members.back()) << "class " << c;
    }
    return out;
  }
};

struct Case {
  const char* name;
  std::vector<double> costs;  // all columns at their lower bound
  int npcand;
  Lists before;
  std::vector<int> rejected;
  int pivj;
  Lists after;
};

// Class of a stored reduced cost d at lower: d < 0 gives e + 65, else
// 35 - e, with |d| = f 2^e (0.5 <= f < 1). -1 -> 66, -4 -> 68, -16 -> 70,
// +1 -> 34, +4 -> 32; re-filing goes two classes lower.
const Case kCases[] = {
    {"stop in a lower list: classes above emptied, head moved past the stop",
     {-1, -4, -16, -2, -2, -2}, 2,
     {{80, {0, 1}}, {70, {2, 3, 4}}, {60, {5}}}, {}, 2,
     // 0 and 1 re-filed at 64 and 66; 2 was chosen; 71 emptied.
     {{64, {0}}, {66, {1}}, {70, {3, 4}}, {60, {5}}}},
    {"stop in the top list with a shift of every lower class",
     {-1, -16, -2, -2, -2}, 1,
     {{80, {0, 1, 2}}, {50, {3}}, {40, {4}}}, {}, 1,
     {{81, {2}}, {51, {3}}, {41, {4}}, {64, {0}}}},
    {"stop in class 100 moves its head only",
     {-1, -16, -2, -2}, 1,
     {{100, {0, 1, 2}}, {30, {3}}}, {}, 1,
     {{100, {2}}, {30, {3}}, {64, {0}}}},
    {"no improving column: the walk empties every list it passed",
     {1, 4, 1}, 1,
     {{90, {0, 1}}, {20, {2}}}, {}, -1,
     {{32, {0}}, {30, {1}}}},
    {"a rejected head is passed over and never re-filed",
     {-1, -4, -16}, 2,
     {{80, {0, 1, 2}}}, {0}, 2,
     {{66, {1}}}},
    {"all lists empty: nothing examined",
     {-1, -2}, 1, {}, {}, -1, {}},
};

TEST(PrimalClasses, WalkChoosesAndLeavesTheListsAsDocumented) {
  for (const Case& c : kCases) {
    Classes k(c.costs, std::vector<int>(c.costs.size(), -1), c.npcand);
    k.load(c.before);
    for (int j : c.rejected) k.vflag[j] = 0x1;
    pm::pgetpj3(&k.glp);
    EXPECT_EQ(k.glp.pivj, c.pivj) << c.name;
    EXPECT_EQ(k.read(), c.after) << c.name;
  }
}

}  // namespace

namespace {

// Lists that the walks have drained (members leave until the next
// recomputation) are rebuilt once by the column chooser before it reports
// no candidate: an improving column is never lost that way.
TEST(PrimalClasses, ChooserRebuildsDrainedLists) {
  Classes k({2.0, -3.0, 1.0}, {-1, -1, -1}, 1);
  k.glp.ppartial = 3;
  k.glp.stpedg = 0;
  k.glp.dualstat = 1;
  EXPECT_EQ(pm::pchuzc(&k.glp), 1);
  EXPECT_EQ(k.glp.rdcj, -3.0);
  // Nothing improving: still no column after the rebuild.
  Classes none({2.0, 3.0}, {-1, -1}, 1);
  none.glp.ppartial = 3;
  none.glp.dualstat = 1;
  EXPECT_EQ(pm::pchuzc(&none.glp), -1);
}

}  // namespace
