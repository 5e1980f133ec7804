#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

#include "secondary_windows/about_window.h"
#include "secondary_windows/settings_window.h"
#include "tests/support/main_window_fixture.h"
#include "tests/u16_printing.h"

using namespace cadencor;
using namespace cadencor::testing;

namespace {

// What start-up shows first here: these fakes start no pmset, so the schedule cannot be read.
const ScriptedDialogs::Shown Unreadable{
    u"message", u"Programmation illisible", u"La programmation actuelle n'a pas pu être lue.", {}};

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
  QMenu* menu = ApplicationMenu(f);
  return menu != nullptr ? menu->actions().last() : nullptr;
}

}  // namespace

class TestShell : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void workingDirectory_data();
  void workingDirectory();
  void quitPaths_data();
  void quitPaths();
  void closeRequestClosesOnlyTheSecondaryWindow();
  void closeRequestNamesItsWindow_data();
  void closeRequestNamesItsWindow();
  void frontWindowClosedByKeyOrMenu_data();
  void frontWindowClosedByKeyOrMenu();
  void applyRunsSudoOnceAndKeepsTheWindow_data();
  void applyRunsSudoOnceAndKeepsTheWindow();
  void applyRefusedKeepsTheWindow_data();
  void applyRefusedKeepsTheWindow();
  void typedTimeOnApply_data();
  void typedTimeOnApply();
  void mainWindowThatCannotOpenEndsAtOnce();
  void unknownEventsAreIgnored();
};

void TestShell::workingDirectory_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS: the bundle's Contents folder") << true;
  QTest::newRow("Linux: where the program was started") << false;
}

// The toolkit's start moves a run into the bundle's Contents folder, the folder above the
// executable's, where the platform says so.
void TestShell::workingDirectory() {
  QFETCH(bool, mac);
  const QString before = QDir::currentPath();
  QTemporaryDir started;
  QVERIFY(QDir::setCurrent(started.path()));
  const QString contents = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath();
  QVERIFY(contents != QDir::current().canonicalPath());
  {
    TestProgram t(PlatformOf(mac));
    QCOMPARE(QDir::current().canonicalPath(), mac ? contents : QDir(started.path()).canonicalPath());
  }
  QCOMPARE(QDir::current().canonicalPath(), QDir(started.path()).canonicalPath());
  QVERIFY(QDir::setCurrent(before));
}

void TestShell::quitPaths_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("secondWindow");
  for (const bool mac : {true, false}) {
    for (const bool second : {false, true}) {
      for (const char* path : {"cancel", "close button", "quit entry", "system quit"}) {
        QTest::addRow("%s: %s%s", PlatformName(mac), path, second ? ", second window open" : "")
            << mac << QString::fromLatin1(path) << second;
      }
    }
  }
}

