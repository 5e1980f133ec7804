// Takes the Secret Service's bus name and never answers, like a store that hangs. Runs until killed
// or until the test that started it ends.
#include <QCoreApplication>
#include <QDBusConnection>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>

int main(int argc, char** argv) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerService(QStringLiteral("org.freedesktop.secrets"))) {
    std::fprintf(stderr, "silent_secret_service: cannot take the name\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  // The main thread never returns to an event loop, so no call on the name is ever answered.
  for (;;) ::pause();
}
