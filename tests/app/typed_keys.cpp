#include "tests/app/typed_keys.h"

#include <QGuiApplication>

// After Qt's headers: Xlib's macros (KeyPress, None...) would rename what Qt declares.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace cadencor::testing {

void TypeOnTheDisplay(const char* keysym) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return;
  Display* display = x11->display();
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(keysym));
  XTestFakeKeyEvent(display, key, True, 0);
  XTestFakeKeyEvent(display, key, False, 0);
  XSync(display, False);
}

}  // namespace cadencor::testing
