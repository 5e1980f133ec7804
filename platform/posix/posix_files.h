// Files and directories through POSIX calls; serves macOS and Linux alike.
#pragma once

#include <string>

#include "platform/files.h"

namespace cadencor {

// The cause of a failed write, from the system's error number.
WriteError WriteErrorOf(int error);

class PosixFiles : public Files {
 public:
  // appSupportDirectory: the user's application-support directory as the desktop reports it
  // (found by the toolkit layer, so this code stays free of it), or "".
  explicit PosixFiles(std::u16string appSupportDirectory);

  std::u16string AppSupportDirectory() override;
  bool CanOpenDirectory(const std::u16string& path) override;
  bool CreateDirectory(const std::u16string& path) override;
  std::unique_ptr<UnitReader> OpenForReading(const std::u16string& path) override;
  bool Erase(const std::u16string& path) override;
  std::optional<WriteError> WriteWhole(const std::u16string& path, const std::string& bytes) override;

 private:
  std::u16string appSupportDirectory_;
};

}  // namespace cadencor
