// The privileged runner against real children: a shell script speaking parts of the sudo
// dialogue, and the project's sudo stand-in, with scripted dialogs.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "base/text.h"
#include "platform/posix/posix_process.h"
#include "platform/sudo_dialect.h"
#include "privilege/runner.h"
#include "schedule/writer.h"
#include "tests/support/fakes.h"
#include "tests/u16_printing.h"

#include <unistd.h>

using namespace cadencor;
using Shown = testing::ScriptedDialogs::Shown;

namespace {

const QString Dialogue = QStringLiteral(CADENCOR_CHILDREN_DIR "/dialogue.sh");
const QString StandIn = QStringLiteral(CADENCOR_SUDO_STANDIN);
constexpr std::u16string_view Complaint = u"Sorry, try again.";

std::u16string U16(const QString& text) { return text.toStdU16String(); }

// What the platform's sudo writes before reading a password.
QString Prompt() {
  const std::u16string& rejection = SudoRejectionLine();
  return QString::fromStdU16String(rejection.substr(0, rejection.size() - Complaint.size()));
}

// The table's short names for what the user is shown: "ask" (the password dialog), "wrong"
// (a refused password), "unchanged" plus the child's last error line, "not started".
std::vector<Shown> Expected(const QStringList& codes) {
  std::vector<Shown> shown;
  for (const QString& code : codes) {
    if (code == QLatin1String("ask")) {
      shown.push_back({u"password", u"Mot de passe", u"Indiquer le mot de passe de la session", u""});
    } else if (code == QLatin1String("wrong")) {
      shown.push_back({u"message", u"", u"Mot de passe erroné", {}});
    } else if (code == QLatin1String("not started")) {
      shown.push_back({u"message", u"Programmation non modifiée",
                       u"La programmation n'a pas été modifiée : sudo n'a pas pu être lancé.", {}});
    } else if (code.startsWith(QLatin1String("unchanged"))) {
      std::u16string text = u"La programmation n'a pas été modifiée.";
      const QString line = code.mid(9).trimmed();
      if (!line.isEmpty()) text += u"\n" + U16(line);
      shown.push_back({u"message", u"Programmation non modifiée", text, {}});
    } else {
      qFatal("unknown code %s", qPrintable(code));
    }
  }
  return shown;
}

std::vector<std::u16string> U16List(const QStringList& texts) {
  std::vector<std::u16string> list;
  for (const QString& text : texts) list.push_back(U16(text));
  return list;
}

// Starts children for real, counting them; can wait for each to end before handing it over.
class TestLauncher final : public ProcessLauncher {
 public:
  int starts = 0;
  bool waitForEnd = false;
  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override {
    ++starts;
    std::unique_ptr<ChildProcess> child = real_.Start(program, parameters, options);
    if (child && waitForEnd) (void)child->WaitForExit(5000);
    return child;
  }

 private:
  PosixProcessLauncher real_;
};

// One run of the runner with its fakes, the record file and the child's environment.
struct Run {
  QTemporaryDir dir;
  TestLauncher launcher;
  testing::ScriptedDialogs dialogs;
  testing::MemoryCredentialStore store;
  std::vector<std::u16string> commandLine;
  QStringList environment;

  QString RecordPath() const { return dir.filePath(QStringLiteral("record")); }

  void Go(const QString& program, const QString& arguments, const std::u16string& password) {
    qputenv("CADENCOR_TEST_RECORD", QFile::encodeName(RecordPath()));
    qputenv("CADENCOR_TEST_PROMPT", Prompt().toUtf8());
    for (const QString& variable : environment) {
      qputenv(variable.section(QLatin1Char('='), 0, 0).toUtf8().constData(), variable.section(QLatin1Char('='), 1).toUtf8());
    }
    RunnerServices services{launcher, dialogs, store, commandLine, U16(program)};
    RunPrivileged(services, U16(arguments), password);
    for (const QString& variable : environment) qunsetenv(variable.section(QLatin1Char('='), 0, 0).toUtf8().constData());
  }

