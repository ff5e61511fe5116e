/*
 * Simulates the system in memory, with time that moves by arithmetic instead of waiting. The wall
 * clock is the monotonic clock plus an offset, so setting the date never disturbs a timer's due
 * time. Timers enter themselves in the system's list, and RunUntil steps the monotonic clock from
 * one due time to the next and fires them. File, record, launch and event calls work on public
 * containers, which a test fills beforehand and reads afterwards, while its switches make chosen
 * calls fail.
 */
#include "tests/fakes/fake_system.h"

#include <algorithm>

#include "engine/errors.h"
#include "native/cp932.h"

namespace zarn::testing {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The number set last applies to every later event of this writer; it is 0 until one is set.
class FakeEventLog : public IEventLogWriter {
 public:
  explicit FakeEventLog(FakeSystem& system) : system_(system) {}
  void SetEventID(std::uint32_t id) override { id_ = id; }
  void WriteEvent(const std::string& text) override { system_.events.push_back({id_, text}); }

 private:
  FakeSystem& system_;
  std::uint32_t id_ = 0;
};

}  // namespace

FakeTimer::FakeTimer(FakeSystem& system, std::function<void()> onTick)
    : system_(system), onTick_(std::move(onTick)) {
  // RunUntil walks these raw pointers, so the destructor must remove this one.
  system_.timers_.push_back(this);
}

FakeTimer::~FakeTimer() {
  auto& timers = system_.timers_;
  timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void FakeTimer::SetInterval(std::uint32_t milliseconds) {
  // Setting the same interval does not restart the count. With 1000 running since 0, setting 1000
  // at 400 keeps the tick at 1000, while setting 500 moves it to 900.
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  due_ = system_.monotonicMs_ + interval_;
  if (enabled_) Arm();
}

void FakeTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) {
    due_ = system_.monotonicMs_ + interval_;
    Arm();
  }
}

// Disables the timer before throwing, so RunUntil passes over a refused one.
void FakeTimer::Arm() {
  if (!system_.refuseTimers) return;
  enabled_ = false;
  throw Exception("SetTimer failed");
}

// Lateness adds up: a 1000 ms timer due at 1000 but fired at 1030 is next due at 2030. The due
// time is set before the handler runs, so a new interval set there wins.
void FakeTimer::Fire() {
  // A periodic timer counts its next interval from the tick it delivers.
  due_ = system_.monotonicMs_ + interval_;
  ++system_.timerFires;
  // The tick may free this timer (its owner closed): keep what it needs.
  FakeSystem& system = system_;
  const std::function<void()> onTick = onTick_;
  try {
    onTick();
  } catch (const std::exception& error) {
    system.shownErrors.push_back(error.what());
  }
}

FakeSystem::FakeSystem() { SetNow(DateTimeParts{2024, 5, 1, 12, 0, 0, 0}); }

FakeSystem::~FakeSystem() = default;

TDateTime FakeSystem::Now() {
  const TDateTime now = FromMilliseconds(WallMs());
  // The caller gets the time before this step; the next read sees it.
  monotonicMs_ += clockReadMs;
  return now;
}

std::string FakeSystem::DateTimeText(TDateTime value) { return FormatPortableDateTime(value); }

std::int32_t FakeSystem::ShellRun(const std::string& file, const std::string& parameters,
                                  const std::string& directory, int showCommand) {
  // Recorded before launchResult is asked, so failed launches are listed too. The default 42
  // counts as success, since ShellExecute reports failure by values up to 32.
  launches.push_back({file, parameters, directory, showCommand});
  return launchResult ? launchResult(launches.back()) : 42;
}

bool FakeSystem::FileExists(const std::string& path) { return files.count(path) != 0; }

TDateTime FakeSystem::FileModifiedTime(const std::string& path) {
  auto it = modifiedTimes.find(path);
  // A file made by AppendToFile alone has no time entry and gives 0 as well.
  if (it == modifiedTimes.end() || files.count(path) == 0) return 0;
  // Two-second steps, as the DOS date-time form keeps them.
  return FromMilliseconds(FloorDiv(ToMilliseconds(it->second), 2000) * 2000);
}

std::string FakeSystem::LoadFile(const std::string& path) {
  if (unreadable.count(path)) return {};
  auto it = files.find(path);
  return it == files.end() ? std::string() : it->second;
}

void FakeSystem::ForceDirectories(const std::string& directory) {
  createdDirectories.push_back(directory);
  directories.insert(directory);
}

void FakeSystem::AppendToFile(const std::string& path, const std::string& bytes) {
  // A plain prefix match: the entry "C:\\log" also refuses "C:\\log2\\a.txt".
  for (const auto& prefix : unwritable) {
    if (StartsWith(path, prefix)) throw EInOutError(writeErrorMessage);
  }
  files[path] += bytes;
}

