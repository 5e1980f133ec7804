// Takes the Secret Service's bus name and never answers, like a store that hangs. Runs until killed.
#include <QCoreApplication>
#include <QDBusConnection>

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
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
