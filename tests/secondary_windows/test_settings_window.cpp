// The Settings window and its erase button on the real toolkit, offscreen.
#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "app/identifiers.h"
#include "app/shell.h"
#include "secondary_windows/about_window.h"
#include "secondary_windows/author.h"
#include "secondary_windows/settings_window.h"
#include "tests/support/test_program.h"
#include "window_checks.h"

using namespace cadencor;
using namespace cadencor::testing;

class TestSettingsWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void placementAndStyle();
  void standardBackground();
  void elements_data();
  void elements();
  void storageLinesNameTheStore_data();
  void storageLinesNameTheStore();
  void eraseButtonIsSquareBezel();
  void spaceOnOpeningErasesNothing();
  void recordsEveryButton();
  void eraseButtonForgetsPassword_data();
  void eraseButtonForgetsPassword();
  void eraseButtonWithAStoreThatKeepsIt();
  void everyOpenWindowsButtonWorks();
  void noEraseButtonBeforeAnySettingsWindow_data();
  void noEraseButtonBeforeAnySettingsWindow();
  void linkClickChangesNothing();
  void linkPointsLikeALink();
  void openBesideAboutWindow();
};

void TestSettingsWindow::placementAndStyle() {
  TestProgram t;
  const SettingsHandles settings = OpenSettingsWindow(t.toolkit, CredentialStoreKind::SessionKeyring);
  CheckPlacementAndStyle(t.frame(settings.window), t.content(settings.window), {20, 20}, {410, 370});
}

void TestSettingsWindow::standardBackground() {
  TestProgram t;
  QWidget* window = t.content(OpenSettingsWindow(t.toolkit, CredentialStoreKind::SessionKeyring).window);
  const QColor standard = QApplication::palette().color(QPalette::Window);
  QCOMPARE(PixelAt(window, {2, 2}), standard);
  QCOMPARE(PixelAt(window, {407, 367}), standard);
}

void TestSettingsWindow::elements_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("text");
  QTest::newRow("source-code notice") << 0 << QRect(80, 200, 310, 20)
                                      << QStringLiteral("Code source disponible auprès de l'auteur ");
  QTest::newRow("description") << 1 << QRect(30, 30, 370, 25)
                               << QStringLiteral("CADENCOR est une interface graphique pour PMSET");
  QTest::newRow("author's name") << 2 << QRect(150, 230, 180, 25) << Q(author::Name);
  QTest::newRow("e-mail address") << 3 << QRect(150, 260, 130, 25) << Q(author::Email);
  QTest::newRow("storage line, first") << 4 << QRect(70, 110, 290, 25) << QString();
  QTest::newRow("storage line, second") << 5 << QRect(70, 130, 310, 25) << QString();
  QTest::newRow("erase button") << 6 << QRect(40, 70, 100, 20) << QStringLiteral("mot de passe");
  QTest::newRow("button label") << 7 << QRect(160, 70, 230, 25) << QStringLiteral("Efface le mot de passe enregistré");
  QTest::newRow("anti-spam notice") << 8 << QRect(30, 300, 380, 25)
                                    << QStringLiteral("Attention : ajouter ") + Q(author::SubjectTag) +
                                           QStringLiteral(" à l'objet pour éviter l'antispam");
}

void TestSettingsWindow::elements() {
  QFETCH(int, index);
  QFETCH(QRect, geometry);
  QFETCH(QString, text);
  TestProgram t;
  const std::vector<QWidget*> elements =
      t.elements(OpenSettingsWindow(t.toolkit, CredentialStoreKind::SessionKeyring).window);
  QVERIFY(static_cast<std::size_t>(index) < elements.size());
  QWidget* element = elements[static_cast<std::size_t>(index)];
  QCOMPARE(element->geometry(), geometry);
  QVERIFY(element->isVisible());
  const QString shown = ShownText(element);
  // The storage wording differs per platform; storageLinesNameTheStore reads it.
  if (!text.isNull()) QCOMPARE(shown, text);
  QVERIFY(!shown.isEmpty());
  QVERIFY2(QFontMetrics(element->font()).horizontalAdvance(shown) <= geometry.width(), qPrintable(shown));
}

void TestSettingsWindow::storageLinesNameTheStore_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  QTest::newRow("macOS: the keychain") << true << QStringLiteral("Le mot de passe est enregistré, chiffré, dans")
                                       << QStringLiteral("votre trousseau macOS (Trousseau d'accès).");
  QTest::newRow("Linux: the session keyring")
      << false << QStringLiteral("Le mot de passe est enregistré, chiffré, dans le")
      << QStringLiteral("trousseau de clés de la session.");
}

// One sentence over the two lines, the second naming the store the platform keeps it in.
void TestSettingsWindow::storageLinesNameTheStore() {
  QFETCH(bool, mac);
  QFETCH(QString, first);
  QFETCH(QString, second);
  TestProgram t(PlatformOf(mac));
  const std::vector<QWidget*> elements =
      t.elements(OpenSettingsWindow(t.toolkit, t.program.services.platform.credentialStore).window);
  QCOMPARE(elements.size(), std::size_t{9});
  QCOMPARE(ShownText(elements[4]), first);
  QCOMPARE(ShownText(elements[5]), second);
  for (QWidget* line : {elements[4], elements[5]}) {
    QVERIFY2(QFontMetrics(line->font()).horizontalAdvance(ShownText(line)) <= line->width(),
             qPrintable(ShownText(line)));
  }
}

