// Time helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "core/time/lintime.h"
#include "pemlo.h"

namespace {

using pm::lt_time;

TEST(LinTime, Arithmetic) {
  struct Case {
    lt_time a, b, diff, sum;
  };
  const Case cases[] = {
      {{5, 100}, {3, 900}, {1, 200}, {9, 0}},
      {{1, 600}, {2, 500}, {-1, 100}, {4, 100}},
      {{7, 999}, {7, 999}, {0, 0}, {15, 998}},
      {{0, 0}, {0, 1}, {-1, 999}, {0, 1}},
  };
  for (const Case& c : cases) {
    lt_time d = pm::lt_diff_time(&c.a, &c.b);
    lt_time s = pm::lt_add_time(&c.a, &c.b);
    EXPECT_EQ(d.sec, c.diff.sec);
    EXPECT_EQ(d.ms, c.diff.ms);
    EXPECT_EQ(s.sec, c.sum.sec);
    EXPECT_EQ(s.ms, c.sum.ms);
  }
}

TEST(LinTime, Conversions) {
  const lt_time t{2, 345};
  EXPECT_EQ(pm::lt_get_sec(t), 2);
  EXPECT_EQ(pm::lt_get_hsec(t), 234);
  // A span since the epoch does not fit in hundredths of an int: saturated.
  EXPECT_EQ(pm::lt_get_hsec(lt_time{1797535030, 500}), INT32_MAX);
  EXPECT_EQ(pm::lt_get_hsec(lt_time{-1797535030, 0}), INT32_MIN);
  EXPECT_DOUBLE_EQ(pm::lt_get_dsec(t), 2.345);

  lt_time target{0, 0};
  lt_time copy = pm::lt_set_time(&target, &t);
  EXPECT_EQ(target.sec, 2);
  EXPECT_EQ(copy.ms, 345);
}

TEST(LinTime, MaxPrefersFirstOnTies) {
  const lt_time a{7, 10}, b{7, 10};
  lt_time m = pm::lt_max_time(a, b);
  // Equal values: the first is returned (identity is the only way to tell).
  EXPECT_EQ(m.sec, 7);
  EXPECT_EQ(pm::lt_max_time(lt_time{7, 11}, lt_time{7, 10}).ms, 11);
  EXPECT_EQ(pm::lt_max_time(lt_time{7, 10}, lt_time{7, 11}).ms, 11);
  EXPECT_EQ(pm::lt_max_time(lt_time{8, 0}, lt_time{7, 999}).sec, 8);
  EXPECT_EQ(pm::lt_max_time(lt_time{6, 999}, lt_time{7, 0}).sec, 7);
}

TEST(LinTime, WallClockAdvancesWhileSleepingProcessorClockDoesNot) {
  const lt_time w0 = pm::lt_get_cputime();
  const lt_time r0 = pm::lt_get_realtime();
  const double c0 = pm::lt_tic_cputime();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const lt_time w1 = pm::lt_get_cputime();
  const lt_time r1 = pm::lt_get_realtime();
  const double c1 = pm::lt_tic_cputime();
  EXPECT_GE(pm::lt_get_dsec(pm::lt_diff_time(&w1, &w0)), 0.15);
  EXPECT_GE(pm::lt_get_dsec(pm::lt_diff_time(&r1, &r0)), 0.15);
  EXPECT_LT(c1 - c0, 0.1);
  EXPECT_GE(w1.ms, 0);
  EXPECT_LE(w1.ms, 999);
  const lt_time p = pm::lt_get_cputime2();
  EXPECT_GE(p.ms, 0);
  EXPECT_LE(p.ms, 999);
  EXPECT_GE(PMgetTic(), c1);
}

}  // namespace
