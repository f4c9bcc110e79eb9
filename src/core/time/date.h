// Calendar and clock arithmetic on packed integer dates and times.
//
// A date is CCYYMMDD (20240315), 0 meaning "no date"; a time is HHMMSSCC with
// hundredths of a second (12345678 is 12:34:56.78). Day numbers are Julian
// Day Numbers of the proleptic Gregorian calendar (2451545 for 20000101). A
// day has 8640000 hundredths. Calendar time is the system's seconds count
// (time_t), 0 meaning "none".
//
// Everything is integer arithmetic except the routines that read the clock or
// the system's time-zone rules. The routines trust their input unless stated;
// valid_date and valid_time are the tests.
#pragma once

#include <ctime>

namespace pm {

constexpr int kCsecsPerDay = 8640000;

int leap_year(int year);          // full year
int julian_date(int date);        // day of the year, 1..366
int day_of_week(int date);        // 0 Sunday .. 6 Saturday
int week_of_year(int date);       // Monday-started week, 0 before the first Monday
int year_quarter(int date);       // 1..4
int date_to_days(int date);       // day number
int days_to_date(int days);       // date
int next_weekday(int date);       // next Monday..Friday
int prev_weekday(int date);       // previous Monday..Friday

// Calendar time of a local date and time; 0 when the system cannot convert it.
std::time_t date_to_timer(int date, int time);
int time_to_csecs(int time);      // hundredths since midnight
// Packed time of hundredths since midnight; values outside one day are taken
// modulo a day.
int csecs_to_time(int csecs);
// days(1) - days(2) and hundredths(1) - hundredths(2), each unnormalised.
void date_diff(int date1, int time1, int date2, int time2, int* days, int* csecs);

int valid_date(int date);         // 1 valid (0 counts as valid), else 0
int valid_time(int time);         // 1 valid, else 0

int timer_to_date(std::time_t timer);    // local date, 0 for timer 0
int timer_to_time(std::time_t timer);    // local time with 00 hundredths
int timer_to_gmdate(std::time_t timer);  // GMT date (local when GMT is unknown)
int timer_to_gmtime(std::time_t timer);  // GMT time

int date_now();                   // today's local date
int time_now();                   // local time with hundredths
double time_now3();               // local time HHMMSSCC.c (milliseconds / 10 added)

// Moves a date and time forward (backward) by days and hundredths; NULL
// pointers stand for a value 0, and a zero date and time start from now.
void future_date(int* date, int* time, long days, long long csecs);
void past_date(int* date, int* time, long days, long long csecs);
int date_is_future(int date, int time);
int date_is_past(int date, int time);

void local_to_gmt(int date, int time, int* gmt_date, int* gmt_time);
void gmt_to_local(int date, int time, int* local_date, int* local_time);

int pmi_date_julday(int month, int day, int year);
void pmi_date_caldat(int julian_day, int* month, int* day, int* year);
int pmi_date_dayofyear(int date);
// The same day one month later; a day past the end of the new month becomes
// its last day (20240131 gives 20240229).
int pmi_date_incmonth(int date);

// Steps of PMdatePeriodDiff over two moments, the earlier one first; each
// counts whole days with both ends included and answers 2010 for a NULL
// argument. The intraday step also answers 2025 unless unit < period and the
// period is a multiple of the unit.
struct DateMoment {
  int date;  // CCYYMMDD
  int secs;  // HHMMSS, whole seconds
};
int pmi_date_Copy(DateMoment* target, const DateMoment* source);
int pmi_date_DeltaDay(const DateMoment* earlier, const DateMoment* later, int* count);
int pmi_date_DeltaWeek(const DateMoment* earlier, const DateMoment* later, int* count);
int pmi_date_DeltaMonth(const DateMoment* earlier, const DateMoment* later, int* count);
int pmi_date_DeltaQuarter(const DateMoment* earlier, const DateMoment* later, int* count);
int pmi_date_DeltaYear(const DateMoment* earlier, const DateMoment* later, int* count);
int pmi_date_DeltaIntraday(const DateMoment* earlier, const DateMoment* later, int unit, int period, int* count);

}  // namespace pm
