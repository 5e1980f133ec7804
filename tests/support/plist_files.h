// Property lists written by Python's plistlib, as macOS's own writer would lay them out, for
// tests of the stored schedule: an implementation of the format that is not the program's.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace cadencor::testing {

enum class PlistFormat { Binary, Xml };

// Writes the JSON object as a property list at path; false when Python failed.
inline bool WritePlist(const QString& path, const QByteArray& json, PlistFormat format) {
  QProcess python;
  python.start(
      QStringLiteral(CADENCOR_PYTHON),
      {QStringLiteral(CADENCOR_WRITE_PLIST), path,
       format == PlistFormat::Binary ? QStringLiteral("binary") : QStringLiteral("xml"), QString::fromUtf8(json)});
  if (!python.waitForFinished(30000)) {
    python.kill();
    python.waitForFinished(5000);
    return false;
  }
  return python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// The property list at path as JSON with sorted keys, as plistlib reads it; "" when it cannot.
inline QByteArray ReadPlist(const QString& path) {
  QProcess python;
  python.start(QStringLiteral(CADENCOR_PYTHON), {QStringLiteral(CADENCOR_READ_PLIST), path});
  if (!python.waitForFinished(30000)) {
    python.kill();
    python.waitForFinished(5000);
    return {};
  }
  return python.exitCode() == 0 ? python.readAllStandardOutput().trimmed() : QByteArray();
}

// macOS's stored schedule holding a wake-type and a power-off event.
inline QByteArray StoredJson(const char* wakeType, int wakeTime, int wakeDays, const char* offType = nullptr,
                             int offTime = 0, int offDays = 0) {
  QByteArray json = "{\"RepeatingPowerOn\": {\"eventtype\": \"" + QByteArray(wakeType) +
                    "\", \"time\": " + QByteArray::number(wakeTime) +
                    ", \"weekdays\": " + QByteArray::number(wakeDays) + "}";
  if (offType != nullptr) {
    json += ", \"RepeatingPowerOff\": {\"eventtype\": \"" + QByteArray(offType) +
            "\", \"time\": " + QByteArray::number(offTime) + ", \"weekdays\": " + QByteArray::number(offDays) + "}";
  }
  return json + "}";
}

}  // namespace cadencor::testing
