// How this program talks to sudo and which programs it hands the password to: it differs
// between macOS and Linux. A plain value, so code on either system can use either dialect.
#pragma once

#include <string>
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
};

// The line sudo writes after a refused password, before prompting again (the runner has taken the
// prompt that the line would otherwise follow on).
inline constexpr std::u16string_view SudoComplaint = u"Sorry, try again.";
// In the line sudo ends with once it gives up on the password ("sudo: 3 incorrect password
// attempts"), in English on both systems.
inline constexpr std::u16string_view SudoGaveUp = u"incorrect password attempt";

// sudo's parameter string for running pmset with pmsetArguments (which begin with a space): its
// option -S, to read the password from standard input, then pmset and its arguments.
std::u16string SudoParameters(const std::u16string& pmset, const std::u16string& pmsetArguments);

// macOS: the system's own sudo and pmset by full path. Its sudo keeps the caller's search path
// when it looks up the command, so a name would let whoever sets PATH choose what runs as root.
SudoDialect MacSudoDialect();
// Linux (where the stand-ins serve): both found on the search path.
SudoDialect LinuxSudoDialect();

}  // namespace cadencor
