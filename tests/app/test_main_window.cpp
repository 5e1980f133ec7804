#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "tests/app/main_window_fixture.h"

using namespace cadencor;
using namespace cadencor::testing;

Q_DECLARE_METATYPE(std::u16string)

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

QLineEdit* EditOf(MainWindowFixture& f, ObjectId field) { return f.Widget<QWidget>(field)->findChild<QLineEdit*>(); }

QToolButton* ArrowOf(MainWindowFixture& f, ObjectId field, Qt::ArrowType type) {
  for (QToolButton* arrow : f.Widget<QWidget>(field)->findChildren<QToolButton*>()) {
    if (arrow->arrowType() == type) return arrow;
  }
  return nullptr;
}

ScheduleState RestartSaturday() {
  ScheduleState state;
  state.offEnabled = 1;
  state.offRestart = 1;
  state.offKeyword = u"restart";
  state.offDayLabel = u"samedi";
  state.offHour = 22;
  state.offMinute = 30;
  return state;
}

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void windowShape();
  void shownWithItsContents();
  void gadgets_data();
  void gadgets();
  void comboItems();
  void togglesKeepContents();
  void timeField_data();
  void timeField();
  void downArrowAlwaysReportsDown();
  void arrowsAndKeysOnlyReport();
  void comboChoiceChangesNothing();
  void disabledRowDeliversNothing();
  void accessibleNames_data();
  void accessibleNames();
  void tabOrderRunsRowByRow();
  void unknownDayLabelLeavesNoSelection();
};

void TestMainWindow::windowShape() {
  MainWindowFixture f;
  QVERIFY(f.Open());
  QWidget* frame = f.toolkit.WindowWidget(WindowMain);
  QCOMPARE(frame->windowTitle(), QStringLiteral("Cadencor"));
  QCOMPARE(f.toolkit.ContentWidget(WindowMain)->size(), QSize(450, 200));
  const Qt::WindowFlags flags = frame->windowFlags();
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QCOMPARE(frame->minimumSize(), frame->maximumSize());
  QCOMPARE(f.toolkit.ActiveWindow(), WindowMain);
  // Linux has no application menu: the bar sits above the content, which keeps its coordinates.
  const auto* bar = frame->findChild<QMenuBar*>();
#ifndef Q_OS_MACOS
  QVERIFY(bar != nullptr);
  QCOMPARE(f.toolkit.ContentWidget(WindowMain)->y(), bar->height());
  const QList<QAction*> entries = bar->actions().first()->menu()->actions();
  QStringList texts;
  for (const QAction* entry : entries) {
    if (!entry->isSeparator()) texts << entry->text();
  }
  QCOMPARE(texts, (QStringList{QStringLiteral("A propos ..."), QStringLiteral("Réglage"), QStringLiteral("Quitter")}));
  QCOMPARE(entries.last()->shortcut(), QKeySequence(QKeySequence::Quit));
#else
  Q_UNUSED(bar);
#endif
}

void TestMainWindow::shownWithItsContents() {
  // What the window holds at the moment it goes on the screen, which is what its first frame shows.
  struct AtShow final : QObject {
    MainWindowFixture& f;
    QStringList seen;
    explicit AtShow(MainWindowFixture& fixture) : f(fixture) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && watched == f.toolkit.WindowWidget(WindowMain)) {
        seen << (f.toolkit.Checked(GadgetOffEnable) ? QStringLiteral("ticked") : QStringLiteral("unticked"))
             << Q(f.toolkit.Text(GadgetOffType)) << Q(f.toolkit.Text(GadgetOffDays)) << Q(f.toolkit.Text(GadgetOffTime))
             << Q(f.toolkit.Text(GadgetCancel));
#ifndef Q_OS_MACOS
        const auto* bar = f.toolkit.WindowWidget(WindowMain)->findChild<QMenuBar*>();
        seen << QString::number(bar != nullptr ? bar->actions().size() : 0);
#else
        seen << QStringLiteral("1");  // the application's own bar, not the window's
#endif
      }
      return false;
    }
  };
  MainWindowFixture f(RestartSaturday());
  AtShow atShow(f);
  QCoreApplication::instance()->installEventFilter(&atShow);
  QVERIFY(f.Open());
  QCoreApplication::instance()->removeEventFilter(&atShow);
  QCOMPARE(atShow.seen, (QStringList{QStringLiteral("ticked"), QStringLiteral("Redémarrer"), QStringLiteral("samedi"),
                                     QStringLiteral("22:30"), QStringLiteral("Annuler"), QStringLiteral("1")}));
}

