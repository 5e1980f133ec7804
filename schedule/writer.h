// The schedule writer: the window's choices back into the record, then one pmset call through sudo.
#pragma once

#include <functional>
#include <string>

#include "schedule/schedule_state.h"

namespace cadencor {

// pmset's parameter string, beginning with a space: " Repeat ..." in one of four forms chosen by
// wakeEnabled and offEnabled, each event's days as pmset's letters in its order (MWF) and its
// time as HH:MM:00. What sudo is given before it is the runner's. A pure function of the record.
std::u16string BuildRepeatArguments(const ScheduleState& state);

// What the window's three boxes hold when "Appliquer" is pressed: the day boxes' sets (0 where
// none is chosen) and the type box's label ("" for none).
struct BoxChoices {
  Days wakeDays = 0;
  Days offDays = 0;
  std::u16string offType;  // counts only while the power-off row is ticked
};

// Takes the boxes' choices into the record: the days, and the type while the
// power-off row is ticked (none otherwise). For boxes in which the window's checks found a day
// for each ticked row and a type for a ticked power-off row.
void TakeBoxes(const BoxChoices& boxes, ScheduleState& state);

// Takes the boxes into the record, builds the arguments and hands them once to runPrivileged;
// for boxes that passed the window's checks, as TakeBoxes.
void ApplySchedule(const BoxChoices& boxes, ScheduleState& state,
                   const std::function<void(const std::u16string& arguments)>& runPrivileged);

}  // namespace cadencor
