#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <ctime>
#include <fstream>
#include <iterator>

#include "engine/errors.h"
#include "native/cp932.h"
#include "native/local_offset.h"
#include "tools/zarncheck/quiet_system.h"

namespace zarn::check {
namespace {

// Engine texts, paths included, are Shift_JIS; the file system's names are
// UTF-8.
std::string SystemPath(const std::string& path) { return Cp932ToUtf8(path); }

[[noreturn]] void RaiseErrno(const std::string& path) {
  throw EInOutError(path + ": " + std::strerror(errno));
}

// Writes bytes into a new file at path, flushed to the disk.
void WriteFlushed(const std::string& path, const std::string& bytes, mode_t mode) {
  const int file = open(SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (file < 0) RaiseErrno(path);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(file, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      close(file);
      RaiseErrno(path);
    }
    written += static_cast<std::size_t>(count);
  }
  if (fsync(file) != 0 || close(file) != 0) RaiseErrno(path);
}

class PosixQuietSystem : public QuietSystem {
 public:
  TDateTime Now() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1000000)});
  }
  std::int32_t UtcOffsetMinutes(std::int64_t utcSeconds) override {
    return HostUtcOffsetMinutes(utcSeconds);
  }
  std::string DateTimeText(TDateTime value) override { return FormatPortableDateTime(value); }
  bool FileExists(const std::string& path) override {
    struct stat info {};
    return stat(SystemPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
  }
  // The checker reads the file once and never looks for a change.
  TDateTime FileModifiedTime(const std::string&) override { return 0; }
  std::string LoadFile(const std::string& path) override {
    std::ifstream file(SystemPath(path), std::ios::binary);
    if (!file) return {};
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // The new bytes and the backup are written beside the file first; the
  // rename that swaps the new ones in is the one step.
  void ReplaceFileContents(const std::string& path, const std::string& bytes,
                           const std::string& backupPath) override {
    struct stat info {};
    if (stat(SystemPath(path).c_str(), &info) != 0) RaiseErrno(path);
    const std::string fresh = path + ".zarn-new";
    WriteFlushed(backupPath, LoadFile(path), info.st_mode & 07777);
    WriteFlushed(fresh, bytes, info.st_mode & 07777);
    if (rename(SystemPath(fresh).c_str(), SystemPath(path).c_str()) != 0) {
      const int error = errno;
      unlink(SystemPath(fresh).c_str());
      errno = error;
      RaiseErrno(path);
    }
  }
  // Only the unused log directory is built from it.
  std::string AppDir() override { return ""; }
  std::string WideToAnsi(std::u16string_view text) override { return Utf16ToCp932(text); }
  std::u16string AnsiToWide(std::string_view text) override { return Cp932ToUtf16(text); }
  bool IsLeadByte(unsigned char byte) override { return IsCp932LeadByte(byte); }
};

}  // namespace

std::unique_ptr<ISystem> CreateQuietSystem() { return std::make_unique<PosixQuietSystem>(); }

}  // namespace zarn::check
