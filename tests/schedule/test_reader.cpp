#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>

#include "platform/posix/posix_process.h"
#include "platform/qt/qt_text.h"
#include "platform/sudo_dialect.h"
#include "schedule/reader.h"
#include "tests/support/fakes.h"
#include "tests/u16_printing.h"

using namespace cadencor;

Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(ScheduleState)
Q_DECLARE_METATYPE(StoredSchedule)

namespace {

// Days as pmset's letters; "?" for "Some days" unnamed.
QString DaysText(Days days) { return days == SomeDaysUnknown ? QStringLiteral("?") : Q(DayCodeOf(days)); }

// The days of a day-box label; "Some days" for those pmset lists so without naming them.
Days DaysOf(const std::u16string& label) { return label == u"Some days" ? SomeDaysUnknown : DaysOfLabel(label); }

// Every field on one line, so a failed comparison shows what differs.
QString Describe(const ScheduleState& s) {
  return QStringLiteral("wake %1 %10 '%2' %3:%4 | off %5 '%6' '%7' %8:%9")
      .arg(s.wakeEnabled)
      .arg(DaysText(s.wakeDays))
      .arg(s.wakeHour)
      .arg(s.wakeMinute)
      .arg(s.offEnabled)
      .arg(Q(OffKeyword(s)))
      .arg(DaysText(s.offDays))
      .arg(s.offHour)
      .arg(s.offMinute)
      .arg(s.wakeKeyword.empty() ? QStringLiteral("-") : Q(s.wakeKeyword));
}

// A wake-type event read as the word that pmset lists for keyword.
ScheduleState Wake(std::u16string label, std::int64_t hour, std::int64_t minute, ScheduleState s = {},
                   std::u16string keyword = u"wakeorpoweron") {
  s.wakeEnabled = true;
  s.wakeKeyword = std::move(keyword);
  s.wakeDays = DaysOf(label);
  s.wakeHour = hour;
  s.wakeMinute = minute;
  return s;
}

ScheduleState Off(OffFlag flag, std::u16string label, std::int64_t hour, std::int64_t minute, ScheduleState s = {}) {
  s.offEnabled = true;
  s.offType = flag;
  s.offDays = DaysOf(label);
  s.offHour = hour;
  s.offMinute = minute;
  return s;
}

const std::u16string Pmset = LinuxSudoDialect().pmset;

bool Exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// As CollectScheduleText joins pmset's listing of a wake at 8:00 on weekdays and a shutdown at
// 23:30 every day.
const std::u16string WeekdayWakeDailyShutdown =
    u"Repeating power events"
    u"  wakepoweron at 8:00AM weekdays"
    u"  shutdown at 11:30PM every day";

// Puts folder alone first on the search path for the life of the object.
class SearchPathFirst {
 public:
  explicit SearchPathFirst(const QString& folder) : saved_(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(folder) + ':' + saved_);
  }
  ~SearchPathFirst() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

}  // namespace

class TestReader : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void parse_data();
  void parse();
  void parseKeepsUntouchedFields();
  void readEventTime_data();
  void readEventTime();
  void findDays_data();
  void findDays();
  void collect_data();
  void collect();
  void unreadable_data();
  void unreadable();
  void hangingPmsetIsStopped_data();
  void hangingPmsetIsStopped();
  void slowPmsetIsRead();
  void collectingWaitsWithoutSpinning();
  void dialectChoosesPmset_data();
  void dialectChoosesPmset();
  void readThroughStandin_data();
  void readThroughStandin();
  void storedDays_data();
  void storedDays();

 private:
  // A fake `pmset` in its own folder that prints output as it is.
  QString FakePmset(const QByteArray& output, const QByteArray& before = {});

  QTemporaryDir dir_;
  PosixProcessLauncher launcher_;
  testing::NoStoredSchedule noStored_;
  int fakes_ = 0;
};

void TestReader::initTestCase() { QVERIFY(dir_.isValid()); }

