#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/head_start_launcher.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_text.h"

using namespace cadencor;

Q_DECLARE_METATYPE(std::u16string)

namespace {

// True once the child has been reaped; looks without reaping it (WNOWAIT).
bool Reaped(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

pid_t PidOf(const std::unique_ptr<ChildProcess>& child) { return dynamic_cast<const PosixChildProcess&>(*child).Pid(); }

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Notes when the waits let the program answer the system.
class AnswerLog final : public WhileWaiting {
 public:
  std::vector<std::chrono::steady_clock::time_point> answers;
  void Answer() override { answers.push_back(std::chrono::steady_clock::now()); }

  // The longest time without an answer from start to end, in seconds.
  double LongestGap(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end) const {
    double longest = 0;
    auto last = start;
    for (const auto& at : answers) {
      longest = std::max(longest, Seconds(at - last));
      last = at;
    }
    return std::max(longest, Seconds(end - last));
  }
};

// Starts children for real and counts the starts.
class CountingLauncher final : public ProcessLauncher {
 public:
  int starts = 0;
  std::vector<pid_t> pids;  // of the children started
  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override {
    ++starts;
    std::unique_ptr<ChildProcess> child = real_.Start(program, parameters, options);
    if (child) pids.push_back(dynamic_cast<const PosixChildProcess&>(*child).Pid());
    return child;
  }

 private:
  PosixProcessLauncher real_;
};

}  // namespace

class TestProcess : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();

  void startFailures_data();
  void startFailures();
  void startsByNameAndByPath();
  void linesInOrder();
  void largeOutput_data();
  void largeOutput();
  void environmentAndDirectory();
  void writeLine();
  void closeInput();
  void writeToClosedInputSurvives();
  void childGetsDefaultSigpipe();
  void noDescriptorLeaks();
  void noZombieAfterClose_data();
  void noZombieAfterClose();
  void readErrorLine();
  void readErrorLineWithoutPipe();
  void outputAvailable();
  void runningEndsWithOutputNotWithTheChild();
  void waitForExit_data();
  void waitForExit();
  void waitForExitIsBounded();
  void waitForErrorLineOrEnd_data();
  void waitForErrorLineOrEnd();
  void stop_data();
  void stop();
  void waitsAnswerTheSystem_data();
  void promptTakenLeavesLaterLinesWhole();
  void terminationSignalWaitsForTheChild_data();
  void terminationSignalWaitsForTheChild();
  void waitsAnswerTheSystem();
  void answeringEndsWithItsScope();
  void headStart_data();
  void headStart();

 private:
  // Writes an executable shell script into the temporary folder and gives its path.
  std::u16string Script(const QString& name, const QByteArray& body);
  std::unique_ptr<ChildProcess> Run(const QByteArray& body, StartOptions options = {});

  QTemporaryDir dir_;
  PosixProcessLauncher launcher_;
  int scripts_ = 0;
};

void TestProcess::initTestCase() { QVERIFY(dir_.isValid()); }

std::u16string TestProcess::Script(const QString& name, const QByteArray& body) {
  const QString path = dir_.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  file.write("#!/bin/sh\n" + body + "\n");
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return U16(path);
}

std::unique_ptr<ChildProcess> TestProcess::Run(const QByteArray& body, StartOptions options) {
  const std::u16string path = Script(QStringLiteral("script%1").arg(++scripts_), body);
  return launcher_.Start(path, u"", options);
}

void TestProcess::startFailures_data() {
  QTest::addColumn<QString>("program");
  QTest::newRow("empty name") << QString();
  QTest::newRow("name not on the search path") << QStringLiteral("cadencor-no-such-program");
  QTest::newRow("missing path") << dir_.filePath(QStringLiteral("missing"));
  QTest::newRow("folder") << dir_.path();
  QTest::newRow("file without execute permission") << QStringLiteral("plain");
}

void TestProcess::startFailures() {
  QFETCH(QString, program);
  if (program == QStringLiteral("plain")) {
    program = dir_.filePath(program);
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho hi\n");
  }
  QVERIFY(launcher_.Start(U16(program), u" -g sched", {}) == nullptr);
}

