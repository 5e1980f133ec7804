// Starts SCRIPT as a child with pipes, as the program starts sudo, says "waiting" on its standard
// output, then waits on the child far longer than a test lasts: for the test to end it with a
// termination signal, which must reach the child and wait for its end. It takes the termination
// signals as the program does. With SIGNAL, a thread of its own started after that, which takes
// the signals too, raises SIGNAL on itself once a line comes on standard input.
// Usage: signal_child SCRIPT [SIGNAL]
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "base/text.h"
#include "platform/posix/posix_process.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s SCRIPT [SIGNAL]\n", argv[0]);
    return 2;
  }
  cadencor::BlockTerminationSignals();
  cadencor::TakeTerminationSignals();
  cadencor::PosixProcessLauncher launcher;
  auto child =
      launcher.Start(cadencor::FromUtf8(argv[1]), u"", {.pipeInput = true, .pipeError = true, .environment = {}});
  if (!child) return 3;
  if (argc == 3) {
    const int signal = std::atoi(argv[2]);
    std::thread([signal] {
      std::string line;
      std::getline(std::cin, line);
      (void)pthread_kill(pthread_self(), signal);
    }).detach();
  }
  std::printf("waiting\n");
  std::fflush(stdout);
  (void)child->WaitForErrorLineOrEnd(60000, u"Password:");
  return 0;
}
