// What the main window says.
#pragma once

namespace cadencor::main_texts {

inline constexpr char16_t Title[] = u"Cadencor";
inline constexpr char16_t Cancel[] = u"Annuler";
inline constexpr char16_t Apply[] = u"Appliquer";
inline constexpr char16_t WakeEnable[] = u"Démarrer ou réactiver";
inline constexpr char16_t At[] = u"à";
inline constexpr char16_t NoTime[] = u"00:00";
inline constexpr char16_t MenuAboutText[] = u"A propos ...";
inline constexpr char16_t MenuSettingsText[] = u"Réglage";
// Shown when "Appliquer" finds the power-off row ticked without a type.
inline constexpr char16_t NoTypeTitle[] = u"Type d'arrêt";
inline constexpr char16_t NoTypeText[] = u"Choisir Suspendre, Redémarrer ou Eteindre pour l'arrêt.";

// Spoken by screen readers where the window shows no text of its own.
inline constexpr char16_t WakeDaysName[] = u"Jours du démarrage ou du réveil";
inline constexpr char16_t WakeTimeName[] = u"Heure du démarrage ou du réveil";
inline constexpr char16_t OffEnableName[] = u"Suspendre, redémarrer ou éteindre";
inline constexpr char16_t OffTypeName[] = u"Type d'arrêt";
inline constexpr char16_t OffDaysName[] = u"Jours de l'arrêt";
inline constexpr char16_t OffTimeName[] = u"Heure de l'arrêt";

}  // namespace cadencor::main_texts
