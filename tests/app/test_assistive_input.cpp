// What an assistive tool (a screen reader, voice control) does to the main window, through Qt's
// accessible interfaces as Qt's bridges call them, AT-SPI here and VoiceOver's on a Mac: no input
// event comes with it. Each change reaches the program as the same change by mouse or keyboard
// does, and "Appliquer" writes what the window shows; a window that a dialog covers, or that waits
// on a child, takes nothing from any source, then or later.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

#include "app/main_window_texts.h"
#include "platform/qt/qt_dialogs.h"
#include "secondary_windows/days_window.h"
#include "tests/support/main_window_fixture.h"
#include "tests/u16_printing.h"

using namespace cadencor;
using namespace cadencor::testing;

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// An action by its name, as a screen reader asks for it.
void Act(QObject* object, const QString& action) {
  QAccessibleActionInterface* actions = Accessible(object)->actionInterface();
  QVERIFY(actions != nullptr);
  actions->doAction(action);
}

void Toggle(QObject* box) { Act(box, QAccessibleActionInterface::toggleAction()); }
void Press(QObject* control) { Act(control, QAccessibleActionInterface::pressAction()); }

// A field's whole text set through its accessible value, as AT-SPI's and VoiceOver's "set value" do.
void SetValue(QLineEdit* edit, const QString& text) { Accessible(edit)->setText(QAccessible::Value, text); }

// A field's text replaced through the editable text interface.
void ReplaceText(QLineEdit* edit, const QString& text) {
  QAccessibleEditableTextInterface* editable = Accessible(edit)->editableTextInterface();
  QVERIFY(editable != nullptr);
  editable->replaceText(0, static_cast<int>(edit->text().size()), text);
}

// Qt's press is an animated click, which ends 100 ms later.
constexpr int PressEnds = 250;

// The events queued for the program's loop, taken out of the queue.
int TakeEvents(QtToolkit& toolkit) {
  QCoreApplication::processEvents();
  int count = 0;
  while (toolkit.HasPendingEvent()) {
    toolkit.WaitEvent();
    ++count;
  }
  return count;
}

// The tick of each row's box, its flag and its controls' state agree.
void RowsAgree(MainWindowFixture& f) {
  const bool wake = f.program.schedule.wakeEnabled;
  QCOMPARE(f.toolkit.Checked(GadgetWakeEnable), wake);
  QCOMPARE(f.toolkit.Enabled(GadgetWakeDays), wake);
  QCOMPARE(f.toolkit.Enabled(GadgetWakeTime), wake);
  const bool off = f.program.schedule.offEnabled;
  QCOMPARE(f.toolkit.Checked(GadgetOffEnable), off);
  QCOMPARE(f.toolkit.Enabled(GadgetOffType), off);
  QCOMPARE(f.toolkit.Enabled(GadgetOffDays), off);
  QCOMPARE(f.toolkit.Enabled(GadgetOffTime), off);
}

// The program's loop has taken every event queued for it.
bool Settled(MainWindowFixture& f) { return !f.toolkit.HasPendingEvent(); }

using Step = std::function<void(MainWindowFixture&)>;

// What the main window's controls hold, to compare before and after.
struct Shown {
  bool wakeTicked;
  bool offTicked;
  QString wakeTime;
  QString offTime;
  QString offType;
  bool operator==(const Shown&) const = default;
};

Shown ShownOf(MainWindowFixture& f) {
  return {f.toolkit.Checked(GadgetWakeEnable), f.toolkit.Checked(GadgetOffEnable), EditOf(f, GadgetWakeTime)->text(),
          EditOf(f, GadgetOffTime)->text(), f.Widget<QComboBox>(GadgetOffType)->currentText()};
}

}  // namespace

Q_DECLARE_METATYPE(Step)

class TestAssistiveInput : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void appliedIsWhatTheWindowShows_data();
  void appliedIsWhatTheWindowShows();
  void oneEventForEachChange_data();
  void oneEventForEachChange();
  void coveredOrWaitingWindowTakesNothing_data();
  void coveredOrWaitingWindowTakesNothing();
  void focusComesBackAfterTheDialog();
};