void TestProcess::startsByNameAndByPath() {
  // A name without "/" is looked up on the search path, with the parameter string split.
  auto byName = launcher_.Start(u"sh", u" -c \"printf '%s|' $0 $1; echo\"  first\tsecond", {});
  QVERIFY(byName != nullptr);
  QCOMPARE(Q(byName->ReadLine()), QStringLiteral("first|second|"));
  QCOMPARE(Q(byName->ReadLine()), QString());
  QVERIFY(!byName->Running());

  auto byPath = launcher_.Start(Script(QStringLiteral("args"), "printf '%s|' \"$@\"; echo"), u"a \"b c\" d", {});
  QVERIFY(byPath != nullptr);
  QCOMPARE(Q(byPath->ReadLine()), QStringLiteral("a|b c|d|"));
}

void TestProcess::linesInOrder() {
  auto child = Run("printf 'one\\ntwo\\r\\n\\n\\303\\251t\\303\\251 \\342\\202\\254\\nlast without line feed'");
  QVERIFY(child != nullptr);
  const QStringList expected{QStringLiteral("one"), QStringLiteral("two\r"), QString(), QStringLiteral("été €"),
                             QStringLiteral("last without line feed")};
  for (const QString& line : expected) {
    QVERIFY(child->Running());
    QCOMPARE(Q(child->ReadLine()), line);
  }
  QVERIFY(!child->Running());
  QCOMPARE(Q(child->ReadLine()), QString());
}

void TestProcess::largeOutput_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<qint64>("lines");
  QTest::addColumn<qint64>("characters");
  QTest::newRow("1 MiB in lines") << QByteArray("yes " + QByteArray(63, 'x') + " | head -n 16384") << qint64(16384)
                                  << qint64(16384 * 63);
  QTest::newRow("1 MiB in one line") << QByteArray("head -c 1048576 /dev/zero | tr '\\000' a") << qint64(1)
                                     << qint64(1048576);
}

void TestProcess::largeOutput() {
  QFETCH(QByteArray, body);
  QFETCH(qint64, lines);
  QFETCH(qint64, characters);
  auto child = Run(body);
  QVERIFY(child != nullptr);
  qint64 gotLines = 0;
  qint64 gotCharacters = 0;
  while (child->Running()) {
    const std::u16string line = child->ReadLine();
    if (line.empty()) continue;  // end of output reached inside ReadLine
    ++gotLines;
    gotCharacters += static_cast<qint64>(line.size());
  }
  QCOMPARE(gotLines, lines);
  QCOMPARE(gotCharacters, characters);
}

void TestProcess::environmentAndDirectory() {
  const QByteArray home = qgetenv("HOME");
  StartOptions options;
  options.environment = {{"CADENCOR_TEST_VALUE", "\xc3\xa9t\xc3\xa9 a=b"}, {"HOME", "/nowhere"}};
  auto child = Run("printf '%s\\n' \"$CADENCOR_TEST_VALUE\" \"$HOME\" \"${PATH:+path}\" \"$(pwd)\"", options);
  QVERIFY(child != nullptr);
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("été a=b"));
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("/nowhere"));
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("path"));
  QCOMPARE(Q(child->ReadLine()), QDir::currentPath());
  QCOMPARE(qgetenv("HOME"), home);  // only the child's environment changes
}

void TestProcess::writeLine() {
  StartOptions options;
  options.pipeInput = true;
  auto child =
      Run("IFS= read -r line; printf '%s|\\n' \"$line\"; IFS= read -r line; printf '%s|\\n' \"$line\"", options);
  QVERIFY(child != nullptr);
  const std::u16string password = u"mot de passe é€ \U0001F600 ";
  child->WriteLine(password);
  child->WriteLine(u"");
  QCOMPARE(child->ReadLine(), password + u"|");
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("|"));
}

void TestProcess::closeInput() {
  StartOptions options;
  options.pipeInput = true;
  auto child = Run("cat; echo end", options);
  QVERIFY(child != nullptr);
  child->WriteLine(u"a");
  child->WriteLine(u"b");
  child->CloseInput();
  child->WriteLine(u"lost");  // after closing, writes go nowhere
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("a"));
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("b"));
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("end"));
  QCOMPARE(Q(child->ReadLine()), QString());  // waits for the end of output
  QVERIFY(!child->Running());
}

