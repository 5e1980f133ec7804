// The schedule writer: the window's choices back into the record, then one pmset call through sudo.
#pragma once

#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "platform/toolkit.h"
#include "schedule/schedule_state.h"

namespace cadencor {

// The parameter string for sudo, beginning with a space: " -S ", pmset (the program sudo is to
// run, as the sudo dialect names it), " Repeat ..." in one of four forms chosen by wakeEnabled
// and offEnabled. A pure function of its arguments.
std::u16string BuildRepeatArguments(const ScheduleState& state, const std::u16string& pmset);

// Reads the day boxes (and the type box when the power-off row is ticked) into the record, builds
// the arguments and hands them once to runPrivileged. When the power-off row is ticked but no type
// is chosen it runs nothing, tells the user, and gives false so the window stays open.
bool ApplySchedule(Toolkit& toolkit, Dialogs& dialogs, ScheduleState& state, const std::u16string& pmset,
                   const std::function<void(const std::u16string& arguments)>& runPrivileged);

}  // namespace cadencor
