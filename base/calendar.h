// Dates of the Gregorian calendar as counts of days and seconds since 1970-01-01, with no time
// zone: usable in constant expressions.
#pragma once

#include <cstdint>

namespace cadencor {

// Days since 1970-01-01 of a date (month 1 to 12).
constexpr std::int64_t DaysSince1970(int year, int month, int day) {
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Seconds since 1970-01-01 00:00:00 of a date and time, read as is.
constexpr std::int64_t SecondsSince1970(int year, int month, int day, int hour, int minute, int second) {
  return DaysSince1970(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace cadencor
