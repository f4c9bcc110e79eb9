// Calendar arithmetic and the exported date functions, checked against the
// std::chrono civil calendar and known dates.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "core/time/date.h"
#include "pemlo.h"

namespace {

using namespace std::chrono;

constexpr int kJdnOf1970 = 2440588;

int pack(const year_month_day& ymd) {
  return static_cast<int>(ymd.year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(ymd.day()));
}

year_month_day unpack(int date) {
  return year_month_day{year{date / 10000}, month{static_cast<unsigned>((date % 10000) / 100)},
                        day{static_cast<unsigned>(date % 100)}};
}

int chrono_jdn(int date) { return sys_days{unpack(date)}.time_since_epoch().count() + kJdnOf1970; }

// Random valid dates of the years 1 to 9999.
struct DateGen {
  std::mt19937 rng{20240315};
  int next(int first_year = 1, int last_year = 9999) {
    const int lo = sys_days{year{first_year} / January / 1}.time_since_epoch().count();
    const int hi = sys_days{year{last_year} / December / 31}.time_since_epoch().count();
    std::uniform_int_distribution<int> pick(lo, hi);
    return pack(year_month_day{sys_days{days{pick(rng)}}});
  }
};

// Sets TZ for the lifetime of the object and restores it afterwards.
class ScopedTz {
 public:
  explicit ScopedTz(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      had_ = true;
      old_ = old;
    }
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTz() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

TEST(CalendarArithmetic, KnownDates) {
  EXPECT_EQ(pm::date_to_days(19000101), 2415021);
  EXPECT_EQ(pm::date_to_days(20000101), 2451545);
  EXPECT_EQ(pm::date_to_days(0), 1721029);
  EXPECT_EQ(pm::days_to_date(2415021), 19000101);
  EXPECT_EQ(pm::days_to_date(2451545), 20000101);
  EXPECT_EQ(pm::day_of_week(20000101), 6);
  EXPECT_EQ(pm::day_of_week(20240303), 0);
  EXPECT_EQ(pm::julian_date(20000301), 61);
  EXPECT_EQ(pm::julian_date(19000301), 60);
  EXPECT_EQ(pm::next_weekday(20240315), 20240318);
  EXPECT_EQ(pm::prev_weekday(20240318), 20240315);
  EXPECT_EQ(pm::next_weekday(20240316), 20240318);  // Saturday
  EXPECT_EQ(pm::prev_weekday(20240317), 20240315);  // Sunday
  EXPECT_EQ(pm::year_quarter(20241001), 4);
  EXPECT_EQ(pm::pmi_date_julday(1, 1, 2000), 2451545);
  int m = 0, d = 0, y = 0;
  pm::pmi_date_caldat(2451545, &m, &d, &y);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20000101);
}

TEST(CalendarArithmetic, Validity) {
  struct Case {
    int value, valid;
  };
  for (const Case& c : {Case{20000229, 1}, Case{19000229, 0}, Case{20230431, 0}, Case{0, 1},
                        Case{20241301, 0}, Case{20240100, 0}, Case{20241231, 1}})
    EXPECT_EQ(pm::valid_date(c.value), c.valid) << c.value;
  for (const Case& c : {Case{23595999, 1}, Case{24000000, 0}, Case{12600000, 0}, Case{12006000, 0},
                        Case{0, 1}, Case{-1, 0}})
    EXPECT_EQ(pm::valid_time(c.value), c.valid) << c.value;
}

TEST(CalendarArithmetic, RandomDatesAgreeWithChrono) {
  DateGen gen;
  for (int k = 0; k < 20000; ++k) {
    const int date = gen.next();
    const year_month_day ymd = unpack(date);
    const int jdn = chrono_jdn(date);
    ASSERT_EQ(pm::date_to_days(date), jdn) << date;
    ASSERT_EQ(pm::days_to_date(jdn), date) << date;
    ASSERT_EQ(pm::pmi_date_julday((date % 10000) / 100, date % 100, date / 10000), jdn) << date;
    int m = 0, d = 0, y = 0;
    pm::pmi_date_caldat(jdn, &m, &d, &y);
    ASSERT_EQ(y * 10000 + m * 100 + d, date);
    const int yday = (sys_days{ymd} - sys_days{ymd.year() / January / 1}).count() + 1;
    ASSERT_EQ(pm::julian_date(date), yday) << date;
    ASSERT_EQ(pm::pmi_date_dayofyear(date), yday) << date;
    ASSERT_EQ(pm::valid_date(date), 1);
    // The exported forms.
    ASSERT_EQ(PMdateDateToDays(date), jdn);
    ASSERT_EQ(PMdateDaysToDate(jdn), date);
    ASSERT_EQ(PMdateJulianDay(date), jdn);
    ASSERT_EQ(PMdateDateNum(date), jdn - 1721029);
    ASSERT_EQ(PMdateDayOfYear(date), yday);
    ASSERT_EQ(PMdateIsValidDate(date), 1);
    ASSERT_EQ(PMdateQuarterOfYear(date), (static_cast<int>(static_cast<unsigned>(ymd.month())) - 1) / 3 + 1);
    if (date / 10000 <= 4599) {
      sys_days next = sys_days{ymd} + days{1}, prev = sys_days{ymd} - days{1};
      while (weekday{next} == Saturday || weekday{next} == Sunday) next += days{1};
      while (weekday{prev} == Saturday || weekday{prev} == Sunday) prev -= days{1};
      if (date > 10101 && date < 99991231) {
        ASSERT_EQ(PMdateNextWeekDay(date), pack(year_month_day{next})) << date;
        ASSERT_EQ(PMdatePrevWeekDay(date), pack(year_month_day{prev})) << date;
      }
    }
    if (date / 10000 <= 4599) {
      ASSERT_EQ(pm::day_of_week(date), weekday{sys_days{ymd}}.c_encoding()) << date;
    }
  }
}

TEST(CalendarArithmetic, WeekOfYearIsMondayWeekNumber) {
  DateGen gen;
  for (int k = 0; k < 5000; ++k) {
    const int date = gen.next(2001, 2200);
    const year_month_day ymd = unpack(date);
    const int yday0 = (sys_days{ymd} - sys_days{ymd.year() / January / 1}).count();
    const int monday_based = (weekday{sys_days{ymd}}.c_encoding() + 6) % 7;
    ASSERT_EQ(pm::week_of_year(date), (yday0 + 7 - monday_based) / 7) << date;
  }
}

TEST(CalendarArithmetic, InvalidDatesAreRejected) {
  DateGen gen;
  std::mt19937 rng(7);
  for (int k = 0; k < 5000; ++k) {
    const int date = gen.next(1583, 9999);
    const int candidate = date - date % 100 + static_cast<int>(rng() % 40);
    ASSERT_EQ(pm::valid_date(candidate), unpack(candidate).ok() ? 1 : 0) << candidate;
  }
}

TEST(CalendarArithmetic, FutureAndPastDatesMatchChrono) {
  EXPECT_EQ(pm::csecs_to_time(pm::time_to_csecs(12345678)), 12345678);
  int date = 20241231, time = 23595999;
  pm::future_date(&date, &time, 0, 1);
  EXPECT_EQ(date, 20250101);
  EXPECT_EQ(time, 0);

  DateGen gen;
  std::mt19937 rng(11);
  for (int k = 0; k < 5000; ++k) {
    const int d0 = gen.next(1800, 2400);
    const int t0 = pm::csecs_to_time(static_cast<int>(rng() % pm::kCsecsPerDay));
    const int add_days = static_cast<int>(rng() % 2000);
    const long long add_csecs = static_cast<long long>(rng() % 1000000000);
    const auto start = sys_days{unpack(d0)} + milliseconds{10LL * pm::time_to_csecs(t0)};
    const auto moved = start + days{add_days} + milliseconds{10 * add_csecs};
    const auto moved_back = start - days{add_days} - milliseconds{10 * add_csecs};
    for (int dir = 0; dir < 2; ++dir) {
      int date2 = d0, time2 = t0;
      const auto& expect = dir == 0 ? moved : moved_back;
      if (dir == 0)
        pm::future_date(&date2, &time2, add_days, add_csecs);
      else
        pm::past_date(&date2, &time2, add_days, add_csecs);
      const auto day_part = floor<days>(expect);
      ASSERT_EQ(date2, pack(year_month_day{day_part}));
      ASSERT_EQ(pm::time_to_csecs(time2), (expect - day_part).count() / 10);
    }
  }
}

TEST(DateFunctions, RandomMovesAgreeWithChrono) {
  DateGen gen;
  std::mt19937 rng(5);
  for (int k = 0; k < 5000; ++k) {
    int date = gen.next(1800, 2400);
    const int csecs = static_cast<int>(rng() % pm::kCsecsPerDay);
    double time = pm::csecs_to_time(csecs) / 100.0;
    const int add_days = static_cast<int>(rng() % 3000) - 1500;
    const int add_secs = static_cast<int>(rng() % 2000000) - 1000000;
    const auto start = sys_days{unpack(date)} + milliseconds{10LL * csecs};
    const auto expect = start + days{add_days} + seconds{add_secs};
    const int packed = PMdateFutureDate(&date, &time, add_days, add_secs);
    const auto day_part = floor<days>(expect);
    ASSERT_EQ(date, pack(year_month_day{day_part}));
    ASSERT_EQ(pm::time_to_csecs(packed), (expect - day_part).count() / 10);
    ASSERT_NEAR(time, packed / 100.0, 1e-9);
    const double back = add_secs + 0.25;
    PMdatePastDate(&date, &time, add_days, back);
    const auto expect_back = expect - days{add_days} - milliseconds{static_cast<long long>(back * 1000)};
    const auto back_day = floor<days>(expect_back);
    ASSERT_EQ(date, pack(year_month_day{back_day}));
    ASSERT_NEAR(PMdateTimeToSecs(time), (expect_back - back_day).count() / 1000.0, 1e-6);
  }
}

TEST(DateFunctions, SimpleCases) {
  EXPECT_EQ(PMdateScalarSec(19000101, 0.0), 0.0);
  int date = 0;
  double time = 0;
  PMdateScalarSecInverse(&date, &time, 86400.5);
  EXPECT_EQ(date, 19000102);
  EXPECT_DOUBLE_EQ(time, 0.5);
  PMdateScalarSecInverse(&date, &time, -0.5);  // half a second before the base
  EXPECT_EQ(date, 18991231);
  EXPECT_DOUBLE_EQ(time, 235959.5);
  // Out-of-range inputs give some value and nothing worse.
  PMdateScalarSecInverse(&date, &time, 1e300);
  PMdateJulianSecInverse(&date, &time, -1e300);
  EXPECT_EQ(PMdateSecsToTime(std::nan("")), 0.0);
  EXPECT_NEAR(PMdateSecsToTime(86400.0 + 61.5), 101.5, 1e-9);  // a second day wraps
  EXPECT_EQ(PMdateJulianDay(20000101), 2451545);
  EXPECT_EQ(PMdateDateNum(10101), 397);
  EXPECT_EQ(PMdateMakeDateNum(1, 1, 1), 397);
  EXPECT_EQ(PMdateWeekOfMonth(20240302), 0);
  EXPECT_EQ(PMdateWeekOfMonth(20240303), 1);
  EXPECT_EQ(PMdateWeekOfMonth(20240331), 5);
  EXPECT_EQ(PMdateChartDirSecs(19000101, 0.0), 59926608000.0);
  EXPECT_EQ(PMdateChartDirSecs(10101, 0.0), 0.0);
  EXPECT_EQ(PMdateMonthStrInverse("Jan"), -1);
  EXPECT_EQ(PMdateMonthStrInverse("DECEMBER"), 12);
  EXPECT_EQ(PMdateMonthStrInverse(nullptr), -1);
  EXPECT_STREQ(PMdateMonthStr(3), "MAR");
  EXPECT_EQ(PMdateMonthStr(13), nullptr);
  EXPECT_STREQ(PMdateDayStr(0), "SUN");
  EXPECT_EQ(PMdateDayStr(7), nullptr);
  EXPECT_EQ(PMdateDayStrInverse("FRIDAY"), 5);
  EXPECT_EQ(PMdateYear(20240315), 2024);
  EXPECT_EQ(PMdateMonth(20240315), 3);
  EXPECT_EQ(PMdateDay(20240315), 15);
  EXPECT_EQ(PMdateHour(123456.78), 12);
  EXPECT_EQ(PMdateMinute(123456.78), 34);
  EXPECT_NEAR(PMdateSecond(123456.78), 56.78, 1e-9);
  EXPECT_DOUBLE_EQ(PMdateMakeTime(12, 34, 56.5), 123456.5);
  EXPECT_NEAR(PMdateTimeToSecs(123456.78), 12 * 3600 + 34 * 60 + 56.78, 1e-9);
  EXPECT_NEAR(PMdateSecsToTime(12 * 3600 + 34 * 60 + 56.78), 123456.78, 1e-9);
  EXPECT_EQ(PMdateIsValidTime(235959.99), 1);
  EXPECT_EQ(PMdateIsValidTime(240000.0), 0);
  EXPECT_EQ(PMdateIsLeapYear(2000), 1);
  EXPECT_EQ(PMdateIsLeapYear(2100), 0);
  EXPECT_EQ(PMdateQuarterOfYear(20240331), 1);
  EXPECT_EQ(PMdateIsDateFuture(99991231, 0.0), 1);
  EXPECT_EQ(PMdateIsDatePast(19000101, 0.0), 1);
  EXPECT_EQ(PMdateIsDatePast(99991231, 0.0), 0);
}

TEST(DateFunctions, DiffAndMoves) {
  int days = 0;
  double secs = 0;
  PMdateDiff(20240301, 20240228, &days, &secs, 120000.25, 110000.0);
  EXPECT_EQ(days, 2);
  EXPECT_NEAR(secs, 3600.25, 1e-9);

  double diff = 0;
  EXPECT_EQ(PMdateDiffSecs(2024, 3, 1, 0, 0, 2024, 3, 2, 0.0, 30.0, 1, 0, &diff), 0);
  EXPECT_DOUBLE_EQ(diff, 86400.0 + 3600.0 + 30.0);
  EXPECT_EQ(PMdateDiffSecs(99999, 1, 1, 0, 0, 2024, 3, 2, 0.0, 0.0, 0, 0, &diff),
            PMERR_PARAMETER_OUT_OF_RANGE);

  int date = 20241231;
  double time = 235959.0;
  EXPECT_EQ(PMdateFutureDate(&date, &time, 0, 2), 1 * 100);
  EXPECT_EQ(date, 20250101);
  EXPECT_NEAR(time, 1.0, 1e-9);
  EXPECT_EQ(PMdatePastDate(&date, &time, 1, 1.5), 23595950);
  EXPECT_EQ(date, 20241230);
  EXPECT_NEAR(time, 235959.5, 1e-9);

  int y, mo, d, h, mi, wd;
  double s;
  EXPECT_EQ(PMdateYmdhms(2024, 3, 15, 23, 59, 61.0, 30.0, &y, &mo, &d, &h, &mi, &s, &wd), 0);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 20240316);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(mi, 0);
  EXPECT_NEAR(s, 31.0, 1e-9);
  EXPECT_EQ(wd, 6);
  EXPECT_EQ(PMdateYmdhms(1900, 1, 1, 0, 0, -1.0, 0.0, &y, &mo, &d, &h, &mi, &s, &wd),
            PMERR_PARAMETER_OUT_OF_RANGE);
}

