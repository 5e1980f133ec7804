// The tool that prints what "Appliquer" hands pmset, on the schedules of the writer's own table:
// what it prints is what the writer builds for the record its input stands for, as pmset gets it.
#include <QProcess>
#include <QTest>

#include <limits>
#include <optional>

#include "platform/process.h"
#include "platform/sudo_dialect.h"
#include "schedule/writer.h"

using namespace cadencor;

Q_DECLARE_METATYPE(cadencor::ScheduleState)

namespace {

ScheduleState Record(bool wakeEnabled, std::u16string wakeKeyword, std::u16string wakeCode, std::int64_t wakeHour,
                     std::int64_t wakeMinute, bool offEnabled, std::optional<OffFlag> type, std::u16string offCode,
                     std::int64_t offHour, std::int64_t offMinute) {
  ScheduleState state;
  state.wakeEnabled = wakeEnabled;
  state.wakeKeyword = std::move(wakeKeyword);
  state.wakeDays = WeekdayBits(wakeCode);
  state.wakeHour = wakeHour;
  state.wakeMinute = wakeMinute;
  state.offEnabled = offEnabled;
  state.offType = type;
  state.offDays = WeekdayBits(offCode);
  state.offHour = offHour;
  state.offMinute = offMinute;
  return state;
}

struct Run {
  int status = -1;
  QByteArray printed;
  QByteArray said;  // standard error
};

Run RunTool(const QByteArray& input) {
  QProcess tool;
  tool.start(QStringLiteral(CADENCOR_REPEAT_ARGUMENTS), {});
  if (!tool.waitForStarted()) return {};
  tool.write(input);
  tool.closeWriteChannel();
  if (!tool.waitForFinished(5000)) return {};
  return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

}  // namespace

class TestRepeatArguments : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void writersTable_data();
  void writersTable();
  void refused_data();
  void refused();
};

void TestRepeatArguments::writersTable_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<ScheduleState>("state");  // the record the input stands for
  constexpr auto big = std::numeric_limits<std::int64_t>::max();
  constexpr auto least = std::numeric_limits<std::int64_t>::min();
  const auto shutdown = OffFlag::Shutdown;
  const auto none = std::nullopt;

  QTest::newRow("weekday wake and daily shutdown")
      << QByteArray("wake wakeorpoweron MTWRF 08:00\noff shutdown MTWRFSU 23:30\n")
      << Record(1, u"wakeorpoweron", u"MTWRF", 8, 0, 1, shutdown, u"MTWRFSU", 23, 30);
  QTest::newRow("sleep on Saturday, wake row unticked")
      << QByteArray("wake none\noff sleep S 22:05\n") << Record(0, u"", u"", 0, 0, 1, OffFlag::Sleep, u"S", 22, 5);
  QTest::newRow("wake only at midnight on Sunday, no keyword read")
      << QByteArray("wake - U 00:00\noff none\n") << Record(1, u"", u"U", 0, 0, 0, none, u"", 0, 0);
  QTest::newRow("neither") << QByteArray("wake none\noff none\n") << Record(0, u"", u"", 0, 0, 0, none, u"", 0, 0);
  QTest::newRow("no lines at all: neither") << QByteArray() << Record(0, u"", u"", 0, 0, 0, none, u"", 0, 0);
  QTest::newRow("a missing wake line: no wake event")
      << QByteArray("off restart SU 06:15\n") << Record(0, u"", u"", 0, 0, 1, OffFlag::Restart, u"SU", 6, 15);
  QTest::newRow("an empty wake code") << QByteArray("wake - - 07:30\noff none\n")
                                      << Record(1, u"", u"", 7, 30, 0, none, u"", 0, 0);
  QTest::newRow("an empty keyword and code in both")
      << QByteArray("wake - - 06:00\noff - - 22:00\n") << Record(1, u"", u"", 6, 0, 1, none, u"", 22, 0);
  QTest::newRow("out-of-range times copied as given")
      << QByteArray("wake - F 99:75\noff restart M 24:60\n")
      << Record(1, u"", u"F", 99, 75, 1, OffFlag::Restart, u"M", 24, 60);
  QTest::newRow("negative numbers copied as given")
      << QByteArray("wake none\noff shutdown W -1:-30\n") << Record(0, u"", u"", 0, 0, 1, shutdown, u"W", -1, -30);
  QTest::newRow("extreme numbers copied as given") << QByteArray("wake - R 9223372036854775807:-9223372036854775808\n")
                                                   << Record(1, u"", u"R", big, least, 0, none, u"", 0, 0);
  QTest::newRow("wake read as wake, with a power-off event")
      << QByteArray("wake wake MTWRF 07:00\noff sleep MTWRFSU 22:00\n")
      << Record(1, u"wake", u"MTWRF", 7, 0, 1, OffFlag::Sleep, u"MTWRFSU", 22, 0);
  QTest::newRow("wake read as poweron") << QByteArray("wake poweron S 09:00\n")
                                        << Record(1, u"poweron", u"S", 9, 0, 0, none, u"", 0, 0);
  QTest::newRow("lines in the other order, blank lines between")
      << QByteArray("\noff shutdown U 23:00\n\nwake poweron S 09:00\n")
      << Record(1, u"poweron", u"S", 9, 0, 1, shutdown, u"U", 23, 0);
}

