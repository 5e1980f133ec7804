// The program's UTF-16 texts and Qt's strings, one into the other: for the Qt implementations and
// the tests.
#pragma once

#include <QString>

#include <string>

namespace cadencor {

inline QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }
inline std::u16string U16(const QString& text) { return text.toStdU16String(); }

}  // namespace cadencor
