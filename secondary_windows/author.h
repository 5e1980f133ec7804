// How to reach the program's author, shared by About and Settings; the name comes with the
// release, from the top CMakeLists.txt.
#pragma once

#include "secondary_windows/release.h"

namespace cadencor::author {

// Both addresses sit under a reserved test domain so that neither can reach anyone real; short
// enough for the 130-point e-mail field of the Settings window.
inline constexpr char16_t WebAddress[] = u"https://cadencor.test";
inline constexpr char16_t Email[] = u"aide@cadencor.test";
// Asked for in the subject of mails to the author, so that they pass the spam filter; kept short
// so that the notice does not run into the right edge of the Settings window.
inline constexpr char16_t SubjectTag[] = u"[CDNC]";

}  // namespace cadencor::author
