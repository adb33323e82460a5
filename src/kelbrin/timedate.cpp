/*
 * Turns separate date and time fields into numbers that compare, and converts them from and to
 * packed file words and host times. CompTo rests on GetDate and GetTime, and the clock is read
 * through the same conversion as host file times. Fields out of range are not rejected: they enter
 * the sums, are masked in the packed words or are carried over by mktime.
 */
#include "kelbrin/timedate.h"

int32_t ct_TimeDate::GetTime() const {
  return uc_HSecond + 100 * int32_t{uc_Second} + 6000 * int32_t{uc_Minute} + 360000 * int32_t{uc_Hour};
}

void ct_TimeDate::SetTime(int32_t t) {
  // 4530250 splits into 12:35:02.50; the hour is cut to 8 bits, so it wraps from 256 hours on.
  uc_HSecond = static_cast<unsigned char>(t % 100);
  uc_Second = static_cast<unsigned char>((t / 100) % 60);
  uc_Minute = static_cast<unsigned char>((t / 6000) % 60);
  uc_Hour = static_cast<unsigned char>(t / 360000);
}

int32_t ct_TimeDate::GetDate() const {
  const int32_t d = uc_Day;
  const int32_t m = uc_Month;
  const int32_t y = us_Year;
  // The year counts from March, so that the leap day ends it.
  const int32_t Y = m <= 2 ? y - 1 : y;
  // March is month 4, and January and February are 14 and 15 of the year before. With this
  // numbering (3 * M) / 5 below grows by one after each month of 31 days.
  const int32_t M = m <= 2 ? m + 13 : m + 1;
  // Julian leap days of 1700, 1800 and 1900 that the count by four adds.
  int32_t c = 0;
  // The correction drops on 1 March, which keeps the numbers consecutive: 28 February 1900 gives
  // 73048 with c 1, the next day 73049 with c 0.
  if (y < 1800 || (y == 1800 && m <= 2))
    c = 2;
  else if (y < 1900 || (y == 1900 && m <= 2))
    c = 1;
  return 365 * Y + Y / 4 + 30 * M + (3 * M) / 5 + c + d - 621049;
}

int ct_TimeDate::CompTo(const ct_TimeDate& other) const {
  const int32_t a = GetDate(), b = other.GetDate();
  if (a != b) return a < b ? -1 : 1;
  const int32_t s = GetTime(), t = other.GetTime();
  if (s != t) return s < t ? -1 : 1;
  return 0;
}

void ct_TimeDate::GetSystemTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  SetHostTime(ts);
}

bool ct_TimeDate::SetSystemTime() const { return false; }

void ct_TimeDate::GetFileTime(unsigned time, unsigned date) {
  uc_HSecond = 0;
  uc_Second = static_cast<unsigned char>(2 * (time & 0x1F));
  uc_Minute = static_cast<unsigned char>((time >> 5) & 0x3F);
  uc_Hour = static_cast<unsigned char>((time >> 11) & 0x1F);
  uc_Day = static_cast<unsigned char>(date & 0x1F);
  uc_Month = static_cast<unsigned char>((date >> 5) & 0x0F);
  us_Year = static_cast<uint16_t>(1980 + ((date >> 9) & 0x7F));
}

void ct_TimeDate::SetFileTime(unsigned& time, unsigned& date) const {
  time = ((unsigned{uc_Second} / 2) & 0x1F) | ((unsigned{uc_Minute} & 0x3F) << 5) |
         ((unsigned{uc_Hour} & 0x1F) << 11);
  // Seven bits hold the years 1980 to 2107; 2108 wraps to 1980.
  date = (unsigned{uc_Day} & 0x1F) | ((unsigned{uc_Month} & 0x0F) << 5) |
         (((unsigned{us_Year} - 1980) & 0x7F) << 9);
}

void ct_TimeDate::SetHostTime(const timespec& ts) {
  tm local{};
  const time_t secs = ts.tv_sec;
  localtime_r(&secs, &local);
  uc_HSecond = static_cast<unsigned char>(ts.tv_nsec / 10000000);
  uc_Second = static_cast<unsigned char>(local.tm_sec);
  uc_Minute = static_cast<unsigned char>(local.tm_min);
  uc_Hour = static_cast<unsigned char>(local.tm_hour);
  uc_Day = static_cast<unsigned char>(local.tm_mday);
  uc_Month = static_cast<unsigned char>(local.tm_mon + 1);
  us_Year = static_cast<uint16_t>(local.tm_year + 1900);
}

timespec ct_TimeDate::GetHostTime() const {
  tm local{};
  local.tm_sec = uc_Second + uc_HSecond / 100;  // fields are not range-checked
  local.tm_min = uc_Minute;
  local.tm_hour = uc_Hour;
  local.tm_mday = uc_Day;
  local.tm_mon = uc_Month - 1;
  local.tm_year = us_Year - 1900;
  local.tm_isdst = -1;  // let the host decide whether summer time applies
  timespec ts{};
  ts.tv_sec = mktime(&local);
  // Whole seconds in the hundredths already went into tm_sec, so 150 adds one second and leaves
  // 500000000 here.
  ts.tv_nsec = ts.tv_sec == -1 ? 0 : uc_HSecond % 100 * 10000000L;
  return ts;
}