void TestProcess::writeToClosedInputSurvives() {
  StartOptions options;
  options.pipeInput = true;
  auto child = Run("exec 0<&-; echo closed; sleep 0.2; exit 5", options);
  QVERIFY(child != nullptr);
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("closed"));
  for (int i = 0; i < 5; ++i) child->WriteLine(u"password");
  child->WriteLine(std::u16string(300000, u'x'));  // more than a pipe holds
  sigset_t pending;
  sigpending(&pending);
  QVERIFY(sigismember(&pending, SIGPIPE) == 0);  // nothing left to strike later
  QCOMPARE(child->WaitForExit(5000), std::optional<int>(5));
}

void TestProcess::childGetsDefaultSigpipe() {
  if (!QFile::exists(QStringLiteral("/proc/self/status"))) QSKIP("needs /proc");
  auto child = Run("exec grep '^SigIgn:' /proc/self/status");
  QVERIFY(child != nullptr);
  const QString line = Q(child->ReadLine());
  bool ok = false;
  const qulonglong ignored = line.section(QLatin1Char('\t'), 1).trimmed().toULongLong(&ok, 16);
  QVERIFY2(ok, qPrintable(line));
  QCOMPARE(ignored & (1ull << (SIGPIPE - 1)), 0ull);
}

void TestProcess::noDescriptorLeaks() {
  if (!QFile::exists(QStringLiteral("/proc/self/fd"))) QSKIP("needs /proc");
  StartOptions all;
  all.pipeInput = all.pipeError = true;
  // Another child's pipes are open in this process meanwhile, and so is a plain descriptor.
  auto other = Run("cat", all);
  QVERIFY(other != nullptr);
  const int plain = ::open("/dev/null", O_RDONLY);
  QVERIFY(plain >= 0);
  auto child = Run("exec ls /proc/self/fd", all);
  QVERIFY(child != nullptr);
  QStringList fds;
  while (child->Running()) {
    const QString line = Q(child->ReadLine());
    if (!line.isEmpty()) fds << line;
  }
  ::close(plain);
  // 0 to 2 are the pipes; 3 is the folder that ls itself has open.
  QCOMPARE(fds, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

void TestProcess::noZombieAfterClose_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("readToEnd");
  QTest::addColumn<bool>("reapedAtClose");
  QTest::newRow("output read to the end") << QByteArray("echo hi") << true << true;
  QTest::newRow("child ends when its input closes") << QByteArray("cat") << false << true;
  QTest::newRow("child outlives Close") << QByteArray("exec 0<&- 1>&-; sleep 0.4") << false << false;
}

void TestProcess::noZombieAfterClose() {
  QFETCH(QByteArray, body);
  QFETCH(bool, readToEnd);
  QFETCH(bool, reapedAtClose);
  StartOptions options;
  options.pipeInput = true;
  auto child = Run(body, options);
  QVERIFY(child != nullptr);
  const pid_t pid = PidOf(child);
  if (readToEnd) {
    while (child->Running()) child->ReadLine();
  }
  child->Close();
  QCOMPARE(Reaped(pid), reapedAtClose);
  // One still running is reaped by a later start once it has ended.
  QTRY_VERIFY_WITH_TIMEOUT(launcher_.Start(u"true", u"", {}) != nullptr && Reaped(pid), 5000);
}

void TestProcess::readErrorLine() {
  StartOptions options;
  options.pipeInput = options.pipeError = true;
  // The sudo dialogue: a prompt without line end, a complaint after each answer, prompt again.
  auto child =
      Run("printf 'Password:' >&2; echo prompted\n"
          "read answer; printf 'Sorry, try again.\\nPassword:' >&2; echo answered\n"
          "read answer; printf 'one\\r\\ntwo\\n' >&2; echo done",
          options);
  QVERIFY(child != nullptr);
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("prompted"));
  QCOMPARE(Q(child->ReadErrorLine()), QString());  // only the prompt: held back
  child->WriteLine(u"wrong");
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("answered"));
  QCOMPARE(Q(child->ReadErrorLine()), QStringLiteral("Password:Sorry, try again."));
  QCOMPARE(Q(child->ReadErrorLine()), QString());
  child->WriteLine(u"again");
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("done"));
  QCOMPARE(Q(child->ReadErrorLine()), QStringLiteral("Password:one\r"));  // one line per call
  QCOMPARE(Q(child->ReadErrorLine()), QStringLiteral("two"));
  QCOMPARE(Q(child->ReadErrorLine()), QString());
}

