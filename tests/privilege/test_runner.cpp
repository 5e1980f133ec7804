// The privileged runner against real children: a shell script speaking parts of the sudo
// dialogue, and the project's sudo stand-in, with scripted dialogs.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "base/text.h"
#include "platform/platform.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_text.h"
#include "platform/sudo_dialect.h"
#include "privilege/runner.h"
#include "schedule/writer.h"
#include "tests/support/fakes.h"
#include "tests/support/watchdog.h"
#include "tests/u16_printing.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <thread>

using namespace cadencor;
using cadencor::testing::Watchdog;
using Shown = testing::ScriptedDialogs::Shown;

namespace {

const QString Dialogue = QStringLiteral(CADENCOR_CHILDREN_DIR "/dialogue.sh");
const QString StandIn = QStringLiteral(CADENCOR_SUDO_STANDIN);
// Short enough for the rows that run into it, long enough for a refusal that takes 2 s.
constexpr int TestAnswerWaitMs = 3000;
// The wait for the end after the dialogue, and the grace before a kill, as short as they may be.
constexpr int TestExitWaitMs = 1000;
constexpr int TestStopGraceMs = 1000;

// True while a process has the id, a zombie not counting: it has ended, reaped or not.
bool Alive(pid_t pid) {
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype after = line.lastIndexOf(')');
  return after < 0 || line.mid(after + 2, 1) != "Z";
}

// True once our child has been reaped; looks without reaping it (WNOWAIT).
bool Reaped(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// The table's short names for what the user is shown: "ask" (the password dialog), "wrong"
// (a refused password), "line break", "nul", "too long"; then the reason the run hands back when it changed nothing,
// which the program shows once it has read the schedule back: "cancelled", "not started",
// "gave up", "not admin", "not allowed", "nothing allowed", "timed out reading", "silent" (a
// failure without a line), "command LINE" (the command's own line) and "sudo LINE" (one of sudo's
// the runner knows nothing of).
std::vector<Shown> Expected(const QStringList& codes) {
  std::vector<Shown> shown;
  const auto reason = [&shown](std::u16string_view text) {
    shown.push_back({u"reason", u"", std::u16string(text), {}});
  };
  const std::u16string account = u"Ce compte ne peut pas modifier la programmation de ce Mac\u00A0: ";
  for (const QString& code : codes) {
    if (code == QLatin1String("ask")) {
      shown.push_back({u"password", u"Mot de passe", u"Indiquer le mot de passe de la session", u""});
    } else if (code == QLatin1String("wrong")) {
      shown.push_back({u"message", u"", u"Mot de passe erroné", {}});
    } else if (code == QLatin1String("line break")) {
      shown.push_back({u"message",
                       u"",
                       u"Un mot de passe ne peut pas contenir de retour à la ligne\u00A0: le taper de nouveau, sur une "
                       u"seule ligne.",
                       {}});
    } else if (code == QLatin1String("nul")) {
      shown.push_back(
          {u"message", u"", u"Un mot de passe ne peut pas contenir de caractère nul\u00A0: le taper de nouveau.", {}});
    } else if (code == QLatin1String("too long")) {
      shown.push_back(
          {u"message",
           u"",
           u"Ce mot de passe est plus long que ce que sudo peut lire\u00A0: le taper de nouveau, sans rien de "
           u"plus.",
           {}});
    } else if (code == QLatin1String("cancelled")) {
      reason(u"Aucun mot de passe n'a été donné\u00A0: rien n'a été lancé.");
    } else if (code == QLatin1String("not started")) {
      reason(u"La programmation n'a pas été modifiée\u00A0: sudo n'a pas pu être lancé.");
    } else if (code == QLatin1String("gave up")) {
      reason(u"Le mot de passe a été refusé trop de fois\u00A0: sudo a cessé de le demander.");
    } else if (code == QLatin1String("not admin")) {
      reason(account + u"il n'est pas administrateur.");
    } else if (code == QLatin1String("not allowed")) {
      reason(account + u"les règles de sudo ne lui permettent pas de lancer pmset.");
    } else if (code == QLatin1String("nothing allowed")) {
      reason(account + u"les règles de sudo ne lui permettent aucune commande d'administrateur.");
    } else if (code == QLatin1String("timed out reading")) {
      reason(
          u"sudo a cessé d'attendre le mot de passe avant de le recevoir\u00A0: appuyer de nouveau sur "
          u"«\u00A0Appliquer\u00A0» pour le donner.");
    } else if (code == QLatin1String("silent")) {
      reason(u"La modification a échoué sans explication.");
    } else if (code.startsWith(QLatin1String("command "))) {
      reason(u"pmset a refusé la programmation demandée.\n" + U16(code.mid(8)));
    } else if (code.startsWith(QLatin1String("sudo "))) {
      reason(u"sudo a signalé une erreur.\n" + U16(code.mid(5)));
    } else {
      qFatal("unknown code %s", qPrintable(code));
    }
  }
  return shown;
}

QString OutcomeName(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Applied:
      return QStringLiteral("applied");
    case RunOutcome::Refused:
      return QStringLiteral("refused");
    case RunOutcome::Failed:
      return QStringLiteral("failed");
    case RunOutcome::TimedOut:
      return QStringLiteral("timed out");
    case RunOutcome::DryRun:
      return QStringLiteral("dry run");
  }
  return {};
}

// The outcome's name, and whether sudo had to be killed.
QString OutcomeName(const RunResult& result) {
  return OutcomeName(result.outcome) + (result.killed ? QStringLiteral(", killed") : QString());
}

std::vector<std::u16string> U16List(const QStringList& texts) {
  std::vector<std::u16string> list;
  for (const QString& text : texts) list.push_back(U16(text));
  return list;
}

// Starts children for real, counting them and noting what was asked for and their ids; can start
// another program in place of one (a stand-in for /usr/bin/sudo) and wait for each child to end
// before handing it over.
class TestLauncher final : public ProcessLauncher {
 public:
  int starts = 0;
  bool waitForEnd = false;
  std::map<std::u16string, std::u16string> instead;
  std::vector<std::u16string> programs;
  std::vector<std::u16string> parameterStrings;
  std::vector<std::vector<std::pair<std::string, std::string>>> environments;
  std::vector<pid_t> pids;
  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override {
    ++starts;
    programs.push_back(program);
    parameterStrings.push_back(parameters);
    environments.push_back(options.environment);
    const auto replaced = instead.find(program);
    std::unique_ptr<ChildProcess> child =
        real_.Start(replaced == instead.end() ? program : replaced->second, parameters, options);
    if (child) pids.push_back(dynamic_cast<const PosixChildProcess&>(*child).Pid());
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
  SudoDialect dialect = LinuxSudoDialect();
  int answerWaitMs = TestAnswerWaitMs;
  int firstWordWaitMs = TestAnswerWaitMs;
  double seconds = 0;  // how long the runner took
  RunResult result;

  QString RecordPath() const { return dir.filePath(QStringLiteral("record")); }

  // What the user was shown during the run, then the reason it hands back, if any.
  std::vector<Shown> Told() const {
    std::vector<Shown> told = dialogs.shown;
    if (!result.reason.empty()) told.push_back({u"reason", u"", result.reason, {}});
    return told;
  }

  // Runs the dialect's sudo, or program in its place when one is named. arguments is sudo's whole
  // parameter string: " -S COMMAND ARGS", which the runner makes of the command (as the dialect's
  // pmset) and its arguments; or a child's mode alone, for a child that plays sudo and is handed
  // "-S" before it.
  void Go(const QString& program, const QString& arguments, const std::u16string& password) {
    if (!program.isEmpty()) dialect.sudo = U16(program);
    std::u16string commandArguments = U16(arguments);
    dialect.pmset.clear();
    if (commandArguments.starts_with(u" -S ")) {
      const std::size_t end = commandArguments.find(u' ', 4);
      dialect.pmset = commandArguments.substr(4, end - 4);
      commandArguments = end == std::u16string::npos ? std::u16string() : commandArguments.substr(end);
    }
    qputenv("CADENCOR_TEST_RECORD", QFile::encodeName(RecordPath()));
    qputenv("CADENCOR_TEST_PROMPT", QString::fromStdU16String(dialect.prompt).toUtf8());
    for (const QString& variable : environment) {
      qputenv(variable.section(QLatin1Char('='), 0, 0).toUtf8().constData(),
              variable.section(QLatin1Char('='), 1).toUtf8());
    }
    RunnerServices services{launcher,     dialogs,        store,           commandLine,    dialect,
                            answerWaitMs, TestExitWaitMs, TestStopGraceMs, firstWordWaitMs};
    const auto start = std::chrono::steady_clock::now();
    {
      // Every row's bounds add up to well under this.
      const Watchdog watchdog(std::chrono::seconds(60), "the runner");
      result = RunPrivileged(services, commandArguments, password);
    }
    // sudo was given the row's whole line (after its -S, for a child that plays sudo).
    if (!launcher.parameterStrings.empty()) {
      QCOMPARE(launcher.parameterStrings.back(), dialect.pmset.empty() ? u" -S " + U16(arguments) : U16(arguments));
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const QString& variable : environment)
      qunsetenv(variable.section(QLatin1Char('='), 0, 0).toUtf8().constData());
  }

  // The lines the child read, decoded from UTF-8, with the lines that name a process left out.
  QStringList Record() const {
    QStringList lines = AllOfRecord();
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("pid ")); });
    return lines;
  }

  // The processes the record names: those that may outlive a bound.
  std::vector<pid_t> RecordedPids() const {
    std::vector<pid_t> found;
    for (const QString& line : AllOfRecord()) {
      if (line.startsWith(QLatin1String("pid "))) found.push_back(static_cast<pid_t>(line.mid(4).toInt()));
    }
    return found;
  }

 private:
  QStringList AllOfRecord() const {
    QFile file(RecordPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
  }
};

}  // namespace

Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(cadencor::SudoDialect)

