// Date formatting.
#pragma once

#include <cstdint>
#include <string>

namespace cadencor {

class Dates {
 public:
  virtual ~Dates() = default;
  // Formats seconds since 1970-01-01 00:00:00 without time-zone conversion; "%dd", "%mm" and "%yyyy"
  // give day, month (two digits) and year (four digits), every other character is copied.
  virtual std::u16string Format(const std::u16string& mask, std::int64_t seconds) = 0;
};

}  // namespace cadencor
