#include "schedule/reader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <tuple>

#include "base/text.h"

namespace cadencor {

namespace {

std::int64_t Length(std::u16string_view text) { return static_cast<std::int64_t>(text.size()); }

}  // namespace

bool OpensOneTimeEvents(const std::u16string& line) { return Search(line, u"Scheduled power events") != 0; }

StartOptions ScheduleStartOptions() {
  StartOptions options;
  options.pipeError = true;  // its last complaint tells the user why the schedule is unreadable
  return options;
}

CollectedSchedule CollectScheduleText(ProcessLauncher& launcher, const std::u16string& pmset, int limitMs) {
  CollectedSchedule collected;
  std::unique_ptr<ChildProcess> child =
      launcher.Start(pmset, std::u16string(ScheduleParameters), ScheduleStartOptions());
  if (!child) return collected;

  // The wait sleeps in the kernel on pmset's pipes; its output is kept until it has ended.
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  const auto noteErrors = [&] {
    for (std::u16string line = child->ReadErrorLine(); !line.empty(); line = child->ReadErrorLine()) {
      collected.lastError = line;
    }
  };
  while (true) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    const ChildProgress progress =
        child->WaitForErrorLineOrEnd(static_cast<int>(std::max<long long>(left, 0)), std::u16string());
    if (progress == ChildProgress::ErrorLine) {
      noteErrors();
    } else if (progress == ChildProgress::Ended) {
      break;
    } else {
      // Silent, or done with its output but still running: either way it has not answered.
      (void)child->Stop(StopGraceMs);
      noteErrors();
      child->Close();
      return collected;
    }
  }
  noteErrors();

  // One-time events (updates, alarms) follow the repeating ones; their "restart" or "shutdown"
  // would otherwise be read as the repeating power-off event.
  bool oneTimeSection = false;
  while (child->Running()) {
    const std::u16string line = child->ReadLine();
    if (!oneTimeSection && OpensOneTimeEvents(line)) oneTimeSection = true;
    if (!oneTimeSection) collected.text += line;
  }
  collected.readable = child->WaitForExit(0) == 0;
  child->Close();
  return collected;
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

std::optional<Days> FindDays(const std::u16string& area) {
  std::array<const DayChoice*, DayChoices.size()> ordered{};
  std::transform(DayChoices.begin(), DayChoices.end(), ordered.begin(), [](const DayChoice& d) { return &d; });
  std::sort(ordered.begin(), ordered.end(),
            [](const DayChoice* a, const DayChoice* b) { return a->readerOrder < b->readerOrder; });
  for (const DayChoice* day : ordered) {
    if (Search(area, std::u16string(day->word)) != 0) return day->days;
  }
  if (Search(area, std::u16string(SomeDaysWord)) != 0) return SomeDaysUnknown;
  return std::nullopt;
}

void ParseSchedule(const std::u16string& text, ScheduleState& state) {
  // The wake area ends at the first power-off keyword found, tested in the fixed order.
  std::int64_t areaEnd = Length(text);
  for (const OffFlag flag : OffTestOrder) {
    const std::int64_t at = Search(text, std::u16string(OffTypeOf(flag).keyword));
    if (at != 0) {
      areaEnd = at;
      break;
    }
  }
  const std::u16string wakeArea = First(text, areaEnd);

  const WakeType* wake = nullptr;
  std::int64_t wakePos = 0;
  for (const WakeType& type : WakeTypes) {
    wakePos = Search(wakeArea, std::u16string(type.searched));
    if (wakePos != 0) {
      wake = &type;
      break;
    }
  }
  if (wake == nullptr) {
    state.wakeEnabled = false;
  } else {
    state.wakeEnabled = true;
    state.wakeKeyword = std::u16string(wake->keyword);
    // The time follows the word and " at ".
    const std::int64_t timeAt = wakePos + Length(wake->listed) + 4;
    std::tie(state.wakeHour, state.wakeMinute) = ReadEventTime(text, timeAt);
    if (std::optional<Days> days = FindDays(wakeArea)) state.wakeDays = *days;
  }

  for (const OffFlag flag : OffTestOrder) {
    const PowerOffType& type = OffTypeOf(flag);
    const std::int64_t offPos = Search(text, std::u16string(type.keyword));
    if (offPos == 0) continue;
    state.offType = flag;
    state.offEnabled = true;
    std::tie(state.offHour, state.offMinute) = ReadEventTime(text, offPos + Length(type.beforeTime));
    if (std::optional<Days> days = FindDays(Slice(text, offPos, Length(text)))) state.offDays = *days;
    return;
  }
  state.offType.reset();
  state.offEnabled = false;
}

namespace {

// The stored event's days, when it is the event pmset listed: the same type word and time, and
// days that pmset lists as "Some days" (a file that says otherwise is not the one pmset read).
std::optional<Days> AgreeingDays(const std::optional<StoredEvent>& stored, std::u16string_view type, std::int64_t hour,
                                 std::int64_t minute) {
  if (!stored || stored->eventType != type || stored->time != hour * 60 + minute) return std::nullopt;
  const std::int64_t days = stored->weekdays;
  if (days <= 0 || days > EveryDay || DayChoiceOf(static_cast<Days>(days)) != nullptr) return std::nullopt;
  return static_cast<Days>(days);
}

}  // namespace

void TakeStoredDays(const StoredSchedule& stored, ScheduleState& state) {
  if (state.wakeEnabled && state.wakeDays == SomeDaysUnknown) {
    const std::u16string listed = ListedWakeType(state.wakeKeyword);
    if (auto days = AgreeingDays(stored.powerOn, listed, state.wakeHour, state.wakeMinute)) state.wakeDays = *days;
  }
  if (state.offEnabled && state.offDays == SomeDaysUnknown) {
    if (auto days = AgreeingDays(stored.powerOff, OffKeyword(state), state.offHour, state.offMinute))
      state.offDays = *days;
  }
}

CollectedSchedule ReadSchedule(const ScheduleSources& sources, ScheduleState& state) {
  CollectedSchedule collected = CollectScheduleText(sources.processes, sources.pmset);
  ParseSchedule(collected.text, state);
  // The file is read only when pmset's listing leaves days unnamed.
  const bool someDays = (state.wakeEnabled && state.wakeDays == SomeDaysUnknown) ||
                        (state.offEnabled && state.offDays == SomeDaysUnknown);
  if (someDays) {
    if (const std::optional<StoredSchedule> stored = sources.stored.Read(sources.storedPath)) {
      TakeStoredDays(*stored, state);
    }
  }
  return collected;
}

}  // namespace cadencor
