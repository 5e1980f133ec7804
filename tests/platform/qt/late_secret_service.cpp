// A Secret Service that answers late, as a store does while it waits for its user's answer. It
// takes the service's name on the session bus and passes every call on to a real gnome-keyring
// on another bus (CADENCOR_KEYRING_BUS), holding back by CADENCOR_LATE_MS the answers to the
// calls that read or write a secret. Prints "ready" once it has the name; runs until killed, or
// until the test that started it ends, however it ends (a test killed by its time-out included).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QTimer>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

namespace {

const QString ServiceName = QStringLiteral("org.freedesktop.secrets");

class Relay final : public QDBusVirtualObject {
 public:
  Relay(QDBusConnection session, QDBusConnection keyring, int lateMs)
      : session_(std::move(session)), keyring_(std::move(keyring)), lateMs_(lateMs) {}

  QString introspect(const QString&) const override { return {}; }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
    QDBusMessage call =
        QDBusMessage::createMethodCall(ServiceName, message.path(), message.interface(), message.member());
    call.setArguments(message.arguments());
    const QString member = message.member();
    const bool late =
        member == u"GetSecrets" || member == u"GetSecret" || member == u"CreateItem" || member == u"SetSecret";
    message.setDelayedReply(true);
    auto* watcher = new QDBusPendingCallWatcher(keyring_.asyncCall(call), this);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this, message, late](QDBusPendingCallWatcher* done) {
          const QDBusMessage answer = done->reply();
          const QDBusMessage reply = answer.type() == QDBusMessage::ErrorMessage
                                         ? message.createErrorReply(answer.errorName(), answer.errorMessage())
                                         : message.createReply(answer.arguments());
          QTimer::singleShot(late ? lateMs_ : 0, Qt::PreciseTimer, this, [this, reply] { session_.send(reply); });
          done->deleteLater();
        });
    return true;
  }

 private:
  QDBusConnection session_;
  QDBusConnection keyring_;
  int lateMs_;
};

}  // namespace

int main(int argc, char** argv) {
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  QCoreApplication app(argc, argv);
  QDBusConnection keyring =
      QDBusConnection::connectToBus(qEnvironmentVariable("CADENCOR_KEYRING_BUS"), QStringLiteral("keyring"));
  if (!keyring.isConnected()) {
    std::fprintf(stderr, "late_secret_service: no keyring bus in CADENCOR_KEYRING_BUS\n");
    return 1;
  }
  QDBusConnection session = QDBusConnection::sessionBus();
  Relay relay(session, keyring, qEnvironmentVariableIntValue("CADENCOR_LATE_MS"));
  if (!session.registerVirtualObject(QStringLiteral("/"), &relay, QDBusConnection::SubPath) ||
      !session.registerService(ServiceName)) {
    std::fprintf(stderr, "late_secret_service: cannot take the name\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
