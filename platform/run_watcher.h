#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/process_hook.h"
#include "base/scope_exit.h"
#include "engine/run_watch.h"
#include "platform/win32_handle.h"

namespace zarn {

// The engine's run watcher on Win32.
//
// A start is ShellLaunch (the shell's execute call with the process kept).
// Each process is put into a job object of its own, so that a stop ends what
// it started in turn; the job has no limits, kill-on-close least of all, so
// closing it (forgetting the run, destroying the watcher) ends nothing. A
// child started in the moment between the shell's return and the
// assignment stays outside the job.
//
// The wait is the thread pool's (RegisterWaitForSingleObject, once per
// process): its callback only posts the run's number to a message-only
// window the watcher owns, so the main thread never waits for a process and
// a thousand runs cost a thousand registrations on a few pool threads. The
// window reads the exit code and tells the end on the creating thread. An
// end that arrives while Start or Stop runs (the shell may pump messages) is
// posted again when they return. Each wait is unregistered with
// UnregisterWaitEx(INVALID_HANDLE_VALUE) before its record goes, so no
// callback outlives the watcher; that call waits only for a callback that is
// posting at that moment. Run numbers are never used twice, so a posted end
// of a forgotten run finds nothing. One posted message per end: the
// thread's queue (10,000 messages) bounds the ends pending at once.
class Win32RunWatcher : public IRunWatcher {
 public:
  explicit Win32RunWatcher(TRunEnded onEnded);
  ~Win32RunWatcher() override;
  Win32RunWatcher(const Win32RunWatcher&) = delete;
  Win32RunWatcher& operator=(const Win32RunWatcher&) = delete;

  TStartedRun Start(const std::string& file, const std::string& parameters,
                    const std::string& directory, int showCommand) override;
  TStopOutcome Stop(TRunId run) override;
  void Forget(TRunId run) override;

  // Runs followed now (started, neither told ended nor forgotten).
  std::size_t Followed() const { return FRuns.size(); }

 private:
  struct TRun;
  [[nodiscard]] ScopeExit<std::function<void()>> EnterCall();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static void CALLBACK ProcessEnded(PVOID context, BOOLEAN timedOut);
  void Ended(TRunId run);

  TRunEnded FOnEnded;
  std::uint64_t FLastRun = 0;
  // Inside Start or Stop, and the ends that came meanwhile.
  int FCallDepth = 0;
  std::vector<TRunId> FHeld;
  UniqueWindow FWindow;
  // After the window: every wait is unregistered before the window goes.
  std::unordered_map<TRunId, std::unique_ptr<TRun>> FRuns;
};

// AssignProcessToJobObject for every run; while set, the hook takes the call
// and gives the result (tests make the system refuse the job).
using TAssignToJobSignature = BOOL(HANDLE job, HANDLE process);
TProcessHook<TAssignToJobSignature>& AssignToJobHook();

}  // namespace zarn
