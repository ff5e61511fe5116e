/*
 * Joins two behaviours in one system: clock, file and code page calls go to a Win32System member,
 * while logging, launching, timers and directories keep the silent versions inherited from
 * QuietSystem.
 */
#include "platform/win32_system.h"
#include "tools/zarncheck/quiet_system.h"

namespace zarn::check {
namespace {

// The scheduler's own Win32 reading: clock, files and code page.
class Win32QuietSystem : public QuietSystem {
 public:
  TDateTime Now() override { return win32_.Now(); }
  std::int32_t UtcOffsetMinutes(std::int64_t utcSeconds) override {
    return win32_.UtcOffsetMinutes(utcSeconds);
  }
  std::string DateTimeText(TDateTime value) override { return win32_.DateTimeText(value); }
  bool FileExists(const std::string& path) override { return win32_.FileExists(path); }
  TDateTime FileModifiedTime(const std::string& path) override {
    return win32_.FileModifiedTime(path);
  }
  std::string LoadFile(const std::string& path) override { return win32_.LoadFile(path); }
  // The one forwarded call meant to change the disk, needed when --fix saves the schedule file.
  void ReplaceFileContents(const std::string& path, const std::string& bytes,
                           const std::string& backupPath) override {
    win32_.ReplaceFileContents(path, bytes, backupPath);
  }
  std::string AppDir() override { return win32_.AppDir(); }
  std::string WideToAnsi(std::u16string_view text) override { return win32_.WideToAnsi(text); }
  std::u16string AnsiToWide(std::string_view text) override { return win32_.AnsiToWide(text); }
  bool IsLeadByte(unsigned char byte) override { return win32_.IsLeadByte(byte); }

 private:
  // Held as a member rather than a base, so a call reaches it only through the forwards above.
  Win32System win32_;
};

}  // namespace

std::unique_ptr<ISystem> CreateQuietSystem() { return std::make_unique<Win32QuietSystem>(); }

}  // namespace zarn::check