void TestAssistiveInput::appliedIsWhatTheWindowShows_data() {
  QTest::addColumn<Step>("change");
  QTest::addColumn<QString>("arguments");  // what sudo is given
  const QString both = QStringLiteral(" -S pmset Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:00:00");
  QTest::newRow("the wake box unticked by its Toggle action")
      << Step([](MainWindowFixture& f) { Toggle(f.Widget<QCheckBox>(GadgetWakeEnable)); })
      << QStringLiteral(" -S pmset Repeat shutdown MTWRFSU 23:00:00");
  QTest::newRow("the power-off time set through its accessible value")
      << Step([](MainWindowFixture& f) { SetValue(EditOf(f, GadgetOffTime), QStringLiteral("21:15")); })
      << QStringLiteral(" -S pmset Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 21:15:00");
  QTest::newRow("the wake time replaced through the editable text")
      << Step([](MainWindowFixture& f) { ReplaceText(EditOf(f, GadgetWakeTime), QStringLiteral("06:45")); })
      << QStringLiteral(" -S pmset Repeat wakeorpoweron MTWRF 06:45:00 shutdown MTWRFSU 23:00:00");
  QTest::newRow("a Toggle, then a click, on the wake box") << Step([](MainWindowFixture& f) {
    Toggle(f.Widget<QCheckBox>(GadgetWakeEnable));
    QTest::mouseClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::LeftButton);
  }) << both;
  QTest::newRow("a click, then a Toggle, on the power-off box") << Step([](MainWindowFixture& f) {
    QTest::mouseClick(f.Widget<QCheckBox>(GadgetOffEnable), Qt::LeftButton);
    Toggle(f.Widget<QCheckBox>(GadgetOffEnable));
  }) << both;
  QTest::newRow("the wake time's later arrow pressed through its action")
      << Step([](MainWindowFixture& f) { Press(ArrowOf(f, GadgetWakeTime, Qt::UpArrow)); })
      << QStringLiteral(" -S pmset Repeat wakeorpoweron MTWRF 09:00:00 shutdown MTWRFSU 23:00:00");
  // The list opened by the box's own action, and an item chosen in it as from the keyboard.
  for (const QString& action :
       {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()}) {
    QTest::addRow("the power-off type chosen in the list its %s action opens", qPrintable(action))
        << Step([action](MainWindowFixture& f) {
             auto* box = f.Widget<QComboBox>(GadgetOffType);
             Act(box, action);
             QVERIFY(box->view()->isVisible());
             QTest::keyClick(box->view(), Qt::Key_Up);
             QTest::keyClick(box->view(), Qt::Key_Return);
           })
        << QStringLiteral(" -S pmset Repeat wakeorpoweron MTWRF 08:00:00 restart MTWRFSU 23:00:00");
  }
  QTest::newRow("the power-off type turned by the wheel") << Step([](MainWindowFixture& f) {
    auto* box = f.Widget<QComboBox>(GadgetOffType);
    QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
  }) << QStringLiteral(" -S pmset Repeat wakeorpoweron MTWRF 08:00:00 restart MTWRFSU 23:00:00");
}

// The change, then "Appliquer" pressed through its action: sudo is given what the window shows.
void TestAssistiveInput::appliedIsWhatTheWindowShows() {
  QFETCH(Step, change);
  QFETCH(QString, arguments);
  MainWindowFixture f;
  // These fakes read no schedule, so both rows start unticked and "Appliquer" asks whether to go
  // on, and goes on.
  f.dialogs.choices = {1, 1};
  bool agreed = false;
  const int status = RunWith(f, [&] {
    // Both rows as the user fills them in: weekdays at 08:00, a shut-down every day at 23:00.
    QTest::mouseClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::LeftButton);
    QTest::mouseClick(f.Widget<QCheckBox>(GadgetOffEnable), Qt::LeftButton);
    // Each step once the loop has taken the events of the one before.
    When(
        f, [&] { return Settled(f); },
        [&] {
          f.toolkit.SetText(GadgetWakeDays, u"Jours de la semaine");
          f.toolkit.SetText(GadgetOffDays, u"Tous les jours");
          f.toolkit.SetText(GadgetOffType, u"Eteindre");
          f.Type(GadgetWakeTime, QStringLiteral("08:00"));
          f.Type(GadgetOffTime, QStringLiteral("23:00"));
          When(
              f, [&] { return Settled(f); },
              [&] {
                change(f);
                When(
                    f, [&] { return Settled(f); },
                    [&] {
                      [&] {
                        RowsAgree(f);
                        agreed = true;
                      }();
                      const std::size_t shown = f.dialogs.shown.size();
                      Press(f.Widget<QPushButton>(GadgetApply));
                      // This launcher starts no sudo: the run's message, the window back, and the user leaves.
                      When(
                          f,
                          [&f, shown] {
                            return f.dialogs.shown.size() > shown && f.dialogs.shown.back().kind == u"message";
                          },
                          [&] { QTest::mouseClick(f.Widget<QPushButton>(GadgetCancel), Qt::LeftButton); });
                    });
              });
        });
  });
  QCOMPARE(status, 0);
  QVERIFY2(agreed, "the window and the program's record part ways");
  QStringList runs;
  for (const std::u16string& started : f.processes.started) {
    if (started.starts_with(u"sudo")) runs << Q(started);
  }
  QCOMPARE(runs, QStringList{QStringLiteral("sudo") + arguments});
}

