// Entry point: sets up the platform services and runs the program.
#include <QApplication>

#include <vector>

#include "app/shell.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_dates.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_toolkit.h"
#include "schedule/text.h"

namespace {

using namespace cadencor;

// Placeholders until the files and credential store are in.
class NoFiles final : public Files {
 public:
  std::u16string AppSupportDirectory() override { return {}; }
  bool CanOpenDirectory(const std::u16string&) override { return false; }
  bool CreateDirectory(const std::u16string&) override { return false; }
  std::unique_ptr<UnitReader> OpenForReading(const std::u16string&) override { return nullptr; }
};
class NoCredentials final : public CredentialStore {
 public:
  std::optional<std::u16string> Find() override { return std::nullopt; }
  void Store(const std::u16string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  // The parameters as given, before Qt takes its own options out of argv.
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(FromUtf8(argv[i]));

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Cadencor"));
  QtToolkit toolkit;
  QtDialogs dialogs;
  QtDates dates;
  PosixProcessLauncher processes;
  NoFiles files;
  NoCredentials credentials;
  Program program({toolkit, dialogs, processes, files, credentials, dates, arguments});
  return RunProgram(program);
}
