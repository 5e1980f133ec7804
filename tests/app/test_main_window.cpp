#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <set>
#include <tuple>

#include "app/main_window_layout.h"
#include "tests/secondary_windows/window_checks.h"
#include "tests/support/main_window_fixture.h"

using namespace cadencor;
using namespace cadencor::testing;

Q_DECLARE_METATYPE(std::u16string)

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

ScheduleState RestartSaturday() {
  ScheduleState state;
  state.offEnabled = true;
  state.offType = OffFlag::Restart;
  state.offDays = DaysOfLabel(u"samedi");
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
  void centredBeforeShown_data();
  void centredBeforeShown();
  void menuBar_data();
  void menuBar();
  void fileMenuShortcutWhateverHasTheFocus_data();
  void fileMenuShortcutWhateverHasTheFocus();
  void menuBarStaysWithSecondaryWindow_data();
  void menuBarStaysWithSecondaryWindow();
  void fileMenu_data();
  void fileMenu();
  void checkBoxLabelFitting_data();
  void checkBoxLabelFitting();
  void gadgets_data();
  void gadgets();
  void placesTableHoldsEveryGadget();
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
  void timeEnteredByKeyboardIsSelected_data();
  void timeEnteredByKeyboardIsSelected();
  void unknownDaysLeaveNoSelection();
  void otherDaysItem();
  void daysWindowOpens_data();
  void daysWindowOpens();
  void steppingPassesOverOtherDays_data();
  void daysWindowWithoutADay();
  void steppingPassesOverOtherDays();
  void daysWindowCloses_data();
  void daysWindowCloses();
  void focusStartsOnTheWakeRow_data();
  void focusStartsOnTheWakeRow();
  void smallScreenKeepsTheTopLeft_data();
  void smallScreenKeepsTheTopLeft();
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
}

void TestMainWindow::menuBar_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS: one bar without parent, entries placed by role") << true;
  QTest::newRow("Linux: the window's own bar above the content") << false;
}

void TestMainWindow::menuBar() {
  QFETCH(bool, mac);
  MainWindowFixture f({}, PlatformOf(mac));
  QVERIFY(f.Open());
  QWidget* frame = f.toolkit.WindowWidget(WindowMain);
  QWidget* content = f.toolkit.ContentWidget(WindowMain);
  const auto* own = frame->findChild<QMenuBar*>();
  const std::vector<QMenuBar*> parentless = ParentlessMenuBars();
  if (mac) {
    // The system shows the bar at the top of the screen: the window is its content alone.
    QVERIFY(own == nullptr);
    QCOMPARE(parentless.size(), std::size_t{1});
    QCOMPARE(content->pos(), QPoint(0, 0));
    QCOMPARE(frame->size(), QSize(450, 200));
  } else {
    // No application menu here: the bar sits above the content, which keeps its coordinates.
    QVERIFY(own != nullptr);
    QVERIFY(parentless.empty());
    QCOMPARE(content->y(), own->height());
    QCOMPARE(frame->size(), QSize(450, 200 + own->height()));
  }
  QMenu* menu = ApplicationMenu(f);
  QVERIFY(menu != nullptr);
  QCOMPARE(menu->title(), QStringLiteral("Cadencor"));
  // Nothing but the three entries may be moved by Qt, whatever its guess from a title.
  QCOMPARE(menu->menuAction()->menuRole(), QAction::NoRole);

  const QList<QAction*> actions = menu->actions();
  QStringList texts;
  std::vector<QAction*> entries;
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    texts << action->text();
    entries.push_back(action);
  }
  QCOMPARE(texts, (QStringList{QStringLiteral("A propos ..."), QStringLiteral("Réglage"), QStringLiteral("Quitter")}));
  QCOMPARE(entries[0]->menuRole(), QAction::AboutRole);
  QCOMPARE(entries[1]->menuRole(), QAction::PreferencesRole);
  QCOMPARE(entries[2]->menuRole(), QAction::QuitRole);
  QCOMPARE(entries[1]->shortcut(), QKeySequence(QKeySequence::Preferences));
  QCOMPARE(entries[2]->shortcut(), QKeySequence(QKeySequence::Quit));
  // In a window's own bar a line sets Quit apart; the macOS menu is Qt's own.
  QCOMPARE(actions.size(), mac ? 3 : 4);
  if (!mac) {
    QVERIFY(actions[2]->isSeparator());
    QCOMPARE(actions[2]->menuRole(), QAction::NoRole);
  }

  // Each entry reports its own item.
  for (QAction* entry : entries) entry->trigger();
  std::vector<ObjectId> items;
  while (f.toolkit.HasPendingEvent()) {
    const Event event = f.toolkit.WaitEvent();
    QCOMPARE(event.kind, EventKindMenu);
    items.push_back(event.object);
  }
  QCOMPARE(items, (std::vector<ObjectId>{MenuAbout, MenuSettings, MenuQuit}));
}

void TestMainWindow::fileMenu_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS: after the application menu, Shift-Command-E") << true;
  QTest::newRow("Linux: after the program's own menu, Ctrl+Shift+E") << false;
}

