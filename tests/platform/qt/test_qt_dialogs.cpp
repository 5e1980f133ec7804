// The real modal dialogs, offscreen, answered the way a user would.
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/platform.h"
#include "platform/qt/qt_dialogs.h"

using namespace cadencor;

namespace {

// Acts on the modal dialog as soon as it is shown.
void WhenShown(const std::function<void(QWidget*)>& act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = nullptr;
    QTRY_VERIFY((dialog = QApplication::activeModalWidget()) != nullptr);
    act(dialog);
  });
}

}  // namespace

class TestQtDialogs : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void passwordDialog_data();
  void passwordDialog();
  void passwordFieldOffersNoText_data();
  void passwordFieldOffersNoText();
  void message_data();
  void message();
  void focusReturnsToTheWindow();
  void longLinesStayWhole_data();
  void longLinesStayWhole();
  void lineWiderThanTheBoxWraps_data();
  void lineWiderThanTheBoxWraps();
  void question_data();
  void question();
  void savePathGetsTheExtension_data();
  void savePathGetsTheExtension();
};

void TestQtDialogs::passwordDialog_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("how");  // return, ok, close, escape
  QTest::addColumn<QString>("answer");
  QTest::newRow("Return takes OK") << QStringLiteral("s3cret é") << QStringLiteral("return")
                                   << QStringLiteral("s3cret é");
  QTest::newRow("OK button") << QStringLiteral("abc") << QStringLiteral("ok") << QStringLiteral("abc");
  QTest::newRow("close box gives nothing") << QStringLiteral("abc") << QStringLiteral("close") << QString();
  QTest::newRow("Escape gives nothing") << QStringLiteral("abc") << QStringLiteral("escape") << QString();
  QTest::newRow("nothing typed") << QString() << QStringLiteral("return") << QString();
}

void TestQtDialogs::passwordDialog() {
  QFETCH(QString, typed);
  QFETCH(QString, how);
  QFETCH(QString, answer);
  QtDialogs dialogs(LinuxPlatform());
  QString title;
  bool masked = false;
  bool onlyOk = false;
  WhenShown([&](QWidget* dialog) {
    title = dialog->windowTitle();
    auto* entry = dialog->findChild<QLineEdit*>();
    masked = entry->echoMode() == QLineEdit::Password;
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    onlyOk = buttons.size() == 1 && buttons.front()->isDefault();
    entry->insert(typed);  // keyClicks only knows ASCII
    if (how == QLatin1String("return")) QTest::keyClick(entry, Qt::Key_Return);
    if (how == QLatin1String("ok")) QTest::mouseClick(buttons.front(), Qt::LeftButton);
    if (how == QLatin1String("close")) dialog->close();
    if (how == QLatin1String("escape")) QTest::keyClick(entry, Qt::Key_Escape);
  });
  const std::u16string got = dialogs.AskPassword(u"Mot de passe", u"Indiquer le mot de passe de la session", u"");
  QCOMPARE(QString::fromStdU16String(got), answer);
  QCOMPARE(title, QStringLiteral("Mot de passe"));
  QVERIFY(masked);
  QVERIFY(onlyOk);
}

void TestQtDialogs::passwordFieldOffersNoText_data() {
  QTest::addColumn<QString>("initial");
  QTest::newRow("empty at first") << QString();
  QTest::newRow("a text at first") << QStringLiteral("Kw#9z");
}

