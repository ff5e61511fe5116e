#pragma once

#include <windows.h>

#include "engine/system.h"
#include "platform/schedule_record.h"
#include "platform/wake_timer.h"

namespace zarn {

// The engine's operating system: Win32 on the calling (main) thread.
class Win32System : public ISystem {
 public:
  // owner receives the manager's messages; none may be given yet.
  explicit Win32System(HWND owner = nullptr) : FOwner(owner) {}
  void SetOwner(HWND owner) { FOwner = owner; }

  TDateTime Now() override;
  std::int32_t UtcOffsetMinutes(std::int64_t utcSeconds) override;
  std::string DateTimeText(TDateTime value) override;
  std::int32_t ShellRun(const std::string& file, const std::string& parameters,
                        const std::string& directory, int showCommand) override;
  bool FileExists(const std::string& path) override;
  TDateTime FileModifiedTime(const std::string& path) override;
  std::string LoadFile(const std::string& path) override;
  void ForceDirectories(const std::string& directory) override;
  void AppendToFile(const std::string& path, const std::string& bytes) override;
  std::unique_ptr<IAppendingFile> OpenForAppending(const std::string& path) override;
  void ReplaceFileContents(const std::string& path, const std::string& bytes,
                           const std::string& backupPath) override;
  // In the records' folder, beside the settings file.
  std::string LoadScheduleRecord(const std::string& scheduleFile) override { return FRecords.Load(scheduleFile); }
  void SaveScheduleRecord(const std::string& scheduleFile, const std::string& bytes) override {
    FRecords.Save(scheduleFile, bytes);
  }
  const TScheduleRecords& Records() const { return FRecords; }
  void SetRecords(TScheduleRecords records) { FRecords = std::move(records); }
  std::string AppDir() override;
  std::string WideToAnsi(std::u16string_view text) override;
  std::u16string AnsiToWide(std::string_view text) override;
  bool IsLeadByte(unsigned char byte) override;
  std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) override;
  // Follows runs through job objects and the thread pool's waits
  // (Win32RunWatcher); ends are told on the calling thread.
  std::unique_ptr<IRunWatcher> CreateRunWatcher(TRunEnded onEnded) override;
  std::unique_ptr<IEventLogWriter> CreateEventLogWriter() override;
  // Sends message to the owner and returns when it was handled; nothing
  // without an owner.
  void SendToOwner(std::uint32_t message) override;
  bool SetWakeTimer(std::int64_t utcSeconds) override { return FWakeTimer.Set(utcSeconds); }
  void CancelWakeTimer() override { FWakeTimer.Cancel(); }

 private:
  HWND FOwner;
  TWakeTimer FWakeTimer;
  TScheduleRecords FRecords;
};

}  // namespace zarn
