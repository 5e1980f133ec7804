// The one record of both repeating events, and the vocabularies that link French labels to pmset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace cadencor {

enum class OffFlag { Sleep, Restart, Shutdown };

// A set of days as a weekday bitmap, as pmset and macOS's stored schedule keep it: Monday 1,
// Tuesday 2, Wednesday 4, ... Sunday 64; 0 while none is known.
using Days = int;
inline constexpr Days EveryDay = 127;
// pmset listed "Some days" and macOS's stored schedule did not say which: no day is known, but
// the listing agrees with any set that is none of the ten choices.
inline constexpr Days SomeDaysUnknown = 128;

struct ScheduleState {
  bool wakeEnabled = false;
  Days wakeDays = 0;
  std::int64_t wakeHour = 0;
  std::int64_t wakeMinute = 0;
  // The pmset keyword of the wake-type event read, so that it is written back as it was:
  // "wakeorpoweron", "wake" or "poweron"; empty when none was read.
  std::u16string wakeKeyword;

  bool offEnabled = false;
  // The one power-off type, which gives its label and keyword; none until one was read or chosen.
  std::optional<OffFlag> offType;
  Days offDays = 0;
  std::int64_t offHour = 0;
  std::int64_t offMinute = 0;

  bool operator==(const ScheduleState&) const = default;
};

struct Weekday {
  char16_t letter;              // pmset's day letter
  std::u16string_view name;     // French, lower case: "lundi"
  std::u16string_view short_;   // in a day box's label: "lun."
  std::u16string_view english;  // as pmset lists a single day
};

// The one table of the week's days, Monday first: day n has the bit 1 << n.
inline constexpr std::array<Weekday, 7> Weekdays{{
    {u'M', u"lundi", u"lun.", u"Monday"},
    {u'T', u"mardi", u"mar.", u"Tuesday"},
    {u'W', u"mercredi", u"mer.", u"Wednesday"},
    {u'R', u"jeudi", u"jeu.", u"Thursday"},
    {u'F', u"vendredi", u"ven.", u"Friday"},
    {u'S', u"samedi", u"sam.", u"Saturday"},
    {u'U', u"dimanche", u"dim.", u"Sunday"},
}};

// The days' names, Monday first, as the "Jours" window labels its boxes.
inline constexpr std::array<std::u16string_view, 7> WeekdayNames() {
  std::array<std::u16string_view, 7> names{};
  for (std::size_t day = 0; day < Weekdays.size(); ++day) names[day] = Weekdays[day].name;
  return names;
}

struct DayChoice {
  std::u16string_view label;  // shown in the day boxes
  Days days;
  std::u16string_view word;  // recognised in pmset output
  int readerOrder;           // the reader tests the words in this order
};

constexpr DayChoice OneDay(std::size_t day, int readerOrder) {
  return {Weekdays[day].name, 1 << day, Weekdays[day].english, readerOrder};
}

// In the order the day boxes show them.
inline constexpr std::array<DayChoice, 10> DayChoices{{
    {u"Jours de la semaine", 31, u"weekdays", 2},
    {u"Week-ends", 96, u"weekends", 1},
    {u"Tous les jours", EveryDay, u"every day", 3},
    OneDay(0, 4),
    OneDay(1, 5),
    OneDay(2, 6),
    OneDay(3, 7),
    OneDay(4, 8),
    OneDay(5, 9),
    OneDay(6, 10),
}};

// The day boxes' last item, which opens the "Jours" window.
inline constexpr std::u16string_view OtherDaysLabel = u"Autres jours…";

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

// The order in which the types are tested, by label (the writer) and by keyword in pmset's
// listing (the reader): not the type box's order.
inline constexpr std::array<OffFlag, 3> OffTestOrder{OffFlag::Shutdown, OffFlag::Sleep, OffFlag::Restart};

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

// The word pmset lists a wake-type keyword under ("wakepoweron" for "wakeorpoweron"); "" for none.
std::u16string ListedWakeType(const std::u16string& keyword);

// The pmset keyword a ticked wake row writes: the one read, or WakeKeywordWritten.
std::u16string WakeKeywordOf(const ScheduleState& state);

// "HH:MM", each part padded with one "0" when 9 or less: the time fields' text.
std::u16string TimeText(std::int64_t hour, std::int64_t minute);
// The time a text names, after surrounding spaces: H or HH; H:M to HH:MM; the same with "h" or
// "H" for the colon, minutes then optional; or the digits HMM or HHMM. Hour 0..23, minute 0..59;
// any other text names no time.
std::optional<std::pair<std::int64_t, std::int64_t>> ParseTimeText(const std::u16string& text);

// The days of a code of pmset's day letters.
Days WeekdayBits(const std::u16string& dayCode);
// pmset's letters for the days, in its order (MWF); "" for none.
std::u16string DayCodeOf(Days days);
// True for a set of one to seven days.
bool IsDaySet(Days days);

// The choice of the ten whose days these are; nullptr for any other set.
const DayChoice* DayChoiceOf(Days days);
// The days of the choice labelled exactly label; 0 when none is.
Days DaysOfLabel(const std::u16string& label);
// A day box's label for the days: the choice's, or a short form that fits the box ("lun., mer.,
// ven.", "lun. à sam.", "5 jours"); "" for no day set.
std::u16string DayBoxLabel(Days days);
// The days in words, lower case, for the lines that describe an event: "jours de la semaine",
// "lundi", "lundi, mercredi et vendredi"; "certains jours" when none is known.
std::u16string DaysInWords(Days days);

// The row of a flag.
const PowerOffType& OffTypeOf(OffFlag flag);
// The type of a type-box label, tested "Eteindre", "Suspendre", "Redémarrer"; nullptr when none.
const PowerOffType* OffTypeOfLabel(const std::u16string& label);
// The type-box label of the record's type; "" when it has none.
std::u16string OffLabelOf(const ScheduleState& state);
// The pmset keyword of the record's type; "" when it has none.
std::u16string OffKeyword(const ScheduleState& state);

}  // namespace cadencor
