/*
 * Makes each UUID with Qt's random generator, as upper-case text, hyphens kept.
 */
#include "platform/qt/qt_uuids.h"

#include <QUuid>

namespace cadencor {

std::u16string QtUuids::New() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdU16String(); }

}  // namespace cadencor
