// The About window on the real toolkit, offscreen.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <ctime>

#include "app/identifiers.h"
#include "app/shell.h"
#include "secondary_windows/about_window.h"
#include "secondary_windows/author.h"
#include "tests/support/test_program.h"
#include "window_checks.h"

using namespace cadencor;
using namespace cadencor::testing;

namespace {

// The version as project() states it, and the release date.
const QString VersionLine = QStringLiteral("Version " CADENCOR_VERSION " - 03/02/2025");

// Sets the process's time zone for the lifetime of the object, as a user's machine would have it.
class TimeZoneScope {
 public:
  explicit TimeZoneScope(const QByteArray& zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~TimeZoneScope() {
    if (had_) {
      qputenv("TZ", saved_);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }
  TimeZoneScope(const TimeZoneScope&) = delete;
  TimeZoneScope& operator=(const TimeZoneScope&) = delete;

 private:
  QByteArray saved_;
  bool had_;
};

// The family the toolkit falls back on where a requested one is missing.
QString SystemFamily() { return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(); }

}  // namespace

class TestAboutWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void placementAndStyle();
  void whiteBackground();
  void elements_data();
  void elements();
  void recordsHandles();
  void titleColourAndFont();
  void titleFontFallsBackToSystemFamily();
  void versionLineIgnoresTimeZone_data();
  void versionLineIgnoresTimeZone();
  void dateMask_data();
  void dateMask();
  void secondWindowAtSamePlaceClosesAlone();
  void linkClickChangesNothing();
  void linkLooksAndPointsLikeALink();
};

void TestAboutWindow::placementAndStyle() {
  TestProgram t;
  const AboutHandles about = OpenAboutWindow(t.toolkit, t.dates);
  CheckPlacementAndStyle(t.frame(about.window), t.content(about.window), {20, 50}, {440, 270});
}

void TestAboutWindow::whiteBackground() {
  TestProgram t;
  const AboutHandles about = OpenAboutWindow(t.toolkit, t.dates);
  // The corners hold no gadget.
  QWidget* window = t.content(about.window);
  QCOMPARE(PixelAt(window, {2, 2}), QColor(255, 255, 255));
  QCOMPARE(PixelAt(window, {437, 267}), QColor(255, 255, 255));
}

void TestAboutWindow::elements_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  QTest::newRow("description, first line")
      << 0 << QRect(30, 120, 410, 20) << QStringLiteral("Cadencor votre Mac pour le démarrer, l'éteindre, le mettre");
  QTest::newRow("author line") << 1 << QRect(120, 180, 180, 20) << QStringLiteral("Auteur ") + Q(author::Name);
  QTest::newRow("title") << 2 << QRect(30, 40, 400, 80) << QStringLiteral("CADENCOR");
  QTest::newRow("version line") << 3 << QRect(120, 200, 190, 25) << VersionLine;
  QTest::newRow("web address") << 4 << QRect(110, 230, 190, 25) << Q(author::WebAddress);
  QTest::newRow("description, second line")
      << 5 << QRect(30, 150, 410, 20) << QStringLiteral("en veille ou le réactiver à des heures spécifiques");
}

void TestAboutWindow::elements() {
  QFETCH(int, index);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  TestProgram t;
  const std::vector<QWidget*> elements = t.elements(OpenAboutWindow(t.toolkit, t.dates).window);
  QVERIFY(static_cast<std::size_t>(index) < elements.size());
  QWidget* element = elements[static_cast<std::size_t>(index)];
  QCOMPARE(element->geometry(), geometry);
  QCOMPARE(ShownText(element), text);
  QVERIFY(element->isVisible());
  // Every text is whole within its box at the font it is shown in.
  QVERIFY2(QFontMetrics(element->font()).horizontalAdvance(text) <= geometry.width(), qPrintable(text));
}

void TestAboutWindow::recordsHandles() {
  TestProgram t;
  const AboutHandles about = OpenAboutWindow(t.toolkit, t.dates);
  const std::vector<QWidget*> elements = t.elements(about.window);
  QCOMPARE(elements.size(), std::size_t{6});
  QCOMPARE(t.gadget(about.title), elements[2]);
  QCOMPARE(t.gadget(about.version), elements[3]);
  QCOMPARE(t.gadget(about.link), elements[4]);
}

void TestAboutWindow::titleColourAndFont() {
  TestProgram t;
  QWidget* title = t.gadget(OpenAboutWindow(t.toolkit, t.dates).title);
  QCOMPARE(title->palette().color(title->foregroundRole()), QColor(0, 135, 255));
  const QFont font = title->font();
  QCOMPARE(font.pointSize(), 48);
  QVERIFY(!font.bold());
  QVERIFY(!font.italic());
  const QString expected = QFontDatabase::hasFamily(QStringLiteral("Arial")) ? QStringLiteral("Arial") : SystemFamily();
  QCOMPARE(font.family(), expected);
  // What is drawn is the 48-point face, not a substitute size.
  QCOMPARE(QFontInfo(font).pointSize(), 48);
}

void TestAboutWindow::titleFontFallsBackToSystemFamily() {
  TestProgram t;
  const AboutHandles about = OpenAboutWindow(t.toolkit, t.dates);
  t.toolkit.SetFont(about.title, u"NoSuchFamilyXYZ", 48);
  QWidget* title = t.gadget(about.title);
  QCOMPARE(title->font().family(), SystemFamily());
  QCOMPARE(title->font().pointSize(), 48);
  // The fallback keeps the colour.
  QCOMPARE(title->palette().color(title->foregroundRole()), QColor(0, 135, 255));
}

