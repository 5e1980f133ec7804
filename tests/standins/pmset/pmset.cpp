// Stand-in for macOS pmset, for machines that lack it: `pmset -g sched` and `pmset repeat`,
// with pmset's output format, messages and exit status. The schedule lives in a text file
// named by CADENCOR_PMSET_STATE (or a default beside the build), one entry a line:
//   repeat <type as printed> <day letters MTWRFSU> <hour 0-23> <minute>
//   once <text>      a one-time event, listed as " [n]  <text>"
//   notice           an empty schedule prints "No scheduled events." instead of nothing
//   # ...            a comment
// `repeat` rewrites the repeating entries and keeps the others.
// When CADENCOR_PMSET_LOG names a file, each call appends its arguments there as one line, so
// tests can count the calls that reached pmset.
// Each accepted `repeat` also writes macOS's stored schedule, a binary property list, as macOS
// does: <root>/Library/Preferences/SystemConfiguration/com.apple.AutoWake.plist, the root named
// by CADENCOR_SYSTEM_ROOT (or a default beside the build, never the machine's own /Library);
// its other keys are kept.
// CADENCOR_PMSET_REPEAT_STORES plays a Mac whose schedule something else manages: `repeat`
// checks its words and exits 0 as usual, but stores only its first group ("first") or leaves
// the old schedule as it was ("old").
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Kind { Wake, Off };

struct RepeatEvent {
  std::string type;   // as printed
  unsigned days = 0;  // bit 0 Monday ... bit 6 Sunday
  int hour = 0;
  int minute = 0;
};

struct State {
  std::optional<RepeatEvent> wake;
  std::optional<RepeatEvent> off;
  std::vector<std::string> others;  // lines kept as they are: one-time events, notice, comments
};

constexpr const char* DayLetters = "mtwrfsu";
constexpr const char* DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<Kind> KindOfPrinted(const std::string& type) {
  if (type == "wakepoweron" || type == "wake" || type == "poweron") return Kind::Wake;
  if (type == "sleep" || type == "shutdown" || type == "restart") return Kind::Off;
  return std::nullopt;
}

std::string StatePath() {
  const char* path = std::getenv("CADENCOR_PMSET_STATE");
  return path != nullptr && *path != '\0' ? path : CADENCOR_PMSET_DEFAULT_STATE;
}

unsigned DayBits(const std::string& text) {
  unsigned bits = 0;
  for (const char c : Lower(text)) {
    if (const char* at = std::strchr(DayLetters, c); at != nullptr && c != '\0') bits |= 1u << (at - DayLetters);
  }
  return bits;
}

State Load(const std::string& path) {
  State state;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    RepeatEvent event;
    std::string days;
    if (word == "repeat" && words >> event.type >> days >> event.hour >> event.minute) {
      event.days = DayBits(days);
      if (const std::optional<Kind> kind = KindOfPrinted(event.type)) {
        (*kind == Kind::Wake ? state.wake : state.off) = event;
        continue;
      }
    }
    if (word != "repeat") state.others.push_back(line);
  }
  return state;
}

bool Save(const std::string& path, const State& state) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const std::optional<RepeatEvent>& event : {state.wake, state.off}) {
      if (!event) continue;
      std::string days;
      for (int d = 0; d < 7; ++d) {
        if (event->days & (1u << d)) days += static_cast<char>(std::toupper(static_cast<unsigned char>(DayLetters[d])));
      }
      out << "repeat " << event->type << ' ' << days << ' ' << event->hour << ' ' << event->minute << '\n';
    }
    for (const std::string& line : state.others) out << line << '\n';
    out.flush();
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string SystemRoot() {
  const char* root = std::getenv("CADENCOR_SYSTEM_ROOT");
  return root != nullptr && *root != '\0' ? root : CADENCOR_PMSET_DEFAULT_ROOT;
}