void TestMainWindow::gadgets_data() {
  QTest::addColumn<bool>("restartSaturday");
  QTest::addColumn<qint64>("id");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("checked");

  const QString none;
  for (const bool restart : {false, true}) {
    const char* state = restart ? "restart saturday" : "no events";
    const auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s: %s", state, name) << restart; };
    row("cancel") << qint64(2) << S("QPushButton") << QRect(270, 165, 90, 25) << S("Annuler") << true << false;
    row("apply") << qint64(1) << S("QPushButton") << QRect(355, 165, 90, 25) << S("Appliquer") << true << false;
    row("wake enable") << qint64(3) << S("QCheckBox") << QRect(10, 50, 150, 25) << S("Démarrer ou réactiver") << true << false;
    row("wake days") << qint64(5) << S("QComboBox") << QRect(170, 52, 160, 21) << none << false << false;
    row("wake at") << qint64(6) << S("QLabel") << QRect(332, 52, 30, 25) << S("à") << true << false;
    row("wake time") << qint64(11) << S("TimeField") << QRect(350, 50, 80, 25) << S("00:00") << false << false;
    row("off enable") << qint64(7) << S("QCheckBox") << QRect(10, 90, 20, 25) << none << true << restart;
    row("off type") << qint64(9) << S("QComboBox") << QRect(30, 92, 140, 21) << (restart ? S("Redémarrer") : none) << restart
                    << false;
    row("off days") << qint64(8) << S("QComboBox") << QRect(170, 92, 160, 21) << (restart ? S("samedi") : none) << restart
                    << false;
    row("off at") << qint64(10) << S("QLabel") << QRect(332, 92, 30, 25) << S("à") << true << false;
    row("off time") << qint64(12) << S("TimeField") << QRect(350, 90, 80, 25) << (restart ? S("22:30") : S("00:00")) << restart
                    << false;
  }
}

void TestMainWindow::gadgets() {
  QFETCH(bool, restartSaturday);
  QFETCH(qint64, id);
  QFETCH(QString, kind);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  QFETCH(bool, enabled);
  QFETCH(bool, checked);

  MainWindowFixture f(restartSaturday ? RestartSaturday() : ScheduleState{});
  QVERIFY(f.Open());
  QWidget* widget = f.toolkit.GadgetWidget(id);
  QVERIFY(widget != nullptr);
  QVERIFY2(kind == QLatin1String("TimeField") ? widget->findChild<QLineEdit*>() != nullptr
                                              : widget->inherits(kind.toLatin1().constData()),
           widget->metaObject()->className());
  QCOMPARE(widget->parentWidget(), f.toolkit.ContentWidget(WindowMain));
  QCOMPARE(widget->geometry(), geometry);
  QCOMPARE(QString::fromStdU16String(f.toolkit.Text(id)), text);
  QCOMPARE(widget->isEnabled(), enabled);
  QCOMPARE(f.toolkit.Checked(id), checked);
#ifndef Q_OS_MACOS
  // Labels are not cut short by fonts wider than the Mac's.
  if (qobject_cast<QCheckBox*>(widget) != nullptr) QVERIFY(widget->sizeHint().width() <= geometry.width());
#endif
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
  }
  if (kind == QLatin1String("TimeField")) {
    // A 60-point text and 20-point arrows fill the gadget.
    QCOMPARE(widget->findChild<QLineEdit*>()->width(), 60);
    QCOMPARE(ArrowOf(f, id, Qt::UpArrow)->width(), 20);
  }
}

void TestMainWindow::comboItems() {
  MainWindowFixture f;
  QVERIFY(f.Open());
  const QStringList days{QStringLiteral("Jours de la semaine"), QStringLiteral("Week-ends"), QStringLiteral("Tous les jours"),
                         QStringLiteral("lundi"), QStringLiteral("mardi"), QStringLiteral("mercredi"),
                         QStringLiteral("jeudi"), QStringLiteral("vendredi"), QStringLiteral("samedi"),
                         QStringLiteral("dimanche")};
  for (const ObjectId id : {GadgetWakeDays, GadgetOffDays, GadgetOffType}) {
    auto* box = f.Widget<QComboBox>(id);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    const QStringList types{QStringLiteral("Suspendre"), QStringLiteral("Redémarrer"), QStringLiteral("Eteindre")};
    QCOMPARE(items, id == GadgetOffType ? types : days);
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(!box->isEditable());
  }
}

