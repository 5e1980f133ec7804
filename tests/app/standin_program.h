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
#include "tests/support/test_program.h"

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

// The Qt dates with a clock the test sets: Wednesday 16 December 2026 at noon unless told.
class SetClock final : public Dates {
 public:
  LocalTime now{2026, 12, 16, 12, 0};
  std::u16string Format(const std::u16string& mask, std::int64_t seconds) override {
    return real_.Format(mask, seconds);
  }
  LocalTime Now() override { return now; }

 private:
  QtDates real_;
};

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
  Program program{
      Services{toolkit, dialogs, processes, files, credentials, dates, uuids, storedSchedule, {}, platform}};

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

  QByteArray State() const {
    QFile file(StatePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

}  // namespace cadencor::testing