QString TestReader::FakePmset(const QByteArray& output, const QByteArray& before) {
  const QString folder = dir_.filePath(QStringLiteral("fake%1").arg(++fakes_));
  QDir().mkpath(folder);
  QFile data(folder + QStringLiteral("/output"));
  if (!data.open(QIODevice::WriteOnly)) return {};
  data.write(output);
  data.close();
  QFile script(folder + QStringLiteral("/pmset"));
  if (!script.open(QIODevice::WriteOnly)) return {};
  script.write("#!/bin/sh\n[ \"$1 $2\" = '-g sched' ] || exit 1\n" + before + "\nexec cat '" +
               QFile::encodeName(data.fileName()) + "'\n");
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

void TestReader::parse_data() {
  QTest::addColumn<std::u16string>("text");
  QTest::addColumn<ScheduleState>("expected");
  const std::u16string weekdays = u"Jours de la semaine";
  const std::u16string weekends = u"Week-ends";
  const std::u16string everyDay = u"Tous les jours";

  QTest::newRow("weekday wake and daily shutdown")
      << WeekdayWakeDailyShutdown << Off(OffFlag::Shutdown, everyDay, 23, 30, Wake(weekdays, 8, 0));
  QTest::newRow("empty") << std::u16string() << ScheduleState{};
  QTest::newRow("no scheduled events") << std::u16string(u"No scheduled events.") << ScheduleState{};
  QTest::newRow("only a power-off entry")
      << std::u16string(u"  sleep at 10:05PM weekends") << Off(OffFlag::Sleep, weekends, 22, 5);
  QTest::newRow("only a wake entry") << std::u16string(u"Repeating power events:  wakepoweron at 7:15AM Monday")
                                     << Wake(u"lundi", 7, 15);
  // Outside the wake area; its day word is seen by the power-off search, Tuesday before Sunday.
  QTest::newRow("wake entry after the power-off entry")
      << std::u16string(u"  restart at 6:00AM Sunday  wakepoweron at 9:00AM Tuesday")
      << Off(OffFlag::Restart, u"mardi", 6, 0);
  // The wake area runs to "shutdown", so the sleep entry's "every day" wins over "Friday" there.
  QTest::newRow("kept on purpose: sleep before shutdown is read as shutdown")
      << std::u16string(u"  wakepoweron at 5:00AM Friday  sleep at 1:00AM every day  shutdown at 2:00AM weekdays")
      << Off(OffFlag::Shutdown, weekdays, 2, 0, Wake(everyDay, 5, 0));
  QTest::newRow("kept on purpose: a type word inside a longer word counts")
      << std::u16string(u"xsleepy") << Off(OffFlag::Sleep, u"", 0, 0);
  QTest::newRow("kept on purpose: Friday and Monday give Monday")
      << std::u16string(u"  wakepoweron at 8:00AM Friday Monday") << Wake(u"lundi", 8, 0);
  QTest::newRow("kept on purpose: weekdays and weekends give weekends")
      << std::u16string(u"  wakepoweron at 8:00AM weekdays weekends") << Wake(weekends, 8, 0);
  QTest::newRow("kept on purpose: a character after the suffix shifts the fixed time window")
      << std::u16string(u"  wakepoweron at 8:30AMx Monday") << Wake(u"lundi", 8, 0);
  QTest::newRow("day words are case-sensitive")
      << std::u16string(u"  wakepoweron at 8:00AM Weekdays") << Wake(u"", 8, 0);
  QTest::newRow("keyword alone") << std::u16string(u"wakepoweron") << Wake(u"", 0, 0);
  // Events set in a terminal with "pmset repeat wake" or "poweron" are listed under that word.
  QTest::newRow("wake alone") << std::u16string(u"Repeating power events:  wake at 7:00AM weekdays only")
                              << Wake(weekdays, 7, 0, {}, u"wake");
  QTest::newRow("poweron alone") << std::u16string(u"Repeating power events:  poweron at 9:00AM Saturday")
                                 << Wake(u"samedi", 9, 0, {}, u"poweron");
  QTest::newRow("wake with a power-off event")
      << std::u16string(u"Repeating power events:  wake at 6:45AM every day  sleep at 10:30PM weekdays only")
      << Off(OffFlag::Sleep, weekdays, 22, 30, Wake(everyDay, 6, 45, {}, u"wake"));
  QTest::newRow("poweron with a power-off event")
      << std::u16string(u"Repeating power events:  poweron at 12:15PM Monday  shutdown at 11:00PM Friday")
      << Off(OffFlag::Shutdown, u"vendredi", 23, 0, Wake(u"lundi", 12, 15, {}, u"poweron"));
  QTest::newRow("wakepoweron is not read as poweron")
      << std::u16string(u"Repeating power events:  wakepoweron at 10:00PM Sunday") << Wake(u"dimanche", 22, 0);
  QTest::newRow("wake after the power-off entry is outside the wake area")
      << std::u16string(u"  sleep at 1:00AM Monday  wake at 2:00AM Tuesday") << Off(OffFlag::Sleep, u"lundi", 1, 0);
  // Real listings, as joined by CollectScheduleText.
  QTest::newRow("weekdays only, 0:30AM, 12:00PM, Some days")
      << std::u16string(u"Repeating power events:  wakepoweron at 0:30AM weekdays only  sleep at 12:00PM Some days")
      << Off(OffFlag::Sleep, u"Some days", 12, 0, Wake(weekdays, 0, 30));
  QTest::newRow("weekends only, restart at noon-thirty")
      << std::u16string(u"Repeating power events:  restart at 12:30PM weekends only")
      << Off(OffFlag::Restart, weekends, 12, 30);
  QTest::newRow("single day names")
      << std::u16string(u"Repeating power events:  wakepoweron at 11:59PM Sunday  shutdown at 12:05AM Saturday")
      << Off(OffFlag::Shutdown, u"samedi", 0, 5, Wake(u"dimanche", 23, 59));
}

void TestReader::parse() {
  QFETCH(std::u16string, text);
  QFETCH(ScheduleState, expected);
  ScheduleState state;
  ParseSchedule(text, state);
  QCOMPARE(Describe(state), Describe(expected));
}

void TestReader::parseKeepsUntouchedFields() {
  // Absent events clear only their flags and the type; labels and times stay as they were.
  ScheduleState state = Off(OffFlag::Sleep, u"lundi", 3, 4, Wake(u"mardi", 1, 2));
  ParseSchedule(u"nothing here", state);
  ScheduleState expected = state;
  expected.wakeEnabled = expected.offEnabled = false;
  expected.offType.reset();
  QCOMPARE(Describe(state), Describe(expected));
}

void TestReader::readEventTime_data() {
  QTest::addColumn<std::u16string>("text");
  QTest::addColumn<qint64>("hour");
  QTest::addColumn<qint64>("minute");
  QTest::newRow("one-digit hour and space") << std::u16string(u"8:00AM weekdays") << qint64(8) << qint64(0);
  QTest::newRow("two-digit hour") << std::u16string(u"11:30PM every day") << qint64(23) << qint64(30);
  QTest::newRow("12:05 in the morning") << std::u16string(u"12:05AM") << qint64(0) << qint64(5);
  QTest::newRow("12:30 in the afternoon") << std::u16string(u"12:30PM") << qint64(12) << qint64(30);
  QTest::newRow("8:05 in the afternoon") << std::u16string(u"8:05PM ") << qint64(20) << qint64(5);
  QTest::newRow("0:30AM") << std::u16string(u"0:30AM ") << qint64(0) << qint64(30);
  QTest::newRow("kept on purpose: the suffix is case-sensitive")
      << std::u16string(u"8:05pm ") << qint64(8) << qint64(5);
  QTest::newRow("kept on purpose: the fixed window reads 9:1 as 9:09")
      << std::u16string(u"  9:1") << qint64(9) << qint64(9);
  QTest::newRow("kept on purpose: a window shorter than three") << std::u16string(u"PM") << qint64(12) << qint64(0);
  QTest::newRow("past the end") << std::u16string() << qint64(0) << qint64(0);
  QTest::newRow("no digits") << std::u16string(u"ab:cdAM") << qint64(0) << qint64(0);
}

void TestReader::readEventTime() {
  QFETCH(std::u16string, text);
  QFETCH(qint64, hour);
  QFETCH(qint64, minute);
  const std::u16string prefix = u"at ";
  const auto [h, m] = ReadEventTime(prefix + text, static_cast<std::int64_t>(prefix.size()) + 1);
  QCOMPARE(h, hour);
  QCOMPARE(m, minute);
}

void TestReader::findDays_data() {
  QTest::addColumn<std::u16string>("area");
  QTest::addColumn<QString>("label");  // empty: none; "Some days": unnamed
  QTest::newRow("weekends before weekdays") << std::u16string(u"weekdays weekends") << QStringLiteral("Week-ends");
  QTest::newRow("weekdays before every day")
      << std::u16string(u"every day weekdays") << QStringLiteral("Jours de la semaine");
  QTest::newRow("every day") << std::u16string(u"x every day") << QStringLiteral("Tous les jours");
  QTest::newRow("Monday before Friday") << std::u16string(u"Friday Monday") << QStringLiteral("lundi");
  QTest::newRow("Wednesday") << std::u16string(u"Wednesday") << QStringLiteral("mercredi");
  QTest::newRow("Thursday") << std::u16string(u"Thursday") << QStringLiteral("jeudi");
  QTest::newRow("Sunday") << std::u16string(u"Sunday") << QStringLiteral("dimanche");
  QTest::newRow("capital letter differs") << std::u16string(u"Weekdays Every day monday") << QString();
  QTest::newRow("Some days") << std::u16string(u"Some days") << QStringLiteral("Some days");
  QTest::newRow("a named day before Some days") << std::u16string(u"Some days Monday") << QStringLiteral("lundi");
  QTest::newRow("empty") << std::u16string() << QString();
}

void TestReader::findDays() {
  QFETCH(std::u16string, area);
  QFETCH(QString, label);
  const std::optional<Days> found = FindDays(area);
  QCOMPARE(found.has_value(), !label.isEmpty());
  if (found) QCOMPARE(*found, DaysOf(label.toStdU16String()));
}

void TestReader::collect_data() {
  QTest::addColumn<QByteArray>("output");
  QTest::addColumn<QString>("text");
  QTest::addColumn<ScheduleState>("expected");
  QTest::newRow("weekday wake and daily shutdown")
      << QByteArray("Repeating power events\n  wakepoweron at 8:00AM weekdays\n  shutdown at 11:30PM every day\n")
      << Q(WeekdayWakeDailyShutdown)
      << Off(OffFlag::Shutdown, u"Tous les jours", 23, 30, Wake(u"Jours de la semaine", 8, 0));
  QTest::newRow("empty listing") << QByteArray() << QString() << ScheduleState{};
  QTest::newRow("no scheduled events") << QByteArray("No scheduled events.\n") << QStringLiteral("No scheduled events.")
                                       << ScheduleState{};
  QTest::newRow("lines joined as they are")
      << QByteArray("a\r\n\n\xc3\xa9t\xc3\xa9\nlast") << QStringLiteral("a\rétélast") << ScheduleState{};
  // The one-time section is cut off: its restart is not the repeating power-off event.
  QTest::newRow("both sections")
      << QByteArray(
             "Repeating power events:\n  wakepoweron at 8:00AM weekdays only\nScheduled power events:\n"
             " [0]  restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
      << QStringLiteral("Repeating power events:  wakepoweron at 8:00AM weekdays only")
      << Wake(u"Jours de la semaine", 8, 0);
  QTest::newRow("only one-time events")
      << QByteArray(
             "Scheduled power events:\n [0]  shutdown at 01/02/27 04:00:00 leeway secs: 60\n"
             " [1]  wakeorpoweron at 01/03/27 05:00:00 User visible: true\n")
      << QString() << ScheduleState{};
  // Each wake-type word, with and without a power-off event and a one-time section, whose own
  // wake-type words are no repeating event.
  QTest::newRow("wake, one-time wakeorpoweron")
      << QByteArray(
             "Repeating power events:\n  wake at 7:00AM weekdays only\nScheduled power events:\n"
             " [0]  wakeorpoweron at 01/03/27 05:00:00 User visible: true\n")
      << QStringLiteral("Repeating power events:  wake at 7:00AM weekdays only")
      << Wake(u"Jours de la semaine", 7, 0, {}, u"wake");
  QTest::newRow("wake and shutdown")
      << QByteArray("Repeating power events:\n  wake at 0:05AM Sunday\n  shutdown at 12:00PM weekends only\n")
      << QStringLiteral("Repeating power events:  wake at 0:05AM Sunday  shutdown at 12:00PM weekends only")
      << Off(OffFlag::Shutdown, u"Week-ends", 12, 0, Wake(u"dimanche", 0, 5, {}, u"wake"));
  QTest::newRow("poweron alone") << QByteArray("Repeating power events:\n  poweron at 6:30PM weekdays only\n")
                                 << QStringLiteral("Repeating power events:  poweron at 6:30PM weekdays only")
                                 << Wake(u"Jours de la semaine", 18, 30, {}, u"poweron");
  QTest::newRow("poweron and sleep, one-time restart")
      << QByteArray(
             "Repeating power events:\n  poweron at 9:00AM Saturday\n  sleep at 11:15PM every day\n"
             "Scheduled power events:\n [0]  restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
      << QStringLiteral("Repeating power events:  poweron at 9:00AM Saturday  sleep at 11:15PM every day")
      << Off(OffFlag::Sleep, u"Tous les jours", 23, 15, Wake(u"samedi", 9, 0, {}, u"poweron"));
  QTest::newRow("wakepoweron, one-time wake and poweron")
      << QByteArray(
             "Repeating power events:\n  wakepoweron at 8:00AM Monday\nScheduled power events:\n"
             " [0]  wake at 01/02/27 04:00:00\n [1]  poweron at 01/03/27 05:00:00\n")
      << QStringLiteral("Repeating power events:  wakepoweron at 8:00AM Monday") << Wake(u"lundi", 8, 0);
  QTest::newRow("only one-time wake and poweron")
      << QByteArray("Scheduled power events:\n [0]  wake at 01/02/27 04:00:00\n [1]  poweron at 01/03/27 05:00:00\n")
      << QString() << ScheduleState{};
  QTest::newRow("nothing after the one-time heading is kept")
      << QByteArray(
             "Scheduled power events:\n [0]  sleep at 01/02/27 04:00:00\nRepeating power events:\n  shutdown at 1:00AM "
             "every day\n")
      << QString() << ScheduleState{};
}

void TestReader::collect() {
  QFETCH(QByteArray, output);
  QFETCH(QString, text);
  QFETCH(ScheduleState, expected);
  SearchPathFirst path(FakePmset(output));
  const CollectedSchedule collected = CollectScheduleText(launcher_, Pmset);
  QCOMPARE(Q(collected.text), text);
  QVERIFY(collected.readable);
  QCOMPARE(Q(collected.lastError), QString());
  ScheduleState state;
  testing::NoStoredSchedule stored;
  QVERIFY(ReadSchedule({launcher_, Pmset, stored, u"/stored"}, state).readable);
  QCOMPARE(Describe(state), Describe(expected));
  // The stored schedule is looked at only for days pmset leaves unnamed.
  const bool someDays = output.contains("Some days");
  QCOMPARE(stored.asked, someDays ? std::vector<std::u16string>{u"/stored"} : std::vector<std::u16string>{});
}

void TestReader::unreadable_data() {
  QTest::addColumn<QByteArray>("script");  // run before the listing; empty: no pmset at all
  QTest::addColumn<QString>("lastError");
  QTest::newRow("no pmset") << QByteArray() << QString();
  QTest::newRow("exits 1 with a message")
      << QByteArray("echo 'pmset: first complaint' >&2; echo 'pmset: IOPMCopyRepeatingPowerEvents failed' >&2; exit 1")
      << QStringLiteral("pmset: IOPMCopyRepeatingPowerEvents failed");
  QTest::newRow("exits 1 silently, after a listing")
      << QByteArray("echo 'Repeating power events:'; echo '  shutdown at 1:00AM every day'; exit 1") << QString();
  QTest::newRow("killed") << QByteArray("echo 'pmset: going' >&2; kill -9 $$") << QStringLiteral("pmset: going");
}

void TestReader::unreadable() {
  QFETCH(QByteArray, script);
  QFETCH(QString, lastError);
  const QString folder = script.isEmpty() ? dir_.filePath(QStringLiteral("empty")) : FakePmset({}, script);
  QDir().mkpath(folder);
  const QByteArray saved = qgetenv("PATH");
  // Without pmset anywhere on the search path, sh itself is named by its path.
  qputenv("PATH", QFile::encodeName(folder) + (script.isEmpty() ? QByteArray() : ":/usr/bin:/bin"));
  const CollectedSchedule collected = CollectScheduleText(launcher_, Pmset);
  ScheduleState state;
  const CollectedSchedule read = ReadSchedule({launcher_, Pmset, noStored_, {}}, state);
  qputenv("PATH", saved);
  QVERIFY(!collected.readable);
  QCOMPARE(Q(collected.lastError), lastError);
  QVERIFY(!read.readable);
  QCOMPARE(Q(read.lastError), lastError);
}

void TestReader::hangingPmsetIsStopped_data() {
  QTest::addColumn<QByteArray>("script");  // $PID names the file for its process id
  QTest::addColumn<QString>("lastError");
  QTest::addColumn<double>("atLeast");  // seconds the read must have taken
  QTest::addColumn<double>("below");
  QTest::newRow("silent") << QByteArray("echo 'pmset: waiting' >&2; echo $$ > \"$PID\"; exec sleep 60")
                          << QStringLiteral("pmset: waiting") << 1.4 << 5.0;
  // Its listing may be whole, but a pmset that has not ended has not answered.
  QTest::newRow("lists, closes its outputs and lives on")
      << QByteArray(
             "cat \"$(dirname \"$0\")/output\"; echo 'pmset: done' >&2; echo $$ > \"$PID\"; "
             "exec 1>&- 2>&-; exec sleep 60")
      << QStringLiteral("pmset: done") << 1.4 << 5.0;
  // An ignored signal stays ignored across exec: only the kill after the grace ends it.
  QTest::newRow("deaf to the request to end")
      << QByteArray("echo 'pmset: waiting' >&2; echo $$ > \"$PID\"; trap '' TERM; exec sleep 60")
      << QStringLiteral("pmset: waiting") << 1.4 + StopGraceMs / 1000.0 << 8.0;
}

void TestReader::hangingPmsetIsStopped() {
  QFETCH(QByteArray, script);
  QFETCH(QString, lastError);
  QFETCH(double, atLeast);
  QFETCH(double, below);
  const QString pidFile = dir_.filePath(QStringLiteral("hanging.pid"));
  QFile::remove(pidFile);
  qputenv("PID", QFile::encodeName(pidFile));
  SearchPathFirst path(FakePmset("  wakepoweron at 8:00AM weekdays\n", script));
  const double cpuBefore = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const CollectedSchedule collected = CollectScheduleText(launcher_, Pmset, 1500);
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuBefore;
  qunsetenv("PID");
  qInfo("waited %.2f s for a pmset that hangs, with %.4f s of this process's CPU time", waited, cpu);
  QVERIFY(!collected.readable);
  QCOMPARE(Q(collected.text), QString());
  QCOMPARE(Q(collected.lastError), lastError);
  QVERIFY2(waited >= atLeast && waited < below, qPrintable(QString::number(waited)));
  QVERIFY2(cpu < 0.2, qPrintable(QString::number(cpu)));
  // Stopped and reaped: no process, not even a zombie, is left with its id.
  QFile file(pidFile);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const pid_t pid = static_cast<pid_t>(file.readAll().trimmed().toInt());
  QVERIFY(pid > 0);
  QVERIFY(!Exists(pid));
}

void TestReader::slowPmsetIsRead() {
  SearchPathFirst path(FakePmset("Repeating power events:\n  wake at 8:00AM weekdays only\n", "sleep 2"));
  ScheduleState state;
  const CollectedSchedule read = ReadSchedule({launcher_, Pmset, noStored_, {}}, state);
  QVERIFY(read.readable);
  QCOMPARE(Describe(state), Describe(Wake(u"Jours de la semaine", 8, 0, {}, u"wake")));
}

void TestReader::collectingWaitsWithoutSpinning() {
  SearchPathFirst path(FakePmset("  wakepoweron at 8:00AM weekdays\n", "sleep 1"));
  const double before = CpuSeconds();
  const CollectedSchedule collected = CollectScheduleText(launcher_, Pmset);
  const double used = CpuSeconds() - before;
  qInfo("CPU time of this process while pmset slept 1 s: %.4f s", used);
  QCOMPARE(Q(collected.text), QStringLiteral("  wakepoweron at 8:00AM weekdays"));
  QVERIFY2(used < 0.2, qPrintable(QString::number(used)));
}

void TestReader::dialectChoosesPmset_data() {
  QTest::addColumn<std::u16string>("pmset");
  QTest::newRow("macOS: the system's own") << MacSudoDialect().pmset;
  QTest::newRow("Linux: the search path") << LinuxSudoDialect().pmset;
}

void TestReader::dialectChoosesPmset() {
  QFETCH(std::u16string, pmset);
  testing::NoProcesses launcher;
  ScheduleState state;
  QVERIFY(!ReadSchedule({launcher, pmset, noStored_, {}}, state).readable);
  QCOMPARE(launcher.started, std::vector<std::u16string>{pmset + std::u16string(ScheduleParameters)});
}

void TestReader::readThroughStandin_data() {
  QTest::addColumn<QString>("stateFile");
  QTest::addColumn<ScheduleState>("expected");
  QTest::newRow("sample schedule") << QStringLiteral(CADENCOR_SAMPLE_SCHEDULE)
                                   << Off(OffFlag::Shutdown, u"Tous les jours", 23, 30,
                                          Wake(u"Jours de la semaine", 8, 0));
  QTest::newRow("wake only, one-time restart")
      << QStringLiteral("repeat wakepoweron SU 0 30\nonce restart at 12/20/26 03:00:00 by 'com.apple.example'\n")
      << Wake(u"Week-ends", 0, 30);
  QTest::newRow("sleep at noon on one day")
      << QStringLiteral("repeat sleep W 12 0\n") << Off(OffFlag::Sleep, u"mercredi", 12, 0);
  QTest::newRow("second sample: wake set in a terminal")
      << QStringLiteral(CADENCOR_SAMPLE_SCHEDULE_WAKE)
      << Off(OffFlag::Sleep, u"Tous les jours", 22, 30, Wake(u"Jours de la semaine", 7, 0, {}, u"wake"));
  QTest::newRow("poweron on Saturday") << QStringLiteral("repeat poweron S 9 0\n")
                                       << Wake(u"samedi", 9, 0, {}, u"poweron");
  QTest::newRow("nothing") << QString() << ScheduleState{};
}

void TestReader::readThroughStandin() {
  QFETCH(QString, stateFile);
  QFETCH(ScheduleState, expected);
  if (!stateFile.startsWith(QLatin1Char('/'))) {
    const QString content = stateFile;
    stateFile = dir_.filePath(QStringLiteral("state%1").arg(++fakes_));
    QFile file(stateFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content.toUtf8());
  }
  const QByteArray savedState = qgetenv("CADENCOR_PMSET_STATE");
  qputenv("CADENCOR_PMSET_STATE", QFile::encodeName(stateFile));
  ScheduleState state;
  {
    SearchPathFirst path(QStringLiteral(CADENCOR_STANDIN_DIR));
    QVERIFY(ReadSchedule({launcher_, Pmset, noStored_, {}}, state).readable);
  }
  qputenv("CADENCOR_PMSET_STATE", savedState);
  QCOMPARE(Describe(state), Describe(expected));
}

// Where pmset lists "Some days", the stored event's days count only when the file is the one pmset
// read: the same type word and time, and a set pmset would list so.
void TestReader::storedDays_data() {
  QTest::addColumn<std::u16string>("listing");
  QTest::addColumn<StoredSchedule>("stored");
  QTest::addColumn<QString>("wakeDays");  // pmset's letters afterwards; "?" unnamed
  QTest::addColumn<QString>("offDays");
  const std::u16string gym = u"Repeating power events:  wake at 7:00AM Some days  sleep at 10:30PM every day";
  const std::u16string both = u"Repeating power events:  wakepoweron at 7:00AM Some days  restart at 0:05AM Some days";
  const StoredEvent wake{u"wake", 420, 21};
  const QString none;
  QTest::newRow("agreeing") << gym << StoredSchedule{wake, StoredEvent{u"sleep", 1350, 127}} << QStringLiteral("MWF")
                            << QStringLiteral("MTWRFSU");
  QTest::newRow("another type word") << gym << StoredSchedule{StoredEvent{u"poweron", 420, 21}, std::nullopt}
                                     << QStringLiteral("?") << QStringLiteral("MTWRFSU");
  // The one word begins the other: pmset lists "wake", the file holds "wakepoweron".
  QTest::newRow("a type word the stored one begins with")
      << gym << StoredSchedule{StoredEvent{u"wakepoweron", 420, 21}, std::nullopt} << QStringLiteral("?")
      << QStringLiteral("MTWRFSU");
  QTest::newRow("a stored type word the listed one begins with")
      << both << StoredSchedule{StoredEvent{u"wake", 420, 21}, std::nullopt} << QStringLiteral("?")
      << QStringLiteral("?");
  QTest::newRow("another time") << gym << StoredSchedule{StoredEvent{u"wake", 421, 21}, std::nullopt}
                                << QStringLiteral("?") << QStringLiteral("MTWRFSU");
  QTest::newRow("a set pmset would name") << gym << StoredSchedule{StoredEvent{u"wake", 420, 31}, std::nullopt}
                                          << QStringLiteral("?") << QStringLiteral("MTWRFSU");
  QTest::newRow("no day") << gym << StoredSchedule{StoredEvent{u"wake", 420, 0}, std::nullopt} << QStringLiteral("?")
                          << QStringLiteral("MTWRFSU");
  QTest::newRow("bits beyond the week") << gym << StoredSchedule{StoredEvent{u"wake", 420, 128 + 21}, std::nullopt}
                                        << QStringLiteral("?") << QStringLiteral("MTWRFSU");
  QTest::newRow("no such event stored") << gym << StoredSchedule{std::nullopt, StoredEvent{u"wake", 420, 21}}
                                        << QStringLiteral("?") << QStringLiteral("MTWRFSU");
  QTest::newRow("named days are never replaced")
      << std::u16string(u"Repeating power events:  wake at 7:00AM weekdays only") << StoredSchedule{wake, std::nullopt}
      << QStringLiteral("MTWRF") << none;
  QTest::newRow("both, wakeorpoweron stored as wakepoweron")
      << both << StoredSchedule{StoredEvent{u"wakepoweron", 420, 42}, StoredEvent{u"restart", 5, 85}}
      << QStringLiteral("TRS") << QStringLiteral("MWFU");
}

void TestReader::storedDays() {
  QFETCH(std::u16string, listing);
  QFETCH(StoredSchedule, stored);
  QFETCH(QString, wakeDays);
  QFETCH(QString, offDays);
  ScheduleState state;
  ParseSchedule(listing, state);
  TakeStoredDays(stored, state);
  QCOMPARE(DaysText(state.wakeDays), wakeDays);
  QCOMPARE(state.offEnabled ? DaysText(state.offDays) : QString(), offDays);
}

QTEST_APPLESS_MAIN(TestReader)
#include "test_reader.moc"
