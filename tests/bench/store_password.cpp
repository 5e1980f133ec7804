// Puts a password into the remembered-password entry of the session's credential store, as a
// run that typed it would have. Usage: store_password TEXT
#include <QCoreApplication>

#include "platform/qt/qt_credential_store.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) return 2;
  cadencor::QtCredentialStore store;
  store.Store(QString::fromLocal8Bit(argv[1]).toStdU16String());
  return store.Find() ? 0 : 1;
}
