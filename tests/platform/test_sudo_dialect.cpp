// Each dialect's environment makes its sudo write the prompt the runner waits for, also where a
// site's sudoers sets a prompt of its own. The sudo stand-in speaks the dialect.
#include <QProcess>
#include <QTest>

#include "platform/platform.h"

using namespace cadencor;

class TestSudoDialect : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void promptDespiteSite_data();
  void promptDespiteSite();
};

void TestSudoDialect::promptDespiteSite_data() {
  QTest::addColumn<bool>("mac");
  QTest::addColumn<QString>("sitePrompt");  // null: the sudoers sets none
  for (const bool mac : {true, false}) {
    const char* system = mac ? "macOS" : "Linux";
    QTest::addRow("%s, sudoers sets no prompt", system) << mac << QString();
    QTest::addRow("%s, sudoers sets its own prompt", system) << mac << QStringLiteral("Mot de passe :");
  }
}

void TestSudoDialect::promptDespiteSite() {
  QFETCH(bool, mac);
  QFETCH(QString, sitePrompt);
  const SudoDialect dialect = (mac ? MacPlatform() : LinuxPlatform()).sudo;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("SUDO_PROMPT"));
  environment.insert(QStringLiteral("CADENCOR_SUDO_DIALECT"), mac ? QStringLiteral("macos") : QStringLiteral("linux"));
  environment.insert(QStringLiteral("CADENCOR_SUDO_PASSWORD"), QStringLiteral("right"));
  if (!sitePrompt.isNull()) environment.insert(QStringLiteral("CADENCOR_SUDO_SITE_PROMPT"), sitePrompt);
  for (const auto& [name, value] : dialect.environment) {
    environment.insert(QString::fromStdString(name), QString::fromStdString(value));
  }
  QProcess sudo;
  sudo.setProcessEnvironment(environment);
  sudo.start(QStringLiteral(CADENCOR_SUDO_STANDIN), {QStringLiteral("-S"), QStringLiteral("true")});
  QVERIFY(sudo.waitForStarted());
  // No password comes: sudo prompts once, then says so and ends.
  sudo.closeWriteChannel();
  QVERIFY(sudo.waitForFinished(5000));
  QCOMPARE(QString::fromUtf8(sudo.readAllStandardError()),
           QString::fromStdU16String(dialect.prompt) + QStringLiteral("sudo: no password was provided\n"));
}

QTEST_GUILESS_MAIN(TestSudoDialect)
#include "test_sudo_dialect.moc"