void TestAssistiveInput::oneEventForEachChange_data() {
  QTest::addColumn<Step>("change");
  QTest::addColumn<int>("events");
  const auto row = [](const char* name, const Step& step, int events) { QTest::newRow(name) << step << events; };
  row(
      "a click on a box",
      [](MainWindowFixture& f) { QTest::mouseClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::LeftButton); }, 1);
  row(
      "Space on a box",
      [](MainWindowFixture& f) { QTest::keyClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::Key_Space); }, 1);
  row(
      "a box's Toggle action", [](MainWindowFixture& f) { Toggle(f.Widget<QCheckBox>(GadgetOffEnable)); }, 1);
  row(
      "a key typed in a time field",
      [](MainWindowFixture& f) { QTest::keyClick(EditOf(f, GadgetWakeTime), Qt::Key_5); }, 1);
  row(
      "a time field's value set",
      [](MainWindowFixture& f) { SetValue(EditOf(f, GadgetWakeTime), QStringLiteral("07:30")); }, 1);
  row(
      "text inserted through the editable text",
      [](MainWindowFixture& f) {
        Accessible(EditOf(f, GadgetOffTime))->editableTextInterface()->insertText(0, QStringLiteral("1"));
      },
      1);
  row(
      "a type chosen by the wheel",
      [](MainWindowFixture& f) {
        auto* box = f.Widget<QComboBox>(GadgetOffType);
        QWheelEvent wheel(QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
      },
      1);
  row(
      "the program ticks a box", [](MainWindowFixture& f) { f.toolkit.SetChecked(GadgetWakeEnable, false); }, 0);
  row(
      "the program sets a time",
      [](MainWindowFixture& f) {
        ShowWakeTime(f.program);
        f.toolkit.SetText(GadgetOffTime, u"12:00");
      },
      0);
  row(
      "the program chooses a type and adds items",
      [](MainWindowFixture& f) {
        f.toolkit.SetText(GadgetOffType, u"Suspendre");
        f.toolkit.InsertItem(GadgetOffType, 0, u"avant");
        f.toolkit.AddItem(GadgetOffType, u"après");
      },
      0);
}

// Every change of a control's value is one event to the program, whatever made it, unless the
// program made it.
void TestAssistiveInput::oneEventForEachChange() {
  QFETCH(Step, change);
  QFETCH(int, events);
  MainWindowFixture f(BothRowsTicked());
  QVERIFY(f.Open());
  QCOMPARE(TakeEvents(f.toolkit), 0);
  change(f);
  QCOMPARE(TakeEvents(f.toolkit), events);
}

