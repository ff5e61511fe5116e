#include "platform/run_watcher.h"

#include <utility>

#include "base/scope_exit.h"

#include "platform/error_box.h"
#include "platform/message_window.h"
#include "platform/shell_launch.h"

namespace zarn {
namespace {

constexpr wchar_t kWindowClass[] = L"ZarnRunWatcherWindow";
constexpr UINT kRunEndedMessage = WM_APP + 1;

BOOL UnregisterWaitWhenIdle(HANDLE wait) { return UnregisterWaitEx(wait, INVALID_HANDLE_VALUE); }

// A wait registration, unregistered once its callback is not running.
using UniqueWait = UniqueHandle<NullableHandleTraits<HANDLE, &UnregisterWaitWhenIdle>>;

BOOL AssignToJob(HANDLE job, HANDLE process) {
  if (const auto& hook = AssignToJobHook()) return hook(job, process);
  return AssignProcessToJobObject(job, process);
}

// A job of the process's own; none when the system refuses one.
UniqueKernelObject JobFor(HANDLE process) {
  UniqueKernelObject job(CreateJobObjectW(nullptr, nullptr));
  if (!job || !AssignToJob(job.Get(), process)) return {};
  return job;
}

// A run's number goes in the message's two parameters, each 32 bits wide on
// 32-bit Windows.
void PostEnd(HWND window, TRunId run) {
  const auto number = static_cast<std::uint64_t>(run);
  PostMessageW(window, kRunEndedMessage, static_cast<WPARAM>(number & 0xFFFFFFFFu),
               static_cast<LPARAM>(number >> 32));
}

TRunId PostedRun(WPARAM wParam, LPARAM lParam) {
  return TRunId{(static_cast<std::uint64_t>(static_cast<DWORD>(lParam)) << 32) |
                static_cast<DWORD>(wParam)};
}

}  // namespace

struct Win32RunWatcher::TRun {
  // Read by the wait's thread; set before the wait is registered.
  HWND window = nullptr;
  TRunId id = kNotFollowed;
  UniqueKernelObject process;
  UniqueKernelObject job;
  // Last: unregistered before the handles it waits on are closed.
  UniqueWait wait;
};

// Start and Stop: the ends that come while one runs are held and posted
// again after it.
ScopeExit<std::function<void()>> Win32RunWatcher::EnterCall() {
  ++FCallDepth;
  return ScopeExit<std::function<void()>>([this]() noexcept {
    if (--FCallDepth > 0) return;
    for (const TRunId run : FHeld) PostEnd(FWindow.Get(), run);
    FHeld.clear();
  });
}

Win32RunWatcher::Win32RunWatcher(TRunEnded onEnded) : FOnEnded(std::move(onEnded)) {
  FWindow = CreateMessageWindow(kWindowClass, &Win32RunWatcher::WindowProc, this);
}

Win32RunWatcher::~Win32RunWatcher() {
  SetWindowLongPtrW(FWindow.Get(), GWLP_USERDATA, 0);
  // No callback runs once this returns; the processes and their jobs go on.
  FRuns.clear();
}

TStartedRun Win32RunWatcher::Start(const std::string& file, const std::string& parameters,
                                   const std::string& directory, int showCommand) {
  const auto call = EnterCall();
  TShellLaunch launch = ShellLaunch(file, parameters, directory, showCommand);
  if (!launch.process) return {launch.resultCode, kNotFollowed};

  auto run = std::make_unique<TRun>();
  run->window = FWindow.Get();
  run->id = TRunId{++FLastRun};
  run->job = JobFor(launch.process.Get());
  run->process = std::move(launch.process);
  HANDLE wait = nullptr;
  if (!RegisterWaitForSingleObject(&wait, run->process.Get(), &Win32RunWatcher::ProcessEnded,
                                   run.get(), INFINITE, WT_EXECUTEONLYONCE)) {
    // The launch stands; a run the system will not wait for is not followed.
    return {launch.resultCode, kNotFollowed};
  }
  run->wait.Reset(wait);
  const TRunId id = run->id;
  FRuns.emplace(id, std::move(run));
  return {launch.resultCode, id};
}

TStopOutcome Win32RunWatcher::Stop(TRunId id) {
  const auto call = EnterCall();
  const auto found = FRuns.find(id);
  if (found == FRuns.end()) return TStopOutcome::soNothing;
  const TRun& run = *found->second;
  // A look, not a wait: an ended run's end is on its way.
  if (WaitForSingleObject(run.process.Get(), 0) != WAIT_TIMEOUT) return TStopOutcome::soNothing;
  if (run.job && TerminateJobObject(run.job.Get(), kStopExitCode)) return TStopOutcome::soTree;
  if (TerminateProcess(run.process.Get(), kStopExitCode)) return TStopOutcome::soProcessOnly;
  return TStopOutcome::soNothing;
}

void Win32RunWatcher::Forget(TRunId id) { FRuns.erase(id); }

void CALLBACK Win32RunWatcher::ProcessEnded(PVOID context, BOOLEAN) {
  // On a pool thread: only what was set before the wait, and one post.
  const auto& run = *static_cast<const TRun*>(context);
  PostEnd(run.window, run.id);
}

void Win32RunWatcher::Ended(TRunId id) {
  if (FCallDepth > 0) {
    FHeld.push_back(id);
    return;
  }
  const auto found = FRuns.find(id);
  if (found == FRuns.end()) return;
  DWORD exitCode = 0;
  GetExitCodeProcess(found->second->process.Get(), &exitCode);
  // Its one callback has posted: unregistering waits for nothing more.
  FRuns.erase(found);
  // A tail call: the handler may free this watcher (its owner closed), so it
  // runs a copy and touches nothing of the watcher after it.
  const TRunEnded onEnded = FOnEnded;
  onEnded(id, exitCode);
}

TProcessHook<TAssignToJobSignature>& AssignToJobHook() {
  static TProcessHook<TAssignToJobSignature> hook;
  return hook;
}

LRESULT CALLBACK Win32RunWatcher::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == kRunEndedMessage) {
    try {
      if (auto* watcher = reinterpret_cast<Win32RunWatcher*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
        watcher->Ended(PostedRun(wParam, lParam));
      }
    } catch (...) {
      ShowCurrentException();
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace zarn
