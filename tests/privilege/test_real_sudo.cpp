// The runner against Debian's own sudo, run by a throwaway account that may only run the pmset
// stand-in and a slow command. Needs root to set the account up; skipped otherwise.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

const QString Setup = QStringLiteral(CADENCOR_PRIVILEGE_TESTS "/real_sudo_account.sh");
const QString Client = QStringLiteral("/usr/local/libexec/cadencor-test/real_sudo_client");
const QString Account = QStringLiteral("cadencor-test");
// The throwaway account's password, known to the test; the account is locked again afterwards.
const QByteArray AccountPassword = QByteArrayLiteral("cadencor");
const QString Scheduled = QStringLiteral("  wakepoweron at 8:00AM weekdays only\n  shutdown at 11:30PM every day");

// The account with no sudoers rule at all, with the same password.
const QString PlainAccount = QStringLiteral("cadencor-norule");

// Runs the client as the account (the throwaway one unless named), its standard input given, for
// the pmset state file and the further arguments; the lines it printed.
QStringList RunClient(const QByteArray& input, const QString& state, const QStringList& more,
                      const QString& account = Account) {
  QProcess client;
  QElapsedTimer timer;
  timer.start();
  client.start(QStringLiteral("setpriv"),
               QStringList{QStringLiteral("--reuid=") + account, QStringLiteral("--regid=") + account,
                           QStringLiteral("--init-groups"), QStringLiteral("--reset-env"), Client, state} +
                   more);
  if (!client.waitForStarted()) return {QStringLiteral("client not started")};
  client.write(input);
  client.closeWriteChannel();
  if (!client.waitForFinished(60000) || client.exitCode() != 0) return {QStringLiteral("client failed")};
  const QStringList seen =
      QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  qInfo("%.1f s, printed: %s", static_cast<double>(timer.elapsed()) / 1000,
        qPrintable(seen.join(QStringLiteral(" | "))));
  return seen;
}

// True while a process has the id, a zombie not counting.
bool Alive(pid_t pid) {
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype after = line.lastIndexOf(')');
  return after < 0 || line.mid(after + 2, 1) != "Z";
}

QString Listing(const QString& state) {
  QProcess pmset;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("CADENCOR_PMSET_STATE"), state);
  pmset.setProcessEnvironment(environment);
  pmset.start(QStringLiteral(CADENCOR_PMSET), {QStringLiteral("-g"), QStringLiteral("sched")});
  pmset.waitForFinished();
  return QString::fromUtf8(pmset.readAllStandardOutput());
}

// The client's lines for the table's short names: "ask" (the password dialog), "wrong" (a refused
// password), "three times", "not admin", "not allowed" and "timed out" (the reason the run hands
// back), "stored" (what the store holds at the end).
QStringList Expected(const QStringList& codes) {
  QStringList lines;
  for (const QString& code : codes) {
    if (code == QLatin1String("ask")) {
      lines << QStringLiteral("password\tMot de passe\tIndiquer le mot de passe de la session");
    } else if (code == QLatin1String("wrong")) {
      lines << QStringLiteral("message\t\tMot de passe erroné");
    } else if (code == QLatin1String("three times")) {
      lines << QStringLiteral(
          "reason\t\tLe mot de passe a été refusé trop de fois\u00A0: sudo a cessé de le demander.");
    } else if (code == QLatin1String("not admin")) {
      lines << QStringLiteral(
          "reason\t\tCe compte ne peut pas modifier la programmation de ce Mac\u00A0: il n'est pas administrateur.");
    } else if (code == QLatin1String("not allowed")) {
      lines << QStringLiteral(
          "reason\t\tCe compte ne peut pas modifier la programmation de ce Mac\u00A0: les règles de sudo ne lui "
          "permettent pas de lancer pmset.");
    } else if (code == QLatin1String("timed out")) {
      lines << QStringLiteral(
          "reason\t\tsudo a cessé d'attendre le mot de passe avant de le recevoir\u00A0: appuyer de nouveau sur "
          "«\u00A0Appliquer\u00A0» pour le donner.");
    } else {
      lines << QStringLiteral("stored\t\t") + code.mid(7);
    }
  }
  return lines;
}

}  // namespace

class TestRealSudo : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void run_data();
  void run();
  void commandPastTheBoundIsEnded();

 private:
  bool ready_ = false;
};

void TestRealSudo::initTestCase() {
  if (::geteuid() != 0) QSKIP("needs root to create the test account and its sudoers rule");
  QProcess setup;
  setup.start(QStringLiteral("sh"),
              {Setup, QStringLiteral("up"), QStringLiteral(CADENCOR_PMSET), QStringLiteral(CADENCOR_REAL_SUDO_CLIENT)});
  QVERIFY(setup.waitForStarted());
  setup.write(AccountPassword + '\n');
  setup.closeWriteChannel();
  QVERIFY(setup.waitForFinished(60000));
  QVERIFY2(setup.exitCode() == 0, setup.readAllStandardError().constData());
  ready_ = true;
}

void TestRealSudo::cleanupTestCase() {
  if (!ready_) return;
  QProcess::execute(QStringLiteral("sh"), {Setup, QStringLiteral("down")});
}

