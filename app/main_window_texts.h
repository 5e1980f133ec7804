// What the main window says.
#pragma once

#include <string_view>

#include "schedule/schedule_state.h"

namespace cadencor::main_texts {

inline constexpr char16_t Title[] = u"Cadencor";
inline constexpr char16_t Cancel[] = u"Annuler";
inline constexpr char16_t Apply[] = u"Appliquer";
inline constexpr std::u16string_view WakeEnable = WakeRowLabel;
inline constexpr char16_t At[] = u"à";
inline constexpr char16_t NoTime[] = u"00:00";
// The day boxes' last item, which opens the "Jours" window.
inline constexpr std::u16string_view OtherDays = OtherDaysLabel;
// The application menu where the program draws it (not on macOS), and its Quit entry.
inline constexpr const char16_t* AppMenuTitle = Title;
inline constexpr char16_t QuitEntry[] = u"Quitter";
inline constexpr char16_t MenuAboutText[] = u"A propos ...";
inline constexpr char16_t MenuSettingsText[] = u"Réglage";
// The "Fichier" menu, and exporting the window's schedule as a configuration profile.
inline constexpr char16_t FileMenuTitle[] = u"Fichier";
inline constexpr char16_t ExportEntry[] = u"Exporter un profil de configuration…";
// Closes the front window, as a Mac program's "Fichier" menu has it.
inline constexpr char16_t CloseEntry[] = u"Fermer";
inline constexpr char16_t ExportDialogTitle[] = u"Exporter un profil de configuration";
inline constexpr char16_t NothingToExportTitle[] = u"Rien à exporter";
inline constexpr char16_t NothingToExportText[] = u"Cocher au moins un événement pour l'exporter.";
inline constexpr char16_t ExportFailedTitle[] = u"Exportation impossible";
inline constexpr char16_t ExportFailedText[] = u"Le profil n'a pas pu être enregistré\u00A0: ";
// Why, for the usual causes; the system's own words for any other.
inline constexpr char16_t NoPermissionText[] = u"Cadencor n'a pas le droit d'écrire dans ce dossier.";
inline constexpr char16_t ReadOnlyFileText[] =
    u"le fichier existant est en lecture seule\u00A0; Cadencor ne le remplace pas.";
inline constexpr char16_t ReadOnlyVolumeText[] = u"le volume est en lecture seule.";
inline constexpr char16_t DiskFullText[] = u"le disque est plein.";
inline constexpr char16_t NameTooLongText[] = u"le nom du fichier est trop long.";
inline constexpr char16_t NoFolderText[] = u"le dossier n'existe pas.";
// Shown when "Appliquer" finds the power-off row ticked without a type.
inline constexpr char16_t NoTypeTitle[] = u"Type d'arrêt";
inline constexpr char16_t NoTypeText[] = u"Choisir Suspendre, Redémarrer ou Eteindre pour l'arrêt.";
// Shown when "Appliquer" finds a ticked row whose day box has no choice.
inline constexpr char16_t NoDaysTitle[] = u"Jours à choisir";
inline constexpr char16_t NoDaysText[] = u"Choisir les jours de chaque événement coché.";
// Shown when "Appliquer" would cancel a schedule that could not be read at start-up.
inline constexpr char16_t NothingToApplyTitle[] = u"Rien à appliquer";
inline constexpr char16_t NothingToApplyText[] =
    u"La programmation actuelle n'a pas pu être lue\u00A0: Cadencor ne l'efface pas.";
// Asked when "Appliquer" would replace a schedule that could not be read with one row unticked.
inline constexpr char16_t UnreadErasesTitle[] = u"Programmation non lue";
inline constexpr char16_t UnreadErasesText[] =
    u"La programmation actuelle n'a pas pu être lue, et Appliquer la remplace en entier\u00A0: l'événement «\u00A0";
// The row's name is held with its guillemets by non-breaking spaces, as French writes them.
inline constexpr char16_t UnreadErasesTextEnd[] = u"\u00A0» du Mac, s'il en a un, sera effacé.";
inline constexpr char16_t GoBack[] = u"Revenir";
// The power-off row, as a question names it.
inline constexpr char16_t OffRowName[] = u"Suspendre, redémarrer ou éteindre";
// Asked when "Appliquer" would keep a wake-type event that macOS will not fire after the
// power-off type chosen; the type's label goes between the two parts.
inline constexpr char16_t KeptWakeTypeTitle[] = u"Démarrage non garanti";
inline constexpr char16_t KeptWakeText[] =
    u"L'événement «\u00A0Démarrer ou réactiver\u00A0» du Mac est de type «\u00A0wake\u00A0»\u00A0: il réactive un Mac "
    u"en veille, mais ne "
    u"démarre pas un Mac éteint. Après «\u00A0";
inline constexpr char16_t KeptWakeTextEnd[] = u"\u00A0», le Mac restera donc éteint.";
inline constexpr char16_t KeptPowerOnText[] =
    u"L'événement «\u00A0Démarrer ou réactiver\u00A0» du Mac est de type «\u00A0poweron\u00A0»\u00A0: il démarre un "
    u"Mac éteint, mais ne "
    u"réactive pas un Mac en veille. Après «\u00A0";
inline constexpr char16_t KeptPowerOnTextEnd[] = u"\u00A0», le Mac restera donc en veille.";
inline constexpr char16_t KeptTypeChoice[] =
    u"\n\nRemplacer\u00A0: programmer «\u00A0wakeorpoweron\u00A0», qui démarre ou réactive le Mac. Garder\u00A0: "
    u"laisser le type actuel.";
inline constexpr char16_t ReplaceType[] = u"Remplacer";
inline constexpr char16_t KeepType[] = u"Garder";
// Asked when the Mac's schedule changed after the window was built; what it holds now goes after
// the first part.
inline constexpr char16_t ChangedMeanwhileTitle[] = u"Programmation modifiée entre-temps";
inline constexpr char16_t ChangedMeanwhileText[] =
    u"La programmation du Mac a changé depuis que Cadencor l'a lue. Elle est maintenant\u00A0:";
inline constexpr char16_t ChangedMeanwhileChoice[] =
    u"\n\nRemplacer\u00A0: appliquer la fenêtre à sa place. Revenir\u00A0: retrouver la fenêtre sans rien changer.";
// Asked when the Mac's schedule cannot be read again just before "Appliquer" writes over it;
// pmset's last error line, if any, goes between the two parts.
inline constexpr char16_t NotReadAgainTitle[] = u"Programmation non relue";
inline constexpr char16_t NotReadAgainText[] =
    u"La programmation du Mac n'a pas pu être relue avant d'être remplacée\u00A0: elle a pu changer depuis que "
    u"Cadencor l'a lue.";
inline constexpr char16_t NotReadAgainChoice[] =
    u"\n\nRemplacer\u00A0: appliquer la fenêtre malgré tout. Revenir\u00A0: retrouver la fenêtre sans rien "
    u"changer.";
// Shown when "Appliquer" finds a ticked row whose time field names no time.
inline constexpr char16_t InvalidTimeTitle[] = u"Heure invalide";
// Each names its row, as the field is named to a screen reader.
inline constexpr char16_t InvalidWakeTimeText[] =
    u"Heure du démarrage ou du réveil\u00A0: l'indiquer sous la forme 08:30, de 00:00 à 23:59.";
inline constexpr char16_t InvalidOffTimeText[] =
    u"Heure de l'arrêt\u00A0: l'indiquer sous la forme 08:30, de 00:00 à 23:59.";
// Shown before the main window when pmset's listing could not be read.
inline constexpr char16_t UnreadableTitle[] = u"Programmation illisible";
inline constexpr char16_t UnreadableText[] = u"La programmation actuelle n'a pas pu être lue.";

// Shown once "Appliquer" has run, from pmset's listing read again.
inline constexpr char16_t SavedTitle[] = u"Programmation enregistrée";
inline constexpr char16_t NotAppliedTitle[] = u"Programmation non appliquée";
inline constexpr char16_t NotAppliedText[] = u"Le Mac n'a pas pris la programmation demandée.";
inline constexpr char16_t NotVerifiedTitle[] = u"Programmation non vérifiée";
// Shown when a run was refused or failed and the Mac holds what it held before, under the reason.
inline constexpr char16_t NotChangedTitle[] = u"Programmation non modifiée";
inline constexpr char16_t NowHoldsText[] = u"La programmation du Mac a changé entre-temps. Elle est maintenant\u00A0:";
inline constexpr char16_t NotReadBackText[] = u"La programmation a été envoyée, mais n'a pas pu être relue.";
// Added under the event lines when the start-up falls too soon after a shut-down or restart:
// the start-up's time, then the days it is missed on, go between the parts.
inline constexpr char16_t MissedStartText[] =
    u"Attention\u00A0: le Mac ne s'arrête qu'environ dix minutes après l'heure choisie, à la fin d'un compte à "
    u"rebours\u00A0; "
    u"le démarrage de ";
inline constexpr char16_t MissedStartTextEnd[] = u" tombe avant et sera manqué (";
inline constexpr char16_t MissedStartTextClose[] = u").";
inline constexpr char16_t TimedOutText[] =
    u"sudo n'a pas répondu à temps\u00A0: la programmation n'a peut-être pas été modifiée.";
inline constexpr char16_t KilledText[] =
    u"sudo n'a pas répondu à temps et a dû être arrêté de force\u00A0: la programmation peut encore être "
    u"modifiée.";

// Spoken by screen readers where the window shows no text of its own.
inline constexpr char16_t WakeDaysName[] = u"Jours du démarrage ou du réveil";
inline constexpr char16_t WakeTimeName[] = u"Heure du démarrage ou du réveil";
inline constexpr const char16_t* OffEnableName = OffRowName;
inline constexpr char16_t OffTypeName[] = u"Type d'arrêt";
inline constexpr char16_t OffDaysName[] = u"Jours de l'arrêt";
inline constexpr char16_t OffTimeName[] = u"Heure de l'arrêt";
// Said of the time fields' arrows, each naming its row.
inline constexpr char16_t WakeLaterName[] = u"Démarrage ou réveil une heure plus tard";
inline constexpr char16_t WakeEarlierName[] = u"Démarrage ou réveil une heure plus tôt";
inline constexpr char16_t OffLaterName[] = u"Arrêt une heure plus tard";
inline constexpr char16_t OffEarlierName[] = u"Arrêt une heure plus tôt";
// Said after a time field's name: what it holds and how to change it.
inline constexpr char16_t TimeDescription[] =
    u"Heure et minutes, sous la forme 08:30\u00A0; les flèches haut et bas avancent ou reculent d'une heure.";

}  // namespace cadencor::main_texts