TEST(DateFunctions, NextMonthNeverGivesAnInvalidDate) {
  EXPECT_EQ(PMdateNextMonth(20241215), 20250115);
  EXPECT_EQ(PMdateNextMonth(20240131), 20240229);
  EXPECT_EQ(PMdateNextMonth(20230131), 20230228);
  EXPECT_EQ(PMdateNextMonth(20240331), 20240430);
  DateGen gen;
  for (int k = 0; k < 10000; ++k) {
    const int date = gen.next(1, 9998);
    const year_month_day ymd = unpack(date);
    year_month_day next = ymd + months{1};
    if (!next.ok()) next = year_month_day{year_month_day_last{next.year(), month_day_last{next.month()}}};
    ASSERT_EQ(PMdateNextMonth(date), pack(next)) << date;
    ASSERT_EQ(PMdateIsValidDate(PMdateNextMonth(date)), 1);
  }
}

TEST(DateFunctions, RandomScalarAndJulianRoundTrips) {
  DateGen gen;
  std::mt19937 rng(3);
  for (int k = 0; k < 5000; ++k) {
    const int date = gen.next(1900, 2400);
    const int csecs = static_cast<int>(rng() % pm::kCsecsPerDay);
    const double time = pm::csecs_to_time(csecs) / 100.0;
    const double scalar = PMdateScalarSec(date, time);
    const double expect =
        static_cast<double>((sys_days{unpack(date)} - sys_days{year{1900} / January / 1}).count()) * 86400.0 +
        csecs / 100.0;
    ASSERT_NEAR(scalar, expect, 1e-3);
    int back_date = 0;
    double back_time = 0;
    PMdateScalarSecInverse(&back_date, &back_time, scalar);
    ASSERT_EQ(back_date, date);
    ASSERT_NEAR(back_time, time, 1e-4);
    const double jsec = PMdateJulianSec(date, time);
    ASSERT_NEAR(jsec, chrono_jdn(date) * 86400.0 + csecs / 100.0, 1e-3);
    PMdateJulianSecInverse(&back_date, &back_time, jsec);
    ASSERT_EQ(back_date, date);
    ASSERT_NEAR(back_time, time, 1e-4);
    PMdateJulianHourInverse(&back_date, &back_time, PMdateJulianHour(date, time));
    ASSERT_EQ(back_date, date);
    // Sundays from the first of the month to the date.
    const year_month_day ymd = unpack(date);
    int sundays = 0;
    for (sys_days d = sys_days{ymd.year() / ymd.month() / 1}; d <= sys_days{ymd}; d += days{1})
      if (weekday{d} == Sunday) ++sundays;
    ASSERT_EQ(PMdateWeekOfMonth(date), sundays) << date;
    ASSERT_EQ(PMdateDayOfWeek(date), weekday{sys_days{ymd}}.c_encoding());
  }
}

