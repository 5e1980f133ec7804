#include "schedule/schedule_state.h"

#include "base/text.h"

namespace cadencor {

std::u16string WakeKeywordOf(const ScheduleState& state) {
  // A wake-type event set in a terminal as "wake" or "poweron" keeps its own word.
  return state.wakeKeyword.empty() ? std::u16string(WakeKeywordWritten) : state.wakeKeyword;
}

std::u16string TimeText(std::int64_t hour, std::int64_t minute) {
  const auto part = [](std::int64_t value) { return (value <= 9 ? u"0" : u"") + DecimalText(value); };
  return part(hour) + u":" + part(minute);
}

int WeekdayBits(const std::u16string& dayCode) {
  // One letter a day, Monday first: R is Thursday, U Sunday.
  constexpr std::u16string_view letters = u"MTWRFSU";
  int bits = 0;
  for (std::size_t day = 0; day < letters.size(); ++day) {
    if (dayCode.find(letters[day]) != std::u16string::npos) bits |= 1 << day;
  }
  return bits;
}

const PowerOffType& OffTypeOf(OffFlag flag) {
  for (const auto& type : PowerOffTypes) {
    if (type.flag == flag) return type;
  }
  return PowerOffTypes[0];
}

std::u16string DayCodeOfLabel(const std::u16string& label) {
  for (const auto& day : DayChoices) {
    if (day.label == label) return std::u16string(day.code);
  }
  return {};
}

const PowerOffType* OffTypeOfLabel(const std::u16string& label) {
  for (const OffFlag flag : {OffFlag::Shutdown, OffFlag::Sleep, OffFlag::Restart}) {
    const PowerOffType& type = OffTypeOf(flag);
    if (type.label == label) return &type;
  }
  return nullptr;
}

std::u16string OffLabelOf(const ScheduleState& state) {
  return state.offType ? std::u16string(OffTypeOf(*state.offType).label) : std::u16string();
}

std::u16string OffKeyword(const ScheduleState& state) {
  return state.offType ? std::u16string(OffTypeOf(*state.offType).keyword) : std::u16string();
}

}  // namespace cadencor