void TestShell::quitPaths() {
  QFETCH(bool, mac);
  QFETCH(QString, path);
  QFETCH(bool, secondWindow);
  MainWindowFixture f({}, PlatformOf(mac));
  const int status = RunWith(f, [&] {
    // The second window stays in front: on macOS the main window's close button is clicked in
    // the background, and the desktop's quit needs no active window.
    if (secondWindow) OpenSecondWindow(f);
    if (path == QLatin1String("cancel")) {
      QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton);
    } else if (path == QLatin1String("close button")) {
      f.toolkit.WindowWidget(WindowMain)->close();
    } else if (path == QLatin1String("quit entry")) {
      QAction* quit = QuitAction(f);
      QVERIFY(quit != nullptr);
      QCOMPARE(quit->menuRole(), QAction::QuitRole);
      quit->trigger();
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
  QVERIFY(ParentlessMenuBars().empty());  // the shared bar goes with the rest
  // Only start-up's word that the schedule is unreadable (there is no pmset here), nothing later.
  QCOMPARE(f.dialogs.shown, std::vector<ScriptedDialogs::Shown>{Unreadable});
  // Only the start-up read, never a privileged run.
  QCOMPARE(f.processes.started, std::vector<std::u16string>{PlatformOf(mac).sudo.pmset + u" -g sched"});
}

void TestShell::frontWindowClosedByKeyOrMenu_data() {
  QTest::addColumn<QString>("front");  // "about", "settings" or "main"
  QTest::addColumn<QString>("how");    // "escape", "entry" ("Fichier", "Fermer") or "shortcut" (Ctrl+W)
  QTest::addColumn<bool>("ended");     // the program ended
  QTest::addColumn<bool>("closed");    // the front window is gone
  for (const char* how : {"escape", "entry", "shortcut"}) {
    const bool key = QLatin1String(how) == QLatin1String("escape");
    QTest::addRow("About, %s", how) << QStringLiteral("about") << QString::fromLatin1(how) << false << true;
    QTest::addRow("Settings, %s", how) << QStringLiteral("settings") << QString::fromLatin1(how) << false << true;
    // Escape on the main window does nothing; "Fermer" is its close request, which ends the program.
    QTest::addRow("the main window, %s", how) << QStringLiteral("main") << QString::fromLatin1(how) << !key << !key;
  }
}

// Escape closes the About and Settings windows; "Fermer" (Command-W) closes the front window, and
// on the main window ends the program as its close button does.
void TestShell::frontWindowClosedByKeyOrMenu() {
  QFETCH(QString, front);
  QFETCH(QString, how);
  QFETCH(bool, ended);
  QFETCH(bool, closed);
  MainWindowFixture f;
  bool gone = false;
  bool stayed = false;  // the program went on after the key or the entry
  const int status = RunWith(f, [&] {
    ObjectId window = WindowMain;
    if (front == QLatin1String("about")) window = OpenAboutWindow(f.toolkit, f.dates).window;
    if (front == QLatin1String("settings")) {
      window = OpenSettingsWindow(f.toolkit, CredentialStoreKind::Keychain).window;
    }
    QWidget* frame = f.toolkit.WindowWidget(window);
    [&] { QVERIFY(QTest::qWaitForWindowActive(frame)); }();
    if (how == QLatin1String("escape")) {
      QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : frame, Qt::Key_Escape);
    } else if (how == QLatin1String("shortcut")) {
      QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : frame, Qt::Key_W,
                      Qt::ControlModifier);
    } else {
      MenuAt(f, 1)->actions().first()->trigger();
    }
    When(
        f, [&] { return !f.toolkit.HasPendingEvent(); },
        [&, window] {
          stayed = true;
          gone = f.toolkit.WindowWidget(window) == nullptr;
          QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton);
        });
  });
  QCOMPARE(status, 0);
  QCOMPARE(!stayed, ended);
  if (!ended) QCOMPARE(gone, closed);
}

