/*
 * Checks the functions that turn weekday sets, power-off types and typed times into the schedule's
 * text and values, and back. Qt Test calls a slot ending in _data first, then runs the slot of the
 * same name once per row, so the tables hold the cases and the short bodies hold the rules.
 * Weekday sets are written as letters from Monday, M T W R F S U, where R is Thursday and U is
 * Sunday. The tests share no state.
 */
#include <QTest>

#include "schedule/schedule_state.h"
#include "tests/u16_printing.h"

using namespace cadencor;

// Qt Test stores each table cell by its metatype, so the string type has to be declared here, at
// global scope, before a column uses it.
Q_DECLARE_METATYPE(std::u16string)

class TestScheduleState : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void daysOfLabel_data();
  void daysOfLabel();
  void daysShown_data();
  void daysShown();
  void offTypes();
  void parseTimeText_data();
  void parseTimeText();
};

// A label has to match a choice to the letter. An empty code stands for no match, so a capital, a
// trailing space or a short form all end in the empty set.
void TestScheduleState::daysOfLabel_data() {
  QTest::addColumn<std::u16string>("label");
  QTest::addColumn<std::u16string>("code");
  QTest::newRow("weekdays") << std::u16string(u"Jours de la semaine") << std::u16string(u"MTWRF");
  QTest::newRow("weekends") << std::u16string(u"Week-ends") << std::u16string(u"SU");
  QTest::newRow("every day") << std::u16string(u"Tous les jours") << std::u16string(u"MTWRFSU");
  QTest::newRow("thursday") << std::u16string(u"jeudi") << std::u16string(u"R");
  QTest::newRow("saturday") << std::u16string(u"samedi") << std::u16string(u"S");
  QTest::newRow("sunday") << std::u16string(u"dimanche") << std::u16string(u"U");
  QTest::newRow("capital letter") << std::u16string(u"Lundi") << std::u16string();
  QTest::newRow("trailing space") << std::u16string(u"lundi ") << std::u16string();
  QTest::newRow("other days' item is no choice") << std::u16string(u"Autres jours…") << std::u16string();
  QTest::newRow("a short form is no choice") << std::u16string(u"lun., mer., ven.") << std::u16string();
  QTest::newRow("empty") << std::u16string() << std::u16string();
}

void TestScheduleState::daysOfLabel() {
  QFETCH(std::u16string, label);
  QFETCH(std::u16string, code);
  QCOMPARE(DayCodeOf(DaysOfLabel(label)), code);
}

// Every set from its letters: the box's label and the words of the event lines.
void TestScheduleState::daysShown_data() {
  QTest::addColumn<std::u16string>("code");  // any order
  QTest::addColumn<std::u16string>("letters");
  QTest::addColumn<std::u16string>("boxLabel");
  QTest::addColumn<std::u16string>("words");
  // Builds the strings from plain literals, because each cell must have exactly the type of its
  // column.
  const auto row = [](const char* name, const char16_t* code, const char16_t* letters, const char16_t* label,
                      const char16_t* words) {
    QTest::newRow(name) << std::u16string(code) << std::u16string(letters) << std::u16string(label)
                        << std::u16string(words);
  };
  row("weekdays", u"FRWTM", u"MTWRF", u"Jours de la semaine", u"jours de la semaine");
  row("weekends", u"US", u"SU", u"Week-ends", u"week-ends");
  row("every day", u"MTWRFSU", u"MTWRFSU", u"Tous les jours", u"tous les jours");
  row("one day", u"R", u"R", u"jeudi", u"jeudi");
  row("gym days", u"FWM", u"MWF", u"lun., mer., ven.", u"lundi, mercredi et vendredi");
  row("two days apart", u"TR", u"TR", u"mar., jeu.", u"mardi et jeudi");
  row("two days in a row", u"MT", u"MT", u"lun., mar.", u"lundi et mardi");
  // A run of three or more days is joined by "à" in the box, while the two days of MT above stay
  // listed one by one.
  row("Monday to Saturday", u"MTWRFS", u"MTWRFS", u"lun. à sam.", u"lundi, mardi, mercredi, jeudi, vendredi et samedi");
  row("a run and a day", u"MTWS", u"MTWS", u"lun. à mer., sam.", u"lundi, mardi, mercredi et samedi");
  // Written out, this would be "lun. à mer., ven., dim.", so the box falls back to the number of
  // days. The words for the event lines still name each day.
  row("too long for the box", u"MTWFU", u"MTWFU", u"5 jours", u"lundi, mardi, mercredi, vendredi et dimanche");
  row("four days apart", u"MWFU", u"MWFU", u"4 jours", u"lundi, mercredi, vendredi et dimanche");
  row("Sunday and Monday, the week from Monday", u"UM", u"MU", u"lun., dim.", u"lundi et dimanche");
  row("no day", u"", u"", u"", u"certains jours");
}

void TestScheduleState::daysShown() {
  QFETCH(std::u16string, code);
  QFETCH(std::u16string, letters);
  QFETCH(std::u16string, boxLabel);
  QFETCH(std::u16string, words);
  const Days days = WeekdayBits(code);
  QCOMPARE(DayCodeOf(days), letters);
  QCOMPARE(DayBoxLabel(days), boxLabel);
  QCOMPARE(DaysInWords(days), words);
  // The box label reads back as days only when the set is one of the fixed choices. R shows
  // "jeudi", which gives a set again; MWF shows "lun., mer., ven.", which gives 0, and DayChoiceOf
  // must then be null.
  QCOMPARE(DaysOfLabel(boxLabel) != 0, DayChoiceOf(days) != nullptr);
}

