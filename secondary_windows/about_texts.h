// What the About window says.
#pragma once

#include <string>

#include "secondary_windows/author.h"
#include "secondary_windows/release.h"

namespace cadencor::about_texts {

inline constexpr char16_t DescriptionFirst[] = u"Cadencor votre Mac pour le démarrer, l'éteindre, le mettre";
inline constexpr char16_t DescriptionSecond[] = u"en veille ou le réactiver à des heures spécifiques";
inline constexpr char16_t Title[] = u"CADENCOR";
inline constexpr char16_t TitleFamily[] = u"Arial";
// Shown for the moment between the version line's creation and its real text.
inline constexpr char16_t VersionPlaceholder[] = u"Version ......";
inline constexpr char16_t DateMask[] = u"%dd/%mm/%yyyy";
// What a screen reader calls the window, whose title is empty.
inline constexpr char16_t WindowName[] = u"À propos de Cadencor";

// The version line's start; the release date follows.
inline std::u16string VersionPrefix() { return std::u16string(u"Version ") + ProgramVersion + u" - "; }

inline std::u16string AuthorLine() { return std::u16string(u"Auteur ") + author::Name; }

}  // namespace cadencor::about_texts
