// The schedule read back after a change: compared with what was written, and told in French with
// the next date of each event.
#include <QTest>

#include <functional>

#include "schedule/read_back.h"
#include "schedule/reader.h"
#include "tests/u16_printing.h"

using namespace cadencor;

Q_DECLARE_METATYPE(cadencor::ScheduleState)
Q_DECLARE_METATYPE(cadencor::LocalTime)
Q_DECLARE_METATYPE(cadencor::StoredSchedule)

namespace {

// What "Appliquer" wrote: the rows as the writer leaves the record.
ScheduleState Written(bool wake, const char16_t* wakeCode, int wakeHour, int wakeMinute, bool off,
                      std::optional<OffFlag> type, const char16_t* offCode, int offHour, int offMinute,
                      const char16_t* wakeKeyword = u"") {
  ScheduleState state;
  state.wakeEnabled = wake;
  state.wakeDays = WeekdayBits(wakeCode);
  state.wakeHour = wakeHour;
  state.wakeMinute = wakeMinute;
  state.wakeKeyword = wakeKeyword;
  state.offEnabled = off;
  state.offType = off ? type : std::nullopt;
  state.offDays = WeekdayBits(offCode);
  state.offHour = offHour;
  state.offMinute = offMinute;
  return state;
}

// A line of pmset's repeating section: its 12-hour time and its words for the days.
QString Listed(const char* type, int hour, int minute, const char* days) {
  const int shown = hour > 12 ? hour - 12 : hour;
  return QStringLiteral("  %1 at %2:%3%4 %5")
      .arg(QLatin1String(type))
      .arg(shown)
      .arg(minute, 2, 10, QLatin1Char('0'))
      .arg(hour < 12 ? QLatin1String("AM") : QLatin1String("PM"))
      .arg(QLatin1String(days));
}

// The schedule text as the collector joins pmset's lines.
QString Listing(const QStringList& events) {
  return events.isEmpty() ? QString() : QStringLiteral("Repeating power events:") + events.join(QString());
}

// Wednesday 16 December 2026 at the given time, or another day.
LocalTime At(int hour, int minute, int day = 16, int month = 12, int year = 2026) {
  return {year, month, day, hour, minute};
}

}  // namespace

class TestReadBack : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void holdsWritten_data();
  void holdsWritten();
  void holdsStoredDays();
  void sameSchedule_data();
  void sameSchedule();
  void nextDate_data();
  void nextDate();
  void lines_data();
  void lines();
  void missedStart_data();
  void missedStart();
};