void TestMainWindow::togglesKeepContents() {
  ScheduleState state;
  state.wakeEnabled = 1;
  state.wakeDayLabel = u"mardi";
  state.wakeHour = 6;
  state.wakeMinute = 45;
  MainWindowFixture f(state);
  QVERIFY(f.Open());
  QTest::mouseClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::LeftButton);
  f.Pump();
  QCOMPARE(f.program.schedule.wakeEnabled, 0);
  QVERIFY(!f.toolkit.Checked(GadgetWakeEnable) && !f.toolkit.Enabled(GadgetWakeDays) &&
          !f.toolkit.Enabled(GadgetWakeTime));
  QVERIFY(f.toolkit.Text(GadgetWakeDays) == u"mardi" && f.toolkit.Text(GadgetWakeTime) == u"06:45");
  QTest::mouseClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::LeftButton);
  f.Pump();
  QCOMPARE(f.program.schedule.wakeEnabled, 1);
  QVERIFY(f.toolkit.Checked(GadgetWakeEnable) && f.toolkit.Enabled(GadgetWakeDays) &&
          f.toolkit.Enabled(GadgetWakeTime));
  QVERIFY(f.toolkit.Text(GadgetWakeDays) == u"mardi" && f.toolkit.Text(GadgetWakeTime) == u"06:45");

  // The power-off row switches its three controls together.
  QTest::mouseClick(f.Widget<QCheckBox>(GadgetOffEnable), Qt::LeftButton);
  f.Pump();
  QCOMPARE(f.program.schedule.offEnabled, 1);
  QVERIFY(f.toolkit.Enabled(GadgetOffType) && f.toolkit.Enabled(GadgetOffDays) && f.toolkit.Enabled(GadgetOffTime));
  QTest::mouseClick(f.Widget<QCheckBox>(GadgetOffEnable), Qt::LeftButton);
  f.Pump();
  QVERIFY(!f.toolkit.Enabled(GadgetOffType) && !f.toolkit.Enabled(GadgetOffDays) && !f.toolkit.Enabled(GadgetOffTime));
}

void TestMainWindow::timeField_data() {
  QTest::addColumn<bool>("offRow");
  QTest::addColumn<qint64>("hour");
  QTest::addColumn<qint64>("minute");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("arrows");  // U and D, clicked in order
  QTest::addColumn<QString>("shown");
  QTest::addColumn<qint64>("hourAfter");
  QTest::addColumn<qint64>("minuteAfter");

  QTest::newRow("23:15 up wraps") << false << qint64(23) << qint64(15) << S("") << S("U") << S("00:15") << qint64(0) << qint64(15);
  QTest::newRow("00:15 down wraps") << false << qint64(0) << qint64(15) << S("") << S("D") << S("23:15") << qint64(23) << qint64(15);
  QTest::newRow("ten downs from 05:00") << true << qint64(5) << qint64(0) << S("") << S("DDDDDDDDDD") << S("19:00") << qint64(19)
                                        << qint64(0);
  QTest::newRow("typed 25:99 then up") << false << qint64(0) << qint64(0) << S("25:99") << S("U") << S("00:99") << qint64(0)
                                       << qint64(99);
  QTest::newRow("typed 25:99 then down") << true << qint64(0) << qint64(0) << S("25:99") << S("D") << S("24:99") << qint64(24)
                                         << qint64(99);
  QTest::newRow("typed 7:30 stays as typed") << false << qint64(0) << qint64(0) << S("7:30") << S("") << S("7:30") << qint64(7)
                                             << qint64(30);
  QTest::newRow("typed 7:30 then up") << false << qint64(0) << qint64(0) << S("7:30") << S("U") << S("08:30") << qint64(8)
                                      << qint64(30);
  QTest::newRow("typed 8:5 then up") << false << qint64(0) << qint64(0) << S("8:5") << S("U") << S("09:00") << qint64(9) << qint64(0);
  QTest::newRow("typed 8:05 then up") << true << qint64(0) << qint64(0) << S("8:05") << S("U") << S("09:05") << qint64(9) << qint64(5);
  QTest::newRow("typed 07:45 key by key") << false << qint64(3) << qint64(3) << S("07:45") << S("") << S("07:45") << qint64(7)
                                          << qint64(45);
  QTest::newRow("typed text without digits") << false << qint64(3) << qint64(3) << S("ab") << S("") << S("ab") << qint64(0)
                                             << qint64(0);
}

