// Asks a window what a desktop asks to tell a stuck program from a working one: sends it
// _NET_WM_PING, as a window manager does, and waits for the answer, which Qt gives from its event
// loop. Prints how long the answer took, in milliseconds, or "none" after TIMEOUT_MS.
// Exits 0 when the window answered in time, 1 when not, 2 on a usage or display error.
// Usage: ping_window WINDOW_ID TIMEOUT_MS
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ping_window WINDOW_ID TIMEOUT_MS\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const double timeoutMs = std::atof(argv[2]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "ping_window: no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  // The answer goes to the root window, to those who listen for its changes (as Qt sends it) or
  // its children's (as window managers expect it).
  XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  // A timestamp of our own, to know our answer from any other.
  const long stamp = static_cast<long>(static_cast<unsigned long>(NowMs()) & 0x7fffffff);

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = stamp;
  event.xclient.data.l[2] = static_cast<long>(window);
  const double sent = NowMs();
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);

  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (true) {
    while (XPending(display) > 0) {
      XEvent got{};
      XNextEvent(display, &got);
      if (got.type == ClientMessage && got.xclient.message_type == protocols &&
          static_cast<Atom>(got.xclient.data.l[0]) == ping && got.xclient.data.l[1] == stamp) {
        std::printf("%.0f\n", NowMs() - sent);
        XCloseDisplay(display);
        return 0;
      }
    }
    const double left = timeoutMs - (NowMs() - sent);
    if (left <= 0) break;
    poll(&connection, 1, static_cast<int>(left) + 1);
  }
  std::printf("none\n");
  XCloseDisplay(display);
  return 1;
}
