// What the "Jours" window says; the days' names are the schedule's, handed in.
#pragma once

namespace cadencor::days_texts {

inline constexpr char16_t Title[] = u"Jours";
inline constexpr char16_t Cancel[] = u"Annuler";
inline constexpr char16_t Ok[] = u"OK";

}  // namespace cadencor::days_texts
