// The exported configuration profile, read back by Python's plistlib: every key, type and value,
// and the same events as the pmset call "Appliquer" would make.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "schedule/profile.h"
#include "schedule/writer.h"
#include "tests/u16_printing.h"

#include <map>

using namespace cadencor;

Q_DECLARE_METATYPE(cadencor::ScheduleState)

namespace {

const ProfileIds Ids{u"test.cadencor.Cadencor", u"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",
                     u"11111111-2222-3333-4444-555555555555"};

// The plist's value at key, with its type: {"type": ..., "value": ...}.
QJsonObject At(const QJsonObject& dict, const char* key) {
  return dict.value(QLatin1String("value")).toObject().value(QLatin1String(key)).toObject();
}
QStringList Keys(const QJsonObject& dict) {
  QStringList keys = dict.value(QLatin1String("value")).toObject().keys();
  keys.sort();
  return keys;
}
QString Type(const QJsonObject& value) { return value.value(QLatin1String("type")).toString(); }
QString Text(const QJsonObject& value) { return value.value(QLatin1String("value")).toString(); }
int Number(const QJsonObject& value) { return value.value(QLatin1String("value")).toInt(-1); }

// What Python's plistlib makes of the file, each value with its type.
QJsonObject Loaded(const std::string& profile, QString& error) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Programmation Cadencor.mobileconfig"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(profile.data(), qint64(profile.size())) != qint64(profile.size())) {
    error = QStringLiteral("cannot write");
    return {};
  }
  file.close();
  QProcess python;
  python.start(QStringLiteral(CADENCOR_PYTHON), {QStringLiteral(CADENCOR_PLIST_VALUES), path});
  if (!python.waitForFinished(10000) || python.exitCode() != 0) {
    error = QString::fromUtf8(python.readAllStandardError());
    return {};
  }
  return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The event pmset is given for a group of the repeat arguments: its type as a profile names it,
// its days as a bitmap and its time in minutes.
struct Group {
  QString type;
  int weekdays = 0;
  int time = -1;
};

std::map<QString, Group> GroupsOf(const std::u16string& arguments) {
  const QStringList words = QString::fromStdU16String(arguments).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  std::map<QString, Group> groups;
  for (qsizetype i = 1; i + 2 < words.size() && words[i] != QLatin1String("cancel"); i += 3) {
    Group group;
    group.type = words[i] == QLatin1String("wakeorpoweron") ? QStringLiteral("wakepoweron") : words[i];
    for (const QChar letter : words[i + 1]) group.weekdays |= 1 << QStringLiteral("MTWRFSU").indexOf(letter);
    const QStringList time = words[i + 2].split(QLatin1Char(':'));
    group.time = time[0].toInt() * 60 + time[1].toInt();
    const bool wake = group.type.startsWith(QLatin1String("wake")) || group.type == QLatin1String("poweron");
    groups[wake ? QStringLiteral("RepeatingPowerOn") : QStringLiteral("RepeatingPowerOff")] = group;
  }
  return groups;
}

}  // namespace

class TestProfile : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void readByPlistlib_data();
  void readByPlistlib();
  void escapesWhatXmlNeeds();
};

