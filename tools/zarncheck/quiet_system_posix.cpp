#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "native/cp932.h"
#include "native/local_offset.h"
#include "tools/zarncheck/quiet_system.h"

namespace zarn::check {
namespace {

// Engine texts, paths included, are Shift_JIS; the file system's names are
// UTF-8.
std::string SystemPath(const std::string& path) { return Cp932ToUtf8(path); }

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
  // Only the unused log directory is built from it.
  std::string AppDir() override { return ""; }
  std::string WideToAnsi(std::u16string_view text) override { return Utf16ToCp932(text); }
  std::u16string AnsiToWide(std::string_view text) override { return Cp932ToUtf16(text); }
  bool IsLeadByte(unsigned char byte) override { return IsCp932LeadByte(byte); }
};

}  // namespace

std::unique_ptr<ISystem> CreateQuietSystem() { return std::make_unique<PosixQuietSystem>(); }

}  // namespace zarn::check
