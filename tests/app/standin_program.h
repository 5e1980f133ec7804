// The whole program on the real toolkit and real child processes, for tests that put the
// stand-ins first on the search path: the pmset stand-in's schedule in a scratch file, and every
// process the program starts recorded.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/head_start_launcher.h"
#include "platform/platform.h"
#include "platform/plist/plist_stored_schedule.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_dates.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_uuids.h"
#include "platform/sudo_dialect.h"
#include "schedule/reader.h"
#include "tests/support/fakes.h"
#include "tests/support/real_processes.h"
#include "tests/support/test_program.h"
#include "tests/support/watchdog.h"

namespace cadencor::testing {

// One platform variant or the other on the stand-ins: sudo and pmset by name on the search path,
// the stored schedule under root, as the pmset stand-in writes it there.
inline Platform StandInPlatform(bool mac, const QString& root) {
  Platform platform = mac ? MacPlatform() : LinuxPlatform();
  platform.sudo.sudo = u"sudo";
  platform.sudo.pmset = u"pmset";
  platform.storedSchedulePath = root.toStdU16String() + StoredScheduleFile;
  return platform;
}

struct StandInProgram {
  WorkingDirectoryKeeper workingDirectory;  // the macOS variant's toolkit moves it
  QTemporaryDir dir;
  Platform platform;
  QtToolkit toolkit{platform};
  ScriptedDialogs dialogs;
  RealProcesses processes;
  // The application-support folder, in the scratch folder: the old Config file goes in its pmset/.
  PosixFiles files{dir.filePath(QStringLiteral("support")).toStdU16String()};
  MemoryCredentialStore credentials;
  SetClock dates;
  QtUuids uuids;
  PlistStoredScheduleReader storedSchedule;
  ServicesBuilder services;
  Program program{services.Build(toolkit, {.dialogs = &dialogs,
                                           .processes = &processes,
                                           .files = &files,
                                           .credentials = &credentials,
                                           .dates = &dates,
                                           .storedSchedule = &storedSchedule,
                                           .platform = platform})};

  // A row whose run goes otherwise than the row expects leaves the loop waiting for ever: it
  // fails, named, well before CTest's time-out. Rows take a few seconds, the slowest some twenty.
  Watchdog watchdog{std::chrono::seconds(90), "the program"};

  // The pmset stand-in starts from this schedule file; the sudo stand-in speaks the variant's dialogue.
  explicit StandInProgram(const QByteArray& schedule, bool mac = false)
      : platform(StandInPlatform(mac, dir.filePath(QStringLiteral("root")))) {
    QDir(dir.path()).mkdir(QStringLiteral("support"));
    QFile file(StatePath());
    if (file.open(QIODevice::WriteOnly)) file.write(schedule);
    qputenv("CADENCOR_PMSET_STATE", QFile::encodeName(StatePath()));
    qputenv("CADENCOR_SYSTEM_ROOT", QFile::encodeName(dir.filePath(QStringLiteral("root"))));
    qputenv("CADENCOR_SUDO_DIALECT", mac ? "macos" : "linux");
  }

  // macOS's stored schedule, where the pmset stand-in writes it and the program reads it.
  QString StoredPath() const { return QString::fromStdU16String(platform.storedSchedulePath); }
  QString StatePath() const { return dir.filePath(QStringLiteral("pmset-state")); }
  QString ConfigPath() const { return dir.filePath(QStringLiteral("support/pmset/Config")); }

  // The schedule changed behind the program's back, as pmset in a terminal would change it.
  void SetState(const QByteArray& schedule) const {
    QFile file(StatePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(schedule);
  }

  QByteArray State() const {
    QFile file(StatePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

}  // namespace cadencor::testing
