// Text helpers over UTF-16 code units; positions count from 1.
#pragma once

#include <cstdint>
#include <string>

namespace cadencor {

// Position of the first exact occurrence of word in text; 0 when absent or either is empty.
std::int64_t Search(const std::u16string& text, const std::u16string& word);
// The first n units; n is clamped to 0 .. length.
std::u16string First(const std::u16string& text, std::int64_t n);
// The last n units, clamped likewise.
std::u16string Last(const std::u16string& text, std::int64_t n);
// Up to n units from position start; start below 1 counts as 1, beyond the end gives "".
std::u16string Slice(const std::u16string& text, std::int64_t start, std::int64_t n);
// Without U+0020 spaces at either end (tabs stay).
std::u16string Strip(const std::u16string& text);
// The integer at the start of text: spaces and tabs, a sign, then "$" hex, "%" binary or decimal
// digits up to the first non-digit. A value beyond 64 bits saturates at the int64 limits.
std::int64_t IntegerOfText(const std::u16string& text);
// Decimal form, "-" before negative values, no leading zeros.
std::u16string DecimalText(std::int64_t value);
// Clears memory that held a secret; the stores are kept although the buffer is dead afterwards.
void WipeBytes(void* bytes, std::size_t size);
// Clears a text that held a secret, then empties it.
void WipeText(std::u16string& text);
// Conversions at the edges of the program (UTF-8 for children and files, ASCII literals).
std::u16string FromUtf8(const std::string& bytes);
std::string ToUtf8(const std::u16string& text);
// How many bytes ToUtf8 makes of text, without making them (the text may be a secret).
std::size_t Utf8Size(std::u16string_view text);

}  // namespace cadencor
