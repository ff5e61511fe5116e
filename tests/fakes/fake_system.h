#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/system.h"
#include "tests/fakes/fake_run_watcher.h"

namespace zarn::testing {

class FakeSystem;

class FakeTimer : public ITimer {
 public:
  FakeTimer(FakeSystem& system, std::function<void()> onTick);
  ~FakeTimer() override;
  void SetInterval(std::uint32_t milliseconds) override;
  std::uint32_t Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return enabled_; }

  std::int64_t due() const { return due_; }
  void Fire();

 private:
  FakeSystem& system_;
  // As the system does: a refused timer throws and stays disabled.
  void Arm();

  std::function<void()> onTick_;
  std::uint32_t interval_ = 1000;
  bool enabled_ = false;
  std::int64_t due_ = 0;
};

struct Launch {
  std::string file;
  std::string parameters;
  std::string directory;
  int showCommand = 0;
};

struct EventRecord {
  std::uint32_t id = 0;
  std::string text;
};

// A system under the test's control: wall clock and monotonic clock in
// milliseconds, files in memory, launches recorded, timers fired by Run*.
class FakeSystem : public ISystem {
 public:
  FakeSystem();
  ~FakeSystem() override;

  // --- ISystem ---
  TDateTime Now() override;
  std::int32_t UtcOffsetMinutes(std::int64_t utcSeconds) override {
    return utcOffset ? utcOffset(utcSeconds) : 0;
  }
  std::string DateTimeText(TDateTime value) override;
  std::int32_t ShellRun(const std::string& file, const std::string& parameters,
                        const std::string& directory, int showCommand) override;
  bool FileExists(const std::string& path) override;
  TDateTime FileModifiedTime(const std::string& path) override;
  std::string LoadFile(const std::string& path) override;
  void ForceDirectories(const std::string& directory) override;
  void AppendToFile(const std::string& path, const std::string& bytes) override;
  void ReplaceFileContents(const std::string& path, const std::string& bytes,
                           const std::string& backupPath) override;
  std::string LoadScheduleRecord(const std::string& scheduleFile) override;
  void SaveScheduleRecord(const std::string& scheduleFile, const std::string& bytes) override;
  std::string AppDir() override { return appDir; }
  std::string WideToAnsi(std::u16string_view text) override;
  std::u16string AnsiToWide(std::string_view text) override;
  bool IsLeadByte(unsigned char byte) override;
  std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) override;
  // A FakeRunWatcher: its runs are in runs below.
  std::unique_ptr<IRunWatcher> CreateRunWatcher(TRunEnded onEnded) override;
  std::unique_ptr<IEventLogWriter> CreateEventLogWriter() override;
  void SendToOwner(std::uint32_t message) override;

  // --- Clock ---
  // The local zone; none is UTC all year.
  std::function<std::int32_t(std::int64_t utcSeconds)> utcOffset;

  // The wake timer: the moment it is set for, if any; a refusing system
  // sets nothing.
  bool SetWakeTimer(std::int64_t utcSeconds) override {
    if (refuseWake) return false;
    wakeTimer = utcSeconds;
    return true;
  }
  void CancelWakeTimer() override { wakeTimer.reset(); }
  std::optional<std::int64_t> wakeTimer;
  bool refuseWake = false;
  // Sets the wall clock (and leaves the monotonic clock where it is).
  void SetNow(const DateTimeParts& parts);
  void SetNow(TDateTime value);
  // Moves the wall clock without time passing (the user sets the clock).
  void ShiftWallClock(std::int64_t milliseconds) { wallOffsetMs_ += milliseconds; }
  // Lets time pass: both clocks move, no timer fires.
  void Sleep(std::int64_t milliseconds) { monotonicMs_ += milliseconds; }
  // Time that passes at each read of the wall clock, so that a piece of work
  // that reads it runs across a moment such as midnight.
  std::int64_t clockReadMs = 0;
  std::int64_t MonotonicMs() const { return monotonicMs_; }
  std::int64_t WallMs() const { return monotonicMs_ + wallOffsetMs_; }
  // Lets time pass up to the given monotonic moment, firing every timer that
  // falls due on the way, each late by timerLateness() milliseconds (early
  // when negative, though never before the present).
  void RunUntil(std::int64_t monotonicMs);
  void RunFor(std::int64_t milliseconds) { RunUntil(monotonicMs_ + milliseconds); }
  std::function<std::int64_t()> timerLateness;
  std::int64_t timerFires = 0;
  // Every timer armed from now on is refused ("SetTimer failed").
  bool refuseTimers = false;

  // --- Files ---
  void PutFile(const std::string& path, const std::string& content, TDateTime modified);
  void RemoveFile(const std::string& path);
  std::map<std::string, std::string> files;
  std::map<std::string, TDateTime> modifiedTimes;
  std::set<std::string> directories;
  std::vector<std::string> createdDirectories;
  // Paths (files or directory prefixes) whose writes fail with this message.
  std::set<std::string> unwritable;
  std::string writeErrorMessage = "Access is denied";
  std::set<std::string> unreadable;
  // A replacement writes its new text to this file in the target's folder
  // first; with failReplaceAfterBytes set it fails after writing that many
  // bytes of it (the disk filled up), removes it again and throws.
  static constexpr const char* kReplacementName = "~zarn-new.tmp";
  std::optional<std::size_t> failReplaceAfterBytes;
  // The file as the temporary one held it when the replacement failed.
  std::string abandonedReplacement;
  // Each schedule file's record, by its path; with failRecordWrites every
  // save throws and leaves the record as it was.
  std::map<std::string, std::string> records;
  bool failRecordWrites = false;
  std::size_t recordWrites = 0;

  // --- Launches ---
  std::vector<Launch> launches;
  std::function<std::int32_t(const Launch&)> launchResult;
  // The runs that watchers' starts gave, ended when the test says.
  FakeRuns runs;

  // --- Event log ---
  bool hasEventLog = true;
  std::vector<EventRecord> events;

  // --- Owner window ---
  std::vector<std::uint32_t> ownerMessages;
  std::function<void(std::uint32_t)> onOwnerMessage;

  // --- What the user would have seen ---
  std::vector<std::string> shownErrors;

  std::string appDir = "C:\\zarn\\";

 private:
  friend class FakeTimer;
  std::int64_t monotonicMs_ = 0;
  std::int64_t wallOffsetMs_ = 0;
  std::vector<FakeTimer*> timers_;
};

// Lines of a log file without their date-time stamp and tab, CRLF removed.
std::vector<std::string> LogMessages(const std::string& fileContent);

}  // namespace zarn::testing