void TestShell::closeRequestClosesOnlyTheSecondaryWindow() {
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

void TestShell::closeRequestNamesItsWindow_data() {
  QTest::addColumn<QString>("closed");  // whose close button: "main", "first", "second", "none" (the event names none)
  QTest::addColumn<QString>("active");  // the window in front: "main", "first", "second", "none"
  QTest::addColumn<bool>("quits");
  QTest::addColumn<QStringList>("left");  // the secondary windows still open afterwards
  const QStringList both{QStringLiteral("first"), QStringLiteral("second")};
  const auto row = [](const char* name, const char* closed, const char* active, bool quits, const QStringList& left) {
    QTest::newRow(name) << QString::fromLatin1(closed) << QString::fromLatin1(active) << quits << left;
  };
  row("main window closed in the background", "main", "second", true, both);
  row("main window closed while none is active", "main", "none", true, both);
  row("a background window closed, the one in front stays", "first", "second", false, {QStringLiteral("second")});
  row("a window closed while none is active", "first", "none", false, {QStringLiteral("second")});
  row("the window in front closed", "second", "second", false, {QStringLiteral("first")});
  row("a request naming no window goes to the active one", "none", "second", false, {QStringLiteral("first")});
  row("a request naming no window with the main window active", "none", "main", true, both);
  row("a request naming no window while none is active", "none", "none", false, both);
}

// A close request is for the window whose button was pressed, whichever window is in front.
void TestShell::closeRequestNamesItsWindow() {
  QFETCH(QString, closed);
  QFETCH(QString, active);
  QFETCH(bool, quits);
  QFETCH(QStringList, left);
  MainWindowFixture f;
  QVERIFY(f.Open());
  std::map<QString, ObjectId> windows{{QStringLiteral("main"), WindowMain}};
  windows[QStringLiteral("first")] = OpenSecondWindow(f);
  windows[QStringLiteral("second")] = OpenSecondWindow(f);
  if (active == QLatin1String("none")) {
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    if (f.toolkit.ActiveWindow() != NoWindow) QSKIP("this platform keeps a window active");
  } else if (active != QLatin1String("second")) {
    Activate(f, windows[active]);
  }
  Event event{EventKindClose, NoWindow, GadgetEventAction};
  if (closed != QLatin1String("none")) {
    f.toolkit.WindowWidget(windows[closed])->close();  // the close button: the toolkit reports it
    QVERIFY(f.toolkit.HasPendingEvent());
    event = f.toolkit.WaitEvent();
    QCOMPARE(event.kind, EventKindClose);
  }
  QVERIFY(DispatchEvent(f.program, event));
  QCOMPARE(f.program.quitFlag, quits);
  QVERIFY(f.toolkit.WindowWidget(WindowMain) != nullptr);
  QStringList open;
  for (const char* name : {"first", "second"}) {
    if (f.toolkit.WindowWidget(windows[QLatin1String(name)]) != nullptr) open << QLatin1String(name);
  }
  QCOMPARE(open, left);
}

void TestShell::applyRunsSudoOnceAndKeepsTheWindow_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<QStringList>("started");  // the read at start-up, the privileged run, the read back
  QTest::newRow("macOS: the system's own sudo and pmset")
      << true
      << QStringList{QStringLiteral("/usr/bin/pmset -g sched"),
                     QStringLiteral("/usr/bin/sudo -S /usr/bin/pmset Repeat wakeorpoweron M 00:00:00"),
                     QStringLiteral("/usr/bin/pmset -g sched")};
  QTest::newRow("Linux: found on the search path")
      << false
      << QStringList{QStringLiteral("pmset -g sched"), QStringLiteral("sudo -S pmset Repeat wakeorpoweron M 00:00:00"),
                     QStringLiteral("pmset -g sched")};
}

void TestShell::applyRunsSudoOnceAndKeepsTheWindow() {
  QFETCH(bool, mac);
  QFETCH(QStringList, started);
  MainWindowFixture f({}, PlatformOf(mac));
  // The schedule here is unreadable, and one row is unticked: the user is asked, and applies.
  f.dialogs.choices = {1};
  QString daysWhenBack;
  const int status = RunWith(f, [&] {
    QTest::mouseClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::LeftButton);
    f.toolkit.SetText(GadgetWakeDays, u"lundi");
    QTest::mouseClick(f.Widget<QPushButton>(GadgetApply), Qt::LeftButton);
    // Nothing ran: the window is back as the user left it, and the user leaves.
    When(
        f, [&] { return f.dialogs.Messages().size() == 2; },
        [&] {
          daysWhenBack = QString::fromStdU16String(f.toolkit.Text(GadgetWakeDays));
          QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton);
        });
  });
  QCOMPARE(status, 0);
  QCOMPARE(daysWhenBack, QStringLiteral("lundi"));
  QStringList ran;
  for (const std::u16string& line : f.processes.started) ran << QString::fromStdU16String(line);
  QCOMPARE(ran, started);
  // This launcher starts nothing, which the run reports.
  QCOMPARE(f.dialogs.Messages(),
           (std::vector<std::u16string>{Unreadable.text,
                                        u"La programmation n'a pas été modifiée\u00A0: sudo n'a pas pu être lancé."}));
}

