// The program from start-up on, reading the schedule from the pmset stand-in as a real child.
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>

#include "app/identifiers.h"
#include "app/shell.h"
#include "tests/app/standin_program.h"
#include "tests/u16_printing.h"

using namespace cadencor;
using namespace cadencor::testing;

// Each table row starts the program with RunProgram while PATH leads to a chosen pmset, then
// checks what the main window first shows, which messages came before it and which processes ran.
// The data method lists the schedule or script to serve and the expected texts; the test method
// sets PATH, queues a timer that reads the gadgets and clicks the cancel button, and compares once
// the run is over. PATH belongs to the whole process, so it is saved before the first row, and
// each row derives its own value from that saved copy.
class TestReading : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void opensWithTheMachineSchedule_data();
  void opensWithTheMachineSchedule();

 private:
  QByteArray path_;
};

// Qt Test calls this once before the first row, while PATH is still untouched.
void TestReading::initTestCase() { path_ = qgetenv("PATH"); }

void TestReading::opensWithTheMachineSchedule_data() {
  // Each row below must stream its values in this column order and with these exact types, since
  // QFETCH looks them up by column name and type.
  QTest::addColumn<QByteArray>("pmset");  // "": the stand-in; "missing": none; else a script run as pmset
  QTest::addColumn<QByteArray>("stateFile");
  QTest::addColumn<QStringList>("wakeRow");  // tick, days, time
  QTest::addColumn<QStringList>("offRow");   // tick, type, days, time
  QTest::addColumn<QString>("message");      // shown before the main window; "" for none
  QTest::addColumn<bool>("headStart");       // pmset started before the toolkit, as main does
  // An unticked row still shows a time, 00:00, while its day box is empty.
  const QStringList wakeUnticked{QStringLiteral("unticked"), QString(), QStringLiteral("00:00")};
  const QStringList offUnticked{QStringLiteral("unticked"), QString(), QString(), QStringLiteral("00:00")};
  const QString unreadable = QStringLiteral("La programmation actuelle n'a pas pu être lue.");
  QTest::newRow("wake weekdays 8:00, shutdown every day 23:30, one-time restart")
      << QByteArray()
      << QByteArray(
             "repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n"
             "once restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Jours de la semaine"), QStringLiteral("08:00")}
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Eteindre"), QStringLiteral("Tous les jours"),
                     QStringLiteral("23:30")}
      << QString() << false;
  // A one-time event ticks neither row, yet the read succeeded, so no message is expected.
  QTest::newRow("only a one-time restart")
      << QByteArray() << QByteArray("once restart at 12/20/26 03:00:00 by 'com.apple.example'\n") << wakeUnticked
      << offUnticked << QString() << false;
  QTest::newRow("sleep on Saturday at noon") << QByteArray() << QByteArray("repeat sleep S 12 0\n") << wakeUnticked
                                             << QStringList{QStringLiteral("ticked"), QStringLiteral("Suspendre"),
                                                            QStringLiteral("samedi"), QStringLiteral("12:00")}
                                             << QString() << false;
  // Both "wake" and "wakepoweron" tick the wake row; "7 0" must appear padded, as 07:00.
  QTest::newRow("wake set in a terminal as wake")
      << QByteArray() << QByteArray("repeat wake MTWRF 7 0\n")
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Jours de la semaine"), QStringLiteral("07:00")}
      << offUnticked << QString() << false;
  QTest::newRow("no pmset") << QByteArray("missing") << QByteArray() << wakeUnticked << offUnticked << unreadable
                            << false;
  // What pmset writes to its error output is expected on a second line, below the general message.
  QTest::newRow("pmset fails with a message")
      << QByteArray("echo 'pmset: Unable to get the schedule' >&2; exit 1") << QByteArray() << wakeUnticked
      << offUnticked << unreadable + QStringLiteral("\npmset: Unable to get the schedule") << false;
  // Its listing may be whole, but it has not ended by the read's bound: the window opens on
  // nothing read, and says so, no later than the bound and the grace of the stop.
  QTest::newRow("pmset lists, closes its outputs and lives on")
      << QByteArray("printf 'Repeating power events:\\n  wake at 7:00AM every day\\n'; exec 1>&- 2>&-; exec sleep 60")
      << QByteArray() << wakeUnticked << offUnticked << unreadable << false;
  // Same expectations as a normal start: the check on started processes still wants a single
  // pmset, so the run has to use the child started ahead instead of launching another.
  QTest::newRow("wake weekdays 8:00, shutdown every day 23:30, pmset started ahead")
      << QByteArray() << QByteArray("repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n")
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Jours de la semaine"), QStringLiteral("08:00")}
      << QStringList{QStringLiteral("ticked"), QStringLiteral("Eteindre"), QStringLiteral("Tous les jours"),
                     QStringLiteral("23:30")}
      << QString() << true;
}

