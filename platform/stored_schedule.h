// macOS's own record of the repeating events, the property list its power manager keeps them in:
// where pmset lists only "Some days", it holds the days.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cadencor {

// One event as stored: its type word as pmset lists it, minutes after midnight, a weekday bitmap.
struct StoredEvent {
  std::u16string eventType;
  std::int64_t time = 0;
  std::int64_t weekdays = 0;
  bool operator==(const StoredEvent&) const = default;
};

struct StoredSchedule {
  std::optional<StoredEvent> powerOn;   // RepeatingPowerOn
  std::optional<StoredEvent> powerOff;  // RepeatingPowerOff
  bool operator==(const StoredSchedule&) const = default;
};

class StoredScheduleReader {
 public:
  virtual ~StoredScheduleReader() = default;
  // The events of the property list at path, binary or XML; nothing when the file is missing,
  // unreadable or no property list. An event lacking a field, or with one of another kind, is absent.
  virtual std::optional<StoredSchedule> Read(const std::u16string& path) = 0;
};

}  // namespace cadencor
