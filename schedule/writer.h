// The schedule writer: the window's choices back into the record, then one pmset call through sudo.
#pragma once

#include <functional>
#include <string>

#include "schedule/schedule_state.h"

namespace cadencor {

// The parameter string for sudo, beginning with a space: " -S ", pmset (the program sudo is to
// run, as the sudo dialect names it), " Repeat ..." in one of four forms chosen by wakeEnabled
// and offEnabled. A pure function of its arguments.
std::u16string BuildRepeatArguments(const ScheduleState& state, const std::u16string& pmset);

// The labels the window's three boxes show when "Appliquer" is pressed; "" where none is chosen.
struct BoxLabels {
  std::u16string wakeDays;
  std::u16string offDays;
  std::u16string offType;  // counts only while the power-off row is ticked
};

// Takes the boxes' choices into the record: the day codes and labels, and the type while the
// power-off row is ticked (none otherwise). For boxes in which the window's checks found a day
// for each ticked row and a type for a ticked power-off row.
void TakeBoxes(const BoxLabels& boxes, ScheduleState& state);

// Takes the boxes into the record, builds the arguments and hands them once to runPrivileged;
// for boxes that passed the window's checks, as TakeBoxes.
void ApplySchedule(const BoxLabels& boxes, ScheduleState& state, const std::u16string& pmset,
                   const std::function<void(const std::u16string& arguments)>& runPrivileged);

}  // namespace cadencor
