// The program from start-up to the end of "Appliquer", with the pmset and sudo stand-ins as real
// children: when the remembered password is read, and the pointer while the run works.
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "app/identifiers.h"
#include "app/shell.h"
#include "platform/platform.h"
#include "platform/posix/posix_process.h"
#include "platform/qt/qt_toolkit.h"
#include "tests/support/fakes.h"
#include "tests/support/test_program.h"

using namespace cadencor;
using namespace cadencor::testing;

namespace {

constexpr char16_t StandInPassword[] = u"cadencor";

// "wait" under the wait cursor, "pointer" without an override.
QString Pointer() {
  const QCursor* cursor = QApplication::overrideCursor();
  // Qt returns null while no override is set. A shape that is neither gives "other", so an
  // unexpected cursor fails the comparison and doesn't pass for one of the two.
  if (cursor == nullptr) return QStringLiteral("pointer");
  return cursor->shape() == Qt::WaitCursor ? QStringLiteral("wait") : QStringLiteral("other");
}

// What the pointer was at each step the user can see: the dialogs, and sudo's start and each
// line written to it.
struct PointerLog {
  QStringList steps;
  // The pointer is read at the moment of the call, so a caller must add its step before it
  // forwards the action; an entry then reads, for example, "sudo answered wait".
  void Add(const QString& step) { steps << step + QLatin1Char(' ') + Pointer(); }
};

// Wraps the scripted dialogs: each call is logged first, then forwarded, so the entry holds the
// pointer as the dialog is about to open. It keeps references only; the dialogs and the log must
// outlive it.
class LoggedDialogs final : public Dialogs {
 public:
  LoggedDialogs(ScriptedDialogs& dialogs, PointerLog& log) : dialogs_(dialogs), log_(log) {}
  void Message(const std::u16string& title, const std::u16string& text) override {
    log_.Add(QStringLiteral("message"));
    dialogs_.Message(title, text);
  }
  std::u16string AskPassword(const std::u16string& title, const std::u16string& message,
                             const std::u16string& initial) override {
    log_.Add(QStringLiteral("password dialog"));
    return dialogs_.AskPassword(title, message, initial);
  }
  int Ask(const Question& question) override {
    log_.Add(QStringLiteral("question"));
    return dialogs_.Ask(question);
  }
  std::optional<std::u16string> AskSavePath(const std::u16string& title, const std::u16string& fileName) override {
    log_.Add(QStringLiteral("save dialog"));
    return dialogs_.AskSavePath(title, fileName);
  }

 private:
  ScriptedDialogs& dialogs_;
  PointerLog& log_;
};

// Owns the real child and passes every call through unchanged; writing a line is the one call that
// also leaves a step in the log.
class LoggedChild final : public ChildProcess {
 public:
  LoggedChild(std::unique_ptr<ChildProcess> child, PointerLog& log) : child_(std::move(child)), log_(log) {}
  bool Running() override { return child_->Running(); }
  bool OutputAvailable() override { return child_->OutputAvailable(); }
  std::u16string ReadLine() override { return child_->ReadLine(); }
  std::u16string ReadErrorLine() override { return child_->ReadErrorLine(); }
  std::u16string TakePartialErrorLine() override { return child_->TakePartialErrorLine(); }
  void WriteLine(const std::u16string& text) override {
    // The text is left out of the log, so a refused password and an accepted one leave the same
    // step. The order of the steps tells them apart.
    log_.Add(QStringLiteral("sudo answered"));
    child_->WriteLine(text);
  }
  void CloseInput() override { child_->CloseInput(); }
  std::optional<int> WaitForExit(int timeoutMs) override { return child_->WaitForExit(timeoutMs); }
  ChildProgress WaitForErrorLineOrEnd(int timeoutMs, const std::u16string& prompt) override {
    return child_->WaitForErrorLineOrEnd(timeoutMs, prompt);
  }
  bool Stop(int graceMs) override { return child_->Stop(graceMs); }
  void Close() override { child_->Close(); }

 private:
  std::unique_ptr<ChildProcess> child_;
  PointerLog& log_;
};

// Real children; sudo's are logged.
class LoggedLauncher final : public ProcessLauncher {
 public:
  explicit LoggedLauncher(PointerLog& log) : log_(log) {}
  std::unique_ptr<ChildProcess> Start(const std::u16string& program, const std::u16string& parameters,
                                      const StartOptions& options) override {
    std::unique_ptr<ChildProcess> child = real_.Start(program, parameters, options);
    // Other programs, and a sudo that failed to start, go back unwrapped. A "sudo started" entry
    // therefore means that a child really exists.
    if (program != u"sudo" || !child) return child;
    log_.Add(QStringLiteral("sudo started"));
    return std::make_unique<LoggedChild>(std::move(child), log_);
  }

