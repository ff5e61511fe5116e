#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/date_time.h"
#include "engine/scheduler/log_line_batch.h"
#include "engine/system.h"

namespace zarn {

// The run log: the one door of every log line. It owns the log folder, the
// day's file, the stamp and the event-log mirror, and decides where a line
// goes:
//
// - With no scope open, a line is stamped and appended to the day's file at
//   once (one open, write and close), its mirror record written first.
// - While a Gather is open, lines are stamped as they come and written in
//   blocks through one file held open; their mirror records go at once.
//   When the gather ends, whatever its work's outcome, the rest is written.
// - While a Hold is open, lines and their mirror records wait, each with the
//   stamp and the day's file of the moment it was logged. Keep writes a
//   leading line and then them; a hold that ends without Keep writes
//   nothing, and it never opens a file before Keep, whatever day it is.
//
// Every line logged while a scope is open joins the innermost one, in the
// order logged, whoever logs it: so a line from a message handled meanwhile
// (a run's end) is written with a gather's lines, in its place, and goes or
// is dropped with a hold. Scopes are open only around the reading of a
// schedule and a save's reading and replacement of the file, which handle no
// message; a line that must outlive a refused save is logged when the hold
// has ended. A gather opened inside another scope joins that scope.
class TRunLog {
 public:
  class Gather;
  class Hold;

  explicit TRunLog(ISystem& system);

  // The folder as stored; empty means "log\" beside the executable.
  const std::string& DirText() const { return FDirText; }
  void SetDirText(const std::string& text) { FDirText = text; }
  // The resolved folder, with a trailing backslash; creates it.
  std::string Dir();
  // Today's file; resolving it creates the folder.
  std::string FileName();

  IEventLogWriter* EventLog() const { return FEventLog.get(); }
  bool Mirroring() const { return FMirroring; }
  void SetMirroring(bool value) { FMirroring = value; }
  void CloseEventLog() { FEventLog.reset(); }

  // Logs one line; throws EInOutError when a write it makes fails.
  void Line(const std::string& message);

 private:
  class Scope;

  // A line's stamp and file for the second it is logged in, kept while the
  // second and the folder stay: a reading logs a line per task.
  struct Stamp {
    std::int64_t second = -1;
    std::string dirText;
    std::string text;
    std::string directory;
    std::string path;
  };

  ISystem& FSystem;
  std::string FDirText;
  std::unique_ptr<IEventLogWriter> FEventLog;
  bool FMirroring = false;
  Scope* FInnermost = nullptr;

  // The folder with its backslash, not yet made.
  std::string DirPath();
  bool Mirrors() const { return FEventLog && FMirroring; }
  void Mirror(std::uint32_t id, const std::string& message);
  std::uint32_t EventIdNow();
  // The stamp of now, from stamp while it still holds.
  const Stamp& StampNow(Stamp& stamp);
  // Bytes stamped for a day's file, to the innermost scope or the file.
  void Pass(const std::string& directory, const std::string& path, const std::string& bytes);
};

class TRunLog::Scope {
 public:
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 protected:
  explicit Scope(TRunLog& log);
  ~Scope();
  // Leaves the log's chain of scopes, once.
  void Close();

  TRunLog& FLog;
  // The scope this one is inside, if any.
  Scope* const FOuter;
  Stamp FStamp;

 private:
  friend class TRunLog;
  virtual void Take(const std::string& message) = 0;
  virtual void TakeBytes(const std::string& directory, const std::string& path,
                         const std::string& bytes) = 0;

  bool FOpen = false;
};

// Lines written in blocks of 64 KiB through one file held open.
class TRunLog::Gather : public TRunLog::Scope {
 public:
  explicit Gather(TRunLog& log);
  // Writes what is left; errors are dropped here, Finish reports them.
  ~Gather();
  // Writes what is left now; throws EInOutError, and those lines are lost.
  void Finish();

 private:
  void Take(const std::string& message) override;
  void TakeBytes(const std::string& directory, const std::string& path,
                 const std::string& bytes) override;

  const bool FJoined;
  LogLineBatch FBlocks;
};

// Lines that wait for the outcome of what they tell.
class TRunLog::Hold : public TRunLog::Scope {
 public:
  explicit Hold(TRunLog& log);
  // Without Keep: nothing is written.
  ~Hold() = default;
  // Ends the hold: logs lead as any line, then the mirror records held and
  // the lines. Throws EInOutError; what was not written then is lost.
  void Keep(const std::string& lead);

 private:
  struct Run {
    std::string directory;
    std::string path;
    std::string bytes;
  };

  void Take(const std::string& message) override;
  void TakeBytes(const std::string& directory, const std::string& path,
                 const std::string& bytes) override;

  std::vector<std::pair<std::uint32_t, std::string>> FEvents;
  // The lines, a run per day's file in the order logged.
  std::vector<Run> FRuns;
};

}  // namespace zarn
