// The toolkit on Qt Widgets, on windows and gadgets it makes itself, offscreen: what each gadget
// reports, what it never does by itself, and where windows go.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <set>

#include "platform/platform.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_toolkit.h"
#include "tests/u16_printing.h"

using namespace cadencor;

namespace {

constexpr ObjectId Window = 0;
constexpr ObjectId Box = 5;
constexpr ObjectId Field = 11;

// A window of the toolkit's own with a combo box and a time field at fixed identifiers.
struct Gadgets {
  QtToolkit toolkit{LinuxPlatform()};
  Gadgets() {
    toolkit.OpenWindow(Window, {0, 0, 300, 100}, true, u"Essai");
    toolkit.CreateComboBox(Window, Box, {10, 10, 160, 21});
    toolkit.CreateTimeField(Window, Field, {200, 10, 80, 25}, u"plus tard", u"plus tôt");
  }
  std::vector<Event> Events() {
    QCoreApplication::processEvents();
    std::vector<Event> events;
    while (toolkit.HasPendingEvent()) events.push_back(toolkit.WaitEvent());
    return events;
  }
  QToolButton* Arrow(Qt::ArrowType type) {
    for (QToolButton* arrow : toolkit.GadgetWidget(Field)->findChildren<QToolButton*>()) {
      if (arrow->arrowType() == type) return arrow;
    }
    return nullptr;
  }
};

std::vector<GadgetEventType> Types(const std::vector<Event>& events) {
  std::vector<GadgetEventType> types;
  for (const Event& event : events) types.push_back(event.type);
  return types;
}

}  // namespace

class TestQtToolkit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void comboBoxSelection();
  void timeFieldOnlyReports();
  void downArrowAfterManyUps();
  void chosenIdentifiers();
  void centredIn_data();
  void centredIn();
  void keptIn_data();
  void keptIn();
  void placedWindowStaysOnTheScreen();
};

// Appending and inserting never select; a text selects its exact label or nothing.
void TestQtToolkit::comboBoxSelection() {
  Gadgets g;
  for (const char16_t* item : {u"lundi", u"mardi", u"Autres jours…"}) g.toolkit.AddItem(Box, item);
  QCOMPARE(g.toolkit.Text(Box), std::u16string());
  g.toolkit.SetText(Box, u"mardi");
  QCOMPARE(g.toolkit.Text(Box), std::u16string(u"mardi"));
  g.toolkit.InsertItem(Box, 2, u"lun., mer.");
  QCOMPARE(g.toolkit.Text(Box), std::u16string(u"mardi"));
  g.toolkit.SetText(Box, u"lun., mer.");
  g.toolkit.SetItemText(Box, 2, u"lun., ven.");
  QCOMPARE(g.toolkit.Text(Box), std::u16string(u"lun., ven."));
  g.toolkit.SetText(Box, u"Mardi");
  QCOMPARE(g.toolkit.Text(Box), std::u16string());
  g.toolkit.SetText(Box, u"");
  QCOMPARE(g.toolkit.Text(Box), std::u16string());
  QCOMPARE(dynamic_cast<QComboBox*>(g.toolkit.GadgetWidget(Box))->count(), 4);
}

// The arrows and the keys report, typing reports each change, Return reports an action; the
// toolkit never changes the text itself.
void TestQtToolkit::timeFieldOnlyReports() {
  Gadgets g;
  g.toolkit.SetText(Field, u"22:30");
  auto* edit = g.toolkit.GadgetWidget(Field)->findChild<QLineEdit*>();
  QTest::mouseClick(g.Arrow(Qt::UpArrow), Qt::LeftButton);
  QTest::mouseClick(g.Arrow(Qt::DownArrow), Qt::LeftButton);
  QTest::keyClick(edit, Qt::Key_Up);
  QTest::keyClick(edit, Qt::Key_Down);
  QTest::keyClick(edit, Qt::Key_Return);
  QCOMPARE(g.toolkit.Text(Field), std::u16string(u"22:30"));
  QTest::keyClicks(edit, QStringLiteral("7"));
  const std::vector<Event> events = g.Events();
  QCOMPARE(Types(events), (std::vector<GadgetEventType>{GadgetEventUp, GadgetEventDown, GadgetEventUp, GadgetEventDown,
                                                        GadgetEventAction, GadgetEventChange}));
  for (const Event& event : events) {
    QCOMPARE(event.kind, EventKindGadget);
    QCOMPARE(event.object, Field);
  }
  QCOMPARE(Q(g.toolkit.Text(Field)), QStringLiteral("22:307"));
  QCOMPARE(g.Arrow(Qt::UpArrow)->accessibleName(), QStringLiteral("plus tard"));
  QCOMPARE(g.Arrow(Qt::DownArrow)->accessibleName(), QStringLiteral("plus tôt"));
}

