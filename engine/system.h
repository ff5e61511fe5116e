#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/date_time.h"
#include "engine/run_watch.h"
#include "engine/shell_result.h"

namespace zarn {

// A main-thread timer. Setting the interval it already has changes nothing;
// setting another restarts the countdown. Enabling starts a countdown of one
// interval, disabling stops it.
class ITimer {
 public:
  virtual ~ITimer() = default;
  virtual void SetInterval(std::uint32_t milliseconds) = 0;
  virtual std::uint32_t Interval() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
};

// One record at a time to the system's application event log.
class IEventLogWriter {
 public:
  virtual ~IEventLogWriter() = default;
  virtual void SetEventID(std::uint32_t id) = 0;
  virtual void WriteEvent(const std::string& text) = 0;
};

// A file held open for a run of appends, so that the run costs one open.
class IAppendingFile {
 public:
  virtual ~IAppendingFile() = default;
  // Writes bytes at the file's end at once; throws EInOutError with the
  // system's message.
  virtual void Append(const std::string& bytes) = 0;
};

// Everything the engine needs of the operating system. Texts are bytes in the
// ANSI code page; paths are passed to the system unchanged.
class ISystem {
 public:
  virtual ~ISystem() = default;

  // Local time now.
  virtual TDateTime Now() = 0;
  // How far the local clock is ahead of UTC, in minutes, at a moment given
  // in seconds since 1970-01-01 00:00 UTC, by the zone's rules for that
  // moment: the daylight-saving days of the local zone come from here.
  virtual std::int32_t UtcOffsetMinutes(std::int64_t utcSeconds) = 0;
  // The user's short date, a space and long time; the time left out at
  // exactly midnight.
  virtual std::string DateTimeText(TDateTime value) = 0;

  // Opens a file through the shell with its default verb; see ShellSucceeded.
  virtual std::int32_t ShellRun(const std::string& file, const std::string& parameters,
                                const std::string& directory, int showCommand) = 0;
  // A watcher of runs whose ends are told to onEnded on the calling thread
  // (see IRunWatcher). By default it follows none: each start is a ShellRun.
  virtual std::unique_ptr<IRunWatcher> CreateRunWatcher(TRunEnded /*onEnded*/) {
    return MakeUnfollowingRunWatcher(*this);
  }

  // True for an existing file, false for a directory or nothing.
  virtual bool FileExists(const std::string& path) = 0;
  // Last-write time of the first entry matching path, local time to two
  // seconds; 0 when there is none.
  virtual TDateTime FileModifiedTime(const std::string& path) = 0;
  // The whole file, opened while others may read and write it; an empty text
  // when it cannot be opened.
  virtual std::string LoadFile(const std::string& path) = 0;
  // Creates a directory with its missing parents; failures are not reported.
  virtual void ForceDirectories(const std::string& directory) = 0;
  // Appends bytes, creating the file when missing; throws EInOutError with
  // the system's message.
  virtual void AppendToFile(const std::string& path, const std::string& bytes) = 0;
  // Opens the file for a run of appends, creating it when missing; throws
  // EInOutError with the system's message. Others may only read it while it
  // is held. By default each append goes through AppendToFile, so that a
  // system standing in for appends sees every one.
  virtual std::unique_ptr<IAppendingFile> OpenForAppending(const std::string& path);
  // Replaces the whole file with bytes in one step: the new text is written
  // beside it and flushed first, so that a failure at any point leaves the
  // old file whole. The old file becomes backupPath (replacing an earlier
  // one); the file keeps its attributes. Throws EInOutError with the
  // system's message, and nothing is changed then.
  virtual void ReplaceFileContents(const std::string& path, const std::string& bytes,
                                   const std::string& backupPath) = 0;
  // What the engine keeps of a schedule file between runs (its record),
  // beside the settings, by the file's identity: one record for the file in
  // any spelling of its path. Empty when there is none or it cannot be read;
  // a system without records keeps none.
  virtual std::string LoadScheduleRecord(const std::string& /*scheduleFile*/) { return {}; }
  // Replaces the record in one step, written beside it and swapped in, so
  // that a write cut short leaves the old record whole. Throws EInOutError
  // with the system's message.
  virtual void SaveScheduleRecord(const std::string& /*scheduleFile*/, const std::string& /*bytes*/) {}
  // The executable's directory with a trailing backslash.
  virtual std::string AppDir() = 0;

  // UTF-16 to the ANSI code page; unmappable characters become its default.
  virtual std::string WideToAnsi(std::u16string_view text) = 0;
  // The ANSI code page to UTF-16; a byte that starts no character becomes
  // the code page's default.
  virtual std::u16string AnsiToWide(std::string_view text) = 0;
  // Whether the byte starts a double-byte character in the ANSI code page,
  // so that a trailing byte that equals "\\" is not taken for one.
  virtual bool IsLeadByte(unsigned char byte) = 0;

  // A timer calling onTick on the main thread. An exception leaving onTick is
  // shown to the user and the timer keeps running.
  virtual std::unique_ptr<ITimer> CreateTimer(std::function<void()> onTick) = 0;
  // The event-log writer, with the product name as source; null where the
  // system has no event log.
  virtual std::unique_ptr<IEventLogWriter> CreateEventLogWriter() = 0;
  // The one wake timer of this process: wakes the PC from sleep at the
  // moment (seconds since 1970-01-01 00:00 UTC), replacing an earlier one.
  // False when the system will not wake for it (no wake timers on this
  // machine, or its power plan forbids them); by default it never does.
  virtual bool SetWakeTimer(std::int64_t /*utcSeconds*/) { return false; }
  virtual void CancelWakeTimer() {}
  // Sends a message to the owner window and returns when it was handled.
  virtual void SendToOwner(std::uint32_t message) = 0;
};

}  // namespace zarn
