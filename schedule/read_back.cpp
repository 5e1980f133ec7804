#include "schedule/read_back.h"

#include <array>

#include "base/calendar.h"
#include "base/text.h"

namespace cadencor {

namespace {

constexpr std::u16string_view NoEvent = u"Aucun événement répétitif n'est programmé.";
constexpr std::array<std::u16string_view, 12> MonthNames{u"janvier",   u"février", u"mars",     u"avril",
                                                         u"mai",       u"juin",    u"juillet",  u"août",
                                                         u"septembre", u"octobre", u"novembre", u"décembre"};

struct Date {
  int year;
  int month;
  int day;
};

Date DateOf(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// 0 for Monday to 6 for Sunday; 1 January 1970 was a Thursday.
int WeekdayOf(std::int64_t days) { return static_cast<int>(((days % 7) + 7 + 3) % 7); }

// The days read back hold the days written: the same set, or "Some days" unnamed for a set that
// pmset lists so.
bool SameDays(Days written, Days read) {
  return written == read || (read == SomeDaysUnknown && IsDaySet(written) && DayChoiceOf(written) == nullptr);
}

bool SameEvent(Days writtenDays, std::int64_t writtenHour, std::int64_t writtenMinute, Days readDays,
               std::int64_t readHour, std::int64_t readMinute) {
  return SameDays(writtenDays, readDays) && writtenHour == readHour && writtenMinute == readMinute;
}

}  // namespace

bool HoldsWritten(const ScheduleState& written, const ScheduleState& read) {
  if (written.wakeEnabled != read.wakeEnabled || written.offEnabled != read.offEnabled) return false;
  // The reader gives a listed "wakepoweron" the keyword it is written with.
  if (written.wakeEnabled &&
      (WakeKeywordOf(written) != read.wakeKeyword || !SameEvent(written.wakeDays, written.wakeHour, written.wakeMinute,
                                                                read.wakeDays, read.wakeHour, read.wakeMinute))) {
    return false;
  }
  return !written.offEnabled ||
         (written.offType == read.offType &&
          SameEvent(written.offDays, written.offHour, written.offMinute, read.offDays, read.offHour, read.offMinute));
}

bool SameSchedule(const ScheduleState& a, const ScheduleState& b) {
  if (a.wakeEnabled != b.wakeEnabled || a.offEnabled != b.offEnabled) return false;
  if (a.wakeEnabled && (a.wakeKeyword != b.wakeKeyword || a.wakeDays != b.wakeDays || a.wakeHour != b.wakeHour ||
                        a.wakeMinute != b.wakeMinute)) {
    return false;
  }
  return !a.offEnabled ||
         (a.offType == b.offType && a.offDays == b.offDays && a.offHour == b.offHour && a.offMinute == b.offMinute);
}

std::optional<int> DaysUntilNext(Days days, std::int64_t hour, std::int64_t minute, const LocalTime& now) {
  if (!IsDaySet(days)) return std::nullopt;
  const std::int64_t today = DaysSince1970(now.year, now.month, now.day);
  const bool pastToday = hour * 60 + minute <= now.hour * 60 + now.minute;
  // Seven days on, the same weekday comes again: a single day whose time is past today.
  for (int ahead = 0; ahead <= 7; ++ahead) {
    if (ahead == 0 && pastToday) continue;
    if (days & (1 << WeekdayOf(today + ahead))) return ahead;
  }
  return std::nullopt;
}

std::u16string NextDayText(int daysAhead, const LocalTime& now) {
  if (daysAhead == 0) return u"aujourd'hui";
  if (daysAhead == 1) return u"demain";
  const std::int64_t days = DaysSince1970(now.year, now.month, now.day) + daysAhead;
  const Date date = DateOf(days);
  return std::u16string(Weekdays[static_cast<std::size_t>(WeekdayOf(days))].name) + u" " +
         (date.day == 1 ? std::u16string(u"1er") : DecimalText(date.day)) + u" " +
         std::u16string(MonthNames[static_cast<std::size_t>(date.month - 1)]);
}

std::u16string EventLine(std::u16string_view lead, Days days, std::int64_t hour, std::int64_t minute,
                         const std::optional<LocalTime>& now, std::optional<Days> happens) {
  const std::u16string time = TimeText(hour, minute);
  std::u16string line = std::u16string(lead) + u"\u00A0: " + DaysInWords(days) + u" à " + time;
  if (!now) return line;
  if (const std::optional<int> ahead = DaysUntilNext(happens.value_or(days), hour, minute, *now)) {
    line += u" (prochaine fois\u00A0: " + NextDayText(*ahead, *now) + u" à " + time + u")";
  }
  return line;
}

std::vector<std::u16string> ScheduleLines(const ScheduleState& state, const std::optional<LocalTime>& now) {
  std::vector<std::u16string> lines;
  // The next start-up named is one macOS makes: not one a shut-down's countdown swallows.
  if (state.wakeEnabled) {
    const Days missed = MissedStartDays(state);
    lines.push_back(EventLine(WakeRowLabel, state.wakeDays, state.wakeHour, state.wakeMinute, now,
                              missed != 0 ? std::optional<Days>(state.wakeDays & ~missed) : std::nullopt));
  }
  if (state.offEnabled) {
    lines.push_back(EventLine(OffLabelOf(state), state.offDays, state.offHour, state.offMinute, now));
  }
  if (lines.empty()) lines.emplace_back(NoEvent);
  return lines;
}

Days MissedStartDays(const ScheduleState& state) {
  const bool delayed = state.offType == OffFlag::Shutdown || state.offType == OffFlag::Restart;
  if (!state.wakeEnabled || !state.offEnabled || !delayed || !IsDaySet(state.wakeDays) || !IsDaySet(state.offDays)) {
    return 0;
  }
  const std::int64_t start = state.wakeHour * 60 + state.wakeMinute;
  const std::int64_t off = state.offHour * 60 + state.offMinute;
  const auto soonAfter = [](std::int64_t minutes) { return minutes >= 0 && minutes < MissedStartMinutes; };
  Days missed = 0;
  for (int day = 0; day < 7; ++day) {
    if ((state.wakeDays & (1 << day)) == 0) continue;
    const int dayBefore = (day + 6) % 7;
    const bool sameDay = (state.offDays & (1 << day)) != 0 && soonAfter(start - off);
    const bool acrossMidnight = (state.offDays & (1 << dayBefore)) != 0 && soonAfter(start + 24 * 60 - off);
    if (sameDay || acrossMidnight) missed |= 1 << day;
  }
  return missed;
}

}  // namespace cadencor
