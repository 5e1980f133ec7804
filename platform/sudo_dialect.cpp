#include "platform/sudo_dialect.h"

namespace cadencor {

std::u16string SudoParameters(const std::u16string& pmset, const std::u16string& pmsetArguments) {
  return u" -S " + pmset + pmsetArguments;
}

SudoDialect MacSudoDialect() {
  // The prompt asked for in sudo's environment outranks the one a site's sudoers may set.
  return {u"/usr/bin/sudo", u"/usr/bin/pmset", u"Password:", {{"SUDO_PROMPT", "Password:"}}};
}

SudoDialect LinuxSudoDialect() {
  // Debian's sudo passes the plain prompt to PAM, whose prompt carries a trailing space; its
  // messages follow the locale unless told otherwise.
  return {u"sudo", u"pmset", u"Password: ", {{"LC_ALL", "C"}, {"SUDO_PROMPT", "Password:"}}};
}

}  // namespace cadencor
