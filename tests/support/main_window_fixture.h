// A program on the real Qt toolkit, with dumb services, for driving the main window offscreen.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>

#include "app/identifiers.h"
#include "app/main_window.h"
#include "app/shell.h"
#include "tests/support/test_program.h"

namespace cadencor::testing {

// Both rows ticked, so that every control of the main window is enabled: weekdays at 08:00, and a
// shut-down every day at 23:00.
inline ScheduleState BothRowsTicked() {
  ScheduleState state;
  state.wakeEnabled = true;
  state.wakeDays = DaysOfLabel(u"Jours de la semaine");
  state.wakeHour = 8;
  state.offEnabled = true;
  state.offType = OffFlag::Shutdown;
  state.offDays = DaysOfLabel(u"Tous les jours");
  state.offHour = 23;
  return state;
}

struct MainWindowFixture : TestProgram {
  explicit MainWindowFixture(const ScheduleState& state = {}, const Platform& platform = LinuxPlatform())
      : TestProgram(platform) {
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

  // Replaces a time field's text key by key, as the user would: one change event per key.
  void Type(ObjectId field, const QString& text);
};

inline QLineEdit* EditOf(MainWindowFixture& f, ObjectId field) {
  return f.Widget<QWidget>(field)->findChild<QLineEdit*>();
}

inline QToolButton* ArrowOf(MainWindowFixture& f, ObjectId field, Qt::ArrowType type) {
  for (QToolButton* arrow : f.Widget<QWidget>(field)->findChildren<QToolButton*>()) {
    if (arrow->arrowType() == type) return arrow;
  }
  return nullptr;
}

// Runs the whole program; `during` acts on it once its main window is shown.
inline int RunWith(MainWindowFixture& f, const std::function<void()>& during) {
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(f.toolkit.WindowWidget(WindowMain)));
    during();
  });
  return RunProgram(f.program);
}

// Runs step on a later turn of the program's loop, once ready holds; dropped when the run ends.
inline void When(MainWindowFixture& f, const std::function<bool()>& ready, const std::function<void()>& step) {
  QTimer::singleShot(10, f.toolkit.WindowWidget(WindowMain),
                     [&f, ready, step] { ready() ? step() : When(f, ready, step); });
}

// The menu bars that belong to no window: the shared bar of the macOS variant.
inline std::vector<QMenuBar*> ParentlessMenuBars() {
  std::vector<QMenuBar*> bars;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* bar = qobject_cast<QMenuBar*>(widget)) bars.push_back(bar);
  }
  return bars;
}

// The main window's own bar, or the shared one; nullptr when there is neither.
inline QMenuBar* MenuBarOf(MainWindowFixture& f) {
  QWidget* frame = f.toolkit.WindowWidget(WindowMain);
  QMenuBar* bar = frame != nullptr ? frame->findChild<QMenuBar*>() : nullptr;
  if (bar == nullptr && ParentlessMenuBars().size() == 1) bar = ParentlessMenuBars().front();
  return bar;
}

// The bar's index-th menu: the application menu first, then "Fichier"; nullptr when missing.
inline QMenu* MenuAt(MainWindowFixture& f, qsizetype index) {
  QMenuBar* bar = MenuBarOf(f);
  if (bar == nullptr || bar->actions().size() != 2) return nullptr;
  return bar->actions().at(index)->menu();
}

inline QMenu* ApplicationMenu(MainWindowFixture& f) { return MenuAt(f, 0); }

inline void MainWindowFixture::Type(ObjectId field, const QString& text) {
  QLineEdit* edit = EditOf(*this, field);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

}  // namespace cadencor::testing
