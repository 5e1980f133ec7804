// Runs the runner once against the real sudo, as whichever account started it, and prints what
// the user was shown, one "kind<TAB>title<TAB>text" line each (line feeds in texts as "\n").
// Standard input: the remembered password on the first line (empty for none), then the texts
// typed into the password dialogs. Arguments: the pmset stand-in's state file (its calls are
// logged beside it, in STATE_FILE.calls), then "cancel" to apply a schedule with both rows
// unticked instead of the usual two events, "slow" to run slow_command (which writes its
// process id into STATE_FILE.pid) with the runner's bounds cut to a few seconds, "other" to run
// /bin/true in pmset's place (which no rule allows), or "late" or "late2" to answer the first
// password dialog, or the first two, after 4 s. After what was shown, a line
// "reason<TAB><TAB>text" gives the reason the run hands back, if any, and a line
// "stored<TAB><TAB>text" the password saved in the store, if any; after a slow run,
// "outcome<TAB><TAB>name" and "sudo<TAB><TAB>process id" follow.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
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

// Starts children for real and notes the id of the last one.
class NotingLauncher final : public ProcessLauncher {
 public:
  pid_t last = -1;
  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override {
    std::unique_ptr<ChildProcess> child = real_.Start(program, parameters, options);
    if (child) last = dynamic_cast<const PosixChildProcess&>(*child).Pid();
    return child;
  }

 private:
  PosixProcessLauncher real_;
};

const char* OutcomeName(const RunResult& result) {
  switch (result.outcome) {
    case RunOutcome::Applied:
      return "applied";
    case RunOutcome::Refused:
      return "refused";
    case RunOutcome::Failed:
      return "failed";
    case RunOutcome::TimedOut:
      return result.killed ? "timed out, killed" : "timed out";
    case RunOutcome::DryRun:
      return "dry run";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[2] : "";
  const bool cancel = mode == "cancel";
  const bool slow = mode == "slow";
  const int late = mode == "late" ? 1 : mode == "late2" ? 2 : 0;
  if (argc != 2 && !cancel && !slow && late == 0 && mode != "other") {
    std::fprintf(stderr, "usage: real_sudo_client STATE_FILE [cancel|slow|other|late|late2] < passwords\n");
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
  // Typed after sudo's passwd_timeout (3 s for the account).
  int asked = 0;
  dialogs.onPassword = [&asked, late] {
    if (asked++ < late) std::this_thread::sleep_for(std::chrono::seconds(4));
  };

  ScheduleState schedule;
  schedule.wakeEnabled = !cancel;
  schedule.wakeDays = WeekdayBits(u"MTWRF");
  schedule.wakeHour = 8;
  schedule.offEnabled = !cancel;
  schedule.offType = OffFlag::Shutdown;
  schedule.offDays = EveryDay;
  schedule.offHour = 23;
  schedule.offMinute = 30;

  NotingLauncher launcher;
  testing::MemoryCredentialStore store;
  const std::vector<std::u16string> commandLine;
  RunnerServices services{launcher, dialogs, store, commandLine, LinuxSudoDialect()};
  std::u16string arguments = BuildRepeatArguments(schedule);
  if (slow) {
    // The command the account may run slowly, in pmset's place.
    services.sudo.pmset = u"slow_command";
    arguments = u" " + FromUtf8(argv[1]) + u".pid";
    services.answerWaitMs = 2000;
    services.exitWaitMs = 1000;
  }
  if (mode == "other") services.sudo.pmset = u"/bin/true";
  const RunResult result = RunPrivileged(services, arguments, remembered);

  for (const auto& shown : dialogs.shown) {
    std::cout << Escaped(shown.kind) << '\t' << Escaped(shown.title) << '\t' << Escaped(shown.text) << '\n';
  }
  if (!result.reason.empty()) std::cout << "reason\t\t" << Escaped(result.reason) << '\n';
  if (store.entry) std::cout << "stored\t\t" << Escaped(*store.entry) << '\n';
  if (slow) std::cout << "outcome\t\t" << OutcomeName(result) << "\nsudo\t\t" << launcher.last << '\n';
  return 0;
}