void TestProcess::readErrorLineWithoutPipe() {
  auto child = Run("echo out");
  QVERIFY(child != nullptr);
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("out"));
  QCOMPARE(Q(child->ReadErrorLine()), QString());
}

void TestProcess::outputAvailable() {
  StartOptions options;
  options.pipeInput = true;
  auto child = Run("read go; echo hi; read stop", options);
  QVERIFY(child != nullptr);
  QVERIFY(!child->OutputAvailable());
  QVERIFY(child->Running());  // silent but open: at once true
  child->WriteLine(u"go");
  QTRY_VERIFY_WITH_TIMEOUT(child->OutputAvailable(), 5000);
  QCOMPARE(Q(child->ReadLine()), QStringLiteral("hi"));
  QVERIFY(!child->OutputAvailable());
  child->CloseInput();
  QTRY_VERIFY_WITH_TIMEOUT(!child->Running(), 5000);
  QVERIFY(!child->OutputAvailable());
}

void TestProcess::runningEndsWithOutputNotWithTheChild() {
  // The end of output is no sign that the child has gone: Running does not wait for it, and the
  // wait for the exit has its bound.
  auto child = Run("exec 1>&-; sleep 0.3; exit 4");
  QVERIFY(child != nullptr);
  const auto begin = std::chrono::steady_clock::now();
  while (child->Running()) child->ReadLine();
  QVERIFY(Seconds(std::chrono::steady_clock::now() - begin) < 0.25);
  QCOMPARE(child->WaitForExit(0), std::nullopt);
  QCOMPARE(child->WaitForExit(5000), std::optional<int>(4));
}

void TestProcess::waitForExit_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("status");
  QTest::newRow("success") << QByteArray("exit 0") << 0;
  QTest::newRow("failure") << QByteArray("exit 3") << 3;
  QTest::newRow("terminated") << QByteArray("kill -TERM $$") << 128 + SIGTERM;
  QTest::newRow("killed") << QByteArray("kill -KILL $$") << 128 + SIGKILL;
}

void TestProcess::waitForExit() {
  QFETCH(QByteArray, body);
  QFETCH(int, status);
  auto child = Run(body);
  QVERIFY(child != nullptr);
  QCOMPARE(child->WaitForExit(5000), std::optional<int>(status));
  QVERIFY(!child->Running());
}

void TestProcess::waitForExitIsBounded() {
  StartOptions options;
  options.pipeInput = true;
  auto child = Run("read line; exit 2", options);
  QVERIFY(child != nullptr);
  const auto begin = std::chrono::steady_clock::now();
  QCOMPARE(child->WaitForExit(100), std::nullopt);
  QVERIFY(Seconds(std::chrono::steady_clock::now() - begin) < 3.0);
  child->CloseInput();
  QCOMPARE(child->WaitForExit(5000), std::optional<int>(2));
}

