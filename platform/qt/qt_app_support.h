// What the program takes from the desktop and from Qt's own files.
#pragma once

#include <string>

#include "platform/platform.h"

class QIcon;
class QString;
class QTranslator;

namespace cadencor {

// ~/Library/Application Support on macOS, the XDG data home on Linux; "" when there is none.
std::u16string UserAppSupportDirectory();

// Puts the texts that Qt writes itself (text fields' context menus, standard buttons, the macOS
// application menu) in French, from Qt's translations folder or the one given. Gives the
// installed translator, owned by the application, or nullptr when there is no French
// translation there: Qt's English texts then stay. Needs the application object.
QTranslator* LoadQtFrench();
QTranslator* LoadQtFrench(const QString& folder);

// Gives the macOS application menu's settings entry the system's own name, where platform names
// one: a translator of Qt's texts for that menu, searched before Qt's French. Gives the installed
// translator, owned by the application, or nullptr when the platform keeps Qt's name.
QTranslator* UseSettingsEntryName(const Platform& platform);

// Gives every window the program's icon where platform says the program sets it; macOS takes
// the icon from the bundle instead. The icon comes once the first window shown has drawn its
// first frame, so that reading the pictures never holds that window back.
void UseProgramIcon(const Platform& platform);

// The program's icon, at the sizes the window system is given.
QIcon ProgramIcon();

}  // namespace cadencor
