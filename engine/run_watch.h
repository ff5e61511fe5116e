#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/run_id.h"

namespace zarn {

class ISystem;

// What a start gives: the shell's result (ShellSucceeded: above 32 is a
// launch) and the run, kNotFollowed when the shell started no process of its
// own (a failed launch, a document handed to a program already open, a URL,
// a DDE conversation).
struct TStartedRun {
  std::int32_t resultCode = 0;
  TRunId run = kNotFollowed;
};

// What a stop ended: the process and every process it started in turn; the
// process alone (the system refused to gather them, e.g. the process already
// belongs to a job that allows no other); nothing (the run had already ended,
// or the watcher does not follow it).
enum class TStopOutcome : std::uint8_t { soTree, soProcessOnly, soNothing };

// The exit code of a run that a stop ended.
inline constexpr std::uint32_t kStopExitCode = 1;

// Tells the end of a followed run with its process's exit code.
using TRunEnded = std::function<void(TRunId run, std::uint32_t exitCode)>;

// Launches through the shell and follows the processes it starts.
//
// The end of each followed run is told once, through the watcher's TRunEnded,
// on the thread that created the watcher, from its message loop: never inside
// Start or Stop, never after the watcher is gone, and a stopped run is told
// too (with kStopExitCode). After its end is told a run is forgotten. Nothing
// on the calling thread waits for a run, however many are in progress.
class IRunWatcher {
 public:
  // Ends no process and waits for no run: closing Zarn never ends a program
  // it started.
  virtual ~IRunWatcher() = default;

  // Opens file as ShellRun does (the default verb, parameters and directory
  // as given, an empty text as an empty string, showCommand as given).
  virtual TStartedRun Start(const std::string& file, const std::string& parameters,
                            const std::string& directory, int showCommand) = 0;
  // Ends a run in progress with everything it started; its end is told
  // afterwards as any other.
  virtual TStopOutcome Stop(TRunId run) = 0;
  // Follows the run no more: its end is never told, and it runs on.
  virtual void Forget(TRunId run) = 0;
};

// A watcher that follows nothing: every start is the system's ShellRun, and
// no run is ever followed. The default of a system that cannot follow runs.
std::unique_ptr<IRunWatcher> MakeUnfollowingRunWatcher(ISystem& system);

}  // namespace zarn
