// How this program talks to sudo and which programs it hands the password to: it differs
// between macOS and Linux. A plain value, so code on either system can use either dialect.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadencor {

struct SudoDialect {
  // The sudo started: a full path, or a name looked up on the search path.
  std::u16string sudo;
  // The pmset handed to sudo and run to read the schedule, named the same way.
  std::u16string pmset;
  // What sudo writes before reading a password, with no line feed after it on a pipe.
  std::u16string prompt;
  // Variables given to sudo's environment so that it speaks this dialogue.
  std::vector<std::pair<std::string, std::string>> environment;
  // The most bytes sudo reads of a password line, its line feed included (its tgetpass reads into
  // a buffer of SUDO_CONV_REPL_MAX + 1 and stops one short of it). The bytes past them it reads
  // as the next try, one more failed attempt, however right the password.
  std::size_t passwordLineBytes = 1023;
};

// The line sudo writes after a refused password, before prompting again (the runner has taken the
// prompt that the line would otherwise follow on).
inline constexpr std::u16string_view SudoComplaint = u"Sorry, try again.";
// How sudo's own lines begin ("sudo: a password is required"); its command's lines do not.
inline constexpr std::u16string_view SudoOwnLine = u"sudo: ";

// What sudo's last line says of a run it ended before starting the command: each of these ends
// it with status 1, and they are English on both systems (the Linux dialect sets LC_ALL=C).
enum class SudoRefusal {
  None,               // none of these: the command's own line, or one of sudo's not listed
  NotInSudoers,       // "USER is not in the sudoers file.": the password was right
  CommandNotAllowed,  // "Sorry, user USER is not allowed to execute 'COMMAND' as root on HOST."
  NothingAllowed,     // "Sorry, user USER may not run sudo on HOST."
  GaveUp,             // "sudo: 3 incorrect password attempts", or "1 incorrect password attempt"
  PasswordTimedOut,   // "sudo: timed out reading password", "sudo: a password is required"; after
                      // a refused try the first is followed by the count of refusals instead
};
SudoRefusal SudoRefusalOf(std::u16string_view line);

// sudo's parameter string for running pmset with pmsetArguments (which begin with a space): its
// option -S, to read the password from standard input, then pmset and its arguments.
std::u16string SudoParameters(const std::u16string& pmset, const std::u16string& pmsetArguments);

// macOS: the system's own sudo and pmset by full path. Its sudo keeps the caller's search path
// when it looks up the command, so a name would let whoever sets PATH choose what runs as root.
// Its messages are English, and its locale C keeps them so, with its command's. The sudo of
// macOS 11's first releases (1.8.31) reads 255 bytes of a password line; from 1.9.5p2, 1023.
SudoDialect MacSudoDialect();
// Linux (where the stand-ins serve): both found on the search path; Debian 12's sudo 1.9.13 reads
// 1023 bytes of a password line.
SudoDialect LinuxSudoDialect();

}  // namespace cadencor
