/*
 * Implements the engine's system interface, mostly by handing each call to a free function that
 * does the work. The timer, run watcher and event log writer are created here and passed to the
 * caller, who owns them. The little state there is serves the owner window, the wake timer and the
 * schedule records.
 */
#include "platform/win32_system.h"

#include <string_view>

#include "platform/Utils.h"
#include "platform/ansi_text.h"
#include "platform/event_log_factory.h"
#include "platform/file_replace.h"
#include "platform/local_clock.h"
#include "platform/run_watcher.h"
#include "platform/shell_launch.h"
#include "platform/win32_files.h"
#include "platform/win32_timer.h"

namespace zarn {

// The two text conversions below reinterpret one character type as the other, which needs equal
// sizes.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 is the system's wide text");

TDateTime Win32System::Now() { return LocalNow(); }

std::int32_t Win32System::UtcOffsetMinutes(std::int64_t utcSeconds) {
  return LocalUtcOffsetMinutes(utcSeconds);
}

std::string Win32System::DateTimeText(TDateTime value) { return DefaultDateTimeText(value); }

std::int32_t Win32System::ShellRun(const std::string& file, const std::string& parameters,
                                   const std::string& directory, int showCommand) {
  // A task's texts, in full: the launch the run watcher makes too.
  return ShellLaunch(file, parameters, directory, showCommand).resultCode;
}

// The zarn:: is needed: inside the class the bare name finds this member first, and the call would
// recurse without end. The same holds for the other forwarders that share a name with their
// function.
bool Win32System::FileExists(const std::string& path) { return zarn::FileExists(path); }

TDateTime Win32System::FileModifiedTime(const std::string& path) {
  return zarn::FileModifiedTime(path);
}

std::string Win32System::LoadFile(const std::string& path) { return zarn::LoadFile(path); }

void Win32System::ForceDirectories(const std::string& directory) {
  zarn::ForceDirectories(directory);
}

void Win32System::AppendToFile(const std::string& path, const std::string& bytes) {
  zarn::AppendToFile(path, bytes);
}

std::unique_ptr<IAppendingFile> Win32System::OpenForAppending(const std::string& path) {
  return zarn::OpenForAppending(path);
}

void Win32System::ReplaceFileContents(const std::string& path, const std::string& bytes,
                                      const std::string& backupPath) {
  zarn::ReplaceFileContents(path, bytes, backupPath);
}

std::string Win32System::AppDir() { return GetAppDir(); }

std::string Win32System::WideToAnsi(std::u16string_view text) {
  // The length goes along with the pointer, so the text needs no terminating null.
  return zarn::WideToAnsi(
      std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
}

std::u16string Win32System::AnsiToWide(std::string_view text) {
  const std::wstring wide = zarn::AnsiToWide(text);
  // Copies the characters, because wide ends with this call.
  return std::u16string(reinterpret_cast<const char16_t*>(wide.data()), wide.size());
}

// Asks about the system's ANSI code page, where a lead byte starts a two-byte character.
bool Win32System::IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

std::unique_ptr<ITimer> Win32System::CreateTimer(std::function<void()> onTick) {
  // The timer comes back disabled and ticks only once enabled, while this thread dispatches
  // messages.
  return std::make_unique<Win32Timer>(std::move(onTick));
}

std::unique_ptr<IRunWatcher> Win32System::CreateRunWatcher(TRunEnded onEnded) {
  return std::make_unique<Win32RunWatcher>(std::move(onEnded));
}

std::unique_ptr<IEventLogWriter> Win32System::CreateEventLogWriter() {
  return CreateProductEventLogWriter();
}

void Win32System::SendToOwner(std::uint32_t message) {
  // SendMessageW waits for the window procedure, so whatever the owner does in answer has happened
  // before the engine goes on.
  if (FOwner != nullptr) SendMessageW(FOwner, message, 0, 0);
}

}  // namespace zarn
