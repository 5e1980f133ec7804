// The one record of both repeating events, and the vocabularies that link French labels to pmset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace cadencor {

enum class OffFlag { Sleep, Restart, Shutdown };

struct ScheduleState {
  bool wakeEnabled = false;
  std::u16string wakeDayLabel;
  std::int64_t wakeHour = 0;
  std::int64_t wakeMinute = 0;
  std::u16string wakeDayCode;
  // The pmset keyword of the wake-type event read, so that it is written back as it was:
  // "wakeorpoweron", "wake" or "poweron"; empty when none was read.
  std::u16string wakeKeyword;

  bool offEnabled = false;
  // The one power-off type, which gives its label and keyword; none until one was read or chosen.
  std::optional<OffFlag> offType;
  std::u16string offDayLabel;
  std::int64_t offHour = 0;
  std::int64_t offMinute = 0;
  std::u16string offDayCode;

  bool operator==(const ScheduleState&) const = default;
};

struct DayChoice {
  std::u16string_view label;  // shown in the day boxes
  std::u16string_view code;   // written to pmset
  std::u16string_view word;   // recognised in pmset output
  int readerOrder;            // the reader tests the words in this order
};

// In the order the day boxes show them.
inline constexpr std::array<DayChoice, 10> DayChoices{{
    {u"Jours de la semaine", u"MTWRF", u"weekdays", 2},
    {u"Week-ends", u"SU", u"weekends", 1},
    {u"Tous les jours", u"MTWRFSU", u"every day", 3},
    {u"lundi", u"M", u"Monday", 4},
    {u"mardi", u"T", u"Tuesday", 5},
    {u"mercredi", u"W", u"Wednesday", 6},
    {u"jeudi", u"R", u"Thursday", 7},
    {u"vendredi", u"F", u"Friday", 8},
    {u"samedi", u"S", u"Saturday", 9},
    {u"dimanche", u"U", u"Sunday", 10},
}};

struct PowerOffType {
  std::u16string_view label;    // shown in the type box
  std::u16string_view keyword;  // written to and read from pmset
  OffFlag flag;
  std::u16string_view beforeTime;  // precedes the time in pmset output
};

// In the order the type box shows them.
inline constexpr std::array<PowerOffType, 3> PowerOffTypes{{
    {u"Suspendre", u"sleep", OffFlag::Sleep, u"sleep at "},
    {u"Redémarrer", u"restart", OffFlag::Restart, u"restart at "},
    {u"Eteindre", u"shutdown", OffFlag::Shutdown, u"shutdown at "},
}};

// What a ticked wake row writes when the machine had no wake-type event.
inline constexpr std::u16string_view WakeKeywordWritten = u"wakeorpoweron";

struct WakeType {
  std::u16string_view listed;    // the word pmset lists the repeating event under
  std::u16string_view searched;  // what the reader looks for in the wake area
  std::u16string_view keyword;   // written back to pmset
};

// In the order the reader tests them. "poweron at" is also a part of "wakepoweron at", and
// wakepoweron is found as the word alone.
inline constexpr std::array<WakeType, 3> WakeTypes{{
    {u"wakepoweron", u"wakepoweron", u"wakeorpoweron"},
    {u"wake", u"wake at ", u"wake"},
    {u"poweron", u"poweron at ", u"poweron"},
}};

// The wake row's label, which also leads the line that describes a wake-type event.
inline constexpr std::u16string_view WakeRowLabel = u"Démarrer ou réactiver";

// The pmset keyword a ticked wake row writes: the one read, or WakeKeywordWritten.
std::u16string WakeKeywordOf(const ScheduleState& state);

// "HH:MM", each part padded with one "0" when 9 or less: the time fields' text.
std::u16string TimeText(std::int64_t hour, std::int64_t minute);

// The days of a code as a bitmap, Monday 1, Tuesday 2, Wednesday 4, ... Sunday 64.
int WeekdayBits(const std::u16string& dayCode);

// The day code of the row whose label equals label exactly; "" when none does.
std::u16string DayCodeOfLabel(const std::u16string& label);

// The row of a flag.
const PowerOffType& OffTypeOf(OffFlag flag);
// The type of a type-box label, tested "Eteindre", "Suspendre", "Redémarrer"; nullptr when none.
const PowerOffType* OffTypeOfLabel(const std::u16string& label);
// The type-box label of the record's type; "" when it has none.
std::u16string OffLabelOf(const ScheduleState& state);
// The pmset keyword of the record's type; "" when it has none.
std::u16string OffKeyword(const ScheduleState& state);

}  // namespace cadencor