// "Fermer", then "Exporter…", left where they are put, with the platform's shortcuts, each
// reporting an item of its own.
void TestMainWindow::fileMenu() {
  QFETCH(bool, mac);
  MainWindowFixture f({}, PlatformOf(mac));
  QVERIFY(f.Open());
  QMenu* menu = MenuAt(f, 1);
  QVERIFY(menu != nullptr);
  QCOMPARE(menu->title(), QStringLiteral("Fichier"));
  QCOMPARE(menu->menuAction()->menuRole(), QAction::NoRole);
  QCOMPARE(menu->actions().size(), 2);
  // Qt's Ctrl is the Command key on macOS; Command-E alone is the system's "Use Selection for Find".
  const std::vector<std::tuple<QString, QKeySequence, ObjectId>> wanted{
      {QStringLiteral("Fermer"), QKeySequence(Qt::CTRL | Qt::Key_W), MenuClose},
      {QStringLiteral("Exporter un profil de configuration…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
       MenuExportProfile}};
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const auto& [text, shortcut, item] = wanted[i];
    QAction* entry = menu->actions().at(static_cast<qsizetype>(i));
    QCOMPARE(entry->text(), text);
    QCOMPARE(entry->menuRole(), QAction::NoRole);
    QCOMPARE(entry->shortcut(), shortcut);
    QCOMPARE(entry->shortcutContext(), Qt::ApplicationShortcut);
    entry->trigger();
    QVERIFY(f.toolkit.HasPendingEvent());
    const Event event = f.toolkit.WaitEvent();
    QCOMPARE(event.kind, EventKindMenu);
    QCOMPARE(event.object, item);
    for (const ObjectId used : {MenuAbout, MenuSettings, MenuQuit, MenuMain}) QVERIFY(item != used);
    QVERIFY(item < GadgetApply || item > GadgetOffTime);
  }
}

void TestMainWindow::fileMenuShortcutWhateverHasTheFocus_data() {
  QTest::addColumn<qint64>("focused");
  // A text field takes Ctrl+Shift+E as "select to the end of line" unless told otherwise. (On
  // macOS the system's menu bar takes the shortcut before any widget; the shared bar of that
  // variant is not drawn here.)
  QTest::newRow("the wake time field") << qint64(GadgetWakeTime);
  QTest::newRow("the power-off time field") << qint64(GadgetOffTime);
  QTest::newRow("a check box") << qint64(GadgetWakeEnable);
  QTest::newRow("a day box") << qint64(GadgetOffDays);
}

// The menu's shortcut exports wherever the keyboard focus is, and the field keeps its text.
void TestMainWindow::fileMenuShortcutWhateverHasTheFocus() {
  QFETCH(qint64, focused);
  ScheduleState state;
  state.wakeEnabled = true;
  state.wakeDays = DaysOfLabel(u"lundi");
  state.wakeHour = 7;
  state.offEnabled = true;
  state.offType = OffFlag::Sleep;
  state.offDays = DaysOfLabel(u"mardi");
  state.offHour = 22;
  MainWindowFixture f(state, LinuxPlatform());
  QVERIFY(f.Open());
  QWidget* gadget = f.toolkit.GadgetWidget(focused);
  gadget->setFocus();
  QTRY_VERIFY(gadget->hasFocus() || gadget->isAncestorOf(QApplication::focusWidget()));
  const std::u16string before = f.toolkit.Text(focused);
  // Ctrl+E alone is not the menu's: a text field keeps it as "end of line".
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
  QVERIFY(!f.toolkit.HasPendingEvent());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  QVERIFY(f.toolkit.HasPendingEvent());
  const Event event = f.toolkit.WaitEvent();
  QCOMPARE(event.kind, EventKindMenu);
  QCOMPARE(event.object, MenuExportProfile);
  QCOMPARE(f.toolkit.Text(focused), before);
}

void TestMainWindow::menuBarStaysWithSecondaryWindow_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS") << true;
  QTest::newRow("Linux") << false;
}

// The About window has no menu: while it is active the application menu is still there, and
// its Quit entry still reports Quit.
void TestMainWindow::menuBarStaysWithSecondaryWindow() {
  QFETCH(bool, mac);
  MainWindowFixture f({}, PlatformOf(mac));
  QVERIFY(f.Open());
  const QPointer<QMenu> menu = ApplicationMenu(f);
  QVERIFY(menu != nullptr);
  const ObjectId about = ChooseMenu(f, MenuAbout);
  QVERIFY(f.toolkit.WindowWidget(about)->findChild<QMenuBar*>() == nullptr);
  QCOMPARE(ApplicationMenu(f), menu.data());
  QCOMPARE(ParentlessMenuBars().size(), std::size_t{mac ? 1U : 0U});
  menu->actions().last()->trigger();
  QVERIFY(f.toolkit.HasPendingEvent());
  const Event event = f.toolkit.WaitEvent();
  QCOMPARE(event.kind, EventKindMenu);
  QCOMPARE(event.object, MenuQuit);
  // Closing the About window leaves the menu as it was.
  QVERIFY(DispatchEvent(f.program, {EventKindClose, about, GadgetEventAction}));
  QVERIFY(f.toolkit.WindowWidget(about) == nullptr);
  QCOMPARE(ApplicationMenu(f), menu.data());
  QCOMPARE(menu->actions().size(), mac ? 3 : 4);
}

