// What the program takes from Qt's own files, offscreen: Qt's French texts, as the main window
// and the standard dialogs show them, and the window icon and when it comes.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "platform/qt/qt_app_support.h"
#include "tests/support/main_window_fixture.h"

using namespace cadencor;
using namespace cadencor::testing;

namespace {

// Qt's French texts for the lifetime of the object, or none when the folder has no translation.
class QtFrenchScope {
 public:
  explicit QtFrenchScope(bool french) {
    if (french) {
      translator_ = LoadQtFrench();
    } else {
      translator_ = LoadQtFrench(empty_.path());
    }
  }
  ~QtFrenchScope() {
    if (translator_ != nullptr) {
      QCoreApplication::removeTranslator(translator_);
      delete translator_;
    }
  }
  QtFrenchScope(const QtFrenchScope&) = delete;
  QtFrenchScope& operator=(const QtFrenchScope&) = delete;

  bool loaded() const { return translator_ != nullptr; }

 private:
  QTemporaryDir empty_;
  QTranslator* translator_ = nullptr;
};

// The entries of a menu as read, without the shortcut that follows a tab.
QStringList Entries(const QMenu& menu) {
  QStringList entries;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) entries << action->text().section(u'\t', 0, 0);
  }
  return entries;
}

// A window that notes whether the program's icon was there when it first painted.
class IconAtFirstPaint final : public QWidget {
 public:
  bool painted = false;
  bool iconAtFirstPaint = false;

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!painted) iconAtFirstPaint = !QApplication::windowIcon().isNull();
    painted = true;
    QWidget::paintEvent(event);
  }
};

}  // namespace

class TestQtAppSupport : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void frenchIsFoundWhereQtKeepsIt();
  void timeFieldContextMenu_data();
  void timeFieldContextMenu();
  void messageBoxButtons_data();
  void messageBoxButtons();
  void macApplicationMenu_data();
  void macApplicationMenu();
  void settingsEntryByMacOsVersion_data();
  void settingsEntryByMacOsVersion();
  void programIcon();
  void windowIconAfterFirstFrame_data();
  void windowIconAfterFirstFrame();
};

