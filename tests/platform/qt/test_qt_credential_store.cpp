// The credential store through QtKeychain. Each function needs its own setting, made by the test
// command: a private D-Bus session with gnome-keyring, no session at all, a bus without a Secret
// Service, one whose Secret Service never answers, or one whose Secret Service answers late.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_credential_store.h"
#include "privilege/password_store.h"
#include "privilege/runner.h"
#include "tests/support/fakes.h"
#include "tests/u16_printing.h"

using namespace cadencor;

Q_DECLARE_METATYPE(std::u16string)

namespace {

// A Config file path that holds nothing, so LoadPassword's answer is the store's alone.
const std::u16string NoConfigFile = u"/nonexistent/pmset/Config";

}  // namespace

class TestQtCredentialStore : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void absent();
  void saveThenLoad_data();
  void saveThenLoad();
  void remove();
  void removeResults_data();
  void removeResults();
  void unreachable();
  void hanging();
  void late_data();
  void late();
  void cleanupTestCase();

 private:
  // The late store's relay, one for all rows: the client keeps its session with the service.
  QProcess relay_;
};

void TestQtCredentialStore::absent() {
  // A fresh keyring has no entry, so the Config file of earlier runs is read.
  QTemporaryDir dir;
  QFile config(dir.filePath(QStringLiteral("Config")));
  QVERIFY(config.open(QIODevice::WriteOnly));
  for (const char c : {'o', 'k'}) {
    QByteArray unit;
    unit.append(char(c ^ DefaultConfigMask)).append('\0');
    config.write(unit);
  }
  config.close();
  QtCredentialStore store;
  PosixFiles files(u"");
  QCOMPARE(store.Find(), std::optional<std::u16string>());
  QCOMPARE(LoadPassword(store, files, config.fileName().toStdU16String(), DefaultConfigMask), std::u16string(u"ok"));
}

void TestQtCredentialStore::saveThenLoad_data() {
  QTest::addColumn<std::u16string>("password");
  QTest::newRow("ascii") << std::u16string(u"s3cret pass");
  QTest::newRow("beyond ascii") << std::u16string(u"mötdepassé\U0001F511");
  QTest::newRow("empty text is an entry") << std::u16string();
}

void TestQtCredentialStore::saveThenLoad() {
  QFETCH(std::u16string, password);
  QtCredentialStore store;
  PosixFiles files(u"");
  QVERIFY(SavePassword(store, u"to be replaced"));
  QElapsedTimer clock;
  clock.start();
  // The store itself keeps an empty text as an entry; the program never saves one.
  QVERIFY(store.Store(password));
  const qint64 saveMs = clock.restart();
  const std::optional<std::u16string> found = store.Find();
  const qint64 findMs = clock.elapsed();
  qInfo("gnome-keyring: save %lld ms, find %lld ms", saveMs, findMs);
  QCOMPARE(found, std::optional<std::u16string>(password));
  // A second store object sees the same entry: it lives in the keyring, not in the object.
  QtCredentialStore again;
  QCOMPARE(LoadPassword(again, files, NoConfigFile, DefaultConfigMask), password);
}

void TestQtCredentialStore::remove() {
  QtCredentialStore store;
  QVERIFY(store.Store(u"to be erased"));
  QVERIFY(store.Remove());
  QCOMPARE(store.Find(), std::optional<std::u16string>());
  // Nothing left to delete is no failure.
  QVERIFY(store.Remove());
  QtCredentialStore again;
  QCOMPARE(again.Find(), std::optional<std::u16string>());
}

void TestQtCredentialStore::removeResults_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<bool>("gone");
  // The Secret Service deletes a missing entry without complaint; the Keychain reports it missing.
  QTest::newRow("deleted (Secret Service, also for a missing entry)") << int(QKeychain::NoError) << true;
  QTest::newRow("missing entry (Keychain)") << int(QKeychain::EntryNotFound) << true;
  QTest::newRow("refused") << int(QKeychain::AccessDenied) << false;
  QTest::newRow("access denied by the user") << int(QKeychain::AccessDeniedByUser) << false;
  QTest::newRow("no store") << int(QKeychain::NoBackendAvailable) << false;
  QTest::newRow("could not delete") << int(QKeychain::CouldNotDeleteEntry) << false;
  QTest::newRow("other") << int(QKeychain::OtherError) << false;
}

// What the erase button reports rests on this: an entry already gone is no failure.
void TestQtCredentialStore::removeResults() {
  QFETCH(int, error);
  QFETCH(bool, gone);
  QCOMPARE(EntryGoneAfter(QKeychain::Error(error)), gone);
}

