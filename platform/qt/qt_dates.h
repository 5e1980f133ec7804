#pragma once

#include "platform/dates.h"

namespace cadencor {

class QtDates final : public Dates {
 public:
  std::u16string Format(const std::u16string& mask, std::int64_t seconds) override;
  LocalTime Now() override;
};

}  // namespace cadencor