void TestReadBack::holdsWritten_data() {
  QTest::addColumn<ScheduleState>("written");
  QTest::addColumn<QString>("listing");
  QTest::addColumn<bool>("holds");
  const auto row = [](const char* name, const ScheduleState& written, const QStringList& listed, bool holds) {
    QTest::newRow(name) << written << Listing(listed) << holds;
  };
  const QString wake8 = Listed("wakepoweron", 8, 0, "weekdays only");
  const QString shutdown2330 = Listed("shutdown", 23, 30, "every day");
  const ScheduleState both = Written(true, u"MTWRF", 8, 0, true, OffFlag::Shutdown, u"MTWRFSU", 23, 30);

  row("both rows, as written", both, {wake8, shutdown2330}, true);
  row("wake row alone", Written(true, u"MTWRF", 8, 0, false, {}, u"", 0, 0), {wake8}, true);
  row("power-off row alone", Written(false, u"", 0, 0, true, OffFlag::Shutdown, u"MTWRFSU", 23, 30), {shutdown2330},
      true);
  row("neither row: nothing listed", Written(false, u"", 0, 0, false, {}, u"", 0, 0), {}, true);
  row("neither row, an event still there", Written(false, u"", 0, 0, false, {}, u"", 0, 0), {shutdown2330}, false);
  row("the second group dropped", both, {wake8}, false);
  row("the wake event missing", both, {shutdown2330}, false);
  row("an unticked row's event still there", Written(true, u"MTWRF", 8, 0, false, {}, u"", 0, 0), {wake8, shutdown2330},
      false);
  for (const PowerOffType& type : PowerOffTypes) {
    const QByteArray keyword = QString::fromStdU16String(std::u16string(type.keyword)).toLatin1();
    QTest::addRow("type %s", keyword.constData()) << Written(false, u"", 0, 0, true, type.flag, u"S", 12, 0)
                                                  << Listing({Listed(keyword.constData(), 12, 0, "Saturday")}) << true;
  }
  row("another type", Written(false, u"", 0, 0, true, OffFlag::Restart, u"S", 12, 0),
      {Listed("sleep", 12, 0, "Saturday")}, false);
  row("wake set in a terminal, written back as wake", Written(true, u"MTWRF", 7, 0, false, {}, u"", 0, 0, u"wake"),
      {Listed("wake", 7, 0, "weekdays only")}, true);
  row("poweron written back as poweron", Written(true, u"S", 9, 0, false, {}, u"", 0, 0, u"poweron"),
      {Listed("poweron", 9, 0, "Saturday")}, true);
  row("wakeorpoweron written, wake listed", Written(true, u"MTWRF", 7, 0, false, {}, u"", 0, 0),
      {Listed("wake", 7, 0, "weekdays only")}, false);
  const char* words[] = {"weekdays only", "weekends only", "every day", "Monday",   "Tuesday",
                         "Wednesday",     "Thursday",      "Friday",    "Saturday", "Sunday"};
  for (std::size_t i = 0; i < DayChoices.size(); ++i) {
    const std::u16string code = DayCodeOf(DayChoices[i].days);
    QTest::addRow("days %s", words[i]) << Written(true, code.c_str(), 6, 45, false, {}, u"", 0, 0)
                                       << Listing({Listed("wakepoweron", 6, 45, words[i])}) << true;
  }
  row("other days", both, {wake8, Listed("shutdown", 23, 30, "weekends only")}, false);
  row("days pmset lists as Some days", Written(true, u"MTWRF", 8, 0, false, {}, u"", 0, 0),
      {Listed("wakepoweron", 8, 0, "Some days")}, false);
  // pmset names no other set; a written one holds against "Some days", and against the stored days.
  row("other days against Some days", Written(true, u"MWF", 7, 0, true, OffFlag::Restart, u"MTWRFS", 22, 0),
      {Listed("wakepoweron", 7, 0, "Some days"), Listed("restart", 22, 0, "Some days")}, true);
  row("other days against a named set", Written(true, u"MWF", 7, 0, false, {}, u"", 0, 0),
      {Listed("wakepoweron", 7, 0, "weekdays only")}, false);
  row("another hour", both, {wake8, Listed("shutdown", 22, 30, "every day")}, false);
  row("another minute", both, {Listed("wakepoweron", 8, 5, "weekdays only"), shutdown2330}, false);
  row("midnight and noon", Written(true, u"U", 0, 5, true, OffFlag::Sleep, u"M", 12, 0),
      {Listed("wakepoweron", 0, 5, "Sunday"), Listed("sleep", 12, 0, "Monday")}, true);
}

void TestReadBack::holdsWritten() {
  QFETCH(ScheduleState, written);
  QFETCH(QString, listing);
  QFETCH(bool, holds);
  ScheduleState read;
  ParseSchedule(listing.toStdU16String(), read);
  QCOMPARE(HoldsWritten(written, read), holds);
}

namespace {

// Both events as pmset lists them, for the comparison of two readings.
ScheduleState BothRead() {
  return Written(true, u"MTWRF", 8, 0, true, OffFlag::Shutdown, u"MTWRFSU", 23, 30, u"wakepoweron");
}

}  // namespace