void TestReading::opensWithTheMachineSchedule() {
  QFETCH(QByteArray, pmset);
  QFETCH(QByteArray, stateFile);
  QFETCH(QStringList, wakeRow);
  QFETCH(QStringList, offRow);
  QFETCH(QString, message);
  StandInProgram run(stateFile);
  QtToolkit& toolkit = run.toolkit;
  if (pmset.isEmpty()) {
    qputenv("PATH", QByteArray(CADENCOR_STANDIN_DIR) + ':' + path_);
  } else if (pmset == "missing") {
    // PATH is replaced rather than extended, otherwise a pmset elsewhere on the machine could be
    // found.
    qputenv("PATH", QFile::encodeName(run.dir.path()));
  } else {
    const QString folder = run.dir.filePath(QStringLiteral("failing"));
    QDir().mkpath(folder);
    QFile script(folder + QStringLiteral("/pmset"));
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write("#!/bin/sh\n" + pmset + "\n");
    script.close();
    // A newly written file has no execute permission, and without it the script could not be
    // started as pmset.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(folder) + ':' + path_);
  }
  QFETCH(bool, headStart);
  // PATH must already be set here, because the child is looked up when it is started.
  if (headStart) run.processes.StartScheduleAhead();
  bool mainWindowAtMessage = false;
  // Records whether the main window existed when a message appeared. The flag also stays false
  // when no message comes, so it is checked only in rows that expect one.
  run.dialogs.onMessage = [&] { mainWindowAtMessage = toolkit.WindowWidget(WindowMain) != nullptr; };

  QStringList seenWake;
  QStringList seenOff;
  const auto text = [&](ObjectId id) { return QString::fromStdU16String(toolkit.Text(id)); };
  const auto tick = [&](ObjectId id) {
    return toolkit.Checked(id) ? QStringLiteral("ticked") : QStringLiteral("unticked");
  };
  // Queued before the run, this fires once the program processes events. The texts are copied out
  // because the window's gadgets are needed for reading them and the click below ends the run.
  QTimer::singleShot(0, [&] {
    seenWake << tick(GadgetWakeEnable) << text(GadgetWakeDays) << text(GadgetWakeTime);
    seenOff << tick(GadgetOffEnable) << text(GadgetOffType) << text(GadgetOffDays) << text(GadgetOffTime);
    const bool wakeOn = toolkit.Checked(GadgetWakeEnable);
    const bool offOn = toolkit.Checked(GadgetOffEnable);
    // A ticked row must have all its fields enabled; an unticked one must not.
    QCOMPARE(toolkit.Enabled(GadgetWakeDays) && toolkit.Enabled(GadgetWakeTime), wakeOn);
    QCOMPARE(toolkit.Enabled(GadgetOffType) && toolkit.Enabled(GadgetOffDays) && toolkit.Enabled(GadgetOffTime), offOn);
    QTest::mouseClick(dynamic_cast<QPushButton*>(toolkit.GadgetWidget(GadgetCancel)), Qt::LeftButton);
  });
  const auto start = std::chrono::steady_clock::now();
  QCOMPARE(RunProgram(run.program), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The limit and the grace are in milliseconds; dividing by 1000.0 keeps the fraction, and three
  // seconds are left for the rest of the run.
  QVERIFY2(seconds < (ScheduleReadLimitMs + StopGraceMs) / 1000.0 + 3, qPrintable(QString::number(seconds)));
  // Restored ahead of the comparisons below, since a failing QCOMPARE returns from the function at
  // once.
  qputenv("PATH", path_);
  QCOMPARE(seenWake, wakeRow);
  QCOMPARE(seenOff, offRow);
  if (message.isEmpty()) {
    QCOMPARE(run.dialogs.shown, std::vector<ScriptedDialogs::Shown>());
  } else {
    // The extra parentheses keep the commas inside the braces from being taken as separate macro
    // arguments.
    QCOMPARE(
        run.dialogs.shown,
        (std::vector<ScriptedDialogs::Shown>{{u"message", u"Programmation illisible", message.toStdU16String(), {}}}));
    QVERIFY(!mainWindowAtMessage);
  }
  // "Annuler" leaves the machine's schedule as it was: no sudo after the start-up read.
  QCOMPARE(run.processes.started, std::vector<std::u16string>{u"pmset -g sched"});
  // The state must match the row's starting text byte for byte, so a cancelled run has written
  // nothing to it.
  QCOMPARE(run.State(), stateFile);
}

// The generated main creates the QApplication that the widgets need before any test runs.
QTEST_MAIN(TestReading)
#include "test_reading.moc"
