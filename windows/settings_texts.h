// What the Settings window says.
#pragma once

#include <string>

#include "windows/author.h"

namespace cadencor::settings_texts {

inline constexpr char16_t SourceNotice[] = u"Code source disponible auprès de l'auteur ";
inline constexpr char16_t Description[] = u"CADENCOR est une interface graphique pour PMSET";
inline constexpr char16_t EraseButton[] = u"mot de passe";
inline constexpr char16_t EraseLabel[] = u"Efface le mot de passe enregistré";

// One sentence over two lines (290 and 310 points wide) naming the store the password lives in.
#ifdef __APPLE__
inline constexpr char16_t StorageFirst[] = u"Le mot de passe est enregistré, chiffré, dans";
inline constexpr char16_t StorageSecond[] = u"votre trousseau macOS (Trousseau d'accès).";
#else
inline constexpr char16_t StorageFirst[] = u"Le mot de passe est enregistré, chiffré, dans le";
inline constexpr char16_t StorageSecond[] = u"trousseau de clés de la session.";
#endif

inline std::u16string AntiSpamNotice() {
  return std::u16string(u"Attention : ajouter ") + author::SubjectTag + u" à l'objet pour éviter l'antispam";
}

}  // namespace cadencor::settings_texts