// What assistive tools get of the password field: a password field by its name, one bullet a
// character as its value, and no text interface, without which neither Qt's AT-SPI bridge nor its
// macOS one passes on the text events that carry what is typed, pasted, deleted and cleared. Nor
// can a tool set the field.
void TestQtDialogs::passwordFieldOffersNoText() {
  QFETCH(QString, initial);
  QtDialogs dialogs(LinuxPlatform());
  const QString secret = initial + QStringLiteral("Zx7");
  QString value;
  QString afterSet;
  WhenShown([&](QWidget* dialog) {
    auto* entry = dialog->findChild<QLineEdit*>();
    entry->end(false);
    QTest::keyClicks(entry, QStringLiteral("Zx7"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().passwordEdit);
    QVERIFY(accessible->state().editable);
    QVERIFY(accessible->textInterface() == nullptr);
    QVERIFY(accessible->editableTextInterface() == nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Indiquer le mot de passe de la session"));
    value = accessible->text(QAccessible::Value);
    for (const QAccessible::Text kind : {QAccessible::Description, QAccessible::Help, QAccessible::Accelerator}) {
      for (const QChar c : secret) QVERIFY2(!accessible->text(kind).contains(c), qPrintable(accessible->text(kind)));
    }
    accessible->setText(QAccessible::Value, QStringLiteral("set by another"));
    afterSet = entry->text();
    QTest::keyClick(entry, Qt::Key_Return);
  });
  const std::u16string got =
      dialogs.AskPassword(u"Mot de passe", u"Indiquer le mot de passe de la session", initial.toStdU16String());
  QCOMPARE(QString::fromStdU16String(got), secret);
  QCOMPARE(value, QString(secret.size(), QChar(0x2022)));
  QCOMPARE(afterSet, secret);
}

void TestQtDialogs::message_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("headline");     // the box's text
  QTest::addColumn<QString>("informative");  // the smaller text under it
  const QString title = QStringLiteral("Mot de passe");
  const QString text = QStringLiteral("Effacement enregistré");
  const QString wrong = QStringLiteral("Mot de passe erroné");
  // macOS alerts show no window title: the title is written as the headline instead.
  QTest::newRow("macOS: the title becomes the headline") << true << title << text << title << text;
  QTest::newRow("macOS: no title, the text is the headline") << true << QString() << wrong << wrong << QString();
  QTest::newRow("Linux: the title on the window, the text in it") << false << title << text << text << QString();
  QTest::newRow("Linux: no title") << false << QString() << wrong << wrong << QString();
}

void TestQtDialogs::message() {
  QFETCH(bool, mac);
  QFETCH(QString, title);
  QFETCH(QString, text);
  QFETCH(QString, headline);
  QFETCH(QString, informative);
  QtDialogs dialogs(mac ? MacPlatform() : LinuxPlatform());
  QString shownTitle;
  QString shownText;
  QString shownInformative;
  int buttons = 0;
  WhenShown([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    shownTitle = box->windowTitle();
    shownText = box->text();
    shownInformative = box->informativeText();
    buttons = static_cast<int>(box->buttons().size());
    QTest::keyClick(box, Qt::Key_Return);
  });
  dialogs.Message(title.toStdU16String(), text.toStdU16String());
  QCOMPARE(shownTitle, title);
  QCOMPARE(shownText, headline);
  QCOMPARE(shownInformative, informative);
  QCOMPARE(buttons, 1);
}

void TestQtDialogs::focusReturnsToTheWindow() {
  QWidget window;
  window.show();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QtDialogs dialogs(LinuxPlatform());
  WhenShown([](QWidget* dialog) { dialog->close(); });
  dialogs.Message(u"", u"Mot de passe erroné");
  QTRY_COMPARE(QApplication::activeWindow(), &window);
}

void TestQtDialogs::longLinesStayWhole_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS: in the text under the headline") << true;
  QTest::newRow("Linux") << false;
}

// The lines that say what the machine holds are longer than Qt's usual wrapping width: each is
// shown on one line, whole, inside the box.
void TestQtDialogs::longLinesStayWhole() {
  QFETCH(bool, mac);
  QtDialogs dialogs(mac ? MacPlatform() : LinuxPlatform());
  const QStringList lines{
      QStringLiteral(
          "Démarrer ou réactiver : jours de la semaine à 08:00 (prochaine fois : mercredi 23 décembre à 08:00)"),
      QStringLiteral("Redémarrer : tous les jours à 23:30 (prochaine fois : aujourd'hui à 23:30)")};
  bool wrapped = true;
  bool inside = false;
  WhenShown([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    auto* label = box->findChild<QLabel*>(QLatin1String(mac ? "qt_msgbox_informativelabel" : "qt_msgbox_label"));
    QVERIFY(label != nullptr);
    // At the width it was given, the text takes no more height than with no limit: no line is
    // wrapped.
    wrapped = label->heightForWidth(label->width()) > label->heightForWidth(10000);
    inside = QRect(QPoint(0, 0), box->size()).contains(label->geometry()) &&
             label->width() >= label->fontMetrics().horizontalAdvance(lines.first());
    QTest::keyClick(box, Qt::Key_Return);
  });
  dialogs.Message(u"Programmation enregistrée", lines.join(QLatin1Char('\n')).toStdU16String());
  QVERIFY(!wrapped);
  QVERIFY(inside);
}

void TestQtDialogs::lineWiderThanTheBoxWraps_data() { longLinesStayWhole_data(); }

// A line wider than Qt lets a message box grow (about 800 points on this screen) wraps inside the
// box rather than running past its edge.
void TestQtDialogs::lineWiderThanTheBoxWraps() {
  QFETCH(bool, mac);
  QtDialogs dialogs(mac ? MacPlatform() : LinuxPlatform());
  const QString line = QStringLiteral(
      "Attention : le Mac ne s'arrête qu'environ dix minutes après l'heure choisie, à la fin d'un compte à rebours ; "
      "le démarrage de 00:05 tombe avant et sera manqué (tous les jours).");
  bool inside = false;
  bool wrapped = false;
  QString seen;
  WhenShown([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    auto* label = box->findChild<QLabel*>(QLatin1String(mac ? "qt_msgbox_informativelabel" : "qt_msgbox_label"));
    QVERIFY(label != nullptr);
    wrapped = label->heightForWidth(label->width()) > label->heightForWidth(10000);
    inside = QRect(QPoint(0, 0), box->size()).contains(label->geometry());
    seen = QStringLiteral("box %1, label %2 to %3").arg(box->width()).arg(label->x()).arg(label->geometry().right());
    QTest::keyClick(box, Qt::Key_Return);
  });
  dialogs.Message(u"Programmation enregistrée", line.toStdU16String());
  QVERIFY2(inside, qPrintable(seen));
  QVERIFY(wrapped);
}

