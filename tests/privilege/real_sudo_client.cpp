// Runs the runner once against the real sudo, as whichever account started it, and prints what
// the user was shown, one "kind<TAB>title<TAB>text" line each (line feeds in texts as "\n").
// Standard input: the remembered password on the first line (empty for none), then the texts
// typed into the password dialogs. Arguments: the pmset stand-in's state file (its calls are
// logged beside it, in STATE_FILE.calls), then "cancel" to
// apply a schedule with both rows unticked instead of the usual two events. After what was shown,
// a last line "stored<TAB><TAB>text" gives the password saved in the store, if any.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/posix/posix_process.h"
#include "privilege/password_store.h"
#include "privilege/runner.h"
#include "schedule/writer.h"
#include "tests/support/fakes.h"

using namespace cadencor;

namespace {

std::string Escaped(const std::u16string& text) {
  std::string out;
  for (const char c : ToUtf8(text)) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cancel = argc == 3 && std::string(argv[2]) == "cancel";
  if (argc != 2 && !cancel) {
    std::fprintf(stderr, "usage: real_sudo_client STATE_FILE [cancel] < passwords\n");
    return 2;
  }
  ::setenv("CADENCOR_PMSET_STATE", argv[1], 1);
  ::setenv("CADENCOR_PMSET_LOG", (std::string(argv[1]) + ".calls").c_str(), 1);
  // macOS's stored schedule, which the stand-in writes as root through sudo.
  ::setenv("CADENCOR_SYSTEM_ROOT", (std::string(argv[1]) + ".root").c_str(), 1);

  std::string line;
  std::getline(std::cin, line);
  std::u16string remembered = FromUtf8(line);
  testing::ScriptedDialogs dialogs;
  while (std::getline(std::cin, line)) dialogs.answers.push_back(FromUtf8(line));

  ScheduleState schedule;
  schedule.wakeEnabled = !cancel;
  schedule.wakeDays = WeekdayBits(u"MTWRF");
  schedule.wakeHour = 8;
  schedule.offEnabled = !cancel;
  schedule.offType = OffFlag::Shutdown;
  schedule.offDays = EveryDay;
  schedule.offHour = 23;
  schedule.offMinute = 30;

  PosixProcessLauncher launcher;
  testing::MemoryCredentialStore store;
  const std::vector<std::u16string> commandLine;
  const RunnerServices services{launcher, dialogs, store, commandLine, LinuxSudoDialect()};
  RunPrivileged(services, BuildRepeatArguments(schedule, services.dialect.pmset), remembered);

  for (const auto& shown : dialogs.shown) {
    std::cout << Escaped(shown.kind) << '\t' << Escaped(shown.title) << '\t' << Escaped(shown.text) << '\n';
  }
  if (store.entry) std::cout << "stored\t\t" << Escaped(*store.entry) << '\n';
  return 0;
}
