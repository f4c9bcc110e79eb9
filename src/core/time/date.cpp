// Calendar and clock arithmetic on packed integer dates and times.
#include "core/time/date.h"

#include <sys/time.h>

#include <cstdint>

namespace pm {
namespace {

constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int kMonthLength[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int full_year(int date) { return date / 10000; }
int month_of(int date) { return (date % 10000) / 100; }
int day_of(int date) { return date % 100; }

int pack_tm_date(const std::tm& t) { return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday; }
int pack_tm_time(const std::tm& t) { return t.tm_hour * 1000000 + t.tm_min * 10000 + t.tm_sec * 100; }

// Splits hundredths into whole days (floor) and the hundredths left in the day.
void normalise(long long& days, long long& csecs) {
  long long q = csecs / kCsecsPerDay;
  long long r = csecs % kCsecsPerDay;
  if (r < 0) {
    r += kCsecsPerDay;
    --q;
  }
  days += q;
  csecs = r;
}

// The current wall-clock time as calendar time and microseconds.
void clock_now(std::time_t* seconds, long* micros) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  *seconds = tv.tv_sec;
  *micros = static_cast<long>(tv.tv_usec);
}

}  // namespace

int leap_year(int year) { return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 1 : 0; }

int julian_date(int date) {
  const int month = month_of(date);
  if (month < 1 || month > 12) return day_of(date);
  int days = day_of(date) + kDaysBeforeMonth[month - 1];
  if (month >= 3 && leap_year(full_year(date))) ++days;
  return days;
}

int day_of_week(int date) {
  int year = full_year(date);
  int month = month_of(date);
  const int day = day_of(date);
  if (month < 3) {
    year -= 1;
    month += 12;
  }
  month -= 2;
  const int century = year / 100;
  const int y = year - 100 * century;
  const int w = y + day + (13 * month - 1) / 5 + y / 4 + year / 400 - 2 * century;
  return (w + 77) % 7;
}

int week_of_year(int date) {
  const int year = full_year(date);
  const int e = year - 1501;
  const int g = (year - 1801) / 400;
  const int s = year <= 1500 ? (year - 1498) >> 2 : e >> 2;
  return ((e * 365 + s + g - e / 100 - 29867) % 7 + julian_date(date)) / 7;
}

int year_quarter(int date) { return (month_of(date) - 1) / 3 + 1; }

int date_to_days(int date) {
  const int month = month_of(date);
  const int day = day_of(date);
  const int y = (date % 1000000) / 10000;
  int century = date / 1000000;
  int t;
  if (month > 2) {
    t = (y * 1461) / 4;
  } else if (y != 0) {
    t = (y * 1461 - 1461) / 4;
  } else {
    t = 36159;
    century -= 1;
  }
  const int k = month <= 2 ? 1836 : 0;
  return t + (century * 146097) / 4 + day + (k + 153 * month - 457) / 5 + 1721119;
}

int days_to_date(int days) {
  const std::int64_t n = days;
  const std::int64_t c = ((n - 1721119) * 4 - 1) / 146097;
  const std::int64_t b = ((n * 4 - c * 146097 - 6884477) / 4) * 4 + 3;
  const std::int64_t y = b / 1461;
  const std::int64_t g = ((b - y * 1461 + 4) / 4) * 5 - 3;
  const std::int64_t day = (g % 153 + 5) / 5;
  const std::int64_t q = g / 153;
  std::int64_t date;
  if (q < 10)
    date = c * 1000000 + y * 10000 + (q + 3) * 100 + day;
  else if (y == 99)
    date = c * 1000000 + (q - 9) * 100 + day + 1000000;
  else
    date = c * 1000000 + (y + 1) * 10000 + (q - 9) * 100 + day;
  return static_cast<int>(date);
}

int next_weekday(int date) {
  const int w = day_of_week(date);
  const int step = w == 5 ? 3 : (w == 6 ? 2 : 1);
  return days_to_date(date_to_days(date) + step);
}

int prev_weekday(int date) {
  const int w = day_of_week(date);
  const int step = w == 1 ? 3 : (w == 0 ? 2 : 1);
  return days_to_date(date_to_days(date) - step);
}

std::time_t date_to_timer(int date, int time) {
  std::tm t{};
  t.tm_year = full_year(date) - 1900;
  t.tm_mon = month_of(date) - 1;
  t.tm_mday = day_of(date);
  t.tm_hour = time / 1000000;
  t.tm_min = (time % 1000000) / 10000;
  t.tm_sec = (time % 10000) / 100;
  t.tm_isdst = -1;
  const std::time_t timer = std::mktime(&t);
  return timer == static_cast<std::time_t>(-1) ? 0 : timer;
}

int time_to_csecs(int time) {
  return (time / 1000000) * 360000 + ((time % 1000000) / 10000) * 6000 + ((time % 10000) / 100) * 100 +
         time % 100;
}

int csecs_to_time(int csecs) {
  int h = csecs % kCsecsPerDay;
  if (h < 0) h += kCsecsPerDay;
  const int hours = h / 360000;
  const int minutes = (h % 360000) / 6000;
  const int seconds = (h % 360000 % 6000) / 100;
  return hours * 1000000 + minutes * 10000 + seconds * 100 + h % 100;
}

void date_diff(int date1, int time1, int date2, int time2, int* days, int* csecs) {
  if (days) *days = date_to_days(date1) - date_to_days(date2);
  if (csecs) *csecs = time_to_csecs(time1) - time_to_csecs(time2);
}

int valid_date(int date) {
  if (date == 0) return 1;
  const int month = month_of(date);
  const int day = day_of(date);
  if (day < 1 || month < 1 || month > 12) return 0;
  if (day > kMonthLength[month - 1]) return 0;
  if (month == 2 && day == 29 && !leap_year(full_year(date))) return 0;
  return 1;
}

int valid_time(int time) {
  return time >= 0 && time % 10000 <= 5999 && time % 1000000 < 600000 && time < 24000000 ? 1 : 0;
}

int timer_to_date(std::time_t timer) {
  if (timer == 0) return 0;
  std::tm t{};
  if (!localtime_r(&timer, &t)) return 0;
  return pack_tm_date(t);
}

int timer_to_time(std::time_t timer) {
  if (timer == 0) return 0;
  std::tm t{};
  if (!localtime_r(&timer, &t)) return 0;
  return pack_tm_time(t);
}

int timer_to_gmdate(std::time_t timer) {
  if (timer == 0) return 0;
  std::tm t{};
  if (!gmtime_r(&timer, &t) && !localtime_r(&timer, &t)) return 0;
  return pack_tm_date(t);
}

int timer_to_gmtime(std::time_t timer) {
  if (timer == 0) return 0;
  std::tm t{};
  if (!gmtime_r(&timer, &t) && !localtime_r(&timer, &t)) return 0;
  return pack_tm_time(t);
}

int date_now() { return timer_to_date(std::time(nullptr)); }

int time_now() {
  std::time_t seconds;
  long micros;
  clock_now(&seconds, &micros);
  return timer_to_time(seconds) + static_cast<int>(micros / 10000);
}

double time_now3() {
  std::time_t seconds;
  long micros;
  clock_now(&seconds, &micros);
  return timer_to_time(seconds) + static_cast<double>(micros / 1000) / 10.0;
}

void future_date(int* date, int* time, long days, long long csecs) {
  int local_date = 0, local_time = 0;
  if (!date) date = &local_date;
  if (!time) time = &local_time;
  if (*date == 0 && *time == 0) {
    *date = date_now();
    *time = time_now();
  }
  long long n = static_cast<long long>(date_to_days(*date)) + days;
  long long h = static_cast<long long>(time_to_csecs(*time)) + csecs;
  normalise(n, h);
  *date = days_to_date(static_cast<int>(n));
  *time = csecs_to_time(static_cast<int>(h));
}

void past_date(int* date, int* time, long days, long long csecs) {
  int local_date = 0, local_time = 0;
  if (!date) date = &local_date;
  if (!time) time = &local_time;
  if (*date == 0 && *time == 0) {
    *date = date_now();
    *time = time_now();
  }
  long long n = static_cast<long long>(date_to_days(*date)) - days;
  long long h = static_cast<long long>(time_to_csecs(*time)) - csecs;
  normalise(n, h);
  *date = days_to_date(static_cast<int>(n));
  *time = csecs_to_time(static_cast<int>(h));
}

int date_is_future(int date, int time) {
  const int today = date_now();
  return (date > today || (date == today && time_now() < time)) ? 1 : 0;
}

int date_is_past(int date, int time) {
  const int today = date_now();
  return (date < today || (date == today && time < time_now())) ? 1 : 0;
}

void local_to_gmt(int date, int time, int* gmt_date, int* gmt_time) {
  const std::time_t timer = date_to_timer(date, time);
  if (gmt_date) *gmt_date = timer_to_gmdate(timer);
  if (gmt_time) *gmt_time = timer_to_gmtime(timer);
}

void gmt_to_local(int date, int time, int* local_date, int* local_time) {
  std::tm t{};
  t.tm_year = full_year(date) - 1900;
  t.tm_mon = month_of(date) - 1;
  t.tm_mday = day_of(date);
  t.tm_hour = time / 1000000;
  t.tm_min = (time % 1000000) / 10000;
  t.tm_sec = (time % 10000) / 100;
  std::time_t timer = timegm(&t);
  if (timer == static_cast<std::time_t>(-1)) timer = 0;
  if (local_date) *local_date = timer_to_date(timer);
  if (local_time) *local_time = timer_to_time(timer);
}

int pmi_date_julday(int month, int day, int year) {
  const std::int64_t g = (18 - month) >> 4;
  const std::int64_t h = (year - g) / 100;
  return static_cast<int>(((year - g) * 36525) / 100 + ((month + 12 * g) * 306001 + 306001) / 10000 + day +
                          (h >> 2) - h + 1720997);
}

void pmi_date_caldat(int julian_day, int* month, int* day, int* year) {
  std::int64_t l = static_cast<std::int64_t>(julian_day) + 68569;
  const std::int64_t n = 4 * l / 146097;
  l -= (146097 * n + 3) / 4;
  const std::int64_t i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const std::int64_t j = 80 * l / 2447;
  const std::int64_t d = l - 2447 * j / 80;
  l = j / 11;
  if (day) *day = static_cast<int>(d);
  if (month) *month = static_cast<int>(j + 2 - 12 * l);
  if (year) *year = static_cast<int>(100 * (n - 49) + i + l);
}

int pmi_date_dayofyear(int date) {
  const int year = full_year(date);
  return pmi_date_julday(month_of(date), day_of(date), year) - pmi_date_julday(1, 1, year) + 1;
}

int pmi_date_incmonth(int date) {
  int next = date + 100;
  if (month_of(next) == 13) next = date + 8900;
  const int month = month_of(next);
  if (month >= 1 && month <= 12) {
    int last = kMonthLength[month - 1];
    if (month == 2 && !leap_year(full_year(next))) last = 28;
    if (day_of(next) > last) next = next - day_of(next) + last;
  }
  return next;
}

}  // namespace pm
