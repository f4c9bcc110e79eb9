// The exported date functions (PMdate*): dates CCYYMMDD, times of day as
// doubles HHMMSS.ff, day numbers, scalar seconds from a settable base date,
// Julian days and seconds, period differences and local/GMT conversion.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <atomic>

#include <locale.h>

#include "core/time/date.h"
#include "pemlo.h"

namespace pm {
namespace {

// The base date of the scalar seconds: its day number and the largest scalar
// second value that PMdateYmdhms and PMdateDiffSecs accept. Atomics so that
// a host changing the base while other threads convert never races; the
// pair is not updated as one unit.
std::atomic<int> g_base_sday{2415021};
std::atomic<double> g_base_ssec{202861764000.0};

constexpr int kDayNumberOfDateZero = 1721029;
constexpr int kDayNumber19000101 = 2415021;
constexpr double kSecondsBefore1900 = 59926608000.0;

const char* const kMonthNames[13] = {nullptr, "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL",   "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kDayNames[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// Whole part and fraction of a time HHMMSS.ff.
void split_time(double time, int* whole, double* fraction) {
  const double w = std::trunc(time);
  *whole = static_cast<int>(w);
  *fraction = time - w;
}

// Packed time HHMMSSCC of a time HHMMSS.ff: the hundredths truncated, with a
// tolerance so that 120000.07 (stored as 120000.0699...) keeps its 7.
int packed_time(double time) {
  const double t = time * 100.0;
  if (!(std::fabs(t) < 2147483647.0)) return 0;
  return static_cast<int>(t >= 0 ? std::floor(t + 1e-6) : std::ceil(t - 1e-6));
}

double time_to_secs(double time) {
  int whole;
  double fraction;
  split_time(time, &whole, &fraction);
  return time_to_csecs(whole * 100) / 100 + fraction;
}

double secs_to_time(double seconds) {
  if (!std::isfinite(seconds)) return 0.0;
  const double w = std::floor(seconds);
  const double fraction = seconds - w;
  double whole_seconds = std::fmod(w, 86400.0);
  if (whole_seconds < 0) whole_seconds += 86400.0;
  return csecs_to_time(static_cast<int>(whole_seconds) * 100) / 100 + fraction;
}

double scalar_sec(int date, double time) {
  return static_cast<double>(date_to_days(date) - g_base_sday.load(std::memory_order_relaxed)) * 86400.0 +
         time_to_secs(time);
}

// Whole days of a seconds count, kept inside the range of day numbers that
// the calendar routines handle (about the years -5800000 to 5800000).
double whole_days(double seconds) {
  const double d = std::floor(seconds / 86400.0);
  if (std::isnan(d)) return 0.0;
  return std::fmax(-2e9, std::fmin(2e9, d));
}

void scalar_sec_inverse(int* date, double* time, double seconds) {
  const double d = whole_days(seconds);
  const int base = g_base_sday.load(std::memory_order_relaxed);
  if (date) *date = days_to_date(static_cast<int>(std::fmax(-2e9, std::fmin(2e9, d + base))));
  if (time) *time = secs_to_time(seconds - 86400.0 * d);
}

int julian_day(int date) { return pmi_date_julday((date % 10000) / 100, date % 100, date / 10000); }

double julian_sec(int date, double time) { return time_to_secs(time) + 86400.0 * julian_day(date); }

void julian_sec_inverse(int* date, double* time, double seconds) {
  const double d = whole_days(seconds);
  int month = 0, day = 0, year = 0;
  pmi_date_caldat(static_cast<int>(d), &month, &day, &year);
  if (date) *date = static_cast<int>(static_cast<long long>(year) * 10000 + month * 100 + day);
  if (time) *time = secs_to_time(seconds - 86400.0 * d);
}

int make_date(int year, int month, int day) { return year * 10000 + month * 100 + day; }
double make_time(int hour, int minute, double seconds) { return hour * 10000 + minute * 100 + seconds; }

// Whole days from the earlier moment's date to the later one's, both ends
// counted.
long long inclusive_days(const DateMoment* earlier, const DateMoment* later) {
  return static_cast<long long>(date_to_days(later->date)) - date_to_days(earlier->date) + 1;
}

long long months_between(const DateMoment* earlier, const DateMoment* later) {
  const long long d = inclusive_days(earlier, later);
  return d >= 365 ? 12 * (d / 365) + (d % 365) / 28 : d / 28;
}

}  // namespace

int pmi_date_Copy(DateMoment* target, const DateMoment* source) {
  if (!target || !source) return PMERR_NULL_POINTER;
  *target = *source;
  return 0;
}

int pmi_date_DeltaDay(const DateMoment* earlier, const DateMoment* later, int* count) {
  if (!earlier || !later || !count) return PMERR_NULL_POINTER;
  *count = static_cast<int>(inclusive_days(earlier, later));
  return 0;
}

int pmi_date_DeltaWeek(const DateMoment* earlier, const DateMoment* later, int* count) {
  if (!earlier || !later || !count) return PMERR_NULL_POINTER;
  *count = static_cast<int>(inclusive_days(earlier, later) / 7);
  return 0;
}

int pmi_date_DeltaMonth(const DateMoment* earlier, const DateMoment* later, int* count) {
  if (!earlier || !later || !count) return PMERR_NULL_POINTER;
  *count = static_cast<int>(months_between(earlier, later));
  return 0;
}

int pmi_date_DeltaQuarter(const DateMoment* earlier, const DateMoment* later, int* count) {
  if (!earlier || !later || !count) return PMERR_NULL_POINTER;
  *count = static_cast<int>(months_between(earlier, later) / 3);
  return 0;
}

int pmi_date_DeltaYear(const DateMoment* earlier, const DateMoment* later, int* count) {
  if (!earlier || !later || !count) return PMERR_NULL_POINTER;
  *count = static_cast<int>(inclusive_days(earlier, later) / 365);
  return 0;
}

int pmi_date_DeltaIntraday(const DateMoment* earlier, const DateMoment* later, int unit, int period, int* count) {
  if (!earlier || !later || !count) return PMERR_NULL_POINTER;
  if (unit == 0 || period == 0) return PMERR_NULL_POINTER;
  if (unit < 0 || period < 0 || unit >= period || period % unit != 0) return PMERR_ERROR_IN_INPUT;
  const long long days = inclusive_days(earlier, later);
  *count = static_cast<int>((days * 86400) / period + (86400 - period * (86400 / period)));
  return 0;
}

}  // namespace pm

using namespace pm;

extern "C" {

PM_API int PMdateDiff(int nDate1, int nDate2, int* pnDays, double* pdSecs, double dTime1,
                      double dTime2) {
  int w1, w2;
  double f1, f2;
  split_time(dTime1, &w1, &f1);
  split_time(dTime2, &w2, &f2);
  int days = 0, csecs = 0;
  date_diff(nDate1, w1 * 100, nDate2, w2 * 100, &days, &csecs);
  if (pnDays) *pnDays = days;
  if (pdSecs) *pdSecs = csecs / 100 + (f1 - f2);
  return 0;
}

PM_API int PMdateDiffSecs(int nYear1, int nMonth1, int nDay1, int nHour1, int nMinute1, int nYear2,
                          int nMonth2, int nDay2, double dSecs1, double dSecs2, int nHour2,
                          int nMinute2, double* pdSecs) {
  const double u1 = scalar_sec(make_date(nYear1, nMonth1, nDay1), make_time(nHour1, nMinute1, dSecs1));
  const double u2 = scalar_sec(make_date(nYear2, nMonth2, nDay2), make_time(nHour2, nMinute2, dSecs2));
  const double limit = g_base_ssec.load(std::memory_order_relaxed);
  if (u1 > limit || u2 > limit) return PMERR_PARAMETER_OUT_OF_RANGE;
  if (pdSecs) *pdSecs = u2 - u1;
  return 0;
}

PM_API double PMdateChartDirSecs(int nDate, double dTime) {
  const double time = std::trunc(dTime * 100.0) / 100.0;
  return 86400.0 * (date_to_days(nDate) - kDayNumber19000101) + kSecondsBefore1900 + time_to_secs(time);
}

PM_API int PMdateNow(int* pnDate, double* pdTime) {
  const double time = time_now3() / 100.0;
  const int date = date_now();
  if (pdTime) *pdTime = time;
  if (pnDate) *pnDate = date;
  return 0;
}

PM_API int PMdateIsLeapYear(int nYear) { return leap_year(nYear); }
PM_API int PMdateIsValidDate(int nDate) { return valid_date(nDate); }
PM_API int PMdateIsValidTime(double dTime) { return valid_time(packed_time(dTime)); }
PM_API int PMdateIsDateFuture(int nDate, double dTime) { return date_is_future(nDate, packed_time(dTime)); }
PM_API int PMdateIsDatePast(int nDate, double dTime) { return date_is_past(nDate, packed_time(dTime)); }

PM_API int PMdateYear(int nDate) { return nDate / 10000; }
PM_API int PMdateMonth(int nDate) { return (nDate % 10000) / 100; }
PM_API int PMdateDay(int nDate) { return nDate % 100; }
PM_API int PMdateHour(double dTime) { return packed_time(dTime) / 1000000; }
PM_API int PMdateMinute(double dTime) { return (packed_time(dTime) % 1000000) / 10000; }

PM_API double PMdateSecond(double dTime) {
  int whole;
  double fraction;
  split_time(dTime, &whole, &fraction);
  return whole % 100 + fraction;
}

PM_API int PMdateMakeDate(int nYear, int nMonth, int nDay) { return make_date(nYear, nMonth, nDay); }
PM_API double PMdateMakeTime(int nHour, int nMinute, double dSecs) { return make_time(nHour, nMinute, dSecs); }

PM_API int PMdateToday(int* pnYear, int* pnMonth, int* pnDay, int* pnHour, int* pnMinute,
                       double* pdSecs, int* pnWeekday) {
  int date = 0;
  double time = 0;
  PMdateNow(&date, &time);
  if (pnYear) *pnYear = PMdateYear(date);
  if (pnMonth) *pnMonth = PMdateMonth(date);
  if (pnDay) *pnDay = PMdateDay(date);
  if (pnHour) *pnHour = PMdateHour(time);
  if (pnMinute) *pnMinute = PMdateMinute(time);
  if (pdSecs) *pdSecs = PMdateSecond(time);
  if (pnWeekday) *pnWeekday = day_of_week(date);
  return 0;
}

PM_API char* PMdateLocalTimeStamp(char* szBuffer) {
  if (!szBuffer) return nullptr;
  szBuffer[0] = '\0';
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  if (!localtime_r(&now, &t)) return szBuffer;
  // Month names and AM/PM in the C locale, whatever the host's locale is.
  locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c_locale) {
    strftime_l(szBuffer, 40, "%d %B %Y %I:%M:%S %p", &t, c_locale);
    freelocale(c_locale);
  } else {
    std::strftime(szBuffer, 40, "%d %B %Y %I:%M:%S %p", &t);
  }
  return szBuffer;
}

PM_API int PMdateDayOfWeek(int nDate) { return day_of_week(nDate); }
PM_API int PMdateWeekOfYear(int nDate) { return week_of_year(nDate); }
PM_API int PMdateQuarterOfYear(int nDate) { return year_quarter(nDate); }
PM_API int PMdateDayOfYear(int nDate) { return pmi_date_dayofyear(nDate); }

PM_API int PMdateWeekOfMonth(int nDate) {
  const long long first = julian_day(nDate - nDate % 100 + 1);
  const long long day = julian_day(nDate);
  if (day < first) return 0;
  // Multiples of 7 in [first + 1, day + 1]: the Sundays from the first of the
  // month to the date.
  auto floor7 = [](long long x) { return x >= 0 ? x / 7 : -((-x + 6) / 7); };
  return static_cast<int>(floor7(day + 1) - floor7(first));
}

PM_API int PMdateNextWeekDay(int nDate) { return next_weekday(nDate); }
PM_API int PMdatePrevWeekDay(int nDate) { return prev_weekday(nDate); }
PM_API int PMdateNextMonth(int nDate) { return pmi_date_incmonth(nDate); }
PM_API int PMdateDateToDays(int nDate) { return date_to_days(nDate); }
PM_API int PMdateDaysToDate(int nDays) { return days_to_date(nDays); }
PM_API int PMdateDateNum(int nDate) { return date_to_days(nDate) - kDayNumberOfDateZero; }
PM_API int PMdateMakeDateNum(int nYear, int nMonth, int nDay) {
  return PMdateDateNum(make_date(nYear, nMonth, nDay));
}
PM_API int PMdateJulianDay(int nDate) { return julian_day(nDate); }
PM_API double PMdateJulianSec(int nDate, double dTime) { return julian_sec(nDate, dTime); }
PM_API double PMdateJulianHour(int nDate, double dTime) { return julian_sec(nDate, dTime) / 3600.0; }

PM_API int PMdateJulianSecInverse(int* pnDate, double* pdTime, double dJulianSecs) {
  julian_sec_inverse(pnDate, pdTime, dJulianSecs);
  return 0;
}

PM_API int PMdateJulianHourInverse(int* pnDate, double* pdTime, double dJulianHours) {
  julian_sec_inverse(pnDate, pdTime, dJulianHours * 3600.0);
  return 0;
}

PM_API double PMdateTimeToSecs(double dTime) { return time_to_secs(dTime); }
PM_API double PMdateSecsToTime(double dSecs) { return secs_to_time(dSecs); }
PM_API double PMdateScalarSec(int nDate, double dTime) { return scalar_sec(nDate, dTime); }
PM_API double PMdateScalarHour(int nDate, double dTime) { return scalar_sec(nDate, dTime) / 3600.0; }

PM_API int PMdateScalarSecInverse(int* pnDate, double* pdTime, double dScalarSecs) {
  scalar_sec_inverse(pnDate, pdTime, dScalarSecs);
  return 0;
}

PM_API int PMdateScalarHourInverse(int* pnDate, double* pdTime, double dScalarHours) {
  scalar_sec_inverse(pnDate, pdTime, dScalarHours * 3600.0);
  return 0;
}

PM_API int PMdateSetBaseDate(int nYear, int nMonth, int nDay) {
  const int days = date_to_days(make_date(nYear, nMonth, nDay));
  g_base_sday.store(days, std::memory_order_relaxed);
  g_base_ssec.store(days * 86400.0, std::memory_order_relaxed);
  return days;
}

PM_API int PMdateFutureDate(int* pnDate, double* pdTime, int nDays, int nSecs) {
  int date = pnDate ? *pnDate : 0;
  int time = pdTime ? packed_time(*pdTime) : 0;
  future_date(&date, &time, nDays, static_cast<long long>(nSecs) * 100);
  if (pnDate) *pnDate = date;
  if (pdTime) *pdTime = time / 100.0;
  return time;
}

PM_API int PMdatePastDate(int* pnDate, double* pdTime, int nDays, double dSecs) {
  int date = pnDate ? *pnDate : 0;
  int time = pdTime ? packed_time(*pdTime) : 0;
  const double csecs = dSecs * 100.0;
  const long long bounded =
      std::isfinite(csecs) && std::fabs(csecs) < 9e18 ? static_cast<long long>(csecs) : 0;
  past_date(&date, &time, nDays, bounded);
  if (pnDate) *pnDate = date;
  if (pdTime) *pdTime = time / 100.0;
  return time;
}

PM_API int PMdateYmdhms(int nYear, int nMonth, int nDay, int nHour, int nMinute, double dStepSecs,
                        double dSecs, int* pnYear, int* pnMonth, int* pnDay, int* pnHour,
                        int* pnMinute, double* pdSecs, int* pnWeekday) {
  const double u = scalar_sec(make_date(nYear, nMonth, nDay), make_time(nHour, nMinute, dSecs));
  if (u > g_base_ssec.load(std::memory_order_relaxed) || u + dStepSecs < 0)
    return PMERR_PARAMETER_OUT_OF_RANGE;
  int date = 0;
  double time = 0;
  scalar_sec_inverse(&date, &time, u + dStepSecs);
  if (pnYear) *pnYear = PMdateYear(date);
  if (pnMonth) *pnMonth = PMdateMonth(date);
  if (pnDay) *pnDay = PMdateDay(date);
  if (pnHour) *pnHour = PMdateHour(time);
  if (pnMinute) *pnMinute = PMdateMinute(time);
  if (pdSecs) *pdSecs = PMdateSecond(time);
  if (pnWeekday) *pnWeekday = day_of_week(date);
  return 0;
}

PM_API int PMdatePeriodDiff(int nDate1, int nDate2, int nUnit, int nPeriod, int* pnCount,
                            double dTime1, double dTime2) {
  const DateMoment first{nDate1, packed_time(dTime1) / 100};
  const DateMoment second{nDate2, packed_time(dTime2) / 100};
  const bool first_earlier = first.date < second.date || (first.date == second.date && first.secs <= second.secs);
  DateMoment earlier{}, later{};
  pmi_date_Copy(&earlier, first_earlier ? &first : &second);
  pmi_date_Copy(&later, first_earlier ? &second : &first);
  int count = 0, rc;
  switch (nPeriod) {
    case 86400: rc = pmi_date_DeltaDay(&earlier, &later, &count); break;
    case 604800: rc = pmi_date_DeltaWeek(&earlier, &later, &count); break;
    case 2592000: rc = pmi_date_DeltaMonth(&earlier, &later, &count); break;
    case 7776000: rc = pmi_date_DeltaQuarter(&earlier, &later, &count); break;
    case 31104000: rc = pmi_date_DeltaYear(&earlier, &later, &count); break;
    default: rc = pmi_date_DeltaIntraday(&earlier, &later, nUnit, nPeriod, &count); break;
  }
  if (rc != 0) return rc;
  if (pnCount) *pnCount = count;
  return 0;
}

PM_API int PMdateLocal2GMT(int nDate, int* pnDate, double* pdTime, double dTime) {
  int whole;
  double fraction;
  split_time(dTime, &whole, &fraction);
  int date = 0, time = 0;
  local_to_gmt(nDate, whole * 100, &date, &time);
  if (pnDate) *pnDate = date;
  if (pdTime) *pdTime = time / 100 + fraction;
  return 0;
}

PM_API int PMdateGMT2Local(int nDate, int* pnDate, double* pdTime, double dTime) {
  int whole;
  double fraction;
  split_time(dTime, &whole, &fraction);
  int date = 0, time = 0;
  gmt_to_local(nDate, whole * 100, &date, &time);
  if (pnDate) *pnDate = date;
  if (pdTime) *pdTime = time / 100 + fraction;
  return 0;
}

PM_API const char* PMdateMonthStr(int nMonth) {
  return nMonth >= 1 && nMonth <= 12 ? kMonthNames[nMonth] : nullptr;
}

PM_API int PMdateMonthStrInverse(const char* szText) {
  if (!szText) return -1;
  for (int m = 1; m <= 12; ++m)
    if (std::strncmp(szText, kMonthNames[m], 3) == 0) return m;
  return -1;
}

PM_API const char* PMdateDayStr(int nWeekday) {
  return nWeekday >= 0 && nWeekday <= 6 ? kDayNames[nWeekday] : nullptr;
}

PM_API int PMdateDayStrInverse(const char* szText) {
  if (!szText) return -1;
  for (int d = 0; d <= 6; ++d)
    if (std::strncmp(szText, kDayNames[d], 3) == 0) return d;
  return -1;
}

}  // extern "C"
