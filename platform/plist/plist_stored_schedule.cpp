#include "platform/plist/plist_stored_schedule.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/text.h"

namespace cadencor {

namespace {

// macOS's file holds a few hundred bytes; anything near this is not it.
constexpr std::size_t LargestFile = 1 << 20;

// Only calls whose arguments are the same in Debian's libplist 2.2 and in current releases: some
// return a status in the newer ones alone, so results are judged by the plist they give.
struct PlistDeleter {
  void operator()(void* plist) const { plist_free(static_cast<plist_t>(plist)); }
};
using Plist = std::unique_ptr<void, PlistDeleter>;

std::optional<std::string> ReadWhole(const std::u16string& path) {
  const int fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 || bytes.size() > LargestFile) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

std::optional<std::int64_t> Integer(plist_t dict, const char* key) {
  plist_t node = plist_dict_get_item(dict, key);
  if (node == nullptr || plist_get_node_type(node) != PLIST_UINT) return std::nullopt;
  uint64_t value = 0;
  plist_get_uint_val(node, &value);
  // A negative integer comes back as a huge unsigned one: no event has such a field.
  if (value > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::optional<std::u16string> String(plist_t dict, const char* key) {
  plist_t node = plist_dict_get_item(dict, key);
  if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  char* value = nullptr;
  plist_get_string_val(node, &value);
  if (value == nullptr) return std::nullopt;
  std::u16string text = FromUtf8(value);
  std::free(value);  // libplist's own allocation
  return text;
}

std::optional<StoredEvent> Event(plist_t root, const char* key) {
  plist_t dict = plist_dict_get_item(root, key);
  if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT) return std::nullopt;
  const std::optional<std::u16string> type = String(dict, "eventtype");
  const std::optional<std::int64_t> time = Integer(dict, "time");
  const std::optional<std::int64_t> weekdays = Integer(dict, "weekdays");
  if (!type || !time || !weekdays) return std::nullopt;
  return StoredEvent{*type, *time, *weekdays};
}

}  // namespace

std::optional<StoredSchedule> PlistStoredScheduleReader::Read(const std::u16string& path) {
  const std::optional<std::string> bytes = ReadWhole(path);
  if (!bytes || bytes->empty()) return std::nullopt;
  const char* data = bytes->data();
  const auto length = static_cast<uint32_t>(bytes->size());
  plist_t parsed = nullptr;
  if (plist_is_binary(data, length) != 0) {
    plist_from_bin(data, length, &parsed);
  } else {
    plist_from_xml(data, length, &parsed);
  }
  const Plist root(parsed);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
  return StoredSchedule{Event(root.get(), "RepeatingPowerOn"), Event(root.get(), "RepeatingPowerOff")};
}

}  // namespace cadencor
