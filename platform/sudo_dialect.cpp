#include "platform/sudo_dialect.h"

namespace cadencor {

SudoRefusal SudoRefusalOf(std::u16string_view line) {
  const auto has = [line](std::u16string_view part) { return line.find(part) != std::u16string_view::npos; };
  // Older releases add "  This incident will be reported." to the first.
  if (has(u" is not in the sudoers file.")) return SudoRefusal::NotInSudoers;
  if (line.starts_with(u"Sorry, user ") && has(u" is not allowed to execute ")) return SudoRefusal::CommandNotAllowed;
  if (line.starts_with(u"Sorry, user ") && has(u" may not run sudo on ")) return SudoRefusal::NothingAllowed;
  if (line.starts_with(SudoOwnLine) && has(u" incorrect password attempt")) return SudoRefusal::GaveUp;
  // Past passwd_timeout sudo says both, in this order.
  if (line == u"sudo: timed out reading password" || line == u"sudo: a password is required") {
    return SudoRefusal::PasswordTimedOut;
  }
  return SudoRefusal::None;
}

std::u16string SudoParameters(const std::u16string& pmset, const std::u16string& pmsetArguments) {
  return u" -S " + pmset + pmsetArguments;
}

SudoDialect MacSudoDialect() {
  // The prompt asked for in sudo's environment outranks the one a site's sudoers may set.
  return {u"/usr/bin/sudo", u"/usr/bin/pmset", u"Password:", {{"LC_ALL", "C"}, {"SUDO_PROMPT", "Password:"}}, 255};
}

SudoDialect LinuxSudoDialect() {
  // Debian's sudo passes the plain prompt to PAM, whose prompt carries a trailing space; its
  // messages follow the locale unless told otherwise.
  return {u"sudo", u"pmset", u"Password: ", {{"LC_ALL", "C"}, {"SUDO_PROMPT", "Password:"}}, 1023};
}

}  // namespace cadencor
