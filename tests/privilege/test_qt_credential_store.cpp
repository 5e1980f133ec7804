// The credential store through QtKeychain. Each function needs its own setting, made by the test
// command: a private D-Bus session with gnome-keyring, no session at all, a bus without a Secret
// Service, or one whose Secret Service never answers.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "platform/posix/posix_files.h"
#include "platform/qt/qt_credential_store.h"
#include "privilege/password_store.h"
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
  void unreachable();
  void hanging();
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

QTEST_GUILESS_MAIN(TestQtCredentialStore)
#include "test_qt_credential_store.moc"
