/*
 * Checks the date and time record: its starting value, its day number, its time of day in
 * hundredths of a second, the packed file words, the ordering and the exchange with the host
 * clock. The fields are set one by one; the day number and the hundredths are computed from them,
 * and comparison looks at the day number first. Day numbers are checked against a short table and
 * then against a walk through the calendar of std::chrono.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "kelbrin/timedate.h"

namespace {

// The time of day stays at its starting value, 0. The casts would cut a day or month above 255.
ct_TimeDate Date(unsigned day, unsigned month, unsigned year) {
  ct_TimeDate t;
  t.SetDay(static_cast<unsigned char>(day));
  t.SetMonth(static_cast<unsigned char>(month));
  t.SetYear(year);
  return t;
}

ct_TimeDate At(unsigned day, unsigned month, unsigned year, unsigned h, unsigned m, unsigned s, unsigned hs) {
  ct_TimeDate t = Date(day, month, year);
  t.SetHour(static_cast<unsigned char>(h));
  t.SetMinute(static_cast<unsigned char>(m));
  t.SetSecond(static_cast<unsigned char>(s));
  t.SetHSecond(static_cast<unsigned char>(hs));
  return t;
}

TEST(TimeDate, StartsAtTheFirstDayOf1980) {
  const ct_TimeDate t;
  EXPECT_EQ(t.GetDay(), 1);
  EXPECT_EQ(t.GetMonth(), 1);
  EXPECT_EQ(t.GetYear(), 1980u);
  EXPECT_EQ(t.GetTime(), 0);
  EXPECT_EQ(t.GetDate(), 102209);
}

// Day 1 is 1 March 1700, so a leap day falls at the end of a counted year. A hundred years with 24
// leap days make 36524 days, which puts 1 March 1800 at 36525.
TEST(TimeDate, DayNumbers) {
  struct Case {
    unsigned d, m, y;
    int32_t day;
  };
  // The pairs around the end of February 1800 and 1900 are consecutive numbers, as those years
  // have no 29 February. 1980 has one: 102209 + 31 + 28 = 102268.
  const std::vector<Case> cases = {
      {1, 3, 1700, 1},          {28, 2, 1800, 36524},  {1, 3, 1800, 36525},  {28, 2, 1900, 73048},
      {1, 3, 1900, 73049},      {1, 1, 1980, 102209},  {29, 2, 1980, 102268}, {1, 1, 2000, 109514},
      {21, 12, 2026, 119365},   {28, 2, 2100, 146097},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Date(c.d, c.m, c.y).GetDate(), c.day) << c.d << "." << c.m << "." << c.y;
}

// Every day of the exact range is one more than the day before it.
TEST(TimeDate, DayNumbersFollowTheCalendar) {
  using namespace std::chrono;
  const sys_days first = year{1700} / March / 1, last = year{2100} / February / 28;
  int32_t expected = 1;
  for (sys_days d = first; d <= last; d += days{1}, ++expected) {
    const year_month_day ymd{d};
    // A chrono year converts to int and not directly to unsigned, hence its double cast.
    const int32_t got = Date(unsigned(ymd.day()), unsigned(ymd.month()), unsigned(int(ymd.year()))).GetDate();
    // ASSERT ends the walk at the first wrong day instead of reporting the days after it as well.
    ASSERT_EQ(got, expected) << int(ymd.year()) << "-" << unsigned(ymd.month()) << "-" << unsigned(ymd.day());
  }
}

TEST(TimeDate, TimeOfDayInHundredths) {
  ct_TimeDate t;
  // An hour is 360000 hundredths, so this is exactly 25 hours.
  t.SetTime(9000000);  // hours are not reduced modulo 24
  EXPECT_EQ(t.GetHour(), 25);
  EXPECT_EQ(t.GetMinute(), 0);
  EXPECT_EQ(t.GetSecond(), 0);
  EXPECT_EQ(t.GetHSecond(), 0);
  EXPECT_EQ(t.GetTime(), 9000000);

  t.SetTime(4953150);  // 13:45:31.50
  EXPECT_EQ(t.GetHour(), 13);
  EXPECT_EQ(t.GetMinute(), 45);
  EXPECT_EQ(t.GetSecond(), 31);
  EXPECT_EQ(t.GetHSecond(), 50);
  // Fields out of range are kept and counted as they stand.
  t.SetSecond(99);
  // The 99 seconds add 9900 and do not carry into the minutes; the sum is 4959950.
  EXPECT_EQ(t.GetTime(), 50 + 100 * 99 + 6000 * 45 + 360000 * 13);
}

TEST(TimeDate, SetDateLeavesTheDate) {
  ct_TimeDate t = Date(21, 12, 2026);
  t.SetDate(5);
  EXPECT_EQ(t.GetDate(), 119365);
  EXPECT_EQ(t.GetDay(), 21);
}

TEST(TimeDate, PacksFileTimeAndDate) {
  const ct_TimeDate t = At(21, 12, 2026, 13, 45, 31, 50);
  unsigned time = 0, date = 0;
  // SetFileTime fills the two words from the record; GetFileTime below goes the other way and sets
  // the record from the words.
  t.SetFileTime(time, date);
  // Seconds are stored halved to fit five bits: 31 becomes 15, which reads back as 30. The
  // hundredths have no place in the words and come back as 0.
  EXPECT_EQ(time, (13u << 11) | (45u << 5) | 15u);
  EXPECT_EQ(date, ((2026u - 1980) << 9) | (12u << 5) | 21u);

  // Each field differs from the packed one, so a field that GetFileTime left alone would show.
  ct_TimeDate u = At(1, 1, 1999, 1, 1, 1, 1);
  u.GetFileTime(time, date);
  EXPECT_EQ(u.GetHour(), 13);
  EXPECT_EQ(u.GetMinute(), 45);
  EXPECT_EQ(u.GetSecond(), 30);
  EXPECT_EQ(u.GetHSecond(), 0);
  EXPECT_EQ(u.GetDay(), 21);
  EXPECT_EQ(u.GetMonth(), 12);
  EXPECT_EQ(u.GetYear(), 2026u);

  // The widest fields of the words.
  u.GetFileTime(0xFFFF, 0xFFFF);
  // With every bit set the hour has five bits (31), the minute six (63), the seconds five, doubled
  // to 62, the month four (15) and the year seven (127). The values are taken over without a check
  // against clock or calendar.
  EXPECT_EQ(u.GetHour(), 31);
  EXPECT_EQ(u.GetMinute(), 63);
  EXPECT_EQ(u.GetSecond(), 62);
  EXPECT_EQ(u.GetDay(), 31);
  EXPECT_EQ(u.GetMonth(), 15);
  EXPECT_EQ(u.GetYear(), 1980u + 127);
}

TEST(TimeDate, ComparesByDayThenTime) {
  // a is the last hundredth of 1 March, b the first moment of 2 March and c one hundredth after b.
  const ct_TimeDate a = At(1, 3, 1900, 23, 59, 59, 99);
  const ct_TimeDate b = At(2, 3, 1900, 0, 0, 0, 0);
  const ct_TimeDate c = At(2, 3, 1900, 0, 0, 0, 1);
  EXPECT_EQ(a.CompTo(b), -1);
  EXPECT_EQ(b.CompTo(a), 1);
  EXPECT_EQ(b.CompTo(c), -1);
  EXPECT_EQ(b.CompTo(b), 0);
  EXPECT_TRUE(a < b && b <= c && c > a && c >= c && a != c && b == b);
  EXPECT_FALSE(a > b || c <= b || a == b || b != b);
  // 25:00 of one day is later than 00:00 of that day, but earlier than
  // anything of the next: the day number decides first.
  ct_TimeDate late = b;
  late.SetTime(9000000);
  EXPECT_GT(late, b);
  EXPECT_LT(late, At(3, 3, 1900, 0, 0, 0, 0));
}

TEST(TimeDate, SystemClock) {
  timespec now{};
  ct_TimeDate before, t, after;
  clock_gettime(CLOCK_REALTIME, &now);
  before.SetHostTime(now);
  t.GetSystemTime();
  clock_gettime(CLOCK_REALTIME, &now);
  after.SetHostTime(now);
  // The three readings may fall into the same hundredth, so equality has to be accepted.
  EXPECT_LE(before, t);
  EXPECT_LE(t, after);

  // Setting the host clock is not for a user program: it fails and the
  // record stays as it was.
  const ct_TimeDate copy = t;
  EXPECT_FALSE(t.SetSystemTime());
  EXPECT_EQ(t.CompTo(copy), 0);
}

TEST(TimeDate, HostTimesKeepHundredths) {
  const timespec ts{1700000000, 123456789};
  ct_TimeDate t;
  t.SetHostTime(ts);
  // 123456789 ns are 12.3 hundredths; the fraction is dropped, so 120000000 ns come back.
  EXPECT_EQ(t.GetHSecond(), 12);
  const timespec back = t.GetHostTime();
  EXPECT_EQ(back.tv_sec, ts.tv_sec);
  EXPECT_EQ(back.tv_nsec, 120000000);
}

}  // namespace
