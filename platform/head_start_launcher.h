// A launcher that starts one command ahead of time, so that the command runs while the rest of the
// program starts up; the first Start of that same command takes the child already running.
#pragma once

#include <memory>
#include <string>

#include "platform/process.h"

namespace cadencor {

class HeadStartLauncher final : public ProcessLauncher {
 public:
  // Starts program with parameters and options through launcher at once.
  HeadStartLauncher(ProcessLauncher& launcher, std::u16string program, std::u16string parameters,
                    StartOptions options = {});

  // The child started ahead for the same program, parameters and options, once; otherwise (and
  // when the early start failed) a new start through the launcher.
  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override;

 private:
  ProcessLauncher& launcher_;
  std::u16string program_;
  std::u16string parameters_;
  StartOptions options_;
  std::unique_ptr<ChildProcess> early_;
};

}  // namespace cadencor
