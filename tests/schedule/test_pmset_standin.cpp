#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "tests/support/plist_files.h"

namespace {

const QByteArray Usage = "Usage: pmset <options>\nSee pmset(1) for details: 'man pmset'\n";
const QByteArray BadlyFormatted = "Error: badly formatted repeating power event\n";
const QByteArray BadType = "Error: Unspecified scheduled event type\n";
const QByteArray Sample =
    "repeat wakepoweron MTWRF 8 0\nrepeat shutdown MTWRFSU 23 30\n"
    "once restart at 12/20/26 03:00:00 by 'com.apple.example'\n";
const QByteArray SampleListing =
    "Repeating power events:\n  wakepoweron at 8:00AM weekdays only\n  shutdown at 11:30PM every day\n"
    "Scheduled power events:\n [0]  restart at 12/20/26 03:00:00 by 'com.apple.example'\n";
const QByteArray OneTimeListing =
    "Scheduled power events:\n [0]  restart at 12/20/26 03:00:00 by 'com.apple.example'\n";

struct Result {
  int status = -1;
  QByteArray out;
  QByteArray err;
};

Result RunPmset(const QString& program, const QStringList& arguments, const QString& state,
                const QStringList& before = {}, const QString& root = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("CADENCOR_PMSET_STATE"), state);
  environment.insert(QStringLiteral("CADENCOR_SYSTEM_ROOT"), root.isEmpty() ? state + QStringLiteral(".root") : root);
  process.setProcessEnvironment(environment);
  process.start(before.isEmpty() ? program : before.first(),
                before.isEmpty() ? arguments : before.mid(1) + QStringList{program} + arguments);
  Result result;
  if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit) return result;
  result.status = process.exitCode();
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  return result;
}

}  // namespace

class TestPmsetStandin : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void repeat_data();
  void repeat();
  void storesAsMacOS_data();
  void storesAsMacOS();
  void refusesNonRoot_data();
  void refusesNonRoot();

 private:
  QTemporaryDir dir_;
  int states_ = 0;
};

void TestPmsetStandin::initTestCase() {
  QVERIFY(dir_.isValid());
  QVERIFY(QFile::exists(QStringLiteral(CADENCOR_PMSET)));
}