void TestRealSudo::run_data() {
  QTest::addColumn<QByteArray>("input");   // the remembered password, then the typed ones
  QTest::addColumn<QString>("account");    // who runs it
  QTest::addColumn<QString>("mode");       // the client's: "cancel" (which the rule allows without a
                                           // password), "other", "late", "late2"
  QTest::addColumn<QStringList>("shown");  // what the user was shown, in order, and what was stored
  QTest::addColumn<bool>("applied");       // pmset was run, once
  const QString ask = QStringLiteral("ask");
  const QString wrong = QStringLiteral("wrong");
  const QString stored = QStringLiteral("stored ") + QString::fromLatin1(AccountPassword);
  const QString rule = Account;
  const QString none;
  QTest::newRow("remembered, right") << AccountPassword + '\n' << rule << none << QStringList() << true;
  QTest::newRow("typed, right") << QByteArray("\n") + AccountPassword + '\n'
                                << rule << none << QStringList{ask, stored} << true;
  // Debian refuses about 2 s after the write: the runner waits for that, not for a quiet moment.
  QTest::newRow("mistyped, asked again, then right") << QByteArray("\nwrnog\n") + AccountPassword + '\n'
                                                     << rule << none << QStringList{ask, wrong, ask, stored} << true;
  QTest::newRow("three wrong answers") << QByteArray("\na\nb\nc\n") << rule << none
                                       << QStringList{ask, wrong, ask, wrong, ask, QStringLiteral("three times")}
                                       << false;
  // The session password changed since it was saved: one refusal, then the dialog.
  QTest::newRow("stale remembered password") << QByteArray("old-password\n") + AccountPassword + '\n'
                                             << rule << none << QStringList{wrong, ask, stored} << true;
  QTest::newRow("no password needed, one remembered") << AccountPassword + '\n'
                                                      << rule << QStringLiteral("cancel") << QStringList() << true;
  // sudo takes the right password, then refuses the account: the password is not kept.
  QTest::newRow("an account with no rule, its right password typed")
      << QByteArray("\n") + AccountPassword + '\n'
      << PlainAccount << none << QStringList{ask, QStringLiteral("not admin")} << false;
  QTest::newRow("an account with no rule, its password remembered")
      << AccountPassword + '\n'
      << PlainAccount << none << QStringList{QStringLiteral("not admin")} << false;
  QTest::newRow("a command the account's rule does not cover")
      << QByteArray("\n") + AccountPassword + '\n'
      << rule << QStringLiteral("other") << QStringList{ask, QStringLiteral("not allowed")} << false;
  // Typed after sudo's passwd_timeout: sudo never saw it, and is started again with it, once.
  QTest::newRow("typed after sudo stopped waiting")
      << QByteArray("\n") + AccountPassword + '\n'
      << rule << QStringLiteral("late") << QStringList{ask, stored} << true;
  QTest::newRow("typed late and wrong, then late again: no third sudo")
      << QByteArray("\nwrnog\n") + AccountPassword + '\n'
      << rule << QStringLiteral("late2") << QStringList{ask, wrong, ask, QStringLiteral("timed out")} << false;
}

void TestRealSudo::run() {
  QFETCH(QByteArray, input);
  QFETCH(QString, account);
  QFETCH(QString, mode);
  QFETCH(QStringList, shown);
  QFETCH(bool, applied);
  const bool cancel = mode == QLatin1String("cancel");

  QTemporaryDir dir;
  const QString state = dir.filePath(QStringLiteral("pmset-state"));
  {
    QFile sample(state);
    QVERIFY(sample.open(QIODevice::WriteOnly));
    sample.write("repeat sleep MTWRFSU 22 0\n");
  }
  const QStringList seen = RunClient(input, state, mode.isEmpty() ? QStringList() : QStringList{mode}, account);
  QCOMPARE(seen, Expected(shown));

  QFile calls(state + QStringLiteral(".calls"));
  const QByteArray called = calls.open(QIODevice::ReadOnly) ? calls.readAll() : QByteArray();
  const QByteArray expectedCall = cancel
                                      ? QByteArray("Repeat cancel\n")
                                      : QByteArray("Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00\n");
  QCOMPARE(called, applied ? expectedCall : QByteArray());
  const QString listing = Listing(state);
  if (!applied) {
    QCOMPARE(listing, QStringLiteral("Repeating power events:\n  sleep at 10:00PM every day\n"));
  } else if (cancel) {
    QCOMPARE(listing, QString());
  } else {
    QVERIFY2(listing.contains(Scheduled), qPrintable(listing));
  }
  // sudo kept the system root: the stored schedule was written there, binary, or not at all.
  QFile stored(state + QStringLiteral(".root/Library/Preferences/SystemConfiguration/com.apple.AutoWake.plist"));
  QCOMPARE(stored.open(QIODevice::ReadOnly) ? stored.read(8) : QByteArray(),
           applied ? QByteArray("bplist00") : QByteArray());
}

// A command that goes on past the runner's bounds: sudo is asked to end, passes it on to the
// command it runs as root, and ends after it. No process of the run is left.
void TestRealSudo::commandPastTheBoundIsEnded() {
  QTemporaryDir dir;
  const QString state = dir.filePath(QStringLiteral("pmset-state"));
  const QStringList seen = RunClient(AccountPassword + '\n', state, {QStringLiteral("slow")});
  QCOMPARE(seen.size(), 2);
  QCOMPARE(seen.at(0), QStringLiteral("outcome\t\ttimed out"));
  const pid_t sudo = static_cast<pid_t>(seen.at(1).section(QLatin1Char('\t'), 2).toInt());
  QFile file(state + QStringLiteral(".pid"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const pid_t command = static_cast<pid_t>(file.readAll().trimmed().toInt());
  QVERIFY(sudo > 0 && command > 0);
  QVERIFY(!Alive(sudo));
  QVERIFY(!Alive(command));
}

QTEST_GUILESS_MAIN(TestRealSudo)
#include "test_real_sudo.moc"
