#include "schedule/schedule_state.h"

namespace cadencor {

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

void SetOffType(ScheduleState& state, OffFlag flag) {
  state.offShutdown = flag == OffFlag::Shutdown ? 1 : 0;
  state.offSleep = flag == OffFlag::Sleep ? 1 : 0;
  state.offRestart = flag == OffFlag::Restart ? 1 : 0;
  state.offKeyword = std::u16string(OffTypeOf(flag).keyword);
}

const PowerOffType* OffTypeOfLabel(const std::u16string& label) {
  for (const OffFlag flag : {OffFlag::Shutdown, OffFlag::Sleep, OffFlag::Restart}) {
    const PowerOffType& type = OffTypeOf(flag);
    if (type.label == label) return &type;
  }
  return nullptr;
}

std::u16string OffLabelOfFlags(const ScheduleState& state) {
  if (state.offShutdown == 1) return std::u16string(OffTypeOf(OffFlag::Shutdown).label);
  if (state.offSleep == 1) return std::u16string(OffTypeOf(OffFlag::Sleep).label);
  if (state.offRestart == 1) return std::u16string(OffTypeOf(OffFlag::Restart).label);
  return {};
}

}  // namespace cadencor