void TestProfile::readByPlistlib_data() {
  QTest::addColumn<ScheduleState>("state");
  QTest::addColumn<QString>("wakeType");  // as the profile names it; "" without the wake row
  QTest::addColumn<int>("wakeWeekdays");
  QTest::addColumn<QString>("offType");
  QTest::addColumn<int>("offWeekdays");
  QTest::addColumn<QString>("description");
  // The day choices' bitmaps, in the boxes' order: Monday 1 ... Sunday 64.
  const int bits[] = {31, 96, 127, 1, 2, 4, 8, 16, 32, 64};
  const auto lower = [](std::u16string_view label) {
    return QString::fromStdU16String(std::u16string(label)).toLower();
  };
  for (std::size_t d = 0; d < DayChoices.size(); ++d) {
    const DayChoice& day = DayChoices[d];
    for (const auto& [keyword, listed] :
         {std::pair{u"", "wakepoweron"}, std::pair{u"wake", "wake"}, std::pair{u"poweron", "poweron"}}) {
      ScheduleState state;
      state.wakeEnabled = true;
      state.wakeKeyword = keyword;
      state.wakeHour = 6;
      state.wakeMinute = 45;
      TakeBoxes({day.days, 0, {}}, state);
      QTest::addRow("wake %s, %s", listed, QString::fromStdU16String(std::u16string(day.label)).toUtf8().constData())
          << state << QString::fromLatin1(listed) << bits[d] << QString() << 0
          << QStringLiteral("Démarrer ou réactiver\u00A0: %1 à 06:45").arg(lower(day.label));
    }
    for (const PowerOffType& type : PowerOffTypes) {
      ScheduleState state;
      state.offEnabled = true;
      state.offHour = 23;
      state.offMinute = 30;
      TakeBoxes({0, day.days, std::u16string(type.label)}, state);
      const QString keyword = QString::fromStdU16String(std::u16string(type.keyword));
      QTest::addRow("%s, %s", keyword.toLatin1().constData(),
                    QString::fromStdU16String(std::u16string(day.label)).toUtf8().constData())
          << state << QString() << 0 << keyword << bits[d]
          << QStringLiteral("%1\u00A0: %2 à 23:30")
                 .arg(QString::fromStdU16String(std::u16string(type.label)), lower(day.label));
    }
  }
  for (const PowerOffType& type : PowerOffTypes) {
    ScheduleState state;
    state.wakeEnabled = true;
    state.wakeHour = 8;
    state.offEnabled = true;
    state.offHour = 0;
    state.offMinute = 5;
    TakeBoxes({31, 96, std::u16string(type.label)}, state);
    const QString keyword = QString::fromStdU16String(std::u16string(type.keyword));
    QTest::addRow("both rows, %s", keyword.toLatin1().constData())
        << state << QStringLiteral("wakepoweron") << 31 << keyword << 96
        << QStringLiteral("Démarrer ou réactiver\u00A0: jours de la semaine à 08:00\n%1\u00A0: week-ends à 00:05")
               .arg(QString::fromStdU16String(std::u16string(type.label)));
  }
  // Any other set: its bitmap, and its days named in the description.
  ScheduleState gym;
  gym.wakeEnabled = true;
  gym.wakeKeyword = u"wake";
  gym.wakeHour = 7;
  gym.offEnabled = true;
  gym.offHour = 22;
  gym.offMinute = 30;
  TakeBoxes({21, 63, u"Eteindre"}, gym);
  QTest::newRow("other days: Monday, Wednesday, Friday; Monday to Saturday")
      << gym << QStringLiteral("wake") << 21 << QStringLiteral("shutdown") << 63
      << QStringLiteral(
             "Démarrer ou réactiver\u00A0: lundi, mercredi et vendredi à 07:00\n"
             "Eteindre\u00A0: lundi, mardi, mercredi, jeudi, vendredi et samedi à 22:30");
}