void TestShell::applyRefusedKeepsTheWindow_data() {
  QTest::addColumn<QString>("tick");  // the rows ticked before "Appliquer": "", "wake", "off"
  QTest::addColumn<QString>("days");  // chosen in the ticked row's day box
  QTest::addColumn<QString>("type");  // chosen in the type box
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("text");  // a question's text is only looked into for its start
  const QString noDays = QStringLiteral("Jours à choisir");
  const QString noDaysText = QStringLiteral("Choisir les jours de chaque événement coché.");
  QTest::newRow("schedule unreadable, both rows unticked: nothing is cancelled")
      << QString() << QString() << QString() << QStringLiteral("Rien à appliquer")
      << QStringLiteral("La programmation actuelle n'a pas pu être lue\u00A0: Cadencor ne l'efface pas.");
  QTest::newRow("wake row ticked without a day")
      << QStringLiteral("wake") << QString() << QString() << noDays << noDaysText;
  QTest::newRow("power-off row ticked with a type, without a day")
      << QStringLiteral("off") << QString() << QStringLiteral("Suspendre") << noDays << noDaysText;
  QTest::newRow("power-off row ticked without a type")
      << QStringLiteral("off") << QStringLiteral("lundi") << QString() << QStringLiteral("Type d'arrêt")
      << QStringLiteral("Choisir Suspendre, Redémarrer ou Eteindre pour l'arrêt.");
  // Its event would be erased unseen: asked, and "Revenir" (here the close box) goes back.
  QTest::newRow("schedule unreadable, one row unticked: the question, closed")
      << QStringLiteral("wake") << QStringLiteral("lundi") << QString() << QStringLiteral("Programmation non lue")
      << QStringLiteral("La programmation actuelle n'a pas pu être lue");
}

// The message, then the window as it was: nothing runs, nothing is asked or saved.
void TestShell::applyRefusedKeepsTheWindow() {
  QFETCH(QString, tick);
  QFETCH(QString, days);
  QFETCH(QString, type);
  QFETCH(QString, title);
  QFETCH(QString, text);
  MainWindowFixture f;
  QStringList before;
  QStringList after;
  const auto look = [&f] {
    QStringList seen;
    for (const ObjectId box : {GadgetWakeEnable, GadgetOffEnable}) seen << QString::number(f.toolkit.Checked(box));
    for (const ObjectId gadget : {GadgetWakeDays, GadgetWakeTime, GadgetOffType, GadgetOffDays, GadgetOffTime}) {
      seen << Q(f.toolkit.Text(gadget)) + (f.toolkit.Enabled(gadget) ? QStringLiteral(" enabled") : QString());
    }
    return seen;
  };
  const int status = RunWith(f, [&] {
    const bool off = tick == QLatin1String("off");
    if (!tick.isEmpty())
      QTest::mouseClick(f.Widget<QCheckBox>(off ? GadgetOffEnable : GadgetWakeEnable), Qt::LeftButton);
    f.Pump();
    f.toolkit.SetText(off ? GadgetOffDays : GadgetWakeDays, days.toStdU16String());
    f.toolkit.SetText(GadgetOffType, type.toStdU16String());
    before = look();
    QTest::mouseClick(f.Widget<QPushButton>(GadgetApply), Qt::LeftButton);
    QTimer::singleShot(0, [&] {
      if (f.toolkit.WindowWidget(WindowMain) == nullptr) return;
      after = look();
      QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton);
    });
  });
  QCOMPARE(status, 0);
  QCOMPARE(after, before);
  QCOMPARE(f.dialogs.shown.size(), std::size_t(2));
  QCOMPARE(f.dialogs.shown.front(), Unreadable);
  const ScriptedDialogs::Shown& told = f.dialogs.shown.back();
  if (told.kind == u"question") {
    QCOMPARE(told.title, title.toStdU16String());
    QVERIFY(QString::fromStdU16String(told.text).startsWith(text));
  } else {
    QCOMPARE(told, (ScriptedDialogs::Shown{u"message", title.toStdU16String(), text.toStdU16String(), {}}));
  }
  // Only the start-up read: no privileged run, and no password read, asked for or saved.
  QCOMPARE(f.processes.started, std::vector<std::u16string>{u"pmset -g sched"});
  QCOMPARE(f.credentials.finds, 0);
  QVERIFY(f.credentials.stored.empty());
}

