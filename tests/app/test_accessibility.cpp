// What a screen reader is told of each window, through Qt's accessibility interfaces in-process,
// which Qt's bridges hand on as they are (AT-SPI here, VoiceOver on a Mac): names, roles, values
// and the order the window's texts are read in.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/identifiers.h"
#include "app/main_window.h"
#include "app/main_window_texts.h"
#include "platform/qt/qt_dialogs.h"
#include "secondary_windows/about_window.h"
#include "secondary_windows/author.h"
#include "secondary_windows/days_window.h"
#include "secondary_windows/settings_texts.h"
#include "secondary_windows/settings_window.h"
#include "tests/support/main_window_fixture.h"

using namespace cadencor;
using namespace cadencor::testing;

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

// The names of a window's texts in the order a screen reader goes through them.
QStringList ReadingOrder(QWidget* content) {
  QStringList names;
  QAccessibleInterface* window = Accessible(content);
  for (int i = 0; i < window->childCount(); ++i) names << window->child(i)->text(QAccessible::Name);
  return names;
}

}  // namespace

class TestAccessibility : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void comboBoxesKeepTheirNames_data();
  void comboBoxesKeepTheirNames();
  void comboBoxesSayTheirItem();
  void windowsNamedWithoutTitles();
  void windowsAreWindowsOrDialogs_data();
  void windowsAreWindowsOrDialogs();
  void eraseButtonSaysWhatItDoes();
  void readingOrder_data();
  void readingOrder();
  void timeFieldsSayHowToChangeThem_data();
  void timeFieldsSayHowToChangeThem();
};

void TestAccessibility::comboBoxesKeepTheirNames_data() {
  QTest::addColumn<ObjectId>("box");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("other");  // an item chosen afterwards
  QTest::newRow("wake days") << GadgetWakeDays << Q(main_texts::WakeDaysName) << QStringLiteral("Jours de la semaine")
                             << 0;
  QTest::newRow("power-off type") << GadgetOffType << Q(main_texts::OffTypeName) << QStringLiteral("Eteindre") << 0;
  QTest::newRow("power-off days") << GadgetOffDays << Q(main_texts::OffDaysName) << QStringLiteral("Tous les jours")
                                  << 3;
}

// The program's name, whatever the box shows; the item shown is the value, and on a Mac the value
// of its value interface too: VoiceOver reads a box's item from nowhere else.
void TestAccessibility::comboBoxesKeepTheirNames() {
  QFETCH(ObjectId, box);
  QFETCH(QString, name);
  QFETCH(QString, shown);
  QFETCH(int, other);
  MainWindowFixture f(BothRowsTicked(), MacPlatform());
  QVERIFY(f.Open());
  auto* combo = f.Widget<QComboBox>(box);
  QAccessibleInterface* accessible = Accessible(combo);
  QCOMPARE(accessible->role(), QAccessible::ComboBox);
  QCOMPARE(accessible->text(QAccessible::Name), name);
  QCOMPARE(accessible->text(QAccessible::Value), shown);
  QVERIFY(accessible->valueInterface() != nullptr);
  QCOMPARE(accessible->valueInterface()->currentValue().toString(), shown);
  combo->setCurrentIndex(other);
  QCOMPARE(accessible->text(QAccessible::Name), name);
  QCOMPARE(accessible->text(QAccessible::Value), combo->itemText(other));
  QCOMPARE(accessible->valueInterface()->currentValue().toString(), combo->itemText(other));
  // Set there, it changes nothing: the list is for choosing.
  accessible->valueInterface()->setCurrentValue(shown);
  QCOMPARE(combo->currentIndex(), other);
  // The list still opens from a screen reader.
  QVERIFY(accessible->actionInterface() != nullptr);
  QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

// What Orca reads a box's item from: its text, the whole of it selected. (That a new item is then
// told as text inserted, which Orca speaks, is heard over the real bus: atspi_input.py.) No value
// interface, whose value Orca would read as a number.
void TestAccessibility::comboBoxesSayTheirItem() {
  MainWindowFixture f(BothRowsTicked());
  QVERIFY(f.Open());
  auto* combo = f.Widget<QComboBox>(GadgetWakeDays);
  QVERIFY(Accessible(combo)->valueInterface() == nullptr);
  QAccessibleTextInterface* text = Accessible(combo)->textInterface();
  QVERIFY(text != nullptr);
  QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Jours de la semaine"));
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  QCOMPARE(text->selectionCount(), 1);
  QCOMPARE(std::make_pair(start, end), std::make_pair(0, text->characterCount()));
  QTest::keyClick(combo, Qt::Key_Down);
  QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Week-ends"));
}

void TestAccessibility::windowsNamedWithoutTitles() {
  MainWindowFixture f;
  QVERIFY(f.Open());
  const ObjectId about = OpenAboutWindow(f.toolkit, f.dates).window;
  const ObjectId settings = OpenSettingsWindow(f.toolkit, CredentialStoreKind::Keychain).window;
  QCOMPARE(NameOf(f.frame(about)), QStringLiteral("À propos de Cadencor"));
  QCOMPARE(NameOf(f.frame(settings)), QStringLiteral("Réglages"));
  // The titles stay empty, as the windows are drawn.
  QCOMPARE(f.frame(about)->windowTitle(), QString());
  QCOMPARE(f.frame(settings)->windowTitle(), QString());
  QCOMPARE(NameOf(f.frame(WindowMain)), QStringLiteral("Cadencor"));
  QCOMPARE(NameOf(f.frame(OpenDaysWindow(f.toolkit, WeekdayNames(), 1).window)), QStringLiteral("Jours"));
}

void TestAccessibility::windowsAreWindowsOrDialogs_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<int>("role");
  QTest::addColumn<bool>("modal");
  QTest::newRow("the main window") << QStringLiteral("main") << int(QAccessible::Window) << false;
  // Panels: Orca reads a dialog's texts as it opens, and by its read-all command.
  QTest::newRow("About") << QStringLiteral("about") << int(QAccessible::Dialog) << false;
  QTest::newRow("Settings") << QStringLiteral("settings") << int(QAccessible::Dialog) << false;
  QTest::newRow("Jours") << QStringLiteral("days") << int(QAccessible::Dialog) << true;
  QTest::newRow("a message") << QStringLiteral("message") << int(QAccessible::AlertMessage) << true;
  QTest::newRow("the password dialog") << QStringLiteral("password") << int(QAccessible::Dialog) << true;
}

