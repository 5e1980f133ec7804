// Starts SCRIPT as a child with pipes, as the program starts sudo, says "waiting" on its standard
// output, then waits on the child far longer than a test lasts: for the test to end it with a
// termination signal, which must reach the child and wait for its end.
// Usage: signal_child SCRIPT
#include <cstdio>

#include "base/text.h"
#include "platform/posix/posix_process.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCRIPT\n", argv[0]);
    return 2;
  }
  cadencor::PosixProcessLauncher launcher;
  auto child =
      launcher.Start(cadencor::FromUtf8(argv[1]), u"", {.pipeInput = true, .pipeError = true, .environment = {}});
  if (!child) return 3;
  std::printf("waiting\n");
  std::fflush(stdout);
  (void)child->WaitForErrorLineOrEnd(60000, u"Password:");
  return 0;
}
