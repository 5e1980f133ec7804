// Entry point: sets up the platform services and runs the program.
#include <QApplication>
#include <QOperatingSystemVersion>

#include <vector>

#include "app/shell.h"
#include "base/text.h"
#include "platform/head_start_launcher.h"
#include "platform/platform.h"
#include "platform/plist/plist_stored_schedule.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_app_support.h"
#include "platform/qt/qt_credential_store.h"
#include "platform/qt/qt_dates.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_uuids.h"
#include "schedule/reader.h"

using namespace cadencor;

namespace {

// The one place the build decides which system this is; everything else takes the value.
Platform ThisPlatform() {
#ifdef Q_OS_MACOS
  Platform mac = MacPlatform();
  mac.settingsEntry = SettingsEntryOfMacOs(QOperatingSystemVersion::current().majorVersion());
  return mac;
#else
  return LinuxPlatform();
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts: the termination signals come to this one alone.
  BlockTerminationSignals();
  const Platform platform = ThisPlatform();
  // pmset lists the schedule while Qt starts, so its answer is there when the window is built.
  PosixProcessLauncher posixProcesses;
  HeadStartLauncher processes(posixProcesses, platform.sudo.pmset, std::u16string(ScheduleParameters),
                              ScheduleStartOptions());

  QApplication application(argc, argv);
  TakeTerminationSignals();
  // The program's own parameters are what remains once Qt has taken its options (-style, a
  // session manager's -session) out of argv.
  std::vector<std::u16string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(FromUtf8(argv[i]));
  QApplication::setApplicationName(QStringLiteral("Cadencor"));
  // Before any window, so that what Qt writes itself is in French too.
  LoadQtFrench();
  UseSettingsEntryName(platform);
  UseProgramIcon(platform);
  QtToolkit toolkit(platform);
  // Every wait on pmset and sudo, the start-up read's included, keeps the windows answering, until
  // the toolkit goes: the head start's child, should it be left, is closed after it.
  const AnsweringWhileWaiting answering(posixProcesses, toolkit);
  QtDialogs dialogs(platform);
  QtDates dates;
  QtUuids uuids;
  PosixFiles files(UserAppSupportDirectory());
  QtCredentialStore credentials(platform.credentialWaitMs);
  PlistStoredScheduleReader storedSchedule;
  Program program({.toolkit = toolkit,
                   .dialogs = dialogs,
                   .processes = processes,
                   .files = files,
                   .credentials = credentials,
                   .dates = dates,
                   .uuids = uuids,
                   .storedSchedule = storedSchedule,
                   .arguments = arguments,
                   .platform = platform});
  return RunProgram(program);
}