void TestQtDialogs::question_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<int>("defaultAnswer");
  QTest::addColumn<int>("escapeAnswer");
  QTest::addColumn<QString>("how");  // return, escape, close, first, second
  QTest::addColumn<int>("answer");
  for (const bool mac : {true, false}) {
    const QByteArray system = mac ? "macOS: " : "Linux: ";
    QTest::newRow((system + "Return takes the default").constData()) << mac << 0 << 0 << QStringLiteral("return") << 0;
    QTest::newRow((system + "Return takes a default that is the second answer").constData())
        << mac << 1 << 0 << QStringLiteral("return") << 1;
    QTest::newRow((system + "Escape takes its own answer, not the default").constData())
        << mac << 0 << 1 << QStringLiteral("escape") << 1;
    QTest::newRow((system + "the close box is Escape").constData()) << mac << 0 << 1 << QStringLiteral("close") << 1;
    QTest::newRow((system + "the close box when Escape is the default").constData())
        << mac << 0 << 0 << QStringLiteral("close") << 0;
    QTest::newRow((system + "first button clicked").constData()) << mac << 1 << 1 << QStringLiteral("first") << 0;
    QTest::newRow((system + "second button clicked").constData()) << mac << 0 << 0 << QStringLiteral("second") << 1;
  }
}

// Two buttons in the order given, the default one drawn as such; Escape and the close box mean
// the answer said, which need not be the default.
void TestQtDialogs::question() {
  QFETCH(bool, mac);
  QFETCH(int, defaultAnswer);
  QFETCH(int, escapeAnswer);
  QFETCH(QString, how);
  QFETCH(int, answer);
  QtDialogs dialogs(mac ? MacPlatform() : LinuxPlatform());
  const Question question{u"Programmation illisible",
                          u"Appliquer efface peut-être un événement.",
                          {u"Revenir", u"Appliquer"},
                          defaultAnswer,
                          escapeAnswer};
  QStringList buttonTexts;
  QString defaultText;
  QString headline;
  WhenShown([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    QVERIFY(box != nullptr);
    headline = box->text();
    const QList<QAbstractButton*> buttons = box->buttons();
    for (QAbstractButton* button : buttons) buttonTexts << button->text();
    if (box->defaultButton() != nullptr) defaultText = box->defaultButton()->text();
    if (how == QLatin1String("return")) QTest::keyClick(box, Qt::Key_Return);
    if (how == QLatin1String("escape")) QTest::keyClick(box, Qt::Key_Escape);
    if (how == QLatin1String("close")) box->close();
    if (how == QLatin1String("first")) QTest::mouseClick(buttons.at(0), Qt::LeftButton);
    if (how == QLatin1String("second")) QTest::mouseClick(buttons.at(1), Qt::LeftButton);
  });
  QCOMPARE(dialogs.Ask(question), answer);
  QCOMPARE(buttonTexts, (QStringList{QStringLiteral("Revenir"), QStringLiteral("Appliquer")}));
  QCOMPARE(defaultText, QString::fromStdU16String(question.answers[static_cast<std::size_t>(defaultAnswer)]));
  QCOMPARE(headline, QString::fromStdU16String(mac ? question.title : question.text));
}

void TestQtDialogs::savePathGetsTheExtension_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("saved");  // the file name given back
  QTest::newRow("name without an extension") << QStringLiteral("Bureau") << QStringLiteral("Bureau.mobileconfig");
  QTest::newRow("name with the extension")
      << QStringLiteral("Salle.mobileconfig") << QStringLiteral("Salle.mobileconfig");
  QTest::newRow("name with another extension kept") << QStringLiteral("Salle.plist") << QStringLiteral("Salle.plist");
}

// As a Mac save panel does: the proposed extension is added to a name typed without one.
void TestQtDialogs::savePathGetsTheExtension() {
  QFETCH(QString, typed);
  QFETCH(QString, saved);
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", QFile::encodeName(home.path()));
  QtDialogs dialogs(LinuxPlatform());
  WhenShown([&](QWidget* dialog) {
    auto* panel = qobject_cast<QFileDialog*>(dialog);
    QVERIFY(panel != nullptr);
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(typed);
    QTest::keyClick(name, Qt::Key_Return);
  });
  const std::optional<std::u16string> path =
      dialogs.AskSavePath(u"Exporter un profil de configuration", u"Programmation Cadencor.mobileconfig");
  qputenv("HOME", oldHome);
  QVERIFY(path.has_value());
  QCOMPARE(QString::fromStdU16String(*path), QDir(home.path()).filePath(saved));
}

QTEST_MAIN(TestQtDialogs)
#include "test_qt_dialogs.moc"
