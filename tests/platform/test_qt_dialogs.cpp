// The real modal dialogs, offscreen, answered the way a user would.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "platform/platform.h"
#include "platform/qt/qt_dialogs.h"

using namespace cadencor;

namespace {

// Acts on the modal dialog as soon as it is shown.
void WhenShown(const std::function<void(QWidget*)>& act) {
  // A zero timer runs its action once an event loop spins, and that loop is the one the blocking
  // dialog call starts. WhenShown must therefore come before that call, as nothing after the call
  // runs until the dialog is closed.
  QTimer::singleShot(0, [act] {
    QWidget* dialog = nullptr;
    // Polls while events are processed, since the timer can fire before the dialog has become the
    // active modal widget.
    QTRY_VERIFY((dialog = QApplication::activeModalWidget()) != nullptr);
    act(dialog);
  });
}

}  // namespace

// Each test queues its answer with WhenShown, makes the blocking call, then checks what the lambda
// noted. The checks on the noted values stand after the call because a failing QVERIFY or QCOMPARE
// returns only from the function it is in, which would be the lambda.
class TestQtDialogs : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void passwordDialog_data();
  void passwordDialog();
  void message_data();
  void message();
  void focusReturnsToTheWindow();
  void longLinesStayWhole_data();
  void longLinesStayWhole();
};

// The close and Escape rows type "abc" first, so they show that text already entered is dropped.
// An expected QString() compares equal to an empty string, so these rows cannot tell a cancelled
// dialog from an empty answer, and neither can the caller of AskPassword.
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
  // Both flags start at the failing value, so a lambda that never ran cannot pass the test.
  bool masked = false;
  bool onlyOk = false;
  WhenShown([&](QWidget* dialog) {
    title = dialog->windowTitle();
    auto* entry = dialog->findChild<QLineEdit*>();
    masked = entry->echoMode() == QLineEdit::Password;
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    // Return typed in the entry presses the default button, which is what the "return" rows rely
    // on.
    onlyOk = buttons.size() == 1 && buttons.front()->isDefault();
    entry->insert(typed);  // keyClicks only knows ASCII
    if (how == QLatin1String("return")) QTest::keyClick(entry, Qt::Key_Return);
    if (how == QLatin1String("ok")) QTest::mouseClick(buttons.front(), Qt::LeftButton);
    if (how == QLatin1String("close")) dialog->close();
    if (how == QLatin1String("escape")) QTest::keyClick(entry, Qt::Key_Escape);
  });
  // Blocks here until the lambda has ended the dialog; the locals it captured by reference are
  // still alive for that reason.
  const std::u16string got = dialogs.AskPassword(u"Mot de passe", u"Indiquer le mot de passe de la session", u"");
  QCOMPARE(QString::fromStdU16String(got), answer);
  QCOMPARE(title, QStringLiteral("Mot de passe"));
  QVERIFY(masked);
  QVERIFY(onlyOk);
}

// With the title "Mot de passe", the macOS row expects that title as headline and the text below
// it, while the Linux row expects the text as headline and nothing below. Without a title both
// give the text as headline.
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
    // Return is enough to end the box, as its single button takes it.
    QTest::keyClick(box, Qt::Key_Return);
  });
  dialogs.Message(title.toStdU16String(), text.toStdU16String());
  // The window title is expected on both platforms: the macOS rows repeat it in the headline, they
  // don't move it there.
  QCOMPARE(shownTitle, title);
  QCOMPARE(shownText, headline);
  QCOMPARE(shownInformative, informative);
  QCOMPARE(buttons, 1);
}

void TestQtDialogs::focusReturnsToTheWindow() {
  QWidget window;
  window.show();
  window.activateWindow();
  // The window has to be active before the dialog opens, or there would be no focus to return.
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QtDialogs dialogs(LinuxPlatform());
  WhenShown([](QWidget* dialog) { dialog->close(); });
  dialogs.Message(u"", u"Mot de passe erroné");
  // Activation changes arrive as events after the dialog has closed, so the comparison is retried
  // for a while.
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
  // Both start at the failing value, as the lambda may not get as far as setting them.
  bool wrapped = true;
  bool inside = false;
  WhenShown([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // These are the object names QMessageBox gives its own labels. The long lines are in the
    // informative label on macOS, where the title takes the headline, and in the main label on
    // Linux.
    auto* label = box->findChild<QLabel*>(QLatin1String(mac ? "qt_msgbox_informativelabel" : "qt_msgbox_label"));
    QVERIFY(label != nullptr);
    // At the width it was given, the text takes no more height than with no limit: no line is
    // wrapped.
    wrapped = label->heightForWidth(label->width()) > label->heightForWidth(10000);
    // The label's geometry is in the box's coordinates, hence the rectangle starting at (0, 0).
    // The width is checked against the first line because it is the longer of the two.
    inside = QRect(QPoint(0, 0), box->size()).contains(label->geometry()) &&
             label->width() >= label->fontMetrics().horizontalAdvance(lines.first());
    QTest::keyClick(box, Qt::Key_Return);
  });
  dialogs.Message(u"Programmation enregistrée", lines.join(QLatin1Char('\n')).toStdU16String());
  QVERIFY(!wrapped);
  QVERIFY(inside);
}

// Widgets need a QApplication, which this main creates before the tests run.
QTEST_MAIN(TestQtDialogs)
#include "test_qt_dialogs.moc"