void TestProcess::waitForErrorLineOrEnd_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("prompt");
  // What the waits of 500 ms gave in turn, "line TEXT" (then read), "prompt TEXT" (then taken),
  // until "ended" or "timed out".
  QTest::addColumn<QStringList>("waits");
  QTest::addColumn<double>("atLeast");  // seconds the waits must have slept in all
  QTest::addColumn<QString>("output");  // the first output line, kept for ReadLine
  QTest::addColumn<int>("status");      // -1: still running
  const QString password = QStringLiteral("Password: ");
  const QString ended = QStringLiteral("ended");
  const QString timedOut = QStringLiteral("timed out");
  const QString line = QStringLiteral("line ");
  const QString prompted = QStringLiteral("prompt ") + password;
  QTest::newRow("error line after a while")
      << QByteArray("echo out; sleep 0.3; printf 'Password: Sorry, try again.\nPassword: ' >&2; exec sleep 5")
      << QString() << QStringList{line + QStringLiteral("Password: Sorry, try again."), timedOut} << 0.75
      << QStringLiteral("out") << -1;
  QTest::newRow("error line, then the prompt waited for")
      << QByteArray("sleep 0.3; printf 'Password: Sorry, try again.\nPassword: ' >&2; exec sleep 5") << password
      << QStringList{line + QStringLiteral("Password: Sorry, try again."), prompted, timedOut} << 0.75 << QString()
      << -1;
  QTest::newRow("a prompt not waited for is no line, the end is")
      << QByteArray("printf 'Password:' >&2; sleep 0.3; exit 3") << QString() << QStringList{ended} << 0.25 << QString()
      << 3;
  QTest::newRow("the prompt, then the end") << QByteArray("printf 'Password: ' >&2; sleep 0.3; exit 3") << password
                                            << QStringList{prompted, ended} << 0.25 << QString() << 3;
  QTest::newRow("the prompt in pieces") << QByteArray(
                                               "printf 'Pass' >&2; sleep 0.3; printf 'word: ' >&2; sleep 0.3; exit 0")
                                        << password << QStringList{prompted, ended} << 0.55 << QString() << 0;
  QTest::newRow("a partial line that is not the prompt")
      << QByteArray("printf 'Password: x' >&2; exec sleep 5") << password << QStringList{timedOut} << 0.45 << QString()
      << -1;
  QTest::newRow("complete lines before the prompt")
      << QByteArray("printf '\nWe trust you\n\nPassword: ' >&2; exec sleep 5") << password
      << QStringList{line, line + QStringLiteral("We trust you"), line, prompted, timedOut} << 0.45 << QString() << -1;
  QTest::newRow("a prompt beyond ASCII") << QByteArray("printf 'Mot de passe \303\240 saisir : ' >&2; exit 0")
                                         << QStringLiteral("à saisir : ")
                                         << QStringList{QStringLiteral("prompt Mot de passe à saisir : "), ended} << 0.0
                                         << QString() << 0;
  QTest::newRow("output only, then the end")
      << QByteArray("echo hi; exit 0") << password << QStringList{ended} << 0.0 << QStringLiteral("hi") << 0;
  QTest::newRow("output closed early: the exit is waited for")
      << QByteArray("exec 1>&-; sleep 0.3; exit 4") << QString() << QStringList{ended} << 0.25 << QString() << 4;
  QTest::newRow("outputs closed, the child lives on: no end")
      << QByteArray("exec 1>&- 2>&-; exec sleep 5") << password << QStringList{timedOut} << 0.45 << QString() << -1;
  QTest::newRow("nothing at all") << QByteArray("exec sleep 5") << password << QStringList{timedOut} << 0.45
                                  << QString() << -1;
}

void TestProcess::waitForErrorLineOrEnd() {
  QFETCH(QByteArray, body);
  QFETCH(QString, prompt);
  QFETCH(QStringList, waits);
  QFETCH(double, atLeast);
  QFETCH(QString, output);
  QFETCH(int, status);
  StartOptions options;
  options.pipeInput = options.pipeError = true;
  auto child = Run(body, options);
  QVERIFY(child != nullptr);
  const auto begin = std::chrono::steady_clock::now();
  QStringList seen;
  while (seen.size() < 10) {
    const ChildProgress progress = child->WaitForErrorLineOrEnd(500, U16(prompt));
    if (progress == ChildProgress::ErrorLine) {
      seen << QStringLiteral("line ") + Q(child->ReadErrorLine());
    } else if (progress == ChildProgress::Prompt) {
      seen << QStringLiteral("prompt ") + Q(child->TakePartialErrorLine());
    } else {
      seen << (progress == ChildProgress::Ended ? QStringLiteral("ended") : QStringLiteral("timed out"));
      break;
    }
  }
  const double waited = Seconds(std::chrono::steady_clock::now() - begin);
  QCOMPARE(seen, waits);
  QVERIFY2(waited >= atLeast && waited < 3.0, qPrintable(QString::number(waited)));
  QCOMPARE(child->WaitForExit(0), status < 0 ? std::nullopt : std::optional<int>(status));
  if (!output.isEmpty()) QCOMPARE(Q(child->ReadLine()), output);
  const pid_t pid = PidOf(child);
  child->Stop(1000);
  QVERIFY(Reaped(pid));
}

