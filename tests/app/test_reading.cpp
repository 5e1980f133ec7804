// The program from start-up on, reading the schedule from the pmset stand-in as a real child.
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/identifiers.h"
#include "app/shell.h"
#include "tests/app/standin_program.h"

using namespace cadencor;
using namespace cadencor::testing;

class TestReading : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void opensWithTheMachineSchedule_data();
  void opensWithTheMachineSchedule();
};

void TestReading::initTestCase() {
  qputenv("PATH", QByteArray(CADENCOR_STANDIN_DIR) + ':' + qgetenv("PATH"));
}

void TestReading::opensWithTheMachineSchedule_data() {
  QTest::addColumn<QByteArray>("stateFile");
  QTest::addColumn<QStringList>("wakeRow");  // tick, days, time
  QTest::addColumn<QStringList>("offRow");   // tick, type, days, time
  QTest::newRow("wake weekdays 8:00, shutdown every day 23:30, one-time restart")
      << QByteArray("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n"
                    "once restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Jours de la semaine"), QStringLiteral("08:00")}
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Eteindre"), QStringLiteral("Tous les jours"),
                     QStringLiteral("23:30")};
  QTest::newRow("only a one-time restart")
      << QByteArray("once restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
      << QStringList{QStringLiteral("unticked"), QString(), QStringLiteral("00:00")}
      << QStringList{QStringLiteral("unticked"), QString(), QString(), QStringLiteral("00:00")};
  QTest::newRow("sleep on Saturday at noon")
      << QByteArray("repeat sleep S 12 0\n")
      << QStringList{QStringLiteral("unticked"), QString(), QStringLiteral("00:00")}
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Suspendre"), QStringLiteral("samedi"),
                     QStringLiteral("12:00")};
}

void TestReading::opensWithTheMachineSchedule() {
  QFETCH(QByteArray, stateFile);
  QFETCH(QStringList, wakeRow);
  QFETCH(QStringList, offRow);
  StandInProgram run(stateFile);
  QtToolkit& toolkit = run.toolkit;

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
  QCOMPARE(RunProgram(run.program), 0);
  QCOMPARE(seenWake, wakeRow);
  QCOMPARE(seenOff, offRow);
  // "Annuler" leaves the machine's schedule as it was: no sudo after the start-up read.
  QCOMPARE(run.processes.started, std::vector<std::u16string>{u"pmset -g sched"});
  QCOMPARE(run.State(), stateFile);
}

QTEST_MAIN(TestReading)
#include "test_reading.moc"