void TestQtCredentialStore::unreachable() {
  QtCredentialStore store;
  PosixFiles files(u"");
  QElapsedTimer clock;
  clock.start();
  const std::u16string loaded = LoadPassword(store, files, NoConfigFile, DefaultConfigMask);
  const qint64 loadMs = clock.restart();
  const bool saved = SavePassword(store, u"lost");
  const qint64 saveMs = clock.elapsed();
  qInfo("unreachable store (%s): LoadPassword %lld ms, SavePassword %lld ms",
        qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ? "bus without Secret Service" : "no D-Bus session",
        loadMs, saveMs);
  QCOMPARE(loaded, std::u16string());
  QVERIFY2(loadMs < 1000, "an unreachable store must not hold up the start");
  QCOMPARE(store.Find(), std::optional<std::u16string>());
  // It says so, so that the user is not told of an erasure that did not happen.
  QVERIFY(!saved);
  QVERIFY(!store.Remove());
}

void TestQtCredentialStore::hanging() {
  QProcess silent;
  silent.start(qEnvironmentVariable("CADENCOR_SILENT_SERVICE"), {});
  QVERIFY(silent.waitForStarted());
  QVERIFY(silent.waitForReadyRead(5000));
  QtCredentialStore store;
  PosixFiles files(u"");
  QElapsedTimer clock;
  clock.start();
  const std::u16string loaded = LoadPassword(store, files, NoConfigFile, DefaultConfigMask);
  const qint64 loadMs = clock.elapsed();
  qInfo("Secret Service that never answers: LoadPassword %lld ms (bound %d ms)", loadMs,
        QtCredentialStore::DefaultWaitMs);
  silent.kill();
  silent.waitForFinished();
  QCOMPARE(loaded, std::u16string());
  QVERIFY(loadMs < QtCredentialStore::DefaultWaitMs + 1000);
}

void TestQtCredentialStore::late_data() {
  QTest::addColumn<bool>("mac");
  QTest::newRow("macOS: the Keychain's question is waited for") << true;
  QTest::newRow("Linux: a Secret Service this slow is given up") << false;
}

// A store that answers each read and save later than the short bound, as the Keychain does while
// its question waits for the user. The Mac variant waits for it and asks nothing of its own; the
// Linux one gives up and asks.
void TestQtCredentialStore::late() {
  QFETCH(bool, mac);
  const int lateMs = QtCredentialStore::DefaultWaitMs + 1000;
  if (relay_.state() == QProcess::NotRunning) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CADENCOR_LATE_MS"), QString::number(lateMs));
    relay_.setProcessEnvironment(environment);
    relay_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    relay_.start(qEnvironmentVariable("CADENCOR_LATE_SERVICE"), {});
    QVERIFY(relay_.waitForStarted());
    QVERIFY(relay_.waitForReadyRead(5000));
  }
  const Platform platform = mac ? MacPlatform() : LinuxPlatform();
  QVERIFY2(!mac || platform.credentialWaitMs >= 120000, "the user may take two minutes over the question");
  QCOMPARE(mac, platform.credentialWaitMs > lateMs);

  // Saved through the Mac variant's wait, as the runner saves a typed password.
  QtCredentialStore patient(MacPlatform().credentialWaitMs);
  QElapsedTimer clock;
  clock.start();
  SavePassword(patient, u"s3cret");
  QVERIFY2(clock.elapsed() >= lateMs, "the save was not held back");

  QtCredentialStore store(platform.credentialWaitMs);
  PosixFiles files(u"");
  const std::u16string loaded = LoadPassword(store, files, NoConfigFile, DefaultConfigMask);
  QCOMPARE(loaded, mac ? std::u16string(u"s3cret") : std::u16string());

  // The run that needed it: the password read is handed to sudo, and a dialog comes only without one.
  testing::ScriptedDialogs dialogs;
  dialogs.answers.push_back(u"s3cret");
  PosixProcessLauncher launcher;
  const std::vector<std::u16string> noParameters;
  SudoDialect dialect = platform.sudo;
  dialect.sudo = QStringLiteral(CADENCOR_SUDO_STANDIN).toStdU16String();
  dialect.pmset = u"true";  // a command that ends well at once
  dialect.environment.push_back({"CADENCOR_SUDO_DIALECT", mac ? "macos" : "linux"});
  dialect.environment.push_back({"CADENCOR_SUDO_PASSWORD", "s3cret"});
  const RunnerServices runner{
      .processes = launcher, .dialogs = dialogs, .credentials = store, .arguments = noParameters, .sudo = dialect};
  RunPrivileged(runner, u"", loaded);
  QCOMPARE(dialogs.PasswordDialogs(), mac ? 0 : 1);
  if (mac) QCOMPARE(dialogs.shown, std::vector<testing::ScriptedDialogs::Shown>());
}

void TestQtCredentialStore::cleanupTestCase() {
  relay_.kill();
  relay_.waitForFinished();
}

QTEST_GUILESS_MAIN(TestQtCredentialStore)
#include "test_qt_credential_store.moc"
