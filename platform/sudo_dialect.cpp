#include "platform/sudo_dialect.h"

namespace cadencor {

namespace {

SudoDialect WithPrompt(std::u16string sudo, std::u16string pmset, std::u16string prompt,
                       std::vector<std::pair<std::string, std::string>> environment) {
  std::u16string rejection = prompt + std::u16string(SudoComplaint);
  return {std::move(sudo), std::move(pmset), std::move(prompt), std::move(rejection), std::move(environment)};
}

}  // namespace

SudoDialect MacSudoDialect() {
  // The prompt asked for in sudo's environment outranks the one a site's sudoers may set.
  return WithPrompt(u"/usr/bin/sudo", u"/usr/bin/pmset", u"Password:", {{"SUDO_PROMPT", "Password:"}});
}

SudoDialect LinuxSudoDialect() {
  // Debian's sudo passes the plain prompt to PAM, whose prompt carries a trailing space; its
  // messages follow the locale unless told otherwise.
  return WithPrompt(u"sudo", u"pmset", u"Password: ", {{"LC_ALL", "C"}, {"SUDO_PROMPT", "Password:"}});
}

}  // namespace cadencor