void TestReadBack::sameSchedule_data() {
  QTest::addColumn<ScheduleState>("other");
  QTest::addColumn<bool>("same");
  // The same reading with one thing changed.
  const auto row = [](const char* name, const std::function<void(ScheduleState&)>& change, bool same) {
    ScheduleState other = BothRead();
    change(other);
    QTest::newRow(name) << other << same;
  };
  row(
      "the same", [](ScheduleState&) {}, true);
  row(
      "the wake event gone", [](ScheduleState& s) { s.wakeEnabled = false; }, false);
  row(
      "the wake hour", [](ScheduleState& s) { s.wakeHour = 9; }, false);
  row(
      "the wake minute", [](ScheduleState& s) { s.wakeMinute = 5; }, false);
  row(
      "the wake days", [](ScheduleState& s) { s.wakeDays = WeekdayBits(u"SU"); }, false);
  row(
      "the wake days only known as Some days", [](ScheduleState& s) { s.wakeDays = SomeDaysUnknown; }, false);
  row(
      "the wake kind kept, another", [](ScheduleState& s) { s.wakeKeyword = u"wake"; }, false);
  row(
      "the power-off event gone",
      [](ScheduleState& s) {
        s.offEnabled = false;
        s.offType.reset();
      },
      false);
  row(
      "the power-off hour", [](ScheduleState& s) { s.offHour = 22; }, false);
  row(
      "the power-off minute", [](ScheduleState& s) { s.offMinute = 0; }, false);
  row(
      "the power-off days", [](ScheduleState& s) { s.offDays = WeekdayBits(u"MTWRF"); }, false);
  row(
      "the power-off type", [](ScheduleState& s) { s.offType = OffFlag::Sleep; }, false);
}

// The check before a run: any change pmset lists, in either row, is a change, seen from both sides.
void TestReadBack::sameSchedule() {
  QFETCH(ScheduleState, other);
  QFETCH(bool, same);
  QCOMPARE(SameSchedule(BothRead(), other), same);
  QCOMPARE(SameSchedule(other, BothRead()), same);
}

// The days macOS stores behind "Some days": the same set holds, another does not.
void TestReadBack::holdsStoredDays() {
  const ScheduleState written = Written(true, u"MWF", 7, 0, false, {}, u"", 0, 0, u"wake");
  ScheduleState read;
  ParseSchedule(Listing({Listed("wake", 7, 0, "Some days")}).toStdU16String(), read);
  ScheduleState exact = read;
  TakeStoredDays({StoredEvent{u"wake", 420, 21}, std::nullopt}, exact);
  QCOMPARE(exact.wakeDays, 21);
  QVERIFY(HoldsWritten(written, exact));
  ScheduleState other = read;
  TakeStoredDays({StoredEvent{u"wake", 420, 22}, std::nullopt}, other);
  QCOMPARE(other.wakeDays, 22);
  QVERIFY(!HoldsWritten(written, other));
}

