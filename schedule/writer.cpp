#include "schedule/writer.h"

#include "base/text.h"

namespace cadencor {

namespace {

// Two digits a field, as pmset's manual writes it: its strict HH:mm:ss parser is not known to
// take one digit on every macOS.
std::u16string TimeOf(std::int64_t hour, std::int64_t minute) {
  const auto field = [](std::int64_t value) { return (value >= 0 && value <= 9 ? u"0" : u"") + DecimalText(value); };
  return field(hour) + u":" + field(minute) + u":00";
}

std::u16string WakePart(const ScheduleState& state) {
  return WakeKeywordOf(state) + u" " + DayCodeOf(state.wakeDays) + u" " + TimeOf(state.wakeHour, state.wakeMinute);
}

std::u16string OffPart(const ScheduleState& state) {
  return OffKeyword(state) + u" " + DayCodeOf(state.offDays) + u" " + TimeOf(state.offHour, state.offMinute);
}

}  // namespace

std::u16string BuildRepeatArguments(const ScheduleState& state) {
  const std::u16string arguments = u" Repeat ";
  if (state.wakeEnabled && state.offEnabled) return arguments + WakePart(state) + u" " + OffPart(state);
  if (state.wakeEnabled) return arguments + WakePart(state);
  if (state.offEnabled) return arguments + OffPart(state);
  return arguments + u"cancel";
}

void TakeBoxes(const BoxChoices& boxes, ScheduleState& state) {
  state.wakeDays = boxes.wakeDays;
  state.offDays = boxes.offDays;
  state.offType.reset();
  const PowerOffType* type = OffTypeOfLabel(boxes.offType);
  if (state.offEnabled && type != nullptr) state.offType = type->flag;
}

void ApplySchedule(const BoxChoices& boxes, ScheduleState& state,
                   const std::function<void(const std::u16string& arguments)>& runPrivileged) {
  TakeBoxes(boxes, state);
  runPrivileged(BuildRepeatArguments(state));
}

}  // namespace cadencor
