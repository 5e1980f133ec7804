// Reads the machine's repeating events out of `pmset -g sched` into the schedule record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/process.h"
#include "platform/stored_schedule.h"
#include "schedule/schedule_state.h"

namespace cadencor {

// The parameter string that makes pmset list the machine's schedule.
inline constexpr std::u16string_view ScheduleParameters = u" -g sched";

// How long `pmset -g sched` may take before its schedule counts as unreadable.
inline constexpr int ScheduleReadLimitMs = 10000;

// What `pmset -g sched` gave.
struct CollectedSchedule {
  // The output lines joined without separators, up to the one-time section.
  std::u16string text;
  // False when pmset could not be started, exited with another status than 0, or was stopped
  // for taking longer than the limit: the window then cannot show what the machine has.
  bool readable = false;
  // pmset's last standard-error line, "" when it wrote none.
  std::u16string lastError;
};

// Runs pmset (a name looked up on the search path, or a full path) with " -g sched"; a pmset
// that has not ended within limitMs (its output closed or not) is stopped and reaped, and its
// text is "".
CollectedSchedule CollectScheduleText(ProcessLauncher& launcher, const std::u16string& pmset,
                                      int limitMs = ScheduleReadLimitMs);
// How the reader starts pmset, so that a child started ahead of it can be taken for its own.
StartOptions ScheduleStartOptions();
// True for the line that opens pmset's one-time section ("Scheduled power events:"); neither it
// nor any later line belongs to the schedule text.
bool OpensOneTimeEvents(const std::u16string& line);
// The word pmset lists a set of days under that is none of the ten choices.
inline constexpr std::u16string_view SomeDaysWord = u"Some days";

// Sets the wake and power-off fields of state from the text; a pure function.
void ParseSchedule(const std::u16string& text, ScheduleState& state);
// (hour, minute) of the 12-hour time that starts at position start (from 1).
std::pair<std::int64_t, std::int64_t> ReadEventTime(const std::u16string& text, std::int64_t start);
// The days of the first day word found in area, tested in the reader's order, then "Some days"
// (SomeDaysUnknown).
std::optional<Days> FindDays(const std::u16string& area);
// Where state's days are SomeDaysUnknown, the days of macOS's stored event of that kind, when
// its type word and time agree with what pmset listed; other days stay as they are. Pure.
void TakeStoredDays(const StoredSchedule& stored, ScheduleState& state);

// Where the reader looks: pmset, and the stored schedule behind its "Some days".
struct ScheduleSources {
  ProcessLauncher& processes;
  std::u16string pmset;  // a name looked up on the search path, or a full path
  StoredScheduleReader& stored;
  std::u16string storedPath;
};
// CollectScheduleText, then ParseSchedule of its text into state, then, when pmset listed "Some
// days", TakeStoredDays from the stored schedule; gives what pmset gave.
CollectedSchedule ReadSchedule(const ScheduleSources& sources, ScheduleState& state);

}  // namespace cadencor