void TestMainWindow::checkBoxLabelFitting_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<bool>("shownFirst");
  QTest::newRow("macOS: the system font as it is") << true << false;
  QTest::newRow("Linux: shrunk before the first frame") << false << false;
  QTest::newRow("Linux: shrunk in a window already shown") << false << true;
}

// A label wider than its box: shrunk where the platform's fonts are wider than the layout's, and
// already so when the box is first drawn.
void TestMainWindow::checkBoxLabelFitting() {
  QFETCH(bool, mac);
  QFETCH(bool, shownFirst);
  struct FirstPaint final : QObject {
    double points = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && points == 0) points = static_cast<QWidget*>(watched)->font().pointSizeF();
      return false;
    }
  } firstPaint;
  TestProgram t(PlatformOf(mac));
  const ObjectId window = t.toolkit.OpenWindow(AutoId, {0, 0, 300, 100}, true, u"", shownFirst);
  const Rect narrow{10, 10, 90, 25};
  const ObjectId id = t.toolkit.CreateCheckBox(window, AutoId, narrow, u"Démarrer ou réactiver");
  auto* box = qobject_cast<QCheckBox*>(t.gadget(id));
  QVERIFY(box != nullptr);
  box->installEventFilter(&firstPaint);
  if (!shownFirst) t.toolkit.ShowWindow(window);
  QVERIFY(QTest::qWaitForWindowExposed(t.toolkit.WindowWidget(window)));
  QTRY_VERIFY(firstPaint.points > 0);
  const QFont standard = QApplication::font(box);
  QCOMPARE(box->text(), QStringLiteral("Démarrer ou réactiver"));
  QCOMPARE(firstPaint.points, box->font().pointSizeF());
  if (mac) {
    QCOMPARE(box->font().pointSizeF(), standard.pointSizeF());
    QVERIFY(box->sizeHint().width() > narrow.w);  // a real test of the other rows
  } else {
    QVERIFY(box->font().pointSizeF() < standard.pointSizeF());
    QVERIFY(box->font().pointSizeF() >= 7.0);
    QVERIFY(box->sizeHint().width() <= narrow.w || box->font().pointSizeF() == 7.0);
  }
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
        // The Linux variant's bar, in the window, already holds the application menu and "Fichier".
        const auto* bar = f.toolkit.WindowWidget(WindowMain)->findChild<QMenuBar*>();
        seen << QString::number(bar != nullptr ? bar->actions().size() : 0);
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
                                     QStringLiteral("22:30"), QStringLiteral("Annuler"), QStringLiteral("2")}));
}

void TestMainWindow::centredBeforeShown_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS") << true;
  QTest::newRow("Linux: the bar in the window included") << false;
}

// The window goes on the screen where it stays: moved once mapped, it would be seen to jump.
void TestMainWindow::centredBeforeShown() {
  QFETCH(bool, mac);
  struct AtShow final : QObject {
    QWidget* frame = nullptr;
    QRect shown;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        frame = static_cast<QWidget*>(watched);
        shown = frame->frameGeometry();
      }
      return false;
    }
  } atShow;
  MainWindowFixture f({}, PlatformOf(mac));
  QCoreApplication::instance()->installEventFilter(&atShow);
  QVERIFY(f.Open());
  QCoreApplication::instance()->removeEventFilter(&atShow);
  QWidget* frame = f.toolkit.WindowWidget(WindowMain);
  QCOMPARE(atShow.frame, frame);
  QCOMPARE(frame->frameGeometry(), atShow.shown);
  QCOMPARE(frame->height(), MainContentHeight + (mac ? 0 : frame->findChild<QMenuBar*>()->height()));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QVERIFY2(qAbs(atShow.shown.center().y() - area.center().y()) <= 1 &&
               qAbs(atShow.shown.center().x() - area.center().x()) <= 1,
           qPrintable(QStringLiteral("shown at %1,%2 %3x%4")
                          .arg(atShow.shown.x())
                          .arg(atShow.shown.y())
                          .arg(atShow.shown.width())
                          .arg(atShow.shown.height())));
}

void TestMainWindow::gadgets_data() {
  QTest::addColumn<bool>("restartSaturday");
  QTest::addColumn<qint64>("id");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("checked");

  const QString none;
  for (const bool restart : {false, true}) {
    const char* state = restart ? "restart saturday" : "no events";
    const auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s: %s", state, name) << restart; };
    row("cancel") << qint64{GadgetCancel} << S("QPushButton") << S("Annuler") << true << false;
    row("apply") << qint64{GadgetApply} << S("QPushButton") << S("Appliquer") << true << false;
    row("wake enable") << qint64{GadgetWakeEnable} << S("QCheckBox") << S("Démarrer ou réactiver") << true << false;
    row("wake days") << qint64{GadgetWakeDays} << S("QComboBox") << none << false << false;
    row("wake at") << qint64{GadgetWakeAt} << S("QLabel") << S("à") << true << false;
    row("wake time") << qint64{GadgetWakeTime} << S("TimeField") << S("00:00") << false << false;
    row("off enable") << qint64{GadgetOffEnable} << S("QCheckBox") << none << true << restart;
    row("off type") << qint64{GadgetOffType} << S("QComboBox") << (restart ? S("Redémarrer") : none) << restart
                    << false;
    row("off days") << qint64{GadgetOffDays} << S("QComboBox") << (restart ? S("samedi") : none) << restart << false;
    row("off at") << qint64{GadgetOffAt} << S("QLabel") << S("à") << true << false;
    row("off time") << qint64{GadgetOffTime} << S("TimeField") << (restart ? S("22:30") : S("00:00")) << restart
                    << false;
  }
}

