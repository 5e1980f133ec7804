// What the machine holds after a change: the schedule read again compared with what was written,
// and the plain French lines that describe each event, with its next date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "schedule/schedule_state.h"

namespace cadencor {

// True when the record read back holds the repeating events written, row by row: each present
// when ticked and absent when not, with the same type (a written "wakeorpoweron" is listed as
// "wakepoweron"), day choice, hour and minute. One-time events play no part.
bool HoldsWritten(const ScheduleState& written, const ScheduleState& read);

// How many days from today the next time of an event falls: the first day of its day code, from
// today on, whose time is not yet past (the current minute counts as past); nothing for a code
// without days. Dates are counted on the wall clock, as pmset keeps the events.
std::optional<int> DaysUntilNext(const std::u16string& dayCode, std::int64_t hour, std::int64_t minute,
                                 const LocalTime& now);
// "aujourd'hui", "demain", or the weekday, the day of the month and the month: "jeudi 17 décembre".
std::u16string NextDayText(int daysAhead, const LocalTime& now);

// One event: the lead word, the days in lower case, "à" and the time, then, when now is given and
// the days are known, the next time: "Eteindre : tous les jours à 23:30 (prochaine fois :
// aujourd'hui à 23:30)". An empty day label (days pmset lists as "Some days") reads "certains jours".
std::u16string EventLine(std::u16string_view lead, const std::u16string& dayLabel, std::int64_t hour,
                         std::int64_t minute, const std::optional<LocalTime>& now);
// One line for each event of a record read from pmset, wake first; one line saying there is none
// when it has neither.
std::vector<std::u16string> ScheduleLines(const ScheduleState& state, const std::optional<LocalTime>& now);

}  // namespace cadencor
