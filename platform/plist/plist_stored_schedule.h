// The stored schedule read with libplist, binary or XML.
#pragma once

#include "platform/stored_schedule.h"

namespace cadencor {

class PlistStoredScheduleReader final : public StoredScheduleReader {
 public:
  std::optional<StoredSchedule> Read(const std::u16string& path) override;
};

}  // namespace cadencor