void TestProcess::stop_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("killed");
  QTest::addColumn<int>("status");
  QTest::addColumn<double>("atLeast");  // seconds Stop took
  QTest::newRow("ends when asked") << QByteArray("exec sleep 30") << false << 128 + SIGTERM << 0.0;
  QTest::newRow("outputs closed, ends when asked")
      << QByteArray("exec 0<&- 1>&- 2>&-; exec sleep 30") << false << 128 + SIGTERM << 0.0;
  // An ignored signal stays ignored across exec.
  QTest::newRow("ignores the request: killed after the grace")
      << QByteArray("trap '' TERM; exec sleep 30") << true << 128 + SIGKILL << 0.45;
  QTest::newRow("already ended: nothing to ask") << QByteArray("exit 7") << false << 7 << 0.0;
}

void TestProcess::stop() {
  QFETCH(QByteArray, body);
  QFETCH(bool, killed);
  QFETCH(int, status);
  QFETCH(double, atLeast);
  StartOptions options;
  options.pipeInput = options.pipeError = true;
  auto child = Run(body, options);
  QVERIFY(child != nullptr);
  const pid_t pid = PidOf(child);
  if (status < 128) {
    QVERIFY(child->WaitForExit(5000));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // its trap set, its exec done
  }
  const auto begin = std::chrono::steady_clock::now();
  QCOMPARE(child->Stop(500), killed);
  const double took = Seconds(std::chrono::steady_clock::now() - begin);
  QVERIFY2(took >= atLeast && took < 3.0, qPrintable(QString::number(took)));
  QVERIFY(Reaped(pid));
  QCOMPARE(child->WaitForExit(0), std::optional<int>(status));
  QVERIFY(!child->Stop(500));  // once reaped, nothing is signalled again
}

// After a prompt is taken from the buffer (answered), a line shorter than the prompt is a line of
// its own, not the start of the next one.
void TestProcess::promptTakenLeavesLaterLinesWhole() {
  LineBuffer buffer;
  buffer.data = "[sudo] password for someone: ";
  QVERIFY(!buffer.HasLine());
  QVERIFY(buffer.PartialEndsWith(": "));
  QCOMPARE(buffer.TakePartial(), std::string("[sudo] password for someone: "));
  buffer.data += "no\nSorry, try again.\n";
  QCOMPARE(buffer.TakeLine(), std::optional<std::string>("no"));
  QCOMPARE(buffer.TakeLine(), std::optional<std::string>("Sorry, try again."));
  QVERIFY(!buffer.TakeLine().has_value());
}

void TestProcess::terminationSignalWaitsForTheChild_data() {
  QTest::addColumn<int>("signal");
  QTest::addColumn<bool>("deaf");         // the child ignores it, and must be killed past the grace
  QTest::addColumn<bool>("otherThread");  // it comes to another thread of the program
  QTest::newRow("SIGTERM") << int(SIGTERM) << false << false;
  QTest::newRow("SIGINT") << int(SIGINT) << false << false;
  QTest::newRow("SIGHUP") << int(SIGHUP) << false << false;
  QTest::newRow("SIGTERM, a child deaf to it") << int(SIGTERM) << true << false;
  // Handled there, the program's own thread would see the child end meanwhile, and go on (here,
  // to end with status 0) before the handler is done.
  QTest::newRow("SIGTERM come to another thread: handled on the program's") << int(SIGTERM) << false << true;
}

