// The program from start-up on, reading the schedule from the pmset stand-in as a real child.
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include "app/identifiers.h"
#include "app/shell.h"
#include "platform/head_start_launcher.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_dates.h"
#include "platform/qt/qt_toolkit.h"
#include "schedule/reader.h"
#include "tests/support/fakes.h"

using namespace cadencor;
using namespace cadencor::testing;

class TestReading : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void opensWithTheMachineSchedule_data();
  void opensWithTheMachineSchedule();

 private:
  QTemporaryDir dir_;
};

void TestReading::initTestCase() {
  QVERIFY(dir_.isValid());
  qputenv("PATH", QByteArray(CADENCOR_STANDIN_DIR) + ':' + qgetenv("PATH"));
}

void TestReading::opensWithTheMachineSchedule_data() {
  QTest::addColumn<QByteArray>("stateFile");
  QTest::addColumn<QStringList>("wakeRow");  // tick, days, time
  QTest::addColumn<QStringList>("offRow");   // tick, type, days, time
  QTest::addColumn<bool>("headStart");       // pmset started before the program, as main does
  for (const bool early : {false, true}) {
    QTest::addRow("wake weekdays 8:00, shutdown every day 23:30, one-time restart%s",
                  early ? ", pmset started ahead" : "")
        << QByteArray("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n"
                      "once restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
        << QStringList{QStringLiteral("ticked"), QStringLiteral("Jours de la semaine"), QStringLiteral("08:00")}
        << QStringList{QStringLiteral("ticked"), QStringLiteral("Eteindre"), QStringLiteral("Tous les jours"),
                       QStringLiteral("23:30")}
        << early;
  }
  QTest::newRow("only a one-time restart")
      << QByteArray("once restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
      << QStringList{QStringLiteral("unticked"), QString(), QStringLiteral("00:00")}
      << QStringList{QStringLiteral("unticked"), QString(), QString(), QStringLiteral("00:00")} << false;
  QTest::newRow("sleep on Saturday at noon")
      << QByteArray("repeat sleep S 12 0\n")
      << QStringList{QStringLiteral("unticked"), QString(), QStringLiteral("00:00")}
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Suspendre"), QStringLiteral("samedi"),
                     QStringLiteral("12:00")}
      << false;
}

void TestReading::opensWithTheMachineSchedule() {
  QFETCH(QByteArray, stateFile);
  QFETCH(QStringList, wakeRow);
  QFETCH(QStringList, offRow);
  QFETCH(bool, headStart);
  QFile state(dir_.filePath(QStringLiteral("pmset-state")));
  QVERIFY(state.open(QIODevice::WriteOnly | QIODevice::Truncate));
  state.write(stateFile);
  state.close();
  qputenv("CADENCOR_PMSET_STATE", state.fileName().toUtf8());

  PosixProcessLauncher posixProcesses;
  // The early child is asked for its listing before the toolkit exists; the later start takes it.
  std::optional<HeadStartLauncher> early;
  if (headStart) early.emplace(posixProcesses, std::u16string(ScheduleProgram), std::u16string(ScheduleParameters));
  ProcessLauncher& processes = headStart ? static_cast<ProcessLauncher&>(*early) : posixProcesses;
  QtToolkit toolkit;
  ScriptedDialogs dialogs;
  NoFiles files;
  MemoryCredentialStore credentials;
  QtDates dates;
  Program program({toolkit, dialogs, processes, files, credentials, dates, {}});

  QStringList seenWake;
  QStringList seenOff;
  const auto text = [&](ObjectId id) { return QString::fromStdU16String(toolkit.Text(id)); };
  const auto tick = [&](ObjectId id) { return toolkit.Checked(id) ? QStringLiteral("ticked") : QStringLiteral("unticked"); };
  QTimer::singleShot(0, [&] {
    seenWake << tick(GadgetWakeEnable) << text(GadgetWakeDays) << text(GadgetWakeTime);
    seenOff << tick(GadgetOffEnable) << text(GadgetOffType) << text(GadgetOffDays) << text(GadgetOffTime);
    const bool wakeOn = toolkit.Checked(GadgetWakeEnable);
    const bool offOn = toolkit.Checked(GadgetOffEnable);
    QCOMPARE(toolkit.Enabled(GadgetWakeDays) && toolkit.Enabled(GadgetWakeTime), wakeOn);
    QCOMPARE(toolkit.Enabled(GadgetOffType) && toolkit.Enabled(GadgetOffDays) && toolkit.Enabled(GadgetOffTime), offOn);
    QTest::mouseClick(dynamic_cast<QPushButton*>(toolkit.GadgetWidget(GadgetCancel)), Qt::LeftButton);
  });
  QCOMPARE(RunProgram(program), 0);
  QCOMPARE(seenWake, wakeRow);
  QCOMPARE(seenOff, offRow);
  // "Annuler" leaves the machine's schedule as it was.
  QVERIFY(state.open(QIODevice::ReadOnly));
  QCOMPARE(state.readAll(), stateFile);
}

QTEST_MAIN(TestReading)
#include "test_reading.moc"