  // The lines the child read, decoded from UTF-8.
  QStringList Record() const {
    QFile file(RecordPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
  }
};

}  // namespace

Q_DECLARE_METATYPE(std::u16string)

class TestRunner : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void dryRun_data();
  void dryRun();
  void courses_data();
  void courses();
  void endsBeforeFirstPass_data();
  void endsBeforeFirstPass();
  void notStartable_data();
  void notStartable();
  void passwordOnlyOnStandardInput();
  void throughStandIns_data();
  void throughStandIns();
};

void TestRunner::dryRun_data() {
  QTest::addColumn<QStringList>("commandLine");
  QTest::addColumn<bool>("dry");
  QTest::newRow("one parameter") << QStringList{QStringLiteral("x")} << true;
  QTest::newRow("empty parameter") << QStringList{QString()} << true;
  QTest::newRow("serial number then a parameter") << QStringList{QStringLiteral("-psn_0_1"), QStringLiteral("x")} << true;
  QTest::newRow("serial number not first") << QStringList{QStringLiteral("x"), QStringLiteral("-psn_0_1")} << true;
  QTest::newRow("only a serial number") << QStringList{QStringLiteral("-psn_0_12345")} << false;
  QTest::newRow("no parameter") << QStringList() << false;
}

void TestRunner::dryRun() {
  QFETCH(QStringList, commandLine);
  QFETCH(bool, dry);
  Run run;
  run.commandLine = U16List(commandLine);
  run.Go(Dialogue, QStringLiteral(" quiet"), u"pw");
  if (dry) {
    QCOMPARE(run.launcher.starts, 0);
    QCOMPARE(run.dialogs.shown, (std::vector<Shown>{{u"message", u"Hello", u"Code correct", {}}}));
  } else {
    QCOMPARE(run.launcher.starts, 1);
    QCOMPARE(run.dialogs.shown, std::vector<Shown>());
    QCOMPARE(run.Record(), QStringList{QStringLiteral("pw")});
  }
}

