// Reads the machine's repeating events out of `pmset -g sched` into the schedule record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/process.h"
#include "schedule/schedule_state.h"

namespace cadencor {

// The command that lists the machine's schedule: the program and its parameter string.
inline constexpr std::u16string_view ScheduleProgram = u"pmset";
inline constexpr std::u16string_view ScheduleParameters = u" -g sched";

// Runs `pmset -g sched` and ReadSchedule's text: the output lines joined without separators,
// up to the one-time section; "" when pmset cannot be started.
std::u16string CollectScheduleText(ProcessLauncher& launcher);
// True for the line that opens pmset's one-time section ("Scheduled power events:"); neither it
// nor any later line belongs to the schedule text.
bool OpensOneTimeEvents(const std::u16string& line);
// Sets the wake and power-off fields of state from the text; a pure function.
void ParseSchedule(const std::u16string& text, ScheduleState& state);
// (hour, minute) of the 12-hour time that starts at position start (from 1).
std::pair<std::int64_t, std::int64_t> ReadEventTime(const std::u16string& text, std::int64_t start);
// The day-box label of the first day word found in area, tested in the reader's order.
std::optional<std::u16string> FindDayLabel(const std::u16string& area);
// CollectScheduleText, then ParseSchedule of it into state.
void ReadSchedule(ProcessLauncher& launcher, ScheduleState& state);

}  // namespace cadencor