void TestQtAppSupport::frenchIsFoundWhereQtKeepsIt() {
  QtFrenchScope french(true);
  QVERIFY2(french.loaded(),
           qPrintable(QStringLiteral("no qtbase_fr.qm in ") + QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

void TestQtAppSupport::timeFieldContextMenu_data() {
  QTest::addColumn<bool>("french");
  QTest::addColumn<QStringList>("entries");
  // As Qt's French translation writes them: its Copy entry is "Cop&ier".
  QTest::newRow("French") << true << QStringList{QStringLiteral("&Annuler"),         QStringLiteral("&Rétablir"),
                                                 QStringLiteral("Co&uper"),          QStringLiteral("Cop&ier"),
                                                 QStringLiteral("Co&ller"),          QStringLiteral("Supprimer"),
                                                 QStringLiteral("Tout sélectionner")};
  QTest::newRow("translation missing: the program starts, in English")
      << false << QStringList{QStringLiteral("&Undo"),     QStringLiteral("&Redo"),  QStringLiteral("Cu&t"),
                              QStringLiteral("&Copy"),     QStringLiteral("&Paste"), QStringLiteral("Delete"),
                              QStringLiteral("Select All")};
}

void TestQtAppSupport::timeFieldContextMenu() {
  QFETCH(bool, french);
  QFETCH(QStringList, entries);
  QtFrenchScope scope(french);
  QCOMPARE(scope.loaded(), french);
  MainWindowFixture f;
  QVERIFY(f.Open());
  for (ObjectId field : {GadgetWakeTime, GadgetOffTime}) {
    auto* edit = f.Widget<QWidget>(field)->findChild<QLineEdit*>();
    QVERIFY(edit != nullptr);
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QCOMPARE(Entries(*menu), entries);
  }
}

void TestQtAppSupport::messageBoxButtons_data() {
  QTest::addColumn<bool>("french");
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("text");
  QTest::newRow("OK") << true << int(QMessageBox::Ok) << QStringLiteral("OK");
  QTest::newRow("Cancel") << true << int(QMessageBox::Cancel) << QStringLiteral("Annuler");
  QTest::newRow("Close") << true << int(QMessageBox::Close) << QStringLiteral("Fermer");
  QTest::newRow("Yes") << true << int(QMessageBox::Yes) << QStringLiteral("&Oui");
  QTest::newRow("No") << true << int(QMessageBox::No) << QStringLiteral("&Non");
  QTest::newRow("Cancel, translation missing") << false << int(QMessageBox::Cancel) << QStringLiteral("Cancel");
}

void TestQtAppSupport::messageBoxButtons() {
  QFETCH(bool, french);
  QFETCH(int, button);
  QFETCH(QString, text);
  QtFrenchScope scope(french);
  const auto standard = QMessageBox::StandardButton(button);
  QMessageBox box(QMessageBox::Information, QStringLiteral("Cadencor"), QStringLiteral("Texte"), standard);
  QCOMPARE(box.button(standard)->text(), text);
}

void TestQtAppSupport::macApplicationMenu_data() {
  // The titles Qt gives the entries of the macOS application menu, as a French Mac shows them
  // in its other programs.
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("french");
  QTest::newRow("About") << QStringLiteral("About %1") << QStringLiteral("À propos de %1");
  QTest::newRow("Preferences") << QStringLiteral("Preferences...") << QStringLiteral("Préférences...");
  QTest::newRow("Hide") << QStringLiteral("Hide %1") << QStringLiteral("Masquer %1");
  QTest::newRow("Hide Others") << QStringLiteral("Hide Others") << QStringLiteral("Masquer les autres");
  QTest::newRow("Show All") << QStringLiteral("Show All") << QStringLiteral("Tout afficher");
  QTest::newRow("Quit") << QStringLiteral("Quit %1") << QStringLiteral("Quitter %1");
}

void TestQtAppSupport::macApplicationMenu() {
  QFETCH(QString, english);
  QFETCH(QString, french);
  QtFrenchScope scope(true);
  QCOMPARE(QCoreApplication::translate("MAC_APPLICATION_MENU", english.toUtf8().constData()), french);
}

void TestQtAppSupport::settingsEntryByMacOsVersion_data() {
  QTest::addColumn<int>("version");
  QTest::addColumn<QString>("entry");
  QTest::newRow("macOS 11: Qt's") << 11 << QStringLiteral("Préférences...");
  QTest::newRow("macOS 12: Qt's") << 12 << QStringLiteral("Préférences...");
  QTest::newRow("macOS 13, Ventura: Apple's new name") << 13 << QStringLiteral("Réglages…");
  QTest::newRow("macOS 26") << 26 << QStringLiteral("Réglages…");
}

// The settings entry as the application menu names it, by the macOS the program runs on; the
// menu's other entries keep Qt's French names.
void TestQtAppSupport::settingsEntryByMacOsVersion() {
  QFETCH(int, version);
  QFETCH(QString, entry);
  QtFrenchScope french(true);
  Platform mac = MacPlatform();
  mac.settingsEntry = SettingsEntryOfMacOs(version);
  QTranslator* translator = UseSettingsEntryName(mac);
  QCOMPARE(translator != nullptr, version >= 13);
  QCOMPARE(QCoreApplication::translate("MAC_APPLICATION_MENU", "Preferences..."), entry);
  QCOMPARE(QCoreApplication::translate("MAC_APPLICATION_MENU", "Quit %1"), QStringLiteral("Quitter %1"));
  QCOMPARE(QCoreApplication::translate("QMenuBar", "Preferences..."), QStringLiteral("Preferences..."));
  if (translator != nullptr) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  QVERIFY(UseSettingsEntryName(LinuxPlatform()) == nullptr);
}

void TestQtAppSupport::programIcon() {
  const QIcon icon = ProgramIcon();
  QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}, {128, 128}}));
  for (const QSize& size : icon.availableSizes()) {
    const QPixmap picture = icon.pixmap(size);
    QVERIFY2(!picture.isNull(), qPrintable(QStringLiteral("no picture at %1").arg(size.width())));
    QCOMPARE(picture.size(), size);
  }
  // Drawn, not a blank square: the middle of the dial is white.
  QCOMPARE(icon.pixmap(QSize(128, 128)).toImage().pixelColor(64, 67).rgb(), QColor(Qt::white).rgb());
}

void TestQtAppSupport::windowIconAfterFirstFrame_data() {
  QTest::addColumn<bool>("mac");
  // macOS takes the icon from the bundle: the program sets none there.
  QTest::newRow("macOS: none") << true;
  QTest::newRow("Linux: once the first window is drawn") << false;
}

void TestQtAppSupport::windowIconAfterFirstFrame() {
  QFETCH(bool, mac);
  QGuiApplication::setWindowIcon(QIcon());
  UseProgramIcon(mac ? MacPlatform() : LinuxPlatform());
  QVERIFY(QApplication::windowIcon().isNull());

  IconAtFirstPaint window;
  window.resize(200, 100);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  if (mac) {
    QTest::qWait(50);
    QVERIFY(QApplication::windowIcon().isNull());
  } else {
    QTRY_COMPARE(QApplication::windowIcon().availableSizes().size(), 4);
    QCOMPARE(window.windowIcon().availableSizes().size(), 4);
  }
  QVERIFY(window.painted);
  QVERIFY2(!window.iconAtFirstPaint, "the icon was read before the first frame");
  QGuiApplication::setWindowIcon(QIcon());
}

QTEST_MAIN(TestQtAppSupport)
#include "test_qt_app_support.moc"
