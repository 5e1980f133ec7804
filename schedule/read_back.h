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
// "wakepoweron"), days, hour and minute; a set that is none of the ten choices also matches
// "Some days" whose days are not known. One-time events play no part.
bool HoldsWritten(const ScheduleState& written, const ScheduleState& read);

// True when two records read from pmset hold the same repeating events: the same rows, types,
// days, hours and minutes. What the window shows is not part of it.
bool SameSchedule(const ScheduleState& a, const ScheduleState& b);

// How many days from today the next time of an event falls: the first of its days, from today
// on, whose time is not yet past (the current minute counts as past); nothing without known
// days. Dates are counted on the wall clock, as pmset keeps the events.
std::optional<int> DaysUntilNext(Days days, std::int64_t hour, std::int64_t minute, const LocalTime& now);
// "aujourd'hui", "demain", or the weekday, the day of the month and the month: "jeudi 17 décembre".
std::u16string NextDayText(int daysAhead, const LocalTime& now);

// One event: the lead word, the days in lower case, "à" and the time, then, when now is given and
// the days are known, the next time: "Eteindre : tous les jours à 23:30 (prochaine fois :
// aujourd'hui à 23:30)", "lundi, mercredi et vendredi à 07:00"; days not known read "certains jours".
// happens, when given, are the days it really happens on, which the next time is counted from
// (none of them: no next time).
std::u16string EventLine(std::u16string_view lead, Days days, std::int64_t hour, std::int64_t minute,
                         const std::optional<LocalTime>& now, std::optional<Days> happens = std::nullopt);
// One line for each event of a record read from pmset, wake first; one line saying there is none
// when it has neither. A start-up's next time is one that is not missed (MissedStartDays).
std::vector<std::u16string> ScheduleLines(const ScheduleState& state, const std::optional<LocalTime>& now);

// A shut-down or restart happens about ten minutes after its time, once a countdown on the screen
// has run out: a start-up set less than this after it is missed.
inline constexpr int MissedStartMinutes = 15;
// The days on which the wake-type event falls less than MissedStartMinutes after a shut-down or
// restart of the same day or, across midnight, of the day before; 0 when there are none.
Days MissedStartDays(const ScheduleState& state);

}  // namespace cadencor
