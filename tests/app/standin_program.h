// The whole program on the real toolkit and real child processes, for tests that put the
// stand-ins first on the search path: the pmset stand-in's schedule in a scratch file, and every
// process the program starts recorded.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/head_start_launcher.h"
#include "platform/platform.h"
#include "platform/sudo_dialect.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_dates.h"
#include "platform/qt/qt_toolkit.h"
#include "schedule/reader.h"
#include "tests/support/fakes.h"

namespace cadencor::testing {

// Starts children for real and records each start as its program and parameter string.
class RecordingLauncher final : public ProcessLauncher {
 public:
  std::vector<std::u16string> started;

  // Starts pmset's listing now, as main does before the toolkit exists; the reader's start takes it.
  void StartScheduleAhead() {
    early_.emplace(real_, LinuxSudoDialect().pmset, std::u16string(ScheduleParameters), ScheduleStartOptions());
  }

  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override {
    started.push_back(program + parameters);
    return early_ ? early_->Start(program, parameters, options) : real_.Start(program, parameters, options);
  }

 private:
  PosixProcessLauncher real_;
  std::optional<HeadStartLauncher> early_;
};

struct StandInProgram {
  QTemporaryDir dir;
  QtToolkit toolkit{LinuxPlatform()};
  ScriptedDialogs dialogs;
  RecordingLauncher processes;
  // The application-support folder, in the scratch folder: the old Config file goes in its pmset/.
  PosixFiles files{dir.filePath(QStringLiteral("support")).toStdU16String()};
  MemoryCredentialStore credentials;
  QtDates dates;
  Program program{Services{toolkit, dialogs, processes, files, credentials, dates, {}, LinuxPlatform()}};

  // The pmset stand-in starts from this schedule file.
  explicit StandInProgram(const QByteArray& schedule) {
    QDir(dir.path()).mkdir(QStringLiteral("support"));
    QFile file(StatePath());
    if (file.open(QIODevice::WriteOnly)) file.write(schedule);
    qputenv("CADENCOR_PMSET_STATE", QFile::encodeName(StatePath()));
  }

  QString StatePath() const { return dir.filePath(QStringLiteral("pmset-state")); }
  QString ConfigPath() const { return dir.filePath(QStringLiteral("support/pmset/Config")); }

  QByteArray State() const {
    QFile file(StatePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

}  // namespace cadencor::testing