void TestMainWindow::gadgets() {
  QFETCH(bool, restartSaturday);
  QFETCH(qint64, id);
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(bool, enabled);
  QFETCH(bool, checked);
  const Rect place = PlaceOf(id);
  const QRect geometry(place.x, place.y, place.w, place.h);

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
  // Labels are not cut short by fonts wider than the Mac's.
  if (qobject_cast<QCheckBox*>(widget) != nullptr) QVERIFY(widget->sizeHint().width() <= geometry.width());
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

// The table the window is built from, and that the scripts clicking on it read, is the whole
// window: each gadget where the table says, within the content, under a name a script can use.
void TestMainWindow::placesTableHoldsEveryGadget() {
  MainWindowFixture f;
  QVERIFY(f.Open());
  QWidget* content = f.toolkit.ContentWidget(WindowMain);
  const QRect area(0, 0, MainContentWidth, MainContentHeight);
  const QRegularExpression shellWord(QStringLiteral("^[a-z][a-z_]*$"));
  std::set<QWidget*> placed;
  QStringList names;
  for (const GadgetPlace& place : MainWindowPlaces) {
    const QString name = QString::fromLatin1(place.name.data(), static_cast<qsizetype>(place.name.size()));
    QVERIFY2(shellWord.match(name).hasMatch(), qPrintable(name));
    QVERIFY2(!names.contains(name), qPrintable(name));
    names << name;
    QWidget* widget = f.toolkit.GadgetWidget(place.id);
    QVERIFY2(widget != nullptr, qPrintable(name));
    QCOMPARE(widget->parentWidget(), content);
    const QRect geometry(place.rect.x, place.rect.y, place.rect.w, place.rect.h);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY2(area.contains(geometry), qPrintable(name));
    QVERIFY2(placed.insert(widget).second, qPrintable(name));
  }
  // Nothing in the window the table does not place.
  for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    QVERIFY2(placed.count(child) == 1, child->metaObject()->className());
  }
  QCOMPARE(PlaceOf(NoWindow).w, 0);
}

