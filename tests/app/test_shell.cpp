#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/app/main_window_fixture.h"

using namespace cadencor;
using namespace cadencor::testing;

namespace {

// Runs the whole program; `during` acts on it once its main window is shown.
int RunWith(MainWindowFixture& f, const std::function<void()>& during) {
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(f.toolkit.WindowWidget(WindowMain)));
    during();
  });
  return RunProgram(f.program);
}

ObjectId OpenSecondWindow(MainWindowFixture& f) {
  const ObjectId window = f.toolkit.OpenWindow(AutoId, {20, 50, 440, 270}, false, u"");
  [&] { QVERIFY(QTest::qWaitForWindowActive(f.toolkit.WindowWidget(window))); }();
  return window;
}

void Activate(MainWindowFixture& f, ObjectId window) {
  QWidget* frame = f.toolkit.WindowWidget(window);
  frame->activateWindow();
  [&] { QVERIFY(QTest::qWaitForWindowActive(frame)); }();
}

QAction* QuitAction(MainWindowFixture& f) {
#ifdef Q_OS_MACOS
  Q_UNUSED(f);
  return nullptr;
#else
  return f.toolkit.WindowWidget(WindowMain)->findChild<QMenuBar*>()->actions().first()->menu()->actions().last();
#endif
}

}  // namespace

class TestShell : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void quitPaths_data();
  void quitPaths();
  void closeRequestClosesOnlyTheActiveSecondaryWindow();
  void closeRequestWithNoActiveWindowIsIgnored();
  void applyRunsSudoOnceAndEndsTheRun();
  void applyWithoutPowerOffTypeKeepsTheWindow();
  void mainWindowThatCannotOpenEndsAtOnce();
  void unknownEventsAreIgnored();
};

void TestShell::quitPaths_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("secondWindow");
  for (const bool second : {false, true}) {
    for (const char* path : {"cancel", "close button", "quit entry", "system quit"}) {
      QTest::addRow("%s%s", path, second ? ", second window open" : "") << QString::fromLatin1(path) << second;
    }
  }
}

void TestShell::quitPaths() {
  QFETCH(QString, path);
  QFETCH(bool, secondWindow);
  MainWindowFixture f;
  const int status = RunWith(f, [&] {
    if (secondWindow) {
      OpenSecondWindow(f);
      if (path == QLatin1String("close button")) Activate(f, WindowMain);
    }
    if (path == QLatin1String("cancel")) {
      QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton);
    } else if (path == QLatin1String("close button")) {
      f.toolkit.WindowWidget(WindowMain)->close();
    } else if (path == QLatin1String("quit entry")) {
#ifdef Q_OS_MACOS
      QSKIP("the Quit entry lives in the system's application menu");
#endif
      QuitAction(f)->trigger();
    } else {
      // Log-out or the desktop's Quit command: the platform sends the application a quit event,
      // which must come back refused so that the system leaves the decision to the program.
      QEvent quit(QEvent::Quit);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
      QVERIFY(!quit.isAccepted());
    }
  });
  QCOMPARE(status, 0);
  QVERIFY(f.program.quitFlag);
  QVERIFY(f.toolkit.WindowWidget(WindowMain) == nullptr);
  QVERIFY(f.dialogs.shown.empty());
  // Only the start-up read, never a privileged run.
  QCOMPARE(f.processes.started, std::vector<std::u16string>{u"pmset -g sched"});
}

void TestShell::closeRequestClosesOnlyTheActiveSecondaryWindow() {
  MainWindowFixture f;
  bool secondGone = false;
  bool mainBackInFront = false;
  const int status = RunWith(f, [&] {
    const ObjectId second = OpenSecondWindow(f);
    f.toolkit.WindowWidget(second)->close();  // its close button
    QTimer::singleShot(0, [&, second] {
      secondGone = f.toolkit.WindowWidget(second) == nullptr && f.toolkit.WindowWidget(WindowMain) != nullptr;
      mainBackInFront = QTest::qWaitForWindowActive(f.toolkit.WindowWidget(WindowMain));
      QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton);
    });
  });
  QCOMPARE(status, 0);
  QVERIFY(secondGone);
  QVERIFY(mainBackInFront);
}