void TestPmsetStandin::repeat_data() {
  QTest::addColumn<QByteArray>("initial");     // state file before the call
  QTest::addColumn<QStringList>("arguments");  // of the one call; none: only the listing
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("out");
  QTest::addColumn<QByteArray>("err");
  QTest::addColumn<QByteArray>("listing");  // `-g sched` afterwards
  const auto args = [](const char* words) { return QString::fromLatin1(words).split(QLatin1Char(' ')); };

  QTest::newRow("sample listing") << Sample << QStringList{} << 0 << QByteArray() << QByteArray() << SampleListing;
  QTest::newRow("empty schedule prints nothing")
      << QByteArray() << QStringList{} << 0 << QByteArray() << QByteArray() << QByteArray();
  QTest::newRow("empty schedule with notice") << QByteArray("notice\n") << QStringList{} << 0 << QByteArray()
                                              << QByteArray() << QByteArray("No scheduled events.\n");
  QTest::newRow("only one-time events")
      << QByteArray("once shutdown at 01/02/27 04:00:00\nonce wakeorpoweron at 01/03/27 05:00:00 User visible: true\n")
      << QStringList{} << 0 << QByteArray() << QByteArray()
      << QByteArray(
             "Scheduled power events:\n [0]  shutdown at 01/02/27 04:00:00\n [1]  wakeorpoweron at 01/03/27 05:00:00 "
             "User visible: true\n");

  QTest::newRow("both events, keyword in any case")
      << QByteArray() << args("Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00") << 0 << QByteArray()
      << QByteArray()
      << QByteArray(
             "Repeating power events:\n  wakepoweron at 8:00AM weekdays only\n  shutdown at 11:30PM every day\n");
  QTest::newRow("midnight hour and noon")
      << QByteArray() << args("repeat WAKE u 00:30:00 Restart S 12:00:00") << 0 << QByteArray() << QByteArray()
      << QByteArray("Repeating power events:\n  wake at 0:30AM Sunday\n  restart at 12:00PM Saturday\n");
  QTest::newRow("afternoon, seconds dropped, some days")
      << QByteArray() << args("repeat poweron MWF 13:05:59 sleep TR 23:59:00") << 0 << QByteArray() << QByteArray()
      << QByteArray("Repeating power events:\n  poweron at 1:05PM Some days\n  sleep at 11:59PM Some days\n");
  QTest::newRow("day letters any case, other characters ignored")
      << QByteArray() << args("repeat wake m-t,W/r+f9 07:05:00 sleep sXu 21:00:00") << 0 << QByteArray() << QByteArray()
      << QByteArray("Repeating power events:\n  wake at 7:05AM weekdays only\n  sleep at 9:00PM weekends only\n");
  // The program writes two digits a field; the stand-in takes one as well, as the real one may.
  QTest::newRow("one-digit fields taken too")
      << QByteArray() << args("repeat wake M 7:5:0 sleep T 22:05:00") << 0 << QByteArray() << QByteArray()
      << QByteArray("Repeating power events:\n  wake at 7:05AM Monday\n  sleep at 10:05PM Tuesday\n");
  QTest::newRow("wake printed first whatever the order")
      << QByteArray() << args("repeat sleep R 22:00:00 wakeorpoweron F 06:00:00") << 0 << QByteArray() << QByteArray()
      << QByteArray("Repeating power events:\n  wakepoweron at 6:00AM Friday\n  sleep at 10:00PM Thursday\n");
  QTest::newRow("later group of a kind replaces the earlier")
      << QByteArray() << args("repeat wake M 01:00:00 sleep M 02:00:00 poweron T 03:00:00 shutdown W 04:00:00") << 0
      << QByteArray() << QByteArray()
      << QByteArray("Repeating power events:\n  poweron at 3:00AM Tuesday\n  shutdown at 4:00AM Wednesday\n");
  QTest::newRow("a call replaces the whole repeating schedule")
      << Sample << args("repeat sleep MTWRFSU 22:00:00") << 0 << QByteArray() << QByteArray()
      << QByteArray("Repeating power events:\n  sleep at 10:00PM every day\n") + OneTimeListing;
  QTest::newRow("cancel") << Sample << args("repeat cancel") << 0 << QByteArray() << QByteArray() << OneTimeListing;

  QTest::newRow("Cancel is read as a type")
      << Sample << args("repeat Cancel") << 1 << BadType + Usage << BadlyFormatted << SampleListing;
  QTest::newRow("wakepoweron is no input")
      << Sample << args("repeat wakepoweron MTWRF 08:00:00") << 1 << BadType + Usage << BadlyFormatted << SampleListing;
  QTest::newRow("unknown type") << Sample << args("repeat nap M 01:00:00") << 1 << BadType + Usage << BadlyFormatted
                                << SampleListing;
  QTest::newRow("bad second group") << Sample << args("repeat wake M 01:00:00 nap M 01:00:00") << 1 << BadType + Usage
                                    << BadlyFormatted << SampleListing;
  QTest::newRow("no valid day letter") << Sample << args("repeat wake xyz 01:00:00") << 1 << Usage << BadlyFormatted
                                       << SampleListing;
  QTest::newRow("hour out of range") << Sample << args("repeat wake M 24:00:00") << 1 << Usage << BadlyFormatted
                                     << SampleListing;
  QTest::newRow("time without seconds") << Sample << args("repeat wake M 08:00") << 1 << Usage << BadlyFormatted
                                        << SampleListing;
  QTest::newRow("time missing") << Sample << args("repeat wake M") << 1 << Usage << BadlyFormatted << SampleListing;
  QTest::newRow("nothing after repeat") << Sample << args("repeat") << 1 << Usage << BadlyFormatted << SampleListing;
  QTest::newRow("unknown option") << Sample << args("-x") << 1 << Usage << QByteArray() << SampleListing;
}

void TestPmsetStandin::repeat() {
  QFETCH(QByteArray, initial);
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QByteArray, out);
  QFETCH(QByteArray, err);
  QFETCH(QByteArray, listing);
  if (status == 0 && !arguments.isEmpty() && ::geteuid() != 0) QSKIP("changing the schedule needs root");
  const QString state = dir_.filePath(QStringLiteral("state%1").arg(++states_));
  QFile file(state);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(initial);
  file.close();
  const QString pmset = QStringLiteral(CADENCOR_PMSET);
  if (!arguments.isEmpty()) {
    const Result call = RunPmset(pmset, arguments, state);
    QCOMPARE(call.status, status);
    QCOMPARE(call.out, out);
    QCOMPARE(call.err, err);
  }
  const Result shown = RunPmset(pmset, {QStringLiteral("-g"), QStringLiteral("sched")}, state);
  QCOMPARE(shown.status, 0);
  QCOMPARE(shown.out, listing);
  QCOMPARE(shown.err, QByteArray());
}

