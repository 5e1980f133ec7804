// Real child processes, recorded: for tests that run the program against the stand-ins.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/head_start_launcher.h"
#include "platform/posix/posix_process.h"
#include "platform/process.h"
#include "platform/sudo_dialect.h"
#include "schedule/reader.h"

namespace cadencor::testing {

// Starts children for real and records each start as its program and parameter string.
class RealProcesses final : public ProcessLauncher {
 public:
  std::vector<std::u16string> started;
  // Programs run in place of others: the nth start of a program (counted from 1) runs this one.
  std::map<std::pair<std::u16string, int>, std::u16string> instead;

  // Starts pmset's listing now, as main does before the toolkit exists; the reader's start takes it.
  void StartScheduleAhead() {
    early_.emplace(real_, LinuxSudoDialect().pmset, std::u16string(ScheduleParameters), ScheduleStartOptions());
  }

  // The launcher behind, for a test that has the waits answer the system as main does.
  PosixProcessLauncher& Launcher() { return real_; }

  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override {
    started.push_back(program + parameters);
    const auto replaced = instead.find({program, ++starts_[program]});
    if (replaced != instead.end()) return real_.Start(replaced->second, parameters, options);
    return early_ ? early_->Start(program, parameters, options) : real_.Start(program, parameters, options);
  }

 private:
  PosixProcessLauncher real_;
  std::optional<HeadStartLauncher> early_;
  std::map<std::u16string, int> starts_;
};

}  // namespace cadencor::testing