void TestShell::closeRequestWithNoActiveWindowIsIgnored() {
  MainWindowFixture f;
  QVERIFY(f.Open());
  f.toolkit.WindowWidget(WindowMain)->clearFocus();
  QVERIFY(DispatchEvent(f.program, {EventKindClose, WindowMain, GadgetEventAction}));
  QVERIFY(f.program.quitFlag);  // the main window was active
  f.program.quitFlag = false;
  QApplication::setActiveWindow(nullptr);
  QCoreApplication::processEvents();
  if (f.toolkit.ActiveWindow() != NoWindow) QSKIP("this platform keeps a window active");
  QVERIFY(DispatchEvent(f.program, {EventKindClose, WindowMain, GadgetEventAction}));
  QVERIFY(!f.program.quitFlag);
  QVERIFY(f.toolkit.WindowWidget(WindowMain) != nullptr);
}

void TestShell::applyRunsSudoOnceAndEndsTheRun() {
  MainWindowFixture f;
  const int status = RunWith(f, [&] { QTest::mouseClick(f.Widget<QPushButton>(GadgetApply), Qt::LeftButton); });
  QCOMPARE(status, 0);
  QVERIFY(f.toolkit.WindowWidget(WindowMain) == nullptr);
  // Nothing was read at start-up, so both rows are unticked: one sudo call cancels the schedule.
  QCOMPARE(f.processes.started, (std::vector<std::u16string>{u"pmset -g sched", u"sudo -S pmset Repeat cancel"}));
  // This launcher starts nothing, which the runner reports; the run ends all the same.
  QCOMPARE(f.dialogs.Messages(),
           std::vector<std::u16string>{u"La programmation n'a pas été modifiée : sudo n'a pas pu être lancé."});
}

void TestShell::applyWithoutPowerOffTypeKeepsTheWindow() {
  MainWindowFixture f;
  bool windowStayed = false;
  const int status = RunWith(f, [&] {
    // The power-off row ticked with its type box still empty, as after a start with no schedule.
    QTest::mouseClick(f.Widget<QCheckBox>(GadgetOffEnable), Qt::LeftButton);
    QTest::mouseClick(f.Widget<QPushButton>(GadgetApply), Qt::LeftButton);
    QTimer::singleShot(0, [&] {
      windowStayed = f.toolkit.WindowWidget(WindowMain) != nullptr;
      QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton);
    });
  });
  QCOMPARE(status, 0);
  QVERIFY(windowStayed);
  QCOMPARE(f.dialogs.shown, (std::vector<ScriptedDialogs::Shown>{
                                {u"message", u"Type d'arrêt", u"Choisir Suspendre, Redémarrer ou Eteindre pour l'arrêt.", {}}}));
  // Only the start-up read: no privileged run.
  QCOMPARE(f.processes.started, std::vector<std::u16string>{u"pmset -g sched"});
}

void TestShell::mainWindowThatCannotOpenEndsAtOnce() {
  MainWindowFixture f;
  // A window already holding the main window's identifier makes the open fail.
  QVERIFY(f.toolkit.OpenWindow(WindowMain, {0, 0, 10, 10}, true, u"") == WindowMain);
  QVERIFY(f.toolkit.OpenWindow(WindowMain, {0, 0, 10, 10}, true, u"") == NoWindow);
  QVERIFY(!OpenMainWindow(f.program));
  QCOMPARE(RunProgram(f.program), 0);
  QVERIFY(f.toolkit.WindowWidget(WindowMain) == nullptr);
}

void TestShell::unknownEventsAreIgnored() {
  MainWindowFixture f;
  QVERIFY(f.Open());
  const ScheduleState before = f.program.schedule;
  for (const Event& event : {Event{EventKindMenu, 999, GadgetEventAction}, Event{EventKindGadget, 999, GadgetEventAction},
                             Event{static_cast<EventKind>(7), GadgetCancel, GadgetEventAction},
                             Event{EventKindGadget, GadgetWakeDays, GadgetEventChange}}) {
    QVERIFY(DispatchEvent(f.program, event));
  }
  QVERIFY(!f.program.quitFlag);
  QVERIFY(f.program.schedule == before);
  // Before any Settings window was opened, no gadget carries the erase button's identifier.
  QVERIFY(!f.program.erasePasswordButton.has_value());
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"