TEST(DateFunctions, BaseDateMovesScalarSeconds) {
  const int base = PMdateSetBaseDate(2000, 1, 1);
  EXPECT_EQ(base, 2451545);
  EXPECT_EQ(PMdateScalarSec(20000102, 0.0), 86400.0);
  EXPECT_EQ(PMdateScalarHour(20000102, 10000.0), 25.0);
  int date = 0;
  double time = 0;
  PMdateScalarHourInverse(&date, &time, 25.0);
  EXPECT_EQ(date, 20000102);
  EXPECT_NEAR(time, 10000.0, 1e-9);
  PMdateSetBaseDate(1900, 1, 1);
  EXPECT_EQ(PMdateScalarSec(19000101, 0.0), 0.0);
}

TEST(DateFunctions, PeriodDiff) {
  struct Case {
    int date1, date2, unit, period, rc, count;
  };
  const Case cases[] = {
      {20240315, 20240315, 0, 86400, 0, 1},
      {20240101, 20241231, 0, 7776000, 0, 4},
      {20240101, 20241231, 0, 31104000, 0, 1},
      {20240101, 20240114, 0, 604800, 0, 2},
      {20240131, 20240101, 0, 2592000, 0, 1},  // order of the dates does not matter
      {20240315, 20240315, 60, 3600, 0, 24},
      {20240315, 20240315, 7, 3600, PMERR_ERROR_IN_INPUT, -5},
      {20240315, 20240315, 3600, 3600, PMERR_ERROR_IN_INPUT, -5},
      {20240315, 20240315, 0, 3600, PMERR_NULL_POINTER, -5},
      {20240315, 20240315, -60, 3600, PMERR_ERROR_IN_INPUT, -5},
  };
  for (const Case& c : cases) {
    int count = -5;
    EXPECT_EQ(PMdatePeriodDiff(c.date1, c.date2, c.unit, c.period, &count, 0.0, 0.0), c.rc)
        << c.date1 << " " << c.period;
    EXPECT_EQ(count, c.count) << c.date1 << " " << c.period;
  }
  EXPECT_EQ(PMdatePeriodDiff(20240101, 20240102, 0, 86400, nullptr, 0.0, 0.0), 0);
}

