// Reads `pmset -g sched` output on standard input with the program's own reader and prints the
// two repeating events it finds, one line each, so that a Mac's real output can be checked:
//   wake <keyword> <day code> <HH:MM>     or  wake none
//   off <keyword> <day code> <HH:MM>      or  off none
// A day the reader does not know prints as "-". With the path of macOS's stored schedule
// (/Library/Preferences/SystemConfiguration/com.apple.AutoWake.plist) as its one parameter, the
// days pmset lists as "Some days" come from that file, as in the program. Exits 0.
#include <cstdio>
#include <iostream>
#include <string>

#include "base/text.h"
#include "platform/plist/plist_stored_schedule.h"
#include "schedule/reader.h"
#include "schedule/schedule_state.h"

using namespace cadencor;

namespace {

void PrintEvent(const char* name, bool enabled, const std::u16string& keyword, Days days, std::int64_t hour,
                std::int64_t minute) {
  if (!enabled) {
    std::printf("%s none\n", name);
    return;
  }
  const std::u16string code = DayCodeOf(days);
  std::printf("%s %s %s %02d:%02d\n", name, ToUtf8(keyword).c_str(), code.empty() ? "-" : ToUtf8(code).c_str(),
              static_cast<int>(hour), static_cast<int>(minute));
}

}  // namespace

int main(int argc, char** argv) {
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
  if (argc == 2) {
    PlistStoredScheduleReader reader;
    if (const std::optional<StoredSchedule> stored = reader.Read(FromUtf8(argv[1]))) TakeStoredDays(*stored, state);
  }
  PrintEvent("wake", state.wakeEnabled, state.wakeKeyword, state.wakeDays, state.wakeHour, state.wakeMinute);
  PrintEvent("off", state.offEnabled, OffKeyword(state), state.offDays, state.offHour, state.offMinute);
  return 0;
}
