// Dates as counts since 1970-01-01, against values the system's own calendar gives.
#include <QTest>

#include "base/calendar.h"

using namespace cadencor;

class TestCalendar : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void seconds_data();
  void seconds();
};

void TestCalendar::seconds_data() {
  QTest::addColumn<QList<int>>("date");  // year, month, day, hour, minute, second
  QTest::addColumn<qint64>("seconds");
  QTest::newRow("the epoch") << QList<int>{1970, 1, 1, 0, 0, 0} << qint64{0};
  QTest::newRow("the release date, 3 February 2025 at 21:24:40")
      << QList<int>{2025, 2, 3, 21, 24, 40} << qint64{1738617880};
  // The next row lies one day later, and 1709251200 - 1709164800 is 86400, so 29 February must
  // count as a whole day.
  QTest::newRow("leap day") << QList<int>{2024, 2, 29, 0, 0, 0} << qint64{1709164800};
  QTest::newRow("the day after a leap day") << QList<int>{2024, 3, 1, 0, 0, 0} << qint64{1709251200};
  QTest::newRow("2000, a leap year of the 400s") << QList<int>{2000, 3, 1, 0, 0, 0} << qint64{951868800};
  // 2100 divides by 100 but not by 400, so 1 March directly follows 28 February. Counting a 29
  // February would give 4107628800, one day too many.
  QTest::newRow("2100, no leap year") << QList<int>{2100, 3, 1, 0, 0, 0} << qint64{4107542400};
  // The count is signed: the last second of 1969 is -1, so days before the epoch must not be
  // clamped or rounded to zero.
  QTest::newRow("before the epoch") << QList<int>{1969, 12, 31, 23, 59, 59} << qint64{-1};
}

void TestCalendar::seconds() {
  QFETCH(QList<int>, date);
  QFETCH(qint64, seconds);
  QCOMPARE(SecondsSince1970(date[0], date[1], date[2], date[3], date[4], date[5]), seconds);
}

QTEST_APPLESS_MAIN(TestCalendar)
#include "test_calendar.moc"
