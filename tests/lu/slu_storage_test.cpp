// SLU factor storage: line moves and packs of the U line files, growth of
// the L file.
#include <gtest/gtest.h>

#include <memory>

#include "lu/slu/slu.h"

namespace {

struct Store {
  std::unique_ptr<slu_inv> inv = std::make_unique<slu_inv>();
  explicit Store(int m, int cap, int l_cap, int eta_cap) {
    inv->m = m;
    inv->urow.cap = cap;
    inv->ucol.cap = cap;
    inv->l_cap = l_cap;
    inv->eta_cap = eta_cap;
    EXPECT_EQ(pm::slu_alloc_inv(inv.get()), 0);
  }
  // Lays the row file out with the given counts (space = count) and fills
  // line i with values 10*i + k.
  void layout_rows(const std::vector<int>& counts) {
    slu_linefile& f = inv->urow;
    int pos = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
      f.beg[i] = pos;
      f.space[i] = f.cnt[i] = counts[i];
      for (int k = 0; k < counts[i]; ++k) {
        f.ind[static_cast<size_t>(pos + k)] = static_cast<int>(10 * i) + k;
        f.val[static_cast<size_t>(pos + k)] = 10.0 * static_cast<double>(i) + k;
      }
      pos += counts[i];
    }
    f.used = pos;
    pm::slu_linefile_index_order(f, inv->m);
  }
  std::vector<int> line(int i) const {
    const slu_linefile& f = inv->urow;
    return std::vector<int>(f.ind.begin() + f.beg[i], f.ind.begin() + f.beg[i] + f.cnt[i]);
  }
};

TEST(SluStorage, MovingTheFirstLineHandsItsSegmentToTheHead) {
  Store s(3, 20, 4, 2);
  s.layout_rows({2, 3, 1});
  slu_linefile& f = s.inv->urow;
  pm::slu_resize_ut(s.inv.get(), 0, 4);
  EXPECT_EQ(s.inv->stat, SLU_NOT_FACTORED);  // untouched: no failure
  EXPECT_EQ(f.space[3], 2);                  // the head took the old segment
  EXPECT_EQ(f.beg[0], 6);
  EXPECT_EQ(f.space[0], 4);
  EXPECT_EQ(f.used, 10);
  EXPECT_EQ(f.next[3], 1);  // list order is now 1, 2, 0
  EXPECT_EQ(f.prev[3], 0);
  EXPECT_EQ(s.line(0), (std::vector<int>{0, 1}));
  // The last line grows in place while room remains.
  pm::slu_resize_ut(s.inv.get(), 0, 6);
  EXPECT_EQ(f.beg[0], 6);
  EXPECT_EQ(f.used, 12);
  // Packing closes the holes and removes the slack.
  pm::slu_pack_ut(s.inv.get());
  EXPECT_EQ(f.space[3], 0);
  EXPECT_EQ(f.beg[1], 0);
  EXPECT_EQ(f.beg[2], 3);
  EXPECT_EQ(f.beg[0], 4);
  EXPECT_EQ(f.space[0], 2);
  EXPECT_EQ(f.used, 6);
  EXPECT_EQ(s.line(1), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(s.line(2), (std::vector<int>{20}));
  EXPECT_EQ(s.line(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(f.val[static_cast<size_t>(f.beg[1] + 2)], 12.0);
}

TEST(SluStorage, AFullFileIsPackedAndEnlarged) {
  Store s(3, 6, 4, 2);
  s.layout_rows({2, 3, 1});
  slu_linefile& f = s.inv->urow;
  pm::slu_resize_ut(s.inv.get(), 1, 5);  // no room at the end: pack, then grow
  EXPECT_GE(f.cap, 5 + 5 * 6);
  EXPECT_EQ(f.space[1], 5);
  EXPECT_EQ(s.line(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(s.line(1), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(s.line(2), (std::vector<int>{20}));
  EXPECT_EQ(f.prev[3], 1);  // moved to the end of the list
}

TEST(SluStorage, LFileColumnsAndTheirGrowth) {
  Store s(3, 10, 4, 2);
  slu_inv* inv = s.inv.get();
  int start = -1;
  pm::slu_resize_ll(inv, 3, 1, &start);
  EXPECT_EQ(start, 0);
  pm::slu_resize_ll(inv, 1, 2, &start);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(inv->top, 2);
  EXPECT_EQ(inv->eta_cap, 2);
  // The third column does not fit the column table nor the entry arrays.
  pm::slu_resize_ll(inv, 5, 0, &start);
  EXPECT_EQ(start, 4);
  EXPECT_EQ(inv->eta_cap, 102);
  EXPECT_EQ(inv->l_cap, 4 + 5 + static_cast<int>(0.2 * 4));
  EXPECT_EQ(inv->eta_piv[0], 1);
  EXPECT_EQ(inv->eta_piv[1], 2);
  EXPECT_EQ(inv->eta_piv[2], 0);
  EXPECT_EQ(inv->eta_beg[3], 9);
  EXPECT_EQ(inv->l_used, 9);
  // The row copy of L is sized exactly; zero entries change nothing.
  EXPECT_EQ(pm::slu_resize_lt(inv, 0), 0);
  EXPECT_EQ(inv->lrow_cap, 0);
  EXPECT_EQ(pm::slu_resize_lt(inv, 7), 0);
  EXPECT_EQ(inv->lrow_cap, 7);
}

}  // namespace