void TestRunner::courses_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("arguments");
  QTest::addColumn<QStringList>("environment");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QStringList>("record");  // lines the child (or the command) read
  QTest::addColumn<QStringList>("saved");

  const QString accept = QStringLiteral(" -S ") + Dialogue + QStringLiteral(" accept");
  const QString refuse = QStringLiteral(" -S ") + Dialogue + QStringLiteral(" refuse");
  const QStringList right{QStringLiteral("CADENCOR_SUDO_PASSWORD=right")};
  const QString ran = QStringLiteral("ran accept");
  using L = QStringList;

  QTest::newRow("remembered, child says nothing")
      << Dialogue << QStringLiteral(" quiet") << L() << QStringLiteral("pw") << L() << L() << L{QStringLiteral("pw")} << L();
  QTest::newRow("none remembered: asked in pass 1, saved, written")
      << Dialogue << QStringLiteral(" quiet") << L() << QString() << L{QStringLiteral("typed")} << L{QStringLiteral("ask")}
      << L{QStringLiteral("typed")} << L{QStringLiteral("typed")};
  QTest::newRow("dialog closed: empty answer saved and written")
      << Dialogue << QStringLiteral(" quiet") << L() << QString() << L() << L{QStringLiteral("ask")} << L{QString()}
      << L{QString()};
  QTest::newRow("prompt then nothing")
      << Dialogue << QStringLiteral(" prompt") << L() << QStringLiteral("pw") << L() << L() << L{QStringLiteral("pw")} << L();
  QTest::newRow("other complete line first")
      << Dialogue << QStringLiteral(" notice") << L() << QStringLiteral("pw") << L() << L() << L{QStringLiteral("pw")} << L();
  QTest::newRow("carriage return before line feed is no rejection")
      << Dialogue << QStringLiteral(" cr") << L() << QStringLiteral("pw") << L() << L() << L{QStringLiteral("pw")} << L();
  QTest::newRow("remembered beyond ascii, written as UTF-8")
      << Dialogue << QStringLiteral(" quiet") << L() << QStringLiteral("pässwörd€\U0001F511") << L() << L()
      << L{QStringLiteral("pässwörd€\U0001F511")} << L();
  QTest::newRow("typed beyond ascii, written as UTF-8")
      << Dialogue << QStringLiteral(" quiet") << L() << QString() << L{QStringLiteral("mötdépasse")}
      << L{QStringLiteral("ask")} << L{QStringLiteral("mötdépasse")} << L{QStringLiteral("mötdépasse")};
  QTest::newRow("child closed its standard input")
      << Dialogue << QStringLiteral(" closed") << L() << QStringLiteral("pw") << L() << L() << L() << L();

  QTest::newRow("sudo accepts the remembered password")
      << StandIn << accept << right << QStringLiteral("right") << L() << L() << L{ran} << L();
  QTest::newRow("sudo refuses a typed password, then accepts one")
      << StandIn << accept << right << QString() << L{QStringLiteral("wrong"), QStringLiteral("right")}
      << L{QStringLiteral("ask"), QStringLiteral("wrong"), QStringLiteral("ask")} << L{ran}
      << L{QStringLiteral("wrong"), QStringLiteral("right")};
  QTest::newRow("sudo needs no password: the answer reaches the command")
      << StandIn << accept << L{QStringLiteral("CADENCOR_SUDO_NOPASSWD=1")} << QStringLiteral("pw") << L() << L()
      << L{ran, QStringLiteral("pw")} << L();
  QTest::newRow("remembered password refused three times")
      << StandIn << accept << right << QStringLiteral("bad") << L()
      << L{QStringLiteral("wrong"), QStringLiteral("wrong"), QStringLiteral("unchanged sudo: 3 incorrect password attempts")}
      << L() << L();
  QTest::newRow("typed passwords refused three times")
      << StandIn << accept << right << QString() << L{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
      << L{QStringLiteral("ask"), QStringLiteral("wrong"), QStringLiteral("ask"), QStringLiteral("wrong"), QStringLiteral("ask"),
           QStringLiteral("unchanged sudo: 3 incorrect password attempts")}
      << L() << L{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  QTest::newRow("rejection later than the next pass")
      << StandIn << accept << (right + L{QStringLiteral("CADENCOR_SUDO_REJECT_DELAY_MS=1000")}) << QStringLiteral("bad") << L()
      << L{QStringLiteral("unchanged sudo: 1 incorrect password attempt")} << L() << L();
  QTest::newRow("the command refuses")
      << StandIn << refuse << right << QStringLiteral("right") << L()
      << L{QStringLiteral("unchanged pmset: Must be run as root to modify settings")} << L() << L();
}

void TestRunner::courses() {
  QFETCH(QString, program);
  QFETCH(QString, arguments);
  QFETCH(QStringList, environment);
  QFETCH(QString, password);
  QFETCH(QStringList, answers);
  QFETCH(QStringList, shown);
  QFETCH(QStringList, record);
  QFETCH(QStringList, saved);

  Run run;
  run.environment = environment;
  for (const QString& answer : answers) run.dialogs.answers.push_back(U16(answer));
  run.Go(program, arguments, U16(password));
  QCOMPARE(run.dialogs.shown, Expected(shown));
  QCOMPARE(run.Record(), record);
  QCOMPARE(run.store.stored, U16List(saved));
  QCOMPARE(run.launcher.starts, 1);
}

void TestRunner::endsBeforeFirstPass_data() {
  QTest::addColumn<QString>("status");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("ended well") << QStringLiteral("0") << QStringList();
  QTest::newRow("ended badly") << QStringLiteral("3") << QStringList{QStringLiteral("unchanged")};
}

void TestRunner::endsBeforeFirstPass() {
  QFETCH(QString, status);
  QFETCH(QStringList, shown);
  Run run;
  run.launcher.waitForEnd = true;
  run.Go(Dialogue, QStringLiteral(" exit ") + status, u"");
  // No pass ran: no password asked for, none saved.
  QCOMPARE(run.dialogs.shown, Expected(shown));
  QVERIFY(run.store.stored.empty());
}

void TestRunner::notStartable_data() {
  QTest::addColumn<QString>("program");
  QTest::newRow("no such path") << QStringLiteral("/nonexistent/sudo");
  QTest::newRow("not on the search path") << QStringLiteral("cadencor-no-such-sudo");
}

void TestRunner::notStartable() {
  QFETCH(QString, program);
  Run run;
  run.Go(program, QStringLiteral(" -S pmset Repeat cancel"), u"");
  QCOMPARE(run.dialogs.shown, Expected({QStringLiteral("not started")}));
  QVERIFY(run.store.stored.empty());
}

void TestRunner::passwordOnlyOnStandardInput() {
  Run run;
  run.Go(Dialogue, QStringLiteral(" environment"), u"Zq9-s3cret");
  const QStringList seen = run.Record();
  QVERIFY(seen.contains(QStringLiteral("environment")));
  for (const auto& [name, value] : SudoEnvironment()) {
    QVERIFY(seen.contains(QString::fromStdString(name + "=" + value)));
  }
  QVERIFY(!seen.join(QLatin1Char('\n')).contains(QStringLiteral("Zq9-s3cret")));
}

void TestRunner::throughStandIns_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<bool>("changed");
  // The pmset stand-in, like pmset, changes nothing unless it runs as root.
  const bool root = ::geteuid() == 0;
  QTest::newRow("right password")
      << QStringLiteral("cadencor")
      << (root ? QStringList() : QStringList{QStringLiteral("unchanged pmset: Must be run as root to modify settings")})
      << root;
  QTest::newRow("wrong password")
      << QStringLiteral("bad")
      << QStringList{QStringLiteral("wrong"), QStringLiteral("wrong"), QStringLiteral("unchanged sudo: 3 incorrect password attempts")}
      << false;
}