// Every window is a window to a screen reader (Qt's own interface makes a plain one a filler),
// and a modal one a dialog in the modal state; a message keeps its text as its value.
void TestAccessibility::windowsAreWindowsOrDialogs() {
  QFETCH(QString, window);
  QFETCH(int, role);
  QFETCH(bool, modal);
  MainWindowFixture f;
  QVERIFY(f.Open());
  QAccessibleInterface* accessible = nullptr;
  QString value;
  const auto read = [&](QWidget* shown) {
    accessible = Accessible(shown);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(bool(accessible->state().modal), modal);
    value = accessible->text(QAccessible::Value);
  };
  if (window == QLatin1String("message") || window == QLatin1String("password")) {
    QtDialogs dialogs(LinuxPlatform());
    QTimer::singleShot(0, [&] {
      QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
      read(QApplication::activeModalWidget());
      QApplication::activeModalWidget()->close();
    });
    if (window == QLatin1String("message")) {
      dialogs.Message(u"Programmation enregistrée", u"Le texte du message.");
      QCOMPARE(value, QStringLiteral("Le texte du message."));
    } else {
      dialogs.AskPassword(u"Mot de passe", u"Indiquer le mot de passe de la session", u"");
    }
    QVERIFY(accessible != nullptr);
    return;
  }
  ObjectId id = WindowMain;
  if (window == QLatin1String("about")) id = OpenAboutWindow(f.toolkit, f.dates).window;
  if (window == QLatin1String("settings")) id = OpenSettingsWindow(f.toolkit, CredentialStoreKind::Keychain).window;
  if (window == QLatin1String("days")) id = OpenDaysWindow(f.toolkit, WeekdayNames(), 1).window;
  read(f.frame(id));
}

void TestAccessibility::eraseButtonSaysWhatItDoes() {
  TestProgram t;
  const SettingsHandles settings = OpenSettingsWindow(t.toolkit, CredentialStoreKind::Keychain);
  QAccessibleInterface* button = Accessible(t.gadget(settings.erasePassword));
  QCOMPARE(button->role(), QAccessible::Button);
  QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Effacer le mot de passe"));
  QCOMPARE(button->text(QAccessible::Description), QStringLiteral("Efface le mot de passe enregistré"));
  // What the button shows stays as it is.
  QCOMPARE(ShownText(t.gadget(settings.erasePassword)), QStringLiteral("mot de passe"));
}