// A termination signal while a child runs (sudo, then pmset) is passed on to it, and the program
// ends by that signal only once the child has: none is left to change the schedule afterwards.
void TestProcess::terminationSignalWaitsForTheChild() {
  QFETCH(int, signal);
  QFETCH(bool, deaf);
  QFETCH(bool, otherThread);
  const QString record = dir_.filePath(QStringLiteral("signal-record-%1").arg(++scripts_));
  const QByteArray trap = deaf ? QByteArray("trap '' TERM INT HUP")
                               : "trap 'echo got >>" + QFile::encodeName(record) + "; sleep 0.5; echo ended >>" +
                                     QFile::encodeName(record) + "; exit 0' TERM INT HUP";
  const std::u16string script =
      Script(QStringLiteral("signalled%1").arg(scripts_),
             trap + "\necho $$ >" + QFile::encodeName(record) + ".pid\nwhile :; do sleep 0.1; done");
  QProcess program;
  QStringList parameters{QString::fromStdU16String(script)};
  if (otherThread) parameters << QString::number(signal);
  program.start(QStringLiteral(CADENCOR_SIGNAL_CHILD), parameters);
  QVERIFY(program.waitForReadyRead(5000));
  QCOMPARE(program.readAllStandardOutput().trimmed(), QByteArray("waiting"));
  const auto pidOf = [&record] {
    QFile file(record + QStringLiteral(".pid"));
    return file.open(QIODevice::ReadOnly) ? static_cast<pid_t>(file.readAll().trimmed().toInt()) : pid_t{0};
  };
  pid_t child = 0;
  QTRY_VERIFY((child = pidOf()) > 0);
  QTest::qWait(200);  // the trap set
  const auto sent = std::chrono::steady_clock::now();
  if (otherThread) {
    program.write("go\n");
  } else {
    ::kill(static_cast<pid_t>(program.processId()), signal);
  }
  QVERIFY(program.waitForFinished(10000));
  const double took = Seconds(std::chrono::steady_clock::now() - sent);
  // Ended by the signal itself, as it would have without children.
  QCOMPARE(program.exitStatus(), QProcess::CrashExit);
  QCOMPARE(program.exitCode(), signal);
  // The child had its say before the program went, and is gone.
  if (!deaf) {
    QFile said(record);
    QVERIFY(said.open(QIODevice::ReadOnly));
    QCOMPARE(said.readAll(), QByteArray("got\nended\n"));
    QVERIFY2(took >= 0.4, qPrintable(QString::number(took)));
  } else {
    QVERIFY2(took >= StopGraceMs / 1000.0 - 0.1, qPrintable(QString::number(took)));
  }
  QTRY_VERIFY(::kill(child, 0) != 0);
}

void TestProcess::waitsAnswerTheSystem_data() {
  QTest::addColumn<QString>("wait");
  QTest::newRow("a silent child, for its next line") << QStringLiteral("line");
  QTest::newRow("a child that closed its outputs, for its end") << QStringLiteral("end");
  QTest::newRow("a child asked to stop, for its end") << QStringLiteral("stop");
}

// Every wait on a child stops in slices to let the program answer: a child silent for a second
// gets answers all along, none more than a few slices apart.
void TestProcess::waitsAnswerTheSystem() {
  QFETCH(QString, wait);
  PosixProcessLauncher launcher;
  AnswerLog log;
  launcher.AnswerWhileWaiting(&log);
  const std::u16string script = Script(QStringLiteral("silent-%1").arg(wait),
                                       wait == QLatin1String("end")    ? "exec >/dev/null 2>&1; sleep 1"
                                       : wait == QLatin1String("stop") ? "trap 'sleep 1; exit 0' TERM; sleep 5 & wait"
                                                                       : "sleep 1; echo done >&2; sleep 5");
  std::unique_ptr<ChildProcess> child =
      launcher.Start(script, u"", {.pipeInput = true, .pipeError = true, .environment = {}});
  QVERIFY(child != nullptr);
  if (wait == QLatin1String("stop")) QTest::qWait(200);  // the trap set
  const auto start = std::chrono::steady_clock::now();
  if (wait == QLatin1String("line")) {
    QCOMPARE(child->WaitForErrorLineOrEnd(5000, u""), ChildProgress::ErrorLine);
  } else if (wait == QLatin1String("end")) {
    QVERIFY(child->WaitForExit(5000).has_value());
  } else {
    QVERIFY(!child->Stop(StopGraceMs));
  }
  const auto end = std::chrono::steady_clock::now();
  QVERIFY2(Seconds(end - start) >= 0.9, "the child did not keep the wait going");
  // Slices of AnswerEveryMs: some twenty in the second; a loaded machine may stretch a few. The
  // interface promises an answer within 100 ms, ten in that second at the very least.
  const QString said =
      QStringLiteral("%1 answers, the longest gap %2 s").arg(log.answers.size()).arg(log.LongestGap(start, end));
  QVERIFY2(log.answers.size() >= 10, qPrintable(said));
  child->Close();
}