void TestReadBack::nextDate_data() {
  QTest::addColumn<int>("days");
  QTest::addColumn<int>("hour");
  QTest::addColumn<int>("minute");
  QTest::addColumn<LocalTime>("now");
  QTest::addColumn<QString>("next");  // "" when the days are unknown
  // days: a day-box label, or pmset's letters
  const auto row = [](const char* name, const char* days, int hour, int minute, LocalTime now, const char* next) {
    const std::u16string text = QString::fromUtf8(days).toStdU16String();
    const Days set = DaysOfLabel(text) != 0 ? DaysOfLabel(text) : WeekdayBits(text);
    QTest::newRow(name) << set << hour << minute << now << QString::fromUtf8(next);
  };
  // Wednesday 16 December 2026.
  row("before the time: today", "Jours de la semaine", 8, 0, At(7, 59), "aujourd'hui");
  row("at the time: past, tomorrow", "Jours de la semaine", 8, 0, At(8, 0), "demain");
  row("after the time: tomorrow", "Jours de la semaine", 8, 0, At(8, 1), "demain");
  row("every day, this evening", "Tous les jours", 23, 30, At(22, 0), "aujourd'hui");
  row("every day, after the time", "Tous les jours", 0, 0, At(0, 1), "demain");
  row("weekends, from a Wednesday", "Week-ends", 10, 0, At(12, 0), "samedi 19 décembre");
  row("weekends, on Saturday after the time", "Week-ends", 10, 0, At(12, 0, 19), "demain");
  row("weekdays, from Saturday: over the weekend", "Jours de la semaine", 8, 0, At(9, 0, 19), "lundi 21 décembre");
  row("week wrap: Sunday evening to Tuesday", "mardi", 8, 0, At(21, 0, 20), "mardi 22 décembre");
  row("week wrap: Sunday evening to Monday", "lundi", 8, 0, At(21, 0, 20), "demain");
  row("a single day a week away", "lundi", 8, 0, At(9, 0, 21), "lundi 28 décembre");
  row("a single day, today before the time", "lundi", 8, 0, At(7, 0, 21), "aujourd'hui");
  row("lundi", "lundi", 8, 0, At(12, 0), "lundi 21 décembre");
  row("mardi", "mardi", 8, 0, At(12, 0), "mardi 22 décembre");
  row("mercredi, today past", "mercredi", 8, 0, At(12, 0), "mercredi 23 décembre");
  row("jeudi", "jeudi", 8, 0, At(12, 0), "demain");
  row("vendredi", "vendredi", 8, 0, At(12, 0), "vendredi 18 décembre");
  row("samedi", "samedi", 8, 0, At(12, 0), "samedi 19 décembre");
  row("dimanche", "dimanche", 8, 0, At(12, 0), "dimanche 20 décembre");
  row("into the next year, the first of the month", "vendredi", 8, 0, At(12, 0, 30), "vendredi 1er janvier");
  row("over 29 February in a leap year", "mercredi", 9, 0, At(12, 0, 26, 2, 2028), "mercredi 1er mars");
  // Clocks go back on Sunday 25 October 2026 in much of Europe and forward on 29 March: the
  // event keeps its wall-clock time on those days and after.
  row("the night the clocks go back", "dimanche", 2, 30, At(23, 0, 24, 10), "demain");
  row("the day after the clocks went back", "Jours de la semaine", 8, 0, At(7, 0, 26, 10), "aujourd'hui");
  row("across the change, some days on", "lundi", 8, 0, At(12, 0, 23, 10), "lundi 26 octobre");
  row("the day the clocks go forward", "lundi", 8, 0, At(12, 0, 29, 3), "demain");
  row("days pmset lists as Some days", "", 8, 0, At(12, 0), "");
  row("Monday, Wednesday, Friday from a Wednesday noon", "MWF", 7, 0, At(12, 0), "vendredi 18 décembre");
  row("Monday, Wednesday, Friday from a Wednesday morning", "MWF", 7, 0, At(6, 0), "aujourd'hui");
  row("Tuesday and Thursday from a Friday", "TR", 7, 0, At(12, 0, 18), "mardi 22 décembre");
}

void TestReadBack::nextDate() {
  QFETCH(int, days);
  QFETCH(int, hour);
  QFETCH(int, minute);
  QFETCH(LocalTime, now);
  QFETCH(QString, next);
  const std::optional<int> ahead = DaysUntilNext(days, hour, minute, now);
  QCOMPARE(ahead.has_value(), !next.isEmpty());
  if (ahead) QCOMPARE(QString::fromStdU16String(NextDayText(*ahead, now)), next);
}

