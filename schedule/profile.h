// A configuration profile that sets the window's repeating events on any Mac it is installed on:
// an XML property list holding one Energy Saver schedule payload.
#pragma once

#include <string>

#include "schedule/schedule_state.h"

namespace cadencor {

// The name a saved profile is first given.
inline constexpr std::u16string_view ProfileFileName = u"Programmation Cadencor.mobileconfig";

struct ProfileIds {
  // The program's reverse-DNS name, which the profile's and the payload's identifiers begin with.
  std::u16string bundleIdentifier;
  std::u16string profileUuid;
  std::u16string payloadUuid;
};

// The profile, UTF-8, for the ticked rows of a record whose day codes, day labels and type are
// those of the boxes: a pure function of its arguments.
std::string BuildProfile(const ScheduleState& state, const ProfileIds& ids);

}  // namespace cadencor