void TestSettingsWindow::eraseButtonIsSquareBezel() {
  TestProgram t;
  QWidget* button = t.gadget(OpenSettingsWindow(t.toolkit, CredentialStoreKind::SessionKeyring).erasePassword);
  QVERIFY(qobject_cast<QPushButton*>(button));
  QCOMPARE(button->property("bezelStyle").toString(), QStringLiteral("square"));
}

// The window opens with the focus on none of its controls: a Space pressed at once (meant for
// the window behind, say) presses no button; Tab then reaches the button.
void TestSettingsWindow::spaceOnOpeningErasesNothing() {
  TestProgram t;
  const SettingsHandles settings = OpenSettingsWindow(t.toolkit, CredentialStoreKind::SessionKeyring);
  QWidget* frame = t.frame(settings.window);
  QVERIFY(QTest::qWaitForWindowActive(frame));
  QWidget* button = t.gadget(settings.erasePassword);
  QVERIFY(QApplication::focusWidget() != button);
  QTest::keyClick(frame, Qt::Key_Space);
  QVERIFY(!t.toolkit.HasPendingEvent());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), button);
}

void TestSettingsWindow::recordsEveryButton() {
  TestProgram t;
  const ObjectId firstWindow = ChooseMenu(t, MenuSettings);
  QCOMPARE(t.program.erasePasswordButtons.size(), std::size_t{1});
  const ObjectId firstButton = *t.program.erasePasswordButtons.begin();
  QCOMPARE(t.gadget(firstButton), t.elements(firstWindow)[6]);

  const ObjectId secondWindow = ChooseMenu(t, MenuSettings);
  QVERIFY(secondWindow != firstWindow);
  QCOMPARE(t.program.erasePasswordButtons.size(), std::size_t{2});
  QCOMPARE(t.program.erasePasswordButtons.count(firstButton), std::size_t{1});
  for (const ObjectId button : t.program.erasePasswordButtons) {
    QVERIFY(t.gadget(button) == t.elements(firstWindow)[6] || t.gadget(button) == t.elements(secondWindow)[6]);
  }
  QCOMPARE(t.frame(secondWindow)->frameGeometry().topLeft(), t.frame(firstWindow)->frameGeometry().topLeft());
}

void TestSettingsWindow::eraseButtonForgetsPassword_data() {
  QTest::addColumn<QString>("remembered");
  QTest::addColumn<qint64>("typeValue");
  QTest::newRow("action, a password remembered") << QStringLiteral("s3cret é") << qint64{GadgetEventAction};
  QTest::newRow("action, none remembered") << QString() << qint64{GadgetEventAction};
  QTest::newRow("change event counts too") << QStringLiteral("s3cret") << qint64{GadgetEventChange};
  QTest::newRow("up event counts too") << QStringLiteral("s3cret") << qint64{GadgetEventUp};
}

void TestSettingsWindow::eraseButtonForgetsPassword() {
  QFETCH(QString, remembered);
  QFETCH(qint64, typeValue);
  const auto type = static_cast<GadgetEventType>(typeValue);
  TestProgram t;
  t.program.rememberedPassword = remembered.toStdU16String();
  t.credentials.entry = u"stored";
  ChooseMenu(t, MenuSettings);
  const ObjectId button = *t.program.erasePasswordButtons.begin();

  QVERIFY(DispatchEvent(t.program, {EventKindGadget, button, type}));
  QVERIFY(!t.program.quitFlag);
  // The stored copy goes too, and the old file with it: the next start finds nothing.
  QCOMPARE(t.credentials.entry, std::optional<std::u16string>());
  QCOMPARE(t.files.erased, std::vector<std::u16string>{t.program.configFile});
  QCOMPARE(t.dialogs.shown.size(), std::size_t{1});
  QCOMPARE(Q(t.dialogs.shown.front().kind), QStringLiteral("message"));
  QCOMPARE(Q(t.dialogs.shown.front().title), QStringLiteral("Mot de passe"));
  QCOMPARE(Q(t.dialogs.shown.front().text), QStringLiteral("Effacement enregistré"));
  QVERIFY(t.program.rememberedPassword.empty());

  // A second press shows the confirmation again and changes nothing else.
  QVERIFY(DispatchEvent(t.program, {EventKindGadget, button, type}));
  QCOMPARE(t.dialogs.shown.size(), std::size_t{2});
  QCOMPARE(Q(t.dialogs.shown.back().text), QStringLiteral("Effacement enregistré"));
  QVERIFY(t.program.rememberedPassword.empty());
  QCOMPARE(t.credentials.entry, std::optional<std::u16string>());
}