constexpr const char* StoredFolder = "/Library/Preferences/SystemConfiguration";
constexpr const char* StoredFile = "/com.apple.AutoWake.plist";

// The root and the folders under it, as far as they are missing.
void MakeFolders(const std::string& root, const std::string& folders) {
  ::mkdir(root.c_str(), 0755);
  for (std::size_t at = 1; at <= folders.size(); ++at) {
    if (at == folders.size() || folders[at] == '/') ::mkdir((root + folders.substr(0, at)).c_str(), 0755);
  }
}

plist_t StoredEvent(const RepeatEvent& event) {
  plist_t dict = plist_new_dict();
  plist_dict_set_item(dict, "eventtype", plist_new_string(event.type.c_str()));
  plist_dict_set_item(dict, "time", plist_new_uint(static_cast<uint64_t>(event.hour * 60 + event.minute)));
  plist_dict_set_item(dict, "weekdays", plist_new_uint(event.days));
  return dict;
}

// The stored schedule as macOS keeps it: the two repeating events, other keys left as they were.
bool SaveStored(const State& state) {
  const std::string root = SystemRoot();
  MakeFolders(root, StoredFolder);
  const std::string path = root + StoredFolder + StoredFile;
  plist_t plist = nullptr;
  {
    std::ifstream in(path, std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto length = static_cast<uint32_t>(old.size());
    if (!old.empty() && plist_is_binary(old.data(), length) != 0) plist_from_bin(old.data(), length, &plist);
    else if (!old.empty()) plist_from_xml(old.data(), length, &plist);
  }
  if (plist == nullptr || plist_get_node_type(plist) != PLIST_DICT) {
    if (plist != nullptr) plist_free(plist);
    plist = plist_new_dict();
  }
  const std::pair<const char*, const std::optional<RepeatEvent>*> events[] = {{"RepeatingPowerOn", &state.wake},
                                                                              {"RepeatingPowerOff", &state.off}};
  for (const auto& [key, event] : events) {
    if (*event) {
      plist_dict_set_item(plist, key, StoredEvent(**event));
    } else if (plist_dict_get_item(plist, key) != nullptr) {
      plist_dict_remove_item(plist, key);
    }
  }
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(plist, &bytes, &length);
  plist_free(plist);
  if (bytes == nullptr) return false;
  const std::string temporary = path + ".new";
  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes, length);
    out.flush();
    written = static_cast<bool>(out);
  }
  std::free(bytes);
  return written && std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string DaysText(unsigned days) {
  if (days == 0x7F) return "every day";
  if (days == 0x1F) return "weekdays only";
  if (days == 0x60) return "weekends only";
  for (int d = 0; d < 7; ++d) {
    if (days == (1u << d)) return DayNames[d];
  }
  return "Some days";
}

// 12-hour clock as pmset prints it: hour 0 stays 0 (0:30AM), noon is 12:00PM.
std::string TimeText(int hour, int minute) {
  char text[32];
  const int shown = hour > 12 ? hour - 12 : hour;
  std::snprintf(text, sizeof text, "%d:%02d%s", shown, minute, hour < 12 ? "AM" : "PM");
  return text;
}

int PrintSchedule() {
  const State state = Load(StatePath());
  bool printed = false;
  if (state.wake || state.off) {
    std::printf("Repeating power events:\n");
    for (const std::optional<RepeatEvent>& event : {state.wake, state.off}) {
      if (event)
        std::printf("  %s at %s %s\n", event->type.c_str(), TimeText(event->hour, event->minute).c_str(),
                    DaysText(event->days).c_str());
    }
    printed = true;
  }
  bool notice = false;
  int index = 0;
  for (const std::string& line : state.others) {
    if (line == "notice") notice = true;
    if (line.rfind("once ", 0) != 0) continue;
    if (index == 0) std::printf("Scheduled power events:\n");
    std::printf(" [%d]  %s\n", index++, line.substr(5).c_str());
    printed = true;
  }
  if (!printed && notice) std::printf("No scheduled events.\n");
  return 0;
}