std::string FakeSystem::LoadScheduleRecord(const std::string& scheduleFile) {
  const auto found = records.find(scheduleFile);
  return found == records.end() ? std::string() : found->second;
}

void FakeSystem::SaveScheduleRecord(const std::string& scheduleFile, const std::string& bytes) {
  if (failRecordWrites) throw EInOutError("There is not enough space on the disk");
  ++recordWrites;
  records[scheduleFile] = bytes;
}

void FakeSystem::ReplaceFileContents(const std::string& path, const std::string& bytes,
                                     const std::string& backupPath) {
  for (const auto& prefix : unwritable) {
    if (StartsWith(path, prefix)) throw EInOutError(writeErrorMessage);
  }
  if (files.count(path) == 0) throw EInOutError("The system cannot find the file specified");
  // "C:\\data\\a.xml" gives the folder "C:\\data\\"; a path without a backslash gives an empty
  // one, as npos + 1 wraps to 0.
  const std::string temporary = path.substr(0, path.find_last_of('\\') + 1) + kReplacementName;
  // A limit of 10 fails a 25-byte text after 10 bytes, but a limit of 25 lets it through. The
  // target and its backup stay untouched on failure.
  if (failReplaceAfterBytes && *failReplaceAfterBytes < bytes.size()) {
    files[temporary] = bytes.substr(0, *failReplaceAfterBytes);
    abandonedReplacement = files[temporary];
    files.erase(temporary);
    throw EInOutError("There is not enough space on the disk");
  }
  // The backup takes the old text and time, so both copies must come before the target is
  // overwritten.
  files[backupPath] = files[path];
  modifiedTimes[backupPath] = modifiedTimes[path];
  files[path] = bytes;
  modifiedTimes[path] = Now();
}

std::string FakeSystem::WideToAnsi(std::u16string_view text) { return Utf16ToCp932(text); }

std::u16string FakeSystem::AnsiToWide(std::string_view text) { return Cp932ToUtf16(text); }

bool FakeSystem::IsLeadByte(unsigned char byte) { return IsCp932LeadByte(byte); }

std::unique_ptr<ITimer> FakeSystem::CreateTimer(std::function<void()> onTick) {
  return std::make_unique<FakeTimer>(*this, std::move(onTick));
}

std::unique_ptr<IEventLogWriter> FakeSystem::CreateEventLogWriter() {
  if (!hasEventLog) return nullptr;
  return std::make_unique<FakeEventLog>(*this);
}

void FakeSystem::SendToOwner(std::uint32_t message) {
  ownerMessages.push_back(message);
  if (onOwnerMessage) onOwnerMessage(message);
}

void FakeSystem::SetNow(const DateTimeParts& parts) { SetNow(EncodeDateTime(parts)); }

void FakeSystem::SetNow(TDateTime value) {
  // With the monotonic clock at 5000, a value of 90000 ms gives the offset 85000.
  wallOffsetMs_ = ToMilliseconds(value) - monotonicMs_;
}

void FakeSystem::RunUntil(std::int64_t monotonicMs) {
  for (;;) {
    // Chosen afresh after each tick, because a handler may create, free or disable timers. On
    // equal due times the timer created first wins.
    FakeTimer* next = nullptr;
    for (FakeTimer* timer : timers_) {
      if (timer->Enabled() && (next == nullptr || timer->due() < next->due())) next = timer;
    }
    if (next == nullptr || next->due() > monotonicMs) break;
    const std::int64_t late = timerLateness ? timerLateness() : 0;
    // A timer due at 1000 fires at 1030 when 30 late and at 980 when 20 early, but the clock never
    // runs backwards. A late last tick can carry it past the requested moment.
    monotonicMs_ = std::max(monotonicMs_, next->due() + late);
    next->Fire();
  }
  monotonicMs_ = std::max(monotonicMs_, monotonicMs);
}

void FakeSystem::PutFile(const std::string& path, const std::string& content,
                         TDateTime modified) {
  files[path] = content;
  modifiedTimes[path] = modified;
}

void FakeSystem::RemoveFile(const std::string& path) {
  files.erase(path);
  modifiedTimes.erase(path);
}

std::vector<std::string> LogMessages(const std::string& fileContent) {
  std::vector<std::string> messages;
  size_t start = 0;
  while (start < fileContent.size()) {
    size_t end = fileContent.find("\r\n", start);
    // A last line without CRLF still counts; start then lands beyond the end and the loop stops.
    if (end == std::string::npos) end = fileContent.size();
    const std::string line = fileContent.substr(start, end - start);
    const size_t tab = line.find('\t');
    // Cuts at the first tab and keeps later ones; a line without a tab stays whole.
    messages.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    start = end + 2;
  }
  return messages;
}

}  // namespace zarn::testing
