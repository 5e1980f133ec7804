// Clicks at a point of a window through the XTEST extension and prints how long it took, from the
// press, until a new top-level window was mapped, and that window: "MS WINDOW". The display must
// have no window manager, so top-level windows are children of the root and their maps reach us
// directly (as for map_watch). Windows that bypass the window manager (menus, tooltips) do not
// count.
// Usage: click_watch WINDOW X Y   (WINDOW as xdotool prints it; X and Y in its coordinates)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

int Fail(const char* what) {
  std::fprintf(stderr, "click_watch: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: click_watch WINDOW X Y");
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return Fail("the display has no XTEST extension");
  const Window root = DefaultRootWindow(display);
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display, window, root, x, y, &rootX, &rootY, &child)) return Fail("no such window");
  XSelectInput(display, root, SubstructureNotifyMask);
  // The pointer goes there first and the program sees it arrive, as a user's would.
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XSync(display, False);
  usleep(200 * 1000);
  while (XPending(display) > 0) {  // what came before the click
    XEvent stale;
    XNextEvent(display, &stale);
  }

  const double start = NowMs();
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, CurrentTime);
  XFlush(display);
  const int fd = ConnectionNumber(display);
  const double giveUp = start + 60000;
  while (NowMs() < giveUp) {
    while (XPending(display) > 0) {
      XEvent next;
      XNextEvent(display, &next);
      if (next.type == MapNotify && next.xmap.event == root && !next.xmap.override_redirect) {
        std::printf("%.2f %lu\n", NowMs() - start, next.xmap.window);
        XCloseDisplay(display);
        return 0;
      }
    }
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 100);
  }
  return Fail("no window was mapped within 60 s of the click");
}
