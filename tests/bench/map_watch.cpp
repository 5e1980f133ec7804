// Starts a program on the X display and prints how long it took until its first top-level window
// was mapped and until something was first drawn into it, then its peak resident memory:
// "MAP_MS FRAME_MS PEAK_RSS_KB". The display must have no window manager, so top-level windows
// are children of the root and their maps reach us directly, and nothing else draws on it.
// The program is left LINGER_MS (default 500) after its first frame, then ended.
// Usage: map_watch PROGRAM [ARGUMENT...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

int Fail(const char* what) {
  std::fprintf(stderr, "map_watch: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: map_watch PROGRAM [ARGUMENT...]");
  const char* lingerText = std::getenv("LINGER_MS");
  const int lingerMs = lingerText != nullptr ? std::atoi(lingerText) : 500;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  int damageEvent = 0;
  int damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) return Fail("the display has no DAMAGE extension");
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  // Without compositing, whatever a window draws damages the root's contents too.
  XDamageCreate(display, root, XDamageReportRawRectangles);
  XSync(display, False);
  while (XPending(display) > 0) {  // what earlier programs left behind
    XEvent stale;
    XNextEvent(display, &stale);
  }
  const int fd = ConnectionNumber(display);
  fcntl(fd, F_SETFD, FD_CLOEXEC);

  const double start = NowMs();
  const pid_t child = fork();
  if (child < 0) return Fail("cannot fork");
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }

  double mapped = -1;
  double drawn = -1;
  // Where each top-level window was put before the map: a window moved or resized between its
  // map and its first damage makes the server copy or clear it, and that damage is no frame.
  std::map<Window, XRectangle> placed;
  Window shown = 0;
  bool movedBeforeFrame = false;
  const double giveUp = start + 60000;
  while (drawn < 0 && NowMs() < giveUp) {
    while (drawn < 0 && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
        const XCreateWindowEvent& c = event.xcreatewindow;
        placed[c.window] = XRectangle{static_cast<short>(c.x), static_cast<short>(c.y),
                                      static_cast<unsigned short>(c.width), static_cast<unsigned short>(c.height)};
      }
      if (event.type == ConfigureNotify && event.xconfigure.event == root) {
        const XConfigureEvent& c = event.xconfigure;
        const XRectangle now{static_cast<short>(c.x), static_cast<short>(c.y), static_cast<unsigned short>(c.width),
                             static_cast<unsigned short>(c.height)};
        const XRectangle before = placed[c.window];
        if (c.window == shown && drawn < 0 &&
            (now.x != before.x || now.y != before.y || now.width != before.width || now.height != before.height)) {
          movedBeforeFrame = true;
        }
        placed[c.window] = now;
      }
      if (event.type == MapNotify && event.xmap.event == root && mapped < 0) {
        mapped = NowMs();
        shown = event.xmap.window;
      }
      // A mapped window of ours has no background of its own: the server draws nothing into it,
      // so the first damage after the map is the program's first frame.
      if (event.type == damageEvent + XDamageNotify && mapped >= 0) drawn = NowMs();
    }
    if (drawn >= 0) break;
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return Fail("the program ended before drawing a window");
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 20);
  }
  if (drawn < 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return Fail("no window was mapped and drawn within 60 s");
  }

  if (movedBeforeFrame) {
    std::fprintf(stderr,
                 "map_watch: the window was moved or resized after its map: its first damage may not be a frame\n");
  }
  usleep(static_cast<useconds_t>(lingerMs) * 1000);
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  std::printf("%.2f %.2f %ld\n", mapped - start, drawn - start, usage.ru_maxrss);
  XCloseDisplay(display);
  return 0;
}