void TestShell::typedTimeOnApply_data() {
  QTest::addColumn<bool>("offRow");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("then");       // "up": an arrow click; "untick": the row's box, and the other row ticked
  QTest::addColumn<QString>("arguments");  // what sudo is given; empty when "Appliquer" refuses

  const auto row = [](const char* name, bool off, const char* typed, const char* then, const char* arguments) {
    QTest::newRow(name) << off << QString::fromUtf8(typed) << QString::fromUtf8(then) << QString::fromUtf8(arguments);
  };
  row("8 builds 08:00:00", false, "8", "", " -S pmset Repeat wakeorpoweron M 08:00:00");
  row("23:59", false, "23:59", "", " -S pmset Repeat wakeorpoweron M 23:59:00");
  row("7h05 on the power-off row", true, "7h05", "", " -S pmset Repeat sleep M 07:05:00");
  row("25:99 refused", false, "25:99", "", "");
  row("25:99 refused on the power-off row", true, "25:99", "", "");
  row("empty text refused", false, "", "", "");
  row("abc refused", false, "abc", "", "");
  row("abc then up runs the stepped time", false, "abc", "up", " -S pmset Repeat wakeorpoweron M 01:00:00");
  row("abc in an unticked row is not checked", false, "abc", "untick", " -S pmset Repeat sleep M 00:00:00");
}

