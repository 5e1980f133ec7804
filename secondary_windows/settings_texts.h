// What the Settings window says.
#pragma once

#include <string>

#include "platform/platform.h"
#include "secondary_windows/author.h"

namespace cadencor::settings_texts {

inline constexpr char16_t SourceNotice[] = u"Code source disponible auprès de l'auteur ";
inline constexpr char16_t Description[] = u"CADENCOR est une interface graphique pour PMSET";
inline constexpr char16_t EraseButton[] = u"mot de passe";
inline constexpr char16_t EraseLabel[] = u"Efface le mot de passe enregistré";
// What a screen reader says of the window, whose title is empty, and of the button, whose text
// names no action; the label beside it is the button's description.
inline constexpr char16_t WindowName[] = u"Réglages";
inline constexpr char16_t EraseButtonName[] = u"Effacer le mot de passe";

// One sentence over two lines (290 and 310 points wide) naming the store the password lives in.
struct StorageLines {
  const char16_t* first;
  const char16_t* second;
};
inline constexpr StorageLines KeychainStorage{u"Le mot de passe est enregistré, chiffré, dans",
                                              u"votre trousseau macOS (Trousseau d'accès)."};
inline constexpr StorageLines SessionKeyringStorage{u"Le mot de passe est enregistré, chiffré, dans le",
                                                    u"trousseau de clés de la session."};

inline constexpr StorageLines Storage(CredentialStoreKind store) {
  return store == CredentialStoreKind::Keychain ? KeychainStorage : SessionKeyringStorage;
}

inline std::u16string AntiSpamNotice() {
  return std::u16string(u"Attention : ajouter ") + author::SubjectTag + u" à l'objet pour éviter l'antispam";
}

}  // namespace cadencor::settings_texts