TEST(DateFunctions, LocalAndGmtConversions) {
  ScopedTz tz("EST5EDT,M3.2.0,M11.1.0");  // UTC-5, UTC-4 in summer
  struct Case {
    int local_date;
    double local_time;
    int gmt_date;
    double gmt_time;
  };
  const Case cases[] = {
      {20240115, 120000.25, 20240115, 170000.25},
      {20240715, 120000.0, 20240715, 160000.0},
      {20241231, 220000.0, 20250101, 30000.0},
  };
  for (const Case& c : cases) {
    int date = 0;
    double time = 0;
    PMdateLocal2GMT(c.local_date, &date, &time, c.local_time);
    EXPECT_EQ(date, c.gmt_date);
    EXPECT_NEAR(time, c.gmt_time, 1e-9);
    PMdateGMT2Local(c.gmt_date, &date, &time, c.gmt_time);
    EXPECT_EQ(date, c.local_date);
    EXPECT_NEAR(time, c.local_time, 1e-9);
  }
}

TEST(DateFunctions, NowAndTimeStamp) {
  const auto now = system_clock::now();
  int date = 0;
  double time = 0;
  PMdateNow(&date, &time);
  EXPECT_EQ(PMdateIsValidDate(date), 1);
  EXPECT_EQ(PMdateIsValidTime(time), 1);
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The two clocks were read a moment apart: allow a date change at midnight.
  const int expect = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  EXPECT_LE(std::abs(PMdateDateToDays(date) - PMdateDateToDays(expect)), 1);
  EXPECT_EQ(PMdateNow(nullptr, nullptr), 0);
  int y, mo, d, h, mi, wd;
  double s;
  EXPECT_EQ(PMdateToday(&y, &mo, &d, &h, &mi, &s, &wd), 0);
  EXPECT_TRUE(mo >= 1 && mo <= 12 && h >= 0 && h < 24 && s >= 0 && s < 60 && wd >= 0 && wd <= 6);

  char buffer[40];
  ASSERT_EQ(PMdateLocalTimeStamp(buffer), buffer);
  const std::string stamp(buffer);
  EXPECT_TRUE(stamp.size() > 20 && (stamp.ends_with(" AM") || stamp.ends_with(" PM"))) << stamp;
  EXPECT_EQ(PMdateLocalTimeStamp(nullptr), nullptr);
}

}  // namespace