// Labels are matched by exact spelling, so "Eteindre" is found and the accented form gives null. A
// default state has no type, and its label and keyword are then both empty.
void TestScheduleState::offTypes() {
  ScheduleState state;
  state.offType = OffFlag::Sleep;
  QVERIFY(OffKeyword(state) == u"sleep");
  QVERIFY(OffLabelOf(state) == u"Suspendre");
  QVERIFY(OffTypeOfLabel(u"Redémarrer")->keyword == u"restart");
  QVERIFY(OffTypeOfLabel(u"Eteindre")->flag == OffFlag::Shutdown);
  QVERIFY(OffTypeOfLabel(u"Éteindre") == nullptr);
  QVERIFY(OffLabelOf(ScheduleState{}).empty());
  QVERIFY(OffKeyword(ScheduleState{}).empty());
}

// Hours run from 0 to 23 and minutes from 0 to 59. Without a separator, one or two digits are an
// hour alone, and in three or four digits the last two are the minute: 830 gives 8 and 30.
void TestScheduleState::parseTimeText_data() {
  QTest::addColumn<std::u16string>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<qint64>("hour");
  QTest::addColumn<qint64>("minute");
  const auto time = [](const char* name, const char16_t* text, qint64 hour, qint64 minute) {
    QTest::newRow(name) << std::u16string(text) << true << hour << minute;
  };
  // The zeros only fill the row, since they are not compared when valid is false. They need the
  // cast because a bare 0 is an int, and Qt Test stops on a cell whose type differs from its
  // column.
  const auto invalid = [](const char* name, const char16_t* text) {
    QTest::newRow(name) << std::u16string(text) << false << qint64(0) << qint64(0);
  };

  time("H", u"9", 9, 0);
  time("HH", u"08", 8, 0);
  time("HH late", u"23", 23, 0);
  time("H:M", u"9:7", 9, 7);
  time("H:MM", u"7:05", 7, 5);
  time("HH:M", u"12:7", 12, 7);
  time("HH:MM", u"08:30", 8, 30);
  time("H h MM", u"8h30", 8, 30);
  time("H h", u"8h", 8, 0);
  time("HH H MM", u"14H05", 14, 5);
  time("HH H", u"14H", 14, 0);
  time("H h M", u"7h5", 7, 5);
  time("HMM", u"830", 8, 30);
  time("HHMM", u"0830", 8, 30);
  time("HHMM late", u"2359", 23, 59);
  time("surrounding spaces", u"  08:30 ", 8, 30);
  // What the earlier reading of the first and last two characters gave is noted with each.
  time("07:30 (was 7, 30)", u"07:30", 7, 30);
  time("7:30 (was 7, 30)", u"7:30", 7, 30);
  time("23:59 (was 23, 59)", u"23:59", 23, 59);
  time("7:5 (was 7, 0)", u"7:5", 7, 5);
  time("8 (was 8, 8)", u"8", 8, 0);
  invalid("empty (was 0, 0)", u"");
  invalid("25:99 (was 25, 99)", u"25:99");
  time("0:00", u"0:00", 0, 0);
  time("00:00", u"00:00", 0, 0);
  time("0", u"0", 0, 0);
  invalid("24:00", u"24:00");
  invalid("12:60", u"12:60");
  invalid("24", u"24");
  invalid("2400", u"2400");
  // The range holds without a separator too: 1260 splits into 12 and 60, and 60 is past the last
  // minute.
  invalid("1260", u"1260");
  invalid("24h", u"24h");
  invalid("spaces only", u"   ");
  invalid("letters", u"abc");
  invalid("letter after the time", u"8:30x");
  invalid("minutes with a unit", u"8h30m");
  // An h may end the text, as in 8h, but a colon must have minutes after it.
  invalid("colon without minutes", u"8:");
  invalid("no hour", u":30");
  invalid("h without hour", u"h30");
  invalid("two separators", u"8h:30");
  invalid("seconds", u"8:30:00");
  invalid("plus sign", u"+8");
  invalid("minus sign", u"-1:00");
  // The number of digits counts, not just the value: 008 is 8, yet it is one digit too long.
  invalid("three-digit hour", u"008:30");
  invalid("three-digit minute", u"8:300");
  invalid("five digits", u"12345");
  invalid("space inside", u"8 30");
  invalid("space after the colon", u"8: 30");
  invalid("point", u"8.30");
  invalid("hex prefix", u"$10");
  invalid("full-width digit", u"\uFF18");
}

void TestScheduleState::parseTimeText() {
  QFETCH(std::u16string, text);
  QFETCH(bool, valid);
  QFETCH(qint64, hour);
  QFETCH(qint64, minute);
  const auto time = ParseTimeText(text);
  QCOMPARE(time.has_value(), valid);
  // Reading an empty optional is undefined, hence the condition. The outer parentheses keep the
  // comma between the pair's types from splitting the macro's arguments.
  if (valid) QCOMPARE(*time, (std::pair<std::int64_t, std::int64_t>{hour, minute}));
}

// Supplies main() without creating an application object. The .moc include below is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestScheduleState)
#include "test_schedule_state.moc"
