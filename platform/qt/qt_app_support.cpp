#include "platform/qt/qt_app_support.h"

#include <QStandardPaths>
#include <QString>

namespace cadencor {

std::u16string UserAppSupportDirectory() {
  // GenericDataLocation, not AppDataLocation: the folder itself, without the program's name added.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdU16String();
}

}  // namespace cadencor
