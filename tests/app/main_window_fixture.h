// A program on the real Qt toolkit, with dumb services, for driving the main window offscreen.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "app/identifiers.h"
#include "app/main_window.h"
#include "app/shell.h"
#include "tests/support/test_program.h"

namespace cadencor::testing {

struct MainWindowFixture : TestProgram {
  explicit MainWindowFixture(const ScheduleState& state = {}) {
    program.schedule = state;
  }

  bool Open() {
    if (!OpenMainWindow(program)) return false;
    return QTest::qWaitForWindowActive(toolkit.WindowWidget(WindowMain));
  }

  // Hands every queued event to the loop's dispatch, as the event loop would.
  void Pump() {
    QCoreApplication::processEvents();
    while (toolkit.HasPendingEvent()) DispatchEvent(program, toolkit.WaitEvent());
  }

  template <typename W>
  W* Widget(ObjectId gadget) {
    return dynamic_cast<W*>(toolkit.GadgetWidget(gadget));
  }
};

}  // namespace cadencor::testing
