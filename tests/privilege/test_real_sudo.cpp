// The runner against Debian's own sudo, run by a throwaway account that may only run the pmset
// stand-in. Needs root to set the account up; skipped otherwise.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QString Setup = QStringLiteral(CADENCOR_PRIVILEGE_TESTS "/real_sudo_account.sh");
const QString Client = QStringLiteral("/usr/local/libexec/cadencor-test/real_sudo_client");
const QString Account = QStringLiteral("cadencor-test");
// The throwaway account's password, known to the test; the account is locked again afterwards.
const QByteArray AccountPassword = QByteArrayLiteral("cadencor");
const QString Scheduled = QStringLiteral("  wakepoweron at 8:00AM weekdays only\n  shutdown at 11:30PM every day");

QString Listing(const QString& state) {
  QProcess pmset;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("CADENCOR_PMSET_STATE"), state);
  pmset.setProcessEnvironment(environment);
  pmset.start(QStringLiteral(CADENCOR_PMSET), {QStringLiteral("-g"), QStringLiteral("sched")});
  pmset.waitForFinished();
  return QString::fromUtf8(pmset.readAllStandardOutput());
}

}  // namespace

class TestRealSudo : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void cleanupTestCase();
  void run_data();
  void run();

 private:
  bool ready_ = false;
};

void TestRealSudo::initTestCase() {
  if (::geteuid() != 0) QSKIP("needs root to create the test account and its sudoers rule");
  QProcess setup;
  setup.start(QStringLiteral("sh"), {Setup, QStringLiteral("up"), QStringLiteral(CADENCOR_PMSET),
                                      QStringLiteral(CADENCOR_REAL_SUDO_CLIENT)});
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
  QTest::addColumn<QByteArray>("input");  // the remembered password, then the typed ones
  QTest::addColumn<bool>("right");
  QTest::addColumn<QStringList>("dialogs");  // password dialogs and messages, in order, when right
  QTest::newRow("remembered, right") << AccountPassword + '\n' << true << QStringList();
  QTest::newRow("typed, right") << QByteArray("\n") + AccountPassword + '\n' << true
                                << QStringList{QStringLiteral("password\tMot de passe\tIndiquer le mot de passe de la session")};
  QTest::newRow("remembered, wrong") << QByteArray("wrong\n") << false << QStringList();
  QTest::newRow("typed, wrong") << QByteArray("\nwrong\n") << false << QStringList();
}

void TestRealSudo::run() {
  QFETCH(QByteArray, input);
  QFETCH(bool, right);
  QFETCH(QStringList, dialogs);

  QTemporaryDir dir;
  const QString state = dir.filePath(QStringLiteral("pmset-state"));
  QProcess client;
  client.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=") + Account, QStringLiteral("--regid=") + Account,
                                           QStringLiteral("--init-groups"), QStringLiteral("--reset-env"), Client, state});
  QVERIFY(client.waitForStarted());
  client.write(input);
  client.closeWriteChannel();
  // The runner returns: a wrong password must not leave it waiting on sudo.
  QVERIFY(client.waitForFinished(30000));
  QCOMPARE(client.exitCode(), 0);
  const QStringList shown = QString::fromUtf8(client.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  qInfo("shown: %s", qPrintable(shown.join(QStringLiteral(" | "))));

  if (right) {
    QCOMPARE(shown, dialogs);
    QVERIFY(Listing(state).contains(Scheduled));
    return;
  }
  QVERIFY(!Listing(state).contains(QStringLiteral("wakepoweron")));
  // Debian refuses about 2 s after the write, after the pass that would see it within the
  // dialogue; either way the user is told, and the last word says the schedule is unchanged.
  QVERIFY(!shown.isEmpty());
  const QString last = shown.last();
  const bool refused = last == QStringLiteral("message\t\tMot de passe erroné");
  const bool unchanged = last.startsWith(QStringLiteral("message\tProgrammation non modifiée\t"));
  QVERIFY2(refused || unchanged, qPrintable(last));
}

QTEST_GUILESS_MAIN(TestRealSudo)
#include "test_real_sudo.moc"
