#include "platform/qt/qt_dates.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace cadencor {

std::u16string QtDates::Format(const std::u16string& mask, std::int64_t seconds) {
  // The constant's own fields: read in UTC, never in the machine's zone.
  const QDate date = QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).date();
  const auto padded = [](int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); };
  QString out;
  const QString in = QString::fromStdU16String(mask);
  for (qsizetype i = 0; i < in.size();) {
    if (in.mid(i, 5) == QLatin1String("%yyyy")) {
      out += padded(date.year(), 4);
      i += 5;
    } else if (in.mid(i, 3) == QLatin1String("%dd")) {
      out += padded(date.day(), 2);
      i += 3;
    } else if (in.mid(i, 3) == QLatin1String("%mm")) {
      out += padded(date.month(), 2);
      i += 3;
    } else {
      out += in.at(i);
      ++i;
    }
  }
  return out.toStdU16String();
}

LocalTime QtDates::Now() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  return {date.year(), date.month(), date.day(), time.hour(), time.minute()};
}

}  // namespace cadencor
