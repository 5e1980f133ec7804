// Every window's texts readable in macOS's light and dark appearances, measured on the pixels of
// the windows on the real toolkit, offscreen: opened in either appearance, and after a change of
// appearance while they are open.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <string_view>

#include "app/identifiers.h"
#include "app/main_window.h"
#include "platform/qt/qt_dialogs.h"
#include "secondary_windows/about_window.h"
#include "secondary_windows/days_window.h"
#include "secondary_windows/settings_window.h"
#include "tests/support/contrast.h"
#include "tests/support/main_window_fixture.h"

using namespace cadencor;
using namespace cadencor::testing;

namespace {

// Opens one of the program's windows; the widget to measure.
using Opener = std::function<QWidget*(MainWindowFixture&)>;

QWidget* MainWindow(MainWindowFixture& f) {
  if (!f.Open()) return nullptr;
  return f.frame(WindowMain);
}

QWidget* About(MainWindowFixture& f) { return f.frame(OpenAboutWindow(f.toolkit, f.dates).window); }

QWidget* Settings(MainWindowFixture& f) {
  return f.frame(OpenSettingsWindow(f.toolkit, CredentialStoreKind::Keychain).window);
}

QWidget* DaysWindow(MainWindowFixture& f) {
  return f.frame(OpenDaysWindow(f.toolkit, WeekdayNames(), 1 | 4 | 16).window);
}

// The modal dialogs: measured while open, from a timer, then dismissed.
QStringList MeasureDialog(const std::function<void(QtDialogs&)>& open, const std::function<void()>& change) {
  QtDialogs dialogs(MacPlatform());
  QStringList unreadable{QStringLiteral("no dialog came")};
  QTimer::singleShot(0, [&] {
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = QApplication::activeModalWidget()) != nullptr);
    if (change) change();
    QCoreApplication::processEvents();
    unreadable = UnreadableTexts(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  open(dialogs);
  return unreadable;
}

}  // namespace

class TestAppearance : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void windowsReadable_data();
  void windowsReadable();
  void dialogsReadable_data();
  void dialogsReadable();
  void fixedBackgroundKeepsItsTexts();
  void everyTextWholeInItsBox_data();
  void everyTextWholeInItsBox();
};

void TestAppearance::windowsReadable_data() {
  QTest::addColumn<Opener>("open");
  QTest::addColumn<bool>("dark");
  QTest::addColumn<bool>("changedWhileOpen");
  const std::array<std::pair<const char*, Opener>, 4> windows{{
      {"main", MainWindow},
      {"About", About},
      {"Settings", Settings},
      {"Jours", DaysWindow},
  }};
  for (const auto& [name, open] : windows) {
    QTest::addRow("%s, light", name) << open << false << false;
    QTest::addRow("%s, dark", name) << open << true << false;
    QTest::addRow("%s, turned dark while open", name) << open << true << true;
    QTest::addRow("%s, turned light again while open", name) << open << false << true;
  }
}

// Opened in one appearance, or in the other and then changed, as macOS does when the user
// switches while the program runs.
void TestAppearance::windowsReadable() {
  QFETCH(Opener, open);
  QFETCH(bool, dark);
  QFETCH(bool, changedWhileOpen);
  PaletteScope appearance(MacPalette(changedWhileOpen ? !dark : dark));
  MainWindowFixture f(BothRowsTicked(), MacPlatform());
  QWidget* window = open(f);
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  if (changedWhileOpen) QApplication::setPalette(MacPalette(dark));
  QCoreApplication::processEvents();
  const QStringList unreadable = UnreadableTexts(window);
  QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
}

void TestAppearance::dialogsReadable_data() {
  QTest::addColumn<int>("kind");  // 0 password, 1 message, 2 question
  QTest::addColumn<bool>("dark");
  QTest::addColumn<bool>("changedWhileOpen");
  for (const auto& [kind, name] : {std::pair{0, "password"}, {1, "message"}, {2, "question"}}) {
    QTest::addRow("%s, light", name) << kind << false << false;
    QTest::addRow("%s, dark", name) << kind << true << false;
    QTest::addRow("%s, turned dark while open", name) << kind << true << true;
  }
}

void TestAppearance::dialogsReadable() {
  QFETCH(int, kind);
  QFETCH(bool, dark);
  QFETCH(bool, changedWhileOpen);
  PaletteScope appearance(MacPalette(changedWhileOpen ? !dark : dark));
  const std::function<void()> change = [dark] { QApplication::setPalette(MacPalette(dark)); };
  const QStringList unreadable = MeasureDialog(
      [kind](QtDialogs& dialogs) {
        if (kind == 0) (void)dialogs.AskPassword(u"Mot de passe", u"Mot de passe de la session :", u"");
        if (kind == 1) dialogs.Message(u"Programmation enregistrée", u"Démarrer ou réactiver : à 08:00.");
        if (kind == 2)
          (void)dialogs.Ask({u"Programmation non lue", u"Appliquer quand même ?", {u"Revenir", u"Appliquer"}});
      },
      changedWhileOpen ? change : std::function<void()>());
  QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(QStringLiteral(", "))));
}

// The About window's white stays white in a dark appearance, and so its texts stay black: the
// title keeps its blue.
void TestAppearance::everyTextWholeInItsBox_data() {
  QTest::addColumn<Opener>("open");
  QTest::newRow("the main window") << Opener(MainWindow);
  QTest::newRow("About") << Opener(About);
  QTest::newRow("Settings") << Opener(Settings);
  QTest::newRow("Jours") << Opener(DaysWindow);
}

// Each text and each control's label fits its box in the fonts of this system, with the Linux
// variant: none is cut at its right edge (the windows are laid out for the Mac's system font, and
// Linux's are wider). Run on the offscreen platform and on X11, whose fonts may differ.
void TestAppearance::everyTextWholeInItsBox() {
  QFETCH(Opener, open);
  MainWindowFixture f({}, LinuxPlatform());
  QWidget* window = open(f);
  QVERIFY(window != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QStringList cut;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const auto* label = qobject_cast<QLabel*>(widget);
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    QString text;
    int needed = 0;
    if (label != nullptr && !label->wordWrap() && label->pixmap().isNull()) {
      text = label->text();
      needed = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + 2 * label->indent();
    } else if (qobject_cast<const QCheckBox*>(widget) != nullptr && !button->text().isEmpty()) {
      text = button->text();
      needed = widget->sizeHint().width();
    } else if (qobject_cast<const QPushButton*>(widget) != nullptr) {
      text = button->text();
      needed = button->fontMetrics().horizontalAdvance(text) + 8;
    }
    if (!text.isEmpty() && needed > widget->width()) {
      cut << QStringLiteral("\"%1\" needs %2 points, has %3").arg(text).arg(needed).arg(widget->width());
    }
  }
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestAppearance::fixedBackgroundKeepsItsTexts() {
  PaletteScope appearance(MacPalette(true));
  MainWindowFixture f;
  const AboutHandles about = OpenAboutWindow(f.toolkit, f.dates);
  QWidget* content = f.content(about.window);
  for (QWidget* text : content->findChildren<QWidget*>()) {
    const QColor colour = text->palette().color(QPalette::WindowText);
    if (f.gadget(about.title) == text) {
      QCOMPARE(colour, QColor(0, 135, 255));
    } else {
      QCOMPARE(colour, QColor(Qt::black));
    }
  }
  QCOMPARE(content->palette().color(QPalette::Window), QColor(Qt::white));
}

QTEST_MAIN(TestAppearance)
#include "test_appearance.moc"
