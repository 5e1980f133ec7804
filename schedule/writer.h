// The schedule writer: the window's choices back into the record, then one pmset call through sudo.
#pragma once

#include <functional>
#include <optional>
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

// Why the boxes cannot be applied as they are: pmset would refuse the whole call.
enum class BoxProblem {
  NoDays,  // a ticked row whose day box has no choice
  NoType,  // the power-off row ticked with no type chosen
};

// The first problem of the ticked rows, days before type; nothing when they can be applied.
std::optional<BoxProblem> CheckBoxes(const BoxLabels& boxes, const ScheduleState& state);

// Takes the boxes' choices into the record: the day codes and labels, and the type while the
// power-off row is ticked (none otherwise). For boxes that CheckBoxes finds nothing wrong with.
void TakeBoxes(const BoxLabels& boxes, ScheduleState& state);

// Takes the day codes (and the type when the power-off row is ticked) from the labels into the
// record, builds the arguments and hands them once to runPrivileged. When CheckBoxes finds a
// problem it runs nothing and gives the problem, so the window stays open.
std::optional<BoxProblem> ApplySchedule(const BoxLabels& boxes, ScheduleState& state, const std::u16string& pmset,
                                        const std::function<void(const std::u16string& arguments)>& runPrivileged);

}  // namespace cadencor