 private:
  PointerLog& log_;
  PosixProcessLauncher real_;
};

// One run of the whole program on the offscreen platform, the schedule in a scratch state file.
struct Run {
  QTemporaryDir dir;
  // Declared before the dialogs and the launcher, which hold references to it: members are built
  // in this order and destroyed in reverse.
  PointerLog log;
  QtToolkit toolkit{LinuxPlatform()};
  ScriptedDialogs scripted;
  LoggedDialogs dialogs{scripted, log};
  LoggedLauncher processes{log};
  MemoryCredentialStore credentials;
  std::vector<std::u16string> commandLine;
  ServicesBuilder services;
  // Store reads made before the main window was first shown.
  int findsAtStart = -1;

  QString StatePath() const { return dir.filePath(QStringLiteral("pmset-state")); }

  // Starts from the sample schedule (both rows ticked); `during` acts once the window is shown.
  int Go(const std::function<void(Program&)>& during) {
    // QFile::copy refuses to overwrite, so a state file left by an earlier call has to go first.
    QFile::remove(StatePath());
    // -1 is no valid outcome for the tests, which expect status 0, so a missing sample shows up as
    // a failed status.
    if (!QFile::copy(QStringLiteral(CADENCOR_SAMPLE_SCHEDULE), StatePath())) return -1;
    // The copy can take over the sample's permissions; with a read-only sample the schedule could
    // not be written back.
    QFile::setPermissions(StatePath(), QFile::ReadOwner | QFile::WriteOwner);
    // Set before anything is launched, because children receive a copy of the environment when
    // they start.
    qputenv("CADENCOR_PMSET_STATE", QFile::encodeName(StatePath()));
    Program program(services.Build(
        toolkit,
        {.dialogs = &dialogs, .processes = &processes, .credentials = &credentials, .arguments = commandLine}));
    // The zero timer can only fire once RunProgram turns the event loop. Capturing locals by
    // reference holds because RunProgram returns only after the loop has ended.
    QTimer::singleShot(0, [&] {
      // Counted before the callback acts, since applying may itself read the store. If the
      // callback never runs, the count stays -1 and the check against 0 fails.
      findsAtStart = credentials.finds;
      during(program);
    });
    return RunProgram(program);
  }

  void Click(ObjectId button) {
    QTest::mouseClick(dynamic_cast<QPushButton*>(toolkit.GadgetWidget(button)), Qt::LeftButton);
  }

