#include "platform/process.h"

namespace cadencor {

namespace {

bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

}  // namespace

std::vector<std::u16string> SplitParameters(const std::u16string& parameters) {
  std::vector<std::u16string> arguments;
  std::size_t i = 0;
  const std::size_t n = parameters.size();
  while (true) {
    while (i < n && IsSeparator(parameters[i])) ++i;
    if (i >= n) break;
    std::size_t begin = i;
    if (parameters[i] == u'"') {
      // Quoted: up to the closing quote or the end of the line, whatever it holds.
      begin = ++i;
      while (i < n && parameters[i] != u'"' && parameters[i] != u'\n') ++i;
      arguments.push_back(parameters.substr(begin, i - begin));
      if (i < n && parameters[i] == u'"') ++i;
    } else {
      while (i < n && !IsSeparator(parameters[i])) ++i;
      arguments.push_back(parameters.substr(begin, i - begin));
    }
  }
  return arguments;
}

}  // namespace cadencor
