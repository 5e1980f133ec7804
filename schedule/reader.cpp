#include "schedule/reader.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "schedule/text.h"

namespace cadencor {

namespace {

// The power-off keywords in the order the reader tests them, not the order of the type box.
constexpr std::array<OffFlag, 3> OffReadOrder{OffFlag::Shutdown, OffFlag::Sleep, OffFlag::Restart};

std::int64_t Length(std::u16string_view text) { return static_cast<std::int64_t>(text.size()); }

}  // namespace

bool OpensOneTimeEvents(const std::u16string& line) { return Search(line, u"Scheduled power events") != 0; }

std::u16string CollectScheduleText(ProcessLauncher& launcher) {
  std::u16string text;
  std::unique_ptr<ChildProcess> child =
      launcher.Start(std::u16string(ScheduleProgram), std::u16string(ScheduleParameters), StartOptions{});
  if (!child) return text;
  // One-time events (updates, alarms) follow the repeating ones; their "restart" or "shutdown"
  // would otherwise be read as the repeating power-off event. The rest is still read to the end.
  bool oneTimeSection = false;
  while (child->Running()) {
    // ReadLine waits in the kernel for the next line, so this loop does not spin while pmset works.
    const std::u16string line = child->ReadLine();
    if (!oneTimeSection && OpensOneTimeEvents(line)) oneTimeSection = true;
    if (!oneTimeSection) text += line;
  }
  child->Close();
  return text;
}

std::pair<std::int64_t, std::int64_t> ReadEventTime(const std::u16string& text, std::int64_t start) {
  const std::u16string window = Strip(Slice(text, start, 7));
  const std::u16string suffix = Last(window, 2);
  const std::u16string digits = First(window, Length(window) - 2);
  std::int64_t hour = IntegerOfText(First(digits, 2));
  const std::int64_t minute = IntegerOfText(Last(digits, 2));
  if (hour == 12) hour = 0;
  if (suffix == u"PM") hour += 12;
  return {hour, minute};
}

std::optional<std::u16string> FindDayLabel(const std::u16string& area) {
  std::array<const DayChoice*, DayChoices.size()> ordered{};
  std::transform(DayChoices.begin(), DayChoices.end(), ordered.begin(), [](const DayChoice& d) { return &d; });
  std::sort(ordered.begin(), ordered.end(), [](const DayChoice* a, const DayChoice* b) { return a->readerOrder < b->readerOrder; });
  for (const DayChoice* day : ordered) {
    if (Search(area, std::u16string(day->word)) != 0) return std::u16string(day->label);
  }
  return std::nullopt;
}

void ParseSchedule(const std::u16string& text, ScheduleState& state) {
  // The wake area ends at the first power-off keyword found, tested in the fixed order.
  std::int64_t areaEnd = Length(text);
  for (const OffFlag flag : OffReadOrder) {
    const std::int64_t at = Search(text, std::u16string(OffTypeOf(flag).keyword));
    if (at != 0) {
      areaEnd = at;
      break;
    }
  }
  const std::u16string wakeArea = First(text, areaEnd);

  const std::int64_t wakePos = Search(wakeArea, std::u16string(WakeKeywordRead));
  if (wakePos == 0) {
    state.wakeEnabled = 0;
  } else {
    state.wakeEnabled = 1;
    std::tie(state.wakeHour, state.wakeMinute) = ReadEventTime(text, wakePos + Length(WakeBeforeTime));
    if (std::optional<std::u16string> label = FindDayLabel(wakeArea)) state.wakeDayLabel = *label;
  }

  for (const OffFlag flag : OffReadOrder) {
    const PowerOffType& type = OffTypeOf(flag);
    const std::int64_t offPos = Search(text, std::u16string(type.keyword));
    if (offPos == 0) continue;
    SetOffType(state, flag);
    state.offEnabled = 1;
    std::tie(state.offHour, state.offMinute) = ReadEventTime(text, offPos + Length(type.beforeTime));
    if (std::optional<std::u16string> label = FindDayLabel(Slice(text, offPos, Length(text)))) state.offDayLabel = *label;
    return;
  }
  state.offShutdown = 0;
  state.offSleep = 0;
  state.offRestart = 0;
  state.offEnabled = 0;
}

void ReadSchedule(ProcessLauncher& launcher, ScheduleState& state) { ParseSchedule(CollectScheduleText(launcher), state); }

}  // namespace cadencor