void TestReadBack::lines_data() {
  QTest::addColumn<QString>("listing");
  QTest::addColumn<bool>("withNow");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<StoredSchedule>("stored");  // macOS's stored schedule behind "Some days"
  const auto row = [](const char* name, const QStringList& listed, bool withNow, const QStringList& lines,
                      const StoredSchedule& stored = {}) {
    QTest::newRow(name) << Listing(listed) << withNow << lines << stored;
  };
  const auto u = [](const char* text) { return QString::fromUtf8(text); };
  // Wednesday 16 December 2026 at 12:00.
  row("both events", {Listed("wakepoweron", 8, 0, "weekdays only"), Listed("shutdown", 23, 30, "every day")}, true,
      {u("Démarrer ou réactiver\u00A0: jours de la semaine à 08:00 (prochaine fois\u00A0: demain à 08:00)"),
       u("Eteindre\u00A0: tous les jours à 23:30 (prochaine fois\u00A0: aujourd'hui à 23:30)")});
  // The next start-up named is one macOS makes: a shut-down's countdown swallows Thursday's, so
  // Friday's is next; with every start-up swallowed, none is named.
  row("the next start-up, past one a shut-down swallows",
      {Listed("wakepoweron", 0, 5, "weekdays only"), Listed("shutdown", 23, 55, "Wednesday")}, true,
      {u("Démarrer ou réactiver\u00A0: jours de la semaine à 00:05 (prochaine fois\u00A0: vendredi 18 décembre à "
         "00:05)"),
       u("Eteindre\u00A0: mercredi à 23:55 (prochaine fois\u00A0: aujourd'hui à 23:55)")});
  row("every start-up swallowed: no next one",
      {Listed("wakepoweron", 0, 5, "every day"), Listed("restart", 23, 55, "every day")}, true,
      {u("Démarrer ou réactiver\u00A0: tous les jours à 00:05"),
       u("Redémarrer\u00A0: tous les jours à 23:55 (prochaine fois\u00A0: aujourd'hui à 23:55)")});
  row("a sleep swallows nothing", {Listed("wakepoweron", 0, 5, "weekdays only"), Listed("sleep", 23, 55, "Wednesday")},
      true,
      {u("Démarrer ou réactiver\u00A0: jours de la semaine à 00:05 (prochaine fois\u00A0: demain à 00:05)"),
       u("Suspendre\u00A0: mercredi à 23:55 (prochaine fois\u00A0: aujourd'hui à 23:55)")});
  row("without a date, as a description", {Listed("shutdown", 23, 30, "every day")}, false,
      {u("Eteindre\u00A0: tous les jours à 23:30")});
  row("sleep at weekends", {Listed("sleep", 22, 5, "weekends only")}, true,
      {u("Suspendre\u00A0: week-ends à 22:05 (prochaine fois\u00A0: samedi 19 décembre à 22:05)")});
  row("restart on one day", {Listed("restart", 3, 0, "Monday")}, true,
      {u("Redémarrer\u00A0: lundi à 03:00 (prochaine fois\u00A0: lundi 21 décembre à 03:00)")});
  row("wake set in a terminal keeps the wake row's label", {Listed("wake", 7, 0, "weekdays only")}, true,
      {u("Démarrer ou réactiver\u00A0: jours de la semaine à 07:00 (prochaine fois\u00A0: demain à 07:00)")});
  row("poweron too", {Listed("poweron", 9, 0, "Saturday")}, true,
      {u("Démarrer ou réactiver\u00A0: samedi à 09:00 (prochaine fois\u00A0: samedi 19 décembre à 09:00)")});
  row("Some days: no date to give", {Listed("wake", 19, 45, "Some days")}, true,
      {u("Démarrer ou réactiver\u00A0: certains jours à 19:45")});
  row("Some days named by the stored schedule",
      {Listed("wake", 7, 0, "Some days"), Listed("restart", 22, 0, "Some days")}, true,
      {u("Démarrer ou réactiver\u00A0: lundi, mercredi et vendredi à 07:00 (prochaine fois\u00A0: vendredi 18 décembre "
         "à 07:00)"),
       u("Redémarrer\u00A0: lundi, mardi, mercredi, jeudi, vendredi et samedi à 22:00 (prochaine fois\u00A0: "
         "aujourd'hui à "
         "22:00)")},
      {StoredEvent{u"wake", 420, 21}, StoredEvent{u"restart", 1320, 63}});
  row("two days", {Listed("sleep", 22, 0, "Some days")}, false, {u("Suspendre\u00A0: mardi et jeudi à 22:00")},
      {std::nullopt, StoredEvent{u"sleep", 1320, 10}});
  row("nothing scheduled", {}, true, {u("Aucun événement répétitif n'est programmé.")});
}

