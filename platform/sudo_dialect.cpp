#include "platform/sudo_dialect.h"

namespace cadencor {

const std::u16string& SudoRejectionLine() {
#ifdef __APPLE__
  static const std::u16string line = u"Password:Sorry, try again.";
#else
  // Debian's sudo passes the plain prompt to PAM, whose prompt carries a trailing space.
  static const std::u16string line = u"Password: Sorry, try again.";
#endif
  return line;
}

std::vector<std::pair<std::string, std::string>> SudoEnvironment() {
#ifdef __APPLE__
  return {};
#else
  return {{"LC_ALL", "C"}, {"SUDO_PROMPT", "Password:"}};
#endif
}

}  // namespace cadencor
