#include <QTest>

#include "schedule/schedule_state.h"

using namespace cadencor;

Q_DECLARE_METATYPE(std::u16string)

class TestScheduleState : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void dayCodeOfLabel_data();
  void dayCodeOfLabel();
  void offTypes();
};

void TestScheduleState::dayCodeOfLabel_data() {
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
  QTest::newRow("empty") << std::u16string() << std::u16string();
}

void TestScheduleState::dayCodeOfLabel() {
  QFETCH(std::u16string, label);
  QFETCH(std::u16string, code);
  QVERIFY(DayCodeOfLabel(label) == code);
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