void TestMainWindow::comboItems() {
  MainWindowFixture f;
  QVERIFY(f.Open());
  const QStringList days{QStringLiteral("Jours de la semaine"),
                         QStringLiteral("Week-ends"),
                         QStringLiteral("Tous les jours"),
                         QStringLiteral("lundi"),
                         QStringLiteral("mardi"),
                         QStringLiteral("mercredi"),
                         QStringLiteral("jeudi"),
                         QStringLiteral("vendredi"),
                         QStringLiteral("samedi"),
                         QStringLiteral("dimanche"),
                         QStringLiteral("Autres jours…")};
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
  state.wakeEnabled = true;
  state.wakeDays = DaysOfLabel(u"mardi");
  state.wakeHour = 6;
  state.wakeMinute = 45;
  MainWindowFixture f(state);
  QVERIFY(f.Open());
  QTest::mouseClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::LeftButton);
  f.Pump();
  QVERIFY(!f.program.schedule.wakeEnabled);
  QVERIFY(!f.toolkit.Checked(GadgetWakeEnable) && !f.toolkit.Enabled(GadgetWakeDays) &&
          !f.toolkit.Enabled(GadgetWakeTime));
  QVERIFY(f.toolkit.Text(GadgetWakeDays) == u"mardi" && f.toolkit.Text(GadgetWakeTime) == u"06:45");
  QTest::mouseClick(f.Widget<QCheckBox>(GadgetWakeEnable), Qt::LeftButton);
  f.Pump();
  QVERIFY(f.program.schedule.wakeEnabled);
  QVERIFY(f.toolkit.Checked(GadgetWakeEnable) && f.toolkit.Enabled(GadgetWakeDays) &&
          f.toolkit.Enabled(GadgetWakeTime));
  QVERIFY(f.toolkit.Text(GadgetWakeDays) == u"mardi" && f.toolkit.Text(GadgetWakeTime) == u"06:45");

  // The power-off row switches its three controls together.
  QTest::mouseClick(f.Widget<QCheckBox>(GadgetOffEnable), Qt::LeftButton);
  f.Pump();
  QVERIFY(f.program.schedule.offEnabled);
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

  QTest::newRow("23:15 up wraps") << false << qint64(23) << qint64(15) << S("") << S("U") << S("00:15") << qint64(0)
                                  << qint64(15);
  QTest::newRow("00:15 down wraps") << false << qint64(0) << qint64(15) << S("") << S("D") << S("23:15") << qint64(23)
                                    << qint64(15);
  QTest::newRow("ten downs from 05:00") << true << qint64(5) << qint64(0) << S("") << S("DDDDDDDDDD") << S("19:00")
                                        << qint64(19) << qint64(0);
  QTest::newRow("typed 25:99 keeps the time, then up")
      << false << qint64(0) << qint64(0) << S("25:99") << S("U") << S("01:00") << qint64(1) << qint64(0);
  QTest::newRow("typed 25:99 keeps the time, then down")
      << true << qint64(0) << qint64(0) << S("25:99") << S("D") << S("23:00") << qint64(23) << qint64(0);
  QTest::newRow("typed abc then up steps from the stored time")
      << false << qint64(6) << qint64(45) << S("abc") << S("U") << S("07:45") << qint64(7) << qint64(45);
  QTest::newRow("typed abc then down steps from the stored time")
      << true << qint64(0) << qint64(10) << S("abc") << S("D") << S("23:10") << qint64(23) << qint64(10);
  QTest::newRow("typed 7:30 stays as typed")
      << false << qint64(0) << qint64(0) << S("7:30") << S("") << S("7:30") << qint64(7) << qint64(30);
  QTest::newRow("typed 7:30 then up") << false << qint64(0) << qint64(0) << S("7:30") << S("U") << S("08:30")
                                      << qint64(8) << qint64(30);
  QTest::newRow("typed 8 is eight o'clock")
      << false << qint64(3) << qint64(3) << S("8") << S("") << S("8") << qint64(8) << qint64(0);
  QTest::newRow("typed 8:5 then up") << false << qint64(0) << qint64(0) << S("8:5") << S("U") << S("09:05") << qint64(9)
                                     << qint64(5);
  QTest::newRow("typed 8:05 then up") << true << qint64(0) << qint64(0) << S("8:05") << S("U") << S("09:05")
                                      << qint64(9) << qint64(5);
  QTest::newRow("typed 8h30 then down") << true << qint64(0) << qint64(0) << S("8h30") << S("D") << S("07:30")
                                        << qint64(7) << qint64(30);
  QTest::newRow("typed 07:45 key by key")
      << false << qint64(3) << qint64(3) << S("07:45") << S("") << S("07:45") << qint64(7) << qint64(45);
  QTest::newRow("typed text without digits")
      << false << qint64(3) << qint64(3) << S("ab") << S("") << S("ab") << qint64(3) << qint64(3);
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
  state.wakeEnabled = state.offEnabled = true;
  state.offType = OffFlag::Sleep;
  (offRow ? state.offHour : state.wakeHour) = hour;
  (offRow ? state.offMinute : state.wakeMinute) = minute;
  MainWindowFixture f(state);
  QVERIFY(f.Open());
  const ObjectId field = offRow ? GadgetOffTime : GadgetWakeTime;
  if (!typed.isEmpty()) {
    f.Type(field, typed);  // one change event per key: only the last text counts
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
  QCOMPARE(event.type, GadgetEventDown);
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
  std::vector<GadgetEventType> types;
  while (f.toolkit.HasPendingEvent()) types.push_back(f.toolkit.WaitEvent().type);
  QCOMPARE(types, (std::vector<GadgetEventType>{GadgetEventUp, GadgetEventDown, GadgetEventAction}));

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
  QCOMPARE(event.type, GadgetEventChange);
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
  f.program.schedule.wakeEnabled = true;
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

void TestMainWindow::timeEnteredByKeyboardIsSelected_data() {
  QTest::addColumn<ObjectId>("from");
  QTest::addColumn<bool>("backwards");
  QTest::addColumn<ObjectId>("field");
  QTest::newRow("Tab into the wake time") << GadgetWakeDays << false << GadgetWakeTime;
  QTest::newRow("Tab into the power-off time") << GadgetOffDays << false << GadgetOffTime;
  QTest::newRow("Shift+Tab into the power-off time") << GadgetCancel << true << GadgetOffTime;
}

// A time field entered by the keyboard holds its whole time selected, as a Mac's does, so that
// the time typed next replaces it.
void TestMainWindow::timeEnteredByKeyboardIsSelected() {
  QFETCH(ObjectId, from);
  QFETCH(bool, backwards);
  QFETCH(ObjectId, field);
  MainWindowFixture f(BothRowsTicked());
  QVERIFY(f.Open());
  f.toolkit.GadgetWidget(from)->setFocus();
  f.Pump();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
  f.Pump();
  QLineEdit* edit = EditOf(f, field);
  QCOMPARE(QApplication::focusWidget(), edit);
  QCOMPARE(edit->selectedText(), edit->text());
  QTest::keyClicks(edit, QStringLiteral("21:15"));
  f.Pump();
  QCOMPARE(edit->text(), S("21:15"));
}

void TestMainWindow::focusStartsOnTheWakeRow_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS") << true;
  QTest::newRow("Linux") << false;
}