// The answering is taken back as its scope ends, before what answers goes: a wait after it, such
// as a child's closing as the launcher goes, only sleeps.
void TestProcess::answeringEndsWithItsScope() {
  PosixProcessLauncher launcher;
  AnswerLog log;
  const std::u16string script = Script(QStringLiteral("silent-a-while"), "exec >/dev/null 2>&1; sleep 0.3");
  {
    const AnsweringWhileWaiting answering(launcher, log);
    std::unique_ptr<ChildProcess> child = launcher.Start(script, u"", {});
    QVERIFY(child != nullptr);
    QVERIFY(child->WaitForExit(5000).has_value());
    QVERIFY(!log.answers.empty());
  }
  log.answers.clear();
  std::unique_ptr<ChildProcess> child = launcher.Start(script, u"", {});
  QVERIFY(child != nullptr);
  QVERIFY(child->WaitForExit(5000).has_value());
  QVERIFY(log.answers.empty());
}

void TestProcess::headStart_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QString>("parameters");
  QTest::addColumn<bool>("pipeError");  // of the later start; the early one pipes nothing
  QTest::addColumn<bool>("startTwice");
  QTest::addColumn<int>("starts");  // through the launcher, the early start included
  QTest::addColumn<bool>("early");  // whether the first later start got the early child
  const QString clock = QStringLiteral(" -c \"date +%s%N\"");
  QTest::newRow("same command: the child started ahead") << "sh" << clock << false << false << 1 << true;
  QTest::newRow("same command twice: a new child the second time") << "sh" << clock << false << true << 2 << true;
  QTest::newRow("other parameters: a new child")
      << "sh" << QStringLiteral(" -c \"date +%s%N;:\"") << false << false << 2 << false;
  QTest::newRow("other options: a new child") << "sh" << clock << true << false << 2 << false;
  QTest::newRow("early start failed: started again") << "/nonexistent/sh" << clock << false << false << 2 << false;
}

void TestProcess::headStart() {
  QFETCH(QString, program);
  QFETCH(QString, parameters);
  QFETCH(bool, pipeError);
  QFETCH(bool, startTwice);
  QFETCH(int, starts);
  QFETCH(bool, early);
  CountingLauncher counting;
  HeadStartLauncher launcher(counting, U16(program), U16(QStringLiteral(" -c \"date +%s%N\"")));
  QCOMPARE(counting.starts, 1);
  // The early child has run (and ended, left for the launcher to reap) before the later start.
  if (!counting.pids.empty()) {
    siginfo_t info{};
    QVERIFY(::waitid(P_PID, static_cast<id_t>(counting.pids.front()), &info, WEXITED | WNOWAIT) == 0);
  }
  // Nanoseconds since the epoch, as date prints them in the child.
  const qint64 asked =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  StartOptions options;
  options.pipeError = pipeError;
  const std::unique_ptr<ChildProcess> child = launcher.Start(U16(program), U16(parameters), options);
  if (startTwice) {
    const std::unique_ptr<ChildProcess> second = launcher.Start(U16(program), U16(parameters), options);
    QVERIFY(second);
    QVERIFY(second->ReadLine().size() > 10);
  }
  QCOMPARE(counting.starts, starts);
  if (program.startsWith(QLatin1String("/nonexistent"))) {
    QVERIFY(!child);
    return;
  }
  QVERIFY(child);
  const qint64 ran = Q(child->ReadLine()).toLongLong();
  QVERIFY(ran > 0);
  QCOMPARE(ran < asked, early);
}

QTEST_APPLESS_MAIN(TestProcess)
#include "test_process.moc"
