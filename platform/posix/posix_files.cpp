#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>

#include "base/text.h"

namespace cadencor {

namespace {

class FileUnitReader : public UnitReader {
 public:
  explicit FileUnitReader(int fd) : fd_(fd) {}
  ~FileUnitReader() override { ::close(fd_); }
  FileUnitReader(const FileUnitReader&) = delete;
  FileUnitReader& operator=(const FileUnitReader&) = delete;

  std::uint16_t ReadUnit() override {
    const int low = NextByte();
    if (low < 0) return 0;
    const int high = NextByte();
    return static_cast<std::uint16_t>(high < 0 ? low : low | (high << 8));
  }

  bool AtEnd() override { return !Fill(); }

 private:
  // True when at least one byte is buffered, reading more when none is.
  bool Fill() {
    if (next_ < filled_) return true;
    if (ended_) return false;
    ssize_t got = 0;
    do {
      got = ::read(fd_, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    next_ = 0;
    filled_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    // A read error ends the file like its end does: what was read so far is the text.
    ended_ = got <= 0;
    return filled_ > 0;
  }

  int NextByte() { return Fill() ? buffer_[next_++] : -1; }

  int fd_;
  std::array<unsigned char, 512> buffer_{};
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
};

}  // namespace

PosixFiles::PosixFiles(std::u16string appSupportDirectory) : appSupportDirectory_(std::move(appSupportDirectory)) {}

std::u16string PosixFiles::AppSupportDirectory() { return appSupportDirectory_; }

bool PosixFiles::CanOpenDirectory(const std::u16string& path) {
  DIR* directory = ::opendir(ToUtf8(path).c_str());
  if (directory == nullptr) return false;
  ::closedir(directory);
  return true;
}

bool PosixFiles::CreateDirectory(const std::u16string& path) { return ::mkdir(ToUtf8(path).c_str(), 0700) == 0; }

std::unique_ptr<UnitReader> PosixFiles::OpenForReading(const std::u16string& path) {
  const int fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FileUnitReader>(fd);
}

}  // namespace cadencor
