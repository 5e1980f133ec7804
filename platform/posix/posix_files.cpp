#include "platform/posix/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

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

WriteError WriteErrorOf(int error) {
  WriteFailure failure = WriteFailure::Other;
  switch (error) {
    case EACCES:
    case EPERM:
      failure = WriteFailure::NoPermission;
      break;
    case EROFS:
      failure = WriteFailure::ReadOnlyVolume;
      break;
    case ENOSPC:
    case EDQUOT:
      failure = WriteFailure::DiskFull;
      break;
    case ENAMETOOLONG:
      failure = WriteFailure::NameTooLong;
      break;
    case ENOENT:
    case ENOTDIR:
      failure = WriteFailure::NoFolder;
      break;
    default:
      break;
  }
  return {failure, FromUtf8(std::strerror(error))};
}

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
  // Without O_NONBLOCK, opening a named pipe waits for a writer, for ever. What was opened is
  // then looked at, not the path, which could have changed in between.
  const int fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FileUnitReader>(fd);
}

bool PosixFiles::Erase(const std::u16string& path) {
  const std::string name = ToUtf8(path);
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0) return errno == ENOENT;
  // A link is removed, never written through: it could point anywhere. A directory is no file
  // that a password is read from.
  if (S_ISLNK(status.st_mode)) return ::unlink(name.c_str()) == 0;
  if (!S_ISREG(status.st_mode)) return true;
  // Zeros over the old bytes first, so that the scrambled password does not linger in the
  // freed blocks; a file that cannot be written is still deleted.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    const std::array<unsigned char, 512> zeros{};
    off_t left = ::fstat(fd, &status) == 0 ? status.st_size : 0;
    while (left > 0) {
      const ssize_t n = ::write(fd, zeros.data(), static_cast<std::size_t>(std::min<off_t>(left, zeros.size())));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      left -= n;
    }
    (void)::fsync(fd);
    ::close(fd);
  }
  return ::unlink(name.c_str()) == 0;
}

namespace {

// Whether the file's own permissions let this user write it, as for anyone (root included, who
// the system would let through): a file made read-only is not one to write over.
bool PermissionsAllowWriting(const struct stat& file) {
  if (file.st_uid == ::geteuid()) return (file.st_mode & S_IWUSR) != 0;
  if (file.st_gid == ::getegid()) return (file.st_mode & S_IWGRP) != 0;
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    if (got > 0 && std::find(groups.begin(), groups.begin() + got, file.st_gid) != groups.begin() + got) {
      return (file.st_mode & S_IWGRP) != 0;
    }
  }
  return (file.st_mode & S_IWOTH) != 0;
}

// As many links in a row as the system itself follows before it says ELOOP (SYMLOOP_MAX is 32
// on macOS, 40 on Linux).
constexpr int MostLinksFollowed = 32;

// Makes name the file that it names through links, link after link, whether that file exists or
// not (a link read from the link's own folder when it is relative); false for a chain of links
// longer than the system follows, a loop among them.
bool FollowLinks(std::string& name) {
  for (int followed = 0; followed <= MostLinksFollowed; ++followed) {
    struct stat there {};
    if (::lstat(name.c_str(), &there) != 0 || !S_ISLNK(there.st_mode)) return true;
    std::vector<char> target(static_cast<std::size_t>(there.st_size > 0 ? there.st_size : 1024) + 1);
    const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return true;  // gone or changed meanwhile
    std::string next(target.data(), static_cast<std::size_t>(n));
    const std::size_t slash = name.rfind('/');
    if (next.front() != '/' && slash != std::string::npos) next = name.substr(0, slash + 1) + next;
    name = std::move(next);
  }
  return false;
}

}  // namespace

std::optional<WriteError> PosixFiles::WriteWhole(const std::u16string& path, const std::string& bytes) {
  // A link is written through: the file it names gets the new text, and the link stays; a link
  // that names no file yet gets one.
  std::string name = ToUtf8(path);
  if (!FollowLinks(name)) return WriteErrorOf(ELOOP);
  // A file written over keeps its permissions; a new one is for all to read, whatever the umask
  // (mkstemp makes it private): a profile is a file to hand on.
  mode_t mode = 0644;
  struct stat there {};
  if (::stat(name.c_str(), &there) == 0 && S_ISREG(there.st_mode)) {
    if (!PermissionsAllowWriting(there)) return WriteError{WriteFailure::ReadOnlyFile, {}};
    mode = there.st_mode & 07777;
  }
  // Written beside the file under a short name of its own, then renamed over it at once, so that
  // the file is either the old one or the whole new one; a long name that the folder takes is not
  // made too long by the temporary one.
  const std::size_t slash = name.rfind('/');
  std::string temporary = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + ".cadencor-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return WriteErrorOf(errno);
  (void)::fcntl(fd, F_SETFD, FD_CLOEXEC);
  (void)::fchmod(fd, mode);
  int error = 0;
  for (std::size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
    } else {
      done += static_cast<std::size_t>(n);
    }
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), name.c_str()) != 0) error = errno;
  if (error == 0) return std::nullopt;
  ::unlink(temporary.c_str());
  return WriteErrorOf(error);
}

}  // namespace cadencor