// A store that cannot delete the entry is named instead of the confirmation.
void TestSettingsWindow::eraseButtonWithAStoreThatKeepsIt() {
  TestProgram t;
  t.program.rememberedPassword = u"s3cret";
  t.credentials.entry = u"stored";
  t.credentials.writable = false;
  ChooseMenu(t, MenuSettings);
  QVERIFY(DispatchEvent(t.program, {EventKindGadget, *t.program.erasePasswordButtons.begin(), GadgetEventAction}));
  QCOMPARE(t.dialogs.shown,
           (std::vector<ScriptedDialogs::Shown>{
               {u"message", u"Mot de passe", u"Le mot de passe enregistré n'a pas pu être effacé du trousseau.", {}}}));
  QVERIFY(t.program.rememberedPassword.empty());  // the run forgets it all the same
  QCOMPARE(t.credentials.entry, std::optional<std::u16string>(u"stored"));
}

// Each open Settings window's button erases, the older ones' too, whichever window was opened last.
void TestSettingsWindow::everyOpenWindowsButtonWorks() {
  TestProgram t;
  t.program.rememberedPassword = u"s3cret";
  const ObjectId olderWindow = ChooseMenu(t, MenuSettings);
  ChooseMenu(t, MenuSettings);
  QWidget* olderButton = t.elements(olderWindow)[6];
  olderButton->window()->activateWindow();
  QTRY_COMPARE(t.toolkit.ActiveWindow(), olderWindow);

  QTest::mouseClick(olderButton, Qt::LeftButton);
  const Event event = t.toolkit.WaitEvent();
  QVERIFY(DispatchEvent(t.program, event));
  QVERIFY(t.program.rememberedPassword.empty());
  QCOMPARE(t.dialogs.shown,
           (std::vector<ScriptedDialogs::Shown>{{u"message", u"Mot de passe", u"Effacement enregistré", {}}}));
  QVERIFY(!t.program.quitFlag);
}

void TestSettingsWindow::noEraseButtonBeforeAnySettingsWindow_data() {
  QTest::addColumn<int>("pick");
  // Identifiers an empty record might be mistaken for, and gadgets of a window that is open.
  QTest::newRow("no-window value") << 0;
  QTest::newRow("automatic-identifier value") << 1;
  QTest::newRow("About window's link") << 2;
  QTest::newRow("About window's title") << 3;
}

void TestSettingsWindow::noEraseButtonBeforeAnySettingsWindow() {
  QFETCH(int, pick);
  TestProgram t;
  t.program.rememberedPassword = u"s3cret";
  const AboutHandles about = OpenAboutWindow(t.toolkit, t.dates);
  const ObjectId ids[] = {NoWindow, AutoId, about.link, about.title};
  QVERIFY(t.program.erasePasswordButtons.empty());

  QVERIFY(DispatchEvent(t.program, {EventKindGadget, ids[pick], GadgetEventAction}));
  QCOMPARE(t.program.rememberedPassword, std::u16string(u"s3cret"));
  QVERIFY(t.dialogs.shown.empty());
  QVERIFY(!t.program.quitFlag);
  QVERIFY(t.program.erasePasswordButtons.empty());
}

void TestSettingsWindow::linkClickChangesNothing() {
  TestProgram t;
  t.program.rememberedPassword = u"s3cret";
  const ObjectId window = ChooseMenu(t, MenuSettings);
  const std::set<ObjectId> buttons = t.program.erasePasswordButtons;
  const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
  QWidget* link = t.elements(window)[3];

  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(10, 10));
  const Event event = t.toolkit.WaitEvent();
  QCOMPARE(event.kind, EventKindGadget);
  QCOMPARE(t.gadget(event.object), link);
  QVERIFY(DispatchEvent(t.program, event));

  QVERIFY(t.program.erasePasswordButtons == buttons);
  QCOMPARE(t.program.rememberedPassword, std::u16string(u"s3cret"));
  QVERIFY(!t.program.quitFlag);
  QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
  QVERIFY(t.dialogs.shown.empty());
}

void TestSettingsWindow::linkPointsLikeALink() {
  TestProgram t;
  QWidget* link = t.elements(OpenSettingsWindow(t.toolkit, CredentialStoreKind::SessionKeyring).window)[3];
  QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
  QCOMPARE(link->palette().color(link->foregroundRole()), QColor(0, 0, 0));
  QVERIFY(!link->font().underline());
}

void TestSettingsWindow::openBesideAboutWindow() {
  TestProgram t;
  const ObjectId about = ChooseMenu(t, MenuAbout);
  const ObjectId settings = ChooseMenu(t, MenuSettings);
  QVERIFY(DispatchEvent(t.program, {EventKindClose, settings, GadgetEventAction}));
  QVERIFY(!t.frame(settings));
  QVERIFY(t.frame(about)->isVisible());
  QTRY_COMPARE(t.toolkit.ActiveWindow(), about);
  QVERIFY(DispatchEvent(t.program, {EventKindClose, about, GadgetEventAction}));
  QVERIFY(!t.program.quitFlag);
}

QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
