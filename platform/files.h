// Files and directories, paths as UTF-16 text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace cadencor {

class UnitReader {
 public:
  virtual ~UnitReader() = default;
  // Next two bytes as a little-endian unit; a lone last byte is the low byte.
  virtual std::uint16_t ReadUnit() = 0;
  // True when no byte is left.
  virtual bool AtEnd() = 0;
};

// Why a file could not be written: the usual causes, named so that they can be told in French.
enum class WriteFailure { NoPermission, ReadOnlyFile, ReadOnlyVolume, DiskFull, NameTooLong, NoFolder, Other };

struct WriteError {
  WriteFailure failure = WriteFailure::Other;
  std::u16string systemText;  // the system's own words, for a cause the list does not name
};

class Files {
 public:
  virtual ~Files() = default;
  // The user's application-support directory, or "" when there is not exactly one.
  virtual std::u16string AppSupportDirectory() = 0;
  // True when a directory at path can be opened for listing.
  virtual bool CanOpenDirectory(const std::u16string& path) = 0;
  // Creates one directory level with permissions 700; failures are the caller's to ignore.
  virtual bool CreateDirectory(const std::u16string& path) = 0;
  // Opens an existing regular file for reading, or nullptr, never waiting (a named pipe is no
  // file); the reader closes it when destroyed.
  virtual std::unique_ptr<UnitReader> OpenForReading(const std::u16string& path) = 0;
  // Overwrites a regular file with zeros, then deletes it; true when no regular file is left at
  // path (also when there was none). Anything else at path is left alone.
  virtual bool Erase(const std::u16string& path) = 0;
  // Writes bytes as the whole file at path, readable by all (0644), replacing one there: all of
  // it or, on failure, nothing, and no partial file. A file there that its permissions keep from
  // being written is left as it is (ReadOnlyFile); a symbolic link there is written through, to
  // the file it names, and stays. Nothing on success, else the reason.
  virtual std::optional<WriteError> WriteWhole(const std::u16string& path, const std::string& bytes) = 0;
};

}  // namespace cadencor
