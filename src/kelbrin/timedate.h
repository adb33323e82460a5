// ct_TimeDate: a local date and time to the hundredth of a second. It
// compares by day number and time of day, reads the system clock, and packs
// to and from the 16-bit file time and date words (pure functions). Host file
// times go through SetHostTime/GetHostTime at the host's own precision.
#pragma once

#include <cstdint>
#include <ctime>

class ct_TimeDate {
 public:
  // 1 January 1980, 00:00:00.00.
  ct_TimeDate() = default;

  // The setters store the value unchanged: no field's range is enforced.
  void SetHSecond(unsigned char v) { uc_HSecond = v; }
  void SetSecond(unsigned char v) { uc_Second = v; }
  void SetMinute(unsigned char v) { uc_Minute = v; }
  void SetHour(unsigned char v) { uc_Hour = v; }
  void SetDay(unsigned char v) { uc_Day = v; }
  void SetMonth(unsigned char v) { uc_Month = v; }
  void SetYear(unsigned v) { us_Year = static_cast<uint16_t>(v); }

  unsigned char GetHSecond() const { return uc_HSecond; }
  unsigned char GetSecond() const { return uc_Second; }
  unsigned char GetMinute() const { return uc_Minute; }
  unsigned char GetHour() const { return uc_Hour; }
  unsigned char GetDay() const { return uc_Day; }
  unsigned char GetMonth() const { return uc_Month; }
  unsigned GetYear() const { return us_Year; }

  // Time of day in hundredths of a second.
  int32_t GetTime() const;
  // Splits t into the time fields; hours are not reduced modulo 24.
  void SetTime(int32_t t);
  // Day number of the date: exact from 1 March 1700 (day 1) to 28 February
  // 2100; 1 January 1980 is day 102209.
  int32_t GetDate() const;
  // Leaves the date as it is: a day number is not turned back into a date.
  void SetDate(int32_t) {}

  // -1, 0 or 1 by day number, then by time of day.
  int CompTo(const ct_TimeDate& other) const;
  bool operator==(const ct_TimeDate& o) const { return CompTo(o) == 0; }
  bool operator!=(const ct_TimeDate& o) const { return CompTo(o) != 0; }
  bool operator<(const ct_TimeDate& o) const { return CompTo(o) < 0; }
  bool operator>(const ct_TimeDate& o) const { return CompTo(o) > 0; }
  bool operator<=(const ct_TimeDate& o) const { return CompTo(o) <= 0; }
  bool operator>=(const ct_TimeDate& o) const { return CompTo(o) >= 0; }

  // Reads the local date and time of the system clock.
  void GetSystemTime();
  // A user program does not set the host clock: reports failure (false)
  // and changes nothing.
  bool SetSystemTime() const;

  // Unpacks a file time word (bits 0-4 seconds / 2, 5-10 minutes, 11-15
  // hours) and date word (bits 0-4 day, 5-8 month, 9-15 year - 1980).
  void GetFileTime(unsigned time, unsigned date);
  // Packs into the two words; odd seconds and hundredths are dropped.
  void SetFileTime(unsigned& time, unsigned& date) const;

  // Host file times: local time of ts, hundredths = nanoseconds / 10^7.
  void SetHostTime(const timespec& ts);
  // The host time of these fields as local time (through mktime, which
  // carries fields out of range over), with the hundredths as nanoseconds.
  // tv_sec is -1 when the host cannot represent the time.
  timespec GetHostTime() const;

 private:
  unsigned char uc_HSecond = 0;
  unsigned char uc_Second = 0;
  unsigned char uc_Minute = 0;
  unsigned char uc_Hour = 0;
  unsigned char uc_Day = 1;
  unsigned char uc_Month = 1;
  uint16_t us_Year = 1980;
};

static_assert(sizeof(ct_TimeDate) == 8, "the date-time record is 8 bytes");