void TestAssistiveInput::coveredOrWaitingWindowTakesNothing_data() {
  QTest::addColumn<QString>("blocked");  // "message", "days" (the Jours window) or "busy"
  QTest::addColumn<Step>("act");
  QTest::addColumn<bool>("before");  // acted on just before the block began
  const std::vector<std::pair<const char*, Step>> acts{
      {"Appliquer pressed", [](MainWindowFixture& f) { Press(f.Widget<QPushButton>(GadgetApply)); }},
      {"Annuler pressed", [](MainWindowFixture& f) { Press(f.Widget<QPushButton>(GadgetCancel)); }},
      {"the wake box toggled", [](MainWindowFixture& f) { Toggle(f.Widget<QCheckBox>(GadgetWakeEnable)); }},
      {"the wake time set", [](MainWindowFixture& f) { SetValue(EditOf(f, GadgetWakeTime), QStringLiteral("06:00")); }},
      {"the later arrow pressed", [](MainWindowFixture& f) { Press(ArrowOf(f, GadgetOffTime, Qt::UpArrow)); }},
      {"the type's list opened",
       [](MainWindowFixture& f) {
         Act(f.Widget<QComboBox>(GadgetOffType), QAccessibleActionInterface::showMenuAction());
       }},
  };
  const std::vector<std::pair<const char*, const char*>> states{
      {"message", "a message is open"}, {"days", "the Jours window is open"}, {"busy", "the program waits on a child"}};
  for (const auto& [blocked, state] : states) {
    for (const auto& [name, act] : acts) {
      QTest::addRow("%s while %s", name, state) << QString::fromLatin1(blocked) << act << false;
    }
    QTest::addRow("Annuler pressed just before %s", state) << QString::fromLatin1(blocked) << acts[1].second << true;
  }
}

// The action given while a message or the Jours window covers the window, or while the program
// waits on a child, does nothing, then or once the window is free again: no event reaches the
// program, and the window shows what it showed.
void TestAssistiveInput::coveredOrWaitingWindowTakesNothing() {
  QFETCH(QString, blocked);
  QFETCH(Step, act);
  QFETCH(bool, before);
  MainWindowFixture f(BothRowsTicked());
  QVERIFY(f.Open());
  QCOMPARE(TakeEvents(f.toolkit), 0);
  const Shown shown = ShownOf(f);
  QtDialogs dialogs(LinuxPlatform());
  bool acted = false;
  bool popupOpen = false;
  const auto during = [&] {
    if (!before) act(f);
    QTest::qWait(PressEnds);
    popupOpen = QApplication::activePopupWidget() != nullptr;
    if (popupOpen) QApplication::activePopupWidget()->close();
    acted = true;
  };
  if (before) act(f);
  if (blocked == QLatin1String("message")) {
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      during();
      QApplication::activeModalWidget()->close();
    });
    dialogs.Message(u"Un message", u"Ouvert pendant l'action.");
  } else if (blocked == QLatin1String("days")) {
    const DaysHandles days = OpenDaysWindow(f.toolkit, WeekdayNames(), 1);
    QVERIFY(QTest::qWaitForWindowActive(f.toolkit.WindowWidget(days.window)));
    during();
    f.toolkit.CloseWindow(days.window);
  } else {
    f.toolkit.SetBusy(true);
    during();
    f.toolkit.SetBusy(false);
  }
  QVERIFY(acted);
  QTest::qWait(PressEnds);
  QVERIFY2(!popupOpen, "a list opened");
  QCOMPARE(TakeEvents(f.toolkit), 0);
  QCOMPARE(ShownOf(f), shown);
  RowsAgree(f);
  // The window takes actions again.
  Toggle(f.Widget<QCheckBox>(GadgetWakeEnable));
  QCOMPARE(TakeEvents(f.toolkit), 1);
}

// What had the focus before a dialog covered the window has it again once the dialog is gone.
void TestAssistiveInput::focusComesBackAfterTheDialog() {
  MainWindowFixture f(BothRowsTicked());
  QVERIFY(f.Open());
  QLineEdit* edit = EditOf(f, GadgetOffTime);
  edit->setFocus();
  QTRY_VERIFY(edit->hasFocus());
  const DaysHandles days = OpenDaysWindow(f.toolkit, WeekdayNames(), 1);
  QVERIFY(QTest::qWaitForWindowActive(f.toolkit.WindowWidget(days.window)));
  QVERIFY(!f.Widget<QWidget>(GadgetApply)->isEnabled());
  f.toolkit.CloseWindow(days.window);
  QVERIFY(QTest::qWaitForWindowActive(f.toolkit.WindowWidget(WindowMain)));
  QTRY_VERIFY(edit->hasFocus());
  QVERIFY(f.Widget<QWidget>(GadgetApply)->isEnabled());
}

QTEST_MAIN(TestAssistiveInput)
#include "test_assistive_input.moc"
