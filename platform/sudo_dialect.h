// What this platform's sudo says: it differs between macOS and Linux.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cadencor {

// The line the runner sees after a refused password (prompt and complaint joined).
const std::u16string& SudoRejectionLine();
// Variables given to sudo's environment so that it speaks the dialogue the runner expects.
std::vector<std::pair<std::string, std::string>> SudoEnvironment();

}  // namespace cadencor
