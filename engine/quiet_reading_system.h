#pragma once

#include <string>

#include "engine/system.h"

namespace zarn {

// A system for reading a schedule held in memory with the manager's own
// reader: its one file is the given document; the clock, the texts and the
// lead bytes are the real system's; the log, launches, the timer, messages
// and writes go nowhere.
class QuietReadingSystem : public ISystem {
 public:
  QuietReadingSystem(ISystem& system, const std::string& path, const std::string& document)
      : FSystem(system), FPath(path), FDocument(document) {}

  TDateTime Now() override { return FSystem.Now(); }
  std::int32_t UtcOffsetMinutes(std::int64_t utcSeconds) override {
    return FSystem.UtcOffsetMinutes(utcSeconds);
  }
  std::string DateTimeText(TDateTime value) override { return FSystem.DateTimeText(value); }
  std::int32_t ShellRun(const std::string&, const std::string&, const std::string&, int) override;
  bool FileExists(const std::string& path) override { return path == FPath; }
  TDateTime FileModifiedTime(const std::string&) override { return 0; }
  std::string LoadFile(const std::string& path) override;
  void ForceDirectories(const std::string&) override {}
  void AppendToFile(const std::string&, const std::string&) override {}
  void ReplaceFileContents(const std::string& path, const std::string&, const std::string&) override;
  std::string AppDir() override { return FSystem.AppDir(); }
  std::string WideToAnsi(std::u16string_view text) override { return FSystem.WideToAnsi(text); }
  std::u16string AnsiToWide(std::string_view text) override { return FSystem.AnsiToWide(text); }
  bool IsLeadByte(unsigned char byte) override { return FSystem.IsLeadByte(byte); }
  std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) override;
  std::unique_ptr<IEventLogWriter> CreateEventLogWriter() override { return nullptr; }
  void SendToOwner(std::uint32_t) override {}

 private:
  ISystem& FSystem;
  const std::string& FPath;
  const std::string& FDocument;
};

}  // namespace zarn