void TestProfile::readByPlistlib() {
  QFETCH(ScheduleState, state);
  QFETCH(QString, wakeType);
  QFETCH(int, wakeWeekdays);
  QFETCH(QString, offType);
  QFETCH(int, offWeekdays);
  QFETCH(QString, description);
  QString error;
  const QJsonObject profile = Loaded(BuildProfile(state, Ids), error);
  QVERIFY2(error.isEmpty(), qPrintable(error));

  QCOMPARE(Type(profile), QStringLiteral("dict"));
  QCOMPARE(Keys(profile), (QStringList{QStringLiteral("PayloadContent"), QStringLiteral("PayloadDescription"),
                                       QStringLiteral("PayloadDisplayName"), QStringLiteral("PayloadIdentifier"),
                                       QStringLiteral("PayloadScope"), QStringLiteral("PayloadType"),
                                       QStringLiteral("PayloadUUID"), QStringLiteral("PayloadVersion")}));
  const auto string = [](const QJsonObject& value) {
    return Type(value) == QLatin1String("string") ? Text(value) : QString();
  };
  const auto integer = [](const QJsonObject& value) {
    return Type(value) == QLatin1String("integer") ? Number(value) : -1;
  };
  QCOMPARE(string(At(profile, "PayloadType")), QStringLiteral("Configuration"));
  QCOMPARE(integer(At(profile, "PayloadVersion")), 1);
  QCOMPARE(string(At(profile, "PayloadUUID")), QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
  QCOMPARE(string(At(profile, "PayloadIdentifier")),
           QStringLiteral("test.cadencor.Cadencor.schedule.0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
  QCOMPARE(string(At(profile, "PayloadDisplayName")), QStringLiteral("Programmation de l'alimentation"));
  QCOMPARE(string(At(profile, "PayloadDescription")), description);
  QCOMPARE(string(At(profile, "PayloadScope")), QStringLiteral("System"));

  const QJsonObject content = At(profile, "PayloadContent");
  QCOMPARE(Type(content), QStringLiteral("array"));
  QCOMPARE(content.value(QLatin1String("value")).toArray().size(), 1);
  const QJsonObject payload = content.value(QLatin1String("value")).toArray().first().toObject();
  QCOMPARE(Type(payload), QStringLiteral("dict"));
  QCOMPARE(Keys(payload),
           (QStringList{QStringLiteral("PayloadDisplayName"), QStringLiteral("PayloadIdentifier"),
                        QStringLiteral("PayloadType"), QStringLiteral("PayloadUUID"), QStringLiteral("PayloadVersion"),
                        QStringLiteral("com.apple.EnergySaver.desktop.Schedule")}));
  QCOMPARE(string(At(payload, "PayloadType")), QStringLiteral("com.apple.MCX"));
  QCOMPARE(integer(At(payload, "PayloadVersion")), 1);
  QCOMPARE(string(At(payload, "PayloadUUID")), QStringLiteral("11111111-2222-3333-4444-555555555555"));
  QVERIFY(
      string(At(payload, "PayloadIdentifier")).startsWith(string(At(profile, "PayloadIdentifier")) + QLatin1Char('.')));
  QCOMPARE(string(At(payload, "PayloadDisplayName")), QStringLiteral("Économiseur d'énergie"));

  const QJsonObject schedule = At(payload, "com.apple.EnergySaver.desktop.Schedule");
  QCOMPARE(Type(schedule), QStringLiteral("dict"));
  QStringList events;
  if (!offType.isEmpty()) events << QStringLiteral("RepeatingPowerOff");
  if (!wakeType.isEmpty()) events << QStringLiteral("RepeatingPowerOn");
  QCOMPARE(Keys(schedule), events);
  // The same events as the pmset call "Appliquer" would make of the record.
  const std::map<QString, Group> groups = GroupsOf(BuildRepeatArguments(state));
  QCOMPARE(groups.size(), std::size_t(events.size()));
  for (const QString& key : events) {
    const QJsonObject event = At(schedule, key.toLatin1().constData());
    QCOMPARE(Type(event), QStringLiteral("dict"));
    QCOMPARE(Keys(event),
             (QStringList{QStringLiteral("eventtype"), QStringLiteral("time"), QStringLiteral("weekdays")}));
    const bool wake = key == QLatin1String("RepeatingPowerOn");
    QCOMPARE(string(At(event, "eventtype")), wake ? wakeType : offType);
    QCOMPARE(integer(At(event, "weekdays")), wake ? wakeWeekdays : offWeekdays);
    QCOMPARE(integer(At(event, "time")),
             int(wake ? state.wakeHour * 60 + state.wakeMinute : state.offHour * 60 + state.offMinute));
    const Group& group = groups.at(key);
    QCOMPARE(group.type, string(At(event, "eventtype")));
    QCOMPARE(group.weekdays, integer(At(event, "weekdays")));
    QCOMPARE(group.time, integer(At(event, "time")));
  }
}

// An identifier is the program's own, but nothing in the file may break its XML.
void TestProfile::escapesWhatXmlNeeds() {
  ScheduleState state;
  state.offEnabled = true;
  TakeBoxes({0, 1, u"Suspendre"}, state);
  const ProfileIds ids{u"a&b<c>.d", u"U", u"V"};
  const std::string profile = BuildProfile(state, ids);
  QVERIFY(profile.find("a&amp;b&lt;c&gt;.d.schedule.U") != std::string::npos);
  QString error;
  const QJsonObject loaded = Loaded(profile, error);
  QVERIFY2(error.isEmpty(), qPrintable(error));
  QCOMPARE(Text(At(loaded, "PayloadIdentifier")), QStringLiteral("a&b<c>.d.schedule.U"));
}

QTEST_APPLESS_MAIN(TestProfile)
#include "test_profile.moc"
