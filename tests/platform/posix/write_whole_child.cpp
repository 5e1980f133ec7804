// Writes a file with PosixFiles::WriteWhole under a file-size limit, so that a write fails
// midway: the limit's signal is ignored, and write then fails with EFBIG instead of the process
// dying. Prints "written" or "failed: <the system's words>".
// Usage: write_whole_child PATH SIZE LIMIT
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/text.h"
#include "platform/posix/posix_files.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PATH SIZE LIMIT\n", argv[0]);
    return 2;
  }
  const rlimit limit{std::strtoul(argv[3], nullptr, 10), std::strtoul(argv[3], nullptr, 10)};
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
  std::signal(SIGXFSZ, SIG_IGN);
  cadencor::PosixFiles files(u"");
  const std::string bytes(std::strtoul(argv[2], nullptr, 10), 'x');
  const auto failure = files.WriteWhole(cadencor::FromUtf8(argv[1]), bytes);
  if (failure) {
    std::printf("failed: %s\n", cadencor::ToUtf8(failure->systemText).c_str());
  } else {
    std::printf("written\n");
  }
  return 0;
}
