/*
 * Stamps log lines and routes them to the innermost open scope or, when there is none, straight to
 * the day's file. Scopes form a chain: the constructor puts a scope at FInnermost and Close puts
 * FOuter back. Line hands a scope the bare message, which it stamps on arrival, while Pass hands
 * on bytes already stamped. Keep therefore closes its hold first and then replays it through Line
 * and Pass, reaching the outer scope or the file.
 */
#include "engine/scheduler/run_log.h"

#include <cmath>

namespace zarn {
namespace {

// A backslash that is not the second byte of a double-byte character.
bool EndsWithBackslash(ISystem& system, const std::string& text) {
  // Walks from the start because a second byte can have the value of a backslash, and only the
  // byte before it tells. A lead byte that ends the text is taken as a single byte.
  bool backslash = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (system.IsLeadByte(byte) && i + 1 < text.size()) {
      backslash = false;
      ++i;
    } else {
      backslash = byte == '\\';
    }
  }
  return backslash;
}

// Hundredths of a day, the low 32 bits of the truncated value.
std::uint32_t EventIdFor(TDateTime moment) {
  const double hundredths = std::trunc(moment * 100.0);
  // Infinities, NaN and values too large for the 64-bit cast give 0. A moment of 1.5 gives 150;
  // -0.5 gives -50, which wraps to 4294967246.
  if (!std::isfinite(hundredths) || std::fabs(hundredths) > 9.0e18) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(hundredths));
}

}  // namespace

TRunLog::TRunLog(ISystem& system)
    : FSystem(system), FEventLog(system.CreateEventLogWriter()) {}

std::string TRunLog::DirPath() {
  std::string directory = FDirText;
  if (directory.empty()) {
    directory = FSystem.AppDir() + "log\\";
  } else if (!EndsWithBackslash(FSystem, directory)) {
    directory += '\\';
  }
  return directory;
}

std::string TRunLog::Dir() {
  std::string directory = DirPath();
  FSystem.ForceDirectories(directory);
  return directory;
}

std::string TRunLog::FileName() { return Dir() + FormatIsoDate(FSystem.Now()) + ".log"; }

std::uint32_t TRunLog::EventIdNow() { return EventIdFor(FSystem.Now()); }

void TRunLog::Mirror(std::uint32_t id, const std::string& message) {
  FEventLog->SetEventID(id);
  FEventLog->WriteEvent(message);
}

void TRunLog::Line(const std::string& message) {
  if (FInnermost) {
    FInnermost->Take(message);
    return;
  }
  if (Mirrors()) Mirror(EventIdNow(), message);
  const std::string path = FileName();
  FSystem.AppendToFile(path, FSystem.DateTimeText(FSystem.Now()) + "\t" + message + "\r\n");
}

const TRunLog::Stamp& TRunLog::StampNow(Stamp& stamp) {
  const TDateTime now = FSystem.Now();
  const std::int64_t second = FloorDiv(ToMilliseconds(now), kMsPerSecond);
  // A new day is also a new second, so the date needs no test of its own.
  if (second != stamp.second || stamp.dirText != FDirText) {
    stamp.second = second;
    stamp.dirText = FDirText;
    stamp.text = FSystem.DateTimeText(now);
    // DirPath, not Dir: the folder is made only when a batch flushes, so stamping creates nothing.
    stamp.directory = DirPath();
    stamp.path = stamp.directory + FormatIsoDate(now) + ".log";
  }
  return stamp;
}

void TRunLog::Pass(const std::string& directory, const std::string& path,
                   const std::string& bytes) {
  if (FInnermost) {
    FInnermost->TakeBytes(directory, path, bytes);
    return;
  }
  LogLineBatch blocks(FSystem);
  blocks.Add(directory, path, bytes);
  blocks.Flush();
}

// --- Scopes ---

TRunLog::Scope::Scope(TRunLog& log) : FLog(log), FOuter(log.FInnermost), FOpen(true) {
  FLog.FInnermost = this;
}

TRunLog::Scope::~Scope() { Close(); }

void TRunLog::Scope::Close() {
  if (!FOpen) return;
  // Cleared so that the destructor after an explicit Close does not set FInnermost a second time.
  FOpen = false;
  // Scopes end in the order opposite to their opening.
  FLog.FInnermost = FOuter;
}

// A gather inside another scope is no scope of its own: its lines go with
// the outer one, which writes them or not.
TRunLog::Gather::Gather(TRunLog& log)
    : Scope(log), FJoined(FOuter != nullptr), FBlocks(log.FSystem) {
  if (FJoined) Close();
}

TRunLog::Gather::~Gather() {
  Close();
  try {
    FBlocks.Flush();
  } catch (...) {
    // A gather left without Finish is left by an error that says more.
  }
}

void TRunLog::Gather::Finish() { FBlocks.Flush(); }

void TRunLog::Gather::Take(const std::string& message) {
  if (FLog.Mirrors()) FLog.Mirror(FLog.EventIdNow(), message);
  const Stamp& stamp = FLog.StampNow(FStamp);
  FBlocks.Add(stamp.directory, stamp.path, stamp.text + "\t" + message + "\r\n");
}

void TRunLog::Gather::TakeBytes(const std::string& directory, const std::string& path,
                                const std::string& bytes) {
  FBlocks.Add(directory, path, bytes);
}

TRunLog::Hold::Hold(TRunLog& log) : Scope(log) {}

void TRunLog::Hold::Take(const std::string& message) {
  if (FLog.Mirrors()) FEvents.emplace_back(FLog.EventIdNow(), message);
  const Stamp& stamp = FLog.StampNow(FStamp);
  TakeBytes(stamp.directory, stamp.path, stamp.text + "\t" + message + "\r\n");
}

void TRunLog::Hold::TakeBytes(const std::string& directory, const std::string& path,
                              const std::string& bytes) {
  // Only neighbouring lines share a run: paths A, A, B, A give three runs, which keeps the order
  // logged.
  if (FRuns.empty() || FRuns.back().path != path) FRuns.push_back({directory, path, {}});
  FRuns.back().bytes += bytes;
}

void TRunLog::Hold::Keep(const std::string& lead) {
  // Closed first, or Line would hand lead back to this hold's own Take.
  Close();
  FLog.Line(lead);
  if (FLog.Mirrors()) {
    for (const auto& [id, message] : FEvents) FLog.Mirror(id, message);
  }
  for (const Run& run : FRuns) FLog.Pass(run.directory, run.path, run.bytes);
  FEvents.clear();
  FRuns.clear();
}

}  // namespace zarn
