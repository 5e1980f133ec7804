// Prints the arguments "Appliquer" hands pmset for a schedule, one a line, so that a Mac's CI can
// run the program's own call with the real pmset. The schedule comes on standard input in the
// form read_schedule prints, one line an event (a missing line is no event):
//   wake <keyword> <day code> <HH:MM>     or  wake none
//   off <keyword> <day code> <HH:MM>      or  off none
// where "-" stands for a keyword or day code that the record leaves empty. The arguments are the
// writer's string on the Mac, split as the process layer splits it, without the sudo option and
// the pmset path before them. Exits 0, or 2 with the reason on standard error and nothing
// printed when a line does not read.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/process.h"
#include "schedule/schedule_state.h"
#include "schedule/writer.h"

using namespace cadencor;

namespace {

// Digits after an optional minus sign: the record keeps any number, as the writer copies it.
bool IsNumber(const std::string& text) {
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

bool ReadTime(const std::string& text, std::int64_t& hour, std::int64_t& minute) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || !IsNumber(text.substr(0, colon)) || !IsNumber(text.substr(colon + 1))) {
    return false;
  }
  hour = IntegerOfText(FromUtf8(text.substr(0, colon)));
  minute = IntegerOfText(FromUtf8(text.substr(colon + 1)));
  return true;
}

std::u16string OrEmpty(const std::string& word) { return word == "-" ? std::u16string() : FromUtf8(word); }

bool IsWakeKeyword(const std::u16string& keyword) {
  if (keyword.empty()) return true;
  for (const WakeType& type : WakeTypes) {
    if (type.keyword == keyword) return true;
  }
  return false;
}

// One line into the record; the reason when it does not read.
std::string ReadLine(const std::string& line, ScheduleState& state, bool& sawWake, bool& sawOff) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  if (words.empty()) return {};
  const bool wake = words[0] == "wake";
  if (!wake && words[0] != "off") return "neither a wake nor an off line";
  bool& seen = wake ? sawWake : sawOff;
  if (seen) return "a second " + words[0] + " line";
  seen = true;
  if (words.size() == 2 && words[1] == "none") return {};
  if (words.size() != 4) return "not <keyword> <day code> <HH:MM>, nor none";
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  if (!ReadTime(words[3], hour, minute)) return "no HH:MM time";
  const std::u16string keyword = OrEmpty(words[1]);
  if (wake) {
    if (!IsWakeKeyword(keyword)) return "no wake-type keyword";
    state.wakeEnabled = true;
    state.wakeKeyword = keyword;
    state.wakeDays = WeekdayBits(OrEmpty(words[2]));
    state.wakeHour = hour;
    state.wakeMinute = minute;
    return {};
  }
  if (!keyword.empty()) {
    for (const PowerOffType& type : PowerOffTypes) {
      if (type.keyword == keyword) state.offType = type.flag;
    }
    if (!state.offType) return "no power-off keyword";
  }
  state.offEnabled = true;
  state.offDays = WeekdayBits(OrEmpty(words[2]));
  state.offHour = hour;
  state.offMinute = minute;
  return {};
}

}  // namespace

int main() {
  ScheduleState state;
  bool sawWake = false;
  bool sawOff = false;
  int number = 0;
  for (std::string line; std::getline(std::cin, line);) {
    ++number;
    if (const std::string problem = ReadLine(line, state, sawWake, sawOff); !problem.empty()) {
      std::fprintf(stderr, "repeat_arguments: line %d, \"%s\": %s\n", number, line.c_str(), problem.c_str());
      return 2;
    }
  }
  const std::vector<std::u16string> arguments = SplitParameters(BuildRepeatArguments(state));
  for (const std::u16string& argument : arguments) std::printf("%s\n", ToUtf8(argument).c_str());
  return 0;
}