// However often the up arrow was used before, the down arrow never reports an up step.
void TestQtToolkit::downArrowAfterManyUps() {
  Gadgets g;
  for (int i = 0; i < 1002; ++i) QTest::mouseClick(g.Arrow(Qt::UpArrow), Qt::LeftButton);
  (void)g.Events();
  QTest::mouseClick(g.Arrow(Qt::DownArrow), Qt::LeftButton);
  QCOMPARE(Types(g.Events()), std::vector<GadgetEventType>{GadgetEventDown});
}

// Chosen identifiers never meet the fixed ones (0, 1 to 12) nor each other, a closed window's
// included; a fixed identifier already taken is refused.
void TestQtToolkit::chosenIdentifiers() {
  Gadgets g;
  std::set<ObjectId> seen{Window, Box, Field};
  for (int i = 0; i < 3; ++i) {
    const ObjectId window = g.toolkit.OpenWindow(AutoId, {20, 20, 100, 50}, false, u"");
    const ObjectId text = g.toolkit.CreateText(window, AutoId, {0, 0, 50, 20}, u"x");
    for (const ObjectId id : {window, text}) {
      QVERIFY(id != NoWindow);
      QVERIFY(id > 12);
      QVERIFY(seen.insert(id).second);
    }
    g.toolkit.CloseWindow(window);
  }
  QCOMPARE(g.toolkit.OpenWindow(Window, {0, 0, 10, 10}, true, u""), NoWindow);
}

void TestQtToolkit::centredIn_data() {
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QRect>("outer");
  QTest::addColumn<QPoint>("topLeft");
  QTest::newRow("fits: centred") << QRect(0, 0, 800, 600) << QRect(0, 0, 450, 222) << QPoint(175, 189);
  QTest::newRow("area below a menu bar") << QRect(0, 25, 1440, 875) << QRect(0, 0, 450, 200) << QPoint(495, 362);
  QTest::newRow("area off the origin") << QRect(1920, 100, 1280, 900) << QRect(0, 0, 450, 200) << QPoint(2335, 450);
  QTest::newRow("640x480 at scale 2: the top-left stays on the screen")
      << QRect(0, 0, 320, 240) << QRect(0, 0, 450, 222) << QPoint(0, 9);
  QTest::newRow("taller than the area") << QRect(0, 25, 1024, 150) << QRect(0, 0, 450, 222) << QPoint(287, 25);
  QTest::newRow("larger both ways, area off the origin")
      << QRect(100, 30, 300, 100) << QRect(0, 0, 450, 222) << QPoint(100, 30);
}

void TestQtToolkit::centredIn() {
  QFETCH(QRect, area);
  QFETCH(QRect, outer);
  QFETCH(QPoint, topLeft);
  QCOMPARE(CentredIn(area, outer), topLeft);
}

void TestQtToolkit::keptIn_data() {
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QRect>("outer");
  QTest::addColumn<QPoint>("topLeft");
  QTest::newRow("fits where it is put: unmoved")
      << QRect(0, 25, 1440, 875) << QRect(20, 45, 410, 398) << QPoint(20, 45);
  // 1280x800 at scale 2: the Settings window, title bar included, would run off the bottom.
  QTest::newRow("runs off the bottom: raised as far as it must")
      << QRect(0, 25, 640, 375) << QRect(20, 45, 410, 360) << QPoint(20, 40);
  QTest::newRow("runs off the right: moved left") << QRect(0, 0, 400, 800) << QRect(20, 20, 410, 370) << QPoint(0, 20);
  QTest::newRow("taller than the area: its top on the area's")
      << QRect(0, 25, 640, 300) << QRect(20, 45, 410, 398) << QPoint(20, 25);
  QTest::newRow("area off the origin") << QRect(1920, 100, 640, 375) << QRect(1940, 120, 410, 360) << QPoint(1940, 115);
}

void TestQtToolkit::keptIn() {
  QFETCH(QRect, area);
  QFETCH(QRect, outer);
  QFETCH(QPoint, topLeft);
  QCOMPARE(KeptIn(area, outer), topLeft);
}

// A window placed near the top of a short screen is whole on it: the Settings window's place on
// a screen 380 points high.
void TestQtToolkit::placedWindowStaysOnTheScreen() {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  Gadgets g;
  const ObjectId window = g.toolkit.OpenWindow(AutoId, {20, 20, 410, area.height() - 10}, false, u"");
  QWidget* frame = g.toolkit.WindowWidget(window);
  QVERIFY(QTest::qWaitForWindowExposed(frame));
  QVERIFY2(area.contains(frame->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                 .arg(frame->frameGeometry().x())
                                                                 .arg(frame->frameGeometry().y())
                                                                 .arg(frame->frameGeometry().width())
                                                                 .arg(frame->frameGeometry().height())
                                                                 .arg(area.width())
                                                                 .arg(area.height())));
  QCOMPARE(frame->frameGeometry().x(), area.x() + 20);
}

QTEST_MAIN(TestQtToolkit)
#include "test_qt_toolkit.moc"
