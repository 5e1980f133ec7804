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
  if (!state.wakeEnabled && (state.wakeDays != 0 || state.wakeHour != 0 || state.wakeMinute != 0)) std::abort();
  // Days are none, a set of the week, or "Some days" unnamed; the stored days keep them so.
  cadencor::TakeStoredDays({cadencor::StoredEvent{state.wakeKeyword, state.wakeHour * 60 + state.wakeMinute, 21},
                            cadencor::StoredEvent{u"sleep", state.offHour * 60 + state.offMinute, 200}},
                           state);
  for (const cadencor::Days days : {state.wakeDays, state.offDays}) {
    if (days != 0 && days != cadencor::SomeDaysUnknown && !cadencor::IsDaySet(days)) std::abort();
    cadencor::DayBoxLabel(days);
    cadencor::DaysInWords(days);
  }
  // A wake-type event always keeps the word it was read as, and only then.
  if (state.wakeEnabled == state.wakeKeyword.empty()) std::abort();
  // The sub-steps on their own, at every start a short text offers and beyond its end.
  if (text.size() < 64) {
    for (std::int64_t start = -1; start <= static_cast<std::int64_t>(text.size()) + 2; ++start) {
      cadencor::ReadEventTime(text, start);
    }
  }
  cadencor::FindDays(text);
  return 0;
}
