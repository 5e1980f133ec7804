// What the "Jours" window says; the days' names are the schedule's, handed in.
#pragma once

namespace cadencor::days_texts {

inline constexpr char16_t Title[] = u"Jours";
inline constexpr char16_t Cancel[] = u"Annuler";
inline constexpr char16_t Ok[] = u"OK";
// What a screen reader says of OK while it waits for a day.
inline constexpr char16_t OkNeedsADay[] = u"Cocher au moins un jour pour valider.";

}  // namespace cadencor::days_texts
