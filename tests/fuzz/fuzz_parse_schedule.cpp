// ParseSchedule over any text: no crash, no undefined behaviour, and a consistent record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "schedule/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = cadencor::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  cadencor::ScheduleState state;
  cadencor::ParseSchedule(text, state);
  // An enabled power-off event has a type; a disabled one none.
  if (state.offEnabled != state.offType.has_value()) std::abort();
  if (!state.wakeEnabled && (!state.wakeDayLabel.empty() || state.wakeHour != 0 || state.wakeMinute != 0)) std::abort();
  // A wake-type event always keeps the word it was read as, and only then.
  if (state.wakeEnabled == state.wakeKeyword.empty()) std::abort();
  // The sub-steps on their own, at every start a short text offers and beyond its end.
  if (text.size() < 64) {
    for (std::int64_t start = -1; start <= static_cast<std::int64_t>(text.size()) + 2; ++start) {
      cadencor::ReadEventTime(text, start);
    }
  }
  cadencor::FindDayLabel(text);
  return 0;
}
