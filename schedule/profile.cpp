/*
 * Turns a schedule state into the UTF-8 text of an XML configuration profile holding one
 * energy-saver payload. BuildProfile drives a PlistWriter from the outer dictionary inwards, and
 * Event adds the dictionary of each enabled event. The writer appends to one string and tracks
 * only the depth, not the open element names, so the caller must pair each Open with a Close in
 * reverse order and call Finish last. Inside a dictionary, each key must come directly before its
 * value.
 */
#include "schedule/profile.h"

#include "base/text.h"
#include "schedule/read_back.h"

namespace cadencor {

namespace {

constexpr std::u16string_view DisplayName = u"Programmation de l'alimentation";
constexpr std::u16string_view PayloadName = u"Économiseur d'énergie";

// A property list written out element by element, one to a line, indented with tabs.
class PlistWriter {
 public:
  PlistWriter() {
    text_ =
        u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        u"<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        u"<plist version=\"1.0\">\n";
  }
  void Open(std::u16string_view element) {
    Line(u"<" + std::u16string(element) + u">");
    ++depth_;
  }
  void Close(std::u16string_view element) {
    // The depth drops before the line is written, so the end tag lines up with its start tag.
    --depth_;
    Line(u"</" + std::u16string(element) + u">");
  }
  void Key(std::u16string_view key) { Element(u"key", key); }
  void String(std::u16string_view key, std::u16string_view value) {
    Key(key);
    Element(u"string", value);
  }
  void Integer(std::u16string_view key, std::int64_t value) {
    Key(key);
    Element(u"integer", DecimalText(value));
  }
  std::string Finish() {
    text_ += u"</plist>\n";
    return ToUtf8(text_);
  }

 private:
  void Line(const std::u16string& line) {
    text_ += std::u16string(static_cast<std::size_t>(depth_), u'\t') + line + u"\n";
  }
  // Only the value is escaped; the element name is written as given and must already be valid XML.
  void Element(std::u16string_view element, std::u16string_view value) {
    const std::u16string name(element);
    Line(u"<" + name + u">" + Escaped(value) + u"</" + name + u">");
  }
  // What XML text may not hold as itself; apostrophes and accents may stay.
  static std::u16string Escaped(std::u16string_view value) {
    std::u16string out;
    // A single pass over the source keeps the ampersands of inserted entities from being escaped
    // again: "a<b&c" becomes "a&lt;b&amp;c".
    for (const char16_t c : value) {
      if (c == u'&') {
        out += u"&amp;";
      } else if (c == u'<') {
        out += u"&lt;";
      } else if (c == u'>') {
        out += u"&gt;";
      } else {
        out += c;
      }
    }
    return out;
  }

  std::u16string text_;
  int depth_ = 0;
};

// pmset's listing word for the wake-type events, which is what a profile names them by.
std::u16string WakeEventType(const ScheduleState& state) { return ListedWakeType(WakeKeywordOf(state)); }

void Event(PlistWriter& plist, std::u16string_view key, const std::u16string& type, Days days, std::int64_t hour,
           std::int64_t minute) {
  plist.Key(key);
  plist.Open(u"dict");
  plist.String(u"eventtype", type);
  // The time is written as minutes since midnight, so 22:30 becomes 22 * 60 + 30 = 1350.
  plist.Integer(u"time", hour * 60 + minute);
  plist.Integer(u"weekdays", days);
  plist.Close(u"dict");
}

}  // namespace

std::string BuildProfile(const ScheduleState& state, const ProfileIds& ids) {
  std::u16string description;
  for (const std::u16string& line : ScheduleLines(state, std::nullopt)) {
    // The line break goes before every line but the first, so the description neither starts nor
    // ends with an added one.
    description += (description.empty() ? u"" : u"\n") + line;
  }
  // Both payload identifiers grow from this one: the profile uses it as is, and the inner payload
  // appends its own suffix and UUID, which keeps the two distinct.
  const std::u16string identifier = ids.bundleIdentifier + u".schedule." + ids.profileUuid;

  PlistWriter plist;
  plist.Open(u"dict");
  plist.Key(u"PayloadContent");
  plist.Open(u"array");
  plist.Open(u"dict");
  plist.String(u"PayloadDisplayName", PayloadName);
  plist.String(u"PayloadIdentifier", identifier + u".energysaver." + ids.payloadUuid);
  plist.String(u"PayloadType", u"com.apple.MCX");
  plist.String(u"PayloadUUID", ids.payloadUuid);
  plist.Integer(u"PayloadVersion", 1);
  plist.Key(u"com.apple.EnergySaver.desktop.Schedule");
  plist.Open(u"dict");
  // A disabled event is left out entirely rather than written with a neutral value. With both
  // disabled, the schedule dictionary is still written, but empty.
  if (state.offEnabled) {
    Event(plist, u"RepeatingPowerOff", OffKeyword(state), state.offDays, state.offHour, state.offMinute);
  }
  if (state.wakeEnabled) {
    Event(plist, u"RepeatingPowerOn", WakeEventType(state), state.wakeDays, state.wakeHour, state.wakeMinute);
  }
  // These three close the schedule, the payload and the content array, in that order. The keys
  // that follow therefore belong to the outer dictionary and describe the profile itself, which is
  // why several names appear a second time.
  plist.Close(u"dict");
  plist.Close(u"dict");
  plist.Close(u"array");
  plist.String(u"PayloadDescription", description);
  plist.String(u"PayloadDisplayName", DisplayName);
  plist.String(u"PayloadIdentifier", identifier);
  plist.String(u"PayloadScope", u"System");
  plist.String(u"PayloadType", u"Configuration");
  plist.String(u"PayloadUUID", ids.profileUuid);
  plist.Integer(u"PayloadVersion", 1);
  plist.Close(u"dict");
  return plist.Finish();
}

}  // namespace cadencor