void TestAccessibility::readingOrder_data() {
  QTest::addColumn<bool>("about");
  QTest::addColumn<QStringList>("order");
  QTest::newRow("About: the sentence's two lines together")
      << true
      << QStringList{QStringLiteral("CADENCOR"),
                     QStringLiteral("Cadencor votre Mac pour le démarrer, l'éteindre, le mettre"),
                     QStringLiteral("en veille ou le réactiver à des heures spécifiques"),
                     QStringLiteral("Auteur ") + Q(author::Name),
                     QStringLiteral("Version " CADENCOR_VERSION " - 03/02/2025"),
                     Q(author::WebAddress)};
  QTest::newRow("Settings: the button, then what it does")
      << false
      << QStringList{QStringLiteral("CADENCOR est une interface graphique pour PMSET"),
                     QStringLiteral("Effacer le mot de passe"),
                     QStringLiteral("Efface le mot de passe enregistré"),
                     QStringLiteral("Le mot de passe est enregistré, chiffré, dans"),
                     QStringLiteral("votre trousseau macOS (Trousseau d'accès)."),
                     QStringLiteral("Code source disponible auprès de l'auteur "),
                     Q(author::Name),
                     Q(author::Email),
                     Q(settings_texts::AntiSpamNotice())};
}

void TestAccessibility::readingOrder() {
  QFETCH(bool, about);
  QFETCH(QStringList, order);
  TestProgram t;
  const ObjectId window = about ? OpenAboutWindow(t.toolkit, t.dates).window
                                : OpenSettingsWindow(t.toolkit, CredentialStoreKind::Keychain).window;
  QCOMPARE(ReadingOrder(t.content(window)), order);
}

void TestAccessibility::timeFieldsSayHowToChangeThem_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<ObjectId>("field");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("later");
  QTest::addColumn<QString>("earlier");
  for (const bool mac : {false, true}) {
    QTest::addRow("%s: wake", PlatformName(mac)) << mac << GadgetWakeTime << Q(main_texts::WakeTimeName)
                                                 << QStringLiteral("Démarrage ou réveil une heure plus tard")
                                                 << QStringLiteral("Démarrage ou réveil une heure plus tôt");
    QTest::addRow("%s: power-off", PlatformName(mac))
        << mac << GadgetOffTime << Q(main_texts::OffTimeName) << QStringLiteral("Arrêt une heure plus tard")
        << QStringLiteral("Arrêt une heure plus tôt");
  }
}

// A time field says its name, its format and how the arrows change it. On Linux it is a spin box
// whose value is its time's minutes, which Orca speaks as the new text at each step; on a Mac the
// text field Qt makes, whose new value VoiceOver hears.
void TestAccessibility::timeFieldsSayHowToChangeThem() {
  QFETCH(bool, mac);
  QFETCH(ObjectId, field);
  QFETCH(QString, name);
  QFETCH(QString, later);
  QFETCH(QString, earlier);
  MainWindowFixture f(BothRowsTicked(), PlatformOf(mac));
  QVERIFY(f.Open());
  QAccessibleInterface* edit = Accessible(EditOf(f, field));
  QCOMPARE(edit->role(), mac ? QAccessible::EditableText : QAccessible::SpinBox);
  QCOMPARE(edit->text(QAccessible::Name), name);
  QCOMPARE(edit->text(QAccessible::Value), field == GadgetWakeTime ? S("08:00") : S("23:00"));
  QVERIFY(edit->textInterface() != nullptr);
  QVERIFY(edit->editableTextInterface() != nullptr);
  const QString description = edit->text(QAccessible::Description);
  QVERIFY2(description.contains(QStringLiteral("08:30")) && description.contains(QStringLiteral("flèches")),
           qPrintable(description));
  QCOMPARE(NameOf(ArrowOf(f, field, Qt::UpArrow)), later);
  QCOMPARE(NameOf(ArrowOf(f, field, Qt::DownArrow)), earlier);
  if (mac) {
    QVERIFY(edit->valueInterface() == nullptr);
    return;
  }
  QVERIFY(edit->valueInterface() != nullptr);
  QCOMPARE(edit->valueInterface()->currentValue().toInt(), field == GadgetWakeTime ? 8 * 60 : 23 * 60);
  // An arrow's step, which the program makes, changes the value.
  QTest::mouseClick(ArrowOf(f, field, Qt::UpArrow), Qt::LeftButton);
  f.Pump();
  QCOMPARE(edit->valueInterface()->currentValue().toInt(), field == GadgetWakeTime ? 9 * 60 : 0);
  QCOMPARE(edit->textInterface()->text(0, edit->textInterface()->characterCount()),
           field == GadgetWakeTime ? S("09:00") : S("00:00"));
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