void TestShell::typedTimeOnApply() {
  QFETCH(bool, offRow);
  QFETCH(QString, typed);
  QFETCH(QString, then);
  QFETCH(QString, arguments);
  const bool refused = arguments.isEmpty();
  const ObjectId box = offRow ? GadgetOffEnable : GadgetWakeEnable;
  const ObjectId field = offRow ? GadgetOffTime : GadgetWakeTime;
  const auto apply = [](MainWindowFixture& f) {
    QTest::mouseClick(f.Widget<QPushButton>(GadgetApply), Qt::LeftButton);
  };

  MainWindowFixture f;
  // One row ticked while these fakes cannot read the schedule: each "Appliquer" that gets past
  // the checks is asked about, and goes on.
  f.dialogs.choices = {1, 1};
  bool stayed = false;
  bool focusedOnRefusal = false;  // the refused time's field has the focus
  std::vector<ScriptedDialogs::Shown> shownOnRefusal;
  std::size_t startedOnRefusal = 0;
  std::size_t shownAtStart = 0;  // start-up's own word that this fake has no pmset to read
  const int status = RunWith(f, [&] {
    shownAtStart = f.dialogs.shown.size();
    QTest::mouseClick(f.Widget<QCheckBox>(box), Qt::LeftButton);
    When(
        f, [&] { return f.toolkit.Enabled(field); },
        [&] {
          f.toolkit.SetText(offRow ? GadgetOffDays : GadgetWakeDays, u"lundi");
          if (offRow) f.toolkit.SetText(GadgetOffType, u"Suspendre");
          f.Type(field, typed);
          if (then == QLatin1String("up")) QTest::mouseClick(ArrowOf(f, field, Qt::UpArrow), Qt::LeftButton);
          if (then == QLatin1String("untick")) {
            // The other row carries the run: with both unticked there would be nothing to apply.
            QTest::mouseClick(f.Widget<QCheckBox>(box), Qt::LeftButton);
            QTest::mouseClick(f.Widget<QCheckBox>(offRow ? GadgetWakeEnable : GadgetOffEnable), Qt::LeftButton);
            f.toolkit.SetText(offRow ? GadgetWakeDays : GadgetOffDays, u"lundi");
            f.toolkit.SetText(GadgetOffType, u"Suspendre");
          }
          apply(f);
          // Back in the window after a refusal: the user mends the time and applies again. A run
          // (which this launcher cannot start) gives the window back too: the user leaves.
          When(
              f, [&] { return f.dialogs.shown.size() > shownAtStart; },
              [&] {
                stayed = f.toolkit.WindowWidget(WindowMain) != nullptr && !f.program.quitFlag;
                focusedOnRefusal = QApplication::focusWidget() == EditOf(f, field);
                shownOnRefusal.assign(f.dialogs.shown.begin() + static_cast<std::ptrdiff_t>(shownAtStart),
                                      f.dialogs.shown.end());
                startedOnRefusal = f.processes.started.size();
                if (!refused) {
                  QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton);
                  return;
                }
                f.Type(field, QStringLiteral("6:45"));
                apply(f);
                // Were that refused too, the run ends here instead of waiting for ever.
                When(
                    f, [&] { return f.dialogs.shown.size() > shownAtStart + shownOnRefusal.size(); },
                    [&] { QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton); });
              });
        });
  });
  QCOMPARE(status, 0);
  QVERIFY(f.toolkit.WindowWidget(WindowMain) == nullptr);
  QCOMPARE(f.processes.started.front(), std::u16string(u"pmset -g sched"));
  const std::u16string ran =
      offRow ? u" -S pmset Repeat sleep M 06:45:00" : u" -S pmset Repeat wakeorpoweron M 06:45:00";
  // The start-up read, the one run, the read that checks it.
  QCOMPARE(f.processes.started.size(), std::size_t{3});
  QCOMPARE(f.processes.started.at(1), u"sudo" + (refused ? ran : arguments.toStdU16String()));
  const ScriptedDialogs::Shown invalidTime{
      u"message",
      u"Heure invalide",
      offRow ? u"Heure de l'arrêt\u00A0: l'indiquer sous la forme 08:30, de 00:00 à 23:59."
             : u"Heure du démarrage ou du réveil\u00A0: l'indiquer sous la forme 08:30, de 00:00 à 23:59.",
      {}};
  const auto& shown = f.dialogs.shown;
  QCOMPARE(std::count(shown.begin(), shown.end(), invalidTime), refused ? 1 : 0);
  if (refused) {
    QVERIFY(stayed);
    QVERIFY(focusedOnRefusal);
    QCOMPARE(shownOnRefusal, std::vector<ScriptedDialogs::Shown>{invalidTime});  // no password asked either
    QCOMPARE(startedOnRefusal, std::size_t{1});                                  // only the start-up read
    QVERIFY(f.credentials.stored.empty());
  }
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
  for (const Event& event :
       {Event{EventKindMenu, 999, GadgetEventAction}, Event{EventKindGadget, 999, GadgetEventAction},
        Event{static_cast<EventKind>(7), GadgetCancel, GadgetEventAction},
        Event{EventKindGadget, GadgetWakeDays, GadgetEventChange}}) {
    QVERIFY(DispatchEvent(f.program, event));
  }
  QVERIFY(!f.program.quitFlag);
  QVERIFY(f.program.schedule == before);
  // Before any Settings window was opened, no gadget carries the erase button's identifier.
  QVERIFY(f.program.erasePasswordButtons.empty());
}

QTEST_MAIN(TestShell)
#include "test_shell.moc"
