// The schedule-reading tool on `pmset -g sched` outputs of the shapes macOS prints, as a Mac's CI
// feeds it the real one.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestReadSchedule : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void read_data();
  void read();
};

void TestReadSchedule::read_data() {
  QTest::addColumn<QByteArray>("output");  // what pmset printed
  QTest::addColumn<QByteArray>("read");    // what the tool prints
  QTest::addColumn<QByteArray>("stored");  // macOS's stored schedule, XML; none: no parameter
  QTest::newRow("both events, a one-time restart after them")
      << QByteArray(
             "Repeating power events:\n"
             "  wakepoweron at 8:00AM weekdays only\n"
             "  shutdown at 11:30PM every day\n"
             "Scheduled power events:\n"
             " [0]  restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
      << QByteArray("wake wakeorpoweron MTWRF 08:00\noff shutdown MTWRFSU 23:30\n") << QByteArray();
  QTest::newRow("wake as guides set it, hour 0, one day")
      << QByteArray("Repeating power events:\n  wake at 0:05AM Saturday\n")
      << QByteArray("wake wake S 00:05\noff none\n") << QByteArray();
  QTest::newRow("power-on at noon on weekends, sleep on Sunday")
      << QByteArray("Repeating power events:\n  poweron at 12:00PM weekends only\n  sleep at 10:15PM Sunday\n")
      << QByteArray("wake poweron SU 12:00\noff sleep U 22:15\n") << QByteArray();
  QTest::newRow("a restart on some days") << QByteArray("Repeating power events:\n  restart at 6:45AM Some days\n")
                                          << QByteArray("wake none\noff restart - 06:45\n") << QByteArray();
  QTest::newRow("a restart on some days, the stored schedule naming them")
      << QByteArray("Repeating power events:\n  restart at 6:45AM Some days\n")
      << QByteArray("wake none\noff restart MWF 06:45\n")
      << QByteArray(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>RepeatingPowerOff</key>"
             "<dict><key>eventtype</key><string>restart</string><key>time</key><integer>405</integer>"
             "<key>weekdays</key><integer>21</integer></dict></dict></plist>\n");
  QTest::newRow("one-time events only")
      << QByteArray(
             "Scheduled power events:\n"
             " [0]  wakeorpoweron at 12/21/26 07:00:00 by 'com.apple.alarm.user-visible-Weekly Usage Report'"
             " User visible: true\n"
             " [1]  shutdown at 12/22/26 01:00:00 by 'pmset'\n")
      << QByteArray("wake none\noff none\n") << QByteArray();
  QTest::newRow("nothing scheduled: current macOS prints nothing")
      << QByteArray() << QByteArray("wake none\noff none\n") << QByteArray();
  QTest::newRow("nothing scheduled: older releases")
      << QByteArray("No scheduled events.\n") << QByteArray("wake none\noff none\n") << QByteArray();
}

void TestReadSchedule::read() {
  QFETCH(QByteArray, output);
  QFETCH(QByteArray, read);
  QFETCH(QByteArray, stored);
  QTemporaryDir dir;
  QStringList arguments;
  if (!stored.isEmpty()) {
    QFile file(dir.filePath(QStringLiteral("com.apple.AutoWake.plist")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(stored);
    arguments << file.fileName();
  }
  QProcess tool;
  tool.start(QStringLiteral(CADENCOR_READ_SCHEDULE), arguments);
  QVERIFY(tool.waitForStarted());
  tool.write(output);
  tool.closeWriteChannel();
  QVERIFY(tool.waitForFinished(5000));
  QCOMPARE(tool.exitCode(), 0);
  QCOMPARE(tool.readAllStandardOutput(), read);
}

QTEST_GUILESS_MAIN(TestReadSchedule)
#include "test_read_schedule.moc"