class TestRunner : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void dryRun_data();
  void dryRun();
  void courses_data();
  void courses();
  void passwordTypedPastSudosWait_data();
  void passwordTypedPastSudosWait();
  void quietSudoIsWaitedForBounded();
  void firstWordWaitedForLonger();
  void firstWordWaitsAsLongAsTheKeychain();
  void waitsWithoutSpinning();
  void dialects_data();
  void dialects();
  void endsBeforeAnyPrompt_data();
  void endsBeforeAnyPrompt();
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
  QTest::newRow("serial number then a parameter")
      << QStringList{QStringLiteral("-psn_0_1"), QStringLiteral("x")} << true;
  QTest::newRow("serial number not first") << QStringList{QStringLiteral("x"), QStringLiteral("-psn_0_1")} << true;
  QTest::newRow("only a serial number") << QStringList{QStringLiteral("-psn_0_12345")} << false;
  QTest::newRow("no parameter") << QStringList() << false;
}

void TestRunner::dryRun() {
  QFETCH(QStringList, commandLine);
  QFETCH(bool, dry);
  Run run;
  run.commandLine = U16List(commandLine);
  run.Go(Dialogue, QStringLiteral(" prompt"), u"pw");
  if (dry) {
    QCOMPARE(run.launcher.starts, 0);
    QCOMPARE(run.dialogs.shown, (std::vector<Shown>{{u"message", u"Hello", u"Code correct", {}}}));
    QCOMPARE(OutcomeName(run.result.outcome), QStringLiteral("dry run"));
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
  QTest::addColumn<QString>("outcome");

  const QString accept = QStringLiteral(" -S ") + Dialogue + QStringLiteral(" accept");
  const QString takes = QStringLiteral(" -S ") + Dialogue + QStringLiteral(" takes");
  const QString refuse = QStringLiteral(" -S ") + Dialogue + QStringLiteral(" refuse");
  const QStringList right{QStringLiteral("CADENCOR_SUDO_PASSWORD=right")};
  const QStringList nopasswd{QStringLiteral("CADENCOR_SUDO_NOPASSWD=1")};
  // Like PAM's failure delay on Debian: the refusal comes long after the answer.
  const QStringList slow = right + QStringList{QStringLiteral("CADENCOR_SUDO_REJECT_DELAY_MS=2000")};
  const QString ran = QStringLiteral("ran accept");
  const QString threeTimes = QStringLiteral("gave up");
  const QString notRoot = QStringLiteral("command pmset: Must be run as root to modify settings");
  const QString ask = QStringLiteral("ask");
  const QString wrong = QStringLiteral("wrong");
  const QString cancelled = QStringLiteral("cancelled");
  const QString applied = QStringLiteral("applied");
  const QString timedOut = QStringLiteral("timed out");
  const QString pw = QStringLiteral("pw");
  const QString typed = QStringLiteral("typed");
  const auto mode = [](const char* name) { return QLatin1Char(' ') + QLatin1String(name); };
  using L = QStringList;

  // The dialogue, with a child that speaks it.
  QTest::newRow("remembered: written once sudo prompts")
      << Dialogue << mode("prompt") << L() << pw << L() << L() << L{pw} << L() << applied;
  QTest::newRow("none remembered: asked once sudo prompts, written, saved")
      << Dialogue << mode("prompt") << L() << QString() << L{typed} << L{ask} << L{typed} << L{typed} << applied;
  QTest::newRow("dialog closed: the dialogue ends, nothing written or saved")
      << Dialogue << mode("prompt") << L() << QString() << L() << L{ask, cancelled} << L() << L()
      << QStringLiteral("refused");
  QTest::newRow("other complete line first")
      << Dialogue << mode("notice") << L() << pw << L() << L() << L{pw} << L() << applied;
  QTest::newRow("a complaint before any answer is no refusal: the remembered password sent")
      << Dialogue << mode("sorry-first") << L() << pw << L() << L() << L{pw} << L() << applied;
  QTest::newRow("first-use lecture, then the prompt: asked and written after it")
      << Dialogue << mode("lecture") << L() << QString() << L{typed} << L{ask} << L{typed} << L{typed} << applied;
  QTest::newRow("the prompt in pieces: written once it is whole")
      << Dialogue << mode("pieces") << L() << pw << L() << L() << L{pw} << L() << applied;
  QTest::newRow("a partial line that is not the prompt: nothing asked or written, timed out")
      << Dialogue << mode("partial") << L() << QString() << L{typed} << L() << L() << L() << timedOut;
  QTest::newRow("carriage return before line feed is no rejection")
      << Dialogue << mode("cr") << L() << pw << L() << L() << L{pw} << L() << applied;
  QTest::newRow("remembered beyond ascii, written as UTF-8")
      << Dialogue << mode("prompt") << L() << QStringLiteral("pässwörd€\U0001F511") << L() << L()
      << L{QStringLiteral("pässwörd€\U0001F511")} << L() << applied;
  QTest::newRow("typed beyond ascii, written as UTF-8")
      << Dialogue << mode("prompt") << L() << QString() << L{QStringLiteral("mötdépasse")} << L{ask}
      << L{QStringLiteral("mötdépasse")} << L{QStringLiteral("mötdépasse")} << applied;
  QTest::newRow("child closed its standard input")
      << Dialogue << mode("closed") << L() << pw << L() << L() << L() << L() << applied;
  QTest::newRow("ends without prompting, status 0: nothing asked or written")
      << Dialogue << mode("exit 0") << L() << QString() << L{typed} << L() << L() << L() << applied;
  QTest::newRow("ends without prompting, status 3: nothing asked or written")
      << Dialogue << mode("exit 3") << L() << pw << L() << L{QStringLiteral("silent")} << L() << L()
      << QStringLiteral("failed");
  QTest::newRow("neither prompts nor ends: nothing asked or written, timed out, stopped")
      << Dialogue << mode("mute") << L() << QString() << L{typed} << L() << L() << L() << timedOut;
  // Taken, or still being checked: nobody can tell, so nothing is claimed and nothing kept.
  QTest::newRow("typed password, then nothing ends: timed out, stopped, nothing saved")
      << Dialogue << mode("stuck") << L() << QString() << L{typed} << L{ask} << L{typed} << L() << timedOut;
  QTest::newRow("answered, then its outputs closed and it lives on: timed out, stopped")
      << Dialogue << mode("closes") << L() << QString() << L{typed} << L{ask} << L{typed} << L() << timedOut;

  // The sudo stand-in, and commands it runs.
  QTest::newRow("sudo accepts the remembered password")
      << StandIn << accept << right << QStringLiteral("right") << L() << L() << L{ran} << L() << applied;
  QTest::newRow("sudo refuses a typed password, then accepts one")
      << StandIn << accept << right << QString() << L{QStringLiteral("wrong"), QStringLiteral("right")}
      << L{ask, wrong, ask} << L{ran} << L{QStringLiteral("right")} << applied;
  QTest::newRow("refusal after 2 s: asked again, then accepted")
      << StandIn << accept << slow << QString() << L{QStringLiteral("wrong"), QStringLiteral("right")}
      << L{ask, wrong, ask} << L{ran} << L{QStringLiteral("right")} << applied;
  QTest::newRow("typed passwords refused three times")
      << StandIn << accept << right << QString() << L{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
      << L{ask, wrong, ask, wrong, ask, threeTimes} << L() << L() << QStringLiteral("refused");
  QTest::newRow("refusals after 2 s, three times: none of them saved")
      << StandIn << accept << slow << QString() << L{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
      << L{ask, wrong, ask, wrong, ask, threeTimes} << L() << L() << QStringLiteral("refused");
  // A stale remembered password is sent once: the next answer is asked for and saved in its place.
  QTest::newRow("stale remembered password: one refusal, then the dialog")
      << StandIn << accept << right << QStringLiteral("stale") << L{QStringLiteral("right")} << L{wrong, ask} << L{ran}
      << L{QStringLiteral("right")} << applied;
  QTest::newRow("stale remembered password, refusal after 2 s")
      << StandIn << accept << slow << QStringLiteral("stale") << L{QStringLiteral("right")} << L{wrong, ask} << L{ran}
      << L{QStringLiteral("right")} << applied;
  QTest::newRow("stale remembered password, then two wrong typed")
      << StandIn << accept << right << QStringLiteral("stale") << L{QStringLiteral("x"), QStringLiteral("y")}
      << L{wrong, ask, wrong, ask, threeTimes} << L() << L() << QStringLiteral("refused");
  // No prompt: the remembered password must not reach the command, which runs as root.
  QTest::newRow("sudo needs no password: nothing written, the command reads nothing")
      << StandIn << takes << nopasswd << pw << L() << L() << L{QStringLiteral("ran takes")} << L() << applied;
  QTest::newRow("sudo needs no password, none remembered: nothing asked")
      << StandIn << accept << nopasswd << QString() << L{typed} << L() << L{ran} << L() << applied;
  QTest::newRow("sudo needs no password, the command refuses: nothing asked")
      << StandIn << refuse << nopasswd << QString() << L{typed} << L{notRoot} << L() << L() << QStringLiteral("failed");
  QTest::newRow("sudo needs no password, the command says what sudo says of a wrong one: no refusal")
      << StandIn << QStringLiteral(" -S ") + Dialogue + mode("sorry") << nopasswd << pw << L() << L()
      << L{QStringLiteral("ran sorry")} << L() << applied;
  // sudoers' passwd_tries=1: sudo gives up after one refusal, and says so in the singular.
  QTest::newRow("one try allowed, refused: nothing saved")
      << StandIn << accept << right + QStringList{QStringLiteral("CADENCOR_SUDO_TRIES=1")} << QString()
      << L{QStringLiteral("a")} << L{ask, threeTimes} << L() << L() << QStringLiteral("refused");
  // sudo -S reads one line: a pasted password over two lines would give sudo the first and the
  // command, as root, the rest.
  QTest::newRow("a typed password with a line break: refused, asked again, sudo sees only the next")
      << StandIn << takes << right << QString() << L{QStringLiteral("right\nmore"), QStringLiteral("right")}
      << L{ask, QStringLiteral("line break"), ask} << L{QStringLiteral("ran takes")} << L{QStringLiteral("right")}
      << applied;
  QTest::newRow("a typed password with a carriage return or a NUL: refused, each with its reason")
      << StandIn << accept << right << QString()
      << L{QStringLiteral("right\r"), QString::fromUtf16(u"ri\0ght", 6), QStringLiteral("right")}
      << L{ask, QStringLiteral("line break"), ask, QStringLiteral("nul"), ask} << L{ran} << L{QStringLiteral("right")}
      << applied;
  // sudo reads 1023 bytes of a line, its line feed among them, and the rest as the next try: a
  // long paste, then the right password, would count a failure although pmset ran.
  const QString longest(1022, QLatin1Char('k'));
  QTest::newRow("1,500 characters pasted, then the right password: refused in the dialog, never sent")
      << StandIn << takes << right << QString() << L{QString(1500, QLatin1Char('x')), QStringLiteral("right")}
      << L{ask, QStringLiteral("too long"), ask} << L{QStringLiteral("ran takes")} << L{QStringLiteral("right")}
      << applied;
  QTest::newRow("the longest password sudo reads whole: sent")
      << StandIn << accept << L{QStringLiteral("CADENCOR_SUDO_PASSWORD=") + longest} << QString() << L{longest}
      << L{ask} << L{ran} << L{longest} << applied;
  QTest::newRow("one byte more, an accent counted as its two: refused")
      << StandIn << accept << right << QString() << L{longest.left(1021) + QStringLiteral("é"), QStringLiteral("right")}
      << L{ask, QStringLiteral("too long"), ask} << L{ran} << L{QStringLiteral("right")} << applied;
  QTest::newRow("a remembered password longer than sudo reads: never sent, asked instead")
      << StandIn << takes << right << QString(1023, QLatin1Char('x')) << L{QStringLiteral("right")} << L{ask}
      << L{QStringLiteral("ran takes")} << L{QStringLiteral("right")} << applied;
  QTest::newRow("a remembered password with a line break: never sent, asked instead")
      << StandIn << takes << right << QStringLiteral("right\nmore") << L{QStringLiteral("right")} << L{ask}
      << L{QStringLiteral("ran takes")} << L{QStringLiteral("right")} << applied;
  QTest::newRow("refused once, then the dialog closed: sudo gets no more tries")
      << StandIn << accept << right << QString() << L{QStringLiteral("wrong")} << L{ask, wrong, ask, cancelled} << L()
      << L() << QStringLiteral("refused");
  QTest::newRow("stale remembered password, then the dialog closed: nothing saved over it")
      << StandIn << accept << right << QStringLiteral("stale") << L() << L{wrong, ask, cancelled} << L() << L()
      << QStringLiteral("refused");
  QTest::newRow("the command refuses") << StandIn << refuse << right << QStringLiteral("right") << L() << L{notRoot}
                                       << L() << L() << QStringLiteral("failed");
  // sudo took it and went on: the password is right, whatever the command then did.
  QTest::newRow("typed password taken, then the command refuses: saved")
      << StandIn << refuse << right << QString() << L{QStringLiteral("right")} << L{ask, notRoot} << L()
      << L{QStringLiteral("right")} << QStringLiteral("failed");
  // sudo took the password, then sudoers refused the account: pmset never ran, nothing is kept.
  const auto policy = [&right](const char* kind) {
    return right + QStringList{QStringLiteral("CADENCOR_SUDO_POLICY=") + QLatin1String(kind)};
  };
  QTest::newRow("typed right password, account without a rule: refused, not kept")
      << StandIn << accept << policy("none") << QString() << L{QStringLiteral("right")}
      << L{ask, QStringLiteral("not admin")} << L() << L() << QStringLiteral("refused");
  QTest::newRow("remembered right password, a rule not covering the command: refused")
      << StandIn << accept << policy("other") << QStringLiteral("right") << L() << L{QStringLiteral("not allowed")}
      << L() << L() << QStringLiteral("refused");
  QTest::newRow("typed right password, account allowed nothing: refused, not kept")
      << StandIn << accept << policy("nothing") << QString() << L{QStringLiteral("right")}
      << L{ask, QStringLiteral("nothing allowed")} << L() << L() << QStringLiteral("refused");
  QTest::newRow("typed, then a line of sudo's own that no sentence says: after a French one, not kept")
      << Dialogue << mode("sudo-error") << L() << QString() << L{typed}
      << L{ask, QStringLiteral("sudo sudo: unable to open /etc/sudoers: Permission denied")} << L{typed} << L()
      << QStringLiteral("failed");
  // Past the bound sudo is asked to end, and passes it on: neither it nor its command is left.
  QTest::newRow("the command past every bound: sudo ended, and the command with it")
      << StandIn << QStringLiteral(" -S ") + Dialogue + mode("slow") << right << QStringLiteral("right") << L() << L()
      << L{QStringLiteral("ran slow")} << L() << timedOut;
  // A SIGKILL reaches sudo alone: its command goes on, as the user is told.
  QTest::newRow("the command deaf to the request: sudo killed, the command left")
      << StandIn << QStringLiteral(" -S ") + Dialogue + mode("deaf") << right << QStringLiteral("right") << L() << L()
      << L{QStringLiteral("ran deaf")} << L() << QStringLiteral("timed out, killed");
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
  QFETCH(QString, outcome);

  Run run;
  run.environment = environment;
  for (const QString& answer : answers) run.dialogs.answers.push_back(U16(answer));
  run.Go(program, arguments, U16(password));
  QCOMPARE(run.Told(), Expected(shown));
  QCOMPARE(OutcomeName(run.result), outcome);
  QCOMPARE(run.Record(), record);
  QCOMPARE(run.store.stored, U16List(saved));
  if (!saved.isEmpty()) QCOMPARE(run.store.entry, std::optional<std::u16string>(U16(saved.last())));
  QCOMPARE(run.launcher.starts, 1);

  // No process of the run is left once it returns, unless sudo had to be killed: then its
  // command is, as the user is told, and the test ends it.
  QCOMPARE(run.launcher.pids.size(), std::size_t{1});
  QVERIFY(Reaped(run.launcher.pids.front()));
  for (const pid_t pid : run.RecordedPids()) {
    QCOMPARE(Alive(pid), run.result.killed);
    if (run.result.killed) {
      ::kill(pid, SIGKILL);
      QTRY_VERIFY(!Alive(pid));
    }
  }
  if (outcome.endsWith(QLatin1String("killed"))) QVERIFY(!run.RecordedPids().empty());
}

void TestRunner::passwordTypedPastSudosWait_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("arguments");
  QTest::addColumn<QStringList>("environment");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<int>("lateAnswers");  // how many of the first answers come after sudo's wait
  QTest::addColumn<int>("messageMs");    // how long each message stays open
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<int>("starts");
  QTest::addColumn<QStringList>("record");
  QTest::addColumn<QStringList>("saved");
  QTest::addColumn<QString>("outcome");
  using L = QStringList;
  const QString accept = QStringLiteral(" -S ") + Dialogue + QStringLiteral(" accept");
  // sudoers' passwd_timeout, far shorter than the user takes to type.
  const L waits{QStringLiteral("CADENCOR_SUDO_PASSWORD=right"), QStringLiteral("CADENCOR_SUDO_PASSWD_TIMEOUT_MS=500")};
  const QString ask = QStringLiteral("ask");
  const QString right = QStringLiteral("right");
  QTest::newRow("typed after sudo stopped waiting: started once more and given it")
      << StandIn << accept << waits << L{right} << 1 << 0 << L{ask} << 2 << L{QStringLiteral("ran accept")} << L{right}
      << QStringLiteral("applied");
  QTest::newRow("given again, refused, then typed late again: no third start")
      << StandIn << accept << waits << L{QStringLiteral("wrong"), right} << 2 << 0
      << L{ask, QStringLiteral("wrong"), ask, QStringLiteral("timed out reading")} << 2 << L() << L()
      << QStringLiteral("refused");
  QTest::newRow("the dialog closed after sudo stopped waiting: not started again")
      << StandIn << accept << waits << L() << 1 << 0 << L{ask, QStringLiteral("cancelled")} << 1 << L() << L()
      << QStringLiteral("refused");
  // Refused, and sudo's next prompt written apart from its complaint: sudo stops waiting while
  // "Mot de passe erroné" is open. The refused password is never given to a second sudo.
  const L apart{QStringLiteral("CADENCOR_SUDO_PASSWORD=right"), QStringLiteral("CADENCOR_SUDO_PASSWD_TIMEOUT_MS=300"),
                QStringLiteral("CADENCOR_SUDO_REPROMPT_DELAY_MS=100")};
  QTest::newRow("typed, refused, sudo stops waiting while told so: not given again")
      << StandIn << accept << apart << L{QStringLiteral("wrong")} << 0 << 1000
      << L{ask, QStringLiteral("wrong"), QStringLiteral("timed out reading")} << 1 << L() << L()
      << QStringLiteral("refused");
  // One that gives up on every prompt, the second answered at once: nothing read, started twice.
  QTest::newRow("a sudo that always gives up: started twice, nothing read or kept")
      << Dialogue << QStringLiteral(" gives-up") << L() << L{QStringLiteral("typed")} << 1 << 0
      << L{ask, QStringLiteral("timed out reading")} << 2 << L() << L() << QStringLiteral("refused");
}

// sudo stops waiting for the password while the user types it (its passwd_timeout): it never saw
// the password, so it is started again, once, and given it; the command runs at most once.
void TestRunner::passwordTypedPastSudosWait() {
  QFETCH(QString, program);
  QFETCH(QString, arguments);
  QFETCH(QStringList, environment);
  QFETCH(QStringList, answers);
  QFETCH(int, lateAnswers);
  QFETCH(int, messageMs);
  QFETCH(QStringList, shown);
  QFETCH(int, starts);
  QFETCH(QStringList, record);
  QFETCH(QStringList, saved);
  QFETCH(QString, outcome);
  Run run;
  run.environment = environment;
  for (const QString& answer : answers) run.dialogs.answers.push_back(U16(answer));
  int asked = 0;
  run.dialogs.onPassword = [&] {
    if (asked++ < lateAnswers) std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  };
  run.dialogs.onMessage = [messageMs] { std::this_thread::sleep_for(std::chrono::milliseconds(messageMs)); };
  run.Go(program, arguments, u"");
  QCOMPARE(run.Told(), Expected(shown));
  QCOMPARE(run.launcher.starts, starts);
  QCOMPARE(run.Record(), record);
  QCOMPARE(run.store.stored, U16List(saved));
  QCOMPARE(OutcomeName(run.result), outcome);
  for (const pid_t pid : run.launcher.pids) QVERIFY(Reaped(pid));
}

void TestRunner::quietSudoIsWaitedForBounded() {
  // After the answer nothing comes and nothing ends: the runner gives up after its bound, and
  // closing sudo's input then ends it.
  Run run;
  run.answerWaitMs = 1000;
  run.Go(Dialogue, QStringLiteral(" silent"), u"pw");
  QCOMPARE(run.dialogs.shown, std::vector<Shown>());
  QCOMPARE(run.Record(), QStringList{QStringLiteral("pw")});
  QVERIFY2(run.seconds >= 1.0 && run.seconds < 3.0, qPrintable(QString::number(run.seconds)));
}

// macOS's sudo is silent while its Touch ID sheet is open, as the Keychain's question is: its
// first word is waited for as long as that question.
void TestRunner::firstWordWaitsAsLongAsTheKeychain() {
  QCOMPARE(FirstWordWaitMs, MacPlatform().credentialWaitMs);
  QVERIFY(FirstWordWaitMs > AnswerWaitMs);
}

void TestRunner::firstWordWaitedForLonger() {
  // sudo silent before its prompt for longer than the wait after an answer (macOS's sudo while
  // its Touch ID sheet is open): the first word is waited for longer, and the run goes on.
  Run run;
  run.answerWaitMs = 500;
  run.firstWordWaitMs = 5000;
  run.Go(Dialogue, QStringLiteral(" late-prompt"), u"pw");
  QCOMPARE(OutcomeName(run.result), QStringLiteral("applied"));
  QCOMPARE(run.Record(), QStringList{QStringLiteral("pw")});
  // Its bound holds too: a sudo that never speaks is stopped once it has passed.
  Run mute;
  mute.answerWaitMs = 300;
  mute.firstWordWaitMs = 1200;
  mute.Go(Dialogue, QStringLiteral(" mute"), u"pw");
  QCOMPARE(OutcomeName(mute.result), QStringLiteral("timed out"));
  QVERIFY2(mute.seconds >= 1.2, qPrintable(QString::number(mute.seconds)));
  for (const pid_t pid : mute.RecordedPids()) QVERIFY(!Alive(pid));
}

void TestRunner::waitsWithoutSpinning() {
  // The 2 s of a refusal are spent asleep, not polling.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  Run run;
  run.environment = {QStringLiteral("CADENCOR_SUDO_PASSWORD=right"),
                     QStringLiteral("CADENCOR_SUDO_REJECT_DELAY_MS=2000")};
  run.dialogs.answers = {u"wrong", u"right"};
  run.Go(StandIn, QStringLiteral(" -S ") + Dialogue + QStringLiteral(" accept"), u"");
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  const double cpu =
      seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
  qInfo("runner took %.2f s, of which %.4f s of this process's CPU time", run.seconds, cpu);
  QCOMPARE(run.Record(), QStringList{QStringLiteral("ran accept")});
  QVERIFY2(run.seconds >= 2.0, qPrintable(QString::number(run.seconds)));
  QVERIFY2(cpu < 0.2, qPrintable(QString::number(cpu)));
}

void TestRunner::dialects_data() {
  QTest::addColumn<SudoDialect>("dialect");
  QTest::addColumn<QString>("speaks");   // the stand-in's dialect
  QTest::addColumn<QString>("started");  // the sudo the runner starts
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<bool>("ran");
  QTest::addColumn<QString>("policy");  // what sudoers says of the account, as the stand-in reads it
  const QStringList refusedOnce{QStringLiteral("ask"), QStringLiteral("wrong"), QStringLiteral("ask")};
  const QStringList refusedThrice{QStringLiteral("ask"),   QStringLiteral("wrong"), QStringLiteral("ask"),
                                  QStringLiteral("wrong"), QStringLiteral("ask"),   QStringLiteral("gave up")};
  const QStringList once{QStringLiteral("bad"), QStringLiteral("right")};
  const QStringList thrice{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  const QString macSudo = QStringLiteral("/usr/bin/sudo");
  const QString linuxSudo = QStringLiteral("sudo");
  const QStringList right{QStringLiteral("right")};
  const QStringList notAdministrator{QStringLiteral("ask"), QStringLiteral("not admin")};
  QTest::newRow("macOS: refused, then accepted")
      << MacSudoDialect() << QStringLiteral("macos") << macSudo << once << refusedOnce << true << QString();
  QTest::newRow("macOS: refused three times")
      << MacSudoDialect() << QStringLiteral("macos") << macSudo << thrice << refusedThrice << false << QString();
  QTest::newRow("macOS: the right password of an account that is not an administrator")
      << MacSudoDialect() << QStringLiteral("macos") << macSudo << right << notAdministrator << false
      << QStringLiteral("none");
  // The sudo of macOS 11's first releases reads 255 bytes of a line.
  QTest::newRow("macOS: a password longer than its sudo reads: refused, asked again")
      << MacSudoDialect() << QStringLiteral("macos") << macSudo
      << QStringList{QString(255, QLatin1Char('x')), QStringLiteral("right")}
      << QStringList{QStringLiteral("ask"), QStringLiteral("too long"), QStringLiteral("ask")} << true << QString();
  QTest::newRow("Linux: refused, then accepted")
      << LinuxSudoDialect() << QStringLiteral("linux") << linuxSudo << once << refusedOnce << true << QString();
  QTest::newRow("Linux: refused three times")
      << LinuxSudoDialect() << QStringLiteral("linux") << linuxSudo << thrice << refusedThrice << false << QString();
  QTest::newRow("Linux: the right password of an account that is not an administrator")
      << LinuxSudoDialect() << QStringLiteral("linux") << linuxSudo << right << notAdministrator << false
      << QStringLiteral("none");
}

// Each dialect's sudo is started by its own name, with its environment, and its prompt and
// complaint are understood; a stand-in speaking that dialect takes the place of the program.
void TestRunner::dialects() {
  QFETCH(SudoDialect, dialect);
  QFETCH(QString, speaks);
  QFETCH(QString, started);
  QFETCH(QStringList, answers);
  QFETCH(QStringList, shown);
  QFETCH(bool, ran);
  QFETCH(QString, policy);
  Run run;
  run.dialect = dialect;
  run.launcher.instead[dialect.sudo] = U16(StandIn);
  run.environment = {QStringLiteral("CADENCOR_SUDO_PASSWORD=right"), QStringLiteral("CADENCOR_SUDO_DIALECT=") + speaks};
  if (!policy.isEmpty()) run.environment << QStringLiteral("CADENCOR_SUDO_POLICY=") + policy;
  for (const QString& answer : answers) run.dialogs.answers.push_back(U16(answer));
  run.Go(QString(), QStringLiteral(" -S ") + Dialogue + QStringLiteral(" accept"), u"");
  QCOMPARE(run.launcher.programs, std::vector<std::u16string>{U16(started)});
  QVERIFY(run.launcher.environments == std::vector<decltype(dialect.environment)>{dialect.environment});
  QCOMPARE(run.Told(), Expected(shown));
  QCOMPARE(run.Record(), ran ? QStringList{QStringLiteral("ran accept")} : QStringList());
}

void TestRunner::endsBeforeAnyPrompt_data() {
  QTest::addColumn<QString>("status");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QString>("outcome");
  QTest::newRow("ended well") << QStringLiteral("0") << QStringList() << QStringLiteral("applied");
  QTest::newRow("ended badly") << QStringLiteral("3") << QStringList{QStringLiteral("silent")}
                               << QStringLiteral("failed");
}

void TestRunner::endsBeforeAnyPrompt() {
  QFETCH(QString, status);
  QFETCH(QStringList, shown);
  QFETCH(QString, outcome);
  Run run;
  run.launcher.waitForEnd = true;
  run.dialogs.answers = {u"typed"};
  run.Go(Dialogue, QStringLiteral(" exit ") + status, u"");
  // Ended before the runner first looked: no password asked for, none saved.
  QCOMPARE(run.Told(), Expected(shown));
  QCOMPARE(OutcomeName(run.result.outcome), outcome);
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
  QCOMPARE(run.Told(), Expected({QStringLiteral("not started")}));
  QVERIFY(run.store.stored.empty());
  QCOMPARE(OutcomeName(run.result.outcome), QStringLiteral("failed"));
}

void TestRunner::passwordOnlyOnStandardInput() {
  Run run;
  run.Go(Dialogue, QStringLiteral(" environment"), u"Zq9-s3cret");
  const QStringList seen = run.Record();
  QVERIFY(seen.contains(QStringLiteral("environment")));
  for (const auto& [name, value] : run.dialect.environment) {
    QVERIFY(seen.contains(QString::fromStdString(name + "=" + value)));
  }
  QVERIFY(!seen.join(QLatin1Char('\n')).contains(QStringLiteral("Zq9-s3cret")));
}

void TestRunner::throughStandIns_data() {
  QTest::addColumn<bool>("nopasswd");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<bool>("changed");
  // Run through the sudo stand-in, the pmset stand-in changes the schedule whoever runs the test,
  // as pmset does through sudo.
  QTest::newRow("right password") << false << QStringLiteral("cadencor") << QStringList() << QStringList() << true;
  QTest::newRow("no password needed: none asked, none sent")
      << true << QString() << QStringList{QStringLiteral("typed")} << QStringList() << true;
  QTest::newRow("no password needed, one remembered: none sent")
      << true << QStringLiteral("cadencor") << QStringList() << QStringList() << true;
  QTest::newRow("stale password, right one typed")
      << false << QStringLiteral("old") << QStringList{QStringLiteral("cadencor")}
      << QStringList{QStringLiteral("wrong"), QStringLiteral("ask")} << true;
  QTest::newRow("wrong password, then two wrong typed")
      << false << QStringLiteral("bad") << QStringList{QStringLiteral("x"), QStringLiteral("y")}
      << QStringList{QStringLiteral("wrong"), QStringLiteral("ask"), QStringLiteral("wrong"), QStringLiteral("ask"),
                     QStringLiteral("gave up")}
      << false;
}

// The way the program runs on this machine: "sudo" and "pmset" found on the search path. pmset's
// standard input, which sudo hands on, is kept for a second: no password may reach it.
void TestRunner::throughStandIns() {
  QFETCH(bool, nopasswd);
  QFETCH(QString, password);
  QFETCH(QStringList, answers);
  QFETCH(QStringList, shown);
  QFETCH(bool, changed);
  Run run;
  const QString state = run.dir.filePath(QStringLiteral("pmset-state"));
  const QString calls = run.dir.filePath(QStringLiteral("pmset-calls"));
  const QString input = run.dir.filePath(QStringLiteral("pmset-input"));
  const QString folder = run.dir.filePath(QStringLiteral("bin"));
  QVERIFY(QDir().mkpath(folder));
  QFile pmsetKeepingInput(folder + QStringLiteral("/pmset"));
  QVERIFY(pmsetKeepingInput.open(QIODevice::WriteOnly));
  pmsetKeepingInput.write("#!/bin/sh\ntimeout 1 cat > \"$CADENCOR_TEST_PMSET_INPUT\"\nexec " CADENCOR_STANDIN_DIR
                          "/pmset \"$@\"\n");
  pmsetKeepingInput.close();
  pmsetKeepingInput.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(folder) + ":" CADENCOR_STANDIN_DIR ":" + path);
  run.environment = {QStringLiteral("CADENCOR_SUDO_PASSWORD=cadencor"), QStringLiteral("CADENCOR_PMSET_STATE=") + state,
                     QStringLiteral("CADENCOR_PMSET_LOG=") + calls,
                     QStringLiteral("CADENCOR_TEST_PMSET_INPUT=") + input};
  if (nopasswd) run.environment << QStringLiteral("CADENCOR_SUDO_NOPASSWD=1");
  for (const QString& answer : answers) run.dialogs.answers.push_back(U16(answer));
  ScheduleState schedule;
  schedule.wakeEnabled = true;
  schedule.wakeDays = WeekdayBits(u"MTWRF");
  schedule.wakeHour = 8;
  schedule.offEnabled = true;
  schedule.offType = OffFlag::Shutdown;
  schedule.offDays = EveryDay;
  schedule.offHour = 23;
  schedule.offMinute = 30;
  const std::u16string arguments = SudoParameters(LinuxSudoDialect().pmset, BuildRepeatArguments(schedule));
  QCOMPARE(arguments, std::u16string(u" -S pmset Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00"));
  run.dialect = LinuxSudoDialect();
  run.Go(QString(), QString::fromStdU16String(arguments), U16(password));
  qputenv("PATH", path);
  QCOMPARE(run.Told(), Expected(shown));

  // pmset is reached once when sudo accepts a password, never otherwise.
  QFile log(calls);
  const QByteArray called = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
  const bool accepted = shown.isEmpty() || shown.last() != QLatin1String("gave up");
  QCOMPARE(called,
           accepted ? QByteArray("Repeat wakeorpoweron MTWRF 08:00:00 shutdown MTWRFSU 23:30:00\n") : QByteArray());
  QFile given(input);
  QCOMPARE(given.open(QIODevice::ReadOnly) ? given.readAll() : QByteArray(), QByteArray());

  QProcess pmset;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("CADENCOR_PMSET_STATE"), state);
  pmset.setProcessEnvironment(environment);
  pmset.start(QStringLiteral(CADENCOR_STANDIN_DIR "/pmset"), {QStringLiteral("-g"), QStringLiteral("sched")});
  QVERIFY(pmset.waitForFinished());
  const QString listing = QString::fromUtf8(pmset.readAllStandardOutput());
  QCOMPARE(listing.contains(QStringLiteral("  wakepoweron at 8:00AM weekdays only\n  shutdown at 11:30PM every day")),
           changed);
}

QTEST_GUILESS_MAIN(TestRunner)
#include "test_runner.moc"
