// Date formatting.
#pragma once

#include <cstdint>
#include <string>

namespace cadencor {

// A moment as the local clock shows it: the wall-clock date and time, with no zone.
struct LocalTime {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
};

class Dates {
 public:
  virtual ~Dates() = default;
  // Formats seconds since 1970-01-01 00:00:00 without time-zone conversion; "%dd", "%mm" and "%yyyy"
  // give day, month (two digits) and year (four digits), every other character is copied.
  virtual std::u16string Format(const std::u16string& mask, std::int64_t seconds) = 0;
  // The local wall-clock date and time now.
  virtual LocalTime Now() = 0;
};

}  // namespace cadencor