void TestReadBack::lines() {
  QFETCH(QString, listing);
  QFETCH(bool, withNow);
  QFETCH(QStringList, lines);
  QFETCH(StoredSchedule, stored);
  ScheduleState read;
  ParseSchedule(listing.toStdU16String(), read);
  TakeStoredDays(stored, read);
  QStringList got;
  for (const std::u16string& line : ScheduleLines(read, withNow ? std::optional(At(12, 0)) : std::nullopt)) {
    got << QString::fromStdU16String(line);
  }
  QCOMPARE(got, lines);
}

// A start-up less than 15 minutes after a shut-down or restart of its day, or of the day before
// across midnight, is missed: the Mac goes off about ten minutes after the time set.
void TestReadBack::missedStart_data() {
  QTest::addColumn<ScheduleState>("state");
  QTest::addColumn<QString>("missed");  // pmset's letters of the days it is missed on
  const auto row = [](const char* name, const char16_t* wakeDays, int wakeHour, int wakeMinute, OffFlag type,
                      const char16_t* offDays, int offHour, int offMinute, const char* missed) {
    QTest::newRow(name) << Written(true, wakeDays, wakeHour, wakeMinute, true, type, offDays, offHour, offMinute)
                        << QString::fromLatin1(missed);
  };
  row("same day, 14 minutes after", u"MTWRF", 7, 14, OffFlag::Shutdown, u"MTWRF", 7, 0, "MTWRF");
  row("same day, 15 minutes after", u"MTWRF", 7, 15, OffFlag::Shutdown, u"MTWRF", 7, 0, "");
  row("at the same minute", u"M", 7, 0, OffFlag::Restart, u"M", 7, 0, "M");
  row("before the shut-down", u"M", 6, 55, OffFlag::Shutdown, u"M", 7, 0, "");
  row("restart counts too", u"MWF", 22, 10, OffFlag::Restart, u"MTWRFSU", 22, 0, "MWF");
  row("sleep is not delayed", u"MWF", 22, 10, OffFlag::Sleep, u"MTWRFSU", 22, 0, "");
  row("only the days of both", u"MTWRF", 7, 5, OffFlag::Shutdown, u"WSU", 7, 0, "W");
  row("other days only", u"MTW", 7, 5, OffFlag::Shutdown, u"RF", 7, 0, "");
  row("across midnight", u"MTWRFSU", 0, 5, OffFlag::Shutdown, u"MTWRFSU", 23, 55, "MTWRFSU");
  row("across midnight, the day after the shut-down only", u"T", 0, 5, OffFlag::Shutdown, u"M", 23, 55, "T");
  row("across midnight, Sunday to Monday", u"M", 0, 5, OffFlag::Restart, u"U", 23, 55, "M");
  row("across midnight, the start-up on another day", u"W", 0, 5, OffFlag::Shutdown, u"M", 23, 55, "");
  row("across midnight, 15 minutes", u"MTWRFSU", 0, 10, OffFlag::Shutdown, u"MTWRFSU", 23, 55, "");
  row("across midnight, 14 minutes", u"MTWRFSU", 0, 9, OffFlag::Shutdown, u"MTWRFSU", 23, 55, "MTWRFSU");
  QTest::newRow("an unticked row warns of nothing")
      << Written(true, u"M", 7, 5, false, OffFlag::Shutdown, u"M", 7, 0) << QString();
}

void TestReadBack::missedStart() {
  QFETCH(ScheduleState, state);
  QFETCH(QString, missed);
  QCOMPARE(QString::fromStdU16String(DayCodeOf(MissedStartDays(state))), missed);
}

QTEST_APPLESS_MAIN(TestReadBack)
#include "test_read_back.moc"