  QByteArray State() const {
    QFile file(StatePath());
    // An unreadable file gives an empty array, which then fails the search for the expected line.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

}  // namespace

// Lets Qt Test carry the optional as a column of test data; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::optional<std::u16string>)

class TestApplyPath : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase();
  void passwordReadWhenApplying_data();
  void passwordReadWhenApplying();
  void waitCursorWhileApplying_data();
  void waitCursorWhileApplying();
};

void TestApplyPath::initTestCase() {
  qputenv("PATH", QByteArray(CADENCOR_STANDIN_DIR) + ':' + qgetenv("PATH"));
  qputenv("CADENCOR_SUDO_PASSWORD", QString::fromStdU16String(StandInPassword).toUtf8());
}

void TestApplyPath::passwordReadWhenApplying_data() {
  QTest::addColumn<std::optional<std::u16string>>("entry");
  QTest::addColumn<bool>("eraseFirst");
  QTest::addColumn<int>("finds");            // store reads over the whole run
  QTest::addColumn<int>("passwordDialogs");  // the runner asks when nothing is remembered
  // The columns read: entry, erase first, store reads, password dialogs. Here one read finds the
  // password and no dialog follows; in the next row the one read finds nothing, so one dialog
  // does.
  QTest::newRow("remembered password goes to sudo")
      << std::optional<std::u16string>(StandInPassword) << false << 1 << 0;
  QTest::newRow("nothing remembered: asked for") << std::optional<std::u16string>() << false << 1 << 1;
  QTest::newRow("erased before the read: asked for, store never read")
      << std::optional<std::u16string>(StandInPassword) << true << 0 << 1;
}

void TestApplyPath::passwordReadWhenApplying() {
  QFETCH(std::optional<std::u16string>, entry);
  QFETCH(bool, eraseFirst);
  QFETCH(int, finds);
  QFETCH(int, passwordDialogs);
  Run run;
  run.credentials.entry = entry;
  run.scripted.answers = {StandInPassword};
  const int status = run.Go([&](Program& program) {
    if (eraseFirst) {
      // The settings come first: the erase button is taken from a set that must not be empty when
      // its first element is read.
      QVERIFY(DispatchEvent(program, {EventKindMenu, MenuSettings, GadgetEventAction}));
      QVERIFY(DispatchEvent(program, {EventKindGadget, *program.erasePasswordButtons.begin(), GadgetEventAction}));
    }
    // One hour later for the wake event, so the change shows in the machine's schedule.
    run.toolkit.Post({EventKindGadget, GadgetWakeTime, GadgetEventUp});
    // The wake change is posted ahead of this click, so the run applies the later hour.
    run.Click(GadgetApply);
  });
  QCOMPARE(status, 0);
  QCOMPARE(run.findsAtStart, 0);  // the window came up without asking the store
  QCOMPARE(run.credentials.finds, finds);
  QCOMPARE(run.scripted.PasswordDialogs(), passwordDialogs);
  // "9 0" is 09:00, the hour after the one step up. On failure the whole state file is printed.
  QVERIFY2(run.State().contains("repeat wakepoweron MTWRF 9 0\n"), run.State().constData());
  const std::vector<std::u16string> messages = run.scripted.Messages();
  // No refusal message may appear: the first password given to sudo has to be the right one,
  // whether it came from the store or the dialog.
  QVERIFY(std::find(messages.begin(), messages.end(), u"Mot de passe erroné") == messages.end());
}

void TestApplyPath::waitCursorWhileApplying_data() {
  // The course is matched by its exact text in the test body, so a new row needs a branch there
  // too.
  QTest::addColumn<QString>("course");
  QTest::addColumn<QStringList>("steps");
  const QString pointer = QStringLiteral(" pointer");
  const QString wait = QStringLiteral(" wait");
  // The last message says what the machine holds once the run is done.
  QTest::newRow("password asked, refused once, then accepted")
      << QStringLiteral("wrong first")
      << QStringList{QStringLiteral("sudo started") + wait,       QStringLiteral("password dialog") + pointer,
                     QStringLiteral("sudo answered") + wait,      QStringLiteral("message") + pointer,
                     QStringLiteral("password dialog") + pointer, QStringLiteral("sudo answered") + wait,
                     QStringLiteral("message") + pointer};
  QTest::newRow("remembered password, no dialog")
      << QStringLiteral("remembered")
      << QStringList{QStringLiteral("sudo started") + wait, QStringLiteral("sudo answered") + wait,
                     QStringLiteral("message") + pointer};
  QTest::newRow("dry run's message") << QStringLiteral("dry run") << QStringList{QStringLiteral("message") + pointer};
  QTest::newRow("no power-off type: the message, then back to the window")
      << QStringLiteral("no type") << QStringList{QStringLiteral("message") + pointer};
}

void TestApplyPath::waitCursorWhileApplying() {
  QFETCH(QString, course);
  QFETCH(QStringList, steps);
  Run run;
  // The first answer is refused, which brings a message and a second dialog; the second is
  // accepted. That gives two "sudo answered" steps but a single "sudo started".
  if (course == QLatin1String("wrong first")) run.scripted.answers = {u"wrong", StandInPassword};
  if (course == QLatin1String("remembered")) run.credentials.entry = StandInPassword;
  if (course == QLatin1String("dry run")) run.commandLine = {u"hello"};
  QString afterMessage;
  const int status = run.Go([&](Program&) {
    if (course == QLatin1String("no type")) {
      run.toolkit.SetText(GadgetOffType, u"");
      run.Click(GadgetApply);
      // Back in the loop, the window still open: the usual pointer, and the run can end.
      QTimer::singleShot(10, [&] {
        afterMessage = Pointer();
        // In this course nothing was applied and the window stays open, so cancelling is what lets
        // Go return.
        run.Click(GadgetCancel);
      });
      return;
    }
    // No cancel follows: in these courses the program ends by itself after the closing message.
    run.Click(GadgetApply);
  });
  QCOMPARE(status, 0);
  // The lists are compared whole and in order, so an extra, missing or swapped step fails as much
  // as a wrong pointer.
  QCOMPARE(run.log.steps, steps);
  // Qt stacks override cursors, so one left unrestored would still show here after the run.
  QCOMPARE(Pointer(), QStringLiteral("pointer"));
  if (course == QLatin1String("no type")) QCOMPARE(afterMessage, QStringLiteral("pointer"));
}

QTEST_MAIN(TestApplyPath)
#include "test_apply_path.moc"