void TestAboutWindow::versionLineIgnoresTimeZone_data() {
  QTest::addColumn<QByteArray>("zone");
  // The local day of the release moment, so that each row proves its zone took effect.
  QTest::addColumn<int>("localDay");
  QTest::newRow("UTC") << QByteArray("UTC") << 3;
  QTest::newRow("far west, Honolulu") << QByteArray("Pacific/Honolulu") << 3;
  QTest::newRow("west, Los Angeles") << QByteArray("America/Los_Angeles") << 3;
  QTest::newRow("far east, Kiritimati") << QByteArray("Pacific/Kiritimati") << 4;
}

void TestAboutWindow::versionLineIgnoresTimeZone() {
  QFETCH(QByteArray, zone);
  QFETCH(int, localDay);
  const TimeZoneScope scope(zone);
  const std::time_t release = static_cast<std::time_t>(ReleaseDate);
  std::tm local{};
  QVERIFY(localtime_r(&release, &local));
  QCOMPARE(local.tm_mday, localDay);

  TestProgram t;
  const AboutHandles about = OpenAboutWindow(t.toolkit, t.dates);
  QCOMPARE(t.toolkit.Text(about.version), VersionLine.toStdU16String());
  QCOMPARE(ShownText(t.gadget(about.version)), VersionLine);
}

void TestAboutWindow::dateMask_data() {
  QTest::addColumn<QString>("mask");
  QTest::addColumn<qint64>("seconds");
  QTest::addColumn<QString>("expected");
  const QString mask = QStringLiteral("%dd/%mm/%yyyy");
  QTest::newRow("release date") << mask << qint64{1738617880} << QStringLiteral("03/02/2025");
  QTest::newRow("leap day, first second") << mask << qint64{1709164800} << QStringLiteral("29/02/2024");
  QTest::newRow("leap day, last second") << mask << qint64{1709251199} << QStringLiteral("29/02/2024");
  QTest::newRow("single-digit day and month") << mask << qint64{1614945600} << QStringLiteral("05/03/2021");
  QTest::newRow("year 2000") << mask << qint64{946684800} << QStringLiteral("01/01/2000");
  QTest::newRow("last second of 1999") << mask << qint64{946684799} << QStringLiteral("31/12/1999");
  QTest::newRow("epoch") << mask << qint64{0} << QStringLiteral("01/01/1970");
  QTest::newRow("other characters copied")
      << QStringLiteral("le %dd.%mm.%yyyy, 100 %") << qint64{1614945600} << QStringLiteral("le 05.03.2021, 100 %");
  QTest::newRow("short codes copied") << QStringLiteral("%d%dd %m%mm %yyy") << qint64{1614945600}
                                      << QStringLiteral("%d05 %m03 %yyy");
  QTest::newRow("order of the mask kept")
      << QStringLiteral("%yyyy-%mm-%dd") << qint64{1614945600} << QStringLiteral("2021-03-05");
  QTest::newRow("no code") << QStringLiteral("Version é") << qint64{1614945600} << QStringLiteral("Version é");
  QTest::newRow("empty mask") << QString() << qint64{1614945600} << QString();
}

void TestAboutWindow::dateMask() {
  QFETCH(QString, mask);
  QFETCH(qint64, seconds);
  QFETCH(QString, expected);
  // Far east, where a local reading would move some of these rows to the next day.
  const TimeZoneScope scope("Pacific/Kiritimati");
  QtDates dates;
  QCOMPARE(Q(dates.Format(mask.toStdU16String(), seconds)), expected);
}

void TestAboutWindow::secondWindowAtSamePlaceClosesAlone() {
  TestProgram t;
  // The user's second choice comes once the first window has taken the focus.
  const ObjectId first = ChooseMenu(t, MenuAbout);
  const ObjectId second = ChooseMenu(t, MenuAbout);
  QVERIFY(first != second);
  QWidget* firstWidget = t.frame(first);
  QWidget* secondWidget = t.frame(second);
  QCOMPARE(secondWidget->frameGeometry().topLeft(), firstWidget->frameGeometry().topLeft());

  QVERIFY(DispatchEvent(t.program, {EventKindClose, second, GadgetEventAction}));
  QVERIFY(!t.program.quitFlag);
  QVERIFY(!t.frame(second));
  QVERIFY(firstWidget->isVisible());
  QTRY_COMPARE(t.toolkit.ActiveWindow(), first);
}

void TestAboutWindow::linkClickChangesNothing() {
  TestProgram t;
  const AboutHandles about = OpenAboutWindow(t.toolkit, t.dates);
  const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
  QWidget* link = t.gadget(about.link);

  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(10, 10));
  const Event event = t.toolkit.WaitEvent();
  QCOMPARE(event.kind, EventKindGadget);
  QCOMPARE(event.object, about.link);
  QVERIFY(DispatchEvent(t.program, event));

  QVERIFY(!t.program.quitFlag);
  QVERIFY(t.program.erasePasswordButtons.empty());
  QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
  QVERIFY(t.dialogs.shown.empty());
  QCOMPARE(ShownText(link), Q(author::WebAddress));
}

void TestAboutWindow::linkLooksAndPointsLikeALink() {
  TestProgram t;
  QWidget* link = t.gadget(OpenAboutWindow(t.toolkit, t.dates).link);
  QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
  QCOMPARE(link->palette().color(link->foregroundRole()), QColor(0, 0, 0));
  QVERIFY(!link->font().underline());
}

QTEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
