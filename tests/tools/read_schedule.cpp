// Reads `pmset -g sched` output on standard input with the program's own reader and prints the
// two repeating events it finds, one line each, so that a Mac's real output can be checked:
//   wake <keyword> <day code> <HH:MM>     or  wake none
//   off <keyword> <day code> <HH:MM>      or  off none
// A day the reader does not know prints as "-". Exits 0.
#include <cstdio>
#include <iostream>
#include <string>

#include "base/text.h"
#include "schedule/reader.h"
#include "schedule/schedule_state.h"

using namespace cadencor;

namespace {

void PrintEvent(const char* name, bool enabled, const std::u16string& keyword, const std::u16string& dayLabel,
                std::int64_t hour, std::int64_t minute) {
  if (!enabled) {
    std::printf("%s none\n", name);
    return;
  }
  const std::u16string code = DayCodeOfLabel(dayLabel);
  std::printf("%s %s %s %02d:%02d\n", name, ToUtf8(keyword).c_str(), code.empty() ? "-" : ToUtf8(code).c_str(),
              static_cast<int>(hour), static_cast<int>(minute));
}

}  // namespace

int main() {
  // The lines joined without their line feeds, up to the one-time section, as the reader
  // collects them from pmset.
  std::u16string text;
  for (std::string line; std::getline(std::cin, line);) {
    const std::u16string decoded = FromUtf8(line);
    if (OpensOneTimeEvents(decoded)) break;
    text += decoded;
  }
  ScheduleState state;
  ParseSchedule(text, state);
  PrintEvent("wake", state.wakeEnabled, state.wakeKeyword, state.wakeDayLabel, state.wakeHour, state.wakeMinute);
  PrintEvent("off", state.offEnabled, OffKeyword(state), state.offDayLabel, state.offHour, state.offMinute);
  return 0;
}