void TestMainWindow::timeField() {
  QFETCH(bool, offRow);
  QFETCH(qint64, hour);
  QFETCH(qint64, minute);
  QFETCH(QString, typed);
  QFETCH(QString, arrows);
  QFETCH(QString, shown);
  QFETCH(qint64, hourAfter);
  QFETCH(qint64, minuteAfter);

  ScheduleState state;
  state.wakeEnabled = state.offEnabled = 1;
  state.offSleep = 1;
  (offRow ? state.offHour : state.wakeHour) = hour;
  (offRow ? state.offMinute : state.wakeMinute) = minute;
  MainWindowFixture f(state);
  QVERIFY(f.Open());
  const ObjectId field = offRow ? GadgetOffTime : GadgetWakeTime;
  if (!typed.isEmpty()) {
    QLineEdit* edit = EditOf(f, field);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);  // one change event per key: only the last text counts
    f.Pump();
  }
  for (const QChar arrow : arrows) {
    QTest::mouseClick(ArrowOf(f, field, arrow == QLatin1Char('U') ? Qt::UpArrow : Qt::DownArrow), Qt::LeftButton);
    f.Pump();
  }
  QCOMPARE(QString::fromStdU16String(f.toolkit.Text(field)), shown);
  QCOMPARE(offRow ? f.program.schedule.offHour : f.program.schedule.wakeHour, hourAfter);
  QCOMPARE(offRow ? f.program.schedule.offMinute : f.program.schedule.wakeMinute, minuteAfter);
}

void TestMainWindow::downArrowAlwaysReportsDown() {
  // However often the up arrow was used before, the down arrow never reports an up step.
  MainWindowFixture f(RestartSaturday());
  QVERIFY(f.Open());
  QToolButton* up = ArrowOf(f, GadgetOffTime, Qt::UpArrow);
  QToolButton* down = ArrowOf(f, GadgetOffTime, Qt::DownArrow);
  for (int i = 0; i < 1002; ++i) QTest::mouseClick(up, Qt::LeftButton);
  f.Pump();
  QTest::mouseClick(down, Qt::LeftButton);
  QVERIFY(f.toolkit.HasPendingEvent());
  const Event event = f.toolkit.WaitEvent();
  QCOMPARE(event.type, std::int64_t{GadgetEventDown});
  QCOMPARE(event.object, GadgetOffTime);
}

void TestMainWindow::arrowsAndKeysOnlyReport() {
  MainWindowFixture f(RestartSaturday());
  QVERIFY(f.Open());
  QLineEdit* edit = EditOf(f, GadgetOffTime);
  QTest::mouseClick(ArrowOf(f, GadgetOffTime, Qt::UpArrow), Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_Down);
  QTest::keyClick(edit, Qt::Key_Return);
  QCOMPARE(edit->text(), QStringLiteral("22:30"));  // the toolkit never changes the text itself
  std::vector<std::int64_t> types;
  while (f.toolkit.HasPendingEvent()) types.push_back(f.toolkit.WaitEvent().type);
  QCOMPARE(types, (std::vector<std::int64_t>{GadgetEventUp, GadgetEventDown, GadgetEventAction}));

  // Return re-reads the text and leaves it as typed.
  edit->setText(QStringLiteral("6:07"));
  QTest::keyClick(edit, Qt::Key_Return);
  f.Pump();
  QCOMPARE(f.program.schedule.offHour, 6);
  QCOMPARE(f.program.schedule.offMinute, 7);
  QCOMPARE(edit->text(), QStringLiteral("6:07"));

  // Return does not press "Appliquer": the loop would have ended.
  QTest::keyClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::Key_Return);
  QCoreApplication::processEvents();
  QVERIFY(!f.toolkit.HasPendingEvent());
}