std::string StoresOnly() {
  const char* stores = std::getenv("CADENCOR_PMSET_REPEAT_STORES");
  return stores != nullptr ? stores : "";
}

int Usage() {
  std::printf("Usage: pmset <options>\nSee pmset(1) for details: 'man pmset'\n");
  return 1;
}

int BadlyFormatted() {
  std::fprintf(stderr, "Error: badly formatted repeating power event\n");
  std::fflush(stderr);
  return Usage();
}

// "HH:mm:ss", one or two digits each; only hour and minute are kept.
bool ParseTime(const std::string& text, int& hour, int& minute) {
  int fields[3] = {0, 0, 0};
  std::size_t i = 0;
  for (int f = 0; f < 3; ++f) {
    const std::size_t begin = i;
    while (i < text.size() && i - begin < 2 && std::isdigit(static_cast<unsigned char>(text[i]))) {
      fields[f] = fields[f] * 10 + (text[i] - '0');
      ++i;
    }
    if (i == begin) return false;
    if (f < 2 && (i >= text.size() || text[i++] != ':')) return false;
  }
  if (i != text.size() || fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return false;
  hour = fields[0];
  minute = fields[1];
  return true;
}

int Repeat(const std::vector<std::string>& words) {
  State next;
  if (words.empty()) return BadlyFormatted();
  if (words[0] != "cancel") {  // cancel only in lower case; any other case is read as a type
    for (std::size_t i = 0; i < words.size(); i += 3) {
      std::string type = Lower(words[i]);
      if (type == "wakeorpoweron") type = "wakepoweron";
      else if (type == "wakepoweron") type.clear();  // the printed word is not taken as input
      const std::optional<Kind> kind = type.empty() ? std::nullopt : KindOfPrinted(type);
      if (!kind) {
        std::printf("Error: Unspecified scheduled event type\n");
        std::fflush(stdout);
        return BadlyFormatted();
      }
      RepeatEvent event{type, 0, 0, 0};
      if (i + 2 >= words.size()) return BadlyFormatted();
      event.days = DayBits(words[i + 1]);
      if (event.days == 0 || !ParseTime(words[i + 2], event.hour, event.minute)) return BadlyFormatted();
      // A later group of a kind replaces the earlier; a Mac that takes only the first drops it.
      if (i == 0 || StoresOnly() != "first") (*kind == Kind::Wake ? next.wake : next.off) = event;
    }
  }
  const char* viaStandIn = std::getenv("CADENCOR_STANDIN_SUDO");
  const bool privileged = ::geteuid() == 0 || (viaStandIn != nullptr && std::string(viaStandIn) == "1");
  if (!privileged) {
    std::fprintf(stderr, "pmset: Must be run as root to modify settings\n");
    return 1;
  }
  const std::string path = StatePath();
  if (StoresOnly() == "old") return 0;
  next.others = Load(path).others;
  if (!Save(path, next)) {
    std::fprintf(stderr, "pmset: cannot write %s\n", path.c_str());
    return 1;
  }
  if (!SaveStored(next)) {
    std::fprintf(stderr, "pmset: cannot write the stored schedule under %s\n", SystemRoot().c_str());
    return 1;
  }
  return 0;
}

void LogCall(const std::vector<std::string>& words) {
  const char* path = std::getenv("CADENCOR_PMSET_LOG");
  if (path == nullptr || *path == '\0') return;
  std::ofstream log(path, std::ios::app);
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  log << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  LogCall(words);
  if (words.size() == 2 && Lower(words[0]) == "-g" && Lower(words[1]) == "sched") return PrintSchedule();
  if (!words.empty() && Lower(words[0]) == "repeat")
    return Repeat(std::vector<std::string>(words.begin() + 1, words.end()));
  return Usage();
}
