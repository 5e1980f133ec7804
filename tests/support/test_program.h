// A Program on the real Qt toolkit and dates, with dumb stand-ins for everything else.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/platform.h"
#include "platform/qt/qt_dates.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/qt_uuids.h"
#include "tests/support/fakes.h"

namespace cadencor::testing {

// One platform variant or the other, for tables that run a case on both.
inline Platform PlatformOf(bool mac) { return mac ? MacPlatform() : LinuxPlatform(); }
inline const char* PlatformName(bool mac) { return mac ? "macOS" : "Linux"; }

// Puts the working directory back when it goes: a toolkit of the macOS variant moves it.
class WorkingDirectoryKeeper {
 public:
  WorkingDirectoryKeeper() : path_(QDir::currentPath()) {}
  ~WorkingDirectoryKeeper() { QDir::setCurrent(path_); }
  WorkingDirectoryKeeper(const WorkingDirectoryKeeper&) = delete;
  WorkingDirectoryKeeper& operator=(const WorkingDirectoryKeeper&) = delete;

 private:
  QString path_;
};

// Builds a program's Services for a test: each service the test names, and for the others a dumb
// default that the builder owns, so that it must outlive the program. A service added to the
// program needs a default here and nothing at the tests that do not care about it.
class ServicesBuilder {
 public:
  struct Chosen {
    Dialogs* dialogs = nullptr;
    ProcessLauncher* processes = nullptr;
    Files* files = nullptr;
    CredentialStore* credentials = nullptr;
    Dates* dates = nullptr;
    Uuids* uuids = nullptr;
    StoredScheduleReader* storedSchedule = nullptr;
    std::vector<std::u16string> arguments = {};
    Platform platform = LinuxPlatform();
  };

  Services Build(Toolkit& toolkit, const Chosen& chosen) {
    return {toolkit,
            Or(chosen.dialogs, dialogs_),
            Or(chosen.processes, processes_),
            Or(chosen.files, files_),
            Or(chosen.credentials, credentials_),
            Or(chosen.dates, dates_),
            Or(chosen.uuids, uuids_),
            Or(chosen.storedSchedule, storedSchedule_),
            chosen.arguments,
            chosen.platform};
  }

 private:
  template <typename Service, typename Default>
  static Service& Or(Service* chosen, Default& fallback) {
    return chosen != nullptr ? *chosen : fallback;
  }

  ScriptedDialogs dialogs_;
  NoProcesses processes_;
  NoFiles files_;
  MemoryCredentialStore credentials_;
  QtDates dates_;
  QtUuids uuids_;
  NoStoredSchedule storedSchedule_;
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

struct TestProgram {
  explicit TestProgram(const Platform& platform = LinuxPlatform())
      : toolkit(platform),
        program(services.Build(toolkit, {.dialogs = &dialogs,
                                         .processes = &processes,
                                         .files = &files,
                                         .credentials = &credentials,
                                         .dates = &dates,
                                         .uuids = &uuids,
                                         .storedSchedule = &storedSchedule,
                                         .arguments = {},
                                         .platform = platform})) {}

  WorkingDirectoryKeeper workingDirectory;  // first made, last gone
  ServicesBuilder services;
  QtToolkit toolkit;
  ScriptedDialogs dialogs;
  NoProcesses processes;
  NoFiles files;
  MemoryCredentialStore credentials;
  QtDates dates;
  QtUuids uuids;
  NoStoredSchedule storedSchedule;
  Program program;

  QWidget* frame(ObjectId window) { return toolkit.WindowWidget(window); }
  QWidget* content(ObjectId window) { return toolkit.ContentWidget(window); }
  QWidget* gadget(ObjectId id) { return toolkit.GadgetWidget(id); }

  // The window's gadgets in the order they were created (their order as children may be the
  // reading order instead).
  std::vector<QWidget*> elements(ObjectId window) { return toolkit.GadgetWidgets(window); }
};

// What a gadget shows, whatever kind of widget carries it.
inline QString ShownText(const QWidget* widget) { return widget->property("text").toString(); }

}  // namespace cadencor::testing