void TestMainWindow::comboChoiceChangesNothing() {
  MainWindowFixture f(RestartSaturday());
  QVERIFY(f.Open());
  const ScheduleState before = f.program.schedule;
  auto* box = f.Widget<QComboBox>(GadgetOffDays);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Down);  // chooses the next day, as a user would
  QCOMPARE(box->currentText(), QStringLiteral("dimanche"));
  QVERIFY(f.toolkit.HasPendingEvent());
  const Event event = f.toolkit.WaitEvent();
  QCOMPARE(event.object, GadgetOffDays);
  QCOMPARE(event.type, std::int64_t{GadgetEventChange});
  QVERIFY(DispatchEvent(f.program, event));
  QVERIFY(f.program.schedule == before);
}

void TestMainWindow::disabledRowDeliversNothing() {
  MainWindowFixture f;
  QVERIFY(f.Open());
  QTest::mouseClick(ArrowOf(f, GadgetWakeTime, Qt::UpArrow), Qt::LeftButton);
  QTest::keyClicks(EditOf(f, GadgetWakeTime), QStringLiteral("12"));
  QCoreApplication::processEvents();
  QVERIFY(!f.toolkit.HasPendingEvent());
  QVERIFY(f.toolkit.Text(GadgetWakeTime) == u"00:00");
}

void TestMainWindow::accessibleNames_data() {
  QTest::addColumn<qint64>("id");
  QTest::addColumn<QString>("name");
  QTest::newRow("cancel") << qint64(GadgetCancel) << S("Annuler");
  QTest::newRow("apply") << qint64(GadgetApply) << S("Appliquer");
  QTest::newRow("wake enable") << qint64(GadgetWakeEnable) << S("Démarrer ou réactiver");
  QTest::newRow("wake days") << qint64(GadgetWakeDays) << S("Jours du démarrage ou du réveil");
  QTest::newRow("wake time") << qint64(GadgetWakeTime) << S("Heure du démarrage ou du réveil");
  QTest::newRow("off enable") << qint64(GadgetOffEnable) << S("Suspendre, redémarrer ou éteindre");
  QTest::newRow("off type") << qint64(GadgetOffType) << S("Type d'arrêt");
  QTest::newRow("off days") << qint64(GadgetOffDays) << S("Jours de l'arrêt");
  QTest::newRow("off time") << qint64(GadgetOffTime) << S("Heure de l'arrêt");
}

void TestMainWindow::accessibleNames() {
  QFETCH(qint64, id);
  QFETCH(QString, name);
  MainWindowFixture f;
  QVERIFY(f.Open());
  QWidget* widget = f.toolkit.GadgetWidget(id);
  if (id == GadgetWakeTime || id == GadgetOffTime) widget = widget->findChild<QLineEdit*>();
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  QVERIFY(face != nullptr);
  QCOMPARE(face->text(QAccessible::Name), name);
  if (id == GadgetWakeTime || id == GadgetOffTime) {
    for (QToolButton* arrow : f.Widget<QWidget>(id)->findChildren<QToolButton*>()) {
      QVERIFY(!QAccessible::queryAccessibleInterface(arrow)->text(QAccessible::Name).isEmpty());
    }
  }
}

void TestMainWindow::tabOrderRunsRowByRow() {
  MainWindowFixture f(RestartSaturday());
  f.program.schedule.wakeEnabled = 1;
  QVERIFY(f.Open());
  QWidget* first = f.toolkit.GadgetWidget(GadgetWakeEnable);
  first->setFocus();
  QCoreApplication::processEvents();
  std::vector<QWidget*> expected{f.toolkit.GadgetWidget(GadgetWakeDays),  EditOf(f, GadgetWakeTime),
                                 f.toolkit.GadgetWidget(GadgetOffEnable), f.toolkit.GadgetWidget(GadgetOffType),
                                 f.toolkit.GadgetWidget(GadgetOffDays),   EditOf(f, GadgetOffTime),
                                 f.toolkit.GadgetWidget(GadgetCancel),    f.toolkit.GadgetWidget(GadgetApply)};
  for (QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
}

void TestMainWindow::unknownDayLabelLeavesNoSelection() {
  ScheduleState state;
  state.wakeEnabled = 1;
  state.wakeDayLabel = u"Lundi";
  MainWindowFixture f(state);
  QVERIFY(f.Open());
  QCOMPARE(f.Widget<QComboBox>(GadgetWakeDays)->currentIndex(), -1);
  QVERIFY(f.toolkit.Text(GadgetWakeDays).empty());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
