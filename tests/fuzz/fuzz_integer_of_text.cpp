// IntegerOfText over any text: no crash, no overflow, and decimal text reads back its value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = cadencor::FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  const std::int64_t value = cadencor::IntegerOfText(text);
  if (cadencor::IntegerOfText(cadencor::DecimalText(value)) != value) std::abort();
  // The same bytes taken as raw UTF-16 units, as a pasted text could hold.
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  cadencor::IntegerOfText(units);
  return 0;
}
