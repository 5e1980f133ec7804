// Readable QCOMPARE failures for the program's UTF-16 texts.
#pragma once

#include <QString>
#include <QTest>
#include <string>

namespace QTest {
template <>
inline char* toString(const std::u16string& text) {
  return QTest::toString(QString::fromStdU16String(text));
}
}  // namespace QTest