// A key pressed as soon as the window is up acts on the first row, never on a button.
void TestMainWindow::focusStartsOnTheWakeRow() {
  QFETCH(bool, mac);
  MainWindowFixture f({}, PlatformOf(mac));
  QVERIFY(f.Open());
  QCOMPARE(QApplication::focusWidget(), f.toolkit.GadgetWidget(GadgetWakeEnable));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  f.Pump();
  QVERIFY(!f.program.quitFlag);
  QVERIFY(f.toolkit.Checked(GadgetWakeEnable));
  QVERIFY(f.program.schedule.wakeEnabled);
  QVERIFY(f.toolkit.Enabled(GadgetWakeDays));
}

// Run on a screen smaller than the window (the test command sets one up): the menu, the boxes
// and "Appliquer" start on it.
void TestMainWindow::smallScreenKeepsTheTopLeft_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS") << true;
  QTest::newRow("Linux") << false;
}

void TestMainWindow::smallScreenKeepsTheTopLeft() {
  QFETCH(bool, mac);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  if (area.width() >= MainContentWidth) QSKIP("needs a screen narrower than the window");
  MainWindowFixture f({}, PlatformOf(mac));
  QVERIFY(f.Open());
  QWidget* frame = f.toolkit.WindowWidget(WindowMain);
  QCOMPARE(frame->frameGeometry().left(), area.left());
  QVERIFY2(frame->frameGeometry().top() >= area.top(), qPrintable(QString::number(frame->frameGeometry().top())));
  QVERIFY(area.contains(frame->mapToGlobal(f.toolkit.GadgetWidget(GadgetWakeEnable)->geometry().topLeft())));
}

// Days pmset lists as "Some days" without the stored schedule naming them, or none at all.
void TestMainWindow::unknownDaysLeaveNoSelection() {
  for (const Days days : {SomeDaysUnknown, 0}) {
    ScheduleState state;
    state.wakeEnabled = true;
    state.wakeDays = days;
    MainWindowFixture f(state);
    QVERIFY(f.Open());
    QCOMPARE(f.Widget<QComboBox>(GadgetWakeDays)->currentIndex(), -1);
    QCOMPARE(f.Widget<QComboBox>(GadgetWakeDays)->count(), 11);  // no item for them
    QVERIFY(f.toolkit.Text(GadgetWakeDays).empty());
  }
}

namespace {

QStringList Items(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Chooses "Autres jours…" as the user would: "click" in the box's list, "keys" with the arrows,
// "wheel" over the box; then hands the events to the loop.
// Steps a closed day box to item `to` the way `how` says (down, end, page down, wheel), each step
// handled as it comes, as the loop does.
void StepTo(MainWindowFixture& f, ObjectId id, int to, const QString& how) {
  auto* box = f.Widget<QComboBox>(id);
  box->setFocus();
  for (int steps = 0; box->currentIndex() < to && steps < 20; ++steps) {
    if (how == QLatin1String("wheel")) {
      const QPointF at(box->width() / 2.0, box->height() / 2.0);
      QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(box, &wheel);
    } else {
      QTest::keyClick(box, how == QLatin1String("end")         ? Qt::Key_End
                           : how == QLatin1String("page down") ? Qt::Key_PageDown
                                                               : Qt::Key_Down);
    }
    f.Pump();
  }
}

void ChooseOtherDays(MainWindowFixture& f, ObjectId id, const QString& how) {
  auto* box = f.Widget<QComboBox>(id);
  box->setFocus();
  const int last = box->count() - 1;
  if (how == QLatin1String("click")) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(last, 0)).center());
  } else {
    // Stepping onto "Autres jours…" opens nothing; Space or Return on it then does.
    StepTo(f, id, last, how.startsWith(QLatin1String("wheel")) ? QStringLiteral("wheel") : QStringLiteral("down"));
    QVERIFY(!f.program.daysWindow.has_value());
    QTest::keyClick(box, how.endsWith(QLatin1String("Space")) ? Qt::Key_Space : Qt::Key_Return);
  }
  f.Pump();
}

// The "Jours" window's check box of a day (0 Monday), clicked on its box.
void ClickDay(MainWindowFixture& f, int day) {
  auto* box = f.Widget<QCheckBox>(f.program.daysWindow->handles.days[static_cast<std::size_t>(day)]);
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

}  // namespace

