// A Program on the real Qt toolkit and dates, with dumb stand-ins for everything else.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>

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

struct TestProgram {
  explicit TestProgram(const Platform& platform = LinuxPlatform())
      : toolkit(platform),
        program(Services{toolkit, dialogs, processes, files, credentials, dates, uuids, storedSchedule, {}, platform}) {
  }

  WorkingDirectoryKeeper workingDirectory;  // first made, last gone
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

  // The window's gadgets in the order they were created.
  std::vector<QWidget*> elements(ObjectId window) {
    std::vector<QWidget*> out;
    for (QWidget* child : content(window)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) out.push_back(child);
    return out;
  }
};

// What a gadget shows, whatever kind of widget carries it.
inline QString ShownText(const QWidget* widget) { return widget->property("text").toString(); }

}  // namespace cadencor::testing
