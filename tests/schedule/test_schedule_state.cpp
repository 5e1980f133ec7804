#include <QTest>

#include "schedule/schedule_state.h"
#include "tests/u16_printing.h"

using namespace cadencor;

Q_DECLARE_METATYPE(std::u16string)

class TestScheduleState : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void daysOfLabel_data();
  void daysOfLabel();
  void daysShown_data();
  void daysShown();
  void offTypes();
};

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
  row("Monday to Saturday", u"MTWRFS", u"MTWRFS", u"lun. à sam.", u"lundi, mardi, mercredi, jeudi, vendredi et samedi");
  row("a run and a day", u"MTWS", u"MTWS", u"lun. à mer., sam.", u"lundi, mardi, mercredi et samedi");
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
  QCOMPARE(DaysOfLabel(boxLabel) != 0, DayChoiceOf(days) != nullptr);
}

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

QTEST_APPLESS_MAIN(TestScheduleState)
#include "test_schedule_state.moc"