// Each accepted call writes macOS's stored schedule, binary, under CADENCOR_SYSTEM_ROOT wherever
// the text state lies; other keys stay, and a refused call changes nothing.
void TestPmsetStandin::storesAsMacOS_data() {
  QTest::addColumn<QByteArray>("before");  // the stored schedule's JSON before the calls; "" none
  QTest::addColumn<QStringList>("calls");  // separated by ";"
  QTest::addColumn<QByteArray>("stored");  // as plistlib reads it afterwards
  const auto calls = [](const char* text) {
    QStringList out;
    for (const QString& call : QString::fromLatin1(text).split(QLatin1Char(';'))) out << call.trimmed();
    return out;
  };
  QTest::newRow("gym wake and a daily sleep")
      << QByteArray() << calls("repeat wake MWF 07:00:00 sleep MTWRFSU 22:30:00")
      << QByteArray(R"({"RepeatingPowerOff": {"eventtype": "sleep", "time": 1350, "weekdays": 127}, )"
                    R"("RepeatingPowerOn": {"eventtype": "wake", "time": 420, "weekdays": 21}})");
  QTest::newRow("wakeorpoweron stored as wakepoweron, a later call replacing both")
      << QByteArray() << calls("repeat wake M 01:00:00 restart U 02:00:00; repeat wakeorpoweron TRS 00:05:00")
      << QByteArray(R"({"RepeatingPowerOn": {"eventtype": "wakepoweron", "time": 5, "weekdays": 42}})");
  QTest::newRow("cancel keeps the other keys")
      << QByteArray(R"({"WARNING": "x", "RepeatingPowerOn": {"eventtype": "wake", "time": 1, "weekdays": 1}})")
      << calls("repeat cancel") << QByteArray(R"({"WARNING": "x"})");
  QTest::newRow("a refused call changes nothing")
      << QByteArray(R"({"WARNING": "x"})") << calls("repeat nap M 01:00:00") << QByteArray(R"({"WARNING": "x"})");
}

void TestPmsetStandin::storesAsMacOS() {
  QFETCH(QByteArray, before);
  QFETCH(QStringList, calls);
  QFETCH(QByteArray, stored);
  if (::geteuid() != 0) QSKIP("changing the schedule needs root");
  const QString state = dir_.filePath(QStringLiteral("state%1").arg(++states_));
  const QString root = dir_.filePath(QStringLiteral("root%1").arg(states_));
  const QString folder = root + QStringLiteral("/Library/Preferences/SystemConfiguration");
  const QString file = folder + QStringLiteral("/com.apple.AutoWake.plist");
  if (!before.isEmpty()) {
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(cadencor::testing::WritePlist(file, before, cadencor::testing::PlistFormat::Xml));
  }
  for (const QString& call : calls)
    RunPmset(QStringLiteral(CADENCOR_PMSET), call.split(QLatin1Char(' ')), state, {}, root);
  QCOMPARE(cadencor::testing::ReadPlist(file), stored);
  QFile written(file);
  QVERIFY(written.open(QIODevice::ReadOnly));
  // Rewritten in binary, as macOS writes it, unless every call was refused.
  const bool refused = calls.last().contains(QStringLiteral("nap"));
  QCOMPARE(written.read(8), refused ? QByteArray("<?xml ve") : QByteArray("bplist00"));
}

void TestPmsetStandin::refusesNonRoot_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("out");
  QTest::addColumn<QByteArray>("err");
  QTest::newRow("valid change") << QStringList{QStringLiteral("repeat"), QStringLiteral("wake"), QStringLiteral("M"),
                                               QStringLiteral("01:00:00")}
                                << QByteArray() << QByteArray("pmset: Must be run as root to modify settings\n");
  QTest::newRow("cancel") << QStringList{QStringLiteral("repeat"), QStringLiteral("cancel")} << QByteArray()
                          << QByteArray("pmset: Must be run as root to modify settings\n");
  QTest::newRow("arguments are checked first")
      << QStringList{QStringLiteral("repeat"), QStringLiteral("wake"), QStringLiteral("x"), QStringLiteral("01:00:00")}
      << Usage << BadlyFormatted;
}

void TestPmsetStandin::refusesNonRoot() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, out);
  QFETCH(QByteArray, err);
  // As root, drop to nobody with setpriv; the stand-in is copied where nobody may run it.
  QStringList before;
  QString pmset = QStringLiteral(CADENCOR_PMSET);
  if (::geteuid() == 0) {
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) QSKIP("needs setpriv to run as an unprivileged user");
    before = QStringList{setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                         QStringLiteral("--clear-groups")};
    const QString open = dir_.filePath(QStringLiteral("open"));
    if (!QFile::exists(open + QStringLiteral("/pmset"))) {
      QVERIFY(QDir().mkpath(open));
      QVERIFY(QFile::copy(pmset, open + QStringLiteral("/pmset")));
      const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                       QFile::ReadOther | QFile::ExeOther;
      QVERIFY(QFile::setPermissions(dir_.path(), all));
      QVERIFY(QFile::setPermissions(open, all));
    }
    pmset = open + QStringLiteral("/pmset");
  }
  const QString state = dir_.filePath(QStringLiteral("root-only-state"));
  const Result call = RunPmset(pmset, arguments, state, before);
  QCOMPARE(call.status, 1);
  QCOMPARE(call.out, out);
  QCOMPARE(call.err, err);
  QVERIFY(!QFile::exists(state));
}

QTEST_APPLESS_MAIN(TestPmsetStandin)
#include "test_pmset_standin.moc"
