#include "schedule/schedule_state.h"

#include <cctype>
#include <utility>
#include <vector>

#include "base/text.h"

namespace cadencor {

namespace {

// One or two ASCII digits, read as a number.
std::optional<std::int64_t> SmallNumber(std::u16string_view digits) {
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  std::int64_t value = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

std::u16string WakeKeywordOf(const ScheduleState& state) {
  // A wake-type event set in a terminal as "wake" or "poweron" keeps its own word.
  return state.wakeKeyword.empty() ? std::u16string(WakeKeywordWritten) : state.wakeKeyword;
}

std::u16string ListedWakeType(const std::u16string& keyword) {
  for (const WakeType& type : WakeTypes) {
    if (type.keyword == keyword) return std::u16string(type.listed);
  }
  return {};
}

std::u16string TimeText(std::int64_t hour, std::int64_t minute) {
  const auto part = [](std::int64_t value) { return (value <= 9 ? u"0" : u"") + DecimalText(value); };
  return part(hour) + u":" + part(minute);
}

std::optional<std::pair<std::int64_t, std::int64_t>> ParseTimeText(const std::u16string& text) {
  const std::u16string stripped = Strip(text);
  const std::u16string_view s = stripped;
  std::optional<std::int64_t> hour;
  std::optional<std::int64_t> minute;
  const auto mark = s.find_first_of(u":hH");
  if (mark != std::u16string_view::npos) {
    hour = SmallNumber(s.substr(0, mark));
    const std::u16string_view rest = s.substr(mark + 1);
    minute = rest.empty() && s[mark] != u':' ? 0 : SmallNumber(rest);
  } else if (s.size() <= 2) {
    hour = SmallNumber(s);
    minute = 0;
  } else {
    hour = SmallNumber(s.substr(0, s.size() - 2));
    minute = SmallNumber(s.substr(s.size() - 2));
  }
  if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  return std::pair{*hour, *minute};
}

Days WeekdayBits(const std::u16string& dayCode) {
  Days bits = 0;
  for (std::size_t day = 0; day < Weekdays.size(); ++day) {
    if (dayCode.find(Weekdays[day].letter) != std::u16string::npos) bits |= 1 << day;
  }
  return bits;
}

bool IsDaySet(Days days) { return days > 0 && days <= EveryDay; }

std::u16string DayCodeOf(Days days) {
  std::u16string code;
  for (std::size_t day = 0; day < Weekdays.size(); ++day) {
    if (IsDaySet(days) && (days & (1 << day)) != 0) code += Weekdays[day].letter;
  }
  return code;
}

const DayChoice* DayChoiceOf(Days days) {
  for (const auto& choice : DayChoices) {
    if (choice.days == days) return &choice;
  }
  return nullptr;
}

Days DaysOfLabel(const std::u16string& label) {
  for (const auto& choice : DayChoices) {
    if (choice.label == label) return choice.days;
  }
  return 0;
}

namespace {

// The runs of consecutive days, Monday to Sunday, as (first day, last day).
std::vector<std::pair<std::size_t, std::size_t>> Runs(Days days) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t day = 0; day < Weekdays.size(); ++day) {
    if ((days & (1 << day)) == 0) continue;
    if (!runs.empty() && runs.back().second + 1 == day) {
      runs.back().second = day;
    } else {
      runs.emplace_back(day, day);
    }
  }
  return runs;
}

int Count(Days days) {
  int count = 0;
  for (std::size_t day = 0; day < Weekdays.size(); ++day) count += (days >> day) & 1;
  return count;
}

// Longer labels lose their end in a day box on Linux's wider fonts.
constexpr std::size_t ShortLabelLength = 17;

}  // namespace

std::u16string DayBoxLabel(Days days) {
  if (const DayChoice* choice = DayChoiceOf(days)) return std::u16string(choice->label);
  if (!IsDaySet(days)) return {};
  std::u16string label;
  for (const auto& [first, last] : Runs(days)) {
    if (!label.empty()) label += u", ";
    label += Weekdays[first].short_;
    if (last == first + 1) label += u", " + std::u16string(Weekdays[last].short_);
    if (last > first + 1) label += u" à " + std::u16string(Weekdays[last].short_);
  }
  return label.size() <= ShortLabelLength ? label : DecimalText(Count(days)) + u" jours";
}

std::u16string DaysInWords(Days days) {
  if (const DayChoice* choice = DayChoiceOf(days)) {
    std::u16string words(choice->label);
    words[0] = static_cast<char16_t>(std::tolower(static_cast<unsigned char>(words[0])));
    return words;
  }
  if (!IsDaySet(days)) return u"certains jours";
  std::vector<std::u16string_view> names;
  for (std::size_t day = 0; day < Weekdays.size(); ++day) {
    if ((days & (1 << day)) != 0) names.push_back(Weekdays[day].name);
  }
  std::u16string words;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) words += i + 1 == names.size() ? u" et " : u", ";
    words += names[i];
  }
  return words;
}

const PowerOffType& OffTypeOf(OffFlag flag) {
  for (const auto& type : PowerOffTypes) {
    if (type.flag == flag) return type;
  }
  return PowerOffTypes[0];
}

const PowerOffType* OffTypeOfLabel(const std::u16string& label) {
  for (const OffFlag flag : OffTestOrder) {
    const PowerOffType& type = OffTypeOf(flag);
    if (type.label == label) return &type;
  }
  return nullptr;
}

std::u16string OffLabelOf(const ScheduleState& state) {
  return state.offType ? std::u16string(OffTypeOf(*state.offType).label) : std::u16string();
}

std::u16string OffKeyword(const ScheduleState& state) {
  return state.offType ? std::u16string(OffTypeOf(*state.offType).keyword) : std::u16string();
}

}  // namespace cadencor