// A set beyond the ten choices is one more item before "Autres jours…", selected; a second set
// takes its place rather than adding another.
void TestMainWindow::otherDaysItem() {
  ScheduleState state;
  state.wakeEnabled = true;
  state.wakeDays = 21;  // Monday, Wednesday, Friday
  MainWindowFixture f(state);
  QVERIFY(f.Open());
  auto* box = f.Widget<QComboBox>(GadgetWakeDays);
  const QStringList extra{S("lun., mer., ven."), S("Autres jours…")};
  QCOMPARE(Items(box).mid(10), extra);
  QCOMPARE(box->currentIndex(), 10);
  QCOMPARE(BoxDays(f.program, GadgetWakeDays), 21);
  // Its whole label fits the box, arrow and frame included.
  QVERIFY2(box->sizeHint().width() <= box->width() ||
               box->fontMetrics().horizontalAdvance(box->currentText()) + 30 <= box->width(),
           qPrintable(QString::number(box->fontMetrics().horizontalAdvance(box->currentText()))));
  ShowDays(f.program, GadgetWakeDays, 63);  // Monday to Saturday
  const QStringList replaced{S("lun. à sam."), S("Autres jours…")};
  QCOMPARE(Items(box).mid(10), replaced);
  QCOMPARE(box->currentText(), S("lun. à sam."));
  ShowDays(f.program, GadgetWakeDays, 96);  // one of the ten: selected, the extra item stays
  QCOMPARE(box->currentText(), S("Week-ends"));
  QCOMPARE(box->count(), 12);
  QCOMPARE(BoxDays(f.program, GadgetWakeDays), 96);
  // The other box is untouched.
  QCOMPARE(f.Widget<QComboBox>(GadgetOffDays)->count(), 11);
}

// However "Autres jours…" is chosen, the modal "Jours" window opens, ticked as the box's choice,
// the keyboard on "lundi"; Tab runs through the days, then Annuler and OK.
void TestMainWindow::daysWindowOpens_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("mac");
  for (const bool mac : {false, true}) {
    for (const char* how : {"click", "keys then Space", "keys then Return", "wheel then Space", "wheel then Return"}) {
      QTest::addRow("%s, %s", PlatformName(mac), how) << S(how) << mac;
    }
  }
}

void TestMainWindow::daysWindowOpens() {
  QFETCH(QString, how);
  QFETCH(bool, mac);
  ScheduleState state = RestartSaturday();
  MainWindowFixture f(state, PlatformOf(mac));
  QVERIFY(f.Open());
  ChooseOtherDays(f, GadgetOffDays, how);
  QVERIFY(f.program.daysWindow.has_value());
  const DaysHandles days = f.program.daysWindow->handles;
  QWidget* window = f.toolkit.WindowWidget(days.window);
  QVERIFY(QTest::qWaitForWindowActive(window));
  QCOMPARE(window->windowTitle(), S("Jours"));
  QCOMPARE(window->windowModality(), Qt::ApplicationModal);
  QStringList labels;
  QStringList ticked;
  for (const ObjectId day : days.days) {
    labels << f.Widget<QCheckBox>(day)->text();
    if (f.toolkit.Checked(day)) ticked << f.Widget<QCheckBox>(day)->text();
  }
  const QStringList week{S("lundi"), S("mardi"), S("mercredi"), S("jeudi"), S("vendredi"), S("samedi"), S("dimanche")};
  QCOMPARE(labels, week);
  // Wheel and arrows pass the days on the way; the choice before "Autres jours…" is what is ticked.
  QCOMPARE(ticked, how == QLatin1String("click") ? QStringList{S("samedi")} : QStringList{S("dimanche")});
  QCOMPARE(f.Widget<QPushButton>(days.ok)->text(), S("OK"));
  QVERIFY(f.Widget<QPushButton>(days.ok)->isDefault());
  QCOMPARE(f.Widget<QPushButton>(days.cancel)->text(), S("Annuler"));
  QCOMPARE(QApplication::focusWidget(), f.Widget<QWidget>(days.days[0]));
  QStringList order;
  for (int i = 0; i < 9; ++i) {
    order << QApplication::focusWidget()->property("text").toString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  const QStringList tabbed = labels + QStringList{S("Annuler"), S("OK")};
  QCOMPARE(order, tabbed);
  CloseDaysWindow(f.program, false);
}

void TestMainWindow::steppingPassesOverOtherDays_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<bool>("mac");
  for (const bool mac : {false, true}) {
    for (const char* how : {"down", "end", "page down", "wheel"}) {
      QTest::addRow("%s, %s", PlatformName(mac), how) << S(how) << mac;
    }
  }
}

// The keys and the wheel go through every item, "Autres jours…" too, and open nothing on the
// way: the user steps on, or back, and the window opens only when asked for.
void TestMainWindow::steppingPassesOverOtherDays() {
  QFETCH(QString, how);
  QFETCH(bool, mac);
  MainWindowFixture f(RestartSaturday(), PlatformOf(mac));
  QVERIFY(f.Open());
  auto* box = f.Widget<QComboBox>(GadgetOffDays);
  const int last = box->count() - 1;
  StepTo(f, GadgetOffDays, last, how);
  QCOMPARE(box->currentText(), S("Autres jours…"));
  QVERIFY(!f.program.daysWindow.has_value());
  QTest::keyClick(box, Qt::Key_Up);
  f.Pump();
  QVERIFY(!f.program.daysWindow.has_value());
  QCOMPARE(box->currentIndex(), last - 1);
  // The choice the box had before is what it holds now.
  QCOMPARE(BoxDays(f.program, GadgetOffDays), DaysOfLabel(u"dimanche"));
}

