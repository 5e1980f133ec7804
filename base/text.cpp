#include "base/text.h"

#include <limits>

namespace cadencor {

namespace {

std::size_t Clamp(std::int64_t n, std::size_t length) {
  if (n < 0) return 0;
  if (static_cast<std::uint64_t>(n) > length) return length;
  return static_cast<std::size_t>(n);
}

int DigitValue(char16_t c, int base) {
  int value = -1;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  else if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  else if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  return value < base ? value : -1;
}

}  // namespace

std::int64_t Search(const std::u16string& text, const std::u16string& word) {
  if (text.empty() || word.empty()) return 0;
  const auto at = text.find(word);
  return at == std::u16string::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

std::u16string First(const std::u16string& text, std::int64_t n) { return text.substr(0, Clamp(n, text.size())); }

std::u16string Last(const std::u16string& text, std::int64_t n) {
  const std::size_t count = Clamp(n, text.size());
  return text.substr(text.size() - count);
}

std::u16string Slice(const std::u16string& text, std::int64_t start, std::int64_t n) {
  if (start < 1) start = 1;
  if (static_cast<std::uint64_t>(start) > text.size()) return {};
  const auto from = static_cast<std::size_t>(start - 1);
  return text.substr(from, Clamp(n, text.size() - from));
}

std::u16string Strip(const std::u16string& text) {
  const auto begin = text.find_first_not_of(u' ');
  if (begin == std::u16string::npos) return {};
  const auto end = text.find_last_not_of(u' ');
  return text.substr(begin, end - begin + 1);
}

std::int64_t IntegerOfText(const std::u16string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == u'%') {
    base = 2;
    ++i;
  }
  // The magnitude is kept in unsigned arithmetic and stops growing at the limit of the sign.
  const std::uint64_t limit =
      negative ? std::uint64_t{1} << 63 : std::uint64_t{std::numeric_limits<std::int64_t>::max()};
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) break;
    const auto d = static_cast<std::uint64_t>(digit);
    if (magnitude > (limit - d) / static_cast<std::uint64_t>(base)) {
      magnitude = limit;
    } else {
      magnitude = magnitude * static_cast<std::uint64_t>(base) + d;
    }
  }
  if (!negative) return static_cast<std::int64_t>(magnitude);
  if (magnitude == (std::uint64_t{1} << 63)) return std::numeric_limits<std::int64_t>::min();
  return -static_cast<std::int64_t>(magnitude);
}

std::u16string DecimalText(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

void WipeBytes(void* bytes, std::size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

void WipeText(std::u16string& text) {
  WipeBytes(text.data(), text.size() * sizeof(char16_t));
  text.clear();
}

std::u16string FromUtf8(const std::string& bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < bytes.size()) {
    const unsigned char b = byte(i);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    std::size_t need = 0;
    std::uint32_t min = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      need = 1, cp = b & 0x1Fu, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      need = 2, cp = b & 0x0Fu, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      need = 3, cp = b & 0x07u, min = 0x10000;
    }
    if (need > 0) {
      bool ok = i + need < bytes.size();
      for (std::size_t k = 1; ok && k <= need; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) ok = false;
        else cp = (cp << 6) | (byte(i + k) & 0x3Fu);
      }
      if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        len = need + 1;
      } else {
        cp = 0xFFFD;
      }
    } else if (b >= 0x80) {
      cp = 0xFFFD;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::size_t Utf8Size(std::u16string_view text) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      size += 4;
      ++i;
    } else {
      size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;  // a lone surrogate: the replacement character's 3
    }
  }
  return size;
}

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace cadencor