// The way the program runs on this machine: "sudo" and "pmset" found on the search path.
void TestRunner::throughStandIns() {
  QFETCH(QString, password);
  QFETCH(QStringList, shown);
  QFETCH(bool, changed);
  Run run;
  const QString state = run.dir.filePath(QStringLiteral("pmset-state"));
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray(CADENCOR_STANDIN_DIR_PATH ":") + path);
  run.environment = {QStringLiteral("CADENCOR_SUDO_PASSWORD=cadencor"), QStringLiteral("CADENCOR_PMSET_STATE=") + state};
  ScheduleState schedule;
  schedule.wakeEnabled = true;
  schedule.wakeDayCode = u"MTWRF";
  schedule.wakeHour = 8;
  schedule.offEnabled = true;
  schedule.offType = OffFlag::Shutdown;
  schedule.offDayCode = u"MTWRFSU";
  schedule.offHour = 23;
  schedule.offMinute = 30;
  QCOMPARE(BuildRepeatArguments(schedule), std::u16string(u" -S pmset Repeat wakeorpoweron MTWRF 8:0:00 shutdown MTWRFSU 23:30:00"));
  run.Go(QStringLiteral("sudo"), QString::fromStdU16String(BuildRepeatArguments(schedule)), U16(password));
  qputenv("PATH", path);
  QCOMPARE(run.dialogs.shown, Expected(shown));

  QProcess pmset;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("CADENCOR_PMSET_STATE"), state);
  pmset.setProcessEnvironment(environment);
  pmset.start(QStringLiteral(CADENCOR_STANDIN_DIR_PATH "/pmset"), {QStringLiteral("-g"), QStringLiteral("sched")});
  QVERIFY(pmset.waitForFinished());
  const QString listing = QString::fromUtf8(pmset.readAllStandardOutput());
  QCOMPARE(listing.contains(QStringLiteral("  wakepoweron at 8:00AM weekdays only\n  shutdown at 11:30PM every day")),
           changed);
}

QTEST_GUILESS_MAIN(TestRunner)
#include "test_runner.moc"