// Opened from a box that has no day chosen (a row read with days the boxes cannot show), the
// window ticks nothing, and OK waits for a day.
void TestMainWindow::daysWindowWithoutADay() {
  MainWindowFixture f;
  const DaysHandles days = OpenDaysWindow(f.toolkit, WeekdayNames(), 0);
  QCOMPARE(TickedDays(f.toolkit, days), 0);
  QVERIFY(!f.toolkit.Enabled(days.ok));
  QVERIFY(f.toolkit.Enabled(days.cancel));
  // A screen reader hears why OK is out of reach, and nothing more once it is not.
  QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(f.toolkit.GadgetWidget(days.ok));
  QCOMPARE(ok->text(QAccessible::Description), QStringLiteral("Cocher au moins un jour pour valider."));
  f.toolkit.SetChecked(days.days[2], true);
  DayTicked(f.toolkit, days);
  QVERIFY(f.toolkit.Enabled(days.ok));
  QCOMPARE(ok->text(QAccessible::Description), QString());
}

// OK selects the set ticked (one of the ten as that choice); no day ticked keeps OK disabled;
// Annuler, Escape and the close box leave the box on its choice before "Autres jours…".
void TestMainWindow::daysWindowCloses_data() {
  QTest::addColumn<QList<int>>("clicks");  // days clicked, 0 Monday; -1 Space on "lundi"
  QTest::addColumn<QString>("close");      // "OK", "Return", "Annuler", "Escape", "close box"
  QTest::addColumn<QString>("shown");      // the box's choice afterwards
  QTest::addColumn<int>("items");
  // From a restart on Saturday.
  QTest::newRow("a set beyond the ten, OK") << QList<int>{-1, 2} << S("OK") << S("lun., mer., sam.") << 12;
  QTest::newRow("Return is OK") << QList<int>{0, 1} << S("Return") << S("lun., mar., sam.") << 12;
  QTest::newRow("the weekend: that choice") << QList<int>{6} << S("OK") << S("Week-ends") << 11;
  QTest::newRow("every day: that choice") << QList<int>{0, 1, 2, 3, 4, 6} << S("OK") << S("Tous les jours") << 11;
  QTest::newRow("another single day: that choice") << QList<int>{5, 3} << S("OK") << S("jeudi") << 11;
  QTest::newRow("no day ticked: OK does nothing") << QList<int>{5} << S("OK") << QString() << 0;
  QTest::newRow("no day ticked: Return does nothing") << QList<int>{5} << S("Return") << QString() << 0;
  QTest::newRow("Annuler") << QList<int>{0, 2} << S("Annuler") << S("samedi") << 11;
  QTest::newRow("Escape") << QList<int>{0, 2} << S("Escape") << S("samedi") << 11;
  QTest::newRow("the close box") << QList<int>{0, 2} << S("close box") << S("samedi") << 11;
}

void TestMainWindow::daysWindowCloses() {
  QFETCH(QList<int>, clicks);
  QFETCH(QString, close);
  QFETCH(QString, shown);
  QFETCH(int, items);
  MainWindowFixture f(RestartSaturday());
  QVERIFY(f.Open());
  ChooseOtherDays(f, GadgetOffDays, S("click"));
  QVERIFY(f.program.daysWindow.has_value());
  const DaysHandles days = f.program.daysWindow->handles;
  QVERIFY(QTest::qWaitForWindowActive(f.toolkit.WindowWidget(days.window)));
  for (const int day : clicks) {
    if (day < 0) {
      QTest::keyClick(f.Widget<QWidget>(days.days[0]), Qt::Key_Space);
    } else {
      ClickDay(f, day);
    }
    f.Pump();
  }
  auto* ok = f.Widget<QPushButton>(days.ok);
  QCOMPARE(ok->isEnabled(), TickedDays(f.toolkit, days) != 0);
  QWidget* focus = QApplication::focusWidget();
  if (close == QLatin1String("OK")) QTest::mouseClick(ok, Qt::LeftButton);
  if (close == QLatin1String("Return")) QTest::keyClick(focus, Qt::Key_Return);
  if (close == QLatin1String("Annuler")) QTest::mouseClick(f.Widget<QPushButton>(days.cancel), Qt::LeftButton);
  if (close == QLatin1String("Escape")) QTest::keyClick(focus, Qt::Key_Escape);
  if (close == QLatin1String("close box")) f.toolkit.WindowWidget(days.window)->close();
  f.Pump();
  auto* box = f.Widget<QComboBox>(GadgetOffDays);
  if (items == 0) {
    // Still open, nothing chosen.
    QVERIFY(f.program.daysWindow.has_value());
    QVERIFY(f.toolkit.WindowWidget(days.window) != nullptr);
    QVERIFY(!ok->isEnabled());
    CloseDaysWindow(f.program, false);
    QCOMPARE(box->currentText(), S("samedi"));
    return;
  }
  QVERIFY(!f.program.daysWindow.has_value());
  QVERIFY(f.toolkit.WindowWidget(days.window) == nullptr);
  QCOMPARE(box->currentText(), shown);
  QCOMPARE(box->count(), items);
  // The keyboard goes back to the main window, even when a list's popup was the last active.
  QVERIFY(QTest::qWaitForWindowActive(f.toolkit.WindowWidget(WindowMain)));
  // The record is left for "Appliquer" to take: the box holds the choice.
  QCOMPARE(f.program.schedule.offDays, 32);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
