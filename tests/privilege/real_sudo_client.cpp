// Runs the runner once against the real sudo, as whichever account started it, and prints what
// the user was shown, one "kind<TAB>title<TAB>text" line each (line feeds in texts as "\n").
// Standard input: the remembered password on the first line (empty for none), then the texts
// typed into the password dialogs. Argument: the pmset stand-in's state file.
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
  if (argc != 2) {
    std::fprintf(stderr, "usage: real_sudo_client STATE_FILE < passwords\n");
    return 2;
  }
  ::setenv("CADENCOR_PMSET_STATE", argv[1], 1);

  std::string line;
  std::getline(std::cin, line);
  std::u16string remembered = FromUtf8(line);
  testing::ScriptedDialogs dialogs;
  while (std::getline(std::cin, line)) dialogs.answers.push_back(FromUtf8(line));

  ScheduleState schedule;
  schedule.wakeEnabled = true;
  schedule.wakeDayCode = u"MTWRF";
  schedule.wakeHour = 8;
  schedule.offEnabled = true;
  schedule.offType = OffFlag::Shutdown;
  schedule.offDayCode = u"MTWRFSU";
  schedule.offHour = 23;
  schedule.offMinute = 30;

  PosixProcessLauncher launcher;
  testing::MemoryCredentialStore store;
  const std::vector<std::u16string> commandLine;
  const RunnerServices services{launcher, dialogs, store, commandLine};
  RunPrivileged(services, BuildRepeatArguments(schedule), remembered);

  for (const auto& shown : dialogs.shown) {
    std::cout << Escaped(shown.kind) << '\t' << Escaped(shown.title) << '\t' << Escaped(shown.text) << '\n';
  }
  return 0;
}
