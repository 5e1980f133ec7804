#include "platform/head_start_launcher.h"

namespace cadencor {

HeadStartLauncher::HeadStartLauncher(ProcessLauncher& launcher, std::u16string program, std::u16string parameters,
                                     StartOptions options)
    : launcher_(launcher),
      program_(std::move(program)),
      parameters_(std::move(parameters)),
      options_(std::move(options)),
      early_(launcher_.Start(program_, parameters_, options_)) {}

std::unique_ptr<ChildProcess> HeadStartLauncher::Start(const std::u16string& program, const std::u16string& parameters,
                                                       const StartOptions& options) {
  if (early_ && program == program_ && parameters == parameters_ && options == options_) return std::move(early_);
  return launcher_.Start(program, parameters, options);
}

}  // namespace cadencor