void TestRepeatArguments::writersTable() {
  QFETCH(QByteArray, input);
  QFETCH(ScheduleState, state);
  const std::vector<std::u16string> built = SplitParameters(BuildRepeatArguments(state));
  QStringList expected;
  for (const std::u16string& argument : built) expected << QString::fromStdU16String(argument);

  const Run run = RunTool(input);
  QCOMPARE(run.status, 0);
  QCOMPARE(run.said, QByteArray());
  QVERIFY2(run.printed.endsWith('\n'), run.printed.constData());  // every argument ends its line
  const QStringList printed = QString::fromUtf8(run.printed.chopped(1)).split(u'\n');
  QCOMPARE(printed, expected);
  // What pmset reads first is its verb: nothing of sudo's part is left before it.
  QCOMPARE(printed.front().toLower(), QStringLiteral("repeat"));
}

void TestRepeatArguments::refused_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("reason");
  QTest::newRow("a time without minutes") << QByteArray("wake wake M 8\n") << QByteArray("line 1");
  QTest::newRow("a time that is no time") << QByteArray("wake none\noff sleep M 8h00\n") << QByteArray("line 2");
  QTest::newRow("a power-off word that is no type")
      << QByteArray("off halt U 23:00\n") << QByteArray("no power-off keyword");
  QTest::newRow("pmset's listed word, which pmset refuses as input")
      << QByteArray("wake wakepoweron MTWRF 08:00\n") << QByteArray("no wake-type keyword");
  QTest::newRow("a wake keyword on the off line")
      << QByteArray("off wake U 23:00\n") << QByteArray("no power-off keyword");
  QTest::newRow("two wake lines") << QByteArray("wake none\nwake wake M 08:00\n") << QByteArray("a second wake");
  QTest::newRow("a line of pmset's listing")
      << QByteArray("  sleep at 10:15PM Sunday\n") << QByteArray("neither a wake nor an off");
  QTest::newRow("a word too many") << QByteArray("wake wake M 08:00 extra\n") << QByteArray("line 1");
}

// Nothing printed, so that the workflow runs no pmset on a schedule it did not mean.
void TestRepeatArguments::refused() {
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, reason);
  const Run run = RunTool(input);
  QCOMPARE(run.status, 2);
  QCOMPARE(run.printed, QByteArray());
  QVERIFY2(run.said.contains(reason), run.said.constData());
}

QTEST_GUILESS_MAIN(TestRepeatArguments)
#include "test_repeat_arguments.moc"
