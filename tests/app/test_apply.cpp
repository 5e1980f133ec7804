// "Appliquer" from start-up on: the schedule the pmset stand-in reports, the window's choices and
// the one sudo call they make, through the sudo and pmset stand-ins as real children.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/identifiers.h"
#include "app/shell.h"
#include "platform/sudo_dialect.h"
#include "privilege/password_store.h"
#include "schedule/reader.h"
#include "tests/app/standin_program.h"
#include "tests/u16_printing.h"

using namespace cadencor;
using namespace cadencor::testing;

class TestApply : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void appliesTheWindowOnce_data();
  void appliesTheWindowOnce();
  void someDaysMustBeChosen();
  void configFilePasswordMovesToTheStore_data();
  void configFilePasswordMovesToTheStore();
};

void TestApply::initTestCase() {
  qputenv("PATH", QByteArray(CADENCOR_STANDIN_DIR) + ':' + qgetenv("PATH"));
  qputenv("CADENCOR_SUDO_PASSWORD", "cadencor");  // what the sudo stand-in accepts
}

void TestApply::appliesTheWindowOnce_data() {
  QTest::addColumn<QByteArray>("stateFile");
  QTest::addColumn<bool>("untickWake");
  QTest::addColumn<QString>("sudoLine");
  QTest::addColumn<QString>("scheduleAfter");  // as the program reads it back

  const QByteArray weekdayWakeDailyShutdown("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n");
  QTest::newRow("weekday wake and daily shutdown, applied as read")
      << weekdayWakeDailyShutdown << false
      << QStringLiteral("sudo -S pmset Repeat wakeorpoweron MTWRF 8:0:00 shutdown MTWRFSU 23:30:00")
      << QStringLiteral("Repeating power events:  wakepoweron at 8:00AM weekdays only  shutdown at 11:30PM every day");
  QTest::newRow("wake row unticked before applying")
      << weekdayWakeDailyShutdown << true << QStringLiteral("sudo -S pmset Repeat shutdown MTWRFSU 23:30:00")
      << QStringLiteral("Repeating power events:  shutdown at 11:30PM every day");
  QTest::newRow("sleep on Saturday at noon, applied as read")
      << QByteArray("repeat sleep S 12 0\n") << false << QStringLiteral("sudo -S pmset Repeat sleep S 12:0:00")
      << QStringLiteral("Repeating power events:  sleep at 12:00PM Saturday");
  QTest::newRow("nothing scheduled: the call cancels")
      << QByteArray() << false << QStringLiteral("sudo -S pmset Repeat cancel") << QString();
}

void TestApply::appliesTheWindowOnce() {
  QFETCH(QByteArray, stateFile);
  QFETCH(bool, untickWake);
  QFETCH(QString, sudoLine);
  QFETCH(QString, scheduleAfter);
  StandInProgram run(stateFile);
  run.credentials.entry = u"cadencor";

  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    if (untickWake) QTest::mouseClick(dynamic_cast<QCheckBox*>(run.toolkit.GadgetWidget(GadgetWakeEnable)), Qt::LeftButton);
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
  });
  QCOMPARE(RunProgram(run.program), 0);

  QVERIFY(run.toolkit.WindowWidget(WindowMain) == nullptr);
  // The start-up read, then exactly one sudo call with the window's choices.
  QCOMPARE(run.processes.started, (std::vector<std::u16string>{u"pmset -g sched", sudoLine.toStdU16String()}));
  // The remembered password was taken, and nothing went wrong to tell of.
  QCOMPARE(run.dialogs.shown, std::vector<ScriptedDialogs::Shown>());
  PosixProcessLauncher launcher;
  QCOMPARE(QString::fromStdU16String(CollectScheduleText(launcher, LinuxSudoDialect().pmset).text), scheduleAfter);
}

// An event set in a terminal on days the boxes have no choice for: the row opens ticked with no
// day, and "Appliquer" asks for one before anything runs.
void TestApply::someDaysMustBeChosen() {
  StandInProgram run("repeat wake MWF 19 45\n");
  run.credentials.entry = u"cadencor";
  QByteArray stateOnRefusal;
  std::size_t startedOnRefusal = 0;
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    QVERIFY(run.toolkit.Checked(GadgetWakeEnable));
    QCOMPARE(run.toolkit.Text(GadgetWakeDays), std::u16string());
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
    QTimer::singleShot(0, [&] {
      stateOnRefusal = run.State();
      startedOnRefusal = run.processes.started.size();
      run.toolkit.SetText(GadgetWakeDays, u"lundi");
      QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
    });
  });
  QCOMPARE(RunProgram(run.program), 0);
  QCOMPARE(run.dialogs.shown, (std::vector<ScriptedDialogs::Shown>{
                                  {u"message", u"Jours à choisir", u"Choisir les jours de chaque événement coché.", {}}}));
  QCOMPARE(stateOnRefusal, QByteArray("repeat wake MWF 19 45\n"));
  QCOMPARE(startedOnRefusal, std::size_t{1});
  QCOMPARE(run.processes.started.back(), std::u16string(u"sudo -S pmset Repeat wake M 19:45:00"));
  QCOMPARE(run.State(), QByteArray("repeat wake M 19 45\n"));
}

void TestApply::configFilePasswordMovesToTheStore_data() {
  QTest::addColumn<QString>("filePassword");
  QTest::addColumn<bool>("storeWritable");
  QTest::addColumn<bool>("fileStays");
  QTest::addColumn<QStringList>("stored");  // what the store was given, in order
  QTest::newRow("taken by sudo: into the store, the file erased")
      << QStringLiteral("cadencor") << true << false << QStringList{QStringLiteral("cadencor")};
  QTest::newRow("taken by sudo, the store cannot save it: the file stays")
      << QStringLiteral("cadencor") << false << true << QStringList();
  // A refused one is not moved: the password typed in its place is what the store keeps.
  QTest::newRow("refused by sudo: the typed one is saved, the file left as it is")
      << QStringLiteral("old") << true << true << QStringList{QStringLiteral("cadencor")};
}

void TestApply::configFilePasswordMovesToTheStore() {
  QFETCH(QString, filePassword);
  QFETCH(bool, storeWritable);
  QFETCH(bool, fileStays);
  QFETCH(QStringList, stored);
  StandInProgram run("repeat sleep S 12 0\n");
  run.credentials.writable = storeWritable;
  run.dialogs.answers = {u"cadencor"};
  QVERIFY(QDir(run.dir.path()).mkpath(QStringLiteral("support/pmset")));
  QByteArray scrambled;
  for (const QChar c : filePassword) scrambled.append(char(c.unicode() ^ DefaultConfigMask)).append('\0');
  QFile config(run.ConfigPath());
  QVERIFY(config.open(QIODevice::WriteOnly) && config.write(scrambled) == scrambled.size());
  config.close();
  QTimer::singleShot(0, [&] {
    QVERIFY(QTest::qWaitForWindowActive(run.toolkit.WindowWidget(WindowMain)));
    QTest::mouseClick(dynamic_cast<QPushButton*>(run.toolkit.GadgetWidget(GadgetApply)), Qt::LeftButton);
  });
  QCOMPARE(RunProgram(run.program), 0);
  QCOMPARE(run.processes.started.back(), std::u16string(u"sudo -S pmset Repeat sleep S 12:0:00"));
  QCOMPARE(QFile::exists(run.ConfigPath()), fileStays);
  QStringList given;
  for (const std::u16string& text : run.credentials.stored) given << QString::fromStdU16String(text);
  QCOMPARE(given, stored);
}

QTEST_MAIN(TestApply)
#include "test_apply.moc"
