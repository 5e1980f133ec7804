// Reference for the start-up benchmark: the main window's menu bar and widgets written plainly in
// Qt, at the same places (the program's own table of them), with nothing behind them. Runs until
// killed. Built with BENCH_READS_SCHEDULE, it first lists the schedule as the program must:
// `pmset -g sched` started before Qt, and its whole output read once Qt is up, before the window
// is built. Built with BENCH_APPLIES, for the "Appliquer" benchmark, its "Appliquer" does what the
// program's does with a remembered password, as plain Qt would write it: the password read from
// the credential store (QtKeychain, the program's entry), sudo and pmset run through QProcess with
// the password written after sudo's prompt, the schedule listed again and shown in a message box.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

#include "app/main_window_layout.h"

#ifdef BENCH_APPLIES
#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#endif

#ifdef BENCH_READS_SCHEDULE
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace {

const QStringList Days = {QStringLiteral("Jours de la semaine"),
                          QStringLiteral("Week-ends"),
                          QStringLiteral("Tous les jours"),
                          QStringLiteral("lundi"),
                          QStringLiteral("mardi"),
                          QStringLiteral("mercredi"),
                          QStringLiteral("jeudi"),
                          QStringLiteral("vendredi"),
                          QStringLiteral("samedi"),
                          QStringLiteral("dimanche")};

// A gadget's rectangle from the program's own table of places.
QRect At(cadencor::ObjectId gadget) {
  const cadencor::Rect r = cadencor::PlaceOf(gadget);
  return {r.x, r.y, r.w, r.h};
}

QComboBox* Combo(QWidget* parent, const QRect& r, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setGeometry(r);
  box->addItems(items);
  return box;
}

void TimeField(QWidget* parent, const QRect& r, const QString& text) {
  // The text, then a pair of arrows 20 points wide at its right, as the toolkit lays them.
  constexpr int arrows = 20;
  auto* edit = new QLineEdit(text, parent);
  edit->setGeometry(r.x(), r.y(), r.width() - arrows, r.height());
  auto* up = new QToolButton(parent);
  up->setArrowType(Qt::UpArrow);
  up->setGeometry(r.x() + r.width() - arrows, r.y(), arrows, r.height() / 2);
  auto* down = new QToolButton(parent);
  down->setArrowType(Qt::DownArrow);
  down->setGeometry(r.x() + r.width() - arrows, r.y() + r.height() / 2, arrows, r.height() - r.height() / 2);
}

#ifdef BENCH_APPLIES
void Apply(QWidget* window) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QByteArray password;
  auto* job = new QKeychain::ReadPasswordJob(QStringLiteral("Cadencor"));
  job->setKey(QStringLiteral("RememberedPassword"));
  QEventLoop loop;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
    password = job->textData().toUtf8();
    loop.quit();
  });
  job->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);

  QProcess sudo;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
  environment.insert(QStringLiteral("SUDO_PROMPT"), QStringLiteral("Password:"));
  sudo.setProcessEnvironment(environment);
  sudo.setReadChannel(QProcess::StandardError);
  sudo.start(QStringLiteral("sudo"),
             {QStringLiteral("-S"), QStringLiteral("pmset"), QStringLiteral("Repeat"), QStringLiteral("wakeorpoweron"),
              QStringLiteral("MTWRF"), QStringLiteral("08:00:00"), QStringLiteral("shutdown"),
              QStringLiteral("MTWRFSU"), QStringLiteral("23:30:00")});
  QByteArray prompt;
  while (!prompt.endsWith("Password: ") && sudo.waitForReadyRead(15000)) prompt += sudo.readAllStandardError();
  sudo.write(password + '\n');
  sudo.closeWriteChannel();
  sudo.waitForFinished(15000);

  QProcess pmset;
  pmset.start(QStringLiteral("pmset"), {QStringLiteral("-g"), QStringLiteral("sched")});
  pmset.waitForFinished(10000);
  const QString listing = QString::fromUtf8(pmset.readAllStandardOutput());
  QApplication::restoreOverrideCursor();
  QMessageBox::information(window, QStringLiteral("Programmation enregistrée"), listing);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef BENCH_READS_SCHEDULE
  int out[2] = {-1, -1};
  // pipe() and fcntl, as the program does: macOS has no pipe2.
  if (pipe(out) != 0) return 1;
  fcntl(out[0], F_SETFD, FD_CLOEXEC);
  fcntl(out[1], F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  char* arguments[] = {const_cast<char*>("pmset"), const_cast<char*>("-g"), const_cast<char*>("sched"), nullptr};
  pid_t pmset = -1;
  if (posix_spawnp(&pmset, "pmset", &actions, nullptr, arguments, environ) != 0) return 1;
  close(out[1]);
#endif
  QApplication application(argc, argv);
#ifdef BENCH_READS_SCHEDULE
  QByteArray schedule;
  char buffer[4096];
  for (ssize_t n = 0; (n = read(out[0], buffer, sizeof buffer)) > 0;) schedule.append(buffer, static_cast<int>(n));
  waitpid(pmset, nullptr, 0);
  if (schedule.isEmpty()) return 1;
#endif
  QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  window.setWindowTitle(QStringLiteral("Plain"));

  auto* bar = new QMenuBar(&window);
  QMenu* menu = bar->addMenu(QStringLiteral("Cadencor"));
  menu->addAction(QStringLiteral("A propos ..."));
  menu->addAction(QStringLiteral("Réglage"))->setShortcut(QKeySequence::Preferences);
  menu->addSeparator();
  menu->addAction(QStringLiteral("Quitter"))->setShortcut(QKeySequence::Quit);
  const int top = bar->sizeHint().height();
  bar->setGeometry(0, 0, cadencor::MainContentWidth, top);

  auto* content = new QWidget(&window);
  content->setGeometry(0, top, cadencor::MainContentWidth, cadencor::MainContentHeight);
  (new QPushButton(QStringLiteral("Annuler"), content))->setGeometry(At(cadencor::GadgetCancel));
  auto* apply = new QPushButton(QStringLiteral("Appliquer"), content);
  apply->setGeometry(At(cadencor::GadgetApply));
#ifdef BENCH_APPLIES
  QObject::connect(apply, &QPushButton::clicked, &window, [&window] { Apply(&window); });
#endif
  auto* wake = new QCheckBox(QStringLiteral("Démarrer ou réactiver"), content);
  wake->setGeometry(At(cadencor::GadgetWakeEnable));
  wake->setChecked(true);
  Combo(content, At(cadencor::GadgetWakeDays), Days)->setCurrentIndex(0);
  (new QLabel(QStringLiteral("à"), content))->setGeometry(At(cadencor::GadgetWakeAt));
  TimeField(content, At(cadencor::GadgetWakeTime), QStringLiteral("08:00"));
  auto* off = new QCheckBox(content);
  off->setGeometry(At(cadencor::GadgetOffEnable));
  off->setChecked(true);
  Combo(content, At(cadencor::GadgetOffType),
        {QStringLiteral("Suspendre"), QStringLiteral("Redémarrer"), QStringLiteral("Eteindre")})
      ->setCurrentIndex(2);
  Combo(content, At(cadencor::GadgetOffDays), Days)->setCurrentIndex(2);
  (new QLabel(QStringLiteral("à"), content))->setGeometry(At(cadencor::GadgetOffAt));
  TimeField(content, At(cadencor::GadgetOffTime), QStringLiteral("23:30"));

  window.setFixedSize(cadencor::MainContentWidth, cadencor::MainContentHeight + top);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  window.move(area.center() - window.rect().center());
  window.show();
  return QApplication::exec();
}
